/*
 * Both constructors parent the page to the owner's window and keep the owner by reference, so the
 * owner must outlive the page.
 */
#include "symbols/symmantab.h"

#include "platform/gui/resource.h"

namespace tamo::symbols {

SYMMANTAB::SYMMANTAB(SYMMANOWNER& owner, const std::string& resourceName)
    : _OXBASEDIALOG(owner.pageParent(), resourceName, false), owner_(owner) {}

SYMMANTAB::SYMMANTAB(SYMMANOWNER& owner, std::shared_ptr<const gui::DialogResource> resource)
    : _OXBASEDIALOG(owner.pageParent(), std::move(resource), false), owner_(owner) {}

}  // namespace tamo::symbols

/*
 * Runs the caption and control texts of a freshly built dialog through the translator, leaving
 * alone controls whose kind has no text category or whose caption is empty.
 */
#include "tender/legacy/oxldialog.h"

#include "app/ui/oxbasedialog.h"
#include "platform/gui/controls.h"

namespace tamo::tender::legacy {

_OXLDIALOG::_OXLDIALOG(QWidget* owner, const std::string& resourceName) : gui::Dialog(owner, resourceName) {
    setCaption(app::_OXBASEDIALOG::translateText(caption(), "DIALOG_CAPTION"));
    for (const auto& c : controls())
        if (const char* category = app::controlTextCategory(c->kind()); category && !c->caption().empty())
            c->setCaption(app::_OXBASEDIALOG::translateText(c->caption(), category));
}

}  // namespace tamo::tender::legacy

/*
 * Holds the link from which a panel export object is made, with a default whose export and import
 * show the not-available message and answer FALSE.
 */
#include "cables/dialogs/cmdialoglinks.h"

#include <utility>

#include "app/mbox.h"

namespace tamo::cables {

OXPANELEXPORT::~OXPANELEXPORT() = default;

bool OXPANELEXPORT::EXPORTPANELS(QWidget* owner, OXCM&, classification::OYOBS&, const classification::OYOB*) {
    app::NOTIMPLEMENTED(app::handleOf(owner));
    return false;
}

bool OXPANELEXPORT::IMPORTPANELS(QWidget* owner, OXCM&, classification::OYOBS&) {
    app::NOTIMPLEMENTED(app::handleOf(owner));
    return false;
}

namespace {

CMDIALOGLINKS cmBuiltInLinks() {
    CMDIALOGLINKS l;
    l.makePanelExport = [] { return std::make_unique<OXPANELEXPORT>(); };
    return l;
}

CMDIALOGLINKS& cmLinksSlot() {
    static CMDIALOGLINKS links = cmBuiltInLinks();
    return links;
}

}  // namespace

CMDIALOGLINKS& cmDialogLinks() { return cmLinksSlot(); }

// An empty makePanelExport is replaced before the table is stored, because calling an empty
// std::function throws std::bad_function_call. References from cmDialogLinks() stay valid, as the
// table is assigned in place.
void setCmDialogLinks(CMDIALOGLINKS links) {
    const CMDIALOGLINKS b = cmBuiltInLinks();
    if (!links.makePanelExport) links.makePanelExport = b.makePanelExport;
    cmLinksSlot() = std::move(links);
}

void resetCmDialogLinks() { cmLinksSlot() = cmBuiltInLinks(); }

}  // namespace tamo::cables

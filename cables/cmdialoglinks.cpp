/*
 * Keeps one program-wide table of replaceable functions for panel packages, calculation exchanges
 * and the cabling structure, together with the default behaviour behind each entry.
 * cmDialogLinks(), setCmDialogLinks() and resetCmDialogLinks() work on the same static table in
 * cmLinksSlot(). An installed table is completed from cmBuiltInLinks() before it is stored, so an
 * entry can be called without testing it first.
 */
#include "cables/cmdialoglinks.h"

#include <utility>

#include "app/ui/mbox.h"

namespace tamo::cables {

OXPANELEXPORT::~OXPANELEXPORT() = default;

bool OXPANELEXPORT::SETEXPORTFILE(QWidget* owner) {
    app::NOTIMPLEMENTED(app::handleOf(owner));
    return false;
}
std::vector<std::string> OXPANELEXPORT::SAVEDATA(OXCM&, const classification::OYOB&) { return {}; }
bool OXPANELEXPORT::CREATEZIP(QWidget*) { return false; }
bool OXPANELEXPORT::SETIMPORTFILE(QWidget* owner) {
    app::NOTIMPLEMENTED(app::handleOf(owner));
    return false;
}
bool OXPANELEXPORT::UNZIP(QWidget*) { return false; }
bool OXPANELEXPORT::PREPAREIMPORT(QWidget*, OXCM&, const classification::OYOB*) { return false; }
bool OXPANELEXPORT::IMPORTDATA(QWidget*, OXCM&) { return false; }
void OXPANELEXPORT::CLEANUPTEMP(bool) {}

IEDSAPXIDATA::~IEDSAPXIDATA() = default;
void IEDSAPXIDATA::PXIWIRESIZE(const std::string&, const std::string&, const std::string&) {}

PanelSchedule::~PanelSchedule() = default;
// The built-in steps answer TRUE without doing anything, so a caller that stops at the first FALSE
// runs through to its end.
bool PanelSchedule::READFROMOB(const classification::OYOB&, classification::OYOBS&) { return true; }
bool PanelSchedule::SETUPPANEL(bool) { return true; }
bool PanelSchedule::CALC(bool) { return true; }
bool PanelSchedule::PXIOUT() { return true; }

namespace {

CmAnswer cmNotAvailable(QWidget* owner) {
    app::NOTIMPLEMENTED(app::handleOf(owner));
    return std::nullopt;
}

CMDIALOGLINKS cmBuiltInLinks() {
    CMDIALOGLINKS l;
    l.makePanelExport = [] { return std::make_unique<OXPANELEXPORT>(); };
    l.TPILINEOUT = [](QWidget* o, OXCM&, const std::string&, const std::vector<std::string>&) {
        return cmNotAvailable(o);
    };
    l.TPILINEIN = [](QWidget* o, OXCM&) { return cmNotAvailable(o); };
    l.PXIOUT = [](QWidget* o, OXCM&, const std::string&, const Value&, const classification::OYOB&, double, double) {
        return cmNotAvailable(o);
    };
    l.AMTECHOUT = [](QWidget* o, OXCM&, const Value&) { return cmNotAvailable(o); };
    l.makeEdsaClient = [] { return std::make_unique<IEDSAPXIDATA>(); };
    l.makeUsPanel = [](std::shared_ptr<OXCM> engine) { return std::make_unique<PanelSchedule>(std::move(engine)); };
    l.structureItemMode = [](classification::OBITEMDIALOG&) { return true; };
    l.structureClient = [](classification::OYOBS&) {
        classification::OBDIALOGCLIENT client;
        // The mode is looked up when it is called, not when the client is made: a table that sets
        // only structureItemMode still takes effect through this built-in client, even one handed
        // out earlier.
        client.mode = [](classification::OBITEMDIALOG& d) { return cmDialogLinks().structureItemMode(d); };
        return client;
    };
    return l;
}

CMDIALOGLINKS& cmLinksSlot() {
    // Built on the first call, so the table is complete even when another file's static
    // initialiser asks for it.
    static CMDIALOGLINKS links = cmBuiltInLinks();
    return links;
}

}  // namespace

CMDIALOGLINKS& cmDialogLinks() { return cmLinksSlot(); }

void setCmDialogLinks(CMDIALOGLINKS links) {
    // Gaps are filled from the built-ins, not from the table in force: installing PXIOUT alone
    // puts an earlier TPILINEOUT back to its default. To change one entry, copy cmDialogLinks(),
    // alter the copy and install that. An entry left empty would throw std::bad_function_call when
    // called.
    const CMDIALOGLINKS b = cmBuiltInLinks();
    if (!links.makePanelExport) links.makePanelExport = b.makePanelExport;
    if (!links.TPILINEOUT) links.TPILINEOUT = b.TPILINEOUT;
    if (!links.TPILINEIN) links.TPILINEIN = b.TPILINEIN;
    if (!links.PXIOUT) links.PXIOUT = b.PXIOUT;
    if (!links.AMTECHOUT) links.AMTECHOUT = b.AMTECHOUT;
    if (!links.makeEdsaClient) links.makeEdsaClient = b.makeEdsaClient;
    if (!links.makeUsPanel) links.makeUsPanel = b.makeUsPanel;
    if (!links.structureItemMode) links.structureItemMode = b.structureItemMode;
    if (!links.structureClient) links.structureClient = b.structureClient;
    cmLinksSlot() = std::move(links);
}

void resetCmDialogLinks() { cmLinksSlot() = cmBuiltInLinks(); }

}  // namespace tamo::cables

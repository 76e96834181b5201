#include "cables/install.h"

#include "cables/cablecataloguelinks.h"
#include "cables/cableproplinks.h"
#include "cables/cableroutines.h"
#include "cables/dialogs/cmextdef.h"
#include "cables/dialogs/cmfilter.h"
#include "cables/dialogs/kmsettings.h"
#include "cables/dialogs/oxadrram.h"
#include "cables/dialogs/oxcmautoname.h"
#include "cables/dialogs/oxcmclipboard.h"
#include "cables/dialogs/oxcmcname.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/dialogs/oxpanelexport.h"
#include "cables/exchange/circuitchooser.h"
#include "cables/exchange/edsaclient.h"
#include "cables/exchange/pxiout.h"
#include "cables/exchange/tpiout.h"
#include "cables/riserexplorer.h"

namespace tamo::cables {

void install() {
    installCableRoutines();
    // The classification explorer over the riser structure.
    installRiserExplorer();
    // The riser structure and installation methods of the property dialogs'
    // tabs and route pages.
    installCablePropertyLinks();
    // Cable catalogue and raceway router: the document manager's caches.
    installCableCatalogueLinks();

    // Cable manager window (service 506).
    installCableManager();
    // Its cable list and cable ends: "Neu ...", "Edit ...", "Löschen" and the picks.
    installCableListCommands();
    // Its segments, highlighting, go-to, routing and segment generation.
    installCableSegmentCommands();
    // Its line information: "Refresh" (the list itself follows every cable list change).
    installCableLineInfoCommands();
    // Its clipboard ("Copy", "Cut", "Paste", "Duplizieren"), fixed cable
    // designations and locks, and "1,2,3..." with the RUDURAZ naming dialog.
    installCableClipboardCommands();
    installCableNameCommands();
    installCableNumberingCommands();
    // Its drawing transitions: "Definieren ...", "Verbinden ...", "Anschliessen" and "Vis".
    installCableTransitionCommands();
    // Cable filter dialogs (service 754 and the window's "Filter definieren ..."),
    // the address manager (service 507) and the external connection point (service 805).
    installCableFilterDialogs();
    installAddressManager();
    installExternalConnectionDialog();

    // Its exchange commands ("Kopieren ...", the power-calculation, AMTECH/EDSA,
    // panel schedule and panel package buttons), "Verteiler platzieren" and
    // the circuit lines.
    installCableExchangeCommands();
    // The power-calculation request behind "--> tamoPower".
    installTpiExchange();
    // The power interface file behind "EDSA ...".
    installPxiExchange();
    // The circuit choosers of "EDSA ..." and "AMTECH ProDesign ...".
    installCircuitChoosers();
    // The wire-sizing program's client behind "EDSA ...".
    installEdsaClient();
    // The panel package behind its "Export" and "Import".
    installPanelPackage();

    // Cable-management settings: services 511 and 512, the master-data and
    // installation-methods commands of the main window.
    installCableSettingsDialog();
}

}  // namespace tamo::cables

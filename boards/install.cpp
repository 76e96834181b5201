#include "boards/install.h"

#include <string>

#include "boards/oxvgdialogs.h"
#include "boards/oxvgtypes.h"
#include "boards/panels/panelprintoptions.h"
#include "boards/panels/panelselect.h"
#include "boards/panels/pxicircuitsfill.h"
#include "boards/panels/uspanel.h"
#include "boards/panels/uspaneldialogs.h"
#include "boards/panels/uspanelman.h"
#include "boards/schematiclinks.h"
#include "boards/schematicsetup.h"
#include "boards/uvman.h"
#include "drawings/customer/dwggroups.h"

namespace tamo::boards {

namespace {

// The schematic symbol dialogs show file names as the file system keeps them.
class DiskNameSchematicLinks : public SCHEMATICLINKS {
public:
    std::string GETDISKFILENAME(const std::string& path) override {
        return drawings::GETREALFILENAMECHECKSETTING(path);
    }
};
DiskNameSchematicLinks g_diskNameSchematicLinks;

}  // namespace

void install() {
    // The distribution manager ("Verteiler-Manager", 1P and 3P).
    installDistributionManager();
    // Schematic data: attribute definitions of OXATTS.DBF and the terminal
    // rules of OXV.INI for the boards and the bill of materials.
    installSchematicData();
    setSchematicLinks(&g_diskNameSchematicLinks);
    // Consumer classes of "OXV.INI": board generation, connected loads and
    // the class list the property tabs open.
    installConsumerClasses();
    installConsumerClassDialogs();
    // A board's circuits for the panel calculation.
    installPxiCircuits();
    // The panel schedule model in place of the cable manager's stand-in: the
    // EDSA panel file is built from the read, laid out and calculated panel.
    installPanelSchedules();
    installPanelPrintOptions();
    installPanelSelection();
    // The panel window, panel manager and assign-panel dialog in place of
    // the notices of the cable manager and the board-designation tab.
    installPanelDialogs();
    installPanelManager();
}

void uninstall() {
    if (&schematicLinks() == &g_diskNameSchematicLinks) setSchematicLinks(nullptr);
}

}  // namespace tamo::boards

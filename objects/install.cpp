#include "objects/install.h"

#include "objects/dialogs/classobjectlinks.h"
#include "objects/dialogs/completenessdialog.h"
#include "objects/dialogs/drawingsettings.h"
#include "objects/dialogs/dwgtagdialogs.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/oxproptabmaterials.h"
#include "objects/objectroutines.h"
#include "objects/oxregiondata.h"

namespace tamo::objects {

void install() {
    installObjectRoutines();
    // The item trees ask the item's region data whether it holds an outline,
    // so rooms and areas with one show it.
    installItemRegionTest();
    // The item trees' data object and attribute set, the explorer's item
    // editors, and the explorer over the riser structure.
    installClassificationObjectLinks();
    // Object property dialogs (services 708, 724) and the route, line and status pages.
    installPropertyDialogs();
    // The explorer's attribute-aware item editors (rooms and zones, circuits, sub-types).
    installItemEditors();
    // Completeness manager (service 723) and property list of the active object (service 719).
    installCompletenessDialogs();
    // Tag dialogs of the CAD side: visibility (713), alignment (759), user tags (821).
    installDrawingTagDialogs();
    // Drawing settings (service 703) and object-database settings (service 735).
    installDrawingSettingsDialogs();
    // The materials tab of the object property dialog.
    installMaterialsTab();
}

}  // namespace tamo::objects

#include "results/install.h"

#include "cables/exchange/amtechout.h"
#include "results/labelling/autoadrdialog.h"
#include "results/labelling/autoadrsettings.h"
#include "results/output/oxbs.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/textbooktextsys.h"
#include "results/output/textsysdlg.h"
#include "results/output/voltagedialog.h"
#include "results/oxmdialog.h"
#include "results/oxmdistgen.h"
#include "results/oxmkabellinks.h"
#include "results/oxmmatlinkdialogs.h"
#include "results/resultproplinks.h"
#include "results/schematicdoor.h"

namespace tamo::results {

void install() {
    // The building-bus product data of the property dialogs' bus device tab.
    installResultPropertyLinks();
    schedule::installPanelScheduleWriter();
    // Result manager: main-window command and service 785.
    installResultManager();
    // Cable links: the evaluations look cables up in the result manager's link list.
    installCableLinks();
    // Distributor, laying-system and quantity-file link dialogs by name.
    installMaterialLinkDialogs();
    // The schematic generator of the result manager's overview schematic.
    installSchematicGenerator();
    installSchematicOutputDialog();
    // The board generation opens over the result manager window.
    installBoardGeneration();
    // A new US project's supply.
    installNewProjectSupply();
    // The board-and-circuit file behind the cable manager's "AMTECH
    // ProDesign ...", with the project's voltages.
    cables::installAmtechExchange([] {
        cables::AMTECHVOLTAGES v;
        (void)GETVOLTAGE(v.voltage1P, v.voltage3P, v.cosPhi);  // always TRUE
        return v;
    });
    // The output dialog of the result manager's lists in place of the notice.
    installReportsDialog();
    // Automatic labelling: the run dialog (742, 751), the batch run (774)
    // and the settings dialog with its rule editor (747, 750).
    installLabellingRun();
    installLabellingSettings();
    // The text system and page setup dialogs, and the text books' text system.
    installTextSystemDialogs();
    installTextBookTextSystem();
}

}  // namespace tamo::results

#include "classification/install.h"

#include "classification/config/configmandlg.h"
#include "classification/config/inieditordlg.h"
#include "classification/config/oymacrodlg.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oxxlpeek.h"

namespace tamo::classification {

void install() {
    // The configuration manager of the main window's project menu.
    installConfigManager();
    // The INI editor behind the configuration manager's "Edit".
    installIniEditor();
    // The macro assistant behind the insert-macro buttons of the item dialogs.
    installMacroAssistant();
    // The classification explorer in place of the notice of its later dialog.
    installClassificationExplorer();
    // The item and system pickers in place of the notices of their later dialogs.
    installClassificationPickers();
    // The Excel writer's attach mode reads the copied cells as the explorer does.
    installSpreadsheetAttachReader();
}

}  // namespace tamo::classification

#include "exchange/install.h"

#include "cables/exchange/csvlastpath.h"
#include "exchange/eplan.h"
#include "exchange/lastpaths.h"
#include "exchange/tpxwizards.h"

namespace tamo::exchange {

void install() {
    // The page export behind the result manager's "-> ePLAN".
    installEplanExport();
    // The package export and import wizards of the main window's commands.
    installTpxWizards();
    // The CSV manager's file dialogs start in the folder of the "CSV" pair.
    cables::setCsvLastPathLinks({OXCSVGETLASTPATH, OXCSVSETLASTPATH});
}

}  // namespace tamo::exchange

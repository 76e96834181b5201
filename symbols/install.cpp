#include "symbols/install.h"

#include "symbols/dialogs/oxclashdialog.h"
#include "symbols/docmanlibrary.h"
#include "symbols/placedialog.h"
#include "symbols/symlinks.h"
#include "symbols/symproptabs.h"

namespace tamo::symbols {

void install() {
    installSymbolDialogs();
    // The clash list of a clash-detection report (main-window command CLASHEVENT).
    installClashDialog();
    // The document manager's symbol library and the slides of the 3D bodies.
    installDocumentSymbolLibrary();
    // Symbol placement in rows (services 722, 721) and the standard heights list.
    installPlacementDialogs();
    // The object property dialogs' type and symbol replacement tabs, the 3D
    // body page and the tag styles.
    installSymbolPropertyPages();
}

}  // namespace tamo::symbols

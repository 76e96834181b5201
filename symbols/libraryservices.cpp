// The CAD services of the library tools: the overview file (a routine) and
// the update-set import (a dialog class), and the library the CAD link's
// service routines answer from.
#include "cadlink/dispatchtable.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsldoc.h"
#include "symbols/symlinks.h"
#include "symbols/symupdatedialog.h"

namespace tamo::symbols {

void installLibraryServices() {
    cadlink::setCadSymbolLibrary(&cadLibrary());
    cadlink::registerRoutine("OXSLDOC", [](cadlink::TAMOCADCOM&) { OXSLDOC(); });
    cadlink::registerDialogClass("SYMUPDATEDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<SYMUPDATEDIALOG>(nullptr, true);
    });
}

}  // namespace tamo::symbols

/*
 * Registers a factory that builds OXHANGERCSSDIALOG without an owner and as called by CAD,
 * whatever argument arrives, and has the symbol, height and line-up dialogs registered by their
 * own install functions.
 */
#include "raceways/dialogs/hangerdialogs.h"

#include <memory>
#include <optional>

#include "app/ui/oxbasedialog.h"
#include "cadlink/dispatchtable.h"
#include "common/value.h"
#include "raceways/dialogs/oxhangercssdialog.h"
#include "raceways/dialogs/oxhangerheightdialog.h"
#include "raceways/dialogs/oxhangerlineupdialog.h"
#include "raceways/dialogs/oxhangersymdialog.h"

namespace tamo::raceways {

void installHangerDialogs() {
    cadlink::registerDialogClass("OXHANGERCSSDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXHANGERCSSDIALOG>(nullptr, true));
    });
    installHangerSymDialog();
    installHangerHeightDialog();
    installHangerLineUpDialog();
}

}  // namespace tamo::raceways

/*
 * Enters a factory for one hanger dialog in the CAD link's table under its class name, then runs
 * the other hanger dialogs' own install functions; the factory builds a new parentless dialog for
 * each call.
 */
#include "raceways/hangerdialogs.h"

#include <memory>
#include <optional>

#include "app/ui/oxbasedialog.h"
#include "cadlink/dispatchtable.h"
#include "common/value.h"
#include "raceways/oxhangercssdialog.h"
#include "raceways/oxhangerheightdialog.h"
#include "raceways/oxhangerlineupdialog.h"
#include "raceways/oxhangersymdialog.h"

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

#pragma once
// The fixed table of service numbers the CAD side sends, and the door through
// which the subsystems that serve them plug in: each registers a factory under
// the dialog class name or a routine under the routine name of its rows. A row
// whose class or routine is not registered answers like an unknown number.
#include "cadlink/cadservices.h"
#include "common/value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamo::cadlink {

class TAMOCADCOM;

struct DispatchRow {
    enum class Kind {
        None,           // only the hand-back
        Dialog,         // OPENCADDIALOG(class, argument, keep-enabled)
        Routine,        // the routine, then the hand-back unless noHandBack
        ProjectSwitch,  // SWITCHPROJECT, CHECK_IF_CP_SET
        JobCancel,      // the current CAD dialog's CLEANUP and DESTROY
    };
    enum class Arg { None, False, True, Int0, Int1, Int2, Pick, NoHeight, Projekt, Stamm, TranslateFlag };

    int service = 0;
    Kind kind = Kind::None;
    const char* target = "";  // dialog class or routine name
    Arg arg = Arg::None;
    bool keepCadEnabled = false;
    bool noHandBack = false;
    // The British edition's class and argument (25 and 744), else empty.
    const char* ukTarget = "";
    Arg ukArg = Arg::None;
    // The class is defined nowhere in the program: answered as unknown.
    bool undefined = false;
};

// Every row, in service order (824 once).
const std::vector<DispatchRow>& dispatchTable();
const DispatchRow* findDispatchRow(int service);

// The constructor argument of a row: none, or a logical, integer or text
// value. TranslateFlag is resolved against the application object.
std::optional<Value> dispatchArgument(DispatchRow::Arg arg, bool translateFlag = false);

// A dialog class: builds the dialog for the CAD side (no owner, called by
// CAD) with the row's argument, when the row has one.
using CadDialogClass = std::function<std::unique_ptr<_OXBASEDIALOG>(const std::optional<Value>& arg)>;
using CadRoutine = std::function<void(TAMOCADCOM&)>;

void registerDialogClass(const std::string& className, CadDialogClass factory);
void registerRoutine(const std::string& routineName, CadRoutine routine);
void unregisterDialogClass(const std::string& className);
void unregisterRoutine(const std::string& routineName);
bool dialogClassRegistered(const std::string& className);
bool routineRegistered(const std::string& routineName);

// Adds every row to the application object's service table, except those the
// link itself already serves (0, 769, 776, 793, 796, 995, 996, 5555). Classes
// and routines are looked up when the number arrives, so a subsystem may
// register after this.
void installDispatchTable(TAMOCADCOM& app);

}  // namespace tamo::cadlink

// The local-variables page of the single-property dialog: L1 to L3 of the
// objects, typed or generated from a macro with a counter that advances on
// every repeated call of the CAD side. Macro use, macro, counter and step
// are remembered per project.
#include <QDialog>
#include <array>

#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/macros.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/dialogs/oxpropvaluepages.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/uda.h"

namespace tamo::objects {

namespace {

// The controls of one variable.
struct LocalVarControls {
    // This box decides whether the variable is written to the objects at all.
    const char* valueBox;
    const char* value;
    // This box decides whether the value is generated; EVALM needs both boxes checked.
    const char* macroBox;
    const char* macro;
    const char* counter;
    const char* step;
    const char* test;
    // Id of the object property that receives the value.
    int property;
};

// Variable n sits at index n - 1. The same n goes into the keys of the remembered settings, so
// reordering the rows would attach those settings to other variables.
const std::array<LocalVarControls, 3> kLocalVars = {{
    {"CBL1", "SLEL1", "CBM1", "SLEM1", "SLEC1", "SLES1", "PBT1", OXI::KPROPL1},
    {"CBL2", "SLEL2", "CBM2", "SLEM2", "SLEC2", "SLES2", "PBT2", OXI::KPROPL2},
    {"CBL3", "SLEL3", "CBM3", "SLEM3", "SLEC3", "SLES3", "PBT3", OXI::KPROPL3},
}};

// Null without an application object or a defaults store. Reading then yields the given default,
// and remembering does nothing.
app::OYDEFAULTS* localVarDefaults() {
    auto* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// For example, "USEM" and 2 give "LOCALVAR_USEM2".
std::string localVarKey(const char* what, int n) { return std::string("LOCALVAR_") + what + std::to_string(n); }

// A remembered value as text, whatever form it was stored in. Only asked
// when present, so that a cancelled page leaves the store as it was.
std::string localVarDefault(const std::string& key, const std::string& def) {
    auto* store = localVarDefaults();
    if (!store || store->SEEKDEFAULT(key) <= 0) return def;
    const Value v = store->GETDEFAULT(key, Value(def));
    if (v.isText()) return v.text();
    if (v.isNumber()) return app::OYINIFILE::numberText(v.number());
    // Written as digits because the macro switch is later tested by its numeric value.
    if (v.isLogical()) return v.logical() ? "1" : "0";
    return def;
}

void localVarRemember(const std::string& key, const std::string& value) {
    if (auto* store = localVarDefaults()) store->SETDEFAULT(key, Value(value));
}

// The cast drops a fraction instead of rounding, so 2.7 becomes 2.
long long localVarNumber(const std::string& text) {
    return static_cast<long long>(app::OXVAL(common::trimSpaces(text)));
}

}  // namespace

OXPROPGLOBALTABVARLOCALWIN::OXPROPGLOBALTABVARLOCALWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABVARLOCALWIN") {}

OXPROPGLOBALTABVARLOCALDIALOG::OXPROPGLOBALTABVARLOCALDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABVARLOCALWIN(owner) {
    setClassName("OXPROPGLOBALTABVARLOCALDIALOG");
    const std::string& status = owner.CCALLSTATUS();
    for (int n = 1; n <= 3; ++n) {
        const LocalVarControls& c = kLocalVars[static_cast<std::size_t>(n - 1)];
        // Has to come before EVALM below, which does nothing while this box is unchecked.
        get<gui::CheckBox>(c.valueBox).setChecked(true);
        // A first call starts without macros, whatever was used before.
        const bool useMacro = status != "CALL_INITIAL" && num::val(localVarDefault(localVarKey("USEM", n), "0")) != 0.0;
        get<gui::CheckBox>(c.macroBox).setChecked(useMacro);
        get<gui::Edit>(c.macro).setText(localVarDefault(localVarKey("M", n), "($N0)"));
        // With a remembered counter of 5 and step of 2, a repeated call shows 7. The 7 reaches the
        // store only in SAVEALL, so after a cancelled page the next repeated call starts from 5
        // again.
        std::string counter = localVarDefault(localVarKey("C", n), "1");
        const std::string step = localVarDefault(localVarKey("S", n), "1");
        // Every counter advances on a repeated call, used or not.
        if (status == "CALL_AGAIN") counter = std::to_string(localVarNumber(counter) + localVarNumber(step));
        get<gui::Edit>(c.counter).setText(counter);
        get<gui::Edit>(c.step).setText(step);
        // Reads the boxes, macro and counter set just above, so it has to follow them.
        EVALM(n);
        on(c.valueBox, gui::Event::Clicked, [this] { MODECONTROLS(); });
        on(c.macroBox, gui::Event::Clicked, [this] { MODECONTROLS(); });
        on(c.test, gui::Event::Clicked, [this, n] { PBT(n); });
    }
    MODECONTROLS();
}

// A value already on the first object takes precedence over the text generated in the constructor.
// Its macro box is unchecked as well, because EVALM in SAVEALL would otherwise overwrite the
// value. For a blank property the generated text and the box stay as they are.
void OXPROPGLOBALTABVARLOCALDIALOG::DISPLAYDATA() {
    OXIOBJECTPTR first = owner().ODATA().IHOWMANY() > 0 ? owner().ODATA().GETOBJECTBYINDEX(1) : nullptr;
    if (first) {
        for (const auto& c : kLocalVars) {
            const std::string value = first->GETPROPVALUE(c.property);
            if (common::trimSpaces(value).empty()) continue;
            get<gui::Edit>(c.value).setText(value);
            get<gui::CheckBox>(c.macroBox).setChecked(false);
        }
    }
    // Needed after the boxes were changed in code, since the handlers are bound to clicks.
    MODECONTROLS();
}

// The value field depends on the value box alone, so generated text can still be edited. Macro,
// counter, step and test button depend on the macro box alone, even when the value box is off.
void OXPROPGLOBALTABVARLOCALDIALOG::MODECONTROLS() {
    for (const auto& c : kLocalVars) {
        control(c.value)->setEnabled(get<gui::CheckBox>(c.valueBox).isChecked());
        const bool macro = get<gui::CheckBox>(c.macroBox).isChecked();
        for (const char* name : {c.macro, c.counter, c.step, c.test}) control(name)->setEnabled(macro);
    }
}

// Expects n from 1 to 3. Replaces whatever stands in the value field, or leaves it alone and
// returns false when either box is off. The counter is only read here; it advances in the
// constructor.
bool OXPROPGLOBALTABVARLOCALDIALOG::EVALM(int n) {
    const LocalVarControls& c = kLocalVars[static_cast<std::size_t>(n - 1)];
    if (!get<gui::CheckBox>(c.valueBox).isChecked() || !get<gui::CheckBox>(c.macroBox).isChecked()) return false;
    classification::OYLOCALMACRO macro;
    get<gui::Edit>(c.value).setText(macro.EVALUATEMACRO(common::trimSpaces(get<gui::Edit>(c.macro).text()),
                                                        localVarNumber(get<gui::Edit>(c.counter).text())));
    return true;
}

// With n = 0 all three variables are checked, otherwise only variable n. Variables without a macro
// are passed over, whatever their fields hold. The check stops at the first bad field, reports it
// and moves the focus there.
bool OXPROPGLOBALTABVARLOCALDIALOG::CHECKINPUT(int n) {
    for (int i = 1; i <= 3; ++i) {
        if (n != 0 && i != n) continue;
        const LocalVarControls& c = kLocalVars[static_cast<std::size_t>(i - 1)];
        if (!get<gui::CheckBox>(c.macroBox).isChecked()) continue;
        auto& macro = get<gui::Edit>(c.macro);
        if (common::trimSpaces(macro.text()).empty()) {
            owner().ERRMSG("Ungültiger Wert für Makro.");
            macro.setFocus();
            return false;
        }
        // The signed check: a negative counter or step is out of range, not its absolute value.
        auto& counter = get<gui::Edit>(c.counter);
        // The limit also catches a counter that advanced too far: 999999 with step 1 shows 1000000
        // on a repeated call and is refused here while its macro is on.
        if (!CHECK_INTEGER_INPUTPM(counter.text(), 1, 999999, false)) {
            owner().ERRMSG("Ungültiger Wert für Zähler (1-999999).");
            counter.setFocus();
            return false;
        }
        auto& step = get<gui::Edit>(c.step);
        if (!CHECK_INTEGER_INPUTPM(step.text(), 1, 100000, false)) {
            owner().ERRMSG("Ungültiger Wert für Zähler (1-100000).");
            step.setFocus();
            return false;
        }
    }
    // Reached only when every checked field is valid, so an earlier message disappears once its
    // cause is corrected.
    owner().CLEARERRMSG();
    return true;
}

// Checks just its own variable, so a bad entry in another one does not block the test.
void OXPROPGLOBALTABVARLOCALDIALOG::PBT(int n) {
    if (CHECKINPUT(n)) EVALM(n);
}

// The order is check, remember, generate, store. A failed check leaves both the remembered
// settings and the objects unchanged.
bool OXPROPGLOBALTABVARLOCALDIALOG::SAVEALL() {
    if (!CHECKINPUT()) return false;
    for (int n = 1; n <= 3; ++n) {
        const LocalVarControls& c = kLocalVars[static_cast<std::size_t>(n - 1)];
        // Settings are remembered for unused macros too, and before the objects are stored, so
        // they remain even if that storing fails.
        localVarRemember(localVarKey("USEM", n), get<gui::CheckBox>(c.macroBox).isChecked() ? "1" : "0");
        localVarRemember(localVarKey("M", n), common::trimSpaces(get<gui::Edit>(c.macro).text()));
        localVarRemember(localVarKey("C", n), common::trimSpaces(get<gui::Edit>(c.counter).text()));
        localVarRemember(localVarKey("S", n), common::trimSpaces(get<gui::Edit>(c.step).text()));
    }
    // Generates again because macro or counter may have changed since the last test; the loop
    // below takes the text from the value fields.
    for (int n = 1; n <= 3; ++n) EVALM(n);
    OXIDATAIPC& data = owner().ODATA();
    // An unchecked variable keeps its value on the objects, whereas a checked one with an empty
    // field is written as empty text. Only trailing blanks are removed.
    for (const auto& c : kLocalVars)
        if (get<gui::CheckBox>(c.valueBox).isChecked())
            data.SETPROPVALUE(c.property, common::rtrimSpaces(get<gui::Edit>(c.value).text()));
    return storeObjectsForCad(data, app::handleOf(window()));
}

}  // namespace tamo::objects

// "1,2,3...": the cables of every line below the current tree item get the
// numbers 1, 2, 3 ... in chain order, in all drawings; a continuation through a
// drawing transition keeps the number of the cable it continues. In the
// RUDURAZ edition the naming dialog comes first and every newly numbered cable
// is named by the macro with a counter that runs on across the lines.
#include "cables/dialogs/oxcmautoname.h"

#include <QDialog>
#include <algorithm>
#include <set>
#include <vector>

#include "app/storage/tableset.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/dialogs/oxcmcname.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/dialogs/oxmerrdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/macros.h"
#include "classification/oyob.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr const char* kAutoNameMacroTag = "CMCableAutoNameMacro";
constexpr const char* kAutoNameStartTag = "CMCableAutoNameStart";
constexpr const char* kAutoNameMacroDefault = "F($N4)";

app::OYDEFAULTS* autoNameDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// The stored value as the edit shows it: a number as its digits.
std::string autoNameText(const Value& v) {
    if (v.isNumber()) return std::to_string(static_cast<long long>(v.number()));
    return common::trimSpaces(v.textOr());
}

bool autoNameEdition() {
    const app::OYSETUP* s = app::appObject();
    return s && s->CLICENSE() == app::OYSETUP::KRUDURAZ;
}

// One new number of a line's run: the number the cable had, the one it got
// and the macro counter that named it.
struct AutoNameGiven {
    long long previous = 0;
    long long number = 0;
    long long counter = 0;
};

}  // namespace

// ---- the naming dialog ----------------------------------------------------------------------------

CMCABLEAUTONAMEWIN::CMCABLEAUTONAMEWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "CMCableAutoNameWIN", calledByCad) {}

CMCABLEAUTONAMEDIALOG::CMCABLEAUTONAMEDIALOG(QWidget* owner, bool calledByCad)
    : CMCABLEAUTONAMEWIN(owner, calledByCad) {
    setClassName("CMCABLEAUTONAMEDIALOG");
    std::string macro = kAutoNameMacroDefault;
    std::string start = "1";
    if (app::OYDEFAULTS* d = autoNameDefaults()) {
        macro = autoNameText(d->GETDEFAULT(kAutoNameMacroTag, Value(std::string(kAutoNameMacroDefault))));
        start = autoNameText(d->GETDEFAULT(kAutoNameStartTag, Value(1.0)));
    }
    get<gui::Edit>("SLEMACRO").setText(macro);
    get<gui::Edit>("SLESTART").setText(start);
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBTEST", gui::Event::Clicked, [this] { PBTEST(); });
}

bool CMCABLEAUTONAMEDIALOG::CHECKINPUT() {
    if (common::trimSpaces(get<gui::Edit>("SLEMACRO").text()).empty()) {
        ERRMSG("Ungültiger Wert für Macro.");
        get<gui::Edit>("SLEMACRO").setFocus();
        return false;
    }
    // The check reads a number by its amount: a negative start is refused here.
    const std::string start = common::trimSpaces(get<gui::Edit>("SLESTART").text());
    if (start.rfind('-', 0) == 0 || !app::CHECK_INTEGER_INPUT(start, 0, KMAXSTART, false)) {
        ERRMSG("Ungültiger Wert für Startwert (0-9999999),");
        get<gui::Edit>("SLESTART").setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void CMCABLEAUTONAMEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCMACRO = common::trimSpaces(get<gui::Edit>("SLEMACRO").text());
    _XISTART = static_cast<long long>(app::OXVAL(common::trimSpaces(get<gui::Edit>("SLESTART").text())));
    if (app::OYDEFAULTS* d = autoNameDefaults()) {
        d->SETDEFAULT(kAutoNameMacroTag, Value(_XCMACRO));
        d->SETDEFAULT(kAutoNameStartTag, Value(static_cast<double>(_XISTART)));
    }
    ENDDIALOG(0);
}

void CMCABLEAUTONAMEDIALOG::PBTEST() {
    if (!CHECKINPUT()) return;
    classification::OYLOCALMACRO evaluator;
    const long long start = static_cast<long long>(app::OXVAL(common::trimSpaces(get<gui::Edit>("SLESTART").text())));
    const std::string name = evaluator.EVALUATEMACRO(common::trimSpaces(get<gui::Edit>("SLEMACRO").text()), start);
    // The name as the macro gives it; only the caption is translated.
    app::MBOX(app::handleOf(window()), name, app::_T("Info", "MBOX"),
              gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
}

// ---- the renumbering run --------------------------------------------------------------------------

void OXCMDIALOG::PBSYSTEMSORT() {
    if (!_XOPAGE || !_XOCM || !_XOOB) return;
    bool naming = false;
    std::string macro;
    long long macroCounter = 0;
    if (autoNameEdition()) {
        CMCABLEAUTONAMEDIALOG dlg(window(), false);
        dlg.SHOW();
        // Cancelled: not even the sort numbers of the shown line change.
        if (dlg._XSIRC != 0) return;
        macro = dlg._XCMACRO;
        macroCounter = dlg._XISTART - 1;
        naming = true;
    }
    classification::OYLOCALMACRO evaluator;
    // The sort numbers and every line's numbers (and names) change together;
    // a row held elsewhere keeps its own (the user was asked).
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    // The shown line's rows are its chain's order from here on.
    if (!storeSortNumbers()) {
        failCableStep(step, tableText());
        return;
    }
    const auto lines = cmLinesBelowCurrent(*this);
    _XAKABZLERRORS.clear();
    for (const auto& line : lines) {
        const auto cables = _XOCM->CABLE2ARRAY(line->_XCOSOZ, line->_XCOZ, true);
        if (cables.empty()) continue;
        OXMKABZLERRORSINK sink;
        const auto chain = _XOCM->SORTCABLE(cables, line->_XCDESCR, &sink);
        if (!sink._XAKABZLERRORS.empty()) {
            // A chain that cannot be built keeps its numbers.
            _XAKABZLERRORS.insert(_XAKABZLERRORS.end(), sink._XAKABZLERRORS.begin(), sink._XAKABZLERRORS.end());
            continue;
        }
        long long number = 0;
        std::vector<AutoNameGiven> given;
        std::set<std::string> namesInUse;
        for (const auto& cable : chain) {
            const std::string name = common::trimSpaces(cable->_XCKNAME);
            if (!name.empty()) namesInUse.insert(name);
        }
        for (const auto& cable : chain) {
            // Connected at neither end (or twice to one symbol): no cable to name.
            if (naming && common::trimSpaces(cable->_XCHFROM) == common::trimSpaces(cable->_XCHTO)) continue;
            const auto previous = static_cast<long long>(num::val(cable->_XCKNR));
            const auto entry = std::find_if(given.begin(), given.end(),
                                            [previous](const AutoNameGiven& g) { return g.previous == previous; });
            long long mine = 0, myCounter = 0;
            if (entry == given.end() || cable->_XCLINKFF.empty()) {
                if (common::trimSpaces(cable->_XCKNAME).empty()) {
                    // A number whose name a named cable of the line already shows is passed over.
                    do {
                        ++number;
                        ++macroCounter;
                    } while (namesInUse.count(cable->BUILDNAME(common::LEAD0(number, 4))) > 0);
                } else {
                    ++number;
                    ++macroCounter;
                }
                given.push_back({previous, number, macroCounter});
                mine = number;
                myCounter = macroCounter;
            } else {
                // A continuation through a transition: the number and name of the cable it continues.
                mine = entry->number;
                myCounter = entry->counter;
            }
            cable->_XCKNR = common::LEAD0(mine, 4);
            if (naming) cable->_XCKNAME = evaluator.EVALUATEMACRO(macro, myCounter);
            if (!_XOCM->STORECABLENRBYRECNO(*cable, naming) && fs::lastWriteFailure()) {
                failCableStep(step, cmStoredText(*_XOCM, *cable));
                return;
            }
        }
    }
    if (!endCableStep(step)) return;
    DISPLAYC();
    SETSELECTEDC();
    SETSELECTEDCL();
    MODECONTROLS();
    if (_XAKABZLERRORS.empty()) return;
    OXMERRDIALOG errors(
        window(), false, [this](gui::ListView& lv) { return SETUPKABZLERRLV(lv); },
        [this](gui::ListView& lv) { return KABZLERR2LV(lv); });
    // The suffix goes on after the caption's own translation, in the edition's language too.
    errors.TRANSLATE();
    errors.setCaption(errors.caption() + " " + app::_T("Kabelzug"));
    errors.SHOW();
}

void installCableNumberingCommands() {
    OXCMDIALOG::setCommand("PBSYSTEMSORT", [](OXCMDIALOG& w) { w.PBSYSTEMSORT(); });
}

}  // namespace tamo::cables

/*
 * Provides two dialogs for picking an attribute definition and handing the choice to the CAD side:
 * one also asks for height, alignment and angle, the other returns only a code. Both load the
 * definitions in the constructor and set _XSIRC to -1 when that fails, before any button is
 * connected. The list items carry the index of their definition, and OK resolves the selected item
 * through it, sets status and results and only then ends the dialog. The first dialog also keeps
 * its last accepted inputs in one shared object, which prefills the next call.
 */
#include "boards/oxvattdefdlg.h"

#include <QDialog>

#include <algorithm>
#include <cstdlib>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/inputcheck.h"
#include "boards/oxattribs.h"
#include "boards/schematicdata.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// Holds the pointer rather than the object, so that resetAttDefDefault can drop the remembered
// inputs and the next attDefDefault builds a fresh object. References obtained earlier are invalid
// after such a reset.
std::unique_ptr<OXVATTDEFDEFAULT>& attDefDefaultSlot() {
    static std::unique_ptr<OXVATTDEFDEFAULT> slot;
    return slot;
}

// Blanks anywhere are dropped, as the CAD side reads the answers as numbers.
std::string attDefNoBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// The definition behind the selected list item; none when nothing is selected.
OXATTDEFPTR attDefSelected(const OXATTDEFS* defs, gui::ListBox& list) {
    const int no = list.currentItemNo();
    if (!defs || no <= 0) return nullptr;
    // The position in the list need not equal the index of the definition, as the list can be
    // filled with a selection of them. The index is therefore read from the item's value.
    return defs->GETATTDEFBYINDEX(std::atoi(list.itemValue(no).c_str()));
}

}  // namespace

void OXVATTDEFDEFAULT::INIT() {
    _XCHEIGHT = "2.5";
    _XCBUENDIG = "L";
    _XCANGLE = "0";
    // A position in the list box, not an attribute code: PBOK stores the current item number here.
    _XSIATTDEF = 1;
}

bool OXVATTDEFDEFAULT::INITBUENDIGLB(gui::ComboBox& combo) {
    combo.clear();
    // The one-letter value is what gets remembered and sent; the text beside it is for display and
    // may be translated.
    combo.addItem(app::_T("Links"), "L");
    combo.addItem(app::_T("Rechts"), "R");
    combo.addItem(app::_T("Zentriert"), "Z");
    return true;
}

OXVATTDEFDEFAULT& attDefDefault() {
    auto& slot = attDefDefaultSlot();
    if (!slot) slot = std::make_unique<OXVATTDEFDEFAULT>();
    return *slot;
}
void resetAttDefDefault() { attDefDefaultSlot().reset(); }

// ---- "Textstelle / Datenfeld definieren" ------------------------------------------------------

OXVATTDEFDIALOG::OXVATTDEFDIALOG(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXVATTDEFWIN", calledByCad) {
    setClassName("OXVATTDEFDIALOG");
    _XSIRC = 0;
    OXVATTDEFDEFAULT& d = attDefDefault();
    auto& combo = get<gui::ComboBox>("CBBUENDIG");
    OXVATTDEFDEFAULT::INITBUENDIGLB(combo);
    get<gui::Edit>("SLEHEIGHT").setText(d._XCHEIGHT);
    combo.selectValue(d._XCBUENDIG);
    get<gui::Edit>("SLEANGLE").setText(d._XCANGLE);
    // Returning early leaves list and buttons without function, so _XSIRC has to be checked before
    // the dialog is shown.
    defs_ = schematicData().makeAttDefs();
    if (!defs_ || defs_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    auto& list = get<gui::ListBox>("LBATTDEFS");
    defs_->ATTDEFS2LB(list);
    // The remembered position may lie beyond the end of a list that has become shorter. The test
    // for an empty list is needed too, because std::clamp requires the upper bound to be no less
    // than the lower one.
    if (list.itemCount() > 0) list.setCurrentItemNo(std::clamp<int>(d._XSIATTDEF, 1, list.itemCount()));
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PB0", gui::Event::Clicked, [this] { SETANGLE(0); });
    on("PB90", gui::Event::Clicked, [this] { SETANGLE(90); });
    on("PB180", gui::Event::Clicked, [this] { SETANGLE(180); });
    on("PB270", gui::Event::Clicked, [this] { SETANGLE(270); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("LBATTDEFS", gui::Event::DoubleClicked, [this] { PBOK(); });
}

void OXVATTDEFDIALOG::SETANGLE(int degrees) { get<gui::Edit>("SLEANGLE").setText(std::to_string(degrees)); }

// Stops at the first field that fails and puts the focus there, so an angle is judged only once
// the height is valid.
bool OXVATTDEFDIALOG::CHECKINPUT() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    if (!app::CHECK_REAL_INPUT(height.text(), 0.001, 999.999, false, false)) {
        ERRMSG("Ungültiger Wert für Texthöhe (0.001-999.999).");
        height.setFocus();
        return false;
    }
    auto& angle = get<gui::Edit>("SLEANGLE");
    // The sign is allowed: the absolute value counts.
    if (!app::CHECK_INTEGER_INPUT(angle.text(), -359, 359, false)) {
        ERRMSG("Ungültiger Wert für Winkel (0-359).");
        angle.setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void OXVATTDEFDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    auto& list = get<gui::ListBox>("LBATTDEFS");
    // Without a definition there is nothing to answer: the dialog stays open.
    const OXATTDEFPTR def = attDefSelected(defs_.get(), list);
    if (!def) return;
    const std::string height = attDefNoBlanks(get<gui::Edit>("SLEHEIGHT").text());
    std::string align = get<gui::ComboBox>("CBBUENDIG").currentValue();
    // The same alignment that INIT sets, used when no entry of the combo box is selected.
    if (align.empty()) align = "L";
    const std::string angle = attDefNoBlanks(get<gui::Edit>("SLEANGLE").text());
    setStatusToSend("JOB");
    // The receiver gets a plain list, so the order carries the meaning: height, alignment, angle,
    // code, visibility as "1" or "0", description.
    setResultsToSend({height, align, angle, std::to_string(def->_XSIATTCODE), def->_XLVISIBLE ? "1" : "0",
                      common::trimSpaces(def->_XCATTDESCR)});
    // Reached only after valid input with a definition selected, so cancelling or a refused OK
    // leaves the remembered inputs as they were.
    OXVATTDEFDEFAULT& d = attDefDefault();
    d._XCHEIGHT = height;
    d._XCBUENDIG = align;
    d._XCANGLE = angle;
    d._XSIATTDEF = static_cast<std::int16_t>(list.currentItemNo());
    ENDDIALOG(0);
}

// ---- "Attribut definieren" ----------------------------------------------------------------------

OXVATTDEFEDITDIALOG::OXVATTDEFEDITDIALOG(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXVATTDEFEDITWIN", calledByCad) {
    setClassName("OXVATTDEFEDITDIALOG");
    const auto& p = receivedParameters();
    // A missing or non-numeric parameter becomes code 0, which then takes the same path as any
    // other code that is looked up.
    const int code = p.empty() ? 0 : std::atoi(common::trimSpaces(p[0]).c_str());
    _XSIRC = 0;
    defs_ = schematicData().makeAttDefs();
    // No definitions at all: nothing to choose from, the CAD side gets its answer at once.
    if (!defs_ || defs_->_XSIRC != 0 || defs_->IHOWMANY() == 0) {
        _XSIRC = -1;
        return;
    }
    OXATTDEFPTR def = defs_->SEEKATTDEF(code);
    if (!def) {
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Unbekannter Code für Textstelle / Datenfeld: ", "MBOX") + std::to_string(code),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
        // The first definition stands in for the unknown one; an empty set was ruled out above.
        // From here on it decides the caption and which kind of definitions is requested for the
        // list.
        def = defs_->GETATTDEFBYINDEX(1);
    }
    setOwnCaption(true);
    setCaption(app::_T(def->_XLVISIBLE ? "Textstelle umdefinieren" : "Datenfeld umdefinieren"));
    auto& list = get<gui::ListBox>("LBATTDEFS");
    defs_->ATTDEFS2LB(list, true, def->_XLVISIBLE);
    // Item 1 is the fallback when no item has the requested code, as after an unknown code; 0
    // stands for an empty list.
    int select = list.itemCount() > 0 ? 1 : 0;
    for (int i = 1; i <= list.itemCount(); ++i) {
        const OXATTDEFPTR d = defs_->GETATTDEFBYINDEX(std::atoi(list.itemValue(i).c_str()));
        if (d && d->_XSIATTCODE == code) {
            select = i;
            break;
        }
    }
    list.setCurrentItemNo(select);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("LBATTDEFS", gui::Event::DoubleClicked, [this] { PBOK(); });
}

void OXVATTDEFEDITDIALOG::PBOK() {
    const OXATTDEFPTR def = attDefSelected(defs_.get(), get<gui::ListBox>("LBATTDEFS"));
    if (!def) return;
    setStatusToSend("JOB");
    // Only the new code is returned, since this dialog has no fields for height, alignment or
    // angle.
    setResultsToSend({std::to_string(def->_XSIATTCODE)});
    ENDDIALOG(0);
}

void installAttDefDialogs() {
    cadlink::registerDialogClass("OXVATTDEFDIALOG", [](const std::optional<Value>&) {
        // The explicit conversion gives the lambda the base class pointer as its return type. No
        // owner window is passed, and the flag marks the dialog as called by the CAD side.
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXVATTDEFDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OXVATTDEFEDITDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXVATTDEFEDITDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::boards

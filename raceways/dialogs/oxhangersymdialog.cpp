/*
 * Lets the user give the selected CAD objects up to four hangers that share one mounting height.
 * The constructor loads the objects and fills the slots from the remembered height and then from
 * the first object's hanger properties. PBSTYLE opens the style dialog, whose chosen style
 * applyStyle copies into the same slots. PBOK turns the slots back into reference texts, writes
 * them to the objects, stores them and hands them back to the CAD side. Both dialogs keep their
 * last choices in the raceway defaults.
 */
#include "raceways/dialogs/oxhangersymdialog.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/values/exchangefile.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "objects/proplinks.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// Slots count from 1, so base "LBHANGER" with n = 3 names the control "LBHANGER3".
std::string symSlotName(const char* base, int n) { return base + std::to_string(n); }

// A default may come back as a number or as text; a number is turned into decimal text, so callers
// can treat both alike.
std::string symDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    return v.isNumber() ? hangerDecimalText(v.number()) : v.textOr(def);
}

// The range test comes before the cast because converting a double that does not fit an int is
// undefined. A value outside it, or NaN, gives 0 and not def.
int symDefaultInt(const std::string& key, int def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(static_cast<double>(def)));
    const double n = v.isNumber() ? v.number() : num::val(v.textOr(""));
    return n > -1e9 && n < 1e9 ? static_cast<int>(n) : 0;
}

}  // namespace

// ---------------------------------------------------------------- style dialog

OXHANGERSYMSTYLEWIN::OXHANGERSYMSTYLEWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXHANGERSYMSTYLEWIN", calledByCad) {}

// styles_ is a reference to the caller's sets, so these must outlive the dialog; PBSTYLE passes
// the ones its own dialog owns.
OXHANGERSYMSTYLEDIALOG::OXHANGERSYMSTYLEDIALOG(QWidget* owner, bool calledByCad, const OXHANGERSTYLES& styles)
    : OXHANGERSYMSTYLEWIN(owner, calledByCad), styles_(styles) {
    setClassName("OXHANGERSYMSTYLEDIALOG");
    auto& list = get<gui::ListBox>("LBSTYLES");
    list.clear();
    for (std::size_t i = 0; i < styles_._XASTYLES.size(); ++i)
        list.addItem(styles_._XASTYLES[i]._XCDESCR, std::to_string(i + 1));
    // A remembered position beyond the list (fewer styles now) starts on the first.
    const int at = symDefaultInt("OXHANGERSYM_STYLE", 1);
    list.setCurrentItemNo(list.itemCount() == 0 ? 0 : at >= 1 && at <= list.itemCount() ? at : 1);
    // Without a style there is nothing to choose.
    get<gui::Button>("PBOK").setEnabled(list.currentItemNo() > 0);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// The base class handles the event first and the dialog may be gone afterwards, hence the isGone()
// test before the list is used.
void OXHANGERSYMSTYLEDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXHANGERSYMSTYLEWIN::controlEvent(c, ev);
    if (ev == gui::Event::DoubleClicked && c.name() == "LBSTYLES" && !isGone()) LISTBOXCLICK();
}

void OXHANGERSYMSTYLEDIALOG::LISTBOXCLICK() { PBOK(); }

// Rows count from 1 and the vector from 0: row 2 takes _XASTYLES[1]. The range test also covers a
// double click with nothing selected, which does not pass through the button's enabled state. The
// style is copied, so the caller can read it after the dialog has ended.
void OXHANGERSYMSTYLEDIALOG::PBOK() {
    const int at = get<gui::ListBox>("LBSTYLES").currentItemNo();
    if (at < 1 || at > static_cast<int>(styles_._XASTYLES.size())) return;
    racewayDefaults().SETDEFAULT("OXHANGERSYM_STYLE", Value(static_cast<double>(at)));
    _XOSTYLE = styles_._XASTYLES[at - 1];
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- hanger dialog

OXHANGERSYMWIN::OXHANGERSYMWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXHANGERSYMWIN", calledByCad) {}

OXHANGERSYMDIALOG::OXHANGERSYMDIALOG(QWidget* owner, bool calledByCad)
    : OXHANGERSYMWIN(owner, calledByCad), heights_(*this) {
    setClassName("OXHANGERSYMDIALOG");
    // Set before anything can return, so that every way out except a completed PBOK answers with
    // cancel.
    setStatusToSend(app::kStatusCancel);
    objects_ = std::make_shared<objects::OXIDATAIPC>();
    objects_->GETDATA();
    // Nothing selected: nothing to hang, the dialog is not shown.
    if (objects_->IHOWMANY() == 0) {
        _XSIRC = -1;
        return;
    }
    // The styles work on the same hanger catalogue as the slots. The lists must be filled before
    // SETDEFAULTS, which selects rows in them.
    hangers_ = std::make_shared<OXHANGERS>();
    styles_ = std::make_unique<OXHANGERSTYLES>(hangers_);
    INITHEIGHTS();
    for (int n = 1; n <= kSlots; ++n) {
        hangers_->HANGERS2LB(get<gui::ComboBox>(symSlotName("LBHANGER", n)), OXHANGERS::KHANGERTYPESYM);
        OXHANGERS::ALIGNMENT2LB(get<gui::ComboBox>(symSlotName("LBALIGNMENT", n)));
    }
    // HANGERSYM_HEIGHT holds either the key of a standard height or a decimal height;
    // HANGERSYM_STDHEIGHT tells which. The decimal form is converted for display here and
    // converted back in PBOK.
    if (symDefaultInt("HANGERSYM_STDHEIGHT", 1) != 0) {
        heights_.setStandard(true);
        DEFAULTHEIGHT(symDefaultText("HANGERSYM_HEIGHT", "000"));
    } else {
        heights_.setStandard(false);
        get<gui::Edit>("SLEHEIGHT").setText(app::usUnits().STR2IMP(symDefaultText("HANGERSYM_HEIGHT", "0.0")));
    }
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    // Runs after the remembered height was set, so a hanger already on the first object overrides
    // it. MODECONTROLS follows because it reads the rows selected here.
    SETDEFAULTS();
    MODECONTROLS();

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSTYLE", gui::Event::Clicked, [this] { PBSTYLE(); });
    on("PBHEIGHTS", gui::Event::Clicked, [this] { PBHEIGHTS(); });
}

OXHANGERSYMDIALOG::~OXHANGERSYMDIALOG() = default;

void OXHANGERSYMDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXHANGERSYMWIN::controlEvent(c, ev);
    if (isGone()) return;
    if (ev == gui::Event::SelectionChanged && c.kind() == gui::Kind::ComboList)
        LISTBOXSELECT(c.name());
    else if (ev == gui::Event::Clicked)
        BUTTONCLICK(c.name());
}

void OXHANGERSYMDIALOG::LISTBOXSELECT(const std::string&) { MODECONTROLS(); }

void OXHANGERSYMDIALOG::BUTTONCLICK(const std::string& control) {
    if (control.rfind("RB", 0) == 0) MODECONTROLS();
}

void OXHANGERSYMDIALOG::writeSlot(int n, const OXHANGERREF& ref) {
    ref.WRITETOUI(get<gui::ComboBox>(symSlotName("LBHANGER", n)), &get<gui::ComboBox>(symSlotName("LBALIGNMENT", n)),
                  &get<gui::Edit>(symSlotName("SLEOFFSETX", n)), &get<gui::Edit>(symSlotName("SLEOFFSETY", n)));
}

// Only the first object is read, whatever the others hold. The constructor has made sure that
// there is one.
void OXHANGERSYMDIALOG::SETDEFAULTS() {
    const objects::OXIOBJECTPTR first = objects_->GETOBJECTBYINDEX(1);
    for (int n = 1; n <= kSlots; ++n) {
        OXHANGERREF ref;
        // The hanger properties are numbered in sequence: slot 3 reads KPROPHANGER1 + 2. A text
        // that does not read leaves the slot as it is; for slot 1 the remembered height then stays
        // too.
        if (!ref.READFROMSTRING(first->GETPROPVALUE(objects::OXI::KPROPHANGER1 + n - 1), *hangers_)) continue;
        writeSlot(n, ref);
        // The one height block follows the first hanger only.
        if (n != 1) continue;
        if (ref._XSIANCHORTYPE == OXHANGERREF::KANCHORTYPELINKEDHEIGHT) {
            heights_.setStandard(true);
            heights_.selectOz(ref._XCANCHOR);
        } else {
            heights_.setStandard(false);
            get<gui::Edit>("SLEHEIGHT").setText(app::usUnits().STR2IMP(ref._XCANCHOR));
        }
    }
}

// Row 1 of a hanger list means no hanger, so the fields of a slot are usable from row 2 on. They
// are disabled but not emptied, and their values return with the next hanger chosen.
void OXHANGERSYMDIALOG::MODECONTROLS() {
    for (int n = 1; n <= kSlots; ++n) {
        const bool on = get<gui::ComboBox>(symSlotName("LBHANGER", n)).currentItemNo() > 1;
        for (const char* base : {"LBALIGNMENT", "FTX", "SLEOFFSETX", "FTY", "SLEOFFSETY"})
            control(symSlotName(base, n))->setEnabled(on);
    }
    heights_.MODECONTROLS();
}

void OXHANGERSYMDIALOG::PBSTYLE() {
    OXHANGERSYMSTYLEDIALOG style(window(), false, *styles_);
    style.SHOW();
    if (style._XSIRC != 0 || !style._XOSTYLE) return;
    applyStyle(*style._XOSTYLE);
}

// Replaces all four slots: a style with two hangers fills slots 1 and 2 and sets 3 and 4 to row 1.
// References beyond the fourth are ignored, and the height block is not touched.
void OXHANGERSYMDIALOG::applyStyle(const OXHANGERSTYLE& style) {
    for (int n = 1; n <= kSlots; ++n) {
        // A reference whose hanger left the catalogue cannot be shown: the slot is emptied.
        if (n <= static_cast<int>(style._XAHANGERS.size()) && style._XAHANGERS[n - 1]._XOHANGER)
            writeSlot(n, style._XAHANGERS[n - 1]);
        else
            get<gui::ComboBox>(symSlotName("LBHANGER", n)).setCurrentItemNo(1);
    }
    MODECONTROLS();
}

// The early return covers a dialog that was built without objects, where hangers_ is still null.
void OXHANGERSYMDIALOG::PBOK() {
    if (_XSIRC == -1 || !hangers_) return;
    CLEARERRMSG();
    OXHANGERPTR chosen[kSlots + 1];
    bool any = false;
    for (int n = 1; n <= kSlots; ++n) {
        const auto& list = get<gui::ComboBox>(symSlotName("LBHANGER", n));
        chosen[n] = hangers_->hangerOf(list, list.currentItemNo());
        any = any || chosen[n];
    }
    // Checked before anything is written: a reference without a readable
    // anchor no longer reads, and the objects would lose all their hangers.
    OXHANGERREF ref;
    // One reference serves all slots: its anchor is set once here, and the loop below changes only
    // hanger, offsets and alignment.
    const bool standard = heights_.standard();
    if (standard) {
        if (!heights_.hasSelection()) {
            ERRMSG("Keine Auswahl.");
            return;
        }
        ref._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPELINKEDHEIGHT;
        ref._XCANCHOR = heights_.selectedOz();
    } else {
        const std::string typed = get<gui::Edit>("SLEHEIGHT").text();
        // Without a hanger the height is only remembered for the next time.
        if (any && !hangerHeightIsNumber(typed, true)) {
            ERRMSG("Ungültiger Wert für Höhe");
            get<gui::Edit>("SLEHEIGHT").setFocus();
            return;
        }
        ref._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPEABSOLUTEZ;
        ref._XCANCHOR = app::usUnits().STR2DEC(common::trimSpaces(typed));
    }
    // Saved before the objects are stored, so the height is remembered even if storing fails.
    racewayDefaults().SETDEFAULT("HANGERSYM_STDHEIGHT", Value(standard ? 1.0 : 0.0));
    racewayDefaults().SETDEFAULT("HANGERSYM_HEIGHT", Value(ref._XCANCHOR));

    auto& units = app::usUnits();
    for (int n = 1; n <= kSlots; ++n) {
        std::string text;
        // A slot without a hanger keeps the empty text, and writing it removes a hanger the
        // objects had there.
        if (chosen[n]) {
            ref._XOHANGER = chosen[n];
            ref._XFOFFSETX = units.VAL(get<gui::Edit>(symSlotName("SLEOFFSETX", n)).text());
            ref._XFOFFSETY = units.VAL(get<gui::Edit>(symSlotName("SLEOFFSETY", n)).text());
            ref._XSIALIGNMENT = static_cast<short>(
                num::val(get<gui::ComboBox>(symSlotName("LBALIGNMENT", n)).currentValue()));
            text = ref.ASSTRING();
        }
        // Every object, whatever its type.
        objects_->SETPROPVALUE(objects::OXI::KPROPHANGER1 + n - 1, text);
    }
    // Not stored: the dialog stays open and answers no job.
    if (!storeAndHandBack(app::handleOf(window()), *objects_, true)) return;
    // From here on the objects are stored and handed back, so the job status can replace the
    // cancel status.
    objects::OXVIS3DNEW(objects_->_XAOBJECTS);
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

void installHangerSymDialog() {
    cadlink::registerDialogClass("OXHANGERSYMDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXHANGERSYMDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways

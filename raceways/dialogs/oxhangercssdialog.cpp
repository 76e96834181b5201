/*
 * Writes one hanger and up to six brackets as reference texts into consecutive hanger properties
 * of an object list, the hanger at KPROPHANGER1 and the brackets right behind it. The constructor
 * fills the lists, applies the stored defaults and then lets the first object's own references
 * override them. A new hanger refills the bracket lists only when its group differs from the one
 * shown. PBOK collects and checks the whole input in local variables, then writes defaults and
 * properties; it saves and sends the list only when no caller handed it in.
 */
#include "raceways/dialogs/oxhangercssdialog.h"

#include <QDialog>

#include <cfloat>

#include "app/values/inputcheck.h"

#include "app/values/exchangefile.h"
#include "app/values/usunits.h"
#include "classification/obitemdialog.h"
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

// Slots count from 1 to match the control names, so arrays over them have one element more and
// element 0 stays unused.
constexpr int kCssBracketSlots = 6;
// Stands in for HANGERCSS_HEIGHT when no default is stored. It is a key and not a measure, so the
// zeros have to stay as text.
constexpr const char* kCssCeilingOz = "000";

// For example, "LBBRACKET" and 3 give "LBBRACKET3".
std::string cssSlotName(const char* base, int k) { return base + std::to_string(k); }

// The default may come back as a number or as text; both end up as a string here. HANGERCSS_HEIGHT
// holds an oz after an OK with a standard height and a decimal height after one with a fixed
// height.
std::string hangerCssDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    return v.isNumber() ? hangerDecimalText(v.number()) : v.textOr(def);
}

// Truncates towards zero, so 2.7 gives 2. A value outside the open range from -1e9 to 1e9, or one
// that is not a number, gives 0 and not def: converting a double that int cannot hold is
// undefined.
int hangerCssDefaultInt(const std::string& key, int def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(static_cast<double>(def)));
    const double n = v.isNumber() ? v.number() : num::val(v.textOr(""));
    return n > -1e9 && n < 1e9 ? static_cast<int>(n) : 0;
}

}  // namespace

OXHANGERCSSWIN::OXHANGERCSSWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXHANGERCSSWIN", calledByCad) {}

// On an empty list the constructor leaves early, with hangers_ still null and no button connected;
// PBOK and LISTBOXSELECT test for that state.
OXHANGERCSSDIALOG::OXHANGERCSSDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<objects::OXIDATAIPC> objects)
    : OXHANGERCSSWIN(owner, calledByCad), objects_(std::move(objects)) {
    setClassName("OXHANGERCSSDIALOG");
    // Any end other than a completed PBOK answers a cancel; PBOK changes the status just before it
    // closes the dialog.
    setStatusToSend(app::kStatusCancel);
    // The heights are shown in the edition's units; so are their labels.
    control("FTHEIGHT")->setCaption(app::usUnits().UNITCAPTION(control("FTHEIGHT")->caption()));
    for (int k = 1; k <= kCssBracketSlots; ++k) {
        gui::Control* label = control(cssSlotName("FTHEIGHT", k));
        label->setCaption(app::usUnits().UNITCAPTION(label->caption()));
    }
    // Has to be noted before the list is created below, because afterwards objects_ is set in both
    // cases.
    handedIn_ = objects_ != nullptr;
    if (!objects_) {
        objects_ = std::make_shared<objects::OXIDATAIPC>();
        objects_->GETDATA();
    }
    // Nothing selected: nothing to equip, the dialog is not shown.
    if (objects_->IHOWMANY() == 0) {
        _XSIRC = -1;
        return;
    }
    // The catalogue comes first: the lists are filled from it, and SETDEFAULTS resolves the stored
    // references against it.
    hangers_ = std::make_unique<OXHANGERS>();
    hangers_->HANGERS2LB(get<gui::ComboBox>("LBHANGER"), OXHANGERS::KHANGERTYPECSSHANGER);
    for (int k = 1; k <= kCssBracketSlots; ++k)
        OXHANGERS::ROTATION2LB(get<gui::ComboBox>(cssSlotName("LBALIGNMENT", k)));

    // Precedes SETDEFAULTS, which searches LBSTDHEIGHTS for the anchor of the first object.
    INITHEIGHTS();
    DEFAULTHEIGHT(hangerCssDefaultText("HANGERCSS_HEIGHT", kCssCeilingOz));
    // Without a stored default the standard height is on. This is only the starting state:
    // SETDEFAULTS replaces it when the first object carries a readable hanger.
    if (hangerCssDefaultInt("HANGERCSS_STDHEIGHT", 1) != 0) {
        get<gui::Button>("RBSTDHEIGHT").setChecked(true);
        get<gui::Button>("RBFIXEDHEIGHT").setChecked(false);
    } else {
        get<gui::Button>("RBFIXEDHEIGHT").setChecked(true);
        get<gui::Button>("RBSTDHEIGHT").setChecked(false);
        get<gui::Edit>("SLEHEIGHT").setText(app::usUnits().STR2IMP(hangerCssDefaultText("HANGERCSS_HEIGHT", "0.0")));
    }
    SETDEFAULTS();
    // Runs after SETDEFAULTS, since that may have switched the radio buttons.
    MODECONTROLS();
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBHEIGHTS", gui::Event::Clicked, [this] { PBHEIGHTS(); });
}

OXHANGERCSSDIALOG::~OXHANGERCSSDIALOG() = default;

// The base class goes first and may end the dialog while handling the event, so isGone() is asked
// before the controls are used again.
void OXHANGERCSSDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    if (ev == gui::Event::SelectionChanged && c.name().rfind("LBHANGER", 0) == 0) {
        OXHANGERCSSWIN::controlEvent(c, ev);
        if (!isGone()) LISTBOXSELECT(c.name());
        return;
    }
    OXHANGERCSSWIN::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && !isGone()) BUTTONCLICK(c.name());
}

void OXHANGERCSSDIALOG::BUTTONCLICK(const std::string& control) {
    if (control.rfind("RB", 0) == 0) MODECONTROLS();
}

// An entry without a hanger counts as group 0, so going from a grouped hanger to none refills the
// bracket lists too.
void OXHANGERCSSDIALOG::LISTBOXSELECT(const std::string& control) {
    if (control.rfind("LBHANGER", 0) != 0 || !hangers_) return;
    // Another hanger of the same group keeps the brackets chosen so far.
    if (selectedHangerGroup() != shownGroup_) DISPLAYBRACKETS();
}

// ---------------------------------------------------------------- standard heights

void OXHANGERCSSDIALOG::INITHEIGHTS() { heights_.INITHEIGHTS(); }

void OXHANGERCSSDIALOG::DEFAULTHEIGHT(const std::string& oz) { heights_.DEFAULTHEIGHT(oz); }

void OXHANGERCSSDIALOG::PBHEIGHTS() { heights_.PBHEIGHTS(); }

bool OXHANGERCSSDIALOG::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog) {
    return HangerStdHeights::OSYSTEMCALLBACKMODE(dialog);
}

bool OXHANGERCSSDIALOG::OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog) {
    return HangerStdHeights::OSYSTEMCALLBACKCHECK(dialog);
}

// ---------------------------------------------------------------- presets and modes

int OXHANGERCSSDIALOG::selectedHangerGroup() const {
    const auto& list = get<gui::ComboBox>("LBHANGER");
    const auto h = hangers_->hangerOf(list, list.currentItemNo());
    return h ? h->_XIGROUP : 0;
}

// Relies on the constructor having turned away an empty list, as the first object is used without
// a test. If its hanger property is not readable, the stored defaults stay visible.
void OXHANGERCSSDIALOG::SETDEFAULTS() {
    const objects::OXIOBJECTPTR first = objects_->GETOBJECTBYINDEX(1);
    OXHANGERREF ref;
    if (ref.READFROMSTRING(first->GETPROPVALUE(objects::OXI::KPROPHANGER1), *hangers_)) {
        ref.WRITETOUI(get<gui::ComboBox>("LBHANGER"));
        if (ref._XSIANCHORTYPE == OXHANGERREF::KANCHORTYPELINKEDHEIGHT) {
            get<gui::Button>("RBSTDHEIGHT").setChecked(true);
            get<gui::Button>("RBFIXEDHEIGHT").setChecked(false);
            auto& list = get<gui::ComboBox>("LBSTDHEIGHTS");
            // Items count from 1. A linked height that is missing from the list leaves the current
            // selection alone.
            const int at = list.findValue(ref._XCANCHOR);
            if (at > 0) list.setCurrentItemNo(at);
        } else {
            get<gui::Button>("RBFIXEDHEIGHT").setChecked(true);
            get<gui::Button>("RBSTDHEIGHT").setChecked(false);
            get<gui::Edit>("SLEHEIGHT").setText(app::usUnits().STR2IMP(ref._XCANCHOR));
        }
    }
    // Must stand between the two halves: the bracket lists depend on the hanger selected above,
    // and refilling them after the loop would discard the brackets it selects.
    DISPLAYBRACKETS();
    for (int k = 1; k <= kCssBracketSlots; ++k) {
        OXHANGERREF bracket;
        // Bracket k lies at KPROPHANGER1 + k, so slot 1 uses the property right after the
        // hanger's. An unreadable one leaves its slot as DISPLAYBRACKETS filled it.
        if (!bracket.READFROMSTRING(first->GETPROPVALUE(objects::OXI::KPROPHANGER1 + k), *hangers_)) continue;
        bracket.WRITETOUI(get<gui::ComboBox>(cssSlotName("LBBRACKET", k)),
                          &get<gui::ComboBox>(cssSlotName("LBALIGNMENT", k)), nullptr, nullptr,
                          &get<gui::Edit>(cssSlotName("SLEHEIGHT", k)));
    }
}

// The bracket heights are left out because PBOK stores them as absolute heights in both modes.
void OXHANGERCSSDIALOG::MODECONTROLS() {
    const bool standard = get<gui::Button>("RBSTDHEIGHT").isChecked();
    get<gui::ComboBox>("LBSTDHEIGHTS").setEnabled(standard);
    get<gui::FixedText>("FTHEIGHT").setEnabled(!standard);
    get<gui::Edit>("SLEHEIGHT").setEnabled(!standard);
}

void OXHANGERCSSDIALOG::DISPLAYBRACKETS() {
    // Remembered together with the refill, so that LISTBOXSELECT can tell whether the next choice
    // needs another one.
    shownGroup_ = selectedHangerGroup();
    for (int k = 1; k <= kCssBracketSlots; ++k)
        hangers_->HANGERS2LB(get<gui::ComboBox>(cssSlotName("LBBRACKET", k)), OXHANGERS::KHANGERTYPECSSBRACKET,
                             shownGroup_, true);
}

// ---------------------------------------------------------------- OK

bool OXHANGERCSSDIALOG::heightInput(const std::string& edit, std::string& stored) {
    // Any number is kept as typed: the heights have no range of their own.
    const std::string text = get<gui::Edit>(edit).text();
    if (!app::CHECK_REAL_INPUT(text, -DBL_MAX, DBL_MAX, false, true)) return false;
    // Written only after the check has passed; on a refusal the caller's text stays as it was.
    stored = app::usUnits().STR2DEC(common::trimSpaces(text));
    return true;
}

// A refused input shows its message and leaves the dialog open; the first one found ends the
// check, and a wrong height also gets the focus.
void OXHANGERCSSDIALOG::PBOK() {
    if (_XSIRC == -1 || !hangers_) return;
    CLEARERRMSG();
    // Everything is checked before anything is written: a refused OK leaves
    // the objects as they came, also for a caller that sends them after a cancel.
    const auto& hangerList = get<gui::ComboBox>("LBHANGER");
    const OXHANGERPTR hanger = hangers_->hangerOf(hangerList, hangerList.currentItemNo());
    OXHANGERPTR brackets[kCssBracketSlots + 1];
    bool anyBracket = false;
    for (int k = 1; k <= kCssBracketSlots; ++k) {
        const auto& list = get<gui::ComboBox>(cssSlotName("LBBRACKET", k));
        brackets[k] = hangers_->hangerOf(list, list.currentItemNo());
        anyBracket = anyBracket || brackets[k];
    }
    const bool standard = get<gui::Button>("RBSTDHEIGHT").isChecked();
    const std::string heightOz = standard ? heights_.selectedOz() : std::string();
    // Brackets alone are a valid choice, a hanger alone only if it needs no bracket. With
    // _XLNEEDSBRACKET set and all slots empty the second part is !(true), so the OK is refused;
    // one bracket in slot 4 makes it pass.
    const bool chosen = (hanger || anyBracket) && !(hanger && hanger->_XLNEEDSBRACKET && !anyBracket);
    // A linked hanger needs a standard height to link to.
    if (!chosen || (standard && get<gui::ComboBox>("LBSTDHEIGHTS").currentItemNo() == 0)) {
        ERRMSG("Keine Auswahl.");
        return;
    }
    OXHANGERREF r;
    if (standard) {
        r._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPELINKEDHEIGHT;
        r._XCANCHOR = heightOz;
    } else {
        r._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPEABSOLUTEZ;
        // Without a hanger the height is only remembered for the next time.
        if (!hanger) {
            r._XCANCHOR = app::usUnits().STR2DEC(get<gui::Edit>("SLEHEIGHT").text());
        } else if (!heightInput("SLEHEIGHT", r._XCANCHOR)) {
            ERRMSG("Ungültiger Wert für Höhe");
            get<gui::Edit>("SLEHEIGHT").setFocus();
            return;
        }
    }
    std::string bracketAnchors[kCssBracketSlots + 1];
    for (int k = 1; k <= kCssBracketSlots; ++k) {
        // A height beside an empty slot is ignored, even if it is no number.
        if (!brackets[k]) continue;
        if (!heightInput(cssSlotName("SLEHEIGHT", k), bracketAnchors[k])) {
            ERRMSG("Ungültiger Wert für Höhe");
            get<gui::Edit>(cssSlotName("SLEHEIGHT", k)).setFocus();
            return;
        }
    }

    // The input is accepted from here on. HANGERCSS_HEIGHT takes the oz or the fixed height, and
    // HANGERCSS_STDHEIGHT tells the next constructor which of the two it is.
    racewayDefaults().SETDEFAULT("HANGERCSS_STDHEIGHT", Value(standard ? 1.0 : 0.0));
    racewayDefaults().SETDEFAULT("HANGERCSS_HEIGHT", Value(r._XCANCHOR));
    // Reset first, so that an OK without a hanger does not report the offset of an earlier attempt
    // that could not be stored.
    _XFMOUNTINGOFFSET = 0.0;
    double bracketOffset = 0.0;
    std::string hangerText;
    if (hanger) {
        r._XOHANGER = hanger;
        _XFMOUNTINGOFFSET = hanger->_XFMOUNTINGOFFSET;
        bracketOffset = hanger->_XFBRACKETOFFSET;
        hangerText = r.ASSTRING();
    }
    // An empty text is written on purpose, here and for unused slots below: it removes a hanger or
    // bracket that was set before.
    objects_->SETPROPVALUE(objects::OXI::KPROPHANGER1, hangerText);
    for (int k = 1; k <= kCssBracketSlots; ++k) {
        std::string text;
        if (brackets[k]) {
            OXHANGERREF b;
            b._XOHANGER = brackets[k];
            b._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPEABSOLUTEZ;
            b._XCANCHOR = bracketAnchors[k];
            b._XSIALIGNMENT = static_cast<short>(
                num::val(get<gui::ComboBox>(cssSlotName("LBALIGNMENT", k)).currentValue()));
            // The offset belongs to the hanger and is the same for its brackets; brackets without
            // a hanger get 0.0.
            b._XFOFFSETX = bracketOffset;
            text = b.ASSTRING();
        }
        objects_->SETPROPVALUE(objects::OXI::KPROPHANGER1 + k, text);
    }
    // Not stored: the dialog stays open and answers no job.
    if (!handedIn_) {
        // A handed-in list skips this block: its objects are already changed in memory, and the
        // caller decides what becomes of them.
        if (!storeAndHandBack(app::handleOf(window()), *objects_, true)) return;
        objects::OXVIS3DNEW(objects_->_XAOBJECTS);
    }
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

}  // namespace tamo::raceways

/*
 * Runs the small dialogs around the raceway catalogue and carries their values between the
 * controls, the project's defaults store and the routes the CAD side selected. A constructor
 * presets the controls and connects the buttons; an OK handler reads the controls back and ends
 * the dialog with 0. The part properties dialog also works on routes read from the exchange file
 * and hands them back through it, so its status decides whether the CAD side gets a job or a
 * cancel. The placing options and the angle dialog share the stored key "RWINSERT_HANGLE", so an
 * angle confirmed in one is the preset of the other.
 */
#include "raceways/dialogs/rwpartdialogs.h"

#include <cmath>
#include <cstdio>

#include <QDialog>
#include <QWidget>

#include <fmt/format.h>
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/racewaydefaults.h"
#include "raceways/rwprompt.h"

namespace tamo::raceways {

namespace {

// A stored text; a number the store hands back as such is written plainly.
std::string partDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return racewaySizeText(v.number());
    return v.textOr(def);
}

// The range is tested before the cast because converting a double that does not fit into an int is
// undefined. NaN fails both comparisons and gives 0 as well; 2.9 becomes 2.
int partWholeNumber(double n) { return n > -1e9 && n < 1e9 ? static_cast<int>(n) : 0; }

// The stored value may come back as a number or as text, and both forms are accepted. The result
// still goes through the range test, so an oversized entry reads as 0 and not as `def`.
int partDefaultInt(const std::string& key, int def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(static_cast<double>(def)));
    return partWholeNumber(v.isNumber() ? v.number() : num::val(v.textOr("")));
}

// The width comparison of the type change: the old width is the sum of two
// texts of five decimals, so an exact comparison could see a change where
// the user chose the same size.
constexpr double kPartWidthTolerance = 0.000001;

}  // namespace

// Rounds half away from zero, so 45.678 becomes "45.68". The comparison with 0.0 also catches
// negative zero: -0.001 is written "0.00", not "-0.00".
std::string racewayAngleText(double angle) {
    // Written whole: a field of ten characters would cut a long number.
    const double rounded = num::roundHalfAway(angle, 2);
    return fmt::format("{:.2f}", rounded == 0.0 ? 0.0 : rounded);
}

// ---------------------------------------------------------------- routing preferences

RWPREFWIN::RWPREFWIN(QWidget* owner) : _OXBASEDIALOG(owner, "RWPREFWIN", false) {}

// The list gets its style and its rows first; only then can the stored ticks be set on those rows.
RWPREFDIALOG::RWPREFDIALOG(QWidget* owner) : RWPREFWIN(owner) {
    setClassName("RWPREFDIALOG");
    prefs_ = std::make_unique<RWPREFS>();
    auto& list = get<gui::ListView>("LVPREF");
    list.setCheckBoxes(true);
    list.setGridLines(true);
    list.setSingleSelection(true);
    prefs_->SETUPLV(list);
    // A list such as "1,3" is text, but a single tick such as "3" may be handed back as a number.
    // That number is written without decimals and trimmed, so that it splits into the same word as
    // the text would.
    const Value stored = racewayDefaults().GETDEFAULT("RWPREF_ACTIVE", Value(std::string()));
    const std::string active = stored.isNumber() ? common::trimSpaces(num::str(stored.number(), 10, 0))
                                                 : stored.textOr("");
    prefs_->PREFS2LV(list, common::GETSTRWORDSDELIMITER(active, ','));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Defined here because the header only forward-declares RWPREFS, and unique_ptr needs the complete
// type to delete it.
RWPREFDIALOG::~RWPREFDIALOG() = default;

// What is stored are row positions counted from 1, so the order of the list is part of the stored
// format. The store is written before the generator refreshes, or it would reload the previous
// selection.
void RWPREFDIALOG::PBOK() {
    const auto& list = get<gui::ListView>("LVPREF");
    std::string active;
    for (int n = 1; n <= list.itemCount(); ++n) {
        if (!list.isChecked(n)) continue;
        if (!active.empty()) active += ",";
        active += std::to_string(n);
    }
    racewayDefaults().SETDEFAULT("RWPREF_ACTIVE", Value(active));
    GETRWENGINEOBJECT().REFRESHPREFERENCES();
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- part properties

RWPROPSWIN::RWPROPSWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "RWPROPSWIN", calledByCad) {}

// Only the first selected route supplies the presets. With no route the constructor returns early,
// so the lists stay unfilled and no button is connected.
RWPROPSDIALOG::RWPROPSDIALOG(QWidget* owner, bool calledByCad)
    : RWPROPSWIN(owner, calledByCad),
      RWSELECTION(*this, GETRWDATAOBJECT(), {"CBSYSTEMS", "CBPRODUCTS", "CBVARIANTS", true}) {
    setClassName("RWPROPSDIALOG");
    // Cancel is the answer from the start; PBOK changes it to a job only after the routes were
    // stored.
    setStatusToSend(app::kStatusCancel);
    routes_ = std::make_unique<objects::OXIDATAIPC>();
    routes_->GETDATA();
    const objects::OXIOBJECTPTR first = routes_->IHOWMANY() > 0 ? routes_->GETOBJECTBYINDEX(1) : nullptr;
    // No route selected: nothing to change, the dialog is not shown.
    if (!first) {
        _XSIRC = -1;
        return;
    }
    const auto& parameters = receivedParameters();
    if (num::val(parameters.empty() ? std::string() : parameters[0]) == 0) get<gui::Button>("PBPREF").hide();

    using objects::OXI;
    oldType_ = partWholeNumber(num::val(first->GETPROPVALUE(OXI::KPROPTRVSTYPE)));
    // A route keeps its width as two offsets. Their sum is brought to the catalogue's unit because
    // changeAllowed() compares it with a variant's width.
    oldWidth_ = racewayCatalogueWidth(num::val(first->GETPROPVALUE(OXI::KPROPTRVSOFFSET1)) +
                                      num::val(first->GETPROPVALUE(OXI::KPROPTRVSOFFSET2)));
    RWDATA& data = GETRWDATAOBJECT();
    // GETDEFAULTS leaves the matching list positions in the shared catalogue object. They are used
    // right below, system before product before details, since each list depends on the choice
    // above it.
    data.GETDEFAULTS(first->GETPROPVALUE(OXI::KPROPTRVSTYPE), first->GETPROPVALUE(OXI::KPROPTRVSPRODUCT), oldWidth_,
                     first->GETPROPVALUE(OXI::KPROPTRVSFITTING), false);
    FILLSYSTEMS(data._XIDEFSYSTEM);
    SETSYSTEM();
    DISPLAYPRODUCTS(data._XIDEFPRODUCT);
    SETPRODUCT();
    DISPLAYDETAILS(data._XIDEFVARIANT, data._XIDEFFITTING);

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBPREF", gui::Event::Clicked, [this] { PBPREF(); });
}

RWPROPSDIALOG::~RWPROPSDIALOG() = default;

// Needs a current variant. An unchanged type and width is accepted without asking the catalogue.
// With an old type other than 0, a new type or a width off by more than the tolerance needs the
// old type's group to agree, so 200 to 300 within one type is asked too. An old type with no group
// in the catalogue refuses the change.
bool RWPROPSDIALOG::changeAllowed() const {
    const RWPRODUCTVARIANT& variant = *currentVariant();
    const int newType = partWholeNumber(num::val(variant._XCID));
    const double newWidth = variant._XFWIDTH;
    const bool test = oldType_ == 0 ? newType == 0
                                    : newType != oldType_ || std::fabs(newWidth - oldWidth_) > kPartWidthTolerance;
    if (!test) return true;
    const RWGROUPPTR group = catalogue().GETGROUPBYID(oldType_);
    return group && group->ISCOMPATIBLE(newType);
}

// The checks come before the first SETPROPVALUE, so a refused change leaves the loaded routes
// untouched.
void RWPROPSDIALOG::PBOK() {
    if (!routes_ || _XSIRC == -1 || !CHECKINPUT()) return;
    if (!changeAllowed()) {
        app::MBOX(app::handleOf(window()), "Nicht unterstuetzte Typumwandlung.", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    using objects::OXI;
    const RWPRODUCTVARIANT& variant = *currentVariant();
    // Both offsets get the same half, which centres the route on its axis whatever its offsets
    // were before. Adding them again, as the constructor does, gives the full width.
    const std::string half = racewayHalfWidth(racewayRouteWidth(variant._XFWIDTH), 5);
    routes_->SETPROPVALUE(OXI::KPROPTRVSTYPE, variant._XCID);
    routes_->SETPROPVALUE(OXI::KPROPTRVSPRODUCT, variant._XCPRODUCTID);
    routes_->SETPROPVALUE(OXI::KPROPTRVSOFFSET1, half);
    routes_->SETPROPVALUE(OXI::KPROPTRVSOFFSET2, half);
    // Not stored: the dialog stays open and answers no job.
    if (!storeAndHandBack(app::handleOf(window()), *routes_)) return;
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

void RWPROPSDIALOG::PBPREF() {
    RWPREFDIALOG prefs(static_cast<QWidget*>(window()));
    prefs.SHOW();
}

// ---------------------------------------------------------------- placing options

RWINSERTOPTIONSWIN::RWINSERTOPTIONSWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "RWINSERTOPTIONSWIN", calledByCad) {}

namespace {

// The position in this table is the placing mode minus 1: mode 5 is "RBP5". The constructor and
// GETSYMMODE both rely on that order.
const char* const kPartPositionButtons[] = {"RBP1", "RBP2", "RBP3", "RBP4", "RBP5", "RBP6", "RBP7", "RBP8", "RBP9"};

// The handlers outlive this call, so `press` is captured by value. `angle` may be kept as a
// pointer because it refers to a string literal.
void partAngleButtons(app::_OXBASEDIALOG& d, const std::function<void(const char*)>& press) {
    for (const char* angle : {"0", "90", "180", "270"})
        d.on(std::string("PBROT") + angle, gui::Event::Clicked, [press, angle] { press(angle); });
}

}  // namespace

RWINSERTOPTIONSDIALOG::RWINSERTOPTIONSDIALOG(QWidget* owner, bool calledByCad, double /*hAngle*/,
                                             const RWFITTINGDEF* fitting)
    : RWINSERTOPTIONSWIN(owner, calledByCad) {
    setClassName("RWINSERTOPTIONSDIALOG");
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    const int mode = partDefaultInt("RWINSERT_MODE", -1);
    // Stored modes 1 to 9 press a grid button and -2 the crossing point. Other values, such as 0
    // or 12, fall back to the insert point.
    const char* pressed = mode >= 1 && mode <= 9 ? kPartPositionButtons[mode - 1] : mode == -2 ? "RBCROSSING" : "RBINS";
    get<gui::Button>(pressed).setChecked(true);
    if (!fitting || !fitting->_XLCROSSINGPOINT) {
        auto& crossing = get<gui::Button>("RBCROSSING");
        crossing.disable();
        // A stored crossing point may not fit the present part. The choice then moves to "RBINS",
        // so that no disabled button stays pressed and GETSYMMODE cannot return -2.
        if (crossing.isChecked()) {
            crossing.setChecked(false);
            get<gui::Button>("RBINS").setChecked(true);
        }
    }
    get<gui::Edit>("SLEROT").setText(partDefaultText("RWINSERT_HANGLE", "0"));
    get<gui::Edit>("SLESLOPE").setText(partDefaultText("RWINSERT_SLOPEANGLE", "0"));
    partAngleButtons(*this, [this](const char* angle) { PBROT(angle); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void RWINSERTOPTIONSDIALOG::PBROT(const char* angle) { get<gui::Edit>("SLEROT").setText(angle); }

int RWINSERTOPTIONSDIALOG::GETSYMMODE() const {
    for (int n = 1; n <= 9; ++n)
        if (get<gui::Button>(kPartPositionButtons[n - 1]).isChecked()) return n;
    if (get<gui::Button>("RBINS").isChecked()) return -1;
    if (get<gui::Button>("RBCROSSING").isChecked()) return -2;
    return -1;
}

// The members are set before ENDDIALOG because the router reads them afterwards. They keep the
// angle as typed while the store gets two decimals: 12.346 stays 12.346 here and is stored as
// "12.35".
void RWINSERTOPTIONSDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XFHANGLE = num::val(get<gui::Edit>("SLEROT").text());
    _XFSLOPEANGLE = num::val(get<gui::Edit>("SLESLOPE").text());
    _XISYMMODE = GETSYMMODE();
    auto& store = racewayDefaults();
    store.SETDEFAULT("RWINSERT_MODE", Value(static_cast<double>(_XISYMMODE)));
    store.SETDEFAULT("RWINSERT_HANGLE", Value(racewayAngleText(_XFHANGLE)));
    store.SETDEFAULT("RWINSERT_SLOPEANGLE", Value(racewayAngleText(_XFSLOPEANGLE)));
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- angle

RWANGLEWIN::RWANGLEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "RWANGLEWIN", false) {}

RWANGLEDIALOG::RWANGLEDIALOG(QWidget* owner) : RWANGLEWIN(owner) {
    setClassName("RWANGLEDIALOG");
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEROT").setText(partDefaultText("RWINSERT_HANGLE", "0"));
    partAngleButtons(*this, [this](const char* angle) { PBROT(angle); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Changes only the text of the field; the angle counts once PBOK reads it.
void RWANGLEDIALOG::PBROT(const char* angle) { get<gui::Edit>("SLEROT").setText(angle); }

void RWANGLEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XFHANGLE = num::val(get<gui::Edit>("SLEROT").text());
    racewayDefaults().SETDEFAULT("RWINSERT_HANGLE", Value(racewayAngleText(_XFHANGLE)));
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- system and product chooser

RWDEFAULTSWIN::RWDEFAULTSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "RWDEFAULTSWIN", false) {}

// The variant list has no control name here, so only systems and products are filled, starting
// with the first system.
RWDEFAULTSDIALOG::RWDEFAULTSDIALOG(QWidget* owner)
    : RWDEFAULTSWIN(owner), RWSELECTION(*this, GETRWDATAOBJECT(), {"CBSYSTEMS", "CBPRODUCTS", "", false}) {
    setClassName("RWDEFAULTSDIALOG");
    FILLSYSTEMS(1);
    SETSYSTEM();
    DISPLAYPRODUCTS();
    on("PBOK", gui::Event::Clicked, [this] { ENDDIALOG(0); });
}

void RWDEFAULTSDIALOG::LISTBOXSELECT(const std::string& control) {
    // Only the products follow the system; nothing else reacts.
    if (control != listNames().systems) return;
    // The system must be taken over first, since the product list is filled from it.
    SETSYSTEM();
    DISPLAYPRODUCTS();
}

// ---------------------------------------------------------------- registration

void installRacewayPartDialogs() {
    // The CAD side has no Qt parent to offer, hence the null owner; `true` marks the dialog as
    // called by CAD. The argument of the request is not used.
    cadlink::registerDialogClass("RWPROPSDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RWPROPSDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways

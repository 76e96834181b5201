/*
 * Drives the raceway router: it keeps a current point, a horizontal and a vertical angle and a
 * mode, and places parts from there one after another. A button handler lets INSERT fill the
 * current fitting and the result record, then starts a CAD job with a call-back. The call-back
 * reads the answer, moves point, angles and mode on, pushes an undo entry and refreshes the
 * controls. The catalogue, the generator and the builder are shared objects, so positions left in
 * them are used at once. CSSINSERTPART takes the same path for a single part, but answers the CAD
 * side directly and restores the state itself when the part fails.
 */
#include "raceways/dialogs/rwrouter.h"

#include <cmath>
#include <cstdio>

#include <QDialog>
#include <QWidget>

#include <fmt/format.h>
#include <algorithm>
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/dialogs/rwpartdialogs.h"
#include "raceways/oxtrdbbuilder.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/racewaydefaults.h"
#include "raceways/rwlist.h"

namespace tamo::raceways {

namespace {

const char* const kRouterApp = "RaceWayRouter";

std::string routerDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return racewaySizeText(v.number());
    return v.textOr(def);
}

std::string routerLogic(bool on) { return on ? "1" : "0"; }

common::OXGPOINT3D routerPoint(const std::string& text) {
    common::OXGPOINT3D p;
    p.FROMSTRING(text);
    return p;
}

// A width of a reducer tag: whole millimetres, the fraction dropped. The US
// edition's inches keep their hundredths, or 11.81 in and 7.87 in would
// name a reducer 11 to 7 that the device table does not have.
std::string routerReducerWidthText(double width) {
    if (app::isUsEdition()) return racewaySizeText(width);
    // 299.9 gives "299". Values that are not finite or exceed 1e15 give "0", and a negative zero
    // left by the truncation, as from -0.4, is written "0" too.
    const double w = std::trunc(width);
    if (!std::isfinite(w) || std::fabs(w) > 1e15) return "0";
    return fmt::format("{:.0f}", w == 0.0 ? 0.0 : w);
}

}  // namespace

// Negative zero equals 0.0, so the comparison replaces it and the CAD side does not get a signed
// zero.
std::string racewayDecimalText(double value) { return racewaySizeText(value == 0.0 ? 0.0 : value); }

// 2.5 with two decimals gives "2.50". A negative number of decimals is raised to 0 for the output,
// since fmt does not accept a negative precision.
std::string racewayFixedText(double value, int decimals) {
    double r = num::roundHalfAway(value, decimals);
    if (r == 0.0) r = 0.0;  // no "-0.00"
    return fmt::format("{:.{}f}", r, std::max(decimals, 0));
}

// The same three buttons serve both kinds of fitting: for a vertical one left means up and right
// means down. INSERT translates them by the same rule, so both places must change together.
void captionFittingSides(bool vertical, gui::Button& left, gui::Button& right, gui::Button& both) {
    left.setCaption(vertical ? app::_T("Hoch") : app::_T("Links"));
    right.setCaption(vertical ? app::_T("Runter") : app::_T("Rechts"));
    both.setCaption(vertical ? app::_T("Hoch/Runter") : app::_T("Links/Rechts"));
}

// Keeps the pressed side when the definition offers it and otherwise moves the press to one it
// does offer. `def` and `group` may both be null.
void setFittingSides(const RWFITTINGDEF* def, gui::Button& left, gui::Button& right, gui::Button& both,
                     gui::RadioGroup* group) {
    if (!def || (!def->_XLLEFT && !def->_XLRIGHT && !def->_XLLEFTRIGHT)) {
        if (group) group->uncheckAll();
        left.disable();
        right.disable();
        both.disable();
        return;
    }
    // A side has to be pressed before the choice below, which takes "both" when neither left nor
    // right is checked.
    if (!left.isChecked() && !right.isChecked() && !both.isChecked()) left.setChecked(true);
    left.setEnabled(def->_XLLEFT);
    right.setEnabled(def->_XLRIGHT);
    both.setEnabled(def->_XLLEFTRIGHT);
    gui::Button* pressed = left.isChecked() ? &left : right.isChecked() ? &right : &both;
    if (pressed->isEnabled()) return;
    // Each button hands its press on in its own order.
    gui::Button* order[2] = {&right, &both};
    // The substitute depends on the button that lost its side: left tries right, then both; right
    // tries left, then both; both tries left, then right. With right pressed and only left and
    // both on offer, left is taken.
    if (pressed == &right) order[0] = &left;
    if (pressed == &both) order[0] = &left, order[1] = &right;
    // The group is cleared as a whole when there is one; the separate uncheck covers a call
    // without a group.
    if (group) group->uncheckAll();
    pressed->setChecked(false);
    for (gui::Button* b : order)
        if (b->isEnabled()) {
            b->setChecked(true);
            break;
        }
}

// The record is read by position, so fields may not be moved or left out. It has 41 fixed fields,
// the last being the number of info lines, followed by seven fields for each line: two info lines
// make 41 + 14 = 55 fields.
std::vector<std::string> racewayPartRecord(const RWFITTING& f, const RWPRODUCTVARIANT& variant) {
    const bool us = app::isUsEdition();
    std::vector<std::string> r = {f._XCDRAWING,
                                  f._XCINSERTPOINT,
                                  racewayDecimalText(f._XFINSERTANGLE),
                                  racewayDecimalText(1.0),
                                  racewayDecimalText(f._XFSLOPEANGLE),
                                  f._XCSLOPEPOINT1,
                                  f._XCSLOPEPOINT2};
    // The two additional parts are never sent.
    for (int part = 0; part < 2; ++part) {
        // Each absent part still takes its seven places, "NONE" and six fillers, so that the
        // continue point stays the 22nd field.
        r.push_back("NONE");
        for (int k = 0; k < 6; ++k) r.push_back("VLT_NIL");
    }
    r.push_back(f._XCCONTINUEPOINT);
    r.push_back(racewayDecimalText(f._XFCONTINUEANGLE));
    r.push_back("0");
    r.push_back(f._XCTAGGROUP);
    r.push_back(f._XCTAGDESCR);
    r.push_back(f._XCTAGIFCCLASS);
    r.push_back(f._XCTAGOWNER);
    r.push_back(f._XCTAGPARTID);
    r.push_back(app::usUnits().STR2IMP(f._XCTAGLENGTH));
    r.push_back(f._XCTAGPRODUCTCODE);
    r.push_back(f._XC2DDRAWING);
    r.push_back(f._XC2DINSERTPOINT);
    r.push_back(racewayDecimalText(f._XF2DINSERTANGLE));
    r.push_back(racewayDecimalText(f._XF2DINSERTFACTOR));
    r.push_back(routerLogic(f._XL2DSTRAIGHT));
    r.push_back(f._XC2DPOINT1);
    r.push_back(f._XC2DPOINT2);
    // The plan width goes out in the larger unit: 300 mm becomes 0.3 m, and 12 in becomes 1 ft in
    // the US edition.
    r.push_back(racewayDecimalText(us ? f._XF2DWIDTH / 12.0 : f._XF2DWIDTH / 1000.0));
    r.push_back(racewayDecimalText(variant._XFHEIGHT));
    // The count comes before the lines because the number of fields that follow depends on it.
    r.push_back(racewayDecimalText(static_cast<double>(f._XAINFOLINES.size())));
    for (const OXTRINFOLINE& line : f._XAINFOLINES) {
        r.push_back(line._XOLINE._XOP1.ASSTRING());
        r.push_back(line._XOLINE._XOP2.ASSTRING());
        r.push_back(racewayDecimalText(line._XITYPE));
        r.push_back(racewayDecimalText(line._XIMODEL));
        // The info lines become routes on the CAD side: their widths go out in the
        // route records' unit, as those of the variable record.
        r.push_back(racewayDecimalText(racewayRouteWidth(line._XFOFFSET1)));
        r.push_back(racewayDecimalText(racewayRouteWidth(line._XFOFFSET2)));
        r.push_back(f._XCTAG);
    }
    return r;
}

// ---------------------------------------------------------------- layout

RWWIN::RWWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "RWWIN", calledByCad) {}

// ---------------------------------------------------------------- opening

RWDIALOG::RWDIALOG(QWidget* owner, bool calledByCad) : RWDIALOG(owner, calledByCad, GETRWDATAOBJECT()) {}

RWDIALOG::RWDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue)
    : RWWIN(owner, calledByCad),
      RWSELECTION(*this, catalogue, {"CBSYSTEM", "CBPRODUCT", "CBVARIANT", true}),
      data_(catalogue) {
    setClassName("RWDIALOG");
    init();
}

RWDIALOG::~RWDIALOG() = default;

// Brings the dialog to the state of a fresh run: stored catalogue choice, stored heights, angles
// at zero, insert mode, empty undo stack. The lists come first because the later steps use the
// current product, variant and fitting.
void RWDIALOG::init() {
    // The router translates the orientation captions itself: they change
    // with the fitting.
    for (const char* rb : {"RBFITTINGLEFT", "RBFITTINGRIGHT", "RBFITTINGLEFTRIGHT"})
        ADDNOTRANSLATECONTROL(get<gui::Button>(rb));
    // The heights are shown in the edition's units; so are their labels.
    for (const char* label : {"FTHEIGHT", "FTHEIGHT2"})
        control(label)->setCaption(app::usUnits().UNITCAPTION(control(label)->caption()));
    auto& error = get<gui::FixedText>("ERRMSG");
    error.setErrorLineStyle();
    setErrorLine(&error);
    get<gui::Edit>("SLESTATUS").setColours(0x000000, 0xD3D3D3);
    // Closing the router without a further job therefore answers cancel.
    setStatusToSend(app::kStatusCancel);

    fittings_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBFITTING"));
    reducers_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBNEWDIM"));
    // A placeholder fitting stands in until the lists are filled; SETFITTING puts a similar one in
    // place when no fitting is found, so code that reads `fitting_` need not test for null.
    fitting_ = std::make_shared<RWFITTING>();
    fitting_->_XCDESCR = app::_T("<ohne>");
    // The program-wide generator and builder, made on first use.
    GETRWBUILDEROBJECT();

    const std::string system = routerDefaultText("RWDEF_SYSTEM", "");
    const std::string product = routerDefaultText("RWDEF_PRODUCT", "");
    const double width = num::val(routerDefaultText("RWDEF_SIZE", ""));
    const std::string fitting = routerDefaultText("RWDEF_FITTING", "");
    // GETDEFAULTS turns the stored names and the width into list positions inside the catalogue
    // object, which the calls below read. The order system, product, details matters, as each list
    // is filled from the choice above it.
    data_.GETDEFAULTS(system, product, width, fitting, false);
    get<gui::CheckBox>("CBVARIABLE").setChecked(num::val(routerDefaultText("RWDEF_VARIABLE", "0")) != 0);

    FILLSYSTEMS(data_._XIDEFSYSTEM);
    SETSYSTEM();
    DISPLAYPRODUCTS(data_._XIDEFPRODUCT);
    SETPRODUCT();
    DISPLAYDETAILS(data_._XIDEFVARIANT, data_._XIDEFFITTING);

    const std::string height = routerDefaultText("ILCREATE_HEIGHT", "0.00");
    auto& units = app::usUnits();
    // The store holds metres and the fields show the edition's units. The current point takes its
    // Z from the stored text, not from the converted field.
    get<gui::Edit>("SLEHEIGHT").setText(units.STR2IMP(height));
    get<gui::Edit>("SLEHEIGHT2").setText(units.STR2IMP(routerDefaultText("ILCREATE_HEIGHT2", "0.00")));
    _XOCURRENTPOINT = common::OXGPOINT3D(0.0, 0.0, num::val(height));

    CLEARERRMSG();
    MODECONTROLS();
    _XFHANGLE = 0.0;
    _XFVANGLE = 0.0;
    get<gui::Edit>("SLEVANGLE").setText("0.00");
    // Mode and continue flag are set before SETMODE, which builds the mode list from the one and
    // selects the other.
    _XIMODE = KMODEINSERT;
    _XLCONTINUE = false;
    MODEUNDO(false);
    SETMODE();
    MODEMODE();
    DISPLAYSTATUS();
    _XAUNDO.clear();
    _XIUNDOCOUNT = 0;

    // Connected last, so filling the controls above cannot run these handlers on a half-built
    // state.
    on("CBMODE", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBMODE"); });
    on("CBFITTING", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBFITTING"); });
    on("PBINSERT", gui::Event::Clicked, [this] { PBINSERT(); });
    on("PBCONTINUE", gui::Event::Clicked, [this] { PBCONTINUE(); });
    on("PBUNDO", gui::Event::Clicked, [this] { PBUNDO(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBPREF", gui::Event::Clicked, [this] { PBPREF(); });
}

// ---------------------------------------------------------------- lists

void RWDIALOG::DISPLAYDETAILS(int variantPosition, int fittingPosition) {
    // The base class fills the variants first, because the reducer list further down is built for
    // the current variant.
    RWSELECTION::DISPLAYDETAILS(variantPosition, fittingPosition);
    const RWPRODUCT& product = *currentProduct();
    product.FITTINGS2LB(*fittings_, fittingPosition, false);
    fittings_->setCurrentItemNo(fittingPosition);
    // If the wanted position selects nothing, the first fitting is taken, so that SETFITTING has
    // an item to look up.
    if (fittings_->currentItemNo() == 0) fittings_->setCurrentItemNo(1);
    SETFITTING();
    product.REDUCERS2LB(*reducers_, *currentVariant());

    auto& append = get<gui::ComboBox>("CBVERTAPPENDFITTING");
    append.clear();
    // Each entry carries its KVERTAPPEND constant as value. PBSLOPE and its call-back read that
    // value, not the position, which shifts with what the product offers.
    append.addItem(app::_T("<ohne>"), std::to_string(RWDATA::KVERTAPPENDNONE));
    if (product._XLVERTBEND0) append.addItem(app::_T("Fortfuehrung 0 Grad"), std::to_string(RWDATA::KVERTAPPEND0));
    if (product._XLVERTBEND180)
        append.addItem(app::_T("Fortfuehrung 180 Grad"), std::to_string(RWDATA::KVERTAPPEND180));
    if (product._XLVERTTEE) append.addItem(app::_T("Fortfuehrung T-Stueck"), std::to_string(RWDATA::KVERTAPPENDTEE));
    // Item 1 is always "none", so the first real continuation is item 2. A product that offers
    // none of them stays on item 1.
    append.setCurrentItemNo(append.itemCount() >= 2 ? 2 : 1);
}

// Keeps `fitting_` non-null: an unknown index gives an empty fitting with the "none" caption.
void RWDIALOG::SETFITTING() {
    fitting_ = currentProduct()->GETFITTINGBYINDEX(fittings_->currentItemNo(), true);
    if (!fitting_) {
        fitting_ = std::make_shared<RWFITTING>();
        fitting_->_XCDESCR = app::_T("<ohne>");
    }
}

void RWDIALOG::LISTBOXSELECT(const std::string& control) {
    if (control == "CBMODE") {
        _XIMODE = static_cast<int>(num::val(get<gui::ComboBox>("CBMODE").currentValue()));
        MODEMODE();
        MODECONTROLS();
    } else if (control == "CBVARIANT") {
        // Only the reducers depend on the size here, so the fitting and the other lists stay as
        // chosen.
        SETVARIANT();
        currentProduct()->REDUCERS2LB(*reducers_, *currentVariant());
    } else if (control == "CBFITTING") {
        SETFITTING();
        MODECONTROLS();
    } else {
        RWSELECTION::LISTBOXSELECT(control);
    }
}

// The definition is looked up by the fitting's tag and may be null, as for the placeholder
// fitting; the callers test for that.
RWFITTINGDEFPTR RWDIALOG::currentDefinition() const { return data_.GETFITTINGDEFBYTAG(fitting_->_XCTAG); }

// ---------------------------------------------------------------- modes and enabling

void RWDIALOG::SETMODE() {
    // Builds the list anew from `_XLCONTINUE` and selects `_XIMODE`, so both must be up to date
    // before the call. The two append modes appear only once there is an end to append to.
    auto& modes = get<gui::ComboBox>("CBMODE");
    modes.clear();
    modes.addItem(app::_T("Bauteil einfuegen"), std::to_string(KMODEINSERT));
    modes.addItem(app::_T("Bauteil einfuegen / mehrfach"), std::to_string(KMODEINSERTMULTIPLE));
    if (_XLCONTINUE) {
        modes.addItem(app::_T("Bauteil anfuegen"), std::to_string(KMODECONTINUEHOR));
        modes.addItem(app::_T("Hoehensprung anfuegen"), std::to_string(KMODECONTINUEVER));
    }
    modes.selectValue(std::to_string(_XIMODE));
}

void RWDIALOG::MODEMODE() {
    // "Bauteil einfuegen / mehrfach" leaves the fields as the mode before it.
    if (_XIMODE == KMODEINSERTMULTIPLE) return;
    const bool vertical = _XIMODE == KMODECONTINUEVER;
    // Only in plain insert mode does the user choose the start height; when appending it follows
    // from the current point.
    get<gui::Edit>("SLEHEIGHT").setEnabled(_XIMODE == KMODEINSERT);
    for (const char* name :
         {"SLEVANGLE", "FTVANGLE", "SLEHEIGHT2", "FTHEIGHT2", "FTVERTAPPENDFITTING", "CBVERTAPPENDFITTING"}) {
        auto& c = *control(name);
        vertical ? c.show() : c.hide();
    }
    if (!vertical) return;
    get<gui::Edit>("SLEVANGLE").disable();
    // A height step is drawn with a variable straight part, so the box is ticked and a fitting
    // that allows it is selected. MODECONTROLS enables "PBINSERT" in this mode only with that
    // tick, which is why MODEMODE runs before it.
    get<gui::CheckBox>("CBVARIABLE").setChecked(true);
    // GETFIRSTVARIABLE counts from 0 and the list from 1, hence the + 1. When that fitting is
    // already selected, the reducers need no refill.
    const int position = currentProduct()->GETFIRSTVARIABLE(data_) + 1;
    if (position != fittings_->currentItemNo()) {
        fittings_->setCurrentItemNo(position);
        SETFITTING();
        currentProduct()->REDUCERS2LB(*reducers_, *currentVariant());
        MODECONTROLS();
    }
}

// Enables the buttons for the current fitting and mode. Without a definition there is nothing to
// insert, so insert, the variable box and the new size are switched off. In the vertical append
// mode the variable box is locked and "PBCAD" is off.
bool RWDIALOG::MODECONTROLS() {
    const RWFITTINGDEFPTR def = currentDefinition();
    auto& cad = get<gui::Button>("PBCAD");
    auto& insert = get<gui::Button>("PBINSERT");
    auto& variable = get<gui::CheckBox>("CBVARIABLE");
    auto& newDim = get<gui::ComboBox>("CBNEWDIM");
    cad.enable();
    _XLVERTICALFITTING = false;
    if (def) {
        _XLVERTICALFITTING = def->_XLVERTICAL;
        variable.setEnabled(def->_XLVARIABLE && _XIMODE != KMODECONTINUEVER);
        if (_XIMODE == KMODECONTINUEVER) {
            cad.disable();
            insert.setEnabled(ISCURRENTFITTINGVARIABLE());
        } else {
            insert.enable();
        }
        def->_XLREDUCER ? newDim.show() : newDim.hide();
    } else {
        insert.disable();
        variable.disable();
        newDim.hide();
    }

    auto& left = get<gui::Button>("RBFITTINGLEFT");
    auto& right = get<gui::Button>("RBFITTINGRIGHT");
    auto& both = get<gui::Button>("RBFITTINGLEFTRIGHT");
    captionFittingSides(_XLVERTICALFITTING, left, right, both);
    // Runs after the captions and may move the press to another side, so the orientation INSERT
    // reads is one the definition offers.
    setFittingSides(def.get(), left, right, both, radioGroup("RBFITTINGLEFT"));
    return true;
}

// Not a pure query: it also writes the result into the current fitting, where later code finds it.
// It is true only when the definition allows a variable length and the user ticked the box.
bool RWDIALOG::ISCURRENTFITTINGVARIABLE() {
    const RWFITTINGDEFPTR def = currentDefinition();
    const bool on = def && def->_XLVARIABLE && get<gui::CheckBox>("CBVARIABLE").isChecked();
    fitting_->_XLVARIABLESTRAIGHT = on;
    return on;
}

// Shows the horizontal angle as it is and the vertical one normalised. The start height is written
// from the current point, so that point must be set before the call; a Z of 2.7 is formatted as
// "2.70" and then converted to the edition's units.
void RWDIALOG::DISPLAYSTATUS() {
    const double v = RWDATA::NORMVERTICALANGLE(_XFVANGLE);
    get<gui::Edit>("SLESTATUS").setText("H: " + racewayFixedText(_XFHANGLE, 2) + " | V: " + racewayFixedText(v, 2));
    get<gui::Edit>("SLEHEIGHT").setText(app::usUnits().STR2IMP(racewayFixedText(_XOCURRENTPOINT._XFZ, 2)));
    get<gui::Edit>("SLEVANGLE").setText(racewayFixedText(v, 2));
}

bool RWDIALOG::CHECKINPUT() {
    // Only the vertical append mode uses the end height, so other modes pass unchecked. The limits
    // of -999 and 999 apply to the text as typed.
    if (_XIMODE != KMODECONTINUEVER) return true;
    auto& end = get<gui::Edit>("SLEHEIGHT2");
    if (app::CHECK_REAL_INPUT(end.text(), -999, 999, false, true)) return true;
    ERRMSG("Ungueltiger Wert.");
    end.setFocus();
    return false;
}

// Writes the keys init() reads at the next start. The heights are turned back into metres, so the
// stored text does not depend on the edition.
void RWDIALOG::SAVESETTINGS() {
    auto& store = racewayDefaults();
    const RWPRODUCTVARIANT& variant = *currentVariant();
    store.SETDEFAULT("RWDEF_SYSTEM", Value(variant._XCID));
    store.SETDEFAULT("RWDEF_PRODUCT", Value(variant._XCPRODUCTID));
    store.SETDEFAULT("RWDEF_SIZE", Value(racewaySizeText(variant._XFWIDTH)));
    store.SETDEFAULT("RWDEF_FITTING", Value(fitting_->_XCTAG));
    store.SETDEFAULT("RWDEF_VARIABLE", Value(routerLogic(get<gui::CheckBox>("CBVARIABLE").isChecked())));
    store.SETDEFAULT("ILCREATE_HEIGHT", Value(startHeightMetres()));
    store.SETDEFAULT("ILCREATE_HEIGHT2", Value(endHeightMetres()));
}

void RWDIALOG::CLEANUP() { SAVESETTINGS(); }

// Undoes the conversion made for display: the field holds the edition's units, while the store and
// the jobs take metres.
std::string RWDIALOG::startHeightMetres() { return app::usUnits().STR2DEC(get<gui::Edit>("SLEHEIGHT").text()); }
std::string RWDIALOG::endHeightMetres() { return app::usUnits().STR2DEC(get<gui::Edit>("SLEHEIGHT2").text()); }

// Both fields get the height of the reached point. The user therefore has to change the end height
// before a height step, since PBSLOPE refuses one equal to the start.
void RWDIALOG::showHeights(double z) {
    const std::string text = app::usUnits().STR2IMP(racewayFixedText(z, 3));
    get<gui::Edit>("SLEHEIGHT").setText(text);
    get<gui::Edit>("SLEHEIGHT2").setText(text);
}

// Every call-back answers "CANCEL" unless it hands the next job.
void RWDIALOG::answerCancel() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
}

// ---------------------------------------------------------------- buttons

void RWDIALOG::PBINSERT() {
    if (_XIMODE == KMODECONTINUEVER) {
        PBSLOPE();
        return;
    }
    // A vertical pick matters only to PBSLOPE, which asks for the missing direction; the other
    // modes drop it.
    _XLVERTICALPICK = false;
    if (_XIMODE == KMODEINSERT || _XIMODE == KMODEINSERTMULTIPLE) {
        PBSTART();
        return;
    }
    // Only the horizontal append mode gets this far. On a fault nothing is sent, and INSERT has
    // already shown the reason.
    switch (INSERT()) {
    case KINSERTVARIABLE:
        STARTCADJOB([this] { PBINSERTVARIABLECALLBACK(); }, kRouterApp, "VARIABLE", _XARESULTS);
        break;
    case KINSERTFITTING:
        // The point and angle move on before the CAD side has answered. The old ones are saved
        // first, so that PBINSERTCALLBACK can put them back on a cancel.
        PUSHCURRENTPOINT();
        _XOCURRENTPOINT = routerPoint(fitting_->_XCCONTINUEPOINT);
        _XFHANGLE = fitting_->_XFCONTINUEANGLE;
        STARTCADJOB([this] { PBINSERTCALLBACK(); }, kRouterApp, "INSERT", _XARESULTS);
        break;
    default: break;
    }
}

void RWDIALOG::PBSTART() {
    // For a variable part the CAD side picks both ends, so the job holds only the start height and
    // the flag "1". A fixed part sends "0" there, followed by its data.
    if (ISCURRENTFITTINGVARIABLE()) {
        STARTCADJOB([this] { PBINSERTVARIABLECALLBACK(); }, kRouterApp, "START", {startHeightMetres(), "1"});
        return;
    }
    const RWFITTINGDEFPTR def = currentDefinition();
    RWINSERTOPTIONSDIALOG options(static_cast<QWidget*>(window()), false, _XFHANGLE, def.get());
    options.SHOW();
    // Ended other than by OK, the options dialog leaves the router unchanged, as nothing has been
    // modified up to here.
    if (options._XSIRC != 0) return;
    // PUSHCURRENTPOINT saves the point and the horizontal angle but not the vertical one, which is
    // kept here for the fault case below.
    const double vAngleBefore = _XFVANGLE;
    PUSHCURRENTPOINT();
    _XFHANGLE = options._XFHANGLE;
    _XFVANGLE = options._XFSLOPEANGLE;
    // The part is built at X and Y zero and at the chosen height; the insert point and this start
    // point both go out in the job.
    _XOCURRENTPOINT = common::OXGPOINT3D(0.0, 0.0, app::usUnits().VAL(get<gui::Edit>("SLEHEIGHT").text()));
    if (INSERT() == KINSERTFAULT) {
        // No job: the router stays where it was.
        POPCURRENTPOINT();
        _XFVANGLE = vAngleBefore;
        return;
    }
    // The crossing point is asked for only in placing mode -2 and only after INSERT has filled the
    // fitting; otherwise a default point holds its place in the record.
    const common::OXGPOINT3D crossing = options._XISYMMODE == -2 ? GETCROSSINGPOINT() : common::OXGPOINT3D();
    const std::vector<std::string> start = {startHeightMetres(),
                                            "0",
                                            fitting_->_XCDRAWING,
                                            racewayDecimalText(fitting_->_XFINSERTANGLE),
                                            "1.0",
                                            _XOCURRENTPOINT.ASSTRING(),
                                            fitting_->_XCINSERTPOINT,
                                            racewayDecimalText(_XFHANGLE),
                                            racewayDecimalText(options._XISYMMODE),
                                            crossing.ASSTRING(),
                                            racewayDecimalText(_XFVANGLE)};
    STARTCADJOB([this] { PBINSERTCALLBACK(); }, kRouterApp, "START", start);
}

void RWDIALOG::PBCONTINUE() {
    STARTCADJOB([this] { PBCONTINUECALLBACK(); }, kRouterApp, "CONTINUE", {});
}

// Places a sloped or vertical stretch from the start height to the end height. Checks come first,
// so a refused input starts no job.
void RWDIALOG::PBSLOPE() {
    if (!CHECKINPUT()) return;
    // A vertical route gives no horizontal direction, so the user is asked for one. The flag is
    // cleared after OK and the question is not repeated; after a cancel it stays set.
    if (_XLVERTICALPICK) {
        RWANGLEDIALOG angle(static_cast<QWidget*>(window()));
        angle.SHOW();
        if (angle._XSIRC != 0) return;
        _XFHANGLE = angle._XFHANGLE;
        _XLVERTICALPICK = false;
    }
    auto& units = app::usUnits();
    const bool upward = RWDATA::GETANGLEUPWARD(num::val(get<gui::Edit>("SLEVANGLE").text()));
    const double start = units.VAL(get<gui::Edit>("SLEHEIGHT").text());
    const double end = units.VAL(get<gui::Edit>("SLEHEIGHT2").text());
    // The end height must lie on the side the angle points to. Going up from 2.70, an end of 3.00
    // passes, while 2.70 and 2.50 are refused. The negated comparisons also turn away values that
    // do not compare, such as NaN.
    if (upward ? !(end > start) : !(end < start)) {
        ERRMSG("Ungueltiger Wert.");
        get<gui::Edit>("SLEHEIGHT2").setFocus();
        return;
    }
    CLEARERRMSG();
    // The slope job needs the record of a variable part, which MODEMODE arranges by choosing such
    // a fitting; other results start nothing here.
    if (INSERT() != KINSERTVARIABLE) return;
    // Extends the ten fields INSERT wrote for a variable part by six more to 16 fields. Working on
    // a copy keeps `_XARESULTS` at the plain part record.
    std::vector<std::string> job = _XARESULTS;
    job.push_back("0");
    job.push_back(racewayDecimalText(_XFVANGLE));
    job.push_back("0");
    job.push_back(endHeightMetres());
    job.push_back(racewayDecimalText(num::val(get<gui::ComboBox>("CBVERTAPPENDFITTING").currentValue())));
    job.push_back(racewayDecimalText(RWDATA::KVERTAPPENDLENGTH()));
    STARTCADJOB([this] { PBSLOPECALLBACK(); }, kRouterApp, "SLOPE", job);
}

void RWDIALOG::PBCAD() {
    STARTCADJOB([this] { PBCADCALLBACK(); }, kRouterApp, "CAD", {});
}

void RWDIALOG::PBPREF() {
    RWPREFDIALOG prefs(static_cast<QWidget*>(window()));
    prefs.SHOW();
}

// ---------------------------------------------------------------- the part

int RWDIALOG::INSERT(bool applyVertical) {
    // Fills the current fitting from the dialog state and leaves the job's record in `_XARESULTS`.
    // The return value tells the caller which record it is, or that there is none. The current
    // point is not moved here; that is left to the caller or the call-back.
    RWFITTING& f = *fitting_;
    f._XOPRODUCTVARIANT = currentVariant();
    const RWFITTINGDEFPTR def = currentDefinition();
    const bool vertical = def && def->_XLVERTICAL;
    if (_XIMODE == KMODECONTINUEHOR && vertical) {
        const double sign = get<gui::Button>("RBFITTINGLEFT").isChecked() ? 1.0 : -1.0;
        // Up counts positive and down negative. At 60 degrees a 45 degree fitting upwards would
        // reach 105 and is refused; downwards it comes to 15 and passes. Exactly 90 is still
        // allowed.
        if (std::fabs(RWDATA::NORMVERTICALANGLE(_XFVANGLE) + def->_XFVANGLE * sign) > 90.0) {
            ERRMSG("Vertikaler Winkel groesser als 90 Grad.");
            return KINSERTFAULT;
        }
    }
    const bool variable = ISCURRENTFITTINGVARIABLE();
    f._XFVERTICALANGLE = vertical || applyVertical ? _XFVANGLE : 0.0;
    f._XFLASTSLOPEANGLE = _XFLASTSLOPEANGLE;
    if (variable) {
        // A variable part needs no generated geometry: four fields for the position and six from
        // ADDINFOLINEDATA2RESULTS make its record, and the builder is not run.
        _XARESULTS = {_XOCURRENTPOINT.ASSTRING(), racewayDecimalText(_XFHANGLE), startHeightMetres(), "0"};
        ADDINFOLINEDATA2RESULTS();
        return KINSERTVARIABLE;
    }
    f._XCSTARTPOINT = _XOCURRENTPOINT.ASSTRING();
    f._XFNEWZ = app::usUnits().VAL(get<gui::Edit>("SLEHEIGHT").text());
    f._XFANGLE = _XFHANGLE;
    const std::string tag = common::upperAscii(f._XCTAG);
    // These two tags get a positive angle, so -90 goes in as 270. Other fittings keep the negative
    // value.
    if (_XFHANGLE < 0.0 && (tag == "OFFSET_U" || tag == "OFFSET_D")) f._XFANGLE += 360.0;
    f._XLCHECKHINGES = _XLCHECKHINGES;
    const bool up = vertical;
    // Left and right stand for up and down when the fitting is vertical, as in
    // captionFittingSides. With no side pressed the fitting keeps the orientation it had.
    if (get<gui::Button>("RBFITTINGLEFT").isChecked())
        f._XIFITTINGORIENTATION = up ? RWFITTING::KUP : RWFITTING::KLEFT;
    else if (get<gui::Button>("RBFITTINGRIGHT").isChecked())
        f._XIFITTINGORIENTATION = up ? RWFITTING::KDOWN : RWFITTING::KRIGHT;
    else if (get<gui::Button>("RBFITTINGLEFTRIGHT").isChecked())
        f._XIFITTINGORIENTATION = up ? RWFITTING::KUPDOWN : RWFITTING::KLEFTRIGHT;
    // Cleared before the build, so that the angles of the part before do not carry over into this
    // one.
    f._XFVERTICALCONTINUEANGLE = 0.0;
    f._XFSLOPEANGLE = 0.0;
    if (def && def->_XLREDUCER) {
        // The tag becomes its first five characters plus the current and the new width, ending for
        // example in "_300_200". Cutting to five also removes the widths of an earlier insert, so
        // repeated use does not lengthen the tag.
        f._XCTAG = f._XCTAG.substr(0, 5) + "_" + routerReducerWidthText(currentVariant()->_XFWIDTH) + "_" +
                   routerReducerWidthText(reducers_->width(reducers_->currentItemNo()));
    }
    GETRWENGINEOBJECT().SET3D();
    // An earlier write failure is forgotten first, so that one noted afterwards belongs to this
    // build.
    fs::clearWriteFailure();
    if (!GETRWBUILDEROBJECT().GETFITTINGDATA(f)) {
        // Two failures are told apart: the generator's file could not be written, which names the
        // file in a message box, or the part was not found, which goes to the error line.
        if (GETRWBUILDEROBJECT().genInfoNotWritten())
            app::FILENOTCREATED(app::handleOf(window()), GETRWBUILDEROBJECT().genInfoFile());
        else
            ERRMSG("Bauteil nicht gefunden.");
        return KINSERTFAULT;
    }
    CLEARERRMSG();
    // The hinge check is switched on again after a successful build; CSSINSERTPART turns it off
    // beforehand for the part it places.
    _XLCHECKHINGES = true;
    return INSERTWRITECADDATA();
}

int RWDIALOG::INSERTWRITECADDATA() {
    // Keeps the fitting in step with the record, which reports both additional parts as "NONE".
    fitting_->_XOADDPART1.reset();
    fitting_->_XOADDPART2.reset();
    _XARESULTS = racewayPartRecord(*fitting_, *currentVariant());
    return KINSERTFITTING;
}

void RWDIALOG::ADDINFOLINEDATA2RESULTS() {
    // Half the width goes to each side of the axis, so the six fields are type, product, "0", the
    // same half twice, and the tag.
    const RWPRODUCTVARIANT& v = *currentVariant();
    // The route records' unit, as the route section dialogs write it.
    const std::string half = racewayFixedText(racewayRouteWidth(v._XFWIDTH) / 2.0, 4);
    for (const std::string& s : {v._XCID, v._XCPRODUCTID, std::string("0"), half, half, fitting_->_XCTAG})
        _XARESULTS.push_back(s);
}

common::OXGPOINT3D RWDIALOG::GETCROSSINGPOINT() const { return fitting_->GETCROSSINGPOINT(); }

// Saves one step only; a second call overwrites the first. The vertical angle is not included.
void RWDIALOG::PUSHCURRENTPOINT() {
    _XOSAVEDPOINT = _XOCURRENTPOINT;
    _XFSAVEDANGLE = _XFHANGLE;
}

void RWDIALOG::POPCURRENTPOINT() {
    _XOCURRENTPOINT = _XOSAVEDPOINT;
    _XFHANGLE = _XFSAVEDANGLE;
}

// ---------------------------------------------------------------- call-backs

void RWDIALOG::PBINSERTCALLBACK() {
    // The cancel answer is set before anything else, so each early return below leaves a valid
    // reply. GETPARAMETERS must run before the received status is read.
    answerCancel();
    GETPARAMETERS();
    if (receivedStatus() == app::kStatusCancel) {
        // PBINSERT and PBSTART had already changed the point and angle for this part; the saved
        // ones come back.
        POPCURRENTPOINT();
        return;
    }
    const RWFITTING& f = *fitting_;
    showHeights(routerPoint(f._XCCONTINUEPOINT)._XFZ);
    _XFLASTSLOPEANGLE = f._XFSLOPE;
    double v = f._XFVERTICALCONTINUEANGLE;
    // Folds the angle into -90 to 90: 100 becomes 80 and -135 becomes -45. The third step is
    // needed for large values, as 300 first becomes -120 and only then -60.
    if (v < -90.0) v = -(v + 180.0);
    if (v > 90.0) v = 180.0 - v;
    if (v < -90.0) v = -(v + 180.0);
    _XFVANGLE = v;
    get<gui::Edit>("SLEVANGLE").setText(racewayFixedText(RWDATA::NORMVERTICALANGLE(v), 2));
    // A reducer hands on the other size.
    const int line = f._XICONTINUELINE;
    // The line number counts from 1; 0 or a number beyond the list means that no line is named,
    // and the size stays as it is.
    if (line > 0 && line <= static_cast<int>(f._XAINFOLINES.size())) {
        const OXTRINFOLINE& l = f._XAINFOLINES[static_cast<std::size_t>(line - 1)];
        // The two offsets of the continuing line add up to its width, so 100 and 100 look for a
        // 200 variant of the same type. If none is found the present variant stays selected.
        const int at = currentProduct()->GETVARIANTINDEXBYWIDTH(l._XFOFFSET1 + l._XFOFFSET2, currentVariant()->_XCID,
                                                                true);
        if (at > 0 && variantList()) {
            variantList()->setCurrentItemNo(at);
            SETVARIANT();
            currentProduct()->REDUCERS2LB(*reducers_, *currentVariant());
        }
    }
    // Multiple insert keeps its mode so that the next part is placed freely. Otherwise the router
    // goes on from the new end, vertically as long as the angle is not zero.
    if (_XIMODE != KMODEINSERTMULTIPLE) {
        _XLCONTINUE = true;
        _XIMODE = _XFVANGLE != 0.0 ? KMODECONTINUEVER : KMODECONTINUEHOR;
    }
    // The entry describes the state after this part, so point, angles and mode must be final
    // before the push.
    PUSHUNDO(true);
    // Undo needs two entries, the present state and the one to return to.
    MODEUNDO(_XIUNDOCOUNT >= 2);
    SETMODE();
    MODEMODE();
    MODECONTROLS();
    DISPLAYSTATUS();
}

void RWDIALOG::PBINSERTVARIABLECALLBACK() {
    answerCancel();
    GETPARAMETERS();
    // Nothing has to be taken back on a cancel: a variable part does not move the point before the
    // CAD side answers.
    if (receivedStatus() != app::kStatusJob) return;
    const auto& p = receivedParameters();
    // The answer gives the end point and then the direction; a value that is missing leaves the
    // present one in place.
    if (!p.empty()) _XOCURRENTPOINT = routerPoint(p[0]);
    if (p.size() >= 2) _XFHANGLE = num::val(p[1]);
    PUSHUNDO(true);
    MODEUNDO(_XIUNDOCOUNT >= 2);
    if (_XIMODE != KMODEINSERTMULTIPLE) {
        _XLCONTINUE = true;
        _XIMODE = KMODECONTINUEHOR;
    }
    SETMODE();
    MODEMODE();
    MODECONTROLS();
    DISPLAYSTATUS();
}

void RWDIALOG::PBSLOPECALLBACK() {
    answerCancel();
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    const auto& p = receivedParameters();
    if (!p.empty()) _XOCURRENTPOINT = routerPoint(p[0]);
    showHeights(_XOCURRENTPOINT._XFZ);
    _XFLASTSLOPEANGLE = 0.0;
    get<gui::Edit>("SLEVANGLE").setText("0");
    const int append = static_cast<int>(num::val(get<gui::ComboBox>("CBVERTAPPENDFITTING").currentValue()));
    // A fitting appended at the top or bottom turns the run horizontal again, so the vertical
    // angle ends. Without one it is kept for the next part.
    if (append != RWDATA::KVERTAPPENDNONE) _XFVANGLE = 0.0;
    // The 180 degree continuation leads back the way it came: a direction of 90 becomes 270.
    if (append == RWDATA::KVERTAPPEND180) _XFHANGLE = OXTRDBGEN::NORMANGLE(_XFHANGLE + 180.0);
    PUSHUNDO(true);
    MODEUNDO(_XIUNDOCOUNT >= 2);
    _XLCONTINUE = true;
    _XIMODE = KMODECONTINUEHOR;
    SETMODE();
    MODEMODE();
    DISPLAYSTATUS();
}

void RWDIALOG::PBCONTINUECALLBACK() {
    answerCancel();
    GETPARAMETERS();
    const auto& p = receivedParameters();
    // Three values are needed: the end point, the direction or "VERTICAL", and the slope. With
    // fewer the router stays as it is.
    if (receivedStatus() != app::kStatusJob || p.size() < 3) return;
    objects::OXIDATAIPC picked;
    picked.GETDATA();
    // No object in the file: no size to match, nothing happens.
    const objects::OXIOBJECTPTR part = picked.IHOWMANY() > 0 ? picked.GETOBJECTBYINDEX(1) : nullptr;
    if (!part) return;
    using objects::OXI;
    // The width is rebuilt from the route's two offsets and converted to the catalogue's unit, in
    // which the sizes are looked up.
    const double width = racewayCatalogueWidth(num::val(part->GETPROPVALUE(OXI::KPROPTRVSOFFSET1)) +
                                               num::val(part->GETPROPVALUE(OXI::KPROPTRVSOFFSET2)));
    // If the catalogue has no match for the picked route, the return comes before the first change
    // to point, angles or lists.
    if (!data_.GETDEFAULTS(part->GETPROPVALUE(OXI::KPROPTRVSTYPE), part->GETPROPVALUE(OXI::KPROPTRVSPRODUCT), width,
                           fitting_->_XCTAG, false))
        return;
    const std::vector<std::string> params = p;  // the lists below may read the file again
    _XOCURRENTPOINT = routerPoint(params[0]);
    // A vertical route has no usable horizontal direction. The old angle stays until PBSLOPE asks
    // for a new one.
    if (params[1] == "VERTICAL")
        _XLVERTICALPICK = true;
    else
        _XFHANGLE = num::val(params[1]);
    _XFLASTSLOPEANGLE = num::val(params[2]);
    // The vertical angle is the slope with its sense reversed: a slope of 30 becomes 330.
    _XFVANGLE = OXTRDBGEN::NORMANGLE(360.0 - _XFLASTSLOPEANGLE);
    _XLCHECKHINGES = true;
    showHeights(_XOCURRENTPOINT._XFZ);
    get<gui::Edit>("SLEVANGLE").setText(racewayFixedText(RWDATA::NORMVERTICALANGLE(_XFVANGLE), 2));
    get<gui::Button>("PBINSERT").enable();

    const int system = data_._XIDEFSYSTEM, product = data_._XIDEFPRODUCT;
    const int variant = data_._XIDEFVARIANT, fitting = data_._XIDEFFITTING;
    // With the system already selected its product list is still right and only the position
    // changes. Another system needs both lists filled again before the product can be set.
    if (systemList().currentItemNo() == system) {
        productList().setCurrentItemNo(product);
    } else {
        FILLSYSTEMS(system);
        SETSYSTEM();
        DISPLAYPRODUCTS(product);
    }
    SETPRODUCT();
    DISPLAYDETAILS(variant, fitting);

    _XLCONTINUE = true;
    // A sloped end has to be continued by a height step before horizontal parts can follow, so the
    // mode comes from the slope.
    _XIMODE = _XFLASTSLOPEANGLE != 0.0 ? KMODECONTINUEVER : KMODECONTINUEHOR;
    SETMODE();
    MODEMODE();
    MODECONTROLS();
    DISPLAYSTATUS();
    // Pushed last, when the mode is settled. Picking an end draws nothing, so the entry below is
    // marked as having nothing to erase.
    PUSHUNDO(true, true);
}

void RWDIALOG::PBCADCALLBACK() { answerCancel(); }

// ---------------------------------------------------------------- undo

void RWDIALOG::PUSHUNDO(bool erase, bool replacing) {
    // Each entry is the state after a step, and the top one matches the present state.
    // `_XIUNDOCOUNT` is the valid depth; the vector may be longer, because POPUNDO leaves old
    // entries in place. With a depth of 2 and three entries, the push overwrites the third.
    UndoEntry e{erase, _XFHANGLE, _XFVANGLE, _XFLASTSLOPEANGLE, _XOCURRENTPOINT, _XIMODE};
    ++_XIUNDOCOUNT;
    if (static_cast<int>(_XAUNDO.size()) < _XIUNDOCOUNT)
        _XAUNDO.push_back(e);
    else
        _XAUNDO[static_cast<std::size_t>(_XIUNDOCOUNT - 1)] = e;
    // The step that follows the entry below drew nothing.
    if (replacing && _XIUNDOCOUNT >= 2) _XAUNDO[static_cast<std::size_t>(_XIUNDOCOUNT - 2)].erase = false;
}

// The first entry is never removed, since there is no state below it to go back to. The former top
// entry stays in the vector and is overwritten by the next push.
void RWDIALOG::POPUNDO() {
    if (_XIUNDOCOUNT < 2) return;
    --_XIUNDOCOUNT;
    const UndoEntry& e = _XAUNDO[static_cast<std::size_t>(_XIUNDOCOUNT - 1)];
    _XFHANGLE = e.hAngle;
    _XFVANGLE = e.vAngle;
    _XFLASTSLOPEANGLE = e.lastSlope;
    _XOCURRENTPOINT = e.point;
    _XIMODE = e.mode;
    // The mode list is rebuilt after the mode is restored, because SETMODE selects the value of
    // `_XIMODE`.
    SETMODE();
    MODEMODE();
    if (_XIUNDOCOUNT == 1) MODEUNDO(false);
}

void RWDIALOG::MODEUNDO(bool enable) { get<gui::Button>("PBUNDO").setEnabled(enable); }

void RWDIALOG::PBUNDO() {
    if (_XIUNDOCOUNT < 2) return;
    // This is the entry to return to, one below the top. Its `erase` flag tells the CAD side
    // whether the step above it drew something. The stack itself changes only in the call-back,
    // once the CAD side has confirmed.
    const UndoEntry& e = _XAUNDO[static_cast<std::size_t>(_XIUNDOCOUNT - 2)];
    STARTCADJOB([this] { PBUNDOCALLBACK(); }, "Undo", "UNDO",
                {routerLogic(e.erase), racewayDecimalText(e.hAngle), e.point.ASSTRING()});
}

void RWDIALOG::PBUNDOCALLBACK() {
    answerCancel();
    GETPARAMETERS();
    if (receivedStatus() == app::kStatusJob) {
        POPUNDO();
        DISPLAYSTATUS();
        MODECONTROLS();
        return;
    }
    // If the CAD side did not undo, the stack stays as it is and both buttons are switched off.
    // Insert comes back with a later step, such as picking a new end through PBCONTINUECALLBACK.
    MODEUNDO(false);
    get<gui::Button>("PBINSERT").disable();
}

// ---------------------------------------------------------------- services 793 and 796

bool RWDIALOG::CSSGEN() { return GETRWENGINEOBJECT().GENDATA(); }

// Places one part for the CAD side without a button press and returns whether a job was answered.
// Parameter 1 is the point to build from, 2 the direction, and 3 the point that a variable part
// records for undo.
bool RWDIALOG::CSSINSERTPART() {
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return false;
    const std::vector<std::string> p = receivedParameters();
    // Counts parameters from 1 and gives an empty text for a missing one, so a short list cannot
    // be read past its end.
    auto param = [&p](std::size_t n) { return n <= p.size() ? p[n - 1] : std::string(); };

    // What a failed part gives back.
    const common::OXGPOINT3D pointBefore = _XOCURRENTPOINT;
    const double angleBefore = _XFHANGLE;
    const bool hingesBefore = _XLCHECKHINGES;
    const int countBefore = _XIUNDOCOUNT;
    // The replacing push below touches two entries: it clears the `erase` flag of the present top
    // and writes the slot above it. Both are copied here so that a failed part can restore them.
    const bool hadBelow = _XIUNDOCOUNT >= 1 && static_cast<int>(_XAUNDO.size()) >= _XIUNDOCOUNT;
    const UndoEntry below = hadBelow ? _XAUNDO[static_cast<std::size_t>(_XIUNDOCOUNT - 1)] : UndoEntry{};
    const bool hadSlot = static_cast<int>(_XAUNDO.size()) > _XIUNDOCOUNT;
    const UndoEntry slot = hadSlot ? _XAUNDO[static_cast<std::size_t>(_XIUNDOCOUNT)] : UndoEntry{};

    const bool variable = ISCURRENTFITTINGVARIABLE();
    if (variable) {
        // The undo entry records the point of parameter 3, while the part is then built from
        // parameter 1. For a fixed part both are the same point.
        _XOCURRENTPOINT = routerPoint(param(3));
        _XFHANGLE = num::val(param(2));
        PUSHUNDO(true, true);
        _XOCURRENTPOINT = routerPoint(param(1));
    } else {
        _XOCURRENTPOINT = routerPoint(param(1));
        _XFHANGLE = num::val(param(2));
        PUSHUNDO(true, true);
    }
    // Must come after the old value was saved and before INSERT, which hands the flag to the
    // fitting and sets it again after a successful build.
    _XLCHECKHINGES = false;
    get<gui::Button>("PBINSERT").enable();
    // For a fixed part the vertical angle is applied even when the fitting itself is not a
    // vertical one.
    if (INSERT(!variable) == KINSERTFAULT) {
        // Nothing was built: answering "JOB" would hand the record of the
        // part before. The stack, point, angle and flag come back.
        _XIUNDOCOUNT = countBefore;
        if (hadBelow) _XAUNDO[static_cast<std::size_t>(countBefore - 1)] = below;
        // A slot that existed before gets its old content back; one added by the push is cut off,
        // so the stack has its former length.
        if (hadSlot)
            _XAUNDO[static_cast<std::size_t>(countBefore)] = slot;
        else
            _XAUNDO.resize(static_cast<std::size_t>(countBefore));
        _XOCURRENTPOINT = pointBefore;
        _XFHANGLE = angleBefore;
        _XLCHECKHINGES = hingesBefore;
        answerCancel();
        // The CAD side waits for an answer here too, so the cancel is written out before
        // returning.
        PUTPARAMETERS();
        return false;
    }
    _XOCURRENTPOINT = routerPoint(fitting_->_XCCONTINUEPOINT);
    _XFHANGLE = fitting_->_XFCONTINUEANGLE;
    // Two leading fields name the service and a "0", so the part record starts at the third field.
    std::vector<std::string> results = {"CSSINSERTPART", "0"};
    results.insert(results.end(), _XARESULTS.begin(), _XARESULTS.end());
    // Status and results have to be set before PUTPARAMETERS writes the answer.
    setStatusToSend(app::kStatusJob);
    setResultsToSend(results);
    PUTPARAMETERS();
    return true;
}

// ---------------------------------------------------------------- registration

void installRacewayRouter() {
    // Builds a new router for each request, with no Qt owner and marked as called by CAD; the
    // argument of the request is ignored.
    cadlink::registerDialogClass("RWDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RWDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways

/*
 * Runs two dialogs on top of NFPACALC. The room dialog fills its fields from the request and the
 * stored defaults, calculates a grid and sends it as a result list. The coverage dialog calculates
 * the reduced square, lets the user trade X against Y within the limits, and writes both sides
 * into the objects it received. Both check the field texts before calculating and share the stored
 * height and listed spacing, so values saved by one appear in the other.
 */
#include "building/nfpadialogs.h"

#include <QDialog>
#include <cmath>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "building/buildutil.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"

namespace tamo::building {

namespace {

std::string nfpaField(double v) { return common::trimSpaces(num::str(v, 10, 2)); }

}  // namespace

// ---------------------------------------------------------------- demand of one room

NFPAWIN::NFPAWIN(QWidget* owner, bool calledByCad) : DETECTORDIALOGBASE(owner, "NFPAWIN", calledByCad) {}

NFPADIALOG::NFPADIALOG(QWidget* owner, bool calledByCad) : NFPAWIN(owner, calledByCad) {
    setClassName("NFPADIALOG");
    // When this fails, the constructor stops: no field is filled, no button is connected and no
    // cancel file is written.
    if (!takeLibraryAndSettings()) return;
    setErrorLine(control("ERRMSG"));
    const auto& params = receivedParameters();
    const double x = params.size() > 0 ? app::OXVAL(params[0]) : 0.0;
    const double y = params.size() > 1 ? app::OXVAL(params[1]) : 0.0;
    calc_.GETRPFROMPARAMETERS(params);
    get<gui::Edit>("SLEX").setCaption(fdshared::num(x, 2));
    get<gui::Edit>("SLEY").setCaption(fdshared::num(y, 2));
    get<gui::Edit>("SLEHEIGHT").setCaption(fdshared::heightDefault());
    get<gui::Edit>("SLELISTEDSPACING").setCaption(util::defaultText("VDSB_LISTEDSPACING", "9.1"));
    // Other stored modes (the corridor method of the German dialog) press neither.
    const double mode = fdshared::defaultNumber("VDSB_CALCMODE", 1);
    // The mode has to be set before the first CALC, which reads RBOPTIMIZE to decide which grid it
    // shows.
    if (mode == 1)
        get<gui::Button>("RBSQUARE").setChecked(true);
    else if (mode == 2)
        get<gui::Button>("RBOPTIMIZE").setChecked(true);
    if (CHECKINPUT(0)) CALC();
    // Drops any message from the first calculation, so unusable start values, such as a missing
    // length read as 0, do not open the dialog with an error.
    CLEARERRMSG();
    takeSymbol(util::defaultText("VDSB_SYM", ""));
    DISPLAYSYM();
    // Needed again although CALC has already called it: at that point the symbol had not been
    // taken yet, so the CAD buttons were still judged without one.
    MODECONTROLS();

    on("PBCALC", gui::Event::Clicked, [this] { PBCALC(); });
    on("PBCADPREVIEW", gui::Event::Clicked, [this] { PBCADPREVIEW(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    // Writes the cancel answer at the start, so "CANCEL" is already in place if the user leaves
    // without sending anything. It also stores the start values, so it must come after the fields
    // are filled.
    CANCEL();
}

bool NFPADIALOG::checkField(const char* name, const char* message) {
    auto& field = get<gui::Edit>(name);
    const std::string text = common::trimSpaces(field.text());
    // An empty text is refused before the range test; the focus then goes to the bad field.
    if (text.empty() || !app::CHECK_REAL_INPUT(text, 0.01, 9999.99, false, false)) {
        ERRMSG(message);
        field.setFocus();
        return false;
    }
    return true;
}

// The mode argument is ignored. The checks stop at the first bad field, so the message and the
// focus belong to the same one.
bool NFPADIALOG::CHECKINPUT(int) {
    if (!checkField("SLEX", "Ungültiger Wert für Länge")) return false;
    if (!checkField("SLEY", "Ungültiger Wert für Breite")) return false;
    if (!checkField("SLEHEIGHT", "Ungültiger Wert für Höhe")) return false;
    if (!checkField("SLELISTEDSPACING", "Ungültiger Wert für Abdeckungsbereich.")) return false;
    CLEARERRMSG();
    return true;
}

bool NFPADIALOG::CALC() {
    if (!CHECKINPUT(0)) return false;
    const auto value = [this](const char* name) { return app::OXVAL(common::trimSpaces(get<gui::Edit>(name).text())); };
    // The calculator only borrows this pointer; settings_ keeps the record alive.
    calc_._XOSETTINGS = settings_.get();
    calc_._XFROOMX = value("SLEX");
    calc_._XFROOMY = value("SLEY");
    calc_._XFHEIGHT = value("SLEHEIGHT");
    calc_._XFSPACING = value("SLELISTEDSPACING");
    // A height can pass the field check, which allows up to 9999.99, and still fail here above
    // 9.14. The old results are blanked first, which also disables the CAD buttons.
    if (!calc_.CALC()) {
        BLANKDATA();
        ERRMSG(calc_._XCERRMSG);
        return false;
    }
    calc_.CALCROOMAREA();
    calc_.CALCITEMS();
    get<gui::Edit>("SLEAREA").setCaption(nfpaField(calc_._XFROOMAREAM));
    get<gui::Edit>("SLEDETECTORAREA").setCaption(nfpaField(calc_._XFAREA));
    get<gui::Edit>("SLEREDUCE").setCaption(nfpaField(calc_._XFREDUCE));
    get<gui::Edit>("SLEDETECTORAREAREDUCED").setCaption(nfpaField(calc_._XFREDUCEDAREA));
    // Both grids are calculated each time and the radio button only picks the one shown. CAD picks
    // again from the same button, after PBCALC has refreshed the figures.
    const bool optimised = checked("RBOPTIMIZE");
    const long nx = optimised ? calc_._XIITEMSXOPTIMIZED : calc_._XIITEMSX;
    const long ny = optimised ? calc_._XIITEMSYOPTIMIZED : calc_._XIITEMSY;
    get<gui::Edit>("SLERESULT").setCaption(std::to_string(nx) + "x" + std::to_string(ny));
    MODECONTROLS();
    return true;
}

void NFPADIALOG::BLANKDATA() {
    for (const char* f : {"SLEAREA", "SLEDETECTORAREA", "SLEREDUCE", "SLEDETECTORAREAREDUCED", "SLERESULT"})
        get<gui::Edit>(f).setCaption("");
    MODECONTROLS();
}

void NFPADIALOG::MODECONTROLS() {
    // The CAD buttons need both a result and a symbol. CAD uses sym_ without testing it, so this
    // condition has to stay in step with it.
    const bool on = !common::trimSpaces(get<gui::Edit>("SLERESULT").text()).empty() && sym_ != nullptr;
    get<gui::Button>("PBCADPREVIEW").setEnabled(on);
    get<gui::Button>("PBOK").setEnabled(on);
}

void NFPADIALOG::DISPLAYSYM() {
    if (!OXICON1) return;
    if (!sym_) {
        OXICON1->BLANK();
        return;
    }
    OXICON1->SETSLD(sym_->CSLDFILE());
    OXICON1->DISPLAYIMAGE();
}

void NFPADIALOG::PBSYM() {
    auto chosen = pickSymbol();
    // Leaving the selection without a symbol keeps the current one.
    if (!chosen) return;
    sym_ = chosen;
    DISPLAYSYM();
    MODECONTROLS();
}

void NFPADIALOG::CAD(bool preview) {
    // Without a layer, no results are set, yet both callers still end the dialog.
    if (!GETLAYER(preview)) return;
    setStatusToSend(preview ? "JOB" : "TERMINATE");
    // Example: a 20 x 15 room, height 3 and spacing 9.1 give factor 1.00. The square grid needs 3
    // (20 / 9.1 = 2.2) by 2 (15 / 9.1 = 1.65), so the list holds "3", "2" as counts and "9.10",
    // "9.10" as spacings.
    const bool optimised = checked("RBOPTIMIZE");
    const long nx = optimised ? calc_._XIITEMSXOPTIMIZED : calc_._XIITEMSX;
    const long ny = optimised ? calc_._XIITEMSYOPTIMIZED : calc_._XIITEMSY;
    const double sx = optimised ? calc_._XFSIZEXOPTIMIZED : calc_._XFSIZEX;
    const double sy = optimised ? calc_._XFSIZEYOPTIMIZED : calc_._XFSIZEY;
    // Spacings as trimmed texts with 2 decimals; the CAD side reads numbers.
    std::vector<std::string> list = {
        "1", std::to_string(nx),   std::to_string(ny),   "5",
        "5", fdshared::num(sx, 2), fdshared::num(sy, 2), common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text())};
    list = layoutResults(std::move(list));
    // An empty list places nothing; the status stays as set.
    if (!list.empty()) sym_->SAVEUDAS2RESULTS(list, {}, library_);
    setResultsToSend(std::move(list));
}

void NFPADIALOG::PBCADPREVIEW() {
    // Recalculates from the current texts, so edits made since the last calculation are included;
    // bad input keeps the dialog open.
    if (!PBCALC()) return;
    CAD(true);
    SAVESETTINGS();
    ENDDIALOG(0);
}

void NFPADIALOG::PBOK() {
    if (!PBCALC()) return;
    // Saved before CAD runs, so the inputs are kept even when no layer is chosen.
    SAVESETTINGS();
    CAD(false);
    // The CAD side reads "TERMINATE" as the end of the request, also without a layout.
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

void NFPADIALOG::SAVESETTINGS() {
    const std::string height = common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text());
    // The height passes through a number and back, which gives the stored text the default
    // decimals; the spacing below is stored as typed.
    fdshared::store("VDSB_HEIGHT", Value(common::trimSpaces(num::toText(app::OXVAL(height), num::defaultDecimals()))));
    fdshared::store("VDSB_LISTEDSPACING", Value(get<gui::Edit>("SLELISTEDSPACING").text()));
    // With neither button pressed nothing is stored, so a mode that belongs to another dialog
    // survives.
    if (checked("RBSQUARE"))
        fdshared::store("VDSB_CALCMODE", Value(1.0));
    else if (checked("RBOPTIMIZE"))
        fdshared::store("VDSB_CALCMODE", Value(2.0));
    // Without a symbol the earlier stored choice remains.
    if (sym_) fdshared::store("VDSB_SYM", Value(sym_->_XCOZ));
}

void NFPADIALOG::CANCEL() {
    fdshared::writeCancelFile();
    SAVESETTINGS();
}

// ---------------------------------------------------------------- coverage rectangle

NFPASPECWIN::NFPASPECWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "NFPACoverWIN", calledByCad) {}

// Nothing is calculated on opening. The side limits come from PBCALC, so it has to succeed before
// X and Y can be checked against them.
NFPASPECDIALOG::NFPASPECDIALOG(QWidget* owner, bool calledByCad)
    : NFPASPECWIN(owner, calledByCad), objects_(std::make_unique<objects::OXIDATAIPC>()) {
    setClassName("NFPASPECDIALOG");
    objects_->GETDATA();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEHEIGHT").setCaption(fdshared::heightDefault());
    get<gui::Edit>("SLELISTEDSPACING").setCaption(util::defaultText("VDSB_LISTEDSPACING", "9.1"));
    on("PBCALC", gui::Event::Clicked, [this] { PBCALC(); });
    on("PBMAXX", gui::Event::Clicked, [this] { PBMAXX(); });
    on("PBMAXY", gui::Event::Clicked, [this] { PBMAXY(); });
    on("PBCALCX", gui::Event::Clicked, [this] { PBCALCX(); });
    on("PBCALCY", gui::Event::Clicked, [this] { PBCALCY(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

NFPASPECDIALOG::~NFPASPECDIALOG() = default;

bool NFPASPECDIALOG::checkSide(const char* name, const char* message) {
    // The limit is rounded to the same 5 decimals that PBMAXX and PBMAXY write. With spacing 9.1
    // and factor 1.00 the maximum is 12.6119565, shown as 12.61196; against the unrounded limit
    // that text would be too large.
    const double max = common::OYROUND(calc_._XFMAXSIZE, 5);
    const std::string text = common::trimSpaces(get<gui::Edit>(name).text());
    if (!text.empty() && app::CHECK_REAL_INPUT(text, 0.5, max, false, false)) return true;
    ERRMSG(std::string(app::_T(message)) + " (0.5 - " + app::OXSTR(calc_._XFMAXSIZE, 5) + ")", true);
    return false;
}

bool NFPASPECDIALOG::checkInput(const char* name, const char* message) {
    auto& field = get<gui::Edit>(name);
    const std::string text = common::trimSpaces(field.text());
    if (!text.empty() && app::CHECK_REAL_INPUT(text, 0.01, 9999.99, false, false)) return true;
    ERRMSG(message);
    field.setFocus();
    return false;
}

// Mode 0 checks height and listed spacing, 1 checks X and 2 checks Y. Any passed check clears the
// error line, so a caller must set its own message afterwards.
bool NFPASPECDIALOG::CHECKINPUT(int mode) {
    if (mode == 1 && !checkSide("SLEX", "Ungültiger Wert für X")) return false;
    if (mode == 2 && !checkSide("SLEY", "Ungültiger Wert für Y")) return false;
    if (mode == 0) {
        if (!checkInput("SLEHEIGHT", "Ungültiger Wert für Höhe")) return false;
        if (!checkInput("SLELISTEDSPACING", "Ungültiger Wert für Abdeckungsbereich.")) return false;
    }
    CLEARERRMSG();
    return true;
}

bool NFPASPECDIALOG::PBCALC() {
    if (!CHECKINPUT(0)) return false;
    calc_._XFSPACING = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLELISTEDSPACING").text()));
    calc_._XFHEIGHT = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text()));
    if (!calc_.CALC()) {
        // X and Y are emptied too, and checkSide refuses empty texts, so nothing can go to CAD
        // until a calculation succeeds.
        BLANKDATA();
        ERRMSG(calc_._XCERRMSG);
        return false;
    }
    get<gui::Edit>("SLEDETECTORAREA").setCaption(nfpaField(calc_._XFAREA));
    get<gui::Edit>("SLEREDUCE").setCaption(nfpaField(calc_._XFREDUCE));
    get<gui::Edit>("SLEDETECTORAREAREDUCED").setCaption(nfpaField(calc_._XFREDUCEDAREA));
    // The root of the reduced area is the reduced spacing, so each calculation replaces manually
    // set sides with the square. Spacing 9.1 at height 4 gives 9.1 x 0.84 = 7.644, shown as 7.64.
    const std::string side = nfpaField(std::sqrt(calc_._XFREDUCEDAREA));
    get<gui::Edit>("SLEX").setCaption(side);
    get<gui::Edit>("SLEY").setCaption(side);
    get<gui::Edit>("SLEAREA").setCaption(nfpaField(calc_._XFREDUCEDAREA));
    CLEARERRMSG();
    return true;
}

void NFPASPECDIALOG::BLANKDATA() {
    for (const char* f : {"SLEDETECTORAREA", "SLEREDUCE", "SLEDETECTORAREAREDUCED", "SLEX", "SLEY", "SLEAREA"})
        get<gui::Edit>(f).setCaption("");
}

// The button starts a chain of three: Y from X, X back from Y through PBCALCY, then Y once more
// with stop set, ending in CHECKAREA. The way back matters when Y was raised to the minimum. With
// spacing 9.1 and factor 1.00, X = 12.61 leaves only 0.22 for Y, which becomes 0.5; X then shrinks
// to about 12.602 to fit.
void NFPASPECDIALOG::PBCALCX(bool stop) {
    if (!CHECKINPUT(1)) return;
    const double x = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEX").text()));
    get<gui::Edit>("SLEY").setCaption(app::OXSTRNOROUND(calc_.OTHERSIDE(x), 5));
    if (stop)
        CHECKAREA();
    else
        PBCALCY(false);
}

// Mirror of PBCALCX, starting from Y; stop ends the chain in the same way.
void NFPASPECDIALOG::PBCALCY(bool stop) {
    if (!CHECKINPUT(2)) return;
    const double y = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEY").text()));
    get<gui::Edit>("SLEX").setCaption(app::OXSTRNOROUND(calc_.OTHERSIDE(y), 5));
    if (stop)
        CHECKAREA();
    else
        PBCALCX(true);
}

bool NFPASPECDIALOG::CHECKAREA() {
    // Checks X only; callers that need a valid Y check it beforehand.
    if (!CHECKINPUT(1)) return false;
    const double x = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEX").text()));
    const double y = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEY").text()));
    auto& area = get<gui::Edit>("SLEAREA");
    // The comparison below uses this two-decimal text. With 82.81 allowed, 9.1 x 9.1 passes, while
    // 9.11 x 9.1 gives 82.90 and is refused.
    area.setCaption(app::OXSTR(x * y, 2));
    // Up to 0.001 m² over is accepted; the 1e-9 absorbs the binary form of the texts.
    if (app::OXVAL(area.text()) - calc_._XFREDUCEDAREA > 0.001 + 1e-9) {
        ERRMSG("Maximale Fläche überschritten.");
        return false;
    }
    CLEARERRMSG();
    return true;
}

void NFPASPECDIALOG::PBMAXX() {
    // Y stays as it is, so the area message is normal here: 12.61196 x 9.1 is far above 82.81.
    // PBCALCX then fits Y to the new X.
    get<gui::Edit>("SLEX").setCaption(app::OXSTR(calc_._XFMAXSIZE, 5));
    CHECKAREA();
}

void NFPASPECDIALOG::PBMAXY() {
    get<gui::Edit>("SLEY").setCaption(app::OXSTR(calc_._XFMAXSIZE, 5));
    CHECKAREA();
}

bool NFPASPECDIALOG::readyForCad() {
    // Y is checked as X is: a bad Y would otherwise reach the objects.
    return CHECKINPUT(0) && CHECKINPUT(2) && CHECKAREA();
}

void NFPASPECDIALOG::PBCAD() {
    // The preview leaves the dialog open, and the objects are not changed until PBOK.
    if (!readyForCad()) return;
    STARTCADJOB([this] { PBCADCALLBACK(); }, "Preview", "VIS",
                {common::trimSpaces(get<gui::Edit>("SLEX").text()), common::trimSpaces(get<gui::Edit>("SLEY").text())});
}

// After a preview the pending answer is "CANCEL", until PBOK replaces it with "TERMINATE".
void NFPASPECDIALOG::PBCADCALLBACK() { setStatusToSend("CANCEL"); }

void NFPASPECDIALOG::PBOK() {
    if (!readyForCad()) return;
    SAVESETTINGS();
    const std::string x = common::trimSpaces(get<gui::Edit>("SLEX").text());
    const std::string y = common::trimSpaces(get<gui::Edit>("SLEY").text());
    // Every received object gets the same two sides, as texts.
    for (auto& object : objects_->_XAOBJECTS) {
        object->SETPROPVALUE(objects::OXI::KPROPVDSX, x);
        object->SETPROPVALUE(objects::OXI::KPROPVDSY, y);
    }
    // The dialog stays open when the objects could not be stored.
    if (!fdshared::saveObjectsForCad(*objects_, window())) return;
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

void NFPASPECDIALOG::SAVESETTINGS() {
    fdshared::store("VDSB_HEIGHT", Value(get<gui::Edit>("SLEHEIGHT").text()));
    fdshared::store("VDSB_LISTEDSPACING", Value(get<gui::Edit>("SLELISTEDSPACING").text()));
}

// Gives the default decimals back when the dialog is cleaned up, without waiting for the
// destructor, which covers the other ways out.
void NFPASPECDIALOG::CLEANUP() { decimals_.end(); }

// ---------------------------------------------------------------- registration

void installNfpaDialogs() {
    // The optional value is ignored. The dialog is created without an owner and marked as called
    // by CAD.
    cadlink::registerDialogClass("NFPADIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<NFPADIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("NFPASPECDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<NFPASPECDIALOG>(nullptr, true));
    });
}

// The names must match those registered above.
void uninstallNfpaDialogs() {
    cadlink::unregisterDialogClass("NFPADIALOG");
    cadlink::unregisterDialogClass("NFPASPECDIALOG");
}

}  // namespace tamo::building

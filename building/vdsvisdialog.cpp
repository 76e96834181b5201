/*
 * Proposes a rectangular field X by Y for the picked detectors, checks it against the permitted
 * area and distance, and writes it into them. The constructor reads the picked objects, the
 * drawing settings and the stored defaults, then runs CALC, which copies the controls into calc_
 * and proposes a square from its results. The side buttons and checks work with what the last
 * calculation left in calc_, so a calculation has to come before them. Preview passes X and Y to
 * CAD as a job; OK stores the settings and hands over the changed objects.
 */
#include "building/vdsvisdialog.h"

#include <cmath>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/values/usunits.h"
#include "building/buildutil.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::building {

namespace {

// Trimmed, so that a field holding nothing but blanks counts as empty in the checks.
std::string vvText(const gui::Dialog& d, const char* name) { return common::trimSpaces(d.get<gui::Edit>(name).text()); }

// The operating modes in the order of their stored codes 1 to 6.
const char* const kVvModes[] = {"RBMODENORMAL", "RBMODE22", "RBMODELOESCH", "RBEDV_ZD", "RBEDV_R", "RBEDV_ZB"};

}  // namespace

VDSVISWIN::VDSVISWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VDSVISWIN", calledByCad) {}

bool VDSVISDIALOG::checked(const char* name) const { return get<gui::Button>(name).isChecked(); }
void VDSVISDIALOG::check(const char* name) { get<gui::Button>(name).setChecked(true); }

// The value of a list entry is "type,class": "2,1" would give class 1 here, while CALC takes the 2
// as the type. An entry without a comma has class 0.
int VDSVISDIALOG::detectorClass() const {
    const std::string kind = get<gui::ComboBox>("LBMELDER").currentValue();
    const auto comma = kind.find(',');
    return comma == std::string::npos ? 0 : static_cast<int>(num::val(kind.substr(comma + 1)));
}

// The handlers are registered last, so filling the controls does not trigger them. Without drawing
// settings the constructor stops early with _XSIRC -1, and neither controls nor handlers are set
// up; test _XSIRC before using the dialog.
VDSVISDIALOG::VDSVISDIALOG(QWidget* owner, bool calledByCad)
    : VDSVISWIN(owner, calledByCad), objects_(std::make_unique<objects::OXIDATAIPC>()) {
    setClassName("VDSVISDIALOG");
    objects_->GETDATA();
    settings_ = fdshared::drawingSettings();
    if (!settings_) {
        _XSIRC = -1;
        return;
    }
    calc_.INIT();
    calc_.GETRPFROMPARAMETERS(receivedParameters());
    auto& kinds = get<gui::ComboBox>("LBMELDER");
    // The list has to be filled first, because its item count is the upper limit for the stored
    // kind.
    ITEMS2LB(kinds);
    // A stored kind outside the list selects the first entry.
    int kind = static_cast<int>(num::val(util::defaultText("VDSVIS_MELDER", "1")));
    if (kind < 1 || kind > kinds.itemCount()) kind = 1;
    kinds.setCurrentItemNo(kind);
    // A height that came with the request goes before the stored default, which is used when the
    // request has none.
    const std::string height = GETROOMHEIGHT();
    get<gui::Edit>("SLEHEIGHT")
        .setCaption(height.empty() ? fdshared::heightDefault("VDSVIS_HEIGHT") : app::usUnits().STR2IMP(height));
    check(num::val(util::defaultText("VDSVIS_NEIGUNG", "1")) == 1 ? "RBLT20" : "RBGT20");
    const int mode = static_cast<int>(num::val(util::defaultText("VDSVIS_BETRIEB", "1")));
    // A code outside 1 to 6 selects RBMODELOESCH. If the detector does not permit that, the two
    // MODE methods below move the choice on.
    check(mode >= 1 && mode <= 6 ? kVvModes[mode - 1] : "RBMODELOESCH");
    check(fdshared::defaultNumber("VDSVIS_VDS", 1) != 0 ? "RBVDS" : "RBDIN");
    // No error line yet: a first calculation that fails shows nothing.
    CALC();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // CALC may have stopped before its own call of MODECONTROLS, so it is repeated here. It must
    // run before MODEMELDER, which would otherwise turn the extinguishing mode of a heat detector
    // into RBMODENORMAL.
    MODECONTROLS();
    MODEMELDER();
    // Set from the start, so that closing the dialog without OK reports a cancel.
    setStatusToSend("CANCEL");

    for (const char* rb : {"RBDIN", "RBVDS", "RBLT20", "RBGT20", "RBMODENORMAL", "RBMODE22", "RBMODELOESCH", "RBEDV_ZD",
                           "RBEDV_R", "RBEDV_ZB"})
        onButton(rb, nullptr, true);
    onButton("PBLEVEL", &VDSVISDIALOG::PBLEVEL, true);
    // No recalculation for the buttons that work on the sides: CALC would replace X and Y with the
    // square proposal.
    onButton("PBMAXX", &VDSVISDIALOG::PBMAXX, false);
    onButton("PBMAXY", &VDSVISDIALOG::PBMAXY, false);
    // Written as a lambda because PBCALCX takes a parameter, and a default argument does not make
    // it fit the method pointer of onButton.
    on("PBCALCX", gui::Event::Clicked, [this] {
        PBCALCX();
        MODECONTROLS();
    });
    on("PBCALCY", gui::Event::Clicked, [this] {
        PBCALCY();
        MODECONTROLS();
    });
    on("PBCALC", gui::Event::Clicked, [this] {
        PBCALC();
        MODECONTROLS();
    });
    onButton("PBCAD", &VDSVISDIALOG::PBCAD, false);
    onButton("PBOK", &VDSVISDIALOG::PBOK, false);
    on("LBMELDER", gui::Event::SelectionChanged, [this] {
        CALC();
        MODEMELDER();
    });
}

// Defined here because the header only declares OXIDATAIPC, and the unique_ptr needs the complete
// type to delete it.
VDSVISDIALOG::~VDSVISDIALOG() = default;

// Connects a click with an optional method and the follow-up work. MODEMELDER runs before CALC, so
// that the calculation sees a mode the detector permits. A null method suits the radio buttons,
// whose state CALC reads itself.
void VDSVISDIALOG::onButton(const char* name, void (VDSVISDIALOG::*method)(), bool recalc) {
    on(name, gui::Event::Clicked, [this, method, recalc] {
        if (method) (this->*method)();
        // The method may have closed the dialog, as PBOK does; then the controls are left alone.
        if (isEnded()) return;
        MODECONTROLS();
        if (!recalc) return;
        MODEMELDER();
        CALC();
    });
}

bool VDSVISDIALOG::CALC() {
    if (!CHECKINPUT(0)) return false;
    // calc_ gets a plain pointer; the member settings_ keeps the object alive for it.
    calc_._XOSETTINGS = settings_.get();
    calc_._XFROOMZ = app::OXVAL(vvText(*this, "SLEHEIGHT"));
    calc_._XLVDS = checked("RBVDS");
    calc_._XLROOFBELOW20 = checked("RBLT20");
    calc_._XLMODE22 = checked("RBMODE22");
    calc_._XLMODETRIGGER = checked("RBMODELOESCH");
    const std::string kind = get<gui::ComboBox>("LBMELDER").currentValue();
    calc_._XSIITEMTYPE = static_cast<short>(num::val(kind));
    calc_._XSIITEMCLASS = static_cast<short>(detectorClass());
    calc_._XLEDV_ZD = checked("RBEDV_ZD");
    calc_._XLEDV_R = checked("RBEDV_R");
    calc_._XLEDV_ZB = checked("RBEDV_ZB");
    CLEARERRMSG();
    // The four steps run in this order and stop at the first failure, whose message is shown. The
    // result fields then keep their earlier texts.
    if (!calc_.CALCROOMAREA() || !calc_.GETAREA() || !calc_.GETREDUCTION() || !calc_.GETMAXDISTANCE()) {
        ERRMSG(calc_._XCERRMSG);
        return false;
    }
    get<gui::Edit>("SLEMELDERAREAMAX").setCaption(app::OXSTR(calc_._XFAREA, 2));
    get<gui::Edit>("SLEREDUCE").setCaption(app::OXSTR(calc_._XFREDUCTION, 2));
    get<gui::Edit>("SLEMELDERAREA").setCaption(app::OXSTR(calc_._XFAREAREDUCED, 2));
    get<gui::Edit>("SLEMELDERDIST").setCaption(app::OXSTR(calc_._XFMAXDISTANCE, 2));
    const std::string side = app::OXSTRNOROUND(std::sqrt(calc_._XFAREAREDUCED), 2);
    get<gui::Edit>("SLEX").setCaption(side);
    get<gui::Edit>("SLEY").setCaption(side);
    // A proposal that breaks a limit is left standing with its message, and CALC still returns
    // true: the calculation itself succeeded.
    CHECKAREA();
    MODECONTROLS();
    return true;
}

// The upper limit is rounded to five decimals like the text written by the "Max" buttons. Against
// the unrounded 13.190527 the button's own 13.19053 would be refused.
bool VDSVISDIALOG::checkSide(const char* name, const char* message) {
    const std::string text = vvText(*this, name);
    if (!text.empty() && app::CHECK_REAL_INPUT(text, 0.5, common::OYROUND(calc_._XFMAXSIZE, 5), false, false))
        return true;
    ERRMSG(std::string(app::_T(message)) + " (0.5 - " + app::OXSTR(calc_._XFMAXSIZE, 5) + ")", true);
    return false;
}

// Mode 1 checks X, 2 checks Y, 0 and 3 the height, and 0 also puts the focus there on failure. A
// passed check clears the error line, so it has to run before any message that should stay
// visible.
bool VDSVISDIALOG::CHECKINPUT(int mode) {
    if (mode == 1 && !checkSide("SLEX", "Ungültiger Wert für X")) return false;
    if (mode == 2 && !checkSide("SLEY", "Ungültiger Wert für Y")) return false;
    if (mode == 0 || mode == 3) {
        const std::string text = vvText(*this, "SLEHEIGHT");
        if (text.empty() || !app::CHECK_REAL_INPUT(text, 0.01, 9999.99, false, false)) {
            ERRMSG("Ungültiger Wert für Höhe");
            if (mode == 0) get<gui::Edit>("SLEHEIGHT").setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

bool VDSVISDIALOG::CHECKAREA() {
    if (!CHECKINPUT(1)) return false;
    const double x = app::OXVAL(vvText(*this, "SLEX"));
    const double y = app::OXVAL(vvText(*this, "SLEY"));
    auto& area = get<gui::Edit>("SLEAREA");
    area.setCaption(app::OXSTR(x * y, 2));
    // The area is compared as displayed, with two decimals: 5.477 x 5.478 = 30.003 shows as 30.00
    // and passes a limit of 30. The field is filled before the test, so the user also sees an area
    // that is too large.
    if (app::OXVAL(area.text()) > calc_._XFAREAREDUCED) {
        ERRMSG("Maximale Fläche überschritten.");
        return false;
    }
    // With the detector in the middle, the farthest point is a corner, half a diagonal away; hence
    // twice D for the whole diagonal.
    if (std::sqrt(x * x + y * y) > 2.0 * calc_._XFMAXDISTANCE) {
        ERRMSG("Maximaler Abstand D überschritten.");
        return false;
    }
    return true;
}

// Y is left as it is, so the check may well report that the area or the distance is now exceeded.
void VDSVISDIALOG::PBMAXX() {
    get<gui::Edit>("SLEX").setCaption(app::OXSTR(calc_._XFMAXSIZE, 5));
    CHECKAREA();
}

void VDSVISDIALOG::PBMAXY() {
    get<gui::Edit>("SLEY").setCaption(app::OXSTR(calc_._XFMAXSIZE, 5));
    CHECKAREA();
}

// Works out Y from X, then lets PBCALCY work out X from that Y, which calls back with noRepeat set
// for a last Y and the final check. Without noRepeat the two methods would call each other
// endlessly. A side out of range ends the chain with its message.
void VDSVISDIALOG::PBCALCX(bool noRepeat) {
    if (!CHECKINPUT(1)) return;
    get<gui::Edit>("SLEY").setCaption(app::OXSTRNOROUND(calc_.OTHERSIDE(app::OXVAL(vvText(*this, "SLEX"))), 5));
    if (noRepeat)
        CHECKAREA();
    else
        PBCALCY();
}

void VDSVISDIALOG::PBCALCY(bool noRepeat) {
    if (!CHECKINPUT(2)) return;
    get<gui::Edit>("SLEX").setCaption(app::OXSTRNOROUND(calc_.OTHERSIDE(app::OXVAL(vvText(*this, "SLEY"))), 5));
    if (noRepeat)
        CHECKAREA();
    else
        PBCALCX(true);
}

// The answer tells whether the height was acceptable, not whether CALC succeeded.
bool VDSVISDIALOG::PBCALC() {
    if (!CHECKINPUT(0)) return false;
    CALC();
    return true;
}

void VDSVISDIALOG::MODECONTROLS() {
    auto& trigger = get<gui::Button>("RBMODELOESCH");
    if (detectorClass() == BMACALC::KCLASSTHERMO) {
        // The state is read before the button is disabled, so the choice does not depend on what
        // disabling does to it.
        const bool was = trigger.isChecked();
        trigger.disable();
        if (was) check("RBMODE22");
    } else {
        trigger.enable();
    }
}

void VDSVISDIALOG::MODEMELDER() {
    auto& note = get<gui::Control>("FTLOESCH");
    if (get<gui::ComboBox>("LBMELDER").currentItemNo() == 1)
        note.hide();
    else
        note.show();
    const bool smoke = detectorClass() == BMACALC::KCLASSSMOKE;
    bool leave = false;
    for (const char* rb : {"RBMODELOESCH", "RBEDV_ZD", "RBEDV_R", "RBEDV_ZB"}) {
        auto& b = get<gui::Button>(rb);
        b.setEnabled(smoke);
        // Modes reserved for smoke detectors are released for other classes. RBMODENORMAL steps in
        // only if one of them was active, so a selected RBMODE22 survives.
        if (!smoke && b.isChecked()) {
            b.setChecked(false);
            leave = true;
        }
    }
    get<gui::Control>("GBEDV").setEnabled(smoke);
    if (leave) check("RBMODENORMAL");
}

void VDSVISDIALOG::PBLEVEL() {
    const auto outcome = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()),
                                              {Value(get<gui::Edit>("SLEHEIGHT").text())});
    // A cancelled or failed height dialog leaves the height field and the results untouched.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCHEIGHT");
    if (it == outcome->results.end()) return;
    get<gui::Edit>("SLEHEIGHT")
        .setCaption(it->second.isText() ? it->second.text() : fdshared::num(it->second.number(), 2));
    CALC();
}

std::string VDSVISDIALOG::GETROOMHEIGHT() const { return fdshared::roomHeight(receivedParameters()); }

bool VDSVISDIALOG::readyForCad() {
    // Y is checked as X is: a bad Y would otherwise reach the objects.
    return CHECKINPUT(0) && CHECKINPUT(2) && CHECKAREA();
}

void VDSVISDIALOG::PBCAD() {
    if (!readyForCad()) return;
    STARTCADJOB([this] { PBCADCALLBACK(); }, "Preview", "VIS", {vvText(*this, "SLEX"), vvText(*this, "SLEY")});
}

// Back to cancel after the preview, so that closing the dialog now does not repeat the status of
// the job.
void VDSVISDIALOG::PBCADCALLBACK() { setStatusToSend("CANCEL"); }

void VDSVISDIALOG::PBOK() {
    if (!readyForCad()) return;
    // The settings are stored before the objects, so they are kept even if saving the objects
    // fails and the dialog stays open.
    SAVESETTINGS();
    const std::string x = vvText(*this, "SLEX");
    const std::string y = vvText(*this, "SLEY");
    for (auto& object : objects_->_XAOBJECTS) {
        object->SETPROPVALUE(objects::OXI::KPROPVDSX, x);
        object->SETPROPVALUE(objects::OXI::KPROPVDSY, y);
    }
    // The dialog stays open when the objects could not be stored.
    if (!fdshared::saveObjectsForCad(*objects_, window())) return;
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

void VDSVISDIALOG::SAVESETTINGS() {
    const std::string kind = get<gui::ComboBox>("LBMELDER").currentValue();
    fdshared::store("VDSVIS_MELDER", Value(std::to_string(static_cast<int>(num::val(kind)))));
    // The height under the decimals in force, trailing zeros removed.
    std::string height = common::trimSpaces(
        num::toText(app::OXVAL(vvText(*this, "SLEHEIGHT")), num::defaultDecimals()));
    // Zeros are removed only behind a decimal point, otherwise "10" would become "1". With ten
    // decimals 2.75 arrives as 2.7500000000 and is stored as 2.75; 3.0 becomes 3.
    if (height.find('.') != std::string::npos) {
        while (!height.empty() && height.back() == '0') height.pop_back();
        if (!height.empty() && height.back() == '.') height.pop_back();
    }
    fdshared::store("VDSVIS_HEIGHT", Value(height));
    fdshared::store("VDSVIS_NEIGUNG", Value(std::string(checked("RBLT20") ? "1" : "2")));
    // Code 1 stands if none of the six buttons is checked.
    std::string mode = "1";
    for (int i = 0; i < 6; ++i)
        if (checked(kVvModes[i])) mode = std::to_string(i + 1);
    fdshared::store("VDSVIS_BETRIEB", Value(mode));
    fdshared::store("VDSVIS_VDS", Value(checked("RBVDS") ? 1.0 : 0.0));
}

// Gives the decimals back as soon as the dialog ends, though the object may live on.
void VDSVISDIALOG::CLEANUP() { decimals_.end(); }

void installVdsVisDialog() {
    cadlink::registerDialogClass("VDSVISDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<VDSVISDIALOG>(nullptr, true));
    });
}

void uninstallVdsVisDialog() { cadlink::unregisterDialogClass("VDSVISDIALOG"); }

}  // namespace tamo::building

/*
 * Works out how many detectors one room needs and hands their layout to the CAD side. The
 * constructor fills the controls from the request and the stored defaults, calculates once and
 * connects the events last. From then on a click or a type change leads to CALC, which copies the
 * controls into calc_, runs it and fills the result fields, while MODECONTROLS unlocks preview and
 * insertion from SLERESULT and sym_. CAD sends what the last CALC left in calc_, so it needs a run
 * that succeeded. SAVESETTINGS puts the choices into the defaults store for the next opening.
 */
#include "building/firedetectordialog.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"
#include "building/bs5839dialog.h"
#include "building/buildutil.h"
#include "building/firedetectorshared.h"
#include "building/nfpadialogs.h"
#include "building/vdsvisdialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"

namespace tamo::building {

namespace {

using fdshared::heightDefault;
using util::defaultText;

std::string vdsbNum(double v, int decimals) { return fdshared::num(v, decimals); }
double vdsbDefaultNumber(const std::string& key, double def) { return fdshared::defaultNumber(key, def); }
void vdsbStore(const std::string& key, const Value& value) { fdshared::store(key, value); }

// Fields that BLANKRESULTS empties before each run. SLERESULT has to stay among them because
// MODECONTROLS takes its text as the sign that a result exists.
const char* const kVdsbResultFields[] = {"SLEMELDERAREAMAX", "SLEREDUCE", "SLEMELDERAREA", "SLEMELDERDIST",
                                         "SLERESULT"};

}  // namespace

VDSBWIN::VDSBWIN(QWidget* owner, bool calledByCad) : DETECTORDIALOGBASE(owner, "VDSBWIN", calledByCad) {}

void VDSBDIALOG::check(const char* name) { get<gui::Button>(name).setChecked(true); }

VDSBDIALOG::VDSBDIALOG(QWidget* owner, bool calledByCad) : VDSBWIN(owner, calledByCad) {
    setClassName("VDSBDIALOG");
    // On failure the dialog stays unfilled and no handler gets connected.
    if (!takeLibraryAndSettings()) return;
    setErrorLine(control("ERRMSG"));
    const auto& params = receivedParameters();
    // Missing extents read as 0: the input check then refuses them.
    const double x = params.size() > 0 ? app::OXVAL(params[0]) : 0.0;
    const double y = params.size() > 1 ? app::OXVAL(params[1]) : 0.0;
    const std::string height = GETROOMHEIGHT();
    calc_.INIT();
    calc_.GETRPFROMPARAMETERS(params);
    auto& kinds = get<gui::ComboBox>("LBMELDER");
    ITEMS2LB(kinds);
    // A stored type outside the list selects the first entry.
    int kind = static_cast<int>(num::val(defaultText("VDSB_MELDER", "1")));
    if (kind < 1 || kind > static_cast<int>(bmaDetectorKinds().size())) kind = 1;
    // The stored type number serves directly as the 1-based list position, so the item types in
    // bmaDetectorKinds() have to match their order in the list.
    kinds.setCurrentItemNo(kind);
    get<gui::Edit>("SLEX").setCaption(vdsbNum(x, 2));
    get<gui::Edit>("SLEY").setCaption(vdsbNum(y, 2));
    get<gui::Edit>("SLEHEIGHT").setCaption(height.empty() ? heightDefault() : app::usUnits().STR2IMP(height));
    check(defaultText("VDSB_NEIGUNG", "1") == "1" ? "RBLT20" : "RBGT20");
    const std::string mode = defaultText("VDSB_BETRIEB", "1");
    check(mode == "1" ? "RBMODENORMAL" : mode == "2" ? "RBMODE22" : "RBMODELOESCH");
    const std::string edv = defaultText("VDSB_EDV", "1");
    check(edv == "1" ? "RBEDV_NONE" : edv == "2" ? "RBEDV_ZD" : edv == "3" ? "RBEDV_R" : "RBEDV_ZB");
    check(vdsbDefaultNumber("VDSB_VDS", 1) != 0 ? "RBVDS" : "RBDIN");
    // A side of 3.0 or less presets the corridor method on the first call, whatever method was
    // stored. A room of 2.50 x 8.00 opens with RBSMALL; on a call with another status the stored
    // VDSB_CALCMODE decides.
    if ((x <= 3.0 || y <= 3.0) && receivedStatus() == "CALL_INITIAL") {
        check("RBSMALL");
    } else {
        const int method = static_cast<int>(vdsbDefaultNumber("VDSB_CALCMODE", 1));
        if (method == 1)
            check("RBSQUARE");
        else if (method == 2)
            check("RBOPTIMIZE");
        else if (method == 3)
            check("RBSMALL");
        // With both sides above 3.0 the corridor method is locked, and a stored mode 3 falls back
        // to RBSQUARE: 5.00 x 8.00 cannot open as a corridor. This is decided once, from the
        // received extents; sides edited later are caught by the question in CALC.
        if (x > 3.0 && y > 3.0) {
            get<gui::Button>("RBSMALL").disable();
            if (checked("RBSMALL")) check("RBSQUARE");
        }
    }
    if (CHECKINPUT(0)) CALC();
    // Drops any message from the opening check, so a room without extents opens with no error
    // shown.
    CLEARERRMSG();
    const std::string typeOz = defaultText("VDSB_SYM_TYPEOZ", "0");
    takeSymbol(defaultText("VDSB_SYM", ""), &typeOz);
    DISPLAYSYM();
    // The symbol is fetched after the first CALC, so the buttons have to be judged again here.
    MODECONTROLS();
    MODEMELDER();

    // Connected only after the controls are filled, so presetting them cannot start a calculation
    // through these handlers.
    for (const char* rb : {"RBDIN", "RBVDS", "RBLT20", "RBGT20", "RBSQUARE", "RBOPTIMIZE", "RBSMALL", "RBMODENORMAL",
                           "RBMODE22", "RBMODELOESCH", "RBEDV_NONE", "RBEDV_ZD", "RBEDV_R", "RBEDV_ZB"})
        on(rb, gui::Event::Clicked, [this] { BUTTONCLICK(); });
    on("LBMELDER", gui::Event::SelectionChanged, [this] {
        MODEMELDER();
        CALC();
    });
    on("SLEHEIGHT", gui::Event::FocusOut, [this] { heightLeft(); });
    on("PBCALC", gui::Event::Clicked, [this] { PBCALC(); });
    on("PBCADPREVIEW", gui::Event::Clicked, [this] { PBCADPREVIEW(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    // Leaves CANCEL on file from the moment the dialog opens. It also stores the presets at once:
    // a room opened as a corridor writes VDSB_CALCMODE 3 without any click.
    CANCEL();
}

// MODEMELDER has to run before CALC because it may switch radio buttons that CALC reads.
void VDSBDIALOG::BUTTONCLICK() {
    MODECONTROLS();
    MODEMELDER();
    CALC();
}

// Checks the height alone first, which also rewrites it with two decimals. A bad height empties
// the results and thereby locks preview and insertion.
void VDSBDIALOG::heightLeft() {
    if (CHECKINPUT(3))
        CALC();
    else
        BLANKRESULTS();
}

// Tests one field and reacts by mode. In the full check (mode 0) a bad field gets the focus and
// good text stays as typed; in a single-field check the focus is left alone and good text is
// rewritten, so 2.5 becomes 2.50. Empty text is refused before the range test.
bool VDSBDIALOG::checkField(const std::string& name, const std::string& message, int mode, int fieldMode) {
    auto& field = get<gui::Edit>(name);
    const std::string text = common::trimSpaces(field.text());
    if (text.empty() || !app::CHECK_REAL_INPUT(text, 0.01, 9999.99, false, false)) {
        ERRMSG(message);
        if (mode == 0) field.setFocus();
        return false;
    }
    if (mode == fieldMode) field.setCaption(vdsbNum(app::OXVAL(text), 2));
    return true;
}

// Mode 0 checks all three fields, modes 1 to 3 only length, width or height. The first bad field
// ends the check, so its message stays visible; the message is cleared only when everything asked
// for has passed.
bool VDSBDIALOG::CHECKINPUT(int mode) {
    if ((mode == 0 || mode == 1) && !checkField("SLEX", "Ungültiger Wert für Länge", mode, 1)) return false;
    if ((mode == 0 || mode == 2) && !checkField("SLEY", "Ungültiger Wert für Breite", mode, 2)) return false;
    if ((mode == 0 || mode == 3) && !checkField("SLEHEIGHT", "Ungültiger Wert für Höhe", mode, 3)) return false;
    CLEARERRMSG();
    return true;
}

void VDSBDIALOG::CALC() {
    if (!CHECKINPUT(0)) return;
    calc_._XOSETTINGS = settings_.get();
    calc_._XFROOMX = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEX").text()));
    calc_._XFROOMY = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEY").text()));
    calc_._XFROOMZ = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text()));
    const bool corridor = checked("RBSMALL");
    // A corridor needs at least one side of 3.0 or less. Otherwise the user must confirm, with No
    // as the default button, and any answer but Yes ends the run before the engine starts.
    if (corridor && calc_._XFROOMX > 3.0 && calc_._XFROOMY > 3.0) {
        const auto answer = app::MBOX(
            app::handleOf(window()),
            std::string(app::_T("Ungültige Raumabmessungen (X > 3.0, Y > 3.0)")) + "\r\n" +
                app::_T("Berechnung trotzdem durchführen ?"),
            "Anfrage", gui::MB_TASKMODAL | gui::MB_ICONWARNING | gui::MB_YESNO | gui::MB_DEFBUTTON2, true);
        if (answer != gui::IDYES) return;
    }
    calc_._XLVDS = checked("RBVDS");
    calc_._XLROOFBELOW20 = checked("RBLT20");
    calc_._XLMODE22 = checked("RBMODE22");
    calc_._XLMODETRIGGER = checked("RBMODELOESCH");
    const std::string kind = get<gui::ComboBox>("LBMELDER").currentValue();
    const auto comma = kind.find(',');
    // The list value has the form "type,class" built by ITEMS2LB: "3,1" gives type 3 and class 1.
    // Without a comma the class is 0.
    calc_._XSIITEMTYPE = static_cast<short>(num::val(kind));
    calc_._XSIITEMCLASS = comma == std::string::npos ? 0 : static_cast<short>(num::val(kind.substr(comma + 1)));
    calc_._XLEDV_ZD = checked("RBEDV_ZD");
    calc_._XLEDV_R = checked("RBEDV_R");
    calc_._XLEDV_ZB = checked("RBEDV_ZB");
    CLEARERRMSG();
    // Emptied before the engine runs, so a failed calculation shows its message with no old
    // figures beside it and with preview and insertion locked.
    BLANKRESULTS();
    const bool optimised = checked("RBOPTIMIZE");
    if (!calc_.CALC(corridor, optimised)) {
        ERRMSG(calc_._XCERRMSG);
        return;
    }
    get<gui::Edit>("SLEAREA").setCaption(app::OXSTR(calc_._XFROOMAREAM, 2));
    get<gui::Edit>("SLEMELDERDIST").setCaption(app::OXSTR(calc_._XFMAXDISTANCE, 2));
    // The distance field changes meaning with the method, so its label changes too: detector to
    // detector in a corridor, any point of the room to a detector otherwise. A corridor shows the
    // product of both counts, 4 x 1 as 4, and leaves the three area fields blank.
    if (corridor) {
        get<gui::Control>("FTDIST").setCaption(app::_T("Maximaler Abstand Melder zu Melder [m]:"));
        get<gui::Edit>("SLERESULT").setCaption(std::to_string(calc_._XIITEMSXSMALL * calc_._XIITEMSYSMALL));
    } else {
        get<gui::Control>("FTDIST").setCaption(app::_T("Maximaler Abstand beliebiger Raumpunkt zu Melder [m]:"));
        get<gui::Edit>("SLEMELDERAREAMAX").setCaption(app::OXSTR(calc_._XFAREA, 2));
        get<gui::Edit>("SLEREDUCE").setCaption(app::OXSTR(calc_._XFREDUCTION, 2));
        get<gui::Edit>("SLEMELDERAREA").setCaption(app::OXSTR(calc_._XFAREAREDUCED, 2));
        // With fewer than four entries the field stays blank, which keeps preview and insertion
        // locked.
        get<gui::Edit>("SLERESULT").setCaption(calc_._XARESULTS.size() > 3 ? calc_._XARESULTS[3] : std::string());
    }
    MODECONTROLS();
}

void VDSBDIALOG::BLANKRESULTS() {
    for (const char* f : kVdsbResultFields) get<gui::Edit>(f).setCaption("");
    MODECONTROLS();
}

// CAD uses sym_ without testing it, so this lock is what guarantees a symbol there. Call it after
// every change to SLERESULT or sym_.
void VDSBDIALOG::MODECONTROLS() {
    const bool on = !common::trimSpaces(get<gui::Edit>("SLERESULT").text()).empty() && sym_ != nullptr;
    get<gui::Button>("PBCADPREVIEW").setEnabled(on);
    get<gui::Button>("PBOK").setEnabled(on);
}

void VDSBDIALOG::MODEMELDER() {
    auto& kinds = get<gui::ComboBox>("LBMELDER");
    auto& note = get<gui::Control>("FTLOESCH");
    if (kinds.currentItemNo() == 1)
        note.hide();
    else
        note.show();
    const std::string kind = kinds.currentValue();
    const auto comma = kind.find(',');
    const int cls = comma == std::string::npos ? 0 : static_cast<int>(num::val(kind.substr(comma + 1)));
    // Only smoke detectors may use RBMODELOESCH and the three RBEDV options. Returning to a smoke
    // type enables the buttons again but does not bring back an earlier choice.
    const bool smoke = cls == BMACALC::KCLASSSMOKE;
    if (smoke) {
        for (const char* rb : {"RBMODELOESCH", "RBEDV_ZD", "RBEDV_R", "RBEDV_ZB"}) get<gui::Button>(rb).enable();
        return;
    }
    // For other classes a choice that is about to be disabled must not stay checked, since CALC
    // would still read it; it moves to RBEDV_NONE and RBMODENORMAL.
    const bool wasTrigger = checked("RBMODELOESCH");
    get<gui::Button>("RBMODELOESCH").disable();
    check("RBEDV_NONE");
    for (const char* rb : {"RBEDV_ZD", "RBEDV_R", "RBEDV_ZB"}) {
        get<gui::Button>(rb).setChecked(false);
        get<gui::Button>(rb).disable();
    }
    if (wasTrigger) check("RBMODENORMAL");
}

// The return value tells whether the input was valid, not whether the engine found a result.
bool VDSBDIALOG::PBCALC() {
    if (!CHECKINPUT(0)) return false;
    CALC();
    return true;
}

void VDSBDIALOG::SAVESETTINGS() {
    vdsbStore("VDSB_HEIGHT", Value(app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text()))));
    const std::string kind = get<gui::ComboBox>("LBMELDER").currentValue();
    // Only the type is kept: "3,1" is stored as "3", which the constructor reads back as the list
    // position.
    vdsbStore("VDSB_MELDER", Value(std::to_string(static_cast<int>(num::val(kind)))));
    vdsbStore("VDSB_NEIGUNG", Value(std::string(checked("RBLT20") ? "1" : "2")));
    vdsbStore("VDSB_BETRIEB", Value(std::string(checked("RBMODENORMAL")   ? "1"
                                                : checked("RBMODE22")     ? "2"
                                                : checked("RBMODELOESCH") ? "3"
                                                                          : "0")));
    vdsbStore("VDSB_EDV", Value(std::string(checked("RBEDV_ZD")   ? "2"
                                            : checked("RBEDV_R")  ? "3"
                                            : checked("RBEDV_ZB") ? "4"
                                                                  : "1")));
    vdsbStore("VDSB_VDS", Value(checked("RBVDS") ? 1.0 : 0.0));
    if (checked("RBSQUARE"))
        vdsbStore("VDSB_CALCMODE", Value(1.0));
    else if (checked("RBOPTIMIZE"))
        vdsbStore("VDSB_CALCMODE", Value(2.0));
    else if (checked("RBSMALL"))
        vdsbStore("VDSB_CALCMODE", Value(3.0));
    if (sym_) {
        vdsbStore("VDSB_SYM", Value(sym_->_XCOZ));
        vdsbStore("VDSB_SYM_TYPEOZ", Value(sym_->_XCTYPEOZ));
    }
}

// ---------------------------------------------------------------- hand-off

void VDSBDIALOG::CAD(bool preview) {
    if (!GETLAYER(preview)) return;
    setStatusToSend(preview ? "JOB" : "TERMINATE");
    std::vector<std::string> list;
    if (checked("RBSMALL")) {
        list = {"1",
                std::to_string(calc_._XIITEMSXSMALL),
                std::to_string(calc_._XIITEMSYSMALL),
                "2",
                "2",
                "0",
                "1",
                common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text())};
    } else {
        list = calc_._XARESULTS;
    }
    list = layoutResults(std::move(list));
    // An empty list (size prompt cancelled) has nothing to place, in both forms.
    if (list.empty()) {
        // Replaces the JOB or TERMINATE status set above.
        setStatusToSend("CANCEL");
        setResultsToSend({});
        return;
    }
    sym_->SAVEVIS2RESULTS(list, std::nullopt, library_);
    sym_->SAVEUDAS2RESULTS(list, {}, library_);
    setResultsToSend(std::move(list));
}

void VDSBDIALOG::PBCADPREVIEW() {
    CAD(true);
    SAVESETTINGS();
    ENDDIALOG(0);
}

// Status, results and settings all come from the open dialog, so ENDDIALOG has to be last.
void VDSBDIALOG::PBOK() {
    CAD(false);
    SAVESETTINGS();
    ENDDIALOG(0);
}

// Does not close the dialog, which is why the constructor can call it too.
void VDSBDIALOG::CANCEL() {
    fdshared::writeCancelFile();
    SAVESETTINGS();
}

void VDSBDIALOG::PBSYM() {
    // Remembers the subtype of the current symbol before the choice opens, so it is kept even if
    // the user picks nothing.
    if (sym_) vdsbStore("SYMPOS_SUBTYPE_" + sym_->_XCOZ, Value(sym_->_XCTYPEOZ));
    auto chosen = pickSymbol();
    if (!chosen) return;
    sym_ = chosen;
    DISPLAYSYM();
    MODECONTROLS();
}

void VDSBDIALOG::DISPLAYSYM() { fdshared::displaySymbol(OXICON1, get<gui::Control>("SLEDESCR"), library_, sym_.get()); }

std::string VDSBDIALOG::GETROOMHEIGHT() const { return fdshared::roomHeight(receivedParameters()); }

void VDSBDIALOG::PBLEVEL() {
    const auto outcome = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()),
                                              {Value(get<gui::Edit>("SLEHEIGHT").text())});
    // Without a confirmed height the field and the results stay as they are. A new height goes
    // through the check in CALC like typed text.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCHEIGHT");
    if (it == outcome->results.end()) return;
    get<gui::Edit>("SLEHEIGHT").setCaption(it->second.isText() ? it->second.text() : vdsbNum(it->second.number(), 2));
    CALC();
}

// ---------------------------------------------------------------- registration

void installFireDetectorDialogs() {
    // Dialogs created through the dispatch table have no owner window and count as called by CAD.
    // The name must match the one in uninstallFireDetectorDialogs.
    cadlink::registerDialogClass("VDSBDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<VDSBDIALOG>(nullptr, true));
    });
    installNfpaDialogs();
    installVdsVisDialog();
    installBs5839Dialog();
}

void uninstallFireDetectorDialogs() {
    cadlink::unregisterDialogClass("VDSBDIALOG");
    uninstallNfpaDialogs();
    uninstallVdsVisDialog();
    uninstallBs5839Dialog();
}

}  // namespace tamo::building

/*
 * Lets the user choose environment, detector type, height and symbol, calculates the detector
 * distance and hands the result to the CAD side. It has two modes: for a room, whose size comes
 * with the call, it also computes counts and a layout; for coverage it writes the distance into
 * the selected objects. Each change of input leads to PBCALC, which checks the fields, fills the
 * calculator and shows the result. Preview and insertion both begin with PBCALC, so they never go
 * on with unchecked input.
 */
#include "building/bs5839dialog.h"

#include <cctype>

#include <QDialog>
#include <QTreeView>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/usunits.h"
#include "building/buildutil.h"
#include "building/firedetectorshared.h"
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

std::string bsText(const gui::Dialog& d, const char* name) { return common::trimSpaces(d.get<gui::Edit>(name).text()); }

}  // namespace

BS5839WIN::BS5839WIN(QWidget* owner, bool calledByCad) : DETECTORDIALOGBASE(owner, "BS5839Win", calledByCad) {}

BS5839DIALOG::BS5839DIALOG(QWidget* owner, bool calledByCad, bool coverage)
    : BS5839WIN(owner, calledByCad), coverage_(coverage) {
    setClassName("BS5839DIALOG");
    // Without library and settings the constructor ends here, before any control is filled or
    // connected.
    if (!takeLibraryAndSettings()) return;
    singapore_ = common::upperAscii(app::region()) == "SINGAPORE";
    if (singapore_) {
        setOwnCaption(true);
        setCaption("Spacing of automatic fire detectors / CP10:1993");
        // The beam depth plays no part in the Singapore variant: its lists contain neither of the
        // two environments that use it.
        get<gui::Control>("SLEBEAM").hide();
        get<gui::Control>("FTBEAM").hide();
    }
    ADDNOTRANSLATECONTROL(get<gui::Control>("SLEDESCR"));
    calc_._XLSINGAPORE = singapore_;
    std::string height;
    if (!coverage_) {
        const auto& params = receivedParameters();
        // A missing parameter counts as 0, which on the initial call also selects the corridor
        // environment below.
        calc_._XFROOMX = params.size() > 0 ? app::OXVAL(params[0]) : 0.0;
        calc_._XFROOMY = params.size() > 1 ? app::OXVAL(params[1]) : 0.0;
        height = GETROOMHEIGHT();
    }
    auto env = static_cast<short>(fdshared::defaultNumber("BS5839_ENV", BS5839::KENV_FLAT));
    // Only the initial call fits the stored environment to the room; a room of 1.8 by 12 starts as
    // a corridor. On later calls the user's stored choice stands.
    if (!coverage_ && receivedStatus() == "CALL_INITIAL") {
        if (calc_._XFROOMX <= 2.0 || calc_._XFROOMY <= 2.0) {
            env = singapore_ ? BS5839::KENV_SINGCORRIDOR : BS5839::KENV_CORRIDOR;
        } else if (singapore_ && (env == BS5839::KENV_SINGCORRIDOR || env == BS5839::KENV_SINGBEAMSCORRIDOR)) {
            // A stored corridor choice does not suit a room wider than 2 in both directions, so it
            // goes back to the flat ceiling. Other environments are kept.
            env = BS5839::KENV_SINGFLAT;
        } else if (!singapore_ && env == BS5839::KENV_CORRIDOR) {
            env = BS5839::KENV_FLAT;
        }
    }
    get<gui::Button>(fdshared::defaultNumber("BS5839_SMOKE", 1) != 0 ? "RBSMOKE" : "RBHEAT").setChecked(true);
    // Must be set before the list is filled, since the Singapore variant offers different
    // environments for smoke and heat.
    calc_._XLSMOKE = get<gui::Button>("RBSMOKE").isChecked();
    calc_.FILLENVLISTBOX(get<gui::ComboBox>("CBENV"), env);
    // The height of the room takes precedence; the stored one is used only when the call brought
    // none.
    get<gui::Edit>("SLEHEIGHT")
        .setCaption(height.empty() ? fdshared::heightDefault("BS5839_HEIGHT") : app::usUnits().STR2IMP(height));
    if (!singapore_) get<gui::Edit>("SLEBEAM").setCaption(util::defaultText("BS5839_BEAM", "0.0"));

    std::string symOz, typeOz;
    if (coverage_) {
        objects_ = std::make_unique<objects::OXIDATAIPC>();
        objects_->GETDATA();
        // An empty selection shows no symbol, which keeps both hand-offs disabled.
        if (!objects_->_XAOBJECTS.empty()) {
            // The first selected object stands for all of them in the symbol display.
            symOz = objects_->_XAOBJECTS.front()->GETPROPVALUE(objects::OXI::KPROPSYMOZ);
            typeOz = objects_->_XAOBJECTS.front()->GETPROPVALUE(objects::OXI::KPROPTYPE);
        }
        // The symbol belongs to the selected objects, so it cannot be exchanged here.
        get<gui::Button>("PBSYM").disable();
    } else {
        symOz = util::defaultText("BS5839_SYM", "");
        typeOz = util::defaultText("BS5839_SYM_TYPEOZ", "0");
    }
    takeSymbol(symOz, &typeOz);
    DISPLAYSYM();
    auto& results = get<gui::ListView>("LVRESULT");
    calc_.SETUPRESULTLV(results);
    // The result list has no column header.
    if (auto* view = qobject_cast<QTreeView*>(results.widget())) view->setHeaderHidden(true);
    // Before the error line exists: a stored height of "0.0" opens without a message.
    PBCALC();
    MODECONTROLS();
    // From here on messages have a place to appear; the line is emptied once so the dialog starts
    // without one.
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    // Connected last, so that filling the controls above does not run the handlers on a
    // half-prepared dialog.
    on("CBENV", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    for (const char* rb : {"RBSMOKE", "RBHEAT"}) {
        const std::string name = rb;
        on(rb, gui::Event::Clicked, [this, name] { BUTTONCLICK(name); });
    }
    on("PBCALC", gui::Event::Clicked, [this] { PBCALC(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBCADPREVIEW", gui::Event::Clicked, [this] { PBCADPREVIEW(); });
}

BS5839DIALOG::~BS5839DIALOG() = default;

// Reads back the number that FILLENVLISTBOX attached to the entry as text.
short BS5839DIALOG::environment() const {
    return static_cast<short>(num::val(get<gui::ComboBox>("CBENV").currentValue()));
}

// One condition governs whether the beam field is enabled, checked and stored, so a disabled field
// cannot block the calculation.
bool BS5839DIALOG::BEAMENABLED() const {
    const short env = environment();
    return env == BS5839::KENV_CLOSE_BEAMS || env == BS5839::KENV_HONEYCOMB;
}

// Stops at the first bad field, reports it and moves the focus there. The beam depth is looked at
// only while the environment uses it.
bool BS5839DIALOG::CHECKINPUT() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    const std::string h = bsText(*this, "SLEHEIGHT");
    if (h.empty() || !app::CHECK_REAL_INPUT(h, 0.5, 999.999, false, false)) {
        ERRMSG(app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (0.5 - 999.999).", true);
        height.setFocus();
        return false;
    }
    if (BEAMENABLED()) {
        const std::string b = bsText(*this, "SLEBEAM");
        if (b.empty() || !app::CHECK_REAL_INPUT(b, 0.05, 999.999, false, false)) {
            ERRMSG(app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (0.05 - 999.999).", true);
            get<gui::Edit>("SLEBEAM").setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

bool BS5839DIALOG::PBCALC() {
    // Bad input leaves the calculator and the shown result as they were.
    if (!CHECKINPUT()) return false;
    calc_._XSIENV = environment();
    calc_._XFHEIGHT = app::OXVAL(bsText(*this, "SLEHEIGHT"));
    calc_._XFBEAM = app::OXVAL(bsText(*this, "SLEBEAM"));
    calc_._XLSMOKE = get<gui::Button>("RBSMOKE").isChecked();
    calc_.CALCDISTANCE();
    // Coverage has no room size, so there are no counts, and the result list stops after the
    // distance.
    if (!coverage_) calc_.CALCSPACING();
    calc_.DISPLAYRESULT(get<gui::ListView>("LVRESULT"), coverage_);
    return true;
}

void BS5839DIALOG::LISTBOXSELECT() {
    // Comes first so that the beam field is already enabled when a failed check in PBCALC wants to
    // focus it.
    MODECONTROLS();
    PBCALC();
}

void BS5839DIALOG::BUTTONCLICK(const std::string& name) {
    if (name.rfind("RB", 0) != 0) return;
    if (singapore_) {
        calc_._XLSMOKE = get<gui::Button>("RBSMOKE").isChecked();
        // The environment is read before the list is cleared, so a choice that both lists offer,
        // such as the flat ceiling, survives the change of detector type.
        calc_.FILLENVLISTBOX(get<gui::ComboBox>("CBENV"), environment());
    }
    PBCALC();
}

void BS5839DIALOG::MODECONTROLS() {
    get<gui::Control>("SLEBEAM").setEnabled(BEAMENABLED());
    // CAD uses the symbol without a further test, so both hand-offs stay disabled until there is
    // one.
    const bool on = sym_ != nullptr;
    get<gui::Button>("PBCAD").setEnabled(on);
    get<gui::Button>("PBCADPREVIEW").setEnabled(on);
}

void BS5839DIALOG::SAVESETTINGS() {
    fdshared::store("BS5839_ENV", Value(static_cast<double>(environment())));
    fdshared::store("BS5839_SMOKE", Value(get<gui::Button>("RBSMOKE").isChecked() ? 1.0 : 0.0));
    fdshared::store("BS5839_HEIGHT", Value(get<gui::Edit>("SLEHEIGHT").text()));
    // A beam depth that is not in use does not overwrite the stored one.
    if (BEAMENABLED()) fdshared::store("BS5839_BEAM", Value(get<gui::Edit>("SLEBEAM").text()));
    // In coverage mode the symbol came from the objects and must not replace the one remembered
    // for rooms.
    if (!coverage_ && sym_) {
        fdshared::store("BS5839_SYM", Value(sym_->_XCOZ));
        fdshared::store("BS5839_SYM_TYPEOZ", Value(sym_->_XCTYPEOZ));
    }
}

void BS5839DIALOG::DISPLAYSYM() {
    fdshared::displaySymbol(OXICON1, get<gui::Control>("SLEDESCR"), library_, sym_.get());
}

void BS5839DIALOG::CAD(bool preview) {
    // Without a layer nothing is prepared; status and results stay as they were.
    if (!GETLAYER(preview)) return;
    setStatusToSend(preview ? "JOB" : "TERMINATE");
    // D as the table gives it, not the grid spacing.
    const std::string d = calc_.distanceText();
    // The position of each entry carries its meaning: counts in x and y, then further on the
    // distance twice and the height. The symbol's own data is added only after the layout was
    // accepted.
    std::vector<std::string> list = {"1", std::to_string(calc_._XIITEMSX), std::to_string(calc_._XIITEMSY), "5", "5", d,
                                     d,   bsText(*this, "SLEHEIGHT")};
    list = layoutResults(std::move(list));
    // No layout came back, so the request becomes a cancel with no results.
    if (list.empty()) {
        setStatusToSend("CANCEL");
        setResultsToSend({});
        return;
    }
    sym_->SAVEVIS2RESULTS(list, std::nullopt, library_);
    sym_->SAVEUDAS2RESULTS(list, {}, library_);
    setResultsToSend(std::move(list));
}

void BS5839DIALOG::PBCADPREVIEW() {
    if (!PBCALC()) return;
    // Coverage sends the distance for both directions as a job and stays open. The room preview
    // ends the dialog instead, with the status set in CAD and the settings stored for the next
    // opening.
    if (coverage_) {
        const std::string d = calc_.distanceText();
        STARTCADJOB([this] { PBCADPREVIEWCALLBACK(); }, "Preview", "VIS", {d, d});
        return;
    }
    CAD(true);
    SAVESETTINGS();
    ENDDIALOG(0);
}

// Puts the status back to cancel after the preview; PBCAD later replaces it with its own.
void BS5839DIALOG::PBCADPREVIEWCALLBACK() { setStatusToSend("CANCEL"); }

void BS5839DIALOG::PBCAD() {
    if (!PBCALC()) return;
    SAVESETTINGS();
    if (coverage_) {
        const std::string d = calc_.distanceText();
        // Every selected object gets the same distance in both directions, as text in the form
        // distanceText gives.
        for (auto& object : objects_->_XAOBJECTS) {
            object->SETPROPVALUE(objects::OXI::KPROPVDSX, d);
            object->SETPROPVALUE(objects::OXI::KPROPVDSY, d);
        }
        // The dialog stays open when the objects could not be stored.
        if (!fdshared::saveObjectsForCad(*objects_, window())) return;
    } else {
        CAD(false);
    }
    // The CAD side reads "TERMINATE" as the end of the request, also without a layout.
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

std::string BS5839DIALOG::GETROOMHEIGHT() const { return fdshared::roomHeight(receivedParameters()); }

void BS5839DIALOG::PBLEVEL() {
    const auto outcome = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()),
                                              {Value(get<gui::Edit>("SLEHEIGHT").text())});
    // A cancelled height dialog, or one without a height, leaves the field and the result
    // untouched.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCHEIGHT");
    if (it == outcome->results.end()) return;
    // Text is taken as it stands, a number is written with two decimals.
    get<gui::Edit>("SLEHEIGHT")
        .setCaption(it->second.isText() ? it->second.text() : fdshared::num(it->second.number(), 2));
    PBCALC();
}

void BS5839DIALOG::PBSYM() {
    // Remembers the type of the present symbol under its own key before another one is picked.
    if (sym_) fdshared::store("SYMPOS_SUBTYPE_" + sym_->_XCOZ, Value(sym_->_XCTYPEOZ));
    std::optional<std::string> typeOz;
    auto chosen = pickSymbol(&typeOz);
    // Backing out of the choice keeps the former symbol.
    if (!chosen) return;
    // The type is set before SETTYPEATTTRIBS, so that the attributes are taken for the chosen type
    // and not the former one.
    if (typeOz) chosen->_XCTYPEOZ = *typeOz;
    chosen->SETTYPEATTTRIBS(library_);
    sym_ = chosen;
    DISPLAYSYM();
    MODECONTROLS();
}

void installBs5839Dialog() {
    cadlink::registerDialogClass("BS5839DIALOG", [](const std::optional<Value>& arg) {
        // Only a logical true selects coverage; no argument or one of another type opens the room
        // mode.
        const bool coverage = arg && arg->isLogical() && arg->logical();
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<BS5839DIALOG>(nullptr, true, coverage));
    });
}

void uninstallBs5839Dialog() { cadlink::unregisterDialogClass("BS5839DIALOG"); }

}  // namespace tamo::building

/*
 * Lets the user pick or edit an installation method, set a 3D route profile and choose a 2D
 * generation mode. The pick and property dialogs leave their outcome in public members, which the
 * callbacks set up in installInstallationMethods read once the dialog has closed. The other two
 * send texts to the CAD side with kStatusJob and keep the choice in racewayDefaults() for the next
 * start. Each OK handler sets its outcome before it calls ENDDIALOG.
 */
#include "raceways/dialogs/installmethoddialogs.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "raceways/installmethods.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// Only text is accepted: a number stored under the key yields def, not its digits.
std::string vaDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    return v.isText() ? v.text() : def;
}

}  // namespace

// ---------------------------------------------------------------- pick a method

VAPICKWIN::VAPICKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VAPickWIN", calledByCad) {}

VAPICKDIALOG::VAPICKDIALOG(QWidget* owner, bool calledByCad, const cables::VASPTR& methods, const std::string& code)
    : VAPICKWIN(owner, calledByCad) {
    setClassName("VAPICKDIALOG");
    auto& list = get<gui::ListBox>("LBVAS");
    if (methods) {
        methods->VAS2LB(list, code);
    } else {
        // The entry carries an empty value, so OK without a method list hands back the empty code
        // that stands for "no method".
        list.addItem("<" + app::_T("ohne Verlegungsart") + ">", "");
        list.setCurrentItemNo(1);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void VAPICKDIALOG::PBOK() {
    // The list always has a current item.
    auto& list = get<gui::ListBox>("LBVAS");
    // Item numbers start at 1; anything below counts as no selection and gives an empty code.
    const int no = list.currentItemNo();
    _XCVACODE = no > 0 ? list.itemValue(no) : std::string();
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- create or edit a method

VAPROPWIN::VAPROPWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VAPropWIN", calledByCad) {}

// Without a method the dialog always works as for a new one, so method_ may be dereferenced
// wherever isNew_ is false. The test of the parameter relies on isNew_ being declared before
// method_: members are initialised in declaration order, and once method had been moved from, the
// test would find it null.
VAPROPDIALOG::VAPROPDIALOG(QWidget* owner, std::shared_ptr<const cables::VASOWNER> parent, bool isNew,
                           cables::VAPTR method)
    : VAPROPWIN(owner, false), parent_(std::move(parent)), isNew_(isNew || !method), method_(std::move(method)) {
    setClassName("VAPROPDIALOG");
    setOwnCaption(true);
    setCaption(app::_T(isNew_ ? "Verlegeart anlegen" : "Verlegeart editieren", "DIALOG_CAPTION"));
    if (!isNew_) {
        get<gui::Edit>("SLECODE").setText(common::trimSpaces(method_->_XCCODE));
        get<gui::Edit>("SLEDESCR").setText(common::trimSpaces(method_->_XCDESCR));
        get<gui::Button>("CBHEIGHT").setChecked(method_->_XLHEIGHT);
        get<gui::Edit>("SLEHEIGHT").setText(vaHeightText(method_->_XFHEIGHT));
    }
    // Has to follow the setting of CBHEIGHT, because the enabled state is taken from the box.
    MODECONTROLS();
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
}

void VAPROPDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    // The click may have ended the dialog by the time the base handler returns, as OK does, so
    // isGone() is asked before the controls are touched again.
    VAPROPWIN::controlEvent(c, ev);
    // Ticking the box enables or disables the height row at once.
    if (ev == gui::Event::Clicked && !isGone()) MODECONTROLS();
}

// Disabling keeps the text in the field, and CHECKINPUT and PBOK go on reading it while the box is
// clear.
void VAPROPDIALOG::MODECONTROLS() {
    const bool on = get<gui::Button>("CBHEIGHT").isChecked();
    get<gui::Edit>("SLEHEIGHT").setEnabled(on);
    get<gui::Button>("PBLEVEL").setEnabled(on);
}

void VAPROPDIALOG::PBLEVEL() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    const auto out = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()), {Value(height.text())});
    // No outcome, a status other than 0 or a missing _XCHEIGHT leaves the typed height as it was.
    if (!out || out->status != 0) return;
    const auto it = out->results.find("_XCHEIGHT");
    if (it != out->results.end()) height.setText(it->second.textOr());
}

// Tests code, short text and height in this order and stops at the first failure, with the focus
// on that field. Blanks alone count as empty for the first two.
bool VAPROPDIALOG::CHECKINPUT() {
    auto& code = get<gui::Edit>("SLECODE");
    auto& descr = get<gui::Edit>("SLEDESCR");
    auto& height = get<gui::Edit>("SLEHEIGHT");
    if (common::trimSpaces(code.text()).empty()) {
        ERRMSG("Es wurde kein Code angegeben.");
        code.setFocus();
        return false;
    }
    if (common::trimSpaces(descr.text()).empty()) {
        ERRMSG("Es wurde kein Kurztext angegeben.");
        descr.setFocus();
        return false;
    }
    // Tested even while the box is clear and the field disabled.
    if (!app::CHECK_REAL_INPUT(height.text(), -999.99, 999.99, true, true)) {
        ERRMSG("Ungueltiger Wert.");
        height.setFocus();
        return false;
    }
    return true;
}

void VAPROPDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    auto& codeField = get<gui::Edit>("SLECODE");
    const std::string code = common::trimSpaces(codeField.text());
    // An edited method that keeps its code would find itself in the list, so the search is left
    // out then. Editing "A1" and leaving it is accepted at once; changing it to "B2" is looked up
    // first. Both sides are trimmed, so added blanks are no change.
    const bool lookUp = isNew_ || code != common::trimSpaces(method_->_XCCODE);
    const cables::VASPTR list = parent_ ? parent_->OVAS() : nullptr;
    // Without a parent, or when the parent has no list, the code is accepted with no test for
    // duplicates.
    if (lookUp && list && list->SEEKVA(code) > 0) {
        ERRMSG("Code existiert bereits.");
        codeField.setFocus();
        return;
    }
    const std::string heightText = common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text());
    // An empty height with the box ticked gives height 0.
    const double height = heightText.empty() ? 0.0 : app::usUnits().VAL(heightText);
    // A new object is built and method_ stays untouched, so the caller has to take over _XOVA for
    // the edit to have an effect. The height is kept even when the box is clear.
    _XOVA = std::make_shared<VA>(code, common::trimSpaces(get<gui::Edit>("SLEDESCR").text()),
                                 get<gui::Button>("CBHEIGHT").isChecked(), height);
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- 3D route profile

TR3DWIN::TR3DWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TR3DWIN", calledByCad) {}

TR3DDIALOG::TR3DDIALOG(QWidget* owner, bool calledByCad) : TR3DWIN(owner, calledByCad) {
    setClassName("TR3DDIALOG");
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEWIDTH").setText(vaDefaultText("TR3D_WIDTH", "0.400"));
    get<gui::Edit>("SLEHEIGHT").setText(vaDefaultText("TR3D_HEIGHT", "0.100"));
    const std::string profile = vaDefaultText("TR3D_PROFILE", "R");
    // Each group falls back to its last button for an unknown letter: a profile other than "R"
    // selects RBU, a plan other than "L" or "C" selects RBRIGHT, and an axis other than "B" or "C"
    // selects RBTOP.
    get<gui::Button>(profile == "R" ? "RBRECT" : "RBU").setChecked(true);
    const std::string plan = vaDefaultText("TR3D_CONSTRUCT2D", "C");
    get<gui::Button>(plan == "L" ? "RBLEFT" : plan == "C" ? "RBCENTER2D" : "RBRIGHT").setChecked(true);
    const std::string axis = vaDefaultText("TR3D_CONSTRUCT", "B");
    get<gui::Button>(axis == "B" ? "RBBOTTOM" : axis == "C" ? "RBCENTER" : "RBTOP").setChecked(true);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void TR3DDIALOG::PBOK() {
    const auto checked = [this](const char* name) { return get<gui::Button>(name).isChecked(); };
    // Width and height go to the CAD side as typed.
    const std::string width = get<gui::Edit>("SLEWIDTH").text();
    const std::string height = get<gui::Edit>("SLEHEIGHT").text();
    // These letters are the ones the constructor compares with, so both places must change
    // together. "R" means the rectangle button in the profile but the right one in the plan, which
    // works because each has its own key.
    const std::string profile = checked("RBU") ? "U" : "R";
    const std::string plan = checked("RBLEFT") ? "L" : checked("RBCENTER2D") ? "C" : "R";
    const std::string axis = checked("RBBOTTOM") ? "B" : checked("RBCENTER") ? "C" : "T";
    setStatusToSend(app::kStatusJob);
    // The receiver gets five texts by position. With the built-in defaults they are "0.400",
    // "0.100", "R", "C" and "B".
    setResultsToSend({width, height, profile, plan, axis});
    auto& store = racewayDefaults();
    store.SETDEFAULT("TR3D_WIDTH", Value(width));
    store.SETDEFAULT("TR3D_HEIGHT", Value(height));
    store.SETDEFAULT("TR3D_PROFILE", Value(profile));
    store.SETDEFAULT("TR3D_CONSTRUCT2D", Value(plan));
    store.SETDEFAULT("TR3D_CONSTRUCT", Value(axis));
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- 2D generation mode

namespace {

// The button at index i stands for mode i + 1, both when the stored mode is shown and when the
// selection is read.
constexpr const char* kGen2dButtons[] = {"RB2D", "RB2DBMP", "RB2DSIMPLE", "RB2DSIMPLEBMP"};

}  // namespace

// Without an application object the result is 1, the same as for the other editions.
int css2dGenDefaultMode() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK ? 3 : 1;
}

CSSGEN2DWIN::CSSGEN2DWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CSSGEN2DWIN", calledByCad) {}

CSSGEN2DDIALOG::CSSGEN2DDIALOG(QWidget* owner, bool calledByCad) : CSSGEN2DWIN(owner, calledByCad) {
    setClassName("CSSGEN2DDIALOG");
    const Value v = racewayDefaults().GETDEFAULT("CSS2DGEN_MODE", Value(static_cast<double>(css2dGenDefaultMode())));
    // The mode may be stored as a number or as text. A stored 2 gives index 1 and checks RB2DBMP,
    // from which selectedMode() returns 2 again.
    const double mode = v.isNumber() ? v.number() : num::val(v.textOr(""));
    // Any number other than 1 to 3 selects the fourth mode.
    const int index = mode == 1.0 ? 0 : mode == 2.0 ? 1 : mode == 3.0 ? 2 : 3;
    get<gui::Button>(kGen2dButtons[index]).setChecked(true);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Only the first three buttons are asked; mode 4 is the remainder and is also the answer when none
// of them is checked.
int CSSGEN2DDIALOG::selectedMode() const {
    for (int i = 0; i < 3; ++i)
        if (get<gui::Button>(kGen2dButtons[i]).isChecked()) return i + 1;
    return 4;
}

void CSSGEN2DDIALOG::PBOK() {
    const int mode = selectedMode();
    // Kept as a number in the store but sent as text to the CAD side.
    racewayDefaults().SETDEFAULT("CSS2DGEN_MODE", Value(static_cast<double>(mode)));
    setResultsToSend({std::to_string(mode)});
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- start-up

void installInstallationMethods() {
    // The cable manager reaches the method list and the pick dialog through these callbacks and so
    // needs no knowledge of the classes behind them.
    cables::VALINKS links;
    links.openVAS = [](const std::string& folder, bool keepOpen) -> cables::VASPTR {
        return std::make_shared<VAS>(folder, keepOpen);
    };
    links.pick = [](QWidget* owner, bool calledByCad, const cables::VASPTR& methods, const std::string& code) {
        VAPICKDIALOG d(owner, calledByCad, methods, code);
        d.SHOW();
        cables::VAPICKRESULT r;
        // Any end code but 0 becomes 2, and the code is copied only after OK. An empty code with
        // _XSIRC 0 therefore means that "no method" was chosen, while with 2 it means the dialog
        // was left without a choice.
        r._XSIRC = static_cast<std::int16_t>(d.endCode() == 0 ? 0 : 2);
        if (r._XSIRC == 0) r._XCVACODE = d._XCVACODE;
        return r;
    };
    cables::setValinks(std::move(links));

    // VAPROPDIALOG{owner, parent answering OVAS, new flag, method}: _XOVA.
    app::registerLaterDialog("VAPROPDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // Missing arguments are allowed: no parent means no test for duplicate codes, and no flag
        // means a new method.
        std::shared_ptr<const cables::VASOWNER> parent = args.size() > 0 ? args[0].objectAs<cables::VASOWNER>()
                                                                         : nullptr;
        const bool isNew = args.size() > 1 ? args[1].logicalOr(true) : true;
        cables::VAPTR method;
        // The method arrives wrapped in a VAOBJECT. Any other value leaves it null, and the dialog
        // then creates a method even if the flag says edit.
        if (args.size() > 2)
            if (auto o = args[2].objectAs<cables::VAOBJECT>()) method = o->_XOVA;
        VAPROPDIALOG d(app::ownWidgetOf(owner), std::move(parent), isNew, std::move(method));
        app::DialogOutcome out = app::showWindowOutcome(d);
        // Goes back in the same wrapper that the third argument uses, and only after OK, so a
        // cancelled dialog has no _XOVA entry.
        if (out.status == 0 && d._XOVA) out.results["_XOVA"] = Value(std::make_shared<cables::VAOBJECT>(d._XOVA));
        return out;
    });

    cadlink::registerDialogClass("TR3DDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<TR3DDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("CSSGEN2DDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CSSGEN2DDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways

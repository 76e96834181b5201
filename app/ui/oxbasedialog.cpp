#include "app/ui/oxbasedialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/cadhost.h"
#include "app/values/exchangefile.h"
#include "app/values/settingslinks.h"
#include "common/trace.h"
#include "platform/automation/window.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>

namespace tamo::app {

namespace {

constexpr const char* kPositionFile = "MVLT.GUI";
constexpr const char* kPositionSection = "oxCD";
// Position values are read as into a buffer of 80 bytes.
constexpr std::size_t kPositionBuffer = 80;

std::function<std::string(const std::string&, const std::string&)>& dialogTranslator() {
    static std::function<std::string(const std::string&, const std::string&)> t;
    return t;
}

std::string positionFile() {
    if (auto* app = CadHost::current()) return (fs::Path(app->CTEMP()) / kPositionFile).string();
    return (fs::exchangeFolder() / kPositionFile).string();
}

bool hasControlName(const std::vector<std::string>& names, const std::string& n) {
    for (const auto& x : names)
        if (x == n) return true;
    return false;
}

app::WindowHandle handleOf(const gui::Dialog* d) { return reinterpret_cast<app::WindowHandle>(d->window()); }

}  // namespace

const char* controlTextCategory(gui::Kind k) {
    switch (k) {
    case gui::Kind::PushButton:
    case gui::Kind::DefPushButton: return "PUSHBUTTON";
    case gui::Kind::FixedText: return "FIXEDTEXT";
    case gui::Kind::RadioButton: return "RADIOBUTTON";
    case gui::Kind::CheckBox: return "CHECKBOX";
    case gui::Kind::GroupBox: return "GROUPBOX";
    default: return nullptr;
    }
}

void _OXBASEDIALOG::setTranslator(std::function<std::string(const std::string&, const std::string&)> t) {
    dialogTranslator() = std::move(t);
}

std::string _OXBASEDIALOG::translateText(const std::string& text, const std::string& category) {
    if (dialogTranslator()) return dialogTranslator()(text, category);
    return app::_T(text, category);
}

_OXBASEDIALOG::_OXBASEDIALOG(QWidget* owner, const std::string& resourceName, bool calledByCad)
    : gui::Dialog(owner, resourceName) {
    preInit(calledByCad);
}

_OXBASEDIALOG::_OXBASEDIALOG(QWidget* owner, std::shared_ptr<const gui::DialogResource> res, bool calledByCad)
    : gui::Dialog(owner, std::move(res)) {
    preInit(calledByCad);
}

_OXBASEDIALOG::~_OXBASEDIALOG() {
    auto* app = CadHost::current();
    if (app && app->_XPTRDIALOG == handleOf(this)) app->_XPTRDIALOG = 0;
    if (app && app->_XPTRACTIVEWIN == handleOf(this)) app->_XPTRACTIVEWIN = 0;
}

void _OXBASEDIALOG::preInit(bool calledByCad) {
    calledByCad_ = calledByCad;
    // Each dialog starts its own hit statistics while translation is on; the
    // term-table dialog keeps those of the dialog before it, which it shows.
    const app::OYSETUP* setup = app::appObject();
    if (auto* t = app::translator(); t && setup && setup->_XLTRANSLATE && resourceName() != "oyTransTableWIN")
        t->RESETCACHE();
    if (!calledByCad) return;
    GETPARAMETERS();
    if (auto* app = CadHost::current()) {
        app->_XPTRACTIVEWIN = handleOf(this);
        app->_XLOLEINPROCESS = true;
    }
}

void _OXBASEDIALOG::LCALLEDBYCAD(bool on) {
    calledByCad_ = on;
    GETPARAMETERS();
}

void _OXBASEDIALOG::GETPARAMETERS() {
    std::vector<std::string> params;
    OXCDGETPARAMETERS(receivedStatus_, params);
    receivedParameters_ = params;
}

bool _OXBASEDIALOG::PUTPARAMETERS() { return OXCDPUTPARAMETERS(statusToSend_, resultsToSend_); }

void _OXBASEDIALOG::SHOW() {
    // The dialog is a link of the call chain while it is shown.
    TAMO_TRACE_NAMED(className() + ":SHOW");
    app::setLastShownDialogClass(className());
    if (calledByCad_) RESTOREPOSITION();
    TRANSLATE();
    enterModalForCad();
}

void _OXBASEDIALOG::enterModalForCad() {
    auto* app = CadHost::current();
    if (app) {
        app->_XPTRDIALOG = handleOf(this);
        if (calledByCad_) app->modalBegins(this);
    }
    execModal();
}

bool _OXBASEDIALOG::STARTCADJOB(std::function<void()> callback, const std::string&, const std::string& command,
                                const std::vector<std::string>& jobParameters, bool hide) {
    callback_ = std::move(callback);
    statusToSend_ = kStatusJob;
    resultsToSend_ = {command, "0"};
    resultsToSend_.insert(resultsToSend_.end(), jobParameters.begin(), jobParameters.end());
    // Without the job in the exchange file the CAD side has nothing to do:
    // the dialog stays as it is.
    if (!PUTPARAMETERS()) return NOTSAVED(handleOf(this), exchangeFilePath());
    _XSIRC = KCADCALLBACK;
    jobPending_ = true;
    leaveModal();
    if (hide) this->hide();
    if (auto* app = CadHost::current()) {
        app->NOTIFYCAD();
        app->controlGoesBack(this);
    }
    return true;
}

void _OXBASEDIALOG::CADCALLBACK(bool cancel) {
    // A callback while the dialog is still modal has no job to continue;
    // entering the modal state a second time would nest it inside itself.
    if (!cancel && isInModalState()) return;
    show();
    jobPending_ = false;
    if (cancel) {
        ENDDIALOG(2);
        return;
    }
    // The dialog continues: it no longer waits for the CAD side.
    _XSIRC = 2;
    if (callback_) {
        auto cb = callback_;
        cb();
    }
    // The callback may have ended the dialog or handed the next job.
    if (!isGone() && !jobPending_) enterModalForCad();
}

bool _OXBASEDIALOG::ENDDIALOG(int code) {
    _XSIRC = static_cast<std::int16_t>(code);
    return endDialog(code);
}

void _OXBASEDIALOG::PBCANCEL() {
    cancelled_ = true;
    ENDDIALOG(2);
}

bool _OXBASEDIALOG::queryClose() { return QUERYCLOSE(false); }

void _OXBASEDIALOG::cancelRequested() {
    if (QUERYCLOSE(true)) PBCANCEL();
}

void _OXBASEDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    gui::Dialog::controlEvent(c, ev);
    // One place per dialog to react to clicks in any of its list views.
    if (ev == gui::Event::MouseDown && c.kind() == gui::Kind::ListView) DISPATCHLVS(c.name());
}

bool _OXBASEDIALOG::QUERYCLOSE(bool checkOnly) {
    if (checkOnly) return true;
    if (closing_) return true;  // the framework may ask again while the window goes
    closing_ = true;
    CLEANUP();
    auto* app = CadHost::current();
    if (app) app->_XPTRDIALOG = 0;
    if (calledByCad_) {
        if (!PUTPARAMETERS()) NOTSAVED(handleOf(this), exchangeFilePath());
        SAVEPOSITION();
        if (app) {
            app->_XLOLEINPROCESS = false;
            app->_XLCADDIALOGOPEN = false;
            app->NOTIFYCAD();
        }
    }
    jobPending_ = false;
    if (app) {
        app->dialogClosed(this);
        if (calledByCad_) app->controlGoesBack(this);
    }
    return true;
}

void _OXBASEDIALOG::DESTROY() {
    if (destroyed_) return;
    destroyed_ = true;
    if (isInModalState()) leaveModal();
    hide();
    jobPending_ = false;
    auto* app = CadHost::current();
    if (!app) return;
    if (app->_XPTRDIALOG == handleOf(this)) app->_XPTRDIALOG = 0;
    if (app->_XLOLEINPROCESS) app->updateCadWindow();
    if (calledByCad_) {
        // Nothing else would clear them, and the main window would refuse to
        // close until the next dialog for the CAD side ends.
        app->_XLOLEINPROCESS = false;
        app->_XLCADDIALOGOPEN = false;
    }
    app->dialogClosed(this);
    if (calledByCad_) app->controlGoesBack(this);
}

void _OXBASEDIALOG::UPDATECADWINDOW() {
    auto* app = CadHost::current();
    if (!app) return;
    automation::window::placeBehind(app->bus(), static_cast<std::uint32_t>(app->_XPTRCADWINDOW), 0);
    app->updateCadWindow();
    if (window()) window()->activateWindow();
}

void _OXBASEDIALOG::REFRESHACADINDIRECT() {
    if (!window()) return;
    window()->setParent(nullptr, window()->windowFlags());
    const gui::Rect r = geometry();
    moveWindow(r.x + 1, r.y);
    moveWindow(r.x, r.y);
}

std::uintptr_t _OXBASEDIALOG::CADOWNHANDLE() const { return handleOf(this); }

bool _OXBASEDIALOG::RESTOREPOSITION() {
    const std::string file = positionFile();
    const std::string x = profile::getString(file, kPositionSection, className() + "_X", "oxCD_NIL", kPositionBuffer);
    if (x == "oxCD_NIL") return false;
    const std::string y = profile::getString(file, kPositionSection, className() + "_Y", "oxCD_NIL", kPositionBuffer);
    if (y == "oxCD_NIL") return false;
    moveWindow(std::atoi(x.c_str()), std::atoi(y.c_str()));
    return true;
}

void _OXBASEDIALOG::SAVEPOSITION() {
    const std::string file = positionFile();
    const gui::Rect r = geometry();
    // Both keys go in with one replacement of the file: a failed write keeps
    // the old pair whole, never one coordinate new and the other old. The
    // position is a convenience for the next opening and the CAD side waits
    // for the dialog's answer: the dialog closes either way, without a box.
    (void)profile::writeStrings(file, {{kPositionSection, className() + "_X", std::to_string(r.x)},
                                       {kPositionSection, className() + "_Y", std::to_string(r.y)}});
}

void _OXBASEDIALOG::aboutToShow() { (void)TRANSLATE(); }

bool _OXBASEDIALOG::TRANSLATE() {
    auto* app = CadHost::current();
    if (!app || !app->_XLTRANSLATE || translated_) return false;
    for (const auto& c : controls()) {
        if (!DOTRANSLATION(*c) || ISINDIVIDUALTRANSLATIONCONTROL(*c)) continue;
        if (const char* cat = controlTextCategory(c->kind())) c->setCaption(translateText(c->caption(), cat));
        const std::string tip = c->tooltip();
        if (!tip.empty()) c->setTooltip(translateText(tip, "TOOLTIP"));
    }
    for (const auto& name : individual_)
        if (auto* c = control(name)) c->setCaption(translateText(c->caption(), className() + "_" + name));
    if (!ownCaption_) setCaption(translateText(caption(), "DIALOG_CAPTION"));
    translated_ = true;
    return true;
}

bool _OXBASEDIALOG::DOTRANSLATION(const gui::Control& c) const {
    return !hasUntranslated_ || !hasControlName(untranslated_, c.name());
}

bool _OXBASEDIALOG::ISINDIVIDUALTRANSLATIONCONTROL(const gui::Control& c) const {
    return hasIndividual_ && hasControlName(individual_, c.name());
}

bool _OXBASEDIALOG::ADDINDIVIDUALCONTROL(const gui::Control& c) {
    hasIndividual_ = true;
    individual_.push_back(c.name());
    return true;
}

bool _OXBASEDIALOG::ADDNOTRANSLATECONTROL(const gui::Control& c) {
    hasUntranslated_ = true;
    untranslated_.push_back(c.name());
    return true;
}

void _OXBASEDIALOG::ERRMSG(const std::string& text, bool untranslated) {
    if (!errorLine_) return;
    errorLine_->show();
    errorLine_->setCaption(untranslated ? text : translateText(text, "DIALOG_ERROR_PROMPT"));
}

void _OXBASEDIALOG::CLEARERRMSG() {
    if (!errorLine_) return;
    errorLine_->setCaption("");
    errorLine_->hide();
}

void _OXBASEDIALOG::ERRORBEEP() { QApplication::beep(); }

}  // namespace tamo::app

#include "cadlink/tamocadcom.h"

#include "common/trace.h"

#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/settingslinks.h"
#include "platform/automation/window.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/boxcount.h"
#include "platform/gui/messagebox.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"

namespace tamo::cadlink {

DrawingServices::~DrawingServices() = default;
CadDialogServices::~CadDialogServices() = default;

ServiceRow ServiceRow::openDialog(DialogFactory f, bool keepCadEnabled) {
    ServiceRow r;
    r.kind = Kind::Dialog;
    r.dialog = std::move(f);
    r.keepCadEnabled = keepCadEnabled;
    return r;
}

ServiceRow ServiceRow::run(std::function<void(TAMOCADCOM&)> routine, bool handBack) {
    ServiceRow r;
    r.kind = Kind::Routine;
    r.routine = std::move(routine);
    r.handBack = handBack;
    return r;
}

void ServiceRegistry::add(int service, ServiceRow row) { rows_[service] = std::move(row); }
void ServiceRegistry::remove(int service) { rows_.erase(service); }
const ServiceRow* ServiceRegistry::find(int service) const {
    auto it = rows_.find(service);
    return it == rows_.end() ? nullptr : &it->second;
}

namespace {

// Services that reach the current CAD dialog.
constexpr int kServiceAnnounce = 0;
constexpr int kServiceSwitchProject = 769;
constexpr int kServiceJobCancel = 776;
constexpr int kServiceCssGen = 793;
constexpr int kServiceCssInsertPart = 796;
constexpr int kServiceSaveObjects = 995;
constexpr int kServiceSaveDwg = 996;
constexpr int kServiceCallback = 5555;
constexpr int kServiceDrawingSettings = 703;
constexpr int kServiceRegisterDrawing = 786;
constexpr int kServiceDrawingManager = 787;
constexpr int kServiceEnd = 790;

// What the CAD side may ask in a drawing the project has not registered:
// setting the new drawing up (703), registering it (786, or "Import ..." in
// the drawing manager), ending, and the round trips of a dialog already open.
bool worksOnUnregisteredDrawing(int service) {
    return service == kServiceAnnounce || service == kServiceDrawingSettings || service == kServiceRegisterDrawing ||
           service == kServiceDrawingManager || service == kServiceEnd || service == kServiceJobCancel ||
           service == kServiceCallback;
}

std::string readExchangeBytes(bool& existed) {
    auto bytes = fs::readFile(app::exchangeFilePath());
    existed = bytes.has_value();
    return bytes.value_or(std::string());
}

}  // namespace

TAMOCADCOM::TAMOCADCOM(std::string mainIniName, std::string networkMode)
    : app::CadHost(std::move(mainIniName), std::move(networkMode)), drawing_(std::make_unique<DrawingServices>()) {
    // The routines of the link itself; the service table of the program adds
    // the dialogs and routines of the other subsystems.
    services_.add(kServiceAnnounce, ServiceRow::run([](TAMOCADCOM&) {}));
    services_.add(kServiceSwitchProject, ServiceRow::run(
                                             [](TAMOCADCOM& a) {
                                                 a.drawing().SWITCHPROJECT();
                                                 a.drawing().CHECK_IF_CP_SET();
                                             },
                                             false));
    services_.add(kServiceJobCancel, ServiceRow::run(
                                         [](TAMOCADCOM& a) {
                                             auto d = a.liveCurrent();
                                             if (!d) {
                                                 a.answerNoDialog();
                                                 return;
                                             }
                                             d->CLEANUP();
                                             d->DESTROY();
                                         },
                                         false));
    auto cadDialogService = [](bool insertPart) {
        return [insertPart](TAMOCADCOM& a) {
            auto d = a.liveCurrent();
            auto* s = dynamic_cast<CadDialogServices*>(d.get());
            if (!s) {
                a.answerNoDialog();
                return;
            }
            insertPart ? s->CSSINSERTPART() : s->CSSGEN();
            a.NOTIFYCAD();
        };
    };
    services_.add(kServiceCssGen, ServiceRow::run(cadDialogService(false), false));
    services_.add(kServiceCssInsertPart, ServiceRow::run(cadDialogService(true), false));
    services_.add(kServiceSaveObjects, ServiceRow::run([](TAMOCADCOM& a) { a.drawing().SAVEOBJECTS(); }));
    services_.add(kServiceSaveDwg, ServiceRow::run([](TAMOCADCOM& a) { a.drawing().SAVEDWG(); }));
    services_.add(kServiceCallback, ServiceRow::run([](TAMOCADCOM& a) { a.CADCALLBACK(); }, false));
}

TAMOCADCOM::~TAMOCADCOM() {
    closed_.clear();
    owned_.reset();
    if (app::appObject() == this) app::setAppObject(nullptr);
}

TAMOCADCOM* TAMOCADCOM::cadApp() { return dynamic_cast<TAMOCADCOM*>(app::appObject()); }

void TAMOCADCOM::setBus(const automation::Bus& bus) { bus_ = bus; }

void TAMOCADCOM::setDrawingServices(std::unique_ptr<DrawingServices> d) {
    drawing_ = d ? std::move(d) : std::make_unique<DrawingServices>();
}

void TAMOCADCOM::reportError(const std::exception& e) {
    if (errorHandler_)
        errorHandler_(e);
    else
        app::settingsLinks().debugOutput(std::string("CAD link: ") + e.what());
}

void TAMOCADCOM::enableCadWindow(bool on) {
    automation::window::enable(bus_, static_cast<std::uint32_t>(_XPTRCADWINDOW), on);
}

void TAMOCADCOM::raiseCadWindow() { automation::window::raise(bus_, static_cast<std::uint32_t>(_XPTRCADWINDOW)); }

void TAMOCADCOM::updateCadWindow() { automation::window::update(bus_, static_cast<std::uint32_t>(_XPTRCADWINDOW)); }

std::shared_ptr<_OXBASEDIALOG> TAMOCADCOM::liveCurrent() const {
    auto d = current_.lock();
    if (!d || d->isGone()) return nullptr;
    return d;
}

_OXBASEDIALOG* TAMOCADCOM::currentCadDialog() const { return liveCurrent().get(); }

void TAMOCADCOM::dialogClosed(_OXBASEDIALOG* dlg) {
    if (owned_.get() == dlg) closed_.push_back(std::move(owned_));
}

void TAMOCADCOM::buryClosedDialogs() {
    if (closed_.empty()) return;
    closed_.clear();
    process::returnFreeMemory();
}

void TAMOCADCOM::answerNoDialog() {
    // The answer is a cancel either way; the CAD side is woken whether or
    // not it reached the file, so that it does not wait for ever.
    (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
    NOTIFYCAD();
}

bool TAMOCADCOM::OXOLESERVICE(std::int32_t cadWindow, std::int32_t service) {
    buryClosedDialogs();
    _XPTRCADWINDOW = static_cast<app::WindowHandle>(static_cast<std::uint32_t>(cadWindow));
    if (service == kServiceAnnounce) return false;
    if (service == kServiceJobCancel) {
        if (auto d = liveCurrent())
            d->CADCALLBACK(true);
        else
            answerNoDialog();
        return false;
    }
    IPCDISPATCH(service);
    return false;
}

bool TAMOCADCOM::IPCDISPATCH(int service) {
    TAMO_TRACE("TAMOCADCOM:IPCDISPATCH");
    // A new request: a drawing whose save was refused in an earlier one is
    // opened again at its sync, one refused while this one closes up the
    // last is not.
    dbf::requestBoundary();
    buryClosedDialogs();
    if (service != kServiceSwitchProject && !drawing().SYNCPROJECT() &&
        (drawing().noProjectToWorkOn() || drawing().requestRefused())) {
        // The user was told; no service looks for tables of a project that
        // is not there, nor of a drawing outside it. The CAD side gets its answer.
        app::settingsLinks().debugOutput("SERVICE: " + std::to_string(service) + " without a project");
        answerNoDialog();
        return true;
    }
    if (drawing().drawingNotRegistered() && !worksOnUnregisteredDrawing(service)) {
        drawing().tellDrawingNotRegistered();
        app::settingsLinks().debugOutput("SERVICE: " + std::to_string(service) + " in a drawing not registered");
        answerNoDialog();
        return true;
    }
    app::settingsLinks().debugOutput("SERVICE: " + std::to_string(service));
    const ServiceRow* row = services_.find(service);
    if (!row) {
        answerUnknownService(*this, service);
        return true;
    }
    // Copy: a routine may change the table.
    const ServiceRow r = *row;
    if (r.kind == ServiceRow::Kind::Dialog) {
        OPENCADDIALOG(r.dialog, r.keepCadEnabled);
    } else {
        if (r.routine) r.routine(*this);
        process::returnFreeMemory();
        if (r.handBack) NOTIFYCAD();
    }
    return true;
}

bool TAMOCADCOM::OPENCADDIALOG(const DialogFactory& create, bool keepCadEnabled) {
    TAMO_TRACE("TAMOCADCOM:OPENCADDIALOG");
    // Ending a dialog still in process writes its answer; the CAD side's
    // request for the new dialog must survive that.
    bool existed = false;
    std::string request;
    const bool endsOne = _XLOLEINPROCESS && liveCurrent();
    if (endsOne) request = readExchangeBytes(existed);
    CLEANUP();
    if (endsOne && existed) fs::writeFileAtomic(app::exchangeFilePath(), request);

    _XLCADDIALOGOPEN = true;
    if (!keepCadEnabled) enableCadWindow(false);
    std::shared_ptr<_OXBASEDIALOG> d;
    const unsigned long boxesBefore = gui::messageBoxesShown();
    try {
        d = std::shared_ptr<_OXBASEDIALOG>(create());
    } catch (const std::exception& e) {
        // A dialog that cannot even be built: control goes back to the CAD side.
        _XLOLEINPROCESS = false;
        _XLCADDIALOGOPEN = false;
        reportError(e);
        answerNoDialog();
        return false;
    }
    // A refusal that said nothing gets a box.
    const auto tellRefused = [boxesBefore] {
        if (gui::messageBoxesShown() != boxesBefore) return;
        app::MBOX(app::OYPARENTWINDOW(),
                  "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.", "Hinweis",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    };
    if (!d) {
        _XLOLEINPROCESS = false;
        _XLCADDIALOGOPEN = false;
        tellRefused();
        answerNoDialog();
        return false;
    }
    current_ = d;
    owned_ = d;
    if (d->_XSIRC == -1) {
        // Not shown; the dialog is done with. One that left the CAD side's
        // request as it was gets the cancel the CAD side waits for.
        _XLOLEINPROCESS = false;
        _XLCADDIALOGOPEN = false;
        dialogClosed(d.get());
        tellRefused();
        std::string status;
        std::vector<std::string> parameters;
        (void)app::OXCDGETPARAMETERS(status, parameters);
        if (status == app::kStatusCallInitial)
            answerNoDialog();
        else
            NOTIFYCAD();
        return false;
    }
    d->SHOW();
    return true;
}

bool TAMOCADCOM::CLEANUP() {
    if (_XLOLEINPROCESS) {
        if (auto d = liveCurrent()) d->ENDDIALOG(0);
    }
    _XLOLEINPROCESS = false;
    return true;
}

bool TAMOCADCOM::CADCALLBACK() {
    auto d = liveCurrent();
    if (!d) {
        answerNoDialog();
        return true;
    }
    enableCadWindow(false);
    d->CADCALLBACK(false);
    return true;
}

bool TAMOCADCOM::NOTIFYCAD() {
    if (_XLLOCKNTFYCAD) return true;
    enableCadWindow(true);
    raiseCadWindow();
    return true;
}

bool TAMOCADCOM::RESCUECADSYSTEM() {
    const bool sent = app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
    _XPTRCADWINDOW = GETCADWINDOWHANDLE();
    if (_XPTRCADWINDOW != 0) NOTIFYCAD();
    return sent;
}

std::int16_t TAMOCADCOM::CADRECALL() {
    buryClosedDialogs();
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    auto d = liveCurrent();
    if (!d) {
        current_.reset();
        return -1;
    }
    d->CADRECALL(params.empty() ? std::string() : params.front());
    const std::int16_t rc = d->_XSIRC;
    if (rc != _OXBASEDIALOG::KCADCALLBACK) current_.reset();
    return rc;
}

std::int16_t TAMOCADCOM::CADSERVICE2() {
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    auto d = liveCurrent();
    return d ? d->_XSIRC : -1;
}

std::uint32_t TAMOCADCOM::GETCADWINDOWHANDLE(const std::optional<std::string>& titlePart) {
    if (titlePart) return automation::window::findByTitlePart(bus_, *titlePart);
    const std::string startup = (fs::exchangeFolder() / "MVLT_STARTUP.INI").string();
    const bool qt = app::OXCDSTR2LOGIC(profile::getString(startup, "CAD", "QT", "0"));
    const bool r5n = app::OXCDSTR2LOGIC(profile::getString(startup, "CAD", "R5n", "0"));
    std::vector<std::string> titles;
    if (qt && r5n)
        titles = {"Norvane MVLT R5n", "Draftwerk R5n"};
    else if (qt)
        titles = {"Norvane MVLT QT", "Draftwerk R5 QT"};
    else
        titles = {"Norvane MVLT 2004"};
    titles.push_back("Baustack R5 2004");
    const auto windows = automation::window::list(bus_);
    for (const auto& t : titles)
        for (const auto& w : windows)
            if (w.title.find(t) != std::string::npos) return w.id;
    return 0;
}

void answerUnknownService(TAMOCADCOM& app, int service) {
    const std::string text = app::settingsLinks().translate("Unbekannter IPC-Service:") + " " + std::to_string(service);
    // Owned by the CAD window; text and caption are already translated.
    app::MBOX(app._XPTRCADWINDOW, text, app::settingsLinks().translate("Fehler"), gui::MB_ICONERROR | gui::MB_TASKMODAL,
              true);
    // The box has told the user; the CAD side is woken whether or not the
    // cancel reached the file.
    (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
    app.NOTIFYCAD();
}

}  // namespace tamo::cadlink

#include "shell/mainwindow.h"

#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QObject>
#include <QPixmap>

#include "app/dialogs/aboutdlg.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oysetup.h"
#include "cadlink/projectsync.h"
#include "cadlink/tamocadcom.h"
#include "common/resources.h"
#include "data/cadpn.h"
#include "drawings/dwgman.h"
#include "editions/menus.h"
#include "platform/automation/server.h"
#include "platform/gui/application.h"
#include "shell/mainwincmds.h"
#include "shell/startlinks.h"

namespace tamo::shell {

namespace {

// Installed by the start routine (setEndOfRunHook).
void (*g_endOfRun)() = nullptr;

TAMOCADWINDOW* g_mainWindow = nullptr;
std::uintptr_t g_parent = 0;

const char* kIntrospection =
    "<interface name=\"tamoCAD.TAMOCADWINDOW\">\n"
    "  <method name=\"SendMessage\">\n"
    "    <arg name=\"message\" type=\"u\" direction=\"in\"/>\n"
    "    <arg name=\"wparam\" type=\"i\" direction=\"in\"/>\n"
    "    <arg name=\"lparam\" type=\"i\" direction=\"in\"/>\n"
    "    <arg name=\"result\" type=\"i\" direction=\"out\"/>\n"
    "  </method>\n"
    "</interface>\n";

std::unique_ptr<app::MENU> chooseMenu(gui::ShellWindow* owner) {
    const app::OYSETUP* app = app::appObject();
    const std::string key = app ? app->CLICENSE() : std::string("US");
    if (key == app::OYSETUP::KZUV) return std::make_unique<editions::TAMOCADMENU_ZUV>(owner);
    if (key == app::OYSETUP::KVELSK_ST) return std::make_unique<editions::TAMOCADMENU_VELSK_ST>(owner);
    if (key == app::OYSETUP::KRUDURAZ) return std::make_unique<editions::TAMOCADMENU_RUDURAZ>(owner);
    if (app::dbServerEdition()) return std::make_unique<editions::MVLTMENU_US>(owner);
    if (app && app->_XLUK) return std::make_unique<editions::TAMOCADMENU_UK>(owner);
    return std::make_unique<app::TAMOCADMENU>(owner);
}

// What the project choice changes on the main window: menu state, caption
// and the lock-overview command.
class ProjectWindowLink : public data::CadProjectWindowLink {
public:
    explicit ProjectWindowLink(TAMOCADWINDOW* w) : w_(w) {}
    std::string menuName() override { return w_->menu() ? w_->menu()->name() : std::string(); }
    void enableAllItems() override {
        for (int id : w_->itemIds()) w_->enableItem(id, true);
    }
    void disableAllItems() override {
        for (int id : w_->itemIds()) w_->enableItem(id, false);
    }
    void enableItem(int command) override { w_->enableItem(command, true); }
    void setCaption(bool withProject) override { SETGOWINDOWCAPTION(withProject); }
    void checkRltc() override { w_->CHECKRLTC(); }

private:
    TAMOCADWINDOW* w_;
};

}  // namespace

// Refuses the system close while a dialog for the CAD side is open.
class TAMOCADWINDOW::CloseGuard : public QObject {
public:
    explicit CloseGuard(TAMOCADWINDOW* w) : w_(w) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Close && !w_->closing_) {
            if (!w_->QUERYCLOSE()) {
                ev->ignore();
                return true;
            }
            w_->closeNow();
            return false;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    TAMOCADWINDOW* w_;
};

TAMOCADWINDOW::TAMOCADWINDOW(void*) : gui::ShellWindow(mainWindowCaption(false), "ShellWindow") {
    common::AICON_TAMOSYSTEM icon;
    window()->setWindowIcon(QIcon(icon.pixmap()));

    menu_ = chooseMenu(this);
    // The translator items of the English menus stay only in the
    // translator's online mode of an English edition.
    const app::OYSETUP* app = app::appObject();
    const bool uk = app && app->_XLUK;
    const bool online = app::translator() && app::translator()->_XLONLINE();
    if (!uk || !online) {
        if (app::dbServerEdition() || !uk) {
            menu_->DELETEITEM(15184);
            menu_->DELETEITEM(15185);
        } else {
            menu_->DELETEITEM(12897);
            menu_->DELETEITEM(12898);
        }
        // Nor does the command driver run them: they would switch a German
        // program to English.
        withheld_ = {"TRANSLATIONEVENT", "MANTRANSEVENT"};
    }
    menu_->show();

    setTitle(mainWindowCaption(false));
    showClock(true);

    guard_ = new CloseGuard(this);
    window()->installEventFilter(guard_);
    g_mainWindow = this;
    app::setMainWindowHandle(app::handleOf(window()));
    projectLink_ = std::make_unique<ProjectWindowLink>(this);
    data::setCadProjectWindowLink(projectLink_.get());
}

TAMOCADWINDOW::~TAMOCADWINDOW() {
    server_.reset();
    if (&data::cadProjectWindowLink() == projectLink_.get()) data::setCadProjectWindowLink(nullptr);
    if (g_mainWindow == this) {
        g_mainWindow = nullptr;
        app::setMainWindowHandle(0);
    }
    window()->removeEventFilter(guard_);
    delete guard_;
}

bool TAMOCADWINDOW::offers(const std::string& operation) const {
    return withheld_.count(operation) == 0 && userCommand(operation);
}

void TAMOCADWINDOW::command(int id, const std::string& operation) {
    if (operation == "TAMOCADENDE") {
        TAMOCADENDE();
        return;
    }
    if (!offers(operation)) return;
    if (hasMainWindowCommand(operation)) {
        runMainWindowCommand(operation);
        return;
    }
    if (operation == "ABOUTEVENT") {
        app::OYABOUTDIALOG dlg(window());
        dlg.execModal();
        return;
    }
    gui::ShellWindow::command(id, operation);
}

std::int64_t TAMOCADWINDOW::DISPATCH(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    if (message != kServiceMessage) return 0;  // the frame window has nothing to do with other messages
    if (wParam == kServiceEnd) {
        if (g_endOfRun) g_endOfRun();
        gui::runExitRoutine();
        gui::quitEventLoop(0);
        return 0;
    }
    auto* cad = cadlink::TAMOCADCOM::cadApp();
    if (!cad) return 0;
    set_XPTRPARENT(static_cast<app::WindowHandle>(lParam));
    cad->IPCDISPATCH(static_cast<int>(wParam));
    return 0;
}

bool TAMOCADWINDOW::QUERYCLOSE() {
    const app::OYSETUP* app = app::appObject();
    return !(app && app->_XLCADDIALOGOPEN);
}

bool TAMOCADWINDOW::systemClose() {
    window()->close();
    return closed_;
}

void TAMOCADWINDOW::closeNow() {
    if (closed_) return;
    closed_ = true;
    gui::quitEventLoop(0);
}

TAMOCADWINDOW& TAMOCADWINDOW::TAMOCADENDE() {
    closing_ = true;
    window()->close();
    closing_ = false;
    closeNow();
    return *this;
}

TAMOCADWINDOW& TAMOCADWINDOW::FOCUSCLIENT(QWidget* w) {
    if (w) {
        w->raise();
        w->activateWindow();
        w->setFocus();
    }
    return *this;
}

bool TAMOCADWINDOW::CHECKRLTC() {
    if (!startLinks().lockingActive()) {
        const app::OYSETUP* app = app::appObject();
        disableItem(app && app->CLICENSE() == app::OYSETUP::KRUDURAZ ? 16586 : 22780);
    }
    return true;
}

bool TAMOCADWINDOW::serveServiceMessage(const automation::Bus& bus) {
    server_ = std::make_unique<automation::Server>(bus, kWindowPath, kWindowInterface, kIntrospection);
    server_->addMethod("SendMessage", {"uii"}, [this](const automation::Values& a, const automation::ReplyHandle& r) {
        const auto msg = static_cast<std::uint32_t>(automation::toInt(a[0]));
        const auto wParam = automation::toInt(a[1]);
        const auto lParam = automation::toInt(a[2]);
        // The end of the program must not leave the caller without its answer.
        if (msg == kServiceMessage && wParam == kServiceEnd) r->send({automation::Value{std::int32_t{0}}});
        std::int64_t result = 0;
        gui::guarded([&] { result = DISPATCH(msg, wParam, lParam); });
        if (!r->sent()) r->send({automation::Value{static_cast<std::int32_t>(result)}});
    });
    if (!server_->publish()) {
        server_.reset();
        return false;
    }
    return true;
}

std::string mainWindowCaption(bool withProject) {
    const app::OYSETUP* app = app::appObject();
    std::string text = app ? app->CAPPLICATIONNAME() + app->CLICENSEPROMPTSUFFIX()
                           : std::string("MVLT Database Server");
    if (withProject) {
        const app::CP* cp = app::pathMapping();
        const std::string& dir = app::currentProjectDirectory();
        text += "   [" + (cp ? cp->DB2DSP(dir) : dir) + "]";
    }
    return text;
}

bool SETGOWINDOWCAPTION(bool withProject) {
    if (g_mainWindow) g_mainWindow->setTitle(mainWindowCaption(withProject));
    return true;
}

namespace {

// The CAD link's view of the program: the main window's caption and the
// drawing list's logical names on top of the register and table checks.
class ProgramCadShell : public cadlink::CadShell {
public:
    void SETGOWINDOWCAPTION(bool withProject) override { shell::SETGOWINDOWCAPTION(withProject); }
    std::string GETLOGICALDWGNAMEFAST(const std::string& physicalName) override {
        return drawings::GETLOGICALDWGNAMEFAST(physicalName);
    }
};

}  // namespace

void installCadShell() {
    static ProgramCadShell shell;
    cadlink::setCadShell(&shell);
}

void setEndOfRunHook(void (*hook)()) { g_endOfRun = hook; }

TAMOCADWINDOW* mainWindow() { return g_mainWindow; }
std::uintptr_t _XPTRPARENT() { return g_parent; }
void set_XPTRPARENT(std::uintptr_t handle) { g_parent = handle; }

}  // namespace tamo::shell

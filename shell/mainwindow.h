#pragma once
// The program's one top-level window: main menu by edition, caption with
// application name and current project, status bar with the time, and the
// service message through which the CAD side sends service numbers (served
// on the bus beside the automation server).
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "app/ui/menus.h"
#include "platform/automation/bus.h"
#include "platform/gui/shellwindow.h"

namespace tamo::automation {
class Server;
}
namespace tamo::data {
class CadProjectWindowLink;
}

namespace tamo::shell {

// The service message: its message number (WM_USER + 48) and the service
// that ends the program.
inline constexpr std::uint32_t kServiceMessage = 1072;
inline constexpr std::int32_t kServiceEnd = 790;

// Where the service message is served: the automation server's bus name,
// this object path and interface, method "SendMessage"(u msg, i wParam,
// i lParam) -> i.
inline constexpr const char* kWindowPath = "/TAMOCADWINDOW";
inline constexpr const char* kWindowInterface = "tamoCAD.TAMOCADWINDOW";

class TAMOCADWINDOW : public gui::ShellWindow {
public:
    explicit TAMOCADWINDOW(void* owner = nullptr);
    ~TAMOCADWINDOW() override;

    app::MENU* menu() const { return menu_.get(); }

    // A menu, toolbar or accelerator command: the exit command is the
    // window's own; every other operation runs from the table of main-window
    // commands; an operation nobody has does nothing.
    void command(int id, const std::string& operation) override;

    // A window message; 0 for the service message, else the base's answer.
    std::int64_t DISPATCH(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    // TRUE exactly when no dialog for the CAD side is open.
    bool QUERYCLOSE();
    // The system close (title bar): asks QUERYCLOSE; TRUE when it closed.
    bool systemClose();
    // Menu command "Ende": closes without asking.
    TAMOCADWINDOW& TAMOCADENDE();
    bool closed() const { return closed_; }
    TAMOCADWINDOW& FOCUSCLIENT(QWidget* window);
    bool CHECKRLTC();

    // FALSE for a command this edition's menu does not hold.
    bool offers(const std::string& operation) const;

    // Serves the service message on `bus`; false when it cannot.
    bool serveServiceMessage(const automation::Bus& bus);

private:
    void closeNow();

    std::unique_ptr<app::MENU> menu_;
    std::unique_ptr<automation::Server> server_;
    std::unique_ptr<data::CadProjectWindowLink> projectLink_;
    class CloseGuard;
    CloseGuard* guard_ = nullptr;
    bool closed_ = false;
    bool closing_ = false;
    std::set<std::string> withheld_;
};

// Caption of the main window: application name and edition suffix, with
// the current project's display path in brackets; TRUE.
bool SETGOWINDOWCAPTION(bool withProject);
// The caption text SETGOWINDOWCAPTION sets.
std::string mainWindowCaption(bool withProject);

// The parent window the CAD side gave with the last service message (the
// application object's _XPTRPARENT).
std::uintptr_t _XPTRPARENT();
void set_XPTRPARENT(std::uintptr_t handle);

// What the service message that ends the program runs before the exit
// routine: the start routine installs the clean-up of the current run.
void setEndOfRunHook(void (*hook)());

// The main window while it exists.
TAMOCADWINDOW* mainWindow();

// Installs the CAD link's shell: caption of this window, logical drawing names.
void installCadShell();

}  // namespace tamo::shell

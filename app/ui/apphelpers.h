#pragma once
// Small helpers the whole program shares: the search for top-level windows
// by title and class, the message pump for long operations, logical/integer
// conversions, the current document directory, the default VAT rate, the
// read-only marking of an edit, and the released-module lists.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/mbox.h"

namespace tamo::automation {
class Bus;
}

namespace tamo::gui {
class Control;
class Dialog;
}  // namespace tamo::gui

namespace tamo::app {

// One top-level window as the search sees it.
struct TopWindow {
    WindowHandle handle = 0;
    std::string title;
    std::string className;
    bool ownedOrChild = false;  // has a parent or an owner
};

// The top-level windows, topmost first: our own, then those that the source
// below adds (the CAD window and other programs' windows).
std::vector<TopWindow> topLevelWindows();
// Windows of other programs, topmost first. Without a source of its own the
// search asks the bus of the CAD link (the windows the CAD side publishes).
void setForeignWindowSource(std::function<std::vector<TopWindow>()> source);
// The windows published on a bus (handle = the window's id).
std::vector<TopWindow> busWindows(automation::Bus& bus);

WindowHandle GETWINDOWHANDLEVIATITELANDCLASS(const std::string& prefix, const std::string& className, bool topOnly);
WindowHandle GETWINDOWHANDLEVIATITEL(const std::string& prefix, bool topOnly);
WindowHandle GETWINDOWHANDLEVIATITELPART(const std::string& part, bool topOnly);
WindowHandle GETWINDOWHANDLEVIATITELSOFT(const std::string& part, bool topOnly);

// Runs the pending events (of the window's widgets, or all) without waiting.
void YIELDMESSAGELOOP(gui::Dialog* window = nullptr);

inline int LOGIC2INT(bool value) { return value ? 1 : 0; }
inline bool INT2LOGIC(long long value) { return value != 0; }

// The current document directory.
std::string GCDOC();
// The default VAT rate in percent, from DAVUVEZ.INI [Vater Staat] "USt"
// (15, and written there, when missing).
double GETUSTDEFAULT();
bool SETUST(double rate);

// Read-only, text in blue.
bool SETREADONLY(gui::Control& control);

// Released module names from a section of the main settings file.
class OYMODULES {
public:
    virtual ~OYMODULES() = default;
    bool ISMODULEDEFINED(const std::string& name) const;
    // As ISMODULEDEFINED, with a notice when the module is not released.
    bool CHECKMODULEDEFINED(const std::string& name, WindowHandle owner = 0) const;
    const std::vector<std::string>& modules() const { return modules_; }
    const std::string& section() const { return section_; }

protected:
    // INIT: reads the list of the section.
    explicit OYMODULES(std::string section);

private:
    std::string section_;
    std::vector<std::string> modules_;
};

class OXMODULES : public OYMODULES {
public:
    OXMODULES() : OYMODULES("tamoCAD Modules") {}
};

class KXMODULES : public OYMODULES {
public:
    KXMODULES() : OYMODULES("Kalkumax Modules") {}
};

}  // namespace tamo::app

#pragma once
// What the CAD link calls but other subsystems provide: the project and
// drawing services, the table of service numbers, and the operations some
// dialogs offer to services arriving while they wait for the CAD side.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tamo::app {
class _OXBASEDIALOG;
}

namespace tamo::cadlink {

using app::_OXBASEDIALOG;

class TAMOCADCOM;

// Project synchronisation and the drawing methods of the automation server.
// The built-in one does nothing and answers success.
class DrawingServices {
public:
    virtual ~DrawingServices();
    virtual bool SYNCPROJECT() { return true; }
    // After SYNCPROJECT: the CAD side named a folder that is no project
    // while none is open, so nothing can work on a project.
    virtual bool noProjectToWorkOn() const { return false; }
    // After SYNCPROJECT: the CAD side named a drawing outside its project
    // folder; the user was told and the service is not done.
    virtual bool requestRefused() const { return false; }
    // After SYNCPROJECT: the CAD side named an installation drawing that the
    // project has not registered; only the services that register or list
    // drawings work on it, the others tell the user so.
    virtual bool drawingNotRegistered() const { return false; }
    virtual void tellDrawingNotRegistered() {}
    virtual bool SWITCHPROJECT() { return true; }
    // Refreshes the main window for the project after a switch.
    virtual void CHECK_IF_CP_SET() {}
    virtual bool OPENDWG(const std::string& dwg) { return true; }
    virtual bool CLOSEDWG(const std::string& dwg) { return true; }
    virtual void CLOSEDWGS(const std::string& curDwg) {}
    virtual bool RENAMEDWG(const std::string& oldDwg, const std::string& newDwg) { return true; }
    virtual bool SAVEOBJECTS() { return true; }
    virtual bool SAVEDWG() { return true; }
};

// Operations that services 793 and 796 call on the current CAD dialog; the
// raceway dialog implements them.
class CadDialogServices {
public:
    virtual ~CadDialogServices();
    virtual bool CSSGEN() = 0;
    virtual bool CSSINSERTPART() = 0;
};

using DialogFactory = std::function<std::unique_ptr<_OXBASEDIALOG>()>;

// One row of the service table: open a dialog for the CAD side, or run a
// routine (then hand control back unless the row says otherwise).
struct ServiceRow {
    enum class Kind { Dialog, Routine };
    Kind kind = Kind::Routine;
    DialogFactory dialog;
    bool keepCadEnabled = false;
    std::function<void(TAMOCADCOM&)> routine;
    bool handBack = true;

    static ServiceRow openDialog(DialogFactory f, bool keepCadEnabled = false);
    static ServiceRow run(std::function<void(TAMOCADCOM&)> r, bool handBack = true);
};

class ServiceRegistry {
public:
    void add(int service, ServiceRow row);
    void remove(int service);
    const ServiceRow* find(int service) const;

private:
    std::map<int, ServiceRow> rows_;
};

}  // namespace tamo::cadlink

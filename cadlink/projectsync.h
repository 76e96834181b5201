#pragma once
// Following the CAD side's project and drawing: the project synchronisation
// before every service, the explicit project switch, and the drawing methods
// of the automation server (open, rename, close, save). The document manager,
// the workstation lock manager and the main window are reached through the
// small links below, which the subsystems above install; tests plug in fakes.
#include "cadlink/cadservices.h"

#include <memory>
#include <string>

namespace tamo::app {
class DocManagerLink;
}
namespace tamo::objects {
class OXIDOC;
}

namespace tamo::cadlink {

class TAMOCADCOM;

// The one document manager as the CAD link uses it.
class CadDocManager {
public:
    virtual ~CadDocManager();
    // The object database of the current drawing; nullptr when none is open.
    virtual objects::OXIDOC* current() { return nullptr; }
    // TRUE at once when that drawing's database is open; for group "IN" the
    // answer of OPENDOC; for other groups TRUE without opening anything.
    virtual bool SYNC(const std::string& drawing, const std::string& group) { return true; }
    virtual bool OPENDOC(const std::string& drawing) { return false; }
    virtual void CLOSEDOC(const std::string& drawing) {}
    virtual void CLOSEDOCS() {}
    virtual void RENAMEDOC(const std::string& oldDrawing, const std::string& newDrawing) {}
    virtual void RESETROUTINGOBJECT() {}
    // Service 704.
    virtual void SEEKREGION() {}
    // What the defaults store hands the document manager on loading.
    virtual app::DocManagerLink* docManagerLink() { return nullptr; }
    // The objects of the CAD side's object file go to the current drawing's
    // database (SAVEDWG: as the drawing is saved); FALSE when nothing was
    // stored, as without a document manager.
    virtual bool SAVEOBJECTS() { return false; }
    virtual bool SAVEDWG() { return false; }
    // The drawing (database form, without extension) is in the current
    // project's list of installation drawings.
    virtual bool registered(const std::string& drawing) { return true; }
};

// The workstation lock manager as the CAD link uses it; the built-in one is
// the program's lock manager (nothing while there is none).
class CadLockManager {
public:
    virtual ~CadLockManager();
    // The lock manager is running.
    virtual bool active();
    // Releases the lock of one drawing (folder, logical and physical name).
    virtual void unlockDrawing(const std::string& folder, const std::string& logicalName,
                               const std::string& physicalName);
    // Releases the non-persistent file locks of this workstation.
    virtual void UNLOCKCAD();
    // Locks the drawing database for this workstation, the description
    // beginning with `prefix`.
    virtual void lockDrawingDatabase(objects::OXIDOC& doc, const std::string& prefix);
};

// The main window, the project register, the table checks and the drawing
// list as the CAD link uses them. The built-in one calls the register and the
// table checks; it has no main window to caption and no drawing list (the
// shell installs the program's).
class CadShell {
public:
    virtual ~CadShell();
    virtual void SETGOWINDOWCAPTION(bool withProject) {}
    virtual void PNSETLASTLOGIN(const std::string& context, const std::string& directory);
    // The current document directory (the project path for the display).
    virtual std::string GCDOC();
    virtual void CHECK_IF_CP_SET();
    virtual bool CADCHECK_DATABASES();
    // The logical name of a drawing from the CAD-side drawing file
    // PLAN_LIS.CAD; empty when the file or the name is missing.
    virtual std::string GETLOGICALDWGNAMEFAST(const std::string& physicalName) { return {}; }
};

// The links in use; setting nullptr goes back to the built-in ones.
CadDocManager& cadDocManager();
void setCadDocManager(CadDocManager* m);
CadLockManager& cadLockManager();
void setCadLockManager(CadLockManager* m);
CadShell& cadShell();
void setCadShell(CadShell* s);

// The drawing services of the automation object.
class ProjectSync : public DrawingServices {
public:
    explicit ProjectSync(TAMOCADCOM& app) : app_(app) {}

    bool SYNCPROJECT() override;
    bool noProjectToWorkOn() const override { return noProject_; }
    bool requestRefused() const override { return refused_; }
    bool drawingNotRegistered() const override { return !unregistered_.empty(); }
    void tellDrawingNotRegistered() override;
    bool SWITCHPROJECT() override;
    void CHECK_IF_CP_SET() override;
    bool OPENDWG(const std::string& dwg) override;
    bool CLOSEDWG(const std::string& dwg) override;
    void CLOSEDWGS(const std::string& curDwg) override;
    bool RENAMEDWG(const std::string& oldDwg, const std::string& newDwg) override;
    bool SAVEOBJECTS() override;
    bool SAVEDWG() override;

    // A drawing name of the CAD side in database form: separators made
    // native, extension dropped, display path mapped to the database path.
    static std::string drawingInDbForm(const std::string& dwg);

private:
    TAMOCADCOM& app_;
    bool noProject_ = false;
    bool refused_ = false;
    // The installation drawing the CAD side named that the project's list
    // does not hold (display form); empty when it does.
    std::string unregistered_;
};

// Installs ProjectSync as the application object's drawing services.
void installProjectSync(TAMOCADCOM& app);

}  // namespace tamo::cadlink

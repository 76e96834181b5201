#pragma once
// The links of the start and exit routines to subsystems that plug in
// later; below the main window, which asks whether locking is active.
#include <cstdint>

namespace tamo::shell {

// What the start and exit routines call of subsystems that plug in later
// (document manager, workstation lock manager, fitting generator) and of
// the master-table check and the workstation name. Tests use fakes.
class StartLinks {
public:
    virtual ~StartLinks();
    virtual void createDocumentManager() {}
    virtual void destroyDocumentManager() {}
    // Creates the workstation lock manager.
    virtual void createLockManager() {}
    // UNLOCKSTATION of the lock manager (TRUE at start: old locks of this
    // workstation; FALSE at exit).
    virtual void UNLOCKSTATION(bool atStart) {}
    virtual void destroyLockManager() {}
    // The lock manager's LINIT: workstation resource locking is active.
    virtual bool lockingActive() { return false; }
    // Checks and extends the master tables.
    virtual bool CAD_CHECKMAINDATABASES();
    // The workstation name; asks for it over `owner` when MVLT.INI has
    // none. FALSE when that dialog was cancelled.
    virtual bool GETSTATIONID(std::uintptr_t owner) { return true; }
    // Destroys the fitting generator when it was created.
    virtual void destroyFittingGenerator() {}
};
StartLinks& startLinks();
void setStartLinks(StartLinks* links);  // nullptr: the built-in ones

}  // namespace tamo::shell

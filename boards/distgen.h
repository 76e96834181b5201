#pragma once
// The board generation dialog of the result manager and the steps that open
// it: the power-cabling check, the project-wide generation semaphore in
// "OXLOCK.INI", the owner's lock transaction and the cable-manager structure.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "cables/vgenrecs.h"
#include "classification/oyob.h"

namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification

namespace tamo::boards {

// What the generation needs of the result manager window that owns it.
class UVGENOWNER {
public:
    virtual ~UVGENOWNER() = default;
    virtual QWidget* ownerWindow() = 0;
    // The cable evaluation: one record per line of the chosen items.
    virtual bool VGEN(const std::shared_ptr<classification::OYOBS>& cmStructure, cables::OXVGRECS& records,
                      const std::vector<classification::OYOBPTR>& chosen, std::vector<classification::OYOBPTR>& busbars,
                      bool deleteEmpty) = 0;
    virtual void ERRMSG(const std::string& text) = 0;
    virtual void CLEARERRMSG() = 0;
    virtual void DISPLAYERRORS() = 0;
    // The workstation-lock transaction of the evaluation.
    virtual bool LOCKTRANSACTION() { return true; }
    virtual void UNLOCKTRANSACTION() {}
};

// [Semaphores] "DISTGEN" of the project's "OXLOCK.INI". The value is read,
// checked and written under an exclusive lock file, and the running station
// holds a second lock file for as long as it runs, so an entry whose station
// crashed is recognised.
class DISTGENSEMAPHORE {
public:
    enum class State { Acquired, Busy, Stale };
    DISTGENSEMAPHORE(std::string projectDir, std::string station);
    ~DISTGENSEMAPHORE();
    DISTGENSEMAPHORE(const DISTGENSEMAPHORE&) = delete;
    DISTGENSEMAPHORE& operator=(const DISTGENSEMAPHORE&) = delete;

    // Stale: another station's name stands there but no station runs; the
    // semaphore is not taken until TAKEOVER.
    State TRYACQUIRE(std::string& holder);
    bool TAKEOVER();
    // Writes an empty entry (when it is this station's) and lets go.
    void RELEASE();
    bool held() const { return holdFd_ >= 0; }

private:
    std::string iniFile() const;
    std::string dir_, station_;
    int holdFd_ = -1;
};

class UVMANGENWIN : public app::_OXBASEDIALOG {
public:
    UVMANGENWIN(QWidget* owner, bool calledByCad);
};

class UVMANGENDIALOG : public UVMANGENWIN {
public:
    UVMANGENDIALOG(UVGENOWNER& owner, bool calledByCad, std::shared_ptr<classification::OYOBS> cmStructure,
                   std::string mode);
    ~UVMANGENDIALOG() override;

    void REINIT();
    void DISPLAYUV(bool keepList = false);
    void LISTBOXSELECT();
    void PBGEN();
    void PBCLOSE();

    classification::OYOBS* distribution() const { return obs_.get(); }

private:
    classification::OYOBPTR selectedCm() const;

    UVGENOWNER& owner_;
    std::shared_ptr<classification::OYOBS> cm_;
    std::string mode_;
    std::shared_ptr<classification::OYOSYSTEM> system_;
    std::unique_ptr<classification::OYOBS> obs_;
};

// The result manager's steps around the dialog for the mode "1P" or "3P".
bool UVMANGENOPEN(UVGENOWNER& owner, const std::string& mode);

}  // namespace tamo::boards

/*
 * Runs the board generation from the result manager: UVMANGENOPEN checks the configuration, takes
 * the project-wide semaphore and the owner's lock, and shows the dialog between them. The dialog
 * has the owner evaluate the chosen cable-manager item into records and passes these to
 * OXVGBOARDGEN for a new or an existing board. Both locks are given back only after the dialog and
 * its open board structure are gone. The semaphore joins a station name in an ini file with a file
 * lock that the system drops when the process ends.
 */
#include "boards/distgen.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "boards/boardgen.h"
#include "cables/oxcm.h"
#include "cables/oxcmkabzl.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "drawings/oxdwgs.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

constexpr const char* kDgSection = "Semaphores";
constexpr const char* kDgKey = "DISTGEN";

// An exclusive lock on a file, held while it lives.
class DgFileLock {
public:
    // With wait the call blocks until the lock is free; without it a lock held elsewhere leaves
    // fd_ at -1 at once. The lock belongs to this open descriptor, so closing it is what unlocks,
    // also when the process dies. O_CLOEXEC keeps a started program from inheriting the descriptor
    // and prolonging the lock.
    DgFileLock(const std::string& path, bool wait) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~DgFileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Hands the descriptor, and with it the lock, to the caller, who must close it; the destructor
    // then finds -1 and does nothing.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

std::string dgMasterData(const char* name) {
    const app::OYSETUP* s = app::appObject();
    return fs::join(s ? s->CSOFT2() : std::string(), name).string();
}

std::string dgProfile(const char* name) {
    const app::OYSETUP* s = app::appObject();
    return fs::join(s ? s->CPROF() : std::string(), name).string();
}

}  // namespace

// ---- semaphore -----------------------------------------------------------------------------------

DISTGENSEMAPHORE::DISTGENSEMAPHORE(std::string projectDir, std::string station)
    : dir_(std::move(projectDir)), station_(std::move(station)) {}

// Only drops the running lock. The station's name stays in the ini file unless RELEASE ran before,
// and other stations then see it as Stale.
DISTGENSEMAPHORE::~DISTGENSEMAPHORE() {
    if (holdFd_ >= 0) ::close(holdFd_);
}

std::string DISTGENSEMAPHORE::iniFile() const { return fs::join(dir_, "OXLOCK.INI").string(); }

// The update lock comes first, so reading, checking and writing the entry are one step among
// stations. Whether someone runs is decided by the second lock, not by the name: lock taken gives
// Busy, lock free with another station's name gives Stale, and an empty or own name is overwritten
// and gives Acquired. The holder is filled in each case, for the message.
DISTGENSEMAPHORE::State DISTGENSEMAPHORE::TRYACQUIRE(std::string& holder) {
    DgFileLock update(fs::join(dir_, "OXLOCK.INI.LCK").string(), true);
    app::OYINIFILE ini(iniFile());
    holder = common::trimSpaces(ini.GETSTRINGVALUE(kDgSection, kDgKey));
    DgFileLock running(fs::join(dir_, "OXLOCK.DISTGEN.LCK").string(), false);
    if (!running.ok()) return State::Busy;
    // Returning here lets the running lock go again, so TAKEOVER has to win it anew.
    if (!holder.empty() && holder != station_) return State::Stale;
    ini.SETSTRINGVALUE(kDgSection, kDgKey, station_);
    holdFd_ = running.release();
    return State::Acquired;
}

bool DISTGENSEMAPHORE::TAKEOVER() {
    DgFileLock update(fs::join(dir_, "OXLOCK.INI.LCK").string(), true);
    DgFileLock running(fs::join(dir_, "OXLOCK.DISTGEN.LCK").string(), false);
    // While the user was being asked, another station may have started; then nothing is
    // overwritten.
    if (!running.ok()) return false;
    app::OYINIFILE(iniFile()).SETSTRINGVALUE(kDgSection, kDgKey, station_);
    holdFd_ = running.release();
    return true;
}

// The entry is emptied while the running lock is still held. In the opposite order another station
// could enter in between and have its fresh name erased. Without a held lock the call does
// nothing.
void DISTGENSEMAPHORE::RELEASE() {
    if (holdFd_ < 0) return;
    {
        DgFileLock update(fs::join(dir_, "OXLOCK.INI.LCK").string(), true);
        app::OYINIFILE(iniFile()).SETSTRINGVALUE(kDgSection, kDgKey, "");
    }
    ::close(holdFd_);
    holdFd_ = -1;
}

// ---- dialog --------------------------------------------------------------------------------------

UVMANGENWIN::UVMANGENWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "UVManGenWIN", calledByCad) {}

UVMANGENDIALOG::UVMANGENDIALOG(UVGENOWNER& owner, bool calledByCad, std::shared_ptr<classification::OYOBS> cm,
                               std::string mode)
    : UVMANGENWIN(owner.ownerWindow(), calledByCad), owner_(owner), cm_(std::move(cm)), mode_(std::move(mode)) {
    setClassName("UVMANGENDIALOG");
    auto& lb = get<gui::ListBox>("LBCM");
    lb.setTabStops({40});
    get<gui::ListBox>("LBUVMAN").setTabStops({40});
    // Only first-level items are offered. The row shows the external number and the description,
    // while its value keeps the internal number that selectedCm searches for.
    if (cm_ && cm_->_XOOSYSTEM && cm_->_XOOSYSTEM->_XOOZMASK) {
        const auto& mask = *cm_->_XOOSYSTEM->_XOOZMASK;
        for (int i = 1; i <= cm_->IHOWMANY(); ++i) {
            auto item = cm_->GETOBBYINDEX(i);
            if (!item || mask.THISTITELSTUFIG(item->_XCOZ) != 1) continue;
            lb.addItem(mask.TITELOZINTERN2EXTERN(item->_XCOZ) + "\t" + item->_XCDESCR, item->_XCOZ);
        }
    }
    if (lb.itemCount() > 0) lb.setCurrentItemNo(1);
    classification::OYOSYSTEMS systems(dgProfile("OXV.INI"));
    system_ = systems.GETOSYSTEMBYINDEX(1);
    REINIT();
    get<gui::Button>("RBNEW").setChecked(true);
    get<gui::Button>("CBRESERVE").setChecked(true);
    for (const char* n : {"CBNEW", "CBOB3", "CBLOAD", "CBCABLE", "CBSYM"}) get<gui::Button>(n).setChecked(true);
    // The handlers are attached below, so the first state of the buttons and the board list is set
    // by hand.
    DISPLAYUV();
    on("LBCM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    for (const char* n : {"RBNEW", "RBUPDATE", "CBNEW", "CBOB3", "CBLOAD", "CBCABLE", "CBSYM", "CBRESERVE", "CBDEL"})
        on(n, gui::Event::Clicked, [this] { DISPLAYUV(); });
    on("PBGEN", gui::Event::Clicked, [this] { PBGEN(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
}

UVMANGENDIALOG::~UVMANGENDIALOG() = default;

// Drops the old structure before the same table is opened again, so a board just written is seen.
// Mode "3P" reads UVSTRUCT3P.DBF. Without an ordering system obs_ stays null, which DISPLAYUV
// allows for.
void UVMANGENDIALOG::REINIT() {
    obs_.reset();
    if (!system_) return;
    obs_ = std::make_unique<classification::OYOBS>(
        fs::join(app::currentProjectDirectory(), "UVSTRUCT" + mode_ + ".DBF").string(), system_);
}

classification::OYOBPTR UVMANGENDIALOG::selectedCm() const {
    const auto& lb = get<gui::ListBox>("LBCM");
    const int no = lb.currentItemNo();
    return no > 0 && cm_ ? cm_->SEEKOB(lb.itemValue(no)) : nullptr;
}

// Brings the board list and the buttons in line with the chosen item. A new board shows one row
// with its future name; an update lists the existing boards, and keepList then leaves the rows as
// they are and only moves the selection.
void UVMANGENDIALOG::DISPLAYUV(bool keepList) {
    const bool isNew = get<gui::Button>("RBNEW").isChecked();
    for (const char* n : {"CBNEW", "CBOB3", "CBLOAD", "CBCABLE", "CBSYM"}) get<gui::Button>(n).setEnabled(!isNew);
    auto& uv = get<gui::ListBox>("LBUVMAN");
    auto& gen = get<gui::Button>("PBGEN");
    const auto item = selectedCm();
    if (get<gui::ListBox>("LBCM").itemCount() == 0 || !item) {
        gen.disable();
        uv.disable();
        return;
    }
    uv.enable();
    const std::string descr = item->_XCDESCR;
    if (isNew) {
        std::string name;
        // Takes the first free number: with "Hall (1)" and "Hall (2)" present the name becomes
        // "Hall (3)". Without a structure it is "(1)".
        for (int j = 1;; ++j) {
            name = descr + " (" + std::to_string(j) + ")";
            if (!obs_ || !obs_->SEEKLITERAL(name)) break;
        }
        uv.clear();
        uv.addItem(app::_T("Neu") + "\t" + name, "");
        uv.setCurrentItemNo(1);
        gen.enable();
        return;
    }
    if (!keepList) {
        uv.clear();
        if (obs_ && obs_->_XOOSYSTEM && obs_->_XOOSYSTEM->_XOOZMASK) {
            const auto& mask = *obs_->_XOOSYSTEM->_XOOZMASK;
            for (int i = 1; i <= obs_->IHOWMANY(); ++i) {
                auto b = obs_->GETOBBYINDEX(i);
                if (!b || mask.THISTITELSTUFIG(b->_XCOZ) != 1) continue;
                uv.addItem(mask.TITELOZINTERN2EXTERN(b->_XCOZ) + "\t" + b->_XCDESCR, b->_XCOZ);
            }
        }
        if (uv.itemCount() > 0) uv.setCurrentItemNo(1);
    }
    // Searching from the end picks the last board whose row contains the item's description, so
    // "Hall (2)" is preferred to "Hall (1)". Without a match the selection stays.
    for (int i = uv.itemCount(); i >= 1; --i)
        if (uv.itemText(i).find(descr) != std::string::npos) {
            uv.setCurrentItemNo(i);
            break;
        }
    // An update with none of its five parts ticked would have nothing to do, so the button is
    // disabled.
    bool any = false;
    for (const char* n : {"CBNEW", "CBOB3", "CBLOAD", "CBCABLE", "CBSYM"}) any = any || get<gui::Button>(n).isChecked();
    gen.setEnabled(uv.itemCount() > 0 && any);
}

// The existing boards do not depend on the cable-manager item, so in update mode the rows are kept
// and only the preselection follows.
void UVMANGENDIALOG::LISTBOXSELECT() { DISPLAYUV(!get<gui::Button>("RBNEW").isChecked()); }

// Evaluates the chosen item first and asks before anything goes into the distribution manager. If
// the evaluation returns false the dialog simply stays open; if the user declines, the records are
// discarded with this call.
void UVMANGENDIALOG::PBGEN() {
    const auto item = selectedCm();
    if (!item || !cm_) return;
    std::vector<classification::OYOBPTR> busbars;
    cables::OXVGRECS records;
    if (!owner_.VGEN(cm_, records, {item}, busbars, get<gui::Button>("CBDEL").isChecked())) return;
    owner_.CLEARERRMSG();
    // The dialog is hidden during the question and the transfer; a return added between here and
    // the final show() would leave it invisible.
    window()->hide();
    owner_.DISPLAYERRORS();
    const int answer = app::MBOX(app::handleOf(owner_.ownerWindow()),
                                 std::to_string(records.IHOWMANY()) + app::_T(" Stromkreise generiert.") + "\r\n" +
                                     app::_T("Stromkreise in Verteiler-Manager übertragen ?"),
                                 app::_T("Anfrage", "MBOX"), gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL,
                                 true);
    if (answer == gui::IDYES) {
        owner_.ERRMSG("Übergebe Daten ...");
        // gen keeps a reference to records, so records must outlive it. PREPAREGEN comes before
        // either transfer, as both work on the prepared records.
        OXVGBOARDGEN gen(records);
        gen.PREPAREGEN(mode_);
        if (get<gui::Button>("RBNEW").isChecked()) {
            gen.GEN(mode_, busbars);
        } else {
            const auto& uv = get<gui::ListBox>("LBUVMAN");
            const int no = uv.currentItemNo();
            gen.UPDATE(app::handleOf(owner_.ownerWindow()), mode_, busbars, no > 0 ? uv.itemValue(no) : std::string(),
                       get<gui::Button>("CBNEW").isChecked(), get<gui::Button>("CBOB3").isChecked(),
                       get<gui::Button>("CBLOAD").isChecked(), get<gui::Button>("CBCABLE").isChecked(),
                       get<gui::Button>("CBSYM").isChecked());
        }
        owner_.CLEARERRMSG();
        // A write that failed stopped the transfer: the box names the record.
        if (!gen._XCNOTSAVED.empty()) app::NOTSAVED(app::handleOf(owner_.ownerWindow()), gen._XCNOTSAVED);
        // Loads the structure again, so that DISPLAYUV counts the board just created and proposes
        // the next number.
        REINIT();
        if (get<gui::Button>("RBNEW").isChecked()) DISPLAYUV();
    }
    window()->show();
}

void UVMANGENDIALOG::PBCLOSE() { ENDDIALOG(0); }

// ---- the result manager's steps ------------------------------------------------------------------

bool UVMANGENOPEN(UVGENOWNER& owner, const std::string& mode) {
    const app::WindowHandle parent = app::handleOf(owner.ownerWindow());
    classification::OYOSYSTEMS cmSystems(dgMasterData("OXCM.INI"));
    auto cmSystem = cmSystems.GETOSYSTEMBYOZ("001");
    if (!cmSystem) {
        app::MBOX(parent, "Starkstrom-Verkabelung nicht konfiguriert.", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return false;
    }
    std::unique_ptr<DISTGENSEMAPHORE> semaphore;
    // The semaphore is optional: without "Exclusive" in the master OXV.INI the pointer stays null
    // and several stations may generate at once.
    if (app::OYINIFILE(dgMasterData("OXV.INI")).GETBOOLVALUE("GENERATOR", "Exclusive", false)) {
        std::string station;
        data::GETSTATIONID(station);
        semaphore = std::make_unique<DISTGENSEMAPHORE>(app::currentProjectDirectory(), station);
        std::string holder;
        const auto state = semaphore->TRYACQUIRE(holder);
        const std::string busy = app::_T("Diese Funktion wird z.Z. ausgeführt von:") + "\r\n" + holder;
        if (state == DISTGENSEMAPHORE::State::Busy) {
            app::MBOX(parent, busy, "Info", gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
            return false;
        }
        if (state == DISTGENSEMAPHORE::State::Stale) {
            // The station named there runs nothing: its entry is left from a crash.
            const int answer = app::MBOX(
                parent,
                busy + "\r\n" + app::_T("Diese Arbeitsstation führt die Funktion nicht mehr aus. Eintrag löschen ?"),
                app::_T("Anfrage", "MBOX"),
                gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL, true);
            // TAKEOVER is tried only after a yes; a no, or a station that has started meanwhile,
            // ends the call before the owner's lock is requested.
            if (answer != gui::IDYES || !semaphore->TAKEOVER()) return false;
        }
    }
    if (!owner.LOCKTRANSACTION()) {
        if (semaphore) semaphore->RELEASE();
        return false;
    }
    owner.ERRMSG("Verteiler-Generierung ...");
    auto cm = std::make_shared<classification::OYOBS>(fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(),
                                                      cmSystem);
    {
        // The block destroys the dialog, and the structure it holds open, before the locks are
        // given up. A mode other than "1P" is treated as "3P".
        UVMANGENDIALOG dlg(owner, false, cm, mode == "1P" ? "1P" : "3P");
        dlg.SHOW();
    }
    owner.UNLOCKTRANSACTION();
    if (semaphore) semaphore->RELEASE();
    // True means that the dialog was shown, not that a board was generated.
    return true;
}

}  // namespace tamo::boards

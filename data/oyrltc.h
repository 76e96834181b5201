#pragma once
// The workstation lock manager: a lock table shared by every workstation of
// an installation in which each one registers the drawings (and table sets)
// it works on under its workstation name, so that two workstations never
// work on the same drawing. Several resources at once form a transaction;
// when some are held elsewhere the transaction manager asks whether to go on.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"

class QWidget;

namespace tamo::gui {
class ListView;
}
namespace tamo::objects {
class OXIDOC;
}

namespace tamo::data {

class OYRLTC;

// What the lock manager needs of a drawing of the drawing list.
struct RLTCDWG {
    std::string _XCLOGICALNAME;
    std::string _XCPHYSICALNAME;         // without extension
    std::string _XCPATH;                 // the drawing's directory
    std::string _XCDWGWITHOUTEXTENSION;  // directory + "/" + physical name
    std::any cargo;                      // the caller's drawing object, handed back in _XUCARGO
};

// The holder of a resource denied when no station can be named.
inline constexpr const char* kRltcUnknownHolder = "<unbekannt>";

// One lockable resource.
class OYRLTCRES {
public:
    OYRLTCRES() = default;
    // Takes the current record of the lock table; marks the resource denied.
    void READFROMDB(app::OXDBSERVER& db);

    std::string _XCLOCKEDBY;
    std::string _XCRESID;
    std::string _XCRESDESCR;
    std::string _XCPATH;
    std::string _XCLOCKTYPE;
    std::any _XUCARGO;
    bool _XLDENIED = false;
    std::string _XCUSEDBY;
    bool _XLTHISSTATIONDOESNOTLOCK = false;
    bool _XLNOFILE = false;
    std::uint32_t _XIREC = 0;
};
using OYRLTCRESPTR = std::shared_ptr<OYRLTCRES>;

// Several resources locked together.
class OYRLTCTRANS {
public:
    // The lock manager: the program-wide one when none is given.
    explicit OYRLTCTRANS(OYRLTC* manager = nullptr);

    OYRLTCTRANS& ADDRES(OYRLTCRESPTR res);
    int IHOWMANY() const { return static_cast<int>(resources_.size()); }
    OYRLTCRES* GETRESBYINDEX(int n) const;  // 1-based; null outside
    const std::vector<OYRLTCRESPTR>& resources() const { return resources_; }

    // The five columns and two images of the lock lists.
    static void SETUPLV(gui::ListView& lv);
    void RES2LV(gui::ListView& lv) const;

    bool _XLDENYIFNOTCOMPLETE = true;
    bool _XLLOCK = false;
    bool _XLDENIED = false;
    bool _XLANYLOCKED = false;
    bool _XLALLLOCKED = false;
    OYRLTC* _XORLTC = nullptr;

private:
    std::vector<OYRLTCRESPTR> resources_;
};

class OYRLTC {
public:
    static constexpr const char* KFILELOCKNONPERSISTENT = "FLN";
    static constexpr const char* KDBSHAREDLOCKOS = "DSO";
    static constexpr int kResIdWidth = 20;
    static constexpr int kDescrWidth = 30;
    static constexpr int kPathWidth = 220;
    static constexpr int kStationWidth = 20;

    // The lock table lies in the master-data directory (of the settings
    // object unless one is given).
    explicit OYRLTC(std::string masterDir = {});
    ~OYRLTC();
    OYRLTC(const OYRLTC&) = delete;
    OYRLTC& operator=(const OYRLTC&) = delete;

    bool OPENDB();
    bool LOCKRES(OYRLTCRES& res);
    bool SEEKRES(OYRLTCRES& res);
    std::string BUILDRESSEEKSTRING(const OYRLTCRES& res) const;
    bool UNLOCKRES(OYRLTCRES& res);
    // Free this workstation's locks (all, or those the CAD side holds); FALSE
    // when one of them could not be freed (its record declined or not written).
    bool UNLOCKSTATION(bool collect = false);
    bool UNLOCKCAD();
    static std::string TRANSPATH(const std::string& path);
    bool LOCKS2LV(gui::ListView& lv);
    // Owner null: the main window.
    bool REGISTERTRANSACTION(OYRLTCTRANS& trans, QWidget* owner = nullptr);
    bool UNREGISTERTRANSACTION(OYRLTCTRANS& trans);

    OYRLTCRESPTR BUILDRESFROMDWGOBJECT(const RLTCDWG& dwg, const std::string& lockType = KFILELOCKNONPERSISTENT,
                                       bool testOpen = true, const std::string& prefix = {},
                                       bool skipFileCheck = false);
    // A document: its file name (without the database extension) and logical name.
    OYRLTCRESPTR BUILDRESFROMDOCOBJECT(const std::string& fileName, const std::string& logicalName, std::any cargo,
                                       const std::string& lockType = KFILELOCKNONPERSISTENT,
                                       const std::string& prefix = {});
    // Defined in objects/, where the document is known.
    OYRLTCRESPTR BUILDRESFROMDOCOBJECT(objects::OXIDOC& doc, const std::string& lockType = KFILELOCKNONPERSISTENT,
                                       const std::string& prefix = {});
    OYRLTCRESPTR BUILDRESDBSHARED(const std::string& table, const std::string& resId, const std::string& prefix = {});

    void DESTROY();

    // How long a lock of the table or of a record is retried quietly before
    // the retry question (another workstation holds it only for one write).
    static void setLockPatience(int milliseconds);

    const std::string& CSTATIONID() const { return station_; }
    bool LINIT() const { return active_; }
    const std::vector<std::uint32_t>& freeList() const { return free_; }
    std::string tablePath() const;
    app::OXDBSERVER* ODB() const { return db_.get(); }

    std::int16_t _XSIRC = 0;

private:
    // The current record is held (or was last held) by this workstation.
    bool heldByThisStation() const;
    bool recordMatches(const OYRLTCRES& res) const;
    bool lockRecord(std::uint32_t recno, const std::string& recordText);
    bool lockTable();
    void addFree(std::uint32_t recno);
    bool releaseStationRecords(bool collect, bool cadOnly);

    std::string masterDir_;
    std::string station_;
    std::string stationKey_;  // the name as the table holds it
    app::OXDBSERVERPTR db_;
    std::vector<std::uint32_t> free_;
    bool active_ = false;
};

// Shows the transaction manager for the transaction (defined with the
// dialogs); the result code (0: go on).
int showTransactionManager(QWidget* owner, OYRLTCTRANS& trans);

// The program-wide lock manager (null until start-up created it).
OYRLTC* programRltc();
void setProgramRltc(OYRLTC* rltc);

}  // namespace tamo::data

#include "data/oyrltc.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "data/stationid.h"
#include "data/textutil.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::data {

namespace {

OYRLTC* g_programRltc = nullptr;

constexpr const char* kUnknownHolder = kRltcUnknownHolder;
// Another workstation holds the table or a record only for the moment of one
// write; wait that long quietly before asking the user.
std::chrono::milliseconds g_quietWait{3000};

// Cut to the field width (characters) or padded with blanks to it.
std::string fitted(const std::string& s, int width) {
    std::string out = cp::utf8Left(s, static_cast<std::size_t>(width));
    const std::size_t len = cp::utf8Length(out);
    if (len < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - len, ' ');
    return out;
}

// Text as the field keeps it, blanks trimmed: how stored values compare.
std::string asStored(const std::string& s, int width) {
    return common::trimSpaces(cp::utf8Left(s, static_cast<std::size_t>(width)));
}

// A resource's directory as the lock table records it: network form, upper
// case (the index compares exactly, so case differences must not count),
// no trailing separator, so a drawing and its document give the same text.
std::string lockPath(const std::string& dir) {
    std::string p = OYRLTC::TRANSPATH(fs::normalizeSeparators(dir));
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return common::zebUpper(p);
}

const dbf::Structure& lockTableStructure() {
    static const dbf::Structure s = {{"RESUSED", 'C', 1, 0}, {"LOCKEDBY", 'C', 20, 0}, {"LOCKTYPE", 'C', 3, 0},
                                     {"RESID", 'C', 20, 0},  {"RESDESCR", 'C', 30, 0}, {"RESPATH", 'C', 220, 0}};
    return s;
}

// Releases the table's locks however the write ends (a damaged table raises),
// so no other workstation is kept waiting.
struct LockRelease {
    app::OXDBSERVER* db;
    ~LockRelease() { db->unlock(); }
};

bool askRetryLocked(const std::string& text) {
    return app::MBOX(app::OYPARENTWINDOW(), text, "Anfrage", gui::MB_YESNO | gui::MB_ICONQUESTION) == gui::IDYES;
}

}  // namespace

void OYRLTC::setLockPatience(int milliseconds) { g_quietWait = std::chrono::milliseconds(milliseconds); }

OYRLTC* programRltc() { return g_programRltc; }
void setProgramRltc(OYRLTC* rltc) { g_programRltc = rltc; }

// ------------------------------------------------------------ resource

void OYRLTCRES::READFROMDB(app::OXDBSERVER& db) {
    _XLDENIED = true;
    _XCLOCKTYPE = db.getString("LOCKTYPE", true);
    _XCLOCKEDBY = db.getString("LOCKEDBY", true);
    _XCRESID = db.getString("RESID", true);
    _XCRESDESCR = db.getString("RESDESCR", true);
    _XCPATH = db.getString("RESPATH", true);
}

// ------------------------------------------------------------ transaction

OYRLTCTRANS::OYRLTCTRANS(OYRLTC* manager) : _XORLTC(manager ? manager : programRltc()) {}

OYRLTCTRANS& OYRLTCTRANS::ADDRES(OYRLTCRESPTR res) {
    if (res) resources_.push_back(std::move(res));
    return *this;
}

OYRLTCRES* OYRLTCTRANS::GETRESBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return resources_[static_cast<std::size_t>(n - 1)].get();
}

// ------------------------------------------------------------ lock manager

OYRLTC::OYRLTC(std::string masterDir) : masterDir_(std::move(masterDir)) {
    if (masterDir_.empty())
        if (const app::OYSETUP* setup = app::appObject()) masterDir_ = setup->CSOFT2();
    app::OYINIFILE ini(mainSettingsFile());
    active_ = ini.GETBOOLVALUE("RLTC", "IsActive", false);
    // Written back so that the switch shows in the file; best effort.
    (void)ini.SETBOOLVALUE("RLTC", "IsActive", active_);
    std::string name;
    if (!GETSTATIONID(name)) {
        _XSIRC = -1;
        return;
    }
    station_ = name;
    // LOCKEDBY keeps 20 characters: compare with what it can hold.
    stationKey_ = asStored(name, kStationWidth);
    if (active_ && !OPENDB()) _XSIRC = -1;
}

OYRLTC::~OYRLTC() { DESTROY(); }

void OYRLTC::DESTROY() {
    if (db_) {
        app::CLOSEDB(db_.get());
        db_.reset();
    }
}

std::string OYRLTC::tablePath() const { return (fs::Path(masterDir_) / "OYRLTC.DBF").string(); }

bool OYRLTC::OPENDB() {
    const std::string table = tablePath();
    if (!fs::fileExists(table)) {
        // Built under a name of its own and linked into place, so that two
        // workstations starting at once never replace each other's table.
        std::error_code ec;
        std::filesystem::create_directories(masterDir_, ec);
        const std::string tmp = (fs::Path(masterDir_) / ("OYRLTC_" + std::to_string(::getpid()) + ".DBF")).string();
        {
            dbf::Table t;
            if (!t.create(tmp, lockTableStructure(), dbf::Share::Exclusive, cp::CodePage::CP850)) return false;
        }
        ::link(tmp.c_str(), table.c_str());
        std::filesystem::remove(tmp, ec);
    }
    const std::string real = fs::resolvePath(table).string();
    const std::string index = (fs::Path(masterDir_) / "OYRLTC.IX1").string();
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(real, {{fs::resolvePath(index).string(), "RESUSED + RESID + RESPATH"}}, false, db))
        return false;
    db_ = std::move(db);
    db_->setOrder(1);
    return true;
}

std::string OYRLTC::BUILDRESSEEKSTRING(const OYRLTCRES& res) const {
    // The path is padded to its field too: a bare prefix would let
    // /P/DWG find a lock of /P/DWG2.
    return "1" + fitted(res._XCRESID, kResIdWidth) + fitted(res._XCPATH, kPathWidth);
}

bool OYRLTC::heldByThisStation() const { return common::trimSpaces(db_->getString("LOCKEDBY")) == stationKey_; }

bool OYRLTC::recordMatches(const OYRLTCRES& res) const {
    return common::trimSpaces(db_->getString("RESID")) == asStored(res._XCRESID, kResIdWidth) &&
           common::trimSpaces(db_->getString("RESPATH")) == asStored(res._XCPATH, kPathWidth);
}

bool OYRLTC::lockTable() {
    // A table open for reading takes no lock: said once, never retried.
    if (!db_->writable()) return false;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + g_quietWait;
        do {
            if (db_->flock()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < until);
        if (!askRetryLocked("Datenbank: " + db_->path() + ":\r\nz.Z. gesperrt.\r\nWiederholen ?")) return false;
    }
}

bool OYRLTC::lockRecord(std::uint32_t recno, const std::string& recordText) {
    if (!db_->goTo(recno)) return false;
    const auto until = std::chrono::steady_clock::now() + g_quietWait;
    do {
        if (db_->rlock(recno)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
    return db_->LOCKREC(recordText);
}

void OYRLTC::addFree(std::uint32_t recno) {
    for (std::uint32_t n : free_)
        if (n == recno) return;
    free_.push_back(recno);
}

bool OYRLTC::SEEKRES(OYRLTCRES& res) {
    if (!db_) return false;
    db_->setOrder(1);
    if (!db_->seek(BUILDRESSEEKSTRING(res))) return false;
    if (res._XLTHISSTATIONDOESNOTLOCK && heldByThisStation()) {
        res._XLDENIED = false;
        return false;
    }
    return true;
}

bool OYRLTC::LOCKRES(OYRLTCRES& res) {
    if (!active_) {
        res._XLDENIED = false;
        return true;
    }
    // Seek and write under the table's lock: otherwise two workstations can
    // both find the resource free and both take it. Without the table (not
    // opened, or its lock declined) nothing is written.
    if (!db_ || !lockTable()) {
        res._XLDENIED = true;
        res._XCUSEDBY = kUnknownHolder;
        return false;
    }
    LockRelease release{db_.get()};
    if (SEEKRES(res)) {
        res._XLDENIED = true;
        res._XCUSEDBY = common::trimSpaces(db_->getString("LOCKEDBY"));
        return false;
    }
    if (res._XLDENIED) return false;
    std::uint32_t recno = 0;
    while (recno == 0 && !free_.empty()) {
        const std::uint32_t n = free_.back();
        free_.pop_back();
        // Under the table lock the record is read anew: reuse it only when
        // it is still a free record of this workstation.
        if (db_->goTo(n) && !db_->eof() && db_->getString("RESUSED") == "0" && heldByThisStation()) recno = n;
    }
    if (recno == 0) {
        if (!db_->appendBlank()) {
            res._XLDENIED = true;
            res._XCUSEDBY = kUnknownHolder;
            return false;
        }
        recno = db_->recNo();
    }
    bool ok = db_->FIELDPUT("RESUSED", Value("1"));
    ok = db_->FIELDPUT("LOCKEDBY", Value(res._XCLOCKEDBY.empty() ? station_ : res._XCLOCKEDBY)) && ok;
    ok = db_->FIELDPUT("LOCKTYPE", Value(res._XCLOCKTYPE)) && ok;
    ok = db_->FIELDPUT("RESID", Value(res._XCRESID)) && ok;
    ok = db_->FIELDPUT("RESDESCR", Value(res._XCRESDESCR)) && ok;
    ok = db_->FIELDPUT("RESPATH", Value(res._XCPATH)) && ok;
    ok = db_->commit() && ok;
    if (!ok) {
        res._XLDENIED = true;
        res._XCUSEDBY = kUnknownHolder;
        return false;
    }
    res._XIREC = recno;
    res._XLDENIED = false;
    return true;
}

bool OYRLTC::UNLOCKRES(OYRLTCRES& res) {
    if (!active_) return true;
    if (!db_) return false;
    std::uint32_t recno = res._XIREC;
    if (recno == 0) {
        // By seek: the lock of this workstation on the resource, never
        // another workstation's (the CAD side's close report names only the drawing).
        const std::string key = BUILDRESSEEKSTRING(res);
        db_->setOrder(1);
        if (!db_->seek(key)) return false;
        while (!db_->eof()) {
            if (heldByThisStation()) {
                recno = db_->recNo();
                break;
            }
            if (!db_->skip(1) || db_->eof()) break;
            if (db_->getString("RESUSED") != "1" || !recordMatches(res)) break;
        }
        if (recno == 0) return false;
    }
    if (!lockRecord(recno, res._XCRESID)) return false;  // declined: nothing written
    LockRelease release{db_.get()};
    // Read anew under the lock: free only a lock of this resource that this
    // workstation still holds, and only once.
    if (db_->getString("RESUSED") != "1" || !heldByThisStation() || !recordMatches(res)) return false;
    if (!db_->FIELDPUT("RESUSED", Value("0")) || !db_->commit()) return false;
    addFree(recno);
    return true;
}

bool OYRLTC::releaseStationRecords(bool collect, bool cadOnly) {
    db_->setOrder(0);
    db_->goTop();
    // A lock of this workstation that could not be taken back (its record
    // declined or not written) makes the answer FALSE; the others go on.
    bool all = true;
    while (!db_->eof()) {
        const std::uint32_t recno = db_->recNo();
        const bool candidate = heldByThisStation() &&
                               (!cadOnly || (common::trimSpaces(db_->getString("LOCKTYPE")) == KFILELOCKNONPERSISTENT &&
                                             db_->getString("RESUSED") == "1"));
        if (candidate && lockRecord(recno, common::trimSpaces(db_->getString("RESID")))) {
            // The record may have changed before the lock: look again.
            if (heldByThisStation()) {
                const bool used = db_->getString("RESUSED") == "1";
                bool ok = true;
                if (used && (!cadOnly || common::trimSpaces(db_->getString("LOCKTYPE")) == KFILELOCKNONPERSISTENT)) {
                    ok = db_->FIELDPUT("RESUSED", Value("0")) && db_->commit();
                    if (ok && cadOnly) addFree(recno);
                }
                if (ok && collect) addFree(recno);
                if (!ok) all = false;
            }
            db_->unlock();
            db_->goTo(recno);
        } else if (candidate) {
            all = false;
        }
        if (!db_->skip(1)) break;
    }
    db_->setOrder(1);
    return all;
}

bool OYRLTC::UNLOCKSTATION(bool collect) {
    if (!active_ || !db_) return true;
    if (collect) free_.clear();
    return releaseStationRecords(collect, false);
}

bool OYRLTC::UNLOCKCAD() {
    if (!active_ || !db_) return true;
    return releaseStationRecords(false, true);
}

std::string OYRLTC::TRANSPATH(const std::string& path) { return fs::toUncPath(path); }

bool OYRLTC::REGISTERTRANSACTION(OYRLTCTRANS& trans, QWidget* owner) {
    if (!active_) {
        trans._XLALLLOCKED = false;
        trans._XLANYLOCKED = false;
        for (const auto& r : trans.resources()) r->_XLDENIED = false;
        return true;
    }
    trans._XLALLLOCKED = true;
    trans._XLANYLOCKED = false;
    for (const auto& r : trans.resources()) {
        LOCKRES(*r);
        if (r->_XLDENIED)
            trans._XLANYLOCKED = true;
        else
            trans._XLALLLOCKED = false;
    }
    if (!trans._XLANYLOCKED) return true;
    if (!owner) owner = app::ownWidgetOf(app::mainWindowHandle());
    if (showTransactionManager(owner, trans) == 0) return true;
    trans._XLDENIED = true;
    UNREGISTERTRANSACTION(trans);
    return false;
}

bool OYRLTC::UNREGISTERTRANSACTION(OYRLTCTRANS& trans) {
    if (!active_) return true;
    for (const auto& r : trans.resources())
        if (!r->_XLDENIED && r->_XIREC != 0) UNLOCKRES(*r);
    return true;
}

OYRLTCRESPTR OYRLTC::BUILDRESFROMDWGOBJECT(const RLTCDWG& dwg, const std::string& lockType, bool testOpen,
                                           const std::string& prefix, bool skipFileCheck) {
    auto res = std::make_shared<OYRLTCRES>();
    std::string usedPrefix = prefix;
    const std::string file = fs::normalizeSeparators(dwg._XCDWGWITHOUTEXTENSION) + ".DWG";
    const bool exists = fs::fileExists(file);
    if (testOpen) {
        // A drawing counts as open in a CAD host when some process holds it in use.
        if (!exists || fs::isFileInUse(fs::resolvePath(file))) {
            res->_XLDENIED = true;
            res->_XCUSEDBY = kUnknownHolder;
            usedPrefix = "AutoCAD";
        }
    }
    if (!skipFileCheck && !exists) res->_XLNOFILE = true;
    res->_XCLOCKEDBY = station_;
    res->_XCPATH = lockPath(dwg._XCPATH);
    res->_XCRESDESCR = usedPrefix.empty() ? dwg._XCPHYSICALNAME : usedPrefix + " | " + dwg._XCPHYSICALNAME;
    res->_XCLOCKTYPE = lockType;
    res->_XCRESID = dwg._XCLOGICALNAME;
    res->_XUCARGO = dwg.cargo;
    return res;
}

OYRLTCRESPTR OYRLTC::BUILDRESFROMDOCOBJECT(const std::string& fileName, const std::string& logicalName, std::any cargo,
                                           const std::string& lockType, const std::string& prefix) {
    auto res = std::make_shared<OYRLTCRES>();
    const std::string file = fs::normalizeSeparators(fileName);
    const std::string name = fs::baseNameOf(file);
    res->_XCLOCKEDBY = station_;
    res->_XCPATH = lockPath(fs::folderOf(file));
    res->_XCRESDESCR = prefix.empty() ? name : prefix + " | " + name;
    res->_XCLOCKTYPE = lockType;
    res->_XCRESID = logicalName;
    res->_XUCARGO = std::move(cargo);
    return res;
}

OYRLTCRESPTR OYRLTC::BUILDRESDBSHARED(const std::string& table, const std::string& resId, const std::string& prefix) {
    auto res = std::make_shared<OYRLTCRES>();
    {
        app::OXDBSERVER db;
        if (!fs::fileExists(table) || !db.open(fs::resolvePath(table).string(), dbf::Share::Shared)) {
            res->_XLDENIED = true;
            res->_XCUSEDBY = kUnknownHolder;
        }
    }
    const std::string file = fs::normalizeSeparators(table);
    const std::string name = fs::fileNameOf(file);
    res->_XCLOCKEDBY = station_;
    res->_XCPATH = fs::folderOf(file);
    res->_XCRESDESCR = prefix.empty() ? name : prefix + " | " + name;
    res->_XCLOCKTYPE = KDBSHAREDLOCKOS;
    res->_XCRESID = resId;
    res->_XUCARGO = table;
    return res;
}

}  // namespace tamo::data

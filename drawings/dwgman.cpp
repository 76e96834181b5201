/*
 * Keeps the project's drawing list in the shared table PLAN_LIS.DBF and writes the text files
 * about it that the CAD side reads. The constructor opens the table, takes its settings from the
 * group tree and repairs the rows' groups; if the open fails, db_ stays null and the table methods
 * return early. Nearly all of them move the one cursor of db_, and hits are turned into OXDWG
 * objects at that cursor, so a caller must not count on the position after a call. Numbers are
 * given out and checked under a lock of the whole table, other changes under a record lock.
 */
#include "drawings/dwgman.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/errorhandler.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/drawutil.h"
#include "drawings/tablelock.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"

namespace tamo::drawings {

namespace {

using util::cadExtension;
using util::displayFile;

namespace sfs = std::filesystem;

// Sorts by group, then type, then number. str(NR,5) pads on the left, so 7 becomes "    7" and 12
// becomes "   12", and the text order equals the numeric one.
constexpr const char* kKeyExpr = "OZ + ART + str(NR,5)";

// Asked anew on each call, so the path follows the current project while the open table stays the
// one it was opened from.
std::string tableDir() { return app::currentProjectDirectory(); }

// Without a path mapping the stored path is also the one to display.
std::string displayDir(const std::string& path) {
    const app::CP* cp = app::pathMapping();
    return cp ? cp->DB2DSP(path) : path;
}

// Case does not matter, and an empty search text is found in any field.
bool contains(const std::string& field, const std::string& text) {
    return fs::foldCase(field).find(fs::foldCase(text)) != std::string::npos;
}

// Restores the table's order and position when a scan is done.
class KeepOrder {
public:
    // Order 0 is the natural record order. Only the order is put back here; a caller that needs
    // its record again saves recNo() itself, as PROCESSOBNOTIFICATIONS does.
    KeepOrder(app::OXDBSERVER& t, int order) : t_(t), order_(t.order()) { t_.setOrder(order); }
    ~KeepOrder() { t_.setOrder(order_); }

private:
    // Held by reference, so the table must stay open until the guard is gone.
    app::OXDBSERVER& t_;
    int order_;
};

// True only when the folder can also be listed: one that exists but refuses access counts as
// unreadable. The error_code forms keep a lost network path from throwing.
bool readableFolder(const std::string& dir) {
    std::error_code ec;
    const sfs::path p = fs::resolvePath(dir);
    if (!sfs::is_directory(p, ec)) return false;
    sfs::directory_iterator it(p, ec);
    return !ec;
}

}  // namespace

// The tree is only borrowed. A caller sees a failed open by _XSIRC = -1. SETUP has to come before
// FIXGROUPS, because the repair writes the default groups that SETUP reads.
DWGMAN::DWGMAN(classification::OYOBS* tree, bool noRepair, bool noSettings) : tree_(tree) {
    const std::string base = tableDir() + "/PLAN_LIS";
    if (!app::OPENDBSHARED(base + ".DBF", {{base + ".NTX", kKeyExpr}}, false, db_)) {
        db_.reset();
        _XSIRC = -1;
        return;
    }
    if (!noSettings) SETUP();
    // A repair that could not be written is tried again at the next open.
    if (!noRepair) FIXGROUPS();
}

DWGMAN::~DWGMAN() { DESTROY(); }

// May be called more than once: after the first call db_ is null and nothing is closed again.
void DWGMAN::DESTROY() {
    if (db_) app::CLOSEDB(db_.get());
    db_.reset();
}

// Reads the settings from the application data of the tree's ordering system. Without a tree or
// system the members keep the values they have.
DWGMAN& DWGMAN::SETUP() {
    if (!tree_ || !tree_->_XOOSYSTEM) return *this;
    const auto& sys = *tree_->_XOOSYSTEM;
    // A flag is stored as text and counts as set when its number is not 0: "1" is true, "0" is
    // false.
    auto flag = [&](const char* key) { return num::val(sys.GETAPPDATA(key)) != 0; };
    _XCINGROUP = sys.GETAPPDATA("IN_GROUP");
    _XC1PGROUP = sys.GETAPPDATA("1P_GROUP");
    _XC3PGROUP = sys.GETAPPDATA("3P_GROUP");
    _XCSOGROUP = sys.GETAPPDATA("SO_GROUP");
    _XCDIAGGROUP = sys.GETAPPDATA("DIAG_GROUP");
    _XCTLISTGROUP = sys.GETAPPDATA("TLIST_GROUP");
    _XL1PPAGE1ONLY = flag("1P_PAGE1_ONLY");
    _XL3PPAGE1ONLY = flag("3P_PAGE1_ONLY");
    _XLSOPAGE1ONLY = flag("SO_PAGE1_ONLY");
    _XLPHYSICALDATE = flag("DWG_PHYSICAL_DATE");
    _XLENABLECHECKINCHECKOUT = flag("ENABLECHECKINCHECKOUT");
    return *this;
}

// Any type other than the three named here, an unknown one included, gets the group of the last
// line.
std::string DWGMAN::defaultGroup(const std::string& type) const {
    if (type == KIN) return _XCINGROUP;
    if (type == K1P) return _XC1PGROUP;
    if (type == K3P) return _XC3PGROUP;
    return _XCSOGROUP;
}

// Builds the drawing from the record under the cursor, so the cursor must be placed first.
OXDWGPTR DWGMAN::recordHere(bool flag) {
    return std::make_shared<OXDWG>(db_.get(), nullptr, std::string(), false, tableDir(), flag);
}

// --- numbering -----------------------------------------------------------------------------

// Numbers must stay unique across workstations: taking a number and writing
// the row happen under one lock of the whole drawing list.
bool DWGMAN::lockForNumbering() { return lockTableWaiting(*db_); }

// Scans the whole table, since the index key starts with the group and the numbers of one type are
// therefore spread over all groups. Without a row of the type the result is 0, so numbering starts
// at 1.
int DWGMAN::highestNumber(const std::string& type, std::uint32_t exceptRecord) {
    KeepOrder keep(*db_, 0);
    int high = 0;
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->recNo() == exceptRecord) continue;
        if (db_->getString("ART") != type) continue;
        high = std::max(high, static_cast<int>(db_->getNumber("NR")));
    }
    return high;
}

// exceptRecord leaves out the row being saved, which would otherwise collide with itself. Records
// count from 1, so 0 leaves out none.
bool DWGMAN::numberTaken(const std::string& type, int number, std::uint32_t exceptRecord) {
    KeepOrder keep(*db_, 0);
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->recNo() == exceptRecord) continue;
        if (db_->getString("ART") == type && static_cast<int>(db_->getNumber("NR")) == number) return true;
    }
    return false;
}

// One more than the highest number, so gaps are not filled: 1, 2 and 5 give 6. The number is not
// reserved; it holds only while the caller keeps the table lock until its row is written, as
// APPENDDWG does.
int DWGMAN::GETNEXTDWGNO(const std::string& type) {
    if (!db_) return -1;
    const int next = highestNumber(type) + 1;
    if (next > KMAXDWG) {
        _XCERRMSG = "Maximale Anzahl Zeichungen pro Gruppe überschritten";
        return -1;
    }
    return next;
}

// Adds a row with the next free number of the type and returns it as a drawing, or null on
// failure. An empty type means KIN.
OXDWGPTR DWGMAN::APPENDDWG(const std::string& typeIn, const std::string& groupOz, int sheet, int of) {
    if (!db_) return nullptr;
    const std::string type = typeIn.empty() ? std::string(KIN) : typeIn;
    // The probe only carries the values through the length check, so that a refusal comes before
    // any lock or new row.
    OXDWG probe;
    probe._XCID = type;
    probe._XCOZ = groupOz;
    probe._XIBLATT = sheet;
    probe._XIVON = of;
    if (!fitsFields(probe)) return nullptr;
    if (!lockForNumbering()) return nullptr;
    const int nr = GETNEXTDWGNO(type);
    // Both failures leave through an unlock, as the lock would keep other workstations from
    // numbering.
    if (nr == -1 || !db_->appendBlank()) {
        db_->unlock();
        return nullptr;
    }
    db_->FIELDPUT("ART", Value(type));
    db_->FIELDPUT("OZ", Value(groupOz));
    db_->FIELDPUT("NR", Value(static_cast<double>(nr)));
    db_->FIELDPUT("IST", Value(static_cast<double>(sheet)));
    db_->FIELDPUT("VON", Value(static_cast<double>(of)));
    // The result is kept first so that the lock is released in either case before the message is
    // made.
    const bool ok = db_->commit();
    db_->unlock();
    if (!ok) {
        _XCERRMSG = app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" + db_->path();
        return nullptr;
    }
    // The cursor still stands on the appended row.
    return recordHere();
}

// A text, number or OZ too long for its field is refused, never cut.
bool DWGMAN::fitsFields(const OXDWG& d) {
    auto textFits = [&](const char* field, const std::string& value) {
        // A field the table does not have is not checked. The length is counted in characters and
        // not in UTF-8 bytes: "Größe" has 7 bytes but fits a field of 5.
        const int pos = db_->fieldPos(field);
        if (pos == 0 || static_cast<int>(cp::utf8Length(value)) <= db_->field(pos).length) return true;
        _XCERRMSG = app::_T("Der Eintrag ist zu lang für das Feld") + " " + field + ".";
        return false;
    };
    auto numberFits = [&](const char* field, long long value) {
        const int pos = db_->fieldPos(field);
        if (pos == 0) return true;
        // The limit is ten to the power of the field length. With length 3 it is 1000, so 999
        // passes and 1000 is refused, as is a negative number.
        long long limit = 1;
        for (int i = 0; i < db_->field(pos).length; ++i) limit *= 10;
        if (value >= 0 && value < limit) return true;
        _XCERRMSG = app::_T("Der Eintrag ist zu lang für das Feld") + " " + field + ".";
        return false;
    };
    // Stops at the first value that does not fit, so _XCERRMSG names that field. The two histories
    // and EXTDWG, which are read as memos, are not measured.
    return textFits("ART", d._XCID) && textFits("FNAME", d._XCPHYSICALNAME) && textFits("OZ", d._XCOZ) &&
           textFits("ZVDESCR", d._XCZVDESCR) && textFits("ZVDESCR2", d._XCZVDESCR2) &&
           textFits("ZVDESCR3", d._XCZVDESCR3) && textFits("ZVNRI", d._XCZVNRI) && textFits("ZVNRE", d._XCZVNRE) &&
           textFits("ZVNREIND", d._XCZVNREIND) && textFits("ZVLINK", d._XCZVLINK) && textFits("ZVSIZE", d._XCZVSIZE) &&
           textFits("ZVSCALE", d._XCZVSCALE) && numberFits("NR", d._XINR) && numberFits("IST", d._XIBLATT) &&
           numberFits("VON", d._XIVON);
}

// Writes a drawing as a new row or over its own record. False means it was not saved; _XCERRMSG is
// cleared at the start and filled for some of the failures only, so it can be empty then.
bool DWGMAN::SAVEDWG(OXDWG& d, bool isNew) {
    if (!db_) return false;
    _XCERRMSG.clear();
    if (!fitsFields(d)) return false;
    const auto rec = static_cast<std::uint32_t>(d._XIRECNO);
    // A new row needs the table lock, an existing one only when its type or number differs from
    // the stored row. A changed title alone takes just the record lock and does not hold up the
    // numbering elsewhere.
    bool numbering = isNew;
    if (!isNew) {
        // Record number 0 means the drawing was not saved yet; a row that has been deleted
        // meanwhile is not revived.
        if (rec == 0 || !db_->goTo(rec) || db_->eof() || db_->deleted()) return false;
        numbering = db_->getString("ART") != d._XCID || static_cast<int>(db_->getNumber("NR")) != d._XINR;
    }
    if (numbering) {
        // A number taken elsewhere in the meantime is not written twice.
        if (!lockForNumbering()) return false;
        // Checked after the lock is held, since before it another workstation could still take the
        // number.
        if (numberTaken(d._XCID, d._XINR, isNew ? 0 : rec)) {
            db_->unlock();
            _XCERRMSG = app::_T("Die Zeichnungsnummer ist bereits vergeben:") + " " + logicalDwgName(d._XCID, d._XINR);
            return false;
        }
    }
    if (isNew) {
        if (!db_->appendBlank()) {
            db_->unlock();
            return false;
        }
    } else {
        // The scan in numberTaken has moved the cursor, so the row is sought again before it is
        // locked and written.
        db_->goTo(rec);
        if (!db_->LOCKREC()) {
            db_->unlock();
            return false;
        }
    }
    // The creation date is set for a new row only; later saves leave it alone. A date that cannot
    // be put makes the save fail, and the commit below is then skipped.
    bool ok = !isNew || db_->putDate("ERST_DATUM", Date::today().dtos());
    db_->FIELDPUT("ART", Value(d._XCID));
    db_->FIELDPUT("NR", Value(static_cast<double>(d._XINR)));
    db_->FIELDPUT("FNAME", Value(d._XCPHYSICALNAME));
    db_->FIELDPUT("OZ", Value(d._XCOZ));
    db_->FIELDPUT("ZVMARK", Value(d._XLZVMARK));
    db_->FIELDPUT("ZVDESCR", Value(d._XCZVDESCR));
    db_->FIELDPUT("ZVDESCR2", Value(d._XCZVDESCR2));
    db_->FIELDPUT("ZVDESCR3", Value(d._XCZVDESCR3));
    db_->FIELDPUT("ZVNRI", Value(d._XCZVNRI));
    db_->FIELDPUT("ZVNRE", Value(d._XCZVNRE));
    db_->FIELDPUT("ZVNREIND", Value(d._XCZVNREIND));
    db_->FIELDPUT("ZVLINK", Value(d._XCZVLINK));
    db_->FIELDPUT("ZVSIZE", Value(d._XCZVSIZE));
    db_->FIELDPUT("ZVSCALE", Value(d._XCZVSCALE));
    db_->FIELDPUT("ZVINDEX", Value(d.INDEXARRAY2MEMO()));
    db_->FIELDPUT("ZVINOUT", Value(d.INOUTARRAY2MEMO()));
    db_->FIELDPUT("IST", Value(static_cast<double>(d._XIBLATT)));
    db_->FIELDPUT("VON", Value(static_cast<double>(d._XIVON)));
    db_->FIELDPUT("EXTDWG", Value(d._XCEXTDWG));
    ok = ok && db_->commit();
    // A new row whose write failed (the record, its memo or an index) is
    // taken back under its lock, so the list holds no drawing the box says
    // was not entered.
    if (!ok && isNew && !withdrawAppended()) {
        _XCERRMSG = app::_T("Die Zeile der Zeichnung ist womöglich in der Zeichnungsliste geblieben.", "MBOX");
    }
    db_->unlock();
    if (!ok) return false;
    // The drawing learns its record number, so that its next save updates this row.
    d._XIRECNO = static_cast<std::int32_t>(db_->recNo());
    return true;
}

// The failure that stopped the save stays the one noted for the box.
bool DWGMAN::withdrawAppended() {
    // Read first, because the clean-up below writes too and could put a failure of its own in its
    // place; it is noted again at the end.
    const auto failure = fs::lastWriteFailure();
    db_->dropChange();
    if (db_->eof()) return true;  // the append itself was given up
    // Appending has succeeded up to here, so the row is removed by an ordinary deletion. If that
    // cannot be written either, the pending change is dropped and the result false tells SAVEDWG
    // that the row may remain.
    const bool gone = db_->deleteRecord() && db_->commit();
    if (!gone) db_->dropChange();
    if (failure) fs::noteWriteFailure(failure->file, failure->error);
    return gone;
}

// Removes the row from the list only; the files of the drawing are not touched. A drawing without
// a record number, or one whose record cannot be reached, gives false.
bool DWGMAN::DELETEDWG(const OXDWG& d) {
    if (!db_ || d._XIRECNO <= 0) return false;
    if (!db_->goTo(static_cast<std::uint32_t>(d._XIRECNO)) || db_->eof()) return false;
    const bool ok = db_->DELETEWITHLOCK() && db_->commit();
    db_->unlock();
    return ok;
}

// Brings a drawing up to the stored state and leaves it as it is when its row cannot be reached.
// Both histories are rebuilt from the memo text that SAVEDWG writes, so unsaved entries in them
// are lost.
void DWGMAN::RELOADDWG(OXDWG& d) {
    if (!db_ || d._XIRECNO <= 0) return;
    if (!db_->goTo(static_cast<std::uint32_t>(d._XIRECNO)) || db_->eof()) return;
    d.GETLINKEDDATA(*db_, *this);
    d.INDEXMEMO2ARRAY(db_->getMemo("ZVINDEX"));
    d.INOUTMEMO2ARRAY(db_->getMemo("ZVINOUT"));
}

// --- copying files ---------------------------------------------------------------------------

std::string DWGMAN::COPYDWG(const std::string& source, const std::string& targetIn) {
    // These files are copied along with the CAD file. The longer list below is used only to test a
    // name: a leftover .KLM or .KX1 makes it taken, though such files are not copied.
    static const char* const kDbFiles[] = {".TDB", ".EX1", ".DBT", ".MAS"};
    static const char* const kTargetFiles[] = {".TDB", ".EX1", ".DBT", ".MAS", ".KLM", ".KX1"};
    const std::string ext = cadExtension();
    std::string drive, dir, name, e;
    common::OXSPLITPATH(targetIn + ext, drive, dir, name, e);
    std::string target = targetIn;
    // The CAD file is looked for under the displayed path, the database files under the path as
    // given.
    auto cadFile = [&](const std::string& base) { return displayFile(base) + ext; };
    // The database the program holds open for the drawing on the CAD side.
    const objects::OXIDOCMANAGER* dm = objects::docManager();
    const std::string openDb = dm && dm->_XODOC ? dm->_XODOC->tablePath() : std::string();
    // A name is taken when any file of a drawing lies there, when a row of
    // the drawing list names it (its CAD file may lie elsewhere) or when it
    // is the open drawing's: a copy never replaces a drawing's data.
    auto taken = [&](const std::string& base) {
        if (fs::fileExists(cadFile(base))) return true;
        for (const char* x : kTargetFiles)
            if (fs::fileExists(base + x)) return true;
        if (!openDb.empty() && fs::equalPaths(openDb, base + ".TDB")) return true;
        std::string bd, bdir, bname, be;
        common::OXSPLITPATH(base + ext, bd, bdir, bname, be);
        // Rows of the list speak only for names in the project folder; a target elsewhere is
        // judged by its files and the open database.
        if (db_ && fs::equalPaths(bd + bdir, app::currentProjectDirectory() + "/")) {
            OXDWGPTR row = SEEKDWGPHYSICAL(bname);
            // The search returns an empty drawing when nothing is found, so the record number
            // decides and not the pointer.
            if (row && row->_XIRECNO > 0) return true;
        }
        return false;
    };
    if (taken(target)) {
        // Counts up until a name is free: if "Plan" is taken, "Kopie (1) von Plan" is tried, then
        // "Kopie (2) von Plan". Each candidate is built from the first name, as name changes only
        // on success.
        for (int i = 1;; ++i) {
            const std::string candidate = app::_T("Kopie (") + std::to_string(i) + app::_T(") von") + " " + name;
            if (!taken(drive + dir + candidate)) {
                name = candidate;
                target = drive + dir + candidate;
                break;
            }
        }
    }
    // Reached with equal paths only when that name was free, that is, when there are no files to
    // copy.
    if (fs::equalPaths(source, target)) return name;
    // The target is free: no file of it exists, nothing is deleted. The CAD
    // file keeps the spelling of the source's extension, as the CAD side
    // named it.
    const sfs::path sourceCad = fs::resolvePath(cadFile(source));
    // A source without a CAD file is no error; its database files are copied all the same.
    if (fs::fileExists(sourceCad)) {
        const std::string copy = displayFile(target) + sourceCad.extension().string();
        if (!common::COPYFILE32(sourceCad.string(), copy, true)) return {};
        std::error_code ec;
        // The copy of a write-protected drawing would be protected too, so the owner's read and
        // write rights are added. A failure here does not stop the copying.
        sfs::permissions(copy, sfs::perms::owner_read | sfs::perms::owner_write, sfs::perm_options::add, ec);
    }
    // Companion files the source does not have are skipped. The first copy that fails ends the
    // method with an empty name, which is how the caller sees the failure.
    for (const char* x : kDbFiles)
        if (fs::fileExists(source + x) && !common::COPYFILE32(fs::resolvePath(source + x).string(), target + x, true))
            return {};
    return name;
}

// --- searching -------------------------------------------------------------------------------

OXDWGPTR DWGMAN::SEEK(const std::string& text, int mode, const OXDWG* current) {
    if (!db_) return nullptr;
    // The same text and mode again, with a stored drawing as the current one, continue behind it.
    // With hits A and B, the first call returns A, the second call with A as current returns B,
    // and a third with B returns null. Another text or mode starts at the top.
    if (lastMode_ != 0 && mode == lastMode_ && text == lastText_ && current && current->_XIRECNO > 0) {
        db_->goTo(static_cast<std::uint32_t>(current->_XIRECNO));
        db_->skip(1);
    } else {
        db_->goTop();
    }
    lastMode_ = mode;
    lastText_ = text;
    const std::string key = fs::foldCase(common::trimSpaces(text));
    for (; !db_->eof(); db_->skip(1))
        if (OXDWGPTR hit = ISACTIVEREC(mode, key)) return hit;
    return nullptr;
}

// Tests only the record under the cursor and does not move it. An unknown mode matches nothing.
OXDWGPTR DWGMAN::ISACTIVEREC(int mode, const std::string& text, bool flag) {
    if (!db_ || db_->eof()) return nullptr;
    bool hit = false;
    switch (mode) {
    case KSEEKNAME: {
        const std::string f = common::trimSpaces(db_->getString("FNAME"));
        // A row without a file name is left out here, since an empty search text would otherwise
        // match it.
        hit = !f.empty() && contains(f, text);
        break;
    }
    case KSEEKTITLE:
        hit = contains(db_->getString("ZVDESCR"), text) || contains(db_->getString("ZVDESCR2"), text) ||
              contains(db_->getString("ZVDESCR3"), text);
        break;
    case KSEEKZNRI: hit = contains(db_->getString("ZVNRI"), text); break;
    case KSEEKZNRE: hit = contains(db_->getString("ZVNRE"), text); break;
    // The logical name is worked out from the row and not read from a field.
    case KSEEKID: hit = contains(GETLOGICALDWGNAME(*db_), text); break;
    default: break;
    }
    return hit ? recordHere(flag) : nullptr;
}

// Compares the whole name, ignoring case and outer spaces. A miss returns an empty drawing and not
// null as SEEK does, so callers check _XIRECNO.
OXDWGPTR DWGMAN::SEEKDWGPHYSICAL(const std::string& name) {
    if (!db_) return std::make_shared<OXDWG>();
    const std::string key = common::trimSpaces(name);
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        if (fs::equalNoCase(GETPHYSICALDWGNAME(*db_), key)) return recordHere();
    return std::make_shared<OXDWG>();
}

// The same search by the logical name, with the same answer for a miss.
OXDWGPTR DWGMAN::SEEKDWGLOGICAL(const std::string& name) {
    if (!db_) return std::make_shared<OXDWG>();
    const std::string key = common::trimSpaces(name);
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        if (fs::equalNoCase(GETLOGICALDWGNAME(*db_), key)) return recordHere();
    return std::make_shared<OXDWG>();
}

// --- groups ----------------------------------------------------------------------------------

bool DWGMAN::FIXOZ() {
    // Works on the row under the cursor and overwrites whatever group it has, so the caller picks
    // the rows.
    if (!db_ || db_->eof()) return false;
    if (!db_->LOCKREC()) return false;
    db_->FIELDPUT("OZ", Value(defaultGroup(db_->getString("ART"))));
    const bool ok = db_->commit();
    db_->unlock();
    return ok;
}

// Gathers first and changes afterwards: one scan blanks groups the tree does not know and notes
// the rows to drop and to fill, then the noted rows are handled by record number. The result is
// false when a change could not be written.
bool DWGMAN::FIXGROUPS() {
    if (!db_) return false;
    // Rows are only dropped for a missing CAD file when the folder of the
    // CAD files can be read: a folder that is gone or unreadable (a network
    // share that is down) says nothing about the drawings.
    const std::string docFolder = displayDir(tableDir());
    // The files are also not checked when a DMS database directory is set or the program writes
    // debug messages.
    const bool checkFiles = app::dmsDatabaseDirectory().empty() &&
                            !(app::appObject() && app::appObject()->LDEBUGMSG()) && readableFolder(docFolder);
    const std::string ext = cadExtension();
    std::vector<std::uint32_t> missing, blank;
    bool ok = true;
    {
        // Natural order: blanking an OZ must not move the row within the scan.
        KeepOrder keep(*db_, 0);
        for (db_->goTop(); !db_->eof(); db_->skip(1)) {
            const std::string oz = common::trimSpaces(db_->getString("OZ"));
            // A row that cannot be locked keeps its group for now and does not count as a failure.
            if (tree_ && !oz.empty() && !tree_->THISOBEXISTS(oz) && db_->LOCKREC({}, true)) {
                db_->FIELDPUT("OZ", Value(""));
                // The commit stands first in the condition so that it still runs after an earlier
                // row has failed.
                ok = db_->commit() && ok;
                db_->unlock();
            }
            OXDWG d(db_.get(), nullptr, {}, false, tableDir());
            if (checkFiles && !fs::fileExists(d._XCDWGWITHOUTEXTENSION + ext)) missing.push_back(db_->recNo());
            // The field is read again, so rows blanked just above are noted as well.
            if (common::trimSpaces(db_->getString("OZ")).empty()) blank.push_back(db_->recNo());
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            db_->goTo(*it);
            if (db_->DELETEWITHLOCK()) ok = db_->commit() && ok;
            db_->unlock();
        }
        for (std::uint32_t r : blank) {
            // A row can be in both lists; if it was dropped just before, it gets no group.
            if (!db_->goTo(r) || db_->deleted()) continue;
            ok = FIXOZ() && ok;
        }
    }
    return ok;
}

// Carries changes of the group tree over to the rows. An OZ counts as affected when it starts with
// the old one, so the groups below a changed group follow.
void DWGMAN::PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices, const Value&) {
    if (!db_ || notices.empty()) return;
    const std::uint32_t rec = db_->recNo();
    {
        // Natural order is needed because OZ leads the index key: a changed row would move within
        // the index and could be skipped or met twice.
        KeepOrder keep(*db_, 0);
        for (db_->goTop(); !db_->eof(); db_->skip(1)) {
            for (const auto& n : notices) {
                // An empty old OZ would be the start of every row.
                if (!n || n->_XCOZOLD.empty()) continue;
                // Read anew for each notice, so a later notice sees what an earlier one has made
                // of the row.
                const std::string oz = db_->getString("OZ");
                if (oz.compare(0, n->_XCOZOLD.size(), n->_XCOZOLD) != 0) continue;
                if (n->_XSITYPE == classification::OYOBNOTIFICATION::KOZCHANGED) {
                    // Only the start is replaced: with old "01.02" and new "01.05", "01.02.003"
                    // becomes "01.05.003".
                    const std::string moved = n->_XCOZNEW + oz.substr(n->_XCOZOLD.size());
                    if (!db_->LOCKREC()) continue;
                    db_->FIELDPUT("OZ", Value(common::rtrimSpaces(moved)));
                    // Not written: the row keeps an OZ the tree no longer has,
                    // which the repair at the next open (FIXGROUPS) finds.
                    (void)db_->commit();
                    db_->unlock();
                } else if (n->_XSITYPE == classification::OYOBNOTIFICATION::KDELETED) {
                    if (!db_->LOCKREC()) continue;
                    db_->FIELDPUT("OZ", Value(""));
                    // FIXOZ writes the default group over it either way; a
                    // row left behind is found by the repair at the next open.
                    (void)db_->commit();
                    // Unlocked before FIXOZ, which takes its own record lock on the same row.
                    db_->unlock();
                    FIXOZ();
                }
            }
        }
    }
    // Puts the cursor back for the caller; the scan has run to the end of the table.
    if (rec) db_->goTo(rec);
}

// --- CAD-side files --------------------------------------------------------------------------

bool DWGMAN::WRITECADFILE() {
    // Writes one line per drawing, physical name = logical name, into the section that
    // GETLOGICALDWGNAMEFAST reads. Call it after changes to the list, or the file still shows the
    // old names. The cursor is at the end afterwards.
    if (!db_) return false;
    const std::string file = drawingNameFile();
    std::string text = "[ID]\r\n";
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        text += GETPHYSICALDWGNAME(*db_) + "=" + GETLOGICALDWGNAME(*db_) + "\r\n";
    // The second section is written only when check-in and check-out are enabled in the settings.
    if (_XLENABLECHECKINCHECKOUT) {
        text += "[EXT]\r\n";
        for (db_->goTop(); !db_->eof(); db_->skip(1))
            text += GETPHYSICALDWGNAME(*db_) + "=" + common::trimSpaces(db_->getMemo("EXTDWG")) + "\r\n";
    }
    // The text is built in UTF-8 and converted as a whole, so umlauts reach the file as single
    // CP1252 bytes. The file is replaced at once and not line by line.
    if (fs::writeFileAtomic(fs::resolvePath(file), cp::fromUtf8(text, cp::CodePage::CP1252), false)) return true;
    // The callers go on without the file; the log keeps the reason.
    if (app::appObject()) {
        app::ErrorRecord e;
        e.subsystem = "DWGMAN";
        e.function = "WRITECADFILE";
        e.description = "cannot write file";
        e.argument = file;
        fs::writeFileAtomic(app::errorLogPath(), app::ERRORLOGTEXT(e, false, {}, std::time(nullptr)), false);
    }
    return false;
}

namespace {

// The title-block keys of a drawing, in the order they are written.
std::vector<profile::Entry> dwgInfoEntries(const OXDWG& d, bool singleEntry) {
    std::vector<profile::Entry> out;
    const std::string ext = cadExtension();
    // All keys of a drawing go into a section named after its logical name, which keeps several
    // drawings apart in one file.
    const std::string& sec = d._XCLOGICALNAME;
    auto put = [&](const std::string& key, const std::string& value) { out.push_back({sec, key, value}); };
    put("ZNRI", d._XCZVNRI);
    put("ZNRE", d._XCZVNRE);
    put("TITEL", d._XCZVDESCR);
    put("TITEL2", d._XCZVDESCR2);
    put("TITEL3", d._XCZVDESCR3);
    put("BLATT", d._XCZVSIZE);
    put("MASS", d._XCZVSCALE);
    put("IST", std::to_string(d._XIBLATT));
    put("VON", std::to_string(d._XIVON));
    put("DWG", d._XCPHYSICALNAME + ext);
    put("PATH", d._XCPATH);
    put("DATE", d._XCDATE);
    put("PATHDWG", d._XCFULLNAMEWITHOUTEXTENSION + ext);
    put("DWGDATE", d._XCPHYSICALNAME + ext + "   " + d._XCDATE);
    put("PATHDWGDATE", d._XCFULLNAMEWITHOUTEXTENSION + ext + "   " + d._XCDATE);
    bool reverse = false;
    if (app::OYSETUP* s = app::appObject(); s && s->_XODEFAULTS) {
        reverse = s->_XODEFAULTS->GETDEFAULT("DWGINFO_REVERSE", Value(0)).numberOr(0) != 0;
        // The value just read is stored back as 0 or 1, so the project's defaults hold the key
        // from then on.
        s->_XODEFAULTS->SETDEFAULT("DWGINFO_REVERSE", Value(reverse ? 1 : 0));
    } else {
        reverse = objects::docManLinks().projectDefault("DWGINFO_REVERSE", Value(0)).numberOr(0) != 0;
    }
    // Writes one revision under nine keys; the suffix tells the revisions apart.
    auto entry = [&](const OXDWGINDEX& e, const std::string& suffix) {
        put("INDEX" + suffix, e._XCINDEX);
        put("STATUS" + suffix, e._XCSTATUS);
        put("BEARB" + suffix, e._XCBY);
        put("BEARB_DATUM" + suffix, dtoc(e._XDBYDATE));
        put("GEZ" + suffix, e._XCDRAWNBY);
        put("GEZ_DATUM" + suffix, dtoc(e._XDDRAWNDATE));
        put("GEPR" + suffix, e._XCCHK);
        put("GEPR_DATUM" + suffix, dtoc(e._XDCHKDATE));
        put("BEM" + suffix, e._XCNOTE);
    };
    const int n = static_cast<int>(d._XAINDEX.size());
    // The first revision normally appears only under "-ERST". It is also written among the others
    // when it is the only one and the caller asks for that.
    const int first = (n == 1 && singleEntry) ? 1 : 2;
    // Counts from 1, like first and n; the caller has to stay within 1 to n.
    auto at = [&](int k) -> const OXDWGINDEX& { return *d._XAINDEX[static_cast<std::size_t>(k - 1)]; };
    if (!reverse) {
        // The latest revision has no suffix and older ones count up. With 4 entries, 4 goes to
        // "INDEX", 3 to "INDEX-1" and 2 to "INDEX-2".
        for (int k = n; k >= first; --k) entry(at(k), k == n ? std::string() : "-" + std::to_string(n - k));
    } else {
        // Here the numbers rise with age reversed: with 4 entries, 2 goes to "INDEX-1", 3 to
        // "INDEX-2" and 4 to "INDEX-3". "INDEX" without a suffix then comes up only for a single
        // entry.
        for (int k = first; k <= n; ++k) entry(at(k), k == 1 ? std::string() : "-" + std::to_string(k - 1));
    }
    if (n > 0) entry(at(1), "-ERST");
    return out;
}

}  // namespace

// With a file object the values are set in that object; without one they go to the exchange file.
DWGMAN& DWGMAN::WRITEDWGINFO(app::OYINIFILE* file, const OXDWG& d, bool singleEntry) {
    if (!file) {
        (void)WRITEDWGINFOFILE(d, singleEntry);  // the caller that must know asks WRITEDWGINFOFILE
        return *this;
    }
    for (const auto& e : dwgInfoEntries(d, singleEntry)) file->SETSTRINGVALUE(e.section, e.key, e.value);
    return *this;
}

// Without an application object the exchange folder takes the place of the program's temporary
// folder.
std::string DWGMAN::dwgInfoFile() {
    const app::OYSETUP* s = app::appObject();
    return (s ? s->CTEMP() : fs::exchangeFolder().string()) + "/ZV.CAD";
}

bool DWGMAN::WRITEDWGINFOFILE(const OXDWG& d, bool singleEntry) {
    return WRITEDWGINFOFILE(std::vector<const OXDWG*>{&d}, singleEntry);
}

// Gives all drawings the same singleEntry and passes on to the pair form, which does the writing.
bool DWGMAN::WRITEDWGINFOFILE(const std::vector<const OXDWG*>& dwgs, bool singleEntry) {
    std::vector<std::pair<const OXDWG*, bool>> each;
    each.reserve(dwgs.size());
    for (const OXDWG* d : dwgs) each.emplace_back(d, singleEntry);
    return WRITEDWGINFOFILE(each);
}

// Lets each drawing have its own singleEntry. The pointers must not be null. All entries are
// gathered first and written in one go, so one call has to name all drawings the file shall hold.
bool DWGMAN::WRITEDWGINFOFILE(const std::vector<std::pair<const OXDWG*, bool>>& dwgs) {
    std::vector<profile::Entry> entries;
    for (const auto& [d, singleEntry] : dwgs) {
        auto more = dwgInfoEntries(*d, singleEntry);
        entries.insert(entries.end(), more.begin(), more.end());
    }
    // Made anew and put in place whole: the CAD side never reads a cut file.
    return profile::replaceStrings(dwgInfoFile(), entries);
}

std::string DWGMAN::drawingNameFile() { return tableDir() + "/PLAN_LIS.CAD"; }

// --- outside the engine ----------------------------------------------------------------------

std::unique_ptr<classification::OYOBS> openDrawingGroupTree() {
    const app::OYSETUP* s = app::appObject();
    const std::string master = s ? s->CSOFT2() : std::string();
    classification::OYOSYSTEMS systems(master + "/DWGMAN.INI");
    // The first ordering system of the file is used. Without one there is no tree, and the caller
    // has to be ready for null.
    auto sys = systems.GETOSYSTEMBYINDEX(1);
    if (!sys) return nullptr;
    return std::make_unique<classification::OYOBS>(tableDir() + "/DWGMAN.DBF", sys);
}

std::string GETLOGICALDWGNAMEFAST(const std::string& physicalName) {
    // Reads the name from the text file and so needs no open table. It is as recent as the last
    // WRITECADFILE; an unknown name gives an empty text.
    if (physicalName.empty()) return {};
    return profile::getString(fs::resolvePath(tableDir() + "/PLAN_LIS.CAD"), "ID", physicalName, "");
}

std::vector<CadFileEntry> CFGETCADFILES(const std::string& name, int& hostPosition) {
    // The position counts from 1 within the returned list, and 0 means that no file of the CAD
    // host's own format was found.
    hostPosition = 0;
    std::vector<CadFileEntry> out;
    const std::string host = fs::foldCase(cadExtension());
    const app::OYSETUP* s = app::appObject();
    const std::string doc = s ? app::GCDOC() : tableDir();
    for (const char* ext : {".FLX", ".DWG", ".DXF"}) {
        const std::string file = doc + "/" + name + ext;
        if (!fs::fileExists(file)) continue;
        CadFileEntry e;
        e.format = std::string(ext + 1);
        common::GETFILEDATETIME(fs::resolvePath(file).string(), e.date, e.time);
        e.display = e.format + "\t" + e.date + "\t" + e.time;
        out.push_back(e);
        // Only FLX and DWG can be the host's format. With a DWG and a DXF file and a host using
        // .DWG the position is 1; with an FLX file as well it is 2.
        if ((e.format == "FLX" || e.format == "DWG") && host == fs::foldCase(ext))
            hostPosition = static_cast<int>(out.size());
    }
    return out;
}

}  // namespace tamo::drawings

/*
 * Keeps the objects of one drawing in a table of its own, a record per object with the properties
 * as text lines in a memo. The constructor repairs an interrupted reorganisation, creates a
 * missing table and opens it; _XSIRC then tells whether _XODB can be used. Saving normally finds a
 * record by a key built from the record letter and the CAD handle, while the iterations walk the
 * table in natural order and hand active objects to a callback. The methods share the one current
 * record and order of _XODB, so moving either affects whatever runs next.
 */
#include "objects/oxidoc.h"

#include <filesystem>

#include "app/ui/mbox.h"
#include "common/strings.h"
#include "data/oyrltc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::objects {

namespace stdfs = std::filesystem;

namespace {

IDrawingListLink g_noDrawingList;
IDrawingListLink* g_drawingList = &g_noDrawingList;

// Equal to the width of the SEEK fields in tableLayout; a key padded to another width would no
// longer match them.
constexpr int kKeyWidth = 20;

// Blank-padded (and cut) to the key field width, counted in characters.
std::string pad20(std::string_view value) {
    // Characters, not bytes, because a letter such as ü takes two bytes in UTF-8 but one place in
    // the table. "1A3" gets 17 blanks, and a value of 25 characters loses its last five.
    std::string s = cp::utf8Left(value, kKeyWidth);
    const std::size_t n = cp::utf8Length(s);
    if (n < kKeyWidth) s.append(kKeyWidth - n, ' ');
    return s;
}

// REORG compares the number of these fields with its copy. DATA is a memo, so the table is a pair
// of files that must be moved and deleted together.
const dbf::Structure& tableLayout() {
    static const dbf::Structure layout = {
        {"ACTIVE", 'L', 1, 0}, {"RECID", 'C', 1, 0},  {"SEEK1", 'C', 20, 0}, {"SEEK2", 'C', 20, 0},
        {"SEEK3", 'C', 20, 0}, {"SEEK4", 'C', 20, 0}, {"SEEK5", 'C', 20, 0}, {"DATA", 'M', 10, 0},
    };
    return layout;
}

void removeIfExists(const std::string& file) {
    std::error_code ec;
    stdfs::remove(fs::resolvePath(file), ec);
}

// Removes the file under exactly this name (its folder found without regard
// to case): one look-up, no listing of the folder.
void removeExactName(const std::string& file) {
    std::error_code ec;
    const std::string folder = fs::folderOf(file);
    stdfs::remove(folder.empty() ? stdfs::path(file) : fs::resolvePath(folder) / fs::fileNameOf(file), ec);
}

// Removes the file in every spelling of its name the folder holds.
void removeEverySpelling(const std::string& file) {
    std::error_code ec;
    // Each pass removes one spelling and the next look-up finds another; the break ends the loop
    // when a file cannot be removed.
    while (fs::fileExists(file))
        if (!stdfs::remove(fs::resolvePath(file), ec) || ec) break;
}

bool renameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    // The source is found in any letter case, but the target gets exactly the given name.
    stdfs::rename(fs::resolvePath(from), to, ec);
    return !ec;
}

// Names of the files a reorganisation goes through.
std::string reorgBase(const std::string& base) { return base + "_REORG"; }
std::string backupBase(const std::string& base) { return base + "_BAK"; }

}  // namespace

void setDrawingListLink(IDrawingListLink* link) { g_drawingList = link ? link : &g_noDrawingList; }

// --- reading objects from records --------------------------------------------

bool OXIOBJECT::READFROMDB(OXIDOC& db) {
    _XCTYPE = OXIDOC::GETOBJECTTYPEFROMRECTYPE(db._XODB->getString("RECID", true));
    // Lets iterate refill one object for many records without properties of the previous record
    // staying behind.
    _XAPROPS.clear();
    for (const auto& line : detail::splitRecordLines(db._XODB->getMemo("DATA")))
        _XAPROPS.push_back(std::make_shared<OXIPROP>(OXIPROP::FROMLINE(line)));
    return true;
}

bool OXIOBJECTRAW::READFROMDB(OXIDOC& db) {
    _XCTYPE = OXIDOC::GETOBJECTTYPEFROMRECTYPE(db._XODB->getString("RECID", true));
    _XAPROPS = detail::splitRecordLines(db._XODB->getMemo("DATA"));
    _XIREC = static_cast<long>(db._XODB->recNo());
    return true;
}

// --- construction and files --------------------------------------------------

OXIDOC::OXIDOC(const std::string& drawing) {
    // The drawing path is kept as given; files are found without regard to case.
    _XCFILENAME = common::trimSpaces(drawing);
    // Appended to the full name: plan.dwg gives plan.dwg.TDB, and a reorganisation uses
    // plan.dwg_REORG.TDB and plan.dwg_BAK.TDB.
    _XCDBNAME = _XCFILENAME + ".TDB";
    _XCLOGICALNAME = g_drawingList->logicalNameForDb(_XCDBNAME);
    // Must run before CHECKDB. With the table moved to its backup name, CHECKDB would create an
    // empty one, and the recovery would then find table and memo in place and delete the backup.
    recoverInterruptedReorg();
    CHECKDB();
    OPENDB();
}

OXIDOC::~OXIDOC() { DESTROY(); }

bool OXIDOC::CHECKDB() {
    // The answer is true whether or not a table could be created; whether it can be used shows in
    // _XSIRC after OPENDB.
    if (fs::fileExists(tablePath())) return true;
    dbf::Table t;
    // Drawing databases are OEM tables.
    if (t.create(tablePath(), tableLayout(), dbf::Share::Exclusive, cp::CodePage::CP850)) t.close();
    return true;
}

OXIDOC& OXIDOC::OPENDB() {
    _XODB.reset();
    app::OXDBSERVERPTR db;
    bool opened = app::OPENDBSHARED(tablePath(), {{indexPath(1), KEYEXPR}}, false, db, true);
    // A drawing the user may only read is shown from a shared, read-only open.
    if (!opened && app::lastOpenFailure().cause == dbf::Cause::NoPermission)
        opened = app::OPENDBSHARED(tablePath(), {{indexPath(1), KEYEXPR}}, false, db, false);
    if (opened) {
        _XODB = std::move(db);
        _XSIRC = 0;
    } else {
        // _XODB stays empty here, and the methods that test it answer false or an empty result.
        _XSIRC = -1;
    }
    return *this;
}

bool OXIDOC::HANDLEFAILED() const { return _XODB && _XODB->refusedWriteAsChanged(); }

// May be called repeatedly, as _XODB is empty after the first call. REORG and RECREATE release the
// files this way before they rename or delete them.
OXIDOC& OXIDOC::DESTROY() {
    if (_XODB) {
        _XODB->close();
        _XODB.reset();
    }
    return *this;
}

bool OXIDOC::DELETEFILES() {
    removeIfExists(tablePath());
    removeIfExists(memoPath());
    for (int n = 1; n <= 5; ++n) removeIfExists(indexPath(n));
    return true;
}

OXIDOC& OXIDOC::REINDEX() {
    DESTROY();
    // Table and memo stay as they are; OPENDB hands over KEYEXPR, from which the index is built
    // anew.
    for (int n = 1; n <= 5; ++n) removeIfExists(indexPath(n));
    return OPENDB();
}

void OXIDOC::recoverInterruptedReorg() {
    const std::string bak = backupBase(_XCFILENAME);
    // A reorganisation that finished or never began leaves the table and its
    // memo in place: nothing is put back, only the copies it left under the
    // names it gives them go. A copy under another spelling (a project copied
    // from another system) stays until the next reorganisation clears it
    // before it begins, so that opening a drawing lists no folder.
    if (fs::fileExists(tablePath()) && fs::fileExists(memoPath())) {
        for (const std::string& base : {bak, reorgBase(_XCFILENAME)}) {
            removeExactName(base + ".TDB");
            removeExactName(base + ".DBT");
        }
        return;
    }
    // The table or its memo is missing: interrupted while swapping, so the
    // originals go back.
    if (fs::fileExists(bak + ".TDB") || fs::fileExists(bak + ".DBT")) {
        // Table and memo are handled separately because the swap may have stopped between them.
        // After its first rename only the table has the backup name and the memo is still in
        // place. After the third both backups exist, and the old table has to replace the copy, or
        // it would be missing beside its old memo.
        if (fs::fileExists(bak + ".TDB")) renameFile(bak + ".TDB", tablePath());
        if (fs::fileExists(bak + ".DBT")) renameFile(bak + ".DBT", memoPath());
        for (int n = 1; n <= 5; ++n) removeIfExists(indexPath(n));
    }
    removeIfExists(reorgBase(_XCFILENAME) + ".TDB");
    removeIfExists(reorgBase(_XCFILENAME) + ".DBT");
}

bool OXIDOC::REORG() {
    if (!_XODB) return false;
    const std::string tmp = reorgBase(_XCFILENAME), bak = backupBase(_XCFILENAME);
    // Copies an earlier run left, in any spelling: an interrupted swap must
    // not take a stale backup for the original it puts back.
    for (const std::string& base : {tmp, bak}) {
        removeEverySpelling(base + ".TDB");
        removeEverySpelling(base + ".DBT");
    }

    // Count what the copy must hold, then copy without the deleted records.
    const bool hidden = dbf::deletedHidden();
    // Hiding is a global setting. It is switched off so that the count rests on the deleted() test
    // alone, and put back before the copy is made.
    dbf::setDeletedHidden(false);
    std::uint32_t kept = 0;
    _XODB->setOrder(0);
    for (_XODB->goTop(); !_XODB->eof(); _XODB->skip())
        if (!_XODB->deleted()) ++kept;
    dbf::setDeletedHidden(hidden);
    const bool copied = _XODB->copyTo(tmp + ".TDB", cp::CodePage::CP850);
    _XODB->setOrder(1);
    bool checked = false;
    if (copied) {
        dbf::Table copy;
        if (copy.open(tmp + ".TDB", dbf::Share::Exclusive)) {
            // With 100 records of which 8 are deleted, the copy must hold 92. A table whose number
            // of fields differs from tableLayout is refused too and stays as it was.
            checked = copy.lastRec() == kept && copy.fieldCount() == static_cast<int>(tableLayout().size());
            copy.close();
        }
    }
    if (!checked) {
        removeIfExists(tmp + ".TDB");
        removeIfExists(tmp + ".DBT");
        return false;
    }

    // Swap: originals to backup names, the copy into place, then drop the backups.
    DESTROY();
    // Each rename runs only if the one before succeeded, so a failure leaves a state that
    // recoverInterruptedReorg can put back.
    bool swapped = renameFile(tablePath(), bak + ".TDB") && renameFile(memoPath(), bak + ".DBT");
    swapped = swapped && renameFile(tmp + ".TDB", tablePath()) && renameFile(tmp + ".DBT", memoPath());
    if (!swapped) {
        recoverInterruptedReorg();
        OPENDB();
        return false;
    }
    // The old index points to record numbers that change when deleted records are left out.
    for (int n = 1; n <= 5; ++n) removeIfExists(indexPath(n));
    removeIfExists(bak + ".TDB");
    removeIfExists(bak + ".DBT");
    OPENDB();
    return _XSIRC == 0;
}

bool OXIDOC::RECREATE() {
    DESTROY();
    // Until the new table is open this database is closed: say so, so that
    // no caller takes it for a usable one.
    _XSIRC = -1;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(tablePath(), "", true, db)) return false;
    // Material lists (oxiMSpec) live only in this table: keep their records.
    std::vector<std::vector<std::pair<std::string, Value>>> kept;
    for (db->goTop(); !db->eof(); db->skip()) {
        if (db->deleted() || db->getString("RECID", true) != KRECIDMSPEC) continue;
        std::vector<std::pair<std::string, Value>> rec;
        // Field positions count from 1. Each value is kept with its field name, because it is
        // written back by name into the new table.
        for (int pos = 1; pos <= db->fieldCount(); ++pos) rec.emplace_back(db->field(pos).name, db->FIELDGET(pos));
        kept.push_back(std::move(rec));
    }
    db->close();
    DELETEFILES();
    CHECKDB();
    OPENDB();
    if (_XSIRC != 0) return false;
    bool ok = true;
    for (const auto& rec : kept) {
        bool stored = _XODB->appendBlank() && _XODB->rlock();
        if (stored)
            for (const auto& [name, value] : rec) _XODB->FIELDPUT(name, value);
        stored = stored && _XODB->commit();
        // One record that fails does not stop the rest, but the answer becomes false.
        ok = stored && ok;
    }
    _XODB->unlock();
    return ok;
}

// --- keys ------------------------------------------------------------------------

std::string OXIDOC::GETRECTYPEBYOBJECT(const OXIOBJECT& object) { return rectype::ofObject(object); }

std::string OXIDOC::GETOBJECTTYPEFROMRECTYPE(std::string_view letter) { return rectype::objectTypeOf(letter); }

std::string OXIDOC::BUILDSEEKSTRING(const OXIOBJECT& object) {
    std::string letter = GETRECTYPEBYOBJECT(object);
    if (letter.empty()) return "______";
    // The settings have no handle in their key: the letter alone finds their record.
    if (letter == KRECIDSETTINGS) return letter;
    if (letter == KRECIDMSPEC)
        return letter + pad20(object.GETPROPVALUE(KPROPSYMOZ)) + pad20(object.GETPROPVALUE(KPROPTYPE));
    // Letter plus padded handle, 21 characters in all; the blanks keep the handle 1A from matching
    // the beginning of 1A3.
    return letter + pad20(object.GETPROPVALUE(KPROPCADHANDLE));
}

OXIDOC& OXIDOC::SETORDER(const OXIOBJECT& object) {
    if (_XODB && !GETRECTYPEBYOBJECT(object).empty()) _XODB->setOrder(1);
    return *this;
}

bool OXIDOC::SEEKOBJECT(const OXIOBJECT& object) {
    if (!_XODB || GETRECTYPEBYOBJECT(object).empty()) return false;
    SETORDER(object);
    return _XODB->seek(BUILDSEEKSTRING(object));
}

std::string OXIDOC::GETDBSEEKVALUE(const OXIOBJECT& object) {
    if (!_XODB) return {};
    // SEEK1 is needed in its full field width here, so that the text can equal BUILDSEEKSTRING,
    // which pads the handle with blanks.
    if (object._XCTYPE == KOBJECTTYPESYM) return _XODB->getString("RECID") + _XODB->getString("SEEK1");
    if (object._XCTYPE == KOBJECTTYPESETTINGS) return _XODB->getString("RECID");
    return {};
}

std::vector<std::uint32_t> OXIDOC::GETOBJECTRECS(const OXIOBJECT& object) {
    std::vector<std::uint32_t> recs;
    if (object._XCTYPE != KOBJECTTYPESYM && object._XCTYPE != KOBJECTTYPESETTINGS) return recs;
    if (!SEEKOBJECT(object)) return recs;
    const std::string key = BUILDSEEKSTRING(object);
    // Records with the same key lie next to each other in index order, so the walk collects
    // duplicates and ends at the first different key.
    for (; !_XODB->eof() && GETDBSEEKVALUE(object) == key; _XODB->skip()) recs.push_back(_XODB->recNo());
    return recs;
}

// --- saving --------------------------------------------------------------------

bool OXIDOC::writeRecord(const OXIOBJECT& object, const std::string& letter, bool keys) {
    // Sets ACTIVE whatever it was before. After DELETEALLSYMRECS a save thus brings an object
    // back, and what stays inactive is what DELETENONACTIVE deletes.
    bool ok = _XODB->putLogical("ACTIVE", true) && _XODB->putString("RECID", letter);
    if (keys) {
        if (letter == KRECIDMSPEC) {
            ok = ok && _XODB->putString("SEEK1", object.GETPROPVALUE(KPROPSYMOZ)) &&
                 _XODB->putString("SEEK2", object.GETPROPVALUE(KPROPTYPE));
        } else {
            ok = ok && _XODB->putString("SEEK1", object.GETPROPVALUE(KPROPCADHANDLE)) &&
                 _XODB->putString("SEEK2", object.GETPROPVALUE(KPROPOB3OZ));
        }
        // GETNEXTTRNAME reads the route numbers from this field.
        if (letter == KRECIDTR) ok = ok && _XODB->putString("SEEK3", object.GETPROPVALUE(KPROPTRNAME));
    }
    ok = ok && _XODB->putMemo("DATA", object.CPROPS());
    return ok && _XODB->commit();
}

bool OXIDOC::SAVEOBJECT(OXIOBJECT& object, bool append, bool inPlace) {
    const std::string letter = GETRECTYPEBYOBJECT(object);
    if (letter.empty() || !_XODB) return false;
    // In place means that the current record is overwritten without a search; iterate does this
    // with the record it has just read. With append a record is added even if the key exists.
    if (!inPlace) {
        SETORDER(object);
        if (append || !SEEKOBJECT(object)) {
            if (!_XODB->appendBlank()) return false;
        }
    }
    return writeRecord(object, letter, true);
}

bool OXIDOC::SAVEOBJECTFAST(OXIOBJECT& object) {
    const std::string letter = GETRECTYPEBYOBJECT(object);
    if (letter.empty() || !_XODB) return false;
    const std::string handle = pad20(object.GETPROPVALUE(KPROPCADHANDLE));
    // Searches in the order that is set, without choosing one as SAVEOBJECT does, so index order 1
    // must be active. SEEK2 and SEEK3 are not written.
    if (!_XODB->seek(letter + handle) && !_XODB->appendBlank()) return false;
    const bool ok = _XODB->putLogical("ACTIVE", true) && _XODB->putString("RECID", letter) &&
                    _XODB->putString("SEEK1", handle) && _XODB->putMemo("DATA", object.CPROPS());
    return ok && _XODB->commit();
}

bool OXIDOC::DELETEALLSYMRECS() {
    if (!_XODB) return false;
    const int order = _XODB->order();
    _XODB->setOrder(0);
    bool ok = true;
    for (_XODB->goTop(); ok && !_XODB->eof(); _XODB->skip()) {
        // Settings and material lists are not marked here, so a following DELETENONACTIVE does not
        // take them for cleared objects.
        const std::string rec = _XODB->getString("RECID", true);
        // A record that cannot be marked stops the run: the caller must not
        // take the drawing for cleared.
        if (rec == KRECIDSYM || rec == KRECIDTR) ok = _XODB->putLogical("ACTIVE", false) && _XODB->commit();
    }
    _XODB->setOrder(order);
    return ok;
}

// Only marks records as deleted; REORG is what leaves them out of the table.
bool OXIDOC::DELETENONACTIVE() {
    if (!_XODB) return false;
    const int order = _XODB->order();
    _XODB->setOrder(0);
    bool ok = true;
    for (_XODB->goTop(); ok && !_XODB->eof(); _XODB->skip())
        if (!_XODB->getLogical("ACTIVE") && !_XODB->deleted()) ok = _XODB->deleteRecord();
    _XODB->setOrder(order);
    return ok;
}

// --- iteration -----------------------------------------------------------------

template <class Collect>
bool OXIDOC::iterate(const Callback& method, bool save, bool reuseObject, Collect collect) {
    if (!_XODB) return false;
    const int order = _XODB->order();
    // Natural order, because saving can change key fields. In index order a changed record would
    // move, and the walk could skip others or meet it twice.
    _XODB->setOrder(0);
    auto shared = std::make_shared<OXIOBJECT>();
    bool stored = true;
    for (_XODB->goTop(); !_XODB->eof(); _XODB->skip()) {
        if (_XODB->deleted() || !_XODB->getLogical("ACTIVE")) continue;
        // With reuseObject the same object is refilled for each record, so collect must not keep
        // the pointer; ITERATEDB2DB passes one that does nothing.
        auto object = reuseObject ? shared : std::make_shared<OXIOBJECT>();
        object->READFROMDB(*this);
        if (object->_XCTYPE == KOBJECTTYPESETTINGS || object->_XCTYPE == KOBJECTTYPEMSPEC) continue;
        // An object the callback answers false for is neither saved nor collected.
        if (!method(*object)) continue;
        // SAVEOBJECT comes first in the expression, so that a failed save does not keep later ones
        // from being tried.
        if (save) stored = SAVEOBJECT(*object, false, true) && stored;
        collect(object);
    }
    _XODB->setOrder(order);
    return stored;
}

bool OXIDOC::ITERATEDB(const Callback& method, bool noSave, bool noCad) {
    OXIDATAIPC list;
    const bool stored = iterate(method, !noSave, false, [&](const OXIOBJECTPTR& o) {
        if (!noCad) list.ADDOBJECT(o);
    });
    // Objects the database did not take are not sent to the drawing.
    if (!stored) return false;
    // If no object was accepted the list is empty, and PUTDATA still writes the file.
    return noCad || list.PUTDATA();
}

OXIDATAIPC OXIDOC::ITERATEDB2DATA(const Callback& method) {
    OXIDATAIPC list;
    // A failed store shows when the list is stored or sent.
    (void)iterate(method, true, false, [&](const OXIOBJECTPTR& o) { list.ADDOBJECT(o); });
    return list;
}

bool OXIDOC::ITERATEDB2DB(const Callback& method) {
    return iterate(method, true, true, [](const OXIOBJECTPTR&) {});
}

bool OXIDOC::ITERATESAVESYMSONLY(OXIOBJECT& object) { return object._XCTYPE == KOBJECTTYPESYM; }

bool OXIDOC::ITERATEDELPROPS(OXIOBJECT& object) {
    // Empties the properties instead of removing them. The answer is true even if nothing changed,
    // so iterate accepts the object in either case.
    for (const auto& id : _XADELPROPS) object.SETPROPVALUE(id, "");
    return true;
}

bool OXIDOC::ITERATEDELPROPSNTFYONCHANGE(OXIOBJECT& object) {
    bool changed = false;
    for (const auto& id : _XADELPROPS) {
        if (!object.GETPROPVALUE(id).empty()) {
            object.SETPROPVALUE(id, "");
            changed = true;
        }
    }
    // Unlike with ITERATEDELPROPS, an object in which these properties were already empty is
    // neither saved nor sent.
    return changed;
}

// --- readers -------------------------------------------------------------------

std::shared_ptr<OXIOBJECTSETTINGS> OXIDOC::GETSETTINGSOBJECT(bool hasOwner, QWidget* ownerWindow) {
    if (_XODB) {
        _XODB->setOrder(1);
        if (_XODB->seek(std::string(KRECIDSETTINGS))) {
            auto settings = std::make_shared<OXIOBJECTSETTINGS>();
            settings->READFROMDB(*this);
            settings->INITDATA();
            return settings;
        }
    }
    // Without hasOwner the miss is silent and shows only in the null answer.
    if (hasOwner) {
        app::MBOX(app::handleOf(ownerWindow),
                  "Kann CAD-Voreinstellungen nicht finden.\r\n"
                  "Bitte Datenbank reorganiseren oder Voreinstellungen überprüfen.",
                  "Info", gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
    }
    return nullptr;
}

std::vector<OXIOBJECTPTR> OXIDOC::activeSymbols(const std::function<bool(const OXIOBJECT&)>& keep) {
    std::vector<OXIOBJECTPTR> out;
    if (!_XODB) return out;
    // Runs in whatever order is set and leaves the table at its end.
    for (_XODB->goTop(); !_XODB->eof(); _XODB->skip()) {
        if (_XODB->deleted() || !_XODB->getLogical("ACTIVE") || _XODB->getString("RECID", true) != KRECIDSYM) continue;
        auto o = std::make_shared<OXIOBJECT>();
        o->READFROMDB(*this);
        if (keep(*o)) out.push_back(o);
    }
    return out;
}

std::vector<OXIOBJECTPTR> OXIDOC::GETCMLINKOBJECTS() {
    return activeSymbols([](const OXIOBJECT& o) { return !o.GETPROPVALUE(KPROPCMLINK).empty(); });
}

std::vector<OXIOBJECTPTR> OXIDOC::GETCMUVOBJECTS(bool noSubBoards) {
    return activeSymbols([noSubBoards](const OXIOBJECT& o) {
        // A symbol needs a value in KPROPCMUV and none in KPROPCMLINK; noSubBoards also drops
        // those of class KUVTYPESUB.
        if (o.GETPROPVALUE(KPROPCMUV).empty() || !o.GETPROPVALUE(KPROPCMLINK).empty()) return false;
        return !(noSubBoards && o.GETUVTYPE() == KUVTYPESUB);
    });
}

std::string OXIDOC::GETNEXTTRNAME() {
    long highest = 0;
    if (_XODB) {
        _XODB->setOrder(1);
        // Index order groups the records by letter, so the walk starts at the first route and ends
        // at the first record of another kind. ACTIVE is not tested, so the names of inactive
        // routes count as taken.
        for (bool ok = _XODB->seek(std::string(KRECIDTR)); ok && !_XODB->eof(); _XODB->skip()) {
            if (_XODB->getString("RECID", true) != KRECIDTR) break;
            const std::string seek3 = _XODB->getString("SEEK3");
            // Skips the three characters of "TR_" and takes six: TR_000041 gives 41, and the next
            // name is TR_000042. A blank field counts as 0, so without any route the first name is
            // TR_000001.
            const std::string digits = seek3.size() > 3 ? seek3.substr(3, 6) : std::string();
            long n = 0;
            for (char c : digits) {
                if (c < '0' || c > '9') break;
                n = n * 10 + (c - '0');
            }
            highest = std::max(highest, n);
        }
    }
    std::string number = std::to_string(highest + 1);
    if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
    return "TR_" + number;
}

}  // namespace tamo::objects

namespace tamo::data {

// The lock of a document names its file and logical name and carries the document.
OYRLTCRESPTR OYRLTC::BUILDRESFROMDOCOBJECT(objects::OXIDOC& doc, const std::string& lockType,
                                           const std::string& prefix) {
    // The std::any holds a plain pointer, so the document must live as long as the lock uses it.
    return BUILDRESFROMDOCOBJECT(doc._XCFILENAME, doc._XCLOGICALNAME, std::any(&doc), lockType, prefix);
}

}  // namespace tamo::data

/*
 * Keeps the register of projects in the table PV.DBF, where an entry stands for a project (level
 * 1), a GEB below it (2) or a BER below that (3) and stores its full folder path. The constructor
 * creates the table if needed and opens it with two indexes. The seek methods move the current
 * record, and the accessors and the CHANGE methods start from it, so a seek has to come first.
 * Changes to several entries run through changeAll, which locks, writes and unlocks one record
 * after the other. A path the table cannot store is remembered until PVNOTSAVED reports it.
 */
#include "data/pv.h"

#include <string_view>
#include <utility>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::data {

namespace {

// The path itself or one below it: "4711 Neubau II" begins like
// "4711 Neubau" but is another project.
bool isAtOrBelow(const std::string& path, const std::string& top) {
    // A path shorter than top already differs here, so reading path[top.size()] below stays within
    // the string.
    if (path.compare(0, top.size(), top) != 0) return false;
    return path.size() == top.size() || path[top.size()] == '/';
}

const dbf::Structure& pvStructure() {
    static const dbf::Structure s = {{"PLEVEL", 'N', 2, 0},    {"PPATH", 'C', 255, 0}, {"PNR", 'C', 30, 0},
                                     {"PDESCR", 'C', 50, 0},   {"PGROUP", 'C', 30, 0}, {"GEB", 'C', 30, 0},
                                     {"GEBDESCR", 'C', 50, 0}, {"BER", 'C', 30, 0},    {"BERDESCR", 'C', 50, 0},
                                     {"CRBY", 'C', 10, 0},     {"CRDATE", 'D', 8, 0}};
    return s;
}

// An index key holds at most 250 characters, the path field 255: the key
// takes the path's first 250, and SEEKPATH compares the whole path after the seek.
constexpr const char* kPathKey = "LEFT(PPATH,250)";

}  // namespace

PV::PV(std::string masterDir) : dir_(std::move(masterDir)) {
    // Without a folder given, the one from the application setup is used.
    if (dir_.empty())
        if (const app::OYSETUP* setup = app::appObject()) dir_ = setup->CSOFT2();
    // The table has to exist before it is opened shared. After a failure _ODB stays null and
    // _XSIRC is -1, which the caller must check.
    if (!CHECKPVDB()) {
        _XSIRC = -1;
        return;
    }
    const fs::Path d(dir_);
    app::OXDBSERVERPTR db;
    // The order of the list gives the index numbers used below: 1 sorts by path for SEEKPATH and
    // DELETEPROJECT, 2 by number, GEB and BER for SEEKPNR.
    if (!app::OPENDBSHARED(fs::resolvePath(tablePath()).string(),
                           {{fs::resolvePath(d / "PV1.NTX").string(), kPathKey},
                            {fs::resolvePath(d / "PV2.NTX").string(), "PNR + GEB + BER"}},
                           false, db)) {
        _XSIRC = -1;
        return;
    }
    _ODB = std::move(db);
    _ODB->setOrder(1);
}

PV::~PV() { DESTROY(); }

std::string PV::tablePath() const { return (fs::Path(dir_) / "PV.DBF").string(); }

bool PV::CHECKPVDB() {
    if (fs::fileExists(tablePath())) return true;
    {
        // An OEM table, as the register always was.
        dbf::Table t;
        // Created for exclusive use. The block around it ends the table's life before the same
        // file is opened again below.
        if (!t.create(tablePath(), pvStructure(), dbf::Share::Exclusive, cp::CodePage::CP850)) return false;
    }
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(tablePath(), "", false, db)) return false;
    return true;
}

void PV::DESTROY() {
    // The destructor and the navigator's CLEANUP both come here, so a second call must find
    // nothing to close.
    if (_ODB) {
        app::CLOSEDB(_ODB.get());
        _ODB.reset();
    }
}

std::string PV::NORMPATH(const std::string& path) { return fs::normalizeSeparators(path); }

std::string PV::FOLDERNAME(const std::string& code, const std::string& descr) {
    // Trimming drops the blank left by an empty description: "4711" and "" give "4711", "4711" and
    // "Neubau" give "4711 Neubau".
    return common::rtrimSpaces(code + " " + descr);
}

std::string PV::field(const char* name) const {
    // Without a register or past the last record the answer is empty. Text fields are padded with
    // blanks to their width, hence the trimming before values are compared.
    if (!_ODB || _ODB->eof()) return {};
    return common::trimSpaces(_ODB->getString(name));
}

// 0 means there is no current entry, and putLevelPath writes no path for it.
int PV::ILEVEL() const { return _ODB && !_ODB->eof() ? static_cast<int>(_ODB->getNumber("PLEVEL")) : 0; }
std::string PV::CPATH() const { return field("PPATH"); }
std::string PV::CPNR() const { return field("PNR"); }
std::string PV::CPDESCR() const { return field("PDESCR"); }
std::string PV::CGROUP() const { return field("PGROUP"); }
std::string PV::CGEB() const { return field("GEB"); }
std::string PV::CGEBDESCR() const { return field("GEBDESCR"); }
std::string PV::CBER() const { return field("BER"); }
std::string PV::CBERDESCR() const { return field("BERDESCR"); }
// The last folder name of the path: "/srv/p/4711 Neubau/A Haus" gives "A Haus". A path without a
// slash is returned whole.
std::string PV::CDIR() const {
    const std::string p = CPATH();
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : common::trimSpaces(p.substr(slash + 1));
}

namespace {
std::string entryPath(int level, const std::string& basePath, const std::string& number, const std::string& descr,
                      const std::string& geb, const std::string& gebDescr, const std::string& ber,
                      const std::string& berDescr) {
    // The number is joined directly, so basePath must end in "/". With "/srv/p/", level 3 gives
    // "/srv/p/4711 Neubau/A Haus/1 Keller", level 2 ends at "A Haus" and other levels at "4711
    // Neubau".
    std::string p = PV::NORMPATH(basePath) + PV::FOLDERNAME(number, descr);
    if (level == 2 || level == 3) p += "/" + PV::FOLDERNAME(geb, gebDescr);
    if (level == 3) p += "/" + PV::FOLDERNAME(ber, berDescr);
    return p;
}
}  // namespace

void PV::noteRefusal(dbf::Cause why, const std::string& path) {
    // The first refusal is the one told: the later ones lie below it.
    if ((why == dbf::Cause::NotInCodePage || why == dbf::Cause::TooLong) && _XPATHREFUSED == dbf::Cause::None) {
        // Stays set until PVNOTSAVED has told it, so a later success does not clear it. Other
        // causes, such as a failed write, are not noted, as they say nothing about the path.
        _XPATHREFUSED = why;
        _XCREFUSEDPATH = path;
    }
}

bool PV::putPath(const std::string& path) {
    if (_ODB->PUTPATH("PPATH", path)) return true;
    noteRefusal(_ODB->cause(), path);
    return false;
}

bool PV::putLevelPath(const std::string& path) {
    const int level = ILEVEL();
    // An entry with a level outside 1 to 3 has no path to keep, and that counts as success.
    return level < 1 || level > 3 || putPath(path);
}

dbf::Cause PV::REFUSAL(std::string_view field, const std::string& text) const {
    return _ODB ? _ODB->exactRefusal(field, text) : dbf::Cause::None;
}

bool PV::refuseUnstorable(const std::string& path) {
    // Asks without writing, so it needs no lock, but the register must be open. True means the
    // path was refused.
    const dbf::Cause why = _ODB->exactRefusal("PPATH", path);
    noteRefusal(why, path);
    return why != dbf::Cause::None;
}

// Derives the path from the fields of the current record, so these have to hold their final values
// and the record must be locked.
bool PV::BUILDPATH(const std::string& basePath) {
    return putLevelPath(entryPath(ILEVEL(), basePath, CPNR(), CPDESCR(), CGEB(), CGEBDESCR(), CBER(), CBERDESCR()));
}

bool PV::NEWPROJECT(int level, const std::string& basePath, const std::string& number, const std::string& descr,
                    const std::string& group, const std::string& geb, const std::string& gebDescr,
                    const std::string& ber, const std::string& berDescr) {
    if (!_ODB) return false;
    // A path the register cannot keep makes no entry at all.
    if (level >= 1 && level <= 3 &&
        refuseUnstorable(entryPath(level, basePath, number, descr, geb, gebDescr, ber, berDescr)))
        return false;
    // A value longer than its field, or one the code page lacks, is refused
    // before anything is appended: never kept cut or with "?".
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"PNR", &number},        {"PDESCR", &descr}, {"PGROUP", &group},     {"GEB", &geb},
        {"GEBDESCR", &gebDescr}, {"BER", &ber},      {"BERDESCR", &berDescr}};
    for (const auto& [name, text] : texts)
        if (_ODB->exactRefusal(name, *text) != dbf::Cause::None) return false;
    // The level field holds two digits.
    if (level < -9 || level > 99) return false;
    if (!_ODB->appendBlank()) return false;
    if (!_ODB->LOCKREC("Neuer Datensatz " + number)) return false;
    bool ok = _ODB->FIELDPUT("PLEVEL", Value(level));
    // The call stands left of "&& ok", so the remaining fields are written even after one has
    // failed, while the failure is kept in ok.
    ok = _ODB->FIELDPUT("PNR", Value(number)) && ok;
    ok = _ODB->FIELDPUT("PDESCR", Value(descr)) && ok;
    ok = _ODB->FIELDPUT("PGROUP", Value(group)) && ok;
    ok = _ODB->FIELDPUT("GEB", Value(geb)) && ok;
    ok = _ODB->FIELDPUT("GEBDESCR", Value(gebDescr)) && ok;
    ok = _ODB->FIELDPUT("BER", Value(ber)) && ok;
    ok = _ODB->FIELDPUT("BERDESCR", Value(berDescr)) && ok;
    // Comes after the other fields because BUILDPATH reads them back from the record.
    ok = BUILDPATH(basePath) && ok;
    // Written out before the lock is released, so that another station does not get the record
    // half done.
    ok = _ODB->commit() && ok;
    _ODB->unlock();
    return ok;
}

bool PV::SEEKPNR(const std::string& number) {
    _XLDATAVALID = false;
    if (!_ODB) return false;
    // Within one number, blank GEB and BER sort first, so the entry of the project itself comes
    // before those below it.
    _ODB->setOrder(2);
    _XLDATAVALID = _ODB->seek(number);
    return _XLDATAVALID;
}

bool PV::SEEKPATH(const std::string& path) {
    _XLDATAVALID = false;
    if (!_ODB) return false;
    const std::string norm = NORMPATH(path);
    _ODB->setOrder(1);
    _ODB->seek(norm);
    // The seek alone proves too little: it may stop at an entry that merely begins like the path,
    // as "/srv/p/4711 Neubau" does for "/srv/p/4711". So the whole path is compared.
    _XLDATAVALID = !_ODB->eof() && CPATH() == norm;
    return _XLDATAVALID;
}

bool PV::DELETEPROJECT(const std::string& path) {
    if (!_ODB) return false;
    const std::string norm = NORMPATH(path);
    _ODB->setOrder(1);
    // An empty path would be the beginning of every entry and so would select the whole register.
    if (norm.empty() || !_ODB->seek(norm)) return false;
    // Collected first: the walk must not run over entries it deletes.
    std::vector<std::uint32_t> doomed;
    while (!_ODB->eof()) {
        const std::string p = CPATH();
        // In path order the entries with the same beginning lie together, so the first different
        // one ends the walk. "/srv/p/4711 Neubau II" sorts between "/srv/p/4711 Neubau" and
        // "/srv/p/4711 Neubau/A", since a blank comes before "/". It must be passed over, not end
        // the walk.
        if (p.compare(0, norm.size(), norm) != 0) break;
        if (isAtOrBelow(p, norm)) doomed.push_back(_ODB->recNo());
        if (!_ODB->skip(1)) break;
    }
    // An entry held elsewhere or not written ends the deletion: the rest
    // stays, and the answer says so.
    bool ok = true;
    for (std::uint32_t rec : doomed) {
        if (!_ODB->goTo(rec) || !_ODB->rlock(rec)) {
            ok = false;
            break;
        }
        ok = _ODB->deleteRecord() && _ODB->commit();
        _ODB->unlock();
        if (!ok) break;
    }
    // The current record may be a deleted one, so the register is left at its first entry.
    _ODB->goTop();
    return ok;
}

template <class Pred, class Fn>
bool PV::changeAll(Pred pred, Fn fn) {
    // Runs fn on the entries for which pred holds. Place and order are put back at the end, also
    // after a failure, so the caller's current entry is the same as before. Entries changed before
    // a failure stay changed.
    const std::uint32_t back = _ODB->recNo();
    const int order = _ODB->order();
    // Natural order: the changes move the entries in both indexes.
    _ODB->setOrder(0);
    _ODB->goTop();
    bool ok = true;
    while (!_ODB->eof()) {
        const std::uint32_t rec = _ODB->recNo();
        if (pred()) {
            const std::string text = _ODB->getString("PNR", true);
            // An entry whose lock was declined or that was not written ends the walk.
            ok = _ODB->LOCKREC(text);
            if (ok) {
                // A change refused half way leaves the entry as it was.
                const std::string before = _ODB->rawRecord();
                ok = fn();
                if (!ok) (void)_ODB->putRawRecord(before);
                // Commits after a refusal as well, because the restored record has to be written
                // too. The refusal itself stays in ok.
                ok = _ODB->commit() && ok;
                _ODB->unlock();
            }
            // Returns to the entry just handled, so that the skip below goes on from there
            // wherever the steps before left the record pointer.
            _ODB->goTo(rec);
            if (!ok) break;
        }
        if (!_ODB->skip(1)) break;
    }
    _ODB->setOrder(order);
    _ODB->goTo(back);
    return ok;
}

bool PV::CHANGEPROJECT(const std::string& basePath, const std::string& number, const std::string& descr,
                       const std::string& group) {
    if (!_ODB) return false;
    // A copy, because the walk moves the current record and rewrites PNR, while the test needs the
    // old number to the end.
    const std::string oldNumber = CPNR();
    if (CGROUP() != group &&
        !changeAll([&] { return CPNR() == oldNumber; }, [&] { return _ODB->FIELDPUT("PGROUP", Value(group)); }))
        return false;
    // Number and description are part of the path, the group is not. If both are unchanged, no
    // path has to be written.
    if (CPNR() == number && CPDESCR() == descr) return true;
    return changeAll([&] { return CPNR() == oldNumber; },
                     [&] {
                         // Takes the new number and description, and the rest from the entry at
                         // hand. From "4711" to "4712" the entry "/srv/p/4711 Neubau/A Haus"
                         // becomes "/srv/p/4712 Neubau/A Haus".
                         const std::string path = entryPath(ILEVEL(), basePath, number, descr, CGEB(), CGEBDESCR(),
                                                            CBER(), CBERDESCR());
                         bool ok = _ODB->FIELDPUT("PNR", Value(number));
                         ok = _ODB->FIELDPUT("PDESCR", Value(descr)) && ok;
                         return putLevelPath(path) && ok;
                     });
}

bool PV::CHANGEGEB(const std::string& basePath, const std::string& geb, const std::string& gebDescr) {
    if (!_ODB) return false;
    // Both are needed to pick the entries, since the same GEB may occur under another number.
    const std::string number = CPNR(), oldGeb = CGEB();
    if (CGEB() == geb && CGEBDESCR() == gebDescr) return true;
    return changeAll([&] { return CPNR() == number && CGEB() == oldGeb; },
                     [&] {
                         const std::string path = entryPath(ILEVEL(), basePath, CPNR(), CPDESCR(), geb, gebDescr,
                                                            CBER(), CBERDESCR());
                         bool ok = _ODB->FIELDPUT("GEB", Value(geb));
                         ok = _ODB->FIELDPUT("GEBDESCR", Value(gebDescr)) && ok;
                         return putLevelPath(path) && ok;
                     });
}

bool PV::CHANGEBER(const std::string& basePath, const std::string& ber, const std::string& berDescr) {
    // Without a current entry there is nothing to change, and that is no failure.
    if (!_ODB || _ODB->eof()) return true;
    if (!_ODB->LOCKREC(_ODB->getString("PNR", true))) return false;
    // Just the current record changes, so no walk is needed. As in changeAll, the saved record is
    // put back if one of the fields is refused.
    const std::string before = _ODB->rawRecord();
    const std::string path = entryPath(ILEVEL(), basePath, CPNR(), CPDESCR(), CGEB(), CGEBDESCR(), ber, berDescr);
    bool ok = _ODB->FIELDPUT("BER", Value(ber));
    ok = _ODB->FIELDPUT("BERDESCR", Value(berDescr)) && ok;
    ok = putLevelPath(path) && ok;
    if (!ok) (void)_ODB->putRawRecord(before);
    ok = _ODB->commit() && ok;
    _ODB->unlock();
    return ok;
}

bool PV::CHANGEROOT(const std::string& basePath) {
    if (!_ODB) return false;
    // Every entry is visited and its path built anew from its own fields below the new base,
    // whatever the old path was.
    return changeAll([] { return true; }, [&] { return BUILDPATH(basePath); });
}

void PV::PATHS2LB(gui::ListBox& list) {
    if (!_ODB) return;
    // The list is filled in table order, and the current entry is restored so that a project
    // sought before stays current.
    const std::uint32_t back = _ODB->recNo();
    const int order = _ODB->order();
    _ODB->setOrder(0);
    for (_ODB->goTop(); !_ODB->eof(); _ODB->skip(1)) list.addItem(CPATH());
    _ODB->setOrder(order);
    _ODB->goTo(back);
}

bool PV::CHANGEPATH(const std::string& oldPath, const std::string& newPath) {
    if (!_ODB) return false;
    const std::string from = NORMPATH(oldPath), to = NORMPATH(newPath);
    if (from.empty() || to.empty()) return false;
    // Every path is checked before the first is changed: a path cut to the
    // field would no longer be found, and a half re-linked project helps nobody.
    bool found = false;
    const std::uint32_t back = _ODB->recNo();
    const int order = _ODB->order();
    _ODB->setOrder(0);
    bool fits = true;
    for (_ODB->goTop(); !_ODB->eof(); _ODB->skip(1)) {
        const std::string p = CPATH();
        if (!isAtOrBelow(p, from)) continue;
        // An entry at or below the old path with the same length is that path itself. Without such
        // an entry nothing is changed, even if others lie below it.
        found = found || p.size() == from.size();
        // The part behind the old path is kept: from "/a/4711" to "/b/4712", the entry "/a/4711/A
        // Haus" becomes "/b/4712/A Haus". After the first refusal no more are asked.
        if (fits && refuseUnstorable(to + p.substr(from.size()))) fits = false;
    }
    _ODB->setOrder(order);
    _ODB->goTo(back);
    if (!found || !fits) return false;
    // Rewrites the path field alone; number and descriptions stay as they are.
    return changeAll([&] { return isAtOrBelow(CPATH(), from); },
                     [&] { return putPath(to + CPATH().substr(from.size())); });
}

bool PVNOTSAVED(app::WindowHandle owner, PV* pv, const std::string& what) {
    if (!pv || pv->_XPATHREFUSED == dbf::Cause::None) return app::NOTSAVED(owner, what);
    const dbf::Cause why = pv->_XPATHREFUSED;
    // Cleared before the message, so that the next failure is not blamed on this path.
    pv->_XPATHREFUSED = dbf::Cause::None;
    return app::PATHNOTSTORED(owner, pv->_XCREFUSEDPATH, why);
}

}  // namespace tamo::data

/*
 * Loads the items of one ordering system from a table into a list in memory, answers questions
 * about the hierarchy and writes the loaded part back. The constructor picks the records under the
 * wanted roots and sets _XSIRC to -1 on failure, which makes SAVE2DB refuse. Item positions count
 * from 1, and 0 means not found. Subtree walks, insert positions and CHECKUNIQUE count on the list
 * being in orderKey order, so SORTOBS has to follow a change that breaks it. SAVE2DB replaces the
 * records that inLoadedScope accepts and keeps the others.
 */
#include "classification/oyobs.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "classification/textutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

constexpr std::size_t kKeyLength = 20;

std::string withoutExtension(const std::string& path) {
    std::string p = fs::normalizeSeparators(path);
    const auto slash = p.rfind('/');
    const auto dot = p.rfind('.');
    // A dot counts only behind the last slash: "x/TAB.DBF" becomes "x/TAB", while "x.y/TAB" stays
    // as it is.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    return p;
}

// Opens an item table exclusively with its OZ index, creating a missing index.
bool openForWriting(const std::string& path, app::OXDBSERVERPTR& out) {
    return app::OPENDBSHARED(path, {{itemIndexFile(path), "OZ"}}, false, out, true);
}

}  // namespace

OYOBNOTIFICATIONCLIENT::~OYOBNOTIFICATIONCLIENT() = default;

OYOBS::OYOBS(const std::string& tablePath, OYOSYSTEMPTR system, bool zap, bool noMacros, std::string_view partialLoad,
             QWidget* progressOwner, const std::vector<std::string>& loadTrees, bool level1Only,
             std::string_view additionalTree) {
    auto& links = classificationLinks();
    _XOATTRSET = links.createAttributeSet();
    if (const auto& create = itemObjectLinks().createDataObject) _XODATAOBJECT = create();

    _XCPARTIALLOAD = common::trimSpaces(partialLoad);
    _XLPARTIALLOAD = !_XCPARTIALLOAD.empty();
    _XLLEVEL1ONLY = level1Only;
    _XCADDITIONALTREE = common::trimSpaces(additionalTree);
    _XOPROGRESSOWNER = progressOwner;
    _XLNOMACROS = noMacros;
    _XOOSYSTEM = std::move(system);
    // A tree without a table ends here with _XSIRC 0: it starts empty, without the fixed items of
    // the system.
    if (tablePath.empty()) return;

    _XCTABLEFILE = tablePath;
    _XCMEMOFILE = withoutExtension(tablePath) + ".DBT";
    _XCINDEXFILE = itemIndexFile(tablePath);
    if (!_XOOSYSTEM) {
        _XSIRC = -1;
        return;
    }

    if (zap) {
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF(tablePath, "", false, db)) {
            _XSIRC = -1;
            return;
        }
        // A table that could not be emptied is not loaded as if it were.
        const bool emptied = db->zap();
        // The handle is closed before its index file is removed and the table is opened again
        // below.
        app::CLOSEDB(db.get());
        if (!emptied) {
            _XSIRC = -1;
            return;
        }
        // The old index no longer matches the emptied table; it is rebuilt below.
        std::error_code ec;
        // The error goes into ec, so an index file that is not there does not throw.
        std::filesystem::remove(fs::resolvePath(_XCINDEXFILE), ec);
    }

    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(tablePath, {{_XCINDEXFILE, "OZ"}}, false, db)) {
        _XSIRC = -1;
        return;
    }

    const std::string sysOz = systemOz();
    std::vector<std::string> roots;
    if (!_XCPARTIALLOAD.empty()) {
        roots.push_back(sysOz + _XCPARTIALLOAD);
        if (!_XCADDITIONALTREE.empty()) {
            // These level numbers and _XCLEVELOZ1 are what CHECKZONE works with. They are set only
            // when a partial load and an additional tree come together; otherwise they stay 0 and
            // empty, and CHECKZONE lets everything pass.
            _XILEVELPART1 = GETLEVELPART(_XCPARTIALLOAD);
            _XILEVELPART2 = GETLEVELPART(_XCADDITIONALTREE);
            if (_XILEVELPART1 != 0) _XCLEVELOZ1 = mask()->GETTITELOZPARTS(_XCPARTIALLOAD, _XILEVELPART1, _XILEVELPART1);
            roots.push_back(sysOz + _XCADDITIONALTREE);
        }
    }
    for (const auto& oz : loadTrees) {
        _XALOADTREES.push_back(oz);
        roots.push_back(sysOz + oz);
    }
    // With nothing narrower asked for, the system OZ alone is the root and takes in the whole
    // system.
    if (roots.empty()) roots.push_back(sysOz);

    std::unique_ptr<ProgressWindow> progress;
    if (_XOPROGRESSOWNER) {
        progress = links.openProgress(_XOPROGRESSOWNER, _XOOSYSTEM->_XCDESCR, links.translate("Lade ...", "GAUGE"));
        if (progress) progress->setMessage(links.translate("Ladevorgang ...", "GAUGE"));
    }
    // At least 1, so that the percentage never divides by zero for an empty table.
    const long total = std::max<long>(1, static_cast<long>(db->lastRec()));
    long done = 0;

    for (db->goTop(); !db->eof(); db->skip()) {
        if (progress) progress->setPosition(static_cast<int>(++done * 100 / total));
        if (db->deleted()) continue;
        const std::string fullOz = common::trimSpaces(db->getString("OZ"));
        const std::string itemOz = common::trimSpaces(EXTRACTOZFROMOBOZ(fullOz));
        if (_XLLEVEL1ONLY && levelOf(itemOz) != 1) continue;
        for (const auto& root : roots) {
            // The item is built from the current record, so this has to happen before the skip.
            // The break keeps an item that lies under two roots from being loaded twice.
            if (BELONGS2TREE(fullOz, root) && CHECKZONE(itemOz)) {
                _XAOBLIST.push_back(std::make_shared<OYOB>(_XOOSYSTEM, *db));
                break;
            }
        }
    }
    if (progress) progress->close();
    app::CLOSEDB(db.get());

    for (const auto& fixed : _XOOSYSTEM->ADATA()) {
        // A loaded record with the same OZ wins over the system's fixed item. The fixed ones are
        // created read-only, so SAVE2DB passes over them unless _XLREADONLYSAVE is set.
        if (THISOBEXISTS(fixed._XCOZ)) continue;
        auto item = std::make_shared<OYOB>(_XOOSYSTEM, sysOz + fixed._XCOZ, fixed._XCDESCR, "", "", true);
        const int at = GETINSINDEX(*item);
        // GETINSINDEX counts from 1 and gives 0 when it finds no gap; the item then goes to the
        // end.
        if (at == 0)
            _XAOBLIST.push_back(item);
        else
            _XAOBLIST.insert(_XAOBLIST.begin() + (at - 1), item);
    }
}

const OZMASKE* OYOBS::mask() const { return _XOOSYSTEM ? _XOOSYSTEM->_XOOZMASK.get() : nullptr; }

std::string OYOBS::systemOz() const { return _XOOSYSTEM ? _XOOSYSTEM->_XCOZ : std::string(); }

// Without a system or a mask the level is 0, which no real level number matches, as levels count
// from 1.
int OYOBS::levelOf(std::string_view itemOz) const { return mask() ? mask()->THISTITELSTUFIG(itemOz) : 0; }

// Empties only the list in memory; the table and the collected notices stay as they are.
bool OYOBS::ZAP() {
    _XAOBLIST.clear();
    return true;
}

OYOBPTR OYOBS::GETOBBYINDEX(int index) const {
    if (index < 1 || index > IHOWMANY()) return nullptr;
    return _XAOBLIST[static_cast<std::size_t>(index - 1)];
}

OYOBPTR OYOBS::SEEKOB(std::string_view oz) const {
    // Trimmed in place: a look-up per row of a list makes no copy of its text.
    std::string_view wanted = oz;
    const auto b = wanted.find_first_not_of(' ');
    wanted = b == std::string_view::npos ? std::string_view() : wanted.substr(b, wanted.find_last_not_of(' ') - b + 1);
    // Without a system the text carries the system OZ in front.
    const std::size_t at = _XOOSYSTEM ? _XAOBLIST.firstByItemOz(wanted) : _XAOBLIST.firstBySystemAndItemOz(wanted);
    return at == OYOBLIST::npos ? nullptr : _XAOBLIST[at];
}

// The 1-based result of an item is also the 0-based position of the item behind it.
// HASCHILDRENFAST and GETCHILDRENFAST use it that way.
int OYOBS::GETOBINDEX(std::string_view itemOz) const {
    const std::size_t at = _XAOBLIST.firstByItemOz(common::trimSpaces(itemOz));
    return at == OYOBLIST::npos ? 0 : static_cast<int>(at) + 1;
}

// The first three characters are the system's part: "ABC0102" gives "0102", and a text of three
// characters or fewer gives an empty one.
std::string OYOBS::EXTRACTOZFROMOBOZ(std::string_view fullOz) {
    return fullOz.size() > 3 ? std::string(fullOz.substr(3)) : std::string();
}

// Padding makes trailing blanks irrelevant, so "01" and "01  " get the same key. A text longer
// than 20 characters is kept whole.
std::string OYOBS::orderKey(std::string_view itemOz) {
    std::string key(itemOz);
    if (key.size() < kKeyLength) key.append(kKeyLength - key.size(), ' ');
    return key;
}

// Looks for the gap between two neighbours, which needs a sorted list. With "01", "03", "05" and a
// new "04", the second and third items enclose it and the result is 3. An OZ that is already there
// fits no gap and gives 0.
int OYOBS::GETINSINDEX(const OYOB& item) const {
    const std::string key = orderKey(item._XCOZ);
    const int count = IHOWMANY();
    if (count == 0 || orderKey(_XAOBLIST.front()->_XCOZ) > key) return 1;
    if (orderKey(_XAOBLIST.back()->_XCOZ) < key) return count + 1;
    for (int i = 1; i < count; ++i) {
        if (orderKey(_XAOBLIST[static_cast<std::size_t>(i - 1)]->_XCOZ) < key &&
            orderKey(_XAOBLIST[static_cast<std::size_t>(i)]->_XCOZ) > key)
            return i + 1;
    }
    return 0;
}

OYOBS& OYOBS::SORTOBS() {
    auto& items = _XAOBLIST.edit();
    // Stable, so items with equal keys keep their order and look-ups go on finding the same one
    // first.
    std::stable_sort(items.begin(), items.end(),
                     [](const OYOBPTR& a, const OYOBPTR& b) { return orderKey(a->_XCOZ) < orderKey(b->_XCOZ); });
    return *this;
}

// In a sorted list the first descendant follows its ancestor directly, so a look at one neighbour
// is enough. The last item has no neighbour and therefore no children.
bool OYOBS::HASCHILDRENFAST(std::string_view itemOz) const {
    const std::string oz = common::trimSpaces(itemOz);
    const int index = GETOBINDEX(oz);
    if (index >= IHOWMANY()) return false;
    return beginsWith(_XAOBLIST[static_cast<std::size_t>(index)]->_XCOZ, oz);
}

// Collects the unbroken run of items behind the parent whose OZ begins with the parent's. For "01"
// in "01", "0101", "010101", "02" it starts at "0101" and stops at "02". Level 0 takes every
// depth; another level keeps only its own items but still walks the whole run.
std::vector<OYOBPTR> OYOBS::GETCHILDRENFAST(std::string_view itemOz, int level) const {
    std::vector<OYOBPTR> children;
    const std::string oz = common::trimSpaces(itemOz);
    const int index = GETOBINDEX(oz);
    for (int i = index; i < IHOWMANY(); ++i) {
        const auto& item = _XAOBLIST[static_cast<std::size_t>(i)];
        if (!beginsWith(item->_XCOZ, oz)) break;
        if (level == 0 || levelOf(common::trimSpaces(item->_XCOZ)) == level) children.push_back(item);
    }
    return children;
}

// Highest means last in list order: without a parent the last item of level 1, otherwise the last
// item one level below the parent. The result is null when there is none.
OYOBPTR OYOBS::GETHIGHESTOB(const OYOB* parent) const {
    if (!parent) {
        for (auto it = _XAOBLIST.rbegin(); it != _XAOBLIST.rend(); ++it)
            if (levelOf(common::trimSpaces((*it)->_XCOZ)) == 1) return *it;
        return nullptr;
    }
    const auto children = GETCHILDRENFAST(parent->_XCOZ, levelOf(common::trimSpaces(parent->_XCOZ)) + 1);
    return children.empty() ? nullptr : children.back();
}

// Compares neighbours only, so it finds duplicates reliably just in a sorted list. _XCERRMSG names
// the first pair found and is cleared on success.
bool OYOBS::CHECKUNIQUE() {
    for (std::size_t i = 1; i < _XAOBLIST.size(); ++i) {
        if (common::trimSpaces(_XAOBLIST[i - 1]->_XCOBOZ) == common::trimSpaces(_XAOBLIST[i]->_XCOBOZ)) {
            const std::string oz = _XAOBLIST[i - 1]->_XCOZ;
            _XCERRMSG = "Doppelte Ordnungszahl: " + (mask() ? mask()->TITELOZINTERN2EXTERN(oz) : oz);
            return false;
        }
    }
    _XCERRMSG.clear();
    return true;
}

std::string OYOBS::GETDISPLAYSTRING(std::string_view itemOz, bool emptyForNone, bool path) const {
    const std::string oz = common::trimSpaces(itemOz);
    // A blank OZ and "0" both stand for no assignment. An OZ that is set but not in the tree is
    // shown in angle brackets instead, so the two cases can be told apart.
    if (oz.empty() || oz == "0") return emptyForNone ? std::string() : classificationLinks().translate("<ohne>");
    const auto item = SEEKOB(oz);
    if (!item) return "<" + (mask() ? mask()->TITELOZINTERN2EXTERN(oz) : oz) + ">";
    std::string text = item->_XCDESCR;
    // The setting shortens the text to the item's own description, unless the caller asks for the
    // path.
    if (_XOOSYSTEM && num::val(_XOOSYSTEM->GETAPPDATA("KX_PRINTOBDESCR")) == 1 && !path) return text;
    if (!mask()) return text;
    // Ancestors missing from the tree leave no part in the path.
    for (std::string up = mask()->DECREASETITELLEVEL(common::trimSpaces(item->_XCOZ)); !up.empty();
         up = mask()->DECREASETITELLEVEL(up)) {
        const auto ancestor = SEEKOB(up);
        // Each ancestor goes in front, so an item "C" below "B" below "A" gives "A,B,C". Ancestors
        // whose level has class ID 0 are left out.
        if (ancestor && ancestor->_XOLEVEL && ancestor->_XOLEVEL->GETCLASSID() != 0)
            text = ancestor->_XCDESCR + "," + text;
    }
    return text;
}

bool OYOBS::HASREGION(const OYOB& item) const {
    return classificationLinks().hasRegion(item._XUDATA.isText() ? item._XUDATA.text() : std::string());
}

// The root is cut to the length of the OZ, so the ancestors of the root belong to the tree too and
// a partial load keeps the way down to it. For the root "ABC0102" both "ABC01" and "ABC010203"
// belong, while "ABC0103" does not.
bool OYOBS::BELONGS2TREE(std::string_view fullOz, std::string_view rootFullOz) const {
    if (rootFullOz.empty()) return true;
    const std::string oz = common::trimSpaces(fullOz);
    const std::string part = common::trimSpaces(rootFullOz.substr(0, std::min(oz.size(), rootFullOz.size())));
    return beginsWith(oz, part);
}

bool OYOBS::CHECKACTIVE(std::string_view itemOz) const {
    const std::string oz = common::trimSpaces(itemOz);
    if (_XLLEVEL1ONLY && levelOf(oz) != 1) return false;
    if (!_XALOADTREES.empty()) {
        // Only the first-level part is compared, and it must equal an entry exactly; whole
        // branches are in or out.
        const std::string top = mask() ? mask()->GETTITELOZPARTS(oz, 1, 1) : oz;
        return std::find(_XALOADTREES.begin(), _XALOADTREES.end(), top) != _XALOADTREES.end();
    }
    return true;
}

// Limits the additional tree to the zone that the partial load names. OZs outside that tree pass,
// and so do items above the zone level, since they have no zone part yet. The parts are compared
// as numbers, not as texts.
bool OYOBS::CHECKZONE(std::string_view itemOz) const {
    const std::string oz(itemOz);
    if (oz.substr(0, _XCADDITIONALTREE.size()) != _XCADDITIONALTREE) return true;
    if (_XILEVELPART1 != 0 && _XILEVELPART2 != 0 && num::val(_XCLEVELOZ1) != 0 && mask()) {
        if (levelOf(common::trimSpaces(oz)) < _XILEVELPART2) return true;
        return num::val(mask()->GETTITELOZPARTS(oz, _XILEVELPART2, _XILEVELPART2)) == num::val(_XCLEVELOZ1);
    }
    return true;
}

// Finds the first level, from the top, that has class KCLASSIDECILEVEL under the OZ's first-level
// part; 0 when there is none. A mask implies a system, so the system needs no test of its own.
int OYOBS::GETLEVELPART(std::string_view itemOz) const {
    if (!mask()) return 0;
    const std::string top = mask()->GETTITELOZPARTS(common::trimSpaces(itemOz), 1, 1);
    for (int level = 1; level <= mask()->STUFIG(); ++level) {
        const auto* levelObject = _XOOSYSTEM->GETLEVEL(level);
        if (levelObject && levelObject->GETCLASSID(top) == OYOSYSTEM::KCLASSIDECILEVEL) return level;
    }
    return 0;
}

// Decides which records SAVE2DB replaces. A record accepted here whose item is no longer in the
// list is deleted by the write-back, which is how removed items leave the table. Without a partial
// load the system OZ is the root, and CHECKACTIVE alone narrows the scope.
bool OYOBS::inLoadedScope(std::string_view fullOz) const {
    const std::string sysOz = systemOz();
    const std::string itemOz = common::trimSpaces(EXTRACTOZFROMOBOZ(fullOz));
    if (BELONGS2TREE(fullOz, sysOz + _XCPARTIALLOAD) && CHECKACTIVE(itemOz)) return true;
    return !_XCADDITIONALTREE.empty() && BELONGS2TREE(fullOz, sysOz + _XCADDITIONALTREE) && CHECKACTIVE(itemOz) &&
           CHECKZONE(itemOz);
}

bool OYOBS::SAVE2DB(const std::string& tablePath, app::OXDBSERVER* table) {
    // A tree whose load failed holds nothing of its scope: writing it back would wipe the scope.
    if (_XSIRC != 0 || !_XOOSYSTEM) return false;
    const std::string path = tablePath.empty() ? _XCTABLEFILE : tablePath;
    if (path.empty()) return false;
    // A caller's handle must be open and exclusive, because records are replaced and the table is
    // packed at the end.
    if (table && (!table->isOpen() || table->isShared())) return false;
    // The table, its memo and its index (made on opening where missing)
    // change as one unit: a write that fails (a full disk) or a kill puts all
    // three back as they were, so no new record stays beside the old one it
    // was to replace. A unit the caller runs in the folder takes them in; a
    // caller's own handle is the caller's to put back.
    app::TableSetChange ownUnit;
    app::TableSetChange* unit = nullptr;
    if (!table) {
        const std::string folder = fs::folderOf(path);
        const std::vector<std::string> files = {fs::fileNameOf(path), fs::fileNameOf(withoutExtension(path) + ".DBT"),
                                                fs::fileNameOf(itemIndexFile(path))};
        // A unit already running in the folder is extended and stays the caller's to end; only
        // ownUnit is committed or rolled back here.
        unit = app::runningTableSetChange(folder);
        if (!(unit ? unit->extend(files) : ownUnit.begin(folder, files))) return false;
        if (!unit) unit = &ownUnit;
    }
    app::OXDBSERVERPTR own;
    app::OXDBSERVER* db = table;
    if (!db) {
        if (!openForWriting(path, own)) return false;
        db = own.get();
    }
    // Every exit from here on has to go through finish. It closes the table before the unit is
    // committed or rolled back, and a failed close turns a success into a failure.
    auto finish = [&](bool result) {
        if (own) result = app::CLOSEDB(own.get()) && result;
        if (unit == &ownUnit) {
            if (result) return ownUnit.commit();
            ownUnit.rollback();
        }
        return result;
    };

    // Which records go, and which full OZs stay.
    std::vector<std::uint32_t> doomed;
    std::set<std::string> staying;
    for (db->goTop(); !db->eof(); db->skip()) {
        if (db->deleted()) continue;
        const std::string fullOz = common::trimSpaces(db->getString("OZ"));
        if (inLoadedScope(fullOz))
            doomed.push_back(db->recNo());
        else
            staying.insert(fullOz);
    }
    // Never leave two records with one full OZ: refuse before anything changes.
    for (const auto& item : _XAOBLIST) {
        // The same test as in the writing loop below, so that exactly the items to be written are
        // checked.
        if (item->_XLREADONLY && !item->_XLREADONLYSAVE) continue;
        // The OZ field keeps 20 characters: OZs that differ only beyond them collide too.
        if (!staying.insert(common::trimSpaces(common::trimSpaces(item->_XCOBOZ).substr(0, kKeyLength))).second) {
            _XCERRMSG = "Doppelte Ordnungszahl: " + mask()->TITELOZINTERN2EXTERN(common::trimSpaces(item->_XCOZ));
            return finish(false);
        }
    }

    // The new rows are written first, while the old ones stay: a failure
    // part-way (disk full, a lost lock) leaves the old scope as it was.
    std::vector<std::uint32_t> written;
    // Without a unit of its own undoing is best effort: the answer is FALSE either way.
    auto dropWritten = [&] {
        if (unit == &ownUnit) return;
        for (const auto recno : written)
            if (db->goTo(recno)) (void)db->deleteRecord();
    };
    for (const auto& item : _XAOBLIST) {
        if (item->_XLREADONLY && !item->_XLREADONLYSAVE) continue;
        const bool appended = db->appendBlank();
        // Noted before the fields are written, so a row that fails half-way is dropped as well.
        if (appended) written.push_back(db->recNo());
        if (!appended || !item->SAVE2DB(*db)) {
            dropWritten();
            return finish(false);
        }
    }
    bool replaced = true;
    // The earlier result stands last in the condition, so the remaining records are still tried
    // after one has failed.
    for (const auto recno : doomed) replaced = db->goTo(recno) && db->deleteRecord() && replaced;
    if (!replaced) {
        // Bring the old rows back and drop the new ones.
        if (unit != &ownUnit)
            for (const auto recno : doomed)
                if (db->goTo(recno)) (void)db->recall();  // best effort, as dropWritten
        dropWritten();
        return finish(false);
    }
    // Packing comes last: it drops the deleted records for good and moves the others, so the
    // collected record numbers are of no use afterwards.
    return finish(db->pack());
}

// Writes a single item: its record is overwritten when there is one, otherwise a new one is
// appended. The list, the loaded scope and the read-only flags are not consulted, and no table-set
// unit is started.
bool OYOBS::SAVEOB2DB(const OYOB& item, const std::string& tablePath, app::OXDBSERVER* table) {
    const std::string path = tablePath.empty() ? _XCTABLEFILE : tablePath;
    if (path.empty()) return false;
    app::OXDBSERVERPTR own;
    app::OXDBSERVER* db = table;
    if (!db) {
        if (!openForWriting(path, own)) return false;
        db = own.get();
    }
    const std::string fullOz = common::trimSpaces(item._XCOBOZ);
    // The hit counts only when the record's whole trimmed OZ equals the item's; otherwise another
    // item's record could be overwritten.
    bool found = db->seek(orderKey(fullOz)) && common::trimSpaces(db->getString("OZ")) == fullOz;
    bool ok = found || db->appendBlank();
    ok = ok && item.SAVE2DB(*db);
    if (own) app::CLOSEDB(own.get());
    return ok;
}

bool OYOBS::TV2DB(const gui::TreeView& treeView, app::OXDBSERVER& table, const std::vector<std::uint32_t>& records) {
    const std::uint32_t current = table.recNo();
    const std::string selected = treeView.selectedItem();
    const auto item = SEEKOB(selected);
    // A read-only item cannot be assigned; nothing is written then. A selection that is not in the
    // list passes this test.
    if (item && item->_XLREADONLY) return false;
    const std::string field = _XOOSYSTEM ? _XOOSYSTEM->_XCDBFIELD : std::string();
    // A record that is not written ends the walk: the answer is FALSE.
    bool ok = true;
    for (const auto recno : records) {
        // A record that cannot be reached is skipped and does not count as a failure.
        if (!table.goTo(recno)) continue;
        ok = table.FIELDPUT(field, Value(selected)) && table.commit();
        if (!ok) break;
    }
    // The caller's table goes back to its record after a failure too. Records committed before the
    // failure keep the new value.
    table.goTo(current);
    return ok;
}

OYOBS& OYOBS::CLEARNOTIFICATIONS() {
    _XANOTICES.clear();
    return *this;
}

OYOBS& OYOBS::ADDNOTIFICATIONCLIENT(OYOBNOTIFICATIONCLIENTPTR client) {
    _XACLIENTS.push_back(std::move(client));
    return *this;
}

bool OYOBS::ADDNOTIFICATION(OYOBNOTIFICATIONPTR notice) {
    _XANOTICES.push_back(std::move(notice));
    return true;
}

// Each client gets the whole collection, in the order the clients were added. The notices are not
// cleared, so a second call hands them out again unless CLEARNOTIFICATIONS comes in between.
OYOBS& OYOBS::PROCESSNOTIFICATIONS(const Value& argument) {
    for (const auto& client : _XACLIENTS)
        if (client) client->PROCESSOBNOTIFICATIONS(_XANOTICES, argument);
    return *this;
}

}  // namespace tamo::classification

/*
 * Keeps the items of one ordering system in a shared DBF table whose OZ field holds the system's
 * three-character prefix followed by the item's own OZ. Lookups build a padded key and seek the
 * index, and the record pointer they leave behind is what the following reads, walks and writes
 * work on. Sub-trees are found by walking the index from an entry while the OZ still begins with
 * that entry's OZ. Structural changes also add to a journal and to a notice list, which is handed
 * to registered clients on request. Editing runs in the order PREPAREEDIT, INITEDIT,
 * TERMINATEEDIT, with the open table replaced by a temporary copy in between.
 */
#include "classification/oyobsdb.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QWidget>

#include "classification/textutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

// Gives a fixed width of 20: "01.2" gets 16 blanks behind it, and a longer text is cut after its
// 20th character. Padded values must be compared with padded values, as ISREADONLY does.
std::string pad20(std::string_view s) {
    std::string out(s.substr(0, std::min<std::size_t>(20, s.size())));
    out.resize(20, ' ');
    return out;
}

// A dot in front of the last separator belongs to a folder name, so "a.b/list" comes back
// unchanged while "a.b/list.dbf" becomes "a.b/list".
std::string stripExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// Exact matching for one seek, restored afterwards.
class ExactScope {
public:
    // The destructor puts the old setting back on every way out of the calling method, early
    // returns included.
    ExactScope() : old_(dbf::exact()) { dbf::setExact(true); }
    ~ExactScope() { dbf::setExact(old_); }

private:
    bool old_;
};

}  // namespace

// Walks the target's fields, numbered from 1; a field the source lacks (fieldPos 0) keeps what the
// target record holds. The put stands left of "&& ok", so the remaining fields are still tried
// after one has failed, but the commit then does not happen. The caller must have both tables on
// the right records and the target record locked.
bool copyRecordByName(dbf::Table& from, dbf::Table& to) {
    bool ok = true;
    for (int pos = 1; pos <= to.fieldCount(); ++pos) {
        const auto& f = to.field(pos);
        const int src = from.fieldPos(f.name);
        if (src == 0) continue;
        switch (f.type) {
        case 'M': ok = to.putMemo(pos, from.getMemo(src)) && ok; break;
        case 'N': ok = to.putNumber(pos, from.getNumber(src)) && ok; break;
        case 'L': ok = to.putLogical(pos, from.getLogical(src)) && ok; break;
        case 'D': ok = to.putDate(pos, from.getDate(src)) && ok; break;
        default: ok = to.putString(pos, from.getString(src)) && ok; break;
        }
    }
    return ok && to.commit();
}

// Opens the table and then makes sure that the entries the ordering system brings along exist in
// it. Without a system the list is opened but nothing is added or marked read-only. A failed open
// is left for the caller to see in _XSIRC.
OYOBSDB::OYOBSDB(const std::string& tablePath, OYOSYSTEMPTR system)
    : _XCTABLEFILE(tablePath), _XOOSYSTEM(std::move(system)) {
    _XCMEMOFILE = stripExtension(tablePath) + ".DBT";
    _XCINDEXFILE = itemIndexFile(tablePath);
    const fs::Path temp = fs::exchangeFolder();
    _XCEDITFILE = fs::join(temp, "KXOBEDIT.DBF").string();
    _XCEDITMEMOFILE = fs::join(temp, "KXOBEDIT.DBT").string();
    _XCEDITINDEXFILE = fs::join(temp, "KXOBEDIT.NTX").string();
    if (!INITRUNTIME()) return;
    if (!_XOOSYSTEM) return;
    for (const auto& data : _XOOSYSTEM->ADATA()) {
        // DBSEEK takes the OZ without the system's prefix and adds it itself, whereas the stored
        // field needs it written out.
        if (!DBSEEK(data._XCOZ)) {
            const bool ok = _XOTABLE->appendBlank() && _XOTABLE->putString("OZ", sysOz() + data._XCOZ) &&
                            _XOTABLE->putString("DESCR", data._XCDESCR) && _XOTABLE->commit();
            _XOTABLE->unlock();
            // A list that lacks an entry of its ordering system is not ready for use.
            if (!ok) _XSIRC = -1;
        }
        // Marks the system's own entry as read-only whether it was found or has just been added.
        _XAREADONLYOZS.push_back(pad20(data._XCOZ));
    }
}

OYOBSDB::~OYOBSDB() { CLOSE(); }

// The prefix in front of each stored OZ. Comparisons elsewhere look at exactly three characters,
// so the prefix has to be that long.
std::string OYOBSDB::sysOz() const { return _XOOSYSTEM ? _XOOSYSTEM->_XCOZ : std::string(); }

// Trims before padding so that blanks around the given OZ do not shift the key. The padding also
// ends the OZ: the key for "1" has a blank where "10" has its 0, so one is not taken for the
// other.
std::string OYOBSDB::seekKey(std::string_view itemOz) const { return pad20(sysOz() + common::trimSpaces(itemOz)); }

std::string OYOBSDB::parentOf(std::string_view itemOz) const {
    const auto* mask = _XOOSYSTEM ? _XOOSYSTEM->_XOOZMASK.get() : nullptr;
    return mask ? mask->DECREASETITELLEVEL(common::trimSpaces(itemOz)) : std::string();
}

// Reads from the current record, so the result changes with each seek or skip; it is empty at the
// end of the table.
std::string OYOBSDB::currentItemOz() const { return EXTRACTOZFROMOBOZ(GETOBOZ()); }

// Entries come in two shapes: parent and record number for a record added or moved, or just the
// padded OZ for a deletion. CHANGEOB first writes the parent as "" and fills it in once the record
// has its new OZ.
void OYOBSDB::journal(std::string parent, std::uint32_t recno, std::string deleted) {
    _XAJOURNAL.push_back({std::move(parent), recno, std::move(deleted)});
}

// The member is replaced after a successful open, so a failed one leaves the previous table
// pointer in place. Success also resets an earlier -1 in _XSIRC.
bool OYOBSDB::INITRUNTIME() {
    app::OXDBSERVERPTR table;
    if (!app::OPENDBSHARED(_XCTABLEFILE, {{_XCINDEXFILE, "OZ"}}, false, table, true)) {
        _XSIRC = -1;
        return false;
    }
    _XOTABLE = std::move(table);
    _XSIRC = 0;
    return true;
}

// May be called repeatedly; the edit methods and the destructor rely on a second call doing
// nothing.
void OYOBSDB::CLOSE() {
    if (_XOTABLE) {
        app::CLOSEDB(_XOTABLE.get());
        _XOTABLE.reset();
    }
}

// Moves the record pointer, and callers go on to read or change the record found. An existence
// test through THISOBEXISTS therefore moves it too.
bool OYOBSDB::DBSEEK(std::string_view itemOz) {
    if (!_XOTABLE) return false;
    ExactScope exact;
    return _XOTABLE->seek(seekKey(itemOz));
}

// There is one slot for the record number, so a second SAVEREC before RESTOREREC replaces the
// first position.
void OYOBSDB::SAVEREC() {
    if (_XOTABLE) _XISAVEDRECNO = _XOTABLE->recNo();
}

void OYOBSDB::RESTOREREC() {
    if (_XOTABLE) _XOTABLE->goTo(_XISAVEDRECNO);
}

// Writes to the record the pointer stands on, so the caller has to seek first. The lock is
// released after a failed write as well.
bool OYOBSDB::SAVEOBDATA(const std::string& data) {
    if (!_XOTABLE || _XOTABLE->eof() || !_XOTABLE->LOCKREC()) return false;
    const bool ok = _XOTABLE->putMemo("DATA", data) && _XOTABLE->commit();
    _XOTABLE->unlock();
    return ok;
}

// Builds the item from the record just found and leaves the pointer there, which lets a caller go
// on with that same record.
OYOBPTR OYOBSDB::SEEKOB(std::string_view itemOz) {
    if (!DBSEEK(itemOz)) return nullptr;
    return std::make_shared<OYOB>(_XOOSYSTEM, *_XOTABLE, ISREADONLY(itemOz));
}

bool OYOBSDB::ISREADONLY(std::string_view itemOz) const {
    return std::find(_XAREADONLYOZS.begin(), _XAREADONLYOZS.end(), pad20(common::trimSpaces(itemOz))) !=
           _XAREADONLYOZS.end();
}

// Cuts off the three-character prefix: "K0102" gives "02", while a bare "K01" gives an empty text.
std::string OYOBSDB::EXTRACTOZFROMOBOZ(std::string_view fullOz) {
    return fullOz.size() > 3 ? std::string(fullOz.substr(3)) : std::string();
}

std::string OYOBSDB::GETOBOZ() const {
    if (!_XOTABLE || _XOTABLE->eof()) return {};
    return common::trimSpaces(_XOTABLE->getString("OZ"));
}

// Returns direct children as padded 20-character OZs, in index order. The pointer ends behind the
// part that was walked, not on the item asked for.
std::vector<std::string> OYOBSDB::GETCHILDRENOZS(std::string_view itemOz) {
    std::vector<std::string> out;
    const std::string oz = common::trimSpaces(itemOz);
    if (!DBSEEK(oz)) return out;
    const auto* mask = _XOOSYSTEM->_XOOZMASK.get();
    const int level = mask->THISTITELSTUFIG(oz);
    for (_XOTABLE->skip(1); !ISEOF(); _XOTABLE->skip(1)) {
        const std::string child = currentItemOz();
        // The index is sorted by OZ, so the first entry with a different beginning ends the walk
        // without reading the rest of the table.
        if (!beginsWith(child, oz)) break;
        // Deeper descendants share the beginning too; the level test leaves them out.
        if (mask->THISTITELSTUFIG(child) == level + 1) out.push_back(pad20(child));
    }
    return out;
}

// Based on the table's last record number, so it is not limited to this ordering system; 0 while
// no table is open.
int OYOBSDB::IHOWMANY() const { return _XOTABLE ? static_cast<int>(_XOTABLE->lastRec()) : 0; }

// Positions on the first record of this ordering system, which need not be the first of the table;
// RESETITERATION goes to the latter.
bool OYOBSDB::GOTOP() {
    if (!_XOTABLE) return false;
    ExactScope guard;
    // The guard has just switched exact matching on, but the bare prefix is shorter than the
    // stored OZs and can match them only with it off. The guard still restores the caller's
    // setting.
    dbf::setExact(false);
    return _XOTABLE->seek(sysOz());
}

// A closed table counts as the end, so loops of the form GOTOP, ISEOF, SKIP do not run at all on
// one.
bool OYOBSDB::ISEOF() const {
    if (!_XOTABLE || _XOTABLE->eof()) return true;
    return _XOTABLE->getString("OZ").compare(0, 3, sysOz()) != 0;
}

bool OYOBSDB::SKIP(long count) { return _XOTABLE && _XOTABLE->skip(count); }

bool OYOBSDB::RESETITERATION() { return _XOTABLE && _XOTABLE->goTop(); }

// Counts from 1 at the top of the table in its current order; 0, negative numbers and positions
// past the end give null.
OYOBPTR OYOBSDB::GETOBBYINDEX(int n) {
    if (n < 1 || !RESETITERATION()) return nullptr;
    if (n > 1) _XOTABLE->skip(n - 1);
    if (_XOTABLE->eof()) return nullptr;
    return std::make_shared<OYOB>(_XOOSYSTEM, *_XOTABLE, ISREADONLY(currentItemOz()));
}

// Leaves the cursor alone for lists of up to 500 records.
void OYOBSDB::PUSHPOINTER(QWidget* control) {
    if (!MUCHDATA() || !control) return;
    if (QWidget* w = control->window()) w->setCursor(Qt::WaitCursor);
}

void OYOBSDB::POPPOINTER(QWidget* control) {
    if (!MUCHDATA() || !control) return;
    if (QWidget* w = control->window()) w->setCursor(Qt::ArrowCursor);
}

// An empty OZ or "0" stands for no assignment. An OZ that is not in the list is shown in its
// external form in angle brackets, so the reader can still tell which one was meant. The lookups
// move the record pointer.
std::string OYOBSDB::GETDISPLAYSTRING(std::string_view itemOz, bool noPlaceholder) {
    const std::string oz = common::trimSpaces(itemOz);
    if (oz.empty() || oz == "0") return noPlaceholder ? std::string() : std::string("<ohne>");
    const auto* mask = _XOOSYSTEM->_XOOZMASK.get();
    const OYOBPTR item = SEEKOB(oz);
    if (!item) return "<" + mask->TITELOZINTERN2EXTERN(oz) + ">";
    std::string text = item->_XCDESCR;
    const std::string printDescr = common::trimSpaces(_XOOSYSTEM->GETAPPDATA("KX_PRINTOBDESCR"));
    // With the value 1 the item's own description is the whole text; otherwise the ancestors'
    // descriptions are put in front, outermost first, as in "House,Floor,Room".
    if (num::leadingNumber(printDescr) != 1) {
        for (std::string up = mask->DECREASETITELLEVEL(oz); !up.empty(); up = mask->DECREASETITELLEVEL(up)) {
            const auto* level = _XOOSYSTEM->GETLEVEL(mask->THISTITELSTUFIG(up));
            // Levels without a definition or with class id 0 add nothing, but the climb goes on
            // above them.
            if (!level || level->GETCLASSID() == 0) continue;
            if (const OYOBPTR ancestor = SEEKOB(up)) text = ancestor->_XCDESCR + "," + text;
        }
    }
    return text;
}

// The record stays locked after success as well as failure; INSERTOBS unlocks on each of its ways
// out.
std::uint32_t OYOBSDB::appendItem(const OYOB& item) {
    if (!_XOTABLE->appendBlank() || !item.SAVE2DB(*_XOTABLE)) return 0;
    return _XOTABLE->recNo();
}

// Refuses an OZ that is already in use, then adds missing ancestors, the item itself and, for a
// count above 1, further numbered copies. Records written before a later step fails stay in the
// table.
bool OYOBSDB::INSERTOBS(const OYOB& item, int count, int step, bool noParents, bool noJournal) {
    if (!_XOTABLE) return false;
    const std::string oz = common::trimSpaces(item._XCOZ);
    if (DBSEEK(oz)) return false;
    const auto* mask = _XOOSYSTEM->_XOOZMASK.get();
    const int level = mask->THISTITELSTUFIG(oz);
    if (!noParents) {
        // Goes from the top level down, so for an item on level 3 the parts for levels 1 and 2 are
        // checked in that order. A created ancestor gets nothing but its OZ.
        for (int v = 1; v < level; ++v) {
            const std::string part = mask->GETTITELOZPARTS(oz, 1, v);
            if (DBSEEK(part)) continue;
            if (!_XOTABLE->appendBlank() || !_XOTABLE->putString("OZ", sysOz() + part) || !_XOTABLE->commit()) {
                _XOTABLE->unlock();
                return false;
            }
            if (!noJournal) journal(parentOf(part), _XOTABLE->recNo());
        }
    }
    const std::uint32_t rec = appendItem(item);
    if (rec == 0) {
        _XOTABLE->unlock();
        return false;
    }
    if (!noJournal) journal(parentOf(oz), rec);
    for (int e = 1; e < count; ++e) {
        // Each number is derived from the first OZ, not from the previous copy: with step 10 and
        // count 3 the increases are 10 and 20. The cast comes before the multiplication so that
        // the product is not limited to int.
        const std::string next = mask->INCREASETITEL(oz, static_cast<long long>(step) * e);
        // A number the mask cannot supply or that is taken is passed over without a replacement,
        // so fewer than count items may result.
        if (next.empty() || DBSEEK(next)) continue;
        OYOB copy(_XOOSYSTEM, sysOz() + next, item._XCDESCR, item._XCSHORTCUT, item._XCMACRO, false, Value());
        const std::uint32_t r = appendItem(copy);
        if (r == 0) {
            _XOTABLE->unlock();
            return false;
        }
        if (!noJournal) journal(parentOf(next), r);
    }
    _XOTABLE->unlock();
    return true;
}

// Works in two passes: record numbers are collected along the index first, and the deletions
// follow, so that they do not disturb the walk. Unknown OZs are passed over, and a closed table
// answers TRUE.
bool OYOBSDB::DELETEOB(const std::vector<std::string>& itemOzs, bool noNotice, bool onlyThis) {
    if (!_XOTABLE) return true;
    std::vector<std::uint32_t> collected;
    for (const auto& given : itemOzs) {
        const std::string oz = common::trimSpaces(given);
        if (oz.empty() || !DBSEEK(oz)) continue;
        // One entry stands for the given OZ with its sub-tree; the descendants get none of their
        // own. noNotice suppresses the notice but not this entry.
        journal({}, 0, pad20(oz));
        if (!noNotice)
            _XANOTICES.push_back(std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KDELETED, oz, std::string(),
                                                                    _XOOSYSTEM->_XCDBFIELD));
        collected.push_back(_XOTABLE->recNo());
        if (onlyThis) continue;
        for (_XOTABLE->skip(1); !_XOTABLE->eof(); _XOTABLE->skip(1)) {
            if (!beginsWith(currentItemOz(), oz) || _XOTABLE->getString("OZ").compare(0, 3, sysOz()) != 0) break;
            collected.push_back(_XOTABLE->recNo());
        }
    }
    // A declined lock or a failed write ends the deletion: the answer is FALSE.
    bool ok = true;
    // Going backwards removes descendants before the entry above them, so if a failure stops the
    // loop midway, that entry is still there and the deletion can be repeated.
    for (auto it = collected.rbegin(); it != collected.rend() && ok; ++it) {
        _XOTABLE->goTo(*it);
        // A record can be collected twice, for instance when both an item and its child were
        // given.
        if (_XOTABLE->deleted()) continue;
        ok = _XOTABLE->LOCKREC() && _XOTABLE->deleteRecord() && _XOTABLE->commit();
    }
    _XOTABLE->unlock();
    return ok;
}

// Replaces the item's record by deleting it and inserting the new one, then gives the descendants
// the new beginning. The deletion has to come first: with an unchanged OZ, INSERTOBS would refuse
// while the old record still held it.
bool OYOBSDB::CHANGEOB(const OYOB& oldItem, const OYOB& newItem) {
    if (!_XOTABLE) return false;
    const std::string oldOz = common::trimSpaces(oldItem._XCOZ);
    const std::string newOz = common::trimSpaces(newItem._XCOZ);
    if (oldOz.empty() || newOz.empty() || !DBSEEK(oldOz)) return false;
    if (oldOz != newOz) {
        // The new OZ must be free and must not lie inside the moved sub-tree.
        if (beginsWith(newOz, oldOz)) return false;
        if (DBSEEK(newOz)) return false;
        // The test for the new OZ moved the pointer; the record numbers below must come from the
        // old entry.
        DBSEEK(oldOz);
    }
    const std::uint32_t oldRec = _XOTABLE->recNo();
    std::uint32_t following = 0;
    // Remembers where the sub-tree starts, because the old record, the way to it, is deleted
    // before the descendants are handled.
    if (_XOTABLE->skip(1) && !_XOTABLE->eof()) following = _XOTABLE->recNo();
    // onlyThis keeps the descendants, which are renamed further down rather than deleted.
    if (!DELETEOB({oldOz}, true, true)) return false;
    if (!INSERTOBS(newItem, 1, 1, true, true)) {
        // The old entry comes back rather than being lost.
        if (_XOTABLE->goTo(oldRec) && _XOTABLE->LOCKREC()) (void)(_XOTABLE->recall() && _XOTABLE->commit());
        _XOTABLE->unlock();
        return false;
    }
    if (oldOz != newOz)
        _XANOTICES.push_back(
            std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KOZCHANGED, oldOz, newOz, _XOOSYSTEM->_XCDBFIELD));
    bool ok = true;
    if (following != 0 && oldOz != newOz) {
        // The records are gathered before any is renamed: a new OZ moves a record within the
        // index, and a skip from there would continue in the wrong place. The second number is a
        // position in _XAJOURNAL, which stays valid when the vector grows.
        std::vector<std::pair<std::uint32_t, std::size_t>> moved;
        _XOTABLE->goTo(following);
        for (; !_XOTABLE->eof(); _XOTABLE->skip(1)) {
            if (_XOTABLE->getString("OZ").compare(0, 3, sysOz()) != 0 || !beginsWith(currentItemOz(), oldOz)) break;
            journal({}, _XOTABLE->recNo());
            moved.emplace_back(_XOTABLE->recNo(), _XAJOURNAL.size() - 1);
        }
        // A declined lock or a failed write ends the move: the answer is FALSE.
        for (const auto& [rec, entry] : moved) {
            _XOTABLE->goTo(rec);
            ok = _XOTABLE->LOCKREC();
            if (!ok) break;
            // Swaps the beginning and keeps the rest: moving "01" to "05" turns "01.03" into
            // "05.03".
            const std::string rebased = newOz + currentItemOz().substr(oldOz.size());
            ok = _XOTABLE->putString("OZ", sysOz() + rebased) && _XOTABLE->commit();
            if (!ok) break;
            // The parent is known to be right only after the write, so entries behind a failed
            // record keep an empty parent.
            _XAJOURNAL[entry].parentOz = parentOf(rebased);
        }
    }
    _XOTABLE->unlock();
    return ok;
}

// Copies the source with its sub-tree. Sources and target OZs are gathered first, so appended
// records cannot enter the walk. If a write fails later, the copies made up to then remain.
bool OYOBSDB::DUPOB(std::string_view sourceOz, std::string_view destOz, bool notify) {
    if (!_XOTABLE) return false;
    const std::string src = common::trimSpaces(sourceOz);
    const std::string dst = common::trimSpaces(destOz);
    // Copies inside the source's own sub-tree would be copied again.
    if (src.empty() || dst.empty() || beginsWith(dst, src)) return false;
    std::vector<std::uint32_t> sources;
    std::vector<std::string> copies;
    for (GOTOP(); !ISEOF(); SKIP()) {
        if (!beginsWith(currentItemOz(), src)) continue;
        sources.push_back(_XOTABLE->recNo());
        copies.push_back(dst + currentItemOz().substr(src.size()));
    }
    // OZs are unique in a list: as CHANGEOB, refuse a copy onto an OZ in use,
    // before anything is written.
    for (const auto& oz : copies)
        if (DBSEEK(oz)) return false;
    if (notify)
        _XANOTICES.push_back(
            std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KDUPLICATED, src, dst, _XOOSYSTEM->_XCDBFIELD));
    dbf::Table& t = *_XOTABLE;
    for (const std::uint32_t rec : sources) {
        t.goTo(rec);
        // Read the source fields before the append moves the pointer.
        dbf::Table* table = &t;
        // Holds one field's value in the member that fits its type: text for strings, memos and
        // dates, number for 'N' and logical for 'L'.
        struct Field {
            int pos;
            char type;
            std::string text;
            double number;
            bool logical;
        };
        std::vector<Field> fields;
        for (int pos = 1; pos <= table->fieldCount(); ++pos) {
            const auto& f = table->field(pos);
            Field v{pos, f.type, {}, 0, false};
            switch (f.type) {
            case 'M': v.text = table->getMemo(pos); break;
            case 'N': v.number = table->getNumber(pos); break;
            case 'L': v.logical = table->getLogical(pos); break;
            case 'D': v.text = table->getDate(pos); break;
            default: v.text = table->getString(pos); break;
            }
            fields.push_back(std::move(v));
        }
        // Must be worked out before appendBlank, since currentItemOz reads the current record and
        // the append moves on to an empty one.
        const std::string rebased = dst + currentItemOz().substr(src.size());
        bool ok = t.appendBlank();
        for (const auto& v : fields) {
            if (!ok) break;
            switch (v.type) {
            case 'M': ok = t.putMemo(v.pos, v.text); break;
            case 'N': ok = t.putNumber(v.pos, v.number); break;
            case 'L': ok = t.putLogical(v.pos, v.logical); break;
            case 'D': ok = t.putDate(v.pos, v.text); break;
            default: ok = t.putString(v.pos, v.text); break;
            }
        }
        // Replaces the source's OZ, which the loop has just copied along with the other fields.
        ok = ok && t.putString("OZ", sysOz() + rebased);
        if (ok && _XLDONOTCOPYDATA && t.fieldPos("DATA") > 0) ok = t.putMemo("DATA", "");
        ok = ok && t.commit();
        if (!ok) {
            // The copy ends at the entry that could not be written.
            t.unlock();
            return false;
        }
        journal(parentOf(rebased), t.recNo());
    }
    t.unlock();
    return true;
}

// Adds entries this list lacks and leaves those with the same OZ as they are. The other list's
// pointer is moved to its end on a full run. If either table is closed there is nothing to merge,
// and the answer is TRUE.
bool OYOBSDB::MERGEOBS(OYOBSDB& other, bool noParents, bool noJournal) {
    auto* from = other.ODB();
    if (!from || !_XOTABLE) return true;
    for (from->goTop(); !from->eof(); from->skip(1)) {
        const std::string full = common::trimSpaces(from->getString("OZ"));
        // A record of another ordering system does not belong to this list.
        if (full.compare(0, 3, sysOz()) != 0 || full.size() <= 3) continue;
        // Without this test INSERTOBS would refuse the duplicate and the whole merge would stop
        // there.
        if (DBSEEK(EXTRACTOZFROMOBOZ(full))) continue;
        OYOB item(_XOOSYSTEM, *from);
        if (!INSERTOBS(item, 1, 1, noParents, noJournal)) return false;
    }
    return true;
}

// Writes the OZ chosen in the list box into the given records of another table. No selection
// writes an empty OZ, which clears the assignment; a read-only item is refused before anything is
// written.
bool OYOBSDB::TV2DB(const gui::ListBox& control, app::OXDBSERVER& table, const std::vector<std::uint32_t>& records) {
    const int no = control.currentItemNo();
    const std::string oz = no > 0 ? common::trimSpaces(control.itemValue(no)) : std::string();
    if (const OYOBPTR item = oz.empty() ? nullptr : SEEKOB(oz); item && item->_XLREADONLY) return false;
    const std::uint32_t before = table.recNo();
    // A record that is not written ends the walk: the answer is FALSE.
    bool ok = true;
    for (const std::uint32_t rec : records) {
        // A record that cannot be reached is passed over and does not count as a failure.
        if (!table.goTo(rec)) continue;
        ok = table.FIELDPUT(_XOOSYSTEM->_XCDBFIELD, Value(oz)) && table.commit();
        if (!ok) break;
    }
    table.goTo(before);
    return ok;
}

// Expanding seeks other items in the same table, so the position is saved around it. An item
// without a macro, or a list with macros switched off, keeps its description and still answers
// TRUE.
bool OYOBSDB::EVALUATEMACRO(OYOB& item, int subCodeIndex) {
    if (_XLNOMACROS || item._XCMACRO.empty()) return true;
    item.GETSUBCODES();
    OYOBMACROEXPRESSIONS expressions(item._XCMACRO);
    SAVEREC();
    EXPANDMACROEXPRESSIONS(expressions, item, subCodeIndex);
    RESTOREREC();
    item.CDESCR(expressions.EXPANDMACRO(item._XCMACRO));
    return true;
}

bool OYOBSDB::EXPANDMACROEXPRESSIONS(OYOBMACROEXPRESSIONS& expressions, OYOB& item, int subCodeIndex) {
    const auto* m = _XOOSYSTEM ? _XOOSYSTEM->_XOOZMASK.get() : nullptr;
    const std::string oz = common::trimSpaces(item._XCOZ);
    const int levels = m ? m->STUFIG() : 0;
    const int ownLevel = m ? m->THISTITELSTUFIG(oz) : 0;
    const long long own = ownLevel > 0 ? macro::readNumber(m->GETTITELOZPARTS(oz, ownLevel, ownLevel)) : 0;
    // The item stored under the OZ's part from level 1 to level n (0: the whole OZ).
    auto stored = [&](int n) -> OYOBPTR { return m ? SEEKOB(m->GETTITELOZPARTS(oz, 1, n)) : nullptr; };
    // Has no check for a missing mask of its own. Its callers compare with levels first, which is
    // 0 without a mask, so it is not reached then.
    auto numberAt = [&](int level) -> long long { return macro::readNumber(m->GETTITELOZPARTS(oz, level, level)); };
    for (auto& e : expressions._XAMACROEXPRESSIONS) {
        const std::string& kind = e._XCTYPE;
        const int n = e._XSIPAR1;
        std::string x;
        if (kind == "P") {
            if (const auto source = stored(n)) {
                source->GETSUBCODES();
                x = source->GETSUBCODE(subCodeIndex);
            }
        } else if (kind == "N") {
            // Here the parameter is a width: 0 writes the item's own number as it is, any other
            // value goes to padNumber.
            if (ownLevel > 0) x = n == 0 ? macro::writeNumber(own) : macro::padNumber(own, n);
        } else if (kind == "S") {
            if (const auto source = stored(n)) x = source->shortcutProper();
        } else if (kind == "D") {
            if (const auto source = stored(n)) x = source->_XCDESCR;
        } else if (kind == "H") {
            // Here the parameter is the level whose number is wanted, unlike "N", where it is a
            // width.
            if (n > 0 && n <= levels) x = macro::writeNumber(numberAt(n));
        } else if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '9') {
            // The kind itself names the level and the parameter the width: kind "2" with parameter
            // 3 pads the number of level 2 to 3.
            const int level = kind[0] - '0';
            if (level <= levels)
                x = n == 0 ? macro::writeNumber(numberAt(level)) : macro::padNumber(numberAt(level), n);
        }
        // Also set when nothing was found or the kind is unknown, so an old expansion does not
        // survive.
        e._XCEXPANSION = std::move(x);
    }
    return true;
}

OYOBSDB& OYOBSDB::ADDNOTIFICATIONCLIENT(OYOBNOTIFICATIONCLIENTPTR client) {
    _XACLIENTS.push_back(std::move(client));
    return *this;
}

OYOBSDB& OYOBSDB::CLEARNOTIFICATIONS() {
    _XANOTICES.clear();
    return *this;
}

// Hands the whole list to each client and does not empty it; without CLEARNOTIFICATIONS in
// between, the next call delivers the same notices again.
OYOBSDB& OYOBSDB::PROCESSNOTIFICATIONS(const Value& argument) {
    for (const auto& client : _XACLIENTS)
        if (client) client->PROCESSOBNOTIFICATIONS(_XANOTICES, argument);
    return *this;
}

// The error code form of remove does not throw for file system errors such as a locked file. The
// outcome is not passed on: the answer is TRUE either way.
bool OYOBSDB::DELETEEDITFILES() {
    std::error_code ec;
    for (const auto* f : {&_XCEDITFILE, &_XCEDITMEMOFILE, &_XCEDITINDEXFILE}) std::filesystem::remove(*f, ec);
    return true;
}

// Fills the temporary copy with this ordering system's records only. After success the list has no
// open table until INITEDIT opens the copy.
bool OYOBSDB::PREPAREEDIT() {
    if (!_XOTABLE) return false;
    DELETEEDITFILES();
    {
        // The block ends the life of the creating table object before the file is opened again
        // below.
        dbf::Table created;
        const bool wasAnsi = dbf::ansi();
        dbf::setAnsi(false);
        const bool ok = created.create(_XCEDITFILE, _XOTABLE->structure());
        // Restored before the result is looked at, so a failed create does not leave the setting
        // changed.
        dbf::setAnsi(wasAnsi);
        if (!ok) return false;
    }
    app::OXDBSERVERPTR copy;
    if (!app::OOPEN_DBF(_XCEDITFILE, "", false, copy)) return false;
    for (GOTOP(); !ISEOF(); SKIP()) {
        // An incomplete copy is not edited; the list stays open as it was.
        if (!copy->appendBlank() || !copyRecordByName(*_XOTABLE, *copy)) {
            app::CLOSEDB(copy.get());
            return false;
        }
    }
    app::CLOSEDB(copy.get());
    CLOSE();
    return true;
}

// Puts the copy in the place of the real table, so the other methods work on it unchanged. The
// open comes before CLOSE, which keeps the current table if the copy cannot be opened.
bool OYOBSDB::INITEDIT() {
    app::OXDBSERVERPTR copy;
    if (!app::OPENDBSHARED(_XCEDITFILE, {{_XCEDITINDEXFILE, "OZ"}}, false, copy)) {
        _XSIRC = -1;
        return false;
    }
    CLOSE();
    _XOTABLE = std::move(copy);
    _XANOTICES.clear();
    return true;
}

// Closes the edited copy first; without save it is simply deleted. The list ends up closed after a
// completed call, and INITRUNTIME is needed to go on working with it.
bool OYOBSDB::TERMINATEEDIT(bool save) {
    CLOSE();
    if (save) {
        if (!INITRUNTIME()) return false;
        app::OXDBSERVERPTR copy;
        if (!app::OOPEN_DBF(_XCEDITFILE, _XCEDITINDEXFILE, true, copy)) return false;
        std::vector<std::uint32_t> targets;
        // Gathered beforehand because overwriting the OZs changes the index order that this walk
        // follows.
        for (GOTOP(); !ISEOF(); SKIP()) targets.push_back(_XOTABLE->recNo());
        // A declined lock or a failed write ends the write-back: the answer
        // is FALSE and the edited copy stays for another try.
        std::size_t used = 0;
        bool ok = true;
        for (copy->goTop(); ok && !copy->eof(); copy->skip(1)) {
            // Existing records are reused in turn: with 10 old and 12 edited entries, 10 are
            // overwritten and 2 appended. Record numbers therefore do not stay tied to a
            // particular item.
            if (used < targets.size()) {
                _XOTABLE->goTo(targets[used]);
                ok = _XOTABLE->LOCKREC();
            } else {
                ok = _XOTABLE->appendBlank();
            }
            ++used;
            ok = ok && copyRecordByName(*copy, *_XOTABLE);
        }
        _XOTABLE->unlock();
        // Removes what the edited list no longer fills: with 10 old and 7 edited entries, the last
        // 3. It runs after a complete write-back only, so a failure does not cost further records.
        for (std::size_t i = used; ok && i < targets.size(); ++i) {
            _XOTABLE->goTo(targets[i]);
            ok = _XOTABLE->LOCKREC() && _XOTABLE->deleteRecord() && _XOTABLE->commit();
        }
        _XOTABLE->unlock();
        app::CLOSEDB(copy.get());
        CLOSE();
        if (!ok) return false;
    }
    DELETEEDITFILES();
    return true;
}

}  // namespace tamo::classification

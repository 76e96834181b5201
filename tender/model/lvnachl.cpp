/*
 * Keeps the discounts and surcharges of a tender in one table and works them into its sums. A
 * record's OZ fields decide whether it concerns a range of positions, a title or the whole bill.
 * The editing methods walk the table itself and move its current record. The calculating and
 * printing methods read three lists in memory instead, which INITNACHLDATA has to fill first.
 * Running sums travel in the TITELSUMME objects of the caller, and several methods change them, so
 * the order of the calls matters.
 */
#include "tender/model/lvnachl.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/inputcheck.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvtitel.h"
#include "tender/model/titelsumme.h"

namespace tamo::tender {

namespace {

// Column widths are stated in characters and multiplied by this: 15 characters make 105.
constexpr int kNachlCharWidth = 7;

// OZs are compared as the table holds them: blank-padded to the field,
// byte by byte.
std::string nachlPadded(const std::string& oz) {
    // Padding makes the trimmed and the stored form of an OZ equal. A blank sorts before digits
    // and letters, so a short OZ comes before those that extend it. Longer texts are not cut.
    std::string s = oz;
    if (s.size() < 20) s.resize(20, ' ');
    return s;
}

bool nachlBlank(const std::string& s) { return common::trimSpaces(s).empty(); }

// The end OZ is tested first, so a range stays kind 1 whatever its start is. Without an end, "0"
// means the whole bill (3) and everything else a title (2).
int nachlKind(const std::string& oz, const std::string& ozTo) {
    if (!nachlBlank(ozTo)) return 1;
    return common::trimSpaces(oz) == "0" ? 3 : 2;
}

// The pointer form of any_cast gives null for a value of another type, so one null test covers a
// missing value and a foreign one.
const NACHLITEMVALUE* nachlItemValue(const gui::ListViewItem& item) {
    const std::any* v = item.columnValue("NACHL_OZ");
    return v ? std::any_cast<NACHLITEMVALUE>(v) : nullptr;
}

}  // namespace

// An item without a value gets an empty key and comes before the others, whose keys have at least
// 20 characters. The entry for the whole bill, "0" and blanks, sorts before a title such as "01".
int NACHLSORT(const gui::ListViewItem& a, const gui::ListViewItem& b) {
    const NACHLITEMVALUE* va = nachlItemValue(a);
    const NACHLITEMVALUE* vb = nachlItemValue(b);
    const std::string ka = va ? nachlPadded(va->OZ) : std::string();
    const std::string kb = vb ? nachlPadded(vb->OZ) : std::string();
    return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

LVNACHL::LVNACHL(const std::string& table, const std::string& index, classification::OZMASKE& mask, LVTITEL& titles)
    : mask_(mask), titles_(titles) {
    // The rebuild drops deleted records, so an index of the old numbers must go.
    if (data::CHECKDBFSTRUCTURE(table, {{"BIETER", 'N', 4, 0}}) == 1 && !index.empty()) {
        // With an error code the removal does not throw, and an index file that does not exist is
        // no error.
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(index), ec);
    }
    // Opened without an index, so that a missing one can be built from the open table below.
    bool ok = app::OOPEN_DBF(table, "", false, db_);
    if (ok && !index.empty() && !fs::fileExists(index)) {
        ok = db_->createIndex(fs::resolvePath(index).string(), "OZ");
        // Said here: the editor would only find its discounts page empty.
        if (!ok) (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), fs::resolvePath(index).string());
    } else if (ok && !index.empty()) {
        // A stale index is built anew: one that cannot be is said as above.
        ok = db_->openIndex(fs::resolvePath(index).string(), true);
        if (!ok) (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), fs::resolvePath(index).string());
    }
    // A table that does not open and an index that cannot be had end alike: db_ is empty and
    // _XSIRC is -1. Many methods test db_ and then give a neutral answer.
    if (!ok) {
        DESTROY();
        _XSIRC = -1;
        return;
    }
    db_->goTop();
}

LVNACHL::~LVNACHL() { DESTROY(); }

// May be called repeatedly: the destructor comes here again after INITNACHLDATA has closed the
// table.
LVNACHL& LVNACHL::DESTROY() {
    if (db_) {
        app::CLOSEDB(db_.get());
        db_.reset();
    }
    return *this;
}

// Copies the current record, so the entry stays usable after the table has moved on or been
// closed.
NACHLENTRY LVNACHL::entry() const {
    NACHLENTRY e;
    e.OZ = db_->getString("OZ");
    e.OZBIS = db_->getString("OZBIS");
    e.INPROZENT = db_->getLogical("INPROZENT");
    e.PROZENT = db_->getNumber("PROZENT");
    e.NACHL = db_->getNumber("NACHL");
    // A negative number in either field makes a discount, whichever of the two INPROZENT selects;
    // two zeros count as a surcharge.
    e.ISNACHL = e.PROZENT < 0 || e.NACHL < 0;
    e.REC = db_->recNo();
    return e;
}

// A table without the BIETER column reads as bidder 0: its records all match while _XIBIETER is 0,
// and none do for another number.
bool LVNACHL::ownBidder() const {
    const int pos = db_->fieldPos("BIETER");
    return static_cast<std::int32_t>(pos > 0 ? db_->getNumber(pos) : 0) == _XIBIETER;
}

// The filter names the records to leave out, so an empty one lets every entry through.
bool LVNACHL::filtered(const NACHLENTRY& e) const {
    return std::find(_XAFILTER.begin(), _XAFILTER.end(), e.REC) != _XAFILTER.end();
}

// The column names here have to match the keys BUILDLVITEM fills, and NACHL_OZ also carries the
// value used for sorting.
LVNACHL& LVNACHL::SETUPLV(gui::ListView& lv, const KXPROJEKTANGABEN& pa, bool fixedOnly) {
    lv.addColumn({"NACHL_OZ", app::_T("Ordnungszahl", "LISTVIEW_COLUMN"), 15 * kNachlCharWidth, 0});
    lv.addColumn({"NACHL_TITEL", app::_T("Titel", "LISTVIEW_COLUMN"), 35 * kNachlCharWidth, 0});
    if (!fixedOnly) lv.addColumn({"NACHL_PROZENT", app::_T("Wert [%]", "LISTVIEW_COLUMN"), 10 * kNachlCharWidth, 1});
    lv.addColumn({"NACHL_FIX", app::_T("Wert [", "LISTVIEW_COLUMN") + pa._XCCURBASE + "]", 10 * kNachlCharWidth, 1});
    // An empty image list only gives the rows their height.
    auto& kept = gui::keptImageLists(lv);
    // The view is handed a bare pointer, so the image list is kept with the view to outlive this
    // call.
    kept.images = std::make_shared<gui::ImageList>(1, 16);
    lv.setSmallImageList(kept.images.get());
    lv.sort(NACHLSORT);
    return *this;
}

// FALSE without a table, at its end, and for a title entry whose title no longer exists; in that
// last case the item comes back empty.
bool LVNACHL::BUILDLVITEM(gui::ListViewItem& item) {
    if (!db_ || db_->eof()) return false;
    const NACHLENTRY e = entry();
    const int kind = nachlKind(e.OZ, e.OZBIS);
    item = {};
    if (kind == 2) {
        const TITEL* title = titles_.SEEKTITEL(e.OZ);
        if (!title) return false;
        item.texts["NACHL_OZ"] = mask_.TITELOZINTERN2EXTERN(common::trimSpaces(e.OZ));
        item.texts["NACHL_TITEL"] = common::trimSpaces(title->Z1);
    } else if (kind == 3) {
        item.texts["NACHL_OZ"] = " ";
        item.texts["NACHL_TITEL"] = app::_T("Gesamtsumme");
    } else {
        item.texts["NACHL_OZ"] = mask_.OZINTERN2EXTERN(e.OZ) + "-" + mask_.OZINTERN2EXTERN(e.OZBIS);
        item.texts["NACHL_TITEL"] = app::_T("Positionen");
    }
    // The stored OZs and the record number travel with the item. Sorting and deleting read them,
    // so the displayed texts can be formatted freely.
    item.values["NACHL_OZ"] = NACHLITEMVALUE{e.OZ, e.OZBIS, e.REC, e.INPROZENT, e.ISNACHL};
    if (e.INPROZENT)
        item.texts["NACHL_PROZENT"] = app::OXSTR(e.PROZENT, 2);
    else
        item.texts["NACHL_FIX"] = app::OXSTR(e.NACHL, 2);
    return true;
}

LVNACHL& LVNACHL::fill(gui::ListView& lv, bool fixedOnly) {
    lv.deleteAll();
    if (!db_) return *this;
    // Deleted records of other bidders set this too, as the test comes before the bidder check.
    bool tidy = false;
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->deleted()) tidy = true;
        if (db_->deleted() || !ownBidder()) continue;
        if (fixedOnly && db_->getLogical("INPROZENT")) continue;
        gui::ListViewItem item;
        // In this loop a table is open and a record is current, so FALSE can only mean a title
        // entry without its title. The fixed-amount list leaves such an entry in place.
        if (BUILDLVITEM(item)) lv.addItem(item);
        // Its title is gone. Tidying is best effort: an entry left is passed
        // over again the next time.
        else if (!fixedOnly)
            tidy = db_->deleteRecord() || tidy;
    }
    // Only a table with deleted entries is packed: listing the entries
    // writes nothing otherwise. A pack that fails leaves the records as they
    // were.
    if (tidy) (void)db_->pack();
    db_->goTop();
    lv.sort(NACHLSORT);
    if (lv.itemCount() > 0) lv.setCurrentItemNo(fixedOnly ? 1 : lv.itemCount());
    return *this;
}

LVNACHL& LVNACHL::NACHL2LV(gui::ListView& lv) { return fill(lv, false); }
LVNACHL& LVNACHL::FIXNACHL2LV(gui::ListView& lv) { return fill(lv, true); }

bool LVNACHL::ADDNACHL(gui::ListView* lv, const std::string& oz, const std::string& ozTo, bool fixed, double amount,
                       double percent) {
    if (!db_) return false;
    if (!db_->appendBlank()) return false;
    // An older table has no bidder column: its entries are the tender's own.
    bool ok = db_->fieldPos("BIETER") == 0 || db_->FIELDPUT("BIETER", Value(static_cast<double>(_XIBIETER)));
    // The write stands left of `ok`, so an earlier failure does not keep the remaining fields from
    // being written. The answer still turns FALSE.
    ok = db_->FIELDPUT("OZ", Value(oz)) && ok;
    ok = db_->FIELDPUT("OZBIS", Value(ozTo)) && ok;
    ok = db_->FIELDPUT("INPROZENT", Value(!fixed)) && ok;
    ok = db_->FIELDPUT("PROZENT", Value(percent)) && ok;
    ok = db_->FIELDPUT("NACHL", Value(amount)) && ok;
    ok = db_->commit() && ok;
    if (lv) {
        gui::ListViewItem item;
        // The appended record is still the current one, which is what BUILDLVITEM reads.
        if (BUILDLVITEM(item)) lv->addItem(item);
        lv->deselectAll();
        // Selected before sorting, because afterwards the new item need not be the last.
        if (lv->itemCount() > 0) lv->selectItem(lv->itemCount());
        lv->sort(NACHLSORT);
    }
    return ok;
}

// Takes the first selected item only. The record goes before the line, so a failed deletion leaves
// both; an item without a value or a reachable record is just taken off the list.
bool LVNACHL::DELETENACHLBYLVITEM(gui::ListView& lv) {
    const std::vector<int> selected = lv.selectedItems();
    if (selected.empty() || !db_) return false;
    const int no = selected.front();
    if (const gui::ListViewItem* item = lv.itemRef(no))
        if (const NACHLITEMVALUE* v = nachlItemValue(*item); v && db_->goTo(v->REC))
            if (!db_->deleteRecord() || !db_->commit()) return false;  // the entry stays listed
    lv.deleteItem(no);
    // Item numbers begin at 1: after deleting item 4 the current one is 3, after deleting item 1
    // it is the new first.
    if (lv.itemCount() > 0) lv.setCurrentItemNo(std::max(1, no - 1));
    return true;
}

// Any overlap is refused, also a new range that encloses an existing one:
// a position can lie in one range only.
std::string LVNACHL::CHECKNACHLPOS(std::uint32_t editedRec, const std::string& from, const std::string& to) {
    // An empty answer means no conflict. The record editedRec is passed over, as a range being
    // edited would otherwise collide with itself.
    if (!db_) return {};
    const std::string a = nachlPadded(from), b = nachlPadded(to);
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->deleted() || !ownBidder() || db_->recNo() == editedRec) continue;
        const NACHLENTRY e = entry();
        if (nachlKind(e.OZ, e.OZBIS) != 1) continue;
        // Both ends belong to a range: against an existing 10 to 20, a new 20 to 30 is refused and
        // 21 to 30 is accepted.
        if (a <= nachlPadded(e.OZBIS) && b >= nachlPadded(e.OZ))
            return mask_.OZINTERN2EXTERN(e.OZ) + "-" + mask_.OZINTERN2EXTERN(e.OZBIS);
    }
    return {};
}

// Covers title entries and, with "0", the entry for the whole bill. A range that starts at the
// same OZ does not count as a duplicate.
std::string LVNACHL::CHECKNACHL(std::uint32_t editedRec, const std::string& oz) {
    if (!db_) return {};
    const std::string wanted = common::trimSpaces(oz);
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->deleted() || !ownBidder() || db_->recNo() == editedRec) continue;
        const NACHLENTRY e = entry();
        if (nachlKind(e.OZ, e.OZBIS) != 1 && common::trimSpaces(e.OZ) == wanted)
            return "Dieser Nachlass existiert bereits.";
    }
    return {};
}

// Both ends are included, and padding lets trimmed and stored OZs be mixed.
bool LVNACHL::OZBETWEEN(const std::string& oz, const std::string& from, const std::string& to) {
    return nachlPadded(from) <= nachlPadded(oz) && nachlPadded(oz) <= nachlPadded(to);
}

// A start is proposed behind the last range: the first position after it
// (lines of the same OZ belong to that position).
std::string LVNACHL::NEXTPOSNACHLOZ(app::OXDBSERVER& positions) {
    std::string last;
    bool any = false;
    if (db_)
        for (db_->goTop(); !db_->eof(); db_->skip(1)) {
            if (db_->deleted()) continue;
            const std::string to = db_->getString("OZBIS");
            if (nachlBlank(to)) continue;
            // The highest end counts, not the one read last.
            if (!any || nachlPadded(to) > nachlPadded(last)) last = to;
            any = true;
        }
    // The position table belongs to the caller, so its current record is put back at the end.
    const std::uint32_t keep = positions.recNo();
    std::string oz;
    if (!any) {
        positions.goTop();
        if (!positions.eof()) oz = positions.getString("OZ");
    } else {
        positions.seek(nachlPadded(last), true);
        while (!positions.eof() && nachlPadded(positions.getString("OZ")) == nachlPadded(last)) positions.skip(1);
        if (!positions.eof()) oz = positions.getString("OZ");
    }
    positions.goTo(keep);
    // Empty when no position follows the last range or the table has none.
    return oz.empty() ? std::string() : mask_.OZINTERN2EXTERN(oz);
}

// Record 0 stands for the current one; any other number moves the table there. The answer 0 means
// that no table is open.
int LVNACHL::NACHLTYPE(std::uint32_t rec) {
    if (!db_) return 0;
    if (rec > 0) db_->goTo(rec);
    return nachlKind(db_->getString("OZ"), db_->getString("OZBIS"));
}

// Collects the numbers first and leaves the changes to the callers. The index is built on OZ, so
// rewriting an OZ during the walk would move the record within the order being walked. Entries of
// all bidders are taken.
std::vector<std::uint32_t> LVNACHL::recordsWhere(bool (*test)(const std::string&, const std::string&),
                                                 const std::string& wanted) {
    std::vector<std::uint32_t> recs;
    if (!db_) return recs;
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        if (!db_->deleted() && test(db_->getString("OZ"), wanted)) recs.push_back(db_->recNo());
    return recs;
}

namespace {
// A plain text prefix: "01" takes the title itself, its sub-titles and the ranges that start in
// it. An empty prefix matches every OZ.
bool nachlBeginsWith(const std::string& oz, const std::string& wanted) {
    return oz.compare(0, wanted.size(), wanted) == 0;
}
bool nachlEquals(const std::string& oz, const std::string& wanted) { return common::trimSpaces(oz) == wanted; }
std::string replacedFirst(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    // An empty `from` is found at place 0; without the test `to` would be put in front of the
    // text.
    if (at != std::string::npos && !from.empty()) s.replace(at, from.size(), to);
    return s;
}
}  // namespace

bool LVNACHL::DELETETITEL(const std::string& oz) {
    const std::string wanted = common::trimSpaces(oz);
    bool ok = true;
    // One failed record does not stop the others; it only turns the answer FALSE.
    for (std::uint32_t rec : recordsWhere(nachlBeginsWith, wanted))
        if (db_->goTo(rec)) ok = db_->deleteRecord() && db_->commit() && ok;
    return ok;
}

// Both ends are rewritten so that a range moves as a whole: with "01" renamed to "03", "0110" to
// "0150" becomes "0310" to "0350". A title entry's blank end stays blank. A record that cannot be
// reached counts as done.
bool LVNACHL::renameRecord(std::uint32_t rec, const std::string& oldOz, const std::string& newOz) {
    if (!db_->goTo(rec)) return true;
    const std::string oz = replacedFirst(common::rtrimSpaces(db_->getString("OZ")), oldOz, newOz);
    const std::string to = replacedFirst(common::rtrimSpaces(db_->getString("OZBIS")), oldOz, newOz);
    const bool ok = db_->FIELDPUT("OZ", Value(oz));
    // The second field is written even if the first failed, but the commit is left out unless both
    // took their value.
    return db_->FIELDPUT("OZBIS", Value(to)) && ok && db_->commit();
}

bool LVNACHL::RENAMETITEL(const std::string& oldOz, const std::string& newOz) {
    const std::string from = common::trimSpaces(oldOz), to = common::trimSpaces(newOz);
    bool ok = true;
    for (std::uint32_t rec : recordsWhere(nachlBeginsWith, from)) ok = renameRecord(rec, from, to) && ok;
    return ok;
}

bool LVNACHL::RENAMETITELEXACT(const std::string& oldOz, const std::string& newOz) {
    const std::string from = common::trimSpaces(oldOz), to = common::trimSpaces(newOz);
    std::vector<std::uint32_t> take;
    for (std::uint32_t rec : recordsWhere(nachlEquals, from)) {
        // Protects a chain of renamings. With 01 to 02 followed by 02 to 03, a record just moved
        // to 02 would otherwise be taken again and end at 03. The list is not emptied here, so a
        // new run has to start with a cleared one.
        if (std::find(_XARECSDONE.begin(), _XARECSDONE.end(), rec) != _XARECSDONE.end()) continue;
        _XARECSDONE.push_back(rec);
        take.push_back(rec);
    }
    bool ok = true;
    for (std::uint32_t rec : take) ok = renameRecord(rec, from, to) && ok;
    return ok;
}

// Reads all entries of this bidder before writing the first. They are stored under the number
// `bidder` if the target has that column. Without a source table there is nothing to copy, which
// counts as success.
bool LVNACHL::COPYDATA(app::OXDBSERVER& target, std::int32_t bidder) {
    if (!db_) return true;
    std::vector<NACHLENTRY> own;
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        if (!db_->deleted() && ownBidder()) own.push_back(entry());
    // An entry that is not written ends the copy: the answer is FALSE.
    for (const NACHLENTRY& e : own) {
        if (!target.appendBlank()) return false;
        bool ok = target.FIELDPUT("OZ", Value(common::rtrimSpaces(e.OZ)));
        ok = target.FIELDPUT("OZBIS", Value(common::rtrimSpaces(e.OZBIS))) && ok;
        ok = target.FIELDPUT("INPROZENT", Value(e.INPROZENT)) && ok;
        ok = target.FIELDPUT("PROZENT", Value(e.PROZENT)) && ok;
        ok = target.FIELDPUT("NACHL", Value(e.NACHL)) && ok;
        if (target.fieldPos("BIETER") > 0) ok = target.FIELDPUT("BIETER", Value(static_cast<double>(bidder))) && ok;
        if (!target.commit() || !ok) return false;
    }
    return true;
}

bool LVNACHL::INITNACHLDATA(bool deleteAll, bool close) {
    // The filter is emptied as well, so record numbers to leave out have to be set after this
    // call.
    _XAFILTER.clear();
    titel_.clear();
    pos_.clear();
    gesamt_.clear();
    if (!db_) return true;
    bool ok = true;
    // A record that cannot be written stays the current one (each move
    // writes it first): the walk ends there as failed instead of spinning.
    const auto next = [&] {
        if (db_->skip(1)) return true;
        ok = false;
        return false;
    };
    for (db_->goTop(); !db_->eof() && ok;) {
        if (db_->deleted() || !ownBidder()) {
            (void)next();
            continue;
        }
        if (deleteAll) {
            // On failure the table does not move; the loop condition sees `ok` and ends the walk.
            ok = db_->deleteRecord() && db_->commit();
            if (ok) (void)next();
            continue;
        }
        const NACHLENTRY e = entry();
        switch (nachlKind(e.OZ, e.OZBIS)) {
        case 1: pos_.push_back(e); break;
        case 2: titel_.push_back(e); break;
        default: gesamt_.push_back(e); break;
        }
        (void)next();
    }
    ok = db_->commit() && ok;
    if (deleteAll) return ok;
    // The lists hold copies, so the calculating methods go on working with the table closed.
    if (close) DESTROY();
    return ok;
}

// The word carries the sign, so the percentage is shown without one: -3 reads as a "Nachlaß" of 3.
// A fixed amount gets the word alone.
std::string LVNACHL::BUILDPROMPT(const NACHLENTRY& e) const {
    std::string text = e.ISNACHL ? "Nachlaß " : "Zuschlag ";
    if (e.INPROZENT) text += app::OXSTR(std::fabs(e.PROZENT), 2) + "%";
    return text;
}

// The sign is kept, so the result is added in either case: -5 percent of 200 gives -10. A fixed
// amount ignores the base and comes back as stored.
double LVNACHL::BUILDVALUE(double base, const NACHLENTRY& e) const {
    return e.INPROZENT ? base * e.PROZENT / 100 : e.NACHL;
}

// A factor to multiply by: -3 percent gives 0.97, and a position outside all ranges gets 1. The
// first hit suffices as long as ranges do not overlap, which CHECKNACHLPOS tests.
double LVNACHL::GETPOSNACHLFAKTOR(const std::string& oz) const {
    for (const NACHLENTRY& e : pos_)
        if (OZBETWEEN(oz, e.OZ, e.OZBIS)) return 1 + 0.01 * e.PROZENT;
    return 1;
}

namespace {
// The two results are used differently: a percentage becomes a factor to multiply by, a fixed
// amount is converted, rounded and meant to be added.
double nachlEntryValue(const NACHLENTRY& e, bool percent, const KXPROJEKTANGABEN& pa) {
    return percent ? 1 + 0.01 * e.PROZENT : KXROUNDPREIS(KXEURO(e.NACHL, pa));
}
}  // namespace

double LVNACHL::GETTITELNACHLVAL(const std::string& oz, bool percent, const KXPROJEKTANGABEN& pa) const {
    const std::string wanted = common::trimSpaces(oz);
    for (const NACHLENTRY& e : titel_)
        if (!filtered(e) && e.INPROZENT == percent && common::trimSpaces(e.OZ) == wanted)
            return nachlEntryValue(e, percent, pa);
    // The neutral value of each kind, a factor of 1 or an amount of 0, so the caller can calculate
    // without asking whether an entry exists.
    return percent ? 1 : 0;
}

// Answers for one kind per call, from the first entry of that kind that is not filtered out.
double LVNACHL::GETGESAMTNACHLVAL(bool percent, const KXPROJEKTANGABEN& pa) const {
    for (const NACHLENTRY& e : gesamt_)
        if (!filtered(e) && e.INPROZENT == percent) return nachlEntryValue(e, percent, pa);
    return percent ? 1 : 0;
}

bool LVNACHL::GETTITELNACHLDATA(TITELSUMME& sum, const KXPROJEKTANGABEN& pa) const {
    const std::string wanted = common::trimSpaces(sum._XCOZ);
    for (const NACHLENTRY& e : titel_) {
        if (filtered(e) || common::trimSpaces(e.OZ) != wanted) continue;
        // The percentage is taken from the sum as the earlier entries left it, so the order
        // counts: 1000 less 10 percent, then less 50, gives 850; the other way round it gives 855.
        const double value = e.INPROZENT ? BUILDVALUE(sum._XFGP, e) : KXROUNDPREIS(KXEURO(e.NACHL, pa));
        sum._XFGP += value;
    }
    return true;
}

bool LVNACHL::GETGESAMTNACHLDATA(TITELSUMME& sum) const {
    for (const NACHLENTRY& e : gesamt_)
        if (!filtered(e)) sum._XFGP += BUILDVALUE(sum._XFGP, e);
    return true;
}

// Gives two lines per entry, the discount or surcharge and the new subtotal without a caption:
// 1000 with -10 percent yields -100, then 900. The sum passed in ends at the last subtotal.
std::vector<NACHLLINE> LVNACHL::GETTITELNACHL(TITELSUMME& sum) const {
    std::vector<NACHLLINE> lines;
    const std::string wanted = common::trimSpaces(sum._XCOZ);
    for (const NACHLENTRY& e : titel_) {
        if (common::trimSpaces(e.OZ) != wanted) continue;
        const double value = BUILDVALUE(sum._XFGP, e);
        lines.emplace_back(BUILDPROMPT(e), value);
        sum._XFGP += value;
        lines.emplace_back(std::string(), sum._XFGP);
    }
    return lines;
}

// Changes the caller's sum while building the lines, so a second call with the same object would
// apply the entries again.
std::vector<NACHLLINE> LVNACHL::GETGESAMTNACHL(TITELSUMME& sum) const {
    std::vector<NACHLLINE> lines;
    for (const NACHLENTRY& e : gesamt_) {
        const double value = BUILDVALUE(sum._XFGP, e);
        lines.emplace_back(BUILDPROMPT(e), value);
        sum._XFGP += value;
        lines.emplace_back(std::string(), sum._XFGP);
    }
    return lines;
}

// Meant to be called for one position after another in OZ order with the same `range`, which
// gathers the totals between the calls. Lines come back only at the last position of a range; the
// others just add to it.
std::vector<NACHLLINE> LVNACHL::GETPOSNACHL(const std::string& oz, double total, TITELSUMME& range,
                                            TITELSUMME& enclosing) const {
    std::vector<NACHLLINE> lines;
    const std::string at = nachlPadded(oz);
    for (const NACHLENTRY& e : pos_) {
        const std::string first = nachlPadded(e.OZ), last = nachlPadded(e.OZBIS);
        const bool single = first == last;
        if (at == first) {
            // The first position starts the sum afresh, which drops what an earlier range left in
            // it.
            range._XFGP = total;
            if (!single) return lines;
        } else if (first < at && at < last) {
            // Inside the range the total is only gathered; the closing lines wait for the last
            // position.
            range._XFGP += total;
            return lines;
        } else if (at != last) {
            continue;
        }
        // A range of one position has already taken its total above; adding it here would count it
        // twice.
        if (!single) range._XFGP += total;
        const std::string caption = "Zwischensumme Pos. " + common::trimSpaces(mask_.OZINTERN2EXTERN(e.OZ)) + "-" +
                                    common::trimSpaces(mask_.OZINTERN2EXTERN(e.OZBIS));
        lines.emplace_back(caption, range._XFGP);
        // With totals of 100, 200 and 300 and -10 percent, the lines show 600, -60 and 540.
        const double value = BUILDVALUE(range._XFGP, e);
        if (value != 0) {
            // The enclosing sum receives the discount or surcharge alone; the position totals are
            // not added to it here.
            enclosing._XFGP += value;
            lines.emplace_back(BUILDPROMPT(e), value);
            range._XFGP += value;
            lines.emplace_back(caption, range._XFGP);
        }
        return lines;
    }
    return lines;
}

// Describes the first range that contains the position; no value means the position lies in none.
std::optional<LVNACHLPRINTITEM> LVNACHL::GETPOSNACHLPRINT(const std::string& oz, double total,
                                                          const KXPROJEKTANGABEN& pa) const {
    for (const NACHLENTRY& e : pos_) {
        if (!OZBETWEEN(oz, e.OZ, e.OZBIS)) continue;
        LVNACHLPRINTITEM item;
        item._XCOZ = mask_.OZINTERN2EXTERN(oz);
        item._XCPROMPT = "Positions-" + BUILDPROMPT(e) + " auf " + app::OXSTR(total, 2) + " " + pa._XCCURCUR;
        item._XFVALUE = e.INPROZENT ? KXROUNDPREIS(BUILDVALUE(total, e)) : e.NACHL;
        return item;
    }
    return std::nullopt;
}

std::optional<LVNACHLPRINTITEM> LVNACHL::GETTITELNACHLPRINT(const TITELSUMME& sum, const KXPROJEKTANGABEN& pa) const {
    const std::string wanted = common::trimSpaces(sum._XCOZ);
    for (const NACHLENTRY& e : titel_) {
        if (filtered(e) || common::trimSpaces(e.OZ) != wanted) continue;
        LVNACHLPRINTITEM item;
        item._XCOZ = mask_.TITELOZINTERN2EXTERN(sum._XCOZ);
        // The text names the sum the entry applies to, so this has to be called before
        // GETTITELNACHLDATA changes that sum.
        item._XCPROMPT = "Titel-" + BUILDPROMPT(e) + " auf " + app::OXSTR(sum._XFGP, 2) + " " + pa._XCCURCUR;
        item._XFVALUE = KXROUNDPREIS(e.INPROZENT ? BUILDVALUE(sum._XFGP, e) : KXEURO(e.NACHL, pa));
        return item;
    }
    return std::nullopt;
}

// Uses the first entry not filtered out. The item's _XCOZ is not set, as the whole bill has no
// number of its own.
std::optional<LVNACHLPRINTITEM> LVNACHL::GETGESAMTNACHLPRINT(double base, const KXPROJEKTANGABEN& pa) const {
    for (const NACHLENTRY& e : gesamt_) {
        if (filtered(e)) continue;
        LVNACHLPRINTITEM item;
        item._XCPROMPT = "Gesamt-" + BUILDPROMPT(e);
        item._XFVALUE = KXROUNDPREIS(e.INPROZENT ? BUILDVALUE(base, e) : KXEURO(e.NACHL, pa));
        return item;
    }
    return std::nullopt;
}

}  // namespace tamo::tender

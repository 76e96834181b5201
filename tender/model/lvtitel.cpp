/*
 * Keeps the title tree of one bill of quantities as a flat list in memory, loaded from its table
 * on construction and written back by SAVE2DB. The list stays in blank-padded byte order, so a
 * title's descendants follow it, and an OZ beginning with another OZ is taken as lying below it.
 * Beside it runs a sorted list of bare OZs for quick lookups, built on first use; insertions and
 * deletions update it in step, while other edits call changed(). Editing methods work on memory
 * alone, except that a real renumbering run also carries positions and discounts along and then
 * saves. The remaining methods show the titles in tree, list view and list box.
 */
#include "tender/model/lvtitel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/model/lv.h"
#include "tender/model/lvsort.h"
#include "tender/model/massen.h"
#include "tender/model/titelrenumber.h"

namespace tamo::tender {

namespace {

constexpr int kTitelCharWidth = 7;  // pixels a character of a column width takes

// An equal string and an empty prefix both match, so callers that want only descendants also
// compare the lengths.
bool titleStartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The list's order: the OZs padded to the field width, compared byte by byte,
// so that every title stands directly before its descendants. Compared in
// place: sorting must not build a key per comparison.
bool titelBefore(const TITEL& a, const TITEL& b) {
    // Shorter OZs count as filled with blanks up to 20 bytes. "01" stands before "0101" because
    // its third byte is a blank, which is lower than '0'; "01" and "01 " are equal.
    constexpr std::size_t kWidth = 20;
    const std::string& x = a.OZ;
    const std::string& y = b.OZ;
    const std::size_t nx = std::max(x.size(), kWidth), ny = std::max(y.size(), kWidth);
    for (std::size_t i = 0; i < std::min(nx, ny); ++i) {
        // Compared unsigned, as in the keys of sortTitles; signed characters would put bytes above
        // 127 first and the two orders would disagree.
        const auto cx = static_cast<unsigned char>(i < x.size() ? x[i] : ' ');
        const auto cy = static_cast<unsigned char>(i < y.size() ? y[i] : ' ');
        if (cx != cy) return cx < cy;
    }
    // Reached with different widths only when an OZ is longer than 20 bytes; the shorter one then
    // comes first.
    return nx < ny;
}

// Sorts into the list's order, stably and in linear time: the first eight
// bytes of each padded OZ as one number, sorted byte by byte from the last
// (bytes all titles share are passed over); titles alike in those bytes are
// then put in order by the whole comparison. A comparing sort moved the
// titles themselves about n log n times.
void sortTitles(std::vector<TITEL>& titles) {
    const std::size_t n = titles.size();
    // Short lists take the plain sort. This also catches the empty list, for which items[0]
    // further down would not exist.
    if (n < 64) {
        std::stable_sort(titles.begin(), titles.end(), titelBefore);
        return;
    }
    // Only this key and the title's old index move during the passes; the titles themselves are
    // moved once, at the end.
    struct Item {
        std::uint64_t key;
        std::uint32_t at;
    };
    std::vector<Item> items(n), spare(n);
    // counts[d] counts the values of byte d, with d = 0 the last of the eight. One reading fills
    // all eight tables, and they stay valid because a pass only reorders the items.
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& oz = titles[i].OZ;
        std::uint64_t key = 0;
        // The first character lands in the highest byte, so comparing numbers equals comparing the
        // padded text: "01" becomes 0x3031202020202020.
        for (std::size_t b = 0; b < 8; ++b) key = key << 8 | (b < oz.size() ? static_cast<unsigned char>(oz[b]) : ' ');
        items[i] = Item{key, static_cast<std::uint32_t>(i)};
        for (std::size_t d = 0; d < 8; ++d) ++counts[d][key >> (8 * d) & 0xff];
    }
    for (std::size_t d = 0; d < 8; ++d) {
        auto& count = counts[d];
        // If the first item's byte value occurs n times, all items share it and the pass would
        // change nothing.
        if (count[items[0].key >> (8 * d) & 0xff] == n) continue;
        std::uint32_t sum = 0;
        // Turns the counts into the first target index of each byte value: three items with '0'
        // and two with '1' give the starts 0 and 3.
        for (auto& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        // Items with the same byte keep their sequence. The order reached by the earlier passes
        // depends on that, and so does the stability of the whole sort.
        for (const Item& item : items) spare[count[item.key >> (8 * d) & 0xff]++] = item;
        items.swap(spare);
    }
    // Walks the runs of equal keys, such as "0101010102" and "0101010101", which differ only after
    // the eighth byte.
    for (std::size_t b = 0; b < n;) {
        std::size_t e = b + 1;
        while (e < n && items[e].key == items[b].key) ++e;
        if (e - b > 1)
            std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(b),
                             items.begin() + static_cast<std::ptrdiff_t>(e),
                             [&](const Item& x, const Item& y) { return titelBefore(titles[x.at], titles[y.at]); });
        b = e;
    }
    std::vector<TITEL> sorted;
    sorted.reserve(n);
    for (const Item& item : items) sorted.push_back(std::move(titles[item.at]));
    titles.swap(sorted);
}

// Inserting each where it belongs beats appending and merging.
bool fewInto(std::size_t added, std::size_t listed) { return added * 16 < listed; }

}  // namespace

// A failed load does not throw: it leaves an empty list and _XSIRC at -1, which is how the caller
// can tell it from an empty table.
LVTITEL::LVTITEL(const std::string& table, classification::OZMASKE& mask, bool emptyFirst)
    : mask_(mask), table_(table) {
    if (!load(emptyFirst)) {
        titles_.clear();
        changed();
        _XSIRC = -1;
    }
}

// Appends to titles_ without clearing it, so it expects an empty list. With emptyFirst the table
// is emptied under an opening of its own, closed again before the result is looked at.
bool LVTITEL::load(bool emptyFirst) {
    if (emptyFirst) {
        app::OXDBSERVERPTR t;
        if (!app::OOPEN_DBF(table_, "", false, t)) return false;
        const bool emptied = t->zap();
        app::CLOSEDB(t.get());
        if (!emptied) return false;
    }
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(table_, "", true, t)) return false;
    for (t->goTop(); !t->eof(); t->skip(1)) {
        if (t->deleted()) continue;
        titles_.push_back({common::rtrimSpaces(t->getString("OZ")), common::rtrimSpaces(t->getString("TITELZ1")),
                           common::rtrimSpaces(t->getString("TITELZ2"))});
    }
    app::CLOSEDB(t.get());
    changed();
    SORTTITEL();
    return true;
}

// The key list needs no update here, since sorting changes the sequence of the titles but not the
// set of OZs.
LVTITEL& LVTITEL::SORTTITEL() {
    sortTitles(titles_);
    sorted_ = true;
    return *this;
}

// Holds one key per title, duplicates included, in plain string order for the binary searches. It
// is built even from a const method, and the reference shows later edits, so don't hold it across
// a change.
const std::vector<std::string>& LVTITEL::keys() const {
    if (!keysBuilt_) {
        keys_.clear();
        keys_.reserve(titles_.size());
        for (const TITEL& t : titles_) keys_.push_back(t.OZ);
        std::sort(keys_.begin(), keys_.end());
        keysBuilt_ = true;
    }
    return keys_;
}

// Kept as the list changes when built: an import inserts its titles one by
// one and asks after each.
void LVTITEL::keysAdded(const std::vector<TITEL>& added) {
    // Without a built list there is nothing to maintain; keys() will read the titles as they are
    // by then.
    if (!keysBuilt_) return;
    // Few means fewer than a sixteenth of the list: one new OZ is inserted singly from 17 keys
    // upwards, with 16 it is merged.
    if (fewInto(added.size(), keys_.size())) {
        for (const TITEL& t : added) keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), t.OZ), t.OZ);
        return;
    }
    // Marks the end of the old keys before the new ones are appended; both halves must be sorted
    // for the merge.
    const auto middle = static_cast<std::ptrdiff_t>(keys_.size());
    for (const TITEL& t : added) keys_.push_back(t.OZ);
    std::sort(keys_.begin() + middle, keys_.end());
    std::inplace_merge(keys_.begin(), keys_.begin() + middle, keys_.end());
}

// One entry of the OZ and every entry that starts with it and is longer.
void LVTITEL::keysRemoved(const std::string& oz) {
    // Mirrors what DELETETITEL does to the titles. From 01, 01, 0101, 0102, 02 the removal of "01"
    // takes 0101, 0102 and one 01, leaving 01, 02.
    if (!keysBuilt_) return;
    const auto equal = std::equal_range(keys_.begin(), keys_.end(), oz);
    auto below = equal.second;
    while (below != keys_.end() && titleStartsWith(*below, oz)) ++below;
    const auto first = keys_.erase(equal.second, below);
    // The erased descendants began right behind the equal keys, so the element before their place
    // is the last equal one. Without an equal key nothing more goes.
    if (equal.first != equal.second) keys_.erase(first - 1);
}

LVTITEL& LVTITEL::ADDTITELS(std::vector<TITEL> titles) {
    // Must come before the titles are moved into the list, because moving empties their strings.
    keysAdded(titles);
    // Appended and sorted once: the same list as inserting them one by one.
    if (!sorted_ && !std::is_sorted(titles_.begin(), titles_.end(), titelBefore)) {
        titles_.insert(titles_.end(), std::make_move_iterator(titles.begin()), std::make_move_iterator(titles.end()));
        return SORTTITEL();
    }
    // Either the flag was set or the check above has just found the list in order, so the branches
    // below may search and merge in it.
    sorted_ = true;
    sortTitles(titles);
    // A few titles into a long list (an import inserts its titles one by
    // one): each after the titles of its order already listed.
    if (fewInto(titles.size(), titles_.size())) {
        // The place is found before the insertion moves the title out, and upper_bound puts it
        // behind equal ones, as the merge below does.
        for (TITEL& t : titles)
            titles_.insert(std::upper_bound(titles_.begin(), titles_.end(), t, titelBefore), std::move(t));
        return *this;
    }
    const auto middle = static_cast<std::ptrdiff_t>(titles_.size());
    titles_.insert(titles_.end(), std::make_move_iterator(titles.begin()), std::make_move_iterator(titles.end()));
    std::inplace_merge(titles_.begin(), titles_.begin() + middle, titles_.end(), titelBefore);
    return *this;
}

// Compares exactly, without trimming, unlike SEEKTITEL; a blank-padded OZ is not found under its
// trimmed form.
bool LVTITEL::THISTITELEXISTS(const std::string& oz) const {
    const std::vector<std::string>& k = keys();
    return std::binary_search(k.begin(), k.end(), oz);
}

// Ignores blanks around both OZs and walks the whole list. The pointer leads into titles_ and is
// void once the list is changed or sorted; null means no such title.
const TITEL* LVTITEL::SEEKTITEL(const std::string& oz) const {
    const std::string wanted = common::trimSpaces(oz);
    for (const TITEL& t : titles_)
        if (common::trimSpaces(t.OZ) == wanted) return &t;
    return nullptr;
}

// Returns copies of the direct children only; an empty OZ asks for the top level. With two
// characters a level, "01" yields "0101" but neither itself nor "010101".
std::vector<TITEL> LVTITEL::GETCHILDREN(const std::string& oz) const {
    const int level = oz.empty() ? 1 : mask_.THISTITELSTUFIG(oz) + 1;
    std::vector<TITEL> out;
    for (const TITEL& t : titles_)
        if (titleStartsWith(t.OZ, oz) && mask_.THISTITELSTUFIG(t.OZ) == level) out.push_back(t);
    return out;
}

// In byte order the OZs that start with the trimmed OZ follow it directly,
// the equal ones first: the first OZ after those decides.
bool LVTITEL::TITELCANHAVEPOS(const std::string& oz) const {
    // Positions belong under titles without subtitles. With 01, 0101, 02 listed, "01" is followed
    // by 0101 and gives false, "0101" is followed by 02 and gives true. An unlisted OZ with
    // nothing below it also gives true.
    const std::string wanted = common::trimSpaces(oz);
    const std::vector<std::string>& k = keys();
    const auto next = std::upper_bound(k.begin(), k.end(), wanted);
    return next == k.end() || !titleStartsWith(*next, wanted);
}

// Seeks in the quantity table itself, so its current record moves; without an open table the
// answer is false.
bool LVTITEL::TITELHASMASSEN(const std::string& oz, MASSEN& massen) const {
    app::OXDBSERVER* q = massen.ODB();
    return q && q->seek(BUILDTITELSEEKSTRING(oz)) && q->found();
}

std::string LVTITEL::BUILDTITELSTRING(const TITEL& title, const std::string& separator) const {
    return mask_.TITELOZINTERN2EXTERN(title.OZ) + separator + title.Z1;
}

// OZs up to the mask's title size are sought as they are. Longer ones lose their trailing zeros,
// "01020000" becoming "0102", and one of zeros alone becomes empty.
std::string LVTITEL::BUILDTITELSEEKSTRING(const std::string& oz) const {
    if (static_cast<int>(oz.size()) <= mask_.SITITELSIZE()) return oz;
    std::string s = oz;
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

// The customer edition leaves titles such as 99 or 9999 out of its reports.
bool LVTITEL::ISOFFENTITEL(const std::string& oz) const {
    const app::OYSETUP* setup = app::appObject();
    if (!setup || setup->CLICENSE() != app::OYSETUP::KORXGTE) return false;
    const std::string trimmed = common::trimSpaces(oz);
    // Compared with the untrimmed OZ, so "99" counts but "99 " does not.
    return !trimmed.empty() && oz == std::string(trimmed.size(), '9');
}

// Missing ancestors are added with empty lines unless withoutParents is set. With two characters a
// level and only "01" listed, "010203" brings "0102" along. Whether oz itself is already listed is
// for the caller to check.
LVTITEL& LVTITEL::INSERTTITEL(const std::string& oz, const std::string& line1, const std::string& line2,
                              bool withoutParents) {
    std::vector<TITEL> added;
    if (!withoutParents) {
        std::string parent = oz;
        for (int k = mask_.THISTITELSTUFIG(oz) - 1; k > 0; --k) {
            parent = mask_.DECREASETITELLEVEL(parent);
            const bool listed = std::any_of(added.begin(), added.end(), [&](const TITEL& t) { return t.OZ == parent; });
            if (!listed && !THISTITELEXISTS(parent)) added.push_back({parent, "", ""});
        }
    }
    added.push_back({oz, line1, line2});
    return ADDTITELS(std::move(added));
}

// An old OZ that is not in the list changes nothing (FALSE).
bool LVTITEL::CHANGETITEL(const std::string& oldOz, const std::string& newOz, const std::string& line1,
                          const std::string& line2, bool keepLines) {
    // An unchanged OZ passes, which is how the lines of a title are edited without renumbering it.
    if (oldOz != newOz && THISTITELEXISTS(newOz)) return false;
    auto it = std::find_if(titles_.begin(), titles_.end(), [&](const TITEL& t) { return t.OZ == oldOz; });
    if (it == titles_.end()) return false;
    std::string l1 = line1, l2 = line2;
    // The old lines win only if the first of them has text; otherwise the lines passed in are
    // used. They are copied here because the entry is erased next.
    if (keepLines && !it->Z1.empty()) {
        l1 = it->Z1;
        l2 = it->Z2;
    }
    titles_.erase(it);
    // INSERTTITEL looks up missing parents in the key list, which must no longer contain the old
    // OZ.
    changed();
    INSERTTITEL(newOz, l1, l2);
    // Descendants follow by exchanging the front part: for 01 to 05, "0102" becomes "0502". That
    // alters OZs in place, so keys and order have to be renewed afterwards.
    if (oldOz != newOz)
        for (TITEL& t : titles_)
            if (t.OZ.size() > oldOz.size() && titleStartsWith(t.OZ, oldOz)) t.OZ.replace(0, oldOz.size(), newOz);
    changed();
    SORTTITEL();
    return true;
}

// An OZ that is not in the list changes nothing and names the first title.
std::string LVTITEL::DELETETITEL(const std::string& oz) {
    auto it = std::find_if(titles_.begin(), titles_.end(), [&](const TITEL& t) { return t.OZ == oz; });
    if (it == titles_.end()) return titles_.empty() ? std::string() : titles_.front().OZ;
    const std::size_t at = static_cast<std::size_t>(it - titles_.begin());
    keysRemoved(oz);
    titles_.erase(it);
    // Runs backwards so that an erasure does not shift the entries still to be visited.
    for (std::size_t i = titles_.size(); i-- > 0;)
        if (titles_[i].OZ.size() > oz.size() && titleStartsWith(titles_[i].OZ, oz))
            titles_.erase(titles_.begin() + static_cast<std::ptrdiff_t>(i));
    if (titles_.empty()) return {};
    // Names the title that stood before the deleted one, or the new first title. From 01, 0101,
    // 02, deleting "02" returns "0101" and deleting "01" returns "02".
    return titles_[at == 0 ? 0 : at - 1].OZ;
}

// Reuses records by OZ, appends what has none and deletes the rest. With 01, 02, 03 stored and 01,
// 03, 04 listed, 01 and 03 are rewritten, 04 is appended and 02 is deleted.
bool LVTITEL::SAVE2DB() {
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(table_, "", false, t)) return false;
    // matched lets a record serve one title only, so two titles with the same OZ get a record
    // each.
    struct Work {
        std::string oz;
        std::uint32_t rec;
        bool matched;
    };
    std::vector<Work> work;
    for (t->goTop(); !t->eof(); t->skip(1))
        if (!t->deleted()) work.push_back({common::trimSpaces(t->getString("OZ")), t->recNo(), false});
    // A title that is not written ends the save, and the titles no longer
    // listed stay until every listed one is written.
    bool ok = true;
    for (const TITEL& title : titles_) {
        auto w = std::find_if(work.begin(), work.end(), [&](const Work& x) { return !x.matched && x.oz == title.OZ; });
        if (w != work.end()) {
            ok = t->goTo(w->rec);
            w->matched = true;
        } else {
            ok = t->appendBlank();
        }
        ok = ok && t->FIELDPUT("OZ", Value(title.OZ));
        ok = ok && t->FIELDPUT("TITELZ1", Value(title.Z1));
        ok = ok && t->FIELDPUT("TITELZ2", Value(title.Z2));
        ok = ok && t->commit();
        if (!ok) break;
    }
    for (const Work& w : work)
        if (ok && !w.matched && t->goTo(w.rec)) ok = t->deleteRecord() && t->commit();
    return ok;
}

// The new OZs are worked out for every title before anything is written, so
// a level that overflows stops the run with nothing changed. In a real run
// the quantity records of every position that moves are noted under their
// old keys first: one title's new number may be another's old one.
bool LVTITEL::REORDER(LVSORT& sort, LV* positions, TITELRENUMBERTARGET* discounts) {
    // Level 5, the positions, does not count here: with no title level chosen the call succeeds
    // without doing anything.
    if (!sort._XLLEVEL1 && !sort._XLLEVEL2 && !sort._XLLEVEL3 && !sort._XLLEVEL4) return true;
    SORTTITEL();
    sort._XSILEVEL1VAL = 0;
    // Without either target this is a trial run: it sorts the list and computes the numbers,
    // reporting an overflow, but renames and saves nothing.
    const bool real = positions || discounts;
    if (positions) positions->_XARECSDONE.clear();
    if (discounts) discounts->beginTitleRenumbering();

    std::vector<std::string> renumbered(titles_.size());
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const std::string& old = titles_[i].OZ;
        const int h = mask_.THISTITELSTUFIG(old);
        // A title restarts the counting of every level below its own. Zero means not yet begun, so
        // the next title there takes the start value rather than a step.
        if (h < 4) sort._XSILEVEL4VAL = 0;
        if (h < 3) sort._XSILEVEL3VAL = 0;
        if (h < 2) sort._XSILEVEL2VAL = 0;
        if (h >= 1 && h <= 4) {
            std::int16_t& v = sort.value(h);
            v = static_cast<std::int16_t>(v == 0 ? sort.start(h) : v + sort.step(h));
        }
        std::string now = old;
        // Ancestor levels are written too, so children take over their parent's new number. For
        // titles 01, 0103, 0107, 04 with level 1 at start 1, step 1 and level 2 at start 10, step
        // 10, the values are 1, 1/10, 1/20 and 2. A level not chosen keeps its digits.
        for (int n = 1; n <= 4 && n <= h; ++n) {
            if (!sort.level(n)) continue;
            if (sort.value(n) > mask_.GETMAXTITELLEVELVAL(n)) {
                sort._XCERRMSG = "Maximaler Wert für Stufe " + std::to_string(n) + " überschritten.";
                return false;
            }
            now = mask_.SETTITELLEVELVAL(now, n, sort.value(n));
        }
        renumbered[i] = now;
    }
    if (!real) return true;

    std::vector<std::string> moving;
    for (std::size_t i = 0; i < titles_.size(); ++i)
        if (renumbered[i] != titles_[i].OZ) moving.push_back(titles_[i].OZ);
    // Gets the old OZs of the titles that move, and has to run before the first rename;
    // endRekeyRun closes the run on success and on failure.
    if (positions) positions->beginTitleRekeyRun(moving);
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        if (renumbered[i] == titles_[i].OZ) continue;
        // A copy, because the next line overwrites the title's OZ while the targets still need the
        // old one.
        const std::string old = titles_[i].OZ;
        titles_[i].OZ = renumbered[i];
        changed();
        // A rename that is not written stops the run: its answer is not success.
        if ((positions && !positions->renameTitleExact(old, renumbered[i])) ||
            (discounts && !discounts->RENAMETITELEXACT(old, renumbered[i]))) {
            if (positions) positions->endRekeyRun();
            sort._XCERRMSG = app::_T("Die Titel konnten nicht gespeichert werden.");
            return false;
        }
    }
    if (positions) positions->endRekeyRun();
    SORTTITEL();
    // Records are matched by the new OZs, so one may end up holding another title. If 01, 02
    // become 02, 03, the record of 02 receives the former 01, 03 is appended and the record of 01
    // is deleted.
    return SAVE2DB();
}

// A mode server, when set, decides the images alone; the fixed pair applies only without one.
void LVTITEL::treeImages(const std::string& oz, gui::TreeViewItem& item) const {
    if (_XOMODESERVER) {
        _XOMODESERVER->MODETITELTVITEM(oz, item);
        return;
    }
    item.image = 1;
    item.selectedImage = 2;
}

// The selection is either a number counting titles_ from 1 or an OZ, with "0" for the bill node.
// Anything that leads to no node falls back to the first root node.
bool LVTITEL::TITEL2TV(gui::TreeView& tv, const Selection& selection, bool withBillNode, bool withContractClauses) {
    Selection sel = selection;
    if (const auto* text = std::get_if<std::string>(&sel); text && *text == "0" && !withBillNode) sel = 1;
    // Noted before the tree is emptied, so that nodes shown before can be brought into view again
    // after the refill.
    const std::vector<std::string> shown = tv.visibleItems();
    tv.deleteAll();
    if (withContractClauses) tv.addItem("", {"V1", app::_T("Vertragliche Regelungen vor dem LV"), {}, 3, 3});
    const std::string top = withBillNode ? "0" : "";
    if (withBillNode) {
        gui::TreeViewItem bill;
        bill.name = "0";
        bill.text = app::_T("LV");
        treeImages("0", bill);
        tv.addItem("", bill);
    }
    // Goes level by level so that parents are in the tree before their children ask for them.
    for (int level = 1; level <= mask_.STUFIG(); ++level) {
        for (std::size_t i = 0; i < titles_.size(); ++i) {
            const TITEL& t = titles_[i];
            // Turns an OZ into its title number on the way, before the level check, so the choice
            // below needs to handle numbers and "0" only.
            if (const auto* text = std::get_if<std::string>(&sel); text && *text == t.OZ) sel = static_cast<int>(i + 1);
            if (mask_.THISTITELSTUFIG(t.OZ) != level) continue;
            gui::TreeViewItem node;
            node.name = t.OZ;
            node.text = BUILDTITELSTRING(t, "  ");
            treeImages(t.OZ, node);
            std::string parent = level == 1 ? top : mask_.DECREASETITELLEVEL(t.OZ);
            // A title whose parent is missing from the table still shows.
            if (level > 1 && !tv.hasItem(parent)) parent = top;
            tv.addItem(parent, node);
        }
    }
    if (withContractClauses) tv.addItem("", {"V2", app::_T("Vertragliche Regelungen nach dem LV"), {}, 3, 3});
    if (tv.count() == 0) return true;
    for (const std::string& name : shown)
        if (tv.hasItem(name)) tv.ensureVisible(name);
    const int* number = std::get_if<int>(&sel);
    const auto* text = std::get_if<std::string>(&sel);
    std::string target;
    if (number && *number > 0 && *number <= IHOWMANY() && tv.hasItem(titles_[*number - 1].OZ))
        target = titles_[*number - 1].OZ;
    else if (text && *text == "0" && withBillNode)
        target = "0";
    else
        target = tv.firstChild("");
    tv.ensureVisible(target);
    tv.selectItem(target);
    return true;
}

bool LVTITEL::TVITEMCANHAVEPOS(const gui::TreeView& tv) const {
    const std::string selected = tv.selectedItem();
    // With nothing selected, positions are possible only in a bill whose mask has no title levels.
    // The clause nodes V1 and V2 take none, other nodes only while they have no children.
    if (selected.empty()) return mask_.STUFIG() == 0;
    if (selected == "V1" || selected == "V2") return false;
    return tv.firstChild(selected).empty();
}

namespace {
bool titleImages(gui::TreeView& tv, std::initializer_list<const char*> names) {
    // The control is handed a bare pointer, so the list is stored with the control's kept lists to
    // stay alive after this function returns.
    auto& kept = gui::keptImageLists(tv);
    kept.images = std::make_shared<gui::ImageList>(16, 16);
    for (const char* n : names) kept.images->addBitmap(n);
    tv.setImageList(kept.images.get());
    return true;
}
}  // namespace

bool LVTITEL::SETUPTV(gui::TreeView& tv) const { return titleImages(tv, {"NAV1", "NAV2"}); }

bool LVTITEL::SETUPMARKTV(gui::TreeView& tv) const {
    // Begins with the same two images as SETUPTV, so the image numbers set by treeImages mean the
    // same in both trees.
    return titleImages(tv, {"NAV1", "NAV2", "KXOLMARK", "KXOLPMARK"});
}

bool LVTITEL::SETUPLV(gui::ListView& lv) const {
    // An empty image list only gives the rows their height.
    auto& kept = gui::keptImageLists(lv);
    kept.images = std::make_shared<gui::ImageList>(0, 16);
    lv.setSmallImageList(kept.images.get());
    // Widths are 10 and 25 characters at 7 pixels, thus 70 and 175 pixels. BUILDLVITEM must use
    // the same column names.
    lv.addColumn({"LVSTRUKT_OZ", app::_T("Ordnungszahl", "LISTVIEW_COLUMN"), 10 * kTitelCharWidth, 0});
    lv.addColumn({"LVSTRUKT_DESCR", app::_T("Titel", "LISTVIEW_COLUMN"), 25 * kTitelCharWidth, 0});
    return true;
}

// The whole title is kept as the value behind the OZ column, so the internal OZ remains available
// while the text shows the external form.
gui::ListViewItem LVTITEL::BUILDLVITEM(const TITEL& title) const {
    gui::ListViewItem item;
    item.values["LVSTRUKT_OZ"] = title;
    item.texts["LVSTRUKT_OZ"] = mask_.TITELOZINTERN2EXTERN(title.OZ);
    item.texts["LVSTRUKT_DESCR"] = title.Z1;
    return item;
}

// Lists one level only: the direct children of parentOz, or the top level for "0". A numeric
// selection counts the rows shown here, not titles_ as in TITEL2TV; an unusable one selects row 1.
// False means no rows.
bool LVTITEL::TITEL2LV(gui::ListView& lv, const std::string& parentOz, const Selection& selection) {
    lv.deleteAll();
    int select = 0;
    if (const int* n = std::get_if<int>(&selection)) select = *n;
    const bool all = parentOz == "0";
    const int level = all ? 1 : mask_.THISTITELSTUFIG(parentOz) + 1;
    for (const TITEL& t : titles_) {
        if (mask_.THISTITELSTUFIG(t.OZ) != level || (!all && !titleStartsWith(t.OZ, parentOz))) continue;
        const int no = lv.addItem(BUILDLVITEM(t));
        if (const auto* text = std::get_if<std::string>(&selection); text && *text == t.OZ) select = no;
    }
    if (lv.itemCount() == 0) return false;
    lv.setCurrentItemNo(select > 0 && select <= lv.itemCount() ? select : 1);
    return true;
}

// With onlyForPositions, titles that have subtitles are left out. The internal OZ goes along as
// the item's value; if selectOz matches no listed title, no current item is set here.
bool LVTITEL::TITEL2LISTBOX(bool onlyForPositions, gui::ListBox& box, const std::string& selectOz) const {
    box.clear();
    const std::string wanted = common::trimSpaces(selectOz);
    for (const TITEL& t : titles_) {
        if (onlyForPositions && !TITELCANHAVEPOS(t.OZ)) continue;
        const int no = box.addItem(BUILDTITELSTRING(t, "\t"), t.OZ);
        if (common::trimSpaces(t.OZ) == wanted) box.setCurrentItemNo(no);
    }
    return true;
}

}  // namespace tamo::tender

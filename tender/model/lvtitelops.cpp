// The operations of the position table on all positions of a title and on
// position numbers: queries, lists, deleting and renaming a title's
// positions, removing empty titles, renumbering, shifting and fitting pasted
// positions in. Every new key moves the position's quantity records first;
// an operation that re-keys several positions notes their records under the
// old keys before it writes the first new key.
#include <algorithm>
#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/controls.h"
#include "tender/model/lv.h"
#include "tender/model/lvsort.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

namespace {

// A blank UPOS comes out as 0, because atol yields 0 where no digits are found; REORDERTITEL
// relies on that to recognise a line without a sub-number.
long topsUpos(const std::string& upos) { return std::atol(upos.c_str()); }

// Fills up with leading zeros so that numbers sort correctly as text: 7 at width 3 becomes "007".
std::string topsLead0(long n, int width) {
    std::string s = std::to_string(n);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

// An empty prefix matches any string, which lets titleRun walk the whole table with the same loop
// condition.
bool topsPrefix(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Builds a seek key of 28 characters: 20 for the OZ, 5 for the code and 3 for the UPOS. The parts
// are filled with blanks on the right, or cut, so that each starts at a fixed column.
std::string topsKey(const std::string& oz, const std::string& code, const std::string& upos) {
    auto pad = [](std::string t, std::size_t w) {
        t.resize(w, ' ');
        return t;
    };
    return pad(oz, 20) + pad(code, 5) + pad(upos, 3);
}

bool topsNoteOrClause(const std::string& kind) { return kind == "H" || kind == "V"; }

const char* const kMaxPosMessage = "Maximale Positions-Nr. überschritten.";

}  // namespace

std::string LV::titlePart(const std::string& oz) const { return mask_.EXTRACTTITELFROMOZ(oz); }

// Gives 0 when the OZ has no position part, since atoll finds no digits in a blank string.
// REARRANGEPOS treats 0 as "no number to follow".
long long LV::posNumber(const std::string& oz) const {
    return std::atoll(common::trimSpaces(mask_.EXTRACTPOSFROMOZ(oz)).c_str());
}

// Collects record numbers before the caller touches anything. Re-keying or deleting while walking
// in OZ order could move a record ahead of or behind the cursor, so that it is met twice or
// missed. The match is by prefix and takes in sub-titles; callers that want one exact title
// compare titlePart themselves. An empty title yields every undeleted record. The cursor does not
// return to where it was.
std::vector<std::uint32_t> LV::titleRun(const std::string& title) {
    std::vector<std::uint32_t> recs;
    if (!db_) return recs;
    if (title.empty())
        db_->goTop();
    else
        db_->seek(title, true);
    for (; !db_->eof() && topsPrefix(db_->getString("OZ"), title); db_->skip(1))
        if (!db_->deleted()) recs.push_back(db_->recNo());
    return recs;
}

// Opens a run over several titles at once and leaves it open for the caller to end. renameTitle
// and REORDERTITEL begin and end a run of their own only while inRekeyRun_ is false, so one run
// can span several of their calls.
void LV::beginTitleRekeyRun(const std::vector<std::string>& titles) {
    std::vector<std::string> keys;
    if (db_)
        for (const std::string& title : titles)
            for (std::uint32_t rec : titleRun(title))
                if (db_->goTo(rec) && titlePart(db_->getString("OZ")) == title) keys.push_back(BUILDPOSSEEKSTRING());
    beginRekeyRun(keys);
}

// Expects the cursor on the position to change. The old key is read first and the quantity records
// are moved before the fields are written, because afterwards the old key can no longer be read
// from the record. A key noted in the running run goes through rekeyInRun, any other through
// CHANGEMASSENOZ. Without newUpos the UPOS field stays as it is.
void LV::rekeyCurrent(const std::string& newOz, const std::optional<std::string>& newUpos) {
    const std::string oldKey = BUILDPOSSEEKSTRING();
    const std::string code = db_->getString("LB_UB");
    const std::string upos = newUpos ? *newUpos : db_->getString("UPOS");
    const std::uint32_t rec = db_->recNo();
    if (inRekeyRun_ && rekeyRun_.count(oldKey))
        rekeyInRun(oldKey, newOz, code, upos);
    else
        CHANGEMASSENOZ(newOz, code, upos);
    // The quantity calls may have moved the cursor, so the position is selected again before its
    // fields are written.
    db_->goTo(rec);
    db_->FIELDPUT("OZ", Value(newOz));
    if (newUpos) db_->FIELDPUT("UPOS", Value(*newUpos));
}

// Sums by prefix, so positions of sub-titles count too; "NONE" and "0" take the whole table. The
// caller's cursor is restored at the end.
double LV::GETTITELSUMME(const std::string& key) {
    if (!db_) return 0;
    const std::uint32_t keep = db_->recNo();
    const bool all = key == "NONE" || key == "0";
    double sum = 0;
    if (all)
        db_->goTop();
    else
        db_->seek(key, true);
    for (; !db_->eof() && (all || topsPrefix(db_->getString("OZ"), key)); db_->skip(1)) {
        if (db_->deleted() || SKIPUBUPOS() || !POSHASGB(*db_)) continue;
        // Each line is rounded before it is added, so the total equals the sum of the
        // printed-style amounts: two lines of 1.004 give 2.00, while rounding the sum would give
        // 2.01.
        sum += common::OYROUND(db_->getNumber("MENGE") * EP(), 2);
    }
    db_->goTo(keep);
    return sum;
}

// Looks at a single record after the seek and so also says yes when just a sub-title has
// positions. The cursor is left moved; TITELHASPOSEXACT is the test for the title itself.
bool LV::TITELHASPOS(const std::string& title) {
    if (!db_) return false;
    db_->seek(title, true);
    return !db_->eof() && topsPrefix(db_->getString("OZ"), title);
}

bool LV::TITELHASPOSEXACT(const std::string& title) {
    for (std::uint32_t rec : titleRun(title))
        if (db_->goTo(rec) && titlePart(db_->getString("OZ")) == title) return true;
    return false;
}

// True when the title itself, not a sub-title, holds a position of a kind other than "H". Unlike
// the two tests above it puts the cursor back.
bool LV::TITELHASLPOS(const std::string& title) {
    if (!db_) return false;
    const std::uint32_t keep = db_->recNo();
    bool found = false;
    for (std::uint32_t rec : titleRun(title)) {
        db_->goTo(rec);
        if (titlePart(db_->getString("OZ")) == title && db_->getString("POSART1", true) != "H") {
            found = true;
            break;
        }
    }
    db_->goTo(keep);
    return found;
}

// "NONE" lists the whole table and skips the title comparison; any other title is matched exactly,
// without its sub-titles.
std::vector<POSKEY> LV::TITEL2ARRAY(const std::string& title) {
    std::vector<POSKEY> keys;
    const bool all = title == "NONE";
    for (std::uint32_t rec : titleRun(all ? std::string() : title)) {
        db_->goTo(rec);
        if (!all && titlePart(db_->getString("OZ")) != title) continue;
        if (SKIPUBUPOS() || CHECKFILTERED()) continue;
        keys.push_back({db_->getString("OZ"), db_->getString("LB_UB"), db_->getString("UPOS")});
    }
    return keys;
}

std::vector<Value> LV::TITEL2TAGARRAY(const std::string& title, const Value& tag) {
    std::vector<Value> tags;
    const bool all = title == "NONE";
    for (std::uint32_t rec : titleRun(all ? std::string() : title)) {
        db_->goTo(rec);
        if (!all && titlePart(db_->getString("OZ")) != title) continue;
        if (!SKIPUBUPOS()) tags.push_back(tag);
    }
    return tags;
}

// Copies whole records, so the caller can go on working from them after the cursor has moved.
// REORDERTITEL takes the record number back out of the copy through __RECNO.
std::vector<POSRECORD> LV::GETTITELDATA(const std::string& title) {
    std::vector<POSRECORD> out;
    for (std::uint32_t rec : titleRun(title)) {
        db_->goTo(rec);
        if (titlePart(db_->getString("OZ")) != title || SKIPUBUPOS() || CHECKFILTERED()) continue;
        out.push_back(data::DBF2ARRAY(*db_));
    }
    return out;
}

// Removes the positions of the title and its sub-titles. The quantity records go first, while the
// position is still the current record.
bool LV::DELETETITEL(const std::string& title) {
    bool ok = true;
    for (std::uint32_t rec : titleRun(common::trimSpaces(title))) {
        if (!db_->goTo(rec)) continue;
        DELETEMASSEN(true);
        // The earlier result stands last in the chain, so one failure does not keep the following
        // records from being deleted but still makes the whole call return false.
        ok = db_->goTo(rec) && db_->deleteRecord() && db_->commit() && ok;
    }
    return ok;
}

// mode 0: the title and its sub-titles, 1: exactly the title, 2: exactly the
// title and each record once per run of renamings.
bool LV::renameTitle(const std::string& oldTitle, const std::string& newTitle, int mode) {
    const std::string from = common::trimSpaces(oldTitle), to = common::trimSpaces(newTitle);
    std::vector<std::uint32_t> take;
    std::vector<std::string> keys;
    for (std::uint32_t rec : titleRun(from)) {
        db_->goTo(rec);
        const std::string part = titlePart(db_->getString("OZ"));
        if (!topsPrefix(part, from)) continue;
        if (mode != 0 && part != from) continue;
        // Keeps chained renamings apart: with 01 to 02 followed by 02 to 03, a record moved by the
        // first call would match the second and end up in 03. _XARECSDONE is kept across calls for
        // this and is not emptied here.
        if (mode == 2) {
            if (std::find(_XARECSDONE.begin(), _XARECSDONE.end(), rec) != _XARECSDONE.end()) continue;
            _XARECSDONE.push_back(rec);
        }
        take.push_back(rec);
        keys.push_back(BUILDPOSSEEKSTRING());
    }
    const bool ownRun = !inRekeyRun_;
    if (ownRun) beginRekeyRun(keys);
    for (std::uint32_t rec : take) {
        db_->goTo(rec);
        const std::string oz = db_->getString("OZ");
        std::string part = titlePart(oz);
        // The prefix test above ensures that find returns 0, so just the front is exchanged: from
        // 01 to 02 turns 0101 into 0201 and leaves the second 01 alone.
        part.replace(part.find(from), from.size(), to);
        rekeyCurrent(mask_.BUILDOZ(part, posNumber(oz), mask_.EXTRACTINDEXFROMOZ(oz)));
    }
    if (ownRun) endRekeyRun();
    return !db_ || db_->commit();
}

LV& LV::RENAMETITEL(const std::string& oldTitle, const std::string& newTitle, bool exact) {
    renameTitle(oldTitle, newTitle, exact ? 1 : 0);
    return *this;
}

LV& LV::RENAMETITELEXACT(const std::string& oldTitle, const std::string& newTitle) {
    renameTitle(oldTitle, newTitle, 2);
    return *this;
}

LV& LV::RENAMETITELSUBSTR(const std::string& oldTitle, const std::string& newTitle) {
    renameTitle(oldTitle, newTitle, 0);
    return *this;
}

// Goes from the back, so that sub-titles are judged before their parents: if 01 and 0101 are both
// empty, 0101 goes first, which leaves 01 without sub-titles and lets it go too. The OZ is copied
// because DELETETITEL changes the list it comes from, and the index is checked again because one
// deletion may remove several entries.
bool LV::PURGETITEL(LVTITEL& titles) {
    std::vector<TITEL>& list = titles.ATITEL();
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        const std::string oz = list[i].OZ;
        if (titles.TITELCANHAVEPOS(oz) && !TITELHASPOSEXACT(oz)) titles.DELETETITEL(oz);
    }
    return titles.SAVE2DB();
}

// The new numbers are worked out for every line before the first is written:
// a title that overflows changes nothing.
bool LV::REORDERTITEL(const std::string& title, LVSORT& sort, bool dryRun) {
    if (!db_) return true;
    const std::vector<POSRECORD> lines = GETTITELDATA(title);
    if (lines.empty()) return true;
    long value = 0;
    std::vector<std::pair<std::uint32_t, std::string>> renumbered;
    for (const POSRECORD& line : lines) {
        const std::string kind = common::trimSpaces(data::GETARRAYFIELDVAL(line, "POSART1").textOr());
        const std::string code = data::GETARRAYFIELDVAL(line, "LB_UB").textOr();
        const std::string upos = data::GETARRAYFIELDVAL(line, "UPOS").textOr();
        const std::string oz = data::GETARRAYFIELDVAL(line, "OZ").textOr();
        const auto rec = static_cast<std::uint32_t>(data::GETARRAYFIELDVAL(line, "__RECNO").numberOr(0));
        // Ordinary lines advance the number; "H" lines, "UB" codes and lines with a UPOS share the
        // number reached so far. With start 10 and step 10, the sequence ordinary, "H", ordinary
        // gets 10, 10, 20. The value 0 means that no number has been given yet.
        if (kind != "H" && !topsPrefix(code, "UB") && topsUpos(upos) == 0)
            value = value == 0 ? sort._XSILEVEL5START : value + sort._XSILEVEL5STEP;
        if (value > mask_.GETMAXPOSVAL()) {
            sort._XCERRMSG = "Maximale Positions-Nr. überschritten, Titel " + mask_.TITELOZINTERN2EXTERN(title);
            return false;
        }
        renumbered.emplace_back(rec, mask_.BUILDOZ(title, value, mask_.EXTRACTINDEXFROMOZ(oz)));
    }
    sort._XSILEVEL5VAL = static_cast<std::int16_t>(value);
    if (dryRun) return true;
    // The old keys are gathered in a pass of their own, since a new key may equal the old key of a
    // line still waiting: when 5 and 10 become 10 and 20, both positions carry 10 for a moment,
    // and their quantity records must stay distinguishable.
    std::vector<std::string> keys;
    for (const auto& [rec, oz] : renumbered)
        if (db_->goTo(rec)) keys.push_back(BUILDPOSSEEKSTRING());
    const bool ownRun = !inRekeyRun_;
    if (ownRun) beginRekeyRun(keys);
    for (const auto& [rec, oz] : renumbered)
        if (db_->goTo(rec)) rekeyCurrent(oz);
    if (ownRun) endRekeyRun();
    return db_->commit();
}

namespace {
long long topsItemNumber(const gui::ListView& list, int no, const classification::OZMASKE& mask) {
    const POSKEY key = LV::GETPOSFROMLVITEM(list.itemRef(no));
    return std::atoll(common::trimSpaces(mask.EXTRACTPOSFROMOZ(key[0])).c_str());
}
}  // namespace

// Tests just the edge towards which the items move, so they must be an ascending block without
// gaps. With last item 30 and step 10 the wanted number is 40: a neighbour at 50 allows it, one at
// 40 refuses it. Item numbers start at 1.
bool LV::OZSINCREASABLE(const gui::ListView& list, const std::vector<int>& items, int step, int lowest) const {
    if (items.empty()) return false;
    if (step > 0) {
        const int last = items.back();
        const long long wanted = topsItemNumber(list, last, mask_) + step;
        if (wanted > mask_.IMAXPOS()) return false;
        if (last < list.itemCount() && topsItemNumber(list, last + 1, mask_) <= wanted) return false;
        return true;
    }
    const int first = items.front();
    const long long wanted = topsItemNumber(list, first, mask_) + step;
    if (wanted < lowest) return false;
    if (first > 1 && topsItemNumber(list, first - 1, mask_) >= wanted) return false;
    return true;
}

// Finds the records under their old keys before changing any, because a shifted position can take
// the key of the next one. Items not found in the table are left out. The title is read from the
// first item and used for the rest, so the items must belong to one title.
bool LV::INCREASEPOSDATA(gui::ListView& list, const std::vector<int>& items, int step) {
    if (!db_ || items.empty()) return true;
    struct Noted {
        int item;
        std::uint32_t rec;
    };
    std::vector<Noted> noted;
    std::vector<std::string> keys;
    for (int no : items) {
        const POSKEY key = GETPOSFROMLVITEM(list.itemRef(no));
        if (!SEEKPOS(key[0], key[1], key[2])) continue;
        noted.push_back({no, db_->recNo()});
        keys.push_back(BUILDPOSSEEKSTRING());
    }
    const std::string title = titlePart(GETPOSFROMLVITEM(list.itemRef(items.front()))[0]);
    const bool ownRun = !inRekeyRun_;
    if (ownRun) beginRekeyRun(keys);
    for (const Noted& n : noted) {
        db_->goTo(n.rec);
        const std::string oz = db_->getString("OZ");
        rekeyCurrent(mask_.BUILDOZ(title, posNumber(oz) + step, mask_.EXTRACTINDEXFROMOZ(oz)));
        CHANGEPOSINLV(list, n.item, false, false);
    }
    if (ownRun) endRekeyRun();
    // Selected again once all are rebuilt: replacing an item moves the
    // list's selection to its neighbour.
    list.deselectAll();
    for (const Noted& n : noted) list.selectItem(n.item);
    return db_->commit();
}

// Computes new keys for pasted positions and writes nothing to the table. On a number out of range
// it sets errMsg_ and returns an empty list.
std::vector<POSKEY> LV::REARRANGEPOS(const POSKEY& target, const std::vector<POSKEY>& pasted,
                                     const std::string& targetTitle, const std::vector<POSRECORD>& records) {
    std::vector<POSKEY> keys = pasted;
    if (keys.empty()) return keys;
    auto kindOf = [&](std::size_t i) {
        return i < records.size() ? common::trimSpaces(data::GETARRAYFIELDVAL(records[i], "POSART1").textOr())
                                  : std::string();
    };
    long counter = std::max<long>(target.size() > 2 ? topsUpos(target[2]) + 1 : 1, 500);
    const long long t = target.empty() || common::trimSpaces(target[0]).empty() ? 0 : posNumber(target[0]);
    const long long p = posNumber(keys[0][0]);
    // Puts the first pasted position one step behind the target: target 40, first pasted 100 and
    // step 10 give a shift of -50, so 100 and 110 become 50 and 60. Without a target number the
    // first one gets step_ itself. A leading note or clause takes one step less and so shares the
    // target's number, 40.
    long long shift = t != 0 ? t - p + step_ : step_ - p;
    if (topsNoteOrClause(kindOf(0))) shift -= step_;
    bool ordinaryMet = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].resize(3);
        // Notes and clauses ahead of the first ordinary position attach to the target and get a
        // fresh UPOS, from 500 or the one after the target's. Later ones keep theirs, as they move
        // along with their own position.
        if (!ordinaryMet && topsNoteOrClause(kindOf(i)))
            keys[i][2] = topsLead0(counter++, 3);
        else
            ordinaryMet = true;
        const long long number = posNumber(keys[i][0]) + shift;
        if (number > mask_.IMAXPOS() || number < 0) {
            errMsg_ = kMaxPosMessage;
            return {};
        }
        keys[i][0] = mask_.BUILDOZ(targetTitle, number, mask_.EXTRACTINDEXFROMOZ(keys[i][0]));
    }
    return keys;
}

// Makes room behind a pasted block by renumbering from the given item to the end of its title, or
// of the table when the mask has no title levels.
bool LV::INCREASEPOSINDBANDARRAY(int itemNo, const POSKEY& lastPasted, gui::ListView& list) {
    if (!db_) return true;
    const POSKEY key = GETPOSFROMLVITEM(list.itemRef(itemNo));
    const std::string title = titlePart(key[0]);
    db_->seek(topsKey(key[0], key[1], key[2]), true);
    struct Line {
        std::uint32_t rec;
        std::string oz, kind;
        long upos;
    };
    std::vector<Line> lines;
    for (; !db_->eof(); db_->skip(1)) {
        if (db_->deleted()) continue;
        const std::string oz = db_->getString("OZ");
        if (mask_.STUFIG() > 0 && titlePart(oz) != title) break;
        lines.push_back({db_->recNo(), oz, db_->getString("POSART1", true), topsUpos(db_->getString("UPOS"))});
    }
    if (lines.empty()) return true;
    std::string itemOz = key[0];
    itemOz.resize(20, ' ');
    std::string firstOz = lines.front().oz;
    firstOz.resize(20, ' ');
    long long shift = firstOz > itemOz ? 0 : posNumber(lastPasted.at(0)) - posNumber(lines.front().oz) + step_;
    if (topsNoteOrClause(lines.front().kind)) shift = std::max<long long>(0, shift - step_);

    // Every new number first, so that an overflow writes nothing.
    struct Plan {
        long long number;
        std::optional<std::string> upos;
    };
    std::vector<Plan> plan;
    long counter = topsUpos(key[2]) + 1;
    long long current = posNumber(key[0]);
    for (const Line& l : lines) {
        // A note or clause takes the number of the ordinary line before it, or of the item while
        // there is none, and the next UPOS. Behind a line renumbered to 70 with a blank UPOS, two
        // notes become 70 with 500 and 501.
        if (topsNoteOrClause(l.kind)) {
            plan.push_back({current, topsLead0(counter++, 3)});
            continue;
        }
        current = posNumber(l.oz) + shift;
        counter = std::max<long>(l.upos + 1, 500);
        if (current > mask_.IMAXPOS()) {
            errMsg_ = kMaxPosMessage;
            return false;
        }
        plan.push_back({current, std::nullopt});
    }
    std::vector<std::string> keys;
    for (const Line& l : lines)
        if (db_->goTo(l.rec)) keys.push_back(BUILDPOSSEEKSTRING());
    const bool ownRun = !inRekeyRun_;
    if (ownRun) beginRekeyRun(keys);
    int no = itemNo;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        db_->goTo(lines[i].rec);
        rekeyCurrent(mask_.BUILDOZ(title, plan[i].number, mask_.EXTRACTINDEXFROMOZ(lines[i].oz)), plan[i].upos);
        // Lines and list items advance together, so the list must show the lines in table order
        // from itemNo on. Lines beyond the end of the list are still renumbered in the table.
        if (no <= list.itemCount()) CHANGEPOSINLV(list, no, false, false);
        ++no;
    }
    if (ownRun) endRekeyRun();
    return db_->commit();
}

}  // namespace tamo::tender

/*
 * Holds a position as a chain of copied text records and moves it through the T1 block they come
 * from. TAKET1 and TAKEDEFAULT set the first index, read the block through a hook and build the
 * chain from left to right. A step or choice within a part goes through APPLYTWAHL, where
 * CHECKPOSPARTS exchanges one record and repairs what follows it. Both paths finish in
 * DISPLAYLANGTEXT, which writes the supplements into the chain and refills the lists. _XASHOWN and
 * _XATINDEX must grow and shrink together, since a place in one is used in the other.
 */
#include "tender/textsources/stlbbrowse.h"

#include <algorithm>

namespace tamo::tender {

namespace {

bool blank(const std::string& s) { return common::trimSpaces(s).empty(); }

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

std::size_t nonBlankCount(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !common::isBlankChar(c); }));
}

// The levels of one T-part a changed record is measured against. For T1 only
// its right-hand variants 3, 4 and 5 take part: a switch between a level-3
// and a level-5 record under a level-1 T1 record is handled like the T2-T5
// variants, with {3, 4} and {5} as the complete sets.
std::vector<int> memberLevels(int level) {
    if (level >= 1 && level <= 6) return {3, 4, 5};
    std::vector<int> same;
    (void)SAMETLEVELS(level, same);
    return same;
}

// Level 3 needs a level-4 record to its right, level 5 stands alone. For level 4 GETTCOMPLETE
// answers empty, and adjustMembers then leaves the chain as it is.
std::vector<int> completeSet(int level) {
    if (level == 3) return {3, 4};
    if (level == 5) return {5};
    return GETTCOMPLETE(level);
}

// The level of the right-hand digits of a left-variant level (0 for others).
int rightLevelOf(int level) {
    if (level == 3) return 4;
    if (level == 7 || level == 10 || level == 13 || level == 16) return level + 1;
    return 0;
}

}  // namespace

// A whole level such as 9 is complete by itself; a left or right level asks for the pair, so 7 and
// 8 both give {7, 8}. adjustMembers compares the size of this set with the records present.
std::vector<int> GETTCOMPLETE(int level) {
    switch (level) {
    case 9: return {9};
    case 7:
    case 8: return {7, 8};
    case 12: return {12};
    case 10:
    case 11: return {10, 11};
    case 15: return {15};
    case 13:
    case 14: return {13, 14};
    case 18: return {18};
    case 16:
    case 17: return {16, 17};
    default: return {};
    }
}

std::size_t GETPREVT(const TBLOCK& chain, int level) {
    std::vector<int> prevs;
    (void)PREVLEVELS(level, prevs);
    // The order given by PREVLEVELS decides, not the place in the chain: the first listed level
    // that is present wins. With the list {9, 8} and the chain levels 6, 7, 8 the answer is 3.
    for (int l : prevs)
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (chain[i].level == l) return i + 1;
    return 0;
}

bool SEEKTE(const TBLOCK& chain, const std::string& key, const std::string& kind, const std::string& prefix,
            std::size_t& record, std::size_t& line) {
    for (std::size_t r = 0; r < chain.size(); ++r) {
        const TPART& part = chain[r];
        const common::StringArray& texts = kind == "KT" ? part.kt : part.lt;
        for (std::size_t j = 0; j < part.keys.size() && j < texts.size(); ++j) {
            if (part.keys[j] != key) continue;
            const std::string& text = texts[j];
            bool hit = false;
            if (prefix.empty()) {
                const std::string t = common::trimSpaces(text);
                hit = !t.empty() && (t.front() == '\'' || t.front() == '&');
            } else {
                hit = text.find(prefix) != std::string::npos;
            }
            if (hit) {
                record = r;
                line = j;
                return true;
            }
        }
    }
    return false;
}

TBLOCK TE2POS(const TBLOCK& chain, const std::string& kind, const std::string& key, const std::string& prefix,
              const common::StringArray& given) {
    TBLOCK copy = chain;
    std::size_t r = 0, j = 0;
    if (!SEEKTE(copy, key, kind, prefix, r, j)) return chain;
    TPART& part = copy[r];
    // An empty value is written as one empty line ("''").
    const common::StringArray lines = given.empty() ? common::StringArray{std::string()} : given;
    // keys, kt and lt are parallel columns. Both text columns are brought up to the width of keys
    // first, so that the insertions below hit valid places in them.
    const std::size_t width = part.keys.size();
    if (part.kt.size() < width) part.kt.resize(width);
    if (part.lt.size() < width) part.lt.resize(width);
    std::size_t m = 0;
    while (j + m < part.keys.size() && part.keys[j + m] == key) ++m;
    // m counts the rows from the gap on that share its key. With m = 2 and three lines to write,
    // one row goes in directly behind row j in all three columns, which keeps the rows of later
    // keys in step.
    if (lines.size() > m) {
        const std::size_t extra = lines.size() - m;
        const auto at = static_cast<std::ptrdiff_t>(j + 1);
        part.keys.insert(part.keys.begin() + at, extra, key);
        part.kt.insert(part.kt.begin() + at, extra, std::string());
        part.lt.insert(part.lt.begin() + at, extra, std::string());
    }
    common::StringArray& target = kind == "KT" ? part.kt : part.lt;
    for (std::size_t q = 0; q < lines.size(); ++q) {
        part.keys[j + q] = key;
        // The prefix DN and the value 25 give DN '25', with the closing quote added below. Without
        // a prefix the text starts with the quote, which lets SEEKTE find the same row again on
        // the next pass.
        target[j + q] = q == 0 ? prefix + (prefix.empty() ? "" : " ") + "'" + lines[0] : lines[q];
    }
    const std::size_t last = j + lines.size() - 1;
    target[last] = common::rtrimSpaces(target[last]) + "'";
    for (std::size_t q = lines.size(); q < m; ++q) target[j + q].clear();
    return copy;
}

STLBLTLINES STLBLANGTEXTLIST(const TBLOCK& chain) {
    STLBLTLINES out;
    for (const TPART& part : chain) {
        for (std::size_t i = 0; i < part.lt.size(); ++i) {
            const std::string& line = part.lt[i];
            if (blank(line)) continue;
            const std::string key = i < part.keys.size() ? part.keys[i] : std::string();
            const std::string head = blank(key) ? std::string(5, ' ') : "(" + key + ")";
            out.emplace_back(head + "\t" + line, part.level);
        }
    }
    return out;
}

bool BUILDTWAHLARRAY(const std::vector<int>& jumps, const TBLOCK& records,
                     std::vector<std::pair<std::string, common::StringArray>>& rows) {
    rows.clear();
    for (int j : jumps) {
        if (j < 1 || static_cast<std::size_t>(j) > records.size()) continue;
        const TPART& r = records[static_cast<std::size_t>(j) - 1];
        rows.emplace_back(r.piece, r.lt);
    }
    return true;
}

// ---- STLBBROWSERCORE

const TPART* STLBBROWSERCORE::record(int ordinal) const {
    // The pointer leads into _XAPOS and is valid until the block is replaced. A number outside the
    // block gives null, which the callers test before use.
    if (ordinal < 1 || static_cast<std::size_t>(ordinal) > _XAPOS.size()) return nullptr;
    return &_XAPOS[static_cast<std::size_t>(ordinal) - 1];
}

bool STLBBROWSERCORE::READT1BLOCK(const std::string&, TBLOCK& block) {
    block.clear();
    return false;
}

bool STLBBROWSERCORE::CHAINPOSDATA(POSDATA& data) {
    data = POSDATA{};
    data.code = GETSTLBCODE();
    for (const TPART& part : _XASHOWN) (void)GETSTLBPOSDATAADD(data, part);
    return true;
}

// The index path is set before the block is read, because DISPLAYT1 keeps its first entry and
// works out the T1 buttons from it. A failed read leaves chain and block untouched, so putting
// back path and mode restores the earlier position.
bool STLBBROWSERCORE::TAKET1(std::size_t n) {
    if (n < 1 || n > _XAT1.size()) return false;
    const std::vector<int> before = _XATINDEX;
    const int mode = _XSIT1MODE;
    _XATINDEX = {static_cast<int>(n)};
    NEWPOS(_XAT1[n - 1]);
    if (lastT1Failed_) {
        _XATINDEX = before;
        _XSIT1MODE = mode;
        return false;
    }
    return true;
}

bool STLBBROWSERCORE::TAKEDEFAULT(std::size_t n, const std::string& tcode) {
    if (n < 1 || n > _XAT1.size()) return false;
    const std::vector<int> before = _XATINDEX;
    const int mode = _XSIT1MODE;
    _XATINDEX = {static_cast<int>(n)};
    DEFAULTPOS(_XAT1[n - 1], tcode);
    if (lastT1Failed_) {
        _XATINDEX = before;
        _XSIT1MODE = mode;
        return false;
    }
    return true;
}

void STLBBROWSERCORE::NEWPOS(const std::string& t1) {
    // When the block cannot be read the previous position stays as it was:
    // no parts are built onto the old chain.
    if (!DISPLAYT1(t1, std::string())) return;
    // The order matters: DISPLAYT cuts the chain behind the predecessor of its part, so showing T2
    // after T3 would drop T3 again.
    for (int w : {9, 12, 15, 18}) DISPLAYT(w, std::string());
    DISPLAYLANGTEXT();
}

void STLBBROWSERCORE::DEFAULTPOS(const std::string& t1, const std::string& tcode) {
    if (!DISPLAYT1(t1, GETT1(tcode))) return;
    DISPLAYT(9, GETT2(tcode));
    DISPLAYT(12, GETT3(tcode));
    DISPLAYT(15, GETT4(tcode));
    DISPLAYT(18, GETT5(tcode));
    DISPLAYLANGTEXT();
}

bool STLBBROWSERCORE::DISPLAYT1(const std::string& t1, const std::string& defaultT1) {
    TBLOCK block;
    // An empty block counts as a failure, so _XAPOS.front() below has a record to return. Nothing
    // of the position has changed up to here.
    if (!READT1BLOCK(t1, block) || block.empty()) {
        lastT1Failed_ = true;
        ERRMSG("Kann Position " + t1 + " nicht finden oder anzeigen.");
        return false;
    }
    lastT1Failed_ = false;
    _XAPOS = std::move(block);
    const TPART r1 = _XAPOS.front();
    const bool modeChanged = _XSIT1MODE != r1.level;
    if (_XATINDEX.empty()) _XATINDEX = {1};
    // Drops the index path of the old chain and keeps the T1 index that TAKET1 or TAKEDEFAULT has
    // just set.
    _XATINDEX.resize(1);
    TUPDATE(r1);
    if (modeChanged) T1SHOWCONTROLS(r1.level, true);
    _XASHOWN = {r1};
    MODEPLUSMINUSBUTTONS(r1.level);
    // A level-1 T1 record, like a level-2 one, matches its variant from the
    // third character of the default.
    if (r1.level != 6 && !r1.jumps.empty()) {
        const std::size_t s = DISPLAYTGETJUMP(r1.jumps, defaultT1, 3);
        if (const TPART* r2 = record(r1.jumps[s - 1])) {
            if (modeChanged) T1SHOWCONTROLS(r2->level, false);
            TUPDATE(*r2);
            _XASHOWN.push_back(*r2);
            _XATINDEX.push_back(static_cast<int>(s));
            MODEPLUSMINUSBUTTONS(r2->level);
            if (r2->level == 3 && !r2->jumps.empty()) {
                if (const TPART* r3 = record(r2->jumps.front())) {
                    if (modeChanged) T1SHOWCONTROLS(r3->level, false);
                    TUPDATE(*r3);
                    _XASHOWN.push_back(*r3);
                    _XATINDEX.push_back(1);
                    MODEPLUSMINUSBUTTONS(r3->level);
                }
            }
        }
    }
    _XSIT1MODE = r1.level;
    return true;
}

// w is the whole level of a part: 9, 12, 15 or 18. If its predecessor is missing or offers no
// follow-ups, the part is switched off and the chain stays as it is.
void STLBBROWSERCORE::DISPLAYT(int w, const std::string& defaultPart) {
    const std::size_t p = GETPREVT(_XASHOWN, w);
    if (p == 0 || _XASHOWN[p - 1].jumps.empty()) {
        TENABLE(w, false);
        return;
    }
    TENABLE(w, true);
    _XASHOWN.resize(p);
    _XATINDEX.resize(p);
    const std::vector<int> jumps = _XASHOWN[p - 1].jumps;
    const std::size_t s = DISPLAYTGETJUMP(jumps, defaultPart, 1);
    // q points into the block, not into the chain, so the push_back calls below do not invalidate
    // it.
    const TPART* q = record(jumps[s - 1]);
    if (!q) return;
    _XASHOWN.push_back(*q);
    _XATINDEX.push_back(static_cast<int>(s));
    TUPDATE(*q);
    SHOWCONTROLS(w, q->level, true);
    MODEPLUSMINUSBUTTONS(q->level);
    if (q->level == w) return;
    // A left record without right follow-ups (a damaged book) ends the chain
    // here; the right digits stay empty and hidden.
    if (q->jumps.empty()) {
        CLEARDIGITS(rightLevelOf(q->level));
        return;
    }
    const std::size_t s2 = DISPLAYTGETJUMP(q->jumps, defaultPart, 2);
    const TPART* right = record(q->jumps[s2 - 1]);
    if (!right) return;
    _XASHOWN.push_back(*right);
    _XATINDEX.push_back(static_cast<int>(s2));
    TUPDATE(*right);
    SHOWCONTROLS(w, right->level, false);
    MODEPLUSMINUSBUTTONS(right->level);
}

// The first matching piece wins: for the code 27 and start 2, the follow-up pieces 5 and 7 give 2.
// The fallback 1 names a real follow-up only if jumps is not empty, which the callers check
// beforehand.
std::size_t STLBBROWSERCORE::DISPLAYTGETJUMP(const std::vector<int>& jumps, const std::string& code,
                                             std::size_t start) const {
    if (code.empty() || start < 1) return 1;
    for (std::size_t i = 0; i < jumps.size(); ++i) {
        const TPART* r = record(jumps[i]);
        if (!r || r->piece.empty() || start - 1 >= code.size()) continue;
        if (code.substr(start - 1, r->piece.size()) == r->piece) return i + 1;
    }
    return 1;
}

void STLBBROWSERCORE::T1PLUS() {
    if (!_XATINDEX.empty() && static_cast<std::size_t>(_XATINDEX[0]) < _XAT1.size())
        (void)TAKET1(static_cast<std::size_t>(_XATINDEX[0]) + 1);
}

void STLBBROWSERCORE::T1MINUS() {
    if (!_XATINDEX.empty() && _XATINDEX[0] > 1) (void)TAKET1(static_cast<std::size_t>(_XATINDEX[0]) - 1);
}

void STLBBROWSERCORE::T1L2PLUS() {
    if (_XATINDEX.empty()) return;
    for (std::size_t n = static_cast<std::size_t>(_XATINDEX[0]) + 1; n <= _XAT1.size(); ++n)
        if (nonBlankCount(_XAT1[n - 1]) == 3) {
            (void)TAKET1(n);
            return;
        }
}

void STLBBROWSERCORE::T1L2MINUS() {
    if (_XATINDEX.empty()) return;
    // The condition tests before it counts down: from index 5 the entries 4, 3, 2 and 1 are tried,
    // from index 1 none.
    for (std::size_t n = static_cast<std::size_t>(_XATINDEX[0]); n-- > 1;)
        if (nonBlankCount(_XAT1[n - 1]) == 3) {
            (void)TAKET1(n);
            return;
        }
}

void STLBBROWSERCORE::INCREASETLEVEL(int level) {
    int current = 0;
    const std::vector<int> jumps = TWAHLJUMPS(level, current);
    if (current < 1 || static_cast<std::size_t>(current) >= jumps.size()) return;
    APPLYTWAHL(level, current + 1);
}

void STLBBROWSERCORE::DECREASETLEVEL(int level) {
    int current = 0;
    const std::vector<int> jumps = TWAHLJUMPS(level, current);
    if (current <= 1) return;
    APPLYTWAHL(level, current - 1);
}

std::vector<int> STLBBROWSERCORE::TWAHLJUMPS(int level, int& current) const {
    current = 0;
    const std::size_t p = GETPREVT(_XASHOWN, level);
    if (p == 0) return {};
    // p is the 1-based place of the predecessor and so the 0-based place of the record behind it:
    // with the predecessor at 2, _XATINDEX[2] belongs to chain record 3.
    if (p < _XATINDEX.size() && p < _XASHOWN.size()) current = _XATINDEX[p];
    return _XASHOWN[p - 1].jumps;
}

void STLBBROWSERCORE::APPLYTWAHL(int level, int k) {
    const std::size_t p = GETPREVT(_XASHOWN, level);
    if (p == 0 || p >= _XASHOWN.size()) return;
    const std::vector<int> jumps = _XASHOWN[p - 1].jumps;
    if (k < 1 || static_cast<std::size_t>(k) > jumps.size()) return;
    const TPART* rec = record(jumps[static_cast<std::size_t>(k) - 1]);
    if (!rec) return;
    const std::size_t q = p + 1;
    const TPART old = _XASHOWN[q - 1];
    const std::size_t r = CHECKPOSPARTS(level, *rec, old, k, q);
    SHOWCONTROLS(level, _XASHOWN[r - 1].level, true);
    MODEPLUSMINUSBUTTONS(_XASHOWN[r - 1].level);
    TUPDATE(_XASHOWN[r - 1]);
    DISPLAYLANGTEXT();
}

// Makes the group around chain record k fit its new level; the record itself must already be
// exchanged. With the levels 1, 5, 4, 9 and k = 2, the group has two members but {5} needs one, so
// the level-4 record goes. With 1, 3, 9 and k = 2, {3, 4} needs two, so a follow-up of the new
// record goes in at position 3.
void STLBBROWSERCORE::adjustMembers(std::size_t k, int newLevel, bool forward, bool showInserted, int level) {
    const std::vector<int> same = memberLevels(newLevel);
    std::vector<std::size_t> members{k};
    if (k >= 2 && contains(same, _XASHOWN[k - 2].level)) members.push_back(k - 1);
    if (k < _XASHOWN.size() && contains(same, _XASHOWN[k].level)) members.push_back(k + 1);
    const std::vector<int> needed = completeSet(newLevel);
    if (needed.empty()) return;
    if (needed.size() < members.size()) {
        const std::size_t at = members[1];
        _XASHOWN.erase(_XASHOWN.begin() + static_cast<std::ptrdiff_t>(at - 1));
        _XATINDEX.erase(_XATINDEX.begin() + static_cast<std::ptrdiff_t>(at - 1));
    }
    if (members.size() < needed.size()) {
        const std::vector<int> jumps = _XASHOWN[k - 1].jumps;
        if (jumps.empty()) {
            // No right follow-up: the chain ends at the left record.
            CLEARDIGITS(rightLevelOf(newLevel));
            return;
        }
        // Going forward enters the new variant at its first right-hand record, going back at its
        // last, as in counting.
        const int idx = forward ? 1 : static_cast<int>(jumps.size());
        const TPART* rec = record(jumps[static_cast<std::size_t>(idx) - 1]);
        if (!rec) return;
        _XASHOWN.insert(_XASHOWN.begin() + static_cast<std::ptrdiff_t>(k), *rec);
        _XATINDEX.insert(_XATINDEX.begin() + static_cast<std::ptrdiff_t>(k), idx);
        // The loop in CHECKPOSPARTS passes false, because its next round reaches the inserted
        // record and shows it there.
        if (showInserted) {
            TUPDATE(*rec);
            SHOWCONTROLS(level, rec->level, true);
            MODEPLUSMINUSBUTTONS(rec->level);
        }
    }
}

void STLBBROWSERCORE::clearEmptyParts() {
    for (int w : {9, 12, 15, 18}) {
        std::vector<int> same;
        (void)SAMETLEVELS(w, same);
        const bool present = std::any_of(_XASHOWN.begin(), _XASHOWN.end(),
                                         [&](const TPART& r) { return contains(same, r.level); });
        if (!present) TENABLE(w, false);
    }
}

// Slot k takes the new record and its group is completed; then the records from k on are checked
// against the follow-ups of the one before. A record still offered stays, another gives way to the
// first or last follow-up depending on the direction, and an empty follow-up list ends the chain.
std::size_t STLBBROWSERCORE::CHECKPOSPARTS(int level, const TPART& rec, const TPART& old, int n, std::size_t k) {
    if (k < 2 || k > _XASHOWN.size() || k > _XATINDEX.size()) return std::min(k, _XASHOWN.size());
    _XASHOWN[k - 1] = rec;
    if (_XATINDEX[k - 1] == n) return k;
    const bool forward = _XATINDEX[k - 1] < n;
    if (old.level != rec.level) adjustMembers(k, rec.level, forward, true, level);
    TUPDATE(_XASHOWN[k - 1]);
    _XATINDEX[k - 1] = n;
    // The size is read afresh in each round, because adjustMembers can insert or remove records.
    // As k is at least 2, _XASHOWN[i - 2] exists.
    for (std::size_t i = k; i <= _XASHOWN.size(); ++i) {
        const std::vector<int> jumps = _XASHOWN[i - 2].jumps;
        if (jumps.empty()) {
            _XASHOWN.resize(i - 1);
            _XATINDEX.resize(i - 1);
            clearEmptyParts();
            break;
        }
        const auto still = std::find(jumps.begin(), jumps.end(), _XASHOWN[i - 1].ordinal);
        if (still != jumps.end()) {
            // The record stays; its index follows its place in the new
            // follow-ups so that "+", "-" and the choice start from it.
            _XATINDEX[i - 1] = static_cast<int>(still - jumps.begin()) + 1;
        } else {
            const int remembered = _XASHOWN[i - 1].level;
            const int idx = forward ? 1 : static_cast<int>(jumps.size());
            const TPART* repl = record(jumps[static_cast<std::size_t>(idx) - 1]);
            if (!repl) break;
            _XATINDEX[i - 1] = idx;
            _XASHOWN[i - 1] = *repl;
            if (repl->level != remembered) adjustMembers(i, repl->level, forward, false, level);
        }
        // Taken after adjustMembers, since an insertion or removal there can move the records a
        // reference points to.
        const TPART& cur = _XASHOWN[i - 1];
        SHOWCONTROLS(cur.level, cur.level, true);
        TUPDATE(cur);
        MODEPLUSMINUSBUTTONS(cur.level);
    }
    return k;
}

bool STLBBROWSERCORE::PLUSMINUSSTATE(int level, bool& minusOn, bool& plusOn) const {
    minusOn = plusOn = false;
    if (level == 3 || level == 5 || _XATINDEX.empty()) return false;
    // These levels step through the T1 list, the others through the follow-ups of their
    // predecessor. Index 1 of 3 gives plus on and minus off.
    if (level == 6 || level == 1 || level == 2) {
        minusOn = _XATINDEX[0] > 1;
        plusOn = static_cast<std::size_t>(_XATINDEX[0]) < _XAT1.size();
        return true;
    }
    // A level without a predecessor gives k = 1 and is refused, as there is no follow-up list to
    // measure the index against.
    const std::size_t k = GETPREVT(_XASHOWN, level) + 1;
    if (k < 2 || k > _XATINDEX.size() || k > _XASHOWN.size()) return false;
    minusOn = _XATINDEX[k - 1] > 1;
    plusOn = static_cast<std::size_t>(_XATINDEX[k - 1]) < _XASHOWN[k - 2].jumps.size();
    return true;
}

void STLBBROWSERCORE::MODEPLUSMINUSBUTTONS(int level) {
    bool minusOn = false, plusOn = false;
    if (PLUSMINUSSTATE(level, minusOn, plusOn)) SETPLUSMINUS(level, minusOn, plusOn);
}

void STLBBROWSERCORE::DISPLAYLANGTEXT() {
    // Each pass works on the result of the one before. The chain holds copies, so the texts in
    // _XAPOS keep their gaps for the next choice.
    for (const TEXTSUPPLEMENT& te : _XATE) _XASHOWN = TE2POS(_XASHOWN, te.kind, te.key, te.prefix, te.lines);
    FILLLANGTEXT(STLBLANGTEXTLIST(_XASHOWN));
    REBUILDTE();
}

// The old values go into the data before the list is drawn from it. The new list starts empty, so
// a supplement that neither POSDATA2TE call yields is gone from _XATE afterwards.
void STLBBROWSERCORE::REBUILDTE() {
    POSDATA data;
    if (!CHAINPOSDATA(data)) data = POSDATA{};
    for (const TEXTSUPPLEMENT& te : _XATE) data = TE2POSDATA(data, te.kind, te.key, te.prefix, te.lines, true);
    TEXTSUPPLEMENTS list;
    (void)POSDATA2TE(data, 4, "KT", list, 3);
    (void)POSDATA2TE(data, 6, "LT", list, 5);
    _XATE = std::move(list);
    FILLTE(_XATE);
}

std::string STLBBROWSERCORE::GETSTLBCODE() const {
    // Book 013 with the pieces 123 and 45 gives 01312345; INITLB splits such a code again after
    // its first three characters.
    std::string code = common::trimSpaces(bookNumber);
    for (const TPART& r : _XASHOWN) code += r.piece;
    return code;
}

// Blank lines are dropped, and each line kept ends with CR LF, the last one too.
std::string STLBBROWSERCORE::GETKURZTEXT() const {
    std::string out;
    for (const TPART& r : _XASHOWN)
        for (const std::string& line : r.kt)
            if (!blank(line)) out += line + "\r\n";
    return out;
}

std::string STLBBROWSERCORE::GETLANGTEXT() const {
    std::string out;
    for (const TPART& r : _XASHOWN)
        for (const std::string& line : r.lt)
            if (!blank(line)) out += line + "\r\n";
    return out;
}

}  // namespace tamo::tender

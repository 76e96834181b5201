#pragma once
// The navigation of the standard text browser without its window: the T1
// list of a contents group, the T1 block of the shown T1, the position chain
// (the chosen text parts, T1 record first) with its index path, stepping a
// part with "+" and "-", repairing the chain behind a changed part, writing
// the text supplements into the chain, and the code, short and long text of
// the chain. What the window shows goes through the virtual hooks; the
// browser dialog overrides them, the tests record them.
//
// Index values and chain positions are 1-based as the user sees them:
// index(k) is the index of chain record k within the follow-ups of chain
// record k - 1 (for k = 1: the index of the T1 in the T1 list).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "tender/supplements.h"
#include "tender/textsources/stlb.h"

namespace tamo::tender {

// One line of the long-text list: display text and the T level of its record.
using STLBLTLINE = std::pair<std::string, int>;
using STLBLTLINES = std::vector<STLBLTLINE>;

// The levels that together fill one of T2 to T5 when a record of the level
// is shown; empty for the T1 levels and anything else.
std::vector<int> GETTCOMPLETE(int level);
// Chain position (1-based) of the predecessor a record of the level takes;
// 0 when no level that may stand before it is in the chain.
std::size_t GETPREVT(const TBLOCK& chain, int level);
// Finds the line that carries a supplement: the short-text line for kind
// "KT", else the long-text line; its key must be the supplement key and its
// text, with no prefix, begin (after blanks) with "'" or "&", with a prefix,
// hold the prefix. Chain position and line index are 0-based here.
bool SEEKTE(const TBLOCK& chain, const std::string& key, const std::string& kind, const std::string& prefix,
            std::size_t& record, std::size_t& line);
// A copy of the chain with one supplement written between "'" into its lines;
// a longer value inserts lines after the first, a shorter one empties the
// lines it no longer needs. The chain unchanged when the gap is not found.
TBLOCK TE2POS(const TBLOCK& chain, const std::string& kind, const std::string& key, const std::string& prefix,
              const common::StringArray& lines);
// The long-text list of a chain: a line with key as "(key)", tab, text, one
// without as 5 blanks, tab, text; blank lines left out.
STLBLTLINES STLBLANGTEXTLIST(const TBLOCK& chain);
// The choice rows of a follow-up list: T piece and long-text lines of each.
bool BUILDTWAHLARRAY(const std::vector<int>& jumps, const TBLOCK& records,
                     std::vector<std::pair<std::string, common::StringArray>>& rows);

class STLBBROWSERCORE {
public:
    virtual ~STLBBROWSERCORE() = default;

    // ---- state (see the header comment)
    std::string bookNumber;     // three digits of the open book
    common::StringArray _XAT1;  // T1 list of the contents group
    RecNos _XAT1RECNO;
    std::vector<int> _XATINDEX;  // index path, parallel to the chain
    TBLOCK _XAPOS;               // T1 block of the shown T1
    int _XSIT1MODE = 0;          // level of the shown T1 record, 0 after a new list
    TBLOCK _XASHOWN;             // the position chain
    TEXTSUPPLEMENTS _XATE;       // the position's supplements

    // ---- navigation
    // Takes T1 entry n of the list as the position's T1 with the first
    // follow-up at every part. When its block cannot be read, the previous
    // position stays in full (index path, chain, long text).
    bool TAKET1(std::size_t n);
    // The same starting from a stored T code (T1..T5 without book number):
    // every part that the block still offers along the code.
    bool TAKEDEFAULT(std::size_t n, const std::string& tcode);
    void NEWPOS(const std::string& t1);
    bool DISPLAYT1(const std::string& t1, const std::string& defaultT1);
    void DISPLAYT(int wholeLevel, const std::string& defaultPart);
    void DEFAULTPOS(const std::string& t1, const std::string& tcode);
    // 1-based index into the follow-ups of the part matching the code text
    // at the start position (1-based); 1 when the text is empty or none fits.
    std::size_t DISPLAYTGETJUMP(const std::vector<int>& jumps, const std::string& code, std::size_t start) const;

    void T1PLUS();
    void T1MINUS();
    // Next / previous T1 entry of three characters; none: nothing happens.
    void T1L2PLUS();
    void T1L2MINUS();
    void INCREASETLEVEL(int level);
    void DECREASETLEVEL(int level);
    // Puts a new record at chain position k (1-based) and repairs the chain
    // behind it; returns k.
    std::size_t CHECKPOSPARTS(int level, const TPART& record, const TPART& old, int n, std::size_t k);
    // Applies entry k of the follow-ups offered at the level's chain position.
    void APPLYTWAHL(int level, int k);
    // The follow-ups offered at the level's chain position and the index
    // shown there (0 when the level has no predecessor in the chain).
    std::vector<int> TWAHLJUMPS(int level, int& current) const;

    // Enabled states of the "+" and "-" of a level; false for levels 3 and 5.
    bool PLUSMINUSSTATE(int level, bool& minusOn, bool& plusOn) const;
    void MODEPLUSMINUSBUTTONS(int level);

    void DISPLAYLANGTEXT();
    // Rebuilds the supplement list for the chain (short-text ones first).
    void REBUILDTE();

    std::string GETSTLBCODE() const;
    std::string GETKURZTEXT() const;
    std::string GETLANGTEXT() const;

    // ---- hooks
    // Reads the T1 block of a T1; the dialog reads the open book.
    virtual bool READT1BLOCK(const std::string& t1, TBLOCK& block);
    // The position data of the chain for the supplement list.
    virtual bool CHAINPOSDATA(POSDATA& data);
    virtual void TUPDATE(const TPART&) {}
    virtual void T1SHOWCONTROLS(int, bool) {}
    virtual void SHOWCONTROLS(int, int, bool) {}
    virtual void TENABLE(int, bool) {}
    // Empties and hides the digit edits of one level.
    virtual void CLEARDIGITS(int) {}
    virtual void SETPLUSMINUS(int, bool, bool) {}
    virtual void ERRMSG(const std::string&) {}
    virtual void FILLLANGTEXT(const STLBLTLINES&) {}
    virtual void FILLTE(const TEXTSUPPLEMENTS&) {}

private:
    bool lastT1Failed_ = false;  // the last DISPLAYT1 could not read its block
    const TPART* record(int ordinal) const;
    void adjustMembers(std::size_t k, int newLevel, bool forward, bool showInserted, int level);
    void clearEmptyParts();
};

}  // namespace tamo::tender

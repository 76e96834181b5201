// The money side of the page model: title sums, the summary of title sums,
// discounts and value-added tax.
#include <string>

#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "tender/model/kxpreis.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/print/lvp.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

// With prices switched off the placeholder _XCGBLINE takes the amount's place, so callers can pass
// their amount without asking for the option.
std::string LVP::amountText(double amount) const {
    return _XLOPTIONPREISE ? _XOLV.FORMATGESAMTBETRAG(amount) : _XCGBLINE;
}

// Cuts the number at each level's end, outermost level first, and leaves the title itself out.
// With level widths 2, 2 and 2 the third-level title "010203" gives "01" and "0102". A first-level
// title gives an empty list.
std::vector<std::string> LVP::ancestors(const std::string& oz) const {
    std::vector<std::string> out;
    const int level = _XOOZMASKE.THISTITELSTUFIG(oz);
    std::size_t width = 0;
    for (int k = 1; k < level; ++k) {
        width += static_cast<std::size_t>(_XOOZMASKE.levelWidth(k));
        out.push_back(oz.substr(0, width));
    }
    return out;
}

// Rebuilds the lookup tables from the title list and drops the collected sums as well, so it has
// to run before the first collectSum and again whenever the titles change.
void LVP::indexTitles() {
    parents_.clear();
    children_.clear();
    ownSums_.clear();
    belowSums_.clear();
    const std::vector<TITEL>& titles = _XOTITEL.ATITEL();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::vector<std::string> up = ancestors(titles[i].OZ);
        // Each level above counts as a parent, but only the direct one, the last entry, lists the
        // title as its child. children_ holds positions in ATITEL(), so it is valid only while
        // that list keeps its order.
        for (const std::string& a : up) parents_.insert(a);
        if (!up.empty()) children_[up.back()].push_back(i);
    }
}

bool LVP::hasSubTitles(const std::string& oz) const { return parents_.count(common::trimSpaces(oz)) > 0; }

void LVP::collectSum(const TITELSUMME& sum) {
    // A sum that ADDSUMME turns down must not reach the maps either, or the titles above would
    // show more than _XOTITELSUMMEN holds.
    if (!_XOTITELSUMMEN.ADDSUMME(std::make_shared<TITELSUMME>(sum))) return;
    // The title's own sum is set, while the sums above it grow with each title. 100 for "0102" and
    // 50 for "0103" leave belowSums_["01"] at 150.
    ownSums_[sum._XCOZ] = sum._XFGP;
    for (const std::string& a : ancestors(sum._XCOZ)) belowSums_[a] += sum._XFGP;
}

// A title's own collected sum, else the sum of the collected titles below it.
double LVP::titleSumValue(const TITEL& title) const {
    // In bidder mode the amount comes from the positions table and neither map is used.
    if (_XLBIETERMODE) return _XOLV.GETBIETERTITELSUMME(title.OZ);
    // The lookup tells an own sum of 0 from no sum at all: a collected 0 is returned and does not
    // fall through to the titles below.
    if (auto own = ownSums_.find(title.OZ); own != ownSums_.end()) return own->second;
    auto below = belowSums_.find(title.OZ);
    return below != belowSums_.end() ? below->second : 0;
}

// Builds a title's closing block: a rule, the "Summe" line with the printed title number, then one
// or two lines of title text. The amount stands once, on the last text line.
LVP& LVP::GENTITELSUMME(app::OYINIFILE& layout, OYWPOBJECT& block, const TITEL& title) {
    const std::string amount = amountText(titleSumValue(title));
    OYWPLINEPTR rule = newLine(layout, KSUM_LINE);
    rule->ADDDATA(KGB, _XCS1LINE);
    block.ADDLINE(rule);
    OYWPLINEPTR head = newLine(layout, KSUM_TEXT);
    head->ADDDATA(KLANGTEXT, "Summe " + _XOOZMASKE.TITELOZINTERN2EXTERN(title.OZ));
    block.ADDLINE(head);
    OYWPLINEPTR first = newLine(layout, KSUM_TEXT);
    first->ADDDATA(KLANGTEXT, title.Z1);
    if (title.Z2.empty()) first->ADDDATA(KGB, amount);
    block.ADDLINE(first);
    if (!title.Z2.empty()) {
        OYWPLINEPTR second = newLine(layout, KSUM_TEXT);
        second->ADDDATA(KLANGTEXT, title.Z2);
        second->ADDDATA(KGB, amount);
        block.ADDLINE(second);
    }
    // Locks the whole block. ILINES() counts the lines present now, so this has to follow the last
    // ADDLINE.
    block._XILOCKEDLINES = block.ILINES();
    return *this;
}

// The list form of a title sum: no rule and no "Summe" line, the number in its own item beside the
// first text line. As in GENTITELSUMME the amount goes on the last text line.
LVP& LVP::GENTITELSUMMEZUS(app::OYINIFILE& layout, OYWPOBJECT& block, const TITEL& title) {
    const std::string amount = amountText(titleSumValue(title));
    OYWPLINEPTR first = newLine(layout, KSUM_ZUS);
    first->ADDDATA(KOZ, _XOOZMASKE.TITELOZINTERN2EXTERN(title.OZ));
    first->ADDDATA(KLANGTEXT, title.Z1);
    if (title.Z2.empty()) first->ADDDATA(KGB, amount);
    block.ADDLINE(first);
    if (!title.Z2.empty()) {
        OYWPLINEPTR second = newLine(layout, KSUM_ZUS);
        second->ADDDATA(KLANGTEXT, title.Z2);
        second->ADDDATA(KGB, amount);
        block.ADDLINE(second);
    }
    block._XILOCKEDLINES = block.ILINES();
    return *this;
}

// rule and sumStyle are independent: the first puts a line and a spacer above the text, the second
// picks the line section the text is set in.
LVP& LVP::GENTITELSUMMEZUSGES(app::OYINIFILE& layout, OYWPOBJECT& block, const std::string& text, double amount,
                              bool rule, bool sumStyle) {
    if (rule) {
        OYWPLINEPTR line = newLine(layout, KSUM_LINE);
        line->ADDDATA(KGB, _XCS1LINE);
        block.ADDLINE(line);
        // The spacer is one shared line object, so nothing may change it through this block.
        block.ADDLINE(_XOLINESPACER);
    }
    OYWPLINEPTR line = newLine(layout, sumStyle ? KSUM_TEXT : KSUM_ZUS);
    line->ADDDATA(KLANGTEXT, text);
    line->ADDDATA(KGB, amountText(amount));
    block.ADDLINE(line);
    block._XILOCKEDLINES = block.ILINES();
    return *this;
}

LVP& LVP::GENNACHL(app::OYINIFILE& layout, OYWPOBJECT& block, const LVNACHLPRINTITEM& item) {
    OYWPLINEPTR line = newLine(layout, KSUM_ZUS);
    line->ADDDATA(KOZ, item._XCOZ);
    line->ADDDATA(KLANGTEXT, item._XCPROMPT);
    // Discount amounts print also when prices do not.
    line->ADDDATA(KGB, _XOLV.FORMATGESAMTBETRAG(item._XFVALUE));
    block.ADDLINE(line);
    block._XILOCKEDLINES = block.ILINES();
    return *this;
}

// Places a block at the top of a new page. The block needs at least one line, and its first line
// must be its own: the break is set on the line object, and a shared line would break the page
// wherever else it is used.
void LVP::startPage(OYWPOBJECT& block, int& linesUsed) {
    block._XALINES.front()->_XLPAGEBREAK = true;
    ++_XIPAGE;
    block.ADDLINE(_XOLINESPACER);
    // The count is set, not added to, because the page is new. It has to be read before the block
    // is moved away on the next line.
    linesUsed = block.ILINES();
    _XAOBJECTS.emplace_back(std::move(block));
}

// Appends the summary section: a block for each parent title with its direct children, the list of
// first-level titles, then net sum, discounts and tax. It reads the maps that indexTitles and
// collectSum fill, so both must be done.
void LVP::summary(app::OYINIFILE& layout, int& section, int& linesUsed) {
    ++section;
    // The header takes the page number before it is raised.
    _XAOBJECTS.emplace_back(OYWPHEADER(KHEADERSUM, section, _XCSUMHEADER, _XIPAGE));
    ++_XIPAGE;
    linesUsed = 0;
    const std::vector<TITEL>& titles = _XOTITEL.ATITEL();
    bool parentPrinted = false;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const TITEL& e = titles[i];
        if (_XOTITEL.ISOFFENTITEL(e.OZ)) continue;
        const auto children = children_.find(e.OZ);
        if (children == children_.end()) continue;
        OYWPOBJECT heading;
        GENTITELHEADER(layout, heading, static_cast<int>(i) + 1);
        // The first parent follows the section header on the same page, each later one opens a
        // page of its own.
        if (!parentPrinted)
            place(heading, linesUsed);
        else
            startPage(heading, linesUsed);
        parentPrinted = true;
        for (std::size_t c : children->second) {
            OYWPOBJECT block;
            GENTITELSUMMEZUS(layout, block, titles[c]);
            place(block, linesUsed);
        }
        OYWPOBJECT block;
        GENTITELSUMME(layout, block, e);
        place(block, linesUsed);
    }
    bool firstListed = false;
    for (const TITEL& e : titles) {
        if (_XOTITEL.ISOFFENTITEL(e.OZ) || _XOOZMASKE.THISTITELSTUFIG(e.OZ) != 1) continue;
        OYWPOBJECT block;
        GENTITELSUMMEZUS(layout, block, e);
        // The first-level list opens a new page only when parent blocks stand before it. Otherwise
        // it would leave a page with nothing but the header.
        if (!firstListed && parentPrinted)
            startPage(block, linesUsed);
        else
            place(block, linesUsed);
        firstListed = true;
    }

    // The running net amount, which the discounts below change. The number passed for the bidder's
    // grand total depends on whether the mask has levels.
    double u = _XLBIETERMODE ? _XOLV.GETBIETERTITELSUMME(_XOOZMASKE.STUFIG() > 0 ? "0" : "")
                             : KXROUNDPREIS(_XOTITELSUMMEN.FGP());
    auto total = [&](const std::string& text, double amount, bool rule, bool sumStyle) {
        OYWPOBJECT block;
        GENTITELSUMMEZUSGES(layout, block, text, amount, rule, sumStyle);
        place(block, linesUsed);
    };
    auto discount = [&](const LVNACHLPRINTITEM& item) {
        OYWPOBJECT block;
        GENNACHL(layout, block, item);
        place(block, linesUsed);
        // u is captured by reference, so the next net line shows the reduced amount: 1000 with an
        // item of -50 prints 950.
        u += item._XFVALUE;
    };
    total("Summe ohne Umsatzsteuer", u, true, false);
    if (_XLOPTIONNACHL) {
        for (const LVNACHLPRINTITEM& item : nachlItems_) discount(item);
        total("Summe ohne Umsatzsteuer", u, true, false);
        // The overall discount is worked out from u after the single discounts, so it has to come
        // after the loop above.
        if (auto whole = _XONACHL.GETGESAMTNACHLPRINT(u, _XOPA)) {
            discount(*whole);
            total("Summe ohne Umsatzsteuer", u, true, false);
        }
    }
    if (_XLOPTIONUST) {
        // Without the current revision in the owner's list there is no rate:
        // the two tax lines are left out rather than printed with a guess.
        const ProjectRevisions* revs = _XOOWNER ? _XOOWNER->OREVS() : nullptr;
        const int index = revs ? revs->GETREVINDEX(common::currentRevisionNumber()) : 0;
        const KXREVENTRY rev = index > 0 ? revs->GETREV(index) : KXREVENTRY();
        // The rate is element 13, so the record needs at least 14 elements.
        if (rev.size() >= 14) {
            const double rate = rev[13].numberOr(0);
            // With u at 950 and a rate of 19 the tax is 180.50 and the gross line shows 1130.50.
            const double tax = KXROUNDPREIS(u * rate / 100);
            total("zzgl. " + app::OXSTR(rate, 2) + " % Umsatzsteuer", tax, false, false);
            total("Summe einschl. Umsatzsteuer", u + tax, true, true);
        }
    }
}

}  // namespace tamo::tender

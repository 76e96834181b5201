// The walk that turns a revision into the page model: set-up from the layout
// file, contract clauses, titles with their positions and sums, sections and
// page numbers, and the page-break rule.
#include <algorithm>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "tender/formats/gaeb90writer.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/print/lvp.h"

namespace tamo::tender {

namespace {

// Fills _XAOBJECTS in print order: GEN checks the layout, reads its texts and line templates, then
// adds the V1 clauses, the titles with their positions, the optional summary and the V2 clauses.
// The section number and the lines used on the current page pass by reference through these steps,
// while _XIPAGE counts up at section headers and page breaks. A clause, title or position block is
// built whole from the current record and then handed to place, where CHECKPAGEBREAK may change
// its lines before it is stored. Title sums and discount items gather during the walk, ahead of
// the summary.
constexpr const char* kLvpLayoutFault = "Fehlerhafte Format-Datei: ";

// Every line section the generation reads.
const char* const kLvpLineIds[] = {
    LVP::KTITEL_HEADER, LVP::KVR,         LVP::KPOSDATA,  LVP::KPOSDATA_LANGTEXT, LVP::KPOSDATA_MATCODE,
    LVP::KPOSDATA_EPS,  LVP::KPOSDATA_UB, LVP::KPOSART,   LVP::KSPACER,           LVP::KPOSDATA_SEP1,
    LVP::KPOSDATA_SEP2, LVP::KSUM_LINE,   LVP::KSUM_TEXT, LVP::KSUM_ZUS};

bool lvpBeginsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

OYWPLINEPTR LVP::newLine(app::OYINIFILE& layout, const char* id) const {
    return std::make_shared<OYWPLINE>(layout, id);
}

// A layout the generation refuses: a page that a split block goes on to
// holds separator 2, P - 3 lines of the block and separator 1, so the
// page-break rule moves on only with four usable lines (five lines a
// page) or more; and the position lines write into their
// text item and take its font. Fonts and tab stops must exist, so that the
// output never looks one up outside the lists.
std::string LVP::layoutFault(app::OYINIFILE& layout) {
    const std::string perPage = layout.GETSTRINGVALUE("Config", "LinesPerPage");
    if (common::trimSpaces(perPage).empty() || layout.GETINTVALUE("Config", "LinesPerPage", 0) < 5)
        return std::string(kLvpLayoutFault) + "Config, LinesPerPage";
    const int fonts = static_cast<int>(_XAFONTS.size());
    const int tabs = static_cast<int>(_XATABS.size());
    for (const char* id : kLvpLineIds) {
        const OYWPLINE line(layout, id);
        // GEN, GENPOSMATCODE and GENPOSTEXT dereference the result of SEEKITEM(KLANGTEXT) without
        // a check, so these three line kinds must have that item.
        const bool needsText = std::string(id) == KPOSDATA || std::string(id) == KPOSDATA_LANGTEXT ||
                               std::string(id) == KPOSDATA_MATCODE;
        if (needsText && !line.SEEKITEM(KLANGTEXT)) return std::string(kLvpLayoutFault) + id + ", " + KLANGTEXT;
        // Fonts count from 1 and tabs from 0, up to the length of their list: with four fonts, 0
        // and 5 are refused, while tab 0 passes. The message counts items from 1, so index 2 is
        // reported as Item3.
        for (std::size_t n = 0; n < line._XAITEMS.size(); ++n) {
            const OYWPITEM& item = line._XAITEMS[n];
            if (item._XIFONT < 1 || item._XIFONT > fonts || item._XITAB < 0 || item._XITAB > tabs)
                return std::string(kLvpLayoutFault) + id + ", Item" + std::to_string(n + 1);
        }
    }
    return {};
}

// Returns false only for a layout fault, which is reported first. The check has to stay ahead of
// the template lines below, since they use the text items it has made sure of.
bool LVP::GEN() {
    GETTABLES();
    app::OYINIFILE layout(_XCOPTIONOYWFILE);
    if (const std::string fault = layoutFault(layout); !fault.empty()) {
        errMsg(fault);
        return false;
    }
    // One line of the page is held back for separator 1: a block split on a partly filled page
    // runs up to this count and the separator follows it. LinesPerPage 60 gives 59 here.
    _XILINESPERPAGE = layout.GETINTVALUE("Config", "LinesPerPage", 0) - 1;
    _XCEPLINE = layout.GETSTRINGVALUE("Config", "EPLine");
    _XCGBLINE = layout.GETSTRINGVALUE("Config", "GBLine");
    _XCS1LINE = layout.GETSTRINGVALUE("Config", "S1Line");
    _XCVR1HEADER = layout.GETSTRINGVALUE("Config", "VR1Header");
    _XCVR2HEADER = layout.GETSTRINGVALUE("Config", "VR2Header");
    _XCSEP1TEXT = layout.GETSTRINGVALUE("Config", "Sep1Text");
    _XCSEP2TEXT = layout.GETSTRINGVALUE("Config", "Sep2Text");
    _XCSUMHEADER = _XOOZMASKE.STUFIG() > 0 ? layout.GETSTRINGVALUE("Config", "SumHeader") : std::string();
    _XOLINEPOSDATALANGTEXT = OYWPLINE(layout, KPOSDATA_LANGTEXT);
    _XIPOSDATALANGTEXTFONT = _XOLINEPOSDATALANGTEXT.SEEKITEM(KLANGTEXT)->_XIFONT;
    _XOLINEPOSDATA = OYWPLINE(layout, KPOSDATA);
    _XOLINEPOSDATAMATCODE = OYWPLINE(layout, KPOSDATA_MATCODE);
    _XIPOSDATAMATCODEFONT = _XOLINEPOSDATAMATCODE.SEEKITEM(KLANGTEXT)->_XIFONT;
    _XOLINEPOSDATAEPS = OYWPLINE(layout, KPOSDATA_EPS);
    _XOLINEPOSART = OYWPLINE(layout, KPOSART);
    // The spacer and both separators are single objects whose pointers go into many blocks, so
    // changing one of them later would change it wherever it is printed.
    _XOLINESPACER = newLine(layout, KSPACER);
    _XOLINESPACER->ADDDATA(KNIL, "");
    _XOLINESEP1 = newLine(layout, KPOSDATA_SEP1);
    _XOLINESEP1->ADDDATA(KLANGTEXT, _XCSEP1TEXT);
    _XOLINESEP2 = newLine(layout, KPOSDATA_SEP2);
    _XOLINESEP2->ADDDATA(KLANGTEXT, _XCSEP2TEXT);
    // Separator 2 carries the page break, so inserting the pair ends one page with separator 1 and
    // starts the next with separator 2.
    _XOLINESEP2->_XLPAGEBREAK = true;
    // Starts one below the first page because a section header raises the count before using it.
    // With start page 5 and three pages it runs from 4 to 7, and _XIPAGES becomes 7 - 5 + 1 = 3.
    _XIPAGE = _XIOPTIONSTARTPAGE - 1;
    _XOTITELSUMMEN = TITELSUMMEN();
    nachlItems_.clear();
    indexTitles();
    // Only the print's discount filter counts; a load that cannot delete
    // deletes nothing here.
    (void)_XONACHL.INITNACHLDATA();
    _XONACHL._XAFILTER = _XANACHLFILTER;

    int section = 0;
    int linesUsed = 0;
    clauses(layout, "V1", _XLOPTIONPRINTVR1, _XCVR1HEADER, section, linesUsed);
    walk(layout, section, linesUsed);
    if (_XLOPTIONPRINTSUM) summary(layout, section, linesUsed);
    clauses(layout, "V2", _XLOPTIONPRINTVR2, _XCVR2HEADER, section, linesUsed);
    _XIPAGES = _XIPAGE - _XIOPTIONSTARTPAGE + 1;
    return true;
}

// The page-break check must run before the move, as it adds spacer and separator lines to the
// block. Its result is the fill level that the next block starts from.
void LVP::place(OYWPOBJECT& block, int& linesUsed) {
    linesUsed = CHECKPAGEBREAK(block, linesUsed);
    _XAOBJECTS.emplace_back(std::move(block));
}

void LVP::clauses(app::OYINIFILE& layout, const char* prefix, bool print, const std::string& headerText, int& section,
                  int& linesUsed) {
    if (!print) return;
    app::OXDBSERVER* db = _XOLV.ODB();
    if (!db) return;
    db->seek(prefix, true);
    // The record the seek lands on must itself begin with the prefix. Otherwise there are no such
    // clauses, and neither a section number nor a page is used up.
    if (db->eof() || !lvpBeginsWith(db->getString("OZ"), prefix)) return;
    ++section;
    ++_XIPAGE;
    _XAOBJECTS.emplace_back(OYWPHEADER(KHEADERVR, section, headerText, _XIPAGE));
    linesUsed = 0;
    for (; !db->eof() && lvpBeginsWith(db->getString("OZ"), prefix); db->skip(1)) {
        OYWPOBJECT block;
        GENVR(layout, block);
        place(block, linesUsed);
    }
}

namespace {

// The quantity of the current position from its quantity records: marked
// quantities or all, summed over the records of its key.
double lvpMassenSum(app::OXDBSERVER& positions, app::OXDBSERVER& records, bool marked) {
    const std::string key = positions.getString("OZ") + positions.getString("LB_UB") + positions.getString("UPOS");
    double sum = 0;
    if (!records.seek(key) || !records.found()) return 0;
    for (; !records.eof(); records.skip(1)) {
        if (records.getString("OZ") + records.getString("LB_UB") + records.getString("UPOS") != key) break;
        sum += records.getNumber(marked ? "MENGE2" : "MENGE");
    }
    return sum;
}

}  // namespace

void LVP::walk(app::OYINIFILE& layout, int& section, int& linesUsed) {
    app::OXDBSERVER* db = _XOLV.ODB();
    if (!db) return;
    const bool levels = _XOOZMASKE.STUFIG() > 0;
    std::string from, to;
    if (_XLOPTIONFROMOZ) from = _XOOZMASKE.TITELOZEXTERN2INTERN(_XCOPTIONFROMOZ);
    if (_XLOPTIONTOOZ) {
        to = _XOOZMASKE.TITELOZEXTERN2INTERN(_XCOPTIONTOOZ);
        // Titles are compared as text. With the end title "01" the limit becomes "01" followed by
        // zeros: "01" passes, also with trailing blanks, since a blank sorts below '0', while
        // "0102" lies beyond it.
        if (to.size() < 20) to.append(20 - to.size(), '0');
    }

    app::OXDBSERVER* records = _XLOPTIONMASSEN && _XOMASSEN ? _XOMASSEN->ODB() : nullptr;
    int recordsOrder = 0;
    std::uint32_t recordsRec = 0;
    // The sums need their own order and move the record pointer of the quantity table, so both are
    // noted here and put back after the walk.
    if (records) {
        recordsOrder = records->order();
        recordsRec = records->recNo();
        _XOMASSEN->setOrderByName(KXDBNAME(common::currentRevisionNumber(), "KXMAOZ"));
    }

    // Without title levels a single empty title stands in, so the loop body runs once over the
    // whole table, with no headers or title blocks.
    const std::vector<TITEL> titles = levels ? _XOTITEL.ATITEL() : std::vector<TITEL>{TITEL{}};
    // Titles already headed whose sum block is still due, outermost first.
    std::vector<TITEL> pending;
    bool sectionOpened = false;
    auto closeTitle = [&](const TITEL& t) {
        OYWPOBJECT block;
        GENTITELSUMME(layout, block, t);
        place(block, linesUsed);
    };
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const TITEL& t = titles[i];
        if (levels) {
            if ((!from.empty() && t.OZ < from) || (!to.empty() && t.OZ > to) || _XOTITEL.ISOFFENTITEL(t.OZ)) continue;
            // A title stays in the running section only if the one before it has subtitles and no
            // positions of its own. Where 01 merely groups 01.01 and 01.02, 01 opens a section,
            // 01.01 continues it and 01.02 opens the next.
            const bool opens = !sectionOpened ||
                               (i > 0 && (_XOLV.TITELHASPOSEXACT(titles[i - 1].OZ) || !hasSubTitles(titles[i - 1].OZ)));
            const std::string text = common::trimSpaces(_XOTITEL.BUILDTITELSTRING(t, " "));
            if (opens) {
                ++section;
                ++_XIPAGE;
                _XAOBJECTS.emplace_back(OYWPHEADER(KHEADERTITEL, section, text, _XIPAGE));
                linesUsed = 0;
                sectionOpened = true;
            }
            if (!hasSubTitles(t.OZ))
                for (auto e = _XAOBJECTS.rbegin(); e != _XAOBJECTS.rend(); ++e)
                    if (auto* h = std::get_if<OYWPHEADER>(&*e)) {
                        // The latest header may have been opened by a parent title; it now names
                        // the lowest title, whose positions follow.
                        h->_XCSECTION = text;
                        break;
                    }
            pending.push_back(t);
            OYWPOBJECT heading;
            GENTITELHEADER(layout, heading, static_cast<int>(i) + 1);
            place(heading, linesUsed);
        }

        // The positions of the title, with its sums.
        TITELSUMME direct(t.OZ, t.Z1), discounted(t.OZ, t.Z1);
        bool printedAny = false;
        const std::string seekKey = levels ? _XOTITEL.BUILDTITELSEEKSTRING(t.OZ) : std::string();
        if (levels)
            db->seek(seekKey, true);
        else
            db->goTop();
        for (; !db->eof() && (!levels || lvpBeginsWith(db->getString("OZ"), seekKey)); db->skip(1)) {
            const std::string oz = db->getString("OZ");
            // Without title levels the contract clauses share the table's
            // only "title"; they print in their own sections.
            if (!levels && classification::OZMASKE::ISVROZ(oz)) continue;
            // The seek key of a title can also match positions of its subtitles. They are left out
            // here, because they print and count under their own title.
            if (common::trimSpaces(_XOOZMASKE.EXTRACTTITELFROMOZ(oz)) != common::trimSpaces(t.OZ)) continue;
            const std::string kind = common::trimSpaces(db->getString("POSART1"));
            // Records with a sub-number print only if they are of kind H; the others add neither a
            // block nor a sum.
            if (num::val(common::trimSpaces(db->getString("UPOS"))) != 0 && kind != "H") continue;
            double quantity = 0;
            if (kind != "H" && kind != "V") {
                if (!records)
                    quantity = db->getNumber("MENGE");
                else {
                    quantity = lvpMassenSum(*db, *records, _XLOPTIONMARKED);
                    // A position without quantity in the records is dropped unless all positions
                    // are wanted. Kinds H and V never get here and keep quantity 0.
                    if (quantity == 0 && !_XLOPTIONALL) continue;
                }
            }
            const std::uint32_t rec = db->recNo();
            OYWPOBJECT block;
            GENPOS(layout, block, quantity);
            place(block, linesUsed);
            // The sums below and the skip of the loop need the table on this position again,
            // wherever building the block has left it.
            db->goTo(rec);
            printedAny = true;
            // The record step of the sums.
            if (POSHASGB(*db)) {
                // The plain total goes into direct; discounted takes it times the position's
                // discount factor. Both cover only this title's own positions, not those of its
                // subtitles.
                const double total = _XOLV.GB(quantity);
                if (_XLOPTIONNACHL)
                    if (auto item = _XONACHL.GETPOSNACHLPRINT(oz, total, _XOPA)) nachlItems_.push_back(*item);
                direct._XFGP += total;
                discounted._XFGP += total * _XONACHL.GETPOSNACHLFAKTOR(oz);
            }
        }
        // The title step.
        if (printedAny && direct._XFGP != 0) {
            collectSum(direct);
            if (_XLOPTIONNACHL) {
                // In bidder mode the title sum held for the bidder replaces the one added up from
                // the positions as the base of the title discount.
                if (_XLBIETERMODE) discounted._XFGP = _XOLV.GETBIETERTITELSUMME(discounted._XCOZ);
                if (auto item = _XONACHL.GETTITELNACHLPRINT(discounted, _XOPA)) nachlItems_.push_back(*item);
            }
        }
        // Titles that the next entry of the list does not lie under are closed.
        if (levels && i + 1 < titles.size()) {
            const std::string& next = titles[i + 1].OZ;
            // Going from the back prints inner sums before outer ones and keeps the remaining
            // indexes valid after an erase. With 01 and 0101 pending, a next title 0102 closes
            // only 0101, while 02 closes 0101 and then 01.
            for (std::size_t k = pending.size(); k-- > 0;)
                if (!lvpBeginsWith(next, pending[k].OZ)) {
                    closeTitle(pending[k]);
                    pending.erase(pending.begin() + static_cast<long>(k));
                }
        }
    }
    while (!pending.empty()) {
        closeTitle(pending.back());
        pending.pop_back();
    }
    if (records) {
        records->setOrder(recordsOrder);
        records->goTo(recordsRec);
    }
}

int LVP::CHECKPAGEBREAK(OYWPOBJECT& block, int n) {
    const int p = _XILINESPERPAGE;
    const int l = block.ILINES();
    if (n + l == p) return p;
    block.ADDLINE(_XOLINESPACER);
    if (n + l + 1 <= p) return n + l + 1;
    ++_XIPAGE;
    const int locked = block._XILOCKEDLINES;
    // Line numbers here count from 1, and 0 means that the block has no keep line.
    int keep = block._XIDONTSEP;
    // A kept rest that cannot stand on one page with its separators would
    // be split at the same place again and again: such a block is placed
    // as if it had no keep line.
    if (keep >= 1 && block.ILINES() - keep + 1 + 2 > p) keep = 0;
    auto isSpacer = [&block](int at) {
        return at >= 1 && at <= block.ILINES() && block._XALINES[at - 1]->_XCID == KSPACER;
    };
    auto removeAt = [&block](int at) { block._XALINES.erase(block._XALINES.begin() + (at - 1)); };
    auto separate = [&](int at) {
        block._XALINES.insert(block._XALINES.begin() + (at - 1), {_XOLINESEP1, _XOLINESEP2});
    };
    int v = std::max(1, p - n + 1);
    // v is the first line to move on. A break above line number locked, or a keep line inside the
    // locked head, sends the whole block to the next page.
    if (v < locked || (keep >= 1 && keep <= locked - 1)) v = 1;
    // Pulls the break up to the keep line, so that this line and the data below it go to the next
    // page together.
    if (keep >= 1 && keep <= v - 1) v = keep;
    // A spacer at the break is dropped, since the page change already separates the lines.
    if (isSpacer(v)) removeAt(v);
    if (v == 1)
        block._XALINES.front()->_XLPAGEBREAK = true;
    else
        separate(v);
    while (block.ILINES() - v + 1 > p) {
        ++_XIPAGE;
        // Separator 1 goes to line w, so the page from separator 2 at v + 1 through w holds p - 1
        // lines, p - 3 of them text.
        int w = v + p - 1;
        // Only a keep line further down moves the break; one at or above
        // the last break would not get the block any further.
        if (keep > v && keep <= w - 1) w = keep;
        if (isSpacer(w)) removeAt(w);
        separate(w);
        v = w;
    }
    return block.ILINES() - v + 1;
}

// titleIndex counts from 1; an index outside the list makes at() throw. The locked lines cover the
// heading, one line or two with Z2, which CHECKPAGEBREAK uses to choose the break.
LVP& LVP::GENTITELHEADER(app::OYINIFILE& layout, OYWPOBJECT& block, int titleIndex) {
    const TITEL& t = _XOTITEL.ATITEL().at(static_cast<std::size_t>(titleIndex - 1));
    errMsg(">> Druckaufbereitung >> " + _XOTITEL.BUILDTITELSTRING(t, "  "));
    OYWPLINEPTR line = newLine(layout, KTITEL_HEADER);
    line->ADDDATA(KOZ, _XOOZMASKE.TITELOZINTERN2EXTERN(t.OZ));
    line->ADDDATA(KLANGTEXT, t.Z1);
    block.ADDLINE(line);
    block._XILOCKEDLINES = 1;
    if (!t.Z2.empty()) {
        OYWPLINEPTR second = newLine(layout, KTITEL_HEADER);
        second->ADDDATA(KLANGTEXT, t.Z2);
        block.ADDLINE(second);
        block._XILOCKEDLINES = 2;
    }
    return *this;
}

bool LVP::GENVR(app::OYINIFILE& layout, OYWPOBJECT& block) {
    for (const std::string& text : common::MEMO2ARRAYCRLF(_XOLV.ODB()->getMemo("LANGTEXT"))) {
        OYWPLINEPTR line = newLine(layout, KVR);
        line->ADDDATA(KLANGTEXT, common::rtrimSpaces(text));
        block.ADDLINE(line);
    }
    // With six locked lines a clause is split only if at least its first five lines fit on the
    // current page; otherwise it moves as a whole.
    block._XILOCKEDLINES = std::min(6, block.ILINES());
    return true;
}

}  // namespace tamo::tender

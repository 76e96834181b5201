/*
 * Fills a workbook with a tender's positions, quantities, prices and costs, either by title with a
 * summary sheet or as one flat list. For the titled form REPANLR goes through the titles,
 * positionWalk through the positions of each, REPANLRGETPOS turns a position into rows, and
 * positionRow writes them and adds them to the title's sum. A Run object carries the row counter,
 * the sums and the discounts from step to step. The summary sheet is built from these, so it comes
 * after the walk. All steps move the same two table servers, which is why record positions are
 * remembered and the servers restored at the end.
 */
#include "tender/reports/kxanlrreport.h"

#include <cstdlib>
#include <memory>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "tender/kxreportowner.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/titelsumme.h"
#include "tender/revisionlinks.h"

namespace tamo::tender::reports {

namespace {

constexpr const char* kAnlrText = "@";
constexpr const char* kAnlrQuantity = "?.??0,???";
constexpr const char* kAnlrAmount = "?.??0,??";
// Element of a revision record holding its VAT percent.
constexpr std::size_t kAnlrRevVat = 13;
// The listing's column ids: the report definition (kxreps.tsv) maps each to
// a column of the sheet, and a cell whose id it does not map is not written.
// Whether the total's and the costs' columns are on the sheet also changes
// what is computed.
enum ListingField : long {
    kOzField = 1,             // printed OZ of a position, external OZ of a title
    kPositionTextField = 2,   // position text, title line 1, the sum lines' labels
    kQuantityField = 5,       // the row's quantity
    kBoqQuantityField = 11,   // the position's bill-of-quantities quantity
    kPerformedField = 13,     // the row's quantity in percent of the bill's
    kUnitField = 14,          // the position's unit
    kMetalField = 15,         // "Cu", "Al" or "Pb"
    kUnitPriceField = 16,     // unit price; its four shares follow in 17 to 20
    kTotalField = 21,         // total price
    kMetalWeightField = 22,   // metal weight of the position
    kTotalShareField = 23,    // the total's four shares, 23 to 26
    kMaterialCodeField = 60,  // the position's material code
    kUnitCostField = 61,      // cost of one unit
    kTenderCostField = 62,    // cost at the bill-of-quantities quantity (KC-LV)
    kAssemblyHoursField = 63,
    kAssemblyMinutesField = 64,
    kTenderTotalField = 65,            // total at the bill-of-quantities quantity (GP-LV)
    kTenderTotalDifferenceField = 66,  // GP-LV less the total
    kCostField = 78,                   // cost at the quantity taken off (KC)
    kCostDifferenceField = 79,         // KC-LV less KC
};

// The summary sheet's column ids (the definition's second column list).
enum SummaryField : long {
    kSummaryOzField = 1,
    kSummaryTextField = 2,
    kSummaryTotalField = 28,
    kSummaryTenderTotalField = 70,
    kSummaryTenderTotalDifferenceField = 74,
    kSummaryCostField = 80,
    kSummaryTenderCostField = 84,
    kSummaryCostDifferenceField = 88,
};

app::OXXLCELL anlrAmount(double value, bool bold = false) { return app::OXXLCELL(value, kAnlrAmount, true, bold); }
app::OXXLCELL anlrText(const std::string& value, bool bold = false) {
    return app::OXXLCELL(value, kAnlrText, false, bold);
}

// "000" is 0 and marks the main position, "010" a sub-position. Text that does not begin with a
// number counts as 0 too.
bool anlrSubPosition(const std::string& upos) { return std::atoi(common::trimSpaces(upos).c_str()) != 0; }
// Searching backwards from position 0 makes this a plain test for the prefix "UB".
bool anlrSubDescription(const std::string& lbub) { return lbub.rfind("UB", 0) == 0; }

// The keys are compared with their padding, so callers pass them as stored. The pointer leads into
// rows and is invalid once a row is added.
KXPOSROW* anlrFirstRow(std::vector<KXPOSROW>& rows, const std::string& oz, const std::string& lbub,
                       const std::string& upos) {
    for (KXPOSROW& r : rows)
        if (r.OZ == oz && r.LB_UB == lbub && r.UPOS == upos) return &r;
    return nullptr;
}

// The three key fields are stored at their widths and compared so.
std::string anlrRowKey(const KXPOSROW& r) { return r.OZ + r.LB_UB + r.UPOS; }

}  // namespace

// Replaces the prices of main rows by the sum of what stands below them, in three passes: clear
// the targets, add sub-positions to the "000" row of their description, add the sub-descriptions
// to the "LB 00" row. A row with nothing below keeps its own prices.
void ROLLUPPOSROWS(std::vector<KXPOSROW>& rows) {
    const std::string base = "LB 00";
    const std::string main = "000";
    // Clearing needs a pass of its own. Done while adding, the second sub-position would wipe out
    // what the first one had added.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const KXPOSROW r = rows[i];
        KXPOSROW* target = nullptr;
        if (anlrSubPosition(r.UPOS)) target = anlrFirstRow(rows, r.OZ, r.LB_UB, main);
        if (target) target->EP.fill(0);
        target = anlrSubDescription(r.LB_UB) ? anlrFirstRow(rows, r.OZ, base, main) : nullptr;
        if (target) target->EP.fill(0);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each amount is rounded before it is added: 2 at 10.00 and 1 at 5.00 make the main row's
        // price 25.00. The main row's own quantity stays as it is, and a sub-position without a
        // main row adds nothing.
        if (!anlrSubPosition(rows[i].UPOS)) continue;
        KXPOSROW* target = anlrFirstRow(rows, rows[i].OZ, rows[i].LB_UB, main);
        if (!target) continue;
        for (std::size_t k = 0; k < 5; ++k) target->EP[k] += KXROUNDPREIS(rows[i].MENGE * rows[i].EP[k]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Runs after the pass above because a sub-description's main row may only just have got
        // its price there. Sub-positions are passed over, as their amounts are already in that
        // row.
        if (!anlrSubDescription(rows[i].LB_UB) || anlrSubPosition(rows[i].UPOS)) continue;
        KXPOSROW* target = anlrFirstRow(rows, rows[i].OZ, base, main);
        if (!target) continue;
        for (std::size_t k = 0; k < 5; ++k) target->EP[k] += KXROUNDPREIS(rows[i].MENGE * rows[i].EP[k]);
    }
}

namespace {

// Puts the servers back however the run ends.
template <class F>
struct AnlrOnExit {
    F f;
    // Also runs on an early return or an exception. The object must be a named variable, since a
    // temporary would call f at once.
    ~AnlrOnExit() { f(); }
};
// Lets the type be deduced from a lambda, whose own type cannot be written out.
template <class F>
AnlrOnExit(F) -> AnlrOnExit<F>;

}  // namespace

// Only a number without an index part counts as a header, and only while ozLead0() is on.
bool ISTHISALBEHEADERPOS(const classification::OZMASKE& mask, const std::string& oz) {
    return classification::ozLead0() && mask.EXTRACTINDEXFROMOZ(oz).empty();
}

// ---- rows of a position -------------------------------------------------------------------------

std::array<double, 5> KXANLRREPORT::prices(bool convert) const {
    // Element 0 is the unit price and 1 to 4 are its shares, an order that the callers' indexes
    // rely on. The values belong to the record the table stands on, so the caller has to position
    // it first.
    std::array<double, 5> out{};
    const auto lv = owner_.OLV();
    if (!lv) return out;
    out = {lv->EP(), lv->EP1(), lv->EP2(), lv->EP3(), lv->EP4()};
    if (convert) {
        const auto pa = owner_.OPA();
        // Stands in when the owner has no project data, so that KXEURO always gets an object.
        const KXPROJEKTANGABEN none;
        for (double& v : out) v = KXEURO(v, pa ? *pa : none);
    }
    return out;
}

// Delivers the rows of the position at which p and q stand, in one of three ways: a single row
// from the line when no quantity is recorded, rows merged from the quantity records, or rows taken
// from the lines when gathering. Both servers may be left elsewhere, so callers seek again before
// they read.
std::vector<KXPOSROW> KXANLRREPORT::REPANLRGETPOS(app::OXDBSERVER& q, app::OXDBSERVER& p, bool positionGathering,
                                                  bool withSubPositions, bool convertPrices) {
    std::vector<KXPOSROW> rows;
    const auto lv = owner_.OLV();
    if (!positionGathering && !q.found()) {
        KXPOSROW r{p.getString("OZ"), p.getString("LB_UB"), p.getString("UPOS")};
        r.EP = prices(convertPrices);
        r.GB = lv ? lv->GB() : 0;
        rows.push_back(r);
        return rows;
    }
    if (!positionGathering) {
        // The loop ends at the first other OZ, so q must be in an order that keeps a position's
        // records together.
        const std::string oz = q.getString("OZ");
        while (!q.eof() && q.getString("OZ") == oz) {
            // Records of this input mode do not count towards the quantity.
            if (q.getNumber("INPUTMODE") == 9) {
                q.skip(1);
                continue;
            }
            const std::string lbub = q.getString("LB_UB"), upos = q.getString("UPOS");
            // Records with the same three keys share one row: quantities 3 and 4 become 7. The
            // pointer is looked up anew for each record because adding a row can move the others.
            KXPOSROW* r = anlrFirstRow(rows, oz, lbub, upos);
            if (!r) {
                rows.push_back({oz, lbub, upos});
                r = &rows.back();
            }
            // Without the line the server stands at the table's end, whose
            // prices are 0.
            p.seek(oz + lbub + upos);
            // The option chooses which quantity field is summed. The prices after it are simply
            // set again, as they depend on the key alone.
            r->MENGE += q.getNumber(options_._XLMARKED ? "MENGE2" : "MENGE");
            r->EP = prices(convertPrices);
            q.skip(1);
        }
        ROLLUPPOSROWS(rows);
        return rows;
    }
    const std::string oz = p.getString("OZ");
    while (!p.eof() && p.getString("OZ") == oz) {
        // The first sub-position ends the gathering when sub-positions are not wanted, and the
        // rest of the position is passed over.
        if (anlrSubPosition(p.getString("UPOS")) && !withSubPositions) {
            while (!p.eof() && p.getString("OZ") == oz) p.skip(1);
            // The skipping stops one record too far, so this goes back to the position's last
            // record.
            p.skip(-1);
            break;
        }
        KXPOSROW r{oz, p.getString("LB_UB"), p.getString("UPOS")};
        r.MENGE = p.getNumber("MENGE");
        r.EP = prices(convertPrices);
        r.GB = lv ? lv->GB() : 0;
        rows.push_back(r);
        p.skip(1);
    }
    const auto pa = owner_.OPA();
    // When gathering, rows are rolled up only if the project asks for it. Otherwise each line
    // keeps its own price and its stored total GB.
    if (pa && pa->_XLUBUPOS) ROLLUPPOSROWS(rows);
    return rows;
}

// ---- the listing --------------------------------------------------------------------------------

struct KXANLRREPORT::Run {
    // Rows come from the lines themselves, not from quantity records.
    bool gathering = false;
    bool withSub = false;
    // Read from the settings file. When set, rows after a position's first also get totals and
    // count in the sums.
    bool uposAsPos = false;
    // Whether the sheet has a unit price column, which decides how a total is worked out.
    bool unitPriceField = false;
    long row = 0;
    // Rows of the listing sheet that start a new page.
    std::vector<long> breaks;
    // One sum for each listed title that can have positions. The summary sheet builds its parent
    // and grand sums from these.
    TITELSUMMEN sums;
    // Position and title discounts in the order the walk met them. The summary sheet prints them
    // in that order.
    std::vector<LVNACHLPRINTITEM> items;
    // Borrowed from the report and possibly null, so REPANLR checks them before the walk.
    app::OXDBSERVER* p = nullptr;
    app::OXDBSERVER* q = nullptr;
    std::shared_ptr<classification::OZMASKE> mask;
    std::shared_ptr<LVTITEL> titles;
    std::shared_ptr<LVNACHL> nachl;
    std::shared_ptr<MASSEN> massen;
    // The amounts of the current position's rows.
    double gp = 0, gpk[4] = {0, 0, 0, 0}, gplv = 0, kc = 0, kclv = 0;
};

void KXANLRREPORT::SPUT(long id, long row, app::OXXLCELL value) {
    // Looks in the summary's own column list. The listing's ids belong to another list, and the
    // same number can mean a different column there.
    const std::string column = report_.GETSCOL(id);
    if (column.empty()) return;
    (void)xl().CELL(column, row, value);
}

void KXANLRREPORT::titleSumRow(long row, const TITELSUMME& s) {
    const auto mask = owner_.OOZMASKE();
    PUT(kOzField, row, anlrText(mask ? mask->TITELOZINTERN2EXTERN(s._XCOZ) : s._XCOZ, true));
    PUT(kPositionTextField, row, anlrText(app::_T("Summe"), true));
    const double shares[] = {s._XFEP1, s._XFEP2, s._XFEP3, s._XFEP4};
    for (int k = 0; k < 4; ++k) PUT(kTotalShareField + k, row, anlrAmount(shares[k], true));
    PUT(kTotalField, row, anlrAmount(s._XFGP, true));
    PUT(kTenderTotalField, row, anlrAmount(s._XFGPLV, true));
    // Positive when less was taken off than tendered: 1000 tendered and 900 taken off give 100.
    PUT(kTenderTotalDifferenceField, row, anlrAmount(s._XFGPLV - s._XFGP, true));
    PUT(kCostField, row, anlrAmount(s._XFGPK, true));
    PUT(kTenderCostField, row, anlrAmount(s._XFGPKLV, true));
    PUT(kCostDifferenceField, row, anlrAmount(s._XFGPKLV - s._XFGPK, true));
}

// Writes one row and adds its amounts to the title's sum. n counts the position's rows from 1,
// carries tells whether the line has a total at all, and anchor is the last record found, updated
// here for the next row and for the caller's step forward.
void KXANLRREPORT::positionRow(Run& run, const KXPOSROW& r, int n, bool carries, std::uint32_t& anchor,
                               TITELSUMME& sum) {
    app::OXDBSERVER& p = *run.p;
    const bool sumsOnly = options_._XLSUMONLY;
    const KXPROJEKTANGABEN& pa = project();
    // A quantity record left without its line: the row keeps empty
    // position cells and the walk goes on from where it stood.
    const bool found = p.seek(anlrRowKey(r)) && p.found();
    if (found)
        anchor = p.recNo();
    else
        p.goTo(anchor);
    (void)run.q->seek(anlrRowKey(r));
    // The counter moves on even when only sums are wanted and no cell is written.
    ++run.row;
    const long row = run.row;
    const bool omitted = found && lv()->SKIPPOS();
    const double kosten = found ? p.getNumber("KOSTEN") : 0;
    // Two quantities are in play from here on: menge is the tendered one from the line, r.MENGE
    // the one this row stands for.
    const double menge = found ? p.getNumber("MENGE") : 0;
    if (!sumsOnly && found) {
        PUT(kOzField, row, anlrText(positionNumber()));
        PUT(kUnitField, row, anlrText(common::trimSpaces(p.getString("EINHEIT"))));
        app::OXXLCELL posText(positionText());
        posText.FORMATMEMO();
        PUT(kPositionTextField, row, posText);
    }
    if (!sumsOnly) {
        // An omitted position shows its description in place of the unit price, and the four share
        // columns stay empty.
        if (omitted) {
            PUT(kUnitPriceField, row, app::OXXLCELL(lv()->SKIPPOSDESCR(), kAnlrText, true));
        } else {
            for (int k = 0; k < 5; ++k) PUT(kUnitPriceField + k, row, anlrAmount(r.EP[static_cast<std::size_t>(k)]));
        }
        if (found) {
            PUT(kMaterialCodeField, row, anlrText(common::trimSpaces(p.getString("MATCODE"))));
            PUT(kUnitCostField, row, anlrAmount(KXEURO(kosten, pa)));
        }
    }
    // The cost is worked out only when its column is on the sheet. Otherwise kclv keeps the 0 that
    // positionWalk gave it.
    if (!report_.GETCOL(kTenderCostField).empty()) {
        run.kclv = carries ? KXEURO(kosten * menge, pa) : 0;
        if (!sumsOnly) PUT(kTenderCostField, row, anlrAmount(run.kclv));
    }
    if (!sumsOnly) {
        if (found) {
            PUT(kAssemblyHoursField, row, anlrAmount(p.getNumber("MONTAGEH")));
            PUT(kAssemblyMinutesField, row, anlrAmount(p.getNumber("MONTAGEM")));
        }
        PUT(kQuantityField, row, app::OXXLCELL(r.MENGE, kAnlrQuantity, true));
    }
    // Later rows are shown but add nothing. After a roll-up their amounts are already in the main
    // row and would count twice.
    if (n != 1 && !run.uposAsPos) return;

    // The total cells stay empty here, but the amounts must be set to 0 because they are added to
    // the sum below and an earlier row may have left values.
    if (!carries || omitted) {
        run.gp = 0;
        for (double& v : run.gpk) v = 0;
    } else {
        // Without a total column gp is not computed. Otherwise it is the stored total when
        // gathering without roll-up, quantity times unit price when that column is shown, or
        // quantity times the four shares added up. A quantity of 3 at 10.00 gives 30.00.
        if (!report_.GETCOL(kTotalField).empty()) {
            if (run.gathering && !pa._XLUBUPOS)
                run.gp = r.GB;
            else if (run.unitPriceField)
                run.gp = KXROUNDPREIS(r.MENGE * r.EP[0]);
            else
                run.gp = KXROUNDPREIS(r.MENGE * (r.EP[1] + r.EP[2] + r.EP[3] + r.EP[4]));
            if (!sumsOnly) PUT(kTotalField, row, anlrAmount(run.gp));
        }
        // Each share is rounded by itself, so the four need not add up to the total. With a
        // quantity of 0.7 and two shares of 0.02 each share comes to 0.01, together 0.02, while
        // the total is 0.03.
        for (int k = 0; k < 4; ++k) {
            run.gpk[k] = KXROUNDPREIS(r.EP[static_cast<std::size_t>(k) + 1] * r.MENGE);
            if (!sumsOnly) PUT(kTotalShareField + k, row, anlrAmount(run.gpk[k]));
        }
    }
    // A line without a total contributes no tendered amount either, though its quantity is still
    // shown.
    const double boq = carries ? menge : 0;
    run.gplv = KXROUNDPREIS(r.EP[0] * boq);
    if (!sumsOnly) {
        if (found) {
            PUT(kBoqQuantityField, row, app::OXXLCELL(menge, kAnlrQuantity, true));
            // 30 taken off of 40 tendered shows 75. A tendered quantity of 0 shows a dash, since
            // there is nothing to divide by.
            PUT(kPerformedField, row,
                menge == 0 ? app::OXXLCELL("-", kAnlrText, true) : anlrAmount(r.MENGE / menge * 100));
        }
        PUT(kTenderTotalField, row, anlrAmount(run.gplv));
        PUT(kTenderTotalDifferenceField, row, anlrAmount(run.gplv - run.gp));
    }
    // Like kclv, the cost stays 0 when its column is missing.
    if (!report_.GETCOL(kCostField).empty()) {
        run.kc = KXEURO(kosten * r.MENGE, pa);
        if (!sumsOnly) PUT(kCostField, row, anlrAmount(run.kc));
    }
    if (!sumsOnly) PUT(kCostDifferenceField, row, anlrAmount(run.kclv - run.kc));
    // The amounts are added as already rounded, so the title's sum agrees with the rows above it.
    sum._XFGP += run.gp;
    sum._XFEP1 += run.gpk[0];
    sum._XFEP2 += run.gpk[1];
    sum._XFEP3 += run.gpk[2];
    sum._XFEP4 += run.gpk[3];
    sum._XFGPLV += run.gplv;
    sum._XFGPK += run.kc;
    sum._XFGPKLV += run.kclv;
}

// Goes through the positions of one title. p has to stand on the title's first position and be
// ordered by OZ, because the loop ends at the first position of another title.
void KXANLRREPORT::positionWalk(Run& run, const std::string& titleOz, TITELSUMME& sum) {
    app::OXDBSERVER& p = *run.p;
    app::OXDBSERVER& q = *run.q;
    while (!p.eof() && run.mask->EXTRACTTITELFROMOZ(p.getString("OZ")) == titleOz) {
        // Neither kind of record gets a row, and neither counts in the title's sum.
        if (p.getString("PSTATUS", true) == "O" || ISTHISALBEHEADERPOS(*run.mask, p.getString("OZ"))) {
            p.skip(1);
            continue;
        }
        const std::string oz = p.getString("OZ");
        // The fields are joined at their stored widths, which is the form the seeks expect.
        // Trimming one would shift the rest of the key.
        const std::string key = oz + p.getString("LB_UB") + p.getString("UPOS");
        double quantity = 0;
        // Adds up the position's own records. That leaves q behind them, so the seek that follows
        // puts it back for REPANLRGETPOS.
        if (q.seek(key) && q.found())
            for (; !q.eof() && quantityKey() == key; q.skip(1)) quantity += ownQuantity();
        (void)q.seek(key);
        // Entries that cancel out, such as 5 and -5, count as no quantity, and the position is
        // left out unless all are wanted or lines are gathered.
        if (quantity == 0 && !options_._XLLVALL && !run.gathering) {
            p.skip(1);
            continue;
        }
        // Has to be asked while p still stands on the position, as building the rows moves it.
        const bool carries = POSHASGB(p);
        std::uint32_t anchor = p.recNo();
        const std::vector<KXPOSROW> rows = REPANLRGETPOS(q, p, run.gathering, run.withSub, true);
        // Every position starts from nothing: a position without rows hands
        // 0 to its discount, never an earlier position's total.
        run.gp = run.gplv = run.kc = run.kclv = 0;
        for (double& v : run.gpk) v = 0;
        int n = 0;
        for (const KXPOSROW& r : rows) positionRow(run, r, ++n, carries, anchor, sum);
        // Runs after the rows because it needs run.gp, and only for positions that carry a total.
        if (run.nachl && carries) {
            // The row amounts are in the current currency already.
            if (auto item = run.nachl->GETPOSNACHLPRINT(oz, KXROUNDPREIS(run.gp), project()))
                run.items.push_back(*item);
        }
        // p stands on the last row that was found, so one step leads on from there.
        p.skip(1);
    }
}

// Builds the whole titled report: listing sheet, summary sheet, file. Returns false when the
// workbook cannot be set up, otherwise what WRITEWORKBOOK returns.
bool KXANLRREPORT::REPANLR(bool positionGathering, bool withSubPositions) {
    Run run;
    run.gathering = positionGathering;
    run.withSub = withSubPositions;
    const std::string settings = app::projectFile("KXREPS.INI");
    // Without a settings file the flag stays false.
    if (fs::fileExists(settings)) run.uposAsPos = app::OYINIFILE(settings).GETBOOLVALUE("Rechnung", "UPOSASPOS", false);

    // The workbook first: when it cannot be set up no server has moved.
    if (!OPENWORKBOOK()) return false;
    // Placed before the first server is moved, so that each way out from here puts them back.
    AnlrOnExit restore{[this] { RESTORESERVERS(); }};
    run.p = positions();
    run.q = quantities();
    run.mask = owner_.OOZMASKE();
    run.titles = owner_.OTITEL();
    run.massen = owner_.OMASSEN();
    // Left null when discounts are off. The later tests on run.nachl rest on that.
    if (options_._XLNACHL) run.nachl = owner_.ONACHL();
    if (run.q) selectOrder("KXMAOZ");
    run.unitPriceField = !report_.GETCOL(kUnitPriceField).empty();
    run.row = report_._XISTARTROW;
    const bool sumsOnly = options_._XLSUMONLY;

    if (!sumsOnly) {
        xl().SWITCH(1);
        xl().CURFIELDS(report_._XACURFIELDS, project()._XCCURCUR);
    }
    if (run.nachl) {
        (void)run.nachl->INITNACHLDATA();
        run.nachl->_XAFILTER.assign(options_._XADMNACHL.begin(), options_._XADMNACHL.end());
    }

    // If a table is missing the listing stays empty, but the summary and the file are still
    // written.
    if (run.p && run.q && run.mask && run.titles && run.massen && lv()) {
        const std::vector<TITEL>& titles = run.titles->ATITEL();
        // A value that means no title has been seen yet, so there is no break before the first
        // one.
        std::string lastOz1 = "-1";
        bool suppress = false;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            const TITEL& t = titles[i];
            if (run.titles->ISOFFENTITEL(t.OZ)) continue;
            // Titles without quantities are dropped unless everything is listed or lines are
            // gathered.
            if (!options_._XLLVALL && !run.gathering && !run.titles->TITELHASMASSEN(t.OZ, *run.massen)) continue;
            const std::string oz1 = run.mask->EXTRACTOZ1FROMOZ(t.OZ);
            // Breaks where the first-level number changes. suppress prevents a second break when
            // the title before has already set one behind its sum.
            if (!suppress && lastOz1 != "-1" && lastOz1 != oz1 && report_.LPAGESKIP()) run.breaks.push_back(run.row);
            lastOz1 = oz1;
            suppress = false;
            if (!sumsOnly) {
                PUT(kOzField, run.row, anlrText(run.mask->TITELOZINTERN2EXTERN(t.OZ), true));
                PUT(kPositionTextField, run.row, anlrText(t.Z1, true));
            }
            // Such a title gets its heading row only, with no sum and no break behind it.
            if (!run.titles->TITELCANHAVEPOS(t.OZ)) {
                ++run.row;
                continue;
            }
            // Shared because run.sums keeps the object after this pass for the summary sheet.
            auto sum = std::make_shared<TITELSUMME>(t.OZ, t.Z1);
            ++run.row;
            (void)run.p->seek(t.OZ);
            positionWalk(run, t.OZ, *sum);
            // Only the total is replaced. Shares, tendered amounts and costs stay as the walk
            // added them up.
            if (options_._XLBIETERMODE) sum->_XFGP = lv()->GETBIETERTITELSUMME(sum->_XCOZ);
            // The counter stands on the last position row, so this leaves one row empty. A title
            // in row 10 with two positions has them in rows 12 and 13 and its sum in row 15.
            run.row += 2;
            if (!sumsOnly) titleSumRow(run.row, *sum);
            ++run.row;
            // The title's discount is taken from the finished sum, after the bidder's amount has
            // been put in, and follows the discounts of its positions in the list.
            if (run.nachl)
                if (auto item = run.nachl->GETTITELNACHLPRINT(*sum, project())) run.items.push_back(*item);
            (void)run.sums.ADDSUMME(sum);
            if (i + 1 < titles.size()) {
                ++run.row;
                // The empty row before the next title is taken back when a page break separates
                // them: after a sum in row 15 the next title stands in row 16 with a break, or in
                // row 17 without.
                if (report_.LPAGESKIP()) {
                    --run.row;
                    run.breaks.push_back(run.row);
                }
                suppress = true;
            }
        }
    }
    // Each sheet's columns take their width from the content unless the report says not.
    if (report_._XLAUTOFORM) xl().AUTOFORM();
    // Needs the finished sums, discounts and breaks, and must be done before the file is written.
    summarySheet(run);
    return WRITEWORKBOOK();
}

// ---- the listing without title levels ----------------------------------------------------------

long KXANLRREPORT::discountLines(long row, const std::vector<std::pair<std::string, double>>& lines,
                                 const std::string& amountColumn, const std::string& textColumn) {
    for (const auto& [label, value] : lines) {
        // row is the last row in use, so the step comes before writing, and the last row written
        // goes back to the caller. A label takes a row even if neither column is on the sheet.
        ++row;
        if (!textColumn.empty()) {
            app::OXXLCELL cell = anlrText(label, true);
            (void)xl().CELL(textColumn, row, cell);
        }
        if (!amountColumn.empty()) {
            app::OXXLCELL cell = anlrAmount(value, true);
            (void)xl().CELL(amountColumn, row, cell);
        }
    }
    return row;
}

long KXANLRREPORT::REPANLRPOSNACHL(long row, const std::string& oz, double amount, TITELSUMME& range,
                                   TITELSUMME& grand) {
    const auto nachl = owner_.ONACHL();
    // Without discounts the row comes back unchanged, so the caller's numbering goes on without a
    // gap.
    if (!nachl) return row;
    return discountLines(row, nachl->GETPOSNACHL(oz, amount, range, grand), report_.GETCOL(kTotalField),
                         report_.GETCOL(kPositionTextField));
}

long KXANLRREPORT::REPANLRGESAMTNACHL(long row, const std::string& amountColumn, const std::string& textColumn,
                                      TITELSUMME& sum) {
    const auto nachl = owner_.ONACHL();
    if (!nachl) return row;
    return discountLines(row, nachl->GETGESAMTNACHL(sum), amountColumn, textColumn);
}

// Lists all positions of the table in one run without titles, then the grand total, the overall
// discount and two tax rows. Here row is the last row in use, so the first position stands one
// below the start row.
bool KXANLRREPORT::REPANLR0(bool allPositions, bool discounts) {
    if (!OPENWORKBOOK()) return false;
    AnlrOnExit restore{[this] { RESTORESERVERS(); }};
    app::OXDBSERVER* p = positions();
    app::OXDBSERVER* q = quantities();
    const auto mask = owner_.OOZMASKE();
    const auto nachl = discounts ? owner_.ONACHL() : nullptr;
    if (q) selectOrder("KXMAOZ");
    const bool unitPriceField = !report_.GETCOL(kUnitPriceField).empty();
    const bool totalField = !report_.GETCOL(kTotalField).empty();
    long row = report_._XISTARTROW;
    xl().SWITCH(1);
    xl().CURFIELDS(report_._XACURFIELDS, project()._XCCURCUR);
    if (nachl) (void)nachl->INITNACHLDATA();
    TITELSUMME range("", "Zwischensumme");
    TITELSUMME grand("", "Gesamtsumme");

    if (p && q && lv()) {
        for (p->goTop(); !p->eof();) {
            const std::string key = p->getString("OZ") + p->getString("LB_UB") + p->getString("UPOS");
            // Also leaves q on the position's first record, or not found, and REPANLRGETPOS
            // chooses its way by that.
            const bool recorded = q->seek(key) && q->found();
            if (!options_._XLLVALL && !recorded && !allPositions) {
                p->skip(1);
                continue;
            }
            // Remembers where the walk stands, since both the call below and the seeks in the loop
            // move p.
            std::uint32_t anchor = p->recNo();
            // Prices in the current currency, as the currency cells name
            // them; with equal currencies nothing changes.
            const std::vector<KXPOSROW> rows = REPANLRGETPOS(*q, *p, allPositions, false, true);
            // A position without rows hands 0 to its discount, never an
            // earlier position's total.
            double lastTotal = 0;
            bool first = true;
            for (const KXPOSROW& r : rows) {
                // A quantity record left without its line: empty position
                // cells, and the walk goes on from where it stood.
                const bool found = p->seek(anlrRowKey(r)) && p->found();
                if (found)
                    anchor = p->recNo();
                else
                    p->goTo(anchor);
                ++row;
                if (found) {
                    PUT(kOzField, row,
                        anlrText(mask ? mask->OZINTERN2PRINT({p->getString("OZ"), p->getString("LB_UB"),
                                                              p->getString("UPOS"), p->getString("POSART1"),
                                                              p->getString("POSART2")})
                                      : common::trimSpaces(p->getString("OZ"))));
                    PUT(kUnitField, row, anlrText(common::trimSpaces(p->getString("EINHEIT"))));
                    app::OXXLCELL posText(positionText());
                    posText.FORMATMEMO();
                    PUT(kPositionTextField, row, posText);
                }
                for (int k = 0; k < 5; ++k)
                    PUT(kUnitPriceField + k, row, anlrAmount(r.EP[static_cast<std::size_t>(k)]));
                if (found) {
                    // The first metal number that is not 0, by the bill's quantity.
                    const std::pair<const char*, const char*> metals[] = {
                        {"CUZAHL", "Cu"}, {"ALZAHL", "Al"}, {"PBZAHL", "Pb"}};
                    // Only the first metal with a number is shown, even if the line has several.
                    for (const auto& [field, name] : metals) {
                        const double factor = p->getNumber(field);
                        if (factor == 0) continue;
                        PUT(kMetalField, row, anlrText(name));
                        // A number of 200 with a tendered quantity of 150 gives 30. A weight of 0
                        // leaves its cell empty, but the metal's name stays.
                        const double weight = p->getNumber("MENGE") * factor * 0.001;
                        if (weight != 0) PUT(kMetalWeightField, row, anlrAmount(weight));
                        break;
                    }
                }
                PUT(kQuantityField, row, app::OXXLCELL(r.MENGE, kAnlrQuantity, true));
                // As in the titled listing only the first row gets a total and counts, so sub-rows
                // are not added twice.
                if (!first) continue;
                first = false;
                // The total follows the columns shown: from the unit price if that is on the
                // sheet, else from the four shares. Without a total column it stays 0, and so do
                // the discount base and the grand total.
                if (totalField) {
                    lastTotal = unitPriceField ? KXROUNDPREIS(r.MENGE * r.EP[0])
                                               : KXROUNDPREIS(r.MENGE * (r.EP[1] + r.EP[2] + r.EP[3] + r.EP[4]));
                    PUT(kTotalField, row, anlrAmount(lastTotal));
                }
                double shares[4];
                for (int k = 0; k < 4; ++k) {
                    shares[k] = KXROUNDPREIS(r.EP[static_cast<std::size_t>(k) + 1] * r.MENGE);
                    PUT(kTotalShareField + k, row, anlrAmount(shares[k]));
                }
                grand._XFGP += lastTotal;
                grand._XFEP1 += shares[0];
                grand._XFEP2 += shares[1];
                grand._XFEP3 += shares[2];
                grand._XFEP4 += shares[3];
            }
            // Asked of the record p stands on after the rows. A sub-position gets no discount
            // lines.
            if (nachl && !p->eof() && !anlrSubPosition(p->getString("UPOS")))
                row = REPANLRPOSNACHL(row, p->getString("OZ"), lastTotal, range, grand);
            p->skip(1);
        }
    }

    // Leaves one empty row before the grand total.
    row += 2;
    PUT(kPositionTextField, row, anlrText("Gesamtsumme", true));
    const double shares[] = {grand._XFEP1, grand._XFEP2, grand._XFEP3, grand._XFEP4};
    for (int k = 0; k < 4; ++k) PUT(kTotalShareField + k, row, anlrAmount(shares[k], true));
    PUT(kTotalField, row, anlrAmount(grand._XFGP, true));
    // Comes after the total row and before the tax rows. They read grand after this call, so a
    // change it makes to grand enters the tax.
    if (nachl) row = REPANLRGESAMTNACHL(row, report_.GETCOL(kTotalField), report_.GETCOL(kPositionTextField), grand);
    // The two VAT rows are written whatever the VAT option says, their
    // amounts as computed.
    const double rate = project()._XFUST;
    ++row;
    PUT(kPositionTextField, row, anlrText("+ " + app::OXSTR(rate, 2) + " % Umsatzsteuer", true));
    PUT(kTotalField, row, anlrAmount(grand._XFGP * rate * 0.01, true));
    ++row;
    PUT(kPositionTextField, row, anlrText("einschl. Umsatzsteuer", true));
    // The factor adds the net amount itself: 1000 at a rate of 19 gives 190 in the row above and
    // 1190 here.
    PUT(kTotalField, row, anlrAmount(grand._XFGP * (rate * 0.01 + 1), true));
    xl().AUTOFORM();
    FILLHEADER(options_._XCTITLE);
    return WRITEWORKBOOK();
}

// ---- the summary --------------------------------------------------------------------------------

void KXANLRREPORT::summarySums(long row, const TITELSUMME& s, bool withTotal) {
    // The net line passes false because its total is written separately in bold and would be
    // overwritten here.
    if (withTotal) SPUT(kSummaryTotalField, row, anlrAmount(s._XFGP));
    SPUT(kSummaryTenderTotalField, row, anlrAmount(s._XFGPLV));
    SPUT(kSummaryTenderTotalDifferenceField, row, anlrAmount(s._XFGPLV - s._XFGP));
    SPUT(kSummaryCostField, row, anlrAmount(s._XFGPK));
    SPUT(kSummaryTenderCostField, row, anlrAmount(s._XFGPKLV));
    SPUT(kSummaryCostDifferenceField, row, anlrAmount(s._XFGPKLV - s._XFGPK));
}

// The page-break marks in column X: "KX_SKIPS", their count, then "A" and
// the row of each break.
void KXANLRREPORT::marks(const std::vector<long>& breaks) {
    auto mark = [this](long row, const std::string& value) {
        app::OXXLCELL cell(value);
        (void)xl().CELL("X", row, cell, true);
    };
    mark(1, "KX_SKIPS");
    // Breaks at rows 16 and 40 give "KX_SKIPS", "2", "A16" and "A40" in X1 to X4. Without breaks
    // the count is "0" and nothing follows.
    mark(2, std::to_string(breaks.size()));
    long row = 3;
    for (const long b : breaks) mark(row++, "A" + std::to_string(b));
}

// Writes the second sheet from what the walk has collected: a block for each parent title, the
// first-level titles, the net sum, discounts and tax. It then finishes both sheets with headers
// and page breaks.
void KXANLRREPORT::summarySheet(Run& run) {
    const KXPROJEKTANGABEN& pa = project();
    const bool bidder = options_._XLBIETERMODE && lv();
    xl().SWITCH(2);
    xl().CURFIELDS(report_._XACURFIELDSS, pa._XCCURCUR);
    std::vector<long> breaks;
    long row = report_._XISTARTROW;
    const LVTITEL* titles = run.titles.get();
    const classification::OZMASKE* mask = run.mask.get();
    auto external = [mask](const std::string& oz) { return mask ? mask->TITELOZINTERN2EXTERN(oz) : oz; };
    // Gives a title's sum including what lies below it, with the bidder's amount put in where
    // needed. It dereferences titles, so it may only be called inside the null check below.
    auto build = [&](const std::string& oz, const std::string& descr) {
        TITELSUMMEPTR s = run.sums.BUILDSUMME(oz, descr, *titles);
        if (bidder) s->_XFGP = lv()->GETBIETERTITELSUMME(oz);
        return s;
    };
    const std::string subtotalText = app::_T("Summe ohne Umsatzsteuer");
    double net = 0;
    TITELSUMMEPTR grand;
    if (titles) {
        for (const TITEL& t : titles->ATITEL()) {
            if (titles->ISOFFENTITEL(t.OZ)) continue;
            const std::vector<TITEL> children = titles->GETCHILDREN(t.OZ);
            // Titles without children get no block of their own. They appear as a child of another
            // block or in the first-level list.
            if (children.empty()) continue;
            SPUT(kSummaryOzField, row, anlrText(external(t.OZ), true));
            SPUT(kSummaryTextField, row, anlrText(t.Z1, true));
            ++row;
            for (const TITEL& c : children) {
                const TITELSUMMEPTR s = build(c.OZ, c.Z1);
                SPUT(kSummaryOzField, row, anlrText(external(s->_XCOZ)));
                SPUT(kSummaryTextField, row, anlrText(s->_XCDESCR));
                summarySums(row, *s);
                ++row;
            }
            const TITELSUMMEPTR s = build(t.OZ, app::_T("Summe") + " " + external(t.OZ));
            SPUT(kSummaryTextField, row, anlrText(s->_XCDESCR, true));
            summarySums(row, *s);
            ++row;
            // A page break takes the place of the empty row between two blocks.
            if (report_.LPAGESKIP())
                breaks.push_back(row);
            else
                ++row;
        }
        for (const TITEL& t : titles->ATITEL()) {
            // Without a mask the level is unknown, so this list stays empty.
            if (titles->ISOFFENTITEL(t.OZ) || !mask || mask->THISTITELSTUFIG(t.OZ) != 1) continue;
            const TITELSUMMEPTR s = build(t.OZ, t.Z1);
            SPUT(kSummaryOzField, row, anlrText(external(t.OZ)));
            SPUT(kSummaryTextField, row, anlrText(s->_XCDESCR));
            summarySums(row, *s);
            ++row;
        }
        // The empty number stands above all titles, so this is the grand sum.
        grand = run.sums.BUILDSUMME("", app::_T("Gesamt"), *titles);
    }
    // Without a title list a sum of its own keeps the lines below working.
    if (!grand) grand = std::make_shared<TITELSUMME>("", app::_T("Gesamt"));
    // Rounded once here, and net is rounded again after each discount, so it stays an amount in
    // cents throughout.
    net = bidder ? lv()->GETBIETERTITELSUMME("0") : KXROUNDPREIS(grand->_XFGP);
    SPUT(kSummaryTextField, row, anlrText(subtotalText, true));
    SPUT(kSummaryTotalField, row, anlrAmount(net, true));
    summarySums(row, *grand, false);
    ++row;
    auto subtotal = [&] {
        SPUT(kSummaryTextField, row, anlrText(subtotalText, true));
        SPUT(kSummaryTotalField, row, anlrAmount(net, true));
        ++row;
    };
    if (options_._XLNACHL) {
        // Each discount prints first and then changes net: 1000 with -50 becomes 950, which the
        // subtotal after the loop shows.
        for (const LVNACHLPRINTITEM& d : run.items) {
            SPUT(kSummaryOzField, row, anlrText(d._XCOZ));
            SPUT(kSummaryTextField, row, anlrText(d._XCPROMPT));
            SPUT(kSummaryTotalField, row, anlrAmount(d._XFVALUE));
            ++row;
            net = KXROUNDPREIS(net + d._XFVALUE);
        }
        subtotal();
        if (run.nachl) {
            // Worked out from the net amount already reduced, 950 in that example and not 1000.
            // The extra subtotal appears only if there is such a discount.
            if (auto g = run.nachl->GETGESAMTNACHLPRINT(net, pa)) {
                SPUT(kSummaryTextField, row, anlrText(g->_XCPROMPT));
                SPUT(kSummaryTotalField, row, anlrAmount(g->_XFVALUE));
                ++row;
                net = KXROUNDPREIS(net + g->_XFVALUE);
                subtotal();
            }
        }
    }
    if (options_._XLUST) {
        // Stays 0 without a revision list or when the record is too short. Both tax lines are
        // still written then, with a tax of 0.
        double rate = 0;
        if (const auto revisions = owner_.OREVS()) {
            const KXREVENTRY rev = revisions->GETREV(revisions->GETREVINDEX(common::currentRevisionNumber()));
            if (rev.size() > kAnlrRevVat) rate = rev[kAnlrRevVat].numberOr(0);
        }
        // A net of 950 at a rate of 19 gives 180.50 and a gross total of 1130.50.
        const double vat = KXROUNDPREIS(net * rate / 100);
        SPUT(kSummaryTextField, row,
             anlrText(app::_T("zzgl.") + " " + app::OXSTR(rate, 2) + " " + app::_T("% Umsatzsteuer")));
        SPUT(kSummaryTotalField, row, anlrAmount(vat));
        ++row;
        SPUT(kSummaryTextField, row, anlrText(app::_T("Summe einschl. Umsatzsteuer"), true));
        // Two amounts in cents: the gross total is one too.
        SPUT(kSummaryTotalField, row, anlrAmount(KXROUNDPREIS(net + vat), true));
    }
    if (report_._XLAUTOFORM) xl().AUTOFORM();
    marks(breaks);
    FILLHEADER(options_._XCTITLE);
    // With sums only the listing sheet was never filled, so it gets no header, marks or breaks.
    if (!options_._XLSUMONLY) {
        xl().SWITCH(1);
        FILLHEADER(options_._XCTITLE);
        marks(run.breaks);
        xl().CONTINUEPAGE(1, 2);
    }
    // The templates are the program's own and hold no format macro: the
    // program does what it did, the marked page breaks before each marked
    // row of both sheets, and the marks in column X, written for a macro
    // that may read them, hidden and outside the print area.
    xl().RUN("KXFormat");
    // Breaks go to the active sheet, so each list is applied after switching to the sheet its rows
    // were counted on.
    xl().SWITCH(2);
    for (const long b : breaks) xl().SKIP(b);
    (void)xl().HIDEHELPERCOLUMN("X");
    if (!options_._XLSUMONLY) {
        xl().SWITCH(1);
        for (const long b : run.breaks) xl().SKIP(b);
        (void)xl().HIDEHELPERCOLUMN("X");
    }
}

}  // namespace tamo::tender::reports

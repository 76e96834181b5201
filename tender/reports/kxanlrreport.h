#pragma once
// The priced listing of a bill of quantities with title levels: the bill of
// quantities, the contract bill, the invoice and its appendix, the
// calculation list and the bill with its take-off quantities. Sheet 1 lists
// every title with its positions and a sum row per title; sheet 2 sums the
// child titles of every title, the first-level titles, the net total, the
// discounts, the VAT and the gross total.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tender/reports/kxaufmreports.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {
class TITELSUMME;
}  // namespace tamo::tender

namespace tamo::tender::reports {

// One line a position contributes to a listing.
struct KXPOSROW {
    std::string OZ, LB_UB, UPOS;
    double MENGE = 0;
    // The unit price and the price shares 1 to 4.
    std::array<double, 5> EP{};
    double GB = 0;
    bool operator==(const KXPOSROW&) const = default;
};

// With the lead-zero OZ forms a position OZ without index characters heads
// a group and is no position of the listings.
bool ISTHISALBEHEADERPOS(const classification::OZMASKE& mask, const std::string& oz);

// Rolls the prices of sub-positions up into their main rows and those of
// sub-descriptions (their sub-positions already in) into the base row of
// the position, each amount rounded to cents.
void ROLLUPPOSROWS(std::vector<KXPOSROW>& rows);

class KXANLRREPORT : public KXREPORTWRITER {
public:
    using KXREPORTWRITER::KXREPORTWRITER;

    // The rows of the position the servers stand on: from its quantity
    // records (the quantity server stands on the first of them, or its
    // found flag is off for a position without any) or, with position
    // gathering, from the position table; sub-position and sub-description
    // prices rolled up into the lines that carry them. Both servers move as
    // the listing expects them to.
    std::vector<KXPOSROW> REPANLRGETPOS(app::OXDBSERVER& quantities, app::OXDBSERVER& positions,
                                        bool positionGathering = false, bool withSubPositions = false,
                                        bool convertPrices = false);

    // Writes the listing and its summary. FALSE when the workbook could not
    // be set up or written; the quantity and position servers are back
    // where they stood either way.
    bool REPANLR(bool positionGathering = false, bool withSubPositions = false);

    // The listing without title levels: one flat list, the grand total,
    // the discounts when asked and the VAT rows. With all positions every
    // position is listed, its rows from the position table. FALSE when the
    // workbook could not be set up or written.
    bool REPANLR0(bool allPositions = false, bool discounts = false);

    // The discount lines of a position range and of the whole bill, one row
    // each below the row given: the text in the text column, the amount in
    // the amount column, both bold. The last row written; the row given when
    // there is no line.
    long REPANLRPOSNACHL(long row, const std::string& oz, double amount, TITELSUMME& range, TITELSUMME& grand);
    long REPANLRGESAMTNACHL(long row, const std::string& amountColumn, const std::string& textColumn, TITELSUMME& sum);

private:
    struct Run;
    long discountLines(long row, const std::vector<std::pair<std::string, double>>& lines,
                       const std::string& amountColumn, const std::string& textColumn);
    void positionWalk(Run& run, const std::string& titleOz, TITELSUMME& sum);
    void positionRow(Run& run, const KXPOSROW& r, int n, bool carries, std::uint32_t& anchor, TITELSUMME& sum);
    void titleSumRow(long row, const TITELSUMME& sum);
    void summarySheet(Run& run);
    void summarySums(long row, const TITELSUMME& sum, bool withTotal = true);
    void marks(const std::vector<long>& breaks);
    // Writes into the column the definition maps the id to on the summary sheet.
    void SPUT(long id, long row, app::OXXLCELL value);
    std::array<double, 5> prices(bool convert) const;
};

}  // namespace tamo::tender::reports

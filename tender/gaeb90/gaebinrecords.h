#pragma once
// The reading of a GAEB 90 file into a revision's content: each record or
// block of records of the file into the rows, titles, discounts and settings
// it makes, in memory only (the GAEB import dialog writes them as the
// revision), and the price records of a cost file.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvtitel.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

// One row of the position table as the import reader builds it.
struct GaebInPosition {
    std::string oz, lbub, upos = "000", posart1, posart2, postyp, zz, pstatus, pstatdescr, einheit, jj, lb, matcode;
    std::string kurztext, knrkt, langtext, knrlt, dspstring;
    double menge = 0, ep = 0, ep1 = 0, ep2 = 0, ep3 = 0, ep4 = 0, hours = 0, minutes = 0;
    double kosten = 0, kosten1 = 0, kosten2 = 0, kosten3 = 0;
};

// One discount of the bill as ADDNACHL takes it.
struct GaebInDiscount {
    std::string oz, ozTo;
    bool fixed = false;
    double amount = 0, percent = 0;
};

// What the reader takes out of the records: the settings, titles, rows and
// discounts that replace the revision's.
struct GaebInRead {
    KXPROJEKTANGABEN settings;
    // The titles read, looked up by OZ; sorted into the title list once at the end.
    std::set<std::string> titleOzs;
    std::vector<TITEL> titles;
    // The row appended last (price, time and text records apply to it) is
    // rows.back().
    std::vector<GaebInPosition> rows;
    std::vector<GaebInDiscount> discounts;
};

// One price record of the cost file: the position and code it is looked up
// under, and the unit price as the file gives it.
struct GaebInCost {
    std::string oz, code;
    double price = 0;
};

// The file's lines in the code page of the OEM flag.
std::vector<std::string> gaebInLines(const std::string& bytes, bool oem);

// The key rules the reader and its key pass share: the position of a record
// 21 in internal form with title levels of value zero as zeros, and its
// LB/UB code; the code of a sub-description 24.
std::string gaebInPositionOz(const std::string& ozField, const classification::OZMASKE& mask);
std::string gaebInPositionCode(const std::string& postyp);
std::string gaebInSubCode(const std::string& number);

// A text blank-padded to the width (in characters) when shorter.
std::string gaebInPadded(std::string text, std::size_t width);

// Reads every record of `lines` (the extended file with its records 70-72
// when `extended`) into `out`, amounts through `toBase`; the internal OZ of
// the first key {OZ, LB/UB code, sub-position} that comes twice stops it,
// nullopt when none does.
std::optional<std::string> readGaebInRecords(const std::vector<std::string>& lines, bool extended,
                                             classification::OZMASKE& mask, std::function<double(double)> toBase,
                                             GaebInRead& out);

// The price records of the file, each under the code of the last
// sub-description since its position.
std::vector<GaebInCost> gaebInCosts(const std::vector<std::string>& lines, classification::OZMASKE& mask);

}  // namespace tamo::tender

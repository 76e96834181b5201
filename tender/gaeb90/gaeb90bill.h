#pragma once
// The readers of the GAEB 90 imports into the legacy bill of quantities and
// the import database: a complete bill's records become the rows of its
// position and title tables, an offer's records its prices and totals, any
// file's titles and positions the groups and items of the import database.
// They read the lines of the work table, every column through the record
// layouts, and change nothing; the imports write what they read.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/value.h"
#include "tender/import/importcheck.h"

namespace tamo::tender {

// One record to be written: field names and values in the order set.
class LegacyRow {
public:
    void set(const std::string& field, Value value);
    Value get(const std::string& field) const;
    std::string text(const std::string& field) const { return get(field).textOr(); }
    double number(const std::string& field) const { return get(field).numberOr(0); }
    const std::vector<std::pair<std::string, Value>>& values() const { return values_; }

private:
    std::vector<std::pair<std::string, Value>> values_;
};

// Running text characters: 0 a blank, 1..36 the digits 0-9 and then A-Z,
// anything else "-".
std::string INT2OZ4(int n);
// The place of the character in that alphabet, 0 when it is not in it.
int OZ42INT(std::string_view x);
// The counter the texts after a position start from: 2 after one without
// index (its texts get "1", "2", ...), else the place of its index character
// plus one (after "B" the first text gets "C").
int firstTextCounter(std::string_view positionIndex);

// A whole number right-aligned in `width` characters.
std::string billNumberText(double value, int width);
// Key parts trimmed and joined by points, a blank part left out: "1.2.10".
std::string billJoinedNumber(std::initializer_list<std::string> parts);
// The position key parts as the bill stores them: the levels and the
// position read as numbers and right-aligned, the index a blank for "0".
struct LvKeyParts {
    std::string oz1, oz2, oz3, oz4, index;
};
LvKeyParts storedKeyParts(const std::string& oz1, const std::string& oz2, const std::string& oz3,
                          const std::string& oz4);

// A complete bill as read: the rows of both tables and the header lines.
struct GaebBillRead {
    std::vector<LegacyRow> positions, titles;
    std::string header1, header2;
    bool hasHeader1 = false, hasHeader2 = false;
    // The first ordinal number given twice, at the line of the second.
    std::optional<IMPORTFAULT> duplicate;
};
// Reads a complete bill of `phase` (81, 82, 83 or 86) with the mask of its
// opening; phase 86 puts the awarded unit price and total into the two
// fields named. `step` is told of every record read.
GaebBillRead readGaebBill(const std::vector<std::string>& lines, int phase, const std::string& mask, bool rules1990,
                          const std::string& awardedUnitField, const std::string& awardedTotalField,
                          const std::function<void()>& step);

// The prices a record 23 offers for one position, with the shares of the
// record 30 that follows it (none after a sub-description 24).
struct OfferPrice {
    std::string key, shown;  // the stored key parts joined; as the user reads them
    double unitPrice = 0, total = 0;
    std::optional<std::pair<double, double>> shares;
};
// A total of a group (record 32) or of the bill (99, levels "-1").
struct OfferTotal {
    std::string oz1, oz2;
    double total = 0;
};
// An offer as read: its prices, its totals and the first position priced twice.
struct GaebOfferRead {
    std::vector<OfferPrice> offered;
    std::vector<OfferTotal> totals;
    std::optional<IMPORTFAULT> duplicate;
};
// Reads an offer (phase 84) with the mask of its opening.
GaebOfferRead readGaebOffer(const std::vector<std::string>& lines, const std::string& mask);

// The groups and items of a file for the generic import (phase and record
// kinds not examined), as it is read.
struct GenericGaebContent {
    std::vector<LegacyRow> items, groups;
};

// Reads every title and position of the file as a group and an item;
// `step` is told of every record read.
GenericGaebContent readGenericGaeb(const std::vector<std::string>& lines, const std::function<void()>& step);

}  // namespace tamo::tender

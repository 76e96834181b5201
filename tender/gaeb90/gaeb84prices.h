#pragma once
// The price records of a DA 84 offer (22, 23, 30, 32, 99) read into the
// bidder's columns of the open position, title and discount tables, record
// by record as the file holds them: unit and total prices, the price
// components, the title totals and grand total, and the bidder's discounts.
#include <functional>
#include <string>
#include <vector>

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXBIETERFIELDS;
class LV;
class LVNACHL;
class LVTITEL;

struct Gaeb84PricesRead {
    // FALSE when a write to the tables failed.
    bool written = true;
    // The price records whose position was found.
    int taken = 0;
    // The positions not found, each as "ZA 22: <OZ>" or "ZA 23: <OZ>".
    std::vector<std::string> notFound;
};

// Reads the offer's bytes (in the code page of the OEM flag); amounts go
// through `toBase` into the base currency.
Gaeb84PricesRead readGaeb84Prices(const std::string& bytes, bool oem, const classification::OZMASKE& mask, LV& lv,
                                  LVTITEL& titles, LVNACHL& nachl, const KXBIETERFIELDS& bidder,
                                  std::function<double(double)> toBase);

}  // namespace tamo::tender

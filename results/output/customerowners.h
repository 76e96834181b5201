#pragma once
// What the customer list dialogs hand the output dialog besides their list
// view and tables: the take-off's error records and the index entry that
// each row of the drawing-number list carries.
#include <string>
#include <vector>

#include "common/value.h"

namespace tamo::results {

// One error of the take-off: a block whose material could not be taken.
struct ZUVMASSENERROR {
    std::string _XCDESCR;
    std::string _XCBLOCK;
    std::string _XCCODIERUNG;
    long _XIANZAHL = 0;
    std::string _XCERROR;
};

// The take-off's errors in the order they were found.
class ZUVMASSENERRORS {
public:
    long IHOWMANY() const { return static_cast<long>(errors.size()); }
    // 1-based; null past the end.
    const ZUVMASSENERROR* GETERRORBYINDEX(long n) const {
        return n >= 1 && n <= IHOWMANY() ? &errors[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    std::vector<ZUVMASSENERROR> errors;
};

// The take-off engine as far as its output reads it.
struct ZUVMASSEN {
    ZUVMASSENERRORS _XOERRORS;
};

// The value a drawing-number list row keeps under the column name "ZL_DATA"
// (a std::any holding this): its index entry, 1 internal index, 2 its date,
// 3 its editor, 4 external index, 5 its date, 6 its editor, 7 internal
// status, 8 external status. Dates are date values or texts.
using ZLINDEXENTRY = std::vector<Value>;
inline constexpr const char* kZlDataColumn = "ZL_DATA";

}  // namespace tamo::results

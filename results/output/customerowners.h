#pragma once
// What the customer list dialogs hand the output dialog besides their list
// view and tables: the take-off's error records and the index entry that
// each row of the drawing-number list carries.
#include <algorithm>
#include <cstdint>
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
    // The sort key of the block name.
    std::string _XCSORTKEY{};
    std::int16_t _XSIRC = 0;
};

// The take-off's errors, at most one per sort key and coding.
class ZUVMASSENERRORS {
public:
    // Merged into an entry of equal sort key and coding (the counts add
    // up), else appended.
    void ADDERROR(const ZUVMASSENERROR& error) {
        for (auto& e : errors) {
            if (e._XCSORTKEY == error._XCSORTKEY && e._XCCODIERUNG == error._XCCODIERUNG) {
                e._XIANZAHL += error._XIANZAHL;
                return;
            }
        }
        errors.push_back(error);
    }
    // Ascending by sort key + coding as one text.
    void SORT() {
        std::stable_sort(errors.begin(), errors.end(), [](const ZUVMASSENERROR& a, const ZUVMASSENERROR& b) {
            return a._XCSORTKEY + a._XCCODIERUNG < b._XCSORTKEY + b._XCCODIERUNG;
        });
    }
    long IHOWMANY() const { return static_cast<long>(errors.size()); }
    // 1-based; null past the end.
    const ZUVMASSENERROR* GETERRORBYINDEX(long n) const {
        return n >= 1 && n <= IHOWMANY() ? &errors[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    std::vector<ZUVMASSENERROR> errors;
};

// The take-off engine as far as its output reads it.
struct TakeOffErrorsOwner {
    ZUVMASSENERRORS _XOERRORS;
};

// The value a drawing-number list row keeps under the column name "ZL_DATA"
// (a std::any holding this): its index entry, 1 internal index, 2 its date,
// 3 its editor, 4 external index, 5 its date, 6 its editor, 7 internal
// status, 8 external status. Dates are date values or texts.
using ZLINDEXENTRY = std::vector<Value>;
inline constexpr const char* kZlDataColumn = "ZL_DATA";

}  // namespace tamo::results

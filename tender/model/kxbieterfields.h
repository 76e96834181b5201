#pragma once
// The columns of one bidder in the position and title tables of a revision.
#include <string>

#include "common/value.h"

namespace tamo::classification {
class OYOB;
}

namespace tamo::tender {

class KXBIETERFIELDS {
public:
    explicit KXBIETERFIELDS(const classification::OYOB& bidder);
    explicit KXBIETERFIELDS(long bidderNumber);

    // The leading whole number of the item's OZ ("03" gives 3), 0 without one.
    static long GETBIETERNRFROMOB(const classification::OYOB& bidder);
    static long bidderNumberOf(const std::string& oz);

    // Adds the missing bidder columns; deletes the table's index when it was
    // rebuilt. TRUE always; a bidder number whose names would not fit a
    // column name adds nothing.
    bool CHECKLVSTRUCTURE(const std::string& positionTable) const;
    bool CHECKLVSTRUCTSTRUCTURE(const std::string& titleTable) const;
    // The names fit a table's 10-character column names.
    bool namesFit() const;

    std::string _XCEP, _XCEP1, _XCEP2, _XCEP3, _XCEP4, _XCGB, _XCGBT, _XCSKIP, _XCSKIPDESCR;
    long _XIBIETERNR = 0;
    Value _XUCARGO;
};

}  // namespace tamo::tender

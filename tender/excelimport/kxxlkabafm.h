#pragma once
// The running sum formula of a quantity record filled by the cable take-off
// import: summands joined by "+", in lines of at most 38 characters, at most
// 6 lines.
#include <string>

namespace tamo::tender {

// The quantity as 10 characters: thousands apart by a blank, two decimals
// after a comma (the third is dropped), three blanks for a whole number
// ("  1 234,50", "     12   ", "      0,12"). A quantity whose three-decimal
// form needs more than 10 characters comes back with two decimals in full
// ("1234567.50"), so that no digit is lost.
std::string OXKXFORMATMENGE(double quantity);

// Adds the quantity as a summand to the formula: onto the first line with
// room, or as a new line "+summand". FALSE, with the formula as it was, when
// 6 full lines take no further summand.
bool FMSAPPENDMENGE(double quantity, std::string& formula);

}  // namespace tamo::tender

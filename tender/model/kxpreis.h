#pragma once
// Price rounding and the currency conversion of the bill-of-quantities
// reports and prices.
#include <string>

namespace tamo::tender {

class KXPROJEKTANGABEN;

// Rounds to 2 decimals the way OYROUND does (1e-10 added first, then half
// away from zero; negative amounts alike).
double KXROUNDPREIS(double amount);
// The amount converted from the settings' base currency into the billing
// currency: unchanged when both codes are equal, else through the fixed
// DEM/EUR rate, rounded.
double KXEURO(double amount, const KXPROJEKTANGABEN& pa);
// The amount in the given currency converted into the settings' base
// currency: unchanged when the codes are equal, else through the fixed rate
// (divided when the base is EUR), rounded.
double KXEUROCUR2BASECUR(double amount, const KXPROJEKTANGABEN& pa, const std::string& currency);
// Minutes split into whole hours and the remaining minutes (modulo 60).
// FALSE, with both 0, when the hours are not finite or too large for a long.
bool KXMINUTES2MINH(double minutes, long& hours, double& rest);
// Decimal hours split into whole hours (cut towards zero) and the minutes of
// the fraction (not rounded). FALSE, with both 0, when the hours are not
// finite or too large for a long.
bool KXHOURS2MINH(double hours, long& wholeHours, double& minutes);

}  // namespace tamo::tender

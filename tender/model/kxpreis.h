#pragma once
// Price rounding and the currency conversion of the bill-of-quantities
// reports and prices.
namespace tamo::tender {

class KXPROJEKTANGABEN;

// Rounds to 2 decimals the way OYROUND does (1e-10 added first, then half
// away from zero; negative amounts alike).
double KXROUNDPREIS(double amount);
// The amount converted from the settings' base currency into the billing
// currency: unchanged when both codes are equal, else through the fixed
// DEM/EUR rate, rounded.
double KXEURO(double amount, const KXPROJEKTANGABEN& pa);

}  // namespace tamo::tender

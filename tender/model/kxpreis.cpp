/*
 * Rounds prices, converts them between DEM and EUR, and splits times into hours and minutes. Both
 * conversions return the amount unrounded when the currency codes match and otherwise round to
 * cents.
 */
#include "tender/model/kxpreis.h"

#include <cmath>

#include "common/strings.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

namespace {
constexpr double kDemPerEuro = 1.95583;
}

double KXROUNDPREIS(double amount) { return common::OYROUND(amount, 2); }

double KXEURO(double amount, const KXPROJEKTANGABEN& pa) {
    if (pa._XCCURBASE == pa._XCCURCUR) return amount;
    // With base DEM, 100.00 becomes 51.13; any other base is multiplied by the rate.
    if (pa._XCCURBASE == "DEM") return KXROUNDPREIS(amount / kDemPerEuro);
    return KXROUNDPREIS(amount * kDemPerEuro);
}

double KXEUROCUR2BASECUR(double amount, const KXPROJEKTANGABEN& pa, const std::string& currency) {
    if (pa._XCCURBASE == currency) return amount;
    if (pa._XCCURBASE == "EUR") return KXROUNDPREIS(amount / kDemPerEuro);
    return KXROUNDPREIS(amount * kDemPerEuro);
}

namespace {
// A whole number of hours a long can hold; beyond it the split is refused.
bool kxWholeHoursFit(double hours) { return std::isfinite(hours) && std::fabs(hours) < 9.0e15; }
}  // namespace

// The range is tested before the cast, because casting a double that long cannot hold is
// undefined. 135 minutes give 2 and 15.
bool KXMINUTES2MINH(double minutes, long& hours, double& rest) {
    if (!kxWholeHoursFit(minutes / 60.0)) {
        hours = 0;
        rest = 0;
        return false;
    }
    hours = static_cast<long>(minutes / 60.0);
    rest = std::fmod(minutes, 60.0);
    if (rest < 0) rest += 60.0;
    return true;
}

bool KXHOURS2MINH(double hours, long& wholeHours, double& minutes) {
    if (!kxWholeHoursFit(hours)) {
        wholeHours = 0;
        minutes = 0;
        return false;
    }
    // Both parts keep the sign: 2.75 gives 2 and 45, -1.5 gives -1 and -30.
    wholeHours = static_cast<long>(hours);
    minutes = (hours - static_cast<double>(wholeHours)) * 60.0;
    return true;
}

}  // namespace tamo::tender

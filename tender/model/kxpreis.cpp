#include "tender/model/kxpreis.h"

#include "common/strings.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

namespace {
constexpr double kDemPerEuro = 1.95583;
}

double KXROUNDPREIS(double amount) { return common::OYROUND(amount, 2); }

double KXEURO(double amount, const KXPROJEKTANGABEN& pa) {
    if (pa._XCCURBASE == pa._XCCURCUR) return amount;
    if (pa._XCCURBASE == "DEM") return KXROUNDPREIS(amount / kDemPerEuro);
    return KXROUNDPREIS(amount * kDemPerEuro);
}

}  // namespace tamo::tender

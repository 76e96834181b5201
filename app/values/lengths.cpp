#include "app/values/lengths.h"

#include <cmath>
#include <cstddef>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"

namespace tamo::app {

double roundLength(double length) {
    const OYSETUP* setup = appObject();
    return setup ? setup->ROUND(length) : common::OYROUND(length, 2);
}

std::vector<double> roundLengthParts(const std::vector<double>& parts) {
    std::vector<double> out;
    out.reserve(parts.size());
    double whole = 0, shown = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        whole += parts[i];
        out.push_back(roundLength(parts[i]));
        shown += out.back();
        if (std::fabs(parts[i]) > std::fabs(parts[largest])) largest = i;
    }
    if (!out.empty()) out[largest] = roundLength(out[largest] + roundLength(whole) - shown);
    return out;
}

bool usMetricLists() { return isUsEdition() && usMetricSwitch(); }

bool putListLength(dbf::Table& t, const char* field, double length, bool metric, double* stored) {
    if (!t.putNumber(field, length)) return false;
    const double held = t.getNumber(field);
    if (stored) *stored = held;
    return !metric || t.putNumber(field, held * 0.3048);
}

}  // namespace tamo::app

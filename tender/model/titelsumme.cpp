/*
 * Adds up subtotals and finds them by OZ. The collection keeps a list in order of arrival and a
 * map from OZ to 1-based position, which ADDSUMME fills together, so that 0 is free to mean "not
 * found". BUILDSUMME answers from the list or sums up by OZ prefix.
 */
#include "tender/model/titelsumme.h"

#include "common/strings.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

TITELSUMME& TITELSUMME::add(const TITELSUMME& o) {
    _XFGP += o._XFGP;
    _XFEP1 += o._XFEP1;
    _XFEP2 += o._XFEP2;
    _XFEP3 += o._XFEP3;
    _XFEP4 += o._XFEP4;
    _XFCU += o._XFCU;
    _XFAL += o._XFAL;
    _XFPB += o._XFPB;
    _XFGPLV += o._XFGPLV;
    _XFGPK += o._XFGPK;
    _XFGPKLV += o._XFGPKLV;
    return *this;
}

bool TITELSUMMEN::ADDSUMME(const TITELSUMMEPTR& summe) {
    if (!summe || SEEKSUMME(summe->_XCOZ) != 0) return false;
    sums_.push_back(summe);
    // The size after the push is the 1-based position: the first subtotal gets 1. The map keeps
    // its own copy of the OZ, so _XCOZ must not change once collected.
    positions_.emplace(summe->_XCOZ, static_cast<int>(sums_.size()));
    return true;
}

int TITELSUMMEN::SEEKSUMME(const std::string& oz) const {
    const auto at = positions_.find(oz);
    return at == positions_.end() ? 0 : at->second;
}

TITELSUMMEPTR TITELSUMMEN::GETSUMMEBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return sums_[static_cast<std::size_t>(n - 1)];
}

double TITELSUMMEN::FGP() const {
    double sum = 0;
    for (const auto& s : sums_) sum += s->_XFGP;
    return sum;
}

TITELSUMMEPTR TITELSUMMEN::BUILDSUMME(const std::string& oz, const std::string& descr, const LVTITEL& titles) const {
    if (const int at = SEEKSUMME(oz)) return sums_[static_cast<std::size_t>(at - 1)];
    const std::string prefix = oz.empty() ? std::string() : common::trimSpaces(titles.BUILDTITELSEEKSTRING(oz));
    auto result = std::make_shared<TITELSUMME>(oz, descr);
    // With a prefix "01." a subtotal "01.02." counts and "02.01." does not.
    for (const auto& s : sums_)
        if (prefix.empty() || s->_XCOZ.compare(0, prefix.size(), prefix) == 0) result->add(*s);
    return result;
}

}  // namespace tamo::tender

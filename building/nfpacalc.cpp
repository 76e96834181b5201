/*
 * Turns a listed detector spacing and a ceiling height into a reduced spacing, then into detector
 * counts for a room. CALC has to succeed first, because CALCITEMS, OPTIMIZE and OTHERSIDE work
 * from the reduced spacing and the side limits it leaves in the fields. CALCITEMS lays the square
 * grid and then has OPTIMIZE look for a rectangle that needs fewer detectors.
 */
#include "building/nfpacalc.h"

#include <algorithm>
#include <cmath>

#include "app/values/usunits.h"
#include "objects/oxiobject.h"

namespace tamo::building {

namespace {

// Integer part, plus one when the quotient has a rest.
long nfpaCeil(double q) {
    // The negated test sends NaN to 0 as well as zero and negative quotients. Otherwise 2.0 stays
    // 2 and 2.01 becomes 3.
    if (!(q > 0.0)) return 0;
    const double whole = std::floor(q);
    return static_cast<long>(whole) + (q > whole ? 1 : 0);
}

}  // namespace

bool NFPACALC::INITDATA() {
    _XLFEETDRAWING = app::USUNITS::mode() != app::USUNITS::Mode::Plain;
    // Up to 10 ft, then 2 ft steps up to 30 ft, in metres.
    _XAHEIGHTTABLE = {{0.00, 3.05, 1.00}, {3.05, 3.66, 0.91}, {3.66, 4.27, 0.84}, {4.27, 4.88, 0.77},
                      {4.88, 5.49, 0.71}, {5.49, 6.10, 0.64}, {6.10, 6.71, 0.58}, {6.71, 7.32, 0.52},
                      {7.32, 7.93, 0.46}, {7.93, 8.54, 0.40}, {8.54, 9.14, 0.34}};
    return true;
}

bool NFPACALC::GETRPFROMPARAMETERS(const std::vector<std::string>& parameters) {
    _XAROOMPOINTS.clear();
    // The outline starts at the fourth parameter; a shorter list leaves it empty.
    for (std::size_t i = 3; i < parameters.size(); ++i) {
        common::OXGPOINT3D p;
        p.FROMSTRING(parameters[i]);
        _XAROOMPOINTS.push_back(p);
    }
    if (_XAROOMPOINTS.size() > 1 && !_XAROOMPOINTS.front().POINTEQUAL(_XAROOMPOINTS.back()))
        _XAROOMPOINTS.push_back(_XAROOMPOINTS.front());
    return true;
}

bool NFPACALC::CALC() {
    const double s = _XFSPACING;
    _XFAREA = s * s;
    const Band* band = nullptr;
    for (const auto& b : _XAHEIGHTTABLE) {
        // A height on a border belongs to the lower band: 3.05 keeps factor 1.00. Heights of 0 or
        // less and above 9.14 match no band.
        if (b.above < _XFHEIGHT && b.upTo >= _XFHEIGHT) {
            band = &b;
            break;
        }
    }
    if (!band) {
        _XCERRMSG = "Undefinierte Raumhöhe.";
        return false;
    }
    _XFREDUCE = band->factor;
    _XFREDUCEDSPACING = s * _XFREDUCE;
    _XFREDUCEDAREA = _XFREDUCEDSPACING * _XFREDUCEDSPACING;
    _XFMINSIZE = 0.5;
    _XFMAXSIZE = std::sqrt(2.0 * _XFREDUCEDSPACING * _XFREDUCEDSPACING) * 0.98;
    return true;
}

double NFPACALC::OTHERSIDE(double a) const {
    // Other leg under the diagonal limit; fabs keeps the root real when a rounded side lies just
    // above the maximum. The side must not be 0, as the next line divides by it.
    const double e = std::sqrt(std::fabs(_XFMAXSIZE * _XFMAXSIZE - a * a));
    const double f = _XFREDUCEDAREA / a;
    return std::min(std::max(std::min(f, e), _XFMINSIZE), _XFMAXSIZE);
}

void NFPACALC::CALCROOMAREA() {
    _XFROOMAREA = common::OXGAREA(_XAROOMPOINTS);
    _XFROOMAREAM = _XOSETTINGS ? _XOSETTINGS->SYSTEMTOMETRIC2(_XFROOMAREA) : _XFROOMAREA / 1000000.0;
    // The US drawing settings give square feet.
    if (_XOSETTINGS && _XLFEETDRAWING) _XFROOMAREAM *= 0.3048 * 0.3048;
}

void NFPACALC::CALCITEMS() {
    _XIITEMSX = nfpaCeil(_XFROOMX / _XFREDUCEDSPACING);
    _XIITEMSY = nfpaCeil(_XFROOMY / _XFREDUCEDSPACING);
    _XFSIZEX = _XFSIZEY = _XFREDUCEDSPACING;
    OPTIMIZE();
}

void NFPACALC::OPTIMIZE() {
    candidates_.clear();
    auto add = [this](double x, double y) {
        const long nx = nfpaCeil(_XFROOMX / x);
        const long ny = nfpaCeil(_XFROOMY / y);
        candidates_.push_back({nx * ny, nx, ny, x, y});
    };
    // Stepped down by repeated subtraction from the running value.
    for (double x = _XFMAXSIZE; x >= _XFMINSIZE; x -= 0.1) add(x, OTHERSIDE(x));
    // The loop has no candidate with Y at the maximum. This one also keeps the list from being
    // empty, which the dereference of best relies on.
    add(OTHERSIDE(_XFMAXSIZE), _XFMAXSIZE);
    // Equal counts keep the first generated, the one with the largest X side.
    const auto best = std::min_element(candidates_.begin(), candidates_.end(),
                                       [](const Candidate& a, const Candidate& b) { return a.count < b.count; });
    _XIITEMSXOPTIMIZED = best->nx;
    _XIITEMSYOPTIMIZED = best->ny;
    _XFSIZEXOPTIMIZED = best->x;
    _XFSIZEYOPTIMIZED = best->y;
    // The square grid wins only when it needs strictly fewer detectors; on a tie the rectangle
    // stays.
    if (best->count > _XIITEMSX * _XIITEMSY) {
        _XIITEMSXOPTIMIZED = _XIITEMSX;
        _XIITEMSYOPTIMIZED = _XIITEMSY;
        _XFSIZEXOPTIMIZED = _XFSIZEX;
        _XFSIZEYOPTIMIZED = _XFSIZEY;
    }
}

}  // namespace tamo::building

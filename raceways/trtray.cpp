/*
 * Measures cables against a raceway in two steps: INIT stores the route data and checks it, then
 * CALC reduces the cable records to one sum. EVALTRAY and EVALTRUNK are free functions that take
 * such sums as plain numbers and hold no state. DRAW lays the cables out by itself from the
 * records and does not use CALC's result.
 */
#include "raceways/trtray.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPen>

#include "app/values/appvalues.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "raceways/oxtrinfo.h"

namespace tamo::raceways {

namespace {

// Cuts toward zero: 2.7 becomes 2 and -2.7 becomes -2.
double trTrunc(double v) { return std::trunc(v); }

}  // namespace

// ---- tray -------------------------------------------------------------------------------------------

TRTRAY& TRTRAY::INIT(const OXTRINFO* info, const objects::OXIOBJECT* route, RWPRODUCTVARIANTPTR variant) {
    // The info and route pointers are only borrowed, and CALC and DRAW read the records again
    // later, so the info must outlive this object's use.
    info_ = info;
    route_ = route;
    variant_ = std::move(variant);
    _XSIRC = CHECKDATA() ? 0 : -1;
    return *this;
}

bool TRTRAY::CHECKDATA() {
    width_ = 0.0;
    if (route_)
        width_ = num::val(route_->GETPROPVALUE(objects::OXI::KPROPTRVSOFFSET1)) +
                 num::val(route_->GETPROPVALUE(objects::OXI::KPROPTRVSOFFSET2));
    // Written as a negated comparison so that NaN fails along with zero, negative widths and a
    // missing route.
    if (!(width_ > 0.0)) {
        _XCERRMSG = "Ungültige Trassenbreite.";
        return false;
    }
    // The widths are already metres (metric editions) or the stored unit (US);
    // the height comes from the catalogue and is brought into the same unit.
    height_ = variant_ ? racewayRouteWidth(variant_->_XFHEIGHT) : 0.0;
    if (info_)
        for (const auto& r : info_->records())
            if (!(r->_XFMM > 0.0)) {
                _XCERRMSG = "Unvollständige Kabeldaten.";
                return false;
            }
    return true;
}

int TRTRAY::SYSTEMWIDTH() const {
    if (app::isUsEdition()) return static_cast<int>(trTrunc(width_));
    // Rounding matters because 1.005 * 1000 falls just below 1005 in floating point and truncation
    // would give 1004.
    return static_cast<int>(common::OYROUND(width_ * 1000.0, 0));
}

double TRTRAY::CALC(bool spaced) {
    double sum = 0.0, largest = 0.0;
    long long n = 0, k = 0;
    // The total is needed beforehand so that the last cable adds no gap. Two cables of 10 and one
    // of 20 give 40 side by side and 60 spaced: each of the first two adds its own diameter once
    // more.
    if (info_)
        for (const auto& r : info_->records()) n += std::max(0, r->_XIANZAHL);
    if (info_)
        for (const auto& r : info_->records())
            for (int c = 0; c < r->_XIANZAHL; ++c) {
                const double d = r->_XFMM;
                sum += d;
                ++k;
                largest = std::max(largest, d);
                if (spaced && k < n) sum += d;
            }
    _XFMAXCABLEWIDTH = largest;
    return sum;
}

void TRTRAY::DRAW(QPainter& p, int pw, int ph, int /*layers*/, double gap,
                  const std::function<void(const std::string&)>& errorLine) const {
    if (errorLine) errorLine("");
    const int g = static_cast<int>(trTrunc(gap * 1000.0));
    const double W = width_, H = height_;
    // E is the logical picture width and a third of it the height. A tray of 0.6 by 0.1 m gives E
    // 720, a left margin of 72 and a height of 240. A tray at least as high as wide is scaled by
    // its height instead, which then takes 1 / 1.4 of the picture.
    const int E = static_cast<int>(W > H ? trTrunc(W * 1000.0 * 1.2) : trTrunc(H * 1000.0 * 1.4 * 3.0));
    // The mapping below divides by E and top, so a size that truncates to nothing must end here.
    if (E <= 0 || pw <= 0 || ph <= 0) return;
    const int x0 = static_cast<int>(trTrunc(E * 0.1));
    const int y0 = static_cast<int>(trTrunc(E * 0.333 * 0.2));
    const double top = E / 3.0;
    // Logical 0..E by 0..E/3 onto the whole area, y pointing up.
    const auto map = [&](double x, double y) { return QPointF(x * pw / static_cast<double>(E), (top - y) * ph / top); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(0, 0, pw, ph), Qt::white);

    QPen black(Qt::black);
    black.setWidth(1);
    p.setPen(black);
    p.setBrush(Qt::NoBrush);
    const int h = static_cast<int>(trTrunc(H * 1000.0));
    const int w = static_cast<int>(trTrunc(W * 1000.0));
    p.drawLine(map(x0, y0), map(x0, y0 + h));
    const QPointF label = map(x0 + 5, y0 + h);
    p.drawText(QRectF(label.x(), label.y(), pw, 20), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(std::to_string(w) + " x " + std::to_string(h)));
    p.drawLine(map(x0, y0), map(x0 + w, y0));
    p.drawLine(map(x0 + w, y0), map(x0 + w, y0 + h));

    int S = x0, n = 0;
    if (info_)
        for (const auto& r : info_->records()) {
            const int d = static_cast<int>(trTrunc(r->_XFMM));
            for (int c = 0; c < r->_XIANZAHL; ++c) {
                // S is the next cable's left edge, and the gap after a cable is not counted
                // against the width. With width 100, gap 10 and cables of 40, the second ends at
                // 90 and fits; the third would end at 140.
                if (d + (S - x0) > w) {
                    QPen red(Qt::red);
                    red.setWidth(1);
                    p.setPen(red);
                    p.drawLine(map(0, 0), map(E, top));
                    p.drawLine(map(0, top), map(E, 0));
                    p.setPen(black);
                    if (errorLine) errorLine("Maximale Breite überschritten.");
                    break;
                }
                // The y axis is flipped, so y0 + d is the upper edge and the cable rests on the
                // tray floor.
                const QPointF a = map(S, y0 + d), b = map(S + d, y0);
                p.drawEllipse(QRectF(a, b));
                ++n;
                const QPointF at = map(S + d / 2, y0 - 5);
                p.drawText(QRectF(at.x() - 20, at.y(), 40, 16), Qt::AlignHCenter | Qt::AlignTop, QString::number(n));
                S = S + g + d;
            }
        }
    p.restore();
}

// ---- trunking ---------------------------------------------------------------------------------------

TRTRUNK& TRTRUNK::INIT(const OXTRINFO* info, const objects::OXIOBJECT* route, RWPRODUCTVARIANTPTR variant) {
    info_ = info;
    route_ = route;
    variant_ = std::move(variant);
    _XSIRC = CHECKDATA() ? 0 : -1;
    return *this;
}

bool TRTRUNK::CHECKDATA() {
    // A missing variant is treated like index 0, and both fail.
    _XIID = variant_ ? variant_->_XIINDEX : 0;
    if (_XIID == 0) {
        _XCERRMSG = "Ungültige Dimension.";
        return false;
    }
    return true;
}

double TRTRUNK::CALC() const {
    double sum = 0.0;
    if (info_)
        for (const auto& r : info_->records()) sum += r->_XFFILLFACT * r->_XIANZAHL;
    return sum;
}

// ---- evaluations ------------------------------------------------------------------------------------

TRAYRESULT EVALTRAY(double linear, double largest, int systemWidth, int layers, double reserve, bool us) {
    // In metric terms, linear 400, largest 40, width 600, one layer and reserve 25 give required
    // 500 with 100 left, and actual 400 with 200 left. More layers divide the sum, but the result
    // never drops below the thickest cable. A negative reserve means the width is too small.
    TRAYRESULT r;
    const double wsys = systemWidth;
    // Zero or negative layers count as one, which also avoids dividing by zero.
    const double L = layers > 0 ? layers : 1;
    if (us) {
        r.required = std::max(largest, linear * (1.0 + reserve * 0.01) / L);
        r.actual = std::max(largest, linear / L);
        r.requiredReserve = wsys - r.required;
        r.actualReserve = wsys - r.actual;
    } else {
        const double d = common::OYROUND(largest, 0);
        r.required = std::max(d, trTrunc(linear * (1.0 + reserve * 0.01) / L));
        r.actual = std::max(d, trTrunc(linear / L));
        r.requiredReserve = wsys - r.required;
        r.actualReserve = trTrunc(wsys - r.actual);
    }
    if (wsys != 0.0) {
        r.requiredPercent = r.requiredReserve / wsys * 100.0;
        r.actualPercent = r.actualReserve / wsys * 100.0;
    }
    return r;
}

TRUNKRESULT EVALTRUNK(double fill, double capacity, double reserve) {
    // Fill 40, capacity 100 and reserve 25 give required 50 with 50 percent left, and actual 40
    // with 60 percent left. Capacity 0 leaves both percentages at 0.
    TRUNKRESULT r;
    r.required = fill * (1.0 + reserve * 0.01);
    r.requiredReserve = capacity - r.required;
    r.actual = fill;
    r.actualReserve = capacity - fill;
    if (capacity != 0.0) {
        r.requiredPercent = r.requiredReserve / capacity * 100.0;
        r.actualPercent = r.actualReserve / capacity * 100.0;
    }
    return r;
}

}  // namespace tamo::raceways

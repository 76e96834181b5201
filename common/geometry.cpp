#include "common/geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/numtext.h"
#include "common/strings.h"
#include "ox_c2.h"

namespace tamo::common {

namespace {

constexpr double kGeometryPi = 3.141592653589793;

// Shortest text that reads back to the same double, never in exponent form
// (the reader takes only sign, digits and one ".").
std::string geometryNumberText(double v) { return num::shortestText(v); }

}  // namespace

std::string OXGPOINT3D::ASSTRING() const {
    return geometryNumberText(_XFX) + "," + geometryNumberText(_XFY) + "," + geometryNumberText(_XFZ);
}

std::string OXGPOINT3D::ASSTRING2D() const { return geometryNumberText(_XFX) + "," + geometryNumberText(_XFY); }

bool OXGPOINT3D::FROMSTRING(std::string_view text) {
    _XFX = _XFY = _XFZ = 0.0;
    // Empty fields are dropped, so ",,5" puts 5 in x.
    const auto words = GETSTRWORDSDELIMITER(text, ',');
    double* coords[3] = {&_XFX, &_XFY, &_XFZ};
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) *coords[i] = tamo::num::val(words[i]);
    return true;
}

bool OXGPOINT3D::FROMPOINT(const OXGPOINT3D& point) {
    _XFX = point._XFX;
    _XFY = point._XFY;
    _XFZ = point._XFZ;
    return true;
}

bool OXGPOINT3D::POINTEQUAL(const OXGPOINT3D& point) const {
    return _XFX == point._XFX && _XFY == point._XFY && _XFZ == point._XFZ;
}

double OXGPOINT3D::DISTANCE(const OXGPOINT3D& point) const {
    double dx = _XFX - point._XFX, dy = _XFY - point._XFY;
    return std::sqrt(dx * dx + dy * dy);
}

OXGLINE::OXGLINE(const OXGPOINT3D& first, const OXGPOINT3D& second) {
    _XOP1.FROMPOINT(first);
    _XOP2.FROMPOINT(second);
    GETHN();
}

bool OXGLINE::GETHN() {
    double dx = _XOP2._XFX - _XOP1._XFX;
    double dy = _XOP2._XFY - _XOP1._XFY;
    double s = dx * dx + dy * dy;
    if (s < 0.001) {
        _XFA = _XFB = _XFC = 0.0;
        return false;
    }
    double l = std::sqrt(s);
    _XFA = -dy / l;
    _XFB = dx / l;
    _XFC = _XFA * _XOP1._XFX + _XFB * _XOP1._XFY;
    if (_XFA < 0.0 || (_XFA == 0.0 && _XFB < 0.0)) {
        _XFA = -_XFA;
        _XFB = -_XFB;
        _XFC = -_XFC;
    }
    return true;
}

std::optional<OXGPOINT3D> OXGLINE::INTERS(const OXGLINE& other, bool segment) const {
    double det = _XFA * other._XFB - other._XFA * _XFB;
    if (std::fabs(det) < 0.0001) return std::nullopt;
    OXGPOINT3D p((other._XFB * _XFC - _XFB * other._XFC) / det, (_XFA * other._XFC - other._XFA * _XFC) / det, 0.0);
    const OXGPOINT3D& a = other._XOP1;
    const OXGPOINT3D& b = other._XOP2;
    if ((p._XFX > a._XFX && p._XFX > b._XFX) || (p._XFX < a._XFX && p._XFX < b._XFX)) return std::nullopt;
    if ((p._XFY > a._XFY && p._XFY > b._XFY) || (p._XFY < a._XFY && p._XFY < b._XFY)) return std::nullopt;
    if (segment && !OXGPOINTONLINE(_XOP1, _XOP2, p)) return std::nullopt;
    return p;
}

double OXGDISTANCE2D(const OXGPOINT3D& first, const OXGPOINT3D& second, bool legs) {
    if (!legs) return first.DISTANCE(second);
    OXGPOINT3D corner(first._XFX, second._XFY, 0.0);
    return first.DISTANCE(corner) + corner.DISTANCE(second);
}

double OXGDISTANCE3D(const OXGPOINT3D& first, const OXGPOINT3D& second, bool legs) {
    double h = OXGDISTANCE2D(first, second, legs);
    return OXGDISTANCE2D(OXGPOINT3D(0.0, first._XFZ), OXGPOINT3D(h, second._XFZ), legs);
}

double OXGANGLE2D(const OXGPOINT3D& from, const OXGPOINT3D& to) {
    double dx = to._XFX - from._XFX;
    double dy = to._XFY - from._XFY;
    if (from._XFX == to._XFX && from._XFY == to._XFY) return 0.0;
    if (from._XFX == to._XFX) return to._XFY > from._XFY ? OXGRAD(90) : OXGRAD(270);
    if (from._XFY == to._XFY) return to._XFX > from._XFX ? OXGRAD(0) : OXGRAD(180);
    double a = std::atan(dy / dx);
    return dx < 0.0 ? a + kGeometryPi : a;
}

double OXGANGLE3D(const OXGPOINT3D& from, const OXGPOINT3D& to) {
    double h = OXGDISTANCE2D(from, to, false);
    return OXGANGLE2D(OXGPOINT3D(0.0, from._XFZ), OXGPOINT3D(h, to._XFZ));
}

OXGPOINT3D OXGPOLAR2D(const OXGPOINT3D& point, double distance, double angle) {
    return OXGPOINT3D(point._XFX + std::cos(angle) * distance, point._XFY + std::sin(angle) * distance, 0.0);
}

double OXGRAD(double degrees) { return kGeometryPi * (degrees / 180.0); }

double OXGGRAD(double radians) {
    double d = 180.0 * (radians / kGeometryPi);
    if (d > 180.0) d -= 360.0;
    return d;
}

double OXGAREA(const std::vector<OXGPOINT3D>& points) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        sum += (points[i]._XFX - points[i + 1]._XFX) * (points[i]._XFY + points[i + 1]._XFY);
    return std::fabs(sum) / 2.0;
}

bool OXGPOINTONLINE(const OXGPOINT3D& s, const OXGPOINT3D& e, const OXGPOINT3D& p) {
    if (s._XFZ != p._XFZ || e._XFZ != p._XFZ) return false;
    double cross = (e._XFY - s._XFY) * (p._XFX - s._XFX) - (p._XFY - s._XFY) * (e._XFX - s._XFX);
    double m = std::max(std::fabs(e._XFX - s._XFX), std::fabs(e._XFY - s._XFY));
    if (std::fabs(cross) >= m) return false;
    if (s._XFX != e._XFX && (p._XFX < std::min(s._XFX, e._XFX) || p._XFX > std::max(s._XFX, e._XFX))) return false;
    if (s._XFY != e._XFY && (p._XFY < std::min(s._XFY, e._XFY) || p._XFY > std::max(s._XFY, e._XFY))) return false;
    return true;
}

bool OXGPOINTINREGION(const std::string& point, const std::vector<std::string>& texts, int first) {
    if (first < 1 || texts.empty() || static_cast<std::size_t>(first) >= texts.size()) return false;
    std::size_t begin = static_cast<std::size_t>(first) - 1;
    std::size_t count = std::min<std::size_t>(texts.size() - 1 - begin, 1000);
    std::vector<const char*> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.push_back(texts[begin + i].c_str());
    return PointInRegion(point.c_str(), list.data(), static_cast<int32_t>(count)) != 0;
}

}  // namespace tamo::common

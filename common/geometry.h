#pragma once
// Shared 3D point, 2D line and the plane helpers. Everything works in the XY
// plane unless a function names the height; angles are radians.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::common {

class OXGPOINT3D {
public:
    OXGPOINT3D() = default;
    OXGPOINT3D(double x, double y = 0.0, double z = 0.0) : _XFX(x), _XFY(y), _XFZ(z) {}

    double _XFX = 0.0;
    double _XFY = 0.0;
    double _XFZ = 0.0;

    double X() const { return _XFX; }
    void X(double v) { _XFX = v; }
    double Y() const { return _XFY; }
    void Y(double v) { _XFY = v; }
    double Z() const { return _XFZ; }
    void Z(double v) { _XFZ = v; }

    // "x,y,z" and "x,y": plain decimals with "." and no exponent, so that
    // FROMSTRING reads them back exactly.
    std::string ASSTRING() const;
    std::string ASSTRING2D() const;
    bool FROMSTRING(std::string_view text);
    bool FROMPOINT(const OXGPOINT3D& point);
    bool POINTEQUAL(const OXGPOINT3D& point) const;
    double DISTANCE(const OXGPOINT3D& point) const;
};
// Three coordinates and nothing else: outlines and detector grids hold
// points by the hundred thousand. What a caller attaches lives beside them.
static_assert(sizeof(OXGPOINT3D) == 3 * sizeof(double));

// A line through two points in the normal form A*x + B*y = C.
class OXGLINE {
public:
    OXGLINE(const OXGPOINT3D& first, const OXGPOINT3D& second);

    OXGPOINT3D _XOP1;
    OXGPOINT3D _XOP2;
    double _XFA = 0.0;
    double _XFB = 0.0;
    double _XFC = 0.0;

    // False (and A = B = C = 0) when the two points nearly coincide.
    bool GETHN();
    // The intersection with the other line, kept within the other line's
    // segment; with `segment` also within this one. Nothing for parallels.
    std::optional<OXGPOINT3D> INTERS(const OXGLINE& other, bool segment = false) const;
};

double OXGDISTANCE2D(const OXGPOINT3D& first, const OXGPOINT3D& second, bool legs = false);
double OXGDISTANCE3D(const OXGPOINT3D& first, const OXGPOINT3D& second, bool legs = false);
double OXGANGLE2D(const OXGPOINT3D& from, const OXGPOINT3D& to);
double OXGANGLE3D(const OXGPOINT3D& from, const OXGPOINT3D& to);
OXGPOINT3D OXGPOLAR2D(const OXGPOINT3D& point, double distance, double angle);
double OXGRAD(double degrees);
double OXGGRAD(double radians);
// Does not close the outline: repeat the first point at the end.
double OXGAREA(const std::vector<OXGPOINT3D>& points);
bool OXGPOINTONLINE(const OXGPOINT3D& start, const OXGPOINT3D& end, const OXGPOINT3D& point);
// The polygon is texts[first-1 .. size-2] (1-based first index, the last
// element left out); at most 1000 texts are looked at.
bool OXGPOINTINREGION(const std::string& point, const std::vector<std::string>& texts, int first);

}  // namespace tamo::common

// The fitting generator's offsets and its angle, number and point helpers:
// node points moved onto the raceways' centre lines, the tolerances that
// decide which runs are parallel and which points coincide, levels, and the
// plan outline of vertical fittings.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/numtext.h"
#include "common/strings.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

common::OXGPOINT3D offsetPoint(const std::string& text) { return routePoint(text); }

// Without any blank, in upper case.
std::string offsetIdKey(const std::string& id) {
    std::string key;
    for (const char c : id)
        if (c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

bool OXTRDBGEN::OFFSET() {
    for (OXTRNODEROW& row : _XANODEROWS) {
        common::OXGPOINT3D p = offsetPoint(row.point);
        // Directions already handled at this node, as computed (-180 to 180):
        // an opposite run counts as the same direction only when the stored
        // one lies between 0 and 180.
        std::vector<double> handled;
        for (const std::string& piece : common::GETSTRWORDSDELIMITER(row.edges, ',')) {
            const double number = num::val(common::trimSpaces(piece));
            if (!(number > -2e9 && number < 2e9)) continue;
            const int index = static_cast<int>(number);
            const OXTREDGEROW* it = edgeRowByNumber(index);
            if (!it) continue;
            if (it->offset1 == it->offset2) continue;
            const double d = common::OXGGRAD(common::OXGANGLE2D(offsetPoint(it->from), offsetPoint(it->to)));
            const bool seen = std::any_of(handled.begin(), handled.end(), [&](double e) {
                return FLOATSEQUAL(e, d) || FLOATSEQUAL(e, NORMANGLE(d + 180.0));
            });
            if (seen) continue;
            handled.push_back(d);
            const bool left = it->offset1 > 0;
            const double phi = NORMANGLE(left ? d + 90.0 : d - 90.0);
            const double distance = (left ? it->offset1 : it->offset2) * _XFSCALEFACTOR * 0.5;
            const double z = p._XFZ;
            p = common::OXGPOLAR2D(p, distance, common::OXGRAD(phi));
            p._XFZ = z;
        }
        row.point = p.ASSTRING();
    }
    return true;
}

double OXTRDBGEN::NORMANGLE(double angle) {
    // One step each way, so angles further out stay out of range.
    if (angle >= 359.99) angle -= 360.0;
    if (angle < -0.01) angle += 360.0;
    return angle;
}

bool OXTRDBGEN::POINTSEQUAL(const common::OXGPOINT3D& p, const common::OXGPOINT3D& q) {
    return std::abs(p._XFX - q._XFX) <= 0.005 && std::abs(p._XFY - q._XFY) <= 0.005 &&
           std::abs(p._XFZ - q._XFZ) <= 0.005;
}

double OXTRDBGEN::DELTAZ(double angle, double value) {
    if (ANGLESEQUAL(angle, 90)) return value;
    if (ANGLESEQUAL(angle, 270)) return -value;
    if (angle >= 90 && angle <= 270) value = -value;
    const double a = common::OXGRAD(angle);
    return value * std::sin(a) / std::cos(a);
}

std::string OXTRDBGEN::SETZZERO(const std::string& point) {
    common::OXGPOINT3D p = offsetPoint(point);
    p._XFZ = 0;
    return p.ASSTRING();
}

std::string OXTRDBGEN::SETLEVEL(const std::string& point) const {
    return _XL2D ? SETZZERO(point) : common::trimSpaces(point);
}

bool OXTRDBGEN::GET2DEXTENDS(OXTRDEVICE& device, const std::string& id) const {
    const std::string key = offsetIdKey(id);
    if (key != "TEE_VERT") {
        if (!ISVERTICALHINGE(key) && !ISHINGE(key)) return true;
        if (key != "OFFSET_U" && key != "OFFSET_D" && device._XAINFOLINES.size() != 2) return true;
    }
    // A vertical part that came without any info line has no ends to draw
    // between: it is left as it is.
    if (device._XAINFOLINES.empty() || !device._XAINFOLINES.front() || !device._XAINFOLINES.back()) return true;
    const OXTRINFOLINE& first = *device._XAINFOLINES.front();
    const OXTRINFOLINE& last = *device._XAINFOLINES.back();
    device._XC2DPOINT1 = SETZZERO(first._XOLINE._XOP2.ASSTRING());
    device._XC2DPOINT2 = SETZZERO(last._XOLINE._XOP2.ASSTRING());
    device._XF2DWIDTH = first._XFOFFSET1 + first._XFOFFSET2;
    device._XL2DSTRAIGHT = true;
    return true;
}

bool OXTRDBGEN::ROTATEPOINT(common::OXGPOINT3D& point, double angle) const {
    const double a = common::OXGRAD(angle);
    const double x = point._XFX, y = point._XFY;
    point._XFX = (x * std::cos(a) - y * std::sin(a)) * _XFSCALEFACTOR;
    point._XFY = (x * std::sin(a) + y * std::cos(a)) * _XFSCALEFACTOR;
    return true;
}

bool OXTRDBGEN::ISVERTICALHINGE(const std::string& id) {
    const std::string key = offsetIdKey(id);
    if (key.rfind("HINGE_VAR", 0) == 0) return false;
    if (key.rfind("HINGE", 0) == 0) return true;
    return key == "OFFSET_U" || key == "OFFSET_D";
}

}  // namespace tamo::raceways

// Point in polygon by quadrant winding.
#include "ox_c2.h"

#include "guard.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Point {
    double x = 0, y = 0;
};

// The leading number of a token, as atof reads it but independent of locale;
// a token that is not numeric reads as 0.
double toNumber(std::string_view token) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

// "x,y[,z]" or "x y [z]": a blank or a comma ends a number; a run of them
// counts as one separator.
Point parsePoint(const char* text) {
    double values[3] = {0, 0, 0};
    int n = 0;
    std::string token;
    auto flush = [&] {
        if (!token.empty() && n < 3) values[n++] = toNumber(token);
        token.clear();
    };
    for (const char* p = text ? text : ""; *p && n < 3; ++p) {
        if (*p == ' ' || *p == ',')
            flush();
        else
            token += *p;
    }
    flush();
    return {values[0], values[1]};
}

int quadrant(const Point& a, const Point& p) {
    if (a.x > p.x) return a.y > p.y ? 0 : 3;
    return a.y > p.y ? 1 : 2;
}

}  // namespace

extern "C" int16_t PointInRegion(const char* point, const char* const* polygon, int32_t count) {
    return tamo::oxc2::guarded<int16_t>(0, [&]() -> int16_t {
        if (!polygon || count < 1) return 0;
        const Point p = parsePoint(point);
        std::vector<Point> ring;
        ring.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) ring.push_back(parsePoint(polygon[i]));

        int16_t sum = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point& a = ring[i];
            const Point& b = ring[(i + 1) % ring.size()];
            int d = quadrant(b, p) - quadrant(a, p);
            if (d == 3)
                d = -1;
            else if (d == -3)
                d = 1;
            else if (d == 2 || d == -2) {
                // a and b lie on opposite sides of the horizontal through p
                const double xc = b.x - (a.x - b.x) / (a.y - b.y) * (b.y - p.y);
                if (p.x < xc) d = -d;
            }
            sum = static_cast<int16_t>(sum + d);
        }
        return (sum == 4 || sum == -4) ? 1 : 0;
    });
}

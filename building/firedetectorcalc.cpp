#include "building/firedetectorcalc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxiobject.h"

namespace tamo::building {

namespace {

// Integer part plus one when the rest exceeds the tolerance (drawing units).
long fdcParts(double length, double side) {
    if (!(side > 0.0) || !(length > 0.0)) return 0;
    const double whole = std::floor(length / side);
    const double rest = length - whole * side;
    return static_cast<long>(whole) + (rest > 0.1 ? 1 : 0);
}

long fdcCeil(double quotient) {
    if (!(quotient > 0.0)) return 0;
    return static_cast<long>(std::ceil(quotient));
}

std::string fdcNumText(double value) {
    std::string s = num::str(value, 40, num::defaultDecimals());
    return common::trimSpaces(s);
}

// A wall as it is indexed: its coordinates (x1, y1, z1, x2, y2, z2), which
// tell whether the walls are those indexed, and then its normal form (a, b,
// c), read by the crossings without the wall itself.
constexpr std::size_t kFdcCoords = 6;
constexpr std::size_t kFdcPerWall = 9;

// Whether the numbers are the same to the bit (0 and -0 differ, a value that
// is no number equals itself): what was indexed is known by its bits.
bool fdcSameBits(const double* a, const double* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
    return true;
}

// A point of an earlier room written over in place, as OXGPOINT3D(x, y, z)
// would make it.
void fdcPut(OXGPOINT3D& p, double x, double y, double z = 0.0) {
    p._XFX = x;
    p._XFY = y;
    p._XFZ = z;
}

// Writes a list of lines over the one an earlier room left, from the first
// line on, as OXGLINE(a, b) makes them: destroying the lines and building
// them anew costs calls per point on large rooms. finish() drops the rest.
class FdcLineWriter {
public:
    explicit FdcLineWriter(std::vector<OXGLINE>& lines) : lines_(lines) {}
    void put(const OXGPOINT3D& a, const OXGPOINT3D& b) { put(a._XFX, a._XFY, a._XFZ, b._XFX, b._XFY, b._XFZ); }
    void put(double x1, double y1, double z1, double x2, double y2, double z2) {
        if (used_ < lines_.size()) {
            OXGLINE& l = lines_[used_];
            fdcPut(l._XOP1, x1, y1, z1);
            fdcPut(l._XOP2, x2, y2, z2);
            l.GETHN();
        } else {
            lines_.emplace_back(OXGPOINT3D(x1, y1, z1), OXGPOINT3D(x2, y2, z2));
        }
        ++used_;
    }
    void finish() { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(used_), lines_.end()); }
    // Room for so many lines at once: a first calculation's lists are not
    // moved to fresh memory again and again as they grow.
    void expect(long count) {
        if (count > 0 && lines_.capacity() < static_cast<std::size_t>(count))
            lines_.reserve(static_cast<std::size_t>(count));
    }

private:
    std::vector<OXGLINE>& lines_;
    std::size_t used_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- position check

void BMACHECKPOSITION::INIT(const std::vector<OXGPOINT3D>& region, long linesX, long linesY, double areaX, double areaY,
                            double minWallDistance, long minInsertPoints, double roomX, double roomY) {
    _XAREGION = region;
    _XILINESX = linesX;
    _XILINESY = linesY;
    _XFAREAX = areaX;
    _XFAREAY = areaY;
    _XFMINWALLDISTANCE = minWallDistance;
    _XIMININSERTPOINTS = minInsertPoints;
    _XFROOMDIMX = roomX;
    _XFROOMDIMY = roomY;
    _XLCHANGEAREA = false;
}

bool BMACHECKPOSITION::CALC() {
    // The steps below change neither the walls nor the room's box: their
    // indexes are checked against them once, by the first step that asks.
    struct Calculating {
        BMACHECKPOSITION& check;
        explicit Calculating(BMACHECKPOSITION& c) : check(c) { check.calculating_ = true; }
        ~Calculating() { check.calculating_ = check.wallsChecked_ = false; }
    } calculating(*this);
    wallsChecked_ = false;
    // An outline needs three distinct corners to enclose anything.
    std::vector<OXGPOINT3D> distinct;
    for (const auto& p : _XAREGION) {
        if (distinct.size() >= 3) break;
        if (std::none_of(distinct.begin(), distinct.end(), [&](const OXGPOINT3D& q) { return q.POINTEQUAL(p); }))
            distinct.push_back(p);
    }
    if (distinct.size() < 3) return false;
    if (!POINTSTOWALLS() || !GETMAXROOMEXT()) return false;
    if (!(_XFEXTENTX > 0.0) || !(_XFEXTENTY > 0.0) || _XILINESX < 1 || _XILINESY < 1) return false;
    // The places are kept off the walls as they are laid, in one pass over
    // them; only when too few came out are they spread anew and checked.
    if (!CALCHLINESMAXROOMEXT() || !CALCHLINES() || !layPlaces(true)) return false;
    if (static_cast<long>(_XAINSERTPOINTS.size()) < _XIMININSERTPOINTS) {
        if (_XAINSERTPOINTS.empty()) return false;  // nothing to spread over the room
        _XAINSERTPOINTS.front() = firstLaid_;
        if (!SETMINITEMS()) return false;
        if (_XAINSERTPOINTS.empty()) return false;
        return CHECKWALLDISTANCE();
    }
    return !_XAINSERTPOINTS.empty();
}

bool BMACHECKPOSITION::POINTSTOWALLS() {
    // Whether the walls come out as those indexed last is noted on the way
    // (from the corners, read anyway), so that a calculation need not read
    // the walls again to find out.
    const std::size_t count = _XAREGION.size() > 0 ? _XAREGION.size() - 1 : 0;
    wallsAsIndexed_ = indexedWalls_.size() == kFdcPerWall * count;
    FdcLineWriter walls(_XAWAENDE);
    walls.expect(static_cast<long>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const OXGPOINT3D &a = _XAREGION[i], &b = _XAREGION[i + 1];
        if (wallsAsIndexed_) {
            const double c[kFdcCoords] = {a._XFX, a._XFY, a._XFZ, b._XFX, b._XFY, b._XFZ};
            wallsAsIndexed_ = fdcSameBits(c, indexedWalls_.data() + kFdcPerWall * i, kFdcCoords);
        }
        walls.put(a, b);
    }
    walls.finish();
    return true;
}

bool BMACHECKPOSITION::GETMAXROOMEXT() {
    if (_XAREGION.empty()) return false;
    double minX = _XAREGION[0].X(), maxX = minX, minY = _XAREGION[0].Y(), maxY = minY;
    for (const auto& p : _XAREGION) {
        minX = std::min(minX, p.X());
        maxX = std::max(maxX, p.X());
        minY = std::min(minY, p.Y());
        maxY = std::max(maxY, p.Y());
    }
    _XMINROOMEXT = OXGPOINT3D(minX, minY);
    _XMAXROOMEXT = OXGPOINT3D(maxX, maxY);
    _XFEXTENTX = maxX - minX;
    _XFEXTENTY = maxY - minY;
    return true;
}

bool BMACHECKPOSITION::CALCHLINESMAXROOMEXT() {
    FdcLineWriter rows(_XAHLINESX), columns(_XAHLINESY);
    rows.expect(_XILINESX);
    columns.expect(_XILINESY);
    const double stepY = _XFEXTENTY / static_cast<double>(_XILINESX);
    for (long k = 0; k < _XILINESX; ++k) {
        const double y = _XMINROOMEXT.Y() + stepY / 2.0 + static_cast<double>(k) * stepY;
        rows.put(_XMINROOMEXT.X(), y, 0.0, _XMAXROOMEXT.X(), y, 0.0);
    }
    const double stepX = _XFEXTENTX / static_cast<double>(_XILINESY);
    for (long k = 0; k < _XILINESY; ++k) {
        const double x = _XMINROOMEXT.X() + stepX / 2.0 + static_cast<double>(k) * stepX;
        columns.put(x, _XMINROOMEXT.Y(), 0.0, x, _XMAXROOMEXT.Y(), 0.0);
    }
    rows.finish();
    columns.finish();
    return true;
}

namespace {
// The first position in the ascending values whose value is not below v,
// as std::lower_bound finds it, searched outwards from a guess: about the
// logarithm of the distance to the guess instead of the whole length.
std::size_t fdcLowerBoundFrom(std::span<const double> a, double v, std::size_t guess) {
    const std::size_t n = a.size();
    std::size_t lo = std::min(guess, n), hi = lo;
    if (lo < n && a[lo] < v) {
        // Past the guess: the answer lies above lo.
        ++lo;
        hi = lo;
        for (std::size_t step = 1; hi < n && a[hi] < v; step *= 2) {
            lo = hi + 1;
            hi = std::min(n, lo + step);
        }
    } else {
        // At or before the guess: the answer is at most hi.
        for (std::size_t step = 1; lo > 0 && !(a[lo - 1] < v); step *= 2) {
            hi = lo - 1;
            lo = hi >= step ? hi - step : 0;
        }
    }
    return static_cast<std::size_t>(
        std::lower_bound(a.begin() + static_cast<std::ptrdiff_t>(lo), a.begin() + static_cast<std::ptrdiff_t>(hi), v) -
        a.begin());
}

}  // namespace

void BMACHECKPOSITION::WallIndex::reset(bool axisY, double widen) {
    alongY = axisY;
    margin = widen;
    measured = finite = built = false;
    lowSorted = sweepStarted = false;
    passedOver = 0;
    lastAt = 0;
}

void BMACHECKPOSITION::WallIndex::measure(std::span<const double> all) {
    // Each wall's extent along the axis, side by side: the passes below
    // read two numbers a wall, not the wall.
    const std::size_t wallCount = all.size() / kFdcPerWall;
    const std::size_t along = alongY ? 1 : 0;
    extent.resize(2 * wallCount);
    for (std::size_t i = 0; i < wallCount; ++i) {
        const double* w = all.data() + kFdcPerWall * i;
        extent[2 * i] = std::min(w[along], w[3 + along]) - margin;
        extent[2 * i + 1] = std::max(w[along], w[3 + along]) + margin;
    }
    finite = std::all_of(extent.begin(), extent.end(), [](double v) { return std::isfinite(v); });
    measured = true;
}

void BMACHECKPOSITION::WallIndex::build() {
    const std::size_t wallCount = extent.size() / 2;
    built = true;
    // Each extent's slot: found by one sort of the extents with their
    // places, not by a search per wall and pass. Values that are no number
    // order nothing: there the ends are sorted and searched.
    slotOfEnd.resize(finite ? extent.size() : 0);
    if (finite) {
        byValue.resize(extent.size());
        for (std::size_t e = 0; e < extent.size(); ++e) byValue[e] = {extent[e], static_cast<std::uint32_t>(e)};
        std::sort(byValue.begin(), byValue.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        ends.clear();
        for (const auto& [v, e] : byValue) {
            if (ends.empty() || ends.back() != v) ends.push_back(v);
            slotOfEnd[e] = static_cast<std::uint32_t>(2 * (ends.size() - 1));
        }
    } else {
        ends.assign(extent.begin(), extent.end());
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    }
    // Slot 2k is the end k itself, slot 2k+1 the open gap after it.
    slotCount = ends.empty() ? 0 : static_cast<int>(2 * ends.size() - 1);
    // The tree is laid out from the leaves up: slot k is node slotCount + k,
    // node j covers what its children 2j and 2j + 1 cover. A wall goes to
    // the few nodes that together cover its slots exactly, found from the
    // two ends inwards.
    const std::size_t leaves = static_cast<std::size_t>(std::max(slotCount, 0));
    const std::size_t nodeCount = 2 * leaves;
    auto slotOf = [&](std::size_t e) {
        if (!slotOfEnd.empty()) return static_cast<std::size_t>(slotOfEnd[e]);
        return static_cast<std::size_t>(2 * (std::lower_bound(ends.begin(), ends.end(), extent[e]) - ends.begin()));
    };
    // Twice over the walls: first counting each node's walls, then placing
    // them, so that all lists lie in one array.
    first.assign(nodeCount + 1, 0);
    walls.clear();
    for (const bool place : {false, true}) {
        if (place) {
            int sum = 0;
            for (int& f : first) {
                const int count = f;
                f = sum;
                sum += count;
            }
            walls.resize(static_cast<std::size_t>(sum));
        }
        // Walls go in ascending order, so every node's list stays ascending.
        for (std::size_t i = 0; i < wallCount; ++i) {
            const auto put = [&](std::size_t node) {
                if (place)
                    walls[static_cast<std::size_t>(first[node]++)] = static_cast<int>(i);
                else
                    ++first[node];
            };
            // Slots from .. to, both included.
            for (std::size_t l = slotOf(2 * i) + leaves, r = slotOf(2 * i + 1) + leaves + 1; l < r; l /= 2, r /= 2) {
                if (l % 2 == 1) put(l++);
                if (r % 2 == 1) put(--r);
            }
        }
    }
    // Placing moved each start to the next node's: back by one node.
    for (std::size_t k = nodeCount; k > 0; --k) first[k] = first[k - 1];
    first[0] = 0;
}

void BMACHECKPOSITION::WallIndex::stabbing(std::span<const double> all, double value, FdcUnsetVector<int>& found,
                                           FdcUnsetVector<int>& merged) {
    found.clear();
    if (!measured) measure(all);
    const std::size_t wallCount = extent.size() / 2;
    // A scan reads each wall's extent once; building the tree sorts them,
    // and the tree still hands over every wall it finds. So the tree pays
    // only for the walls a scan passes over: it is built once the scans
    // have passed over as many as building it costs (a row through every
    // bay of a long room finds half the walls, and stays a scan). Sorting
    // and placing a wall costs about four scans of it per halving of the
    // walls (a comb of 258 walls: 3 us to build, 0.1 us a scan).
    const std::size_t buildCost = 4 * static_cast<std::size_t>(std::bit_width(2 * wallCount + 1)) * wallCount;
    if (!built && finite && passedOver < buildCost) {
        // Without a branch per wall: every wall is written, the next one
        // over it where it does not hold the value.
        found.resize(wallCount + 1);
        std::size_t n = 0;
        for (std::size_t i = 0; i < wallCount; ++i) {
            found[n] = static_cast<int>(i);
            n += static_cast<std::size_t>(extent[2 * i] <= value) &
                 static_cast<std::size_t>(value <= extent[2 * i + 1]);
        }
        found.resize(n);
        passedOver += wallCount - n;
        return;
    }
    if (!built) build();
    if (slotCount == 0 || !(value >= ends.front()) || !(value <= ends.back())) return;
    // Ordered ends (all numbers) are searched outwards from the last look-up.
    const std::size_t near = finite ? fdcLowerBoundFrom(ends, value, lastAt)
                                    : static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), value) -
                                                               ends.begin());
    lastAt = near;
    const auto at = ends.begin() + static_cast<std::ptrdiff_t>(near);
    const int k = static_cast<int>(near);
    const int slot = *at == value ? 2 * k : 2 * k - 1;
    // Each node's walls ascend, and no wall lies in two nodes of one path:
    // the lists merged one after the other give what sorting them gives.
    for (std::size_t node = static_cast<std::size_t>(slotCount) + static_cast<std::size_t>(slot); node >= 1;
         node /= 2) {
        const auto from = walls.begin() + first[node];
        const auto to = walls.begin() + first[node + 1];
        if (from == to) continue;
        if (found.empty() || found.back() < *from) {
            found.insert(found.end(), from, to);
        } else {
            merged.resize(found.size() + static_cast<std::size_t>(to - from));
            std::merge(found.begin(), found.end(), from, to, merged.begin());
            found.swap(merged);
        }
    }
}

namespace {
// How many times over the sweeps of one set of walls may pass them.
constexpr std::size_t kRestarts = 16;
}  // namespace

bool BMACHECKPOSITION::WallIndex::sweepable(std::span<const double> all) {
    if (!measured) measure(all);
    return finite;
}

bool BMACHECKPOSITION::WallIndex::sweeping(std::span<const double> all, double value, std::span<const int>& found) {
    found = {};
    if (!sweepable(all)) return false;
    if (std::isnan(value)) return true;
    if (!lowSorted) {
        const std::size_t wallCount = extent.size() / 2;
        byLow.resize(wallCount);
        for (std::size_t i = 0; i < wallCount; ++i) byLow[i] = {extent[2 * i], static_cast<std::uint32_t>(i)};
        std::sort(byLow.begin(), byLow.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        lowSorted = true;
        sweepStarted = false;
        sweptTotal = 0;
    }
    // A value below the last one starts the sweep over, as long as the
    // sweeps have passed the walls no more than a few times over; after
    // that the tree answers such values.
    if (sweepStarted && value < sweptTo) {
        if (sweptTotal > kRestarts * byLow.size()) return false;
        sweepStarted = false;
    }
    if (!sweepStarted) {
        swept = 0;
        active.clear();
        sweepStarted = true;
    }
    sweptTo = value;
    // Walls ending below the value end below every later one too: those
    // passed are kept only while they reach it.
    const std::size_t from = swept;
    for (; swept < byLow.size() && byLow[swept].first <= value; ++swept) {
        const std::uint32_t w = byLow[swept].second;
        if (!(value <= extent[2 * static_cast<std::size_t>(w) + 1])) continue;
        const int wall = static_cast<int>(w);
        active.insert(std::upper_bound(active.begin(), active.end(), wall), wall);
    }
    sweptTotal += swept - from;
    std::size_t kept = 0;
    for (const int w : active)
        if (value <= extent[2 * static_cast<std::size_t>(w) + 1]) active[kept++] = w;
    active.resize(kept);
    found = active;
    return true;
}

void BMACHECKPOSITION::indexWalls() {
    // The steps of one calculation ask for the same walls again: their
    // indexes and the crossings found so far stay.
    if (wallsChecked_) return;
    wallsChecked_ = calculating_;
    // Compared by their bits: the walls' coordinates, side by side.
    const double box[] = {_XMINROOMEXT.X(), _XMINROOMEXT.Y(), _XMAXROOMEXT.X(), _XMAXROOMEXT.Y()};
    constexpr std::size_t kPerWall = kFdcPerWall;
    const auto wallAt = [&](std::size_t i, double* to) {
        const OXGLINE& w = _XAWAENDE[i];
        const double c[kPerWall] = {w._XOP1._XFX, w._XOP1._XFY, w._XOP1._XFZ, w._XOP2._XFX, w._XOP2._XFY,
                                    w._XOP2._XFZ, w._XFA,       w._XFB,       w._XFC};
        std::memcpy(to, c, sizeof c);
    };
    bool same = !indexedBox_.empty() && fdcSameBits(box, indexedBox_.data(), std::size(box)) &&
                indexedWalls_.size() == kPerWall * _XAWAENDE.size();
    // A calculation wrote the walls itself just before and noted whether
    // they are those indexed.
    if (calculating_ && same) same = wallsAsIndexed_;
    for (std::size_t i = 0; same && !calculating_ && i < _XAWAENDE.size(); ++i) {
        double c[kPerWall];
        wallAt(i, c);
        same = fdcSameBits(c, indexedWalls_.data() + kPerWall * i, kPerWall);
    }
    if (same) return;
    indexedBox_.assign(std::begin(box), std::end(box));
    indexedWalls_.resize(kPerWall * _XAWAENDE.size());
    // A margin far above the rounding of a crossing's coordinate along the
    // wall, so that no wall a crossing could lie on is left out.
    double largest = 1.0;
    for (std::size_t i = 0; i < _XAWAENDE.size(); ++i) {
        double* w = indexedWalls_.data() + kPerWall * i;
        wallAt(i, w);
        largest = std::max({largest, std::fabs(w[0]), std::fabs(w[1]), std::fabs(w[3]), std::fabs(w[4])});
    }
    const double margin = largest * 1e-9;
    wallsByY_.reset(true, margin);
    wallsByX_.reset(false, margin);
    rowCrossings_.clear();
    columnCrossings_.clear();
}

namespace {
// The rows the wall-distance check holds at once: a room's places lie in a
// few dozen rows (the table's index is the top byte of a mixed key).
constexpr std::size_t kFdcRowFingers = 256;

// How many look-ups ahead a slot is fetched.
constexpr std::size_t kFdcAhead = 8;

std::uint64_t fdcKey(double v) {
    std::uint64_t k = 0;
    std::memcpy(&k, &v, sizeof k);
    return k;
}
}  // namespace

// The crossings of the line with the given walls, taken in wall order
// before sorting, as a scan of every wall would find them; into found_.
// Each crossing as OXGLINE::INTERS finds it, from the walls' copies in
// the index (their coordinates and normal form), so that a row reads a few
// numbers a wall instead of the wall.
void BMACHECKPOSITION::crossings(double a, double b, double c, std::span<const int> walls, bool alongY) {
    found_.clear();
    for (const int i : walls) {
        const double* w = indexedWalls_.data() + kFdcPerWall * static_cast<std::size_t>(i);
        const double oa = w[6], ob = w[7], oc = w[8];
        const double det = a * ob - oa * b;
        if (std::fabs(det) < 0.0001) continue;
        const double x = (ob * c - b * oc) / det, y = (a * oc - oa * c) / det;
        if ((x > w[0] && x > w[3]) || (x < w[0] && x < w[3])) continue;
        if ((y > w[1] && y > w[4]) || (y < w[1] && y < w[4])) continue;
        found_.push_back(alongY ? y : x);
    }
    // Walls met in order along the line (the usual outline) need no sort;
    // strictly so, so that equal values (0 and -0) or values that are no
    // number are ordered by the sort as before.
    const auto begin = found_.begin(), end = found_.end();
    if (std::adjacent_find(begin, end, [](double p, double q) { return !(p < q); }) == end) return;
    if (std::adjacent_find(begin, end, [](double p, double q) { return !(p > q); }) == end) {
        std::reverse(found_.begin(), found_.end());
        return;
    }
    std::sort(found_.begin(), found_.end());
}

std::size_t BMACHECKPOSITION::CrossingCache::mix(std::uint64_t k) {
    // Round numbers differ only in their high bits.
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
}

const BMACHECKPOSITION::CrossingCache::Place* BMACHECKPOSITION::CrossingCache::find(std::uint64_t key) {
    if (hasLast_ && key == lastKey_) return &last_;
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.list == 0) return nullptr;
        if (s.key == key) {
            lastKey_ = key;
            last_ = lists_[s.list - 1];
            hasLast_ = true;
            return &last_;
        }
    }
}

void BMACHECKPOSITION::CrossingCache::prefetch(std::uint64_t key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[mix(key) & (slots_.size() - 1)]);
}

void BMACHECKPOSITION::CrossingCache::expect(std::size_t more) {
    const std::size_t held = lists_.size();
    std::size_t size = std::max<std::size_t>(64, slots_.size());
    while (2 * (held + more) > size) size *= 2;
    if (size > slots_.size()) grow(size);
    lists_.reserve(held + more);
}

void BMACHECKPOSITION::CrossingCache::grow(std::size_t size) {
    // Rehashed through a second table that is kept as well.
    grown_.assign(size, Slot{});
    grown_.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : grown_) {
        if (s.list == 0) continue;
        std::size_t i = mix(s.key) & mask;
        while (slots_[i].list != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

BMACHECKPOSITION::CrossingCache::Place BMACHECKPOSITION::CrossingCache::add(std::uint64_t key,
                                                                            const std::vector<double>& list) {
    const std::size_t held = lists_.size();
    if (2 * (held + 1) > slots_.size()) grow(std::max<std::size_t>(64, 2 * slots_.size()));
    // As many lists as the table takes before it grows.
    if (lists_.capacity() < slots_.size() / 2) lists_.reserve(slots_.size() / 2);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = mix(key) & mask;
    while (slots_[i].list != 0) i = (i + 1) & mask;
    double* to = room(list.size());
    std::copy(list.begin(), list.end(), to);
    used_ += list.size();
    const Place p{to, list.size()};
    lists_.push_back(p);
    allFinite_ = allFinite_ && std::all_of(list.begin(), list.end(), [](double v) { return std::isfinite(v); });
    slots_[i] = Slot{key, static_cast<std::uint32_t>(held + 1)};
    lastKey_ = key;
    last_ = p;
    hasLast_ = true;
    return p;
}

double* BMACHECKPOSITION::CrossingCache::room(std::size_t count) {
    while (block_ < blocks_.size() && blocks_[block_].size - used_ < count) {
        ++block_;
        used_ = 0;
    }
    if (block_ == blocks_.size()) {
        // Left unset: only what the lists write is touched.
        const std::size_t size = std::max({std::size_t{1024}, count, blocks_.empty() ? 0 : 2 * blocks_.back().size});
        blocks_.push_back(Block{std::unique_ptr<double[]>(new double[size]), size});
        used_ = 0;
    }
    return blocks_[block_].values.get() + used_;
}

void BMACHECKPOSITION::CrossingCache::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    lists_.clear();
    // The next room's lists go into one block as large as all of them.
    if (blocks_.size() > 1) {
        std::size_t total = 0;
        for (const Block& b : blocks_) total += b.size;
        blocks_.clear();
        blocks_.push_back(Block{std::unique_ptr<double[]>(new double[total]), total});
    }
    block_ = used_ = 0;
    allFinite_ = true;
    ++room_;
    hasLast_ = false;
}

BMACHECKPOSITION::Crossings BMACHECKPOSITION::crossingsX(double y) {
    if (const auto* hit = rowCrossings_.find(fdcKey(y))) return rowCrossings_.at(*hit);
    const OXGLINE line(OXGPOINT3D(_XMINROOMEXT.X(), y), OXGPOINT3D(_XMAXROOMEXT.X(), y));
    wallsByY_.stabbing(indexedWalls_, y, stabbed_, mergedWalls_);
    crossings(line._XFA, line._XFB, line._XFC, stabbed_, false);
    return rowCrossings_.at(rowCrossings_.add(fdcKey(y), found_));
}

BMACHECKPOSITION::CrossingCache::Place BMACHECKPOSITION::columnPlace(double x, bool ascending) {
    if (const auto* hit = columnCrossings_.find(fdcKey(x))) return *hit;
    // The column from the box's bottom to its top, in normal form as
    // OXGLINE makes it: at a finite x its direction is the box's height
    // alone, worked out once per box, and only c is left to find.
    const double y1 = _XMINROOMEXT.Y(), y2 = _XMAXROOMEXT.Y();
    double a = 0.0, b = 0.0, c = 0.0;
    if (std::isfinite(x)) {
        const double ends[] = {y1, y2};
        if (!columnForm_.held || !fdcSameBits(ends, columnForm_.ends, 2)) {
            // As GETHN finds it with no run along x (x - x is 0).
            const double dy = y2 - y1, s = 0.0 * 0.0 + dy * dy;
            columnForm_ = ColumnForm{};
            columnForm_.ends[0] = y1;
            columnForm_.ends[1] = y2;
            columnForm_.flat = s < 0.001;
            if (!columnForm_.flat) {
                const double l = std::sqrt(s);
                columnForm_.a = -dy / l;
                columnForm_.b = 0.0 / l;
                columnForm_.turned = columnForm_.a < 0.0 || (columnForm_.a == 0.0 && columnForm_.b < 0.0);
            }
            columnForm_.held = true;
        }
        if (!columnForm_.flat) {
            a = columnForm_.a;
            b = columnForm_.b;
            c = a * x + b * y1;
            if (columnForm_.turned) {
                a = -a;
                b = -b;
                c = -c;
            }
        }
    } else {
        const OXGLINE line(OXGPOINT3D(x, y1), OXGPOINT3D(x, y2));
        a = line._XFA;
        b = line._XFB;
        c = line._XFC;
    }
    if (std::span<const int> swept; ascending && wallsByX_.sweeping(indexedWalls_, x, swept)) {
        crossings(a, b, c, swept, true);
    } else {
        wallsByX_.stabbing(indexedWalls_, x, stabbed_, mergedWalls_);
        crossings(a, b, c, stabbed_, true);
    }
    return columnCrossings_.add(fdcKey(x), found_);
}

BMACHECKPOSITION::Crossings BMACHECKPOSITION::crossingsY(double x) { return columnCrossings_.at(columnPlace(x)); }

bool BMACHECKPOSITION::CALCHLINES() {
    indexWalls();
    // Sized once from the crossings (kept for the fill below), so that the
    // runs are not moved to fresh memory as the lists grow; the columns in
    // x order, looked up a few ahead so that their slots are at hand.
    std::size_t runsX = 0, runsY = 0;
    for (const auto& h : _XAHLINESX) runsX += crossingsX(h._XOP1.Y()).size() / 2;
    lineColumns_.resize(_XAHLINESY.size());
    columnCrossings_.expect(_XAHLINESY.size());
    for (std::size_t k = 0; k < _XAHLINESY.size(); ++k) {
        if (k + kFdcAhead < _XAHLINESY.size()) columnCrossings_.prefetch(fdcKey(_XAHLINESY[k + kFdcAhead]._XOP1.X()));
        lineColumns_[k] = columnPlace(_XAHLINESY[k]._XOP1.X(), true);
        runsY += lineColumns_[k].count / 2;
    }
    _XALINESX.reserve(runsX);
    _XALINESY.reserve(runsY);
    FdcLineWriter runsAlongX(_XALINESX), runsAlongY(_XALINESY);
    for (const auto& h : _XAHLINESX) {
        const double y = h._XOP1.Y();
        const auto xs = crossingsX(y);
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) runsAlongX.put(xs[i], y, 0.0, xs[i + 1], y, 0.0);
    }
    for (std::size_t k = 0; k < _XAHLINESY.size(); ++k) {
        const double x = _XAHLINESY[k]._XOP1.X();
        const auto ys = columnCrossings_.at(lineColumns_[k]);
        for (std::size_t i = 0; i + 1 < ys.size(); i += 2) runsAlongY.put(x, ys[i], 0.0, x, ys[i + 1], 0.0);
    }
    runsAlongX.finish();
    runsAlongY.finish();
    return true;
}

bool BMACHECKPOSITION::CALCNEWBMAINSERTPOINTS() { return layPlaces(false); }

bool BMACHECKPOSITION::layPlaces(bool shifted) {
    const auto [q, r] = fieldSides();
    layCandidates(q);
    const std::size_t candidates = candX_.size();
    // Candidates are counted in 32 bits below (a room's never come near).
    if (candidates > std::numeric_limits<Index>::max()) return false;
    // Sized once; the points an earlier room left are written over in place
    // at the end, with their marks (destroying and building them anew costs
    // a call per point).
    _XABMINSERTPOINTS.resize(candidates);
    indexWalls();
    sortCandidatesByX();
    const bool ordered = rankCandidates();
    const std::size_t most = findColumns(r);
    _XAINSERTPOINTS.reserve(most);
    if (shifted) beginWallShifts(most);
    const std::size_t placed = layStretches(q, r, shifted, ordered);
    _XAINSERTPOINTS.resize(placed);
    sortedColumnsRoom_ = columnCrossings_.room();
    // The candidates as points, in one pass; whether a neighbour covered
    // each stays in covered_.
    for (std::size_t ci = 0; ci < candX_.size(); ++ci) fdcPut(_XABMINSERTPOINTS[ci], candX_[ci], candY_[ci]);
    return true;
}

std::pair<double, double> BMACHECKPOSITION::fieldSides() {
    double q = _XFAREAX, r = _XFAREAY;
    if ((_XFEXTENTX > _XFEXTENTY && _XFROOMDIMX < _XFROOMDIMY) ||
        (_XFEXTENTY > _XFEXTENTX && _XFROOMDIMX > _XFROOMDIMY)) {
        _XLCHANGEAREA = true;
        q = _XFAREAY;
        r = _XFAREAX;
    }
    return {q, r};
}

void BMACHECKPOSITION::layCandidates(double q) {
    // The candidates' coordinates first, side by side, in one pass over the
    // runs (held lists: no fresh pages on large rooms): ordering and laying
    // them reads no whole points.
    candX_.clear();
    candY_.clear();
    // Counted first: the lists are sized once, not moved as they grow.
    std::size_t expected = 0;
    for (const auto& run : _XALINESX)
        expected += static_cast<std::size_t>(std::max(0L, fdcParts(run._XOP2.X() - run._XOP1.X(), q)));
    candX_.reserve(expected);
    candY_.reserve(expected);
    for (const auto& run : _XALINESX) {
        const double len = run._XOP2.X() - run._XOP1.X();
        const long j = fdcParts(len, q);
        if (j < 1) continue;  // a run too short for one field gets no candidate
        const double part = len / static_cast<double>(j);
        for (long k = 0; k < j; ++k) {
            candX_.push_back(run._XOP1.X() + part / 2.0 + static_cast<double>(k) * part);
            candY_.push_back(run._XOP1.Y());
        }
    }
}

void BMACHECKPOSITION::sortCandidatesByX() {
    // The candidates by x, so that those within half a field of a column
    // are found without passing over all of them.
    auto& byX = byX_;
    byX.resize(candX_.size());
    for (std::size_t i = 0; i < byX.size(); ++i) byX[i] = static_cast<Index>(i);
    const auto xOf = [&](std::size_t i) { return candX_[i]; };
    const auto byXLess = [&](Index a, Index b) { return xOf(a) < xOf(b); };
    // Equal x in candidate order, as a stable sort leaves them. The rows
    // come ascending: their runs are merged pairwise through a held buffer,
    // in a few passes and without memory of its own per room. A coordinate
    // that is no number orders nothing, so there the stable sort stays.
    if (!std::all_of(candX_.begin(), candX_.end(), [](double x) { return std::isfinite(x); })) {
        std::stable_sort(byX.begin(), byX.end(), byXLess);
        return;
    }
    runEnds_.clear();
    for (std::size_t i = 1; i < byX.size(); ++i)
        if (xOf(i) < xOf(i - 1)) runEnds_.push_back(i);
    runEnds_.push_back(byX.size());
    mergeBuffer_.resize(byX.size());
    auto *from = &byX, *to = &mergeBuffer_;
    while (runEnds_.size() > 1) {
        std::size_t start = 0, kept = 0;
        for (std::size_t k = 0; k < runEnds_.size(); k += 2) {
            const std::size_t mid = runEnds_[k], end = k + 1 < runEnds_.size() ? runEnds_[k + 1] : mid;
            // Ties from the left run: its candidates come first.
            std::merge(
                from->begin() + static_cast<std::ptrdiff_t>(start), from->begin() + static_cast<std::ptrdiff_t>(mid),
                from->begin() + static_cast<std::ptrdiff_t>(mid), from->begin() + static_cast<std::ptrdiff_t>(end),
                to->begin() + static_cast<std::ptrdiff_t>(start), byXLess);
            runEnds_[kept++] = end;
            start = end;
        }
        runEnds_.resize(kept);
        std::swap(from, to);
    }
    if (from != &byX) byX.swap(mergeBuffer_);
}

bool BMACHECKPOSITION::rankCandidates() {
    // The candidates' coordinates in x order side by side, so that the
    // search for a column's neighbours reads no whole points.
    const std::size_t count = byX_.size();
    sortedX_.resize(count);
    sortedY_.resize(count);
    rankOf_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        sortedX_[k] = candX_[byX_[k]];
        sortedY_[k] = candY_[byX_[k]];
        rankOf_[byX_[k]] = static_cast<Index>(k);
    }
    return std::all_of(sortedX_.begin(), sortedX_.end(), [](double x) { return std::isfinite(x); });
}

std::size_t BMACHECKPOSITION::findColumns(double r) {
    // At most every candidate's column of places: reserved once, so that the
    // places are not moved to fresh memory as the list grows (the pages past
    // what is used are never touched). Taken by x, so that the candidates
    // of one column ask for its crossings one after the other; where each
    // column's crossings lie is kept per candidate for the pass below.
    // Kept in x order for the next calculation: while the crossings stay,
    // a candidate at the same place in that order with the same x needs no
    // look-up.
    const std::size_t count = sortedX_.size();
    const bool heldColumns = sortedColumnsRoom_ == columnCrossings_.room();
    const std::size_t held = heldColumns ? std::min(sortedColumns_.size(), count) : 0;
    sortedColumns_.resize(count);
    covered_.assign(count, 0);
    const auto known = [&](std::size_t k) { return k < held && sortedColumns_[k].key == fdcKey(sortedX_[k]); };
    std::size_t most = 0, runStart = 0;
    double runLo = 0.0, runHi = 0.0;
    // Room in the table for the columns not held yet, at most one per x.
    std::size_t fresh = 0;
    for (std::size_t k = held; k < count; ++k) fresh += k == held || sortedX_[k] != sortedX_[k - 1] ? 1 : 0;
    columnCrossings_.expect(fresh);
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kFdcAhead < count && !known(k + kFdcAhead)) columnCrossings_.prefetch(fdcKey(sortedX_[k + kFdcAhead]));
        if (!known(k)) {
            const auto p = columnPlace(sortedX_[k], true);
            sortedColumns_[k] = PlaceColumn{fdcKey(sortedX_[k]), p.first, p.count};
        }
        // Candidates of one column follow each other: counted once, when
        // the column's last one is reached.
        if (k == 0 || sortedColumns_[k].key != sortedColumns_[k - 1].key) {
            runStart = k;
            runLo = runHi = sortedY_[k];
        }
        runLo = std::min(runLo, sortedY_[k]);
        runHi = std::max(runHi, sortedY_[k]);
        if (k + 1 == count || fdcKey(sortedX_[k + 1]) != sortedColumns_[k].key)
            most += columnPlaceCount(sortedColumns_[runStart], runLo, runHi, r);
    }
    return most;
}

std::size_t BMACHECKPOSITION::columnPlaceCount(const PlaceColumn& column, double runLo, double runHi, double r) const {
    // A column lays each stretch between two of its walls at most once: the
    // first candidate laid in a stretch covers the column's others there.
    // So a column needs at most the places of the stretches its candidates
    // lie in (those from its lowest to its highest candidate), and those of
    // the whole box where one lies above its last wall.
    const double boxLo = _XMINROOMEXT.Y(), boxHi = _XMAXROOMEXT.Y();
    const auto ys = columnCrossings_.at(column.place());
    std::size_t sum = 0;
    if (ys.empty() || runHi >= ys.back()) sum += static_cast<std::size_t>(std::max(0L, fdcParts(boxHi - boxLo, r)));
    if (ys.size() < 2) return sum;
    // The stretches [ys[i], ys[i+1]) that hold a y of [runLo, runHi].
    std::size_t i = static_cast<std::size_t>(std::lower_bound(ys.begin(), ys.end(), runLo) - ys.begin());
    if (i > 0 && (i == ys.size() || ys[i] > runLo)) --i;
    for (; i + 1 < ys.size() && ys[i] <= runHi; ++i)
        sum += static_cast<std::size_t>(std::max(0L, fdcParts(ys[i + 1] - ys[i], r)));
    return sum;
}

std::size_t BMACHECKPOSITION::layStretches(double q, double r, bool shifted, bool ordered) {
    const double half = q / 2.0;
    std::size_t placed = 0;
    for (std::size_t ci = 0; ci < candX_.size(); ++ci) {
        if (covered_[ci]) continue;
        const double cy = candY_[ci];
        const PlaceColumn& column = sortedColumns_[rankOf_[ci]];
        const auto ys = columnCrossings_.at(column.place());
        double yLo = 0.0, yHi = 0.0;
        const auto above = std::find_if(ys.begin(), ys.end(), [&](double y) { return y > cy; });
        if (above == ys.end()) {
            yLo = _XMINROOMEXT.Y();
            yHi = _XMAXROOMEXT.Y();
        } else {
            if (above == ys.begin()) continue;  // no wall below: not inside the room
            yLo = *(above - 1);
            yHi = *above;
        }
        const double v = yHi - yLo;
        const long m = fdcParts(v, r);
        if (m < 1) continue;
        layStretch(candX_[ci], yLo, v, m, shifted, column, placed);
        coverNeighbours(ci, yLo, yHi, half, ordered);
    }
    return placed;
}

void BMACHECKPOSITION::layStretch(double cx, double yLo, double v, long m, bool shifted, const PlaceColumn& column,
                                  std::size_t& placed) {
    const double part = v / static_cast<double>(m);
    for (long k = 0; k < m; ++k) {
        const double y = yLo + part / 2.0 + static_cast<double>(k) * part;
        if (placed < _XAINSERTPOINTS.size()) {
            OXGPOINT3D& p = _XAINSERTPOINTS[placed];
            fdcPut(p, cx, y);
        } else {
            _XAINSERTPOINTS.emplace_back(cx, y);
        }
        if (shifted) {
            // The first place as laid, should the room need the fewest
            // places spread instead (they start from it).
            if (placed == 0) firstLaid_ = _XAINSERTPOINTS[0];
            shiftFromWalls(_XAINSERTPOINTS[placed], placed, &column);
        }
        ++placed;
    }
}

void BMACHECKPOSITION::coverNeighbours(std::size_t ci, double yLo, double yHi, double half, bool ordered) {
    const double cx = candX_[ci];
    const std::size_t count = sortedX_.size();
    // A slack above the rounding of the difference; the test itself decides.
    const double slack = (std::fabs(cx) + std::fabs(half) + 1.0) * 1e-9;
    const double from = cx - half - slack, to = cx + half + slack;
    // The neighbours lie about the candidate itself in x order.
    const std::size_t first =
        ordered ? fdcLowerBoundFrom(sortedX_, from, rankOf_[ci])
                : static_cast<std::size_t>(std::lower_bound(sortedX_.begin(), sortedX_.end(), from) - sortedX_.begin());
    for (std::size_t k = first; k < count && sortedX_[k] <= to; ++k)
        if (std::fabs(sortedX_[k] - cx) <= half && sortedY_[k] >= yLo && sortedY_[k] <= yHi) covered_[byX_[k]] = 1;
}

bool BMACHECKPOSITION::GETAXISTOWALL(const OXGPOINT3D& point) {
    // A point with no wall beyond it takes the box edge on that side.
    indexWalls();
    const auto xs = crossingsX(point.Y());
    double x1 = _XMINROOMEXT.X(), x2 = _XMAXROOMEXT.X();
    auto right = std::find_if(xs.begin(), xs.end(), [&](double x) { return x > point.X(); });
    if (right != xs.end()) {
        x2 = *right;
        if (right != xs.begin()) x1 = *(right - 1);
    }
    _XOAXISX = OXGLINE(OXGPOINT3D(x1, point.Y()), OXGPOINT3D(x2, point.Y()));
    const auto ys = crossingsY(point.X());
    double y1 = _XMINROOMEXT.Y(), y2 = _XMAXROOMEXT.Y();
    auto up = std::find_if(ys.begin(), ys.end(), [&](double y) { return y > point.Y(); });
    if (up != ys.end()) {
        y2 = *up;
        if (up != ys.begin()) y1 = *(up - 1);
    }
    _XOAXISY = OXGLINE(OXGPOINT3D(point.X(), y1), OXGPOINT3D(point.X(), y2));
    return true;
}

bool BMACHECKPOSITION::SETMINITEMS() {
    if (_XAINSERTPOINTS.empty() || _XIMININSERTPOINTS < 1) return false;
    GETAXISTOWALL(_XAINSERTPOINTS.front());
    const double lenX = _XOAXISX._XOP2.X() - _XOAXISX._XOP1.X();
    const double lenY = _XOAXISY._XOP2.Y() - _XOAXISY._XOP1.Y();
    const long n = _XIMININSERTPOINTS;
    _XAINSERTPOINTS.clear();
    if (lenX > lenY) {
        const double s = lenX / static_cast<double>(n);
        for (long k = 0; k < n; ++k)
            _XAINSERTPOINTS.emplace_back(_XOAXISX._XOP1.X() + s / 2.0 + static_cast<double>(k) * s, _XOAXISX._XOP1.Y());
    } else {
        const double s = lenY / static_cast<double>(n);
        for (long k = 0; k < n; ++k)
            _XAINSERTPOINTS.emplace_back(_XOAXISY._XOP1.X(), _XOAXISY._XOP1.Y() + s / 2.0 + static_cast<double>(k) * s);
    }
    return true;
}

namespace {
// Shift that keeps `d` to both walls of the interval [lo, hi] around `at`;
// next is the first crossing not below `at` (its position in cross).
double fdcWallShift(std::span<const double> cross, double at, double d, std::size_t next) {
    // The first interval holding `at`: the one ending at the first crossing
    // not below it, or the first one when `at` is the first crossing itself.
    if (cross.size() < 2) return 0.0;
    if (next == cross.size()) return 0.0;
    std::size_t k = next;
    if (k == 0) {
        if (!(cross[0] == at)) return 0.0;
    } else {
        --k;
    }
    const double w = at - cross[k], e = cross[k + 1] - at;
    if (w + e <= 2.0 * d) return 0.0;
    if (w < d) return d - w;
    if (e < d) return -(d - e);
    return 0.0;
}

std::size_t fdcLowerBound(std::span<const double> cross, double at) {
    return static_cast<std::size_t>(std::lower_bound(cross.begin(), cross.end(), at) - cross.begin());
}
}  // namespace

void BMACHECKPOSITION::beginWallShifts(std::size_t places) {
    // Along the rows: places of neighbouring columns ask for the same rows
    // at growing x, so each row's search starts where its last one ended.
    rowFingers_.assign(kFdcRowFingers, RowFinger{});
    // Along the columns: where the row moved a place, the column it was
    // moved to is kept for the next calculation of the same walls. Walls
    // not calculated before keep none: most rooms are calculated once, and
    // writing a column for every place is fresh memory of a first
    // calculation's own; the next calculation of the walls keeps them.
    keepMoves_ = movedColumnsRoom_ == columnCrossings_.room();
    movedColumnsRoom_ = columnCrossings_.room();
    if (!keepMoves_) {
        movedHeld_.clear();
        return;
    }
    movedHeld_.resize(std::max(movedHeld_.size(), places), 0);
    movedColumns_.resize(movedHeld_.size());
}

void BMACHECKPOSITION::shiftFromWalls(OXGPOINT3D& p, std::size_t i, const PlaceColumn* laid) {
    // Along its row, then along its column: a place's moves depend on
    // itself alone.
    const double d = _XFMINWALLDISTANCE;
    const std::uint64_t rowKey = fdcKey(p.Y());
    RowFinger& f = rowFingers_[(rowKey * 0x9e3779b97f4a7c15ull) >> 56];
    if (!f.held || f.key != rowKey) {
        crossingsX(p.Y());
        f = RowFinger{rowKey, *rowCrossings_.find(rowKey), 0, true};
    }
    const auto row = rowCrossings_.at(f.place);
    // Unordered values (no numbers among them) are searched as a whole.
    f.at = rowCrossings_.allFinite() ? fdcLowerBoundFrom(row, p.X(), f.at) : fdcLowerBound(row, p.X());
    if (const double h = fdcWallShift(row, p.X(), d, f.at); h != 0.0) fdcPut(p, p.X() + h, p.Y());
    const std::uint64_t columnKey = fdcKey(p.X());
    CrossingCache::Place place;
    if (laid && laid->key == columnKey) {
        place = laid->place();
    } else if (i < movedHeld_.size() && movedHeld_[i] && movedColumns_[i].key == columnKey) {
        place = movedColumns_[i].place();
    } else {
        place = columnPlace(p.X(), true);
        if (keepMoves_) {
            if (i >= movedHeld_.size()) {
                movedHeld_.resize(i + 1, 0);
                movedColumns_.resize(i + 1);
            }
            movedColumns_[i] = PlaceColumn{columnKey, place.first, place.count};
            movedHeld_[i] = 1;
        }
    }
    const auto column = columnCrossings_.at(place);
    if (const double h = fdcWallShift(column, p.Y(), d, fdcLowerBound(column, p.Y())); h != 0.0)
        fdcPut(p, p.X(), p.Y() + h);
}

bool BMACHECKPOSITION::CHECKWALLDISTANCE() {
    indexWalls();
    beginWallShifts(_XAINSERTPOINTS.size());
    for (std::size_t i = 0; i < _XAINSERTPOINTS.size(); ++i) shiftFromWalls(_XAINSERTPOINTS[i], i, nullptr);
    return true;
}

// ---------------------------------------------------------------- tables

void BMACALCAREA::INIT(short type, double areaMin, double areaMax, double zMin, double zMax, double below,
                       double above) {
    _XSIITEMTYPE = type;
    _XFAREAMIN = areaMin;
    _XFAREAMAX = areaMax;
    _XFZMIN = zMin;
    _XFZMAX = zMax;
    _XFAREABELOW20 = below;
    _XFAREAABOVE20 = above;
}

void BMACALCDISTANCE::INIT(short itemClass, double area, double below, double above) {
    _XSIITEMCLASS = itemClass;
    _XFAREA = area;
    _XFDISTANCEBELOW20 = below;
    _XFDISTANCEABOVE20 = above;
}

const std::vector<BMADETECTORKIND>& bmaDetectorKinds() {
    static const std::vector<BMADETECTORKIND> kinds = {
        {"Rauchmelder DIN EN 54-7", 1, 1},
        {"Wärmemelder DIN EN 54-5 Kl. 1", 2, 2},
        {"Wärmemelder DIN EN 54-5 Kl. 2", 3, 2},
        {"Wärmemelder DIN EN 54-5 Kl. 3", 4, 2},
    };
    return kinds;
}

// ---------------------------------------------------------------- calculation

bool BMACALC::fail(const std::string& message) {
    _XSIRC = -1;
    _XCERRMSG = message;
    return false;
}

double BMACALC::toSystem(double metres) const {
    return _XOSETTINGS ? _XOSETTINGS->METRICTOSYSTEM(metres) : metres * 1000.0;
}

double BMACALC::toMetric2(double area) const {
    return _XOSETTINGS ? _XOSETTINGS->SYSTEMTOMETRIC2(area) : area / 1000000.0;
}

void BMACALC::INIT() { BUILDDISTANCES(); }

bool BMACALC::GETRPFROMPARAMETERS(const std::vector<std::string>& parameters) {
    _XAROOMPOINTS.clear();
    for (std::size_t i = 3; i < parameters.size(); ++i) {
        OXGPOINT3D p;
        p.FROMSTRING(parameters[i]);
        _XAROOMPOINTS.push_back(p);
    }
    if (_XAROOMPOINTS.size() > 1 && !_XAROOMPOINTS.back().POINTEQUAL(_XAROOMPOINTS.front()))
        _XAROOMPOINTS.push_back(_XAROOMPOINTS.front());
    return true;
}

bool BMACALC::ISEDVZONE1() const { return _XSIITEMCLASS == KCLASSSMOKE && (_XLEDV_R || _XLEDV_ZB || _XLEDV_ZD); }

bool BMACALC::CALCROOMAREA() {
    _XFROOMAREA = common::OXGAREA(_XAROOMPOINTS);
    _XFROOMAREAM = toMetric2(_XFROOMAREA);
    return true;
}

void BMACALC::BUILDAREAS() {
    _XAAREAS.clear();
    auto add = [this](short t, double a0, double a1, double z0, double z1, double b, double o) {
        BMACALCAREA row;
        row.INIT(t, a0, a1, z0, z1, b, o);
        _XAAREAS.push_back(row);
    };
    add(1, 0, 80, 0, 12, 80, 80);
    add(1, 80, 100000, 0, 6, 60, 90);
    add(1, 80, 100000, 6, 12, 80, 110);
    if (!_XLVDS) add(1, 80, 100000, 12, 16, 120, 150);
    add(2, 0, 30, 0, 7.5, 30, 30);
    add(3, 0, 30, 0, 6, 30, 30);
    add(4, 0, 30, 0, 4.5, 30, 30);
    add(2, 30, 100000, 0, 7.5, 20, 40);
    add(3, 30, 100000, 0, 6, 20, 40);
    add(4, 30, 100000, 0, 4.5, 20, 40);
}

void BMACALC::BUILDDISTANCES() {
    static const double rows[][4] = {
        {1, 12.5, 2.5, 0}, {1, 17.5, 3.0, 0}, {1, 20, 3.3, 0},    {1, 28, 3.8, 0},    {1, 25, 3.6, 0},
        {1, 60, 5.7, 7.1}, {1, 80, 6.6, 8.2}, {1, 90, 7.0, 8.7},  {1, 110, 7.7, 9.6}, {1, 120, 8.1, 10.0},
        {1, 150, 0, 11.2}, {1, 30, 4.1, 5.0}, {1, 40, 4.7, 5.8},  {1, 45, 5.0, 6.0},  {1, 55, 5.4, 7.3},
        {1, 60, 5.7, 7.1}, {1, 75, 6.4, 8.0}, {1, 42, 4.8, 5.9},  {1, 56, 5.5, 6.8},  {1, 63, 5.9, 7.4},
        {1, 77, 6.4, 8.1}, {1, 84, 6.8, 8.5}, {1, 105, 7.6, 9.3}, {2, 20, 3.5, 4.4},  {2, 30, 4.4, 5.7},
        {2, 40, 0, 6.5},   {2, 10, 2.5, 3.3}, {2, 15, 3.1, 4.0},  {2, 20, 3.5, 4.4},
    };
    _XADISTANCES.clear();
    for (const auto& r : rows) {
        BMACALCDISTANCE row;
        row.INIT(static_cast<short>(r[0]), r[1], r[2], r[3]);
        _XADISTANCES.push_back(row);
    }
}

bool BMACALC::GETAREA() {
    BUILDAREAS();
    if (ISEDVZONE1()) {
        // The first zone set, in the order ZD, R, ZB, decides: 40, 25, 40.
        if (_XLEDV_R && !_XLEDV_ZD)
            _XFAREA = 25;
        else if (_XLEDV_ZD || _XLEDV_ZB)
            _XFAREA = 40;
        else
            return fail("Undefinierte EDV-Zone");
        return true;
    }
    for (const auto& row : _XAAREAS) {
        if (row._XSIITEMTYPE == _XSIITEMTYPE && row._XFAREAMIN <= _XFROOMAREAM && _XFROOMAREAM <= row._XFAREAMAX &&
            row._XFZMIN <= _XFROOMZ && _XFROOMZ <= row._XFZMAX) {
            _XFAREA = _XLROOFBELOW20 ? row._XFAREABELOW20 : row._XFAREAABOVE20;
            return true;
        }
    }
    return fail("Melder für diese Raumparameter nicht definiert");
}

bool BMACALC::GETREDUCTION() {
    double r = 0.0;
    if (_XSIITEMCLASS == KCLASSSMOKE) {
        if (_XLMODE22) r = 30;
        if (_XLMODETRIGGER) r = 50;
    } else {
        if (_XLMODE22 || _XLMODETRIGGER) r = 50;
    }
    _XFREDUCTION = r;
    _XFAREAREDUCED = _XFAREA - _XFAREA * r / 100.0;
    return true;
}

bool BMACALC::GETMAXDISTANCE() {
    const double wanted = common::OYROUND(_XFAREAREDUCED, 2);
    for (const auto& row : _XADISTANCES) {
        if (row._XSIITEMCLASS == _XSIITEMCLASS && common::OYROUND(row._XFAREA, 2) == wanted) {
            _XFMAXDISTANCE = (_XLROOFBELOW20 || ISEDVZONE1()) ? row._XFDISTANCEBELOW20 : row._XFDISTANCEABOVE20;
            _XFMINSIZE = 0.5;
            const double diag = 2.0 * _XFMAXDISTANCE;
            _XFMAXSIZE = std::sqrt(std::max(0.0, diag * diag - _XFMINSIZE * _XFMINSIZE));
            return true;
        }
    }
    return fail("Maximaler Melderabstand D konnte nicht ermittelt werden.");
}

bool BMACALC::CALCITEMS() {
    const double s = std::sqrt(std::max(0.0, _XFAREAREDUCED));
    _XIITEMSX = s > 0.0 ? fdcCeil(_XFROOMX / s) : 0;
    _XIITEMSY = s > 0.0 ? fdcCeil(_XFROOMY / s) : 0;
    if ((_XLMODE22 || _XLMODETRIGGER) && _XIITEMSX * _XIITEMSY == 1) {
        if (_XFROOMX < _XFROOMY)
            ++_XIITEMSY;
        else
            ++_XIITEMSX;
    }
    _XFSIZEX = _XFSIZEY = s;
    return OPTIMIZE();
}

double BMACALC::OTHERSIDE(double side) const {
    const double diag = 2.0 * _XFMAXDISTANCE;
    double f = std::min(side > 0.0 ? _XFAREAREDUCED / side : _XFMAXSIZE,
                        std::sqrt(std::max(0.0, diag * diag - side * side)));
    f = std::max(f, _XFMINSIZE);
    return std::min(f, _XFMAXSIZE);
}

bool BMACALC::OPTIMIZE() {
    const double a = std::min(_XFROOMX, _XFROOMY), b = std::max(_XFROOMX, _XFROOMY);
    struct Cand {
        long count, i, j;
        double d, f;
    };
    bool have = false;
    Cand best{};
    // Equal counts keep the first candidate generated (the largest side).
    for (int k = 0;; ++k) {
        const double d = _XFMAXSIZE - 0.5 * k;
        if (d < _XFMINSIZE - 1e-9 || !(d > 0.0)) break;
        const double f = OTHERSIDE(d);
        const long i = fdcCeil(a / d), j = fdcCeil(b / f);
        const Cand c{i * j, i, j, d, f};
        if (!have || c.count < best.count) {
            best = c;
            have = true;
        }
    }
    if (have) {
        if (_XFROOMX < _XFROOMY) {
            _XIITEMSXOPTIMIZED = best.i;
            _XIITEMSYOPTIMIZED = best.j;
            _XFSIZEXOPTIMIZED = best.d;
            _XFSIZEYOPTIMIZED = best.f;
        } else {
            _XIITEMSXOPTIMIZED = best.j;
            _XIITEMSYOPTIMIZED = best.i;
            _XFSIZEXOPTIMIZED = best.f;
            _XFSIZEYOPTIMIZED = best.d;
        }
    }
    if (!have || _XIITEMSXOPTIMIZED * _XIITEMSYOPTIMIZED > _XIITEMSX * _XIITEMSY) {
        _XIITEMSXOPTIMIZED = _XIITEMSX;
        _XIITEMSYOPTIMIZED = _XIITEMSY;
        _XFSIZEXOPTIMIZED = _XFSIZEX;
        _XFSIZEYOPTIMIZED = _XFSIZEY;
    }
    if ((_XLMODE22 || _XLMODETRIGGER) && _XIITEMSXOPTIMIZED * _XIITEMSYOPTIMIZED == 1) {
        if (_XFROOMX != _XFROOMY)
            _XIITEMSYOPTIMIZED = 2;
        else
            _XIITEMSXOPTIMIZED = 2;
    }
    return true;
}

bool BMACALC::CALCITEMSSMALL() {
    double s = 0.0;
    if (_XSIITEMCLASS == KCLASSSMOKE) {
        s = 15;
        if (_XLMODE22) s = 11;
        if (_XLMODETRIGGER) s = 7.5;
    } else {
        s = 10;
        if (_XLMODE22) s = 5;
    }
    _XFMAXDISTANCE = s;
    const bool alongY = _XFROOMX < _XFROOMY;
    if (alongY) {
        _XIITEMSXSMALL = 1;
        _XIITEMSYSMALL = fdcCeil(_XFROOMY / s);
    } else {
        _XIITEMSYSMALL = 1;
        _XIITEMSXSMALL = fdcCeil(_XFROOMX / s);
    }
    if ((_XLMODE22 || _XLMODETRIGGER) && _XIITEMSXSMALL * _XIITEMSYSMALL == 1) {
        if (alongY)
            ++_XIITEMSYSMALL;
        else
            ++_XIITEMSXSMALL;
    }
    if (_XFROOMX >= 1.0 && _XFROOMY >= 1.0) {
        const long n = alongY ? _XIITEMSYSMALL : _XIITEMSXSMALL;
        const double len = alongY ? _XFROOMY : _XFROOMX;
        double spacing = s;
        if (n > 1) {
            const double rest = len - static_cast<double>(n - 1) * s;
            // Keep half a metre to each end wall.
            if (rest < 1.0) spacing = s - (1.0 - rest) / static_cast<double>(n - 1);
        }
        if (alongY) {
            _XFSIZEXSMALL = spacing;
            _XFSIZEYSMALL = _XFROOMX;
        } else {
            _XFSIZEXSMALL = _XFROOMY;
            _XFSIZEYSMALL = spacing;
        }
    }
    return true;
}

bool BMACALC::CALC(bool corridor, bool optimised) {
    CALCROOMAREA();
    if (corridor) return CALCITEMSSMALL();
    if (!GETAREA() || !GETREDUCTION() || !GETMAXDISTANCE() || !CALCITEMS()) return false;
    const long minItems = (_XLMODE22 || _XLMODETRIGGER) ? 2 : 1;
    BMACHECKPOSITION& check = check_;
    if (optimised)
        check.INIT(_XAROOMPOINTS, _XIITEMSXOPTIMIZED, _XIITEMSYOPTIMIZED, toSystem(_XFSIZEXOPTIMIZED),
                   toSystem(_XFSIZEYOPTIMIZED), toSystem(1.0), minItems, _XFROOMX, _XFROOMY);
    else
        check.INIT(_XAROOMPOINTS, 4 * _XIITEMSY, 4 * _XIITEMSX, toSystem(_XFSIZEY), toSystem(_XFSIZEX), toSystem(1.0),
                   minItems, _XFROOMX, _XFROOMY);
    // Outlines the check cannot process, or a grid that places nothing.
    if (!check.CALC()) return fail("Keine Melderposition im Raum ermittelt.");
    _XARESULTS.clear();
    _XARESULTS.push_back("0");
    if (optimised) {
        const bool turned = check._XLCHANGEAREA;
        _XARESULTS.push_back(fdcNumText(turned ? _XFSIZEYOPTIMIZED : _XFSIZEXOPTIMIZED));
        _XARESULTS.push_back(fdcNumText(turned ? _XFSIZEXOPTIMIZED : _XFSIZEYOPTIMIZED));
    } else {
        _XARESULTS.push_back(fdcNumText(_XFSIZEX));
        _XARESULTS.push_back(fdcNumText(_XFSIZEY));
    }
    _XARESULTS.push_back(std::to_string(check._XAINSERTPOINTS.size()));
    const double z = toSystem(_XFROOMZ);
    for (auto p : check._XAINSERTPOINTS) {
        p.Z(z);
        _XARESULTS.push_back(p.ASSTRING());
    }
    return true;
}

}  // namespace tamo::building

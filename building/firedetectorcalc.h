#pragma once
// Automatic fire-detector demand of one room: monitoring area, detector
// spacing, square / optimised / corridor counting, and the position check
// that lays the grid into the real room outline. Lengths are metres except
// the outline and the result points, which are drawing units.
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/geometry.h"

namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::building {

using common::OXGLINE;
using common::OXGPOINT3D;

// Memory for lists that are sized and then written over in full: new
// elements are left unset (a type without defaults), so that a first
// calculation does not pass over its fresh memory twice.
template <class T>
struct FdcUnsetAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = FdcUnsetAllocator<U>;
    };
    FdcUnsetAllocator() = default;
    template <class U>
    FdcUnsetAllocator(const FdcUnsetAllocator<U>& /*other*/) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
template <class T>
using FdcUnsetVector = std::vector<T, FdcUnsetAllocator<T>>;

// Detector grid laid into a room outline (drawing units throughout).
class BMACHECKPOSITION {
public:
    std::vector<OXGPOINT3D> _XAREGION;
    long _XILINESX = 0;
    long _XILINESY = 0;
    double _XFAREAX = 0.0;
    double _XFAREAY = 0.0;
    double _XFMINWALLDISTANCE = 0.0;
    long _XIMININSERTPOINTS = 0;
    std::vector<OXGPOINT3D> _XAINSERTPOINTS;
    bool _XLCHANGEAREA = false;
    OXGPOINT3D _XMINROOMEXT;
    OXGPOINT3D _XMAXROOMEXT;
    double _XFEXTENTX = 0.0;
    double _XFEXTENTY = 0.0;
    double _XFROOMDIMX = 0.0;
    double _XFROOMDIMY = 0.0;
    std::vector<OXGLINE> _XAHLINESX;
    std::vector<OXGLINE> _XAHLINESY;
    std::vector<OXGLINE> _XAWAENDE;
    std::vector<OXGLINE> _XALINESX;
    std::vector<OXGLINE> _XALINESY;
    std::vector<OXGPOINT3D> _XABMINSERTPOINTS;
    OXGLINE _XOAXISX{OXGPOINT3D(), OXGPOINT3D()};
    OXGLINE _XOAXISY{OXGPOINT3D(), OXGPOINT3D()};

    void INIT(const std::vector<OXGPOINT3D>& region, long linesX, long linesY, double areaX, double areaY,
              double minWallDistance, long minInsertPoints, double roomX, double roomY);
    // False for an outline the steps cannot process (fewer than three
    // distinct points, no extent) or when no point at all can be placed.
    bool CALC();

    bool POINTSTOWALLS();
    bool GETMAXROOMEXT();
    bool CALCHLINESMAXROOMEXT();
    bool CALCHLINES();
    bool CALCNEWBMAINSERTPOINTS();
    bool SETMINITEMS();
    bool GETAXISTOWALL(const OXGPOINT3D& point);
    bool CHECKWALLDISTANCE();
    // Whether a neighbour covered candidate i of _XABMINSERTPOINTS.
    bool CANDIDATECOVERED(std::size_t i) const { return i < covered_.size() && covered_[i] != 0; }

private:
    // The walls whose extent along one axis holds a value, found without
    // looking at every wall: a segment tree over the walls' end values.
    struct WallIndex {
        std::vector<double> ends;    // sorted distinct ends (widened by a margin)
        std::vector<double> extent;  // each wall's low and high end (widened)
        // Working memory of build: the extents by value, and each one's slot.
        std::vector<std::pair<double, std::uint32_t>> byValue;
        std::vector<std::uint32_t> slotOfEnd;
        // The walls covering each node's slots, ascending: node k's are
        // walls[first[k]] up to walls[first[k + 1]], all in one array.
        std::vector<int> first, walls;
        int slotCount = 0;
        // Set by reset: the axis and margin of the walls to index; the tree
        // is built only once the look-ups have passed over about as many
        // walls as building it reads (a room's few rows are scanned).
        bool alongY = false, measured = false, finite = false, built = false;
        double margin = 0.0;
        std::size_t passedOver = 0;
        // Where the last look-up ended: look-ups come mostly in ascending order.
        std::size_t lastAt = 0;
        // Forgets the tree; the walls are those indexed (indexedWalls_).
        void reset(bool alongY, double margin);
        // Into found (emptied first), ascending; merged is working memory,
        // so that a caller can hold both buffers.
        void stabbing(std::span<const double> walls, double value, FdcUnsetVector<int>& found,
                      FdcUnsetVector<int>& merged);
        // The same walls for look-ups at mostly growing values (a
        // calculation's columns in x order), from a sweep over the walls by
        // their low end that keeps those holding the value: a few walls read
        // per look-up and no tree. Found is valid until the next look-up.
        // False where stabbing must answer: an end is no number, or the
        // values went back too often.
        bool sweeping(std::span<const double> walls, double value, std::span<const int>& found);
        bool sweepable(std::span<const double> walls);

    private:
        // The sweep: the walls by their low end, how many of them the sweep
        // has passed, at which value, and those of them holding it, ascending.
        std::vector<std::pair<double, std::uint32_t>> byLow;
        std::size_t swept = 0, sweptTotal = 0;
        double sweptTo = 0.0;
        bool lowSorted = false, sweepStarted = false;
        std::vector<int> active;
        void measure(std::span<const double> walls);
        void build();
    };
    // Builds the wall indexes and forgets the crossings found so far, unless
    // the walls and the room's box are those indexed last.
    void indexWalls();
    // The crossings of a row or column, ascending; valid until the next row
    // (column) not asked for yet in this room.
    using Crossings = std::span<const double>;
    Crossings crossingsX(double y);
    Crossings crossingsY(double x);
    // The crossings of the line with normal form (a, b, c) with the walls
    // given, into found_.
    void crossings(double a, double b, double c, std::span<const int> walls, bool alongY);

    WallIndex wallsByY_, wallsByX_;
    // What the indexes and crossings were built from (none yet: empty box):
    // the walls' coordinates, six per wall, each followed by the wall's
    // normal form (three numbers), which the crossings are found from.
    std::vector<double> indexedWalls_;
    std::vector<double> indexedBox_;
    // Set while CALC runs; then the walls are checked against the indexes
    // only once.
    bool calculating_ = false, wallsChecked_ = false;
    // Whether the walls POINTSTOWALLS wrote last are those indexed.
    bool wallsAsIndexed_ = false;
    // The crossings found so far by the bits of the line's coordinate, in
    // one open table whose slots point into blocks of all the lists, in the
    // order they were found: a lookup costs one slot and the list's values,
    // and lines found one after the other lie side by side. A block is never
    // moved, so a first calculation does not copy the lists found so far to
    // fresh memory as they grow (nor fault its pages in twice).
    class CrossingCache {
    public:
        // Where a list lies among the values held.
        struct Place {
            const double* first = nullptr;
            std::size_t count = 0;
        };
        // The key asked for last is answered without a probe: places in one
        // column ask for the same line one after the other.
        const Place* find(std::uint64_t key);
        // Asks the memory for the key's first slot ahead of its look-up.
        void prefetch(std::uint64_t key) const;
        // Room for so many more keys, so that the table is not grown key by
        // key (an upper bound: keys held already are not counted out).
        void expect(std::size_t more);
        // Holds the given list for a key not held yet.
        Place add(std::uint64_t key, const std::vector<double>& list);
        static Crossings at(Place p) { return Crossings(p.first, p.count); }
        // Every value held is a number (ordered throughout).
        bool allFinite() const { return allFinite_; }
        // Changes whenever the keys are forgotten: a place found before
        // holds while it stays the same.
        std::uint64_t room() const { return room_; }
        // Forgets every key but keeps the table and the values' memory for
        // the next room (in one block).
        void clear();

    private:
        struct Slot {
            std::uint64_t key = 0;
            // List number + 1; 0: empty. The table holds at most half its
            // slots, so the number fits wherever the table fits in memory.
            std::uint32_t list = 0;
        };
        static std::size_t mix(std::uint64_t k);
        void grow(std::size_t size);
        // Room for so many values in the blocks, after those held.
        double* room(std::size_t count);
        std::vector<Slot> slots_, grown_;
        // Where list k lies.
        std::vector<Place> lists_;
        // The values, block by block, each twice the last at least; the
        // lists go into the block in use from used_ on.
        struct Block {
            std::unique_ptr<double[]> values;
            std::size_t size = 0;
        };
        std::vector<Block> blocks_;
        std::size_t block_ = 0, used_ = 0;
        bool allFinite_ = true;
        std::uint64_t room_ = 1;
        std::uint64_t lastKey_ = 0;
        Place last_;
        bool hasLast_ = false;
    };
    CrossingCache rowCrossings_, columnCrossings_;
    // The normal form of a column from the box's bottom to its top before
    // its sign is settled (what GETHN works out from the box's height),
    // for the box's ends held.
    struct ColumnForm {
        double ends[2] = {0.0, 0.0};
        double a = 0.0, b = 0.0;
        bool flat = true, turned = false, held = false;
    };
    ColumnForm columnForm_;
    // Where the column's crossings lie among those held; ascending: the
    // caller asks for its columns mostly in x order (a sweep answers them).
    CrossingCache::Place columnPlace(double x, bool ascending = false);
    // Working memory held across places and across calculations: asking
    // for it afresh costs page faults on large rooms (the allocator gives
    // large blocks back to the system as soon as they are freed).
    // Left unset as they grow: a scan writes every wall before it reads one.
    FdcUnsetVector<int> stabbed_, mergedWalls_;
    std::vector<double> found_;
    // Candidates and places counted in 32 bits (a room's never come near).
    using Index = std::uint32_t;
    FdcUnsetVector<Index> byX_, mergeBuffer_;
    std::vector<Index> runEnds_;
    // The candidates' coordinates side by side, in candidate order.
    std::vector<double> candX_, candY_;
    // The candidates in x order: their coordinates side by side, and where
    // each candidate stands in that order.
    FdcUnsetVector<double> sortedX_, sortedY_;
    FdcUnsetVector<Index> rankOf_;
    // Per column line of the grid: its crossings.
    std::vector<CrossingCache::Place> lineColumns_;
    // Per candidate: whether a neighbour covered it.
    std::vector<unsigned char> covered_;
    // The rows asked for last by the wall-distance check, with where the
    // last look-up in each ended: the places of neighbouring columns ask
    // for the same rows at growing x.
    struct RowFinger {
        std::uint64_t key = 0;
        CrossingCache::Place place;
        std::size_t at = 0;
        bool held = false;
    };
    std::vector<RowFinger> rowFingers_;
    // A column's crossings by the bits of its x.
    // Left unset where it is made without values (see FdcUnsetAllocator).
    struct PlaceColumn {
        std::uint64_t key;
        const double* first;
        std::size_t count;
        CrossingCache::Place place() const { return CrossingCache::Place{first, count}; }
    };
    // The candidates' columns in x order, kept for the next calculation of
    // the same walls: a candidate at the same place in that order with the
    // same x needs no look-up.
    FdcUnsetVector<PlaceColumn> sortedColumns_;
    std::uint64_t sortedColumnsRoom_ = 0;
    // The candidates' places, kept off the walls as they are laid when
    // shifted is set (the step that checks the wall distance, done there).
    bool layPlaces(bool shifted);
    // The steps of laying the places, in their order.
    // The field's sides along x and y, swapped (and so marked) where the
    // room lies across the detector's field.
    std::pair<double, double> fieldSides();
    // The candidates along the row runs, one in the middle of each field q wide.
    void layCandidates(double q);
    // The candidates ordered by x into byX_, equal x in candidate order.
    void sortCandidatesByX();
    // The candidates' coordinates in x order and each one's rank there;
    // true when every x is a number.
    bool rankCandidates();
    // Each candidate's column crossings, kept in x order; the most places
    // the columns can take with fields r high.
    std::size_t findColumns(double r);
    // The most places a column takes over its candidates from runLo to runHi.
    std::size_t columnPlaceCount(const PlaceColumn& column, double runLo, double runHi, double r) const;
    // The places of every candidate's stretch between its walls that no
    // neighbour covered yet; how many were laid.
    std::size_t layStretches(double q, double r, bool shifted, bool ordered);
    // The m places of one stretch of a column, v high from yLo, counted on in placed.
    void layStretch(double cx, double yLo, double v, long m, bool shifted, const PlaceColumn& column,
                    std::size_t& placed);
    // Marks the candidates within half a field of candidate ci's column in
    // its stretch as covered.
    void coverNeighbours(std::size_t ci, double yLo, double yHi, double half, bool ordered);
    // The wall-distance check of place i, prepared for so many places; laid
    // is the column the place was laid in, if known.
    void beginWallShifts(std::size_t places);
    void shiftFromWalls(OXGPOINT3D& p, std::size_t i, const PlaceColumn* laid);
    // The first place as laid, before its check.
    OXGPOINT3D firstLaid_;
    // Per place: the column the wall-distance check moved it to (where
    // movedHeld_ is set), kept for the next calculation of the same walls.
    FdcUnsetVector<PlaceColumn> movedColumns_;
    std::vector<unsigned char> movedHeld_;
    std::uint64_t movedColumnsRoom_ = 0;
    // Whether this calculation keeps the columns places were moved to.
    bool keepMoves_ = false;
};

struct BMACALCAREA {
    short _XSIRC = 0;
    short _XSIITEMTYPE = 0;
    double _XFAREAMIN = 0.0, _XFAREAMAX = 0.0, _XFZMIN = 0.0, _XFZMAX = 0.0;
    double _XFAREABELOW20 = 0.0, _XFAREAABOVE20 = 0.0;
    void INIT(short type, double areaMin, double areaMax, double zMin, double zMax, double below, double above);
};

struct BMACALCDISTANCE {
    short _XSIRC = 0;
    short _XSIITEMCLASS = 0;
    double _XFAREA = 0.0, _XFDISTANCEBELOW20 = 0.0, _XFDISTANCEABOVE20 = 0.0;
    void INIT(short itemClass, double area, double below, double above);
};

// One detector kind of the chooser.
struct BMADETECTORKIND {
    const char* text;
    short itemType;
    short itemClass;
};
const std::vector<BMADETECTORKIND>& bmaDetectorKinds();

class BMACALC {
public:
    static constexpr short KCLASSSMOKE = 1;
    static constexpr short KCLASSTHERMO = 2;

    short _XSIRC = 0;
    std::string _XCERRMSG;
    double _XFROOMX = 0.0, _XFROOMY = 0.0, _XFROOMZ = 0.0;
    short _XSIITEMTYPE = 0, _XSIITEMCLASS = 0;
    bool _XLROOFBELOW20 = false, _XLMODE22 = false, _XLMODETRIGGER = false, _XLVDS = false;
    double _XFROOMAREA = 0.0, _XFROOMAREAM = 0.0;
    double _XFAREA = 0.0, _XFREDUCTION = 0.0, _XFAREAREDUCED = 0.0;
    double _XFMAXDISTANCE = 0.0, _XFMAXSIZE = 0.0, _XFMINSIZE = 0.0;
    long _XIITEMSX = 0, _XIITEMSY = 0;
    double _XFSIZEX = 0.0, _XFSIZEY = 0.0;
    long _XIITEMSXOPTIMIZED = 0, _XIITEMSYOPTIMIZED = 0;
    double _XFSIZEXOPTIMIZED = 0.0, _XFSIZEYOPTIMIZED = 0.0;
    long _XIITEMSXSMALL = 0, _XIITEMSYSMALL = 0;
    double _XFSIZEXSMALL = 0.0, _XFSIZEYSMALL = 0.0;
    std::string _XCROOMOZ;
    std::vector<std::string> _XARESULTS;
    const objects::OXIOBJECTSETTINGS* _XOSETTINGS = nullptr;
    std::vector<BMACALCAREA> _XAAREAS;
    std::vector<BMACALCDISTANCE> _XADISTANCES;
    std::vector<OXGPOINT3D> _XAROOMPOINTS;
    bool _XLEDV_ZD = false, _XLEDV_R = false, _XLEDV_ZB = false;

    void INIT();
    bool GETRPFROMPARAMETERS(const std::vector<std::string>& parameters);
    bool ISEDVZONE1() const;
    bool CALCROOMAREA();
    void BUILDAREAS();
    void BUILDDISTANCES();
    bool GETAREA();
    bool GETREDUCTION();
    bool GETMAXDISTANCE();
    bool CALCITEMS();
    bool OPTIMIZE();
    double OTHERSIDE(double side) const;
    bool CALCITEMSSMALL();
    bool CALC(bool corridor, bool optimised);

private:
    bool fail(const std::string& message);
    // Held across rooms, so that its working memory is not asked for afresh
    // on every calculation.
    BMACHECKPOSITION check_;
    // Drawing settings conversions; without settings a millimetre drawing at 1:1.
    double toSystem(double metres) const;
    double toMetric2(double area) const;
};

}  // namespace tamo::building

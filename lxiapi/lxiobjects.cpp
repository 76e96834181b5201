// The object model: fields, initial states, ownership and the operations
// that do not touch a file.
#include <algorithm>
#include <iterator>
#include <new>

#include "lxiapi/lxiapi.h"
#include "lxiapi/lxitext.h"

using lxi::getField;
using lxi::kNil;
using lxi::setField;

// Holds the state of the interchange objects in memory and keeps their ownership rules. An LXI
// owns its rooms and zones, and a room owns its luminaire types and luminaires; the pointers
// handed out by the add and get methods stay the owner's and end when it clears, resets or is
// destroyed. Children sit in fixed tables from slot 1, with a count beside each table, and copies
// duplicate the whole tree. Luminaires refer to their type by a text such as LUMTYPE_2, built from
// the type's slot, which the lookup methods translate from a type ID. This instance is built
// during static initialisation.
LXI GoLXI;

// ---------------------------------------------------------------- LXILum

LXILum::LXILum() noexcept { setField(typeID_, kLXITextLength, kNil); }

std::int16_t LXILum::getTypeID(char16_t* out) const noexcept { return getField(typeID_, kLXITextLength, out); }
std::int16_t LXILum::setTypeID(const char16_t* text) noexcept { return setField(typeID_, kLXITextLength, text); }

std::int16_t LXILum::getCoordinate(LXIPoint3d* out) const noexcept {
    if (!out) return 0;
    *out = coordinate_;
    return 1;
}

std::int16_t LXILum::setCoordinate(const LXIPoint3d& point) noexcept {
    coordinate_ = point;
    return 1;
}

std::int16_t LXILum::getRotations(LXILum_Rotation* axis1, double* angle1, LXILum_Rotation* axis2, double* angle2,
                                  LXILum_Rotation* axis3, double* angle3, std::int32_t* count) const noexcept {
    // All seven pointers are required, even when the luminaire counts fewer than three pairs.
    if (!axis1 || !angle1 || !axis2 || !angle2 || !axis3 || !angle3 || !count) return 0;
    *axis1 = axis1_;
    *angle1 = angle1_;
    *axis2 = axis2_;
    *angle2 = angle2_;
    *axis3 = axis3_;
    *angle3 = angle3_;
    *count = rotationCount_;
    return 1;
}

std::int16_t LXILum::setRotations(const LXILum_Rotation* axis1, const double* angle1, const LXILum_Rotation* axis2,
                                  const double* angle2, const LXILum_Rotation* axis3, const double* angle3,
                                  std::int32_t count) noexcept {
    // A luminaire holds three pairs at most; every pair it counts must be given.
    if (count < 0 || count > 3) return 0;
    // All checks come before the first assignment, so a refused call leaves the luminaire as it
    // was.
    if (count >= 1 && (!axis1 || !angle1)) return 0;
    if (count >= 2 && (!axis2 || !angle2)) return 0;
    if (count >= 3 && (!axis3 || !angle3)) return 0;
    // Pairs beyond the new count keep their old values. After a call with 3 and then one with 1,
    // getRotations still delivers the old second and third pairs, so callers must go by the count.
    rotationCount_ = count;
    if (count >= 1) axis1_ = *axis1, angle1_ = *angle1;
    if (count >= 2) axis2_ = *axis2, angle2_ = *angle2;
    if (count >= 3) axis3_ = *axis3, angle3_ = *angle3;
    return 1;
}

// ------------------------------------------------------------ LXILumType

LXILumType::LXILumType() noexcept {
    // These six fields share the 255 size; the two path fields below hold 512 and are set apart.
    for (char16_t* f : {typeID_, manufacturer_, productCode_, productDescr_, lampDescr_, mountingType_})
        setField(f, kLXITextLength, kNil);
    setField(iesFile_, kLXIPathLength, kNil);
    setField(scheduleFile_, kLXIPathLength, kNil);
    // The counts decide which points may be read, so they must start at 0: the points themselves
    // are left uninitialised.
    for (auto& count : polyPointCounts_) count = 0;
}

// The text fields are still uninitialised here, which works because the assignment only writes to
// this object and never reads its old contents.
LXILumType::LXILumType(const LXILumType& other) noexcept { *this = other; }

LXILumType& LXILumType::operator=(const LXILumType& other) noexcept {
    // The union must add nothing to the plain array, 101 * 101 points of 24 bytes or 244,824
    // bytes, or the layout of the class would change.
    static_assert(sizeof(LXIPoint3d[kLXIMaxPolyLines + 1][kLXIMaxPolyPoints + 1]) == sizeof(PolyPoints) &&
                  alignof(LXIPoint3d) == alignof(PolyPoints));
    // Needed for std::copy too, whose destination may not begin inside its source range.
    if (this == &other) return *this;
    std::copy(std::begin(other.typeID_), std::end(other.typeID_), typeID_);
    geomType_ = other.geomType_;
    dim1_ = other.dim1_;
    dim2_ = other.dim2_;
    dim3_ = other.dim3_;
    load_ = other.load_;
    lightFactor_ = other.lightFactor_;
    std::copy(std::begin(other.manufacturer_), std::end(other.manufacturer_), manufacturer_);
    std::copy(std::begin(other.productCode_), std::end(other.productCode_), productCode_);
    std::copy(std::begin(other.productDescr_), std::end(other.productDescr_), productDescr_);
    std::copy(std::begin(other.lampDescr_), std::end(other.lampDescr_), lampDescr_);
    std::copy(std::begin(other.mountingType_), std::end(other.mountingType_), mountingType_);
    std::copy(std::begin(other.iesFile_), std::end(other.iesFile_), iesFile_);
    std::copy(std::begin(other.scheduleFile_), std::end(other.scheduleFile_), scheduleFile_);
    polyCount_ = other.polyCount_;
    std::copy(std::begin(other.polyPointCounts_), std::end(other.polyPointCounts_), polyPointCounts_);
    // Copies each polyline's used points only, from element 1 on. A polyline of 2 points moves 48
    // bytes of its 2,424. Rows beyond polyCount_ have a count of 0 and copy nothing, so
    // uninitialised points are never read.
    for (int p = 0; p <= kLXIMaxPolyLines; ++p) {
        const int n = std::clamp(other.polyPointCounts_[p], 0, kLXIMaxPolyPoints);
        std::copy(other.polyPoints_.at[p] + 1, other.polyPoints_.at[p] + 1 + n, polyPoints_.at[p] + 1);
    }
    origin_ = other.origin_;
    return *this;
}

std::int16_t LXILumType::getTypeID(char16_t* out) const noexcept { return getField(typeID_, kLXITextLength, out); }
std::int16_t LXILumType::setTypeID(const char16_t* t) noexcept { return setField(typeID_, kLXITextLength, t); }
LXILumType_GeomType LXILumType::getGeomType() const noexcept { return geomType_; }

std::int16_t LXILumType::setGeomType(LXILumType_GeomType type) noexcept {
    geomType_ = type;
    return 1;
}

std::int16_t LXILumType::getDimensions(double* dim1, double* dim2, double* dim3) const noexcept {
    if (!dim1 || !dim2 || !dim3) return 0;
    *dim1 = dim1_;
    *dim2 = dim2_;
    *dim3 = dim3_;
    return 1;
}

std::int16_t LXILumType::setDimensions(double dim1, double dim2, double dim3) noexcept {
    dim1_ = dim1;
    dim2_ = dim2;
    dim3_ = dim3;
    return 1;
}

double LXILumType::getLoad() const noexcept { return load_; }

std::int16_t LXILumType::setLoad(double load) noexcept {
    load_ = load;
    return 1;
}

double LXILumType::getLightFactor() const noexcept { return lightFactor_; }

std::int16_t LXILumType::setLightFactor(double factor) noexcept {
    lightFactor_ = factor;
    return 1;
}

std::int16_t LXILumType::getManufacturer(char16_t* o) const noexcept {
    return getField(manufacturer_, kLXITextLength, o);
}
std::int16_t LXILumType::setManufacturer(const char16_t* t) noexcept {
    return setField(manufacturer_, kLXITextLength, t);
}
std::int16_t LXILumType::getProductCode(char16_t* o) const noexcept {
    return getField(productCode_, kLXITextLength, o);
}
std::int16_t LXILumType::setProductCode(const char16_t* t) noexcept {
    return setField(productCode_, kLXITextLength, t);
}
std::int16_t LXILumType::getProductDescr(char16_t* o) const noexcept {
    return getField(productDescr_, kLXITextLength, o);
}
std::int16_t LXILumType::setProductDescr(const char16_t* t) noexcept {
    return setField(productDescr_, kLXITextLength, t);
}
std::int16_t LXILumType::getLampDescr(char16_t* o) const noexcept { return getField(lampDescr_, kLXITextLength, o); }
std::int16_t LXILumType::setLampDescr(const char16_t* t) noexcept { return setField(lampDescr_, kLXITextLength, t); }
std::int16_t LXILumType::getMountingType(char16_t* o) const noexcept {
    return getField(mountingType_, kLXITextLength, o);
}
std::int16_t LXILumType::setMountingType(const char16_t* t) noexcept {
    return setField(mountingType_, kLXITextLength, t);
}
std::int16_t LXILumType::getIESFile(char16_t* o) const noexcept { return getField(iesFile_, kLXIPathLength, o); }
std::int16_t LXILumType::setIESFile(const char16_t* t) noexcept { return setField(iesFile_, kLXIPathLength, t); }
// Of a type's fields, LXIRoom::readFromFile fills only this one and the type ID; the others keep
// their initial values after a read. As with the IES file, the caller's buffer must hold 512
// characters, not 255.
std::int16_t LXILumType::getScheduleFile(char16_t* o) const noexcept {
    return getField(scheduleFile_, kLXIPathLength, o);
}
std::int16_t LXILumType::setScheduleFile(const char16_t* t) noexcept {
    return setField(scheduleFile_, kLXIPathLength, t);
}

std::int16_t LXILumType::setOrigin(const LXIPoint3d& origin) noexcept {
    origin_ = origin;
    return 1;
}

std::int16_t LXILumType::addPoly() noexcept {
    // Failure is -1 here, not 0. Numbers run from 1 to 100, so they fit the 16-bit result.
    if (polyCount_ >= kLXIMaxPolyLines) return -1;
    ++polyCount_;
    polyPointCounts_[polyCount_] = 0;
    return static_cast<std::int16_t>(polyCount_);
}

std::int16_t LXILumType::addPolyPoint(std::int16_t poly, const LXIPoint3d& point) noexcept {
    // Also refuses the -1 that a full addPoly returned, so its result can be passed on unchecked.
    if (poly < 1 || poly > polyCount_) return 0;
    std::int32_t& n = polyPointCounts_[poly];
    if (n >= kLXIMaxPolyPoints) return 0;
    // n refers to the stored count, so this raises it and fills the slot in one step: the first
    // point goes to element 1, the hundredth to element 100.
    polyPoints_.at[poly][++n] = point;
    return 1;
}

// ----------------------------------------------------------- LXICalcZone

LXICalcZone::LXICalcZone() noexcept {
    setField(name_, kLXITextLength, kNil);
    // The points zero themselves through their member initialisers; plain doubles do not.
    for (double& v : values_) v = 0;
}

std::int16_t LXICalcZone::setName(const char16_t* text) noexcept { return setField(name_, kLXITextLength, text); }

std::int16_t LXICalcZone::setOrigin(const LXIPoint3d& origin) noexcept {
    origin_ = origin;
    return 1;
}

std::int16_t LXICalcZone::addPoint(const LXIPoint3d& point, double value) noexcept {
    // Tested before the count is raised: with 1,999 points held one more fits, and the next call
    // gives 0 and changes nothing.
    if (pointCount_ >= kLXIMaxZonePoints) return 0;
    ++pointCount_;
    points_[pointCount_] = point;
    values_[pointCount_] = value;
    return 1;
}

// ---------------------------------------------------------------- LXIRoom

LXIRoom::LXIRoom() noexcept {
    setField(name_, kLXITextLength, kNil);
    // The tables must be null before anything else happens, since clearChildren deletes whatever
    // each slot holds.
    for (auto*& t : lumTypes_) t = nullptr;
    for (auto*& l : lums_) l = nullptr;
}

LXIRoom::~LXIRoom() { clearChildren(); }

// The default constructor runs first so that all slots are null; copyFrom then fills only the
// slots the source counts.
LXIRoom::LXIRoom(const LXIRoom& other) noexcept : LXIRoom() { copyFrom(other); }

LXIRoom& LXIRoom::operator=(const LXIRoom& other) noexcept {
    // Without this test, a self-assignment would delete the very children it is about to copy.
    if (this != &other) {
        clearChildren();
        copyFrom(other);
    }
    return *this;
}

// Walks the whole tables and ignores the counts, so it also works when a count is -1. Deleting a
// null slot does nothing. Pointers obtained earlier from addLumType, addLum or the lookups are
// dangling afterwards.
void LXIRoom::clearChildren() noexcept {
    for (auto*& t : lumTypes_) {
        delete t;
        t = nullptr;
    }
    for (auto*& l : lums_) {
        delete l;
        l = nullptr;
    }
    lumTypeCount_ = 0;
    lumCount_ = 0;
}

// Overwrites the slots without deleting what they hold, so the room must be new or just cleared.
void LXIRoom::copyFrom(const LXIRoom& other) noexcept {
    getField(other.name_, kLXITextLength, name_);
    geomType_ = other.geomType_;
    pointCount_ = other.pointCount_;
    // Elements 201 to 203 hold the coordinate system behind the 200 outline points, so all 204 are
    // copied.
    for (int i = 0; i < kLXIMaxRoomPoints + 4; ++i) points_[i] = other.points_[i];
    reflectance_ = other.reflectance_;
    floor_ = other.floor_;
    wall_ = other.wall_;
    ceiling_ = other.ceiling_;
    height_ = other.height_;
    // Counts may be -1 (read from a file without the key); the copy keeps them.
    lumTypeCount_ = other.lumTypeCount_;
    for (int i = 1; i <= other.lumTypeCount_; ++i) {
        lumTypes_[i] = other.lumTypes_[i] ? new (std::nothrow) LXILumType(*other.lumTypes_[i]) : nullptr;
        // When memory runs out, the count is cut to the last type copied: if the third of five
        // fails, the copy holds two. A slot that is null in the source stays null and is still
        // counted. The luminaires are copied in either case.
        if (other.lumTypes_[i] && !lumTypes_[i]) {
            lumTypeCount_ = i - 1;
            break;
        }
    }
    lumCount_ = other.lumCount_;
    for (int i = 1; i <= other.lumCount_; ++i) {
        lums_[i] = other.lums_[i] ? new (std::nothrow) LXILum(*other.lums_[i]) : nullptr;
        if (other.lums_[i] && !lums_[i]) {
            lumCount_ = i - 1;
            break;
        }
    }
}

std::int16_t LXIRoom::getRoomName(char16_t* out) const noexcept { return getField(name_, kLXITextLength, out); }
std::int16_t LXIRoom::setRoomName(const char16_t* text) noexcept { return setField(name_, kLXITextLength, text); }
LXIRoom_GeomType LXIRoom::getGeomType() const noexcept { return geomType_; }
double LXIRoom::getHeight() const noexcept { return height_; }

std::int16_t LXIRoom::getBoundary(LXIPoint3d* points, std::int32_t* count) const noexcept {
    if (!points || !count) return 0;
    // The caller's array needs one element more than the count, up to 201. A negative count writes
    // no point but is still delivered.
    for (int i = 1; i <= pointCount_ && i <= kLXIMaxRoomPoints; ++i) points[i] = points_[i];
    *count = pointCount_;
    return 1;
}

std::int16_t LXIRoom::getCoordinateSystem(LXIPoint3d* points) const noexcept {
    if (!points) return 0;
    // Elements 201, 202 and 203 go to 1, 2 and 3, so the caller's array needs four elements.
    for (int i = 1; i <= 3; ++i) points[i] = points_[kLXIMaxRoomPoints + i];
    return 1;
}

std::int16_t LXIRoom::getReflectance(double* floor, double* wall, double* ceiling) const noexcept {
    // A room without reflectances answers 0 and leaves the caller's variables untouched, so
    // defaults put there beforehand survive.
    if (!reflectance_ || !floor || !wall || !ceiling) return 0;
    *floor = floor_;
    *wall = wall_;
    *ceiling = ceiling_;
    return 1;
}

std::int16_t LXIRoom::setReflectance(double floor, double wall, double ceiling) noexcept {
    // The flag is what makes getReflectance answer and writeToFile put the three values into the
    // file.
    reflectance_ = 1;
    floor_ = floor;
    wall_ = wall;
    ceiling_ = ceiling;
    return 1;
}

// A count read as -1 from a file without the key appends at slot 1, not at
// slot 0, which no table uses.
std::int16_t LXIRoom::addLumType(LXILumType** type) noexcept {
    const int slot = (lumTypeCount_ > 0 ? lumTypeCount_ : 0) + 1;
    // Both refusals come before the allocation, so no type is made that nobody could reach. With
    // 98 types the new one gets slot 99; with 99 the call gives 0.
    if (!type || slot > kLXIMaxLumTypes) return 0;
    auto* t = new (std::nothrow) LXILumType;
    if (!t) return 0;
    // Table and count change only once the object exists. The room keeps ownership; the caller
    // must not delete the type.
    lumTypes_[slot] = t;
    lumTypeCount_ = slot;
    *type = t;
    return 1;
}

std::int16_t LXIRoom::addLum(LXILum** lum) noexcept {
    // Follows addLumType: a negative count starts at slot 1, and the limit is 999.
    const int slot = (lumCount_ > 0 ? lumCount_ : 0) + 1;
    if (!lum || slot > kLXIMaxLums) return 0;
    auto* l = new (std::nothrow) LXILum;
    if (!l) return 0;
    lums_[slot] = l;
    lumCount_ = slot;
    *lum = l;
    return 1;
}

// Can be negative after a read from a file without the key, so test for at least 1 before using
// slot 1.
std::int32_t LXIRoom::getLumTypeCount() const noexcept { return lumTypeCount_; }

std::int16_t LXIRoom::getLumTypeByIndex(std::int32_t type, LXILumType** out) noexcept {
    if (!out) return 0;
    // The comparison with the count also refuses every index when the count is negative. A failed
    // lookup sets the caller's pointer to null.
    if (type < 1 || type > lumTypeCount_ || !lumTypes_[type]) {
        *out = nullptr;
        return 0;
    }
    *out = lumTypes_[type];
    return 1;
}

std::int16_t LXIRoom::getLumTypeRefByID(const char16_t* id, char16_t* out) const noexcept {
    if (!id || !out) return 0;
    for (int k = 1; k <= lumTypeCount_; ++k) {
        // When several types carry the same ID, the lowest slot wins.
        if (lumTypes_[k] && lxi::equalField(lumTypes_[k]->typeID_, id)) {
            // The reference is the slot number as text: an ID found in slot 3 gives LUMTYPE_3. The
            // caller's buffer must hold 255 characters.
            const std::u16string ref = u"LUMTYPE_" + lxi::fromUtf8(lxi::intText(k));
            return setField(out, kLXITextLength, ref.c_str());
        }
    }
    return 0;
}

std::int32_t LXIRoom::getLumCount(const char16_t* key, std::int16_t byType) const noexcept {
    if (!key) return 0;
    char16_t ref[kLXITextLength];
    // Luminaires are matched by the text they store. With byType set, the key is a type ID and is
    // first translated to its LUMTYPE_ reference; with 0 it is compared as given. An unknown ID
    // counts as 0, just like a type without luminaires.
    if (byType) {
        if (!getLumTypeRefByID(key, ref)) return 0;
        key = ref;
    }
    std::int32_t n = 0;
    for (int i = 1; i <= lumCount_; ++i)
        if (lums_[i] && lxi::equalField(lums_[i]->typeID_, key)) ++n;
    return n;
}

std::int16_t LXIRoom::getLumByTypeandIndex(const char16_t* key, std::int32_t n, LXILum** lum,
                                           std::int16_t byType) noexcept {
    if (!key || !lum) return 0;
    char16_t ref[kLXITextLength];
    if (byType) {
        if (!getLumTypeRefByID(key, ref)) return 0;
        key = ref;
    }
    std::int32_t seen = 0;
    for (int i = 1; i <= lumCount_; ++i) {
        // The counter rises only on a match, so n numbers the matching luminaires from 1, not the
        // slots. With LUMTYPE_1, LUMTYPE_2, LUMTYPE_1 in slots 1 to 3, asking for the second
        // LUMTYPE_1 delivers slot 3. An n below 1 finds nothing.
        if (lums_[i] && lxi::equalField(lums_[i]->typeID_, key) && ++seen == n) {
            *lum = lums_[i];
            return 1;
        }
    }
    // Unlike getLumTypeByIndex, a failed search leaves the caller's pointer unchanged, so it
    // should start as null.
    return 0;
}

// -------------------------------------------------------------------- LXI

LXI::LXI() noexcept {
    // clearRooms and clearZones delete every slot, so both tables must be null from the start.
    for (auto*& r : rooms_) r = nullptr;
    for (auto*& z : zones_) z = nullptr;
    setField(lumSchedule_, kLXIPathLength, kNil);
}

LXI::~LXI() {
    clearRooms();
    clearZones();
}

LXI::LXI(const LXI& other) noexcept : LXI() { copyFrom(other); }

LXI& LXI::operator=(const LXI& other) noexcept {
    if (this != &other) {
        clearRooms();
        clearZones();
        copyFrom(other);
    }
    return *this;
}

// The active room falls back to 0 with the rooms; readFromFile makes room 1 active again once it
// knows the new count.
void LXI::clearRooms() noexcept {
    for (auto*& r : rooms_) {
        delete r;
        r = nullptr;
    }
    roomCount_ = 0;
    activeRoom_ = 0;
}

// Separate from clearRooms because readFromFile replaces the rooms alone and leaves the zones in
// place.
void LXI::clearZones() noexcept {
    for (auto*& z : zones_) {
        delete z;
        z = nullptr;
    }
    zoneCount_ = 0;
    activeZone_ = 0;
}

// Like the room's copyFrom, it expects empty tables. Each room is duplicated through its copy
// constructor, which brings its types and luminaires along.
void LXI::copyFrom(const LXI& other) noexcept {
    version_ = other.version_;
    initialized_ = other.initialized_;
    issuedBy_ = other.issuedBy_;
    units_ = other.units_;
    getField(other.lumSchedule_, kLXIPathLength, lumSchedule_);
    roomCount_ = other.roomCount_;
    for (int i = 1; i <= other.roomCount_; ++i) {
        rooms_[i] = other.rooms_[i] ? new (std::nothrow) LXIRoom(*other.rooms_[i]) : nullptr;
        if (other.rooms_[i] && !rooms_[i]) {
            roomCount_ = i - 1;
            break;
        }
    }
    // An active number that did not survive a shortened copy becomes 0: with room 4 active and
    // only two rooms copied, no room is active.
    activeRoom_ = other.activeRoom_ <= roomCount_ ? other.activeRoom_ : 0;
    zoneCount_ = other.zoneCount_;
    for (int i = 1; i <= other.zoneCount_; ++i) {
        zones_[i] = other.zones_[i] ? new (std::nothrow) LXICalcZone(*other.zones_[i]) : nullptr;
        if (other.zones_[i] && !zones_[i]) {
            zoneCount_ = i - 1;
            break;
        }
    }
    activeZone_ = other.activeZone_ <= zoneCount_ ? other.activeZone_ : 0;
}

// Blanks the rooms but keeps their number and the active one, so callers can refill them by index.
// Version, units, schedule and zones stay as they are. Room pointers fetched before the call are
// dangling afterwards.
std::int16_t LXI::reset() noexcept {
    for (int i = 1; i <= roomCount_; ++i) {
        delete rooms_[i];
        rooms_[i] = new (std::nothrow) LXIRoom;
        if (!rooms_[i]) {
            // keep the rooms that could be made; none beyond them is reachable
            for (int k = i + 1; k <= roomCount_; ++k) {
                // Rooms after the failed one still hold their old contents. If room 3 of 5 cannot
                // be made, rooms 4 and 5 are deleted, two blank ones remain, and an active room 4
                // becomes room 1.
                delete rooms_[k];
                rooms_[k] = nullptr;
            }
            roomCount_ = i - 1;
            if (activeRoom_ > roomCount_) activeRoom_ = roomCount_ > 0 ? 1 : 0;
            return 0;
        }
    }
    return 1;
}

double LXI::getVersion() const noexcept { return version_; }
LXI_IssuedBy LXI::getIssuedBy() const noexcept { return issuedBy_; }
LXI_Units LXI::getUnits() const noexcept { return units_; }

std::int16_t LXI::setUnits(LXI_Units units) noexcept {
    units_ = units;
    return 1;
}

// Set by a completed readFromFile; reset() does not take it back.
std::int16_t LXI::getInitialized() const noexcept { return initialized_; }
std::int16_t LXI::getLumSchedule(char16_t* out) const noexcept { return getField(lumSchedule_, kLXIPathLength, out); }
std::int16_t LXI::setLumSchedule(const char16_t* t) noexcept { return setField(lumSchedule_, kLXIPathLength, t); }
std::int32_t LXI::getRooms() const noexcept { return roomCount_; }

std::int16_t LXI::setActiveRoom(std::int32_t room) noexcept {
    // A refused number leaves the previously active room in force.
    if (room < 1 || room > roomCount_) return 0;
    activeRoom_ = room;
    return 1;
}

std::int16_t LXI::getRoom(LXIRoom** room) noexcept {
    // The result is 1 even when no room is active, so callers must test the delivered pointer, not
    // just the result.
    if (!room) return 0;
    *room = activeRoom_ >= 1 && activeRoom_ <= roomCount_ ? rooms_[activeRoom_] : nullptr;
    return 1;
}

LXICalcZone* LXI::addCalcZone() noexcept {
    // A full table and a failed allocation both give null, and in both cases the count is
    // unchanged. The new zone belongs to this object and does not become the active one.
    if (zoneCount_ >= kLXIMaxCalcZones) return nullptr;
    auto* z = new (std::nothrow) LXICalcZone;
    if (!z) return nullptr;
    zones_[++zoneCount_] = z;
    return z;
}

std::int16_t LXI::setActiveCalcZone(std::int32_t zone) noexcept {
    if (zone < 1 || zone > zoneCount_) return 0;
    activeZone_ = zone;
    return 1;
}

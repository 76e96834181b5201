#pragma once
// LXIAPI: the lighting interchange file (".LXI") as objects, with its reader
// and writer, for 64-bit host programs.
//
// Conventions of the interface:
// - Results are 16-bit: 1 for success, 0 for failure, unless an operation
//   returns a value.
// - Texts are zero-ended UTF-16 strings (char16_t). Text fields hold 255
//   characters including the zero (512 for file paths and schedules); an
//   out-buffer must hold the field's length. Longer texts given to a setter
//   are cut to the field.
// - Every table of children is indexed from 1; slot 0 is never used.
// - No exception leaves the library; an allocation failure gives 0 or no
//   object.
// - The file is an INI text in cp1252; a character outside cp1252 is written
//   as "?".
// - One thread at a time: the library has no locks.
//
// Standard headers only.
#include <cstdint>

static_assert(sizeof(void*) == 8, "LXIAPI is a 64-bit library");

#define LXIAPI_EXPORT __attribute__((visibility("default")))

// Sizes of the text fields, the terminating zero included.
inline constexpr int kLXITextLength = 255;
inline constexpr int kLXIPathLength = 512;

// Limits of the tables.
inline constexpr int kLXIMaxRooms = 500;
inline constexpr int kLXIMaxCalcZones = 500;
inline constexpr int kLXIMaxRoomPoints = 200;
inline constexpr int kLXIMaxLumTypes = 99;
inline constexpr int kLXIMaxLums = 999;
inline constexpr int kLXIMaxZonePoints = 2000;
inline constexpr int kLXIMaxPolyLines = 100;
inline constexpr int kLXIMaxPolyPoints = 100;

// Values that have no name here (other units, other geometry types) pass
// through as plain numbers.
enum LXI_Units : std::int32_t {};
enum LXI_IssuedBy : std::int32_t { kIssuedByCAD = 0, kIssuedByLXIAPI = 1 };
enum LXIRoom_GeomType : std::int32_t { kRoomGeomTypeSIMPLE_EXTRUSION = 0 };
enum LXILumType_GeomType : std::int32_t { kLumTypeGeomTypeRECTANGULAR = 0, kLumTypeGeomTypeROUND = 1 };
enum LXILum_Rotation : std::int32_t { kLumRotationX = 0, kLumRotationY = 1, kLumRotationZ = 2 };

struct LXIAPI_EXPORT LXIPoint3d {
    double x = 0;
    double y = 0;
    double z = 0;
};

class LXIAPI_EXPORT LXILum {
public:
    LXILum() noexcept;
    LXILum(const LXILum&) noexcept = default;
    LXILum& operator=(const LXILum&) noexcept = default;
    LXILum(LXILum&&) noexcept = default;
    LXILum& operator=(LXILum&&) noexcept = default;

    std::int16_t getTypeID(char16_t* out) const noexcept;
    std::int16_t setTypeID(const char16_t* text) noexcept;
    std::int16_t getCoordinate(LXIPoint3d* out) const noexcept;
    std::int16_t setCoordinate(const LXIPoint3d& point) noexcept;
    std::int16_t getRotations(LXILum_Rotation* axis1, double* angle1, LXILum_Rotation* axis2, double* angle2,
                              LXILum_Rotation* axis3, double* angle3, std::int32_t* count) const noexcept;
    // Pair k is taken only when count >= k; the other pointers may be null.
    // A count outside 0..3 is refused.
    std::int16_t setRotations(const LXILum_Rotation* axis1, const double* angle1, const LXILum_Rotation* axis2,
                              const double* angle2, const LXILum_Rotation* axis3, const double* angle3,
                              std::int32_t count) noexcept;

private:
    char16_t typeID_[kLXITextLength];
    std::int32_t rotationCount_ = 0;
    LXILum_Rotation axis1_{};
    double angle1_ = 0;
    LXILum_Rotation axis2_{};
    double angle2_ = 0;
    LXILum_Rotation axis3_{};
    double angle3_ = 0;
    LXIPoint3d coordinate_;

    friend class LXIRoom;
};

class LXIAPI_EXPORT LXILumType {
public:
    LXILumType() noexcept;
    // A copy holds the same fields and the points its polylines count.
    LXILumType(const LXILumType& other) noexcept;
    LXILumType& operator=(const LXILumType& other) noexcept;

    std::int16_t getTypeID(char16_t* out) const noexcept;
    std::int16_t setTypeID(const char16_t* text) noexcept;
    LXILumType_GeomType getGeomType() const noexcept;
    std::int16_t setGeomType(LXILumType_GeomType type) noexcept;
    std::int16_t getDimensions(double* dim1, double* dim2, double* dim3) const noexcept;
    std::int16_t setDimensions(double dim1, double dim2, double dim3) noexcept;
    double getLoad() const noexcept;
    std::int16_t setLoad(double load) noexcept;
    double getLightFactor() const noexcept;
    std::int16_t setLightFactor(double factor) noexcept;
    std::int16_t getManufacturer(char16_t* out) const noexcept;
    std::int16_t setManufacturer(const char16_t* text) noexcept;
    std::int16_t getProductCode(char16_t* out) const noexcept;
    std::int16_t setProductCode(const char16_t* text) noexcept;
    std::int16_t getProductDescr(char16_t* out) const noexcept;
    std::int16_t setProductDescr(const char16_t* text) noexcept;
    std::int16_t getLampDescr(char16_t* out) const noexcept;
    std::int16_t setLampDescr(const char16_t* text) noexcept;
    std::int16_t getMountingType(char16_t* out) const noexcept;
    std::int16_t setMountingType(const char16_t* text) noexcept;
    std::int16_t getIESFile(char16_t* out) const noexcept;
    std::int16_t setIESFile(const char16_t* text) noexcept;
    std::int16_t getScheduleFile(char16_t* out) const noexcept;
    std::int16_t setScheduleFile(const char16_t* text) noexcept;
    std::int16_t setOrigin(const LXIPoint3d& origin) noexcept;
    // The number of the new polyline, or -1 when the type has 100.
    std::int16_t addPoly() noexcept;
    std::int16_t addPolyPoint(std::int16_t poly, const LXIPoint3d& point) noexcept;
    // Writes the outline drawing of type `type` into the section of room `room`.
    std::int16_t writeToFile(const char16_t* path, std::int32_t type, std::int32_t room) noexcept;

private:
    char16_t typeID_[kLXITextLength];
    LXILumType_GeomType geomType_{};
    double dim1_ = 0;
    double dim2_ = 0;
    double dim3_ = 0;
    double load_ = 0;
    double lightFactor_ = 0;
    char16_t manufacturer_[kLXITextLength];
    char16_t productCode_[kLXITextLength];
    char16_t productDescr_[kLXITextLength];
    char16_t lampDescr_[kLXITextLength];
    char16_t mountingType_[kLXITextLength];
    char16_t iesFile_[kLXIPathLength];
    char16_t scheduleFile_[kLXIPathLength];
    // The polylines' points, 240 KB of which a type uses a few: set by
    // addPolyPoint and read only up to each polyline's count, so neither made
    // nor copied beyond (the layout is that of the plain array).
    union PolyPoints {
        PolyPoints() noexcept {}
        LXIPoint3d at[kLXIMaxPolyLines + 1][kLXIMaxPolyPoints + 1];
    } polyPoints_;
    std::int32_t polyCount_ = 0;
    std::int32_t polyPointCounts_[kLXIMaxPolyLines + 1];
    LXIPoint3d origin_;

    friend class LXIRoom;
};

class LXIAPI_EXPORT LXICalcZone {
public:
    LXICalcZone() noexcept;
    LXICalcZone(const LXICalcZone&) noexcept = default;
    LXICalcZone& operator=(const LXICalcZone&) noexcept = default;
    LXICalcZone(LXICalcZone&&) noexcept = default;
    LXICalcZone& operator=(LXICalcZone&&) noexcept = default;

    std::int16_t setName(const char16_t* text) noexcept;
    std::int16_t setOrigin(const LXIPoint3d& origin) noexcept;
    // 0 and nothing added beyond 2000 points.
    std::int16_t addPoint(const LXIPoint3d& point, double value) noexcept;
    std::int16_t writeToFile(const char16_t* path, std::int32_t zone) noexcept;

private:
    std::int32_t pointCount_ = 0;
    LXIPoint3d points_[kLXIMaxZonePoints + 1];
    double values_[kLXIMaxZonePoints + 1];
    char16_t name_[kLXITextLength];
    LXIPoint3d origin_;
};

class LXIAPI_EXPORT LXIRoom {
public:
    LXIRoom() noexcept;
    ~LXIRoom();
    // Copies own their children: nothing is shared with the source.
    LXIRoom(const LXIRoom& other) noexcept;
    LXIRoom& operator=(const LXIRoom& other) noexcept;

    std::int16_t readFromFile(const char16_t* path, std::int32_t room) noexcept;
    std::int16_t writeToFile(const char16_t* path, std::int32_t room) noexcept;
    std::int16_t getRoomName(char16_t* out) const noexcept;
    std::int16_t setRoomName(const char16_t* text) noexcept;
    LXIRoom_GeomType getGeomType() const noexcept;
    double getHeight() const noexcept;
    // Outline points 1..n into elements 1..n; element 0 stays untouched.
    std::int16_t getBoundary(LXIPoint3d* points, std::int32_t* count) const noexcept;
    // Elements 1, 2, 3: origin, point on the X axis, point on the Y axis.
    std::int16_t getCoordinateSystem(LXIPoint3d* points) const noexcept;
    std::int16_t getReflectance(double* floor, double* wall, double* ceiling) const noexcept;
    std::int16_t setReflectance(double floor, double wall, double ceiling) noexcept;
    std::int16_t addLumType(LXILumType** type) noexcept;
    std::int16_t addLum(LXILum** lum) noexcept;
    std::int32_t getLumTypeCount() const noexcept;
    std::int16_t getLumTypeByIndex(std::int32_t type, LXILumType** out) noexcept;
    std::int16_t getLumTypeRefByID(const char16_t* id, char16_t* out) const noexcept;
    std::int32_t getLumCount(const char16_t* key, std::int16_t byType) const noexcept;
    std::int16_t getLumByTypeandIndex(const char16_t* key, std::int32_t n, LXILum** lum, std::int16_t byType) noexcept;

private:
    void clearChildren() noexcept;
    void copyFrom(const LXIRoom& other) noexcept;

    char16_t name_[kLXITextLength];
    LXIRoom_GeomType geomType_{};
    std::int32_t pointCount_ = 0;
    LXIPoint3d points_[kLXIMaxRoomPoints + 4];
    LXILumType* lumTypes_[kLXIMaxLumTypes + 1];
    std::int32_t lumTypeCount_ = 0;
    LXILum* lums_[kLXIMaxLums + 1];
    std::int32_t lumCount_ = 0;
    std::int16_t reflectance_ = 0;
    double floor_ = 0;
    double wall_ = 0;
    double ceiling_ = 0;
    double height_ = 0;
};

class LXIAPI_EXPORT LXI {
public:
    LXI() noexcept;
    ~LXI();
    // Copies own their rooms and zones: nothing is shared with the source.
    LXI(const LXI& other) noexcept;
    LXI& operator=(const LXI& other) noexcept;

    std::int16_t readFromFile(const char16_t* path) noexcept;
    std::int16_t writeToFile(const char16_t* path) noexcept;
    std::int16_t reset() noexcept;
    double getVersion() const noexcept;
    LXI_IssuedBy getIssuedBy() const noexcept;
    LXI_Units getUnits() const noexcept;
    std::int16_t setUnits(LXI_Units units) noexcept;
    std::int16_t getInitialized() const noexcept;
    std::int16_t getLumSchedule(char16_t* out) const noexcept;
    std::int16_t setLumSchedule(const char16_t* text) noexcept;
    std::int32_t getRooms() const noexcept;
    std::int16_t setActiveRoom(std::int32_t room) noexcept;
    // Delivers the active room, or none while no room is active.
    std::int16_t getRoom(LXIRoom** room) noexcept;
    // No zone beyond 500.
    LXICalcZone* addCalcZone() noexcept;
    std::int16_t setActiveCalcZone(std::int32_t zone) noexcept;

private:
    void clearRooms() noexcept;
    void clearZones() noexcept;
    void copyFrom(const LXI& other) noexcept;

    double version_ = 3.3;
    std::int16_t initialized_ = 0;
    LXI_IssuedBy issuedBy_{};
    LXI_Units units_{};
    LXIRoom* rooms_[kLXIMaxRooms + 1];
    std::int32_t roomCount_ = 0;
    std::int32_t activeRoom_ = 0;
    LXICalcZone* zones_[kLXIMaxCalcZones + 1];
    std::int32_t zoneCount_ = 0;
    std::int32_t activeZone_ = 0;
    char16_t lumSchedule_[kLXIPathLength];
};

// The library's one shared instance, in its initial state when the library is
// loaded.
extern LXIAPI_EXPORT LXI GoLXI;

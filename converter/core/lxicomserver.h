#pragma once
// The interchange server through which the converter reads and writes the
// lighting interchange file: one file held in memory, a room selected with
// setActiveRoom, luminaire types named by their ID.
//
// An ID names the type most recently addressed with it (by getLumTypeID or
// addLumType), so types that share an ID, such as several "LXI_NIL" types of
// one request, keep their own luminaires. Texts are UTF-8. Indices count
// from 1; index 0 is refused.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LXI;
class LXIRoom;
class LXILumType;
class LXILum;
class LXICalcZone;

namespace vlt {

class LXICOMSERVER {
public:
    static constexpr std::int32_t kRoomGeomTypeSIMPLE_EXTRUSION = 0;

    LXICOMSERVER();
    ~LXICOMSERVER();
    LXICOMSERVER(const LXICOMSERVER&) = delete;
    LXICOMSERVER& operator=(const LXICOMSERVER&) = delete;

    bool ReadFromFile(const std::string& path);
    // Written under a temporary name in the same folder and renamed into place.
    bool writeToFile(const std::string& path);
    bool getInitialized() const;
    // Empties every room and keeps the rooms.
    bool Reset();
    double getVersion() const;
    std::int32_t getIssuedBy() const;
    std::int32_t getUnits() const;
    bool setLumSchedule(const std::string& path);

    std::int32_t getRooms() const;
    bool setActiveRoom(std::int32_t index);

    bool getRoomName(std::string& name) const;
    bool setRoomName(const std::string& name);
    std::int32_t getRoomGeomType() const;
    std::int32_t getRoomPoints() const;
    bool getRoomPoint(std::int32_t index, double& x, double& y) const;
    double getRoomHeight() const;
    bool getRoomReflectance(double& floor, double& wall, double& ceiling) const;
    bool setRoomReflectance(double floor, double wall, double ceiling);

    std::int32_t getLumTypeCount() const;
    bool getLumTypeID(std::int32_t index, std::string& id);
    bool getLumTypeSchedule(std::int32_t index, std::string& path) const;
    bool addLumType(const std::string& id);
    bool setLumTypeGeomType(const std::string& id, std::int16_t type);
    bool setLumTypeLoad(const std::string& id, double load);
    bool setLumTypeLightFactor(const std::string& id, double factor);
    bool setLumTypeManufacturer(const std::string& id, const std::string& text);
    bool setLumTypeProductCode(const std::string& id, const std::string& text);
    bool setLumTypeProductDescr(const std::string& id, const std::string& text);
    bool setLumTypeLampDescr(const std::string& id, const std::string& text);
    bool setLumTypeMountingType(const std::string& id, const std::string& text);
    bool setLumTypeIESFile(const std::string& id, const std::string& text);
    bool setLumTypeDimensions(const std::string& id, double d1, double d2, double d3);
    bool setLumTypeOrigin(const std::string& id, double x, double y, double z);
    // The new polyline's index, or -1.
    std::int16_t addLumTypePoly(const std::string& id);
    bool addLumTypePolyPoint(const std::string& id, std::int16_t poly, double x, double y, double z);

    std::int32_t getLumCount(const std::string& id) const;
    // The new luminaire's index among the type's luminaires, 0 on failure.
    std::int32_t addLum(const std::string& id);
    bool getLumCoordinate(const std::string& id, std::int32_t index, double& x, double& y, double& z) const;
    bool setLumCoordinate(const std::string& id, std::int32_t index, double x, double y, double z);
    bool getLumRotation(const std::string& id, std::int32_t index, std::int16_t& axis1, double& angle1,
                        std::int16_t& axis2, double& angle2, std::int16_t& axis3, double& angle3,
                        std::int16_t& count) const;
    bool setLumRotation(const std::string& id, std::int32_t index, std::int16_t axis1, double angle1,
                        std::int16_t axis2, double angle2, std::int16_t axis3, double angle3, std::int16_t count);

    // The new zone becomes the current one.
    bool addCalcZone();
    bool setCalcZoneName(const std::string& name);
    bool setCalcZoneOrigin(double x, double y, double z);
    bool CalcZoneAddPoint(double x, double y, double z, double value);

private:
    LXIRoom* room() const;
    LXILumType* type(const std::string& id) const;
    std::int32_t typeIndex(const std::string& id) const;
    LXILum* lum(const std::string& id, std::int32_t index) const;
    void mapLuminaires();

    std::unique_ptr<LXI> lxi_;
    std::int32_t activeRoom_ = 0;
    LXICalcZone* zone_ = nullptr;
    // Per room: the type an ID currently names, and the luminaires of each type.
    std::map<std::pair<std::int32_t, std::string>, std::int32_t> typeOfID_;
    std::map<std::int32_t, std::map<std::int32_t, std::vector<LXILum*>>> lumsOfType_;
};

}  // namespace vlt

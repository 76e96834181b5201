#pragma once
// The interchange data held by the server into the export form of the
// Luxoma XML file.
#include <cstdint>
#include <string>

#include "converter/core/vltrecords.h"
#include "platform/xml/xml.h"

namespace vlt {

class LXICOMSERVER;

class cVLTtoLuxoma {
public:
    explicit cVLTtoLuxoma(VLTLog log = defaultLog()) : log_(std::move(log)) {}

    // Saves the file only when every room could be converted; an earlier
    // file at the path stays as it was otherwise. An empty path saves nothing.
    void ConvertFile(const std::string& path, LXICOMSERVER& server);

    std::int32_t roomIndex() const { return roomIndex_; }

    static Matrix3x3 RotationsToLCS(const RotationSet& rotations);
    static Matrix3x3 AxisRotation(std::int16_t axis, float angle);

private:
    void ResetRoomIndex() { roomIndex_ = 0; }
    bool WriteRoot(tamo::xml::Document& doc, LXICOMSERVER& server);
    bool WriteGeneral(const tamo::xml::Element& root, LXICOMSERVER& server);
    bool WriteRooms(const tamo::xml::Element& root, LXICOMSERVER& server);
    bool GetLuminaireTypes(LXICOMSERVER& server, RoomRecord& room);
    bool GetLuminaireType(LXICOMSERVER& server, std::int16_t index, LuminaireTypeRecord& type);
    bool GetLuminaire(LXICOMSERVER& server, std::int16_t index, LuminaireTypeRecord& type);
    void WriteReflectances(const tamo::xml::Element& room, const char* name, double floor, double wall, double ceiling);
    void WritePolygon(const tamo::xml::Element& room, const char* name, const std::vector<Vector3D>& vertices);
    void WritePointD(const tamo::xml::Element& parent, const char* name, const Vector3D& p);
    bool WriteLuminaireTypes(const tamo::xml::Element& room, const RoomRecord& record);
    bool WriteLuminaireType(const tamo::xml::Element& room, const LuminaireTypeRecord& type);
    bool WriteLuminaire(const tamo::xml::Element& type, const LuminaireRecord& lum);
    void WriteLCS(const tamo::xml::Element& lum, const char* name, const Matrix3x3& m);
    void WritePointS(const tamo::xml::Element& parent, const char* name, float x, float y, float z);

    std::int32_t roomIndex_ = 0;
    VLTLog log_;
};

}  // namespace vlt

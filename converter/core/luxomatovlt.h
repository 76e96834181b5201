/*
 * Declares the converter that carries a result XML file into the interchange server, with
 * callbacks for message boxes and log lines. ConvertFile is the entry point; the private static
 * readers turn nodes into records without touching the server, and the Set methods write those
 * records to it.
 */
#pragma once
// The result form of the Luxoma XML file back into the interchange server.
#include <cstdint>
#include <string>

#include "converter/core/vltrecords.h"
#include "platform/xml/xml.h"

namespace vlt {

class LXICOMSERVER;

class cLuxomatoVLT {
public:
    // An empty box is allowed and silences the boxes. The log is called without a test, so it must
    // be callable.
    explicit cLuxomatoVLT(VLTBox box, VLTLog log = defaultLog()) : box_(std::move(box)), log_(std::move(log)) {}

    // True when the file was loaded and converted; a version outside
    // 2 <= v < 3 converts nothing.
    bool ConvertFile(const std::string& path, LXICOMSERVER& server);

    // Counts from 1 while rooms are written, so a callback can ask which room is concerned. It
    // keeps the last room's number during the zones.
    std::int32_t roomIndex() const { return roomIndex_; }

    static RotationSet LCSToRotations(const Matrix3x3& m);

private:
    bool ConvertRoot(tamo::xml::Document& doc, LXICOMSERVER& server);
    static std::string GetNodeText(const tamo::xml::Element& node, const char* xpath, const std::string& def);
    static RoomRecord ReadRoom(const tamo::xml::Element& node);
    static void ReadReflectances(const tamo::xml::Element& node, double& floor, double& wall, double& ceiling);
    static LuminaireTypeRecord ReadLuminaireType(const tamo::xml::Element& node);
    static PolylineRecord ReadPolygon(const tamo::xml::Element& node);
    static LuminaireRecord ReadLuminaire(const tamo::xml::Element& node);
    static Matrix3x3 ReadLCS(const tamo::xml::Element& node);
    static Vector3D ReadPointD(const tamo::xml::Element& node);
    static void ReadPointS(const tamo::xml::Element& node, float& x, float& y, float& z);
    static CalcZoneRecord ReadCalcZone(const tamo::xml::Element& node);
    static CalcPointRecord ReadCalcPoint(const tamo::xml::Element& node);
    bool SetRoom(LXICOMSERVER& server, const RoomRecord& room);
    bool SetLuminaireType(const LuminaireTypeRecord& type, LXICOMSERVER& server);
    bool SetLuminaire(const LuminaireRecord& lum, const std::string& id, LXICOMSERVER& server);
    bool SetCalcZone(LXICOMSERVER& server, const CalcZoneRecord& zone, std::int32_t index);
    void show(const VLTError& e) const;
    bool boxOnFailure(const std::function<void()>& body) const;

    // Belongs to the running conversion, so one object should convert one file at a time.
    std::int32_t roomIndex_ = 0;
    VLTBox box_;
    VLTLog log_;
};

}  // namespace vlt

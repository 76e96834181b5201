#include "converter/core/vlttoluxoma.h"

#include <cstdio>

#include "converter/core/dom.h"
#include "converter/core/lxicomserver.h"

namespace vlt {

using tamo::xml::Element;

VLTLog defaultLog() {
    return [](const std::string& description) { std::fprintf(stderr, "LuxomaVLT: %s\n", description.c_str()); };
}

namespace {

std::string numText(long long v) { return std::to_string(v); }

// Builds a child element; when building fails the element is taken out
// again, so only complete elements stay in the document.
template <class Fill>
bool build(const Element& parent, const char* name, Fill fill) {
    const Element e = parent.append(name);
    if (!e.valid()) return false;
    try {
        fill(e);
        return true;
    } catch (...) {
        parent.remove(e);
        return false;
    }
}

}  // namespace

void cVLTtoLuxoma::ConvertFile(const std::string& path, LXICOMSERVER& server) {
    ResetRoomIndex();
    tamo::xml::Document doc;
    const bool ok = WriteRoot(doc, server);
    if (ok && !path.empty() && !doc.save(path)) log_("the XML file could not be written: " + path);
    ResetRoomIndex();
}

bool cVLTtoLuxoma::WriteRoot(tamo::xml::Document& doc, LXICOMSERVER& server) {
    const Element root = doc.createRoot("VLTLighting");
    try {
        return WriteGeneral(root, server) && WriteRooms(root, server);
    } catch (const VLTError& e) {
        log_(e.description);
    } catch (...) {
        log_("the conversion to XML failed");
    }
    return false;
}

bool cVLTtoLuxoma::WriteGeneral(const Element& root, LXICOMSERVER& server) {
    return build(root, "General", [&](const Element& general) {
        AddXmlElement(general, "Version", "2.0");
        AddXmlElement(general, "IssuedBy", static_cast<std::int16_t>(server.getIssuedBy()));
        AddXmlElement(general, "Units", static_cast<std::int16_t>(server.getUnits()));
    });
}

bool cVLTtoLuxoma::WriteRooms(const Element& root, LXICOMSERVER& server) {
    const auto rooms = static_cast<std::int16_t>(server.getRooms());
    for (std::int16_t i = 1; i <= rooms; ++i) {
        roomIndex_ = i;
        server.setActiveRoom(i);
        RoomRecord room;
        if (!server.getRoomName(room.name))
            throw VLTError{kCheckError, kErrorSource, "VLT.getRoomName() failed. Index = " + numText(roomIndex_)};
        room.geometryType = server.getRoomGeomType();
        if (room.geometryType != LXICOMSERVER::kRoomGeomTypeSIMPLE_EXTRUSION)
            throw VLTError{kCheckError, kErrorSource,
                           "VLT.getRoomGeomType() returned " + numText(room.geometryType) +
                               ", expected kRoomGeomTypeSIMPLE_EXTRUSION"};
        const bool reflectances = server.getRoomReflectance(room.floor, room.wall, room.ceiling);
        // The last point repeats the first and closes the outline.
        const auto m = static_cast<std::int16_t>(server.getRoomPoints() - 1);
        if (m < 3) throw VLTError{kCheckError, kErrorSource, "VLT.getRoomPoints() returned " + numText(m)};
        for (std::int16_t j = 1; j <= m; ++j) {
            Vector3D v;
            server.getRoomPoint(j, v.X, v.Y);
            room.vertices.push_back(v);
        }
        room.height = static_cast<float>(server.getRoomHeight());
        if (!(room.height > 0))
            throw VLTError{kCheckError, kErrorSource, "VLT.getRoomHeight() returned " + ValueToXmlText(room.height)};
        if (!GetLuminaireTypes(server, room))
            throw VLTError{kCheckError, kErrorSource,
                           "GetLuminaireTypes() failed. Room index = " + numText(roomIndex_)};

        build(root, "Room", [&](const Element& e) {
            AddXmlElement(e, "ID", room.name);
            AddXmlElement(e, "Height", room.height);
            AddXmlElement(e, "Type", room.geometryType);
            if (reflectances) WriteReflectances(e, "Reflectances", room.floor, room.wall, room.ceiling);
            WritePolygon(e, "Polygon", room.vertices);
            WriteLuminaireTypes(e, room);
        });
    }
    return true;
}

bool cVLTtoLuxoma::GetLuminaireTypes(LXICOMSERVER& server, RoomRecord& room) {
    const auto count = static_cast<std::int16_t>(server.getLumTypeCount());
    for (std::int16_t t = 1; t <= count; ++t) {
        room.types.emplace_back();
        GetLuminaireType(server, t, room.types.back());
    }
    return true;
}

// A failure ends this type only; it is written with what was read before.
bool cVLTtoLuxoma::GetLuminaireType(LXICOMSERVER& server, std::int16_t index, LuminaireTypeRecord& type) {
    try {
        if (!server.getLumTypeID(index, type.id))
            throw VLTError{kCheckError, kErrorSource,
                           "VLT.getLumTypeID() failed for index " + numText(index) + ", room index " +
                               numText(roomIndex_)};
        if (!server.getLumTypeSchedule(index, type.scheduleFile))
            throw VLTError{kCheckError, kErrorSource,
                           "VLT.getLumTypeSchedule() failed for LumTypeID " + type.id + ", room index " +
                               numText(roomIndex_)};
        const auto count = static_cast<std::int16_t>(server.getLumCount(type.id));
        for (std::int16_t k = 1; k <= count; ++k) GetLuminaire(server, k, type);
        return true;
    } catch (const VLTError& e) {
        log_(e.description);
        return false;
    }
}

// A failure ends this luminaire only: it keeps what was read before.
bool cVLTtoLuxoma::GetLuminaire(LXICOMSERVER& server, std::int16_t index, LuminaireTypeRecord& type) {
    type.luminaires.emplace_back();
    LuminaireRecord& lum = type.luminaires.back();
    const std::string where = "luminaire index " + numText(index) + ", LumTypeID " + type.id + ", room index " +
                              numText(roomIndex_);
    Vector3D at;
    if (!server.getLumCoordinate(type.id, index, at.X, at.Y, at.Z)) {
        log_("VLT.getLumCoordinate() failed for " + where);
        return false;
    }
    lum.insertion = at;
    RotationSet r;
    if (!server.getLumRotation(type.id, index, r.axis1, r.angle1, r.axis2, r.angle2, r.axis3, r.angle3, r.count)) {
        log_("VLT.getLumRotation() failed for " + where);
        return false;
    }
    lum.rotations = r;
    return true;
}

void cVLTtoLuxoma::WriteReflectances(const Element& room, const char* name, double floor, double wall, double ceiling) {
    build(room, name, [&](const Element& e) {
        SetXmlAttribute(e, "Ceiling", ceiling);
        SetXmlAttribute(e, "Wall", wall);
        SetXmlAttribute(e, "Floor", floor);
    });
}

void cVLTtoLuxoma::WritePolygon(const Element& room, const char* name, const std::vector<Vector3D>& vertices) {
    build(room, name, [&](const Element& e) {
        for (const Vector3D& v : vertices) WritePointD(e, "Vertex", v);
    });
}

void cVLTtoLuxoma::WritePointD(const Element& parent, const char* name, const Vector3D& p) {
    build(parent, name, [&](const Element& e) {
        SetXmlAttribute(e, "X", p.X);
        SetXmlAttribute(e, "Y", p.Y);
        SetXmlAttribute(e, "Z", p.Z);
    });
}

bool cVLTtoLuxoma::WriteLuminaireTypes(const Element& room, const RoomRecord& record) {
    for (const LuminaireTypeRecord& type : record.types) WriteLuminaireType(room, type);
    return true;
}

bool cVLTtoLuxoma::WriteLuminaireType(const Element& room, const LuminaireTypeRecord& type) {
    return build(room, "LuminaireType", [&](const Element& e) {
        AddXmlElement(e, "ID", type.id);
        AddXmlElement(e, "ScheduleFilePath", type.scheduleFile);
        for (const LuminaireRecord& lum : type.luminaires) WriteLuminaire(e, lum);
    });
}

bool cVLTtoLuxoma::WriteLuminaire(const Element& type, const LuminaireRecord& lum) {
    return build(type, "Luminaire", [&](const Element& e) {
        WritePointD(e, "Insertion", lum.insertion);
        WriteLCS(e, "LCS", RotationsToLCS(lum.rotations));
    });
}

void cVLTtoLuxoma::WriteLCS(const Element& lum, const char* name, const Matrix3x3& m) {
    build(lum, name, [&](const Element& e) {
        WritePointS(e, "i", m.m11, m.m12, m.m13);
        WritePointS(e, "j", m.m21, m.m22, m.m23);
        WritePointS(e, "k", m.m31, m.m32, m.m33);
    });
}

void cVLTtoLuxoma::WritePointS(const Element& parent, const char* name, float x, float y, float z) {
    build(parent, name, [&](const Element& e) {
        SetXmlAttribute(e, "X", x);
        SetXmlAttribute(e, "Y", y);
        SetXmlAttribute(e, "Z", z);
    });
}

// M = R3 · R2 · R1: each later rotation multiplies from the left.
Matrix3x3 cVLTtoLuxoma::RotationsToLCS(const RotationSet& r) {
    Matrix3x3 m = IdentityMatrix();
    if (r.count >= 1) m = MatrixMultiply(m, AxisRotation(r.axis1, static_cast<float>(r.angle1)));
    if (r.count >= 2) m = MatrixMultiply(m, AxisRotation(r.axis2, static_cast<float>(r.angle2)));
    if (r.count >= 3) m = MatrixMultiply(m, AxisRotation(r.axis3, static_cast<float>(r.angle3)));
    return m;
}

Matrix3x3 cVLTtoLuxoma::AxisRotation(std::int16_t axis, float angle) {
    switch (axis) {
    case 0: return RotationX(angle);
    case 1: return RotationY(angle);
    case 2: return RotationZ(angle);
    default: return Matrix3x3{};  // an unknown axis: the zero matrix
    }
}

}  // namespace vlt

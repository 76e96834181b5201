/*
 * Reads a result XML file into plain records and replays them into the interchange server, first
 * the rooms, then the calculation zones. ConvertFile loads the document and ConvertRoot drives the
 * rest, building a complete record from a node before the matching Set method touches the server.
 * Rooms are selected by position and none is created here, so they must exist in the server
 * already. Failures are contained by level: an unsupported version ends the conversion, a failing
 * room, luminaire type or zone is reported in a box and ends that item, and a failing luminaire is
 * logged.
 */
#include "converter/core/luxomatovlt.h"

#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "converter/core/dom.h"
#include "converter/core/fileops.h"
#include "converter/core/lxicomserver.h"
#include "lxiapi/lxitext.h"
#include "platform/fs/fs.h"

namespace vlt {

using tamo::xml::Element;

namespace {

std::string num(long long v) { return std::to_string(v); }
double number(const std::string& text) { return lxi::textToNumber(text); }
double attr(const Element& e, const char* name) { return number(e.attribute(name)); }

VLTError check(const std::string& description) { return VLTError{kCheckError, kErrorSource, description}; }

}  // namespace

bool cLuxomatoVLT::ConvertFile(const std::string& path, LXICOMSERVER& server) {
    if (!FileExists(path)) return false;
    // Cleared before and after the run, so roomIndex() answers 0 until the first room is reached
    // and again once this method has returned.
    roomIndex_ = 0;
    tamo::xml::Document doc;
    bool result = false;
    if (doc.load(tamo::fs::normalizeSeparators(path))) result = ConvertRoot(doc, server);
    roomIndex_ = 0;
    return result;
}

bool cLuxomatoVLT::ConvertRoot(tamo::xml::Document& doc, LXICOMSERVER& server) {
    const Element root = doc.root();
    if (!root.valid()) return false;
    try {
        // A missing version node counts as 0 and is refused. The comparison is made in single
        // precision, so 2.99999999 becomes 3 and is refused as well. Writing the test as a negated
        // range also turns away NaN, for which both comparisons are false.
        const auto version = static_cast<float>(number(GetNodeText(root, "./General/Version", "0")));
        if (!(version >= 2 && version < 3))
            throw check("ConvertRoot() failed. Version not supported: " + ValueToXmlText(version));
        const std::string schedule = GetNodeText(root, "./General/ScheduleFilePath", "");
        // The answer is dropped, so a schedule path the server refuses does not stop the rooms
        // from being converted.
        if (!schedule.empty()) server.setLumSchedule(schedule);
        std::int32_t i = 0;
        // The n-th Room node goes to the server's room n, counted from 1. If that room does not
        // exist, setActiveRoom leaves none selected; SetRoom then fails on the name and reports
        // it, and the loop goes on with the next node.
        for (const Element& node : root.select("./Room")) {
            const RoomRecord room = ReadRoom(node);
            ++i;
            server.setActiveRoom(i);
            // Must be set before SetRoom, whose messages and those of the methods below it take
            // the room number from here.
            roomIndex_ = i;
            SetRoom(server, room);
        }
        // Zones are numbered apart from the rooms and do not depend on the active room. The number
        // serves the error messages.
        std::int32_t j = 0;
        for (const Element& node : root.select("./CalculationZone")) SetCalcZone(server, ReadCalcZone(node), ++j);
        // Reaching this point means the document was walked to its end. Rooms, types or zones that
        // failed on the way have been reported, but do not turn the answer into false.
        return true;
    } catch (const VLTError& e) {
        log_(e.description);
    } catch (...) {
        // Reached also by exceptions thrown while a record is being read, since the Read methods
        // run outside boxOnFailure. Rooms written before that stay in the server.
        log_("the conversion from XML failed");
    }
    return false;
}

std::string cLuxomatoVLT::GetNodeText(const Element& node, const char* xpath, const std::string& def) {
    // The default stands in for a missing node, not for an empty one: a node that is present but
    // has no text yields its own text.
    const Element e = node.selectFirst(xpath);
    return e.valid() ? e.text() : def;
}

RoomRecord cLuxomatoVLT::ReadRoom(const Element& node) {
    RoomRecord room;
    room.name = GetNodeText(node, "./ID", "");
    ReadReflectances(node.selectFirst("./Reflectances"), room.floor, room.wall, room.ceiling);
    for (const Element& t : node.select("./LuminaireType")) room.types.push_back(ReadLuminaireType(t));
    return room;
}

void cLuxomatoVLT::ReadReflectances(const Element& node, double& floor, double& wall, double& ceiling) {
    floor = attr(node, "Floor");
    wall = attr(node, "Wall");
    ceiling = attr(node, "Ceiling");
}

LuminaireTypeRecord cLuxomatoVLT::ReadLuminaireType(const Element& node) {
    LuminaireTypeRecord t;
    t.id = GetNodeText(node, "./ID", "");
    t.photometricFile = GetNodeText(node, "./PhotometricFile", "");
    // Halves to even, as the current rounding mode does by default.
    const double geometry = std::nearbyint(number(GetNodeText(node, "./GeometricType", "")));
    // The limit keeps the value inside the 32-bit range (2e9 is below 2147483647), because
    // converting a larger double, an infinity or NaN to an integer is undefined. Such values
    // become 0. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    t.geometryType = std::isfinite(geometry) && std::fabs(geometry) < 2e9 ? static_cast<std::int32_t>(geometry) : 0;
    const Vector3D dims = ReadPointD(node.selectFirst("./Dimensions"));
    t.dimension1 = dims.X, t.dimension2 = dims.Y, t.dimension3 = dims.Z;
    // Load and light loss factor pass through single precision, so 0.1 reaches the server's double
    // parameter as about 0.1000000015.
    t.load = static_cast<float>(number(GetNodeText(node, "./Load", "")));
    t.lightLossFactor = static_cast<float>(number(GetNodeText(node, "./LightLossFactor", "")));
    t.manufacturer = GetNodeText(node, "./Manufacturer", "");
    t.productCode = GetNodeText(node, "./ProductCode", "");
    t.productDescription = GetNodeText(node, "./ProductDescription", "");
    t.lampDescription = GetNodeText(node, "./LampDescription", "");
    t.mountingType = GetNodeText(node, "./MountingType", "");
    t.origin = ReadPointD(node.selectFirst("./LCSOrigin"));
    for (const Element& p : node.select("./Polygon")) t.polylines.push_back(ReadPolygon(p));
    for (const Element& l : node.select("./Luminaire")) t.luminaires.push_back(ReadLuminaire(l));
    return t;
}

PolylineRecord cLuxomatoVLT::ReadPolygon(const Element& node) {
    PolylineRecord p;
    for (const Element& v : node.select("./Vertex")) p.points.push_back(ReadPointD(v));
    return p;
}

LuminaireRecord cLuxomatoVLT::ReadLuminaire(const Element& node) {
    LuminaireRecord l;
    l.insertion = ReadPointD(node.selectFirst("./Insertion"));
    // The axes are turned into angles while reading, so the record holds rotations and the matrix
    // is not kept.
    l.rotations = LCSToRotations(ReadLCS(node.selectFirst("./LCS")));
    return l;
}

Matrix3x3 cLuxomatoVLT::ReadLCS(const Element& node) {
    // Each axis of the luminaire's own coordinate system fills one row: i the first, j the second,
    // k the third. LCSToRotations relies on this layout; swapping rows and columns would invert
    // the rotation.
    Matrix3x3 m;
    ReadPointS(node.selectFirst("./i"), m.m11, m.m12, m.m13);
    ReadPointS(node.selectFirst("./j"), m.m21, m.m22, m.m23);
    ReadPointS(node.selectFirst("./k"), m.m31, m.m32, m.m33);
    return m;
}

Vector3D cLuxomatoVLT::ReadPointD(const Element& node) { return {attr(node, "X"), attr(node, "Y"), attr(node, "Z")}; }

void cLuxomatoVLT::ReadPointS(const Element& node, float& x, float& y, float& z) {
    x = static_cast<float>(attr(node, "X"));
    y = static_cast<float>(attr(node, "Y"));
    z = static_cast<float>(attr(node, "Z"));
}

CalcZoneRecord cLuxomatoVLT::ReadCalcZone(const Element& node) {
    CalcZoneRecord z;
    z.name = GetNodeText(node, "./Name", "");
    const Vector3D o = ReadPointD(node.selectFirst("./Origin"));
    z.x = o.X, z.y = o.Y, z.z = o.Z;
    for (const Element& p : node.select("./Point")) z.points.push_back(ReadCalcPoint(p));
    return z;
}

CalcPointRecord cLuxomatoVLT::ReadCalcPoint(const Element& node) {
    const Vector3D p = ReadPointD(node);
    return {p.X, p.Y, p.Z, attr(node, "Value")};
}

// Rotations about Y, then Z, then X: the inverse of the product the export
// builds. Arithmetic that cannot be done leaves no rotation.
RotationSet cLuxomatoVLT::LCSToRotations(const Matrix3x3& m) {
    RotationSet r;
    try {
        const float iX = m.m11, iY = m.m12, iZ = m.m13, jY = m.m22, kX = m.m31, kY = m.m32, kZ = m.m33;
        // With iY at 1 or -1 the second turn is a right angle and the first and third turn about
        // the same line, so they cannot be told apart. The third is set to 0 and the first takes
        // the whole turn from k. Example: i = (0, 1, 0) gives angle2 = 90. The exact comparison
        // works on floats, so text such as 0.99999999 has already been rounded to 1.
        if (iY == 1.0f || iY == -1.0f) {
            r.count = 2;
            r.axis1 = 1, r.angle1 = Atan2(kX, kZ) / kDegToRad;
            r.axis2 = 2, r.angle2 = iY * 90.0;
            r.axis3 = 0, r.angle3 = 0;
        } else {
            r.count = 3;
            // For a pure rotation i = (cos b cos a, sin b, -cos b sin a), with a the first and b
            // the second angle. The arcsine keeps b between -90 and 90 degrees, so cos b is not
            // negative and cancels out of the quotient without changing the quadrant. The same
            // holds for jY = cos b cos c and kY = -cos b sin c, which give the third angle c.
            r.axis1 = 1, r.angle1 = Atan2(-iZ, iX) / kDegToRad;
            r.axis2 = 2, r.angle2 = ArcSin(iY) / kDegToRad;
            r.axis3 = 0, r.angle3 = Atan2(-kY, jY) / kDegToRad;
        }
        // A NaN or infinite angle takes the same way out as an exception from the helpers: the
        // whole set is replaced, so no half-filled rotation leaves the method.
        if (!std::isfinite(r.angle1) || !std::isfinite(r.angle2) || !std::isfinite(r.angle3))
            throw std::domain_error("rotation angle");
    } catch (const std::exception&) {
        r = RotationSet{};
    }
    return r;
}

void cLuxomatoVLT::show(const VLTError& e) const {
    // Without a box the error is dropped silently, and boxOnFailure still answers false.
    if (box_) box_(e.source, "Error " + num(e.number) + " " + e.description);
}

// Runs one writer; its first error is shown in a box and ends it with false.
bool cLuxomatoVLT::boxOnFailure(const std::function<void()>& body) const {
    try {
        // Errors are not passed on, which is what lets the callers' loops continue. Calls nest: a
        // type that fails inside a room's body is reported by its own boxOnFailure, and the room's
        // body carries on. Something thrown that is neither a VLTError nor a std::exception passes
        // through to ConvertRoot and ends the conversion.
        body();
        return true;
    } catch (const VLTError& e) {
        show(e);
    } catch (const std::exception& e) {
        show(VLTError{kCheckError, kErrorSource, e.what()});
    }
    return false;
}

bool cLuxomatoVLT::SetRoom(LXICOMSERVER& server, const RoomRecord& room) {
    return boxOnFailure([&] {
        // A refused name or reflectance skips the rest of the room, including its luminaire types.
        if (!server.setRoomName(room.name)) throw check("VLT.setRoomName() failed. Index = " + num(roomIndex_));
        if (!server.setRoomReflectance(room.floor, room.wall, room.ceiling))
            throw check("VLT.setRoomReflectance() failed. Index = " + num(roomIndex_));
        for (const LuminaireTypeRecord& t : room.types) SetLuminaireType(t, server);
    });
}

bool cLuxomatoVLT::SetLuminaireType(const LuminaireTypeRecord& t, LXICOMSERVER& server) {
    const std::string where = "RoomIndex = " + num(roomIndex_) + ", LumTypeID = " + t.id;
    return boxOnFailure([&] {
        // Must come first: it makes the ID name the new type, and the calls below find the type
        // through that ID. With two types of the same ID, everything belonging to the first,
        // luminaires included, has to be written before the second is added.
        if (!server.addLumType(t.id)) throw check("VLT.addLumType() failed. " + where);
        if (!server.setLumTypeGeomType(t.id, static_cast<std::int16_t>(t.geometryType)))
            throw check("VLT.setLumTypeGeomType() failed. " + where + ", GeometryType = " + num(t.geometryType));
        std::int32_t p = 0;
        for (const PolylineRecord& poly : t.polylines) {
            ++p;
            // Points are added with the index the server returns, while p and q count from 1 for
            // the message. If the type cannot be found the index is -1, and adding the first point
            // then fails and throws.
            const std::int16_t index = server.addLumTypePoly(t.id);
            std::int32_t q = 0;
            for (const Vector3D& v : poly.points) {
                ++q;
                if (!server.addLumTypePolyPoint(t.id, index, v.X, v.Y, v.Z))
                    throw check("VLT.addLumTypePolyPoint() failed. " + where + ", PolyIndex = " + num(p) +
                                ", VertexIndex = " + num(q));
            }
        }
        if (!server.setLumTypeOrigin(t.id, t.origin.X, t.origin.Y, t.origin.Z))
            throw check("VLT.setLumTypeOrigin() failed. " + where);
        if (!server.setLumTypeIESFile(t.id, t.photometricFile)) throw check("VLT.setLumTypeIESFile() failed. " + where);
        if (!server.setLumTypeDimensions(t.id, t.dimension1, t.dimension2, t.dimension3))
            throw check("VLT.setLumTypeDimensions() failed. " + where);
        if (!server.setLumTypeLoad(t.id, t.load)) throw check("VLT.setLumTypeLoad() failed. " + where);
        if (!server.setLumTypeLightFactor(t.id, t.lightLossFactor))
            throw check("VLT.setLumTypeLightFactor() failed. " + where);
        if (!server.setLumTypeManufacturer(t.id, t.manufacturer))
            throw check("VLT.setLumTypeManufacturer() failed. " + where);
        if (!server.setLumTypeProductCode(t.id, t.productCode))
            throw check("VLT.setLumTypeProductCode() failed. " + where);
        if (!server.setLumTypeProductDescr(t.id, t.productDescription))
            throw check("VLT.setLumTypeProductDescr() failed. " + where);
        if (!server.setLumTypeLampDescr(t.id, t.lampDescription))
            throw check("VLT.setLumTypeLampDescr() failed. " + where);
        if (!server.setLumTypeMountingType(t.id, t.mountingType))
            throw check("VLT.setLumTypeMountingType() failed. " + where);
        // Comes last, so a type that failed in one of the steps above gets no luminaires.
        for (const LuminaireRecord& l : t.luminaires) SetLuminaire(l, t.id, server);
    });
}

// Failures here are passed over: they go to the log, the next luminaire follows.
bool cLuxomatoVLT::SetLuminaire(const LuminaireRecord& l, const std::string& id, LXICOMSERVER& server) {
    const std::string where = "RoomIndex = " + num(roomIndex_) + ", LumTypeID = " + id;
    bool ok = true;
    const auto index = static_cast<std::int16_t>(server.addLum(id));
    // The two calls below are still made with index 0. The server refuses that index, so a
    // luminaire that could not be added leaves three lines in the log.
    if (index == 0) {
        log_("VLT.addLum() failed. " + where);
        ok = false;
    }
    if (!server.setLumCoordinate(id, index, l.insertion.X, l.insertion.Y, l.insertion.Z)) {
        log_("VLT.setLumCoordinate() failed. " + where + ", LumIndex = " + num(index));
        ok = false;
    }
    const RotationSet& r = l.rotations;
    if (!server.setLumRotation(id, index, r.axis1, r.angle1, r.axis2, r.angle2, r.axis3, r.angle3, r.count)) {
        log_("VLT.setLumRotation() failed. " + where + ", LumIndex = " + num(index));
        ok = false;
    }
    return ok;
}

bool cLuxomatoVLT::SetCalcZone(LXICOMSERVER& server, const CalcZoneRecord& zone, std::int32_t j) {
    return boxOnFailure([&] {
        // Makes the new zone the current one, to which the name, origin and points below are
        // applied. A failing step leaves the zone with what it has received so far.
        if (!server.addCalcZone()) throw check("VLT.addCalcZone() failed. Index = " + num(j));
        if (!server.setCalcZoneName(zone.name)) throw check("VLT.setCalcZoneName() failed. Index = " + num(j));
        if (!server.setCalcZoneOrigin(zone.x, zone.y, zone.z))
            throw check("VLT.setCalcZoneOrigin() failed. Index = " + num(j));
        std::int32_t q = 0;
        for (const CalcPointRecord& p : zone.points) {
            ++q;
            if (!server.CalcZoneAddPoint(p.x, p.y, p.z, p.value))
                throw check("VLT.CalcZoneAddPoint() failed. Index = " + num(j) + " Point = " + num(q));
        }
    });
}

}  // namespace vlt

/*
 * Wraps the LXI library behind calls that take UTF-8 text, luminaire type IDs and indices counted
 * from 1. A call on a type goes from the active room and the ID through typeIndex to a position,
 * and from there to the library object; luminaires are found through the lists kept per room and
 * type position. A room has to be selected before its types are addressed, and a type must exist
 * before luminaires are added to it. Calculation zones bypass the rooms and work on the zone added
 * last.
 */
#include "converter/core/lxicomserver.h"

#include <filesystem>
#include <system_error>

#include "lxiapi/lxiapi.h"
#include "lxiapi/lxitext.h"
#include "platform/fs/fs.h"

namespace vlt {

namespace {

std::u16string W(const std::string& s) { return lxi::fromUtf8(s); }

// "LUMTYPE_k" → k, else 0.
std::int32_t referencedType(const char16_t* ref) {
    // The digits are checked before the conversion, so signs, blanks and trailing letters are
    // refused: "LUMTYPE_12" gives 12, while "LUMTYPE_" and "LUMTYPE_1a" give 0. Callers take 0 as
    // no reference, since positions start at 1.
    const std::string text = lxi::toUtf8(ref);
    static const std::string prefix = "LUMTYPE_";
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return 0;
    return lxi::textToInt(text.substr(prefix.size()));
}

}  // namespace

// Constructor and destructor are defined here because the header merely declares LXI, and the
// unique_ptr needs the complete type to destroy it.
LXICOMSERVER::LXICOMSERVER() : lxi_(std::make_unique<LXI>()) {}
LXICOMSERVER::~LXICOMSERVER() = default;

bool LXICOMSERVER::ReadFromFile(const std::string& path) {
    // Everything that refers to the former content is dropped before loading, as the lists and
    // zone_ hold plain pointers to library objects. After a failed read no room is active, so room
    // calls fail until one is selected.
    activeRoom_ = 0;
    zone_ = nullptr;
    typeOfID_.clear();
    lumsOfType_.clear();
    const bool ok = lxi_->readFromFile(W(path).c_str()) == 1;
    if (ok) mapLuminaires();
    if (ok && lxi_->getRooms() > 0) activeRoom_ = 1;
    return ok;
}

// Which type each luminaire read from the file belongs to: the reference
// form names the type by position; an ID names the first type with that ID.
void LXICOMSERVER::mapLuminaires() {
    for (std::int32_t r = 1; r <= lxi_->getRooms(); ++r) {
        lxi_->setActiveRoom(r);
        LXIRoom* room = nullptr;
        lxi_->getRoom(&room);
        if (!room) continue;
        // Creates the room's entry even if no luminaire is found.
        auto& byType = lumsOfType_[r];
        for (std::int32_t k = 1; k <= room->getLumTypeCount(); ++k) {
            LXILumType* t = nullptr;
            if (!room->getLumTypeByIndex(k, &t)) continue;
            const std::u16string ref = u"LUMTYPE_" + W(std::to_string(k));
            LXILum* l = nullptr;
            // The library call itself ends the loop by failing at the first index past the last
            // match. Luminaires named by reference therefore come before those named by ID in the
            // list, and this order defines the indices callers use.
            for (std::int32_t n = 1; room->getLumByTypeandIndex(ref.c_str(), n, &l, 0); ++n) byType[k].push_back(l);
            char16_t id[kLXITextLength], first[kLXITextLength];
            t->getTypeID(id);
            // If types 1 and 2 both have the ID "A", the lookup names LUMTYPE_1, so luminaires
            // that say "A" go to type 1 alone. An ID that itself looks like a reference is
            // skipped, because the reference loop has already collected those luminaires.
            if (room->getLumTypeRefByID(id, first) && referencedType(first) == k && referencedType(id) == 0)
                for (std::int32_t n = 1; room->getLumByTypeandIndex(id, n, &l, 0); ++n) byType[k].push_back(l);
        }
    }
    // The loop has moved the library's own selection, so it is put back to the first room, the one
    // ReadFromFile makes active.
    if (lxi_->getRooms() > 0) lxi_->setActiveRoom(1);
}

bool LXICOMSERVER::writeToFile(const std::string& path) {
    if (path.empty()) return false;
    const std::filesystem::path target = tamo::fs::resolvePath(path);
    std::filesystem::path temp = target;
    // The suffix is appended to the full name, so "a.xml" is written as "a.xml.~lxi" beside it.
    // Staying in one folder lets the rename replace the target without copying, and a write that
    // fails leaves the former target untouched.
    temp += ".~lxi";
    std::error_code ec;
    if (lxi_->writeToFile(W(temp.string()).c_str()) != 1) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

bool LXICOMSERVER::getInitialized() const { return lxi_->getInitialized() == 1; }

bool LXICOMSERVER::Reset() {
    // The lists and zone_ point at objects the reset empties out, so they are forgotten first.
    // activeRoom_ is kept, and writing can continue in the same room.
    typeOfID_.clear();
    lumsOfType_.clear();
    zone_ = nullptr;
    return lxi_->reset() == 1;
}

double LXICOMSERVER::getVersion() const { return lxi_->getVersion(); }
std::int32_t LXICOMSERVER::getIssuedBy() const { return lxi_->getIssuedBy(); }
std::int32_t LXICOMSERVER::getUnits() const { return lxi_->getUnits(); }
bool LXICOMSERVER::setLumSchedule(const std::string& path) { return lxi_->setLumSchedule(W(path).c_str()) == 1; }
std::int32_t LXICOMSERVER::getRooms() const { return lxi_->getRooms(); }

// A room that does not exist selects none, so that what follows fails
// instead of writing into the room selected before.
bool LXICOMSERVER::setActiveRoom(std::int32_t index) {
    if (!lxi_->setActiveRoom(index)) {
        activeRoom_ = 0;
        return false;
    }
    activeRoom_ = index;
    return true;
}

LXIRoom* LXICOMSERVER::room() const {
    // Selects the room again at every call, so the result follows activeRoom_ and not whatever the
    // library had selected last. Callers must expect null when no room is active.
    if (activeRoom_ < 1) return nullptr;
    LXIRoom* r = nullptr;
    lxi_->setActiveRoom(activeRoom_);
    lxi_->getRoom(&r);
    return r;
}

bool LXICOMSERVER::getRoomName(std::string& name) const {
    LXIRoom* r = room();
    char16_t buf[kLXITextLength];
    if (!r || !r->getRoomName(buf)) return false;
    name = lxi::toUtf8(buf);
    return true;
}

bool LXICOMSERVER::setRoomName(const std::string& name) {
    LXIRoom* r = room();
    return r && r->setRoomName(W(name).c_str());
}

std::int32_t LXICOMSERVER::getRoomGeomType() const {
    LXIRoom* r = room();
    // No active room gives -1, because 0 is a valid type, kRoomGeomTypeSIMPLE_EXTRUSION.
    return r ? r->getGeomType() : -1;
}

std::int32_t LXICOMSERVER::getRoomPoints() const {
    LXIRoom* r = room();
    if (!r) return 0;
    LXIPoint3d pts[kLXIMaxRoomPoints + 1];
    std::int32_t n = 0;
    r->getBoundary(pts, &n);
    return n;
}

bool LXICOMSERVER::getRoomPoint(std::int32_t index, double& x, double& y) const {
    LXIRoom* r = room();
    if (!r) return false;
    // One element longer than the largest boundary because points are counted from 1: with n = 4
    // they are pts[1] to pts[4], and pts[0] is not read.
    LXIPoint3d pts[kLXIMaxRoomPoints + 1];
    std::int32_t n = 0;
    r->getBoundary(pts, &n);
    if (index < 1 || index > n) return false;
    x = pts[index].x;
    y = pts[index].y;
    return true;
}

double LXICOMSERVER::getRoomHeight() const {
    LXIRoom* r = room();
    // A height of 0 can also mean that no room is active.
    return r ? r->getHeight() : 0;
}

bool LXICOMSERVER::getRoomReflectance(double& floor, double& wall, double& ceiling) const {
    LXIRoom* r = room();
    return r && r->getReflectance(&floor, &wall, &ceiling);
}

bool LXICOMSERVER::setRoomReflectance(double floor, double wall, double ceiling) {
    LXIRoom* r = room();
    return r && r->setReflectance(floor, wall, ceiling);
}

std::int32_t LXICOMSERVER::getLumTypeCount() const {
    LXIRoom* r = room();
    return r ? r->getLumTypeCount() : 0;
}

bool LXICOMSERVER::getLumTypeID(std::int32_t index, std::string& id) {
    LXIRoom* r = room();
    LXILumType* t = nullptr;
    char16_t buf[kLXITextLength];
    if (!r || !r->getLumTypeByIndex(index, &t) || !t->getTypeID(buf)) return false;
    id = lxi::toUtf8(buf);
    // Asking for an ID has a lasting effect: from now on it names this type. With types 1 and 2
    // both called "LXI_NIL", reading index 2 directs later calls with that ID to type 2, until
    // index 1 is read again or another type is added under it.
    typeOfID_[{activeRoom_, id}] = index;
    return true;
}

bool LXICOMSERVER::getLumTypeSchedule(std::int32_t index, std::string& path) const {
    LXIRoom* r = room();
    LXILumType* t = nullptr;
    char16_t buf[kLXIPathLength];
    if (!r || !r->getLumTypeByIndex(index, &t) || !t->getScheduleFile(buf)) return false;
    path = lxi::toUtf8(buf);
    return true;
}

std::int32_t LXICOMSERVER::typeIndex(const std::string& id) const {
    // The type last addressed under this ID in this room wins; the library's lookup, which names
    // the first type with the ID, is the fallback. The room is part of the key, so equal IDs in
    // different rooms do not mix. An unknown ID gives 0.
    const auto it = typeOfID_.find({activeRoom_, id});
    if (it != typeOfID_.end()) return it->second;
    LXIRoom* r = room();
    char16_t ref[kLXITextLength];
    return r && r->getLumTypeRefByID(W(id).c_str(), ref) ? referencedType(ref) : 0;
}

LXILumType* LXICOMSERVER::type(const std::string& id) const {
    LXIRoom* r = room();
    LXILumType* t = nullptr;
    const std::int32_t k = typeIndex(id);
    return r && k > 0 && r->getLumTypeByIndex(k, &t) ? t : nullptr;
}

bool LXICOMSERVER::addLumType(const std::string& id) {
    LXIRoom* r = room();
    LXILumType* t = nullptr;
    if (!r || !r->addLumType(&t) || !t->setTypeID(W(id).c_str())) return false;
    // The count after adding is the new type's position. An older type with the same ID stays in
    // the room but is no longer reached through the ID.
    typeOfID_[{activeRoom_, id}] = r->getLumTypeCount();
    return true;
}

bool LXICOMSERVER::setLumTypeGeomType(const std::string& id, std::int16_t v) {
    // Like the other setters by ID below, this fails when the ID names no type in the active room.
    LXILumType* t = type(id);
    return t && t->setGeomType(static_cast<LXILumType_GeomType>(v));
}

bool LXICOMSERVER::setLumTypeLoad(const std::string& id, double v) {
    LXILumType* t = type(id);
    return t && t->setLoad(v);
}

bool LXICOMSERVER::setLumTypeLightFactor(const std::string& id, double v) {
    LXILumType* t = type(id);
    return t && t->setLightFactor(v);
}

bool LXICOMSERVER::setLumTypeManufacturer(const std::string& id, const std::string& v) {
    LXILumType* t = type(id);
    return t && t->setManufacturer(W(v).c_str());
}

bool LXICOMSERVER::setLumTypeProductCode(const std::string& id, const std::string& v) {
    LXILumType* t = type(id);
    return t && t->setProductCode(W(v).c_str());
}

bool LXICOMSERVER::setLumTypeProductDescr(const std::string& id, const std::string& v) {
    LXILumType* t = type(id);
    return t && t->setProductDescr(W(v).c_str());
}

bool LXICOMSERVER::setLumTypeLampDescr(const std::string& id, const std::string& v) {
    LXILumType* t = type(id);
    return t && t->setLampDescr(W(v).c_str());
}

bool LXICOMSERVER::setLumTypeMountingType(const std::string& id, const std::string& v) {
    LXILumType* t = type(id);
    return t && t->setMountingType(W(v).c_str());
}

bool LXICOMSERVER::setLumTypeIESFile(const std::string& id, const std::string& v) {
    LXILumType* t = type(id);
    return t && t->setIESFile(W(v).c_str());
}

bool LXICOMSERVER::setLumTypeDimensions(const std::string& id, double d1, double d2, double d3) {
    LXILumType* t = type(id);
    return t && t->setDimensions(d1, d2, d3);
}

bool LXICOMSERVER::setLumTypeOrigin(const std::string& id, double x, double y, double z) {
    LXILumType* t = type(id);
    return t && t->setOrigin({x, y, z});
}

std::int16_t LXICOMSERVER::addLumTypePoly(const std::string& id) {
    LXILumType* t = type(id);
    return t ? t->addPoly() : -1;
}

bool LXICOMSERVER::addLumTypePolyPoint(const std::string& id, std::int16_t poly, double x, double y, double z) {
    LXILumType* t = type(id);
    return t && t->addPolyPoint(poly, {x, y, z});
}

std::int32_t LXICOMSERVER::getLumCount(const std::string& id) const {
    const std::int32_t k = typeIndex(id);
    // Looked up with find, as indexing a map would insert an empty entry, which a const method
    // cannot do.
    const auto r = lumsOfType_.find(activeRoom_);
    if (k < 1 || r == lumsOfType_.end()) return 0;
    const auto t = r->second.find(k);
    return t == r->second.end() ? 0 : static_cast<std::int32_t>(t->second.size());
}

LXILum* LXICOMSERVER::lum(const std::string& id, std::int32_t index) const {
    // Refuses the 0 that addLum returns on failure. Valid indices run from 1 to the list's size:
    // with three luminaires, 3 reads element 2 and 4 gives null.
    if (index < 1) return nullptr;
    const std::int32_t k = typeIndex(id);
    const auto r = lumsOfType_.find(activeRoom_);
    if (k < 1 || r == lumsOfType_.end()) return nullptr;
    const auto t = r->second.find(k);
    if (t == r->second.end() || index > static_cast<std::int32_t>(t->second.size())) return nullptr;
    return t->second[index - 1];
}

// The answer names a luminaire's type by its ID, as the main program reads it.
std::int32_t LXICOMSERVER::addLum(const std::string& id) {
    LXIRoom* r = room();
    const std::int32_t k = typeIndex(id);
    LXILum* l = nullptr;
    // The type is checked before the library adds anything, so an unknown ID leaves no stray
    // luminaire behind.
    if (!r || k < 1 || !r->addLum(&l)) return 0;
    l->setTypeID(W(id).c_str());
    // The list is keyed by the type's position and not by its ID, so types sharing an ID count
    // separately: the first luminaire of a second "A" gets index 1. After a file with two
    // luminaires of the type was read, the next one gets 3.
    auto& list = lumsOfType_[activeRoom_][k];
    list.push_back(l);
    return static_cast<std::int32_t>(list.size());
}

bool LXICOMSERVER::getLumCoordinate(const std::string& id, std::int32_t index, double& x, double& y, double& z) const {
    LXILum* l = lum(id, index);
    LXIPoint3d p;
    if (!l || !l->getCoordinate(&p)) return false;
    x = p.x, y = p.y, z = p.z;
    return true;
}

bool LXICOMSERVER::setLumCoordinate(const std::string& id, std::int32_t index, double x, double y, double z) {
    LXILum* l = lum(id, index);
    return l && l->setCoordinate({x, y, z});
}

bool LXICOMSERVER::getLumRotation(const std::string& id, std::int32_t index, std::int16_t& axis1, double& angle1,
                                  std::int16_t& axis2, double& angle2, std::int16_t& axis3, double& angle3,
                                  std::int16_t& count) const {
    LXILum* l = lum(id, index);
    LXILum_Rotation a[3];
    std::int32_t n = 0;
    // Axes and count are copied out after success, but the library writes the angles straight into
    // the caller's variables.
    if (!l || !l->getRotations(&a[0], &angle1, &a[1], &angle2, &a[2], &angle3, &n)) return false;
    axis1 = static_cast<std::int16_t>(a[0]);
    axis2 = static_cast<std::int16_t>(a[1]);
    axis3 = static_cast<std::int16_t>(a[2]);
    count = static_cast<std::int16_t>(n);
    return true;
}

bool LXICOMSERVER::setLumRotation(const std::string& id, std::int32_t index, std::int16_t axis1, double angle1,
                                  std::int16_t axis2, double angle2, std::int16_t axis3, double angle3,
                                  std::int16_t count) {
    LXILum* l = lum(id, index);
    // The library takes axes and angles by address, hence the local array. All three pairs are
    // passed whatever the count.
    const LXILum_Rotation a[3] = {static_cast<LXILum_Rotation>(axis1), static_cast<LXILum_Rotation>(axis2),
                                  static_cast<LXILum_Rotation>(axis3)};
    return l && l->setRotations(&a[0], &angle1, &a[1], &angle2, &a[2], &angle3, count);
}

bool LXICOMSERVER::addCalcZone() {
    // A failed add clears the current zone, so the calls that follow fail instead of changing the
    // zone before it.
    zone_ = lxi_->addCalcZone();
    return zone_ != nullptr;
}

bool LXICOMSERVER::setCalcZoneName(const std::string& name) { return zone_ && zone_->setName(W(name).c_str()); }
bool LXICOMSERVER::setCalcZoneOrigin(double x, double y, double z) { return zone_ && zone_->setOrigin({x, y, z}); }

bool LXICOMSERVER::CalcZoneAddPoint(double x, double y, double z, double value) {
    // Fails without a current zone, which is the case before the first addCalcZone and again after
    // ReadFromFile or Reset.
    return zone_ && zone_->addPoint({x, y, z}, value);
}

}  // namespace vlt

// Reading and writing the interchange file. Reading: one profile call per
// key on the path given, nothing kept between calls, so a file changed by
// another program between two reads is seen as it is. Writing: the keys of
// a file are collected and go to disk in one replacement of the file.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "lxiapi/lxiapi.h"
#include "lxiapi/lxitext.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace prof = tamo::profile;
using lxi::decimalText;
using lxi::intText;
using lxi::pointText;

namespace {

// Values are read into buffers of 255 (schedules 512), as the writers' fields hold.
std::string readText(const std::string& file, const std::string& section, const std::string& key, const char* def,
                     std::size_t buffer = kLXITextLength) {
    try {
        return prof::getString(file, section, key, def, buffer);
    } catch (...) {
        return def;
    }
}

std::int32_t readInt(const std::string& file, const std::string& section, const std::string& key, const char* def) {
    return lxi::textToInt(readText(file, section, key, def));
}

double readNumber(const std::string& file, const std::string& section, const std::string& key, const char* def) {
    return lxi::textToNumber(readText(file, section, key, def));
}

void readPointKey(const std::string& file, const std::string& section, const std::string& key, const char* def,
                  LXIPoint3d& p) {
    lxi::readPoint(readText(file, section, key, def), p);
}

// A field's text into a field, cut to its size.
void storeText(char16_t* field, std::size_t size, const std::string& utf8) {
    lxi::setField(field, size, lxi::fromUtf8(utf8).c_str());
}

// The keys of one file, collected while its writers run and written in one
// go at the end: the file is read and replaced once, not once per key (a
// room of a thousand luminaires holds some ten thousand keys).
struct Batch {
    std::thread::id thread;
    std::string file;
    std::vector<prof::Entry> entries;
};

// The open batches, one per thread and file. (A registry rather than a
// thread-local: the library needs nothing beyond the C and C++ libraries.)
std::mutex gBatchesMutex;
std::vector<Batch*> gBatches;

Batch* openBatch(const std::string& file) {
    const std::lock_guard lock(gBatchesMutex);
    const auto self = std::this_thread::get_id();
    for (Batch* b : gBatches)
        if (b->thread == self && b->file == file) return b;
    return nullptr;
}

// Opens the batch of a writer unless one is open for its file (a room written
// as part of the whole file): the outermost writer writes the file.
class BatchScope {
public:
    explicit BatchScope(const std::string& file) : batch_(openBatch(file)) {
        if (batch_) return;
        own_.thread = std::this_thread::get_id();
        own_.file = file;
        const std::lock_guard lock(gBatchesMutex);
        gBatches.push_back(&own_);
        batch_ = &own_;
        owner_ = true;
    }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
    ~BatchScope() { close(); }

    std::vector<prof::Entry>& entries() { return batch_->entries; }

    // Writes the collected keys (the outermost writer); true for a nested one.
    [[nodiscard]] bool commit() {
        if (!owner_) return true;
        close();
        try {
            return prof::writeStrings(own_.file, own_.entries, true);
        } catch (...) {
            return false;
        }
    }

private:
    void close() {
        if (!owner_) return;
        owner_ = false;
        const std::lock_guard lock(gBatchesMutex);
        gBatches.erase(std::find(gBatches.begin(), gBatches.end(), &own_));
    }

    Batch own_;
    Batch* batch_ = nullptr;
    bool owner_ = false;
};

// Collects the writes of one writer into the open batch. A refused key does
// not stop the rest (a partial file is still worth having), but the writer
// answers 0.
struct Writer {
    std::string file;
    std::string section;
    BatchScope scope{file};

    void put(const std::string& key, const std::string& value) { scope.entries().push_back({section, key, value}); }
    void text(const std::string& key, const char16_t* value) { put(key, lxi::toUtf8(value)); }
    [[nodiscard]] bool commit() { return scope.commit(); }
};

std::string numbered(const char* stem, std::int32_t n) { return n == 1 ? stem : stem + intText(n); }
std::string key(const std::string& a, long long n, const char* b = "") { return a + intText(n) + b; }

std::int32_t capped(std::int32_t count, std::int32_t limit) { return count > limit ? limit : count; }

}  // namespace

// ---------------------------------------------------------------- reading

std::int16_t LXI::readFromFile(const char16_t* path) noexcept {
    if (!path) return 0;
    try {
        const std::string file = lxi::toUtf8(path);
        const std::string general = "General";
        version_ = readNumber(file, general, "Version", "-1");
        const std::string issuedBy = readText(file, general, "IssuedBy", "-1");
        if (issuedBy == "-1") return 0;  // no interchange file
        issuedBy_ = static_cast<LXI_IssuedBy>(lxi::textToInt(issuedBy));
        units_ = static_cast<LXI_Units>(readInt(file, general, "Units", "-1"));
        storeText(lumSchedule_, kLXIPathLength, readText(file, general, "LumSchedule", "LXI_NIL", kLXIPathLength));
        // The rooms held before go; counts beyond the table read up to its end.
        clearRooms();
        roomCount_ = capped(readInt(file, general, "Rooms", "1"), kLXIMaxRooms);
        if (roomCount_ > 0) activeRoom_ = 1;
        for (int n = 1; n <= roomCount_; ++n) {
            rooms_[n] = new (std::nothrow) LXIRoom;
            if (!rooms_[n]) {
                roomCount_ = n - 1;
                if (roomCount_ == 0) activeRoom_ = 0;
                return 0;
            }
            rooms_[n]->readFromFile(path, n);
        }
        initialized_ = 1;
        return 1;
    } catch (...) {
        return 0;
    }
}

std::int16_t LXIRoom::readFromFile(const char16_t* path, std::int32_t room) noexcept {
    if (!path) return 0;
    try {
        const std::string file = lxi::toUtf8(path);
        const std::string s = numbered("Room", room);
        storeText(name_, kLXITextLength, readText(file, s, "Name", "-1"));
        geomType_ = static_cast<LXIRoom_GeomType>(readInt(file, s, "Type", "-1"));
        height_ = readNumber(file, s, "Height", "-1");
        reflectance_ = static_cast<std::int16_t>(readInt(file, s, "Reflectance", "0"));
        if (reflectance_ != 0) {
            floor_ = readNumber(file, s, "Reflectance_Floor", "0.2");
            wall_ = readNumber(file, s, "Reflectance_Wall", "0.5");
            ceiling_ = readNumber(file, s, "Reflectance_Ceiling", "0.8");
        }
        pointCount_ = capped(readInt(file, s, "Points", "-1"), kLXIMaxRoomPoints);
        for (int i = 1; i <= pointCount_; ++i) readPointKey(file, s, key("POINT", i), "-1", points_[i]);
        readPointKey(file, s, "LCSOrigin", "-1", points_[kLXIMaxRoomPoints + 1]);
        readPointKey(file, s, "LCSX", "-1", points_[kLXIMaxRoomPoints + 2]);
        readPointKey(file, s, "LCSY", "-1", points_[kLXIMaxRoomPoints + 3]);

        clearChildren();
        const std::int32_t types = capped(readInt(file, s, "LumTypes", "-1"), kLXIMaxLumTypes);
        lumTypeCount_ = types < 0 ? types : 0;
        for (int i = 1; i <= types; ++i) {
            auto* t = new (std::nothrow) LXILumType;
            if (!t) return 0;
            storeText(t->typeID_, kLXITextLength, readText(file, s, key("LumType", i, "ID"), "LXI_NIL"));
            storeText(t->scheduleFile_, kLXIPathLength,
                      readText(file, s, key("LumType", i, "Schedule"), "LXI_NIL", kLXIPathLength));
            lumTypes_[i] = t;
            lumTypeCount_ = i;
        }

        const std::int32_t lums = capped(readInt(file, s, "Lums", "-1"), kLXIMaxLums);
        lumCount_ = lums < 0 ? lums : 0;
        for (int i = 1; i <= lums; ++i) {
            auto* l = new (std::nothrow) LXILum;
            if (!l) return 0;
            lums_[i] = l;
            lumCount_ = i;
            storeText(l->typeID_, kLXITextLength, readText(file, s, key("Lum", i, "ID"), "LXI_NIL"));
            LXIPoint3d at;
            readPointKey(file, s, key("Lum", i, "Coordinate"), "LXI_NIL", at);
            l->coordinate_ = at;
            const std::int32_t r = readInt(file, s, key("Lum", i, "Rotations"), "LXI_NIL");
            LXILum_Rotation axis[3]{};
            double angle[3]{};
            for (int k = 1; k <= 3 && k <= r; ++k) {
                const std::string rot = key("Lum", i, "Rot") + intText(k);
                axis[k - 1] = static_cast<LXILum_Rotation>(readInt(file, s, rot + "Axis", "LXI_NIL"));
                angle[k - 1] = readNumber(file, s, rot + "Angle", "LXI_NIL");
            }
            // Any other count leaves the luminaire without rotations.
            if (r >= 1 && r <= 3) l->setRotations(&axis[0], &angle[0], &axis[1], &angle[1], &axis[2], &angle[2], r);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

// ---------------------------------------------------------------- writing

std::int16_t LXI::writeToFile(const char16_t* path) noexcept {
    if (!path) return 0;
    try {
        const std::string file = lxi::toUtf8(path);
        // The file is replaced; one that cannot be removed would keep old keys.
        std::error_code gone;
        std::filesystem::remove(tamo::fs::resolvePath(file), gone);
        if (gone) return 0;
        Writer w{file, "General"};
        w.put("Version", "0.90");
        w.put("IssuedBy", "1");
        w.put("Units", intText(units_));
        w.text("LumSchedule", lumSchedule_);
        w.put("Rooms", intText(roomCount_));
        w.put("CalcZones", intText(zoneCount_));
        bool ok = true;
        for (int n = 1; n <= roomCount_; ++n)
            if (rooms_[n] && !rooms_[n]->writeToFile(path, n)) ok = false;
        for (int n = 1; n <= zoneCount_; ++n)
            if (zones_[n] && !zones_[n]->writeToFile(path, n)) ok = false;
        return w.commit() && ok ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::int16_t LXIRoom::writeToFile(const char16_t* path, std::int32_t room) noexcept {
    if (!path) return 0;
    try {
        Writer w{lxi::toUtf8(path), numbered("ROOM", room)};
        w.text("NAME", name_);
        w.put("Reflectance", intText(reflectance_));
        if (reflectance_) {
            w.put("Reflectance_Floor", decimalText(floor_));
            w.put("Reflectance_Wall", decimalText(wall_));
            w.put("Reflectance_Ceiling", decimalText(ceiling_));
        }
        w.put("LumTypes", intText(lumTypeCount_));
        bool types = true;
        for (int i = 1; i <= lumTypeCount_; ++i) {
            const LXILumType* t = lumTypes_[i];
            if (!t) continue;
            const std::string k = key("LumType", i);
            w.text(k + "ID", t->typeID_);
            w.put(k + "GeomType", intText(t->geomType_));
            w.put(k + "Load", decimalText(t->load_));
            w.put(k + "LightFactor", decimalText(t->lightFactor_));
            w.put(k + "Dimension1", decimalText(t->dim1_));
            w.put(k + "Dimension2", decimalText(t->dim2_));
            w.put(k + "Dimension3", decimalText(t->dim3_));
            w.text(k + "Manufacturer", t->manufacturer_);
            w.text(k + "ProductCode", t->productCode_);
            w.text(k + "ProductDescr", t->productDescr_);
            w.text(k + "LampDescr", t->lampDescr_);
            w.text(k + "MountingType", t->mountingType_);
            w.text(k + "IESFile", t->iesFile_);
            if (!lumTypes_[i]->writeToFile(path, i, room)) types = false;
        }
        w.put("Lums", intText(lumCount_));
        for (int i = 1; i <= lumCount_; ++i) {
            const LXILum* l = lums_[i];
            if (!l) continue;
            const std::string k = key("Lum", i);
            w.text(k + "ID", l->typeID_);
            w.put(k + "Coordinate", pointText(l->coordinate_));
            w.put(k + "Rotations", intText(l->rotationCount_));
            const LXILum_Rotation axes[3] = {l->axis1_, l->axis2_, l->axis3_};
            const double angles[3] = {l->angle1_, l->angle2_, l->angle3_};
            for (int r = 1; r <= 3 && r <= l->rotationCount_; ++r) {
                w.put(k + "Rot" + intText(r) + "Axis", intText(axes[r - 1]));
                w.put(k + "Rot" + intText(r) + "Angle", decimalText(angles[r - 1]));
            }
        }
        return w.commit() && types ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::int16_t LXILumType::writeToFile(const char16_t* path, std::int32_t type, std::int32_t room) noexcept {
    if (!path) return 0;
    try {
        Writer w{lxi::toUtf8(path), numbered("ROOM", room)};
        const std::string k = key("LumType", type);
        w.put(k + "Origin", pointText(origin_));
        w.put(k + "PolyLines", intText(polyCount_));
        for (int p = 1; p <= polyCount_; ++p) {
            const std::string pk = k + "Poly_" + intText(p) + "_";
            w.put(pk + "Points", intText(polyPointCounts_[p]));
            for (int m = 1; m <= polyPointCounts_[p]; ++m) w.put(pk + intText(m), pointText(polyPoints_.at[p][m]));
        }
        return w.commit() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::int16_t LXICalcZone::writeToFile(const char16_t* path, std::int32_t zone) noexcept {
    if (!path) return 0;
    try {
        Writer w{lxi::toUtf8(path), numbered("CALCZONE", zone)};
        w.text("Name", name_);
        w.put("Origin", pointText(origin_));
        w.put("Points", intText(pointCount_));
        for (int i = 1; i <= pointCount_; ++i) {
            w.put(key("Point", i), pointText(points_[i]));
            w.put(key("PointVal", i), decimalText(values_[i]));
        }
        return w.commit() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

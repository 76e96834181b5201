#pragma once
// What the two conversions gather of a room before they write it, and the
// error their checks raise.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "converter/core/vltmath.h"

namespace vlt {

// Automation errors of the converter: the base plus an offset.
inline constexpr std::int32_t kAutomationErrorBase = -2147221504;
inline constexpr std::int32_t kCheckError = kAutomationErrorBase + 100;
inline constexpr const char* kErrorSource = "LuxomaVLT";

struct VLTError {
    std::int32_t number = kCheckError;
    std::string source = kErrorSource;
    std::string description;
};

// Where descriptions that are not shown to the user go (standard error by default).
using VLTLog = std::function<void(const std::string& description)>;
// The converter's message box with an OK button: caption and text.
using VLTBox = std::function<void(const std::string& caption, const std::string& text)>;
VLTLog defaultLog();

struct RotationSet {
    std::int16_t count = 0;
    std::int16_t axis1 = 0;
    double angle1 = 0;
    std::int16_t axis2 = 0;
    double angle2 = 0;
    std::int16_t axis3 = 0;
    double angle3 = 0;
};

struct LuminaireRecord {
    Vector3D insertion;
    RotationSet rotations;
};

struct PolylineRecord {
    std::vector<Vector3D> points;
};

struct LuminaireTypeRecord {
    std::string id;
    std::string scheduleFile;
    std::string photometricFile;
    double dimension1 = 0, dimension2 = 0, dimension3 = 0;
    std::int32_t geometryType = 0;
    float load = 0;
    float lightLossFactor = 0;
    std::string manufacturer, productCode, productDescription, lampDescription, mountingType;
    std::vector<PolylineRecord> polylines;
    Vector3D origin;
    std::vector<LuminaireRecord> luminaires;
};

struct RoomRecord {
    std::string name;
    std::int32_t geometryType = 0;
    double floor = 0, wall = 0, ceiling = 0;
    std::vector<Vector3D> vertices;
    float height = 0;
    std::vector<LuminaireTypeRecord> types;
};

struct CalcPointRecord {
    double x = 0, y = 0, z = 0, value = 0;
};

struct CalcZoneRecord {
    std::string name;
    double x = 0, y = 0, z = 0;
    std::vector<CalcPointRecord> points;
};

}  // namespace vlt

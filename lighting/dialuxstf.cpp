/*
 * Exports a room outline with its luminaires as section, key and value entries, and reads
 * luminaires back from such a file. DIALUXNORMPOINTS and POINTS2STRING prepare the outline,
 * DIALUXEXPORTLUMS builds the luminaire entries, and DIALUXEXPORT merges them with the rotations
 * of luminaires the file already holds. The shift links the two directions: DIALUXEXPORT stores it
 * per room name, and readLuminaires subtracts it again. Angles work alike: 90 degrees come off on
 * reading and go back on when the rotation entry is rewritten.
 */
#include "lighting/dialuxstf.h"

#include <algorithm>
#include <cmath>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/value.h"
#include "objects/oxidataipc.h"
#include "platform/fs/fault.h"
#include "platform/profile/profile.h"

namespace tamo::lighting {

namespace {

// A key DIALux left out reads as this marker.
constexpr const char* kStfNil = "TAMO_NIL";
constexpr std::size_t kStfBuffer = 80;
constexpr std::size_t kStfDescriptionBuffer = 512;
constexpr std::size_t kStfHeightBuffer = 40;
// The open luminaire list of newer files ends at its first gap, at the latest here.
constexpr int kStfMaxOpenLums = 1000;

std::string stfGet(const std::string& file, const std::string& section, const std::string& key,
                   std::size_t buffer = kStfBuffer) {
    return profile::getString(file, section, key, kStfNil, buffer);
}

// A room "Hall" gives "DLX_Hall_OFFSET_X", so rooms of the same name share one stored shift, and a
// renamed room no longer finds its own.
std::string offsetTag(const std::string& roomName, const char* axis) { return "DLX_" + roomName + "_OFFSET_" + axis; }

double storedOffset(const std::string& roomName, const char* axis) {
    auto* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return 0;
    const Value v = setup->_XODEFAULTS->GETDEFAULT(offsetTag(roomName, axis), Value(0.0));
    // The default may come back as text or as a number; both forms are accepted.
    return v.isText() ? num::val(v.text()) : v.numberOr(0);
}

void storeOffset(const std::string& roomName, const char* axis, double shift) {
    auto* setup = app::appObject();
    if (setup && setup->_XODEFAULTS) setup->_XODEFAULTS->SETDEFAULT(offsetTag(roomName, axis), Value(shift));
}

}  // namespace

std::string stfNumber(double value) {
    std::string text = num::str(value, 0, 6);
    if (text.empty()) return "0";  // not a finite number
    const auto dot = text.find('.');
    // Zeros are stripped only when there is a decimal point: "2.500000" becomes "2.5" and
    // "135.000000" becomes "135", while a plain "100" must not shrink to "1".
    if (dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -0.0000001 is rounded to "-0.000000" and arrives here as "-0".
    return text == "-0" ? "0" : text;
}

// Moves the lowest x and the lowest y to 0: (2,3), (7,3), (7,9) give the shifts -2 and -3 and the
// points (0,0), (5,0), (5,6). The two outlines must be different objects, since the result is
// cleared before the source is copied.
bool DIALUXNORMPOINTS(const OUTLINE& outline, OUTLINE& normalised, double& shiftX, double& shiftY) {
    double minX = 1000000, minY = 1000000;
    for (const auto& p : outline) {
        minX = std::min(minX, p[0]);
        minY = std::min(minY, p[1]);
    }
    shiftX = -minX;
    shiftY = -minY;
    normalised.clear();
    for (const auto& p : outline) normalised.push_back({p[0] + shiftX, p[1] + shiftY});
    return true;
}

// Keeps the order of the outline, which DIALUXEXPORT turns into the numbers of the Point keys; (5,
// 2.5) becomes "5 2.5".
std::vector<std::string> POINTS2STRING(const OUTLINE& points, const std::string& separator) {
    std::vector<std::string> out;
    for (const auto& p : points) out.push_back(stfNumber(p[0]) + separator + stfNumber(p[1]));
    return out;
}

bool DIALUXEXPORT(const std::string& file, const std::string& roomName, const std::vector<std::string>& points,
                  double shiftX, double shiftY, const std::string& height, bool forceHeight,
                  const std::vector<profile::Entry>& lums) {
    // Reading first rewrites the rotations of the luminaires the file
    // already holds; they go into the one write of the room.
    std::vector<DIALUXSYMPTR> ignored;
    std::vector<profile::Entry> keys;
    // The answer is ignored: a file without luminaires adds no rotation entries, and those read
    // before an incomplete luminaire are still carried over.
    DIALUXIMPORT(file, ignored, roomName, nullptr, &keys);

    const auto* setup = app::appObject();
    keys.insert(keys.end(), {
                                {"Version", "STFF", "1.00"},
                                {"Version", "Progname", "tamoCAD"},
                                {"Version", "Progvers", setup ? setup->CBUILDINFO() : std::string()},
                                {"Version", "Simple", "1"},
                                {"Version", "Coords", "0"},
                                {"Project", "Name", setup ? setup->CPROJECTNAME() : std::string()},
                                {"Project", "NrRooms", "1"},
                                {"Project", "Room1", "Room1"},
                                {"Room1", "Name", roomName},
                                {"Room1", "NrPoints", std::to_string(points.size())},
                            });
    // Point keys count from 1, so the last one carries the same number as NrPoints.
    for (std::size_t i = 0; i < points.size(); ++i)
        keys.push_back({"Room1", "Point" + std::to_string(i + 1), points[i]});
    // A height set in DIALux stays unless the caller insists.
    if (forceHeight || stfGet(file, "Room1", "Height", kStfHeightBuffer) == kStfNil)
        keys.push_back({"Room1", "Height", height});
    keys.insert(keys.end(), lums.begin(), lums.end());
    // One replacement of the file: a full disk leaves it as it was, never
    // with the room new and its luminaires old.
    if (!profile::writeStrings(file, keys)) return false;

    // Stored only after the write succeeded: a file left as it was still holds the old outline and
    // needs the old shift for its import.
    storeOffset(roomName, "X", shiftX);
    storeOffset(roomName, "Y", shiftY);
    return true;
}

// The offsets are added here, the reverse of the subtraction in readLuminaires: a symbol at (12,
// 4, 2.5) with offsets -2 and -3 is written as "10 1 2.5".
bool DIALUXEXPORTLUMS(const std::string& file, const objects::OXIDATAIPC& objects, double offsetX, double offsetY,
                      std::vector<profile::Entry>* gathered) {
    std::vector<profile::Entry> keys;
    int j = 0;
    for (const auto& object : objects._XAOBJECTS) {
        if (!object || object->GETPROPVALUE(objects::OXI::KPROPOBJECTTYPE) != objects::OXI::KOBJECTTYPESYM) continue;
        // Only accepted symbols are counted, so skipped objects leave no gap in the Lum numbers; a
        // reader of an open list would stop at one.
        ++j;
        // Positions come from the CAD side in the outline's metres already.
        common::OXGPOINT3D at;
        at.FROMSTRING(object->GETPROPVALUE(objects::OXI::KPROPCADCOORD3D));
        const std::string lum = "Lum" + std::to_string(j);
        // Every luminaire names the same type section, which is not written: DIALux assigns the type.
        keys.push_back({"Room1", lum, "LUMINAIRE.L1"});
        keys.push_back({"Room1", lum + ".Pos",
                        stfNumber(at.X() + offsetX) + " " + stfNumber(at.Y() + offsetY) + " " + stfNumber(at.Z())});
        keys.push_back({"Room1", lum + ".Rot", "0.0 0.0 " + object->GETPROPVALUE(objects::OXI::KPROPCARGO)});
    }
    // Written even for 0 symbols, so that a larger count from an earlier export does not stay in
    // the file.
    keys.push_back({"Room1", "NrLums", std::to_string(j)});
    if (!gathered) return profile::writeStrings(file, keys);
    gathered->insert(gathered->end(), keys.begin(), keys.end());
    return true;
}

namespace {

// The luminaires of the file, and the rewritten rotation entry of each one read.
bool readLuminaires(const std::string& file, std::vector<DIALUXSYMPTR>& luminaires, const std::string& roomName,
                    std::vector<profile::Entry>& rotations) {
    // On a false answer both lists keep what was read up to that point, so a caller must not take
    // filled lists for a complete read.
    luminaires.clear();
    // From program version 2 on NrLums is not consulted: Lum1, Lum2 and so on are tried until one
    // is missing.
    const bool openList = num::val(stfGet(file, "Version", "Progvers")) >= 2;
    // The project names the section that holds the room; without that entry the name used by
    // DIALUXEXPORT applies.
    const std::string section = profile::getString(file, "Project", "Room1", "Room1", kStfBuffer);
    int count = kStfMaxOpenLums;
    if (!openList) {
        const std::string nr = stfGet(file, section, "NrLums");
        if (nr == kStfNil) return false;
        count = static_cast<int>(num::val(nr));
        if (count <= 0) return false;
    }
    const double shiftX = storedOffset(roomName, "X");
    const double shiftY = storedOffset(roomName, "Y");

    // A box that cannot be read leaves the sizes of the luminaire before.
    double width = 0, length = 0, depth = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string lum = "Lum" + std::to_string(i);
        const std::string type = stfGet(file, section, lum);
        // A missing key is the normal end of an open list, provided at least one luminaire came
        // before it. In a counted list it means an incomplete file: NrLums 3 with only Lum1 and
        // Lum2 answers false.
        if (type == kStfNil) return openList && i > 1;

        // The value of the Lum key is itself a section name, and the product data stand there.
        // DIALUXEXPORTLUMS names such a section without writing it, so a room fresh from the
        // export answers false until that section exists.
        const std::string man = stfGet(file, type, "Manufacturer");
        const std::string order = stfGet(file, type, "OrderNr");
        const std::string name = stfGet(file, type, "Name");
        const std::string description = stfGet(file, type, "Description", kStfDescriptionBuffer);
        const std::string load = stfGet(file, type, "Load");
        const std::string box = stfGet(file, type, "Box");
        const std::string shape = stfGet(file, type, "Shape");
        const std::string pos = stfGet(file, section, lum + ".Pos");
        const std::string rot = stfGet(file, section, lum + ".Rot");
        // The description is left out of this test because the name stands in for it below.
        for (const auto* required : {&man, &order, &name, &load, &box, &shape, &pos, &rot})
            if (*required == kStfNil) return false;

        auto l = std::make_shared<DIALUXSYM>();
        l->_XCMAN = DIALUXFIXCHAR(man);
        l->_XCORDERNR = DIALUXFIXCHAR(order);
        l->_XCDESCR = DIALUXFIXCHAR(name);
        l->_XCNAME = l->_XCDESCR;
        l->_XCLONGDESCR = DIALUXFIXCHAR(description == kStfNil ? name : description);
        l->_XFLOAD = num::val(load);
        STR2BOX(box, width, length, depth);
        l->_XFWIDTH = width;
        l->_XFLENGTH = length;
        l->_XFDEPTH = depth;
        l->_XISHAPE = static_cast<int>(num::val(shape));

        const common::OXGPOINT3D at = STR2POINT(pos);
        // Undoes the export shift and raises z by half the box depth: "10 1 2.8" with shifts -2
        // and -3 and depth 0.1 becomes (12, 4, 2.85).
        l->_XOPOINT = common::OXGPOINT3D(at.X() - shiftX, at.Y() - shiftY, at.Z() + depth / 2);
        // STR2ZROT takes 90 off and the entry below adds it again, so repeated imports do not turn
        // the luminaire: "0 15 135" is kept as 45 and rewritten as "0.0 0.0 135".
        l->_XFROTATION = STR2ZROT(rot);
        // Only the rotation about z goes back to DIALux.
        rotations.push_back({section, lum + ".Rot", "0.0 0.0 " + stfNumber(l->_XFROTATION + 90)});
        luminaires.push_back(l);
    }
    return true;
}

}  // namespace

bool DIALUXIMPORT(const std::string& file, std::vector<DIALUXSYMPTR>& luminaires, const std::string& roomName,
                  bool* notSaved, std::vector<profile::Entry>* rewrites) {
    if (notSaved) *notSaved = false;
    std::vector<profile::Entry> rotations;
    // A false answer does not stop the rewriting: rotations of luminaires read before the
    // incomplete one are passed on or written as well.
    const bool read = readLuminaires(file, luminaires, roomName, rotations);
    if (rewrites) {
        rewrites->insert(rewrites->end(), rotations.begin(), rotations.end());
        return read;
    }
    // One replacement of the file for all of them: a full disk leaves it as
    // it was, never with some luminaires turned and others not.
    fs::clearWriteFailure();
    if (rotations.empty() || profile::writeStrings(file, rotations)) return read;
    // Lets the caller tell a failed write from a file that could not be read completely, as both
    // answer false.
    if (notSaved) *notSaved = true;
    return false;
}

// Expects "width length depth", such as "0.3 1.2 0.1". With any other number of words the three
// outputs stay untouched, which readLuminaires relies on.
bool STR2BOX(const std::string& text, double& width, double& length, double& depth) {
    const auto words = common::GETSTRWORDS(text);
    if (words.size() != 3) return false;
    width = num::val(words[0]);
    length = num::val(words[1]);
    depth = num::val(words[2]);
    return true;
}

common::OXGPOINT3D STR2POINT(const std::string& text) {
    const auto first = text.find(' ');
    if (first == std::string::npos) return common::OXGPOINT3D(num::val(text));
    const auto last = text.rfind(' ');
    // For "1 2 3" the middle piece is "2 3", so num::val has to stop at the blank; z is taken from
    // behind the last blank.
    return common::OXGPOINT3D(num::val(text.substr(0, first)), num::val(text.substr(first + 1)),
                              num::val(text.substr(last + 1)));
}

// Uses the last of the numbers: "0.0 0.0 135" gives 135 - 90 = 45. A text without a blank is read
// whole.
double STR2ZROT(const std::string& text) {
    const auto last = text.rfind(' ');
    return num::val(last == std::string::npos ? text : text.substr(last + 1)) - 90;
}

std::string DIALUXFIXCHAR(const std::string& text) {
    static const std::string dot = "\xC2\xB7";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, dot.size(), dot) == 0) {
            // The dot takes two bytes in UTF-8; this skips the first and the loop the second.
            // Comparing both bytes keeps characters that share just one of them, such as "÷" (C3
            // B7).
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace tamo::lighting

/*
 * Writes one room with its luminaire symbols to an ini-style exchange file and turns the
 * luminaires of an answer into records. WRITEFILE puts out the outline first, then the symbols,
 * collecting the distinct type ids on the way for the closing type table. READFILE goes the other
 * way round: it loads the type table, then joins luminaires to it by tag and fills _XALUM. Offsets
 * are added on writing and subtracted on reading, so both calls need the same pair. The text
 * format and description helpers also serve the reader in lxi2.cpp.
 */
#include "lighting/lxi.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "lighting/lxilumtype.h"
#include "objects/docmanlinks.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"

namespace tamo::lighting {

namespace {

// Width 10 with the given decimals, blanks trimmed; always a decimal point.
std::string lxiFixed(double value, int decimals) { return common::trimSpaces(num::str(value, 10, decimals)); }

// The search goes on behind the inserted text, so a replacement that contains the placeholder
// itself is not expanded again and the loop ends. The placeholder must not be empty; the callers
// pass fixed ones.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// Empty without a document manager or an open document, which makes WRITEFILE leave coordinates
// unscaled.
std::shared_ptr<objects::OXIOBJECTSETTINGS> currentDrawingSettings() {
    auto* dm = objects::docManager();
    if (!dm || !dm->_XODOC) return nullptr;
    return dm->_XODOC->GETSETTINGSOBJECT();
}

}  // namespace

std::string lxiTextFormat() {
    app::OYINIFILE ini(objects::docManLinks().masterDataDirectory() + "/LXI.INI");
    return ini.GETSTRINGVALUE("IMPORT", "TEXTFORMAT", "($P0) ($D0)");
}

// Works on its own copy of the format. The size comes from the text fields _XCLENGTH and _XCWIDTH,
// so they must be filled before the call: "($P0) ($D0)" with name "Panel", "1.20" and "0.30" gives
// "Panel 1.20x0.30".
std::string lxiDescription(std::string format, const DIALUXSYM& luminaire, const std::string& lampDescr) {
    replaceAll(format, "($M0)", luminaire._XCMAN);
    replaceAll(format, "($P0)", luminaire._XCNAME);
    replaceAll(format, "($L0)", lampDescr);
    replaceAll(format, "($D0)", luminaire._XCLENGTH + "x" + luminaire._XCWIDTH);
    return format;
}

bool LXI::WRITEFILE(const std::string& file, const std::string& roomName, const OUTLINE& outline, double height,
                    const objects::OXIDATAIPC& objects, double offsetX, double offsetY) {
    std::error_code ec;
    // Entries are set one by one, so without the removal the points and luminaires of an earlier,
    // larger room would remain in the file.
    std::filesystem::remove(fs::resolvePath(file), ec);
    app::OYINIFILE ini(file);
    ini.SETSTRINGVALUE("General", "Version", "3.1");
    ini.SETSTRINGVALUE("General", "IssuedBy", "0");
    ini.SETSTRINGVALUE("General", "Units", "1");
    ini.SETSTRINGVALUE("ROOM", "Name", roomName);
    ini.SETSTRINGVALUE("ROOM", "Type", "0");
    ini.SETSTRINGVALUE("ROOM", "LCSORIGIN", "0,0,0");
    ini.SETSTRINGVALUE("ROOM", "LCSX", "1,0,0");
    ini.SETSTRINGVALUE("ROOM", "LCSY", "0,1,0");

    const std::size_t n = outline.size();
    ini.SETSTRINGVALUE("ROOM", "POINTS", std::to_string(n));
    auto pointText = [](const std::array<double, 2>& p) { return lxiFixed(p[0], 2) + "," + lxiFixed(p[1], 2) + ",0"; };
    for (std::size_t i = 0; i < n; ++i)
        ini.SETSTRINGVALUE("ROOM", "POINT" + std::to_string(i + 1), pointText(outline[i]));
    if (n > 0) {
        const common::OXGPOINT3D first(outline.front()[0], outline.front()[1], 0);
        const common::OXGPOINT3D last(outline.back()[0], outline.back()[1], 0);
        // An open outline is closed by repeating its first point and raising the count: four
        // corners become POINTS 5, with POINT5 equal to POINT1. Ends within 0.01 of each other
        // count as closed already, which also covers an outline of a single point.
        if (first.DISTANCE(last) > 0.01) {
            ini.SETSTRINGVALUE("ROOM", "POINT" + std::to_string(n + 1), pointText(outline.front()));
            ini.SETSTRINGVALUE("ROOM", "POINTS", std::to_string(n + 1));
        }
    }
    ini.SETNUMVALUE("ROOM", "HEIGHT", height);

    // Without drawing settings the positions are taken as metres above level 0.
    const auto settings = currentDrawingSettings();
    const double floorLevel = settings ? num::val(settings->GETPROPVALUE(objects::OXI::KPROPSETTINGS3DFLOORLEVEL))
                                       : 0.0;
    auto metres = [&](double v) { return settings ? settings->SYSTEMTOMETRIC(v) : v; };

    ini.SETSTRINGVALUE("ROOM", "Lums", "0");
    std::vector<std::string> types;
    int k = 0;
    for (const auto& object : objects._XAOBJECTS) {
        if (!object || object->GETPROPVALUE(objects::OXI::KPROPOBJECTTYPE) != objects::OXI::KOBJECTTYPESYM) continue;
        // Counted after the filter, so the LumN keys run from 1 without gaps and the final k is
        // the value for "Lums".
        ++k;
        std::string type = object->GETPROPVALUE(objects::OXI::KPROPLUMTYPE);
        if (type.empty()) type = "LXI_NIL";
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);

        common::OXGPOINT3D at;
        at.FROMSTRING(object->GETPROPVALUE(objects::OXI::KPROPCADCOORD3D));
        // Conversion comes before the shift because the offsets are already in metres; the floor
        // level is likewise subtracted unconverted.
        at = common::OXGPOINT3D(metres(at.X()) + offsetX, metres(at.Y()) + offsetY, metres(at.Z()) - floorLevel);
        // READFILE takes these 90 degrees off again: a stored 45 goes out as 135.000000 and comes
        // back as 45.
        const double angle = num::val(object->GETPROPVALUE(objects::OXI::KPROPCARGO)) + 90;

        const std::string lum = "Lum" + std::to_string(k);
        ini.SETSTRINGVALUE("ROOM", lum + "ID", type);
        ini.SETSTRINGVALUE("ROOM", lum + "Coordinate", at.ASSTRING());
        ini.SETSTRINGVALUE("ROOM", lum + "Rotations", "1");
        ini.SETSTRINGVALUE("ROOM", lum + "Rot1Axis", "2");
        ini.SETSTRINGVALUE("ROOM", lum + "Rot1Angle", lxiFixed(angle, 6));
    }
    ini.SETSTRINGVALUE("ROOM", "Lums", std::to_string(k));
    ini.SETSTRINGVALUE("ROOM", "LumTypes", std::to_string(types.size()));
    for (std::size_t l = 0; l < types.size(); ++l)
        ini.SETSTRINGVALUE("ROOM", "LumType" + std::to_string(l + 1) + "ID", types[l]);
    return true;
}

bool LXI::READFILE(const std::string& file, double offsetX, double offsetY, bool converter) {
    const std::string format = lxiTextFormat();
    app::OYINIFILE ini(file);
    std::vector<LXILUMTYPE> types;
    const int typeCount = app::COUNTEDENTRIES(ini, "ROOM", "Lumtypes", [](int t) {
        return app::COUNTEDENTRY{"ROOM", "LUMTYPE" + std::to_string(t) + "ID"};
    });
    for (int t = 1; t <= typeCount; ++t) types.emplace_back().READFROMFILE(ini, t, "ROOM");

    _XALUM.clear();
    const int lums = app::COUNTEDENTRIES(ini, "ROOM", "Lums", [](int l) {
        return app::COUNTEDENTRY{"ROOM", "LUM" + std::to_string(l) + "ID"};
    });
    for (int l = 1; l <= lums; ++l) {
        const std::string key = "LUM" + std::to_string(l);
        auto lum = std::make_shared<DIALUXSYM>();
        common::OXGPOINT3D at;
        at.FROMSTRING(ini.GETSTRINGVALUE("ROOM", key + "Coordinate", "0,0,0"));
        lum->_XOPOINT = common::OXGPOINT3D(at.X() - offsetX, at.Y() - offsetY, at.Z());
        lum->_XCLUM = ini.GETSTRINGVALUE("ROOM", key + "ID");
        lum->_XFROTATION = ini.GETFLOATVALUE("ROOM", key + "Rot1Angle", 0) - 90;

        auto type = std::find_if(types.begin(), types.end(),
                                 [&](const LXILUMTYPE& t) { return t._XCTAG == lum->_XCLUM; });
        // A luminaire whose id matches no type tag is dropped, since sizes, names and load come
        // from the type alone.
        if (type == types.end()) continue;
        // This changes the entry in the type table, so later luminaires of the same type see shape
        // 0 too.
        if (converter) type->_XIGEOMTYPE = 0;
        const bool round = type->_XIGEOMTYPE != 0;
        // Shape 0 has its length in the second dimension, other shapes in the first. A width of 0
        // is replaced by the length in the numeric field, so a diameter of 0.30 yields 0.30 both
        // ways.
        const double length = round ? type->_XFDIMENSION1 : type->_XFDIMENSION2;
        const double width = round ? type->_XFDIMENSION2 : type->_XFDIMENSION1;
        lum->_XFLENGTH = length;
        lum->_XFWIDTH = width == 0 ? length : width;
        lum->_XCLENGTH = lxiFixed(length, 2);
        lum->_XCWIDTH = lxiFixed(width, 2);
        lum->_XFDEPTH = type->_XFDIMENSION3;
        lum->_XISHAPE = type->_XIGEOMTYPE;
        // Sizes from the converter are scaled by 2.54 outside the US edition.
        if (converter && !app::isUsEdition()) {
            lum->_XFLENGTH /= 2.54;
            lum->_XFWIDTH /= 2.54;
            lum->_XFDEPTH /= 2.54;
        }
        lum->_XCMAN = type->_XCMANUFACTURER;
        lum->_XCORDERNR = type->_XCPRODUCTCODE;
        lum->_XCNAME = type->_XCPRODUCTDESCR;
        if (lum->_XCMAN.empty()) lum->_XCMAN = app::_T("<ohne>");
        lum->_XFLOAD = type->_XFLOAD;
        // Comes last because the description draws on the manufacturer, name and size texts set
        // above; those size texts hold the dimensions before the division by 2.54.
        lum->_XCDESCR = lxiDescription(format, *lum, type->_XCLAMPDESCR);
        lum->_XCLONGDESCR = lum->_XCDESCR;
        _XALUM.push_back(lum);
    }
    return true;
}

}  // namespace tamo::lighting

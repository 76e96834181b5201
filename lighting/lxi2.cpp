/*
 * Exchanges several rooms at once with an external lighting program: it gathers rooms and the
 * luminaires already drawn in them, writes the request, starts the converter, reads the answer
 * into _XALUM and lists the drawing objects to erase. The rooms in _XAOBS, the handles in
 * _XAHANDLES and the offsets are shared by these steps. The order matters: SETOBS fills the rooms,
 * NORMOBS fixes the offsets, GETEXISTINGLUMS then adds luminaires shifted by them, and WRITEFILE
 * puts both out. READFILE subtracts the same offsets, so they must stay unchanged until the answer
 * is read.
 */
#include "lighting/lxi2.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/cadroutines.h"
#include "classification/oyob.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "langdlg/oxuc.h"
#include "lighting/lightinglinks.h"
#include "lighting/lxi.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "symbols/oxsl.h"

namespace tamo::lighting {

namespace {

constexpr double kLxi2DegToRad = 3.14159265358979323846 / 180.0;

using Lxi2Matrix = std::array<std::array<double, 3>, 3>;

std::string lxi2Fixed(double value, int decimals) { return common::trimSpaces(num::str(value, 10, decimals)); }

// The converter's axis rotations (row-vector form).
Lxi2Matrix lxi2AxisRotation(int axis, double degrees) {
    // Row 0 of the result is where the X axis ends up, which is what lxiHeading reads. For axis 2
    // and 90 degrees it is {0, 1, 0}: X has turned onto Y.
    const double c = std::cos(degrees * kLxi2DegToRad), s = std::sin(degrees * kLxi2DegToRad);
    switch (axis) {
    case 0: return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    case 1: return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    case 2: return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    // An unknown axis gives the identity, so an odd axis number in an answer turns nothing.
    // lxiHeading uses this with -1 for its starting matrix.
    default: return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    }
}

// The order of the factors matters, as rotations about different axes do not commute. The result
// must start zeroed because the products are summed into it.
Lxi2Matrix lxi2Multiply(const Lxi2Matrix& a, const Lxi2Matrix& b) {
    Lxi2Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}

// The first room has no number: 1 gives "ROOM", 2 gives "ROOM2". WRITEFILE and READFILE both build
// their section names here, so they stay in step.
std::string lxi2RoomSection(std::size_t i) { return i == 1 ? "ROOM" : "ROOM" + std::to_string(i); }

// The application code of the lighting exchange in the symbol groups.
constexpr const char* kLxi2AppLighting = "005";

// A library that gives no answer for the symbol group counts as a no.
bool lxi2IsLightingSymbol(const objects::OXIOBJECT& object) {
    const auto defined = cadlink::cadSymbolLibrary().groupAppDefined(object.GETPROPVALUE(objects::OXI::KPROPSYMOZ),
                                                                     kLxi2AppLighting);
    return defined && *defined;
}

// A value of the list by name, defined or carried along by the item.
std::string lxi2Attribute(const objects::UDAS& list, const std::string& name) {
    if (const auto d = list.SEEKATT(name)) return d->_XCVALUE;
    return list.GETINTATTRIBVALUEBYNAME(name);
}

// Separators of both kinds and the drive colon are refused whatever the platform. A zero byte is
// refused as well, since it would cut the name short in C calls such as lstat.
bool lxi2PlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

// The leading :: in the call picks the library's function; the bare name would find this wrapper
// instead. The last byte is forced to zero so that building the string stops inside the buffer
// whatever was written.
std::string oxGetGUID() {
    // The translation library's GUID: 38 characters and the zero, written
    // into a buffer of the size the main program always hands over.
    char buffer[256] = {};
    (void)::oxGetGUID(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// Heading in degrees of the X axis after the whole rotation set, from -180 to 180. New rotations
// are multiplied on the left, which in row-vector form makes a later entry act before the earlier
// ones. A single turn of 30 about axis 2 gives 30, and an empty set gives 0.
double lxiHeading(const std::vector<std::pair<int, double>>& rotations) {
    Lxi2Matrix m = lxi2AxisRotation(-1, 0);
    for (const auto& [axis, angle] : rotations) m = lxi2Multiply(lxi2AxisRotation(axis, angle), m);
    // Tiny rests of the arithmetic must not flip 180 to -180.
    auto clean = [](double v) { return std::abs(v) < 1e-6 ? 0.0 : v; };
    // With -180 about Z the sine is a tiny negative rest; cleaned to 0.0 it makes atan2 answer
    // 180, the same as for +180.
    return std::atan2(clean(m[0][1]), clean(m[0][0])) / kLxi2DegToRad;
}

// Puts a copy of the kept schedule into the exchange folder under the prefix "MVLT_" and returns
// its path. An empty result means that no schedule can be named in the request, and ADDEXISTINGLUM
// then keeps the neutral type id.
std::string lxiRequestSchedule(std::string_view lumsched) {
    // LUMSCHED is an attribute value: only a plain file name stays inside
    // the IES and exchange folders.
    if (!lxi2PlainName(lumsched)) return {};
    std::error_code ec;
    const std::filesystem::path kept = std::filesystem::path(IESFOLDER()) / (std::string(lumsched) + ".vsc");
    if (!std::filesystem::is_regular_file(kept, ec)) return {};
    const std::filesystem::path copy = fs::exchangeFolder() / ("MVLT_" + std::string(lumsched) + ".vsc");
    // The exchange folder may be one that others can write: a copy of ours
    // stays, anything else under the name (a link planted there) is never
    // followed; the copy is written new beside and renamed into place.
    struct stat st {};
    if (::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return copy.string();
    const auto bytes = fs::readFile(kept);
    if (!bytes || !fs::writeFileAtomic(copy, *bytes, false)) return {};
    return copy.string();
}

// Empty without a setup object or an entry; LUXOMANOTINSTALLED then still asks its question but
// starts no opener.
std::string lxiDownloadAddress() {
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return {};
    return app::OYINIFILE(setup->CINIFILE()).GETSTRINGVALUE("LUXOMA", "DOWNLOADURL", "");
}

LXI2::LXI2() = default;
LXI2::~LXI2() = default;

// Replaces the attribute list by a new one. CHECKEXISTINGOBJECT calls this on first need, so
// callers need not do so beforehand.
void LXI2::INIT() { _XOUDAS = std::make_unique<objects::UDAS>("UDA"); }

bool LXI2::CHECKLUXOMA() {
    namespace reg = registry;
    // Tried from the top, and the first key that opens is the one used. InstallPath is looked up
    // there alone; if it is missing, the later keys are not asked.
    static const char* const keys[] = {
        "Software\\Brightmoor\\Luxoma\\2.0",
        "Software\\Brightmoor\\Luxoma\\Programs",
        "Software\\Wow6432Node\\Brightmoor\\Luxoma\\Programs",
        "Software\\Wow6432Node\\Halvard Lighting\\Luxoma 2012",
    };
    const char* key = nullptr;
    for (const char* k : keys)
        if (reg::openKey(reg::HKEY_LOCAL_MACHINE, k) == 0) {
            key = k;
            break;
        }
    if (!key) return LUXOMANOTINSTALLED("Registry key not found");
    reg::RegValue value;
    if (reg::queryValue(reg::HKEY_LOCAL_MACHINE, key, "InstallPath", value) != 0 ||
        (value.type != reg::REG_SZ && value.type != reg::REG_EXPAND_SZ))
        return LUXOMANOTINSTALLED("InstallPath not found");
    // Registry text can carry its terminating zero in the data, so it is cut at the first zero and
    // at 255 characters at most. Trailing separators go next, because the program path appended
    // below begins with its own.
    std::string folder = value.data.substr(0, std::min<std::size_t>(value.data.find('\0'), 255));
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    const std::string exe = folder + "\\Program\\LuxomaMain.exe";
    std::error_code ec;
    if (std::filesystem::is_regular_file(fs::normalizeSeparators(exe), ec)) return true;
    return LUXOMANOTINSTALLED("Executable " + exe + " not found");
}

// Returns false whatever the user answers, so CHECKLUXOMA can hand its result straight on: opening
// the download page does not make the program present.
bool LXI2::LUXOMANOTINSTALLED(const std::string& reason) {
    const std::string address = lxiDownloadAddress();
    const std::string text = "Unable to find the required version of Luxoma Pro.\r\n" + reason + "\r\n" +
                             "You can download the software from this location:" + "\r\n" + address + "\r\n" +
                             "Do you want to go to this web-page now ?";
    const int answer = app::MBOX(app::OYPARENTWINDOW(), text, "Request",
                                 gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL, true);
    if (answer != gui::IDYES) return false;
    const std::filesystem::path shortcut = fs::exchangeFolder() / "oxWeb.URL";
    std::error_code ec;
    std::filesystem::remove(shortcut, ec);
    app::OYINIFILE(shortcut.string()).SETSTRINGVALUE("InternetShortCut", "URL", address);
    // Only a web address is handed to the desktop's opener.
    std::string lower = address;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) {
        process::Process opener;
        opener.start("xdg-open", {address});
    }
    return false;
}

// The old answer beside the request is removed first, so that it can't be taken for the result of
// this run; it is gone even if the start fails afterwards. The return value comes from the start
// of the program, and no answer file is looked for here.
bool LXI2::STARTCONVERTER(const std::string& request) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(request).parent_path() / "CAD-IMPORT.LXI", ec);
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return false;
    // The program's name is found without regard to case.
    std::string program;
    // With the error code, a folder that can't be opened gives an empty loop and the program
    // counts as not found. If several names differ just in case, the last one visited wins.
    for (const auto& entry : std::filesystem::directory_iterator(setup->CBIN25(), ec))
        if (fs::equalNoCase(entry.path().filename().string(), "LuxomaVLT") && entry.is_regular_file(ec))
            program = entry.path().string();
    if (program.empty()) return false;
    process::Process converter;
    return converter.start(program, {request}) == 0;
}

// Takes the rooms over and starts them without luminaires or types. An outline whose ends differ
// is closed by repeating its first point, so four corners become five points. The comparison is
// exact and includes z, unlike the 0.01 tolerance in LXI::WRITEFILE.
bool LXI2::SETOBS(std::vector<LXI2ROOM> rooms) {
    _XAOBS = std::move(rooms);
    for (LXI2ROOM& r : _XAOBS) {
        const auto& o = r.outline;
        if (!o.empty() &&
            (o.front().X() != o.back().X() || o.front().Y() != o.back().Y() || o.front().Z() != o.back().Z()))
            r.outline.push_back(o.front());
        r.lums.clear();
        r.types.clear();
    }
    return true;
}

// Builds rooms from classification items. Null items are left out, so a room's index can differ
// from that of its item.
bool LXI2::SETOBS(const std::vector<classification::OYOBPTR>& items) {
    std::vector<LXI2ROOM> rooms;
    for (const auto& item : items) {
        if (!item) continue;
        const objects::OXREGIONDATA region(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string());
        LXI2ROOM& r = rooms.emplace_back();
        r.description = item->_XCDESCR;
        r.shortcut = common::trimSpaces(item->_XCSHORTCUT);
        r.outline = region.GETREGIONPOINTARRAY(true);
        // Trailing blank lines are dropped because roomOf counts on the last line being the
        // closing repeat of the first vertex.
        r.regionLines = common::MEMO2ARRAYCRLF(region.GETREGION());
        while (!r.regionLines.empty() && common::trimSpaces(r.regionLines.back()).empty()) r.regionLines.pop_back();
    }
    return SETOBS(std::move(rooms));
}

// Index of the first room that contains the point, or -1; where rooms overlap, the earlier one
// takes the object. The test uses the region lines, which NORMOBS leaves in drawing coordinates,
// so the point must be unshifted as well.
int LXI2::roomOf(const std::string& point) const {
    // An object without the point is nowhere: read as text it would stand at
    // the origin, and a room there would take it (and its erasure) over.
    if (common::trimSpaces(point).empty()) return -1;
    for (std::size_t i = 0; i < _XAOBS.size(); ++i) {
        // The vertices from the second line to the one before the last: the
        // orientation line and the closing repeat stay out.
        if (_XAOBS[i].regionLines.size() < 4) continue;
        if (common::OXGPOINTINREGION(point, _XAOBS[i].regionLines, 2)) return static_cast<int>(i);
    }
    return -1;
}

// Restarts the handle list but appends to the rooms' luminaires, which SETOBS empties. A second
// run without a new SETOBS would therefore enter the luminaires twice. Without an open document it
// succeeds with nothing collected.
bool LXI2::GETEXISTINGLUMS() {
    _XAHANDLES.clear();
    objects::OXIDOCMANAGER* dm = objects::docManager();
    if (!dm || !dm->_XODOC) return true;
    dm->_XODOC->ITERATEDB2DB([this](objects::OXIOBJECT& o) {
        CHECKEXISTINGOBJECT(o);
        return false;  // nothing is changed
    });
    return true;
}

// Takes a lighting symbol that stands in one of the rooms. Its schedule name and index come from
// the attributes of its symbol type; without a library, a type or those attributes the luminaire
// is still added, with both texts empty.
bool LXI2::CHECKEXISTINGOBJECT(const objects::OXIOBJECT& object) {
    using objects::OXI;
    if (!lxi2IsLightingSymbol(object)) return false;
    const std::string point = object.GETPROPVALUE(OXI::KPROPCADCOORD3D);
    const int room = roomOf(point);
    if (room < 0) return false;
    std::string lumsched, index;
    symbols::OXSL* library = symbols::documentLibrary();
    const std::string typeOz = common::trimSpaces(object.GETPROPVALUE(OXI::KPROPTYPE));
    if (library && library->_XOTYPES && !typeOz.empty()) {
        if (const auto type = library->_XOTYPES->SEEKOB(typeOz)) {
            if (!_XOUDAS) INIT();
            // The attribute list reads from an object, so the type's stored data is first unpacked
            // into this temporary one.
            objects::OXIOBJECT carrier;
            carrier.READFROMOBJECTDATA(type->_XUDATA.isText() ? type->_XUDATA.text() : std::string());
            _XOUDAS->READFROMOBJECT(carrier, true);
            lumsched = common::trimSpaces(lxi2Attribute(*_XOUDAS, "LUMSCHED"));
            index = common::trimSpaces(lxi2Attribute(*_XOUDAS, "LUMSCHED_INDEX"));
        }
    }
    common::OXGPOINT3D at;
    at.FROMSTRING(point);
    // The symbol's angle (property 443).
    const double angle = num::val(object.GETPROPVALUE(OXI::KPROPTRANGLE));
    return ADDEXISTINGLUM(static_cast<std::size_t>(room), object.GETPROPVALUE(OXI::KPROPCADHANDLE), at, angle, lumsched,
                          index);
}

// Notes just the handle, with no luminaire for the request, and takes the position from another
// property than CHECKEXISTINGOBJECT. GETEXISTINGLUMS empties the handle list, so it has to run
// before these calls.
bool LXI2::CHECKDELETEDOBJECT(const objects::OXIOBJECT& object) {
    using objects::OXI;
    if (!lxi2IsLightingSymbol(object)) return false;
    if (roomOf(object.GETPROPVALUE(OXI::KPROPCADCOORD1)) < 0) return false;
    _XAHANDLES.push_back(object.GETPROPVALUE(OXI::KPROPCADHANDLE));
    return true;
}

// Shifts all outlines by one common offset, so the rooms keep their places relative to each other
// and the smallest x and y become 0. With a smallest x of 12.5 the offset is -12.5 and a point at
// 20 moves to 7.5. Run it once per SETOBS: a second run would find 0 as the minimum and lose the
// offset that READFILE needs.
bool LXI2::NORMOBS() {
    bool any = false;
    double minX = 0, minY = 0;
    for (const LXI2ROOM& r : _XAOBS)
        for (const auto& p : r.outline) {
            // The first point seeds the minimum. Starting from the initial 0 would leave rooms
            // that lie wholly at positive coordinates unshifted.
            minX = any ? std::min(minX, p.X()) : p.X();
            minY = any ? std::min(minY, p.Y()) : p.Y();
            any = true;
        }
    _XFOFFSETX = any ? -minX : 0;
    _XFOFFSETY = any ? -minY : 0;
    for (LXI2ROOM& r : _XAOBS)
        for (auto& p : r.outline) p = common::OXGPOINT3D(p.X() + _XFOFFSETX, p.Y() + _XFOFFSETY, p.Z());
    return true;
}

// Records the drawing handle for the erase list and a shifted luminaire for the request. NORMOBS
// must have run before, because the offsets are applied here and not again on writing.
bool LXI2::ADDEXISTINGLUM(std::size_t room, const std::string& handle, const common::OXGPOINT3D& at, double angle,
                          const std::string& lumsched, const std::string& lumschedIndex) {
    if (room >= _XAOBS.size()) return false;
    _XAHANDLES.push_back(handle);
    auto lum = std::make_shared<DIALUXSYM>();
    lum->_XCCALCID = "LXI_NIL";
    if (!lumsched.empty()) {
        lum->_XCCALCSCHEDULE = lxiRequestSchedule(lumsched);
        // An index has meaning just within its schedule, so without a usable schedule file the id
        // stays "LXI_NIL".
        if (!lum->_XCCALCSCHEDULE.empty() && !lumschedIndex.empty()) lum->_XCCALCID = lumschedIndex;
    }
    // Here 90 degrees come off for the request and READFILE adds them back, the reverse of the
    // signs in LXI. Rounding to three decimals removes arithmetic rests: 120.0004 becomes 30.
    lum->_XFROTATION = std::round((angle - 90) * 1000) / 1000;
    lum->_XOPOINT = common::OXGPOINT3D(at.X() + _XFOFFSETX, at.Y() + _XFOFFSETY, at.Z());
    _XAOBS[room].lums.push_back(lum);
    return true;
}

// Groups a room's luminaires by the pair of id and schedule and numbers the groups from 1. Two
// luminaires with A and s1 followed by one with B and s1 get LUMTYPE_1, LUMTYPE_1 and LUMTYPE_2.
// Types already present are found again, so repeating the call adds none.
void LXI2::BUILDLUMTYPES(LXI2ROOM& room) {
    for (const DIALUXSYMPTR& lum : room.lums) {
        auto t = std::find_if(room.types.begin(), room.types.end(), [&](const LXILUMTYPE& x) {
            return x._XCID == lum->_XCCALCID && x._XCSCHEDULE == lum->_XCCALCSCHEDULE;
        });
        if (t == room.types.end()) {
            LXILUMTYPE& added = room.types.emplace_back();
            added._XCID = lum->_XCCALCID;
            added._XCSCHEDULE = lum->_XCCALCSCHEDULE;
            // Adding to the vector may move its elements, so the iterator is taken anew and not
            // kept from the search.
            t = room.types.end() - 1;
        }
        lum->_XCCALCLUMTYPE = "LUMTYPE_" + std::to_string(t - room.types.begin() + 1);
    }
}

// Writes the rooms with the coordinates as they stand, neither shifting nor converting them, so
// NORMOBS and the collecting of luminaires must be done by now. The old file is removed first so
// that no entries of a larger request survive.
bool LXI2::WRITEFILE(const std::string& file, double levelHeight, double floorLevel) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    app::OYINIFILE ini(file);
    ini.SETSTRINGVALUE("General", "Version", "3.2");
    ini.SETSTRINGVALUE("General", "IssuedBy", "0");
    ini.SETSTRINGVALUE("General", "Units", "1");
    ini.SETSTRINGVALUE("General", "Rooms", std::to_string(_XAOBS.size()));
    for (std::size_t i = 1; i <= _XAOBS.size(); ++i) {
        LXI2ROOM& room = _XAOBS[i - 1];
        const std::string s = lxi2RoomSection(i);
        // Description and shortcut share one entry: "Office" with "O1" becomes "Office|O1".
        ini.SETSTRINGVALUE(s, "Name",
                           room.shortcut.empty() ? room.description : room.description + "|" + room.shortcut);
        ini.SETSTRINGVALUE(s, "Type", "0");
        ini.SETSTRINGVALUE(s, "LCSORIGIN", "0,0,0");
        ini.SETSTRINGVALUE(s, "LCSX", "1,0,0");
        ini.SETSTRINGVALUE(s, "LCSY", "0,1,0");
        ini.SETNUMVALUE(s, "HEIGHT", levelHeight);
        ini.SETSTRINGVALUE(s, "POINTS", std::to_string(room.outline.size()));
        for (std::size_t j = 0; j < room.outline.size(); ++j)
            ini.SETSTRINGVALUE(s, "POINT" + std::to_string(j + 1), room.outline[j].ASSTRING());
        ini.SETSTRINGVALUE(s, "Reflectance", "0");
        // Must come before the luminaires are written, since it sets the _XCCALCLUMTYPE that goes
        // out as their id.
        BUILDLUMTYPES(room);
        ini.SETSTRINGVALUE(s, "Lums", std::to_string(room.lums.size()));
        for (std::size_t k = 1; k <= room.lums.size(); ++k) {
            DIALUXSYM& lum = *room.lums[k - 1];
            const std::string key = "Lum" + std::to_string(k);
            // The lowered height is stored back into the record, so a collected set of luminaires
            // is good for one write.
            lum._XOPOINT = common::OXGPOINT3D(lum._XOPOINT.X(), lum._XOPOINT.Y(), lum._XOPOINT.Z() - floorLevel);
            ini.SETSTRINGVALUE(s, key + "ID", lum._XCCALCLUMTYPE);
            ini.SETSTRINGVALUE(s, key + "Coordinate", lum._XOPOINT.ASSTRING());
            // The turns about X and Y are written as 0, and the third rotation, about Z, carries
            // the angle.
            ini.SETSTRINGVALUE(s, key + "Rotations", "3");
            ini.SETSTRINGVALUE(s, key + "Rot1Axis", "0");
            ini.SETSTRINGVALUE(s, key + "Rot1Angle", "0");
            ini.SETSTRINGVALUE(s, key + "Rot2Axis", "1");
            ini.SETSTRINGVALUE(s, key + "Rot2Angle", "0");
            ini.SETSTRINGVALUE(s, key + "Rot3Axis", "2");
            ini.SETSTRINGVALUE(s, key + "Rot3Angle", lxi2Fixed(lum._XFROTATION, 3));
        }
        ini.SETSTRINGVALUE(s, "Lumtypes", std::to_string(room.types.size()));
        for (std::size_t l = 1; l <= room.types.size(); ++l) {
            const std::string key = "Lumtype" + std::to_string(l);
            ini.SETSTRINGVALUE(s, key + "ID", room.types[l - 1]._XCID);
            ini.SETSTRINGVALUE(s, key + "SCHEDULE", room.types[l - 1]._XCSCHEDULE);
        }
    }
    return true;
}

// Loads the types of all rooms first, then joins the luminaires to them by tag. A failure while
// stamping the offsets or fetching type details returns false before _XALUM is cleared, so the
// earlier list then remains.
bool LXI2::READFILE(const std::string& file) {
    const std::string format = lxiTextFormat();
    app::OYINIFILE ini(file);
    fs::clearWriteFailure();
    if (!ini.PUTDATA("General", "OffsetX", app::OYINIFILE::numberText(_XFOFFSETX)) ||
        !ini.PUTDATA("General", "OffsetY", app::OYINIFILE::numberText(_XFOFFSETY)))
        return false;
    const int rooms = app::COUNTEDENTRIES(ini, "General", "Rooms", [](int r) {
        return app::COUNTEDENTRY{lxi2RoomSection(static_cast<std::size_t>(r)), {}};
    });
    const app::OXDSETUP* ws = app::workspaceSetup();
    // One list serves all rooms; if a tag occurs twice, the lookup below takes the first.
    std::vector<LXILUMTYPE> types;
    for (int r = 1; r <= rooms; ++r) {
        const std::string s = lxi2RoomSection(static_cast<std::size_t>(r));
        const int n = app::COUNTEDENTRIES(ini, s, "Lumtypes", [&s](int t) {
            return app::COUNTEDENTRY{s, "LUMTYPE" + std::to_string(t) + "ID"};
        });
        for (int t = 1; t <= n; ++t) {
            LXILUMTYPE& type = types.emplace_back();
            type.READFROMFILE(ini, t, s);
            // Without a workspace setup, or with an inactive one, the IES folder is created before
            // the type details are fetched.
            if (!(ws && ws->_XLACTIVE)) {
                std::error_code ec;
                std::filesystem::create_directories(IESFOLDER(), ec);
            }
            if (!type.GETLUXOMADETAILS()) return false;
        }
    }
    _XALUM.clear();
    for (int r = 1; r <= rooms; ++r) {
        const std::string s = lxi2RoomSection(static_cast<std::size_t>(r));
        const int lums = app::COUNTEDENTRIES(ini, s, "Lums", [&s](int l) {
            return app::COUNTEDENTRY{s, "LUM" + std::to_string(l) + "ID"};
        });
        for (int l = 1; l <= lums; ++l) {
            const std::string key = "LUM" + std::to_string(l);
            auto lum = std::make_shared<DIALUXSYM>();
            common::OXGPOINT3D at;
            at.FROMSTRING(ini.GETSTRINGVALUE(s, key + "Coordinate", "0,0,0"));
            lum->_XOPOINT = common::OXGPOINT3D(at.X() - _XFOFFSETX, at.Y() - _XFOFFSETY, at.Z());
            lum->_XCLUM = ini.GETSTRINGVALUE(s, key + "ID", "ID?");
            // The heading of the whole rotation set: the converter answers a
            // turn about Z as rotations about Y, Z and X.
            std::vector<std::pair<int, double>> set;
            // A missing count is read as 3, and values outside the range are pulled in: 7 becomes
            // 3, -1 becomes 0.
            const int count = std::clamp(ini.GETINTVALUE(s, key + "Rotations", 3), 0, 3);
            for (int k = 1; k <= count; ++k) {
                const std::string rot = key + "Rot" + std::to_string(k);
                // A rotation without an axis is skipped, because the default 0 would turn it into
                // one about X.
                if (ini.GETSTRINGVALUE(s, rot + "Axis").empty()) continue;
                set.emplace_back(ini.GETINTVALUE(s, rot + "Axis", 0), ini.GETFLOATVALUE(s, rot + "Angle", 0));
            }
            // Brings the angle into the range from 0 up to but not including 360. A heading of
            // -170 becomes -80 and then 280; one of 180 becomes 270.
            double heading = std::round((lxiHeading(set) + 90) * 1000) / 1000;
            heading = std::fmod(heading, 360.0);
            if (heading < 0) heading += 360;
            if (heading >= 360) heading = 0;
            lum->_XFROTATION = heading;

            auto type = std::find_if(types.begin(), types.end(),
                                     [&](const LXILUMTYPE& t) { return t._XCTAG == lum->_XCLUM; });
            // Luminaires with an unknown tag are left out, as there would be no sizes or product
            // data for them.
            if (type == types.end()) continue;
            lum->_XCIES = type->_XCID;
            const bool rect = type->_XIGEOMTYPE == 0;
            // Shape 0 stores the width first: dimensions 0.30 and 1.20 give a length of 1.20 and a
            // width of 0.30. Other shapes keep the order of the file.
            const double length = rect ? type->_XFDIMENSION2 : type->_XFDIMENSION1;
            const double width = rect ? type->_XFDIMENSION1 : type->_XFDIMENSION2;
            lum->_XFLENGTH = length;
            lum->_XFWIDTH = width;
            // Formed before the division by 2.54, so the texts, and with them the description,
            // show the sizes of the file while the numeric fields are scaled.
            lum->_XCLENGTH = lxi2Fixed(length, 2);
            lum->_XCWIDTH = lxi2Fixed(width, 2);
            lum->_XFDEPTH = type->_XFDIMENSION3;
            lum->_XISHAPE = type->_XIGEOMTYPE;
            if (!app::isUsEdition()) {
                lum->_XFLENGTH /= 2.54;
                lum->_XFWIDTH /= 2.54;
                lum->_XFDEPTH /= 2.54;
            }
            lum->_XCMAN = type->_XCMANUFACTURER;
            // The type's id serves both as order number and as IES name here, whereas
            // LXI::READFILE takes the product code for the order number.
            lum->_XCORDERNR = type->_XCID;
            lum->_XCNAME = type->_XCPRODUCTDESCR;
            if (lum->_XCMAN.empty()) lum->_XCMAN = app::_T("<ohne>");
            lum->_XFLOAD = type->_XFLOAD;
            lum->_XCDESCR = lxiDescription(format, *lum, type->_XCLAMPDESCR);
            lum->_XCLONGDESCR = lum->_XCDESCR;
            _XALUM.push_back(lum);
        }
    }
    return true;
}

// Keeps the schedule of the exchange under a new GUID, so earlier schedules in the IES folder are
// not overwritten. _XCSCHEDULE changes even when there is no schedule to copy, and that case
// counts as success.
bool LXI2::SAVESCHEDULE() {
    _XCSCHEDULE = oxGetGUID();
    std::error_code ec;
    const std::filesystem::path from = fs::exchangeFolder() / "SCHEDULE.VSC";
    if (!std::filesystem::is_regular_file(from, ec)) return true;
    // Written aside and renamed into place: never half a schedule under its name.
    fs::clearWriteFailure();
    return common::COPYFILE32(from.string(), (std::filesystem::path(IESFOLDER()) / (_XCSCHEDULE + ".VSC")).string(),
                              false);
}

// Hands the handles to the CAD side as a numbered list: two handles give HowMany 2 with Item1 and
// Item2. With deleteExisting false the collected handles are discarded for good and a list with
// HowMany 0 is written, so nothing is named for erasure.
bool LXI2::GETDELETED(bool deleteExisting) {
    if (!deleteExisting) _XAHANDLES.clear();
    const std::filesystem::path file = fs::exchangeFolder() / "OXOBJECTSYNC.DAT";
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // One write of the whole list: the CAD side never reads a part of it.
    std::vector<profile::Entry> entries{{"ERASE", "HowMany", std::to_string(_XAHANDLES.size())}};
    for (std::size_t n = 1; n <= _XAHANDLES.size(); ++n)
        entries.push_back({"ERASE", "Item" + std::to_string(n), _XAHANDLES[n - 1]});
    fs::clearWriteFailure();
    return profile::writeStrings(file, entries);
}

}  // namespace tamo::lighting

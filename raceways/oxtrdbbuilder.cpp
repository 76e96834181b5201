// The single-fitting builder. Numbers written to "CSSGEN.CAD", the logs and
// the script are the shortest plain decimal text that reads back to the
// value.
#include "raceways/oxtrdbbuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {

// Tags are compared without regard to case or outer blanks: " bend45_x" becomes "BEND45_X".
std::string builderKey(const std::string& id) { return common::upperAscii(common::trimSpaces(id)); }

// Searching backwards from position 0 can match only at the start, so the rest of the tag is not
// scanned.
bool builderStarts(const std::string& key, const char* word) { return key.rfind(word, 0) == 0; }

std::string builderNumber(double v) { return app::OYINIFILE::numberText(v); }

// Text that is not a number as a whole reads 0, whereas builderNumberOf takes the leading number
// of any text.
double builderReal(const std::string& text) {
    if (!app::IS_THIS_STRING_A_REAL(text)) return 0.0;
    return num::leadingNumber(text);
}

// The text after the keyword up to the first "_". Without "_" the text is
// empty, so the angle reads 0.
double builderAngleAfter(const std::string& id, std::size_t keyword) {
    // With keyword length 4, "BEND45_300" has its "_" at position 6, so the two characters from
    // position 4 are read and give 45.
    const std::size_t p = id.find('_');
    // An underscore inside the keyword must be refused, because p - keyword is unsigned and would
    // wrap to a huge length.
    if (p == std::string::npos || p < keyword) return 0.0;
    return builderReal(id.substr(keyword, p - keyword));
}

double builderNumberOf(const std::string& text) { return num::leadingNumber(text); }

common::OXGPOINT3D builderPoint(const std::string& text) { return routePoint(text); }

// The slope axis: the point and the one 10 units to its left, level.
void builderSlopeAxis(RWFITTING& f, const std::string& insertPoint, double angle) {
    const common::OXGPOINT3D p = builderPoint(insertPoint);
    // For direction 0 and a point at 0,0 the second point is 0,10. The height is copied afterwards
    // so that the axis is level whatever the polar step does with Z.
    common::OXGPOINT3D q = common::OXGPOLAR2D(p, 10.0, common::OXGRAD(angle + 90.0));
    q._XFZ = p._XFZ;
    f._XCSLOPEPOINT1 = p.ASSTRING();
    f._XCSLOPEPOINT2 = q.ASSTRING();
}

// A text file written beside and swapped in, CR LF after every line.
class BuilderTextFile {
public:
    explicit BuilderTextFile(const std::string& path) { out_.INIT(path); }
    BuilderTextFile& operator<<(const std::string& line) {
        out_.writeLine(line);
        return *this;
    }
    // The << operator reports no errors, so this result is where a caller learns whether the file
    // was completed.
    bool close() { return out_.CLOSEFILE(); }

private:
    OXTROPFILE out_;
};

}  // namespace

std::string OXTRDBBUILDER::genInfoFile() const {
    return fs::join(fs::resolvePath(_XOENGINE->folders().temp), "CSSGEN.CAD").string();
}

std::string OXTRDBBUILDER::logFile(bool output) const {
    return fs::join(fs::resolvePath(_XOENGINE->folders().temp), output ? "Fitting_Out.log" : "Fitting_In.log").string();
}

// Per user, not a fixed drive; the exchange folder while no user folder is known.
std::string OXTRDBBUILDER::scriptFile() const {
    if (app::userPrefDirectory().empty())
        return fs::join(fs::resolvePath(_XOENGINE->folders().temp), "builder.scr").string();
    return app::_USERINIFILE("builder.scr");
}

bool OXTRDBBUILDER::ISSTRAIGHT(const RWFITTING& fitting) {
    return builderStarts(builderKey(fitting._XCTAG), "STRAIGHT");
}

// 4 is the length of "BEND"; the id must be trimmed already, as a leading blank would shift the
// digits.
double OXTRDBBUILDER::GETBENDANGLEFROMIDSTRING(const std::string& id) { return builderAngleAfter(id, 4); }

// 5 is the length of "HINGE".
double OXTRDBBUILDER::GETSLOPEANGLEFROMIDSTRING(const std::string& id) { return builderAngleAfter(id, 5); }

// Finds the width at the other end of a reducer. For "RED_A_300_200" a variant 200 wide gives 300,
// and one 300 wide gives 200. A width that matches neither gives the fourth word.
double OXTRDBBUILDER::GETREDUCERWIDTHFROMIDSTRING(const RWFITTING& fitting) const {
    const common::StringArray words = common::GETSTRWORDSDELIMITER(fitting._XCTAG, '_');
    // Fewer than four words: no far width.
    if (words.size() < 4) return 0.0;
    if (!app::IS_THIS_STRING_A_REAL(words[2]) || !app::IS_THIS_STRING_A_REAL(words[3])) return 0.0;
    const double w3 = builderNumberOf(words[2]);
    const double w4 = builderNumberOf(words[3]);
    const double width = fitting._XOPRODUCTVARIANT ? fitting._XOPRODUCTVARIANT->_XFWIDTH : 0.0;
    return _XOENGINE->FLOATSEQUAL(width, w4) ? w3 : w4;
}

// Both limits count as reversed. The angle is compared as it stands, so it is expected within 0 to
// 360.
bool OXTRDBBUILDER::REVERSEDIRECTION(const RWFITTING& fitting) {
    return fitting._XFANGLE >= 90.0 && fitting._XFANGLE <= 270.0;
}

// Turns tag and orientation into one descriptor per edge of the node: turn in plan relative to the
// fitting's angle, vertical angle, and optionally a full width. {-180, 0} is the level edge back
// to where the run came from. Vertical tees and hinges also set _XFSLOPE here. An unknown tag or
// orientation leaves the list empty, which BUILDGENINFO takes as failure.
bool OXTRDBBUILDER::BUILDGENINFOPARAMETERS(std::vector<Descriptor>& list) {
    RWFITTING& f = *_XOFITTING;
    const std::string key = builderKey(f._XCTAG);
    const double b = GETBENDANGLEFROMIDSTRING(common::trimSpaces(f._XCTAG));
    // Normalised so that the exact comparisons below also meet values such as -90, which arrives
    // as 270.
    const double L = OXTRDBGEN::NORMANGLE(f._XFVERTICALANGLE);
    const int o = f._XIFITTINGORIENTATION;
    auto add = [&](std::initializer_list<Descriptor> ds) {
        for (const auto& d : ds) list.push_back(d);
    };
    if (builderStarts(key, "BEND")) {
        // For "BEND45_..." a left bend gives {-180, 0} and {45, 0}; a right bend turns by -45
        // instead.
        if (o == RWFITTING::KLEFT)
            add({{-180, 0}, {b, 0}});
        else if (o == RWFITTING::KRIGHT)
            add({{-180, 0}, {-b, 0}});
        else if (o == RWFITTING::KUP) {
            // Bends up or down have descriptors just for the vertical angles 0, 90, 180 and 270.
            // The 1 or -1 in second place is not level, so BUILDGENINFO gives that far point a
            // height through DELTAZ. Order matters too: SHIFTINSERTPOINT looks at the first
            // descriptor to decide whether the fitting is level.
            if (L == 0 || L == 180)
                add({{-180, 0}, {b, 1}});
            else if (L == 90)
                add({{b, 1}, {-180, 0}});
            else if (L == 270)
                add({{-b, -1}, {180, 0}});
        } else if (o == RWFITTING::KDOWN) {
            if (L == 0 || L == 180)
                add({{-180, 0}, {-b, -1}});
            else if (L == 90)
                add({{-b, -1}, {-180, 0}});
            else if (L == 270)
                add({{b, 1}, {180, 0}});
        }
    } else if (builderStarts(key, "TEE_VERT")) {
        // This branch must come before the plain "TEE" one, since each TEE_VERT tag also starts
        // with "TEE". Up or down keeps the straight run and adds one vertical edge; up and down
        // together replace the onward run with two.
        if (o == RWFITTING::KUP) {
            add({{-180, 0}, {90, 90}, {0, 0}});
            f._XFSLOPE = 90;
        } else if (o == RWFITTING::KDOWN) {
            add({{-180, 0}, {90, -90}, {0, 0}});
            f._XFSLOPE = -90;
        } else if (o == RWFITTING::KUPDOWN) {
            add({{-180, 0}, {90, 90}, {-90, -90}});
            f._XFSLOPE = 0;
        }
    } else if (builderStarts(key, "TEE")) {
        // {0, 0} is the run straight on. A left-right tee has none: the run ends and splits to
        // both sides.
        if (o == RWFITTING::KLEFT)
            add({{-180, 0}, {90, 0}, {0, 0}});
        else if (o == RWFITTING::KRIGHT)
            add({{-180, 0}, {-90, 0}, {0, 0}});
        else if (o == RWFITTING::KLEFTRIGHT)
            add({{-180, 0}, {90, 0}, {-90, 0}});
    } else if (builderStarts(key, "CROSSOVER")) {
        // Four level edges at right angles; the orientation plays no part.
        add({{0, 0}, {90, 0}, {180, 0}, {270, 0}});
    } else if (builderStarts(key, "HINGE")) {
        // "HINGE30_..." gives a slope of 30, which is made negative below for a hinge downwards.
        f._XFSLOPE = GETSLOPEANGLEFROMIDSTRING(common::trimSpaces(f._XCTAG));
        // The vertical angle of the edge looking back: 0 for a level run, otherwise the opposite
        // of the run's angle, so 30 gives 210.
        const double q = OXTRDBGEN::ANGLESEQUAL(L, 0) ? 0.0 : OXTRDBGEN::NORMANGLE(f._XFVERTICALANGLE + 180);
        if (o == RWFITTING::KDOWN) f._XFSLOPE = -f._XFSLOPE;
        // The onward edge adds the hinge's slope to that of the run: 30 and 10 give 40. A level
        // run with a hinge 30 downwards gives 330.
        double h = OXTRDBGEN::NORMANGLE(f._XFSLOPE + f._XFVERTICALANGLE);
        // Where the plan direction is reversed and the run is not level, the slope is subtracted:
        // 30 and 10 then give 20.
        if (REVERSEDIRECTION(f) && !OXTRDBGEN::ANGLESEQUAL(f._XFVERTICALANGLE, 0))
            h = OXTRDBGEN::NORMANGLE(f._XFVERTICALANGLE - f._XFSLOPE);
        add({{-180, q}, {0, h}});
    } else if (builderStarts(key, "JOIN") || builderStarts(key, "OFFSET")) {
        add({{0, 0}, {-180, 0}});
    } else if (builderStarts(key, "RED_") || builderStarts(key, "ENL_")) {
        // Full widths go in third place and are halved later. With "RED_A_300_200" and a variant
        // 300 wide, the onward edge gets 200 and the edge back 300.
        const double width = f._XOPRODUCTVARIANT ? f._XOPRODUCTVARIANT->_XFWIDTH : 0.0;
        add({{0, 0, GETREDUCERWIDTHFROMIDSTRING(f)}, {-180, 0, width}});
    }
    return true;
}

// Writes the fitting as a graph of one node at the start point and one edge per descriptor, each
// ending 1000 units away in its direction. GENFITTINGDATA is called only after this has succeeded.
bool OXTRDBBUILDER::BUILDGENINFO() {
    genInfoNotWritten_ = false;
    RWFITTING& f = *_XOFITTING;
    const std::string path = genInfoFile();
    // Deleted first, so that a failure below cannot leave the previous fitting's graph for the
    // generator.
    common::DELETE_IF_EXIST(path);
    const common::OXGPOINT3D s = builderPoint(f._XCSTARTPOINT);
    _aFittingparameters.clear();
    BUILDGENINFOPARAMETERS(_aFittingparameters);
    // Here genInfoNotWritten_ stays false, which tells a tag without descriptors from a file that
    // could not be written.
    if (_aFittingparameters.empty()) return false;
    const RWPRODUCTVARIANT variant = f._XOPRODUCTVARIANT ? *f._XOPRODUCTVARIANT : RWPRODUCTVARIANT();
    std::vector<profile::Entry> ini;
    const auto text = [&ini](const std::string& sec, const std::string& key, const std::string& value) {
        ini.push_back({sec, key, value});
    };
    const auto number = [&text](const std::string& sec, const std::string& key, double value) {
        text(sec, key, app::OYINIFILE::numberText(value));
    };
    const int n = static_cast<int>(_aFittingparameters.size());
    number("NODES", "HowMany", 1);
    text("NODE_1", "Coordinate", s.ASSTRING());
    number("NODE_1", "HowMany", n);
    for (int j = 1; j <= n; ++j) number("NODE_1", "EDGE_" + std::to_string(j), j);
    number("EDGES", "HowMany", n);
    for (int j = 1; j <= n; ++j) {
        const Descriptor& d = _aFittingparameters[j - 1];
        // Relative turn becomes absolute direction: a fitting at 90 with the turn -180 gives 270.
        const double t = OXTRDBGEN::NORMANGLE(f._XFANGLE + d[0]);
        const double v = d[1];
        common::OXGPOINT3D e = s;
        // The far point is chosen by the vertical angle: level keeps the height, 90 and 270 move
        // only in Z, and any other angle moves in plan and takes its rise from DELTAZ.
        if (OXTRDBGEN::ANGLESEQUAL(v, 0)) {
            e = common::OXGPOLAR2D(s, 1000.0, common::OXGRAD(t));
            e._XFZ = s._XFZ;
        } else if (OXTRDBGEN::ANGLESEQUAL(OXTRDBGEN::NORMANGLE(v), 270)) {
            // -90 is normalised to 270 and so arrives here, straight below the start point.
            e._XFZ = s._XFZ - 1000.0;
        } else if (OXTRDBGEN::ANGLESEQUAL(OXTRDBGEN::NORMANGLE(v), 90)) {
            e._XFZ = s._XFZ + 1000.0;
        } else {
            e = common::OXGPOLAR2D(s, 1000.0, common::OXGRAD(t));
            e._XFZ = s._XFZ + OXTRDBGEN::DELTAZ(v, 1000.0);
        }
        // Offsets are measured from the centre line: a width of 300 gives 150 on both sides. The
        // descriptor's own width, used by reducers, goes before that of the variant.
        const double offset = (d.size() > 2 ? d[2] : variant._XFWIDTH) * 0.5;
        const std::string sec = "EDGE_" + std::to_string(j);
        number(sec, "INDEX", j);
        number(sec, "TYPE", builderNumberOf(variant._XCID));
        text(sec, "FROM", s.ASSTRING());
        text(sec, "TO", e.ASSTRING());
        number(sec, "OFFSET1", offset);
        number(sec, "OFFSET2", offset);
        number(sec, "HANDLE", 0);
        number(sec, "MODEL", builderNumberOf(variant._XCPRODUCTID));
        text(sec, "DEVICE", "");
        text(sec, "TAG", f._XCTAG);
    }
    // In one go: the generator never reads half a graph, and a file the disk
    // does not take is no part "not found".
    if (!profile::writeStrings(path, ini)) {
        genInfoNotWritten_ = true;
        return false;
    }
    return true;
}

// Takes the device's slope with opposite sign and, for fittings up or down, forces the sign by the
// run's vertical angle. A device slope of -30 gives 30 first, then -30 for a vertical angle of 0,
// but stays 30 for 180. Angle and orientation are read from _XOFITTING, which GETFITTINGDATA has
// set to the same object.
bool OXTRDBBUILDER::CALCULATESLOPEANGLE(RWFITTING& fitting, const OXTRDEVICE& device) {
    fitting._XFSLOPEANGLE = -device._XFSLOPE;
    const double L = OXTRDBGEN::NORMANGLE(_XOFITTING->_XFVERTICALANGLE);
    const int o = _XOFITTING->_XIFITTINGORIENTATION;
    if (o == RWFITTING::KUP || o == RWFITTING::KDOWN) {
        if ((L < 180 && fitting._XFSLOPEANGLE > 0) || (L >= 180 && fitting._XFSLOPEANGLE < 0))
            fitting._XFSLOPEANGLE = -fitting._XFSLOPEANGLE;
    }
    return true;
}

// Moves the device's insertion point along the fitting's direction by the offset of the connector
// that faces the incoming run. For a level fitting at angle 0 with an offset of 50 on the
// connector at 180, the point moves 50 forward. If no connector matches, the point stays and just
// passes through SETLEVEL.
bool OXTRDBBUILDER::SHIFTINSERTPOINT(const OXTRDEVICE& device, double verticalAngle) {
    RWFITTING& f = *_XOFITTING;
    const common::OXGPOINT3D p = builderPoint(device.CINSERTPOINTWITHOFFSET());
    double fh = 0.0, g = 0.0;
    // The direction from the fitting back to the incoming run; for angle 0 it is 180.
    const double b = OXTRDBGEN::NORMANGLE(f._XFANGLE - 180.0);
    // Level means that the first descriptor has no vertical part and the slope angle is zero, so
    // CALCULATESLOPEANGLE must have run before.
    const bool level = !_aFittingparameters.empty() && _aFittingparameters.front().size() > 1 &&
                       _aFittingparameters.front()[1] == 0 && OXTRDBGEN::ANGLESEQUAL(f._XFSLOPEANGLE, 0);
    for (const OXTRNODECONNECTOR& c : device._XACONNECTORS) {
        // The connector's angle belongs to the drawing, so the angle at which the drawing is
        // inserted is added.
        const double u = OXTRDBGEN::NORMANGLE(c._XFANGLE + device._XFINSERTANGLE);
        if (level) {
            if (_XOENGINE->FLOATSEQUAL(u, b)) {
                fh = c._XFOFFSET;
                break;
            }
            continue;
        }
        const double z = OXTRDBGEN::NORMANGLE(c._XFSLOPE + f._XFSLOPEANGLE);
        // With a sloping fitting, connectors that end up level are passed over.
        if (OXTRDBGEN::ANGLESEQUAL(z, 0)) continue;
        // Either a match in plan or one in slope is enough, as a vertical connector has no useful
        // plan direction.
        if (_XOENGINE->FLOATSEQUAL(u, b) || _XOENGINE->FLOATSEQUAL(z, OXTRDBGEN::NORMANGLE(verticalAngle - 180.0))) {
            // The offset is split into a plan part and a height part: 100 at a slope of 30 gives
            // about 86.6 forward and 50 in height, and the 50 is subtracted from Z below.
            fh = c._XFOFFSET * std::cos(common::OXGRAD(z));
            g = c._XFOFFSET * std::sin(common::OXGRAD(z));
            break;
        }
    }
    common::OXGPOINT3D r = common::OXGPOLAR2D(p, fh, common::OXGRAD(f._XFANGLE));
    r._XFZ = p._XFZ - g;
    f._XCINSERTPOINT = _XOENGINE->SETLEVEL(r.ASSTRING());
    return true;
}

// Fills the fitting from its tag, variant, start point and angles. Straights are looked up
// directly; other parts go through the graph file and the generator, whose first result is copied
// into the fitting. False means that no graph was made or no part was found.
bool OXTRDBBUILDER::GETFITTINGDATA(RWFITTING& fitting) {
    // Only a pointer is kept, and LOG and CREATESCRIPT use it later, so the fitting must still
    // exist when they are called.
    _XOFITTING = &fitting;
    // The input trace has to come before the first change to the fitting.
    LOG(false);
    _XOENGINE->REFRESHPREFERENCES();
    fitting._XFVERTICALCONTINUEANGLE = 0;
    if (ISSTRAIGHT(fitting)) {
        // Must run before GETHINGEDATA, which needs the slope angle and the continue point set
        // here. Both results are dropped, so a missing tray shows in _XCERROR and not in the
        // return value.
        GETTRAYDATA(fitting);
        GETHINGEDATA(fitting);
        LOG(true);
        return true;
    }
    if (!BUILDGENINFO()) return false;
    _XOENGINE->GENFITTINGDATA(fitting);
    // No result, a null one and a drawing named "UNKNOWN" all count as no part found.
    if (_XOENGINE->_XARESULT.empty() || !_XOENGINE->_XARESULT.front() ||
        builderKey(_XOENGINE->_XARESULT.front()->_XCDRAWING) == "UNKNOWN") {
        LOG(true);
        return false;
    }
    // A copy: the list may change before the caller reads the fitting.
    const OXTRDEVICE d = *_XOENGINE->_XARESULT.front();
    fitting._XCDRAWING = d._XCDRAWING;
    fitting._XFINSERTANGLE = d._XFINSERTANGLE;
    fitting._XFINSERTFACTOR = 1;
    fitting._XCTAGGROUP = app::_T("Verlegesysteme");
    fitting._XCTAGDESCR = d._XCDESCR;
    fitting._XCTAGIFCCLASS = d._XCIFCCLASS;
    fitting._XCTAGPARTID = d._XCPARTID;
    fitting._XCTAGLENGTH = builderNumber(_XOENGINE->SIZE(d._XFLENGTH));
    fitting._XCTAGPRODUCTCODE = d._XCPRODUCTCODE;
    fitting._XFQUANTITY = d._XFQUANTITY;
    // The slope angle is needed by SHIFTINSERTPOINT, and the insertion point by the 2D data and
    // the slope axis below, so this order must be kept.
    CALCULATESLOPEANGLE(fitting, d);
    SHIFTINSERTPOINT(d, fitting._XFVERTICALANGLE);
    _XOENGINE->BUILDINFOLINES(d, fitting);
    fitting._XC2DDRAWING = d._XC2DDRAWING;
    fitting._XC2DINSERTPOINT = fitting._XCINSERTPOINT;
    // The "OFFSET_D" symbol is turned by half a circle: 30 becomes 210.
    fitting._XF2DINSERTANGLE = common::upperAscii(fitting._XCTAG) == "OFFSET_D"
                                   ? OXTRDBGEN::NORMANGLE(d._XF2DINSERTANGLE + 180.0)
                                   : d._XF2DINSERTANGLE;
    fitting._XF2DINSERTFACTOR = 1;
    fitting._XL2DSTRAIGHT = d._XL2DSTRAIGHT;
    {
        // The 2D extents are taken from the fitting's info lines.
        OXTRDEVICE ext;
        // GET2DEXTENDS works on a device, so a temporary one carries the values there and back. It
        // receives copies of the info lines, which leaves the fitting's own lines untouched.
        ext._XC2DPOINT1 = fitting._XC2DPOINT1;
        ext._XC2DPOINT2 = fitting._XC2DPOINT2;
        ext._XF2DWIDTH = fitting._XF2DWIDTH;
        ext._XL2DSTRAIGHT = fitting._XL2DSTRAIGHT;
        for (const OXTRINFOLINE& line : fitting._XAINFOLINES)
            ext._XAINFOLINES.push_back(std::make_shared<OXTRINFOLINE>(line));
        _XOENGINE->GET2DEXTENDS(ext, fitting._XCTAG);
        fitting._XC2DPOINT1 = ext._XC2DPOINT1;
        fitting._XC2DPOINT2 = ext._XC2DPOINT2;
        fitting._XF2DWIDTH = ext._XF2DWIDTH;
        fitting._XL2DSTRAIGHT = ext._XL2DSTRAIGHT;
    }
    // The axis runs through the shifted insertion point, so it is set last.
    if (fitting._XFSLOPEANGLE != 0) builderSlopeAxis(fitting, fitting._XCINSERTPOINT, fitting._XFANGLE);
    LOG(true);
    return true;
}

// ---- straights and vertical steps

double OXTRDBBUILDER::GETLENGTHHORIZONTAL(double dz, double length) {
    // The plan length of a sloping piece by Pythagoras: a length of 5 with a rise of 3 gives 4.
    // The rise must not exceed the length, or the root is taken of a negative number; a near-equal
    // pair is caught here because rounding could do just that.
    if (std::abs(dz - length) < 0.001) return 0.0;
    return std::sqrt(length * length - dz * dz);
}

double OXTRDBBUILDER::GETSLOPEANGLE(double dz, double length) {
    if (std::abs(dz - length) < 0.001) return 90.0;
    // For a rise of 3 over a length of 5 the root is 4, its arc tangent over 3 is 53.13 and the
    // slope 36.87 degrees. A fall of 3 gives -36.87. A rise of 0 divides to infinity, whose arc
    // tangent is 90, so the slope is 0.
    const double a = 90.0 - common::OXGGRAD(std::atan(std::sqrt(length * length - dz * dz) / std::abs(dz)));
    return dz < 0 ? -a : a;
}

// Looks up the tray for the variant and places it at the start point, first as if it were level.
// With a vertical angle, the end point, info line and 2D points are then worked out again for the
// slope.
bool OXTRDBBUILDER::GETTRAYDATA(RWFITTING& f) {
    f._XCERROR.clear();
    const RWPRODUCTVARIANT variant = f._XOPRODUCTVARIANT ? *f._XOPRODUCTVARIANT : RWPRODUCTVARIANT();
    auto d = std::make_shared<OXTRDEVICE>();
    d->_XITYPE = static_cast<int>(builderNumberOf(variant._XCID));
    d->_XIMODEL = static_cast<int>(builderNumberOf(variant._XCPRODUCTID));
    d->_XCIFCCLASS = "IfcCableCarrierSegmentType";
    d->_XCIDSTRING = f._XCTAG;
    // The search gets half widths on both sides, as the graph edges do.
    d->_XFOFFSET1IN = d->_XFOFFSET2IN = variant._XFWIDTH * 0.5;
    d->_XIMODELIN = d->_XIMODEL;
    // Nothing but _XCERROR has changed up to here, so the fitting keeps its earlier part data when
    // no tray is found.
    if (!_XOENGINE->SEARCHTRAYSINDB(d, variant._XFWIDTH)) {
        f._XCERROR = app::_T("Kein Straight in Datenbank");
        return false;
    }
    f._XCDRAWING = d->_XCDRAWING;
    f._XCINSERTPOINT = f._XCSTARTPOINT;
    f._XFINSERTANGLE = f._XFANGLE;
    f._XFINSERTFACTOR = 1;
    f._XFQUANTITY = d->_XFQUANTITY;
    // Set before BUILDINFOLINES, which receives the device to lay out the lines.
    d->_XFINSERTANGLE = f._XFANGLE;
    _XOENGINE->BUILDINFOLINES(*d, f);
    common::OXGPOINT3D p1, p2;
    // Without info lines both points keep their default values.
    if (!f._XAINFOLINES.empty()) {
        p1 = f._XAINFOLINES.front()._XOLINE._XOP1;
        p2 = f._XAINFOLINES.front()._XOLINE._XOP2;
    }
    f._XFCONTINUEANGLE = f._XFANGLE;
    f._XCTAGGROUP = app::_T("Verlegesysteme");
    f._XCTAGDESCR = d->_XCDESCR;
    f._XCTAGIFCCLASS = d->_XCIFCCLASS;
    f._XCTAGPARTID = d->_XCPARTID;
    f._XCTAGPRODUCTCODE = d->_XCPRODUCTCODE;
    f._XCTAGLENGTH = builderNumber(_XOENGINE->SIZE(d->_XFLENGTH));
    f._XC2DDRAWING = d->_XC2DDRAWING;
    f._XC2DINSERTPOINT = OXTRDBGEN::SETZZERO(f._XCSTARTPOINT);
    f._XF2DINSERTANGLE = f._XFANGLE;
    f._XF2DINSERTFACTOR = 1;
    f._XL2DSTRAIGHT = true;
    f._XC2DPOINT1 = OXTRDBGEN::SETZZERO(p1.ASSTRING());
    f._XC2DPOINT2 = OXTRDBGEN::SETZZERO(p2.ASSTRING());
    f._XF2DWIDTH = d->_XFWIDTH;
    // Level straights end here with the 2D points of their full length.
    if (f._XFVERTICALANGLE == 0) {
        f._XFSLOPEANGLE = 0;
        return true;
    }
    const double length = d->_XFLENGTH;
    const double alpha = f._XFVERTICALANGLE;
    // A length of 3000 at 30 degrees rises 1500 and covers about 2598 in plan.
    const double dz = length * std::sin(common::OXGRAD(alpha));
    f._XFNEWZ = p1._XFZ + dz;
    if (std::abs(dz) > length) {
        f._XCERROR = app::_T("Höhensprung übersteigt Trassenlänge");
        return false;
    }
    const double h = GETLENGTHHORIZONTAL(dz, length);
    common::OXGPOINT3D e = common::OXGPOLAR2D(p1, h, common::OXGRAD(f._XFANGLE));
    e._XFZ = f._XFNEWZ;
    f._XCCONTINUEPOINT = e.ASSTRING();
    // Just the first info line is bent to the slope; further lines stay as they were built.
    if (!f._XAINFOLINES.empty()) f._XAINFOLINES.front().SETLINEPOINTS(p1, e);
    // The 2D view shows the shortened plan length, in the example 2598 instead of 3000.
    f._XC2DPOINT1 = OXTRDBGEN::SETZZERO(p1.ASSTRING());
    f._XC2DPOINT2 = OXTRDBGEN::SETZZERO(e.ASSTRING());
    // Rotation about the slope axis counts the other way round from the climb, so a run at 30 is
    // stored as -30, while the angle handed to the next part stays 30.
    f._XFSLOPEANGLE = -alpha;
    f._XFVERTICALCONTINUEANGLE = alpha;
    builderSlopeAxis(f, f._XCINSERTPOINT, f._XFANGLE);
    return true;
}

// Makes a part of its own from one hinge half. The insertion factor comes from the straight, so
// GETTRAYDATA must have set it. The half's slope keeps its sign, unlike in CALCULATESLOPEANGLE.
RWFITTINGPTR OXTRDBBUILDER::builderAddedPart(const OXTRDEVICE& half, const RWFITTING& straight) const {
    auto part = std::make_shared<RWFITTING>();
    part->_XCDRAWING = half._XCDRAWING;
    part->_XCINSERTPOINT = half.CINSERTPOINTWITHOFFSET();
    part->_XFINSERTANGLE = half._XFINSERTANGLE;
    part->_XFINSERTFACTOR = straight._XFINSERTFACTOR;
    part->_XFSLOPEANGLE = half._XFSLOPE;
    builderSlopeAxis(*part, part->_XCINSERTPOINT, part->_XFINSERTANGLE);
    part->_XCTAGGROUP = app::_T("Verlegesysteme");
    part->_XCTAGDESCR = half._XCDESCR;
    part->_XCTAGIFCCLASS = half._XCIFCCLASS;
    part->_XCTAGPARTID = half._XCPARTID;
    part->_XCTAGPRODUCTCODE = half._XCPRODUCTCODE;
    part->_XFQUANTITY = half._XFQUANTITY;
    part->_XCTAGLENGTH = builderNumber(_XOENGINE->SIZE(half._XFLENGTH));
    return part;
}

// Adds two hinge halves where the slope changes between the previous part and this straight. It
// builds a node in memory with one edge back along the old slope and one along the new, and lets
// the engine find the hinges for it.
bool OXTRDBBUILDER::GETHINGEDATA(RWFITTING& f) {
    if (!f._XLCHECKHINGES) return true;
    // Equal slopes need no hinge, which counts as success and adds no parts.
    if (_XOENGINE->FLOATSEQUAL(f._XFLASTSLOPEANGLE, f._XFSLOPEANGLE)) return true;
    // Emptied so that positions 0 and 1 read below belong to this call and not to an earlier
    // fitting.
    _XOENGINE->_XARESULT.clear();
    _XOENGINE->_XARESULTDATA.clear();
    const RWPRODUCTVARIANT variant = f._XOPRODUCTVARIANT ? *f._XOPRODUCTVARIANT : RWPRODUCTVARIANT();
    OXTRNODE node;
    node._XITYPE = static_cast<int>(builderNumberOf(variant._XCID));
    node._XIMODEL = static_cast<int>(builderNumberOf(variant._XCPRODUCTID));
    node._XCOZ = _XOENGINE->BUILDOZ(node._XITYPE, node._XIMODEL);
    node._XCINSPOINT = node._XCINSPOINTCAD = f._XCSTARTPOINT;
    node._XOINSPOINTCAD = builderPoint(f._XCSTARTPOINT);
    const common::OXGPOINT3D s = node._XOINSPOINTCAD;
    const double t = OXTRDBGEN::NORMANGLE(f._XFANGLE + 180.0);
    const double w = f._XFLASTSLOPEANGLE;
    common::OXGPOINT3D back = s;
    // Vertical runs are handled apart, because the tangent used below has no usable value at 90
    // degrees.
    if (OXTRDBGEN::ANGLESEQUAL(w, 90)) {
        back._XFZ = s._XFZ - 1000.0;
    } else if (OXTRDBGEN::ANGLESEQUAL(w, -90)) {
        back._XFZ = s._XFZ + 1000.0;
    } else {
        back = common::OXGPOLAR2D(s, 1000.0, common::OXGRAD(t));
        // A run that climbed at 30 degrees lies about 577 lower 1000 units back; a level one keeps
        // the height.
        back._XFZ = s._XFZ - 1000.0 * std::sin(common::OXGRAD(w)) / std::cos(common::OXGRAD(w));
    }
    for (int k = 1; k <= 2; ++k) {
        OXTREDGEROW row;
        row.index = k;
        row.type = node._XITYPE;
        row.from = f._XCSTARTPOINT;
        // Edge 1 goes back and edge 2 goes on to the continue point, so that point must be up to
        // date.
        row.to = k == 1 ? back.ASSTRING() : f._XCCONTINUEPOINT;
        row.offset1 = row.offset2 = variant._XFWIDTH * 0.5;
        row.handle = "0";
        row.model = node._XIMODEL;
        row.tag = f._XCTAG;
        node.ADDEDGE(row);
    }
    for (OXTREDGE& edge : node._XAEDGES) {
        // A vertical edge has no direction in plan, so it borrows an angle derived from the node.
        // This must happen before sorting, which goes by _XFANGLECAD.
        if (OXTRDBGEN::LEVELCHANGE90DEGREES(edge._XOPOINTFROM, edge._XOPOINTTO)) {
            edge._XFANGLE = common::OXGGRAD(OXTRDBGEN::GETALTERNATIVEANGLE(node, edge));
            edge._XFANGLECAD = edge._XFANGLE;
        }
    }
    std::stable_sort(node._XAEDGES.begin(), node._XAEDGES.end(),
                     [](const OXTREDGE& a, const OXTREDGE& b) { return a._XFANGLECAD < b._XFANGLECAD; });
    if (!node._XAEDGES.empty()) {
        // Held in a variable because the loop sets the first edge to 0 at once. Angles of 90 and
        // 270 become 0 and 180, while _XFANGLECAD keeps the absolute ones.
        const double first = node._XAEDGES.front()._XFANGLE;
        for (OXTREDGE& edge : node._XAEDGES) edge._XFANGLE -= first;
    }
    _XOENGINE->ADDRESULT(node._XODEVICE);
    _XOENGINE->INSERTHINGES(node);
    // Both halves are needed; with fewer the fitting gets no added part here.
    if (_XOENGINE->_XARESULT.size() < 2) return false;
    const OXTRDEVICEPTR h1 = _XOENGINE->_XARESULT[0];
    const OXTRDEVICEPTR h2 = _XOENGINE->_XARESULT[1];
    if (!h1 || !h2) return false;
    f._XOADDPART1 = builderAddedPart(*h1, f);
    f._XOADDPART2 = builderAddedPart(*h2, f);
    // The second half's symbol replaces the tray's in the 2D drawing and is placed at the start
    // point, where the slope changes.
    f._XC2DDRAWING = h2->_XC2DDRAWING;
    f._XC2DINSERTPOINT = OXTRDBGEN::SETZZERO(f._XCSTARTPOINT);
    f._XF2DINSERTANGLE = f._XFANGLE;
    return true;
}

// Replaces the info lines with one line per slot length, laid end to end. With "500,1000", scale
// factor 1, angle 0 and a start at 0,0 the lines run from 0 to 500 and from 500 to 1500, and the
// end is 1500,0. Without the attribute, lines, end and continue point stay as they were.
bool OXTRDBBUILDER::BUILDBUSWAYINFOLINES(const OXTRDEVICE& device, RWFITTING& fitting, const common::OXGPOINT3D& start,
                                         common::OXGPOINT3D& end) const {
    const std::string slotLengths = device.GETATTRIB(OXTRDEVICEATTIB::KATTRIBBUSWAYSLOTS);
    if (slotLengths.empty()) return true;
    fitting._XAINFOLINES.clear();
    common::OXGPOINT3D p = start;
    common::OXGPOINT3D q = start;
    for (const std::string& word : common::GETSTRWORDSDELIMITER(slotLengths, ',')) {
        const double length = builderNumberOf(common::trimSpaces(word)) * _XOENGINE->FSCALEFACTOR();
        q = common::OXGPOLAR2D(p, length, common::OXGRAD(fitting._XFANGLE));
        // Each piece keeps the height of its start, so the whole chain is level.
        q._XFZ = p._XFZ;
        fitting._XAINFOLINES.emplace_back(p, q);
        // The next piece begins where this one ended.
        p = q;
    }
    end = q;
    fitting._XCCONTINUEPOINT = q.ASSTRING();
    return true;
}

// ---- traces

bool OXTRDBBUILDER::LOG(bool output) {
    // Traces are written just when DEBUG is switched on in the engine's settings; otherwise old
    // log files are left alone too.
    if (!_XOENGINE->_XOINIFILE || !_XOENGINE->_XOINIFILE->GETBOOLVALUE("SETTINGS", "DEBUG", false)) return false;
    if (!_XOFITTING) return false;
    // The old output trace goes as soon as a new input is logged, so a run that stops early does
    // not leave results of another fitting beside it.
    if (!output) common::DELETE_IF_EXIST(logFile(true));
    const std::string path = logFile(output);
    common::DELETE_IF_EXIST(path);
    const RWFITTING& f = *_XOFITTING;
    const RWPRODUCTVARIANT v = f._XOPRODUCTVARIANT ? *f._XOPRODUCTVARIANT : RWPRODUCTVARIANT();
    auto t = [](const std::string& s) { return common::trimSpaces(s); };
    auto n = [](double x) { return builderNumber(x); };
    auto l = [](bool b) { return std::string(b ? "T" : "F"); };
    BuilderTextFile out(path);
    out << "ProductVariant:";
    out << "_XiIndex: " + n(v._XIINDEX) << "_XcID: " + t(v._XCID) << "_XcProductID: " + t(v._XCPRODUCTID)
        << "_XcDescr: " + t(v._XCDESCR) << "_XfWidth: " + n(v._XFWIDTH) << "_XfHeight: " + n(v._XFHEIGHT)
        << "_XlVariableStraight: " + l(v._XLVARIABLESTRAIGHT);
    out << std::string(91, '*');
    out << "_Xc2DDrawing: " + t(f._XC2DDRAWING) << "_Xc2DInsertPoint: " + t(f._XC2DINSERTPOINT)
        << "_Xc2DPoint1: " + t(f._XC2DPOINT1) << "_Xc2DPoint2: " + t(f._XC2DPOINT2)
        << "_XcContinuePoint: " + t(f._XCCONTINUEPOINT) << "_XcDescr: " + t(f._XCDESCR)
        << "_XcDrawing: " + t(f._XCDRAWING) << "_XcError: " + t(f._XCERROR) << "_XcInsertPoint: " + t(f._XCINSERTPOINT)
        << "_XcSlopePoint1: " + t(f._XCSLOPEPOINT1) << "_XcSlopePoint2: " + t(f._XCSLOPEPOINT2)
        << "_XcStartPoint: " + t(f._XCSTARTPOINT) << "_XcTag: " + t(f._XCTAG) << "_XcTagDescr: " + t(f._XCTAGDESCR)
        << "_XcTagGroup: " + t(f._XCTAGGROUP) << "_XcTagIFCCLass: " + t(f._XCTAGIFCCLASS)
        << "_XcTagLength: " + t(f._XCTAGLENGTH) << "_XcTagOwner: " + t(f._XCTAGOWNER)
        << "_XcTagPartID: " + t(f._XCTAGPARTID) << "_XcTagProductCode: " + t(f._XCTAGPRODUCTCODE);
    out << "";
    out << "_Xf2DInsertAngle: " + n(f._XF2DINSERTANGLE) << "_Xf2DInsertFactor: " + n(f._XF2DINSERTFACTOR)
        << "_Xf2DWidth: " + n(f._XF2DWIDTH) << "_XfAngle: " + n(f._XFANGLE)
        << "_XfContinueAngle: " + n(f._XFCONTINUEANGLE) << "_XfInsertAngle: " + n(f._XFINSERTANGLE)
        << "_XfInsertFactor: " + n(f._XFINSERTFACTOR) << "_XfLastSlopeAngle: " + n(f._XFLASTSLOPEANGLE)
        << "_XfNewZ: " + n(f._XFNEWZ) << "_XfQuantity: " + n(f._XFQUANTITY) << "_XfSlope: " + n(f._XFSLOPE)
        << "_XfSlopeAngle: " + n(f._XFSLOPEANGLE) << "_XfVerticalAngle: " + n(f._XFVERTICALANGLE)
        << "_XfVerticalContinueAngle: " + n(f._XFVERTICALCONTINUEANGLE) << "_XiContinueLine: " + n(f._XICONTINUELINE)
        << "_XiFittingOrientation: " + n(f._XIFITTINGORIENTATION) << "_XiIndex: " + n(f._XIINDEX);
    out << "";
    out << "_Xl2DStraight: " + l(f._XL2DSTRAIGHT) << "_XlCheckHinges: " + l(f._XLCHECKHINGES)
        << "_XlVariableStraight: " + l(f._XLVARIABLESTRAIGHT);
    out << ""
        << "";
    if (output) {
        out << "_aFittingparameters:"
            << "";
        // Writes the two angles of each descriptor, with 0 for a missing one; a reducer's width in
        // third place is not written.
        for (const Descriptor& d : _aFittingparameters)
            out << n(d.empty() ? 0.0 : d[0]) + ";" + n(d.size() > 1 ? d[1] : 0.0);
    }
    return out.close();
}

// Writes a CAD command script that draws the last fitting for inspection. Each line answers one
// prompt, and an empty line is a bare Enter, so dropping or adding a line shifts the answers to
// the prompts after it.
bool OXTRDBBUILDER::CREATESCRIPT() {
    if (!_XOFITTING) return false;
    RWFITTING& f = *_XOFITTING;
    // This changes the fitting itself, and the added parts are inserted with the same factor.
    f._XFINSERTFACTOR = 0.083333;
    const std::string cells = _XOENGINE->folders().cableSupport;
    BuilderTextFile out(scriptFile());
    // Unused block definitions are purged so that drawings can be loaded afresh, and object snap
    // is switched off because it could pull the given points to nearby geometry.
    out << "layer"
        << "SE"
        << "0"
        << ""
        << "_purge"
        << "bl"
        << "*"
        << "n"
        << "osmode"
        << "0";
    auto insert = [&](const RWFITTING& part) {
        out << "_insert" << cells + "\\" + part._XCDRAWING << "F" << builderNumber(f._XFINSERTFACTOR)
            << part._XCINSERTPOINT << builderNumber(part._XFINSERTANGLE);
        // "(entlast)" picks the newest object, so the rotation must follow directly on the
        // insertion, and the axis line may be drawn only afterwards.
        if (part._XFSLOPEANGLE != 0) {
            out << "_rotate3d"
                << "(entlast)"
                << ""
                << "2P" << part._XCSLOPEPOINT1 << part._XCSLOPEPOINT2 << builderNumber(part._XFSLOPEANGLE);
            out << "_line" << part._XCSLOPEPOINT1 << part._XCSLOPEPOINT2 << "";
        }
    };
    insert(f);
    for (const OXTRINFOLINE& line : f._XAINFOLINES)
        out << "_line" << line._XOLINE._XOP1.ASSTRING() << line._XOLINE._XOP2.ASSTRING() << "";
    // The circle marks where the next part begins, and the text there shows the vertical angle
    // passed on to it.
    out << "_circle" << f._XCCONTINUEPOINT << "0.3";
    out << "_text" << f._XCCONTINUEPOINT << "0.25"
        << "0" << builderNumber(f._XFVERTICALCONTINUEANGLE);
    // Hinge halves are drawn only as a pair.
    if (f._XOADDPART1 && f._XOADDPART2) {
        insert(*f._XOADDPART1);
        insert(*f._XOADDPART2);
    }
    out.close();
    return true;
}

// ---- the program's builder

OXTRDBBUILDER& GETRWBUILDEROBJECT() {
    // One builder serves all callers and remembers the last fitting and its descriptors, so a
    // caller must finish with one fitting before the next is started.
    static std::unique_ptr<OXTRDBBUILDER> builder;
    if (!builder) builder = std::make_unique<OXTRDBBUILDER>(GETRWENGINEOBJECT());
    // The exit routine may have destroyed the engine and a later call made a
    // new one: never hand out a builder on a dead engine.
    else if (builder->_XOENGINE != &GETRWENGINEOBJECT())
        builder->INIT(GETRWENGINEOBJECT());
    return *builder;
}

}  // namespace tamo::raceways

// Hinges: where a raceway changes its slope between two straights and no
// fitting was found, two hinge halves are placed, each facing one run, with
// a common offset that moves the pivot onto the tray's half height.
#include <algorithm>
#include <cmath>

#include "app/tables/oopendbf.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/oxtrsearch.h"

namespace tamo::raceways {

namespace {

// Drops spaces only; a tab or other blank stays in the result. The result is the key for the
// device table's seek, and its first six characters bound the walk that follows.
std::string hingesNoBlanks(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ') out += c;
    return out;
}

// A field the table lacks has position 0 and reads as empty, so a table without an optional column
// still works. Memo fields need their own read call, which is why the type is checked first.
std::string hingesText(app::OXDBSERVER& db, const char* field) {
    const int pos = db.fieldPos(field);
    if (pos == 0) return {};
    return common::trimSpaces(db.field(pos).type == 'M' ? db.getMemo(pos) : db.getString(pos));
}

// A field the table lacks counts as 0.
double hingesNumber(app::OXDBSERVER& db, const char* field) {
    return db.fieldPos(field) == 0 ? 0.0 : db.getNumber(field);
}

common::OXGPOINT3D hingesPoint(const std::string& text) { return routePoint(text); }

// The plan part of the hinge offset, from one half: the pivot moves by
// |h tan(s/2)| along the half, or against it when the half falls.
void hingesHorizontal(common::OXGPOINT3D& v, double h, double slope, double angle, double opposite) {
    // The tangent is taken as sine over cosine of half the slope, in radians. With h = 50 and a
    // slope of 30 or -30, w is 50 * tan(15°), about 13.4; the sign only decides the direction
    // below.
    const double half = common::OXGRAD(slope / 2.0);
    const double w = std::abs(h * std::sin(half) / std::cos(half));
    const bool along = (slope >= 0.0 && slope <= 90.0) || (slope >= 180.0 && slope <= 270.0);
    const double direction = common::OXGRAD(along ? angle : opposite);
    // Only X and Y are written. Z keeps the half height the caller put there.
    v._XFX = std::cos(direction) * w;
    v._XFY = std::sin(direction) * w;
}

}  // namespace

// 2D drawings always get hinges. Otherwise a rule must evaluate to 1: without rules, or with the
// rule's default "0", there are none.
bool OXTRDBGEN::DRAWHINGES(const OXTRNODE& node) const {
    if (_XL2D) return true;
    if (!_XORULES) return false;
    return num::val(common::trimSpaces(_XORULES->GETRULEVALUE("DRAWHINGES", "0", node))) == 1;
}

// The device's insert angle picks the run it faces, so that angle must be set before the call.
// Without an edge within 0.01 degrees the slope stays as it was; with several, the last one
// decides. The result is true either way.
bool OXTRDBGEN::GETHINGESLOPE(const std::vector<OXTREDGE>& edges, OXTRDEVICE& device) {
    for (const OXTREDGE& edge : edges) {
        if (std::abs(NORMANGLE(edge._XFANGLECAD) - NORMANGLE(device._XFINSERTANGLE)) >= 0.01) continue;
        // An edge may be stored in either direction. Turning it so that it starts at the node
        // gives the slope the same sign whichever way it was drawn.
        const bool fromHere = edge._XCPOINTFROM == device._XCINSPOINTCAD;
        const common::OXGPOINT3D s = hingesPoint(fromHere ? edge._XCPOINTFROM : edge._XCPOINTTO);
        const common::OXGPOINT3D e = hingesPoint(fromHere ? edge._XCPOINTTO : edge._XCPOINTFROM);
        // A rise away from the node gives a negative slope.
        device._XFSLOPE = -common::OXGGRAD(common::OXGANGLE3D(s, e));
        // The first connector carries the opposite sign: a device slope of -30 gives it 30.
        if (!device._XACONNECTORS.empty()) device._XACONNECTORS.front()._XFSLOPE = -device._XFSLOPE;
    }
    return true;
}

// The node's own device becomes the first half and a new device the second. False means only that
// there is no device table or the part number was not found; a number found without a fitting
// record still returns true.
bool OXTRDBGEN::INSERTHINGES(OXTRNODE& node) {
    if (!node._XODEVICE) node._XODEVICE = std::make_shared<OXTRDEVICE>();
    const OXTRDEVICEPTR device = node._XODEVICE;
    device->SETFITTINGDEFAULT(node);
    const std::string oz = hingesNoBlanks(node._XCOZ);
    app::OXDBSERVER* db = _XODBDEVICES.get();
    // The order must be set before the seek. The walk below also relies on it, as it stops at the
    // first record whose leading six characters differ.
    if (db) db->setOrder(KDEVICEORDEROZ);
    if (!db || !db->seek(oz)) {
        // The device search has listed the node's device already; a second
        // entry would show the unknown part twice.
        const auto from = _XARESULT.begin() + static_cast<std::ptrdiff_t>(std::min(hingeSearchFrom_, _XARESULT.size()));
        // Compares pointers, not contents, so only this very device counts as already listed.
        if (std::find(from, _XARESULT.end(), device) == _XARESULT.end()) ADDRESULT(device);
        return false;
    }
    const std::string window = oz.substr(0, std::min<std::size_t>(6, oz.size()));
    std::vector<OXTRNODECONNECTOR> connectors;
    bool matched = false;
    for (; !db->eof(); db->skip()) {
        const std::string recordOz = db->getString("OZ");
        if (recordOz.substr(0, std::min<std::size_t>(6, recordOz.size())) != window) break;
        if (static_cast<int>(hingesNumber(*db, "CONNECTS")) != node.IHOWMANYEDGES() ||
            static_cast<int>(hingesNumber(*db, "DEV_GROUP")) != KDEVICEGROUPHINGES)
            continue;
        if (!searchReadConnectors(hingesText(*db, "PROPS"), SearchPropsForm::Hinge, _XFSCALEFACTOR, connectors))
            continue;
        if (ANGLESTUCTUREEQUAL(node._XAEDGES, connectors, *device, false)) {
            matched = true;
            break;
        }
    }
    // No record fits: the device keeps its defaults and no second half is added.
    if (!matched) return true;

    // The table still stands on the matching record, and `connectors` still holds what was read
    // from it.
    OXTRDEVICE& first = *device;
    first._XINODEID = node._XIID;
    first._XCDESCR = hingesText(*db, "DESCR");
    first._XCDRAWING = hingesText(*db, "DRAWING");
    first._XCINSPOINT = node._XCINSPOINT;
    first._XCINSPOINTCAD = node._XCINSPOINTCAD;
    first._XIRECNO = static_cast<int>(db->recNo());
    first._XCPARTID = hingesText(*db, "OZ");
    first._XCPRODUCTCODE = hingesText(*db, "PROD_CODE");
    first.COPYCONNECTORS(connectors);
    first._XFQUANTITY = hingesNumber(*db, "QUANT");
    first._XIMODEL = node._XIMODEL;
    first._XITYPE = node._XITYPE;
    first._XCDEVICEIN = node._XCDEFAULTDEVICE;
    const std::string id = hingesText(*db, "IDSTRING");
    first._XCIDSTRING = id.empty() ? node._XCIDSTRING : id;
    first._XC2DDRAWING = hingesText(*db, "DRAWING_2D");
    first._XC2DINSERTPOINT = SETZZERO(first._XCINSPOINT);
    first._XF2DINSERTANGLE = first._XFINSERTANGLE;
    first._XL2DSTRAIGHT = false;

    const double height = first._XACONNECTORS.empty() ? 0.0 : first._XACONNECTORS.front()._XFHEIGHT;
    const double h = SIZE(height * 0.5) * _XFSCALEFACTOR;
    common::OXGPOINT3D v(0, 0, h);
    bool decided = false;
    first._XAINFOLINES.clear();
    GETHINGESLOPE(node._XAEDGES, first);
    // Taken before the new offset is stored below, and used for the info lines of both halves.
    const std::string t = first.CINSERTPOINTWITHOFFSET();
    auto buildLines = [&](OXTRDEVICE& half) {
        RWFITTING fitting;
        fitting._XCINSERTPOINT = t;
        BUILDINFOLINES(half, fitting);
        COPYINFOLINES(fitting, half);
    };
    if (first._XFSLOPE != 0) {
        buildLines(first);
        if (height > 0) {
            // With an insert angle of 90 and a slope of -30 the pivot moves towards 270.
            hingesHorizontal(v, h, first._XFSLOPE, first._XFINSERTANGLE, NORMANGLE(first._XFINSERTANGLE + 180.0));
            decided = true;
        }
    } else {
        first._XLNOINFOLINES = true;
    }
    first._XCOFFSET = v.ASSTRING();

    auto second = std::make_shared<OXTRDEVICE>();
    second->CLONE(first);
    second->_XAINFOLINES.clear();
    second->_XLNOINFOLINES = false;
    second->_XFINSERTANGLE = first._XFINSERTANGLE + 180.0;
    // 270 + 180 = 450 becomes 90.
    if (second->_XFINSERTANGLE >= 360.0) second->_XFINSERTANGLE -= 360.0;
    GETHINGESLOPE(node._XAEDGES, *second);
    if (second->_XFSLOPE != 0)
        buildLines(*second);
    else
        second->_XLNOINFOLINES = true;
    // The first half was flat, so the second one's slope gives the plan shift. Both halves must
    // carry the same offset, so both are written again.
    if (!decided && height > 0) {
        hingesHorizontal(v, h, second->_XFSLOPE, second->_XFINSERTANGLE, first._XFINSERTANGLE);
        first._XCOFFSET = v.ASSTRING();
        second->_XCOFFSET = v.ASSTRING();
    }
    ADDRESULT(second);
    return true;
}

// The 2D form places a single device, without halves, slope or offset. It is added to the result
// on every path, whether or not a record fits.
bool OXTRDBGEN::INSERTHINGES2D(OXTRNODE& node) {
    if (!node._XODEVICE) node._XODEVICE = std::make_shared<OXTRDEVICE>();
    const OXTRDEVICEPTR device = node._XODEVICE;
    device->SETFITTINGDEFAULT(node);
    const std::string oz = hingesNoBlanks(node._XCOZ);
    app::OXDBSERVER* db = _XODBDEVICES.get();
    if (db) db->setOrder(KDEVICEORDEROZ);
    if (!db || !db->seek(oz)) {
        ADDRESULT(device);
        return false;
    }
    const std::string window = oz.substr(0, std::min<std::size_t>(6, oz.size()));
    std::vector<OXTRNODECONNECTOR> connectors;
    for (; !db->eof(); db->skip()) {
        const std::string recordOz = db->getString("OZ");
        if (recordOz.substr(0, std::min<std::size_t>(6, recordOz.size())) != window) break;
        if (static_cast<int>(hingesNumber(*db, "CONNECTS")) != node.IHOWMANYEDGES() ||
            static_cast<int>(hingesNumber(*db, "DEV_GROUP")) != KDEVICEGROUPHINGES)
            continue;
        if (!searchReadConnectors(hingesText(*db, "PROPS"), SearchPropsForm::Hinge2D, _XFSCALEFACTOR, connectors))
            continue;
        if (!ANGLESTUCTUREEQUAL(node._XAEDGES, connectors, *device, false)) continue;
        device->_XINODEID = node._XIID;
        device->_XCDESCR = hingesText(*db, "DESCR");
        device->_XCDRAWING = hingesText(*db, "DRAWING_2D");
        device->_XCINSPOINT = node._XCINSPOINT;
        device->_XCINSPOINTCAD = node._XCINSPOINTCAD;
        device->_XIRECNO = static_cast<int>(db->recNo());
        device->_XCPARTID = hingesText(*db, "OZ");
        device->_XCPRODUCTCODE = hingesText(*db, "PROD_CODE");
        device->COPYCONNECTORS(connectors);
        device->_XITYPE = 0;
        // The first fitting record wins.
        break;
    }
    ADDRESULT(device);
    return true;
}

}  // namespace tamo::raceways

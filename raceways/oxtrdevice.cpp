// One generated part of the fitting generator: its reset to the unknown
// device, connector look-ups, copying, and the text forms of its info lines
// and attributes as the device table stores them.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "common/numtext.h"
#include "common/strings.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

common::OXGPOINT3D devicePoint(const std::string& text) { return routePoint(text); }

double deviceNumber(const std::string& line) { return num::val(common::trimSpaces(line)); }

int deviceInteger(const std::string& line) {
    const double v = deviceNumber(line);
    return v > -2e9 && v < 2e9 ? static_cast<int>(v) : 0;
}

// Position of the edge in the device's edge list, -1 when it is not there.
int deviceEdgeSlot(const OXTRDEVICE& device, int edge) {
    const auto it = std::find(device._XAEDGES.begin(), device._XAEDGES.end(), edge);
    if (it == device._XAEDGES.end()) return -1;
    const auto slot = static_cast<std::size_t>(it - device._XAEDGES.begin());
    return slot < device._XACONNECTORS.size() ? static_cast<int>(slot) : -1;
}

}  // namespace

OXTRDEVICE& OXTRDEVICE::SETFITTINGDEFAULT(const OXTRNODE& node) {
    _XCDESCR = "unknown";
    _XCDRAWING = "unknown";
    _XCINSPOINT = node._XCINSPOINT;
    _XFINSERTANGLE = 0;
    _XINODEID = node._XIID;
    _XCIFCCLASS = "IfcCableCarrierFittingType";
    return *this;
}

bool OXTRDEVICE::UNKNOWN() const {
    const std::string d = common::upperAscii(common::trimSpaces(_XCDRAWING));
    return d.empty() || d == "UNKNOWN";
}

OXTRDEVICE& OXTRDEVICE::NOSTOPEND() {
    _XCDRAWING.clear();
    if (!_XACONNECTORS.empty()) _XACONNECTORS.front()._XFOFFSET = 0;
    return *this;
}

OXTRDEVICE& OXTRDEVICE::COPYCONNECTORS(const std::vector<OXTRNODECONNECTOR>& connectors) {
    // A copy first: the list may be this device's own.
    const std::vector<OXTRNODECONNECTOR> copies(connectors.begin(), connectors.end());
    for (const auto& c : copies) {
        OXTRNODECONNECTOR copy;
        copy.CLONE(c);
        _XACONNECTORS.push_back(std::move(copy));
    }
    return *this;
}

double OXTRDEVICE::GETCONNECTORSOFFSET(int edge) const {
    const int slot = deviceEdgeSlot(*this, edge);
    return slot < 0 ? 0.0 : _XACONNECTORS[static_cast<std::size_t>(slot)]._XFOFFSET;
}

double OXTRDEVICE::GETCONNECTORSWIDTH(int edge) const {
    const int slot = deviceEdgeSlot(*this, edge);
    return slot < 0 ? 0.0 : _XACONNECTORS[static_cast<std::size_t>(slot)]._XFWIDTH;
}

bool OXTRDEVICE::CLONE(const OXTRDEVICE& source) {
    const std::vector<OXTRNODECONNECTOR> theirs = source._XACONNECTORS;
    std::vector<OXTRNODECONNECTOR> connectors = std::move(_XACONNECTORS);
    std::vector<int> edges = std::move(_XAEDGES);
    std::vector<OXTRDEVICEATTIB> attribs = std::move(_XAATTRIBS);
    std::vector<std::shared_ptr<OXTRINFOLINE>> lines = std::move(_XAINFOLINES);
    if (&source != this) *this = source;
    _XACONNECTORS = std::move(connectors);
    _XAEDGES = std::move(edges);
    _XAATTRIBS = std::move(attribs);
    _XAINFOLINES = std::move(lines);
    COPYCONNECTORS(theirs);
    return true;
}

std::string OXTRDEVICE::CINSERTPOINTWITHOFFSET() const {
    common::OXGPOINT3D p = devicePoint(_XCINSPOINT);
    const common::OXGPOINT3D o = devicePoint(_XCOFFSET);
    p._XFX += o._XFX;
    p._XFY += o._XFY;
    p._XFZ += o._XFZ;
    return p.ASSTRING();
}

std::string OXTRDEVICE::GETATTRIB(int tag) const {
    for (const auto& a : _XAATTRIBS)
        if (a._XITAG == tag) return a._XCVALUE;
    return {};
}

bool OXTRDEVICE::GETATTRIBS(const std::string& memo) {
    _XAATTRIBS.clear();
    const auto lines = common::MEMO2ARRAYCRLF(memo);
    // Tag and value lines in pairs; a last tag line without its value is
    // ignored.
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        OXTRDEVICEATTIB a;
        a._XITAG = deviceInteger(lines[k]);
        a._XCVALUE = lines[k + 1];
        _XAATTRIBS.push_back(std::move(a));
    }
    return true;
}

bool OXTRDEVICE::INFOLINEMEMO2ARRAY(const std::string& memo) {
    _XAINFOLINES.clear();
    const auto lines = common::MEMO2ARRAYCRLF(memo);
    // Blocks of eight lines up to the first empty line; a last block cut
    // short is ignored. The "[BEGIN]" and "[END]" lines are not checked.
    for (std::size_t k = 0; k < lines.size() && !common::trimSpaces(lines[k]).empty(); k += 8) {
        if (k + 8 > lines.size()) break;
        auto line = std::make_shared<OXTRINFOLINE>(devicePoint(lines[k + 1]), devicePoint(lines[k + 2]));
        line->_XITYPE = deviceInteger(lines[k + 3]);
        line->_XIMODEL = deviceInteger(lines[k + 4]);
        line->_XFOFFSET1 = deviceNumber(lines[k + 5]);
        line->_XFOFFSET2 = deviceNumber(lines[k + 6]);
        _XAINFOLINES.push_back(std::move(line));
    }
    return true;
}

std::string OXTRDEVICE::INFOLINEARRAY2MEMO() const {
    std::string memo;
    auto add = [&memo](const std::string& line) { memo += common::trimSpaces(line) + "\r\n"; };
    for (const auto& line : _XAINFOLINES) {
        if (!line) continue;
        add("[BEGIN]");
        add(line->_XOLINE._XOP1.ASSTRING());
        add(line->_XOLINE._XOP2.ASSTRING());
        add(std::to_string(line->_XITYPE));
        add(std::to_string(line->_XIMODEL));
        add(num::shortestText(line->_XFOFFSET1));
        add(num::shortestText(line->_XFOFFSET2));
        add("[END]");
    }
    std::replace(memo.begin(), memo.end(), '\0', ' ');
    return memo;
}

}  // namespace tamo::raceways

#include "cables/vgenrecs.h"

#include <algorithm>

#include "app/oyinifile.h"
#include "cables/cmtable.h"
#include "cables/oxcmcable.h"
#include "common/numtext.h"

namespace tamo::cables {

namespace {

VGENLINKS builtInVgenLinks() {
    return {[] { return std::make_shared<OXVGTYPES>(); },
            [] { return app::OYINIFILE("OXV.INI").GETSTRINGVALUE("Symbols", "ReserveZiel"); }};
}
VGENLINKS& vgenSlot() {
    static VGENLINKS l = builtInVgenLinks();
    return l;
}

bool vgenSubLineOk(int n) { return n >= 1 && n <= OXVGREC::KMAXSUBLINES; }

}  // namespace

VGENLINKS& vgenLinks() { return vgenSlot(); }
void setVgenLinks(VGENLINKS links) { vgenSlot() = std::move(links); }
void resetVgenLinks() { vgenSlot() = builtInVgenLinks(); }

const OXVGTYPE* OXVGTYPES::GETTYPE(int id) const {
    for (const auto& t : _XATYPES)
        if (t._XSIID == id) return &t;
    return nullptr;
}

OXVGREC::OXVGREC(OXVGTYPESPTR types, classification::OYOBPTR board, classification::OYOBPTR line,
                 std::string cableType, std::string cableDim, int circuitNo, std::string itemOz)
    : _XOTYPES(std::move(types)),
      _XOBOARD(std::move(board)),
      _XOLINE(std::move(line)),
      _XCKABELART(std::move(cableType)),
      _XCKABELDIM(std::move(cableDim)),
      _XCOZ(std::move(itemOz)),
      _XICIRCUIT(circuitNo) {}

bool OXVGREC::ADDOB3(const std::string& room, int subLine, bool skipEmpty) {
    if (!vgenSubLineOk(subLine)) return false;
    if (skipEmpty && room.empty()) return true;
    auto& rooms = _XASUBLINES[static_cast<std::size_t>(subLine - 1)]._XAOB3;
    if (std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
    return true;
}

bool OXVGREC::ADDACABLE(int subLine, const OXCMCABLE& cable) {
    if (!vgenSubLineOk(subLine)) return false;
    auto& s = _XASUBLINES[static_cast<std::size_t>(subLine - 1)];
    if (s._XCKABELART.empty()) s._XCKABELART = cmtable::cmTrim(cable._XCKABELART);
    if (s._XCKABELDIM.empty()) s._XCKABELDIM = cmtable::cmTrim(cable._XCKABELDIM);
    return true;
}

bool OXVGREC::SETTYPE(int classId, int subLine) {
    if (!vgenSubLineOk(subLine)) return false;
    const OXVGTYPE* type = _XOTYPES ? _XOTYPES->GETTYPE(classId) : nullptr;
    if (!type) return true;
    auto& s = _XASUBLINES[static_cast<std::size_t>(subLine - 1)];
    const OXVGTYPE* old = s._XSIVGTYPE && _XOTYPES ? _XOTYPES->GETTYPE(s._XSIVGTYPE) : nullptr;
    if (!old || type->_XSIPRIO > old->_XSIPRIO) s._XSIVGTYPE = type->_XSIID;
    return true;
}

bool OXVGREC::GET3P() const {
    const std::string dim = cmtable::cmTrim(_XCKABELDIM);
    const auto x = dim.find_first_of("xX");
    return x != std::string::npos && num::val(dim.substr(0, x)) >= 5;
}

}  // namespace tamo::cables

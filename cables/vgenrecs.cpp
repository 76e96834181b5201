/*
 * Collects what one generated circuit needs: rooms, cable values and a consumer class for each of
 * its sub-lines, and whether it is three-phase. Callers count sub-lines and rooms from 1, and a
 * number out of range is refused or gives an empty text. The class table and the reserve text come
 * through a replaceable link; the built-in one supplies an empty table, with which SETTYPE refuses
 * all classes.
 */
#include "cables/vgenrecs.h"

#include <algorithm>
#include <cctype>

#include "app/values/oyinifile.h"
#include "cables/cmtable.h"
#include "cables/oxcmcable.h"
#include "common/numtext.h"
#include "common/strings.h"

namespace tamo::cables {

namespace {

VGENLINKS builtInVgenLinks() {
    return {[] { return std::make_shared<ConsumerClassTable>(); },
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

const ConsumerClassEntry* ConsumerClassTable::GETTYPE(int id) const {
    // The pointer refers into the vector, so it must not be kept across a change of _XATYPES.
    for (const auto& t : _XATYPES)
        if (t._XSIID == id) return &t;
    return nullptr;
}

OXVGREC::OXVGREC(ConsumerClassTablePtr types, classification::OYOBPTR board, classification::OYOBPTR line,
                 std::string cableType, std::string cableDim, int circuitNo, std::string itemOz)
    : _XOTYPES(std::move(types)),
      _XOBOARD(std::move(board)),
      _XOLINE(std::move(line)),
      _XCKABELART(std::move(cableType)),
      _XCKABELDIM(std::move(cableDim)),
      _XCOZ(std::move(itemOz)),
      _XICIRCUIT(circuitNo) {
    // Uses the circuit's own dimension, not those of the sub-lines; if _XCKABELDIM changes later,
    // SET1P3P has to be called again.
    SET1P3P();
}

bool OXVGREC::ADDOB3(const std::string& room, int subLine, bool skipEmpty) {
    if (!vgenSubLineOk(subLine)) return false;
    if (skipEmpty && room.empty()) return false;
    auto& rooms = _XASUBLINES[static_cast<std::size_t>(subLine - 1)]._XAOB3;
    if (std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
    return true;
}

bool OXVGREC::ADDACABLE(int subLine, const OXCMCABLE& cable) {
    if (!vgenSubLineOk(subLine)) return false;
    auto& s = _XASUBLINES[static_cast<std::size_t>(subLine - 1)];
    // The first cable that has a value wins, for type and dimension separately: a later cable can
    // still supply a dimension the first one left blank.
    if (s._XCKABELART.empty()) s._XCKABELART = common::trimSpaces(cable._XCKABELART);
    if (s._XCKABELDIM.empty()) s._XCKABELDIM = common::trimSpaces(cable._XCKABELDIM);
    return true;
}

bool OXVGREC::SETTYPE(int classId, int subLine) {
    if (!vgenSubLineOk(subLine)) return false;
    const ConsumerClassEntry* type = _XOTYPES ? _XOTYPES->GETTYPE(classId) : nullptr;
    if (!type) return false;
    auto& s = _XASUBLINES[static_cast<std::size_t>(subLine - 1)];
    const ConsumerClassEntry* old = s._XSIVGTYPE && _XOTYPES ? _XOTYPES->GETTYPE(s._XSIVGTYPE) : nullptr;
    // Equal priority keeps the class already set: after one of priority 5, another 5 is refused
    // and a 6 replaces it. A stored ID the table no longer knows does not block the new class.
    if (old && old->_XSIPRIO >= type->_XSIPRIO) return false;
    s._XSIVGTYPE = type->_XSIID;
    return true;
}

bool OXVGREC::SET1P3P() {
    const std::string dim = common::upperAscii(_XCKABELDIM);
    auto has = [&dim](const char* t) { return dim.find(t) != std::string::npos; };
    // "5x1.5" and "3x25/16" count as three-phase, "3x1.5" does not.
    _XL3P = has("5X") || has("4X") || (has("3X") && has("/"));
    return _XL3P;
}

std::string OXVGREC::GETAKABELART(int subLine) const {
    return vgenSubLineOk(subLine) ? _XASUBLINES[static_cast<std::size_t>(subLine - 1)]._XCKABELART : std::string();
}

std::string OXVGREC::GETAKABELDIM(int subLine) const {
    return vgenSubLineOk(subLine) ? _XASUBLINES[static_cast<std::size_t>(subLine - 1)]._XCKABELDIM : std::string();
}

std::string OXVGREC::GETAOB3(int subLine, int roomIndex, const std::string& reserveText) const {
    if (!vgenSubLineOk(subLine)) return {};
    const auto& s = _XASUBLINES[static_cast<std::size_t>(subLine - 1)];
    // Tested before the room range, because a spare sub-line usually has no rooms and would
    // otherwise return an empty text.
    if (s._XCKABELART.empty() && roomIndex == 1) return reserveText;
    if (roomIndex < 1 || roomIndex > static_cast<int>(s._XAOB3.size())) return {};
    return s._XAOB3[static_cast<std::size_t>(roomIndex - 1)];
}

}  // namespace tamo::cables

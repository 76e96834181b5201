#pragma once
// The circuit records that board generation from the cabling systems fills,
// the consumer classes and the destination text of a spare circuit. The
// board subsystem takes the records over from here; until it installs its
// consumer classes the built-in knows none (every class ID is ignored).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classification/oyob.h"

namespace tamo::cables {

class OXCMCABLE;

struct ConsumerClassEntry {
    std::int16_t _XSIID = 0;
    std::int16_t _XSIPRIO = 0;
    std::string _XCDESCR;
};

// The consumer classes of "OXV.INI".
class ConsumerClassTable {
public:
    const ConsumerClassEntry* GETTYPE(int id) const;
    std::vector<ConsumerClassEntry> _XATYPES;
};
using ConsumerClassTablePtr = std::shared_ptr<ConsumerClassTable>;

// One generated circuit with its sub-lines 1 to KMAXSUBLINES.
class OXVGREC {
public:
    static constexpr int KMAXSUBLINES = 10;
    struct SUBLINE {
        std::string _XCKABELART, _XCKABELDIM;
        std::vector<std::string> _XAOB3;  // room texts, each once
        std::int16_t _XSIVGTYPE = 0;      // consumer class, 0 for none
    };

    OXVGREC(ConsumerClassTablePtr types, classification::OYOBPTR board, classification::OYOBPTR line,
            std::string cableType, std::string cableDim, int circuitNo, std::string itemOz);

    // FALSE for a sub-line outside 1 to KMAXSUBLINES.
    bool ADDOB3(const std::string& room, int subLine = 1, bool skipEmpty = false);
    bool ADDACABLE(int subLine, const OXCMCABLE& cable);
    // FALSE for an unknown class or one that does not win on priority.
    bool SETTYPE(int classId, int subLine = 1);
    // Three-phase: the upper-cased dimension holds "5X" or "4X", or "3X"
    // together with "/". Sets _XL3P.
    bool SET1P3P();
    bool GET3P() const { return _XL3P; }
    // Empty for a sub-line outside 1 to KMAXSUBLINES.
    std::string GETAKABELART(int subLine) const;
    std::string GETAKABELDIM(int subLine) const;
    // Room index of a sub-line; a sub-line without cable type gives the
    // reserve text for room 1.
    std::string GETAOB3(int subLine, int roomIndex, const std::string& reserveText) const;
    // A spare circuit: sub-line 1 has no cable type.
    bool isReserve() const { return _XASUBLINES[0]._XCKABELART.empty(); }

    ConsumerClassTablePtr _XOTYPES;
    classification::OYOBPTR _XOBOARD, _XOLINE;
    std::string _XCKABELART, _XCKABELDIM, _XCOZ;
    int _XICIRCUIT = 0;
    double _XFWATT = 0.0;
    int _XISS = 0;
    bool _XL3P = false;
    std::array<SUBLINE, KMAXSUBLINES> _XASUBLINES;
    // Set when the records are prepared for a schematic mode.
    std::string _XCSYM, _XCSYMBOL;
    std::vector<int> _XAKEYS;
    std::vector<std::string> _XAVALS;
    std::array<std::string, KMAXSUBLINES> _XAAVSYM;
};
using OXVGRECPTR = std::shared_ptr<OXVGREC>;

class OXVGRECS {
public:
    OXVGRECS& ADDREC(OXVGRECPTR record) {
        _XARECS.push_back(std::move(record));
        return *this;
    }
    int IHOWMANY() const { return static_cast<int>(_XARECS.size()); }
    std::vector<OXVGRECPTR> _XARECS;
};

// What generation needs of the board subsystem's settings.
struct VGENLINKS {
    std::function<ConsumerClassTablePtr()> types;
    // [Symbols] "ReserveZiel" of "OXV.INI": the destination of a spare circuit.
    std::function<std::string()> reserveText;
};
VGENLINKS& vgenLinks();
void setVgenLinks(VGENLINKS links);
void resetVgenLinks();

}  // namespace tamo::cables

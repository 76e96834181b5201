#pragma once
// Room outlines from boundary lines picked in the drawing: the CAD side
// writes the segments to "RPDATA.CAD", they are chained end to start into
// polylines, and every chain of three or more segments goes to the region
// file "OXGM.RP" for the CAD side.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry.h"

namespace tamo::building {

class RPLINE {
public:
    // Both point texts parsed (missing coordinates 0), the angle computed.
    RPLINE(const std::string& start, const std::string& end);

    // First, beside the shared pointer's counts: chaining reads the flag of
    // segments far apart in memory.
    bool _XLUSED = false;
    std::int16_t _XSIRC = 0;
    common::OXGPOINT3D _XOSTART;
    common::OXGPOINT3D _XOEND;
    double _XFANGLE = 0.0;  // radians, start to end in the XY plane
};
using RPLINEPTR = std::shared_ptr<RPLINE>;

class RPLINES {
public:
    RPLINES() = default;

    RPLINES& ADDLINE(RPLINEPTR line);
    // The first free segment that starts where the given one ends (exactly,
    // z included; segments are never reversed); none when there is none.
    RPLINEPTR SEEKCONNECTION(const RPLINE& line) const;
    // Rebuilds the chains; with the filter only segments of angle 0 start one.
    bool BUILDPOLYS(bool startFilter);
    // Replaces the segments by those of the file (default "RPDATA.CAD" in
    // the exchange folder). A missing file gives none; a line over 120
    // characters drops its segment; a start without its end is dropped.
    bool READFROMFILE(const std::string& file = {});
    // Writes "OXGM.RP" in the exchange folder; FALSE when it cannot be written.
    bool SAVEPOLYS() const;
    // The text SAVEPOLYS writes.
    std::string polysText() const;
    // Builds the index of the segments by start point that BUILDPOLYS
    // follows the chains on, and answers how many distinct points segments
    // start at (a point with a NaN coordinate counts for none). Changes
    // nothing: the index alone, for measuring it.
    std::size_t startPoints() const;

    std::vector<RPLINEPTR> _XALINES;
    std::vector<RPLINES> _XAPOLYS;
    std::int16_t _XSIRC = 0;
};

}  // namespace tamo::building

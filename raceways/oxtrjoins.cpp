// Joins and node structure: pass-through nodes leave the graph before the
// fitting search, and a part fits a node when its connectors go round the
// node like the node's runs.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/strings.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

// The ID string, trimmed and cut to the prefix's length, is the prefix.
bool joinsIdIs(const std::string& id, const std::string& prefix) {
    return common::upperAscii(common::trimSpaces(id).substr(0, prefix.size())) == prefix;
}

struct JoinsEdgeRow {
    double gap = 0.0;
    double width = 0.0;
    double cadAngle = 0.0;
    int index = 0;
    double slope = 0.0;
};

}  // namespace

bool OXTRDBGEN::ISJOIN(const std::string& id) { return joinsIdIs(id, "JOIN"); }
bool OXTRDBGEN::ISOFFSET(const std::string& id) { return joinsIdIs(id, "OFFSET"); }
bool OXTRDBGEN::ISREDUCER(const std::string& id) { return joinsIdIs(id, "RED_"); }
bool OXTRDBGEN::ISSTRAIGHT(const std::string& id) { return joinsIdIs(id, "STRAIGHT"); }
bool OXTRDBGEN::ISHINGE(const std::string& id) { return joinsIdIs(id, "HINGE_VAR"); }

OXTRDBGEN& OXTRDBGEN::BUILDJOINS() {
    // Each row is looked at once, in order, as when a removed row's place is
    // taken by the next one, so a chain of joins collapses into one run.
    takeOutJoins([this](const OXTRNODE& node) { return CHECKJOIN(node); });
    return *this;
}

bool OXTRDBGEN::CHECKJOIN(const OXTRNODE& node) const {
    if (node.IHOWMANYEDGES() != 2) return false;
    // A node named a join or an offset gets a part from the device table.
    if (ISJOIN(node._XCIDSTRING) || ISOFFSET(node._XCIDSTRING)) return false;
    const OXTREDGE& e1 = node._XAEDGES[0];
    const OXTREDGE& e2 = node._XAEDGES[1];
    if (!ANGLESEQUAL(e1._XFANGLE, e2._XFANGLE) && !ANGLESEQUAL(NORMANGLE(e1._XFANGLE), NORMANGLE(e2._XFANGLE + 180.0)))
        return false;
    if (e1._XFOFFSET1 != e2._XFOFFSET1 || e1._XFOFFSET2 != e2._XFOFFSET2) return false;
    if (e1._XIMODEL != e2._XIMODEL || e1._XITYPE != e2._XITYPE) return false;
    if (node._XLHASSLOPE && !ANGLESEQUAL(std::abs(e1._XFSLOPE), std::abs(e2._XFSLOPE))) return false;
    return true;
}

bool OXTRDBGEN::ANGLESTUCTUREEQUAL(const std::vector<OXTREDGE>& edges, const std::vector<OXTRNODECONNECTOR>& connectors,
                                   OXTRDEVICE& device, bool compareSlopes) const {
    const std::size_t n = edges.size();
    if (n != connectors.size()) return false;
    if (n == 0) return false;
    std::vector<JoinsEdgeRow> rows(n);
    double slopeSum = 0.0;
    int sloped = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const OXTREDGE& e = edges[k];
        rows[k].gap = (k + 1 < n ? edges[k + 1]._XFANGLE : 360.0) - e._XFANGLE;
        rows[k].width = e._FWIDTH();
        rows[k].cadAngle = e._XFANGLECAD;
        rows[k].index = e._XIINDEX;
        rows[k].slope = e._XFSLOPE;
        slopeSum += e._XFSLOPE;
        if (!ANGLESEQUAL(0, e._XFSLOPE)) ++sloped;
    }
    // A part between two sloped runs carries the whole change of slope on
    // its first connector.
    if (sloped > 1 && n == 2) {
        rows[0].slope = slopeSum;
        rows[1].slope = 0;
    }
    std::vector<double> gaps(n);
    for (std::size_t k = 0; k < n; ++k)
        gaps[k] = (k + 1 < n ? connectors[k + 1]._XFANGLE : 360.0) - connectors[k]._XFANGLE;

    // Rotations: edge 1, edge n, edge n-1, ... takes connector 1.
    for (std::size_t r = 0; r < n; ++r) {
        if (r > 0) std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
        bool pass = true;
        for (std::size_t k = 0; k < n && pass; ++k) pass = std::abs(rows[k].gap - gaps[k]) <= 1.0;
        for (std::size_t k = 0; k < n && pass; ++k) pass = FLOATSEQUAL(rows[k].width, connectors[k]._XFWIDTH);
        if (compareSlopes)
            for (std::size_t k = 0; k < n && pass; ++k) pass = ANGLESEQUAL(rows[k].slope, connectors[k]._XFSLOPE);
        if (!pass) continue;
        device._XFINSERTANGLE = rows[0].cadAngle;
        if (sloped == 2) device._XFSLOPE = -edges.back()._XFSLOPE;
        for (const JoinsEdgeRow& row : rows) device._XAEDGES.push_back(row.index);
        return true;
    }
    return false;
}

bool OXTRDBGEN::BUILDNODESFROMFITTINGGROUP() {
    for (const OXTRFITTINGHANDLEROW& group : _XAFITTINGHANDLES) {
        if (group.edges.size() < 3) continue;
        for (const int index : group.edges) {
            // The group names edges by their number; the edge row is the one
            // carrying that number.
            const OXTREDGEROW* row = edgeRowByNumber(index);
            if (!row) continue;
            OXTREDGE edge;
            GETEDGEDATABYINDEX(static_cast<int>(row - _XAEDGEROWS.data()) + 1, edge);
            if (!edge._XLREFERENCEEDGE) continue;
            OXTRNODE node;
            node._XCIDSTRING = edge._XCIDSTRING;
            node._XCOZ = BUILDOZ(edge._XITYPE, edge._XIMODEL);
            node._XCINSPOINT = edge._XCPOINTFROM;
            if (!SEARCHDEVICEBYIDSTRING(node)) return false;
            ADDRESULT(node._XODEVICE);
        }
    }
    return true;
}

}  // namespace tamo::raceways

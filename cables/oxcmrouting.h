#pragma once
// The raceway graph of the current drawing and the route search along it:
// every raceway segment is an edge between the nodes of its end points (end
// points within a small tolerance are one node). The search enumerates paths
// breadth-first from the start segment, bounded by two limits of the main
// settings file, and takes the shortest of the paths that reached the target.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ui/mbox.h"
#include "common/geometry.h"
#include "objects/docmanlinks.h"

namespace tamo::objects {
class OXIDOC;
}

namespace tamo::cables {

using common::OXGPOINT3D;

// Node numbers are 32-bit: a drawing may hold more than 32767 nodes.
using RoutingNode = std::int32_t;

struct OXCMROUTINGKANTE {
    std::int16_t _XSIRC = 0;
    std::string _XCTRHANDLE;
    RoutingNode _XSIKNOTENVON = 0;
    RoutingNode _XSIKNOTENNACH = 0;
    double _XFLENGTH = 0.0;
};

struct OXCMROUTINGWAY {
    std::int16_t _XSIRC = 0;
    double _XFLENGTH = 0.0;
    std::vector<const OXCMROUTINGKANTE*> _XAKANTEN;
};

// The limits and the statistics switch of the search ("tamoCAD Settings" of
// the main settings file); missing limits are written with their defaults.
int GETTRMMAXHITS();
int GETTRMMAXTRIES();
bool GETTRMINFO();

class OXCMROUTING : public objects::RoutingModel {
public:
    // Builds the graph of that drawing database (none: an empty graph).
    explicit OXCMROUTING(objects::OXIDOC* db);
    // An empty graph the caller fills with ADDSEGMENT.
    OXCMROUTING();

    // Sets the node tolerance (0.3; 0.1 under the US convention).
    void INIT();
    bool FINDWAY(const std::string& startHandle, const std::string& targetHandle,
                 const std::vector<std::string>& avoidHandles, app::WindowHandle owner = 0);
    const std::vector<std::string>& ARESULT() const { return result_; }

    int FINDWAYS(RoutingNode start, RoutingNode second, const OXCMROUTINGKANTE& target,
                 const std::vector<RoutingNode>& avoidNodes);
    bool BUILDWAYS(const std::vector<RoutingNode>& avoidNodes);
    // Rebuild the graph from the segments read, 3D (with the tolerance) or planar.
    bool BUILDKNOTENUNDKANTEN3D();
    bool BUILDKNOTENUNDKANTEN();
    // 1-based index of the first point within the tolerance of the rounded
    // point, 0 when none.
    int SEEKCOORD(const std::vector<OXGPOINT3D>& coords, double x, double y, double z) const;
    const OXCMROUTINGKANTE* GETKANTEBYHANDLE(const std::string& handle) const;
    const OXCMROUTINGKANTE* GETKANTEBYKNOTEN(RoutingNode a, RoutingNode b) const;
    std::vector<RoutingNode> GETVERBINDUNGENOHNEKNOTENNVIAKANTEN(RoutingNode node,
                                                                 const std::vector<RoutingNode>& excluded) const;
    static bool ISTKANTE(RoutingNode a, RoutingNode b, const OXCMROUTINGKANTE& edge);
    OXCMROUTING& BUILDADJAZENZMATRIX();
    static std::vector<int> GETVERBINDUNGEN(const std::vector<bool>& row);
    static std::vector<int> GETVERBINDUNGENOHNEKNOTENN(const std::vector<bool>& row, const std::vector<int>& excluded);
    OXCMROUTING& BUILDREDUZIERTEMATRIX(int, int) { return *this; }

    // Adds one raceway segment as the 3D builder does for a record.
    void ADDSEGMENT(const std::string& handle, double length, const OXGPOINT3D& first, const OXGPOINT3D& second);
    // Forgets nodes, edges and the coordinates of the build.
    void clearGraph();

    // The statistics box text of the last search.
    std::string statisticsText() const;

    double tolerance() const { return tolerance_; }
    void setTolerance(double t) { tolerance_ = t; }
    std::size_t nodeCount() const { return nodes_; }
    const std::vector<OXCMROUTINGKANTE>& edges() const { return edges_; }
    const std::vector<std::vector<RoutingNode>>& hits() const { return hits_; }
    const std::vector<OXCMROUTINGWAY>& ways() const { return ways_; }
    const std::vector<std::vector<bool>>& matrix() const { return matrix_; }

private:
    struct Segment {
        std::string handle;
        double length = 0.0;
        OXGPOINT3D first, second;
    };
    RoutingNode nodeFor(double x, double y, double z);
    void addEdge(OXCMROUTINGKANTE e);
    long long cellKey(long long cx, long long cy) const;

    double tolerance_ = 0.0;
    std::size_t nodes_ = 0;
    std::vector<OXCMROUTINGKANTE> edges_;
    std::vector<Segment> records_;                                  // the segments as read, for a rebuild
    std::unordered_map<std::string, std::size_t> byHandle_;         // first edge of a handle
    std::vector<std::vector<std::size_t>> nodeEdges_;               // per node, its edges in edge order
    std::vector<OXGPOINT3D> coords_;                                // only while building
    std::unordered_map<long long, std::vector<RoutingNode>> grid_;  // coordinate cells, only while building
    std::vector<std::vector<bool>> matrix_;
    std::vector<std::vector<RoutingNode>> hits_;
    std::vector<OXCMROUTINGWAY> ways_;
    std::vector<std::string> result_;
    int lastTries_ = 0;
    double lastSeconds_ = 0.0;
};

}  // namespace tamo::cables

// The route graph of the fitting generator: the file "CSSGEN.CAD" read into
// rows, the edge map, and the node objects built from the rows.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/oxtrgraphfile.h"

namespace tamo::raceways {

namespace {

// Only spaces are trimmed, and a blank text gives 0. The cast drops any fraction, so 3.9 becomes
// 3. A value outside plus or minus 2e9 gives 0 too, because casting a double that does not fit an
// int is undefined.
int graphInt(std::string_view text) {
    const std::size_t b = text.find_first_not_of(' ');
    const double v = b == std::string_view::npos ? 0.0 : num::val(text.substr(b, text.find_last_not_of(' ') - b + 1));
    return v > -2e9 && v < 2e9 ? static_cast<int>(v) : 0;
}

// Each piece of a node row's edge list between commas, empty ones too (an
// empty list is one empty piece).
template <class Fn>
void forEachEdgePiece(std::string_view list, Fn fn) {
    for (;;) {
        const std::size_t comma = list.find(',');
        fn(list.substr(0, comma));
        // The piece is handed over before this test, so the text after the last comma counts as
        // well: "4,,7" gives "4", "" and "7".
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

// A node row's edge list with each entry of the old number renamed to the
// new one, rejoined with ","; false when the row did not list the old one.
bool renameEdgeInRow(OXTRNODEROW& row, int oldEdge, int newEdge) {
    // Pieces are compared as numbers, so " 4" matches 4, and an empty piece matches an old number
    // of 0. Pieces that do not match keep their text: "4,7,4" with 4 renamed to 9 becomes "9,7,9".
    auto pieces = common::GETSTRWORDSDELIMITERALLOWEMPTY(row.edges, ',');
    bool changed = false;
    for (auto& p : pieces)
        if (graphInt(p) == oldEdge) {
            p = std::to_string(newEdge);
            changed = true;
        }
    if (!changed) return false;
    std::string text;
    for (std::size_t k = 0; k < pieces.size(); ++k) text += (k ? "," : "") + pieces[k];
    row.edges = text;
    return true;
}

common::OXGPOINT3D graphPoint(const std::string& text) { return routePoint(text); }

// The tag, without its blanks in front, begins with "STRAIGHT" in any case.
bool startsStraight(std::string_view tag) {
    const std::size_t b = tag.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    constexpr std::string_view word = "STRAIGHT";
    if (tag.size() - b < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char c = tag[b + k];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != word[k]) return false;
    }
    return true;
}

// Entries 1..stated all there: the whole count holds. Otherwise the counted
// read of the file gives the count and names the missing entry.
int countedEntries(const RouteGraphFile& graph, const std::string& file, int stated, const app::COUNTEDENTRYOF& entry) {
    // Entries are numbered from 1. An entry with an empty key stands for a whole section, any
    // other for one key in its section. A negative count skips the loop and returns 0, which
    // callers accept because they compare against max(stated, 0).
    int present = 0;
    while (present < stated) {
        const app::COUNTEDENTRY e = entry(present + 1);
        if (e.key.empty() ? !graph.hasSection(e.section) : !graph.hasKey(e.section, e.key)) break;
        ++present;
    }
    return present == std::max(stated, 0) ? present : app::COUNTEDENTRIES(file, stated, entry);
}

}  // namespace

common::OXGPOINT3D routePoint(std::string_view text) {
    // Empty pieces are skipped and do not hold a place: "1,,2" sets X to 1 and Y to 2. Coordinates
    // that are not given keep the point's defaults, and anything after the third number is
    // ignored.
    common::OXGPOINT3D p;
    if (common::isEmptyText(text)) return p;
    double* coords[3] = {&p._XFX, &p._XFY, &p._XFZ};
    std::size_t filled = 0;
    while (filled < 3 && !text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        if (!word.empty()) *coords[filled++] = num::val(word);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return p;
}

bool OXTRNODECONNECTOR::CLONE(const OXTRNODECONNECTOR& other) {
    *this = other;
    return true;
}

// Reads the two point members, not their texts, so both must be set first, as ADDEDGE does.
bool OXTREDGE::CALCLENGTH() {
    _XFLENGTH = common::OXGDISTANCE3D(_XOPOINTFROM, _XOPOINTTO);
    return true;
}

OXTRNODE::OXTRNODE() : _XODEVICE(std::make_shared<OXTRDEVICE>()) {}

// The slope runs from the node's own CAD point to the edge's far end, so the edge must already be
// turned to lead away from the node.
bool OXTRNODE::CALCSLOPEANGLE(OXTREDGE& edge) const {
    edge._XFSLOPE = common::OXGGRAD(common::OXGANGLE3D(_XOINSPOINTCAD, edge._XOPOINTTO));
    return true;
}

// Appends the row's edge turned so that it starts at this node. The node's _XOINSPOINTCAD must be
// set beforehand, since it decides the direction. Only the row's FROM point is compared; when it
// differs, the ends are swapped and the edge is marked inverted.
bool OXTRNODE::ADDEDGE(const OXTREDGEROW& row) {
    OXTREDGE edge;
    edge._XIINDEX = row.index;
    edge._XITYPE = row.type;
    const common::OXGPOINT3D from = graphPoint(row.from);
    if (from.POINTEQUAL(_XOINSPOINTCAD)) {
        edge._XCPOINTFROM = row.from;
        edge._XCPOINTTO = row.to;
        edge._XOPOINTFROM = from;
        edge._XOPOINTTO = graphPoint(row.to);
    } else {
        edge._XLINVERTEDDIRECTION = true;
        edge._XCPOINTFROM = row.to;
        edge._XCPOINTTO = row.from;
        edge._XOPOINTFROM = graphPoint(row.to);
        edge._XOPOINTTO = from;
    }
    // The first row with a non-empty text wins, so the order of the node's edge list decides which
    // device and tag the node gets.
    if (_XCDEFAULTDEVICE.empty() && !row.device.empty()) _XCDEFAULTDEVICE = row.device;
    if (_XCIDSTRING.empty() && !row.tag.empty()) _XCIDSTRING = row.tag;
    double angle = common::OXGGRAD(common::OXGANGLE2D(edge._XOPOINTFROM, edge._XOPOINTTO));
    // Brings the angle into 0 up to but not including 360, so -90 becomes 270. The second test is
    // still needed after the first: a tiny negative angle plus 360 can round to exactly 360.
    if (angle < 0) angle += 360.0;
    if (angle >= 360.0) angle -= 360.0;
    edge._XFANGLE = angle;
    edge._XFANGLECAD = angle;
    edge.CALCLENGTH();
    edge._XFSLOPE = 0;
    // The slope is worked out only when the heights differ. The flag belongs to the node, so one
    // sloping edge sets it for good.
    if (edge._XOPOINTFROM._XFZ != edge._XOPOINTTO._XFZ) {
        _XLHASSLOPE = true;
        CALCSLOPEANGLE(edge);
    }
    edge._XFOFFSET1 = row.offset1;
    edge._XFOFFSET2 = row.offset2;
    edge._XCHANDLE = row.handle;
    edge._XIMODEL = row.model;
    edge._XIMODELIN = row.model;
    // The edge takes only a tag that begins with the straight word, whereas the node above takes
    // the first non-empty tag of whatever kind.
    if (startsStraight(row.tag)) edge._XCIDSTRING = row.tag;
    edge._XFROUTINGANGLE = row.routingAngle;
    _XAEDGES.push_back(std::move(edge));
    return true;
}

// Having no graph in either folder counts as success with empty lists; false means a graph was
// found but its counts did not hold. Edges are read before nodes, and the nodes are not tried when
// the edges fall short.
bool OXTRDBGEN::IMPORTCADDATA() {
    _XANODEROWS.clear();
    _XAEDGEROWS.clear();
    std::string file = fs::join(fs::resolvePath(folders_.temp), "CSSGEN.CAD").string();
    if (folders_.temp.empty() || !common::FINDFILE(file))
        file = folders_.project.empty() ? std::string()
                                        : fs::join(fs::resolvePath(folders_.project), "CGEN.CAD").string();
    if (file.empty() || !common::FINDFILE(file)) {
        // No graph: an empty run.
        _XAEDGEMAP.clear();
        _XAFITTINGHANDLES.clear();
        _XIGENMODE = 0;
        _XFGENANGLE = 0;
        return true;
    }
    // The file read once: a graph the CAD side rewrites meanwhile is never
    // read half old, half new.
    const app::OYINIFILE ini(file);
    const RouteGraphFile graph(ini.CFILE());
    _XIGENMODE = graph.integer("GENERAL", "GENMODE", 0);
    _XFGENANGLE = graph.number("GENERAL", "Angle", 0);
    // A graph that ends short of its counts is not half used: nothing is built of it.
    if (IMPORTEDGES(graph, ini.CFILE()) && IMPORTNODES(graph, ini.CFILE())) return true;
    // Both imports may have stored rows before they failed, for example nodes 1 and 2 when node 3
    // lacks an edge entry, so all four lists are emptied.
    _XAEDGEROWS.clear();
    _XANODEROWS.clear();
    _XAEDGEMAP.clear();
    _XAFITTINGHANDLES.clear();
    return false;
}

// Rows that are present are stored even when the count falls short; the result tells the caller to
// discard them. Only the offsets are multiplied by the unit factor here, while the points stay as
// the file's text.
bool OXTRDBGEN::IMPORTEDGES(const RouteGraphFile& graph, const std::string& file) {
    _XAFITTINGHANDLES.clear();
    const int stated = graph.integer("EDGES", "HOWMANY", 0);
    const int n = countedEntries(graph, file, stated, [](int i) {
        return app::COUNTEDENTRY{"EDGE_" + std::to_string(i), {}};
    });
    _XAEDGEROWS.reserve(_XAEDGEROWS.size() + static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const std::string s = "EDGE_" + std::to_string(i);
        OXTREDGEROW row;
        row.index = graph.integer(s, "INDEX", 0);
        row.type = graph.integer(s, "TYPE", 0);
        row.from = graph.text(s, "FROM");
        row.to = graph.text(s, "TO");
        row.offset1 = graph.number(s, "OFFSET1", 0) * _XIUNITFACTOR;
        row.offset2 = graph.number(s, "OFFSET2", 0) * _XIUNITFACTOR;
        row.handle = graph.text(s, "HANDLE", "0");
        row.model = graph.integer(s, "MODEL", 0);
        row.routingAngle = graph.number(s, "ROUTINGANGLE", 0);
        row.device = graph.text(s, "DEVICE");
        row.tag = graph.text(s, "TAG");
        row.fittingHandle = graph.text(s, "FITTINGHANDLE");
        // A row that names a fitting is registered whether or not its ends match the fitting's two
        // points. The match, in either direction, only decides whether the row is the reference
        // edge.
        if (!row.fittingHandle.empty()) {
            const std::string p1 = graph.text("FITTINGS", row.fittingHandle + "_P1");
            const std::string p2 = graph.text("FITTINGS", row.fittingHandle + "_P2");
            // Full texts only: a cut point never counts as the same point.
            row.reference = (row.from == p1 && row.to == p2) || (row.from == p2 && row.to == p1);
            ADDFITTINGHANDLE(row.index, row.fittingHandle, p1, p2);
        }
        _XAEDGEROWS.push_back(std::move(row));
    }
    return n == std::max(stated, 0);
}

// Fills the node rows and the edge map together. A node's id is its number in the file, not its
// place in the list: if node 2 is skipped, the rows hold ids 1 and 3. On false, earlier nodes
// remain stored for the caller to clear.
bool OXTRDBGEN::IMPORTNODES(const RouteGraphFile& graph, const std::string& file) {
    _XAEDGEMAP.clear();
    const int stated = graph.integer("NODES", "HOWMANY", 0);
    const int m = countedEntries(graph, file, stated, [](int k) {
        return app::COUNTEDENTRY{"NODE_" + std::to_string(k), {}};
    });
    if (m != std::max(stated, 0)) return false;
    _XANODEROWS.reserve(_XANODEROWS.size() + static_cast<std::size_t>(m));
    _XAEDGEMAP.reserve(_XAEDGEROWS.size());
    std::vector<int> edges;
    std::vector<std::string> list;
    for (int k = 1; k <= m; ++k) {
        const std::string s = "NODE_" + std::to_string(k);
        const std::string point = graph.text(s, "COORDINATE");
        const int edgesStated = graph.integer(s, "HOWMANY", 0);
        const int count = countedEntries(graph, file, edgesStated, [&s](int j) {
            return app::COUNTEDENTRY{s, "EDGE_" + std::to_string(j)};
        });
        if (count != std::max(edgesStated, 0)) return false;
        edges.clear();
        for (int j = 1; j <= count; ++j) edges.push_back(graphInt(graph.text(s, "EDGE_" + std::to_string(j), "0")));
        // Two or more numbers all alike: the CAD side's loop on one run.
        if (!DIFFERENTVALUESINARRAY(edges)) continue;
        list.clear();
        for (int e : edges) {
            list.push_back(std::to_string(e));
            ADDNODETOEDGEMAP(e, k);
        }
        std::string text;
        for (const auto& e : list) text += (text.empty() ? "" : ",") + e;
        _XANODEROWS.push_back({k, point, text, point});
    }
    return true;
}

// Takes a position counted from 1, not a node id, and expects a fresh node because edges are
// appended to it. It returns false for a position out of range or when no listed edge is known; in
// the latter case the node's id and points are already filled in.
bool OXTRDBGEN::GETNODEDATABYINDEX(int i, OXTRNODE& node) {
    if (i < 1 || i > INODES()) return false;
    const OXTRNODEROW& row = _XANODEROWS[i - 1];
    node._XIID = row.id;
    node._XCINSPOINT = row.point;
    node._XOINSPOINT = graphPoint(row.point);
    node._XCINSPOINTCAD = row.pointCad;
    // Equal texts are parsed once. The CAD point must be ready before the edges are added, as
    // ADDEDGE compares against it.
    node._XOINSPOINTCAD = row.pointCad == row.point ? node._XOINSPOINT : graphPoint(row.pointCad);
    node._XAEDGES.reserve(static_cast<std::size_t>(std::count(row.edges.begin(), row.edges.end(), ',')) + 1);
    forEachEdgePiece(row.edges, [&](std::string_view piece) {
        // Numbers without an edge row are passed over silently.
        if (const OXTREDGEROW* edge = edgeRowByNumber(graphInt(piece))) node.ADDEDGE(*edge);
    });
    if (node._XAEDGES.empty()) return false;
    for (OXTREDGE& edge : node._XAEDGES) {
        // An edge with equal X and Y at both ends has no direction in plan, so it borrows one from
        // a neighbour. This waits until all edges are added, because the neighbour may come later
        // in the list.
        if (edge._XOPOINTFROM._XFX == edge._XOPOINTTO._XFX && edge._XOPOINTFROM._XFY == edge._XOPOINTTO._XFY) {
            double deg = common::OXGGRAD(GETALTERNATIVEANGLE(node, edge));
            // The borrowed angle ends up above -180 and up to 180, so 270 becomes -90. Such an
            // edge can therefore sort ahead of the others, whose angles start at 0.
            deg = std::remainder(deg, 360.0);
            if (deg <= -180.0) deg += 360.0;
            edge._XFANGLE = deg;
            edge._XFANGLECAD = deg;
        }
    }
    // Edges with equal angles keep the order of the node's list, so the choice of the first edge
    // is repeatable.
    std::stable_sort(node._XAEDGES.begin(), node._XAEDGES.end(),
                     [](const OXTREDGE& a, const OXTREDGE& b) { return a._XFANGLECAD < b._XFANGLECAD; });
    // Copied before the loop, which sets the first edge's own angle to 0. Angles of 90, 180 and
    // 270 become 0, 90 and 180, while _XFANGLECAD keeps the unshifted values.
    const double first = node._XAEDGES.front()._XFANGLE;
    for (OXTREDGE& edge : node._XAEDGES) edge._XFANGLE -= first;
    // The edge with the smallest CAD angle supplies the device's input values, so this must follow
    // the sort.
    const OXTREDGE& run = node._XAEDGES.front();
    OXTRDEVICE& device = *node._XODEVICE;
    device._XCHANDLE = run._XCHANDLE;
    device._XITYPE = run._XITYPE;
    device._XIMODELIN = run._XIMODELIN;
    device._XCIDSTRING = run._XCIDSTRING;
    device._XCDEVICEIN = run._XCDEVICE;
    device._XFOFFSET1IN = run._XFOFFSET1;
    device._XFOFFSET2IN = run._XFOFFSET2;
    // A device named by one of the edge rows takes precedence over the code derived from the first
    // edge.
    const std::string code = !node._XCDEFAULTDEVICE.empty() ? node._XCDEFAULTDEVICE : GETOZ(run);
    SPLITOZ(code, node);
    node._XCOZ = BUILDOZ(node._XITYPE, node._XIMODEL);
    return true;
}

// Takes a position counted from 1, not the edge's INDEX. Unlike the node look-up, a bad position
// throws std::out_of_range. Only the point texts are copied; the parsed points, length and angles
// are not worked out here.
bool OXTRDBGEN::GETEDGEDATABYINDEX(int i, OXTREDGE& edge) const {
    const OXTREDGEROW& row = _XAEDGEROWS.at(i - 1);
    edge._XIINDEX = row.index;
    edge._XITYPE = row.type;
    edge._XCPOINTFROM = row.from;
    edge._XCPOINTTO = row.to;
    edge._XFOFFSET1 = row.offset1;
    edge._XFOFFSET2 = row.offset2;
    edge._XCHANDLE = row.handle;
    edge._XIMODEL = row.model;
    edge._XCDEVICE = row.device;
    edge._XCIDSTRING = row.tag;
    edge._XCFITTINGHANDLE = row.fittingHandle;
    edge._XLREFERENCEEDGE = row.reference;
    return true;
}

// Looks up by the row's INDEX value. The pointer leads into _XAEDGEROWS and must not be kept
// across a change to that list.
const OXTREDGEROW* OXTRDBGEN::edgeRowByNumber(int number) const {
    const std::size_t at = edgeRowByNumber_.find(_XAEDGEROWS, number, [](const OXTREDGEROW& r) { return r.index; });
    return at == FirstIndex<int>::npos ? nullptr : &_XAEDGEROWS[at];
}

// The first node to name an edge opens a row with 0 as the second end; a later one overwrites the
// second end. Nodes 1 and 3 naming edge 5 leave (5, 1, 3).
bool OXTRDBGEN::ADDNODETOEDGEMAP(int edge, int node) {
    const std::size_t at = edgeMapByEdge_.find(_XAEDGEMAP, edge, [](const OXTREDGEMAPROW& r) { return r.edge; });
    if (at != FirstIndex<int>::npos) {
        _XAEDGEMAP[at].second = node;
        return true;
    }
    _XAEDGEMAP.push_back({edge, node, 0});
    return true;
}

// An edge already in the map gets this node as its second end, even if the node is its first end
// already, so repeating the call for one node changes the map.
bool OXTRDBGEN::BUILDEDGEMAP(const OXTRNODE& node) {
    for (const auto& e : node._XAEDGES) ADDNODETOEDGEMAP(e._XIINDEX, node._XIID);
    return true;
}

// An unknown edge gives an empty list. A known one gives two entries, the second being 0 while
// only one node has named it.
std::vector<int> OXTRDBGEN::GETEDGENODES(int edge) const {
    const std::size_t at = edgeMapByEdge_.find(_XAEDGEMAP, edge, [](const OXTREDGEMAPROW& r) { return r.edge; });
    if (at == FirstIndex<int>::npos) return {};
    return {_XAEDGEMAP[at].first, _XAEDGEMAP[at].second};
}

// Joins the two edges that meet at the node into one. For node 2 with rows (5, 1, 2) and (6, 2,
// 3), the first names it as second end, so the roles swap: row 5 becomes (5, 1, 3), node rows
// listing 6 now list 5, and row 6 is erased. With fewer than two rows naming the node, nothing
// changes and the result is still true.
bool OXTRDBGEN::DELETENODEFROMEDGEMAP(int node) {
    auto names = [&](const OXTREDGEMAPROW& r) { return r.first == node || r.second == node; };
    auto a = std::find_if(_XAEDGEMAP.begin(), _XAEDGEMAP.end(), names);
    if (a == _XAEDGEMAP.end()) return true;
    auto b = std::find_if(std::next(a), _XAEDGEMAP.end(), names);
    if (b == _XAEDGEMAP.end()) return true;
    if (a->second == node) std::swap(a, b);
    auto other = [&](const OXTREDGEMAPROW& r) { return r.first == node ? r.second : r.first; };
    // Both far ends are read before either row is rewritten, since afterwards the node can no
    // longer be told apart in them.
    const int v = other(*a);
    const int u = other(*b);
    auto replace = [&](OXTREDGEMAPROW& r, int by) {
        if (r.first == node)
            r.first = by;
        else if (r.second == node)
            r.second = by;
    };
    replace(*b, v);
    replace(*a, u);
    // Must come before the erase, which invalidates both iterators.
    REPLACEEDGE(a->edge, b->edge);
    _XAEDGEMAP.erase(a);
    edgeMapByEdge_.reset();
    return true;
}

void OXTRDBGEN::takeOutJoins(const std::function<bool(const OXTRNODE&)>& isJoin) {
    // The same steps as removing the joins one by one (the node row erased,
    // DELETENODEFROMEDGEMAP, REPLACEEDGE), with two indexes in place of the
    // walks: the map rows that name a node, and the node rows that list an
    // edge number. Removed rows are marked and dropped together at the end.
    // The indexes may hold rows that no longer name the node or list the
    // number; every use checks the row itself.
    const std::size_t nodeCount = _XANODEROWS.size();
    // Marking instead of erasing keeps every position fixed, which both indexes and the positions
    // passed to GETNODEDATABYINDEX rely on.
    std::vector<char> nodeGone(nodeCount, 0), mapGone(_XAEDGEMAP.size(), 0);
    std::unordered_map<int, std::vector<std::size_t>> mapRowsOfNode;
    mapRowsOfNode.reserve(nodeCount);
    // Positions are kept ascending and without repeats, so the first two valid ones are the same
    // rows a walk from the front would find.
    auto noteMapRow = [&](int node, std::size_t at) {
        std::vector<std::size_t>& rows = mapRowsOfNode[node];
        const auto it = std::lower_bound(rows.begin(), rows.end(), at);
        if (it == rows.end() || *it != at) rows.insert(it, at);
    };
    for (std::size_t at = 0; at < _XAEDGEMAP.size(); ++at) {
        noteMapRow(_XAEDGEMAP[at].first, at);
        noteMapRow(_XAEDGEMAP[at].second, at);
    }
    std::unordered_map<int, std::vector<std::size_t>> nodeRowsOfEdge;
    nodeRowsOfEdge.reserve(_XAEDGEMAP.size());
    for (std::size_t at = 0; at < nodeCount; ++at)
        forEachEdgePiece(_XANODEROWS[at].edges,
                         [&](std::string_view piece) { nodeRowsOfEdge[graphInt(piece)].push_back(at); });

    auto replaceEdge = [&](int oldEdge, int newEdge) {
        if (oldEdge == newEdge) return;
        // The list is moved out first because the erase destroys it. A row that listed the old
        // number twice appears here twice, but the first visit renames both, so the second reports
        // no change and the row is gained once.
        std::vector<std::size_t> rows = std::move(nodeRowsOfEdge[oldEdge]);
        nodeRowsOfEdge.erase(oldEdge);
        std::vector<std::size_t>& gaining = nodeRowsOfEdge[newEdge];
        for (const std::size_t at : rows) {
            if (!nodeGone[at] && renameEdgeInRow(_XANODEROWS[at], oldEdge, newEdge)) gaining.push_back(at);
        }
    };

    // Each node is built afresh from its row, so it sees earlier renames. With edges 5, 6 and 7 in
    // a chain through joins 2 and 3, removing 2 turns node 3's list "6,7" into "5,7", and removing
    // 3 then leaves edge 5 alone.
    for (std::size_t i = 0; i < nodeCount; ++i) {
        OXTRNODE node;
        if (!GETNODEDATABYINDEX(static_cast<int>(i) + 1, node) || !isJoin(node)) continue;
        nodeGone[i] = 1;
        const int id = node._XIID;
        auto names = [&](const OXTREDGEMAPROW& r) { return r.first == id || r.second == id; };
        std::size_t found[2];
        int count = 0;
        for (const std::size_t at : mapRowsOfNode[id])
            if (!mapGone[at] && names(_XAEDGEMAP[at]) && count < 2) found[count++] = at;
        // The node row stays removed even when fewer than two map rows name the node; only the
        // joining of edges is left out.
        if (count < 2) continue;
        std::size_t a = found[0], b = found[1];
        if (_XAEDGEMAP[a].second == id) std::swap(a, b);
        auto other = [&](const OXTREDGEMAPROW& r) { return r.first == id ? r.second : r.first; };
        const int v = other(_XAEDGEMAP[a]);
        const int u = other(_XAEDGEMAP[b]);
        auto replace = [&](OXTREDGEMAPROW& r, int by) {
            if (r.first == id)
                r.first = by;
            else if (r.second == id)
                r.second = by;
        };
        replace(_XAEDGEMAP[b], v);
        replace(_XAEDGEMAP[a], u);
        // The surviving row now names a node it was not filed under. Without this entry, a later
        // removal of that node would miss the row.
        noteMapRow(v, b);
        replaceEdge(_XAEDGEMAP[a].edge, _XAEDGEMAP[b].edge);
        mapGone[a] = 1;
    }

    std::size_t keep = 0;
    for (std::size_t at = 0; at < nodeCount; ++at)
        if (!nodeGone[at]) {
            // Rows close up in their old order; the test avoids moving a row onto itself.
            if (keep != at) _XANODEROWS[keep] = std::move(_XANODEROWS[at]);
            ++keep;
        }
    _XANODEROWS.resize(keep);
    keep = 0;
    for (std::size_t at = 0; at < _XAEDGEMAP.size(); ++at)
        if (!mapGone[at]) _XAEDGEMAP[keep++] = _XAEDGEMAP[at];
    _XAEDGEMAP.resize(keep);
    // Rows have shifted, so positions held by the look-up no longer fit.
    edgeMapByEdge_.reset();
}

// Renames in the node rows only; the edge rows and the edge map are left as they are.
bool OXTRDBGEN::REPLACEEDGE(int oldEdge, int newEdge) {
    for (auto& row : _XANODEROWS) (void)renameEdgeInRow(row, oldEdge, newEdge);
    return true;
}

// Returns radians, taken from the first other edge whose ends differ, plus a quarter turn at a
// node of three edges and a half turn otherwise. With that edge at 0 degrees the result is 90 or
// 180 degrees. The flag forces the half turn, and without a usable edge the result is 0.
double OXTRDBGEN::GETALTERNATIVEANGLE(const OXTRNODE& node, const OXTREDGE& edge, bool quarterTurnOff) {
    for (const OXTREDGE& other : node._XAEDGES) {
        if (other._XIINDEX == edge._XIINDEX) continue;
        if (other._XOPOINTFROM.POINTEQUAL(other._XOPOINTTO)) continue;
        const double turn = node._XAEDGES.size() == 3 && !quarterTurnOff ? 90.0 : 180.0;
        return common::OXGANGLE2D(other._XOPOINTFROM, other._XOPOINTTO) + common::OXGRAD(turn);
    }
    return 0.0;
}

}  // namespace tamo::raceways

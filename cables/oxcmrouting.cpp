/*
 * Turns stored raceway segments into a graph of numbered nodes and finds the chain of handles that
 * connects two segments. The graph has to be filled first, from a drawing database or through
 * ADDSEGMENT; both take node numbers from nodeFor and let addEdge keep the indexes. FINDWAY then
 * runs FINDWAYS, which leaves node paths in hits_, and BUILDWAYS, which turns them into edges with
 * a total length in ways_ and writes the shortest one's handles to result_. Ways hold pointers
 * into edges_, so they are valid only while no edge is added or removed.
 */
#include "cables/oxcmrouting.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "common/numtext.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

using objects::OXI;

namespace {

constexpr const char* kRoutingSection = "tamoCAD Settings";
// Equal distances join: keeps a distance of exactly the tolerance inside
// despite the binary fractions.
constexpr double kRoutingSlack = 1e-9;

app::OYINIFILE routingSettings() {
    const app::OYSETUP* setup = app::appObject();
    return app::OYINIFILE(setup ? setup->CINIFILE() : std::string("MVLT.INI"));
}

// A missing key is recognised by the marker default, so a stored 0 counts as a setting and is not
// replaced by def. Fractions are cut off, 12.9 gives 12, and a value that is not finite gives 0.
int routingLimit(const char* key, int def) {
    app::OYINIFILE ini = routingSettings();
    const std::string text = ini.GETDATA(kRoutingSection, key, Value("TAMO_NIL")).textOr();
    if (text == "TAMO_NIL") {
        // Written out so that the setting can be found and changed; the default holds either way.
        (void)ini.PUTDATA(kRoutingSection, key, std::to_string(def));
        return def;
    }
    const double v = num::val(text);
    return std::isfinite(v) ? static_cast<int>(v) : 0;
}

std::string routingTrimmedNumber(double v) {
    std::string s = num::str(v, 30, 4);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

double routingRound2(double v) { return num::roundHalfAway(v, 2); }

}  // namespace

int GETTRMMAXHITS() { return routingLimit("TRM_MAXHITS", 50); }
int GETTRMMAXTRIES() { return routingLimit("TRM_MAXTRIES", 100); }
bool GETTRMINFO() { return routingSettings().GETBOOLVALUE(kRoutingSection, "TRM_INFO", false); }

OXCMROUTING::OXCMROUTING() { tolerance_ = app::isUsEdition() ? 0.1 : 0.3; }

OXCMROUTING::OXCMROUTING(objects::OXIDOC* db) : OXCMROUTING() {
    clearGraph();
    if (!db || !db->_XODB) return;
    app::OXDBSERVER& t = *db->_XODB;
    const int order = t.order();
    // The loop stops at the first record of another type, so it needs an order that keeps equal
    // RECID values together. The order found on entry is put back after the loop.
    t.setOrder(1);
    const std::string type(objects::OXIDOC::KRECIDTR);
    for (bool ok = t.seek(type); ok && !t.eof(); t.skip()) {
        if (t.getString("RECID", true) != type) break;
        if (t.deleted()) continue;
        objects::OXIOBJECT o;
        o.READFROMDB(*db);
        OXGPOINT3D p1, p2;
        p1.FROMSTRING(o.GETPROPVALUE(OXI::KPROPCADCOORD1));
        p2.FROMSTRING(o.GETPROPVALUE(OXI::KPROPCADCOORD2));
        // The edge weight is the stored length property, not the distance between the two points.
        ADDSEGMENT(o.GETPROPVALUE(OXI::KPROPCADHANDLE), num::val(o.GETPROPVALUE(OXI::KPROPCADLENGTH)), p1, p2);
    }
    t.setOrder(order);
    // Only nodeFor needs the coordinates; the search works on node numbers alone.
    coords_.clear();
    grid_.clear();
}

void OXCMROUTING::INIT() { tolerance_ = app::isUsEdition() ? 0.1 : 0.3; }

bool OXCMROUTING::BUILDKNOTENUNDKANTEN3D() {
    // The segments are taken out before clearGraph empties records_; ADDSEGMENT fills the list
    // again.
    const auto records = std::move(records_);
    clearGraph();
    for (const auto& r : records) ADDSEGMENT(r.handle, r.length, r.first, r.second);
    coords_.clear();
    grid_.clear();
    return true;
}

bool OXCMROUTING::BUILDKNOTENUNDKANTEN() {
    // Planar: one node per pair of x and y rounded to two decimals, z ignored.
    const auto records = std::move(records_);
    clearGraph();
    std::map<std::pair<double, double>, RoutingNode> seen;
    // Points at (1, 2, 0) and (1, 2, 5) share a node here, while a 3D build with the default
    // tolerance keeps them apart. No tolerance applies, so x values of 1.00 and 1.01 give two
    // nodes.
    auto node = [&](const OXGPOINT3D& p) {
        const auto key = std::make_pair(routingRound2(p._XFX), routingRound2(p._XFY));
        auto [it, fresh] = seen.emplace(key, 0);
        if (fresh) {
            // Node numbers start at 1, and each new node gets its edge list at once because
            // addEdge indexes nodeEdges_ by number minus one.
            it->second = static_cast<RoutingNode>(++nodes_);
            nodeEdges_.emplace_back();
        }
        return it->second;
    };
    for (const auto& r : records) {
        OXCMROUTINGKANTE e;
        e._XCTRHANDLE = r.handle;
        e._XFLENGTH = r.length;
        e._XSIKNOTENVON = node(r.first);
        e._XSIKNOTENNACH = node(r.second);
        addEdge(std::move(e));
    }
    // addEdge does not touch records_, so the list emptied by clearGraph is put back for the next
    // rebuild.
    records_ = records;
    return true;
}

// Keeps tolerance_, so a 3D rebuild joins points by the value currently set.
void OXCMROUTING::clearGraph() {
    nodes_ = 0;
    edges_.clear();
    byHandle_.clear();
    nodeEdges_.clear();
    records_.clear();
    coords_.clear();
    grid_.clear();
    matrix_.clear();
}

// Different cells may share a key. That only adds candidates to a bucket, because nodeFor measures
// the distance before it accepts a node.
long long OXCMROUTING::cellKey(long long cx, long long cy) const { return cx * 73856093LL ^ cy * 19349663LL; }

// The match region is a cylinder, not a sphere: plan distance and height are tested separately.
// With a tolerance of 0.3, offsets of 0.2, 0.2 and 0.3 match, since the plan distance is about
// 0.28, although the spatial distance is about 0.41.
int OXCMROUTING::SEEKCOORD(const std::vector<OXGPOINT3D>& coords, double x, double y, double z) const {
    x = routingRound2(x), y = routingRound2(y), z = routingRound2(z);
    for (std::size_t i = 0; i < coords.size(); ++i) {
        const double dx = x - coords[i]._XFX, dy = y - coords[i]._XFY;
        if (std::sqrt(dx * dx + dy * dy) <= tolerance_ + kRoutingSlack &&
            std::fabs(z - coords[i]._XFZ) <= tolerance_ + kRoutingSlack)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// A node stays at the point that created it and does not move when others join. With a tolerance
// of 0.3 and points at x = 0, 0.3 and 0.6, the second joins node 1, but the third is 0.6 away from
// it and becomes node 2. The result therefore depends on the order of the segments.
RoutingNode OXCMROUTING::nodeFor(double x, double y, double z) {
    // The same answer as SEEKCOORD over the coordinate list, through cells of
    // the tolerance's size: the smallest matching node number wins.
    // Cells a little wider than the tolerance: a match is never more than one cell away.
    const double cell = tolerance_ > 0 ? tolerance_ + 1e-6 : 1.0;
    const double rx = routingRound2(x), ry = routingRound2(y), rz = routingRound2(z);
    // Cells cover x and y only; points stacked above each other share a bucket and are told apart
    // by the z test.
    const long long cx = static_cast<long long>(std::floor(rx / cell));
    const long long cy = static_cast<long long>(std::floor(ry / cell));
    RoutingNode best = 0;
    for (long long i = cx - 1; i <= cx + 1; ++i)
        for (long long j = cy - 1; j <= cy + 1; ++j) {
            auto it = grid_.find(cellKey(i, j));
            if (it == grid_.end()) continue;
            for (RoutingNode n : it->second) {
                // Buckets are visited by cell, not by node number, so the smallest match has to be
                // tracked across all nine.
                if (best != 0 && n >= best) continue;
                // Node n is read from coords_[n - 1], which requires coords_ and nodes_ to grow in
                // step during a build.
                const OXGPOINT3D& c = coords_[static_cast<std::size_t>(n) - 1];
                const double dx = rx - c._XFX, dy = ry - c._XFY;
                if (std::sqrt(dx * dx + dy * dy) <= tolerance_ + kRoutingSlack &&
                    std::fabs(rz - c._XFZ) <= tolerance_ + kRoutingSlack)
                    best = n;
            }
        }
    if (best != 0) return best;
    // The point is stored unrounded; only the point being looked up is rounded.
    coords_.emplace_back(x, y, z);
    const auto n = static_cast<RoutingNode>(++nodes_);
    nodeEdges_.emplace_back();
    grid_[cellKey(static_cast<long long>(std::floor(x / cell)), static_cast<long long>(std::floor(y / cell)))]
        .push_back(n);
    if (app::debugOutputWanted())
        app::settingsLinks().debugOutput("X: " + routingTrimmedNumber(x) + "Y: " + routingTrimmedNumber(y) +
                                         "Z: " + routingTrimmedNumber(z));
    return n;
}

void OXCMROUTING::ADDSEGMENT(const std::string& handle, double length, const OXGPOINT3D& first,
                             const OXGPOINT3D& second) {
    OXCMROUTINGKANTE e;
    e._XCTRHANDLE = handle;
    e._XFLENGTH = length;
    e._XSIKNOTENVON = nodeFor(first._XFX, first._XFY, first._XFZ);
    e._XSIKNOTENNACH = nodeFor(second._XFX, second._XFY, second._XFZ);
    records_.push_back({handle, length, first, second});
    addEdge(std::move(e));
}

void OXCMROUTING::addEdge(OXCMROUTINGKANTE e) {
    const std::size_t index = edges_.size();
    edges_.push_back(std::move(e));
    const OXCMROUTINGKANTE& added = edges_.back();
    // emplace leaves an existing entry alone, so a repeated handle keeps pointing to its first
    // edge, while the later edges still take part in the graph.
    byHandle_.emplace(added._XCTRHANDLE, index);
    nodeEdges_[static_cast<std::size_t>(added._XSIKNOTENVON) - 1].push_back(index);
    // A segment whose ends fell into one node is listed once, not twice, in that node's edges.
    if (added._XSIKNOTENNACH != added._XSIKNOTENVON)
        nodeEdges_[static_cast<std::size_t>(added._XSIKNOTENNACH) - 1].push_back(index);
}

// The pointer refers to an element of edges_ and is lost as soon as another edge is added.
const OXCMROUTINGKANTE* OXCMROUTING::GETKANTEBYHANDLE(const std::string& handle) const {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : &edges_[it->second];
}

// Direction does not matter. Of several edges between the same two nodes, the one added first is
// returned.
const OXCMROUTINGKANTE* OXCMROUTING::GETKANTEBYKNOTEN(RoutingNode a, RoutingNode b) const {
    if (a < 1 || static_cast<std::size_t>(a) > nodes_) return nullptr;
    for (std::size_t i : nodeEdges_[static_cast<std::size_t>(a) - 1]) {
        const OXCMROUTINGKANTE& e = edges_[i];
        if ((e._XSIKNOTENVON == a && e._XSIKNOTENNACH == b) || (e._XSIKNOTENVON == b && e._XSIKNOTENNACH == a))
            return &e;
    }
    return nullptr;
}

// Neighbours come in the order their edges were added, each once even with parallel edges. This
// order decides which path FINDWAYS extends first and so which of two equally long routes wins.
std::vector<RoutingNode> OXCMROUTING::GETVERBINDUNGENOHNEKNOTENNVIAKANTEN(
    RoutingNode node, const std::vector<RoutingNode>& excluded) const {
    std::vector<RoutingNode> out;
    if (node < 1 || static_cast<std::size_t>(node) > nodes_) return out;
    for (std::size_t i : nodeEdges_[static_cast<std::size_t>(node) - 1]) {
        const OXCMROUTINGKANTE& e = edges_[i];
        const RoutingNode other = e._XSIKNOTENVON == node ? e._XSIKNOTENNACH : e._XSIKNOTENVON;
        if (std::find(excluded.begin(), excluded.end(), other) != excluded.end()) continue;
        if (std::find(out.begin(), out.end(), other) != out.end()) continue;
        out.push_back(other);
    }
    return out;
}

// One shared node is enough: for a target edge 4-5, the step 3 to 4 already counts. The search
// thus ends when it touches the target, and FINDWAY appends the target's handle if it is not the
// last one.
bool OXCMROUTING::ISTKANTE(RoutingNode a, RoutingNode b, const OXCMROUTINGKANTE& edge) {
    return a == edge._XSIKNOTENVON || a == edge._XSIKNOTENNACH || b == edge._XSIKNOTENVON || b == edge._XSIKNOTENNACH;
}

// The matrix is symmetric, and row or column i stands for node i + 1; GETVERBINDUNGEN converts
// columns back to node numbers. It takes a cell for every pair of nodes, so it grows with the
// square of the node count.
OXCMROUTING& OXCMROUTING::BUILDADJAZENZMATRIX() {
    matrix_.assign(nodes_, std::vector<bool>(nodes_, false));
    for (const auto& e : edges_) {
        const auto f = static_cast<std::size_t>(e._XSIKNOTENVON) - 1,
                   t = static_cast<std::size_t>(e._XSIKNOTENNACH) - 1;
        matrix_[f][t] = true;
        matrix_[t][f] = true;
    }
    return *this;
}

std::vector<int> OXCMROUTING::GETVERBINDUNGEN(const std::vector<bool>& row) {
    std::vector<int> out;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i]) out.push_back(static_cast<int>(i) + 1);
    return out;
}

std::vector<int> OXCMROUTING::GETVERBINDUNGENOHNEKNOTENN(const std::vector<bool>& row,
                                                         const std::vector<int>& excluded) {
    std::vector<int> out;
    for (int i : GETVERBINDUNGEN(row))
        if (std::find(excluded.begin(), excluded.end(), i) == excluded.end()) out.push_back(i);
    return out;
}

// Works without the avoided segments: BUILDWAYS drops those paths later, so they still count
// towards both limits here. Example with edges 1-2, 2-3, 2-4 and target 4-5, starting at 1: the
// path {1,2} grows to {1,2,3} and branches to {1,2,4}, which is a hit. {1,2,3} has no further
// neighbour, so the search ends and returns 2 paths.
int OXCMROUTING::FINDWAYS(RoutingNode start, RoutingNode, const OXCMROUTINGKANTE& target,
                          const std::vector<RoutingNode>&) {
    const int maxHits = GETTRMMAXHITS();
    const int maxTries = GETTRMMAXTRIES();
    hits_.clear();
    std::vector<std::vector<RoutingNode>> paths;
    std::vector<bool> closed;
    for (RoutingNode v : GETVERBINDUNGENOHNEKNOTENNVIAKANTEN(start, {})) {
        paths.push_back({start, v});
        const bool hit = ISTKANTE(start, v, target);
        closed.push_back(hit);
        if (hit) hits_.push_back(paths.back());
    }
    // The casts keep the comparison signed; a negative limit would otherwise convert to a huge
    // unsigned number and never be exceeded. The test is strict, so a limit of 100 paths stops at
    // the 101st.
    auto overLimit = [&] {
        return static_cast<long long>(hits_.size()) > maxHits || static_cast<long long>(paths.size()) > maxTries;
    };
    bool changed = true;
    while (changed) {
        changed = false;
        // Branches added during this pass wait for the next one, so open paths grow by one step
        // per pass.
        const std::size_t existing = paths.size();
        for (std::size_t i = 0; i < existing; ++i) {
            if (closed[i]) continue;
            const RoutingNode u = paths[i].back();
            std::vector<RoutingNode> excluded;
            // Leaves out the node just come from, which stops a path from turning straight back.
            // Longer circles are caught by the revisit test.
            if (paths[i].size() >= 2) excluded.push_back(paths[i][paths[i].size() - 2]);
            const std::vector<RoutingNode> next = GETVERBINDUNGENOHNEKNOTENNVIAKANTEN(u, excluded);
            if (next.empty()) continue;
            changed = true;
            // The path itself is extended with the first neighbour below, so the branches need a
            // copy of its state before that step.
            const std::vector<RoutingNode> before = next.size() > 1 ? paths[i] : std::vector<RoutingNode>();
            const RoutingNode n1 = next.front();
            // A path that returns to one of its own nodes is closed. This bounds path length by
            // the node count and lets the outer loop end even in a graph with circles.
            if (std::find(paths[i].begin(), paths[i].end(), n1) != paths[i].end()) closed[i] = true;
            paths[i].push_back(n1);
            if (ISTKANTE(u, n1, target)) {
                closed[i] = true;
                hits_.push_back(paths[i]);
            }
            for (std::size_t k = 1; k < next.size(); ++k) {
                std::vector<RoutingNode> branch = before;
                const bool revisit = std::find(before.begin(), before.end(), next[k]) != before.end();
                branch.push_back(next[k]);
                const bool hit = ISTKANTE(u, next[k], target);
                paths.push_back(std::move(branch));
                closed.push_back(revisit || hit);
                if (hit) hits_.push_back(paths.back());
                if (overLimit()) return static_cast<int>(paths.size());
            }
        }
    }
    return static_cast<int>(paths.size());
}

// Expects avoidNodes as consecutive pairs, two nodes per avoided segment, as FINDWAY fills it.
bool OXCMROUTING::BUILDWAYS(const std::vector<RoutingNode>& avoidNodes) {
    result_.clear();
    if (hits_.empty()) return false;
    std::vector<const OXCMROUTINGKANTE*> avoided;
    for (std::size_t i = 0; i + 1 < avoidNodes.size(); i += 2)
        if (const auto* e = GETKANTEBYKNOTEN(avoidNodes[i], avoidNodes[i + 1])) avoided.push_back(e);
    ways_.clear();
    for (const auto& path : hits_) {
        OXCMROUTINGWAY way;
        bool dropped = false;
        for (std::size_t i = 0; i + 1 < path.size() && !dropped; ++i) {
            const OXCMROUTINGKANTE* e = GETKANTEBYKNOTEN(path[i], path[i + 1]);
            if (!e) {
                dropped = true;
                break;
            }
            // Segments are compared by their nodes, not their handles, so avoiding one of several
            // parallel segments rules out the whole connection between these two nodes.
            for (const auto* a : avoided)
                if (a->_XSIKNOTENVON == e->_XSIKNOTENVON && a->_XSIKNOTENNACH == e->_XSIKNOTENNACH) dropped = true;
            if (dropped) break;
            way._XAKANTEN.push_back(e);
            way._XFLENGTH += e->_XFLENGTH;
        }
        if (!dropped) ways_.push_back(std::move(way));
    }
    if (ways_.empty()) return false;
    // Stable with a strict comparison: equally long routes keep the order found.
    std::stable_sort(ways_.begin(), ways_.end(),
                     [](const OXCMROUTINGWAY& a, const OXCMROUTINGWAY& b) { return a._XFLENGTH < b._XFLENGTH; });
    for (const auto* e : ways_.front()._XAKANTEN) result_.push_back(e->_XCTRHANDLE);
    return true;
}

// The limits are read from the settings again here, while the other figures come from the last
// search.
std::string OXCMROUTING::statisticsText() const {
    return app::_T("Maximale Wege:") + " " + std::to_string(GETTRMMAXTRIES()) + "\r\n" + app::_T("Gegangene Wege:") +
           " " + std::to_string(lastTries_) + "\r\n" + app::_T("Maximale Treffer:") + " " +
           std::to_string(GETTRMMAXHITS()) + "\r\n" + app::_T("Treffer:") + " " + std::to_string(hits_.size()) +
           "\r\n" + app::_T("Zeit:") + " " + num::toText(lastSeconds_, 2);
}

// ARESULT belongs to this call only when it returns true; an unknown handle ends the call before
// the search and leaves the earlier result in place.
bool OXCMROUTING::FINDWAY(const std::string& startHandle, const std::string& targetHandle,
                          const std::vector<std::string>& avoidHandles, app::WindowHandle owner) {
    const OXCMROUTINGKANTE* start = GETKANTEBYHANDLE(startHandle);
    const OXCMROUTINGKANTE* target = GETKANTEBYHANDLE(targetHandle);
    if (!start || !target) return false;
    std::vector<RoutingNode> avoidNodes;
    for (const auto& h : avoidHandles) {
        // Start and target are never avoided, even when the caller lists them.
        if (h == startHandle || h == targetHandle) continue;
        const OXCMROUTINGKANTE* e = GETKANTEBYHANDLE(h);
        if (!e) return false;
        avoidNodes.push_back(e->_XSIKNOTENVON);
        avoidNodes.push_back(e->_XSIKNOTENNACH);
    }
    const auto t0 = std::chrono::steady_clock::now();
    lastTries_ = FINDWAYS(start->_XSIKNOTENVON, start->_XSIKNOTENNACH, *target, avoidNodes);
    lastSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The return value is not needed: result_ is empty exactly when no route was left, and the
    // statistics box is shown in that case too.
    BUILDWAYS(avoidNodes);
    if (GETTRMINFO())
        app::MBOX(owner, statisticsText(), "Info", gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    if (result_.empty()) return false;
    // The search begins at one end node of the start segment and ends at a node of the target, so
    // either segment may be absent from the path. With start A (1-2), C (2-4) and target D (4-5),
    // the path {1,2,4} gives A, C, and D is added.
    if (result_.front() != startHandle) result_.insert(result_.begin(), startHandle);
    if (result_.back() != targetHandle) result_.push_back(targetHandle);
    return true;
}

}  // namespace tamo::cables

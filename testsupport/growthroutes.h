#pragma once
// A route graph of a chosen size for the fitting generator, shared by its
// growth benchmark and the test that pins the generator's output on the same
// input: the master-data folder with a small device table and the graph file
// "CSSGEN.CAD" the CAD side writes into the exchange folder. Deterministic:
// the same size gives the same files on every run and machine.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "platform/dbf/dbf.h"
#include "raceways/oxtrdbgen.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

namespace tamo::testsupport::growth {

// The folders of a generator run on the synthetic graph.
struct RouteGraphFolders {
    std::filesystem::path master, project, temp;
    raceways::RwEngineFolders engineFolders() const {
        return {master.string(), project.string(), temp.string(), {}, false};
    }
};

namespace detail {

inline std::string routePoint(double x, double y, double z = 0) { return common::OXGPOINT3D(x, y, z).ASSTRING(); }

struct RouteEdge {
    int index;
    std::string from, to;
    double offset1, offset2;
};

}  // namespace detail

// A comb of about n edges under `dir`: a spine of straight runs along x with
// a branch north at every joint that turns east at its top, so the spine's
// joints take tees, the branches' corners bends and the free ends caps.
// Every seventh spine run lies off its centre line (offsets 100 and 200);
// edges and nodes are stored in a shuffled order. The device table holds a
// tee, a bend, a cap and a straight tray of width 300. With `joins`, each
// spine run is drawn as two runs in line, so half of the spine's nodes are
// pass-through joins that leave the graph before the fitting search.
[[nodiscard]] inline bool routeGraphProject(const RouteGraphFolders& f, int n, bool joins = false) {
    using detail::routePoint;
    for (const auto& d : {f.master, f.project, f.temp}) std::filesystem::create_directories(d);
    testsupport::writeAll(f.master / "RACEWAY.INI", "[Settings]\r\nLocalCache=0\r\n");
    testsupport::writeAll(f.master / "CSSGEN.INI", "[SETTINGS]\r\nDEBUG=0\r\n");
    for (const char* name : {"RACEWAY.DBF", "RACEWAY.DBT", "RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"})
        std::filesystem::remove(f.master / name);
    { raceways::OXTRDBGEN maker(f.engineFolders()); }
    {
        struct Part {
            const char* oz;
            int group, connects;
            const char* props;
            const char* drawing;
        };
        const Part parts[] = {
            {"02000001001", 1, 3, "0,300,60,150\r\n90,300,60,150\r\n180,300,60,150\r\n", "TEE"},
            {"02000001002", 1, 2, "0,300,60,150\r\n90,300,60,150\r\n", "BEND"},
            {"02000001003", 1, 1, "0,300,60,0", "CAP"},
            {"02000001004", 2, 2, "300,60,10000\r\n300,60,10000", "STRAIGHT"},
        };
        dbf::Table t;
        if (!t.open((f.master / "RACEWAY.DBF").string(), dbf::Share::Exclusive)) return false;
        for (const Part& p : parts)
            if (!t.appendBlank() || !t.putString("OZ", p.oz) || !t.putNumber("DEV_GROUP", p.group) ||
                !t.putNumber("CONNECTS", p.connects) || !t.putMemo("PROPS", p.props) ||
                !t.putMemo("DRAWING", p.drawing) || !t.putString("DESCR", p.drawing))
                return false;
        if (!t.commit()) return false;
    }
    for (const char* name : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) std::filesystem::remove(f.master / name);

    const int per = joins ? 4 : 3;
    const int units = std::max(1, (n + per - 1) / per);
    std::vector<detail::RouteEdge> edges;
    std::vector<std::pair<std::string, std::vector<int>>> nodes;
    // The spine run that ends at the next joint.
    auto spineEnd = [&](int k) { return per * k + (joins ? 4 : 1); };
    for (int k = 0; k < units; ++k) {
        const double x = k * 6.0;
        const int spine = per * k + 1, branch = per * k + 2, top = per * k + 3;
        const bool off = k % 7 == 3;
        const double o1 = off ? 100.0 : 150.0, o2 = off ? 200.0 : 150.0;
        if (joins) {
            edges.push_back({spine, routePoint(x, 0), routePoint(x + 3, 0), o1, o2});
            edges.push_back({spineEnd(k), routePoint(x + 3, 0), routePoint(x + 6, 0), o1, o2});
            nodes.push_back({routePoint(x + 3, 0), {spine, spineEnd(k)}});
        } else {
            edges.push_back({spine, routePoint(x, 0), routePoint(x + 6, 0), o1, o2});
        }
        edges.push_back({branch, routePoint(x, 0), routePoint(x, 3), 150, 150});
        edges.push_back({top, routePoint(x, 3), routePoint(x + 2, 3), 150, 150});
        std::vector<int> joint;
        if (k > 0) joint.push_back(spineEnd(k - 1));
        joint.push_back(spine);
        joint.push_back(branch);
        nodes.push_back({routePoint(x, 0), joint});
        nodes.push_back({routePoint(x, 3), {branch, top}});
        nodes.push_back({routePoint(x + 2, 3), {top}});
    }
    nodes.push_back({routePoint(units * 6.0, 0), {spineEnd(units - 1)}});
    shuffle(edges, 1311u);
    shuffle(nodes, 1312u);

    std::ostringstream out;
    out << "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=" << edges.size() << "\r\n";
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto& e = edges[i];
        out << "[EDGE_" << i + 1 << "]\r\nINDEX=" << e.index << "\r\nTYPE=200\r\nMODEL=1\r\nFROM=" << e.from
            << "\r\nTO=" << e.to << "\r\nOFFSET1=" << e.offset1 << "\r\nOFFSET2=" << e.offset2
            << "\r\nHANDLE=" << e.index << "F\r\n";
    }
    out << "[NODES]\r\nHowMany=" << nodes.size() << "\r\n";
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        out << "[NODE_" << k + 1 << "]\r\nCoordinate=" << nodes[k].first << "\r\nHowMany=" << nodes[k].second.size()
            << "\r\n";
        for (std::size_t j = 0; j < nodes[k].second.size(); ++j)
            out << "EDGE_" << j + 1 << "=" << nodes[k].second[j] << "\r\n";
    }
    testsupport::writeAll(f.temp / "CSSGEN.CAD", out.str());
    return true;
}

// The generator's answer to the CAD side: the file "CSSGEN.DB" as written.
inline std::uint64_t routeGraphDigest(const RouteGraphFolders& f) {
    Digest d;
    d.add(testsupport::readAll(f.temp / "CSSGEN.DB"));
    return d.value();
}

}  // namespace tamo::testsupport::growth

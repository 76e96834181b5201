#pragma once
// The device search tests: an engine on a master-data folder of its own,
// device tables written through the table layer, and route graphs as the
// CAD side writes them.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/tests/rwfixture.h"

namespace search_test {

namespace stdfs = std::filesystem;
using tamo::common::OXGPOINT3D;

constexpr double kSearchPi = 3.141592653589793;

inline std::string pt(double x, double y, double z = 0) { return OXGPOINT3D(x, y, z).ASSTRING(); }

inline OXGPOINT3D parsed(const std::string& text) {
    OXGPOINT3D p;
    p.FROMSTRING(text);
    return p;
}

// The point one unit away in plan towards `degrees`, rising by `slope` degrees.
inline std::string toward(double degrees, double slope = 0) {
    // Rounded, so that the main directions are exact.
    auto r = [](double v) { return std::round(v * 1e12) / 1e12; };
    const double a = degrees * kSearchPi / 180;
    return pt(r(std::cos(a)), r(std::sin(a)), std::tan(slope * kSearchPi / 180));
}

// One record of the device table.
struct Row {
    std::string oz;
    int group = 1;
    int connects = 2;
    std::string props = {};
    std::string id = {};
    std::string descr = {};
    std::string drawing = {};
    std::string drawing2d = {};
    std::string prodCode = {};
    std::string unit = {};
    double quant = 0;
    std::string ilines = {};
    std::string attribs = {};
};

struct Edge {
    int index;
    std::string from, to;
    double offset1 = 150, offset2 = 150;
    int model = 1;
    std::string tag = {};
    std::string device = {};
};

struct Node {
    std::string point;
    std::vector<int> edges;
};

class SearchEnv : public raceway_test::RacewayEnv {
protected:
    void SetUp() override {
        RacewayEnv::SetUp();
        master_ = folder_->path() / "master";
        project_ = folder_->path() / "project";
        for (const auto& d : {master_, project_}) stdfs::create_directories(d);
        tamo::testsupport::writeAll(master_ / "RACEWAY.INI", "[Settings]\r\nLocalCache=0\r\n");
        tamo::testsupport::writeAll(master_ / "CSSGEN.INI", "[SETTINGS]\r\nDEBUG=0\r\n");
    }
    tamo::raceways::RwEngineFolders folders() const {
        return {master_.string(), project_.string(), temp_.string(), {}, false};
    }
    // The master device table with these records, in this order; its index
    // files are built anew when the next engine opens it.
    void table(const std::vector<Row>& rows) {
        for (const char* f : {"RACEWAY.DBF", "RACEWAY.DBT", "RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"})
            stdfs::remove(master_ / f);
        { tamo::raceways::OXTRDBGEN maker(folders()); }
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), tamo::dbf::Share::Exclusive));
        for (const Row& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putNumber("DEV_GROUP", r.group));
            EXPECT_TRUE(t.putNumber("CONNECTS", r.connects));
            EXPECT_TRUE(t.putMemo("PROPS", r.props));
            EXPECT_TRUE(t.putString("IDSTRING", r.id));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putMemo("DRAWING", r.drawing));
            EXPECT_TRUE(t.putMemo("DRAWING_2D", r.drawing2d));
            EXPECT_TRUE(t.putString("PROD_CODE", r.prodCode));
            EXPECT_TRUE(t.putString("UNIT", r.unit));
            EXPECT_TRUE(t.putNumber("QUANT", r.quant));
            EXPECT_TRUE(t.putMemo("ILINES", r.ilines));
            EXPECT_TRUE(t.putMemo("ATTRIBS", r.attribs));
            ASSERT_TRUE(t.commit());
        }
        t.close();
        for (const char* f : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) stdfs::remove(master_ / f);
    }
    // The project's generator settings.
    void settings(const std::string& text) { tamo::testsupport::writeAll(project_ / "CSSGEN.INI", text); }
    // The route graph of the exchange folder.
    void graph(const std::vector<Edge>& edges, const std::vector<Node>& nodes, int mode = 0) {
        std::ostringstream f;
        f << "[GENERAL]\r\nGENMODE=" << mode << "\r\n[EDGES]\r\nHowMany=" << edges.size() << "\r\n";
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            f << "[EDGE_" << i + 1 << "]\r\nINDEX=" << e.index << "\r\nTYPE=200\r\nMODEL=" << e.model
              << "\r\nFROM=" << e.from << "\r\nTO=" << e.to << "\r\nOFFSET1=" << e.offset1
              << "\r\nOFFSET2=" << e.offset2 << "\r\nHANDLE=" << e.index << "F\r\n";
            if (!e.tag.empty()) f << "TAG=" << e.tag << "\r\n";
            if (!e.device.empty()) f << "DEVICE=" << e.device << "\r\n";
        }
        f << "[NODES]\r\nHowMany=" << nodes.size() << "\r\n";
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            f << "[NODE_" << k + 1 << "]\r\nCoordinate=" << nodes[k].point << "\r\nHowMany=" << nodes[k].edges.size()
              << "\r\n";
            for (std::size_t j = 0; j < nodes[k].edges.size(); ++j)
                f << "EDGE_" << j + 1 << "=" << nodes[k].edges[j] << "\r\n";
        }
        tamo::testsupport::writeAll(temp_ / "CSSGEN.CAD", f.str());
    }
    // A node at the origin with one run towards each direction (degrees,
    // rise in degrees, width); the runs' ID string and default device.
    void star(const std::vector<std::vector<double>>& runs, const std::string& tag = {},
              const std::string& device = {}) {
        std::vector<Edge> edges;
        Node centre{pt(0, 0), {}};
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const int index = static_cast<int>(k) + 1;
            const double width = runs[k].size() > 2 ? runs[k][2] : 300;
            edges.push_back({index, pt(0, 0), toward(runs[k][0], runs[k].size() > 1 ? runs[k][1] : 0), width / 2,
                             width / 2, 1, tag, device});
            centre.edges.push_back(index);
        }
        graph(edges, {centre});
    }
    // The first node of the graph, as the run prepares it.
    static tamo::raceways::OXTRNODE firstNode(tamo::raceways::OXTRDBGEN& engine, double rotation = 0) {
        engine.IMPORTCADDATA();
        tamo::raceways::OXTRNODE node;
        node._XFROTATION = rotation;
        engine.GETNODEDATABYINDEX(1, node);
        return node;
    }

    stdfs::path master_, project_;
};

}  // namespace search_test

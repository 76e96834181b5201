// The shipped raceway device table: built by the device database generator
// from the readable import file, it holds the parts the demo catalogue's
// fittings and straights are looked up by.
#include "tools/mkmasterdata/builder.h"

#include "app/tables/oopendbf.h"
#include "app/tests/lang_testenv.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "raceways/oxtrdbbuilder.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/rwdata.h"

#include <fmt/format.h>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include "common/numtext.h"

using namespace lang_test;
using namespace tamo::raceways;

namespace {

class ShippedRacewayDevices : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string()));
    }
};

TEST_F(ShippedRacewayDevices, CatalogueFittingsAndStraightsAreFound) {
    OXTRDBGEN engine(RwEngineFolders{md.string(), {}, {}, {}, false});
    ASSERT_NE(engine._XSIRC, -1);
    struct Case {
        const char* tag;
        double width;
        int connections;
    };
    for (const Case& c : std::vector<Case>{{"BEND90_1", 100, 2},
                                           {"BEND90_1", 300, 2},
                                           {"RED_1", 100, 2},
                                           {"RED_1", 200, 2},
                                           {"INSERT_1", 300, 2},
                                           {"JOIN_PSP_1", 200, 2}}) {
        auto variant = std::make_shared<RWPRODUCTVARIANT>();
        variant->_XCID = "1";
        variant->_XCPRODUCTID = "0001";
        variant->_XFWIDTH = c.width;
        variant->_XFHEIGHT = 60;
        RWFITTING fitting;
        fitting._XOPRODUCTVARIANT = variant;
        fitting._XCTAG = c.tag;
        EXPECT_TRUE(engine.GETFITTINGDATA(fitting)) << c.tag << " " << c.width;
        EXPECT_EQ(fitting._XICONNECTIONS, c.connections) << c.tag;
    }
    auto straight = std::make_shared<OXTRDEVICE>();
    straight->_XITYPE = 1;
    straight->_XIMODEL = 1;
    EXPECT_TRUE(engine.SEARCHTRAYSINDB(straight, 300));
    EXPECT_EQ(straight->_XCDRAWING, "RKS60_300_S");
    EXPECT_GT(straight->_XFLENGTH, 0);

    // The info lines of the insertion unit came from their own file.
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((md / "RACEWAY.DBF").string(), tamo::dbf::Share::Shared));
    int withLines = 0;
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getMemo("DRAWING") == "RKS60_300_EE") {
            EXPECT_EQ(t.getMemo("ILINES").rfind("[BEGIN]\r\n-125,0,0\r\n", 0), 0u);
            ++withLines;
        }
    EXPECT_EQ(withLines, 1);
}

// The single-fitting builder reads a bend's angle from its tag ("BEND<angle>_"):
// every bend of the shipped catalogue names an angle, and the devices of
// that tag turn by it.
TEST_F(ShippedRacewayDevices, BendTagsNameTheAngleOfTheirDevices) {
    RWDATA data(md.string());
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((md / "RACEWAY.DBF").string(), tamo::dbf::Share::Shared));
    int bends = 0;
    for (const auto& def : data._XAFITTINGDEFS) {
        if (def->_XCTAG.rfind("BEND", 0) != 0) continue;
        ++bends;
        const double angle = OXTRDBBUILDER::GETBENDANGLEFROMIDSTRING(def->_XCTAG);
        EXPECT_GT(angle, 0) << def->_XCTAG;
        int devices = 0;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.getString("IDSTRING", true) != def->_XCTAG) continue;
            ++devices;
            // The connectors' angles lead each PROPS line; the last one is the turn.
            double turn = 0;
            for (const std::string& line : tamo::common::MEMO2ARRAYCRLF(t.getMemo("PROPS")))
                if (!line.empty()) turn = tamo::num::leadingNumber(line.substr(0, line.find(',')));
            EXPECT_EQ(turn, angle) << t.getMemo("DRAWING");
        }
        EXPECT_GT(devices, 0) << def->_XCTAG;
    }
    EXPECT_GT(bends, 0);
}

// The demo's two routes along the back wall (7.5 m and 11 m, 300 wide), in
// the edition's drawing unit: straights of 3 m (9.84 ft) give the same seven
// parts in every edition.
class EditionRacewayDevices : public LangEnv, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditionRacewayDevices, TheDemoRoutesTakeTheSameStraightsInEveryEdition) {
    const std::string edition = GetParam();
    const bool us = edition == "US";
    ASSERT_TRUE(
        tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string(), {}, edition));
    // The sizes in the edition's unit, read back from the table and the catalogue.
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((md / "RACEWAY.DBF").string(), tamo::dbf::Share::Shared));
    std::map<std::string, std::string> props, lines;
    for (t.goTop(); !t.eof(); t.skip()) {
        props[tamo::common::trimSpaces(t.getMemo("DRAWING"))] = t.getMemo("PROPS");
        lines[tamo::common::trimSpaces(t.getMemo("DRAWING"))] = t.getMemo("ILINES");
    }
    t.close();
    // The reducer's info lines: their two sides add up to its two sizes
    // exactly as the catalogue names them, which is how the router finds the
    // size it continues with.
    std::set<double> sizes;
    const auto reducer = tamo::common::MEMO2ARRAYCRLF(lines["RKS60_300_200_R"]);
    for (std::size_t i = 0; i + 7 < reducer.size(); ++i)
        if (tamo::common::trimSpaces(reducer[i]) == "[BEGIN]")
            sizes.insert(tamo::num::val(reducer[i + 5].c_str()) + tamo::num::val(reducer[i + 6].c_str()));
    EXPECT_EQ(sizes, (us ? std::set<double>{7.87, 11.81} : std::set<double>{200, 300})) << lines["RKS60_300_200_R"];
    EXPECT_EQ(props["RKS60_300_S"], us ? "11.81,2.36,118.11\r\n" : "300,60,3000\r\n") << edition;
    EXPECT_EQ(props["RKS60_300_B90"].substr(0, 2), "0,");
    EXPECT_NE(props["RKS60_300_B90"].find(us ? "90,11.81,2.36,9.84" : "90,300,60,250"), std::string::npos)
        << props["RKS60_300_B90"];
    EXPECT_EQ(tamo::profile::getString(md / "RACEWAY.INI", "SYSTEM1_1", "V3_W", ""), us ? "11.81" : "300");

    const stdfs::path project = root / "project", exchange = root / "exchange";
    stdfs::create_directories(project);
    stdfs::create_directories(exchange);
    const double k = us ? 1 / 0.3048 : 1.0;
    const auto at = [&](double x, double y) { return fmt::format("{:.4f},{:.4f},0", x * k, y * k); };
    const std::string off = us ? "OFFSET1=5.905\r\nOFFSET2=5.905\r\n" : "OFFSET1=150\r\nOFFSET2=150\r\n";
    const std::string a = at(0.5, 5.5), b = at(8, 5.5), c = at(19, 5.5);
    std::ofstream(exchange / "CSSGEN.CAD", std::ios::binary)
        << "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=2\r\n[EDGE_1]\r\nINDEX=1\r\nTYPE=1\r\nMODEL=1\r\nFROM=" << a
        << "\r\nTO=" << b << "\r\n"
        << off << "HANDLE=2B0\r\n[EDGE_2]\r\nINDEX=2\r\nTYPE=1\r\nMODEL=1\r\nFROM=" << b << "\r\nTO=" << c << "\r\n"
        << off << "HANDLE=2B1\r\n[NODES]\r\nHowMany=3\r\n[NODE_1]\r\nCoordinate=" << a
        << "\r\nHowMany=1\r\nEDGE_1=1\r\n[NODE_2]\r\nCoordinate=" << b
        << "\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n[NODE_3]\r\nCoordinate=" << c << "\r\nHowMany=1\r\nEDGE_1=2\r\n";
    OXTRDBGEN engine(RwEngineFolders{md.string(), project.string(), exchange.string(), {}, us});
    ASSERT_NE(engine._XSIRC, -1);
    ASSERT_TRUE(engine.GENDATA());
    std::ifstream in(exchange / "CSSGEN.DB", std::ios::binary);
    std::map<std::string, int> parts;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("PCODE=", 0) == 0) ++parts[line.substr(6)];
    }
    EXPECT_EQ(parts, (std::map<std::string, int>{{"RKS-300-S", 7}})) << edition;
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionRacewayDevices, ::testing::Values("DE", "US", "UK"));

}  // namespace

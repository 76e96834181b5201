// The shipped raceway device table: built by the device database generator
// from the readable import file, it holds the parts the demo catalogue's
// fittings and straights are looked up by.
#include "tools/mkmasterdata/builder.h"

#include "app/tests/lang_testenv.h"
#include "common/strings.h"
#include "app/oopendbf.h"
#include "platform/dbf/dbf.h"
#include "raceways/oxtrdbbuilder.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/rwdata.h"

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
    for (const Case& c : std::vector<Case>{{"BEND90_1", 100, 2}, {"BEND90_1", 300, 2}, {"RED_1", 100, 2},
                                           {"RED_1", 200, 2}, {"INSERT_1", 300, 2}, {"JOIN_PSP_1", 200, 2}}) {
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
                if (!line.empty()) turn = std::stod(line.substr(0, line.find(',')));
            EXPECT_EQ(turn, angle) << t.getMemo("DRAWING");
        }
        EXPECT_GT(devices, 0) << def->_XCTAG;
    }
    EXPECT_GT(bends, 0);
}

}  // namespace

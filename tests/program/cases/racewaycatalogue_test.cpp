// The raceway catalogue of the demo installation, where the program finds
// it: "RACEWAY.INI" in the master-data folder, written by the master-data
// tool. The program itself starts with the raceway prompt texts installed.
#include <gtest/gtest.h>

#include "raceways/rwdata.h"
#include "raceways/rwprompt.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramRaceways, DemoMasterDataHoldsTheCatalogue) {
    Program p("raceways", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string master = p.layout().data() + "/METADATA";
    raceways::RWDATA data(master);
    // The trays and the trunking.
    ASSERT_EQ(data._XASYSTEMS.size(), 2u);
    EXPECT_EQ(data._XASYSTEMS[0]->IHOWMANYPRODUCTS(), 2);
    EXPECT_EQ(data._XASYSTEMS[1]->IHOWMANYPRODUCTS(), 1);
    EXPECT_TRUE(data.GETDEFAULTS("1", "0001", 200, "BEND90_1"));
    EXPECT_EQ(data._XIDEFSYSTEM, 2);
    EXPECT_EQ(data._XIDEFVARIANT, 2);
    EXPECT_EQ(data._XIDEFFITTING, 2);
    EXPECT_EQ(raceways::RWPROMPT(master).GETPARTDESCRBYTAG("RED_1_200_100"), "Reduzierstück");

    ASSERT_TRUE(p.start(false)) << p.problem();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

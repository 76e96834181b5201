// The shipped attribute definitions, read where the program looks for them.
#include "tools/mkmasterdata/builder.h"

#include "app/tests/lang_testenv.h"
#include "objects/docmanlinks.h"
#include "objects/uda.h"
#include "objects/udaset.h"

using namespace lang_test;
using namespace tamo::objects;

namespace {

// Builds the master data for each test, then loads the main and room attribute lists from it and
// derives the sets from each list. Counts are asserted before members are looked up, so a wrong
// list stops the test early.
class ShippedAttributes : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string()));
    }
};

TEST_F(ShippedAttributes, MainListAndRoomListWithTheirSets) {
    auto main = docManLinks().createAttributeList("UDA");
    ASSERT_EQ(main->IHOWMANY(), 11);
    EXPECT_EQ(main->_XCLIGHTING_UDAPRODUCT, "LUM_PRODUCT");
    EXPECT_EQ(main->SEEKATT("MOUNTING")->_XACOLLECTION.size(), 4u);
    UDASETS sets(*main);
    ASSERT_EQ(sets.IHOWMANY(), 2);
    EXPECT_EQ(sets.GETSETBYNAME("lighting")->_XOUDAS->IHOWMANY(), 4);
    // The panel set holds what the panel schedules' settings name.
    const auto panel = sets.GETSETBYNAME("Panel");
    // Fatal, because the loop below dereferences the set.
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> names;
    for (const auto& a : panel->_XOUDAS->_XAATTRIBS) names.push_back(a->_XCNAME);
    // Vector equality compares order, count and exact spelling, so renaming or reordering an
    // attribute in the shipped data fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"Circuits", "Phases", "Demand Factor", "Demand Factor 2",
                                               "Demand Factor 2 Threshold", "Additonal Load", "VoltageCalc"}));

    ASHRAEUDAS rooms;
    ASSERT_EQ(rooms.IHOWMANY(), 6);
    // The key comes from the list object itself, which ties the name the code looks up to the
    // shipped data.
    EXPECT_EQ(rooms.SEEKATT(rooms._XCHEIGHTUDA)->_XCDSPNAME, "Raumhöhe");
    UDASETS roomSets(rooms, rooms._XCINIFILE);
    ASSERT_EQ(roomSets.IHOWMANY(), 1);
    // Six matches the list's own count above.
    EXPECT_EQ(roomSets.GETSETBYNAME(rooms._XCSETROOM)->_XOUDAS->IHOWMANY(), 6);
}

}  // namespace

#include "objects/oxregiondata.h"

#include <gtest/gtest.h>

namespace tamo::objects {
namespace {

TEST(RegionData, AttributeBlockAsRead) {
    struct Case {
        const char* data;
        const char* uda;
    };
    const Case cases[] = {
        {"[REGION]\r\n0,0\r\n[ENDREGION]\r\n[UDA]\r\n3001=A\r\n3002=1\r\n[END_UDA]\r\n", "3001=A\r\n3002=1\r\n"},
        // Lines ended by LF alone come back with CR LF.
        {"[UDA]\n3001=A\n[END_UDA]", "3001=A\r\n"},
        // No end marker: nothing.
        {"[UDA]\r\n3001=A\r\n", ""},
        // No start marker: from the first line.
        {"3001=A\r\n3002=1\r\n[END_UDA]\r\nrest\r\n", "3001=A\r\n3002=1\r\n"},
        {"", ""},
        {"[UDA]\r\n[END_UDA]\r\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OXREGIONDATA(c.data).GETUDA(), c.uda) << c.data;
}

TEST(RegionData, NewAttributeBlockReplacesTheOldAndKeepsTheRest) {
    struct Case {
        const char* data;
        const char* expected;
    };
    const Case cases[] = {
        // The outline stays byte for byte, the block moves to the end.
        {"[UDA]\r\n3001=OLD\r\n[END_UDA]\r\n[REGION]\n0,0\n[ENDREGION]\n",
         "[REGION]\n0,0\n[ENDREGION]\n[UDA]\r\n3001=A\r\n3002=1\r\n[END_UDA]\r\n"},
        {"", "[UDA]\r\n3001=A\r\n3002=1\r\n[END_UDA]\r\n"},
        {"Notiz", "Notiz\r\n[UDA]\r\n3001=A\r\n3002=1\r\n[END_UDA]\r\n"},
        // A stray opening marker goes; an outline before a block missing its start stays.
        {"x\r\n[UDA]\r\n", "x\r\n[UDA]\r\n3001=A\r\n3002=1\r\n[END_UDA]\r\n"},
        {"[REGION]\r\n1,1\r\n[ENDREGION]\r\n3001=OLD\r\n[END_UDA]\r\n",
         "[REGION]\r\n1,1\r\n[ENDREGION]\r\n[UDA]\r\n3001=A\r\n3002=1\r\n[END_UDA]\r\n"},
    };
    for (const auto& c : cases) {
        OXREGIONDATA r(c.data);
        r.SETUDA(std::vector<std::string>{"3001=A", "3002=1"});
        EXPECT_EQ(r._XCDATA, c.expected) << c.data;
        EXPECT_EQ(r.GETUDA(), "3001=A\r\n3002=1\r\n");
        OXREGIONDATA t(c.data);
        t.SETUDA("3001=A\r\n3002=1");
        EXPECT_EQ(t._XCDATA, c.expected) << c.data;
    }
}

TEST(RegionData, OutlineIsThereWhenItsBlockHoldsALine) {
    struct Case {
        const char* data;
        bool region;
    };
    const Case cases[] = {
        {"[REGION]\r\n0,0\r\n[ENDREGION]\r\n", true},
        {"[UDA]\r\n[END_UDA]\r\n  [REGION]\n5,5\n", true},
        {"[REGION]\r\n   \r\n[ENDREGION]\r\n0,0\r\n", false},
        {"[REGION]\r\n", false},
        {"0,0\r\n[ENDREGION]\r\n", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(OXREGIONDATA(c.data).HASREGION(), c.region) << c.data;
}

}  // namespace
}  // namespace tamo::objects

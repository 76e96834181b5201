#include "objects/oxregiondata.h"

#include <gtest/gtest.h>

#include "objects/docmanlinks.h"
#include "objects/uda.h"
#include "testsupport/testsupport.h"

namespace tamo::objects {
namespace {

const char* kSquareOutline = "[REGION]\r\n0.00\r\n0,0,0\r\n10,0,0\r\n10,10,0\r\n0,10,0\r\n0,0,0\r\n[ENDREGION]\r\n";

std::vector<std::string> pointTexts(const std::vector<common::OXGPOINT3D>& points) {
    std::vector<std::string> out;
    for (const auto& p : points) out.push_back(p.ASSTRING());
    return out;
}

// Reading: the block as the first start and first end line give it.
TEST(RegionData, ReadingFollowsTheFirstMarkers) {
    struct Case {
        const char* data;
        const char* region;
        bool has;
        std::vector<std::string> points;
        double area;
    };
    const Case cases[] = {
        {"", "", false, {}, 0},
        {kSquareOutline,
         "0.00\r\n0,0,0\r\n10,0,0\r\n10,10,0\r\n0,10,0\r\n0,0,0\r\n",
         true,
         {"0,0,0", "10,0,0", "10,10,0", "0,10,0"},
         100},
        // One, two and three content lines: the orientation and closing
        // vertex are not read, so only three lines give a vertex.
        {"[REGION]\r\n0.00\r\n[ENDREGION]\r\n", "0.00\r\n", true, {}, 0},
        {"[REGION]\r\n0.00\r\n1,1,0\r\n[ENDREGION]\r\n", "0.00\r\n1,1,0\r\n", true, {}, 0},
        {"[REGION]\r\n0.00\r\n1,1,0\r\n1,1,0\r\n[ENDREGION]\r\n", "0.00\r\n1,1,0\r\n1,1,0\r\n", true, {"1,1,0"}, 0},
        // A start line may go on; a blank before the marker makes it no marker.
        {"[REGION]x\r\n0\r\n2,2\r\n[ENDREGION]\r\n", "0\r\n2,2\r\n", true, {}, 0},
        {" [REGION]\r\n0\r\n2,2\r\n[ENDREGION]\r\n", "", false, {}, 0},
        // Dangling markers and an end before the start read as nothing.
        {"[REGION]\r\n0\r\n1,1\r\n", "", false, {}, 0},
        {"0\r\n1,1\r\n[ENDREGION]\r\n", "", false, {}, 0},
        {"[ENDREGION]\r\n[REGION]\r\n0\r\n1,1\r\n[ENDREGION]\r\n", "", false, {}, 0},
        // Blank lines only: there, but no outline.
        {"[REGION]\r\n  \r\n\t\r\n[ENDREGION]\r\n", "  \r\n\t\r\n", false, {}, 0},
        // Two blocks: the first.
        {"[REGION]\r\n0\r\n1,1\r\n[ENDREGION]\r\n[REGION]\r\n0\r\n2,2\r\n[ENDREGION]\r\n", "0\r\n1,1\r\n", true, {}, 0},
    };
    for (const auto& c : cases) {
        const OXREGIONDATA r(c.data);
        EXPECT_EQ(r.GETREGION(), c.region) << c.data;
        EXPECT_EQ(r.HASREGION(), c.has) << c.data;
        EXPECT_EQ(pointTexts(r.GETREGIONPOINTARRAY()), c.points) << c.data;
        EXPECT_DOUBLE_EQ(r.GETREGIONVALUE(), c.area) << c.data;
        EXPECT_EQ(r.GETUDA(), "") << c.data;
    }
    // Closed: the first vertex again at the end.
    EXPECT_EQ(pointTexts(OXREGIONDATA(kSquareOutline).GETREGIONPOINTARRAY(true)),
              (std::vector<std::string>{"0,0,0", "10,0,0", "10,10,0", "0,10,0", "0,0,0"}));
    // An L-shape: 10 x 10 without a 5 x 5 corner.
    OXREGIONDATA l;
    l.SETREGION(std::vector<std::string>{"0", "0,0", "10,0", "10,5", "5,5", "5,10", "0,10", "0,0"});
    EXPECT_DOUBLE_EQ(l.GETREGIONVALUE(), 75);
}

// Removing and replacing, with the text before and after.
TEST(RegionData, RemovingAndReplacingBlocks) {
    enum Op { DelRegion, DelUda, SetRegion, SetUda };
    struct Case {
        const char* data;
        Op op;
        const char* expected;
    };
    const std::vector<std::string> three{"0.00", "1,1,0", "1,1,0  "};
    const Case cases[] = {
        {"", SetRegion, "[REGION]\r\n0.00\r\n1,1,0\r\n1,1,0\r\n[ENDREGION]\r\n"},
        // The attribute block moves behind the outline.
        {"[UDA]\r\n3001|A\r\n[END_UDA]\r\n[REGION]\r\n0\r\n[ENDREGION]\r\n", SetUda,
         "[REGION]\r\n0\r\n[ENDREGION]\r\n[UDA]\r\n3001|AREA\r\n3002|12\r\n[END_UDA]\r\n"},
        // Foreign lines lose their trailing blanks once a block was removed ...
        {"Notiz  \r\n[REGION]\r\n0\r\n[ENDREGION]\r\nmehr \r\n", DelRegion, "Notiz\r\nmehr\r\n"},
        {"Notiz  \r\n[REGION]\r\n0\r\n[ENDREGION]\r\nmehr \r\n", SetUda,
         "Notiz  \r\n[REGION]\r\n0\r\n[ENDREGION]\r\nmehr \r\n[UDA]\r\n3001|AREA\r\n3002|12\r\n[END_UDA]\r\n"},
        // ... and a removal without a start line leaves the text as it is.
        {"Notiz  \r\n", DelRegion, "Notiz  \r\n"},
        {"0\r\n1,1\r\n[ENDREGION]\r\n", DelRegion, "0\r\n1,1\r\n[ENDREGION]\r\n"},
        {"Notiz", DelUda, "Notiz"},
        // A start without an end removes nothing.
        {"[UDA]\r\n3001|A  \r\n", DelUda, "[UDA]\r\n3001|A\r\n"},
        {"[UDA]\r\n3001|A\r\n[END_UDA]\r\n[UDA]\r\n3001|B\r\n[END_UDA]\r\n", DelUda,
         "[UDA]\r\n3001|B\r\n[END_UDA]\r\n"},
        // Replacing leaves one block of the kind, the new one: older blocks and
        // stray markers would otherwise be read in its place.
        {"[REGION]\r\n0\r\n[ENDREGION]\r\nx\r\n[REGION]\r\n1\r\n[ENDREGION]\r\n", SetRegion,
         "x\r\n[REGION]\r\n0.00\r\n1,1,0\r\n1,1,0\r\n[ENDREGION]\r\n"},
        {"[REGION]\r\nx\r\n", SetRegion, "x\r\n[REGION]\r\n0.00\r\n1,1,0\r\n1,1,0\r\n[ENDREGION]\r\n"},
        {"x\r\n[ENDREGION]\r\n", SetRegion, "x\r\n[REGION]\r\n0.00\r\n1,1,0\r\n1,1,0\r\n[ENDREGION]\r\n"},
        {"[END_UDA]\r\n", SetUda, "[UDA]\r\n3001|AREA\r\n3002|12\r\n[END_UDA]\r\n"},
        // A last line without its line break is ended first; nothing else changes.
        {"Notiz ", SetUda, "Notiz \r\n[UDA]\r\n3001|AREA\r\n3002|12\r\n[END_UDA]\r\n"},
        {"a\nb", SetRegion, "a\nb\r\n[REGION]\r\n0.00\r\n1,1,0\r\n1,1,0\r\n[ENDREGION]\r\n"},
    };
    for (const auto& c : cases) {
        OXREGIONDATA r(c.data);
        switch (c.op) {
        case DelRegion: EXPECT_TRUE(r.DELETEREGION()); break;
        case DelUda: EXPECT_TRUE(r.DELETEUDA()); break;
        case SetRegion: EXPECT_TRUE(r.SETREGION(three)); break;
        case SetUda: EXPECT_TRUE(r.SETUDA(std::string("3001|AREA\r\n3002|12\r\n"))); break;
        }
        EXPECT_EQ(r._XCDATA, c.expected) << c.data;
        if (c.op == SetRegion) {
            EXPECT_EQ(r.GETREGION(), "0.00\r\n1,1,0\r\n1,1,0\r\n") << c.data;
        }
        if (c.op == SetUda) {
            EXPECT_EQ(r.GETUDA(), "3001|AREA\r\n3002|12\r\n") << c.data;
        }
    }
}

TEST(RegionData, ContentFormsOfTheReplace) {
    OXREGIONDATA r("[REGION]\r\nalt\r\n[ENDREGION]\r\n");
    r.SETREGION(std::vector<std::string>{});
    EXPECT_EQ(r._XCDATA, "[REGION]\r\n[ENDREGION]\r\n");
    EXPECT_FALSE(r.HASREGION());
    // A text without its last line break still leaves the end marker on a line of its own.
    r.SETUDA(std::string("3001|A"));
    EXPECT_EQ(r._XCDATA, "[REGION]\r\n[ENDREGION]\r\n[UDA]\r\n3001|A\r\n[END_UDA]\r\n");
    r.SETUDA(std::string());
    EXPECT_EQ(r.GETUDA(), "");
    EXPECT_EQ(r.INIT()._XCDATA, "");
}

// The room height from the attribute block, over the room set of "BM_UDA.INI".
class RoomHeight : public ::testing::Test {
protected:
    struct Links : objects::DocManLinks {
        std::string master;
        std::string masterDataDirectory() override { return master; }
        Value projectDefault(const std::string&, const Value& def) override { return def; }
    };
    void SetUp() override {
        links_.master = tmp_.path().string();
        objects::setDocManLinks(&links_);
    }
    void TearDown() override { objects::setDocManLinks(nullptr); }
    void definitions(const std::string& sets, bool withHeight = true) {
        testsupport::writeAll(
            tmp_.path() / "BM_UDA.INI",
            "[UDA]\r\nHowMany=2\r\nAtt1Name=AREA\r\nAtt1Type=N\r\n" +
                std::string(withHeight ? "Att2Name=Room_Height\r\nAtt2Default=2.50\r\n" : "Att2Name=Colour\r\n") +
                sets);
    }
    testsupport::TempFolder tmp_{"regionheight"};
    Links links_;
};

TEST_F(RoomHeight, FromTheRoomSet) {
    const std::string room = "[UDA_SET]\r\nHowMany=1\r\nSet1Name=ROOM\r\nSet1UDAs=1,2\r\n";
    const std::string withHeight = "[UDA]\r\n3001|Room_Height\r\n3002|3.00\r\n[END_UDA]\r\n";
    struct Case {
        std::string sets;
        bool heightDefined;
        std::string data;
        std::string height;
    } cases[] = {
        {room, true, withHeight, "3.00"},
        {room, true, "[REGION]\r\n[ENDREGION]\r\n", "2.50"},  // no block: the default
        {"", true, withHeight, ""},                           // no set
        {room, false, withHeight, ""},                        // no attribute
    };
    for (const auto& c : cases) {
        definitions(c.sets, c.heightDefined);
        EXPECT_EQ(OXREGIONDATA(c.data).GETHEIGHT(), c.height) << c.data;
        objects::ASHRAEUDAS list;
        EXPECT_EQ(OXREGIONDATA(c.data).GETHEIGHT(&list), c.height) << c.data;
    }
}

}  // namespace
}  // namespace tamo::objects

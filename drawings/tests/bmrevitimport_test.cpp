// The room exchange file: reading levels, rooms, boundaries and arcs, the
// unit conversion, and the storeys and rooms with outlines it adds below a
// building.
#include "drawings/bmrevitimport.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/geometry.h"
#include "objects/oxregiondata.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace tamo::drawings {
namespace {

namespace gt = tamo::gui::test;

// Levels L1, L2 (twice), L3 without rooms and L4 with a room without outline;
// rooms out of order, one of an unlisted level, two boundaries on room 102,
// and a level part after the room part's end that must stay unread.
const char* kRevitBrx =
    "head line\r\n"
    "[LEVELS]\r\n  L1  \r\nL2\r\nL2\r\nL3\r\nL4\r\n[END]\r\n"
    "[ROOMS]\r\n"
    "102\r\nLager\r\nL1\r\n2\r\n"
    "3\r\n2\r\n0,0,0\r\n0,-10,0\r\n2\r\n0,-10,0\r\n5,-10,0\r\n2\r\n5,-10,0\r\n0,0,0\r\n"
    "2\r\n2\r\n50,50,0\r\n60,50,0\r\n2\r\n60,50,0\r\n50,50,0\r\n"
    "101\r\nOffice 101\r\nL1\r\n1\r\n"
    "4\r\n2\r\n0,0,0\r\n10,0,0\r\n2\r\n10,0,0\r\n10,20,5\r\n2\r\n10,20,5\r\n0,20,0\r\n2\r\n0,20,0\r\n0,0,0\r\n"
    "201\r\nFlur\r\nL2\r\n1\r\n1\r\n2\r\n0,0,0\r\n1,1,0\r\n"
    "901\r\nFremd\r\nL9\r\n1\r\n1\r\n2\r\n0,0,0\r\n1,1,0\r\n"
    "401\r\nOhne\r\nL4\r\n0\r\n"
    "[END]\r\n"
    "[LEVELS]\r\nLX\r\n[END]\r\n[ROOMS]\r\n999\r\nX\r\nLX\r\n0\r\n[END]\r\n";

class RevitImportTest : public docman_test::DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        makeBuildingTable();
    }
    void TearDown() override {
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }
    std::string brx(const std::string& text, const std::string& name = "rooms.brx") const {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The points of the first boundary of the only room of a one-room file (US conventions).
    std::vector<std::string> onlyBoundary(const std::string& body) {
        setup_->_XLUS = true;
        BMREVITIMPORT imp;
        imp.READFROMFILE(brx("[LEVELS]\r\nL1\r\n[END]\r\n[ROOMS]\r\n1\r\nR\r\nL1\r\n" + body), false);
        if (imp._XAROOMS.size() != 1 || imp._XAROOMS[0]._XABOUNDARIES.empty()) return {"?"};
        return imp._XAROOMS[0]._XABOUNDARIES[0]._XAPOINTS;
    }
    static std::string region(const classification::OYOBPTR& item) {
        if (!item) return "?";
        return objects::OXREGIONDATA(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string()).GETREGION();
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_;
};

TEST_F(RevitImportTest, ReadsLevelsRoomsAndMarksUsedLevels) {
    BMREVITIMPORT imp;
    imp.INIT().READFROMFILE(brx(kRevitBrx), true);
    std::vector<std::pair<std::string, bool>> levels;
    for (const auto& l : imp._XALEVELS) levels.emplace_back(l.name, l.used);
    // L4's only room has no outline and is dropped, so L4 stays unused; LX is never read.
    EXPECT_EQ(levels, (std::vector<std::pair<std::string, bool>>{
                          {"L1", true}, {"L2", true}, {"L2", true}, {"L3", false}, {"L4", false}}));
    std::vector<std::string> rooms;
    for (const auto& r : imp._XAROOMS) rooms.push_back(r._XCROOMNO + "|" + r._XCROOMNAME + "|" + r._XCLEVEL);
    EXPECT_EQ(rooms, (std::vector<std::string>{"102|Lager|L1", "101|Office|L1", "201|Flur|L2", "901|Fremd|L9"}));
    ASSERT_EQ(imp._XAROOMS[0]._XABOUNDARIES.size(), 2u);

    imp.READFROMFILE(brx(kRevitBrx), false);
    ASSERT_EQ(imp._XAROOMS.size(), 5u);
    EXPECT_EQ(imp._XAROOMS[4]._XCROOMNO, "401");
    EXPECT_TRUE(imp._XAROOMS[4]._XABOUNDARIES.empty());
    EXPECT_TRUE(imp._XALEVELS[4].used);
}

TEST_F(RevitImportTest, FeetBecomeMetresUnlessUsConventions) {
    const std::string body = "1\r\n1\r\n2\r\n10,20,5\r\n0,0,0\r\n";
    const std::vector<std::pair<bool, std::vector<std::string>>> cases = {
        {false, {"3.048,6.096,0", "0,0,0"}},
        {true, {"10,20,0", "0,0,0"}},
    };
    for (const auto& [us, expected] : cases) {
        setup_->_XLUS = us;
        BMREVITIMPORT imp;
        imp.READFROMFILE(brx("[LEVELS]\r\nL1\r\n[END]\r\n[ROOMS]\r\n1\r\nR\r\nL1\r\n" + body), false);
        ASSERT_EQ(imp._XAROOMS.size(), 1u);
        EXPECT_EQ(imp._XAROOMS[0]._XABOUNDARIES.at(0)._XAPOINTS, expected) << us;
    }
}

TEST_F(RevitImportTest, ArcsRunTheShorterWayOnTheCircle) {
    // Three quarters of a turn from 10,0 to 0,-10 about the origin: drawn as the quarter between them.
    const auto longArc = onlyBoundary("1\r\n1\r\n1\r\n0,0,0\r\n10,0,0\r\n0,-10,0\r\n");
    ASSERT_EQ(longArc.size(), 11u);
    EXPECT_EQ(longArc.front(), "10,0,0");
    EXPECT_EQ(longArc.back(), "0,-10,0");
    for (const auto& text : longArc) {
        common::OXGPOINT3D p;
        ASSERT_TRUE(p.FROMSTRING(text));
        EXPECT_NEAR(std::hypot(p._XFX, p._XFY), 10.0, 1e-9) << text;
        EXPECT_TRUE(p._XFX >= -1e-9 && p._XFY <= 1e-9) << text;
    }
    // Half a turn: the chord's middle is the centre, its point lies in direction 0.
    const auto halfTurn = onlyBoundary("1\r\n1\r\n1\r\n0,0,0\r\n0,10,0\r\n0,-10,0\r\n");
    ASSERT_EQ(halfTurn.size(), 11u);
    EXPECT_EQ(halfTurn[5], "10,0,0");
    // A second segment leaves out its start (the end of the one before).
    const auto two = onlyBoundary("1\r\n2\r\n2\r\n0,0,0\r\n1,0,0\r\n2\r\n1,0,0\r\n1,1,0\r\n");
    EXPECT_EQ(two, (std::vector<std::string>{"0,0,0", "1,0,0", "1,1,0"}));
}

TEST_F(RevitImportTest, FileEndingInsideARecordKeepsWhatWasRead) {
    // The third segment lacks its end point: no point at the origin is made up.
    EXPECT_EQ(onlyBoundary("1\r\n3\r\n2\r\n0,0,0\r\n10,0,0\r\n2\r\n10,0,0\r\n10,5,0\r\n2\r\n10,5,0"),
              (std::vector<std::string>{"0,0,0", "10,0,0", "10,5,0"}));
    // A huge count near the end stops at the end of the file.
    EXPECT_EQ(onlyBoundary("9999999999\r\n4000000000\r\n2\r\n1,2,0\r\n3,4,0\r\n"),
              (std::vector<std::string>{"1,2,0", "3,4,0"}));
    // A missing boundary count reads as 0: the room stays, without outline.
    setup_->_XLUS = true;
    BMREVITIMPORT imp;
    imp.READFROMFILE(brx("[LEVELS]\r\nL1\r\n[END]\r\n[ROOMS]\r\n7\r\nR\r\nL1"), false);
    ASSERT_EQ(imp._XAROOMS.size(), 1u);
    EXPECT_TRUE(imp._XAROOMS[0]._XABOUNDARIES.empty());
    imp.READFROMFILE(brx("[LEVELS]\r\nL1\r\n[END]\r\n[ROOMS]\r\n7\r\nR\r\nL1"), true);
    EXPECT_TRUE(imp._XAROOMS.empty());
    imp.READFROMFILE((dir_ / "missing.brx").string(), false);
    EXPECT_TRUE(imp._XALEVELS.empty() && imp._XAROOMS.empty());
}

TEST_F(RevitImportTest, OutlineAngleFollowsTheFirstEdge) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"0,0,0", "0,-3,0", "1,-3,0"}, "-90"},
        {{"0,0,0", "-3,0,0", "-3,1,0"}, "180"},
        {{"0,0,0", "3,0,0", "3,1,0"}, "0"},
        {{"0,0,0", "0,3,0", "1,3,0"}, "90"},
    };
    for (const auto& [points, angle] : cases) {
        BMREVITROOMBOUNDARY b;
        b._XAPOINTS = points;
        const auto lines = revitOutlineLines(b);
        ASSERT_EQ(lines.size(), 4u) << angle;
        EXPECT_EQ(lines[0], angle);
    }
    BMREVITROOMBOUNDARY two;
    two._XAPOINTS = {"0,0,0", "1,0,0"};
    EXPECT_TRUE(revitOutlineLines(two).empty());
}

TEST_F(RevitImportTest, SaveCreatesStoreysAndSortedRoomsWithOutlines) {
    classification::OYOBS tree(project() + "/OXOBS.DBF", system(1));
    auto building = tree.SEEKOB("01");
    ASSERT_TRUE(building);
    BMREVITIMPORT imp;
    imp.READFROMFILE(brx(kRevitBrx), false);
    ASSERT_TRUE(imp.SAVE2OBS(0, tree, *building));
    EXPECT_TRUE(gt::shownBoxes().empty());
    ASSERT_TRUE(imp._XOCURRENTOB);
    EXPECT_EQ(imp._XOCURRENTOB->_XCOZ, "0102");
    const std::vector<std::array<std::string, 3>> expected = {
        {"0102", "L1", ""},        {"010201", "101", "Office"}, {"010202", "102", "Lager"}, {"0103", "L2", ""},
        {"010301", "201", "Flur"}, {"0104", "L2", ""},          {"0105", "L4", ""},         {"010501", "401", "Ohne"},
    };
    for (const auto& [oz, descr, shortcut] : expected) {
        auto item = tree.SEEKOB(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCDESCR, descr) << oz;
        EXPECT_EQ(item->_XCSHORTCUT, shortcut) << oz;
    }
    EXPECT_FALSE(tree.SEEKOB("0106"));
    EXPECT_FALSE(tree.SEEKOB("010401"));
    EXPECT_EQ(region(tree.SEEKOB("010201")), "0\r\n0,0,0\r\n3.048,0,0\r\n3.048,6.096,0\r\n0,6.096,0\r\n0,0,0\r\n");
    // Only the first of two boundaries.
    EXPECT_EQ(region(tree.SEEKOB("010202")), "-90\r\n0,0,0\r\n0,-3.048,0\r\n1.524,-3.048,0\r\n0,0,0\r\n");
    // Two points are no outline.
    EXPECT_EQ(region(tree.SEEKOB("010301")), "");
    EXPECT_EQ(region(tree.SEEKOB("010501")), "");

    // A second import adds a second set.
    BMREVITIMPORT again;
    again.READFROMFILE(brx(kRevitBrx), true);
    ASSERT_TRUE(again.SAVE2OBS(0, tree, *building));
    EXPECT_EQ(again._XOCURRENTOB->_XCOZ, "0106");
    EXPECT_TRUE(tree.SEEKOB("010601"));
    EXPECT_TRUE(tree.SEEKOB("0108"));
    EXPECT_FALSE(tree.SEEKOB("0109"));
}

// Two rooms of one number on a storey stay two rooms, each with its name.
TEST_F(RevitImportTest, RoomsOfTheSameNumberAreEachCreated) {
    classification::OYOBS tree(project() + "/OXOBS.DBF", system(1));
    auto building = tree.SEEKOB("01");
    ASSERT_TRUE(building);
    BMREVITIMPORT imp;
    imp.READFROMFILE(brx("[LEVELS]\r\nL1\r\n[END]\r\n[ROOMS]\r\n7\r\nA\r\nL1\r\n0\r\n7\r\nB\r\nL1\r\n0\r\n[END]\r\n"),
                     false);
    ASSERT_TRUE(imp.SAVE2OBS(0, tree, *building));
    for (const auto& [oz, shortcut] : {std::pair{"010201", "A"}, std::pair{"010202", "B"}}) {
        auto item = tree.SEEKOB(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCDESCR, "7") << oz;
        EXPECT_EQ(item->_XCSHORTCUT, shortcut) << oz;
    }
}

// Under an item of the deepest level no storey can be made: the import
// answers that it made nothing, and the tree keeps what it had.
TEST_F(RevitImportTest, NoRoomForStoreysUnderTheDeepestLevelAnswersNothingMade) {
    classification::OYOBS tree(project() + "/OXOBS.DBF", system(1));
    auto room = tree.SEEKOB("010101");
    ASSERT_TRUE(room);
    const int before = tree.IHOWMANY();
    BMREVITIMPORT imp;
    imp.READFROMFILE(brx(kRevitBrx), false);
    EXPECT_FALSE(imp.SAVE2OBS(0, tree, *room));
    EXPECT_FALSE(imp._XOCURRENTOB);
    EXPECT_EQ(tree.IHOWMANY(), before);
}

TEST_F(RevitImportTest, NoUsedLevelReportsAndCreatesNothing) {
    classification::OYOBS tree(project() + "/OXOBS.DBF", system(1));
    auto building = tree.SEEKOB("01");
    ASSERT_TRUE(building);
    const int before = tree.IHOWMANY();
    for (const std::string& text : {std::string("[LEVELS]\r\nL1\r\n[END]\r\n[ROOMS]\r\n1\r\nR\r\nL9\r\n0\r\n[END]\r\n"),
                                    std::string("[ROOMS]\r\n1\r\nR\r\nL1\r\n0\r\n[END]\r\n"), std::string()}) {
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        BMREVITIMPORT imp;
        imp.READFROMFILE(brx(text), false);
        EXPECT_FALSE(imp.SAVE2OBS(0, tree, *building));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, "Keine Import-Daten gefunden.");
        EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_ICONINFORMATION, gui::MB_ICONINFORMATION);
        EXPECT_FALSE(imp._XOCURRENTOB);
    }
    EXPECT_EQ(tree.IHOWMANY(), before);
}

TEST(RevitImportAngle, NormAngleTakesWholeTurns) {
    const std::vector<std::pair<double, double>> cases = {{0, 0},       {359.5, 359.5}, {360, 0},     {725, 5},
                                                          {-360, -360}, {-365, -5},     {-720, -360}, {-10, -10}};
    for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(BMREVITIMPORT::NORMANGLE(in), out) << in;
}

}  // namespace
}  // namespace tamo::drawings

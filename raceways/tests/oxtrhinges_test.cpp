// Hinges of the fitting generator: when the run places them, which record
// it takes, the slopes and info lines of the two halves and their common
// offset.
#include "raceways/tests/searchfixture.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

// One connector per line: the first field is its direction in degrees, the third its height in
// millimetres. HalvesAndTheirOffset derives the offset from that height: 100 gives 0.05 m, half of
// it.
const char* kHingeProps = "0,300,100,150\r\n180,300,100,150\r\n";
// The two directions are 90 degrees apart while the runs of the test are 180 apart, so this record
// belongs to the node's kind but cannot fit it.
const char* kHingeNoFit = "0,300,60,150\r\n90,300,60,150\r\n";
const char* kHingeRules = "[SETTINGS]\r\nDEBUG=0\r\n[RULES]\r\nDRAWHINGES=1\r\n";

// The OZ decides whether a record is considered, and the id makes the placed device count as a
// hinge in halves(). The defaults describe a straight two-way piece; a three-way record must pass
// matching props and connects together.
Row hingeRow(const std::string& oz, const std::string& props = kHingeProps, int connects = 2) {
    return {.oz = oz,
            .group = 3,
            .connects = connects,
            .props = props,
            .id = "HINGE_VAR_1",
            .descr = "hinge",
            .drawing = "HINGE",
            .drawing2d = "HINGE2D",
            .prodCode = "H-1",
            .quant = 1};
}

class Hinges : public SearchEnv {
protected:
    // Counts by the id string that the device took over from its record, so it relies on
    // hingeRow's "HINGE_VAR_1". One complete hinge counts as two.
    static int halves(const OXTRDBGEN& engine) {
        int n = 0;
        for (const auto& d : engine._XARESULT) n += OXTRDBGEN::ISHINGE(d->_XCIDSTRING) ? 1 : 0;
        return n;
    }
};

// When the run inserts hinges.
TEST_F(Hinges, TheRunPlacesHingesOnlyWhereNothingFits) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<std::vector<double>> runs;
        std::string rules;
        bool twoD;
        int halves;
        std::size_t entries;  // of the node
    };
    // Apart from the records, two things vary: the runs and the switch. A change of slope between
    // two runs gives a hinge, while three runs or two level ones do not, even where a record has
    // the same directions. With DRAWHINGES left out, hinges appear in plan output alone.
    const std::vector<Case> cases = {
        {"slope change, no fitting", {hingeRow("02000001001")}, {{0}, {180, 30}}, kHingeRules, false, 2, 2},
        {"slope change with a fitting",
         {hingeRow("02000001001"),
          {.oz = "02000001002", .props = "0,300,60,150\r\n180,300,60,150,30\r\n", .drawing = "BEND"}},
         {{0}, {180, 30}},
         kHingeRules,
         false,
         0,
         1},
        {"rule at its default", {hingeRow("02000001001")}, {{0}, {180, 30}}, "[SETTINGS]\r\nDEBUG=0\r\n", false, 0, 1},
        {"rule at its default, output in plan",
         {hingeRow("02000001001")},
         {{0}, {180, 30}},
         "[SETTINGS]\r\nDEBUG=0\r\n",
         true,
         2,
         2},
        {"three runs",
         {hingeRow("02000001001"),
          hingeRow("02000001002", "0,300,100,150\r\n90,300,100,150\r\n180,300,100,150\r\n", 3)},
         {{0}, {90}, {180, 30}},
         kHingeRules,
         false,
         0,
         1},
        {"level runs",
         {hingeRow("02000001001", "0,300,100,150\r\n90,300,100,150\r\n")},
         {{0}, {90}},
         kHingeRules,
         false,
         0,
         1},
        // The search has listed the unknown device: it stays listed once.
        {"no record of the node's kind", {hingeRow("02000002001")}, {{0}, {180, 30}}, kHingeRules, false, 0, 1},
    };
    for (const Case& c : cases) {
        table(c.rows);
        settings(c.rules);
        star(c.runs);
        OXTRDBGEN engine(folders());
        // This call is the sole difference between the two cases with the rule at its default, and
        // it turns no halves into two. It has to come before GENDATA, which does the placing.
        if (c.twoD) engine.SET2D();
        EXPECT_TRUE(engine.GENDATA()) << c.what;
        EXPECT_EQ(halves(engine), c.halves) << c.what;
        EXPECT_EQ(engine._XARESULT.size(), c.entries) << c.what;
        // A lone entry from a single-row table is the node that got no fitting. Two-row cases are
        // left out because their second record may supply a real drawing, as BEND does.
        if (c.entries == 1 && c.rows.size() == 1) {
            EXPECT_EQ(engine._XARESULT[0]->_XCDRAWING, "unknown") << c.what;
        }
    }
}

// The first row is of the node's kind but does not fit. The second is a hinge whose OZ starts
// either with the same six characters, 020000, or with 020001, which puts it outside the window.
TEST_F(Hinges, OnlyRecordsInTheSixCharacterWindow) {
    for (const bool inWindow : {false, true}) {
        table({{.oz = "02000001001", .props = kHingeNoFit}, hingeRow(inWindow ? "02000002001" : "02000101001")});
        star({{0}, {180, 30}});
        OXTRDBGEN engine(folders());
        OXTRNODE node = firstNode(engine);
        // True in both passes, so the return value does not tell whether a hinge was placed; the
        // drawing and the result list do.
        EXPECT_TRUE(engine.INSERTHINGES(node)) << inWindow;
        EXPECT_EQ(node._XODEVICE->_XCDRAWING, inWindow ? "HINGE" : "unknown") << inWindow;
        // The first half goes into the node's own device and the second is appended to the
        // results, hence one entry for a whole hinge.
        EXPECT_EQ(engine._XARESULT.size(), inWindow ? 1u : 0u) << inWindow;
        if (inWindow) {
            EXPECT_EQ(node._XODEVICE->_XCPARTID, "02000002001");
        }
    }
}

// The two halves: angles, slopes, info lines and the common offset.
TEST_F(Hinges, HalvesAndTheirOffset) {
    // Half the connector height of 100 mm is 0.05 m, and the slope of 30 degrees is halved to 15:
    // 0.05 * 0.26795 = 0.013397.
    const double w = 0.05 * std::tan(15 * kSearchPi / 180);  // about 0.013397
    // The widths differ, so the record's 300 connector must meet the run that is 300 wide. In the
    // cases using it that is the second run, which therefore supplies the first half.
    const char* unequal = "0,300,100,150\r\n180,200,100,150\r\n";
    struct Case {
        const char* what;
        std::vector<std::vector<double>> runs;  // direction, rise, width
        std::string props;
        double angle1, slope1, angle2, slope2;
        OXGPOINT3D offset;
    };
    // A half's slope is the negated rise of its run. The horizontal offset is 0.05 * tan(slope /
    // 2) along the angle of the sloped half: slope 30 at 90 gives (0, w), slope -30 at 90 gives
    // (0, -w), and slope -30 at 180 gives (w, 0) because both signs turn. The vertical part is
    // half the height, so height 0 clears the whole offset.
    const std::vector<Case> cases = {
        {"first half falls 30: along its angle", {{90, -30}, {270}}, kHingeProps, 90, 30, 270, 0, {0, w, 0.05}},
        {"first half rises 30: against it", {{90, 30}, {270}}, kHingeProps, 90, -30, 270, 0, {0, -w, 0.05}},
        {"first half level, second rises: from the second",
         {{0}, {180, 30}},
         kHingeProps,
         0,
         0,
         180,
         -30,
         {w, 0, 0.05}},
        {"first-connector height 0", {{90, -30}, {270}}, "0,300,0,150\r\n180,300,0,150\r\n", 90, 30, 270, 0, {0, 0, 0}},
        {"first half at 270, second at 90", {{90, -30, 200}, {270, 0, 300}}, unequal, 270, 0, 90, 30, {0, w, 0.05}},
        {"first half at 180, second at 0", {{0, -30, 200}, {180, 0, 300}}, unequal, 180, 0, 0, 30, {w, 0, 0.05}},
    };
    for (const Case& c : cases) {
        table({hingeRow("02000001001", c.props)});
        star(c.runs);
        OXTRDBGEN engine(folders());
        OXTRNODE node = firstNode(engine);
        EXPECT_TRUE(engine.INSERTHINGES(node)) << c.what;
        // Must stop the test on failure, since the second half is read from entry 0 below.
        ASSERT_EQ(engine._XARESULT.size(), 1u) << c.what;
        const OXTRDEVICE& first = *node._XODEVICE;
        const OXTRDEVICE& second = *engine._XARESULT[0];
        EXPECT_EQ(first._XCDRAWING, "HINGE") << c.what;
        EXPECT_EQ(second._XCDRAWING, "HINGE") << c.what;
        EXPECT_EQ(first._XCIDSTRING, "HINGE_VAR_1") << c.what;
        EXPECT_NEAR(first._XFINSERTANGLE, c.angle1, 1e-9) << c.what;
        EXPECT_NEAR(second._XFINSERTANGLE, c.angle2, 1e-9) << c.what;
        EXPECT_NEAR(first._XFSLOPE, c.slope1, 1e-9) << c.what;
        EXPECT_NEAR(second._XFSLOPE, c.slope2, 1e-9) << c.what;
        // Both halves are held against the same expected offset, whichever of them it was derived
        // from.
        for (const OXTRDEVICE* half : {&first, &second}) {
            // A level half has no info lines and carries the flag saying so; a sloped one has
            // exactly two.
            const bool level = std::abs(half->_XFSLOPE) < 1e-9;
            EXPECT_EQ(half->_XLNOINFOLINES, level) << c.what;
            EXPECT_EQ(half->_XAINFOLINES.size(), level ? 0u : 2u) << c.what;
            // Its first connector rises as the half falls.
            ASSERT_FALSE(half->_XACONNECTORS.empty()) << c.what;
            EXPECT_NEAR(half->_XACONNECTORS.front()._XFSLOPE, -half->_XFSLOPE, 1e-9) << c.what;
            const OXGPOINT3D v = parsed(half->_XCOFFSET);
            EXPECT_NEAR(v._XFX, c.offset._XFX, 1e-9) << c.what;
            EXPECT_NEAR(v._XFY, c.offset._XFY, 1e-9) << c.what;
            EXPECT_NEAR(v._XFZ, c.offset._XFZ, 1e-12) << c.what;
        }
    }
}

TEST_F(Hinges, TheRunKeepsTheHalvesInfoLines) {
    table({hingeRow("02000001001")});
    settings(kHingeRules);
    star({{0}, {180, 30}});
    OXTRDBGEN engine(folders());
    OXTRNODE node = firstNode(engine);
    engine.INSERTHINGES(node);
    ASSERT_EQ(engine._XARESULT.size(), 1u);
    std::vector<std::string> built;
    // The end points are kept as text copies, so the later run on the same engine cannot alter
    // what it is compared with.
    for (const auto& line : engine._XARESULT[0]->_XAINFOLINES) built.push_back(line->_XOLINE._XOP2.ASSTRING());
    ASSERT_EQ(built.size(), 2u);

    EXPECT_TRUE(engine.GENDATA());
    // The direct call left one entry, yet the run ends with two and not three. The level half now
    // stands at 0 and the sloped one, formerly at 0, at 1.
    ASSERT_EQ(engine._XARESULT.size(), 2u);
    std::vector<std::string> after;
    for (const auto& line : engine._XARESULT[1]->_XAINFOLINES) after.push_back(line->_XOLINE._XOP2.ASSTRING());
    EXPECT_EQ(after, built);
    EXPECT_TRUE(engine._XARESULT[0]->_XAINFOLINES.empty());
    // Its plan outline is completed all the same: the ends of its two lines.
    EXPECT_FALSE(engine._XARESULT[0]->_XL2DSTRAIGHT);
    EXPECT_TRUE(engine._XARESULT[1]->_XL2DSTRAIGHT);
    // The second plan point comes from the end of the second info line, passed through SETZZERO.
    EXPECT_EQ(engine._XARESULT[1]->_XC2DPOINT2, OXTRDBGEN::SETZZERO(built[1]));
}

TEST_F(Hinges, NodeWithoutRecordIsListedOnce) {
    table({hingeRow("02000002001")});
    star({{0}, {180, 30}});
    OXTRDBGEN engine(folders());
    OXTRNODE node = firstNode(engine);
    EXPECT_FALSE(engine.SEARCHDEVICESINDB(node));
    EXPECT_FALSE(engine.INSERTHINGES(node));
    // The failed search has already listed the node's device, and the hinge step must not append
    // it again.
    EXPECT_EQ(engine._XARESULT.size(), 1u);

    // Not yet listed: the hinge step lists it.
    OXTRNODE alone = firstNode(engine);
    EXPECT_FALSE(engine.INSERTHINGES(alone));
    ASSERT_EQ(engine._XARESULT.size(), 2u);
    // Compares pointers: the listed entry is the node's device itself, not a copy.
    EXPECT_EQ(engine._XARESULT[1], alone._XODEVICE);
}

TEST_F(Hinges, HingesInPlan) {
    table({hingeRow("02000001001", "0,300,100\r\n180,300,100\r\n")});
    star({{0}, {180, 30}});
    OXTRDBGEN engine(folders());
    OXTRNODE node = firstNode(engine);
    // A second pointer taken before the call shows afterwards whether the device was filled in
    // place or replaced.
    const OXTRDEVICEPTR held = node._XODEVICE;
    // Unlike INSERTHINGES, the plan variant yields a single device for the whole hinge, listed by
    // the call itself.
    EXPECT_TRUE(engine.INSERTHINGES2D(node));
    ASSERT_EQ(engine._XARESULT.size(), 1u);
    // The node's own device is filled in: whoever holds it sees the hinge.
    EXPECT_EQ(node._XODEVICE, held);
    EXPECT_EQ(engine._XARESULT[0], held);
    const OXTRDEVICE& d = *node._XODEVICE;
    // The plan drawing comes from the record's drawing2d field, not from its drawing.
    EXPECT_EQ(d._XCDRAWING, "HINGE2D");
    EXPECT_EQ(d._XCPARTID, "02000001001");
    EXPECT_EQ(d._XCPRODUCTCODE, "H-1");
    EXPECT_EQ(d._XITYPE, 0);
    ASSERT_EQ(d._XACONNECTORS.size(), 2u);
    EXPECT_EQ(d._XACONNECTORS[0]._XFOFFSET, 0);
    EXPECT_EQ(d._XCOFFSET, "");
    EXPECT_TRUE(d._XAINFOLINES.empty());

    table({hingeRow("02000002001", "0,300,100\r\n180,300,100\r\n")});
    OXTRDBGEN none(folders());
    OXTRNODE lonely = firstNode(none);
    // Failure still lists the device once, marked as unknown.
    EXPECT_FALSE(none.INSERTHINGES2D(lonely));
    EXPECT_EQ(none._XARESULT.size(), 1u);
    EXPECT_EQ(lonely._XODEVICE->_XCDRAWING, "unknown");
}

}  // namespace

// The panel load calculation: slot loads from the engine's circuits and from
// sub-panels, phase sums, demand and the sum list.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "boards/tests/uspanel_fixture.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"

namespace {

using namespace uspanel_test;

// Twelve slots give each phase two rows: slots 1, 2, 7 and 8 are on phase A, 3, 4, 9 and 10 on B,
// and 5, 6, 11 and 12 on C.
const Attributes kUs12 = {{"Circuits", "12"}, {"Phases", "3"}};

class PanelCalc : public PanelEnv {
protected:
    // Returns the loads on A, B and C. A slot lies on one phase, so two of the three are expected
    // to be zero.
    std::vector<double> loads(const USPANEL& p, int slot) {
        const auto s = p.GETSLOTBYINDEX(slot);
        return {s->_XFA, s->_XFB, s->_XFC};
    }
    using Row = std::map<std::string, std::string>;
};

// The load of a circuit is divided by its poles and each slot takes one part on its own phase: 900
// over slots 1, 3 and 5 is 300 each, and 500 over slots 2 and 4 is 250 each. Slot 2 is on the
// right, so its circuit is 01102.
TEST_F(PanelCalc, MultiPoleBreakersSpreadOneCircuitOverTheirPhases) {
    addPanel("01", "P1", kUs12);
    const auto p = open("01");
    p->UPDATESLOTS({1}, breaker(3));
    p->UPDATESLOTS({2}, breaker(2));
    circuit("01", "01001", 900);
    circuit("01", "01102", 500);
    ASSERT_TRUE(p->CALC(false));
    EXPECT_EQ(loads(*p, 1), (std::vector<double>{300, 0, 0}));
    EXPECT_EQ(loads(*p, 3), (std::vector<double>{0, 300, 0}));
    EXPECT_EQ(loads(*p, 5), (std::vector<double>{0, 0, 300}));
    for (int n : {1, 3, 5}) EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(n)->FLOAD(), 300) << n;
    EXPECT_EQ(loads(*p, 2), (std::vector<double>{250, 0, 0}));
    EXPECT_EQ(loads(*p, 4), (std::vector<double>{0, 250, 0}));
    // The engine was asked once, for the panel's own OZ.
    EXPECT_EQ(asked, std::vector<std::string>{"01"});
    // The circuits collected by the first calculation are used again, so the number of requests
    // stays at one.
    ASSERT_TRUE(p->CALC(false));
    EXPECT_EQ(asked.size(), 1u);
}

// Here each slot looks up the circuit of its own number and takes the load undivided: 100 on slot
// 1 and 300 on slot 5.
TEST_F(PanelCalc, OneCircuitPerPoleGivesEachSlotItsOwnCircuit) {
    addPanel("01", "P1", kUs12);
    const auto p = open("01");
    p->UPDATESLOTS({1}, breaker(-3));
    circuit("01", "01001", 100);
    circuit("01", "01005", 300);
    ASSERT_TRUE(p->CALC(false));
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(1)->FLOAD(), 100);
    // No circuit of the engine for slot 3: no load and no circuit.
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(3)->FLOAD(), 0);
    EXPECT_EQ(p->GETSLOTBYINDEX(3)->_XOCIRC, nullptr);
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(5)->FLOAD(), 300);
}

TEST_F(PanelCalc, AFailedCollectionFailsAndKeepsTheLoads) {
    addPanel("01", "P1", kUs12);
    const auto p = open("01");
    p->UPDATESLOTS({1}, breaker(1));
    // The 42 is a marker. If loads were reset before the circuits had been collected, it would be
    // gone after the failure.
    p->GETSLOTBYINDEX(1)->_XFA = 42;
    failing.insert("01");
    EXPECT_FALSE(p->CALC(true));
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(1)->_XFA, 42);
    // A later calculation asks again.
    failing.clear();
    circuit("01", "01001", 10);
    EXPECT_TRUE(p->CALC(true));
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(1)->_XFA, 10);
}

TEST_F(PanelCalc, AdditionalLoadGoesAThirdToEachPhase) {
    // 300 / 3 = 100 for each phase, and the factor 0.5 turns that into a demand of 50, or 150 for
    // the total row.
    addPanel("01", "P1", {{"Circuits", "6"}, {"Additonal Load", "300"}, {"Demand Factor", "0.5"}});
    const auto p = open("01");
    ASSERT_TRUE(p->CALC(false));
    const auto rows = p->sumRows();
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].at("SUM_ADDITIONAL"), "100") << i;
        EXPECT_EQ(rows[i].at("SUM_TOTAL"), "100") << i;
        EXPECT_EQ(rows[i].at("SUM_TOTAL_DEMAND"), "50") << i;
    }
    EXPECT_EQ(rows[0].at("SUM_PHASE"), "A");
    // The fourth row is an empty spacer, so the total is at index 4 and code that walks the rows
    // must expect one without keys.
    EXPECT_TRUE(rows[3].empty());
    EXPECT_EQ(rows[4].at("SUM_PHASE"), "Total");
    EXPECT_EQ(rows[4].at("SUM_ADDITIONAL"), "300");
    EXPECT_EQ(rows[4].at("SUM_TOTAL"), "300");
    EXPECT_EQ(rows[4].at("SUM_TOTAL_DEMAND"), "150");
    // SUM() starts from zero each time: with true the phases contain the additional load, with
    // false only the slots, which are empty here.
    p->SUM(true);
    EXPECT_DOUBLE_EQ(p->FA(), 100);
    p->SUM(false);
    EXPECT_DOUBLE_EQ(p->FC(), 0);
}

// Load up to the threshold counts with the first factor and the rest with the second: 100 x 0.8 +
// 200 x 0.5 = 180. A load of exactly 100 is still all first factor and gives 80. A threshold of
// zero or without a value switches the second factor off, so 300 x 0.8 = 240.
TEST_F(PanelCalc, DemandAboveTheThresholdUsesTheSecondFactor) {
    struct Case {
        const char* threshold;
        double load, demand;
    } cases[] = {{"100", 300, 180}, {"100", 50, 40}, {"100", 100, 80}, {"0", 300, 240}, {"", 300, 240}};
    for (const auto& c : cases) {
        EXPECT_TRUE(tree->ZAP());
        addPanel("01", "P1",
                 {{"Circuits", "2"},
                  {"Demand Factor", "0.8"},
                  {"Demand Factor 2", "0.5"},
                  {"Demand Factor 2 Threshold", c.threshold}});
        EXPECT_DOUBLE_EQ(open("01")->CALCDEMAND(c.load), c.demand) << c.threshold << " " << c.load;
    }
}

TEST_F(PanelCalc, AStoredFactorOfZeroCountsOne) {
    // Zero, a negative number, an empty text and a text that is no number all end as 1, so a
    // missing factor leaves the load as it is and does not wipe it out.
    for (const char* f : {"0", "-1", "", "x"}) {
        EXPECT_TRUE(tree->ZAP());
        addPanel("01", "P1", {{"Circuits", "2"}, {"Demand Factor", f}, {"Demand Factor 2", f}});
        const auto p = open("01");
        EXPECT_DOUBLE_EQ(p->_XFDEMANDFACTOR, 1.0) << f;
        EXPECT_DOUBLE_EQ(p->_XFDEMANDFACTOR2, 1.0) << f;
    }
}

TEST_F(PanelCalc, SumsPerLoadTypeAreRoundedCellByCell) {
    addPanel("01", "P1", kUs12);
    const auto p = open("01");
    // Slots 1, 7 and 2 are on phase A, 4 is on B and 6 on C. Loads with no class or with one the
    // settings do not list are gathered in SUM_0.
    p->UPDATESLOTS({1, 7, 2, 4, 6}, breaker(1));
    circuit("01", "01001", 0.6, 1);
    circuit("01", "01007", 0.6, 5);  // "05" in the settings names class 5
    circuit("01", "01102", 10, 9);   // a class that is not listed
    circuit("01", "01104", 20);      // no class
    circuit("01", "01106", 1.5, 1);
    ASSERT_TRUE(p->CALC(false));
    const auto rows = p->sumRows();
    EXPECT_EQ(rows[0].at("SUM_1"), "1");
    EXPECT_EQ(rows[0].at("SUM_5"), "1");
    EXPECT_EQ(rows[0].at("SUM_0"), "10");
    EXPECT_EQ(rows[0].at("SUM_TOTAL"), "11");  // 11.2, not 1 + 1 + 10 + 0
    EXPECT_EQ(rows[1].at("SUM_0"), "20");
    EXPECT_EQ(rows[2].at("SUM_1"), "2");
    // Rounding is the last step, so the total row adds the exact loads: 0.6 + 1.5 = 2.1 shows as
    // 2, although the cells above show 1 and 2.
    EXPECT_EQ(rows[4].at("SUM_1"), "2");   // 2.1
    EXPECT_EQ(rows[4].at("SUM_0"), "30");  // phases A and B
    EXPECT_EQ(rows[4].at("SUM_TOTAL"), "33");
    EXPECT_DOUBLE_EQ(p->FA(), 11.2);
    EXPECT_EQ(rows.front().size(), 7u);
    EXPECT_EQ(p->GETSLOTBYINDEX(7)->CLOADTYPE(), "");
    // Halves go up to 3, not to the even 2, and a small negative load shows as "0" without a sign.
    EXPECT_EQ(tamo::boards::USPANELFORMATLOAD(2.5), "3");
    EXPECT_EQ(tamo::boards::USPANELFORMATLOAD(-0.2), "0");
}

TEST_F(PanelCalc, TheThresholdAwareSumListLeavesPhaseDemandEmpty) {
    addPanel("01", "P1",
             {{"Circuits", "2"},
              {"Demand Factor", "0.8"},
              {"Demand Factor 2", "0.5"},
              {"Demand Factor 2 Threshold", "100"},
              {"Additonal Load", "300"}});
    // The total demand is 100 x 0.8 + 200 x 0.5 = 180. Taken by phase, each 100 stays within the
    // threshold and gives 80, which would add up to 240, so the phase cells have no value that
    // fits the total.
    const auto p = open("01");
    ASSERT_TRUE(p->CALC(false));
    const auto rows = p->sumRows(true);
    EXPECT_EQ(rows[0].count("SUM_TOTAL_DEMAND"), 0u);
    EXPECT_EQ(rows[4].at("SUM_TOTAL_DEMAND"), "180");
}

// A feeder from slot 7 (phase A) of P1 to P2, whose slot 1 (phase A) carries 400.
class Feeder : public PanelCalc {
protected:
    void SetUp() override {
        // The base class has to run first, since it provides the tree that the panels are added
        // to.
        PanelCalc::SetUp();
        addPanel("01", "P1", {{"Circuits", "12"}, {"VoltageCalc", "480"}, {"Demand Factor", "0.9"}});
        // The stored loads 1000, 10 and 20 differ from the 400 of the engine's circuit on purpose:
        // the result of a test shows whether P2 was computed or only read. The threshold entries
        // matter to the threshold-aware calculation only.
        addPanel("02", "P2",
                 {{"Circuits", "4"},
                  {"VoltageCalc", "208"},
                  {"Demand Factor", "0.5"},
                  {"Demand Factor 2", "0.25"},
                  {"Demand Factor 2 Threshold", "100"},
                  {"INT_PNLSLOT_1BKR_TYPE", "1"},
                  {"INT_PNLSLOT_1CIRCUIT", "1"},
                  {"INT_PNLSLOT_1BKR_POLES", "1"},
                  {"INT_LOAD_A", "1000"},
                  {"INT_LOAD_B", "10"},
                  {"INT_LOAD_C", "20"}});
        circuit("02", "02001", 400);
        // The feeder has no load of its own. Its last argument refers to P2 by the full number
        // with the system's prefix.
        feeder = circuit("01", "01007", 0, 1, "005" + std::string("02"));
    }
    PXICIRCUITPTR feeder;
};

TEST_F(Feeder, WithRecursionTheSubPanelIsComputedAndStored) {
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(1));
    ASSERT_TRUE(p->CALC(true));
    // P2 carries 400 on phase A and its factor 0.5 makes 200. The threshold is not used on this
    // path, and P1's own factor 0.9 is not applied to a slot.
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(7)->_XFA, 200);
    EXPECT_DOUBLE_EQ(feeder->_XFLOAD, 200);
    EXPECT_EQ(asked, (std::vector<std::string>{"01", "02"}));
    const auto p2 = tree->SEEKOB("02");
    // P2 stores its load before demand, 400 and not 200. The factor is applied when a feeding
    // panel reads it, so storing the reduced value would count it twice.
    EXPECT_EQ(storedValue(*p2, "INT_LOAD_A"), "400.000");
    EXPECT_EQ(storedValue(*p2, "INT_LOAD_B"), "0.000");
    ASSERT_NE(tree->SEEKOB("02001"), nullptr);
    // The feeding panel keeps its own attribute values.
    EXPECT_EQ(p->OUDAS()->GETATTRIBVALUEBYNAME("VoltageCalc"), "480");
    p->SUM();
    ASSERT_TRUE(p->SAVE2OB());
    EXPECT_EQ(storedValue(*tree->SEEKOB("01"), "VoltageCalc"), "480");
    EXPECT_EQ(storedValue(*tree->SEEKOB("01"), "Demand Factor"), "0.9");
    EXPECT_EQ(storedValue(*tree->SEEKOB("01"), "INT_LOAD_A"), "200.000");
}

TEST_F(Feeder, TheThresholdAwareSlotLoadTakesTheSubPanelsDemand) {
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(1));
    // The list names the sub-panels already computed in this run. The caller owns it and has to
    // pass the same one for all slots, or P2 would be computed again.
    std::vector<std::string> visited;
    ASSERT_TRUE(p->GETSLOTBYINDEX(7)->SETLOADNEW(feeder, *p, true, visited));
    // 100 x 0.5 + 300 x 0.25 on phase A; B and C carry nothing.
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(7)->_XFA, 125);
    EXPECT_DOUBLE_EQ(feeder->_XFLOAD, 125);
    EXPECT_EQ(visited, std::vector<std::string>{"00502"});
    // A second slot of the same calculation takes the stored values.
    ASSERT_TRUE(p->GETSLOTBYINDEX(9)->SETLOADNEW(feeder, *p, true, visited));
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(9)->_XFB, 0);
    // The stored values go through the plain factor without the threshold, so the feeder now has
    // 200 instead of the 125 above.
    EXPECT_DOUBLE_EQ(feeder->_XFLOAD, 400 * 0.5);
}

TEST_F(Feeder, WithoutRecursionTheStoredLoadsCount) {
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(1));
    ASSERT_TRUE(p->CALC(false));
    // The slot takes phase A alone, 1000 x 0.5 = 500, while the feeder circuit has all phases of
    // P2: 1030 x 0.5 = 515.
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(7)->_XFA, 500);
    EXPECT_DOUBLE_EQ(feeder->_XFLOAD, 515);
    // Its class is cleared: the feeder counts in "Other".
    EXPECT_EQ(feeder->_XOTYPE, nullptr);
    EXPECT_EQ(p->sumRows()[0].at("SUM_0"), "500");
    EXPECT_EQ(asked, std::vector<std::string>{"01"});
}

TEST_F(Feeder, AReferenceToNoItemIsAnOrdinaryCircuit) {
    // No item has this number, so there is no sub-panel to follow and the circuit's own load of 70
    // is used, even with recursion on.
    feeder->_XCBOARDID = "00599";
    feeder->_XFLOAD = 70;
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(1));
    ASSERT_TRUE(p->CALC(true));
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(7)->_XFA, 70);
}

TEST_F(Feeder, AThreePoleFeederComputesItsSubPanelOnce) {
    circuit("02", "02102", 100);
    circuit("02", "02003", 60);
    // P2 gets circuits on phases A and B and is saved without a CALC, so the loads expected below
    // have to come from the calculation that P1 starts.
    auto p2 = open("02");
    p2->UPDATESLOTS({2, 3}, breaker(1));
    p2->SUM();
    ASSERT_TRUE(p2->SAVE2OB());
    // Only the requests made by P1's calculation are to be counted.
    asked.clear();
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(3));
    ASSERT_TRUE(p->CALC(true));
    EXPECT_EQ(asked, (std::vector<std::string>{"01", "02"}));
    // Slot 7 takes P2's fresh phase A, 9 and 11 the B and C just stored.
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(7)->_XFA, (400 + 100) * 0.5);
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(9)->_XFB, 60 * 0.5);
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(11)->_XFC, 0);
}

TEST_F(Feeder, AFeedBackToAPanelUnderCalculationEnds) {
    // Slot 3 of P2 now refers to P1, which closes a loop with the feeder from P1 to P2. The tree
    // is emptied next, but the circuits stay because they belong to the fixture.
    circuit("02", "02003", 0, 1, "00501");
    EXPECT_TRUE(tree->ZAP());
    addPanel(
        "01", "P1",
        {{"Circuits", "12"}, {"Demand Factor", "1"}, {"INT_LOAD_A", "7"}, {"INT_LOAD_B", "8"}, {"INT_LOAD_C", "9"}});
    addPanel("02", "P2",
             {{"Circuits", "4"},
              {"Demand Factor", "1"},
              {"INT_PNLSLOT_1BKR_TYPE", "1"},
              {"INT_PNLSLOT_1CIRCUIT", "1"},
              {"INT_PNLSLOT_3BKR_TYPE", "1"},
              {"INT_PNLSLOT_3CIRCUIT", "1"}});
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(1));
    // P1 is already under calculation when P2 reaches it, so it is read from its stored loads and
    // not entered again. Slot 3 is on phase B and takes the 8, and the factors of 1 keep the
    // numbers unchanged.
    ASSERT_TRUE(p->CALC(true));
    EXPECT_EQ(asked, (std::vector<std::string>{"01", "02"}));
    // P2's slot 3 (phase B) took P1's stored phase B.
    EXPECT_EQ(storedValue(*tree->SEEKOB("02"), "INT_LOAD_B"), "8.000");
    EXPECT_DOUBLE_EQ(p->GETSLOTBYINDEX(7)->_XFA, 400);
}

// The failure of P2 passes up through P1's CALC. P2 is not saved in that case: its load still
// reads "1000", without the decimals a save would write.
TEST_F(Feeder, ASubPanelWhoseCircuitsCannotBeCollectedFailsTheCalculation) {
    failing.insert("02");
    const auto p = open("01");
    p->UPDATESLOTS({7}, breaker(1));
    EXPECT_FALSE(p->CALC(true));
    EXPECT_EQ(storedValue(*tree->SEEKOB("02"), "INT_LOAD_A"), "1000");
}

TEST_F(PanelCalc, TheSumListShowsKnownClassesOnly) {
    for (const char* n : {"OXV.INI", "OXV.INI.R4.3"})
        lang_test::writeAll(md / n,
                            "[UVGEN]\r\nTypes=5\r\nType1_Name=Lighting\r\nType2_Name=Receptacles\r\n"
                            "Type3_Name=Heating\r\nType4_Name=Cooling\r\nType5_Name=Motors\r\n");
    // The names must be on disk and the cache emptied before the model and the columns are set up.
    tamo::profile::clearCache();
    addPanel("01", "P1", kUs12);
    const auto p = open("01");
    tamo::gui::ensureApplication();
    tamo::gui::ControlResource res;
    res.kind = tamo::gui::Kind::ListView;
    QTreeWidget w;
    tamo::gui::ListView lv(nullptr, res, &w);
    p->SETUPSUMLV(lv);
    std::vector<std::string> names;
    for (int i = 1; i <= lv.columnCount(); ++i) names.push_back(lv.column(i).name);
    // The class columns follow the load types of the settings, 1 and 5, and not all five named
    // types. SUM_0 comes after them, and "05" appears as SUM_5.
    EXPECT_EQ(names, (std::vector<std::string>{"SUM_PHASE", "SUM_1", "SUM_5", "SUM_0", "SUM_ADDITIONAL", "SUM_SPACE1",
                                               "SUM_TOTAL", "SUM_TOTAL_DEMAND"}));
    EXPECT_EQ(lv.column(3).caption, "Motors");
    ASSERT_TRUE(p->CALC(false));
    p->SUMS2LV(lv);
    // Three phases, the spacer and the total make five rows. List rows count from 1, so the total
    // is row 5 here and index 4 in sumRows().
    EXPECT_EQ(lv.itemCount(), 5);
    EXPECT_EQ(lv.text(5, "SUM_PHASE"), "Total");
}

}  // namespace

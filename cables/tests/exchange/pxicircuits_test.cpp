// A board's circuits for the panel calculation: loads without the panel
// symbols, the sub-panel a circuit feeds, the class by priority, the factors
// switched on, and the failures of open ends.
#include "cables/tests/pxifixture.h"

#include <memory>
#include <string>
#include <vector>

#include "boards/panels/panellinks.h"
#include "boards/panels/pxicircuitsfill.h"

using namespace cables_test;

class PxiCircuitsFillTest : public PxiExchangeFixture {
protected:
    // Passes the fixture's engine, device types and documents, so a test changes those and then
    // calls this. The result is false when the fill broke off; the list may then still hold
    // circuits.
    bool fill(tamo::boards::PXICIRCUITS& list, const std::string& board = "01") {
        return tamo::boards::FILLPXICIRCUITS(*engine, board, list, types, &docs);
    }
};

// A board without circuits is no failure: the result is true, the list stays empty and the list
// object stays null.
TEST_F(PxiCircuitsFillTest, BoardWithoutLinesOrCablesGivesEmptyListAndTrue) {
    tamo::boards::PXICIRCUITS list;
    EXPECT_TRUE(fill(list));        // lines without cables
    EXPECT_TRUE(fill(list, "03"));  // no such board
    EXPECT_TRUE(list._XACIRCUITS.empty());
    EXPECT_EQ(list._XOOBJECT, nullptr);
    // The document that was open before the fill is the open one after it.
    EXPECT_EQ(docs.open, "/proj/before");
}

// The panel's 9999 is left out, and the load is 500 + 1500 = 2000. The length adds both cables,
// 10.5 + 20 = 30.5. Type and dimension come from the first cable: "12-3C" gives "12", the part
// before the "-".
TEST_F(PxiCircuitsFillTest, PanelSymbolDoesNotCountAndBecomesTheListObject) {
    // Carries the OZ of the board itself together with a load and a class. None of the three may
    // show in the circuit: load 2000, no class and an empty _XCBOARDID.
    const auto panel = end({{OXI::KPROPPANELOZ, "00501"}}, 9999.0, 1);
    cable("010101", "0001", "P1", "A1", panel, end({{OXI::KPROPCONVAL, "500"}}), 10.5);
    cable("010101", "0002", "A1", "A2", end({}), end({}, 1500.0), 20, "8");
    cable("020101", "0001", "Q1", "Q2", end({}), end({}, 100.0), 1);  // other board
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    const auto& c = *list._XACIRCUITS[0];
    EXPECT_EQ(c._XCID, "010101");
    EXPECT_DOUBLE_EQ(c._XFLOAD, 2000.0);
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 30.5);
    EXPECT_EQ(c._XCBOARDID, "");
    EXPECT_EQ(c._XCCABLENAME, "THHN");
    EXPECT_EQ(c._XCCABLETYPE, "12-3C");
    EXPECT_EQ(c._XCCABLEDIM, "12");
    EXPECT_EQ(c._XICABLEPARALLEL, 2);
    EXPECT_EQ(c._XOTYPE, nullptr);
    EXPECT_EQ(list._XOOBJECT, panel->_XOOBJECT);
    EXPECT_EQ(docs.open, "/proj/before");
}

// Three ends carry a panel OZ. "00501" is the board itself and is passed over, "00502" is the
// first other panel and is taken, and "00503" on the next cable comes too late.
TEST_F(PxiCircuitsFillTest, CircuitFeedingAnotherPanelTakesTheFirstPanelOz) {
    cable("010101", "0001", "P1", "S1", end({{OXI::KPROPPANELOZ, "00501"}}), end({{OXI::KPROPPANELOZ, "00502"}}), 5,
          "4");
    cable("010101", "0002", "S1", "S2", end({}), end({{OXI::KPROPPANELOZ, "00503"}}), 5);
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    EXPECT_EQ(list._XACIRCUITS[0]->_XCBOARDID, "00502");
    EXPECT_EQ(list._XACIRCUITS[0]->_XCCABLEDIM, "");  // a dimension without "-"
    EXPECT_DOUBLE_EQ(list._XACIRCUITS[0]->_XFLOAD, 0.0);
}

// The loads are 400 and 600. Class 1 gives way to another class found later; otherwise the first
// class found stays, so 2/3 gives 2 and 3/2 gives 3. Class 9 leaves the circuit without a type.
// The factor of the resulting class applies to the whole sum: 1000 becomes 800 for class 2, 500
// for class 1, and stays 1000 without a class.
TEST_F(PxiCircuitsFillTest, ClassByPriorityAndFactorsSwitchedOn) {
    struct Case {
        int first, second;  // classes of the two consumers
        bool f1;            // factor 1 switched on ("F1Enable" alone)
        int wantClass;
        double wantLoad;
    };
    for (const Case& k : std::vector<Case>{{1, 2, false, 2, 1000.0},
                                           {2, 1, false, 2, 1000.0},
                                           {2, 3, false, 2, 1000.0},
                                           {3, 2, false, 3, 1000.0},
                                           {1, 2, true, 2, 800.0},
                                           {9, 1, true, 1, 500.0},
                                           {9, 9, true, 0, 1000.0}}) {
        SCOPED_TRACE(std::to_string(k.first) + "/" + std::to_string(k.second) + (k.f1 ? " F1" : ""));
        // cable() adds to the engine's lines, so without clearing the loads of the case before
        // would be counted again.
        engine->lines.clear();
        types._XLFACTOR1 = k.f1;
        cable("010101", "0001", "P1", "A1", end({{OXI::KPROPPANELOZ, "00501"}}), end({}, 400.0, k.first), 1);
        cable("010101", "0002", "A1", "A2", end({}), end({}, 600.0, k.second), 1);
        tamo::boards::PXICIRCUITS list;
        ASSERT_TRUE(fill(list));
        ASSERT_EQ(list._XACIRCUITS.size(), 1u);
        const auto& c = *list._XACIRCUITS[0];
        EXPECT_EQ(c._XOTYPE ? c._XOTYPE->_XSIID : 0, k.wantClass);
        EXPECT_DOUBLE_EQ(c._XFLOAD, k.wantLoad);
    }
}

// The object carries class 3 as its own property while its symbol says 1. It is the only end with
// a class, so the 3 cannot come from the order of priority.
TEST_F(PxiCircuitsFillTest, ObjectOwnClassComesBeforeTheSymbolClass) {
    cable("010101", "0001", "P1", "A1", end({}), end({{OXI::KPROPINDDEVICETYPE, "3"}}, 100.0, 1), 1);
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    ASSERT_NE(list._XACIRCUITS[0]->_XOTYPE, nullptr);
    EXPECT_EQ(list._XACIRCUITS[0]->_XOTYPE->_XSIID, 3);
}

// An end whose library symbol is gone does not make the fill fail. It adds no load and no class,
// and the circuit is still listed.
TEST_F(PxiCircuitsFillTest, EndWithoutLibrarySymbolCountsNoLibraryLoadOrClass) {
    auto bare = end({});
    bare->_XOSYM.reset();
    cable("010101", "0001", "P1", "A1", end({}), bare, 1);
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    EXPECT_DOUBLE_EQ(list._XACIRCUITS[0]->_XFLOAD, 0.0);
    EXPECT_EQ(list._XACIRCUITS[0]->_XOTYPE, nullptr);
}

// The second circuit has no object at its far end. The fill returns false, keeps the finished
// first circuit and leaves the failing line in _XCSEEKLINE. The document open before is the open
// one after a failure too.
TEST_F(PxiCircuitsFillTest, OpenEndStopsAndKeepsTheCircuitsBefore) {
    cable("010101", "0001", "P1", "A1", end({}), end({}, 100.0), 1);
    cable("010102", "0001", "P1", "B1", end({}), nullptr, 1);
    tamo::boards::PXICIRCUITS list;
    EXPECT_FALSE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    EXPECT_EQ(list._XACIRCUITS[0]->_XCID, "010101");
    EXPECT_EQ(engine->_XCSEEKLINE, "010102");
    EXPECT_EQ(docs.open, "/proj/before");
}

// ADDCIRCUIT accepts a second circuit with the same id, and the search then returns the first. A
// longer or shorter id, an added blank and an empty id all give null.
TEST(PxiCircuitListTest, GetCircuitMatchesTheWholeIdExactly) {
    tamo::boards::PXICIRCUITS list;
    for (const char* id : {"010101", "010102", "010101"}) {
        auto c = std::make_shared<tamo::boards::PXICIRCUIT>();
        c->_XCID = id;
        EXPECT_TRUE(list.ADDCIRCUIT(c));
    }
    EXPECT_EQ(list.GETCIRCUIT("010101"), list._XACIRCUITS[0]);  // the first of two
    EXPECT_EQ(list.GETCIRCUIT("010102"), list._XACIRCUITS[1]);
    for (const char* miss : {"005010101", "0101", " 010101", "010101 ", ""})
        EXPECT_EQ(list.GETCIRCUIT(miss), nullptr) << miss;
}

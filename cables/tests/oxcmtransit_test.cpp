// Continuation rows across drawing transitions, the refresh of the lines
// under evaluation and the levels the run list visited.
#include "cables/tests/enginefixture.h"

#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"

using namespace cables_test;
using tamo::objects::OXI;

namespace {

std::shared_ptr<tamo::objects::OXIOBJECT> transition(const std::string& handle, const std::string& link) {
    auto o = std::make_shared<tamo::objects::OXIOBJECT>();
    o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
    o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
    o->SETPROPVALUE(OXI::KPROPCMLINK, link);
    return o;
}

}  // namespace

TEST_F(EngineTest, ContinuationsAtTheTransitionsOfTheCurrentDrawing) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "T", "", "", "T1", "T2"},
          {"IN-0001", "005", "0101", "0002", "0002", "S1", "T", "", "", "T1", "T2"},
          {"IN-0001", "005", "0102", "0001", "0001", "S5", "U", "", "", "T3", "T9"},
          {"IN-0002", "005", "0101", "0007", "0004", "X", "Y"}});
    auto e = engine("IN-0002");
    const std::vector<std::shared_ptr<tamo::objects::OXIOBJECT>> here = {transition("TX", " T2 "),
                                                                         transition("TZ", "T5")};
    EXPECT_TRUE(e->SEEKLINKCONNECTIONS(here));
    auto t = table();
    ASSERT_EQ(t.size(), 6u);
    // One continuation per cable number, after the sort number of the line's last row (by number) in this drawing.
    for (std::size_t i : {4u, 5u}) {
        EXPECT_EQ(t[i].dwg, "IN-0002");
        EXPECT_EQ(t[i].hfrom, "TX");
        EXPECT_EQ(t[i].hto, "");
        EXPECT_EQ(t[i].linkff, "T1");
        EXPECT_EQ(t[i].linkft, "T2");
        EXPECT_EQ(t[i].linktf, "");
        EXPECT_EQ(t[i].linktt, "");
    }
    EXPECT_EQ(t[4].knr, "0001");
    EXPECT_EQ(t[4].sortnr, "0005");
    EXPECT_EQ(t[5].knr, "0002");
    EXPECT_EQ(t[5].sortnr, "0005");
    // Again: they exist now.
    EXPECT_FALSE(e->SEEKLINKCONNECTIONS(here));
    EXPECT_EQ(table().size(), 6u);

    // A line without rows in the drawing begins at 0001; no transition object: nothing.
    auto other = engine("IN-0002");
    EXPECT_FALSE(other->SEEKLINKCONNECTIONS({transition("TQ", "T4")}));
    EXPECT_TRUE(other->SEEKLINKCONNECTIONS({transition("TQ", "T9")}));
    EXPECT_EQ(table().back().sortnr, "0001");
    EXPECT_EQ(table().back().line, "0102");
}

// The cable it continues was measured in its own drawing, over its own
// routes: the continuation starts with neither, so nothing counts twice
// while its far end is open.
TEST_F(EngineTest, AContinuationTakesNoLengthOrRoutesOfTheCableItContinues) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "T", "", "", "T1", "T2", "2B0\r\n2B1\r\n"}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("CMDATA.DBF")));
        t.goTo(1);
        ASSERT_TRUE(t.putNumber("MENGE", 18.4) && t.putMemo("TR_MENGE", "3\r\n5\r\n") && t.commit());
    }
    auto e = engine("IN-0002");
    ASSERT_TRUE(e->SEEKLINKCONNECTIONS({transition("TX", "T2")}));
    dbf::Table t;
    ASSERT_TRUE(t.open(path("CMDATA.DBF")));
    ASSERT_EQ(t.lastRec(), 2u);
    t.goTo(2);
    EXPECT_EQ(t.getString("HFROM", true), "TX");
    EXPECT_EQ(t.getNumber("MENGE"), 0);
    EXPECT_EQ(t.getMemo("TR"), "");
    EXPECT_EQ(t.getMemo("TR_MENGE"), "");
    // The cable it continues keeps its own.
    t.goTo(1);
    EXPECT_DOUBLE_EQ(t.getNumber("MENGE"), 18.4);
    EXPECT_EQ(t.getMemo("TR"), "2B0\r\n2B1\r\n");
}

TEST_F(EngineTest, LevelsVisitedOnce) {
    auto e = engine("IN-0002");
    e->_XOSETTINGS = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
    e->_XOSETTINGS->SETPROPVALUE(OXI::KPROPSETTINGSG2, "OG1");
    EXPECT_TRUE(e->ADDLEVEL());
    EXPECT_FALSE(e->ADDLEVEL());
    ASSERT_EQ(e->_XAREFERENCEDLEVELS.size(), 1u);
    EXPECT_EQ(e->_XAREFERENCEDLEVELS[0], (std::pair<std::string, std::string>{"IN-0002", "OG1"}));
}

TEST_F(EngineTest, RefreshLeavesLinesOutsideTheDrawingsAndUnreadableDrawings) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"},
          {"IN-0002", "005", "0102", "0001", "0001", "S3", "S4"}});
    auto e = engine();
    e->_XOOBS(structure({{"01", "UV1"}, {"0101", "HV1"}, {"0102", "HV2"}}));
    // Written as the project's drawing list, so the refresh reads it.
    ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(dir_.string()));
    ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE(path("PLAN_LIS.DBF"), tamo::data::layouts::planLisWanted()), -1);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("PLAN_LIS.DBF")));
        for (int nr : {1, 2}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", "IN"));
            EXPECT_TRUE(t.putNumber("NR", nr));
            EXPECT_TRUE(t.commit());
        }
    }
    drawings::OXDWGS none;
    none.ADDDWG(drawing("IN-0009"));
    EXPECT_TRUE(e->REFRESHCABLEDATA(none));
    EXPECT_EQ(e->_XODWGS->IHOWMANY(), 2);
    EXPECT_EQ(e->currentDrawing(), "IN-0001");  // nothing connected

    // No document manager: no drawing's database opens, the cables stay, said once per drawing.
    drawings::OXDWGS second;
    second.ADDDWG(drawing("in-0002"));
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_TRUE(e->REFRESHCABLEDATA(second));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("IN-0002"), std::string::npos);
    EXPECT_EQ(e->currentDrawing(), "IN-0001");
    EXPECT_EQ(table()[1].hto, "S4");

    // An item beyond the system's levels stops the refresh.
    auto deep = structure({{"01", "UV1"}});
    deep->_XAOBLIST.push_back(std::make_shared<classification::OYOB>(deep->_XOOSYSTEM, "0050101010101", "zu tief"));
    e->_XOOBS(deep);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(e->REFRESHCABLEDATA(second));
    EXPECT_NE(gui::test::shownBoxes().back().text.find("(005) wurde geändert."), std::string::npos);
}

// The reconnection against a drawing's own database: the cables of the line
// in that drawing are connected again and stored in their rows; no row is
// added, none is lost.
TEST_F(EngineTest, RefreshReconnectsInTheDrawingsDatabaseAndKeepsTheRows) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"},
          {"IN-0002", "005", "0102", "0001", "0001", "S3", "S4", "L3", "L4"},
          {"IN-0002", "005", "0102", "0002", "0002", "S5", "S6", "L5", "L6"},
          {"IN-0002", "005", "0102", "0003", "0003", "S7", "S8"}});
    auto e = engine();
    e->_XOOBS(structure({{"01", "UV1"}, {"0101", "HV1"}, {"0102", "HV2"}}));
    ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(dir_.string()));
    ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE(path("PLAN_LIS.DBF"), tamo::data::layouts::planLisWanted()), -1);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("PLAN_LIS.DBF")));
        for (int nr : {1, 2}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", "IN"));
            EXPECT_TRUE(t.putNumber("NR", nr));
            EXPECT_TRUE(t.commit());
        }
    }
    tamo::objects::DocManLinks links;
    tamo::objects::OXIDOCMANAGER manager;
    tamo::objects::setDocManLinks(&links);
    tamo::objects::installDocManager(&manager);
    drawings::OXDWGS second;
    second.ADDDWG(drawing("in-0002"));
    gui::test::setActive(true);
    const bool refreshed = e->REFRESHCABLEDATA(second);
    manager.CLOSEDOCS();
    tamo::objects::installDocManager(nullptr);
    tamo::objects::setDocManLinks(nullptr);
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(e->currentDrawing(), "IN-0002");
    const auto t = table();
    ASSERT_EQ(t.size(), 4u);
    const std::vector<std::string> knr = {t[0].knr, t[1].knr, t[2].knr, t[3].knr};
    EXPECT_EQ(knr, (std::vector<std::string>{"0001", "0001", "0002", "0003"}));
    // The end symbols are not in the drawing: the from ends lose their
    // transitions, stored in the cables' own rows.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(t[i].dwg, "IN-0002") << i;
        EXPECT_EQ(t[i].linkff, "") << i;
        EXPECT_EQ(t[i].hfrom, i == 1 ? "S3" : "S5");
    }
    // The line outside the drawings keeps its row as it was.
    EXPECT_EQ(t[0].dwg, "IN-0001");
    EXPECT_EQ(t[0].hto, "S2");
}

// The visualisation data: reading visualisation texts into data sets,
// their order, the drawings and data lists, the request file's text and
// the start commands of the CAD side.
#include "editions/cadvis/rvvis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::editions;

namespace {

// Builds one handle record: marker, drawing, type word, handle and end marker, each on its own CR
// LF line.
std::string rvVisHandle(const std::string& dwg, const std::string& word, const std::string& handle) {
    return "[HANDLE]\r\n" + dwg + "\r\n" + word + "\r\n" + handle + "\r\n[ENDOBJECT]\r\n";
}

// Builds one cable record. Both lists are preceded by their length, taken from the vectors, so
// this helper cannot produce a wrong count; cases that need one spell out the raw text.
std::string rvVisCable(const std::string& dwg, const std::string& key, const std::string& name,
                       const std::vector<std::string>& handles, const std::vector<std::string>& points) {
    std::string t = "[CABLE]\r\n" + dwg + "\r\n" + key + "\r\n" + name + "\r\n17\r\n1\r\n" +
                    std::to_string(handles.size()) + "\r\n";
    for (const auto& h : handles) t += h + "\r\n";
    t += std::to_string(points.size()) + "\r\n";
    for (const auto& p : points) t += p + "\r\n";
    return t + "[ENDOBJECT]\r\n";
}

// One data set as a line: drawing|class|subclass|description|group|handles|points.
std::vector<std::string> rvVisSets(const RVVIS& vis) {
    // Flattening the sets lets a single vector comparison check content and order together, and a
    // failure prints readable lines. Handles are joined by commas, points by semicolons because a
    // point contains commas itself. A set without handles shows an empty field, as in
    // "050||0,0,0".
    std::vector<std::string> out;
    for (const auto& s : vis.dataSets()) {
        std::string handles, points;
        for (const auto& h : s->_XAHANDLES) handles += (handles.empty() ? "" : ",") + h;
        for (const auto& p : s->_XAPOINTS) points += (points.empty() ? "" : ";") + p;
        out.push_back(s->_XCDWG + "|" + s->_XCCLASS + "|" + s->_XCSUBCLASS + "|" + s->_XCDESCR + "|" + s->_XCGROUP +
                      "|" + handles + "|" + points);
    }
    return out;
}

class RvVisDataTest : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        // TEMP has to be read before the base SetUp, which puts the environment's own folder in
        // its place.
        if (const char* t = std::getenv("TEMP")) oldTemp_ = t;
        OxmEnv::SetUp();
    }
    // The environment's temporary folder goes with it: later tests of this
    // program find the one they started with.
    void TearDown() override {
        OxmEnv::TearDown();
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    // Empty means TEMP was not set at the start; TearDown then removes the variable instead of
    // setting it to an empty text.
    std::optional<std::string> oldTemp_;
};

}  // namespace

// Table-driven: each case feeds one text into a freshly reset RVVIS and compares the resulting
// sets. SORT is not called, so the expected order is that in which the sets first appear in the
// text.
TEST_F(RvVisDataTest, ReadsRecordsIntoDataSets) {
    // The route stands between the symbols on purpose: the later handles 2F9 and 2FA must join the
    // symbol set opened by 2F4, which keeps its place before the route.
    const std::string threeSymbolsRouteCable = rvVisHandle("IN-0001", "oxISym", "2F4") +
                                               rvVisHandle("IN-0001", "oxITr", "300") +
                                               rvVisHandle("IN-0001", "oxISym", "2F9") +
                                               rvVisHandle("IN-0001", "oxISym", "2FA") +
                                               rvVisCable("IN-0001", "001002003", "W1", {"31A", "31B"}, {"1,2,0"});
    // The member why names the case in failure messages, text is the input, and sets holds the
    // expected lines in the form rvVisSets gives.
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::string> sets;
    } cases[] = {
        {"three symbols, a route and a cable",
         threeSymbolsRouteCable,
         {"IN-0001|oxISym|-|Symbol|001|2F4,2F9,2FA|", "IN-0001|oxITr|-|Verlegesystem|002|300|",
          "IN-0001|oxCMCable|001002003|Kabel/Rohr W1|050|31A,31B|1,2,0"}},
        {"a handle fed twice counts once",
         rvVisHandle("IN-0001", "oxISym", "2F4") + rvVisHandle("IN-0001", "oxISym", "2F4"),
         {"IN-0001|oxISym|-|Symbol|001|2F4|"}},
        {"the type word's case makes another set, classified alike",
         rvVisHandle("IN-0001", "oxISym", "1") + rvVisHandle("IN-0001", "OXISYM", "2"),
         {"IN-0001|oxISym|-|Symbol|001|1|", "IN-0001|OXISYM|-|Symbol|001|2|"}},
        {"fittings and height jumps",
         rvVisHandle("IN-0002", "oxIVS2DCon", "A") + rvVisHandle("IN-0002", "oxIVS2DJump", "B"),
         {"IN-0002|oxIVS2DCon|-|Verlegesystem / Formstück|003|A|",
          "IN-0002|oxIVS2DJump|-|Verlegesystem / Höhensprung|004|B|"}},
        {"an unknown type word describes itself in group 049",
         rvVisHandle("IN-0001", "oxIClash", "9"),
         {"IN-0001|oxIClash|-|oxIClash|049|9|"}},
        {"lines outside records are skipped, the drawing name trimmed",
         "noise\r\n\r\n" + rvVisHandle(" IN-0001 ", "oxISym", "7") + "more noise\r\n",
         {"IN-0001|oxISym|-|Symbol|001|7|"}},
        {"a cable with points only, repeats kept",
         rvVisCable("IN-0001", "K1", "W2", {}, {"0,0,0", "1,0,0", "0,0,0"}),
         {"IN-0001|oxCMCable|K1|Kabel/Rohr W2|050||0,0,0;1,0,0;0,0,0"}},
        {"a record cut short ends the reading",
         rvVisHandle("IN-0001", "oxISym", "1") + "[HANDLE]\r\nIN-0001\r\noxISym\r\n",
         {"IN-0001|oxISym|-|Symbol|001|1|"}},
        {"a cable whose points run past the end is not read",
         rvVisHandle("IN-0001", "oxISym", "1") + "[CABLE]\r\nIN-0001\r\nK\r\nW\r\n1\r\n1\r\n1\r\nH\r\n3\r\n0,0,0\r\n",
         {"IN-0001|oxISym|-|Symbol|001|1|"}},
        {"markers are compared with regard to case", "[handle]\r\nIN-0001\r\noxISym\r\n1\r\n[ENDOBJECT]\r\n", {}},
        {"no records", "", {}},
    };
    RVVIS vis;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The same object serves all cases, so without this reset the sets of earlier cases would
        // show up in later ones.
        EXPECT_TRUE(vis.REINIT());
        // TRUE is expected even for empty or cut-short text: a record that breaks off is dropped,
        // the sets read before it stay, and the call does not report a failure.
        EXPECT_TRUE(vis.ADDVISDATA(c.text));
        EXPECT_EQ(rvVisSets(vis), c.sets);
        EXPECT_EQ(vis.IDATASETS(), static_cast<int>(c.sets.size()));
    }
    // Sets are found by drawing, class and subclass; they start marked.
    vis.REINIT();
    vis.ADDVISDATA(threeSymbolsRouteCable);
    // The cable's key acts as its subclass, while sets from handle records carry "-" there; a
    // search needs all three parts to match.
    ASSERT_TRUE(vis.SEEKDATASET("IN-0001", "oxCMCable", "001002003"));
    EXPECT_TRUE(vis.SEEKDATASET("IN-0001", "oxCMCable", "001002003")->_XLTAGGED);
    // The type word is matched with regard to case, so "OXISYM" does not find the set stored under
    // "oxISym".
    EXPECT_FALSE(vis.SEEKDATASET("IN-0001", "OXISYM", "-"));
    EXPECT_FALSE(vis.SEEKDATASET("IN-0002", "oxISym", "-"));
}

// A cable's handle count is read up to seven digits and a little beyond:
// a count of ten million over a million handle lines is a text cut short.
TEST_F(RvVisDataTest, CableCountBeyondItsLinesIsNotRead) {
    std::string handles;
    // The same line a million times keeps the expected result short: repeated handles count once,
    // so the set ends up with the single handle "H".
    for (int i = 0; i < 1000000; ++i) handles += "H\r\n";
    RVVIS vis;
    // The handle lines stay the same and only the announced count changes: 1000000 matches them
    // exactly, 10000000 asks for ten times as many as there are.
    for (const auto& [count, read] :
         std::vector<std::pair<std::string, bool>>{{"1000000", true}, {"10000000", false}}) {
        SCOPED_TRACE(count);
        vis.REINIT();
        // The "0" after the handles is the point count. With the matching count the reader arrives
        // exactly there; with the larger one it runs past the end of the text, and no set may be
        // left behind.
        vis.ADDVISDATA("[CABLE]\r\nIN-0001\r\nK\r\nW\r\n17\r\n1\r\n" + count + "\r\n" + handles +
                       "0\r\n[ENDOBJECT]\r\n");
        EXPECT_EQ(rvVisSets(vis), read ? std::vector<std::string>{"IN-0001|oxCMCable|K|Kabel/Rohr W|050|H|"}
                                       : std::vector<std::string>{});
    }
}

TEST_F(RvVisDataTest, SortsByDrawingGroupAndSubclass) {
    RVVIS vis;
    // The feeding order breaks each sort level: IN-0002 comes before IN-0001, cables of group 050
    // before groups 001 to 049, and K9 before K1. Each record has its own combination of drawing,
    // type word and key, so seven sets result.
    vis.ADDVISDATA(rvVisCable("IN-0002", "K2", "B", {"1"}, {}) + rvVisCable("IN-0001", "K9", "C", {"2"}, {}) +
                   rvVisHandle("IN-0001", "oxIVS2DJump", "3") + rvVisCable("IN-0001", "K1", "A", {"4"}, {}) +
                   rvVisHandle("IN-0001", "oxISym", "5") + rvVisHandle("IN-0001", "oxIClash", "6") +
                   rvVisHandle("IN-0001", "oxITr", "7"));
    EXPECT_TRUE(vis.SORT());
    std::vector<std::string> order;
    for (const auto& s : vis.dataSets()) order.push_back(s->_XCDWG + " " + s->_XCGROUP + " " + s->_XCSUBCLASS);
    // K1 before K9 shows the subclass deciding within one drawing and group; K2 comes last
    // although its key lies between them, because the drawing outranks the subclass.
    EXPECT_EQ(order, (std::vector<std::string>{"IN-0001 001 -", "IN-0001 002 -", "IN-0001 004 -", "IN-0001 049 -",
                                               "IN-0001 050 K1", "IN-0001 050 K9", "IN-0002 050 K2"}));
}

TEST_F(RvVisDataTest, RequestFileTextAsTheCadSideReadsIt) {
    RVVIS vis;
    // The two symbol records form one set, which should give one block with count 2. The cable has
    // both handles and points, so it should give two blocks.
    vis.ADDVISDATA(rvVisHandle("IN-0001", "oxISym", "2F4") + rvVisHandle("IN-0001", "oxISym", "2F9") +
                   rvVisCable("IN-0001", "K1", "W1", {"31A"}, {"10.5,4,0", "18,4,0", "18,9.25,0"}) +
                   rvVisHandle("IN-0001", "oxITr", "400") + rvVisHandle("IN-0002", "oxISym", "500"));
    vis.SORT();
    // The route is unmarked; the other drawing's symbol is not written.
    vis.SEEKDATASET("IN-0001", "oxITr", "-")->_XLTAGGED = false;
    // The leading blank in " IN-0001" must not prevent the match with the stored name. The zoom
    // flag true becomes the line "1" below the client number. The expected text has no block for
    // handle 400, whose set is unmarked, nor for 500, which belongs to IN-0002.
    EXPECT_EQ(rvVisFileText(vis.dataSets(), " IN-0001", 123456, true, "E-PREVIEW", "6"),
              "[CLIENT]\r\n123456\r\n1\r\n[ENDOBJECT]\r\n"
              "[LAYER]\r\nE-PREVIEW\r\n6\r\n[ENDOBJECT]\r\n"
              "[HANDLES]\r\n2\r\n2F4\r\n2F9\r\n[ENDOBJECT]\r\n"
              "[HANDLES]\r\n1\r\n31A\r\n[ENDOBJECT]\r\n"
              "[POINTS]\r\n3\r\n10.5,4,0\r\n18,4,0\r\n18,9.25,0\r\n[ENDOBJECT]\r\n");
    // A set with points only writes its points; no zoom.
    vis.REINIT();
    vis.ADDVISDATA(rvVisCable("IN-0001", "K1", "W1", {}, {"1,1,0"}));
    // A set without handles gets no [HANDLES] block at all, not one with count 0. The flag false
    // is written as "0".
    EXPECT_EQ(rvVisFileText(vis.dataSets(), "IN-0001", 7, false, "L", "1"),
              "[CLIENT]\r\n7\r\n0\r\n[ENDOBJECT]\r\n[LAYER]\r\nL\r\n1\r\n[ENDOBJECT]\r\n"
              "[POINTS]\r\n1\r\n1,1,0\r\n[ENDOBJECT]\r\n");
}

// The first argument selects the module to load: 15 gives "ox4r2k", 16 gives "ox4r2k4". With the
// second argument true the load command is dropped and only "oxMDIOpen" remains.
TEST(RvVisStart, StartCommandsLoadTheModuleByVersion) {
    EXPECT_EQ(rvVisStartCommands(15, false), (std::vector<std::string>{"(load \"ox4r2k\")", "oxMDIOpen"}));
    EXPECT_EQ(rvVisStartCommands(16, false), (std::vector<std::string>{"(load \"ox4r2k4\")", "oxMDIOpen"}));
    EXPECT_EQ(rvVisStartCommands(16, true), (std::vector<std::string>{"oxMDIOpen"}));
}

TEST_F(RvVisDataTest, DrawingsListShowsEachKnownDrawingOnce) {
    // The dialog and its lists are widgets, which need an application object before the first of
    // them is created.
    tamo::gui::ensureApplication();
    RVVIS vis;
    // IN-0002 is fed with two type words and so owns two data sets, yet must give a single row.
    // IN-0009 has data but no drawing in the project.
    vis.ADDVISDATA(rvVisHandle("IN-0002", "oxISym", "1") + rvVisHandle("IN-0009", "oxISym", "2") +
                   rvVisHandle("IN-0001", "oxISym", "3") + rvVisHandle("IN-0002", "oxITr", "4"));
    vis.SORT();
    tamo::gui::Dialog host(nullptr, "RVVISWIN");
    auto& dwgs = host.adopt<app::OXLV>("LVDWGS");
    auto& data = host.adopt<app::OXLV>("LVDATA");
    // Both lists get their columns before any rows are filled in.
    vis.SETUPDWGLV(dwgs);
    vis.SETUPDATALV(data);
    EXPECT_TRUE(vis.DWGS2LV(dwgs));
    std::vector<std::string> rows;
    for (const auto& item : app::GETLVITEMS(dwgs)) rows.push_back(item.text("DWG_LOGICAL"));
    // IN-0009 is not in the project's drawing list: left out.
    EXPECT_EQ(rows, (std::vector<std::string>{"IN-0001", "IN-0002"}));
    // Filling the list also selects its first row, without a user action.
    EXPECT_EQ(dwgs.selectedItems(), std::vector<int>{1});

    // Without a drawing the call reports FALSE and leaves the data list empty.
    EXPECT_FALSE(vis.DATA2LV(data, nullptr));
    EXPECT_EQ(data.itemCount(), 0);
    // A single data set is the current row as well.
    EXPECT_TRUE(vis.DATA2LV(data, vis.drawingOf("IN-0001")));
    EXPECT_EQ(data.itemCount(), 1);
    EXPECT_EQ(data.currentItemNo(), 1);
    // Unmarking one of the two sets of IN-0002 makes the state image visible in the next check:
    // the unmarked symbol shows image 1, the still marked route image 2.
    vis.SEEKDATASET("IN-0002", "oxISym", "-")->_XLTAGGED = false;
    // The drawing is looked up in lower case here, so drawingOf must ignore letter case, unlike
    // the type words in SEEKDATASET.
    EXPECT_TRUE(vis.DATA2LV(data, vis.drawingOf("in-0002")));
    std::vector<std::string> shown;
    for (const auto& item : app::GETLVITEMS(data))
        shown.push_back(item.text("VIS_DESCR") + " " + item.text("VIS_HOWMANY") + " " + std::to_string(item.image));
    EXPECT_EQ(shown, (std::vector<std::string>{"Symbol 1 1", "Verlegesystem 1 2"}));
    // One marked set among those shown is enough for the flag: the route still carries its mark.
    EXPECT_TRUE(vis._XLANYTAGGED);
    vis.SEEKDATASET("IN-0002", "oxITr", "-")->_XLTAGGED = false;
    // The list is filled again before the flag is read, because the mark was changed directly on
    // the data set; with both sets unmarked the flag must now be FALSE.
    EXPECT_TRUE(vis.DATA2LV(data, vis.drawingOf("IN-0002")));
    EXPECT_FALSE(vis._XLANYTAGGED);
    // Data recorded under the drawing's name in another letter case belongs
    // to it: one row in the drawings list, its data sets shown and written.
    vis.REINIT();
    // The two records differ in type word as well as in the case of the drawing name, so they stay
    // two sets and the test can see both reach the same drawing.
    vis.ADDVISDATA(rvVisHandle("in-0001", "oxISym", "7") + rvVisHandle("IN-0001", "oxITr", "8"));
    vis.SORT();
    EXPECT_TRUE(vis.DWGS2LV(dwgs));
    EXPECT_EQ(dwgs.itemCount(), 1);
    EXPECT_TRUE(vis.DATA2LV(data, vis.drawingOf("IN-0001")));
    EXPECT_EQ(data.itemCount(), 2);
    const std::string file = rvVisFileText(vis.dataSets(), "IN-0001", 1, false, "L", "1");
    // Each set keeps its own block with count 1; handles 7 and 8 are not merged into one. The file
    // text is added to the message so that a failure shows what was written.
    EXPECT_NE(file.find("[HANDLES]\r\n1\r\n7\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[HANDLES]\r\n1\r\n8\r\n"), std::string::npos) << file;
}

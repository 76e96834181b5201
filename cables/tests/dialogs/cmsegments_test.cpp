// The cable page's segment list, the highlight and go-to jobs, the route
// search between two picked raceways and segment generation, on the cable
// manager window's fixture. The current drawing holds the raceways A, X, Y,
// B, C forming one chain and three loose raceways R1, R2, R3; line 0103
// holds cable 0011 (S1-S2 on R1, R2, R3) and cable 0012 (S2-S3 on A, X, Y,
// B, C), line 01 of the second system cable 0009 (S4-S5). The ends are
// handles only; the test of the route points saves its own symbols.
#include "cables/tests/cmwindowfixture.h"
#include "cables/tests/selfclose.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "cables/oxcmcable.h"
#include "cables/oxcmrouting.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/gui/testdriver.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMDIALOG;
using tamo::cadsim::CadSim;
using Handles = std::vector<std::string>;

namespace {

// The fixture puts raceways, cable rows and the segment commands in place before a window opens,
// and its helpers play both the user and the CAD side. A typical test opens a window, selects
// rows, presses a button, compares the job in sent(), hands back an answer and then checks both
// the shown list and the stored table. Tests that rewrite segments case by case rebuild the
// fixture between cases.
class CableSegments : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        tamo::cables::installCableSegmentCommands();
        // The routing model is built over whichever document the factory is handed. The factory is
        // set through a free function and not tied to one test, which is why TearDown sets it back
        // to null.
        objects::setRoutingModelFactory(
            [](objects::OXIDOC& db) { return std::make_unique<tamo::cables::OXCMROUTING>(&db); });
        // The table has to have the wanted layout before rows() fills it, since rows() checks that
        // every field it writes is accepted. A result other than 1 ends the set-up here.
        ASSERT_EQ(data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", data::layouts::cmdataWanted()), 1);
        structure({{"00201", "Netz"}});
        // The chain runs along x in steps of 1000; the loose raceways lie apart.
        const Handles chain = {"A", "X", "Y", "B", "C"};
        // Neighbours share an end point, and that makes the chain: A runs from 0 to 1000, X from
        // 1000 to 2000, and C ends at 5000. A step that left a gap would take away the A-X-Y-B
        // route the routing test expects.
        for (std::size_t i = 0; i < chain.size(); ++i)
            route(chain[i], std::to_string(1000 * i) + ",0,0", std::to_string(1000 * (i + 1)) + ",0,0");
        // R1 lies at y 5000, R2 at 10000 and R3 at 15000, each from x 0 to 900. None of their end
        // points meets another raceway, so no route can reach them.
        for (int i = 1; i <= 3; ++i)
            route("R" + std::to_string(i), "0," + std::to_string(5000 * i) + ",0",
                  "900," + std::to_string(5000 * i) + ",0");
        rows({{"001", "0103", "0011", "0001", "S1", "S2", {"R1", "R2", "R3"}},
              {"001", "0103", "0012", "0002", "S2", "S3", {"A", "X", "Y", "B", "C"}},
              {"002", "01", "0009", "0001", "S4", "S5", {}}});
    }
    void TearDown() override {
        // The commands are registered on the dialog class, not on one window, so they would
        // outlast the test. A button that the installation gains has to be added to this list as
        // well.
        for (const char* b : {"PBTRPICK", "PBTRCOPY", "PBTRCUT", "PBTRPASTE", "PBTRDEL", "PBTRVIS", "PBCVIS", "PBCLVIS",
                              "PBSYSTEMVIS", "PBGOTO", "PBTRROUTING", "PBCTRGEN", "PBTRGEN"})
            OXCMDIALOG::setCommand(b, nullptr);
        objects::setRoutingModelFactory(nullptr);
        CableManager::TearDown();
    }

    // Stores one raceway object in the document of the current drawing. The coordinates are texts
    // of the form "x,y,z", and the length is the same for all raceways, whatever distance the
    // coordinates span.
    void route(const std::string& handle, const std::string& from, const std::string& to) {
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(OXI::KPROPCADCOORD1, from);
        o.SETPROPVALUE(OXI::KPROPCADCOORD2, to);
        o.SETPROPVALUE(OXI::KPROPCADLENGTH, "1000");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(o));
    }
    struct Row {
        std::string sys, line, knr, sortnr, from, to;
        Handles tr;
    };
    // Appends to the table and replaces nothing, so a test that calls this again keeps the
    // fixture's cables beside its own. The inner block ends the table object's life before the
    // index files are deleted, and deleting them last leaves no index that was built without the
    // new rows.
    void rows(const std::vector<Row>& rows) {
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
            for (const auto& r : rows) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("DWG", "IN-0001"));
                EXPECT_TRUE(t.putString("SYSNR", r.sys));
                EXPECT_TRUE(t.putString("LINENR", r.line));
                EXPECT_TRUE(t.putString("KNR", r.knr));
                EXPECT_TRUE(t.putString("SORTNR", r.sortnr));
                EXPECT_TRUE(t.putString("HFROM", r.from));
                EXPECT_TRUE(t.putString("HTO", r.to));
                EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
                EXPECT_TRUE(t.putString("VA", "E"));
                // The segment handles go into one memo field, and storedTr() splits that memo at
                // line ends to get them back in the same order.
                EXPECT_TRUE(t.putMemo("TR", tamo::common::ARRAY2MEMO(r.tr)));
                EXPECT_TRUE(t.commit());
            }
        }
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    // The stored segments of a cable of this drawing, read from the table.
    Handles storedTr(const std::string& knr) {
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted() && t.getString("DWG", true) == "IN-0001" && t.getString("KNR", true) == knr) {
                Handles out;
                for (const auto& l : tamo::common::MEMO2ARRAYCRLF(t.getMemo("TR"))) {
                    const std::string h = tamo::common::trimSpaces(l);
                    if (!h.empty()) out.push_back(h);
                }
                return out;
            }
        return {"<none>"};
    }

    // Hides the base method of the same name and adds the cable selection, row 1 unless told
    // otherwise. An empty list opens the window with no cable selected.
    std::unique_ptr<OXCMDIALOG> openOn(const std::string& line, const std::vector<int>& selected = {1}) {
        auto d = CableManager::openOn(line);
        selectCables(*d, selected);
        return d;
    }
    static app::OXLV& lv(OXCMDIALOG& d, const char* name) { return d.page().get<app::OXLV>(name); }
    // Rows count from 1. After the list selection changes, SETSELECTEDC brings the dialog's own
    // selection, read by tests as _XASELC, in step, and MODECONTROLS follows so that enabled()
    // reports the buttons for the new selection.
    static void selectCables(OXCMDIALOG& d, const std::vector<int>& rows) {
        lv(d, "LVC").deselectAll();
        for (int r : rows) lv(d, "LVC").selectItem(r, true);
        d.SETSELECTEDC();
        d.MODECONTROLS();
    }
    // Works like selectCables() for the segment list. An empty list of rows leaves nothing
    // selected, which the pick and paste tests use to reach the end or the top of the list.
    static void selectSegments(OXCMDIALOG& d, const std::vector<int>& rows) {
        lv(d, "LVTR").deselectAll();
        for (int r : rows) lv(d, "LVTR").selectItem(r, true);
        d.SETSELECTEDTR();
        d.MODECONTROLS();
    }
    // The handles the segment list shows, in order.
    static Handles listedTr(OXCMDIALOG& d) {
        Handles out;
        auto& l = lv(d, "LVTR");
        for (int no = 1; no <= l.itemCount(); ++no) {
            // The pointer form of any_cast gives null for a value of another type, so a row
            // without a usable raceway shows up as "?" in the comparison and does not throw.
            const auto* tr = std::any_cast<tamo::cables::OXCMTRPTR>(l.itemRef(no)->columnValue("TR_LENGTH"));
            out.push_back(tr && *tr ? (*tr)->_XCHANDLE : "?");
        }
        return out;
    }
    // The CAD side answers a job: status, parameters and the picked objects.
    static void answer(OXCMDIALOG& d, const std::string& status, const Handles& picked, void (OXCMDIALOG::*callback)(),
                       const Handles& parameters = {}) {
        // Objects, status and parameters must all be written before the callback runs, because the
        // callback evaluates them. A handle that begins with S is sent as a symbol, any other as a
        // raceway, so a test chooses the object type by the handle alone. If writing fails, the
        // callback is not called.
        std::vector<tamo::cadsim::ObjectProperties> objects;
        for (const auto& h : picked) objects.push_back({{1, h.rfind('S', 0) == 0 ? "oxISym" : "oxITr"}, {2, h}});
        ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", objects));
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(status, parameters));
        (d.*callback)();
    }
    static const Handles& sent(OXCMDIALOG& d) { return d.resultsToSend(); }
    void insertBefore(OXCMDIALOG& d, bool on) { d.page().get<gui::Button>("CBINSERTBEFORETR").setChecked(on); }
};

// ---- the segment list -------------------------------------------------------------------------------

TEST_F(CableSegments, OneSelectedCableShowsItsSegmentsWithTheLastCurrent) {
    // Cable 0012 has five segments, so the current row is 5.
    auto d = openOn("0103", {2});
    EXPECT_EQ(listedTr(*d), (Handles{"A", "X", "Y", "B", "C"}));
    EXPECT_EQ(lv(*d, "LVTR").selectedItems(), std::vector<int>{5});
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    EXPECT_TRUE(d->savePng((dir / "OXCMDIALOG-segments.png").string()));
    // With two cables selected there is no single segment list to show: the list empties and
    // picking is disabled.
    selectCables(*d, {1, 2});
    EXPECT_EQ(lv(*d, "LVTR").itemCount(), 0);
    EXPECT_FALSE(enabled(d->page(), "PBTRPICK"));
}

// New segments go behind the selected row, or in front of it when the check box is set. Three
// picks after row 2 take rows 3 to 5 and the last one, 5, becomes current; before row 2 they take
// rows 2 to 4 and 4 becomes current. With no row selected, the same box decides between the end
// and the top.
TEST_F(CableSegments, PickedSegmentsGoWhereThePasteIndexSays) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        bool before;
        const char* status;
        Handles picked, after;
        int current;
    };
    // In the symbol case S1 is dropped from the list, yet the expected current row is still 2 + 3
    // picks = 5. The cancelled case hands over a raceway too, which shows that the status decides
    // and not the presence of objects.
    const std::vector<Case> cases = {
        {"after row 2", {2}, false, "JOB", {"A", "B", "C"}, {"R1", "R2", "A", "B", "C", "R3"}, 5},
        {"before row 2", {2}, true, "JOB", {"A", "B", "C"}, {"R1", "A", "B", "C", "R2", "R3"}, 4},
        {"none selected: at the end", {}, false, "JOB", {"A", "B", "C"}, {"R1", "R2", "R3", "A", "B", "C"}, 6},
        {"none selected, before: at the top", {}, true, "JOB", {"A", "B", "C"}, {"A", "B", "C", "R1", "R2", "R3"}, 3},
        {"a symbol disappears", {2}, false, "JOB", {"A", "S1", "B"}, {"R1", "R2", "A", "B", "R3"}, 5},
        {"no object: stored as it is", {2}, false, "JOB", {}, {"R1", "R2", "R3"}, 2},
        {"cancelled", {2}, false, "CANCEL", {"A"}, {"R1", "R2", "R3"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = openOn("0103");
        insertBefore(*d, c.before);
        selectSegments(*d, c.selected);
        d->page().press("PBTRPICK");
        EXPECT_EQ(sent(*d), (Handles{"TRPICK", "0"}));
        answer(*d, c.status, c.picked, &OXCMDIALOG::PBTRPICKCALLBACK);
        EXPECT_EQ(listedTr(*d), c.after);
        EXPECT_EQ(storedTr("0011"), c.after);
        EXPECT_EQ(lv(*d, "LVTR").selectedItems(), std::vector<int>{c.current});
        // Back to the fixture's segments for the next case.
        d.reset();
        // The stored segments have changed, so the whole fixture is rebuilt by hand. The window
        // goes first because it works on the fixture's project. SetUp also runs after the last
        // case, so the framework's own TearDown finds a complete fixture.
        TearDown();
        SetUp();
    }
}

TEST_F(CableSegments, ClipboardCopiesCutsAndPastesAcrossCables) {
    rows({{"001", "0102", "0013", "0001", "S1", "S2", {"R1", "R2", "R3"}}});
    auto d = openOn("0103", {2});
    // Rows 2 and 4 of A, X, Y, B, C are X and B; copying them leaves the stored cable as it was.
    selectSegments(*d, {2, 4});
    d->page().press("PBTRCOPY");
    EXPECT_EQ(d->_XATRCLIP, (Handles{"X", "B"}));
    EXPECT_EQ(storedTr("0012"), (Handles{"A", "X", "Y", "B", "C"}));
    selectCables(*d, {1});
    EXPECT_TRUE(enabled(d->page(), "PBTRPASTE"));
    // Without a selected row the paste goes to the end: three segments plus two make row 5 the
    // current one.
    selectSegments(*d, {});
    d->page().press("PBTRPASTE");
    EXPECT_EQ(storedTr("0011"), (Handles{"R1", "R2", "R3", "X", "B"}));
    EXPECT_EQ(lv(*d, "LVTR").selectedItems(), std::vector<int>{5});
    selectSegments(*d, {});
    // The clipboard survives a paste, and a cable may take the same raceways again: X and B are
    // now stored twice.
    d->page().press("PBTRPASTE");
    EXPECT_EQ(storedTr("0011"), (Handles{"R1", "R2", "R3", "X", "B", "X", "B"}));

    // Cut of rows 1 and 2 of three: the last row becomes current.
    auto e = openOn("0102");
    selectSegments(*e, {1, 2});
    e->page().press("PBTRCUT");
    EXPECT_EQ(e->_XATRCLIP, (Handles{"R1", "R2"}));
    EXPECT_EQ(storedTr("0013"), Handles{"R3"});
    EXPECT_EQ(lv(*e, "LVTR").selectedItems(), std::vector<int>{1});

    // Deleting rows 3 and 5: row 2 becomes current.
    selectCables(*d, {2});
    // Rows 3 and 5 are Y and C. The current row afterwards is the one before the first deleted
    // row, 3 - 1 = 2.
    selectSegments(*d, {3, 5});
    d->page().press("PBTRDEL");
    EXPECT_EQ(storedTr("0012"), (Handles{"A", "X", "B"}));
    EXPECT_EQ(lv(*d, "LVTR").selectedItems(), std::vector<int>{2});
}

TEST_F(CableSegments, SegmentVisSendsEachHandleOnce) {
    auto d = openOn("0103", {2});
    // The same raceway twice in the cable.
    auto cable = OXCMDIALOG::cableOf(d->_XASELC.front());
    // The handles are changed in the cable object, and UPDATECONNECTION passes the change on
    // before the rows are selected. Rows 1 and 2 then both stand for A.
    cable->_XATRHANDLES = {"A", "A", "X"};
    d->UPDATECONNECTION(*cable);
    for (const bool zoom : {false, true}) {
        d->get<gui::Button>("CBZOOM").setChecked(zoom);
        lv(*d, "LVTR").selectItem(1, true);
        lv(*d, "LVTR").selectItem(2, true);
        d->SETSELECTEDTR();
        d->MODECONTROLS();
        d->page().press("PBTRVIS");
        // After the job name come "0", the zoom flag, the number of handles and the handles. Two
        // selected rows with one raceway count as 1.
        EXPECT_EQ(sent(*d), (Handles{"VIS", "0", zoom ? "1" : "0", "1", "A"}));
    }
}

// ---- highlighting -------------------------------------------------------------------------------------

TEST_F(CableSegments, HighlightJobsCollectHandlesOnceAndHonourZoom) {
    auto d = openOn("0103", {1, 2});
    d->get<gui::Button>("CBZOOM").setChecked(true);
    d->page().press("PBCVIS");
    // Cable by cable the two ends come first, then the segments. Cable 0011 gives S1, S2, R1, R2,
    // R3, and 0012 adds S3, A, X, Y, B, C because S2 is already there: 5 + 6 = 11.
    const Handles both = {"VIS", "0", "1", "11", "S1", "S2", "R1", "R2", "R3", "S3", "A", "X", "Y", "B", "C"};
    Handles got = sent(*d);
    // The ends come as the table keeps them, padded to the field.
    for (auto& h : got) h = tamo::common::trimSpaces(h);
    // Values may follow the handles, so the test compares the first 15 and needs at least that
    // many to be present.
    ASSERT_GE(got.size(), both.size());
    EXPECT_EQ(Handles(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(both.size())), both);

    // The system shown has the same two cables, so the count is 11 again; cable 0009 belongs to
    // the second system and adds nothing.
    d->press("PBSYSTEMVIS");
    ASSERT_GE(sent(*d).size(), 4u);
    EXPECT_EQ(Handles(sent(*d).begin(), sent(*d).begin() + 4), (Handles{"VIS", "0", "1", "11"}));

    // The ends of one cable: an empty end travels like any other.
    selectCables(*d, {1});
    // The end is emptied in the cable object alone, not in the table. The job still counts two
    // handles and sends an empty text in second place.
    OXCMDIALOG::cableOf(d->_XASELC.front())->_XCHTO.clear();
    lv(*d, "LVCL").selectItem(1, true);
    lv(*d, "LVCL").selectItem(2, true);
    d->SETSELECTEDCL();
    d->PBCLVIS();
    got = sent(*d);
    for (auto& h : got) h = tamo::common::trimSpaces(h);
    EXPECT_EQ(got, (Handles{"VIS", "0", "1", "2", "S1", ""}));
}

TEST_F(CableSegments, TwoCablesSharingAnEndSendItOnceAndAllTheirPoints) {
    // S1, S2 and S3 as library symbols of this drawing; two cables without
    // segments chained at S2.
    links_.makeLibrary = [] {
        auto lib = std::make_unique<FakeLibrary>();
        SymbolRecord r;
        r._XCOZ = "00101";
        lib->symbols["00101"] = r;
        return lib;
    };
    for (const auto& [h, at] : std::vector<std::pair<std::string, std::string>>{
             {"S1", "0,1000,0"}, {"S2", "2000,1000,0"}, {"S3", "4000,1000,0"}}) {
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, h);
        o.SETPROPVALUE(OXI::KPROPSYMOZ, "00101");
        o.SETPROPVALUE(OXI::KPROPCADCOORD3D, at);
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(o));
    }
    rows({{"001", "0102", "0021", "0001", "S1", "S2", {}}, {"001", "0102", "0022", "0002", "S2", "S3", {}}});
    auto d = openOn("0102", {1, 2});
    d->get<gui::Button>("CBZOOM").setChecked(false);
    d->page().press("PBCVIS");
    Handles got = sent(*d);
    for (auto& h : got) h = tamo::common::trimSpaces(h);
    // Four leading values and three handles make 7, and what follows are the points. S2 is sent
    // once as a handle but appears in the points of both cables, so 2 + 2 = 4 points remain.
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ(Handles(got.begin(), got.begin() + 7), (Handles{"VIS", "0", "0", "3", "S1", "S2", "S3"}));
    // From S1 to S2, then from S2 to S3: the shared point twice.
    const Handles points(got.begin() + 7, got.end());
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], points[2]);
    EXPECT_NE(points[0], points[1]);
    EXPECT_NE(points[2], points[3]);
}

TEST_F(CableSegments, NothingToHighlightGivesTheInformationAndNoJob) {
    // A cable with neither ends nor segments leaves nothing to collect.
    rows({{"001", "0102", "0014", "0001", "", "", {}}});
    auto d = openOn("0102");
    const auto before = gui::test::shownBoxes().size();
    // The answer has to be queued before the button is pressed, because the box opens while the
    // press is being handled.
    gui::test::queueAnswer(gui::IDOK);
    d->page().press("PBCVIS");
    ASSERT_EQ(gui::test::shownBoxes().size(), before + 1);
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Keine geeigneten Objekte für Visualisierung selektiert.");
    EXPECT_EQ(gui::test::shownBoxes().back().caption, "MVLT Database Server Info");
    EXPECT_NE(d->statusToSend(), "JOB");
}

TEST_F(CableSegments, KillAnswerClosesTheWindowASecondLater) {
    auto d = openOn("0103");
    d->page().press("PBCVIS");
    // The KILL status comes without parameters and is delivered through the callback of a
    // highlight job that is already under way.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("KILL", {}));
    d->VISCALLBACK();
    cables_test::expectEndsASecondLater(*d);
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
}

// ---- go-to ----------------------------------------------------------------------------------------------

TEST_F(CableSegments, GoToSelectsTheCableThatEndsAtThePickedSymbol) {
    struct Case {
        const char* what;
        const char* status;
        std::string handle;
        int system;
        std::string line;
        int cable, end;
        bool box;
    };
    // S2 ends cable 0011 and starts cable 0012; the expected hit is row 1, end 2, so the earlier
    // cable wins. S5 belongs to the second system, so system, line, cable and end all have to
    // change. A status other than JOB leaves the window alone without a message, even though S2
    // could be found.
    const std::vector<Case> cases = {
        {"end of the previous cable", "JOB", "S2", 1, "0103", 1, 2, false},
        {"start of the first", "JOB", "S1", 1, "0103", 1, 1, false},
        {"other system", "JOB", "S5", 2, "01", 1, 2, false},
        {"unknown", "JOB", "S9", 1, "0102", 0, 0, true},
        {"not a job", "CANCEL", "S2", 1, "0102", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = openOn("0102", {});
        const auto boxes = gui::test::shownBoxes().size();
        d->page().press("PBGOTO");
        EXPECT_EQ(sent(*d), (Handles{"GOTO", "0"}));
        if (c.box) gui::test::queueAnswer(gui::IDOK);
        // The picked symbol arrives as a parameter here, not as a written object.
        answer(*d, c.status, {}, &OXCMDIALOG::PBGOTOCALLBACK, {c.handle});
        EXPECT_EQ(gui::test::shownBoxes().size(), boxes + (c.box ? 1 : 0));
        if (c.box) {
            EXPECT_EQ(gui::test::shownBoxes().back().text, "Keine Verbindung zu diesem Objekt gefunden.");
        }
        EXPECT_EQ(d->get<gui::ComboBox>("CBSYSTEM").currentItemNo(), c.system);
        EXPECT_EQ(tree(*d).selectedItem(), c.line);
        EXPECT_EQ(lv(*d, "LVC").selectedItems(), c.cable ? std::vector<int>{c.cable} : std::vector<int>{});
        if (c.end) {
            EXPECT_EQ(lv(*d, "LVCL").selectedItems(), std::vector<int>{c.end});
        }
    }
}

// ---- routing --------------------------------------------------------------------------------------------

TEST_F(CableSegments, RoutingInsertsTheRouteFromTheFirstPickToTheSecond) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        bool before;
        Handles picked, after;
        int current;
        const char* box;
    };
    // The first two picks are start and goal, and both become part of the route: A to B gives four
    // segments, so after row 3 the current row is 3 + 4 = 7. Picking in reverse order reverses the
    // inserted segments. A third pick is a raceway to avoid, and without X the chain has no other
    // way from A to B.
    const std::vector<Case> cases = {
        {"A then B", {3}, false, {"A", "B"}, {"R1", "R2", "R3", "A", "X", "Y", "B"}, 7, nullptr},
        {"B then A", {3}, false, {"B", "A"}, {"R1", "R2", "R3", "B", "Y", "X", "A"}, 7, nullptr},
        {"before row 1", {1}, true, {"A", "B"}, {"A", "X", "Y", "B", "R1", "R2", "R3"}, 4, nullptr},
        {"avoiding a raceway of the only route",
         {3},
         false,
         {"A", "B", "X"},
         {"R1", "R2", "R3"},
         3,
         "Keine Verbindung,"},
        {"a loose raceway", {3}, false, {"A", "R1"}, {"R1", "R2", "R3"}, 3, "Keine Verbindung,"},
        {"one pick", {3}, false, {"A"}, {"R1", "R2", "R3"}, 3, "Start-Trasse = Ziel-Trasse"},
        {"the same twice", {3}, false, {"A", "A"}, {"R1", "R2", "R3"}, 3, "Start-Trasse = Ziel-Trasse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = openOn("0103");
        insertBefore(*d, c.before);
        selectSegments(*d, c.selected);
        d->page().press("PBTRROUTING");
        EXPECT_EQ(sent(*d), (Handles{"ROUTING", "0"}));
        // The boxes are counted after the job has gone out, so the comparison covers the callback
        // alone. A null box text in a case means that no message may appear.
        const auto boxes = gui::test::shownBoxes().size();
        if (c.box) gui::test::queueAnswer(gui::IDOK);
        answer(*d, "JOB", c.picked, &OXCMDIALOG::PBTRROUTINGCALLBACK);
        EXPECT_EQ(storedTr("0011"), c.after);
        EXPECT_EQ(listedTr(*d), c.after);
        EXPECT_EQ(lv(*d, "LVTR").selectedItems(), std::vector<int>{c.current});
        ASSERT_EQ(gui::test::shownBoxes().size(), boxes + (c.box ? 1 : 0));
        if (c.box) {
            EXPECT_EQ(gui::test::shownBoxes().back().text, c.box);
        }
        d.reset();
        TearDown();
        SetUp();
    }
}

// ---- generation -----------------------------------------------------------------------------------------

TEST_F(CableSegments, GenerationGivesEachCableItsReturnedSegment) {
    // A third cable gives the generation three rows to fill. It is not part of the fixture, so it
    // has to be appended again after each rebuild at the end of the loop.
    rows({{"001", "0103", "0013", "0003", "S3", "S6", {"R1"}}});
    struct Case {
        const char* what;
        std::vector<int> selected;
        Handles answered;
        std::vector<Handles> after;  // cables 0011, 0012, 0013
        bool refilled;
    };
    // Answers go to the selected cables by position. With one answer for three cables, 0011 gets
    // R2 and the other two keep what they had. Whatever was stored before is replaced, not
    // extended.
    const std::vector<Case> cases = {
        {"three for three", {1, 2, 3}, {"R3", "C", "Y"}, {{"R3"}, {"C"}, {"Y"}}, false},
        {"one", {2}, {"X"}, {{"R1", "R2", "R3"}, {"X"}, {"R1"}}, true},
        {"fewer answers", {1, 2, 3}, {"R2"}, {{"R2"}, {"A", "X", "Y", "B", "C"}, {"R1"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = openOn("0103", c.selected);
        // The number of end rows is kept from before the job, since with several cables selected
        // the callback must leave the end list at that size.
        const int endRows = lv(*d, "LVCL").itemCount();
        gui::test::queueAnswer(gui::IDYES);
        d->PBCTRGEN();
        ASSERT_EQ(sent(*d).front(), "TRGEN");
        // Each block: point count, method, the points.
        ASSERT_GE(sent(*d).size(), 4u);
        // The first block starts at index 2 with its point count, so index 3 is the method. It is
        // the VA value that rows() stored for the cable.
        EXPECT_EQ(tamo::common::trimSpaces(sent(*d)[3]), "E");
        answer(*d, "JOB", {}, &OXCMDIALOG::PBCTRGENCALLBACK, c.answered);
        EXPECT_EQ(storedTr("0011"), c.after[0]);
        EXPECT_EQ(storedTr("0012"), c.after[1]);
        EXPECT_EQ(storedTr("0013"), c.after[2]);
        if (c.refilled) {
            EXPECT_EQ(listedTr(*d), c.after[1]);
            // With a single cable selected the segment list is filled anew, and its one generated
            // segment becomes current.
            EXPECT_EQ(lv(*d, "LVTR").selectedItems(), std::vector<int>{1});
        } else {
            EXPECT_EQ(lv(*d, "LVTR").itemCount(), 0);
            EXPECT_EQ(lv(*d, "LVCL").itemCount(), endRows);
        }
        d.reset();
        TearDown();
        SetUp();
        rows({{"001", "0103", "0013", "0003", "S3", "S6", {"R1"}}});
    }
}

TEST_F(CableSegments, GenerationForTheListedCablesTakesTheRowsInListOrder) {
    auto d = openOn("0103", {1});
    // The button stays hidden: the handler is called directly.
    EXPECT_FALSE(visible(*d, "PBTRGEN"));
    gui::test::queueAnswer(gui::IDYES);
    d->PBTRGEN();
    ASSERT_EQ(sent(*d).front(), "TRGEN");
    // Two answers reach two cables although one is selected: Y goes to row 1, cable 0011, and R2
    // to row 2, cable 0012.
    answer(*d, "JOB", {}, &OXCMDIALOG::PBTRGENCALLBACK, {"Y", "R2"});
    EXPECT_EQ(storedTr("0011"), Handles{"Y"});
    EXPECT_EQ(storedTr("0012"), Handles{"R2"});
    // The one selected cable shows its new segment.
    EXPECT_EQ(listedTr(*d), Handles{"Y"});
}

TEST_F(CableSegments, GenerationAsksAndCanBeDeclined) {
    auto d = openOn("0103", {1});
    // Each handler asks before it sends anything, so a No must leave the window without a job. The
    // two texts tell the selected cables from the displayed ones.
    gui::test::queueAnswer(gui::IDNO);
    d->PBCTRGEN();
    EXPECT_NE(d->statusToSend(), "JOB");
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Trassenabschnitte für selektierte Kabel generieren ?");
    gui::test::queueAnswer(gui::IDNO);
    d->PBTRGEN();
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Trassenabschnitte für angezeigte Kabel generieren ?");
    EXPECT_NE(d->statusToSend(), "JOB");
}

}  // namespace

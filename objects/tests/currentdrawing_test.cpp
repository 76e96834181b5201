// The exchange list against the current drawing of the document manager.
#include "objects/tests/docman_fixture.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include "app/storage/tableset.h"
#include "cadlink/projectsync.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

// Starts from the open drawing EG01 with the five active symbols H1 to H5. The counts in the tests
// below build on these five.
class CurrentDrawing : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        for (const char* h : {"H1", "H2", "H3", "H4", "H5"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h)));
    }
    // The smallest block the tests send: kind, CAD handle and symbol "S1" under the tags 1 to 3.
    static cadsim::ObjectProperties block(const std::string& handle) { return {{1, "oxISym"}, {2, handle}, {3, "S1"}}; }
    // A file whose last block has no "[END]".
    void writeCutOffFile() {
        std::ofstream(dir_ / "OXIDB.IPC", std::ios::binary)
            << "[OBJECT]\r\n0001|oxISym\r\n0002|H1\r\n[END]\r\n[OBJECT]\r\n0001|oxISym\r\n0002|H9\r\n";
    }
};

TEST_F(CurrentDrawing, SaveWithClearLeavesOnlyTheListActive) {
    OXIDATAIPC list;
    list.ADDOBJECT(symbol("H2")).ADDOBJECT(symbol("H4"));
    EXPECT_TRUE(list.SAVE2DB(true));
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H2", "H4"}));
    // The others stay in the table.
    int records = 0;
    // Walks all records, inactive ones included. Five means two things: clearing removed none, and
    // H2 and H4 went into their old records instead of being appended.
    for (dm_._XODOC->_XODB->goTop(); !dm_._XODOC->_XODB->eof(); dm_._XODOC->_XODB->skip()) ++records;
    EXPECT_EQ(records, 5);
}

TEST_F(CurrentDrawing, SaveWithoutClearLeavesTheOthers) {
    OXIDATAIPC list;
    auto h6 = symbol("H6");
    list.ADDOBJECT(h6);
    EXPECT_TRUE(list.SAVE2DB());
    // The five of SetUp and H6.
    EXPECT_EQ(activeSymbols().size(), 6u);
}

TEST_F(CurrentDrawing, AFailedReadNeitherSavesNorClears) {
    writeCutOffFile();
    OXIDATAIPC list;
    // The list remembers the failed read, and the following save refuses because of it. Were the
    // clear to run regardless, the drawing would lose its symbols for a file that was never wholly
    // read.
    EXPECT_FALSE(list.GETDATA());
    EXPECT_FALSE(list.SAVE2DB(true));
    EXPECT_EQ(activeSymbols().size(), 5u);

    // The direct way stores while it reads, so it is checked separately: neither the complete
    // block H1 may clear the drawing nor the cut-off H9 be added.
    OXIDATAIPC direct;
    EXPECT_FALSE(direct.GETDATAANDSAVE());
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5"}));
}

TEST_F(CurrentDrawing, ABlockWithoutEndInTheMiddleFailsTheRead) {
    // H2's block runs into H3's: nothing of this read may clear or store.
    std::ofstream(dir_ / "OXIDB.IPC", std::ios::binary) << "[OBJECT]\r\n0001|oxISym\r\n0002|H1\r\n[END]\r\n"
                                                           "[OBJECT]\r\n0001|oxISym\r\n0002|H2\r\n"
                                                           "[OBJECT]\r\n0001|oxISym\r\n0002|H3\r\n[END]\r\n";
    OXIDATAIPC list;
    EXPECT_FALSE(list.GETDATA());
    // The state tells a cut-off file from other outcomes, and the error text has to name the file
    // for the user.
    EXPECT_EQ(list.LASTREADSTATE(), IpcReadState::CutOff);
    EXPECT_NE(list.LASTREADERROR().find("OXIDB.IPC"), std::string::npos);
    EXPECT_FALSE(list.SAVE2DB(true));
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5"}));
    OXIDATAIPC direct;
    EXPECT_FALSE(direct.GETDATAANDSAVE());
}

// A hanger reference has no record in the drawing table. It is passed over without making the
// answer FALSE, which is kept for saves that really fail.
TEST_F(CurrentDrawing, KindsWithoutARecordDoNotFailTheSave) {
    auto hangerRef = std::make_shared<OXIOBJECT>();
    hangerRef->SETUPOBJECT(OXI::KOBJECTTYPEHANGERREF).SETUPPROPS();
    hangerRef->SETPROPVALUE(OXI::KPROPCADHANDLE, "R1");
    OXIDATAIPC list;
    // The reference stands between two symbols on purpose: H7 arrives only if the save goes on
    // after it.
    list.ADDOBJECT(symbol("H6")).ADDOBJECT(hangerRef).ADDOBJECT(symbol("H7"));
    EXPECT_TRUE(list.SAVE2DB());
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5", "H6", "H7"}));

    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {block("N1"), {{1, "oxIHangerRef"}, {2, "R2"}}}));
    OXIDATAIPC direct;
    EXPECT_TRUE(direct.GETDATAANDSAVE());
    EXPECT_EQ(activeSymbols().back(), "N1");

    // A write that fails still answers FALSE.
    dm_.CLOSEDOCS();
    OXIDATAIPC noDrawing;
    noDrawing.ADDOBJECT(symbol("H8"));
    EXPECT_FALSE(noDrawing.SAVE2DB());
}

// Objects of every kind with random properties: read from the exchange file,
// stored in the drawing database, read back and written again, they come out
// as they went in.
TEST_F(CurrentDrawing, ExchangeFileRoundTripThroughTheDatabase) {
    const std::vector<std::string_view> kinds = {
        OXI::KOBJECTTYPESYM,      OXI::KOBJECTTYPETR,     OXI::KOBJECTTYPETR3D,
        OXI::KOBJECTTYPESETTINGS, OXI::KOBJECTTYPEMSPEC,  OXI::KOBJECTTYPEVS2DCON,
        OXI::KOBJECTTYPEVS2DJUMP, OXI::KOBJECTTYPEEXTOBJ, OXI::KOBJECTTYPEHANGER,
    };
    // Awkward parts for the format: the separator "|" inside a value, blanks, and letters beyond
    // ASCII, given in UTF-8, which have to survive the way through CP1252.
    const std::vector<std::string> pieces = {"a", "Z",        "7",        " ",        "-",  "|",
                                             ".", "\xc3\xa4", "\xc3\x9f", "\xc3\xa9", "x y"};
    // A fixed seed, so that a failing run can be repeated with the same objects.
    std::mt19937 rng(28);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::string file;
    std::map<std::string, std::string> sent;  // by handle: the block
    for (int i = 0; i < 60; ++i) {
        const std::string handle = "RT" + std::to_string(i);
        std::string block = "[OBJECT]\r\n0001|" + std::string(kinds[pick(kinds.size())]) + "\r\n0002|" + handle +
                            "\r\n";
        std::set<int> tags;
        const std::size_t props = pick(12);
        for (std::size_t k = 0; k < props; ++k) {
            // Gives tags from 3 to 998, since pick(996) answers 0 to 995; 1 and 2 are already
            // taken by kind and handle.
            const int tag = 3 + static_cast<int>(pick(996));
            // A tag may occur once per block. With a repeated one, the object could hold just one
            // of the values and the comparison at the end would fail.
            if (!tags.insert(tag).second) continue;
            std::string value;
            // Up to 19 pieces, drawn once at the start of the loop. Blanks at the end are then
            // taken off, so the values compared have none there.
            for (std::size_t c = pick(20); c > 0; --c) value += pieces[pick(pieces.size())];
            while (!value.empty() && value.back() == ' ') value.pop_back();
            char t[12];
            // Tags are written with four digits, as IPCBLOCK has to write them again: 40 becomes
            // "0040".
            std::snprintf(t, sizeof t, "%04d", tag);
            block += std::string(t) + "|" + value + "\r\n";
        }
        block += "[END]\r\n";
        file += block;
        sent[handle] = block;
    }
    ASSERT_TRUE(fs::writeFileAtomic(dir_ / "OXIDB.IPC", cp::fromUtf8(file, cp::CodePage::CP1252)));

    // Empties the table, so that the five symbols of SetUp do not turn up among the 60 objects
    // read back.
    dm_._XODOC->RECREATE();
    OXIDATAIPC in;
    ASSERT_TRUE(in.GETDATA());
    ASSERT_EQ(in.IHOWMANY(), 60);
    ASSERT_TRUE(in.SAVE2DB());

    OXIDATAIPC out;
    auto& db = *dm_._XODOC->_XODB;
    db.setOrder(0);
    // Takes every record without asking for its kind, because all the kinds sent have to come
    // back.
    for (db.goTop(); !db.eof(); db.skip()) {
        auto o = std::make_shared<OXIOBJECT>();
        o->READFROMDB(*dm_._XODOC);
        out.ADDOBJECT(o);
    }
    // With true the objects are written as they are; the refresh of the board designation would
    // change KPROPCMUV and spoil the comparison.
    ASSERT_TRUE(out.PUTDATA(true));
    std::vector<OXIOBJECTPTR> back;
    ASSERT_EQ(OXIDATAIPC::PARSE(cp::toUtf8(fs::readFile(dir_ / "OXICAD.IPC").value_or(""), cp::CodePage::CP1252), back),
              IpcReadState::Ok);
    std::map<std::string, std::string> received;
    for (const auto& o : back) received[o->GETPROPVALUE(OXI::KPROPCADHANDLE)] = o->IPCBLOCK();
    // Compares whole blocks as text, so the order of the properties within an object counts too.
    // The order of the objects does not, as both maps are sorted by handle.
    EXPECT_EQ(received, sent);
}

TEST_F(CurrentDrawing, GetDataAndSaveStoresWithoutKeeping) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {block("N1"), block("N2"), block("N3")}));
    OXIDATAIPC list;
    EXPECT_TRUE(list.GETDATAANDSAVE());
    // The objects go straight into the drawing, 5 + 3 = 8, and the list itself stays empty.
    EXPECT_EQ(list.IHOWMANY(), 0);
    EXPECT_EQ(activeSymbols().size(), 8u);
}

TEST_F(CurrentDrawing, ObjectSaveGoesToTheCurrentDrawing) {
    symbol("N7")->SAVE2DB();
    EXPECT_EQ(activeSymbols().back(), "N7");
    dm_.CLOSEDOCS();
    symbol("N8")->SAVE2DB();  // no drawing: nothing happens
}

TEST_F(CurrentDrawing, PutDataRefreshesTheBoardDesignation) {
    // Prepares a board "UV 1" under the number "00401", which the link "01" of H3 is to find. The
    // table is opened exclusively, so it must be closed again before the list looks into it.
    makeBuildingTable();
    {
        const std::string file = project() + "/CMLINKS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "00401"));
        EXPECT_TRUE(t.putString("DESCR", "UV 1"));
        EXPECT_TRUE(t.commit());
        t.close();
    }
    OXIDATAIPC list;
    auto known = symbol("H3");
    known->SETPROPVALUE(OXI::KPROPCMLINK, "01");
    list.ADDOBJECT(known);
    // H1 carries a link that leads nowhere and an old designation, H2 a designation without any
    // link: the first is to be emptied, the second kept.
    auto linked = symbol("H1");
    linked->SETPROPVALUE(OXI::KPROPCMLINK, "77");
    linked->SETPROPVALUE(OXI::KPROPCMUV, "UV alt");
    auto plain = symbol("H2");
    plain->SETPROPVALUE(OXI::KPROPCMUV, "UV 2");
    list.ADDOBJECT(linked).ADDOBJECT(plain);

    // First the write without a refresh: the stale "UV alt" must still be there, so that the
    // change after the second write is known to come from the refresh.
    ASSERT_TRUE(list.PUTDATA(true));
    auto asIs = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(asIs);
    ASSERT_EQ(asIs->size(), 3u);
    EXPECT_EQ(linked->GETPROPVALUE(OXI::KPROPCMUV), "UV alt");

    ASSERT_TRUE(list.PUTDATA());
    // A link the transition structure does not hold empties the designation.
    EXPECT_EQ(linked->GETPROPVALUE(OXI::KPROPCMUV), "");
    EXPECT_EQ(plain->GETPROPVALUE(OXI::KPROPCMUV), "UV 2");
    EXPECT_EQ(known->GETPROPVALUE(OXI::KPROPCMUV), "UV 1");
    auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written);
    // Index 1 is H1, the second object added. Starting from false demands that the property is in
    // the file with an empty value; if it were merely left out, the CAD side would not be told to
    // clear it.
    bool found = false;
    for (const auto& [tag, v] : (*written)[1])
        if (tag == OXI::KPROPCMUV) found = v.empty();
    EXPECT_TRUE(found);
}

}  // namespace

namespace {

// A save that comes while another change of the project folder runs (a
// request served during one of its boxes) stores the objects as they come.
TEST_F(CurrentDrawing, AnObjectSaveDuringAnotherChangeOfTheFolderStoresTheObjects) {
    // Keeps a change of the same folder open while the save runs. The save must neither wait for
    // it nor complain in a box.
    tamo::app::TableSetChange other;
    ASSERT_TRUE(other.begin(project(), {"OTHER.DBF"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {block("N1"), block("N2")}));
    EXPECT_TRUE(tamo::cadlink::cadDocManager().SAVEOBJECTS());
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(activeSymbols().size(), 7u);
    // Rolling back the other change must not take the two new symbols with it: 5 + 2 = 7 before
    // and after.
    other.rollback();
    EXPECT_EQ(activeSymbols().size(), 7u);
}

// Each write of the CAD side's save of three objects (one changed, two new)
// fails in turn, as a disk that fills there and as one I/O error: the
// drawing's table and its index stay wholly as they were or hold all three,
// and the box names the file and why.
TEST_F(CurrentDrawing, EveryWriteOfTheObjectSaveFailsInTurnAndTheDrawingIsWhollyOldOrWhollyNew) {
    gui::test::setFailureHandler([](const std::string&) {});
    // Each run opens the drawing itself, so the one opened by SetUp has to be closed first.
    dm_.CLOSEDOCS();
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        // Raised at the start of each run, so the first is run 0, which has no fault and shows
        // that the save succeeds by itself. Run n makes the n-th call fail.
        long n = -1;
        // The two loop names are structured bindings; they are copied into plain captures for use
        // within the lambda.
        const auto counts = tamo::testsupport::faultLoop(project(), error, onwards, [&, e = error, o = onwards] {
            // The drawing opens with room; the failures count from the save on.
            ++n;
            // Lifts the fault of the previous run before the drawing is opened; otherwise the
            // opening would fail and not the save under test.
            tamo::fs::clearFault();
            EXPECT_TRUE(dm_.OPENDOC(drawing("EG01")));
            // H2 exists already and gets a new symbol and a long property, N1 and N2 are new. One
            // save thus changes a record and appends two.
            EXPECT_TRUE(cadsim::CadSim::writeObjects(
                "OXIDB.IPC",
                {{{1, "oxISym"}, {2, "H2"}, {3, "S2"}, {40, std::string(300, 'x')}}, block("N1"), block("N2")}));
            // Remembers how many boxes there were, so that only those of this save are taken as
            // its answer.
            const std::size_t shown = gui::test::shownBoxes().size();
            // The last argument is how many calls fail: -1 for all from the n-th on, like a full
            // disk, 1 for a single error.
            if (n > 0) tamo::fs::failCalls(e, n, o ? -1 : 1);
            tamo::testsupport::RunAnswer a;
            a.ok = tamo::cadlink::cadDocManager().SAVEOBJECTS();
            a.box = tamo::testsupport::boxesSince(shown);
            if (a.ok) EXPECT_EQ(a.box, "") << n;
            // The drawing stays open and reads what its files hold.
            EXPECT_EQ(activeSymbols().size(), a.ok ? 7u : 5u) << n;
            dm_.CLOSEDOCS();
            return a;
        });
        tamo::testsupport::printFaultLoop("objects saved by the CAD side", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards the test itself: if the faults hit hardly any write, the loop would pass without
        // having tried much.
        EXPECT_GT(counts.failedCalls, 3);
    }
}

}  // namespace

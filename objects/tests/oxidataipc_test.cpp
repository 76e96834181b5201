/*
 * Tests the object list that is exchanged with the CAD side through text files of [OBJECT] to
 * [END] blocks. A test writes such a file into a temporary folder that TEMP points to, reads it
 * with GETDATA, and then looks at the list, writes it back with PUTDATA or hands it to the drawing
 * with SAVE2DB. What the drawing would receive is counted by a recording link. The read state ties
 * these steps together: after a failed read the list may hold objects, yet SAVE2DB must refuse.
 */
#include "objects/oxidataipc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace tamo::objects;
namespace stdfs = std::filesystem;

namespace {

// Points TEMP at a folder of its own, where the exchange files are looked for, and puts the old
// value back afterwards. An unset and an empty TEMP are both kept as empty text, and both end as
// unset. The document link is cleared as well, since tests register a local object there.
class ExchangeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        oldTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
        ::setenv("TEMP", dir.c_str(), 1);
    }
    void TearDown() override {
        if (oldTemp.empty())
            ::unsetenv("TEMP");
        else
            ::setenv("TEMP", oldTemp.c_str(), 1);
        setDocumentLink(nullptr);
    }
    void write(const char* name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
    // A missing file gives the text <missing>, so that it can be told from an empty one.
    std::string read(const char* name) { return tamo::fs::readFile(dir / name).value_or("<missing>"); }
    // Must stay before dir, which is initialised from its path.
    tamo::testsupport::TempFolder folder_{"oxiipc"};
    const stdfs::path dir = folder_.path();
    std::string oldTemp;
};

// Counts the calls and reports success, so a test can tell a refused save from one that reached
// the drawing.
struct RecordingLink : IDocumentLink {
    int saved = 0, cleared = 0, dropped = 0;
    void dropRoutingModel() override { ++dropped; }
    bool saveObject(OXIOBJECT&) override {
        ++saved;
        return true;
    }
    bool clearDrawing() override {
        ++cleared;
        return true;
    }
};

}  // namespace

TEST_F(ExchangeFolder, TwoBlocksAndACutOffBlock) {
    write("OXIDB.IPC",
          "[OBJECT]\r\n0001|oxISym\r\n0002|1A\r\n0341| Text  \r\n[END]\r\n"
          "[OBJECT]\r\n0009|oxITr\r\n\r\n0002|2B\r\n[END]\r\n"
          "[OBJECT]\r\n0001|oxISym\r\n0002|3C\r\n");
    OXIDATAIPC list;
    EXPECT_FALSE(list.GETDATA());
    EXPECT_EQ(list.LASTREADSTATE(), IpcReadState::CutOff);
    ASSERT_EQ(list.IHOWMANY(), 2);
    auto first = list.GETOBJECTBYINDEX(1);
    EXPECT_EQ(first->_XCTYPE, "oxISym");
    // Blanks at the end of a value are dropped on reading, those at its start stay: "| Text  "
    // gives " Text".
    EXPECT_EQ(first->GETPROPVALUE(341), " Text");
    auto second = list.GETOBJECTBYINDEX(2);
    EXPECT_EQ(second->_XCTYPE, "oxITr");    // type line with another tag still sets the type
    EXPECT_EQ(second->IHOWMANYPROPS(), 3);  // the empty line is a property too

    // A failed read refuses to save or clear.
    RecordingLink link;
    setDocumentLink(&link);
    // Two whole objects are in the list, but clearing the drawing and saving only these would lose
    // the third, so nothing may be touched.
    EXPECT_FALSE(list.SAVE2DB(true));
    EXPECT_EQ(link.cleared, 0);
    EXPECT_EQ(link.saved, 0);
}

// Lines between blocks that are no marker at all, only as long as one, are
// passed over: the read is whole.
TEST_F(ExchangeFolder, LinesOnlyAsLongAsAMarkerAreNoHeader) {
    const std::string whole = "[OBJECT]\r\n0001|oxISym\r\n0002|1A\r\n[END]\r\n";
    // The first two are as long as [OBJECT] and [END], eight and five characters. "[object" and
    // "[ENDE" lack the closing bracket; with it, small letters would be a faulty header, as the
    // next test shows.
    for (const char* between : {"[OBJEKT]", "[ANY]", "[object", "[ENDE"}) {
        write("OXIDB.IPC", whole + between + "\r\n" + whole);
        OXIDATAIPC list;
        EXPECT_TRUE(list.GETDATA()) << between;
        EXPECT_EQ(list.LASTREADSTATE(), IpcReadState::Ok) << between;
        EXPECT_EQ(list.IHOWMANY(), 2) << between;
    }
}

// A header or end the CAD side did not write exactly fails the read as a
// missing end does: the block is not passed over while the read looks whole.
TEST_F(ExchangeFolder, AHeaderNotExactlyObjectFailsTheRead) {
    const std::string whole = "[OBJECT]\r\n0001|oxISym\r\n0002|1A\r\n[END]\r\n";
    struct Case {
        const char* name;
        std::string text;
        // A faulty line ends the read at once. In the first and last case a whole block follows,
        // yet the count stays 0; a block whose end is faulty is not counted either.
        int before;  // objects read before the fault
    };
    const std::vector<Case> cases = {
        {"trailing blank", "[OBJECT] \r\n0001|oxISym\r\n0002|2B\r\n[END]\r\n" + whole, 0},
        {"leading blank after a block", whole + " [OBJECT]\r\n0001|oxISym\r\n[END]\r\n", 1},
        {"small letters", whole + "[object]\r\n0001|oxISym\r\n[END]\r\n", 1},
        {"end with a tab", "[OBJECT]\r\n0001|oxISym\r\n[END]\t\r\n" + whole, 0},
    };
    for (const Case& c : cases) {
        write("OXIDB.IPC", c.text);
        OXIDATAIPC list;
        EXPECT_FALSE(list.GETDATA()) << c.name;
        EXPECT_EQ(list.LASTREADSTATE(), IpcReadState::BadHeader) << c.name;
        EXPECT_EQ(list.IHOWMANY(), c.before) << c.name;
        EXPECT_EQ(list.LASTREADERROR(),
                  "Die Objektdatei OXIDB.IPC ist fehlerhaft: ein Objekt beginnt oder endet nicht genau mit "
                  "[OBJECT] und [END].")
            << c.name;
        RecordingLink link;
        setDocumentLink(&link);
        EXPECT_FALSE(list.SAVE2DB(true)) << c.name;
        EXPECT_EQ(link.cleared + link.saved, 0) << c.name;
        setDocumentLink(nullptr);
    }
    write("OXIJOB.IPC", "[OBJECT] \r\n0001|oxISym\r\n[END]\r\n");
    OXIDATAIPC job;
    // The second argument selects OXIJOB.IPC, and the error text has to name the file really read.
    EXPECT_FALSE(job.GETDATA(false, true));
    EXPECT_NE(job.LASTREADERROR().find("OXIJOB.IPC"), std::string::npos);
}

TEST_F(ExchangeFolder, AsIsWriteGivesTheSameLines) {
    write("OXIDB.IPC", "[OBJECT]\r\n0001|oxISym\r\n0002|1A  \r\n\r\n0003|\r\n[END]\r\n");
    OXIDATAIPC list;
    ASSERT_TRUE(list.GETDATA());
    ASSERT_TRUE(list.PUTDATA(true));
    // The write is line for line, not byte for byte: the blanks after 1A are gone, and the empty
    // line, held as a property without tag and value, comes out as a lone bar.
    EXPECT_EQ(read("OXICAD.IPC"), "[OBJECT]\r\n0001|oxISym\r\n0002|1A\r\n|\r\n0003|\r\n[END]\r\n");
}

TEST_F(ExchangeFolder, MissingAndEmptyFiles) {
    RecordingLink link;
    setDocumentLink(&link);
    OXIDATAIPC missing;
    EXPECT_FALSE(missing.GETDATA());
    EXPECT_EQ(missing.LASTREADSTATE(), IpcReadState::Missing);
    EXPECT_EQ(missing.IHOWMANY(), 0);
    // A missing file says nothing about the drawing, so unlike an empty file it must not lead to
    // clearing it.
    EXPECT_FALSE(missing.SAVE2DB(true));
    EXPECT_EQ(link.cleared, 0);

    write("OXIDB.IPC", "");
    OXIDATAIPC empty;
    EXPECT_TRUE(empty.GETDATA());
    EXPECT_EQ(empty.IHOWMANY(), 0);
    EXPECT_TRUE(empty.SAVE2DB(true));  // a drawing without objects may be cleared
    EXPECT_EQ(link.cleared, 1);
    // The link serves both lists, so by now the routing model was dropped twice while the drawing
    // was cleared once.
    EXPECT_EQ(link.dropped, 2);

    ASSERT_TRUE(empty.PUTDATA(true));
    EXPECT_EQ(read("OXICAD.IPC"), "");
}

TEST_F(ExchangeFolder, JobFileAndCodePage) {
    // The file holds ö and ß as the single bytes F6 and DF, while the list gives UTF-8; writing
    // must restore the same bytes. The literal is split before the e, which would otherwise be
    // read as a further hex digit of \xDF.
    write("OXIJOB.IPC",
          "[OBJECT]\r\n0001|oxISym\r\n0341|Gr\xF6\xDF"
          "e\r\n[END]\r\n");
    OXIDATAIPC list;
    ASSERT_TRUE(list.GETDATA(true, true));
    EXPECT_EQ(list.GETOBJECTBYINDEX(1)->GETPROPVALUE(341), "Größe");
    EXPECT_TRUE(list.PUTDATA(true));
    EXPECT_EQ(read("OXICAD.IPC"),
              "[OBJECT]\r\n0001|oxISym\r\n0341|Gr\xF6\xDF"
              "e\r\n[END]\r\n");
}

TEST(OXIDATAIPCList, ListOperations) {
    OXIDATAIPC list;
    for (const char* text : {"0001|oxISym\r\n0002|A\r\n0050|\r\n", "0001|oxITr\r\n0002|B\r\n0050|  \r\n",
                             "0001|oxISym\r\n0002|C\r\n0050|UV1\r\n"}) {
        auto o = std::make_shared<OXIOBJECT>();
        o->READFROMOBJECTDATA(text);
        o->_XCTYPE = o->GETPROPVALUE(1);
        list.ADDOBJECT(o);
    }
    // Property 50 is empty in the first object and blank in the second, so the default comes from
    // the third; a property that no object has gives empty text.
    EXPECT_EQ(list.GETDEFAULT(50), "UV1");
    EXPECT_EQ(list.GETDEFAULT(99), "");
    OXIOBJECT probe;
    probe.SETPROPVALUE(2, "B");
    // Positions count from 1, and 0 means not found. The probe carries only the handle, which is
    // enough to find B.
    EXPECT_EQ(list.SEEKOBJECT(probe), 2);
    probe.SETPROPVALUE(2, "Z");
    EXPECT_EQ(list.SEEKOBJECT(probe), 0);
    EXPECT_EQ(list.GETOBJECTBYPROP(2, "C"), list.GETOBJECTBYINDEX(3));
    EXPECT_TRUE(list.SETPROPVALUE(341, "x", "oxISym"));
    EXPECT_EQ(list.GETOBJECTBYINDEX(1)->GETPROPVALUE(341), "x");
    EXPECT_EQ(list.GETOBJECTBYINDEX(2)->SEEKPROP("0341"), 0);
    list.DELPROPS({50, 341});
    // DELPROPS takes the whole line out, not only its value.
    EXPECT_EQ(list.GETOBJECTBYINDEX(3)->CPROPS(), "0001|oxISym\r\n0002|C\r\n");
    EXPECT_TRUE(list.DELETEOBJECT(1));
    EXPECT_EQ(list.IHOWMANY(), 2);
    EXPECT_FALSE(list.DELETEOBJECT(5));
}

TEST_F(ExchangeFolder, RoundTripWithTheCadSide) {
    using tamo::cadsim::CadSim;
    std::vector<tamo::cadsim::ObjectProperties> none;
    ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", none));  // an empty selection: an empty file
    OXIDATAIPC empty;
    EXPECT_TRUE(empty.GETDATA());
    EXPECT_EQ(empty.IHOWMANY(), 0);

    ASSERT_TRUE(CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "1F"}, {3, "01.02"}}, {{1, "oxITr"}, {2, "2A"}, {100, "TR_000001"}}}));
    OXIDATAIPC list;
    ASSERT_TRUE(list.GETDATA());
    ASSERT_EQ(list.IHOWMANY(), 2);
    list.SETPROPVALUE(341, "Küche", "oxISym");
    ASSERT_TRUE(list.PUTDATA(true));
    // Reads the answer with the simulator's own reader, so an error shared by GETDATA and PUTDATA
    // would not cancel out. The property set above is appended as the last pair of the symbol, and
    // the route, which the filter left out, keeps its third pair.
    const auto back = CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].back(), (std::pair<int, std::string>{341, "Küche"}));
    EXPECT_EQ((*back)[1][2], (std::pair<int, std::string>{100, "TR_000001"}));
}

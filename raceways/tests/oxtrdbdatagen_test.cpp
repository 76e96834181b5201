// The device database generator: records built from an import file (read
// back with the table layer, not through the engine), from a data source of
// square parts and from info-line files; its helpers; a table another
// process holds; a generation run on the generated table.
#include "raceways/oxtrdbdatagen.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "app/tables/oopendbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "raceways/tests/searchfixture.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

// Plain copy of one RACEWAY.DBF record. The expectations work on these values, so the table can be
// closed again before anything is compared.
struct DbdataRead {
    std::string oz, drawing, drawing2d, props, unit, descr, code, id, ilines;
    int group = 0, connects = 0;
    double quant = 0;
};

// Runs the generator in the folders of SearchEnv and judges it by the table file it leaves behind,
// read back through records(), rather than by the generator's own state alone.
class DeviceDataGenerator : public SearchEnv {
protected:
    // The base must come first, since table() writes into the folders it sets up. The empty list
    // gives a device table without records, so every record found later was written by the test
    // itself.
    void SetUp() override {
        SearchEnv::SetUp();
        table({});
    }
    static std::string fixture(const std::string& name) {
        return (stdfs::path(TAMO_FIXTURES_DIR) / "dbimport" / name).string();
    }
    // Opens the file on its own and without an index, so the records come in the order they were
    // appended; tests rely on this when they use positions such as got[2]. The open is checked
    // with EXPECT because ASSERT works only in functions that return void.
    std::vector<DbdataRead> records() const {
        dbf::Table t;
        EXPECT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared));
        std::vector<DbdataRead> out;
        for (t.goTop(); !t.eof(); t.skip()) {
            DbdataRead r;
            r.oz = t.getString("OZ", true);
            r.drawing = t.getMemo("DRAWING");
            r.drawing2d = t.getMemo("DRAWING_2D");
            r.props = t.getMemo("PROPS");
            r.unit = t.getString("UNIT", true);
            r.descr = t.getString("DESCR", true);
            r.code = t.getString("PROD_CODE", true);
            r.id = t.getString("IDSTRING", true);
            r.ilines = t.getMemo("ILINES");
            r.group = static_cast<int>(t.getNumber("DEV_GROUP"));
            r.connects = static_cast<int>(t.getNumber("CONNECTS"));
            r.quant = t.getNumber("QUANT");
            out.push_back(r);
        }
        return out;
    }
};

// The per-user exchange folder holds the default source only: an import
// from a file does not make it; reading the default source asks for it.
TEST_F(DeviceDataGenerator, OnlyTheDefaultSourceMakesTheExchangeFolder) {
    // A runtime folder inside the test's own folder keeps the real per-user folder of the machine
    // out of play.
    const stdfs::path runtime = master_ / "runtime";
    ASSERT_TRUE(stdfs::create_directory(runtime));
    // The optional separates a variable that was unset from one set to an empty text: nullopt is
    // put back with unsetenv, everything else with setenv.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* var : {"TEMP", "TMP", "XDG_RUNTIME_DIR"}) {
        const char* v = std::getenv(var);
        saved[var] = v ? std::optional<std::string>(v) : std::nullopt;
        ::unsetenv(var);
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        // The inner block ends the generator's life before the environment changes back. The
        // checks inside are EXPECT, not ASSERT, so a failing one still reaches the loop that
        // restores the variables.
        OXTRDBDATAGEN gen(folders());
        EXPECT_TRUE(gen.IMPORTFROMCSV(fixture("parts.csv")));
        // Checked between the two calls: after both it could no longer be told which of them made
        // the folder.
        EXPECT_FALSE(stdfs::exists(runtime / "tamocad"));
        // The answer has to be queued before the call, because the message box is shown and
        // answered inside OPENSOURCEDB.
        gui::test::queueAnswer(gui::IDNO);  // no retry for the missing default source
        EXPECT_FALSE(gen.OPENSOURCEDB());
        // The default path is set even though opening failed, so the text can be compared without
        // any such table existing.
        EXPECT_EQ(gen._XCDATASOURCE,
                  (runtime / "tamocad" / "TYSOFT/produkt/stammdaten/DB/trdevice/DataSource/TRDEVICE.DBF").string());
        EXPECT_TRUE(stdfs::is_directory(runtime / "tamocad"));
    }
    // The environment belongs to the whole process; without this step later tests would look for
    // their exchange folder below this test's runtime folder.
    for (const auto& [var, v] : saved) {
        if (v)
            ::setenv(var.c_str(), v->c_str(), 1);
        else
            ::unsetenv(var.c_str());
    }
}

TEST_F(DeviceDataGenerator, ImportFileGivesOneRecordPerKnownLine) {
    {
        // The generator is destroyed at the end of this block, before records() reads the file.
        OXTRDBDATAGEN gen(folders());
        EXPECT_TRUE(gen.IMPORTFROMCSV(fixture("parts.csv")));
        // The unknown keyword and the empty line are passed over silently.
        EXPECT_EQ(gen._XASKIPPEDLINES, std::vector<int>{16});
    }
    // Expected values of one import line. For group 1 the props hold one row per connection, so
    // CROSS300 has four rows for its 4 connects; group 2 has a single row and still 2 connects.
    // The quant stays 0 where it is not given, which is everywhere but in the two reducers.
    struct Expect {
        const char* drawing;
        int group, connects;
        std::string props;
        double quant = 0;
    };
    // Shared tail of the bend, offset and cross rows. The first value of a row differs by part:
    // BEND45 has 135 in its second row, which is 180 - 45, while BEND180 has 180.
    const std::string d = "300,60,150";
    const std::vector<Expect> expected = {
        {"STR300", 2, 2, "300,60,3000\r\n"},
        {"CAP300", 2, 2, "300,60,0\r\n"},
        {"BEND90", 1, 2, "0," + d + "\r\n90," + d + "\r\n"},
        {"BEND45", 1, 2, "0," + d + "\r\n135," + d + "\r\n"},
        {"BEND180", 1, 2, "0," + d + "\r\n180," + d + "\r\n"},
        {"JOIN300", 1, 2, "0,300,60,50\r\n180,300,60,50\r\n"},
        {"OFF300", 1, 2, "0," + d + "\r\n180," + d + "\r\n"},
        {"HINGE300", 1, 2, "0,300,100,150,0\r\n180,300,100,150,30\r\n"},
        {"TEE300", 1, 3, "0,300,12.5,150\r\n90,300,12.5,150\r\n180,300,12.5,150\r\n"},
        {"TEEV300", 1, 3, "0,300,60,10,0\r\n90,300,60,12,-90\r\n180,300,60,14,0\r\n"},
        {"CROSS300", 1, 4, "0," + d + "\r\n90," + d + "\r\n180," + d + "\r\n270," + d + "\r\n"},
        {"RED1", 1, 2, "0,200,60,20,0\r\n180,300,60,10,0\r\n", 1},
        {"RED2", 1, 2, "0,200,60,10,0\r\n180,300,60,10,0\r\n", 1},
    };
    const auto got = records();
    // Must be an ASSERT: the loop uses the index of got on expected and would run past its end if
    // more records had been written.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const DbdataRead& r = got[i];
        const Expect& e = expected[i];
        EXPECT_EQ(r.drawing, e.drawing);
        EXPECT_EQ(r.drawing2d, std::string(e.drawing) + "_2D");
        EXPECT_EQ(r.group, e.group) << e.drawing;
        EXPECT_EQ(r.connects, e.connects) << e.drawing;
        EXPECT_EQ(r.props, e.props) << e.drawing;
        EXPECT_EQ(r.quant, e.quant) << e.drawing;
        EXPECT_EQ(r.unit, "I");
        EXPECT_EQ(r.oz, "02000001");
        // RED1 is the one part here with info lines. It differs from RED2 in its first row, 20
        // against 10, and its text is compared in full after the loop.
        if (std::string(e.drawing) != "RED1") {
            EXPECT_EQ(r.ilines, "") << e.drawing;
        }
    }
    EXPECT_EQ(got[2].descr, "Bend 90");
    EXPECT_EQ(got[2].code, "B-90");
    EXPECT_EQ(got[2].id, "BEND_90");
    // Position 11, counted from 0, is RED1. Its three blocks join along x: the first spans 10 and
    // 0, the second 10 to 20, the third 20 to 30. The last two numbers are 150 in the first block
    // and 100 in the others.
    EXPECT_EQ(got[11].ilines,
              "[BEGIN]\r\n10,0,0\r\n0,0,0\r\n200\r\n0\r\n150\r\n150\r\n[END]\r\n"
              "[BEGIN]\r\n10,0,0\r\n20,0,0\r\n200\r\n0\r\n100\r\n100\r\n[END]\r\n"
              "[BEGIN]\r\n20,0,0\r\n30,0,0\r\n200\r\n0\r\n100\r\n100\r\n[END]\r\n");
}

TEST_F(DeviceDataGenerator, VerticalBendsFromTheirOwnFieldOrder) {
    {
        OXTRDBDATAGEN gen(folders());
        // Builds the 17 fields by position. Those not assigned, such as f[0] and f[13], stay empty
        // strings, so the method has to cope with blanks there.
        auto fields = [](const std::string& direction) {
            std::vector<std::string> f(17);
            f[1] = "45";
            f[2] = "300";
            f[8] = "VB45";
            f[9] = "60";
            f[10] = "02000001";
            f[11] = "Vertical bend";
            f[12] = "VB-45";
            f[14] = direction;
            f[15] = "VBEND_45";
            f[16] = "12,5";
            return f;
        };
        // The direction decides the sign of the angle: "true" gives 45 in the last value of the
        // second row, "false" gives -45. The blanks around the second word show that it is trimmed
        // before it is compared, and the 12,5 of f[16] arrives in the props as 12.5.
        EXPECT_TRUE(gen.ADDVBENDRECORD(fields("true")));
        EXPECT_TRUE(gen.ADDVBENDRECORD(fields(" false ")));
    }
    const auto got = records();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].props, "0,300,60,12.5,0\r\n180,300,60,12.5,45\r\n");
    EXPECT_EQ(got[1].props, "0,300,60,12.5,0\r\n180,300,60,12.5,-45\r\n");
    EXPECT_EQ(got[0].drawing2d, "VB45_2D");
    EXPECT_EQ(got[0].id, "VBEND_45");
    EXPECT_EQ(got[0].quant, 1);
}

TEST_F(DeviceDataGenerator, AKeyTooLongForItsFieldIsRefusedNotCut) {
    const stdfs::path file = folder_->path() / "long.csv";
    // The first OZ has 21 characters where the field holds 20, and the second line's ID has 41
    // where it holds 40. The third line fits and must still be imported after two refusals.
    testsupport::writeAll(file,
                          "STRAIGHT;S;300;60;3000;0;020000010000000000001;Long OZ;S-1;ID\r\n"
                          "STRAIGHT;S;300;60;3000;0;02000001;Fits;S-1;" +
                              std::string(41, 'I') +
                              "\r\n"
                              "STRAIGHT;S;300;60;3000;0;02000001;Fits;S-1;ID\r\n");
    OXTRDBDATAGEN gen(folders());
    EXPECT_TRUE(gen.IMPORTFROMCSV(file.string()));
    gen.DESTROY();
    // Line numbers count from 1. The list is still readable after DESTROY, and the refusals did
    // not turn the result of the import into false.
    EXPECT_EQ(gen._XAREFUSEDLINES, (std::vector<int>{1, 2}));
    const auto got = records();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "ID");
}

TEST_F(DeviceDataGenerator, AnImportFileThatCannotBeOpened) {
    OXTRDBDATAGEN gen(folders());
    gui::test::queueAnswer(gui::IDOK);
    // The path is kept in a variable because the message has to repeat it exactly as it was passed
    // in.
    const std::string path = (folder_->path() / "missing.csv").string();
    EXPECT_FALSE(gen.IMPORTFROMCSV(path));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Kann Austauschdatei " + path + " nicht öffnen.");
    EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    EXPECT_TRUE(records().empty());
}

TEST_F(DeviceDataGenerator, Helpers) {
    // The helpers are called without a generator object. A decimal comma becomes a point, and
    // INTFORMAT cuts the fraction off instead of rounding, so 300.7 gives 300 and not 301.
    EXPECT_EQ(OXTRDBDATAGEN::FORMATFLOATSTRING(" 12,5 "), "12.5");
    EXPECT_EQ(OXTRDBDATAGEN::INTFORMAT(" 300.7 "), "300");
    // Blanks and quotes around a piece go away, but the empty piece between the two semicolons
    // stays. Dropping it would shift the fields behind it, which are addressed by position.
    EXPECT_EQ(OXTRDBDATAGEN::GETPROPS(" \"tee_v\" ;;a; \"b\" "), (std::vector<std::string>{"tee_v", "", "a", "b"}));
    // The size goes in after the first 34 characters, so the series name has to be exactly that
    // long for " 300x60" to land between it and " galvanised". The ASSERT guards the length
    // against edits of the text.
    const std::string series = "Series name of thirty-four chars..";
    ASSERT_EQ(series.size(), 34u);
    EXPECT_EQ(OXTRDBDATAGEN::BUILDDESCR(series + " galvanised", "300", "60"), series + " 300x60 galvanised");
    // Only 3 to 6 give an OZ here, for example 4 gives 02100001; the neighbours 2 and 7 on either
    // side give an empty string.
    for (const auto& [value, oz] : std::vector<std::pair<int, std::string>>{
             {3, "02000001"}, {4, "02100001"}, {5, "02200001"}, {6, "02300001"}, {2, ""}, {7, ""}})
        EXPECT_EQ(OXTRDBDATAGEN::BUILDOZ(value), oz) << value;
}

TEST_F(DeviceDataGenerator, SquarePartsOfTheDataSource) {
    const std::string source = (folder_->path() / "TRDEVICE.DBF").string();
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(source, {{"TYPE", 'C', 30, 0},
                                      {"DEV_GROUP", 'N', 2, 0},
                                      {"DESCR", 'C', 40, 0},
                                      {"DRAWING", 'C', 40, 0},
                                      {"CONNECTS", 'N', 2, 0},
                                      {"PROPS", 'M', 10, 0},
                                      {"UNIT", 'C', 10, 0}}));
        // Two of the four types must pass: leading blanks do not matter, but case does, so "
        // Square" is taken and "square" is not.
        for (const char* type : {"Square 100", "  Square", "Round 100", "square"}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("TYPE", type));
            EXPECT_TRUE(t.putNumber("DEV_GROUP", 1));
            EXPECT_TRUE(t.putString("DESCR", std::string("part ") + type));
            EXPECT_TRUE(t.putString("DRAWING", "SQ"));
            EXPECT_TRUE(t.putNumber("CONNECTS", 2));
            EXPECT_TRUE(t.putMemo("PROPS", "0,100,50,10\r\n180,100,50,10\r\n"));
            EXPECT_TRUE(t.putString("UNIT", "I"));
            ASSERT_TRUE(t.commit());
        }
    }
    OXTRDBDATAGEN gen(folders());
    // A source path set before OPENSOURCEDB is used in place of the default one in the exchange
    // folder.
    gen._XCDATASOURCE = source;
    ASSERT_TRUE(gen.OPENSOURCEDB());
    EXPECT_TRUE(gen.APPENDDATA());
    gen.DESTROY();
    const auto got = records();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].descr, "part Square 100");
    // Three blanks: one from "part " and two from the type, so the description is copied as it
    // stands and not tidied.
    EXPECT_EQ(got[1].descr, "part   Square");
    for (const auto& r : got) {
        // The source table has no OZ field, so this value comes from the generator and is the same
        // for both parts.
        EXPECT_EQ(r.oz, "07000001");
        EXPECT_EQ(r.drawing, "SQ");
        EXPECT_EQ(r.connects, 2);
        EXPECT_EQ(r.props, "0,100,50,10\r\n180,100,50,10\r\n");
    }
}

// Held by the child process; only its copy of memory uses it.
dbf::Table g_dbdataHeld;

TEST_F(DeviceDataGenerator, InfoLineFilesAndATableHeldElsewhere) {
    OXTRDBDATAGEN gen(folders());
    // The parts must be in the table first: the info lines go to the existing BEND45 record, as
    // the loop below shows.
    ASSERT_TRUE(gen.IMPORTFROMCSV(fixture("parts.csv")));
    EXPECT_TRUE(gen.IMPORTLINEDEF(fixture("BEND45.txt")));
    EXPECT_EQ(gen._XSIRC, 0);
    ASSERT_TRUE(gen.OSERVER()._XODBDEVICES);
    // The text must start with this block for BEND45 and for no other record. RED1 has info lines
    // too, but its first block begins with 10,0,0, so it counts as not matching.
    for (const auto& r : records())
        EXPECT_EQ(r.ilines.find("[BEGIN]\r\n0,0,0\r\n10,0,0\r\n200\r\n1") == 0, r.drawing == "BEND45") << r.drawing;

    // Another station has the table open: no exclusive use.
    const std::string table = gen.OSERVER().CDBDEVICES();
    // The table is opened in a child process, so the two opens come from different processes as
    // they would with two stations. The answer 'y' says that the child really has it open before
    // the import is tried.
    testsupport::HoldingChild other([&] { return g_dbdataHeld.open(table, dbf::Share::Shared) ? 'y' : 'n'; });
    ASSERT_EQ(other.answer(), 'y');
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(gen.IMPORTLINEDEF(fixture("BEND45.txt")));
    EXPECT_EQ(gen._XSIRC, -1);
    // The engine has its tables again, while the other station still works.
    ASSERT_TRUE(gen.OSERVER()._XODBDEVICES);
    EXPECT_TRUE(gen.OSERVER()._XODBDEVICES->isOpen());
    // Run while the child still holds the table, so UPDATE has to manage without exclusive use.
    // Releasing the child earlier would make this check pointless.
    EXPECT_TRUE(gen.UPDATE());
    EXPECT_TRUE(gen.OSERVER()._XODBDEVICES->isOpen());
    other.release();
}

TEST_F(DeviceDataGenerator, AGenerationRunFindsTheGeneratedParts) {
    {
        OXTRDBDATAGEN gen(folders());
        ASSERT_TRUE(gen.IMPORTFROMCSV(fixture("parts.csv")));
    }
    // Without their files the three indexes have to be built again over the imported records when
    // the engine opens the table.
    for (const char* f : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) stdfs::remove(master_ / f);
    // Two edges that meet at a right angle in (20.15, 0). The corner, a node with two edges, calls
    // for BEND90, and the run along an edge for STR300; both names are then looked for in the
    // result file.
    graph({{1, pt(0, 0), pt(20.15, 0)}, {2, pt(20.15, 0), pt(20.15, 5.15)}},
          {{pt(0, 0), {1}}, {pt(20.15, 0), {1, 2}}, {pt(20.15, 5.15), {2}}});
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.GENDATA());
    const std::string file = testsupport::readAll(temp_ / "CSSGEN.DB");
    EXPECT_NE(file.find("FILENAME=BEND90\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("FILENAME=STR300\r\n"), std::string::npos) << file;
}

}  // namespace

// Registration of the schematic pages in the drawing list: sheets appended,
// reused and removed, the filing groups, and the refusals that stop a
// generation before the CAD side sees unregistered pages.
#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "app/ui/mbox.h"
#include "app/values/oydefaults.h"
#include "boards/tests/schematic_fixture.h"
#include "classification/oyosystem.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/dwgman.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using schematic_test::SchematicEnv;

namespace {

namespace stdfs = std::filesystem;

// The mask 112233 splits a group number into three levels of two digits, and DIAG_GROUP names the
// level-one group for schematics, 05. Behind the system number 001 this gives 00105 for that
// group, 0010501 for a cabling system below it and 001050101 for a root, the numbers the group
// test expects.
const char* const kRegDwgmanIni =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Zeichnungsgruppen\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=DIAG_GROUP\r\nAPPDATA1VAL=05\r\n";

// Two cabling systems, although the tests here only register pages for the first. The second one
// shows that a group is also filed for a system without pages.
const char* const kRegOxcmIni =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nDescr=Strom\r\nLevels=2\r\nOZMask=111222\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nDescr=Daten\r\nLevels=2\r\nOZMask=111222\r\n";

// Sets up a project with an empty drawing list and one drawing group, then runs REGFILE on it.
// Results are read back from the tables on disk, not from the generator's memory, so a test sees
// what a later run would find.
class SchematicRegister : public SchematicEnv {
protected:
    // The order matters: the base fixture supplies the folders, the INI files must be there before
    // anything reads them, and each table is created by its check before a row is put in.
    void SetUp() override {
        SchematicEnv::SetUp();
        for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) lang_test::writeAll(md / n, kRegDwgmanIni);
        for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"}) lang_test::writeAll(md / n, kRegOxcmIni);
        ASSERT_TRUE(data::CHECK_PLAN_LIS(proj));
        data::CHECKDBFSTRUCTURE(proj + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        ASSERT_TRUE(data::CHECKKXOBS(proj + "/DWGMAN.DBF"));
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/DWGMAN.DBF", dbf::Share::Exclusive));
        // This is the group 05 under system 001 from the INI text above; the groups that
        // registration adds are numbered below it.
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "00105"));
        EXPECT_TRUE(t.putString("DESCR", "Schemata"));
        ASSERT_TRUE(t.commit());
        // The exclusive open is given up here, since registration and the read-back helpers open
        // the same table afterwards.
        t.close();
        // Index 1 is the [OSYSTEM1] entry, Strom, so its group is 01 below 05 and the default
        // sheet names carry "Strom".
        system_ = classification::OYOSYSTEMS(app::masterDataFile("OXCM.INI")).GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system_);
    }
    // Registers `pages` pages of the strong-current system's root.
    bool reg(int pages, const std::string& root = "UV1", const std::string& base = {}) {
        // A new generator for each call: whatever a second registration knows of the first comes
        // from the files in the project. It stays in gen_ afterwards, so that tests can read the
        // message and the sheet names.
        gen_ = generator();
        gen_->log = std::make_unique<schematic_test::sch::OXDIAGLOG>(true);
        // One entry for each page break, so n pages need n - 1 of them: reg(3) pushes 30 and 60,
        // reg(1) pushes none and gives a single page.
        for (int p = 1; p < pages; ++p) gen_->_XASKIPLINES.push_back(30 * p);
        return gen_->REGFILE(nullptr, *system_, base.empty() ? "Diag_Strom_" + root : base, root);
    }
    // "ART-NR|FNAME|IST/VON|OZ|ZVDESCR|ZVNRI" of every visible row, read by
    // a dBASE reader that is not ours (python3-dbfread).
    std::vector<std::string> plan() {
        // Null fields print as an empty text or 0, so the lines compare without special cases.
        // dbfread leaves out rows marked as deleted, and the missing-memo option lets it read the
        // table without its memo file.
        return readback::pythonLines(
            "import sys, dbfread\n"
            "s = lambda v: (v or '').strip()\n"
            "n = lambda v: int(v or 0)\n"
            "for r in dbfread.DBF(sys.argv[1], ignore_missing_memofile=True):\n"
            "  print('%s-%d|%s|%d/%d|%s|%s|%s' % (s(r['ART']), n(r['NR']), s(r['FNAME']), n(r['IST']), n(r['VON']),"
            " s(r['OZ']), s(r['ZVDESCR']), s(r['ZVNRI'])))\n",
            {proj + "/PLAN_LIS.DBF"});
    }
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        dbf::Table t;
        // EXPECT instead of ASSERT, because a fatal gtest assertion may only stand in a function
        // returning void.
        EXPECT_TRUE(t.open(proj + "/DWGMAN.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("OZ", true) + " " + t.getString("DESCR", true));
        return out;
    }
    // Stands in for a user who edits the titles of sheet 1 between two generations. It changes the
    // top row, so the list must already hold a sheet.
    void setFirstSheetTitles(const std::string& descr, const std::string& nri) {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTop());
        EXPECT_TRUE(t.putString("ZVDESCR", descr));
        EXPECT_TRUE(t.putString("ZVNRI", nri));
        ASSERT_TRUE(t.commit());
    }
    // Puts a foreign sheet into the list without going through registration, to occupy a number.
    void planRow(int nr, const std::string& fname) {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ART", "SO"));
        EXPECT_TRUE(t.putNumber("NR", nr));
        EXPECT_TRUE(t.putString("FNAME", fname));
        ASSERT_TRUE(t.commit());
        t.close();
        // The row was appended without naming the index here, so an index file left from before
        // might lack its key. It is deleted after the table is closed; if there is none, remove
        // just returns false.
        stdfs::remove(proj + "/PLAN_LIS.NTX");
    }

    // Set once in SetUp and passed to every REGFILE and GEN call of the tests.
    classification::OYOSYSTEMPTR system_;
    // Empty until reg() or a derived SetUp fills it, so a test may look at its members only after
    // that.
    std::unique_ptr<schematic_test::sch::OXDIAG> gen_;
};

TEST_F(SchematicRegister, SheetsAreAppendedReusedAndRemoved) {
    ASSERT_TRUE(reg(2)) << gen_->_XCERRMSG;
    // IST/VON counts within the schematic, 1/2 and 2/2, while NR counts through the drawing list.
    // The OZ column holds the group without the system number: 050101 here is 001050101 in the
    // group table. With no titles given, the description is the root's name.
    EXPECT_EQ(plan(), (std::vector<std::string>{"SO-1|Diag_Strom_UV1_0001|1/2|050101|UV1|",
                                                "SO-2|Diag_Strom_UV1_0002|2/2|050101|UV1|"}));
    EXPECT_EQ(gen_->sheetNames, (std::vector<std::string>{"Diag_Strom_UV1_0001", "Diag_Strom_UV1_0002"}));
    // The title-block data has one section for each sheet, keyed by the kind and the four-digit
    // number, so SO-1 is looked up as [SO-0001].
    const std::string zv = fs::readFile(app::appObject()->CTEMP() + "/ZV.CAD").value_or("<missing>");
    for (const char* section : {"[SO-0001]", "[SO-0002]"}) EXPECT_NE(zv.find(section), std::string::npos) << zv;

    // Again with one page: sheet 1 keeps its number and titles, sheet 2 goes.
    setFirstSheetTitles("Hauptverteilung", "N-17");
    // Besides the row of sheet 2 going, the page total of the kept row has to drop from 2 to 1.
    ASSERT_TRUE(reg(1)) << gen_->_XCERRMSG;
    EXPECT_EQ(plan(), (std::vector<std::string>{"SO-1|Diag_Strom_UV1_0001|1/1|050101|Hauptverteilung|N-17"}));

    // Three pages: sheet 1 reused, the others new with sheet 1's titles.
    ASSERT_TRUE(reg(3)) << gen_->_XCERRMSG;
    EXPECT_EQ(plan(), (std::vector<std::string>{"SO-1|Diag_Strom_UV1_0001|1/3|050101|Hauptverteilung|N-17",
                                                "SO-2|Diag_Strom_UV1_0002|2/3|050101|Hauptverteilung|N-17",
                                                "SO-3|Diag_Strom_UV1_0003|3/3|050101|Hauptverteilung|N-17"}));
    // Reused sheets count as well as new ones: the generator needs a name for each of the three
    // pages.
    EXPECT_EQ(gen_->sheetNames.size(), 3u);
}

// UV1 is a prefix of UV10, which makes this pair of roots the hard case: a search by the start of
// the file name would take the sheets of one for those of the other.
TEST_F(SchematicRegister, EveryCablingSystemGetsItsGroupAndRootsKeepTheirSheets) {
    ASSERT_TRUE(reg(2, "UV1")) << gen_->_XCERRMSG;
    ASSERT_TRUE(reg(1, "UV10")) << gen_->_XCERRMSG;
    // The second pass over UV1 must find its own two sheets again and leave the UV10 sheet alone,
    // number 3 included.
    ASSERT_TRUE(reg(2, "UV1")) << gen_->_XCERRMSG;
    // Daten has its group although no page was registered for it. Each root gets a level-three
    // group under its system, and the repeated UV1 adds no second one.
    EXPECT_EQ(groups(), (std::vector<std::string>{"00105 Schemata", "0010501 Strom", "001050101 UV1", "001050102 UV10",
                                                  "0010502 Daten"}));
    EXPECT_EQ(plan(), (std::vector<std::string>{"SO-1|Diag_Strom_UV1_0001|1/2|050101|UV1|",
                                                "SO-2|Diag_Strom_UV1_0002|2/2|050101|UV1|",
                                                "SO-3|Diag_Strom_UV10_0001|1/1|050102|UV10|"}));
}

// Each call of the file layer fails in turn as two sheets are registered, as
// a full disk and as one I/O error: the title-block data for the CAD side is
// there whole or not at all, never a success without it, and a file for the
// CAD side that cannot be written is named with the reason.
TEST_F(SchematicRegister, AFailedWriteNeverLeavesTheTitleBlocksCut) {
    const std::string zvFile = app::appObject()->CTEMP() + "/ZV.CAD";
    // Taken before the first registration, so that every round below starts from an empty drawing
    // list and has sheets to append.
    const auto before = testsupport::faultloop_detail::snapshot(proj);
    // An undisturbed run supplies the complete title-block data that the rounds are measured
    // against.
    ASSERT_TRUE(reg(2)) << gen_->_XCERRMSG;
    const std::string whole = fs::readFile(zvFile).value_or("<missing>");
    // Guards the check on the message: if no failure ever named one of the two files, the loop
    // would pass without having tested it.
    long namedCadFile = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 400; ++n) {
            // Undoes what the previous round left in the project. ZV.CAD is removed too, so that a
            // file found after the run was written by this round.
            testsupport::faultloop_detail::restore(proj, before);
            stdfs::remove(zvFile);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                gen_ = generator();
                gen_->log = std::make_unique<schematic_test::sch::OXDIAGLOG>(true);
                gen_->_XASKIPLINES.push_back(30);
                // Failing calls are counted from here on; setting up the generator stays outside,
                // so n = 1 is the first call made by REGFILE.
                arm();
                return gen_->REGFILE(nullptr, *system_, "Diag_Strom_UV1", "UV1");
            });
            const std::string at = "at call " + std::to_string(n) + ": ";
            const auto zv = fs::readFile(zvFile);
            // An absent file also compares unequal to the whole text, so a success without any
            // ZV.CAD is caught here as well. After a failure, an absent file is accepted and only
            // a partial one is wrong.
            if (run.ok && zv != whole) wrong += at + "registered without the whole title-block data\n";
            if (!run.ok && zv && *zv != whole) wrong += at + "title-block data cut: " + *zv + "\n";
            // No fault was reached, so n lies beyond the last call and this mode is done. The
            // break follows the checks above, so they cover this undisturbed round too; 400 is
            // only the upper bound.
            if (!run.faulted) break;
            const std::string& said = gen_->_XCERRMSG;
            // A failure elsewhere need not name either file. Once the message names one, it must
            // also give the reason that belongs to the injected error.
            for (const std::string& file : {zvFile, drawings::DWGMAN::drawingNameFile()})
                if (!run.ok && said.find(file) != std::string::npos) {
                    ++namedCadFile;
                    if (said.find(app::writeFailureReason(error)) == std::string::npos)
                        wrong += at + "no reason: " + said + "\n";
                }
        }
    // Findings are collected, not asserted in the loop, so one run of the test lists every call
    // number that went wrong.
    EXPECT_EQ(wrong, "");
    EXPECT_GT(namedCadFile, 0);
}

TEST_F(SchematicRegister, ABaseNameIsMadeAValidFileName) {
    ASSERT_TRUE(reg(1, "UV:1", "Diag_Strom_UV:1")) << gen_->_XCERRMSG;
    EXPECT_EQ(gen_->sheetNames, std::vector<std::string>{"Diag_Strom_UV_1_0001"});
    // Only the file name is changed, with the colon turned into an underscore; the title keeps the
    // root's name as UV:1.
    EXPECT_EQ(plan(), std::vector<std::string>{"SO-1|Diag_Strom_UV_1_0001|1/1|050101|UV:1|"});
}

TEST_F(SchematicRegister, NoFreeNumberRegistersNothing) {
    // One row is enough to use up the numbers: 1 to 9998 are unused, yet registration refuses, so
    // gaps below the highest number are not filled.
    planRow(9999, "Fremd");
    EXPECT_FALSE(reg(1));
    EXPECT_EQ(gen_->_XCERRMSG, "Maximale Anzahl Zeichungen pro Gruppe überschritten");
    // The one row is the foreign sheet from above, so nothing was added and nothing taken away.
    EXPECT_EQ(plan().size(), 1u);
    EXPECT_TRUE(gen_->sheetNames.empty());
    EXPECT_NE(fs::readFile(logFile()).value_or("").find("Maximale Anzahl"), std::string::npos);
}

TEST_F(SchematicRegister, WithoutADrawingGroupTreeNothingIsRegistered) {
    // Both names have to go, since SetUp wrote the same content under each.
    for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) stdfs::remove(md / n);
    EXPECT_FALSE(reg(1));
    EXPECT_EQ(gen_->_XCERRMSG, "Registrierung der Zeichnungen fehlgeschlagen.");
    EXPECT_TRUE(plan().empty());
    EXPECT_NE(fs::readFile(logFile()).value_or("").find("Registrierung der Zeichnungen"), std::string::npos);
}

}  // namespace

namespace {

// The whole last step on a prepared field matrix: command file, registration, hand-over.
class SchematicGen : public SchematicRegister {
protected:
    // The settings are read first and the fields set after that, so the values the tests rely on
    // are the ones in force when GEN runs.
    void SetUp() override {
        SchematicRegister::SetUp();
        gen_ = generator();
        gen_->log = std::make_unique<schematic_test::sch::OXDIAGLOG>(true);
        gen_->GETSETTINGS();
        // Only the name matters for these tests: it becomes the last part of the sheet name, as in
        // Diag_Strom_UV1_0001.
        gen_->rootUv = std::make_shared<schematic_test::sch::OXDIAGUV>("H1", nullptr);
        gen_->rootUv->_XCUVNAME = "UV1";
        // Answers library lookups without files on disk. An empty path means the symbol is not in
        // the library, which happens here for an empty symbol number only.
        gen_->symbolFileSource = [](const std::string& oz) {
            return oz.empty() ? std::string() : "/lib/" + oz + ".DWG";
        };
        gen_->_XLWIRING = true;  // no page-link pass over hand-made fields
    }
    std::string cadFile() const { return app::appObject()->CTEMP() + "/OXDIAG.CAD"; }
    std::string written() const { return fs::readFile(cadFile()).value_or("<missing>"); }
    // For runs expected to reach the hand-over. Tests of an early stop call GEN directly, without
    // a queued answer, as no box may come up there.
    bool run() {
        // No CAD host serves the key-in channel here: its hint is answered.
        gui::test::queueAnswer(gui::IDOK);
        return gen_->GEN(*system_, 10, nullptr, "VGENPROTO");
    }
};

TEST_F(SchematicGen, AnEmptyMatrixGivesOnePageAndRegistersIt) {
    ASSERT_TRUE(run()) << gen_->_XCERRMSG;
    const std::string t = written();
    // rfind with position 0 can only match at the very start, so this checks how the file begins.
    EXPECT_EQ(t.rfind("[PSPACE]\r\n0\r\n[ENDOBJECT]\r\n[PAGE]\r\n", 0), 0u) << t;
    EXPECT_NE(t.find("\r\nDiag_Strom_UV1_0001\r\n1\r\n0\r\n"), std::string::npos) << t;
    EXPECT_EQ(plan().size(), 1u);
    EXPECT_EQ(gen_->sheetNames, std::vector<std::string>{"Diag_Strom_UV1_0001"});
}

// The command file then ends after the paper-space switch, with no [PAGE] block, and the run still
// succeeds.
TEST_F(SchematicGen, PaperSpaceWritesNoPages) {
    gen_->_XLPSPACE = true;
    ASSERT_TRUE(run()) << gen_->_XCERRMSG;
    EXPECT_EQ(written(), "[PSPACE]\r\n1\r\n[ENDOBJECT]\r\n");
}

TEST_F(SchematicGen, AnUndrawnSymbolStopsBeforeRegistration) {
    // A count of 0 stands for a symbol that was expected and not drawn. The entry stays in the
    // list for the second, cumulated run below, which has to pass in spite of it.
    gen_->symbolCheckList = {{"E01_0001ABC", 0}};
    EXPECT_FALSE(gen_->GEN(*system_, 10, nullptr, "VGENPROTO"));
    EXPECT_TRUE(plan().empty());
    EXPECT_NE(fs::readFile(logFile()).value_or("").find("Nicht verarbeitetes Symbol."), std::string::npos);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // A cumulated schematic skips the check.
    gen_->_XLCUM = true;
    EXPECT_TRUE(run()) << gen_->_XCERRMSG;
}

TEST_F(SchematicGen, AnUnwritableCommandFileStopsEverything) {
    // A folder in the place of the file makes it impossible to create, whatever rights the user
    // running the tests has.
    stdfs::create_directories(cadFile());
    EXPECT_FALSE(gen_->GEN(*system_, 10, nullptr, "VGENPROTO"));
    EXPECT_EQ(gen_->_XCERRMSG, "Datei kann nicht erstellt werden: " + cadFile());
    EXPECT_TRUE(plan().empty());
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// Two rows of three fields all carry the same cable type. Shown on change only, it appears once in
// each row, so twice: six times would mean no suppression, once that the last type was carried
// over into row 2.
TEST_F(SchematicGen, CableTextsOnChangeRestartPerRow) {
    gen_->_XLWIRING = false;
    gen_->_XSICABLETEXTMODE = schematic_test::sch::OXDIAG::KCABLETEXTONCHANGE;
    gen_->_XIMAXCOLS = 3;
    for (int r = 0; r < 2; ++r) {
        gen_->fieldMatrix.emplace_back();
        for (int c = 1; c <= 3; ++c) {
            auto f = std::make_shared<schematic_test::sch::OXDIAGFIELD>();
            f->_XOCABLE = std::make_shared<schematic_test::sch::OXDIAGCABLE>("K", "NYM");
            f->_XOCABLE->_XCCABLETYPE = "NYM-J 3x1,5";
            gen_->fieldMatrix.back().push_back(f);
        }
    }
    ASSERT_TRUE(run()) << gen_->_XCERRMSG;
    const std::string t = written();
    int n = 0;
    for (auto at = t.find("NYM-J 3x1,5"); at != std::string::npos; at = t.find("NYM-J 3x1,5", at + 1)) ++n;
    EXPECT_EQ(n, 2) << t;
    int lines = 0;
    // The suppressed texts must not take their cables with them: 2 rows of 3 fields still give 6
    // lines.
    for (auto at = t.find("[LINE]"); at != std::string::npos; at = t.find("[LINE]", at + 1)) ++lines;
    EXPECT_EQ(lines, 6);
}

}  // namespace

namespace {

// Works on a matrix of a single symbol, so that its positions in the command file can be
// calculated from the column, row, text and symbol sizes.
class SchematicGenSymbols : public SchematicGen {
protected:
    // One field in row 1, column 1 with a symbol object of this symbol number.
    std::shared_ptr<schematic_test::sch::OXDIAGOBJECT> place(const std::string& symbolOz) {
        auto o = std::make_shared<schematic_test::sch::OXDIAGOBJECT>();
        o->READFROMOBJECTDATA(schematic_test::objectMemo("1A2B", symbolOz), "E01");
        Value::Array cargo;
        // The labels are picked by position, so the order counts: ADR comes first, Raum third, and
        // the last two are the zone texts EG and Z1.
        for (const char* c : {"ADR", "SWADR", "Raum", "LS", "UV1", "AOK", "EG", "Z1"})
            cargo.emplace_back(std::string(c));
        o->_XUCARGO = Value(std::move(cargo));
        auto f = std::make_shared<schematic_test::sch::OXDIAGFIELD>();
        f->_XOSYM = o;
        // Replaces the whole matrix, so a second call leaves only the latest symbol.
        gen_->fieldMatrix = {{f}};
        return o;
    }
    // The insertion points of the left-aligned texts, by text.
    std::string textAt(const std::string& text) {
        const std::string t = written();
        // The text has to fill a line of its own, and the last such line counts. From there the
        // search goes back to the nearest [TEXT] header; what lies between, after the 8 characters
        // of the header and its line end, is the insertion point.
        const auto at = t.rfind("\r\n" + text + "\r\n");
        if (at == std::string::npos) return "<none>";
        const auto start = t.rfind("[TEXT]\r\n", at);
        return t.substr(start + 8, at - start - 8);
    }
};

TEST_F(SchematicGenSymbols, ASymbolMissingFromTheLibraryStopsWithItsObject) {
    // The empty number makes the library lookup return no path. GEN must then stop before
    // registration, which is why the drawing list stays empty.
    place("");
    EXPECT_FALSE(gen_->GEN(*system_, 10, nullptr, "VGENPROTO"));
    EXPECT_EQ(gen_->_XCERRMSG, "Symbol nicht in Bibliothek:");
    EXPECT_NE(fs::readFile(logFile()).value_or("").find("Symbol nicht in Bibliothek:"), std::string::npos);
    EXPECT_TRUE(plan().empty());
}

TEST_F(SchematicGenSymbols, LabelLinesKeepTheirPlaceAndZonesAreMarked) {
    place("SYM01");
    // The first and the third label are set, and the third must stay at its own height instead of
    // moving up to the first. SWADR is not selected and must not appear.
    gen_->_XSITEXT1 = schematic_test::sch::OXDIAG::KATTRIBADR;
    gen_->_XSITEXT3 = schematic_test::sch::OXDIAG::KATTRIBOB;
    gen_->_XLZONES = true;
    ASSERT_TRUE(run()) << gen_->_XCERRMSG;
    const double w = gen_->FSIZECOL(), h = gen_->FSIZEROW(), t = gen_->FSIZETEXT(), s = gen_->symSym;
    // Coordinates go through the same number formatting as the command file, as they are compared
    // as text.
    auto n = [](double v) { return schematic_test::sch::OXDIAGCADFILE::number(v); };
    // The symbol ends at the right edge of its column and sits at half the row height; y is
    // negative because rows run downwards from 0. With w = 40, h = 20, s = 10, t = 2 and no
    // offset, the symbol is at 30,-10, ADR at 42,-4 and Raum, three text heights up, at 42,2.
    const double px = w - s, py = -h + h / 2;
    const double qx = px + s + t + gen_->symTextOffsetX, qy = py + s / 2 + t * 0.5;
    EXPECT_EQ(textAt("ADR"), n(qx) + "," + n(qy) + ",0");
    EXPECT_EQ(textAt("Raum"), n(qx) + "," + n(qy + 3 * t) + ",0");
    EXPECT_EQ(textAt("SWADR"), "<none>");
    const std::string f = written();
    EXPECT_NE(f.find("[FITINSERT]\r\n" + n(px) + "," + n(py) + ",0\r\n/lib/SYM01.DWG\r\n"), std::string::npos) << f;
    EXPECT_NE(f.find("/STARTZONE\r\nEG\r\nZ1\r\n[ENDOBJECT]"), std::string::npos) << f;
    // The zone text belongs to the symbol's insertion point, 12 to the left of it and 12 above,
    // not to the label column.
    EXPECT_EQ(textAt("EG"), n(px - 12) + "," + n(py + 12) + ",0");
}

}  // namespace

namespace {

namespace gsch = schematic_test::sch;

// Whole command files of small placed models against the files in the
// fixtures (schematic_<case>.CAD); the run's folders read as <PROJ> and <ROOT>.
class SchematicGolden : public SchematicGen {
protected:
    // Fixes every setting that shapes the output, so that the fixtures do not depend on defaults,
    // then adds the root board that the line helper hangs its lines on.
    void SetUp() override {
        SchematicGen::SetUp();
        // Created only when the base fixture has not done so; the zone test writes its option
        // here.
        if (!setup->_XODEFAULTS) setup->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup.get());
        gen_->_XLWIRING = false;
        gen_->_XCTEMPLATE = "VGENPROTO";
        gen_->_XIMAXCOLS = 6;
        gen_->_XIMAXROWS = 40;
        gen_->_XSICABLETEXTMODE = gsch::OXDIAG::KCABLETEXTALWAYS;
        gen_->_XLCABLENO = true;
        gen_->_XSITEXT1 = gsch::OXDIAG::KATTRIBOB;
        gen_->uvs = std::make_unique<gsch::OXDIAGUVS>();
        rootObj_ = object("R1", "UV1");
        ASSERT_TRUE(gen_->uvs->ADDUV(rootObj_->GETUNIQUEHANDLE(), rootObj_));
        // Borrowed from gen_->uvs, which holds the board. It must not be used once that collection
        // is replaced.
        root_ = gen_->uvs->GETUV(rootObj_->GETUNIQUEHANDLE()).get();
        root_->_XILEVEL = 1;
    }
    // A symbol object with its label cargo: room "Raum <handle>", zone texts when given.
    static gsch::OXDIAGOBJECTPTR object(const std::string& handle, const std::string& swAddress = {},
                                        const std::string& zone = {}) {
        // The symbol number derives from the handle, so object R1 asks the library for SYMR1.
        // Handles must differ within a model where objects are to be told apart.
        auto o = std::make_shared<gsch::OXDIAGOBJECT>();
        o->READFROMOBJECTDATA(schematic_test::objectMemo(handle, "SYM" + handle), "E01");
        Value::Array cargo;
        // Same order as the labels in place() above. Without a zone both zone entries stay empty,
        // so the object belongs to none.
        const std::vector<std::string> texts{"A-" + handle,
                                             swAddress,
                                             "Raum " + handle,
                                             "LS",
                                             "UV1",
                                             "AOK",
                                             zone.empty() ? std::string() : std::string("EG"),
                                             zone};
        for (const std::string& c : texts) cargo.emplace_back(c);
        o->_XUCARGO = Value(std::move(cargo));
        return o;
    }
    gsch::OXDIAGCABLEPTR cable(const std::string& knr, const std::string& type = "NYM-J 3x1,5") {
        auto c = std::make_shared<gsch::OXDIAGCABLE>(knr, "NYM");
        c->_XCCABLETYPE = type;
        return c;
    }
    gsch::OXDIAGLINEPTR line(int number, const std::vector<gsch::OXDIAGOBJECTPTR>& chain, bool ring = false) {
        auto l = std::make_shared<gsch::OXDIAGLINE>(number, "L" + std::to_string(number),
                                                    "Text" + std::to_string(number), root_->_XCHANDLE);
        l->_XCOZ = "0" + std::to_string(number);
        l->_XLLOOP = ring;
        for (const auto& o : chain) {
            l->_XACABLES.push_back(cable("K" + std::to_string(number) + "." + std::to_string(l->_XACABLES.size() + 1)));
            l->_XAOBJECTS.push_back(o);
        }
        // Set on the object itself, not on the line, so an object shared between lines carries the
        // mark into each of them.
        if (!chain.empty()) chain.front()->_XLFIRSTINLINE = true;
        root_->ADDLINE(l);
        return l;
    }
    // Places and writes; the command file with the run's folders replaced.
    std::string generate(int depth = 10, int limit = 0) {
        // Placing comes before writing: PREPAREGEN lays the model out and GEN writes what was laid
        // out. Some tests call this twice on one model, so each pass has to start its layout
        // afresh.
        EXPECT_TRUE(gen_->PREPAREGEN(depth, rootObj_, limit)) << gen_->_XCERRMSG;
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_TRUE(gen_->GEN(*system_, depth, nullptr, "VGENPROTO")) << gen_->_XCERRMSG;
        // The drawing file is in the Windows code page, the folders' paths in it too.
        std::string t = written();
        // A folder name with an umlaut has other bytes in the file than in the UTF-8 path, and
        // searching for the UTF-8 form would not find it.
        const auto inFile = [](const std::string& path) { return cp::fromUtf8(path, cp::CodePage::CP1252); };
        // The project folder is replaced first: if it lies below the root, replacing the root
        // would break up its path. The search resumes behind each replacement.
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {inFile(proj), "<PROJ>"}, {inFile(root.string()), "<ROOT>"}})
            for (auto at = t.find(from); at != std::string::npos; at = t.find(from, at + to.size()))
                t.replace(at, from.size(), to);
        return t;
    }
    // Compares with the fixture; a differing or missing one leaves the file
    // written under the build folder's "golden" for a look.
    void golden(const std::string& name, const std::string& text) {
        const std::string fixture = std::string(TAMO_FIXTURES_DIR) + "/schematic_" + name + ".CAD";
        const auto expected = fs::readFile(fixture);
        if (!expected || *expected != text) {
            const std::string dir = std::string(TAMO_BINARY_DIR) + "/golden";
            stdfs::create_directories(dir);
            EXPECT_TRUE(fs::writeFileAtomic(dir + "/schematic_" + name + ".CAD", text));
        }
        // Comes after the write above, so a new case without a fixture still leaves its output
        // behind. It also keeps the next line from reading an empty optional.
        ASSERT_TRUE(expected) << fixture;
        EXPECT_EQ(*expected, text) << name;
    }

    // Also the end point of the ring test, where the last cable leads back to the board.
    gsch::OXDIAGOBJECTPTR rootObj_;
    gsch::OXDIAGUV* root_ = nullptr;
};

TEST_F(SchematicGolden, AnOverviewWithTwoPoints) {
    line(1, {object("A")});
    auto subObj = object("U2", "UV2");
    line(2, {subObj})->_XLUVCONNECTION = true;
    ASSERT_TRUE(gen_->uvs->ADDUV(subObj->GETUNIQUEHANDLE(), subObj));
    auto sub = gen_->uvs->GETUV(subObj->GETUNIQUEHANDLE());
    sub->_XILEVEL = 3;
    // Built by hand because line() adds to the root board, and this line belongs to the second
    // one.
    auto l = std::make_shared<gsch::OXDIAGLINE>(3, "L3", "Text3", sub->_XCHANDLE);
    l->_XCOZ = "03";
    l->_XACABLES.push_back(cable("K3.1"));
    l->_XAOBJECTS.push_back(object("B"));
    sub->ADDLINE(l);
    golden("twopoints", generate());
}

TEST_F(SchematicGolden, ABoardSymbolMissingFromTheLibraryIsLeftOut) {
    // Only the board's own symbol is missing. Unlike a missing symbol in a field, which stops GEN,
    // this one is left out without a log entry and the drawing is still made.
    gen_->symbolFileSource = [](const std::string& oz) {
        return oz == "SYMR1" ? std::string() : "/lib/" + oz + ".DWG";
    };
    line(1, {object("A")});
    const std::string t = generate();
    EXPECT_EQ(t.find("SYMR1"), std::string::npos);
    EXPECT_EQ(fs::readFile(logFile()).value_or("").find("Symbol nicht in Bibliothek"), std::string::npos);
    golden("noboardsymbol", t);
}

TEST_F(SchematicGolden, AWiringLineDesignationGivesOnlyItsLayer) {
    gen_->_XLWIRING = true;
    line(1, {object("A"), object("B")});
    golden("wiring", generate());
}

TEST_F(SchematicGolden, ARing) {
    // Three cables for two devices: K1.3 runs from B back to the board.
    line(1, {object("A"), object("B"), rootObj_}, true);
    golden("ring", generate());
}

TEST_F(SchematicGolden, ALineWrappedAcrossAPageBreak) {
    // Two rows a page: the second line wraps from row 2 onto row 3 of page 2.
    gen_->_XIMAXROWS = 2;
    line(1, {object("A")});
    // The limit of 3 puts B, C and D in row 2 and E and F in row 3, which is the first row of page
    // 2.
    line(2, {object("B"), object("C"), object("D"), object("E"), object("F")});
    golden("pagewrap", generate(10, 3));
}

TEST_F(SchematicGolden, ASubDiagramWithAdditionalCables) {
    auto feed = object("S");
    auto sub = cable("KS1", "NYM-J 5x2,5");
    sub->_XAADDCABLES = {"+ J-Y(St)Y 2x2x0,8"};
    feed->ADDCONNECTION(sub, object("T"));
    auto l = line(1, {feed, object("N")});
    // Connections have to be in place before this call, which builds the branches from them.
    ASSERT_TRUE(l->BUILDSUBDIAG(10));
    golden("subline", generate());
}

TEST_F(SchematicGolden, AZoneRepeatedAlongTheLinesOrNot) {
    gen_->_XLWIRING = true;
    gen_->_XLZONES = true;
    line(1, {object("A", {}, "Z1"), object("B", {}, "Z1")});
    line(2, {object("C", {}, "Z1")});
    // Both settings run over the same model, so the fixtures zone1 and zone0 differ through this
    // option alone.
    for (const int always : {1, 0}) {
        setup->_XODEFAULTS->SETDEFAULT("Wiring_Zone_Always", Value(always));
        golden("zone" + std::to_string(always), generate());
    }
}

TEST_F(SchematicGolden, DepthOneAndTen) {
    auto feed = object("S");
    auto next = object("T");
    // A chain two connections deep, S to T to U, so that depth 1 and depth 10 have something to
    // differ in.
    next->ADDCONNECTION(cable("KT1"), object("U"));
    feed->ADDCONNECTION(cable("KS1"), next);
    auto l = line(1, {feed});
    ASSERT_TRUE(l->BUILDSUBDIAG(10));
    // The branches were built to depth 10 once; the limit is applied anew in each generation.
    // Depth 1 runs first, so the second pass also shows that the shorter drawing has not cut the
    // model.
    for (const int depth : {1, 10}) golden("depth" + std::to_string(depth), generate(depth));
}

}  // namespace

/*
 * Checks the code that creates the tables of a project, brings older ones up to the wanted fields
 * and widths, and tidies the cable table. Each test gets its own project, master, cable and eib
 * folders, runs a check on them and reads back files, structures and rows. Index files are planted
 * as plain text: whether one is gone afterwards shows whether its table was changed. Questions to
 * the user are answered from a queue that must be filled before the call that asks.
 */
#include "data/tablechecks.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tabletest.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
using namespace tamo::app;
using tabletest::fieldNames;
using tabletest::structureOf;
namespace drv = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

class ProjectCheck : public tabletest::TempDirTest {
protected:
    // The base class goes first because dir, which it prepares, is used at once.
    void SetUp() override {
        TempDirTest::SetUp();
        dirs.project = (dir / "proj").string();
        dirs.master = (dir / "master").string();
        dirs.cable = (dir / "cable").string();
        dirs.eib = (dir / "eib").string();
        for (const auto& d : {dirs.project, dirs.master, dirs.cable, dirs.eib}) stdfs::create_directories(d);
        // The tender tables of the project are checked as in the program.
        tender::installTableChecks();
    }
    // Both settings outlive a test: the application object may be a local of the test that has
    // just ended, and a test may have replaced the tender checks. They are reset before the base
    // class clears up.
    void TearDown() override {
        setTenderTableChecks({});
        app::setAppObject(nullptr);
        TempDirTest::TearDown();
    }
    std::string in(const std::string& folder, const char* name) const { return (stdfs::path(folder) / name).string(); }
    // A set, because a folder is listed in no fixed order; the names are kept without their path.
    std::set<std::string> filesIn(const std::string& folder) const {
        std::set<std::string> out;
        for (const auto& e : stdfs::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    }
    // CADCHECK_DATABASES asks about a missing CABLE.DBF, so tests that expect no message box call
    // this first. Two fields and a KABEL_ART of width 20 are less than the check wants, so its
    // additions can be seen.
    void provideCableMaster() {
        CREATEDBF(in(dirs.cable, "CABLE.DBF"), {{"KABEL_ART", 'C', 20, 0}, {"KABEL_DIM", 'C', 12, 0}});
    }
    // KABEL_ART repeats the drawing name as given here, so a row can still be recognised after its
    // DWG has been converted. A deleted row is stored first and then marked, so it stays in the
    // file until the table is compacted.
    void addCable(const std::string& dwg, bool deleted = false) {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OOPEN_DBF(in(dirs.project, "CMDATA.DBF"), "", true, db));
        ASSERT_TRUE(
            db->PUTDATA({{std::string("DWG"), Value(dwg)}, {std::string("KABEL_ART"), Value("NYM-J " + dwg)}}, true));
        if (deleted) {
            ASSERT_TRUE(db->DELETEWITHLOCK());
            EXPECT_TRUE(db->commit());
        }
    }
    // The names come in record order. A table that cannot be opened gives an empty list, which
    // then fails the comparison with the expected names.
    std::vector<std::string> dwgs() {
        std::vector<std::string> out;
        OXDBSERVERPTR db;
        if (!OOPEN_DBF(in(dirs.project, "CMDATA.DBF"), "", true, db)) return out;
        for (db->goTop(); !db->eof(); db->skip(1)) out.push_back(db->getString("DWG", true));
        return out;
    }

    TableCheckDirs dirs;
};

}  // namespace

// The empty argument takes out the checks that SetUp installed. KXREVS and KXSET come from those,
// so they are absent, while the rest of the check still runs and answers true.
TEST_F(ProjectCheck, WithoutTheTenderPartItsTablesAreLeftAlone) {
    setTenderTableChecks({});
    provideCableMaster();
    EXPECT_TRUE(CADCHECK_DATABASES(dirs));
    const auto files = filesIn(dirs.project);
    EXPECT_TRUE(files.count("CMDATA.DBF"));
    EXPECT_FALSE(files.count("KXREVS.DBF"));
    EXPECT_FALSE(files.count("KXSET.DBF"));
}

TEST_F(ProjectCheck, EmptyProjectGetsExactlyItsTables) {
    provideCableMaster();
    EXPECT_TRUE(CADCHECK_DATABASES(dirs));
    EXPECT_TRUE(drv::shownBoxes().empty());
    // The list is exact in both directions: a file too many fails just like a missing one. The
    // link tables KABLINK, VERTLINK, VSLINK and TQFLINK have no DBT file beside them.
    const std::set<std::string> expected = {
        "OXOBS.DBF",    "OXOBS.DBT",    "PLAN_LIS.DBF",   "PLAN_LIS.DBT",   "DWGMAN.DBF",     "DWGMAN.DBT",
        "CMLINKS.DBF",  "CMLINKS.DBT",  "CMSTRUCT.DBF",   "CMSTRUCT.DBT",   "CMDATA.DBF",     "CMDATA.DBT",
        "ADR.DBF",      "ADR.DBT",      "AOK.DBF",        "AOK.DBT",        "OXHEIGHT.DBF",   "OXHEIGHT.DBT",
        "KABLINK.DBF",  "VERTLINK.DBF", "VSLINK.DBF",     "TQFLINK.DBF",    "KXREVS.DBF",     "KXREVS.DBT",
        "KXSET.DBF",    "KXSET.DBT",    "UVSTRUCT1P.DBF", "UVSTRUCT1P.DBT", "UVSTRUCT3P.DBF", "UVSTRUCT3P.DBT",
        "UVDATA1P.DBF", "UVDATA1P.DBT", "UVDATA3P.DBF",   "UVDATA3P.DBT"};
    EXPECT_EQ(filesIn(dirs.project), expected);
    EXPECT_EQ(filesIn(dirs.eib), (std::set<std::string>{"OXETS2.DBF", "OXETS2.DBT"}));

    const struct {
        const char* table;
        std::size_t fields;
    } counts[] = {{"PLAN_LIS.DBF", 30}, {"CMDATA.DBF", 31}, {"OXOBS.DBF", 5},   {"KABLINK.DBF", 9},
                  {"VERTLINK.DBF", 5},  {"VSLINK.DBF", 7},  {"TQFLINK.DBF", 7}, {"AOK.DBF", 5}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(fieldNames(in(dirs.project, c.table)).size(), c.fields);
    }
    // The drawing list in its documented order and widths.
    const dbf::Structure plan = structureOf(in(dirs.project, "PLAN_LIS.DBF"));
    // The size is asserted first because the lines below index up to 29. Names are compared by
    // position, so the field order is checked as well.
    ASSERT_EQ(plan.size(), 30u);
    EXPECT_EQ(plan[1].name, "NR");
    EXPECT_EQ(plan[1].length, 4);
    EXPECT_EQ(plan[4].name, "INHALT");
    EXPECT_EQ(plan[4].length, 50);
    EXPECT_EQ(plan[14].name, "OZ");
    EXPECT_EQ(plan[29].name, "EXTDWG");
    const dbf::Structure cm = structureOf(in(dirs.project, "CMDATA.DBF"));
    ASSERT_EQ(cm.size(), 31u);
    EXPECT_EQ(cm[5].name, "KABEL_ART");
    EXPECT_EQ(cm[5].length, 50);
    EXPECT_EQ(cm[6].length, 25);
    EXPECT_EQ(cm[20].name, "TR_NAME");
    EXPECT_EQ(cm[30].name, "ZUSKAB");
    // The cable master data gained its project fields.
    EXPECT_EQ(fieldNames(in(dirs.cable, "CABLE.DBF")).size(), 8u);
    EXPECT_EQ(structureOf(in(dirs.cable, "CABLE.DBF"))[0].length, 50);
    // The revision list with its later fields; the settings table as created.
    EXPECT_EQ(fieldNames(in(dirs.project, "KXREVS.DBF")).size(), 21u);
    EXPECT_EQ(fieldNames(in(dirs.project, "KXSET.DBF")).size(), 25u);
}

TEST_F(ProjectCheck, SecondRunAddsNothing) {
    provideCableMaster();
    ASSERT_TRUE(CADCHECK_DATABASES(dirs));
    const auto before = filesIn(dirs.project);
    // The write time shows what the structure cannot: a table rebuilt with the same fields would
    // still get a new time.
    const auto planTime = stdfs::last_write_time(in(dirs.project, "PLAN_LIS.DBF"));
    // Indexes the openers built meanwhile.
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4", "PLAN_LIS.NTX"})
        std::ofstream(in(dirs.project, ix)) << "x";
    ASSERT_TRUE(CADCHECK_DATABASES(dirs));
    auto after = filesIn(dirs.project);
    EXPECT_TRUE(after.count("PLAN_LIS.NTX"));  // drawing list unchanged: its index stays
    EXPECT_EQ(stdfs::last_write_time(in(dirs.project, "PLAN_LIS.DBF")), planTime);
    // The empty cable table is compacted again, which drops its indexes.
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4", "PLAN_LIS.NTX"}) after.erase(ix);
    // The planted index names were taken out of the copy, so this asks whether the second run
    // added or removed any other file.
    EXPECT_EQ(after, before);
    EXPECT_EQ(fieldNames(in(dirs.project, "PLAN_LIS.DBF")).size(), 30u);
    EXPECT_EQ(fieldNames(in(dirs.project, "CMDATA.DBF")).size(), 31u);
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(ProjectCheck, EnglishEditionVariant) {
    // The edition is set in two places, in the folders passed to the check and in _XLUK of the
    // application object.
    dirs.english = true;
    app::OYSETUP setup("MVLT.INI", "NET");
    setup._XLUK = true;
    app::setAppObject(&setup);
    // The cable master table is missing: its prompt is answered No and the check goes on.
    drv::queueAnswer(gui::IDNO);
    EXPECT_TRUE(CADCHECK_DATABASES(dirs));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Datenbank " + in(dirs.cable, "CABLE.DBF") + "\r\nnicht gefunden, Wiederholen ?\r\nDie Datei fehlt.");
    // Unlike the run for the other edition, this one creates no OXETS2 table in the eib folder.
    EXPECT_TRUE(filesIn(dirs.eib).empty());
    // The English settings table besides the one the revision check names.
    EXPECT_EQ(fieldNames(in(dirs.project, "PROJECT.DBF")).size(), 25u);
    EXPECT_EQ(fieldNames(in(dirs.project, "KXSET.DBF")).size(), 25u);
    EXPECT_EQ(fieldNames(in(dirs.project, "CMDATA.DBF")).size(), 31u);
}

TEST_F(ProjectCheck, OlderTablesAreWidenedAndKeepTheirRows) {
    provideCableMaster();
    // A drawing list of an older release: INHALT C 24, no OZ.
    CHECK_PLAN_LIS(dirs.project);
    {
        // The block ends this use of the table before the check has to change its structure. The
        // text has 23 characters and so fits the old INHALT width of 24.
        OXDBSERVERPTR db;
        ASSERT_TRUE(OOPEN_DBF(in(dirs.project, "PLAN_LIS.DBF"), "", true, db));
        ASSERT_TRUE(db->PUTDATA(
            {{std::string("INHALT"), Value("Erdgeschoss Beleuchtung")}, {std::string("NR"), Value(7)}}, true));
    }
    std::ofstream(in(dirs.project, "PLAN_LIS.NTX")) << "x";
    // Link tables with the short MDESCR.
    dbf::Structure shortVs = layouts::vslink();
    // The layout comes from the program and just its first field is shortened, so the check meets
    // one narrow field in an otherwise current table and has to widen it from 30 to 128.
    shortVs[0].length = 30;
    CREATEDBF(in(dirs.project, "VSLINK.DBF"), shortVs);
    CREATEDBF(in(dirs.project, "TQFLINK.DBF"), shortVs);
    ASSERT_TRUE(CADCHECK_DATABASES(dirs));
    // The counterpart of the second run above: here the drawing list did change, so an index built
    // for the old table has to go.
    EXPECT_FALSE(stdfs::exists(in(dirs.project, "PLAN_LIS.NTX")));
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(in(dirs.project, "PLAN_LIS.DBF"), "", true, db));
    EXPECT_EQ(db->fieldCount(), 30);
    db->goTop();
    EXPECT_EQ(db->getString("INHALT", true), "Erdgeschoss Beleuchtung");
    EXPECT_EQ(db->getNumber("NR"), 7);
    // Both material link tables as wide as the bill of materials.
    for (const char* t : {"VSLINK.DBF", "TQFLINK.DBF"}) {
        EXPECT_EQ(structureOf(in(dirs.project, t))[0].length, 128) << t;
        EXPECT_EQ(structureOf(in(dirs.project, t))[1].length, 80) << t;
    }
}

// The drawing list as an older release created it and as the project check
// leaves it: every field with its type, width and no decimals (a number with
// decimals or a widened text field would change what the list stores).
TEST_F(ProjectCheck, DrawingListFieldsAsCreatedAndAsChecked) {
    provideCableMaster();
    ASSERT_TRUE(CHECK_PLAN_LIS(dirs.project));
    // NR and INHALT stand in both lists and show the widening, from 3 to 4 and from 24 to 50.
    const struct {
        const char* name;
        char type;
        int length;
    } created[] = {{"ART", 'C', 2}, {"NR", 'N', 3}, {"IST", 'N', 3}, {"VON", 'N', 3}, {"INHALT", 'C', 24}},
      checked[] = {{"OZ", 'C', 20}, {"INHALT", 'C', 50}, {"LINKED_DWG", 'L', 1}, {"DWGNR", 'C', 30},
                   {"NR", 'N', 4},  {"ZVLINK", 'C', 10}, {"ZVMARK", 'L', 1}};
    // The pointer leads into the structure passed in, so that structure must live on; first and
    // after are therefore named variables, not temporaries. A missing name gives null, which is
    // asserted against before each use.
    const auto find = [](const dbf::Structure& s, const std::string& name) -> const dbf::FieldDef* {
        for (const auto& f : s)
            if (f.name == name) return &f;
        return nullptr;
    };
    const dbf::Structure first = structureOf(in(dirs.project, "PLAN_LIS.DBF"));
    for (const auto& c : created) {
        SCOPED_TRACE(c.name);
        const auto* f = find(first, c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->length, c.length);
        EXPECT_EQ(f->decimals, 0);
    }
    ASSERT_TRUE(CADCHECK_DATABASES(dirs));
    const dbf::Structure after = structureOf(in(dirs.project, "PLAN_LIS.DBF"));
    for (const auto& f : after) EXPECT_EQ(f.decimals, 0) << f.name;
    for (const auto& c : checked) {
        SCOPED_TRACE(c.name);
        const auto* f = find(after, c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->length, c.length);
    }
}

TEST_F(ProjectCheck, CableTableDrawingNames) {
    CHECKCMDATA(in(dirs.project, "CMDATA.DBF"));
    ASSERT_EQ(CHECKDBFSTRUCTURE(in(dirs.project, "CMDATA.DBF"), layouts::cmdataWanted()), 1);
    // First record of the earlier form: converted, 7-character names kept, deleted rows dropped.
    addCable("IN-001");
    addCable("IN-0002");
    addCable("EL-003", true);
    addCable("EL-004");
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX4"}) std::ofstream(in(dirs.project, ix)) << "x";
    // "IN-001" gets a zero after its dash and becomes "IN-0001", "IN-0002" already has seven
    // characters and stays, and EL-003 goes because it was marked deleted. The rows have changed
    // and moved, so the planted indexes must go too.
    EXPECT_TRUE(CMDATAFIXDWGFIELD(dirs.project));
    EXPECT_EQ(dwgs(), (std::vector<std::string>{"IN-0001", "IN-0002", "EL-0004"}));
    EXPECT_FALSE(stdfs::exists(in(dirs.project, "CMDATA.IX1")));
    EXPECT_FALSE(stdfs::exists(in(dirs.project, "CMDATA.IX4")));
    {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OOPEN_DBF(in(dirs.project, "CMDATA.DBF"), "", true, db));
        // The count of 3 shows that the deleted record has left the file. The former fourth record
        // is now the third, and its KABEL_ART still says EL-004: the conversion touched DWG alone.
        EXPECT_EQ(db->lastRec(), 3u);
        db->goTo(3);
        EXPECT_EQ(db->getString("KABEL_ART", true), "NYM-J EL-004");
    }
    // First record already current: left alone, later short names too.
    std::ofstream(in(dirs.project, "CMDATA.IX2")) << "x";
    // The first record decides for the whole table. It is "IN-0001" by now, so this short name is
    // not converted and the index stays.
    addCable("XY-005");
    EXPECT_TRUE(CMDATAFIXDWGFIELD(dirs.project));
    EXPECT_TRUE(stdfs::exists(in(dirs.project, "CMDATA.IX2")));
    // OXCMREORG with a current first record only compacts.
    EXPECT_TRUE(OXCMREORG(dirs.project));
    EXPECT_EQ(dwgs(), (std::vector<std::string>{"IN-0001", "IN-0002", "EL-0004", "XY-005"}));
    EXPECT_FALSE(stdfs::exists(in(dirs.project, "CMDATA.IX2")));
}

TEST_F(ProjectCheck, ReorgRefusedWhileTheTableIsOpenElsewhere) {
    CHECKCMDATA(in(dirs.project, "CMDATA.DBF"));
    addCable("IN-001");
    std::ofstream(in(dirs.project, "CMDATA.IX1")) << "x";
    testsupport::HoldingChild other([&] {
        // The table is static so that it stays open after the lambda has returned its letter; a
        // local one would be closed on return.
        static dbf::Table held;
        return held.open(in(dirs.project, "CMDATA.DBF"), dbf::Share::Shared) ? 'L' : 'x';
    });
    ASSERT_EQ(other.answer(), 'L');
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OXCMREORG(dirs.project));
    other.release();
    // The refusal comes before anything is touched: IN-001 is not converted and the index is still
    // there. The other holder was released first, so that this reading does not depend on it.
    EXPECT_EQ(dwgs(), (std::vector<std::string>{"IN-001"}));
    EXPECT_TRUE(stdfs::exists(in(dirs.project, "CMDATA.IX1")));
    // Missing cable table: FALSE after the prompt.
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(CMDATAFIXDWGFIELD((dir / "nowhere").string()));
}

TEST_F(ProjectCheck, StartupCheckOfTheMasterTables) {
    CREATEDBF(in(dirs.master, "OXSL.DBF"), {{"OZ", 'C', 20, 0}});
    CREATEDBF(in(dirs.master, "CABLE.DBF"), {{"KABEL_ART", 'C', 50, 0}});
    std::ofstream(in(dirs.master, "OXSL.IX1")) << "x";
    EXPECT_TRUE(CAD_CHECKMAINDATABASES(dirs));
    EXPECT_FALSE(stdfs::exists(in(dirs.master, "OXSL.IX1")));
    // OXSL grows from one field to 14, and the CABLE.DBF of the master folder from one to five,
    // not to the eight that the project check gives the one in the cable folder.
    EXPECT_EQ(fieldNames(in(dirs.master, "OXSL.DBF")).size(), 14u);
    EXPECT_EQ(fieldNames(in(dirs.master, "CABLE.DBF")).size(), 5u);
    // Complete now: the index stays.
    std::ofstream(in(dirs.master, "OXSL.IX1")) << "x";
    EXPECT_TRUE(CAD_CHECKMAINDATABASES(dirs));
    EXPECT_TRUE(stdfs::exists(in(dirs.master, "OXSL.IX1")));
    // First-use master tables.
    EXPECT_TRUE(CHECK_DLXMATCH(dirs.master));
    EXPECT_TRUE(CHECK_EXPDWG(dirs.master));
    EXPECT_EQ(fieldNames(in(dirs.master, "DLXMATCH.DBF")),
              (std::vector<std::string>{"ORDERNR", "MANUFACT", "LNAME", "CADSYM", "INSMODE"}));
    EXPECT_EQ(fieldNames(in(dirs.master, "EXPDWG.DBF")), (std::vector<std::string>{"DESCR", "LSOURCE", "LTARGET"}));
}

TEST_F(ProjectCheck, ItemTableIsCreatedOnceAndNeverChanged) {
    const std::string t = in(dirs.project, "ADR.DBF");
    EXPECT_TRUE(CHECKKXOBS(t));
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"OZ", "DESCR", "SHORTCUT", "MACRO", "DATA"}));
    {
        dbf::Table tb;
        ASSERT_TRUE(tb.open(t));
        EXPECT_EQ(tb.codePage(), cp::CodePage::CP850);  // created with the ANSI mode off
    }
    // The mode is off just while the table is created and must be on again afterwards, since it
    // applies beyond this one table.
    EXPECT_TRUE(dbf::ansi());
    // Puts a table with a foreign field in place of the first one. The next CHECKKXOBS leaves it
    // as it is: an existing table is enough, and its fields are not compared.
    CREATEDBF(t, {{"OTHER", 'C', 5, 0}});
    EXPECT_TRUE(CHECKKXOBS(t));
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"OTHER"}));
}

namespace {

// A folder this process cannot write to: a write-protected one, or, where the
// tests run as root (who writes anywhere), a read-only system folder.
std::string unwritableFolder(const stdfs::path& base) {
    const stdfs::path ro = base / "readonly";
    stdfs::create_directories(ro);
    stdfs::permissions(ro, stdfs::perms::owner_read | stdfs::perms::owner_exec);
    // Permission bits do not stop root, so an actual attempt to write has to tell. If it fails,
    // the folder serves the test; if it succeeds, the probe file is removed and a system folder is
    // tried.
    if (!std::ofstream(ro / "probe")) return ro.string();
    stdfs::remove(ro / "probe");
    for (const char* sys : {"/sys/kernel", "/sys"})
        if (stdfs::is_directory(sys) && !std::ofstream(stdfs::path(sys) / "probe")) return sys;
    // The empty result tells the caller to skip the test.
    return {};
}

}  // namespace

// A project folder that takes no files gives one clear message, not a
// "not found" question for every table it should have held.
TEST_F(ProjectCheck, UnwritableProjectFolderGivesOneMessage) {
    const std::string ro = unwritableFolder(dir);
    if (ro.empty()) GTEST_SKIP() << "no unwritable folder here";
    provideCableMaster();
    // The cable table was provided before, so the one expected box can be about the project folder
    // alone.
    dirs.project = ro;
    drv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(CADCHECK_DATABASES(dirs));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Das Projektverzeichnis " + ro +
                  "\r\nist schreibgeschützt: die Tabellen des Projekts können nicht angelegt "
                  "oder angepasst werden.");
    // A table missing there cannot be made: no retry prompt, the folder is
    // named read-only once, and a second try says nothing more.
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(OOPEN_DBF(in(ro, "OXOBS.DBF"), "", true, db));
    ASSERT_EQ(drv::shownBoxes().size(), 2u);
    EXPECT_EQ(drv::shownBoxes()[1].text, "Der Ordner ist schreibgeschützt, seine Tabellen können nur gelesen werden: " +
                                             fs::resolvePath(ro).string() + "\r\nÄnderungen werden nicht gespeichert.");
    EXPECT_EQ(lastOpenFailure().cause, dbf::Cause::FolderReadOnly);
    // No answer is queued for this try: it fails again, but without a box, because the folder has
    // already been named.
    EXPECT_FALSE(OOPEN_DBF(in(ro, "OXOBS.DBF"), "", true, db));
    EXPECT_EQ(drv::shownBoxes().size(), 2u);
    // Gives the write permission back so that the temporary folder can be cleared. The path is
    // spelled out because ro may be a system folder.
    stdfs::permissions(dir / "readonly", stdfs::perms::owner_all);
}

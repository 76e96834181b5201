// Reorganisation of the configured table sets through its dialog.
#include "data/reorg.h"

#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "data/tests/tabletest.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

#include <fstream>

using namespace tamo;
using namespace tamo::data;
using namespace tamo::app;
namespace stdfs = std::filesystem;

namespace {

// Each test gets a master and a project folder of its own. The list of data sets is read from
// CFGMAN.INI in the master folder, also for project tables.
class ReorgTest : public tabletest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        gui::ensureApplication();
        stdfs::create_directories(dir / "master");
        stdfs::create_directories(dir / "proj");
        dirs_ = {(dir / "master").string(), (dir / "proj").string()};
    }
    std::string ini() const { return (dir / "master/CFGMAN.INI").string(); }
    // Writes the number of this set as the count of all sets, so sets have to be added in rising
    // order from 1: after a call with 3 the list has three entries.
    void dataSet(int i, const std::string& name, const std::string& dbf, const std::string& dbt, int project,
                 const std::vector<std::string>& idx) {
        app::OYINIFILE f(ini());
        f.SETSTRINGVALUE("DATASETS", "HOWMANY", std::to_string(i));
        const std::string s = "DATASET" + std::to_string(i);
        f.SETSTRINGVALUE(s, "NAME", name);
        f.SETSTRINGVALUE(s, "DBF", dbf);
        f.SETSTRINGVALUE(s, "DBT", dbt);
        f.SETSTRINGVALUE(s, "PROJECT", std::to_string(project));
        f.SETSTRINGVALUE(s, "IDX_HOWMANY", std::to_string(idx.size()));
        for (std::size_t j = 0; j < idx.size(); ++j) f.SETSTRINGVALUE(s, "IDX_" + std::to_string(j + 1), idx[j]);
    }
    // A table with memo texts; rows 2 and 4 marked deleted; its index NAME.NTX.
    void makeTable(const std::string& folder, const std::string& base) {
        dbf::Table t;
        const std::string p = (dir / folder / (base + ".DBF")).string();
        ASSERT_TRUE(t.create(p, {{"NAME", 'C', 10, 0}, {"TEXT", 'M', 10, 0}}));
        for (int i = 1; i <= 5; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("NAME", "N" + std::to_string(i)));
            EXPECT_TRUE(t.putMemo("TEXT", "Text " + std::to_string(i) + " äöü"));
            EXPECT_TRUE(t.commit());
            // The deleted rows stay in the file with their mark, so the table still has five
            // records until it is reorganised.
            if (i % 2 == 0) {
                EXPECT_TRUE(t.deleteRecord());
            }
        }
        ASSERT_TRUE(t.createIndex((dir / folder / (base + ".NTX")).string(), "NAME"));
        t.close();
    }
    // Reading passes over the rows marked deleted, so the result is the same before and after a
    // reorganisation. Only the physical count tells them apart: 5 for an untouched table, 3 for a
    // reorganised one.
    std::vector<std::string> rows(const std::string& file, std::uint32_t* physical = nullptr) {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open((dir / file).string()));
        if (physical) *physical = t.lastRec();
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("NAME", true) + "=" + t.getMemo("TEXT"));
        return out;
    }

    ReorgDirs dirs_;
};

// The rows that must be readable in any table from makeTable, reorganised or not.
const std::vector<std::string> kKept = {"N1=Text 1 äöü", "N3=Text 3 äöü", "N5=Text 5 äöü"};

}  // namespace

// The counts of the data sets and of a set's indexes end at the first
// missing entry with a message naming file and entry.
TEST_F(ReorgTest, CountsBeyondTheEntriesEndTheListWithAMessage) {
    std::ofstream(ini(), std::ios::binary) << "[DATASETS]\r\nHOWMANY=2000000000\r\n"
                                              "[DATASET1]\r\nNAME=A\r\nDBF=A.DBF\r\nPROJECT=0\r\n"
                                              "IDX_HOWMANY=2000000000\r\nIDX_1=A.NTX\r\n";
    // The file was written directly and not through the profile functions, so values cached from
    // an earlier state have to go.
    profile::clearCache();
    gui::test::reset();
    gui::test::setActive(true);
    // One answer for each of the two expected messages, one on the sets and one on the indexes.
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    OXDBREORG r([](const std::string&) {}, "STAMM", {}, dirs_);
    ASSERT_TRUE(r.GETDATAFROMINI());
    ASSERT_EQ(r.dataSets().size(), 1u);
    EXPECT_EQ(r.dataSets()[0].indexNames(), std::vector<std::string>{"A.NTX"});
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("CFGMAN.INI: [DATASET2]"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    EXPECT_NE(gui::test::shownBoxes()[1].text.find("CFGMAN.INI: [DATASET1] IDX_2"), std::string::npos)
        << gui::test::shownBoxes()[1].text;
}

// A set's index files are numbered from 1: numbers outside give no file.
TEST_F(ReorgTest, IndexFilesByNumberFromOne) {
    dataSet(1, "A", "A.DBF", "A.DBT", 0, {"A.NTX", "sub\\B.NTX"});
    profile::clearCache();
    OXDBREORG r([](const std::string&) {}, "STAMM", {}, dirs_);
    ASSERT_TRUE(r.GETDATAFROMINI());
    ASSERT_EQ(r.dataSets().size(), 1u);
    const OXDBDATASET& set = r.dataSets()[0];
    const std::string master = (dir / "master").string();
    const std::pair<int, std::string> cases[] = {
        {-1, ""}, {0, ""}, {1, master + "/A.NTX"}, {2, master + "/sub/B.NTX"}, {3, ""}};
    // The numbers next to the valid range, 0 and 3, give an empty name. The second index shows
    // that a backslash in the entry becomes a slash in the file name.
    for (const auto& [n, file] : cases) EXPECT_EQ(set.GETINDEXFILEBYINDEX(n), file) << n;
}

// A data set without a PROJECT entry is master data: its table in the
// master folder is reorganised, one of the same name in the project is not.
TEST_F(ReorgTest, DataSetWithoutProjectEntryIsMasterData) {
    makeTable("master", "ARTIKEL");
    makeTable("proj", "ARTIKEL");
    std::ofstream(ini(), std::ios::binary) << "[DATASETS]\r\nHOWMANY=1\r\n"
                                              "[DATASET1]\r\nNAME=Artikel\r\nDBF=ARTIKEL.DBF\r\nDBT=ARTIKEL.DBT\r\n";
    profile::clearCache();
    DBREORGDIALOG dlg(nullptr, false, "STAMM", dirs_);
    ASSERT_EQ(dlg.engine().dataSets().size(), 1u);
    dlg.press("PBOK");
    std::uint32_t physical = 0;
    EXPECT_EQ(rows("master/ARTIKEL.DBF", &physical), kKept);
    EXPECT_EQ(physical, 3u);
    EXPECT_EQ(rows("proj/ARTIKEL.DBF", &physical), kKept);
    // Five physical records: the table of the same name in the project folder kept its deleted
    // rows.
    EXPECT_EQ(physical, 5u);
}

// Set 2 belongs to the project and is left out, so two of the three sets remain. Set 3 has no
// table on disk and is passed over without a line in the report.
TEST_F(ReorgTest, MasterModeReorganisesOnlyMasterTables) {
    makeTable("master", "ARTIKEL");
    makeTable("proj", "CMDATA");
    // Not a real index, just a file under a listed name: it must be removed like the others,
    // whatever it contains.
    std::ofstream(dir / "master/ARTIKEL.IX2") << "x";
    // A stale copy of an earlier run must not end up in the table.
    std::ofstream(dir / "master/ARTIKEL_REORG.DBT") << "stale";
    // Names are taken without the blanks around them, and neither an empty name nor NOIDX.NTX,
    // which does not exist, disturbs the run.
    dataSet(1, "Artikel", "ARTIKEL.DBF", "ARTIKEL.DBT", 0, {" ARTIKEL.NTX ", "", "ARTIKEL.IX2", "NOIDX.NTX"});
    dataSet(2, "Kabel", "CMDATA.DBF", "CMDATA.DBT", 1, {"CMDATA.NTX"});
    dataSet(3, "Fehlt", "FEHLT.DBF", "FEHLT.DBT", 0, {});

    // The mode is recognised in small letters and with blanks around it.
    DBREORGDIALOG dlg(nullptr, false, " stamm ", dirs_);
    EXPECT_EQ(dlg.caption(), "Stammdatenbanken reorganisieren");
    EXPECT_EQ(dlg.engine().mode(), OXDBREORG::KMODESTAMMDATEN);
    ASSERT_EQ(dlg.engine().dataSets().size(), 2u);
    dlg.press("PBOK");
    EXPECT_EQ(dlg.reportText(),
              "<< Starte Reorganisation >>\r\n\r\n"
              "Reorganisiere Artikel\r\n"
              "Artikel reorganisiert.\r\n\r\n"
              "\r\n<< Reorganisation abgeschlossen >>\r\n");

    std::uint32_t physical = 0;
    EXPECT_EQ(rows("master/ARTIKEL.DBF", &physical), kKept);
    EXPECT_EQ(physical, 3u);
    // The index files are deleted and not rebuilt, because the records have new numbers after the
    // reorganisation and an old index would point to wrong rows.
    EXPECT_FALSE(has("master/ARTIKEL.NTX"));
    EXPECT_FALSE(has("master/ARTIKEL.IX2"));
    EXPECT_FALSE(has("master/ARTIKEL_REORG.DBF"));
    EXPECT_FALSE(has("master/ARTIKEL_REORG.DBT"));
    // The project table is untouched.
    EXPECT_EQ(rows("proj/CMDATA.DBF", &physical), kKept);
    EXPECT_EQ(physical, 5u);
    EXPECT_TRUE(has("proj/CMDATA.NTX"));

    // The next opening rebuilds the index.
    OXDBSERVERPTR t;
    // Names the missing index with its key, so that the opening creates it; the seek for "N3" then
    // works on the new record numbers.
    ASSERT_TRUE(OPENDBSHARED(path("master/ARTIKEL.DBF"), {{path("master/ARTIKEL.NTX"), "NAME"}}, false, t));
    EXPECT_TRUE(t->seek("N3"));
    // Closed before the second run, as a table that is still open elsewhere cannot be reorganised.
    t->close();
    EXPECT_TRUE(has("master/ARTIKEL.NTX"));

    // A second run on the same dialog starts afresh.
    dlg.press("PBOK");
    EXPECT_EQ(rows("master/ARTIKEL.DBF", &physical), kKept);
    EXPECT_EQ(dlg.reportText().rfind("<< Starte Reorganisation >>", 0), 0u);
}

// A crash between writing records and the count leaves whole records after
// the count: the reorganisation keeps them.
TEST_F(ReorgTest, RecordsAfterTheCountSurviveTheReorganisation) {
    makeTable("master", "ARTIKEL");
    {
        std::fstream f(dir / "master/ARTIKEL.DBF", std::ios::in | std::ios::out | std::ios::binary);
        // Bytes 4 to 7 of a DBF header hold the record count, lowest byte first. The header now
        // says 2 while five records are in the file.
        f.seekp(4);
        f.write("\x02\x00\x00\x00", 4);
    }
    dataSet(1, "Artikel", "ARTIKEL.DBF", "ARTIKEL.DBT", 0, {"ARTIKEL.NTX"});
    DBREORGDIALOG dlg(nullptr, false, "STAMM", dirs_);
    dlg.press("PBOK");
    std::uint32_t physical = 0;
    // N3 and N5 lie behind the count of 2 and must still be there; rows 2 and 4 go as usual, which
    // leaves three records.
    EXPECT_EQ(rows("master/ARTIKEL.DBF", &physical), kKept);
    EXPECT_EQ(physical, 3u);
}

// A table in use is reported and skipped, and the run goes on with the next one: Kabel comes after
// Belegt in the list and is still reorganised.
TEST_F(ReorgTest, ProjectModeAndTablesThatCannotBeOpened) {
    makeTable("master", "ARTIKEL");
    makeTable("proj", "CMDATA");
    makeTable("proj", "BUSY");
    dataSet(1, "Artikel", "ARTIKEL.DBF", "ARTIKEL.DBT", 0, {});
    dataSet(2, "Belegt", "BUSY.DBF", "BUSY.DBT", 1, {"BUSY.NTX"});
    dataSet(3, "Kabel", "CMDATA.DBF", "CMDATA.DBT", 1, {"CMDATA.NTX"});

    dbf::Table other;  // another workstation has it open
    // Even a shared opening elsewhere is enough to keep the reorganisation out.
    ASSERT_TRUE(other.open(path("proj/BUSY.DBF"), dbf::Share::Shared));

    DBREORGDIALOG dlg(nullptr, false, "PROJEKT", dirs_);
    EXPECT_EQ(dlg.caption(), "Projektdatenbanken reorganisieren");
    dlg.press("PBOK");
    EXPECT_EQ(dlg.reportText(),
              "<< Starte Reorganisation >>\r\n\r\n"
              "Reorganisiere Belegt\r\n"
              "Fehler: Tabelle " +
                  path("proj/BUSY.DBF") +
                  " kann nicht geöffnet werden\r\n"
                  "Reorganisiere Kabel\r\n"
                  "Kabel reorganisiert.\r\n\r\n"
                  "\r\n<< Reorganisation abgeschlossen >>\r\n");
    other.close();
    std::uint32_t physical = 0;
    EXPECT_EQ(rows("proj/CMDATA.DBF", &physical), kKept);
    EXPECT_EQ(physical, 3u);
    EXPECT_EQ(rows("proj/BUSY.DBF", &physical), kKept);
    EXPECT_EQ(physical, 5u);
    // The index of the skipped table must stay: it still fits the unchanged records.
    EXPECT_TRUE(has("proj/BUSY.NTX"));
    EXPECT_EQ(rows("master/ARTIKEL.DBF", &physical), kKept);
    // The master table is not part of a project run, so its deleted rows are still there.
    EXPECT_EQ(physical, 5u);
}

// Index names and table names are treated differently: an index outside the folder is left alone
// without a word and Artikel is still reorganised, while a table outside is reported as one that
// cannot be opened.
TEST_F(ReorgTest, NamesOutsideTheDataSetFolderAreRefused) {
    makeTable("master", "ARTIKEL");
    makeTable("proj", "CMDATA");
    std::ofstream(dir / "outside.NTX") << "keep";
    // Both names lead to the same file, once by a step up from the master folder and once by its
    // full path.
    dataSet(1, "Artikel", "ARTIKEL.DBF", "ARTIKEL.DBT", 0, {"../outside.NTX", path("outside.NTX")});
    dataSet(2, "Fremd", "../proj/CMDATA.DBF", "../proj/CMDATA.DBT", 0, {});

    DBREORGDIALOG dlg(nullptr, false, "STAMM", dirs_);
    dlg.press("PBOK");
    EXPECT_EQ(dlg.reportText(),
              "<< Starte Reorganisation >>\r\n\r\n"
              "Reorganisiere Artikel\r\n"
              "Artikel reorganisiert.\r\n\r\n"
              "Reorganisiere Fremd\r\n"
              "Fehler: Tabelle " +
                  path("master") +
                  "/../proj/CMDATA.DBF kann nicht geöffnet werden\r\n"
                  "\r\n<< Reorganisation abgeschlossen >>\r\n");
    EXPECT_TRUE(has("outside.NTX"));
    std::uint32_t physical = 0;
    // Called only for the physical count; five records mean that the project table was not reached
    // by way of the master set.
    rows("proj/CMDATA.DBF", &physical);
    EXPECT_EQ(physical, 5u);
}

// An unknown mode word falls back to master data, but the caption stays neutral. No CFGMAN.INI is
// written, so the list is empty, and the run still reports its start and its end.
TEST_F(ReorgTest, WithoutDataSetsOnlyStartAndEnd) {
    DBREORGDIALOG dlg(nullptr, false, "unbekannt", dirs_);
    EXPECT_EQ(dlg.engine().mode(), OXDBREORG::KMODESTAMMDATEN);
    EXPECT_EQ(dlg.caption(), "Datenbanken reorganisieren");
    EXPECT_TRUE(dlg.engine().dataSets().empty());
    dlg.press("PBOK");
    EXPECT_EQ(dlg.reportText(), "<< Starte Reorganisation >>\r\n\r\n\r\n<< Reorganisation abgeschlossen >>\r\n");
}

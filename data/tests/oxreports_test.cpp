// The report definitions of the electrical outputs.
#include "data/oxreports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/text/datalang.h"
#include "app/values/oydefaults.h"
#include "data/tests/projects_testenv.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
namespace drv = tamo::gui::test;

namespace {

// Fixture that writes a fresh four-row report table into a temporary folder before each test. The
// tests then read it back through OXREPORTS by its path.
class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        drv::reset();
        drv::setActive(true);
        dbf::Structure s;
        // The fields come from the layout the program itself declares, so the table follows that
        // layout when a field is added or resized.
        for (const auto& f : reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
        dbf::Table t;
        ASSERT_TRUE(t.create(table, s));
        const struct {
            long id, group;
            const char *descr, *file, *types;
            long start;
            const char* cols;
        } rows[] = {
            {20, 20, "Zeichnungsliste", "ZL.xlsx", "1,2", 5, "1=A; 2=B;12=AC"},
            {21, 20, "Historie", "ZLH.xlsx", "2", 4, ""},
            {22, 20, "Ein-/Ausgang", "ZLE.xlsx", "1", 3, "7=D"},
            {30, 6, "Kabelliste", "KL.xlsx", "1", 2, ""},
        };
        // Rows are appended in the order of the array, and the tests rely on that table order.
        // Each row is committed before the next one is appended.
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("RID", r.id));
            EXPECT_TRUE(t.putNumber("RGROUP", r.group));
            EXPECT_TRUE(t.putString("RDESCR", r.descr));
            EXPECT_TRUE(t.putString("FNAME", r.file));
            EXPECT_TRUE(t.putString("GTYPES", r.types));
            EXPECT_TRUE(t.putNumber("STARTROW", r.start));
            EXPECT_TRUE(t.putString("COLS", r.cols));
            EXPECT_TRUE(t.commit());
        }
    }
    testsupport::TempFolder tmp{"reports"};
    // Initialised from tmp, so it has to stay declared after it.
    std::string table = tmp.file("OXREPS.DBF");
};

TEST_F(Reports, ReadsDefinitionsColumnsAndGroups) {
    OXREPORTS reps(table);
    ASSERT_EQ(reps._XSIRC, 0);
    ASSERT_EQ(reps.reports.size(), 4u);
    const auto zl = reps.byId(20);
    ASSERT_TRUE(zl);
    EXPECT_EQ(zl->_XCFNAME, "ZL.xlsx");
    EXPECT_EQ(zl->_XISTARTROW, 5);
    // COLS holds number=column pairs split by semicolons. The blank in "1=A; 2=B" is skipped, 12
    // is read as a whole number and not as 1 or 2, and a number without a pair, such as 3, gives
    // an empty string.
    EXPECT_EQ(zl->GETCOL(2), "B");
    EXPECT_EQ(zl->GETCOL(12), "AC");
    EXPECT_EQ(zl->GETCOL(3), "");
    EXPECT_EQ(zl->XLSFILENAME(), "Zeichnungsliste.xlsx");
    // The workbook name follows the report id, not the row: row 30 says "Kabelliste" and
    // "KL.xlsx", yet neither appears in the result.
    EXPECT_EQ(reps.byId(30)->XLSFILENAME(), "Raumbuch nach Strkr.xlsx");
    // Group 20, type 1: in table order, the history report lacks the type.
    const auto g = reps.ofGroup(20, 1);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->_XIRID, 20);
    EXPECT_EQ(g[1]->_XIRID, 22);
    EXPECT_TRUE(reps.ofGroup(7, 1).empty());
}

TEST_F(Reports, MissingTableGivesStatusMinusOne) {
    // The answer must be queued before the constructor runs, because the table is opened there and
    // a failed open may ask the user.
    drv::queueAnswer(gui::IDNO);
    OXREPORTS reps(tmp.file("NOPE.DBF"));
    EXPECT_EQ(reps._XSIRC, -1);
    EXPECT_TRUE(reps.reports.empty());
}

}  // namespace

namespace {

namespace stdfs = std::filesystem;

// An installation whose data language is English, with one term in its table.
class ReportWorkbooks : public projects_test::ProjectsEnv {
protected:
    void SetUp() override {
        ProjectsEnv::SetUp();
        md = setup->CSOFT2();
        stdfs::create_directories(md / "ENGLISH");
        projects_test::writeAll(
            md / "OYLANG.INI",
            "[LANGUAGES]\r\nHowMany=1\r\nLANG1ID=2\r\nLANG1DESCR=English\r\nLANG1DATAPATH=ENGLISH\\\r\n");
        dbf::Table t;
        ASSERT_TRUE(t.create((md / "ENGLISH" / "OYLANG.DBF").string(), {{"TNAT", 'C', 40, 0}, {"TFOR", 'C', 40, 0}},
                             dbf::Share::Exclusive, cp::CodePage::CP1252));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("TNAT", "Zeichnungsliste"));
        EXPECT_TRUE(t.putString("TFOR", "Drawing list"));
        ASSERT_TRUE(t.commit());
        // The table was created for exclusive use, so it is closed before the language manager
        // needs it.
        t.close();
        setup->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup.get());
        auto m = std::make_unique<app::OYLANGMANAGER>(setup->_XODEFAULTS.get());
        // Ownership moves to the defaults object below; this plain pointer only borrows the
        // manager for the tests.
        manager = m.get();
        setup->_XODEFAULTS->_XOLANGMAN = std::move(m);
        manager->LOADLANG();
        // SEEKLANG takes the LANG1ID value 2 from the INI text, not the position 1 of the language
        // in the list.
        ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    }
    void TearDown() override {
        (void)manager->SETLANG(nullptr);
        ProjectsEnv::TearDown();
    }
    // Reads the native terms back from disk through a table of its own, without the padding of the
    // 40-character field, so a term added by a lookup would show up as a further entry.
    std::vector<std::string> terms() {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open((md / "ENGLISH" / "OYLANG.DBF").string()));
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("TNAT", true));
        return out;
    }
    stdfs::path md;
    app::OYLANGMANAGER* manager = nullptr;
};

}  // namespace

// A list's workbook is named in the data language; the J8 and schedule
// workbooks keep their names in every language and are never looked up, so
// no new term for them lands in the data language's table.
TEST_F(ReportWorkbooks, OnlyTranslatedWorkbookNamesAreLookedUp) {
    const struct {
        long id;
        const char* file;
    } cases[] = {
        {20, "Drawing list.xlsx"},    {31, "J8Extract.xlsx"},        {33, "J8Extract_Int.xlsx"},
        {37, "J8AFC.xlsx"},           {39, "J8_ASSET_REQUEST.xlsx"}, {41, "J8Extract_E90.xlsx"},
        {44, "Energy Analysis.xlsx"}, {52, "LumSchedule.xlsx"},
    };
    for (const auto& c : cases) {
        OXREPORT r;
        // Only the id is set: the name needs no report table and no description.
        r._XIRID = c.id;
        EXPECT_EQ(r.XLSFILENAME(), c.file) << c.id;
    }
    EXPECT_EQ(terms(), std::vector<std::string>{"Zeichnungsliste"});
}

// The customer drawing manager's group lists over a project folder: names,
// display names and ids, rows of missing files, other drawing files, an
// unlistable folder and unsafe stored names; renaming a drawing with its
// companion files; the stored case of a file name.
#include "drawings/customer/dwggroups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/dwgrename.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace {

namespace gfs = std::filesystem;
using tamo::drawings::DrawingGroups;
using tamo::drawings::GETDWGS;

// The id comes from the first two values, so {"IN", 7} is listed as IN-0007. An empty fname means
// the drawing file goes by that id. The defaults let a test give just the values it is about.
struct GroupRow {
    std::string art;
    int nr = 0;
    std::string fname{};
    std::string title{};
};

class DwgGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        folder_.emplace("dwggroups");
        dir_ = folder_->path();
        gfs::create_directories(dir_ / "ini");
        // The settings folder lies inside the temporary folder, so the MVLT.INI written by the
        // last test is this test's own.
        tamo::app::setIniDirectory((dir_ / "ini").string());
        proj_ = dir_ / "Projekt";
        gfs::create_directories(proj_);
        tamo::app::setCurrentProjectDirectory(proj_.string());
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(proj_.string()));
        // Room for five-digit numbers.
        ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE((proj_ / "PLAN_LIS.DBF").string(), {{"NR", 'N', 6, 0}}), -1);
    }
    // The global project directory is taken back before the folder object goes, so it does not
    // keep naming a folder of this test.
    void TearDown() override {
        tamo::app::setCurrentProjectDirectory(tamo::app::kUndefinedProject);
        folder_.reset();
    }
    // The table is local and so is closed again on return, which gives up the exclusive open
    // before GETDWGS runs. A failed ASSERT here ends the helper but not the calling test.
    void rows(const std::vector<GroupRow>& rs) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((proj_ / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Exclusive));
        for (const auto& r : rs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", r.art));
            EXPECT_TRUE(t.putNumber("NR", r.nr));
            EXPECT_TRUE(t.putString("FNAME", r.fname));
            EXPECT_TRUE(t.putString("INHALT", r.title));
            EXPECT_TRUE(t.commit());
        }
    }
    // The rows left, as ART-NR.
    std::vector<std::string> left() const {
        // Reads the table afresh from disk, so it shows what GETDWGS did to the rows and not what
        // it put in the lists. Rows marked deleted may still be met, hence the check in the loop.
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open((proj_ / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Shared));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip(1))
            if (!t.deleted()) out.push_back(t.getString("ART", true) + "-" + std::to_string(int(t.getNumber("NR"))));
        return out;
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the next call looks for it.
    void touch(const gfs::path& p) const { std::ofstream(p) << "x"; }
    // Position n (1-based) of each entry of a group, as text.
    static std::vector<std::string> column(const DrawingGroups& g, std::size_t group, std::size_t n) {
        std::vector<std::string> out;
        for (const auto& e : g[group - 1]) out.push_back(e[n - 1].text());
        return out;
    }
    std::string proj() const { return proj_.string(); }

    std::optional<tamo::testsupport::TempFolder> folder_;
    gfs::path dir_, proj_;
};

TEST_F(DwgGroupsTest, NamesIdsAndDisplayNames) {
    rows({{"IN", 7},
          {"IN", 12345},
          {"IN", 8, "Grundriss", "Erdgeschoss"},
          {"IN", 9, "", "Keller"},
          {"3P", 2, "Verteiler UG"}});
    // Upper and lower case are mixed on purpose: in-12345.dwg must be found for the row IN 12345.
    // IN-007.DWG has the three digits of older projects, and plan.dwg has no row.
    for (const char* f : {"IN-007.DWG", "in-12345.dwg", "Grundriss.DWG", "IN-0009.DWG", "Verteiler UG.DWG", "plan.dwg"})
        touch(proj_ / f);
    DrawingGroups g;
    ASSERT_TRUE(GETDWGS(proj(), proj(), g, false));
    // The ids keep the order of the table, so 12345 stands before 8. Numbers are filled up to four
    // digits and longer ones are not cut.
    EXPECT_EQ(column(g, 1, 1), (std::vector<std::string>{"IN-0007", "IN-12345", "IN-0008", "IN-0009"}));
    // Older projects' three digits; a stored name without its title; a
    // default name with it.
    EXPECT_EQ(column(g, 1, 2), (std::vector<std::string>{"IN-007", "IN-12345", "Grundriss", "IN-0009"}));
    EXPECT_EQ(column(g, 1, 3),
              (std::vector<std::string>{"IN-007.DWG", "IN-12345.DWG", "Grundriss.DWG", "IN-0009.DWG <Keller>"}));
    EXPECT_EQ(column(g, 2, 1), std::vector<std::string>{"3P-0002"});
    // An entry has ten positions. The fifth is the plot flag of the manager, and an unset flag is
    // one blank, not an empty text.
    EXPECT_EQ(g[0][0].size(), 10u);
    EXPECT_EQ(g[0][0][4].text(), " ");
    // Only the file of no row is another drawing file, in its stored case.
    ASSERT_EQ(g[4].size(), 1u);
    EXPECT_EQ(g[4][0][0].text(), "");
    EXPECT_EQ(g[4][0][1].text(), "plan");
    EXPECT_EQ(g[4][0][2].text(), "plan.dwg");
    EXPECT_EQ(left().size(), 5u);

    // Without the three-digit file the name has four digits, and its file in
    // lower case belongs to it.
    gfs::remove(proj_ / "IN-007.DWG");
    // The list g still holds the first result. The next call must refill it: with appended entries
    // the fifth group would show plan twice.
    touch(proj_ / "in-0007.dwg");
    ASSERT_TRUE(GETDWGS(proj(), proj(), g, false));
    EXPECT_EQ(column(g, 1, 2).front(), "IN-0007");
    EXPECT_EQ(column(g, 5, 2), std::vector<std::string>{"plan"});
}

TEST_F(DwgGroupsTest, RowsOfMissingFilesGoUnlessKept) {
    rows({{"IN", 1}, {"IN", 2}, {"IN", 3}, {"3L", 1}});
    DrawingGroups g;
    // With true as the last argument rows without a file are listed and kept; no file was created
    // for any of the four. The same call with false then deletes them and leaves every group
    // empty.
    ASSERT_TRUE(GETDWGS(proj(), proj(), g, true));
    EXPECT_EQ(g[0].size(), 3u);
    EXPECT_EQ(left(), (std::vector<std::string>{"IN-1", "IN-2", "IN-3", "3L-1"}));
    ASSERT_TRUE(GETDWGS(proj(), proj(), g, false));
    for (const auto& group : g) EXPECT_TRUE(group.empty());
    EXPECT_TRUE(left().empty());
}

TEST_F(DwgGroupsTest, AFolderThatCannotBeListedDeletesNothing) {
    rows({{"IN", 1}, {"SO", 2}});
    DrawingGroups g;
    // The drawing folder does not exist, though false would allow rows to go. Not being able to
    // look is not the same as a missing file, so both rows must stay and be listed.
    ASSERT_TRUE(GETDWGS(proj(), (dir_ / "unerreichbar").string(), g, false));
    EXPECT_EQ(left(), (std::vector<std::string>{"IN-1", "SO-2"}));
    EXPECT_EQ(column(g, 1, 1), std::vector<std::string>{"IN-0001"});
    EXPECT_EQ(column(g, 4, 1), std::vector<std::string>{"SO-0002"});
    EXPECT_TRUE(g[4].empty());
}

TEST_F(DwgGroupsTest, AStoredNameLeadingOutOfTheFolderIsLeftAlone) {
    // The first three names hold a separator or are the parent folder. "../x" would lead to the
    // x.DWG created next to the project, so following it would find a real file. The fourth row is
    // an ordinary one for comparison.
    rows({{"IN", 1, "../x"}, {"IN", 2, "a/b"}, {"IN", 3, ".."}, {"IN", 4}});
    touch(dir_ / "x.DWG");
    touch(proj_ / "IN-0004.DWG");
    DrawingGroups g;
    ASSERT_TRUE(GETDWGS(proj(), proj(), g, false));
    EXPECT_EQ(column(g, 1, 1), std::vector<std::string>{"IN-0004"});
    // The three rows are not listed, yet they stay in the table although the call may delete rows
    // of missing files.
    EXPECT_EQ(left(), (std::vector<std::string>{"IN-1", "IN-2", "IN-3", "IN-4"}));
    EXPECT_TRUE(gfs::exists(dir_ / "x.DWG"));
}

TEST_F(DwgGroupsTest, ATableWithoutFileNamesGetsTheField) {
    gfs::remove(proj_ / "PLAN_LIS.DBF");
    {
        tamo::dbf::Table t;
        // A table with just the kind and the number. The block closes it before GETDWGS, which has
        // to add the field itself.
        ASSERT_TRUE(t.create((proj_ / "PLAN_LIS.DBF").string(), {{"ART", 'C', 2, 0}, {"NR", 'N', 6, 0}}));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ART", "IN"));
        EXPECT_TRUE(t.putNumber("NR", 1));
        EXPECT_TRUE(t.commit());
    }
    touch(proj_ / "IN-0001.DWG");
    DrawingGroups g;
    ASSERT_TRUE(GETDWGS(proj(), proj(), g, false));
    EXPECT_EQ(column(g, 1, 2), std::vector<std::string>{"IN-0001"});
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((proj_ / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Shared));
    const int pos = t.fieldPos("FNAME");
    ASSERT_GT(pos, 0);
    EXPECT_EQ(t.field(pos).length, 50);
}

TEST_F(DwgGroupsTest, RenameMovesEveryCompanionOrNone) {
    // Names are handed to RENAMEDWG without an extension, and each of these 17 companions has to
    // follow. An extension missing here would go untested.
    const std::vector<std::string> all = {".DGN", ".DWG", ".FLX", ".DXF", ".KAB", ".KX1", ".KX2", ".LNG", ".LNX",
                                          ".TRA", ".TRX", ".TXT", ".MAS", ".TDB", ".DBT", ".EX1", ".KLM"};
    for (const auto& x : all) touch(proj_ / ("IN-0001" + x));
    ASSERT_TRUE(tamo::drawings::RENAMEDWG((proj_ / "IN-0001").string(), (proj_ / "Erdgeschoss").string()));
    for (const auto& x : all) {
        EXPECT_TRUE(gfs::exists(proj_ / ("Erdgeschoss" + x))) << x;
        EXPECT_FALSE(gfs::exists(proj_ / ("IN-0001" + x))) << x;
    }
    // A target in the way: the drawing moved first goes back.
    touch(proj_ / "IN-0002.DWG");
    touch(proj_ / "IN-0002.TDB");
    // The whole Erdgeschoss set still exists from the rename above and blocks the new names. After
    // the refusal both IN-0002 files must be back under their old name, and the existing target
    // must be untouched.
    EXPECT_FALSE(tamo::drawings::RENAMEDWG((proj_ / "IN-0002").string(), (proj_ / "Erdgeschoss").string()));
    EXPECT_TRUE(gfs::exists(proj_ / "IN-0002.DWG"));
    EXPECT_TRUE(gfs::exists(proj_ / "IN-0002.TDB"));
    EXPECT_TRUE(gfs::exists(proj_ / "Erdgeschoss.DWG"));
    // No companion at all: nothing to do.
    EXPECT_TRUE(tamo::drawings::RENAMEDWG((proj_ / "IN-0009").string(), (proj_ / "Keller").string()));
    EXPECT_FALSE(gfs::exists(proj_ / "Keller.DWG"));
}

TEST_F(DwgGroupsTest, RealFileNameUnlessTheSettingsSayOtherwise) {
    touch(proj_ / "in-0001.dwg");
    const std::string asked = (proj_ / "IN-0001.DWG").string();
    // The answer is the bare file name without its folder, in the case found on disk. For a file
    // that does not exist the name asked for comes back as it is.
    EXPECT_EQ(tamo::drawings::GETREALFILENAMECHECKSETTING(asked), "in-0001.dwg");
    EXPECT_EQ(tamo::drawings::GETREALFILENAMECHECKSETTING((proj_ / "FEHLT.DWG").string()), "FEHLT.DWG");
    // The setting takes effect on the next call in the same process: the name asked for is then
    // returned without the case on disk.
    ASSERT_TRUE(tamo::profile::writeString((dir_ / "ini" / "MVLT.INI").string(), "PN", "NoRealName", "1"));
    EXPECT_EQ(tamo::drawings::GETREALFILENAMECHECKSETTING(asked), "IN-0001.DWG");
}

}  // namespace

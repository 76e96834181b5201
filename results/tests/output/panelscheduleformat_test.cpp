// The panel schedule writer's format file: paths, cell lists, header keys,
// the version written back, and the breaker text split.
#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "results/output/oxbs.h"
#include "testsupport/testsupport.h"

namespace psched = tamo::results::schedule;
namespace tsup = tamo::testsupport;

namespace {

// Each test gets its own temporary folder and makes it the current project directory. A writer
// built here therefore reads its format file from that folder and puts its output path there too.
class PanelScheduleFormat : public ::testing::Test {
protected:
    void SetUp() override {
        previousProject = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(folder.path().string());
    }
    void TearDown() override {
        tamo::app::setCurrentProjectDirectory(previousProject);
        // The breaker text test switches to a decimal comma. Resetting here keeps that setting out
        // of later tests, even when a test ends early on a failed ASSERT.
        tamo::num::setSeparators('.', 0);
    }
    // Returns the full path, ready for the OXBS constructor. A name with a subfolder, such as
    // "forms.d/BOARD", needs that folder created first.
    std::string format(const std::string& name, const std::string& text) {
        const auto p = folder.path() / name;
        tsup::writeAll(p, text);
        return p.string();
    }
    tsup::TempFolder folder{"psfformat"};
    std::string previousProject;
};

TEST_F(PanelScheduleFormat, TemplateFollowsTheFormatFilesStemAndOutputGoesToTheProject) {
    struct Case {
        const char* file;
        const char* templ;
    } cases[] = {{"US42.PSF", "US42.xlsx"}, {"Panel.new.PSF", "Panel.new.xlsx"}, {"NODOT", "NODOT.xlsx"}};
    // The paths come from the file name, so empty format files are enough. Just the last extension
    // is exchanged: "Panel.new.PSF" gives "Panel.new.xlsx", while "NODOT" has nothing to cut and
    // gets ".xlsx" appended.
    for (const auto& c : cases) {
        psched::OXBS w(format(c.file, ""));
        EXPECT_EQ(w._XCTEMPLATE, (folder.path() / c.templ).string()) << c.file;
        EXPECT_EQ(w._XCOUTPUT, tamo::app::projectFile("Panel_Schedule.xlsx"));
        EXPECT_EQ(w._XCFORMATFILE, (folder.path() / c.file).string());
    }
    // A dot in the folder is no extension.
    std::filesystem::create_directories(folder.path() / "forms.d");
    // Cutting at the last dot of the whole path would turn "forms.d/BOARD" into "forms.xlsx".
    psched::OXBS w(format("forms.d/BOARD", ""));
    EXPECT_EQ(w._XCTEMPLATE, (folder.path() / "forms.d/BOARD.xlsx").string());
}

TEST_F(PanelScheduleFormat, VersionIsWrittenBackWhenMissingAndKeptWhenSet) {
    const auto bare = format("A.PSF", "[PHASE]\r\nHowMany=0\r\n");
    // Constructing the writer is enough to change the file: the missing version is read as 1 and
    // stored in a new [Settings] section.
    psched::OXBS first(bare);
    EXPECT_DOUBLE_EQ(first._XFVERSION, 1);
    EXPECT_NE(tsup::readAll(bare).find("[Settings]"), std::string::npos);
    EXPECT_EQ(tamo::app::OYINIFILE(bare).GETSTRINGVALUE("Settings", "Version"), "1");

    const auto set = format("B.PSF", "[Settings]\r\nVersion=2.5\r\n");
    psched::OXBS second(set);
    // A stored version must win over the default, otherwise opening a file would reset 2.5 to 1.
    EXPECT_DOUBLE_EQ(second._XFVERSION, 2.5);
    EXPECT_EQ(tamo::app::OYINIFILE(set).GETSTRINGVALUE("Settings", "Version"), "2.5");
}

TEST_F(PanelScheduleFormat, CellListsHoldHowManyEntriesAndShorterListsAnswerEmpty) {
    std::string text = "[PHASE]\r\nHowMany=42\r\n";
    // Entry n points to row n + 9, so Cell1 is D10 and Cell42 is D51.
    for (int n = 1; n <= 42; ++n) text += "Cell" + std::to_string(n) + "=D" + std::to_string(n + 9) + "\r\n";
    // A missing key keeps its place as an empty address.
    text += "[descr]\r\nhowmany=3\r\nCell1=B10\r\nCell3=B12\r\n";
    text += "[PROTCOND_SIZE]\r\nHowMany=1\r\nCell1=Z10\r\n";
    psched::OXBS w(format("US42.PSF", text));
    ASSERT_EQ(w._XACELLS[psched::OXBS::PHASE].size(), 42u);
    EXPECT_EQ(w.cell(psched::OXBS::PHASE, 1), "D10");
    EXPECT_EQ(w.cell(psched::OXBS::PHASE, 42), "D51");
    // Slots count from 1. Index 0, the first index past the list (43) and one further out (48) all
    // answer an empty address instead of reading outside the list.
    for (std::size_t n : {0u, 43u, 48u}) EXPECT_EQ(w.cell(psched::OXBS::PHASE, n), "") << n;
    // The section and its count key are written in lower case above, so the lookup must ignore
    // case. The size comes from the count, 3, although two cells are given.
    ASSERT_EQ(w._XACELLS[psched::OXBS::DESCR].size(), 3u);
    EXPECT_EQ(w.cell(psched::OXBS::DESCR, 1), "B10");
    EXPECT_EQ(w.cell(psched::OXBS::DESCR, 2), "");
    EXPECT_EQ(w.cell(psched::OXBS::DESCR, 3), "B12");
    EXPECT_EQ(w.cell(psched::OXBS::PROTCOND_SIZE, 1), "Z10");
    EXPECT_TRUE(w._XACELLS[psched::OXBS::AMPS].empty());
}

TEST_F(PanelScheduleFormat, HeaderKeysAndFreeAttributes) {
    psched::OXBS w(format("H.PSF",
                          "[HEADER]\r\nUDAs=2\r\nUDA1Name=FEED\r\nUDA1Cell=C3\r\nUDA2Name=NOTE\r\n"
                          "PanelName=B2\r\nLocation=B3\r\nDemandFactor_Percent=B4\r\nADDITIONAL_A=B5\r\n"
                          "ADDITIONAL_B=B6\r\nADDITIONAL_C=B7\r\nPROJECTNO=B8\r\nPROJECT=B9\r\nREVISION=B10\r\n"
                          "DATE=B11\r\nVOLTAGE_UDA=VOLT\r\nVOLTAGE_CELL=E2\r\nCOSPHI_UDA=COSPHI\r\n"));
    // The comparison goes by position, so a changed order of the header constants shows up here as
    // a wrong cell.
    const std::array<std::string, psched::OXBS::HEADER_COUNT> expected = {"B2", "B3", "B4", "B5",  "B6",
                                                                          "B7", "B8", "B9", "B10", "B11"};
    EXPECT_EQ(w._XAHEADER, expected);
    EXPECT_EQ(w._XAUDANAMES, (std::vector<std::string>{"FEED", "NOTE"}));
    // Names and cells are parallel lists. UDA2 has no cell key and keeps an empty entry, so index
    // 1 still means NOTE in both.
    EXPECT_EQ(w._XAUDACELLS, (std::vector<std::string>{"C3", ""}));
    EXPECT_EQ(w._XCVOLTAGEUDA, "VOLT");
    EXPECT_EQ(w._XCVOLTAGECELL, "E2");
    EXPECT_EQ(w._XCCOSPHIUDA, "COSPHI");
}

TEST_F(PanelScheduleFormat, AMissingFormatFileGivesEmptyListsAndHeader) {
    psched::OXBS w(folder.file("NONE.PSF"));
    for (const auto& cells : w._XACELLS) EXPECT_TRUE(cells.empty());
    for (const auto& h : w._XAHEADER) EXPECT_EQ(h, "");
    EXPECT_TRUE(w._XAUDANAMES.empty());
}

TEST_F(PanelScheduleFormat, BreakerTextSplitsIntoSizeAndType) {
    struct Case {
        const char* breaker;
        const char* size;
        const char* type;
    } cases[] = {
        {"20A", "20", "A"}, {"C16", "16", "C"}, {"", "", ""}, {"B-1.5", "-15", "B."}, {"2P 30A", "230", "P A"}};
    // The text is split character by character, not parsed as a number: digits and the minus go to
    // the size, the rest to the type, each in its original order. "2P 30A" therefore gives "230"
    // and "P A", and the decimal point of "B-1.5" lands in the type.
    for (const auto& c : cases) {
        EXPECT_EQ(psched::OXBS::GETBREAKERSIZE(c.breaker), c.size) << c.breaker;
        EXPECT_EQ(psched::OXBS::GETBREAKERTYPE(c.breaker), c.type) << c.breaker;
    }
    // With the point as thousands separator it belongs to the size, so "1.250A" keeps it there.
    tamo::num::setSeparators(',', '.');
    EXPECT_EQ(psched::OXBS::GETBREAKERSIZE("1.250A"), "1.250");
    EXPECT_EQ(psched::OXBS::GETBREAKERTYPE("1.250A"), "A");
}

TEST_F(PanelScheduleFormat, SheetNamesReplaceTheHyphenAndFileNameCharacters) {
    EXPECT_EQ(psched::OXBS::sheetName("UV-1"), "UV_1");
    EXPECT_EQ(psched::OXBS::sheetName("UV/2"), "UV_2");
    EXPECT_EQ(psched::OXBS::sheetName("UV 3"), "UV 3");
    // Each character is replaced one for one and runs are not collapsed: the six after C become
    // six underscores.
    EXPECT_EQ(psched::OXBS::sheetName("A:B*C?\"<>|\\"), "A_B_C______");
    EXPECT_EQ(psched::OXBS::KNONE(), "-");
}

}  // namespace

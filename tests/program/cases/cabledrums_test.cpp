// The cable drum lists as a user reaches them: the result manager's cable
// run list on the demo as shipped, its output dialog's drum list and drum
// list with cables, in every edition. Each workbook is read back: its
// headings in the edition's language, a drum row of the demo's cables with
// the drum length the cable master data gives, the cable written as the other
// lists write it, and in the list with cables the cable numbers on the drum.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct DrumCase {
    const char* edition;
    const char* report;  // the output dialog's entry
    const char* book;    // the workbook, under its template's name
    std::vector<std::string> cells;
};

class ProgramCableDrums : public ::testing::TestWithParam<DrumCase> {};

TEST_P(ProgramCableDrums, TheRunListsOutputDialogWritesTheDrumList) {
    const DrumCase& c = GetParam();
    const std::string book = c.book;
    Program p(editionRun("cabledrums-" + book.substr(0, book.find('.')), c.edition), c.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + "file " + scriptWord(demo + "/IN-0001.TDB") +
                "\n"
                "box 6\n"
                "box 1 .xlsx\n"
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXREPORTSDIALOG\n"
                "  show LBREPS\n"
                "  set LBREPS " +
                scriptWord(c.report) +
                "\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBKABZL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785, 60000)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    ASSERT_TRUE(stdfs::exists(demo + "/" + book)) << dump(p);
    const auto out = readback::openpyxl(demo + "/" + book);
    ASSERT_EQ(out.status, 0) << out.out;
    for (const auto& cell : c.cells)
        EXPECT_NE(out.out.find("cell " + cell + "|"), std::string::npos) << cell << "\n" << out.out;
    // No cable padded as stored, no placeholder left.
    EXPECT_EQ(out.out.find("          "), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("$PB$"), std::string::npos) << out.out;
    if (std::string(c.edition) != "DE") EXPECT_EQ(germanWordsIn(out.out), std::vector<std::string>{}) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The demo's lights are on one drum of NYM-J 3x1,5 (500 m from the cable
// master data, in feet in the US), the two feeders on one of NYY-J 5x10; in
// the list with cables the first cable shares its drum's row and two rows
// stay blank after a drum's last cable.
INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramCableDrums,
    ::testing::Values(DrumCase{"DE",
                               "Kabeltrommelliste",
                               "Kabeltrommeln.xlsx",
                               {"A1|s|Kabeltrommelliste", "A3|s|Trommel-Nr.", "C3|s|Trommellänge [m]", "A5|s|0001",
                                "B5|s|NYM-J 3x1,5", "C5|n|500", "D5|n|32", "A6|s|0002", "B6|s|NYY-J 5x10",
                                "C6|n|1000"}},
                      DrumCase{"DE",
                               "Kabeltrommelliste mit Kabeln",
                               "Kabeltrommeln-Kabel.xlsx",
                               {"A3|s|Trommel-Nr.", "G3|s|Kabel-Nr.", "R3|s|Kabellänge [m]", "A5|s|0001",
                                "B5|s|NYM-J 3x1,5", "G5|s|Beleuchtung EG L1-001|@||True", "K5|s|Eingangshalle",
                                "R5|n|4.5", "G8|s|Beleuchtung EG L1-004", "A11|s|0002", "G11|s|Zuleitung UV-EG.1-001"}},
                      DrumCase{"UK",
                               "Cable drum list",
                               "CableDrums.xlsx",
                               {"A1|s|Cable drum list", "A3|s|Drum no.", "C3|s|Drum length [m]", "A5|s|0001",
                                "B5|s|NYM-J 3x1,5", "C5|n|500", "D5|n|32", "A6|s|0002", "B6|s|NYY-J 5x10"}},
                      DrumCase{"US",
                               "Cable drum list with cables",
                               "CableDrumsCables.xlsx",
                               {"A3|s|Drum no.", "C3|s|Drum length [ft]", "G3|s|Cable no.", "A5|s|0001",
                                "B5|s|NYM-J 3x1,5", "C5|n|1640.4199475", "D5|n|104.97", "G5|s|Lighting GF L1-001",
                                "A11|s|0002", "G12|s|Feeder DB-UF-001"}}),
    [](const auto& info) { return std::to_string(info.index) + info.param.edition; });

}  // namespace
}  // namespace tamo::harness

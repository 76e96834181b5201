// "1,2,3..." of the cable manager in the running program: the CAD side opens
// the window with service 506, the demo's board is chosen and its lines are
// renumbered in chain order over both drawings; in the RUDURAZ edition the
// naming dialog comes first and the cables get their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;
using namespace cablecase;

// A cable row: drawing, line, number, sort number, from and to handles.
using CnumCable = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;

// Line 0101: 0007 and 0003 chained here, 0004 in the second drawing; line
// 0102: 0005 in the second drawing.
const std::vector<CnumCable> kCnumCables = {{"IN-0001", "0101", "0007", "0001", "2A1", "2A2"},
                                            {"IN-0001", "0101", "0003", "0002", "2A2", "2A3"},
                                            {"IN-0002", "0101", "0004", "0001", "2B1", "2B2"},
                                            {"IN-0002", "0102", "0005", "0001", "2C1", "2C2"}};

bool cnumCables(const std::string& demo, const std::vector<CnumCable>& cables) {
    {
        dbf::Table t;
        if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive)) return false;
        for (const auto& [dwg, line, knr, sortnr, from, to] : cables) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", dwg));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", line));
            EXPECT_TRUE(t.putString("KNR", knr));
            EXPECT_TRUE(t.putString("SORTNR", sortnr));
            EXPECT_TRUE(t.putString("HFROM", from));
            EXPECT_TRUE(t.putString("HTO", to));
            if (!t.commit()) return false;
        }
    }
    ccDropCableIndexes(demo);
    return true;
}

// "drawing/line/sort number: number name" of every stored cable of the
// cabling system 010, sorted. The demo's power circuit keeps its two cables
// as they were: numbering the lines of one system leaves the others alone.
std::vector<std::string> cnumStored(const std::string& demo) {
    std::vector<std::string> out, others;
    for (const auto& r : ccRawRows(demo + "/CMDATA.DBF")) {
        std::string s = r.at("DWG") + "/" + r.at("LINENR") + "/" + r.at("SORTNR") + ": " + r.at("KNR");
        if (!r.at("KNAME").empty()) s += " " + r.at("KNAME");
        (r.at("SYSNR") == "010" ? out : others).push_back(s);
    }
    std::sort(out.begin(), out.end());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"IN-0001/01001/0001: 0001", "IN-0001/01001/0002: 0002"}));
    return out;
}

// Opens the window with service 506 on the demo's first drawing, the script
// answering after the demo is chosen; the window is closed at its end.
void cnumOpen(Program& p, const std::string& script, const std::vector<CnumCable>& cables = kCnumCables) {
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + script);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems(p.edition())), "") << dump(p);
    // The project check has made the cable table.
    ASSERT_TRUE(cnumCables(demo, cables));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
}

// Opens the window with the script, then chooses the board, renumbers and
// shows line 0101.
void cnumRun(Program& p, const std::string& namingScript) {
    cnumOpen(p,
             "dialog OXCMDIALOG\n"
             "  set TVSYSTEM 01\n"
             "  show PBSYSTEMSORT\n"
             "  press PBSYSTEMSORT\n"
             "  set TVSYSTEM 0101\n"
             "  show LVC\n"
             "  press PBCLOSE\n" +
                 namingScript);
}

std::map<std::string, std::string> cnumShown(const Program& p) {
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown[c.at(1) + "." + c.at(2)] = unescape(c.at(3));
    return shown;
}

TEST(ProgramCableNumbering, BoardRenumbersItsLinesOverBothDrawingsWithoutNamingInTheUsEdition) {
    Program p("cablenumbering-us", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    cnumRun(p, "");
    const auto shown = cnumShown(p);
    EXPECT_EQ(shown.count("OXCMDIALOG.PBSYSTEMSORT") ? shown.at("OXCMDIALOG.PBSYSTEMSORT") : "", "1,2,3...") << dump(p);
    // The line's cables here, renumbered in their chain order.
    ASSERT_TRUE(shown.count("OXCMDIALOG.LVC")) << dump(p);
    const std::string& list = shown.at("OXCMDIALOG.LVC");
    EXPECT_EQ(list.rfind("Line 1-001;", 0), 0u) << list;
    EXPECT_NE(list.find("|Line 1-002;"), std::string::npos) << list;
    const auto classes = harness::classes(p);
    EXPECT_EQ(std::find(classes.begin(), classes.end(), "CMCABLEAUTONAMEDIALOG"), classes.end()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    EXPECT_EQ(cnumStored(demo), (std::vector<std::string>{"IN-0001/0101/0001: 0001", "IN-0001/0101/0002: 0002",
                                                          "IN-0002/0101/0001: 0003", "IN-0002/0102/0001: 0001"}))
        << dump(p);
}

TEST(ProgramCableNumbering, RudurazEditionAsksForTheMacroAndNamesTheCables) {
    Program p("cablenumbering-ruduraz", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    cnumRun(p,
            "dialog CMCABLEAUTONAMEDIALOG\n"
            "  show SLEMACRO\n"
            "  show SLESTART\n"
            "  set SLEMACRO K($N3)\n"
            "  set SLESTART 5\n"
            "  press PBOK\n");
    const auto shown = cnumShown(p);
    // The proposal: the defaults.
    EXPECT_EQ(shown.count("CMCABLEAUTONAMEDIALOG.SLEMACRO") ? shown.at("CMCABLEAUTONAMEDIALOG.SLEMACRO") : "", "F($N4)")
        << dump(p);
    EXPECT_EQ(shown.count("CMCABLEAUTONAMEDIALOG.SLESTART") ? shown.at("CMCABLEAUTONAMEDIALOG.SLESTART") : "", "1")
        << dump(p);
    ASSERT_TRUE(shown.count("OXCMDIALOG.LVC")) << dump(p);
    EXPECT_EQ(shown.at("OXCMDIALOG.LVC").rfind(">K005;", 0), 0u) << shown.at("OXCMDIALOG.LVC");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    // The macro counter runs on from line 0101 into line 0102.
    EXPECT_EQ(cnumStored(demo),
              (std::vector<std::string>{"IN-0001/0101/0001: 0001 K005", "IN-0001/0101/0002: 0002 K006",
                                        "IN-0002/0101/0001: 0003 K007", "IN-0002/0102/0001: 0001 K008"}))
        << dump(p);
}

// The cable page's clipboard and designations and the main page's system
// lock, pressed in the running program: the last cable of line 0101 copied
// and pasted into line 0102, locked there and named X1; then the board's
// lines are locked.
// The cable manager is the CAD side's service 506: every edition answers it.
class ProgramCableNumberingIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramCableNumberingIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramCableNumberingIn, ClipboardDesignationsAndSystemLockReachTheCableTable) {
    Program p(editionRun("cablenumbering-locks", GetParam()), GetParam());
    const std::string line1 = cablecase::ccLineName(GetParam(), 1), line2 = cablecase::ccLineName(GetParam(), 2);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_NO_FATAL_FAILURE(cnumOpen(p,
                                     "dialog OXCMDIALOG\n"
                                     "  set TVSYSTEM 0101\n"
                                     "  press PBCCOPY\n"
                                     "  set TVSYSTEM 0102\n"
                                     "  press PBCPASTE\n"
                                     "  press PBCLOCK\n"
                                     "  show LVC\n"
                                     "  press PBCNAME\n"
                                     "  set TVSYSTEM 01\n"
                                     "  press PBSYSTEMLOCK\n"
                                     "  set TVSYSTEM 0101\n"
                                     "  show LVC\n"
                                     "  press PBCLOSE\n"
                                     "dialog OXCMCNAMEDIALOG\n"
                                     "  show SLECNAME\n"
                                     "  set SLECNAME X1\n"
                                     "  press PBOK\n"));
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) {
            // The designation column of each row.
            std::string rows;
            for (const auto& row : common::GETSTRWORDSDELIMITERALLOWEMPTY(unescape(c.at(3)), '|'))
                rows += (rows.empty() ? "" : "|") + row.substr(0, row.find(';'));
            shown.push_back(c.at(2) + "=" + rows);
        }
    EXPECT_EQ(shown, (std::vector<std::string>{"LVC=>" + line2 + "-006", "SLECNAME=" + line2 + "-006",
                                               "LVC=>" + line1 + "-007|>" + line1 + "-003"}))
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(cnumStored(demo),
              (std::vector<std::string>{"IN-0001/0101/0001: 0007 " + line1 + "-007",
                                        "IN-0001/0101/0002: 0003 " + line1 + "-003", "IN-0001/0102/0001: 0006 X1",
                                        "IN-0002/0101/0001: 0004 " + line1 + "-004",
                                        "IN-0002/0102/0001: 0005 " + line2 + "-005"}))
        << dump(p);
}

// The cable page's Cut and unlock and the main page's system unlock, pressed
// in the running program; "Duplizieren" is not offered. The selected (last)
// cable of line 0101 is cut and pasted into line 0102, locked and unlocked
// there; the board's lines are locked, then line 0102 alone is unlocked again.
TEST(ProgramCableNumbering, CutAndTheUnlockButtonsReachTheCableTable) {
    Program p("cablenumbering-unlock");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_NO_FATAL_FAILURE(cnumOpen(p,
                                     "dialog OXCMDIALOG\n"
                                     "  set TVSYSTEM 0101\n"
                                     "  show PBCDUPLICATE\n"
                                     "  press PBCCUT\n"
                                     "  set TVSYSTEM 0102\n"
                                     "  press PBCPASTE\n"
                                     "  press PBCLOCK\n"
                                     "  show LVC\n"
                                     "  press PBCUNLOCK\n"
                                     "  show LVC\n"
                                     "  set TVSYSTEM 01\n"
                                     "  press PBSYSTEMLOCK\n"
                                     "  set TVSYSTEM 0102\n"
                                     "  press PBSYSTEMUNLOCK\n"
                                     "  show LVC\n"
                                     "  press PBCLOSE\n"));
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) {
            if (c.at(2) == "PBCDUPLICATE") {
                shown.push_back(c.at(2) + (c.back() == "hidden" ? " hidden" : " visible"));
                continue;
            }
            std::string rows;
            for (const auto& row : common::GETSTRWORDSDELIMITERALLOWEMPTY(unescape(c.at(3)), '|'))
                rows += (rows.empty() ? "" : "|") + row.substr(0, row.find(';'));
            shown.push_back(c.at(2) + "=" + rows);
        }
    EXPECT_EQ(shown, (std::vector<std::string>{"PBCDUPLICATE hidden", "LVC=>Linie 2-006", "LVC=Linie 2-006",
                                               "LVC=Linie 2-006"}))
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The cut cable left line 0101 and runs on in line 0102 between the same ends.
    std::vector<std::string> ends;
    for (const auto& r : ccRawRows(demo + "/CMDATA.DBF"))
        if (r.at("LINENR") == "0102" && r.at("DWG") == "IN-0001") ends.push_back(r.at("HFROM") + "-" + r.at("HTO"));
    EXPECT_EQ(ends, std::vector<std::string>{"2A2-2A3"});
    EXPECT_EQ(cnumStored(demo),
              (std::vector<std::string>{"IN-0001/0101/0001: 0007 Linie 1-007", "IN-0001/0102/0001: 0006",
                                        "IN-0002/0101/0001: 0004 Linie 1-004", "IN-0002/0102/0001: 0005"}))
        << dump(p);
}

// The first cable of line 0101 was erased in the drawing: its chain has no
// start, so the line keeps its numbers and the run names it in its list of
// what it could not number; line 0102 is renumbered all the same.
TEST(ProgramCableNumbering, ALineWithoutItsStartCableKeepsItsNumbersAndIsReported) {
    for (const auto& [edition, caption, row] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"DE", "Unvollständigkeiten Kabelzug", "Linie 1;IN-0001;Kein Startkabel gefunden."},
             {"US", "Incomplete data Cable runs", "Line 1;IN-0001;No start cable found."}}) {
        SCOPED_TRACE(edition);
        Program p("cablenumbering-nostart-" + edition, edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        ASSERT_NO_FATAL_FAILURE(cnumOpen(p,
                                         "dialog OXCMDIALOG\n"
                                         "  set TVSYSTEM 01\n"
                                         "  press PBSYSTEMSORT\n"
                                         "  press PBCLOSE\n"
                                         "dialog OXMERRDIALOG\n"
                                         "  show LVERR\n"
                                         "  press PBCLOSE\n",
                                         {{"IN-0001", "0101", "0007", "0002", "2A2", "2A3"},
                                          {"IN-0001", "0101", "0003", "0003", "2A3", "2A4"},
                                          {"IN-0002", "0102", "0005", "0001", "2C1", "2C2"}}));
        const auto shown = cnumShown(p);
        ASSERT_TRUE(shown.count("OXMERRDIALOG.LVERR")) << dump(p);
        EXPECT_EQ(shown.at("OXMERRDIALOG.LVERR"), row) << dump(p);
        std::string shownCaption;
        for (const auto& d : p.shown("dialog"))
            if (d.size() > 2 && d[1] == "OXMERRDIALOG") shownCaption = d[2];
        EXPECT_EQ(shownCaption, caption) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        p.keepPictures();
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
        EXPECT_EQ(cnumStored(demo), (std::vector<std::string>{"IN-0001/0101/0002: 0007", "IN-0001/0101/0003: 0003",
                                                              "IN-0002/0102/0001: 0001"}))
            << dump(p);
    }
}
}  // namespace
}  // namespace tamo::harness

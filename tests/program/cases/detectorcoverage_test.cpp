// The detector coverage and layout services by edition: the UK and US
// editions open the BS 5839 dialog for services 25 and 744 (CP10 in the
// region "SINGAPORE"), the German edition the coverage-area dialog for 744.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/program/cases/firedetectorcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace fdcase;

// Gives one pair per object, in the objects' order: the value under tag 305 first, then the one
// under tag 306. The number of pairs therefore also tells how many objects were handed over.
std::vector<std::pair<std::string, std::string>> dcSidesOf(const std::vector<cadsim::ObjectProperties>& objects) {
    std::vector<std::pair<std::string, std::string>> sides;
    for (const auto& object : objects) {
        // Declared inside the loop, so an object lacking a tag gives an empty string there instead
        // of the value of the object before it.
        std::string x, y;
        for (const auto& [tag, value] : object) {
            if (tag == 305) x = value;
            if (tag == 306) y = value;
        }
        sides.emplace_back(x, y);
    }
    return sides;
}

// Puts two detectors, H1 and H2, with the same tag 3 value into the file the 744 tests work from.
// Call it before the service; false means the file was not written.
bool dcTwoDetectors() {
    return cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "00201010001"}}, {{1, "oxISym"}, {2, "H2"}, {3, "00201010001"}}});
}

// Round trip through the exchange files: two detectors go in by OXIDB.IPC, the dialog runs on the
// scripted height, and both come back in OXICAD.IPC with their sides filled in.
TEST(ProgramDetectorCoverage, UsEditionWritesDIntoTheDetectors) {
    Program p("bs5839coverage", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog BS5839DIALOG\n"
                "  set SLEHEIGHT 3.0\n"
                "  show LVRESULT\n"
                "  press PBCAD\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(dcTwoDetectors());
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(744)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    // Fatal, because the next check dereferences the optional.
    ASSERT_TRUE(handed.has_value()) << dump(p);
    EXPECT_EQ(dcSidesOf(*handed), (std::vector<std::pair<std::string, std::string>>{{"7.5", "7.5"}, {"7.5", "7.5"}}))
        << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Runs the same room and the same height once per region, so a difference in the answer comes from
// the region alone: the second value changes from 2 to 1 and the last two from 7.5 to 10.0.
TEST(ProgramDetectorCoverage, UkEditionLaysOutARoomByRegion) {
    struct Case {
        const char* region;
        std::vector<std::string> form;  // the count form without the height
    } cases[] = {
        {"", {"1", "2", "1", "5", "5", "7.5", "7.5"}},
        {"SINGAPORE", {"1", "1", "1", "5", "5", "10.0", "10.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Program p(std::string("bs5839layout") + c.region, "UK");
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        const std::string startup = p.layout().temp() + "/MVLT_STARTUP.INI";
        std::string ini = fdcRead(startup);
        const auto at = ini.find("REGION=");
        // Fatal, because npos + 7 would wrap round to 6 and the region would land in the middle of
        // the file's first bytes.
        ASSERT_NE(at, std::string::npos);
        // "REGION=" has seven characters, so the text goes in directly behind the equals sign:
        // "REGION=" becomes "REGION=SINGAPORE".
        ini.insert(at + 7, c.region);
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the program starts below.
        std::ofstream(startup, std::ios::binary) << ini;
        p.setScript(std::string(kChooseDemo) +
                    "dialog BS5839DIALOG\n"
                    "  set SLEHEIGHT 3.0\n"
                    "  press PBSYM\n"
                    "  press PBCAD\n"
                    "dialog OXSLPICKLAYERDIALOG\n"
                    "  press PBOK\n" +
                    fdcPickDetector("Smoke detector"));
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"20.00", "10.00", "019999"},
                                         cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(25)) << dump(p);
        const auto a = p.cad().readAnswer();
        EXPECT_EQ(a.status, "TERMINATE") << dump(p);
        // Guards the slice of the first seven values and the index 7 below.
        ASSERT_GT(a.parameters.size(), 8u) << dump(p);
        EXPECT_EQ(std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 7), c.form) << dump(p);
        // The eighth value is the height the script typed into SLEHEIGHT.
        EXPECT_EQ(a.parameters[7], "3.0");
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

// The dialog's refusals of a height in the English edition: its error line
// in English, for the ceiling and for the beams' depth.
TEST(ProgramDetectorCoverage, UkEditionRefusesAHeightInEnglish) {
    Program p("bs5839height", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // Two refusals in one dialog run. Height 0 is below 0.5, so the first PBCAD leaves the dialog
    // open with its error line. The height then has to become a valid 3, or it would be refused
    // again before the beams' depth counts; 0.01 is below 0.05 and gives the second line. Escape
    // ends the dialog, as no PBCAD succeeded.
    p.setScript(std::string(kChooseDemo) +
                "dialog BS5839DIALOG\n"
                "  press PBSYM\n"
                "  set SLEHEIGHT 0\n"
                "  press PBCAD\n"
                "  show ERRMSG\n"
                "  set CBENV \"closely spaced beams or joists\"\n"
                "  set SLEHEIGHT 3\n"
                "  set SLEBEAM 0.01\n"
                "  press PBCAD\n"
                "  show ERRMSG\n"
                "  escape\n"
                "dialog OXSLPICKLAYERDIALOG\n"
                "  press PBOK\n" +
                fdcPickDetector("Smoke detector"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(
        p.cad().writeRequest("CALL_INITIAL", {"20.00", "10.00", "019999"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(25)) << dump(p);
    // Gathers the error line at each show, in script order. Comparing the whole list also fails on
    // a missing or an additional message.
    std::vector<std::string> lines;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "ERRMSG") lines.push_back(unescape(c[3]));
    EXPECT_EQ(lines, (std::vector<std::string>{"Invalid value for height (0.5 - 999.999).",
                                               "Invalid value for height (0.05 - 999.999)."}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramDetectorCoverage, GermanEditionOpensTheCoverageAreaDialog) {
    Program p("vdsvis");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog VDSVISDIALOG\n"
                "  set SLEHEIGHT 3.0\n"
                "  press PBCALC\n"
                "  show SLEX\n"
                "  press PBCAD\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(dcTwoDetectors());
    // Formats a corner with the program's own point class, so the request carries points in the
    // form that class writes.
    const auto p3 = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    // The last four parameters are the corners of a 5 by 5 square, in order round its edge.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"", "", "019999", p3(0, 0), p3(5, 0), p3(5, 5), p3(0, 5)},
                                     cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(744)) << dump(p);
    auto a = p.cad().readAnswer();
    // JOB, not TERMINATE: the service has returned while the dialog still waits for the CAD side,
    // which is why the job can be cancelled below.
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"VIS", "0", "8.94", "8.94"})) << dump(p);
    // 776 abandons the preview and ends the dialog (the base dialog answers);
    // nothing reaches the detectors.
    auto cancel = p.cad().cancelJob();
    // The cancel runs asynchronously; reading the answer before it finishes could still give the
    // JOB from above.
    ASSERT_TRUE(cancel.wait(10000)) << dump(p);
    a = p.cad().readAnswer();
    EXPECT_NE(a.status, "TERMINATE") << dump(p);
    // The counterpart of the US case, where the same file holds both detectors after PBCAD.
    EXPECT_FALSE(cadsim::CadSim::readObjects("OXICAD.IPC").has_value()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

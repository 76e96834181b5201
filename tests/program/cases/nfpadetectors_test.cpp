// The detector dialogs after NFPA 72 on the demo project: the demand of a
// 20 by 5 m room (service 761) hands the square layout to CAD; the coverage
// dialog (service 760) writes the rectangle into two selected detectors.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/program/cases/firedetectorcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace fdcase;

// The script is set before the start, the request is written before service 761 runs, and only
// then is the answer read. An ASSERT ends the test at the first failed step, as the later ones
// build on it.
TEST(ProgramNfpaDetectors, DemandHandsTheSquareLayoutToCad) {
    Program p("nfpademand");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog NFPADIALOG\n"
                "  set SLEHEIGHT 3.0\n"
                "  press PBCALC\n"
                "  press PBSYM\n"
                "  press RBSQUARE\n"
                "  press PBOK\n"
                "dialog OXSLPICKLAYERDIALOG\n"
                "  press PBOK\n" +
                fdcPickDetector());
    p.allowFile("VDSB.CAD");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    const auto p3 = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    ASSERT_TRUE(p.cad().writeRequest(
        "CALL_INITIAL", {"20.00", "5.00", "010202", p3(0, 0), p3(20000, 0), p3(20000, 5000), p3(0, 5000)}, drawing));
    ASSERT_TRUE(p.service(761)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    // More than eight values must be there before the next check forms begin() + 8, which would
    // otherwise run past the end.
    ASSERT_GT(a.parameters.size(), 8u) << dump(p);
    // The two 9.10 values are the equal sides of the square layout, and 3.0 is the height typed in
    // the script.
    EXPECT_EQ(std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 8),
              (std::vector<std::string>{"1", "3", "1", "5", "5", "9.10", "9.10", "3.0"}));
    // The symbol may stand anywhere in the answer, so its position is not pinned.
    EXPECT_NE(std::find(a.parameters.begin(), a.parameters.end(), kFdcSymbol), a.parameters.end()) << dump(p);
    EXPECT_EQ(fdcRead(demo + "/VDSB.CAD"), "CANCEL\r\n");
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramNfpaDetectors, CoverageAreaIsWrittenIntoTheSelectedDetectors) {
    Program p("nfpacoverage");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog NFPASPECDIALOG\n"
                "  set SLEHEIGHT 3.0\n"
                "  press PBCALC\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // Two objects that differ only in tag 2, H1 and H2, stand for the selection. They must be on
    // file before service 760 runs.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "00201010001"}}, {{1, "oxISym"}, {2, "H2"}, {3, "00201010001"}}}));
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(760)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    // The count is checked first because the loop below would pass without a single comparison on
    // an empty list.
    ASSERT_EQ(handed->size(), 2u) << dump(p);
    for (const auto& object : *handed) {
        // Both strings start empty for each object, so a detector without tag 305 or 306 fails
        // instead of passing on the values of the one before.
        std::string x, y;
        for (const auto& [tag, value] : object) {
            if (tag == 305) x = value;
            if (tag == 306) y = value;
        }
        EXPECT_EQ(x, "9.10") << dump(p);
        EXPECT_EQ(y, "9.10") << dump(p);
    }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The demand dialog is metric in every edition: the room's area in square
// metres also where the drawing is in feet (US).
TEST(ProgramNfpaDetectors, DemandShowsTheRoomAreaInSquareMetresInEveryEdition) {
    struct Case {
        const char* edition;
        double unit;  // one metre in drawing units
    };
    // In the US run a metre is 1 / 0.3048 = 3.2808 drawing units, so the room measures about 65.62
    // by 16.40 ft. An area taken in drawing units would be about 1076, not 100.00.
    for (const Case c : {Case{"DE", 1.0}, Case{"US", 1 / 0.3048}}) {
        SCOPED_TRACE(c.edition);
        Program p(std::string("nfpaarea") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        // The controls are shown after PBCALC so that they hold the calculated result. The dialog
        // is then cancelled, as only its display matters here.
        p.setScript(std::string(kChooseDemo) +
                    "dialog NFPADIALOG\n"
                    "  set SLEHEIGHT 3.0\n"
                    "  press PBCALC\n"
                    "  show SLEAREA\n"
                    "  show SLERESULT\n"
                    "  press PBCANCEL\n");
        p.allowFile("VDSB.CAD");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
        const auto p3 = [&](double a, double b) { return common::OXGPOINT3D(a * c.unit, b * c.unit, 0).ASSTRING(); };
        // Only the corner points follow the drawing unit; the sizes 20.00 and 5.00 stay in metres
        // in both editions.
        ASSERT_TRUE(p.cad().writeRequest(
            "CALL_INITIAL", {"20.00", "5.00", "010202", p3(0, 0), p3(20, 0), p3(20, 5), p3(0, 5)}, drawing));
        ASSERT_TRUE(p.service(761)) << dump(p);
        (void)p.cad().readAnswer();
        std::vector<std::string> area, result;
        // Records with fewer than four fields carry no value and are skipped. Comparing whole
        // lists below also proves that each control was shown exactly once.
        for (const auto& f : p.shown("control")) {
            if (f.size() > 3 && f.at(2) == "SLEAREA") area.push_back(f.at(3));
            if (f.size() > 3 && f.at(2) == "SLERESULT") result.push_back(f.at(3));
        }
        EXPECT_EQ(area, std::vector<std::string>{"100.00"}) << dump(p);
        // Three by one fits the 9.10 m square: 20 / 9.10 is about 2.2 and rounds up to 3, 5 / 9.10
        // is below 1 and rounds up to 1.
        EXPECT_EQ(result, std::vector<std::string>{"3x1"}) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness

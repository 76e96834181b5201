// Openings, circuit lines and clash envelopes in the running program: the
// CAD side calls services 811 and 806 and gets their values as a job,
// creates an opening through 767 with the symbol taken from the real
// chooser, and edits one opening of the demo library's openings symbol
// through 768.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>

#include "platform/profile/profile.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;

std::map<std::string, std::string> openingsShown(Program& p) {
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    return shown;
}

TEST(ProgramOpenings, CircuitLinesAnswerTheirValues) {
    Program p("circuitlines");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog CIRCUITINGDIALOG\n"
                "  show CBMODE\n"
                "  show CBSTYLE\n"
                "  set CBSTYLE \"Homerun gestrichelt\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(811)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(classes(p), (List{"CIRCUITINGDIALOG"})) << dump(p);
    auto shown = openingsShown(p);
    EXPECT_EQ(shown["CBSTYLE"], "Stromkreis duenn|Homerun gestrichelt") << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters,
              (List{"1", "1", "0.25", "90", "0.3", "0.1", "0", "1", "0", "1", "0", "1", "0", "1", "1", "2", "2"}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramOpenings, ClashEnvelopeAnswersItsValues) {
    Program p("clashenvelope");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog RWENVDIALOG\n"
                "  show SLEWIDTH\n"
                "  set SLEHEIGHT 0.6\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(806)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(classes(p), (List{"RWENVDIALOG"})) << dump(p);
    EXPECT_EQ(openingsShown(p)["SLEWIDTH"], "0.75") << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (List{"0.75", "0.6", "0.0"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A first opening in the project: no symbol yet, so OK waits for the
// chooser; the heights list left by Escape keeps the height; the answer
// carries the values and the symbol's insertion record, and the next new
// opening starts from the chosen symbol.
TEST(ProgramOpenings, NewOpeningTakesItsSymbolFromTheChooser) {
    Program p("openingcreate");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXFRETDIALOG\n"
                "  show SLEDESCR\n"
                "  show PBOK\n"
                "  show SLEHEIGHT\n"
                "  press PBLEVEL\n"
                "  press PBSYM\n"
                "  show SLEDESCR\n"
                "  show PBOK\n"
                "  set SLEZ 0.2\n"
                "  press PBOK\n"
                "dialog OXHEIGHTDIALOG\n"
                "  escape\n"
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020301\n"
                "  set LVSYMS Wanddurchbruch\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"1.2", "0.3", "2.5"}, drawing));
    ASSERT_TRUE(p.service(767)) << dump(p);
    const auto a = p.cad().readAnswer();
    p.setScript(
        "dialog OXFRETDIALOG\n"
        "  show SLEDESCR\n"
        "  show SLEZ\n"
        "  escape\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"1.2", "0.3", "2.5"}, drawing));
    ASSERT_TRUE(p.service(767)) << dump(p);
    const auto again = p.cad().readAnswer();

    EXPECT_EQ(classes(p), (List{"OXFRETDIALOG", "OXHEIGHTDIALOG", "OXSLPICKDIALOG", "OXFRETDIALOG"})) << dump(p);
    List descr, ok;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "SLEDESCR") descr.push_back(c.size() > 3 ? c[3] : "");
        if (c.at(2) == "PBOK") ok.push_back(c.size() > 4 ? c[4] : "");
    }
    EXPECT_EQ(descr, (List{"", "Wanddurchbruch", "Wanddurchbruch"})) << dump(p);
    EXPECT_EQ(ok, (List{"disabled", ""})) << dump(p);
    EXPECT_EQ(openingsShown(p)["SLEHEIGHT"], "2.500") << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    ASSERT_GT(a.parameters.size(), 14u) << dump(p);
    EXPECT_EQ(List(a.parameters.begin(), a.parameters.begin() + 7),
              (List{"1.200", "0.300", "0.2", "2.500", "($X0)x($Y0)x($Z0)", "1.200x0.300x0.200", ""}))
        << dump(p);
    // The insertion record: the cell, its mode, the group's layer and colour,
    // the sizes, the symbol, the angle, the type (the group has none) and the
    // symbol's further texts.
    EXPECT_EQ(a.parameters[7], p.layout().data() + "/SYMLIBS/002/WD1") << dump(p);
    EXPECT_EQ(List(a.parameters.begin() + 8, a.parameters.end()),
              (List{"1", "E-DURCHBRUCH", "3", "1", "1", "00203010001", "0", "0", "", "", "",
                    "Wand- und Deckendurchbrüche", "Wanddurchbruch", "NONE;NONE;NONE", "", "0"}))
        << dump(p);
    // The second call starts from the chosen symbol and the Z entered.
    EXPECT_EQ(openingsShown(p)["SLEZ"], "0.2") << dump(p);
    EXPECT_EQ(again.status, "CANCEL") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 768 is the CAD side's. The German and UK demos draw in metres and
// their dialog shows metres; the US demo draws in feet, and its dialog shows
// and takes feet-inch text and hands decimal feet back.
struct OpeningEditRun {
    std::string edition;
    List cadSizes;          // X and Y the CAD side sends
    std::string insertion;  // the opening's insertion point
    std::string typedZ;     // Z as the user types it
    List captions;          // the labels of X, Y, Z and the height
    List shownSizes;        // X, Y, Z and the height as shown
    List answer;            // the job's values
};

void PrintTo(const OpeningEditRun& run, std::ostream* os) { *os << run.edition; }

class ProgramOpeningsIn : public ::testing::TestWithParam<OpeningEditRun> {};
INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramOpeningsIn,
    ::testing::Values(OpeningEditRun{"DE",
                                     {"0.8", "0.6"},
                                     "1,2,2.5",
                                     "0.2",
                                     {"X [m]:", "Y [m]:", "Z [m]:", "Höhe [m]:"},
                                     {"0.800", "0.600", "0.100", "2.500"},
                                     {"0.800", "0.600", "0.2", "2.500", "($X0)x($Y0)/($Z2)", "0.800x0.600/0.20", ""}},
                      OpeningEditRun{"UK",
                                     {"0.8", "0.6"},
                                     "1,2,2.5",
                                     "0.2",
                                     {"X [m]:", "Y [m]:", "Z [m]:", "Höhe [m]:"},
                                     {"0.800", "0.600", "0.100", "2.500"},
                                     {"0.800", "0.600", "0.2", "2.500", "($X0)x($Y0)/($Z2)", "0.800x0.600/0.20", ""}},
                      OpeningEditRun{"US",
                                     {"2.5", "2"},
                                     "1,2,8.25",
                                     "0:7 1/2",
                                     {"X [ft:in]:", "Y [ft:in]:", "Z [ft:in]:", "Höhe [ft:in]:"},
                                     {"2:6", "2:0", "0:3", "8:3"},
                                     {"2.500000", "2.000000", "0.625000", "8.250000", "($X0)x($Y0)/($Z2)",
                                      "2.500x2.000/0.63", ""}}),
    [](const auto& info) { return info.param.edition; });

TEST_P(ProgramOpeningsIn, EditedOpeningGoesBackToTheCadSide) {
    const OpeningEditRun& run = GetParam();
    Program p(editionRun("openingedit", run.edition), run.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXFRETDIALOG\n"
                "  show SLEDESCR\n"
                "  show SLEX\n"
                "  show SLEY\n"
                "  show SLEZ\n"
                "  show SLEHEIGHT\n"
                "  show FIXEDTEXT1\n"
                "  show FIXEDTEXT2\n"
                "  show FIXEDTEXT3\n"
                "  show FIXEDTEXT4\n"
                "  set SLEZ " +
                scriptWord(run.typedZ) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    const std::vector<cadsim::ObjectProperties> opening = {{{1, "oxISym"},
                                                            {2, "2C0"},
                                                            {3, "00203010001"},
                                                            {4, ""},
                                                            {9, run.insertion},
                                                            {350, "($X0)x($Y0)/($Z2)"},
                                                            {352, run.edition == "US" ? "0.25" : "0.1"}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", opening));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", run.cadSizes, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(768)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(classes(p), (List{"OXFRETDIALOG"})) << dump(p);
    auto shown = openingsShown(p);
    EXPECT_EQ(shown["SLEDESCR"], p.dataText("Wanddurchbruch")) << dump(p);
    EXPECT_EQ((List{shown["SLEX"], shown["SLEY"], shown["SLEZ"], shown["SLEHEIGHT"]}), run.shownSizes) << dump(p);
    List captions;
    for (const auto& c : run.captions) captions.push_back(p.uiText(c));
    EXPECT_EQ((List{shown["FIXEDTEXT1"], shown["FIXEDTEXT2"], shown["FIXEDTEXT3"], shown["FIXEDTEXT4"]}), captions)
        << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, run.answer) << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 1u) << dump(p);
    std::map<int, std::string> props;
    for (const auto& [tag, value] : (*handed)[0]) props[tag] = value;
    EXPECT_EQ(props[350], "($X0)x($Y0)/($Z2)");
    EXPECT_EQ(props[351], run.answer[5]);
    EXPECT_EQ(props[352], run.answer[2]);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

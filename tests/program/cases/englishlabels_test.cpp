// Labels of the US edition of the running program: the raceway router and
// the LiTG calculation show lengths in feet and inches and their labels say
// so; the calculation takes the room in feet and computes in metres. The
// attribute list of the engine dimensions has English column headers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// What the script's "show" logged, by control name.
std::map<std::string, std::string> shownTexts(const Program& p, const std::string& cls) {
    std::map<std::string, std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(1) == cls) out[c.at(2)] = unescape(c.at(3));
    return out;
}

TEST(ProgramUsUnits, RouterAndLitgNameFeetAndInches) {
    Program p("usunitlabels", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(racewaycase::kRacewayChooseDemo) +
                "dialog RWDIALOG\n"
                "  show FTHEIGHT\n"
                "  show FTHEIGHT2\n"
                "  show SLEHEIGHT\n"
                "  press PBCANCEL\n"
                "dialog LITGDIALOG\n"
                "  show FT1\n"
                "  show FT3\n"
                "  show FT4\n"
                "  show SLE1\n"
                "  show SLE2\n"
                "  set SLE3 \"9:10 1/8\"\n"
                "  set SLE4 0\n"
                "  press PB1\n"
                "  show INDEXK\n"
                "  show ISTWERT\n"
                "  press PB7\n"
                // A drawing without its settings record only costs the heights list.
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(792)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    auto router = shownTexts(p, "RWDIALOG");
    EXPECT_EQ(router["FTHEIGHT"], "Start height [ft:in]: ") << dump(p);
    EXPECT_EQ(router["FTHEIGHT2"], "End height [ft:in]: ") << dump(p);
    EXPECT_EQ(router["SLEHEIGHT"], "0:0") << dump(p);

    // A room of 10 x 5 metres handed over in feet, 3 metres high: the room
    // index of the metric calculation.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"32.8084", "16.4042", "Office 1"}));
    ASSERT_TRUE(p.service(18)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    auto litg = shownTexts(p, "LITGDIALOG");
    EXPECT_EQ(litg["FT1"], "Room length [ft:in]:") << dump(p);
    EXPECT_EQ(litg["FT3"], "Room height [ft:in]:") << dump(p);
    EXPECT_EQ(litg["FT4"], "Suspension [ft:in]:") << dump(p);
    EXPECT_EQ(litg["SLE1"], "32:9 45/64") << dump(p);
    EXPECT_EQ(litg["SLE2"], "16:4 27/32") << dump(p);
    EXPECT_EQ(litg["INDEXK"], "1.55") << dump(p);
    EXPECT_FALSE(litg["ISTWERT"].empty()) << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The height dialog (service 758) shows the height the US drawing hands over
// in feet (1.5) in feet and inches, and its choices say so; in the UK edition
// they stay in metres.
TEST(ProgramUsUnits, HeightDialogNamesTheEditionsUnit) {
    struct Case {
        const char* edition;
        const char* absolute;
        const char* relative;
        const char* handed;
        const char* value;
    };
    for (const Case& c : {Case{"US", "Absolute height [ft:in]:", "Relative height [ft:in]:", "1.5", "1:6"},
                          Case{"UK", "Absolute height [m]:", "Relative height [m]:", "0.45", "0.45"}}) {
        Program p(std::string("heightunits-") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        p.setScript(std::string(kChooseDemo) +
                    "dialog OXEDITHEIGHTDIALOG\n"
                    "  show RBABS\n"
                    "  show RBREL\n"
                    "  show SLEABS\n"
                    "  escape\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {c.handed}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(758)) << dump(p);
        (void)p.cad().readAnswer();
        auto shown = shownTexts(p, "OXEDITHEIGHTDIALOG");
        EXPECT_EQ(shown["RBABS"], c.absolute) << c.edition << dump(p);
        EXPECT_EQ(shown["RBREL"], c.relative) << c.edition << dump(p);
        EXPECT_EQ(shown["SLEABS"], c.value) << c.edition << dump(p);
        // Nothing of it is shown cut.
        for (const auto& l : p.shown("layout"))
            EXPECT_FALSE(l.size() > 5 && l[1] == "OXEDITHEIGHTDIALOG") << c.edition << ": " << unescape(l[5]);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

// Service 819 lists the engine dimensions under the English headers
// "Attribute" and "Value" (seen in the dialog's picture).
TEST(ProgramUsUnits, AttributeListHeadersInEnglish) {
    Program p("englishattributes", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("RWSYSTEMS.INI");
    p.setScript(std::string(racewaycase::kRacewayChooseDemo) +
                "dialog RW2SYSTEMDIALOG\n"
                "  show LVATTS\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(819)) << dump(p);
    (void)cad.readAnswer();
    const auto list = shownTexts(p, "RW2SYSTEMDIALOG");
    ASSERT_EQ(list.count("LVATTS"), 1u) << dump(p);
    EXPECT_FALSE(list.at("LVATTS").empty()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

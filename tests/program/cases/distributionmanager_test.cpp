// The distribution manager of the real program, opened as the menu choice
// "Verteiler-Manager einpolig" opens it, on the demo project's boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string shownControl(const Program& p, const std::string& name) {
    for (const auto& c : p.shown("control"))
        if (c.size() >= 4 && c[2] == name) return unescape(c[3]);
    return "<not shown>";
}

TEST(ProgramDistributionManager, SinglePoleCommandOpensTheWindowOnTheDemoBoards) {
    Program p("uvman");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Anfrage\nbox 6 Query\nbox 6 Einrichten\n"
        "dialog UVMANDIALOG\n"
        "  show FTSTRUCT\n  show TVSTRUCT\n  show LVDATA\n  show SLESTRKRNR\n  show SLESS1SS2\n"
        "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";

    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    EXPECT_EQ(classes(p).back(), "UVMANDIALOG") << dump(p);
    for (const auto& b : p.shown("box")) EXPECT_EQ(b.at(2).find("nicht"), std::string::npos) << dump(p);
    EXPECT_EQ(shownControl(p, "FTSTRUCT"), "Verteilung, Sammelschienen:") << dump(p);
    EXPECT_NE(shownControl(p, "TVSTRUCT").find("UV-EG Erdgeschoss"), std::string::npos) << dump(p);
    const std::string list = shownControl(p, "LVDATA");
    EXPECT_NE(list.find("LS1"), std::string::npos) << list << dump(p);
    EXPECT_NE(list.find("K1"), std::string::npos) << list << dump(p);
    // The last circuit of the first board: the coupling to its busbar.
    EXPECT_EQ(shownControl(p, "SLESTRKRNR"), "4") << dump(p);
    // The project check gave the project the tables of the other mode.
    for (const char* f : {"UVDATA3P.DBF", "UVSTRUCT3P.DBF"}) EXPECT_TRUE(std::filesystem::exists(demo + "/" + f)) << f;
    p.keepPictures();

    // "Verteiler-Manager allpolig": the same window on the project's empty
    // three-pole structure.
    ASSERT_TRUE(p.cad().command("UVMANEVENT3P")) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "UVMANDIALOG"), 2) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// Screens of the English editions that no tour opens, in the running
// program: each shows its texts in English, none of the German edition's
// words and no untranslated mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Every text of the run's dialogs and boxes, one after the other.
std::string esAllShown(const Program& p) {
    std::string out;
    for (const char* kind : {"dialog", "control", "box"})
        for (const auto& line : p.shown(kind))
            for (const auto& field : line) out += unescape(field) + "\n";
    return out;
}

std::string esControl(const Program& p, const std::string& name) {
    std::string out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == name) out += unescape(c.at(3)) + "\n";
    return out;
}

class ProgramEnglishScreens : public ::testing::TestWithParam<const char*> {};

// The address manager: its system, the demo's areas and lines, and the
// structure dialog's caption naming the system and the selected level.
TEST_P(ProgramEnglishScreens, AddressManager) {
    const std::string edition = GetParam();
    Program p("englishscreens-adr-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXADRRAMDIALOG\n"
                "  show CBSYSTEM\n"
                "  show TVSYSTEM\n"
                "  set TVSYSTEM \"Area GF\"\n"
                "  press PBSTRUCT\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  show TVOSYSTEM\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "A1"}, {3, "S1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"OXADR"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(507)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_NE(esControl(p, "CBSYSTEM").find("Addresses"), std::string::npos) << dump(p);
    EXPECT_EQ(esControl(p, "TVSYSTEM"), "Area GF\n") << dump(p);
    EXPECT_EQ(esControl(p, "TVOSYSTEM"), "Addresses|[ 1]  Area GF\n") << dump(p);
    const std::string all = esAllShown(p);
    EXPECT_NE(all.find("Addresses / Area"), std::string::npos) << dump(p);
    EXPECT_EQ(all.find("<<untranslated>>"), std::string::npos) << all;
    EXPECT_EQ(germanWordsIn(all), std::vector<std::string>{}) << all;
    EXPECT_EQ(germanInPictures(p.pictureDir()), std::vector<std::string>{});
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The position editor refuses a sub-position under a position without its
// main line on the error line, in the edition's words and whole (the German
// text is the longest).
class ProgramPositionEditorError : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramPositionEditorError, SubPositionWithoutMainLine) {
    const std::string edition = GetParam();
    const bool german = edition == "DE";
    Program p("englishscreens-lv-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) + "dialog LVDIALOG\n  set TVTITEL \"" +
                (german ? " 1  Beleuchtung" : " 1  Lighting") +
                "\"\n"
                "  set TABINPUT TABNEW\n"
                "  set SLEPOS 60\n"
                "  set SLEUPOS 2\n"
                "  set MLEKURZTEXT \"Exit sign\"\n"
                "  press PBSAVE\n"
                "  show ERRMSG\n"
                "  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
    EXPECT_EQ(esControl(p, "ERRMSG"), german ? "Ungültige Unterposition, keine Hauptposition (UPos=0) vorhanden.\n"
                                             : "Invalid sub-position, no main position (UPos=0) present.\n")
        << dump(p);
    // The error line holds the text: the layout check finds nothing cut there.
    for (const auto& l : p.shown("layout"))
        EXPECT_FALSE(l.size() > 3 && l.at(3) == "ERRMSG") << (l.size() > 5 ? l.at(5) : l.at(0));
    const std::string all = esAllShown(p);
    EXPECT_EQ(all.find("<<untranslated>>"), std::string::npos) << all;
    if (!german) EXPECT_EQ(germanInPictures(p.pictureDir()), std::vector<std::string>{});
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramPositionEditorError, ::testing::Values("DE", "UK", "US"));

INSTANTIATE_TEST_SUITE_P(Editions, ProgramEnglishScreens, ::testing::Values("UK", "US"));

}  // namespace
}  // namespace tamo::harness

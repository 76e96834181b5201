// The demo installation's data as a user meets it, with no set-up by the
// case: the English bill-of-quantities editor opens on the demo's OZ mask
// without asking for one, the cable manager lists the cables of the demo's
// lighting line, and the project reorganisation works through the table sets
// the master data's CFGMAN.INI lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::map<std::string, std::string> demoShown(const Program& p) {
    std::map<std::string, std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) out[c.at(1) + "." + c.at(2)] = unescape(c.at(3));
    return out;
}

TEST(ProgramDemoData, EnglishBoqEditorOpensOnTheDemoMaskWithoutAsking) {
    Program p("demodata-boq-us", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  show TVTITEL\n"
                "  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::size_t boxesBefore = p.shown("box").size();
    ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
    // No question for an OZ mask, no project-data dialog: the editor itself.
    EXPECT_EQ(p.shown("box").size(), boxesBefore) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"LVDIALOG"})) << dump(p);
    const auto shown = demoShown(p);
    ASSERT_TRUE(shown.count("LVDIALOG.TVTITEL")) << dump(p);
    EXPECT_NE(shown.at("LVDIALOG.TVTITEL").find("Lighting"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramDemoData, CableManagerListsTheDemoCables) {
    Program p("demodata-cables");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show TVSYSTEM\n"
                "  set TVSYSTEM 0101\n"
                "  show LVC\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    const auto shown = demoShown(p);
    ASSERT_TRUE(shown.count("OXCMDIALOG.TVSYSTEM")) << dump(p);
    // The boards of the demo's cabling system (their lines below them).
    EXPECT_EQ(shown.at("OXCMDIALOG.TVSYSTEM"), "UV-EG|UV-OG") << dump(p);
    // The four cables of the ground floor's lighting line, each a row.
    ASSERT_TRUE(shown.count("OXCMDIALOG.LVC")) << dump(p);
    const std::string& rows = shown.at("OXCMDIALOG.LVC");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '|'), 3) << rows;
    EXPECT_NE(rows.find("NYM-J"), std::string::npos) << rows;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramDemoData, ProjectReorganisationWorksThroughTheConfiguredTables) {
    Program p("demodata-reorg");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog DBREORGDIALOG\n"
                "  press PBOK\n"
                "  show MEREPORTS\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(799)) << dump(p);
    const auto shown = demoShown(p);
    ASSERT_TRUE(shown.count("DBREORGDIALOG.MEREPORTS")) << dump(p);
    const std::string& report = shown.at("DBREORGDIALOG.MEREPORTS");
    // The project's table sets, none of the master data's.
    for (const char* set : {"Zeichnungsliste", "Gebäudestruktur", "Kabelsystem", "Kabel", "Stromkreise"})
        EXPECT_NE(report.find(std::string(set) + " reorganisiert."), std::string::npos) << set << "\n" << report;
    EXPECT_EQ(report.find("Symbole"), std::string::npos) << report;
    EXPECT_EQ(report.find("Fehler"), std::string::npos) << report;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The load map's colour boxes offer the master data's colour classes after
// the no-colour entry.
TEST(ProgramDemoData, LoadMapOffersTheColourClasses) {
    Program p("demodata-loadmap");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXEADIALOG\n"
                "  show CB1\n"
                "  show CB7\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(817)) << dump(p);
    (void)p.cad().readAnswer();
    const auto shown = demoShown(p);
    for (const char* box : {"OXEADIALOG.CB1", "OXEADIALOG.CB7"}) {
        ASSERT_TRUE(shown.count(box)) << box << dump(p);
        EXPECT_EQ(shown.at(box), "<ohne>|Grün|Gelb|Orange|Rot|Magenta|Violett|Blau") << box;
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

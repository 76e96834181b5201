// Route information in the running program: the CAD side selects a tray
// route of the demo drawing carrying the widths the route section dialog
// writes for 0.3 (0.15 to each side) with two cables of the demo cable table
// on it and calls service 720; the dialog shows the summary, the cable list
// and the tray page, evaluates the tray at 300 mm and answers "TERMINATE".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Board 01 of the demo's cabling system 010 with one line, named in the
// edition's language.
std::vector<cablecase::CcItem> routeInfoStructure(const std::string& edition = "DE") {
    if (edition == "DE") return {{"01", "UV 1"}, {"0101", "Licht"}};
    return {{"01", "DB 1"}, {"0101", "Lights"}};
}

// Two cables on route 2B0, one on another route.
bool routeInfoCables(const std::string& demo) {
    {
        dbf::Table t;
        if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive)) return false;
        for (const auto& [knr, tr, type, dim] :
             std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
                 {"001", "2B0", "NYM-J", "3x1,5"},
                 {"002", "2B1\r\n2B0", "NYY-J", "5x10"},
                 {"003", "2B1", "NYM-J", "5x1,5"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", "IN-0001"));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", "0101"));
            EXPECT_TRUE(t.putString("KNR", knr));
            EXPECT_TRUE(t.putString("SORTNR", knr.substr(1)));
            EXPECT_TRUE(t.putMemo("TR", tr));
            EXPECT_TRUE(t.putString("KABEL_ART", type));
            EXPECT_TRUE(t.putString("KABEL_DIM", dim));
            EXPECT_TRUE(t.putNumber("ANZAHL", 1));
            if (!t.commit()) return false;
        }
    }
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) stdfs::remove(demo + "/" + ix);
    return true;
}

// The project's stored defaults by tag.
std::map<std::string, std::string> routeInfoDefaults(const std::string& demo) {
    const std::string file = demo + "/OXDEFAULTS.INI";
    std::map<std::string, std::string> stored;
    const int n = profile::getInt(file, "General", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        stored[profile::getString(file, "Defaults", "DEFKEY" + k, "")] = profile::getString(file, "Defaults",
                                                                                            "DEFVAL" + k, "");
    }
    return stored;
}

// Route 2B0 of product `type` selected, 0.3 m wide, in the US edition's
// drawings 12 inches (its catalogue's units).
bool routeInfoSelect(const std::string& type, const std::string& edition = "DE") {
    const std::string half = edition == "US" ? "6" : "0.15";
    return cadsim::CadSim::writeObjects("OXIDB.IPC",
                                        {{{1, "oxITr"}, {2, "2B0"}, {102, type}, {103, half}, {104, half}}});
}

// Service 720 is the CAD side's: every edition answers it.
class ProgramRouteInfoIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRouteInfoIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRouteInfoIn, Service720ShowsTheCablesAndEvaluatesTheTray) {
    Program p(editionRun("routeinfo", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog TRINFODIALOG\n"
                "  show TABINFO\n"
                "  show LVINFO\n"
                "  show SLEWIDTHTRAY\n"
                "  show SLELAYER\n"
                "  show SLESPARE\n"
                "  show SLEWIDTHSPARE\n"
                "  show SLESPAREMM\n"
                "  show SLEWIDTH\n"
                "  show SLESPAREMMCALC\n"
                "  show FTWIDTHTRAY\n"
                "  show FTWIDTHSPARE\n"
                "  show FTSPAREMM\n"
                "  show FTWIDTH\n"
                "  show FTSPAREMMCALC\n"
                "  show ERRMSG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, routeInfoStructure(GetParam())), "") << dump(p);
    // The project check has made the cable table.
    ASSERT_TRUE(routeInfoCables(demo));
    ASSERT_TRUE(routeInfoSelect("1", GetParam()));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(720)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // After the cabling was entered: the route information only.
    EXPECT_EQ(classes(p), (std::vector<std::string>{"TRINFODIALOG"})) << dump(p);

    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["TABINFO"], "KUM|DETAILS|GRAPH") << dump(p);
    // The summary: both cables of the route, the demo's power circuit's
    // cable over it and the total row.
    EXPECT_NE(shown["LVINFO"].find("NYM-J;3x1,5;1"), std::string::npos) << shown["LVINFO"];
    EXPECT_NE(shown["LVINFO"].find("NYY-J;5x10;1"), std::string::npos) << shown["LVINFO"];
    EXPECT_NE(shown["LVINFO"].find("NYM-J;3x2,5;1"), std::string::npos) << shown["LVINFO"];
    EXPECT_NE(shown["LVINFO"].find(p.uiText("Gesamt:") + ";;3"), std::string::npos) << shown["LVINFO"];
    EXPECT_EQ(shown["LVINFO"].find("5x1,5"), std::string::npos) << shown["LVINFO"];
    // 8.5 + 17 + 9.5 mm across a 300 mm tray at 25 %: 43 and 35 mm wide; in
    // the US edition the same across 12 inches, all in inches.
    struct Tray {
        const char *width, *spareWidth, *spare, *cables, *spareCalc, *unit;
    };
    const Tray tray = GetParam() == "US" ? Tray{"12", "1.723", "10.278", "1.378", "10.622", "[inch]"}
                                         : Tray{"300", "43", "257", "35", "265", "[mm]"};
    EXPECT_EQ(shown["SLEWIDTHTRAY"], tray.width) << dump(p);
    EXPECT_EQ(shown["SLELAYER"], "1") << dump(p);
    EXPECT_EQ(shown["SLESPARE"], "25.0") << dump(p);
    EXPECT_EQ(shown["SLEWIDTHSPARE"], tray.spareWidth) << dump(p);
    EXPECT_EQ(shown["SLESPAREMM"], tray.spare) << dump(p);
    EXPECT_EQ(shown["SLEWIDTH"], tray.cables) << dump(p);
    EXPECT_EQ(shown["SLESPAREMMCALC"], tray.spareCalc) << dump(p);
    for (const char* label : {"FTWIDTHTRAY", "FTWIDTHSPARE", "FTSPAREMM", "FTWIDTH", "FTSPAREMMCALC"})
        EXPECT_NE(shown[label].find(tray.unit), std::string::npos) << label << ": " << shown[label];
    EXPECT_EQ(shown["ERRMSG"], "") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // "Ende" kept the tray page's settings for the next time.
    auto stored = routeInfoDefaults(demo);
    EXPECT_EQ(stored["TRINFO_GRAPH_LAYER"], "1");
    EXPECT_EQ(stored["TRINFO_GRAPH_SPARE"], "25.0");
    EXPECT_TRUE(stored.count("TRINFO_GRAPH_SPACED"));
}

// The route a user sizes in the part dialog from the demo catalogue
// (300 mm tray) gets route information at that width: the tray page starts
// at 300 and "Ende" passes the width check and keeps the page's settings.
TEST(ProgramRouteInfo, ARouteSizedFromTheDemoCatalogueIsEvaluatedAtItsWidth) {
    Program p("routeinfo-sized");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog RWPROPSDIALOG\n"
                "  set CBVARIANTS \"RKS 60 x 300\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, routeInfoStructure()), "") << dump(p);
    ASSERT_TRUE(routeInfoCables(demo));
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxITr"}, {2, "2B0"}, {102, "1"}, {432, "0001"}, {103, "0.05"}, {104, "0.05"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"1"}, drawing));
    ASSERT_TRUE(p.service(798)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 1u) << dump(p);
    std::map<int, std::string> sized;
    for (const auto& [tag, value] : handed->front()) sized[tag] = value;
    EXPECT_EQ(sized[103], "0.15000");
    EXPECT_EQ(sized[104], "0.15000");

    // The CAD side selects the route as it was handed back.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxITr"}, {2, "2B0"}, {102, sized[102]}, {103, sized[103]}, {104, sized[104]}}}));
    p.setScript(std::string(kChooseDemo) +
                "dialog TRINFODIALOG\n"
                "  show TABINFO\n"
                "  show SLEWIDTHTRAY\n"
                "  show ERRMSG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(720)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["TABINFO"], "KUM|DETAILS|GRAPH") << dump(p);
    EXPECT_EQ(shown["SLEWIDTHTRAY"], "300") << dump(p);
    EXPECT_EQ(shown["ERRMSG"], "") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(routeInfoDefaults(demo)["TRINFO_GRAPH_LAYER"], "1");
}

// Escape on the tray page keeps the stored defaults; a route of a product
// that is neither tray nor trunking gets the two list tabs. Both answer
// "TERMINATE".
TEST_P(ProgramRouteInfoIn, EscapeSavesNothingAndOtherProductsHaveTwoTabs) {
    Program p(editionRun("routeinfo-escape", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog TRINFODIALOG\n"
                "  set TABINFO GRAPH\n"
                "  set SLELAYER 3\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, routeInfoStructure(GetParam())), "") << dump(p);
    ASSERT_TRUE(routeInfoCables(demo));
    ASSERT_TRUE(routeInfoSelect("1", GetParam()));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(720)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);

    // Not in the catalogue: the summary and the cable list only.
    p.setScript(std::string(kChooseDemo) +
                "dialog TRINFODIALOG\n"
                "  show TABINFO\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(routeInfoSelect("99", GetParam()));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(720)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    const auto tabs = p.shown("control");
    ASSERT_FALSE(tabs.empty()) << dump(p);
    EXPECT_EQ(unescape(tabs.back().at(3)), "KUM|DETAILS") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The store keeps what the page read when it opened; the layers typed before Escape are not saved.
    auto stored = routeInfoDefaults(demo);
    EXPECT_EQ(stored["TRINFO_GRAPH_LAYER"], "1");
    EXPECT_EQ(stored["TRINFO_GRAPH_SPARE"], "25.0");
}

// The demo catalogue's trunking product (sizes in millimetres): its route
// (widths in metres) gets the trunk page with the size at the variant's
// position and the fill of the cables over it.
TEST(ProgramRouteInfo, Service720ShowsTheTrunkPage) {
    Program p("routeinfo-trunk");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog TRINFODIALOG\n"
                "  show TABINFO\n"
                "  show CBDIM\n"
                "  show SLEFILLFACTTRUNK\n"
                "  show SLEFILLFACTCALC\n"
                "  show SLESPARECALC\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, routeInfoStructure()), "") << dump(p);
    ASSERT_TRUE(routeInfoCables(demo));
    // Route widths are metres, as the route section dialog writes them: 0.055 to each side is the 110 mm size.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC",
                                             {{{1, "oxITr"}, {2, "2B0"}, {102, "3"}, {103, "0.055"}, {104, "0.055"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(720)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["TABINFO"], "KUM|DETAILS|GRAPH") << dump(p);
    // Size 2 of "OXTRUNKING.INI", capacity 3300; the fill factors of both
    // cables and of the demo's power circuit's cable over the route are 1 each.
    EXPECT_EQ(shown["CBDIM"], "Kanal 40 x 60|Kanal 60 x 110|Kanal 80 x 170") << dump(p);
    EXPECT_EQ(shown["SLEFILLFACTTRUNK"], "3300.00") << dump(p);
    EXPECT_EQ(shown["SLEFILLFACTCALC"], "3.00") << dump(p);
    EXPECT_EQ(shown["SLESPARECALC"], "3297.00") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(routeInfoDefaults(demo)["TRINFO_GRAPH_SPARE"], "25.0");
}

}  // namespace
}  // namespace tamo::harness

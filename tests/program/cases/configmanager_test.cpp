// The configuration manager in the running program: the main window's
// command (the RUDURAZ edition's menu) opens it on the files the master data's CFGMAN.INI lists; the
// check of all files finds the demo's item without its subgroup and shows
// the error log; "Projekt" copies a global file into the demo project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The logged "show" texts of one control, in order.
std::vector<std::string> configManagerShown(const Program& p, const std::string& control) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == control) out.push_back(unescape(c.at(3)));
    return out;
}

// The row of a subsystem in a shown list ("row|row", columns by ";").
std::string configManagerRow(const std::string& list, const std::string& subsystem) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        std::string row = list.substr(start, end - start);
        if (row.rfind(subsystem + ";", 0) == 0) return row;
        start = end + 1;
    }
    return {};
}

// The German user opens the configuration manager from the RUDURAZ edition's
// menu (item 16581), the only German menu that holds it; no English edition's
// menu offers it, so the UK run gives the command to keep its English screens
// checked.
class ProgramConfigManagerIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramConfigManagerIn, ::testing::Values("RUDURAZ", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramConfigManagerIn, CheckFindsTheSkippedLevelAndProjectCopiesTheGlobalFile) {
    Program p(GetParam() == "RUDURAZ" ? "configmanager" : editionRun("configmanager", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_FALSE(std::filesystem::exists(demo + "/OXADR.INI"));
    p.setScript(std::string(kChooseDemo) +
                "dialog CONFIGMANDIALOG\n"
                "  show LVINIFILES\n"
                "  press PBCHECK\n"
                "  show LVINIFILES\n"
                "  set LVINIFILES " +
                scriptWord(p.uiText("Adress-Manager")) +
                "\n"
                "  press PBPROJEKT\n"
                "  show LVINIFILES\n"
                "  press PBCANCEL\n"
                "dialog KXFILTERLOGFILEDIALOG\n"
                "  show MLELOGFILE\n"
                "  press PBOK\n"
                "box 6 " +
                scriptWord(p.uiText("INI-Datei auf Projekt kopieren ?")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    p.shownFromHere();
    ASSERT_TRUE(menuCommand(p, "CFGMANEVENT")) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"CONFIGMANDIALOG", "KXFILTERLOGFILEDIALOG"})) << dump(p);
    const auto lists = configManagerShown(p, "LVINIFILES");
    ASSERT_EQ(lists.size(), 3u) << dump(p);
    const std::string tender = p.uiText("Ausschreibung"), address = p.uiText("Adress-Manager");
    const std::string global = ";" + p.uiText("Global") + ";";
    // Opened: nothing checked yet; the demo's ordering systems are global.
    EXPECT_EQ(configManagerRow(lists[0], tender), tender + ";KXREB.INI;" + global + "-") << lists[0];
    const std::string orderings = p.uiText("Ordnungssysteme");
    EXPECT_EQ(configManagerRow(lists[0], orderings), orderings + ";OYOS.INI;" + global + "-") << lists[0];
    // The demo project is of release 4.3: the cable manager's release file.
    const std::string cables = p.uiText("Kabel-Manager");
    EXPECT_EQ(configManagerRow(lists[0], cables), cables + ";OXCM.INI.R4.3;" + global + "-") << lists[0];
    // Checked: the demo's entry without its subgroup is an error.
    EXPECT_EQ(configManagerRow(lists[1], tender), tender + ";KXREB.INI;" + global + p.uiText("Fehler")) << lists[1];
    EXPECT_EQ(configManagerRow(lists[1], address), address + ";OXADR.INI;" + global + "OK") << lists[1];
    const auto log = configManagerShown(p, "MLELOGFILE");
    ASSERT_EQ(log.size(), 1u) << dump(p);
    EXPECT_NE(log[0].find("Subsystem: " + tender), std::string::npos) << log[0];
    const std::string skipped = p.uiText("Fehler Ordnungssystem") + " " + p.dataText("Gliederung") +
                                " (OZ-ID 050): " + p.uiText("Struktur nicht korrekt");
    EXPECT_NE(log[0].find(skipped), std::string::npos) << log[0];
    EXPECT_EQ(log[0].rfind(p.uiText("Beim Überprüfen der Datenstrukturen sind Fehler aufgetreten:"), 0), 0u) << log[0];
    EXPECT_TRUE(std::filesystem::exists(demo + "/CFGMAN.ERR"));
    // "Projekt": the global address settings now have a copy in the project.
    EXPECT_EQ(configManagerRow(lists[2], address), address + ";OXADR.INI;;" + p.uiText("Projekt") + ";OK") << lists[2];
    EXPECT_TRUE(std::filesystem::exists(demo + "/OXADR.INI"));
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The English editions name the subsystems and a missing file in English.
TEST(ProgramConfigManager, TheEnglishListNamesTheSubsystemsInEnglish) {
    for (const char* edition : {"US", "UK"}) {
        SCOPED_TRACE(edition);
        Program p(std::string("configmanager-") + edition, edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.setScript(std::string(kChooseDemo) +
                    "dialog CONFIGMANDIALOG\n"
                    "  show LVINIFILES\n"
                    "  press PBCANCEL\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(p.cad().command("CFGMANEVENT")) << dump(p);
        const auto lists = configManagerShown(p, "LVINIFILES");
        ASSERT_EQ(lists.size(), 1u) << dump(p);
        for (const char* name : {"Address manager", "Building structure", "Cable manager", "Distribution manager",
                                 "Drawing manager", "Ordering systems", "Raceways", "Tender"})
            EXPECT_NE(configManagerRow(lists[0], name), "") << name << " in " << lists[0];
        for (const char* german : {"Manager;", "Gebäude", "Trassen", "Ordnungs", "Ausschreibung", "Datei"})
            EXPECT_EQ(lists[0].find(german), std::string::npos) << german << " in " << lists[0];
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness

// The ZUV project dialog and batch plot in the running program: in the ZUV
// edition the navigator's "Neu ..." on the project root opens the customer's
// project dialog, which makes the project with its building and trade
// folders and their register entries; the navigator selects the new
// project, and "Serien&plots" opens the batch plot on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramZuvProject, NewProjectOnTheRootMakesTheSchemeAndTheBatchPlotOpensOnIt) {
    Program p("zuvproject", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string root = p.layout().projects();
    const std::string project = root + "/4711 Neubau";
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR " +
        scriptWord(root + " <Projekt-Stammverzeichnis>") +
        "\n"
        "  press OCCPBNEW\n"
        "  show ODCTVDIR\n"
        "  press OCCPBOK\n"
        "dialog ZUVPROJECTDIALOG\n"
        "  set SLEPNR 4711\n"
        "  set SLEPDESCR Neubau\n"
        "  set SLEGROUP A\n"
        "  set SLEGEB 001\n"
        "  set SLEGEBDESCR Halle\n"
        "  press PBOK\n"
        "box 6 Einrichten\n"
        "file -\n"
        "dialog ZUVBATCHPLOTDIALOG\n"
        "  press PBADD\n"
        "  show LBDWGS\n"
        "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    const auto shown = classes(p);
    ASSERT_NE(std::find(shown.begin(), shown.end(), "ZUVPROJECTDIALOG"), shown.end()) << dump(p);
    for (const char* f : {"001 Halle/01 MS-NS, Erdung, Blitzschutz", "001 Halle/06 allg Projektfestlegungen",
                          "001 Halle/10", "001 Halle/XRefs", "001 Halle/Blocks"})
        EXPECT_TRUE(std::filesystem::is_directory(project + "/" + f)) << f << dump(p);
    auto entries = tableRecords(p.layout().data() + "/METADATA/PV.DBF",
                                {"PLEVEL", "PNR", "PDESCR", "PGROUP", "GEB", "GEBDESCR", "BER", "PPATH"}, true);
    // The demo project's own entry stays as it was.
    const std::string demoEntry = "1|1001|Bürohaus|EL||||" + p.layout().projects() + "/Demo";
    ASSERT_FALSE(entries.empty()) << dump(p);
    EXPECT_EQ(entries[0], demoEntry);
    if (entries[0] == demoEntry) entries.erase(entries.begin());
    ASSERT_EQ(entries.size(), 12u) << dump(p);
    EXPECT_EQ(entries[0], "1|4711|Neubau|A||||" + project);
    EXPECT_EQ(entries[1], "2|4711|Neubau|A|001|Halle||" + project + "/001 Halle");
    EXPECT_EQ(entries[11], "3|4711|Neubau|A|001|Halle|10|" + project + "/001 Halle/10");
    // The navigator shows the new project selected: OK made it the current
    // project, where the batch plot's file dialog starts.
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == "CADPNDIALOG" && c.at(2) == "ODCTVDIR" && c.at(3).find("4711 Neubau") != std::string::npos)
            listed = true;
    EXPECT_TRUE(listed) << dump(p);

    ASSERT_TRUE(p.cad().command("ZUVSERIENPLOTEVENT")) << dump(p);
    const auto files = p.shown("file");
    ASSERT_FALSE(files.empty()) << dump(p);
    EXPECT_EQ(files.back().at(2), "Zeichnungen hinzufügen") << dump(p);
    EXPECT_EQ(files.back().at(3), project) << dump(p);
    const auto after = classes(p);
    EXPECT_EQ(std::count(after.begin(), after.end(), "ZUVBATCHPLOTDIALOG"), 1) << dump(p);
    const auto pictures = p.keepPictures();
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [](const std::string& f) {
        return f.find("ZUVBATCHPLOTDIALOG") != std::string::npos;
    })) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

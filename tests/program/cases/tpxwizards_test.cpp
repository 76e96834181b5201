// The package wizards in the running program: the export wizard, chosen from
// the main menu, packs the demo project into a package in a folder of the
// test's own; the import wizard on a second project opens that package and,
// with a separate master database, replaces the project's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The entry names of a zip archive as python's zipfile reads them.
std::vector<std::string> tpxWizardEntries(const std::string& archive) {
    return readback::pythonLines(
        "import zipfile,sys\n"
        "[print(n) for n in zipfile.ZipFile(sys.argv[1]).namelist()]",
        {archive});
}

bool tpxWizardHas(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// The German user runs the wizards from the RUDURAZ edition's menu; no
// English edition's menu offers them, so the UK run gives their commands to
// keep the English wizards checked.
class ProgramTpxWizardsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramTpxWizardsIn, ::testing::Values("RUDURAZ", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramTpxWizardsIn, ExportThenImportIntoASecondProject) {
    Program p(GetParam() == "RUDURAZ" ? "tpxwizards" : editionRun("tpxwizards", GetParam()), GetParam());
    const bool english = GetParam() == "UK";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The second project's folder: the CAD user saved a drawing into a new
    // folder; the program has not worked in it yet, so it holds no tables.
    const std::string second = p.layout().projects() + "/Zweit";
    const std::string setUp = english ? "box 6 \"Set one up?\"" : "box 6 Einrichten";
    const std::string folder = p.layout().root + "/pakete";
    stdfs::create_directories(folder);
    const std::string package = folder + "/DEMO.TPX";
    // The package's work folder in the exchange folder stays between runs.
    p.allowFile("TPX");

    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(stdfs::create_directories(second)) << second;
    ASSERT_FALSE(stdfs::exists(second + "/PLAN_LIS.DBF"));
    // An exchange file the user received, saved into the project.
    testsupport::writeAll(second + "/ALT.TXT", "old");

    p.setScript(std::string(kChooseDemo) +
                "dialog TPXOUTDIALOG\n"
                "  press PBNEXT\n"
                "  set SLEEXPORT " +
                scriptWord(folder + "/DEMO") +
                "\n"
                "  set MLEDESCR " +
                scriptWord(english ? "State of the design" : "Stand der Planung") +
                "\n"
                "  press PBNEXT\n");
    p.shownFromHere();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "EXPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    ASSERT_TRUE(fs::fileExists(package)) << dump(p) << fs::readFile(demo + "/TPXOUT.LOG").value_or("");
    const auto entries = tpxWizardEntries(package);
    for (const char* name : {"TPXDATA.INF", "TPXDATA.TXT", "KXSET.DBF"})
        EXPECT_TRUE(tpxWizardHas(entries, name)) << name << testing::PrintToString(entries);

    // The questions' own lines first: the project's questions answer by the
    // caption "Query", which the English questions have as well.
    p.setScript("box 6 " + scriptWord(p.uiText("Alle Daten auf dem aktuellen Projekt werden gelöscht. Fortfahren ?")) +
                "\n"
                "box 6 " +
                scriptWord(p.uiText("Sind Sie sicher ?")) +
                "\n"
                "box 1 " +
                scriptWord(p.uiText("Import Projektdaten abgeschlossen.")) +
                "\n"
                "dialog CADPNDIALOG\n"
                "  set ODCTVDIR Zweit\n"
                "  press OCCPBOK\n"
                "box 6 Query\n" +
                setUp +
                "\n"
                "file " +
                package +
                "\n"
                "dialog TPXINDIALOG\n"
                "  press PBNEXT\n"
                "  press PBBROWSE\n"
                "  show MLEDESCR\n"
                "  press PBNEXT\n"
                "dialog TPXINDETAILDIALOG\n"
                "  show PBSTANDARD\n"
                "  press PBREDIR\n");
    ASSERT_TRUE(p.chooseProject("Zweit")) << dump(p);
    const std::size_t boxesBefore = p.shown("box").size();
    ASSERT_TRUE(menuCommand(p, "IMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto dialogs = classes(p);
    EXPECT_TRUE(tpxWizardHas(dialogs, "TPXINDIALOG")) << dump(p);
    EXPECT_TRUE(tpxWizardHas(dialogs, "TPXINDETAILDIALOG")) << dump(p);

    // The project's files are replaced by the package's.
    EXPECT_FALSE(fs::fileExists(second + "/ALT.TXT")) << dump(p);
    EXPECT_TRUE(fs::fileExists(second + "/KXSET.DBF")) << dump(p);
    EXPECT_NE(fs::readFile(second + "/TPX.INI").value_or("").find("IMPORT1"), std::string::npos) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_GT(boxes.size(), boxesBefore) << dump(p);
    EXPECT_NE(boxes.back().at(2).find(p.uiText("Import Projektdaten abgeschlossen.")), std::string::npos) << dump(p);

    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

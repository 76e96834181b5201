// The import wizard on a disk that fills up under the separate master
// database it installs: the project's files have gone at the point of no
// return, the installation fails, and the box names the file and says the
// disk is full. The project comes back as it was, no import folder stays,
// and no closing message says the import is done. With room again the same
// import runs through. The full disk is the program's own failure seam
// (TAMO_FAULT): every write below the data folder's package folder fails
// while a trigger file lies there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

class ProgramTpxImportFullDisk : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramTpxImportFullDisk, ::testing::Values("RUDURAZ", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramTpxImportFullDisk, AFullDiskPutsTheProjectBackAndNamesTheFile) {
    Program p(GetParam() == "RUDURAZ" ? "tpximportfull" : editionRun("tpximportfull", GetParam()), GetParam());
    const bool english = GetParam() == "UK";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string second = p.layout().projects() + "/Zweit";
    const std::string packages = p.layout().data() + "/TPX";
    const std::string full = packages + "/.disk-full";
    const std::string folder = p.layout().root + "/pakete";
    stdfs::create_directories(folder);
    const std::string package = folder + "/DEMO.TPX";
    p.setFault("ENOSPC:1+@" + full);
    p.allowFile("TPX");

    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(stdfs::create_directories(second)) << second;
    testsupport::writeAll(second + "/ALT.TXT", "old");
    p.setScript(std::string(kChooseDemo) +
                "dialog TPXOUTDIALOG\n"
                "  press PBNEXT\n"
                "  set SLEEXPORT " +
                scriptWord(folder + "/DEMO") +
                "\n"
                "  press PBNEXT\n");
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "EXPORTEVENT")) << dump(p);
    ASSERT_TRUE(fs::fileExists(package)) << dump(p);

    const std::string questions =
        "box 6 " + scriptWord(p.uiText("Alle Daten auf dem aktuellen Projekt werden gelöscht. Fortfahren ?")) +
        "\n"
        "box 6 " +
        scriptWord(p.uiText("Sind Sie sicher ?")) + "\n";
    // A failed import leaves the wizard open: the user closes it.
    const auto wizard = [&](bool fails) {
        return "file " + package +
               "\n"
               "dialog TPXINDIALOG\n"
               "  press PBNEXT\n"
               "  press PBBROWSE\n"
               "  press PBNEXT\n" +
               std::string(fails ? "  escape\n" : "") +
               "dialog TPXINDETAILDIALOG\n"
               "  press PBREDIR\n";
    };
    p.setScript(questions + "box 1 " + scriptWord(p.uiText("Fehler")) +
                "\n"
                "dialog CADPNDIALOG\n"
                "  set ODCTVDIR Zweit\n"
                "  press OCCPBOK\n"
                "box 6 Query\n" +
                (english ? "box 6 \"Set one up?\"" : "box 6 Einrichten") + "\n" + wizard(true));
    ASSERT_TRUE(p.chooseProject("Zweit")) << dump(p);
    // The project as the navigator set it up, with the user's own file.
    const auto projectFiles = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : stdfs::directory_iterator(second))
            if (e.is_regular_file()) files[e.path().filename().string()] = readBytes(e.path().string());
        return files;
    };
    const auto before = projectFiles();
    ASSERT_TRUE(before.count("ALT.TXT"));
    ASSERT_TRUE(stdfs::create_directories(packages)) << packages;
    testsupport::writeAll(full, "");
    // The disk counts as full from the CAD side's next request on.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{second, "", ""}));
    ASSERT_TRUE(p.service(769)) << dump(p);
    const std::size_t boxesBefore = p.shown("box").size();
    ASSERT_TRUE(menuCommand(p, "IMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    std::string failure;
    bool closing = false;
    const auto boxes = p.shown("box");
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
        if (boxes[i].size() < 3) continue;
        const std::string text = unescape(boxes[i][2]);
        if (text.find(p.uiText("Der Datenträger ist voll.")) != std::string::npos) failure = text;
        closing = closing || text.find(p.uiText("Import Projektdaten abgeschlossen.")) != std::string::npos;
    }
    EXPECT_NE(failure.find(packages + "/IMPORT1/"), std::string::npos) << "no box names the file" << dump(p);
    EXPECT_FALSE(closing) << dump(p);
    // The project as it was: its own files back, none of the package's.
    EXPECT_TRUE(projectFiles() == before) << dump(p);
    EXPECT_FALSE(fs::fileExists(second + "/TPX.INI")) << dump(p);
    EXPECT_FALSE(stdfs::exists(packages + "/IMPORT1")) << dump(p);

    // Room again: the same import runs through into the first import folder.
    stdfs::remove(full);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{second, "", ""}));
    ASSERT_TRUE(p.service(769)) << dump(p);
    p.setScript(questions + "box 1 " + scriptWord(p.uiText("Import Projektdaten abgeschlossen.")) + "\n" +
                wizard(false));
    ASSERT_TRUE(menuCommand(p, "IMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_FALSE(fs::fileExists(second + "/ALT.TXT")) << dump(p);
    EXPECT_TRUE(fs::fileExists(second + "/KXSET.DBF")) << dump(p);
    EXPECT_NE(fs::readFile(second + "/TPX.INI").value_or("").find("IMPORT1"), std::string::npos) << dump(p);
    EXPECT_TRUE(fs::fileExists(packages + "/IMPORT1/DB/OXSL.DBF")) << dump(p);

    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

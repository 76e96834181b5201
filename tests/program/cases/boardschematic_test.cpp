// The schematic output of a distribution board in the real program: "> CAD"
// of the distribution manager (opened as the menu choice "Verteiler-Manager
// einpolig" opens it) lays the demo board out, writes the job file, enters
// the page drawings in the drawing list and hands the generation to the CAD
// side; the drawing manager then lists the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string controlShown(const Program& p, const std::string& name) {
    std::string last = "<not shown>";
    for (const auto& c : p.shown("control"))
        if (c.size() >= 4 && c[2] == name) last = unescape(c[3]);
    return last;
}

const char* kBoardDemo =
    "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
    "box 6 Einrichten\n";

TEST(ProgramBoardSchematic, CadButtonWritesTheJobListsThePagesAndStartsTheGeneration) {
    Program p("boardschematic");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("ZV.CAD");
    p.allowFile("OXSTART.SCR");
    p.setScript(std::string(kBoardDemo) +
                "box 6 CAD-Generierung\n"
                "box 6 Anfrage\nbox 6 Query\n"
                "dialog DWGXMANSETINDEXDIALOG\n  press PBCLOSE\n"
                "dialog UVMANDIALOG\n  press PBCAD\n  show ERRMSG\n  show LVDATA\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string exchange = p.layout().temp() + "/OXIPC.DAT";
    stdfs::remove(exchange);

    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    const auto shown = classes(p);
    ASSERT_NE(std::find(shown.begin(), shown.end(), "UVMANDIALOG"), shown.end()) << dump(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "DWGXMANSETINDEXDIALOG"), shown.end()) << dump(p);
    bool asked = false;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("CAD-Generierung starten ?") != std::string::npos) asked = true;
    EXPECT_TRUE(asked) << dump(p);
    // No AutoCAD to start nor to load the module into: the command ends
    // after the hand-over, with the job file and the exchange file written.
    EXPECT_EQ(controlShown(p, "ERRMSG"), "Übergebe Verteilerpläne an CAD ...") << dump(p);

    // The job file of the board "UV-EG Erdgeschoss": its circuit page, then
    // the page of its busbar.
    const std::string job = testsupport::readAll(demo + "/GENJOB.TQX");
    EXPECT_EQ(job.rfind("**REQUEST\r\n1P\r\n**DRAWING\r\nUV-EG Erdgeschoss_1P_0001\r\n", 0), 0u) << job;
    EXPECT_NE(job.find("**DRAWING\r\nUV-EG Erdgeschoss_1P_0002\r\n"), std::string::npos) << job;
    EXPECT_NE(job.find("**BLOCK\r\n\\Abgang\\LS1\r\n**INSERT\r\n"), std::string::npos) << job;

    // The CAD side reads the generation drawing and the page drawings.
    const auto ipc = p.cad().readAnswer();
    EXPECT_EQ(ipc.status, "CALL_INITIAL") << testsupport::readAll(exchange);
    ASSERT_EQ(ipc.parameters.size(), 4u) << testsupport::readAll(exchange);
    EXPECT_EQ(ipc.parameters[0], "OXGEN");
    EXPECT_EQ(ipc.parameters[1], demo + "/VGEN.DWG");
    EXPECT_EQ(ipc.parameters[2], demo + "/UV-EG Erdgeschoss_1P_0001");
    EXPECT_EQ(ipc.parameters[3], demo + "/UV-EG Erdgeschoss_1P_0002");
    // AutoCAD not running: it is started with the script that runs the generation.
    const std::string script = testsupport::readAll(p.layout().temp() + "/OXSTART.SCR");
    EXPECT_NE(script.find("oxMDIGen\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("(load \"ox4r2k"), std::string::npos) << script;

    // The drawing manager lists the pages in the board's sub-group.
    p.setScript(std::string(kBoardDemo) +
                "dialog DWGXMANDIALOG\n  set TVSTRUCT \"UV-EG Erdgeschoss\"\n  show TVSTRUCT\n  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.service(787)) << dump(p);
    const std::string tree = controlShown(p, "TVSTRUCT");
    EXPECT_NE(tree.find("UV-EG Erdgeschoss"), std::string::npos) << tree << dump(p);
    const std::string list = controlShown(p, "LVDWGS");
    EXPECT_NE(list.find("1P-0001"), std::string::npos) << list << dump(p);
    EXPECT_NE(list.find("1P-0002"), std::string::npos) << list << dump(p);

    // The set-index service knows a page drawing now and opens its dialog.
    p.setScript(std::string(kBoardDemo) + "dialog DWGXMANSETINDEXDIALOG\n  press PBCLOSE\n");
    const std::size_t before = classes(p).size();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"UV-EG Erdgeschoss_1P_0002.DWG"}));
    ASSERT_TRUE(p.service(746)) << dump(p);
    ASSERT_GT(classes(p).size(), before) << dump(p);
    EXPECT_EQ(classes(p).back(), "DWGXMANSETINDEXDIALOG") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramBoardSchematic, PageInsertionAndLabellingFromTheWindowButtons) {
    Program p("boardpages");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kBoardDemo) + "file " + demo + "/in-0002.dwg\n" +
                "box 6 EINF_\nbox 1 Voransicht\n"
                "dialog UVMANPAGESETUPDIALOG\n  press PBOK\n"
                "dialog UVMANDIALOG\n  press PBINSDWG\n  show LVDATA\n  press PBFRAME\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    // The copy asked for, made, and the displayed circuit became the page insertion.
    bool asked = false;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("EINF_") != std::string::npos) asked = true;
    EXPECT_TRUE(asked) << dump(p);
    EXPECT_TRUE(stdfs::exists(demo + "/EINF_in-0002.dwg")) << dump(p);
    EXPECT_NE(controlShown(p, "LVDATA").find("EINF_in-0002"), std::string::npos) << dump(p);
    const auto shown = classes(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "UVMANPAGESETUPDIALOG"), shown.end()) << dump(p);
    bool captioned = false;
    for (const auto& d : p.shown("dialog"))
        if (d.at(1) == "UVMANPAGESETUPDIALOG" && d.at(2) == "Rahmen/Schriftfeld beschriften") captioned = true;
    EXPECT_TRUE(captioned) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The drawing export services of the real program as the CAD side calls
// them: layers to a DXF file with a job file (504), the 3D export (804).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

std::string drawingExportRead(const std::string& file) { return tamo::testsupport::readAll(file); }

// The drawing export is a service of the CAD side, which every edition serves.
class ProgramDrawingExportIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramDrawingExportIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// The drawing's layers as a user of the edition names them.
struct ExportLayers {
    std::string wall, ceiling, furniture, renamed;
};
ExportLayers exportLayers(const std::string& edition) {
    if (edition == "DE") return {"Wand", "Decke", "Moebel", "WAND-NEU"};
    return {"Wall", "Ceiling", "Furniture", "WALL-NEW"};
}

// Two layers picked one after the other, one given a new name, a file
// chosen, OK: the answer and the job file for the CAD side.
TEST_P(ProgramDrawingExportIn, LayersToADxfFileWithTheJobFile) {
    Program p(editionRun("dwgexport", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const ExportLayers l = exportLayers(GetParam());
    const std::string target = p.layout().projects() + "/Demo/EXA01.dxf";
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Anfrage\nbox 6 Query\nbox 6 Einrichten\n"
        "dialog EXPORTDWGDIALOG\n"
        "  press PBADD\n  press PBADD\n"
        "  set LVLAYERS " +
        l.wall +
        "\n  press PBCHANGE\n"
        "  press PBBROWSE\n  show LVLAYERS\n  press PBOK\n"
        "dialog EXPORTDWGGETLAYERDIALOG\n  set LBOTHERLAYERS " +
        l.ceiling +
        "\n  press PBOK\n"
        "  next\n  set LBOTHERLAYERS " +
        l.wall +
        "\n  press PBOK\n"
        "dialog EXPORTDWGEDITLAYERDIALOG\n  set SLELAYER " +
        scriptWord(" " + l.renamed + " ") +
        "\n  press PBOK\n"
        "file " +
        target + "\n");
    p.allowFile("OXLAYER.DAT");
    p.allowFile("OXLAYER.CAD");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    {
        std::ofstream(p.layout().temp() + "/OXLAYER.DAT", std::ios::binary)
            << l.wall + "\r\n" + l.ceiling + "\r\n0\r\n" + l.furniture + "\r\n";
    }
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"A01"}));
    ASSERT_TRUE(p.service(504)) << dump(p);
    const auto answer = p.cad().readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{".DXF", p.layout().projects() + "/Demo/EXA01"})) << dump(p);
    // The picked layers, the renamed one upper-cased.
    const std::string golden = "***WBLOCK\r\n" + l.ceiling + "\r\n" + l.wall + "\r\n***ENDWBLOCK\r\n" +
                               "***RENAME\r\n" + l.wall + "\r\n" + l.renamed + "\r\n***ENDRENAME\r\n" +
                               "***MODIFY\r\n***ENDMODIFY\r\n";
    EXPECT_EQ(drawingExportRead(p.layout().temp() + "/OXLAYER.CAD"), golden) << dump(p);
    const auto files = p.shown("file");
    ASSERT_EQ(files.size(), 1u) << dump(p);
    EXPECT_EQ(files[0].at(1), "save");
    const auto rows = p.shown("control");
    ASSERT_EQ(rows.size(), 1u) << dump(p);
    EXPECT_EQ(rows[0].at(3), l.ceiling + ";" + l.ceiling + "|" + l.wall + ";" + l.renamed) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"EXPORTDWGDIALOG", "EXPORTDWGGETLAYERDIALOG",
                                                    "EXPORTDWGGETLAYERDIALOG", "EXPORTDWGEDITLAYERDIALOG"}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A mapping saved in one call is loaded in the next into a drawing that
// lacks one of its layers: the notice names it. Both calls are cancelled.
TEST_P(ProgramDrawingExportIn, SavedMappingLoadedIntoAnotherDrawing) {
    Program p(editionRun("dwgexportcfg", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const ExportLayers l = exportLayers(GetParam());
    p.setScript(
        "dialog EXPORTDWGDIALOG\n"
        "  press PBADD\n  set LVLAYERS " +
        l.ceiling +
        "\n  press PBSTORELAYERS\n  press PBCANCEL\n"
        "  next\n  press PBLOADLAYERS\n  show LVLAYERS\n  press PBCANCEL\n"
        "dialog EXPORTDWGGETLAYERDIALOG\n  set LBOTHERLAYERS " +
        l.ceiling +
        "\n  press PBOK\n"
        "dialog EXPORTDWGSAVECFGDIALOG\n  set SLEDESCR Plan\n  press PBOK\n"
        "dialog EXPORTDWGLOADCFGDIALOG\n  set LBCFGS Plan\n  press PBLOAD\n"
        "dialog EXPORTDWGNOTFOUNDDIALOG\n  show LBNOTFOUND\n  press PBCLOSE\n");
    p.allowFile("OXLAYER.DAT");
    ASSERT_TRUE(p.start()) << p.problem();
    const std::string layers = p.layout().temp() + "/OXLAYER.DAT";
    std::ofstream(layers, std::ios::binary) << l.wall + "\r\n" + l.ceiling + "\r\n";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"A01"}));
    ASSERT_TRUE(p.service(504)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);

    std::ofstream(layers, std::ios::binary) << l.wall + "\r\n";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"A02"}));
    ASSERT_TRUE(p.service(504)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    const auto shown = p.shown("control");
    ASSERT_EQ(shown.size(), 2u) << dump(p);
    EXPECT_EQ(shown[0].at(2), "LBNOTFOUND");
    EXPECT_EQ(shown[0].at(3), l.ceiling) << dump(p);
    EXPECT_EQ(shown[1].at(3), "") << dump(p);
    EXPECT_EQ(classes(p),
              (std::vector<std::string>{"EXPORTDWGDIALOG", "EXPORTDWGGETLAYERDIALOG", "EXPORTDWGSAVECFGDIALOG",
                                        "EXPORTDWGDIALOG", "EXPORTDWGLOADCFGDIALOG", "EXPORTDWGNOTFOUNDDIALOG"}))
        << dump(p);
    EXPECT_FALSE(std::filesystem::exists(p.layout().temp() + "/OXLAYER.CAD"));
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The drawing's name and folder from the CAD side, the proposed target
// taken as it is: the path without extension and the DWG flag.
TEST(ProgramDrawingExport, ThreeDExportAnswersTheProposedTarget) {
    Program p("mvltexport");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Anfrage\nbox 6 Query\nbox 6 Einrichten\n"
        "dialog MVLTEXPORTDIALOG\n  show SLEFILE\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"IN-0001", demo + "/dwg/"}));
    ASSERT_TRUE(p.service(804)) << dump(p);
    const auto answer = p.cad().readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{demo + "/IN-0001", "1"})) << dump(p);
    const auto shown = p.shown("control");
    ASSERT_EQ(shown.size(), 1u) << dump(p);
    EXPECT_EQ(shown[0].at(3), demo + "/IN-0001.DWG") << dump(p);
    EXPECT_FALSE(std::filesystem::exists(demo + "/IN-0001.DWG"));
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

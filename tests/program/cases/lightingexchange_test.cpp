// The lighting exchange dialog in the running program: the CAD side opens it
// for the interchange file (service 784) with a room and its objects; the
// export writes the file, the import goes through the luminaire match dialog
// and answers the CAD side with a job.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/numtext.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string exchangeCaseRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LightingExchange, InterchangeFileExportAndImportThroughTheMatchDialog) {
    Program p("lightingexchange");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(saveIntoDemoDrawing(p.layout(), {demoDrawingSettings()}));
    ASSERT_TRUE(profile::writeString(demo + "/MVLT.INI", "SymLib", "Current", "002"));
    // The interchange file needs a RELUX program path, as the RELUX mode does.
    ASSERT_TRUE(profile::writeString(p.layout().program() + "/MVLT.INI", "MVLT path", "RELUX", "/bin/true"));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const std::string file = demo + "/Buero.LXI";
    p.setScript(std::string(kChooseDemo) +
                "dialog DIALUXDIALOG\n"
                "  show FTFILE\n"
                "  show PBEXPORT\n"
                "  set SLEFILE \"" + file + "\"\n"
                "  press PBEXPORT\n"
                "  press PBIMPORT\n"
                "box 1 Glowplan\n"
                "dialog DIALUXMATCHSYMDIALOG\n"
                "  show LVDLX\n"
                "  press PBPICK\n"
                "  press PBOK\n"
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS Deckenleuchte\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    // Two luminaires of the lighting group and a socket of another group.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {9, "1000,1000,2500"}},
                      {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {9, "3000,2000,2500"}},
                      {{1, "oxISym"}, {2, "1B0"}, {3, "00202010001"}, {9, "500,500,300"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"Büro 1", "3", "1.01", "", "0,0,0", "4000,0,0", "4000,3000,0",
                                                  "0,3000,0", "0,0,0"}));
    ASSERT_TRUE(p.service(784)) << dump(p);
    const auto a = cad.readAnswer();

    std::vector<std::string> texts;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "DIALUXDIALOG") texts.push_back(c[2] + "=" + unescape(c[3]));
    ASSERT_GE(texts.size(), 2u) << dump(p);
    EXPECT_EQ(texts[0], "FTFILE=GPX-Projektdatei (*.LXI):") << dump(p);
    EXPECT_EQ(texts[1], "PBEXPORT=MVLT -> GPX") << dump(p);
    const std::string written = exchangeCaseRead(file);
    EXPECT_FALSE(written.empty()) << dump(p);
    const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(objects) << dump(p);
    EXPECT_EQ(objects->size(), 2u) << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // The chosen symbol placed at each luminaire read back (metres from the drawing's millimetres).
    const auto& r = a.parameters;
    EXPECT_NE(std::find(r.begin(), r.end(), "00201010001"), r.end()) << dump(p);
    EXPECT_NE(std::find(r.begin(), r.end(), "1,1,2.5"), r.end()) << dump(p);
    EXPECT_NE(std::find(r.begin(), r.end(), "3,2,2.5"), r.end()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(LightingExchange, DialuxExportWritesTheRoomAndStartsTheProgram) {
    Program p("dialuxexport");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(saveIntoDemoDrawing(p.layout(), {demoDrawingSettings()}));
    ASSERT_TRUE(profile::writeString(demo + "/MVLT.INI", "SymLib", "Current", "002"));
    // A stand-in for DIALux that notes the arguments it was started with.
    const std::string stub = p.layout().root + "/dialux.sh", args = p.layout().root + "/dialux.args";
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" << args << ".tmp\"\nmv \"" << args
                        << ".tmp\" \"" << args << "\"\n";
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    ASSERT_TRUE(profile::writeString(p.layout().program() + "/MVLT.INI", "MVLT path", "DIALUX", stub));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const std::string file = demo + "/Buero.STF";
    p.setScript(std::string(kChooseDemo) +
                "dialog DIALUXDIALOG\n"
                "  set SLEFILE \"" + file + "\"\n"
                "  press PBEXPORT\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {9, "1000,1000,2500"}},
                      {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {9, "3000,2000,2500"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"Büro 1", "3", "1.01", "", "0,0,0", "4000,0,0", "4000,3000,0",
                                                  "0,3000,0", "0,0,0"}));
    ASSERT_TRUE(p.service(19)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    const std::string stf = exchangeCaseRead(file);
    EXPECT_NE(stf.find("[Room1]"), std::string::npos) << stf << dump(p);
    for (int i = 0; i < 250 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(exchangeCaseRead(args), stub + "\n" + file + "\n") << dump(p);
    EXPECT_EQ(exchangeCaseRead(demo + "/DIALUX.CAD"), "ERROR\r\nCANCELED BY USER\r\n") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Small LiTG tables in the master data that reproduce the worked example:
// type 1 "AF" with 2 x 58 W, utilisation 55 and 65 percent at k 1.50 and 2.00.
bool litgCaseTables(const std::string& dir) {
    auto table = [&](const std::string& name, const dbf::Structure& s,
                     const std::vector<std::vector<std::string>>& rows) {
        dbf::Table t;
        if (!t.create(dir + "/" + name, s)) return false;
        for (const auto& r : rows) {
            if (!t.appendBlank()) return false;
            for (std::size_t i = 0; i < r.size(); ++i) {
                const int pos = static_cast<int>(i + 1);
                if (!(s[i].type == 'N' ? t.putNumber(pos, num::val(r[i])) : t.putString(pos, r[i]))) return false;
            }
            if (!t.commit()) return false;
        }
        return true;
    };
    std::vector<std::vector<std::string>> eta, refl;
    for (int i = 1; i <= 10; ++i) {
        std::string etaR;
        for (int n = 1; n <= 15; ++n) etaR += "0" + std::to_string(i * 10 + 5).substr(0, 2);
        eta.push_back({"A", "1", etaR});
    }
    for (int n = 1; n <= 15; ++n) refl.push_back({std::to_string(n)});
    return table("L_CODE.DBF", {{"L_NR", 'N', 2, 0}, {"L_KURZ", 'C', 10, 0}}, {{"1", "AF"}}) &&
           table("L_PTR.DBF",
                 {{"L_KURZ", 'C', 10, 0}, {"N_LAMP", 'N', 1, 0}, {"WATT", 'N', 3, 0}, {"L_TYP", 'C', 4, 0},
                  {"D_P", 'C', 2, 0}, {"ETA_LB", 'N', 4, 2}},
                 {{"AF", "2", "58", "A", "1", "0.75"}}) &&
           table("L_LUMEN.DBF", {{"FARBE", 'C', 2, 0}, {"WATT", 'N', 3, 0}, {"LUMEN", 'N', 6, 0}},
                 {{"21", "58", "2600"}}) &&
           table("L_FARB.DBF", {{"NR_LAMP", 'C', 2, 0}}, {{"21"}}) &&
           table("L_REFL.DBF", {{"NR_REFL", 'N', 2, 0}}, refl) &&
           table("L_ETA.DBF", {{"L_ART", 'C', 4, 0}, {"D_P", 'C', 2, 0}, {"ETA_R", 'C', 45, 0}}, eta);
}

TEST(LightingExchange, LitgTargetCalculationForTheCadRoom) {
    Program p("litgcalculation");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(litgCaseTables(p.layout().data() + "/METADATA"));
    p.setScript(std::string(kChooseDemo) +
                "dialog LITGDIALOG\n"
                "  set SLE3 3.0\n"
                "  set SLE7 300\n"
                "  press PB3\n"
                "  show INDEXK\n"
                "  show LVSOLL\n"
                "  press PB7\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"10", "5", "Büro 1"}));
    ASSERT_TRUE(p.service(18)) << dump(p);
    const auto a = p.cad().readAnswer();
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "LITGDIALOG") shown.push_back(c[2] + "=" + unescape(c[3]));
    ASSERT_EQ(shown.size(), 2u) << dump(p);
    EXPECT_EQ(shown[0], "INDEXK=1.55") << dump(p);
    EXPECT_NE(shown[1].find("8.6"), std::string::npos) << dump(p);
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

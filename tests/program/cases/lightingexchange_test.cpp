// The lighting exchange dialog in the running program: the CAD side opens it
// for the interchange file (service 784) and for DIALux (service 19) with a
// room and its objects; the export writes the file, the import goes through
// the luminaire match dialog and answers the CAD side with a job. The LiTG
// calculation (service 18) works on the demo installation's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/profile/profile.h"
#include "tests/program/cases/lightingcases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace lightingcase;

TEST(LightingExchange, InterchangeFileExportAndImportThroughTheMatchDialog) {
    Program p("lightingexchange");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const std::string file = demo + "/Buero.LXI";
    // The interchange file needs a RELUX program path, as the RELUX mode does:
    // the user sets it up first in the RELUX mode's configuration.
    p.setScript(std::string(kChooseDemo) +
                "dialog DIALUXDIALOG\n"
                "  press PBDLXCFG\n"
                "  press PBCANCEL\n"
                "  next\n"
                "  show FTFILE\n"
                "  show PBEXPORT\n"
                "  set SLEFILE " +
                scriptWord(file) +
                "\n"
                "  press PBEXPORT\n"
                "  press PBIMPORT\n"
                "dialog DLXCFGDIALOG\n"
                "  set SLEPATH /bin/true\n"
                "  press PUSHBUTTON1\n"
                "box 1 Glowplan\n" +
                kMatchCeilingLight);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    const std::vector<std::string> room = {"Büro 1", "3", "1.01", "", "0,0,0", "4,0,0", "4,3,0", "0,3,0", "0,0,0"};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", room));
    ASSERT_TRUE(p.service(734)) << dump(p);
    (void)cad.readAnswer();
    EXPECT_EQ(profile::getString(p.layout().home() + "/MVLT.INI", "MVLT path", "RELUX", ""), "/bin/true") << dump(p);
    p.shownFromHere();
    // Two luminaires of the lighting group and a socket of another group.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC",
                                             {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {9, "1,1,2.5"}},
                                              {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {9, "3,2,2.5"}},
                                              {{1, "oxISym"}, {2, "1B0"}, {3, "00202010001"}, {9, "0.5,0.5,0.3"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", room));
    ASSERT_TRUE(p.service(784)) << dump(p);
    const auto a = cad.readAnswer();

    std::vector<std::string> texts;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "DIALUXDIALOG") texts.push_back(c[2] + "=" + unescape(c[3]));
    ASSERT_GE(texts.size(), 2u) << dump(p);
    EXPECT_EQ(texts[0], "FTFILE=GPX-Projektdatei (*.LXI):") << dump(p);
    EXPECT_EQ(texts[1], "PBEXPORT=MVLT -> GPX") << dump(p);
    const std::string written = testsupport::readAll(file);
    EXPECT_FALSE(written.empty()) << dump(p);
    const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(objects) << dump(p);
    EXPECT_EQ(objects->size(), 2u) << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // The chosen symbol placed at each luminaire read back (the drawing is in metres).
    const auto& r = a.parameters;
    EXPECT_NE(std::find(r.begin(), r.end(), "00201010001"), r.end()) << dump(p);
    EXPECT_NE(std::find(r.begin(), r.end(), "1,1,2.5"), r.end()) << dump(p);
    EXPECT_NE(std::find(r.begin(), r.end(), "3,2,2.5"), r.end()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The DIALux round trip as a user makes it: export the room with its two
// luminaires (DIALux starts on the file), close; DIALux places two luminaires
// of the remembered type and saves the file; open again, import, and OK in
// the match dialog sends the CAD side the job that places the symbols.
// A service of the CAD side. DIALux works in metres and the dialog shows no
// length: the CAD side hands the room's points metric in every edition, so
// the US run gives them as the others do.
class LightingExchangeIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, LightingExchangeIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(LightingExchangeIn, DialuxRoundTripEndsInTheJob) {
    Program p(editionRun("dialuxroundtrip", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // A stand-in for DIALux, named in the user settings file, that notes the
    // arguments it was started with.
    const std::string stub = p.layout().root + "/dialux.sh", args = p.layout().root + "/dialux.args";
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" << args << ".tmp\"\nmv \"" << args
                        << ".tmp\" \"" << args << "\"\n";
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    ASSERT_TRUE(profile::writeString(p.layout().home() + "/MVLT.INI", "MVLT path", "DIALUX", stub));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const std::string file = demo + "/Buero.STF";
    p.setScript(std::string(kChooseDemo) +
                "dialog DIALUXDIALOG\n"
                "  show FTFILE\n"
                "  show PBEXPORT\n"
                "  show RBRECALC\n"
                "  set SLEFILE " +
                scriptWord(file) +
                "\n"
                "  press PBEXPORT\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    const std::vector<std::string> room = {
        p.dataText("Büro 1"), "3", "1.01", "", "0,0,0", "4,0,0", "4,3,0", "0,3,0", "0,0,0"};
    // Two luminaires of the lighting group and a socket of another group.
    const std::vector<cadsim::ObjectProperties> objects = {
        {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {9, "1,1,2.5"}},
        {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {9, "3,2,2.5"}},
        {{1, "oxISym"}, {2, "1B0"}, {3, "00202010001"}, {9, "0.5,0.5,0.3"}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", room));
    ASSERT_TRUE(p.service(19)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);

    std::vector<std::string> texts;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "DIALUXDIALOG")
            texts.push_back(c[2] + "=" + unescape(c[3]) + (c.size() > 4 ? " " + c[4] : ""));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"FTFILE=" + p.uiText("DIALux-Projektdatei (*.STF):"), "PBEXPORT=MVLT -> DIALux",
                                        "RBRECALC=" + p.uiText("Nachberechnung") + " disabled"}))
        << dump(p);
    // The room from (0, 0) in metres with its height, and the two luminaires of
    // the group at the points the CAD side delivered.
    EXPECT_EQ(profile::getString(file, "Room1", "NrPoints", ""), "4");
    EXPECT_EQ(profile::getString(file, "Room1", "Point3", ""), "4 3");
    EXPECT_EQ(profile::getString(file, "Room1", "Height", ""), "3.00");
    EXPECT_EQ(profile::getString(file, "Room1", "NrLums", ""), "2");
    EXPECT_EQ(profile::getString(file, "Room1", "Lum2", ""), "LUMINAIRE.L1");
    EXPECT_EQ(profile::getString(file, "Room1", "Lum2.Pos", ""), "3 2 2.5");
    for (int i = 0; i < 250 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(testsupport::readAll(args), stub + "\n" + file + "\n") << dump(p);
    EXPECT_EQ(testsupport::readAll(demo + "/DIALUX.CAD"), "ERROR\r\nCANCELED BY USER\r\n") << dump(p);

    // DIALux replaces the luminaires by two of a type the demo library remembers.
    const std::vector<std::pair<std::string, std::string>> placed = {
        {"Lum1", "L1"}, {"Lum1.Pos", "1.5 1 2.75"}, {"Lum1.Rot", "0.0 0.0 90"},
        {"Lum2", "L1"}, {"Lum2.Pos", "2.5 2 2.75"}, {"Lum2.Rot", "0.0 0.0 180"}};
    for (const auto& [key, value] : placed) ASSERT_TRUE(profile::writeString(file, "Room1", key, value));
    const std::vector<std::pair<std::string, std::string>> type = {
        {"Manufacturer", "Demo-Licht"},
        {"OrderNr", "DL-258"},
        {"Name", GetParam() == "DE" ? "Anbauleuchte 2 x 58 W" : "Surface luminaire 2 x 58 W"},
        {"Load", "116"},
        {"Box", "0.2 1.5 0.1"},
        {"Shape", "0"}};
    for (const auto& [key, value] : type) ASSERT_TRUE(profile::writeString(file, "L1", key, value));

    p.setScript(std::string(kChooseDemo) +
                "dialog DIALUXDIALOG\n"
                "  set SLEFILE " +
                scriptWord(file) +
                "\n"
                "  press PBIMPORT\n"
                "dialog DIALUXMATCHSYMDIALOG\n"
                "  show LVDLX\n"
                "  press PBOK\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", room));
    ASSERT_TRUE(p.service(19)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    std::string list;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "DIALUXMATCHSYMDIALOG" && c[2] == "LVDLX") list = unescape(c[3]);
    EXPECT_NE(list.find("Demo-Licht"), std::string::npos) << dump(p);
    EXPECT_NE(list.find("00201010001"), std::string::npos) << dump(p);
    // The remembered symbol at both places.
    const auto& r = a.parameters;
    EXPECT_NE(std::find(r.begin(), r.end(), "00201010001"), r.end()) << dump(p);
    EXPECT_NE(std::find(r.begin(), r.end(), "1.5,1,2.8"), r.end()) << dump(p);
    EXPECT_NE(std::find(r.begin(), r.end(), "2.5,2,2.8"), r.end()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The target calculation on the demo installation's LiTG tables with the
// worked example's choices.
TEST(LightingExchange, LitgTargetCalculationForTheCadRoom) {
    Program p("litgcalculation");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog LITGDIALOG\n"
                "  set SLE3 3.0\n"
                "  set SLE4 0.0\n"
                "  set CB1 \"Decke: 0.8  Wand: 0.8  Boden: 0.3\"\n"
                "  set CB2 \"21 Lumilux weiß\"\n"
                "  set CB3 \"Anbauleuchte freistrahlend\"\n"
                "  set SLE7 300\n"
                "  press PB3\n"
                "  show INDEXK\n"
                "  show LVSOLL\n"
                "  press PB7\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"10", "5", "Büro 1"}));
    ASSERT_TRUE(p.service(18)) << dump(p);
    const auto a = p.cad().readAnswer();
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "LITGDIALOG") shown.push_back(c[2] + "=" + unescape(c[3]));
    ASSERT_EQ(shown.size(), 2u) << dump(p);
    EXPECT_EQ(shown[0], "INDEXK=1.55") << dump(p);
    // The first proposal is the worked example's 2 x 58 W.
    EXPECT_EQ(shown[1].substr(0, shown[1].find('|')), "LVSOLL=2 x  58 W;5200;0.56;0.75;8.6") << dump(p);
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The four services open their dialogs in every edition; closing answers
// "CANCEL". The English editions show the dialogs in English, with the
// program's name put into the translated texts.
TEST(LightingExchange, ServicesOpenTheirDialogsInEveryEdition) {
    struct Case {
        const char* edition;
        const char* room;                   // as the CAD side names it, in its user's language
        std::vector<std::string> captions;  // 19, 734, 784, 18
    } cases[] = {
        {"DE",
         "Büro 1",
         {"Beleuchtungsberechnung DIALux", "Beleuchtungsberechnung RELUX", "Beleuchtungsberechnung GPX",
          "Beleuchtungsberechnung LiTG  [Raum: Büro 1]"}},
        {"US", "Office 1", {}},
        {"UK", "Office 1", {}},
    };
    for (const auto& c : cases) {
        Program p(std::string("lightingservices-") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.allowFile("OXICAD.IPC");
        const std::string demo = p.layout().projects() + "/Demo";
        p.setScript(std::string(kChooseDemo) +
                    "dialog DIALUXDIALOG\n"
                    "  show FTFILE\n"
                    "  press PBCANCEL\n"
                    "dialog LITGDIALOG\n"
                    "  press PB7\n");
        ASSERT_TRUE(p.start()) << p.problem();
        auto& cad = p.cad();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
        ASSERT_TRUE(open.wait(10000)) << dump(p);
        for (const int service : {19, 734, 784}) {
            ASSERT_TRUE(cad.writeRequest("CALL_INITIAL",
                                         {c.room, "3", "1.01", "", "0,0,0", "4,0,0", "4,3,0", "0,3,0", "0,0,0"}));
            ASSERT_TRUE(p.service(service)) << c.edition << " " << service << dump(p);
            EXPECT_EQ(cad.readAnswer().status, "CANCEL") << c.edition << " " << service << dump(p);
        }
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"10", "5", c.room}));
        ASSERT_TRUE(p.service(18)) << c.edition << dump(p);
        EXPECT_EQ(cad.readAnswer().status, "CANCEL") << c.edition << dump(p);

        std::vector<std::string> captions;
        for (const auto& d : p.shown("dialog"))
            if (d.size() > 2 && (d[1] == "DIALUXDIALOG" || d[1] == "LITGDIALOG")) captions.push_back(d[2]);
        ASSERT_EQ(captions.size(), 4u) << c.edition << dump(p);
        if (!c.captions.empty()) {
            EXPECT_EQ(captions, c.captions) << dump(p);
        } else {
            for (const auto& caption : captions)
                EXPECT_EQ(caption.find("Beleuchtungsberechnung"), std::string::npos) << c.edition << " " << caption;
            EXPECT_NE(captions[1].find("RELUX"), std::string::npos) << captions[1];
            EXPECT_NE(captions[2].find("GPX"), std::string::npos) << captions[2];
            EXPECT_NE(captions[3].find(c.room), std::string::npos) << captions[3];
        }
        p.keepPictures();
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness

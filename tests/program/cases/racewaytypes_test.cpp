// The raceway system types of the demo installation in the running
// program: the project defaults (service 782), one step of an installation
// line (783) and the catalogue product of 2D routes (739), opened by the CAD
// side; and the device boxes behind the quantity evaluation's door.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "raceways/oxvstypes.h"
#include "raceways/rwlinks.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

const char* kRacewayChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "dialog OXSLPICKLAYERDIALOG\n"
    "  press PBOK\n";

std::string racewayFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string racewayDefault(const std::string& project, const char* key) {
    return profile::getString(project + "/CSSGEN.INI", "DEFAULTS", key, "-");
}

TEST(ProgramRacewayTypes, DemoMasterDataHoldsTypesSizesBoxesAndTheGeneratorSettings) {
    Program p("racewaytypes-data");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string master = p.layout().data() + "/METADATA";
    raceways::OXVSTYPES types(master, "");
    ASSERT_EQ(types._XATYPES.size(), 3u);
    EXPECT_EQ(types._XATYPES[0]->_XSICLASSID, raceways::OXVSTYPE::KTYPETRAY);
    EXPECT_EQ(types._XATYPES[1]->_XSICLASSID, raceways::OXVSTYPE::KTYPETRUNK);
    EXPECT_EQ(types._XATYPES[2]->_XSICLASSID, raceways::OXVSTYPE::KTYPECONDUIT);
    for (const auto& t : types._XATYPES) EXPECT_GT(t->_XASUBTYPES.size(), 1u) << t->_XCDESCR;
    EXPECT_EQ(types._XOTRUNKING->_XATRUNKS.size(), 3u);
    EXPECT_EQ(raceways::OXBOXES(master)._XABOXES.size(), 2u);
    EXPECT_TRUE(stdfs::exists(master + "/CSSGEN.INI"));
    // The quantity evaluation's box row: the real box list behind its door.
    const auto box = raceways::makeRacewayBoxes(master)->GETBOXBYID(1);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->descr, "Gerätedose");
}

// Service 782: sub-type B for the tray, C for the trunking, OK: both key
// widths in the project's "CSSGEN.INI", the master's copy taken first; the
// answer is "CANCEL". Cancel afterwards leaves the file as it was.
TEST(ProgramRacewayTypes, Service782WritesTheProjectsDefaultProducts) {
    Program p("racewaydefaults");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_FALSE(stdfs::exists(demo + "/CSSGEN.INI"));
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog CSSDEFAULTDIALOG\n"
                "  show LBTYPE\n"
                "  show LBSUBTYPE\n"
                "  set LBSUBTYPE " +
                scriptWord(p.dataText("Gitterrinne GR 35")) +
                "\n"
                "  set LBTYPE Kabelkanal\n"
                "  set LBSUBTYPE \"Leitungsführungskanal LK 40\"\n"
                "  set LBTYPE Installationsrohr\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(782)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(p.cad().readAnswer().parameters.empty()) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["LBTYPE"], "Kabelrinne|Kabelkanal|Installationsrohr") << dump(p);
    EXPECT_EQ(shown["LBSUBTYPE"], "Kabelrinne RKS 60|Gitterrinne GR 35") << dump(p);

    EXPECT_EQ(racewayDefault(demo, "001"), "002");
    EXPECT_EQ(racewayDefault(demo, "0001"), "0002");
    EXPECT_EQ(racewayDefault(demo, "002"), "002");
    EXPECT_EQ(racewayDefault(demo, "0002"), "0002");
    // Shown with its first sub-type and left with OK.
    EXPECT_EQ(racewayDefault(demo, "003"), "001");
    EXPECT_EQ(racewayDefault(demo, "0003"), "0001");
    // The master copy's comment came along.
    EXPECT_NE(racewayFile(demo + "/CSSGEN.INI").find("fitting generator"), std::string::npos);

    const std::string before = racewayFile(demo + "/CSSGEN.INI");
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog CSSDEFAULTDIALOG\n"
                "  set LBSUBTYPE \"Kabelrinne RKS 60\"\n"
                "  set LBTYPE Kabelkanal\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(782)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(racewayFile(demo + "/CSSGEN.INI"), before);

    // A default that is none of the type's sub-types: the first one shows and
    // is stored once the user leaves the type; a type never selected keeps
    // the value read.
    {
        std::ofstream out(demo + "/CSSGEN.INI", std::ios::binary | std::ios::trunc);
        out << "[DEFAULTS]\r\n001=001\r\n002=009\r\n003=007\r\n";
    }
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog CSSDEFAULTDIALOG\n"
                "  set LBTYPE Kabelkanal\n"
                "  show LBSUBTYPE\n"
                "  set LBTYPE Kabelrinne\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(782)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(racewayDefault(demo, "002"), "001");
    EXPECT_EQ(racewayDefault(demo, "0002"), "0001");
    EXPECT_EQ(racewayDefault(demo, "003"), "007");
    EXPECT_EQ(racewayDefault(demo, "0003"), "0007");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 783: the first opening answers the first rows; "Stop" with box 2
// and the 300 mm tray answers "JOB" with the eight results; the next opening
// shows the stored choices; Cancel answers "CANCEL".
// Service 782 on a disk that fills up under the project: OK names
// "CSSGEN.INI" and the full disk in its box, the dialog stays open for the
// user to close, no file is made (neither the master's copy nor a cut one);
// with room again the same OK writes the defaults. The full disk is the
// program's own failure seam (TAMO_FAULT) while a trigger file lies there.
TEST(ProgramRacewayTypes, Service782OnAFullDiskNamesTheFileAndWritesNothing) {
    Program p("racewaydefaults-full");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string full = demo + "/.disk-full";
    p.setFault("ENOSPC:1+@" + full);
    ASSERT_FALSE(stdfs::exists(demo + "/CSSGEN.INI"));
    const std::string choose = "dialog CSSDEFAULTDIALOG\n  set LBSUBTYPE " +
                               scriptWord(p.dataText("Gitterrinne GR 35")) + "\n  press PBOK\n";
    p.setScript(std::string(kRacewayChooseDemo) + "box 1 " + p.uiText("Fehler") + "\n" + choose + "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::ofstream(full) << "";
    p.shownFromHere();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(782)) << dump(p);
    stdfs::remove(full);
    std::string box;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2) box += unescape(b[2]);
    EXPECT_NE(box.find(demo + "/CSSGEN.INI"), std::string::npos) << dump(p);
    EXPECT_NE(box.find(p.uiText("Der Datenträger ist voll.")), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_FALSE(stdfs::exists(demo + "/CSSGEN.INI"));
    for (const auto& e : stdfs::directory_iterator(demo))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    p.setScript(std::string(kRacewayChooseDemo) + choose);
    p.shownFromHere();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(782)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_EQ(racewayDefault(demo, "001"), "002");
    EXPECT_EQ(racewayDefault(demo, "0001"), "0002");
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramRacewayTypes, Service783AnswersOneStepOfAnInstallationLine) {
    Program p("installationline");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog ILCREATEDIALOG\n"
                "  show SLEHEIGHT\n"
                "  show CBSYSTEMS\n"
                "  show CBBOX\n"
                "  press PBSTART\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(783)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"1", "", "", "0", "0.0000", "0.0000", "0.00", ""})) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["SLEHEIGHT"], "0.00");
    EXPECT_EQ(shown["CBSYSTEMS"], "<ohne>|Kabelrinnen|Kabelkanäle");
    EXPECT_EQ(shown["CBBOX"], "<ohne>|Gerätedose|Abzweigdose");

    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog ILCREATEDIALOG\n"
                "  set CBSYSTEMS Kabelrinnen\n"
                "  set CBVARIANTS \"RKS 60 x 300\"\n"
                "  set CBFITTINGS T-Stück\n"
                "  set CBBOX Abzweigdose\n"
                "  set SLEHEIGHT \"2,5\"\n"
                "  press PBSTOP\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(783)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    const std::vector<std::string> stop = {"3", "1", "0001", "2", "0.1500", "0.1500", "2,5", "TEE_1"};
    EXPECT_EQ(a.parameters, stop) << dump(p);

    // Opened again: the stored choices, sent as they are by "Fortsetzen".
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog ILCREATEDIALOG\n"
                "  press PBCONTINUE\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(783)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    std::vector<std::string> again = stop;
    again[0] = "2";
    EXPECT_EQ(a.parameters, again) << dump(p);

    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog ILCREATEDIALOG\n"
                "  set SLEHEIGHT 9\n"
                "  escape\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(783)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The route records of a drawing's object database, by handle: the six
// raceway properties of each, "-" for one it lacks.
std::map<std::string, std::string> racewayRecords(const std::string& table) {
    std::map<std::string, std::string> out;
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return {{"", "(cannot open)"}};
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "T") continue;
        const std::string data = t.getMemo("DATA");
        std::string six;
        for (const char* tag : {"0102", "0432", "0103", "0104", "0440", "0339"}) {
            // One "tag|value" line a property.
            const std::string line = std::string(tag) + "|";
            auto at = data.rfind(line, 0) == 0 ? 0 : data.find("\n" + line);
            if (at != std::string::npos && at > 0) ++at;
            std::string value = "-";
            if (at != std::string::npos) {
                const auto end = data.find_first_of("\r\n", at);
                value = data.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
            }
            six += (six.empty() ? "" : ";") + value;
        }
        out[t.getString("SEEK1", true)] = six;
    }
    return out;
}

std::vector<std::string> racewaySix(const cadsim::ObjectProperties& o) {
    std::vector<std::string> out;
    for (int tag : {102, 432, 103, 104, 440, 339}) {
        std::string value = "-";
        for (const auto& [t, v] : o)
            if (t == tag) value = v;
        out.push_back(value);
    }
    return out;
}

// Service 739 on the demo drawing: two routes with different products, the
// first of the 300 mm tray; OK gives both the same six values, stored in the
// drawing's database and handed back. The defaults button opens 782 modally
// without an answer of its own. An empty selection: no dialog, no answer.
// Service 739 is the CAD side's; the routes are in metres, as the German and
// UK editions' drawings hold them, in the US edition in decimal feet against
// a catalogue in inches (300 mm = 11.81 in, half of it 0.49208 ft).
// A route the catalogue has no size for preselects "<ohne>"; OK is then
// refused and the routes keep what they hold.
class ProgramRacewayTypesIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRacewayTypesIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// The text a run's "show" lines logged for a control of a dialog, in order.
std::vector<std::string> racewayShown(const Program& p, const std::string& dialog, const std::string& control) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == dialog && c.at(2) == control) out.push_back(unescape(c.at(3)));
    return out;
}

TEST_P(ProgramRacewayTypesIn, Service739SpecifiesTheSelectedRoutes) {
    const bool us = GetParam() == "US";
    // Half the 300 mm tray, half the 100 mm one, and a half no size has.
    const std::string tray300 = us ? "0.49208" : "0.15000";
    const std::string tray100 = us ? "0.16417" : "0.05";
    const std::string noSize = us ? "0.5" : "0.16";
    Program p(editionRun("racewayspec", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog VSTR2DEDITDIALOG\n"
                "  show CBSYSTEMS\n"
                "  show CBVARIANTS\n"
                "  press PBDEFAULTS\n"
                "  press PBOK\n"
                "dialog CSSDEFAULTDIALOG\n"
                "  set LBSUBTYPE " +
                scriptWord(p.dataText("Gitterrinne GR 35")) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC",
        {{{1, "oxITr"}, {2, "R1"}, {102, "1"}, {432, "0001"}, {103, tray300}, {104, tray300}, {440, "TEE_1"}},
         {{1, "oxITr"}, {2, "R2"}, {102, "2"}, {432, "0002"}, {103, tray100}, {104, tray100}, {339, "1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(739)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"VSTR2DEDITDIALOG", "CSSDEFAULTDIALOG"})) << dump(p);
    EXPECT_EQ(racewayDefault(demo, "001"), "002");

    // The routes handed back and their database records.
    // OK went through untouched: the first route's size was found and
    // preselected.
    const std::vector<std::string> want = {"1", "0001", tray300, tray300, "TEE_1", "0"};
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 2u) << dump(p);
    EXPECT_EQ(racewaySix((*handed)[0]), want) << dump(p);
    EXPECT_EQ(racewaySix((*handed)[1]), want) << dump(p);

    // Cancel changes nothing.
    stdfs::remove(p.layout().temp() + "/OXICAD.IPC");
    const std::string tdb = racewayFile(demo + "/in-0001.TDB");
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog VSTR2DEDITDIALOG\n"
                "  set CBSYSTEMS " +
                scriptWord(p.dataText("Kabelrinnen")) +
                "\n"
                "  set CBVARIANTS " +
                scriptWord(p.dataText("RKS 60 x 100")) +
                "\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxITr"}, {2, "R1"}, {102, "1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(739)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_FALSE(stdfs::exists(p.layout().temp() + "/OXICAD.IPC"));
    EXPECT_EQ(racewayFile(demo + "/in-0001.TDB"), tdb);

    // No size for the route: OK refused, the dialog stays until cancelled.
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog VSTR2DEDITDIALOG\n"
                "  show CBSYSTEMS\n"
                "  show CBVARIANTS\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC",
        {{{1, "oxITr"}, {2, "R1"}, {102, "1"}, {432, "0001"}, {103, noSize}, {104, noSize}, {440, "TEE_1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(739)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_FALSE(stdfs::exists(p.layout().temp() + "/OXICAD.IPC"));
    EXPECT_EQ(racewayFile(demo + "/in-0001.TDB"), tdb);
    // "<ohne>" preselected as system: its size list holds nothing else.
    const auto sizes = racewayShown(p, "VSTR2DEDITDIALOG", "CBVARIANTS");
    ASSERT_EQ(sizes.size(), 2u) << dump(p);
    EXPECT_EQ(sizes[0],
              p.dataText("RKS 60 x 100") + "|" + p.dataText("RKS 60 x 200") + "|" + p.dataText("RKS 60 x 300"))
        << dump(p);
    EXPECT_EQ(sizes[1], p.uiText("<ohne>")) << dump(p);
    EXPECT_EQ(racewayShown(p, "VSTR2DEDITDIALOG", "ERRMSG"),
              std::vector<std::string>{p.uiText("Es wurde keine Größe gewählt.")})
        << dump(p);

    // Nothing selected: not shown; a box says so and the CAD side gets a cancel.
    const std::size_t dialogs = classes(p).size(), boxes = p.shown("box").size();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(739)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(classes(p).size(), dialogs) << dump(p);
    const auto shownBoxes = p.shown("box");
    ASSERT_EQ(shownBoxes.size(), boxes + 1) << dump(p);
    EXPECT_NE(
        unescape(shownBoxes.back().at(2))
            .find(p.uiText("Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.")),
        std::string::npos)
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing's database, once the program has let go of it.
    const std::string golden = "1;0001;" + tray300 + ";" + tray300 + ";TEE_1;0";
    // Only the two selected routes change; the demo's own routes keep theirs.
    const auto records = racewayRecords(demo + "/in-0001.TDB");
    EXPECT_EQ(records.at("R1"), golden);
    EXPECT_EQ(records.at("R2"), golden);
    for (const auto& [name, record] : records) {
        if (name != "R1" && name != "R2") {
            EXPECT_NE(record, golden) << name;
        }
    }
}

}  // namespace
}  // namespace tamo::harness

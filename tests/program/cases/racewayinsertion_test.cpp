// Fitting and preset insertion into a drawn raceway and the raceway engine
// 2.0's dimension dialogs in the running program, on the demo catalogue,
// the demo device table and the demo attribute definitions: service 815
// answers the built part's record, 826 the preset's record with its
// spreading, 819 rewrites the system file and 820 hands the part values back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

namespace stdfs = std::filesystem;

// The picked raceway: the 300 wide tray of the demo catalogue.
const std::vector<cadsim::ObjectProperties> kInsertRaceway = {
    {{1, "oxITr"}, {2, "2B0"}, {102, "1"}, {432, "0001"}, {103, "0.15"}, {104, "0.15"}, {440, "STRAIGHT_VAR"}}};

// Two leading entries, then the part record: 41 fields and seven per info line.
void expectInsertAnswer(const std::vector<std::string>& p, const std::string& drawing) {
    ASSERT_GE(p.size(), 43u);
    EXPECT_EQ(p[0], "IPC COMPATIBILITY");
    EXPECT_EQ(p[1], "IPC COMPATIBILITY");
    EXPECT_EQ(p[2], drawing);
    EXPECT_EQ(p[2 + 39], "60");
    const int lines = std::stoi(p[2 + 40]);
    EXPECT_GT(lines, 0);
    EXPECT_EQ(p.size(), 43u + 7u * static_cast<std::size_t>(lines));
}

// Services of the CAD side, in the editions whose demos draw in metres as
// the picked tray's sizes are given (the US demo draws in feet).
class ProgramRacewayInsertionIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRacewayInsertionIn, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRacewayInsertionIn, Services815And826InsertIntoAPickedRaceway) {
    Program p(editionRun("racewayinsertion", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    for (const char* f : {"OXIDB.IPC", "CSSGEN.CAD", "CSSGEN.DB"}) p.allowFile(f);
    const std::string none = p.uiText("<ohne>");
    const std::string joint = p.dataText("Stoßstelle");
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog RWEINSERTDIALOG\n"
                "  show CBSYSTEMS\n"
                "  show CBVARIANTS\n"
                "  show CBFITTING\n"
                "  set CBFITTING " +
                scriptWord(joint) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};

    // 815: the demo's joint, an insertable fitting that builds, on the picked tray.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", kInsertRaceway));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(815)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    ASSERT_NO_FATAL_FAILURE(expectInsertAnswer(a.parameters, "RKS60_300_J")) << dump(p);
    EXPECT_EQ(a.parameters.back(), "JOIN_PSP_1") << dump(p);
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    EXPECT_EQ(unescape(shown["CBVARIANTS"].at(3)), "RKS 60 x 100|RKS 60 x 200|RKS 60 x 300") << dump(p);
    EXPECT_EQ(shown["CBVARIANTS"].back(), "disabled") << dump(p);
    EXPECT_EQ(unescape(shown["CBFITTING"].at(3)), none + "|" + p.dataText("Geräteeinbaueinheit") + "|" + joint)
        << dump(p);

    // 826: the joint three times along the tray.
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog RWEINSERTPRESETDIALOG\n"
                "  show CBFITTING\n"
                "  show SINGLELINEEDIT1\n"
                "  press RBPRESETCOUNT\n"
                "  set SINGLELINEEDIT2 3\n"
                "  press PBOK\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", kInsertRaceway));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(826)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    ASSERT_NO_FATAL_FAILURE(expectInsertAnswer(a.parameters, "RKS60_300_J")) << dump(p);
    ASSERT_GE(a.parameters.size(), 14u);
    EXPECT_EQ(a.parameters[2 + 5], "0") << dump(p);
    EXPECT_EQ(a.parameters[2 + 6], "3") << dump(p);
    EXPECT_EQ(a.parameters[2 + 10], "0.0") << dump(p);
    EXPECT_EQ(a.parameters[2 + 11], "0.0") << dump(p);
    shown.clear();
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    EXPECT_EQ(unescape(shown["CBFITTING"].at(3)), none + "|" + joint) << dump(p);
    EXPECT_EQ(unescape(shown["SINGLELINEEDIT1"].at(3)), "0.5") << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramRacewayInsertion, Services819And820EditTheEngineDimensions) {
    Program p("raceway2dimensions");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("RWSYSTEMS.INI");
    const stdfs::path systems = stdfs::path(p.layout().temp()) / "RWSYSTEMS.INI";
    testsupport::writeAll(systems, "[100]\r\nWidth=300\r\nHeight=60\r\n");
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog RW2SYSTEMDIALOG\n"
                "  show LVATTS\n"
                "  set LVATTS Height\n"
                "  set SLEVALUE 85\n"
                "  press PBSAVE\n"
                "  show FTPROMPT\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};

    // 819: one value changed and stored, OK rewrites the file.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(819)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    const std::string file = testsupport::readAll(systems);
    EXPECT_NE(file.find("Width=300"), std::string::npos) << file;
    EXPECT_NE(file.find("Height=85"), std::string::npos) << file;
    EXPECT_NE(file.find("PartLengthStraight=-1"), std::string::npos) << file;
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    // Save stores without moving on.
    EXPECT_EQ(unescape(shown["FTPROMPT"].at(3)), "Height:") << dump(p);

    // 820: the part's values come back and are the project's.
    p.setScript(std::string(kRacewayChooseDemo) +
                "dialog RW2PARTDIALOG\n"
                "  set LVATTS B\n"
                "  set SLEVALUE 25\n"
                "  press PBSAVE\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"Bogen 2.0", "2", "A", "10", "B", "20"}, drawing));
    ASSERT_TRUE(p.service(820)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"10", "25"})) << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string defaults = testsupport::readAll(stdfs::path(demo) / "OXDEFAULTS.INI");
    EXPECT_NE(defaults.find("RW2PART_V2"), std::string::npos) << defaults;
}

}  // namespace
}  // namespace tamo::harness

// A newcomer's own project, as README's "A project of your own" takes it:
// made through the navigator's "New ...", its first drawing refused until it
// is registered (a box saying so, the answer CANCEL, nothing stored), then
// registered through the program (786), set up (703), a device placed (995),
// the cable manager opened on it and the drawing manager listing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

struct NewcomerEdition {
    const char* edition;
    const char* notRegistered;  // the refusal's first line
};

class ProgramNewcomer : public ::testing::TestWithParam<NewcomerEdition> {};

int boxCount(const Program& p, const std::string& text) {
    int n = 0;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && unescape(b[2]).find(text) != std::string::npos) ++n;
    return n;
}

TEST_P(ProgramNewcomer, FirstDrawingIsRefusedUntilRegisteredThenWorks) {
    const NewcomerEdition e = GetParam();
    Program p(std::string("newcomer-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const NewProject project = newProject(p, "Meier Office");
    p.setScript(project.script);
    for (const char* f : {"OXIDB.IPC", "OXICAD.IPC"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    // The navigator's "New ..." as README says, in every edition.
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(std::filesystem::exists(project.folder + "/PLAN_LIS.DBF")) << dump(p);

    // The CAD side's drawing before it is registered: a device handed over is
    // refused with a box naming the drawing, CANCEL, and nothing stored; so
    // is the cable manager.
    const cadsim::ProjectSync sync{project.folder, "EG", "IN"};
    const cadsim::ObjectProperties light{{1, "oxISym"}, {2, "5A0"}, {3, "00201010001"}, {5, "2,2,0"}, {8, ""}};
    cadsim::ObjectProperties refused = light;
    refused[1].second = "5A9";
    for (int service : {995, 506}) {
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {refused}));
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
        ASSERT_TRUE(p.service(service)) << dump(p);
        EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << service << dump(p);
    }
    EXPECT_EQ(boxCount(p, std::string(e.notRegistered) + " EG"), 2) << dump(p);
    EXPECT_EQ(boxCount(p, p.uiText("Kann CAD-Voreinstellungen nicht finden.")), 0) << dump(p);
    const auto classesBefore = classes(p);
    EXPECT_EQ(std::count(classesBefore.begin(), classesBefore.end(), "OXCMDIALOG"), 0) << dump(p);

    // Registered through the program: the drawing manager lists it.
    p.setScript(project.script +
                "dialog DGNREGDIALOG\n  press PBOK\n"
                "dialog OXISETTINGSDIALOG\n  press PBOK\n"
                "dialog DWGXMANDIALOG\n  show LVDWGS\n  press PBCLOSE\n"
                "dialog OXCMDIALOG\n  show TVSYSTEM\n  press PBCLOSE\n");
    ASSERT_TRUE(
        p.cad().writeRequest("CALL_INITIAL", {"EG", project.folder}, cadsim::ProjectSync{project.folder, "", ""}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    EXPECT_EQ(tableRecords(project.folder + "/PLAN_LIS.DBF", {"ART", "NR", "FNAME"}, true),
              std::vector<std::string>{"IN|1|EG"})
        << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(787)) << dump(p);
    std::string listed;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3 && s[1] == "DWGXMANDIALOG" && s[2] == "LVDWGS") listed = s[3];
    EXPECT_NE(listed.find("IN-0001"), std::string::npos) << dump(p);

    // Its settings, a device, the cable manager: each works now.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(703)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {light}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(995)) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto classesAfter = classes(p);
    EXPECT_EQ(std::count(classesAfter.begin(), classesAfter.end(), "OXCMDIALOG"), 1) << dump(p);
    EXPECT_EQ(boxCount(p, std::string(e.notRegistered)), 2) << dump(p);

    // The result manager's list names the drawing relative to the project:
    // the project copied to another folder and opened there keeps its list,
    // with the copy's own drawing.
    p.setScript(project.script + "file " + scriptWord(project.folder + "/EG.TDB") +
                "\n"
                "dialog OXMDIALOG\n  press PBADD\n  show LVDWGS\n  press PBCLOSE\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_NE(fs::readFile(project.folder + "/DEFAULT.OXM").value_or("").find("File1=EG.TDB\r\n"), std::string::npos)
        << fs::readFile(project.folder + "/DEFAULT.OXM").value_or("(none)");
    const std::string copy = p.layout().home() + "/Meier copy";
    std::filesystem::copy(project.folder, copy, std::filesystem::copy_options::recursive);
    p.setScript(project.script + "dialog OXMDIALOG\n  show LVDWGS\n  press PBCLOSE\n");
    p.shownFromHere();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{copy, "EG", "IN"}));
    ASSERT_TRUE(p.service(785)) << dump(p);
    std::string listed2;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3 && s[1] == "OXMDIALOG" && s[2] == "LVDWGS") listed2 = unescape(s[3]);
    EXPECT_NE(listed2.find(copy + "/EG.TDB"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The device placed after the registration is stored, the refused one not.
    const auto stored = tableRecords(project.folder + "/EG.TDB", {"RECID", "SEEK1", "SEEK2"}, true);
    const auto with = [&](const std::string& handle) {
        return std::count_if(stored.begin(), stored.end(),
                             [&](const std::string& r) { return r.find("|" + handle + "|") != std::string::npos; });
    };
    EXPECT_EQ(with("5A0"), 1) << ::testing::PrintToString(stored);
    EXPECT_EQ(with("5A9"), 0) << ::testing::PrintToString(stored);
}

// "New ..." as the navigator opens, on the demo project: the new project is
// made below the project root, beside the demo, not inside it.
TEST(ProgramNewcomerNavigator, NewOnTheSelectedDemoMakesTheProjectBelowTheRoot) {
    Program p("newcomer-navigator");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBNEW\n  press OCCPBOK\n"
        "dialog PROJECTNAVDIRDIALOG\n  set ODCSLEDIR \"Meier Office\"\n  press PBOK\n"
        "box 6 Einrichten\nbox 1 Verlegearten\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string root = p.layout().projects();
    EXPECT_TRUE(std::filesystem::exists(root + "/Meier Office/PLAN_LIS.DBF")) << dump(p);
    EXPECT_FALSE(std::filesystem::exists(root + "/Demo/Meier Office")) << dump(p);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramNewcomer,
    ::testing::Values(NewcomerEdition{"DE", "Die Zeichnung der CAD-Seite ist im Projekt nicht registriert:"},
                      NewcomerEdition{"US", "The CAD side's drawing is not registered in the project:"},
                      NewcomerEdition{"UK", "The CAD side's drawing is not registered in the project:"}),
    [](const ::testing::TestParamInfo<NewcomerEdition>& i) { return std::string(i.param.edition); });

}  // namespace
}  // namespace tamo::harness

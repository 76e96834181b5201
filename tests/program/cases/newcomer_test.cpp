// A newcomer's own project, as README's "A project of your own" takes it:
// made through the navigator's "New ...", its first drawing refused until it
// is registered (a box saying so, the answer CANCEL, nothing stored), then
// registered through the program (786), set up (703), a device placed (995),
// the cable manager opened on it and the drawing manager listing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/office/xlsx.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/cases/workbookcases.h"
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

// The column whose heading begins with one of the words.
std::string newcomerColumn(const SheetRows& rows, const std::vector<std::string>& words) {
    for (const auto& row : rows)
        for (const auto& [col, text] : row)
            for (const auto& w : words)
                if (text.rfind(w, 0) == 0) return col;
    return {};
}

double newcomerNumber(const std::string& text) { return tamo::num::leadingNumber(text); }

// The newcomer's own project read back: a building with two rooms, two
// lights and a socket cabled on a board of the user's own, a detector; the
// device list, the room book and the energy analysis count each device once,
// and so does the copy of the project opened in another folder.
TEST_P(ProgramNewcomer, OwnProjectsDocumentsCountEachDeviceOnce) {
    const NewcomerEdition e = GetParam();
    Program p(std::string("newcomer-documents-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const NewProject project = newProject(p, "Meier Office");
    p.setScript(project.script + "dialog DGNREGDIALOG\n  press PBOK\ndialog OXISETTINGSDIALOG\n  press PBOK\n");
    for (const char* f : {"OXIDB.IPC", "OXICAD.IPC"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    std::ofstream(project.folder + "/EG.dwg", std::ios::binary) << "AC1032";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"EG", project.folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    const cadsim::ProjectSync sync{project.folder, "EG", "IN"};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(703)) << dump(p);

    // The building: one storey with two rooms.
    p.setScript(project.script + buildingcase::bmExplorerScript("") +
                "dialog OSYSTEMDIALOG\n  press PBNEW\n  set TVOSYSTEM \"[ 1]  B1\"\n  press PBNEW\n"
                "  set TVOSYSTEM \"[ 1. 1]  S1\"\n  press PBNEW\n  set TVOSYSTEM \"[ 1. 1]  S1\"\n  press PBNEW\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n  set SLEDESCR B1\n  press PBOK\n  next\n  set SLEDESCR S1\n"
                "  set SLESHORTCUT 3\n  press PBOK\n"
                "dialog OXBMNEWUDADIALOG\n  set SLEDESCR 1.01\n  set SLESHORTCUT R1\n  press PBOK\n  next\n"
                "  set SLEDESCR 1.02\n  set SLESHORTCUT R2\n  press PBOK\n");
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p, sync)) << dump(p);
    ASSERT_EQ(tableRecords(project.folder + "/OXOBS.DBF", {"OZ"}, true).size(), 4u) << dump(p);

    // Two lights (58 W each) in the first room, a socket (200 W) and a
    // detector (none) in the second.
    const struct {
        const char* handle;
        const char* symbol;
        const char* at;
        const char* room;
    } devices[] = {{"5A0", "00201010001", "2,2,0", "010101"},
                   {"5A1", "00201010001", "4,2,0", "010101"},
                   {"5A2", "00202010001", "8,2,0", "010102"},
                   {"5A3", "00205010001", "9,4,0", "010102"}};
    std::vector<cadsim::ObjectProperties> placed;
    for (const auto& d : devices)
        placed.push_back({{1, "oxISym"}, {2, d.handle}, {3, d.symbol}, {5, d.at}, {8, d.room}, {9, d.at}});
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", placed));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(995)) << dump(p);

    // The user's board and its line, the lights and the socket cabled on it.
    p.setScript(project.script +
                "dialog OXCMDIALOG\n  press PBSTRUCT\n  set TVSYSTEM 0101\n  press PBCNEW\n  press PBCLLINE\n"
                "dialog OSYSTEMDIALOG\n  press PBNEW\n  set TVOSYSTEM \"[ 1]  DB-1\"\n  press PBNEW\n  press PBOK\n"
                "dialog OBNEWDIALOG\n  set SLEDESCR DB-1\n  press PBOK\n  next\n  set SLEDESCR C1\n  press PBOK\n"
                "dialog OXCMCABLEPROPSDIALOG\n  press PBOK\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(506)) << dump(p);
    ASSERT_EQ(p.cad().readAnswer().status, "JOB") << dump(p);
    p.setScript(project.script + "dialog OXCMDIALOG\n  press PBCLOSE\n");
    auto back = p.cad().answerJob({"5A0", "5A1", "5A2"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);

    // The documents: the result manager's list, then the device list, the
    // room book and the energy analysis, each as its output dialog writes it
    // first.
    const auto documents = [&](const std::string& folder, const cadsim::ProjectSync& at) {
        std::map<std::string, std::string> written;  // by button: the workbook
        p.setScript(project.script + "file " + scriptWord(folder + "/EG.TDB") +
                    "\ndialog OXMDIALOG\n  press PBADD\n  press PBCLOSE\n");
        if (!(p.cad().writeRequest("CALL_INITIAL", {}, at) && p.service(785))) return written;
        const std::string roomBook = "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\n";
        // The device list and the room book close the result manager as
        // they go out; the energy analysis leaves it open.
        const struct {
            const char* button;
            std::string dialogs;
            const char* then;
        } outputs[] = {{"PBGL", "dialog OXMKABZLDIALOG\n  press PBOK\n", ""},
                       {"PBRB", roomBook, ""},
                       {"PBEA", roomBook + "dialog OXEAPRINTDIALOG\n  press PBOK\n", "  press PBCLOSE\n"}};
        for (const auto& [button, dialogs, then] : outputs) {
            const auto before = workbooksBelow(folder);
            p.setScript(project.script + dialogs +
                        "box 6\nbox 1 .xlsx\ndialog OXREPORTSDIALOG\n  press PBOK\ndialog OXMDIALOG\n  press " +
                        button + "\n" + then);
            if (!(p.cad().writeRequest("CALL_INITIAL", {}, at) && p.service(785, 60000))) continue;
            for (const auto& w : workbooksBelow(folder))
                if (!before.count(w)) written[button] = w;
        }
        return written;
    };
    const auto check = [&](const std::map<std::string, std::string>& written, const std::string& where) {
        ASSERT_EQ(written.size(), 3u) << where << ::testing::PrintToString(written) << dump(p);
        // The device list: the three cabled devices, 316 W on the board.
        const SheetRows deviceList = sheetRows(written.at("PBGL"));
        const std::string load = newcomerColumn(deviceList, {"Anschlusswert", "Load"});
        const std::string symbol = newcomerColumn(deviceList, {"Symbol"});
        double listed = 0;
        int rows = 0;
        for (const auto& row : deviceList)
            if (row.count(symbol) && row.count(load) && row.at(symbol) != "Symbol") {
                listed += newcomerNumber(row.at(load));
                ++rows;
            }
        EXPECT_EQ(rows, 3) << where << written.at("PBGL");
        EXPECT_DOUBLE_EQ(listed, 316) << where;
        // The room book: each of the four devices once.
        const SheetRows roomBookRows = sheetRows(written.at("PBRB"));
        const std::string device = newcomerColumn(roomBookRows, {"Gerät", "Device"});
        int booked = 0;
        for (const auto& row : roomBookRows)
            if (row.count(device) && row.at(device) != "Gerät" && row.at(device) != "Device") ++booked;
        EXPECT_EQ(booked, 4) << where << written.at("PBRB");
        // The energy analysis: the devices' 316 W once, in their two rooms.
        const SheetRows energy = sheetRows(written.at("PBEA"));
        const std::string total = newcomerColumn(energy, {"Gesamtlast", "Total load"});
        ASSERT_FALSE(total.empty()) << where << written.at("PBEA");
        std::string totalled;
        for (const auto& row : energy)
            if (row.count("A") && row.at("A") == "TOTAL" && row.count(total)) totalled = row.at(total);
        EXPECT_DOUBLE_EQ(newcomerNumber(totalled), 316) << where << written.at("PBEA");
    };
    check(documents(project.folder, sync), "in the project");

    // The project copied to another folder and opened there: the same.
    const std::string copy = p.layout().home() + "/Meier copy";
    std::filesystem::copy(project.folder, copy, std::filesystem::copy_options::recursive);
    for (const auto& w : workbooksBelow(copy)) std::filesystem::remove(w);
    check(documents(copy, cadsim::ProjectSync{copy, "EG", "IN"}), "in its copy");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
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

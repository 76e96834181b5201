// A project of the user's own in every edition: made through the project
// navigator, it gets what the installation makes usable at once (drawing
// groups, the installation's symbol library, the edition's data language and
// supply) and a first box on what it leaves to the user; a drawing the CAD
// side registers is listed in the drawing manager, the drawing settings and
// the symbol chooser work with the installation's library. On it the user
// builds a building with its rooms, places and labels lights, cables them on
// a board and line of the project's own, and reads the result manager's
// workbooks back: every device, cable and length in the edition's unit and
// language, nothing of the demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/office/xlsx.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/cases/workbookcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

struct EditionCase {
    const char* edition;
    const char* group;      // the drawing group's name in the edition's data language
    const char* voltage3P;  // the project's three-phase supply ("" : the defaults' own)
    const char* library;    // the installation's first symbol library, by its name
    const char* light;      // a symbol of it
    const char* notice;     // a word of the new project's first box
    // The user's own building, storey and rooms.
    const char* building;
    const char* storey;
    const char* rooms[2];
    const char* lightText;
    // The board of the cabling system and its line.
    const char* board;
    const char* line;
    // A cable's and the line's length as the cable manager shows them.
    const char* cableLength;
    const char* lineLength;
    // A cable's and the cables' length in the workbooks; their titles.
    const char* length;
    const char* total;
    const char* bomTitle;
    const char* runListTitle;
    const char* deviceListTitle;
    const char* roomBookTitle;
};

class ProgramNewProject : public ::testing::TestWithParam<EditionCase> {};

// A value of the project's defaults store (its tags in any case), "" when it
// has none.
std::string projectDefault(const std::string& folder, const std::string& tag) {
    const std::string file = folder + "/OXDEFAULTS.INI";
    for (int j = 1, n = profile::getInt(file, "General", "HowMany", 0); j <= n; ++j)
        if (common::upperAscii(profile::getString(file, "Defaults", "DEFKEY" + std::to_string(j), "")) ==
            common::upperAscii(tag))
            return profile::getString(file, "Defaults", "DEFVAL" + std::to_string(j), "");
    return {};
}

// A workbook's sheet names and every cell's text, row by row ("|" between
// cells), as a user reads it.
std::string workbookText(const std::string& path) {
    office::Workbook book;
    if (!book.load(path)) return "<cannot read " + path + ">";
    std::string out;
    for (int i = 1; i <= book.sheetCount(); ++i) {
        out += "[" + book.sheetName(i) + "]\n";
        if (!book.selectSheet(i)) continue;
        for (long r = 1; r <= book.lastRow(); ++r) {
            std::string row;
            for (char col = 'A'; col <= 'Z'; ++col) {
                const std::string t = book.cellText(std::string(1, col) + std::to_string(r));
                if (!t.empty()) row += t + "|";
            }
            if (!row.empty()) out += row + "\n";
        }
    }
    return out;
}

TEST_P(ProgramNewProject, MadeThroughTheNavigatorItWorksFromTheFirstDay) {
    const EditionCase c = GetParam();
    Program p(std::string("newproject-") + c.edition, c.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const NewProject project = newProject(p, "Werkhalle");
    p.setScript(project.script +
                "dialog DGNREGDIALOG\n"
                "  press PBOK\n"
                "dialog DWGXMANDIALOG\n"
                "  show TVSTRUCT\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n"
                "dialog OXISETTINGSDIALOG\n"
                "  show LBLIB\n"
                "  press PBOK\n"
                "dialog OXSLPICKDIALOG\n"
                "  show TVOBS\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS \"" +
                std::string(c.light) +
                "\"\n"
                "  press PBOK\n");
    for (const char* f : {"OXIDB.IPC", "OXICAD.IPC"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(project.make(p)) << dump(p);

    // The set-up: the drawing groups the drawing manager's settings name, in
    // the project's data language; the edition's supply.
    const auto groups = tableRecords(project.folder + "/DWGMAN.DBF", {"OZ", "DESCR"}, true);
    ASSERT_FALSE(groups.empty()) << dump(p);
    EXPECT_EQ(groups.front(), std::string("00101|") + c.group) << dump(p);
    EXPECT_EQ(projectDefault(project.folder, "3PVoltage"), c.voltage3P)
        << fs::readFile(project.folder + "/OXDEFAULTS.INI").value_or("(none)");

    // The CAD side saves its drawing in the project and registers it (786).
    std::ofstream(project.folder + "/EG.dwg", std::ios::binary) << "AC1032";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"EG", project.folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    const auto drawings = tableRecords(project.folder + "/PLAN_LIS.DBF", {"OZ", "ART", "NR"}, true);
    ASSERT_EQ(drawings.size(), 1u) << dump(p);
    EXPECT_EQ(drawings[0], "01|IN|1") << dump(p);

    // The drawing manager (787) lists it in its group.
    const cadsim::ProjectSync sync{project.folder, "EG", "IN"};
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(787)) << dump(p);
    std::string listed, tree;
    for (const auto& s : p.shown("control")) {
        if (s.size() > 3 && s[1] == "DWGXMANDIALOG" && s[2] == "LVDWGS") listed = s[3];
        if (s.size() > 3 && s[1] == "DWGXMANDIALOG" && s[2] == "TVSTRUCT") tree = s[3];
    }
    EXPECT_NE(listed.find("IN-0001"), std::string::npos) << listed << dump(p);
    EXPECT_NE(tree.find(c.group), std::string::npos) << tree << dump(p);

    // The CAD side opens the drawing and asks for its settings (703) with
    // the drawing's settings object: they find the library the project works
    // with, no box that the project's library is missing.
    auto open = p.cad().client().OpenDWG(project.folder + "/EG.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(open.result() == automation::Value(true)) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(703)) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3) shown[s[1] + "." + s[2]] = unescape(s[3]);
    EXPECT_NE(shown["OXISETTINGSDIALOG.LBLIB"].find(c.library), std::string::npos) << dump(p);

    // The symbol chooser (702) opens on the installation's first library,
    // which the project then names, and hands the CAD side the light picked.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(702)) << dump(p);
    for (const auto& s : p.shown("control"))
        if (s.size() > 3) shown[s[1] + "." + s[2]] = unescape(s[3]);
    EXPECT_NE(shown["OXSLPICKDIALOG.TVOBS"].find(c.library), std::string::npos) << dump(p);
    const auto inserted = p.cad().readAnswer();
    EXPECT_EQ(inserted.status, "TERMINATE") << dump(p);
    EXPECT_GE(inserted.parameters.size(), 7u) << dump(p);
    EXPECT_EQ(profile::getString(project.folder + "/MVLT.INI", "SymLib", "Current", ""), "002");

    // The room manager's explorer (the CAD side opens the manager on the
    // drawing): a building, a storey and two rooms of the user's own.
    const std::string storey = std::string("\"[ 1. 1]  ") + c.storey + "\"";
    p.setScript(project.script + buildingcase::bmExplorerScript("") +
                "dialog OSYSTEMDIALOG\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM \"[ 1]  " +
                c.building +
                "\"\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                storey +
                "\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                storey +
                "\n"
                "  press PBNEW\n"
                "  show TVOSYSTEM\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR " +
                scriptWord(c.building) +
                "\n"
                "  press PBOK\n"
                "  next\n"
                "  set SLEDESCR " +
                scriptWord(c.storey) +
                "\n"
                "  set SLESHORTCUT 4.5\n"
                "  press PBOK\n"
                "dialog OXBMNEWUDADIALOG\n"
                "  set SLEDESCR 1.01\n"
                "  set SLESHORTCUT " +
                scriptWord(c.rooms[0]) +
                "\n"
                "  press PBOK\n"
                "  next\n"
                "  set SLEDESCR 1.02\n"
                "  set SLESHORTCUT " +
                scriptWord(c.rooms[1]) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p, sync)) << dump(p);
    EXPECT_EQ(tableRecords(project.folder + "/OXOBS.DBF", {"OZ", "DESCR", "SHORTCUT"}, true),
              (std::vector<std::string>{
                  std::string("00101|") + c.building + "|", std::string("0010101|") + c.storey + "|4.5",
                  std::string("001010101|1.01|") + c.rooms[0], std::string("001010102|1.02|") + c.rooms[1]}))
        << dump(p);

    // The CAD side places three lights of the kind chosen, two in the first
    // room and one in the second, and hands them over (995, SAVEOBJECTS).
    ASSERT_GE(inserted.parameters.size(), 7u);
    const std::string symbol = inserted.parameters[6];
    const bool us = std::string(c.edition) == "US";
    // Places in the drawing unit the drawing settings gave: metres, in the
    // US edition feet.
    const auto at = [us](double x, double y) {
        const double k = us ? 1 / 0.3048 : 1.0;
        return fmt::format("{:.6f},{:.6f},0", x * k, y * k);
    };
    struct Placed {
        const char* handle;
        double x, y;
        const char* room;
    };
    const Placed lights[] = {{"5A0", 2, 2, "010101"}, {"5A1", 6, 2, "010101"}, {"5A2", 6, 6, "010102"}};
    std::vector<cadsim::ObjectProperties> placed;
    for (const Placed& l : lights)
        placed.push_back(
            {{1, "oxISym"}, {2, l.handle}, {3, symbol}, {5, at(l.x, l.y)}, {8, l.room}, {9, at(l.x, l.y)}});
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", placed));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(995)) << dump(p);

    // Their text (708).
    p.setScript(project.script +
                "dialog OXPROPDIALOG\n"
                "  set SLETEXT " +
                scriptWord(c.lightText) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", placed));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"027"}, sync));
    ASSERT_TRUE(p.service(708)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "JOB") << dump(p);
    int withText = 0;
    if (const auto written = cadsim::CadSim::readObjects("OXICAD.IPC"))
        for (const auto& o : *written)
            for (const auto& [tag, value] : o)
                if (tag == 370 && value == c.lightText) ++withText;
    EXPECT_EQ(withText, 3) << dump(p);

    // The cable manager (506): the cabling system's board and its line
    // through "OB1/OB3", then the line's cables, "> Verbinden" picking the
    // lights in the drawing.
    p.setScript(project.script +
                "dialog OXCMDIALOG\n"
                "  press PBSTRUCT\n"
                "  show TVSYSTEM\n"
                "  set TVSYSTEM 0101\n"
                "  press PBCNEW\n"
                "  press PBCLLINE\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                scriptWord(std::string("[ 1]  ") + c.board) +
                "\n"
                "  press PBNEW\n"
                "  show TVOSYSTEM\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR " +
                scriptWord(c.board) +
                "\n"
                "  press PBOK\n"
                "  next\n"
                "  set SLEDESCR " +
                scriptWord(c.line) +
                "\n"
                "  press PBOK\n"
                "dialog OXCMCABLEPROPSDIALOG\n"
                "  show LBSYSTEM\n"
                "  show LBVA\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto pick = p.cad().readAnswer();
    ASSERT_EQ(pick.status, "JOB") << dump(p);
    ASSERT_FALSE(pick.parameters.empty());
    EXPECT_EQ(pick.parameters[0], "PICK") << dump(p);
    p.setScript(project.script +
                "dialog OXCMDIALOG\n"
                "  show LVC\n"
                "  show LVSYSTEMPROPS\n"
                "  press PBCLOSE\n");
    auto back = p.cad().answerJob({"5A0", "5A1", "5A2"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_EQ(tableRecords(project.folder + "/CMSTRUCT.DBF", {"OZ", "DESCR"}, true),
              (std::vector<std::string>{std::string("01001|") + c.board, std::string("0100101|") + c.line}))
        << dump(p);
    // Two cables of 4 m each, 8 m on the line, in the edition's unit.
    std::map<std::string, std::string> cm;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3 && s[1] == "OXCMDIALOG") cm[s[2]] = unescape(s[3]);
    const std::string noMethod = std::string(c.edition) == "DE" ? "ohne Verlegungsart" : "no installation method";
    EXPECT_EQ(cm["LVC"], std::string(c.line) + "-001;NYM-J;3x1,5;" + noMethod + ";" + c.cableLength + ";|" + c.line +
                             "-002;NYM-J;3x1,5;" + noMethod + ";" + c.cableLength + ";")
        << dump(p);
    EXPECT_NE(cm["LVSYSTEMPROPS"].find(c.lineLength), std::string::npos) << cm["LVSYSTEMPROPS"];
    // The result manager (785): the drawing into its list, then the bill of
    // materials, the cable run list, the device list and the room book, each
    // as the workbook its output dialog writes first.
    p.setScript(project.script + "file " + scriptWord(project.folder + "/EG.TDB") +
                "\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(785)) << dump(p);
    std::string resultDrawings;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3 && s[1] == "OXMDIALOG" && s[2] == "LVDWGS") resultDrawings = unescape(s[3]);
    EXPECT_NE(resultDrawings.find("EG"), std::string::npos) << dump(p);
    struct Output {
        const char* button;
        std::string dialogs;
    };
    const Output outputs[] = {
        {"PBSTKL", ""},
        {"PBKABZL", "dialog OXMKABZLDIALOG\n  press PBOK\n"},
        {"PBGL", "dialog OXMKABZLDIALOG\n  press PBOK\n"},
        {"PBRB", "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\n"},
    };
    std::map<std::string, std::string> documents;  // by button: every cell's text
    for (const Output& o : outputs) {
        const auto before = workbooksBelow(project.folder);
        p.setScript(project.script + o.dialogs +
                    "box 6\n"
                    "box 1 .xlsx\n"
                    "dialog OXREPORTSDIALOG\n"
                    "  show LBREPS\n"
                    "  press PBOK\n"
                    "dialog OXMDIALOG\n"
                    "  press " +
                    o.button + "\n  press PBCLOSE\n");
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
        ASSERT_TRUE(p.service(785, 60000)) << o.button << dump(p);
        for (const auto& w : workbooksBelow(project.folder))
            if (!before.count(w)) documents[o.button] += w + "\n" + workbookText(w);
    }
    // Every device, cable and length (in the edition's unit), under the
    // project's own names and in the edition's language.
    const std::string light = c.light, cable = "NYM-J 3x1,5|" + noMethod + "|";
    const std::string board = std::string(c.board) + "|" + c.line + "|";
    const std::map<std::string, std::vector<std::string>> rows = {
        {"PBSTKL", {c.bomTitle, light + "|3|58|", cable + c.total + "|0|"}},
        {"PBKABZL",
         {c.runListTitle,
          board + c.line + "-001|NYM-J 3x1,5|.01|1.01|" + light + "|.02|1.01|" + light + "|" + noMethod + "|" +
              c.length + "|",
          std::string(c.line) + "-002|NYM-J 3x1,5|.02|1.01|" + light + "|.03|1.02|" + light + "|" + noMethod + "|" +
              c.length + "|",
          "NYM-J 3x1,5|" + std::string(c.total) + "|"}},
        {"PBGL",
         {c.deviceListTitle, board + ".01|1.01|" + light + "|58|0|", ".02|1.01|" + light + "|58|0|",
          ".03|1.02|" + light + "|58|0|", board + light + "|3|174|0|"}},
        {"PBRB",
         {c.roomBookTitle, "1.01|" + std::string(c.rooms[0]) + "|" + light + "|58|",
          "1.02|" + std::string(c.rooms[1]) + "|" + light + "|58|"}},
    };
    for (const auto& [button, lines] : rows) {
        const std::string& text = documents[button];
        ASSERT_FALSE(text.empty()) << button << " wrote no workbook" << dump(p);
        for (const auto& line : lines)
            EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text;
        // Nothing of the demo: its boards, lines and rooms.
        for (const char* demo : {"UV-EG", "UV-OG", "DB-GF", "Beleuchtung EG", "Büro", "Office", "Lager", "Store room"})
            EXPECT_EQ(text.find(demo), std::string::npos) << demo << "\n" << text;
        if (std::string(c.edition) != "DE") EXPECT_EQ(germanWordsIn(text), std::vector<std::string>{}) << text;
    }
    // US: the project's own panel in the power system (the cable manager's
    // "OB1/OB3" on it opens the panel manager), its schedule from the result
    // manager at the supply the new project got, 120/208 V.
    if (us) {
        p.setScript(project.script +
                    "dialog OXCMDIALOG\n"
                    "  set CBSYSTEM Power\n"
                    "  press PBSTRUCT\n"
                    "  show TVSYSTEM\n"
                    "  press PBCLOSE\n"
                    "dialog PANELMANDIALOG\n"
                    "  press PBNEW\n"
                    "  press PBOK\n"
                    "dialog PANELPROPDIALOG\n"
                    "  set SLEOZ 1\n"
                    "  set SLEDESCR LP-H\n"
                    "  press PBOK\n");
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
        ASSERT_TRUE(p.service(506)) << dump(p);
        EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
        const auto panels = tableRecords(project.folder + "/CMSTRUCT.DBF", {"OZ", "DESCR"}, true);
        EXPECT_NE(std::find(panels.begin(), panels.end(), "02001|LP-H"), panels.end()) << dump(p);

        const auto before = workbooksBelow(project.folder);
        p.setScript(project.script +
                    "dialog OXMDIALOG\n"
                    "  press PBGL_BSF\n"
                    "  press PBCLOSE\n"
                    "dialog PANELSELECTDIALOG\n"
                    "  show LVPANELS\n"
                    "  press PBOK\n"
                    "dialog PANELPRINTOPTIONSDIALOG\n"
                    "  press PBOK\n"
                    "box 1 .xlsx\n"
                    "file " +
                    scriptWord(p.layout().data() + "/METADATA/US42.PSF") + "\n");
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
        ASSERT_TRUE(p.service(785, 60000)) << dump(p);
        std::string schedule;
        for (const auto& w : workbooksBelow(project.folder))
            if (!before.count(w)) schedule += w + "\n" + workbookText(w);
        for (const char* line : {"[LP_H]", "Panel Schedule|", "Panel:|LP-H|Additional A:|0|",
                                 "Voltage:|208, 3ph 120, 1ph|Additional C:|0|"})
            EXPECT_NE(schedule.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << schedule;
        EXPECT_EQ(germanWordsIn(schedule), std::vector<std::string>{}) << schedule;
    }
    // The English editions: the board the user cabled is a panel too, its
    // line a circuit on slot 1 with the three lights' load, 174 W: 1.45 A at
    // the US 120 V, 0.76 A at the UK 230 V.
    if (std::string(c.edition) != "DE") {
        const std::string book = project.folder + "/Panel_Schedule.xlsx";
        std::filesystem::remove(book);
        p.setScript(project.script +
                    "dialog OXMDIALOG\n"
                    "  press PBGL_BSF\n"
                    "  press PBCLOSE\n"
                    "dialog PANELSELECTDIALOG\n"
                    "  set CBSYSTEM \"Installation bus\"\n"
                    "  show LVPANELS\n"
                    "  press PBOK\n"
                    "dialog PANELPRINTOPTIONSDIALOG\n"
                    "  press PBOK\n"
                    "box 1 .xlsx\n"
                    "file " +
                    scriptWord(p.layout().data() + "/METADATA/US42.PSF") + "\n");
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
        ASSERT_TRUE(p.service(785, 60000)) << dump(p);
        std::string boards;
        for (const auto& s : p.shown("control"))
            if (s.size() > 3 && s[1] == "PANELSELECTDIALOG" && s[2] == "LVPANELS") boards = unescape(s[3]);
        EXPECT_NE(boards.find(c.board), std::string::npos) << dump(p);
        ASSERT_TRUE(std::filesystem::exists(book)) << dump(p);
        const std::string board = workbookText(book);
        EXPECT_EQ(board.rfind("[DB_Hall]\n", 0), 0u) << board;
        EXPECT_NE(board.find("\nPanel:|DB-Hall|"), std::string::npos) << board;
        const auto at = board.find(std::string("\n") + c.line + "|");
        ASSERT_NE(at, std::string::npos) << board;
        const std::string slot = board.substr(at + 1, board.find('\n', at + 1) - at - 1);
        EXPECT_EQ(slot.substr(0, slot.find("|1|2|")),
                  std::string(c.line) + (us ? "|-|1|174.00|1.45" : "|-|1|0.17|0.76"))
            << board;
        EXPECT_EQ(germanWordsIn(board), std::vector<std::string>{}) << board;
    }

    // No box said that a library is missing; the first box said what the
    // project leaves to the user, once.
    int notices = 0;
    for (const auto& b : p.shown("box")) {
        const std::string text = b.size() > 2 ? unescape(b[2]) : "";
        EXPECT_EQ(text.find("(001)"), std::string::npos) << text;
        if (text.find(c.notice) != std::string::npos) ++notices;
    }
    EXPECT_EQ(notices, 1) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramNewProject,
                         ::testing::Values(EditionCase{"DE",
                                                       "Installationspläne",
                                                       "",
                                                       "Elektro",
                                                       "Deckenleuchte",
                                                       "Verlegearten",
                                                       "Nordhalle",
                                                       "Hallenebene",
                                                       {"Montage", "Prüffeld"},
                                                       "Hallenleuchte",
                                                       "UV-Halle",
                                                       "Licht Halle",
                                                       "4.00",
                                                       ";Länge [m]:;8.00;",
                                                       "4",
                                                       "8",
                                                       "Stückliste|",
                                                       "Kabelzugliste|",
                                                       "Geräteliste|",
                                                       "Raumbuch|"},
                                           EditionCase{"US",
                                                       "Installation drawings",
                                                       "208",
                                                       "Electrical",
                                                       "Ceiling light",
                                                       "installation methods",
                                                       "North hall",
                                                       "Hall level",
                                                       {"Assembly", "Test bay"},
                                                       "Hall light",
                                                       "DB-Hall",
                                                       "Hall lighting",
                                                       "13:1 7/16",
                                                       ";Length [ft:in]:;26:2 7/8;",
                                                       "13.12",
                                                       "26.24",
                                                       "Bill of materials|",
                                                       "Cable run list|",
                                                       "Device list|",
                                                       "Room book|"},
                                           EditionCase{"UK",
                                                       "Installation drawings",
                                                       "",
                                                       "Electrical",
                                                       "Ceiling light",
                                                       "installation methods",
                                                       "North hall",
                                                       "Hall level",
                                                       {"Assembly", "Test bay"},
                                                       "Hall light",
                                                       "DB-Hall",
                                                       "Hall lighting",
                                                       "4.00",
                                                       ";Length [m]:;8.00;",
                                                       "4",
                                                       "8",
                                                       "Bill of materials|",
                                                       "Cable run list|",
                                                       "Device list|",
                                                       "Room book|"}),
                         [](const ::testing::TestParamInfo<EditionCase>& i) { return std::string(i.param.edition); });

}  // namespace
}  // namespace tamo::harness

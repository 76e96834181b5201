// The drawing-number list in the running program: the German edition lists
// the demo project's numbers of its register, finds a number, opens a
// number's drawing in CAD by a double click (a drawing of another project
// makes that project current) and writes the list through the output dialog
// of group 3; the customer edition lists its own register with building and
// group.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The text a run's "show" line logged for a control of a dialog (the last one).
std::string shownControl(const Program& p, const std::string& dialog, const std::string& control) {
    std::string text;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == dialog && c.at(2) == control) text = unescape(c.at(3));
    return text;
}

// The project the program works in, as its window's caption names it.
std::string captionProject(Program& p) {
    const std::string c = p.cad().caption();
    const auto at = c.rfind("   [");
    return at == std::string::npos || c.back() != ']' ? std::string() : c.substr(at + 4, c.size() - at - 5);
}

// The project the program works in, as it tells the CAD side.
std::string currentProject(const Program& p) {
    const auto bytes = fs::readFile(p.layout().temp() + "/TAMOPATH.DAT");
    std::string dir = bytes ? *bytes : std::string();
    while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r')) dir.pop_back();
    return cp::toUtf8(dir, cp::CodePage::CP1252);  // the file is in the Windows code page
}

// A project of the user's own beside the demo, made as a user makes it: the
// navigator makes "Zweit", the CAD side saves its drawing IN-0001 there and
// registers it (786), its project page (791) gives it the number 1002 and the
// name "Lagerhalle", and the drawing manager gives the drawing its register
// number, which the new-number dialog proposes from the project's number.
void registerProjectThroughTheProgram(Program& p, const NewProject& made) {
    p.setScript(made.script +
                "dialog DGNREGDIALOG\n"
                "  press PBOK\n"
                "dialog KXSETDIALOG\n"
                "  set SLEPROJEKTNUMMER 1002\n"
                "  set SLEPROJEKTBEZ Lagerhalle\n"
                "  press PBOK\n"
                "dialog DWGMANDIALOG\n"
                "  set LVDWG IN-0001\n"
                "  press PBZVNEW\n"
                "  press PBZVSAVE\n"
                "  show SLEINTERN\n"
                "  press PBCLOSE\n"
                "dialog ZLNEWDIALOG\n"
                "  show SLEDWGNR\n"
                "  press PBOK\n");
    ASSERT_TRUE(made.make(p)) << dump(p);
    // The CAD side saves the demo's ground floor as the new project's drawing.
    stdfs::copy_file(p.layout().projects() + "/Demo/in-0001.dwg", made.folder + "/in-0001.dwg");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"in-0001", made.folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(791)) << dump(p);
    ASSERT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    ASSERT_TRUE(p.shown("fail").empty()) << dump(p);
    ASSERT_EQ(shownControl(p, "ZLNEWDIALOG", "SLEDWGNR"), "1002-IN-0001") << dump(p);
    ASSERT_EQ(shownControl(p, "DWGMANDIALOG", "SLEINTERN"), "1002-IN-0001") << dump(p);
    p.shownFromHere();
}

TEST(ProgramDrawingNumberList, GermanRegisterListsSearchesOpensInCadAndWritesTheWorkbook) {
    Program p("drawingnumberlist", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGLISTDIALOG\n"
                "  show TVPROJECT\n"
                "  show LVDWG\n"
                "  set SLESEEK SO-0001\n"
                "  press PBSEEK\n"
                "  show PBSEEK\n"
                "  show PBCAD\n"
                "  open LVDWG 1001-IN-0001\n"
                "  show ERRMSG\n"
                "  press PBEXCEL\n"
                "  press PBCLOSE\n"
                "dialog OXREPORTSDIALOG\n"
                "  show LBREPS\n"
                "  set LBREPS Zeichnungsnummern\n"
                "  press PBOK\n");
    // The drawing opens in AutoCAD, which the program finds by its title.
    p.setCadTitle("AutoCAD 2004 - [Zeichnung1.dwg]");
    const std::string script = p.script();
    ASSERT_TRUE(p.start()) << p.problem();
    // A second project with one drawing, registered under its own number.
    const NewProject made = newProject(p, "Zweit");
    const std::string other = made.folder;
    ASSERT_NO_FATAL_FAILURE(registerProjectThroughTheProgram(p, made));
    p.setScript(script);
    for (const char* service : {"AutoCAD.r15.DDE", "AutoCAD.r16.DDE"})
        ASSERT_TRUE(p.serveDde(service, "System")) << dump(p);
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto shown = classes(p);
    ASSERT_NE(std::find(shown.begin(), shown.end(), "DWGLISTDIALOG"), shown.end()) << dump(p);

    // The demo project's item and its three numbers, the first index of the
    // first number replaced by the current one.
    EXPECT_NE(shownControl(p, "DWGLISTDIALOG", "TVPROJECT").find("1001"), std::string::npos) << dump(p);
    const std::string rows = shownControl(p, "DWGLISTDIALOG", "LVDWG");
    for (const char* number : {"1001-IN-0001", "1001-IN-0002", "1001-SO-0001"})
        EXPECT_NE(rows.find(number), std::string::npos) << number << dump(p);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '|'), 2) << dump(p);
    // The search found its number: the next press searches on, and the hit's
    // row is the one selection that opens in CAD (by a double click; the
    // button itself is hidden).
    EXPECT_EQ(shownControl(p, "DWGLISTDIALOG", "PBSEEK"), "&Weitersuchen") << dump(p);
    bool cadEnabled = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "PBCAD") cadEnabled = std::find(c.begin(), c.end(), "disabled") == c.end();
    EXPECT_TRUE(cadEnabled) << dump(p);
    // The double click: no complaint, and the CAD side was asked to open the
    // drawing of the demo project.
    EXPECT_EQ(shownControl(p, "DWGLISTDIALOG", "ERRMSG"), "") << dump(p);
    bool openAsked = false;
    for (const auto& command : p.cad().ddeCommands())
        if (command.find("oxOpen") != std::string::npos || command.find("oxMDIOpen") != std::string::npos)
            openAsked = true;
    EXPECT_TRUE(openAsked) << dump(p);
    // The exchange file names the command and the drawing's file.
    const auto request = p.cad().readAnswer();
    ASSERT_GE(request.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(request.parameters[0], "_OXOPEN");
    EXPECT_EQ(stdfs::path(request.parameters[1]), stdfs::path(demo) / "in-0001.dwg");

    // "-> &Excel": the output dialog of group 3, the German register's list
    // written into the project's workbook.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OXREPORTSDIALOG"), shown.end()) << dump(p);
    EXPECT_NE(shownControl(p, "OXREPORTSDIALOG", "LBREPS").find("Zeichnungsnummern"), std::string::npos) << dump(p);
    const std::string book = demo + "/Zeichnungsliste.xlsx";
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    for (const char* cell :
         {"cell A3|s|Z-Nr.|", "cell A4|s|1001-IN-0001|", "cell A5|s|1001-IN-0002|", "cell A6|s|1001-SO-0001|",
          "cell B4|s|Erdgeschoss Installation|", "cell C4|s|B|", "cell E4|s|mk|"})
        EXPECT_NE(out.out.find(cell), std::string::npos) << cell << "\n" << out.out;
    EXPECT_EQ(out.out.find("cell A7|"), std::string::npos) << out.out;
    // The user was told where the workbook is.
    bool told = false;
    for (const auto& b : p.shown("box")) told = told || b.at(2) == "Das Dokument wurde geschrieben:\r\n" + book;
    EXPECT_TRUE(told) << dump(p);
    // A drawing of the current project leaves it current.
    EXPECT_EQ(captionProject(p), demo) << dump(p);

    // A drawing of another project: opening it makes that project current.
    p.setScript(
        "box 6 Query\n"
        "box 6 Einrichten\n"
        "dialog DWGLISTDIALOG\n"
        "  set TVPROJECT \"1002 Lagerhalle\"\n"
        "  show LVDWG\n"
        "  open LVDWG 1002-IN-0001\n"
        "  show ERRMSG\n"
        "  press PBCLOSE\n");
    ASSERT_TRUE(p.cad().command("ZVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(shownControl(p, "DWGLISTDIALOG", "ERRMSG"), "") << dump(p);
    EXPECT_EQ(stdfs::path(p.cad().readAnswer().parameters.at(1)), stdfs::path(other) / "in-0001.dwg") << dump(p);
    EXPECT_EQ(currentProject(p), other) << dump(p);
    EXPECT_EQ(captionProject(p), other) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramDrawingNumberList, CustomerEditionListsItsRegisterWithBuildingAndGroup) {
    Program p("drawingnumberlistzuv", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog DWGLISTDIALOG\n"
        "  show TVPROJECT\n"
        "  show LVDWG\n"
        "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("DWGLISTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    ASSERT_EQ(classes(p), std::vector<std::string>{"DWGLISTDIALOG"}) << dump(p);
    // The order (its parts folded below it) is chosen; its list holds every
    // number of it, each with its part under "Geb." and its group under "Gruppe".
    EXPECT_EQ(shownControl(p, "DWGLISTDIALOG", "TVPROJECT"), "1001 Bürohaus") << dump(p);
    const std::string rows = shownControl(p, "DWGLISTDIALOG", "LVDWG");
    EXPECT_NE(rows.find("1 HDL A 2 0001"), std::string::npos) << dump(p);
    EXPECT_NE(rows.find(";001;EL"), std::string::npos) << dump(p);
    EXPECT_NE(rows.find(";002;EL"), std::string::npos) << dump(p);
    EXPECT_FALSE(p.keepPictures().empty());
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

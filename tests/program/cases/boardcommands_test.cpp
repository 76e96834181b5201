// The commands of the distribution manager in the real program, opened as
// the menu choice "Verteiler-Manager einpolig" opens it on the demo boards:
// the circuit list commands, automatic labelling, the configuration and
// "> Kabel-Manager" with the transfer into the power-cabling structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/automation/bus.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::vector<std::string> controlsShown(const Program& p, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() >= 4 && c[2] == name) out.push_back(unescape(c[3]));
    return out;
}

// The items of one system of a structure table.
std::vector<std::string> itemsOf(const std::string& file, const std::string& system) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(file, dbf::Share::Shared)) return {"<not readable>"};
    for (t.goTop(); !t.eof(); t.skip(1))
        if (!t.deleted() && t.getString("OZ", true).rfind(system, 0) == 0) out.push_back(t.getString("OZ", true));
    std::sort(out.begin(), out.end());
    return out;
}

// The power cabling: system 001 of the cable manager's systems, added to
// the cabling settings the configuration manager handed to the desktop's
// text editor (the file it names), as the user types it there.
void addPowerCablingSystem(const std::string& opened) {
    std::string ini = opened;
    while (!ini.empty() && (ini.back() == '\n' || ini.back() == '\r')) ini.pop_back();
    ASSERT_NE(ini.find("OXCM.INI"), std::string::npos) << ini;
    std::string text = tamo::testsupport::readAll(ini);
    const auto at = text.find("HowMany=2");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 9, "HowMany=3");
    text +=
        "\r\n[OSYSTEM3]\r\nOZ=001\r\nDescr=Starkstrom\r\nLevels=2\r\nOZMask=111222\r\n"
        "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Stromkreis\r\n";
    ASSERT_TRUE(fs::writeFileAtomic(ini, text, false)) << ini;
}

// The power cabling's distribution point, entered as its user enters it once
// the project is chosen: the cable manager on the demo's first drawing, its
// system chosen and the structure button's explorer. Then the busbar's
// circuit 1 renumbered in the board manager out of the way of the board's
// first: without symbol master data every circuit becomes a line.
void enterPowerCabling(Program& p, const std::string& demo) {
    const std::string script = p.script();
    p.setScript(
        "dialog OXCMDIALOG\n  set CBSYSTEM Starkstrom\n  press PBSTRUCT\n  press PBCLOSE\n"
        "dialog OSYSTEMDIALOG\n  set TVOSYSTEM 0\n  press PBNEW\n  press PBOK\n"
        "dialog OBNEWDIALOG\n  set SLEOZ 001\n  set SLEDESCR \"UV Keller\"\n  press PBOK\n"
        "dialog UVMANDIALOG\n  set TVSTRUCT 00101\n  set SLESTRKRNR 9\n  press PBSAVE\n  set TVSTRUCT 001\n"
        "  press PBCLOSE\n"
        "box 6\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    ASSERT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(itemsOf(demo + "/CMSTRUCT.DBF", "001"), std::vector<std::string>{"001001"}) << dump(p);
    const auto circuits = tableRecords(demo + "/UVDATA1P.DBF", {"OBOZ1", "STRKRNR"}, true);
    EXPECT_NE(std::find(circuits.begin(), circuits.end(), "00101  0001|9"), circuits.end()) << dump(p);
    p.setScript(script);
    p.shownFromHere();
}

TEST(ProgramBoardCommands, ListCommandsConfigurationAndTransferFromTheWindowButtons) {
    Program p("boardcommands");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Einrichten\nbox 6 Anfrage\nbox 6 Query\n"
        "dialog DWGXMANSETINDEXDIALOG\n  press PBCLOSE\n"
        "dialog CONFIGMANDIALOG\n  set LVINIFILES Kabel-Manager\n  press PBEDIT\n  press PBCANCEL\n"
        "dialog UVMANCFGDIALOG\n  check CBADJUSTPHASE 0\n  press PBOK\n"
        "dialog UVMANBACKDIALOG\n  show LBUV\n  show LVBACK\n  press PBOK\n  show LVBACK\n  press PBCANCEL\n"
        "dialog UVMANDIALOG\n"
        "  show LVDATA\n  press PBCOPY\n  press PBPASTE\n  show LVDATA\n  press PBSTRKRPLUS\n  show SLESTRKRNR\n"
        "  press PBAUTOATT\n  press PBCONFIG\n  press PBCM\n  show ERRMSG\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("CFGMANEVENT")) << dump(p);
    ASSERT_TRUE(automation::processEventsUntil([&] { return !p.opened().empty(); }, 5000)) << dump(p);
    addPowerCablingSystem(p.opened());
    ASSERT_NO_FATAL_FAILURE(enterPowerCabling(p, demo));
    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    const auto shown = classes(p);
    for (const char* c : {"UVMANDIALOG", "UVMANCFGDIALOG", "UVMANBACKDIALOG"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), c), shown.end()) << c << dump(p);
    for (const auto& b : p.shown("box")) EXPECT_EQ(b.at(2).find("nicht freigeschaltet"), std::string::npos) << dump(p);

    // Copy and paste: one circuit more in the list.
    const auto lists = controlsShown(p, "LVDATA");
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    EXPECT_EQ(std::count(lists[1].begin(), lists[1].end(), '|'), std::count(lists[0].begin(), lists[0].end(), '|') + 1)
        << lists[0] << "\n"
        << lists[1];
    // The pasted copy of circuit 4 is current; "Strkr +" makes it 5.
    EXPECT_EQ(controlsShown(p, "SLESTRKRNR"), std::vector<std::string>{"5"}) << dump(p);

    // The configuration wrote its keys.
    std::string oxv = p.layout().data() + "/METADATA/OXV.INI.R4.3";
    if (stdfs::exists(demo + "/OXV.INI.R4.3")) oxv = demo + "/OXV.INI.R4.3";
    EXPECT_EQ(profile::getString(oxv, "Attribs", "AdjustPhase", "?"), "0") << oxv;
    EXPECT_EQ(profile::getString(oxv, "Attribs", "AdjustBMKZ", "?"), "1") << oxv;

    // The reconciliation offered the distribution point and the transfer
    // added the board's lines below it.
    const auto target = controlsShown(p, "LBUV");
    ASSERT_FALSE(target.empty()) << dump(p);
    EXPECT_NE(target[0].find("UV Keller"), std::string::npos) << target[0];
    const auto rows = controlsShown(p, "LVBACK");
    ASSERT_EQ(rows.size(), 2u) << dump(p);
    // The demo's lighting and feeder circuits (2, 3) keep the numbers of their
    // last transfer; none of their lines is in this system yet. The coupling
    // (4) and its pasted copy (5) feed the busbar and are no lines.
    EXPECT_EQ(rows[0],
              ";1;0;;1;;automatisch hinzufügen|;2;2;;2;;automatisch hinzufügen|"
              ";3;3;;3;;automatisch hinzufügen|;9;0;;9;;automatisch hinzufügen");
    EXPECT_EQ(rows[1],
              ";1;1;x;1;x;keine Aktion|;2;2;x;2;x;keine Aktion|;3;3;x;3;x;keine Aktion|;9;9;x;9;x;keine Aktion");
    EXPECT_EQ(itemsOf(demo + "/CMSTRUCT.DBF", "001"),
              (std::vector<std::string>{"001001", "001001001", "001001002", "001001003", "001001009"}));
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "Kopieren ..." chooses the source project in the navigator and then the
// board in the item chooser; "OB1/OB3" opens the explorer on the board
// structure.
TEST(ProgramBoardCommands, CopyAndStructureButtonsReachTheNavigatorAndTheExplorer) {
    Program p("boardcopy");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Einrichten\n"
        "dialog PROJECTNAVDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "dialog OSYSTEMPICKDIALOG\n  escape\n"
        "dialog UVMANDIALOG\n  press PBCOPYPROJECT\n  press PBSTRUCT\n  show TVSTRUCT\n  press PBCLOSE\n"
        "dialog OSYSTEMDIALOG\n  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    const auto shown = classes(p);
    // The copy's project choice opens the navigator (the project itself came from the CAD side).
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "PROJECTNAVDIALOG"), 1) << dump(p);
    int notAvailable = 0;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("freigeschaltet") != std::string::npos) ++notAvailable;
    EXPECT_EQ(notAvailable, 0) << dump(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "OSYSTEMPICKDIALOG"), 1) << dump(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "OSYSTEMDIALOG"), 1) << dump(p);
    // Nothing changed: the demo boards as before.
    EXPECT_EQ(controlsShown(p, "TVSTRUCT"),
              std::vector<std::string>{"UV-EG Erdgeschoss|UV-OG Obergeschoss|UV-EG.1 Eingangshalle"})
        << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

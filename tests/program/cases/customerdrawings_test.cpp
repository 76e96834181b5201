// The customer drawing manager in the running program: in the ZUV edition
// the CAD side's refresh (service 731) writes the drawing-name file from the
// group lists, with the register keys of a registered installation drawing,
// and keeps rows whose drawing file is missing; the manager window gives an
// installation drawing of the German demo a new register number, and in the
// ZUV edition shows its tabs and asks the customer's number dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "drawings/customer/dwgcadfiles.h"
#include "drawings/registers/oxzl.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramCustomerDrawings, CadRefreshInTheZuvEditionWritesGroupsAndRegisterKeys) {
    Program p("customerplanlis", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/PLAN_LIS.DBF",
                              "the ZUV drawing manager numbers drawings from the customer register only: no dialog of "
                              "the edition gives a drawing a number of the general register, whose keys the refresh "
                              "reads");
    const std::string demo = p.layout().projects() + "/Demo";
    {
        // IN-0001 carries the number the demo's general register holds.
        dbf::Table list;
        ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        for (list.goTop(); !list.eof(); list.skip(1))
            if (list.getString("ART", true) == "IN" && list.getNumber("NR") == 1) {
                ASSERT_TRUE(list.putString("DWGNR", "1001-IN-0001"));
                ASSERT_TRUE(list.commit());
            }
    }
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string file = demo + "/PLAN_LIS.CAD";
    std::filesystem::remove(file);
    // The user has deleted the upper storey's drawing file beside the program.
    ASSERT_TRUE(std::filesystem::remove(demo + "/in-0002.dwg"));
    ASSERT_TRUE(p.service(731)) << dump(p);

    const auto bytes = fs::readFile(file);
    ASSERT_TRUE(bytes) << dump(p);
    const std::string& text = *bytes;
    for (const char* key : {"IN-0001=IN-0001\r\n", "IN-0002=IN-0002\r\n", "SO-0001=SO-0001\r\n", "3P-0001=3P-0001\r\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
    EXPECT_NE(text.find("[IN-0001]\r\nZV_ZNR=1001-IN-0001\r\nZV_BEZ=Erdgeschoss Installation\r\nZV_BEARB=mk\r\n"
                        "ZV_DATUM=10.05.24\r\nZV_INDEX=B\r\nZV_STATUS=2\r\n"),
              std::string::npos)
        << text;
    // The row of the missing drawing file stays.
    dbf::Table list;
    ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Shared));
    bool kept = false;
    for (list.goTop(); !list.eof(); list.skip(1))
        kept = kept || (!list.deleted() && list.getString("ART", true) == "IN" && list.getNumber("NR") == 2);
    EXPECT_TRUE(kept);
    list.close();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The text a run's "show" line logged for a control of a dialog (the last one).
std::string customerShown(const Program& p, const std::string& dialog, const std::string& control) {
    std::string text;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == dialog && c.at(2) == control) text = unescape(c.at(3));
    return text;
}

TEST(ProgramCustomerDrawings, ManagerGivesAnInstallationDrawingARegisterNumber) {
    Program p("customerdwgman", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGMANDIALOG\n"
                "  show TABVIEW\n"
                "  set LVDWG IN-0002\n"
                "  press PBZVNEW\n"
                "  press PBZVSAVE\n"
                "  show SLEINTERN\n"
                "  show PBZVNEW\n"
                "  show PBZVDEL\n"
                "  press PBCLOSE\n"
                "dialog ZLNEWDIALOG\n"
                "  show SLEDWGNR\n"
                "  set SLEDWGNR 1001-IN-0009\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::filesystem::remove(demo + "/PLAN_LIS.CAD");
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(customerShown(p, "DWGMANDIALOG", "TABVIEW"), "TABIN|TAB3P|TAB1P|TABDWG") << dump(p);
    // The demo's drawings are readable, one without a preview: no warning.
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    // The demo has no project number: the proposal starts with "-".
    EXPECT_EQ(customerShown(p, "ZLNEWDIALOG", "SLEDWGNR"), "-IN-0002") << dump(p);
    EXPECT_EQ(customerShown(p, "DWGMANDIALOG", "SLEINTERN"), "1001-IN-0009") << dump(p);
    // After the save Neu is off and Löschen on.
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "PBZVNEW" || c.at(2) == "PBZVDEL") {
            EXPECT_EQ(c.size() > 4 && c.at(4) == "disabled", c.at(2) == "PBZVNEW") << dump(p);
        }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    {
        drawings::OXZL reg(p.layout().data() + "/METADATA");
        EXPECT_TRUE(drawings::registerHolds(reg, "1001-IN-0009"));
        EXPECT_EQ(reg.ODB()->getString("FNAME", true), demo + "|IN-0002");
    }
    dbf::Table list;
    ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Shared));
    std::string dwgnr;
    for (list.goTop(); !list.eof(); list.skip(1))
        if (!list.deleted() && list.getString("ART", true) == "IN" && list.getNumber("NR") == 2)
            dwgnr = list.getString("DWGNR", true);
    EXPECT_EQ(dwgnr, "1001-IN-0009");
    const auto cad = fs::readFile(demo + "/PLAN_LIS.CAD");
    ASSERT_TRUE(cad);
    EXPECT_NE(cad->find("[IN-0002]\r\nZV_ZNR=1001-IN-0009\r\n"), std::string::npos) << *cad;
    EXPECT_NE(cad->find("IN-0001=IN-0001\r\n"), std::string::npos) << *cad;
}

// The manager's list in an English edition: every column heading in English.
TEST(ProgramCustomerDrawings, ManagerListHeadingsAreEnglishInTheUkEdition) {
    Program p("customerdwgmanuk", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGMANDIALOG\n"
                "  headers LVDWG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    std::string headers;
    for (const auto& h : p.shown("headers"))
        if (h.at(2) == "LVDWG") headers = h.at(3);
    EXPECT_EQ(headers, "Drawing no.;Drawing name;Created;Sheet;Of;Plot;Qty.;Distr.") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramCustomerDrawings, ADoubleClickOpensTheDrawingInTheRunningAutoCad) {
    Program p("customerdwgmanopen", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGMANDIALOG\n"
                "  open LVDWG IN-0001\n");
    p.setCadTitle("AutoCAD 2004 - [Zeichnung1.dwg]");
    ASSERT_TRUE(p.start()) << p.problem();
    for (const char* service : {"AutoCAD.r15.DDE", "AutoCAD.r16.DDE"})
        ASSERT_TRUE(p.serveDde(service, "System")) << dump(p);
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::filesystem::remove(demo + "/PLAN_LIS.CAD");
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    // The module is loaded into the running AutoCAD, which is asked to open
    // the drawing the exchange file names.
    bool load = false, open = false;
    for (const auto& command : p.cad().ddeCommands()) {
        load = load || command.find("load") != std::string::npos;
        open = open || command.find("oxOpen") != std::string::npos || command.find("oxMDIOpen") != std::string::npos;
    }
    EXPECT_TRUE(load) << dump(p);
    EXPECT_TRUE(open) << dump(p);
    const auto request = p.cad().readAnswer();
    ASSERT_GE(request.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(request.parameters[0], "_OXOPEN");
    EXPECT_EQ(std::filesystem::path(request.parameters[1]), std::filesystem::path(demo) / "IN-0001.DWG");
    // Written before the launch, and only then.
    EXPECT_TRUE(std::filesystem::exists(demo + "/PLAN_LIS.CAD"));
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The flag commands of the list's context menu write the drawing list under
// the row lock; the list shows the flag at once.
TEST(ProgramCustomerDrawings, ContextMenuMarksDrawingsForPlottingAndDistribution) {
    Program p("customerdwgmanflags", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGMANDIALOG\n"
                "  set LVDWG IN-0002\n"
                "  menu LVDWG \"Zum Plotten markieren\"\n"
                "  menu LVDWG \"Für Verteilung markieren\"\n"
                "  show LVDWG\n"
                "  set TABVIEW \"Verteilerpläne allpolig\"\n"
                "  set LVDWG 3P-0001\n"
                "  menu LVDWG \"Für Verteilung markieren\"\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    // The 3P page offers no distribution flag: the script's last choice fails.
    const auto fails = p.shown("fail");
    ASSERT_EQ(fails.size(), 1u) << dump(p);
    EXPECT_NE(fails[0].at(1).find("cannot menu LVDWG"), std::string::npos) << dump(p);
    EXPECT_NE(customerShown(p, "DWGMANDIALOG", "LVDWG").find("IN-0002;IN-0002.DWG"), std::string::npos) << dump(p);
    EXPECT_NE(customerShown(p, "DWGMANDIALOG", "LVDWG").find(";x;;x"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    dbf::Table list;
    ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Shared));
    std::map<std::string, std::string> flags;
    for (list.goTop(); !list.eof(); list.skip(1))
        if (!list.deleted())
            flags[list.getString("ART", true) + "-" + std::to_string(static_cast<int>(list.getNumber("NR")))] =
                list.getString("AUSGEBEN", true) + "|" + list.getString("IN_VT", true);
    EXPECT_EQ(flags["IN-2"], "x|x");
    EXPECT_EQ(flags["IN-1"], "|");
    EXPECT_EQ(flags["3P-1"], "|");
}

// A new installation drawing from the demo's prototypes, named in its
// properties, then deleted again.
TEST(ProgramCustomerDrawings, NewDrawingFromAPrototypeIsCreatedAndDeleted) {
    Program p("customerdwgmannew", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGMANDIALOG\n"
                "  press PBNEW\n"
                "  show LVDWG\n"
                "  press PBDEL\n"
                "  show LVDWG\n"
                "  press PBCLOSE\n"
                "dialog PICKCOLLECTIONDIALOG\n"
                "  show LBCOLLECTION\n"
                "  set LBCOLLECTION OG\n"
                "dialog DWGMANPROPDIALOG\n"
                "  set SLEFNAME Obergeschoss\n"
                "  press PBOK\n"
                "box 6 wirklich\n"
                "box 6 sicher\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(customerShown(p, "PICKCOLLECTIONDIALOG", "LBCOLLECTION"), "EG|OG") << dump(p);
    // Shown after the new drawing: the list holds it, named by the properties.
    std::vector<std::string> lists;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVDWG") lists.push_back(unescape(c.at(3)));
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    EXPECT_NE(lists[0].find("IN-0003;Obergeschoss.DWG"), std::string::npos) << lists[0];
    EXPECT_EQ(lists[1].find("IN-0003"), std::string::npos) << lists[1];
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_FALSE(std::filesystem::exists(demo + "/Obergeschoss.DWG"));
    dbf::Table list;
    ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Shared));
    bool row = false;
    for (list.goTop(); !list.eof(); list.skip(1))
        row = row || (!list.deleted() && list.getString("ART", true) == "IN" && list.getNumber("NR") == 3);
    EXPECT_FALSE(row);
}

TEST(ProgramCustomerDrawings, ZuvManagerShowsItsTabsAndAsksItsNumberDialog) {
    Program p("customerdwgmanzuv", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog DWGMANDIALOG\n"
        "  show TABVIEW\n"
        // The ground-floor drawing has its register entry: the upper floor's has none.
        "  set LVDWG IN-0002\n"
        "  press PBZVNEW\n"
        "  show SLEINTERN\n"
        "  press PBCLOSE\n"
        "dialog ZUVZLNEWDIALOG\n"
        "  check RBA3 1\n"
        "  check RBPC 1\n"
        "  press PBOK\n"
        "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(customerShown(p, "DWGMANDIALOG", "TABVIEW"), "TABIN|TAB3P|TABDWG") << dump(p);
    bool notice = false;
    for (const auto& b : p.shown("box")) notice = notice || b.at(2).find("nicht freigeschaltet") != std::string::npos;
    EXPECT_FALSE(notice) << dump(p);
    const auto shown = classes(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "ZUVZLNEWDIALOG"), 1) << dump(p);
    // The demo's project register entry gives the planning group "EL", then
    // the format code Din A3.
    EXPECT_EQ(customerShown(p, "DWGMANDIALOG", "SLEINTERN"), "EL30001") << dump(p);
    EXPECT_FALSE(p.keepPictures().empty());
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The index history of the shipped ZUV demo's ground-floor drawing, reached
// as a user reaches it: the drawing manager's installation page, the drawing
// chosen, "Historie". Its list has the internal history with the current
// state last, the external one on the other choice.
TEST(ProgramCustomerDrawings, ZuvDemoDrawingShowsItsIndexHistory) {
    Program p("customerindhis", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog DWGMANDIALOG\n"
        "  set LVDWG IN-0001\n"
        "  show SLEINTERN\n"
        "  show PBZVHIS\n"
        "  press PBZVHIS\n"
        "  press PBCLOSE\n"
        "dialog ZVINDHISDIALOG\n"
        "  show LVHIS\n"
        "  check RBEXTERN 1\n"
        "  show LVHIS\n"
        "  press PBOK\n"
        "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVDWGMANEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(customerShown(p, "DWGMANDIALOG", "SLEINTERN"), "A20001") << dump(p);
    std::vector<std::string> lists;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == "ZVINDHISDIALOG" && c.at(2) == "LVHIS") lists.push_back(unescape(c.at(3)));
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    // Index A archived, B the current state: two rows in the internal view.
    EXPECT_EQ(std::count(lists[0].begin(), lists[0].end(), '|'), 1) << lists[0];
    EXPECT_EQ(lists[0].rfind("A;", 0), 0u) << lists[0];
    EXPECT_NE(lists[1], lists[0]) << lists[1];
    EXPECT_FALSE(p.keepPictures().empty());
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

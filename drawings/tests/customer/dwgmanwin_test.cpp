// The customer drawing manager window over a project with drawings, files
// and a German register of the installation: tabs by edition, the last
// group, the controls by selection, the next drawing id, the flags, the
// format question, and on the pages the register entry with Neu, Speichern,
// Löschen and the date check.
#include "drawings/customer/dwgmanwin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/pv.h"
#include "data/tablechecks.h"
#include "drawings/customer/pncopydwg.h"
#include "drawings/customer/zlnewdlg.h"
#include "drawings/dwgxman.h"
#include "drawings/registers/oxzl.h"
#include "drawings/registers/zl.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/drawingfile.h"
#include "testsupport/testsupport.h"

namespace {

namespace wfs = std::filesystem;
namespace gui = tamo::gui;
using tamo::drawings::DWGMANDIALOG;
using tamo::drawings::TABDWGMANDIALOG;

// The fourth value is the drawing number in the register, not a title. With an empty fname the
// file is named by the id.
struct ManWinTestRow {
    std::string art;
    int nr = 0;
    std::string fname{};
    std::string dwgnr{};
};

class DwgManWinTest : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        tamo::setDateFormat("DD.MM.YY");
        prepare();
    }
    // The project folder with its settings and drawing list.
    void prepare() {
        // Works on the project folder valid at the moment, so a test that moves to another project
        // sets the folder first and then calls this again.
        ASSERT_TRUE(tamo::tender::KXCHECKDBS(project.string()));
        {
            tamo::tender::KXPROJEKTANGABEN pa(in("KXSET.DBF"));
            pa._XCPROJEKTNUMMER = "P-100";
            pa._XCOZMASKE = "1122PPPPI";
            ASSERT_TRUE(pa.SAVE2DB(in("KXSET.DBF")));
        }
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(project.string()));
        // Adds the field that ties a drawing to its entry in the register.
        ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE(in("PLAN_LIS.DBF"), {{"DWGNR", 'C', 30, 0}}), -1);
    }
    void TearDown() override {
        // The handlers are registered outside the fixture and would answer dialogs of the next
        // test. All are removed here, whichever of them the test has set.
        gui::test::removeDialogHandler("ZLNEWDIALOG");
        gui::test::removeDialogHandler("DWGMANPROPDIALOG");
        gui::test::removeDialogHandler("PICKCOLLECTIONDIALOG");
        gui::test::removeDialogHandler("PNCOPYDWGDIALOG");
        tamo::app::unregisterLaterDialog("ZUVZLNEWDIALOG");
        TenderEnv::TearDown();
    }
    // Writes the rows and creates a drawing file for each. The file is needed: opening the manager
    // drops rows whose file is missing. A test about a missing file therefore deletes it
    // afterwards.
    void rows(const std::vector<ManWinTestRow>& rs) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(in("PLAN_LIS.DBF"), tamo::dbf::Share::Exclusive));
        for (const auto& r : rs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", r.art));
            EXPECT_TRUE(t.putNumber("NR", r.nr));
            EXPECT_TRUE(t.putString("FNAME", r.fname));
            EXPECT_TRUE(t.putString("DWGNR", r.dwgnr));
            EXPECT_TRUE(t.putDate("ERST_DATUM", "20240115"));
            EXPECT_TRUE(t.putNumber("IST", 1));
            EXPECT_TRUE(t.putNumber("VON", 2));
            EXPECT_TRUE(t.commit());
            // Example: {"SO", 12} creates SO-0012.DWG, while a row with the fname Keller would
            // create Keller.DWG.
            touch((r.fname.empty() ? r.art + "-" + tamo::common::LEAD0(r.nr, 4) : r.fname) + ".DWG");
        }
    }
    // A readable drawing without a preview image.
    void touch(const std::string& name) const {
        // Six characters of format mark and 26 zero bytes make 32 bytes. The zero bytes are
        // written because the string carries its length; a plain literal would stop at the first
        // one.
        std::ofstream(project / name, std::ios::binary) << "AC1015" << std::string(26, '\0');
    }
    std::string rowValue(const std::string& art, int nr, const char* field) const {
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(in("PLAN_LIS.DBF"), tamo::dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (!t.deleted() && t.getString("ART", true) == art && t.getNumber("NR") == nr)
                return t.getString(field, true);
        return "<none>";
    }
    static std::vector<std::string> tabs(DWGMANDIALOG& d) {
        auto& t = d.get<gui::TabControl>("TABVIEW");
        std::vector<std::string> out;
        for (int i = 1; i <= t.pageCount(); ++i) out.push_back(t.pageName(i));
        return out;
    }
    // Positions count from 1. The page is told once, after all items are marked, so it fills its
    // fields and sets its buttons for the finished selection.
    static void select(TABDWGMANDIALOG& p, const std::vector<int>& nos) {
        auto& lv = p.get<gui::ListView>("LVDWG");
        lv.deselectAll();
        for (int n : nos) lv.selectItem(n);
        p.DISPATCHLVS();
    }
    static std::string field(TABDWGMANDIALOG& p, const char* name) { return p.get<gui::Edit>(name).text(); }
    // Creates the two empty tables of the ZUV register in the installation's folder. Tests that
    // open the manager with the ZUV edition call this first.
    void zuvRegister() const {
        for (const auto& [name, structure] : {std::pair{"ZL.DBF", tamo::drawings::ZL::registerStructure()},
                                              std::pair{"ZLHIS.DBF", tamo::drawings::ZL::historyStructure()}}) {
            tamo::dbf::Table t;
            ASSERT_TRUE(t.create((master / name).string(), structure, tamo::dbf::Share::Exclusive));
        }
    }
};

TEST_F(DwgManWinTest, TabsByEditionAndSoSetting) {
    struct Case {
        const char* edition;
        bool so;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {"DE", false, {"TABIN", "TAB3P", "TAB1P", "TABDWG"}},
        {"DE", true, {"TABIN", "TAB3P", "TAB1P", "TABSO", "TABDWG"}},
        {"ZUV", false, {"TABIN", "TAB3P", "TABDWG"}},
        {"ZUV", true, {"TABIN", "TAB3P", "TABSO", "TABDWG"}},
        {"VELSK-ST", false, {"TABIN", "TABDWG"}},
    };
    zuvRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + (c.so ? " SO" : ""));
        // Edition and SO setting are put in place before the manager is built, as it makes its
        // tabs in the constructor.
        setup->CLICENSE(c.edition);
        setIni("MVLT Settings", "DWGMAN_SHOW_SOGROUP", c.so ? "1" : "0");
        DWGMANDIALOG d(nullptr);
        ASSERT_EQ(d._XSIRC, 2);
        EXPECT_EQ(tabs(d), c.tabs);
        // Each tab shows its group's picture: IN, 3P, 1P, SO, other files.
        const char* groupTabs[] = {"TABIN", "TAB3P", "TAB1P", "TABSO", "TABDWG"};
        auto& tabControl = d.get<gui::TabControl>("TABVIEW");
        // A tab left out in this edition has page number 0 and is passed over. The picture follows
        // the group and not the place: with ZUV and SO the tab TABSO comes third but shows picture
        // 4.
        for (int g = 1; g <= 5; ++g)
            if (tabControl.pageNo(groupTabs[g - 1])) {
                EXPECT_EQ(tabControl.pageImage(groupTabs[g - 1]), g);
            }
        EXPECT_EQ(d.LSO(), c.so);
        // The SO page exists in every edition, its tab only when switched on.
        EXPECT_NE(d.page(4), nullptr);
    }
}

TEST_F(DwgManWinTest, LastGroupAndRowComeBack) {
    rows({{"IN", 1}, {"IN", 2}, {"SO", 1}});
    // The stored group 4 is the SO group, whose tab is switched off here.
    ASSERT_TRUE(setup->_XODEFAULTS->SETDEFAULT("DWGMAN_LASTGROUP", tamo::Value(4)));
    {
        // Without the SO tab the manager starts on the first.
        DWGMANDIALOG d(nullptr);
        EXPECT_EQ(d.CURRENTGROUP(), 1);
        // The second drawing is chosen and CLEANUP stores group and row. The manager opened
        // afterwards has to come up with both.
        select(*d.currentPage(), {2});
        d.CLEANUP();
    }
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("DWGMAN_LASTGROUP", tamo::Value(0)).numberOr(0), 1);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("DWGMAN_LASTDWG", tamo::Value(0)).numberOr(0), 2);
    DWGMANDIALOG d(nullptr);
    EXPECT_EQ(d.currentPage()->ASELECTED(), std::vector<int>{2});
}

// Opening the manager drops the rows whose drawing file has gone: from the
// drawing list and from its page.
TEST_F(DwgManWinTest, OpeningDropsTheRowsOfMissingDrawingFiles) {
    rows({{"IN", 1}, {"IN", 2}});
    wfs::remove(project / "IN-0002.DWG");
    DWGMANDIALOG d(nullptr);
    ASSERT_EQ(d._XSIRC, 2);
    ASSERT_EQ(d.DWGS()[0].size(), 1u);
    EXPECT_EQ(d.DWGS()[0][0][0].textOr(), "IN-0001");
    // Both the row and the list entry are gone. IN 1, whose file is still there, shows that just
    // the missing one was dropped.
    EXPECT_EQ(rowValue("IN", 2, "ART"), "<none>");
    EXPECT_EQ(rowValue("IN", 1, "ART"), "IN");
}

TEST_F(DwgManWinTest, ControlsFollowTabAndSelection) {
    rows({{"IN", 1}, {"IN", 2}});
    touch("Fremd.DWG");
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& in = *d.currentPage();
    // With two drawings chosen, New and Delete stay possible. Properties, CAD and saving to the
    // register need exactly one, and the number field shows none.
    select(in, {1, 2});
    EXPECT_TRUE(d.control("PBNEW")->isEnabled());
    EXPECT_TRUE(d.control("PBDEL")->isEnabled());
    EXPECT_FALSE(d.control("PBPROP")->isEnabled());
    EXPECT_FALSE(d.control("PBCAD")->isEnabled());
    EXPECT_FALSE(in.control("PBZVSAVE")->isEnabled());
    EXPECT_EQ(field(in, "SLEINTERN"), "");

    d.SWITCHTAB(5);
    d.TABSELECT();
    EXPECT_EQ(d.CURRENTGROUP(), 5);
    TABDWGMANDIALOG& other = *d.currentPage();
    auto& lv = other.get<gui::ListView>("LVDWG");
    // Other files have no row and thus no id, date or flags, so their list has just the column
    // with the file name.
    EXPECT_EQ(lv.columnCount(), 1);
    ASSERT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.text(1, "DWGS_INHALT"), "Fremd.DWG");
    EXPECT_FALSE(d.control("PBNEW")->isEnabled());
    EXPECT_TRUE(d.control("PBPROP")->isEnabled());
    // The register fields stay off on the page of other files.
    EXPECT_FALSE(other.control("SLEDESCR")->isEnabled());
}

TEST_F(DwgManWinTest, NextIdSkipsOtherFilesOfThatName) {
    rows({{"IN", 1}, {"IN", 4}, {"SO", 12}});
    // The number after IN 4 would be 5, but this file already uses that name, in lower case and
    // without a row.
    touch("in-0005.dwg");
    DWGMANDIALOG d(nullptr);
    // The search starts after the highest number, so the gap at 2 and 3 is not filled: 5 is taken
    // by the file, which leaves 6. An empty group begins with 1, and SO 12 is followed by 13.
    EXPECT_EQ(d.GETNEXTDWGID(1), "IN-0006");
    EXPECT_EQ(d.GETNEXTDWGID(2), "3P-0001");
    EXPECT_EQ(d.GETNEXTDWGID(4), "SO-0013");
    EXPECT_TRUE(d.SEEKDWG("SO-0012"));
    // SEEKDWG does more than answer: it leaves the manager's table on the row it found, which is
    // read here.
    EXPECT_EQ(d.ODB()->getString("ART", true), "SO");
}

TEST_F(DwgManWinTest, FlagsAreSetUnderTheRowLock) {
    rows({{"IN", 1}, {"IN", 2}});
    DWGMANDIALOG d(nullptr);
    auto& lv = d.currentPage()->get<gui::ListView>("LVDWG");
    select(*d.currentPage(), {1, 2});
    // The commands come from the list's context menu, as the user chooses them.
    EXPECT_TRUE(lv.chooseContextItem("PBPLOTON"));
    // The command reaches each selected drawing. The flag is an x in the table and is also set at
    // position 5 of the group entry, from which the list is drawn.
    EXPECT_EQ(rowValue("IN", 1, "AUSGEBEN"), "x");
    EXPECT_EQ(rowValue("IN", 2, "AUSGEBEN"), "x");
    EXPECT_EQ(d.DWGS()[0][1][4].textOr(), "x");
    // The list is refilled with the selection kept and shows the flag.
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{1, 2}));
    EXPECT_EQ(lv.text(2, "DWGS_PLOT"), "x");
    EXPECT_EQ(lv.text(2, "DWGS_MAT"), "");
    EXPECT_TRUE(lv.chooseContextItem("PBVERTON"));
    EXPECT_TRUE(lv.chooseContextItem("PBMATON"));
    // Clearing the plot flag must leave the other two alone, which the next checks on IN_VT and
    // MAS_AUS show.
    EXPECT_TRUE(lv.chooseContextItem("PBPLOTOFF"));
    EXPECT_EQ(rowValue("IN", 1, "AUSGEBEN"), "");
    EXPECT_EQ(rowValue("IN", 1, "IN_VT"), "x");
    EXPECT_EQ(rowValue("IN", 2, "MAS_AUS"), "x");
    EXPECT_EQ(d.DWGS()[0][0][6].textOr(), "x");
    EXPECT_TRUE(lv.chooseContextItem("PBMATOFF"));
    EXPECT_TRUE(lv.chooseContextItem("PBVERTOFF"));
    EXPECT_EQ(rowValue("IN", 2, "MAS_AUS"), "");
    EXPECT_EQ(rowValue("IN", 2, "IN_VT"), "");
    // A name that is no flag command is turned down with false.
    EXPECT_FALSE(d.FLAGCOMMAND("PBNONE"));
}

TEST_F(DwgManWinTest, FlagCommandsOfferedByPage) {
    struct Case {
        int group;
        std::vector<std::string> names;
    };
    // The flags get fewer by group: IN has all three, 3P and 1P have plot and material, SO has
    // plot only, and other files have none. Each flag has an entry to set it and one to clear it.
    const Case cases[] = {
        {1, {"PBPLOTON", "PBPLOTOFF", "PBMATON", "PBMATOFF", "PBVERTON", "PBVERTOFF"}},
        {2, {"PBPLOTON", "PBPLOTOFF", "PBMATON", "PBMATOFF"}},
        {3, {"PBPLOTON", "PBPLOTOFF", "PBMATON", "PBMATOFF"}},
        {4, {"PBPLOTON", "PBPLOTOFF"}},
        {5, {}},
    };
    rows({{"3P", 1}});
    DWGMANDIALOG d(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        std::vector<std::string> names;
        // A flag column for every flag the page's menu sets.
        const auto& pageList = d.page(c.group)->get<gui::ListView>("LVDWG");
        // The number of menu entries tells which columns to expect: 2 for plot, 4 for plot and
        // material, 6 for all three.
        EXPECT_EQ(pageList.columnNo("DWGS_PLOT") > 0, c.names.size() >= 2);
        EXPECT_EQ(pageList.columnNo("DWGS_MAT") > 0, c.names.size() >= 4);
        EXPECT_EQ(pageList.columnNo("DWGS_VERT") > 0, c.names.size() == 6);
        for (const auto& m : pageList.contextMenu()) {
            names.push_back(m.name);
            EXPECT_FALSE(m.caption.empty());
        }
        EXPECT_EQ(names, c.names);
    }
    // A flag the group does not carry is not set by name either.
    d.SWITCHTAB(2);
    select(*d.currentPage(), {1});
    EXPECT_FALSE(d.FLAGCOMMAND("PBVERTON"));
    EXPECT_EQ(rowValue("3P", 1, "IN_VT"), "");
}

// A drawing whose row another workstation holds keeps its flag when the user
// declines to retry; the other selected drawing gets it.
TEST_F(DwgManWinTest, FlagOnARowHeldElsewhereIsDeclinedUnchanged) {
    rows({{"IN", 1}, {"IN", 2}});
    DWGMANDIALOG d(nullptr);
    select(*d.currentPage(), {1, 2});
    // Kept for later, because the entry of the locked row must look exactly as it did before the
    // attempt.
    const std::string before = d.DWGS()[0][0][4].textOr();
    const std::string list = in("PLAN_LIS.DBF");
    tamo::dbf::Table held;
    // The lock is taken by a second process and stands for another workstation. It answers L only
    // if the table was opened, record 1 was reached and the row was locked; anything else stops
    // the test before it proves nothing.
    tamo::testsupport::HoldingChild other(
        [&] { return held.open(list, tamo::dbf::Share::Shared) && held.goTo(1) && held.rlock() ? 'L' : 'x'; });
    ASSERT_EQ(other.answer(), 'L');
    // The answer to the question about the locked row has to wait in the queue before the command
    // runs.
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_TRUE(d.currentPage()->get<gui::ListView>("LVDWG").chooseContextItem("PBPLOTON"));
    other.release();
    // One box for two drawings: the free row was written without asking, and declining the first
    // did not end the run.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("Datensatz 'IN-0001'"), std::string::npos);
    EXPECT_EQ(rowValue("IN", 1, "AUSGEBEN"), "");
    EXPECT_EQ(rowValue("IN", 2, "AUSGEBEN"), "x");
    EXPECT_EQ(d.DWGS()[0][0][4].textOr(), before);
    EXPECT_EQ(d.DWGS()[0][1][4].textOr(), "x");
}

// Deleting drawings: two questions, then last to first each file with its
// companions, row and entry; a file held open elsewhere is reported and kept;
// only a single selection takes its register number along.
TEST_F(DwgManWinTest, DeleteKeepsAFileInUseAndTakesTheNumberOfASingleDrawing) {
    rows({{"IN", 1, "", "Z-1"}, {"IN", 2}, {"IN", 3}, {"IN", 4, "", "Z-4"}});
    {
        // In a block of its own, so the register is closed again before the manager opens it.
        tamo::drawings::OXZL reg;
        tamo::tender::KXPROJEKTANGABEN pa;
        for (const char* n : {"Z-1", "Z-4"}) {
            tamo::drawings::ZVDATA z;
            z.number = n;
            ASSERT_TRUE(reg.SAVEDATA(true, &pa, z));
        }
    }
    for (const char* x : {".TDB", ".DBT", ".EX1", ".MAS"}) touch(std::string("IN-0001") + x);
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    auto& lv = p.get<gui::ListView>("LVDWG");
    select(p, {1, 2, 3});
    // No to either question changes nothing.
    for (const std::vector<int>& answers : {std::vector<int>{gui::IDNO}, std::vector<int>{gui::IDYES, gui::IDNO}}) {
        for (int a : answers) gui::test::queueAnswer(a);
        d.PBDEL();
        EXPECT_EQ(lv.itemCount(), 4);
        EXPECT_TRUE(wfs::exists(project / "IN-0001.DWG"));
    }
    // Empties the record of boxes, so the count of three below belongs to the real deletion alone.
    gui::test::reset();

    const std::string held = (project / "IN-0002.DWG").string();
    // Declared outside the lambda, so the file stays in use after the lambda has returned, until
    // the child is released.
    tamo::fs::FileInUse lock;
    tamo::testsupport::HoldingChild cad([&] {
        lock = tamo::fs::FileInUse(held);
        return lock.held() ? 'H' : 'x';
    });
    ASSERT_EQ(cad.answer(), 'H');
    // Two answers for the questions and one for the error box about the file in use.
    for (int a : {gui::IDYES, gui::IDYES, gui::IDOK}) gui::test::queueAnswer(a);
    d.PBDEL();
    cad.release();
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Wollen Sie die markierten Zeichnungen wirklich löschen ?");
    EXPECT_EQ(boxes[1].text, "Sind Sie sicher ?");
    EXPECT_NE(boxes[2].text.find("IN-0002"), std::string::npos);
    EXPECT_NE(boxes[2].caption.find("Fehler"), std::string::npos);
    for (const char* f : {"IN-0001.DWG", "IN-0001.TDB", "IN-0001.DBT", "IN-0001.EX1", "IN-0001.MAS", "IN-0003.DWG"})
        EXPECT_FALSE(wfs::exists(project / f)) << f;
    EXPECT_TRUE(wfs::exists(held));
    EXPECT_EQ(rowValue("IN", 1, "ART"), "<none>");
    EXPECT_EQ(rowValue("IN", 3, "ART"), "<none>");
    EXPECT_EQ(rowValue("IN", 2, "ART"), "IN");
    // IN-0002 is kept because its file was in use and IN-0004 because it was not selected. IN-0001
    // and IN-0003 are gone: an error on one drawing does not stop the others.
    ASSERT_EQ(d.DWGS()[0].size(), 2u);
    EXPECT_EQ(d.DWGS()[0][0][0].textOr(), "IN-0002");
    // The kept drawing stays chosen; a multiple selection shows no number to delete.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    {
        tamo::drawings::OXZL reg;
        // IN-0001 was deleted, but as one of several, so its number Z-1 stays in the register.
        EXPECT_TRUE(tamo::drawings::registerHolds(reg, "Z-1"));
    }

    gui::test::reset();
    // IN-0004 is now second in the list. As the single selection it shows its number, and the
    // deletion takes Z-4 out of the register too.
    select(p, {2});
    EXPECT_EQ(field(p, "SLEINTERN"), "Z-4");
    for (int a : {gui::IDYES, gui::IDYES}) gui::test::queueAnswer(a);
    d.PBDEL();
    EXPECT_FALSE(wfs::exists(project / "IN-0004.DWG"));
    tamo::drawings::OXZL reg;
    EXPECT_FALSE(tamo::drawings::registerHolds(reg, "Z-4"));
    // The last drawing went: the one before it is chosen.
    EXPECT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    EXPECT_TRUE(d.control("PBDEL")->isEnabled());
}

// The first of three drawings deleted: none stays chosen, so the register
// fields of the page go off with the window's buttons.
TEST_F(DwgManWinTest, DeletingTheChosenDrawingTurnsItsRegisterFieldsOff) {
    rows({{"IN", 1}, {"IN", 2}, {"IN", 3}});
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    select(p, {1});
    ASSERT_TRUE(p.control("SLEINTERN")->isEnabled());
    // One Yes for each of the two questions; no error box is expected.
    for (int a : {gui::IDYES, gui::IDYES}) gui::test::queueAnswer(a);
    d.PBDEL();
    EXPECT_FALSE(wfs::exists(project / "IN-0001.DWG"));
    auto& lv = p.get<gui::ListView>("LVDWG");
    EXPECT_EQ(lv.itemCount(), 2);
    EXPECT_TRUE(lv.selectedItems().empty());
    for (const char* c : {"SLEINTERN", "SLEDESCR", "PBZVNEW", "SLESTATUSEXTERN"})
        EXPECT_FALSE(p.control(c)->isEnabled()) << c;
    EXPECT_FALSE(d.control("PBDEL")->isEnabled());
}

// The properties dialog answered with a name and a group.
static void answerDwgManProperties(const std::string& name, int group) {
    // Name and group are captured by value, because the handler runs long after this function has
    // returned.
    gui::test::onDialog("DWGMANPROPDIALOG", [name, group](gui::Dialog& dlg) {
        dlg.get<gui::Edit>("SLEFNAME").setText(name);
        // Fails if the dialog does not offer the group, so a move that should not be possible is
        // noticed here.
        EXPECT_TRUE(dlg.get<gui::ComboBox>("CBGROUP").selectValue(std::to_string(group)));
        dlg.press("PBOK");
    });
}

TEST_F(DwgManWinTest, PropertiesRenameAndMoveDrawingsBetweenGroupAndOtherFiles) {
    rows({{"IN", 1}, {"IN", 2, "", "Z-2"}});
    touch("Bestand.DWG");
    touch("Bestand.TDB");
    DWGMANDIALOG d(nullptr);
    // Takes position 3 of each entry, the name as displayed with its extension, from the group of
    // other files.
    auto others = [&] {
        std::vector<std::string> names;
        for (const auto& e : d.DWGS()[4]) names.push_back(e[2].textOr());
        return names;
    };
    // Renamed within the other files: files and entry follow.
    d.SWITCHTAB(5);
    d.TABSELECT();
    select(*d.currentPage(), {1});
    answerDwgManProperties("Bestand alt", 5);
    d.PBPROP();
    EXPECT_TRUE(wfs::exists(project / "Bestand alt.DWG"));
    EXPECT_TRUE(wfs::exists(project / "Bestand alt.TDB"));
    EXPECT_FALSE(wfs::exists(project / "Bestand.DWG"));
    EXPECT_EQ(others(), std::vector<std::string>{"Bestand alt.DWG"});
    EXPECT_EQ(d.currentPage()->get<gui::ListView>("LVDWG").text(1, "DWGS_INHALT"), "Bestand alt.DWG");

    // A refused rename (a companion of the new name is there) changes nothing.
    touch("Neu.TDB");
    select(*d.currentPage(), {1});
    answerDwgManProperties("Neu", 5);
    // The error box waits for an answer; it is queued before the dialog is opened.
    gui::test::queueAnswer(gui::IDOK);
    d.PBPROP();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Kann Datei Bestand alt nicht umbenennen.\r\nSchliessen Sie ggf. die Zeichnung");
    EXPECT_TRUE(wfs::exists(project / "Bestand alt.DWG"));
    EXPECT_EQ(others(), std::vector<std::string>{"Bestand alt.DWG"});

    // Moved into IN: a row under the next id, the IN tab with its last item chosen.
    select(*d.currentPage(), {1});
    // The name stays and just the group changes. With IN 1 and IN 2 in the list the next id is
    // IN-0003, while the file keeps its name, which is why the row stores it in FNAME.
    answerDwgManProperties("Bestand alt", 1);
    d.PBPROP();
    EXPECT_EQ(d.CURRENTGROUP(), 1);
    EXPECT_EQ(rowValue("IN", 3, "FNAME"), "Bestand alt");
    EXPECT_TRUE(others().empty());
    ASSERT_EQ(d.DWGS()[0].size(), 3u);
    EXPECT_EQ(d.DWGS()[0][2][0].textOr(), "IN-0003");
    auto& in = d.currentPage()->get<gui::ListView>("LVDWG");
    EXPECT_EQ(in.selectedItems(), std::vector<int>{3});
    EXPECT_EQ(in.text(3, "DWGS_ID"), "IN-0003");

    // An IN drawing moved to the other files loses its row, not its register number.
    select(*d.currentPage(), {2});
    // The way back: the file stays in the folder and turns up among the other files, and the row
    // under its id is removed.
    answerDwgManProperties("IN-0002", 5);
    d.PBPROP();
    EXPECT_EQ(d.CURRENTGROUP(), 5);
    EXPECT_EQ(rowValue("IN", 2, "ART"), "<none>");
    EXPECT_EQ(others(), std::vector<std::string>{"IN-0002.DWG"});
    EXPECT_TRUE(wfs::exists(project / "IN-0002.DWG"));
    EXPECT_EQ(d.DWGS()[0].size(), 2u);

    // Sheet data and a new name within the group.
    d.SWITCHTAB(1);
    d.TABSELECT();
    select(*d.currentPage(), {1});
    // A handler of its own, since the sheet fields are filled in as well, which the common helper
    // does not do.
    gui::test::onDialog("DWGMANPROPDIALOG", [](gui::Dialog& dlg) {
        dlg.get<gui::Edit>("SLEFNAME").setText("Keller");
        dlg.get<gui::Edit>("SLEBLATT").setText("2");
        dlg.get<gui::Edit>("SLEVON").setText("3");
        dlg.press("PBOK");
    });
    d.PBPROP();
    EXPECT_EQ(rowValue("IN", 1, "FNAME"), "Keller");
    // The number field comes back with blanks in front, so it is compared as a number.
    EXPECT_EQ(std::stoi(rowValue("IN", 1, "IST")), 2);
    EXPECT_EQ(std::stoi(rowValue("IN", 1, "VON")), 3);
    EXPECT_TRUE(wfs::exists(project / "Keller.DWG"));
    EXPECT_EQ(d.DWGS()[0][0][2].textOr(), "Keller.DWG");
}

TEST_F(DwgManWinTest, NewDrawingsComeFromTheirPrototypes) {
    rows({{"IN", 1}, {"IN", 4}});
    const wfs::path seed = setup->CPROTO();
    wfs::create_directories(seed);
    // Readable drawings without a preview, told apart by a mark at their end.
    auto prototype = [&](const std::string& n) {
        // Each prototype ends with its own name, so a copy can be traced to the one it was made
        // from.
        std::ofstream(seed / (n + ".DWG"), std::ios::binary) << tamo::testsupport::drawingFile() + n;
    };
    for (const char* n : {"EG", "OG", "PROTAMO"}) prototype(n);

    std::ofstream(master / "OXDWGMAN.INI") << "[PROTO_IN]\r\nHowMany=2\r\nItem1=EG\r\nItem2=OG\r\n";
    // Drops the first 0x20 bytes, the common drawing part, and leaves the mark. A drawing made
    // from OG gives "OG". A shorter file is returned whole, so it shows up in the failed
    // comparison.
    auto content = [&](const char* f) {
        const std::string all = tamo::testsupport::readAll(project / f);
        return all.size() > 0x20 ? all.substr(0x20) : all;
    };
    std::vector<std::string> offered, preselected, properties;
    // Notes what is offered and preselected at each opening, then takes the second entry, OG. Both
    // lists therefore grow over the two calls of New.
    gui::test::onDialog("PICKCOLLECTIONDIALOG", [&](gui::Dialog& dlg) {
        auto& lb = dlg.get<gui::ListBox>("LBCOLLECTION");
        for (int i = 1; i <= lb.itemCount(); ++i) offered.push_back(lb.itemText(i));
        preselected.push_back(lb.itemText(lb.currentItemNo()));
        lb.setCurrentItemNo(2);
        dlg.press("PBOK");
    });
    gui::test::onDialog("DWGMANPROPDIALOG", [&](gui::Dialog& dlg) {
        properties.push_back(dlg.get<gui::Edit>("SLEFNAME").text());
        dlg.press("PBOK");
    });
    DWGMANDIALOG d(nullptr);
    d.PBNEW();
    d.PBNEW();
    EXPECT_EQ(offered, (std::vector<std::string>{"EG", "OG", "EG", "OG"}));
    // The choice of last time comes preselected.
    EXPECT_EQ(preselected, (std::vector<std::string>{"EG", "OG"}));
    // The proposed names continue after the highest number: 4 gives 5, and the first new drawing
    // gives 6.
    EXPECT_EQ(properties, (std::vector<std::string>{"IN-0005", "IN-0006"}));
    EXPECT_EQ(content("IN-0005.DWG"), "OG");
    EXPECT_EQ(rowValue("IN", 5, "ART"), "IN");
    // The drawing is named by its id, so no file name is stored.
    EXPECT_EQ(rowValue("IN", 6, "FNAME"), "");
    auto& lv = d.currentPage()->get<gui::ListView>("LVDWG");
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{4});
    EXPECT_EQ(lv.text(4, "DWGS_ID"), "IN-0006");

    // Without a collection the IN prototype; a missing one writes nothing.
    wfs::remove(master / "OXDWGMAN.INI");
    // Without the collection no chooser comes up, just the error box for the prototype that is
    // still missing.
    gui::test::queueAnswer(gui::IDOK);
    d.PBNEW();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Kann Datei " + (seed / "PROTAMOI.DWG").string() + " nicht finden.");
    EXPECT_EQ(rowValue("IN", 7, "ART"), "<none>");
    EXPECT_FALSE(wfs::exists(project / "IN-0007.DWG"));
    EXPECT_EQ(d.DWGS()[0].size(), 4u);
    prototype("PROTAMOI");
    // The failed attempt has used no number, so this drawing becomes IN-0007.
    d.PBNEW();
    EXPECT_EQ(content("IN-0007.DWG"), "PROTAMOI");

    // Distribution boards come from the common prototype.
    d.SWITCHTAB(2);
    d.TABSELECT();
    d.PBNEW();
    EXPECT_EQ(content("3P-0001.DWG"), "PROTAMO");
    EXPECT_EQ(rowValue("3P", 1, "ART"), "3P");
    // Still the four entries from the two openings before: neither the IN prototype nor the one
    // for 3P went through the chooser.
    EXPECT_EQ(offered.size(), 4u);
}

// The copy chooser answered with the first drawing of another project;
// `before` runs first (to take the file away).
static void answerDwgManCopy(const std::string& projectItem, const std::function<void()>& before = {}) {
    // The handler goes through the chooser as the user would: mark the project, let the page of
    // its drawings load, mark the first drawing and press OK.
    gui::test::onDialog("PNCOPYDWGDIALOG", [projectItem, before](gui::Dialog& dlg) {
        auto& nav = dynamic_cast<tamo::drawings::PNCOPYDWGDIALOG&>(dlg);
        nav.ODCTVDIR.selectItem(projectItem);
        // Called directly, because the child page checked in the next line depends on the change
        // of selection being handled.
        nav.TREEVIEWSELECTIONCHANGED(projectItem);
        ASSERT_NE(nav.child(), nullptr);
        nav.child()->get<gui::ListBox>("LBDWG").setCurrentItemNo(1);
        // Runs after the drawing was marked and before OK, the moment when a file can vanish under
        // the user's hands.
        if (before) before();
        nav.child()->PBOK();
    });
}

TEST_F(DwgManWinTest, CopyFromAnotherProjectTakesFilesSheetsAndDescription) {
    rows({{"IN", 1}, {"IN", 4}});
    const wfs::path other = projects / "P2";
    wfs::create_directories(other);
    ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(other.string()));
    {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((other / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ART", "IN"));
        EXPECT_TRUE(t.putNumber("NR", 2));
        EXPECT_TRUE(t.putString("INHALT", "Erdgeschoss"));
        EXPECT_TRUE(t.putNumber("IST", 2));
        EXPECT_TRUE(t.putNumber("VON", 3));
        EXPECT_TRUE(t.commit());
    }
    // A readable drawing without a preview; each file told apart by its end.
    auto content = [](const std::string& x) { return tamo::testsupport::drawingFile() + x; };
    // The four files differ at their end, so a companion copied to the wrong extension would be
    // noticed.
    for (const char* x : {".DWG", ".TDB", ".DBT", ".EX1"})
        std::ofstream(other / (std::string("IN-0002") + x), std::ios::binary) << content(x);
    // A stale object index under the new name must not survive.
    touch("IN-0005.EX1");
    // The properties dialog that follows a copy is cancelled, yet the new drawing stays.
    gui::test::onDialog("DWGMANPROPDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
    DWGMANDIALOG d(nullptr);
    answerDwgManCopy(other.string() + "/");
    d.PBCOPY();
    // The row keeps as much of the description as its field holds.
    const std::string description = "Kopie von IN-0002.DWG <Erdgeschoss>";
    const std::string stored = rowValue("IN", 5, "INHALT");
    EXPECT_FALSE(stored.empty());
    // Checks that the stored text is the beginning of the full one. An empty text would pass this
    // too, so it is ruled out just before.
    EXPECT_EQ(description.rfind(stored, 0), 0u) << stored;
    // The sheet numbers come from the source row. The field is read with its width of three, hence
    // the blanks in front.
    EXPECT_EQ(rowValue("IN", 5, "IST"), "  2");
    EXPECT_EQ(rowValue("IN", 5, "VON"), "  3");
    // A register number belongs to one drawing, so the copy starts without one.
    EXPECT_EQ(rowValue("IN", 5, "DWGNR"), "");
    for (const char* x : {".DWG", ".TDB", ".DBT"}) {
        EXPECT_EQ(tamo::testsupport::readAll(project / (std::string("IN-0005") + x)), content(x)) << x;
    }
    // The object index is not copied, and the old one lying under the new name is removed, so the
    // new drawing has none.
    EXPECT_FALSE(wfs::exists(project / "IN-0005.EX1"));
    auto& lv = d.currentPage()->get<gui::ListView>("LVDWG");
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});
    EXPECT_EQ(lv.text(3, "DWGS_ID"), "IN-0005");

    // A source gone meanwhile is reported; nothing is written.
    answerDwgManCopy(other.string() + "/", [&] { wfs::remove(other / "IN-0002.DWG"); });
    gui::test::queueAnswer(gui::IDOK);
    d.PBCOPY();
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Kann Datei " + (other / "IN-0002.DWG").string() + " nicht finden.");
    EXPECT_EQ(rowValue("IN", 6, "INHALT"), "<none>");
    EXPECT_FALSE(wfs::exists(project / "IN-0006.DWG"));
}

TEST_F(DwgManWinTest, ImportOnTheOtherFilesPageChecksTypeAndName) {
    rows({{"IN", 1}});
    touch("Bestand.DWG");
    // The files to import lie next to the project folder, so each must really be copied to turn up
    // in it.
    const wfs::path outside = project.parent_path() / "outside";
    wfs::create_directories(outside);
    for (const char* f : {"plan.dxf", "Bestand.DWG", "Schnitt.dwg"})
        std::ofstream(outside / f, std::ios::binary) << tamo::testsupport::drawingFile();
    DWGMANDIALOG d(nullptr);
    d.SWITCHTAB(5);
    d.TABSELECT();
    struct Case {
        const char* file;
        const char* box;  // empty: none
    };
    const Case cases[] = {
        {"plan.dxf", "Falscher Dateityp: *.dxf"},
        {"Bestand.DWG", "Datei ist bereits vorhanden."},
        {"Schnitt.dwg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears boxes and file requests of the previous case, so the counts below start from
        // zero. The file answer has to be queued after it.
        gui::test::reset();
        gui::test::queueFileAnswer({(outside / c.file).string()});
        if (*c.box) gui::test::queueAnswer(gui::IDOK);
        d.PBCOPY();
        ASSERT_EQ(gui::test::fileRequests().size(), 1u);
        EXPECT_EQ(gui::test::fileRequests()[0].caption, "Zeichnungsdatei kopieren");
        // A good file passes without any box; the refused ones give exactly one.
        ASSERT_EQ(gui::test::shownBoxes().size(), *c.box ? 1u : 0u);
        if (*c.box) {
            EXPECT_EQ(gui::test::shownBoxes()[0].text, c.box);
        }
    }
    // The copy gets its extension in capitals, whatever the source has. The refused plan.dxf must
    // not appear under the new extension either.
    EXPECT_TRUE(wfs::exists(project / "Schnitt.DWG"));
    EXPECT_FALSE(wfs::exists(project / "plan.DWG"));
    auto& lv = d.currentPage()->get<gui::ListView>("LVDWG");
    ASSERT_EQ(lv.selectedItems().size(), 1u);
    EXPECT_EQ(lv.text(lv.selectedItems().front(), "DWGS_INHALT"), "Schnitt.DWG");
    EXPECT_EQ(d.DWGS()[4].size(), 2u);
}

TEST_F(DwgManWinTest, ANewerFormatIsAskedFor) {
    DWGMANDIALOG d(nullptr);
    // By day and time of day alone the FLX, 31st at 23:00, would look newer. Compared as dates,
    // 01.02.05 comes after 31.01.05, so the DWG is the newest.
    d.setFormats({{"", "FLX", "31.01.05", "23:00"}, {"", "DWG", "01.02.05", "10:00"}});
    EXPECT_TRUE(d.CHECKFORMATS("DWG"));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // Answers the question whether to open the older version all the same; No makes CHECKFORMATS
    // return false.
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(d.CHECKFORMATS("FLX"));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Diese Zeichnung ist in folgenden Dateiformaten\r\nin einer aktuelleren Version vorhanden:\r\n"
              "DWG / 01.02.05 / 10:00\r\nWollen Sie diese Version trotzdem aufrufen ?");
    // Only a format the CAD host opens can be opened.
    EXPECT_FALSE(d.MODEFORMATS(""));
    EXPECT_FALSE(d.control("PBCAD")->isEnabled());
    EXPECT_FALSE(d.MODEFORMATS("FLX"));
    // MODEFORMATS tells whether the format can be opened and sets the CAD button to match.
    EXPECT_TRUE(d.MODEFORMATS("DWG"));
    EXPECT_TRUE(d.control("PBCAD")->isEnabled());
    // Equal date and time: the chosen format comes first.
    d.setFormats({{"", "FLX", "01.02.05", "10:00"}, {"", "DWG", "01.02.05", "10:00"}});
    EXPECT_TRUE(d.CHECKFORMATS("DWG"));
}

TEST_F(DwgManWinTest, NumberOfADrawingIsProposedSavedAndDeleted) {
    rows({{"IN", 7}});
    // Checks the proposal inside the dialog and takes it unchanged.
    gui::test::onDialog("ZLNEWDIALOG", [](gui::Dialog& dlg) {
        EXPECT_EQ(dlg.control("SLEDWGNR")->caption(), "P-100-IN-0007");
        dlg.press("PBOK");
    });
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    // The single drawing is already selected after opening. It has no number yet, so New is on and
    // Delete is off.
    ASSERT_EQ(p.ASELECTED(), std::vector<int>{1});
    EXPECT_TRUE(p.control("PBZVNEW")->isEnabled());
    EXPECT_FALSE(p.control("PBZVDEL")->isEnabled());
    d.show();
    QApplication::setActiveWindow(d.window());
    const wfs::path shots = wfs::path(TAMO_BINARY_DIR) / "screenshots" / "drawings";
    wfs::create_directories(shots);
    EXPECT_TRUE(d.savePng((shots / "DWGMANWIN-DE.png").string()));

    // Saving without a number is refused.
    p.PBZVSAVE();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Kein Zeichnungsnummer angegeben.");
    EXPECT_EQ(rowValue("IN", 7, "DWGNR"), "");

    // New puts the number into the field only; the row and the register get it with saving.
    p.PBZVNEW();
    EXPECT_EQ(field(p, "SLEINTERN"), "P-100-IN-0007");
    p.get<gui::Edit>("SLEDESCR").setText("Erdgeschoss");
    // Day and month need two digits each, so 1.2.23 is refused while 01.02.23 passes. The refusal
    // puts the focus into the field and saves nothing.
    p.get<gui::Edit>("SLEINDDAT").setText("1.2.23");
    p.PBZVSAVE();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Ungültiger Wert für Index-Datum (TT.MM.JJ).");
    EXPECT_TRUE(p.control("SLEINDDAT")->hasFocus());
    p.get<gui::Edit>("SLEINDDAT").setText("01.02.23");
    p.PBZVSAVE();
    EXPECT_EQ(rowValue("IN", 7, "DWGNR"), "P-100-IN-0007");
    // The group list the CAD side's files come from follows.
    EXPECT_EQ(d.DWGS()[0][0][9].textOr(), "P-100-IN-0007");
    // A drawing has at most one number: once it is saved, New goes off and Delete comes on.
    EXPECT_FALSE(p.control("PBZVNEW")->isEnabled());
    EXPECT_TRUE(p.control("PBZVDEL")->isEnabled());
    {
        tamo::drawings::OXZL reg;
        ASSERT_TRUE(tamo::drawings::registerHolds(reg, "P-100-IN-0007"));
        EXPECT_EQ(reg.CDESCR(), "Erdgeschoss");
        // The register notes where the drawing lies as project folder and file name, joined by a
        // bar and without the extension.
        EXPECT_EQ(reg.ODB()->getString("FNAME", true), project.string() + "|IN-0007");
    }
    // Shown again on the next display.
    p.DISPLAYDATA();
    EXPECT_TRUE(p.registerRowShown());
    EXPECT_EQ(field(p, "SLEDESCR"), "Erdgeschoss");

    // One question guards the deletion. No leaves the number in the row; Yes clears row, group
    // entry and field together and opens the way for a new number.
    gui::test::queueAnswer(gui::IDNO);
    p.PBZVDEL();
    EXPECT_EQ(rowValue("IN", 7, "DWGNR"), "P-100-IN-0007");
    gui::test::queueAnswer(gui::IDYES);
    p.PBZVDEL();
    EXPECT_EQ(rowValue("IN", 7, "DWGNR"), "");
    EXPECT_EQ(d.DWGS()[0][0][9].textOr(), "");
    EXPECT_EQ(field(p, "SLEINTERN"), "");
    EXPECT_TRUE(p.control("PBZVNEW")->isEnabled());
    // Opened anew after the deletion, so it sees the stored state of the register.
    tamo::drawings::OXZL reg;
    EXPECT_FALSE(tamo::drawings::registerHolds(reg, "P-100-IN-0007"));
}

TEST_F(DwgManWinTest, AnUnreadablePreviewWarnsAndTheFieldsStillFill) {
    rows({{"IN", 1, "", "Z-1"}});
    // Overwrites the drawing that rows has just created with six bytes that are no drawing.
    std::ofstream(project / "IN-0001.DWG", std::ios::binary) << "kaputt";
    {
        tamo::drawings::OXZL reg;
        tamo::drawings::ZVDATA z;
        z.number = "Z-1";
        z.title = "Keller";
        tamo::tender::KXPROJEKTANGABEN pa;
        ASSERT_TRUE(reg.SAVEDATA(true, &pa, z));
    }
    // The preview is drawn while the manager is being built, so the answer must be waiting before
    // the constructor runs.
    gui::test::queueAnswer(gui::IDOK);
    DWGMANDIALOG d(nullptr);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.");
    EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Warnung"), std::string::npos);
    // The register data is shown in spite of the warning: a broken preview must not stop the page
    // from filling.
    EXPECT_EQ(field(*d.currentPage(), "SLEDESCR"), "Keller");
    // The failure mark is cleared again once it has been reported.
    EXPECT_FALSE(tamo::drawings::previewFailed());
}

TEST_F(DwgManWinTest, ZuvNumberFromTheCustomersDialogIsSavedWithItsDocumentType) {
    zuvRegister();
    setup->CLICENSE("ZUV");
    tamo::app::setZuvEditionSwitch(true);
    // The project the register knows, with the group "K".
    project = projects / "4711 Neubau";
    // The folder is created and made current before prepare and rows run, as both write into the
    // project set at that time.
    wfs::create_directories(project);
    tamo::app::setCurrentProjectDirectory(project.string());
    prepare();
    {
        // Enters the project in the project register, which the ZUV edition needs before it turns
        // the register fields on.
        tamo::data::PV pv;
        ASSERT_TRUE(pv.NEWPROJECT(1, projects.string() + "/", "4711", "Neubau", "K"));
    }
    rows({{"IN", 1}});
    std::vector<std::size_t> asked;  // arguments of each opening
    // Takes the place of the customer's number dialog and returns its results by name. Status 0
    // means that the dialog was confirmed.
    tamo::app::registerLaterDialog("ZUVZLNEWDIALOG", [&](tamo::app::WindowHandle, const std::vector<tamo::Value>& a) {
        asked.push_back(a.size());
        tamo::app::DialogOutcome out;
        out.status = 0;
        out.results["_XCFORMAT"] = tamo::Value("3");
        out.results["_XCID"] = tamo::Value("MAN");
        return out;
    });
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    ASSERT_TRUE(d.OPV()->_XLDATAVALID);
    EXPECT_TRUE(p.control("SLEDESCR")->isEnabled());
    // The register keeps the external status itself.
    EXPECT_FALSE(p.control("SLESTATUSEXTERN")->isEnabled());
    p.PBZVNEW();
    EXPECT_EQ(asked, std::vector<std::size_t>{0});
    // Made up of the group K of the project, the format 3 chosen in the dialog and the number
    // 0001.
    EXPECT_EQ(field(p, "SLEINTERN"), "K30001");
    // The document type is held on the page until saving, when it reaches the ID field of the
    // register.
    EXPECT_EQ(p.newRowId(), "MAN");
    p.PBZVSAVE();
    EXPECT_EQ(rowValue("IN", 1, "DWGNR"), "K30001");
    tamo::drawings::ZL reg;
    ASSERT_TRUE(tamo::drawings::registerHolds(reg, "K30001"));
    EXPECT_EQ(reg.ODB()->getString("ID", true), "MAN");
    // The order number comes from the project register and not from the dialog.
    EXPECT_EQ(reg.ODB()->getString("AUFTRAG", true), "4711");
    EXPECT_FALSE(p.control("PBZVNEW")->isEnabled());
    EXPECT_TRUE(p.control("PBZVDEL")->isEnabled());
}

TEST_F(DwgManWinTest, ZuvProjectMissingFromTheProjectRegisterKeepsTheFieldsOff) {
    zuvRegister();
    setup->CLICENSE("ZUV");
    tamo::app::setZuvEditionSwitch(true);
    // The project is not entered in the project register here, which is the one difference that
    // counts. The drawing is still listed and selected, but its register fields stay off.
    rows({{"IN", 1}});
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    EXPECT_FALSE(d.OPV()->_XLDATAVALID);
    EXPECT_EQ(p.ASELECTED(), std::vector<int>{1});
    for (const char* c : {"SLEDESCR", "PBZVSAVE", "PBZVHIS", "SLEINDDAT"}) EXPECT_FALSE(p.control(c)->isEnabled()) << c;
}

TEST_F(DwgManWinTest, SeparatedDatabasesFindTheDrawingsBesideTheTables) {
    const wfs::path folder = projects / "Getrennt";
    project = folder / "_MVLT";
    wfs::create_directories(project);
    tamo::app::setCurrentProjectDirectory(project.string());
    prepare();
    rows({{"IN", 1}});
    // The helper puts the file beside the tables; it is moved one folder up, where the drawings
    // lie when the databases are kept apart.
    wfs::rename(project / "IN-0001.DWG", folder / "IN-0001.DWG");
    tamo::app::CP cp;
    cp._XLACTIVE = true;
    // The mapping is set as a pointer to a local object, so it is taken back below before the
    // object ends. The manager lives in the inner block and is closed while the mapping still
    // holds.
    tamo::app::setPathMapping(&cp);
    {
        DWGMANDIALOG d(nullptr);
        ASSERT_EQ(d._XSIRC, 2);
        // The row stays, and its preview is read from the drawing folder without a warning.
        EXPECT_EQ(d.DWGS()[0].size(), 1u);
        EXPECT_EQ(wfs::path(d.currentPage()->CCURRENTDWG()), folder / "IN-0001.DWG");
        EXPECT_TRUE(gui::test::shownBoxes().empty());
    }
    tamo::app::setPathMapping(nullptr);
    // The row must have outlived the opening: a search in the table folder would have found no
    // drawing and dropped it.
    EXPECT_EQ(rowValue("IN", 1, "ART"), "IN");
}

TEST_F(DwgManWinTest, IndexDatesChecked) {
    rows({{"IN", 1}});
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    struct Case {
        const char* internal;
        const char* external;
        bool ok;
    };
    // Years of two and four digits both pass and empty fields are allowed. One digit for day or
    // month and other separators are refused, in the internal and in the external field alike.
    for (const Case& c : {Case{"01.02.23", "", true}, Case{"01.02.2023", "01.02.23", true}, Case{"", "", true},
                          Case{"1.2.23", "", false}, Case{"01-02-23", "", false}, Case{"", "1.2.23", false}}) {
        SCOPED_TRACE(std::string(c.internal) + "|" + c.external);
        p.get<gui::Edit>("SLEINDDAT").setText(c.internal);
        p.get<gui::Edit>("SLEINDDATEXTERN").setText(c.external);
        EXPECT_EQ(p.CHECKINPUT(), c.ok);
        // A passed check leaves the message line empty, so the text from a refused case does not
        // stay.
        EXPECT_EQ(d.control("ERRMSG")->caption(), c.ok ? "" : "Ungültiger Wert für Index-Datum (TT.MM.JJ).");
    }
}

TEST_F(DwgManWinTest, PagesSortAndReselectPositions) {
    rows({{"IN", 3}, {"IN", 1}, {"IN", 2}});
    {
        // IN-0002 without a creation date.
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(in("PLAN_LIS.DBF"), tamo::dbf::Share::Exclusive));
        // Record 3 is IN 2, as the rows were written in the order 3, 1, 2.
        ASSERT_TRUE(t.goTo(3));
        ASSERT_TRUE(t.putDate("ERST_DATUM", ""));
        ASSERT_TRUE(t.commit());
    }
    DWGMANDIALOG d(nullptr);
    TABDWGMANDIALOG& p = *d.currentPage();
    auto& lv = p.get<gui::ListView>("LVDWG");
    auto ids = [&] {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, "DWGS_ID"));
        return out;
    };
    // Before any sorting the list follows the table.
    EXPECT_EQ(ids(), (std::vector<std::string>{"IN-0003", "IN-0001", "IN-0002"}));
    EXPECT_EQ(lv.text(1, "DWGS_DATE"), "15.01.24");
    EXPECT_EQ(lv.text(1, "DWGS_VON"), "2");
    // The empty date first.
    p.SORT(3);
    EXPECT_EQ(ids().front(), "IN-0002");
    p.SORT(1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"IN-0001", "IN-0002", "IN-0003"}));
    // In the sorted list position 3 is IN-0003. After REINIT the table order is back and position
    // 3 is IN-0002: what is kept is the position, not the drawing.
    select(p, {3});
    p.REINIT();
    // The position stays selected, though the rows moved back to table order.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});
    EXPECT_EQ(ids().front(), "IN-0003");
}

}  // namespace

// "> CAD" without a CAD program running starts one through its start script:
// the module load of the AutoCAD version (none on the light edition) and the
// open command; the drawing goes to the CAD side as the file to open and the
// drawing list for the CAD side is written.
TEST_F(DwgManWinTest, CadStartedByItsScriptOpensTheDrawing) {
    rows({{"IN", 1}});
    struct Case {
        const char* cad;     // further lines of the settings' [CAD] section
        const char* script;  // the start script
    };
    // The version chooses the module to load. With LT=1 the load line is left out and the open
    // command stands alone, although the version is the same as in the first case.
    const Case cases[] = {
        {"Version=16\r\n", "(load \"ox4r2k4\")\r\noxMDIOpen\r\n"},
        {"Version=15\r\n", "(load \"ox4r2k\")\r\noxMDIOpen\r\n"},
        {"Version=16\r\nLT=1\r\n", "oxMDIOpen\r\n"},
    };
    const wfs::path fakeCad = root / "fakecad.sh", started = root / "started.txt";
    // The record comes beside the script, never inside its text.
    std::ofstream(fakeCad) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n";
    // The script is started like a program and therefore needs the right to execute.
    wfs::permissions(fakeCad, wfs::perms::owner_all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cad);
        // Replaces the whole settings file, so the projects folder has to be written again along
        // with the CAD section. SETUP then reads the new values before the manager is built.
        tamo::testsupport::writeAll(ini / "MVLT.INI",
                                    "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (root / "projects").string() +
                                        "\r\n[CAD]\r\nCADEXE=" + fakeCad.string() + "\r\n" + c.cad);
        setup->SETUP();
        // Removes the list written by the previous case; otherwise its presence at the end would
        // prove nothing for this one.
        wfs::remove(project / "PLAN_LIS.CAD");
        DWGMANDIALOG d(nullptr);
        ASSERT_NE(d.currentPage(), nullptr);
        select(*d.currentPage(), {1});
        gui::test::setFailureHandler([](const std::string&) {});
        d.LAUNCHDWG();
        EXPECT_EQ(d.endCode(), 0);
        EXPECT_EQ(tamo::testsupport::readAll(tamo::fs::exchangeFolder() / "OXSTART.SCR"), c.script);
        const std::string ipc = (wfs::path(tamo::app::OXCDGETTEMP()) / "OXIPC.DAT").string();
        // The exchange file carries the call for the CAD side: the state, the command as the first
        // parameter and the full path of the drawing as the second.
        EXPECT_EQ(tamo::profile::getString(ipc, "IPC", "STATUS", ""), "CALL_INITIAL");
        EXPECT_EQ(tamo::profile::getString(ipc, "PARAMETERS", "PAR1", ""), "_OXOPEN");
        EXPECT_TRUE(tamo::profile::getString(ipc, "PARAMETERS", "PAR2", "").ends_with("/IN-0001.DWG"));
        EXPECT_TRUE(wfs::exists(project / "PLAN_LIS.CAD"));
    }
}

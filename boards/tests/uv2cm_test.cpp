// The transfer of a board's circuits into the cable manager: comparison,
// transfer with the cables following, the refused transfer, and the
// reconciliation dialog over it.
#include "boards/tests/board_fixture.h"

#include <fstream>

#include "app/ui/laterdialog.h"

#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "boards/uv2cm.h"
#include "boards/uvman.h"
#include "boards/uvmanback.h"
#include "classification/oyob.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;
namespace stdfs = std::filesystem;

namespace {

// Creating a directory that already exists is no error, so repeated runs can share it.
std::string backPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// The tests fill the board side with addCircuits and the cable manager side with cmStructure and
// cables. A UV2CM over table() then collects records with GETRECS, plans them in compare and
// carries the plan out in PROCESS. The results are read back from the DBF files by cmItems,
// cableLines and records, so they show what was stored and not only what the objects hold in
// memory.
class Uv2Cm : public board_test::BoardEnv {
protected:
    // The GUI test state is reset here and in TearDown, so queued answers and recorded boxes do
    // not pass from one test to the next.
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        // Distribution points (three digits) and their lines (three digits).
        for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"})
            lang_test::writeAll(md / n,
                                "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nDescr=Starkstrom\r\n"
                                "Levels=2\r\nOZMask=111222\r\nLEVEL1Descr=Verteiler\r\n"
                                "LEVEL2Descr=Stromkreis\r\n");
        for (const char* n : {"OXI.INI", "OXI.INI.R4.3"})
            lang_test::writeAll(md / n,
                                "[OSYSTEMDEF]\r\nHowMany=4\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\n"
                                "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\n[OSYSTEM3]\r\nOZ=003\r\n"
                                "Levels=1\r\nOZMask=11\r\n[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\n");
        ASSERT_TRUE(data::CHECKKXOBS(proj + "/CMLINKS.DBF"));
        ASSERT_TRUE(data::CHECKCMDATA(proj + "/CMDATA.DBF"));
        cmStructure({{"001", "UV Keller"}, {"001001", "Licht"}, {"001005", "Steckdosen"}, {"002", "UV EG"}});
    }
    void TearDown() override {
        gui::test::reset();
        BoardEnv::TearDown();
    }

    // Replaces the whole structure, as the old table is deleted first. Numbers are given without
    // the system number: "001005" is stored as "001001005". A failed ASSERT only leaves this
    // helper, not the calling test.
    void cmStructure(const std::vector<std::pair<std::string, std::string>>& items) {
        const std::string file = proj + "/CMSTRUCT.DBF";
        std::error_code ec;
        stdfs::remove(file, ec);
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        for (const auto& [oz, descr] : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "001" + oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            EXPECT_TRUE(t.commit());
        }
    }
    // Returns the numbers with their system prefix, unlike the arguments of cmStructure. Deleted
    // records are skipped, and sorting makes the result independent of the record order.
    std::vector<std::string> cmItems() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/CMSTRUCT.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (!t.deleted()) out.push_back(t.getString("OZ", true));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Adds one cable for each line number and numbers them from 1 in KNR. The line goes without
    // its system number, which has a field of its own in SYSNR.
    void cables(const std::vector<std::string>& lines) {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/CMDATA.DBF", dbf::Share::Exclusive));
        int k = 0;
        for (const auto& l : lines) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", "IN-0001"));
            EXPECT_TRUE(t.putString("SYSNR", "001"));
            EXPECT_TRUE(t.putString("LINENR", l));
            EXPECT_TRUE(t.putString("KNR", std::to_string(++k)));
            EXPECT_TRUE(t.commit());
        }
        // The table is closed before its index files are deleted, so no index from before these
        // records stays behind. Deleting a file that does not exist is no error.
        t.close();
        for (const char* ix : {"/CMDATA.IX1", "/CMDATA.IX2", "/CMDATA.IX3", "/CMDATA.IX4"}) stdfs::remove(proj + ix);
    }
    // Left in record order, so entry i is the cable made from entry i passed to cables.
    std::vector<std::string> cableLines() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/CMDATA.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("LINENR", true));
        return out;
    }
    // UVDATA gets the mask as a raw pointer, so the system that owns it is kept in keepSystem_. A
    // second call lets go of the first system, so use one table per test.
    std::unique_ptr<UVDATA> table() {
        auto system = boardSystem();
        auto t = std::make_unique<UVDATA>(system->_XOOZMASK.get(), nullptr, "1P", "");
        keepSystem_ = system;
        return t;
    }
    // "descr|old|new|action" of every record.
    static std::vector<std::string> plan(const UV2CM& e) {
        std::vector<std::string> out;
        for (const auto& r : e._XARECS)
            out.push_back(r->_XCSTRKRDESCR + "|" + std::to_string(r->_XISTRKRNRI) + "|" +
                          std::to_string(r->_XISTRKRNR) + "|" + std::to_string(r->_XSIACTION) +
                          (r->_XLOLDEXIST ? "o" : "") + (r->_XLNEWEXIST ? "n" : ""));
        return out;
    }
    // Opens the target list as the dialog does and compares.
    void compare(UV2CM& e) {
        // The target list has to be filled before MERGE. The host dialog lives only for this call,
        // while the plan stays in e._XARECS.
        gui::Dialog host(nullptr, "UVManBackWIN");
        e.UVS2LB(host.get<gui::ListBox>("LBUV"));
        e.MERGE();
    }
    // Owns the mask that the UVDATA from table() points to.
    classification::OYOSYSTEMPTR keepSystem_;
};

// Covers the five actions: 0 leaves a line alone, 1 adds, 2 renames, 3 rejects a number and 4
// marks a number used twice. Numbers 0 and 1000 get 3, as a line has three digits. Both circuits
// numbered 7 get 4. Circuit 8 is linked to 002003, which is not in the structure, so it is added.
// The circuit of board 002 gets no row.
TEST_F(Uv2Cm, TheComparisonPlansEachAction) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 1, "001001", "1000\r\nF1\r\n"},
                 {"001", 2, 6, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 5, "001005"},
                 {"001", 3, 0, "\\Abgang\\LS1"},
                 {"001", 4, 1000, "\\Abgang\\LS1"},
                 {"001", 5, 7, "\\Abgang\\LS1"},
                 {"001", 6, 7, "\\Abgang\\LS3"},
                 {"001", 7, 8, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 3, "002003"},
                 {"001", 8, 9, "\\Einspeisung\\E1"},
                 {"001", 9, 10, "\\Kopplung\\K1"},
                 {"001", 10, 0, "Seite", "", 0, 0, "", "", true},
                 {"00101", 1, 11, "\\Abgang\\LS1"},
                 {"002", 1, 12, "\\Abgang\\LS1"}});
    auto t = table();
    UV2CM e(*t);
    ASSERT_EQ(e._XSIRC, 0);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    // The links point to 001 twice and to 002 once, and 001 is proposed.
    EXPECT_EQ(e._XCUVTARGET, "001");
    // The first row shows F1, the second line of that circuit's text, where the others show their
    // number.
    compare(e);
    // Feed-in, coupling and page insertion have no rows; the busbar's circuit has.
    EXPECT_EQ(plan(e), (std::vector<std::string>{"F1|1|1|0on", "6|5|6|2o", "0|0|0|3", "1000|0|1000|3", "7|0|7|4",
                                                 "7|0|7|4", "8|3|8|1", "11|0|11|1"}));
    // Without dynamic links a busbar's circuit is a line right below the target.
    EXPECT_EQ(e._XARECS[7]->_XCTARGETOZ, "001011");
}

TEST_F(Uv2Cm, TheRowsShowTextImageAndBlockTheTransfer) {
    addCircuits({{"001", 1, 0, "\\Abgang\\LS1"}, {"001", 2, 4, "\\Abgang\\LS1"}});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    gui::test::setActive(true);
    // Notes each call as a letter, so the test can check the order as well as the number of calls.
    struct Owner : UV2CMOWNER {
        void ENABLEPROCESS() override { calls += "E"; }
        void DISABLEPROCESS() override { calls += "D"; }
        std::string calls;
    } owner;
    gui::Dialog host(nullptr, "UVManBackWIN");
    auto& lv = host.get<gui::ListView>("LVBACK");
    e.SETUPLV(lv);
    // Does by hand what compare does, because the same host must also provide the list view.
    e.UVS2LB(host.get<gui::ListBox>("LBUV"));
    e.MERGE();
    e.DATA2LV(lv, &owner);
    // The transfer is enabled first and then disabled once, for the row with number 0; the valid
    // second row does not enable it again.
    EXPECT_EQ(owner.calls, "ED");
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.itemRef(1)->text("UVMANBACK_ACTION"), "ungültige Stromkreis-Nr.");
    EXPECT_EQ(lv.itemRef(1)->image, 2);
    EXPECT_EQ(lv.itemRef(2)->text("UVMANBACK_ACTION"), "automatisch hinzufügen");
    EXPECT_EQ(lv.itemRef(2)->image, 3);
    // Rows count from 1, so the row that blocks the transfer is the selected one.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
}

TEST_F(Uv2Cm, TheTransferAddsAndRenamesAndTheCablesFollow) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 1, "001001"},
                 {"001", 2, 6, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 5, "001005"},
                 {"001", 3, 8, "\\Abgang\\LS1"}});
    cables({"001005", "001001", "002001"});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    compare(e);
    ASSERT_TRUE(e.PROCESS()) << e._XCERRMSG;
    EXPECT_EQ(cmItems(), (std::vector<std::string>{"001001", "001001001", "001001006", "001001008", "001002"}));
    EXPECT_EQ(cableLines(), (std::vector<std::string>{"001006", "001001", "002001"}));
    // Each circuit now carries its new number as the old one and a link to its line, so the next
    // comparison finds no difference.
    EXPECT_EQ(records("OBOZ1,STRKRNRI,OZI"),
              (std::vector<std::string>{"001    0001|1|001001", "001    0002|6|001006", "001    0003|8|001008"}));
    // Compared again: nothing left to do.
    compare(e);
    EXPECT_EQ(plan(e), (std::vector<std::string>{"1|1|1|0on", "6|6|6|0on", "8|8|8|0on"}));
}

TEST_F(Uv2Cm, ADuplicateRefusesTheTransferAndChangesNothing) {
    // Circuit 1 is not linked, but line 1 exists already: its addition would double it.
    addCircuits(
        {{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 6, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 5, "001005"}});
    cables({"001005"});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    compare(e);
    // The plan, the structure and the circuits are noted before the transfer, to be compared with
    // the state after its refusal.
    const auto planned = plan(e);
    const auto items = cmItems();
    const auto circuits = records("OBOZ1,STRKRNRI,OZI");
    EXPECT_FALSE(e.PROCESS());
    EXPECT_EQ(e._XCERRMSG, "Fehler nach Abgleich der Stromkreis-Nummern.\r\nDoppelte Ordnungszahl:   1.  1");
    EXPECT_EQ(cmItems(), items);
    EXPECT_EQ(records("OBOZ1,STRKRNRI,OZI"), circuits);
    EXPECT_EQ(cableLines(), std::vector<std::string>{"001005"});
    compare(e);
    // An equal plan shows that the structure in memory was also put back, not just the files left
    // alone.
    EXPECT_EQ(plan(e), planned);
}

TEST_F(Uv2Cm, AStructureThatCannotBeSavedLeavesLinksAndCablesAlone) {
    addCircuits(
        {{"001", 1, 8, "\\Abgang\\LS1"}, {"001", 2, 6, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 5, "001005"}});
    cables({"001005"});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    compare(e);
    const auto planned = plan(e);
    const auto circuits = records("OBOZ1,STRKRNRI,OZI");
    {
        // Another workstation holds the structure's table.
        dbf::Table holder;
        // The exclusive hold lasts to the end of this block, so PROCESS cannot store the
        // structure. It must end before cmItems, which opens the same table.
        ASSERT_TRUE(holder.open(proj + "/CMSTRUCT.DBF", dbf::Share::Exclusive));
        gui::test::setFailureHandler([](const std::string&) {});
        // The answers are queued ahead because the boxes appear inside PROCESS; Cancel ends a
        // question about the locked table.
        for (int i = 0; i < 5; ++i) gui::test::queueAnswer(gui::IDCANCEL);
        EXPECT_FALSE(e.PROCESS());
    }
    // Only the start of the message is compared, as more text may follow.
    EXPECT_EQ(e._XCERRMSG.rfind("Fehler beim Speichern der Struktur", 0), 0u) << e._XCERRMSG;
    EXPECT_EQ(records("OBOZ1,STRKRNRI,OZI"), circuits);
    EXPECT_EQ(cableLines(), std::vector<std::string>{"001005"});
    EXPECT_EQ(cmItems(), (std::vector<std::string>{"001001", "001001001", "001001005", "001002"}));
    compare(e);
    EXPECT_EQ(plan(e), planned);
}

TEST_F(Uv2Cm, WithDynamicLinksABusbarsCircuitsGoBelowItsGroup) {
    std::string ini = board_test::kOxvIni;
    // The nine characters are exactly "Dynamic=0". If kOxvIni lost that text, find would return
    // npos and replace would throw.
    ini.replace(ini.find("Dynamic=0"), 9, "Dynamic=1");
    writeOxvIni(ini);
    // Three levels of three, three and two digits leave room for a group between the panel and a
    // busbar's circuits. The files must be rewritten before the UV2CM is created.
    for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"})
        lang_test::writeAll(md / n,
                            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nDescr=Starkstrom\r\n"
                            "Levels=3\r\nOZMask=11122233\r\n");
    cmStructure({{"001", "UV Keller"}});
    addCircuits({{"001", 1, 7, "\\Abgang\\LS1"}, {"00101", 1, 5, "\\Abgang\\LS1"}});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    // No circuit is linked yet: no target is proposed, the user picks one.
    EXPECT_EQ(e._XCUVTARGET, "");
    // Set before compare, because the target numbers are built below it.
    e._XCUVTARGET = "001";
    compare(e);
    ASSERT_EQ(e._XARECS.size(), 2u);
    // A circuit directly on the board goes to the second level, 001 and 007. The busbar's circuit
    // goes one level deeper, below group 001: 001, 001 and 05.
    EXPECT_EQ(e._XARECS[0]->_XCTARGETOZ, "001007");
    EXPECT_EQ(e._XARECS[1]->_XCTARGETOZ, "00100105");
    EXPECT_EQ(plan(e), (std::vector<std::string>{"7|0|7|1", "5|0|5|1"}));
    ASSERT_TRUE(e.PROCESS()) << e._XCERRMSG;
    // The busbar's group carries its shortcut and is no line.
    // Every busbar of the board gets its group.
    EXPECT_EQ(cmItems(), (std::vector<std::string>{"001001", "001001001", "00100100101", "00100100105", "001001002",
                                                   "001001007"}));
    // Read again from the file, so the shortcut checked below was really stored. SEEKOB takes the
    // number without the system prefix that cmItems shows.
    classification::OYOBS tree(proj + "/CMSTRUCT.DBF", e.cablingSystem());
    const auto group = tree.SEEKOB("001001");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->_XCSHORTCUT, "S1");
    EXPECT_FALSE(classification::OBISLINE(group.get()));
}

TEST_F(Uv2Cm, WithoutCablingSystemOrCircuitsNothingIsCollected) {
    auto t = table();
    {
        // The board has no circuits.
        UV2CM e(*t);
        // This case shows no message: only one box is counted at the end of the test, and that one
        // comes from the second case.
        EXPECT_FALSE(e.GETRECS(nullptr, "001"));
        EXPECT_TRUE(e._XARECS.empty());
    }
    // Both files go before the second UV2CM is created. The board still has no circuits, so the
    // message also shows that a missing cabling system is reported even then.
    for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"}) stdfs::remove(md / n);
    gui::test::queueAnswer(gui::IDOK);
    UV2CM e(*t);
    EXPECT_FALSE(e.GETRECS(nullptr, "001"));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Starkstrom-Verkabelung nicht konfiguriert.");
}

// ---- the dialog ----

TEST_F(Uv2Cm, TheDialogComparesTransfersAndShowsTheFailure) {
    addCircuits(
        {{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 6, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 5, "001005"}});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    UVMANBACKDIALOG dlg(nullptr, false, e);
    auto& lb = dlg.get<gui::ListBox>("LBUV");
    auto& lv = dlg.get<app::OXLV>("LVBACK");
    ASSERT_EQ(lb.itemCount(), 2);
    EXPECT_EQ(lb.currentItemNo(), 1);
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_TRUE(dlg.control("PBOK")->isEnabled());
    EXPECT_FALSE(dlg.control("PBACTION")->isVisible());
    // One row chosen: its record is current; two rows: none.
    ASSERT_NE(dlg.currentRecord(), nullptr);
    EXPECT_EQ(dlg.currentRecord()->_XISTRKRNR, 1);
    EXPECT_TRUE(dlg.control("PBACTION")->isEnabled());
    // Adds row 2 to the selection that already holds row 1. The handler is then called directly to
    // let the dialog take note of it.
    lv.selectItem(2);
    dlg.DISPATCHLVS("LVBACK");
    EXPECT_EQ(dlg.currentRecord(), nullptr);
    EXPECT_FALSE(dlg.control("PBACTION")->isEnabled());
    EXPECT_TRUE(dlg.savePng(backPngDir() + "/UVMANBACKDIALOG.png"));
    // Queued before the press, because the box is shown while press is still running.
    gui::test::queueAnswer(gui::IDOK);
    dlg.press("PBOK");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Nichtübereinstimmung in der Verteilerstruktur.\r\n"
              "Fehler nach Abgleich der Stromkreis-Nummern.\r\n"
              "Doppelte Ordnungszahl:   1.  1");
    // Reloaded: the same rows again.
    EXPECT_EQ(lv.itemCount(), 2);
    // Another target: the circuits would be added below it.
    lb.setCurrentItemNo(2);
    // Moving the list's selection is followed by the handler, which takes over the new target and
    // compares again.
    dlg.LISTBOXSELECT();
    EXPECT_EQ(e._XCUVTARGET, "002");
    EXPECT_EQ(lv.itemRef(1)->text("UVMANBACK_ACTION"), "automatisch hinzufügen");
    gui::test::queueAnswer(gui::IDOK);
    dlg.press("PBOK");
    // Still the one box from the first attempt, so the second transfer ran without a message.
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(cmItems(),
              (std::vector<std::string>{"001001", "001001001", "001001005", "001002", "001002001", "001002006"}));
}

TEST_F(Uv2Cm, TheStructureButtonOpensTheExplorerAndMovesTheTarget) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1", "L1", 0, 1, "", "", false, 1, "001001"}});
    auto t = table();
    UV2CM e(*t);
    ASSERT_TRUE(e.GETRECS(nullptr, "001"));
    UVMANBACKDIALOG dlg(nullptr, false, e);
    std::vector<std::vector<Value>> calls;
    int status = 2;
    bool sameTree = false;
    // Stands in for the explorer and keeps its arguments. It refers to locals of this test, so it
    // has to be unregistered before they go out of scope.
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        calls.push_back(a);
        // Compared during the call, while the dialog is using the tree, and only the result is
        // kept.
        if (auto o = a.at(0).objectAs<OXCMOBSERVER>()) sameTree = o->_XOOBS == e.cablingStructure();
        app::DialogOutcome out;
        out.status = static_cast<std::int16_t>(status);
        out.results["_XOOB"] = Value(std::string("002"));
        return out;
    });
    dlg.press("PBSTRUCT");
    // Status 2 leaves the target alone, although the outcome carries "002" in both calls; only
    // status 0 takes it over.
    EXPECT_EQ(e._XCUVTARGET, "001");
    status = 0;
    dlg.press("PBSTRUCT");
    app::unregisterLaterDialog("OSYSTEMDIALOG");
    ASSERT_EQ(calls.size(), 2u);
    // The arguments are the observer holding the tree, the current target and the mode, in this
    // order.
    auto observer = calls[0][0].objectAs<OXCMOBSERVER>();
    ASSERT_NE(observer, nullptr);
    EXPECT_TRUE(sameTree);
    EXPECT_EQ(calls[0][1].textOr(), "001");
    EXPECT_EQ(calls[0][2].textOr(), "OSYSTEMCALLBACKMODE");
    EXPECT_EQ(e._XCUVTARGET, "002");
    // The list has followed the new target, which is its second entry.
    EXPECT_EQ(dlg.get<gui::ListBox>("LBUV").currentItemNo(), 2);
}

}  // namespace

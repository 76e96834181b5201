// The address manager: the kind and its files, the tree with the symbols
// that carry its items, enabling, the explorer, the filter and closing.
#include "cables/tests/adrfixture.h"
#include "cables/tests/selfclose.h"

#include "cables/dialogs/cmfilter.h"
#include "cables/obfilter.h"
#include "classification/osystemlater.h"

namespace adrram_test {

using namespace adr_test;

namespace drv = tamo::gui::test;

TEST_F(AddressManager, FirstOpeningShowsSystemOneWithFilterOffAndZoomOn) {
    offer({{"S1", "050010101"}, {"S2", "050010101"}, {"S3", "050020101"}});
    auto d = openKind("OXADR");
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(d->_XCDBF, project() + "/ADR.DBF");
    EXPECT_EQ(d->get<gui::ComboBox>("CBSYSTEM").itemCount(), 2);
    EXPECT_EQ(d->get<gui::ComboBox>("CBSYSTEM").currentItemNo(), 1);
    EXPECT_FALSE(d->get<gui::Button>("CBFILTER").isChecked());
    EXPECT_TRUE(d->get<gui::Button>("CBZOOM").isChecked());
    EXPECT_EQ(d->tv().selectedItem(), "01");
    // Two symbols with one address: the first of the list carries the item.
    EXPECT_EQ(d->holderOf("010101"), "S1");
    EXPECT_EQ(d->holderOf("020101"), "S3");
    EXPECT_EQ(d->holderOf("010102"), "");
    EXPECT_EQ(image(*d, "010101"), tamo::classification::itemimage::CLIENTUSED);
    EXPECT_EQ(image(*d, "010102"), tamo::classification::itemimage::CLIENT);
    select(*d, "010101");
    d->tv().ensureVisible("020101");
    d->tv().ensureVisible("010101");
    EXPECT_TRUE(d->savePng(pngDir() + "/OXADRRAMDIALOG.png"));
}

TEST_F(AddressManager, KindKeyNamesTheFilesAndOnlyPlainKeysAreRead) {
    offer({{"S1", ""}});
    writeMasterIni("AOKX.INI", kAdrSystems);
    adrTable("AOK.DBF", {{"05001", "Anlage", "", ""}});
    // Definition files a crafted key would reach outside the plain names.
    std::ofstream(dir_ / "x.INI", std::ios::binary) << kAdrSystems;
    sfs::create_directories(dir_ / "master" / "a");
    writeMasterIni("a/b.INI", kAdrSystems);
    struct Case {
        std::string key;
        int rc;
        std::string table;
    };
    const std::vector<Case> cases = {
        {"OXADR", 2, "ADR.DBF"}, {"AOKX", 2, "AOK.DBF"}, {"..\\x", -1, ""},  {"../x", -1, ""},
        {"a/b", -1, ""},         {"", -1, ""},           {"NOKIND", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::size_t before = boxes();
        if (c.rc == -1) drv::queueAnswer(gui::IDOK);
        auto d = openKind(c.key);
        EXPECT_EQ(d->_XSIRC, c.rc);
        if (c.rc == -1) {
            ASSERT_EQ(boxes(), before + 1);
            EXPECT_EQ(lastBox(), "Beschriftungs-Manager ist nicht konfiguriert.");
            EXPECT_EQ(lastBoxKind(), BoxKind("Info", gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL));
        } else {
            EXPECT_EQ(boxes(), before);
            EXPECT_EQ(d->_XCDBF, project() + "/" + c.table);
        }
    }
}

TEST_F(AddressManager, EnablingFollowsTheCurrentItem) {
    offer({{"S1", "050010101"}});
    auto d = openKind("OXADR");
    struct Case {
        std::string oz;
        bool vis, pick, del;
    };
    for (const auto& c : std::vector<Case>{{"01", true, false, false},
                                           {"0101", true, false, false},
                                           {"010101", true, true, true},
                                           {"010102", false, true, false}}) {
        SCOPED_TRACE(c.oz);
        select(*d, c.oz);
        EXPECT_EQ(enabled(*d, "PBVIS"), c.vis);
        EXPECT_EQ(enabled(*d, "PBPICK"), c.pick);
        EXPECT_EQ(enabled(*d, "PBDEL"), c.del);
    }
    // A system without items: nothing to show, assign or remove.
    d->get<gui::ComboBox>("CBSYSTEM").setCurrentItemNo(2);
    d->LISTBOXSELECT();
    EXPECT_EQ(d->tv().count(), 0);
    for (const char* off : {"PBVIS", "PBPICK", "PBDEL"}) EXPECT_FALSE(enabled(*d, off)) << off;
    for (const char* on : {"PBUPDATE", "PBSTRUCT", "PBFILTER"}) EXPECT_TRUE(enabled(*d, on)) << on;
}

TEST_F(AddressManager, DefaultsAreReadAtOpeningAndWrittenAtClosing) {
    offer({{"S1", ""}});
    store("OXADR_SYSTEM", Value("7"));
    store("OXADR_ZOOM", Value("0"));
    store("OXADR_ITEM", Value("020101"));
    {
        auto d = openKind("OXADR");
        // A remembered system beyond the list falls back to the first.
        EXPECT_EQ(d->get<gui::ComboBox>("CBSYSTEM").currentItemNo(), 1);
        EXPECT_FALSE(d->get<gui::Button>("CBZOOM").isChecked());
        EXPECT_EQ(d->tv().selectedItem(), "020101");
        d->get<gui::Button>("CBFILTER").setChecked(true);
        d->get<gui::Button>("CBZOOM").setChecked(true);
        select(*d, "010103");
        d->PBCLOSE();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
    }
    EXPECT_EQ(stored("OXADR_SYSTEM").textOr(), "1");
    EXPECT_EQ(stored("OXADR_FILTER").numberOr(-1), 1);
    EXPECT_EQ(stored("OXADR_ZOOM").textOr(), "1");
    EXPECT_EQ(stored("OXADR_ITEM").textOr(), "010103");
}

TEST_F(AddressManager, FilterLoadsOnlyTheMarkedAreas) {
    offer({{"S1", "050020101"}});
    auto d = openKind("OXADR");
    drv::onDialog("CMFILTERDIALOG", [](gui::Dialog& f) {
        auto& lb = f.get<gui::ListBox>("LBOBS");
        ASSERT_EQ(lb.itemCount(), 2);
        lb.selectItem(2, true);
        f.press("PBOK");
    });
    // Filtering off: stored, the tree stays whole.
    d->press("PBFILTER");
    EXPECT_TRUE(d->tv().hasItem("01"));
    d->get<gui::Button>("CBFILTER").setChecked(true);
    d->BUTTONCLICK("CBFILTER");
    EXPECT_FALSE(d->tv().hasItem("01"));
    EXPECT_TRUE(d->tv().hasItem("020101"));
    EXPECT_EQ(d->holderOf("020101"), "S1");
}

TEST_F(AddressManager, NewAreaFromTheFilterKeepsTheOtherItemsOfTheTable) {
    offer({{"S1", "050010101"}});
    auto d = openKind("OXADR");
    drv::onDialog("OBNEWDIALOG", [](gui::Dialog& nd) {
        nd.control("SLEOZ")->setCaption("03");
        nd.control("SLEDESCR")->setCaption("Bereich C");
        nd.press("PBOK");
        if (!nd.isEnded()) {
            ADD_FAILURE() << nd.control("ERRMSG")->caption();
            nd.press("PBCANCEL");
        }
    });
    drv::onDialog("CMFILTERDIALOG", [](gui::Dialog& f) {
        auto& lb = f.get<gui::ListBox>("LBOBS");
        lb.selectItem(1, true);
        f.press("PBNEW");
        ASSERT_EQ(lb.itemCount(), 3);
        EXPECT_EQ(lb.itemText(3), " 3\tBereich C");
        f.press("PBOK");
    });
    d->press("PBFILTER");
    // Only the first level was loaded for the filter: the save leaves the
    // lower levels and the items' data texts of the table as they were.
    const auto data = tableData("ADR.DBF");
    EXPECT_EQ(data.size(), kAdrItems.size() + 1);
    EXPECT_TRUE(data.count("05003"));
    for (const auto& item : kAdrItems) {
        ASSERT_TRUE(data.count(item.oz)) << item.oz;
        EXPECT_EQ(data.at(item.oz), item.data) << item.oz;
    }
    // Filtering is off: the tree was not rebuilt, the assignment stands.
    EXPECT_FALSE(d->tv().hasItem("03"));
    EXPECT_EQ(d->holderOf("010101"), "S1");
}

TEST_F(AddressManager, ClosingWithUntransferredChangesAsksFirst) {
    offer({{"S1", ""}, {"S2", ""}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    picked(*d, {"S1"});
    ASSERT_TRUE(d->_XLCHANGED);
    const std::size_t before = boxes();
    drv::queueAnswer(gui::IDNO);
    d->PBCLOSE();
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_EQ(lastBox(), "Wollen Sie den Dialog verlassen ohne die Änderungen den Symbolen zuzuweisen ?");
    // No is preselected: Enter keeps the dialog.
    EXPECT_EQ(lastBoxKind(),
              BoxKind("Anfrage", gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONWARNING | gui::MB_TASKMODAL));
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(d->holderOf("010101"), "S1");
    drv::queueAnswer(gui::IDYES);
    d->PBCLOSE();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(boxes(), before + 2);
    std::string status;
    std::vector<std::string> params;
    tamo::app::OXCDGETPARAMETERS(status, params);
    EXPECT_EQ(status, "TERMINATE");
    // Nothing was handed to the CAD side.
    EXPECT_FALSE(CadSim::readObjects("OXICAD.IPC").has_value());
}

TEST_F(AddressManager, ClosingTheWindowWithChangesAsksAndARefusalKeepsOkWorking) {
    offer({{"S1", ""}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    picked(*d, {"S1"});
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(d->QUERYCLOSE(false));
    EXPECT_FALSE(d->isEnded());
    const std::size_t before = boxes();
    drv::queueAnswer(gui::IDYES);
    d->PBCLOSE();
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
}

TEST_F(AddressManager, EscapeAlsoAnswersTerminate) {
    offer({{"S1", ""}});
    auto d = openKind("OXADR");
    d->pressEscape();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
    EXPECT_EQ(stored("OXADR_SYSTEM").textOr(), "1");
}

TEST_F(AddressManager, EscapeWithUntransferredChangesAsksToo) {
    offer({{"S1", ""}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    picked(*d, {"S1"});
    const std::size_t before = boxes();
    drv::queueAnswer(gui::IDNO);
    d->pressEscape();
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_EQ(lastBox(), "Wollen Sie den Dialog verlassen ohne die Änderungen den Symbolen zuzuweisen ?");
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(d->holderOf("010101"), "S1");
    drv::queueAnswer(gui::IDYES);
    d->pressEscape();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
    EXPECT_FALSE(CadSim::readObjects("OXICAD.IPC").has_value());
}

TEST_F(AddressManager, ExplorerSavingKeepsTheItemsDataTexts) {
    offer({{"S1", "050010101"}, {"S2", "050010102"}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    int opened = 0;
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        ++opened;
        auto request = args.at(0).objectAs<tamo::classification::OSYSTEMREQUEST>();
        EXPECT_TRUE(request && request->TREE() == d->_XOOBS.get());
        EXPECT_EQ(request->start, d->_XOOB);
        // The explorer deletes an item and saves the tree.
        request->TREE()->DELETEOB("010104");
        EXPECT_TRUE(request->TREE()->SAVE2DB());
        return app::DialogOutcome{0, {{"OZ", Value("010102")}}};
    });
    d->PBSTRUCT();
    EXPECT_EQ(opened, 1);
    const auto data = tableData("ADR.DBF");
    EXPECT_EQ(data.count("050010104"), 0u);
    EXPECT_EQ(data.at("050010101"), "eins");
    EXPECT_EQ(data.at("050010102"), "zwei");
    EXPECT_EQ(d->tv().selectedItem(), "010102");
    EXPECT_EQ(d->holderOf("010101"), "S1");
    EXPECT_EQ(image(*d, "010102"), tamo::classification::itemimage::CLIENTUSED);
}

TEST_F(AddressManager, ExplorerCancelReadsTheTableAgain) {
    offer({{"S1", "050010101"}});
    auto d = openKind("OXADR");
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        args.at(0).objectAs<tamo::classification::OSYSTEMREQUEST>()->TREE()->DELETEOB("010101");
        return app::DialogOutcome{2, {}};
    });
    d->PBSTRUCT();
    EXPECT_TRUE(d->tv().hasItem("010101"));
    EXPECT_EQ(d->holderOf("010101"), "S1");
}

TEST_F(AddressManager, KillAnswerClosesTheDialogASecondLater) {
    offer({{"S1", "050010101"}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    d->PBVIS();
    ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS("KILL", {}));
    d->PBVISCALLBACK();
    cables_test::expectEndsASecondLater(*d);
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
}

TEST_F(AddressManager, RegisteredForTheCadSide) { EXPECT_TRUE(tamo::cadlink::dialogClassRegistered("OXADRRAMDIALOG")); }

}  // namespace adrram_test

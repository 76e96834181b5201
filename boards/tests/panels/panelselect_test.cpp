// The panel selection of the panel schedules: only systems with panel data,
// their first-level items, several rows chosen in list order, OK only with
// a selection, and what the registry entry answers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>

#include "app/ui/laterdialog.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "boards/panels/panelselect.h"
#include "boards/tests/uspanel_fixture.h"
#include "classification/osystempick.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace uspanel_test;
using tamo::boards::PANELSELECTDIALOG;
namespace psgui = tamo::gui;
namespace pscl = tamo::classification;

// Of three systems only the second carries panel data; the third does
// when a test switches it on.
std::string panelSelectSystems(bool thirdWithPanels) {
    std::string text =
        "[OSYSTEMDEF]\r\nHowMany=3\r\n"
        "[OSYSTEM1]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\nDescr=Data\r\nLEVEL1Descr=Rack\r\n"
        "[OSYSTEM2]\r\nOZ=005\r\nLevels=2\r\nOZMask=11222\r\nDescr=Power\r\n"
        "LEVEL1Descr=Panel\r\nLEVEL2Descr=Circuit\r\nAPPDATACOUNT=1\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\n"
        "[OSYSTEM3]\r\nOZ=006\r\nLevels=2\r\nOZMask=1122\r\nDescr=Narrow\r\n"
        "LEVEL1Descr=Panel\r\nLEVEL2Descr=Circuit\r\n";
    // The keys can simply be added at the end because [OSYSTEM3] is the last section; they would
    // belong to another system if a section followed it.
    if (thirdWithPanels) text += "APPDATACOUNT=1\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=2\r\n";
    return text;
}

// Each test gets three system definitions, of which one has panel data, and fills the structure
// table itself through stored(). The table has to be filled before the dialog is constructed,
// since the constructor already loads the list.
class PanelSelectTest : public PanelEnv {
protected:
    void SetUp() override {
        PanelEnv::SetUp();
        systemsFile(false);
        // Just the path: SetUp does not create the table, and one test relies on its absence.
        table = (stdfs::path(proj) / "CMSTRUCT.DBF").string();
    }
    void TearDown() override {
        tamo::app::unregisterLaterDialog("PANELSELECTDIALOG");
        psgui::test::reset();
        PanelEnv::TearDown();
    }
    void systemsFile(bool thirdWithPanels) {
        // The cable manager's settings file is read in its release's copy.
        lang_test::writeAll(
            md / ("OXCM.INI" + tamo::app::OYINIFILE::releaseSuffix(tamo::app::OYDEFAULTS::GETVERSIONSTRING())),
            panelSelectSystems(thirdWithPanels));
        // Profile values are cached, so without this a rewritten file could still be answered with
        // the old systems.
        tamo::profile::clearCache();
    }
    // Items of a system (1: 005, 2: 006 of the fixture's definitions) stored in the structure table.
    void stored(int system, const std::vector<std::pair<std::string, std::string>>& items) {
        // Provides the OZ prefix of the system: for system 1 an item given as "01" is stored as
        // "00501".
        const auto s = systems->GETOSYSTEMBYINDEX(system);
        ASSERT_TRUE(tamo::data::CHECKKXOBS(table));
        pscl::OYOBS t(table, s);
        for (const auto& [oz, descr] : items)
            ASSERT_TRUE(t.INSERTOB(std::make_shared<pscl::OYOB>(s, s->_XCOZ + oz, descr)));
        // The tree t ends with this function. The dialog builds its own tree from the table, so
        // items that were not saved would never reach it.
        ASSERT_TRUE(t.SAVE2DB());
    }
    static std::vector<std::string> rows(PANELSELECTDIALOG& d) {
        std::vector<std::string> out;
        auto& lv = d.get<psgui::ListView>("LVPANELS");
        for (int i = 1; i <= lv.itemCount(); ++i) {
            // List rows count from 1. A row without an item gives "?" instead of being skipped, so
            // the number of rows stays right and the comparison shows where one is wrong.
            const auto item = pscl::itemOfRow(*lv.item(i));
            out.push_back(item ? item->_XCDESCR : "?");
        }
        return out;
    }
    static std::vector<std::string> chosen(const PANELSELECTDIALOG& d) {
        std::vector<std::string> out;
        for (const auto& p : d._XAPANELS) out.push_back(p->_XCDESCR);
        return out;
    }
    std::string table;
};

TEST_F(PanelSelectTest, OnlyThePanelSystemIsListedWithItsFirstLevelAndTheFirstPanelSelected) {
    // The mask 11222 gives two digits to the first level and three to the second. So "01" is a
    // panel, while "01001" is a circuit below it and must not appear in the list.
    stored(1, {{"01", "LP-1"}, {"01001", "Circuit 1"}, {"02", "LP-2"}, {"03", "LP-3"}});
    PANELSELECTDIALOG d(nullptr, false);
    auto& box = d.get<psgui::ComboBox>("CBSYSTEM");
    ASSERT_EQ(box.itemCount(), 1);
    EXPECT_EQ(box.itemText(1), "Power");
    EXPECT_EQ(box.currentItemNo(), 1);
    EXPECT_EQ(rows(d), (std::vector<std::string>{"LP-1", "LP-2", "LP-3"}));
    // Row 1 is selected by the dialog itself, which is why OK is enabled from the start.
    EXPECT_EQ(d.get<psgui::ListView>("LVPANELS").selectedItems(), std::vector<int>{1});
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    ASSERT_NE(d.chosenSystem(), nullptr);
    EXPECT_EQ(d.chosenSystem()->_XCOZ, "005");
    const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
    QDir().mkpath(dir);
    d.window()->grab().save(dir + "/PanelSelectWIN.png");
}

TEST_F(PanelSelectTest, RowsThreeAndOneGivePanelsOneAndThreeInListOrder) {
    stored(1, {{"01", "LP-1"}, {"02", "LP-2"}, {"03", "LP-3"}});
    PANELSELECTDIALOG d(nullptr, false);
    auto& lv = d.get<psgui::ListView>("LVPANELS");
    // Removes the dialog's own selection of row 1, so that the two rows are really chosen in the
    // order 3, 1.
    lv.deselectAll();
    ASSERT_TRUE(lv.selectItem(3));
    ASSERT_TRUE(lv.selectItem(1));
    // Passes the changed selection on to the dialog, as a click by the user would; the state of OK
    // is brought up to date there.
    d.DISPATCHLVS("LVPANELS");
    d.press("PBOK");
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_EQ(chosen(d), (std::vector<std::string>{"LP-1", "LP-3"}));
    // The tree stays for the output.
    ASSERT_NE(d.OOBS(), nullptr);
    // A panel has to be found again by its OZ in the dialog's tree after OK, because whoever
    // prints the schedules reaches the circuits through that tree.
    EXPECT_NE(d.OOBS()->SEEKOB(d._XAPANELS[1]->_XCOZ), nullptr);
}

TEST_F(PanelSelectTest, NoSelectionDisablesOkAndOneAgainEnablesIt) {
    stored(1, {{"01", "LP-1"}, {"02", "LP-2"}});
    PANELSELECTDIALOG d(nullptr, false);
    auto& lv = d.get<psgui::ListView>("LVPANELS");
    lv.deselectAll();
    d.DISPATCHLVS("LVPANELS");
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    // OK reached in another way still needs a panel.
    d.PBOK();
    EXPECT_NE(d.endCode(), 0);
    EXPECT_TRUE(d._XAPANELS.empty());
    // The refused OK has left the dialog usable: selecting one row is enough to enable the button
    // again.
    ASSERT_TRUE(lv.selectItem(2));
    d.DISPATCHLVS("LVPANELS");
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
}

TEST_F(PanelSelectTest, AnotherSystemReloadsTheListWithItsFirstPanelSelected) {
    // Rewritten before the dialog is constructed, as the systems offered in the box are read at
    // that point.
    systemsFile(true);
    stored(1, {{"01", "LP-1"}, {"02", "LP-2"}});
    stored(2, {{"07", "Narrow 7"}, {"08", "Narrow 8"}, {"09", "Narrow 9"}});
    PANELSELECTDIALOG d(nullptr, false);
    auto& box = d.get<psgui::ComboBox>("CBSYSTEM");
    ASSERT_EQ(box.itemCount(), 2);
    auto& lv = d.get<psgui::ListView>("LVPANELS");
    // Moves the selection away from row 1, so that finding row 1 selected after the change of
    // system proves a new selection and not a kept one.
    ASSERT_TRUE(lv.selectItem(2));
    d.DISPATCHLVS("LVPANELS");
    box.setCurrentItemNo(2);
    // Setting the current item alone does not stand for a user's choice; this call tells the
    // dialog, which then loads the rows of system 006.
    d.LISTBOXSELECT("CBSYSTEM");
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Narrow 7", "Narrow 8", "Narrow 9"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    EXPECT_EQ(d.chosenSystem()->_XCOZ, "006");
    d.press("PBOK");
    EXPECT_EQ(chosen(d), std::vector<std::string>{"Narrow 7"});
}

// Boards the cable manager made in the system without panel data (004):
// listed after the panel systems, the list on the first system with any.
class PanelSelectBoards : public PanelSelectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PanelSelectBoards, TheUsersBoardsOfTheCablingAreListedAfterThePanelSystems) {
    // True stores a panel in the panel system as well; false leaves that system empty, so just the
    // boards of system 004 exist.
    const bool panels = GetParam();
    if (panels) stored(1, {{"01", "LP-1"}});
    // Read from the same settings file as the dialog uses and searched by OZ, so the boards are
    // stored under the very definition of 004 that the dialog will find.
    const tamo::classification::OYOSYSTEMS cabling(tamo::app::masterDataFile("OXCM.INI"));
    const auto data = cabling.GETOSYSTEMBYOZ("004");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(tamo::data::CHECKKXOBS(table));
    {
        pscl::OYOBS t(table, data);
        for (const auto& [oz, descr] :
             std::vector<std::pair<std::string, std::string>>{{"01", "UV-EG"}, {"02", "UV-OG"}})
            ASSERT_TRUE(t.INSERTOB(std::make_shared<pscl::OYOB>(data, "004" + oz, descr)));
        ASSERT_TRUE(t.SAVE2DB());
    }
    PANELSELECTDIALOG d(nullptr, false);
    auto& box = d.get<psgui::ComboBox>("CBSYSTEM");
    ASSERT_EQ(box.itemCount(), 2);
    EXPECT_EQ(box.itemText(1), "Power");
    EXPECT_EQ(box.itemText(2), "Data");
    // Both systems are offered in either case and just the starting entry differs. With LP-1
    // stored the dialog stays on "Power", entry 1; without it the first system that has rows is
    // "Data", entry 2.
    EXPECT_EQ(box.currentItemNo(), panels ? 1 : 2);
    const std::vector<std::string> expected = panels ? std::vector<std::string>{"LP-1"}
                                                     : std::vector<std::string>{"UV-EG", "UV-OG"};
    EXPECT_EQ(rows(d), expected);
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    if (!panels) {
        d.press("PBOK");
        EXPECT_EQ(d.endCode(), 0);
        EXPECT_EQ(chosen(d), std::vector<std::string>{"UV-EG"});
        EXPECT_EQ(d.chosenSystem()->_XCOZ, "004");
    }
}

// Bool() runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutPanels, PanelSelectBoards, ::testing::Bool());

TEST_F(PanelSelectTest, WithoutPanelsOrPanelSystemsOnlyCancelRemains) {
    struct Case {
        const char* what;
        const char* systems;
        int entries;
    } cases[] = {
        {"a panel system without panels", nullptr, 1},
        {"no system with panel data",
         "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\n"
         "Descr=Data\r\n",
         0},
    };
    // The first case has no systems text and keeps the file from SetUp, giving one entry without
    // rows. The second replaces the file, so the box itself is empty. OK has to be disabled in
    // both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.systems) {
            lang_test::writeAll(
                md / ("OXCM.INI" + tamo::app::OYINIFILE::releaseSuffix(tamo::app::OYDEFAULTS::GETVERSIONSTRING())),
                c.systems);
            tamo::profile::clearCache();
        }
        PANELSELECTDIALOG d(nullptr, false);
        EXPECT_EQ(d.get<psgui::ComboBox>("CBSYSTEM").itemCount(), c.entries);
        EXPECT_EQ(d.get<psgui::ListView>("LVPANELS").itemCount(), 0);
        EXPECT_FALSE(d.control("PBOK")->isEnabled());
        // The selection creates no structure table.
        EXPECT_FALSE(stdfs::exists(table));
    }
}

TEST_F(PanelSelectTest, RegistryAnswersThePanelsOzAndTheTreeAfterOkAndNothingAfterCancel) {
    stored(1, {{"01", "LP-1"}, {"02", "LP-2"}, {"03", "LP-3"}});
    tamo::boards::installPanelSelection();
    namespace drv = psgui::test;
    drv::reset();
    drv::setActive(true);
    drv::onDialog("PANELSELECTDIALOG", [](psgui::Dialog& dlg) {
        auto& lv = dlg.get<psgui::ListView>("LVPANELS");
        // Row 1 is already selected by the dialog and is not cleared here, so adding row 3 gives
        // the panels LP-1 and LP-3.
        lv.selectItem(3);
        static_cast<PANELSELECTDIALOG&>(dlg).DISPATCHLVS("LVPANELS");
        dlg.press("PBOK");
    });
    const auto ok = tamo::app::showLaterDialog("PANELSELECTDIALOG", {});
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->status, 0);
    // The results carry the tree as a shared reference and the panels as plain OZ texts. The tree
    // therefore has to outlive the closed dialog, or the texts could no longer be resolved to
    // items.
    const auto ref = ok->results.at("OOBS").objectAs<pscl::OYOBSREF>();
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(ref->TREE(), nullptr);
    // The panels by their OZ in that tree, in list order.
    std::vector<std::string> panels;
    for (const auto& oz : ok->results.at("_XAPANELS").array()) {
        const auto item = ref->TREE()->SEEKOB(oz.textOr());
        // An OZ that the tree does not know is kept as "missing" plus its text, so a failure names
        // the entry.
        panels.push_back(item ? item->_XCDESCR : "missing " + oz.textOr());
    }
    EXPECT_EQ(panels, (std::vector<std::string>{"LP-1", "LP-3"}));
    // Replaces the handler for the second call. Cancelling answers with status 2 and no results,
    // although the dialog had selected its first panel on opening.
    drv::onDialog("PANELSELECTDIALOG", [](psgui::Dialog& dlg) { dlg.press("PBCANCEL"); });
    const auto cancelled = tamo::app::showLaterDialog("PANELSELECTDIALOG", {});
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(cancelled->status, 2);
    EXPECT_TRUE(cancelled->results.empty());
}

}  // namespace

// The assign-panel dialog on the project's structure table: the systems
// with panels, the chosen panel as result, and new, edited and deleted
// panels written to the table at once.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QWidget>

#include "app/ui/laterdialog.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "boards/panels/uspanelman.h"
#include "boards/tests/uspanel_fixture.h"
#include "cables/oxcm.h"
#include "data/tablechecks.h"
#include "objects/dialogs/oxproptabs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace uspanel_test;
using tamo::boards::PANELLINKDIALOG;
using tamo::boards::PANELPROPDIALOG;
namespace gui = tamo::gui;
namespace cl = tamo::classification;

// System 005 has panels, 006 has none.
const char* kPanelLinkSystems =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=005\r\nLevels=2\r\nOZMask=11222\r\nDescr=Power\r\n"
    "LEVEL1Descr=Panel\r\nLEVEL2Descr=Circuit\r\nAPPDATACOUNT=1\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\n"
    "[OSYSTEM2]\r\nOZ=006\r\nLevels=2\r\nOZMask=1122\r\nDescr=Narrow\r\n"
    "LEVEL1Descr=Panel\r\nLEVEL2Descr=Circuit\r\n";

// Unlike the tests on the fixture's tree in memory, these go through a table on disk: stored fills
// it, the dialog loads and changes it, and tableOzs opens it afresh to see what was really
// written.
class PanelLinkTest : public PanelEnv {
protected:
    void SetUp() override {
        PanelEnv::SetUp();
        // The cable manager's settings file is read in its release's copy.
        lang_test::writeAll(
            md / ("OXCM.INI" + tamo::app::OYINIFILE::releaseSuffix(tamo::app::OYDEFAULTS::GETVERSIONSTRING())),
            kPanelLinkSystems);
        // Names the attributes that supply the text and the shortcut of a panel: "Panel Name"
        // gives the description and "Phases" the shortcut.
        lang_test::writeAll(md / "UDAPANEL.INI",
                            "[Settings]\r\nUDA_PanelDescr=Panel Name\r\nUDA_PanelShortcut=Phases\r\n");
        // Settings files are cached, so the cache is cleared after writing and before a dialog
        // reads them; older contents could be used otherwise.
        tamo::profile::clearCache();
        table = (stdfs::path(proj) / "CMSTRUCT.DBF").string();
        ASSERT_TRUE(tamo::data::CHECKKXOBS(table));
    }
    // Saves through a tree of its own that is gone before the dialog opens. The numbers come
    // without the system, which is put in front here: "01001" is stored as 00501001.
    void stored(const std::vector<std::pair<std::string, std::string>>& items) {
        cl::OYOBS t(table, tree->_XOOSYSTEM);
        for (const auto& [oz, descr] : items)
            ASSERT_TRUE(t.INSERTOB(std::make_shared<cl::OYOB>(tree->_XOOSYSTEM, "005" + oz, descr)));
        ASSERT_TRUE(t.SAVE2DB());
    }
    // Indexes run from 1, and the numbers come back without the system prefix.
    std::vector<std::string> tableOzs() {
        cl::OYOBS t(table, tree->_XOOSYSTEM);
        std::vector<std::string> out;
        for (int i = 1; i <= t.IHOWMANY(); ++i) out.push_back(t.GETOBBYINDEX(i)->_XCOZ);
        return out;
    }
    // A board object with just the given attributes, read in the same way as stored object data.
    tamo::objects::OXIOBJECTPTR board(const Attributes& atts) {
        auto o = std::make_shared<tamo::objects::OXIOBJECT>();
        o->READFROMOBJECTDATA(attributeData(atts));
        return o;
    }
    // "none" stands for no current panel, which keeps a failed comparison readable and avoids
    // dereferencing null.
    static std::string selectedOz(PANELLINKDIALOG& d) {
        const auto item = d.OCURRENTOB();
        return item ? item->_XCOZ : "none";
    }
    std::string table;
};

// An empty panel number starts the dialog on "<ohne>": no rows, the panel buttons disabled, but OK
// allowed, because no panel is a valid answer. System 006 is missing from the box since it lacks
// the USPANEL entry.
TEST_F(PanelLinkTest, WithoutACurrentPanelOhneIsChosenAndOkAnswersNone) {
    stored({{"01", "P1"}});
    tamo::boards::installPanelManager();
    // The start values are the opposite of what is expected, so the test also fails if the handler
    // does not run.
    bool okEnabled = false, newEnabled = true;
    int rows = -1;
    std::vector<std::string> entries;
    gui::test::onDialog("PANELLINKDIALOG", [&](gui::Dialog& dlg) {
        auto& box = dlg.get<gui::ComboBox>("CBSYSTEM");
        for (int i = 1; i <= box.itemCount(); ++i) entries.push_back(box.itemText(i));
        rows = dlg.get<gui::ListView>("LVPANELS").itemCount();
        okEnabled = dlg.control("PBOK")->isEnabled();
        // Folded into one flag: it becomes true as soon as one of the three buttons is enabled.
        newEnabled = dlg.control("PBNEW")->isEnabled() || dlg.control("PBEDIT")->isEnabled() ||
                     dlg.control("PBDEL")->isEnabled();
        dlg.press("PBOK");
    });
    auto object = std::make_shared<tamo::objects::PANELLINKOBJECT>();
    const auto out = tamo::app::showLaterDialog("PANELLINKDIALOG", 0,
                                                {tamo::Value(false), tamo::Value(std::string()), tamo::Value(object)});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 0);
    // An empty text in the result stands for no panel.
    EXPECT_EQ(out->results.at("_XOOB").textOr(), "");
    EXPECT_EQ(entries, (std::vector<std::string>{"<ohne>", "Power"}));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(okEnabled);
    EXPECT_FALSE(newEnabled);
    tamo::app::unregisterLaterDialog("PANELLINKDIALOG");
}

// "00502" is split into system 005, which selects "Power", and panel 02, which selects its row.
// OK, edit and delete need exactly one row, while new works with two as well.
TEST_F(PanelLinkTest, TheCurrentPanelIsChosenAndTwoRowsDisableOk) {
    stored({{"01", "P1"}, {"02", "P2"}, {"03", "P3"}});
    PANELLINKDIALOG d(nullptr, false, "00502", nullptr);
    EXPECT_EQ(d.get<gui::ComboBox>("CBSYSTEM").currentText(), "Power");
    EXPECT_EQ(selectedOz(d), "02");
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    auto& lv = d.get<gui::ListView>("LVPANELS");
    // Row 2 stays selected, so this makes two selected rows.
    lv.selectItem(3);
    d.DISPATCHLVS("LVPANELS");
    for (const char* c : {"PBOK", "PBEDIT", "PBDEL"}) EXPECT_FALSE(d.control(c)->isEnabled()) << c;
    EXPECT_TRUE(d.control("PBNEW")->isEnabled());
    std::string proposed;
    gui::test::onDialog("PANELPROPDIALOG", [&](gui::Dialog& dlg) {
        proposed = static_cast<PANELPROPDIALOG&>(dlg).field("SLEOZ").text();
        dlg.press("PBCANCEL");
    });
    d.press("PBNEW");
    // The proposal comes from the single current panel. With two rows selected there is none, so
    // it starts at 1, even though 01 exists.
    EXPECT_EQ(proposed, "1");
    // Back to "<ohne>": the list empties.
    d.get<gui::ComboBox>("CBSYSTEM").setCurrentItemNo(1);
    // Called by hand after the item was set, so that the dialog reloads the list for the chosen
    // system.
    d.LISTBOXSELECT("CBSYSTEM");
    EXPECT_EQ(lv.itemCount(), 0);
    d.PBOK();
    EXPECT_EQ(d._XOOB, nullptr);
}

// Panel 01 is selected, yet the new panel is filled from the board: its "Panel Name" LP-4 becomes
// the text, its "Phases" L4 the shortcut, and "Room" is carried over as an attribute. The typed
// "4" is padded to the two digits of the level and stored as "04".
TEST_F(PanelLinkTest, ANewPanelTakesTheBoardsValuesAndIsStoredAtOnce) {
    stored({{"01", "P1"}});
    PANELLINKDIALOG d(nullptr, false, "00501", board({{"Panel Name", "LP-4"}, {"Phases", "L4"}, {"Room", "R9"}}));
    std::string text, shortcut;
    gui::test::onDialog("PANELPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& p = static_cast<PANELPROPDIALOG&>(dlg);
        text = p.field("SLEDESCR").text();
        shortcut = p.field("SLESHORTCUT").text();
        p.field("SLEOZ").setText("4");
        p.PBOK();
    });
    d.press("PBNEW");
    EXPECT_EQ(text, "LP-4");
    EXPECT_EQ(shortcut, "L4");
    EXPECT_EQ(tableOzs(), (std::vector<std::string>{"01", "04"}));
    // Read back from the table, not from the dialog's own tree.
    cl::OYOBS t(table, tree->_XOOSYSTEM);
    const auto made = t.SEEKOB("04");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_XCDESCR, "LP-4");
    EXPECT_EQ(made->_XCSHORTCUT, "L4");
    EXPECT_EQ(storedValue(*made, "Room"), "R9");
    EXPECT_EQ(selectedOz(d), "04");
    // Closing with Abbruch keeps what was stored.
    d.press("PBCANCEL");
    EXPECT_EQ(tableOzs(), (std::vector<std::string>{"01", "04"}));
}

// The confirmation is queued before the press. Deleting 01 takes 01001 and 01002 with it, so the
// table ends up empty. With no row left OK is disabled, although the system is still chosen and
// new remains possible.
TEST_F(PanelLinkTest, DeletingRemovesTheSubItemsAndTheOnlyPanelDisablesOk) {
    stored({{"01", "P1"}, {"01001", "C1"}, {"01002", "C2"}});
    PANELLINKDIALOG d(nullptr, false, "00501", nullptr);
    gui::test::queueAnswer(gui::IDYES);
    d.press("PBDEL");
    EXPECT_TRUE(tableOzs().empty());
    EXPECT_EQ(d.get<gui::ListView>("LVPANELS").itemCount(), 0);
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    EXPECT_TRUE(d.control("PBNEW")->isEnabled());
    ASSERT_NE(d.engine(), nullptr);
    // The engine is the structure's notification client, so the deletion reaches the cable rows.
    EXPECT_EQ(d.engine()->_XOOBS().get(), &d.OOBS());
}

// The first number, 2, belongs to another panel; the message appears and the dialog stays open, so
// the same handler can go on with 5. The circuit moves along with its panel, from 01001 to 05001,
// and 02 is not touched.
TEST_F(PanelLinkTest, EditingAPanelRenumbersItInTheTable) {
    stored({{"01", "P1"}, {"01001", "C1"}, {"02", "P2"}});
    PANELLINKDIALOG d(nullptr, false, "00501", nullptr);
    gui::test::onDialog("PANELPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& p = static_cast<PANELPROPDIALOG&>(dlg);
        p.field("SLEOZ").setText("2");
        p.PBOK();
        EXPECT_EQ(dlg.control("ERRMSG")->caption(), "Dieser Ordnungsbegriff existiert bereits.");
        p.field("SLEOZ").setText("5");
        p.PBOK();
    });
    d.press("PBEDIT");
    EXPECT_EQ(tableOzs(), (std::vector<std::string>{"02", "05", "05001"}));
    EXPECT_EQ(selectedOz(d), "05");
    const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
    QDir().mkpath(dir);
    d.window()->grab().save(dir + "/PanelLinkWIN.png");
}

}  // namespace

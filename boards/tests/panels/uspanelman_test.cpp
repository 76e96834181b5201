// The panel manager and the panel properties dialog on a cabling system of
// panels 01.. with a two-digit first level: numbers, texts and attribute
// values of new and edited panels, deleting, and what reaches the table.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QWidget>

#include <fstream>
#include <sstream>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "boards/panels/uspanelman.h"
#include "boards/tests/uspanel_fixture.h"
#include "cables/cmdialoglinks.h"
#include "classification/obsviews.h"
#include "data/tablechecks.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace uspanel_test;
using tamo::boards::PANELMANDIALOG;
using tamo::boards::PANELPROPDIALOG;
namespace gui = tamo::gui;
namespace cl = tamo::classification;

// The panel set with a memo attribute besides the schedule attributes.
const char* kPanelManAttributes =
    "[UDA]\r\nHowMany=4\r\n"
    "Att1Name=Circuits\r\nAtt1Type=C\r\nAtt1Len=10\r\nAtt1Class=CLASS_VAL\r\nAtt1AllowEmpty=1\r\n"
    "Att2Name=Panel Name\r\nAtt2Type=C\r\nAtt2Len=40\r\nAtt2Class=CLASS_VAL\r\nAtt2AllowEmpty=1\r\n"
    "Att3Name=Notes\r\nAtt3Type=M\r\nAtt3Class=CLASS_VAL\r\nAtt3AllowEmpty=1\r\n"
    "Att4Name=Room\r\nAtt4Type=C\r\nAtt4Len=20\r\nAtt4Class=CLASS_VAL\r\nAtt4AllowEmpty=1\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Panel\r\nSet1UDAs=1,2,3,4\r\n";

void panelManShot(gui::Dialog& d, const std::string& name) {
    const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
    QDir().mkpath(dir);
    d.window()->grab().save(dir + "/" + QString::fromStdString(name) + ".png");
}

// Reads the file in binary mode, so that two states of a table can be compared byte for byte.
std::string panelManFile(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PanelManagerTest : public PanelEnv {
protected:
    // The attribute definitions are replaced after the base class has prepared its folders, and
    // the cache is cleared so that the dialogs see the new set.
    void SetUp() override {
        PanelEnv::SetUp();
        lang_test::writeAll(md / "UDA.INI", kPanelManAttributes);
        tamo::profile::clearCache();
        // The fixture still owns the tree; this pointer only lends it to the dialogs, and its
        // deleter does nothing.
        shared = std::shared_ptr<cl::OYOBS>(tree.get(), [](auto*) {});
    }
    // The single leading zero limits this to nine panels. Room differs per panel, which shows
    // later from which one a value was copied. The note holds a backslash and an n as two
    // characters, the stored form of a line break.
    void panels(int count) {
        for (int n = 1; n <= count; ++n)
            addPanel("0" + std::to_string(n), "P" + std::to_string(n),
                     {{"Circuits", "12"}, {"Room", "R" + std::to_string(n)}, {"Notes", "a\\nb"}});
    }
    // Without a number the manager gets no current panel and chooses a row itself, if there is
    // one.
    std::unique_ptr<PANELMANDIALOG> manager(const std::string& current = {}) {
        return std::make_unique<PANELMANDIALOG>(nullptr, false, current.empty() ? nullptr : tree->SEEKOB(current),
                                                nullptr, shared);
    }
    static std::string selectedOz(PANELMANDIALOG& d) {
        const auto item = d.OCURRENTOB();
        return item ? item->_XCOZ : "none";
    }
    static std::string errorOf(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }
    // Rows start at 1, so 0 is free to mean that the attribute is not listed.
    static int rowOf(gui::ListView& lv, const std::string& name) {
        for (int i = 1; i <= lv.itemCount(); ++i)
            if (lv.text(i, "ATTRIB_NAME") == name) return i;
        return 0;
    }
    std::shared_ptr<cl::OYOBS> shared;
};

// The proposal is the selected number plus one, 02 giving 3, without regard to whether it is
// taken. The first OK is therefore refused and the dialog stays open; with 4 the panel is made.
// Its text, shortcut and room come from 02, and the new panel is selected afterwards.
TEST_F(PanelManagerTest, NewProposesTheNextNumberAndCopiesTheSelectedPanel) {
    panels(3);
    auto d = manager("02");
    EXPECT_EQ(selectedOz(*d), "02");
    EXPECT_EQ(d->get<gui::ListView>("LVPANELS").itemCount(), 3);
    std::string proposed, refused;
    gui::test::onDialog("PANELPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& p = static_cast<PANELPROPDIALOG&>(dlg);
        proposed = p.field("SLEOZ").text();
        // Pressed with the proposal unchanged, to get the refusal.
        p.PBOK();
        refused = errorOf(dlg);
        p.field("SLEOZ").setText("4");
        panelManShot(dlg, "PanelPropWIN");
        p.PBOK();
    });
    d->press("PBNEW");
    EXPECT_EQ(proposed, "3");
    EXPECT_EQ(refused, "Dieser Ordnungsbegriff existiert bereits.");
    const auto made = tree->SEEKOB("04");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_XCDESCR, "P2");
    EXPECT_EQ(made->_XCSHORTCUT, "P2-S");
    EXPECT_EQ(storedValue(*made, "Room"), "R2");
    // The attribute set is stored with the new panel under its name.
    EXPECT_EQ(storedValue(*made, "INT_UDASET"), "Panel");
    EXPECT_EQ(selectedOz(*d), "04");
    panelManShot(*d, "PanelManWIN");
}

// The 12 circuits give six rows on the left in the US edition, which shows that the window was
// built for a panel with its real slot count.
TEST_F(PanelManagerTest, SetupOpensThePanelWindowUnlessThePanelCannotBeCalculated) {
    edition(false, true);
    panels(2);
    auto d = manager("02");
    int windows = 0;
    gui::test::onDialog("USPANELDIALOG", [&](gui::Dialog& dlg) {
        ++windows;
        EXPECT_EQ(dlg.get<gui::ListView>("LVCIRC1").itemCount(), 6);
        dlg.press("PBCANCEL");
    });
    d->press("PBSETUP");
    EXPECT_EQ(windows, 1);
    // The last panel asked for is the selected one, not the first in the list.
    EXPECT_EQ(asked.back(), "02");
    // With the collection failing the second press opens no window, so the counter stays at 1, and
    // the manager keeps its selection.
    failing.insert("02");
    d->press("PBSETUP");
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(selectedOz(*d), "02");
}

// Without panels there is nothing to edit or delete, and the number starts at 1. OK accepts the
// proposal as it stands and stores it as "01".
TEST_F(PanelManagerTest, AnEmptyListProposesOne) {
    auto d = manager();
    EXPECT_EQ(selectedOz(*d), "none");
    EXPECT_FALSE(d->control("PBEDIT")->isEnabled());
    EXPECT_FALSE(d->control("PBDEL")->isEnabled());
    EXPECT_TRUE(d->control("PBNEW")->isEnabled());
    std::string proposed;
    gui::test::onDialog("PANELPROPDIALOG", [&](gui::Dialog& dlg) {
        proposed = static_cast<PANELPROPDIALOG&>(dlg).field("SLEOZ").text();
        static_cast<PANELPROPDIALOG&>(dlg).PBOK();
    });
    d->press("PBNEW");
    EXPECT_EQ(proposed, "1");
    EXPECT_NE(tree->SEEKOB("01"), nullptr);
}

// The mask 11222 has two digits for the panel level, hence the range 1 to 99. Panel 02 is being
// edited, so 2 is its own number and passes, while 3 belongs to another panel. Text that is no
// number gets the range message like 0 and 100; -5 is caught by the mask check with a message of
// its own.
TEST_F(PanelManagerTest, TheNumberCheckGivesItsMessages) {
    panels(3);
    auto d = manager("02");
    PANELPROPDIALOG edit(*d, false, tree->SEEKOB("02"), false);
    EXPECT_EQ(edit.field("SLEOZ").text(), "2");
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"2", ""},
        {"3", "Dieser Ordnungsbegriff existiert bereits."},
        {"0", "Ungültiger Wert (1-99)."},
        {"100", "Ungültiger Wert (1-99)."},
        {"abc", "Ungültiger Wert (1-99)."},
        {"", "Ungültiger Wert (1-99)."},
        {"-5", "Ungültige Ordnungszahl für OZ-Maske 11222."},
        {"7", ""},
    };
    for (const auto& c : cases) {
        edit.field("SLEOZ").setText(c.text);
        // The return value and the message must agree: true exactly when the message is empty. The
        // last case, 7, follows a refused one and so also shows that the old message is cleared.
        EXPECT_EQ(edit.CHECKOZ(), std::string(c.message).empty()) << c.text;
        EXPECT_EQ(errorOf(edit), c.message) << c.text;
    }
    // 05 does not exist in the tree, so the refusal comes from the protection and not from the
    // check for existing numbers.
    tree->ADDPROTECTED("05");
    edit.field("SLEOZ").setText("5");
    EXPECT_FALSE(edit.CHECKOZ());
    EXPECT_EQ(errorOf(edit), "Diese Ordnungszahl ist schreibgeschützt.");
    // A tree loaded for panel 01 only.
    auto filtered = std::make_shared<cl::OYOBS>("", tree->_XOOSYSTEM);
    // Only the branch of panel 01 counts as loaded here. 6 is free and within the range, but lies
    // outside that filter.
    filtered->_XALOADTREES = {"01"};
    PANELMANDIALOG other(nullptr, false, nullptr, nullptr, filtered);
    PANELPROPDIALOG outside(other, false, nullptr, true);
    outside.field("SLEOZ").setText("6");
    EXPECT_FALSE(outside.CHECKOZ());
    EXPECT_EQ(errorOf(outside), "Diese Ordnungszahl ist nicht im aktiven Filter.");
}

// After deleting 03 the item in front of it in the tree is looked at. If that is panel 02, it gets
// selected. If 02 has a circuit, the item in front is 02001, which is not a row of the panel list,
// and the first row, 01, is taken instead.
TEST_F(PanelManagerTest, DeletingSelectsThePanelBeforeOrTheFirstRow) {
    struct Case {
        const char* name;
        bool circuitsOnTwo;
        const char* selected;
    } cases[] = {{"panel 2 has circuits", true, "01"}, {"panel 2 has none", false, "02"}};
    for (const auto& c : cases) {
        // Both cases use the same tree, so it is emptied before the panels are added again.
        tree->ZAP();
        panels(4);
        if (c.circuitsOnTwo) {
            ASSERT_TRUE(tree->INSERTOB(std::make_shared<cl::OYOB>(tree->_XOOSYSTEM, "00502001", "C1")));
        }
        // Gives 03 a circuit of its own, which has to disappear together with the panel.
        tree->INSERTOB(std::make_shared<cl::OYOB>(tree->_XOOSYSTEM, "00503001", "C3"));
        auto d = manager("03");
        // Answering no must leave the panel in place; the second press then deletes it.
        gui::test::queueAnswer(gui::IDNO);
        d->press("PBDEL");
        EXPECT_NE(tree->SEEKOB("03"), nullptr) << c.name;
        gui::test::queueAnswer(gui::IDYES);
        d->press("PBDEL");
        EXPECT_EQ(tree->SEEKOB("03"), nullptr) << c.name;
        EXPECT_EQ(tree->SEEKOB("03001"), nullptr) << c.name;
        EXPECT_EQ(selectedOz(*d), c.selected) << c.name;
        const auto& box = gui::test::shownBoxes().back();
        EXPECT_EQ(box.text, "Sind Sie sicher, daß Sie diesen Ordnungsbegriff löschen wollen ?");
        EXPECT_EQ(box.caption.find("Anfrage") != std::string::npos, true) << box.caption;
    }
}

// The same loaded tree is passed to each round, so changes add up in memory while the file stays
// as it was. Each round opens without a current panel and so starts on the first row: new adds 09,
// edit turns 01 into 08, delete removes 02, and the final OK answers with 03.
TEST_F(PanelManagerTest, ChangesReachTheTableOnlyThroughOk) {
    const auto table = stdfs::path(proj) / "CMSTRUCT.DBF";
    {
        ASSERT_TRUE(tamo::data::CHECKKXOBS(table.string()));
        cl::OYOBS stored(table.string(), tree->_XOOSYSTEM);
        for (int n = 1; n <= 3; ++n)
            ASSERT_TRUE(stored.INSERTOB(
                std::make_shared<cl::OYOB>(tree->_XOOSYSTEM, "0050" + std::to_string(n), "P" + std::to_string(n))));
        ASSERT_TRUE(stored.SAVE2DB());
    }
    // The bytes of the table before the first round, for comparison after each cancelled one.
    const std::string before = panelManFile(table);
    auto loaded = std::make_shared<cl::OYOBS>(table.string(), tree->_XOOSYSTEM);
    tamo::boards::installPanelManager();
    // One handler serves both new and edit, as it stays registered; newItem tells them apart, so
    // that the two do not ask for the same number.
    gui::test::onDialog("PANELPROPDIALOG", [](gui::Dialog& dlg) {
        auto& p = static_cast<PANELPROPDIALOG&>(dlg);
        p.field("SLEOZ").setText(p.newItem() ? "9" : "8");
        p.PBOK();
    });
    auto args = std::make_shared<tamo::cables::CMPANELARGS>();
    args->structure = loaded;
    for (const char* button : {"PBNEW", "PBEDIT", "PBDEL"}) {
        gui::test::onDialog("PANELMANDIALOG", [&](gui::Dialog& dlg) {
            gui::test::queueAnswer(gui::IDYES);
            dlg.press(button);
            dlg.press("PBCANCEL");
        });
        const auto out = tamo::app::showLaterDialog("PANELMANDIALOG", 0, {tamo::Value(args)});
        ASSERT_TRUE(out.has_value());
        // 2 is the status after Cancel, 0 the one after OK.
        EXPECT_EQ(out->status, 2) << button;
        EXPECT_EQ(panelManFile(table), before) << button;
    }
    gui::test::onDialog("PANELMANDIALOG", [](gui::Dialog& dlg) { dlg.press("PBOK"); });
    const auto out = tamo::app::showLaterDialog("PANELMANDIALOG", 0, {tamo::Value(args)});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 0);
    // The tree in memory kept every change: 01 became 09's sibling 08, 02 was deleted.
    EXPECT_EQ(out->results.at("_XOOB").textOr(), "03");
    // A fresh tree from the file shows that OK wrote all changes of the earlier, cancelled rounds
    // too.
    cl::OYOBS reread(table.string(), tree->_XOOSYSTEM);
    EXPECT_NE(reread.SEEKOB("09"), nullptr);
    EXPECT_NE(reread.SEEKOB("08"), nullptr);
    EXPECT_EQ(reread.SEEKOB("01"), nullptr);
    EXPECT_EQ(reread.SEEKOB("02"), nullptr);
    tamo::app::unregisterLaterDialog("PANELMANDIALOG");
}

// Selecting a memo attribute swaps the single-line field for the multi-line one and turns the
// stored backslash-n into a real line break. Saving converts back and ends the last line as well,
// so "x", break, "y" is stored with two escapes.
TEST_F(PanelManagerTest, MemoValuesAndUnstoredInput) {
    panels(1);
    auto d = manager("01");
    PANELPROPDIALOG p(*d, false, tree->SEEKOB("01"), false);
    auto& lv = p.get<tamo::app::OXLV>("LVATTS");
    const int notes = rowOf(lv, "Notes");
    ASSERT_GT(notes, 0);
    lv.CURRENTITEMNO(notes);
    // The row was set by code, so the dialog is told by hand to load the attribute into its
    // fields.
    p.DISPATCHLVS("LVATTS");
    auto& mle = p.field("MLEVALUE");
    EXPECT_TRUE(mle.isVisible());
    EXPECT_FALSE(p.control("SLEVALUE")->isVisible());
    EXPECT_EQ(mle.text(), "a\r\nb");
    mle.setText("x\ny");
    EXPECT_TRUE(p.PBSAVE());
    // Typed into the room but moved on with Page Down: not stored.
    const int room = rowOf(lv, "Room");
    lv.CURRENTITEMNO(room);
    p.DISPATCHLVS("LVATTS");
    p.field("SLEVALUE").setText("typed");
    // The move is triggered by releasing the key, so a KeyUp event is what the field has to
    // receive.
    gui::KeyEvent pageDown;
    pageDown.type = gui::KeyEvent::KeyUp;
    pageDown.key = 0x22;
    p.field("SLEVALUE").sendKey(pageDown);
    // Page Down goes one attribute further, or stays where it is on the last row.
    EXPECT_EQ(lv.currentItemNo(), room + 1 <= lv.itemCount() ? room + 1 : room);
    EXPECT_TRUE(p.PBOK());
    ASSERT_NE(p._XOOB, nullptr);
    EXPECT_EQ(storedValue(*p._XOOB, "Notes"), "x\\ny\\n");
    // Text typed without PBSAVE is dropped when the row changes, and PBOK does not bring it back,
    // so the room is still R1.
    EXPECT_EQ(storedValue(*p._XOOB, "Room"), "R1");
}

// The settings name a set that UDA.INI does not define. The attribute list is then empty and
// saving a value is disabled, but text and number can still be edited, and OK must carry over the
// stored attributes it could not show.
TEST_F(PanelManagerTest, AnUndefinedPanelSetShowsNoAttributesAndKeepsTheStoredOnes) {
    lang_test::writeAll(md / "UDAPANEL.INI", "[Settings]\r\nPanel_UDASet=Missing\r\n");
    // Needed again here, because SetUp cleared the cache before this settings file was written.
    tamo::profile::clearCache();
    panels(1);
    auto d = manager("01");
    PANELPROPDIALOG p(*d, false, tree->SEEKOB("01"), false);
    EXPECT_EQ(p.get<gui::ListView>("LVATTS").itemCount(), 0);
    EXPECT_EQ(p.control("FTPROMPT")->caption(), "keine Selektion");
    EXPECT_FALSE(p.control("PBSAVE")->isEnabled());
    p.field("SLEDESCR").setText("Renamed");
    EXPECT_TRUE(p.PBOK());
    EXPECT_EQ(p._XOOB->_XCDESCR, "Renamed");
    EXPECT_EQ(storedValue(*p._XOOB, "Room"), "R1");
    EXPECT_EQ(storedValue(*p._XOOB, "Circuits"), "12");
}

}  // namespace

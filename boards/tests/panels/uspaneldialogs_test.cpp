// The panel window with a fixture collection of circuits: slot numbers of
// the two lists, editing the selected slots through the circuit properties
// dialog, recalculation, OK and the slot-count set-up dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QWidget>

#include "app/ui/laterdialog.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "boards/panels/uspaneldialogs.h"
#include "boards/tests/uspanel_fixture.h"
#include "cables/cmdialoglinks.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace uspanel_test;
using tamo::boards::USPANELDIALOG;
using tamo::boards::USPANELSETUPDIALOG;
using tamo::boards::USPANELSLOTDIALOG;
namespace gui = tamo::gui;

// Saves a PNG of the dialog under screenshots in the build directory. QPixmap::save does not
// create folders, hence the mkpath, and its result is not checked, so a picture that cannot be
// written does not fail a test.
void panelWindowShot(gui::Dialog& d, const std::string& name) {
    const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
    QDir().mkpath(dir);
    d.window()->grab().save(dir + "/" + QString::fromStdString(name) + ".png");
}

class PanelWindowTest : public PanelEnv {
protected:
    // The base class has to run first, because setup is dereferenced right after it. The defaults
    // object is only made when there is none yet; the take-over test reads the remembered boxes
    // through this pointer without testing it.
    void SetUp() override {
        PanelEnv::SetUp();
        if (!setup->_XODEFAULTS) setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
    }
    // The fixture keeps ownership of the tree. The shared pointer gets a deleter that does
    // nothing, so closing the window does not destroy the tree, and a window must not outlive the
    // fixture. The number is given without its system prefix, "01" rather than "00501".
    std::unique_ptr<USPANELDIALOG> window(const std::string& oz = "01") {
        std::shared_ptr<tamo::classification::OYOBS> shared(tree.get(), [](auto*) {});
        return std::make_unique<USPANELDIALOG>(nullptr, false, tree->SEEKOB(oz), shared, nullptr);
    }
    // Rows count from 1 up to and including itemCount, so element 0 of the result is row 1 of the
    // list.
    static std::vector<std::string> column(gui::ListView& lv, const std::string& name) {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, name));
        return out;
    }
    // Takes row numbers, not slot numbers: row 3 of LVCIRC2 is slot 6 in the US edition. The old
    // selection is cleared first, since selectItem adds to it, and DISPATCHLVS then lets the
    // window react, which is what switches the edit buttons.
    static void select(USPANELDIALOG& d, const std::string& list, const std::vector<int>& rows) {
        auto& lv = d.get<gui::ListView>(list);
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        d.DISPATCHLVS(list);
    }
};

// With 42 circuits the US edition puts odd slots left and even slots right, 21 rows each, so row 3
// on the right is slot 6. The UK edition counts three slots per way, 42 * 3 = 126: the left list
// keeps 21 and the right one takes the other 105, starting at 22, so its row 3 is slot 24. With
// neither edition the window still opens, but both lists are empty and the slot number is -1.
TEST_F(PanelWindowTest, SlotNumbersOfTheTwoListsFollowTheEdition) {
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    struct Case {
        const char* name;
        bool uk, us;
        int leftRows, rightRows;
        int firstLeft, firstRight, thirdRight;
    } cases[] = {
        {"US", false, true, 21, 21, 1, 2, 6},
        {"US wins over UK", true, true, 21, 21, 1, 2, 6},
        {"UK, three-phase ways", true, false, 21, 105, 1, 22, 24},
        {"neither", false, false, 0, 0, -1, -1, -1},
    };
    for (const auto& c : cases) {
        // The edition is set before the window is built, because the constructor fills the lists
        // from it. GETSLOTINDEX is static and answers for the edition in force at the time of the
        // call.
        edition(c.uk, c.us);
        auto d = window();
        ASSERT_EQ(d->_XSIRC, 0) << c.name;
        auto& left = d->get<gui::ListView>("LVCIRC1");
        auto& right = d->get<gui::ListView>("LVCIRC2");
        EXPECT_EQ(left.itemCount(), c.leftRows) << c.name;
        EXPECT_EQ(right.itemCount(), c.rightRows) << c.name;
        EXPECT_EQ(USPANELDIALOG::GETSLOTINDEX(1, 1), c.firstLeft) << c.name;
        EXPECT_EQ(USPANELDIALOG::GETSLOTINDEX(1, 2), c.firstRight) << c.name;
        EXPECT_EQ(USPANELDIALOG::GETSLOTINDEX(3, 2), c.thirdRight) << c.name;
        EXPECT_FALSE(d->control("PBEDIT1")->isEnabled()) << c.name;
        EXPECT_FALSE(d->control("PBEDIT2")->isEnabled()) << c.name;
        EXPECT_FALSE(d->control("PBSETUP")->isVisible()) << c.name;
    }
    // The loop ended with no edition, so US is set again before the slot column is read row by
    // row.
    edition(false, true);
    auto d = window();
    auto& left = d->get<gui::ListView>("LVCIRC1");
    auto& right = d->get<gui::ListView>("LVCIRC2");
    const auto leftSlots = column(left, "PANEL_SLOT");
    const auto rightSlots = column(right, "PANEL_SLOT");
    EXPECT_EQ(leftSlots.front(), "1");
    EXPECT_EQ(leftSlots.back(), "41");
    EXPECT_EQ(rightSlots.front(), "2");
    EXPECT_EQ(rightSlots[2], "6");
    EXPECT_EQ(rightSlots.back(), "42");
    // Translates rows into slots: rows 1 and 3 of list 2 are slots 2 and 6.
    EXPECT_EQ(d->GETSELECTEDSLOTS({1, 3}, 2), (std::vector<int>{2, 6}));
    // A selection on the right enables the right edit button only; the left one depends on its own
    // list.
    select(*d, "LVCIRC2", {3});
    EXPECT_FALSE(d->control("PBEDIT1")->isEnabled());
    EXPECT_TRUE(d->control("PBEDIT2")->isEnabled());
    panelWindowShot(*d, "USPanelWin");
}

// Rows 1 to 5 on the left are slots 1, 3, 5, 7 and 9. The dialog opens with the values of the
// first of them and on OK writes the ticked fields into all five, while an unticked field keeps
// what each slot had before.
TEST_F(PanelWindowTest, EditingFiveLeftRowsTakesOverOnlyTheTickedFields) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    auto d = window();
    for (int n : {1, 3, 5, 7, 9}) {
        // Each slot gets a different load text, written after UPDATESLOTS into the slot found at
        // that index. One common value would not show whether the load of slot 1 had been copied
        // to the others.
        d->panel().UPDATESLOTS({n}, PanelEnv::breaker(1));
        d->panel().GETSLOTBYINDEX(n)->_XCCIRCLOAD = "own " + std::to_string(n);
    }
    // Only slot 1 has a name, so reading "first" in the dialog proves that the first selected slot
    // supplies the shown values.
    d->panel().GETSLOTBYINDEX(1)->_XCCIRCNAME = "first";
    select(*d, "LVCIRC1", {1, 2, 3, 4, 5});
    std::string shownName;
    // The handler is registered before the button is pressed, because press returns only after the
    // dialog has been answered. What it reads goes into outer variables and is checked afterwards.
    gui::test::onDialog("USPANELSLOTDIALOG", [&](gui::Dialog& dlg) {
        shownName = dlg.get<gui::Edit>("SLECIRCNAME").text();
        dlg.get<gui::Edit>("SLECIRCNAME").setText("Light");
        dlg.get<gui::Edit>("SLECIRCLOAD").setText("typed");
        // With the box unticked the text "typed" has to be dropped on OK.
        dlg.get<gui::Button>("CBCIRCLOAD").setChecked(false);
        // Item 3 of the type list is the one stored as "Receptacle".
        dlg.get<gui::ComboBox>("LBTYPE").setCurrentItemNo(3);
        panelWindowShot(dlg, "USPanelSlotWIN");
        dlg.press("PBOK");
    });
    d->press("PBEDIT1");
    EXPECT_EQ(shownName, "first");
    for (int n : {1, 3, 5, 7, 9}) {
        const auto s = d->panel().GETSLOTBYINDEX(n);
        EXPECT_EQ(s->_XCCIRCNAME, "Light") << n;
        EXPECT_EQ(s->_XCCIRCLOAD, "own " + std::to_string(n)) << n;
        EXPECT_EQ(s->_XCCIRCUITTYPE, "Receptacle") << n;
    }
    // Slot 11 is row 6, the first row after the selection, and must stay untouched.
    EXPECT_EQ(d->panel().GETSLOTBYINDEX(11)->_XCCIRCNAME, "");
    // The refill keeps the selection and the names show in the list.
    EXPECT_EQ(d->selectedLeft(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Row 2 on the left is slot 3.
    EXPECT_EQ(d->get<gui::ListView>("LVCIRC1").text(2, "PANEL_CIRC"), "Light");
    // Cancel changes nothing.
    gui::test::onDialog("USPANELSLOTDIALOG", [&](gui::Dialog& dlg) {
        // This handler replaces the earlier one for the same dialog name.
        dlg.get<gui::Edit>("SLECIRCNAME").setText("never");
        dlg.press("PBCANCEL");
    });
    d->press("PBEDIT1");
    EXPECT_EQ(d->panel().GETSLOTBYINDEX(1)->_XCCIRCNAME, "Light");
}

// The boxes are read in the order of panelSlotOptions, where breaker type comes first and comment
// fourth. Unticking these two therefore turns five times true into false, true, true, false, true
// when the dialog is built the next time.
TEST_F(PanelWindowTest, TakeOverBoxesStartTickedAndAreRememberedOnOk) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    auto d = window();
    // A copy of the slot, so both dialogs start from the same values whatever the first one does.
    tamo::boards::USPANELSLOT slot = *d->panel().GETSLOTBYINDEX(1);
    std::vector<bool> ticked;
    auto readBoxes = [&](gui::Dialog& dlg) {
        ticked.clear();
        for (const auto& o : tamo::boards::panelSlotOptions())
            ticked.push_back(dlg.get<gui::Button>(o.box).isChecked());
    };
    {
        // The block destroys the first dialog before the second is built, so the second can know
        // the unticked boxes only from the stored defaults.
        USPANELSLOTDIALOG dlg(nullptr, false, slot, d->panel());
        readBoxes(dlg);
        EXPECT_EQ(ticked, (std::vector<bool>{true, true, true, true, true}));
        EXPECT_TRUE(dlg.control("CBBREAKERS")->isEnabled());
        dlg.get<gui::Button>("CBBREAKERTYPE").setChecked(false);
        dlg.get<gui::Button>("CBCOMMENT").setChecked(false);
        // The click is delivered by hand to run the dialog's own handling. One event refreshes all
        // fields: SLECOMMENT is disabled as well, although the click names only the breaker type
        // box.
        dlg.controlEvent(*dlg.control("CBBREAKERTYPE"), gui::Event::Clicked);
        EXPECT_FALSE(dlg.control("CBBREAKERS")->isEnabled());
        EXPECT_FALSE(dlg.control("CBBREAKERPOLES")->isEnabled());
        EXPECT_FALSE(dlg.control("SLECOMMENT")->isEnabled());
        dlg.PBOK();
        // The result slot carries the state of the boxes along with the values, so the caller
        // knows which fields to take over.
        ASSERT_NE(dlg._XOSLOT, nullptr);
        EXPECT_FALSE(dlg._XOSLOT->_XLBREAKERTYPE);
        EXPECT_TRUE(dlg._XOSLOT->_XLCIRCUITNAME);
        EXPECT_FALSE(dlg._XOSLOT->_XLCOMMENT);
    }
    // The fallback passed in is the opposite of the expected number both times, 1 against 0 and 0
    // against 1. A default that was not stored would return the fallback and fail the check.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("USPNL_OPTCOMMENT", tamo::Value(1.0)).number(), 0.0);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("USPNL_OPTTYPE", tamo::Value(0.0)).number(), 1.0);
    USPANELSLOTDIALOG again(nullptr, false, slot, d->panel());
    readBoxes(again);
    EXPECT_EQ(ticked, (std::vector<bool>{false, true, true, false, true}));
    // The restored state also reaches the dependent fields while the dialog is being built,
    // without a click.
    EXPECT_FALSE(again.control("CBBREAKERS")->isEnabled());
}

// A breaker text missing from the list, here "99A", and an empty one both fall back to item 1,
// "<ohne>". The pole box is filled from the breaker type independently of that, so type 3 still
// shows its text. The "30A" slot at the end is the counter-check: a listed breaker is found.
TEST_F(PanelWindowTest, ABreakerOutsideTheListSelectsTheLeadingEntry) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    auto d = window();
    for (const char* breaker : {"99A", ""}) {
        tamo::boards::USPANELSLOT slot = *d->panel().GETSLOTBYINDEX(1);
        slot._XCBREAKER = breaker;
        slot._XIBREAKERTYPE = 3;
        USPANELSLOTDIALOG dlg(nullptr, false, slot, d->panel());
        auto& breakers = dlg.get<gui::ComboBox>("CBBREAKERS");
        EXPECT_EQ(breakers.currentItemNo(), 1) << breaker;
        EXPECT_EQ(breakers.itemText(1), "<ohne>") << breaker;
        EXPECT_EQ(dlg.get<gui::ComboBox>("CBBREAKERPOLES").currentText(), "3 pole, 1 circuit");
    }
    tamo::boards::USPANELSLOT slot = *d->panel().GETSLOTBYINDEX(1);
    slot._XCBREAKER = "30A";
    USPANELSLOTDIALOG dlg(nullptr, false, slot, d->panel());
    EXPECT_EQ(dlg.get<gui::ComboBox>("CBBREAKERS").currentText(), "30A");
}

// The first call finds the macro field empty and reports that in ERRMSG. The second gets "Kreis",
// which has nothing to replace and so arrives unchanged in the name field. Cancel then drops both
// texts.
TEST_F(PanelWindowTest, TestEvaluatesTheMacroIntoNameAndStoresNothing) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    auto d = window();
    d->panel().UPDATESLOTS({1}, PanelEnv::breaker(1));
    select(*d, "LVCIRC1", {1});
    std::string error, name;
    gui::test::onDialog("USPANELSLOTDIALOG", [&](gui::Dialog& dlg) {
        auto& sd = static_cast<USPANELSLOTDIALOG&>(dlg);
        sd.PBTESTMACRO();
        // Copied at once, before the second evaluation can change the message.
        error = dlg.control("ERRMSG")->caption();
        dlg.get<gui::Edit>("SLECIRCMACRO").setText("Kreis");
        sd.PBTESTMACRO();
        name = dlg.get<gui::Edit>("SLECIRCNAME").text();
        dlg.press("PBCANCEL");
    });
    d->press("PBEDIT1");
    EXPECT_EQ(error, "Es wurde kein Makro angegeben.");
    EXPECT_EQ(name, "Kreis");
    EXPECT_EQ(d->panel().GETSLOTBYINDEX(1)->_XCCIRCNAME, "");
    EXPECT_EQ(d->panel().GETSLOTBYINDEX(1)->_XCCIRCMACRO, "");
    // The evaluation must not leave a circuit 01001 behind under panel 01 either.
    EXPECT_EQ(tree->SEEKOB("01001"), nullptr);
}

// A feeder from slot 1 of P1 to P2: only a calculation with recursion reads P2.
TEST_F(PanelWindowTest, UpdateRecalculatesWithRecursionAndEditWithout) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "12"}, {"Phases", "3"}});
    addPanel("02", "P2", {{"Circuits", "4"}, {"Phases", "3"}});
    circuit("02", "02001", 400);
    // "00502" is the full number of the fed panel: system 005 followed by panel 02.
    circuit("01", "01001", 0, 1, "00502");
    auto d = window();
    d->panel().UPDATESLOTS({1}, PanelEnv::breaker(1));
    select(*d, "LVCIRC1", {1});
    // Rows are selected in both lists, because both selections have to survive the refills after
    // the edit and the update.
    select(*d, "LVCIRC2", {2, 3});
    // Building the window has already asked the collection for panels. The record is emptied so
    // that the counts cover just the edit and the update.
    asked.clear();
    gui::test::onDialog("USPANELSLOTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBOK"); });
    d->press("PBEDIT1");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "02"), 0);
    d->press("PBUPDATE");
    // At least once is enough; how often a recursive calculation asks for P2 is left open.
    EXPECT_GE(std::count(asked.begin(), asked.end(), "02"), 1);
    EXPECT_EQ(d->selectedLeft(), (std::vector<int>{1}));
    EXPECT_EQ(d->selectedRight(), (std::vector<int>{2, 3}));
}

// The failure has to arrive as status -1 in a result that exists. An empty optional would be a
// different outcome, so has_value is asserted before the status is read.
TEST_F(PanelWindowTest, AFailingCollectionGivesMinusOneAndNoWindow) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    // From here on the collection fails for panel 01, which the constructor needs for its first
    // calculation.
    failing.insert("01");
    tamo::boards::installPanelDialogs();
    auto args = std::make_shared<tamo::cables::CMPANELARGS>();
    args->board = tree->SEEKOB("01");
    args->structure = std::shared_ptr<tamo::classification::OYOBS>(tree.get(), [](auto*) {});
    const auto out = tamo::app::showLaterDialog("USPANELDIALOG", 0, {tamo::Value(args)});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, -1);
    EXPECT_TRUE(gui::test::shownDialogs().empty());
    // The registration is global to the process and would otherwise stay in place for the
    // following tests.
    tamo::app::unregisterLaterDialog("USPANELDIALOG");
}

// The changed slot ends up as an attribute of the panel item, with the slot number inside the
// attribute name: slot 3 gives INT_PNLSLOT_3BKR. OK on this window leaves the structure table
// alone, so no CMSTRUCT.DBF may appear in the project folder.
TEST_F(PanelWindowTest, OkWritesTheScheduleIntoTheTreeInMemoryOnly) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "42"}, {"Phases", "3"}});
    tamo::boards::installPanelDialogs();
    gui::test::onDialog("USPANELDIALOG", [](gui::Dialog& dlg) {
        auto& d = static_cast<USPANELDIALOG&>(dlg);
        // Changes the schedule directly instead of going through the slot dialog; the test is
        // about what OK does with it.
        d.panel().UPDATESLOTS({3}, PanelEnv::breaker(1, "30A"));
        dlg.press("PBOK");
    });
    auto args = std::make_shared<tamo::cables::CMPANELARGS>();
    args->board = tree->SEEKOB("01");
    args->structure = std::shared_ptr<tamo::classification::OYOBS>(tree.get(), [](auto*) {});
    const auto out = tamo::app::showLaterDialog("USPANELDIALOG", 0, {tamo::Value(args)});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(storedValue(*tree->SEEKOB("01"), "INT_PNLSLOT_3BKR"), "30A");
    EXPECT_FALSE(stdfs::exists(stdfs::path(proj) / "CMSTRUCT.DBF"));
    tamo::app::unregisterLaterDialog("USPANELDIALOG");
}

// 101 circuits is the first count above the 100 named in the message. The window opens and
// calculates normally, and the refusal comes only with OK, before anything is written to the
// panel.
TEST_F(PanelWindowTest, OkWithMoreSlotsThanTheMaskKeepsTheWindowOpen) {
    edition(false, true);
    addPanel("01", "P1", {{"Circuits", "101"}, {"Phases", "1"}});
    const std::string before = tree->SEEKOB("01")->_XUDATA.textOr();
    auto d = window();
    ASSERT_EQ(d->_XSIRC, 0);
    // The answer has to be queued before PBOK, which opens the message box and waits for it.
    gui::test::queueAnswer(gui::IDOK);
    d->PBOK();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Zu viele Stromkreise für die OZ-Maske (max. 100).");
    // 0 would mean that the window had been closed with OK.
    EXPECT_NE(d->endCode(), 0);
    EXPECT_EQ(tree->SEEKOB("01")->_XUDATA.textOr(), before);
}

// Start counts below 2 are replaced by 42, so 0 and 1 both show "42", while 2 and 60 are shown as
// given. Of the typed values 2 and 200 pass as the two ends of the range; 1, 201 and "abc" give
// the message and leave the end code at 2.
TEST_F(PanelWindowTest, TheSetupDialogTakesTwoToTwoHundredSlots) {
    struct Case {
        int count;
        const char* shown;
        const char* typed;
        int code;
        const char* error;
    } cases[] = {
        {0, "42", "1", 2, "Ungueltiger Wert."},
        {1, "42", "201", 2, "Ungueltiger Wert."},
        {2, "2", "2", 0, ""},
        {60, "60", "abc", 2, "Ungueltiger Wert."},
        {60, "60", "200", 0, ""},
        {60, "60", "2", 0, ""},
    };
    for (const auto& c : cases) {
        USPANELSETUPDIALOG d(nullptr, false, c.count);
        EXPECT_EQ(d.get<gui::Edit>("SLESLOTS").text(), c.shown);
        d.get<gui::Edit>("SLESLOTS").setText(c.typed);
        d.PBOK();
        EXPECT_EQ(d.control("ERRMSG")->caption(), c.error) << c.typed;
        EXPECT_EQ(d.endCode(), c.code) << c.typed;
        // Compared for accepted input only, since std::stoi would throw on "abc".
        if (c.code == 0) {
            EXPECT_EQ(d._XISLOTS, std::stoi(c.typed));
        }
        if (c.count == 0) panelWindowShot(d, "USPanelSetupWIN");
    }
}

}  // namespace

// The pick-list dialog: preselection, OK, double-click, Cancel and Escape.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/dialogs/picklist.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::app;
namespace gt = tamo::gui::test;

namespace {

// Needs only the GUI and its test driver, no application object: this dialog gets its entries and
// its preselected value as arguments and hands the pick back in _XUVALUE.
class PickList : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
    }
    // Also reset after the test, so that the driver's state doesn't reach tests of other fixtures
    // in the same program.
    void TearDown() override { gt::reset(); }
    const std::vector<std::string> fields{"NAME", "TYP", "RAUM", "ETAGE"};
};

}  // namespace

TEST_F(PickList, FilledInOrderAndPreselected) {
    PICKARRAYDIALOG dlg(nullptr, false, "Datenfeld wählen", fields, "RAUM");
    EXPECT_EQ(dlg.caption(), "Datenfeld wählen");
    const auto& lb = dlg.get<gui::ListBox>("LBARRAY");
    ASSERT_EQ(lb.itemCount(), 4);
    EXPECT_EQ(lb.itemText(1), "NAME");
    EXPECT_EQ(lb.itemText(4), "ETAGE");
    // "RAUM" is the third of the four fields, and items count from 1.
    EXPECT_EQ(lb.currentItemNo(), 3);
    // A value that matches no entry selects the first.
    PICKARRAYDIALOG other(nullptr, false, "Pick", fields, "FEHLT");
    EXPECT_EQ(other.get<gui::ListBox>("LBARRAY").currentItemNo(), 1);
}

TEST_F(PickList, OkPicksTheSelectedEntry) {
    gt::onDialog("PICKARRAYDIALOG", [](gui::Dialog& d) {
        // Moves away from the preselected "NAME", so "TYP" shows that OK takes the current
        // selection and not the constructor's value.
        d.get<gui::ListBox>("LBARRAY").setCurrentItemNo(2);
        d.press("PBOK");
    });
    PICKARRAYDIALOG dlg(nullptr, false, "Pick", fields, "NAME");
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XUVALUE, "TYP");
}

TEST_F(PickList, DoubleClickPicksAtOnce) {
    gt::onDialog("PICKARRAYDIALOG", [](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("LBARRAY");
        lb.setCurrentItemNo(4);
        // The event alone must end the dialog: no PBOK follows, and SHOW still returns with code 0
        // and the fourth entry.
        lb.notify(gui::Event::DoubleClicked);
    });
    PICKARRAYDIALOG dlg(nullptr, false, "Pick", fields, "NAME");
    dlg.SHOW();
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XUVALUE, "ETAGE");
}

TEST_F(PickList, CancelAndEscapeGiveTwoAndNoValue) {
    // Both ways out have to give the same result, so one body runs for the button and for the
    // Escape key.
    for (bool escape : {false, true}) {
        gt::onDialog("PICKARRAYDIALOG", [escape](gui::Dialog& d) {
            // Selects an entry first: the empty _XUVALUE then shows that leaving discards a
            // selection that was really there.
            d.get<gui::ListBox>("LBARRAY").setCurrentItemNo(2);
            if (escape)
                d.pressEscape();
            else
                d.press("PBCANCEL");
        });
        PICKARRAYDIALOG dlg(nullptr, false, "Pick", fields, "NAME");
        dlg.SHOW();
        EXPECT_EQ(dlg._XSIRC, 2);
        EXPECT_TRUE(dlg._XUVALUE.empty());
    }
}

TEST_F(PickList, RendersForReview) {
    PICKARRAYDIALOG dlg(nullptr, false, "Datenfeld wählen", fields, "TYP");
    const char* dir = std::getenv("TAMO_REVIEW_PNG_DIR");
    // TempDir() returns a temporary string. Its c_str() is still valid here because the
    // std::string copy is made within the same full expression.
    EXPECT_TRUE(dlg.savePng(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/PICKARRAYDIALOG.png"));
}

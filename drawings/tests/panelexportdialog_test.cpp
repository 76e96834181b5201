// "Eigenschaften Verteiler": the texts of an imported panel.
#include "drawings/panelexportdialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"

namespace {

namespace gui = tamo::gui;
using tamo::drawings::OXPANELEXPORTDIALOG;

// Both tests play the user through a handler registered with onDialog before SHOW is called, then
// check the members the dialog leaves behind. The reset in SetUp and again in TearDown keeps a
// handler of one test from answering a dialog of another.
class PanelExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
    }
    void TearDown() override { gui::test::reset(); }
};

TEST_F(PanelExportDialogTest, OkKeepsTheTrimmedTexts) {
    gui::test::onDialog("OXPANELEXPORTDIALOG", [](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Eigenschaften Verteiler");
        EXPECT_EQ(d.get<gui::Edit>("SLEDESCR").text(), "UV-EG");
        EXPECT_EQ(d.get<gui::Edit>("SLESHORTCUT").text(), "U1");
        const std::filesystem::path shots = std::filesystem::path(TAMO_BINARY_DIR) / "screenshots" / "drawings";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(d.savePng((shots / "OXPANELEXPORTWIN.png").string()));
        // Blanks stand before, after and inside this text. Only the outer ones may go: "  UV-OG
        // neu " must come back as "UV-OG neu".
        d.get<gui::Edit>("SLEDESCR").setText("  UV-OG neu ");
        d.get<gui::Edit>("SLESHORTCUT").setText(" U2");
        d.press("PBOK");
    });
    OXPANELEXPORTDIALOG d(nullptr, false, "UV-EG", "U1");
    d.SHOW();
    // SHOW has returned by now, so the result code and texts are read from the dialog object,
    // which outlives its window.
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCDESCR, "UV-OG neu");
    EXPECT_EQ(d._XCSHORTCUT, "U2");
}

TEST_F(PanelExportDialogTest, CancelEndsWithTwo) {
    gui::test::onDialog("OXPANELEXPORTDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLEDESCR").setText("anders");
        d.press("PBCANCEL");
    });
    OXPANELEXPORTDIALOG d(nullptr, false, "UV-EG", "U1");
    d.SHOW();
    // Cancel has its own code, 2, so a caller can tell it from the 0 of OK.
    EXPECT_EQ(d._XSIRC, 2);
}

}  // namespace

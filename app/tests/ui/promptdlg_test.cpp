/*
 * Checks a prompt window that has one message line and a cancel button which the caller shows and
 * hides. Pressing the button sets a flag and freezes the line, but it neither stops the work nor
 * closes the window: the calling loop has to poll the flag and let events through. The caption can
 * come from the application object, which a test therefore sets before it builds the dialog.
 */
#include "app/ui/promptdlg.h"

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamo;
using tamo::app::PROMPTDIALOG;

namespace {

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        gui::ensureApplication();
        gui::test::reset();
    }
    void TearDown() override {
        // The setup object is a local of the test body and is gone by now, so the global pointer
        // to it must not stay behind for the next test.
        app::setAppObject(nullptr);
        gui::test::reset();
    }
};

std::string promptPngDir() {
    std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace

TEST_F(PromptTest, CaptionIsApplicationNameUnlessItHasDots) {
    app::OYSETUP setup("MVLT.INI");
    setup.CAPPLICATIONNAME("tamoCAD R4");
    // Has to be set before the dialogs are built, as their captions are taken from it:
    // "Kabel-Manager" has no dots and gives way to the application name, while "Lade ..." stays.
    app::setAppObject(&setup);
    PROMPTDIALOG a(nullptr, "Kabel-Manager");
    EXPECT_EQ(a.caption(), "tamoCAD R4");
    PROMPTDIALOG b(nullptr, "Lade ...");
    EXPECT_EQ(b.caption(), "Lade ...");
}

TEST_F(PromptTest, DisplayAndFixedText) {
    PROMPTDIALOG p(nullptr, "Kopiere Daten");
    p.show();
    EXPECT_EQ(p.messageLine(), "Fixed Text");
    p.DISPLAY("Lese Daten ...");
    EXPECT_EQ(p.messageLine(), "Lese Daten ...");
    // The true passes the text on untranslated, which suits a text put together with a number.
    p.DISPLAY("12 Zeichnungen ...", true);
    EXPECT_EQ(p.messageLine(), "12 Zeichnungen ...");
}

TEST_F(PromptTest, CancelFreezesLineAndSetsFlag) {
    PROMPTDIALOG p(nullptr, "Kabel-Manager");
    p.show();
    EXPECT_FALSE(p.control("PBCANCEL")->isVisible());
    EXPECT_FALSE(p.LCANCELLED());
    p.ENABLECANCEL();
    EXPECT_TRUE(p.control("PBCANCEL")->isVisible());
    p.press("PBCANCEL");
    EXPECT_TRUE(p.LCANCELLED());
    EXPECT_EQ(p.messageLine(), "Abbruch in Vorbereitung ...");
    // After a cancel the line ignores new texts, so a loop that is still finishing its pass cannot
    // overwrite the notice.
    p.DISPLAY("Weiter ...");
    EXPECT_EQ(p.messageLine(), "Abbruch in Vorbereitung ...");
    // Hiding the button does not take the cancel back.
    p.DISABLECANCEL();
    EXPECT_FALSE(p.control("PBCANCEL")->isVisible());
    EXPECT_TRUE(p.LCANCELLED());  // final
    // Escape does not close it; the caller does.
    p.pressEscape();
    EXPECT_TRUE(p.isVisible());
}

TEST_F(PromptTest, CancelFlagStopsALoop) {
    PROMPTDIALOG p(nullptr, "Kopiere Daten");
    p.show();
    p.ENABLECANCEL();
    int done = 0;
    for (int i = 0; i < 1000 && !p.LCANCELLED(); ++i) {
        // The limit of 1000 only ends the loop if the click is never seen; normally the flag does.
        p.DISPLAY("Datei " + std::to_string(i) + " ...", true);
        // The user clicks while the loop runs; the click arrives with the events.
        if (i == 10) QTimer::singleShot(0, [&p] { p.press("PBCANCEL"); });
        // The zero timer fires when events are processed. The click queued in pass 10 can thus
        // arrive in that same pass, which leaves done at 11; the limit of 12 below allows one pass
        // more.
        gui::processEvents();
        ++done;
    }
    EXPECT_TRUE(p.LCANCELLED());
    EXPECT_LE(done, 12);
    EXPECT_EQ(p.messageLine(), "Abbruch in Vorbereitung ...");
}

TEST_F(PromptTest, RendersLineAndButton) {
    PROMPTDIALOG p(nullptr, "Lade ...");
    p.show();
    p.DISPLAY("Lade Symbolbibliothek in Cache-Speicher ...");
    EXPECT_TRUE(p.savePng(promptPngDir() + "/PROMPTDIALOG.png"));
    p.ENABLECANCEL();
    EXPECT_TRUE(p.savePng(promptPngDir() + "/PROMPTDIALOG-cancel.png"));
    QImage img = p.render();
    ASSERT_FALSE(img.isNull());
    // The message line is blue on white.
    gui::Rect line = p.control("THEFIXEDTEXT1")->geometry();
    // Samples the bottom row of the line at half its width, where the background is expected and
    // not a letter.
    EXPECT_EQ(img.pixelColor(line.x + line.w / 2, line.y + line.h - 1).rgb() & 0xFFFFFFu, 0xFFFFFFu);
    bool blue = false;
    for (int x = line.x; x < line.x + 100; ++x)
        for (int y = line.y; y < line.y + line.h; ++y) {
            QColor c = img.pixelColor(x, y);
            // Smoothed letter edges mix blue with white, so a range is accepted instead of one
            // exact colour, and a single matching pixel is enough.
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100) blue = true;
        }
    EXPECT_TRUE(blue);
}

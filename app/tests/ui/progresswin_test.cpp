/*
 * Drives the progress window without a screen and checks the stored percentage, the two bar
 * rectangles with their text, the message line and the number of redraws. The fixture prepares the
 * offscreen application and zeroes a loop counter that lives outside the window; DBFLOOPINCREASE
 * works from that counter, a total, a base and a share to reach a percentage. Message boxes take
 * their answers from a queue, which has to be filled before the call that shows the box. The last
 * test looks at rendered pixels and leaves a picture below the build directory.
 */
#include "app/ui/progresswin.h"

#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamo;
using tamo::app::CALLPROGRESWIN;
using tamo::app::dbfLoopCounter;
using tamo::app::DBFLOOPINCREASE;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a platform that is already set in the environment. Qt reads the
        // variable when the application object is built, so this has to come before
        // ensureApplication().
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        gui::ensureApplication();
        gui::test::reset();
        // The counter outlives a window, so a count left by one test would shift the first
        // percentage of the next.
        dbfLoopCounter() = 0;
    }
    void TearDown() override { gui::test::reset(); }
};

std::string pngDir() {
    std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace

TEST_F(ProgressTest, PercentIsClampedAndDrawn) {
    CALLPROGRESWIN win(nullptr, "Konvertiere GAEB-Datei ...");
    const gui::Rect box = win.GETPROGBARBOUNDINGBOX();
    // Out-of-range input is stored as the nearer limit and NaN as 0. The filled width is cut to
    // whole pixels while the text is rounded: on a bar 200 pixels wide, 33.6 fills int(67.2) = 67
    // pixels and reads "34 %".
    struct Case {
        double in, stored;
        int filled;
        const char* text;
    } cases[] = {
        {-5, 0, 0, "0 %"},
        {150, 100, box.w, "100 %"},
        {33.6, 33.6, static_cast<int>(box.w / 100.0 * 33.6), "34 %"},
        {45, 45, static_cast<int>(box.w * 0.45), "45 %"},
        {NAN, 0, 0, "0 %"},
    };
    for (auto& c : cases) {
        win.PERCENT(c.in);
        EXPECT_DOUBLE_EQ(win.PERCENT(), c.stored) << c.in;
        auto rects = win.GETRECTOBJECTS();
        ASSERT_EQ(rects.size(), 2u);
        // Both rectangles meet at box.x + filled and together cover the box without gap or
        // overlap. At 0 and at 100 one of them has no width but is still in the list, which is why
        // the size is 2 in each case.
        EXPECT_EQ(rects[0].rect, (gui::Rect{box.x, box.y, c.filled, box.h})) << c.in;
        EXPECT_EQ(rects[1].rect, (gui::Rect{box.x + c.filled, box.y, box.w - c.filled, box.h})) << c.in;
        EXPECT_EQ(rects[0].brush, CALLPROGRESWIN::GETFILLCOLOR());
        EXPECT_EQ(rects[1].brush, CALLPROGRESWIN::GETBACKCOLOR());
        EXPECT_EQ(win.GETTEXTOBJECT().text, c.text) << c.in;
    }
    win.PERCENT(Value(std::string("viel")));  // not a number
    EXPECT_EQ(win.PERCENT(), 0);
    win.PERCENT(Value(12.0));
    EXPECT_EQ(win.PERCENT(), 12);
}

TEST_F(ProgressTest, BarBoxIsInsideFrame) {
    CALLPROGRESWIN win;
    gui::Rect frame = win.control("PROGGB")->geometry();
    // The bar leaves one pixel of the frame free on each side, so the size shrinks by two: a frame
    // at 10,10 of 200 x 20 gives a box at 11,11 of 198 x 18.
    EXPECT_EQ(win.GETPROGBARBOUNDINGBOX(), (gui::Rect{frame.x + 1, frame.y + 1, frame.w - 2, frame.h - 2}));
    EXPECT_EQ(win.caption(), "Default Caption");
    EXPECT_TRUE(win.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(win.firstPaintPending());
    // Setting a percentage ends the pending first paint, even though this window was never shown.
    win.PERCENT(1);
    EXPECT_FALSE(win.firstPaintPending());
}

TEST_F(ProgressTest, TwoHundredStepsRedrawAboutHundredTimes) {
    CALLPROGRESWIN win(nullptr, "Lese Daten ...");
    win.show();
    dbfLoopCounter() = 0;
    double last = 0;
    for (int i = 1; i <= 200; ++i) {
        // 200 calls spread over 100 percent are worth half a percent each, but the stored value
        // stays whole. It therefore changes 100 times on the way from 0 to 100, and the redraw
        // count below follows the changes, not the calls.
        EXPECT_TRUE(DBFLOOPINCREASE(win, 200, 0, 100));
        EXPECT_GE(win.PERCENT(), last);
        EXPECT_EQ(win.PERCENT(), std::floor(win.PERCENT()));  // whole steps
        last = win.PERCENT();
    }
    EXPECT_EQ(win.PERCENT(), 100);
    EXPECT_EQ(win.redraws(), 100);
    // Called more often than the total: stays at 100, no further redraw.
    DBFLOOPINCREASE(win, 200, 0, 100);
    DBFLOOPINCREASE(win, 200, 0, 100);
    EXPECT_EQ(win.PERCENT(), 100);
    EXPECT_EQ(win.redraws(), 100);
}

TEST_F(ProgressTest, BaseAndShareCapAtHundred) {
    CALLPROGRESWIN win;
    dbfLoopCounter() = 0;
    // The arguments after the total are the base and the share: four calls of ten give 50 + 4 / 10
    // * 100 = 90. The fifth reaches exactly 100, and the sixth would give 110 and is capped.
    for (int i = 1; i <= 4; ++i) DBFLOOPINCREASE(win, 10, 50, 100);
    EXPECT_EQ(win.PERCENT(), 90);
    DBFLOOPINCREASE(win, 10, 50, 100);  // counter 5 of 10
    EXPECT_EQ(win.PERCENT(), 100);
    DBFLOOPINCREASE(win, 10, 50, 100);
    EXPECT_EQ(win.PERCENT(), 100);
}

TEST_F(ProgressTest, TotalZeroChangesNothing) {
    CALLPROGRESWIN win;
    win.PERCENT(7);
    const int redraws = win.redraws();
    // Starting at 3 makes both a reset and an increment of the counter visible.
    dbfLoopCounter() = 3;
    // With no total there is nothing to divide by, so the call answers true and leaves percentage,
    // redraws and counter alone. Not even the base of 50 in the second call reaches the bar.
    EXPECT_TRUE(DBFLOOPINCREASE(win, 0, 0, 100));
    EXPECT_TRUE(DBFLOOPINCREASE(win, 0, 50, 100));
    EXPECT_EQ(win.PERCENT(), 7);
    EXPECT_EQ(win.redraws(), redraws);
    EXPECT_EQ(dbfLoopCounter(), 3);
}

TEST_F(ProgressTest, TableRecordCountIsTheTotal) {
    // Declared outside the inner block, so that the table is destroyed before the folder its file
    // lies in.
    const testsupport::TempFolder folder("views-progress");
    const std::filesystem::path& dir = folder.path();
    {
        dbf::Table t;
        ASSERT_TRUE(t.create((dir / "loop.dbf").string(), {{"NAME", 'C', 10, 0}}));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.commit());
        }
        CALLPROGRESWIN win;
        dbfLoopCounter() = 0;
        // The overload with a table uses its record count as the total: four records make each
        // call worth 25 percent.
        DBFLOOPINCREASE(win, t, 0, 100);
        EXPECT_EQ(win.PERCENT(), 25);
        for (int i = 0; i < 3; ++i) DBFLOOPINCREASE(win, t, 0, 100);
        EXPECT_EQ(win.PERCENT(), 100);
    }
}

TEST_F(ProgressTest, MessageLine) {
    CALLPROGRESWIN win(nullptr, "Kopiere Daten", "Default Message");
    // The template text stands until a message is given.
    EXPECT_EQ(win.control("THEFIXEDTEXT1")->caption(), "Fixed Text");
    win.MESSAGE("Lese Daten ...");
    EXPECT_EQ(win.control("THEFIXEDTEXT1")->caption(), "Lese Daten ...");
    win.MESSAGE("");
    EXPECT_EQ(win.control("THEFIXEDTEXT1")->caption(), "");

    // A number is no message: it raises a warning box and leaves "No good" in the line. The answer
    // is queued first because the box appears while MESSAGE is still running.
    gui::test::queueAnswer(gui::IDOK);
    win.MESSAGE(Value(5));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Message := INT , or what.");
    EXPECT_EQ(gui::test::shownBoxes()[0].caption, "Error");
    // The mask keeps the icon bits of the flags, so the choice of buttons does not matter here.
    EXPECT_EQ(gui::test::shownBoxes()[0].flags & 0xF0u, gui::MB_ICONWARNING);
    EXPECT_EQ(win.control("THEFIXEDTEXT1")->caption(), "No good");

    win.TITLE("Zweite Phase ...");
    EXPECT_EQ(win.caption(), "Zweite Phase ...");
}

TEST_F(ProgressTest, RendersBarAndPercentage) {
    CALLPROGRESWIN win(nullptr, "Konvertiere GAEB-Datei ...");
    win.show();
    win.MESSAGE("Lese Positionen ...");
    // At 45 percent the bar's left end is filled and its right end is not, so one picture shows
    // both colours.
    win.PERCENT(45);
    QImage img = win.render();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(win.savePng(pngDir() + "/CALLPROGRESWIN.png"));
    const gui::Rect box = win.GETPROGBARBOUNDINGBOX();
    // Cyan on the left end of the bar, white on the right end.
    QColor left = img.pixelColor(box.x + 2, box.y + 2);
    QColor right = img.pixelColor(box.x + box.w - 3, box.y + 2);
    // The mask drops the alpha byte and leaves red, green and blue.
    EXPECT_EQ(left.rgb() & 0xFFFFFFu, 0x00FFFFu);
    EXPECT_EQ(right.rgb() & 0xFFFFFFu, 0xFFFFFFu);
    // Dark text pixels in the middle of the bar, as far above its middle as below.
    int top = -1, bottom = -1;
    // Searches 30 columns around the middle for the text. Cyan has a lightness of 127 and white
    // 255, so the limit of 80 lets neither bar colour through. Without a dark pixel top stays -1,
    // which the assertion after the loop catches.
    for (int x = box.x + box.w / 2 - 15; x < box.x + box.w / 2 + 15; ++x)
        for (int y = box.y; y < box.y + box.h; ++y)
            if (img.pixelColor(x, y).lightness() < 80) {
                top = top < 0 ? y : std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(top, 0);
    // Both sides are doubled middles, which avoids halves, so the limit of 6 allows 3 pixels. Text
    // in rows 15 to 24 of a box at 10 with height 20 gives 40 against 40.
    EXPECT_LE(std::abs((top + bottom + 1) - (2 * box.y + box.h)), 6)
        << top << ".." << bottom << " in " << box.y << "+" << box.h;
}

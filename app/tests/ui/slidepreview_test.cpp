/*
 * Checks a preview dialog that draws a slide file in its icon control, takes a bitmap when the
 * slide is missing and stays white when there is neither. The tests write their own picture files
 * through the fixture's path() before they build the dialog, then look at the control's mode flag
 * and count pixels on its surface.
 */
#include "app/ui/slidepreview.h"

#include "app/values/settingslinks.h"
#include "common/tests/iconfixtures.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamo;
using app::SLIDEPREVIEWDIALOG;

namespace {

class SlidePreviewTest : public iconfix::PictureTest {
protected:
    SlidePreviewTest() : PictureTest("tamo-slideprev") {}
};

}  // namespace

TEST_F(SlidePreviewTest, ShowsTheSlideUnderTheCallersCaptionAndEndsWithOk) {
    // a socket outlet: circle-ish box with a stem
    iconfix::writeSlide(
        path("I001.SLD"),
        {{0, 0, 100, 0}, {100, 0, 100, 60}, {100, 60, 0, 60}, {0, 60, 0, 0}, {50, 60, 50, 120}, {20, 120, 80, 120}});
    SLIDEPREVIEWDIALOG dlg(nullptr, path("I001.SLD"), "Symbol I001");
    EXPECT_EQ(dlg.className(), "SLIDEPREVIEWDIALOG");
    EXPECT_EQ(dlg.caption(), "Symbol I001");
    EXPECT_EQ(dlg.OXICON1.id(), 100);
    EXPECT_EQ(dlg.OXICON1._XCSLDFILE, path("I001.SLD"));
    EXPECT_FALSE(dlg.OXICON1._XLBMPMODE);
    // The drawing is fitted to the control, so the test asks for a fair number of black pixels and
    // not for an exact one.
    EXPECT_GT(iconfix::countColour(dlg.OXICON1.surface(), Qt::black), 100);

    const std::filesystem::path png = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(png);
    EXPECT_TRUE(dlg.savePng((png / "SLIDEPREVIEWDIALOG.png").string()));

    // The handler has to be in place before execModal(), which does not return until the dialog
    // ends. Pressing the button ends it with 0.
    gui::test::onDialog("SLIDEPREVIEWDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); });
    EXPECT_EQ(dlg.execModal(), 0);
}

TEST_F(SlidePreviewTest, MissingSlideShowsItsBitmapOrNothing) {
    // For I002.SLD the bitmap belonging to it is I002_40.BMP, the base name with _40 added. The
    // slide itself is deliberately not written.
    iconfix::writeBitmap(path("I002_40.BMP"), Qt::black, 8, 8);
    SLIDEPREVIEWDIALOG withBitmap(nullptr, path("I002.SLD"), "I002");
    EXPECT_TRUE(withBitmap.OXICON1._XLBMPMODE);
    EXPECT_TRUE(iconfix::allColour(withBitmap.OXICON1.surface(), Qt::black));

    // With neither file the surface stays white, and no message box reports it.
    SLIDEPREVIEWDIALOG none(nullptr, path("I003.SLD"), "I003");
    EXPECT_TRUE(iconfix::allColour(none.OXICON1.surface(), Qt::white));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

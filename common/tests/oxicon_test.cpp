/*
 * Draws slides, metafiles and bitmaps in an OXICON control on a test window and compares the
 * resulting pixels, modes and file names. A test writes its pictures into a temporary folder,
 * SETIMAGE or a sibling setter picks mode and name from the path, and DISPLAYIMAGE then draws into
 * the surface that the test reads back. Mode and names stay in the control between calls, so what
 * an earlier call left behind decides several of the outcomes. Further tests cover BLANK,
 * repaints, the order in which an owner hears of a click, and the demo dialog.
 */
#include "common/oxicon.h"

#include "app/values/settingslinks.h"
#include "common/tests/iconfixtures.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace tamo;
using common::OXICON;
using iconfix::Vec;

namespace {

class OxIconTest : public iconfix::PictureTest {
protected:
    OxIconTest() : PictureTest("tamo-oxicon") {}

    // The base class goes first here and last in TearDown, so the window lives entirely within the
    // base fixture's setup.
    void SetUp() override {
        PictureTest::SetUp();
        dlg_ = std::make_unique<common::TESTWMFWIN>(nullptr);
        // the control of the worked examples: 100 x 80 pixels
        icon().setGeometry(gui::Rect{10, 10, 100, 80});
    }
    void TearDown() override {
        dlg_.reset();
        PictureTest::TearDown();
    }
    // The reference points into dlg_ and dangles once TearDown has reset it.
    OXICON& icon() { return dlg_->OXICON1; }
    // What a repaint of the window shows.
    QImage repainted() { return gui::renderWidget(icon().widget()).convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<common::TESTWMFWIN> dlg_;
};

enum class Mode { Slide, Wmf, Bmp };
// The control has two flags for three modes: slide mode is the state with both flags off, and the
// bitmap flag wins if both are on.
Mode modeOf(const OXICON& c) { return c._XLBMPMODE ? Mode::Bmp : c._XLWMFMODE ? Mode::Wmf : Mode::Slide; }

}  // namespace

TEST_F(OxIconTest, SetImageChoosesByExtensionWithBitmapFallback) {
    struct Case {
        const char* label;
        std::vector<std::string> files;  // created before the call
        std::string name;
        // True means that the extension was recognised, not that a file was found: a missing x.BMP
        // still gives true, and t.txt is the one case that gives false.
        bool result;
        Mode mode;
        // For wmf and sld, "as before" means empty, since the loop clears both names; for bmp it
        // means prev.bmp.
        std::string wmf, sld, bmp;  // expected names ("" = as before)
    };
    // Every case starts from a control showing the bitmap "prev.bmp".
    const std::vector<Case> cases = {
        {"metafile", {"a.wmf"}, "a.wmf", true, Mode::Wmf, "a.wmf", "", ""},
        {"extension inside the name", {"pic.wmf.old"}, "pic.wmf.old", true, Mode::Wmf, "pic.wmf.old", "", ""},
        {"bitmap", {"b.BMP"}, "b.BMP", true, Mode::Bmp, "", "", "b.BMP"},
        {"slide", {"s.SLD"}, "s.SLD", true, Mode::Slide, "", "s.SLD", ""},
        {"slide, other case on disk", {"s.sld"}, "s.SLD", true, Mode::Slide, "", "s.SLD", ""},
        {"missing slide, bitmap", {"s.BMP"}, "s.SLD", true, Mode::Bmp, "", "", "s.BMP"},
        {"missing slide, _40 bitmap", {"s_40.BMP"}, "s.SLD", true, Mode::Bmp, "", "", "s_40.BMP"},
        {"missing slide, both bitmaps", {"s.BMP", "s_40.BMP"}, "s.SLD", true, Mode::Bmp, "", "", "s.BMP"},
        {"missing slide, nothing", {}, "s.SLD", true, Mode::Bmp, "", "", ""},
        {"missing metafile", {}, "m.WMF", true, Mode::Bmp, "", "", ""},
        {"missing bitmap", {}, "x.BMP", true, Mode::Bmp, "", "", ""},
        {"other extension", {"t.txt"}, "t.txt", false, Mode::Bmp, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Bitmaps of an earlier case must go, or the fallback would find them: a leftover s.BMP
        // would turn "missing slide, nothing" into a hit.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        iconfix::writeBitmap(path("prev.bmp"), Qt::red);
        // The content "x" is no valid picture, which shows that the choice rests on the name and
        // on the file being there, not on what it holds.
        for (const auto& f : c.files) iconfix::writeBytes(path(f), "x");
        OXICON& ic = icon();
        // One control serves the whole table, so a.wmf from the first case would otherwise still
        // be set in the later ones.
        ic._XCWMFFILE.clear();
        ic._XCSLDFILE.clear();
        ic.SETBMP(path("prev.bmp"));
        ASSERT_EQ(modeOf(ic), Mode::Bmp);

        EXPECT_EQ(ic.SETIMAGE(path(c.name)), c.result);
        EXPECT_EQ(modeOf(ic), c.mode);
        EXPECT_EQ(ic._XCWMFFILE, c.wmf.empty() ? "" : path(c.wmf));
        EXPECT_EQ(ic._XCSLDFILE, c.sld.empty() ? "" : path(c.sld));
        EXPECT_EQ(ic._XCBMPFILE, path(c.bmp.empty() ? "prev.bmp" : c.bmp));
    }
}

// Unlike SETIMAGE, which answers true for the same fallback, SETSLD tells its caller that no slide
// was set. The older slide name survives, so mode and slide name can disagree afterwards.
TEST_F(OxIconTest, SetSldAnswersFalseWhenItFellBackToABitmap) {
    iconfix::writeSlide(path("a.SLD"), {{0, 0, 10, 10}});
    iconfix::writeBitmap(path("b_40.BMP"), Qt::red);
    EXPECT_TRUE(icon().SETSLD(path("a.SLD")));
    EXPECT_FALSE(icon().SETSLD(path("b.SLD")));
    // names of the other kinds stay
    EXPECT_EQ(icon()._XCSLDFILE, path("a.SLD"));
    EXPECT_EQ(icon()._XCBMPFILE, path("b_40.BMP"));
    EXPECT_TRUE(icon()._XLBMPMODE);
}

// The scale is the smaller of 0.8 * width / rangeX and 0.8 * height / rangeY. In the worked
// example these are 80 / 100 = 0.8 and 64 / 50 = 1.28, so the drawing takes 80 x 40 pixels; offX
// is (100 - 80) / 2 - 1 = 9 and offY is (80 - 40) / 2 = 20. The lower end lies at 23 with y up,
// which is screen row 80 - 23 = 57.
TEST_F(OxIconTest, SlideRendererPixels) {
    struct Case {
        const char* label;
        std::vector<Vec> vectors;
        double offsetY;
        // The white pixels sit where a mistake would draw: (9,23) and (89,63) are the line's ends
        // if y were not flipped, and (49,70) and (49,4) lie one pixel past the ends of the
        // vertical line.
        std::vector<std::pair<int, int>> black, white;  // screen pixels, y down
    };
    const std::vector<Case> cases = {
        // s = 0.8, offX 9, offY 20: (9,23)-(89,63) with y up
        {"worked example", {{10, 20, 110, 70}}, 0, {{9, 57}, {89, 17}, {49, 37}}, {{9, 23}, {89, 63}, {90, 16}}},
        {"moved up by the offset", {{10, 20, 110, 70}}, 5, {{9, 52}, {89, 12}}, {{9, 57}, {89, 17}}},
        // rangeX 0: sx = 1, s = min(1, 0.64); offX 49, offY 8
        {"vertical line", {{50, 0, 50, 100}}, 0, {{49, 69}, {49, 5}, {49, 40}}, {{50, 40}, {49, 70}, {49, 4}}},
        // rangeY 0: sy = 1, s = min(4, 1); offX 39, offY 40
        {"horizontal line", {{40, 30, 60, 30}}, 0, {{39, 37}, {59, 37}, {49, 37}}, {{38, 37}, {60, 37}, {49, 36}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        iconfix::writeSlide(path("v.SLD"), c.vectors);
        // Set for zero too, because the 5 of the second case would otherwise stay in the control
        // and shift the lines after it.
        icon().OFFSETY(c.offsetY);
        ASSERT_TRUE(icon().SETIMAGE(path("v.SLD")));
        icon().DISPLAYIMAGE();
        const QImage img = icon().surface();
        ASSERT_EQ(img.size(), QSize(100, 80));
        for (auto [x, y] : c.black) EXPECT_TRUE(iconfix::isBlack(img, x, y)) << x << "," << y;
        for (auto [x, y] : c.white) EXPECT_TRUE(iconfix::isWhite(img, x, y)) << x << "," << y;
        // a repaint draws the same again
        EXPECT_EQ(repainted(), img);
    }
}

// SCALE replaces the share of 0.8 seen in the renderer examples. With 0.5 the two candidates are
// 50 / 100 = 0.5 and 40 / 50 = 0.8, and the smaller one wins. Pixel (9,57), where the line starts
// at 0.8, must now be white.
TEST_F(OxIconTest, ScaleSetsTheShareTheDrawingFills) {
    iconfix::writeSlide(path("v.SLD"), {{10, 20, 110, 70}});
    icon().SCALE(0.5);
    icon().SETIMAGE(path("v.SLD"));
    icon().DISPLAYIMAGE();
    // s = 0.5: 50 x 25 pixels, offX 24, offY 27.5 -> (24,30)-(74,55) with y up
    const QImage img = icon().surface();
    EXPECT_TRUE(iconfix::isBlack(img, 24, 80 - 31));
    EXPECT_TRUE(iconfix::isBlack(img, 74, 80 - 56));
    EXPECT_TRUE(iconfix::isWhite(img, 9, 57));
}

// A metafile may fill the whole control, without the 0.8 share of slides. Bounds of 200 x 100 give
// min(100 / 200, 80 / 100) = 0.5, so 100 x 50 pixels with (80 - 50) / 2 = 15 left above. The
// samples keep a little away from the edges, so rounding there does not matter.
TEST_F(OxIconTest, MetafileIsFittedAndCentred) {
    iconfix::writeBytes(path("m.WMF"), iconfix::emfBytes(200, 100));
    ASSERT_TRUE(icon().SETIMAGE(path("m.WMF")));
    icon().DISPLAYIMAGE();
    const QImage img = icon().surface();
    // the rectangle (0,15)-(100,65)
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 16}, {50, 40}, {98, 63}})
        EXPECT_TRUE(iconfix::isBlack(img, x, y)) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{50, 13}, {50, 67}, {1, 2}, {98, 78}})
        EXPECT_TRUE(iconfix::isWhite(img, x, y)) << x << "," << y;

    // a tall picture is centred across: bounds 50 x 100 -> (30,0)-(70,80)
    iconfix::writeBytes(path("t.WMF"), iconfix::emfBytes(50, 100));
    // Here the height limits the fit: min(100 / 50, 80 / 100) = 0.8 gives 40 x 80 pixels and a
    // margin of 30 on either side.
    icon().SETIMAGE(path("t.WMF"));
    icon().DISPLAYIMAGE();
    const QImage tall = icon().surface();
    EXPECT_TRUE(iconfix::isBlack(tall, 31, 40));
    EXPECT_TRUE(iconfix::isBlack(tall, 68, 40));
    EXPECT_TRUE(iconfix::isWhite(tall, 28, 40));
    EXPECT_TRUE(iconfix::isWhite(tall, 72, 40));
}

TEST_F(OxIconTest, MetafileWithEmptyBoundsDrawsNothing) {
    // One zero side is enough to leave no usable scale, so width and height are tried separately.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 100}, {200, 0}}) {
        iconfix::writeBytes(path("z.WMF"), iconfix::emfBytes(w, h));
        icon().SETIMAGE(path("z.WMF"));
        icon().DISPLAYIMAGE();
        // The direct call checks the answer of the drawing function itself; the surface is then
        // still white after both attempts.
        EXPECT_FALSE(common::OXDISPLAYWMF(icon(), path("z.WMF")));
        EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::white));
    }
}

TEST_F(OxIconTest, UnreadableMetafileTellsTheUserAndLeavesWhite) {
    iconfix::writeBitmap(path("b.BMP"), Qt::red);
    // Red is drawn first, so the white at the end proves that the failed draw cleared the old
    // picture.
    icon().SETIMAGE(path("b.BMP"));
    icon().DISPLAYIMAGE();
    iconfix::writeBytes(path("bad.WMF"), "not a metafile at all, not even close");
    // The answer has to be waiting before the draw that brings up the message box.
    gui::test::queueAnswer(gui::IDOK);
    icon().SETIMAGE(path("bad.WMF"));
    icon().DISPLAYIMAGE();
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::white));
}

TEST_F(OxIconTest, BlankInBitmapModeIsWhiteUntilTheNextPaint) {
    iconfix::writeBitmap(path("b.BMP"), Qt::red, 8, 8);
    icon().SETIMAGE(path("b.BMP"));
    icon().DISPLAYIMAGE();
    EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::red));  // stretched over the whole control

    // In bitmap mode BLANK wipes the surface but keeps the name and the mode, so the next paint
    // brings the picture back. In slide mode it clears the slide name, and the control stays
    // white.
    icon().BLANK();
    EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::white));
    EXPECT_EQ(icon()._XCBMPFILE, path("b.BMP"));
    EXPECT_TRUE(icon()._XLBMPMODE);
    EXPECT_TRUE(iconfix::allColour(repainted(), Qt::red));
}

// A bitmap drawn outside a paint asks the window for a repaint, so the user
// sees it without waiting for something else to cover the control.
TEST_F(OxIconTest, ABitmapDrawnOutsideAPaintRepaintsTheWindow) {
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            // False passes the event on to the widget; true would swallow the paint that is being
            // counted.
            return false;
        }
    } count;
    iconfix::writeBitmap(path("b.BMP"), Qt::red, 8, 8);
    icon().SETIMAGE(path("b.BMP"));
    dlg_->show();
    // Delivers the paints caused by showing the window before the filter goes in, so they are not
    // credited to DISPLAYBMP.
    QApplication::processEvents();
    icon().widget()->installEventFilter(&count);
    count.paints = 0;
    icon().DISPLAYBMP();
    // A requested repaint waits in the event queue and reaches the widget once events are
    // processed.
    QApplication::processEvents();
    icon().widget()->removeEventFilter(&count);
    // A lower bound, since Qt may merge paint requests and the window system may add its own.
    EXPECT_GE(count.paints, 1);
    EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::red));
}

TEST_F(OxIconTest, BlankInSlideModeStaysWhite) {
    iconfix::writeSlide(path("v.SLD"), {{10, 20, 110, 70}});
    icon().SETIMAGE(path("v.SLD"));
    icon().DISPLAYIMAGE();
    ASSERT_FALSE(iconfix::allColour(icon().surface(), Qt::white));
    icon().BLANK();
    EXPECT_TRUE(icon()._XCSLDFILE.empty());
    EXPECT_TRUE(iconfix::allColour(repainted(), Qt::white));
}

// A slide that cannot be drawn ends in a white control without a message box, in contrast to an
// unreadable metafile. SETIMAGE still accepts the file; the failure shows in the false answer of
// OXDISPLAYSLD.
TEST_F(OxIconTest, BrokenSlideLeavesTheControlWhite) {
    std::string noVectors = iconfix::slideBytes({});
    std::string wrongLevel = iconfix::slideBytes({{1, 1, 5, 5}}, 1);
    std::string badRecord = iconfix::slideBytes({});
    // Inserted ahead of the last two bytes, so the reader meets the bad record before the end of
    // the data. The length 2 is needed because the literal starts with a zero byte and would
    // otherwise make an empty string.
    badRecord.insert(badRecord.size() - 2, std::string("\x00\x90", 2));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not a slide", "AutoCAD Drawing, not a slide at all"},
        {"wrong level", wrongLevel},
        {"bad record", badRecord},
        {"no vectors", noVectors},
        {"empty file", ""},
    };
    iconfix::writeSlide(path("good.SLD"), {{10, 20, 110, 70}});
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        // Starting from a visible slide makes sure that white is the result of the broken one.
        icon().SETIMAGE(path("good.SLD"));
        icon().DISPLAYIMAGE();
        ASSERT_FALSE(iconfix::allColour(icon().surface(), Qt::white));
        iconfix::writeBytes(path("bad.SLD"), bytes);
        ASSERT_TRUE(icon().SETIMAGE(path("bad.SLD")));
        icon().DISPLAYIMAGE();
        EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::white));
        EXPECT_FALSE(common::OXDISPLAYSLD(icon(), path("bad.SLD"), 0.8, 0));
    }
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(OxIconTest, MoreThan7999VectorsAreCut) {
    // 7999 diagonals, then vectors far to the right that would change the fit
    for (int extra : {1, 500}) {
        SCOPED_TRACE(extra);
        std::vector<Vec> v(7999, Vec{0, 0, 100, 100});
        // Counting even one of these would stretch the x range to 1000 and drop the scale from
        // 0.64 to 80 / 1000 = 0.08. One extra vector tests the exact limit, 500 a clear excess.
        for (int i = 0; i < extra; ++i) v.push_back({0, 0, 1000, 0});
        iconfix::writeSlide(path("many.SLD"), v);
        icon().SETIMAGE(path("many.SLD"));
        icon().DISPLAYIMAGE();
        const QImage img = icon().surface();
        // range 100 x 100: s = 0.64, offX 17, offY 8 -> (17,11)-(81,75) with y up
        EXPECT_TRUE(iconfix::isBlack(img, 17, 69));
        EXPECT_TRUE(iconfix::isBlack(img, 81, 5));
        // Row 69 is where y = 0 lands, so an extra vector drawn with the unchanged fit would
        // blacken these two pixels.
        EXPECT_TRUE(iconfix::isWhite(img, 90, 69));
        EXPECT_TRUE(iconfix::isWhite(img, 50, 69));
    }
}

TEST_F(OxIconTest, DisplaySldDrawsTheBitmapThenTheSlideOverIt) {
    iconfix::writeSlide(path("a.SLD"), {{10, 20, 110, 70}});
    iconfix::writeBitmap(path("b.BMP"), Qt::red);
    icon().SETSLD(path("a.SLD"));
    icon().SETSLD(path("b.SLD"));  // missing: falls back to b.BMP
    icon().DISPLAYIMAGE();
    EXPECT_TRUE(iconfix::allColour(icon().surface(), Qt::red));
    // DISPLAYSLD draws the remembered a.SLD although the control is in bitmap mode, while
    // DISPLAYIMAGE follows the mode. No red is left because the slide is drawn on a fresh white
    // ground.
    icon().DISPLAYSLD();
    const QImage img = icon().surface();
    EXPECT_TRUE(iconfix::isBlack(img, 9, 57));
    EXPECT_EQ(iconfix::countColour(img, Qt::red), 0);
}

namespace {

// An owner that records what it hears of clicks, in order.
class ClickOwner : public common::TESTWMFWIN, public common::OXICONCLICKHANDLER {
public:
    // The lambda captures this, so the handler is valid as long as the owner itself lives; heard
    // already exists when the constructor body runs.
    ClickOwner() : TESTWMFWIN(nullptr) {
        on("OXICON1", gui::Event::Clicked, [this] { heard.push_back("Clicked"); });
    }
    void OXICONCLICKED(OXICON& control) override { heard.push_back("OXICONCLICKED " + control.name()); }
    std::vector<std::string> heard;
};

// Sends a press without a release, so the tests rely on the control reporting a click as soon as
// the button goes down. sendEvent delivers at once and leaves ownership with the caller, so the
// event can live on the stack.
void pressMouse(QWidget* w) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

}  // namespace

TEST_F(OxIconTest, ClickTellsTheOwnerFirstWhenItOffersTheHandler) {
    ClickOwner owner;
    pressMouse(owner.OXICON1.widget());
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"OXICONCLICKED OXICON1", "Clicked"}));

    // an owner without the handler just gets the click
    pressMouse(icon().widget());
    // Calling the method directly must also work for an owner that does not implement
    // OXICONCLICKHANDLER.
    icon().MOUSEBUTTONDOWN();
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(OxIconTest, TestDialogShowsTheClickedControlsName) {
    common::TESTWMFDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.className(), "TESTWMFDIALOG");
    EXPECT_EQ(dlg.caption(), "Dialog Caption");
    // Queued before the press, because the dialog answers the click with a message box holding the
    // control's name.
    gui::test::queueAnswer(gui::IDOK);
    pressMouse(dlg.OXICON1.widget());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "OXICON1");

    iconfix::writeSlide(path("v.SLD"),
                        {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}, {0, 0, 100, 100}});
    dlg.OXICON1.SETIMAGE(path("v.SLD"));
    dlg.OXICON1.DISPLAYIMAGE();
    // The picture goes into the build tree and outlives the test, so the dialog can be looked at
    // afterwards; the test itself checks just that saving succeeds.
    const std::filesystem::path png = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(png);
    EXPECT_TRUE(dlg.savePng((png / "TESTWMFDIALOG.png").string()));
}

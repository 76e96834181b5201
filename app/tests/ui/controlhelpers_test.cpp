/*
 * Tests the helpers for list boxes, multi-line edits and image lists on real Qt widgets. Each
 * dialog test builds its own dialog, and the list tests fill it with six numbered entries whose
 * texts and values differ. Pixel widths are compared with other measurements from the same run
 * rather than with fixed numbers, so the results do not hang on one font. The image tests write
 * their bitmaps to a temporary folder first.
 */
#include "app/ui/controlhelpers.h"

#include "app/tests/views_testutil.h"
#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>

#include <filesystem>
#include <string>
#include <vector>

using namespace tamo;
using tamo::app::MULTILB;

namespace {

class Owner : public gui::Dialog {
public:
    Owner() : gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

class HelpersTest : public views_test::ViewsTest {
protected:
    // Must stay declared before dir_, since members are initialised in order of declaration and
    // dir_ takes its path from here.
    testsupport::TempFolder folder_{"views-helpers"};
    const std::filesystem::path dir_ = folder_.path();
};

// Entry 2 has the text "Eintrag 2" and the value "V2", so a test can tell whether a helper goes by
// text, value or position. The list belongs to the dialog, so the reference must not outlive dlg.
MULTILB& filledList(Owner& dlg) {
    auto& lb = dlg.adopt<MULTILB>("LBMULTI");
    for (int i = 1; i <= 6; ++i) lb.addItem("Eintrag " + std::to_string(i), "V" + std::to_string(i));
    return lb;
}

}  // namespace

TEST_F(HelpersTest, MultiValueOnlyForOneSelected) {
    Owner dlg;
    auto& lb = filledList(dlg);
    EXPECT_TRUE(lb.MULTIGETSELECTED().empty());
    EXPECT_FALSE(lb.MULTIVALUE().has_value());
    lb.selectItem(2);
    EXPECT_EQ(lb.MULTIVALUE(), std::optional<std::string>("V2"));
    lb.selectItem(4);
    // With two entries selected there is no single value, so the result is empty just as with
    // none. Positions count from 1.
    EXPECT_FALSE(lb.MULTIVALUE().has_value());
    EXPECT_EQ(lb.MULTIGETSELECTED(), (std::vector<int>{2, 4}));
    EXPECT_EQ(app::GETMULTISELECTED(lb), (std::vector<int>{2, 4}));
}

TEST_F(HelpersTest, MultiCurrentItemAndCursor) {
    Owner dlg;
    auto& lb = filledList(dlg);
    lb.selectItem(1);
    // Replaces the selection instead of adding to it: entry 1 is dropped, and the caret moves
    // along to 4.
    lb.MULTICURRENTITEMNO(4);
    EXPECT_EQ(lb.MULTIGETSELECTED(), std::vector<int>{4});
    EXPECT_EQ(lb.caret(), 4);

    // Exact text only: other case or trailing blanks select nothing.
    lb.MULTICURRENTITEM("eintrag 2");
    lb.MULTICURRENTITEM("Eintrag 2 ");
    EXPECT_EQ(lb.MULTIGETSELECTED(), std::vector<int>{4});
    lb.MULTICURRENTITEM("Eintrag 2");
    EXPECT_EQ(lb.MULTIGETSELECTED(), std::vector<int>{2});
    EXPECT_EQ(lb.caret(), 2);

    lb.MULTICURRENTITEMNO(1);
    lb.selectItem(5);
    // Moves only the caret; entries 1 and 5 stay selected.
    lb.MULTICURSOR(3);
    EXPECT_EQ(lb.MULTIGETSELECTED(), (std::vector<int>{1, 5}));
    EXPECT_EQ(lb.caret(), 3);
}

TEST_F(HelpersTest, LbSelectItemFallsBackToDefault) {
    Owner dlg;
    auto& lb = filledList(dlg);
    // The search goes by value, and the last argument is the position to take when no entry has
    // that value. Both outcomes return true.
    EXPECT_TRUE(app::LBSELECTITEM(lb, "V5", 2));
    EXPECT_EQ(lb.currentItemNo(), 5);
    EXPECT_TRUE(app::LBSELECTITEM(lb, "NOSUCH", 2));
    EXPECT_EQ(lb.currentItemNo(), 2);
}

TEST_F(HelpersTest, HorizontalExtentIsWidestText) {
    Owner dlg;
    auto& lb = filledList(dlg);
    lb.addItem("Ein deutlich längerer Eintrag", "L");
    QWidget* w = dlg.window();
    EXPECT_EQ(app::lbWidestText(w, lb), app::GETTEXTWIDTH(w, "Ein deutlich längerer Eintrag"));
    EXPECT_GT(app::GETTEXTWIDTH(w, "WWW"), app::GETTEXTWIDTH(w, "W"));
    EXPECT_TRUE(app::LBHSENABLE(w, lb));
}

TEST_F(HelpersTest, LargeScreenIsStrictlyWiderThan1000) {
    EXPECT_FALSE(app::isLargeScreenWidth(1000));
    EXPECT_TRUE(app::isLargeScreenWidth(1001));
    // Holds on any screen, as it compares with the same limit instead of assuming a width.
    EXPECT_EQ(app::OYLARGESCREEN(), gui::screenWidth() > 1000);
}

TEST_F(HelpersTest, EditRightMarginFitsCharactersOnOneLine) {
    for (int n : {35, 55, 8}) {
        // On screen the edit's own layout tells the lines.
        Owner shown;
        shown.show();
        auto& mle = shown.get<gui::Edit>("MLETEXT");
        mle.setText("Langtext bleibt");
        EXPECT_TRUE(app::SETMULTILINEEDITRIGHTMARGIN(mle, n));
        EXPECT_EQ(mle.text(), "Langtext bleibt");
        // Kept before the geometry is changed below, because the hidden dialog is compared with it
        // as well.
        const int width = mle.geometry().w;
        // n letters fit on one line at this width, not at one pixel less.
        mle.setText(std::string(static_cast<size_t>(n), 'A'));
        // Lets the pending layout run, so that the line count belongs to the new text.
        gui::processEvents();
        EXPECT_EQ(mle.lineCount(), 1) << n;
        gui::Rect r = mle.geometry();
        // One pixel less must push the last letter onto a second line, which proves that the width
        // is the smallest that fits.
        r.w = width - 1;
        mle.setGeometry(r);
        gui::processEvents();
        EXPECT_EQ(mle.lineCount(), 2) << n;

        // Before the dialog is shown (as dialogs call it) it comes out the same.
        Owner hidden;
        auto& h = hidden.get<gui::Edit>("MLETEXT");
        EXPECT_TRUE(app::SETMULTILINEEDITRIGHTMARGIN(h, n));
        EXPECT_EQ(h.geometry().w, width) << n;
    }
}

// One letter cannot wrap, so no width shows it on two lines: the narrowing
// ends at its smallest width instead of going on.
TEST_F(HelpersTest, EditRightMarginForOneCharacterEnds) {
    // Zero characters must end the same way, with a width of at least one pixel and the text kept.
    for (int n : {1, 0}) {
        Owner shown;
        shown.show();
        auto& mle = shown.get<gui::Edit>("MLETEXT");
        mle.setText("x");
        EXPECT_TRUE(app::SETMULTILINEEDITRIGHTMARGIN(mle, n));
        EXPECT_EQ(mle.text(), "x");
        EXPECT_GE(mle.geometry().w, 1) << n;
    }
}

TEST_F(HelpersTest, ImageListFromBitmapFiles) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    const std::string a = (dir_ / "a.bmp").string(), b = (dir_ / "b.bmp").string();
    ASSERT_TRUE(img.save(QString::fromStdString(a), "BMP"));
    ASSERT_TRUE(img.save(QString::fromStdString(b), "BMP"));

    QPixmap first(16, 16);
    first.fill(Qt::blue);
    app::OXIMAGELIST il(2, 16, 16, &first);
    EXPECT_EQ(il.list().count(), 1);
    // An empty list of files and a missing file both give 0 and add nothing.
    EXPECT_EQ(il.ADDBMPS({}), 0);
    EXPECT_EQ(il.list().count(), 1);
    EXPECT_EQ(il.ADDBMP((dir_ / "missing.bmp").string()), 0);
    // The result follows the number of images: the one from the constructor plus two makes 3, and
    // the next file makes 4. Adding the same file again gives a new image.
    EXPECT_EQ(il.ADDBMPS({a, b}), 3);
    EXPECT_EQ(il.ADDBMP(a), 4);

    // Taking over an existing list adds to it.
    auto existing = std::make_shared<gui::ImageList>(16, 16);
    app::OXIMAGELIST taken(existing);
    EXPECT_EQ(taken.ADDBMP(a), 1);
    // Counted through the caller's own pointer, which shows that the list is shared and not
    // copied.
    EXPECT_EQ(existing->count(), 1);
}

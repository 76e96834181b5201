// The image list of the list views.
#include <gtest/gtest.h>

#include <QImage>
#include <QTreeWidget>
#include <QWidget>

#include "common/oyimagelist.h"
#include "common/resources.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

using namespace tamo;
using common::OYIMAGELIST;

namespace {

// Qt needs an application object before any QPixmap or QWidget is made, so SetUp provides one
// ahead of each test body.
struct ImageListTest : ::testing::Test {
    void SetUp() override { gui::ensureApplication(); }
};

TEST_F(ImageListTest, ImagesAreNumberedFromOneAndTheListGrows) {
    // The first argument does not cap the list: it is created with 2 and still takes a third image
    // below.
    OYIMAGELIST list(2, 16, 16);
    EXPECT_EQ(list.count(), 0);
    common::KXDO a;
    common::KXCANCEL b;
    common::KXEXCL c;
    EXPECT_EQ(list.ADD(a), 1);
    EXPECT_EQ(list.ADD(b), 2);
    EXPECT_EQ(list.ADD(c), 3);
    // A freshly built KXCANCEL serves as the reference, so the match shows that number 2 names the
    // second image added and not the third.
    EXPECT_EQ(list.image(2).pixelColor(3, 3), common::KXCANCEL().image().pixelColor(3, 3));
    // Numbers outside 1 .. count name no image.
    for (const int no : {0, -1, 4}) EXPECT_TRUE(list.image(no).isNull()) << no;
    EXPECT_FALSE(list.image(1).isNull());
    list.DESTROY();
}

// One list serves list views and tree views, also with images added later.
TEST_F(ImageListTest, ListAndTreeViewsShowTheListsImages) {
    // The dialog is built by name further down, so its resource has to be registered before that.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG OYIMGVIEWWIN 0 0 200 100 \"Bilder\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LV \"\" 2 2 90 80\n101 TREEVIEW TV \"\" 100 2 90 80\n",
                                 "OYIMGVIEWWIN.dlg"));
    OYIMAGELIST list(2, 16, 16);
    common::KXDO a;
    common::KXCANCEL b;
    list.ADD(a);
    gui::ImageList* view = list.viewList();
    ASSERT_NE(view, nullptr);
    // Asking again yields the same object, so a view may keep the pointer while the list lives.
    EXPECT_EQ(list.viewList(), view);
    // This image is added after the view list was handed out; the count of 2 below shows that it
    // reaches the existing object.
    list.ADD(b);
    ASSERT_EQ(view->count(), 2);
    EXPECT_EQ(view->image(2).toImage().pixelColor(3, 3), list.image(2).pixelColor(3, 3));
    {
        // The inner block destroys the dialog and its two views before DESTROY runs. The views
        // were given a plain pointer to the view list, which the list gives up at that point.
        gui::Dialog dlg(nullptr, "OYIMGVIEWWIN");
        auto& tv = dlg.get<gui::TreeView>("TV");
        tv.setImageList(view);
        gui::TreeViewItem it;
        it.name = "a";
        it.text = "A";
        // Item images use the list's own numbering from one, so 2 is the KXCANCEL image that was
        // added late.
        it.image = 2;
        ASSERT_TRUE(tv.addItem("", it));
        EXPECT_FALSE(static_cast<QTreeWidget*>(tv.widget())->topLevelItem(0)->icon(0).isNull());
        auto& lv = dlg.get<gui::ListView>("LV");
        lv.addColumn({"NAME", "Name", 60, 0});
        lv.setSmallImageList(view);
        gui::ListViewItem row;
        row.texts["NAME"] = "x";
        row.image = 1;
        lv.addItem(row);
        EXPECT_FALSE(static_cast<QTreeWidget*>(lv.widget())->topLevelItem(0)->icon(0).isNull());
    }
    list.DESTROY();
    EXPECT_EQ(list.viewList(), nullptr);
}

TEST_F(ImageListTest, IconsAreScaledAndOtherKindsRefused) {
    common::TAMOCADCUR pointer;
    OYIMAGELIST list(1, 16, 16, &pointer);  // created, nothing added
    // The handle is already non-zero with no image in the list, so a count of 0 does not mean that
    // there is no list.
    EXPECT_NE(list.HANDLE(), 0u);
    EXPECT_EQ(list.count(), 0);
    common::NAV1 nav;
    // This guards the test itself: only with a source 32 pixels wide does the 16 below prove that
    // ADD scales.
    ASSERT_EQ(nav.width(), 32);
    EXPECT_EQ(list.ADD(nav), 1);
    EXPECT_EQ(list.image(1).width(), 16);
    EXPECT_EQ(list.image(1).height(), 16);
    list.DESTROY();
    // As image numbers start at one, 0 is free to report that nothing was added.
    EXPECT_EQ(list.ADD(nav), 0);  // no list any more
    EXPECT_EQ(list.HANDLE(), 0u);
}

TEST_F(ImageListTest, MaskTurnsBlackTransparent) {
    OYIMAGELIST list(1, 16, 16);
    common::KXOLMARK tick;  // a black tick on white
    ASSERT_EQ(list.ADDMASK(tick), 1);
    const QImage img = list.image(1);
    int transparent = 0;
    // Each comparison adds 0 or 1, so the sum is the number of fully transparent pixels among the
    // 256.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) transparent += img.pixelColor(x, y).alpha() == 0;
    EXPECT_GT(transparent, 0);
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 255);  // the white ground stays
    list.DESTROY();
}

TEST_F(ImageListTest, WrappingAnExistingListAndDestroyingIt) {
    OYIMAGELIST first(1, 16, 16);
    common::KXDO a;
    first.ADD(a);
    // The 32 x 32 given here has no effect: the wrapper takes on the list behind the handle and
    // reports its width of 16.
    OYIMAGELIST wrapper(first.HANDLE(), 32, 32, nullptr, true);
    EXPECT_EQ(wrapper.HANDLE(), first.HANDLE());
    EXPECT_EQ(wrapper.width(), 16);
    EXPECT_EQ(wrapper.count(), 1);
    // Both objects stand for one list, so destroying it through the wrapper also empties the first
    // object, which needs no DESTROY of its own.
    wrapper.DESTROY();
    EXPECT_EQ(OYIMAGELIST::fromHandle(first.HANDLE()), nullptr);
    EXPECT_EQ(first.count(), 0);
}

TEST_F(ImageListTest, OverlaysOneToFourOnly) {
    OYIMAGELIST list(3, 16, 16);
    common::KXDO a;
    for (int i = 0; i < 3; ++i) list.ADD(a);
    // Without a second argument the image becomes overlay 1, as the next line reads back.
    EXPECT_TRUE(list.CREATEOVERLAYIMAGE(3));
    EXPECT_EQ(list.overlayImage(1), 3);
    // 5 and 0 lie just outside the range 1 to 4. A refused call leaves overlay 1 on image 3.
    EXPECT_FALSE(list.CREATEOVERLAYIMAGE(3, 5));
    EXPECT_FALSE(list.CREATEOVERLAYIMAGE(3, 0));
    EXPECT_EQ(list.overlayImage(1), 3);
    list.DESTROY();
}

TEST_F(ImageListTest, DragCoordinatesCountFromTheBottom) {
    OYIMAGELIST list(1, 16, 16);
    common::KXDO a;
    list.ADD(a);
    QWidget target;
    // The height of 200 is what the vertical positions are turned against: 50 becomes 200 - 50 =
    // 150, and 30 becomes 170 further down.
    target.resize(300, 200);
    // With no argument the drag takes image 1.
    EXPECT_TRUE(list.BEGINDRAG());
    EXPECT_EQ(list.dragImage(), 1);
    OYIMAGELIST::Point p{10, 50};
    // The point is changed in place, so the caller's p holds the turned value afterwards; a second
    // call with the same p would start from 150.
    EXPECT_TRUE(list.DRAGENTER(p, &target));
    EXPECT_EQ(p.y, 150);
    EXPECT_EQ(list.dragPosition().y, 150);
    OYIMAGELIST::Point q{20, 30};
    // No window is passed here: the height comes from the one named in DRAGENTER, which therefore
    // has to come first. Only y is turned, x stays.
    list.DRAGMOVE(q);
    EXPECT_EQ(q.x, 20);
    EXPECT_EQ(q.y, 170);
    EXPECT_TRUE(list.DRAGLEAVE());
    list.ENDDRAG();
    EXPECT_EQ(list.dragWindow(), nullptr);
    EXPECT_EQ(list.dragHeight(), 0);
    list.DESTROY();
}

}  // namespace

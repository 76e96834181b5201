/*
 * Checks which picture number, selected picture and label text a classification item gets in trees
 * and lists, and that the shared image list can supply those numbers. The tests build a small tree
 * from rows of code, description, shortcut and data, hand an item to SETIMAGEINDEX, BUILDTVITEM or
 * BUILDLVITEM and compare the result. For line items the outcome also depends on the global app
 * object, so edition() has to run before the image call wherever the language flags matter. The
 * last test fills a tree view with all classes and saves it as a picture.
 */
#include "classification/obimages.h"

#include <QImage>
#include <QPixmap>

#include <QDialog>
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/classlinks.h"
#include "classification/obsviews.h"
#include "common/resources.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "views_fixture.h"

namespace tamo::classification {
namespace {

using views_fixture::ViewsTest;

class ImagesTest : public ViewsTest {
protected:
    void TearDown() override {
        // The app object is a raw pointer into setup_, which dies with the fixture. It is cleared
        // here so that the next test cannot reach a destroyed object.
        app::setAppObject(nullptr);
        ViewsTest::TearDown();
    }
    // English edition, with or without US conventions.
    void edition(bool english, bool us) {
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        setup_->_XLUK = english;
        setup_->_XLUS = us;
        // Registered only once both flags are set; ownership stays with setup_.
        app::setAppObject(setup_.get());
    }
    std::unique_ptr<app::OYSETUP> setup_;
};

TEST_F(ImagesTest, ImageListsInFixedOrder) {
    const auto list = BUILDIMAGELIST();
    ASSERT_EQ(list->count(), 26);
    EXPECT_EQ(list->width(), 16);
    for (int i = 1; i <= 26; ++i) EXPECT_FALSE(list->image(i).isNull()) << i;
    // Image numbers start at 1 but the name list is indexed from 0, hence the minus one.
    EXPECT_EQ(itemImageNames()[itemimage::AREADEFINED - 1], "BMPBUILDINGAREADEFINED");
    EXPECT_EQ(itemImageNames()[itemimage::LINE_3P - 1], "BMPLINE_3P");
    // Each number shows its own resource picture.
    auto argb = [](const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); };
    // Both sides are converted to ARGB32 so that pixels are compared and not storage formats.
    EXPECT_EQ(argb(list->image(itemimage::ICONUV)),
              argb(common::ICONUV().pixmap().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Rules out a list that answers every number with the same picture.
    EXPECT_NE(argb(list->image(itemimage::ICONUV)), argb(list->image(itemimage::ICONSS)));
    EXPECT_EQ(buildStateImageList()->count(), 3);
}

// Class by the level-1 part: 01 board ... 13 port, 14 none.
TEST_F(ImagesTest, RuleByClass) {
    // The data column picks between two pictures of a class: 10 with [REGION] gives image 10,
    // while 1001 without it gives 9. Blank data counts as none, so 04 with two spaces stays at 12
    // instead of 16. A shortcut is used only up to its first semicolon, so F1;F2 contributes F1.
    struct Case {
        std::string oz, descr, shortcut, data;
        // These differ only for class 14, which shows 1 normally and 2 when selected.
        int image, selected;
        // Kept apart because two classes differ: 02 ends in a separator in the tree but not in the
        // list, and 09 reads "Flur | F1" in the tree and "Flur|F1" in the list.
        std::string treeText, rowText;
        int rowImage;
    } cases[] = {
        {"01", "UV", "", "", 4, 4, "UV", "UV", 4},
        {"02", "SS", "", "", 5, 5, "SS | ", "SS", 5},
        {"03", "Linie", "", "", 11, 11, "Linie | ", "Linie | ", 11},
        {"04", "Verbr", "", "  ", 12, 12, "Verbr", "Verbr", 12},
        {"0401", "Verbr", "", "0001|x", 16, 16, "Verbr", "Verbr", 16},
        {"05", "Gruppe", "", "", 15, 15, "Gruppe", "Gruppe", 15},
        {"06", "1L2", "K;x", "", 11, 11, "1L2 | K", "1L2 | K", 11},
        {"07", "Haus", "H", "", 6, 6, "Haus", "Haus", 6},
        {"08", "EG", "", "", 7, 7, "EG", "EG", 7},
        {"09", "Flur", "F1;F2", "", 8, 8, "Flur | F1", "Flur|F1", 8},
        {"0901", "Flur", "", "[REGION]", 19, 19, "Flur", "Flur", 19},
        {"10", "Raum", "R", "[REGION]", 10, 10, "Raum | R", "Raum | R", 10},
        {"1001", "Raum", " ", "", 9, 9, "Raum", "Raum", 9},
        {"11", "Schacht", "", "", 13, 13, "Schacht", "Schacht", 13},
        {"12", "Trasse", "", "", 14, 14, "Trasse", "Trasse", 14},
        {"13", "Port", "", "", 0, 0, "Port", "Port", 0},
        {"1301", "Port", "P1;P2", "", 0, 0, "Port=P1", "Port=P1", 0},
        {"14", "Sonst", "S", "", 1, 2, "Sonst", "Sonst", 1},
    };
    for (const auto& c : cases) {
        auto t = tree(classes_, {{c.oz, c.descr, c.shortcut, c.data}});
        const auto item = t->GETOBBYINDEX(1);
        gui::TreeViewItem entry;
        // The entry starts with the bare description and SETIMAGEINDEX is expected to extend it in
        // place, so Port with shortcut P1;P2 comes back as Port=P1.
        entry.text = c.descr;
        EXPECT_TRUE(SETIMAGEINDEX(*t, entry, *item));
        EXPECT_EQ(entry.image, c.image) << c.oz;
        EXPECT_EQ(entry.selectedImage, c.selected) << c.oz;
        EXPECT_EQ(entry.text, c.treeText) << c.oz;
        const auto row = BUILDLVITEM(*t, nullptr, item);
        EXPECT_EQ(row.image, c.rowImage) << c.oz;
        EXPECT_EQ(row.text("OYOBS_DESCR"), c.rowText) << c.oz;
    }
}

TEST_F(ImagesTest, RoomImageFollowsRegion) {
    auto t = tree(building_, {{"010101", "Raum", "", "[REGION]"}});
    auto item = t->GETOBBYINDEX(1);
    EXPECT_EQ(BUILDTVITEM(*t, nullptr, item).image, itemimage::ROOMDEFINED);
    // Same item, only its data emptied: the second call must work from the current data and not
    // from the earlier result.
    item->_XUDATA = Value("");
    EXPECT_EQ(BUILDTVITEM(*t, nullptr, item).image, itemimage::ROOM);
}

TEST_F(ImagesTest, BoardLinePhasesByEdition) {
    struct Case {
        bool english, us;
        // In the non-US English cases the phase comes from the description, so 1L2 gives LINE_L2.
        // In the US cases it comes from the data, where a name line is followed by its value line:
        // 3001|INT_PHASE and 3002|2 give LINE_2P, and the description 1L2 has no effect.
        std::string descr, data;
        int image;
    } cases[] = {
        {false, false, "1L2", "", itemimage::LINE},
        {false, false, "1Y", "", itemimage::LINE},
        {true, false, "1L2", "", itemimage::LINE_L2},
        {true, false, "1Y", "", itemimage::LINE_Y},
        {true, false, "1B", "", itemimage::LINE_B},
        {true, false, "1RYB", "", itemimage::LINE_RYB},
        {true, false, "1R", "", itemimage::LINE},
        {true, false, "1L1", "", itemimage::LINE_L1},
        {true, false, "1L3", "", itemimage::LINE_L3},
        {true, false, "1L1L2L3", "", itemimage::LINE_L1L2L3},
        {true, false, "Licht", "", itemimage::LINE},
        {true, true, "1", "3001|INT_PHASE\r\n3002|2", itemimage::LINE_2P},
        {true, true, "1", "3001|NAME\r\n3002|x\r\n3003|INT_PHASE\r\n3004|3", itemimage::LINE_3P},
        {true, true, "1", "3001|INT_PHASE\r\n3002|1", itemimage::LINE},
        {true, true, "1L2", "", itemimage::LINE},
    };
    for (const auto& c : cases) {
        // Set anew in each round, before the tree is built, because the previous case's flags
        // would otherwise still apply.
        edition(c.english, c.us);
        auto t = tree(classes_, {{"06", c.descr, "", c.data}});
        gui::TreeViewItem entry;
        SETIMAGEINDEX(*t, entry, *t->GETOBBYINDEX(1));
        EXPECT_EQ(entry.image, c.image) << c.descr << " " << c.english << c.us;
        EXPECT_EQ(entry.selectedImage, c.image);
    }
}

// The tree's attribute set is the program's own attribute list; it reads the phase count.
TEST_F(ImagesTest, UsPhaseReadThroughTheAttributeList) {
    setClassificationLinks(nullptr);
    edition(true, true);
    auto t = tree(classes_, {{"06", "1", "", "3001|NAME\r\n3002|x\r\n3003|INT_PHASE\r\n3004|3"}});
    auto list = std::dynamic_pointer_cast<objects::UDAS>(t->_XOATTRSET);
    // The cast yields null if the tree holds another kind of attribute set, so the test stops here
    // before using the pointer.
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->_XCLISTNAME.empty());
    gui::TreeViewItem entry;
    SETIMAGEINDEX(*t, entry, *t->GETOBBYINDEX(1));
    EXPECT_EQ(entry.image, itemimage::LINE_3P);
    EXPECT_EQ(entry.selectedImage, itemimage::LINE_3P);
    // The data's four lines make two attributes, NAME = x and INT_PHASE = 3, hence the count of 2.
    // The lower-case lookup must still find the upper-case name.
    EXPECT_EQ(list->GETINTATTRIBVALUEBYNAME("int_phase"), "3");
    EXPECT_EQ(list->IHOWMANYINT(), 2);
}

// Without the object links a tree has no attribute list or data object, and a
// US line shows the plain line image rather than guessing the phases.
TEST_F(ImagesTest, UsLineWithoutObjectLinksIsPlain) {
    // Cleared before the tree is built, as the tree is checked for missing objects straight
    // afterwards. The same data gives LINE_3P in the test above.
    setItemObjectLinks({});
    edition(true, true);
    auto t = tree(classes_, {{"06", "1", "", "3001|NAME\r\n3002|x\r\n3003|INT_PHASE\r\n3004|3"}});
    EXPECT_EQ(t->_XOATTRSET, nullptr);
    EXPECT_EQ(t->_XODATAOBJECT, nullptr);
    gui::TreeViewItem entry;
    SETIMAGEINDEX(*t, entry, *t->GETOBBYINDEX(1));
    EXPECT_EQ(entry.image, itemimage::LINE);
}

}  // namespace
}  // namespace tamo::classification

namespace tamo::classification {
namespace {

// Every picture of the rule in one tree view (English edition, R/Y/B and L notation).
TEST_F(ImagesTest, ScreenshotOfAllClasses) {
    // US conventions stay off, so that phases are read from descriptions such as 5L1L2L3.
    edition(true, false);
    auto t = tree(classes_, {{"01", "Verteiler", "", ""},     {"0101", "Verteiler 2", "", ""},
                             {"02", "Sammelschiene", "", ""}, {"03", "Linie", "L;x", ""},
                             {"04", "Verbraucher", "", ""},   {"0401", "Verbraucher", "", "1"},
                             {"05", "Gruppe", "", ""},        {"06", "1Y", "", ""},
                             {"0601", "2B", "", ""},          {"0602", "3RYB", "", ""},
                             {"0603", "4L2", "", ""},         {"0604", "5L1L2L3", "", ""},
                             {"07", "Haus", "", ""},          {"08", "EG", "", ""},
                             {"09", "Flur", "F", ""},         {"0901", "Halle", "", "[REGION]"},
                             {"10", "Raum", "", ""},          {"1001", "Raum", "", "[REGION]"},
                             {"11", "Schacht", "", ""},       {"12", "Trasse", "", ""},
                             {"13", "Port", "P1", ""},        {"14", "Sonstiges", "", ""}});
    views_fixture::ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    TvFillOptions opt;
    opt.addOhne = true;
    OBS2TV(*t, tv, 0, opt);
    // One child for each parent that has any, so the picture shows the nested entries too; 0602 to
    // 0604 share their parent with 0601.
    for (const char* key : {"0101", "0401", "0601", "0901", "1001"}) tv.ensureVisible(key);
    EXPECT_EQ(tv.item("0603")->image, itemimage::LINE_L2);
    EXPECT_EQ(tv.text("13"), "Port=P1");
    dlg.show();
    const QImage shot = gui::renderWidget(dlg.window());
    ASSERT_FALSE(shot.isNull());
    // No pixels are compared: the test only requires that the file can be written. The name is
    // fixed, so each run replaces the last picture.
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/itemimages.png")));
}

}  // namespace
}  // namespace tamo::classification

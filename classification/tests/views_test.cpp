/*
 * Fills real tree view, list view and list box controls from item trees and reads the entries,
 * images and selection back. A tree view goes through SETUPTV for its image lists and OBS2TV for a
 * whole fill; later edits collect in _XAVIEWCHANGES and UPDATETV applies them to the filled view
 * and empties the list. OBS2LV and LEVEL2LB show one level at a time. Further tests cover the row
 * states, the progress window and a picture of the filled dialog.
 */
#include "classification/obsviews.h"

#include <QDialog>
#include <QImage>

#include "app/ui/oxlv.h"
#include "classification/obimages.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "testsupport/testsupport.h"
#include "views_fixture.h"

namespace tamo::classification {
namespace {

using views_fixture::ItemViews;
using views_fixture::kHouse;
using views_fixture::ViewsTest;

// Every entry as "parent>name" in pre-order.
std::vector<std::string> shape(const gui::TreeView& tv, const std::string& parent = "") {
    std::vector<std::string> out;
    // Children are looked up by key alone, so the walk relies on keys being unique in the view.
    // Top entries have an empty parent and appear as ">01".
    for (const auto& child : tv.children(parent)) {
        out.push_back(parent + ">" + child);
        for (auto& s : shape(tv, child)) out.push_back(std::move(s));
    }
    return out;
}

// Compares the whole name after the ">", so "01" counts neither the entry "01>0101" nor its parent
// part.
int occurrences(const std::vector<std::string>& entries, const std::string& name) {
    int n = 0;
    for (const auto& e : entries)
        if (e.substr(e.find('>') + 1) == name) ++n;
    return n;
}

// Setting a filled tree up again (another system, another filter) replaces
// the image lists the view draws with; the view must not keep the old ones.
TEST_F(ViewsTest, SettingUpAFilledTreeAgainDrawsWithTheNewLists) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    const testsupport::TempFolder folder("tamo-views");
    // From the second round on, SETUPTV meets a view that still holds the entries of the round
    // before, which is the situation under test.
    for (int round = 0; round < 3; ++round) {
        SETUPTV(*t, tv);
        ASSERT_TRUE(OBS2TV(*t, tv, 0, TvFillOptions{}));
        EXPECT_TRUE(dlg.savePng(folder.file("setup.png"))) << round;  // draws every entry's image
    }
}

TEST_F(ViewsTest, FillWithRootAndOhne) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    TvFillOptions opt;
    opt.rootEntry = true;
    // The key of the <ohne> entry depends on the root: below a root entry, which itself takes "0",
    // it is kOhneUnderRootKey. Without a root it is "0", as the next test shows.
    opt.addOhne = true;
    ASSERT_TRUE(OBS2TV(*t, tv, 0, opt));
    EXPECT_EQ(shape(tv), (std::vector<std::string>{">0", "0>0<ohne>", "0>01", "01>0101", "0101>010101", "0101>010102",
                                                   "01>0102", "0102>010201", "01>0103", "0>02", "02>0201"}));
    EXPECT_EQ(tv.text("0"), "Gebaeude");
    const auto none = *tv.item(kOhneUnderRootKey);
    EXPECT_EQ(none.text, "<ohne>");
    EXPECT_EQ(none.image, 1);
    EXPECT_EQ(none.selectedImage, 2);
    EXPECT_EQ(tv.item("01")->image, itemimage::BUILDING);
    EXPECT_EQ(tv.item("0101")->image, itemimage::LEVEL);
    // Item 010101 carries the [REGION] marker that RegionLinks looks for, so it gets the image of
    // a defined room.
    EXPECT_EQ(tv.item("010101")->image, itemimage::ROOMDEFINED);
    // A shortcut is appended to the description after a bar; items without one show the
    // description alone.
    EXPECT_EQ(tv.item("010102")->text, "Raum 2 | R2");
    EXPECT_EQ(itemOfEntry(*tv.item("0102"))->_XCDESCR, "OG");
    // Selection 0: the first visible entry.
    EXPECT_EQ(tv.selectedItem(), "0");
}

TEST_F(ViewsTest, OhneWithoutRootAndSelections) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    TvFillOptions opt;
    opt.addOhne = true;
    OBS2TV(*t, tv, 3, opt);  // the third item: 010101
    EXPECT_EQ(tv.children(""), (std::vector<std::string>{"0", "01", "02"}));
    EXPECT_EQ(tv.selectedItem(), "010101");
    // The selection can be a position in the item list or the item itself.
    OBS2TV(*t, tv, t->SEEKOB("0201"), opt);
    EXPECT_EQ(tv.selectedItem(), "0201");
    OBS2TV(*t, tv, 99, opt);  // beyond the list: the first visible entry
    EXPECT_EQ(tv.selectedItem(), "0");
    // No selection asked for, or none that is there: the first visible entry too.
    for (const TvSelection& none : {TvSelection{}, TvSelection{OYOBPTR{}}, TvSelection{0}}) {
        // Selects another entry first, so a fill that merely kept the old selection would fail
        // here.
        tv.selectItem("0201");
        OBS2TV(*t, tv, none, opt);
        EXPECT_EQ(tv.selectedItem(), "0") << none.index();
    }
}

TEST_F(ViewsTest, EmptyTreeLeavesControlEmpty) {
    auto t = tree(building_, {});
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    // An empty tree counts as a successful fill.
    EXPECT_TRUE(OBS2TV(*t, tv));
    EXPECT_EQ(tv.count(), 0);
    EXPECT_EQ(tv.selectedItem(), "");
}

TEST_F(ViewsTest, StoreyFilterAndHiddenDescriptions) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    TvFillOptions opt;
    // The filter keeps the storey 0101, its rooms and its parent 01, without which it would have
    // no place in the view. The other storeys and 02 drop out.
    opt.ozFilter = {"0101"};
    OBS2TV(*t, tv, {}, opt);
    EXPECT_EQ(shape(tv), (std::vector<std::string>{">01", "01>0101", "0101>010101", "0101>010102"}));

    TvFillOptions hidden;
    hidden.hiddenDescriptions = {"OG"};
    OBS2TV(*t, tv, {}, hidden);
    EXPECT_FALSE(tv.hasItem("0102"));
    // Hiding takes the whole branch: "Raum 3" is not in the hidden list, but an entry is not added
    // without its parent.
    EXPECT_FALSE(tv.hasItem("010201"));  // its parent entry is missing
    EXPECT_TRUE(tv.hasItem("0103"));
}

TEST_F(ViewsTest, RefillKeepsVisibleEntries) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    OBS2TV(*t, tv);
    // Making 010201 visible expands its parent 0102. The next fill builds the entries anew and has
    // to restore that state, unless keepNoVisible is set.
    tv.ensureVisible("010201");
    OBS2TV(*t, tv);
    EXPECT_TRUE(tv.isExpanded("0102"));
    TvFillOptions keepNone;
    keepNone.keepNoVisible = true;
    OBS2TV(*t, tv, {}, keepNone);
    EXPECT_FALSE(tv.isExpanded("0102"));
}

TEST_F(ViewsTest, ChangeobShowsEveryKeyOnce) {
    auto t = tree(
        building_,
        {{"01", "Haus", "", ""}, {"0101", "EG", "", ""}, {"010101", "Raum", "", ""}, {"02", "Garage", "", ""}});
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    OBS2TV(*t, tv);
    // Leaves just the changes that CHANGEOB records for the view.
    t->_XAVIEWCHANGES.clear();
    const auto old = t->SEEKOB("01");
    OYOB moved(building_, "00105", "Haus");
    // Moving 01 to 05 takes the children along: 0101 becomes 0501 and 010101 becomes 050101. The
    // view has to lose each old key and gain each new one.
    ASSERT_TRUE(t->CHANGEOB(*old, moved));
    // Both directions through the change list must give the same view, so neither may depend on a
    // parent coming before its children.
    for (const bool forward : {false, true}) {
        ItemViews d2;
        auto& view = d2.adopt<app::OYTREEVIEW>("TVITEMS");
        SETUPTV(*t, view);
        // The view as it was before the change, then the pending changes.
        auto before = tree(
            building_,
            {{"01", "Haus", "", ""}, {"0101", "EG", "", ""}, {"010101", "Raum", "", ""}, {"02", "Garage", "", ""}});
        // Filled from a separate tree with the old keys, because t already holds the moved items.
        OBS2TV(*before, view);
        // UPDATETV empties the list, so a copy is kept and put back for the second direction.
        auto changes = t->_XAVIEWCHANGES;
        ASSERT_TRUE(UPDATETV(*t, view, false, nullptr, false, false, forward));
        EXPECT_TRUE(t->_XAVIEWCHANGES.empty());
        const auto entries = shape(view);
        SCOPED_TRACE(forward ? "forward" : "backward");
        for (const char* key : {"05", "0501", "050101", "02"}) EXPECT_EQ(occurrences(entries, key), 1) << key;
        for (const char* key : {"01", "0101", "010101"}) EXPECT_EQ(occurrences(entries, key), 0) << key;
        EXPECT_EQ(view.parent("050101"), "0501");
        EXPECT_EQ(view.parent("0501"), "05");
        t->_XAVIEWCHANGES = changes;
    }
}

TEST_F(ViewsTest, UpdateWaitsForParentAndRebuildsShownKeys) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    OBS2TV(*t, tv);
    // Child recorded after its parent: the backward walk meets the child first.
    auto parent = std::make_shared<OYOB>(building_, "00103", "Anbau");
    auto child = std::make_shared<OYOB>(building_, "0010301", "EG Anbau");
    t->_XAOBLIST.push_back(parent);
    t->_XAOBLIST.push_back(child);
    // A change with an item and an empty key adds that item; one without an item removes the entry
    // with the given key.
    t->_XAVIEWCHANGES = {{parent, ""}, {child, ""}};
    // An add for a key already shown rebuilds it.
    auto renamed = std::make_shared<OYOB>(building_, "0010101", "Erdgeschoss");
    t->_XAVIEWCHANGES.emplace_back(renamed, "");
    t->_XAVIEWCHANGES.emplace_back(nullptr, "02");
    // Walking backward, 02 is removed, 0101 is rebuilt, and 0301 comes up while 03 is still
    // missing. It has to be held back until 03 is added. The child is passed as the entry to
    // select.
    ASSERT_TRUE(UPDATETV(*t, tv, false, child));
    EXPECT_EQ(tv.parent("0301"), "03");
    EXPECT_EQ(tv.text("0101"), "Erdgeschoss");
    EXPECT_EQ(occurrences(shape(tv), "0101"), 1);
    EXPECT_FALSE(tv.hasItem("02"));
    EXPECT_EQ(tv.selectedItem(), "0301");
    // The literal sort after each add puts "Anbau" first at the top level.
    EXPECT_EQ(tv.children(""), (std::vector<std::string>{"03", "01"}));
    // Nothing pending: only the selection.
    ASSERT_TRUE(UPDATETV(*t, tv));
    // With no selection given, the first visible entry is taken, which is now "Anbau" and no
    // longer "Haus".
    EXPECT_EQ(tv.selectedItem(), "03");
}

TEST_F(ViewsTest, ListViewOfOneLevel) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& lv = dlg.adopt<app::OXLV>("LVITEMS");
    SETUPLV(*t, lv);
    EXPECT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(2).caption, "Ordnungszahl");
    // The parent "0" stands for the top level, so the rows are 01 and 02.
    EXPECT_TRUE(OBS2LV(*t, lv, "0"));
    EXPECT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.currentItemNo(), 1);
    // A string selects by OZ: 0103 is the third child of 01, hence row 3.
    EXPECT_TRUE(OBS2LV(*t, lv, "01", std::string("0103")));
    EXPECT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.currentItemNo(), 3);
    EXPECT_EQ(lv.text(3, "OYOBS_OZ"), t->SEEKOB("0103")->_XCOZEXTERN);
    EXPECT_EQ(itemOfRow(*lv.item(3))->_XCDESCR, "DG");
    // With -1 no row becomes current, and the call returns false although 01 has children.
    EXPECT_FALSE(OBS2LV(*t, lv, "01", -1));
    EXPECT_EQ(lv.currentItemNo(), 0);
    EXPECT_FALSE(OBS2LV(*t, lv, "0103"));  // no children
}

TEST_F(ViewsTest, RowStates) {
    // In these cases a value of ten or more gives image 2, and a last digit of 1 gives state 2. So
    // "11" shows both and an empty text neither.
    struct Case {
        std::string data;
        int image, state;
    } cases[] = {{"1", itemimage::ROOM, 2}, {"10", 2, 1}, {"11", 2, 2}, {"", itemimage::ROOM, 1}};
    for (const auto& c : cases) {
        auto t = tree(building_, {{"010101", "Raum", "", c.data}});
        const auto row = BUILDLVITEM(*t, nullptr, t->GETOBBYINDEX(1), true);
        EXPECT_EQ(row.image, c.image) << c.data;
        EXPECT_EQ(row.stateImage, c.state) << c.data;
        // With false as the last argument the data does not change the image: even "10" and "11"
        // show the plain room.
        EXPECT_EQ(BUILDLVITEM(*t, nullptr, t->GETOBBYINDEX(1), false).image, itemimage::ROOM);
    }
}

TEST_F(ViewsTest, LevelListBox) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& lb = dlg.adopt<gui::ListBox>("LBITEMS");
    LEVEL2LB(*t, lb, 2, false, true);
    // The level runs across the whole tree: 0101, 0102, 0103 and 0201, with <ohne> in front, make
    // five entries.
    EXPECT_EQ(lb.itemCount(), 5);
    EXPECT_EQ(lb.itemText(1), "<ohne>");
    EXPECT_EQ(lb.currentItemNo(), 2);
    EXPECT_EQ(itemOfListBoxEntry(*t, lb, 2)->_XCDESCR, "EG");
    // The <ohne> entry has no item, so callers have to expect a null pointer.
    EXPECT_EQ(itemOfListBoxEntry(*t, lb, 1), nullptr);
    LEVEL2LB(*t, lb, 3, true, true);
    EXPECT_EQ(lb.currentItemNo(), 3);
    // The fourth argument puts the external OZ and a tab before the description. Entry 1 is
    // <ohne>, so the first room is entry 2.
    EXPECT_EQ(lb.itemText(2), t->SEEKOB("010101")->_XCOZEXTERN + "\tRaum 1");
    // Given an item, the box lists that item's level and makes the item current.
    LEVEL2LB(*t, lb, t->SEEKOB("0103"));
    EXPECT_EQ(lb.itemText(lb.currentItemNo()), "DG");
    EXPECT_EQ(LEVEL2ARRAY(*t, 1).size(), 2u);
}

// Records what a fill shows in its progress window.
class ProgressLinks : public views_fixture::RegionLinks {
public:
    // Writes into the log of the links object by reference, so the entries remain readable after
    // the fill has destroyed its window. The links object has to outlive the window.
    struct Recorder : ProgressWindow {
        explicit Recorder(std::vector<std::string>& log) : log_(log) {}
        void setMessage(const std::string& text) override { log_.push_back("msg:" + text); }
        void setPosition(int percent) override { log_.push_back(std::to_string(percent)); }
        void close() override { log_.push_back("close"); }
        std::vector<std::string>& log_;
    };
    std::unique_ptr<ProgressWindow> openProgress(QWidget*, const std::string& caption,
                                                 const std::string& text) override {
        log.push_back(caption + ":" + text);
        return std::make_unique<Recorder>(log);
    }
    std::vector<std::string> log;
};

TEST_F(ViewsTest, WholeFillShowsProgressOverOwner) {
    ProgressLinks progress;
    // Replaces the fixture's links for this test. They are set back at the end because progress is
    // a local object and is gone before TearDown runs.
    setClassificationLinks(&progress);
    auto t = tree(building_,
                  {{"01", "Haus", "", ""}, {"0101", "EG", "", ""}, {"02", "Garage", "", ""}, {"0201", "EG", "", ""}});
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(*t, tv);
    OBS2TV(*t, tv);
    EXPECT_TRUE(progress.log.empty());  // no owner window: no progress
    t->_XOPROGRESSOWNER = dlg.window();
    OBS2TV(*t, tv);
    // Four items give steps of 25 percent, and the window is closed after the last one.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"Gebaeude:Anzeige ...", "msg:Anzeigevorgang ...", "25", "50",
                                                      "75", "100", "close"}));
    setClassificationLinks(&links_);
}

TEST_F(ViewsTest, ScreenshotOfFilledTree) {
    auto t = tree(building_, kHouse);
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    auto& lv = dlg.adopt<app::OXLV>("LVITEMS");
    auto& lb = dlg.adopt<gui::ListBox>("LBITEMS");
    SETUPTV(*t, tv);
    TvFillOptions opt;
    opt.rootEntry = true;
    opt.addOhne = true;
    OBS2TV(*t, tv, t->SEEKOB("010201"), opt);
    // Builds the keys 010101 and 0201, which opens the branches 0101 and 02 for the picture.
    for (const auto& key : {"0101", "02"}) tv.ensureVisible(std::string(key) + "01");
    SETUPLV(*t, lv);
    OBS2LV(*t, lv, "0101");
    LEVEL2LB(*t, lb, 2, true, true);
    dlg.show();
    const QImage shot = gui::renderWidget(dlg.window());
    ASSERT_FALSE(shot.isNull());
    const QString file = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/itemviews.png");
    // The picture goes to the build folder and is not compared with a stored one; the test checks
    // that drawing and saving succeed.
    EXPECT_TRUE(shot.save(file));
}

}  // namespace
}  // namespace tamo::classification

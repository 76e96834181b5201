/*
 * Tests the control wrappers: lists, trees, edits, combo and list boxes, buttons, tabs, timers and
 * their images. Most tests build a small dialog from a resource, fetch a wrapper by its control
 * name, act on it, and then check either what the wrapper reports or the Qt widget beneath it.
 * Events travel from the widget through the wrapper to its owner, where the test dialog records
 * them. Rows, columns, images and pages count from 1 in the wrappers with 0 for none, while direct
 * looks into Qt count from 0. Image lists are handed over as plain pointers, so their lifetime
 * matters.
 */
#include "gui_test_util.h"
#include "platform/gui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

// Dialog on the resource of the same name that keeps a log of its control events as "NAME:number".
// Each event still goes on to Dialog, so the log does not cut off the usual handling.
class GUITESTWIN : public Dialog {
public:
    GUITESTWIN() : Dialog(nullptr, "GUITESTWIN") {}
    std::vector<std::string> events;
    void controlEvent(Control& c, Event ev) override {
        // Logged before the event is passed on, so events raised while it is handled appear after
        // it.
        events.push_back(c.name() + ":" + std::to_string(static_cast<int>(ev)));
        Dialog::controlEvent(c, ev);
    }
};

// Builds a row for a list with the columns NR and TEXT. The value is kept as an int; reading it
// back with any_cast needs exactly that type.
ListViewItem row(const std::string& nr, const std::string& text, int value = 0) {
    ListViewItem it;
    it.texts["NR"] = nr;
    it.texts["TEXT"] = text;
    it.value = value;
    return it;
}

// Replaces the content with n rows whose number, text and value agree: row 3 shows "3" and "Zeile
// 3" and holds the value 3.
void fillList(ListView& lv, int n) {
    lv.deleteAll();
    for (int i = 1; i <= n; ++i) lv.addItem(row(std::to_string(i), "Zeile " + std::to_string(i), i));
}

}  // namespace

TEST_F(GuiTest, ListViewColumnsRowsAndOneBasedSelection) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.addColumn({"NR", "Nr", 40, 1});
    lv.addColumn({"TEXT", "Text", 100, 0});
    EXPECT_EQ(lv.columnCount(), 2);
    // Column numbers count from 1, so the second column added is 2.
    EXPECT_EQ(lv.columnNo("TEXT"), 2);
    EXPECT_EQ(lv.column(1).alignment, 1);
    fillList(lv, 10);
    EXPECT_EQ(lv.itemCount(), 10);
    EXPECT_EQ(lv.text(3, "TEXT"), "Zeile 3");
    EXPECT_EQ(std::any_cast<int>(lv.itemRef(3)->value), 3);
    // With no row selected the current number is 0, which is no valid row.
    EXPECT_EQ(lv.currentItemNo(), 0);

    lv.selectItem(5);
    lv.selectItem(9);
    // With several rows selected, the current one is the first in row order, 5, while the focus is
    // on the row selected last, 9.
    EXPECT_EQ(lv.currentItemNo(), 5);
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{5, 9}));
    EXPECT_EQ(lv.focusedItem(), 9);
    // Unlike selectItem, which adds to the selection, this replaces it with the one row and takes
    // the focus along.
    lv.setCurrentItemNo(3);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});
    EXPECT_TRUE(lv.item(3)->selected);
    EXPECT_TRUE(lv.item(3)->focused);
    // Out of range: nothing happens
    EXPECT_FALSE(lv.selectItem(0));
    // With ten rows, 0 and 11 are the numbers just outside either end. Both are refused, and
    // item() answers with an empty optional.
    EXPECT_FALSE(lv.selectItem(11));
    EXPECT_FALSE(lv.item(11).has_value());
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});

    // The selection by number survives a refill with other items.
    lv.selectItem(7);
    // Copied before deleteAll, since the selection goes with the rows. Eight new rows follow, so
    // the numbers 3 and 7 exist again.
    std::vector<int> remembered = lv.selectedItems();
    lv.deleteAll();
    for (int i = 1; i <= 8; ++i) lv.addItem(row(std::to_string(100 + i), "Neu " + std::to_string(i)));
    EXPECT_TRUE(lv.selectedItems().empty());
    lv.deselectAll();
    for (int no : remembered) lv.selectItem(no);
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{3, 7}));
    EXPECT_EQ(lv.text(7, "TEXT"), "Neu 7");

    // Programmatic changes do not call the dialog; only the user's do.
    EXPECT_TRUE(dlg.events.empty());
}

// A list that keeps a column in view: when texts widen the columns past the
// list's width, the columns before it give up the room they were asked for
// beyond their headings and texts, and no text is cut for it.
TEST_F(GuiTest, ListViewKeepsItsColumnInView) {
    // A first text a third of the list wide: beside a type column asked for
    // half the list, the length would go out of sight.
    std::string wide;
    {
        // A throwaway dialog supplies the real font and width of the list; the text grows until it
        // is at least a third as wide as the list.
        GUITESTWIN probe;
        auto* tw = qobject_cast<QTreeWidget*>(probe.get<ListView>("LVITEMS").widget());
        while (tw->fontMetrics().horizontalAdvance(QString::fromStdString(wide)) < tw->width() / 3) wide += 'W';
    }
    struct Case {
        const char* what;
        std::string first, type;
        bool inView;
    };
    // In the second case the first text takes a third of the list and the type column asks for
    // half, which leaves LEN a sixth at most unless the type column gives way. In the third case
    // the type text alone, three times the wide one, fills the whole width, so no narrowing can
    // help.
    for (const Case& c : {Case{"short texts", "Line 1-001", "NYM-J", true},
                          Case{"a long first text, the wide type column gives way", wide, "NYM-J", true},
                          Case{"texts that need more than the width", wide, wide + wide + wide, false}}) {
        SCOPED_TRACE(c.what);
        GUITESTWIN dlg;
        auto& lv = dlg.get<ListView>("LVITEMS");
        auto* tw = qobject_cast<QTreeWidget*>(lv.widget());
        ASSERT_NE(tw, nullptr);
        // The width left for columns: the list without its frame on both sides and without a
        // vertical scroll bar, counted whether or not one shows.
        const int room = tw->width() - 2 * tw->frameWidth() -
                         tw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tw);
        lv.addColumn({"FIRST", "No.", 30, 0});
        lv.addColumn({"TYPE", "Type", room / 2, 0});
        lv.addColumn({"LEN", "Length", 40, 1});
        // A column name the list does not have is refused.
        EXPECT_FALSE(lv.keepInView("NONE"));
        ASSERT_TRUE(lv.keepInView("LEN"));
        ListViewItem it;
        it.texts = {{"FIRST", c.first}, {"TYPE", c.type}, {"LEN", "1234:11 7/8"}};
        lv.addItem(it);
        QHeaderView* h = tw->header();
        // The sum of the three sections is where the right edge of LEN lies while the list is not
        // scrolled.
        const int right = h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2);
        EXPECT_EQ(right <= room, c.inView) << right << " of " << room;
        // Nothing cut: each column as wide as its text and its heading.
        for (int i = 0; i < 3; ++i) {
            // The two checks together are the lower limit for giving way: a column may shrink to
            // its text or its heading, whichever is wider, and no further.
            EXPECT_GE(h->sectionSize(i), tw->sizeHintForIndex(tw->model()->index(0, i)).width()) << i;
            EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i)) << i;
        }
    }
    // Without a kept column the long first text pushes the length out.
    GUITESTWIN other;
    // The counterpart with the same column widths but without keepInView: the type column keeps
    // its half and the sum goes past the room.
    auto& plain = other.get<ListView>("LVITEMS");
    auto* ptw = qobject_cast<QTreeWidget*>(plain.widget());
    const int room = ptw->width() - 2 * ptw->frameWidth() -
                     ptw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ptw);
    plain.addColumn({"FIRST", "No.", 30, 0});
    plain.addColumn({"TYPE", "Type", room / 2, 0});
    plain.addColumn({"LEN", "Length", 40, 1});
    ListViewItem it;
    it.texts = {{"FIRST", wide}, {"TYPE", "NYM-J"}, {"LEN", "9:10"}};
    plain.addItem(it);
    QHeaderView* h = ptw->header();
    EXPECT_GT(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2), room);
}

TEST_F(GuiTest, VirtualListAsksItsSourceForEachCellAndSelectsByRow) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.addColumn({"NR", "Nr", 40, 1});
    lv.addColumn({"TEXT", "Text", 100, 0});
    std::vector<std::pair<int, int>> asked;
    std::string suffix = "a";
    // The source is called with row and column numbers counted from 1. It reads suffix by
    // reference, so changing the variable later acts like changed data behind the list.
    lv.setCellSource([&](int r, int c) {
        asked.emplace_back(r, c);
        return ListView::VirtualCell{std::to_string(r) + "/" + std::to_string(c) + suffix, 0};
    });
    lv.setVirtualRowCount(1000);
    EXPECT_EQ(lv.itemCount(), 1000);
    // Cleared because setting the row count may already have asked for cells; from here on the log
    // holds only what the next read causes.
    asked.clear();
    EXPECT_EQ(lv.text(734, "TEXT"), "734/2a");
    // One question for one cell: reading row 734 must not walk through the other 999 rows.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{734, 2}}));
    // Only the first column shows an image, and no other role asks the source.
    auto* tw = qobject_cast<QTreeWidget*>(lv.widget());
    asked.clear();
    // Looks at Qt's items directly, where index 5 is the sixth row and column 1 is the second
    // column.
    EXPECT_FALSE(tw->topLevelItem(5)->data(1, Qt::DecorationRole).isValid());
    EXPECT_FALSE(tw->topLevelItem(5)->data(0, Qt::ToolTipRole).isValid());
    EXPECT_TRUE(asked.empty());
    // The data behind the rows changed: the next read shows it.
    suffix = "b";
    // The list cannot notice a change behind its source, so it has to be told that shown cells are
    // out of date.
    lv.refreshVirtualRows();
    EXPECT_EQ(lv.text(1, "NR"), "1/1b");
    lv.selectItem(3);
    lv.selectItem(7);
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{3, 7}));
    EXPECT_EQ(lv.focusedItem(), 7);
    // A new row count replaces the rows and their selection.
    lv.setVirtualRowCount(2);
    EXPECT_EQ(lv.itemCount(), 2);
    // Rows 3 and 7 no longer exist among two rows; a kept selection would point past the end.
    EXPECT_TRUE(lv.selectedItems().empty());
    lv.setVirtualRowCount(0);
    EXPECT_EQ(lv.itemCount(), 0);
}

TEST_F(GuiTest, ListViewStatesValuesAndSetItem) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.addColumn({"NR", "Nr", 40, 1});
    lv.addColumn({"TEXT", "Text", 100, 0});
    ListViewItem it = row("", "mit Wert");
    it.values["NR"] = 42;
    it.selected = true;
    it.focused = true;
    // addItem takes over the selected and focused states as well and returns the new row's number.
    int no = lv.addItem(it);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(lv.text(1, "NR"), "42");  // no text: the value's text shows
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    // A copy: changing it leaves the list alone until setItem writes it back.
    auto copy = *lv.item(1);
    copy.selected = false;
    copy.focused = false;
    copy.texts["TEXT"] = "geändert";
    // setItem replaces the states along with the texts, so a copy with selected and focused
    // cleared also deselects the row.
    EXPECT_TRUE(lv.setItem(1, copy));
    EXPECT_TRUE(lv.selectedItems().empty());
    EXPECT_EQ(lv.focusedItem(), 0);
    EXPECT_EQ(lv.text(1, "TEXT"), "geändert");
    // Inserting before row 1 gives the new row that number and moves the old first row to 2.
    EXPECT_EQ(lv.insertItem(row("0", "davor"), 1), 1);
    EXPECT_EQ(lv.text(2, "TEXT"), "geändert");
    EXPECT_TRUE(lv.deleteItem(1));
    // Only one row is left, so number 5 is refused and the count stays.
    EXPECT_FALSE(lv.deleteItem(5));
    EXPECT_EQ(lv.itemCount(), 1);
}

TEST_F(GuiTest, ListViewSortCallbackDecidesOrderAndKeepsSelection) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.addColumn({"NR", "Nr", 40, 1});
    lv.addColumn({"TEXT", "Text", 100, 0});
    // Two rows share the number 1, "a" before "z"; they show whether the sort keeps the order of
    // equal keys.
    for (auto [nr, text] : {std::pair{"3", "c"}, {"1", "a"}, {"2", "b"}, {"1", "z"}}) lv.addItem(row(nr, text));
    lv.selectItem(1);  // "c"
    int calls = 0;
    // Less than zero puts a first, greater puts b first, and zero leaves the two in the order they
    // had.
    auto byNumber = [&](const ListViewItem& a, const ListViewItem& b) {
        ++calls;
        int x = std::stoi(a.text("NR")), y = std::stoi(b.text("NR"));
        return x < y ? -1 : x > y ? 1 : 0;
    };
    lv.sort(byNumber);
    EXPECT_GT(calls, 0);
    std::vector<std::string> order;
    for (int i = 1; i <= lv.itemCount(); ++i) order.push_back(lv.text(i, "TEXT"));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "z", "b", "c"}));  // equal keys keep their order
    // The selection follows the row, not the number: "c" was row 1 and is row 4 after sorting by
    // number.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{4});
    // Descending by text
    lv.sort([](const ListViewItem& a, const ListViewItem& b) { return b.text("TEXT").compare(a.text("TEXT")); });
    // The callback above compares b with a, which turns the order round and brings the largest
    // text to the top.
    EXPECT_EQ(lv.text(1, "TEXT"), "z");
    EXPECT_EQ(lv.text(4, "TEXT"), "a");
}

TEST_F(GuiTest, ListViewRevisionChangesWithTheRowsOnly) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.addColumn({"NR", "Nr", 40, 1});
    lv.addColumn({"TEXT", "Text", 100, 0});
    fillList(lv, 3);
    // Steps run in this order on one list and build on each other: three rows become four, then
    // five, then four again, so the row numbers used later exist. Sorting with a callback that
    // finds all rows equal moves nothing and still counts as a change.
    const struct {
        const char* what;
        bool changes;
        std::function<void()> step;
    } steps[] = {
        {"row added", true, [&] { lv.addItem(row("4", "d")); }},
        {"row inserted", true, [&] { lv.insertItem(row("0", "x"), 1); }},
        {"row replaced", true, [&] { EXPECT_TRUE(lv.setItem(2, row("9", "y"))); }},
        {"text set", true, [&] { EXPECT_TRUE(lv.setText(2, "TEXT", "z")); }},
        {"row deleted", true, [&] { EXPECT_TRUE(lv.deleteItem(1)); }},
        {"rows sorted", true, [&] { lv.sort([](const ListViewItem&, const ListViewItem&) { return 0; }); }},
        {"rows selected", false,
         [&] {
             EXPECT_TRUE(lv.selectItem(2));
             lv.setCurrentItemNo(3);
         }},
        {"rows read", false,
         [&] {
             (void)lv.item(1);
             (void)lv.itemRef(2);
             (void)lv.text(1, "NR");
         }},
        {"column added", false,
         [&] {
             lv.addColumn({"MORE", "Mehr", 40, 0});
         }},
        {"row out of range deleted", false, [&] { EXPECT_FALSE(lv.deleteItem(99)); }},
        {"all deleted", true, [&] { lv.deleteAll(); }},
    };
    for (const auto& s : steps) {
        const auto before = lv.revision();
        s.step();
        // Compared with the expected flag, so a revision that changes without need fails as well
        // as one that does not change.
        EXPECT_EQ(lv.revision() != before, s.changes) << s.what;
    }
    // Another list never has a revision this one had.
    GUITESTWIN other;
    auto& lv2 = other.get<ListView>("LVITEMS");
    // Revisions differ between lists too, so code that remembers just the number cannot take one
    // list's rows for those of another.
    EXPECT_NE(lv2.revision(), lv.revision());
    const auto seen = lv.revision();
    // Filling moves the second list's revision on; it must not land on the first list's number on
    // the way.
    fillList(lv2, 2);
    EXPECT_NE(lv2.revision(), seen);
}

TEST_F(GuiTest, ListViewTellsTheDialogAboutUserClicksAndKeys) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.addColumn({"NR", "Nr", 40, 1});
    fillList(lv, 3);
    int keyUps = 0;
    // Returning false lets the key go on to the control; the filter only counts here.
    lv.setKeyFilter([&](KeyEvent& k) {
        if (k.type == KeyEvent::KeyUp && k.key == 46) ++keyUps;
        return false;
    });
    KeyEvent del;
    del.type = KeyEvent::KeyUp;
    del.key = 46;
    // A key sent by the program passes the same filter as a typed one.
    lv.sendKey(del);
    EXPECT_EQ(keyUps, 1);
    dlg.window()->resize(dlg.window()->size());
    dlg.show();
    QApplication::processEvents();
    lv.widget()->setFocus();
    // A real Qt key event, because selecting through the wrapper does not tell the dialog; only
    // what the user does is reported.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(lv.widget(), &down);
    bool selectionEvent = false;
    // Searches the whole log, since showing and focusing the list may have recorded other events
    // before this one.
    for (auto& e : dlg.events) selectionEvent |= e == "LVITEMS:" + std::to_string(int(Event::SelectionChanged));
    EXPECT_TRUE(selectionEvent);
}

namespace {
// Builds a tree entry from its name, the key by which the tree finds it, and the text it shows.
TreeViewItem tvi(const std::string& name, const std::string& text) {
    TreeViewItem t;
    t.name = name;
    t.text = text;
    return t;
}
}  // namespace

// Entries showing the same picture and mark share one icon; each shows its
// own mark, a changed mark shows at once, and a tree on new lists shows their
// pictures, not those of lists gone before.
TEST_F(GuiTest, TreeViewEntriesShowTheirOwnPictureAndMark) {
    // A picture of one colour, so that a single pixel is enough to recognise it later.
    const auto filled = [](QColor c) {
        QPixmap pm(8, 8);
        pm.fill(c);
        return pm;
    };
    // The colour an entry's icon shows at x (its mark left, its picture right).
    const auto shown = [](TreeView& tv, int row, int x) {
        auto* tw = static_cast<QTreeWidget*>(tv.widget());
        const QIcon icon = tw->topLevelItem(row)->icon(0);
        const QList<QSize> sizes = icon.availableSizes();
        // Row 4 is the middle of an icon 8 pixels high. An entry without an icon gives an invalid
        // colour, which equals none of the expected ones.
        return sizes.isEmpty() ? QColor() : QColor(icon.pixmap(sizes.first()).toImage().pixel(x, 4));
    };
    // The lists given in either order: the tree makes room for mark and picture side by side.
    struct Case {
        QColor picture;
        std::pair<QColor, QColor> marks;
        bool marksFirst;
    };
    // Two rounds with different colours and the lists set in opposite order; a picture cached from
    // the first round's lists would show up in the second.
    for (const auto& [picture, marks, marksFirst] :
         std::vector<Case>{{Qt::red, {Qt::green, Qt::blue}, false}, {Qt::yellow, {Qt::cyan, Qt::magenta}, true}}) {
        SCOPED_TRACE(picture.name().toStdString());
        GUITESTWIN dlg;
        auto& tv = dlg.get<TreeView>("TVITEMS");
        ImageList images(8, 8), states(8, 8);
        images.add(filled(picture));
        states.add(filled(marks.first));
        states.add(filled(marks.second));
        if (marksFirst) tv.setStateImageList(&states);
        tv.setImageList(&images);
        if (!marksFirst) tv.setStateImageList(&states);
        // Mark and picture are each 8 pixels wide, so the icon is 16 wide: x = 2 below falls in
        // the mark and x = 12 in the picture.
        EXPECT_EQ(static_cast<QTreeWidget*>(tv.widget())->iconSize(), QSize(16, 8));
        // A and C have the same picture and mark and may share an icon; B differs in its mark.
        for (const auto& [name, mark] : std::vector<std::pair<const char*, int>>{{"A", 1}, {"B", 2}, {"C", 1}}) {
            TreeViewItem it = tvi(name, name);
            it.image = 1;
            it.stateImage = mark;
            ASSERT_TRUE(tv.addItem("", it));
        }
        EXPECT_EQ(shown(tv, 0, 2), marks.first);
        EXPECT_EQ(shown(tv, 1, 2), marks.second);
        EXPECT_EQ(shown(tv, 2, 2), marks.first);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(shown(tv, row, 12), picture) << row;
        TreeViewItem a = *tv.item("A");
        // The new mark for A must not change an icon that C still uses, so C is checked again
        // afterwards.
        a.stateImage = 2;
        ASSERT_TRUE(tv.setItem("A", a));
        EXPECT_EQ(shown(tv, 0, 2), marks.second);
        EXPECT_EQ(shown(tv, 2, 2), marks.first);
        tv.deleteAll();
        // The lists were declared after the dialog and are destroyed before it, so the tree has to
        // let go of them first.
        tv.setImageList(nullptr);
        tv.setStateImageList(nullptr);
    }
}

TEST_F(GuiTest, TreeViewItemsByNameUnderParent) {
    GUITESTWIN dlg;
    auto& tv = dlg.get<TreeView>("TVITEMS");
    ASSERT_TRUE(tv.addItem("", tvi("R1", "Wurzel 1")));
    ASSERT_TRUE(tv.addItem("R1", tvi("A", "A")));
    ASSERT_TRUE(tv.addItem("A", tvi("A1", "A eins")));
    ASSERT_TRUE(tv.addItem("R1", tvi("B", "B")));
    ASSERT_TRUE(tv.addItem("", tvi("R2", "Wurzel 2")));
    ASSERT_TRUE(tv.addItem("R2", tvi("C", "C")));
    EXPECT_FALSE(tv.addItem("", tvi("A", "doppelt")));          // names are unique
    EXPECT_FALSE(tv.addItem("NOPARENT", tvi("X", "X")));        // parent must exist
    EXPECT_TRUE(tv.addItem("R1", tvi("A0", "zwischen"), "A"));  // after a sibling
    EXPECT_FALSE(tv.addItem("R1", tvi("X", "X"), "C"));         // after must be a sibling
    EXPECT_FALSE(tv.addItem("R1", tvi("Y", "Y"), "NONE"));      // after must exist
    // A0 stands between A and B because it was added after A; without that argument a new child
    // goes to the end.
    EXPECT_EQ(tv.children("R1"), (std::vector<std::string>{"A", "A0", "B"}));
    EXPECT_EQ(tv.children(""), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(tv.parent("A1"), "A");
    EXPECT_EQ(tv.parent("R1"), "");
    EXPECT_EQ(tv.firstChild("A"), "A1");
    EXPECT_EQ(tv.nextSibling("A"), "A0");
    EXPECT_EQ(tv.nextSibling("B"), "");
    EXPECT_EQ(tv.previousSibling("A0"), "A");
    EXPECT_EQ(tv.text("A1"), "A eins");
    // Seven entries were accepted, R1, A, A1, B, R2, C and A0; the four refused ones left nothing
    // behind.
    EXPECT_EQ(tv.count(), 7);

    // Visible items follow the expanded state
    EXPECT_EQ(tv.visibleItems(), (std::vector<std::string>{"R1", "R2"}));
    // Opens the parents of A1, which are A and R1. R2 stays closed, so C is missing from the
    // visible items below.
    tv.ensureVisible("A1");
    EXPECT_TRUE(tv.isExpanded("R1"));
    EXPECT_TRUE(tv.isExpanded("A"));
    EXPECT_EQ(tv.visibleItems(), (std::vector<std::string>{"R1", "A", "A1", "A0", "B", "R2"}));

    EXPECT_TRUE(tv.selectItem("A1"));
    EXPECT_EQ(tv.selectedItem(), "A1");
    EXPECT_TRUE(tv.deleteItem("A"));
    EXPECT_FALSE(tv.hasItem("A1"));
    // Deleting A takes its child A1 along: seven less two.
    EXPECT_EQ(tv.count(), 5);
    EXPECT_EQ(tv.selectedItem() == "A1", false);
    // A name freed by deleting can be used again
    EXPECT_TRUE(tv.addItem("R2", tvi("A1", "neu")));
}

TEST_F(GuiTest, TreeViewChildSortByCallbackKeepsExpansion) {
    GUITESTWIN dlg;
    auto& tv = dlg.get<TreeView>("TVITEMS");
    tv.addItem("", tvi("ROOT", "Wurzel"));
    // Added out of order and mixed, so that neither sort finds its result already in place.
    for (auto n : {"01.10", "A9", "01.02", "A10"}) tv.addItem("ROOT", tvi(n, n));
    tv.addItem("01.10", tvi("01.10.01", "x"));
    tv.expand("ROOT");
    tv.expand("01.10");
    tv.selectItem("A9");
    // Compares the names character by character, not as numbers: "A10" comes before "A9" because 1
    // is smaller than 9.
    auto byName = [](const TreeViewItem& a, const TreeViewItem& b) { return a.name.compare(b.name); };
    ASSERT_TRUE(tv.sortChildren("ROOT", byName));
    EXPECT_EQ(tv.children("ROOT"), (std::vector<std::string>{"01.02", "01.10", "A10", "A9"}));
    // Qt drops the expanded state of an entry taken out of its tree, so a sort that moves entries
    // has to restore it, and likewise the selection.
    EXPECT_TRUE(tv.isExpanded("01.10"));
    EXPECT_EQ(tv.selectedItem(), "A9");
    // Swapping the arguments gives the descending order.
    ASSERT_TRUE(tv.sortChildren("ROOT", [&](const TreeViewItem& a, const TreeViewItem& b) { return byName(b, a); }));
    EXPECT_EQ(tv.children("ROOT"), (std::vector<std::string>{"A9", "A10", "01.10", "01.02"}));
    EXPECT_FALSE(tv.sortChildren("NONE", byName));
}

TEST_F(GuiTest, TreeViewExpandingEventNamesTheItem) {
    GUITESTWIN dlg;
    auto& tv = dlg.get<TreeView>("TVITEMS");
    TreeViewItem lazy = tvi("LAZY", "Lädt bei Bedarf");
    // Marks the entry as expandable while it has no children yet, so that they can be added at the
    // moment they are needed.
    lazy.hasChildren = true;
    tv.addItem("", lazy);
    std::vector<std::string> expanded;
    // Runs while the entry is being opened. eventItem() names the entry the event is about, so one
    // handler can serve the whole tree.
    dlg.on("TVITEMS", Event::Expanding, [&] {
        expanded.push_back(tv.eventItem());
        // Filled only while empty; adding KIND again on a later opening would be refused, since
        // names are unique in the tree.
        if (tv.children(tv.eventItem()).empty()) tv.addItem(tv.eventItem(), tvi("KIND", "Kind"));
    });
    tv.expand("LAZY");
    // Opening by the program raises the event too, and just once, unlike a row selected by the
    // program, which raises none.
    EXPECT_EQ(expanded, std::vector<std::string>{"LAZY"});
    EXPECT_EQ(tv.children("LAZY"), std::vector<std::string>{"KIND"});
}

TEST_F(GuiTest, ListViewAndTreeViewWithImagesRender) {
    GUITESTWIN dlg;
    ImageList images(16, 16);
    for (QColor c : {QColor(Qt::red), QColor(Qt::blue)}) {
        QPixmap pm(16, 16);
        pm.fill(c);
        // add returns the number by which entries refer to the picture, which is the new count: 1
        // for red, then 2 for blue.
        int no = images.add(pm);
        EXPECT_EQ(no, images.count());
    }
    // An empty picture is not added; the answer 0 is the number for no image.
    EXPECT_EQ(images.add(QPixmap()), 0);
    auto& lv = dlg.get<ListView>("LVITEMS");
    lv.setSmallImageList(&images);
    lv.addColumn({"NR", "Nr", 50, 1});
    lv.addColumn({"TEXT", "Bezeichnung", 120, 0});
    ListViewItem a = row("1", "Kabel NYM-J 3x1,5");
    a.image = 1;
    lv.addItem(a);
    ListViewItem b = row("12", "Leitung ölbeständig");
    b.image = 2;
    lv.addItem(b);
    lv.selectItem(2);
    auto& tv = dlg.get<TreeView>("TVITEMS");
    tv.setImageList(&images);
    TreeViewItem r = tvi("R", "Gebäude");
    r.image = 1;
    r.selectedImage = 2;
    tv.addItem("", r);
    tv.addItem("R", tvi("G1", "Erdgeschoß"));
    tv.expand("R");
    dlg.get<TabControl>("TABS").addPage("P1", "Allgemein");
    dlg.get<TabControl>("TABS").addPage("P2", "Größen");
    dlg.get<ProgressBar>("PROGRESS").setPosition(40);
    // The painter draws in the control's own coordinates, so its rectangle starts at 0, 0 wherever
    // the control sits in the dialog.
    dlg.get<CustomControl>("PREVIEW").setPainter(
        [](QPainter& p, const Rect& rc) { p.fillRect(0, 0, rc.w, rc.h, Qt::darkGreen); });
    QImage img = dlg.render();
    std::string path = guitest::pngDir() + "/GUITESTWIN.png";
    ASSERT_TRUE(img.save(QString::fromStdString(path)));
    std::printf("rendered %s\n", path.c_str());
    Rect pv = dlg.control("PREVIEW")->geometry();
    // Control geometry and rendered picture share the dialog's coordinates, so the middle of the
    // control must show the painter's colour; the middle also avoids the frame.
    EXPECT_EQ(img.pixelColor(pv.x + pv.w / 2, pv.y + pv.h / 2), QColor(Qt::darkGreen));
}

// ---------------------------------------------------------------- simple controls

TEST_F(GuiTest, EditsComboAndListBox) {
    GUITESTWIN dlg;
    auto& e = dlg.get<Edit>("SLENAME");
    EXPECT_EQ(e.maxLength(), 8);
    EXPECT_EQ(e.lineCount(), 1);  // a single-line edit has its one line
    e.setText("Länger als acht");
    // The limit of 8 counts characters, not bytes: "Länger a" has 8 characters but 9 bytes in
    // UTF-8. Text set by the program is cut as well.
    EXPECT_EQ(e.text(), "Länger a");
    e.setText("");
    e.sendChar('a');
    // The character is passed as its code and comes back from text() in UTF-8.
    e.sendChar(0xFC);  // ü
    EXPECT_EQ(e.text(), "aü");
    e.setReadOnly(true);
    e.sendChar('x');
    EXPECT_EQ(e.text(), "aü");

    auto& m = dlg.get<Edit>("MLETEXT");
    EXPECT_TRUE(m.isMultiLine());
    m.setText("Zeile 1\r\nZeile 2");
    // Line ends come back as \r\n, although Qt's text widgets use a single \n inside.
    EXPECT_EQ(m.text(), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(m.lineCount(), 2);
    m.setMaxLength(5);
    m.setText("");
    // Typed past the limit of 5, so "f" and "g" are dropped one by one.
    for (char c : std::string("abcdefg")) m.sendChar(c);
    EXPECT_EQ(m.text(), "abcde");

    auto& cb = dlg.get<ComboBox>("CBFREE");
    EXPECT_TRUE(cb.isEditable());
    cb.addItem("DEM", "1");
    cb.addItem("EUR", "2");
    // Adding items selects none, so the current number stays 0.
    EXPECT_EQ(cb.currentItemNo(), 0);
    // The second argument of addItem is a value kept beside the text; selecting by it finds "EUR".
    EXPECT_TRUE(cb.selectValue("2"));
    EXPECT_EQ(cb.currentText(), "EUR");
    EXPECT_EQ(cb.currentValue(), "2");
    // In an editable combo box the caption is the text in the field, which need not match an item.
    cb.setCaption("frei");
    EXPECT_EQ(cb.currentText(), "frei");
    EXPECT_EQ(cb.findText("DEM"), 1);
    // Searching heeds upper and lower case, and 0 means not found.
    EXPECT_EQ(cb.findText("dem"), 0);
    EXPECT_FALSE(cb.selectText("XYZ"));
    EXPECT_TRUE(cb.deleteItem(1));
    // Deleting the first item moves the ones behind it up, so "EUR" is now number 1.
    EXPECT_EQ(cb.itemText(1), "EUR");

    auto& lb = dlg.get<ListBox>("LBMULTI");
    EXPECT_TRUE(lb.isMultiSelect());
    for (auto t : {"a", "b", "c", "d"}) lb.addItem(t, std::string("v") + t);
    lb.selectItem(2);
    lb.selectItem(4);
    EXPECT_EQ(lb.selectedItems(), (std::vector<int>{2, 4}));
    lb.setCaret(4);
    EXPECT_EQ(lb.caret(), 4);
    EXPECT_EQ(lb.selectedItems(), (std::vector<int>{2, 4}));  // the caret leaves the selection alone
    // Replaces the selection of 2 and 4 with the one item, in a list that allows several.
    lb.setCurrentItemNo(3);
    EXPECT_EQ(lb.selectedItems(), std::vector<int>{3});
    EXPECT_EQ(lb.currentItemNo(), 3);
    EXPECT_EQ(lb.findValue("vd"), 4);
    EXPECT_EQ(lb.itemValue(4), "vd");
    // A number past the end gives an empty text, not an error.
    EXPECT_EQ(lb.itemText(9), "");
    EXPECT_GT(lb.textWidth("WWWW"), lb.textWidth("iiii"));

    // An item put before item n takes number n; past the end (or 0) it goes last.
    const struct {
        // The number asked for, the number expected back and the resulting order. Before 2 the x
        // becomes item 2 and gives "axbc"; 4 is one past the end of three items, so x goes last.
        int before;
        int answer;
        const char* order;
    } inserts[] = {{1, 1, "xabc"}, {2, 2, "axbc"}, {3, 3, "abxc"}, {4, 4, "abcx"}, {0, 4, "abcx"}, {-1, 4, "abcx"}};
    for (const auto& c : inserts) {
        SCOPED_TRACE(c.before);
        lb.clear();
        for (auto t : {"a", "b", "c"}) lb.addItem(t, std::string("v") + t);
        EXPECT_EQ(lb.addItem("x", "vx", c.before), c.answer);
        std::string order;
        for (int i = 1; i <= lb.itemCount(); ++i) order += lb.itemText(i);
        EXPECT_EQ(order, c.order);
        // Checks that the value travelled with its text to the same place.
        EXPECT_EQ(lb.itemValue(c.answer), "vx");
    }
}

TEST_F(GuiTest, RadioGroupsFollowTheResourceNotTheParent) {
    GUITESTWIN dlg;
    auto* mode = dlg.radioGroup("MODE");
    auto* other = dlg.radioGroup("OTHER");
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(other, nullptr);
    dlg.press("RBA");
    dlg.press("RBX");
    EXPECT_EQ(mode->checkedName(), "RBA");
    EXPECT_EQ(other->checkedName(), "RBX");  // another group on the same parent stays checked
    dlg.press("RBB");
    EXPECT_EQ(mode->checkedName(), "RBB");
    // Pressing RBB released RBA, because both belong to the group MODE.
    EXPECT_FALSE(dlg.get<Button>("RBA").isChecked());
    EXPECT_EQ(other->checkedName(), "RBX");
    dlg.press("CKFLAG");
    EXPECT_TRUE(dlg.get<Button>("CKFLAG").isChecked());
    // A check box belongs to no such group, so a second press clears it.
    dlg.press("CKFLAG");
    EXPECT_FALSE(dlg.get<Button>("CKFLAG").isChecked());
    // A group may be left with none pressed; the other group keeps its own,
    // and a press afterwards is exclusive again.
    mode->uncheckAll();
    // Qt's exclusive groups do not let the checked button simply be released, so uncheckAll has to
    // get round that and then restore the exclusive state; the two presses below check the latter.
    EXPECT_EQ(mode->checked(), nullptr);
    EXPECT_EQ(other->checkedName(), "RBX");
    dlg.press("RBA");
    dlg.press("RBB");
    EXPECT_EQ(mode->checkedName(), "RBB");
    EXPECT_FALSE(dlg.get<Button>("RBA").isChecked());
}

TEST_F(GuiTest, FlagsHiddenDisabledAndMnemonicBuddy) {
    GUITESTWIN dlg;
    EXPECT_FALSE(dlg.control("PBHIDDEN")->isVisible());
    // The dialog is not shown in this test, so visible means the control's own flag, not that it
    // is on the screen.
    EXPECT_TRUE(dlg.control("PBOK")->isVisible());
    EXPECT_FALSE(dlg.control("PBGO")->isEnabled());
    // A disabled button cannot be pressed by a test either, since a user could not press it.
    EXPECT_THROW(dlg.press("PBGO"), ResourceError);
    auto* label = static_cast<QLabel*>(dlg.control("FTNAME")->widget());
    // With the edit as the label's buddy, the label's mnemonic key moves the focus into the edit.
    EXPECT_EQ(label->buddy(), dlg.control("SLENAME")->widget());
    // The missing bitmap leaves an empty control, no crash
    EXPECT_TRUE(dlg.get<BitmapControl>("BMPLOGO").widget() != nullptr);
}

TEST_F(GuiTest, KeyFilterSwallowsReplacesAndRunsAfterTheControl) {
    GUITESTWIN dlg;
    auto& e = dlg.get<Edit>("SLENAME");
    // Comma becomes point; Return reaches the owner after the control had it.
    std::string textAtReturn;
    // The filter sees the key before the control does; returning true keeps the key from the
    // control.
    e.setKeyFilter([&](KeyEvent& k) {
        if (k.type == KeyEvent::Char && k.ch == ',') {
            // The point sent from inside the filter passes through this same filter again. It gets
            // by because it is no comma; sending a comma here would never end.
            e.sendChar('.');
            return true;
        }
        // afterBase runs once the control has dealt with the key, so it reads the text as the key
        // left it.
        if (k.type == KeyEvent::KeyUp && k.key == 13) k.afterBase = [&] { textAtReturn = e.text(); };
        return false;
    });
    for (char c : std::string("1,5")) e.sendChar(c);
    EXPECT_EQ(e.text(), "1.5");
    KeyEvent ret;
    ret.type = KeyEvent::KeyUp;
    ret.key = 13;
    e.sendKey(ret);
    EXPECT_EQ(textAtReturn, "1.5");

    // Ctrl+C arrives as character 3
    int ctrlC = 0;
    // Replaces the filter set above; a control has one filter at a time.
    e.setKeyFilter([&](KeyEvent& k) {
        if (k.type == KeyEvent::Char && k.ch == 3) ++ctrlC;
        return false;
    });
    KeyEvent c;
    // Sent as the control character itself, with ctrl set, in the form the filter is to see it.
    c.type = KeyEvent::Char;
    c.ch = 3;
    c.ctrl = true;
    e.sendKey(c);
    EXPECT_EQ(ctrlC, 1);
}

// A key sent by its virtual key code reaches the control's filter as the same
// code: letters, digits and the function keys F1 to F24.
TEST_F(GuiTest, SentKeysArriveWithTheirVirtualKeyCode) {
    GUITESTWIN dlg;
    auto& e = dlg.get<Edit>("SLENAME");
    // Letters and digits use their character codes. Function key n has the code 111 + n, so 112,
    // 123 and 135 are F1, F12 and F24.
    for (int vk : {int{'A'}, int{'Z'}, int{'0'}, int{'9'}, 112, 123, 135, 46}) {
        // Stays -1 if no KeyDown reaches the filter, which equals none of the codes sent.
        int seen = -1;
        e.setKeyFilter([&](KeyEvent& k) {
            if (k.type == KeyEvent::KeyDown) seen = k.key;
            // Swallows the key, so the edit does not act on it and only the code it arrived with
            // is tested.
            return true;
        });
        KeyEvent k;
        k.type = KeyEvent::KeyDown;
        k.key = vk;
        e.sendKey(k);
        EXPECT_EQ(seen, vk);
    }
}

// A typed character comes as a Ctrl+letter only when Ctrl is down and it is
// one of Ctrl+A to Ctrl+Z; AltGr (Ctrl with Alt) types its character, and a
// control character without Ctrl is no shortcut.
TEST_F(GuiTest, TypedCharactersBecomeShortcutsOnlyWithCtrl) {
    struct Case {
        // The character code sent, not a key code: Ctrl+A is 1, while 'a' with Ctrl down is still
        // the letter and is typed.
        int ch;
        bool ctrl, alt;
        const char* text;  // "abc" with the cursor at its end, then the key, then "x"
    };
    const Case cases[] = {
        {'@', true, true, "abc@x"},  // AltGr+Q on a German keyboard
        {'a', true, false, "abcax"},
        {1, false, false, "abcx"},
        {1, true, false, "x"},  // Ctrl+A selects all, the x replaces it
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, so that no selection or cursor is left from the case
        // before.
        GUITESTWIN dlg;
        auto& e = dlg.get<Edit>("SLENAME");
        e.setText("abc");
        auto* line = qobject_cast<QLineEdit*>(e.widget());
        ASSERT_NE(line, nullptr);
        // Puts the cursor at the end without selecting, so that a later replacement can only come
        // from the key under test.
        line->end(false);
        KeyEvent k;
        k.type = KeyEvent::Char;
        k.ch = c.ch;
        k.ctrl = c.ctrl;
        k.alt = c.alt;
        e.sendKey(k);
        // Makes the key's effect visible in the text: after a select-all the x replaces "abc",
        // after an ignored key it is added and gives "abcx".
        e.sendChar('x');
        EXPECT_EQ(e.text(), c.text) << c.ch << " ctrl " << c.ctrl << " alt " << c.alt;
    }
}

namespace {
// An operation an owner may offer but need not. It is an interface of its own, so dialogs that do
// not offer it have nothing to implement.
struct ReturnKeyHandler {
    virtual ~ReturnKeyHandler() = default;
    virtual void SLERETURNKEYPRESSED(Control& c) = 0;
};
// A dialog that also implements the optional interface; it keeps the name of the control it was
// called for.
class OfferingDialog : public GUITESTWIN, public ReturnKeyHandler {
public:
    void SLERETURNKEYPRESSED(Control& c) override { got = c.name(); }
    std::string got;
};
}  // namespace

TEST_F(GuiTest, OptionalOwnerOperationsAreCalledOnlyWhenOffered) {
    OfferingDialog offering;
    GUITESTWIN plain;
    EXPECT_NE(offering.control("SLENAME")->ownerOffers<ReturnKeyHandler>(), nullptr);
    // Null means the owner does not offer the operation, so a caller has to test the pointer
    // before using it, as done below.
    EXPECT_EQ(plain.control("SLENAME")->ownerOffers<ReturnKeyHandler>(), nullptr);
    auto* c = offering.control("SLENAME");
    if (auto* h = c->ownerOffers<ReturnKeyHandler>()) h->SLERETURNKEYPRESSED(*c);
    EXPECT_EQ(offering.got, "SLENAME");
}

TEST_F(GuiTest, AdoptReplacesTheWrapperOnTheSameWidget) {
    struct MyList : ListView {
        // adopt builds the new wrapper itself from owner, resource and existing widget, so a class
        // to be adopted needs this constructor.
        MyList(Dialog* o, const ControlResource& r, QWidget* w) : ListView(o, r, w) {}
        int extra() const { return 7; }
    };
    GUITESTWIN dlg;
    QWidget* w = dlg.control("LVITEMS")->widget();
    auto& mine = dlg.adopt<MyList>("LVITEMS");
    // Only the wrapper is exchanged; the Qt widget and with it the place in the dialog stay the
    // same.
    EXPECT_EQ(mine.widget(), w);
    // From now on a lookup by the control's name returns the new wrapper.
    EXPECT_EQ(&dlg.get<MyList>("LVITEMS"), &mine);
    EXPECT_EQ(mine.extra(), 7);
    mine.addColumn({"NR", "Nr", 30, 0});
    EXPECT_EQ(mine.addItem(row("1", "x")), 1);
}

// The owner hears of a page shown (it takes its picture then) once for
// each page that comes to the front, never for the page already there.
TEST_F(GuiTest, SelectingAPageTellsTheOwnerOnlyWhenAnotherComesToTheFront) {
    // Notes the current page at the moment of the call, so the page must already have changed when
    // the owner is told.
    struct Owner : GUITESTWIN {
        std::vector<std::string> shown;
        void tabPageShown(const TabControl& tabs) override { shown.push_back(tabs.currentPage()); }
    } dlg;
    auto& tabs = dlg.get<TabControl>("TABS");
    for (auto name : {"A", "B", "C"}) tabs.addPage(name, name);
    // Adding the first page may already have brought it to the front, so the log is emptied before
    // the steps.
    dlg.shown.clear();
    const struct {
        const char* page;
        std::vector<std::string> shown;
    } steps[] = {{"A", {}}, {"C", {"C"}}, {"C", {}}, {"B", {"B"}}, {"A", {"A"}}};
    // Each step starts from the page the one before left in front. A is there at the beginning, so
    // the first step expects no call, and neither does the second C.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        dlg.shown.clear();
        // Selecting the page already in front still succeeds; only the owner hears nothing.
        EXPECT_TRUE(tabs.selectPage(step.page));
        EXPECT_EQ(tabs.currentPage(), step.page);
        EXPECT_EQ(dlg.shown, step.shown);
    }
}

TEST_F(GuiTest, TabControlPagesByName) {
    GUITESTWIN dlg;
    auto& tabs = dlg.get<TabControl>("TABS");
    tabs.addPage("ALLG", "Allgemein");
    tabs.addPage("EXTRA", "Extras");
    EXPECT_EQ(tabs.pageCount(), 2);
    // The first page added is in front without being selected.
    EXPECT_EQ(tabs.currentPage(), "ALLG");
    EXPECT_TRUE(tabs.selectPage("EXTRA"));
    EXPECT_EQ(tabs.currentPage(), "EXTRA");
    // An unknown name is refused and the page in front stays as it is.
    EXPECT_FALSE(tabs.selectPage("NONE"));
    EXPECT_TRUE(tabs.removePage("ALLG"));
    // Removing the first page moves EXTRA from number 2 to 1.
    EXPECT_EQ(tabs.pageNo("EXTRA"), 1);
    Rect area = tabs.displayArea();
    Rect g = tabs.geometry();
    // The display area is what the row of tabs leaves for the page, so it starts lower and is less
    // high than the control.
    EXPECT_GT(area.y, g.y);
    EXPECT_LT(area.h, g.h);
}

namespace {
// An owner that is no dialog: what a control asks of its owner, recorded.
struct RecordingOwner : ControlOwner {
    // What the control reported, in the same form as the log of the test dialog. The test sets
    // dying and units to steer the answers the control gets.
    std::vector<std::string> events;
    bool dying = false;
    BaseUnits units;
    void controlEvent(Control& c, Event ev) override {
        events.push_back(c.name() + ":" + std::to_string(static_cast<int>(ev)));
    }
    bool isDying() const override { return dying; }
    BaseUnits baseUnits() const override { return units; }
};

// The smallest resource a wrapper can be built from without a dialog file: kind, name and, for a
// list, tab stops in dialog units.
ControlResource resourceOf(Kind kind, const std::string& name, std::vector<int> tabStops = {}) {
    ControlResource r;
    r.kind = kind;
    r.name = name;
    r.tabStops = std::move(tabStops);
    return r;
}

// The rightmost column of dark ink in the first row of a list.
int rightmostInk(QWidget& w) {
    // grab draws the widget without showing it on a screen. The result stays -1 when no dark pixel
    // is found.
    const QImage img = w.grab().toImage();
    int right = -1;
    // Leaves out four pixels at either side, where the frame could pass for ink, and reads just
    // the strip holding the first row.
    for (int x = 4; x < img.width() - 4; ++x)
        for (int y = 2; y < 18; ++y)
            if (qGray(img.pixel(x, y)) < 100) right = x;
    return right;
}
}  // namespace

TEST_F(GuiTest, ControlsTellAnyOwnerTheirEventsUntilItGoes) {
    RecordingOwner owner;
    // Declared before the wrapper, so it is destroyed after it and the wrapper does not outlive
    // its widget.
    QPushButton widget;
    Button b(&owner, resourceOf(Kind::PushButton, "PBGO"), &widget);
    EXPECT_EQ(b.owner(), nullptr);  // no dialog
    b.press();
    EXPECT_EQ(owner.events, (std::vector<std::string>{"PBGO:0"}));
    owner.dying = true;
    b.press();
    // An owner being torn down is no longer told: the second press adds nothing.
    EXPECT_EQ(owner.events.size(), 1U);
}

TEST_F(GuiTest, ListBoxTabStopsFollowTheOwnersBaseUnits) {
    // A stop of 40 dialog units: at 40 * cx / 4 pixels.
    for (int cx : {6, 20}) {
        RecordingOwner owner;
        // Set before the list box is built, so that the tab stops are worked out from these units
        // from the start.
        owner.units.cx = cx;
        QListWidget widget;
        widget.resize(400, 80);
        ListBox lb(&owner, resourceOf(Kind::ListBox, "LBTABS", {40}), &widget);
        lb.addItem("\tW");
        // With cx 6 the stop lies at 60 pixels, with cx 20 at 200; the list is 400 wide, so the
        // letter fits in both cases.
        const int stop = 40 * cx / 4;
        const int ink = rightmostInk(widget);
        EXPECT_GE(ink, stop) << cx;
        // The ink of the W must end within 30 pixels after the stop. This is its right edge, so it
        // lies past the stop by about the letter's width.
        EXPECT_LT(ink, stop + 30) << cx;
    }
}

// A list with tab stops draws its own texts: the selected row still shows
// the selection's background, the others the list's.
TEST_F(GuiTest, ListBoxWithTabStopsShowsTheSelectedRow) {
    RecordingOwner owner;
    owner.units.cx = 6;
    QListWidget widget;
    widget.resize(400, 80);
    ListBox lb(&owner, resourceOf(Kind::ListBox, "LBTABS", {40}), &widget);
    lb.addItem("\tW");
    lb.addItem("\tX");
    // Number 2 is Qt's item 1, so the row with the X is the selected one.
    lb.setCurrentItemNo(2);
    const QImage img = widget.grab().toImage();
    const QRect first = widget.visualItemRect(widget.item(0));
    const QRect second = widget.visualItemRect(widget.item(1));
    // Row rectangles are given in the viewport's coordinates, the picture in the widget's; the
    // offset is the frame between them.
    const QPoint offset = widget.viewport()->mapTo(&widget, QPoint(0, 0));
    // Four pixels from the left edge lies well before the tab stop at 60, so the pixel shows
    // background and no letter.
    const QColor unselected = img.pixelColor(offset + QPoint(first.left() + 4, first.center().y()));
    const QColor selected = img.pixelColor(offset + QPoint(second.left() + 4, second.center().y()));
    EXPECT_NE(selected, unselected);
    const QPalette pal = widget.palette();
    // Which highlight colour applies depends on whether the window counts as active, so either one
    // is accepted.
    EXPECT_TRUE(selected == pal.color(QPalette::Active, QPalette::Highlight) ||
                selected == pal.color(QPalette::Inactive, QPalette::Highlight))
        << selected.name().toStdString();
}

TEST_F(GuiTest, TabControlRefusesAPageWithoutAWindow) {
    // A page object that never gets a window, so there is nothing to put into the tab.
    struct NoWindow : TabPage {};
    GUITESTWIN dlg;
    auto& tabs = dlg.get<TabControl>("TABS");
    tabs.addPage("ALLG", "Allgemein");
    NoWindow page;
    EXPECT_FALSE(tabs.attachPage("ALLG", page));
    // The refusal leaves no trace: the tab exists but has no page attached.
    EXPECT_EQ(tabs.attachedPage("ALLG"), nullptr);
}

TEST_F(GuiTest, TabControlPageImagesFromItsList) {
    GUITESTWIN dlg;
    auto& tabs = dlg.get<TabControl>("TABS");
    tabs.addPage("ALLG", "Allgemein");
    tabs.addPage("EXTRA", "Extras");
    // Qt counts tabs from 0: ALLG is tab 0 and EXTRA tab 1.
    auto* tw = static_cast<QTabWidget*>(tabs.widget());
    // An image named before the list arrives shows once it does.
    EXPECT_TRUE(tabs.setPageImage("EXTRA", 2));
    // The number is remembered although there is no list yet to take a picture from.
    EXPECT_TRUE(tw->tabIcon(1).isNull());
    ImageList list(16, 16);
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ASSERT_EQ(list.add(red), 1);
    ASSERT_EQ(list.add(blue), 2);
    tabs.setImageList(&list);
    // Setting the list filled in the waiting tab; picture 2 is the blue one, read in the middle of
    // its 16 by 16 pixels.
    EXPECT_EQ(tw->tabIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(tabs.setPageImage("ALLG", 1));
    EXPECT_EQ(tabs.pageImage("ALLG"), 1);
    EXPECT_FALSE(tw->tabIcon(0).isNull());
    // Beyond the list or 0: no picture; an unknown page is refused.
    EXPECT_TRUE(tabs.setPageImage("ALLG", 3));
    // The list has two pictures. Number 3 is accepted and simply shows none, and the picture shown
    // before is gone.
    EXPECT_TRUE(tw->tabIcon(0).isNull());
    EXPECT_FALSE(tabs.setPageImage("NONE", 1));
    EXPECT_EQ(tabs.pageImage("NONE"), 0);
    EXPECT_TRUE(tabs.removePage("EXTRA"));
    // The image number goes with its page, so a removed page answers like an unknown one.
    EXPECT_EQ(tabs.pageImage("EXTRA"), 0);
}

TEST_F(GuiTest, ContextMenuItemsReachTheCallbackByName) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    std::vector<std::string> chosen;
    // No menu has been set yet, so there is nothing to choose.
    EXPECT_FALSE(lv.chooseContextItem("ON"));
    // Each entry is a name and the text shown; the callback gets the name, so it does not depend
    // on the language.
    lv.setContextMenu({{"ON", "Ein"}, {"OFF", "Aus"}}, [&](const std::string& n) { chosen.push_back(n); });
    // With this policy Qt hands the request for a menu to the wrapper instead of treating it
    // itself.
    EXPECT_EQ(lv.widget()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(lv.contextMenu(), (std::vector<Control::MenuItem>{{"ON", "Ein"}, {"OFF", "Aus"}}));
    EXPECT_TRUE(lv.chooseContextItem("OFF"));
    EXPECT_FALSE(lv.chooseContextItem("NONE"));
    // The refused name did not reach the callback.
    EXPECT_EQ(chosen, (std::vector<std::string>{"OFF"}));
    // Without items there is no menu.
    lv.setContextMenu({}, nullptr);
    // An empty list removes the menu and gives the decision back to the widget.
    EXPECT_EQ(lv.widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_FALSE(lv.chooseContextItem("ON"));
}

TEST_F(GuiTest, TimersTickIntoTheDialog) {
    struct Ticking : GUITESTWIN {
        void timer(int id) override { ticks.push_back(id); }
        std::vector<int> ticks;
    } dlg;
    // Timer number 7 with the shortest interval; the number is what timer() receives.
    dlg.setTimer(7, 1);
    // Bounds the wait to two seconds, so a timer that does not tick fails the test and does not
    // hang it.
    QElapsedTimer t;
    t.start();
    while (dlg.ticks.size() < 2 && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Stopped before the ASSERT, which could leave the test early.
    dlg.killTimer(7);
    ASSERT_GE(dlg.ticks.size(), 2u);
    EXPECT_EQ(dlg.ticks[0], 7);
}

TEST_F(GuiTest, ReturnInAnEditPressesTheDefaultButton) {
    GUITESTWIN dlg;
    int ok = 0;
    // Counts the clicks of the default button; the test never presses it directly.
    dlg.on("PBOK", Event::Clicked, [&] { ++ok; });
    dlg.show();
    for (const char* name : {"SLENAME", "MLETEXT"}) {
        // Sent to the edit's widget itself, as if it had the focus. One edit has a single line,
        // the other several.
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(dlg.control(name)->widget(), &ret);
    }
    EXPECT_EQ(ok, 2);
    // The multi-line edit gave the key away and did not start a new line with it.
    EXPECT_EQ(dlg.get<Edit>("MLETEXT").text(), "");
}

TEST_F(GuiTest, BitmapsComeFromResourcesOrAddedFolders) {
    std::string dir = guitest::pngDir() + "/bitmaps";
    std::filesystem::create_directories(dir);
    QPixmap pm(12, 10);
    pm.fill(Qt::red);
    // Written before the folder is added, so the file is there for the first lookup.
    ASSERT_TRUE(pm.save(QString::fromStdString(dir + "/GUITESTBMP.bmp")));
    addBitmapFolder(dir);
    EXPECT_EQ(loadBitmap("GUITESTBMP").size(), QSize(12, 10));
    EXPECT_EQ(loadBitmap("guitestbmp").size(), QSize(12, 10));  // resource names ignore case
    // A name found neither in the resources nor in the folder gives an empty picture, not an
    // exception.
    EXPECT_TRUE(loadBitmap("NOSUCH").isNull());
    EXPECT_FALSE(loadBitmap("KXBMPCLOSE").isNull());  // compiled into the program

    DialogResource res = parseDialogResource(
        "DIALOG BMPWIN 0 0 80 30 \"Bitmaps\"\n"
        "1 PUSHBUTTON PBCANCEL \"OK\" 2 2 40 14 BITMAP=GUITESTBMP\n"
        "2 BITMAP BMP \"\" 50 2 10 10 BITMAP=GUITESTBMP\n",
        "BMPWIN.dlg");
    // The dialog shares ownership of the resource it is built from.
    Dialog dlg(nullptr, std::make_shared<const DialogResource>(res));
    auto* pb = static_cast<QAbstractButton*>(dlg.control("PBCANCEL")->widget());
    EXPECT_FALSE(pb->icon().isNull());
    auto* bmp = static_cast<QLabel*>(dlg.control("BMP")->widget());
    // The control shows the picture in its own size of 12 by 10 pixels.
    EXPECT_EQ(bmp->pixmap().size(), QSize(12, 10));
    dlg.press("PBCANCEL");  // no handler: the PBCANCEL name cancels
    // 2 is the value of IDCANCEL.
    EXPECT_EQ(dlg.endCode(), 2);
}

// A key filter that fails outside tests swallows nothing: the key still
// reaches the field, and the error goes to the handler.
TEST_F(GuiTest, AKeyFilterThatFailsLetsTheKeyThrough) {
    GUITESTWIN dlg;
    auto& e = dlg.get<Edit>("SLENAME");
    e.setKeyFilter([](KeyEvent& k) -> bool {
        // Fails for the typed character alone, so the key-down and key-up parts of the key pass as
        // usual.
        if (k.type == KeyEvent::Char) throw std::runtime_error("Fehler im Filter");
        return false;
    });
    int errors = 0;
    // Set before the driver is switched off, so that the error raised meanwhile already has
    // somewhere to go.
    setErrorHandler([&](const std::exception_ptr&) { ++errors; });
    // With the driver on, an error is passed to the test as an exception; only with it off does it
    // take the way it takes in the program.
    test::setActive(false);
    e.sendChar('7');
    test::setActive(true);
    // The handler refers to a local counter and must not stay set after the test.
    setErrorHandler(nullptr);
    EXPECT_GE(errors, 1);
    EXPECT_EQ(e.text(), "7");
}

TEST_F(GuiTest, ErrorsOfDialogCodeGoToTheErrorHandlerOutsideTests) {
    GUITESTWIN dlg;
    // Stands for dialog code that fails while it handles a click.
    dlg.on("PBOK", Event::Clicked, [] { throw std::runtime_error("Fehler im Dialog"); });
    std::string seen;
    setErrorHandler([&](const std::exception_ptr& e) {
        // An exception_ptr shows its content only when it is thrown again, so the handler rethrows
        // and catches it to read the message.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            seen = x.what();
        }
    });
    test::setActive(false);
    // Qt cannot carry an exception through its signal handling, so the error has to be caught
    // before it gets back there and given to the handler.
    static_cast<QAbstractButton*>(dlg.control("PBOK")->widget())->click();  // through Qt, as a user click
    test::setActive(true);
    setErrorHandler(nullptr);
    EXPECT_EQ(seen, "Fehler im Dialog");
    // Under the test driver the error reaches the test.
    EXPECT_THROW(dlg.press("PBOK"), std::runtime_error);
}

// The resource's GRIDLINES flag draws the lines between rows and columns;
// a list without it has none.
TEST_F(GuiTest, ListViewGridLinesFromTheResourceFlag) {
    // Draws the same list with the given flag and counts the pixels in the colour of the grid
    // lines. Only the flag differs between two calls, so a higher count comes from the lines.
    const auto gridPixels = [](const char* flags) {
        DialogResource res = parseDialogResource(std::string("DIALOG GRIDLVWIN 0 0 120 60 \"Grid\"\n"
                                                             "1 LISTVIEW LVGRID \"\" 2 2 116 56 ") +
                                                     flags + "\n",
                                                 "GRIDLVWIN.dlg");
        Dialog dlg(nullptr, std::make_shared<const DialogResource>(res));
        auto& lv = dlg.get<ListView>("LVGRID");
        lv.addColumn({"A", "A", 40, 0});
        lv.addColumn({"B", "B", 40, 0});
        // Two columns and three rows give lines in both directions.
        for (int i = 0; i < 3; ++i) {
            ListViewItem it;
            it.texts["A"] = "a";
            it.texts["B"] = "b";
            lv.addItem(it);
        }
        const QImage img = dlg.render();
        int n = 0;
        // Looks at the whole dialog; the colour has to match exactly, so softened edges of letters
        // rarely count.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(0xd0, 0xd0, 0xd0)) ++n;
        return n;
    };
    EXPECT_GT(gridPixels("GRIDLINES"), 100);
    EXPECT_LT(gridPixels("SINGLESEL"), 10);  // a stray pixel of the frame may share the colour
}

TEST_F(GuiTest, ListViewCheckBoxesFollowTheStateImage) {
    DialogResource res = parseDialogResource(
        "DIALOG CHECKLVWIN 0 0 120 60 \"Checks\"\n"
        "1 LISTVIEW LVCHECK \"\" 2 2 116 56 CHECKBOXES\n",
        "CHECKLVWIN.dlg");
    Dialog dlg(nullptr, std::make_shared<const DialogResource>(res));
    auto& lv = dlg.get<ListView>("LVCHECK");
    EXPECT_TRUE(lv.hasCheckBoxes());
    lv.addColumn({"NAME", "Name", 80, 0});
    int clicks = 0;
    dlg.on("LVCHECK", Event::Clicked, [&] { ++clicks; });
    // The rows are added in this order: state 2 makes row 1 checked, state 1 makes row 2
    // unchecked, and state 0 makes row 3, which is not checked either.
    for (int state : {2, 1, 0}) {
        ListViewItem it;
        it.texts["NAME"] = "Zeile " + std::to_string(state);
        it.stateImage = state;
        lv.addItem(it);
    }
    // Filling the list is no toggle.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(lv.isChecked(1));
    EXPECT_FALSE(lv.isChecked(2));
    EXPECT_FALSE(lv.isChecked(3));
    auto* tw = static_cast<QTreeWidget*>(lv.widget());
    // The state image and Qt's own check state have to agree; the box the user sees is Qt's.
    EXPECT_EQ(tw->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(tw->topLevelItem(1)->checkState(0), Qt::Unchecked);

    // The user's toggle sets the state image 2 or 1 and tells the owner.
    tw->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Qt's item 1 is row 2 of the wrapper; its state image followed the box from 1 to 2.
    EXPECT_EQ(lv.itemRef(2)->stateImage, 2);
    EXPECT_EQ(clicks, 1);
    // Does for a test what a click on the box does, the event to the owner included.
    ASSERT_TRUE(lv.setCheckedByUser(1, false));
    EXPECT_EQ(lv.itemRef(1)->stateImage, 1);
    EXPECT_EQ(clicks, 2);
    // A text change of the program keeps the box.
    lv.setText(2, "NAME", "neu");
    EXPECT_TRUE(lv.isChecked(2));
    // Qt reports a changed text and a changed box by the same signal, so the wrapper has to tell
    // them apart: the count is still 2.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(lv.setCheckedByUser(9, true));
    lv.setCheckBoxes(false);
    // With the boxes switched off there is nothing for a user to toggle, so the call is refused.
    EXPECT_FALSE(lv.setCheckedByUser(1, true));
}

// A list view with marks alone (no pictures) makes room for the marks, no more.
TEST_F(GuiTest, ListViewWithMarksAloneIsAsWideAsAMark) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    // Declared after the dialog, so the list is destroyed before it; hence the view is given null
    // at the end.
    ImageList states(12, 10);
    lv.setStateImageList(&states);
    EXPECT_EQ(static_cast<QTreeWidget*>(lv.widget())->iconSize(), QSize(12, 10));
    ImageList images(16, 16);
    lv.setSmallImageList(&images);
    // Mark and picture stand side by side: 12 and 16 make 28 wide, and the higher of 10 and 16
    // sets the height.
    EXPECT_EQ(static_cast<QTreeWidget*>(lv.widget())->iconSize(), QSize(28, 16));
    lv.setStateImageList(nullptr);
    lv.setSmallImageList(nullptr);
}

// A list view set up twice: while the new lists are kept and given to the
// view one after the other, the lists the view still holds stay alive.
TEST_F(GuiTest, ImageListsSetAnewStayAliveWhileTheViewStillHoldsThem) {
    GUITESTWIN dlg;
    auto& lv = dlg.get<ListView>("LVITEMS");
    // The store that owns the lists of this view. The view itself works with plain pointers, so
    // something has to keep the lists alive.
    auto& kept = keptImageLists(lv);
    // Weak pointers watch the first lists without keeping them alive, so expired() tells whether
    // anything else still does.
    std::weak_ptr<ImageList> firstImages, firstStates;
    for (int round = 0; round < 2; ++round) {
        auto images = std::make_shared<ImageList>(16, 16);
        // The width differs by round, 8 and then 9, so the lists of the two rounds can be told
        // apart at the end.
        auto states = std::make_shared<ImageList>(8 + round, 16);
        if (round == 0) {
            firstImages = images;
            firstStates = states;
        }
        kept.images = images;
        kept.states = states;
        // Drops the local owners; from here only the store can keep the lists alive.
        images.reset();
        states.reset();
        // Setting the small images reads the state list the view still holds.
        EXPECT_FALSE(firstStates.expired()) << "round " << round;
        // In the second round the store already has the new mark list while the view still points
        // to the first one, and this call reads it to work out the icon size. Freed by then, it
        // would be read after its end.
        lv.setSmallImageList(kept.images.get());
        lv.setStateImageList(kept.states.get());
    }
    // 8 + 1: the store gives out the list of the second round, not the one it holds back.
    EXPECT_EQ(kept.states->width(), 9);
    // A third set-up lets the first lists go: nothing holds them any more.
    kept.images = std::make_shared<ImageList>(16, 16);
    kept.states = std::make_shared<ImageList>(8, 16);
    // The store holds back one earlier set. The second round made the first lists that set, and
    // the third assignment replaced them.
    EXPECT_TRUE(firstImages.expired());
    EXPECT_TRUE(firstStates.expired());
}

// A click on a row, as the mouse sends it: the owner hears the press once
// the row under the pointer is the selection, so that what it does on the
// press (a page that follows its list) acts on the row clicked.
TEST_F(GuiTest, ListViewPressReachesTheOwnerWithTheClickedRowSelected) {
    DialogResource res = parseDialogResource(
        "DIALOG CLICKLVWIN 0 0 120 60 \"Click\"\n"
        "1 LISTVIEW LVCLICK \"\" 2 2 116 56 SINGLESEL\n",
        "CLICKLVWIN.dlg");
    Dialog dlg(nullptr, std::make_shared<const DialogResource>(res));
    auto& lv = dlg.get<ListView>("LVCLICK");
    lv.addColumn({"NAME", "Name", 80, 0});
    for (const char* name : {"eins", "zwei", "drei"}) {
        ListViewItem it;
        it.texts["NAME"] = name;
        lv.addItem(it);
    }
    // Starts on row 1, so an event sent too early would report 1 and not the row clicked.
    lv.setCurrentItemNo(1);
    std::vector<int> seen;
    // Reads the current row at the moment of the event, which is what an owner reacting to the
    // press would see.
    dlg.on("LVCLICK", Event::MouseDown, [&] { seen.push_back(lv.currentItemNo()); });
    // Shown first so that the rows are laid out; the click needs a real position.
    dlg.window()->show();
    auto* tw = static_cast<QTreeWidget*>(lv.widget());
    // Qt's item 2 is the third row; its middle is a point surely inside it.
    const QPoint at = tw->visualItemRect(tw->topLevelItem(2)).center();
    // Sent to the viewport, since that is the widget on which an item view gets its mouse events,
    // and its coordinates are those of the row rectangle.
    QMouseEvent press(QEvent::MouseButtonPress, at, tw->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tw->viewport(), &press);
    // The button has been let go, so the set of buttons still held is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, tw->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tw->viewport(), &release);
    EXPECT_EQ(lv.currentItemNo(), 3);
    // One entry with the value 3: the owner heard the press once, and only after the selection had
    // moved.
    EXPECT_EQ(seen, std::vector<int>{3});
}

// The drawing lists as the dialogs show them.
#include "drawings/tests/dwg_fixture.h"

#include "app/ui/oxlv.h"
#include "drawings/oxdwgs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

using namespace tamo;
using namespace tamo::drawings;
using dwg_test::DwgTest;

namespace {

// Checks what the drawing classes put into list views, list boxes and combo boxes: rows and their
// order, images, selection and the values behind the cells. The dialog defined here is built from
// resource text and only supplies the controls. The tests put rows into the database or parse memo
// text into a drawing, let the code fill a control, and read it back by item position, which
// counts from 1.
class Lists : public gui::Dialog {
public:
    // The comma expression registers the resource first and then yields its name, so the base
    // constructor finds the resource when it looks the name up.
    Lists() : gui::Dialog(nullptr, (registerResource(), "DWGLISTSWIN")) {}
    static void registerResource() {
        // Several tests create this dialog in one process; the flag keeps the resource from being
        // registered again.
        static bool done = false;
        if (done) return;
        done = true;
        gui::registerDialogResource(
            gui::parseDialogResource("DIALOG DWGLISTSWIN 0 0 300 200 \"Zeichnungen\"\n"
                                     "FONT \"MS Sans Serif\" 8\n"
                                     "100 LISTVIEW LVDWGS \"\" 2 2 296 100\n"
                                     "101 LISTBOX LBDWGS \"\" 2 106 140 90\n"
                                     "102 COMBOLIST CBTYPE \"\" 150 106 100 60\n",
                                     "DWGLISTSWIN.dlg"));
    }
};

// Reads the cells from top to bottom, so a comparison with the result checks the order as well as
// the content.
std::vector<std::string> column(const gui::ListView& lv, const std::string& col) {
    std::vector<std::string> out;
    for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.itemRef(i)->text(col));
    return out;
}

TEST_F(DwgTest, GroupListShowsOnlyItsOwnRows) {
    // Groups "0102" and "02" are there to show that group "01" matches exactly, neither as a
    // beginning nor as a part.
    addRows({{"IN", 1, "01", "", "Keller"},
             {"IN", 2, "0102", "", "Dach"},
             {"SO", 1, "01", "Ansicht", "Ostseite"},
             {"1P", 1, "01"},
             {"IN", 3, "02"}});
    Lists dlg;
    auto& lv = dlg.adopt<app::OXLV>("LVDWGS");
    man().SETUPLV(lv);
    EXPECT_EQ(lv.columnCount(), 8);
    ASSERT_TRUE(man().DWGS2LV(lv, "01"));
    // Sorted by number, not by insertion: the digit in 1P comes before the letters of IN and SO.
    EXPECT_EQ(column(lv, "DWGS_DWGNR"), (std::vector<std::string>{"1P-0001", "IN-0001", "SO-0001"}));
    EXPECT_EQ(lv.itemRef(1)->image, 2);
    EXPECT_EQ(lv.itemRef(3)->image, 4);
    EXPECT_EQ(lv.currentItemNo(), 1);
    // Selection by record number; the filter with an empty text lists all.
    ASSERT_TRUE(man().DWGS2LV(lv, "01", 3, false, true, DWGMAN::KSEEKTITLE, " "));
    EXPECT_EQ(lv.itemCount(), 3);
    // SO-0001 was added third and also sorts third, so record 3 and item 3 coincide.
    EXPECT_EQ(lv.currentItemNo(), 3);
    // The filter ignores case and finds "Ostseite", the second text of SO-0001, although the name
    // column shows "Ansicht".
    ASSERT_TRUE(man().DWGS2LV(lv, "01", 0, false, true, DWGMAN::KSEEKTITLE, "ost"));
    EXPECT_EQ(column(lv, "DWGS_NAME"), (std::vector<std::string>{"Ansicht"}));
    // The cell shows the number but carries the drawing pointer as its value. any_cast throws if
    // another type is stored there.
    auto rec = std::any_cast<OXDWGPTR>(*lv.itemRef(1)->columnValue("DWGS_DWGNR"));
    EXPECT_EQ(rec->_XCLOGICALNAME, "SO-0001");
    EXPECT_FALSE(man().DWGS2LV(lv, ""));
    // An empty group not only returns false, it also removes the rows of the previous call.
    EXPECT_EQ(lv.itemCount(), 0);

    auto& cb = dlg.get<gui::ComboBox>("CBTYPE");
    man().SETUPTYPELB(cb);
    EXPECT_EQ(cb.itemCount(), 2);
    EXPECT_EQ(cb.currentItemNo(), cb.findValue("IN"));
}

TEST_F(DwgTest, HistoryLists) {
    Lists dlg;
    auto& lv = dlg.adopt<app::OXLV>("LVDWGS");
    OXDWG d;
    // One field per line between [BEGIN] and [END]. The first block stops after six fields and is
    // still read as an entry.
    d.INDEXMEMO2ARRAY(
        "[BEGIN]\r\nA\r\nF\r\nmk\r\n01.02.23\r\n\r\n03.02.23\r\n[END]\r\n"
        "[BEGIN]\r\nB\r\nF\r\nmk\r\n05.02.23\r\nck\r\n06.02.23\r\n\r\n\r\n\r\n\r\n0\r\n[END]\r\n");
    d.INDEX2LV(lv, 0);
    EXPECT_EQ(lv.currentItemNo(), 2);                     // position 0: the last
    // Entry A does hold the date 03.02.23, but its checker line is empty, so the list leaves the
    // date out.
    EXPECT_EQ(lv.itemRef(1)->text("INDEX_CHKDATE"), "");  // no checker, no date
    EXPECT_EQ(lv.itemRef(2)->text("INDEX_CHKDATE"), "06.02.23");
    EXPECT_EQ(lv.itemRef(2)->image, 2);  // the current one
    d.INDEX2LV(lv, 1);
    EXPECT_EQ(lv.currentItemNo(), 1);
    d.DELINDEX(*d._XAINDEX[0]);
    ASSERT_EQ(d._XAINDEX.size(), 1u);
    EXPECT_EQ(d._XAINDEX[0]->_XCINDEX, "B");
    // An entry past the list's end (deleted before) deletes nothing.
    OXDWGINDEX gone = *d._XAINDEX[0];
    // The list now has one entry and this copy claims place 2. It still carries the letter B, so
    // the place decides and not the letter.
    gone._XIINDEX = 2;
    d.DELINDEX(gone);
    ASSERT_EQ(d._XAINDEX.size(), 1u);
    EXPECT_EQ(d._XAINDEX[0]->_XCINDEX, "B");

    d.INOUTMEMO2ARRAY("[BEGIN]\r\nA\r\nF\r\nmk\r\n01.02.23\r\n1\r\nN\r\n0599\r\n\r\n[END]\r\n");
    d.INOUT2LV(lv, 0, &tree());
    EXPECT_EQ(lv.itemRef(1)->text("INOUT_MODE"), "A");
    // Group 0599 has no name in the tree, so the list shows the substitute text.
    EXPECT_EQ(lv.itemRef(1)->text("INOUT_WHO"), "<ohne>");
    d._XAINOUT[0]->_XCWHO = "05";
    // The list holds copied texts, so it is filled again to show the changed group.
    d.INOUT2LV(lv, 0, &tree());
    EXPECT_EQ(lv.itemRef(1)->text("INOUT_WHO"), "Gruppe 05");
}

TEST_F(DwgTest, CollectionLists) {
    addRows({{"IN", 1, "01"}, {"1P", 1, "02"}, {"IN", 2, "01", "Keller"}, {"SO", 1, "03"}});
    OXDWGS c;
    ASSERT_TRUE(c.READFROMDB({"IN", "1P", "SO"}));
    Lists dlg;
    auto& lv = dlg.adopt<app::OXLV>("LVDWGS");
    c.DWGS2EXFLV({"1P", "IN"}, lv);
    // SO-0001 was loaded too, but its type is not among the requested ones.
    EXPECT_EQ(column(lv, "DWG_NR"), (std::vector<std::string>{"1P-0001", "IN-0001", "IN-0002"}));
    EXPECT_EQ(lv.currentItemNo(), 1);
    auto& lb = dlg.get<gui::ListBox>("LBDWGS");
    // The list box takes all four drawings; sorted by number, IN-0002 is the third.
    c.DWGS2LB(lb, *c.SEEKDWGLOGICAL("IN-0002"));
    EXPECT_EQ(lb.itemCount(), 4);
    EXPECT_EQ(lb.currentItemNo(), 3);
    // A drawing that is not in the collection selects the first item instead of none.
    c.DWGS2LB(lb, OXDWG());
    EXPECT_EQ(lb.currentItemNo(), 1);
}

}  // namespace

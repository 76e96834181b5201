// The line-order dialog: lines of one point at a time with the mark of lines
// not yet in the stored order, moves, column sorts, another point and back,
// "OK" applying the chosen orders and "Abbruch" applying none.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "boards/tests/schematic_fixture.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"

namespace schematic_test {
namespace {

namespace gt = tamo::gui::test;

// Without an address, cargo slot 2 keeps whatever READFROMOBJECTDATA put there; only the two
// distribution points get one.
sch::OXDIAGOBJECTPTR orderDlgObj(const std::string& handle, const std::string& swAddress = {}) {
    auto o = std::make_shared<sch::OXDIAGOBJECT>();
    o->READFROMOBJECTDATA(objectMemo(handle, "00201010001"), "DWG1");
    if (!swAddress.empty()) o->setCargo(2, swAddress);
    return o;
}

// Cable and object are pushed straight into the line, one of each, so the two lists stay parallel
// without going through ADDCONNECTION. The line is returned after it was added, and the setup
// still flags it then, which relies on the point holding this same line object.
sch::OXDIAGLINEPTR orderDlgLine(sch::OXDIAGUV& uv, int number, const sch::OXDIAGOBJECTPTR& to, const std::string& oz) {
    auto line = std::make_shared<sch::OXDIAGLINE>(number, "L" + std::to_string(number), "Text" + std::to_string(number),
                                                  uv._XCHANDLE);
    line->_XCOZ = oz;
    line->_XACABLES.push_back(std::make_shared<sch::OXDIAGCABLE>("K" + std::to_string(number), "NYM"));
    line->_XAOBJECTS.push_back(to);
    uv.ADDLINE(line);
    return line;
}

// Root "UV1" with lines L1..L3 (OZ A, B, C) and a line feeding "UV2" with L5, L6 (OZ E, F).
class SchematicLineOrderDialog : public SchematicEnv {
protected:
    void SetUp() override {
        SchematicEnv::SetUp();
        g = generator();
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        rootObj = orderDlgObj("R1", "UV1");
        auto subObj = orderDlgObj("R2", "UV2");
        // The points are filed under the unique handle of their object, and the same handle finds
        // them again below. The lists for log and points have to exist before this.
        ASSERT_TRUE(g->uvs->ADDUV(rootObj->GETUNIQUEHANDLE(), rootObj));
        ASSERT_TRUE(g->uvs->ADDUV(subObj->GETUNIQUEHANDLE(), subObj));
        uv1 = g->uvs->GETUV(rootObj->GETUNIQUEHANDLE());
        uv2 = g->uvs->GETUV(subObj->GETUNIQUEHANDLE());
        uv1->_XILEVEL = 1;
        uv2->_XILEVEL = 3;
        uv2->_XCUVNAME = "UV2";
        // The letters follow the number: i = 1 gives "A", i = 3 gives "C". The tests can therefore
        // read an order from the OZ letters alone.
        for (int i = 1; i <= 3; ++i)
            orderDlgLine(*uv1, i, orderDlgObj("O" + std::to_string(i)), std::string(1, char('A' + i - 1)));
        // This line leads to UV2 and is flagged as a connection. The dialog does not list it, so
        // UV1 shows three rows although the model holds four lines.
        orderDlgLine(*uv1, 4, subObj, "D")->_XLUVCONNECTION = true;
        orderDlgLine(*uv2, 5, orderDlgObj("O5"), "E");
        orderDlgLine(*uv2, 6, orderDlgObj("O6"), "F");
    }

    // Load, place and open the dialog as the output dialog does; its result code.
    int run(std::function<void(sch::OXDIAGSORTDIALOG&)> act) {
        // The order of these steps matters: the stored order is loaded, PREPAREGEN then sets up
        // the sort model the dialog gets, and the optional hook can still change that model before
        // the dialog reads it.
        EXPECT_TRUE(g->LOADLINEORDER(prefix, rootObj));
        EXPECT_TRUE(g->PREPAREGEN(10, rootObj, 1000)) << g->_XCERRMSG;
        if (prepared) prepared();
        bool seen = false;
        // The handler must be registered before SHOW, since it drives the dialog while SHOW runs.
        // The seen flag catches a dialog that never opened; without it the checks inside act would
        // be skipped silently.
        gt::onDialog("OXDIAGSORTDIALOG", [&](tamo::gui::Dialog& d) {
            seen = true;
            act(dynamic_cast<sch::OXDIAGSORTDIALOG&>(d));
        });
        sch::OXDIAGSORTDIALOG dlg(nullptr, false, g->_XOSORT);
        dlg.SHOW();
        EXPECT_TRUE(seen);
        // The result is 2 after PBCANCEL and 0 after PBOK.
        return dlg._XSIRC;
    }

    static tamo::gui::ListView& lv(sch::OXDIAGSORTDIALOG& d) { return d.get<tamo::gui::ListView>("LVSORT"); }
    static tamo::gui::ListBox& lb(sch::OXDIAGSORTDIALOG& d) { return d.get<tamo::gui::ListBox>("LBUVS"); }
    // "L1!" for a line shown with the mark of an unchecked line.
    static std::string rows(sch::OXDIAGSORTDIALOG& d) {
        std::string out;
        // Items, like columns and list box entries in these tests, are numbered from 1.
        for (int i = 1; i <= lv(d).itemCount(); ++i) {
            const auto item = lv(d).item(i);
            out += (out.empty() ? "" : " ") + lv(d).text(i, "DIAGSORT_LINE") + (item && item->image == 2 ? "!" : "");
        }
        return out;
    }
    static void select(sch::OXDIAGSORTDIALOG& d, const std::vector<int>& nos) {
        lv(d).deselectAll();
        for (int no : nos) lv(d).selectItem(no);
        // The selection is changed in code and the event is then passed on by hand, so that the
        // dialog updates its buttons before the next step of the test.
        d.controlEvent(lv(d), tamo::gui::Event::SelectionChanged);
    }
    static void choosePoint(sch::OXDIAGSORTDIALOG& d, int no) {
        lb(d).setCurrentItemNo(no);
        d.controlEvent(lb(d), tamo::gui::Event::SelectionChanged);
    }
    static bool enabled(sch::OXDIAGSORTDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    // Reads the lines of the model, not the rows of the dialog, so it shows what was really
    // applied. With the connection line in place the untouched UV1 gives "ABCD".
    std::string order(const sch::OXDIAGUVPTR& uv) const {
        std::string out;
        for (const auto& l : uv->_XALINES) out += l->_XCOZ;
        return out;
    }
    std::string file() const { return proj + "/OXDIAGSORT.INI"; }

    const std::string prefix = "oxDiag_X";
    std::unique_ptr<sch::OXDIAG> g;
    sch::OXDIAGOBJECTPTR rootObj;
    sch::OXDIAGUVPTR uv1, uv2;
    std::function<void()> prepared;
};

TEST_F(SchematicLineOrderDialog, StoredOrderWithTheMarkOfANewLine) {
    {
        tamo::app::OYINIFILE ini(file());
        const std::string section = prefix + rootObj->GETUNIQUEHANDLE();
        // The stored order names only C and A. The expected rows are therefore L3 L1 and then L2
        // with the mark, as B is not in the file and goes behind the known lines.
        ASSERT_TRUE(ini.PUTDATA(section, uv1->_XCHANDLE + "_Lines", "2"));
        ASSERT_TRUE(ini.PUTDATA(section, uv1->_XCHANDLE + "_Line_1", "C"));
        ASSERT_TRUE(ini.PUTDATA(section, uv1->_XCHANDLE + "_Line_2", "A"));
    }
    struct Seen {
        std::string rows, points, caption, captions;
        // The flags start with the opposite of what is expected, so a handler that never set them
        // would fail the test.
        bool up = true, down = false;
    } seen;
    EXPECT_EQ(run([&](sch::OXDIAGSORTDIALOG& d) {
                  seen.rows = rows(d);
                  for (int i = 1; i <= lb(d).itemCount(); ++i) seen.points += lb(d).itemText(i) + ";";
                  for (int c = 1; c <= lv(d).columnCount(); ++c) seen.captions += lv(d).column(c).caption + ";";
                  seen.caption = d.window()->windowTitle().toStdString();
                  seen.up = enabled(d, "PBUP");
                  seen.down = enabled(d, "PBDOWN");
                  // The picture is only saved, never compared; it does not influence the result.
                  const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
                  QDir().mkpath(dir);
                  d.window()->grab().save(dir + "/OXDIAGSORTWIN.png");
                  d.PBCANCEL();
              }),
              2);
    EXPECT_EQ(seen.rows, "L3 L1 L2!");
    EXPECT_EQ(seen.points, "UV1;UV2;");
    // The first column has no caption, which makes Zone column 4.
    EXPECT_EQ(seen.captions, ";Linie;Beschreibung;Zone;");
    EXPECT_NE(seen.caption.find("Linien-Sortierung"), std::string::npos) << seen.caption;
    EXPECT_FALSE(seen.up);  // item 1 selected
    EXPECT_TRUE(seen.down);
}

TEST_F(SchematicLineOrderDialog, UpMovesTheSelectedLinesAndOkAppliesTheOrder) {
    struct Seen {
        std::string rows;
        std::vector<int> selected;
        bool up = true, down = false;
    } seen;
    EXPECT_EQ(run([&](sch::OXDIAGSORTDIALOG& d) {
                  // Nothing is stored here, so all rows carry the mark. Moving rows 2 and 3 up
                  // turns L1 L2 L3 into L2 L3 L1, and the selection travels with its lines to rows
                  // 1 and 2, where up is no longer possible.
                  select(d, {2, 3});
                  d.PBUP();
                  seen.rows = rows(d);
                  seen.selected = d.selectedItems();
                  seen.up = enabled(d, "PBUP");
                  seen.down = enabled(d, "PBDOWN");
                  d.PBOK();
              }),
              0);
    EXPECT_EQ(seen.rows, "L2! L3! L1!");
    EXPECT_EQ(seen.selected, (std::vector<int>{1, 2}));
    EXPECT_FALSE(seen.up);
    EXPECT_TRUE(seen.down);
    // The chosen order leads; the connection line keeps its place behind them.
    EXPECT_EQ(order(uv1), "BCAD");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(uv1->_XALINES[i]->_XLSORTCHECKED) << i;
    // Saving writes all four lines of the point, the connection line included, although the dialog
    // offered only three for sorting.
    ASSERT_TRUE(g->SAVELINEORDER(prefix, rootObj));
    tamo::app::OYINIFILE ini(file());
    const std::string section = prefix + rootObj->GETUNIQUEHANDLE();
    EXPECT_EQ(ini.GETSTRINGVALUE(section, uv1->_XCHANDLE + "_Lines"), "4");
    EXPECT_EQ(ini.GETSTRINGVALUE(section, uv1->_XCHANDLE + "_Line_1"), "B");
}

TEST_F(SchematicLineOrderDialog, DownMovesFromTheLast) {
    std::string shown;
    bool down = true;
    EXPECT_EQ(run([&](sch::OXDIAGSORTDIALOG& d) {
                  // The last selected row has to move first: L2 passes L3, then L1 passes L3,
                  // giving L3 L1 L2. Starting with row 1 would swap L1 and L2 and then carry L1 on
                  // again, giving L2 L3 L1.
                  select(d, {1, 2});
                  d.PBDOWN();
                  shown = rows(d);
                  down = enabled(d, "PBDOWN");
                  d.PBCANCEL();
              }),
              2);
    EXPECT_EQ(shown, "L3! L1! L2!");
    EXPECT_FALSE(down);
}

TEST_F(SchematicLineOrderDialog, ZoneSortsByZoneOzAndLineOzKeepingTheSelection) {
    // The zones are put on the lines of the sort model itself. The line with OZ C gets none, so
    // its sort key is the bare "C" and it comes first.
    prepared = [&] {
        for (const auto& l : g->_XOSORT->lines) {
            if (l->_XCOZ == "A") l->_XCZONEOZ = "Z2";
            if (l->_XCOZ == "B") l->_XCZONEOZ = "Z1";
        }
    };
    std::string shown;
    std::vector<int> selected;
    EXPECT_EQ(run([&](sch::OXDIAGSORTDIALOG& d) {
                  select(d, {1});
                  // Column 4 is the zone. L1 moves from row 1 to row 3, and the selection is
                  // expected to follow the line rather than stay on the row number.
                  d.LISTVIEWCOLUMNCLICK(4);
                  shown = rows(d);
                  selected = d.selectedItems();
                  d.PBCANCEL();
              }),
              2);
    EXPECT_EQ(shown, "L3! L2! L1!");  // "C" < "Z1B" < "Z2A"
    EXPECT_EQ(selected, (std::vector<int>{3}));
}

TEST_F(SchematicLineOrderDialog, AnotherPointAndBackShowsTheModelsOrder) {
    struct Seen {
        std::string before, other, back;
    } seen;
    EXPECT_EQ(run([&](sch::OXDIAGSORTDIALOG& d) {
                  select(d, {3});
                  d.PBUP();
                  seen.before = rows(d);
                  // Changing the point drops a move that was not confirmed: L1 L3 L2 is back at L1
                  // L2 L3 on return, and OK then applies that order.
                  choosePoint(d, 2);
                  seen.other = rows(d);
                  choosePoint(d, 1);
                  seen.back = rows(d);
                  d.PBOK();
              }),
              0);
    EXPECT_EQ(seen.before, "L1! L3! L2!");
    EXPECT_EQ(seen.other, "L5! L6!");
    EXPECT_EQ(seen.back, "L1! L2! L3!");
    EXPECT_EQ(order(uv1), "ABCD");
    EXPECT_EQ(order(uv2), "EF");
    // UV2 was only looked at and keeps its order, yet after OK its lines count as checked.
    EXPECT_TRUE(uv2->_XALINES[0]->_XLSORTCHECKED);
}

TEST_F(SchematicLineOrderDialog, AbbruchAppliesNothingAndLeavesTheFile) {
    // The file is written first so that there is content to compare. Both reads are whole files,
    // so any change to the stored order after "Abbruch" would show.
    ASSERT_TRUE(g->SAVELINEORDER(prefix, rootObj));
    const auto before = tamo::fs::readFile(file());
    ASSERT_TRUE(before);
    EXPECT_EQ(run([&](sch::OXDIAGSORTDIALOG& d) {
                  select(d, {3});
                  d.PBUP();
                  d.PBCANCEL();
              }),
              2);
    EXPECT_EQ(order(uv1), "ABCD");
    EXPECT_EQ(tamo::fs::readFile(file()), before);
}

TEST_F(SchematicLineOrderDialog, AnEmptyLineOrderAppliesNothing) {
    // A sort model without points or lines replaces the one of the generator. The dialog is opened
    // directly, because run would call PREPAREGEN first.
    g->_XOSORT = std::make_shared<sch::OXDIAGSORT>();
    bool seen = false;
    gt::onDialog("OXDIAGSORTDIALOG", [&](tamo::gui::Dialog& d) {
        auto& dlg = dynamic_cast<sch::OXDIAGSORTDIALOG&>(d);
        seen = true;
        EXPECT_FALSE(dlg.currentUv());
        EXPECT_FALSE(enabled(dlg, "PBUP"));
        EXPECT_FALSE(enabled(dlg, "PBDOWN"));
        // Both calls happen with nothing selected and no current point. They must get through
        // without one, and OK still ends with 0 while the model keeps its order and no file
        // appears.
        dlg.LISTBOXSELECT();
        dlg.PBOK();
    });
    sch::OXDIAGSORTDIALOG dlg(nullptr, false, g->_XOSORT);
    dlg.SHOW();
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(order(uv1), "ABCD");
    EXPECT_FALSE(stdfs::exists(file()));
}

}  // namespace
}  // namespace schematic_test

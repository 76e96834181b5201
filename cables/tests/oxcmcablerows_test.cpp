// The rows a cable contributes to the cable manager's lists.
#include <gtest/gtest.h>

#include <QImage>
#include "cables/oxcmcable.h"
#include "cables/tests/cablefixture.h"

#include "cables/oxcm.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

namespace cables_test {
namespace {

using tamo::cables::OXCMADDCABLE;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMSYMBOL;
using tamo::cables::OXCMTR;

// Supplies one cable with every value the rows draw on; the tests then change only the fields they
// are about.
class CableRows : public CableTest {
protected:
    // A cable of line 01 read from the table (never connected).
    OXCMCABLE fixedName() {
        OXCMCABLE c(nullptr, tree(1, {{"01", "UV1"}}));
        c._XCLINENR = "01";
        c._XCKNR = "5";
        c._XCKNAME = "WV-A";
        c._XSIANZAHL = 2;
        c._XCHFROM = "1A";
        c._XCHTO = "2B";
        c._XATRHANDLES = {"3C"};
        c._XCKABELART = "T1";
        c._XCKABELDIM = "4x95";
        c._XFLENGTH = 12.345;
        return c;
    }
};

TEST_F(CableRows, NumberMarksAndPictureOfACableNeverConnected) {
    OXCMCABLE c = fixedName();
    const gui::ListViewItem row = c.BUILDLVITEM();
    // The ">" marks a number that comes from a fixed name. It disappears below, where the name is
    // built from line and number.
    EXPECT_EQ(row.text("KABEL_KNR"), ">WV-A/1-2");
    // The mark follows the raceway handles as long as the cable was never connected: one handle
    // gives "X", an empty list gives an empty text.
    EXPECT_EQ(row.text("KABEL_LT"), "X");
    EXPECT_EQ(row.image, 1);
    // The LP column is not in the row at all here, which differs from the empty text a connected
    // cable gets. A test on text() alone could not tell the two apart.
    EXPECT_EQ(row.texts.count("KABEL_LP"), 0u);
    EXPECT_EQ(row.text("KABEL_LAENGE"), "12.35");
    EXPECT_EQ(row.text("KABEL_DIM"), "2x4x95");
    // Without the fixed name the number alone; an end missing gives picture 2.
    c._XCKNAME.clear();
    c._XCHTO.clear();
    c._XATRHANDLES.clear();
    const gui::ListViewItem plain = c.BUILDLVITEM();
    EXPECT_EQ(plain.text("KABEL_KNR"), "UV1-005/1-2");
    EXPECT_EQ(plain.text("KABEL_LT"), "");
    EXPECT_EQ(plain.image, 2);
}

// A length shows in full however long the cable: the list column is no
// fixed field, a long cable never shows asterisks.
TEST_F(CableRows, LengthsShowInFullInTheCableAndRacewayRows) {
    // The layout has to be registered under its name before a dialog of that name is created.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG CMLENGTHTEST 0 0 300 120 \"Kabel\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LVTR \"\" 2 2 290 50\n",
                                 "CMLENGTHTEST.dlg"));
    // The shown texts run from 4 to 15 characters, each with two decimals. 9999.994 rounds down
    // and stays at four digits before the point, and 38000.0 is the first one beyond that.
    const struct {
        double length;
        const char* shown;
    } cases[] = {{0.0, "0.00"},         {12.345, "12.35"},           {9999.994, "9999.99"},
                 {38000.0, "38000.00"}, {1234567.891, "1234567.89"}, {123456789012.5, "123456789012.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        OXCMCABLE cable = fixedName();
        cable._XFLENGTH = c.length;
        EXPECT_EQ(cable.BUILDLVITEM().text("KABEL_LAENGE"), c.shown);
        // Each length gets a new dialog, so row 1 belongs to the case at hand and not to an
        // earlier one.
        gui::Dialog dlg(nullptr, "CMLENGTHTEST");
        auto& lv = dlg.get<gui::ListView>("LVTR");
        lv.addColumn({"TR_LENGTH", "Länge", 60, 1});
        auto tr = std::make_shared<OXCMTR>();
        tr->lengthProjectUnit = c.length;
        cable._XATROBJECTS = {tr};
        int select = 0;
        EXPECT_TRUE(cable.TR2LV(lv, select));
        EXPECT_EQ(lv.text(1, "TR_LENGTH"), c.shown);
    }
}

TEST_F(CableRows, ConnectedCableWithAMissingEnd) {
    OXCMCABLE c = fixedName();
    // Once connected, the picture depends on the end symbols and no longer on the handles: both
    // handles are filled by fixedName, yet the missing symbol at the far end gives picture 2.
    c._XSICONNECT = 1;
    c._XOSYMBOLFROM = std::make_shared<OXCMSYMBOL>();
    c._XLLENGTHT = true;
    gui::ListViewItem row = c.BUILDLVITEM();
    EXPECT_EQ(row.image, 2);
    EXPECT_EQ(row.text("KABEL_LP"), "");
    EXPECT_EQ(row.text("KABEL_LT"), "X");
    c._XOSYMBOLTO = std::make_shared<OXCMSYMBOL>();
    // _XLLENGTHP drives the LP mark, which stays an empty text until the flag is set.
    c._XLLENGTHP = true;
    c.BUILDLVITEM(row);  // refreshes the given item
    EXPECT_EQ(row.image, 1);
    EXPECT_EQ(row.text("KABEL_LP"), "X");
}

TEST_F(CableRows, TypeAndDimensionColumnsWithAdditionalCables) {
    OXCMCABLE c = fixedName();
    // With a count of 1 the cable's own dimension has no prefix, so the only "2x" in front comes
    // from T3. The additional cables follow in list order, separated by slashes.
    c._XSIANZAHL = 1;
    OXCMADDCABLE t2, t3;
    t2._XCKABELART = "T2";
    t2._XCKABELDIM = "3x1,5";
    t2._XSIANZAHL = 1;
    t3._XCKABELART = "T3";
    t3._XCKABELDIM = "5x2,5";
    t3._XSIANZAHL = 2;
    c._XAADDCABLE = {t2, t3};
    // The shared copy is made after the additional cables are in place, since later changes to c
    // would not reach it.
    auto self = std::make_shared<OXCMCABLE>(c);
    const gui::ListViewItem row = self->BUILDLVITEM(self);
    EXPECT_EQ(row.text("KABEL_ART"), "T1/T2/T3");
    EXPECT_EQ(row.text("KABEL_DIM"), "4x95/3x1,5/2x5x2,5");
    const auto* value = row.columnValue("KABEL_KNR");
    ASSERT_TRUE(value);
    // The row carries the shared pointer as the value of its number column, so a list can get from
    // the row back to the cable. The cast must name exactly the stored type, otherwise it throws.
    EXPECT_EQ(std::any_cast<tamo::cables::OXCMCABLEPTR>(*value), self);
}

TEST_F(CableRows, RacewayRowsAndTheRowSelected) {
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG CMROWSTEST 0 0 300 120 \"Kabel\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LVTR \"\" 2 2 290 50\n101 LISTVIEW LVLINK \"\" 2 60 290 40\n",
                                 "CMROWSTEST.dlg"));
    gui::Dialog dlg(nullptr, "CMROWSTEST");
    auto& lv = dlg.get<gui::ListView>("LVTR");
    lv.addColumn({"TR_PART", "Bauteil", 80, 0});
    lv.addColumn({"TR_SYSTEM", "Verlegesystem", 80, 0});
    lv.addColumn({"TR_LENGTH", "Länge", 60, 1});
    OXCMCABLE c = fixedName();
    for (double length : {1.5, 2.25, 10.0}) {
        auto tr = std::make_shared<OXCMTR>();
        tr->lengthProjectUnit = length;
        c._XATROBJECTS.push_back(tr);
    }
    // Passed by reference: 0 means no row is chosen yet, and TR2LV then selects the last row and
    // writes its number back, here 3.
    int select = 0;
    EXPECT_TRUE(c.TR2LV(lv, select));
    EXPECT_EQ(select, 3);
    EXPECT_EQ(lv.currentItemNo(), 3);
    EXPECT_EQ(lv.text(2, "TR_LENGTH"), "2.25");
    EXPECT_EQ(lv.text(2, "TR_PART"), "");  // no drawing object: the length only
    // A segment with its drawing object: system and fitting through the engine's raceway texts.
    struct Prompt : tamo::common::RacewayPrompts {
        std::string GETSYSTEMDESCRBYID(int id) const override { return "System " + std::to_string(id); }
        std::string GETPARTDESCRBYTAG(const std::string& tag) const override { return "Teil " + tag; }
    };
    auto engine = std::make_shared<tamo::cables::OXCM>();
    engine->_XORWPROMPT = std::make_unique<Prompt>();
    // The texts are reached through the cable's engine, so it has to be attached before the rows
    // are built again.
    c._XOCM = engine;
    auto object = std::make_shared<tamo::objects::OXIOBJECT>();
    object->SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPETR).SETUPPROPS();
    object->SETPROPVALUE(tamo::objects::OXI::KPROPTRVSTYPE, "7");
    object->SETPROPVALUE(tamo::objects::OXI::KPROPTRVSFITTING, "BEND_90");
    // Only the first segment gets a drawing object, so its texts are expected in row 1.
    c._XATROBJECTS[0]->_XOOBJECT = object;
    // A row number that exists is kept as the selection. Three rows after the second call show
    // that the list is filled anew and not added to.
    select = 2;
    c.TR2LV(lv, select);
    EXPECT_EQ(lv.text(1, "TR_SYSTEM"), "System 7");
    EXPECT_EQ(lv.text(1, "TR_PART"), "Teil BEND_90");
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_EQ(lv.itemCount(), 3);
    // No transition in the riser tree: the transition list stays empty.
    auto& links = dlg.get<gui::ListView>("LVLINK");
    c._XCLINKFF = "0040101";
    c.LINKS2LV(links, true);
    EXPECT_EQ(links.itemCount(), 0);
}

TEST_F(CableRows, EndSymbolRows) {
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG CMCLIENTTEST 0 0 300 80 \"Kabel\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LVCLIENT \"\" 2 2 290 60\n",
                                 "CMCLIENTTEST.dlg"));
    gui::Dialog dlg(nullptr, "CMCLIENTTEST");
    auto& lv = dlg.get<gui::ListView>("LVCLIENT");
    for (const char* c : {"CLIENT_SLD", "CLIENT_DESCR", "CLIENT_OB3", "CLIENT_ADR", "CLIENT_ID"})
        lv.addColumn({c, c, 60, 0});
    // A real bitmap is written for one end only. MISSING.BMP is never created, so the two rows
    // show both outcomes.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(path("S2.BMP")), "BMP"));
    // An empty bitmap name stays empty; passed through path() it would turn into a path of the
    // test directory.
    auto symbol = [this](const std::string& descr, const std::string& bitmap) {
        auto s = std::make_shared<OXCMSYMBOL>();
        s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
        s->_XOSYM->_XCDESCR = descr;
        s->_XOSYM->CBMP40FILE = bitmap.empty() ? std::string() : path(bitmap);
        s->_XCADR = "A-" + descr;
        return s;
    };
    OXCMCABLE c = fixedName();
    c._XOSYMBOLFROM = symbol("Steckdose", "MISSING.BMP");
    c._XOSYMBOLTO = symbol("Leuchte", "S2.BMP");
    c.CLIENTS2LV(lv);
    // Row 1 is the start of the cable and row 2 its far end. The picture number of the second row
    // is 2, and 0 stands for no picture.
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.itemRef(1)->image, 0);  // no bitmap file: no picture
    EXPECT_EQ(lv.itemRef(2)->image, 2);
    EXPECT_EQ(lv.text(1, "CLIENT_DESCR"), "Steckdose");
    EXPECT_EQ(lv.text(2, "CLIENT_ADR"), "A-Leuchte");
    EXPECT_EQ(lv.text(1, "CLIENT_ID"), "VON");
    EXPECT_EQ(lv.text(2, "CLIENT_ID"), "NACH");
    // An end without a symbol shows its status; the selection is kept.
    lv.selectItem(2, true);
    // Only the symbol is taken away. The row itself remains, so the selection on row 2 still has
    // something to refer to.
    c._XOSYMBOLTO = nullptr;
    c._XCHTOSTATUS = "Nicht verbunden.";
    c.CLIENTS2LV(lv);
    EXPECT_EQ(lv.text(2, "CLIENT_DESCR"), "Nicht verbunden.");
    EXPECT_TRUE(lv.isSelected(2));
}

}  // namespace
}  // namespace cables_test

// The cable manager's list views as the engine sets them up, and the chain
// order stored from the cable list.
#include "cables/tests/enginefixture.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

#include <QHeaderView>
#include <QTreeWidget>

using namespace cables_test;

namespace {

// Joins name and caption of each column, so one comparison covers names, captions and order.
// ListView columns count from 1.
std::vector<std::string> captions(const gui::ListView& lv) {
    std::vector<std::string> out;
    for (int i = 1; i <= lv.columnCount(); ++i) out.push_back(lv.column(i).name + ":" + lv.column(i).caption);
    return out;
}

// Registers a dialog template with one empty list view per view the engine can set up. The tests
// create their dialog from it by name and fetch the list views by theirs, so a renamed control has
// to change in both places.
class CableViews : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gui::registerDialogResource(
            gui::parseDialogResource("DIALOG CMVIEWSTEST 0 0 300 200 \"Kabel\"\nFONT \"MS Sans Serif\" 8\n"
                                     "100 LISTVIEW LVCABLE \"\" 2 2 290 40\n101 LISTVIEW LVPROPS \"\" 2 44 290 40\n"
                                     "102 LISTVIEW LVCLIENT \"\" 2 86 290 30\n103 LISTVIEW LVTR \"\" 2 118 290 30\n"
                                     "104 LISTVIEW LVLINK \"\" 2 150 290 30\n",
                                     "CMVIEWSTEST.dlg"));
    }
};

}  // namespace

// A default-constructed engine is enough here: the setup methods add columns and images without
// rows or a project being loaded.
TEST_F(CableViews, ColumnsAndImages) {
    gui::Dialog dlg(nullptr, "CMVIEWSTEST");
    OXCM e;
    auto& cable = dlg.get<gui::ListView>("LVCABLE");
    e.SETUPCABLELV(cable);
    EXPECT_EQ(captions(cable),
              (std::vector<std::string>{"KABEL_KNR:Kabel-Nr.", "KABEL_ART:Kabel", "KABEL_DIM:Dimension",
                                        "KABEL_VA:Verlegeart", "KABEL_LAENGE:Länge", "KABEL_LT:T"}));
    // Column 5 is KABEL_LAENGE, the only column whose alignment is checked.
    EXPECT_EQ(cable.column(5).alignment, 1);
    auto& props = dlg.get<gui::ListView>("LVPROPS");
    e.SETUPPROPSLV(props);
    EXPECT_EQ(props.columnCount(), 4);
    EXPECT_EQ(gui::keptImageLists(props).images->count(), 2);
    EXPECT_EQ(gui::keptImageLists(cable).images->count(), 2);
    auto& client = dlg.get<gui::ListView>("LVCLIENT");
    e.SETUPCLIENTLV(client);
    EXPECT_EQ(client.column(4).caption, "Kabelzug-Adresse");
    auto& tr = dlg.get<gui::ListView>("LVTR");
    e.SETUPTRLV(tr);
    EXPECT_EQ(captions(tr),
              (std::vector<std::string>{"TR_PART:Bauteil", "TR_SYSTEM:Verlegesystem", "TR_LENGTH:Länge"}));
    auto& link = dlg.get<gui::ListView>("LVLINK");
    e.SETUPLINKLV(link);
    EXPECT_EQ(link.column(2).caption, "Zeichnungs-Übergang <NACH>");
}

// STORESORTNR numbers the cables by their place in the list, not by cable number. The list shows
// cables 0003, 0001, 0002, so these get 0001, 0002, 0003 in turn; the table rows themselves keep
// their order, which is why row 0 ends up with 0002.
TEST_F(CableViews, SortNumbersFromTheList) {
    rows({{"IN-0001", "005", "0101", "0001", "0001"},
          {"IN-0001", "005", "0101", "0002", "0002"},
          {"IN-0001", "005", "0101", "0003", "0003"}});
    auto e = engine();
    e->_XOOBS(structure({{"01", "UV1"}, {"0101", "HV1"}}));
    gui::Dialog dlg(nullptr, "CMVIEWSTEST");
    auto& lv = dlg.get<gui::ListView>("LVCABLE");
    e->SETUPCABLELV(lv);
    auto cables = e->CABLE2ARRAY("005", "0101");
    ASSERT_EQ(cables.size(), 3u);
    // The items are added out of order on purpose: in table order the new sort numbers would equal
    // the old ones and the test could not tell whether anything was stored.
    for (int i : {2, 0, 1}) {
        gui::ListViewItem item;
        item.texts["KABEL_KNR"] = cables[static_cast<std::size_t>(i)]->_XCKNR;
        // The item carries the cable object beside its number as text, under the same column name.
        item.values["KABEL_KNR"] = cables[static_cast<std::size_t>(i)];
        lv.addItem(item);
    }
    EXPECT_TRUE(e->STORESORTNR(lv));
    const auto t = table();
    EXPECT_EQ(t[0].sortnr, "0002");
    EXPECT_EQ(t[1].sortnr, "0003");
    EXPECT_EQ(t[2].sortnr, "0001");
}

// The cable list as wide as the cable page's: long cable numbers and
// installation methods widen their columns, the type column gives up the
// room it does not need, and the length stays in sight, nothing cut.
TEST_F(CableViews, TheLengthStaysInSightBesideLongTexts) {
    // This template has a single, wider list view, since the column widths under test depend on
    // the room the list has.
    gui::registerDialogResource(gui::parseDialogResource(
        "DIALOG CMVIEWSPAGE 0 0 340 140 \"Kabel\"\nFONT \"MS Sans Serif\" 8\n100 LISTVIEW LVC \"\" 2 2 330 130\n",
        "CMVIEWSPAGE.dlg"));
    struct Case {
        const char* number;
        const char* method;
        const char* length;
    };
    // The cases pair long numbers and methods with lengths of growing width, from a plain decimal
    // to feet and inches with a fraction, because these columns compete for the same room.
    for (const Case& c : {Case{"Beleuchtung EG L1-001", "Unterputz", "45.87"},
                          Case{"Lighting GF L1-001", "Flush-mounted", "45:11 5/32"},
                          Case{"Steckdosen OG L12-014", "Verlegung in der Wand", "1234:11 7/8"}}) {
        SCOPED_TRACE(c.number);
        gui::Dialog dlg(nullptr, "CMVIEWSPAGE");
        OXCM e;
        auto& lv = dlg.get<gui::ListView>("LVC");
        e.SETUPCABLELV(lv);
        gui::ListViewItem row;
        row.texts = {{"KABEL_KNR", c.number}, {"KABEL_ART", "NYM-J"},     {"KABEL_DIM", "3x1,5"},
                     {"KABEL_VA", c.method},  {"KABEL_LAENGE", c.length}, {"KABEL_LT", "X"}};
        lv.addItem(row);
        // The widths are measured only after the dialog is shown, since Qt settles the layout of
        // header and viewport when the widget becomes visible.
        dlg.show();
        auto* tw = qobject_cast<QTreeWidget*>(lv.widget());
        ASSERT_NE(tw, nullptr);
        QHeaderView* h = tw->header();
        int right = 0;
        // Header sections count from 0, so 0 to 4 are the columns up to and including the length.
        // Their sum is the right edge of the length column and has to lie within the viewport; the
        // last column, KABEL_LT, may reach beyond it.
        for (int i = 0; i < 5; ++i) right += h->sectionSize(i);
        EXPECT_LE(right, tw->viewport()->width());
        // No cell may be cut, the last column included: each section is at least as wide as Qt's
        // size hint for the cell in row 0.
        for (int i = 0; i < 6; ++i)
            EXPECT_GE(h->sectionSize(i), tw->sizeHintForIndex(tw->model()->index(0, i)).width()) << i;
        dlg.hide();
    }
}

namespace {

// Installation methods whose descriptions come as wide as their field.
class PaddedMethods : public tamo::cables::InstallMethodList {
public:
    // Knows the one code "UP" and returns null for others, which gives the test below both a found
    // and a missing method.
    tamo::cables::VAPTR GETVA(std::string_view code) const override {
        if (code != "UP") return nullptr;
        auto va = std::make_shared<tamo::cables::InstallMethod>();
        va->_XCCODE = "UP";
        // 13 characters and 27 blanks fill a field of 40.
        va->_XCDESCR = "Flush-mounted" + std::string(27, ' ');
        return va;
    }
};

}  // namespace

// A cable's row shows its installation method without the blanks of its
// field (they would widen the column), and a cable without one as such.
TEST_F(CableViews, RowShowsTheInstallationMethodWithoutItsFieldsBlanks) {
    auto e = engine();
    // The cable finds the list through its engine, so replacing the engine's list before the
    // cables are built is enough.
    e->_XOVAS = std::make_shared<PaddedMethods>();
    // "UP" comes back padded and has to be shown trimmed. "XX" gets null from GETVA and has to
    // show the fixed text instead of failing.
    for (const auto& [code, shown] :
         std::vector<std::pair<std::string, std::string>>{{"UP", "Flush-mounted"}, {"XX", "ohne Verlegungsart"}}) {
        SCOPED_TRACE(code);
        auto cable = std::make_shared<OXCMCABLE>();
        cable->_XOCM = e;
        cable->_XCVA = code;
        EXPECT_EQ(cable->BUILDLVITEM(cable).texts.at("KABEL_VA"), shown);
    }
}

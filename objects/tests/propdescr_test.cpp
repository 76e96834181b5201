/*
 * Looks up the German description of a property tag and fills list controls with tags,
 * descriptions, values and board classes. The first test calls GETPROPDESCR directly. The others
 * open a dialog parsed from an in-memory resource, adopt one of its controls by name, let the
 * function under test fill it and read it back by row and column. SETUPPROPSLV comes before
 * PROPS2LV, because the cells are read through the columns it creates.
 */
#include "objects/propdescr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "objects/oxiobject.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"

namespace tamo::objects {
namespace {

// Tags are compared as numbers, so "21" and "0021" agree. From 21 on, line numbers and cable
// addresses alternate: 39 is line (39 - 21) / 2 + 1 = 10 and 40 is address 10. The material range
// includes both of its ends, 1001 and 2000. Unknown, negative, blank and non-numeric keys give an
// empty text instead of an error.
TEST(PropDescr, Examples) {
    struct Case {
        std::string key;
        std::string expected;
    } cases[] = {
        {"21", "Linien/Stromkreis-Nummer 1"},
        {"0021", "Linien/Stromkreis-Nummer 1"},
        {"0022", "Kabelzug-Adresse 1"},
        {"40", "Kabelzug-Adresse 10"},
        {"39", "Linien/Stromkreis-Nummer 10"},
        {"1000", ""},
        {"1001", "Material-Spezifikation"},
        {"2000", "Material-Spezifikation"},
        {"2001", "Raumpolygon Raum Nr."},
        {"2003", ""},
        {"3001", ""},
        {"5000", ""},
        {"5001", "tamoCAD-Attribute"},
        {"361", "Wartis Wartungs-ID 1"},
        {
            "362",
            "",
        },
        {"210", "Unteradresse 10"},
        {"211", ""},
        {"0341", "Objekt-Beschreibung"},
        {"abc", ""},
        {"", ""},
        {"-5", ""},
        {"0007", "CAD-Länge"},
    };
    for (const auto& c : cases) EXPECT_EQ(GETPROPDESCR(c.key, false), c.expected) << c.key;
    EXPECT_EQ(GETPROPDESCR(21, false), "Linien/Stromkreis-Nummer 1");
    EXPECT_EQ(GETPROPDESCR(1001LL, false), "Material-Spezifikation");
    // Without a term table the translation gives the German text.
    EXPECT_EQ(GETPROPDESCR(21), "Linien/Stromkreis-Nummer 1");
}

class PropListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a platform that the environment already names. Qt reads the variable
        // when the application object is created, so it has to be set before ensureApplication.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        gui::ensureApplication();
        gui::test::reset();
        // SetUp runs again for each test, while the static flag lasts for the process, so later
        // tests use the resource registered by the first one.
        static bool registered = false;
        if (!registered) {
            registered = true;
            gui::registerDialogResource(
                gui::parseDialogResource("DIALOG PROPSTESTWIN 0 0 200 120 \"Eigenschaften\"\n"
                                         "FONT \"MS Sans Serif\" 8\n"
                                         "100 LISTVIEW LVPROPS \"\" 2 2 196 80\n"
                                         "101 LISTBOX LBUV \"\" 2 84 100 30\n"
                                         "102 COMBOLIST CBUV \"\" 104 84 90 60\n",
                                         "PROPSTESTWIN.dlg"));
        }
        dlg_ = std::make_unique<gui::Dialog>(nullptr, "PROPSTESTWIN");
    }
    void TearDown() override {
        // Destroys the dialog before the test driver is reset; left to the fixture's destructor,
        // it would still be alive during that reset.
        dlg_.reset();
        gui::test::reset();
    }
    std::unique_ptr<gui::Dialog> dlg_;
};

TEST_F(PropListTest, PropsToListView) {
    auto& lv = dlg_->adopt<gui::ListView>("LVPROPS");
    ASSERT_TRUE(SETUPPROPSLV(lv));
    ASSERT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(1).name, "PROP_TAG");
    EXPECT_EQ(lv.column(3).caption, "Wert");

    // A null object is valid input: the call returns true and shows one message row whose tag and
    // value stay blank.
    ASSERT_TRUE(PROPS2LV(nullptr, lv));
    ASSERT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.text(1, "PROP_DESCR"), "Objekt nicht in Datenbank.");
    EXPECT_EQ(lv.text(1, "PROP_TAG"), "");
    EXPECT_EQ(lv.text(1, "PROP_VAL"), "");

    OXIOBJECT empty;
    // An object without properties gives no row at all, and the message row of the call before is
    // gone.
    PROPS2LV(&empty, lv);
    EXPECT_EQ(lv.itemCount(), 0);

    OXIOBJECT obj;
    obj.READFROMOBJECTDATA("0001|oxISym\r\n0021|L1\r\n9999|x");
    PROPS2LV(&obj, lv);
    // The second fill must replace the first: three properties give three rows, where appending
    // would give six.
    PROPS2LV(&obj, lv);
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.text(2, "PROP_TAG"), "0021");
    EXPECT_EQ(lv.text(2, "PROP_DESCR"), "Linien/Stromkreis-Nummer 1");
    EXPECT_EQ(lv.text(2, "PROP_VAL"), "L1");
    EXPECT_EQ(lv.text(3, "PROP_DESCR"), "tamoCAD-Attribute");
}

TEST_F(PropListTest, BoardClassesListBox) {
    auto& lb = dlg_->adopt<gui::ListBox>("LBUV");
    lb.addItem("alt", "x");
    SETUPUVTYPELB(lb);
    // The old entry and the repeated call show that the list is cleared first; appending would
    // leave 1 + 3 + 3 = 7 entries instead of 3.
    SETUPUVTYPELB(lb);
    ASSERT_EQ(lb.itemCount(), 3);
    EXPECT_EQ(lb.itemText(1), "<ohne>");
    EXPECT_EQ(lb.itemValue(1), "0");
    EXPECT_EQ(lb.itemText(2), "Zentrale / Haupt-Verteiler");
    EXPECT_EQ(lb.itemValue(3), "2");
}

// The combo box of the board's tab: the same classes, "<ohne>" chosen.
TEST_F(PropListTest, BoardClassesComboBox) {
    auto& cb = dlg_->adopt<gui::ComboBox>("CBUV");
    cb.addItem("alt", "x");
    SETUPUVTYPELB(cb);
    std::vector<std::string> items;
    // Item numbers start at 1, so the loop includes itemCount itself.
    for (int i = 1; i <= cb.itemCount(); ++i) items.push_back(cb.itemText(i) + "=" + cb.itemValue(i));
    EXPECT_EQ(items, (std::vector<std::string>{"<ohne>=0", "Zentrale / Haupt-Verteiler=1", "Unterverteiler=2"}));
    EXPECT_EQ(cb.currentItemNo(), 1);
    EXPECT_EQ(cb.currentValue(), "0");
}

}  // namespace
}  // namespace tamo::objects

/*
 * Supplies two ordering systems, small trees built from item lists, and a dialog whose controls
 * the tests adopt by name. ViewsTest reads the systems from an ini text before each test and
 * installs its own region test as the global classification links, which it takes back afterwards.
 * Tests then call tree() with a system and a list such as kHouse and show the result in an
 * ItemViews dialog.
 */
#pragma once
// Ordering systems, trees and a dialog with a tree view, a list view and a
// list box for the tests of the item views.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oytreeview.h"
#include "class_fixture.h"
#include "classification/classlinks.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

namespace views_fixture {

// The static flag limits the registration to the first call, so a test may create several dialogs.
inline void registerItemViewsDialog() {
    static bool done = false;
    if (done) return;
    done = true;
    tamo::gui::registerDialogResource(
        tamo::gui::parseDialogResource("DIALOG ITEMVIEWSWIN 0 0 300 200 \"Ordnungssystem\"\n"
                                       "FONT \"MS Sans Serif\" 8\n"
                                       "100 TREEVIEW TVITEMS \"\" 2 2 140 196\n"
                                       "101 LISTVIEW LVITEMS \"\" 146 2 150 100\n"
                                       "102 LISTBOX LBITEMS \"\" 146 106 150 90\n",
                                       "ITEMVIEWSWIN.dlg"));
}

class ItemViews : public tamo::gui::Dialog {
public:
    // The comma expression registers the resource before the base class looks it up by name; the
    // constructor body would run too late.
    ItemViews() : tamo::gui::Dialog(nullptr, (registerItemViewsDialog(), "ITEMVIEWSWIN")) {}
};

// Region test by a marker in the data text; the rest as built in.
class RegionLinks : public tamo::classification::ClassificationLinks {
public:
    bool hasRegion(const std::string& data) override { return data.find("[REGION]") != std::string::npos; }
};

// The mask gives each level two digits: in system 001, item 010101 is on level 3 and has the full
// OZ 001010101.
inline const char* kBuilding =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    // Level 1 part n gives the n-th class: 01 board, 02 busbar, ... 13 port, 14 none.
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Klassen\r\n"
    "LEVEL1ClassID=20,21,22,23,24,25,30,31,32,33,34,35,36,0\r\n"
    "LEVEL2ClassID=20,21,22,23,24,25,30,31,32,33,34,35,36,0\r\n";

// The oz is written without the system OZ, which tree() puts in front.
struct Item {
    std::string oz, descr, shortcut, data;
};

// Tests address these items by position, counted from 1: the third is 010101, also the one item
// with a region marker. Inserting or reordering entries changes their expected values.
inline const std::vector<Item> kHouse = {
    {"01", "Haus", "H", ""},        {"0101", "EG", "", ""},   {"010101", "Raum 1", "", "[REGION]\r\n1\r\n[ENDREGION]"},
    {"010102", "Raum 2", "R2", ""}, {"0102", "OG", "", ""},   {"010201", "Raum 3", "", ""},
    {"0103", "DG", "", ""},         {"02", "Garage", "", ""}, {"0201", "EG Garage", "", ""},
};

class ViewsTest : public classif_test::ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_unique<tamo::classification::OYOSYSTEMS>(writeFile("VIEWS.INI", kBuilding));
        building_ = systems_->GETOSYSTEMBYINDEX(1);
        classes_ = systems_->GETOSYSTEMBYINDEX(2);
        // The links are held as a plain pointer to a fixture member, so TearDown has to reset them
        // before the fixture is destroyed.
        tamo::classification::setClassificationLinks(&links_);
    }
    void TearDown() override {
        tamo::classification::setClassificationLinks(nullptr);
        ClassTest::TearDown();
    }
    // A tree without table holding the items in OZ order.
    std::unique_ptr<tamo::classification::OYOBS> tree(const tamo::classification::OYOSYSTEMPTR& system,
                                                      const std::vector<Item>& items) {
        auto t = std::make_unique<tamo::classification::OYOBS>("", system);
        // For system 001 an item "0101" gets the OZ "0010101".
        for (const auto& i : items)
            t->_XAOBLIST.push_back(std::make_shared<tamo::classification::OYOB>(
                system, system->_XCOZ + i.oz, i.descr, i.shortcut, "", false, tamo::Value(i.data)));
        t->SORTOBS();
        return t;
    }

    RegionLinks links_;
    std::unique_ptr<tamo::classification::OYOSYSTEMS> systems_;
    tamo::classification::OYOSYSTEMPTR building_, classes_;
};

}  // namespace views_fixture

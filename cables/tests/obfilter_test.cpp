// The per-workstation line filter in the project's defaults store.
#include <gtest/gtest.h>

#include "app/values/oydefaults.h"
#include "cables/obfilter.h"
#include "cables/tests/enginefixture.h"
#include "data/stationid.h"

namespace cables_test {
namespace {

using tamo::cables::OBFILTER;

// Tests set the station name first and then call filter(), because the key already holds that name
// when filter() returns. A later station() call therefore concerns the next filter.
class LineFilter : public EngineTest {
protected:
    void station(const std::string& name) {
        EXPECT_TRUE(profile::writeString(tamo::data::mainSettingsFile(), "Login", "StationID", name));
    }
    OBFILTER filter() {
        OBFILTER f;
        f.INIT().SETOSYSTEM(cablingSystems_->GETOSYSTEMBYINDEX(1));
        return f;
    }
    app::OYDEFAULTS& store() { return *app::appObject()->_XODEFAULTS; }
};

TEST_F(LineFilter, KeyNamesWorkstationSystemDescriptionAndOz) {
    station("PC12");
    OBFILTER f = filter();
    // The station name, "Bus" and the number 005 are joined by underscores, so changing any of
    // them leads to other stored terms.
    EXPECT_EQ(f._XCFILTERKEY, "OBFilter_PC12_Bus_005");
    f.READFROMFILE();
    EXPECT_EQ(f.IHOWMANY(), 0);
}

TEST_F(LineFilter, SavingFewerTermsLeavesTheOldKeysUnread) {
    station("PC12");
    OBFILTER f = filter();
    f._XAOZS = {"0050101", "0050102", "0050103", "0050104", "0050105"};
    f.SAVE2FILE();
    f._XAOZS = {"0050101", "0050103"};
    f.SAVE2FILE();
    // The second save writes two terms, but keys 3 to 5 of the first save stay in the store. Only
    // the saved count keeps a reader from picking them up.
    for (int i = 3; i <= 5; ++i) EXPECT_GT(store().SEEKDEFAULT("OBFilter_PC12_Bus_005_" + std::to_string(i)), 0) << i;
    OBFILTER again = filter();
    again.READFROMFILE();
    EXPECT_EQ(again._XAOZS, (std::vector<std::string>{"0050101", "0050103"}));
}

TEST_F(LineFilter, EmptyTermsAreSkipped) {
    station("PC12");
    // Terms are numbered from 1 and the count is numeric. It says 3 here, but the blank second
    // term drops out and two remain.
    store().SETDEFAULT("OBFilter_PC12_Bus_005_HowMany", Value(3.0));
    store().SETDEFAULT("OBFilter_PC12_Bus_005_1", Value("0050101"));
    store().SETDEFAULT("OBFilter_PC12_Bus_005_2", Value(""));
    store().SETDEFAULT("OBFilter_PC12_Bus_005_3", Value("0050103"));
    OBFILTER f = filter();
    f.READFROMFILE();
    EXPECT_EQ(f._XAOZS, (std::vector<std::string>{"0050101", "0050103"}));
}

TEST_F(LineFilter, TwoWorkstationsKeepSeparateFilters) {
    station("PC12");
    OBFILTER first = filter();
    first._XAOZS = {"0050101"};
    first.SAVE2FILE();
    station("PC13");
    OBFILTER second = filter();
    second.READFROMFILE();
    // PC13 has its own key, so PC12's saved term does not show up here.
    EXPECT_EQ(second.IHOWMANY(), 0);
    second._XAOZS = {"0050102", "0050103"};
    second.SAVE2FILE();
    station("PC12");
    OBFILTER back = filter();
    back.READFROMFILE();
    EXPECT_EQ(back._XAOZS, (std::vector<std::string>{"0050101"}));
}

}  // namespace
}  // namespace cables_test

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

namespace cables_test {
namespace {

TEST_F(LineFilter, MarksAndTakesOverTheListBoxItems) {
    station("PC12");
    // The resource must be registered before the dialog is built from its name. MULTISEL lets
    // several lines be marked at once.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG OBFILTERTEST 0 0 200 120 \"Filter\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 LISTBOX LBLINES \"\" 2 2 190 100 MULTISEL\n",
                                 "OBFILTERTEST.dlg"));
    gui::Dialog dlg(nullptr, "OBFILTERTEST");
    auto& lb = dlg.get<gui::ListBox>("LBLINES");
    // The second string, 005011 to 005018, is what the filter compares; the visible text plays no
    // part.
    for (int i = 1; i <= 8; ++i) lb.addItem("Leitung " + std::to_string(i), "00501" + std::to_string(i));
    OBFILTER f = filter();
    lb.setCaret(1);
    f.OZS2LB(lb);  // nothing filtered: nothing selected, the caret stays
    EXPECT_EQ(lb.selectedCount(), 0);
    EXPECT_EQ(lb.caret(), 1);
    f._XAOZS = {"005016", "005013"};
    f.OZS2LB(lb);
    // The terms were given as 6 then 3, yet the selection reads in list order and the caret moves
    // to the first marked line.
    EXPECT_EQ(lb.selectedItems(), (std::vector<int>{3, 6}));
    EXPECT_EQ(lb.caret(), 3);
    lb.selectItem(8, true);
    f.LB2OZS(lb);
    // Taking over replaces the terms with the selection in list order, so the earlier order 6, 3
    // is gone.
    EXPECT_EQ(f._XAOZS, (std::vector<std::string>{"005013", "005016", "005018"}));
}

}  // namespace
}  // namespace cables_test

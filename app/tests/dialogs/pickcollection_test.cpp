// The collection pick dialog: the remembered position per tag, OK, one
// click, Cancel, and an empty list.
#include "app/dialogs/pickcollection.h"

#include "app/tests/lang_testenv.h"
#include "app/values/oydefaults.h"

using namespace tamo::app;
using namespace lang_test;
using tamo::Value;
namespace gt = tamo::gui::test;

namespace {

// Gives every test its own defaults store, held by the application object, so a position
// remembered in one test can't reach the next.
class PickCollection : public LangEnv {
protected:
    void SetUp() override {
        // The base creates setup, from which the store is built, so it has to run first.
        LangEnv::SetUp();
        setup->_XODEFAULTS = std::make_unique<OYDEFAULTS>(setup.get());
    }
    OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    // Reads back what the dialog left under the tag. A stored value that isn't a number gives 0,
    // which is no valid position.
    int remembered() { return static_cast<int>(store().GETDEFAULT("DWGMAN_PROTO", Value(1)).numberOr(0)); }
    const std::vector<std::string> five{"A0", "A1", "A2", "A3", "A4"};
};

}  // namespace

TEST_F(PickCollection, RememberedPositionSelectsItsEntry) {
    // Positions count from 1. With five entries 5 is the last valid one, while 7 and 0 lie outside
    // 1 to 5 and fall back to 1.
    struct Case {
        int stored, expected;
    } cases[] = {{3, 3}, {5, 5}, {7, 1}, {0, 1}};
    for (const auto& c : cases) {
        store().SETDEFAULT("DWGMAN_PROTO", Value(c.stored));
        PICKCOLLECTIONDIALOG dlg(nullptr, false, five, "DWGMAN_PROTO");
        EXPECT_EQ(dlg.get<tamo::gui::ListBox>("LBCOLLECTION").currentItemNo(), c.expected) << c.stored;
        EXPECT_TRUE(dlg.get<tamo::gui::Button>("PBOK").isEnabled());
    }
}

TEST_F(PickCollection, OkStoresPositionAndEntry) {
    gt::onDialog("PICKCOLLECTIONDIALOG", [](tamo::gui::Dialog& d) {
        // Position 4 is "A3", because positions start at 1 and the entry names at 0.
        d.get<tamo::gui::ListBox>("LBCOLLECTION").setCurrentItemNo(4);
        d.press("PBOK");
    });
    PICKCOLLECTIONDIALOG dlg(nullptr, false, five, "DWGMAN_PROTO");
    dlg.CAPTION("Prototyp wählen");
    dlg.SHOW();
    EXPECT_EQ(dlg.caption(), "Prototyp wählen");
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCITEM, "A3");
    EXPECT_EQ(remembered(), 4);
}

TEST_F(PickCollection, OneClickPicks) {
    gt::onDialog("PICKCOLLECTIONDIALOG", [](tamo::gui::Dialog& d) {
        auto& lb = d.get<tamo::gui::ListBox>("LBCOLLECTION");
        lb.setCurrentItemNo(2);
        // No button is pressed here, so the result 0, the item and the stored 2 can come only from
        // this event.
        lb.notify(tamo::gui::Event::SelectionChanged);
    });
    PICKCOLLECTIONDIALOG dlg(nullptr, false, five, "DWGMAN_PROTO");
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCITEM, "A1");
    EXPECT_EQ(remembered(), 2);
}

TEST_F(PickCollection, CancelLeavesItemEmptyAndPositionUnchanged) {
    // 3 differs from the fallback 1 in remembered(), so an untouched position can be told from a
    // lost one.
    store().SETDEFAULT("DWGMAN_PROTO", Value(3));
    gt::onDialog("PICKCOLLECTIONDIALOG", [](tamo::gui::Dialog& d) { d.press("PBCANCEL"); });
    PICKCOLLECTIONDIALOG dlg(nullptr, false, five, "DWGMAN_PROTO");
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 2);
    EXPECT_TRUE(dlg._XCITEM.empty());
    EXPECT_EQ(remembered(), 3);
}

TEST_F(PickCollection, NoEntriesDisablesOk) {
    // Starts as true so that the check after SHOW fails if the handler never ran.
    bool endedByOk = true;
    gt::onDialog("PICKCOLLECTIONDIALOG", [&](tamo::gui::Dialog& d) {
        EXPECT_FALSE(d.get<tamo::gui::Button>("PBOK").isEnabled());
        // Called directly, past the disabled button: the method itself must refuse to end the
        // dialog when nothing is selected.
        static_cast<PICKCOLLECTIONDIALOG&>(d).PBOK();
        endedByOk = d.isEnded();
        // Comes after isEnded() was read, since this press ends the dialog and lets SHOW return.
        d.press("PBCANCEL");
    });
    PICKCOLLECTIONDIALOG dlg(nullptr, false, {}, "DWGMAN_PROTO");
    dlg.SHOW();
    EXPECT_FALSE(endedByOk);
    EXPECT_EQ(dlg._XSIRC, 2);
    EXPECT_TRUE(dlg._XCITEM.empty());
}

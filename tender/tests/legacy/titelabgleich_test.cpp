// Reconciling the positions of titles that no longer exist: the decision per
// orphaned title (move into a title or delete) as AMATCHLIST collects it.
#include "tender/legacy/titelabgleich.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

class TitelAbgleichTest : public tender_test::TenderEnv {
protected:
    const TitleList orphans = {makeTitleEntry(0, 4, "Kabel alt", ""), makeTitleEntry(0, 7, "Leuchten alt", "innen"),
                               makeTitleEntry(3, 0, "Schalter alt", "")};
    const TitleList titles = {makeTitleEntry(0, 1, "Kabel und Leitungen", ""),
                              makeTitleEntry(0, 2, "Beleuchtungsanlagen", "Innen- und Außenbeleuchtung")};
    static void select(gui::Dialog& d, const char* list, int no) {
        auto& lb = d.get<gui::ListBox>(list);
        lb.setCurrentItemNo(no);
        lb.notify(gui::Event::SelectionChanged);
    }
    static bool moveShown(const gui::Dialog& d) { return d.get<gui::Button>("THERADIOBUTTON1").isChecked(); }
    static bool deleteShown(const gui::Dialog& d) { return d.get<gui::Button>("THERADIOBUTTON2").isChecked(); }
    static const gui::ListBox& titleList(const gui::Dialog& d) { return d.get<gui::ListBox>("THELISTBOX2"); }
};

TEST_F(TitelAbgleichTest, OpensOnTheFirstOrphanMovedIntoTheFirstTitle) {
    TITELABGLEICHDIALOG dlg(nullptr, orphans, titles);
    EXPECT_EQ(dlg.AMATCHLIST, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(dlg.IRC, 2);
    const auto& orphanList = dlg.get<gui::ListBox>("THELISTBOX1");
    ASSERT_EQ(orphanList.itemCount(), 3);
    EXPECT_EQ(orphanList.itemText(2), "  \t 7\tLeuchten alt\tinnen");
    EXPECT_EQ(orphanList.currentItemNo(), 1);
    EXPECT_TRUE(moveShown(dlg));
    EXPECT_FALSE(deleteShown(dlg));
    EXPECT_TRUE(titleList(dlg).isEnabled());
    EXPECT_EQ(titleList(dlg).currentItemNo(), 1);
    EXPECT_EQ(titleList(dlg).itemCount(), 2);
    EXPECT_TRUE(dlg.get<gui::Button>("THERADIOBUTTON1").isEnabled());
    EXPECT_FALSE(dlg.window()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    dlg.show();
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    EXPECT_TRUE(dlg.savePng((dir / "TITELABGLEICHDIALOG.png").string()));
}

TEST_F(TitelAbgleichTest, DecisionsKeptPerOrphan) {
    TITELABGLEICHDIALOG dlg(nullptr, orphans, titles);
    select(dlg, "THELISTBOX1", 2);
    dlg.press("THERADIOBUTTON2");
    EXPECT_EQ(dlg.AMATCHLIST, (std::vector<int>{1, 0, 1}));
    select(dlg, "THELISTBOX1", 3);
    select(dlg, "THELISTBOX2", 2);
    EXPECT_EQ(dlg.AMATCHLIST, (std::vector<int>{1, 0, 2}));
    select(dlg, "THELISTBOX1", 1);
    EXPECT_TRUE(moveShown(dlg));
    EXPECT_EQ(titleList(dlg).currentItemNo(), 1);
    // Back to the second: "Löschen" with the title list disabled and unselected.
    select(dlg, "THELISTBOX1", 2);
    EXPECT_TRUE(deleteShown(dlg));
    EXPECT_FALSE(moveShown(dlg));
    EXPECT_FALSE(titleList(dlg).isEnabled());
    EXPECT_EQ(titleList(dlg).currentItemNo(), 0);
    EXPECT_TRUE(titleList(dlg).selectedItems().empty());
    select(dlg, "THELISTBOX1", 3);
    EXPECT_EQ(titleList(dlg).currentItemNo(), 2);
}

TEST_F(TitelAbgleichTest, SwitchingBackToMoveSelectsTheFirstTitle) {
    TITELABGLEICHDIALOG dlg(nullptr, orphans, titles);
    select(dlg, "THELISTBOX2", 2);
    EXPECT_EQ(dlg.AMATCHLIST[0], 2);
    dlg.press("THERADIOBUTTON2");
    EXPECT_EQ(dlg.AMATCHLIST[0], 0);
    dlg.press("THERADIOBUTTON1");
    EXPECT_EQ(dlg.AMATCHLIST[0], 1);
    EXPECT_TRUE(titleList(dlg).isEnabled());
    EXPECT_EQ(titleList(dlg).currentItemNo(), 1);
}

TEST_F(TitelAbgleichTest, EmptyTitleListDisablesMoving) {
    TITELABGLEICHDIALOG dlg(nullptr, orphans, {});
    EXPECT_FALSE(dlg.get<gui::Button>("THERADIOBUTTON1").isEnabled());
    EXPECT_EQ(dlg.AMATCHLIST, (std::vector<int>{1, 1, 1}));
    dlg.press("THERADIOBUTTON2");
    EXPECT_EQ(dlg.AMATCHLIST, (std::vector<int>{0, 1, 1}));
    // Nothing to reconcile: no decision and nothing to select.
    TITELABGLEICHDIALOG none(nullptr, {}, titles);
    EXPECT_TRUE(none.AMATCHLIST.empty());
    none.press("THERADIOBUTTON2");
    EXPECT_TRUE(none.AMATCHLIST.empty());
}

TEST_F(TitelAbgleichTest, EndCodes) {
    struct Case {
        const char* name;
        void (*act)(gui::Dialog&);
        int irc;
    } cases[] = {
        {"OK", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); }, 0},
        {"Escape", [](gui::Dialog& d) { d.pressEscape(); }, 3},
        {"end without result", [](gui::Dialog& d) { static_cast<TITELABGLEICHDIALOG&>(d).ENDDIALOG(); }, 3},
    };
    for (const Case& c : cases) {
        TITELABGLEICHDIALOG dlg(nullptr, orphans, titles);
        gt::onDialog("TITELABGLEICHDIALOG", c.act);
        EXPECT_EQ(dlg.execModal(), c.irc) << c.name;
        EXPECT_EQ(dlg.IRC, c.irc) << c.name;
        gt::removeDialogHandler("TITELABGLEICHDIALOG");
    }
}

}  // namespace

/*
 * Checks the report list of a dialog and the free functions around it: text table, selection,
 * inserting and keys. The lists are adopted by small dialogs that stand for the owner; a key sent
 * to a list is passed on to the owner, and the interfaces the owner implements decide what can be
 * called there. Items are numbered from 1, and 0 stands for none in focus and current item alike.
 */
#include "app/ui/oxlv.h"

#include "common/error.h"

#include "app/tests/views_testutil.h"

#include <string>
#include <vector>

using namespace tamo;
using tamo::app::OXLV;
using tamo::app::OXLVHK;
using tamo::gui::KeyEvent;
using tamo::gui::ListViewColumn;
using tamo::gui::ListViewItem;

namespace {

class PlainOwner : public gui::Dialog {
public:
    PlainOwner() : gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

// Records what its lists ask of it, in order.
class KeysOwner : public gui::Dialog, public app::ListKeysOwner, public app::ClipboardButtonsOwner {
public:
    KeysOwner() : gui::Dialog(nullptr, "VIEWSTESTWIN") {}
    std::vector<std::string> calls;
    void DISPATCHLVS(const std::string& list) override { calls.push_back("DISPATCHLVS " + list); }
    void PBCOPY() override { calls.push_back("PBCOPY"); }
    void PBPASTE() override { calls.push_back("PBPASTE"); }
    void PBCUT() override { calls.push_back("PBCUT"); }
    void PBDEL() override { calls.push_back("PBDEL"); }
};

ListViewItem row(const std::string& nr, const std::string& text) {
    ListViewItem it;
    it.texts["NR"] = nr;
    it.texts["TEXT"] = text;
    return it;
}

void fillNumbers(gui::ListView& lv, int n) {
    lv.deleteAll();
    for (int i = 1; i <= n; ++i) lv.addItem(row(std::to_string(i), "Item " + std::to_string(i)));
}

class OxlvTest : public views_test::ViewsTest {};

}  // namespace

TEST_F(OxlvTest, AsciiTableGivesExactLines) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    lv.ADDCOLUMN({"NR", "Nr", 40, 1});
    lv.ADDCOLUMN({"TEXT", "Text", 80, 0});
    lv.addItem(row("1", "Kabel"));
    lv.addItem(row("12", "Leitung"));

    // A column is as wide as its longest heading or cell, 2 and 7 here ("12" and "Leitung"), plus
    // a blank behind it. NR is right-aligned, so 1 gets a leading blank.
    EXPECT_EQ(lv.CREATEASCIITAB(),
              (std::vector<std::string>{"Nr Text    ", "-- ------- ", " 1 Kabel   ", "12 Leitung "}));
    EXPECT_EQ(lv.CREATEASCIITAB(1),
              (std::vector<std::string>{"Nr Text    ", "-- ------- ", " 1 Kabel   ", "-- ------- ", "12 Leitung "}));
}

TEST_F(OxlvTest, AsciiTableEdges) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    // Without columns: two empty lines plus one per item.
    lv.addItem(row("1", "x"));
    lv.addItem(row("2", "y"));
    EXPECT_EQ(lv.CREATEASCIITAB(), (std::vector<std::string>{"", "", "", ""}));

    lv.deleteAll();
    lv.ADDCOLUMN({"NR", "Nr", 40, 1});
    lv.ADDCOLUMN({"TEXT", "Bezeichnung", 80, 0});
    EXPECT_EQ(lv.CREATEASCIITAB(), (std::vector<std::string>{"Nr Bezeichnung ", "-- ----------- "}));

    // Widths count characters, trimmed texts; a text with blanks is cut to the width.
    lv.addItem(row("  7  ", "Größe"));
    auto lines = lv.CREATEASCIITAB();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Nr Bezeichnung ");
    // For the width the text counts trimmed, so the first column stays 2 wide, but the untrimmed "
    // 7  " is cut to it and leaves two blanks. Größe counts as 5 characters although it has more
    // bytes, so 6 blanks fill it up to 11.
    EXPECT_EQ(lines[2], "   Größe       ");
}

TEST_F(OxlvTest, CurrentItemNoReadsFirstSelectedAndWriteLeavesOne) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    lv.ADDCOLUMN({"NR", "Nr", 40, 1});
    fillNumbers(lv, 12);
    EXPECT_EQ(lv.CURRENTITEMNO(), 0);
    lv.SELECTITEM(5);
    lv.SELECTITEM(9);
    // Items 5 and 9 are both selected, as SELECTITEM adds to the selection; reading gives 5, while
    // writing 3 replaces both and moves the focus.
    EXPECT_EQ(lv.CURRENTITEMNO(), 5);
    lv.CURRENTITEMNO(3);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});
    EXPECT_EQ(lv.focusedItem(), 3);
    // Out of range: nothing happens.
    lv.SELECTITEM(0);
    lv.SELECTITEM(13);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});
    EXPECT_FALSE(lv.GETITEMBYINDEX(13).has_value());
    EXPECT_FALSE(app::SELECTLVITEM(0, lv));
    EXPECT_FALSE(app::SELECTLVITEM(13, lv));
    EXPECT_TRUE(app::SELECTLVITEM(12, lv));
}

TEST_F(OxlvTest, SelectionSurvivesRefill) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    lv.ADDCOLUMN({"NR", "Nr", 40, 1});
    fillNumbers(lv, 10);
    // Before any push, pop only clears.
    lv.SELECTITEM(2);
    lv.POPSELECTED();
    EXPECT_TRUE(lv.selectedItems().empty());

    lv.SELECTITEM(4);
    lv.SELECTITEM(7);
    EXPECT_TRUE(lv.PUSHSELECTED());
    // The refill throws the selection away, and positions 4 and 7 still exist among the 8 new
    // items. The pop drops item 1, selects the remembered positions and leaves the focus on the
    // last of them.
    fillNumbers(lv, 8);  // other items now, selection gone
    lv.SELECTITEM(1);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    EXPECT_TRUE(lv.POPSELECTED());
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{4, 7}));
    EXPECT_EQ(lv.focusedItem(), 7);
    EXPECT_EQ(lv.rememberedSelection(), (std::vector<int>{4, 7}));
    EXPECT_EQ(lv.GETSELECTEDITEMS().size(), 2u);
    EXPECT_EQ(lv.GETSELECTEDITEMS()[0].text("NR"), "4");
}

TEST_F(OxlvTest, DeselectAllKeepsFocusOfUnselectedItem) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    lv.ADDCOLUMN({"NR", "Nr", 40, 1});
    fillNumbers(lv, 5);
    lv.selectItem(2);
    lv.selectItem(4);
    lv.setFocusedItem(5);  // focused, not selected
    EXPECT_TRUE(lv.DESELECTALL());
    EXPECT_TRUE(lv.selectedItems().empty());
    // The focus goes if it lay on a selected item: 5 was not selected and keeps it, 3 below was
    // and loses it. The free function further down clears it even from an unselected item.
    EXPECT_EQ(lv.focusedItem(), 5);

    lv.selectItem(3);  // focused and selected
    lv.DESELECTALL();
    EXPECT_EQ(lv.focusedItem(), 0);

    lv.selectItem(1);
    lv.setFocusedItem(5);
    EXPECT_TRUE(app::DESELECTLVITEMS(lv));
    EXPECT_TRUE(lv.selectedItems().empty());
    EXPECT_EQ(lv.focusedItem(), 0);
}

TEST_F(OxlvTest, SdkInsertShowsValueWhereTextIsEmpty) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    lv.ADDCOLUMN({"NR", "Nr", 40, 1});
    lv.ADDCOLUMN({"TEXT", "Text", 80, 0});
    app::SDKADDITEM(lv, row("1", "a"));
    ListViewItem v;
    v.values["NR"] = std::string("  42 ");
    v.texts["TEXT"] = "b";
    // Inserting behind position 0 puts the item first and moves the earlier one to 2. The empty
    // text is filled from the value, trimmed, while the stored value keeps its blanks.
    EXPECT_TRUE(app::SDKINSERTITEM(lv, v, 0));
    EXPECT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.text(1, "NR"), "42");
    EXPECT_EQ(lv.text(2, "NR"), "1");
    ASSERT_NE(lv.itemRef(1)->columnValue("NR"), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*lv.itemRef(1)->columnValue("NR")), "  42 ");
}

TEST_F(OxlvTest, KeyReleaseReachesDispatchLvsOnlyWhenOffered) {
    KeysOwner dlg;
    auto& lv = dlg.adopt<OXLV>("LVITEMS");
    EXPECT_TRUE(lv.ownerHandlesKeys());
    lv.sendKey({KeyEvent::KeyDown, 40});
    EXPECT_TRUE(dlg.calls.empty());
    lv.sendKey({KeyEvent::KeyUp, 40});
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"DISPATCHLVS LVITEMS"});

    PlainOwner plain;
    auto& lv2 = plain.adopt<OXLV>("LVITEMS");
    EXPECT_FALSE(lv2.ownerHandlesKeys());
    lv2.sendKey({KeyEvent::KeyUp, 40});  // nothing to call, nothing fails
}

TEST_F(OxlvTest, ClipboardKeysPressOwnerButtons) {
    KeysOwner dlg;
    auto& lv = dlg.adopt<OXLVHK>("LVITEMS");
    // Ctrl with a letter arrives as the control character of its place in the alphabet, so C is 3,
    // V is 22 and X is 24; the button is pressed on this character.
    KeyEvent ctrlC{KeyEvent::Char, 0, 3};
    ctrlC.ctrl = true;
    lv.sendKey(ctrlC);
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"PBCOPY"});  // once, on the character

    dlg.calls.clear();
    KeyEvent ctrlV{KeyEvent::Char, 0, 22};
    ctrlV.ctrl = true;
    lv.sendKey(ctrlV);
    KeyEvent ctrlX{KeyEvent::Char, 0, 24};
    ctrlX.ctrl = true;
    lv.sendKey(ctrlX);
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"PBPASTE", "PBCUT"}));

    dlg.calls.clear();
    // Pressing and releasing gives one PBDEL, and the release also goes on to DISPATCHLVS, after
    // the button.
    lv.sendKey({KeyEvent::KeyDown, 46});
    lv.sendKey({KeyEvent::KeyUp, 46});
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"PBDEL", "DISPATCHLVS LVITEMS"}));
}

TEST_F(OxlvTest, ClipboardListWithoutOwnerButtonsFails) {
    PlainOwner dlg;
    auto& lv = dlg.adopt<OXLVHK>("LVITEMS");
    KeyEvent del{KeyEvent::KeyUp, 46};
    // The missing buttons matter when a clipboard key comes in: adopting the list works, this key
    // throws, and another key returns false without needing them.
    EXPECT_THROW(lv.DISPATCH(del), tamo::Error);
    KeyEvent other{KeyEvent::KeyUp, 40};
    EXPECT_FALSE(lv.DISPATCH(other));
}

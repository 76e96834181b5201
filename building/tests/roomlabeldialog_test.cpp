// The multi-line label dialog: marks, preview, OK and Abbruch.
#include "building/roomlabeldialog.h"

#include "objects/tests/docman_fixture.h"
#include "platform/gui/controls.h"

namespace tamo::building {
namespace {

using namespace docman_test;

// Drives the label dialog through its handlers and controls: a test builds it from a list of
// lines, selects rows, calls the button methods and reads the outcome. The marks decide which
// lines are joined, with a blank between them, into the preview. OK takes the preview's text as it
// stands into _XCTEXT, so typed text counts until a later mark change rebuilds it.
class RoomLabelTest : public DocManTest {
protected:
    static std::string preview(OB3MANMTEXTDIALOG& d) { return d.get<gui::Edit>("SLEPREVIEW").text(); }
    // Row numbers start at 1. The old selection is dropped first, so the rows given are the whole
    // selection, and an empty list selects nothing. DISPATCHLVS then lets the dialog react before
    // a test reads its buttons.
    static void select(OB3MANMTEXTDIALOG& d, std::vector<int> rows) {
        auto& lv = d.get<app::OXLV>("LVLINES");
        lv.deselectAll();
        for (int no : rows) lv.selectItem(no);
        d.DISPATCHLVS("LVLINES");
    }
};

const std::vector<std::string> kThreeLines = {"Raum 1.01", "Buero", "Nord"};

TEST_F(RoomLabelTest, MarksGiveTheLabel) {
    struct Case {
        const char* name;
        std::function<void(OB3MANMTEXTDIALOG&)> act;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](OB3MANMTEXTDIALOG&) {}, "Raum 1.01 Buero Nord"},
        {"middle unmarked",
         [](OB3MANMTEXTDIALOG& d) {
             select(d, {2});
             d.PBUNMARK();
         },
         "Raum 1.01 Nord"},
        {"unmark all", [](OB3MANMTEXTDIALOG& d) { d.PBUNMARKALL(); }, ""},
        {"unmark all, mark the last",
         [](OB3MANMTEXTDIALOG& d) {
             d.PBUNMARKALL();
             select(d, {3});
             d.PBMARK();
         },
         "Nord"},
        {"unmark all, mark all",
         [](OB3MANMTEXTDIALOG& d) {
             d.PBUNMARKALL();
             d.PBMARKALL();
         },
         "Raum 1.01 Buero Nord"},
        {"typed text kept on OK", [](OB3MANMTEXTDIALOG& d) { d.get<gui::Edit>("SLEPREVIEW").setText("Besprechung"); },
         "Besprechung"},
        {"typed text replaced by a mark change",
         [](OB3MANMTEXTDIALOG& d) {
             // Unmarking row 1 rebuilds the preview from rows 2 and 3, so "Besprechung" gives way
             // to "Buero Nord".
             d.get<gui::Edit>("SLEPREVIEW").setText("Besprechung");
             select(d, {1});
             d.PBUNMARK();
         },
         "Buero Nord"},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, as marks and typed text would otherwise carry over into the
        // next one.
        OB3MANMTEXTDIALOG d(nullptr, false, kThreeLines);
        c.act(d);
        d.PBOK();
        EXPECT_EQ(d._XSIRC, 0) << c.name;
        EXPECT_EQ(d._XCTEXT, c.label) << c.name;
        // The status stays CANCEL even after OK; the outcome lies in _XSIRC and _XCTEXT.
        EXPECT_EQ(d.statusToSend(), "CANCEL") << c.name;
    }
}

TEST_F(RoomLabelTest, OpensMarkedWithTheFirstLineSelected) {
    OB3MANMTEXTDIALOG d(nullptr, false, kThreeLines);
    const auto& lv = d.get<app::OXLV>("LVLINES");
    ASSERT_EQ(lv.itemCount(), 3);
    for (int no = 1; no <= 3; ++no) EXPECT_EQ(lv.itemRef(no)->image, OB3MANMTEXTDIALOG::KMARKED);
    // The selected first row is why PBMARK and PBUNMARK are enabled before a click.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    EXPECT_EQ(lv.column(2).caption, "Zeile");
    EXPECT_EQ(preview(d), "Raum 1.01 Buero Nord");
    EXPECT_TRUE(d.control("PBMARK")->isEnabled());
    EXPECT_TRUE(d.control("PBUNMARK")->isEnabled());
    select(d, {2});
    d.PBUNMARK();
    EXPECT_EQ(lv.itemRef(2)->image, OB3MANMTEXTDIALOG::KUNMARKED);
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/OB3MANMTEXTWIN.png";
    sfs::create_directories(sfs::path(png).parent_path());
    EXPECT_TRUE(d.savePng(png));
}

TEST_F(RoomLabelTest, NoSelectionDisablesMarkAndUnmark) {
    OB3MANMTEXTDIALOG d(nullptr, false, kThreeLines);
    select(d, {});
    EXPECT_FALSE(d.control("PBMARK")->isEnabled());
    EXPECT_FALSE(d.control("PBUNMARK")->isEnabled());
    // Marking or unmarking all rows needs no selection.
    EXPECT_TRUE(d.control("PBMARKALL")->isEnabled());
    EXPECT_TRUE(d.control("PBUNMARKALL")->isEnabled());
    select(d, {1, 3});
    EXPECT_TRUE(d.control("PBMARK")->isEnabled());
}

TEST_F(RoomLabelTest, CancelGivesTwoAndAnEmptyLabel) {
    OB3MANMTEXTDIALOG d(nullptr, false, kThreeLines);
    d.press("PBCANCEL");
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d._XCTEXT, "");
}

TEST_F(RoomLabelTest, NoLinesOpenAnEmptyList) {
    // Without rows there is nothing to select, so PBMARK is off, yet OK still ends with an empty
    // label.
    OB3MANMTEXTDIALOG d(nullptr, false, {});
    EXPECT_EQ(d.get<app::OXLV>("LVLINES").itemCount(), 0);
    EXPECT_EQ(preview(d), "");
    EXPECT_FALSE(d.control("PBMARK")->isEnabled());
    d.PBOK();
    EXPECT_EQ(d._XCTEXT, "");
}

}  // namespace
}  // namespace tamo::building

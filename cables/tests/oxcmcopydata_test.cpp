// Copying a line's cables from another drawing into the current one.
#include <cerrno>

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

#include "app/ui/promptdlg.h"
#include "cables/tests/enginefixture.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"

namespace cables_test {
namespace {

class CopyLine : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each row gives drawing, system, line and number. XX-0009 is not in the drawing list, and
        // 0301 is a line outside 0102, so neither may turn up in a copy.
        rows({{"IN-0001", "005", "0102", "0001"},
              {"IN-0002", "005", "0102", "0002"},
              {"IN-0001", "005", "010201", "0001"},
              {"XX-0009", "005", "0102", "0003"},
              {"IN-0001", "005", "0301", "0001"}});
    }
    // The key of an item is the system number with the line behind it: "0102" becomes "0050102".
    classification::OYOB item(const std::string& oz) {
        return classification::OYOB(cablingSystems_->GETOSYSTEMBYINDEX(1), "005" + oz);
    }
    // Picks the drawing of that logical name in the picker.
    void pick(const std::string& name) {
        // The handler runs later, when COPYDATA opens the picker, so the name is captured by
        // value. Items count from 1.
        gui::test::onDialog("OXPICKDWGDIALOG", [name, this](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBDWGS");
            offered_.clear();
            for (int i = 1; i <= lb.itemCount(); ++i) offered_.push_back(cmTrimForTest(lb.itemText(i)));
            for (int i = 1; i <= lb.itemCount(); ++i)
                if (lb.itemText(i).find(name) != std::string::npos) lb.setCurrentItemNo(i);
            d.press("PBOK");
        });
    }
    std::vector<std::string> offered_;
};

TEST_F(CopyLine, CopiesTheLineAndItsSubLinesFromThePickedDrawing) {
    auto e = engine("IN-0003");
    // The drawing must be in the list before it can be looked up as the current one.
    e->_XODWGS->ADDDWG(drawing("IN-0003"));
    e->_XODWG = e->_XODWGS->SEEKDWGLOGICAL("IN-0003");
    pick("IN-0001");
    // The target comes first, then the source. The start of the line number is exchanged and the
    // rest kept, so 0102 becomes 0105 and 010201 becomes 010501; the cable numbers stay as they
    // are.
    EXPECT_TRUE(e->COPYDATA(0, item("0105"), item("0102")));
    EXPECT_EQ(offered_.size(), 2u);  // IN-0001 and IN-0002; the unknown drawing is not offered
    const auto all = table();
    // Five rows from the setup and the two copies, which stand at the end.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[5].dwg + " " + all[5].line + " " + all[5].knr, "IN-0003 0105 0001");
    EXPECT_EQ(all[6].dwg + " " + all[6].line + " " + all[6].knr, "IN-0003 010501 0001");
}

// A copy that cannot be written ends the copying with the box naming the
// cable; the progress window is gone by then, and the rows stand as before.
TEST_F(CopyLine, AFailedWriteEndsWithTheBoxAndNoProgressWindow) {
    auto e = engine("IN-0003");
    e->_XODWGS->ADDDWG(drawing("IN-0003"));
    e->_XODWG = e->_XODWGS->SEEKDWGLOGICAL("IN-0003");
    pick("IN-0001");
    // Unanswered, the box calls the failure handler while it is up.
    std::vector<std::string> boxes;
    // Starting at -1 keeps apart a handler that never ran from one that found no visible progress
    // window.
    int promptsShown = -1;
    gui::test::setFailureHandler([&](const std::string& what) {
        boxes.push_back(what);
        promptsShown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<app::PROMPTDIALOG*>(gui::Dialog::fromWindow(w)) && w->isVisible()) ++promptsShown;
    });
    // Switched on only now, so that setting up the engine and drawings is not hit, and cleared
    // before the table is read again.
    fs::failCalls(ENOSPC, 1, -1);
    EXPECT_FALSE(e->COPYDATA(0, item("0105"), item("0102")));
    fs::clearFault();
    (void)fs::takeWriteFailure();
    ASSERT_EQ(boxes.size(), 1u);
    for (const char* named : {"0102", "CMDATA.DBF", "Der Datenträger ist voll."})
        EXPECT_NE(boxes[0].find(named), std::string::npos) << named << " in " << boxes[0];
    EXPECT_EQ(promptsShown, 0);
    EXPECT_EQ(table().size(), 5u);
}

TEST_F(CopyLine, RowsOfTheCurrentDrawingItselfAreSkipped) {
    // The current drawing is also the one picked. Nothing is left to copy, so the result is false
    // and the table keeps its five rows.
    auto e = engine("IN-0001");
    pick("IN-0001");
    EXPECT_FALSE(e->COPYDATA(0, item("0105"), item("0102")));
    EXPECT_EQ(table().size(), 5u);
}

TEST_F(CopyLine, NothingToCopy) {
    auto e = engine("IN-0002");
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(e->COPYDATA(0, item("0105"), item("09")));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Keine Kabeldaten zum Kopieren gefunden.");
    EXPECT_EQ(table().size(), 5u);
}

TEST_F(CopyLine, CancelledPickerChangesNothing) {
    auto e = engine("IN-0002");
    gui::test::onDialog("OXPICKDWGDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_FALSE(e->COPYDATA(0, item("0105"), item("0102")));
    EXPECT_EQ(table().size(), 5u);
}

}  // namespace
}  // namespace cables_test

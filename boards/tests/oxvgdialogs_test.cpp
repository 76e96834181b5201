// The consumer-class list dialog and the class property dialog.
#include <gtest/gtest.h>

#include <QDialog>

#include "app/values/exchangefile.h"
#include "board_fixture.h"
#include "boards/oxvgdialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace tamo::boards;
namespace gui = tamo::gui;

// The folder is created on each call because savePng writes into it; create_directories accepts a
// folder that already exists.
std::string classDlgPngDir() {
    const std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

// Runs the dialogs against an "OXV.INI" that holds four consumer classes, with the GUI test driver
// active, so that dialogs and message boxes opened inside a call are answered by handlers and
// queued answers instead of a user.
class ClassDialogs : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        gui::test::setActive(true);
        // The class sections are appended to the base text. If the fixture file cannot be read,
        // "<missing>" lands in the ini instead and the class counts in the tests fail.
        writeOxvIni(std::string(board_test::kOxvIni) +
                    tamo::fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/OXV_CLASSES.INI")
                        .value_or("<missing>"));
        // Snapshot of the release copy and the plain file joined together, an absent file counting
        // as empty. now() builds the same string, so content written to either file makes the two
        // differ.
        before = tamo::fs::readFile((md / "OXV.INI.R4.3").string()).value_or("") +
                 tamo::fs::readFile((md / "OXV.INI").string()).value_or("");
    }
    void TearDown() override {
        gui::test::reset();
        BoardEnv::TearDown();
    }
    std::string now() const {
        return tamo::fs::readFile((md / "OXV.INI.R4.3").string()).value_or("") +
               tamo::fs::readFile((md / "OXV.INI").string()).value_or("");
    }
    static void set(gui::Dialog& d, const char* name, const std::string& text) { d.get<gui::Edit>(name).setText(text); }
    static std::string errorLine(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }
    std::string before;
};

TEST_F(ClassDialogs, ListShowsTheClassesAndTheSelection) {
    OXVGDIALOG dlg(nullptr, false, 3);
    auto& lb = dlg.get<gui::ListBox>("LBTYPES");
    ASSERT_EQ(lb.itemCount(), 4);
    EXPECT_EQ(lb.currentItemNo(), 3);
    ASSERT_TRUE(dlg.selected());
    EXPECT_EQ(dlg.selected()->_XCDESCR, "Motoren");
    EXPECT_TRUE(dlg.get<gui::Button>("PBEDIT").isEnabled());
    EXPECT_TRUE(dlg.savePng(classDlgPngDir() + "/OXVGDIALOG.png"));
}

TEST_F(ClassDialogs, PropertyChecksPriorityNameAndFactors) {
    OXVGDIALOG dlg(nullptr, false, 2);
    std::vector<std::string> errors;
    bool hiddenFactor2 = false;
    std::string caption;
    // The handler runs inside dlg.PBEDIT(), while the property dialog is open. A refused PBOK
    // leaves the dialog open with its reason in ERRMSG, so one handler can walk through three
    // refusals and then the accepted input.
    gui::test::onDialog("OXVGPROPDIALOG", [&](gui::Dialog& d) {
        caption = d.caption();
        hiddenFactor2 = !d.control("SLEFACTOR2")->isVisible() && d.control("SLEFACTOR1")->isVisible();
        d.savePng(classDlgPngDir() + "/OXVGPROPDIALOG.png");
        set(d, "SLEPRIO", "-1");
        d.get<gui::Button>("PBOK").press();
        errors.push_back(errorLine(d));
        set(d, "SLEPRIO", "30");
        set(d, "SLENAME", " motoren ");
        // Class 2 is being edited and class 3 is called "Motoren". The comparison ignores case and
        // outer blanks, so " motoren " counts as a duplicate.
        d.get<gui::Button>("PBOK").press();
        errors.push_back(errorLine(d));
        set(d, "SLENAME", "Pumpen");
        set(d, "SLEFACTOR2", "200000");  // hidden, still checked
        d.get<gui::Button>("PBOK").press();
        errors.push_back(errorLine(d));
        set(d, "SLEFACTOR2", "1");
        d.get<gui::Button>("PBOK").press();
    });
    dlg.PBEDIT();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Ungueltiger Wert");
    EXPECT_EQ(errors[1], "Verbraucher-Klasse bereits definiert.");
    EXPECT_EQ(errors[2], "Ungueltiger Wert. (0-100000)");
    EXPECT_TRUE(hiddenFactor2);
    EXPECT_EQ(caption, "Verbraucher-Klasse Editieren");
    // types() counts from 0 and the list box from 1, so types()[1] and itemText(2) are the same
    // class 2. The list row must follow the edited name.
    EXPECT_EQ(dlg.OVGTYPES().types()[1]->_XCDESCR, "Pumpen");
    EXPECT_EQ(dlg.OVGTYPES().types()[1]->_XSIPRIO, 30);
    EXPECT_EQ(dlg.get<gui::ListBox>("LBTYPES").itemText(2), "Pumpen");
}

// The class dialogs open from the list, never for the CAD side: closing one
// writes no answer to the CAD side while the list is still open.
TEST_F(ClassDialogs, NewAndEditAnswerNothingToTheCadSide) {
    const std::string exchange = tamo::app::exchangeFilePath();
    // The file must be absent at the start, otherwise its presence after a pass would say nothing
    // about the dialogs.
    ASSERT_FALSE(std::filesystem::exists(exchange));
    for (const bool edit : {false, true}) {
        OXVGDIALOG dlg(nullptr, false, 2);
        // Starts as true so that the check below also fails when the handler never ran.
        bool forCad = true;
        gui::test::onDialog("OXVGPROPDIALOG", [&](gui::Dialog& d) {
            forCad = static_cast<OXVGPROPDIALOG&>(d).LCALLEDBYCAD();
            set(d, "SLENAME", "Pumpen");
            d.get<gui::Button>("PBOK").press();
        });
        // The first pass creates a class and the second edits class 2. Each pass has its own list
        // dialog that is never confirmed, so the name "Pumpen" is free again in the second one.
        edit ? dlg.PBEDIT() : dlg.PBNEW();
        EXPECT_FALSE(forCad) << edit;
        EXPECT_FALSE(std::filesystem::exists(exchange)) << edit;
    }
}

TEST_F(ClassDialogs, CancelAfterNewEditAndDeleteLeavesTheFileUnchanged) {
    OXVGDIALOG dlg(nullptr, false, 1);
    gui::test::onDialog("OXVGPROPDIALOG", [&](gui::Dialog& d) {
        set(d, "SLENAME", "Neu " + std::to_string(dlg.OVGTYPES().types().size()));
        d.get<gui::Button>("PBOK").press();
    });
    dlg.PBNEW();
    ASSERT_EQ(dlg.OVGTYPES().types().size(), 5u);
    // The new class is appended as entry 5 and selected, so PBDEL acts on it without a further
    // selection. After the deletion the selection falls back to the last remaining entry, 4.
    EXPECT_EQ(dlg.get<gui::ListBox>("LBTYPES").currentItemNo(), 5);
    // The question comes up inside PBDEL, so its answer has to be queued before the call.
    gui::test::queueAnswer(gui::IDYES);
    dlg.PBDEL();
    EXPECT_EQ(dlg.OVGTYPES().types().size(), 4u);
    EXPECT_EQ(dlg.get<gui::ListBox>("LBTYPES").currentItemNo(), 4);
    dlg.get<gui::Button>("PBCANCEL").press();
    EXPECT_EQ(dlg.endCode(), 2);
    EXPECT_EQ(now(), before);
}

TEST_F(ClassDialogs, DeletingTheOnlyEntryDisablesEditAndDelete) {
    std::string ini =
        tamo::fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/OXV_CLASSES.INI").value_or("");
    // Replaces the seven characters of "Types=4". The keys of classes 2 to 4 stay in the text, but
    // the count of 1 ends the reading after the first class.
    ini.replace(ini.find("Types=4"), 7, "Types=1");
    writeOxvIni(std::string(board_test::kOxvIni) + ini);
    OXVGDIALOG dlg(nullptr, false);
    // Answering no must keep the class; only the second round, answered yes, removes it.
    gui::test::queueAnswer(gui::IDNO);
    dlg.PBDEL();
    EXPECT_EQ(dlg.OVGTYPES().types().size(), 1u);
    gui::test::queueAnswer(gui::IDYES);
    dlg.PBDEL();
    EXPECT_TRUE(dlg.OVGTYPES().types().empty());
    EXPECT_FALSE(dlg.selected());
    EXPECT_FALSE(dlg.get<gui::Button>("PBEDIT").isEnabled());
    EXPECT_FALSE(dlg.get<gui::Button>("PBDEL").isEnabled());
    EXPECT_TRUE(dlg.get<gui::Button>("PBNEW").isEnabled());
    dlg.PBOK();
    EXPECT_EQ(dlg.endCode(), 0);
    // A new OXVGTYPES reads the ini again, which shows that OK saved the empty list and not just
    // closed the dialog.
    EXPECT_EQ(OXVGTYPES().types().size(), 0u);
}

}  // namespace

namespace {

TEST_F(ClassDialogs, ChoiceListStartsWithNone) {
    OXVGDIALOG dlg(nullptr, false);
    auto& lb = dlg.get<gui::ListBox>("LBTYPES");
    // TYPES2LB replaces what the dialog had put in the list: 4 old entries become 5, not 9. Entry
    // 1 is "<ohne>" with value "0", so entry n carries class id n-1, for example entry 4 the value
    // "3".
    OXVGTYPES().TYPES2LB(lb);
    ASSERT_EQ(lb.itemCount(), 5);
    EXPECT_EQ(lb.itemText(1), "<ohne>");
    EXPECT_EQ(lb.itemValue(1), "0");
    EXPECT_EQ(lb.itemValue(4), "3");
    // Without the class sections just the "<ohne>" entry is left.
    writeOxvIni(board_test::kOxvIni);
    OXVGTYPES().TYPES2LB(lb);
    EXPECT_EQ(lb.itemCount(), 1);
}

}  // namespace

// The text system, page setup and Word configuration dialogs: what they
// show from the settings, their checks and warnings, and what OK writes.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QDir>

#include "app/ui/laterdialog.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "results/output/textsysdlg.h"
#include "results/tests/textsys_fixture.h"

namespace textsys_test {
namespace {

using namespace tamo;
using namespace tamo::results;
namespace gt = tamo::gui::test;

// The folder is made first because saving needs it; mkpath also succeeds when it already exists,
// so the tests can call this in any order. A failed save marks the test as failed but lets it run
// on.
void shot(gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(d.savePng(dir + "/" + name + ".png"));
}

std::string text(const gui::Dialog& d, const std::string& edit) { return d.get<gui::Edit>(edit).text(); }

// The tests write their settings before they construct a dialog, since the expectations right
// after construction already see the stored values in the controls.
class TextSysDialogTest : public TextSysEnv {
protected:
    // The base goes first because the program's path is built from its root folder.
    void SetUp() override {
        TextSysEnv::SetUp();
        program_ = recordingProgram("viewer", (root / "unused.txt").string());
    }
    // Removes the handlers and registrations made in OpenedByNameForTheLightingDialog. It is done
    // here and not at the end of that test because TearDown also runs after a failed ASSERT, which
    // leaves the test body early.
    void TearDown() override {
        for (const char* c : {"TEXTSYSDIALOG", "PRINTSETUPDIALOG"}) {
            gt::removeDialogHandler(c);
            app::unregisterLaterDialog(c);
        }
        TextSysEnv::TearDown();
    }
    // Qt gives keyboard focus only to widgets of the active window, so without the activation the
    // tests on losing focus would see no field being left.
    static void show(gui::Dialog& d) {
        d.show();
        QApplication::setActiveWindow(d.window());
    }
    // The marker keeps a hidden line apart from a visible one with an empty caption.
    // PageSetupChecks reads the line without showing the dialog, so visibility here has to be that
    // of the control itself.
    std::string errorLine(const PRINTSETUPDIALOG& d) const {
        const auto* line = d.control("ERRMSG");
        return line->isVisible() ? line->caption() : std::string("(hidden)");
    }
    // A program that the checks behind OK accept, so tests that enter it expect no warning.
    std::string program_;
};

// One dialog takes two presses of OK: the first is refused because no NOTEPAD is found, the second
// passes once such a file lies on the search path. This also shows that a refusal leaves the
// dialog usable.
TEST_F(TextSysDialogTest, TextSystemShowsTheSettingsAndRefusesAMissingProgram) {
    TEXTSYSDIALOG dlg(nullptr);
    shot(dlg, "TEXTSYSDIALOG");
    EXPECT_EQ(dlg.caption(), "Textsystem konfigurieren");
    EXPECT_EQ(text(dlg, "THESINGLELINEEDIT1"), "NOTEPAD");
    // Items count from 1, so item 5 is the last of the five.
    const auto& cb = dlg.get<gui::ComboBox>("CBTEXTSYS");
    ASSERT_EQ(cb.itemCount(), 5);
    EXPECT_EQ(cb.itemText(1), "Winword 6");
    EXPECT_EQ(cb.itemText(5), "Anderes");
    EXPECT_EQ(cb.currentText(), "Anderes");

    // The answer has to be queued before the press, because the warning box opens and closes
    // inside press.
    gt::queueAnswer(gui::IDOK);
    dlg.press("PUSHBUTTON1");
    EXPECT_FALSE(dlg.isEnded());
    // Fatal, because the next lines index the first box.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Kann Textsystem \r\nNOTEPAD\r\nnicht finden.");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Warnung"), std::string::npos);
    // The refused press must not store even the default name shown in the edit.
    EXPECT_EQ(getIni("Textsystem", "EXEC"), "<none>");

    // A program of that name that starting it would find.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The content is irrelevant, but the file needs the execute permission, which owner_all
    // includes. Its folder goes to the front of PATH, so it is found before a program of the same
    // name elsewhere. The old PATH is held as a string of its own because setenv may invalidate
    // what getenv returned.
    projects_test::writeAll(bin / "NOTEPAD", "#!/bin/sh\n");
    stdfs::permissions(bin / "NOTEPAD", stdfs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // The search happens during this press, so PATH is changed just around it and put back before
    // the results are checked.
    dlg.press("PUSHBUTTON1");
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_EQ(getIni("Textsystem", "EXEC"), "NOTEPAD");
    // The kind is not stored as its item number: item 5, "Anderes", goes out as 0.
    EXPECT_EQ(getIni("WORD", "VERSION"), "0");
}

TEST_F(TextSysDialogTest, TextSystemKindAndProgramAsWritten) {
    // Item number and stored number differ: 11 is shown as item 4 and 0 as item 5, while 3 is item
    // 3. A stored 5 matches no item, so nothing is selected, and OK without a choice writes 0.
    // Choosing item 1 over a stored 3 writes 1.
    struct Case {
        const char* stored;
        int selected;  // item shown, 0 = none
        int choose;    // item chosen before OK, 0 = leave
        const char* written;
    } cases[] = {{"5", 0, 0, "0"}, {"11", 4, 0, "11"}, {"3", 3, 1, "1"}, {"0", 5, 2, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setIni("WORD", "VERSION", c.stored);
        // Set anew in each round, since the OK of the round before wrote the path with other
        // blanks.
        setIni("Textsystem", "EXEC", "  " + program_ + "  ");
        TEXTSYSDIALOG dlg(nullptr);
        auto& cb = dlg.get<gui::ComboBox>("CBTEXTSYS");
        EXPECT_EQ(cb.currentItemNo(), c.selected);
        EXPECT_EQ(text(dlg, "THESINGLELINEEDIT1"), program_) << "shown without surrounding blanks";
        if (c.choose) cb.setCurrentItemNo(c.choose);
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(" " + program_ + " ");
        dlg.press("PUSHBUTTON1");
        EXPECT_EQ(dlg.endCode(), 0);
        EXPECT_EQ(getIni("WORD", "VERSION"), c.written);
        // Written as typed; the check took it without the blanks.
        EXPECT_NE(projects_test::readAll(mainIni()).find("EXEC= " + program_ + " \r\n"), std::string::npos);
    }
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(TextSysDialogTest, TextSystemBrowseAndCancel) {
    setIni("Textsystem", "EXEC", "/old/prog");
    TEXTSYSDIALOG dlg(nullptr);
    // The file dialog takes its answer from this queue, so it is filled before the button is
    // pressed.
    gt::queueFileAnswer({"/opt/other prog"});
    dlg.press("PUSHBUTTON3");
    EXPECT_EQ(text(dlg, "THESINGLELINEEDIT1"), "/opt/other prog");
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    ASSERT_EQ(gt::fileRequests()[0].filters.size(), 1u);
    EXPECT_EQ(gt::fileRequests()[0].filters[0].second, "*") << "every file: programs carry no extension";
    // An empty answer stands for a file dialog left without a choice; the edit then keeps the path
    // picked before.
    gt::queueFileAnswer({});
    dlg.press("PUSHBUTTON3");
    EXPECT_EQ(text(dlg, "THESINGLELINEEDIT1"), "/opt/other prog");
    // The picked path has lived in the edit alone until now, so cancelling with end code 2 leaves
    // the stored program as it was.
    dlg.press("PUSHBUTTON2");
    EXPECT_EQ(dlg.endCode(), 2);
    EXPECT_EQ(getIni("Textsystem", "EXEC"), "/old/prog");
}

TEST_F(TextSysDialogTest, PageSetupChecks) {
    PRINTSETUPDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.caption(), "Druckseite einrichten");
    EXPECT_EQ(text(dlg, "THESINGLELINEEDIT1"), "0");
    EXPECT_EQ(text(dlg, "THESINGLELINEEDIT2"), "0");
    EXPECT_EQ(text(dlg, "THESINGLELINEEDIT3"), "63");
    EXPECT_EQ(errorLine(dlg), "(hidden)");
    // Margins pass from 0 to 20 and the page length passes at 1 and 99 but not at 0. Blanks around
    // a number are ignored, as " 20 " shows, while an empty field and letters are refused.
    struct Case {
        const char* edit;
        const char* value;
        const char* error;  // empty: passes
    } cases[] = {
        {"THESINGLELINEEDIT1", "21", "Ungültiger Wert für oberen Rand."},
        {"THESINGLELINEEDIT1", "0", ""},
        {"THESINGLELINEEDIT1", " 20 ", ""},
        {"THESINGLELINEEDIT1", "-1", "Ungültiger Wert für oberen Rand."},
        {"THESINGLELINEEDIT1", "", "Ungültiger Wert für oberen Rand."},
        {"THESINGLELINEEDIT2", "abc", "Ungültiger Wert für linken Rand."},
        {"THESINGLELINEEDIT2", "20", ""},
        {"THESINGLELINEEDIT3", "0", "Ungültiger Wert für Seitenlänge."},
        {"THESINGLELINEEDIT3", "1", ""},
        {"THESINGLELINEEDIT3", "99", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + "=" + c.value);
        // 5 passes in all three fields, so a message can only come from the value set next.
        for (const char* e : {"THESINGLELINEEDIT1", "THESINGLELINEEDIT2", "THESINGLELINEEDIT3"})
            dlg.get<gui::Edit>(e).setText("5");
        dlg.get<gui::Edit>(c.edit).setText(c.value);
        // The names are turned into strings because comparing two const char pointers would
        // compare addresses, not text.
        const bool passed = std::string(c.edit) == "THESINGLELINEEDIT1"   ? dlg.CHECKTMARGIN(false)
                            : std::string(c.edit) == "THESINGLELINEEDIT2" ? dlg.CHECKLMARGIN(false)
                                                                          : dlg.CHECKPAGELENGTH(false);
        EXPECT_EQ(passed, *c.error == 0);
        // The dialog is reused over the rounds, so a passing value must also hide the message of
        // the round before: 21 shows the line, the following 0 hides it.
        EXPECT_EQ(errorLine(dlg), *c.error ? c.error : "(hidden)");
    }
    // Two characters at most can be typed.
    auto& length = dlg.get<gui::Edit>("THESINGLELINEEDIT3");
    // Emptied first, or the field would have no room for the characters to come.
    length.setText("");
    // Sent one by one, as the limit is on typing: "1" and "0" fit, the last "0" is dropped.
    for (char ch : std::string("100")) length.sendChar(ch);
    EXPECT_EQ(length.text(), "10");
}

TEST_F(TextSysDialogTest, PageSetupFocusLostAndOk) {
    // Only two of the three values are stored; the left margin starts from its default.
    setIni("Textsystem", "TOPMARGIN", "2");
    setIni("Textsystem", "PAGELENGTH", "60");
    PRINTSETUPDIALOG dlg(nullptr);
    show(dlg);
    auto& top = dlg.get<gui::Edit>("THESINGLELINEEDIT1");
    auto& left = dlg.get<gui::Edit>("THESINGLELINEEDIT2");
    top.setFocus();
    // Setting the text alone is not what is tested here; the check runs when the focus moves to
    // the left margin on the next line.
    top.setText("abc");
    left.setFocus();
    EXPECT_EQ(errorLine(dlg), "Ungültiger Wert für oberen Rand.");
    EXPECT_TRUE(left.hasFocus()) << "leaving the edit does not pull the focus back";
    shot(dlg, "PRINTSETUPDIALOG");

    // OK checks again and, unlike merely leaving the field, puts the focus into the field at
    // fault. Nothing is stored for it.
    dlg.press("PUSHBUTTON1");
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_EQ(errorLine(dlg), "Ungültiger Wert für oberen Rand.");
    EXPECT_TRUE(top.hasFocus());
    EXPECT_EQ(getIni("Textsystem", "TOPMARGIN"), "2");

    top.setText("0");
    // The leading blank is dropped on writing, whereas the text system dialog stores its program
    // as typed.
    left.setText(" 5");
    dlg.press("PUSHBUTTON1");
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_EQ(getIni("Textsystem", "TOPMARGIN"), "0");
    EXPECT_EQ(getIni("Textsystem", "LEFTMARGIN"), "5");
    EXPECT_EQ(getIni("Textsystem", "PAGELENGTH"), "60");
}

// Leaving each field runs that field's own check: a bad value in it is
// named, while the other fields' values are left alone.
TEST_F(TextSysDialogTest, PageSetupFocusLostChecksTheFieldLeft) {
    struct Case {
        const char* edit;
        const char* value;
        const char* error;
    } cases[] = {
        {"THESINGLELINEEDIT1", "21", "Ungültiger Wert für oberen Rand."},
        {"THESINGLELINEEDIT2", "21", "Ungültiger Wert für linken Rand."},
        {"THESINGLELINEEDIT2", "abc", "Ungültiger Wert für linken Rand."},
        {"THESINGLELINEEDIT3", "0", "Ungültiger Wert für Seitenlänge."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + "=" + c.value);
        // A new dialog for each case, so no message or value carries over from the one before.
        PRINTSETUPDIALOG dlg(nullptr);
        show(dlg);
        auto& edit = dlg.get<gui::Edit>(c.edit);
        // The focus needs some other field to go to: the second edit when the first is tested,
        // otherwise the first.
        const char* other = std::string(c.edit) == "THESINGLELINEEDIT1" ? "THESINGLELINEEDIT2" : "THESINGLELINEEDIT1";
        edit.setFocus();
        edit.setText(c.value);
        dlg.get<gui::Edit>(other).setFocus();
        EXPECT_EQ(errorLine(dlg), c.error);
    }
    // A bad page length is not the left margin's business.
    PRINTSETUPDIALOG dlg(nullptr);
    show(dlg);
    // Set without giving this field the focus, so leaving it is not what could report the 0. Only
    // the left margin is left afterwards, and its 7 passes.
    dlg.get<gui::Edit>("THESINGLELINEEDIT3").setText("0");
    auto& left = dlg.get<gui::Edit>("THESINGLELINEEDIT2");
    left.setFocus();
    left.setText("7");
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setFocus();
    EXPECT_EQ(errorLine(dlg), "(hidden)");
}

TEST_F(TextSysDialogTest, PageSetupWriteFailureKeepsTheDialogOpen) {
    PRINTSETUPDIALOG dlg(nullptr);
    // A folder standing where the settings file goes.
    stdfs::remove(mainIni());
    // A folder of that name makes writing the file fail whatever rights the user has. The file has
    // to be removed first, as a folder cannot be created over it, and the dialog is already built,
    // so its values were read before.
    stdfs::create_directories(mainIni());
    gt::queueAnswer(gui::IDOK);
    dlg.press("PUSHBUTTON1");
    EXPECT_FALSE(dlg.isEnded());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("MVLT.INI"), std::string::npos);
}

TEST_F(TextSysDialogTest, WordConfiguration) {
    // Stored 11 and 0 belong to none of the buttons expected here and fall back to the first one,
    // so an OK without a change turns them into 1.
    struct Case {
        const char* stored;
        const char* pressed;
        const char* press;  // before OK, empty: leave
        const char* written;
    } cases[] = {{"11", "THERADIOBUTTON1", "", "1"},
                 {"0", "THERADIOBUTTON1", "", "1"},
                 {"2", "THERADIOBUTTON2", "", "2"},
                 {"3", "THERADIOBUTTON3", "THERADIOBUTTON2", "2"}};
    setIni("WORD", "PATH", "/old/word");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setIni("WORD", "VERSION", c.stored);
        CONFWORDDIALOG dlg(nullptr);
        if (std::string(c.stored) == "11") shot(dlg, "CONFWORDDIALOG");
        EXPECT_EQ(dlg.caption(), "Word für Windows konfigurieren");
        EXPECT_EQ(dlg.radioGroup("THERADIOBUTTONGROUP1")->checkedName(), c.pressed);
        EXPECT_EQ(text(dlg, "THESINGLELINEEDIT1"), "/old/word");
        if (*c.press) dlg.press(c.press);
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(" " + program_ + " ");
        dlg.press("PUSHBUTTON1");
        EXPECT_EQ(dlg.endCode(), 0);
        EXPECT_EQ(getIni("WORD", "VERSION"), c.written);
        // Looks at the raw file, because a value read back could hide a blank after the equals
        // sign.
        EXPECT_EQ(projects_test::readAll(mainIni()).find("PATH= "), std::string::npos) << "written trimmed";
        EXPECT_EQ(getIni("WORD", "PATH"), program_);
        // OK has just stored the program's path. The next round expects the old one again, and the
        // dialog after the loop needs a path that is not found.
        setIni("WORD", "PATH", "/old/word");
    }
    // A path that does not exist.
    CONFWORDDIALOG dlg(nullptr);
    gt::queueAnswer(gui::IDOK);
    dlg.press("PUSHBUTTON1");
    EXPECT_FALSE(dlg.isEnded());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Kann Textsystem \r\n/old/word\r\nnicht finden.");
    // After the refused OK the same dialog can still be cancelled.
    dlg.press("PUSHBUTTON2");
    EXPECT_EQ(dlg.endCode(), 2);
}

TEST_F(TextSysDialogTest, OpenedByNameForTheLightingDialog) {
    // Registers the dialogs under their names; showLaterDialog below opens them by name alone.
    installTextSystemDialogs();
    std::vector<std::string> seen;
    // The handler runs while the dialog is up and must end it with a press, or the call that
    // showed it would not return. The text is taken before the press.
    gt::onDialog("TEXTSYSDIALOG", [&](gui::Dialog& d) {
        seen.push_back(d.get<gui::Edit>("THESINGLELINEEDIT1").text());
        d.press("PUSHBUTTON2");
    });
    gt::onDialog("PRINTSETUPDIALOG", [&](gui::Dialog& d) {
        seen.push_back(d.get<gui::Edit>("THESINGLELINEEDIT3").text());
        d.press("PUSHBUTTON1");
    });
    const auto textSys = app::showLaterDialog("TEXTSYSDIALOG", 0);
    const auto pageSetup = app::showLaterDialog("PRINTSETUPDIALOG", 0);
    // Both results are dereferenced next, so an empty one has to stop the test.
    ASSERT_TRUE(textSys && pageSetup);
    // The status is the dialog's end code: 2 for the cancelled one, 0 for the one closed with OK
    // on its default values.
    EXPECT_EQ(textSys->status, 2);
    EXPECT_EQ(pageSetup->status, 0);
    EXPECT_EQ(seen, (Lines{"NOTEPAD", "63"}));
    EXPECT_EQ(gt::shownDialogs(), (Lines{"TEXTSYSDIALOG", "PRINTSETUPDIALOG"}));
}

}  // namespace
}  // namespace textsys_test

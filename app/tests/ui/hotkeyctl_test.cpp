/*
 * Sends keys to the special edit, combo box and list controls and checks which operations of the
 * owner dialog they call. A template registered once supplies plain controls, and adopt turns one
 * of them into the class under test. The owner dialogs differ in the interfaces they implement,
 * which shows where a missing operation is passed over and where it raises tamo::Error. Keys
 * arrive as complete Qt strokes, as single events through sendKey, or straight through DISPATCH
 * when its return value matters.
 */
#include "app/ui/hotkeyctl.h"

#include "common/error.h"
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tamo;
using namespace tamo::app;
using tamo::gui::KeyEvent;

namespace {

// Called before each test, while the registration is meant to happen once per process, hence the
// static flag.
void registerHotkeyDialog() {
    static bool done = false;
    if (done) return;
    done = true;
    // The control names must match those the tests hand to adopt and get, and the first number of
    // a line is the control's id.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG HOTKEYTESTWIN 0 0 300 200 \"Tasten\"\n"
                                 "FONT \"MS Sans Serif\" 8\n"
                                 "100 EDIT SLEALPHA \"\" 2 2 80 12\n"
                                 "101 EDIT SLENUM \"\" 2 16 80 12\n"
                                 "102 EDIT SLEOX \"\" 2 30 80 12\n"
                                 "103 EDIT SLECOMMENT \"\" 2 44 80 12\n"
                                 "104 EDIT SLEMENGE \"\" 2 58 80 12\n"
                                 "105 EDIT SLEMENGE2 \"\" 2 72 80 12\n"
                                 "106 EDIT SLEVB \"\" 2 86 80 12\n"
                                 "107 EDIT SLEOZ \"\" 2 100 80 12\n"
                                 "108 MLEDIT MLEK \"\" 90 2 80 30\n"
                                 "109 MLEDIT MLEFMS \"\" 90 36 80 30\n"
                                 "110 MLEDIT MLELV \"\" 90 70 80 30 WANTRETURN\n"
                                 "111 COMBOBOX CBALPHA \"\" 180 2 80 60\n"
                                 "112 LISTVIEW LVHK \"\" 180 70 110 60\n"
                                 "113 EDIT ODCSLEOZ \"\" 2 120 80 12\n",
                                 "HOTKEYTESTWIN.dlg"));
}

// A dialog without any of the owner operations.
class BareOwner : public gui::Dialog {
public:
    explicit BareOwner(QWidget* owner = nullptr) : gui::Dialog(owner, "HOTKEYTESTWIN") {}
};

class Recorder {
public:
    std::vector<std::string> calls;
};

// A dialog that offers every owner operation and records the calls.
class FullOwner : public gui::Dialog,
                  public ReturnKeyOwner,
                  public SkipOwner,
                  public SaveOwner,
                  public CalcOwner,
                  public QuantityOwner,
                  public InputModeHolder,
                  public SecondQuantityOwner,
                  public QuickModeOwner,
                  public OzFieldOwner,
                  public EditPermissionOwner,
                  public ClipboardButtonsOwner {
public:
    explicit FullOwner(QWidget* owner = nullptr) : gui::Dialog(owner, "HOTKEYTESTWIN") {}
    std::vector<std::string> calls;
    // Answers that a test sets in advance: quick for INQUICKMODE, calcResult for PBCALC and
    // allowEdit for ALLOWEDIT.
    bool quick = false, calcResult = true, allowEdit = false;

    // Some controls name themselves in the call and others pass null; the dash keeps that
    // difference visible in the recorded text.
    static std::string who(gui::Control* c) { return c ? c->name() : std::string("-"); }
    void SLERETURNKEYPRESSED(gui::Control* c) override { calls.push_back("SLERETURNKEYPRESSED " + who(c)); }
    void SKIP(int step, gui::Control* c) override { calls.push_back("SKIP " + std::to_string(step) + " " + who(c)); }
    void PBSAVE() override { calls.push_back("PBSAVE"); }
    bool PBCALC() override {
        calls.push_back("PBCALC");
        return calcResult;
    }
    // Returns the dialog itself, so INPUTMODE ends up in the same list and its order relative to
    // the other calls can be checked.
    InputModeHolder& KXMADBF() override { return *this; }
    void INPUTMODE(int mode) override { calls.push_back("INPUTMODE " + std::to_string(mode)); }
    void REFRESHMENGE() override { calls.push_back("REFRESHMENGE"); }
    void MODEMENGE() override { calls.push_back("MODEMENGE"); }
    void REFRESHMENGE2() override { calls.push_back("REFRESHMENGE2"); }
    bool INQUICKMODE() override { return quick; }
    // A real field from the template, so that tests can see whether it was emptied and given the
    // focus.
    gui::Edit& ODCSLEOZ() override { return get<gui::Edit>("ODCSLEOZ"); }
    bool ALLOWEDIT() override { return allowEdit; }
    void PBCOPY() override { calls.push_back("PBCOPY"); }
    void PBPASTE() override { calls.push_back("PBPASTE"); }
    void PBCUT() override { calls.push_back("PBCUT"); }
    void PBDEL() override { calls.push_back("PBDEL"); }
};

// Offers SKIP but not SLERETURNKEYPRESSED.
class SkipOnlyOwner : public gui::Dialog, public SkipOwner {
public:
    SkipOnlyOwner() : gui::Dialog(nullptr, "HOTKEYTESTWIN") {}
    std::vector<std::string> calls;
    void SKIP(int step, gui::Control*) override { calls.push_back("SKIP " + std::to_string(step)); }
};

// Stands above a FullOwner page and receives the text that an OZ field hands on.
class EditorOwner : public gui::Dialog, public KeyboardInputOwner {
public:
    EditorOwner() : gui::Dialog(nullptr, "HOTKEYTESTWIN") {}
    std::vector<std::string> inputs;
    void KEYBOARDINPUT(const std::string& text) override { inputs.push_back(text); }
};

void typeText(gui::Control& c, const std::string& text) {
    // The cast keeps characters above 127 from turning negative where char is signed.
    for (char ch : text) c.sendChar(static_cast<unsigned char>(ch));
}

// A key pressed and released as the keyboard delivers it, text included.
void keyStroke(gui::Control& c, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    // Both halves are needed: characters take effect on the press, the calls to the owner on the
    // release. sendEvent delivers at once, so events on the stack are sufficient.
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(c.widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(c.widget(), &release);
}

void returnKey(gui::Control& c, bool ctrl = false) {
    // The text is a carriage return with and without Ctrl; only the modifier tells the two strokes
    // apart.
    keyStroke(c, Qt::Key_Return, ctrl ? Qt::ControlModifier : Qt::NoModifier, QStringLiteral("\r"));
}

class HotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the application is created, as Qt reads it then. The last argument
        // 0 leaves a platform chosen from outside untouched.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        gui::ensureApplication();
        gui::test::reset();
        registerHotkeyDialog();
    }
    void TearDown() override { gui::test::reset(); }
};

}  // namespace

TEST_F(HotkeyTest, CommaBecomesPoint) {
    BareOwner dlg;
    std::vector<gui::Edit*> fields{&dlg.adopt<OXNUMERICSLE>("SLEOX"), &dlg.adopt<KXOZSLE>("SLEOZ"),
                                   &dlg.adopt<KXFMSMLE>("MLEFMS")};
    for (gui::Edit* e : fields) {
        typeText(*e, "3,5");
        EXPECT_EQ(e->text(), "3.5") << e->name();
        // Appended to the 3.5 already there: the second point and the x stay, and just the comma
        // changes, which gives 3.5.x.
        typeText(*e, ".x,");
        EXPECT_EQ(e->text(), "3.5.x.") << e->name();  // nothing else is filtered
    }
    // The numeric field of the editors takes any character.
    auto& num = dlg.adopt<KXNUMERICSLE>("SLENUM");
    typeText(num, "3,5a");
    EXPECT_EQ(num.text(), "3,5a");
}

// The return key becomes SLERETURNKEYPRESSED, and the page keys become SKIP with 1 for VK_NEXT and
// -1 for VK_PRIOR.
TEST_F(HotkeyTest, ReturnAndPageKeysCallOwnerOnRelease) {
    FullOwner dlg;
    auto& alpha = dlg.adopt<KXALPHANUMERICSLE>("SLEALPHA");
    auto& num = dlg.adopt<KXNUMERICSLE>("SLENUM");
    auto& cb = dlg.adopt<KXALPHANUMERICCB>("CBALPHA");
    auto& mle = dlg.adopt<KXMLE>("MLEK");
    auto& ox = dlg.adopt<OXNUMERICSLE>("SLEOX");

    alpha.sendKey({KeyEvent::KeyDown, VK_RETURN});
    EXPECT_TRUE(dlg.calls.empty());  // pressing alone does nothing
    alpha.sendKey({KeyEvent::KeyUp, VK_RETURN});
    num.sendKey({KeyEvent::KeyUp, VK_NEXT});
    num.sendKey({KeyEvent::KeyUp, VK_PRIOR});
    returnKey(cb);
    cb.sendKey({KeyEvent::KeyUp, VK_NEXT});
    returnKey(mle);
    returnKey(ox);
    // The two single-line fields KXALPHANUMERICSLE and KXNUMERICSLE pass themselves to the owner;
    // the combo box, KXMLE and OXNUMERICSLE pass null, recorded as a dash.
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"SLERETURNKEYPRESSED SLEALPHA", "SKIP 1 SLENUM", "SKIP -1 SLENUM",
                                                   "SLERETURNKEYPRESSED -", "SKIP 1 -", "SLERETURNKEYPRESSED -",
                                                   "SLERETURNKEYPRESSED -"}));
}

TEST_F(HotkeyTest, OwnerWithoutOfferedOperationsGetsNoCall) {
    BareOwner dlg;
    auto& alpha = dlg.adopt<KXALPHANUMERICSLE>("SLEALPHA");
    auto& num = dlg.adopt<KXNUMERICSLE>("SLENUM");
    auto& cb = dlg.adopt<KXALPHANUMERICCB>("CBALPHA");
    auto& mle = dlg.adopt<KXMLE>("MLEK");
    auto& ox = dlg.adopt<OXNUMERICSLE>("SLEOX");
    alpha.setText("abc");
    // Called straight, nothing is thrown and nothing swallowed.
    for (gui::Control* c : std::vector<gui::Control*>{&alpha, &num, &mle, &ox}) {
        // The cast relies on these four classes deriving from HotkeyEdit; the combo box is not in
        // the list and is tried separately below.
        for (int key : {VK_RETURN, VK_NEXT, VK_PRIOR}) {
            // A new event for each call, because DISPATCH takes it by reference and afterBase is
            // checked afterwards.
            KeyEvent ev{KeyEvent::KeyUp, key};
            EXPECT_FALSE(static_cast<HotkeyEdit*>(c)->DISPATCH(ev)) << c->name();
            EXPECT_FALSE(ev.afterBase) << c->name();
        }
    }
    KeyEvent ev{KeyEvent::KeyUp, VK_RETURN};
    EXPECT_NO_THROW(cb.DISPATCH(ev));
    returnKey(alpha);
    EXPECT_EQ(alpha.text(), "abc");

    // Only what the owner offers is called.
    SkipOnlyOwner partial;
    auto& field = partial.adopt<KXALPHANUMERICSLE>("SLEALPHA");
    auto& combo = partial.adopt<KXALPHANUMERICCB>("CBALPHA");
    returnKey(field);
    field.sendKey({KeyEvent::KeyUp, VK_NEXT});
    returnKey(combo);
    combo.sendKey({KeyEvent::KeyUp, VK_PRIOR});
    // Four strokes but two entries: the return keys of field and combo box find no operation here,
    // while the page keys do.
    EXPECT_EQ(partial.calls, (std::vector<std::string>{"SKIP 1", "SKIP -1"}));
}

TEST_F(HotkeyTest, FormulaReturnCalculatesCtrlReturnGoesToBase) {
    FullOwner dlg;
    // Shown because the focus is checked further down.
    dlg.show();
    auto& fms = dlg.adopt<KXFMSMLE>("MLEFMS");
    auto& oz = dlg.get<gui::Edit>("ODCSLEOZ");
    oz.setText("01.02");

    // Ctrl with return is left to the edit, which DISPATCH reports with false, and the owner must
    // hear nothing of it.
    KeyEvent ctrlUp{KeyEvent::KeyUp, VK_RETURN};
    ctrlUp.ctrl = true;
    EXPECT_FALSE(fms.DISPATCH(ctrlUp));  // the edit's own handling
    returnKey(fms, true);
    EXPECT_TRUE(dlg.calls.empty());

    KeyEvent up{KeyEvent::KeyUp, VK_RETURN};
    EXPECT_TRUE(fms.DISPATCH(up));  // swallowed
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"PBCALC"});
    EXPECT_EQ(oz.text(), "01.02");  // not in quick mode

    // The OZ field is emptied only when quick mode is on and PBCALC succeeds. The steps change one
    // condition at a time: first quick mode with a failed calculation, then with a successful one.
    dlg.calls.clear();
    dlg.quick = true;
    dlg.calcResult = false;
    returnKey(fms);
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"PBCALC"});
    EXPECT_EQ(oz.text(), "01.02");  // calculation failed

    dlg.calcResult = true;
    // Puts the focus on the formula first, so that finding it on the OZ field afterwards proves a
    // move.
    fms.setFocus();
    returnKey(fms);
    EXPECT_EQ(oz.text(), "");
    QApplication::setActiveWindow(dlg.window());
    // Either kind of focus will do, since a window that has not become active has a focus widget
    // of its own but none for the application.
    EXPECT_TRUE(QApplication::focusWidget() == oz.widget() || dlg.window()->focusWidget() == oz.widget());

    BareOwner bare;
    auto& lonely = bare.adopt<KXFMSMLE>("MLEFMS");
    // PBCALC is a required operation, so an owner without it raises an error where the fields of
    // the earlier test stay silent.
    EXPECT_THROW(lonely.DISPATCH(up), tamo::Error);
}

// Each key is tried with editing refused and allowed. Text may change only if ALLOWEDIT agrees and
// the key is one that edits; copying and moving the caret leave it as it is either way.
TEST_F(HotkeyTest, ProtectedTextMatrix) {
    struct Key {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers mods;
        QString text;
        bool changesText;  // with editing allowed
    };
    const Key keys[] = {
        {"letter", Qt::Key_X, Qt::NoModifier, "x", true},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", true},
        {"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", true},
        {"return", Qt::Key_Return, Qt::NoModifier, "\r", true},
        {"ctrl+v", Qt::Key_V, Qt::ControlModifier, "\x16", true},
        {"ctrl+x", Qt::Key_X, Qt::ControlModifier, "\x18", true},
        {"ctrl+c", Qt::Key_C, Qt::ControlModifier, "\x03", false},
        {"left", Qt::Key_Left, Qt::NoModifier, "", false},
        {"shift+left", Qt::Key_Left, Qt::ShiftModifier, "", false},
    };
    for (bool allowed : {false, true}) {
        for (const Key& k : keys) {
            // A new dialog for each combination, so no text, selection or undo state is carried
            // into the next one.
            FullOwner dlg;
            dlg.allowEdit = allowed;
            auto& lv = dlg.adopt<KXLVMLE>("MLELV");
            // Filled again each time, because the copy and cut rows replace the clipboard.
            QApplication::clipboard()->setText("CLIP");
            lv.setText("Langtext");
            lv.setSelection(2, 3);  // "ngt" selected, so cut and paste have something to act on
            keyStroke(lv, k.qtKey, k.mods, k.text);
            // With editing allowed the letter x replaces the selected three characters, so
            // Langtext becomes Laxext; with editing refused the text must be unchanged.
            bool changed = lv.text() != "Langtext";
            EXPECT_EQ(changed, allowed && k.changesText) << k.what << " allowed=" << allowed;
        }
    }
    // Caret movement works while protected.
    FullOwner dlg;
    auto& lv = dlg.adopt<KXLVMLE>("MLELV");
    lv.setText("Langtext");
    // A selection of length 0 just places the caret at 4, and one step left gives 3.
    lv.setSelection(4, 0);
    keyStroke(lv, Qt::Key_Left, Qt::NoModifier, "");
    EXPECT_EQ(lv.cursorPosition(), 3);
    // Tab and Ctrl+C pass without asking the owner.
    BareOwner bare;
    auto& free = bare.adopt<KXLVMLE>("MLELV");
    // Char events carry the character code in the third value: 9 is the tab and 3 is Ctrl+C. The
    // letter needs ALLOWEDIT, which this owner lacks, so it ends in an error.
    KeyEvent tab{KeyEvent::Char, 0, 9}, copy{KeyEvent::Char, 0, 3}, letter{KeyEvent::Char, 0, 'a'};
    EXPECT_FALSE(free.DISPATCH(tab));
    EXPECT_FALSE(free.DISPATCH(copy));
    EXPECT_THROW(free.DISPATCH(letter), tamo::Error);
}

TEST_F(HotkeyTest, RequiredOperationsAreCalled) {
    FullOwner dlg;
    auto& comment = dlg.adopt<KXCOMMENTSLE>("SLECOMMENT");
    auto& menge = dlg.adopt<KXMENGESLE>("SLEMENGE");
    auto& menge2 = dlg.adopt<KXMENGE2SLE>("SLEMENGE2");
    auto& vb = dlg.adopt<VBMENGESLE>("SLEVB");
    returnKey(comment);
    returnKey(menge);
    returnKey(menge2);
    returnKey(vb);
    // One list for the four fields, so the order counts as well: INPUTMODE 1 has to come before
    // REFRESHMENGE and MODEMENGE.
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"PBSAVE", "INPUTMODE 1", "REFRESHMENGE", "MODEMENGE",
                                                   "REFRESHMENGE2", "PBCALC"}));

    BareOwner bare;
    KeyEvent up{KeyEvent::KeyUp, VK_RETURN};
    // These fields insist on their operation. An owner that lacks it is reported as an error and
    // not passed over, unlike the page and return keys of the general fields.
    EXPECT_THROW(bare.adopt<KXCOMMENTSLE>("SLECOMMENT").DISPATCH(up), tamo::Error);
    EXPECT_THROW(bare.adopt<KXMENGESLE>("SLEMENGE").DISPATCH(up), tamo::Error);
    EXPECT_THROW(bare.adopt<KXMENGE2SLE>("SLEMENGE2").DISPATCH(up), tamo::Error);
    EXPECT_THROW(bare.adopt<VBMENGESLE>("SLEVB").DISPATCH(up), tamo::Error);
}

TEST_F(HotkeyTest, OzFieldHandsTextToEditorInQuickMode) {
    EditorOwner editor;
    // The page is owned by the editor's window, which is how the OZ field can find the editor
    // behind its own dialog. Declared second, the page is destroyed first.
    FullOwner page(editor.window());
    auto& oz = page.adopt<KXOZSLE>("SLEOZ");
    typeText(oz, "01,02");
    returnKey(oz);
    EXPECT_TRUE(editor.inputs.empty());  // not in quick mode
    page.quick = true;
    // The same key now hands the text on. The editor gets 01.02 for the typed 01,02, because the
    // comma was already replaced while typing.
    returnKey(oz);
    EXPECT_EQ(editor.inputs, std::vector<std::string>{"01.02"});
}

TEST_F(HotkeyTest, ListClipboardKeys) {
    FullOwner dlg;
    auto& lv = dlg.adopt<LISTVIEWHK>("LVHK");
    keyStroke(lv, Qt::Key_C, Qt::ControlModifier, "\x03");
    keyStroke(lv, Qt::Key_V, Qt::ControlModifier, "\x16");
    keyStroke(lv, Qt::Key_X, Qt::ControlModifier, "\x18");
    // Delete comes without Ctrl and without text, so it has to be recognised by its key and not by
    // a character.
    keyStroke(lv, Qt::Key_Delete, Qt::NoModifier, "");
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"PBCOPY", "PBPASTE", "PBCUT", "PBDEL"}));
}

TEST_F(HotkeyTest, NavKeys) {
    // 9 and 3 are in this list too, the codes that ProtectedTextMatrix sends for tab and Ctrl+C
    // and that pass there without asking the owner.
    for (int k : {38, 40, 39, 37, 34, 33, 36, 35, 16, 9, 3}) EXPECT_TRUE(ISNAVKEY(k)) << k;
    for (int k : {0, 13, 17, 46, 65}) EXPECT_FALSE(ISNAVKEY(k)) << k;
}

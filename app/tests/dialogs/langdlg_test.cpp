// The data-language dialogs: the list of languages, when the table button
// is offered, OK storing the choice, and the term table of the current
// language.
#include "app/dialogs/langdlg.h"

#include <cstdlib>

#include "app/tests/lang_testenv.h"
#include "app/text/datalang.h"
#include "app/values/oydefaults.h"
#include "platform/gui/messagebox.h"

using namespace tamo::app;
using namespace lang_test;
using tamo::Value;
namespace gt = tamo::gui::test;
namespace gui = tamo::gui;

namespace {

// Sets up a native language and two foreign ones, of which English (2) gets a term table and
// French (3) does not. The settings file and the table must exist before `LOADLANG` runs.
class LangDialogs : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        writeAll(md / "OYLANG.INI",
                 "[LANGUAGES]\r\nPROJECTDEFAULT=1\r\nHowMany=2\r\nLANG1ID=2\r\nLANG1DESCR=English\r\n"
                 "LANG1DATAPATH=ENGLISH\\\r\nLANG2ID=3\r\nLANG2DESCR=Francais\r\nLANG2DATAPATH=FRENCH\\\r\n");
        stdfs::create_directories(md / "ENGLISH");
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create((md / "ENGLISH" / "OYLANG.DBF").string(), {{"TNAT", 'C', 40, 0}, {"TFOR", 'C', 40, 0}},
                             tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252));
        // The records are deliberately out of alphabetical order, and "Kabel" has no translation;
        // the term table test relies on both.
        for (const auto& [nat, foreign] : std::vector<std::pair<std::string, std::string>>{
                 {"Leuchte", "Luminaire"}, {"Kabel", ""}, {"Schalter", "Switch"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("TNAT", nat));
            EXPECT_TRUE(t.putString("TFOR", foreign));
            ASSERT_TRUE(t.commit());
        }
        // The table was created for exclusive use and has to be closed before the language manager
        // opens it.
        t.close();
        setup->_XODEFAULTS = std::make_unique<OYDEFAULTS>(setup.get());
        auto m = std::make_unique<OYLANGMANAGER>(setup->_XODEFAULTS.get());
        // The plain pointer is taken before the move; the object then belongs to `_XODEFAULTS` and
        // lives as long as that does.
        manager = m.get();
        setup->_XODEFAULTS->_XOLANGMAN = std::move(m);
        manager->LOADLANG();
        stdfs::create_directories(root / "projects" / "P1");
        setCurrentProjectDirectory((root / "projects" / "P1").string());
    }
    OYLANGMANAGER* manager = nullptr;
};

}  // namespace

TEST_F(LangDialogs, ListSelectsTheCurrentLanguage) {
    {
        OYLANGDIALOG dlg(nullptr);
        const auto& lb = dlg.get<gui::ListBox>("LBLANG");
        // Two languages from the settings file and the native one make three rows.
        ASSERT_EQ(lb.itemCount(), 3);
        EXPECT_EQ(lb.itemText(1), "Deutsch");
        EXPECT_EQ(lb.itemText(2), "English");
        EXPECT_EQ(lb.currentItemNo(), 1);
        EXPECT_FALSE(dlg.get<gui::Button>("PBTABLE").isEnabled());
    }
    // `SEEKLANG` takes the language's number, not its row. The block above has ended the first
    // dialog, so the next one is built with English as the current language.
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    OYLANGDIALOG dlg(nullptr);
    auto& lb = dlg.get<gui::ListBox>("LBLANG");
    EXPECT_EQ(lb.currentItemNo(), 2);
    EXPECT_TRUE(dlg.get<gui::Button>("PBTABLE").isEnabled());
    // Selecting the native language takes the table button away.
    lb.setCurrentItemNo(1);
    // The selection event is raised by hand, so that the dialog reacts to the row set just before.
    lb.notify(gui::Event::SelectionChanged);
    EXPECT_FALSE(dlg.get<gui::Button>("PBTABLE").isEnabled());
    // The button follows the open table of the current language, not the selection.
    lb.setCurrentItemNo(3);
    lb.notify(gui::Event::SelectionChanged);
    EXPECT_TRUE(dlg.get<gui::Button>("PBTABLE").isEnabled());
}

TEST_F(LangDialogs, OkStoresTheChosenLanguage) {
    gt::onDialog("OYLANGDIALOG", [](gui::Dialog& d) {
        d.get<gui::ListBox>("LBLANG").setCurrentItemNo(2);
        d.press("PBOK");
    });
    OYLANGDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(manager->current()->_XIID, 2);
    // 99 is the fallback for a setting that is not stored and matches no language here, so a 2
    // shows that OK wrote it.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("OYLANG", Value(99)).numberOr(), 2);
}

TEST_F(LangDialogs, OkWithAMissingTableKeepsTheNativeLanguage) {
    // Row 3 is French, whose table is missing. The refused retry leaves the native language
    // current, and its number 1 is stored in place of the chosen 3.
    gt::queueAnswer(gui::IDNO);  // the open routine asks to retry
    gt::onDialog("OYLANGDIALOG", [](gui::Dialog& d) {
        d.get<gui::ListBox>("LBLANG").setCurrentItemNo(3);
        d.press("PBOK");
    });
    OYLANGDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_TRUE(manager->NATIVE());
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("OYLANG", Value(99)).numberOr(), 1);
}

// No row chosen: OK changes nothing, even where a damaged settings file
// gives a language the number 0.
TEST_F(LangDialogs, OkWithNoRowChosenKeepsTheLanguage) {
    // Replaces the fixture's settings file, so `LOADLANG` has to run again to take the language
    // with number 0 in.
    writeAll(md / "OYLANG.INI",
             "[LANGUAGES]\r\nPROJECTDEFAULT=1\r\nHowMany=1\r\nLANG1ID=0\r\nLANG1DESCR=Kaputt\r\n"
             "LANG1DATAPATH=ENGLISH\\\r\n");
    manager->LOADLANG();
    // Makes sure number 0 can be found; otherwise an OK that took the missing row for language 0
    // would go unnoticed.
    ASSERT_NE(manager->SEEKLANG(0), nullptr);
    gt::onDialog("OYLANGDIALOG", [](gui::Dialog& d) {
        d.get<gui::ListBox>("LBLANG").setCurrentItemNo(0);
        d.press("PBOK");
    });
    OYLANGDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(manager->current()->_XIID, 1);
    // The fallback 99 comes back, so nothing was stored at all.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("OYLANG", Value(99)).numberOr(), 99);
}

// Sorted by native text the rows are Kabel, Leuchte, Schalter, although Leuchte was stored first.
// The dialog therefore starts on Kabel with an empty translation.
TEST_F(LangDialogs, TermTableEditsTheCurrentLanguage) {
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    gt::onDialog("OYLANGTABLEDIALOG", [](gui::Dialog& d) {
        auto& dlg = static_cast<OYLANGTABLEDIALOG&>(d);
        EXPECT_EQ(d.get<gui::FixedText>("FTTFOR").caption(), "English:");
        EXPECT_EQ(dlg.LVTERMS.column(2).caption, "English");
        EXPECT_EQ(dlg.LVTERMS.itemCount(), 3);
        // Native-text order.
        EXPECT_EQ(d.get<gui::Edit>("SLETNAT").text(), "Kabel");
        auto& sle = d.get<gui::Edit>("SLETFOR");
        sle.setText("Cable");
        // Enter (13) stores the text in row 1 and moves on to row 2, which is why the field then
        // shows "Luminaire", the translation of Leuchte.
        sle.sendKey({gui::KeyEvent::KeyUp, 13});
        EXPECT_EQ(dlg.LVTERMS.text(1, "TERMS_TFOR"), "Cable");
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{2});
        EXPECT_EQ(sle.text(), "Luminaire");
        // From row 2 of 3 one step reaches the last row; the next has nowhere to go, answers false
        // and leaves row 3 selected.
        EXPECT_TRUE(dlg.SKIP(1));
        EXPECT_FALSE(dlg.SKIP(1));
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{3});
        d.press("PBCLOSE");
    });
    gt::onDialog("OYLANGDIALOG", [](gui::Dialog& d) {
        // Opens the term table from within the first dialog; the handler above runs and closes it
        // before PBCANCEL is pressed.
        d.press("PBTABLE");
        d.press("PBCANCEL");
    });
    OYLANGDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_EQ(gt::shownDialogs(), (std::vector<std::string>{"OYLANGDIALOG", "OYLANGTABLEDIALOG"}));
    // "Kabel" had no translation at the start, so this shows that the edit reaches the lookup of
    // texts too.
    EXPECT_EQ(_L("Kabel"), "Cable");
}

// Checks only that both pictures can be written, not what they show. They go to the folder named
// by the environment variable, or to the test's temporary folder when it is not set.
TEST_F(LangDialogs, RendersForReview) {
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    const char* dir = std::getenv("TAMO_REVIEW_PNG_DIR");
    const std::string out = dir ? dir : ::testing::TempDir();
    OYLANGDIALOG lang(nullptr);
    EXPECT_TRUE(lang.savePng(out + "/OYLANGDIALOG.png"));
    OYLANGTABLEDIALOG table(nullptr);
    EXPECT_TRUE(table.savePng(out + "/OYLANGTABLEDIALOG.png"));
}

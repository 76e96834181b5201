// The GUI translator and the manual translation: display mode per project,
// Return saves and moves on, "=", the CAD file, translation switched off
// while open and on afterwards with the cache reloaded, and the manual save.
#include "app/dialogs/transdlg.h"

#include <cstdlib>

#include "app/tests/lang_testenv.h"
#include "app/values/oydefaults.h"
#include "platform/gui/messagebox.h"

using namespace tamo::app;
using namespace lang_test;
using tamo::Value;
namespace gt = tamo::gui::test;
namespace gui = tamo::gui;

namespace {

// Five terms in two categories, three of them without a foreign text. They are deliberately not in
// index order ("Projekt" stands before "Leuchte"), so the list tests can tell the index order from
// the physical one.
const std::vector<Term> kDialogTerms = {
    {"APP_PROMPT", "Projekt", "Project"},          {"APP_PROMPT", "Zeichnung", ""}, {"APP_PROMPT", "Leuchte", ""},
    {"_ARX", "Symbol einfuegen", "Insert symbol"}, {"_ARX", "Offen", ""},
};

// Adds a filled term table, a defaults store and an open project "P1" to the language environment.
// The dialogs under test reach these through the registered application object and translator,
// which is why they are built with nothing but a null parent.
class TransDialogs : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        // Needs md, which the base SetUp has just set. The table and the INI are in place before t
        // is created below.
        makeTermTable(kDialogTerms);
        translatorMode(false);
        translationOn();
        setup->_XODEFAULTS = std::make_unique<OYDEFAULTS>(setup.get());
        t = std::make_unique<T>();
        // Only a raw pointer is registered and the fixture keeps ownership, so TearDown has to
        // unregister it before t is destroyed.
        setTranslator(t.get());
        openProject("P1");
    }
    void TearDown() override {
        setTranslator(nullptr);
        // Destroyed before the base TearDown, which destroys setup and removes the environment t
        // was created in.
        t.reset();
        LangEnv::TearDown();
    }
    // Changes the project as the tests need it: the defaults of the open project are written
    // first, then the directory changes, then the new project's defaults are loaded. In another
    // order P1's display mode would be lost or land in P2.
    void openProject(const std::string& name) {
        // On the first call, from SetUp, no project is open yet and there is nothing to write.
        if (!noProjectOpen()) {
            EXPECT_TRUE(setup->_XODEFAULTS->MAKEPERSISTENT());
        }
        // Succeeds for an existing folder too, so a test can return to a project it has left.
        stdfs::create_directories(root / "projects" / name);
        setCurrentProjectDirectory((root / "projects" / name).string());
        setup->_XODEFAULTS->LOADFROMFILE();
    }
    // The texts of one column from top to bottom, so a test compares contents and order at once.
    // List rows count from 1.
    static std::vector<std::string> column(const gui::ListView& lv, const std::string& col) {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, col));
        return out;
    }
    std::string foreignOf(const std::string& nat) {
        for (const auto& r : records(md / "OXLANG.DBF"))
            if (r[1] == nat) return r[2];
        return "<none>";
    }
    std::unique_ptr<T> t;
};

}  // namespace

TEST_F(TransDialogs, DisplayModeIsKeptPerProject) {
    {
        // Each dialog lives in its own block, because it holds the term table exclusively and must
        // be gone before the next one opens it.
        OYTRANSTABLEDIALOG dlg(nullptr);
        EXPECT_EQ(dlg.displayMode(), T::KNONHITS);
        EXPECT_TRUE(dlg.get<gui::Button>("RBNONHITS").isChecked());
        dlg.get<gui::Button>("RBALL").press();
        EXPECT_EQ(dlg.displayMode(), T::KALL);
        EXPECT_EQ(dlg.LVTERMS.itemCount(), 5);
        dlg.PBCLOSE();
    }
    {
        OYTRANSTABLEDIALOG dlg(nullptr);
        EXPECT_TRUE(dlg.get<gui::Button>("RBALL").isChecked());
        EXPECT_EQ(dlg.LVTERMS.itemCount(), 5);
        dlg.get<gui::Button>("RBNOTTRANSLATED").press();
        // The three terms without a foreign text, in index order: the two of APP_PROMPT by native
        // text, then "Offen" of _ARX.
        EXPECT_EQ(column(dlg.LVTERMS, "TERMS_TNAT"), (std::vector<std::string>{"Leuchte", "Zeichnung", "Offen"}));
        dlg.PBCLOSE();
    }
    // P2 has stored no mode, so its dialog starts with the non-hits again, although P1 was left
    // with the untranslated terms.
    openProject("P2");
    {
        OYTRANSTABLEDIALOG dlg(nullptr);
        EXPECT_TRUE(dlg.get<gui::Button>("RBNONHITS").isChecked());
        dlg.PBCLOSE();
    }
    openProject("P1");
    OYTRANSTABLEDIALOG dlg(nullptr);
    // The mode pressed last in P1, not the earlier KALL: it went to P1's file when P2 was opened
    // and came back with this load.
    EXPECT_EQ(dlg.displayMode(), T::KNOTTRANSLATED);
    EXPECT_TRUE(dlg.get<gui::Button>("RBNOTTRANSLATED").isChecked());
}

TEST_F(TransDialogs, ListColumnsAndItems) {
    // Stored before the dialog is built, because the constructor takes the mode from the defaults.
    // Without it the list would start with the non-hits.
    setup->_XODEFAULTS->SETDEFAULT("GUI_TABLE_DISPLAYMODE", Value(T::KALL));
    OYTRANSTABLEDIALOG dlg(nullptr);
    ASSERT_EQ(dlg.LVTERMS.columnCount(), 4);
    EXPECT_EQ(dlg.LVTERMS.column(1).caption, "Class");
    EXPECT_EQ(dlg.LVTERMS.column(4).caption, "Code");
    // Index order: category, then native text.
    EXPECT_EQ(column(dlg.LVTERMS, "TERMS_TCLASS"),
              (std::vector<std::string>{"APP_PROMPT", "APP_PROMPT", "APP_PROMPT", "_ARX", "_ARX"}));
    EXPECT_EQ(column(dlg.LVTERMS, "TERMS_TNAT"),
              (std::vector<std::string>{"Leuchte", "Projekt", "Zeichnung", "Offen", "Symbol einfuegen"}));
    // The first item is current and shown.
    EXPECT_EQ(dlg.selectedItems(), std::vector<int>{1});
    EXPECT_EQ(dlg.get<gui::Edit>("SLETNAT").text(), "Leuchte");
    EXPECT_TRUE(dlg.get<gui::Edit>("SLETFOR").isEnabled());
    dlg.LVTERMS.CURRENTITEMNO(2);
    // Changing the selection from code doesn't fill the edit fields here. The tests call the
    // selection handler themselves, as the list's event would.
    dlg.DISPATCHLVS("LVTERMS");
    EXPECT_EQ(dlg.get<gui::Edit>("SLETFOR").text(), "Project");
    // Several selected: nothing shown, nothing to edit.
    dlg.LVTERMS.selectItem(3);
    dlg.DISPATCHLVS("LVTERMS");
    EXPECT_EQ(dlg.get<gui::Edit>("SLETNAT").text(), "");
    EXPECT_EQ(dlg.get<gui::Edit>("SLETFOR").text(), "");
    EXPECT_FALSE(dlg.get<gui::Edit>("SLETFOR").isEnabled());
}

TEST_F(TransDialogs, ReturnSavesAndMovesOn) {
    setup->_XODEFAULTS->SETDEFAULT("GUI_TABLE_DISPLAYMODE", Value(T::KALL));
    {
        OYTRANSTABLEDIALOG dlg(nullptr);
        auto& sle = dlg.get<gui::Edit>("SLETFOR");
        // The trailing blanks show that saving trims: the list and the file both hold "Luminaire".
        sle.setText("Luminaire   ");
        // Key 13 is Return, acted on when the key is released. It saves item 1 and moves to item
        // 2, whose texts then replace those in the fields.
        sle.sendKey({gui::KeyEvent::KeyUp, 13});
        EXPECT_EQ(dlg.LVTERMS.text(1, "TERMS_TFOR"), "Luminaire");
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{2});
        EXPECT_EQ(dlg.get<gui::Edit>("SLETNAT").text(), "Projekt");
        EXPECT_EQ(sle.text(), "Project");

        // Page keys move without saving; not beyond the ends.
        sle.sendKey({gui::KeyEvent::KeyUp, 34});
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{3});
        // From item 3 to item 5, the last. The next SKIP(1) has nowhere to go: it returns false
        // and leaves the selection at 5.
        EXPECT_TRUE(dlg.SKIP(2));
        EXPECT_FALSE(dlg.SKIP(1));
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{5});
        // On the last item Return saves and stays.
        sle.setText("Insert a symbol");
        sle.sendKey({gui::KeyEvent::KeyUp, 13});
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{5});
        // Key 33 goes back one item, as 34 went forward one.
        sle.sendKey({gui::KeyEvent::KeyUp, 33});
        EXPECT_EQ(dlg.selectedItems(), std::vector<int>{4});
        dlg.PBCLOSE();
    }
    // The table is held exclusively while the dialog is open: read it afterwards.
    EXPECT_EQ(foreignOf("Leuchte"), "Luminaire");
    EXPECT_EQ(foreignOf("Symbol einfuegen"), "Insert a symbol");
    // Item 3 was shown and left with the page key and SKIP, so its empty translation shows that
    // moving on writes nothing.
    EXPECT_EQ(foreignOf("Zeichnung"), "");
}

TEST_F(TransDialogs, EqualCopiesTheNativeText) {
    setup->_XODEFAULTS->SETDEFAULT("GUI_TABLE_DISPLAYMODE", Value(T::KALL));
    OYTRANSTABLEDIALOG dlg(nullptr);
    // From the first item to the third, "Zeichnung", which has no translation that could be
    // mistaken for the copied text.
    dlg.SKIP(2);
    dlg.get<gui::Button>("PBEQUAL").press();
    EXPECT_EQ(dlg.get<gui::Edit>("SLETFOR").text(), "Zeichnung");
}

// The log's hits and non-hits each in their own display mode, not the other's.
TEST_F(TransDialogs, HitsAndNonHitsShowOnlyTheirOwnTerms) {
    // One hit and one non-hit, each naming a different term, so a mode that read the wrong section
    // would list the other term.
    writeAll(md / "OXLANG.LOG",
             "[HITS]\r\nHowMany=1\r\nREC1=Symbol einfuegen\r\n[NONHITS]\r\nHowMany=1\r\nREC1=Offen\r\n");
    OYTRANSTABLEDIALOG dlg(nullptr);
    const struct {
        const char* button;
        std::vector<std::string> terms;
    } cases[] = {
        {"RBHITS", {"Symbol einfuegen"}},
        {"RBNONHITS", {"Offen"}},
    };
    for (const auto& c : cases) {
        dlg.get<gui::Button>(c.button).press();
        EXPECT_EQ(column(dlg.LVTERMS, "TERMS_TNAT"), c.terms) << c.button;
    }
}

TEST_F(TransDialogs, WriteCadDataAndResetCache) {
    writeAll(md / "OXLANG.LOG", "[HITS]\r\nHowMany=1\r\nREC1=Symbol einfuegen\r\n");
    OYTRANSTABLEDIALOG dlg(nullptr);
    dlg.get<gui::Button>("RBHITS").press();
    EXPECT_EQ(column(dlg.LVTERMS, "TERMS_TNAT"), std::vector<std::string>{"Symbol einfuegen"});
    dlg.get<gui::Button>("PBCAD").press();
    // The one hit gives two lines, the native text and then the foreign one.
    EXPECT_EQ(readAll(md / "OXLANG.CAD"), "Symbol einfuegen\r\nInsert symbol\r\n");
    dlg.get<gui::Button>("PBRESET").press();
    // The reset clears both places where hits are kept: the log file and the statistics in memory.
    EXPECT_FALSE(stdfs::exists(md / "OXLANG.LOG"));
    EXPECT_TRUE(t->hitStatistics().empty());
}

TEST_F(TransDialogs, TranslationOffWhileOpenOnAfterwardsWithTheCacheReloaded) {
    // Proves that translation works beforehand, so the untranslated "Projekt" inside the handler
    // comes from the dialog having switched it off.
    EXPECT_EQ(_T("Projekt"), "Project");
    gt::onDialog("OYTRANSTABLEDIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OYTRANSTABLEDIALOG&>(d);
        EXPECT_FALSE(setup->_XLTRANSLATE);
        EXPECT_EQ(_T("Projekt"), "Projekt");
        // The term table is held open while the dialog is shown.
        ASSERT_NE(t->ODB(), nullptr);
        // With all terms listed the first item is "Leuchte", and the text set next is saved to it.
        dlg.get<gui::Button>("RBALL").press();
        dlg.get<gui::Edit>("SLETFOR").setText("Luminaire");
        dlg.SLERETURNKEYPRESSED(nullptr);
        d.press("PBCLOSE");
    });
    OYTRANSTABLEDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_TRUE(setup->_XLTRANSLATE);
    // dlg still exists here, so the table was closed when SHOW ended and not by the destructor.
    // Other users can open it again from this point.
    EXPECT_EQ(t->ODB(), nullptr);
    // "Leuchte" had no translation when the test began. Getting the new text shows that the lookup
    // uses the saved table and not terms read earlier.
    EXPECT_EQ(_T("Leuchte"), "Luminaire");
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("GUI_TABLE_DISPLAYMODE", Value(0)).numberOr(0), T::KALL);
}

TEST_F(TransDialogs, ManualSeekAndSave) {
    gt::onDialog("OYTRANSMANUALDIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OYTRANSMANUALDIALOG&>(d);
        EXPECT_FALSE(setup->_XLTRANSLATE);
        auto& cb = d.get<gui::ComboBox>("CBTAG");
        EXPECT_EQ(cb.itemText(1), "APP_PROMPT");
        EXPECT_EQ(cb.itemText(2), "DIALOG_ERROR_PROMPT");
        EXPECT_EQ(cb.currentItemNo(), 1);
        // The blanks around the text must not keep the seek from finding "Projekt".
        d.get<gui::Edit>("SLETNAT").setText("  Projekt ");
        d.press("PBSEEK");
        EXPECT_EQ(d.get<gui::Edit>("SLECURRENT").text(), "Project");
        // A German text with umlauts is stored under the key _T looks up.
        d.get<gui::Edit>("SLETNAT").setText("Größe");
        d.get<gui::Edit>("SLETFOR").setText(" Size ");
        EXPECT_TRUE(dlg.PBSAVE());
        // PBSAVE leaves the dialog open, so it has to be ended here for SHOW to return.
        d.pressEscape();
    });
    OYTRANSMANUALDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_TRUE(setup->_XLTRANSLATE);
    // The key is written without umlauts: ö becomes oe and ß becomes ss, so "Größe" is stored as
    // "Groesse". The blanks around " Size " are gone.
    EXPECT_EQ(foreignOf("Groesse"), "Size");
    EXPECT_EQ(foreignOf("Größe"), "<none>");
    EXPECT_EQ(_T("Größe"), "Size");
}

// A German program does not translate; closing a translator dialog leaves
// it so, however the dialog was closed.
TEST_F(TransDialogs, ClosingLeavesAnUntranslatedProgramUntranslated) {
    const struct {
        const char* dialog;
        bool escape;
    } cases[] = {{"OYTRANSTABLEDIALOG", true}, {"OYTRANSTABLEDIALOG", false}, {"OYTRANSMANUALDIALOG", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.escape ? " Escape" : " Close"));
        // Set again in each pass, because the fixture starts with translation on. A dialog that
        // simply switched it on at closing would fail here.
        setup->_XLTRANSLATE = false;
        // The handler holds c by reference, which is fine because SHOW runs it within the same
        // pass.
        gt::onDialog(c.dialog, [&](gui::Dialog& d) {
            if (c.escape)
                d.pressEscape();
            else
                d.press("PBCLOSE");
        });
        if (std::string(c.dialog) == "OYTRANSTABLEDIALOG") {
            OYTRANSTABLEDIALOG dlg(nullptr);
            dlg.SHOW();
        } else {
            OYTRANSMANUALDIALOG dlg(nullptr);
            dlg.SHOW();
        }
        EXPECT_FALSE(setup->_XLTRANSLATE);
        EXPECT_EQ(_T("Projekt"), "Projekt");
    }
}

TEST_F(TransDialogs, ManualSaveStopsWhenTheTableCannotBeOpened) {
    // Built and filled before the table is locked, so what fails is the opening done by PBSAVE.
    OYTRANSMANUALDIALOG dlg(nullptr);
    dlg.get<gui::Edit>("SLETNAT").setText("Projekt");
    dlg.get<gui::Edit>("SLETFOR").setText("Plan");
    // Another holder keeps the term table exclusively.
    tamo::dbf::Table holder;
    ASSERT_TRUE(holder.open((md / "OXLANG.DBF").string(), tamo::dbf::Share::Exclusive));
    gt::queueAnswer(tamo::gui::IDNO);  // the open routine asks to retry
    // Answers are used in order: No declines the retry, then OK dismisses the dialog's own
    // message, which is the last box shown.
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(dlg.PBSAVE());
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "Die Übersetzungstabelle kann nicht geöffnet werden.");
    holder.close();
    EXPECT_EQ(foreignOf("Projekt"), "Project");
    EXPECT_EQ(t->ODB(), nullptr);
}

TEST_F(TransDialogs, RendersForReview) {
    setup->_XODEFAULTS->SETDEFAULT("GUI_TABLE_DISPLAYMODE", Value(T::KALL));
    const char* dir = std::getenv("TAMO_REVIEW_PNG_DIR");
    // The conditional yields a std::string, so the path is a copy and outlives the temporary from
    // TempDir().
    const std::string out = dir ? dir : ::testing::TempDir();
    OYTRANSTABLEDIALOG table(nullptr);
    EXPECT_TRUE(table.savePng(out + "/OYTRANSTABLEDIALOG.png"));
    OYTRANSMANUALDIALOG manual(nullptr);
    EXPECT_TRUE(manual.savePng(out + "/OYTRANSMANUALDIALOG.png"));
}

#include "app/text/translator.h"

#include "app/tests/lang_testenv.h"
#include "app/ui/oxbasedialog.h"
#include "common/trace.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo::app;
using namespace lang_test;
namespace gt = tamo::gui::test;

namespace {

class Translator : public LangEnv {
protected:
    // A translator over a small term table, made the program's one.
    void start(const std::vector<Term>& terms, bool mode = false) {
        makeTermTable(terms);
        translatorMode(mode);
        translationOn();
        t = std::make_unique<T>();
        setTranslator(t.get());
    }
    std::unique_ptr<T> t;
};

const std::vector<Term> kTerms = {
    {"APP_PROMPT", "Projekt", "Project"},
    {"APP_PROMPT", "Zeichnung", "Drawing"},
    {"APP_PROMPT", "Groesse", "Size"},
    {"APP_PROMPT", "Leer", "<blank>"},
    {"MBOX", "Info", "Information"},
    {"MBOX", "Leer", "<BlAnK>"},
    {"PUSHBUTTON", "Abbrechen", "Cancel"},
    {"_ARX", "Symbol einfuegen", "Insert symbol"},
    {"_ARX", "Zwei Zeilen", "Line one\nline two"},
    {"_ARX", "Offen", ""},
};

}  // namespace

TEST_F(Translator, OffReturnsEverythingUnchangedAndNeverOpensTheTable) {
    makeTermTable(kTerms);
    translationOn(false);
    T off;
    setTranslator(&off);
    EXPECT_EQ(off._XSIRC(), -1);
    for (const std::string s : {"Projekt", "!L!Projekt", "300", "Größe", "Unbekannt"}) EXPECT_EQ(_T(s), s);
    EXPECT_EQ(records(md / "OXLANG.DBF").size(), kTerms.size());
    EXPECT_FALSE(stdfs::exists(md / "OXLANG.IX1"));
}

TEST_F(Translator, TableOfRequests) {
    start(kTerms);
    struct Case {
        std::string text, category, expected;
    } cases[] = {
        {"Projekt", "", "Project"},
        {"Projekt", "APP_PROMPT", "Project"},
        {"  Projekt  ", "APP_PROMPT", "Project"},  // padded by its field
        {"Projekt ", "", "Project "},              // a term joined to a value
        {" Projekt", "", "Project"},               // the term's own start
        {"Info", "MBOX", "Information"},
        {"Abbrechen", "PUSHBUTTON", "Cancel"},
        {"300", "", "300"},
        {"-12.5", "MBOX", "-12.5"},
        {"   ", "", "   "},
        {"", "", ""},
        {"Leer", "APP_PROMPT", ""},  // "<blank>"
        {"Leer", "MBOX", ""},        // "<BlAnK>"
        {"Größe", "", "Size"},       // looked up transliterated
        {"!L!Projekt", "", "Project"},
        {"Projekt\r\nZeichnung", "", "Project\r\nDrawing"},
        {"Projekt\r\n\r\nZeichnung", "", "Project\r\n\r\nDrawing"},
        {"Unbekannt", "", "<<untranslated>>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.category.empty() ? _T(c.text) : _T(c.text, c.category), c.expected)
            << c.text << " / " << c.category;
}

// A message put together from terms and values keeps the blanks that join
// them: a term's leading blank from the table, its trailing one from the
// request (a table field cannot keep it), both from the cache and the table.
TEST_F(Translator, ATermJoinedToAValueKeepsItsBlanks) {
    start({{"MBOX", "Tabelle", "Table"},
           {"MBOX", " kann nicht geoeffnet werden.", " cannot be opened."},
           {"MBOX", " nicht oeffnen.", "."},
           {"_ARX", "und", " and"}});
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(_T("Tabelle ", "MBOX") + "X.DBF" + _T(" kann nicht geöffnet werden.", "MBOX"),
                  "Table X.DBF cannot be opened.");
        EXPECT_EQ(_T(" nicht öffnen.", "MBOX"), ".");
        EXPECT_EQ(_T(" und ", "_ARX"), " and ");       // not cached: from the table
        EXPECT_EQ(_T("Tabelle   ", "MBOX"), "Table");  // padded by its field
    }
    // What it handed out, blanks and all, is not a new term.
    EXPECT_EQ(_T("Table ", "MBOX"), "Table ");
    EXPECT_EQ(_T(" cannot be opened.", "MBOX"), " cannot be opened.");
}

TEST_F(Translator, CacheServesTranslatedTermsAndLeavesOutTheCadSide) {
    start(kTerms);
    EXPECT_EQ(t->_XSIRC(), 0);
    bool arx = false, untranslated = false;
    for (const auto& e : t->termCache()) {
        arx |= e.key.rfind("_ARX", 0) == 0;
        untranslated |= e.foreign.empty();
    }
    EXPECT_FALSE(arx);
    EXPECT_FALSE(untranslated);
    EXPECT_EQ(t->termCache().size(), 7u);
    // A CAD-side term is not cached but found in the table.
    EXPECT_EQ(_T("Symbol einfuegen", "_ARX"), "Insert symbol");
    // Cache keys join category and text: AB + CD equals ABC + D.
    start({{"AB", "CD", "found"}});
    EXPECT_EQ(t->TRANSLATE("ABC", "D"), "found");
}

// A text is looked up once on its way to the screen: what the translator
// handed out comes back unchanged, in any category, and is not added to the
// table as a new term; a text that is a term of that category itself is
// still translated.
TEST_F(Translator, AnEnglishTextItGaveOutIsNotLookedUpAgain) {
    start({{"APP_PROMPT", "Projekt", "Project"}, {"APP_PROMPT", "Datei", "File"}, {"FIXEDTEXT", "File", "Data file"}});
    EXPECT_EQ(_T("Projekt"), "Project");
    EXPECT_EQ(_T("Project", "FIXEDTEXT"), "Project");
    EXPECT_EQ(_T("Project", "DIALOG_CAPTION"), "Project");
    EXPECT_EQ(_T("Project"), "Project");
    EXPECT_EQ(records(md / "OXLANG.DBF").size(), 3u);
    EXPECT_EQ(_T("Datei"), "File");
    EXPECT_EQ(_T("File", "FIXEDTEXT"), "Data file");
    // Never handed out: an English text is still a missing term.
    EXPECT_EQ(_T("Drawing"), "<<untranslated>>");
}

TEST_F(Translator, UnknownTermIsAddedOnceWithPaddedTagAndCallChain) {
    start(kTerms);
    setLastShownDialogClass("CURINDIALOG");
    std::string expectedCode;
    {
        TAMO_TRACE("MAIN");
        const int mainLine = __LINE__ - 1;
        TAMO_TRACE("CURINDIALOG:PBOK");
        const int pbokLine = __LINE__ - 1;
        {
            TAMO_TRACE("_OXBASEDIALOG:TRANSLATE");  // the base dialog's own routines are left out
            EXPECT_EQ(_T("Neuer Text"), "<<untranslated>>");
        }
        expectedCode = "CURINDIALOG >>CURINDIALOG:PBOK(" + std::to_string(pbokLine) + ")|MAIN(" +
                       std::to_string(mainLine) + ")|";
    }
    auto rows = records(md / "OXLANG.DBF");
    ASSERT_EQ(rows.size(), kTerms.size() + 1);
    EXPECT_EQ(rows.back()[0], "APP_PROMPT");
    EXPECT_EQ(rows.back()[1], "Neuer Text");
    EXPECT_EQ(rows.back()[2], "");
    EXPECT_EQ(rows.back()[3], expectedCode);
    {
        tamo::dbf::Table tab;
        ASSERT_TRUE(tab.open((md / "OXLANG.DBF").string()));
        tab.goTo(tab.lastRec());
        EXPECT_EQ(tab.rawField(1), "APP_PROMPT" + std::string(30, ' '));
    }
    // Asked again (also in its marked form): found, nothing added.
    EXPECT_EQ(_T("Neuer Text"), "<<untranslated>>");
    EXPECT_EQ(_T("!L!Neuer Text"), "<<untranslated>>");
    EXPECT_EQ(records(md / "OXLANG.DBF").size(), kTerms.size() + 1);
    // The same text in another category is another term.
    _T("Neuer Text", "MBOX");
    EXPECT_EQ(records(md / "OXLANG.DBF").size(), kTerms.size() + 2);
}

TEST_F(Translator, TranslatorModeMarksAndCountsHits) {
    start(kTerms, true);
    EXPECT_TRUE(t->_XLONLINE());
    EXPECT_EQ(_T("Größe"), "Size");
    EXPECT_EQ(_T("Maß in °C"), "!L!Mass in _C");
    EXPECT_EQ(_T("!L!Mass in _C"), "!L!Mass in _C");
    EXPECT_EQ(_T("!L!Maß in °C"), "!L!Mass in _C");
    auto rows = records(md / "OXLANG.DBF");
    ASSERT_EQ(rows.size(), kTerms.size() + 1);
    EXPECT_EQ(rows.back()[1], "Mass in _C");
    // Hits: each record once, in order of first use.
    ASSERT_EQ(t->hitStatistics().size(), 2u);
    EXPECT_EQ(t->hitStatistics()[0].recNo, 3u);
    EXPECT_TRUE(t->hitStatistics()[0].hit);
    EXPECT_EQ(t->hitStatistics()[1].recNo, kTerms.size() + 1);
    EXPECT_FALSE(t->hitStatistics()[1].hit);
    t->RESETCACHE();
    ASSERT_EQ(t->hitStatistics().size(), 1u);
    EXPECT_FALSE(t->hitStatistics()[0].hit);
}

TEST_F(Translator, TranslatorModeIsWrittenBackToItsSettingsFile) {
    makeTermTable(kTerms);
    translationOn();
    ASSERT_FALSE(stdfs::exists(md / "OXLANG.INI"));
    T fresh;
    EXPECT_FALSE(fresh._XLONLINE());
    EXPECT_NE(readAll(md / "OXLANG.INI").find("GUI-TRANSLATOR=0"), std::string::npos);
}

TEST_F(Translator, Transliteration) {
    EXPECT_EQ(T::FIXASIAEAST("äÄüÜöÖß°²"), "aeAEueUEoeOEss__");
    EXPECT_EQ(T::FIXASIAEAST("Größe 2m² bei 20°C"), "Groesse 2m_ bei 20_C");
    EXPECT_EQ(T::FIXASIAEAST("é ç"), "é ç");
}

TEST_F(Translator, SaveTermStoresTheForeignText) {
    start(kTerms);
    EXPECT_FALSE(t->SAVETERM(1, "x"));  // table not open
    ASSERT_TRUE(t->OPENDB());
    EXPECT_TRUE(t->SAVETERM(10, "Open"));
    t->CLOSEDB();
    EXPECT_EQ(records(md / "OXLANG.DBF")[9][2], "Open");
}

TEST_F(Translator, CadFileHoldsTranslatedCadTermsInIndexOrder) {
    start(kTerms);
    ASSERT_TRUE(t->OPENDB());
    ASSERT_TRUE(t->WRITECADFILE());
    t->CLOSEDB();
    EXPECT_EQ(readAll(md / "OXLANG.CAD"),
              "Symbol einfuegen\r\nInsert symbol\r\nZwei Zeilen\r\nLine one\\nline two\r\n");
    // Written anew each time.
    ASSERT_TRUE(t->OPENDB());
    ASSERT_TRUE(t->SAVETERM(10, "Open"));
    ASSERT_TRUE(t->WRITECADFILE());
    t->CLOSEDB();
    EXPECT_EQ(readAll(md / "OXLANG.CAD"),
              "Offen\r\nOpen\r\nSymbol einfuegen\r\nInsert symbol\r\nZwei Zeilen\r\nLine one\\nline two\r\n");
}

TEST_F(Translator, LogFileOfTheCadSideIsMergedIntoTheHitStatistics) {
    start(kTerms, true);
    writeAll(md / "OXLANG.LOG",
             "[HITS]\r\nHowMany=2\r\nREC1=Symbol einfuegen\r\nREC2=Neu von CAD\r\n"
             "[NONHITS]\r\nHowMany=2\r\nREC1=Offen\r\nREC2=Symbol einfuegen\r\n");
    t->RESETCACHE(false);
    ASSERT_TRUE(t->OPENDB());
    ASSERT_TRUE(t->GETLOGFILEDATA());
    t->CLOSEDB();
    const auto& h = t->hitStatistics();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].recNo, 8u);
    EXPECT_TRUE(h[0].hit);
    EXPECT_EQ(h[1].recNo, kTerms.size() + 1);  // added as a new CAD-side term
    EXPECT_TRUE(h[1].hit);
    EXPECT_EQ(h[2].recNo, 10u);
    EXPECT_FALSE(h[2].hit);
    auto rows = records(md / "OXLANG.DBF");
    EXPECT_EQ(rows.back()[0], "_ARX");
    EXPECT_EQ(rows.back()[1], "Neu von CAD");
    // A full reset forgets the statistics and the log.
    t->RESETCACHE(true);
    EXPECT_TRUE(t->hitStatistics().empty());
    EXPECT_FALSE(stdfs::exists(md / "OXLANG.LOG"));
    // A missing log reads as no entries.
    ASSERT_TRUE(t->OPENDB());
    EXPECT_TRUE(t->GETLOGFILEDATA());
    t->CLOSEDB();
    EXPECT_TRUE(t->hitStatistics().empty());
}

TEST_F(Translator, MissingTermTableAsksToRetryThenTextsComeBackUntranslated) {
    translationOn();
    gt::queueAnswer(tamo::gui::IDNO);  // at construction
    t = std::make_unique<T>();
    setTranslator(t.get());
    EXPECT_EQ(t->_XSIRC(), -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("OXLANG.DBF"), std::string::npos);
    EXPECT_NE(gt::shownBoxes()[0].text.find("nicht gefunden, Wiederholen ?"), std::string::npos);
    EXPECT_EQ(gt::shownBoxes()[0].caption, "MVLT Database Server Anfrage");
    gt::queueAnswer(tamo::gui::IDNO);
    EXPECT_EQ(_T("Projekt"), "<<untranslated>>");
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_FALSE(stdfs::exists(md / "OXLANG.DBF"));
    EXPECT_TRUE(t->hitStatistics().empty());
    // Once the table is back, the next request finds it.
    makeTermTable(kTerms);
    EXPECT_EQ(_T("Projekt"), "Project");
}

TEST_F(Translator, TextsLongerThanTheFieldAreNotAddedAgain) {
    start(kTerms);
    const std::string longText(80, 'x');
    _T(longText);
    _T(longText);
    EXPECT_EQ(records(md / "OXLANG.DBF").size(), kTerms.size() + 1);
}

// A new term that cannot be written (a full disk, a table cut under its
// handle) changes none of the terms already there (the search ends beside
// one of them) and asks nothing: the text comes back untranslated.
TEST_F(Translator, ANewTermThatCannotBeWrittenChangesNoOtherTermAndAsksNothing) {
    start(kTerms);
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        const auto before = records(md / "OXLANG.DBF");
        gt::reset();
        tamo::fs::failCalls(ENOSPC, n);
        EXPECT_EQ(_T("Nie gesehen " + std::to_string(n)), "<<untranslated>>");
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        t->CLOSEDB();
        auto after = records(md / "OXLANG.DBF");
        ASSERT_GE(after.size(), before.size());
        after.resize(before.size());
        EXPECT_EQ(after, before);
        EXPECT_TRUE(gt::shownBoxes().empty());
        if (injected == 0) break;
        ASSERT_LT(n, 50);
    }
    {
        // Another program cuts the table under the open handle.
        ASSERT_TRUE(t->OPENDB());
        stdfs::resize_file(md / "OXLANG.DBF", stdfs::file_size(md / "OXLANG.DBF") - 200);
        gt::reset();
        EXPECT_EQ(_T("Gekuerzt eins"), "<<untranslated>>");
        EXPECT_EQ(_T("Gekuerzt zwei"), "<<untranslated>>");
        // The handle answers every call with an error now: no record is
        // locked by anyone, so nobody is asked to retry.
        EXPECT_TRUE(gt::shownBoxes().empty());
        t->CLOSEDB();
    }
}

TEST_F(Translator, TableHeldOpenByATranslationDialogStaysOpen) {
    start(kTerms);
    ASSERT_TRUE(t->OPENDB());
    EXPECT_EQ(_T("Neu im Dialog"), "<<untranslated>>");
    EXPECT_EQ(_T("Symbol einfuegen", "_ARX"), "Insert symbol");
    ASSERT_NE(t->ODB(), nullptr);
    EXPECT_TRUE(t->ODB()->isOpen());
    t->CLOSEDB();
    EXPECT_EQ(records(md / "OXLANG.DBF").back()[1], "Neu im Dialog");
}

TEST_F(Translator, BareMarkersAndEmptyLogEntriesAddNothing) {
    start(kTerms, true);
    EXPECT_EQ(_T("!L!"), "");
    EXPECT_EQ(_T("!L!!L!  "), "  ");
    writeAll(md / "OXLANG.LOG", "[HITS]\r\nHowMany=2\r\nREC1=Symbol einfuegen\r\nREC2=\r\n");
    ASSERT_TRUE(t->OPENDB());
    ASSERT_TRUE(t->GETLOGFILEDATA());
    t->CLOSEDB();
    EXPECT_EQ(records(md / "OXLANG.DBF").size(), kTerms.size());
    EXPECT_EQ(t->hitStatistics().size(), 1u);
    EXPECT_TRUE(tamo::gui::test::shownBoxes().empty());

    // A count beyond the entries of the log ends with a message naming file and entry.
    writeAll(md / "OXLANG.LOG", "[HITS]\r\nHowMany=2000000000\r\nREC1=Symbol einfuegen\r\n");
    ASSERT_TRUE(t->OPENDB());
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    ASSERT_TRUE(t->GETLOGFILEDATA());
    t->CLOSEDB();
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("OXLANG.LOG: [HITS] REC2"), std::string::npos)
        << tamo::gui::test::shownBoxes()[0].text;
}

// A dialog starts fresh hit statistics only while translation is on, and the
// term-table dialog keeps those of the dialog before it.
TEST_F(Translator, DialogsResetHitsOnlyWhileTranslating) {
    struct Case {
        bool translating;
        const char* resource;
        std::size_t hitsAfter;
    };
    const Case cases[] = {{true, "CURINWIN", 0u}, {false, "CURINWIN", 1u}, {true, "oyTransTableWIN", 1u}};
    for (const auto& c : cases) {
        start(kTerms, true);
        EXPECT_EQ(_T("Größe"), "Size");
        ASSERT_EQ(t->hitStatistics().size(), 1u);
        translationOn(c.translating);
        tamo::app::_OXBASEDIALOG dlg(nullptr, c.resource);
        EXPECT_EQ(t->hitStatistics().size(), c.hitsAfter) << c.resource << " " << c.translating;
    }
}

// A dialog that says what is wrong before it is shown (a proposal it cannot
// take): its error line is translated once, by the dialog; the base
// dialog's pass over its fixed texts at the showing leaves it English.
TEST_F(Translator, AnErrorLineSetBeforeShowingIsTranslatedOnce) {
    start({{"DIALOG_ERROR_PROMPT", "Falsche Eingabe.", "Invalid input."}});
    tamo::app::_OXBASEDIALOG dlg(nullptr, "CURINWIN");
    dlg.setErrorLine(dlg.control("ERRMSG"));
    dlg.ERRMSG("Falsche Eingabe.");
    const std::string shown = dlg.control("ERRMSG")->caption();
    EXPECT_EQ(shown, "Invalid input.");
    EXPECT_EQ(_T(shown, "FIXEDTEXT"), "Invalid input.");
}

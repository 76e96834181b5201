/*
 * Tests how OYLANGMANAGER reads its list of languages, switches between them and translates data
 * texts through a term table per language, using real files on disk. The fixture writes the
 * settings file and an English table, puts the manager into the shared setup object and loads the
 * list, so each test begins in the native language. Tests then switch with SETLANG, STORETOCP or
 * LOADFROMCP and translate through the free function _L, which works on that same manager. Where
 * table rows are read back from disk, DETROY is called on the manager first.
 */
#include "app/text/datalang.h"

#include "app/tests/lang_testenv.h"
#include "app/values/oydefaults.h"
#include "platform/gui/messagebox.h"

using namespace tamo::app;
using namespace lang_test;
using tamo::Value;
namespace gt = tamo::gui::test;

namespace {

class DataLang : public LangEnv {
protected:
    void SetUp() override {
        // Must run first, as md and setup are used from here on.
        LangEnv::SetUp();
        // Settings files are cp1252 on disk.
        writeAll(md / "OYLANG.INI",
                 "[LANGUAGES]\r\nPROJECTDEFAULT=2\r\nHowMany=2\r\nLANG1ID=2\r\nLANG1DESCR=English\r\n"
                 "LANG1DATAPATH=ENGLISH\\\r\nLANG2ID=3\r\nLANG2DESCR=Fran\xE7"
                 "ais\r\nLANG2DATAPATH=FRENCH\\\r\n");
        // The rows become records 1 to 5 in this order, and tests rely on both the count and the
        // position of "Offen". "<Blank>" marks a translation that is meant to be empty, while an
        // empty foreign text means not yet translated. FRENCH is listed in the settings but gets
        // no table, which the missing-table test needs.
        makeLanguageTable(md / "ENGLISH", {{"Leuchte", "Luminaire"},
                                           {"Leuchtenband", "Light strip"},
                                           {"Stück", "pcs"},
                                           {"Bemerkung", "<Blank>"},
                                           {"Offen", ""}});
        setup->_XODEFAULTS = std::make_unique<OYDEFAULTS>(setup.get());
        auto m = std::make_unique<OYLANGMANAGER>(setup->_XODEFAULTS.get());
        // The plain pointer has to be taken before the move below, which leaves m empty.
        manager = m.get();
        setup->_XODEFAULTS->_XOLANGMAN = std::move(m);
        manager->LOADLANG();
    }

    // Returns void because the ASSERT macros leave the function with a plain return. Terms are
    // written as UTF-8 here and stored in a cp1252 table.
    void makeLanguageTable(const stdfs::path& dir, const std::vector<std::pair<std::string, std::string>>& terms) {
        stdfs::create_directories(dir);
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create((dir / "OYLANG.DBF").string(), {{"TNAT", 'C', 40, 0}, {"TFOR", 'C', 40, 0}},
                             tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252));
        for (const auto& [nat, foreign] : terms) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("TNAT", nat));
            EXPECT_TRUE(t.putString("TFOR", foreign));
            ASSERT_TRUE(t.commit());
        }
    }

    // Not owned: the defaults object in setup holds the manager.
    OYLANGMANAGER* manager = nullptr;
};

}  // namespace

TEST_F(DataLang, LanguagesFromTheSettingsFile) {
    // The native language comes first with ID 1 and no data path, followed by the two from the
    // file. Position and ID therefore differ: LANG2 has ID 3 and sits at index 2.
    ASSERT_EQ(manager->languages().size(), 3u);
    EXPECT_EQ(manager->languages()[0]->_XIID, 1);
    EXPECT_EQ(manager->languages()[0]->_XCDESCR, "Deutsch");
    EXPECT_EQ(manager->languages()[0]->_XCDATAPATH, "");
    EXPECT_EQ(manager->languages()[2]->_XCDESCR, "Français");
    EXPECT_EQ(manager->languages()[2]->_XCDATAPATH, "FRENCH\\");
    EXPECT_EQ(manager->projectDefault(), 2);
    // Loading only reads PROJECTDEFAULT=2; it does not switch to that language.
    EXPECT_TRUE(manager->NATIVE());
    EXPECT_FALSE(manager->FINIT());
    EXPECT_EQ(manager->SEEKLANG(3), manager->languages()[2].get());
    EXPECT_EQ(manager->SEEKLANG(9), nullptr);
    EXPECT_EQ(_LGETOBJECT(), manager);
}

TEST_F(DataLang, MissingSettingsFileGivesTheNativeLanguageOnly) {
    stdfs::remove(md / "OYLANG.INI");
    // A second manager is needed because the fixture's one has already loaded the file. Without
    // the file the project default is 1, the ID of the native language.
    OYLANGMANAGER m(setup->_XODEFAULTS.get());
    m.LOADLANG();
    EXPECT_EQ(m.languages().size(), 1u);
    EXPECT_EQ(m.projectDefault(), 1);
}

TEST_F(DataLang, ACountBeyondTheLanguagesEndsTheListWithAMessage) {
    writeAll(md / "OYLANG.INI", "[LANGUAGES]\r\nHowMany=2000000000\r\nLANG1ID=2\r\nLANG1DESCR=English\r\n");
    gt::reset();
    gt::setActive(true);
    gt::queueAnswer(tamo::gui::IDOK);
    OYLANGMANAGER m(setup->_XODEFAULTS.get());
    m.LOADLANG();
    // The native language plus LANG1. Reading stops at the first missing entry, LANG2ID, instead
    // of counting on to HowMany.
    EXPECT_EQ(m.languages().size(), 2u);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("OYLANG.INI: [LANGUAGES] LANG2ID"), std::string::npos)
        << gt::shownBoxes()[0].text;
}

TEST_F(DataLang, NativeLanguageReturnsEverythingUnchangedAndOpensNoTable) {
    for (const std::string s : {"Leuchte", "Unbekannt", "150", "!L!x"}) EXPECT_EQ(_L(s), s);
    // The index file serves as the sign that the table was opened.
    EXPECT_FALSE(stdfs::exists(md / "ENGLISH" / "OYLANG.IX1"));
    // Switching back to the native language (or to none) needs no table and succeeds.
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    EXPECT_TRUE(manager->SETLANG(manager->SEEKLANG(1)));
    EXPECT_TRUE(manager->NATIVE());
    EXPECT_EQ(_L("Leuchte"), "Leuchte");
    EXPECT_TRUE(manager->SETLANG(nullptr));
}

TEST_F(DataLang, TranslationTable) {
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    EXPECT_TRUE(manager->FINIT());
    EXPECT_EQ(manager->CDESCR(), "English");
    EXPECT_EQ(manager->CDATAPATH(), "ENGLISH\\");
    // Blanks around a term are ignored in the search and not given back, but an all-blank text,
    // like a number, returns as it is. A term without a translation comes back marked with "!L!",
    // and a marker already in the request is taken off before the search, so "!L!Leuchte" gives
    // "Luminaire".
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"Leuchte", "Luminaire"},
        {" Leuchte ", "Luminaire"},
        {"Leuchtenband", "Light strip"},
        {"Stück", "pcs"},
        {"Bemerkung", ""},
        {"150", "150"},
        {"", ""},
        {"   ", "   "},
        {"Offen", "!L!Offen"},
        {"!L!Leuchte", "Luminaire"},
    };
    for (const auto& c : cases) EXPECT_EQ(_L(c.text), c.expected) << c.text;
}

TEST_F(DataLang, UnknownTextIsAppendedOnceWithEmptyForeignText) {
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    EXPECT_EQ(_L("Leucht"), "!L!Leucht");  // a prefix of known terms is a term of its own
    EXPECT_EQ(_L("Leucht"), "!L!Leucht");
    manager->DETROY();
    auto rows = records(md / "ENGLISH" / "OYLANG.DBF");
    // Five rows from the fixture plus one: the second request found the row that the first had
    // added.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows.back()[0], "Leucht");
    EXPECT_EQ(rows.back()[1], "");
}

TEST_F(DataLang, ReverseLookupNeverAddsAForeignTextAsANativeTerm) {
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    EXPECT_EQ(manager->TRANSLATEREVERSE("Luminaire"), "Leuchte");
    EXPECT_EQ(manager->TRANSLATEREVERSE("Light strip"), "Leuchtenband");
    // An unknown foreign text gets its own marker, "!LR!", and adds no row, so the table still has
    // five records at the end.
    EXPECT_EQ(manager->TRANSLATEREVERSE("Lamp"), "!LR!Lamp");
    EXPECT_EQ(manager->TRANSLATEREVERSE("Lamp"), "!LR!Lamp");
    EXPECT_EQ(manager->TRANSLATEREVERSE("42"), "42");
    // Reverse searches share the table with forward ones, so they must not leave another index
    // order set.
    EXPECT_EQ(manager->table()->order(), 1);
    manager->DETROY();
    EXPECT_EQ(records(md / "ENGLISH" / "OYLANG.DBF").size(), 5u);
}

TEST_F(DataLang, SaveTermStoresAForeignText) {
    ASSERT_TRUE(manager->SETLANG(manager->SEEKLANG(2)));
    // Record 5 is "Offen", which until now would come back as "!L!Offen".
    EXPECT_TRUE(manager->SAVETERM(5, "Open"));
    EXPECT_EQ(_L("Offen"), "Open");
}

TEST_F(DataLang, StoreToProjectWithAMissingTableStoresTheNativeLanguage) {
    openProject("P1");
    gt::queueAnswer(tamo::gui::IDNO);  // the open routine asks to retry
    manager->STORETOCP(manager->SEEKLANG(3));
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_TRUE(manager->NATIVE());
    EXPECT_FALSE(manager->FINIT());
    // The fallback 99 tells a stored 1 from an entry that was never written. The number stored is
    // that of the native language, not the 3 that was asked for.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("OYLANG", Value(99)).numberOr(), 1);
    EXPECT_EQ(_L("Leuchte"), "Leuchte");
    // A language that opens is stored with its number.
    manager->STORETOCP(manager->SEEKLANG(2));
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("OYLANG", Value(99)).numberOr(), 2);
    EXPECT_EQ(_L("Leuchte"), "Luminaire");
}

TEST_F(DataLang, ProjectGetsTheProjectDefaultAndKeepsIt) {
    openProject("P2");
    // The new project has no language stored yet, so PROJECTDEFAULT=2 is taken and also written to
    // its defaults.
    EXPECT_TRUE(manager->LOADFROMCP());
    EXPECT_EQ(manager->current()->_XIID, 2);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("OYLANG", Value(99)).numberOr(), 2);
    // The defaults have to be written out before their file can be searched for the entry.
    ASSERT_TRUE(setup->_XODEFAULTS->MAKEPERSISTENT());
    EXPECT_NE(readAll(setup->_XODEFAULTS->defaultsFile()).find("OYLANG"), std::string::npos);
    // A stored number that is no language keeps the current one.
    setup->_XODEFAULTS->SETDEFAULT("OYLANG", Value(7));
    EXPECT_FALSE(manager->LOADFROMCP());
    EXPECT_EQ(manager->current()->_XIID, 2);
}

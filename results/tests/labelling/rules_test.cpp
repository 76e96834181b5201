// Labelling rules: reading a rule from the rules file in either spelling of
// its keys, re-basing its symbols on the current library, the rule edits
// that insert, delete and save rules, and the rule-symbol list view.
#include <gtest/gtest.h>

#include <QImage>
#include <any>

#include "data/tests/projects_testenv.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/profile/profile.h"
#include "results/labelling/autoadrrule.h"
#include "symbols/oxslsyms.h"
#include "symbols/tests/symfixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using projects_test::ProjectsEnv;
namespace stdfs = std::filesystem;

namespace {

// In the Windows code page, as the program writes it. Three rules of system
// 3 in the readers' spelling; system 5 holds the same first rule with every
// key written in upper case. Rule 1 names a symbol of library 999 and an OZ
// shorter than a library OZ.
const char* kRules =
    "[SUBSYSTEM]\r\nDescr=Brandmelder\r\nAdrIndexProp=0074\r\n"
    "[OSYSTEM3]\r\nRules=3\r\n"
    "RULE1_Descr=Melder\r\nRULE1_Method=1\r\nRULE1_Macro=M-($N3)\r\nRULE1_StartVal=0\r\n"
    "RULE1_Dist=1\r\nRULE1_Unique=0\r\nRULE1_Syms=3\r\n"
    "RULE1_Sym1=99901010002\r\nRULE1_Sym2=00\r\nRULE1_Sym3=00101010001\r\n"
    "RULE2_Descr=K\xe4sten\r\nRULE2_Method=2\r\nRULE2_Macro=($A0).($N)\r\nRULE2_StartVal=5\r\n"
    "RULE2_Unique=1\r\nRULE2_Syms=1\r\nRULE2_Sym1=00101010003\r\n"
    "RULE3_Descr=Tafeln\r\nRULE3_Method=5\r\nRULE3_Syms=0\r\n"
    "[OSYSTEM5]\r\nRULES=1\r\n"
    "RULE1_DESCR=Melder\r\nRULE1_METHOD=1\r\nRULE1_MACRO=M-($N3)\r\nRULE1_STARTVAL=0\r\n"
    "RULE1_DIST=1\r\nRULE1_UNIQUE=0\r\nRULE1_SYMS=3\r\n"
    "RULE1_SYM1=99901010002\r\nRULE1_SYM2=00\r\nRULE1_SYM3=00101010001\r\n";

// Plain copy of the rule fields the tests check, so that a whole rule is compared in one
// EXPECT_EQ. The defaulted comparison takes in a new member by itself, but view() and the printing
// operator have to be extended by hand.
struct RuleView {
    int index = 0;
    std::string section, descr;
    int method = 0;
    std::string macro;
    long startVal = 0;
    bool dist = false, unique = false;
    std::vector<std::string> syms;
    bool operator==(const RuleView&) const = default;
};
// gtest finds this operator when a comparison fails and prints both rules readably; without it the
// values would appear as raw bytes. The two flags are printed side by side, so "10" is Dist set
// and Unique clear.
std::ostream& operator<<(std::ostream& os, const RuleView& r) {
    os << "{" << r.index << "|" << r.section << "|" << r.descr << "|" << r.method << "|" << r.macro << "|" << r.startVal
       << "|" << r.dist << r.unique << "|";
    for (const auto& s : r.syms) os << s << ",";
    return os << "}";
}
// The initialiser goes by position, so the order here must follow the member order of RuleView.
// Two swapped neighbours of the same type would compile and compare the wrong fields.
RuleView view(const AUTOADRRULE& r) {
    return {r._XSIINDEX,   r._XCOSYSTEMTAG, r._XCDESCR,  r._XSIMETHOD, r._XCMACRO,
            r._XISTARTVAL, r._XLDIST,       r._XLUNIQUE, r.ASYMS()};
}

// A window with the three controls the rule dialogs fill.
std::unique_ptr<gui::Dialog> controlsWindow() {
    // SetUp asks for a window before each test, but the resource is registered once per process;
    // the flag outlives the single fixture.
    static bool registered = false;
    if (!registered) {
        registered = true;
        gui::registerDialogResource(
            gui::parseDialogResource("DIALOG LABELRULETESTWIN 0 0 240 160 \"Regeln\"\n"
                                     "FONT \"MS Sans Serif\" 8\n"
                                     "100 LISTBOX LBRULES \"\" 2 2 100 60\n"
                                     "101 COMBOLIST CBMETHOD \"\" 110 2 120 80\n"
                                     "102 LISTVIEW LVSYMS \"\" 2 70 236 80\n",
                                     "LABELRULETESTWIN.dlg"));
    }
    return std::make_unique<gui::Dialog>(nullptr, "LABELRULETESTWIN");
}

class LabellingRules : public ProjectsEnv {
protected:
    // The base runs first because master, from which the rules path is built, belongs to it. Each
    // test starts with the full kRules text, whatever an earlier test saved.
    void SetUp() override {
        ProjectsEnv::SetUp();
        window = controlsWindow();
        rulesFile = master / "AUTOADR.INI";
        writeRules(kRules);
    }
    // The window goes before the environment it was created in is taken down.
    void TearDown() override {
        window.reset();
        ProjectsEnv::TearDown();
    }
    // The text goes to disk past the profile functions, so their cache has to be dropped;
    // otherwise a later read could still answer from the previous contents.
    void writeRules(const std::string& text) {
        testsupport::writeAll(rulesFile, text);
        profile::clearCache();
    }
    // The fallback text tells a missing key from one that is present with an empty value.
    std::string key(const std::string& section, const std::string& name) {
        return profile::getString(rulesFile, section, name, "<none>");
    }
    // No symbol table is passed, only the library number 001, which is the one the symbols of a
    // rule are re-based on.
    AUTOADRCONF conf(bool aok = false) { return AUTOADRCONF(aok, {nullptr, "001"}); }
    // A fresh read of the section as the settings dialog does it.
    std::vector<std::string> descriptions(AUTOADRCONF& c, const std::string& section) {
        // Dropping the loaded rules first makes the list reflect what is stored in the file and
        // not edits still held in memory. RULES2LB replaces the contents of the box, so the helper
        // can be called repeatedly on the same window. Each entry comes back as
        // "number:description", for example "2:Kästen".
        c.RESETRULES();
        auto& lb = window->get<gui::ListBox>("LBRULES");
        EXPECT_TRUE(c.RULES2LB(section, lb));
        std::vector<std::string> out;
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemValue(i) + ":" + lb.itemText(i));
        return out;
    }

    // The rules file in the master directory. A project directory may hold a file of the same
    // name, which one of the tests below relies on.
    stdfs::path rulesFile;
    std::unique_ptr<gui::Dialog> window;
};

}  // namespace

// Re-basing swaps the first three digits for the current library: 99901010002 becomes 00101010002.
// The entry "00" is too short to hold a library number and turns into "001" alone, while
// 00101010001 stays as it is.
TEST_F(LabellingRules, BothSpellingsReadAlikeAndSymbolsAreRebased) {
    auto c = conf();
    const RuleView expected{1,
                            "OSYSTEM3",
                            "Melder",
                            1,
                            "M-($N3)",
                            0,
                            true,
                            false,
                            // another library's symbol and an OZ shorter than the library's
                            {"00101010002", "001", "00101010001"}};
    EXPECT_EQ(view(*c.GETRULE("OSYSTEM3", 1)), expected);
    // Both sections hold the same rule, so the section name is the one permitted difference
    // between the two results.
    RuleView upper = expected;
    upper.section = "OSYSTEM5";
    EXPECT_EQ(view(*c.GETRULE("OSYSTEM5", 1)), upper);
    EXPECT_EQ(c._XCSUBSYSTEMDESCR, "Brandmelder");
}

// The rule reads itself from the file here, without an AUTOADRCONF around it, and the symbols come
// back exactly as stored, including the short "00".
TEST_F(LabellingRules, WithoutCurrentLibraryTheStoredOzsStay) {
    AUTOADRRULE r;
    app::OYINIFILE ini(rulesFile.string());
    EXPECT_TRUE(r.READRULEFROMINI(ini, "OSYSTEM3", 1, ""));
    EXPECT_EQ(r.ASYMS(), (std::vector<std::string>{"99901010002", "00", "00101010001"}));
}

// A missing section is no error: the helper also expects RULES2LB to return true, and the box is
// just left empty. The next call fills the same box again.
TEST_F(LabellingRules, MissingSectionGivesNoRules) {
    auto c = conf();
    EXPECT_TRUE(descriptions(c, "OSYSTEM9").empty());
    // The ä is the single byte E4 in the file and must come back equal to the ä typed here.
    EXPECT_EQ(descriptions(c, "OSYSTEM3"), (std::vector<std::string>{"1:Melder", "2:Kästen", "3:Tafeln"}));
}

// The section has three rules, yet asking for number 4 yields a usable rule and not null. A
// missing start value gives 1, unlike a stored 0, which the field keeps as 0.
TEST_F(LabellingRules, RuleWithoutKeysReadsTheDefaults) {
    auto c = conf();
    const RuleView expected{4, "OSYSTEM3", "", 0, "", 1, false, false, {}};
    EXPECT_EQ(view(*c.GETRULE("OSYSTEM3", 4)), expected);
    EXPECT_EQ(c.GETRULE("OSYSTEM3", 4)->ISTARTVAL(), 1);
}

// The field holds the stored 0, ISTARTVAL() lifts it to 1, and SAVERULE writes the lifted value.
// Loading and saving a rule without any edit can therefore change the file.
TEST_F(LabellingRules, StartValueZeroReadsZeroCountsOneAndIsSavedAsOne) {
    auto c = conf();
    auto r = c.GETRULE("OSYSTEM3", 1);
    EXPECT_EQ(r->_XISTARTVAL, 0);
    EXPECT_EQ(r->ISTARTVAL(), 1);
    ASSERT_TRUE(c.SAVERULE(*r));
    EXPECT_EQ(key("OSYSTEM3", "RULE1_STARTVAL"), "1");
    // The writer's spelling updates the entry the reader's spelling named.
    const auto keys = profile::keys(rulesFile, "OSYSTEM3");
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k == "RULE1_StartVal"; }), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "RULE1_STARTVAL"), 0);
    // The symbols are saved in their re-based form, so the 999 stored before is gone from the file
    // after the save.
    EXPECT_EQ(key("OSYSTEM3", "RULE1_Sym1"), "00101010002");
}

// The macro has 5 + 600 = 605 characters; the first 511 survive, that is "($N3)" and 506 times x.
// The rest is dropped without an error.
TEST_F(LabellingRules, ValuesReadWithAtMost511Characters) {
    const std::string macro = "($N3)" + std::string(600, 'x');
    writeRules("[OSYSTEM3]\r\nRules=1\r\nRULE1_Macro=" + macro + "\r\n");
    auto c = conf();
    EXPECT_EQ(c.GETRULE("OSYSTEM3", 1)->_XCMACRO, macro.substr(0, 511));
}

// The second EXPECT_EQ compares the pointers and not the contents. Callers share one object per
// rule, so an unsaved edit such as the added symbol is visible to the next GETRULE.
TEST_F(LabellingRules, CacheGivesTheSameRuleAgain) {
    auto c = conf();
    auto first = c.GETRULE("OSYSTEM3", 2);
    EXPECT_TRUE(first->ADDSYM("00101010009"));
    EXPECT_EQ(c.GETRULE("OSYSTEM3", 2), first);
    EXPECT_EQ(c.cachedRules().size(), 1u);
}

// Old rules 1 to 3 become 2 to 4 and the stored count goes from 3 to 4. The new rule takes the
// freed number 1, and its symbol is stored without the surrounding blanks.
TEST_F(LabellingRules, InsertingAtOneMovesTheOthersUp) {
    auto c = conf();
    ASSERT_EQ(descriptions(c, "OSYSTEM3").size(), 3u);
    AUTOADRRULE added;
    added._XSIINDEX = 1;
    added._XCDESCR = "Neu";
    added._XSIMETHOD = 3;
    ASSERT_TRUE(added.ADDSYM(" 00101010007 "));
    ASSERT_TRUE(c.ADDRULE(added, "OSYSTEM3", 1));
    EXPECT_EQ(key("OSYSTEM3", "RULES"), "4");
    EXPECT_EQ(key("OSYSTEM3", "RULE1_DESCR"), "Neu");
    EXPECT_EQ(key("OSYSTEM3", "RULE1_Sym1"), "00101010007");
    EXPECT_EQ(descriptions(c, "OSYSTEM3"), (std::vector<std::string>{"1:Neu", "2:Melder", "3:Kästen", "4:Tafeln"}));
    // The moved rules keep everything but their number.
    auto moved = c.GETRULE("OSYSTEM3", 3);
    // Number 3 is the former rule 2, recognisable by its start value 5, its unique flag and its
    // single symbol.
    EXPECT_EQ(moved->_XISTARTVAL, 5);
    EXPECT_TRUE(moved->_XLUNIQUE);
    EXPECT_EQ(moved->ASYMS(), (std::vector<std::string>{"00101010003"}));
    // Renumbering stays within its own section.
    EXPECT_EQ(c.GETRULE("OSYSTEM5", 1)->_XCDESCR, "Melder");
}

// A position one past the last rule, here 4 after three rules, appends, and the existing rules
// keep their numbers.
TEST_F(LabellingRules, InsertingAtTheEndWritesOnlyTheNewRule) {
    auto c = conf();
    ASSERT_EQ(descriptions(c, "OSYSTEM3").size(), 3u);
    AUTOADRRULE added;
    added._XSIINDEX = 4;
    added._XCDESCR = "Letzte";
    ASSERT_TRUE(c.ADDRULE(added, "OSYSTEM3", 4));
    EXPECT_EQ(descriptions(c, "OSYSTEM3"), (std::vector<std::string>{"1:Melder", "2:Kästen", "3:Tafeln", "4:Letzte"}));
}

// With rule 2 removed, 3 becomes 2 and 4 becomes 3, and the count drops to 3. The keys of RULE4
// remain in the file, but the list goes by the count and no longer shows them.
TEST_F(LabellingRules, DeletingTwoOfFourRenumbersAndLeavesTheOldKeys) {
    auto c = conf();
    ASSERT_EQ(descriptions(c, "OSYSTEM3").size(), 3u);
    AUTOADRRULE added;
    added._XSIINDEX = 4;
    added._XCDESCR = "Vierte";
    ASSERT_TRUE(c.ADDRULE(added, "OSYSTEM3", 4));
    ASSERT_EQ(descriptions(c, "OSYSTEM3").size(), 4u);
    ASSERT_TRUE(c.DELETERULE(*c.GETRULE("OSYSTEM3", 2)));
    EXPECT_EQ(key("OSYSTEM3", "RULES"), "3");
    EXPECT_EQ(key("OSYSTEM3", "RULE4_DESCR"), "Vierte");
    EXPECT_EQ(descriptions(c, "OSYSTEM3"), (std::vector<std::string>{"1:Melder", "2:Tafeln", "3:Vierte"}));
}

// ADDSYM and DELSYM both trim before comparing, so "00101010001  " counts as a duplicate of the
// first entry. Indexes start at 1 and close up after a removal: the second symbol moves to index
// 1, and index 2 then gives an empty string.
TEST_F(LabellingRules, SymbolEditsTrimAndRefuseDuplicates) {
    AUTOADRRULE r;
    EXPECT_TRUE(r.ADDSYM("00101010001"));
    EXPECT_TRUE(r.ADDSYM(" 00101010002"));
    EXPECT_FALSE(r.ADDSYM("00101010001  "));
    EXPECT_EQ(r.ASYMS(), (std::vector<std::string>{"00101010001", "00101010002"}));
    EXPECT_TRUE(r.DELSYM(" 00101010001"));
    EXPECT_FALSE(r.DELSYM("00101010001"));
    EXPECT_EQ(r.IHOWMANYSYMS(), 1);
    EXPECT_EQ(r.GETSYMBYINDEX(1), "00101010002");
    EXPECT_EQ(r.GETSYMBYINDEX(2), "");
}

// The changed description stays in memory while the symbol count and symbol keys reach the file.
// RULE2_Sym1 is overwritten with the first remaining symbol, 004, and the count goes from 1 to 2.
TEST_F(LabellingRules, SaveDataWritesOnlyTheSymbolKeys) {
    auto c = conf();
    auto r = c.GETRULE("OSYSTEM3", 2);
    r->_XCDESCR = "geändert";
    ASSERT_TRUE(r->DELSYM("00101010003"));
    ASSERT_TRUE(r->ADDSYM("00101010004"));
    ASSERT_TRUE(r->ADDSYM("00101010005"));
    ASSERT_TRUE(c.SAVEDATA());
    EXPECT_EQ(key("OSYSTEM3", "RULE2_Descr"), "Kästen");
    EXPECT_EQ(key("OSYSTEM3", "RULE2_Syms"), "2");
    EXPECT_EQ(key("OSYSTEM3", "RULE2_Sym1"), "00101010004");
    EXPECT_EQ(key("OSYSTEM3", "RULE2_Sym2"), "00101010005");
}

// The copy takes over description and index but keeps its own start value, 9 instead of the
// source's 5. Both rules then refer to one symbol list, so adding to the target also changes the
// source.
TEST_F(LabellingRules, CloneSharesTheSymbolListAndNotTheStartValue) {
    auto c = conf();
    auto source = c.GETRULE("OSYSTEM3", 2);
    AUTOADRRULE target;
    target._XISTARTVAL = 9;
    AUTOADRCONF::CLONERULE(*source, target);
    EXPECT_EQ(target._XCDESCR, "Kästen");
    EXPECT_EQ(target._XSIINDEX, 2);
    EXPECT_EQ(target._XISTARTVAL, 9);
    ASSERT_TRUE(target.ADDSYM("00101010008"));
    EXPECT_TRUE(source->SYMDEFINED("00101010008"));
}

// The description is settled when the AUTOADRCONF is constructed, hence a new one for each check.
// Without a stored text the flag picks between two defaults. Once a project is current, its own
// file supplies the text for false, while true still gives its default.
TEST_F(LabellingRules, ProjectCopyAndDefaultDescriptions) {
    writeRules("[OSYSTEM3]\r\nRules=0\r\n");
    EXPECT_EQ(conf(false)._XCSUBSYSTEMDESCR, "Adressen");
    EXPECT_EQ(conf(true)._XCSUBSYSTEMDESCR, "Anlagen- und Ortskennzeichnung");
    const stdfs::path project = projects / "P1";
    stdfs::create_directories(project);
    testsupport::writeAll(project / "AUTOADR.INI", "[SUBSYSTEM]\r\nDescr=Projektadressen\r\n");
    app::setCurrentProjectDirectory(project.string());
    // The project file was also written directly, so the cache is cleared before the next read.
    profile::clearCache();
    EXPECT_EQ(conf(false)._XCSUBSYSTEMDESCR, "Projektadressen");
    EXPECT_EQ(conf(true)._XCSUBSYSTEMDESCR, "Anlagen- und Ortskennzeichnung");
}

// The entry added beforehand must disappear, which shows that the combo is refilled and not
// appended to. The item values are the method numbers 0 to 5 and positions count from 1, so
// current item 1 is "<ohne>".
TEST_F(LabellingRules, MethodComboHasTheSixMethods) {
    auto c = conf();
    auto& cb = window->get<gui::ComboBox>("CBMETHOD");
    cb.addItem("alt", "9");
    ASSERT_TRUE(c.RULEMETHODS2CB(cb));
    std::vector<std::string> items;
    for (int i = 1; i <= cb.itemCount(); ++i) items.push_back(cb.itemValue(i) + ":" + cb.itemText(i));
    EXPECT_EQ(items, (std::vector<std::string>{"0:<ohne>", "1:Eindeutig im System", "2:Eindeutig im letzten Zweig",
                                               "3:Eindeutig auf Linie", "4:Eindeutig in L1", "5:Eindeutig in DWG"}));
    EXPECT_EQ(cb.currentItemNo(), 1);
}

// ---- the rule-symbol list view

namespace {

// Adds a real symbol table and picture files to the rules environment. It is a class of its own,
// so the plain rule tests run without that setup.
class LabellingRuleSymbols : public LabellingRules {
protected:
    void SetUp() override {
        LabellingRules::SetUp();
        settings.master = master.string();
        settings.symbols = (root / "SYMLIBS").string();
        stdfs::create_directories(settings.symbols);
        // Only a pointer to the fixture's member is handed over, so it has to be withdrawn before
        // the fixture is destroyed.
        symbols::setSymbolSettings(&settings);
        dbf::Table t;
        ASSERT_TRUE(t.create(master.string() + "/OXSL.DBF", symbols::OXSLSYMS::newTableStructure()));
        // The records are deliberately not in OZ order, so a sorted list cannot simply come from
        // the order in the table.
        for (const auto& [oz, descr, dwg] :
             std::vector<std::tuple<std::string, std::string, std::string>>{{"00101010003", "Kasten", "KASTEN"},
                                                                            {"00101010001", "Melder", "MELDER"},
                                                                            {"00101010002", "Taster", "TASTER"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            EXPECT_TRUE(t.putString("DWG", dwg));
            ASSERT_TRUE(t.commit());
        }
        // The writing handle is closed before OXSLSYMS opens the same table.
        t.close();
        table = std::make_unique<symbols::OXSLSYMS>(mask, true);
        ASSERT_EQ(table->_XSIRC, 0);
        // Pictures for two of the symbols.
        stdfs::create_directories(root / "SYMLIBS" / "001");
        // The picture name is the DWG field followed by "_40.BMP", in a directory named after the
        // library. MELDER gets none, which covers a known symbol without a picture.
        for (const char* name : {"KASTEN_40.BMP", "TASTER_40.BMP"}) {
            QImage img(40, 40, QImage::Format_RGB32);
            img.fill(Qt::red);
            ASSERT_TRUE(img.save(QString::fromStdString((root / "SYMLIBS" / "001" / name).string()), "BMP"));
        }
    }
    // The window goes first because its list rows hold symbol pointers, then the table, and only
    // then is the settings pointer cleared. The second reset of the window in the base does
    // nothing.
    void TearDown() override {
        window.reset();
        table.reset();
        symbols::setSymbolSettings(nullptr);
        LabellingRules::TearDown();
    }

    symbols::testing::FakeSettings settings;
    std::shared_ptr<classification::OYOSYSTEMOZMASK> mask = std::make_shared<classification::OYOSYSTEMOZMASK>(
        "1112233");
    std::unique_ptr<symbols::OXSLSYMS> table;
};

}  // namespace

TEST_F(LabellingRuleSymbols, ListSortedByOzWithPicturesFromTwo) {
    AUTOADRCONF c(false, {table.get(), "001"});
    auto& lv = window->get<gui::ListView>("LVSYMS");
    ASSERT_TRUE(c.SETUPSYMLV(lv));
    EXPECT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(2).caption, "Nr");
    AUTOADRRULE rule;
    // Listed out of order, one of them missing from the library.
    for (const char* oz : {"00101010003", "00101010009", "00101010002", "00101010001"}) ASSERT_TRUE(rule.ADDSYM(oz));
    // The last argument names the symbol to preselect; after sorting it stands in row 3, not in
    // row 1 where the rule lists it.
    ASSERT_TRUE(c.SYMS2LV(rule, lv, "00101010003"));
    struct Row {
        std::string oz, descr;
        int image = 0;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (int i = 1; i <= lv.itemCount(); ++i) {
        // The number column carries the symbol object itself. A missing value stops the test here,
        // before the pointer is dereferenced.
        const auto* any = lv.itemRef(i)->columnValue("SYM_NR");
        ASSERT_NE(any, nullptr);
        const auto sym = std::any_cast<symbols::OXSLSYMPTR>(*any);
        // The item index stored in the symbol must match its row after sorting, not its place in
        // the rule.
        EXPECT_EQ(sym->_XSIITEMINDEX, i);
        rows.push_back({sym->_XCOZ, lv.text(i, "SYM_DESCR"), sym->_XSIIMAGEINDEX});
    }
    // Pictures are numbered in rule order (Kasten first), counting from 2.
    EXPECT_EQ(rows, (std::vector<Row>{{"00101010001", "Melder", 0},
                                      {"00101010002", "Taster", 3},
                                      {"00101010003", "Kasten", 2},
                                      {"00101010009", "", 0}}));
    EXPECT_EQ(lv.currentItemNo(), 3);
    const auto& kept = gui::keptImageLists(lv).images;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width(), 40);
    // Two pictures numbered from 2 make 3 the highest index, so the list holds one image ahead of
    // them.
    EXPECT_EQ(kept->count(), 3);
}

// SYMS2LV also succeeds with nothing to show, without SETUPSYMLV before it and without a symbol to
// preselect. Current item 0 means no row is selected.
TEST_F(LabellingRuleSymbols, EmptyRuleGivesAnEmptyList) {
    AUTOADRCONF c(false, {table.get(), "001"});
    auto& lv = window->get<gui::ListView>("LVSYMS");
    AUTOADRRULE rule;
    ASSERT_TRUE(c.SYMS2LV(rule, lv));
    EXPECT_EQ(lv.itemCount(), 0);
    EXPECT_EQ(lv.currentItemNo(), 0);
}

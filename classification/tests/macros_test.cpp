/*
 * Macro expansion is tested here: placeholders such as ($N) in an item's macro are replaced by
 * values from its OZ, its ancestors and its shortcut sub-codes, and the result becomes the item's
 * description. MacroTest fills the tree's list directly, so no table is involved, and evaluate
 * runs one macro and returns the new description. Other tests cover the scanner that finds the
 * placeholders, the variant that knows only a number, and the default macros a level reads from
 * the definition and offers in a list box.
 */
#include "classification/macros.h"

#include "class_fixture.h"
#include "classification/oyobs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

namespace tamo::classification {
namespace {

using classif_test::ClassTest;

// Two-digit levels, three of them; level 2 offers default macros.
const char* kMacroDefinition =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"
    "LEVEL2DefMacro1=($L) ($N)\r\nLEVEL2DefMacro1Descr=Etage und Nummer\r\n"
    "LEVEL2DefMacro2=OG ($N2)\r\nLEVEL2DefMacro2Descr=Obergeschoss\r\nLEVEL2DefMacro2OZ=02\r\n"
    "LEVEL2DefMacro3=UG ($N2)\r\nLEVEL2DefMacro3Descr=Untergeschoss\r\nLEVEL2DefMacro3OZ=03\r\n"
    "LEVEL2DefMacro5=never read\r\n";

class MacroTest : public ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile("OYOS.INI", kMacroDefinition));
        system_ = systems_->GETOSYSTEMBYINDEX(1);
        // An empty table name gives an empty tree without touching a file.
        tree_ = std::make_unique<OYOBS>("", system_);
        // Parent 02 "Etage" with shortcut EG;A;B, the item 0203 "Raum" below it.
        tree_->_XAOBLIST.push_back(std::make_shared<OYOB>(system_, "00102", "Etage", "EG;A;B"));
        tree_->_XAOBLIST.push_back(std::make_shared<OYOB>(system_, "0010203", "Raum", "R1;x;y"));
    }
    // An OZ that is not in the tree is evaluated on a temporary item that is never inserted. The
    // tree therefore keeps its two items between calls, while ancestors are still looked up in it.
    std::string evaluate(const std::string& itemOz, const std::string& macro, const std::string& descr = "Raum") {
        auto item = tree_->SEEKOB(itemOz);
        if (!item) {
            item = std::make_shared<OYOB>(system_, "001" + itemOz, descr);
        }
        // A stored item is shared between calls, and each evaluation overwrites its description.
        // Without this reset ($D) would pick up the previous result.
        item->CDESCR(descr);
        item->_XCMACRO = macro;
        // ASSERT_TRUE would not compile here, because it returns without a value and this function
        // returns a string.
        EXPECT_TRUE(tree_->EVALUATEMACRO(*item));
        return item->_XCDESCR;
    }

    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
    std::unique_ptr<OYOBS> tree_;
};

TEST_F(MacroTest, ExampleTable) {
    // Item 0203 has number 2 on level 1 and 3 on level 2. ($12) is level 1 at width 2, so 02;
    // ($+10) adds 10 to the own number 3, so 13; the unknown kind ($X) leaves nothing, but the
    // text around it stays.
    const std::pair<const char*, const char*> cases[] = {
        {"($1).($N2)", "2.03"},
        {"($12)-($N)", "02-3"},
        {"($+10)", "13"},
        {"($-1)", "2"},
        {"($L) ($N)", "Etage 3"},
        {"($S1)", "EG"},
        {"($D1)/($D)", "Etage/Raum"},
        {"Kreis ($X)", "Kreis "},
    };
    for (const auto& [macro, expected] : cases) EXPECT_EQ(evaluate("0203", macro), expected) << macro;
}

TEST_F(MacroTest, CircuitDesignations) {
    // Three numbers share one circuit. Number 5 is the second one of circuit 2, so ($U0) gives 2Y
    // and ($U1) gives 2L2; ($U2) is no known variant and expands to nothing.
    const char* u0[] = {"1R", "1Y", "1B", "2R", "2Y", "2B"};
    const char* u1[] = {"1L1", "1L2", "1L3", "2L1", "2L2", "2L3"};
    for (int v = 1; v <= 6; ++v) {
        const std::string oz = "020" + std::to_string(v);
        EXPECT_EQ(evaluate(oz, "($U0)"), u0[v - 1]) << v;
        EXPECT_EQ(evaluate(oz, "($U1)"), u1[v - 1]) << v;
        EXPECT_EQ(evaluate(oz, "x($U2)"), "x") << v;
    }
}

TEST_F(MacroTest, EdgeCases) {
    // Two kinds of missing level differ: for 0203 ($H3) lies below the item but inside the mask
    // and gives 0, while ($H9) lies outside the mask and gives nothing. For 0407 there is no
    // parent 04 in the tree, so the ancestor values are empty and only the separators remain.
    const struct {
        const char* oz;
        const char* macro;
        const char* expected;
    } cases[] = {
        {"0207", "Nr. ($N3 A", "Nr. 007A"},  // no ")": five characters, blank included
        {"0207", "A($N2 B)", "A07"},
        {"0207", "($n3)", ""},  // kinds are case-sensitive
        {"0200", "($N)", "0"},
        {"0212", "($N1)", "12"},  // padding never cuts
        {"0203", "($D0)|($D)|($S0)", "Raum|Raum|R1"},
        {"02", "($L)", "Raum"},     // level 1: the item itself
        {"0203", "($D3)", "Raum"},  // beyond its own level: the item itself
        {"0207", "($N3)-($N3)", "007-007"},
        {"0207", "Kein Makro", "Kein Makro"},
        {"0203", "($P)($P1)", ""},  // sub-code index 0
        {"0203", "($H)/($H1)/($H2)/($H3)", "3/2/3/0"},
        {"0207", "($D2)", "Raum"},
        {"0407", "($D1)|($S1)|($L)", "||"},  // ancestors that are not there
        // Levels the mask does not define and OZs that fit no level give nothing.
        {"0203", "($0)($4)($H9)($42)", ""},
        {"020", "($N)($U0)($+1)($-1)($H)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluate(c.oz, c.macro), c.expected) << c.oz << " " << c.macro;
}

TEST_F(MacroTest, SubCodes) {
    auto item = tree_->SEEKOB("0203");
    item->_XCMACRO = "($P)-($P1)-($P2)";
    // The second argument selects the sub-code. Index 2 is y in the item's R1;x;y and B in the
    // parent's EG;A;B, and ($P1) reads the parent.
    ASSERT_TRUE(tree_->EVALUATEMACRO(*item, 2));
    EXPECT_EQ(item->_XCDESCR, "y-B-y");
    // The display string has to follow the new description, not just the description itself.
    EXPECT_EQ(item->_XCDISPLAYSTRING, "[ 2. 3]  y-B-y");
}

TEST_F(MacroTest, ScannerKeepsFirstOccurrencesAndNesting) {
    OYOBMACROEXPRESSIONS e("a($N3)b($A($B)c($N3)d($X");
    // This has to be an ASSERT, since the lines below index three entries. The repeated ($N3) is
    // listed once.
    ASSERT_EQ(e._XAMACROEXPRESSIONS.size(), 3u);
    EXPECT_EQ(e._XAMACROEXPRESSIONS[0]._XCMACRO, "($N3)");
    EXPECT_EQ(e._XAMACROEXPRESSIONS[0]._XSIPAR1, 3);
    // An expression runs to the first closing bracket, so the inner opening bracket is swallowed
    // rather than starting an expression of its own.
    EXPECT_EQ(e._XAMACROEXPRESSIONS[1]._XCMACRO, "($A($B)");
    EXPECT_EQ(e._XAMACROEXPRESSIONS[1]._XCTYPE, "A");
    EXPECT_EQ(e._XAMACROEXPRESSIONS[2]._XCMACRO, "($X");
    EXPECT_EQ(e._XAMACROEXPRESSIONS[2]._XSIPAR1, 0);
    // Unset expansions remove every occurrence.
    EXPECT_EQ(e.EXPANDMACRO("a($N3)b($A($B)c($N3)d($X"), "abcd");
}

TEST_F(MacroTest, NoMacrosAndEmptyMacroKeepTheDescription) {
    // The last constructor argument switches macros off for the whole tree, so the first
    // evaluation succeeds without changing anything. The third argument of EVALUATEMACRO forces
    // the expansion all the same.
    OYOBS plain("", system_, false, true);
    auto item = std::make_shared<OYOB>(system_, "0010207", "alt", "", "($N)");
    EXPECT_TRUE(plain.EVALUATEMACRO(*item));
    EXPECT_EQ(item->_XCDESCR, "alt");
    EXPECT_TRUE(plain.EVALUATEMACRO(*item, 0, true));
    EXPECT_EQ(item->_XCDESCR, "7");
    // An empty macro means there is nothing to expand. The description stays at 7 instead of being
    // blanked.
    item->_XCMACRO.clear();
    EXPECT_TRUE(tree_->EVALUATEMACRO(*item));
    EXPECT_EQ(item->_XCDESCR, "7");
}

TEST_F(MacroTest, InsertEvaluatesTheMacro) {
    // Inserting runs the macro itself: ($L) finds the parent 02 with the description Etage, and
    // ($N) is 5.
    auto item = std::make_shared<OYOB>(system_, "0010205", "", "", "($L) ($N)");
    ASSERT_TRUE(tree_->INSERTOB(item));
    EXPECT_EQ(item->_XCDESCR, "Etage 5");
}

TEST(LocalMacro, ExpandsOnlyNumbers) {
    OYLOCALMACRO local;
    EXPECT_EQ(local.EVALUATEMACRO("K($N3)", 7), "K007");
    EXPECT_EQ(local.EVALUATEMACRO("($N)/($N2)", 12), "12/12");
    // Only ($N) kinds expand here. Even ($U0), which for item number 5 gives 2Y in a tree, is
    // removed.
    EXPECT_EQ(local.EVALUATEMACRO("($D)x($U0)", 5), "x");
    EXPECT_EQ(local.EVALUATEMACRO("ohne", 5), "ohne");
}

class DefMacroTest : public MacroTest {
protected:
    void SetUp() override {
        MacroTest::SetUp();
        // SetUp runs once per test, but the dialog resource is registered only once per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            gui::registerDialogResource(
                gui::parseDialogResource("DIALOG MACROLISTWIN 0 0 200 100 \"Makros\"\n"
                                         "FONT \"MS Sans Serif\" 8\n"
                                         "100 LISTBOX LBMACROS \"\" 2 2 140 80\n",
                                         "MACROLISTWIN.dlg"));
        }
        dlg_ = std::make_unique<gui::Dialog>(nullptr, "MACROLISTWIN");
    }
    void TearDown() override {
        // The dialog is destroyed before the base fixture is taken down.
        dlg_.reset();
        MacroTest::TearDown();
    }
    gui::ListBox& listBox() { return *static_cast<gui::ListBox*>(dlg_->control("LBMACROS")); }
    std::unique_ptr<gui::Dialog> dlg_;
};

TEST_F(DefMacroTest, ReadWithTheLevelUntilTheFirstGap) {
    const auto& macros = *system_->GETLEVEL(2)->_XODEFMACROS;
    // Reading stops at the missing LEVEL2DefMacro4, so the fifth entry is not reached.
    ASSERT_EQ(macros.IHOWMANY(), 3);
    EXPECT_EQ(macros._XADEFMACROS[0]->_XCMACRO, "($L) ($N)");
    EXPECT_EQ(macros._XADEFMACROS[0]->_XCDESCR, "Etage und Nummer");
    EXPECT_EQ(macros._XADEFMACROS[0]->_XCOZ, "");
    EXPECT_EQ(macros._XADEFMACROS[1]->_XCOZ, "02");
    // A level without default macros has an empty list, not a null pointer.
    EXPECT_EQ(system_->GETLEVEL(1)->_XODEFMACROS->IHOWMANY(), 0);
}

TEST_F(DefMacroTest, ListOffersTheMacrosForTheItem) {
    const auto& macros = *system_->GETLEVEL(2)->_XODEFMACROS;
    auto& lb = listBox();
    // The old entry shows that filling the box also clears it.
    lb.addItem("alt");
    // A macro without OZ is offered for both items tested; one with an OZ only where the item's OZ
    // starts with it. 0203 gets the first and the second macro, 0301 the first and the third.
    ASSERT_TRUE(macros.MACROS2LB(lb, tree_->SEEKOB("0203")->_XCOZ));
    ASSERT_EQ(lb.itemCount(), 2);
    EXPECT_EQ(lb.itemText(1), "Etage und Nummer");
    EXPECT_EQ(lb.itemText(2), "Obergeschoss");
    EXPECT_EQ(lb.currentItemNo(), 1);
    EXPECT_EQ(macros.defMacroOfEntryValue(lb.itemValue(2))->_XCMACRO, "OG ($N2)");

    OYOB other(system_, "0010301");
    ASSERT_TRUE(macros.MACROS2LB(lb, other._XCOZ));
    ASSERT_EQ(lb.itemCount(), 2);
    EXPECT_EQ(lb.itemText(2), "Untergeschoss");
    // Entry 2 is the third macro here, so the macro has to be found through the entry's value and
    // not through its position in the box.
    EXPECT_EQ(macros.defMacroOfEntryValue(lb.itemValue(2))->_XCMACRO, "UG ($N2)");
    EXPECT_EQ(macros.defMacroOfEntryValue("9"), nullptr);
}

}  // namespace
}  // namespace tamo::classification

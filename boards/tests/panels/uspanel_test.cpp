// The panel schedule model: layouts by edition, slot numbers and circuit
// items, applying a template to slots, and the stored form read back from
// the item tree.
#include <gtest/gtest.h>

#include <tuple>

#include <QListWidget>
#include <QTreeWidget>

#include "boards/tests/uspanel_fixture.h"
#include "cables/oxcm.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"

namespace {

using namespace uspanel_test;
using tamo::boards::USPANEL;

// Three phases and 42 circuits are the US board most tests open: 21 rows of two slots, odd numbers
// on the left and even ones on the right.
const Attributes kUs42 = {{"Circuits", "42"}, {"Phases", "3"}};

class PanelModel : public PanelEnv {};

// List box items count from 1, so the loop runs up to and including itemCount(). An empty box
// gives an empty vector.
std::vector<std::string> boxItems(const tamo::gui::ListBox& box) {
    std::vector<std::string> out;
    for (int i = 1; i <= box.itemCount(); ++i) out.push_back(box.itemText(i));
    return out;
}

// ---- layouts --------------------------------------------------------------------------------------------

TEST_F(PanelModel, LayoutsFollowTheEdition) {
    // The flags uk and us go to edition(). With both set the US layout wins: "US 42" expects 42
    // slots, where counting ways over three phases would give 126. An odd US count is raised to a
    // full row, so 41 becomes 42. The UK count is of ways, so 12 ways over 3 phases make 36 slots.
    // Without an edition, or with a count that is no number, the panel has no slots.
    struct Case {
        const char* name;
        bool uk, us;
        const char* circuits;
        const char* phases;
        int expected;
    } cases[] = {
        {"US 42", true, true, "42", "3", 42},
        {"US 41 completes the row", false, true, "41", "3", 42},
        {"UK three-phase counts ways", true, false, "12", "3", 36},
        {"UK single-phase", true, false, "12", "1", 12},
        {"German edition", false, false, "42", "3", 0},
        {"no number", true, true, "many", "3", 0},
    };
    for (const auto& c : cases) {
        edition(c.uk, c.us);
        // Every case uses panel 01 again, so the tree is emptied before the item is added with the
        // attributes of the next case.
        tree->ZAP();
        addPanel("01", "P1", {{"Circuits", c.circuits}, {"Phases", c.phases}});
        const auto p = open("01");
        EXPECT_EQ(p->ISLOTS(), c.expected) << c.name;
    }
}

// Two neighbouring slots make a row and a row sits on one phase, so the phase of slot n is ((n -
// 1) / 2) % 3 + 1. Slots 7 and 8 are in the fourth row and start again at phase 1.
TEST_F(PanelModel, UsRowsShareAPhaseAndRightSlotsAreNumberedFrom101) {
    addPanel("01", "P1", kUs42);
    const auto p = open("01");
    std::vector<int> phases;
    for (int n = 1; n <= 8; ++n) phases.push_back(p->GETSLOTBYINDEX(n)->_XIPHASE);
    EXPECT_EQ(phases, (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 1}));
    // Even slots get 100 added to their number and odd ones keep it. The string form puts the
    // panel's own OZ in front and pads to three digits: slot 4 of panel 01 is "01104" and slot 5
    // is "01005".
    EXPECT_EQ(p->GETOZFROMSLOTNO(4), 104);
    EXPECT_EQ(p->GETOZFROMSLOTNO(5), 5);
    EXPECT_EQ(p->GETOZSTRINGFROMSLOTNO(4), "01104");
    EXPECT_EQ(p->GETOZSTRINGFROMSLOTNO(5), "01005");
    // The way back takes the 100 off again whatever the column: 104 gives slot 4, and 101 gives
    // slot 1 although slot 1 itself is written as 001. Numbers above 100 are therefore not free
    // for further slots.
    for (const auto& [oz, slot] : std::vector<std::pair<std::string, int>>{{"01104", 4}, {"01101", 1}, {"01005", 5}}) {
        const tamo::classification::OYOB item(tree->_XOOSYSTEM, "005" + oz);
        EXPECT_EQ(p->GETSLOTNOFROMOB(item), slot) << oz;
    }
    // Slot numbers start at 1. Zero and the number after the last slot give a null pointer, so
    // callers must test the result for numbers they have not checked.
    EXPECT_EQ(p->GETSLOTBYINDEX(0), nullptr);
    EXPECT_EQ(p->GETSLOTBYINDEX(43), nullptr);
}

// In the UK layout a way takes three consecutive slots, one for each phase. Slot 4 is (4 - 1) / 3
// + 1 = way 2 on phase 1, and slot 36 is the last phase of way 12. Item numbers equal slot numbers
// here, so slot 4 stays 4 and gets no 100 added.
TEST_F(PanelModel, UkWaysHoldThreePhasesAndTheFirstListTwentyOneSlots) {
    edition(true, false);
    addPanel("01", "P1", {{"Circuits", "12"}, {"Phases", "3"}});
    const auto p = open("01");
    const auto s4 = p->GETSLOTBYINDEX(4);
    EXPECT_EQ(s4->_XIWAY, 2);
    EXPECT_EQ(s4->_XIPHASE, 1);
    EXPECT_EQ(p->GETSLOTBYINDEX(36)->_XIWAY, 12);
    EXPECT_EQ(p->GETOZFROMSLOTNO(4), 4);

    // Qt needs its application object before the first widget is constructed, so this call has to
    // stay above the two tree widgets.
    tamo::gui::ensureApplication();
    tamo::gui::ControlResource res;
    res.kind = tamo::gui::Kind::ListView;
    QTreeWidget w1, w2;
    tamo::gui::ListView first(nullptr, res, &w1), second(nullptr, res, &w2);
    // Both lists get their setup before the slots are distributed. The first list takes slots 1 to
    // 21 and the second the other 36 - 21 = 15.
    p->SETUPLV(first);
    p->SETUPLV(second);
    p->SLOTS2LVS(first, second);
    EXPECT_EQ(first.itemCount(), 21);
    EXPECT_EQ(second.itemCount(), 15);
    ASSERT_NE(tamo::gui::keptImageLists(first).images, nullptr);
    EXPECT_EQ(tamo::gui::keptImageLists(first).images->count(), 8);
    EXPECT_EQ(first.itemRef(4)->image, 1);
    EXPECT_EQ(first.itemRef(4)->stateImage, 1);
    // The UK list shows the way in the slot column.
    EXPECT_EQ(first.text(4, "PANEL_SLOT"), "2");
    // A slot shows its load only in the column of its own phase. Slot 4 is on phase A, so A reads
    // "0" even without a load, while B has a dash to mark a phase the slot does not use.
    EXPECT_EQ(first.text(4, "PANEL_A"), "0");
    EXPECT_EQ(first.text(4, "PANEL_B"), "-");
}

// The attributes alone do not make a numbering. Without an edition a slot number has no item
// number even if Circuits is 42, and -1 tells this apart from a real number.
TEST_F(PanelModel, NoLayoutGivesNoOzNumber) {
    edition(false, false);
    addPanel("01", "P1", kUs42);
    EXPECT_EQ(open("01")->GETOZFROMSLOTNO(4), -1);
}

// ---- a board of the cabling --------------------------------------------------------------------------

// A board the cable manager made: no panel attributes, two lines below it,
// the second with a short name of its own.
class BoardOfTheCabling : public PanelEnv {
protected:
    // Adds the panel item with the given attributes and the two lines as plain items below it.
    // Passing no attributes makes a board whose slots can only come from its lines; passing
    // Circuits gives it a layout of its own with the same lines present.
    void board(const Attributes& atts) {
        addPanel("01", "UV-1", atts);
        for (const auto& [oz, descr, shortcut] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"01001", "Lights GF", ""}, {"01002", "Sockets GF", "S1"}})
            ASSERT_TRUE(tree->INSERTOB(
                std::make_shared<tamo::classification::OYOB>(tree->_XOOSYSTEM, "005" + oz, descr, shortcut)));
    }
    // The fixture's systems carry no panel data; the first may.
    void panelData(bool on) {
        // The text is always built from the unchanged constant, so calling this with false takes
        // out the panel data of an earlier call.
        std::string text = kPanelSystem;
        if (on)
            text.insert(text.find("LEVEL1Descr=Panel"), "APPDATACOUNT=1\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\n");
        lang_test::writeAll(md / "PANELSYS.INI", text);
        // The cached file contents must go before the systems are read again, or the new text
        // might not be seen. The tree is made last because it is built on a system of the new set.
        tamo::profile::clearCache();
        systems = std::make_unique<tamo::classification::OYOSYSTEMS>((md / "PANELSYS.INI").string());
        tree = std::make_unique<tamo::classification::OYOBS>("", systems->GETOSYSTEMBYINDEX(1));
    }
};

// The slots are built from the two items below the board. Numbers follow the order of the lines
// and not the US columns: slot 2 is item 01002 and not 01102. Only the phase depends on the
// edition, with both slots in one US row on phase 1 or on phases 1 and 2 of one UK way.
TEST_F(BoardOfTheCabling, ItsLinesAreSingleCircuitsInLineOrderWithTheirLoads) {
    struct Case {
        const char* name;
        bool uk, us;
        std::vector<int> phases;
    } cases[] = {{"US: one row, one phase", true, true, {1, 1}}, {"UK: a way over the phases", true, false, {1, 2}}};
    for (const auto& c : cases) {
        edition(c.uk, c.us);
        tree->ZAP();
        // The engine's circuits belong to the fixture and outlive a case. They are emptied along
        // with the tree, so a load from the US case cannot reach the UK case.
        circuits.clear();
        board({});
        const auto p = open("01");
        // These checks are fatal because the loop below reads slots 1 and 2 through pointers,
        // which are null if the layout was not built.
        ASSERT_TRUE(p->laidOutFromLines()) << c.name;
        ASSERT_EQ(p->ISLOTS(), 2) << c.name;
        circuit("01", "01001", 58);
        circuit("01", "01002", 200);
        ASSERT_TRUE(p->CALC(true)) << c.name;
        // The load text of a slot is the short name of its line, and the description stands in
        // when there is none. "Lights GF" has no short name and appears twice, while "Sockets GF"
        // gives "S1".
        const std::vector<std::tuple<std::string, std::string, double>> slots = {{"Lights GF", "Lights GF", 58},
                                                                                 {"Sockets GF", "S1", 200}};
        for (int n = 1; n <= 2; ++n) {
            const auto s = p->GETSLOTBYINDEX(n);
            const auto& [name, load, watts] = slots[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(p->GETOZSTRINGFROMSLOTNO(n), n == 1 ? "01001" : "01002") << c.name;
            EXPECT_EQ(s->_XCCIRCNAME, name) << c.name << n;
            EXPECT_EQ(s->_XCCIRCLOAD, load) << c.name << n;
            EXPECT_EQ(s->_XIBREAKERPOLES, 1) << c.name << n;
            EXPECT_EQ(s->_XICIRCUIT, 1) << c.name << n;
            EXPECT_EQ(s->_XIPHASE, c.phases[static_cast<std::size_t>(n - 1)]) << c.name << n;
            EXPECT_DOUBLE_EQ(s->FLOAD(), watts) << c.name << n;
        }
        // Only two lines exist, so slot 3 has no item and its OZ string is empty instead of a
        // number made up from the panel's OZ.
        EXPECT_EQ(p->GETOZSTRINGFROMSLOTNO(3), "") << c.name;
    }
}

// A layout taken from the lines is for reading only. Saving it is refused with a message, and
// neither the board's data nor the number of items may change, since the lines belong to the
// cabling.
TEST_F(BoardOfTheCabling, ItsLayoutIsNotStoredIntoTheBoard) {
    board({});
    const auto p = open("01");
    // The data is compared as one text, so even a reordered or added attribute would show up.
    const std::string before = tree->SEEKOB("01")->_XUDATA.textOr();
    const int items = tree->IHOWMANY();
    EXPECT_FALSE(p->SAVE2OB());
    EXPECT_FALSE(p->_XCERRMSG.empty());
    EXPECT_EQ(tree->SEEKOB("01")->_XUDATA.textOr(), before);
    EXPECT_EQ(tree->IHOWMANY(), items);
}

TEST_F(BoardOfTheCabling, APanelLayoutOrPanelDataKeepTheSlotsOfTheAttributes) {
    // Either panel data on the system or a Circuits attribute stops the layout from being built
    // from lines. The first case shows that the system alone is enough: the two lines are there,
    // yet the panel has 0 slots.
    struct Case {
        const char* name;
        bool panelSystem;
        Attributes atts;
        int slots;
    } cases[] = {{"panel system, no layout", true, {}, 0},
                 {"panel system with layout", true, {{"Circuits", "6"}}, 6},
                 {"circuits attribute", false, {{"Circuits", "4"}}, 4}};
    // (Values written before become the attributes' defaults, so the case
    // without a layout comes first.)
    for (const auto& c : cases) {
        // This replaces the systems and the tree, so it must run before board() adds its items;
        // called afterwards it would throw them away.
        panelData(c.panelSystem);
        board(c.atts);
        const auto p = open("01");
        EXPECT_FALSE(p->laidOutFromLines()) << c.name;
        EXPECT_EQ(p->ISLOTS(), c.slots) << c.name;
        // No slot carries a circuit the attributes do not give.
        for (int n = 1; n <= p->ISLOTS(); ++n) EXPECT_FALSE(p->ISCIRCUIT(n)) << c.name << n;
    }
}

// ---- templates ------------------------------------------------------------------------------------------

TEST_F(PanelModel, BreakerTemplatesCoverTheirSlots) {
    // An expected slot names its position code, the breaker type, the poles and the breaker text.
    // The code tells which part of which breaker a slot holds. Poles and text stand on the first
    // slot only, and the slots that follow have 0 and an empty text.
    struct Expect {
        int slot, code, type, poles;
        const char* breaker;
    };
    // A breaker runs down one column, so it covers every second slot from at: a three-pole one at
    // 5 takes 5, 7 and 9 and leaves 6 and 11 empty. Negative types have a circuit for each pole,
    // positive ones a single circuit. A two-pole breaker at 41 would go on to 43; that part is
    // dropped, slot 41 still counts 2 poles and the panel keeps 42 slots.
    struct Case {
        const char* name;
        int type;
        int at;
        std::vector<Expect> expected;
    } cases[] = {
        {"3 pole, 3 circuit",
         -3,
         5,
         {{5, -4, -3, 3, "20A"}, {7, -5, -3, 0, ""}, {9, -6, -3, 0, ""}, {11, 0, 0, 0, ""}, {6, 0, 0, 0, ""}}},
        {"3 pole, 1 circuit", 3, 1, {{1, -1, 3, 3, "20A"}, {3, -2, 3, 0, ""}, {5, -3, 3, 0, ""}}},
        {"2 pole, 1 circuit on the last odd slot", 2, 41, {{41, -7, 2, 2, "20A"}, {42, 0, 0, 0, ""}}},
        {"2 pole, 2 circuits", -2, 2, {{2, -9, -2, 2, "20A"}, {4, -10, -2, 0, ""}}},
        {"single pole", 1, 42, {{42, 1, 1, 1, "20A"}, {40, 0, 0, 0, ""}}},
    };
    for (const auto& c : cases) {
        tree->ZAP();
        addPanel("01", "P1", kUs42);
        const auto p = open("01");
        p->UPDATESLOTS({c.at}, breaker(c.type));
        EXPECT_EQ(p->ISLOTS(), 42) << c.name;
        for (const auto& e : c.expected) {
            const auto s = p->GETSLOTBYINDEX(e.slot);
            EXPECT_EQ(s->_XICIRCUIT, e.code) << c.name << " slot " << e.slot;
            EXPECT_EQ(s->_XIBREAKERTYPE, e.type) << c.name << " slot " << e.slot;
            EXPECT_EQ(s->_XIBREAKERPOLES, e.poles) << c.name << " slot " << e.slot;
            EXPECT_EQ(s->_XCBREAKER, e.breaker) << c.name << " slot " << e.slot;
        }
    }
}

// With a circuit for each pole, all three slots are circuits of one pole, although the stored pole
// count is 3 on slot 5 and 0 on 7 and 9. With one circuit for three poles only the first slot is a
// circuit, and it has 3. GETPOLES has to be asked for the poles of a circuit, not the stored
// field.
TEST_F(PanelModel, CircuitsAndPolesOfPositionCodes) {
    addPanel("01", "P1", kUs42);
    const auto p = open("01");
    p->UPDATESLOTS({5}, breaker(-3));
    p->UPDATESLOTS({2}, breaker(3));
    for (int n : {5, 7, 9}) {
        EXPECT_TRUE(p->ISCIRCUIT(n)) << n;
        EXPECT_EQ(USPANEL::GETPOLES(*p->GETSLOTBYINDEX(n)), 1) << n;
    }
    EXPECT_TRUE(p->ISCIRCUIT(2));
    EXPECT_EQ(USPANEL::GETPOLES(*p->GETSLOTBYINDEX(2)), 3);
    EXPECT_FALSE(p->ISCIRCUIT(4));
    EXPECT_FALSE(p->ISCIRCUIT(1));
    // Numbers outside 1 to 42 are answered with false, so a caller may ask without checking the
    // range first.
    EXPECT_FALSE(p->ISCIRCUIT(0));
    EXPECT_FALSE(p->ISCIRCUIT(43));
}

TEST_F(PanelModel, TemplateTextsGoToCircuitSlotsAndEmptyTheOthers) {
    addPanel("01", "P1", kUs42);
    const auto p = open("01");
    // Slot 3 has a comment but no circuit. The clearing template further down must empty such a
    // slot too.
    p->GETSLOTBYINDEX(3)->_XCCOMMENT = "old";
    USPANELSLOT t = breaker(1, "<none>");
    t._XLCIRCUITNAME = t._XLCIRCUITLOAD = t._XLCOMMENT = t._XLTYPE = true;
    t._XCCIRCMACRO = "($L)-($N)";
    t._XCCIRCLOAD = "Lights";
    t._XCCOMMENT = "note";
    t._XCCIRCUITTYPE = "<none>";
    p->UPDATESLOTS({1, 4}, t);
    // The macro is expanded for each slot's own circuit item.
    EXPECT_EQ(p->GETSLOTBYINDEX(1)->_XCCIRCNAME, "P1-1");
    // ($L) becomes the panel's name and ($N) the item number without leading zeros, so slot 1
    // gives "P1-1" and slot 4, a right-hand slot, "P1-104". The macro itself is kept beside the
    // result.
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCIRCNAME, "P1-104");
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCIRCMACRO, "($L)-($N)");
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCIRCLOAD, "Lights");
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCOMMENT, "note");
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCBREAKER, "");
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCIRCUITTYPE, "");
    // Expanding created no item in the tree.
    EXPECT_EQ(tree->IHOWMANY(), 1);

    // A template of type 0 takes the circuit away. Its flagged texts are then emptied and not
    // copied, which is why "ignored" never reaches a slot and slot 3 loses its old comment.
    USPANELSLOT clear = breaker(0);
    clear._XLCOMMENT = clear._XLCIRCUITNAME = true;
    clear._XCCOMMENT = "ignored";
    p->UPDATESLOTS({4, 3}, clear);
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCIRCNAME, "");
    EXPECT_EQ(p->GETSLOTBYINDEX(4)->_XCCIRCMACRO, "");
    EXPECT_EQ(p->GETSLOTBYINDEX(3)->_XCCOMMENT, "");

    // A name without a macro is taken as it stands and replaces the expanded "P1-1".
    USPANELSLOT plain;
    plain._XLCIRCUITNAME = true;
    plain._XCCIRCNAME = "Office";
    p->UPDATESLOTS({1}, plain);
    EXPECT_EQ(p->GETSLOTBYINDEX(1)->_XCCIRCNAME, "Office");
}

// ---- stored form ----------------------------------------------------------------------------------------

TEST_F(PanelModel, SavedSlotsAndCircuitsReadBackFromTheTree) {
    // Circuits, Phases and VoltageCalc have to survive the save. The two INT_ entries do not: slot
    // 50 lies outside the 42 slots, and INT_OTHER is not a key the panel writes. The save
    // therefore rebuilds these entries instead of adding to the old ones.
    addPanel("01", "P1",
             {{"Circuits", "42"},
              {"Phases", "3"},
              {"VoltageCalc", "480"},
              {"INT_PNLSLOT_50BKR", "gone"},
              {"INT_OTHER", "gone"}});
    const auto p = open("01");
    auto t = breaker(1, "15A");
    t._XLCIRCUITNAME = t._XLCIRCUITLOAD = t._XLCOMMENT = t._XLTYPE = true;
    t._XCCIRCNAME = "Lights";
    t._XCCIRCLOAD = "L1";
    t._XCCOMMENT = "  spare  ";
    t._XCCIRCUITTYPE = "Lighting";
    p->UPDATESLOTS({12}, t);
    auto m = breaker(-2, "30A");
    m._XLCIRCUITNAME = true;
    m._XCCIRCMACRO = "($L)/($N)";
    p->UPDATESLOTS({1}, m);
    circuit("01", "01001", 1234567.891);
    // The order matters here: CALC fills the slot loads from the circuit, SUM adds them up by
    // phase, and SAVE2OB writes the phase sums as INT_LOAD_A to C.
    ASSERT_TRUE(p->CALC(false));
    p->SUM(false);
    ASSERT_TRUE(p->SAVE2OB()) << p->_XCERRMSG;

    const auto panel = tree->SEEKOB("01");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_12BKR"), "15A");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_12BKR_POLES"), "1");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_12BKR_TYPE"), "1");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_12CIRCUIT"), "1");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_12CIRCUIT_TYPE"), "Lighting");
    // The comment was set with two spaces on each side and is stored trimmed.
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_12COMMENT"), "spare");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_3CIRCUIT"), "-10");
    // Loads are stored with a point and three decimals and without a thousands separator or
    // exponent, whatever their size.
    EXPECT_EQ(storedValue(*panel, "INT_LOAD_A"), "1234567.891");
    EXPECT_EQ(storedValue(*panel, "INT_LOAD_B"), "0.000");
    EXPECT_EQ(storedValue(*panel, "VoltageCalc"), "480");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_50BKR"), "<missing>");
    EXPECT_EQ(storedValue(*panel, "INT_OTHER"), "<missing>");
    const auto atts = storedAttributes(*panel);
    // The set name must be present exactly once and as the last entry, however often the data is
    // written.
    EXPECT_EQ(std::count_if(atts.begin(), atts.end(), [](const auto& a) { return a.first == "INT_UDASET"; }), 1);
    EXPECT_EQ(atts.back(), (std::pair<std::string, std::string>{"INT_UDASET", "Panel"}));
    // The middle term is the six entries checked above for slot 12, written for all 42 slots even
    // if they are empty. A new stored field for each slot changes this total by 42.
    EXPECT_EQ(atts.size(), 8u + 42u * 6u + 4u);

    // Slot 12 is on the right, hence item 112. The circuit's name becomes the description of the
    // item and the load text its short name, so these two are kept in the item and not in the
    // panel's attributes.
    const auto c12 = tree->SEEKOB("01112");
    ASSERT_NE(c12, nullptr);
    EXPECT_EQ(c12->_XCDESCR, "Lights");
    EXPECT_EQ(c12->_XCSHORTCUT, "L1");
    EXPECT_EQ(storedValue(*c12, "INT_PHASE"), "1");
    const auto c1 = tree->SEEKOB("01001");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->_XCMACRO, "($L)/($N)");
    EXPECT_EQ(c1->_XCDESCR, "P1/1");
    ASSERT_NE(tree->SEEKOB("01003"), nullptr);
    // The panel, slot 12 and the two circuits of the breaker at 1 and 3 make four. Empty slots get
    // no item.
    EXPECT_EQ(tree->IHOWMANY(), 4);

    // A fresh model reads from the tree alone, so these values prove that panel attributes and
    // circuit items together hold the whole state of a slot.
    const auto again = open("01");
    EXPECT_EQ(again->GETSLOTBYINDEX(12)->_XCBREAKER, "15A");
    EXPECT_EQ(again->GETSLOTBYINDEX(12)->_XCCIRCNAME, "Lights");
    EXPECT_EQ(again->GETSLOTBYINDEX(12)->_XCCIRCLOAD, "L1");
    EXPECT_EQ(again->GETSLOTBYINDEX(3)->_XICIRCUIT, -10);
    EXPECT_EQ(again->GETSLOTBYINDEX(1)->_XCCIRCMACRO, "($L)/($N)");
    EXPECT_EQ(again->GETSLOTBYINDEX(2)->_XICIRCUIT, 0);
}

// Each pole of this breaker has its own circuit and item. Clearing slot 1 must not follow the
// breaker to slot 3, which keeps its code -10 and its item 01003.
TEST_F(PanelModel, ClearingTheFirstSlotOfATwoCircuitBreakerDeletesOnlyItsItem) {
    addPanel("01", "P1", kUs42);
    {
        const auto p = open("01");
        p->UPDATESLOTS({1}, breaker(-2));
        ASSERT_TRUE(p->SAVE2OB());
    }
    ASSERT_NE(tree->SEEKOB("01001"), nullptr);
    ASSERT_NE(tree->SEEKOB("01003"), nullptr);
    const auto p = open("01");
    // The change stays in the model until SAVE2OB, which then removes the item of the slot that no
    // longer has a circuit.
    p->UPDATESLOTS({1}, breaker(0, "<none>"));
    EXPECT_EQ(p->GETSLOTBYINDEX(1)->_XICIRCUIT, 0);
    EXPECT_EQ(p->GETSLOTBYINDEX(3)->_XICIRCUIT, -10);
    ASSERT_TRUE(p->SAVE2OB());
    EXPECT_EQ(tree->SEEKOB("01001"), nullptr);
    EXPECT_NE(tree->SEEKOB("01003"), nullptr);
}

TEST_F(PanelModel, ALoweredCircuitsValueDropsTheLostSlots) {
    addPanel("01", "P1", kUs42);
    {
        const auto p = open("01");
        // Slots 41 and 42 are the row that will be lost, with one item from each column; slot 1 is
        // the control that must remain.
        p->UPDATESLOTS({41, 42, 1}, breaker(1));
        ASSERT_TRUE(p->SAVE2OB());
    }
    ASSERT_NE(tree->SEEKOB("01142"), nullptr);
    auto panel = tree->SEEKOB("01");
    auto atts = storedAttributes(*panel);
    for (auto& a : atts)
        if (a.first == "Circuits") a.second = "40";
    // The attribute is changed in the stored data, as an edit made elsewhere would do, and the
    // next open() has to cope with items beyond its 40 slots.
    panel->_XUDATA = tamo::Value(attributeData(atts));
    const auto p = open("01");
    EXPECT_EQ(p->ISLOTS(), 40);
    ASSERT_TRUE(p->SAVE2OB());
    EXPECT_EQ(tree->SEEKOB("01041"), nullptr);
    EXPECT_EQ(tree->SEEKOB("01142"), nullptr);
    EXPECT_NE(tree->SEEKOB("01001"), nullptr);
    // A slot that is gone has no entry at all, while slot 40 exists without a breaker and has an
    // empty one. The helper tells the two apart.
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_41BKR"), "<missing>");
    EXPECT_EQ(storedValue(*panel, "INT_PNLSLOT_40BKR"), "");
}

TEST_F(PanelModel, MoreSlotsThanTheMaskMapsBackAreRefusedAndNothingChanges) {
    // An item number must lead back to its slot. With three digits, 101 reads back as slot 1, so
    // 100 slots are the limit in either edition. With two digits the UK layout ends at 99, and the
    // US layout has room for slot 1 only, because slot 2 would need 102.
    struct Case {
        const char* name;
        int system;
        bool us;
        const char* circuits;
        const char* message;
    } cases[] = {
        {"US 101 slots", 1, true, "101", "Zu viele Stromkreise für die OZ-Maske (max. 100)."},
        {"UK 101 slots", 1, false, "101", "Zu viele Stromkreise für die OZ-Maske (max. 100)."},
        {"two-digit level, UK 100", 2, false, "100", "Zu viele Stromkreise für die OZ-Maske (max. 99)."},
        {"two-digit level, US", 2, true, "4", "Zu viele Stromkreise für die OZ-Maske (max. 1)."},
    };
    for (const auto& c : cases) {
        edition(true, c.us);
        tree = std::make_unique<tamo::classification::OYOBS>("", systems->GETOSYSTEMBYINDEX(c.system));
        auto panel = std::make_shared<tamo::classification::OYOB>(
            tree->_XOOSYSTEM, tree->_XOOSYSTEM->_XCOZ + "01", "P1", "", "", false,
            tamo::Value(attributeData({{"Circuits", c.circuits}, {"Phases", "1"}})));
        ASSERT_TRUE(tree->INSERTOB(panel));
        // This item sits where the circuit of slot 1 would go. A refused save must neither delete
        // it nor rename it.
        auto old = std::make_shared<tamo::classification::OYOB>(tree->_XOOSYSTEM, tree->_XOOSYSTEM->_XCOZ + "0101",
                                                                "kept");
        ASSERT_TRUE(tree->INSERTOB(old));
        // Slot 3 gets a breaker only after this copy, so there is a change that a partial save
        // would write.
        const std::string before = panel->_XUDATA.textOr();
        const auto p = open("01");
        p->UPDATESLOTS({3}, breaker(1));
        EXPECT_FALSE(p->SAVE2OB()) << c.name;
        EXPECT_EQ(p->_XCERRMSG, c.message) << c.name;
        EXPECT_EQ(panel->_XUDATA.textOr(), before) << c.name;
        EXPECT_EQ(tree->IHOWMANY(), 2) << c.name;
        EXPECT_EQ(old->_XCDESCR, "kept") << c.name;
    }
}

TEST_F(PanelModel, WithoutSettingsFileEverySettingTakesItsDefault) {
    stdfs::remove(md / "UDAPANEL.INI");
    tamo::profile::clearCache();
    // A null item is enough for reading the settings, which do not depend on a panel.
    const USPANEL p(nullptr);
    EXPECT_EQ(p._XCPANELUDASET, "Panel");
    EXPECT_EQ(p._XCUDACIRCUITS, "Circuits");
    EXPECT_EQ(p._XCUDAPHASES, "Phases");
    EXPECT_EQ(p._XCUDADEMANDFACTOR, "Demand Factor");
    EXPECT_EQ(p._XCUDADEMANDFACTOR2, "Demand Factor 2");
    EXPECT_EQ(p._XCUDADEMANDFACTORTHRESHOLD, "Demand Factor 2 Threshold");
    EXPECT_EQ(p._XCUDAADDITIONALLOAD, "Additonal Load");
    EXPECT_EQ(p._XCUDAPANELDESCR, "");
    EXPECT_EQ(p._XCUDAPANELSHORTCUT, "");
    EXPECT_EQ(p._XCUDAVOLTAGECALC, "VoltageCalc");
    EXPECT_FALSE(p._XLONLINECALC);
    EXPECT_TRUE(p._XALOADTYPES.empty());

    tamo::gui::ensureApplication();
    tamo::gui::ControlResource res;
    res.kind = tamo::gui::Kind::ListBox;
    QListWidget w;
    tamo::gui::ListBox box(nullptr, res, &w);
    p.CIRCUITTYPES2LB(box);
    EXPECT_EQ(boxItems(box), std::vector<std::string>{"<ohne>"});
    p.BREAKERS2LB("Panel", box);
    // The second fill replaces the entries of the first. With appending, "<ohne>" would be there
    // twice.
    EXPECT_EQ(boxItems(box), std::vector<std::string>{"<ohne>"});
}

TEST_F(PanelModel, SettingsAndListsFromTheSettingsFile) {
    const USPANEL p(nullptr);
    EXPECT_EQ(p._XCUDAPANELDESCR, "Panel Name");
    EXPECT_TRUE(p._XLONLINECALC);
    // Load types are kept as the text of the file, including the leading zero of "05"; their
    // number is taken where the sums are made.
    EXPECT_EQ(p._XALOADTYPES, (std::vector<std::string>{"1", "05"}));
    tamo::gui::ensureApplication();
    tamo::gui::ControlResource res;
    res.kind = tamo::gui::Kind::ListBox;
    QListWidget w;
    tamo::gui::ListBox box(nullptr, res, &w);
    p.BREAKERS2LB("Panel", box);
    EXPECT_EQ(boxItems(box), (std::vector<std::string>{"<ohne>", "20A", "30A"}));
    p.BREAKERPOLES2LB(box);
    EXPECT_EQ(boxItems(box),
              (std::vector<std::string>{"<none>", "single pole", "2 pole, 1 circuit", "3 pole, 1 circuit",
                                        "2 pole, 2 circuits", "3 pole, 3 circuit"}));
}

// The settings name a set that is not defined. The panel then has no attributes and so no slots,
// but saving still works and writes the configured set name.
TEST_F(PanelModel, AnUndefinedSetGivesNoAttributes) {
    lang_test::writeAll(md / "UDAPANEL.INI", "[Settings]\r\nPanel_UDASet=Nowhere\r\n");
    tamo::profile::clearCache();
    addPanel("01", "P1", kUs42);
    const auto p = open("01");
    EXPECT_EQ(p->OUDAS()->IHOWMANY(), 0);
    EXPECT_EQ(p->ISLOTS(), 0);
    ASSERT_TRUE(p->SAVE2OB());
    EXPECT_EQ(storedValue(*tree->SEEKOB("01"), "INT_UDASET"), "Nowhere");
}

// The last argument gives the direction: false copies from the item to the attributes, true from
// the attributes to the item. Only the description has an attribute configured, so the short name
// is left alone both ways.
TEST_F(PanelModel, PanelIdentificationCopiesOnlyConfiguredHalves) {
    addPanel("01", "P1", {{"Circuits", "2"}, {"Panel Name", "From attribute"}});
    const auto p = open("01");
    auto item = tree->SEEKOB("01");
    tamo::objects::UDAS& list = *p->OUDAS();
    p->STOREPANELID(*item, list, false);
    // The item wins over the text "From attribute" stored before, and the attribute is locked
    // against editing.
    EXPECT_EQ(list.SEEKATT("Panel Name")->_XCVALUE, "P1");
    EXPECT_TRUE(list.SEEKATT("Panel Name")->_XLREADONLY);
    EXPECT_EQ(item->_XCSHORTCUT, "P1-S");
    list.SEEKATT("Panel Name")->_XCVALUE = "Renamed";
    p->STOREPANELID(*item, list, true);
    EXPECT_EQ(item->_XCDESCR, "Renamed");
    // No shortcut attribute is configured: the short name stays.
    EXPECT_EQ(item->_XCSHORTCUT, "P1-S");
}

TEST_F(PanelModel, TheCableManagerBuildsThisModelAndKeepsItsOtherLinks) {
    // A link is set before the installation to show that installPanelSchedules() adds its own
    // entry and does not replace the whole set.
    tamo::cables::CMDIALOGLINKS links;
    links.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> tamo::cables::CmAnswer { return true; };
    tamo::cables::setCmDialogLinks(links);
    tamo::boards::installPanelSchedules();
    auto made = tamo::cables::cmDialogLinks().makeUsPanel(nullptr);
    EXPECT_NE(dynamic_cast<USPANEL*>(made.get()), nullptr);
    const auto kept = tamo::cables::cmDialogLinks().TPILINEIN(nullptr, *std::make_shared<tamo::cables::OXCM>());
    EXPECT_EQ(kept, std::optional<bool>(true));
    // The links are shared by the whole process, so they are put back for the tests that follow.
    tamo::cables::resetCmDialogLinks();
}

}  // namespace

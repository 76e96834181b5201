// Library and group records: their data memos in canonical form, the layer
// choice for a system layer (with the answer to the CAD side) and for a
// group's insertion layer.
#include "symbols/tests/symfixture.h"

#include "app/values/exchangefile.h"
#include "classification/oyobs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/render.h"
#include "symbols/dialogs/oxslpicklayer.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/oxslsymlib.h"

#include <any>

#include <QDialog>
#include <QDir>
#include <QPixmap>

using namespace tamo;
using namespace tamo::symbols;
using namespace tamo::symbols::testing;
using classification::OYOSYSTEM;
namespace gt = tamo::gui::test;

namespace {

// A layer choice that records what it was offered and answers as told.
class FakeChoice : public SymbolDialogLinks {
public:
    // Grows by one entry per call, so its size is the number of times the code under test asked.
    // An entry's group is a pointer, so it may be read only while that group record is alive.
    std::vector<LayerChoice> offered;
    bool confirm = true;
    // Position counted from 1, as in the list boxes. It must lie between 1 and the length of the
    // list offered, since pickLayer indexes with pick - 1 unchecked. The default 2 turns the
    // replacements 004, 005, 006 into L005.
    int pick = 2;
    // A group's choice is answered from the group's own _XALAYERS, a library's from the second
    // half of the pairs in layers. With confirm off the result goes back as constructed, which is
    // how the tests play a cancel. The bool is ignored and nothing is written to the exchange, so
    // a status set beforehand survives this fake.
    LayerChoiceResult pickLayer(QWidget*, bool, const LayerChoice& choice) override {
        offered.push_back(choice);
        LayerChoiceResult r;
        if (!confirm) return r;
        const auto& layers = choice.group ? choice.group->_XALAYERS : std::vector<OYOBPTR>{};
        r.confirmed = true;
        r.position = pick;
        r.layer = choice.group ? layers[pick - 1] : choice.layers[pick - 1].second;
        return r;
    }
};

// Six small trees, keyed by the index of their system: 1 holds the library and its group, 2
// layers, 3 types, 4 applications, 5 tags, 6 the system layers. The order in which library() and
// group() hand them to the constructors matters, because the tree pointers share one type and a
// swap would still compile.
class Records : public SymbolTest {
protected:
    void SetUp() override {
        SymbolTest::SetUp();
        const std::string ini = folder_.file("OXSL.INI");
        // The masks fit the longest numbers used below: 1112233 has seven digits and three levels,
        // as in 0020101, which reads 002, 01, 01; 111222 has six digits and two levels, as in
        // 001001.
        testsupport::writeAll(ini,
                              "[OSYSTEMDEF]\r\nHowMany=6\r\n"
                              "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=1112233\r\n"
                              "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=111222\r\n"
                              "[OSYSTEM3]\r\nOZ=003\r\nLevels=2\r\nOZMask=111222\r\n"
                              "[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=111\r\n"
                              "[OSYSTEM5]\r\nOZ=005\r\nLevels=1\r\nOZMask=111\r\n"
                              "[OSYSTEM6]\r\nOZ=006\r\nLevels=1\r\nOZMask=111\r\n");
        systems_ = std::make_unique<classification::OYOSYSTEMS>(ini);
        for (int n = 1; n <= 6; ++n) {
            trees_[n] = std::make_shared<OYOBS>(std::string(), systems_->GETOSYSTEMBYINDEX(n));
            // Start from an empty list, so that a tree holds exactly the items added here and in
            // the tests.
            trees_[n]->_XAOBLIST.clear();
        }
        lib_ = add(1, "002", "Elektro");
        group_ = add(1, "0020101", "Leuchten");
        for (const char* oz : {"001", "002", "003", "004", "005", "006"}) add(2, oz, std::string("L") + oz, "1");
        // The one layer without a colour; the group test needs it to see which colour stands in.
        add(2, "007", "NOCOLOR", "");
        add(3, "001001", "Aufbau", "", "AB");
        // This type and the next share the text but not the CAD name. The test of SETTYPES and the
        // type lists depend on that difference.
        add(3, "001002", "Einbau", "", "EB");
        add(3, "001003", "Einbau", "", "EB2");
        add(4, "010", "Kabel");
        add(5, "001", "Typ", "TYP");
        add(5, "002", "Raum", "RAUM");
        add(6, "001", "Licht", "E_LICHT", "3");
        add(6, "002", "Text", "E_TEXT", "4");
        setSymbolDialogLinks(&choice_);
    }

    // Callers give the number within the tree; the system's number is put in front here, so add(2,
    // "001", ...) makes 002001. Group memos use that long form, while SEEKOB and _XCOZ use the
    // short one. The item is also returned, so a test can add one in the middle of a list.
    OYOBPTR add(int tree, const std::string& oz, const std::string& descr, const std::string& shortcut = {},
                const std::string& macro = {}) {
        // Layer and type items give their colour / CAD name as shortcut.
        std::string sc = shortcut, mc = macro;
        // Type items are passed with their CAD name in the macro position: add(3, "001001",
        // "Aufbau", "", "AB") ends with the shortcut AB and an empty macro.
        if (tree == 3) std::swap(sc, mc);
        auto item = std::make_shared<OYOB>(trees_[tree]->_XOOSYSTEM, trees_[tree]->_XOOSYSTEM->_XCOZ + oz, descr,
                                           tree == 2 ? shortcut : sc, tree == 2 ? "" : mc);
        trees_[tree]->_XAOBLIST.push_back(item);
        return item;
    }

    // The memo has to be on the item before READFROMOB runs. Reading also changes tree 6, where
    // the replacement lists are kept on the system layers, so a second call affects what an
    // earlier one left there.
    OXSLSYMLIB library(const std::string& memo) {
        lib_->_XUDATA = Value(memo);
        OXSLSYMLIB rec(lib_, trees_[6], trees_[2], trees_[5]);
        rec.READFROMOB();
        return rec;
    }

    // Unlike the library record, a group needs no separate read call: its lists are filled once it
    // is constructed.
    OXSLSYMGROUP group(const std::string& memo) {
        group_->_XUDATA = Value(memo);
        return OXSLSYMGROUP(group_, trees_[2], trees_[3], trees_[4], trees_[5]);
    }

    // Returns the status and, if asked, the parameters of the last answer. Without a pointer the
    // parameters are dropped.
    static std::string exchange(std::vector<std::string>* params = nullptr) {
        std::string status;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(status, p);
        if (params) *params = p;
        return status;
    }

    // Declared before trees_, so it is destroyed after the trees that were built on its systems.
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    std::map<int, OYOBSPTR> trees_;
    OYOBPTR lib_, group_;
    FakeChoice choice_;
};

}  // namespace

TEST_F(Records, LibraryMemoIsWrittenBackInCanonicalForm) {
    // In the first block 001 names the system layer and the other lines are its replacements. 099
    // is not in tree 2 and drops out, leaving 004 and 005. The second block is ignored although
    // its layer 003 exists, because 009 does not.
    auto rec = library(
        "[LAYER]\r\n001\r\n004\r\n099\r\n005\r\n[ENDLAYER]\r\n"
        "[LAYER]\r\n009\r\n003\r\n[ENDLAYER]\r\n"  // system layer gone from tree 6
        "[LAYER]\r\n002\r\n098\r\n[ENDLAYER]\r\n"  // its layers all gone
        "stray line\r\n"
        "[ATTDEF]\r\n001\r\nTYP \r\n006\r\n[ENDATTDEF]\r\n");  // no flag line
    // A null pointer means that no list was set, which differs from a list that is empty. System
    // layer 002 below has the second kind, as its block was read but 098 is unknown.
    const auto* layers = replacementLayers(*trees_[6]->SEEKOB("001"));
    ASSERT_TRUE(layers);
    ASSERT_EQ(layers->size(), 2u);
    EXPECT_EQ((*layers)[1]->_XCDESCR, "L005");
    ASSERT_TRUE(replacementLayers(*trees_[6]->SEEKOB("002")));
    EXPECT_TRUE(replacementLayers(*trees_[6]->SEEKOB("002"))->empty());
    // The lines of a tag block are code, shortcut, layer and flag. The trailing blank of "TYP " is
    // cut, and the flag missing before the end mark reads as 0.
    auto typ = rec.SEEKATT("001");
    ASSERT_TRUE(typ);
    EXPECT_EQ(typ->_XCSHORTCUT, "TYP");
    EXPECT_EQ(typ->_XCMACRO, "0");
    EXPECT_EQ(tagLayerOf(*typ)->_XCDESCR, "L006");
    // The record's tags are copies: the tag tree keeps its own.
    EXPECT_FALSE(tagLayerOf(*trees_[5]->SEEKOB("001")));

    // Writing starts from the records and not from the old text: the stray line and the empty list
    // of 002 vanish. Tag 002, which had no block, gets one with its shortcut from the tree, an
    // empty layer line and flag 0.
    rec.SAVE2OB();
    EXPECT_EQ(lib_->_XUDATA.text(),
              "[LAYER]\r\n001\r\n004\r\n005\r\n[ENDLAYER]\r\n"
              "[ATTDEF]\r\n001\r\nTYP\r\n006\r\n0\r\n[ENDATTDEF]\r\n"
              "[ATTDEF]\r\n002\r\nRAUM\r\n\r\n0\r\n[ENDATTDEF]\r\n");
    // Read and written again it stays the same.
    const std::string canonical = lib_->_XUDATA.text();
    // The canonical text contains an empty layer line for tag 002, so this pass also shows that
    // such a line is read as no layer and does not shift the flag.
    auto again = library(canonical);
    again.SAVE2OB();
    EXPECT_EQ(lib_->_XUDATA.text(), canonical);
}

TEST_F(Records, LibraryRecordsOwnTheirSystemLayersOnlyWhileRead) {
    // The temporary record is gone at the end of this statement, yet its list is still found on
    // the tree item in the next line. It is the next read, here of an empty memo, that takes the
    // list away.
    library("[LAYER]\r\n001\r\n004\r\n[ENDLAYER]\r\n");
    EXPECT_TRUE(replacementLayers(*trees_[6]->SEEKOB("001")));
    auto b = library("");
    EXPECT_FALSE(replacementLayers(*trees_[6]->SEEKOB("001")));
    // A memo that ends inside a block stops there, right after the tag's
    // code too: the tag keeps its shortcut.
    library("[ATTDEF]\r\n002\r\nR2");
    // RAUM comes back although the read just before set R2, since a record changes only its own
    // copy of the tag.
    EXPECT_EQ(library("[ATTDEF]\r\n002").SEEKATT("002")->_XCSHORTCUT, "RAUM");
    // An item that never had a memo still reads successfully, and the tags then come from the tree
    // as they are.
    lib_->_XUDATA = Value();
    OXSLSYMLIB never(lib_, trees_[6], trees_[2], trees_[5]);
    EXPECT_TRUE(never.READFROMOB());
    EXPECT_EQ(never.SEEKATT("002")->_XCSHORTCUT, "RAUM");
    EXPECT_EQ(never.SEEKATTLITERAL("RAUM")->_XCOZ, "002");
    // OX_3DPOS is not among the items of tree 5, yet the search answers it with an item numbered
    // 005 plus 0. Each call builds a new one, so callers must not compare these by pointer.
    auto pos = never.SEEKATTLITERAL("OX_3DPOS");
    EXPECT_EQ(pos->_XCOBOZ, "0050");
    EXPECT_EQ(pos->_XCDESCR, "3D-Position Symbol");
    EXPECT_NE(pos, never.SEEKATTLITERAL("OX_3DPOS"));
    EXPECT_EQ(never.SEEKSYSTEMLAYERBYNAME("E_TEXT")->_XCOZ, "002");
    // Names match in full; the beginning of E_TEXT is not enough.
    EXPECT_FALSE(never.SEEKSYSTEMLAYERBYNAME("E_TEX"));
}

// With no usable replacement the system layer itself is the answer, with one the replacement is
// taken unasked, and only several open the choice.
TEST_F(Records, LayerOfASystemLayerWithNoneOneOrThreeReplacements) {
    struct Case {
        const char* name;
        std::string memo;
        bool filter;
        std::string status;
        std::vector<std::string> params;
        std::string result;
        size_t dialogs;
    };
    // Without the filter the CAD side gets TERMINATE with name and colour, for example L004 and 1;
    // in filter mode it gets CANCEL with no parameters, though the layer is still returned. With
    // three replacements the status stays "none", because the fake choice sends no answer.
    const Case cases[] = {
        {"none", "", false, "TERMINATE", {"E_LICHT", "3"}, "Licht", 0},
        {"none, filter", "", true, "CANCEL", {}, "Licht", 0},
        {"empty list counts as none",
         "[LAYER]\r\n001\r\n098\r\n[ENDLAYER]\r\n",
         false,
         "TERMINATE",
         {"E_LICHT", "3"},
         "Licht",
         0},
        {"one", "[LAYER]\r\n001\r\n004\r\n[ENDLAYER]\r\n", false, "TERMINATE", {"L004", "1"}, "L004", 0},
        {"one, filter", "[LAYER]\r\n001\r\n004\r\n[ENDLAYER]\r\n", true, "CANCEL", {}, "L004", 0},
        {"three", "[LAYER]\r\n001\r\n004\r\n005\r\n006\r\n[ENDLAYER]\r\n", false, "none", {}, "L005", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the exchange before each case; otherwise the answer of the previous case could
        // satisfy the check.
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("none", {}));
        choice_.offered.clear();
        auto rec = library(c.memo);
        auto layer = rec.GETLAYER(trees_[6]->SEEKOB("001"), nullptr, true, c.filter);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->_XCDESCR, c.result);
        std::vector<std::string> params;
        EXPECT_EQ(exchange(&params), c.status);
        EXPECT_EQ(params, c.params);
        EXPECT_EQ(choice_.offered.size(), c.dialogs);
    }
    // A stored position beyond the list opens on 1; the choice is stored.
    settings_.defaults["OXLAYER_PICK002"] = Value("5");
    choice_.offered.clear();
    auto rec = library("[LAYER]\r\n001\r\n004\r\n005\r\n006\r\n[ENDLAYER]\r\n");
    rec.GETLAYER(trees_[6]->SEEKOB("001"), nullptr, false, true);
    ASSERT_EQ(choice_.offered.size(), 1u);
    // The stored 5 is already brought back to 1 of three when the choice is asked. The group's
    // choice differs: there the stored position is passed on as it is.
    EXPECT_EQ(choice_.offered[0].position, 1);
    EXPECT_TRUE(choice_.offered[0].filterMode);
    EXPECT_EQ(choice_.offered[0].layers.size(), 3u);
    EXPECT_EQ(settings_.defaults["OXLAYER_PICK002"].text(), "2");
    // Cancelled: nothing, and the default stays.
    choice_.confirm = false;
    // A cancelled choice returns no layer, which a caller must tell apart from the system layer
    // returned when there are no replacements.
    EXPECT_FALSE(rec.GETLAYER(trees_[6]->SEEKOB("001")));
    EXPECT_EQ(settings_.defaults["OXLAYER_PICK002"].text(), "2");
}

TEST_F(Records, GroupMemoListsAndInsertionLayer) {
    // The first three digits of a line name the system and so the list it joins. 001002 and 006001
    // belong to systems a group does not list, and 002099 is unknown, so layers 001 and 007
    // remain.
    auto g = group("002001\r\n001002\r\n002007\r\n003001001\r\n003001002\r\n004010\r\n005002\r\n006001\r\n002099\r\n");
    ASSERT_EQ(g._XALAYERS.size(), 2u);
    EXPECT_EQ(g._XALAYERS[1]->_XCSHORTCUT, "7");  // a layer without colour
    EXPECT_EQ(g._XATYPES.size(), 2u);
    EXPECT_TRUE(g.APPDEFINED("010"));
    EXPECT_FALSE(g.APPDEFINED("011"));
    EXPECT_TRUE(g.ATTDEFINED("002"));
    EXPECT_FALSE(g.ATTDEFINED("001"));
    // The flag counts a leading row for "none": 001002 is the second type, hence 3 with the row
    // and 2 without. An unknown type gives the none row, 1, or 0 where there is no such row.
    EXPECT_EQ(g.GETTYPEINDEX("001002", true), 3);
    EXPECT_EQ(g.GETTYPEINDEX("001002"), 2);
    EXPECT_EQ(g.GETTYPEINDEX("009999", true), 1);
    EXPECT_EQ(g.GETTYPEINDEX("009999"), 0);
    // Lines are written by list, in the order layers, types, applications, tags, and the entries
    // that were dropped on reading do not return.
    g.SAVE2OB();
    EXPECT_EQ(group_->_XUDATA.text(), "002001\r\n002007\r\n003001001\r\n003001002\r\n004010\r\n005002\r\n");

    // Replacing lists keeps the first of equal items.
    EXPECT_TRUE(g.SETLAYERS({trees_[2]->SEEKOB("001"), add(2, "101", "L001", "5"), trees_[2]->SEEKOB("002")}));
    // Layers are equal by name alone: 101 is also called L001 and is dropped despite its colour 5,
    // so the first one with colour 1 stays.
    EXPECT_EQ(g._XALAYERS.size(), 2u);
    EXPECT_EQ(g._XALAYERS[0]->_XCSHORTCUT, "1");
    g.SETTYPES({trees_[3]->SEEKOB("001001"), trees_[3]->SEEKOB("001002"), trees_[3]->SEEKOB("001003"),
                add(3, "001004", "Anders", "", "AB")});
    // Equal texts stay, equal CAD names go: "Anders" shares AB with "Aufbau".
    ASSERT_EQ(g._XATYPES.size(), 3u);
    EXPECT_EQ(g._XATYPES[0]->_XCOZ, "001001");
    EXPECT_EQ(g._XATYPES[1]->_XCOZ, "001002");
    EXPECT_EQ(g._XATYPES[2]->_XCOZ, "001003");

    // Insertion layer: none, one, several.
    EXPECT_TRUE(group("").GETINSLAYER(nullptr));
    // A single layer is taken without a question. Its missing colour becomes 7, as in the list
    // above.
    auto one = group("002007\r\n");
    EXPECT_TRUE(one.GETINSLAYER(nullptr));
    EXPECT_EQ(one._XCINSLAYER, "NOCOLOR");
    EXPECT_EQ(one._XCINSCOLOR, "7");
    EXPECT_TRUE(choice_.offered.empty());
    // The key ends in the group's number. The position is stored as a number here, and later read
    // back as the text "3" once the choice has been confirmed.
    settings_.defaults["OXSL_LAYER_PICK0020101"] = Value(9.0);
    auto three = group("002001\r\n002002\r\n002003\r\n");
    choice_.pick = 3;
    EXPECT_TRUE(three.GETINSLAYER(nullptr));
    EXPECT_EQ(three._XCINSLAYER, "L003");
    EXPECT_EQ(settings_.defaults["OXSL_LAYER_PICK0020101"].text(), "3");
    ASSERT_EQ(choice_.offered.size(), 1u);
    EXPECT_EQ(choice_.offered[0].group, &three);
    // The stored 9 reaches the choice unchanged although there are only three layers, so whoever
    // implements pickLayer has to bring it into range.
    EXPECT_EQ(choice_.offered[0].position, 9);
    choice_.confirm = false;
    // A marker value: after a cancel the layer chosen earlier must still be there, and only the
    // return value tells that nothing was chosen.
    three._XCINSLAYER = "kept";
    EXPECT_FALSE(three.GETINSLAYER(nullptr));
    EXPECT_EQ(three._XCINSLAYER, "kept");
}

TEST_F(Records, ChoiceDialogOpensOnAValidEntryAndAnswersTheCadSide) {
    setSymbolDialogLinks(nullptr);
    // The fake was taken out just before, so that the real dialog now answers the choice.
    installSymbolDialogs();
    auto three = group("002001\r\n002002\r\n002003\r\n");
    settings_.defaults["OXSL_LAYER_PICK0020101"] = Value("9");
    int shownAt = 0;
    // The handler runs while GETINSLAYER waits in the dialog. It notes the opening row before it
    // selects another, because afterwards the first selection could no longer be seen.
    gt::onDialog("OXSLPICKLAYERDIALOG", [&](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("LBLAYER");
        shownAt = lb.currentItemNo();
        EXPECT_EQ(lb.itemCount(), 3);
        EXPECT_EQ(lb.itemText(2), "L002");
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        QDir().mkpath(QString::fromStdString(dir));
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/OXSLPICKLAYERDIALOG.png"));
        lb.setCurrentItemNo(2);
        d.press("PBOK");
    });
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("none", {}));
    // The second argument asks for the answer to the CAD side: TERMINATE with name and colour of
    // the chosen layer, here L002 and 1.
    EXPECT_TRUE(three.GETINSLAYER(nullptr, true));
    EXPECT_EQ(shownAt, 1);  // a stored 9 of three layers opens on entry 1
    EXPECT_EQ(three._XCINSLAYER, "L002");
    std::vector<std::string> params;
    EXPECT_EQ(exchange(&params), "TERMINATE");
    EXPECT_EQ(params, (std::vector<std::string>{"L002", "1"}));

    // Cancelled for the CAD side: "CANCEL", nothing chosen.
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_FALSE(three.GETINSLAYER(nullptr, true));
    EXPECT_EQ(exchange(), "CANCEL");

    // The system-layer choice in filter mode.
    auto rec = library("[LAYER]\r\n002\r\n004\r\n005\r\n006\r\n[ENDLAYER]\r\n");
    std::string caption;
    gt::onDialog("OXSLPICKLAYERDIALOG", [&](gui::Dialog& d) {
        // The caption is taken inside the handler, while the dialog is open; it is what shows the
        // user that a filter is being set.
        caption = d.caption();
        d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(3);
        d.press("PBOK");
    });
    auto layer = rec.GETLAYER(trees_[6]->SEEKOB("002"), nullptr, false, true);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->_XCDESCR, "L006");
    EXPECT_EQ(caption, "Layerfilter setzen");
}

TEST_F(Records, WithoutTheChoiceInstalledNothingIsChosen) {
    setSymbolDialogLinks(nullptr);
    // Two layers are needed here, as a single one would be taken without any choice. With nothing
    // installed the result is the same as a cancel.
    auto three = group("002001\r\n002002\r\n");
    EXPECT_FALSE(three.GETINSLAYER(nullptr));
}

namespace {

// A window with the two kinds of list a group fills.
class GroupListsWindow : public gui::Dialog {
public:
    GroupListsWindow() : gui::Dialog(nullptr, resource()) {}
    gui::ListBox& box() { return get<gui::ListBox>("LB"); }
    gui::ListView& view() { return get<gui::ListView>("LV"); }

private:
    // Static because it is called to build the base class, before the window object itself exists.
    static std::shared_ptr<const gui::DialogResource> resource() {
        return std::make_shared<gui::DialogResource>(
            gui::parseDialogResource("DIALOG GROUPLISTSWIN 0 0 200 120 \"Listen\"\nFONT \"MS Sans Serif\" 8\n"
                                     "100 LISTBOX LB \"\" 4 4 90 100\n"
                                     "101 LISTVIEW LV \"\" 100 4 96 100\n",
                                     "GROUPLISTSWIN.dlg"));
    }
};

// Joins text and value of each row, counted from 1, so one comparison covers order, text and value
// together.
std::vector<std::string> boxTexts(const gui::ListBox& lb) {
    std::vector<std::string> out;
    for (int no = 1; no <= lb.itemCount(); ++no) out.push_back(lb.itemText(no) + "=" + lb.itemValue(no));
    return out;
}

}  // namespace

TEST_F(Records, GroupLayerListSelectsTheGivenPosition) {
    GroupListsWindow w;
    auto& lb = w.box();
    auto g = group("002001\r\n002002\r\n002003\r\n");
    struct Case {
        int position, selected;
    };
    // A position within the list is selected as given. 0 and -1 select the last row, 3, while a
    // position past the end, 4, selects the first.
    for (const Case c : {Case{0, 3}, Case{2, 2}, Case{3, 3}, Case{4, 1}, Case{-1, 3}}) {
        SCOPED_TRACE(c.position);
        lb.clear();
        // A leftover row, which must be gone after the fill. The value of a new row is its
        // position in the group, not the layer's number.
        lb.addItem("alt", "9");
        g.LAYERS2LB(lb, c.position);
        EXPECT_EQ(boxTexts(lb), (std::vector<std::string>{"L001=1", "L002=2", "L003=3"}));
        EXPECT_EQ(lb.currentItemNo(), c.selected);
    }
    group("").LAYERS2LB(lb, 2);
    EXPECT_EQ(lb.itemCount(), 0);
}

TEST_F(Records, GroupTypeListsShowCadNameAndTextAndSelectTheType) {
    GroupListsWindow w;
    auto& lb = w.box();
    auto& lv = w.view();
    auto g = group("003001001\r\n003001002\r\n003001003\r\n");

    // The list view's columns replace whatever it had.
    lv.addColumn({"OLD", "Alt", 10, 1});
    g.SETUPTYPESLV(lv);
    ASSERT_EQ(lv.columnCount(), 2);
    EXPECT_EQ(lv.column(1).name, "TYPES_CAD");
    EXPECT_EQ(lv.column(1).caption, "CAD");
    EXPECT_EQ(lv.column(1).width, 8 * 6);
    EXPECT_EQ(lv.column(1).alignment, 0);
    EXPECT_EQ(lv.column(2).name, "TYPES_DESCR");
    EXPECT_EQ(lv.column(2).caption, "Kurztext");
    EXPECT_EQ(lv.column(2).width, 25 * 6);
    EXPECT_EQ(lv.column(2).alignment, 0);

    // A known type selects its own row, one further down if the none row is shown. An unknown or
    // empty one selects the none row, or the last type if there is none: 009999 gives 1 with it
    // and 3 without.
    struct Case {
        const char* name;
        bool withNone;
        const char* typeOz;
        int selected;
    };
    const Case cases[] = {
        {"the first type", false, "001001", 1},         {"the middle type", false, "001002", 2},
        {"counting the none row", true, "001002", 3},   {"unknown: the none row", true, "009999", 1},
        {"unknown: the last type", false, "009999", 3}, {"none asked: the last type", false, "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lb.clear();
        lb.addItem("alt", "9");
        g.TYPES2LB(lb, c.withNone, c.typeOz);
        std::vector<std::string> rows{"AB\tAufbau=001001", "EB\tEinbau=001002", "EB2\tEinbau=001003"};
        // The none row has an empty value in the list box and no value at all in the list view, so
        // a reader has to check before using it.
        if (c.withNone) rows.insert(rows.begin(), "-\t<ohne>=");
        EXPECT_EQ(boxTexts(lb), rows);
        EXPECT_EQ(lb.currentItemNo(), c.selected);

        lv.deleteAll();
        lv.addItem({});
        g.TYPES2LV(lv, c.withNone, c.typeOz);
        ASSERT_EQ(lv.itemCount(), static_cast<int>(rows.size()));
        const int first = c.withNone ? 2 : 1;
        if (c.withNone) {
            EXPECT_EQ(lv.text(1, "TYPES_CAD"), "-");
            EXPECT_EQ(lv.text(1, "TYPES_DESCR"), "<ohne>");
            EXPECT_FALSE(lv.itemRef(1)->value.has_value());
        }
        for (int i = 0; i < 3; ++i) {
            const auto& type = g._XATYPES[i];
            EXPECT_EQ(lv.text(first + i, "TYPES_CAD"), type->_XCSHORTCUT);
            EXPECT_EQ(lv.text(first + i, "TYPES_DESCR"), type->_XCDESCR);
            // List view rows carry the type item itself, where the list box carries only its
            // number. The pointer form of any_cast gives null for any other content, which the
            // next line catches.
            const auto* value = std::any_cast<OYOBPTR>(&lv.itemRef(first + i)->value);
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, type);
        }
        EXPECT_EQ(lv.currentItemNo(), c.selected);
    }
    // An empty group: empty lists (the none row alone with it).
    auto none = group("");
    // Both lists still hold the rows of the last case, so the counts also show that an empty group
    // clears them.
    none.TYPES2LB(lb, false, "001001");
    EXPECT_EQ(lb.itemCount(), 0);
    none.TYPES2LV(lv, true, "001001");
    EXPECT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.currentItemNo(), 1);
}

// The attribute-aware item editors, opened as the explorer opens them: the
// number fields, the attribute panel and its keys, what OK writes into the
// item's data text, and the registrations of the explorer's clients.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"

#include "classification/itemozcheck.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/tests/class_fixture.h"
#include "common/oxicon.h"
#include "objects/dialogs/bmudaeditors.h"
#include "objects/dialogs/circuiteditor.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/dialogs/subtypeeditors.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxregiondata.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

namespace tamo::objects {
namespace {

using classification::OYOB;
using classification::OYOBPTR;
using classification::OYOBS;
using classification::OYOSYSTEMS;

// A mask such as 112233 gives each level two digits, so "010102" is building 1, storey 1, room 2;
// the tables put the system number, such as "001", in front. System 3 has only two levels and
// names no class IDs. In the macros ($N2) stands for the item's number in two digits: room 2 gives
// "Raum 02".
const char* kEditorSystems =
    "[OSYSTEMDEF]\r\nHowMany=3\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL2Descr=Geschoss\r\nLEVEL3Descr=Raum\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=32\r\nLEVEL3ClassID=33\r\n"
    "LEVEL3DefMacro1=Raum ($N2)\r\nLEVEL3DefMacro1Descr=Raum mit Nummer\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=3\r\nOZMask=112233\r\nDescr=Verteiler\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Stromkreis\r\nLEVEL3Descr=Verbraucher\r\n"
    "LEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\nLEVEL3ClassID=23\r\n"
    "LEVEL2DefMacro1=F($N2)\r\nLEVEL2DefMacro1Descr=Sicherung\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=2\r\nOZMask=1122\r\nDescr=Typen\r\n"
    "LEVEL1Descr=Geraete-Gruppe\r\nLEVEL2Descr=Ausfuehrungsart\r\n";

// "Buero" is paired with 10.5, which lands in the next attribute, LPD_MAX, when it is chosen;
// "Flur" has no pair. Room_Height is the one attribute with a default, so "2.50" appears in data
// that never held it. The limit of 1000 for LPD_MAX is what refuses 2000 in the panel test.
const char* kEditorRoomUda =
    "[UDA]\r\nHowMany=3\r\n"
    "Att1Name=Space_Type\r\nAtt1DspName=Raumart\r\nAtt1Type=COLLECTION_SPACETYPE\r\nAtt1Class=CLASS_VAL\r\n"
    "Att1AllowEmpty=1\r\n"
    "Att2Name=LPD_MAX\r\nAtt2DspName=Leistungsdichte\r\nAtt2Type=N\r\nAtt2Dec=2\r\nAtt2Max=1000\r\n"
    "Att2Class=CLASS_VAL\r\nAtt2AllowEmpty=1\r\n"
    "Att3Name=Room_Height\r\nAtt3DspName=Raumhoehe\r\nAtt3Type=N\r\nAtt3Dec=2\r\nAtt3Max=100\r\n"
    "Att3Class=CLASS_VAL\r\nAtt3Default=2.50\r\n"
    "[COLLECTION_SPACETYPE]\r\nHowMany=2\r\nItem1=Buero\r\nVal1=10.5\r\nItem2=Flur\r\nSelectTrigger=1\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Room\r\nSet1UDAs=1,2,3\r\n";

// A set's list gives the order of its rows: 4,5,2 shows CIRCUIT_NO, VOLTAGE, MOUNTING. MOUNTING
// belongs to both sets. Its items are deliberately out of alphabetical order here, which lets the
// circuit test see that the value list sorts them.
const char* kEditorUda =
    "[UDA]\r\nHowMany=5\r\n"
    "Att1Name=DESCRIPTION\r\nAtt1DspName=Beschreibung\r\nAtt1Type=C\r\nAtt1Len=60\r\nAtt1Class=CLASS_VAL\r\n"
    "Att1AllowEmpty=1\r\n"
    "Att2Name=MOUNTING\r\nAtt2DspName=Montageart\r\nAtt2Type=COLLECTION_MOUNTING\r\nAtt2Class=CLASS_VAL\r\n"
    "Att2AllowEmpty=1\r\n"
    "Att3Name=NOTE\r\nAtt3DspName=Notiz\r\nAtt3Type=M\r\nAtt3Class=CLASS_VAL\r\nAtt3AllowEmpty=1\r\n"
    "Att4Name=CIRCUIT_NO\r\nAtt4DspName=Stromkreis\r\nAtt4Type=C\r\nAtt4Len=10\r\nAtt4Class=CLASS_VAL\r\n"
    "Att5Name=VOLTAGE\r\nAtt5DspName=Spannung\r\nAtt5Type=N\r\nAtt5Max=1000\r\nAtt5Class=CLASS_VAL\r\n"
    "Att5Default=230\r\n"
    "[COLLECTION_MOUNTING]\r\nHowMany=3\r\nItem1=Wand\r\nItem2=Decke\r\nItem3=Pendel\r\n"
    "[UDA_SET]\r\nHowMany=2\r\nSet1Name=Lighting\r\nSet1UDAs=1,2,3\r\nSet2Name=MVLT_CIRCUIT\r\nSet2UDAs=4,5,2\r\n";

// A symbol library that holds one symbol; the slide of 00201010002 lies in
// the folder it is given.
class EditorSymbolLibrary : public SymbolLibrary {
public:
    // Without a folder the library has no slide at all, whatever symbol is asked for.
    explicit EditorSymbolLibrary(std::string folder = {}) : folder_(std::move(folder)) {}
    std::string slideFile(std::string_view oz) override {
        return oz == "00201010002" && !folder_.empty() ? folder_ + "/SYM2.SLD" : std::string();
    }
    SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    // Knows 00201010001 and nothing else. A null result is how a stored symbol counts as missing,
    // so BodyOfAMissingSymbolOpensAsNone depends on this one number.
    SymbolRecordPtr GETSYM(std::string_view oz) override {
        if (oz != "00201010001") return nullptr;
        auto r = std::make_shared<SymbolRecord>();
        r->_XCOZ = std::string(oz);
        return r;
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }

private:
    std::string folder_;
};

// Each library created here receives the folder held in master at that moment, so master has to be
// set before an editor asks for a library.
struct EditorMasterLinks : DocManLinks {
    std::string master;
    std::string masterDataDirectory() override { return master; }
    std::unique_ptr<SymbolLibrary> createSymbolLibrary() override {
        return std::make_unique<EditorSymbolLibrary>(master);
    }
};

// The explorer as far as the editors and its clients need it: its tree,
// the registrations, the lookup of the registered class and what it does
// with the editor's result.
class EditorFakeExplorer : public ITEMEXPLORER {
public:
    // Keeps a reference to the tree, which must outlive the explorer.
    explicit EditorFakeExplorer(OYOBS& tree) : tree_(tree) {}
    OYOBS& OOBS() override { return tree_; }
    QWidget* explorerWindow() const override { return nullptr; }
    // The pair (class ID, new item) is the key, so editing and creating can have different
    // editors. A second registration for the same pair replaces the first.
    bool REGISTERDIALOGBYCLASS(int classId, const std::string& cls, bool newItem) override {
        byClass[{classId, newItem}] = cls;
        return true;
    }
    bool REGISTERDIALOG(int level, const std::string& cls, bool newItem) override {
        byLevel[{level, newItem}] = cls;
        return true;
    }
    // The registered class for the level concerned: by number first, then by class ID.
    std::string CHECKDIALOG(const OYOBPTR& item, bool newItem, bool sameLevel) const {
        const auto& sys = *tree_._XOOSYSTEM;
        // A new item below another belongs to the next level, one beside it to the same level. For
        // storey "0101" (level 2) "Neu ..." therefore looks up level 3, the rooms. Without an item
        // the level is 1.
        const int level = !item ? 1 : classification::ITEMOZLEVEL(sys, item->_XCOZ) + (newItem && !sameLevel ? 1 : 0);
        if (auto it = byLevel.find({level, newItem}); it != byLevel.end()) return it->second;
        if (!item) return {};
        const auto* l = sys.GETLEVEL(level);
        // The class ID is asked for with the first two digits of the number, the top-level part. A
        // level that is not defined counts as class 0.
        const int classId = l ? l->GETCLASSID(item->_XCOZ.substr(0, 2)) : 0;
        if (auto it = byClass.find({classId, newItem}); it != byClass.end()) return it->second;
        return {};
    }
    // "Edit ...": the editor's result replaces the item.
    int edit(const OYOBPTR& item) {
        // Returns the editor's code: 0 for OK, 2 for Cancel, or -1 when no editor is created for
        // the name. The tree is changed on 0 alone, so after Cancel the item must be as it was.
        auto editor = CREATEITEMEDITOR(CHECKDIALOG(item, false, false), *this, false, item);
        if (!editor) return -1;
        editor->SHOW();
        if (editor->_XSIRC == 0) tree_.CHANGEOB(*item, *editor->_XOOB);
        last = editor->_XOOB;
        return editor->_XSIRC;
    }
    // "Neu ..." (below) and "Hinzu ..." (beside): insert, and the range beyond.
    int add(const OYOBPTR& item, bool sameLevel) {
        // Like edit(), it passes on any code other than 0 and then leaves the tree alone.
        auto editor = CREATEITEMEDITOR(CHECKDIALOG(item, true, sameLevel), *this, false, item, sameLevel);
        if (!editor) return -1;
        editor->SHOW();
        if (editor->_XSIRC != 0) return editor->_XSIRC;
        last = editor->_XOOB;
        // The tree gets a copy, so it does not share the editor's object. A number that already
        // exists is not inserted a second time.
        if (!tree_.THISOBEXISTS(editor->_XOOB->_XCOZ)) tree_.INSERTOB(std::make_shared<OYOB>(*editor->_XOOB));
        // The first item is in the tree by now; this call adds the rest of the range. With start
        // 95, count 4 and step 2 the tests find 95, 97 and 99.
        if (editor->_XSIHOWMANY > 1) tree_.INSERTOBS(*editor->_XOOB, editor->_XSIHOWMANY, editor->_XSISTEPSIZE, true);
        return 0;
    }

    std::map<std::pair<int, bool>, std::string> byClass, byLevel;
    OYOBPTR last;

private:
    OYOBS& tree_;
};

// Item numbers start at 1 and the current one is used as it is, so the list must have a current
// entry.
std::string shownSet(const ITEMEDITOR& e) {
    const auto& sets = e.get<gui::ListBox>("LBSETS");
    return sets.itemText(sets.currentItemNo());
}

// Data that is not text reads as an empty string, the same as an empty text.
std::string editorData(const OYOB& item) { return item._XUDATA.isText() ? item._XUDATA.text() : std::string(); }

// Builds a key release, the event the panel tests send for Enter and the page keys. With repeat
// set it stands for the releases a held key produces.
gui::KeyEvent editorKeyUp(int key, bool repeat = false) {
    gui::KeyEvent ev;
    ev.type = gui::KeyEvent::KeyUp;
    ev.key = key;
    ev.autoRepeat = repeat;
    return ev;
}

// Gives each test a building tree and a circuit tree over its own tables, together with the INI
// files the editors read. The application object and the links are process-wide pointers into the
// fixture, so TearDown() has to clear them before the members go.
class ItemEditorTest : public classif_test::ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        gui::test::setActive(true);
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        // The defaults object is replaced by a new one made from this setup object.
        setup_->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup_.get());
        app::setAppObject(setup_.get());
        // Profile contents are cached, so what an earlier test read must go before this test's
        // files are used. Tests that rewrite an INI file later clear the cache again for the same
        // reason.
        profile::clearCache();
        writeFile("BM_UDA.INI", kEditorRoomUda);
        writeFile("UDA.INI", kEditorUda);
        // The folder is filled in before the links are installed, since the symbol library is
        // created from it.
        links_.master = dir_.string();
        setDocManLinks(&links_);
        installItemEditors();
        // The systems must be loaded first, because tree() takes its system from them.
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile("SYSTEMS.INI", kEditorSystems));
        // A record is number, description, short text, macro, data. The rooms are 1, 2 and 7, so
        // "highest plus one" (8) differs from "first gap" (3). Room 7 has no macro and room 1 has
        // one, which shows whose macro a new room is offered.
        building_ = tree(1, "OXOBS.DBF",
                         {{"00101", "Haus", "", "", ""},
                          {"0010101", "EG", "", "",
                           "[UDA]\r\n3001|Space_Type\r\n3002|Buero\r\n3003|LPD_MAX\r\n3004|8.00\r\n[END_UDA]\r\n"},
                          {"001010101", "R 1", "Buero", "Raum ($N2)", kRoomData},
                          {"001010102", "R 2", "Flur", "", ""},
                          {"001010107", "R 7", "Lager", "", ""}});
        // F1 is on the circuit level and "Steckdose" lies below it, which
        // ChildrenOfACircuitLineAreRefused needs.
        circuits_ = tree(2, "UV.DBF",
                         {{"00201", "UV 1", "", "", ""},
                          {"0020101", "F1", "F1", "", kCircuitData},
                          {"002010101", "Steckdose", "", "", ""}});
    }
    // The links are a member of the fixture and the application object belongs to setup_, so both
    // pointers are cleared while the objects still exist.
    void TearDown() override {
        setDocManLinks(nullptr);
        app::setAppObject(nullptr);
        ClassTest::TearDown();
    }
    // The system counts from 1, as in SYSTEMS.INI. The sub-type trees pass noMacros as true,
    // because their macro field holds a number such as "36" that is not a macro.
    std::unique_ptr<OYOBS> tree(int system, const std::string& table, const std::vector<classif_test::Rec>& recs,
                                bool noMacros = false) {
        return std::make_unique<OYOBS>(makeTable(table, recs), systems_->GETOSYSTEMBYINDEX(system), false, noMacros);
    }
    static std::string pngDir() {
        const std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
        std::filesystem::create_directories(p);
        return p.string();
    }
    // A caption on a hidden line does not count, so "" means that the user sees no error.
    static std::string error(const ITEMEDITOR& e) {
        const gui::Control* line = e.errorLine();
        return line && line->isVisible() ? line->caption() : std::string();
    }
    static std::string shown(const ITEMEDITOR& e, int row) {
        return e.get<gui::ListView>("LVATTS").text(row, "ATTRIB_VALUE");
    }

    // The attributes are pairs of lines: an odd id for the name, the next even id for the value.
    // The outline stands in front of the block and must survive a save. Old_Att is in no set, so
    // it is expected to disappear when the block is rewritten.
    static constexpr const char* kRoomData =
        "[REGION]\r\n0,0\r\n4,0\r\n4,3\r\n[ENDREGION]\r\n"
        "[UDA]\r\n3001|Space_Type\r\n3002|Flur\r\n3003|LPD_MAX\r\n3004|3.50\r\n3005|Old_Att\r\n3006|x\r\n[END_UDA]\r\n";
    // The set name stands first and is "ALT", a set UDA.INI does not define. A save is expected to
    // replace it and move it to the end.
    static constexpr const char* kCircuitData =
        "3001|INT_UDASET\r\n3002|ALT\r\n3003|CIRCUIT_NO\r\n3004|F1\r\n3005|VOLTAGE\r\n3006|400\r\n";

    std::unique_ptr<app::OYSETUP> setup_;
    EditorMasterLinks links_;
    // Declared before the trees, so it is destroyed after them; the trees are built on its
    // systems.
    std::unique_ptr<OYOSYSTEMS> systems_;
    std::unique_ptr<OYOBS> building_, circuits_;
};

// ---- registrations ---------------------------------------------------------------------------

TEST_F(ItemEditorTest, ClientsRegisterTheEditorsTheExplorerThenOpens) {
    // Registers the editors with a fake explorer and asks which one it would open. An empty name
    // means that no special editor is registered and the generic one applies.
    EditorFakeExplorer manager(*building_);
    REGISTERBMUDADIALOGS(manager);
    const auto room = building_->SEEKOB("010101");
    const auto storey = building_->SEEKOB("0101");
    EXPECT_EQ(manager.CHECKDIALOG(room, false, false), "OXBMUDADIALOG");
    EXPECT_EQ(manager.CHECKDIALOG(storey, false, false), "OXBMUDADIALOG");      // an area (32)
    EXPECT_EQ(manager.CHECKDIALOG(storey, true, false), "OXBMNEWUDADIALOG");    // "Neu ..." below it: rooms
    EXPECT_EQ(manager.CHECKDIALOG(room, true, true), "OXBMNEWUDADIALOG");       // "Hinzu ..."
    EXPECT_EQ(manager.CHECKDIALOG(building_->SEEKOB("01"), false, false), "");  // the building: generic

    // The settings explorer gets the room editors under two conditions, the argument and the US
    // flag of the setup object. Either one missing gives false; the first case also shows that no
    // editor was registered.
    EditorFakeExplorer settings(*building_);
    EXPECT_FALSE(REGISTERSETTINGSBMUDADIALOGS(settings, false));
    EXPECT_EQ(settings.CHECKDIALOG(room, false, false), "");
    EXPECT_FALSE(REGISTERSETTINGSBMUDADIALOGS(settings)) << "the program runs without the US conventions";
    setup_->_XLUS = true;
    EXPECT_TRUE(REGISTERSETTINGSBMUDADIALOGS(settings));
    EXPECT_EQ(settings.CHECKDIALOG(room, false, false), "OXBMUDADIALOG");

    // "Neu ..." below the group concerns level 2, the sub-types, which have their own editor.
    // Editing the group itself is level 1 and has none.
    auto types = tree(3, "OXSLGR.DBF", {{"00301", "Leuchten", "", "", ""}}, true);
    EditorFakeExplorer typeTab(*types);
    REGISTERSUBTYPEDIALOGS(typeTab);
    EXPECT_EQ(typeTab.CHECKDIALOG(types->SEEKOB("01"), true, false), "OXSUBTYPENEWDIALOG");
    EXPECT_EQ(typeTab.CHECKDIALOG(types->SEEKOB("01"), false, false), "");  // device groups: generic
    for (const char* cls :
         {"OXBMUDADIALOG", "OXBMNEWUDADIALOG", "OXCIRCUITDIALOG", "OXSUBTYPEDIALOG", "OXSUBTYPENEWDIALOG"})
        EXPECT_TRUE(itemEditorRegistered(cls)) << cls;
}

// ---- numbers ---------------------------------------------------------------------------------

TEST_F(ItemEditorTest, NumberFieldOfTheEditForms) {
    // Checks the number field without showing the dialog: the editor is built, filled and asked
    // directly.
    EditorFakeExplorer explorer(*building_);
    OXBMUDADIALOG e(explorer, false, building_->SEEKOB("010101"));
    EXPECT_EQ(e.fieldText("SLEOZ"), "1") << "only the own level's number";
    EXPECT_EQ(e.ISTUFIG(), 3);
    // The numbers of the levels above, each two wide with a blank in place of the leading zero.
    EXPECT_EQ(e.CBASEOZEXTERN(), " 1. 1.");
    EXPECT_EQ(e.caption(), "Raum editieren");
    EXPECT_EQ(error(e), "");
    struct Case {
        const char* text;
        const char* message;
    };
    // All cases run on one editor, so each error must replace or clear the one before. "-5" gets
    // past the number check and fails at the mask, 2 belongs to another room, 1 is the item's own
    // number and is allowed, and 9 is free. The last case leaves 9 in the item, which the check
    // after the loop relies on.
    for (const Case& c : {Case{"0", "Ungültiger Wert (1-99)."}, Case{"1000", "Ungültiger Wert (1-99)."},
                          Case{"1.2", "Ungültiger Wert (1-99)."}, Case{"", "Ungültiger Wert (1-99)."},
                          Case{"-5", "Ungültige Ordnungszahl für OZ-Maske 112233."},
                          Case{"2", "Dieser Ordnungsbegriff existiert bereits."}, Case{"1", ""}, Case{"9", ""}}) {
        SCOPED_TRACE(c.text);
        e.field("SLEOZ").setText(c.text);
        EXPECT_EQ(e.CHECKOZ(), std::string(c.message).empty());
        EXPECT_EQ(error(e), c.message);
    }
    EXPECT_EQ(e._XOOB->_XCOZ, "010109");
    EXPECT_EQ(editorData(*e._XOOB), kRoomData) << "the item's data travels with it";

    // Protecting the storey also locks the rooms below it. OK then returns false and the dialog
    // stays open.
    building_->ADDPROTECTED("0101");
    OXBMUDADIALOG locked(explorer, false, building_->SEEKOB("010101"));
    EXPECT_EQ(error(locked), "Diese Ordnungszahl ist schreibgeschützt.") << "shown as the editor opens";
    EXPECT_FALSE(locked.PBOK());
    EXPECT_FALSE(locked.isEnded());
}

// The item below F1 is refused as soon as its editor opens, while F1 itself opens without an
// error.
TEST_F(ItemEditorTest, ChildrenOfACircuitLineAreRefused) {
    EditorFakeExplorer explorer(*circuits_);
    OXCIRCUITDIALOG below(explorer, false, circuits_->SEEKOB("010101"));
    EXPECT_EQ(error(below), "Übergeordneter Ordnungsbegriff ist ein Kabel.");
    OXCIRCUITDIALOG line(explorer, false, circuits_->SEEKOB("0101"));
    EXPECT_EQ(error(line), "");
}

// Creates a range through the explorer. The new number is 8, the highest room (7) plus one, and
// the macro field is empty because room 7 has none.
TEST_F(ItemEditorTest, NewRoomsFromTheHighestNumberAndAsARange) {
    EditorFakeExplorer explorer(*building_);
    REGISTERBMUDADIALOGS(explorer);
    const auto storey = building_->SEEKOB("0101");
    std::string proposed;
    gui::test::onDialog("OXBMNEWUDADIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<OXBMNEWUDADIALOG&>(d);
        proposed = e.fieldText("SLEOZ");
        EXPECT_EQ(e.fieldText("SLEHOWMANY"), "1");
        EXPECT_EQ(e.fieldText("SLEMACRO"), "") << "the highest child carries no macro";
        struct Case {
            const char* count;
            const char* step;
            const char* message;
        };
        // The limits are 1 to 9999 for the count and 1 to 999 for the step. In the second case
        // both fields are wrong and the count is named, so the count is checked first.
        for (const Case& c : {Case{"0", "1", "Ungültiger Wert für Anzahl (1-9999)."},
                              Case{"10000", "0", "Ungültiger Wert für Anzahl (1-9999)."},
                              Case{"3", "1000", "Ungültiger Wert für Schrittweite (1-999)."}}) {
            e.field("SLEHOWMANY").setText(c.count);
            e.field("SLESTEPSIZE").setText(c.step);
            EXPECT_FALSE(e.PBOK());
            EXPECT_EQ(error(e), c.message);
        }
        // Count 4 and step 2 from 95 would need 95, 97, 99 and 101. The last does not fit into two
        // digits, so three rooms are expected, and the range is still accepted.
        e.field("SLEOZ").setText("95");
        e.field("SLEHOWMANY").setText("4");
        e.field("SLESTEPSIZE").setText("2");
        e.field("SLESHORTCUT").setText("Buero");
        e.PBOK();
    });
    ASSERT_EQ(explorer.add(storey, false), 0);
    EXPECT_EQ(proposed, "8") << "the highest child plus one, not the first gap";
    for (const char* oz : {"010195", "010197", "010199"}) {
        auto item = building_->SEEKOB(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCSHORTCUT, "Buero");
        // The new rooms start with the storey's values; the others get their defaults.
        EXPECT_EQ(editorData(*item),
                  "[UDA]\r\n3001|Space_Type\r\n3002|Buero\r\n3003|LPD_MAX\r\n3004|8.00\r\n"
                  "3005|Room_Height\r\n3006|2.50\r\n[END_UDA]\r\n");
    }
    EXPECT_EQ(explorer.byClass.size(), 4u);
}

// Adding beside room 1 starts from that room: its number plus one, its macro and its attribute
// values. The proposed 2 is taken, and the editor says so while opening instead of looking for the
// next free number.
TEST_F(ItemEditorTest, AddBesideStartsFromTheNeighbour) {
    EditorFakeExplorer explorer(*building_);
    REGISTERBMUDADIALOGS(explorer);
    gui::test::onDialog("OXBMNEWUDADIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<OXBMNEWUDADIALOG&>(d);
        EXPECT_EQ(e.fieldText("SLEOZ"), "2") << "the neighbour's number plus one";
        EXPECT_EQ(error(e), "Diese Ordnungszahl existiert bereits.") << "2 is taken";
        EXPECT_EQ(e.fieldText("SLEMACRO"), "Raum ($N2)");
        EXPECT_EQ(shown(e, 1), "Flur");
        EXPECT_EQ(shown(e, 2), "3.50");
        e.savePng(pngDir() + "/OXBMNEWUDADIALOG-beside.png");
        e.field("SLEOZ").setText("3");
        e.PBOK();
    });
    ASSERT_EQ(explorer.add(building_->SEEKOB("010101"), true), 0);
    auto item = building_->SEEKOB("010103");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->_XCDESCR, "Raum 03") << "the tree expands the macro";
    // Only the attributes are taken from the neighbour. Its [REGION] outline is not copied and
    // Old_Att is dropped, while Room_Height, which the neighbour lacks, gets its default.
    EXPECT_EQ(editorData(*item),
              "[UDA]\r\n3001|Space_Type\r\n3002|Flur\r\n3003|LPD_MAX\r\n3004|3.50\r\n"
              "3005|Room_Height\r\n3006|2.50\r\n[END_UDA]\r\n");
}

// ---- rooms -----------------------------------------------------------------------------------

TEST_F(ItemEditorTest, RoomKeepsItsOutlineAndReplacesItsAttributeBlock) {
    // Changes one value of a room with an outline and compares the complete data text after OK.
    EditorFakeExplorer explorer(*building_);
    REGISTERBMUDADIALOGS(explorer);
    gui::test::onDialog("OXBMUDADIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<OXBMUDADIALOG&>(d);
        // Choosing "Buero" fills the next attribute with its paired value.
        auto& list = e.get<gui::ListBox>("LBVALUE");
        EXPECT_TRUE(list.isVisible());
        // Selecting an entry from code does not store it; SAVEUDADATA() does, and it also replaces
        // the old 3.50 in row 2 by the paired 10.5.
        list.setCurrentItemNo(list.findText("Buero"));
        EXPECT_TRUE(e.SAVEUDADATA());
        EXPECT_EQ(shown(e, 2), "10.5");
        e.PBOK();
    });
    ASSERT_EQ(explorer.edit(building_->SEEKOB("010101")), 0);
    // The text in front of the block is unchanged. The block is written anew from the set, so
    // Old_Att is gone and Room_Height is added with 2.50.
    EXPECT_EQ(editorData(*building_->SEEKOB("010101")),
              "[REGION]\r\n0,0\r\n4,0\r\n4,3\r\n[ENDREGION]\r\n"
              "[UDA]\r\n3001|Space_Type\r\n3002|Buero\r\n3003|LPD_MAX\r\n3004|10.5\r\n"
              "3005|Room_Height\r\n3006|2.50\r\n[END_UDA]\r\n");
}

// Number and value are both changed before Cancel. The code 2 keeps the explorer from touching the
// tree, so the old number, the missing new one and the old data are all checked.
TEST_F(ItemEditorTest, CancelHandsNothingOver) {
    EditorFakeExplorer explorer(*building_);
    REGISTERBMUDADIALOGS(explorer);
    gui::test::onDialog("OXBMUDADIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<OXBMUDADIALOG&>(d);
        e.field("SLEOZ").setText("9");
        e.get<gui::Edit>("SLEVALUE").setText("x");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(explorer.edit(building_->SEEKOB("010101")), 2);
    EXPECT_TRUE(building_->SEEKOB("010101"));
    EXPECT_FALSE(building_->SEEKOB("010109"));
    EXPECT_EQ(editorData(*building_->SEEKOB("010101")), kRoomData);
}

// Without the set "Room" the panel has no attributes. OK must then leave the data alone, because
// writing an empty block would lose the stored values, Old_Att among them.
TEST_F(ItemEditorTest, WithoutTheRoomSetOkKeepsTheStoredValues) {
    writeFile("BM_UDA.INI", "[UDA]\r\nHowMany=0\r\n[UDA_SET]\r\nHowMany=0\r\n");
    // The cache is cleared after the write; otherwise the editor could still read the sets from
    // SetUp().
    profile::clearCache();
    EditorFakeExplorer explorer(*building_);
    OXBMUDADIALOG e(explorer, false, building_->SEEKOB("010101"));
    EXPECT_FALSE(e.control("LVATTS")->isEnabled());
    EXPECT_FALSE(e.control("PBSAVE")->isEnabled());
    EXPECT_FALSE(e.SAVEUDADATA()) << "nothing to store into";
    EXPECT_TRUE(e.PBOK());
    EXPECT_EQ(editorData(*e._XOOB), kRoomData);
}

// ---- the panel -------------------------------------------------------------------------------

TEST_F(ItemEditorTest, PanelKeysStoreAndStep) {
    // One editor runs through all keys, and each step starts from the row and the values the step
    // before left. Room 2 has no data, so the first two rows start empty and the third with its
    // default 2.50.
    EditorFakeExplorer explorer(*building_);
    OXBMUDADIALOG e(explorer, false, building_->SEEKOB("010102"));
    auto& lv = e.get<gui::ListView>("LVATTS");
    auto& sle = e.get<gui::Edit>("SLEVALUE");
    auto& lb = e.get<gui::ListBox>("LBVALUE");
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(shown(e, 1), "-") << "an empty value";
    // Enter in the value list stores the entry and steps on.
    lb.setCurrentItemNo(lb.findText("Flur"));
    lb.sendKey(editorKeyUp(kVkReturn));
    EXPECT_EQ(shown(e, 1), "Flur");
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_EQ(e.get<gui::FixedText>("FTPROMPT").caption(), "Leistungsdichte:");
    // A refused value stays out and the selection stays.
    sle.setText("2000");
    // 2000 is above the limit of 1000 for LPD_MAX. Enter stores and steps on only when the value
    // is accepted.
    sle.sendKey(editorKeyUp(kVkReturn));
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_NE(error(e), "");
    EXPECT_EQ(shown(e, 2), "-");
    sle.setText("  7.25 ");
    sle.sendKey(editorKeyUp(kVkReturn));
    EXPECT_EQ(shown(e, 2), "7.25") << "blanks are not stored";
    EXPECT_EQ(lv.currentItemNo(), 3);
    EXPECT_EQ(error(e), "");
    // Page Down on the last attribute and Page Up on the first do nothing.
    sle.sendKey(editorKeyUp(kVkNext));
    // There is no wrapping: the selection stays on row 3 here, and on row 1 at the other end
    // below.
    EXPECT_EQ(lv.currentItemNo(), 3);
    // Typed text is dropped by stepping.
    sle.setText("9");
    sle.sendKey(editorKeyUp(kVkPrior));
    EXPECT_EQ(lv.currentItemNo(), 2);
    // The 9 typed before Page Up was not stored; only Enter or a save takes the field over.
    EXPECT_EQ(shown(e, 3), "2.50");
    // A held key: its repeated releases do nothing, the last one steps once.
    for (int i = 0; i < 5; ++i) sle.sendKey(editorKeyUp(kVkPrior, true));
    // Five repeated releases have moved nothing. The single release that follows takes the
    // selection from row 2 to row 1.
    EXPECT_EQ(lv.currentItemNo(), 2);
    sle.sendKey(editorKeyUp(kVkPrior));
    EXPECT_EQ(lv.currentItemNo(), 1);
    sle.sendKey(editorKeyUp(kVkPrior));
    EXPECT_EQ(lv.currentItemNo(), 1);
    // Enter on the last attribute stores and stays.
    e.SKIP(2);
    // SKIP(2) has moved from row 1 to row 3, and there is no row after it for Enter to step to.
    sle.setText("3");
    sle.sendKey(editorKeyUp(kVkReturn));
    EXPECT_EQ(shown(e, 3), "3");
    EXPECT_EQ(lv.currentItemNo(), 3);
    // Clicking another attribute drops pending input.
    sle.setText("4");
    lv.setCurrentItemNo(2);
    // The row is changed from code, so the handler is called directly to load its value, the 7.25
    // stored earlier, over the typed 4.
    e.DISPATCHLVS("LVATTS");
    EXPECT_EQ(sle.text(), "7.25");
    // OK writes what was stored, not what was typed.
    sle.setText("99");
    EXPECT_TRUE(e.PBOK());
    EXPECT_EQ(editorData(*e._XOOB),
              "[UDA]\r\n3001|Space_Type\r\n3002|Flur\r\n3003|LPD_MAX\r\n3004|7.25\r\n"
              "3005|Room_Height\r\n3006|3\r\n[END_UDA]\r\n");
}

// An emptied value is stored and the list shows "-" for it.
TEST_F(ItemEditorTest, AStoredEmptyValueShowsAsADash) {
    // NOTE is a memo field and the third row of the set "Lighting", which the item's INT_UDASET
    // pair names.
    auto types = tree(
        3, "OXSLGR.DBF",
        {{"00301", "Leuchten", "", "", ""},
         {"0030101", "Downlight", "DL", "12.5", "3001|NOTE\r\n3002|eins\r\n3003|INT_UDASET\r\n3004|Lighting\r\n"}},
        true);
    EditorFakeExplorer explorer(*types);
    OXSUBTYPEDIALOG e(explorer, false, types->SEEKOB("0101"));
    e.SKIP(2);
    ASSERT_EQ(shown(e, 3), "eins");
    e.get<gui::Edit>("MLEVALUE").setText("");
    EXPECT_TRUE(e.PBSAVE());
    EXPECT_EQ(shown(e, 3), "-");
    e.get<gui::Edit>("SLESHORTCUT").setText("DL");
    EXPECT_TRUE(e.PBOK());
    // The dash is for display alone: the data text holds the pair with an empty value. NOTE moves
    // from 3001 to 3005 because the set's two other attributes are written before it.
    EXPECT_NE(editorData(*e._XOOB).find("3005|NOTE\r\n3006|\r\n"), std::string::npos) << editorData(*e._XOOB);
}

// In the data text a line break of a memo is the two characters backslash and n, because a real
// break would end the pair's line. The field shows CR LF instead. Saving adds a closing break if
// the text has none: "drei", "vier" is stored as "drei\nvier\n".
TEST_F(ItemEditorTest, MemoRoundTripAndTheSetListLock) {
    auto types = tree(3, "OXSLGR.DBF",
                      {{"00301", "Leuchten", "", "", ""},
                       {"0030101", "Downlight", "DL", "12.5",
                        "3001|NOTE\r\n3002|eins\\nzwei\\n\r\n3003|INT_UDASET\r\n3004|Lighting\r\n"}},
                      true);
    EditorFakeExplorer explorer(*types);
    OXSUBTYPEDIALOG e(explorer, false, types->SEEKOB("0101"));
    auto& lv = e.get<gui::ListView>("LVATTS");
    e.SKIP(2);
    auto& mle = e.get<gui::Edit>("MLEVALUE");
    ASSERT_TRUE(mle.isVisible());
    EXPECT_EQ(mle.text(), "eins\r\nzwei\r\n");
    mle.setText("drei\r\nvier");
    EXPECT_TRUE(e.PBSAVE());
    EXPECT_EQ(shown(e, 3), "drei\\nvier\\n");
    EXPECT_FALSE(e.control("LBSETS")->isEnabled()) << "the set stays once Save was used";
    // Stepping away and back loads the field from the stored value, so the closing break now shows
    // in the text.
    e.SKIP(-1);
    e.SKIP(1);
    EXPECT_EQ(mle.text(), "drei\r\nvier\r\n");
    EXPECT_EQ(lv.currentItemNo(), 3);
    e.get<gui::Edit>("SLESHORTCUT").setText("DL");
    EXPECT_TRUE(e.PBOK());
    // The attributes come first in the set's order, then the set name, then the body. The item had
    // no body pair, so INT_VIS is written with LI.
    EXPECT_EQ(editorData(*e._XOOB),
              "3001|DESCRIPTION\r\n3002|\r\n3003|MOUNTING\r\n3004|\r\n3005|NOTE\r\n3006|drei\\nvier\\n\r\n"
              "3007|INT_UDASET\r\n3008|Lighting\r\n3009|INT_VIS\r\n3010|LI\r\n");
}

// ---- sub-types -------------------------------------------------------------------------------

TEST_F(ItemEditorTest, SubTypeCuboidOpensEnabledAndWritesItsText) {
    // The body is a list split by semicolons: the type, the sizes X, Y and Z, the insertion
    // choice, two offsets, and the flag of the box "Von Symbol" last. Here 2 is "unten" and the
    // flag is 0.
    const std::string body = "CU;1.200;0.600;2.000;2;0.000;0.000;0";
    auto types = tree(
        3, "OXSLGR.DBF",
        {{"00301", "Leuchten", "", "", ""},
         {"0030101", "Rasterleuchte", "RL", "36",
          "3001|MOUNTING\r\n3002|Decke\r\n3003|INT_UDASET\r\n3004|Lighting\r\n3005|INT_VIS\r\n3006|" + body + "\r\n"}},
        true);
    EditorFakeExplorer explorer(*types);
    REGISTERSUBTYPEDIALOGS(explorer);
    gui::test::onDialog("OXSUBTYPEDIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<OXSUBTYPEDIALOG&>(d);
        EXPECT_EQ(e.caption(), "Ausfuehrungsart editieren");
        EXPECT_EQ(e.get<gui::ComboBox>("CBTYPE").currentValue(), "CU");
        for (const char* name : {"SLEX", "SLEY", "SLEZ", "CBINSMODE", "CBBOUNDINGBOX"})
            EXPECT_TRUE(e.control(name)->isEnabled()) << name;
        EXPECT_FALSE(e.control("PBSYM")->isEnabled());
        EXPECT_EQ(e.fieldText("SLEX"), "1.200");
        EXPECT_EQ(e.fieldText("SLEY"), "0.600");
        EXPECT_EQ(e.fieldText("SLEZ"), "2.000");
        EXPECT_EQ(e.get<gui::ComboBox>("CBINSMODE").itemCount(), 6);
        EXPECT_EQ(e.get<gui::ComboBox>("CBINSMODE").currentText(), "unten");
        EXPECT_FALSE(e.get<gui::Button>("CBBOUNDINGBOX").isChecked());
        EXPECT_EQ(shownSet(e), "Lighting");
        EXPECT_EQ(shown(e, 2), "Decke");
        e.savePng(pngDir() + "/OXSUBTYPEDIALOG.png");
        e.PBOK();
    });
    ASSERT_EQ(explorer.edit(types->SEEKOB("0101")), 0);
    auto item = types->SEEKOB("0101");
    EXPECT_EQ(item->_XCMACRO, "36");
    // The body comes back character for character. Its id moves from 3006 to 3010 because the two
    // attributes of the set that had no pair are now written with empty values.
    EXPECT_EQ(editorData(*item),
              "3001|DESCRIPTION\r\n3002|\r\n3003|MOUNTING\r\n3004|Decke\r\n3005|NOTE\r\n3006|\r\n"
              "3007|INT_UDASET\r\n3008|Lighting\r\n3009|INT_VIS\r\n3010|" +
                  body + "\r\n");
}

// Starts from a sub-type without data and goes through the body types. Each refused OK has one
// wrong field, corrected before the next, so that every message belongs to one rule.
TEST_F(ItemEditorTest, SubTypeBodyRulesAndChecks) {
    auto types = tree(3, "OXSLGR.DBF", {{"00301", "Leuchten", "", "", ""}, {"0030101", "Leer", "LE", "", ""}}, true);
    EditorFakeExplorer explorer(*types);
    OXSUBTYPEDIALOG e(explorer, false, types->SEEKOB("0101"));
    auto& type = e.get<gui::ComboBox>("CBTYPE");
    EXPECT_EQ(type.currentValue(), "LI") << "no body pair";
    EXPECT_EQ(shownSet(e), "<ohne>");
    EXPECT_FALSE(e.control("LVATTS")->isEnabled());
    for (const char* name : {"SLEX", "SLEY", "SLEZ", "CBINSMODE", "CBBOUNDINGBOX", "PBSYM"})
        EXPECT_FALSE(e.control(name)->isEnabled()) << name;
    // A cylinder: Y off, its own captions, two insertion choices.
    type.selectValue("CY");
    // selectValue() changes the box from code, so the handler is called directly to set the
    // captions, the enabled fields and the insertion choices for the type.
    e.LISTBOXSELECT(type);
    EXPECT_EQ(e.control("FTX")->caption(), "2r [m]:");
    EXPECT_EQ(e.control("FTY")->caption(), "");
    EXPECT_FALSE(e.control("SLEY")->isEnabled());
    EXPECT_EQ(e.get<gui::ComboBox>("CBINSMODE").itemCount(), 2);
    // Cuboid "Von Symbol": X and Y off, Z still required.
    type.selectValue("CU");
    e.LISTBOXSELECT(type);
    e.get<gui::Button>("CBBOUNDINGBOX").press();
    EXPECT_FALSE(e.control("SLEX")->isEnabled());
    EXPECT_TRUE(e.control("SLEZ")->isEnabled());
    // 100 is just above the limit of 99.999. Z is checked although X and Y are off.
    e.field("SLEZ").setText("100");
    EXPECT_FALSE(e.PBOK());
    EXPECT_EQ(error(e), "Ungüliger Wert (0.001 - 99.999)");
    e.field("SLEZ").setText("0.5");
    e.field("SLEMACRO").setText("10000");
    EXPECT_FALSE(e.PBOK());
    EXPECT_EQ(error(e), "Ungültiger Wert (0.0 - 9999.99).");
    e.field("SLEMACRO").setText("");
    // Blanks alone count as an empty short text.
    e.field("SLESHORTCUT").setText("   ");
    EXPECT_FALSE(e.PBOK());
    EXPECT_EQ(error(e), "Ungueltiger Wert.");
    e.field("SLESHORTCUT").setText("LE");
    // No symbol has been chosen yet, so a body of type SY cannot be accepted.
    type.selectValue("SY");
    e.LISTBOXSELECT(type);
    EXPECT_TRUE(e.control("PBSYM")->isEnabled());
    EXPECT_FALSE(e.PBOK());
    EXPECT_EQ(error(e), "Es wurde keine Symbol gewählt.");
    type.selectValue("CU");
    e.LISTBOXSELECT(type);
    // The detour through SY has kept the cuboid's input: Z is still 0.5 and the box "Von Symbol"
    // still pressed, which gives the 0.500 and the final 1.
    EXPECT_TRUE(e.PBOK());
    // Disabled sizes are written as 0; the first insertion choice after the refill.
    EXPECT_EQ(editorData(*e._XOOB),
              "3001|INT_UDASET\r\n3002|\r\n3003|INT_VIS\r\n3004|CU;0.000;0.000;0.500;1;0.000;0.000;1\r\n");
}

// A stored area the type does not offer ("Mantelfläche") leaves the first
// choice selected, and OK writes that; "Von Symbol" refills the choices.
TEST_F(ItemEditorTest, SubTypeInsertionPointChoices) {
    // The stored insertion choice 7 is not among those of a cuboid, so the box opens on its first
    // entry, "oben".
    auto types = tree(3, "OXSLGR.DBF",
                      {{"00301", "Leuchten", "", "", ""},
                       {"0030101", "Mantel", "MA", "", "3001|INT_VIS\r\n3002|CU;1;1;1;7;0.250;0;0\r\n"}},
                      true);
    EditorFakeExplorer explorer(*types);
    OXSUBTYPEDIALOG e(explorer, false, types->SEEKOB("0101"));
    auto& ins = e.get<gui::ComboBox>("CBINSMODE");
    EXPECT_EQ(ins.currentText(), "oben");
    // Another choice is made first, so the return to "oben" proves that pressing the box filled
    // the list again. The second press only puts the flag back to 0.
    ins.selectValue("4");
    e.get<gui::Button>("CBBOUNDINGBOX").press();
    EXPECT_EQ(ins.currentText(), "oben") << "refilled";
    e.get<gui::Button>("CBBOUNDINGBOX").press();
    EXPECT_TRUE(e.PBOK());
    // The sizes are written with three decimals and the 7 has become 1. The offset 0.250 has no
    // part in this and goes out with the value it came in with.
    EXPECT_EQ(editorData(*e._XOOB),
              "3001|INT_UDASET\r\n3002|\r\n3003|INT_VIS\r\n3004|CU;1.000;1.000;1.000;1;0.250;0.000;0\r\n")
        << "the offsets are kept as read";
}

// Adds three sub-types beside number 4. Data and body come from that item, the connected load does
// not, and the number is 4 plus one.
TEST_F(ItemEditorTest, NewSubTypesStartFromTheChosenOne) {
    const std::string data =
        "3001|MOUNTING\r\n3002|Pendel\r\n3003|INT_UDASET\r\n3004|Lighting\r\n3005|INT_VIS\r\n3006|TU;0.300;0;1.500;4;0.000;0.000;0\r\n";
    auto types = tree(3, "OXSLGR.DBF", {{"00301", "Leuchten", "", "", ""}, {"0030104", "Rohr", "RO", "7", data}}, true);
    EditorFakeExplorer explorer(*types);
    REGISTERSUBTYPEDIALOGS(explorer);
    gui::test::onDialog("OXSUBTYPENEWDIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<OXSUBTYPENEWDIALOG&>(d);
        EXPECT_EQ(e.caption(), "Ausführungsart");
        EXPECT_EQ(e.fieldText("SLEOZ"), "5");
        EXPECT_EQ(e.fieldText("SLEMACRO"), "") << "no connected load is proposed";
        EXPECT_EQ(e.get<gui::ComboBox>("CBTYPE").currentValue(), "TU");
        EXPECT_EQ(e.get<gui::ComboBox>("CBINSMODE").currentText(), "hinten");
        EXPECT_EQ(shown(e, 2), "Pendel");
        e.field("SLESHORTCUT").setText("RN");
        e.field("SLEMACRO").setText("beliebig");  // not checked in the new-item form
        // Count 3 and step 2 from 5 give 5, 7 and 9. All three carry the same short text, macro
        // field and data.
        e.field("SLEHOWMANY").setText("3");
        e.field("SLESTEPSIZE").setText("2");
        e.savePng(pngDir() + "/OXSUBTYPENEWDIALOG.png");
        e.PBOK();
    });
    ASSERT_EQ(explorer.add(types->SEEKOB("0104"), true), 0);
    for (const char* oz : {"0105", "0107", "0109"}) {
        auto item = types->SEEKOB(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCSHORTCUT, "RN");
        EXPECT_EQ(item->_XCMACRO, "beliebig");
        // The body is the neighbour's, down to the size written as "0" without decimals. The two
        // attributes it did not have are added empty.
        EXPECT_EQ(editorData(*item),
                  "3001|DESCRIPTION\r\n3002|\r\n3003|MOUNTING\r\n3004|Pendel\r\n3005|NOTE\r\n3006|\r\n"
                  "3007|INT_UDASET\r\n3008|Lighting\r\n3009|INT_VIS\r\n3010|TU;0.300;0;1.500;4;0.000;0.000;0\r\n");
    }
}

// The library knows the symbol of the first item and not that of the second. The known one keeps
// type SY and its number, the unknown one opens as NO, and OK then writes NO in place of the old
// number.
TEST_F(ItemEditorTest, BodyOfAMissingSymbolOpensAsNone) {
    auto types = tree(3, "OXSLGR.DBF",
                      {{"00301", "Leuchten", "", "", ""},
                       {"0030101", "Da", "DA", "", "3001|INT_VIS\r\n3002|SY;00201010001\r\n"},
                       {"0030102", "Weg", "WE", "", "3001|INT_VIS\r\n3002|SY;00201019999\r\n"}},
                      true);
    // Installed before the editors open, since they look up the stored symbol while being built.
    OXIDOCMANAGER manager;
    installDocManager(&manager);
    EditorFakeExplorer explorer(*types);
    {
        OXSUBTYPEDIALOG kept(explorer, false, types->SEEKOB("0101"));
        EXPECT_EQ(kept.get<gui::ComboBox>("CBTYPE").currentValue(), "SY");
        EXPECT_TRUE(kept.control("PBSYM")->isEnabled());
        EXPECT_TRUE(kept.PBOK());
        EXPECT_EQ(editorData(*kept._XOOB), "3001|INT_UDASET\r\n3002|\r\n3003|INT_VIS\r\n3004|SY;00201010001\r\n");
    }
    OXSUBTYPEDIALOG gone(explorer, false, types->SEEKOB("0102"));
    EXPECT_EQ(gone.get<gui::ComboBox>("CBTYPE").currentValue(), "NO");
    EXPECT_TRUE(gone.PBOK());
    EXPECT_EQ(editorData(*gone._XOOB), "3001|INT_UDASET\r\n3002|\r\n3003|INT_VIS\r\n3004|NO\r\n");
    // The manager is a local object, so the installed pointer must be cleared before the test
    // returns.
    installDocManager(nullptr);
}

// ---- circuits --------------------------------------------------------------------------------

TEST_F(ItemEditorTest, CircuitWritesItsSetNameOnceAndLast) {
    // The stored text has the set name first, with the value "ALT". The editor goes by its own
    // set, MVLT_CIRCUIT, and still finds the values by attribute name.
    EditorFakeExplorer explorer(*circuits_);
    OXCIRCUITDIALOG e(explorer, false, circuits_->SEEKOB("0101"));
    EXPECT_EQ(e.caption(), "Stromkreis editieren");
    EXPECT_EQ(shown(e, 1), "F1");
    EXPECT_EQ(shown(e, 2), "400");
    // Row 3 is MOUNTING, the attribute with a value list. The list begins with an empty entry,
    // followed by the items in alphabetical order and not in that of UDA.INI.
    e.SKIP(2);
    auto& lb = e.get<gui::ListBox>("LBVALUE");
    ASSERT_TRUE(lb.isVisible());
    std::vector<std::string> entries;
    for (int i = 1; i <= lb.itemCount(); ++i) entries.push_back(lb.itemText(i));
    EXPECT_EQ(entries, (std::vector<std::string>{"", "Decke", "Pendel", "Wand"})) << "sorted";
    // "Verwenden" takes the level's standard macro.
    auto& macros = e.get<gui::ListBox>("LBMACROS");
    ASSERT_EQ(macros.itemCount(), 1);
    e.PBUSE();
    EXPECT_EQ(e.fieldText("SLEMACRO"), "F($N2)");
    e.savePng(pngDir() + "/OXCIRCUITDIALOG.png");
    EXPECT_TRUE(e.PBOK());
    // Closed with OK: the explorer stores what the dialog took.
    EXPECT_TRUE(e.isEnded());
    EXPECT_EQ(e.endCode(), 0);
    EXPECT_EQ(e._XSIRC, 0);
    // The old pair "ALT" is gone, and the set name appears once, after the attributes. MOUNTING
    // had no value and is written empty.
    EXPECT_EQ(editorData(*e._XOOB),
              "3001|CIRCUIT_NO\r\n3002|F1\r\n3003|VOLTAGE\r\n3004|400\r\n3005|MOUNTING\r\n3006|\r\n"
              "3007|INT_UDASET\r\n3008|MVLT_CIRCUIT\r\n");
}

// As with the rooms, a missing set must not cost any data: the text stays as it was, including the
// old set name "ALT" in first place.
TEST_F(ItemEditorTest, CircuitWithoutItsSetKeepsTheDataText) {
    writeFile("UDA.INI", "[UDA]\r\nHowMany=0\r\n[UDA_SET]\r\nHowMany=0\r\n");
    profile::clearCache();
    EditorFakeExplorer explorer(*circuits_);
    OXCIRCUITDIALOG e(explorer, false, circuits_->SEEKOB("0101"));
    EXPECT_FALSE(e.control("LVATTS")->isEnabled());
    EXPECT_TRUE(e.PBOK());
    EXPECT_EQ(editorData(*e._XOOB), kCircuitData);
}

// ---- macro buttons and screenshots -------------------------------------------------------------

TEST_F(ItemEditorTest, MacroButtons) {
    EditorFakeExplorer explorer(*building_);
    OXBMUDADIALOG e(explorer, false, building_->SEEKOB("010102"));
    // Room 2 has no macro, so testing gives a message. The same button works below, once a macro
    // is in the field.
    e.PBTESTMACRO();
    EXPECT_EQ(error(e), "Es wurde kein Makro angegeben.");
    gui::test::onDialog("OBDEFMACRODIALOG", [&](gui::Dialog& d) {
        auto& list = d.get<gui::ListBox>("LBMACROS");
        EXPECT_EQ(list.itemCount(), 1);
        // The list shows the description of the macro; OK puts the macro itself into the field.
        EXPECT_EQ(list.itemText(1), "Raum mit Nummer");
        d.savePng(pngDir() + "/OBDEFMACRODIALOG.png");
        d.press("PBOK");
    });
    e.PBSTANDARDMACRO();
    EXPECT_EQ(e.fieldText("SLEMACRO"), "Raum ($N2)");
    e.PBTESTMACRO();
    // Testing expands the macro for the item's own number and puts the result into the
    // description: ($N2) gives "02" for room 2.
    EXPECT_EQ(e.fieldText("SLEDESCR"), "Raum 02");
    e.savePng(pngDir() + "/OXBMUDADIALOG.png");
    OXBMNEWUDADIALOG n(explorer, false, building_->SEEKOB("0101"));
    n.savePng(pngDir() + "/OXBMNEWUDADIALOG.png");
}

// The macro editor and the symbol chooser are later dialogs: the editors hand
// them the macro and the caret position, or the last symbol, and take back
// what they return on OK.
TEST_F(ItemEditorTest, InsertMacroAndChooseSymbolThroughTheLaterDialogs) {
    std::vector<Value> macroArgs;
    app::registerLaterDialog("OYMACRODIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        macroArgs = args;
        const std::string macro = args.at(1).text();
        // The caret position counts from 1, so one is taken off for the string index. Position 1
        // is the front; at the end of the 15 characters "($D0)Raum ($N2)" it is 16, index 15.
        const std::size_t at = static_cast<std::size_t>(args.at(2).numberOr(1)) - 1;
        app::DialogOutcome out;
        out.status = 0;
        out.results["_XCMACRO"] = Value(macro.substr(0, at) + "($D0)" + macro.substr(at));
        return out;
    });
    EditorFakeExplorer explorer(*building_);
    OXBMUDADIALOG e(explorer, false, building_->SEEKOB("010101"));
    e.field("SLEMACRO").setSelection(0, 0);
    e.PBINSERTMACRO();
    EXPECT_EQ(e.fieldText("SLEMACRO"), "($D0)Raum ($N2)") << "in front of the caret";
    // The selection is set by an index from 0, so the text's length puts the caret behind the last
    // character.
    e.field("SLEMACRO").setSelection(static_cast<int>(e.fieldText("SLEMACRO").size()), 0);
    e.PBINSERTMACRO();
    EXPECT_EQ(e.fieldText("SLEMACRO"), "($D0)Raum ($N2)($D0)") << "at the end";
    // The handler refers to macroArgs in this test, so it is taken out before that variable goes.
    app::unregisterLaterDialog("OYMACRODIALOG");

    auto types = tree(3, "OXSLGR.DBF", {{"00301", "Leuchten", "", "", ""}, {"0030101", "Leer", "LE", "", ""}}, true);
    EditorFakeExplorer typeTab(*types);
    // The chosen symbol's slide shows at once.
    const std::string slide = links_.master + "/SYM2.SLD";
    // The stream is a temporary and closes at the end of the statement, so the slide is complete
    // on disk before the editor looks for it.
    std::ofstream(slide, std::ios::binary) << "AutoCAD Slide\r\n";
    OXIDOCMANAGER manager;
    installDocManager(&manager);
    OXSUBTYPEDIALOG s(typeTab, false, types->SEEKOB("0101"));
    auto& type = s.get<gui::ComboBox>("CBTYPE");
    type.selectValue("SY");
    s.LISTBOXSELECT(type);
    // Type SY alone shows no slide, because no symbol number is known yet.
    EXPECT_EQ(s.get<common::OXICON>("ICON1")._XCSLDFILE, "");
    app::registerLaterDialog("OXSLPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        app::DialogOutcome out;
        out.status = 0;
        out.results["_XCOZ"] = Value("00201010002");
        return out;
    });
    // The chooser returns the number under "_XCOZ". The editor keeps it in _XCSYMBOLOZ and gets
    // the path of the slide from the library, which builds it from links_.master.
    s.PBSYM();
    app::unregisterLaterDialog("OXSLPICKDIALOG");
    EXPECT_EQ(s._XCSYMBOLOZ, "00201010002");
    EXPECT_EQ(s.get<common::OXICON>("ICON1")._XCSLDFILE, slide);
    // OK accepts SY now that a symbol has been chosen, and writes its number behind the type.
    EXPECT_TRUE(s.PBOK());
    EXPECT_EQ(editorData(*s._XOOB), "3001|INT_UDASET\r\n3002|\r\n3003|INT_VIS\r\n3004|SY;00201010002\r\n");
    installDocManager(nullptr);
}

}  // namespace
}  // namespace tamo::objects

// The classification explorer, its item dialogs and the paste dialog: the
// enabling rules, the choice of the item dialog, creating, editing,
// renumbering, copying and saving, as the user drives them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cadlink/tamocadcom.h"
#include "class_fixture.h"
#include "classification/classlinks.h"
#include "classification/obdefmacro.h"
#include "classification/obitemdialog.h"
#include "classification/obitemdialogs.h"
#include "classification/osystemdialog.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "objects/dialogs/itemeditor.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

namespace cl = tamo::classification;
namespace drv = tamo::gui::test;
using cl::OYOB;
using cl::OYOBPTR;
using cl::OYOBS;

// Each system owns a three-digit number and a mask with two digits per level, so "0010102" reads
// as system 001, first level 01, second level 02. The tests lean on details here: the storey level
// of system 1 has two default macros, the first bound to OZ 01 and the second unbound, the room
// level has none, and system 4 brings predefined OZ and description pairs.
const char* kExplorerSystems =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL2Descr=Geschoss\r\nLEVEL3Descr=Raum\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"
    "LEVEL2DefMacro1=Etage A\r\nLEVEL2DefMacro1Descr=Nur Haus 1\r\nLEVEL2DefMacro1OZ=01\r\n"
    "LEVEL2DefMacro2=Etage B\r\nLEVEL2DefMacro2Descr=Alle\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Verteiler\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Abgang\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=25\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=2\r\nOZMask=1122\r\nDescr=Kabel\r\n"
    "LEVEL1Descr=Leitung\r\nLEVEL2Descr=Ader\r\nLEVEL1ClassID=22\r\nLEVEL2ClassID=0\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=2\r\nOZMask=1122\r\nDescr=Anlagen\r\n"
    "LEVEL1Descr=Anlage\r\nLEVEL2Descr=Teil\r\n"
    "DATAOZ1=01\r\nDATADESCR1=Heizung\r\nDATAOZ2=02\r\nDATADESCR2=Lueftung\r\n";

// One row of a test tree in short form. The number is written without the system's own prefix,
// which tree() puts in front, and the trailing members have defaults so that a row such as {"01",
// "Haus 1"} is enough.
struct It {
    std::string oz, descr, macro = {}, data = {};
    bool readOnly = false;
};

// An owner of the item dialogs without explorer: the tree and the call-backs.
class FakeOwner : public cl::OBDIALOGOWNER {
public:
    // The tree is held by reference, so it has to outlive this owner and the dialogs opened on it.
    explicit FakeOwner(OYOBS& t) : tree(t) {}
    OYOBS& OOBS() override { return tree; }
    QWidget* explorerWindow() const override { return nullptr; }
    // The comma expression counts the call and then answers true, so a test can read from
    // modeCalls how often a dialog asked for its mode.
    bool INVOKEMODEMETHOD(cl::OBITEMDIALOG&) override { return ++modeCalls, true; }
    // With no function set in check the answer is true and a dialog's own checks decide alone.
    bool INVOKECHECKMETHOD(cl::OBITEMDIALOG& d) override { return check ? check(d) : true; }
    OYOBS& tree;
    int modeCalls = 0;
    std::function<bool(cl::OBITEMDIALOG&)> check;
};

// A data server that reports data for every item.
class BusyServer : public cl::OYOBDATASERVER {
public:
    // The same status goes out for whatever item is asked about. BusbarBoxOfBoardLines uses this
    // to get the busbar box disabled.
    int GETOBDATASTATUS(const OYOB&) override { return 3; }
};

// Googletest builds a new fixture object for each test, so the systems are read afresh and nothing
// one test does to them reaches the next. The trees are made inside the tests and hold a pointer
// to one of these systems.
class ExplorerTest : public classif_test::ClassTest {
protected:
    // The base class is set up before its file helper is used. Systems are counted from 1, so
    // index 1 is the section [OSYSTEM1], the building.
    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_unique<cl::OYOSYSTEMS>(writeFile("EXPL.INI", kExplorerSystems));
        building_ = systems_->GETOSYSTEMBYINDEX(1);
        boards_ = systems_->GETOSYSTEMBYINDEX(2);
        cables_ = systems_->GETOSYSTEMBYINDEX(3);
    }

    // Builds a tree in memory with an empty file name, so no table stands behind it and OK on such
    // a tree ends with 0.
    std::unique_ptr<OYOBS> tree(const cl::OYOSYSTEMPTR& sys, const std::vector<It>& items) {
        auto t = std::make_unique<OYOBS>("", sys);
        for (const auto& i : items) {
            // The constructor takes the number with the system prefix, while _XCOZ of the finished
            // item and SEEKOB work without it: "001" + "0101" goes in as "0010101" and is found as
            // "0101".
            auto ob = std::make_shared<OYOB>(sys, sys->_XCOZ + i.oz, i.descr, "", i.macro, i.readOnly,
                                             tamo::Value(i.data));
            t->_XAOBLIST.push_back(ob);
        }
        // The rows went straight into the list, so sorting has to follow before the tree is used.
        // ConsecutiveNumbersStopAtTheLevelsLimit leaves this step out to get a list in literal
        // order.
        t->SORTOBS();
        return t;
    }

    // Selects the entry and then runs the explorer's own handler, which brings the buttons, the
    // caption and the child list into line with it. The key "0" stands for the root.
    static void selectTree(cl::OSYSTEMDIALOG& ex, const std::string& key) {
        ex.tv().selectItem(key);
        ex.TREEVIEWSELECTIONCHANGED();
    }
    // The old selection is cleared first, so the rows given replace it instead of adding to it.
    // Rows count from 1, and the event is dispatched once after the last row, so the buttons are
    // judged on the complete selection. An empty list tests the state with nothing selected.
    static void selectRows(cl::OSYSTEMDIALOG& ex, const std::vector<int>& rows) {
        ex.lv().deselectAll();
        for (int r : rows) ex.lv().selectItem(r);
        ex.DISPATCHLVS("LVOBS");
    }
    static bool enabled(const tamo::gui::Dialog& d, const char* name) { return d.control(name)->isEnabled(); }
    // Returns the numbers in list order, so a comparison with it checks the order of the tree as
    // well as its contents.
    static std::vector<std::string> ozs(const OYOBS& t) {
        std::vector<std::string> out;
        for (const auto& ob : t._XAOBLIST) out.push_back(ob->_XCOZ);
        return out;
    }
    // Turns an internal number into the form the paste dialog shows, the one in which a user types
    // 1.4 for 0104.
    std::string ext(const std::string& oz) const { return building_->_XOOZMASK->TITELOZINTERN2EXTERN(oz); }
    static std::string err(const tamo::gui::Dialog& d) { return d.control("ERRMSG")->caption(); }
    // The pictures go into a folder "png" below the working directory. create_directories accepts
    // a folder that is already there, so the tests may call this in whatever order they run.
    static std::string pngPath(const std::string& name) {
        const auto dir = std::filesystem::current_path() / "png";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    std::unique_ptr<cl::OYOSYSTEMS> systems_;
    cl::OYOSYSTEMPTR building_, boards_, cables_;
};

// The shared example. Item 01 has the children 1, 2, 3 and 7, which fill list rows 1 to 4: the gap
// after 3 leaves free numbers, and the last child 0107 carries the macro KM that a new sibling
// takes over, with 8 as its proposed number. Below 0101 there is a room, and 03 has no children.
const std::vector<It> kHouse = {{"01", "Haus 1"}, {"0101", "EG", "M1"}, {"010101", "Raum 1"},
                                {"0102", "OG"},   {"0103", "DG"},       {"0107", "Keller", "KM"},
                                {"02", "Haus 2"}, {"0201", "EG 2"},     {"03", "Haus 3"}};

// ---- enabling ---------------------------------------------------------------------------------------

TEST_F(ExplorerTest, TreeButtonsFollowTheSelectedEntry) {
    auto t = tree(building_, kHouse);
    // Item 02 gets the plain read-only flag, item 03 the same flag with both rights granted on
    // top, so the cases below can tell what each right opens again.
    t->SEEKOB("02")->_XLREADONLY = true;
    t->SEEKOB("03")->_XLREADONLY = true;
    t->SEEKOB("03")->_XLREADONLYALLOWCOPY = true;
    t->SEEKOB("03")->_XLREADONLYALLOWEDIT = true;
    // After the parent window and the tree come the start item, the client's call-backs, the
    // switch that shows export and import, and the switch for the building type.
    cl::OSYSTEMDIALOG ex(nullptr, *t, nullptr, {}, true, false);
    // Opened without start item: the first item is selected and its children listed.
    EXPECT_EQ(ex.tv().selectedItem(), "01");
    EXPECT_EQ(ex.lv().itemCount(), 4);
    EXPECT_EQ(ex.caption(), "Gebaeude / Gebaeude");

    // One selected entry and the expected state of the buttons. PBXL has no member of its own
    // because it is expected to follow PBADD.
    struct Case {
        std::string key;
        bool neu, add, edit, del, copy, exp;
    };
    // Read-only alone does not block PBNEW: 02 may still get children. The deepest level shows the
    // reverse, as 010101 has no level below it and yet allows an item beside it. For 03 the edit
    // right opens PBEDIT and the copy right opens PBCOPY and PBEXPORT, while adding and deleting
    // stay off.
    const std::vector<Case> cases = {
        {"0", true, false, false, false, false, false},   // root
        {"010101", false, true, true, true, true, true},  // deepest level
        {"0101", true, true, true, true, true, true},     // middle level
        {"02", true, false, false, false, false, false},  // read-only, no rights
        {"03", true, false, true, false, true, true},     // read-only with edit and copy rights
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        selectTree(ex, c.key);
        EXPECT_EQ(enabled(ex, "PBNEW"), c.neu);
        EXPECT_EQ(enabled(ex, "PBADD"), c.add);
        EXPECT_EQ(enabled(ex, "PBXL"), c.add);
        EXPECT_EQ(enabled(ex, "PBEDIT"), c.edit);
        EXPECT_EQ(enabled(ex, "PBDEL"), c.del);
        EXPECT_EQ(enabled(ex, "PBCOPY"), c.copy);
        EXPECT_EQ(enabled(ex, "PBEXPORT"), c.exp);
        // Nothing has been copied in this explorer, so paste stays off for whichever entry is
        // selected, while import does not depend on the entry.
        EXPECT_FALSE(enabled(ex, "PBPASTE"));
        EXPECT_TRUE(enabled(ex, "PBIMPORT"));
    }
    // The part after the slash is the description of the selected entry's level, not of the item,
    // which is called "Haus 1". The root has no level, so just the system's description is left.
    selectTree(ex, "0");
    EXPECT_EQ(ex.caption(), "Gebaeude");
}

TEST_F(ExplorerTest, BuildingTypeKeepsExportForReadOnlyItems) {
    auto t = tree(building_, kHouse);
    t->SEEKOB("02")->_XLREADONLY = true;
    // The same kind of item as 02 in the test above, where export was off. With the building type
    // switched on export is enabled although copying is not.
    cl::OSYSTEMDIALOG ex(nullptr, *t, t->SEEKOB("02"), {}, true, true);
    EXPECT_TRUE(ex.control("PBEXPORT")->isVisible());
    EXPECT_TRUE(enabled(ex, "PBEXPORT"));
    EXPECT_FALSE(enabled(ex, "PBCOPY"));
    // Without export and import both buttons are hidden.
    cl::OSYSTEMDIALOG plain(nullptr, *t);
    EXPECT_FALSE(plain.control("PBEXPORT")->isVisible());
    EXPECT_FALSE(plain.control("PBIMPORT")->isVisible());
}

TEST_F(ExplorerTest, ExcelIsHiddenWhileACadDialogIsInProgress) {
    auto t = tree(building_, kHouse);
    // setenv may invalidate the pointer that getenv returned, so the value is copied before the
    // variable is changed. The pointer itself serves later just to tell an unset variable from an
    // empty one.
    const char* oldTemp = std::getenv("TEMP");
    const std::string keptTemp = oldTemp ? oldTemp : "";
    ::setenv("TEMP", dir_.c_str(), 1);
    auto cad = std::make_unique<tamo::cadlink::TAMOCADCOM>("MVLT.INI", "LOCAL");
    // The application object is registered as a raw pointer and still belongs to the unique_ptr
    // here.
    tamo::app::setAppObject(cad.get());
    cad->_XLOLEINPROCESS = true;
    {
        // Each state of the flag gets an explorer of its own, and the braces close the first one
        // before the flag changes.
        cl::OSYSTEMDIALOG ex(nullptr, *t);
        EXPECT_FALSE(ex.control("PBXL")->isVisible());
    }
    cad->_XLOLEINPROCESS = false;
    {
        cl::OSYSTEMDIALOG ex(nullptr, *t);
        EXPECT_TRUE(ex.control("PBXL")->isVisible());
    }
    // The registration has to go before the object is destroyed, otherwise the application would
    // keep a pointer to freed memory. TEMP is put back last, or removed if it was not set before.
    tamo::app::setAppObject(nullptr);
    cad.reset();
    if (oldTemp)
        ::setenv("TEMP", keptTemp.c_str(), 1);
    else
        ::unsetenv("TEMP");
}

TEST_F(ExplorerTest, EmptyTreeShowsOnlyTheRoot) {
    auto t = tree(building_, {});
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // The root counts as an entry of the tree view, hence 1 and not 0. PBNEW stays on, because a
    // first top-level item can be created from the root.
    EXPECT_EQ(ex.tv().count(), 1);
    EXPECT_EQ(ex.tv().selectedItem(), "0");
    EXPECT_TRUE(enabled(ex, "PBNEW"));
    for (const char* n : {"PBADD", "PBEDIT", "PBDEL", "PBCOPY", "PBXL", "PBEXPORT", "PBOBDEL", "PBOBPLUS"})
        EXPECT_FALSE(enabled(ex, n)) << n;
}

// A tree that lost its ordering system is refused before anything is shown.
TEST_F(ExplorerTest, ATreeWithoutItsOrderingSystemIsRefused) {
    auto t = tree(building_, kHouse);
    t->_XOOSYSTEM = nullptr;
    EXPECT_THROW(cl::OSYSTEMDIALOG(nullptr, *t), std::exception);
}

TEST_F(ExplorerTest, ListButtonsFollowTheSelectedRows) {
    auto t = tree(building_, kHouse);
    t->SEEKOB("0103")->_XLREADONLY = true;
    // Opened without a start item, the explorer selects 01, so the list holds its children.
    cl::OSYSTEMDIALOG ex(nullptr, *t);  // rows: 0101 0102 0103 0107
    struct Case {
        std::vector<int> rows;
        bool del, sort;
    };
    // Sorting needs at least two rows without a gap between them: rows 1 and 2 qualify, a single
    // row or rows 1 and 4 do not. Rows 2 and 3 include the read-only 0103 in row 3, and one such
    // row is enough to switch every button off.
    const std::vector<Case> cases = {
        {{}, false, false}, {{1}, true, false}, {{1, 2}, true, true}, {{1, 4}, true, false}, {{2, 3}, false, false}};
    for (const auto& c : cases) {
        selectRows(ex, c.rows);
        SCOPED_TRACE(c.rows.size());
        EXPECT_EQ(enabled(ex, "PBOBDEL"), c.del);
        EXPECT_EQ(enabled(ex, "PBOBPLUS"), c.del);
        EXPECT_EQ(enabled(ex, "PBOBMINUS"), c.del);
        EXPECT_EQ(enabled(ex, "PBMACRO"), c.del);
        EXPECT_EQ(enabled(ex, "PBOBSORT"), c.sort);
    }
}

TEST_F(ExplorerTest, DisableNewLastsUntilTheNextSelectionChange) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // Choosing list rows leaves the button off. A change of the entry in the tree works out the
    // state of PBNEW again and so lifts the block.
    ex.DISABLENEW();
    EXPECT_FALSE(enabled(ex, "PBNEW"));
    selectRows(ex, {1});
    EXPECT_FALSE(enabled(ex, "PBNEW"));
    selectTree(ex, "02");
    EXPECT_TRUE(enabled(ex, "PBNEW"));
}

// ---- item dialog choice and call-backs ----------------------------------------------------------------

TEST_F(ExplorerTest, CheckDialogPrefersLevelsAndKeepsModesApart) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // The last argument says whether the dialog is for new items or for editing. The class is
    // registered here before the level, which shows that the level wins by its kind and not by
    // being first; between two dialogs for the same level the first one registered counts.
    ex.REGISTERDIALOGBYCLASS(33, "ROOMEDIT", false);
    ex.REGISTERDIALOGBYCLASS(33, "ROOMNEW", true);
    ex.REGISTERDIALOG(3, "LEVELEDIT", false);
    ex.REGISTERDIALOG(3, "SECONDEDIT", false);
    ex.REGISTERDIALOGBYCLASS(31, "STOREYNEW", true);
    const auto room = t->SEEKOB("010101");
    EXPECT_EQ(ex.CHECKDIALOG(room, false), "LEVELEDIT");     // level beats class, first wins
    EXPECT_EQ(ex.CHECKDIALOG(room, true, true), "ROOMNEW");  // beside a room: class 33, for new only
    // For a new item the level to be created is looked up, not that of the selected item. Below
    // the storey 0101 a room of class 33 would be made, and below the building 01 a storey of
    // class 31.
    EXPECT_EQ(ex.CHECKDIALOG(t->SEEKOB("0101"), true), "ROOMNEW");
    EXPECT_EQ(ex.CHECKDIALOG(t->SEEKOB("01"), true), "STOREYNEW");
    EXPECT_EQ(ex.CHECKDIALOG(t->SEEKOB("0101"), false), "");  // no edit registration for storeys
    // Without an item there is no level to look up, so the answer is an empty name.
    EXPECT_EQ(ex.CHECKDIALOG(nullptr, true), "");
}

// A registered class built as the explorer builds it: its result is inserted with count and step.
class CountingEditor : public tamo::objects::ITEMEDITOR {
public:
    CountingEditor(tamo::objects::ITEMEXPLORER& owner, bool cad, const OYOBPTR& item, bool sameLevel)
        : ITEMEDITOR(owner, "oxBMNewUDAWIN", "COUNTINGEDITOR", cad, true) {
        // The arguments are kept for the test to inspect after PBNEW has returned. The explorer
        // creates the editor itself through the registered factory, so the test has no other hold
        // on it.
        seen = {cad, item, sameLevel};
    }
    // Accepts without any check; the handler in the test fills in the result and ends the dialog
    // itself.
    bool PBOK() override { return true; }
    struct Seen {
        bool cad;
        OYOBPTR item;
        bool sameLevel;
    };
    // Static, because it must outlive the editor, which is gone by the time the test looks at it.
    // The item is held as a shared pointer and stays valid too.
    static inline Seen seen;

protected:
    // This editor has no data set to display.
    std::shared_ptr<tamo::objects::UDASET> setToShow() const override { return nullptr; }
};

TEST_F(ExplorerTest, RegisteredClassIsBuiltAndItsResultInserted) {
    // Two steps lead to the editor: here the name is tied to a factory, and REGISTERDIALOGBYCLASS
    // below ties class 31 to the name. PBNEW on the building 01 would create a class 31 item and
    // therefore ends up in this factory.
    tamo::objects::registerItemEditor(
        "COUNTINGEDITOR", [](tamo::objects::ITEMEXPLORER& o, bool cad, const OYOBPTR& item, bool same) {
            return std::unique_ptr<tamo::objects::ITEMEDITOR>(std::make_unique<CountingEditor>(o, cad, item, same));
        });
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    ex.REGISTERDIALOGBYCLASS(31, "COUNTINGEDITOR", true);
    // The handler plays the user while PBNEW is running, so it has to be installed before that
    // call. Start 10, count 3 and step 2 with return code 0 make the explorer insert 10, 12 and 14
    // below 01 and select the first of them.
    drv::onDialog("COUNTINGEDITOR", [&](tamo::gui::Dialog& d) {
        auto& e = dynamic_cast<CountingEditor&>(d);
        e._XOOB = std::make_shared<OYOB>(building_, "0010110", "Neu");
        e._XSIHOWMANY = 3;
        e._XSISTEPSIZE = 2;
        e._XSIRC = 0;
        e.ENDDIALOG(0);
    });
    selectTree(ex, "01");
    ex.PBNEW();
    EXPECT_FALSE(CountingEditor::seen.cad);
    EXPECT_EQ(CountingEditor::seen.item->_XCOZ, "01");
    // PBNEW creates below the selected item, so the item passed is the parent and the flag for the
    // same level is false.
    EXPECT_FALSE(CountingEditor::seen.sameLevel);
    for (const char* oz : {"0110", "0112", "0114"}) EXPECT_TRUE(t->THISOBEXISTS(oz)) << oz;
    EXPECT_EQ(ex.tv().selectedItem(), "0110");
}

TEST_F(ExplorerTest, CallBacksAnswerTrueWithoutClientAndCheckCanRefuse) {
    auto t = tree(building_, kHouse);
    {
        cl::OSYSTEMDIALOG ex(nullptr, *t);
        // The dialog belongs to this separate owner, so the explorer's three call-backs can be
        // called directly. The explorer was given no client, and each of them then answers true.
        FakeOwner none(*t);
        cl::OBNEWWIN d(none, t->SEEKOB("01"));
        EXPECT_TRUE(ex.INVOKEMODEMETHOD(d));
        EXPECT_TRUE(ex.INVOKECHECKMETHOD(d));
        EXPECT_TRUE(ex.INVOKEEXTRAMETHOD(d));
    }
    int modes = 0, checks = 0;
    // The members stand in the order mode, check, extra, and the last one stays empty. The check
    // writes its own message and refuses the first time and agrees the second time, which tells a
    // refusal that keeps the dialog open from one that closes it.
    cl::OSYSTEMCLIENT client{[&](cl::OBITEMDIALOG&) { return ++modes, true; },
                             [&](cl::OBITEMDIALOG& d) {
                                 ++checks;
                                 d.ERRMSG("Nein.");
                                 return checks > 1;
                             },
                             {}};
    cl::OSYSTEMDIALOG ex(nullptr, *t, nullptr, client);
    drv::onDialog("OBNEWDIALOG", [&](tamo::gui::Dialog& d) {
        d.control("SLEDESCR")->setCaption("Dach");
        d.press("PBOK");  // refused by the client: stays open
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(err(d), "Nein.");
        d.press("PBOK");
    });
    selectTree(ex, "01");
    ex.PBNEW();
    // The mode is asked for once when the dialog opens, while the check runs on each press of OK,
    // refused or not.
    EXPECT_EQ(modes, 1);
    EXPECT_EQ(checks, 2);
    // The macro taken over from the last child names the new item.
    ASSERT_TRUE(t->SEEKOB("0108"));
    EXPECT_EQ(t->SEEKOB("0108")->_XCMACRO, "KM");
}

// ---- creation dialog ---------------------------------------------------------------------------------

TEST_F(ExplorerTest, CreationProposesTheNextNumber) {
    auto t = tree(building_, kHouse);
    // Adds a child with the highest number two digits allow below 02, for the case where no next
    // number exists. It bypasses tree(), so the list is sorted again.
    t->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, "0010299", "Letzter"));
    t->SORTOBS();
    FakeOwner owner(*t);
    {
        cl::OBNEWWIN d(owner, t->SEEKOB("01"));
        // The proposal is the highest child plus one, 7 + 1 = 8, although 4, 5 and 6 are free. The
        // field shows it without a leading zero, and the macro comes from that same last child.
        EXPECT_EQ(d.textOf("SLEOZ"), "8");
        EXPECT_EQ(d.textOf("SLEMACRO"), "KM");
        EXPECT_EQ(d.ISTUFIG(), 2);
        EXPECT_EQ(d.CBASEOZEXTERN(), building_->_XOOZMASK->TITELOZINTERN2EXTERN("01") + ".");
        EXPECT_EQ(err(d), "");
        EXPECT_EQ(d.textOf("SLEHOWMANY"), "1");
        EXPECT_EQ(owner.modeCalls, 1);
        // The level is marked in the info list.
        EXPECT_EQ(d.get<tamo::app::OXLV>("LVINFO").currentItemNo(), 2);
        EXPECT_FALSE(d.control("LVINFO")->isEnabled());
        d.savePng(pngPath("OBNEWDIALOG.png"));
    }
    {
        cl::OBNEWWIN d(owner, t->SEEKOB("02"));
        // The highest child is 99 and the level ends there, so 99 itself is proposed and reported
        // as taken as soon as the dialog opens.
        EXPECT_EQ(d.textOf("SLEOZ"), "99");
        EXPECT_EQ(err(d), "Diese Ordnungszahl existiert bereits.");
    }
    {
        // The third argument asks for an item beside 03 instead of below it: the number 4 on level
        // 1.
        cl::OBNEWWIN d(owner, t->SEEKOB("03"), true);
        EXPECT_EQ(d.textOf("SLEOZ"), "4");
        EXPECT_EQ(d.ISTUFIG(), 1);
        EXPECT_EQ(err(d), "");
    }
    {
        cl::OBNEWWIN d(owner, t->SEEKOB("0103"));  // no children: 1, no macro
        EXPECT_EQ(d.textOf("SLEOZ"), "1");
        EXPECT_EQ(d.textOf("SLEMACRO"), "");
    }
}

TEST_F(ExplorerTest, InfoListKeepsTheGroupOfTheTopLevelItem) {
    auto plants = systems_->GETOSYSTEMBYINDEX(4);
    ASSERT_TRUE(plants && plants->HASDATAOZS());
    auto t = tree(plants, {{"01", "Heizung"}, {"02", "Lueftung"}, {"0201", "Zuluft"}});
    FakeOwner owner(*t);
    cl::OBNEWWIN d(owner, t->SEEKOB("02"));
    // The group of 01 is left out because the parent is 02. The marked row is number 2, the level
    // the new item would have.
    auto& lv = d.get<tamo::app::OXLV>("LVINFO");
    ASSERT_EQ(lv.itemCount(), 2);  // the group of 02: its head and its level-2 row
    EXPECT_EQ(lv.text(1, "LEVEL_DESCR"), "Lueftung");
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_EQ(lv.text(2, "LEVEL_NR"), "02");
}

TEST_F(ExplorerTest, CreationChecksNumberCountAndStep) {
    auto t = tree(building_, kHouse);
    // Number 5 is free but protected, so it has to bring the read-only message and not the one for
    // an existing number.
    t->ADDPROTECTED("0105");
    FakeOwner owner(*t);
    cl::OBNEWWIN d(owner, t->SEEKOB("01"));
    struct Case {
        std::string oz, count, step, message;
    };
    // Each row has a single wrong field, so the message shows which check spoke. The upper limit
    // 99 comes from the two digits the mask gives this level, whereas the limits for count and
    // step are fixed. An empty text is refused like a value out of range.
    const std::vector<Case> cases = {
        {"0", "1", "1", "Ungültiger Wert (1-99)."},
        {"100", "1", "1", "Ungültiger Wert (1-99)."},
        {"", "1", "1", "Ungültiger Wert (1-99)."},
        {"2", "1", "1", "Diese Ordnungszahl existiert bereits."},
        {"5", "1", "1", "Diese Ordnungszahl ist schreibgeschützt."},
        {"9", "0", "1", "Ungültiger Wert für Anzahl (1-9999)."},
        {"9", "-3", "1", "Ungültiger Wert für Anzahl (1-9999)."},
        {"9", "10000", "1", "Ungültiger Wert für Anzahl (1-9999)."},
        {"9", "", "1", "Ungültiger Wert für Anzahl (1-9999)."},
        {"9", "1", "1000", "Ungültiger Wert für Schrittweite (1-999)."},
        {"9", "1", "-2", "Ungültiger Wert für Schrittweite (1-999)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oz + "/" + c.count + "/" + c.step);
        d.control("SLEOZ")->setCaption(c.oz);
        d.control("SLEHOWMANY")->setCaption(c.count);
        d.control("SLESTEPSIZE")->setCaption(c.step);
        EXPECT_FALSE(d.PBOK());
        EXPECT_EQ(err(d), c.message);
    }
    // Count and step go back to valid values, as the last case left -2 behind. The number is
    // compared by value, so a leading zero does not get past the check for duplicates.
    d.control("SLEOZ")->setCaption("03");
    d.control("SLEHOWMANY")->setCaption("1");
    d.control("SLESTEPSIZE")->setCaption("1");
    EXPECT_FALSE(d.CHECKOZ());  // 03 is 3, which exists
    d.control("SLEOZ")->setCaption("09");
    EXPECT_TRUE(d.CHECKOZ());
    // A passed check leaves the finished item in _XOOB, its number made up of the parent 01 and
    // the two-digit 09.
    EXPECT_EQ(d._XOOB->_XCOZ, "0109");
    EXPECT_EQ(d._XOOB->_XUCARGO.numberOr(0), 2);
}

TEST_F(ExplorerTest, CreationRefusesChildrenOfLinesAndOutsideTheFilter) {
    auto lines = tree(cables_, {{"01", "NYM"}});
    FakeOwner owner(*lines);
    cl::OBNEWWIN d(owner, lines->SEEKOB("01"));
    // The refusal comes from the parent and is shown on opening, before any input or a press of
    // OK.
    EXPECT_EQ(err(d), "Übergeordneter Ordnungsbegriff ist ein Kabel.");
    auto t = std::make_unique<OYOBS>("", building_, false, false, "", nullptr, std::vector<std::string>{},
                                     true);  // level 1 only
    FakeOwner level1(*t);
    t->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, "00101", "Haus"));
    // A child of 01 would sit on level 2, which this tree does not cover, so the dialog reports it
    // at once.
    cl::OBNEWWIN child(level1, t->SEEKOB("01"));
    EXPECT_EQ(err(child), "Diese Ordnungszahl ist nicht im aktiven Filter.");
}

TEST_F(ExplorerTest, NewSeriesSkipsNumbersBeyondTheLevel) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // Both rounds ask for five items in steps of ten. Starting at 10 gives 10, 20, 30, 40 and 50.
    // Starting at 90 gives 90 alone, as 100 no longer fits in two digits and is left out without
    // an error.
    for (const auto& [first, expect] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"10", {"0310", "0320", "0330", "0340", "0350"}}, {"90", {"0390"}}}) {
        // The init capture f = first is needed because C++17 does not let a lambda capture a
        // structured binding directly.
        drv::onDialog("OBNEWDIALOG", [&, f = first](tamo::gui::Dialog& d) {
            d.control("SLEOZ")->setCaption(f);
            d.control("SLEHOWMANY")->setCaption("5");
            d.control("SLESTEPSIZE")->setCaption("10");
            d.press("PBOK");
        });
        selectTree(ex, "03");
        ex.PBNEW();
        std::vector<std::string> below;
        for (const auto& ob : t->GETCHILDRENFAST("03")) below.push_back(ob->_XCOZ);
        for (const auto& oz : expect) EXPECT_NE(std::find(below.begin(), below.end(), oz), below.end()) << oz;
        // Clears 03 so that the second round starts from an item without children again.
        for (const auto& ob : t->GETCHILDRENFAST("03")) t->DELETEOB(ob->_XCOZ);
    }
    // Creating items through the explorer does not set the changed flag, in contrast to editing a
    // number or moving rows.
    EXPECT_FALSE(ex.changed());
}

TEST_F(ExplorerTest, TestButtonNeedsAMacro) {
    auto t = tree(building_, kHouse);
    FakeOwner owner(*t);
    cl::OBNEWWIN d(owner, t->SEEKOB("0103"));
    // A macro that is plain text evaluates to itself, so "Flur" lands in the description. With the
    // field empty there is nothing to evaluate and a message appears instead.
    d.PBTESTMACRO();
    EXPECT_EQ(err(d), "Es wurde kein Makro angegeben.");
    d.control("SLEMACRO")->setCaption("Flur");
    d.PBTESTMACRO();
    EXPECT_EQ(d.textOf("SLEDESCR"), "Flur");
}

// ---- edit dialog ---------------------------------------------------------------------------------------

TEST_F(ExplorerTest, EditKeepsFlagsAndChecksTheNumber) {
    auto t = tree(building_, kHouse);
    auto eg = t->SEEKOB("0101");
    // The edit dialog builds a new item for its result. The flag and the data set here have no
    // field in it, so they have to be carried over from the item being edited.
    eg->_XLREADONLY = true;
    eg->_XUDATA = tamo::Value("[X]");
    FakeOwner owner(*t);
    cl::OBEDITWIN d(owner, eg);
    EXPECT_EQ(d.caption(), "Geschoss editieren");
    EXPECT_EQ(d.textOf("SLEOZ"), "1");
    EXPECT_FALSE(d.control("CBUV")->isVisible());
    EXPECT_FALSE(d.control("CBLINETYPE")->isVisible());
    EXPECT_TRUE(d.control("PBSTANDARDMACRO")->isEnabled());
    d.savePng(pngPath("OBEDITDIALOG.png"));
    // The number is unchanged and therefore exists in the tree, but it is the item's own and must
    // not count as a duplicate.
    EXPECT_TRUE(d.PBOK());
    EXPECT_EQ(d._XOOB->_XCOZ, "0101");
    EXPECT_TRUE(d._XOOB->_XLREADONLY);
    EXPECT_EQ(d._XOOB->_XUDATA.textOr(), "[X]");

    cl::OBEDITWIN again(owner, eg);
    // Number 2 belongs to the neighbour 0102, so this time it is a real duplicate.
    again.control("SLEOZ")->setCaption("2");
    EXPECT_FALSE(again.PBOK());
    EXPECT_EQ(err(again), "Dieser Ordnungsbegriff existiert bereits.");
    again.control("SLEOZ")->setCaption("100");
    EXPECT_FALSE(again.PBOK());
    EXPECT_EQ(err(again), "Ungültiger Wert (1-99).");
    // A room level without default macros.
    cl::OBEDITWIN room(owner, t->SEEKOB("010101"));
    EXPECT_FALSE(room.control("PBSTANDARDMACRO")->isEnabled());
}

TEST_F(ExplorerTest, EditRefusesATextTheMaskRefuses) {
    auto t = tree(building_, kHouse);
    FakeOwner owner(*t);
    cl::OBEDITWIN d(owner, t->SEEKOB("0101"));
    // Two refusals have to be told apart: a text with a separator gets the range message, a
    // negative number the message that names the mask.
    d.control("SLEOZ")->setCaption("1.2");
    EXPECT_FALSE(d.PBOK());
    EXPECT_EQ(err(d), "Ungültiger Wert (1-99).");
    // Digits the mask cannot place: the mask message.
    d.control("SLEOZ")->setCaption("-5");
    EXPECT_FALSE(d.CHECKOZ());
    EXPECT_EQ(err(d), "Ungültige Ordnungszahl für OZ-Maske " + building_->_XOOZMASK->COZMASKE() + ".");
}

TEST_F(ExplorerTest, BusbarBoxOfBoardLines) {
    // In these rows the data text holds the busbar flag, "1" for a busbar and "0" for an ordinary
    // outgoing line.
    auto t = tree(boards_, {{"01", "UV 1"}, {"0101", "Abgang", "", "0"}, {"0102", "Schiene", "", "1"}});
    FakeOwner owner(*t);
    {
        cl::OBEDITWIN d(owner, t->SEEKOB("0101"));
        EXPECT_TRUE(d.control("CBUV")->isVisible());
        EXPECT_FALSE(d.get<tamo::gui::CheckBox>("CBUV").isChecked());
        EXPECT_TRUE(d.PBOK());
        EXPECT_EQ(d._XOOB->_XUDATA.textOr(), "0");
    }
    {
        cl::OBEDITWIN d(owner, t->SEEKOB("0101"));
        // Opening the dialog already called the mode method, so the count is taken afterwards and
        // the press must add exactly one. The press also turns the flag from "0" to "1", which
        // shows in the item after OK.
        const int modes = owner.modeCalls;
        d.get<tamo::gui::CheckBox>("CBUV").press();
        EXPECT_EQ(owner.modeCalls, modes + 1);  // the client sees every change of the box
        EXPECT_TRUE(d.PBOK());
        EXPECT_EQ(d._XOOB->_XUDATA.textOr(), "1");
    }
    // From here on the tree has a server that reports data for its items, and this locks the box.
    t->_XODATASERVER = tamo::Value(std::make_shared<BusyServer>());
    {
        // A busbar keeps its flag through a text change, also with the box disabled.
        cl::OBEDITWIN d(owner, t->SEEKOB("0102"));
        EXPECT_FALSE(d.control("CBUV")->isEnabled());
        EXPECT_TRUE(d.get<tamo::gui::CheckBox>("CBUV").isChecked());
        d.control("SLEDESCR")->setCaption("Schiene neu");
        EXPECT_TRUE(d.PBOK());
        EXPECT_EQ(d._XOOB->_XUDATA.textOr(), "1");
        EXPECT_EQ(d._XOOB->_XCDESCR, "Schiene neu");
    }
}

TEST_F(ExplorerTest, MacrosOffLeaveTheMacroFieldForData) {
    auto t = tree(building_, kHouse);
    // Macros are switched off, but the text field is still wanted for data. It stays open, while
    // the box and the buttons that work on macros are disabled.
    t->_XLNOMACROS = true;
    t->_XLMACROASDATA = true;
    FakeOwner owner(*t);
    cl::OBEDITWIN d(owner, t->SEEKOB("0101"));
    EXPECT_TRUE(d.control("SLEMACRO")->isEnabled());
    for (const char* n : {"CBMACRO", "PBSTANDARDMACRO", "PBTESTMACRO", "PBINSERTMACRO"})
        EXPECT_FALSE(d.control(n)->isEnabled()) << n;
}

TEST_F(ExplorerTest, EditMovesTheSubTreeAndRecordsOneNotice) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // Moving 0101 to number 5 takes the room along: 010101 becomes 010501. The whole move is
    // recorded as one notice and not one per item, and the selection goes with the item to 0105.
    drv::onDialog("OBEDITDIALOG", [](tamo::gui::Dialog& d) {
        d.control("SLEOZ")->setCaption("5");
        d.press("PBOK");
    });
    selectTree(ex, "0101");
    ex.PBEDIT();
    EXPECT_TRUE(t->THISOBEXISTS("0105"));
    EXPECT_TRUE(t->THISOBEXISTS("010501"));
    EXPECT_FALSE(t->THISOBEXISTS("010101"));
    EXPECT_EQ(t->ANOTIFICATIONS().size(), 1u);
    EXPECT_EQ(ex.tv().selectedItem(), "0105");
    EXPECT_TRUE(ex.changed());
}

// ---- default macros ----------------------------------------------------------------------------------

TEST_F(ExplorerTest, DefaultMacrosBoundToAPrefix) {
    const auto* level = building_->GETLEVEL(2);
    ASSERT_TRUE(level && level->_XODEFMACROS);
    // Opens the dialog for an item with the given number and returns how many macros are offered.
    // "Etage A" is bound to OZ 01 and "Etage B" to nothing, so 0103 sees both and 0203 just the
    // second. The first row is preselected in either case.
    auto count = [&](const std::string& oz) {
        OYOB item(building_, "001" + oz);
        cl::OBDEFMACRODIALOG d(nullptr, *level->_XODEFMACROS, item);
        auto& lb = d.get<tamo::gui::ListBox>("LBMACROS");
        EXPECT_EQ(lb.currentItemNo(), 1);
        return lb.itemCount();
    };
    EXPECT_EQ(count("0103"), 2);
    EXPECT_EQ(count("0203"), 1);
    // With no macro to choose, OK is disabled.
    cl::OYOBDEFMACROS none;
    OYOB item(building_, "0010101");
    cl::OBDEFMACRODIALOG empty(nullptr, none, item);
    EXPECT_FALSE(empty.control("PBOK")->isEnabled());
    OYOB first(building_, "0010103");
    cl::OBDEFMACRODIALOG d(nullptr, *level->_XODEFMACROS, first);
    d.savePng(pngPath("OBDEFMACRODIALOG.png"));
    // OK without touching the list takes the preselected first row.
    d.PBOK();
    ASSERT_TRUE(d._XODEFMACRO);
    EXPECT_EQ(d._XODEFMACRO->_XCMACRO, "Etage A");
    // Choosing a row keeps the list open; a double click takes it.
    cl::OBDEFMACRODIALOG clicked(nullptr, *level->_XODEFMACROS, first);
    auto& lb = clicked.get<tamo::gui::ListBox>("LBMACROS");
    // The events come one at a time in the order of a real click. Moving the selection and a
    // single click leave _XODEFMACRO empty; the double click sets it and ends the dialog with
    // return code 0.
    lb.setCurrentItemNo(2);
    lb.notify(tamo::gui::Event::SelectionChanged);
    lb.notify(tamo::gui::Event::Clicked);
    EXPECT_FALSE(clicked.isEnded());
    EXPECT_FALSE(clicked._XODEFMACRO);
    lb.notify(tamo::gui::Event::DoubleClicked);
    EXPECT_TRUE(clicked.isEnded());
    ASSERT_TRUE(clicked._XODEFMACRO);
    EXPECT_EQ(clicked._XSIRC, 0);
}

// ---- operations --------------------------------------------------------------------------------------

TEST_F(ExplorerTest, PlusAndMinusMoveRunsWhenTheNextNumberIsFree) {
    // Numbers 1, 2 and 3 form a run, 4 is free and 5 is taken by E, so the run can move up exactly
    // once.
    auto t = tree(building_, {{"01", "H"}, {"0101", "A"}, {"0102", "B"}, {"0103", "C"}, {"0105", "E"}});
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    selectRows(ex, {1, 2, 3});
    EXPECT_TRUE(ex.PBOBPLUS());
    EXPECT_EQ(t->SEEKOB("0102")->_XCDESCR, "A");
    EXPECT_EQ(t->SEEKOB("0104")->_XCDESCR, "C");
    EXPECT_FALSE(t->THISOBEXISTS("0101"));
    // The selection stays on the moved items, so a user can press the button again without
    // choosing the rows anew.
    EXPECT_EQ(ex.lv().selectedItems(), (std::vector<int>{1, 2, 3}));
    // 2, 3, 4 and 5 taken by an unselected row: "+" changes nothing.
    selectRows(ex, {1, 2, 3});
    ex.PBOBPLUS();
    EXPECT_EQ(t->SEEKOB("0102")->_XCDESCR, "A");
    // "-" on 2, 3, 4 with 1 free: 1, 2, 3; again: nothing.
    ex.PBOBMINUS();
    EXPECT_EQ(t->SEEKOB("0101")->_XCDESCR, "A");
    EXPECT_EQ(t->SEEKOB("0103")->_XCDESCR, "C");
    // The first two rows now hold 1 and 2, and there is no number below 1, so the run stays where
    // it is.
    selectRows(ex, {1, 2});
    ex.PBOBMINUS();
    EXPECT_EQ(t->SEEKOB("0101")->_XCDESCR, "A");
    EXPECT_TRUE(ex.changed());
}

TEST_F(ExplorerTest, ConsecutiveNumbersMoveSubTrees) {
    auto t = tree(building_,
                  {{"01", "H"}, {"0103", "C"}, {"010301", "c1"}, {"0107", "G"}, {"010701", "g1"}, {"0109", "I"}});
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // Numbering starts at the number of the first selected row, so 3, 7 and 9 become 3, 4 and 5.
    // The child of 0107 moves along and becomes 010401.
    selectRows(ex, {1, 2, 3});
    EXPECT_TRUE(ex.PBOBSORT());
    EXPECT_EQ(ozs(*t), (std::vector<std::string>{"01", "0103", "010301", "0104", "010401", "0105"}));
    EXPECT_EQ(t->SEEKOB("010401")->_XCDESCR, "g1");
}

TEST_F(ExplorerTest, ConsecutiveNumbersStopAtTheLevelsLimit) {
    // A list in literal order: rows 99 and 98 would need the number 100.
    auto t = std::make_unique<OYOBS>("", building_);
    // Without sorting, row 1 is 99 and row 2 is 98, and counting on from 99 would need 100. In
    // sorted order the same two rows would keep 98 and 99 and nothing would be refused.
    for (const char* oz : {"00101", "0010199", "0010198"})
        t->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, oz, oz));
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    ASSERT_EQ(ex.lv().itemCount(), 2);
    selectRows(ex, {1, 2});
    // The message box runs inside PBOBSORT, so its answer has to be queued before the call. The
    // refusal covers the whole selection: neither number changes and the changed flag stays off.
    drv::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(ex.PBOBSORT());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Ungültiger Wert (1-99).");
    EXPECT_NE(drv::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_TRUE(t->THISOBEXISTS("0199"));
    EXPECT_TRUE(t->THISOBEXISTS("0198"));
    EXPECT_FALSE(ex.changed());
}

// In an English edition the refusal shows the translated text once
// translated, not a text the translator does not know.
TEST_F(ExplorerTest, ConsecutiveNumbersRefusalSpeaksEnglish) {
    {
        // The inner scope closes the table, which is opened for exclusive use, before the
        // translator is given its directory.
        tamo::dbf::Table terms;
        ASSERT_TRUE(
            terms.create((dir_ / "OXLANG.DBF").string(),
                         {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', 60, 0}, {"TFOR", 'C', 60, 0}, {"TCODE", 'C', 120, 0}},
                         tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252));
        // The first term holds just the fixed beginning of the message. The limit and the closing
        // bracket are added after translation: "Invalid value (1-" and "99)." make up the text
        // expected below.
        for (const auto& [tag, nat, foreign] : std::vector<std::array<std::string, 3>>{
                 {"APP_PROMPT", "Ungueltiger Wert (1-", "Invalid value (1-"}, {"APP_PROMPT", "Info", "Information"}}) {
            ASSERT_TRUE(terms.appendBlank());
            ASSERT_TRUE(terms.putString("TTAG", tag) && terms.putString("TNAT", nat) &&
                        terms.putString("TFOR", foreign) && terms.commit());
        }
    }
    tamo::app::OYSETUP setup("MVLT.INI", "NET");
    setup._XLUK = true;
    setup._XLTRANSLATE = true;
    tamo::app::setAppObject(&setup);
    // The translator and the application object are registered as raw pointers to locals of this
    // test, so both registrations have to be taken back before the locals go out of scope.
    auto translator = std::make_unique<tamo::app::T>(dir_.string());
    tamo::app::setTranslator(translator.get());
    auto t = std::make_unique<OYOBS>("", building_);
    for (const char* oz : {"00101", "0010199", "0010198"})
        t->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, oz, oz));
    {
        cl::OSYSTEMDIALOG ex(nullptr, *t);
        selectRows(ex, {1, 2});
        drv::queueAnswer(tamo::gui::IDOK);
        EXPECT_FALSE(ex.PBOBSORT());
    }
    // Done before the next ASSERT, since a failed ASSERT leaves the test at once and would
    // otherwise let the global pointers outlive their objects.
    tamo::app::setTranslator(nullptr);
    tamo::app::setAppObject(nullptr);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Invalid value (1-99).");
    EXPECT_TRUE(t->THISOBEXISTS("0199"));
}

TEST_F(ExplorerTest, DeletingInTheTreeSelectsTheNeighbour) {
    auto t = tree(building_, {{"01", "A"}, {"02", "B"}});
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // The answer is queued ahead because the question appears inside PBDEL. After 01 is gone its
    // neighbour 02 is selected, so the second PBDEL needs no new selection; after that nothing but
    // the root is left to select.
    drv::queueAnswer(tamo::gui::IDYES);
    selectTree(ex, "01");
    ex.PBDEL();
    EXPECT_EQ(ex.tv().selectedItem(), "02");
    EXPECT_EQ(drv::shownBoxes().back().text, "Sind Sie sicher, daß Sie diesen Ordnungsbegriff löschen wollen ?");
    drv::queueAnswer(tamo::gui::IDYES);
    ex.PBDEL();
    EXPECT_EQ(t->IHOWMANY(), 0);
    EXPECT_EQ(ex.tv().selectedItem(), "0");
    EXPECT_TRUE(ex.changed());
}

TEST_F(ExplorerTest, ListDeleteAsksAndKeepsTheChangedFlag) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    selectRows(ex, {1, 2});
    // Answering no leaves the tree as it was and makes PBOBDEL return false, with the same rows
    // still selected for the second attempt.
    drv::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(ex.PBOBDEL());
    EXPECT_TRUE(t->THISOBEXISTS("0101"));
    drv::queueAnswer(tamo::gui::IDYES);
    EXPECT_TRUE(ex.PBOBDEL());
    EXPECT_FALSE(t->THISOBEXISTS("0101"));
    EXPECT_FALSE(t->THISOBEXISTS("0102"));
    EXPECT_EQ(ex.lv().itemCount(), 2);
    // Deleting list rows leaves the flag off, whereas PBDEL in the tree sets it.
    EXPECT_FALSE(ex.changed());
}

TEST_F(ExplorerTest, PasteWithAndWithoutData) {
    auto t = tree(building_, kHouse);
    t->SEEKOB("0101")->_XUDATA = tamo::Value("D");
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    selectTree(ex, "0101");
    ex.PBCOPY();
    EXPECT_TRUE(enabled(ex, "PBPASTE"));
    // The proposal is the number after the copied one, 0102, taken as it comes even though it
    // exists. OK then refuses it and keeps the dialog open for the free 1.4. With RBSTRUCT the
    // items and their children are copied without data, so no notice is recorded.
    drv::onDialog("OSYSTEMPASTEDIALOG", [this](tamo::gui::Dialog& d) {
        EXPECT_EQ(d.control("SLEOZ")->caption(), ext("0102"));
        d.press("PBOK");  // 1.2 exists
        EXPECT_EQ(err(d), "Dieser Ordnungsbegriff existiert bereits.");
        d.control("SLEOZ")->setCaption("1.4");
        d.get<tamo::gui::RadioButton>("RBSTRUCT").press();
        d.press("PBOK");
    });
    ex.PBPASTE();
    EXPECT_TRUE(t->THISOBEXISTS("0104"));
    EXPECT_TRUE(t->THISOBEXISTS("010401"));
    EXPECT_TRUE(t->ANOTIFICATIONS().empty());
    // The explorer remembers the last choice between structure and data, and the next paste dialog
    // opens with that button checked.
    EXPECT_FALSE(ex._XLALL);
    drv::onDialog("OSYSTEMPASTEDIALOG", [](tamo::gui::Dialog& d) {
        EXPECT_TRUE(d.get<tamo::gui::RadioButton>("RBSTRUCT").isChecked());
        d.control("SLEOZ")->setCaption("1.5");
        d.get<tamo::gui::RadioButton>("RBALL").press();
        d.press("PBOK");
    });
    ex.PBPASTE();
    // Pasting with data records a notice, takes the data of 0101 along to 0105 and selects the new
    // item, but does not count as a change that OK would ask about.
    EXPECT_EQ(t->ANOTIFICATIONS().size(), 1u);
    EXPECT_EQ(t->SEEKOB("0105")->_XUDATA.textOr(), "D");
    EXPECT_EQ(ex.tv().selectedItem(), "0105");
    EXPECT_FALSE(ex.changed());
}

TEST_F(ExplorerTest, CopyDeletePasteCopiesNothing) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    selectTree(ex, "0102");
    ex.PBCOPY();
    drv::queueAnswer(tamo::gui::IDYES);
    ex.PBDEL();
    // Taken after the deletion, so the comparison covers the paste alone. The copied item no
    // longer exists by then, and even a free target such as 1.4 gets nothing. The dialog still
    // opens and proposes the number after the one copied.
    const auto before = ozs(*t);
    drv::onDialog("OSYSTEMPASTEDIALOG", [this](tamo::gui::Dialog& d) {
        EXPECT_EQ(d.control("SLEOZ")->caption(), ext("0103"));
        d.control("SLEOZ")->setCaption("1.4");
        d.press("PBOK");
    });
    ex.PBPASTE();
    EXPECT_EQ(ozs(*t), before);
}

TEST_F(ExplorerTest, MacroOnSeveralRowsReevaluatesTheItemsBelow) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    // For several rows the edit dialog opens for the macro alone, since number, description and
    // shortcut belong to single items. The plain text "Ebene" evaluates to itself and so becomes
    // the description of all three rows.
    drv::onDialog("OBEDITDIALOG", [](tamo::gui::Dialog& d) {
        for (const char* n : {"SLEOZ", "SLEDESCR", "CBSHORTCUT", "SLESHORTCUT"})
            EXPECT_FALSE(d.control(n)->isEnabled()) << n;
        EXPECT_TRUE(d.control("SLEMACRO")->isEnabled());
        d.control("SLEMACRO")->setCaption("Ebene");
        d.press("PBOK");
    });
    selectRows(ex, {1, 2, 3});
    ex.PBMACRO();
    for (const char* oz : {"0101", "0102", "0103"}) {
        EXPECT_EQ(t->SEEKOB(oz)->_XCMACRO, "Ebene") << oz;
        EXPECT_EQ(t->SEEKOB(oz)->_XCDESCR, "Ebene") << oz;
    }
    // Row 4 was not selected and keeps its own macro.
    EXPECT_EQ(t->SEEKOB("0107")->_XCMACRO, "KM");
    EXPECT_FALSE(ex.changed());
    EXPECT_EQ(ex.lv().selectedItems(), (std::vector<int>{1, 2, 3}));
}

// ---- OK, Cancel and the table ----------------------------------------------------------------------

TEST_F(ExplorerTest, OkAsksOnlyAfterChangesAndNoKeepsItOpen) {
    auto t = tree(building_, kHouse);
    cl::OSYSTEMDIALOG ex(nullptr, *t);
    selectRows(ex, {1});
    ex.PBOBPLUS();  // 0101 to 0102 is taken: nothing moves, but the flag is set
    drv::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(ex.PBOK());
    EXPECT_FALSE(ex.isEnded());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Die vorgenommenen Aenderungen koennen bestehende Projektdaten veraendern.\r\nFortfahren ?");
    // The first answer was no, which left the explorer open with its flag still set, so a second
    // OK asks the same question again.
    drv::queueAnswer(tamo::gui::IDYES);
    EXPECT_TRUE(ex.PBOK());  // a tree without table ends with 0
    EXPECT_EQ(ex._XSIRC, 0);

    // The flag belongs to one explorer and not to the tree: this new one asks nothing, and the
    // number of boxes stays at two. With the root selected OK succeeds but delivers no item.
    cl::OSYSTEMDIALOG quiet(nullptr, *t);
    selectTree(quiet, "0");
    EXPECT_TRUE(quiet.PBOK());
    EXPECT_FALSE(quiet._XOOB);
    EXPECT_EQ(drv::shownBoxes().size(), 2u);
}

TEST_F(ExplorerTest, OkWritesTheTableAndCancelLeavesIt) {
    // Table rows hold the number with the system prefix, as the check of the written record at the
    // end shows.
    const std::string file = makeTable("OB.DBF", {{"00101", "Haus", "", "", ""}, {"0010101", "EG", "", "", ""}});
    OYOBS t(file, building_);
    ASSERT_EQ(t.IHOWMANY(), 2);
    {
        cl::OSYSTEMDIALOG ex(nullptr, t);
        drv::onDialog("OBNEWDIALOG", [](tamo::gui::Dialog& d) {
            d.control("SLEDESCR")->setCaption("OG");
            d.press("PBOK");
        });
        selectTree(ex, "01");
        ex.PBNEW();
        // Cancel ends with 2 and does not undo anything in the tree: the new item is missing from
        // the file but still there in memory.
        ex.PBCANCEL();
        EXPECT_EQ(ex._XSIRC, 2);
    }
    EXPECT_EQ(records(file).size(), 2u);
    EXPECT_TRUE(t.THISOBEXISTS("0102"));  // kept in memory
    {
        cl::OSYSTEMDIALOG ex(nullptr, t);
        ex.savePng(pngPath("OSYSTEMDIALOG.png"));
        selectTree(ex, "0102");
        // This explorer created nothing itself, yet its OK writes the whole tree, including the
        // item left over from the cancelled one. No question is expected, so no answer is queued.
        EXPECT_TRUE(ex.PBOK());
        EXPECT_EQ(ex._XOOB->_XCOZ, "0102");
    }
    const auto recs = records(file);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[2], (std::pair<std::string, std::string>{"0010102", "OG"}));
}

TEST_F(ExplorerTest, FailedSaveKeepsTheExplorerOpen) {
    const std::string file = makeTable("OB.DBF", {{"00101", "Haus", "", "", ""}});
    OYOBS t(file, building_);
    // A directory under the table's name makes opening it as a file fail. The tree was loaded
    // before that, so the explorer itself still opens.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // the table can no longer be opened
    drv::setFailureHandler([](const std::string&) {});
    // The answers are queued in advance for whatever boxes the failing save brings up. After the
    // failure the explorer must stay open, with a return code other than 0 and no chosen item.
    for (int i = 0; i < 8; ++i) drv::queueAnswer(tamo::gui::IDCANCEL);
    cl::OSYSTEMDIALOG ex(nullptr, t);
    EXPECT_FALSE(ex.PBOK());
    EXPECT_FALSE(ex.isEnded());
    EXPECT_NE(ex._XSIRC, 0);
    EXPECT_FALSE(ex._XOOB);
}

TEST_F(ExplorerTest, DataServerIsPutAsideWhileOpen) {
    auto t = tree(boards_, {{"01", "UV"}});
    auto server = std::make_shared<BusyServer>();
    t->_XODATASERVER = tamo::Value(server);
    {
        cl::OSYSTEMDIALOG ex(nullptr, *t);
        // While the explorer is open the tree has no data server. Once it is closed the very same
        // object has to be back, which the comparison of the pointers after the block checks.
        EXPECT_TRUE(t->_XODATASERVER.isNil());
        ex.PBCANCEL();
    }
    EXPECT_EQ(t->_XODATASERVER.objectAs<BusyServer>(), server);
}

// ---- paste dialog ----------------------------------------------------------------------------------

TEST_F(ExplorerTest, PasteDialogChecksTheTarget) {
    // Below 01 the numbers 2, 3 and 99 are taken and 5 is protected, which leaves 4 as the nearest
    // free target.
    auto t = tree(building_, {{"01", "A"}, {"0102", "B"}, {"0103", "C"}, {"0199", "Z"}, {"02", "D"}});
    t->ADDPROTECTED("0105");
    cl::OSYSTEMDIALOG ex(nullptr, *t, nullptr, {}, false, false, 2);
    {
        cl::OSYSTEMPASTEDIALOG d(ex, "0102");
        EXPECT_EQ(d.control("SLEOZ")->caption(), ext("0103"));
        EXPECT_TRUE(d.get<tamo::gui::RadioButton>("RBALL").isChecked());
        d.savePng(pngPath("OSYSTEMPASTEDIALOG.png"));
        struct Case {
            std::string target, message;
        };
        // The copy has to stay on its own level: "3" lies on level 1 and "1.4.1" on level 3, while
        // the source 0102 is on level 2. The remaining rows cover a taken number, an empty text
        // and a protected one.
        const std::vector<Case> cases = {
            {"1.3", "Dieser Ordnungsbegriff existiert bereits."},
            {"3", "Diese OZ-Änderung ist nicht möglich."},
            {"1.4.1", "Diese OZ-Änderung ist nicht möglich."},
            {"", "Ungültige Ordnungszahl für OZ-Maske " + building_->_XOOZMASK->COZMASKE() + "."},
            // A free OZ in a protected part of the tree.
            {"1.5", "Diese Ordnungszahl ist schreibgeschützt."},
        };
        for (const auto& c : cases) {
            d.control("SLEOZ")->setCaption(c.target);
            EXPECT_FALSE(d.CHECKOZ()) << c.target;
            EXPECT_EQ(err(d), c.message);
        }
        d.control("SLEOZ")->setCaption("1.4");
        EXPECT_TRUE(d.PBOK());
        EXPECT_EQ(d._XCOZ, "0104");
    }
    {
        // A tree showing only the part below 01 (its active filter): a free
        // OZ on the same level outside it is refused.
        auto part = std::make_unique<OYOBS>("", building_);
        part->_XALOADTREES = {"01"};  // as a tree loaded with that tree alone holds it
        part->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, "00101", "A"));
        // The two items are added directly and already in order. The top-level item 01 has to be
        // present, as the copied 0102 lies below it.
        part->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, "0010102", "B"));
        cl::OSYSTEMDIALOG filtered(nullptr, *part);
        cl::OSYSTEMPASTEDIALOG d(filtered, "0102");
        // The target 3.2 is free and on the right level, so the filter alone can refuse it; 1.3
        // lies inside the loaded part and passes.
        d.control("SLEOZ")->setCaption("3.2");
        EXPECT_FALSE(d.CHECKOZ());
        EXPECT_EQ(err(d), "Diese Ordnungszahl ist nicht im aktiven Filter.");
        d.control("SLEOZ")->setCaption("1.3");
        EXPECT_TRUE(d.CHECKOZ());
        filtered.PBCANCEL();
    }
    {
        // After 99 there is no further number, so the field stays empty, and an empty target does
        // not pass the check.
        cl::OSYSTEMPASTEDIALOG end(ex, "0199");
        EXPECT_EQ(end.control("SLEOZ")->caption(), "");
        EXPECT_FALSE(end.CHECKOZ());
    }
    {
        // Fixed length 2: below the top level the first two characters stay; level 1 is free.
        cl::OSYSTEMPASTEDIALOG d(ex, "0102", 2);
        // 2.4 stands for 0204. Its first two characters differ from the 01 of the source, which
        // the fixed length does not allow.
        d.control("SLEOZ")->setCaption("2.4");
        EXPECT_FALSE(d.CHECKOZ());
        EXPECT_EQ(err(d), "Diese OZ-Änderung wird z.Z. nicht unterstuetzt.");
        cl::OSYSTEMPASTEDIALOG top(ex, "01", 2);
        top.control("SLEOZ")->setCaption("3");
        EXPECT_TRUE(top.CHECKOZ());
    }
}

// ---- the building manager's configuration -----------------------------------------------------------

TEST_F(ExplorerTest, BuildingConfigurationThroughTheRegistry) {
    // The request hands over everything the explorer is opened with: the tree, the switches, and a
    // function that registers the item dialogs on the explorer.
    auto request = std::make_shared<cl::OSYSTEMREQUEST>();
    request->owned = tree(building_, kHouse);
    request->exportImport = true;
    request->buildingType = true;
    request->prepare = [](cl::OSYSTEMDIALOG& ex) { tamo::objects::REGISTERBMUDADIALOGS(ex); };
    // The expectations inside the handler run only if the dialog really appears. Without this flag
    // the test could pass although no explorer was shown.
    bool seen = false;
    drv::onDialog("OSYSTEMDIALOG", [&](tamo::gui::Dialog& d) {
        auto& ex = dynamic_cast<cl::OSYSTEMDIALOG&>(d);
        seen = true;
        EXPECT_TRUE(ex.control("PBEXPORT")->isVisible());
        EXPECT_TRUE(ex.control("PBIMPORT")->isVisible());
        EXPECT_EQ(ex.CHECKDIALOG(ex.OOBS().SEEKOB("010101"), false), "OXBMUDADIALOG");
        EXPECT_EQ(ex.CHECKDIALOG(ex.OOBS().SEEKOB("0101"), true), "OXBMNEWUDADIALOG");
        ex.savePng(pngPath("OSYSTEMDIALOG-building.png"));
        // A room is edited with the room editor of the building structure.
        selectTree(ex, "010101");
        ex.PBEDIT();
        selectTree(ex, "0102");
        ex.PBOK();
    });
    // Registers the editor classes under their names, so that the name chosen by CHECKDIALOG can
    // be turned into a real dialog.
    tamo::objects::installItemEditors();
    int roomEditors = 0;
    // Escape closes the room editor without a result; the counter proves that PBEDIT on 010101
    // reached it.
    drv::onDialog("OXBMUDADIALOG", [&](tamo::gui::Dialog& d) {
        ++roomEditors;
        d.pressEscape();
    });
    // The call returns once the handler has ended the explorer. Status 0 goes with the chosen
    // number under "OZ", which is the entry selected last, 0102.
    const auto outcome = cl::OSYSTEMLATERDIALOG(0, {tamo::Value(request)});
    EXPECT_TRUE(seen);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.results.at("OZ").textOr(), "0102");
    EXPECT_EQ(roomEditors, 1);
    // A caller without tree: not shown.
    EXPECT_EQ(cl::OSYSTEMLATERDIALOG(0, {tamo::Value("OB3")}).status, -1);
}

// A window's own tree opens the explorer on that tree, at the OZ given, with
// "Neu" off when asked; OK answers the OZ chosen.
TEST_F(ExplorerTest, AWindowsOwnTreeOpensTheExplorerOnIt) {
    auto client = std::make_shared<cl::OBEXPLORERCLIENT>();
    client->_XOOBS = tree(building_, kHouse);
    for (const bool disableNew : {false, true}) {
        SCOPED_TRACE(disableNew ? "DISABLENEW" : "new allowed");
        // The arguments go by position: the window's object, the OZ to start at, and then the
        // optional word that switches PBNEW off.
        std::vector<tamo::Value> args{tamo::Value(client), tamo::Value("0101")};
        if (disableNew) args.emplace_back("DISABLENEW");
        int shown = 0;
        drv::onDialog("OSYSTEMDIALOG", [&](tamo::gui::Dialog& d) {
            auto& ex = dynamic_cast<cl::OSYSTEMDIALOG&>(d);
            ++shown;
            // The addresses are compared because the explorer has to work on the window's own
            // tree, not on a copy.
            EXPECT_EQ(&ex.OOBS(), client->_XOOBS.get());
            EXPECT_EQ(ex.tv().selectedItem(), "0101");
            // Checked before the next selectTree, as a change of the selection would switch PBNEW
            // on again.
            EXPECT_EQ(ex.control("PBNEW")->isEnabled(), !disableNew);
            selectTree(ex, "0102");
            ex.PBOK();
        });
        const auto outcome = cl::OSYSTEMLATERDIALOG(0, args);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.results.at("OZ").textOr(), "0102");
    }
}

// Another subsystem's own object opens the explorer through the request maker
// it installed; without one, or for an object the maker does not know, nothing is shown.
TEST_F(ExplorerTest, OtherObjectsReachTheExplorerThroughTheRequestMaker) {
    // A type local to this test, so the explorer cannot know it and has to go through the request
    // maker.
    struct Riser : tamo::Object {};
    const std::vector<tamo::Value> args{tamo::Value(std::make_shared<Riser>()), tamo::Value(""), tamo::Value("MODE")};
    // Clears whatever maker may be installed; without one an unknown object gives -1 and no
    // dialog.
    cl::setExplorerRequestMaker({});
    EXPECT_EQ(cl::OSYSTEMLATERDIALOG(0, args).status, -1);

    std::shared_ptr<OYOBS> owned = tree(building_, kHouse);
    std::vector<std::vector<tamo::Value>> asked;
    // Records each call and makes a request just for a Riser. For other arguments the pointer
    // stays null, and the explorer is then not shown.
    cl::setExplorerRequestMaker([&](const std::vector<tamo::Value>& a, QWidget*) {
        asked.push_back(a);
        std::shared_ptr<cl::OSYSTEMREQUEST> request;
        if (!a.empty() && a[0].objectAs<Riser>()) {
            request = std::make_shared<cl::OSYSTEMREQUEST>();
            request->owned = owned;
        }
        return request;
    });
    int shown = 0;
    drv::onDialog("OSYSTEMDIALOG", [&](tamo::gui::Dialog& d) {
        auto& ex = dynamic_cast<cl::OSYSTEMDIALOG&>(d);
        ++shown;
        EXPECT_EQ(&ex.OOBS(), owned.get());
        selectTree(ex, "0102");
        ex.PBOK();
    });
    const auto outcome = cl::OSYSTEMLATERDIALOG(0, args);
    // The maker is asked about the plain text too, answers with a null request, and the status is
    // -1 again.
    EXPECT_EQ(cl::OSYSTEMLATERDIALOG(0, {tamo::Value("OB3")}).status, -1);
    // The maker refers to locals of this test by reference, so it has to be removed before they go
    // out of scope, and before the next ASSERT can end the test early.
    cl::setExplorerRequestMaker({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.results.at("OZ").textOr(), "0102");
    // Two entries: the very first call was made without a maker and left no trace. The arguments
    // arrive complete and in their original order, with "MODE" in third place.
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_EQ(asked[0].size(), 3u);
    EXPECT_EQ(asked[0][2].textOr(), "MODE");
    EXPECT_EQ(asked[1][0].textOr(), "OB3");
}

}  // namespace

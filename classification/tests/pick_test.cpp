// The item and system pickers and the search they share with the explorer:
// what may be picked, what comes back, where the search stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ui/laterdialog.h"

#include "app/ui/oytreeview.h"
#include "class_fixture.h"
#include "classification/obstext.h"
#include "classification/osystemdialog.h"
#include "classification/osystempick.h"
#include "classification/oxxlpeek.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/xlpeek.h"
#include "common/strings.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace {

namespace cl = tamo::classification;
namespace drv = tamo::gui::test;
using cl::OYOB;
using cl::OYOBS;
using tamo::Value;

// Each level takes two characters of the mask, so an item OZ grows by two digits per level: in
// system 001, 010102 is Gebaeude 01, Geschoss 01, Raum 02. One system has three levels and the
// other two, which the level info test relies on to see a different row count.
const char* kPickSystems =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL2Descr=Geschoss\r\nLEVEL3Descr=Raum\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Verteiler\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Abgang\r\n";

// OZs stand here without the system number, which SetUp puts in front: "0101" is stored as
// "0010101". The search cases rest on these texts, for example "og" being part of both "Raum og"
// and "OG". A change under 0101 also alters the text that the export test compares with its golden
// file.
const std::vector<std::pair<std::string, std::string>> kPickHouse = {
    {"01", "Haus 1"}, {"0101", "EG"},   {"010101", "Raum og"}, {"010102", "Flur"}, {"0102", "OG"},
    {"02", "Haus 2"}, {"0201", "EG 2"}, {"020101", "Bad"},     {"03", "Haus 3"},   {"0301", "Keller"}};

// Builds the INI file, the systems and the tree anew for each test, so a test may delete, rename
// or import items without disturbing the next. The dialogs work on *tree_ itself and not on a
// private copy, which is why tests can look for imported or changed items in tree_ afterwards.
class PickTest : public classif_test::ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_shared<cl::OYOSYSTEMS>(writeFile("PICK.INI", kPickSystems));
        building_ = systems_->GETOSYSTEMBYINDEX(1);
        tree_ = std::make_unique<OYOBS>("", building_);
        for (const auto& [oz, descr] : kPickHouse)
            tree_->_XAOBLIST.push_back(
                std::make_shared<OYOB>(building_, building_->_XCOZ + oz, descr, "", "", false, Value(std::string())));
        // The items went straight into the list, so the order by OZ has to be made here. The
        // checks for marks in tree order depend on it.
        tree_->SORTOBS();
    }
    static bool okEnabled(const tamo::gui::Dialog& d) { return d.control("PBOK")->isEnabled(); }
    // Selects in the control and then calls the dialog's own handler, so that a following check of
    // PBOK sees the state for the new item and not for the one before.
    static void select(cl::OSYSTEMPICKDIALOG& d, const std::string& oz) {
        d.tv().selectItem(oz);
        d.TREEVIEWSELECTIONCHANGED();
    }
    // The folder is made below the current directory of the test run. An existing folder is no
    // error for create_directories, so the screenshot tests can share it in any order.
    static std::string pngPath(const std::string& name) {
        const auto dir = std::filesystem::current_path() / "png";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    std::shared_ptr<cl::OYOSYSTEMS> systems_;
    cl::OYOSYSTEMPTR building_;
    std::unique_ptr<OYOBS> tree_;
};

// ---- single picker --------------------------------------------------------------------------------

TEST_F(PickTest, ALevelOneItemCannotBePickedWhenOnlyLevelTwoIsAllowed) {
    // The picker opens on 01, a level-1 item, while the set of allowed levels holds just 2. OK
    // must therefore be disabled from the start, before any selection handler has been called by
    // the test.
    cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, tree_->SEEKOB("01"), {2}, "");
    EXPECT_EQ(d.tv().selectedItem(), "01");
    EXPECT_FALSE(okEnabled(d));
    // A double click is a second way to OK and has to obey the same rule. On a forbidden item it
    // leaves _XCOB empty and _XSIRC other than 0, the value that stands for a completed pick.
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_FALSE(d.PBOK());
    EXPECT_TRUE(d._XCOB.empty());
    EXPECT_NE(d._XSIRC, 0);
    select(d, "0102");
    EXPECT_TRUE(okEnabled(d));
}

TEST_F(PickTest, TheExcludedPrefixBlocksTheItemAndItsSubTreeButNotItsSiblings) {
    struct Case {
        std::string oz;
        bool pickable;
    };
    // Levels 2 and 3 are allowed and "0101" is the excluded prefix. 010101 has an allowed level
    // but begins with 0101, so it is blocked; 0102 shares just "01" and stays pickable. 01 is
    // refused because of its level, not because of the prefix.
    cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, nullptr, {2, 3}, "", {}, false, "0101");
    for (const Case& c : std::vector<Case>{
             {"0101", false}, {"010101", false}, {"0102", true}, {"0201", true}, {"020101", true}, {"01", false}}) {
        select(d, c.oz);
        EXPECT_EQ(okEnabled(d), c.pickable) << c.oz;
    }
}

TEST_F(PickTest, TheRequiredPrefixLimitsTheChoiceAndOkGivesTheOz) {
    // The blanks around the required prefix must not count, or 0201 would never match " 02 ". 0101
    // shows the prefix at work: its level is allowed, but it does not begin with 02.
    cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, nullptr, {2}, " 02 ");
    EXPECT_EQ(d.tv().selectedItem(), "01");  // no start: the first item
    select(d, "0101");
    EXPECT_FALSE(okEnabled(d));
    select(d, "0201");
    ASSERT_TRUE(okEnabled(d));
    EXPECT_TRUE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCOB, "0201");
    ASSERT_TRUE(d._XOOB);
    EXPECT_EQ(d._XOOB->_XCDESCR, "EG 2");
}

TEST_F(PickTest, TheCaptionIsTheSystemsAndACallersCaptionShowsAsGiven) {
    cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, nullptr, {1}, "");
    EXPECT_EQ(d.caption(), "Gebaeude");
    d.setCaption("Sammelschiene wählen");
    // TRANSLATE sets the dialog's texts again, so it could overwrite a caller's caption. The text
    // set before it has to survive.
    d.TRANSLATE();
    EXPECT_EQ(d.caption(), "Sammelschiene wählen");
}

TEST_F(PickTest, TheRegistryEntryShowsThePickerAndReturnsTheOz) {
    // From here on the pickers can be reached by name. The callers then exchange plain values with
    // them and need no dialog class.
    cl::installClassificationPickers();
    // The handler has to be in place before showLaterDialog, since it plays the user while that
    // call is running. Its PBOK is what ends the dialog with status 0.
    drv::onDialog("OSYSTEMPICKDIALOG", [](tamo::gui::Dialog& d) {
        auto& p = dynamic_cast<cl::OSYSTEMPICKDIALOG&>(d);
        EXPECT_EQ(p.caption(), "Sammelschiene wählen");
        EXPECT_EQ(p.tv().selectedItem(), "0101");
        p.tv().selectItem("010102");
        p.TREEVIEWSELECTIONCHANGED();
        p.PBOK();
    });
    // The reference carries a bare pointer and does not own the tree, so tree_ must outlive each
    // use of ref.
    auto ref = std::make_shared<cl::OYOBSREF>();
    ref->tree = tree_.get();
    // The arguments go by position: tree, start OZ, allowed levels, required prefix, caption. Here
    // level 3 below 01 is allowed, so the start item 0101 itself is no valid answer and the
    // handler moves on to 010102.
    const auto out = tamo::app::showLaterDialog(
        "OSYSTEMPICKDIALOG", 0,
        {Value(ref), Value("0101"), Value(Value::Array{Value(3)}), Value("01"), Value("Sammelschiene wählen")});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->results.at("_XCOB").textOr(), "010102");
    // No tree: nothing to show.
    const auto none = tamo::app::showLaterDialog("OSYSTEMPICKDIALOG", 0, {Value("UVSTRUCT")});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, -1);
    // The registry is not part of the fixture, so both names are taken out again by hand.
    // Otherwise the entries would still be there for tests that run later in the same process.
    tamo::app::unregisterLaterDialog("OSYSTEMPICKDIALOG");
    tamo::app::unregisterLaterDialog("OSYSTEMPICKSYSTEMDIALOG");
}

// ---- search ---------------------------------------------------------------------------------------

TEST_F(PickTest, TheSearchWalksDownThenOnAndStopsAtTheEnd) {
    struct Case {
        std::string from, text, hit;  // empty hit: "Ende des Suchbereichs."
    };
    // The walk covers the descendants, then later siblings, then the later siblings of the parent,
    // each with its own descendants. From 010101 it passes 010102 "Flur" and climbs to 0102 "OG".
    // From 020101 neither the item nor its parent 0201 has a later sibling, so "kell" ends without
    // a hit although "Keller" stands at 0301.
    const std::vector<Case> cases = {
        {"01", "og", "010101"},    // lower case finds the descendant before the sibling "OG"
        {"010101", "og", "0102"},  // the start entry is never the hit
        {"0101", "HAUS", "02"},    // upper case finds "Haus 2"
        {"020101", "kell", ""},    // last child of a last child: nothing after the grandparent
        {"0301", "haus", ""},      // the last entry
    };
    for (const auto& c : cases) {
        // All cases run in one test, so boxes and answers of the case before must go; the checks
        // below count exactly one box or none.
        drv::reset();
        cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, nullptr, {1, 2, 3}, "");
        d.tv().ensureVisible(c.from);
        select(d, c.from);
        // The text is entered with a blank on both sides. PBSEEK has to trim it for the search and
        // also write the trimmed form back into the field, which is checked after the call.
        d.control("SLESEEK")->setCaption(" " + c.text + " ");
        // The box appears inside PBSEEK, so its answer must be waiting before the call. It is
        // queued just for cases that end without a hit.
        if (c.hit.empty()) drv::queueAnswer(tamo::gui::IDOK);
        EXPECT_EQ(d.PBSEEK(), !c.hit.empty()) << c.from << " " << c.text;
        EXPECT_EQ(d.control("SLESEEK")->caption(), c.text);
        if (c.hit.empty()) {
            ASSERT_EQ(drv::shownBoxes().size(), 1u) << c.from;
            EXPECT_EQ(drv::shownBoxes()[0].text, "Ende des Suchbereichs.");
            EXPECT_TRUE(drv::shownBoxes()[0].flags & tamo::gui::MB_ICONSTOP);
            // A failed search leaves the selection where it was, so the user can go on from the
            // same item with another text.
            EXPECT_EQ(d.tv().selectedItem(), c.from);
        } else {
            EXPECT_EQ(d.tv().selectedItem(), c.hit) << c.from << " " << c.text;
            EXPECT_TRUE(drv::shownBoxes().empty());
        }
    }
}

// A text of blanks is empty once trimmed, and an empty text would be part of every description.
// The search must stop before it starts, without the box that a real search without a hit shows.
TEST_F(PickTest, ABlankSearchTextSearchesNothing) {
    cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, nullptr, {1, 2, 3}, "");
    select(d, "01");
    d.control("SLESEEK")->setCaption("   ");
    EXPECT_FALSE(d.PBSEEK());
    EXPECT_TRUE(drv::shownBoxes().empty());
    EXPECT_EQ(d.tv().selectedItem(), "01");
}

TEST_F(PickTest, TheSearchFindsPartOfAnOzThroughTheDisplayText) {
    cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, tree_->SEEKOB("01"), {1, 2, 3}, "", {}, true);
    const std::string shown = d.tv().text("0201");
    ASSERT_NE(shown.find("EG 2"), std::string::npos);
    // Whatever the tree shows in front of the description is taken as the search text, so the test
    // does not fix how an OZ is written. If nothing stood there, the search would be a blank one,
    // hence the assertion that follows.
    const std::string part = shown.substr(0, shown.find("EG 2"));
    ASSERT_FALSE(tamo::common::trimSpaces(part).empty()) << shown;
    // The search begins at 0102, so that 0201 lies ahead of it: 0102 has no later sibling, the
    // parent 01 has 02, and 0201 is below that.
    select(d, "0102");
    d.control("SLESEEK")->setCaption(tamo::common::trimSpaces(part));
    EXPECT_TRUE(d.PBSEEK());
    EXPECT_EQ(d.tv().selectedItem(), "0201");
}

TEST_F(PickTest, TheExplorersFindButtonSearchesItsTree) {
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0101"));
    ex.control("SLESEEK")->setCaption("keller");
    // Pressing the button instead of calling the method also tests that the button is connected.
    // From 0101 the hit at 0301 is in reach, because 03 is a later sibling of the parent 01.
    static_cast<tamo::gui::Button*>(ex.control("PBSEEK"))->press();
    EXPECT_EQ(ex.tv().selectedItem(), "0301");
    ASSERT_TRUE(ex.selectedTreeItem());
    EXPECT_EQ(ex.selectedTreeItem()->_XCDESCR, "Keller");
}

// ---- multiple picker ------------------------------------------------------------------------------

TEST_F(PickTest, OnlyItemsOfTheMarkableLevelCanBeMarkedAndMarksComeBackInTreeOrder) {
    // Level 2 is markable, yet the list of marks handed in holds 010101 of level 3 beside 0201.
    // Marks given by the caller are accepted whatever their level; the limit applies to what the
    // user changes.
    cl::OSYSTEMPICKMULTIPLEDIALOG d(nullptr, "Ausführungsarten wählen", *tree_, cl::LevelOrItem(2), nullptr,
                                    {tree_->SEEKOB("010101"), tree_->SEEKOB("0201")});
    EXPECT_EQ(d.caption(), "Ausführungsarten wählen");
    EXPECT_EQ(d.tv().selectedItem(), "01");
    auto pick = [&](const std::string& oz) {
        d.tv().selectItem(oz);
        d.TREEVIEWSELECTIONCHANGED();
    };
    // With no start item the first one, 01, is selected. It has level 1, so the button is
    // disabled, and a direct call of PBMARK must refuse as well.
    EXPECT_FALSE(d.control("PBMARK")->isEnabled());
    EXPECT_FALSE(d.PBMARK());
    // A level-3 item from the mark list stays marked.
    pick("010101");
    EXPECT_TRUE(d.ISMARKED("010101"));
    // The level rule also holds for taking a mark away. The user can neither set nor remove the
    // one at 010101, so it is still in the result.
    EXPECT_FALSE(d.PBUNMARK());
    EXPECT_TRUE(d.ISMARKED("010101"));
    pick("0102");
    // 0102 is marked before 0101 on purpose of order: the result must follow the tree and not the
    // sequence of clicks.
    EXPECT_TRUE(d.PBMARK());
    pick("0101");
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();  // toggles: marks
    EXPECT_TRUE(d.ISMARKED("0101"));
    pick("0201");
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();  // toggles: unmarks
    EXPECT_FALSE(d.ISMARKED("0201"));
    // The item selected at OK comes back in _XOOB, apart from the marks in _XAOBS. Selecting 0102
    // last makes the two results distinguishable.
    pick("0102");
    EXPECT_TRUE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 0);
    std::vector<std::string> got;
    for (const auto& ob : d._XAOBS) got.push_back(ob->_XCOZ);
    EXPECT_EQ(got, (std::vector<std::string>{"0101", "010101", "0102"}));
    ASSERT_TRUE(d._XOOB);
    EXPECT_EQ(d._XOOB->_XCOZ, "0102");
}

// The OK button takes the marks as the call does.
TEST_F(PickTest, TheOkButtonHandsOverTheMarks) {
    cl::OSYSTEMPICKMULTIPLEDIALOG d(nullptr, "X", *tree_, cl::LevelOrItem(2), nullptr, {tree_->SEEKOB("0201")});
    // The button goes through the dialog's event handling, and by the time it has ended the marks
    // must already be in _XAOBS.
    d.press("PBOK");
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    ASSERT_EQ(d._XAOBS.size(), 1u);
    EXPECT_EQ(d._XAOBS[0]->_XCOZ, "0201");
}

TEST_F(PickTest, OkWithoutMarksGivesAnEmptyArray) {
    cl::OSYSTEMPICKMULTIPLEDIALOG d(nullptr, "X", *tree_, cl::LevelOrItem(1));
    // No marks is a valid answer and not a cancel. Both can leave _XAOBS empty, so a caller has to
    // look at _XSIRC to tell them apart.
    EXPECT_TRUE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_TRUE(d._XAOBS.empty());
}

TEST_F(PickTest, AnItemAsLevelArgumentNamesItInTheCaptionAndIsSelected) {
    // Given an item, the dialog takes both the markable level and the start from it: 0201 has
    // level 2, so the caption gets that level's name "Geschoss" and the item's text "EG 2", and
    // marking is possible at once.
    cl::OSYSTEMPICKMULTIPLEDIALOG d(nullptr, "Wählen", *tree_, cl::LevelOrItem(tree_->SEEKOB("0201")));
    EXPECT_EQ(d.caption(), "Wählen <Geschoss: EG 2>");
    // A second pass over the texts must neither drop the part in angle brackets nor add it again.
    d.TRANSLATE();
    EXPECT_EQ(d.caption(), "Wählen <Geschoss: EG 2>");
    EXPECT_EQ(d.tv().selectedItem(), "0201");
    EXPECT_TRUE(d.control("PBMARK")->isEnabled());
}

TEST_F(PickTest, TheDuplicateDataPickerAsksForTheSourceAndQueuesOneNoticePerMark) {
    // The notices are counted at the end, so any left from building the tree must be cleared
    // first.
    tree_->CLEARNOTIFICATIONS();
    cl::OSYSTEMDUPDATADIALOG d(nullptr, "Duplizieren", *tree_, cl::LevelOrItem(tree_->SEEKOB("0101")));
    drv::queueAnswer(tamo::gui::IDNO);
    // 0101 is the source of the copy, and marking it needs a confirmation. With No the mark is not
    // set and PBMARK reports false; with Yes the same call succeeds.
    EXPECT_FALSE(d.PBMARK());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Dies ist der zu kopierende Ordnungsbegriff.\nMarkierung trotzdem vornehmen ?");
    EXPECT_EQ(drv::shownBoxes()[0].caption.find("Anfrage") != std::string::npos, true);
    EXPECT_FALSE(d.ISMARKED("0101"));
    drv::queueAnswer(tamo::gui::IDYES);
    EXPECT_TRUE(d.PBMARK());
    d.tv().selectItem("0201");
    d.TREEVIEWSELECTIONCHANGED();
    EXPECT_TRUE(d.PBMARK());
    EXPECT_EQ(drv::shownBoxes().size(), 2u);  // no question for other items
    EXPECT_TRUE(d.PBOK());
    // This picker hands its marks over as notices in the tree and leaves _XAOBS empty. A caller
    // that read the array as with the plain multiple picker would see nothing.
    EXPECT_TRUE(d._XAOBS.empty());
    // Each mark gives one notice from the source to the marked OZ. Marking 0101 and 0201 with
    // source 0101 yields 0101 to 0101 and 0101 to 0201, so the confirmed source appears as its own
    // target.
    const auto& notices = tree_->ANOTIFICATIONS();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->_XSITYPE, 4);
    EXPECT_EQ(notices[0]->_XCOZOLD, "0101");
    EXPECT_EQ(notices[0]->_XCOZNEW, "0101");
    EXPECT_EQ(notices[1]->_XCOZNEW, "0201");
    EXPECT_EQ(notices[1]->_XCDBFIELD, building_->_XCDBFIELD);
}

// ---- level picker and level info ----------------------------------------------------------------

TEST_F(PickTest, TheLevelPickerOffersOhneForNoneAndTakesADoubleClickAsOk) {
    {
        cl::OSYSTEMPICKLEVELDIALOG d(nullptr, false, *tree_, cl::LevelOrItem(1), false, true);
        auto& lb = d.get<tamo::gui::ListBox>("LBOBS");
        // Three level-1 items plus the entry for none make four. Entries count from 1, and
        // "<ohne>" takes the first place, which moves each item down by one.
        ASSERT_EQ(lb.itemCount(), 4);
        EXPECT_EQ(lb.itemText(1), "<ohne>");
        lb.setCurrentItemNo(1);
        // Choosing "<ohne>" is a completed choice: _XSIRC is 0 and _XOOB is null. A null item
        // alone therefore does not mean that the user cancelled.
        EXPECT_TRUE(d.PBOK());
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_FALSE(d._XOOB);
    }
    {
        cl::OSYSTEMPICKLEVELDIALOG d(nullptr, false, *tree_, cl::LevelOrItem(tree_->SEEKOB("0201")));
        auto& lb = d.get<tamo::gui::ListBox>("LBOBS");
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), "EG 2");
        d.LISTBOXCLICK();
        EXPECT_EQ(d._XSIRC, 0);
        ASSERT_TRUE(d._XOOB);
        EXPECT_EQ(d._XOOB->_XCOZ, "0201");
    }
    {
        // The OK button takes the entry chosen.
        cl::OSYSTEMPICKLEVELDIALOG d(nullptr, false, *tree_, cl::LevelOrItem(tree_->SEEKOB("0201")));
        // The entry is preselected in the list, but _XOOB stays null until OK copies the choice
        // into it.
        ASSERT_FALSE(d._XOOB);
        d.get<tamo::gui::Button>("PBOK").press();
        ASSERT_TRUE(d._XOOB);
        EXPECT_EQ(d._XOOB->_XCOZ, "0201");
    }
}

TEST_F(PickTest, TheLevelInfoListsOneRowPerLevelAndOkCloses) {
    cl::OSYSTEMINFODIALOG d(nullptr, false, *building_);
    EXPECT_EQ(d.get<tamo::gui::ListView>("LVINFO").itemCount(), 3);
    // The button that closes the info has the id PBCANCEL and gives 2, unlike the pickers, whose
    // OK gives 0.
    static_cast<tamo::gui::Button*>(d.control("PBCANCEL"))->press();
    EXPECT_EQ(d._XSIRC, 2);
    cl::OSYSTEMINFODIALOG one(nullptr, false, *systems_->GETOSYSTEMBYINDEX(2));
    EXPECT_EQ(one.get<tamo::gui::ListView>("LVINFO").itemCount(), 2);
}

// The level info opens where the user left it, under its own name among
// the positions of the other dialogs.
TEST_F(PickTest, TheLevelInfoKeepsItsPositionUnderItsOwnName) {
    tamo::testsupport::TempFolder temp("levelinfo");
    const char* before = std::getenv("TEMP");
    // The value is copied because setenv may make the pointer from getenv invalid. Afterwards the
    // pointer serves just to tell whether TEMP was set at all.
    const std::string kept = before ? before : "";
    ::setenv("TEMP", temp.path().c_str(), 1);
    {
        cl::OSYSTEMINFODIALOG d(nullptr, true, *building_);
        d.moveWindow(37, 41);
        d.SAVEPOSITION();
    }
    // The position lands in MVLT.GUI in the TEMP folder, under the dialog's name with "_X" added.
    // A second dialog object then reads it back, so nothing can come from the memory of the first.
    const std::string file = (temp.path() / "MVLT.GUI").string();
    EXPECT_EQ(tamo::profile::getString(file, "oxCD", "OSYSTEMINFODIALOG_X", ""), "37");
    cl::OSYSTEMINFODIALOG again(nullptr, true, *building_);
    EXPECT_TRUE(again.RESTOREPOSITION());
    EXPECT_EQ(again.geometry().x, 37);
    // An unset variable is not the same as an empty one, so TEMP is removed again if it did not
    // exist before.
    if (before)
        ::setenv("TEMP", kept.c_str(), 1);
    else
        ::unsetenv("TEMP");
}

// ---- the explorer's export and import ------------------------------------------------------------

TEST_F(PickTest, ExportProposesTheFileByTypeAndWritesTheSubTree) {
    // Both export types propose their own name and filter, but the content must equal the same
    // golden file. The flag therefore changes how the file is offered, not what is written for
    // 0101.
    for (const bool building : {false, true}) {
        drv::reset();
        cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0101"), {}, true, building);
        const std::string file = dir_.string() + (building ? "/EXPORT.BM" : "/EXPORT.KEYS");
        drv::queueFileAnswer({file});
        ASSERT_TRUE(ex.PBEXPORT());
        ASSERT_EQ(drv::fileRequests().size(), 1u);
        const auto& req = drv::fileRequests()[0];
        EXPECT_EQ(req.kind, "save");
        EXPECT_EQ(req.fileName, building ? "EXPORT.BM" : "EXPORT.KEYS");
        ASSERT_EQ(req.filters.size(), 1u);
        EXPECT_EQ(req.filters[0].second, building ? "*.BM" : "*.KEYS");
        EXPECT_TRUE(req.overwritePrompt);
        EXPECT_FALSE(ex.changed());
        const std::string text = tamo::testsupport::readAll(file);
        const std::string golden = tamo::testsupport::readAll(std::string(TAMO_SOURCE_DIR) +
                                                              "/classification/tests/fixtures/export0101.KEYS");
        EXPECT_EQ(text, golden);
    }
    // Cancelled: nothing written.
    drv::reset();
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0101"), {}, true);
    // An empty file answer stands for a cancelled file dialog, and PBEXPORT then reports false.
    drv::queueFileAnswer({});
    EXPECT_FALSE(ex.PBEXPORT());
}

TEST_F(PickTest, ImportAtAFreeOzAddsACopyWithoutNotices) {
    const std::string file = dir_.string() + "/EXPORT.KEYS";
    ASSERT_TRUE(cl::EXPORTTREE(*tree_, file, "0101"));
    // Cleared after the export and before the import, so that a notice found at the end can come
    // just from the import.
    tree_->CLEARNOTIFICATIONS();
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0101"), {}, true);
    std::string proposed;
    // The paste dialog's field holds the OZ in its external form, so the internal 0303 goes
    // through the mask first.
    const std::string free = building_->_XOOZMASK->TITELOZINTERN2EXTERN("0303");
    drv::onDialog("OSYSTEMPASTEDIALOG", [&](tamo::gui::Dialog& d) {
        // The proposal has to be read before the next line replaces it with the free OZ.
        proposed = d.control("SLEOZ")->caption();
        d.control("SLEOZ")->setCaption(free);
        static_cast<tamo::gui::Button*>(d.control("PBOK"))->press();
    });
    drv::queueFileAnswer({file});
    ASSERT_TRUE(ex.PBIMPORT());
    EXPECT_EQ(proposed, building_->_XOOZMASK->TITELOZINTERN2EXTERN("0102"));
    // The whole subtree moves to the new root by exchanging the leading part: 0101 becomes 0303,
    // 010101 becomes 030301 and 010102 becomes 030302. The originals stay where they are.
    ASSERT_TRUE(tree_->SEEKOB("0303"));
    EXPECT_EQ(tree_->SEEKOB("0303")->_XCDESCR, "EG");
    ASSERT_TRUE(tree_->SEEKOB("030301"));
    EXPECT_EQ(tree_->SEEKOB("030302")->_XCDESCR, "Flur");
    EXPECT_EQ(tree_->SEEKOB("0101")->_XCDESCR, "EG");
    EXPECT_TRUE(tree_->ANOTIFICATIONS().empty());
    EXPECT_EQ(ex.tv().selectedItem(), "0303");
    EXPECT_FALSE(ex.changed());
}

TEST_F(PickTest, AFileOfAnotherSystemIsRefusedAndChangesNothing) {
    auto boards = systems_->GETOSYSTEMBYINDEX(2);
    OYOBS other("", boards);
    other._XAOBLIST.push_back(std::make_shared<OYOB>(boards, boards->_XCOZ + "01", "UV 1", "", "", false, Value("")));
    const std::string file = dir_.string() + "/OTHER.KEYS";
    // The file itself is valid and holds a level-2-system item, so the refusal can come just from
    // its system of origin, 002 instead of 001.
    ASSERT_TRUE(cl::EXPORTTREE(other, file, "01"));
    const std::size_t before = tree_->_XAOBLIST.size();
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0101"), {}, true);
    drv::queueFileAnswer({file});
    drv::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(ex.PBIMPORT());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Falsches Ursprungs-Ordnungssystem -> Import abgebrochen.");
    EXPECT_EQ(tree_->_XAOBLIST.size(), before);
    // The origin is checked before the user is asked for a target, so no paste dialog may have
    // appeared.
    EXPECT_TRUE(drv::shownDialogs().empty());
}

TEST_F(PickTest, ABuildingStructureImportBringsItemsBackAtTheirOwnOzsWithoutData) {
    // The item has data when the file is written, so the empty data after the import shows that it
    // is left out and not merely missing from the start.
    tree_->SEEKOB("010102")->_XUDATA = Value(std::string("5"));
    const std::string file = dir_.string() + "/EXPORT.BM";
    ASSERT_TRUE(cl::EXPORTTREE(*tree_, file, "0101"));
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0101"), {}, true, true);
    // Just 010102 is deleted, while 0101 and 010101 remain. The import has to fill the gap at the
    // item's own OZ and cope with items that still exist.
    tree_->DELETEOB("010102");
    drv::queueFileAnswer({file});
    ASSERT_TRUE(ex.PBIMPORT());
    EXPECT_TRUE(drv::shownDialogs().empty());  // no paste dialog
    ASSERT_TRUE(tree_->SEEKOB("010102"));
    EXPECT_EQ(tree_->SEEKOB("010102")->_XCDESCR, "Flur");
    EXPECT_TRUE(tree_->SEEKOB("010102")->_XUDATA.textOr().empty());
    EXPECT_EQ(tree_->SEEKOB("010101")->_XCDESCR, "Raum og");
}

// ---- spreadsheet rows -----------------------------------------------------------------------------

TEST(ClipboardRows, CellsRowsAndQuotes) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        std::string text;
        Rows rows;
    };
    // A line end closes a row, and one at the end of the text adds no further row; an empty line
    // is a row with one empty cell. A cell that begins with a quote may hold tabs and line breaks,
    // with a doubled quote standing for one. A quote inside a cell, as in 5" Rohr, is ordinary
    // text.
    const std::vector<Case> cases = {
        {"A\t\tB\r\n\tX\r\n", {{"A", "", "B"}, {"", "X"}}},
        {"A\t\tB\n\tX", {{"A", "", "B"}, {"", "X"}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"\"x\ty\nz \"\"q\"\"\"\tw\n", {{"x\ty\nz \"q\"", "w"}}},
        {"5\" Rohr\n", {{"5\" Rohr"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(cl::TABROWS(c.text), c.rows) << c.text;
    // One blank goes in front of each filled cell after the first, and empty cells add nothing. So
    // "A", "", "B" gives one blank between the letters, while an empty first cell leaves the blank
    // before X.
    EXPECT_EQ(cl::ROWTEXT({"A", "", "B"}), "A B");
    EXPECT_EQ(cl::ROWTEXT({"", "X"}), " X");
    EXPECT_EQ(cl::ROWTEXT({"", ""}), "");
}

class XlPeekTest : public PickTest {
protected:
    void SetUp() override {
        PickTest::SetUp();
        // Level 2 of Haus 1: 0101, 0102 and a far one for the range end.
        tree_->_XAOBLIST.push_back(std::make_shared<OYOB>(building_, building_->_XCOZ + "0195", "Technik", "", "",
                                                          false, Value(std::string())));
        tree_->SORTOBS();
    }
    void TearDown() override {
        // The test text for the clipboard is kept outside the fixture, so it must be withdrawn or
        // later tests would read it.
        tamo::gui::setClipboardTextForTest(std::nullopt);
        PickTest::TearDown();
    }
    // The OZs read for the current item, the step and the overwrite box.
    std::vector<std::string> read(const std::string& current, const std::string& step, bool overwrite,
                                  const std::string& clip = "r1\nr2\nr3\n", std::string* error = nullptr) {
        tamo::gui::setClipboardTextForTest(clip);
        cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB(current));
        // The dialog is built directly here and not through PBXL, so the explorer's current item
        // is set by hand.
        ex._XOOB = tree_->SEEKOB(current);
        cl::XLPEEKDIALOG d(ex, ex._XOOB);
        EXPECT_FALSE(d.control("PBIMPORT")->isEnabled());
        d.control("SLESTEPSIZE")->setCaption(step);
        static_cast<tamo::gui::Button*>(d.control("CBOVERWRITE"))->setChecked(overwrite);
        d.PBGETDATA();
        if (error) *error = d.control("ERRMSG")->caption();
        std::vector<std::string> out;
        for (const auto& ob : d._XADATA) out.push_back(ob->_XCOZ);
        // Import may be enabled exactly when rows were read. As this sits in the helper, each call
        // of read checks the rule for its own input.
        EXPECT_EQ(d.control("PBIMPORT")->isEnabled(), !out.empty());
        // Nothing read: the import is refused and the dialog stays open.
        if (out.empty()) {
            EXPECT_FALSE(d.PBIMPORT());
            EXPECT_NE(d._XSIRC, 0);
        }
        return out;
    }
};

TEST_F(XlPeekTest, RowsAreNumberedAfterTheCurrentItem) {
    using V = std::vector<std::string>;
    // The three rows are numbered from the current OZ in steps: step 10 after 0102 gives 0112,
    // 0122 and 0132. With overwrite the first row goes to 0102 itself and the numbering continues
    // from there.
    EXPECT_EQ(read("0102", "1", false), (V{"0103", "0104", "0105"}));
    EXPECT_EQ(read("0102", "10", false), (V{"0112", "0122", "0132"}));
    EXPECT_EQ(read("0102", "1", true), (V{"0102", "0103", "0104"}));
    EXPECT_EQ(read("0101", "1", false), V{});         // 0102 exists: nothing
    EXPECT_EQ(read("0101", "1", true), (V{"0101"}));  // an existing second OZ keeps only the first
    // From 0195 in steps of 2 come 0197 and 0199; the next number would need a third digit in its
    // level. Reading stops there, and rows c and d are left out without emptying the result.
    EXPECT_EQ(read("0195", "2", false, "a\nb\nc\nd\n"), (V{"0197", "0199"}));
}

TEST_F(XlPeekTest, AStepOutsideOneToHundredIsRefused) {
    // 0 and 101 lie just outside the limits, "zehn" is no number, and the empty text is no default
    // of 1. In each case nothing is read and the message names the range.
    for (const std::string step : {"0", "101", "zehn", "-5", ""}) {
        std::string error;
        EXPECT_TRUE(read("0102", step, false, "r1\n", &error).empty()) << step;
        EXPECT_EQ(error, "Ungültiger Wert für Schrittweite (1-100).") << step;
    }
}

TEST_F(XlPeekTest, AnEmptyClipboardIsNoSelection) { EXPECT_TRUE(read("0102", "1", false, "").empty()); }

TEST_F(XlPeekTest, TheExplorerReplacesTheCurrentDescriptionAndInsertsTheOthers) {
    // The first row has two cells, which become one description, "Neu A x". The other rows have
    // one cell each.
    tamo::gui::setClipboardTextForTest("Neu A\tx\r\nNeu B\r\nNeu C\r\n");
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0102"));
    drv::onDialog("XLPEEKDIALOG", [](tamo::gui::Dialog& d) {
        // Overwrite must be set before the data is fetched, since the OZs are assigned at that
        // moment. Import comes last because it is disabled until rows have been read.
        static_cast<tamo::gui::Button*>(d.control("CBOVERWRITE"))->setChecked(true);
        static_cast<tamo::gui::Button*>(d.control("PBGETDATA"))->press();
        static_cast<tamo::gui::Button*>(d.control("PBIMPORT"))->press();
    });
    ASSERT_TRUE(ex.PBXL());
    EXPECT_EQ(tree_->SEEKOB("0102")->_XCDESCR, "Neu A x");
    ASSERT_TRUE(tree_->SEEKOB("0103"));
    EXPECT_EQ(tree_->SEEKOB("0103")->_XCDESCR, "Neu B");
    EXPECT_EQ(tree_->SEEKOB("0104")->_XCDESCR, "Neu C");
    // The selection ends on the last item inserted, and the tree view must already know the new
    // items without being reopened.
    EXPECT_EQ(ex.tv().selectedItem(), "0104");
    EXPECT_TRUE(ex.tv().hasItem("0103"));
}

TEST_F(XlPeekTest, Screenshot) {
    tamo::gui::setClipboardTextForTest("Verteiler Nord\nVerteiler Süd\n");
    cl::OSYSTEMDIALOG ex(nullptr, *tree_, tree_->SEEKOB("0102"));
    ex._XOOB = tree_->SEEKOB("0102");
    cl::XLPEEKDIALOG d(ex, ex._XOOB);
    d.PBGETDATA();
    d.TRANSLATE();
    d.savePng(pngPath("XLPEEKDIALOG.png"));
}

// ---- system picker --------------------------------------------------------------------------------

TEST_F(PickTest, TheSystemPickerGivesTheSystemAndItsPosition) {
    // Position 2 counts from 1 and preselects the second system, so OK without any selection by
    // the user already gives an answer.
    cl::OSYSTEMPICKSYSTEMDIALOG d(nullptr, false, *systems_, 2);
    EXPECT_TRUE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XSIOSYSTEM, 2);
    ASSERT_TRUE(d._XOOSYSTEM);
    EXPECT_EQ(d._XOOSYSTEM->_XCDESCR, "Verteiler");
}

TEST_F(PickTest, TheSystemPickersRegistryEntryAnswersTheSystemChosen) {
    cl::installClassificationPickers();
    int shown = 0;
    drv::onDialog("OSYSTEMPICKSYSTEMDIALOG", [&](tamo::gui::Dialog& d) {
        ++shown;
        EXPECT_EQ(d.caption(), "System wählen");
        EXPECT_TRUE(dynamic_cast<cl::OSYSTEMPICKSYSTEMDIALOG&>(d).PBOK());
    });
    auto ref = std::make_shared<cl::OYOSYSTEMSREF>();
    ref->systems = systems_;
    const auto out = tamo::app::showLaterDialog("OSYSTEMPICKSYSTEMDIALOG", 0,
                                                {Value(ref), Value(2), Value("System wählen")});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->results.at("_XSIOSYSTEM").numberOr(0), 2);
    EXPECT_EQ(out->results.at("_XCDESCR").textOr(), "Verteiler");
    // No systems, or no reference at all: nothing shown.
    const auto empty = std::make_shared<cl::OYOSYSTEMSREF>();
    // The first set holds a reference without systems, the second a text where a reference
    // belongs. Both must answer -1 and leave the counter at 1, which proves that the dialog was
    // not shown.
    for (const auto& args : {std::vector<Value>{Value(empty)}, std::vector<Value>{Value("PICK")}}) {
        const auto none = tamo::app::showLaterDialog("OSYSTEMPICKSYSTEMDIALOG", 0, args);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, -1);
    }
    EXPECT_EQ(shown, 1);
    tamo::app::unregisterLaterDialog("OSYSTEMPICKDIALOG");
    tamo::app::unregisterLaterDialog("OSYSTEMPICKSYSTEMDIALOG");
}

TEST_F(PickTest, AStoredPositionBeyondTheListGivesNoSystem) {
    // The list has two systems, so position 7 selects nothing. OK still ends with 0, and a caller
    // has to check for position 0 or a null system before using the result.
    cl::OSYSTEMPICKSYSTEMDIALOG d(nullptr, false, *systems_, 7);
    EXPECT_TRUE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XSIOSYSTEM, 0);
    EXPECT_FALSE(d._XOOSYSTEM);
}

// These blocks compare nothing; they show that each dialog can be built, translated and drawn, and
// leave the pictures for a look by eye.
TEST_F(PickTest, Screenshots) {
    {
        cl::OSYSTEMPICKDIALOG d(nullptr, *tree_, tree_->SEEKOB("0101"), {2}, "");
        d.setCaption("Sammelschiene wählen");
        d.TRANSLATE();
        d.savePng(pngPath("OSYSTEMPICKDIALOG.png"));
    }
    {
        cl::OSYSTEMPICKMULTIPLEDIALOG d(nullptr, "Ausführungsarten wählen", *tree_, cl::LevelOrItem(2), nullptr,
                                        {tree_->SEEKOB("0102")});
        d.TRANSLATE();
        d.savePng(pngPath("OSYSTEMPICKMULTIPLEDIALOG.png"));
    }
    {
        cl::OSYSTEMPICKLEVELDIALOG d(nullptr, false, *tree_, cl::LevelOrItem(2), true, true);
        d.TRANSLATE();
        d.savePng(pngPath("OSYSTEMPICKLEVELDIALOG.png"));
    }
    {
        cl::OSYSTEMINFODIALOG d(nullptr, false, *building_);
        d.TRANSLATE();
        d.savePng(pngPath("OSYSTEMINFODIALOG.png"));
    }
    {
        cl::OSYSTEMPICKSYSTEMDIALOG d(nullptr, false, *systems_, 1);
        d.TRANSLATE();
        d.savePng(pngPath("OSYSTEMPICKSYSTEMDIALOG.png"));
    }
}

}  // namespace

// "Massenermittlung": the options, the revision tree of a fake revision list
// with recorded calls, and the base bill of quantities OK leaves behind.
#include "cables/tests/cmwindowfixture.h"

#include "app/ui/apphelpers.h"
#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "cables/dialogs/oxmkxexport.h"
#include "common/tenderlink.h"
#include "data/dbstruct.h"
#include "tender/revisionlinks.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXMKXEXPORTDIALOG;

namespace {

// The dialog makes and drops its own FakeRevs objects, so the calls are recorded in one list
// outside them. It outlives each dialog and runs on from test to test until SetUp or a test clears
// it.
std::vector<std::string>& revLog() {
    static std::vector<std::string> log;
    return log;
}

// Groups 01 "Ausschreibung" (revision 1 "LV 1") and 02 "Nachtrag"
// (revision 2 "Nachtrag A"); ADDREV answers `added`.
class FakeRevs : public tamo::tender::ProjectRevisions {
public:
    explicit FakeRevs(int added) : added_(added) {}
    int ADDREV(int group, const std::string& descr, int takeOff, const std::string& index, double vat, bool noFiles,
               const std::string& invoice) override {
        // Fields are joined by bars, empty ones included: group 2, "Neu Stand", take-off 0, no
        // index, VAT 19, files wanted and no invoice give "ADDREV 2|Neu Stand|0||19|F|". The VAT
        // rate is cut to a whole number, so a change in its decimals does not show here.
        revLog().push_back("ADDREV " + std::to_string(group) + "|" + descr + "|" + std::to_string(takeOff) + "|" +
                           index + "|" + std::to_string(static_cast<int>(vat)) + "|" + (noFiles ? "T" : "F") + "|" +
                           invoice);
        return added_;
    }
    bool COPYREVFILES(const std::string& from, int source, const std::string& to, int target) override {
        // The folders themselves are not logged, only whether they differ. An expected
        // "COPYREVFILES 1 3" therefore also checks that source and target folder are the same.
        revLog().push_back("COPYREVFILES " + std::to_string(source) + " " + std::to_string(target) +
                           (from == to ? "" : " other folder"));
        return true;
    }
    bool DELETEREVFILES(const std::string&, int revision) override {
        revLog().push_back("DELETEREVFILES " + std::to_string(revision));
        return true;
    }
    // Item names carry the keys: two digits for the group, then three for the revision. "02002" is
    // revision 2 in group 02, and "02000" is that group's entry for a new revision.
    void REVS2TV(tamo::gui::TreeView& tv, bool newEntries, int select) override {
        const struct {
            const char* parent;
            const char* name;
            const char* text;
        } items[] = {
            {"", "01", "Ausschreibung"}, {"01", "01000", "Neuer Bearbeitungsstand"}, {"01", "01001", "LV 1"},
            {"", "02", "Nachtrag"},      {"02", "02000", "Neuer Bearbeitungsstand"}, {"02", "02002", "Nachtrag A"}};
        for (const auto& i : items) {
            // Group items have two characters and always stay; of the five-character ones only
            // those ending in "000" are dropped when no new entries are wanted.
            if (!newEntries && std::string(i.name).size() == 5 && std::string(i.name).substr(2) == "000") continue;
            tamo::gui::TreeViewItem item;
            item.name = i.name;
            item.text = i.text;
            tv.addItem(i.parent, item);
        }
        tv.expand("01");
        tv.expand("02");
        // The last three digits are compared as a number, so "001" matches 1. With select 0
        // neither name matches and the tree is left without a selection, which the tests with
        // BASE_LV "0" rely on.
        for (const char* n : {"01001", "02002"})
            if (std::stoi(std::string(n).substr(2)) == select) tv.selectItem(n);
    }

private:
    int added_;
};

class FakeRevisionLinks : public tamo::tender::RevisionLinks {
public:
    std::unique_ptr<tamo::tender::ProjectRevisions> makeRevs(QWidget*, const std::string&,
                                                             const std::string&) override {
        auto revs = std::make_unique<FakeRevs>(added);
        // The count goes up before the comparison. With opensBeforeLock 1 the first list is good
        // (1 > 1 is false) and the second one reports -1 (2 > 1).
        if (++opened > opensBeforeLock) revs->_XSIRC = -1;
        return revs;
    }
    // Copied into a list when it is made, so a new value reaches only lists opened afterwards.
    int added = 3;
    int opened = 0;
    int opensBeforeLock = 1000;  // after that many the list cannot be opened
};

class QuantityExport : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        revLog().clear();
        // The links are registered by address, so TearDown has to take them out again before
        // links_ is destroyed with the fixture.
        tamo::tender::setRevisionLinks(&links_);
        projectIni("LVLINK", "BASE_LV", "1");
        projectIni("LVLINK", "BASE_LV_DESCR", "LV 1");
        // This number is global state, not part of the project. It starts equal to BASE_LV, so a
        // test can tell whether OK moved it, and TearDown puts it back to 0.
        tamo::common::setCurrentRevisionNumber(1);
    }
    void TearDown() override {
        tamo::tender::setRevisionLinks(nullptr);
        tamo::common::setCurrentRevisionNumber(0);
        CableManager::TearDown();
    }
    static bool checked(OXMKXEXPORTDIALOG& d, const char* name) { return d.get<gui::Button>(name).isChecked(); }
    // Calls the handler itself after selecting, so the tests do not depend on selectItem raising
    // the event.
    static void choose(OXMKXEXPORTDIALOG& d, const std::string& item) {
        d.get<gui::TreeView>("TVREVS").selectItem(item);
        d.TREEVIEWSELECTIONCHANGED();
    }
    // As with choose, state first and handler second: BUTTONCLICK has to find the new check state.
    static void tick(OXMKXEXPORTDIALOG& d, const char* name, bool on) {
        d.get<gui::Button>(name).setChecked(on);
        d.BUTTONCLICK(name);
    }
    // Clears the profile cache first, so that the values are read from MVLT.INI as it is now. A
    // missing entry comes back as an empty string.
    std::pair<std::string, std::string> base() {
        profile::clearCache();
        return {profile::getString(project() + "/MVLT.INI", "LVLINK", "BASE_LV", ""),
                profile::getString(project() + "/MVLT.INI", "LVLINK", "BASE_LV_DESCR", "")};
    }

    FakeRevisionLinks links_;
};

TEST_F(QuantityExport, OpensOnTheBaseWithDevicesAndRacewaysChecked) {
    OXMKXEXPORTDIALOG d(nullptr, false);
    // 2 is the result as long as OK has not succeeded, and it stays 2 after a cancel. A successful
    // OK gives 0, an unreadable revision list -1.
    ASSERT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(checked(d, "RBMASSEN"));
    EXPECT_FALSE(checked(d, "RBFM"));
    EXPECT_FALSE(checked(d, "RBLV"));
    EXPECT_TRUE(checked(d, "CBSYM"));
    EXPECT_FALSE(checked(d, "CBCABLE"));
    EXPECT_TRUE(checked(d, "CBVS"));
    EXPECT_FALSE(checked(d, "CBOB3ALL"));
    EXPECT_EQ(d.get<gui::TreeView>("TVREVS").selectedItem(), "01001");
    EXPECT_EQ(d.chosenRevision(), 1);
    EXPECT_FALSE(enabled(d, "SLEREV"));
    EXPECT_FALSE(enabled(d, "FTREV"));
    EXPECT_TRUE(enabled(d, "PBOK"));
    EXPECT_TRUE(revLog().empty());
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    // From here on the dialog is only prepared for the picture, with a description and the new
    // entry of group 02 chosen.
    d.get<gui::Edit>("SLEREV").setText("Neuer Stand");
    choose(d, "02000");
    EXPECT_TRUE(d.savePng((dir / "OXMKXEXPORTDIALOG.png").string()));
}

TEST_F(QuantityExport, OkNeedsDevicesOrCablesAndATreeSelection) {
    OXMKXEXPORTDIALOG d(nullptr, false);
    const struct {
        bool sym, cable, vs;
        bool ok;
    } cases[] = {{true, false, false, true},
                 {false, true, false, true},
                 {false, false, true, false},
                 {false, false, false, false},
                 {true, true, true, true}};
    // The same dialog serves all rows. Each row sets all three boxes, so none depends on the state
    // left by the one before; CBVS alone (third row) does not enable OK.
    for (const auto& c : cases) {
        tick(d, "CBSYM", c.sym);
        tick(d, "CBCABLE", c.cable);
        tick(d, "CBVS", c.vs);
        EXPECT_EQ(enabled(d, "PBOK"), c.ok) << c.sym << c.cable << c.vs;
    }
    // Without base no item is selected: nothing to record a revision in.
    projectIni("LVLINK", "BASE_LV", "0");
    OXMKXEXPORTDIALOG none(nullptr, false);
    EXPECT_EQ(none.get<gui::TreeView>("TVREVS").selectedItem(), "");
    EXPECT_FALSE(enabled(none, "PBOK"));
}

TEST_F(QuantityExport, ANewRevisionNeedsADescription) {
    OXMKXEXPORTDIALOG d(nullptr, false);
    choose(d, "02000");
    EXPECT_TRUE(enabled(d, "SLEREV"));
    // Blanks alone count as no description.
    d.get<gui::Edit>("SLEREV").setText("   ");
    EXPECT_FALSE(d.PBOK());
    EXPECT_EQ(d.errorLine()->caption(), "Keine Bezeichnung für neuen Bearbeitungsstand angegeben.");
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(revLog().empty());
    EXPECT_EQ(base(), (std::pair<std::string, std::string>{"1", "LV 1"}));
    // Choosing an existing revision clears the line again.
    choose(d, "02002");
    EXPECT_EQ(d.errorLine()->caption(), "");
}

TEST_F(QuantityExport, AnExistingRevisionBecomesTheBase) {
    OXMKXEXPORTDIALOG d(nullptr, false);
    choose(d, "02002");
    ASSERT_TRUE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 0);
    // The fake hands out "Nachtrag A" only as the text of a tree item, so the recorded description
    // must come from the tree.
    EXPECT_EQ(base(), (std::pair<std::string, std::string>{"2", "Nachtrag A"}));
    EXPECT_EQ(tamo::common::currentRevisionNumber(), 2);
    EXPECT_TRUE(revLog().empty());
}

TEST_F(QuantityExport, ANewRevisionIsACopyOfTheBase) {
    // First case: the chosen "02000" gives group 2, ADDREV answers 3, then the files of revision 3
    // are deleted before those of base 1 are copied there. An answer of 0 means not recorded: no
    // file calls, the old base stays and the result remains 2. Without a base the new revision is
    // recorded, but no files are touched.
    struct Case {
        const char* what;
        std::string baseBefore;
        int added;
        std::vector<std::string> log;
        std::pair<std::string, std::string> baseAfter;
        int rc;
    } cases[] = {
        // The program's default VAT rate is 19 here.
        {"copy of the base",
         "1",
         3,
         {"ADDREV 2|Neu Stand|0||19|F|", "DELETEREVFILES 3", "COPYREVFILES 1 3"},
         {"3", "Neu Stand"},
         0},
        {"not recorded", "1", 0, {"ADDREV 2|Neu Stand|0||19|F|"}, {"1", "LV 1"}, 2},
        {"without base", "0", 3, {"ADDREV 2|Neu Stand|0||19|F|"}, {"3", "Neu Stand"}, 0},
    };
    ASSERT_TRUE(tamo::app::SETUST(19));
    for (const auto& c : cases) {
        revLog().clear();
        // Written anew for each case, because a successful OK in the previous one has left
        // revision 3 as the base.
        projectIni("LVLINK", "BASE_LV", c.baseBefore);
        projectIni("LVLINK", "BASE_LV_DESCR", "LV 1");
        links_.added = c.added;
        OXMKXEXPORTDIALOG d(nullptr, false);
        choose(d, "02000");
        // The outer blanks must be gone in the log and in the INI file, the inner one kept.
        d.get<gui::Edit>("SLEREV").setText("  Neu Stand  ");
        EXPECT_EQ(d.PBOK(), c.rc == 0) << c.what;
        EXPECT_EQ(d._XSIRC, c.rc) << c.what;
        EXPECT_EQ(revLog(), c.log) << c.what;
        EXPECT_EQ(base(), (std::pair<std::string, std::string>{c.baseAfter.first, c.baseAfter.second})) << c.what;
    }
}

TEST_F(QuantityExport, ARevisionListLockedAtOkKeepsTheDialogOpen) {
    // Has to be set before the dialog is constructed, as building the tree already uses up the one
    // good opening.
    links_.opensBeforeLock = 1;  // the tree is built, OK finds the list locked
    OXMKXEXPORTDIALOG d(nullptr, false);
    ASSERT_EQ(d._XSIRC, 2);
    choose(d, "02000");
    d.get<gui::Edit>("SLEREV").setText("Neu");
    EXPECT_FALSE(d.PBOK());
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(revLog().empty());
    EXPECT_EQ(base(), (std::pair<std::string, std::string>{"1", "LV 1"}));
    EXPECT_EQ(tamo::common::currentRevisionNumber(), 1);
}

TEST_F(QuantityExport, TheSixResultsFollowTheControls) {
    const struct {
        const char* radio;
        bool sym, cable, vs, all;
        bool fm, lv;
    } cases[] = {{"RBMASSEN", true, false, true, false, false, false},
                 {"RBFM", false, true, false, true, true, false},
                 {"RBLV", true, true, true, true, false, true}};
    for (const auto& c : cases) {
        OXMKXEXPORTDIALOG d(nullptr, false);
        // setChecked runs no click handler, so all three radio buttons are set explicitly and
        // exactly one ends up checked. RBMASSEN has no result of its own: it shows as _XLFM and
        // _XLLV both false.
        for (const char* rb : {"RBMASSEN", "RBFM", "RBLV"})
            d.get<gui::Button>(rb).setChecked(std::string(rb) == c.radio);
        tick(d, "CBSYM", c.sym);
        tick(d, "CBCABLE", c.cable);
        tick(d, "CBVS", c.vs);
        tick(d, "CBOB3ALL", c.all);
        ASSERT_TRUE(d.PBOK()) << c.radio;
        EXPECT_EQ(d._XLFM, c.fm) << c.radio;
        EXPECT_EQ(d._XLLV, c.lv) << c.radio;
        EXPECT_EQ(d._XLSYM, c.sym) << c.radio;
        EXPECT_EQ(d._XLCABLE, c.cable) << c.radio;
        EXPECT_EQ(d._XLVS, c.vs) << c.radio;
        EXPECT_EQ(d._XLOB3ALL, c.all) << c.radio;
    }
}

TEST_F(QuantityExport, CancelChangesNothing) {
    OXMKXEXPORTDIALOG d(nullptr, false);
    choose(d, "02000");
    d.get<gui::Edit>("SLEREV").setText("Neu");
    d.PBCANCEL();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(revLog().empty());
    EXPECT_EQ(base(), (std::pair<std::string, std::string>{"1", "LV 1"}));
    EXPECT_EQ(tamo::common::currentRevisionNumber(), 1);
}

TEST_F(QuantityExport, AnUnreadableRevisionListKeepsTheDialogClosed) {
    tamo::tender::setRevisionLinks(nullptr);
    garbage("KXREVS.DBF");
    // The question comes up while the dialog is being constructed, so the answer must be queued
    // before that.
    gui::test::queueAnswer(gui::IDNO);  // no retry
    OXMKXEXPORTDIALOG d(nullptr, false);
    EXPECT_EQ(d._XSIRC, -1);
    // With -1 from the constructor SHOW must return without entering the modal loop; modalEntries
    // counts those entries.
    d.SHOW();
    EXPECT_EQ(d.modalEntries(), 0);
    EXPECT_EQ(d._XSIRC, -1);
}

TEST_F(QuantityExport, TheBuiltInListGivesAnEmptyTree) {
    tamo::tender::setRevisionLinks(nullptr);
    // A valid table without records, unlike the garbage file above: the list opens and the result
    // is 2, but there is nothing to select, so OK stays disabled.
    tamo::data::CREATEDBF(project() + "/KXREVS.DBF",
                          {{"GTYPE", 'N', 2, 0}, {"DESCR", 'C', 40, 0}, {"REVID", 'N', 4, 0}});
    OXMKXEXPORTDIALOG d(nullptr, false);
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.get<gui::TreeView>("TVREVS").count(), 0);
    EXPECT_FALSE(enabled(d, "PBOK"));
}

}  // namespace

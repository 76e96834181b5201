// The filter dialog and the filter-set dialog on the cable manager window's
// fixture: marks stored per workstation and system, the window's rebuild
// after OK, new first-level terms, and the two defaults of the filter set.
#include "cables/tests/cmwindowfixture.h"

#include "cables/dialogs/cmfilter.h"
#include "cables/obfilter.h"
#include "cadlink/dispatchtable.h"
#include "classification/obitemdialogs.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

namespace cmfilter_test {

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::CMFILTERDIALOG;
using tamo::cables::CMFILTERSETDIALOG;
using tamo::cables::OBFILTER;

namespace drv = tamo::gui::test;

// Fixture for both dialogs. Marks are read and written through new OBFILTER objects and not
// through those of a dialog, so a check sees what was really stored. The command and the dialog
// class registered in SetUp are global and are taken back in TearDown.
class CableFilter : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        // The first three digits are the system number and the rest is the term: "00102" is term
        // 02 of system 001, and "0010201" lies one level below it. Together with the base
        // fixture's UV 1, system 1 has three first-level terms.
        structure({{"00102", "UV 2"}, {"0010201", "Licht 2"}, {"00103", "UV 3"}});
        tamo::cables::installCableFilterDialogs();
    }
    void TearDown() override {
        OXCMDIALOG::setCommand("PBFILTER", nullptr);
        tamo::cadlink::unregisterDialogClass("CMFILTERSETDIALOG");
        CableManager::TearDown();
    }
    static std::string pngDir() {
        const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        sfs::create_directories(dir);
        return dir.string();
    }
    void station(const std::string& name) {
        EXPECT_TRUE(profile::writeString(data::mainSettingsFile(), "Login", "StationID", name));
        // Settings are cached, so the cache is dropped after the write to let the next read find
        // the new station name.
        profile::clearCache();
    }
    std::string cmStruct() const { return project() + "/CMSTRUCT.DBF"; }
    // The filter of a system as stored for the current workstation.
    std::vector<std::string> storedFilter(int systemNo) {
        OBFILTER f;
        // The system has to be set before reading, because its name and number are part of the
        // key, as in OBFilter_PC1_Starkstrom_001_HowMany.
        f.SETOSYSTEM(cmSystems().GETOSYSTEMBYINDEX(systemNo));
        f.READFROMFILE();
        return f._XAOZS;
    }
    void storeFilter(int systemNo, const std::vector<std::string>& ozs) {
        OBFILTER f;
        f.SETOSYSTEM(cmSystems().GETOSYSTEMBYINDEX(systemNo));
        f._XAOZS = ozs;
        f.SAVE2FILE();
    }
    classification::OYOSYSTEMS& cmSystems() {
        // Built at the first call and then kept, so OXCM.INI must have been written by then.
        if (!cm_) cm_ = std::make_unique<classification::OYOSYSTEMS>(links_.master + "/OXCM.INI");
        return *cm_;
    }
    // Marks the list entries (1-based) and presses OK in the next filter dialog.
    static void markAndOk(const std::vector<int>& rows) {
        // The handler is registered before the button that opens the dialog is pressed. It
        // captures rows by value because it runs after this function has returned.
        drv::onDialog("CMFILTERDIALOG", [rows](tamo::gui::Dialog& d) {
            auto& lb = d.get<tamo::gui::ListBox>("LBOBS");
            // Stored marks are cleared first, so the given rows replace them instead of adding to
            // them. An empty list therefore stores an empty filter.
            lb.deselectAll();
            for (int r : rows) lb.selectItem(r, true);
            d.press("PBOK");
        });
    }
    static std::vector<std::string> entries(tamo::gui::Dialog& d) {
        std::vector<std::string> out;
        auto& lb = d.get<tamo::gui::ListBox>("LBOBS");
        for (int no = 1; no <= lb.itemCount(); ++no) out.push_back(lb.itemText(no));
        return out;
    }
    std::unique_ptr<CMFILTERDIALOG> filterDialog(int systemNo, OBFILTER& f) {
        auto sys = cmSystems().GETOSYSTEMBYINDEX(systemNo);
        f.SETOSYSTEM(sys);
        // The stored marks are read before the dialog is built, because it shows them from the
        // start.
        f.READFROMFILE();
        return std::make_unique<CMFILTERDIALOG>(nullptr, false, sys, f, cmStruct());
    }
    std::unique_ptr<classification::OYOSYSTEMS> cm_;
};

TEST_F(CableFilter, ListsFirstLevelTermsWithTheStoredMarks) {
    storeFilter(1, {"03"});
    OBFILTER f;
    auto d = filterDialog(1, f);
    // The entries show the number padded to two places, a tab and the name. Lower terms such as
    // 0201 are left out.
    EXPECT_EQ(entries(*d), (std::vector<std::string>{" 1\tUV 1", " 2\tUV 2", " 3\tUV 3"}));
    EXPECT_EQ(d->get<tamo::gui::ListBox>("LBOBS").selectedItems(), std::vector<int>{3});
    EXPECT_EQ(d->caption(), "Filter Starkstrom");
    EXPECT_TRUE(enabled(*d, "PBNEW"));
    EXPECT_TRUE(d->savePng(pngDir() + "/CMFILTERDIALOG.png"));
}

TEST_F(CableFilter, MarksAreKeptPerWorkstation) {
    OBFILTER f;
    auto d = filterDialog(1, f);
    auto& lb = d->get<tamo::gui::ListBox>("LBOBS");
    lb.selectItem(1, true);
    lb.selectItem(3, true);
    d->press("PBOK");
    EXPECT_EQ(d->endCode(), 0);
    // Rows 1 and 3 are stored as the term numbers "01" and "03", not as row positions, next to a
    // count of 2.
    EXPECT_EQ(storedFilter(1), (std::vector<std::string>{"01", "03"}));
    EXPECT_EQ(stored("OBFilter_PC1_Starkstrom_001_HowMany").numberOr(-1), 2);
    EXPECT_TRUE(storedFilter(2).empty());

    station("PC2");
    // The station name is part of the key, so the marks made on PC1 are not found under PC2.
    EXPECT_TRUE(storedFilter(1).empty());
    OBFILTER other;
    auto d2 = filterDialog(1, other);
    EXPECT_TRUE(d2->get<tamo::gui::ListBox>("LBOBS").selectedItems().empty());
}

TEST_F(CableFilter, CancelStoresNothing) {
    storeFilter(1, {"02"});
    OBFILTER f;
    auto d = filterDialog(1, f);
    d->get<tamo::gui::ListBox>("LBOBS").selectItem(1, true);
    d->press("PBCANCEL");
    EXPECT_EQ(d->endCode(), 2);
    // Row 1 was marked in addition to the stored 02, and none of that reaches the store after
    // Cancel.
    EXPECT_EQ(storedFilter(1), std::vector<std::string>{"02"});
}

TEST_F(CableFilter, WindowRebuildsOnlyWithFilteringOn) {
    storeFilter(1, {"02"});
    // Filtering is switched on in the store before the window opens, so the tree is already built
    // with the filter: 02 is there and 01 is not.
    store("OXCM_FILTER", Value(1.0));
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_FALSE(tree(*d).hasItem("01"));
    EXPECT_TRUE(tree(*d).hasItem("02"));

    // Unmarking every term stores an empty filter: the whole structure shows.
    markAndOk({});
    d->press("PBFILTER");
    EXPECT_TRUE(storedFilter(1).empty());
    EXPECT_EQ(stored("OBFilter_PC1_Starkstrom_001_HowMany").numberOr(-1), 0);
    for (const char* oz : {"01", "02", "03"}) EXPECT_TRUE(tree(*d).hasItem(oz)) << oz;

    // Filtering off: the marks are stored, the window keeps its structure and tree.
    d->get<tamo::gui::Button>("CBFILTER").setChecked(false);
    // The button's handler is called by hand after the check mark is changed from code, so that
    // the window takes note of it.
    d->BUTTONCLICK("CBFILTER");
    const auto before = d->structure();
    markAndOk({3});
    d->press("PBFILTER");
    EXPECT_EQ(storedFilter(1), std::vector<std::string>{"03"});
    // Marking only 03 would drop 01 from a filtered tree. The unchanged structure shows that OK
    // stores the marks but rebuilds nothing while filtering is off.
    EXPECT_EQ(d->structure(), before);
    EXPECT_TRUE(tree(*d).hasItem("01"));
    d->PBCLOSE();
}

TEST_F(CableFilter, NewTermsAreInsertedSavedAndMarksRestored) {
    OBFILTER f;
    auto d = filterDialog(1, f);
    auto& lb = d->get<tamo::gui::ListBox>("LBOBS");
    lb.selectItem(1, true);
    lb.selectItem(2, true);
    int modelChecks = 0;
    // The locals are captured by reference, which works because the handler runs inside PBNEW()
    // below. The counter goes up last, so a 1 shows that the handler ran to its end.
    drv::onDialog("OBNEWDIALOG", [&](tamo::gui::Dialog& nd) {
        // The model is the last marked term: the next number on its level.
        EXPECT_EQ(nd.control("SLEOZ")->caption(), "3");
        nd.control("SLEOZ")->setCaption("05");
        nd.control("SLEDESCR")->setCaption("UV 5");
        // Number 05 with a count of 2 creates 05 and 06, both with the same description.
        nd.control("SLEHOWMANY")->setCaption("2");
        nd.press("PBOK");
        ++modelChecks;
    });
    d->PBNEW();
    EXPECT_EQ(modelChecks, 1);
    EXPECT_EQ(entries(*d), (std::vector<std::string>{" 1\tUV 1", " 2\tUV 2", " 3\tUV 3", " 5\tUV 5", " 6\tUV 5"}));
    // Inserting refills the list, so the marks set before PBNEW() have to be put back. The new
    // rows 4 and 5 stay unmarked.
    EXPECT_EQ(lb.selectedItems(), (std::vector<int>{1, 2}));
    EXPECT_EQ(lb.caret(), 2);
    // Saved to the structure table at once, the lower levels untouched.
    classification::OYOBS reread(cmStruct(), cmSystems().GETOSYSTEMBYINDEX(1));
    for (const char* oz : {"05", "06", "0101", "0201"}) EXPECT_TRUE(reread.THISOBEXISTS(oz)) << oz;
}

TEST_F(CableFilter, NewWithoutMarksProposesAfterTheLastTermAndCancelAddsNothing) {
    OBFILTER f;
    auto d = filterDialog(1, f);
    std::string proposed;
    drv::onDialog("OBNEWDIALOG", [&](tamo::gui::Dialog& nd) {
        proposed = nd.control("SLEOZ")->caption();
        nd.press("PBCANCEL");
    });
    d->PBNEW();
    // With no mark the last term, 03, is the model, and 4 is the number after it.
    EXPECT_EQ(proposed, "4");
    EXPECT_EQ(entries(*d), (std::vector<std::string>{" 1\tUV 1", " 2\tUV 2", " 3\tUV 3"}));
    EXPECT_TRUE(d->get<tamo::gui::ListBox>("LBOBS").selectedItems().empty());
    classification::OYOBS reread(cmStruct(), cmSystems().GETOSYSTEMBYINDEX(1));
    EXPECT_FALSE(reread.THISOBEXISTS("04"));
}

TEST_F(CableFilter, CreationAcceptsOnlyFirstLevelNumbers) {
    OBFILTER f;
    auto d = filterDialog(1, f);
    auto sys = cmSystems().GETOSYSTEMBYINDEX(1);
    classification::OBNEWWIN creator(*d, d->OOBS().SEEKOB("03"), true);
    EXPECT_TRUE(d->INVOKEMODEMETHOD(creator));
    // After the system 001 the number is 0104, a second-level term, so the check refuses it. The
    // 04 of "00104" further down is on the first level and passes.
    creator._XOOB = std::make_shared<OYOB>(sys, "0010104", "Stromkreis");
    EXPECT_FALSE(d->INVOKECHECKMETHOD(creator));
    EXPECT_EQ(creator.control("ERRMSG")->caption(), "Nur Ordnungszahlen der Stufe 1 zulässig.");
    creator._XOOB = std::make_shared<OYOB>(sys, "00104", "UV 4");
    EXPECT_TRUE(d->INVOKECHECKMETHOD(creator));
}

TEST_F(CableFilter, EmptyStructureLeavesOnlyCancel) {
    OBFILTER f;
    // System 2 has no terms here. Without one there is nothing to mark and no model for a new
    // term, so both buttons are off.
    auto d = filterDialog(2, f);
    EXPECT_EQ(d->get<tamo::gui::ListBox>("LBOBS").itemCount(), 0);
    EXPECT_FALSE(enabled(*d, "PBNEW"));
    EXPECT_FALSE(enabled(*d, "PBOK"));
    EXPECT_TRUE(enabled(*d, "PBCANCEL"));
}

// ---- filter set ---------------------------------------------------------------------------------------

TEST_F(CableFilter, FilterSetShowsTheSystemsWithTheirFilterImage) {
    storeFilter(2, {"01"});
    store("OXCM_FILTER_SET", Value(2.0));
    store("OXCM_FILTER", Value(1.0));
    CMFILTERSETDIALOG d(nullptr, false);
    auto& lv = d.get<tamo::gui::ListView>("LVOSYSTEMS");
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.text(1, "OBFILTER_OSYSTEM"), "Starkstrom");
    // Image 1 stands for a system without stored marks and image 2 for one with them. Only system
    // 2 was given a filter above.
    EXPECT_EQ(lv.itemRef(1)->image, 1);
    EXPECT_EQ(lv.itemRef(2)->image, 2);
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_TRUE(d.get<tamo::gui::Button>("CBFILTER").isChecked());
    EXPECT_TRUE(enabled(d, "PBFILTER"));
    EXPECT_TRUE(d.savePng(pngDir() + "/CMFILTERSETDIALOG.png"));

    // Setting a filter for row 1 refills the list with its new image.
    lv.setCurrentItemNo(1);
    d.DISPATCHLVS("LVOSYSTEMS");
    markAndOk({2});
    d.press("PBFILTER");
    EXPECT_EQ(storedFilter(1), std::vector<std::string>{"02"});
    EXPECT_EQ(lv.itemRef(1)->image, 2);
    // The refill builds the rows anew, so the current row has to be restored; otherwise the next
    // press could hit another system.
    EXPECT_EQ(lv.currentItemNo(), 1);

    lv.deselectAll();
    d.DISPATCHLVS("LVOSYSTEMS");
    // The filter button needs a current row to know which system it is for.
    EXPECT_FALSE(enabled(d, "PBFILTER"));
}

TEST_F(CableFilter, FilterSetRowBeyondTheSystemsSelectsTheFirst) {
    struct Case {
        Value stored;
        int row;
    };
    // There are two systems, so 5 lies above the range and 0 below it, and both end at row 1. The
    // stored 2 is valid and is kept.
    for (const auto& c : std::vector<Case>{{Value(5.0), 1}, {Value(0.0), 1}, {Value(2.0), 2}}) {
        store("OXCM_FILTER_SET", c.stored);
        CMFILTERSETDIALOG d(nullptr, false);
        EXPECT_EQ(d.get<tamo::gui::ListView>("LVOSYSTEMS").currentItemNo(), c.row) << c.stored.numberOr(-1);
    }
}

TEST_F(CableFilter, ClosingTheFilterSetForTheCadSideWritesBothDefaultsAndAnswersCancel) {
    ASSERT_TRUE(tamo::cadlink::dialogClassRegistered("CMFILTERSETDIALOG"));
    ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
    CMFILTERSETDIALOG d(nullptr, true);
    d.get<tamo::gui::ListView>("LVOSYSTEMS").setCurrentItemNo(2);
    d.get<tamo::gui::Button>("CBFILTER").setChecked(true);
    // PBCANCEL is the way to close this dialog and it does store the two defaults, unlike Cancel
    // in the filter dialog, which stores nothing.
    d.press("PBCANCEL");
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    std::string status;
    std::vector<std::string> params;
    tamo::app::OXCDGETPARAMETERS(status, params);
    EXPECT_EQ(status, "CANCEL");
    EXPECT_EQ(stored("OXCM_FILTER").numberOr(-1), 1);
    EXPECT_EQ(stored("OXCM_FILTER_SET").numberOr(-1), 2);
}

}  // namespace cmfilter_test

// Fixed cable designations: "K-Nr. ..." with the cable number dialog, the
// cable page's lock and unlock, and the system lock of the main page.
#include "cables/tests/cmnamingfixture.h"

using namespace cmnaming_test;
using tamo::cables::OXCMCNAMEDIALOG;

namespace {

using CableNames = CableNaming;

// Keeps the row order and an empty string for a cable without a fixed name, so index i here is row
// i of the stored rows.
std::vector<std::string> cnameStoredNames(const std::vector<NRow>& rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(r.kname);
    return out;
}

TEST_F(CableNames, LockKeepsTheNameThroughARenumberAndUnlockFollowsTheNumberAgain) {
    // Sort number and cable number differ here: number 0003 has sort number 0001, so the page
    // lists W1-003 before W1-001.
    rows({nrow("0201", "0003", "0001", "H1", "H2"), nrow("0201", "0001", "0002", "H2", "H3"),
          nrow("0201", "0002", "0003", "H3", "H4")});
    auto d = openOn("0201");
    EXPECT_EQ(shown(*d), (std::vector<std::string>{"W1-003", "W1-001", "W1-002"}));
    select(*d, {1});
    ASSERT_TRUE(enabled(d->page(), "PBCLOCK"));
    d->page().press("PBCLOCK");
    EXPECT_EQ(shown(*d)[0], ">W1-003");
    // The table holds the bare name; the leading ">" is added when a locked cable is shown.
    EXPECT_EQ(cnameStoredNames(stored("0201")), (std::vector<std::string>{"W1-003", "", ""}));

    // Renumbered: the locked cable keeps its name, number 3 is passed over.
    d->press("PBSYSTEMSORT");
    // In sort order the cables would now be 1, 2 and 3. The locked one takes 0001 but keeps
    // W1-003, so the third has to skip to 0004, as 0003 would yield the name W1-003 a second time.
    EXPECT_EQ(numbers("0201"), (std::vector<std::string>{"0001 W1-003", "0002", "0004"}));
    EXPECT_EQ(shown(*d), (std::vector<std::string>{">W1-003", "W1-002", "W1-004"}));

    select(*d, {1});
    d->page().press("PBCUNLOCK");
    // With the stored name gone, the designation comes from the current number 0001, not from the
    // 0003 held at locking.
    EXPECT_EQ(shown(*d)[0], "W1-001");
    EXPECT_EQ(cnameStoredNames(stored("0201")), (std::vector<std::string>{"", "", ""}));
}

TEST_F(CableNames, LockOfAParallelCableShowsTheSuffixOnce) {
    NRow parallel = nrow("0201", "0004", "0001", "H1", "H2");
    parallel.anzahl = 2;
    rows({parallel});
    auto d = openOn("0201");
    EXPECT_EQ(shown(*d), std::vector<std::string>{"W1-004/1-2"});
    select(*d, {1});
    d->PBCLOCK();
    // The suffix stays out of the stored name. It is added for display because anzahl is 2, so a
    // stored "W1-004/1-2" would come out as "W1-004/1-2/1-2".
    EXPECT_EQ(cnameStoredNames(stored("0201")), std::vector<std::string>{"W1-004"});
    EXPECT_EQ(shown(*d), std::vector<std::string>{">W1-004/1-2"});
    // After a refill from the table the same.
    choose(*d, "0201");
    EXPECT_EQ(shown(*d), std::vector<std::string>{">W1-004/1-2"});
}

TEST_F(CableNames, CableNumberDialogNamesEverySelectedCable) {
    NRow named = nrow("0201", "0001", "0001", "H1", "H2");
    named.kname = "ALT";
    NRow parallel = nrow("0201", "0003", "0003", "H3", "H4");
    parallel.anzahl = 2;
    rows({named, nrow("0201", "0002", "0002", "H2", "H3"), parallel});
    struct Case {
        const char* what;
        std::vector<int> selected;
        const char* typed;
        bool ok;
        // Text the dialog must show on opening: the fixed name of the first selected cable, or
        // nothing if it has none. With rows 1 and 3 selected that is row 1's "ALT".
        const char* offered;
        std::vector<std::string> rows;
    };
    // The cases build on each other in one table, so their order counts. "X1" typed with blanks is
    // stored trimmed for rows 1 and 3, cancel leaves that as it is, "Z" reaches row 2 alone, and
    // the empty text removes all three names, which brings back the designations from the numbers.
    const std::vector<Case> cases = {
        {"X1 on rows 1 and 3", {1, 3}, "  X1 ", true, "ALT", {">X1", "W1-002", ">X1/1-2"}},
        {"cancelled", {1, 2}, "Y", false, "X1", {">X1", "W1-002", ">X1/1-2"}},
        {"row 2 has none", {2}, "Z", true, "", {">X1", ">Z", ">X1/1-2"}},
        {"empty clears", {1, 2, 3}, "", true, "X1", {"W1-001", "W1-002", "W1-003/1-2"}},
    };
    auto d = openOn("0201");
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(*d, c.selected);
        // No case expects "?", so a dialog that never opens is caught by the comparison below.
        std::string offered = "?";
        gui::test::onDialog("OXCMCNAMEDIALOG", [&](gui::Dialog& dlg) {
            auto& n = dynamic_cast<OXCMCNAMEDIALOG&>(dlg);
            offered = n.get<gui::Edit>("SLECNAME").text();
            n.get<gui::Edit>("SLECNAME").setText(c.typed);
            EXPECT_TRUE(n.savePng((dir / "OXCMCNAMEDIALOG.png").string()));
            if (c.ok)
                n.PBOK();
            else
                n.PBCANCEL();
        });
        d->page().press("PBCNAME");
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(shown(*d), c.rows);
        // Choosing the line again refills the page from the table, so the second comparison checks
        // what was saved.
        choose(*d, "0201");
        EXPECT_EQ(shown(*d), c.rows) << "stored";
    }
    // With no cable selected the button asks nothing and names nothing.
    select(*d, {});
    bool asked = false;
    gui::test::onDialog("OXCMCNAMEDIALOG", [&](gui::Dialog& dlg) {
        asked = true;
        dynamic_cast<OXCMCNAMEDIALOG&>(dlg).PBCANCEL();
    });
    d->PBCNAME();
    EXPECT_FALSE(asked);
    EXPECT_EQ(shown(*d), cases.back().rows);
}

TEST_F(CableNames, CableNumberDialogLayout) {
    OXCMCABLE cable;
    cable._XCKNAME = " W1-009  ";
    OXCMCNAMEDIALOG dlg(nullptr, false, cable);
    EXPECT_EQ(dlg.caption(), "Kabel-Nr.:");
    EXPECT_EQ(dlg.get<gui::Edit>("SLECNAME").text(), "W1-009");
    EXPECT_EQ(dlg.control("FIXEDTEXT1")->caption(), "Kabel-Nr.:");
    EXPECT_EQ(dlg.control("PBCANCEL")->caption(), "Abbruch");
    // The field holds what the table's designation field holds.
    EXPECT_EQ(dlg.get<gui::Edit>("SLECNAME").maxLength(), 30);
}

class CableSystemLock : public CableNaming {
protected:
    void SetUp() override {
        CableNaming::SetUp();
        // Goes on from T1, where cable 0002 of the line ends, to H9 in another drawing, so the
        // whole line is reached only across both drawings.
        NRow far = nrow("0201", "0003", "0001", "T1", "H9", "IN-0002");
        far.linkff = far.linkft = "0201";
        NRow noStart = nrow("0202", "0001", "0002", "K1", "K2");
        rows({nrow("0201", "0001", "0001", "H1", "H2"), nrow("0201", "0002", "0002", "H2", "T1"), far, noStart,
              nrow("0203", "0001", "0005", "L1", "L2"), nrow("0203", "0002", "0009", "L2", "L3"),
              nrow("0301", "0001", "0001", "X1", "X2")});
    }
};

TEST_F(CableSystemLock, BoardLocksEveryLineBelowItInAllDrawings) {
    auto d = openOn("02");
    ASSERT_TRUE(enabled(*d, "PBSYSTEMLOCK"));
    d->press("PBSYSTEMLOCK");
    EXPECT_EQ(numbers("0201"), (std::vector<std::string>{"0001 W1-001", "0002 W1-002", "0003 W1-003"}));
    // Line 0202 has no start cable, line 0203 none with sort number 1.
    EXPECT_EQ(numbers("0202"), std::vector<std::string>{"0001"});
    EXPECT_EQ(numbers("0203"), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_EQ(numbers("0301"), std::vector<std::string>{"0001"});
    ASSERT_EQ(d->_XAKABZLERRORS.size(), 2u);
    EXPECT_EQ(d->_XAKABZLERRORS[0]._XCKNR, "W2");
    EXPECT_EQ(d->_XAKABZLERRORS[0]._XCERR, "Kein Startkabel gefunden.");
    // The errors are not shown.
    EXPECT_TRUE(gui::test::shownDialogs().empty());

    d->press("PBSYSTEMUNLOCK");
    EXPECT_EQ(numbers("0201"), (std::vector<std::string>{"0001", "0002", "0003"}));
}

TEST_F(CableSystemLock, ShownLineStoresItsRowOrderFirst) {
    auto d = openOn("0203");
    // Sort numbers 5 and 9 would leave this line without a start cable, as in the lock of the
    // whole board. Because the line is shown, its rows are first saved as 0001 and 0002, and the
    // lock then finds its start.
    d->SYSTEMLOCK(true);
    EXPECT_EQ(numbers("0203"), (std::vector<std::string>{"0001 L1-001", "0002 L1-002"}));
    EXPECT_EQ(stored("0203")[1].sortnr, "0002");
    EXPECT_EQ(shown(*d), (std::vector<std::string>{">L1-001", ">L1-002"}));
    // Only that line.
    EXPECT_EQ(numbers("0201"), (std::vector<std::string>{"0001", "0002", "0003"}));
    EXPECT_TRUE(d->_XAKABZLERRORS.empty());
}

}  // namespace

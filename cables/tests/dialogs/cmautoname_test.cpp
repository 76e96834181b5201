// "1,2,3...": renumbering the lines below the current item in chain order
// over all drawings, and the RUDURAZ edition's naming dialog and names.
#include "cables/tests/cmnamingfixture.h"

#include "cables/dialogs/oxmerrdialog.h"

using namespace cmnaming_test;
using tamo::cables::CMCABLEAUTONAMEDIALOG;

namespace {

// Rows and dialog answers shared by the renumbering tests, which run with and without the naming
// dialog. Tests store cables first, register the dialog's answer where one is expected, then open
// the page and press the sort button, because the dialog is answered while the sort is still
// running.
class CableSort : public CableNaming {
protected:
    // Line 0201: cable 0005 here and a cable 0005 in the other drawing, then
    // 0002 there; continued: the first feeds the transition U1 and the second
    // comes from it.
    void transitionLine(bool continued) {
        NRow first = nrow("0201", "0005", "0001", "H1", "T1");
        NRow second = nrow("0201", "0005", "0001", "T2", "H3", "IN-0002");
        // The link runs from the to-end of the first cable to the from-end of the second, so the
        // chain crosses drawings only through U1. Without it T1 and T2 are unrelated ends.
        if (continued) first.linktf = first.linktt = second.linkff = second.linkft = "U1";
        rows({first, second, nrow("0201", "0002", "0002", "H3", "H4", "IN-0002")});
    }
    // The naming dialog answers: the macro and start typed, then OK, Cancel or "Makro testen ...".
    void answerNaming(const std::string& macro, const std::string& start, const std::string& button,
                      std::string* error = nullptr) {
        // Copying the captures keeps the texts valid after this helper has returned. The error
        // pointer is copied as a pointer, so its string must live until the dialog has been
        // answered.
        gui::test::onDialog("CMCABLEAUTONAMEDIALOG", [=](gui::Dialog& dlg) {
            auto& n = dynamic_cast<CMCABLEAUTONAMEDIALOG&>(dlg);
            n.get<gui::Edit>("SLEMACRO").setText(macro);
            n.get<gui::Edit>("SLESTART").setText(start);
            if (button == "PBOK")
                n.PBOK();
            else if (button == "PBTEST")
                n.PBTEST();
            // Read before the dialog is cancelled below, while a refused OK still shows its
            // message.
            if (error) *error = n.errorLine()->caption();
            // A refused OK and a macro test both leave the dialog open, so it is cancelled here.
            // "PBCANCEL" matches neither branch above and also ends up here.
            if (!n.isEnded()) n.PBCANCEL();
        });
    }
};

// With the link, the two cables 0005 count as one and get 0001, and the following cable gets 0002.
// Without it each takes its own number, 0001 to 0003.
TEST_F(CableSort, ContinuationThroughATransitionSharesTheNumber) {
    struct Case {
        bool continued;
        std::vector<std::string> numbers;
    };
    for (const auto& c : {Case{true, {"0001", "0001", "0002"}}, Case{false, {"0001", "0002", "0003"}}}) {
        SCOPED_TRACE(c.continued);
        // Both cases run in one test body and rows() adds to what is stored, so the fixture is
        // rebuilt by hand. Otherwise the second case would also number the cables of the first.
        if (!c.continued) {
            TearDown();
            SetUp();
        }
        transitionLine(c.continued);
        auto d = openOn("02");
        d->press("PBSYSTEMSORT");
        EXPECT_EQ(numbers("0201"), c.numbers);
        EXPECT_TRUE(d->_XAKABZLERRORS.empty());
    }
}

TEST_F(CableSort, NumbersWhoseNameIsTakenArePassedOverForUnnamedCables) {
    NRow named = nrow("0203", "0009", "0002", "L2", "L3");
    // The fixed name equals what an unnamed cable numbered 0001 would show on this line.
    named.kname = "L1-001";
    rows({nrow("0203", "0007", "0001", "L1", "L2"), named, nrow("0203", "0003", "0003", "L3", "L4")});
    auto d = openOn("0203");
    d->PBSYSTEMSORT();
    // The first cable passes over 0001, since L1-001 is taken, and gets 0002. The named cable
    // still uses up a number, 0003, but keeps its name, and the last gets 0004. The skipped 0001
    // is not handed out later.
    EXPECT_EQ(numbers("0203"), (std::vector<std::string>{"0002", "0003 L1-001", "0004"}));
    EXPECT_EQ(shown(*d), (std::vector<std::string>{"L1-002", ">L1-001", "L1-004"}));
}

TEST_F(CableSort, BrokenChainsKeepTheirNumbersAndAreListedAtTheEnd) {
    // Line 0201 fine, 0202 without a start cable, 0203 ordered up to a
    // transition that leads nowhere, 0204 without cables, 0301 on another board.
    NRow toNowhere = nrow("0203", "0007", "0001", "L1", "T9");
    // No other row carries U9, so the chain has no cable to go on with.
    toNowhere.linktf = toNowhere.linktt = "U9";
    rows({nrow("0201", "0007", "0001", "H1", "H2"), nrow("0202", "0004", "0003", "K1", "K2"), toNowhere,
          nrow("0203", "0003", "0002", "L5", "L6"), nrow("0301", "0009", "0001", "X1", "X2")});
    std::string caption;
    std::vector<std::string> listed;
    // The handler fills caption and listed by reference during PBSYSTEMSORT, so both are declared
    // before it and outlive the call.
    gui::test::onDialog("OXMERRDIALOG", [&](gui::Dialog& dlg) {
        caption = dlg.caption();
        auto& lv = dlg.get<app::OXLV>("LVERR");
        for (int no = 1; no <= lv.itemCount(); ++no)
            listed.push_back(lv.text(no, "KABZL_KNR") + "|" + lv.text(no, "KABZL_ERR"));
        dynamic_cast<tamo::cables::OXMERRDIALOG&>(dlg).PBCLOSE();
    });
    auto d = openOn("02");
    d->PBSYSTEMSORT();
    // A line is renumbered as a whole or not at all: 0201 goes from 0007 to 0001, while 0203 keeps
    // 0007 even for the cable before the broken transition. 0301 stays because board 02 was
    // chosen.
    EXPECT_EQ(numbers("0201"), std::vector<std::string>{"0001"});
    EXPECT_EQ(numbers("0202"), std::vector<std::string>{"0004"});
    EXPECT_EQ(numbers("0203"), (std::vector<std::string>{"0007", "0003"}));
    EXPECT_EQ(numbers("0301"), std::vector<std::string>{"0009"});
    EXPECT_EQ(caption, "Unvollständigkeiten Kabelzug");
    // A missing start is reported under the line's designation, a dead transition under that of
    // the cable leading to it.
    EXPECT_EQ(listed, (std::vector<std::string>{"W2|Kein Startkabel gefunden.",
                                                "L1-007|Keine Verbindung für Zeichnungsübergang gefunden."}));

    // Nothing wrong: no list.
    caption.clear();
    // Only the intact line is sorted now. The handler is still registered and would fill the
    // cleared caption again if the list opened.
    choose(*d, "0201");
    d->PBSYSTEMSORT();
    EXPECT_TRUE(caption.empty());
}

// ---- the RUDURAZ edition ----------------------------------------------------------------------------

class CableAutoName : public CableSort {
protected:
    void SetUp() override {
        CableSort::SetUp();
        // Set after the base set-up and before a page is opened. A test can still switch to
        // another edition by calling edition() again.
        edition("RUDURAZ");
    }
};

TEST_F(CableAutoName, MacroAndCounterNameTheNewNumbersAcrossLines) {
    transitionLine(true);
    rows({nrow("0202", "0001", "0001", "K1", "K2"), nrow("0202", "0002", "0002", "K2", "K2"),
          nrow("0202", "0003", "0003", "K2", "K3")});
    // $N3 pads the counter to three digits and $N writes it plain, so 7 gives K-007/7 and 10 gives
    // K-010/10.
    answerNaming("K-($N3)/($N)", "7", "PBOK");
    auto d = openOn("02");
    d->press("PBSYSTEMSORT");
    // Both halves of the continued cable share the counter value 7 as well as the number 0001, so
    // the next cable gets 8 and not 9.
    EXPECT_EQ(numbers("0201"), (std::vector<std::string>{"0001 K-007/7", "0001 K-007/7", "0002 K-008/8"}));
    // The counter runs on into the next line; a cable with equal ends is skipped.
    EXPECT_EQ(numbers("0202"), (std::vector<std::string>{"0001 K-009/9", "0002", "0002 K-010/10"}));
    // The inputs are the next run's proposal.
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("CMCableAutoNameMacro", Value("")).textOr(), "K-($N3)/($N)");
    // The fallback is 0, so reading 7 shows that the start value really was stored.
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("CMCableAutoNameStart", Value(0.0)).numberOr(0), 7);
    CMCABLEAUTONAMEDIALOG next(nullptr, false);
    EXPECT_EQ(next.get<gui::Edit>("SLEMACRO").text(), "K-($N3)/($N)");
    EXPECT_EQ(next.get<gui::Edit>("SLESTART").text(), "7");
}

TEST_F(CableAutoName, StartZeroGivesTheFirstCounterZero) {
    rows({nrow("0201", "0004", "0001", "H1", "H2")});
    // Zero is a valid start and must not be taken for a missing value.
    answerNaming("N($N)", "0", "PBOK");
    auto d = openOn("0201");
    d->PBSYSTEMSORT();
    EXPECT_EQ(numbers("0201"), std::vector<std::string>{"0001 N0"});
}

TEST_F(CableAutoName, CancelChangesNothingNotEvenTheSortNumbers) {
    rows({nrow("0203", "0007", "0003", "L1", "L2"), nrow("0203", "0008", "0007", "L2", "L3")});
    answerNaming("F($N4)", "1", "PBCANCEL");
    auto d = openOn("0203");
    d->PBSYSTEMSORT();
    // Exactly one dialog also means that no list of errors followed the cancelled one.
    EXPECT_EQ(gui::test::shownDialogs(), std::vector<std::string>{"CMCABLEAUTONAMEDIALOG"});
    const auto r = stored("0203");
    ASSERT_EQ(r.size(), 2u);
    // The sort numbers 0003 and 0007 keep their gaps. An accepted run closes them, as the 0002
    // checked at the end shows, so no sorting may be stored before the dialog is accepted.
    EXPECT_EQ(r[0].knr + "/" + r[0].sortnr + "/" + r[0].kname, "0007/0003/");
    EXPECT_EQ(r[1].knr + "/" + r[1].sortnr + "/" + r[1].kname, "0008/0007/");
    // Accepted with the defaults: sorted, numbered and named.
    answerNaming("F($N4)", "1", "PBOK");
    d->PBSYSTEMSORT();
    EXPECT_EQ(numbers("0203"), (std::vector<std::string>{"0001 F0001", "0002 F0002"}));
    EXPECT_EQ(stored("0203")[1].sortnr, "0002");
}

TEST_F(CableAutoName, DialogChecksItsInputsAndTestsTheMacro) {
    struct Case {
        const char* macro;
        const char* start;
        const char* error;
    };
    // A macro of blanks counts as missing. The start values -1 and 10000000 lie just outside the
    // accepted range at either end.
    for (const auto& c : {Case{"", "1", "Ungültiger Wert für Macro."}, Case{"   ", "1", "Ungültiger Wert für Macro."},
                          Case{"F($N4)", "-1", "Ungültiger Wert für Startwert (0-9999999),"},
                          Case{"F($N4)", "10000000", "Ungültiger Wert für Startwert (0-9999999),"},
                          Case{"F($N4)", "", "Ungültiger Wert für Startwert (0-9999999),"},
                          Case{"F($N4)", "x", "Ungültiger Wert für Startwert (0-9999999),"}}) {
        SCOPED_TRACE(std::string(c.macro) + "/" + c.start);
        // The dialog is not run here. Its handlers are called directly, and isEnded() tells
        // whether OK was accepted.
        CMCABLEAUTONAMEDIALOG dlg(nullptr, false);
        dlg.get<gui::Edit>("SLEMACRO").setText(c.macro);
        dlg.get<gui::Edit>("SLESTART").setText(c.start);
        dlg.PBOK();
        EXPECT_FALSE(dlg.isEnded());
        EXPECT_EQ(dlg.errorLine()->caption(), c.error);
        // The macro test must check the inputs too: with a bad one the number of message boxes
        // stays the same.
        const std::size_t boxes = gui::test::shownBoxes().size();
        dlg.PBTEST();
        EXPECT_EQ(gui::test::shownBoxes().size(), boxes);
    }
    // The defaults, the upper limit and the test of the macro.
    CMCABLEAUTONAMEDIALOG dlg(nullptr, false);
    EXPECT_EQ(dlg.caption(), "Kabel-Nummerierung");
    EXPECT_EQ(dlg.get<gui::Edit>("SLEMACRO").text(), "F($N4)");
    EXPECT_EQ(dlg.get<gui::Edit>("SLESTART").text(), "1");
    EXPECT_EQ(dlg.errorLine()->caption(), "");
    // Queued before PBTEST, which shows its result in a message box that needs an answer.
    gui::test::queueAnswer(gui::IDOK);
    dlg.PBTEST();
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    // The default macro F($N4) with start 1 pads the counter to four digits.
    EXPECT_EQ(gui::test::shownBoxes().back().text, "F0001");
    const std::string caption = gui::test::shownBoxes().back().caption;
    EXPECT_EQ(caption.substr(caption.size() - 4), "Info") << caption;
    // Masked, so that other flags of the box do not matter.
    EXPECT_EQ(gui::test::shownBoxes().back().flags & gui::MB_ICONINFORMATION, gui::MB_ICONINFORMATION);
    EXPECT_FALSE(dlg.isEnded());
    // The highest start allowed, with blanks around it that the check has to ignore.
    dlg.get<gui::Edit>("SLESTART").setText(" 9999999 ");
    EXPECT_TRUE(dlg.CHECKINPUT());
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    EXPECT_TRUE(dlg.savePng((dir / "CMCABLEAUTONAMEDIALOG.png").string()));
}

TEST_F(CableAutoName, OtherEditionsRenumberWithoutTheDialog) {
    edition("DE_EN");
    // The only cable has equal ends, which the naming run in RUDURAZ would skip and leave at 0004.
    rows({nrow("0201", "0004", "0001", "H1", "H1")});
    auto d = openOn("0201");
    d->PBSYSTEMSORT();
    EXPECT_TRUE(gui::test::shownDialogs().empty());
    // Equal ends are skipped only when naming.
    EXPECT_EQ(numbers("0201"), std::vector<std::string>{"0001"});
}

}  // namespace

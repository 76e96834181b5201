// The hanger line-up dialog through the CAD simulator (service 779): the
// rule from the stored defaults, OK's enabling, the hanger chosen through
// the raceway hanger dialog, and the eight results with the reference object.
#include "raceways/dialogs/oxhangercssdialog.h"
#include "raceways/dialogs/oxhangerlineupdialog.h"
#include "raceways/tests/hangersymfixture.h"

namespace tamo::raceways {
namespace {

// The stored defaults preset the rule: which places get hangers and at what distances.
// PBSPECHANGERS opens the raceway hanger dialog, whose accepted OK fills the reference object and
// the fourth distance. The line-up's own OK then returns eight parameters, hands back that one
// object and stores the rule, while a cancel hands back nothing.
class HangerLineUpDialog : public hangertest::HangerSymFixture {
protected:
    cadsim::Exchange open(std::function<void(OXHANGERREFLINEUPDIALOG&)> work) {
        return openAs<OXHANGERREFLINEUPDIALOG>(779, "OXHANGERREFLINEUPDIALOG", std::move(work));
    }
    // The raceway hanger dialog as "Abhaengungen spezifizieren" opens it.
    static void chooseHanger(const std::function<void(OXHANGERCSSDIALOG&)>& work) {
        // The handler has to be in place before PBSPECHANGERS is pressed, because the second
        // dialog runs within that press. It holds work by value, as it is called after this
        // function has returned. The cast to a reference throws if a dialog of another class turns
        // up under the name.
        gui::test::onDialog("OXHANGERCSSDIALOG", [work](gui::Dialog& d) { work(dynamic_cast<OXHANGERCSSDIALOG&>(d)); });
    }
    static void pendulumWithBracket(OXHANGERCSSDIALOG& d) {
        // The dialog is opened by another dialog here and not by the CAD system, and it must know
        // the difference.
        EXPECT_FALSE(d.LCALLEDBYCAD());
        pick(d, "LBHANGER", "Pendel");
        pick(d, "LBBRACKET1", "Ausleger 500");
        set(d, "SLEHEIGHT1", "2.5");
        d.press("PBOK");
    }
    // Counts the hanger references in the drawing's database. The tests expect 0 even after OK,
    // since the line-up only hands its reference over in the answer.
    int referencesInTheDatabase() {
        int n = 0;
        docs_->_XODOC->ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                n += o._XCTYPE == objects::OXI::KOBJECTTYPEHANGERREF;
                return false;
            },
            true, true);
        return n;
    }
    static Strings rule(gui::Dialog& d) {
        Strings out;
        // Follows the screen: start, end, intermediate, averaging, then the distances. The result
        // parameters put intermediate before end, so the two orders must not be mixed up.
        for (const char* cb : {"CBSTART", "CBEND", "CBCENTER", "CBCENTERCALC"})
            out.push_back(checked(d, cb) ? "x" : "-");
        for (const char* e : {"SLEOFFSETSTART", "SLEOFFSETEND", "SLEOFFSET", "SLEOFFSET90"}) out.push_back(text(d, e));
        return out;
    }
};

TEST_F(HangerLineUpDialog, FirstOpeningAndOkWithoutAHanger) {
    const auto answer = open([](OXHANGERREFLINEUPDIALOG& d) {
        EXPECT_EQ(d.caption(), "Abhängungen in Reihe");
        // With nothing stored all four boxes are checked and only the intermediate distance
        // differs from zero. OK is still disabled, because neither a hanger nor a click has
        // enabled it yet.
        EXPECT_EQ(rule(d), (Strings{"x", "x", "x", "x", "0.000", "0.000", "1.000", "0.000"}));
        EXPECT_FALSE(enabled(d, "PBOK"));
        EXPECT_EQ(error(d), "");
        EXPECT_FALSE(d.control("ERRMSG")->isVisible());
        savePng(d, "OXHANGERREFLINEUPDIALOG");
        // Averaging alone counts, as any check box click, while a place is checked.
        d.press("CBCENTERCALC");
        EXPECT_TRUE(enabled(d, "PBOK"));
        d.press("PBOK");
    });
    EXPECT_EQ(answer.status, "JOB");
    // Four distances come first, then four flags. The last flag is 0 because the click above
    // switched averaging off.
    EXPECT_EQ(answer.parameters, (Strings{"0.000", "0.000", "1.000", "0.000", "1", "1", "1", "0"}));
    // Only its type word and an empty handle.
    EXPECT_EQ(answerFile(), "[OBJECT]\r\n0001|oxIHangerRef\r\n0002|\r\n[END]\r\n");
    EXPECT_EQ(vis3d_, (std::vector<Strings>{{""}}));
    EXPECT_EQ(referencesInTheDatabase(), 0);
    // Check marks are stored as numbers, distances as the text shown in the edit.
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_CENTERCALC"], Value(0.0));
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_START"], Value(1.0));
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_OFFSET"], Value(std::string("1.000")));
}

TEST_F(HangerLineUpDialog, OkNeedsAPlaceForHangers) {
    chooseHanger(pendulumWithBracket);
    open([](OXHANGERREFLINEUPDIALOG& d) {
        d.press("PBSPECHANGERS");
        EXPECT_TRUE(enabled(d, "PBOK"));
        // Start and intermediate go off and end still carries the rule, so OK stays enabled.
        // Without end no place is left, and the click on averaging does not help, as it is not a
        // place. Checking intermediate again is enough.
        d.press("CBSTART");
        d.press("CBCENTER");
        EXPECT_TRUE(enabled(d, "PBOK"));
        d.press("CBEND");
        EXPECT_FALSE(enabled(d, "PBOK"));
        d.press("CBCENTERCALC");
        EXPECT_FALSE(enabled(d, "PBOK"));
        d.press("CBCENTER");
        EXPECT_TRUE(enabled(d, "PBOK"));
        d.press("PBCANCEL");
    });
    EXPECT_FALSE(answerWritten());
    EXPECT_TRUE(vis3d_.empty());
    // The count is asked first because operator[] would itself insert a missing key. The entry
    // comes from opening the dialog, and its 1.0 shows that the cancelled click on CBSTART was not
    // stored.
    EXPECT_EQ(defaults_.values.count("OXHANGER_LINEUP_START"), 1u);
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_START"], Value(1.0));
}

TEST_F(HangerLineUpDialog, ChosenHangerAndTheEightResults) {
    chooseHanger(pendulumWithBracket);
    const auto answer = open([](OXHANGERREFLINEUPDIALOG& d) {
        d.press("PBSPECHANGERS");
        // The chosen hanger brings its own distance along, which replaces the 0.000 of the
        // opening.
        EXPECT_EQ(text(d, "SLEOFFSET90"), "0.100");
        EXPECT_TRUE(enabled(d, "PBOK"));
        // The second time opens on the first choice; its OK sets the offset again.
        chooseHanger([](OXHANGERCSSDIALOG& css) {
            EXPECT_EQ(selected(css, "LBHANGER"), "Pendel");
            EXPECT_EQ(selected(css, "LBBRACKET1"), "Ausleger 500");
            EXPECT_EQ(css.get<gui::Edit>("SLEHEIGHT1").text(), "2.5");
            pick(css, "LBHANGER", "Deckenstiel");
            pick(css, "LBBRACKET1", "Ausleger fest");
            set(css, "SLEHEIGHT1", "2.4");
            css.press("PBOK");
        });
        set(d, "SLEOFFSET90", "9");
        d.press("PBSPECHANGERS");
        // The typed 9 is gone, since an accepted choice always sets this distance. Someone who
        // wants another value has to type it after choosing the hanger.
        EXPECT_EQ(text(d, "SLEOFFSET90"), "0.050");
        set(d, "SLEOFFSETSTART", "0.5");
        set(d, "SLEOFFSETEND", "0.25");
        set(d, "SLEOFFSET", "1.5");
        // Results stand start, intermediate, end, averaging; the screen start, end, intermediate.
        d.press("CBEND");
        d.press("PBOK");
    });
    EXPECT_EQ(answer.status, "JOB");
    // CBEND was checked at opening, so the one click removes it and the third flag is the 0. The
    // distances typed by hand pass through as typed.
    EXPECT_EQ(answer.parameters, (Strings{"0.5", "0.25", "1.5", "0.050", "1", "1", "0", "1"}));
    EXPECT_EQ(answerFile(), testsupport::readAll(hangerFixture("OXICAD-LINEUP.golden")));
    EXPECT_EQ(vis3d_, (std::vector<Strings>{{""}}));
    EXPECT_EQ(referencesInTheDatabase(), 0);
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_END"], Value(0.0));
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_OFFSETSTART"], Value(std::string("0.5")));
    EXPECT_EQ(defaults_.values["OXHANGER_LINEUP_OFFSET90"], Value(std::string("0.050")));
    // The raceway hanger dialog stored nothing of its own.
    EXPECT_EQ(defaults_.values.count("HANGERCSS_HEIGHT"), 1u);
}

// A refused OK in the raceway hanger dialog, then its cancel: the earlier
// choice is what the line-up sends.
TEST_F(HangerLineUpDialog, ARefusedThenCancelledChoiceKeepsTheFirst) {
    chooseHanger(pendulumWithBracket);
    open([](OXHANGERREFLINEUPDIALOG& d) {
        d.press("PBSPECHANGERS");
        const Strings first{d.hangerRef().GETPROPVALUE(411), d.hangerRef().GETPROPVALUE(412)};
        // The choice fills two slots: 411 hangs from the ceiling, key 000, and 412 carries the
        // typed height of 2.5.
        EXPECT_EQ(first, (Strings{"4;0;0.000;0.000;2;000", "7;1;0.300;0.000;1;2.5"}));
        set(d, "SLEOFFSET90", "0.250");
        // Two ways to be refused: no bracket for the pendulum, and a fixed height left empty for
        // another hanger. Both alter the controls first, so a dialog that wrote into the reference
        // before its checks would be caught.
        for (const auto& refuse : std::vector<std::function<void(OXHANGERCSSDIALOG&)>>{
                 [](OXHANGERCSSDIALOG& css) { pick(css, "LBBRACKET1", "<ohne>"); },
                 [](OXHANGERCSSDIALOG& css) {
                     pick(css, "LBHANGER", "Deckenstiel");
                     css.press("RBFIXEDHEIGHT");
                     set(css, "SLEHEIGHT", "");
                 }}) {
            chooseHanger([refuse](OXHANGERCSSDIALOG& css) {
                refuse(css);
                css.PBOK();
                EXPECT_FALSE(css.isGone());
                EXPECT_NE(css.control("ERRMSG")->caption(), "");
                css.press("PBCANCEL");
            });
            d.press("PBSPECHANGERS");
            EXPECT_EQ(d.hangerRef().GETPROPVALUE(411), first[0]);
            EXPECT_EQ(d.hangerRef().GETPROPVALUE(412), first[1]);
            // The distance typed by hand survives, since only an accepted choice replaces it.
            EXPECT_EQ(text(d, "SLEOFFSET90"), "0.250");
        }
        d.press("PBOK");
    });
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    // The handle is empty because the reference is not an object of the drawing. The slots from
    // 411 on follow it.
    EXPECT_EQ(back[0], (Strings{"", "4;0;0.000;0.000;2;000", "7;1;0.300;0.000;1;2.5", "", "", "", "", ""}));
}

TEST_F(HangerLineUpDialog, OpensOnTheStoredRule) {
    // The values are mixed in type on purpose. A check mark may be a number or the text "0", a
    // distance stored as text is shown as it stands, and the number 2.5 is shown as "2.500". The
    // two distances that are absent fall back to 0.000.
    defaults_.values = {{"OXHANGER_LINEUP_START", Value(0.0)},
                        {"OXHANGER_LINEUP_CENTER", Value(1.0)},
                        {"OXHANGER_LINEUP_END", Value(std::string("0"))},
                        {"OXHANGER_LINEUP_CENTERCALC", Value(0.0)},
                        {"OXHANGER_LINEUP_OFFSETSTART", Value(std::string("0.3"))},
                        {"OXHANGER_LINEUP_OFFSET", Value(2.5)}};
    open([](OXHANGERREFLINEUPDIALOG& d) {
        EXPECT_EQ(rule(d), (Strings{"-", "-", "x", "-", "0.3", "0.000", "2.500", "0.000"}));
        // Disabled at opening, whatever the boxes say.
        EXPECT_FALSE(enabled(d, "PBOK"));
        d.press("PBCANCEL");
    });
    EXPECT_FALSE(answerWritten());
}

TEST_F(HangerLineUpDialog, UsEditionShowsAndTakesFeetAndInches) {
    ole_->_XLUS = true;
    defaults_.values = {{"OXHANGER_LINEUP_OFFSET", Value(std::string("3.5"))}};
    const auto answer = open([](OXHANGERREFLINEUPDIALOG& d) {
        // Feet and inches stand either side of the colon: 3.5 feet are 3 feet 6 inches. On the way
        // back 2:6 becomes 2.5, written with six decimals.
        EXPECT_EQ(text(d, "SLEOFFSET"), "3:6");
        set(d, "SLEOFFSET", "2:6");
        // No hanger is chosen, so a click is needed to enable OK. The second click restores the
        // box.
        d.press("CBSTART");
        d.press("CBSTART");
        d.press("PBOK");
    });
    ASSERT_EQ(answer.parameters.size(), 8u);
    EXPECT_EQ(answer.parameters[2], "2.500000");
}

}  // namespace
}  // namespace tamo::raceways

// The method pick and edit dialogs, the 3D route profile and the 2D
// generation mode dialogs headless.
#include <QApplication>
#include <QDialog>

#include "app/ui/laterdialog.h"

#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/testdriver.h"
#include "raceways/dialogs/installmethoddialogs.h"
#include "raceways/installmethods.h"
#include "raceways/tests/vafixture.h"

namespace tamo::raceways {
namespace {

using va_test::VaEnv;

// Gives the property dialog its method list through the owner interface. The list is shared with
// the fixture, so a test can look at the same list after the dialog has ended and see whether it
// changed.
class VaDialogOwner : public cables::VASOWNER {
public:
    explicit VaDialogOwner(cables::VASPTR v) : vas(std::move(v)) {}
    cables::VASPTR OVAS() const override { return vas; }
    cables::VASPTR vas;
};

// The tests run against a project list of two methods: UP without a height and AP with the height
// 2.5. Codes come back padded to three characters ("UP "), so results are compared with the
// trailing space.
class MethodDialogs : public VaEnv {
protected:
    void SetUp() override {
        VaEnv::SetUp();
        writeTable({{"UP", "Unterputz"}, {"AP", "Aufputz", true, 2.5}});
        // Built after writeTable(), so the project's methods are in place whenever the list looks
        // for them.
        vas_ = std::make_shared<VAS>(project_.string(), false);
        owner_ = std::make_shared<VaDialogOwner>(vas_);
    }
    void TearDown() override {
        // The heights fake captures local variables of a test by reference. It has to go before
        // the next test runs, or a later call would reach variables that no longer exist. Tests
        // that registered no fake pass through here too.
        app::unregisterLaterDialog("OXHEIGHTDIALOG");
        VaEnv::TearDown();
    }
    std::string errorLine(gui::Dialog& d) { return d.get<gui::FixedText>("ERRMSG").caption(); }
    static void type(gui::Dialog& d, const char* field, const std::string& text) {
        d.get<gui::Edit>(field).setText(text);
    }

    std::shared_ptr<VAS> vas_;
    std::shared_ptr<VaDialogOwner> owner_;
};

// Items count from 1. Entry 1 stands for no method, AP is entry 2 and UP entry 3, although the
// table was written with UP first. Position therefore can't be taken from the table order.
TEST_F(MethodDialogs, PickPreselectsATrimmedCodeAndAnswersTheEmptyCodeForNoMethod) {
    VAPICKDIALOG d(nullptr, false, vas_, " UP ");
    auto& list = d.get<gui::ListBox>("LBVAS");
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemText(1), "<ohne Verlegungsart>");
    EXPECT_EQ(list.currentItemNo(), 3);
    png(d, "VAPICKDIALOG");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCVACODE, "UP ");

    // An unknown code falls back to entry 1, so OK without any choice turns "ZZ" into the empty
    // code. The list describes that code with the same words, without the angle brackets.
    VAPICKDIALOG none(nullptr, false, vas_, "ZZ");
    EXPECT_EQ(none.get<gui::ListBox>("LBVAS").currentItemNo(), 1);
    none.PBOK();
    EXPECT_EQ(none._XCVACODE, "");
    EXPECT_EQ(vas_->GETVADESCR(none._XCVACODE), "ohne Verlegungsart");
}

TEST_F(MethodDialogs, PropertyDialogRefusesBadInput) {
    struct Case {
        const char* code;
        const char* descr;
        const char* height;
        bool ticked;
        const char* message;
        const char* focus;  // the field the user is sent to; none while it is disabled
    };
    // Two pairs matter here. The height 1000 is refused with the box ticked and unticked, so the
    // text is checked even while its field is disabled; just the focus differs. The code " UP "
    // collides with the existing UP, so the comparison ignores outer spaces.
    const Case cases[] = {
        {"", "Neu", "", false, "Es wurde kein Code angegeben.", "SLECODE"},
        {"  ", "Neu", "", false, "Es wurde kein Code angegeben.", "SLECODE"},
        {"NE", " ", "", false, "Es wurde kein Kurztext angegeben.", "SLEDESCR"},
        {"NE", "Neu", "1000", true, "Ungueltiger Wert.", "SLEHEIGHT"},
        {"NE", "Neu", "1000", false, "Ungueltiger Wert.", nullptr},
        {"NE", "Neu", "abc", false, "Ungueltiger Wert.", nullptr},
        {" UP ", "Neu", "", false, "Code existiert bereits.", "SLECODE"},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case, in create mode and without a method, so no message or focus is
        // left over from the case before.
        VAPROPDIALOG d(nullptr, owner_, true, nullptr);
        type(d, "SLECODE", c.code);
        type(d, "SLEDESCR", c.descr);
        type(d, "SLEHEIGHT", c.height);
        // Ticked as a user does: the height field comes on with it.
        if (d.get<gui::Button>("CBHEIGHT").isChecked() != c.ticked) d.press("CBHEIGHT");
        d.show();
        // Qt reports hasFocus() just for a widget in the active window, so without this line the
        // focus checks below would fail even when the dialog sets the focus correctly.
        QApplication::setActiveWindow(d.window());
        // Away from the field the check sends the user to.
        d.get<gui::Edit>(c.focus && std::string(c.focus) == "SLECODE" ? "SLEDESCR" : "SLECODE").setFocus();
        d.PBOK();
        EXPECT_EQ(errorLine(d), c.message) << c.code << "/" << c.height;
        if (c.focus) EXPECT_TRUE(d.control(c.focus)->hasFocus()) << c.focus;
        EXPECT_FALSE(d.isEnded());
        // A refusal leaves the dialog open and hands out no method object.
        EXPECT_EQ(d._XOVA, nullptr);
    }
}

TEST_F(MethodDialogs, PropertyDialogCreatesAndEditsMethods) {
    VAPROPDIALOG create(nullptr, owner_, true, nullptr);
    EXPECT_EQ(create.caption(), "Verlegeart anlegen");
    EXPECT_FALSE(create.get<gui::Edit>("SLEHEIGHT").isEnabled());
    EXPECT_FALSE(create.get<gui::Button>("PBLEVEL").isEnabled());
    // The fields hold no more than the method keeps.
    type(create, "SLECODE", "DECKE");
    EXPECT_EQ(create.get<gui::Edit>("SLECODE").text(), "DEC");
    type(create, "SLEDESCR", "  Decke  ");
    create.get<gui::Button>("CBHEIGHT").press();  // ticking enables the height row at once
    EXPECT_TRUE(create.get<gui::Edit>("SLEHEIGHT").isEnabled());
    EXPECT_TRUE(create.get<gui::Button>("PBLEVEL").isEnabled());
    create.PBOK();
    ASSERT_NE(create._XOVA, nullptr);
    EXPECT_EQ(create._XSIRC, 0);
    EXPECT_EQ(create._XOVA->_XCCODE, "DEC");
    // Compared without outer spaces: the typed "  Decke  " has them, and the stored text may be
    // padded as the code is.
    EXPECT_EQ(common::trimSpaces(create._XOVA->_XCDESCR), "Decke");
    EXPECT_TRUE(create._XOVA->_XLHEIGHT);
    EXPECT_EQ(create._XOVA->_XFHEIGHT, 0.0);  // empty height with the box ticked

    // Editing keeps its own code; another method's code is refused.
    const auto ap = vas_->GETVA("AP");
    VAPROPDIALOG edit(nullptr, owner_, false, ap);
    EXPECT_EQ(edit.caption(), "Verlegeart editieren");
    EXPECT_EQ(edit.get<gui::Edit>("SLECODE").text(), "AP");
    EXPECT_EQ(edit.get<gui::Edit>("SLEDESCR").text(), "Aufputz");
    // The stored 2.5 is shown with two decimals.
    EXPECT_EQ(edit.get<gui::Edit>("SLEHEIGHT").text(), "2.50");
    EXPECT_TRUE(edit.get<gui::Button>("CBHEIGHT").isChecked());
    EXPECT_TRUE(edit.get<gui::Edit>("SLEHEIGHT").isEnabled());
    png(edit, "VAPROPDIALOG");
    // UP belongs to the other method, so OK is refused. The same dialog stays usable: the next
    // lines correct the code and press OK again.
    type(edit, "SLECODE", "UP");
    edit.PBOK();
    EXPECT_EQ(errorLine(edit), "Code existiert bereits.");
    // With its space trimmed this is the method's own code, which doesn't count as a duplicate. It
    // comes back in padded form as "AP ".
    type(edit, "SLECODE", " AP");
    type(edit, "SLEHEIGHT", "-3.25");
    edit.PBOK();
    ASSERT_NE(edit._XOVA, nullptr);
    EXPECT_EQ(edit._XOVA->_XFHEIGHT, -3.25);
    EXPECT_EQ(edit._XOVA->_XCCODE, "AP ");
    // The dialog changes no list.
    EXPECT_EQ(vas_->GETVA("AP"), ap);
}

TEST_F(MethodDialogs, CeilingButtonTakesTheStandardHeightAndCancelLeavesTheList) {
    std::vector<Value> seen;
    // Captured by reference, so setting it to 2 further down turns the same fake from an OK into a
    // cancel.
    std::int16_t status = 0;
    app::registerLaterDialog("OXHEIGHTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        seen = args;
        app::DialogOutcome out;
        out.status = status;
        // The height is part of the answer even when the status is 2. The field keeps 1.00 in the
        // second round because the dialog goes by the status and not by the presence of a result.
        out.results["_XCHEIGHT"] = Value("2.80");
        return out;
    });
    VAPROPDIALOG d(nullptr, owner_, false, vas_->GETVA("AP"));
    d.PBLEVEL();
    // The heights list takes the height it opens on as its only argument.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].textOr(), "2.50");
    EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "2.80");
    status = 2;
    type(d, "SLEHEIGHT", "1.00");
    d.PBLEVEL();
    EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "1.00");

    // A copy of the list's content, taken before the dialog runs, to compare with afterwards.
    const auto before = vas_->methods();
    // Has to be in place before SHOW(), which returns after this handler has pressed Cancel. The
    // code is changed first, so the test shows that a pending edit is dropped.
    gui::test::onDialog("VAPROPDIALOG", [](gui::Dialog& dlg) {
        dlg.get<gui::Edit>("SLECODE").setText("ZZ");
        dlg.press("PBCANCEL");
    });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d._XOVA, nullptr);
    EXPECT_EQ(vas_->methods(), before);
}

TEST_F(MethodDialogs, MethodDialogByNameAndPickDialogThroughTheCableManagersDoor) {
    // installInstallationMethods() replaces the process-wide cable links and registers dialogs by
    // name. The former links are kept here so they can be put back for other tests.
    const cables::VALINKS before = cables::valinks();
    installInstallationMethods();
    gui::test::onDialog("VAPROPDIALOG", [](gui::Dialog& dlg) {
        dlg.get<gui::Edit>("SLEDESCR").setText("Aufputz neu");
        dlg.press("PBOK");
    });
    // The arguments follow the dialog's constructor after the parent: owner, create flag, method.
    // The owner goes in as its interface type and the method inside a VAOBJECT, the wrapper the
    // result comes back in as well.
    const auto out = app::showLaterDialog("VAPROPDIALOG", 0,
                                          {Value(std::static_pointer_cast<cables::VASOWNER>(owner_)), Value(false),
                                           Value(std::make_shared<cables::VAOBJECT>(vas_->GETVA("AP")))});
    // The cable links' pick through the door: the dialog with the list and code given.
    gui::test::onDialog("VAPICKDIALOG", [](gui::Dialog& dlg) {
        EXPECT_EQ(dlg.get<gui::ListBox>("LBVAS").currentItemNo(), 2);
        dlg.get<gui::ListBox>("LBVAS").setCurrentItemNo(3);
        dlg.press("PBOK");
    });
    // Starts on AP, entry 2; the handler moves to entry 3, so "UP " in the result proves that the
    // choice, not the preselection, is answered.
    const cables::VAPICKRESULT picked = cables::valinks().pick(nullptr, false, vas_, "AP");
    gui::test::onDialog("VAPICKDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
    const cables::VAPICKRESULT cancelled = cables::valinks().pick(nullptr, false, vas_, "AP");
    // The global state is restored before the first ASSERT. A failing ASSERT leaves the test at
    // once and would otherwise leave the links and dialog names registered for the tests that
    // follow.
    cables::setValinks(before);
    app::unregisterLaterDialog("VAPROPDIALOG");
    cadlink::unregisterDialogClass("TR3DDIALOG");
    cadlink::unregisterDialogClass("CSSGEN2DDIALOG");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 0);
    const auto va = out->results.at("_XOVA").objectAs<cables::VAOBJECT>();
    ASSERT_TRUE(va && va->_XOVA);
    EXPECT_EQ(va->_XOVA->_XCCODE, "AP ");
    EXPECT_EQ(common::trimSpaces(va->_XOVA->_XCDESCR), "Aufputz neu");
    EXPECT_EQ(picked._XSIRC, 0);
    EXPECT_EQ(picked._XCVACODE, "UP ");
    // A cancelled pick also carries the empty code, which after OK means "no method". A caller has
    // to look at the status to tell the two apart.
    EXPECT_EQ(cancelled._XSIRC, 2);
    EXPECT_EQ(cancelled._XCVACODE, "");
}

// ---- 3D route profile

TEST_F(MethodDialogs, RouteProfileFirstOpeningAnswersTheDefaults) {
    TR3DDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::Edit>("SLEWIDTH").text(), "0.400");
    EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "0.100");
    EXPECT_TRUE(d.get<gui::Button>("RBRECT").isChecked());
    EXPECT_TRUE(d.get<gui::Button>("RBCENTER2D").isChecked());
    EXPECT_TRUE(d.get<gui::Button>("RBBOTTOM").isChecked());
    png(d, "TR3DDIALOG");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d.statusToSend(), "JOB");
    // The order is width, height, profile, plan position, axis position. The same letter can mean
    // different things by place: R is the rectangle in third place and the right side in fourth.
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"0.400", "0.100", "R", "C", "B"}));
    // OK also stores the answer, so the next opening starts from it.
    EXPECT_EQ(defaults_.values["TR3D_PROFILE"].textOr(), "R");
    EXPECT_EQ(defaults_.values["TR3D_WIDTH"].textOr(), "0.400");
}

TEST_F(MethodDialogs, RouteProfileOpensOnTheStoredCodesAndSendsTheTextAsTyped) {
    // The first three fields are the stored codes, the next three the buttons they should check,
    // and the last is the complete answer after the width was overwritten.
    struct Case {
        const char *profile, *plan, *axis;
        const char *rbProfile, *rbPlan, *rbAxis;
        std::vector<std::string> answer;
    };
    // Codes without a button of their own fall to one fixed choice per group: profile X checks
    // RBU, plan Q checks RBRIGHT, axis Q checks RBTOP. The answer then carries that button's
    // letter, so stored X, L, C goes out as U, L, C.
    const Case cases[] = {
        {"X", "L", "C", "RBU", "RBLEFT", "RBCENTER", {"abc", "0.100", "U", "L", "C"}},
        {"R", "Q", "Q", "RBRECT", "RBRIGHT", "RBTOP", {"abc", "0.100", "R", "R", "T"}},
    };
    for (const Case& c : cases) {
        // Replaces the whole map, which also drops the width "abc" stored by the case before. The
        // height is not set, so it comes from the default 0.100.
        defaults_.values = {
            {"TR3D_PROFILE", Value(c.profile)}, {"TR3D_CONSTRUCT2D", Value(c.plan)}, {"TR3D_CONSTRUCT", Value(c.axis)}};
        TR3DDIALOG d(nullptr, false);
        EXPECT_TRUE(d.get<gui::Button>(c.rbProfile).isChecked()) << c.profile;
        EXPECT_TRUE(d.get<gui::Button>(c.rbPlan).isChecked()) << c.plan;
        EXPECT_TRUE(d.get<gui::Button>(c.rbAxis).isChecked()) << c.axis;
        d.get<gui::Edit>("SLEWIDTH").setText("abc");
        d.PBOK();
        EXPECT_EQ(d.resultsToSend(), c.answer);
        EXPECT_EQ(defaults_.values["TR3D_WIDTH"].textOr(), "abc");
    }
}

// ---- 2D generation mode

TEST_F(MethodDialogs, GenerationModeOpensOnTheEditionsDefaultOrTheStoredMode) {
    // A nil stored value means that no mode has been saved yet; the edition then decides.
    struct Case {
        bool english;
        Value stored;
        const char* selected;
        const char* answer;
    };
    // Nothing stored gives mode 1, or 3 in the English edition. The out-of-range 7 opens on mode
    // 4, and a mode stored as the text "2" is accepted like a number.
    const Case cases[] = {
        {false, Value(), "RB2D", "1"},
        {true, Value(), "RB2DSIMPLE", "3"},
        {false, Value(7.0), "RB2DSIMPLEBMP", "4"},
        {false, Value("2"), "RB2DBMP", "2"},
    };
    for (const Case& c : cases) {
        // Set before the dialog is built, because the checked button is looked at right after
        // construction.
        setup_->_XLUK = c.english;
        defaults_.values.clear();
        if (!c.stored.isNil()) defaults_.values["CSS2DGEN_MODE"] = c.stored;
        CSSGEN2DDIALOG d(nullptr, false);
        EXPECT_TRUE(d.get<gui::Button>(c.selected).isChecked()) << c.selected;
        if (c.english) png(d, "CSSGEN2DDIALOG");
        d.PBOK();
        EXPECT_EQ(d.statusToSend(), "JOB");
        EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{c.answer}));
        // OK without a change writes the mode back.
        EXPECT_EQ(defaults_.values["CSS2DGEN_MODE"].numberOr(), tamo::num::leadingNumber(c.answer)) << c.answer;
    }
}

}  // namespace
}  // namespace tamo::raceways

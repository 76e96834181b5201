// The ZVEH catalogue's option dialog: the shown options, the bounds of the
// three numbers and what OK and "Abbruch" store.
#include "tender/textsources/zvehdialogs.h"

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QDialog>

#include "app/oydefaults.h"
#include "app/oysetup.h"
#include "common/value.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// Runs each test on the environment's own defaults store, with the GUI application ready and the
// dialog driver reset afterwards.
class ZvehOptionDialog : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // Qt needs its application object before the first widget is built.
        gui::ensureApplication();
    }
    void TearDown() override {
        // The handlers registered by the tests hold references to local variables that are gone by
        // now.
        gt::reset();
        TenderEnv::TearDown();
    }
    // The fallback text makes a missing entry visible: it equals none of the expected currencies.
    Value zvehStored(const char* tag) { return setup->_XODEFAULTS->GETDEFAULT(tag, Value("<none>")); }
};

// The options are saved before the dialog is built, and the fields are read without showing it, so
// the constructor must fill them. The time factor is not set here and appears as its default 1.00;
// numbers are shown with two decimals.
TEST_F(ZvehOptionDialog, ShowsTheStoredOptions) {
    ZVEHOPTIONS o;
    o._XCCUR = "DEM";
    o._XFBASEVAL = 42.5;
    o._XFFACTMAT = 1.25;
    o._XLTEXTWITHDATA = false;
    o.SAVE2DEFAULTS();
    ZVEHOPTIONDIALOG d(nullptr);
    EXPECT_EQ(d.get<gui::ComboBox>("CBCUR").currentValue(), "DEM");
    EXPECT_EQ(d.control("SLEBASEVAL")->caption(), "42.50");
    EXPECT_EQ(d.control("SLEFACTMAT")->caption(), "1.25");
    EXPECT_EQ(d.control("SLEFACTTIME")->caption(), "1.00");
    EXPECT_FALSE(d.get<gui::CheckBox>("CBTEXTWITHDATA").isChecked());
    EXPECT_EQ(d.control("ERRMSG")->caption(), "");
    EXPECT_EQ(d.resource().w, 250);
    EXPECT_EQ(d.resource().h, 96);
    // Set after the check for an empty message, just so that the picture includes an error line.
    d.ERRMSG("Ungültiger Wert für Stundenlohn (0,01 - 9999,99).");
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(d.savePng(dir + "/ZVEHOptionWIN.png"));
}

// Both limits are inclusive: 0.01 and 9999.99 pass for the wage, 0.01 and 99.99 for the factors,
// while 0, 10000 and 100 fail. Empty or non-numeric input counts as invalid. The last case has
// three wrong values and expects the wage error, so the wage is checked first.
TEST_F(ZvehOptionDialog, CheckInputBounds) {
    const char* wage = "Ungültiger Wert für Stundenlohn (0,01 - 9999,99).";
    const char* factor = "Ungültiger Wert für Faktor (0,01 - 99,99).";
    struct Case {
        const char *base, *mat, *time;
        const char* error;  // "" = accepted
        const char* focus;
    } cases[] = {
        {"0", "1", "1", wage, "SLEBASEVAL"},        {"10000", "1", "1", wage, "SLEBASEVAL"},
        {"", "1", "1", wage, "SLEBASEVAL"},         {"abc", "1", "1", wage, "SLEBASEVAL"},
        {"0.01", "1", "1", "", ""},                 {"9999.99", "99.99", "0.01", "", ""},
        {"30", "100", "1", factor, "SLEFACTMAT"},   {"30", "0", "1", factor, "SLEFACTMAT"},
        {"30", "1", "100", factor, "SLEFACTTIME"},  {"30", "1", "", factor, "SLEFACTTIME"},
        {"0", "100", "100", wage, "SLEBASEVAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + "/" + c.mat + "/" + c.time);
        // Shown, so that the focus can move.
        gt::onDialog("ZVEHOPTIONDIALOG", [&](gui::Dialog& shown) {
            // The driver hands over the base class, but CHECKINPUT belongs to the concrete dialog.
            // A cast of a reference throws if another dialog turns up.
            auto& d = dynamic_cast<ZVEHOPTIONDIALOG&>(shown);
            // A widget reports focus only while its window is the active one.
            QApplication::setActiveWindow(d.window());
            d.control("SLEBASEVAL")->setCaption(c.base);
            d.control("SLEFACTMAT")->setCaption(c.mat);
            d.control("SLEFACTTIME")->setCaption(c.time);
            EXPECT_EQ(d.CHECKINPUT(), std::string(c.error).empty());
            EXPECT_EQ(d.control("ERRMSG")->caption(), c.error);
            // Accepted input has an empty focus name, and then the focus is not checked.
            if (*c.focus) {
                EXPECT_TRUE(d.control(c.focus)->hasFocus());
            }
            // Ends the dialog, otherwise SHOW below would not return.
            d.press("PBCANCEL");
        });
        ZVEHOPTIONDIALOG d(nullptr);
        d.SHOW();
    }
}

TEST_F(ZvehOptionDialog, OkSavesTheFiveOptionsCancelNone) {
    // Cancel has to come first: both rounds share one store, and after OK the values EUR, 30.09
    // and 1.0 expected for Cancel would already be overwritten.
    for (const char* button : {"PBCANCEL", "PBOK"}) {
        SCOPED_TRACE(button);
        gt::onDialog("ZVEHOPTIONDIALOG", [&](gui::Dialog& d) {
            d.get<gui::ComboBox>("CBCUR").selectValue("DEM");
            d.control("SLEBASEVAL")->setCaption("45.5");
            d.control("SLEFACTMAT")->setCaption("1.1");
            d.control("SLEFACTTIME")->setCaption("2");
            d.get<gui::CheckBox>("CBTEXTWITHDATA").setChecked(false);
            d.press(button);
        });
        ZVEHOPTIONDIALOG d(nullptr);
        d.SHOW();
        const bool ok = std::string(button) == "PBOK";
        // The result is 0 after OK and 2 after Cancel.
        EXPECT_EQ(d._XSIRC, ok ? 0 : 2);
        EXPECT_EQ(zvehStored("ZVEH_CUR").textOr(""), ok ? "DEM" : "EUR");
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_BASEVAL").numberOr(0), ok ? 45.5 : 30.09);
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_FACTMAT").numberOr(0), ok ? 1.1 : 1.0);
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_FACTTIME").numberOr(0), ok ? 2.0 : 1.0);
        // The option is stored as a number, 0 for off. The fallback is -1, so a missing entry
        // can't be taken for either state.
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_TEXTWITHDATA").numberOr(-1), ok ? 0.0 : 1.0);
    }
}

TEST_F(ZvehOptionDialog, WrongInputKeepsTheDialogOpen) {
    std::string error;
    // Starts as true, so the check below also fails if the handler never ran.
    bool ended = true;
    gt::onDialog("ZVEHOPTIONDIALOG", [&](gui::Dialog& d) {
        d.control("SLEFACTMAT")->setCaption("100");
        d.press("PBOK");
        error = d.control("ERRMSG")->caption();
        // Read before Cancel is pressed, since that press ends the dialog and would hide whether
        // OK had already done so.
        ended = d.isEnded();
        d.press("PBCANCEL");
    });
    ZVEHOPTIONDIALOG d(nullptr);
    d.SHOW();
    EXPECT_EQ(error, "Ungültiger Wert für Faktor (0,01 - 99,99).");
    EXPECT_FALSE(ended);
    // The refused 100 was not stored; the factor is still the default.
    EXPECT_DOUBLE_EQ(zvehStored("ZVEH_FACTMAT").numberOr(0), 1.0);
}

}  // namespace

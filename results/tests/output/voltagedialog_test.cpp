// The voltage dialog before outputs in amperes and the stored voltages of
// the project: defaults, the input checks in their order, values that serve
// one output only.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <string>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "results/output/oxbs.h"
#include "results/output/voltagedialog.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::results;

namespace {

namespace vdrv = tamo::gui::test;

class VoltageDialogEnv : public oxm_test::OxmEnv {
protected:
    // The driver is reset before and after each test, so queued answers and handlers do not reach
    // the next one.
    void SetUp() override {
        OxmEnv::SetUp();
        vdrv::reset();
        vdrv::setActive(true);
    }
    void TearDown() override {
        vdrv::reset();
        OxmEnv::TearDown();
    }
    // Valid only after the base SetUp, since it goes through setup.
    app::OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    static std::string field(const VOLTAGEDIALOG& d, const char* name) { return d.get<gui::Edit>(name).text(); }
    static void enter(VOLTAGEDIALOG& d, const std::string& u1, const std::string& u3, const std::string& cosPhi) {
        d.get<gui::Edit>("SLE1PVOLTAGE").setText(u1);
        d.get<gui::Edit>("SLE3PVOLTAGE").setText(u3);
        d.get<gui::Edit>("SLE3PCOSPHI").setText(cosPhi);
    }
};

// SEEKDEFAULT answers 0 for a tag that is not stored and a positive number for one that is. The
// first call of GETVOLTAGE therefore not only reads the defaults but also stores them.
TEST_F(VoltageDialogEnv, FreshProjectShowsAndStoresTheDefaults) {
    for (const char* tag : {"1PVoltage", "3PVoltage", "3PCosPhi"}) ASSERT_EQ(store().SEEKDEFAULT(tag), 0) << tag;
    // The -1 would show up if GETVOLTAGE left one of the values untouched.
    double u1 = -1, u3 = -1, cosPhi = -1;
    EXPECT_TRUE(GETVOLTAGE(u1, u3, cosPhi));
    EXPECT_DOUBLE_EQ(u1, 230);
    EXPECT_DOUBLE_EQ(u3, 400);
    EXPECT_DOUBLE_EQ(cosPhi, 0.85);
    // The entries stay in the store with their texts.
    for (const auto& [tag, text] : {std::pair{"1PVoltage", "230"}, {"3PVoltage", "400"}, {"3PCosPhi", "0.85"}}) {
        ASSERT_GT(store().SEEKDEFAULT(tag), 0) << tag;
        // The fallback "x" differs from the expected texts, so an absent entry cannot pass for a
        // stored one.
        EXPECT_EQ(store().GETDEFAULT(tag, Value(std::string("x"))).textOr(), text) << tag;
    }

    // Declared before the dialog so that it is destroyed after it.
    QWidget owner;
    VOLTAGEDIALOG d(&owner, false);
    EXPECT_EQ(field(d, "SLE1PVOLTAGE"), "230");
    EXPECT_EQ(field(d, "SLE3PVOLTAGE"), "400");
    EXPECT_EQ(field(d, "SLE3PCOSPHI"), "0.85");
    EXPECT_EQ(d.window()->windowTitle().toStdString(), "Umrechnung [W] -> [A]");
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    d.show();
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/VoltageWIN.png"));
}

// Only two of the three values are stored; the voltage left out still comes back as its default
// 400.
TEST_F(VoltageDialogEnv, StoredValuesAreWhatGetVoltageReads) {
    EXPECT_TRUE(store().SETDEFAULT("1PVoltage", Value(std::string("240"))));
    EXPECT_TRUE(store().SETDEFAULT("3PCosPhi", Value(std::string("0.9"))));
    double u1 = 0, u3 = 0, cosPhi = 0;
    EXPECT_TRUE(GETVOLTAGE(u1, u3, cosPhi));
    EXPECT_DOUBLE_EQ(u1, 240);
    EXPECT_DOUBLE_EQ(u3, 400);
    EXPECT_DOUBLE_EQ(cosPhi, 0.9);
}

TEST_F(VoltageDialogEnv, ChecksInOrderWithTheFirstFailureReported) {
    const std::string voltage = "Ungültiger Wert für Spannung (1 - 100000)";
    const std::string cosPhi = "Ungültiger Wert für cos phi (0.01 - 1.0)";
    struct Case {
        std::string u1, u3, cosPhi;
        std::string message;  // empty: accepted
        const char* focus;
    };
    // The limits themselves pass, 1 and 100000 for the voltages and 0.01 and 1.0 for cos phi; 0,
    // 100001 and 1.01 just beyond them do not. Both voltages share one message, so the focus tells
    // which was refused: 230, 0, 5 names the voltage and goes to the second field, not to cos phi.
    const Case cases[] = {
        {"0", "400", "0.85", voltage, "SLE1PVOLTAGE"},
        {"100001", "400", "0.85", voltage, "SLE1PVOLTAGE"},
        {"230", "0", "0.85", voltage, "SLE3PVOLTAGE"},
        {"230", "100001", "0.85", voltage, "SLE3PVOLTAGE"},
        {"230", "400", "0", cosPhi, "SLE3PCOSPHI"},
        {"230", "400", "1.01", cosPhi, "SLE3PCOSPHI"},
        {"", "400", "0.85", voltage, "SLE1PVOLTAGE"},
        {"230", "400", "", cosPhi, "SLE3PCOSPHI"},
        {"abc", "400", "0.85", voltage, "SLE1PVOLTAGE"},
        // Two wrong fields: the first in the order is named.
        {"230", "0", "5", voltage, "SLE3PVOLTAGE"},
        {"1", "100000", "0.01", "", nullptr},
        {"100000", "1", "1.0", "", nullptr},
    };
    QWidget owner;
    for (const Case& c : cases) {
        // An accepted OK ends the dialog and a refused one leaves it filled, so each case starts
        // with its own.
        VOLTAGEDIALOG d(&owner, false);
        d.show();
        enter(d, c.u1, c.u3, c.cosPhi);
        const bool ok = d.CHECKINPUT();
        EXPECT_EQ(ok, c.message.empty()) << c.u1 << " " << c.u3 << " " << c.cosPhi;
        EXPECT_EQ(d.control("ERRMSG")->caption(), c.message) << c.u1 << " " << c.u3 << " " << c.cosPhi;
        if (c.focus) {
            // focusWidget names the field the window has chosen even while the window is not
            // active, which hasFocus would not.
            EXPECT_EQ(d.window()->focusWidget(), d.control(c.focus)->widget()) << c.focus;
        }
        // A refused OK leaves the dialog open and the values at 0.
        d.PBOK();
        // PBOK runs the checks itself, so the dialog ends exactly when CHECKINPUT passed.
        EXPECT_EQ(d.isEnded(), ok);
        if (!ok) {
            EXPECT_EQ(d._XF1PVOLTAGE, 0.0);
        }
    }
}

TEST_F(VoltageDialogEnv, ConfirmedValuesServeOneOutputOnly) {
    QWidget owner;
    {
        VOLTAGEDIALOG d(&owner, false);
        // Only this field is changed; the other two values come from the defaults shown.
        d.get<gui::Edit>("SLE1PVOLTAGE").setText("240");
        d.PBOK();
        ASSERT_TRUE(d.isEnded());
        EXPECT_EQ(d.endCode(), 0);
        EXPECT_DOUBLE_EQ(d._XF1PVOLTAGE, 240);
        EXPECT_DOUBLE_EQ(d._XF3PVOLTAGE, 400);
        EXPECT_DOUBLE_EQ(d._XF3PCOSPHI, 0.85);
    }
    // The confirmed 240 stayed in the first dialog's members. A new dialog reads the store, which
    // still holds 230.
    VOLTAGEDIALOG again(&owner, false);
    EXPECT_EQ(field(again, "SLE1PVOLTAGE"), "230");
    EXPECT_EQ(store().GETDEFAULT("1PVoltage", Value(std::string("x"))).textOr(), "230");
}

TEST_F(VoltageDialogEnv, CancelLeavesANonZeroResultAndNoValues) {
    QWidget owner;
    // Registered before SHOW, which runs the dialog until this handler presses cancel.
    vdrv::onDialog("VOLTAGEDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    VOLTAGEDIALOG d(&owner, false);
    d.SHOW();
    EXPECT_NE(d.endCode(), 0);
    EXPECT_EQ(d._XF1PVOLTAGE, 0.0);
    EXPECT_EQ(d._XF3PCOSPHI, 0.0);
}

}  // namespace

namespace {

// A new project's supply: the US edition's 120/208 V, stored with the
// project; the others keep the defaults' own 230/400 V. A panel without a
// voltage of its own is fed by it.
TEST_F(VoltageDialogEnv, ANewProjectGetsTheEditionsSupply) {
    struct Case {
        bool us;
        double u1, u3;
        std::pair<int, int> panel;
    };
    // The US case second: it overwrites what the first left in the store.
    for (const Case& c : {Case{false, 230, 400, {400, 230}}, Case{true, 120, 208, {208, 120}}}) {
        // The flag has to be set before the supply is stored, as that call picks the voltages by
        // it.
        setup->_XLUS = c.us;
        EXPECT_TRUE(storeEditionSupply(app::currentProjectDirectory()));
        double u1 = -1, u3 = -1, cosPhi = -1;
        EXPECT_TRUE(GETVOLTAGE(u1, u3, cosPhi));
        EXPECT_DOUBLE_EQ(u1, c.u1) << c.us;
        EXPECT_DOUBLE_EQ(u3, c.u3) << c.us;
        EXPECT_DOUBLE_EQ(cosPhi, 0.85) << c.us;
        // The pair has the higher voltage first, the other way round from u1 and u3. The 0 stands
        // for a panel without its own voltage, so the project's supply is returned: 208 and 120
        // for the US case.
        EXPECT_EQ(schedule::OXBS::voltages(0), c.panel) << c.us;
        // A panel with a voltage of its own ignores the stored supply: 480 divided by the root of
        // 3 is about 277.1, given as 277 in both editions.
        EXPECT_EQ(schedule::OXBS::voltages(480), (std::pair<int, int>{480, 277})) << c.us;
    }
    // Put back so the US setting does not outlast the test.
    setup->_XLUS = false;
}

}  // namespace

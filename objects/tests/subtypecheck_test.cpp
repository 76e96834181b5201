/*
 * Runs the contents of a subtype form through CHECKSUBTYPEINPUT and compares the verdict, the
 * field to focus and the message. The tests start from the input that valid() builds and change a
 * single value, so the result can be traced to that value. newItem tells the new-item form from
 * the edit form, which differ in what is checked. Whether sizes are metric or in feet and inches
 * depends on the application-wide setup object, which the last test installs and removes.
 */
#include "objects/subtypecheck.h"

#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"

namespace tamo::objects {
namespace {

// Sizes are texts as typed and count only while their enabled flag is set, so all three flags are
// switched on. The load keeps its initial value, which the edit form accepts.
SUBTYPEINPUT valid(bool newItem) {
    SUBTYPEINPUT in;
    in.newItem = newItem;
    in.shortcut = "CU";
    in.howMany = "1";
    in.stepSize = "1";
    in.type = "CU";
    in.size[0] = "1.2";
    in.size[1] = "0.6";
    in.size[2] = "2";
    in.sizeEnabled[0] = in.sizeEnabled[1] = in.sizeEnabled[2] = true;
    return in;
}

TEST(SubTypeCheck, FirstFailingFieldWinsWithItsMessage) {
    struct Case {
        const char* name;
        bool newItem;
        void (*change)(SUBTYPEINPUT&);
        SUBTYPEFIELD focus;
        const char* message;
    };
    // The messages are compared character by character, so their spelling here must match the
    // program's texts. A missing symbol reports SUBTYPEFIELD::NONE, a message without a field to
    // focus.
    const Case cases[] = {
        {"blank shortcut", false, [](SUBTYPEINPUT& in) { in.shortcut = "  "; }, SUBTYPEFIELD::SHORTCUT,
         "Ungueltiger Wert."},
        {"load too big", false, [](SUBTYPEINPUT& in) { in.load = "10000"; }, SUBTYPEFIELD::LOAD,
         "Ungültiger Wert (0.0 - 9999.99)."},
        {"count 0", true, [](SUBTYPEINPUT& in) { in.howMany = "0"; }, SUBTYPEFIELD::HOWMANY,
         "Ungültiger Wert für Anzahl (1-9999)."},
        {"count 10000", true, [](SUBTYPEINPUT& in) { in.howMany = "10000"; }, SUBTYPEFIELD::HOWMANY,
         "Ungültiger Wert für Anzahl (1-9999)."},
        {"step 1000", true, [](SUBTYPEINPUT& in) { in.stepSize = "1000"; }, SUBTYPEFIELD::STEPSIZE,
         "Ungültiger Wert für Schrittweite (1-999)."},
        {"symbol missing", false, [](SUBTYPEINPUT& in) { in.type = "SY"; }, SUBTYPEFIELD::NONE,
         "Es wurde keine Symbol gewählt."},
        {"height zero", false, [](SUBTYPEINPUT& in) { in.size[2] = "0"; }, SUBTYPEFIELD::Z,
         "Ungüliger Wert (0.001 - 99.999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SUBTYPEINPUT in = valid(c.newItem);
        c.change(in);
        auto r = CHECKSUBTYPEINPUT(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(SubTypeCheck, AcceptedEdges) {
    SUBTYPEINPUT edit = valid(false);
    // A blank load is allowed, and 9999.99 is still inside the range, while 10000 fails in the
    // table above.
    edit.load = "";
    EXPECT_TRUE(CHECKSUBTYPEINPUT(edit).ok);
    edit.load = "9999.99";
    EXPECT_TRUE(CHECKSUBTYPEINPUT(edit).ok);
    // The new-item form leaves the connected load alone.
    SUBTYPEINPUT add = valid(true);
    add.load = "viel";
    EXPECT_TRUE(CHECKSUBTYPEINPUT(add).ok);
    // Disabled sizes are not checked.
    SUBTYPEINPUT off = valid(false);
    off.size[0] = "0";
    off.sizeEnabled[0] = false;
    EXPECT_TRUE(CHECKSUBTYPEINPUT(off).ok);
}

// The US edition takes the sizes in feet and inches.
TEST(SubTypeCheck, SizesInFeetAndInchesInTheUsEdition) {
    // The US limits are not the metric ones converted. 1/64 inch is about 0.0004 m, below the
    // metric minimum of 0.001, and passes; 100 feet are 30.48 m, well below the metric maximum of
    // 99.999, and fail. The colon form is refused outside the US edition.
    struct Case {
        bool us;
        const char* x;
        bool ok;
    } cases[] = {{true, "1:6", true},
                 {true, "0:0 1/64", true},
                 {true, "100:0", false},
                 {false, "1:6", false},
                 {false, "1.5", true}};
    app::OYSETUP setup("MVLT.INI", "NET");
    app::setAppObject(&setup);
    // This switch is kept outside the setup object, so it is set explicitly and the cases differ
    // in _XLUS alone.
    app::setUsMetricSwitch(false);
    for (const Case& c : cases) {
        setup._XLUS = c.us;
        SUBTYPEINPUT in = valid(false);
        in.size[0] = c.x;
        const auto r = CHECKSUBTYPEINPUT(in);
        EXPECT_EQ(r.ok, c.ok) << c.us << " " << c.x;
        if (!c.ok) {
            EXPECT_EQ(r.focus, SUBTYPEFIELD::X) << c.x;
        }
    }
    // The setup is a local variable; without this the application-wide pointer would outlive it
    // and later tests would reach a destroyed object.
    app::setAppObject(nullptr);
}

}  // namespace
}  // namespace tamo::objects

// Damaged files and wrong values give FALSE, -1 or the default, never an exception.
#include <climits>
#include <limits>

#include "app/tests/settings_testenv.h"
#include "app/values/cpmap.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "app/values/ukphase.h"
#include "app/values/usunits.h"
#include "common/strings.h"

using namespace tamo::app;
using namespace settings_test;

namespace {
class BadInput : public SettingsEnv {};

// The explicit length is needed because the text starts with a zero byte, where a plain C string
// would end. Broken headers, an open quote and a run of 5000 characters come before two
// well-formed sections, so a reader has to get past the damage to find them.
const std::string kGarbage = std::string("\0\xff\xfe[\x01]\r\n==\r\n[S\r\nK=\"\r\n", 19) + std::string(5000, 'z') +
                             "\n[CAD]\nVersion=99999999999999\nLT=maybe\n[Rounding]\nDecimals=-7\n";
}  // namespace

TEST_F(BadInput, DamagedSettingsFilesReadAsDefaults) {
    writeAll(ini / "G.INI", kGarbage);
    OYINIFILE g("G.INI");
    // LT=maybe is present, so the default of true does not apply and the unknown word counts as
    // false. The header "[S" is never closed and yields no entries.
    EXPECT_NO_THROW({
        EXPECT_EQ(g.GETINTVALUE("none", "K", 3), 3);
        EXPECT_EQ(g.GETINTVALUE("CAD", "Version", 3), INT_MAX);  // clamped, no overflow
        EXPECT_FALSE(g.GETBOOLVALUE("CAD", "LT", true));
        EXPECT_EQ(g.GETSTRINGVALUE("x", "y", "d"), "d");
        EXPECT_EQ(g.GETCOLLECTION("S").size(), 0u);
    });
    // A folder in place of the file.
    std::filesystem::create_directories(ini / "DIR.INI");
    OYINIFILE d("DIR.INI");
    EXPECT_NO_THROW(EXPECT_EQ(d.GETINTVALUE("S", "K", -1), -1));
    // Reading from a folder gives the default, while writing to it has to report failure.
    EXPECT_NO_THROW(EXPECT_FALSE(d.PUTDATA("S", "K", "v")));
}

TEST_F(BadInput, SettingsObjectOnDamagedFiles) {
    writeAll(temp / "MVLT_STARTUP.INI", kGarbage);
    writeAll(ini / "MVLT.INI", kGarbage);
    OYSETUP s("MVLT.INI", "NET");
    setIniDirectory(ini.string());
    EXPECT_NO_THROW(s.SETUP());
    EXPECT_EQ(s.CBIN(), "");
    EXPECT_NO_THROW(s.CARXNAME());
    EXPECT_NO_THROW(s.ROUND(1.5));
    EXPECT_NO_THROW({
        OXDSETUP ws(OYSETUP::startupFile());
        ws.SETUP();
    });
    EXPECT_NO_THROW(CP());
}

TEST_F(BadInput, ChecksAndConvertersRefuseQuietly) {
    // The integer check must refuse each of these, the row of nines because it is too large for
    // any integer type. The other calls just have to return, so their results are left open.
    for (const char* t : {"\xff\xfe", "--5", "1..2", "\t", "9999999999999999999999999", "-.-"}) {
        EXPECT_NO_THROW(CHECK_REAL_INPUT(t, 0, 10, false, false)) << t;
        EXPECT_FALSE(CHECK_INTEGER_INPUT(t, 0, 10, false)) << t;
        EXPECT_NO_THROW(OXVAL(t));
        EXPECT_NO_THROW(tamo::app::UKPHASE().INITDATA(t));
    }
    OYSETUP setup("MVLT.INI", "NET");
    setup.CLICENSE("US");
    setAppObject(&setup);
    tamo::app::USUNITS u;
    for (const char* t : {"", ":", ";;", "5:6 /", "5:6 1/-0", "::", "5:6 1/2/3", "\xff:1"}) {
        EXPECT_NO_THROW(u.CVIMP2DEC(t));
        const double v = u.VAL(t);
        // _XSIRC tells how the conversion went: anything but 0 obliges VAL to answer 0. Texts that
        // do convert are not checked for their value.
        if (u._XSIRC != 0) {
            EXPECT_EQ(v, 0.0) << t;
        }
    }
    // A fraction with a zero denominator is answered with -1 and not divided.
    u.CVIMP2DEC("5:6 1/0");
    EXPECT_EQ(u._XSIRC, -1);
    // Neither 1e300 nor NaN can be turned into a whole number of any integer type, so the
    // conversion has to cope before it splits the value.
    EXPECT_NO_THROW(u.CVDEC2IMP(1e300));
    EXPECT_NO_THROW(u.CVDEC2IMP(std::numeric_limits<double>::quiet_NaN()));
}

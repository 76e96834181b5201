/*
 * Checks the mapping between a display folder and the folder that holds its database files. With
 * separation off, paths come back unchanged; with it on, the database side lies in a _mvlt
 * subfolder. A document management directory takes the place of that subfolder, and the display
 * path is then remembered outside the object for the way back.
 */
#include "app/values/cpmap.h"

#include "app/tests/settings_testenv.h"

using namespace tamo::app;
using namespace settings_test;

namespace {

class PathMapping : public SettingsEnv {
protected:
    CP make(bool separated) {
        // The setting has to be on disk and the cache cleared before the object is built, or it
        // could still see the value of an earlier call.
        writeAll(ini / "MVLT.INI", std::string("[MVLT Settings]\r\nDBSep=") + (separated ? "1" : "0") + "\r\n");
        tamo::profile::clearCache();
        return CP();
    }
};

}  // namespace

TEST_F(PathMapping, SeparationOffMapsToItself) {
    const CP cp = make(false);
    EXPECT_FALSE(cp._XLACTIVE);
    for (const char* p : {"/p/A.DB", "C:\\P\\A.DB", ""}) {
        EXPECT_EQ(cp.DSP2DB(p), p);
        EXPECT_EQ(cp.DB2DSP(p), p);
        EXPECT_EQ(cp.DSP2DBFILE(p), p);
        EXPECT_EQ(cp.DB2DSPFILE(p), p);
    }
}

TEST_F(PathMapping, SeparationOnWithoutDocumentManagement) {
    const CP cp = make(true);
    ASSERT_TRUE(cp._XLACTIVE);
    // A pointer to the method in each row lets one table cover all four directions. The added
    // separator follows the style of the path. DB2DSP drops the last folder whatever its name, so
    // "/proj/abcde" gives "/proj", whereas DB2DSPFILE looks for _mvlt in any letter case and
    // leaves a path without it alone.
    struct Case {
        std::string (CP::*op)(const std::string&) const;
        const char* in;
        const char* out;
    } cases[] = {
        {&CP::DSP2DB, "/p", "/p/_mvlt"},
        {&CP::DSP2DB, "/p/", "/p/_mvlt"},
        {&CP::DSP2DB, "C:\\P", "C:\\P\\_mvlt"},
        {&CP::DSP2DB, "C:\\P\\", "C:\\P\\_mvlt"},
        {&CP::DB2DSP, "/p/_mvlt", "/p"},
        {&CP::DB2DSP, "C:\\P\\_mvlt", "C:\\P"},
        {&CP::DB2DSP, "/proj/abcde", "/proj"},  // the path is not examined
        {&CP::DB2DSP, "/abc", ""},
        {&CP::DSP2DBFILE, "/p/A.DB", "/p/_mvlt/A.DB"},
        {&CP::DSP2DBFILE, "C:\\P\\A.DB", "C:\\P\\_mvlt\\A.DB"},
        {&CP::DSP2DBFILE, "A.DB", "A.DB"},
        {&CP::DB2DSPFILE, "/p/_MVLT/A.DB", "/p/A.DB"},
        {&CP::DB2DSPFILE, "/p/_mvlt/a.db", "/p/a.db"},
        {&CP::DB2DSPFILE, "C:\\P\\_Mvlt\\A.DB", "C:\\P\\A.DB"},
        {&CP::DB2DSPFILE, "/x_mvlt/p/_mvlt/A.DB", "/x_mvlt/p/A.DB"},  // the last occurrence
        {&CP::DB2DSPFILE, "/p/A.DB", "/p/A.DB"},
        {&CP::DB2DSPFILE, "/p_mvlt", "/p"},
    };
    for (const auto& c : cases) EXPECT_EQ((cp.*c.op)(c.in), c.out) << c.in;
}

TEST_F(PathMapping, SeparationOnWithDocumentManagementDirectory) {
    const CP cp = make(true);
    // Set after the object was built and still effective, so the directory is not fixed at
    // construction.
    setDmsDatabaseDirectory("/vault/db/");
    // This call also stores its argument as the remembered path, although the method is const.
    // DB2DSP below depends on it: it ignores "/anything" and returns the stored path.
    EXPECT_EQ(cp.DSP2DB("/work/School"), "/vault/db/");
    EXPECT_EQ(rememberedDisplayPath(), "/work/School");
    EXPECT_EQ(cp.DB2DSP("/anything"), "/work/School");
    EXPECT_EQ(cp.DSP2DBFILE("/work/School/plan.dwg"), "/vault/db/plan.dwg");  // the name is kept as it is
    // A separator at the end of the remembered path must not be doubled when the file name is
    // added.
    setRememberedDisplayPath("/work/School/");
    EXPECT_EQ(cp.DB2DSPFILE("/vault/db/plan.dwg"), "/work/School/plan.dwg");
}

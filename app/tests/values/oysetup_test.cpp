/*
 * Checks the settings object OYSETUP, the workspace object OXDSETUP and the free functions around
 * them by writing small INI files into a temporary installation and comparing what the getters
 * return. A typical test writes its files, builds the object, picks a licence key with CLICENSE
 * and then calls SETUP, because the section that SETUP reads is named after the key and the
 * environment. The INI directory, command line, application object and settings links are
 * program-wide state set through free functions, so a test sets the ones it relies on before the
 * call that needs them.
 */
#include "app/values/oysetup.h"

#include <deque>

#include "app/tests/settings_testenv.h"
#include "common/debuglinks.h"
#include "common/findfile.h"

using namespace tamo::app;
using namespace settings_test;

namespace {

class Setup : public SettingsEnv {
protected:
    // The startup file goes into the temp folder and the main file into the ini folder, so the two
    // never overwrite each other and a test can tell which one supplied a value.
    void writeStartup(const std::string& text) { writeAll(temp / "MVLT_STARTUP.INI", text); }
    void writeMain(const std::string& text) { writeAll(ini / "MVLT.INI", text); }
    // The constructor takes the INI directory from the program file; the
    // tests put it into their temporary installation.
    std::unique_ptr<OYSETUP> make(const std::string& env = "NET") {
        auto s = std::make_unique<OYSETUP>("MVLT.INI", env);
        // This has to follow the construction: a directory set earlier would be replaced by the
        // constructor's own.
        setIniDirectory(ini.string());
        return s;
    }
};

// Stands in for the user interface: it keeps only the last message box but every debug line in
// order, so a test can check both the count and the sequence of traces.
struct RecordingLinks : SettingsLinks {
    std::string text, caption;
    unsigned style = 0;
    int messageBox(const std::string& t, const std::string& c, unsigned s) override {
        text = t;
        caption = c;
        style = s;
        return 1;
    }
    std::vector<std::string> trace;
    void debugOutput(const std::string& line) override { trace.push_back(line); }
};

// Timer clock played by the test.
class ClockedSetup : public OYSETUP {
public:
    using OYSETUP::OYSETUP;
    // Readings in the order they are handed out; each clock call uses up one.
    std::deque<double> times;

protected:
    double secondsSinceMidnight() const override {
        // The overridden method is const, yet reading the clock has to consume an entry, hence the
        // cast. An empty queue reads as 0 instead of failing.
        auto& t = const_cast<std::deque<double>&>(times);
        const double v = t.empty() ? 0 : t.front();
        if (!t.empty()) t.pop_front();
        return v;
    }
};

}  // namespace

TEST_F(Setup, ConstructorDefaults) {
    auto s = make();
    EXPECT_EQ(s->CLICENSE(), "TYSOFT");
    EXPECT_EQ(s->CAPPLICATIONNAME(), "MVLT Database Server");
    EXPECT_EQ(s->SIAPPLICATIONTYPE(), OYSETUP::KTAMOCADPLUS);
    EXPECT_EQ(s->CLICENSEPROMPTSUFFIX(), "");
    EXPECT_TRUE(s->_XODEFAULTS != nullptr);
    EXPECT_FALSE(s->_XLUK || s->_XLUS || s->_XLTRANSLATE);
    s->SETKXTYPE();
    EXPECT_EQ(s->SIAPPLICATIONTYPE(), OYSETUP::KKALKUMAX);
}

// Keys are compared with their case: "US" raises all three flags while "us" raises none. The
// prompt suffix is " - " plus the key for every row but KTYSOFT, which gets none.
TEST_F(Setup, EditionFlagTable) {
    struct Case {
        const char* key;
        bool uk, translate, us;
        const char* suffix;
    } cases[] = {
        {"US", true, true, true, " - US"},
        {"USMETRIC", true, true, true, " - USMETRIC"},
        {"UK", true, true, false, " - UK"},
        {"DE_EN", false, true, false, " - DE_EN"},
        {"DE_ENX", false, true, false, " - DE_ENX"},
        {"us", false, false, false, " - us"},
        {"DE", false, false, false, " - DE"},
        {OYSETUP::KORXGTE, false, false, false, " - ORX-GTE"},
        {OYSETUP::KZUV, false, false, false, " - ZUV"},
        {OYSETUP::KTYSOFT, false, false, false, ""},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh object, since flags raised by an earlier key would still be set.
        auto s = make();
        s->CLICENSE(c.key);
        EXPECT_EQ(s->_XLUK, c.uk) << c.key;
        EXPECT_EQ(s->_XLTRANSLATE, c.translate) << c.key;
        EXPECT_EQ(s->_XLUS, c.us) << c.key;
        EXPECT_EQ(s->CLICENSEPROMPTSUFFIX(), c.suffix) << c.key;
        // The section name joins the key, "_DIRECTORY_" and the environment, here the "NET" that
        // make() passes by default: "US" gives "US_DIRECTORY_NET".
        EXPECT_EQ(s->directorySection(), std::string(c.key) + "_DIRECTORY_NET") << c.key;
    }
    // The flags are only ever set.
    auto s = make();
    // "US" raises all three flags; "DE" raises none itself but replaces the key, so afterwards the
    // key and the flags come from different calls.
    s->CLICENSE("US");
    s->CLICENSE("DE");
    EXPECT_TRUE(s->_XLUS && s->_XLUK && s->_XLTRANSLATE);
    EXPECT_EQ(s->CLICENSE(), "DE");
}

// A given environment wins over the command line. Only an empty one lets the "-local" switch
// decide, in any letter case, and without the switch the result is "NET".
TEST_F(Setup, NetworkModeFromCommandLine) {
    struct Case {
        const char* cmd;
        const char* given;
        const char* env;
    } cases[] = {
        {"tamocad", "", "NET"},           {"tamocad -local", "", "LOCAL"}, {"tamocad -LoCaL", "", "LOCAL"},
        {"tamocad -local", "NET", "NET"}, {"tamocad", "LOCAL", "LOCAL"},
    };
    for (const auto& c : cases) {
        setCommandLine(c.cmd);
        OYSETUP s("MVLT.INI", c.given);
        EXPECT_EQ(s.CENV(), c.env) << c.cmd << "/" << c.given;
    }
    setCommandLine("tamocad -LOCAL");
    auto s = make("");
    s->CLICENSE("US");
    EXPECT_EQ(s->directorySection(), "US_DIRECTORY_LOCAL");
}

TEST_F(Setup, SetupReadsBothFilesAndDerivesDirectories) {
    // Both files use the same section name. BIN and DATA come from the startup file, PROJECTS and
    // the program options from the main file.
    writeStartup("[US_DIRECTORY_LOCAL]\r\nBIN=/opt/tc/bin\r\nDATA=/opt/tc/data\r\n");
    writeMain(
        "[US_DIRECTORY_LOCAL]\r\nPROJECTS=/srv/projects\r\n[CAD]\r\nVersion=16\r\nLT=1\r\nCADEXE=acad -x\r\n"
        "[Rounding]\r\nDecimals=3\r\n[MVLT Settings]\r\nStartUpDelay=5\r\n[DEBUG]\r\nDebugMsg=1\r\n"
        "[Excel]\r\nVisible=0\r\n");
    auto s = make("LOCAL");
    s->CLICENSE("US");
    s->SETUP();
    EXPECT_EQ(s->CBIN(), "/opt/tc/bin");
    EXPECT_EQ(s->CDATA(), "/opt/tc/data");
    EXPECT_EQ(s->CPROJECTS(), "/srv/projects");
    EXPECT_EQ(s->CVARIVO(), "/srv/projects");
    EXPECT_EQ(s->SIACADVER(), 16);
    EXPECT_TRUE(s->LLT());
    EXPECT_EQ(s->CACADCOMMAND(), "acad -x");
    EXPECT_EQ(s->SIDECIMALS(), 3);
    EXPECT_EQ(s->SISTARTUPDELAY(), 5);
    EXPECT_TRUE(s->LDEBUGMSG());
    EXPECT_FALSE(s->LERRHANDLEROFF());
    EXPECT_FALSE(s->_XLXLVISIBLE);
    // With Decimals=3 the value is 1234.51 thousandths, which rounds to 1235 and so to 1.235.
    EXPECT_DOUBLE_EQ(s->ROUND(1.23451), 1.235);
    // Defaults for the optional directories; the user-preference directory is published.
    EXPECT_EQ(s->CPROF(), "/opt/tc/data/METADATA");
    // No HOMEPREFS entry was written, so the preference directory falls back to the INI directory
    // and the user file coincides with the main file.
    EXPECT_EQ(userPrefDirectory(), ini.string());
    EXPECT_EQ(s->CUSERINIFILE(), (ini / "MVLT.INI").string());
    EXPECT_EQ(s->CINIFILE(), (ini / "MVLT.INI").string());

    // None of these folders has an entry of its own: they are built from DATA or BIN plus a fixed
    // name, and the CAD-dependent ones carry the prefix "AC_". Version 16 has its own ARX name but
    // shares the menu name of version 15.
    struct Dir {
        std::string got;
        const char* expect;
    } dirs[] = {
        {s->CSOFT2(), "/opt/tc/data/METADATA"},
        {s->CPROTO(), "/opt/tc/data/SEED"},
        {s->CIN(), "/opt/tc/data/RES"},
        {s->CILIB(), "/opt/tc/data/SYMLIBS"},
        {s->CDAT(), "/opt/tc/data/DAT"},
        {s->CZUVSYM(), "/opt/tc/data/ZUVSYM"},
        {s->CBIN25(), "/opt/tc/bin/SERVERAPP/BIN"},
        {s->CRES(), "/opt/tc/bin/SERVERAPP/RES"},
        {s->CHELPFILE(), "/opt/tc/data/METADATA/OXR4.HLP"},
        {s->C1P(), "/opt/tc/data/AC_Schaltbilder_1P"},
        {s->C3P(), "/opt/tc/data/AC_Schaltbilder_3P"},
        {s->CIN_SLD(), "/opt/tc/data/AC_IN_SLD"},
        {s->CTB(), "/opt/tc/data/AC_TB"},
        {s->CMNU(), "/opt/tc/bin/AC_MNU"},
        {s->CLSP(), "/opt/tc/bin/AC_LSP"},
        {s->CDLG(), "/opt/tc/bin/AC_DLG"},
        {s->CMNUNAME(), "/opt/tc/bin/AC_MNU/OX4R2K"},
        {s->CARXNAME(), "OX4R2K4"},
        {s->CMNUEXTENSION(), ".MNU"},
        {s->CCADCOMMAND(), "acad -x"},
        {s->CCADEXTENSION(), ".DWG"},
        {s->CSLDEXTENSION(), ".SLD"},
        {s->COLDINIFILE(), "OXCOMP.INI"},
        {s->CCAEFCADCOMMAND(), "/opt/tc/bin/F4_DLL_CAE/_CAEFCAD.EXE"},
        {s->CFCAD_DLL_KX(), "/opt/tc/bin/F4_DLL_KX"},
        {s->CFCAD_MNU(), "/opt/tc/bin/F4_MNU"},
        {s->CTEMP(), temp.c_str()},
    };
    for (const auto& d : dirs) EXPECT_EQ(d.got, d.expect);

    // Excel visibility is written back at every start.
    EXPECT_NE(readAll(ini / "MVLT.INI").find("Visible=0"), std::string::npos);

    // Changing the CAD system takes effect without another SETUP, so the getters work out prefix,
    // extensions and names when asked. The CADEXE entry read before is no longer returned as the
    // command.
    s->SICADSYSTEM(OYSETUP::KRUNNINGONFCAD);
    EXPECT_EQ(s->CCADPATHPREFIX(), "F4_");
    EXPECT_EQ(s->C1P(), "/opt/tc/data/F4_Schaltbilder_1P");
    EXPECT_EQ(s->CCADEXTENSION(), ".FLX");
    EXPECT_EQ(s->CSLDEXTENSION(), ".WMF");
    EXPECT_EQ(s->CCADCOMMAND(), "");
    EXPECT_EQ(s->COLDINIFILE(), "OXF.INI");
}

// Version 21 takes the same names as 15 and differs only in its drawing extension.
TEST_F(Setup, CadVersionNames) {
    struct Case {
        int version;
        const char* arx;
        const char* mnu;
        const char* ext;
    } cases[] = {
        {14, "OX4R14", "OX4R14", ".DWG"},
        {15, "OX4R2K", "OX4R2K", ".DWG"},
        {16, "OX4R2K4", "OX4R2K", ".DWG"},
        {21, "OX4R2K", "OX4R2K", ".DGN"},
    };
    for (const auto& c : cases) {
        writeMain("[CAD]\r\nVersion=" + std::to_string(c.version) + "\r\n");
        // Each round rewrites the same file, so the cached profile is dropped before the next
        // object reads it; otherwise an earlier version number could be returned.
        tamo::profile::clearCache();
        auto s = make();
        s->SETUP();
        EXPECT_EQ(s->CARXNAME(), c.arx) << c.version;
        // No startup file exists, so BIN is empty and the path starts with the slash that joins
        // the folder name.
        EXPECT_EQ(s->CMNUNAME(), std::string("/AC_MNU/") + c.mnu) << c.version;
        EXPECT_EQ(s->CCADEXTENSION(), c.ext) << c.version;
    }
}

// Missing entries are no error: numbers take their defaults and a derived folder shrinks to its
// fixed part, "/METADATA".
TEST_F(Setup, MissingFilesGiveDefaults) {
    auto s = make();
    s->CLICENSE("US");
    s->SETUP();
    EXPECT_EQ(s->CBIN(), "");
    EXPECT_EQ(s->CSOFT2(), "/METADATA");
    EXPECT_EQ(s->SIDECIMALS(), 2);
    EXPECT_EQ(s->SIACADVER(), 0);
    EXPECT_TRUE(s->_XLXLVISIBLE);
    EXPECT_EQ(s->CVARIVO(), "");
    // SETUP writes the visibility even though the test never created a main file.
    EXPECT_NE(readAll(ini / "MVLT.INI").find("Visible=1"), std::string::npos);
}

TEST_F(Setup, ProfileAndHomePrefsFromStartupFile) {
    // The section carries the default key TYSOFT because CLICENSE is not called. PROFILE takes
    // precedence over the DATA/METADATA default, and HOMEPREFS moves the user's INI file.
    writeStartup("[TYSOFT_DIRECTORY_NET]\r\nDATA=/d\r\nPROFILE=/p\r\nHOMEPREFS=/home/u\r\n");
    auto s = make();
    s->SETUP();
    EXPECT_EQ(s->CPROF(), "/p");
    EXPECT_EQ(userPrefDirectory(), "/home/u");
    EXPECT_EQ(s->CUSERINIFILE(), "/home/u/MVLT.INI");
}

TEST_F(Setup, ProjectRootAssignmentIsWritten) {
    auto s = make();
    // Assigning works without SETUP: the new root is returned by the getter and stored under
    // PROJECTS in the section for the current key and environment.
    EXPECT_TRUE(s->CVARIVO(std::string("/srv/p")));
    EXPECT_EQ(s->CVARIVO(), "/srv/p");
    EXPECT_NE(readAll(ini / "MVLT.INI").find("[TYSOFT_DIRECTORY_NET]"), std::string::npos);
    EXPECT_NE(readAll(ini / "MVLT.INI").find("PROJECTS=/srv/p"), std::string::npos);
    // The parent of this directory becomes a plain file on the next line, so no INI file can be
    // written below it and the assignment has to report false.
    setIniDirectory((root / "nofolder" / "below").string());
    writeAll(root / "nofolder", "file");
    EXPECT_FALSE(s->CVARIVO(std::string("/x")));
}

// The name is the last path component, with either slash or backslash as separator, and
// "UNDEFINED" while no project directory is set.
TEST_F(Setup, ProjectName) {
    auto s = make();
    EXPECT_EQ(s->CPROJECTNAME(), "UNDEFINED");
    setCurrentProjectDirectory("/srv/PROJECTS/SCHOOL");
    EXPECT_EQ(s->CPROJECTNAME(), "SCHOOL");
    setCurrentProjectDirectory("C:\\PROJECTS\\SCHOOL");
    EXPECT_EQ(s->CPROJECTNAME(), "SCHOOL");
}

TEST_F(Setup, ManagedWorkspace) {
    writeStartup(
        "[TYSOFT_DIRECTORY_NET]\r\nDATA=/d\r\n[VAULTKEEPER]\r\nMVLT_DETAILED_CFG=1\r\n"
        "MVLT_MWS_METADATA=/mws/meta\r\nMVLT_MWS_RES=/mws/res\r\nMVLT_MWS_SYMLIBS=/mws/sym\r\n"
        "MVLT_MWS_CSS=/mws/css\r\nMVLTDIR_LOCALSETTINGSFOLDER=/local/\r\n");
    auto s = make();
    s->SETUP();
    setAppObject(s.get());
    OXDSETUP ws(OYSETUP::startupFile());
    ws.SETUP();
    // From here on the getters of the settings object answer with the workspace's folders instead
    // of those derived from DATA.
    setWorkspaceSetup(&ws);
    EXPECT_TRUE(ws._XLACTIVE);
    EXPECT_EQ(s->CPROF(), "/mws/meta");
    EXPECT_EQ(s->CSOFT2(), "/mws/meta");
    EXPECT_EQ(s->CIN(), "/mws/res");
    EXPECT_EQ(s->CILIB(), "/mws/sym");
    EXPECT_EQ(s->CPROTO(), "");  // no fallback to the data directory
    EXPECT_EQ(ws._XCMVLT_MWS_CSS, "/mws/css");
    EXPECT_EQ(ws._XCMVLT_MWS_IES, "");
    EXPECT_TRUE(ws.LOCALSETTINGSFOLDERACTIVE());
    // The configured folder already ends in a slash, and the joined path does not double it.
    EXPECT_EQ(ws.GETMVLTINIFILE(), "/local/MVLT.INI");
}

TEST_F(Setup, InactiveWorkspaceDefaults) {
    writeStartup("[TYSOFT_DIRECTORY_NET]\r\nDATA=/d\r\n[VAULTKEEPER]\r\nMVLT_MWS_METADATA=/ignored\r\n");
    auto s = make();
    s->SETUP();
    // The workspace fills its defaults from the data directory of the application object, so that
    // object must be set up and installed before ws.SETUP() runs.
    setAppObject(s.get());
    OXDSETUP ws(OYSETUP::startupFile());
    EXPECT_TRUE(ws.SETUP());
    setWorkspaceSetup(&ws);
    EXPECT_FALSE(ws._XLACTIVE);
    // MVLT_DETAILED_CFG is absent here, the workspace stays inactive and the METADATA entry is not
    // taken over.
    EXPECT_EQ(ws._XCMVLT_MWS_METADATA, "");
    EXPECT_EQ(ws._XCMVLT_MWS_IES, "/d/METADATA/IES");
    EXPECT_EQ(ws._XCMVLT_MWS_CSS, "/d/SYMLIBS/CSS");
    EXPECT_EQ(ws._XCMVLT_MWS_VIS, "/d/SYMLIBS/VIS");
    EXPECT_EQ(ws._XCMVLT_MWS_WIRING, "/d/SYMLIBS/WIRING");
    // Unlike the four folders above, this one has no default and stays empty.
    EXPECT_EQ(ws._XCMVLT_MWS_SEED, "");
    EXPECT_EQ(s->CSOFT2(), "/d/METADATA");
    EXPECT_FALSE(ws.LOCALSETTINGSFOLDERACTIVE());
    setCurrentProjectDirectory("/srv/p1");
    // Without a local settings folder the INI file is looked for in the current project directory.
    EXPECT_EQ(ws.GETMVLTINIFILE(), "/srv/p1/MVLT.INI");
}

TEST_F(Setup, PerformanceTimers) {
    writeMain("[DEBUG]\r\nDebugMsg=1\r\n");
    RecordingLinks links;
    setSettingsLinks(&links);
    ClockedSetup s("MVLT.INI", "NET");
    setIniDirectory(ini.string());
    // SETUP reads DebugMsg=1, without which the timers refuse to run. The clock readings are
    // loaded afterwards so that the first one goes to the first start.
    s.SETUP();
    // One reading per start or stop, in pairs: A takes 110 - 100 = 10 seconds, B 4 and C 2.5.
    s.times = {100, 110, 200, 204, 300, 302.5};
    EXPECT_TRUE(s.PFTESTSTART(" a ", true));
    EXPECT_TRUE(s.PFTESTSTOP("A"));
    EXPECT_TRUE(s.PFTESTSTART("b"));
    EXPECT_TRUE(s.PFTESTSTOP("B"));
    EXPECT_TRUE(s.PFTESTSTART("C"));
    EXPECT_TRUE(s.PFTESTSTOP("c"));
    EXPECT_FALSE(s.PFTESTSTOP("never"));
    // Six lines come from the three start and stop pairs; the seventh comes from stopping "never",
    // which is traced although it fails.
    ASSERT_EQ(links.trace.size(), 7u);
    // 100 seconds after midnight is 00:01:40. The trace shows the name as passed, blanks included,
    // while the timer itself is matched trimmed and without regard to case.
    EXPECT_EQ(links.trace[0], "00:01:40.00 Start:  a ");
    EXPECT_EQ(links.trace[5], "00:05:02.50 Stop: c");
    EXPECT_TRUE(s.PFTESTOUT());
    EXPECT_EQ(links.caption, "Performance-Test");
    EXPECT_EQ(links.style, kMbIconInformation | kMbTaskModal);
    // A, the timer started with true, is the 100 percent mark and is left out of the total: 4 +
    // 2.5 = 6.5 seconds, or 65 percent of 10.
    EXPECT_EQ(links.text,
              "A | 10.00 | 100.00%\r\nB | 4.00 | 40.00%\r\nC | 2.50 | 25.00%\r\n"
              "\r\nS U M M E : 6.50 | 65.00%");
    EXPECT_TRUE(s.PFTESTRESET());
    // After a reset there is no reference time left, and the share is reported as zero.
    EXPECT_EQ(s.performanceReport(), "\r\nS U M M E : 0.00 | 0.00%");
}

TEST_F(Setup, TimersAreOffWithoutDebugMessages) {
    RecordingLinks links;
    setSettingsLinks(&links);
    auto s = make();
    s->SETUP();
    EXPECT_FALSE(s->PFTESTSTART("A"));
    EXPECT_FALSE(s->PFTESTSTOP("A"));
    EXPECT_FALSE(s->PFTESTOUT());
    // Resetting succeeds even with the timers off, unlike the three calls above.
    EXPECT_TRUE(s->PFTESTRESET());
    EXPECT_EQ(links.caption, "");
}

TEST_F(Setup, OzLeadingZero) {
    EXPECT_FALSE(GETOZLEAD0());
    writeAll(ini / "KX.INI", "[Format]\r\nOZLead0=1\r\n");
    // The file appeared after the first call and is still noticed, so the earlier answer was not
    // kept.
    EXPECT_TRUE(GETOZLEAD0());
}

TEST_F(Setup, FileSearchTracesThroughTheSettingsLinksOnceInstalled) {
    RecordingLinks links;
    setSettingsLinks(&links);
    writeAll(temp / "A.TXT", "x");
    EXPECT_TRUE(tamo::common::FINDFILE((temp / "a.txt").string()));
    // Links alone trace nothing; installDebugOutput has to connect the file search to them. The
    // search also finds "A.TXT" under its lower-case name.
    EXPECT_TRUE(links.trace.empty());
    installDebugOutput();
    EXPECT_TRUE(tamo::common::FINDFILE((temp / "a.txt").string()));
    EXPECT_FALSE(tamo::common::FINDFILE((temp / "b*.txt").string()));
    // The debug output is program-wide, so it is removed before later tests search for files.
    tamo::common::setDebugOutput({});
    EXPECT_EQ(links.trace, (std::vector<std::string>{"FindFile() | ptrHandle = 1", "FindFile() | ptrHandle = -1"}));
}

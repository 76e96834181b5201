// Start and end of the program against a temporary installation, with the
// CAD side played by the simulator on a private bus.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/apphelpers.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "boards/schematiclinks.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/classlinks.h"
#include "classification/obimages.h"
#include "classification/obsviews.h"
#include "classification/ozmaske.h"
#include "classification/tests/views_fixture.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/rwpromptlink.h"
#include "data/oyrltc.h"
#include "data/projnav.h"
#include "data/stationid.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/docmanlinks.h"
#include "platform/automation/mvltole.h"
#include "platform/automation/privatebus.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/dde/dde.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/gui/testhooks.h"
#include "platform/gui/testscript.h"
#include "platform/profile/profile.h"
#include "results/output/textsys.h"
#include "shell/mainwindow.h"
#include "shell/programdriver.h"
#include "shell/startup.h"
#include "tender/model/kxtables.h"
#include "tender/revisionlinks.h"
#include "tender/revisions/kxrevs.h"
#include "testsupport/forklimit.h"
#include "testsupport/runprogram.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace tamo;
using shell::ProgramRun;
namespace ts = tamo::testsupport;
namespace stdfs = std::filesystem;

namespace {

// Records what the start and exit routines ask of the later subsystems; the
// lock manager keeps this workstation's locks in a set.
struct FakeStartLinks : shell::StartLinks {
    // Log of the hooks in calling order. A leading ~ marks the destroying half of a pair, so tests
    // can compare the whole sequence or count a single step.
    std::vector<std::string> calls;
    // Not owned: it points at a set in the test's body. Null means no lock is simulated. A test
    // that sets it must put it back to null before its set goes out of scope, because TearDown
    // ends the runs after the test's locals are gone.
    std::set<std::string>* locks = nullptr;
    // What GETSTATIONID answers. False plays the user who cancels the question for the workstation
    // name.
    bool stationName = true;
    void createDocumentManager() override { calls.push_back("docman"); }
    void destroyDocumentManager() override { calls.push_back("~docman"); }
    void createLockManager() override { calls.push_back("rltc"); }
    // The log tells the unlock at the start from the one at exit, but either one empties the whole
    // set. That is why a second start that got this far would cost the first instance its locks.
    void UNLOCKSTATION(bool atStart) override {
        calls.push_back(atStart ? "unlock(start)" : "unlock(exit)");
        if (locks) locks->clear();
    }
    void destroyLockManager() override { calls.push_back("~rltc"); }
    bool CAD_CHECKMAINDATABASES() override {
        calls.push_back("checkdbs");
        return true;
    }
    // The owner window is ignored: no dialog opens, the prepared answer comes back at once.
    bool GETSTATIONID(std::uintptr_t) override {
        calls.push_back("stationid");
        return stationName;
    }
    void destroyFittingGenerator() override { calls.push_back("~fitting"); }
    // Compares whole entries, so counting "docman" does not pick up "~docman", and "unlock(exit)"
    // stays apart from "unlock(start)".
    int count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

// A minimal dialog for the tests in which a service opens a window for the CAD side. It is
// registered under STARTTESTWIN, the name those tests pass to _OXBASEDIALOG.
const char* kCadDialog = R"(DIALOG STARTTESTWIN 10 10 200 80 "Test"
FONT "MS Sans Serif" 8
101 DEFPUSHBUTTON PBOK "OK" 150 4 40 12
102 PUSHBUTTON PBCANCEL "Abbrechen" 150 20 40 12
)";

// Gives each test a private bus, an installation in a temporary folder and recording start links.
// Much of what a start changes is global to the process (date format, exit routine, current
// project, profile cache, environment), so SetUp and TearDown put those back by hand. Tests make
// runs through newRun or startUs, which keep them in the runs vector.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        // The dialog registration outlives a single test, so it is made once per process, however
        // many tests of this fixture run.
        static bool registered = false;
        if (!registered) gui::registerDialogResource(gui::parseDialogResource(kCadDialog, "STARTTESTWIN.dlg"));
        registered = true;
        // The folder is made here and not with the fixture object, so that TearDown can delete it
        // at a chosen moment, after the runs have ended.
        folder_.emplace("tamo-startup");
        root = folder_->path();
        // bin/SERVERAPP/BIN and data/METADATA are the two folders the installation check looks at;
        // temp takes the start-up file, ini the settings and run the runtime folder.
        for (auto d : {"temp", "ini", "bin/SERVERAPP/BIN", "data/METADATA", "run"}) stdfs::create_directories(root / d);
        // Remembered before the setenv calls below overwrite them. An empty optional means the
        // variable was not set, which TearDown must tell apart from one set to an empty text.
        for (const char* v : {"TEMP", "XDG_RUNTIME_DIR"})
            savedEnv.emplace_back(v, std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);
        setenv("TEMP", (root / "temp").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        // A failed assertion here skips the test body, but TearDown still runs, so it has to cope
        // with a half-made fixture.
        ASSERT_TRUE(bus.running()) << bus.error();
        makeTermTable();
        translatorMode(false);
        // The program keeps a plain pointer to the member, so TearDown takes it back before the
        // fixture object dies.
        shell::setStartLinks(&links);
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        // The profile cache lives as long as the process; without this a test could read settings
        // of the previous test's files.
        profile::clearCache();
    }
    // The order matters: the runs end first, while their links, folder and environment still
    // stand; then the global state goes back, and the folder is deleted last.
    void TearDown() override {
        runs.clear();
        shell::setStartLinks(nullptr);
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        // Drops the exit routine a start registered, so that it cannot fire later for a run that
        // no longer exists.
        gui::setExitRoutine({});
        gui::test::reset();
        // The format is global and follows the edition: after a US start it is MM/DD/YY, which
        // later tests in this process would inherit.
        setDateFormat("DD.MM.YY");
        for (const auto& [name, value] : savedEnv) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        folder_.reset();
    }

    // The interface term table with the about box's labels.
    void makeTermTable() {
        // The assertions below leave this helper, not SetUp, which goes on to its next step; a
        // failure is still reported for the test.
        dbf::Table t;
        ASSERT_TRUE(t.create((root / "data/METADATA/OXLANG.DBF").string(),
                             {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', 60, 0}, {"TFOR", 'C', 60, 0}, {"TCODE", 'C', 120, 0}},
                             dbf::Share::Exclusive, cp::CodePage::CP1252));
        // The program's own text on the left, the foreign edition's on the right. The padding
        // before the colon is part of the key, so a changed blank means the term is no longer
        // found.
        const std::pair<const char*, const char*> terms[] = {{"Version   :", "Version   :"},
                                                             {"Umgebung  :", "Network   :"},
                                                             {"INI-Datei :", "INI file  :"},
                                                             {"Progamme  :", "Programs  :"},
                                                             {"Daten     :", "Data      :"}};
        for (const auto& [nat, foreign] : terms) {
            // One record per term, committed before the next is appended.
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("TTAG", "FIXEDTEXT"));
            EXPECT_TRUE(t.putString("TNAT", nat));
            EXPECT_TRUE(t.putString("TFOR", foreign));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }
    // Switches the translator in the master data's settings. It clears the profile cache itself,
    // so it can follow writeStartup and make both files count for the next start.
    void translatorMode(bool online) {
        std::ofstream(root / "data/METADATA/OXLANG.INI")
            << "[GENERAL]\r\nGUI-TRANSLATOR=" << (online ? "1" : "0") << "\r\n";
        // The temporary stream above is closed at the end of its statement, so the file is
        // complete when the cache is dropped.
        profile::clearCache();
    }
    // The counter runs on across tests and callers, so names do not repeat within the process:
    // "program" may give program1 and the next "cad" cad2.
    automation::Bus connect(const std::string& who) {
        static int n = 0;
        return automation::Bus::connect(bus.address(), who + std::to_string(++n));
    }
    // Writes the file a start looks for in $TEMP. The edition also names the folder section: "US"
    // gives [US_DIRECTORY_NET]. The file is closed on return, but the profile cache is left alone,
    // so a test that rewrites it between starts clears the cache as well.
    void writeStartup(const std::string& edition, bool qt = true, bool r5n = false, const std::string& region = {}) {
        std::ofstream f(root / "temp/MVLT_STARTUP.INI");
        f << "[LOCALIZATION]\r\nMVLTVER=" << edition << "\r\nREGION=" << region << "\r\n";
        f << "[CAD]\r\nQT=" << (qt ? 1 : 0) << "\r\nR5n=" << (r5n ? 1 : 0) << "\r\n";
        f << "[" << edition << "_DIRECTORY_NET]\r\nBIN=" << (root / "bin").string()
          << "\r\nDATA=" << (root / "data").string() << "\r\n";
    }
    // Adds a run that is not started yet. The run uses the connection handed in, and an empty Bus
    // makes the case without a bus. The reference stays good while further runs are added, since
    // the vector holds pointers, and ends with runs.clear() or pop_back().
    ProgramRun& newRun(const automation::Bus& b) {
        ProgramRun::Options o;
        o.ownBus = true;
        o.bus = b;
        // Keeps the settings inside the temporary folder; a test can place a KX.INI there before
        // the start.
        o.iniDirectory = (root / "ini").string();
        runs.push_back(std::make_unique<ProgramRun>(o));
        return *runs.back();
    }
    // The ordinary start for tests that need a running program. It uses EXPECT because ASSERT
    // cannot stand in a function that returns a value, so after a failed start the caller still
    // gets the run, possibly without a main window.
    ProgramRun& startUs() {
        writeStartup("US");
        auto& r = newRun(connect("program"));
        EXPECT_EQ(r.start(), ProgramRun::Outcome::Started);
        return r;
    }

    // Declared first and so destroyed last, after everything that may hold a connection to it.
    automation::PrivateBus bus{false};
    std::optional<testsupport::TempFolder> folder_;
    stdfs::path root;
    FakeStartLinks links;
    // Held by pointer so that references from newRun survive the vector's growth. Clearing it
    // destroys the runs, which tests do between two starts.
    std::vector<std::unique_ptr<ProgramRun>> runs;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
};

TEST_F(StartupTest, UsStartShowsTheDatabaseServerWindow) {
    // The switch is global and an earlier test may have left it on; turned off here, its true
    // value further down can come from this start alone.
    app::setDbServerEdition(false);  // as a process starts
    auto& r = startUs();
    ASSERT_NE(r.mainWindow(), nullptr);
    auto& w = *r.mainWindow();
    EXPECT_EQ(w.title(), "MVLT Database Server - US");
    EXPECT_EQ(w.className(), "ShellWindow");
    EXPECT_EQ(dateFormat(), "MM/DD/YY");
    EXPECT_EQ(num::decimalSeparator(), '.');
    EXPECT_EQ(dateEpoch(), 1950);
    // This build number belongs to a start-up file with QT=1 and R5n=0, the defaults of
    // writeStartup.
    EXPECT_EQ(r.application()->CBUILDINFO(), "MVLT Database Server, 08.09.04.19");
    EXPECT_EQ(app::applicationTag(), "MVLT");
    EXPECT_TRUE(app::dbServerEdition());
    EXPECT_TRUE(r.application()->serving());
    // The database-server menu: the about item only, enabled; the translator
    // items are gone while the translator is not online.
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.menu()->name(), "MVLTMENU_US");
    // 15184 and 15185, the translator's items, are missing here; SetUp wrote GUI-TRANSLATOR=0.
    EXPECT_EQ(w.itemIds(), (std::vector<int>{15182, 15183}));
    EXPECT_TRUE(w.isItemEnabled(15182));
    EXPECT_TRUE(w.isItemEnabled(15183));
    EXPECT_EQ(w.itemText(15183), "&About MVLT Database Server ...");
    EXPECT_EQ(w.menu()->item(15183)->operation, "ABOUTEVENT");
    EXPECT_EQ(w.menu()->item(15183)->helpContext, "About tamoCAD");
    EXPECT_FALSE(w.menu()->toolbar());
    EXPECT_FALSE(w.menu()->accelerator());
    // The status bar's right part shows the clock.
    bool clockShown = false;
    // Finds the clock by its shape, not by a name: a visible label of eight characters with colons
    // at positions 2 and 5, such as 09:41:07.
    for (const QLabel* l : w.window()->statusBar()->findChildren<QLabel*>())
        if (const std::string t = l->text().toStdString();
            !l->isHidden() && t.size() == 8 && t[2] == ':' && t[5] == ':')
            clockShown = true;
    EXPECT_TRUE(clockShown);
    // Opened at a large share of the screen, so caption and menu read in full.
    EXPECT_GE(w.window()->width(), gui::screenWidth() / 2);
    EXPECT_GE(w.window()->height(), gui::screenHeight() / 2);
    // The whole sequence counts: leftover locks can be cleared once the lock manager exists, and
    // the databases are checked before the workstation name is asked for.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"docman", "rltc", "unlock(start)", "checkdbs", "stationid"}));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // The main window owns message boxes now.
    EXPECT_EQ(shell::mainWindow(), &w);
}

// The online switch alone is not enough: US shows the two translator items with it, while DE_EN
// stays at the common two although it is online as well.
TEST_F(StartupTest, TranslatorItemsStayInTheOnlineModeOfAnEnglishEdition) {
    struct Case {
        const char* edition;
        bool online;
        std::vector<int> items;
    } cases[] = {
        {"US", true, {15182, 15183, 15184, 15185}},
        {"US", false, {15182, 15183}},
        {"DE_EN", true, {15182, 15183}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + (c.online ? " online" : " offline"));
        writeStartup(c.edition);
        // Comes after writeStartup because it also clears the profile cache, so that the start
        // reads this round's edition.
        translatorMode(c.online);
        auto& r = newRun(connect("program"));
        ASSERT_EQ(r.start(), ProgramRun::Outcome::Started);
        EXPECT_EQ(r.mainWindow()->itemIds(), c.items);
        for (int id : c.items) EXPECT_TRUE(r.mainWindow()->isItemEnabled(id));
        // The run has to end before the next round; a start that finds another instance is
        // refused.
        runs.clear();
    }
}

TEST_F(StartupTest, EditionsChooseDateFormatMenuAndCaption) {
    struct Case {
        const char* edition;
        const char* date;
        const char* menu;
        // Null where the caption is not a fixed text: it is then put together from the application
        // name and the licence suffix.
        const char* caption;
        bool zuv;
        const char* picker;  // the date pickers' form follows the edition's date
    } cases[] = {
        {"US", "MM/DD/YY", "MVLTMENU_US", "MVLT Database Server - US", false, "MM/dd/yyyy"},
        {"UK", "DD/MM/YY", "MVLTMENU_US", "MVLT Database Server - UK", false, "dd/MM/yyyy"},
        {"DE_EN", "DD.MM.YY", "MVLTMENU_US", nullptr, false, "dd.MM.yyyy"},
        {"ZUV", "DD.MM.YY", "TAMOCADMENU_ZUV", nullptr, true, "dd.MM.yyyy"},
        {"RUDURAZ", "DD.MM.YY", "TAMOCADMENU_RUDURAZ", nullptr, false, "dd.MM.yyyy"},
        {"VELSK-ST", "DD.MM.YY", "TAMOCADMENU_VELSK_ST", nullptr, false, "dd.MM.yyyy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        writeStartup(c.edition);
        // The start-up file was rewritten under the same path; without this the start could still
        // see the edition of the previous round.
        profile::clearCache();
        auto& r = newRun(connect("program"));
        ASSERT_EQ(r.start(), ProgramRun::Outcome::Started);
        EXPECT_EQ(dateFormat(), c.date);
        // Read while the run stands, like the date format; both are global values that the next
        // round's start sets anew.
        EXPECT_EQ(gui::datePickerFormat(), c.picker);
        EXPECT_EQ(r.mainWindow()->menu()->name(), c.menu);
        const std::string expected =
            c.caption ? c.caption : r.application()->CAPPLICATIONNAME() + r.application()->CLICENSEPROMPTSUFFIX();
        EXPECT_EQ(r.mainWindow()->title(), expected);
        EXPECT_EQ(app::zuvEditionSwitch(), c.zuv);
        runs.clear();
    }
}

// Qt's own texts follow the edition; the start says on stderr only when
// the German ones could not be loaded.
TEST_F(StartupTest, QtsOwnTextsFollowTheEditionAndOnlyTheirLackIsTold) {
    // Part of the message is enough to find it, whatever surrounds it on the line.
    const std::string notice = "Qt's German translations are not installed";
    struct Case {
        const char* edition;
        bool german;
    } cases[] = {{"DE", true}, {"US", false}, {"UK", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        writeStartup(c.edition);
        profile::clearCache();
        auto& r = newRun(connect("program"));
        ::testing::internal::CaptureStderr();
        // The outcome is kept and asserted after the capture has been taken back, so a failed
        // start does not leave stderr redirected.
        const auto outcome = r.start();
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(outcome, ProgramRun::Outcome::Started);
        // translate() hands back the source text when no translation is loaded, so a text other
        // than "Cancel" proves the German ones are there. The test thus holds on machines with and
        // without them.
        const bool translated = QCoreApplication::translate("QPlatformTheme", "Cancel") != "Cancel";
        if (c.german)
            EXPECT_EQ(err.find(notice) != std::string::npos, !translated) << err;
        else {
            // Also shows that the German texts of the round before are gone again, since the DE
            // case runs first.
            EXPECT_FALSE(translated);
            EXPECT_EQ(err.find(notice), std::string::npos) << err;
        }
        runs.clear();
    }
}

TEST_F(StartupTest, MissingStartupFileGivesTheDefaults) {
    // Without the start-up file there are no installation directories either,
    // so the check of the installation ends the start, without a message.
    auto& r = newRun(connect("program"));
    // The start ends at the check, yet the application object already exists, so the values it
    // fell back to can be read below.
    EXPECT_EQ(r.start(), ProgramRun::Outcome::InstallationCheck);
    ASSERT_NE(r.application(), nullptr);
    EXPECT_EQ(r.application()->CLICENSE(), "US");
    EXPECT_FALSE(app::qtReleaseFlag());
    EXPECT_FALSE(app::r5nReleaseFlag());
    EXPECT_EQ(app::region(), "");
    EXPECT_EQ(app::dmsDatabaseDirectory(), "");
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(StartupTest, StartupFlagsAndRegion) {
    struct Case {
        bool qt, r5n;
        const char* region;
        const char* build;
        bool usMetric;
    } cases[] = {
        {true, false, "usmetric", "08.09.04.19", true},
        {true, true, "US", "10.00.00.37", false},
        {false, false, "", "10.00.00.37", false},
    };
    for (const auto& c : cases) {
        writeStartup("US", c.qt, c.r5n, c.region);
        profile::clearCache();
        auto& r = newRun(connect("program"));
        ASSERT_EQ(r.start(), ProgramRun::Outcome::Started);
        EXPECT_EQ(r.application()->CBUILDINFO(), std::string("MVLT Database Server, ") + c.build);
        EXPECT_EQ(app::usMetricSwitch(), c.usMetric);
        runs.clear();
    }
}

// The start takes the leading zeros of item numbers from this start's
// settings, whatever was read before (an earlier run of this process).
TEST_F(StartupTest, StartSetsTheLeadingZerosOfItemNumbers) {
    for (const bool zeros : {true, false}) {
        SCOPED_TRACE(zeros);
        // Set to the opposite first. With KX.INI saying 1 the value starts as false, so a start
        // that left it alone would fail the check below.
        classification::setOzLead0(!zeros);
        std::ofstream(root / "ini/KX.INI") << "[Format]\r\nOZLead0=" << (zeros ? 1 : 0) << "\r\n";
        profile::clearCache();
        startUs();
        EXPECT_EQ(app::ozLeadZeroSwitch(), zeros);
        // Two places hold the setting, the program's switch and the item number code's own copy;
        // the start must bring both to the same value.
        EXPECT_EQ(classification::ozLead0(), zeros);
        runs.clear();
    }
    // Gives up the value set here, so later tests do not depend on the last round.
    classification::resetOzLead0();
}

TEST_F(StartupTest, SecondStartIsRefusedBeforeAnythingElse) {
    std::set<std::string> locks;
    links.locks = &locks;
    auto& first = startUs();
    // Filled after the first start, because that start itself empties the set through
    // unlock(start).
    locks = {"DWG1.DWG", "KXLV"};  // taken by the first instance while it runs
    // A snapshot to compare with: the refused start must not add a single entry to the log.
    const auto before = links.calls;

    // The refusal shows a message box; the answer has to be queued before the start that opens it.
    gui::test::queueAnswer(gui::IDOK);
    auto& second = newRun(connect("second"));
    EXPECT_EQ(second.start(), ProgramRun::Outcome::PreviousInstance);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "tamoCAD R4 has already been started.");
    EXPECT_EQ(gui::test::shownBoxes()[0].caption, "Info");
    // Refused before the application object is made, unlike a start that fails at the installation
    // check.
    EXPECT_EQ(second.application(), nullptr);
    EXPECT_EQ(links.calls, before);
    EXPECT_EQ(locks, (std::set<std::string>{"DWG1.DWG", "KXLV"}));
    // Ends the refused run alone. The checks after it show that its end takes neither the service
    // nor the current program from the first run.
    runs.pop_back();
    // The first instance still serves and still is the program.
    EXPECT_TRUE(first.application()->serving());
    EXPECT_EQ(ProgramRun::current(), &first);
    EXPECT_EQ(app::appObject(), first.application());
    // The set is a local of this test and dies before TearDown ends the first run, whose exit may
    // unlock.
    links.locks = nullptr;
}

TEST_F(StartupTest, TwoChecksAtTheSameMomentLetOnlyOneThrough) {
    auto& a = newRun(connect("a"));
    auto& b = newRun(connect("b"));
    // One answer is enough, as one of the two checks is expected to show the box.
    gui::test::queueAnswer(gui::IDOK);
    const bool first = a.OXCHECKPREV("tamoCAD R4");
    const bool second = b.OXCHECKPREV("tamoCAD R4");
    // Which of the two wins does not matter, but exactly one must: both passing or both refused
    // makes the values equal.
    EXPECT_NE(first, second);
}

TEST_F(StartupTest, WithoutABusAPerUserLockRefusesTheSecondStart) {
    // An empty Bus stands for a machine without a bus, where no server name can be claimed and the
    // lock has to decide.
    auto& a = newRun(automation::Bus());
    auto& b = newRun(automation::Bus());
    EXPECT_TRUE(a.OXCHECKPREV("tamoCAD R4"));
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(b.OXCHECKPREV("tamoCAD R4"));
    runs.clear();  // the lock goes with its run
    auto& c = newRun(automation::Bus());
    EXPECT_TRUE(c.OXCHECKPREV("tamoCAD R4"));
}

// Started with its standard input closed (from a launcher), the lock file gets descriptor 0.
TEST_F(StartupTest, WithoutABusTheLockOnDescriptorZeroCounts) {
    // Puts standard input back when the test leaves, also through a failed assertion. Without it
    // the later tests of this process would run with descriptor 0 closed or pointing elsewhere.
    struct Input {
        int saved = ::dup(0);
        ~Input() {
            ::dup2(saved, 0);
            ::close(saved);
        }
    } input;
    // dup gives -1 when standard input was not open to begin with; then there is nothing to
    // restore and the test stops here.
    ASSERT_GE(input.saved, 0);
    ::close(0);
    // A newly opened file gets the lowest free descriptor, which is now 0. A check that takes only
    // numbers above 0 as success would refuse this first start.
    auto& a = newRun(automation::Bus());
    EXPECT_TRUE(a.OXCHECKPREV("tamoCAD R4"));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // The run must let go of its lock before the guard's destructor runs, since dup2 closes
    // whatever then sits on descriptor 0.
    runs.clear();
}

// A start that failed gives the server name back at once, while its run
// still stands: the next start gets it.
TEST_F(StartupTest, FailedStartGivesTheServerNameBack) {
    // Stays in the runs vector to the end of the test, so the name can come free through
    // removeWhatStartMade and not through the run's destruction.
    auto& failed = newRun(connect("failed"));
    // Takes the server name as a start would, without going through the rest of the start.
    ASSERT_TRUE(failed.OXCHECKPREV("tamoCAD R4"));
    failed.removeWhatStartMade();
    auto& next = newRun(connect("next"));
    EXPECT_TRUE(next.OXCHECKPREV("tamoCAD R4"));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(StartupTest, UnwritableInstallationEndsTheStartSilently) {
    // A folder that is a regular file cannot be written, by root neither.
    for (const char* blocked : {"bin/SERVERAPP", "data/METADATA"}) {
        SCOPED_TRACE(blocked);
        writeStartup("US");
        profile::clearCache();
        // The whole folder goes, including what lies below it. data/METADATA comes second in the
        // list because its removal also takes the term table that SetUp made.
        stdfs::remove_all(root / blocked);
        std::ofstream(root / blocked) << "x";
        // Emptied each round, so that both checks for an empty log speak of this round's run.
        links.calls.clear();
        auto& r = newRun(connect("program"));
        EXPECT_EQ(r.start(), ProgramRun::Outcome::InstallationCheck);
        EXPECT_TRUE(gui::test::shownBoxes().empty());
        // The check comes before any subsystem is created, so nothing has to be torn down either.
        EXPECT_TRUE(links.calls.empty());
        EXPECT_EQ(r.mainWindow(), nullptr);
        runs.clear();
        EXPECT_TRUE(links.calls.empty());  // no exit routine either: it was not registered yet
        stdfs::remove(root / blocked);
        // Restores what the round removed: for the server programs the folder BIN below SERVERAPP,
        // for the master data METADATA itself, as the empty last part adds no further folder.
        stdfs::create_directories(root / blocked / (std::string(blocked) == "bin/SERVERAPP" ? "BIN" : ""));
    }
}

// The text keeps the order of the list it is given and puts each folder on a line of its own,
// separated by CR LF with none after the last.
TEST_F(StartupTest, InstallationMessageListsServerProgramsFirst) {
    EXPECT_EQ(shell::installationProblemText({"/a/SERVERAPP/BIN", "/d/METADATA"}),
              "A problem with your MVLT configuration has been detected.\r\nMVLT has no write access to these "
              "directories:\r\n/a/SERVERAPP/BIN\r\n/d/METADATA");
}

TEST_F(StartupTest, CancelledStationNameEndsTheStartThroughTheExitRoutineOnce) {
    // Makes the last question of the start fail. By then the document and lock managers exist, so
    // this start, unlike one ended by the installation check, has something to clean up.
    links.stationName = false;
    writeStartup("US");
    auto& r = newRun(connect("program"));
    EXPECT_EQ(r.start(), ProgramRun::Outcome::NoStationName);
    EXPECT_EQ(r.cleanupRuns(), 1);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // False says there was nothing left to run. The direct call that follows must do nothing
    // either, which the counts below confirm.
    EXPECT_FALSE(gui::runExitRoutine());  // already ran
    r.TAMOCADCLEANUP();
    EXPECT_EQ(r.cleanupRuns(), 1);
    EXPECT_EQ(links.count("~docman"), 1);
    EXPECT_EQ(links.count("unlock(exit)"), 1);
    EXPECT_EQ(links.count("~rltc"), 1);
}

TEST_F(StartupTest, Service790ThroughTheBusRunsTheExitRoutineOnce) {
    auto& r = startUs();
    const stdfs::path project = root / "project";
    stdfs::create_directories(project);
    app::setCurrentProjectDirectory(project.string());
    // A name that occurs nowhere else, so finding it in a file of the project folder proves that
    // the exit routine saved the defaults.
    r.application()->_XODEFAULTS->SETDEFAULT("STARTTEST_DEFAULT", Value("42"));

    auto cad = connect("cad");
    cadsim::CadSim sim(cad);
    // The simulator has to be up before the round trip below, which it answers as the CAD side.
    ASSERT_TRUE(sim.start());
    // A round trip first: the CAD side resets the link.
    auto reset = sim.client().RescueCADSystem();
    ASSERT_TRUE(reset.wait(5000));
    EXPECT_EQ(sim.readAnswer().status, "CANCEL");

    // A marker value: a service that stores its parent would replace it with the 4711 sent below.
    shell::set_XPTRPARENT(77);
    // Sent through the bus as the CAD side does it: message number, service number, then the
    // parent window.
    auto c = automation::callMethod(cad, automation::mvltole::kService, shell::kWindowPath, shell::kWindowInterface,
                                    "SendMessage",
                                    {std::uint32_t{shell::kServiceMessage}, std::int32_t{790}, std::int32_t{4711}});
    // The answer has to arrive although the service ends the program, so the CAD side is not left
    // waiting for a partner that is gone.
    ASSERT_TRUE(c.wait(5000));
    EXPECT_FALSE(c.isError()) << c.errorText();
    EXPECT_EQ(r.cleanupRuns(), 1);
    EXPECT_TRUE(gui::exitRoutineHasRun());
    EXPECT_EQ(shell::_XPTRPARENT(), 77u);  // 790 stores no parent
    EXPECT_EQ(links.count("unlock(exit)"), 1);
    EXPECT_EQ(links.count("~docman"), 1);
    // The defaults of the project were saved.
    bool saved = false;
    // Looks through all files of the project folder, so the test does not depend on the name of
    // the file that holds the defaults.
    for (const auto& e : stdfs::directory_iterator(project)) {
        std::string text = tamo::testsupport::readAll(e.path());
        saved = saved || text.find("STARTTEST_DEFAULT") != std::string::npos;
    }
    EXPECT_TRUE(saved);
    // Once per run: the end of the event loop does not repeat it.
    EXPECT_FALSE(gui::runExitRoutine());
    // A second request to end, now by direct dispatch, must not unlock or save again.
    r.mainWindow()->DISPATCH(shell::kServiceMessage, 790, 0);
    EXPECT_EQ(r.cleanupRuns(), 1);
    EXPECT_EQ(links.count("unlock(exit)"), 1);
}

// Under an answer script the driver logs each command by name, "outside"
// when the window's menu has no item for it (the cases' census).
TEST_F(StartupTest, DriverLogsACommandWithoutAMenuItemAsOutside) {
    startUs();
    const std::string script = (root / "answers.txt").string();
    // An empty script is enough: it turns the logging on and holds no answers, and the log is
    // written beside it with .log added.
    std::ofstream(script) << "";
    // The program mode turned on below reaches beyond this test, so the earlier state is kept to
    // be put back.
    const bool wasActive = gui::test::active();
    ::setenv("TAMO_GUI_SCRIPT", script.c_str(), 1);
    ASSERT_TRUE(gui::test::programMode());
    auto cad = connect("harness");
    auto c = automation::callMethod(cad, automation::mvltole::kService, shell::kDriverPath, shell::kDriverInterface,
                                    "Command", {std::string("NOSUCHEVENT")});
    // Kept in a variable and asserted further down, so that a timeout does not leave
    // TAMO_GUI_SCRIPT set for the tests that follow.
    const bool answered = c.wait(5000);
    ::unsetenv("TAMO_GUI_SCRIPT");
    // The mode still holds after the variable is gone, so unsetting it is not enough and the
    // active switch is put back separately.
    EXPECT_TRUE(gui::test::programMode());
    gui::test::setActive(wasActive);
    ASSERT_TRUE(answered);
    ASSERT_FALSE(c.isError()) << c.errorText();
    EXPECT_EQ(automation::toInt(c.result()), shell::kCommandUnknown);
    // The log line has three parts separated by tabs: the kind, the command's name and where it
    // was found.
    EXPECT_EQ(tamo::testsupport::readAll(script + ".log"), "command\tNOSUCHEVENT\toutside\n");
}

TEST_F(StartupTest, TerminationSignalEndsTheProgramThroughTheExitRoutine) {
    auto& r = startUs();
    // Must come before the kill below: with the default action the signal would end the whole test
    // process.
    gui::endOnTerminationSignals();
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    // The exit routine runs from the event loop, not inside kill, so events are handled until it
    // has run. The 200 rounds with 5 ms pauses give it about a second before the test fails.
    for (int i = 0; i < 200 && r.cleanupRuns() == 0; ++i) {
        gui::processEvents();
        ::usleep(5000);
    }
    EXPECT_EQ(r.cleanupRuns(), 1);
    // Calling run() after the end must return at once with status 0 and must not run the exit
    // routine a second time.
    EXPECT_EQ(r.run(), 0);  // the end was asked for: the loop does not start
    EXPECT_EQ(r.cleanupRuns(), 1);
    EXPECT_EQ(links.count("unlock(exit)"), 1);
    EXPECT_EQ(links.count("~docman"), 1);
}

TEST_F(StartupTest, ServiceMessageDispatchesOtherServices) {
    auto& r = startUs();
    std::vector<int> served;
    // A recorder under number 708 keeps the test free of the real service's work and shows how
    // often it was reached.
    r.application()->services().add(708,
                                    cadlink::ServiceRow::run([&](cadlink::TAMOCADCOM&) { served.push_back(708); }));
    // A marker: the dispatch below passes 0 as its third value, and the parent must change from 99
    // to that 0.
    shell::set_XPTRPARENT(99);
    EXPECT_EQ(r.mainWindow()->DISPATCH(shell::kServiceMessage, 708, 0), 0);
    EXPECT_EQ(served, (std::vector<int>{708}));
    EXPECT_EQ(shell::_XPTRPARENT(), 0u);
    // Other message numbers are not the service message: served not, answered with 0.
    for (std::uint32_t msg : {1071u, 1073u}) EXPECT_EQ(r.mainWindow()->DISPATCH(msg, 708, 5), 0) << msg;
    // The parent passed with the foreign messages was 5; it stays 0 and the recorder was not
    // reached again.
    EXPECT_EQ(served.size(), 1u);
    EXPECT_EQ(shell::_XPTRPARENT(), 0u);
    EXPECT_EQ(r.cleanupRuns(), 0);
}

TEST_F(StartupTest, CloseIsRefusedWhileADialogForTheCadSideIsOpen) {
    auto& r = startUs();
    auto* w = r.mainWindow();
    // The factory makes the dialog when service 950 is called. Its class name is the key under
    // which the handler below is found, so the two must match.
    r.application()->services().add(950, cadlink::ServiceRow::openDialog([] {
                                        auto d = std::make_unique<app::_OXBASEDIALOG>(nullptr, "STARTTESTWIN", true);
                                        d->setClassName("STARTTESTDIALOG");
                                        return d;
                                    }));
    bool refused = false, stillOpen = false;
    // Runs while the dialog is open, which is the state under test. The results go into variables
    // and are checked after the service has ended; endDialog lets the service return.
    gui::test::onDialog("STARTTESTDIALOG", [&](gui::Dialog& dlg) {
        refused = !w->systemClose();
        stillOpen = w->window()->isVisible() && !w->closed();
        dlg.endDialog(2);
    });
    auto cad = connect("cad");
    cadsim::CadSim sim(cad);
    ASSERT_TRUE(sim.start());
    // The request is written before the service is called, in the order the CAD side keeps.
    sim.writeRequest("CALL_INITIAL", {});
    ASSERT_TRUE(sim.serviceAndWait(950, 5000));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stillOpen);
    // With no dialog open the close goes through and ends the program.
    EXPECT_FALSE(r.application()->_XLCADDIALOGOPEN);
    EXPECT_TRUE(w->systemClose());
    // The program's event loop ends at once, through the exit routine; the
    // timer only ends a loop that would otherwise run on.
    QTimer stop;
    // Its exit status 7 differs from the expected 0, so a loop that had to be stopped by the timer
    // fails the check of run().
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    stop.start(3000);
    EXPECT_EQ(r.run(), 0);
    EXPECT_EQ(r.cleanupRuns(), 1);
}

// The CAD side's service message is answered when the service is done: it
// reads the answer file only then. The end of the program answers first.
TEST_F(StartupTest, ServiceMessageIsAnsweredWhenTheServiceIsDone) {
    auto& r = startUs();
    r.application()->services().add(950, cadlink::ServiceRow::openDialog([] {
                                        auto d = std::make_unique<app::_OXBASEDIALOG>(nullptr, "STARTTESTWIN", true);
                                        d->setClassName("STARTTESTDIALOG");
                                        return d;
                                    }));
    auto cad = connect("cad");
    cadsim::CadSim sim(cad);
    ASSERT_TRUE(sim.start());
    sim.writeRequest("CALL_INITIAL", {});
    // Declared before the handler, which holds it by reference and asks it from inside the dialog
    // whether the answer has come.
    automation::Call call;
    // answeredMeanwhile starts as true, so a handler that never runs cannot make the test pass.
    bool shown = false, answeredMeanwhile = true;
    gui::test::onDialog("STARTTESTDIALOG", [&](gui::Dialog& dlg) {
        shown = true;
        // Long enough for an answer already sent to arrive.
        for (int i = 0; i < 50 && !call.finished(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ::usleep(2000);
        }
        // Read before endDialog, since the answer is due as soon as the dialog has ended.
        answeredMeanwhile = call.finished();
        dlg.endDialog(2);
    });
    call = automation::callMethod(cad, automation::mvltole::kService, shell::kWindowPath, shell::kWindowInterface,
                                  "SendMessage",
                                  {std::uint32_t{shell::kServiceMessage}, std::int32_t{950}, std::int32_t{0}});
    ASSERT_TRUE(call.wait(5000));
    EXPECT_FALSE(call.isError()) << call.errorText();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(answeredMeanwhile) << "answered while the service's dialog was still open";

    // The second half of the rule: service 790 ends the program, and its answer must still reach
    // the caller without an error.
    auto end = automation::callMethod(cad, automation::mvltole::kService, shell::kWindowPath, shell::kWindowInterface,
                                      "SendMessage",
                                      {std::uint32_t{shell::kServiceMessage}, std::int32_t{790}, std::int32_t{0}});
    ASSERT_TRUE(end.wait(5000));
    EXPECT_FALSE(end.isError()) << end.errorText();
    EXPECT_EQ(r.cleanupRuns(), 1);
}

TEST_F(StartupTest, ExitCommandClosesEvenWithADialogOpen) {
    auto& r = startUs();
    // Sets by hand the flag an open dialog for the CAD side would set, so no dialog is needed
    // here.
    r.application()->_XLCADDIALOGOPEN = true;
    EXPECT_FALSE(r.mainWindow()->systemClose());
    // The exit command does not heed the flag that makes systemClose refuse one line earlier.
    r.mainWindow()->TAMOCADENDE();
    EXPECT_TRUE(r.mainWindow()->closed());
    // Back to false before the run is torn down, as no dialog is there that would do it.
    r.application()->_XLCADDIALOGOPEN = false;
}

}  // namespace

namespace {

// The about box from the menu; both windows are saved for a reviewer under
// <build>/screenshots.
TEST_F(StartupTest, AboutBoxFromTheMenuAndScreenshots) {
    auto& r = startUs();
    auto* w = r.mainWindow();
    const stdfs::path shots = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(shots);
    // A small fixed size for the picture; the events are then handled so that the new size is laid
    // out before the grab.
    w->window()->resize(420, 160);
    gui::processEvents();
    EXPECT_TRUE(tamo::gui::savePng(w->window()->grab().toImage(), (shots / "TAMOCADWINDOW.png").string()));

    std::vector<std::string> lines;
    std::string caption;
    // The dialog is modal, so it must be read, pictured and closed from this handler, set before
    // the menu item is triggered. Pressing PUSHBUTTON1 also proves that the button ends the
    // dialog.
    gui::test::onDialog("OYABOUTDIALOG", [&](gui::Dialog& dlg) {
        caption = dlg.caption();
        for (const char* n : {"FTVERSION", "FTENV", "FTINI", "FTBIN", "FTDATA"})
            lines.push_back(dlg.control(n)->caption());
        EXPECT_TRUE(tamo::gui::savePng(dlg.window()->grab().toImage(), (shots / "OYABOUTDIALOG.png").string()));
        dlg.control("PUSHBUTTON1")->widget()->setFocus();
        dynamic_cast<gui::Button&>(*dlg.control("PUSHBUTTON1")).press();
    });
    // Returns when the about box has closed, so the captured texts are complete in the next line.
    w->trigger(15183);
    EXPECT_EQ(caption, "MVLT Database Server");
    const auto& a = *r.application();
    // Label (translated: the US edition translates), one blank, value.
    EXPECT_EQ(lines, (std::vector<std::string>{"Version   : " + a.CBUILDINFO(), "Network   : NET",
                                               "INI file  : " + a.CINIFILE(), "Programs  : " + a.CBIN(),
                                               "Data      : " + a.CDATA()}));
    // A single entry: the menu item opened the about box and no other dialog.
    EXPECT_EQ(gui::test::shownDialogs(), (std::vector<std::string>{"OYABOUTDIALOG"}));
}

}  // namespace

namespace {

// The shipped term table: the US edition shows the about box, the
// workstation-name dialog and message-box buttons in English, the German
// edition the program's own texts.
TEST_F(StartupTest, EditionsShowTheirLanguageFromTheShippedTermTable) {
    // Builds the master data with the project's own tool into the test's METADATA folder, so the
    // real terms take the place of the small table from SetUp.
    const auto built = ts::runProgram(
        std::string(TAMO_BINARY_DIR) + "/tools/mkmasterdata/mkmasterdata",
        {std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", (root / "data/METADATA").string()},
        {{"PATH", "/usr/bin:/bin"}}, root);
    ASSERT_EQ(built.status, 0) << built.err;
    const stdfs::path shots = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(shots);
    struct Case {
        std::string edition, stationLabel, about;
        std::vector<std::string> yesNo;
    } cases[] = {{"US", "Workstation name:", "Network   :", {"&Yes", "&No"}},
                 {"DE", "Arbeitsstations-Name:", "Umgebung  :", {"&Ja", "&Nein"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        writeStartup(c.edition);
        auto& r = newRun(connect("program"));
        ASSERT_EQ(r.start(), ProgramRun::Outcome::Started);
        std::vector<std::string> texts;
        // Used for both dialogs: gathers the caption and the texts of the controls, saves a
        // picture named after dialog and edition, and ends the dialog, since SHOW and the menu
        // command wait for its end.
        auto collect = [&](gui::Dialog& dlg) {
            texts.push_back(dlg.caption());
            for (const auto& ctl : dlg.controls()) texts.push_back(ctl->caption());
            dlg.window()->grab().save(
                QString::fromStdString((shots / (dlg.className() + "_" + c.edition + ".png")).string()));
            dlg.endDialog(2);
        };
        gui::test::onDialog("OYABOUTDIALOG", collect);
        r.mainWindow()->trigger(15183);
        // Opened directly below, because the fake links answer the station question during the
        // start without showing the dialog.
        gui::test::onDialog("STATIONIDDIALOG", collect);
        {
            data::STATIONIDDIALOG station(r.mainWindow()->window());
            station.SHOW();
        }
        // The marker stands for a term the table lacks; one occurrence in either dialog fails the
        // edition.
        for (const auto& t : texts) EXPECT_EQ(t.find("<<untranslated>>"), std::string::npos) << t;
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.stationLabel), texts.end());
        // Compares the beginning only, since the about box puts the value behind the label, as in
        // "Network   : NET".
        EXPECT_NE(
            std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(c.about, 0) == 0; }),
            texts.end());
        EXPECT_EQ(gui::messageBoxButtons(gui::MB_YESNO), c.yesNo);
        runs.clear();
        // Drops the two handlers and the record of shown dialogs before the next edition starts.
        gui::test::reset();
    }
    // The translator is global and was set by the runs above; cleared, it no longer reaches into
    // later tests.
    gui::setTextTranslator({});
}

TEST_F(StartupTest, CaptionWithTheCurrentProject) {
    auto& r = startUs();
    const stdfs::path project = root / "projects/P1";
    stdfs::create_directories(project);
    app::setCurrentProjectDirectory(project.string());
    // True asks for the project behind the ordinary caption, in brackets after three blanks.
    EXPECT_TRUE(shell::SETGOWINDOWCAPTION(true));
    EXPECT_EQ(r.mainWindow()->title(), "MVLT Database Server - US   [" + project.string() + "]");
    // False takes the project off the caption although it is still the current one.
    shell::SETGOWINDOWCAPTION(false);
    EXPECT_EQ(r.mainWindow()->title(), "MVLT Database Server - US");
    // With this licence the caption is no longer the database server's but application name plus
    // licence suffix; the licence is read again at each call, so no new start is needed.
    r.application()->CLICENSE("TYSOFT");
    shell::SETGOWINDOWCAPTION(false);
    EXPECT_EQ(r.mainWindow()->title(), r.application()->CAPPLICATIONNAME() + r.application()->CLICENSEPROMPTSUFFIX());
}

}  // namespace

// The item trees' region test is the document manager's reading of the region block.
TEST_F(StartupTest, ItemTreesTestRegionsAsTheDocumentManagerReadsThem) {
    startUs();
    // Hides the fixture's member of the same name; from here on it means the links installed by
    // the start.
    auto& links = classification::classificationLinks();
    // Coordinates between the two markers make a region. The next case has the markers with blanks
    // between them, the last has no markers at all, and neither counts.
    EXPECT_TRUE(links.hasRegion("Raum\r\n[REGION]\r\n0,0\r\n10,0\r\n[ENDREGION]\r\n"));
    EXPECT_FALSE(links.hasRegion("Raum\r\n[REGION]\r\n  \r\n[ENDREGION]\r\n"));
    EXPECT_FALSE(links.hasRegion("Raum ohne Umriss"));
}

// With the program's own links a room whose data text holds an outline shows
// the defined-room image in a building tree; blank outlines and an attribute
// block alone do not count.
TEST_F(StartupTest, BuildingTreeShowsRoomsWithAnOutlineAsDefined) {
    startUs();
    // Opened as binary so that the line ends of the fixture text reach the file unchanged.
    std::ofstream(root / "temp/BUILDING.INI", std::ios::binary) << views_fixture::kBuilding;
    classification::OYOSYSTEMS systems((root / "temp/BUILDING.INI").string());
    auto building = systems.GETOSYSTEMBYINDEX(1);
    ASSERT_TRUE(building);
    classification::OYOBS tree("", building);
    // Number and data text of each item: two levels above, then three rooms. Only 010101 has
    // coordinates in its region block; the others have a blank block or just attributes.
    const std::pair<const char*, const char*> items[] = {
        {"01", ""},
        {"0101", ""},
        {"010101", "[UDA]\r\n3001=AREA\r\n[END_UDA]\r\n[REGION]\r\n0,0\r\n4,0\r\n[ENDREGION]\r\n"},
        {"010102", "[REGION]\r\n  \r\n[ENDREGION]\r\n[UDA]\r\n[END_UDA]\r\n"},
        {"010103", "[UDA]\r\n3001=AREA\r\n[END_UDA]\r\n"},
    };
    // The items go straight into the tree's list, with the building's own prefix in front of the
    // full number: for "0101" it is _XCOZ followed by 0101.
    for (const auto& [oz, data] : items)
        tree._XAOBLIST.push_back(std::make_shared<classification::OYOB>(building, building->_XCOZ + oz, oz, "", "",
                                                                        false, Value(std::string(data))));
    // Needed because the items were put into the list directly; the tree is then filled from the
    // sorted list.
    tree.SORTOBS();
    views_fixture::ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    // Prepares the tree view before OBS2TV fills it; the images compared below belong to its
    // items.
    classification::SETUPTV(tree, tv);
    ASSERT_TRUE(classification::OBS2TV(tree, tv, 0, {}));
    EXPECT_EQ(tv.item("010101")->image, classification::itemimage::ROOMDEFINED);
    EXPECT_EQ(tv.item("010102")->image, classification::itemimage::ROOM);
    EXPECT_EQ(tv.item("010103")->image, classification::itemimage::ROOM);
}

// The start routine hands the cable engine the raceway prompt texts of the
// master data in place of the built-in empty ones.
TEST_F(StartupTest, CableEngineGetsTheRacewayPromptTexts) {
    // Back to the built-in maker first: it is global, and an earlier start in this process has
    // replaced it.
    common::setRwPromptMaker(nullptr);
    std::ofstream(root / "data/METADATA/RACEWAY.INI")
        << "[PROMPT_SYSTEMS]\r\nHowMany=1\r\nS1_ID=7\r\nS1_DESCR=Kabelrinne\r\n"
           "[FITTINGS]\r\nHowMany=1\r\nF1_TAG=RED_x\r\nF1_DESCR=Reduzierung\r\n";
    // The same question as after the start, asked of the built-in maker. It shows that the text
    // found later comes from the start and not from an earlier state.
    EXPECT_EQ(common::makeRwPrompt()->GETSYSTEMDESCRBYID(7), "");
    startUs();
    const auto prompt = common::makeRwPrompt();
    EXPECT_EQ(prompt->GETSYSTEMDESCRBYID(7), "Kabelrinne");
    // The fitting is found by the beginning of its tag: RED_x from the file matches RED_x_200_100,
    // whose last parts are not in the file.
    EXPECT_EQ(prompt->GETPARTDESCRBYTAG("RED_x_200_100"), "Reduzierung");
    // The installed maker serves this test's master data, whose folder TearDown deletes.
    common::setRwPromptMaker(nullptr);
}

// Once the program runs, the explorer finds the attribute-aware item editors by class name.
TEST_F(StartupTest, ItemEditorClassesAreInstalled) {
    startUs();
    // Looked up by name, so a renamed class would be missed here and not by the compiler.
    for (const char* cls :
         {"OXBMUDADIALOG", "OXBMNEWUDADIALOG", "OXCIRCUITDIALOG", "OXSUBTYPEDIALOG", "OXSUBTYPENEWDIALOG"})
        EXPECT_TRUE(objects::itemEditorRegistered(cls)) << cls;
}

// The start routine registers the two object property frames with the CAD dispatch.
TEST_F(StartupTest, PropertyFramesAreRegistered) {
    // The registry outlives a run and earlier tests have filled it; without taking the entries out
    // first, the checks would pass even if this start registered nothing.
    cadlink::unregisterDialogClass("OXPROPDIALOG");
    cadlink::unregisterDialogClass("OXPROPGLOBALDIALOG");
    startUs();
    EXPECT_TRUE(cadlink::dialogClassRegistered("OXPROPDIALOG"));
    EXPECT_TRUE(cadlink::dialogClassRegistered("OXPROPGLOBALDIALOG"));
}

// Every subsystem's dialogs for the CAD side are registered by the start.
TEST_F(StartupTest, CadDialogsOfTheSubsystemsAreRegistered) {
    const char* const classes[] = {"OXPROPDIALOG", "DWGXMANDIALOG", "DGNREGDIALOG", "DWGXMANSETINDEXDIALOG"};
    // Same precaution as for the property frames: what is registered afterwards is this start's
    // doing.
    for (const char* cls : classes) cadlink::unregisterDialogClass(cls);
    startUs();
    for (const char* cls : classes) EXPECT_TRUE(cadlink::dialogClassRegistered(cls)) << cls;
}

// The CAD side's bill-of-quantities services reach the main-window commands once the program runs.
TEST_F(StartupTest, CadSideBillOfQuantitiesRoutinesAreServed) {
    const char* const routines[] = {"LVGAEBINEVENT", "LVBROWSEREVENT", "LVBASELVEVENT"};
    // Routines have a registry of their own beside the dialogs' one, and it has to be emptied of
    // these names for the same reason.
    for (const char* r : routines) cadlink::unregisterRoutine(r);
    startUs();
    for (const char* r : routines) EXPECT_TRUE(cadlink::routineRegistered(r)) << r;
}

// The tendering model reads revision lists through the revision subsystem
// once the program runs, and the editor's search over positions stays.
TEST_F(StartupTest, RevisionListInstalledKeepingTheEditorSearch) {
    startUs();
    const stdfs::path project = root / "revisions";
    stdfs::create_directories(project);
    // Has to succeed before the revision list in the same folder is opened.
    ASSERT_TRUE(tender::KXCHECKDBS(project.string()));
    auto revs = tender::revisionLinks().makeRevs(nullptr, (project / "KXREVS.DBF").string(), project.string());
    ASSERT_EQ(revs->_XSIRC, 0);
    // The cast succeeds only for the revision subsystem's own class, which tells it from whatever
    // else the link could hand out.
    EXPECT_NE(dynamic_cast<tender::revisions::KXREVS*>(revs.get()), nullptr);
    EXPECT_EQ(revs->ADDREV(1, "Basis", 0, "", 16, true, ""), 1);
    revs->DESTROY();

    // A bare table with the item number and material code, one record long, is all the search
    // needs here.
    app::OXDBSERVER positions;
    ASSERT_TRUE(positions.create((project / "POS.DBF").string(), {{"OZ", 'C', 20, 0}, {"MATCODE", 'C', 30, 0}}));
    ASSERT_TRUE(positions.appendBlank());
    ASSERT_TRUE(positions.putString("OZ", "0101"));
    ASSERT_TRUE(positions.commit());
    ASSERT_TRUE(positions.goTop());
    // Starts at a value that no record has, as records of such a table count from 1; the 1 below
    // is therefore set by the search.
    std::uint32_t record = 0;
    EXPECT_TRUE(tender::revisionLinks().LVSEEK(positions, nullptr, "0101", true, record));
    EXPECT_EQ(record, 1u);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// The links the run puts over the built-ins of the project navigator, the
// schematic symbol dialogs and the CAD side's building structure go back
// when the run ends, so the next run or test starts from the built-ins.
TEST_F(StartupTest, LinksOverTheBuiltInsGoBackWhenTheRunEnds) {
    // Addresses are compared, not behaviour: another object behind the same accessor means other
    // links are installed.
    data::ProjectNavLinks* const nav = &data::projectNavLinks();
    boards::SCHEMATICLINKS* const schematic = &boards::schematicLinks();
    cadlink::CadBuildingStructure* const building = &cadlink::cadBuildingStructure();
    startUs();
    // Without these three checks the test would also pass if the start replaced nothing at all.
    EXPECT_NE(&data::projectNavLinks(), nav);
    EXPECT_NE(&boards::schematicLinks(), schematic);
    EXPECT_NE(&cadlink::cadBuildingStructure(), building);
    // Ends the run; the built-ins must be the very same objects again.
    runs.clear();
    EXPECT_EQ(&data::projectNavLinks(), nav);
    EXPECT_EQ(&boards::schematicLinks(), schematic);
    EXPECT_EQ(&cadlink::cadBuildingStructure(), building);
}

// The WordPerfect copy of a text hand-over stays for WordPerfect to insert
// and goes when the program ends.
TEST_F(StartupTest, TextSystemCopyGoesAtExit) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows.
    const std::optional<std::string> oldAddress = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    {
        auto& r = startUs();
        // The test itself plays the word processor: it answers to the service name the hand-over
        // talks to and keeps what it receives.
        dde::Endpoint wp("WPWIN60_Macros", "Commands");
        ASSERT_TRUE(wp.isRegistered()) << wp.error();
        const stdfs::path project = root / "project";
        stdfs::create_directories(project);
        app::setCurrentProjectDirectory(project.string());
        std::ofstream(project / "PRINT.TXT") << "Zeile\r\n";
        // A made-up list of foreign windows with a single entry, so the hand-over finds the word
        // processor running without a real window.
        app::setForeignWindowSource([] { return std::vector<app::TopWindow>{{1, "WordPerfect", "", false}}; });
        EXPECT_TRUE(results::WPLOADTEXT("/bin/true", (project / "PRINT.TXT").string(), false));
        app::setForeignWindowSource({});
        // The hand-over takes three commands; they have arrived by the time WPLOADTEXT returns.
        EXPECT_EQ(wp.received().size(), 3u);
        EXPECT_TRUE(stdfs::exists(project / "WPEXP.TXT"));
        // Called directly, so the file can be checked before and after the exit routine while the
        // project folder still stands.
        r.TAMOCADCLEANUP();
        EXPECT_FALSE(stdfs::exists(project / "WPEXP.TXT"));
    }
    if (oldAddress)
        setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress->c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// The built-in exit routine lets go of the workstation lock manager: the
// program has none left to lock or unlock with.
TEST(StartLinks, TheLockManagerGoesAtExit) {
    // No workstation name: the question is answered with Cancel.
    gui::test::onDialog("STATIONIDDIALOG", [](gui::Dialog& dlg) { dlg.endDialog(2); });
    // Null brings back the built-in links. This test has no fixture, so the fake ones are not in
    // play and the real lock manager is made.
    shell::setStartLinks(nullptr);
    shell::StartLinks& links = shell::startLinks();
    links.createLockManager();
    // Exists even though the question for the workstation name was cancelled; otherwise the null
    // check after the destroy call would prove nothing.
    EXPECT_NE(data::programRltc(), nullptr);
    links.destroyLockManager();
    EXPECT_EQ(data::programRltc(), nullptr);
    // Taken out by hand, as no TearDown resets the handlers for this test.
    gui::test::removeDialogHandler("STATIONIDDIALOG");
}

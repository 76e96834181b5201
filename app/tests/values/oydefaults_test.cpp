/*
 * Checks OYDEFAULTS, a store of tagged default values that is saved to and loaded from an INI file
 * in the open project's folder. Loading also reads TPX.INI there, which chooses between package
 * directories and the global ones. The fixture builds an OYSETUP, through which the tests reach
 * the store, and fake links count the calls that go out. The open project, the application object
 * and the links are global state, so most tests open a project before they save or load. The later
 * tests cover failing saves, package names and the version kept in the project's MVLT.INI.
 */
#include "app/values/oydefaults.h"

#include <cerrno>

#include "app/tables/oopendbf.h"
#include "app/tests/settings_testenv.h"
#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo::app;
using namespace settings_test;
using tamo::Value;

namespace {

// Counts through a pointer because the manager is handed over as a unique_ptr; the count must stay
// readable from the test.
struct FakeLangManager : LangManagerLink {
    int* loads;
    explicit FakeLangManager(int* l) : loads(l) {}
    bool LOADFROMCP() override {
        ++*loads;
        return true;
    }
    bool LOADLANG() override { return true; }
};

struct FakeLinks : SettingsLinks {
    int loads = 0;
    // Managers made here share the one counter, so loads is the total over all of them.
    std::unique_ptr<LangManagerLink> createLangManager() override { return std::make_unique<FakeLangManager>(&loads); }
};

// Counts the resets that a change of the symbol library directory should cause.
struct FakeDocManager : DocManagerLink {
    int resets = 0;
    void RESETSL() override { ++resets; }
};

class Defaults : public SettingsEnv {
protected:
    void SetUp() override {
        // Must come first: the folders temp, root and ini used below belong to the base fixture.
        SettingsEnv::SetUp();
        // Written before the setup object is built. DATA is the folder under which
        // PackageDirectories expects the TPX packages.
        writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nDATA=" + (root / "data").string() + "\r\n");
        // Set before the setup is built, so that the store's language manager comes from the fake.
        setSettingsLinks(&links);
        setup = std::make_unique<OYSETUP>("MVLT.INI", "NET");
        setIniDirectory(ini.string());
        setup->SETUP();
        setAppObject(setup.get());
    }
    void TearDown() override {
        // The setup goes while the base environment still stands.
        setup.reset();
        SettingsEnv::TearDown();
    }
    OYDEFAULTS& store() { return *setup->_XODEFAULTS; }

    // Declared before setup, because members are destroyed in reverse order and the language
    // manager points into links.
    FakeLinks links;
    std::unique_ptr<OYSETUP> setup;
};

}  // namespace

TEST_F(Defaults, TagsAreTrimmedAndUpperCased) {
    EXPECT_TRUE(store()._XOLANGMAN != nullptr);
    // Asking for an unknown tag stores the given default. The next call therefore finds 5 and
    // ignores its own 9.
    EXPECT_EQ(store().GETDEFAULT("  tool_a ", Value(5)).number(), 5);
    EXPECT_EQ(store().GETDEFAULT("TOOL_A", Value(9)).number(), 5);
    // The answer is a position counted from 1, with 0 for a tag that is not there.
    EXPECT_EQ(store().SEEKDEFAULT("tool_a"), 1);
    EXPECT_EQ(store().SEEKDEFAULT("other"), 0);
    EXPECT_TRUE(store().SETDEFAULT("Tool_A", Value("x")));
    EXPECT_EQ(store().GETDEFAULT("tool_a", Value(1)).text(), "x");
    // All the spellings above, with blanks or in lower case, met in one entry.
    EXPECT_EQ(store().entries().size(), 1u);
}

TEST_F(Defaults, RoundTrip) {
    const auto project = openProject("p1");
    store().SETDEFAULT("A", Value(42));
    store().SETDEFAULT("FLAG", Value(true));  // lives only in memory
    // Text that looks like a number: only the saved type STRING keeps it from coming back as 42.
    store().SETDEFAULT("B", Value("0042"));
    store().SETDEFAULT("C", Value(2.125));
    store().SETDEFAULT("D", Value(-0.1));
    EXPECT_TRUE(store().MAKEPERSISTENT());
    const std::string file = readAll(project / "OXDEFAULTS.INI");
    EXPECT_NE(file.find("HowMany=4"), std::string::npos);
    EXPECT_NE(file.find("DEFKEY2=B"), std::string::npos);  // numbered without a gap
    EXPECT_NE(file.find("DEFTYPE1=INT"), std::string::npos);
    EXPECT_NE(file.find("DEFTYPE2=STRING"), std::string::npos);
    EXPECT_NE(file.find("DEFTYPE3=FLOAT"), std::string::npos);

    // Changed in memory only, so the 42 found after the load must come from the file.
    store().SETDEFAULT("A", Value(0));
    EXPECT_TRUE(store().LOADFROMFILE());
    EXPECT_EQ(links.loads, 1);
    // The load replaces what is in memory and does not merge: FLAG, which was never saved, is
    // gone.
    ASSERT_EQ(store().entries().size(), 4u);
    EXPECT_EQ(store().SEEKDEFAULT("FLAG"), 0);
    EXPECT_TRUE(store().GETDEFAULT("A", Value()) == Value(42));
    EXPECT_TRUE(store().GETDEFAULT("B", Value()) == Value("0042"));
    EXPECT_TRUE(store().GETDEFAULT("C", Value()) == Value(2.125));
    // -0.1 has no exact binary form, so the file must hold enough digits to give an equal number
    // back.
    EXPECT_TRUE(store().GETDEFAULT("D", Value()) == Value(-0.1));
}

TEST_F(Defaults, StaleKeysAreIgnored) {
    const auto project = openProject("p2");
    for (int i = 1; i <= 5; ++i) store().SETDEFAULT("K" + std::to_string(i), Value(i));
    ASSERT_TRUE(store().MAKEPERSISTENT());
    store().LOADFROMFILE();
    // A new store of three entries saved over the file of five.
    OYDEFAULTS three(setup.get());
    for (int i = 1; i <= 3; ++i) three.SETDEFAULT("N" + std::to_string(i), Value(i));
    ASSERT_TRUE(three.MAKEPERSISTENT());
    const std::string file = readAll(project / "OXDEFAULTS.INI");
    // Saving three entries leaves keys 4 and 5 of the earlier save in the file. HowMany=3 is what
    // stops the load from taking them up again.
    EXPECT_NE(file.find("DEFKEY5=K5"), std::string::npos);
    EXPECT_NE(file.find("HowMany=3"), std::string::npos);
    store().LOADFROMFILE();
    EXPECT_EQ(store().entries().size(), 3u);
    EXPECT_EQ(store().SEEKDEFAULT("K5"), 0);
}

TEST_F(Defaults, DamagedFileAndNoProject) {
    // No project: nothing is written, the load finds nothing.
    store().SETDEFAULT("A", Value(1));
    // Without a project there is nothing to save to, and that counts as success, not as a failure.
    EXPECT_TRUE(store().MAKEPERSISTENT());
    EXPECT_TRUE(store().LOADFROMFILE());
    // The load empties the store even when it finds no file, so A is lost.
    EXPECT_TRUE(store().entries().empty());

    const auto project = openProject("p3");
    writeAll(project / "OXDEFAULTS.INI",
             "[General]\r\nHowMany=2\r\n[Defaults]\r\nDEFKEY1=X\r\nDEFTYPE1=INT\r\nDEFVAL1=abc\r\n"
             "DEFKEY2=Y\r\nDEFTYPE2=\r\nDEFVAL2=7\r\n");
    EXPECT_TRUE(store().LOADFROMFILE());
    // Text that is no number reads as 0 under the type INT.
    EXPECT_TRUE(store().GETDEFAULT("X", Value()) == Value(0));
    // With an empty type the value is judged by its text, and "7" comes back as a number.
    EXPECT_TRUE(store().GETDEFAULT("Y", Value()) == Value(7));

    writeAll(project / "OXDEFAULTS.INI", std::string("\x01\xff[[\r\n=\r\n[General\r\nHowMany=-5\r\n"));
    // Broken headers and a negative count are no failure: the answer is true, and the entries of
    // the load before are dropped.
    EXPECT_TRUE(store().LOADFROMFILE());
    EXPECT_TRUE(store().entries().empty());

    // A count beyond the entries: those present, and a message naming file and entry.
    writeAll(project / "OXDEFAULTS.INI",
             "[General]\r\nHowMany=2000000000\r\n[Defaults]\r\nDEFKEY1=X\r\nDEFTYPE1=INT\r\nDEFVAL1=4\r\n");
    tamo::gui::test::reset();
    tamo::gui::test::setActive(true);
    // The load shows a box, which needs an answer waiting for it.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    // The load stops at the first key that is missing, here DEFKEY2, and does not try two billion
    // of them.
    EXPECT_TRUE(store().LOADFROMFILE());
    EXPECT_EQ(store().entries().size(), 1u);
    EXPECT_TRUE(store().GETDEFAULT("X", Value()) == Value(4));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("OXDEFAULTS.INI: [Defaults] DEFKEY2"), std::string::npos)
        << tamo::gui::test::shownBoxes()[0].text;
}

// The file is replaced whole: a save that fails at any write (a full disk
// from there on, or one I/O error) answers false and leaves the old file
// byte for byte; the save with room again writes every entry.
TEST_F(Defaults, AFailedSaveLeavesTheOldFileWhole) {
    const auto project = openProject("p4");
    for (int i = 1; i <= 4; ++i) store().SETDEFAULT("OLD" + std::to_string(i), Value(i));
    ASSERT_TRUE(store().MAKEPERSISTENT());
    const std::string old = readAll(project / "OXDEFAULTS.INI");
    // The store now holds ten entries, the four old ones and six new, which is why the last check
    // looks for HowMany=10 and for v6 as the tenth value.
    for (int i = 1; i <= 6; ++i) store().SETDEFAULT("NEW" + std::to_string(i), Value("v" + std::to_string(i)));
    // A full disk fails each call from the nth on. The single I/O error lets later calls succeed,
    // which would show a save that carries on after an error.
    for (const auto& [error, onwards] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
        long failed = 0;
        // Moves the fault one call further each time. A run in which no fault was injected means
        // that n has passed the last call of the save, and ends the loop.
        for (long n = 1;; ++n) {
            ASSERT_LT(n, 100) << "the save never ran through";
            // Put back before the fault is set, so each run starts from the same bytes.
            writeAll(project / "OXDEFAULTS.INI", old);
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            const bool saved = store().MAKEPERSISTENT();
            // Read before clearFault, while the count still belongs to this save.
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(saved);
                break;
            }
            ++failed;
            EXPECT_FALSE(saved) << "call " << n;
            EXPECT_EQ(readAll(project / "OXDEFAULTS.INI"), old) << "call " << n;
            // The box that reports it names the file and why.
            const auto failure = tamo::fs::takeWriteFailure();
            ASSERT_TRUE(failure.has_value()) << "call " << n;
            EXPECT_EQ(failure->error, error);
        }
        // Without one failure the fault never reached the save, and the loop would have shown
        // nothing.
        EXPECT_GE(failed, 1);
    }
    const std::string now = readAll(project / "OXDEFAULTS.INI");
    EXPECT_NE(now.find("HowMany=10"), std::string::npos) << now;
    EXPECT_NE(now.find("DEFVAL10=v6"), std::string::npos) << now;
}

TEST_F(Defaults, FailedSaveAnswersFalse) {
    // No file can be created below a plain file, whatever rights the user running the test has.
    writeAll(root / "plain", "a file, not a folder");
    setCurrentProjectDirectory((root / "plain").string());
    store().SETDEFAULT("A", Value(1));
    EXPECT_FALSE(store().MAKEPERSISTENT());
}

// The save of the defaults on leaving a project (and at the end of the
// program): a failure is told with the file, but not on a project the user was
// told is read-only, whose changes are not saved.
TEST_F(Defaults, AFailedSaveIsToldUnlessTheProjectWasToldReadOnly) {
    namespace gt = tamo::gui::test;
    writeAll(root / "plain", "a file, not a folder");
    setCurrentProjectDirectory((root / "plain").string());
    store().SETDEFAULT("A", Value(1));
    gt::reset();
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(SAVEDEFAULTS(0, store()));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find(store().defaultsFile()), std::string::npos) << gt::shownBoxes()[0].text;

    gt::queueAnswer(tamo::gui::IDOK);
    // Telling the user shows a box of its own, answered by the entry queued above; the reset then
    // drops it, so that the count below covers SAVEDEFAULTS alone.
    TELLREADONLY((root / "plain" / "OXOBS.DBF").string());
    gt::reset();
    // True here does not mean saved: the folder is still a plain file, but the user already knows
    // that changes are not kept.
    EXPECT_TRUE(SAVEDEFAULTS(0, store()));
    EXPECT_TRUE(gt::shownBoxes().empty());

    openProject("p5");
    store().SETDEFAULT("A", Value(2));
    EXPECT_TRUE(SAVEDEFAULTS(0, store()));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(Defaults, KalkumaxDefaultsFile) {
    openProject("p4");
    setup->CAPPLICATIONNAME("Kalkumax 4");
    EXPECT_EQ(store().defaultsFile(), (root / "p4" / "KXDEFAULTS.INI").string());
    // Letter case counts: the lower-case name does not select the KX file.
    setup->CAPPLICATIONNAME("kalkumax");
    EXPECT_EQ(store().defaultsFile(), (root / "p4" / "OXDEFAULTS.INI").string());
}

TEST_F(Defaults, PackageDirectories) {
    const std::string data = (root / "data").string();
    const auto pkg = openProject("pkg");
    // An empty name, as for EIB, means no package for that part, and the global directory serves.
    writeAll(pkg / "TPX.INI", "[TPX]\r\nILIB=PKG1\r\nVERT=BOARDS\r\nEIB=\r\nCABLE=CAB\r\n");
    FakeDocManager doc;
    EXPECT_TRUE(store().LOADFROMFILE(&doc));
    EXPECT_EQ(store().TPXGETILIB_ILIB(), data + "/TPX/PKG1/CAD_ILIB");
    EXPECT_EQ(store().TPXGETILIB_DB(), data + "/TPX/PKG1/DB");
    EXPECT_EQ(store().TPXGETV_DB(), data + "/TPX/BOARDS/DB");
    EXPECT_EQ(store().TPXGETV_1P(), data + "/TPX/BOARDS/AC_Schaltbilder_1P");
    EXPECT_EQ(store().TPXGETV_3P(), data + "/TPX/BOARDS/AC_Schaltbilder_3P");
    EXPECT_EQ(store().TPXGET_EIB(), setup->CSOFT2());
    EXPECT_EQ(store().TPXGET_CABLE(), data + "/TPX/CAB/DB");
    // One reset, because the symbol library moved from the global directory to PKG1.
    EXPECT_EQ(doc.resets, 1);

    // Another project without a package: the global data, and the symbol library reloads.
    openProject("plain");
    EXPECT_TRUE(store().LOADFROMFILE(&doc));
    EXPECT_EQ(store().TPXGETILIB_ILIB(), setup->CILIB());
    EXPECT_EQ(store().TPXGETV_1P(), setup->C1P());
    EXPECT_EQ(store().TPXGETV_DB(), setup->CSOFT2());
    EXPECT_EQ(doc.resets, 2);
    // Same symbol library again: no reload; no document manager: no call.
    EXPECT_TRUE(store().TPXSET("", &doc));
    EXPECT_EQ(doc.resets, 2);
    // Switches back to the package, a real change of library, but with no document manager passed
    // the count stays at 2.
    EXPECT_TRUE(store().TPXSET(pkg.string()));
    EXPECT_EQ(doc.resets, 2);

    // A package of bus devices only: its tables, the rest global.
    const auto bus = openProject("bus");
    writeAll(bus / "TPX.INI", "[TPX]\r\nEIB=BUS\r\n");
    // Called without a folder, it takes the project opened just above.
    EXPECT_TRUE(store().TPXSET());
    EXPECT_EQ(store().TPXGET_EIB(), data + "/TPX/BUS/DB");
    EXPECT_EQ(store().TPXGET_CABLE(), setup->CSOFT2());
    EXPECT_EQ(store().TPXGETV_DB(), setup->CSOFT2());
}

TEST_F(Defaults, PackageNamesMustBePlainFolderNames) {
    const auto p = openProject("evil");
    // Each name would lead out of the TPX folder or below a subfolder of it. Such names are passed
    // over like empty ones, and TPXSET still answers true.
    writeAll(p / "TPX.INI", "[TPX]\r\nILIB=..\r\nVERT=../../etc\r\nEIB=/abs/path\r\nCABLE=sub\\dir\r\n");
    EXPECT_TRUE(store().TPXSET());
    EXPECT_EQ(store().TPXGETILIB_ILIB(), setup->CILIB());
    EXPECT_EQ(store().TPXGETILIB_DB(), setup->CSOFT2());
    EXPECT_EQ(store().TPXGETV_DB(), setup->CSOFT2());
    EXPECT_EQ(store().TPXGETV_3P(), setup->C3P());
    EXPECT_EQ(store().TPXGET_EIB(), setup->CSOFT2());
    EXPECT_EQ(store().TPXGET_CABLE(), setup->CSOFT2());
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x"}) EXPECT_FALSE(isPlainPackageName(bad)) << bad;
    // Only the exact names "." and ".." are refused, so "..pkg" and "a.b" stay valid.
    for (const char* good : {"PKG1", "..pkg", "a.b", "Paket ä"}) EXPECT_TRUE(isPlainPackageName(good)) << good;
}

TEST_F(Defaults, ProjectVersion) {
    const auto p = openProject("v");
    // This read also writes: a project without a version gets 4.3 entered in its MVLT.INI.
    EXPECT_EQ(OYDEFAULTS::GETVERSIONSTRING(), "4.3");
    EXPECT_NE(readAll(p / "MVLT.INI").find("[Version]"), std::string::npos);
    EXPECT_NE(readAll(p / "MVLT.INI").find("Version=4.3"), std::string::npos);
    EXPECT_TRUE(OYDEFAULTS::SETVERSION(p.string(), "4.21"));
    EXPECT_EQ(OYDEFAULTS::GETVERSIONSTRING(p.string()), "4.21");
    writeAll(root / "file", "x");
    // The given folder is a plain file, so the version cannot be stored.
    EXPECT_FALSE(OYDEFAULTS::SETVERSION((root / "file").string(), "4.3"));
    setCurrentProjectDirectory(kUndefinedProject);
    EXPECT_EQ(OYDEFAULTS::GETVERSIONSTRING(), "4.3");
    // An empty project folder is no project: nothing is written at the root.
    const bool atRoot = stdfs::exists("/MVLT.INI");
    setCurrentProjectDirectory("");
    EXPECT_EQ(OYDEFAULTS::GETVERSIONSTRING(), "4.3");
    EXPECT_FALSE(OYDEFAULTS::SETVERSION("", "4.21"));
    EXPECT_EQ(stdfs::exists("/MVLT.INI"), atRoot);
    // The project directory is global, so it is not left empty for what runs next.
    setCurrentProjectDirectory(kUndefinedProject);
}

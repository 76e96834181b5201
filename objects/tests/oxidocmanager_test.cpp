/*
 * Runs a document manager through opening, syncing, renaming and closing drawings in a test
 * project, and through the data it loads on demand: routing model, building tree, symbol library,
 * cable data and drawing list. Most tests act on the fixture's dm_ and then look at _XODOC, the
 * current drawing, or at buildCounts(), which tells a fresh load from a cached one. Fakes set with
 * setDocManLinks stand in for the installation, and message boxes take their answers from a queue
 * that must be filled before the call that asks. The last tests write a request to the exchange
 * file, call SEEKREGION and read the answer back.
 */
#include "objects/oxidocmanager.h"
#include <QWidget>

#include "app/values/exchangefile.h"
#include "building/buildingstructure.h"
#include "cadlink/projectsync.h"
#include "data/tablechecks.h"
#include "objects/tests/docman_fixture.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

class DocManager : public DocManTest {};

TEST_F(DocManager, SyncWithTheCurrentDrawingDoesNotReopenIt) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    OXIDOC* before = dm_._XODOC;
    before->_XCLOGICALNAME = "marker";  // a reopened database would not carry it
    EXPECT_TRUE(dm_.SYNC(drawing("EG01")));
    EXPECT_EQ(dm_._XODOC, before);
    EXPECT_EQ(dm_._XODOC->_XCLOGICALNAME, "marker");
    // Paths come from the CAD side in upper case: the same drawing.
    std::string upper = drawing("EG01");
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(dm_.SYNC(upper));
    EXPECT_EQ(dm_._XODOC->_XCLOGICALNAME, "marker");
}

TEST_F(DocManager, SyncOfAnotherKindKeepsThePreviousDrawing) {
    // With no drawing open, a sync of kind "EX" answers true and still opens nothing, so a true
    // result does not mean that _XODOC is set.
    EXPECT_TRUE(dm_.SYNC(drawing("EX01"), "EX"));
    EXPECT_EQ(dm_._XODOC, nullptr);
    ASSERT_TRUE(dm_.SYNC(drawing("EG01")));
    dm_._XODOC->_XCLOGICALNAME = "marker";
    EXPECT_TRUE(dm_.SYNC(drawing("EX01"), "EX"));
    EXPECT_EQ(dm_._XODOC->_XCLOGICALNAME, "marker");
    EXPECT_EQ(dm_._XODOC->_XCFILENAME, drawing("EG01"));
    // An opened drawing has a .TDB file, as the rename test below relies on; its absence shows
    // that the sync did not create a database for EX01 either.
    EXPECT_FALSE(sfs::exists(drawing("EX01") + ".TDB"));
    // Kind "IN" switches.
    EXPECT_TRUE(dm_.SYNC(drawing("OG01")));
    EXPECT_EQ(dm_._XODOC->_XCFILENAME, drawing("OG01"));
}

TEST_F(DocManager, ADrawingThatCannotBeOpenedLeavesNoneCurrent) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    std::ofstream(dir_ / "plain") << "x";  // a file where a folder should be
    gui::test::queueAnswer(gui::IDNO);     // the table layer's retry prompt
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dm_.OPENDOC((dir_ / "plain" / "EG01").string()));
    // The failed open must give up EG01 too. If it stayed current, later saves would go into a
    // drawing the user has already left.
    EXPECT_EQ(dm_._XODOC, nullptr);
    EXPECT_FALSE(dm_.SYNC((dir_ / "plain" / "EG02").string()));
    EXPECT_EQ(dm_._XODOC, nullptr);
}

TEST_F(DocManager, CloseDocClosesOnlyTheNamedDrawing) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    // OG01 is not open, so closing it must leave the current drawing alone.
    dm_.CLOSEDOC(drawing("OG01"));
    EXPECT_NE(dm_._XODOC, nullptr);
    dm_.CLOSEDOC(drawing("EG01"));
    EXPECT_EQ(dm_._XODOC, nullptr);
}

TEST_F(DocManager, RenameCarriesTheObjectsOver) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("ALT")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("A1")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("A2")));
    dm_.RENAMEDOC(drawing("ALT"), drawing("NEU"));
    ASSERT_NE(dm_._XODOC, nullptr);
    EXPECT_EQ(dm_._XODOC->_XCFILENAME, drawing("NEU"));
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_TRUE(sfs::exists(drawing("ALT") + ".TDB"));  // the old files stay
}

TEST_F(DocManager, RenameReplacesAnExistingTarget) {
    // NEU gets a symbol of its own first, so that the rename meets a target with content. Opening
    // ALT then makes ALT the current drawing.
    ASSERT_TRUE(dm_.OPENDOC(drawing("NEU")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("OLD")));
    ASSERT_TRUE(dm_.OPENDOC(drawing("ALT")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("A1")));
    dm_.RENAMEDOC(drawing("ALT"), drawing("NEU"));
    // The exact list tells replacing from merging: a merge would give "OLD" as well as "A1".
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"A1"}));
}

// Each write of a rename over an existing drawing fails in turn, as a disk
// that fills there and as one I/O error: the drawing that held the new name
// stays whole (never its table new and its memo old), the old one too,
// nothing is left beside them and the box names the file and why.
TEST_F(DocManager, EveryWriteOfARenameFailsInTurnAndBothDrawingsStayWhole) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("NEU")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("OLD")));
    ASSERT_TRUE(dm_.OPENDOC(drawing("ALT")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("A1")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol("A2")));
    // Closing first makes each run of the loop start from the files on disk, with no table still
    // open from the setup.
    dm_.CLOSEDOCS();
    // Failing writes raise boxes for which no answer is queued, so the failure handler does
    // nothing here; the loop judges the boxes by their text instead.
    gui::test::setFailureHandler([](const std::string&) {});
    const std::string folder = sfs::path(drawing("NEU")).parent_path().string();
    // The flag onwards tells whether the writes after the failing one fail too: a full disk stays
    // full, while a single I/O error passes.
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(folder, error, onwards, [&] {
            // The list of shown boxes grows over all runs, so its length is noted to pick out the
            // boxes of this run alone.
            const std::size_t shown = gui::test::shownBoxes().size();
            testsupport::RunAnswer a;
            if (!dm_.OPENDOC(drawing("ALT"))) return a;
            dm_.RENAMEDOC(drawing("ALT"), drawing("NEU"));
            // Closing is part of the run: a write made on closing can fail as well, and the files
            // are to be compared with no table open.
            dm_.CLOSEDOCS();
            a.box = testsupport::boxesSince(shown);
            // The result of the rename is not looked at here, so a run counts as good when no box
            // appeared.
            a.ok = a.box.empty();
            return a;
        });
        testsupport::printFaultLoop("drawing rename", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards the zero checks below: a loop in which no write was ever made to fail would
        // otherwise pass them without testing anything.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        for (const auto& e : sfs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// A drawing is inside when its path goes on below the whole project folder, with case and the kind
// of slash ignored. "/p/PROJ10/EG01" begins with "/p/PROJ1", but the next character is "0" and not
// a separator, so it is outside. The folder itself is not inside itself, and an empty project
// holds nothing.
TEST(DrawingInProject, ComparesWholeFolders) {
    struct Case {
        const char* drawing;
        const char* project;
        bool inside;
    } cases[] = {
        {"/p/PROJ1/EG01", "/p/PROJ1", true},    {"/p/PROJ10/EG01", "/p/PROJ1", false},
        {"/p/PROJ1/EG01", "/p/PROJ1/", true},   {"/P/proj1/sub/EG01", "/p/PROJ1", true},
        {"\\p\\PROJ1\\EG01", "/p/PROJ1", true}, {"/p/PROJ1", "/p/PROJ1", false},
        {"/p/OTHER/EG01", "/p/PROJ1", false},   {"/p/PROJ1/EG01", "", false},
        {"/p/PROJ1/", "/p/PROJ1", false},       {"/", "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawingInProject(c.drawing, c.project), c.inside) << c.drawing << " in " << c.project;
}

TEST_F(DocManager, CheckCpClosesADrawingOfAnotherProjectOnly) {
    sfs::create_directories(dir_ / "PROJ10");
    ASSERT_TRUE(dm_.OPENDOC((dir_ / "PROJ10" / "EG01").string()));
    // CHECKCP answers true whether it closes the drawing or keeps it, as the second call below
    // shows, so the effect has to be read from _XODOC.
    EXPECT_TRUE(dm_.CHECKCP());
    EXPECT_EQ(dm_._XODOC, nullptr) << "PROJ10 is not inside PROJ1";

    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    // The project directory may come with a trailing slash; that must not make its own drawing
    // look foreign and get it closed.
    app::setCurrentProjectDirectory(project() + "/");
    EXPECT_TRUE(dm_.CHECKCP());
    EXPECT_NE(dm_._XODOC, nullptr);
}

TEST_F(DocManager, CheckSettingsReportsAMissingSettingsRecord) {
    // No drawing, then a drawing without settings record.
    gui::test::queueAnswer(gui::IDOK);
    // One answer for each of the two failing checks. The box count, still 2 at the end, shows that
    // the successful check asks nothing.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dm_.CHECKSETTINGS(nullptr));
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    EXPECT_FALSE(dm_.CHECKSETTINGS(nullptr));
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& b : boxes) {
        EXPECT_NE(b.text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);
        EXPECT_NE(b.text.find("\nBitte Datenbank reorganiseren oder Voreinstellungen überprüfen."), std::string::npos);
        EXPECT_NE(b.caption.find("Info"), std::string::npos);
    }

    OXIOBJECT settings;
    // The type is set first because SETUPPROPS fills in the properties that belong to it; an
    // object without this setup has none.
    settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    EXPECT_TRUE(dm_.CHECKSETTINGS(nullptr));
    EXPECT_EQ(gui::test::shownBoxes().size(), 2u);
}

TEST_F(DocManager, SettingsObjectWithoutOwnerShowsNothing) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    // Unlike CHECKSETTINGS, which reports the missing record even when given nullptr, this lookup
    // just returns null. A caller that wants the user told has to go through the check.
    EXPECT_EQ(dm_._XODOC->GETSETTINGSOBJECT(), nullptr);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(DocManager, AFailedSymbolLibraryIsNotRetriedUntilReset) {
    EXPECT_EQ(dm_.GETSLOBJECT(), nullptr);
    EXPECT_EQ(dm_.GETSLOBJECT(), nullptr);
    // Two calls but one load: the failure itself is remembered, so a missing library is not looked
    // for again on each access.
    EXPECT_EQ(links_.libraryLoads, 1);
    links_.makeLibrary = [] { return std::make_unique<FakeLibrary>(); };
    // A working factory alone changes nothing, because the remembered failure answers first; only
    // RESETSL clears it.
    EXPECT_EQ(dm_.GETSLOBJECT(), nullptr);
    EXPECT_TRUE(dm_.RESETSL());
    SymbolLibrary* lib = dm_.GETSLOBJECT();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(dm_.GETSLOBJECT(), lib);
    EXPECT_EQ(links_.libraryLoads, 2);
    EXPECT_TRUE(dm_.CLOSESL());
    // The answer tells whether there was a library to close, so the second call in a row gives
    // false.
    EXPECT_FALSE(dm_.CLOSESL());
}

TEST_F(DocManager, RoutingModelFollowsTheCurrentDrawing) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    ASSERT_NE(dm_.GETROUTINGOBJECT(), nullptr);
    // Asked again for the same drawing, the manager hands out the model it has, and the count
    // stays at 1.
    dm_.GETROUTINGOBJECT();
    EXPECT_EQ(dm_.buildCounts().routing, 1);
    ASSERT_TRUE(dm_.OPENDOC(drawing("OG01")));
    dm_.GETROUTINGOBJECT();
    EXPECT_EQ(dm_.buildCounts().routing, 2);
    // Every read of the CAD side's object file drops it.
    OXIDATAIPC list;
    // This list is never handed to dm_, so the read has to reach the cached model through state
    // the two share.
    list.GETDATA();
    dm_.GETROUTINGOBJECT();
    EXPECT_EQ(dm_.buildCounts().routing, 3);
}

TEST_F(DocManager, BuildingTreeIsReloadedByItsRules) {
    makeBuildingTable();
    OYOBS* tree = dm_.GETESOBS();
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->SEEKOB("010101"), nullptr);
    // A whole tree is not partial: the next call without arguments loads again.
    dm_.GETESOBS();
    EXPECT_EQ(dm_.buildCounts().buildingTree, 2);
    // A whole tree serves the full tree; force reloads.
    dm_.GETESOBS(true);
    EXPECT_EQ(dm_.buildCounts().buildingTree, 2);
    // The arguments ask for the full tree, name no progress window and force a load even though a
    // whole tree is cached.
    dm_.GETESOBS(true, nullptr, true);
    EXPECT_EQ(dm_.buildCounts().buildingTree, 3);
    dm_.RESETESOBS();
    dm_.GETESOBS(true);
    EXPECT_EQ(dm_.buildCounts().buildingTree, 4);
}

// The window that watched the load goes away; the cached tree must not
// keep it (a later caller would draw its progress into a closed window).
TEST_F(DocManager, CachedBuildingTreeKeepsNoProgressWindow) {
    makeBuildingTable();
    auto window = std::make_unique<QWidget>();
    OYOBS* tree = dm_.GETESOBS(true, window.get(), true);
    ASSERT_NE(tree, nullptr);
    window.reset();
    // Asked for without force, the tree comes from the cache, so the pointer read here is that of
    // the kept tree and not of a fresh one.
    EXPECT_EQ(dm_.GETESOBS(true)->_XOPROGRESSOWNER, nullptr);
}

TEST_F(DocManager, BuildingTreeFollowsTheDrawingsBuilding) {
    makeBuildingTable();
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    OXIOBJECT settings;
    settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    // With a building linked in the settings, a call without arguments loads that building's part
    // only; "01" is how the room numbers such as "010101" begin.
    settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, "01");
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    EXPECT_TRUE(dm_.GETESOBS()->_XLPARTIALLOAD);
    dm_.GETESOBS();
    // A partial tree for the same building does serve the next call without arguments, where a
    // whole tree would not.
    EXPECT_EQ(dm_.buildCounts().buildingTree, 1);
    EXPECT_FALSE(dm_.GETESOBS(true)->_XLPARTIALLOAD);
    EXPECT_TRUE(dm_.GETESOBS()->_XLPARTIALLOAD);
    // The count goes 1 for the partial tree, 2 because a partial tree cannot serve the full
    // request, and 3 because the whole tree in turn does not serve the partial one.
    EXPECT_EQ(dm_.buildCounts().buildingTree, 3);
    // Another project reloads.
    sfs::create_directories(dir_ / "PROJ2");
    app::setCurrentProjectDirectory((dir_ / "PROJ2").string());
    gui::test::queueAnswer(gui::IDNO);  // PROJ2 has no building table
    dm_.GETESOBS();
    // The attempt counts as a build although the new project has no table to load from.
    EXPECT_EQ(dm_.buildCounts().buildingTree, 4);
}

TEST_F(DocManager, CableDataIsRetriedAfterAFailedLoad) {
    EXPECT_EQ(dm_.OCABLEMETADATA(), nullptr);
    EXPECT_EQ(dm_.OCABLEMETADATA(), nullptr);
    // A failed load is not remembered, in contrast to the symbol library: each access tries again,
    // so two calls count two loads.
    EXPECT_EQ(dm_.buildCounts().cableData, 2);
}

// Loaded master data is kept until a reset, which answers success; the next
// access loads anew.
TEST_F(DocManager, CableDataIsKeptUntilReset) {
    setCableDataFactory([] { return std::make_unique<CableMasterData>(); });
    ASSERT_NE(dm_.OCABLEMETADATA(), nullptr);
    ASSERT_NE(dm_.OCABLEMETADATA(), nullptr);
    EXPECT_EQ(dm_.buildCounts().cableData, 1);
    EXPECT_TRUE(dm_.RESETCABLEDATA());
    EXPECT_NE(dm_.OCABLEMETADATA(), nullptr);
    EXPECT_EQ(dm_.buildCounts().cableData, 2);
    // The factory is not part of the fixture and would outlast this test, so it is taken out
    // again.
    setCableDataFactory(nullptr);
}

TEST_F(DocManager, DrawingListFollowsTheProject) {
    struct Drawings : DrawingList {
        bool READFROMDB(const std::vector<std::string>& kinds) override {
            // Succeeds only for exactly the kind "IN", so a manager that asked for other kinds
            // would get a failed read.
            return kinds == std::vector<std::string>{"IN"};
        }
        std::string logicalNameOf(const std::string& dbFile) override { return "Logisch " + dbFile; }
    };
    struct Links : FakeLinks {
        std::unique_ptr<DrawingList> createDrawingList() override { return std::make_unique<Drawings>(); }
    } links;
    links.master = links_.master;
    setDocManLinks(&links);
    ASSERT_NE(dm_.GETINDWGS(), nullptr);
    dm_.GETINDWGS();
    EXPECT_EQ(dm_.buildCounts().drawingList, 1);
    dm_.RESETINDWGS();
    EXPECT_EQ(dm_.GETINDWGS()->logicalNameOf("X"), "Logisch X");
    EXPECT_EQ(dm_.buildCounts().drawingList, 2);
    // Naming another project is enough to drop the list; the folder is not created here.
    app::setCurrentProjectDirectory((dir_ / "PROJ2").string());
    dm_.GETINDWGS();
    EXPECT_EQ(dm_.buildCounts().drawingList, 3);
    // links is local to this test, so the fixture's own links must be back in place before it goes
    // out of scope.
    setDocManLinks(&links_);
}

TEST_F(DocManager, SymbolLibraryNumberFromTheDatasetDefault) {
    sfs::create_directories(dir_ / "Dataset_GB");
    links_.master = (dir_ / "Dataset_GB").string();
    // The key ends in the same "_GB" as the folder that holds the file, and its number becomes the
    // project's.
    std::ofstream(dir_ / "Dataset_GB" / "MVLT.INI", std::ios::binary) << "[MVLT Settings]\r\nDefaultSymLib_GB=007\r\n";
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "007");
    sfs::remove(dir_ / "Dataset_GB" / "MVLT.INI");
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "007");  // stored with the project

    links_.master = (dir_ / "master").string();
    // Storing an empty number makes the next read work out a default again, here "001".
    EXPECT_TRUE(dm_.SETCURRENTSYMLIBOZ(""));
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "001");
    EXPECT_TRUE(dm_.SETCURRENTSYMLIBOZ("004"));
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "004");

    // A managed workspace names the library itself.
    links_.managed = "012";
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "012");
    links_.managed.reset();
    // The managed number replaced the stored "004", so it remains after the workspace stops naming
    // one.
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "012");
}

// The installation's library table: libraries 002 and 003 of system 001,
// a group below 002 and an item of another system.
void writeLibraryTable(const sfs::path& dir) {
    sfs::create_directories(dir);
    std::ofstream(dir / "OXSL.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=2\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=11122\r\n"
           "Descr=Bibliotheken\r\n[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Layer\r\n";
    dbf::Table t;
    // The ASSERT macros return without a value, so a helper that uses them has to be void.
    ASSERT_TRUE(t.create((dir / "OXSLGR.DBF").string(), data::layouts::itemTable(), dbf::Share::Exclusive));
    // The mask 11122 splits a number into three digits and then two. After the system "001",
    // "00100201" is therefore group 01 below library 002, and "001003" is library 003. The records
    // are written out of order, so the expected "002", "003" also checks the sorting.
    for (const char* oz : {"001003", "00100201", "001002", "002001"})
        ASSERT_TRUE(t.appendBlank() && t.putString("OZ", oz) && t.putString("DESCR", "x") && t.commit());
}

TEST_F(DocManager, AProjectNamingNoInstalledLibraryGetsTheInstallationsFirst) {
    writeLibraryTable(dir_ / "master");
    links_.master = (dir_ / "master").string();
    EXPECT_EQ(links_.installedSymbolLibraries(), (std::vector<std::string>{"002", "003"}));
    const std::string settings = project() + "/MVLT.INI";
    struct Case {
        const char* stored;  // nullptr: the project names none
        const char* answer;
    };
    for (const Case& c :
         {Case{nullptr, "002"}, Case{"001", "002"}, Case{"003", "003"}, Case{"002", "002"}, Case{"009", "002"}}) {
        // A new manager for each case, and no settings file from the case before: a number kept in
        // memory or on disk would hide what this case stores.
        OXIDOCMANAGER dm;
        sfs::remove(settings);
        if (c.stored) ASSERT_TRUE(profile::writeString(settings, "SymLib", "Current", c.stored));
        EXPECT_EQ(dm.GETCURRENTSYMLIBOZ(), c.answer) << (c.stored ? c.stored : "none");
        // Kept with the project: the next program finds it there.
        EXPECT_EQ(profile::getString(settings, "SymLib", "Current", ""), c.answer);
    }
    // A library the user adds later is taken once it is the current one.
    OXIDOCMANAGER dm;
    ASSERT_TRUE(dm.SETCURRENTSYMLIBOZ("003"));
    EXPECT_EQ(dm.GETCURRENTSYMLIBOZ(), "003");
    // Without a library table the project's number stays as it is.
    links_.master = (dir_ / "empty").string();
    // "001" was replaced by "002" above; with no table to check against, it is kept.
    ASSERT_TRUE(dm.SETCURRENTSYMLIBOZ("001"));
    EXPECT_EQ(dm.GETCURRENTSYMLIBOZ(), "001");
}

// Service 704 as the CAD side sees it: request and answer in the exchange file.
// The building structure installs the outline search behind service 704.
struct BuildingInstalled {
    // Installing in the constructor and removing in the destructor undoes it even when an ASSERT
    // leaves the test early. Left installed, it would spoil the test that expects service 704 to
    // cancel without it.
    BuildingInstalled() { building::installBuildingStructure(); }
    ~BuildingInstalled() { building::uninstallBuildingStructure(); }
};

TEST_F(DocManager, Service704AnswersTheRoomUnderThePoint) {
    BuildingInstalled building;
    makeBuildingTable();
    cadsim::CadSim sim{automation::Bus()};
    struct Case {
        std::vector<std::string> request;
        std::string status;
        std::vector<std::string> answer;
    } cases[] = {
        {{"5,5,0", "1"}, "JOB", {"VISREGION", "", "010101", "Raum 1", "0.00", "0,0", "10,0", "10,10", "0,10", "0,0"}},
        {{"25,5", "1"}, "JOB", {"VISREGION", "", "010102", "Raum 2", "0.00", "20,0", "30,0", "30,10", "20,10", "20,0"}},
        {{"15,5", "1"}, "CANCEL", {}},
        {{"", "1"}, "CANCEL", {}},
        {{"5,5"}, "CANCEL", {}},
        {{}, "CANCEL", {}},
    };
    // The rooms cover x from 0 to 10 and from 20 to 30, so "5,5" meets Raum 1, "25,5" meets Raum 2
    // and "15,5" falls into the gap. A third coordinate may be given. A request without its second
    // parameter is cancelled even though its point lies in a room.
    for (const auto& c : cases) {
        // The request must be in the exchange file before the service runs, since the service
        // takes its input from there and leaves its answer there.
        ASSERT_TRUE(sim.writeRequest("", c.request));
        // The CAD link's routine for 704 reaches the installed manager.
        cadlink::cadDocManager().SEEKREGION();
        const auto answer = sim.readAnswer();
        EXPECT_EQ(answer.status, c.status) << (c.request.empty() ? "" : c.request[0]);
        EXPECT_EQ(answer.parameters, c.answer);
    }
}

TEST_F(DocManager, Service704LooksInTheDrawingsBuildingOnly) {
    BuildingInstalled building;
    makeBuildingTable();
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    OXIOBJECT settings;
    settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, "0102");  // another building
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    cadsim::CadSim sim{automation::Bus()};
    ASSERT_TRUE(sim.writeRequest("", {"5,5", "1"}));
    // The point lies in Raum 1, but that room's number "010101" does not begin with "0102", so the
    // search finds nothing.
    EXPECT_FALSE(dm_.SEEKREGION());
    EXPECT_EQ(sim.readAnswer().status, "CANCEL");
}

// Without the building structure the CAD side is answered "CANCEL".
TEST_F(DocManager, Service704WithoutTheBuildingStructureCancels) {
    makeBuildingTable();
    cadsim::CadSim sim{automation::Bus()};
    ASSERT_TRUE(sim.writeRequest("", {"5,5,0", "1"}));
    // The false result is for the caller; the CAD side still has to get an answer, or it would be
    // left with its own request.
    EXPECT_FALSE(dm_.SEEKREGION());
    const auto answer = sim.readAnswer();
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
}

}  // namespace

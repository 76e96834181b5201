// Following the CAD side's project: synchronisation, switch and the drawing methods.
#include "cadlink/projectsync.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/exchangefile.h"
#include "app/values/oyinifile.h"
#include "cadlink/tamocadcom.h"
#include "data/newproject.h"
#include "data/oyrltc.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace tamo;
using namespace tamo::cadlink;
namespace stdfs = std::filesystem;

namespace {

// Takes the place of the document manager and writes down what the synchronisation and the drawing
// methods ask of it. Tests steer it through known and syncAnswer. SAVEOBJECTS and SAVEDWG are not
// overridden, so those calls reach the base class.
class FakeDocs : public CadDocManager {
public:
    bool SYNC(const std::string& drawing, const std::string& group) override {
        synced.push_back(drawing + "|" + group);
        return syncAnswer;
    }
    bool OPENDOC(const std::string& drawing) override {
        opened.push_back(drawing);
        // The flag is up only while the call runs, so it has to be read here; after OPENDWG
        // returns it is down again.
        inProcessDuringCall = app::appObject()->_XLOLEINPROCESS;
        return true;
    }
    void CLOSEDOC(const std::string& drawing) override { closed.push_back(drawing); }
    void CLOSEDOCS() override { closedAll = true; }
    void RENAMEDOC(const std::string& o, const std::string& n) override { renamed.push_back(o + ">" + n); }
    bool registered(const std::string& drawing) override { return known.contains(drawing); }
    std::set<std::string> known;
    // Set to false, it plays a drawing that cannot be opened in a project that is otherwise fine.
    bool syncAnswer = true;
    bool inProcessDuringCall = false;
    bool closedAll = false;
    std::vector<std::string> synced, opened, closed, renamed;
};

// Records the window caption, the last login and the database checks, the traces by which the
// tests tell a completed synchronisation or switch from one that stopped early.
class FakeShell : public CadShell {
public:
    void SETGOWINDOWCAPTION(bool withProject) override {
        ++captions;
        captionWithProject = withProject;
    }
    void PNSETLASTLOGIN(const std::string& ctx, const std::string& dir) override { lastLogin = ctx + "|" + dir; }
    bool CADCHECK_DATABASES() override {
        ++checks;
        return true;
    }
    // The prefix shows in the unlock record that the logical name came from here and was not taken
    // from the file name.
    std::string GETLOGICALDWGNAMEFAST(const std::string& name) override { return "L_" + name; }
    int captions = 0, checks = 0;
    bool captionWithProject = false;
    std::string lastLogin;
};

// Joins the three parts of an unlock with bars, so that one string shows each part in its place.
class FakeLocks : public CadLockManager {
public:
    void unlockDrawing(const std::string& folder, const std::string& logical, const std::string& name) override {
        unlocked.push_back(folder + "|" + logical + "|" + name);
    }
    void UNLOCKCAD() override { ++unlockCad; }
    std::vector<std::string> unlocked;
    int unlockCad = 0;
};

// Sets up a program object with the three recorders around it and a small tree of project folders.
// A test writes where the CAD side stands with cadIsIn, calls a drawing service and then checks
// the current project, the recorders and the files.
class ProjectSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        stdfs::create_directories(dir_ / "temp");
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        app_ = std::make_unique<TAMOCADCOM>("MVLT.INI", "LOCAL");
        app::setAppObject(app_.get());
        app::setIniDirectory(dir_.string());
        // Starts with no project, so the first synchronisation of a test always counts as a
        // change.
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        setCadDocManager(&docs_);
        setCadShell(&shell_);
        setCadLockManager(&locks_);
        installProjectSync(*app_);
        // PROJ1 is a prefix of PROJ10 on purpose: comparing the paths only by their beginning
        // would take the two for one project.
        for (const char* p : {"p/PROJ1", "p/PROJ10", "p/NOLIST"}) stdfs::create_directories(dir_ / p);
        // The presence of the drawing list makes the folder a project; the single byte is no valid
        // table, and these tests do not need one.
        std::ofstream(dir_ / "p/PROJ1/PLAN_LIS.DBF") << "x";
        std::ofstream(dir_ / "p/PROJ10/PLAN_LIS.DBF") << "x";
    }
    void TearDown() override {
        // The global pointers lead to members of this fixture and have to be cleared before it is
        // destroyed.
        setCadDocManager(nullptr);
        setCadShell(nullptr);
        setCadLockManager(nullptr);
        app::setAppObject(nullptr);
        app_.reset();
        // The current project belongs to the process, not to the program object, and would
        // otherwise carry over into the next test.
        app::setCurrentProjectDirectory(app::kUndefinedProject);
    }
    // Writes the request the CAD side would leave in the exchange file: the folder, the drawing
    // relative to it or absolute, and the drawing's group. Nothing happens until a service reads
    // it.
    void cadIsIn(const std::string& path, const std::string& file = "E01.DWG", const std::string& id = "IN") {
        const std::string f = app::exchangeFilePath();
        EXPECT_TRUE(profile::writeString(f, "PROJECT_SYNC", "PATH", path));
        EXPECT_TRUE(profile::writeString(f, "PROJECT_SYNC", "FILE", file));
        EXPECT_TRUE(profile::writeString(f, "PROJECT_SYNC", "ID", id));
    }
    std::string p(const std::string& rel) const { return (dir_ / rel).string(); }
    // Gives "-" for a tag the store does not hold, so a lost entry differs from an empty one.
    std::string defaultText(const std::string& tag) { return app_->_XODEFAULTS->GETDEFAULT(tag, Value("-")).text(); }

    tamo::testsupport::TempFolder folder_{"psync"};
    // Initialised from folder_, which therefore has to be declared first.
    const stdfs::path dir_ = folder_.path();
    std::unique_ptr<TAMOCADCOM> app_;
    FakeDocs docs_;
    FakeShell shell_;
    FakeLocks locks_;
};

}  // namespace

TEST_F(ProjectSyncTest, PathWithOrWithoutSeparatorIsTheSameProject) {
    cadIsIn(p("p/PROJ1"));
    EXPECT_TRUE(app_->drawing().SYNCPROJECT());
    EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ1"));
    // The drawing is handed on with the folder in front, exactly one separator between them and
    // the group behind the bar.
    EXPECT_EQ(docs_.synced, (std::vector<std::string>{p("p/PROJ1") + "/E01.DWG|IN"}));
    EXPECT_EQ(shell_.captions, 1);
    EXPECT_TRUE(shell_.captionWithProject);
    EXPECT_EQ(shell_.lastLogin, "CAD|" + p("p/PROJ1"));

    // A probe value: a reload of the defaults would drop it, and a save would create the file
    // checked below.
    app_->_XODEFAULTS->SETDEFAULT("K", Value("v1"));
    for (const std::string& path : {p("p/PROJ1") + "/", p("p/PROJ1"), p("p/PROJ1") + "\\"}) {
        // The backslash in the drawing's name has to come out as a slash, as the expectation below
        // shows.
        cadIsIn(path, "SUB\\E02.DWG");
        EXPECT_TRUE(app_->drawing().SYNCPROJECT()) << path;
        EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ1")) << path;
        EXPECT_EQ(docs_.synced.back(), p("p/PROJ1") + "/SUB/E02.DWG|IN");
    }
    // Not a change: the defaults were neither saved nor reloaded.
    EXPECT_FALSE(stdfs::exists(dir_ / "p/PROJ1/OXDEFAULTS.INI"));
    EXPECT_EQ(defaultText("K"), "v1");
    // A POSIX path has no drive: the root and the main settings file stay as they are.
    EXPECT_EQ(app_->CVARIVO(), "");
    EXPECT_FALSE(stdfs::exists(dir_ / "MVLT.INI"));
}

TEST_F(ProjectSyncTest, AnotherProjectSavesAndLoadsTheDefaults) {
    cadIsIn(p("p/PROJ1/"));
    ASSERT_TRUE(app_->drawing().SYNCPROJECT());
    app_->_XODEFAULTS->SETDEFAULT("K", Value("v1"));
    {
        app::OYINIFILE ini(p("p/PROJ10/OXDEFAULTS.INI"));
        // HowMany gives the number of entries, and entry 1 is spread over the keys DEFKEY1,
        // DEFTYPE1 and DEFVAL1.
        ini.SETSTRINGVALUE("General", "HowMany", "1");
        ini.SETSTRINGVALUE("Defaults", "DEFKEY1", "L");
        ini.SETSTRINGVALUE("Defaults", "DEFTYPE1", "STRING");
        ini.SETSTRINGVALUE("Defaults", "DEFVAL1", "w");
    }
    cadIsIn(p("p/PROJ10/"));
    EXPECT_TRUE(app_->drawing().SYNCPROJECT());
    EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ10"));
    // The store may hold entries of its own beside ours.
    std::string saved = "-";
    const std::string file = p("p/PROJ1/OXDEFAULTS.INI");
    // The number under which K was stored is not fixed, so the entries are searched by key and the
    // value is taken from the same number.
    for (int j = 1; j <= 50; ++j)
        if (profile::getString(file, "Defaults", "DEFKEY" + std::to_string(j), "") == "K")
            saved = profile::getString(file, "Defaults", "DEFVAL" + std::to_string(j), "");
    EXPECT_EQ(saved, "v1");
    EXPECT_EQ(defaultText("L"), "w");
    // The old project's entries are replaced and not merged: K is gone once the defaults of PROJ10
    // are loaded.
    EXPECT_EQ(defaultText("K"), "-");
}

TEST_F(ProjectSyncTest, FolderWithoutDrawingListChangesNothing) {
    cadIsIn(p("p/PROJ1"));
    ASSERT_TRUE(app_->drawing().SYNCPROJECT());
    // As above, this value would vanish if a refused folder led to a reload.
    app_->_XODEFAULTS->SETDEFAULT("K", Value("v1"));
    gui::test::reset();
    // A folder that is no project and one that does not exist are told once
    // each, with the project the service goes on in; no folder at all is not.
    const struct {
        std::string path;
        std::string told;
    } cases[] = {
        {p("p/NOLIST/"), "Der Ordner der CAD-Seite ist kein Projekt (PLAN_LIS.DBF fehlt): " + p("p/NOLIST")},
        {p("p/MISSING"), "Der Projektordner der CAD-Seite existiert nicht: " + p("p/MISSING")},
        {p("p/MISSING"), ""},
        {std::string(), ""},
    };
    // The order counts: p/MISSING comes twice in a row, and its second turn must be silent because
    // the folder has already been told.
    for (const auto& c : cases) {
        cadIsIn(c.path);
        // An answer is queued only where a box is expected; the silent cases must leave the count
        // of boxes unchanged.
        if (!c.told.empty()) gui::test::queueAnswer(gui::IDOK);
        const std::size_t before = gui::test::shownBoxes().size();
        EXPECT_FALSE(app_->drawing().SYNCPROJECT()) << c.path;
        if (c.told.empty()) {
            EXPECT_EQ(gui::test::shownBoxes().size(), before) << c.path;
            continue;
        }
        ASSERT_EQ(gui::test::shownBoxes().size(), before + 1) << c.path;
        EXPECT_EQ(gui::test::shownBoxes().back().text,
                  c.told + "\r\nEs wird weiter im aktuellen Projekt gearbeitet: " + p("p/PROJ1"));
    }
    EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ1"));
    // The one entry is from the first, accepted synchronisation; none of the refused folders
    // reached the document manager.
    EXPECT_EQ(docs_.synced.size(), 1u);
    EXPECT_EQ(defaultText("K"), "v1");
    EXPECT_FALSE(stdfs::exists(dir_ / "p/PROJ1/OXDEFAULTS.INI"));
}

TEST_F(ProjectSyncTest, ADrawingNameThatCannotBeAFileNameIsRefusedWithItsReason) {
    const std::string noName = "Die Zeichnung der CAD-Seite hat keinen Namen.";
    const std::string control = "Der Name der Zeichnung der CAD-Seite enthält ein Steuerzeichen.";
    const std::string tooLong = "Der Name der Zeichnung der CAD-Seite ist für einen Dateinamen zu lang.";
    // An empty name is refused only when a group comes with it, while a control character is
    // refused even without a group. The box shows a control character as its hex code, so a tab
    // becomes <09>, and cuts a long name to 80 characters followed by its full length. The limit
    // lies between 251 and 252: with an extension of four characters that makes 255 or 256, and
    // 255 is the usual limit of a file name.
    const struct {
        std::string file, group, told, shown;
    } cases[] = {
        {"", "IN", noName, ""},
        {"SUB/", "IN", noName, "SUB/"},
        {"SUB\\.", "IN", noName, "SUB/."},
        {std::string("ctl\x01x"), "IN", control, "ctl<01>x"},
        {"ctl\tx", "", control, "ctl<09>x"},
        {std::string(400, 'a'), "IN", tooLong, std::string(80, 'a') + "... (400)"},
        {std::string(252, 'b'), "IN", tooLong, std::string(80, 'b') + "... (252)"},
        // one the file system takes, with the longest extension of a drawing's files
        {std::string(251, 'c'), "IN", "", ""},
        {"E01", "IN", "", ""},
        // a request for the project alone names no drawing
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // Only the beginning of the name is traced, as some of the names run to hundreds of
        // characters.
        SCOPED_TRACE(c.file.substr(0, 20) + " " + c.group);
        cadIsIn(p("p/PROJ1"), c.file, c.group);
        // Empties the list of boxes, so that the check for exactly one box applies to this case
        // alone.
        gui::test::reset();
        if (!c.told.empty()) gui::test::queueAnswer(gui::IDOK);
        const std::size_t synced = docs_.synced.size();
        // The result follows from the table: a case with a text to tell must be refused, one
        // without must go through.
        EXPECT_EQ(app_->drawing().SYNCPROJECT(), c.told.empty());
        if (c.told.empty()) {
            EXPECT_TRUE(gui::test::shownBoxes().empty());
            EXPECT_EQ(docs_.synced.size(), synced + 1);
            continue;
        }
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes().back().text, c.told + "\r\nZeichnung: \"" + c.shown + "\"");
        EXPECT_EQ(docs_.synced.size(), synced) << "nothing of the drawing is opened or made";
    }
}

// A drawing whose name leads out of the project folder is refused with both
// folders named, before anything of it is opened or made.
TEST_F(ProjectSyncTest, ADrawingOutsideTheProjectFolderIsRefused) {
    stdfs::create_directories(dir_ / "p/PROJ1/SUB");
    // A link inside PROJ1 that leads to PROJ10. The name LINK/E01.DWG looks as if it stayed within
    // the project, so the check has to follow the link to refuse it.
    stdfs::create_symlink(dir_ / "p/PROJ10", dir_ / "p/PROJ1/LINK");
    // PROJ10 begins with the letters of PROJ1, so a plain comparison of beginnings would let its
    // absolute path pass. On the other side, SUB/../E01.DWG ends up inside the folder and an
    // absolute path into PROJ1 stays there, so both are accepted.
    const struct {
        std::string file, shown;
        bool refused;
    } cases[] = {
        {"../PROJ10/E01.DWG", "../PROJ10/E01.DWG", true},
        {p("p/PROJ10/E01.DWG"), p("p/PROJ10/E01.DWG"), true},
        {"LINK/E01.DWG", "LINK/E01.DWG", true},
        {"SUB/../E01.DWG", "", false},
        {p("p/PROJ1/SUB/E01.DWG"), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        cadIsIn(p("p/PROJ1"), c.file);
        gui::test::reset();
        if (c.refused) gui::test::queueAnswer(gui::IDOK);
        const std::size_t synced = docs_.synced.size();
        EXPECT_EQ(app_->drawing().SYNCPROJECT(), !c.refused);
        if (!c.refused) {
            EXPECT_TRUE(gui::test::shownBoxes().empty());
            EXPECT_EQ(docs_.synced.size(), synced + 1);
            continue;
        }
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes().back().text, "Die Zeichnung der CAD-Seite liegt nicht im Projektordner: " +
                                                           c.shown + "\r\nProjektordner: " + p("p/PROJ1"));
        // A refused name never reaches the document manager.
        EXPECT_EQ(docs_.synced.size(), synced);
    }
}

// Only a drawing of the project's own group missing from its drawing list is
// one the services refuse to work on; each request judges it anew.
TEST_F(ProjectSyncTest, ADrawingOfTheGroupInThatTheListLacksIsNotRegistered) {
    // The key is the full path with its extension, the form in which the synchronisation asks for
    // a drawing.
    docs_.known = {p("p/PROJ1") + "/KNOWN.DWG"};
    // The group is compared without regard to case, and another group, or none, is never reported.
    // The last two rows repeat earlier ones to show that neither answer sticks from one request to
    // the next.
    const struct {
        std::string file, group;
        bool notRegistered;
    } cases[] = {
        {"E01.DWG", "IN", true}, {"E01.DWG", "in", true}, {"KNOWN.DWG", "IN", false}, {"E01.DWG", "EX", false},
        {"E01.DWG", "", false},  {"", "", false},         {"E01.DWG", "IN", true},    {"KNOWN.DWG", "IN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.group);
        cadIsIn(p("p/PROJ1"), c.file, c.group);
        // The synchronisation itself succeeds even for an unregistered drawing; that state is
        // asked for separately.
        EXPECT_TRUE(app_->drawing().SYNCPROJECT());
        EXPECT_EQ(app_->drawing().drawingNotRegistered(), c.notRegistered);
    }
}

// The box about an unregistered drawing is put together from translated
// terms and the names: in an English edition it shows the English terms
// with the drawing and the folder, nothing marked untranslated.
TEST_F(ProjectSyncTest, TheUnregisteredDrawingsBoxIsInTheEditionsLanguage) {
    const std::string register_ =
        "Registrieren Sie sie zuerst (\"DGN Registrierung\") oder nehmen Sie sie im Zeichnungs-Manager auf "
        "(\"Import ...\").";
    const stdfs::path md = dir_ / "md";
    stdfs::create_directories(md);
    {
        // The table is created for exclusive use, so it lives in a block of its own that ends
        // before the translator is given the folder.
        dbf::Table t;
        ASSERT_TRUE(
            t.create((md / "OXLANG.DBF").string(),
                     {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', 200, 0}, {"TFOR", 'C', 200, 0}, {"TCODE", 'C', 120, 0}},
                     dbf::Share::Exclusive, cp::CodePage::CP1252));
        // One row per term: TNAT takes the German text as the program writes it, TFOR the English
        // one. Drawing and folder are not part of any key, since they are joined to the terms only
        // after the lookup.
        for (const auto& [nat, foreign] : std::vector<std::pair<std::string, std::string>>{
                 {"Die Zeichnung der CAD-Seite ist im Projekt nicht registriert:",
                  "The CAD side's drawing is not registered in the project:"},
                 {"Projektordner:", "Project folder:"},
                 {register_, "Register it first or take it into the drawing manager."},
                 {"Info", "Information"}}) {
            ASSERT_TRUE(t.appendBlank() && t.putString("TTAG", "MBOX") && t.putString("TNAT", nat) &&
                        t.putString("TFOR", foreign) && t.commit());
        }
    }
    cadIsIn(p("p/PROJ1"), "E01.DWG", "IN");
    ASSERT_TRUE(app_->drawing().SYNCPROJECT());
    ASSERT_TRUE(app_->drawing().drawingNotRegistered());
    app::T english(md.string());
    // The global translator now points to a local object and has to be taken out again before the
    // test ends.
    app::setTranslator(&english);
    app_->_XLTRANSLATE = true;
    gui::test::reset();
    gui::test::queueAnswer(gui::IDOK);
    // Shows the box for the drawing of the last synchronisation, which is why that had to run
    // first.
    app_->drawing().tellDrawingNotRegistered();
    app_->_XLTRANSLATE = false;
    app::setTranslator(nullptr);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const auto& box = gui::test::shownBoxes()[0];
    EXPECT_EQ(box.text, "The CAD side's drawing is not registered in the project: E01.DWG\r\nProject folder: " +
                            p("p/PROJ1") + "\r\nRegister it first or take it into the drawing manager.");
    // The program's name stands before the last word and is left open here.
    EXPECT_TRUE(box.caption.ends_with(" Information")) << box.caption;
    gui::test::reset();
}

TEST_F(ProjectSyncTest, DrawingThatDoesNotOpenStillSwitchesTheProject) {
    docs_.syncAnswer = false;
    cadIsIn(p("p/PROJ10"));
    EXPECT_FALSE(app_->drawing().SYNCPROJECT());
    // Not refused: the service goes on in the project.
    EXPECT_FALSE(app_->drawing().requestRefused());
    // The project has already been changed when the document manager is asked, so its refusal does
    // not bring the old one back.
    EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ10"));
    // Caption and last login are set only after the drawing was accepted.
    EXPECT_EQ(shell_.captions, 0);
    EXPECT_TRUE(shell_.lastLogin.empty());
}

TEST_F(ProjectSyncTest, SwitchIsRefusedWhileADialogIsOnScreen) {
    cadIsIn(p("p/PROJ1"));
    ASSERT_TRUE(app_->drawing().SYNCPROJECT());
    // A value other than zero tells the switch that a dialog is open.
    app_->_XPTRDIALOG = 1;
    cadIsIn(p("p/PROJ10/"));
    EXPECT_FALSE(app_->drawing().SWITCHPROJECT());
    EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ1"));
    // Synchronising with a path like this writes no MVLT.INI, so the entry comes from the refused
    // switch: it records the project that is kept, not the one asked for.
    EXPECT_EQ(profile::getString((dir_ / "MVLT.INI").string(), "LOGIN", "CAD", "-"), p("p/PROJ1"));
    // The refusal comes before the databases are checked.
    EXPECT_EQ(shell_.checks, 0);
}

TEST_F(ProjectSyncTest, SwitchTakesThePathAsItStands) {
    // Gives the projects root that the switch is expected to read back into CVARIVO.
    EXPECT_TRUE(profile::writeString((dir_ / "MVLT.INI").string(), app_->directorySection(), "PROJECTS", p("p")));
    // This folder has no drawing list, so a synchronisation would refuse it; the switch takes it.
    cadIsIn(p("p/NOLIST"));
    EXPECT_TRUE(app_->drawing().SWITCHPROJECT());
    EXPECT_EQ(app::currentProjectDirectory(), p("p/NOLIST"));
    EXPECT_EQ(app_->CVARIVO(), p("p"));
    EXPECT_EQ(shell_.checks, 1);
    // A switch changes the project only and leaves the drawing named in the request alone.
    EXPECT_TRUE(docs_.synced.empty());
}

// The CAD side switching into a folder the program never worked in makes it
// a project set up as a new one (once); a project or a missing folder is not.
TEST_F(ProjectSyncTest, SwitchIntoANewFolderSetsItUpAsANewProject) {
    std::vector<std::string> setUp;
    // The step joins the program's list for new projects and refers to the local setUp, so it is
    // removed by name at the end of the test.
    data::addNewProjectStep("recorded", [&](const std::string& dir) {
        setUp.push_back(dir);
        return true;
    });
    // The order matters: the first visit to NOLIST sets it up and the loop then adds the drawing
    // list, so the second visit finds a project. For the missing folder the switch still succeeds
    // and makes it current, but nothing is set up or written.
    const struct {
        std::string folder;
        bool setUp;
    } cases[] = {{"p/PROJ10", false}, {"p/NOLIST", true}, {"p/NOLIST", false}, {"p/MISSING", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        setUp.clear();
        cadIsIn(p(c.folder));
        EXPECT_TRUE(app_->drawing().SWITCHPROJECT());
        EXPECT_EQ(app::currentProjectDirectory(), p(c.folder));
        EXPECT_EQ(setUp, c.setUp ? std::vector<std::string>{p(c.folder)} : std::vector<std::string>{});
        if (c.folder != "p/NOLIST")
            EXPECT_FALSE(stdfs::exists(dir_ / c.folder / "MVLT.INI"));
        else if (c.setUp)
            EXPECT_EQ(profile::getString((dir_ / c.folder / "MVLT.INI").string(), "Version", "Version", "-"), "4.3");
        // The tables the check made: a second switch there is no new project.
        if (c.setUp) std::ofstream(dir_ / c.folder / "PLAN_LIS.DBF") << "x";
    }
    data::removeNewProjectStep("recorded");
}

TEST_F(ProjectSyncTest, DrawingMethods) {
    // Drawings in folders named ZEICHNG or Zeichng1 are turned away before the document manager is
    // asked, whatever the case of the letters and with a digit behind the name.
    EXPECT_FALSE(app_->drawing().OPENDWG("/q/ZEICHNG/E01.DWG"));
    EXPECT_FALSE(app_->drawing().OPENDWG("/q/Zeichng1/E01.dwg"));
    EXPECT_TRUE(docs_.opened.empty());
    // Backslashes become slashes and the extension is dropped before the name is handed on.
    EXPECT_TRUE(app_->drawing().OPENDWG("\\q\\PLAN\\E01.DWG"));
    EXPECT_EQ(docs_.opened, (std::vector<std::string>{"/q/PLAN/E01"}));
    EXPECT_TRUE(docs_.inProcessDuringCall);
    EXPECT_FALSE(app_->_XLOLEINPROCESS);

    EXPECT_TRUE(app_->drawing().RENAMEDWG("/q/A.DWG", "/q/B.DWG"));
    EXPECT_EQ(docs_.renamed, (std::vector<std::string>{"/q/A>/q/B"}));

    EXPECT_TRUE(app_->drawing().CLOSEDWG("/q/PLAN/E01.DWG"));
    EXPECT_EQ(docs_.closed, (std::vector<std::string>{"/q/PLAN/E01"}));
    // Folder, logical name from the shell and file name without extension, each passed separately
    // to the lock manager.
    EXPECT_EQ(locks_.unlocked, (std::vector<std::string>{"/q/PLAN|L_E01|E01"}));

    // The argument has no influence: all documents are closed and the CAD lock is released once.
    app_->drawing().CLOSEDWGS("ignored");
    EXPECT_TRUE(docs_.closedAll);
    EXPECT_EQ(locks_.unlockCad, 1);
}

namespace {
// Stands at the far end of the saving path, where objects read from the transfer file arrive, and
// counts what else is asked of the document.
class SavingLink : public objects::IDocumentLink {
public:
    void dropRoutingModel() override { ++drops; }
    bool saveObject(objects::OXIOBJECT& o) override {
        // Property 2 is the value behind 0002 in the transfer file, so B1 and B2 identify the two
        // objects.
        saved.push_back(o.GETPROPVALUE(2));
        return true;
    }
    bool clearDrawing() override {
        ++clears;
        return true;
    }
    std::vector<std::string> saved;
    int drops = 0, clears = 0;
};
}  // namespace

TEST_F(ProjectSyncTest, SavingObjectsKeepsTheOtherSymbols) {
    // The program's document manager stores them, through the document link.
    objects::OXIDOCMANAGER manager;
    objects::installDocManager(&manager);
    SavingLink link;
    objects::setDocumentLink(&link);
    // Two objects, each between its own [OBJECT] and [END] with one number and value per line, to
    // show that reading goes on after the first.
    std::ofstream(dir_ / "temp/OXIDB.IPC") << "[OBJECT]\r\n0001|oxISym\r\n0002|B1\r\n[END]\r\n"
                                           << "[OBJECT]\r\n0001|oxISym\r\n0002|B2\r\n[END]\r\n";
    EXPECT_TRUE(app_->drawing().SAVEOBJECTS());
    EXPECT_EQ(link.saved, (std::vector<std::string>{"B1", "B2"}));
    // Clearing the drawing would remove the symbols that are not in the transfer file.
    EXPECT_EQ(link.clears, 0);
    // Once for the whole save, not once per object.
    EXPECT_EQ(link.drops, 1);
    EXPECT_TRUE(app_->drawing().SAVEDWG());
    // The same file is read again, so the two objects are stored a second time and make four.
    EXPECT_EQ(link.saved.size(), 4u);
    objects::installDocManager(nullptr);
}

TEST_F(ProjectSyncTest, WithoutDocumentManagerNothingIsStored) {
    SavingLink link;
    objects::setDocumentLink(&link);
    // The file does hold an object, so the empty record below comes from the missing manager and
    // not from a lack of data.
    std::ofstream(dir_ / "temp/OXIDB.IPC") << "[OBJECT]\r\n0001|oxISym\r\n0002|B1\r\n[END]\r\n";
    // Asks the base class directly; the calls through drawing() below get to the same functions,
    // because the recorder does not override them.
    EXPECT_FALSE(CadDocManager().SAVEOBJECTS());
    EXPECT_FALSE(CadDocManager().SAVEDWG());
    app_->drawing().SAVEOBJECTS();
    app_->drawing().SAVEDWG();
    EXPECT_TRUE(link.saved.empty());
    EXPECT_EQ(link.drops, 0);
    objects::setDocumentLink(nullptr);
}

TEST_F(ProjectSyncTest, SeparatedDatabasesFollowTheDisplayPath) {
    app::CP cp;
    // With the mapping active, a project's databases lie in the subfolder _mvlt of the folder the
    // CAD side names.
    cp._XLACTIVE = true;
    app::setPathMapping(&cp);
    stdfs::create_directories(dir_ / "p/PROJ2/_mvlt");
    // Only the subfolder has a drawing list, so PROJ2 is accepted as a project only if the path is
    // mapped before the check.
    std::ofstream(dir_ / "p/PROJ2/_mvlt/PLAN_LIS.DBF") << "x";
    cadIsIn(p("p/PROJ2"));
    EXPECT_TRUE(app_->drawing().SYNCPROJECT());
    EXPECT_EQ(app::currentProjectDirectory(), p("p/PROJ2/_mvlt"));
    EXPECT_TRUE(app_->drawing().OPENDWG(p("p/PROJ2/E01.DWG")));
    // A drawing's path is mapped in the same way, though the CAD side gave it without the
    // subfolder.
    EXPECT_EQ(docs_.opened.back(), p("p/PROJ2/_mvlt/E01"));
    app::setPathMapping(nullptr);
}

// The built-in lock manager frees the lock of the drawing the CAD side closed,
// found by its folder and names; the lock table keeps no record of it.
TEST_F(ProjectSyncTest, TheBuiltInLockManagerFreesTheClosedDrawing) {
    // Locking is switched on and the station named before the lock object is initialised below.
    ASSERT_TRUE(profile::writeString(p("MVLT.INI"), "RLTC", "IsActive", "1"));
    ASSERT_TRUE(profile::writeString(p("MVLT.INI"), "Login", "StationID", "A"));
    stdfs::create_directories(dir_ / "master");
    std::ofstream(dir_ / "p/PROJ1/E01.DWG") << "x";
    data::OYRLTC rltc(p("master"));
    ASSERT_TRUE(rltc.LINIT());
    data::setProgramRltc(&rltc);
    // Lists the resources marked as used. The table is opened anew on each call, so the result
    // shows what is in the file at that moment.
    const auto used = [&] {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open(p("master/OYRLTC.DBF")));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.getString("RESUSED") == "1") out.push_back(t.getString("RESID", true));
        return out;
    };
    data::RLTCDWG dwg;
    dwg._XCLOGICALNAME = "IN-0001";
    dwg._XCPHYSICALNAME = "E01";
    dwg._XCPATH = p("p/PROJ1");
    dwg._XCDWGWITHOUTEXTENSION = p("p/PROJ1/E01");
    auto res = rltc.BUILDRESFROMDWGOBJECT(dwg, data::OYRLTC::KFILELOCKNONPERSISTENT, false);
    // A missing resource fails the assertion before it can be dereferenced.
    ASSERT_TRUE(res && rltc.LOCKRES(*res));
    // Proves that the lock is there, without which the empty list at the end would mean nothing.
    EXPECT_EQ(used(), (std::vector<std::string>{"IN-0001"}));
    // The base class itself, not the recorder the fixture installed; it works on the program's
    // lock object set above.
    CadLockManager builtIn;
    EXPECT_TRUE(builtIn.active());
    // The lock is found from the same folder and names it was built from; the resource itself is
    // not passed.
    builtIn.unlockDrawing(p("p/PROJ1"), "IN-0001", "E01");
    EXPECT_TRUE(used().empty());
    // The lock object is local, so the global pointer is cleared before it goes.
    data::setProgramRltc(nullptr);
}

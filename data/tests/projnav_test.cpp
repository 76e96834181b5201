/*
 * Drives the project navigator, its name dialog and the CAD project chooser on real folders,
 * checking the controls as well as what ends up on disk. Nested dialogs and message boxes are
 * scripted: a drv::onDialog handler works a dialog once it opens and drv::queueAnswer supplies a
 * box's button, so both must be in place before the call that needs them. Navigator adds path
 * helpers to the shared environment, and CadProject adds a recording menu link and a cable table.
 * Tree items are keyed by full path with a trailing slash, while start folders and the paths
 * returned by OK have none.
 */
#include "data/projnav.h"

#include "data/cadpn.h"
#include "data/tablechecks.h"
#include "data/tests/projects_testenv.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"

#include <QTreeWidget>

#include <fstream>

using namespace tamo;
using namespace tamo::data;
using namespace projects_test;
namespace drv = tamo::gui::test;

namespace {

class Navigator : public ProjectsEnv {
protected:
    std::string rootText() const { return projects.string() + "/"; }
    // Builds the key of a tree item: item("4711/A") is the projects path followed by "/4711/A/".
    // Without the final slash the key would not match what currentPath() returns.
    std::string item(const std::string& rel) const { return (projects / rel).string() + "/"; }
    void mk(const std::string& rel) { stdfs::create_directories(projects / rel); }
    // Stores the switch in the INI before the mapping is created and registered. The registration
    // is a raw pointer, so cp_ keeps the object alive until resetValues() clears the pointer in
    // TearDown.
    void separation(bool on) {
        setIni("MVLT Settings", "DBSep", on ? "1" : "0");
        cp_ = std::make_unique<app::CP>();
        app::setPathMapping(cp_.get());
    }
    std::unique_ptr<app::CP> cp_;
};

// Records the child-window hooks.
class PickNav : public PROJECTNAVDIALOG {
public:
    using PROJECTNAVDIALOG::PROJECTNAVDIALOG;
    void NOTIFYCHILDWIN() override { calls.push_back("notify"); }
    void DISABLECHILDWIN() override { calls.push_back("disable"); }
    std::vector<std::string> calls;
};

std::string errorLine(gui::Dialog& dlg) { return dlg.control("ODCERRMSG")->caption(); }

// A click on a tree item (selecting from code tells the dialog nothing).
void click(PROJECTNAVDIALOG& nav, const std::string& item) {
    nav.ODCTVDIR.selectItem(item);
    nav.TREEVIEWSELECTIONCHANGED(item);
}

}  // namespace

// One switch has to govern the tree, the name check and the name dialog alike. The pass with dots
// off must come first: the other pass creates 4711.02, which would still be on disk when its
// absence is expected.
TEST_F(Navigator, DotsOnlyWithAllowDots) {
    mk("4711.01");
    mk("4712");
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        setIni("PN", "AllowDots", allow ? "1" : "0");
        PROJECTNAVDIALOG nav(nullptr, rootText(), projects.string(), 2, {});
        nav.POSTINIT();
        EXPECT_EQ(nav.ODCTVDIR.hasItem(item("4711.01")), allow);
        EXPECT_TRUE(nav.ODCTVDIR.hasItem(item("4712")));
        EXPECT_EQ(ISVALIDDIRNAME("4711.02", nav.ALLOWDOTS()), allow);
        // The third argument picks the job: true creates a folder below the given path, false
        // renames the folder the path names.
        PROJECTNAVDIRDIALOG dlg(nullptr, nav.ALLOWDOTS(), true, rootText());
        dlg.get<gui::Edit>("ODCSLEDIR").setText("4711.02");
        dlg.PBOK();
        EXPECT_EQ(dlg.isEnded(), allow);
        EXPECT_EQ(errorLine(dlg), allow ? "" : "Ungültige Projektbezeichnung.");
        EXPECT_EQ(stdfs::exists(projects / "4711.02"), allow);
    }
}

// Covers nine forbidden characters plus an empty and an all-blank name. Dots are allowed here, so
// a refusal can't come from the dot rule.
TEST_F(Navigator, ForbiddenCharactersAndBadNamesAreRefused) {
    for (const char* name : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "", "   "}) {
        SCOPED_TRACE(name);
        PROJECTNAVDIRDIALOG dlg(nullptr, true, true, rootText());
        dlg.get<gui::Edit>("ODCSLEDIR").setText(name);
        dlg.PBOK();
        EXPECT_FALSE(dlg.isEnded());
        EXPECT_EQ(errorLine(dlg), "Ungültige Projektbezeichnung.");
    }
    // An existing folder cannot be created again.
    mk("4711");
    // The blanks around the name must not let it pass as a new one: " 4711 " still collides with
    // the existing 4711, and the dialog stays open.
    PROJECTNAVDIRDIALOG dlg(nullptr, false, true, rootText());
    dlg.get<gui::Edit>("ODCSLEDIR").setText(" 4711 ");
    dlg.PBOK();
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_EQ(stdfs::directory_iterator(projects)->path().filename(), "4711");
}

// 4711 holds no project table here, so it counts as a plain folder and the new one goes inside it.
// The next test shows the other case.
TEST_F(Navigator, NewCreatesInsideTheSelectionAndSelectsIt) {
    mk("4711");
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711").string(), 2, {});
    nav.POSTINIT();
    ASSERT_EQ(nav.currentPath(), item("4711"));
    drv::onDialog("PROJECTNAVDIRDIALOG", [](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Projekt anlegen");
        d.get<gui::Edit>("ODCSLEDIR").setText("A Haus A");
        d.press("PBOK");
    });
    nav.PBNEW();
    EXPECT_TRUE(stdfs::is_directory(projects / "4711" / "A Haus A"));
    EXPECT_EQ(nav.currentPath(), item("4711/A Haus A"));
    EXPECT_EQ(nav.ODCTVDIR.selectedItem(), item("4711/A Haus A"));
}

// The navigator opens on the current project: "New ..." there makes the new
// project beside it, below the project root, never inside it.
TEST_F(Navigator, NewWithAProjectSelectedMakesItBesideTheProject) {
    // PLAN_LIS.DBF makes Demo a project whether it lies in the folder itself or in _mvlt. Both
    // passes create _mvlt, so the place of the table is the one difference, and an empty file is
    // enough.
    for (const char* tables : {"Demo/PLAN_LIS.DBF", "Demo/_mvlt/PLAN_LIS.DBF"}) {
        SCOPED_TRACE(tables);
        // Clears the result of the previous pass, or "Meier Office" would already exist. The root
        // itself comes back through mk, which creates missing parents.
        stdfs::remove_all(projects);
        mk("Demo/_mvlt");
        std::ofstream(projects / tables) << "";
        PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "Demo").string(), 2, {});
        nav.POSTINIT();
        ASSERT_EQ(nav.currentPath(), item("Demo"));
        drv::onDialog("PROJECTNAVDIRDIALOG", [](gui::Dialog& d) {
            d.get<gui::Edit>("ODCSLEDIR").setText("Meier Office");
            d.press("PBOK");
        });
        nav.PBNEW();
        EXPECT_TRUE(stdfs::is_directory(projects / "Meier Office"));
        EXPECT_FALSE(stdfs::exists(projects / "Demo" / "Meier Office"));
        EXPECT_EQ(nav.currentPath(), item("Meier Office"));
    }
}

TEST_F(Navigator, RenameSameNameDoesNothingAndRenamingTheRootMovesIt) {
    mk("4711/A");
    {
        PROJECTNAVDIRDIALOG same(nullptr, false, false, item("4711"));
        EXPECT_EQ(same.get<gui::Edit>("ODCSLEDIR").text(), "4711");
        EXPECT_EQ(same.caption(), "Projekt umbenennen");
        same.PBOK();
        EXPECT_TRUE(same.isEnded());
        // An unchanged name ends the dialog with 2, the same result the CAD chooser gives on
        // cancel, so it does not count as a rename.
        EXPECT_EQ(same._XSIRC, 2);
    }
    PROJECTNAVDIALOG nav(nullptr, rootText(), projects.string(), 2, {});
    nav.POSTINIT();
    ASSERT_TRUE(nav.ISROOT());
    drv::onDialog("PROJECTNAVDIRDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("ODCSLEDIR").setText("PROJEKTE2");
        d.press("PBOK");
    });
    nav.PBEDIT();
    // The folder on disk has moved, so projects now holds a path that no longer exists. The
    // expected paths are therefore built from root.
    EXPECT_EQ(nav.CROOT(), (root / "PROJEKTE2").string() + "/");
    EXPECT_TRUE(stdfs::is_directory(root / "PROJEKTE2" / "4711" / "A"));
    EXPECT_TRUE(nav.ODCTVDIR.hasItem(nav.CROOT()));
}

TEST_F(Navigator, DeleteAsksThreeTimes) {
    mk("4711");
    mk("4712");
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711").string(), 2, {});
    nav.POSTINIT();
    ASSERT_TRUE(nav.control("OCCPBDEL")->isEnabled());
    drv::queueAnswer(gui::IDYES);
    drv::queueAnswer(gui::IDYES);
    // A No to the last question must still stop the deletion, even after two times Yes.
    drv::queueAnswer(gui::IDNO);
    nav.PBDEL();
    EXPECT_TRUE(stdfs::exists(projects / "4711"));
    ASSERT_EQ(drv::shownBoxes().size(), 3u);
    drv::queueAnswer(gui::IDYES);
    drv::queueAnswer(gui::IDYES);
    drv::queueAnswer(gui::IDYES);
    nav.PBDEL();
    EXPECT_FALSE(stdfs::exists(projects / "4711"));
    EXPECT_TRUE(stdfs::exists(projects / "4712"));
    std::vector<std::string> asked;
    for (const auto& b : drv::shownBoxes()) asked.push_back(b.text);
    // The list of shown boxes keeps growing over both PBDEL calls, so it holds two rounds of three
    // questions.
    EXPECT_EQ(asked, (std::vector<std::string>{"Wollen Sie dieses Projekt wirklich entfernen ?", "Sind Sie sicher ?",
                                               "Absolut sicher ?", "Wollen Sie dieses Projekt wirklich entfernen ?",
                                               "Sind Sie sicher ?", "Absolut sicher ?"}));
    // The mask keeps the low twelve bits, which in the Windows flag layout carry the buttons, the
    // icon and the default button. The default is the second button, No, so pressing Enter by
    // reflex deletes nothing.
    EXPECT_EQ(drv::shownBoxes()[0].flags & 0xFFF, gui::MB_YESNO | gui::MB_ICONSTOP | gui::MB_DEFBUTTON2);
    // The parent, the root, is selected again.
    EXPECT_TRUE(nav.ISROOT());
    EXPECT_FALSE(nav.ODCTVDIR.hasItem(item("4711")));
}

// A project folder holding what may not be deleted unasked (a hidden
// file) shows it and stays, listed as before.
TEST_F(Navigator, DeleteRefusedByAHiddenFileNamesIt) {
    mk("4711");
    writeAll(projects / "4711" / ".lock", "x");
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711").string(), 2, {});
    nav.POSTINIT();
    // All three questions get a Yes, so the folder can survive only because of the hidden file.
    for (int i = 0; i < 3; ++i) drv::queueAnswer(gui::IDYES);
    std::vector<std::string> listed;
    drv::onDialog("KILLDIRERRDIALOG", [&](gui::Dialog& d) {
        auto& list = d.get<gui::ListBox>("LISTBOX1");
        // List items count from 1, unlike the vector they are copied into.
        for (int i = 1; i <= list.itemCount(); ++i) listed.push_back(list.itemText(i));
        d.press("PUSHBUTTON1");
    });
    nav.PBDEL();
    // An entry consists of a kind, a tab and the file name without the project path.
    EXPECT_EQ(listed, std::vector<std::string>{"<HIDDEN>\t.lock"});
    EXPECT_TRUE(stdfs::exists(projects / "4711" / ".lock"));
    EXPECT_TRUE(nav.ODCTVDIR.hasItem(item("4711")));
}

TEST_F(Navigator, ControlStatesFollowTheSelection) {
    mk("4711/A Haus A");
    // The database folder is written in capitals here and as _mvlt elsewhere. Either way it must
    // not appear as a child in the tree, nor block Delete as an ordinary subfolder would.
    mk("4712/_MVLT");
    PROJECTNAVDIALOG nav(nullptr, rootText(), projects.string(), 2, {"PLAN_LIS.DBF"});
    nav.POSTINIT();
    // The root: always expandable, OK and Delete off.
    EXPECT_TRUE(nav.ISROOT());
    EXPECT_FALSE(nav.control("OCCPBOK")->isEnabled());
    EXPECT_FALSE(nav.control("OCCPBDEL")->isEnabled());
    // Only the database folder below: nothing to expand, may be deleted.
    EXPECT_TRUE(nav.ODCTVDIR.children(item("4712")).empty());
    click(nav, item("4712"));
    EXPECT_TRUE(nav.control("OCCPBOK")->isEnabled());
    EXPECT_TRUE(nav.control("OCCPBDEL")->isEnabled());
    EXPECT_FALSE(nav.hasData());
    // Subfolders: Delete off.
    click(nav, item("4711"));
    EXPECT_FALSE(nav.control("OCCPBDEL")->isEnabled());
    // The required file is named PLAN_LIS.DBF, so the small letters check that case is ignored
    // even on a file system that tells them apart.
    writeAll(projects / "4711" / "plan_lis.dbf", "");
    // Going to another item and back runs the selection handler for 4711 again, this time with the
    // table in place.
    click(nav, item("4712"));
    click(nav, item("4711"));
    EXPECT_TRUE(nav.hasData());
}

TEST_F(Navigator, EmptyRootIsExpandableAndShowsNothing) {
    PROJECTNAVDIALOG nav(nullptr, rootText(), "", 2, {});
    nav.POSTINIT();
    ASSERT_EQ(nav.ODCTVDIR.children(rootText()).size(), 1u);  // the placeholder
    // The placeholder is there so that an unread folder can be expanded at all. Expanding puts the
    // real subfolders in its place, here none.
    nav.ODCTVDIR.expand(rootText());
    EXPECT_TRUE(nav.ODCTVDIR.children(rootText()).empty());
}

// The folders show their pictures, in the projects' mode and in the one that
// chooses a projects root.
TEST_F(Navigator, FoldersShowTheirPictures) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        PROJECTNAVDIALOG nav(nullptr, rootText(), "", mode, {});
        nav.POSTINIT();
        // Goes past the wrapper to the Qt tree to reach the icons. The static_cast is unchecked
        // and holds only while widget() returns a QTreeWidget.
        auto* tree = static_cast<QTreeWidget*>(nav.ODCTVDIR.widget());
        ASSERT_GT(tree->topLevelItemCount(), 0);
        EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    }
}

// Mode 3 picks an existing project: OK needs all the required files together. 4711 has both, while
// 4712 lacks KABLINK.DBF, so its PLAN_LIS.DBF alone is not enough.
TEST_F(Navigator, PickModeTestsTheRequiredFiles) {
    mk("4711");
    mk("4712");
    writeAll(projects / "4711" / "PLAN_LIS.DBF", "");
    writeAll(projects / "4711" / "KABLINK.DBF", "");
    writeAll(projects / "4712" / "PLAN_LIS.DBF", "");
    PickNav nav(nullptr, rootText(), (projects / "4711").string(), 3, {"PLAN_LIS.DBF", "KABLINK.DBF"});
    nav.POSTINIT();
    EXPECT_FALSE(nav.control("OCCPBNEW")->isVisible());
    EXPECT_TRUE(nav.control("OCCPBOK")->isEnabled());
    EXPECT_EQ(nav.calls.back(), "notify");
    // Drops what POSTINIT recorded, so the exact comparison below sees the effect of the click
    // alone.
    nav.calls.clear();
    click(nav, item("4712"));
    EXPECT_FALSE(nav.control("OCCPBOK")->isEnabled());
    EXPECT_EQ(nav.calls, std::vector<std::string>{"disable"});
}

TEST_F(Navigator, OkWithDatabaseSeparationReturnsTheDatabaseFolder) {
    mk("4711");
    separation(true);
    // With separation on, mode 2 returns the _mvlt subfolder and creates it when missing, whereas
    // mode 1 returns the chosen folder unchanged. _XCDOCPATH is the project folder in both modes.
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711").string(), mode, {});
        nav.POSTINIT();
        ASSERT_EQ(nav.currentPath(), item("4711"));
        nav.PBOK();
        EXPECT_EQ(nav._XSIRC, 0);
        EXPECT_EQ(nav._XCDOCPATH, (projects / "4711").string());
        EXPECT_EQ(nav._XCPATH, mode == 2 ? (projects / "4711" / "_mvlt").string() : (projects / "4711").string());
    }
    EXPECT_TRUE(stdfs::is_directory(projects / "4711" / "_mvlt"));
}

TEST_F(Navigator, DefaultPathOpensEveryLevelOutsideSelectsNothing) {
    mk("4711/A Haus A/02 Installation");
    // The start path spells a folder in small letters. The navigator still finds it and reports
    // the spelling on disk, "A Haus A", since that is what the item keys are made of.
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711/a haus a/02 Installation").string(), 2, {});
    nav.POSTINIT();
    EXPECT_EQ(nav.currentPath(), item("4711/A Haus A/02 Installation"));
    EXPECT_TRUE(nav.ODCTVDIR.isExpanded(item("4711")));
    // A start path outside the root leaves nothing selected, not even the root, and OK stays off.
    PROJECTNAVDIALOG outside(nullptr, rootText(), "/usr/share", 2, {});
    outside.POSTINIT();
    EXPECT_EQ(outside.currentPath(), "");
    EXPECT_FALSE(outside.control("OCCPBOK")->isEnabled());
}

TEST_F(Navigator, OldLayoutDescriptions) {
    mk("ALT/01");
    mk("ALT/LANGNAME");
    {
        // The inner scope destroys the table object before the descriptions are looked up in the
        // same file.
        dbf::Table t;
        ASSERT_TRUE(
            t.create((projects / "ALT" / "BEREICH.DBF").string(), {{"NRGW", 'C', 5, 0}, {"BEZGW", 'C', 30, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("NRGW", "01"));
        EXPECT_TRUE(t.putString("BEZGW", "Erdgeschoss"));
        EXPECT_TRUE(t.appendBlank());
        // The key field is five characters wide, so "LANGN" is all of "LANGNAME" that would fit.
        // The longer folder name must not match this record, hence the empty description expected
        // below.
        EXPECT_TRUE(t.putString("NRGW", "LANGN"));
        EXPECT_TRUE(t.putString("BEZGW", "nie"));
        EXPECT_TRUE(t.commit());
    }
    // The result carries its own leading blank and angle brackets, so it can be appended to the
    // folder name as it is: "01" becomes "01 <Erdgeschoss>".
    EXPECT_EQ(PROJECTNAVDIALOG::GETDESCRFROMOLDVERSION(item("ALT/01")), " <Erdgeschoss>");
    EXPECT_EQ(PROJECTNAVDIALOG::GETDESCRFROMOLDVERSION(item("ALT/LANGNAME")), "");
    // Items of one folder each get their own line, from either table.
    mk("ALT/02");
    mk("ALT/03");
    {
        // A second table in the same folder, with other field names and a file name in small
        // letters. 01 is described by the first table, 02 by this one, and 03 by neither, so it
        // keeps its bare name.
        dbf::Table t;
        ASSERT_TRUE(
            t.create((projects / "ALT" / "projekt.dbf").string(), {{"NRPR", 'C', 5, 0}, {"BEZPR", 'C', 30, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("NRPR", "02"));
        EXPECT_TRUE(t.putString("BEZPR", "Keller"));
        EXPECT_TRUE(t.commit());
    }
    // Starting at ALT/01 opens ALT, which loads the sibling items whose texts are checked.
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "ALT" / "01").string(), 2, {});
    nav.POSTINIT();
    EXPECT_EQ(nav.ODCTVDIR.text(item("ALT/01")), "01 <Erdgeschoss>");
    EXPECT_EQ(nav.ODCTVDIR.text(item("ALT/02")), "02 <Keller>");
    EXPECT_EQ(nav.ODCTVDIR.text(item("ALT/03")), "03");
    EXPECT_EQ(nav.ODCTVDIR.text(item("ALT/LANGNAME")), "LANGNAME");
}

TEST_F(Navigator, ScreenshotOfTheNavigator) {
    for (const char* d : {"4711 Neubau/A Haus A/01 Rohbau", "4711 Neubau/A Haus A/02 Installation",
                          "4711 Neubau/B Haus B", "4800 Altbau", "4900 Schule"})
        mk(d);
    writeAll(projects / "4711 Neubau" / "A Haus A" / "02 Installation" / "PLAN_LIS.DBF", "");
    // The last argument turns on the OCCPBCONFIG button, which the CAD chooser tests use as well.
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711 Neubau/A Haus A/02 Installation").string(), 2,
                         {"PLAN_LIS.DBF"}, true);
    nav.POSTINIT();
    EXPECT_TRUE(nav.control("OCCPBCONFIG")->isVisible());
    nav.show();
    // The picture goes to the build directory, not the test folder, so it is still there after
    // TearDown.
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/PROJECTNAVDIALOG.png";
    stdfs::create_directories(stdfs::path(png).parent_path());
    EXPECT_TRUE(nav.savePng(png));
}

namespace {

// Logs one string per call instead of touching a menu, so a test can compare both the calls and
// their order. menu can be changed to pose as another menu variant.
struct MenuRecorder : CadProjectWindowLink {
    std::string menu = "TAMOCADMENU";
    std::vector<std::string> calls;
    std::string menuName() override { return menu; }
    void enableAllItems() override { calls.push_back("enableAll"); }
    void disableAllItems() override { calls.push_back("disableAll"); }
    void enableItem(int c) override { calls.push_back("enable " + std::to_string(c)); }
    void setCaption(bool p) override { calls.push_back(p ? "caption project" : "caption"); }
    void checkRltc() override { calls.push_back("rltc"); }
};

class CadProject : public Navigator {
protected:
    // The base SetUp must run first, because master is empty and its folder missing before that.
    // The link is a raw pointer to a member of this fixture, so TearDown withdraws it.
    void SetUp() override {
        Navigator::SetUp();
        setCadProjectWindowLink(&menu);
        // The master cable table the project check brings up to date.
        dbf::Table cable;
        ASSERT_TRUE(cable.create((master / "CABLE.DBF").string(), layouts::cableProject()));
    }
    void TearDown() override {
        setCadProjectWindowLink(nullptr);
        Navigator::TearDown();
    }
    MenuRecorder menu;
};

}  // namespace

TEST_F(CadProject, EmptyFolderAndYesMakesANewProjectCurrent) {
    mk("4711");
    separation(true);
    CADPNDIALOG dlg(nullptr, rootText(), (projects / "4711").string(), 2, {"PLAN_LIS.DBF"}, true);
    drv::onDialog("CADPNDIALOG", [](gui::Dialog& d) {
        // Queued from inside the handler, just before OK, because pressing OK on an empty folder
        // raises the question whether to set up a project database.
        drv::queueAnswer(gui::IDYES);
        d.press("OCCPBOK");
    });
    dlg.SHOW();
    ASSERT_EQ(dlg._XSIRC, 0);
    EXPECT_NE(drv::shownBoxes().at(0).text.find("-Projektdatenbank. Einrichten ?"), std::string::npos);
    // With separation on, the database folder becomes the current directory and goes into the
    // exchange file, while the login entry below keeps the project folder itself.
    const stdfs::path db = projects / "4711" / "_mvlt";
    EXPECT_EQ(app::currentProjectDirectory(), db.string());
    EXPECT_TRUE(tamo::fs::fileExists(db / "PLAN_LIS.DBF"));
    EXPECT_EQ(profile::getString(db / "MVLT.INI", "Version", "Version", ""), "4.3");
    // The program holds paths as UTF-8, but the exchange file is written in code page 1252 and
    // ends with CR LF, so the expected text is converted first.
    EXPECT_EQ(readAll(temp / "TAMOPATH.DAT"), cp::fromUtf8(db.string(), cp::CodePage::CP1252) + "\r\n");
    EXPECT_EQ(getIni("Login", "CAD"), (projects / "4711").string());
    EXPECT_EQ(PNGETLASTLOGIN("CAD"), (projects / "4711").string());
    EXPECT_EQ(setup->CVARIVO(), projects.string());
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"enableAll", "caption project", "rltc"}));
}

TEST_F(CadProject, ChoiceOpensOnTheLastProject) {
    mk("4711");
    mk("4712");
    setup->CVARIVO(projects.string());
    // The root and the last login are stored before the call, as CHOOSECADPROJECT gets no path and
    // has to take its start folder from them.
    PNSETLASTLOGIN("CAD", (projects / "4712").string());
    std::string opened;
    drv::onDialog("CADPNDIALOG", [&](gui::Dialog& d) {
        // The cast to a reference throws if another kind of dialog opens, so a wrong dialog can't
        // pass unnoticed.
        opened = dynamic_cast<PROJECTNAVDIALOG&>(d).currentPath();
        EXPECT_TRUE(d.control("OCCPBCONFIG")->isVisible());
        d.press("OCCPBCANCEL");
    });
    EXPECT_EQ(CHOOSECADPROJECT(nullptr), 2);
    EXPECT_EQ(opened, item("4712"));
}

TEST_F(CadProject, VersionButtonKeepsTheChosenVersion) {
    mk("4711");
    // Stands in for the version dialog: it stores 4.21 in the folder it is given and reports
    // success with 0. The object is local, so the link is withdrawn once SHOW returns.
    struct Version : ProjectNavLinks {
        int VERSIONDIALOG(QWidget*, const std::string& dir) override {
            app::OYDEFAULTS::SETVERSION(dir, "4.21");
            return 0;
        }
    } version;
    setProjectNavLinks(&version);
    CADPNDIALOG dlg(nullptr, rootText(), (projects / "4711").string(), 2, {"PLAN_LIS.DBF"}, true);
    drv::onDialog("CADPNDIALOG", [](gui::Dialog& d) {
        d.press("OCCPBCONFIG");
        d.press("OCCPBOK");
    });
    dlg.SHOW();
    setProjectNavLinks(nullptr);
    EXPECT_EQ(dlg._XSIRC, 0);
    // A folder with a stored version no longer counts as empty: OK asks nothing and leaves 4.21 in
    // place rather than writing the 4.3 a newly set up project gets. Separation is off, so the INI
    // lies in the project folder.
    EXPECT_TRUE(drv::shownBoxes().empty());
    EXPECT_EQ(profile::getString(projects / "4711" / "MVLT.INI", "Version", "Version", ""), "4.21");
}

TEST_F(CadProject, CancelWithoutProjectLeavesOnlyNavigatorAndExit) {
    struct Case {
        const char* menu;
        int nav, exit;
    };
    // The command numbers to leave enabled depend on the menu's name. For TAMOCADMENU the expected
    // calls are "disableAll", "enable 32001", "enable 22792", "caption" and "rltc".
    const Case cases[] = {{"TAMOCADMENU", 32001, 22792},         {"TAMOCADMENU_UK", 12832, 12853},
                          {"TAMOCADMENU_ZUV", 1225, 1231},       {"TAMOCADMENU_VELSK_ST", 32001, 565},
                          {"TAMOCADMENU_RUDURAZ", 32001, 16598}, {"MVLTMENU_US", 32001, 22792}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        menu.menu = c.menu;
        menu.calls.clear();
        CADPNDIALOG dlg(nullptr, rootText(), "", 2, {"PLAN_LIS.DBF"}, true);
        drv::onDialog("CADPNDIALOG", [](gui::Dialog& d) { d.press("OCCPBCANCEL"); });
        dlg.SHOW();
        EXPECT_EQ(dlg._XSIRC, 2);
        // Order matters: disabling everything has to come before the two enables, or it would
        // switch them off again.
        EXPECT_EQ(menu.calls, (std::vector<std::string>{"disableAll", "enable " + std::to_string(c.nav),
                                                        "enable " + std::to_string(c.exit), "caption", "rltc"}));
    }
    EXPECT_FALSE(stdfs::exists(temp / "TAMOPATH.DAT"));
    EXPECT_EQ(getIni("Login", "CAD"), "<none>");
}

TEST_F(CadProject, UnwritableExchangeFolderShowsTheErrorAndWritesNothing) {
    // A parent that is a regular file: no one can write there, root neither.
    writeAll(root / "plain", "x");
    ::setenv("TEMP", (root / "plain" / "temp").c_str(), 1);
    drv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(WRITE_TAMO_PATH("/srv/x"));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Kann tamoCAD - Projektverzeichnis\r\nnicht konfigurieren.");
    ::setenv("TEMP", temp.c_str(), 1);
    EXPECT_TRUE(WRITE_TAMO_PATH("/srv/Ä"));
    // The two UTF-8 bytes of "Ä" arrive in the file as the single byte C4 of code page 1252.
    EXPECT_EQ(readAll(temp / "TAMOPATH.DAT"), "/srv/\xC4\r\n");
}

TEST_F(Navigator, FolderModeShowsTheRootAndChoosesANewProjectRoot) {
    mk("4711");
    stdfs::create_directories(root / "NEU");
    PROJECTNAVDIALOG nav(nullptr, rootText(), projects.string(), 2, {});
    nav.POSTINIT();
    // The outer navigator is only initialised, not run, so this handler meets the nested one that
    // PBROOT opens under the same dialog name.
    drv::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& d) {
        auto& nested = dynamic_cast<PROJECTNAVDIALOG&>(d);
        EXPECT_EQ(nested.mode(), 1);
        EXPECT_EQ(nested.caption(), "Projekt-Stammverzeichnis wählen");
        // In mode 1 the tree starts at the file system root, not at the projects root. That is
        // what makes NEU reachable, as it lies beside PROJEKTE.
        EXPECT_TRUE(nested.ODCTVDIR.hasItem("/"));
        EXPECT_TRUE(nested.control("OCCPBNEW")->isVisible());
        for (const char* hidden : {"OCCPBEDIT", "OCCPBDEL", "OCCPBROOT"})
            EXPECT_FALSE(nested.control(hidden)->isVisible());
        // Opened at the projects root.
        EXPECT_EQ(nested.currentPath(), rootText());
        click(nested, (root / "NEU").string() + "/");
        nested.press("OCCPBOK");
    });
    nav.PBROOT();
    EXPECT_EQ(nav.CROOT(), (root / "NEU").string() + "/");
    EXPECT_TRUE(nav.ISROOT());
}

TEST_F(Navigator, CustomerEditionKeepsTheRegisterInStep) {
    app::setZuvEditionSwitch(true);
    mk("4711 Neubau/A Haus A");
    mk("4711 Neubau II");
    {
        // The records are made in an inner scope, so pv is destroyed before the navigator opens
        // the register. Number and name together give the folder, "4711" and "Neubau" for "4711
        // Neubau"; level 2 adds "A" and "Haus A" below it.
        PV pv;
        ASSERT_TRUE(pv.NEWPROJECT(1, rootText(), "4711", "Neubau", ""));
        ASSERT_TRUE(pv.NEWPROJECT(2, rootText(), "4711", "Neubau", "", "A", "Haus A"));
        ASSERT_TRUE(pv.NEWPROJECT(1, rootText(), "4711", "Neubau II", ""));
    }
    // Removes the subfolder on disk but not its record. Delete now meets a folder without
    // subfolders, and still has to drop the record left below it.
    stdfs::remove_all(projects / "4711 Neubau" / "A Haus A");
    PROJECTNAVDIALOG nav(nullptr, rootText(), (projects / "4711 Neubau").string(), 2, {});
    nav.POSTINIT();
    ASSERT_NE(nav.OPV(), nullptr);
    for (int i = 0; i < 3; ++i) drv::queueAnswer(gui::IDYES);
    nav.PBDEL();
    EXPECT_FALSE(stdfs::exists(projects / "4711 Neubau"));
    EXPECT_FALSE(nav.OPV()->SEEKPATH((projects / "4711 Neubau").string()));
    EXPECT_FALSE(nav.OPV()->SEEKPATH((projects / "4711 Neubau/A Haus A").string()));
    // "4711 Neubau II" begins with the deleted name, so matching records by bare prefix would
    // wrongly remove it too.
    EXPECT_TRUE(nav.OPV()->SEEKPATH((projects / "4711 Neubau II").string()));
    nav.CLEANUP();
    EXPECT_EQ(nav.OPV(), nullptr);
}

TEST_F(Navigator, CustomerEditionWithoutRegisterIsNotShown) {
    app::setZuvEditionSwitch(true);
    stdfs::remove_all(master);
    // A regular file in place of the master-data folder keeps the register from being opened or
    // created there.
    writeAll(master, "no folder");
    PROJECTNAVDIALOG nav(nullptr, rootText(), projects.string(), 2, {});
    // The failure is already known after construction, without POSTINIT, so a caller can check for
    // -1 before showing the dialog.
    EXPECT_EQ(nav._XSIRC, -1);
}

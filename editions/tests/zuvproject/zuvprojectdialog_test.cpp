// The ZUV project dialog headless over a temporary project root and its
// register: the customer's folder scheme with its register entries, the
// project status, the input checks, plain folders, structured edits, the
// enabling and the re-link of a register entry.
#include "editions/zuvproject/zuvprojectdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "data/projnav.h"
#include "data/pv.h"
#include "editions/tests/zuvproject_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::editions;
namespace zpdrv = tamo::gui::test;

namespace {

// Answers the questions the dialog puts to its navigator from public fields, so a test changes an
// answer by assignment. The dialog is given this object by reference, so it must outlive each
// dialog opened on it.
class ZuvProjectTestOwner : public ZuvProjectOwner {
public:
    // Lends the register out; ownership stays with pv, and the pointer is null before SetUp fills
    // it and after TearDown resets it.
    data::PV* OPV() const override { return pv.get(); }
    std::string CROOT() const override { return root; }
    bool ALLOWDOTS() const override { return dots; }
    bool ISROOT() const override { return isRoot; }
    QWidget* ownerWindow() const override { return nullptr; }

    std::unique_ptr<data::PV> pv;
    std::string root;
    bool dots = false;
    bool isRoot = false;
};

// Holds one register and one owner for the whole test, while dialogs are opened anew through
// open(). Results are checked in three places: the folders on disk, the open register through
// SEEKPATH, and the table file through registerRows().
class ZuvProjectDialogTest : public zuvproject_test::ZuvProjectsEnv {
protected:
    void SetUp() override {
        ZuvProjectsEnv::SetUp();
        // Opened after the base class has set up the environment the register lives in. A status
        // other than 0 ends the test here, as the cases depend on a working register.
        owner_.pv = std::make_unique<data::PV>();
        ASSERT_EQ(owner_.pv->_XSIRC, 0);
        owner_.root = R() + "/";
    }
    void TearDown() override {
        // The register is closed before the base class takes its environment down, so the table is
        // not held open at that point.
        owner_.pv.reset();
        ZuvProjectsEnv::TearDown();
    }
    std::string R() const { return projects.string(); }
    std::string at(const std::string& rel) const { return R() + "/" + rel; }
    bool isDir(const std::string& rel) const { return projects_test::stdfs::is_directory(projects / rel); }
    // The path handed to the dialog ends in one slash: "" gives the project root plus "/",
    // "Archiv" gives the root plus "/Archiv/".
    std::unique_ptr<ZUVPROJECTDIALOG> open(bool create, const std::string& rel) {
        return std::make_unique<ZUVPROJECTDIALOG>(owner_, create, (rel.empty() ? R() : at(rel)) + "/");
    }
    static void set(ZUVPROJECTDIALOG& d, const char* field, const std::string& value) {
        d.get<gui::Edit>(field).setText(value);
    }
    static std::string field(const ZUVPROJECTDIALOG& d, const char* name) { return d.get<gui::Edit>(name).text(); }
    static std::string error(const ZUVPROJECTDIALOG& d) { return d.control("ERRMSG")->caption(); }
    // Valid input for a new structured project, leading to the folder "4711 Neubau/001 Halle".
    // Tests overwrite single fields afterwards, so a result can be put down to that one field.
    static void fillNew(ZUVPROJECTDIALOG& d) {
        set(d, "SLEPNR", "4711");
        set(d, "SLEPDESCR", "Neubau");
        set(d, "SLEGROUP", "A");
        set(d, "SLEGEB", "001");
        set(d, "SLEGEBDESCR", "Halle");
    }
    // The project of the scheme made through the dialog.
    void makeProject() {
        auto d = open(true, "");
        fillNew(*d);
        d->PBOK();
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_EQ(d->_XSIRC, 0) << error(*d);
    }
    // The register's rows as dbfread reads them, in table order.
    std::vector<std::string> registerRows() const {
        // Reads the file with a separate library while owner_.pv still has it open, so an entry
        // not yet written to disk would be missing. Nine columns are joined by bars and empty ones
        // leave bars side by side: a project row reads "1|4711|Neubau|A|||||path", its building
        // and area columns being empty.
        return readback::pythonLines(
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1], encoding='cp850'):\n"
            "  print('|'.join(str(r[k]).strip() for k in ('PLEVEL', 'PNR', 'PDESCR', 'PGROUP', "
            "'GEB', 'GEBDESCR', 'BER', 'BERDESCR', 'PPATH')))\n",
            {(master / "PV.DBF").string()});
    }

    ZuvProjectTestOwner owner_;
};

// The ten area folders expected below each building, in register order. The first two characters
// are the area's code and the text from the fourth on is its description; "07" to "10" have none.
const char* const kZuvTrades[] = {"01 MS-NS, Erdung, Blitzschutz",
                                  "02 Installation",
                                  "03 Kommunikation",
                                  "04 Kraftinstallation, Haustechnik mit Verteilung",
                                  "05 Bauentwuerfe, Kabelwege",
                                  "06 allg Projektfestlegungen",
                                  "07",
                                  "08",
                                  "09",
                                  "10"};

}  // namespace

TEST_F(ZuvProjectDialogTest, NewStructuredProjectMakesTheSchemeAndItsRegisterEntries) {
    auto d = open(true, "");
    fillNew(*d);
    set(*d, "SLEGEBDESCR", "  Halle ");  // trimmed before use
    d->PBOK();
    ASSERT_EQ(d->_XSIRC, 0) << error(*d);
    EXPECT_EQ(d->_XCNEWPATH, at("4711 Neubau"));
    EXPECT_TRUE(isDir("4711 Neubau/001 Halle/XRefs"));
    EXPECT_TRUE(isDir("4711 Neubau/001 Halle/Blocks"));
    const std::string head = "4711|Neubau|A|001|Halle|";
    const std::string building = at("4711 Neubau/001 Halle");
    // The head ends in a bar after the building description, so the building row gets two more
    // bars for the empty area columns before its path.
    std::vector<std::string> want = {"1|4711|Neubau|A|||||" + at("4711 Neubau"), "2|" + head + "||" + building};
    for (const char* t : kZuvTrades) {
        EXPECT_TRUE(isDir(std::string("4711 Neubau/001 Halle/") + t)) << t;
        const std::string name = t;
        // "02 Installation" splits into "02" and "Installation". The size check is needed for
        // "07": substr(3) on a text of two characters would throw.
        const std::string code = name.substr(0, 2), descr = name.size() > 3 ? name.substr(3) : "";
        want.push_back("3|" + head + code + "|" + descr + "|" + building + "/" + name);
    }
    // Compares content and order at once: the project, then its building, then the ten areas, with
    // no row besides.
    EXPECT_EQ(registerRows(), want);
    // The register finds every trade folder under its own path.
    EXPECT_TRUE(owner_.pv->SEEKPATH(building + "/07"));
    // CBER reads the entry that SEEKPATH has just found, so the two lines must keep this order.
    EXPECT_EQ(owner_.pv->CBER(), "07");
}

TEST_F(ZuvProjectDialogTest, ProjectStatusTakesTheRegisteredProject) {
    makeProject();
    struct Case {
        const char* number;
        const char* error;
        const char* descr;
        const char* group;
        const char* dir;
    };
    // A registered number overwrites all the typed values, including the folder name. In the
    // failing rows all three stay as typed, and blanks count as no number rather than an unknown
    // one.
    const Case cases[] = {
        {"4711", "", "Neubau", "A", "4711 Neubau"},
        // The register's seek finds "4711" for "47": a number of its own only.
        {"47", "Keine Projektdaten.", "typed", "T", "typed dir"},
        {"0815", "Keine Projektdaten.", "typed", "T", "typed dir"},
        {"  ", "Keine Projektnummer angegeben.", "typed", "T", "typed dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto d = open(true, "");
        set(*d, "SLEPNR", c.number);
        set(*d, "SLEPDESCR", "typed");
        set(*d, "SLEGROUP", "T");
        set(*d, "SLEDIR", "typed dir");
        d->show();
        // Qt gives keyboard focus to a widget of the active window, so without this line the
        // hasFocus() check below could fail even though the dialog had set the focus.
        QApplication::setActiveWindow(d->window());
        d->PBSTATUS();
        EXPECT_EQ(error(*d), c.error);
        EXPECT_EQ(field(*d, "SLEPDESCR"), c.descr);
        EXPECT_EQ(field(*d, "SLEGROUP"), c.group);
        EXPECT_EQ(field(*d, "SLEDIR"), c.dir);
        // An empty message marks the row that succeeds; for it the focus is left unchecked.
        if (*c.error) {
            EXPECT_TRUE(d->control("SLEPNR")->hasFocus());
        }
    }
}

TEST_F(ZuvProjectDialogTest, FurtherBuildingGoesIntoTheRegisteredProject) {
    makeProject();
    auto d = open(true, "");
    set(*d, "SLEPNR", "4711");
    set(*d, "SLEPDESCR", "anders");  // the registered description wins
    set(*d, "SLEGROUP", "A");
    set(*d, "SLEGEB", "002");
    set(*d, "SLEGEBDESCR", "Lager");
    d->PBOK();
    ASSERT_EQ(d->_XSIRC, 0) << error(*d);
    // "10" is the last area of the scheme, so the new building was carried through to its end.
    EXPECT_TRUE(isDir("4711 Neubau/002 Lager/10"));
    EXPECT_FALSE(isDir("4711 anders"));
    // One project entry, two buildings with their ten areas each.
    EXPECT_EQ(registerRows().size(), 1u + 11u + 11u);
}

TEST_F(ZuvProjectDialogTest, InputChecksShowTheirMessageAndFocusTheirField) {
    // The rows that edit an area need "02 Installation" to exist and to be registered; otherwise
    // the dialog would not open it as a structured folder.
    makeProject();
    struct Case {
        bool create;
        const char* folder;  // edited folder (relative), or "" for new on the root
        bool plain;
        const char* field;
        const char* value;
        const char* message;  // empty: passes
        const char* focus;
    };
    // One character more than the 50 the register keeps. The table below stores a pointer into
    // this string, so it has to live as long as the table.
    const std::string tooLong(51, 'x');
    const Case cases[] = {
        {true, "", false, "SLEPNR", " ", "Kein Name für Projekt angegeben.", "SLEPNR"},
        {true, "", false, "SLEPNR", "47/1", "Ungültiger Name für Projekt (.\\/:*?\"<>| nicht zulässig).", "SLEPNR"},
        {true, "", false, "SLEPDESCR", "Neu*bau", "Ungültiger Name für Bez. Projekt (.\\/:*?\"<>| nicht zulässig).",
         "SLEPDESCR"},
        {true, "", false, "SLEPDESCR", "Neubau 2.0", "Ungültiger Name für Bez. Projekt (.\\/:*?\"<>| nicht zulässig).",
         "SLEPDESCR"},
        {true, "", false, "SLEGROUP", "", "Keine Plaungsgruppe angegeben.", "SLEGROUP"},
        {true, "", false, "SLEGEB", "", "Kein Name für Gebäude angegeben.", "SLEGEB"},
        {true, "", false, "SLEGEB", "0:1", "Ungültiger Name für Gebäude (.\\/:*?\"<>| nicht zulässig).", "SLEGEB"},
        {true, "", false, "SLEGEBDESCR", "Hal?e", "Ungültiger Name für Bez. Gebäude (.\\/:*?\"<>| nicht zulässig).",
         "SLEGEBDESCR"},
        {false, "4711 Neubau/001 Halle/02 Installation", false, "SLEBER", "", "Kein Name für Bereich angegeben.",
         "SLEBER"},
        {false, "4711 Neubau/001 Halle/02 Installation", false, "SLEBER", "0|",
         "Ungültiger Name für Bereich (.\\/:*?\"<>| nicht zulässig).", "SLEBER"},
        {false, "4711 Neubau/001 Halle/02 Installation", false, "SLEBERDESCR", "In<st",
         "Ungültiger Name für Bez. Bereich (.\\/:*?\"<>| nicht zulässig).", "SLEBERDESCR"},
        {true, "", true, "SLEDIR", "", "Ungültiger Name für Verzeichnis.", "SLEDIR"},
        {true, "", true, "SLEDIR", "a\"b", "Ungültiger Name für Verzeichnis.", "SLEDIR"},
        // Empty descriptions pass.
        {true, "", false, "SLEPDESCR", "", "", ""},
        {true, "", false, "SLEGEBDESCR", "", "", ""},
        {false, "4711 Neubau/001 Halle/02 Installation", false, "SLEBERDESCR", "", "", ""},
        // The register keeps 50 characters of a description: a longer one is refused, never cut.
        {true, "", false, "SLEPDESCR", tooLong.c_str(), "Der Eintrag ist zu lang für das Feld.", "SLEPDESCR"},
        // The group is kept in the register's code page: a letter it lacks is refused, not stored as "?".
        {true, "", false, "SLEGROUP", "Ł", "Die Tabelle kann ein Zeichen dieses Textes nicht speichern.", "SLEGROUP"},
        {true, "", false, "SLEGROUP", "Ä", "", ""},
    };
    // Each row gets a fresh dialog in which one field is changed and the others stay valid, so the
    // message must come from that field. The check box is pressed before the value is set, as it
    // switches the dialog to the plain folder name.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        auto d = open(c.create, c.folder);
        if (c.create) fillNew(*d);
        if (c.plain) d->get<gui::CheckBox>("CBZFX").press();
        set(*d, c.field, c.value);
        d->show();
        QApplication::setActiveWindow(d->window());
        // CHECKINPUT is called directly rather than through PBOK, so accepted rows do not create
        // or rename folders that later rows would meet. An empty message stands for input that
        // passes.
        EXPECT_EQ(d->CHECKINPUT(), !*c.message);
        EXPECT_EQ(error(*d), c.message);
        if (*c.focus) {
            EXPECT_TRUE(d->control(c.focus)->hasFocus());
        }
    }
}

// The same "Neubau 2.0" is refused in the table of input checks, where the owner leaves dots at
// false. The flag is set before the dialog is built.
TEST_F(ZuvProjectDialogTest, DotsPassWhenTheNavigatorAllowsThem) {
    owner_.dots = true;
    auto d = open(true, "");
    fillNew(*d);
    set(*d, "SLEPDESCR", "Neubau 2.0");
    EXPECT_TRUE(d->CHECKINPUT()) << error(*d);
}

TEST_F(ZuvProjectDialogTest, PlainNewFolderIsASubFolderOfTheSelection) {
    projects_test::stdfs::create_directories(projects / "Archiv");
    auto d = open(true, "Archiv");
    // A new entry starts with the box checked, as a structured project; the press clears it and
    // makes SLEDIR the field that counts.
    d->get<gui::CheckBox>("CBZFX").press();
    set(*d, "SLEDIR", " Alt ");
    d->PBOK();
    ASSERT_EQ(d->_XSIRC, 0) << error(*d);
    // " Alt " is trimmed, and the folder is made inside the selected "Archiv", not next to it.
    EXPECT_TRUE(isDir("Archiv/Alt"));
    EXPECT_EQ(d->_XCNEWPATH, at("Archiv/Alt"));
    EXPECT_EQ(d->_XCNEWNAME, "Alt");
    // A plain folder is made on disk alone and gets no register entry.
    EXPECT_TRUE(registerRows().empty());
}

TEST_F(ZuvProjectDialogTest, PlainFolderThatCannotBeMadeKeepsTheDialogOpen) {
    // A file already bears the wanted name, so a folder of that name cannot be made although the
    // name itself is valid.
    projects_test::writeAll(projects / "Datei", "a file stands there");
    auto d = open(true, "");
    d->get<gui::CheckBox>("CBZFX").press();
    set(*d, "SLEDIR", "Datei");
    d->PBOK();
    // The dialog stays open with its message so that the name can be corrected.
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(error(*d), "Ungültiger Name für Verzeichnis.");
}

TEST_F(ZuvProjectDialogTest, PlainEditWithoutChangeEndsAsCancelled) {
    projects_test::stdfs::create_directories(projects / "Archiv");
    auto d = open(false, "Archiv");
    EXPECT_EQ(field(*d, "SLEDIR"), "Archiv");
    d->PBOK();
    // Status 2 is what a cancelled dialog gives. An unchanged structured entry differs: it ends
    // with 0 and reports its path.
    EXPECT_EQ(d->_XSIRC, 2);
    EXPECT_TRUE(isDir("Archiv"));
}

TEST_F(ZuvProjectDialogTest, RenamingTheProjectRootSetsTheRegistersNewRoot) {
    makeProject();
    // Set before the dialog is built, which then treats the path as the project root itself; its
    // folder name is expected in _CPATH right after construction.
    owner_.isRoot = true;
    auto d = std::make_unique<ZUVPROJECTDIALOG>(owner_, false, R() + "/");
    EXPECT_EQ(d->_CPATH, "PROJEKTE");
    set(*d, "SLEDIR", "PROJEKTE2");
    d->PBOK();
    ASSERT_EQ(d->_XSIRC, 0) << error(*d);
    // The fixture's projects path still names the old folder after the rename, so the new place is
    // spelled out here, while at() below serves for the old one.
    const std::string moved = (root / "PROJEKTE2").string();
    EXPECT_EQ(d->_XCNEWPATH, moved);
    EXPECT_TRUE(projects_test::stdfs::is_directory(moved + "/4711 Neubau/001 Halle/02 Installation"));
    // The register must follow the move: the area is found under the new root, and the project is
    // no longer found under the old one.
    EXPECT_TRUE(owner_.pv->SEEKPATH(moved + "/4711 Neubau/001 Halle/02 Installation"));
    EXPECT_FALSE(owner_.pv->SEEKPATH(at("4711 Neubau")));
}

TEST_F(ZuvProjectDialogTest, UnchangedBuildingRenamesNothingAndEndsWithZero) {
    makeProject();
    const auto before = registerRows();
    auto d = open(false, "4711 Neubau/001 Halle");
    EXPECT_EQ(d->_SILEVEL, 2);
    d->PBOK();
    EXPECT_EQ(d->_XSIRC, 0) << error(*d);
    EXPECT_EQ(d->_XCNEWPATH, at("4711 Neubau/001 Halle"));
    EXPECT_EQ(d->_XCNEWNAME, "001 Halle");
    // Compares every row with the state before, so an entry rewritten with another value or added
    // a second time would show.
    EXPECT_EQ(registerRows(), before);
}

TEST_F(ZuvProjectDialogTest, NewProjectNumberRenamesTheFolderAndEveryEntry) {
    makeProject();
    auto d = open(false, "4711 Neubau");
    EXPECT_EQ(d->_SILEVEL, 1);
    set(*d, "SLEPNR", "4712");
    // Changing the number alone turns "4711 Neubau" into "4712 Neubau": the folder name is made up
    // of number and description, so the folder has to move along with the register entries.
    d->PBOK();
    ASSERT_EQ(d->_XSIRC, 0) << error(*d);
    EXPECT_EQ(d->_XCNEWPATH, at("4712 Neubau"));
    EXPECT_TRUE(isDir("4712 Neubau/001 Halle/05 Bauentwuerfe, Kabelwege"));
    // The old folder must be gone, which tells a rename from a copy.
    EXPECT_FALSE(isDir("4711 Neubau"));
    const auto rows = registerRows();
    // One project, one building and ten areas. The count is checked first, since the loop would
    // pass on an empty list.
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& r : rows) {
        // The bars on both sides make the number match as a whole column, so a "4712" inside the
        // path does not count.
        EXPECT_NE(r.find("|4712|"), std::string::npos) << r;
        EXPECT_NE(r.find(at("4712 Neubau")), std::string::npos) << r;
    }
}

TEST_F(ZuvProjectDialogTest, RenameOntoAnExistingFolderIsRefused) {
    makeProject();
    // This folder exists on disk without a register entry, so the refusal has to come from the
    // file system and not from the register.
    projects_test::stdfs::create_directories(projects / "4711 Neubau" / "002 Halle");
    auto d = open(false, "4711 Neubau/001 Halle");
    set(*d, "SLEGEB", "002");
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(error(*d), "Ungültiger Name für Verzeichnis.");
    // The entry must keep its old path, as the folder was not moved either.
    EXPECT_TRUE(owner_.pv->SEEKPATH(at("4711 Neubau/001 Halle")));
}

TEST_F(ZuvProjectDialogTest, BuildingThatCannotBeMadeLeavesTheProjectAndItsEntry) {
    projects_test::stdfs::create_directories(projects / "4711 Neubau");
    // A file stands where the building folder should go. The project folder beside it exists
    // already and is accepted, so the failure comes at the second step.
    projects_test::writeAll(projects / "4711 Neubau" / "001 Halle", "a file stands there");
    auto d = open(true, "");
    fillNew(*d);
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(error(*d), "Ungültiger Name für Verzeichnis.");
    // The project was entered before its building failed, and its entry remains; neither a
    // building nor an area was added.
    EXPECT_EQ(registerRows(), std::vector<std::string>{"1|4711|Neubau|A|||||" + at("4711 Neubau")});
    // Corrected, the second OK keeps the one project entry.
    set(*d, "SLEGEB", "002");
    d->PBOK();
    EXPECT_EQ(d->_XSIRC, 0) << error(*d);
    // Again 12 rows, the project's being the one from the first attempt. A second project entry
    // would make it 13.
    EXPECT_EQ(registerRows().size(), 12u);
}

TEST_F(ZuvProjectDialogTest, ModeAndEnablingFollowTheRegister) {
    makeProject();
    projects_test::stdfs::create_directories(projects / "Archiv");
    // The order matters: each character of the expected text belongs to the control at the same
    // position, so a control added here needs one more character in every row.
    const std::vector<std::string> controls = {"PBLINKNEW", "SLEDIR",      "PBSTATUS", "SLEPNR",
                                               "SLEPDESCR", "SLEGROUP",    "SLEGEB",   "SLEGEBDESCR",
                                               "SLEBER",    "SLEBERDESCR", "CBZFX"};
    struct Case {
        bool create;
        const char* folder;
        bool plain;  // new only: the check box cleared
        const char* caption;
        bool checked;
        const char* enabled;  // one letter per control above, 1 enabled
    };
    // Read against the list above, "00100011000" for a building means that PBSTATUS, SLEGEB and
    // SLEGEBDESCR are enabled. Registered folders open as structured with the fields of their own
    // level, "Archiv" without an entry opens as plain, and the check box can be changed for new
    // entries alone.
    const Case cases[] = {
        {true, "", false, "<ZUV> Projekt anlegen", true, "00111111001"},
        {true, "", true, "<ZUV> Projekt anlegen", false, "11000000001"},
        {false, "4711 Neubau", false, "<ZUV> Projekt editieren", true, "00111000000"},
        {false, "4711 Neubau/001 Halle", false, "<ZUV> Projekt editieren", true, "00100011000"},
        {false, "4711 Neubau/001 Halle/03 Kommunikation", false, "<ZUV> Projekt editieren", true, "00100000110"},
        {false, "Archiv", false, "<ZUV> Projekt editieren", false, "11000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + std::string(c.plain ? " plain" : ""));
        auto d = open(c.create, c.folder);
        if (c.plain) d->get<gui::CheckBox>("CBZFX").press();
        EXPECT_EQ(d->caption(), c.caption);
        EXPECT_EQ(d->get<gui::CheckBox>("CBZFX").isChecked(), c.checked);
        std::string got;
        for (const auto& n : controls) got += d->control(n)->isEnabled() ? '1' : '0';
        EXPECT_EQ(got, c.enabled);
    }
    // The fields show the edited entry.
    auto d = open(false, "4711 Neubau/001 Halle/03 Kommunikation");
    EXPECT_EQ(d->_SILEVEL, 3);
    // An area shows its project and building too, though the fields of those levels are disabled
    // when it is edited.
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{{"SLEPNR", "4711"},
                                                                                      {"SLEPDESCR", "Neubau"},
                                                                                      {"SLEGROUP", "A"},
                                                                                      {"SLEGEB", "001"},
                                                                                      {"SLEGEBDESCR", "Halle"},
                                                                                      {"SLEBER", "03"},
                                                                                      {"SLEBERDESCR", "Kommunikation"}})
        EXPECT_EQ(field(*d, name), value) << name;
}

TEST_F(ZuvProjectDialogTest, RelinkTakesTheChosenEntryAndThoseBelowToTheSelectedFolder) {
    // These entries are made in the register alone; the test creates no folders under "/alt/P/",
    // as for a project whose folder has gone elsewhere.
    ASSERT_TRUE(owner_.pv->NEWPROJECT(1, "/alt/P/", "4711", "Neubau", "A"));
    ASSERT_TRUE(owner_.pv->NEWPROJECT(2, "/alt/P/", "4711", "Neubau", "A", "001", "Halle"));
    ASSERT_TRUE(owner_.pv->NEWPROJECT(1, "/alt/P/", "4800", "Altbau", "B"));
    projects_test::stdfs::create_directories(projects / "Kopie");
    auto d = open(false, "Kopie");
    EXPECT_FALSE(d->get<gui::CheckBox>("CBZFX").isChecked());
    std::vector<std::string> listed;
    // Set up before PBLINKNEW is pressed, because the link dialog opens during that press and the
    // handler has to operate it. Item 1 is the project "4711 Neubau".
    zpdrv::onDialog("ZUVPROJECTLINKNEWDIALOG", [&](gui::Dialog& link) {
        auto& lb = link.get<gui::ListBox>("LBPATH");
        for (int i = 1; i <= lb.itemCount(); ++i) listed.push_back(lb.itemText(i));
        lb.setCurrentItemNo(1);
        link.press("PBOK");
    });
    d->press("PBLINKNEW");
    EXPECT_EQ(listed,
              (std::vector<std::string>{"/alt/P/4711 Neubau", "/alt/P/4711 Neubau/001 Halle", "/alt/P/4800 Altbau"}));
    EXPECT_TRUE(owner_.pv->SEEKPATH(at("Kopie")));
    // The chosen path is replaced by the selected folder and the rest is kept: "/alt/P/4711
    // Neubau/001 Halle" becomes "Kopie/001 Halle" under the project root. "4800 Altbau" does not
    // lie below the choice and stays.
    EXPECT_TRUE(owner_.pv->SEEKPATH(at("Kopie/001 Halle")));
    EXPECT_TRUE(owner_.pv->SEEKPATH("/alt/P/4800 Altbau"));
    // Shown afresh as the structured project it now is.
    EXPECT_TRUE(d->get<gui::CheckBox>("CBZFX").isChecked());
    EXPECT_EQ(d->_SILEVEL, 1);
    EXPECT_EQ(field(*d, "SLEPNR"), "4711");
    zpdrv::removeDialogHandler("ZUVPROJECTLINKNEWDIALOG");
}

TEST_F(ZuvProjectDialogTest, RelinkCancelledOrWithoutChoiceChangesNothing) {
    ASSERT_TRUE(owner_.pv->NEWPROJECT(1, "/alt/P/", "4711", "Neubau", "A"));
    projects_test::stdfs::create_directories(projects / "Kopie");
    auto d = open(false, "Kopie");
    zpdrv::onDialog("ZUVPROJECTLINKNEWDIALOG", [&](gui::Dialog& link) {
        // Items count from 1, so 0 clears the selection. OK must then leave the dialog open, and
        // PBCANCEL closes it.
        link.get<gui::ListBox>("LBPATH").setCurrentItemNo(0);
        link.press("PBOK");  // nothing chosen: stays open
        EXPECT_FALSE(link.isEnded());
        link.press("PBCANCEL");
    });
    d->press("PBLINKNEW");
    zpdrv::removeDialogHandler("ZUVPROJECTLINKNEWDIALOG");
    EXPECT_TRUE(owner_.pv->SEEKPATH("/alt/P/4711 Neubau"));
    // The box stays unchecked: "Kopie" still has no register entry and remains a plain folder.
    EXPECT_FALSE(d->get<gui::CheckBox>("CBZFX").isChecked());
}

TEST_F(ZuvProjectDialogTest, ScreenshotsOfTheProjectAndRelinkDialogs) {
    makeProject();
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    auto d = open(false, "4711 Neubau/001 Halle");
    d->show();
    EXPECT_TRUE(tamo::gui::savePng(d->window()->grab().toImage(), dir + "/zuvProjectWIN.png"));
    ZUVPROJECTLINKNEWDIALOG link(nullptr, *owner_.pv);
    // The list offers every register entry: one project, one building and ten areas.
    EXPECT_EQ(link.get<gui::ListBox>("LBPATH").itemCount(), 12);
    link.show();
    EXPECT_TRUE(tamo::gui::savePng(link.window()->grab().toImage(), dir + "/zuvProjectLinkNewWIN.png"));
}

// The register (cp850) cannot keep "Łódź": the user is told which path and
// why, and the register holds no entry for the project.
TEST_F(ZuvProjectDialogTest, APathTheRegisterCannotKeepIsNamedInABoxAndNotRegistered) {
    auto d = open(true, "");
    fillNew(*d);
    set(*d, "SLEPDESCR", "Łódź");
    // Queued before PBOK, since the message box comes up within that call and needs its answer
    // there.
    zpdrv::queueAnswer(gui::IDOK);
    d->PBOK();
    bool told = false;
    // Boxes with another text are skipped, so the flag is needed: without it the test would pass
    // even if no box named the path.
    for (const auto& box : zpdrv::shownBoxes()) {
        if (box.text.find("Der Pfad kann nicht gespeichert werden:") == std::string::npos) continue;
        told = true;
        // The line break belongs to the search text, so the path must stand in the box in full and
        // end its line.
        EXPECT_NE(box.text.find(at("4711 Łódź") + "\r\n"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("Die Tabelle kann ein Zeichen dieses Textes nicht speichern."), std::string::npos)
            << box.text;
    }
    EXPECT_TRUE(told);
    // Not even the project's own row may be left behind, in contrast to a building that cannot be
    // made, where the project entry stays.
    EXPECT_TRUE(registerRows().empty());
}

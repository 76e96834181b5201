// The drawing settings dialog with its pages and defaults file, the drawing
// page and the distance dialog, and the object-database settings dialog.
#include "objects/tests/docman_fixture.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "classification/osystemdialog.h"
#include "objects/dialogs/drawingsettings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "symbols/symman.h"
#include "testsupport/faultloop.h"

using namespace docman_test;

namespace {

// The symbol library definition: libraries on level 1.
const char* kLibraryDefinition =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=111222\r\nDescr=Symbole\r\n"
    "LEVEL1Descr=Bibliothek\r\nLEVEL1ClassID=1\r\nLEVEL2Descr=Gruppe\r\nLEVEL2ClassID=2\r\n";

// Builds the text of a defaults file, one property per line in the form 0098|002 with a line end
// of CR and LF. The lines come from OXIPROP itself, so they have the form the program writes.
std::string settingsFile(const std::vector<std::pair<int, std::string>>& props) {
    std::string text;
    for (const auto& [id, value] : props) text += OXIPROP(id, value).ASSTRING() + "\r\n";
    return text;
}

// Runs the settings dialogs on private folders, a private settings file and two symbol libraries,
// with a drawing open. The usual course of a test is to send a settings object, build the dialog,
// work its pages, and then compare the object handed to the CAD side with the one in the drawing's
// database. Settings files and the current library have to be set before the dialog is built.
class DrawingSettings : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // Both directories are process-wide values. They are remembered before anything changes
        // them, so that TearDown can restore them for the tests that follow.
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Guards the SETUP call below. If the object still pointed at the shared folder, SETUP
        // would work on a file that other test processes use at the same time.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        // The user's MVLT.INI gets a folder of its own, because a file of the same name already
        // lies directly in dir_ and belongs to the setup object. Both folders must exist before
        // their files are written.
        sfs::create_directories(dir_ / "user");
        sfs::create_directories(dir_ / "lib");
        setDrawingSettingsFiles(DrawingSettingsFiles{userIni(), (dir_ / "lib").string()});
        makeLibraries({"002", "003"});
        setCurrentLibrary("002");
        makeBuildingTable();
        // The settings object is stored in the drawing's database as soon as a dialog opens, so a
        // drawing has to be open before the first dialog is built.
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
        symbols::installSymbolManager();
    }
    void TearDown() override {
        cadlink::unregisterDialogClass("SYMMANDIALOG");
        app::unregisterLaterDialog("SYMMANDIALOG");
        // What SetUp registered globally is withdrawn before the base class tears down its part.
        // The application pointer is cleared before setup_ is released, so that it never refers to
        // a destroyed object.
        setDrawingSettingsFiles(std::nullopt);
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }

    // The user's file takes precedence over the main one, and OK writes only here. The two lie in
    // different folders, which lets a test tell where a value was read from or written to.
    std::string userIni() const { return (dir_ / "user" / "MVLT.INI").string(); }
    std::string mainIni() const { return links_.master + "/MVLT.INI"; }

    void makeLibraries(const std::vector<std::string>& numbers) {
        const std::string dir = (dir_ / "lib").string();
        std::ofstream(dir + "/OXSL.INI", std::ios::binary) << kLibraryDefinition;
        const std::string file = dir + "/OXSLGR.DBF";
        // This must come before the open, since nothing else here creates the table. The open is
        // exclusive, so the table is closed again at the end, before a dialog reads it.
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        for (const auto& n : numbers) {
            EXPECT_TRUE(t.appendBlank());
            // The key joins the system number 001 with the library number on level 1, so library
            // 002 is stored as 001002. Elsewhere in these tests a library is named only by its
            // last three digits.
            EXPECT_TRUE(t.putString("OZ", "001" + n));
            EXPECT_TRUE(t.putString("DESCR", "Bibliothek " + n));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }

    // The CAD side's settings object in "OXIDB.IPC".
    void sendSettings(const std::vector<std::pair<int, std::string>>& props) const {
        // Writes exactly the properties given and nothing else. Tests that need a drawing without
        // a scale factor or without a building assignment call this directly and not
        // sendNormalSettings.
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(fs::writeFileAtomic(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(o.IPCBLOCK(), cp::CodePage::CP1252)));
    }
    void sendNormalSettings(const std::vector<std::pair<int, std::string>>& extra = {}) const {
        std::vector<std::pair<int, std::string>> props = {
            {1000, "100"}, {1001, "2"},   {1002, "0.25"}, {1003, "0.1"}, {1004, "01"}, {1005, "1"},    {1007, "0.01"},
            {1020, "2.8"}, {1035, "0.5"}, {1036, "1"},    {1037, "0"},   {1038, "2"},  {1039, "12.5"}, {1031, "G1"},
        };
        // An extra value replaces the standard one with the same number, and a number not in the
        // list is appended. With {1038, "3"}, for example, the standard 2 becomes 3 and the object
        // still has one entry for 1038.
        for (auto& e : extra) {
            bool replaced = false;
            for (auto& p : props)
                if (p.first == e.first) p.second = e.second, replaced = true;
            if (!replaced) props.push_back(e);
        }
        sendSettings(props);
    }
    void writeDefaults(const std::string& text) const {
        // The file is written through a temporary stream and so is closed when the statement ends.
        // It lies in the master folder, where the dialog also saves its defaults.
        std::ofstream(links_.master + "/OXSETTINGS.CAD", std::ios::binary) << text;
    }
    void setCurrentLibrary(const std::string& number) {
        // The dialog reads this entry of the project's settings file as it opens, so a call after
        // that point does not move the selection of a dialog already on screen.
        app::OYINIFILE(links_.projectSettingsFile()).SETSTRINGVALUE("SymLib", "Current", number);
    }

    static std::vector<OXIOBJECTPTR> handedOver() {
        std::vector<OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD));
        if (bytes) OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        return out;
    }
    static std::pair<std::string, std::vector<std::string>> answer() {
        std::string status;
        std::vector<std::string> params;
        app::OXCDGETPARAMETERS(status, params);
        return {status, params};
    }
    // Reads from the database of the open drawing and not from the exchange file, so it shows what
    // was really stored. The result is null when no settings object has been stored.
    std::shared_ptr<OXIOBJECTSETTINGS> stored() { return dm_._XODOC->GETSETTINGSOBJECT(); }

    static std::string field(const app::_OXBASEDIALOG& page, const char* name) {
        return page.get<gui::Edit>(name).text();
    }
    static void setField(const app::_OXBASEDIALOG& page, const char* name, const std::string& text) {
        page.get<gui::Edit>(name).setText(text);
    }
    static std::string errorLine(const OXISETTINGSDIALOG& d) { return d.get<gui::FixedText>("ERRMSG").caption(); }
    static std::string currentPage(const OXISETTINGSDIALOG& d) {
        return d.get<gui::TabControl>("TABDEF").currentPage();
    }
    static void openPage(OXISETTINGSDIALOG& d, const std::string& page) {
        d.get<gui::TabControl>("TABDEF").selectPage(page);
        // Selecting a page from code is followed by the handler a user's click would reach. The
        // building page depends on it, as its tree is loaded on the first selection and not when
        // the dialog opens.
        d.TABSELECT();
    }
    static app::OYTREEVIEW& tree(const OXISETTINGSDIALOG& d) { return d.pageOb3().get<app::OYTREEVIEW>("TVOBS"); }
    static std::vector<std::string> libraryList(const OXISETTINGSDIALOG& d) {
        const auto& lb = d.pageSym().get<gui::ListBox>("LBLIB");
        std::vector<std::string> out;
        // List entries are numbered from 1, so setCurrentItemNo(2) in the tests below means
        // library 003.
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
        return out;
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_;
};

// ---- opening, defaults file and OK

TEST_F(DrawingSettings, NewDrawingTakesTheDefaultsFileKeepsItsBuildingAndShowsTheFilesLibrary) {
    setCurrentLibrary("000");
    writeDefaults(settingsFile({{98, "002"}, {1001, "4"}, {1002, "0.3"}, {1003, "0.2"}, {1020, "3.1"}, {1033, "G3"}}));
    // The scale factor 1003 is 0, and in this state the defaults file replaces the object's
    // properties. Only the building 1004 is carried over from what was sent. The objects of
    // sendNormalSettings have a factor of 0.1 and keep their own values.
    sendSettings({{1003, "0"}, {1004, "01"}, {1031, "OWN"}});
    OXISETTINGSDIALOG d(nullptr, true);
    ASSERT_NE(d._XSIRC, -1);
    const OXIOBJECT& s = *d.settingsObject();
    EXPECT_EQ(s.GETPROPVALUE(1001), "4");
    EXPECT_EQ(s.GETPROPVALUE(1033), "G3");
    EXPECT_EQ(s.SEEKPROP("1031"), 0);  // the file's properties replace the object's
    EXPECT_EQ(s.GETPROPVALUE(1004), "01");
    EXPECT_EQ(s.SEEKPROP("0098"), 0);
    EXPECT_EQ(d.selectedLibrary(), "002");
    // The current library 000 does not exist either, yet no warning may appear, because the
    // defaults file names library 002 and that one is found. The number 0098 only carries this
    // choice and is taken out of the object again.
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(field(d.pageSym(), "SLESYMFACTOR"), "4.000");
    EXPECT_EQ(field(d.page3d(), "SLE3DLEVELHEIGHT"), "3.100");
}

TEST_F(DrawingSettings, WithoutTheFileTheFieldsShowTheirDefaultsAndOkWritesThemWithScaleFifty) {
    // There is no defaults file and the scale factor is 0, so each field falls back to its
    // built-in text. The scale 1 sent here is not kept: OK writes 50 and the factor that belongs
    // to it, 50 / 1000 = 0.05.
    sendSettings({{1003, "0"}, {1004, "01"}, {1000, "1"}});
    OXISETTINGSDIALOG d(nullptr, true);
    EXPECT_EQ(field(d.pageSym(), "SLESYMFACTOR"), "1.0");
    EXPECT_EQ(field(d.pageSym(), "SLETEXTHEIGHT"), "0.1");
    EXPECT_EQ(field(d.pageSym(), "SLETEXTHEIGHTSUBTYPE"), "0.001");
    EXPECT_EQ(field(d.page3d(), "SLE3DLEVELHEIGHT"), "3.0");
    EXPECT_TRUE(d.page3d().get<gui::Button>("RB2D3D").isChecked());
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"TERMINATE", {}}));
    const auto sent = handedOver();
    ASSERT_EQ(sent.size(), 1u);
    const auto inDatabase = stored();
    // The same checks run on the object handed to the CAD side and on the one in the database,
    // because OK has to leave both alike. The null check comes first, as the stored object may be
    // missing.
    for (const OXIOBJECT* o :
         {static_cast<const OXIOBJECT*>(sent[0].get()), static_cast<const OXIOBJECT*>(inDatabase.get())}) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GETPROPVALUE(1000), "50");
        EXPECT_EQ(o->GETPROPVALUE(1003), "0.05000");
        EXPECT_EQ(o->GETPROPVALUE(1001), "1.0");
        EXPECT_EQ(o->GETPROPVALUE(1002), "0.1");
        EXPECT_EQ(o->GETPROPVALUE(1007), "0.001");
        EXPECT_EQ(o->GETPROPVALUE(1020), "3.0");
        EXPECT_EQ(o->GETPROPVALUE(1038), "0");
        EXPECT_EQ(o->GETPROPVALUE(1004), "01");  // building page never opened
        // 1006 is written only once the building page has been opened. The building tests below
        // open the page and expect it to be 1.
        EXPECT_EQ(o->SEEKPROP("1006"), 0);
    }
}

TEST_F(DrawingSettings, ObjectFileWithoutAnyObjectGivesTheInfoBoxAndNoDialog) {
    // The file exists but holds no object, which is a different case from an object with missing
    // values. Nothing must be stored in the drawing then.
    ASSERT_TRUE(fs::writeFileAtomic(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_DB), ""));
    // The answer is queued before the dialog is built, because the message box appears inside the
    // constructor and needs its answer there.
    gui::test::queueAnswer(1);
    OXISETTINGSDIALOG d(nullptr, true);
    EXPECT_EQ(d._XSIRC, -1);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(
        gui::test::shownBoxes()[0].text,
        "Kann CAD-Voreinstellungen nicht finden.\r\nBitte Datenbank reorganiseren oder Voreinstellungen überprüfen.");
    EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_EQ(stored(), nullptr);
}

TEST_F(DrawingSettings, StoredValuesAreShownAndCarriedAndTheModeThreeIsWrittenBackAsZero) {
    sendNormalSettings({{1038, "3"}});
    OXISETTINGSDIALOG d(nullptr, true);
    // Numbers from the object are shown with three decimals, so 0.25 reads 0.250. OK writes the
    // text of the field, and the angle 12.5 therefore comes back as 12.500 although nobody changed
    // it.
    EXPECT_EQ(field(d.pageSym(), "SLETEXTHEIGHT"), "0.250");
    EXPECT_EQ(field(d.page3d(), "SLE3DFLOORLEVEL"), "0.500");
    EXPECT_EQ(field(d.page3d(), "SLEBASEANGLE"), "12.500");
    EXPECT_TRUE(d.page3d().get<gui::Button>("DBCL1").isChecked());
    EXPECT_FALSE(d.page3d().get<gui::Button>("DBCL2").isChecked());
    EXPECT_TRUE(d.page3d().get<gui::Button>("RB2D3D").isChecked());
    // Stored at once, before any change.
    ASSERT_NE(stored(), nullptr);
    // This is the value as it was sent. Only OK computes the factor anew, for the scale 50, and
    // turns 0.1 into 0.05000.
    EXPECT_EQ(stored()->GETPROPVALUE(1003), "0.1");
    d.PBOK();
    const auto sent = handedOver();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GETPROPVALUE(1038), "0");
    EXPECT_EQ(sent[0]->GETPROPVALUE(1031), "G1");
    EXPECT_EQ(sent[0]->GETPROPVALUE(1005), "1");
    EXPECT_EQ(sent[0]->GETPROPVALUE(1003), "0.05000");
    EXPECT_EQ(sent[0]->GETPROPVALUE(1039), "12.500");
}

// ---- input checks

TEST_F(DrawingSettings, EachFieldIsCheckedAgainstItsBounds) {
    struct Case {
        const char* page;
        const char* field;
        const char* text;
        const char* message;  // empty: accepted
    };
    // Several rows sit right at a limit. For the size factor 10000.05 passes and 10000.2 does not,
    // so the comparison leaves a small margin above the stated maximum. The ceiling height ends at
    // 99.999 and refuses 100. An empty field is refused for the size factor but accepted for the
    // ground level and the base angle.
    const Case cases[] = {
        {"SYM", "SLESYMFACTOR", "0.005", "Ungültiger Wert für Größenfaktor (0.01 - 10000)."},
        {"SYM", "SLESYMFACTOR", "10000.2", "Ungültiger Wert für Größenfaktor (0.01 - 10000)."},
        {"SYM", "SLESYMFACTOR", "10000.05", ""},
        {"SYM", "SLESYMFACTOR", "", "Ungültiger Wert für Größenfaktor (0.01 - 10000)."},
        {"SYM", "SLETEXTHEIGHT", "0", "Ungültiger Wert für Texthöhe (0.001 - 100000)."},
        {"SYM", "SLETEXTHEIGHTSUBTYPE", "abc", "Ungültiger Wert für Texthöhe (0.001 - 100000)."},
        {"DWG3D", "SLE3DLEVELHEIGHT", "99.999", ""},
        {"DWG3D", "SLE3DLEVELHEIGHT", "100", "Ungültiger Wert für Deckenhöhe (0.001 - 99.999)."},
        {"DWG3D", "SLE3DFLOORLEVEL", "", ""},
        {"DWG3D", "SLE3DFLOORLEVEL", "100000.5", "Ungültiger Wert für Grundhoehe (-100000 - 100000)."},
        {"DWG3D", "SLEBASEANGLE", "", ""},
        {"DWG3D", "SLEBASEANGLE", "-360", ""},
        {"DWG3D", "SLEBASEANGLE", "360", ""},
        {"DWG3D", "SLEBASEANGLE", "360.5", "Ungültiger Wert für Basiswinkel (-360.000 - 360.000)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        // Every case starts from a fresh object and a new dialog, so a value typed in one case
        // cannot reach the next.
        sendNormalSettings();
        OXISETTINGSDIALOG d(nullptr, true);
        d.show();
        // Start on the other page, so that the check must bring the field's page to the front.
        d.get<gui::TabControl>("TABDEF").selectPage(std::string(c.page) == "SYM" ? "DWG3D" : "SYM");
        // The two pages have different types, and the conditional operator needs one common type,
        // hence the cast to the base class.
        const app::_OXBASEDIALOG& page = std::string(c.page) == "SYM"
                                             ? static_cast<const app::_OXBASEDIALOG&>(d.pageSym())
                                             : d.page3d();
        setField(page, c.field, c.text);
        d.PBOK();
        if (*c.message == 0) {
            EXPECT_TRUE(d.isEnded());
            const auto sent = handedOver();
            ASSERT_EQ(sent.size(), 1u);
            // Translates the field into the number of its property. Only fields that occur in an
            // accepted case are listed, and the last branch stands for the base angle. A new
            // accepted case for a text height needs its own entry here, or it would be compared
            // with 1039.
            const int id = std::string(c.field) == "SLESYMFACTOR"       ? 1001
                           : std::string(c.field) == "SLE3DLEVELHEIGHT" ? 1020
                           : std::string(c.field) == "SLE3DFLOORLEVEL"  ? 1035
                                                                        : 1039;
            // A typed value is passed on as typed, without the three decimals that a value read
            // from the object gets.
            EXPECT_EQ(sent[0]->GETPROPVALUE(id), c.text);
        } else {
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(errorLine(d), c.message);
            EXPECT_EQ(currentPage(d), c.page);
            // The window keeps its focus child even while another window is active.
            EXPECT_EQ(d.window()->focusWidget(), page.get<gui::Edit>(c.field).widget());
            d.PBCANCEL();
        }
        // Removes the hand-over file so that the next case cannot mistake these objects for its
        // own.
        sfs::remove(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD));
    }
}

// ---- building page

TEST_F(DrawingSettings, BuildingPageWithoutAssignmentSelectsNoneAndOkStoresZero) {
    sendNormalSettings({{1004, ""}, {1005, "0"}});
    OXISETTINGSDIALOG d(nullptr, true);
    // The tree is loaded only when the page is first selected. Before that the dialog leaves the
    // building assignment as it was sent.
    EXPECT_FALSE(d.buildingTreeLoaded());
    openPage(d, "OB3");
    ASSERT_TRUE(d.buildingTreeLoaded());
    // An object without an assignment selects the entry with the key 0, which is shown as
    // "<ohne>". OK then writes that key, so the missing assignment turns into an explicit 0.
    EXPECT_EQ(tree(d).selectedItem(), "0");
    EXPECT_EQ(tree(d).text("0"), "<ohne>");
    EXPECT_FALSE(d.pageOb3().get<gui::Button>("CBOB3ONLINE").isChecked());
    d.PBOK();
    const auto sent = handedOver();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GETPROPVALUE(1004), "0");
    EXPECT_EQ(sent[0]->GETPROPVALUE(1005), "0");
    EXPECT_EQ(sent[0]->GETPROPVALUE(1006), "1");
}

TEST_F(DrawingSettings, ASecondSelectionOfTheBuildingPageKeepsTheUsersChoice) {
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    openPage(d, "OB3");
    EXPECT_EQ(tree(d).selectedItem(), "01");
    EXPECT_TRUE(d.pageOb3().get<gui::Button>("CBOB3ONLINE").isChecked());
    // The counter is read after the first opening, so the comparison below covers only the second
    // one. If the page loaded its tree again there, the choice 0101 would fall back to the stored
    // 01.
    const int builds = dm_.buildCounts().buildingTree;
    tree(d).selectItem("0101");
    openPage(d, "SYM");
    openPage(d, "OB3");
    EXPECT_EQ(tree(d).selectedItem(), "0101");
    EXPECT_EQ(dm_.buildCounts().buildingTree, builds);
    d.PBOK();
    EXPECT_EQ(handedOver().at(0)->GETPROPVALUE(1004), "0101");
}

TEST_F(DrawingSettings, AZoneItemIsRefusedOnTheBuildingPage) {
    // The standard definition is written first, and the three entries below are then added to its
    // first system. The inner block ends the settings object before the dialog opens and reads the
    // definition.
    writeMasterIni("OXI.INI", std::string(kDefinition) + "");
    {
        app::OYINIFILE ini(links_.master + "/OXI.INI");
        ini.SETSTRINGVALUE("OSYSTEM1", "APPDATACOUNT", "1");
        ini.SETSTRINGVALUE("OSYSTEM1", "APPDATA1KEY", "ZONE_OZ");
        ini.SETSTRINGVALUE("OSYSTEM1", "APPDATA1VAL", "0101");
    }
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    openPage(d, "OB3");
    tree(d).selectItem("010101");
    // Leaving the page first means that OK has to find the refused item on a page that is not in
    // front, and has to bring that page back.
    openPage(d, "SYM");
    d.PBOK();
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(errorLine(d), "Ungültige Auswahl");
    EXPECT_EQ(currentPage(d), "OB3");
    tree(d).selectItem("01");
    // A refusal leaves the same dialog usable: with a permitted item selected, the next OK goes
    // through.
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
}

TEST_F(DrawingSettings, ExplorerOkRefillsWithoutNoneAndCancelKeepsTheView) {
    sendNormalSettings({{1004, ""}});
    struct Case {
        bool ok;
        bool us;
    };
    // The two cases also differ in the _XLUS switch, which decides whether the explorer names
    // special editors for a room. The two settings are independent and are paired only to cover
    // both with two runs.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        setup_->_XLUS = c.us;
        OXISETTINGSDIALOG d(nullptr, true);
        openPage(d, "OB3");
        tree(d).selectItem("01");
        std::string roomEditor, roomNew;
        bool exchange = false;
        // The explorer runs inside PBSTRUCT, so its handler has to be in place before the button
        // is pressed. Failed expectations are easier to read outside, so the handler only collects
        // values and the checks follow after the call.
        gui::test::onDialog("OSYSTEMDIALOG", [&](gui::Dialog& dlg) {
            auto& explorer = dynamic_cast<classification::OSYSTEMDIALOG&>(dlg);
            exchange = explorer.control("PBEXPORT")->isVisible() && explorer.control("PBIMPORT")->isVisible();
            auto room = explorer.OOBS().SEEKOB("010101");
            roomEditor = explorer.CHECKDIALOG(room, false);
            roomNew = explorer.CHECKDIALOG(room, true, true);
            if (!c.ok) {
                explorer.PBCANCEL();
                return;
            }
            // As with the pages, the selection made from code is followed by its handler, so that
            // the explorer takes over item 0101 before OK returns it.
            explorer.tv().selectItem("0101");
            explorer.TREEVIEWSELECTIONCHANGED();
            explorer.PBOK();
        });
        const int builds = dm_.buildCounts().buildingTree;
        d.pageOb3().PBSTRUCT();
        EXPECT_EQ(roomEditor, c.us ? "OXBMUDADIALOG" : "");
        EXPECT_EQ(roomNew, c.us ? "OXBMNEWUDADIALOG" : "");
        // The building structure opened here can be exported and imported.
        EXPECT_TRUE(exchange);
        if (c.ok) {
            EXPECT_FALSE(tree(d).hasItem("0"));
            EXPECT_EQ(tree(d).selectedItem(), "0101");
            // After OK the tree is refilled without a further build being counted, and it loses
            // the entry for no assignment. After cancelling, one more build is counted, and both
            // that entry and the earlier selection are still there.
            EXPECT_EQ(dm_.buildCounts().buildingTree, builds);
        } else {
            EXPECT_TRUE(tree(d).hasItem("0"));
            EXPECT_EQ(tree(d).selectedItem(), "01");
            EXPECT_EQ(dm_.buildCounts().buildingTree, builds + 1);
        }
        d.PBCANCEL();
        // The handler refers to variables of this pass of the loop, so it has to be removed before
        // they go out of scope.
        gui::test::removeDialogHandler("OSYSTEMDIALOG");
    }
}

// ---- symbol libraries

TEST_F(DrawingSettings, AMissingCurrentLibraryWarnsAndTakesTheFirstExisting) {
    // Only 002 and 003 exist, so 001 cannot be found and 002, the first in the list, takes its
    // place. The project's setting follows with OK.
    setCurrentLibrary("001");
    sendNormalSettings();
    gui::test::queueAnswer(1);
    OXISETTINGSDIALOG d(nullptr, true);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Eingestelle Symbolbibliothek (001) nicht gefunden, setze auf erste Bilbliothek");
    EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Warning"), std::string::npos);
    EXPECT_EQ(d.selectedLibrary(), "002");
    EXPECT_EQ(libraryList(d), (std::vector<std::string>{"Bibliothek 002", "Bibliothek 003"}));
    d.PBOK();
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "002");
}

TEST_F(DrawingSettings, TheManagedWorkspaceListsOnlyItsLibrary) {
    // SetUp made 002 the current library, but the managed workspace names 003 and takes
    // precedence. The project's other number is no reason for a warning here.
    links_.managed = "003";
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(libraryList(d), std::vector<std::string>{"Bibliothek 003"});
    EXPECT_EQ(d.selectedLibrary(), "003");
}

TEST_F(DrawingSettings, WithoutAnyLibraryTheListStaysEmptyAndTheProjectKeepsItsNumber) {
    // Only the table goes; the definition file stays. No library is left to fall back to, so the
    // project's number 005 has to survive both buttons: saving the defaults writes it as 0098, and
    // OK must not replace it with an empty choice.
    sfs::remove(dir_ / "lib" / "OXSLGR.DBF");
    setCurrentLibrary("005");
    sendNormalSettings();
    gui::test::queueAnswer(1);
    OXISETTINGSDIALOG d(nullptr, true);
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_TRUE(libraryList(d).empty());
    EXPECT_TRUE(d.PBSAVEDEFAULT());
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "005");
    EXPECT_NE(testsupport::readAll(links_.master + "/OXSETTINGS.CAD").find("0098|005\r\n"), std::string::npos);
}

TEST_F(DrawingSettings, SymbolManagerButtonMakesTheSelectedLibraryCurrentAndRefillsTheList) {
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    auto& lb = d.pageSym().get<gui::ListBox>("LBLIB");
    lb.setCurrentItemNo(2);
    // Without a writable symbol folder here the manager refuses with its box;
    // the list is refilled all the same.
    gui::test::queueAnswer(1);
    d.pageSym().PBSYMMAN();
    // The choice becomes current although the manager itself refuses to open. Refilling the list
    // then keeps 003 selected, because it is by now the project's library.
    EXPECT_EQ(dm_.GETCURRENTSYMLIBOZ(), "003");
    EXPECT_EQ(libraryList(d), (std::vector<std::string>{"Bibliothek 002", "Bibliothek 003"}));
    EXPECT_EQ(d.selectedLibrary(), "003");
}

// Each call of the file layer fails in turn as OK or the symbol manager's
// button makes the chosen library current, as a full disk and as one I/O
// error: OK ends only with the library current, and a library choice not
// written is said with the settings file and why.
TEST_F(DrawingSettings, ALibraryChoiceTheDiskDoesNotTakeIsSaid) {
    const std::string settings = links_.projectSettingsFile();
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "symbol manager");
        long failed = 0;
        std::string wrong;
        // The fault modes say which error is raised and whether the calls after it fail too. The
        // number n picks the call that fails first, and it grows until a run ends without reaching
        // it.
        for (const auto& [error, onwards] : testsupport::kFaultModes)
            for (long n = 1; n < 200; ++n) {
                // An earlier pass may have written 003 already. Without this reset a failed write
                // would go unnoticed, since the right library would still be current from before.
                setCurrentLibrary("002");
                sendNormalSettings();
                const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                    OXISETTINGSDIALOG d(nullptr, true);
                    d.pageSym().get<gui::ListBox>("LBLIB").setCurrentItemNo(2);
                    // Faults start only here. The dialog has been built without any, so the calls
                    // counted by n are those of OK or of the button.
                    arm();
                    if (!ok) {
                        // Without a writable symbol folder here the manager refuses with its box.
                        gui::test::queueAnswer(1);
                        d.pageSym().PBSYMMAN();
                        return true;
                    }
                    d.PBOK();
                    return d.isEnded();
                });
                const std::string at = "at call " + std::to_string(n) + ": ";
                const bool current = dm_.GETCURRENTSYMLIBOZ() == "003";
                // Two rules are checked apart. OK may not report success while the old library is
                // still current, and an unwritten choice has to be named with the settings file
                // and the reason, whichever button was used.
                if (ok && run.ok && !current) wrong += at + "ended with the library not current\n";
                if (!current && (run.said.find(settings) == std::string::npos ||
                                 run.said.find(app::writeFailureReason(error)) == std::string::npos))
                    wrong += at + "the library not current and not said: " + run.said + "\n";
                // The first run without a fault means that n has passed the last call. Such a run
                // has to succeed, which shows that the failures before it came from the faults and
                // not from the set-up.
                if (!run.faulted) {
                    if (!current) wrong += "not current without a fault\n";
                    break;
                }
                if (ok && !run.ok && run.said.find(app::writeFailureReason(error)) == std::string::npos)
                    wrong += at + "OK refused without the reason: " + run.said + "\n";
                if (!current) ++failed;
            }
        // At least one fault must have kept the choice from being written. Otherwise the messages
        // were never really examined and the empty error text would prove nothing.
        EXPECT_GT(failed, 0);
        EXPECT_EQ(wrong, "");
    }
}

// The settings stored as the dialog opens: a drawing database the disk does
// not take is said with the reason.
TEST_F(DrawingSettings, SettingsNotStoredAtTheOpeningAreSaid) {
    const std::string database = drawingDatabaseName();
    long said = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 200; ++n) {
            sendNormalSettings();
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // The faults start before the dialog is built, because the settings are stored
                // within the constructor.
                arm();
                OXISETTINGSDIALOG d(nullptr, true);
                return gui::test::shownBoxes().empty();
            });
            if (!run.faulted) break;
            // A fault can also strike while another file is in use. Those runs are passed over
            // here, and only boxes that name the drawing database must give the reason. The count
            // at the end makes sure that there was at least one.
            if (run.said.find(database) == std::string::npos) continue;
            ++said;
            if (run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += "at call " + std::to_string(n) + ": no reason: " + run.said + "\n";
        }
    EXPECT_GT(said, 0);
    EXPECT_EQ(wrong, "");
}

// Each call of the file layer fails in turn as the dialog opens the symbol
// library: a library the disk did not let open is said with its file and
// why, never as not found, and the next opening with room finds it.
TEST_F(DrawingSettings, ALibraryTheDiskDidNotLetOpenIsSaidAndFoundNextTime) {
    const std::string notFound = "nicht gefunden";
    std::string wrong;
    long said = 0;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 200; ++n) {
            // Both the library and the settings object are set anew for each run, since a run
            // broken off by a fault may have left either of them changed.
            setCurrentLibrary("002");
            sendNormalSettings();
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                arm();
                OXISETTINGSDIALOG d(nullptr, true);
                return d.selectedLibrary() == "002";
            });
            const std::string at = "at call " + std::to_string(n) + ": ";
            // Calling the library missing would be wrong here, since it exists and only could not
            // be opened. The dialog would then also switch to another library without need.
            if (run.said.find(notFound) != std::string::npos) wrong += at + "said not found: " + run.said + "\n";
            if (!run.ok && run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the library not shown and no reason: " + run.said + "\n";
            if (!run.ok) ++said;
            // The number 100000 is never reached, so this run has no fault. It uses the same
            // helper because that also collects the boxes shown. The library must be found without
            // a message, which proves that a failed opening leaves nothing behind.
            const auto again = testsupport::runWithFailedCall(error, onwards, 100000, [&](const auto&) {
                OXISETTINGSDIALOG d(nullptr, true);
                return d.selectedLibrary() == "002";
            });
            if (!again.ok || !again.said.empty()) wrong += at + "not found with room again: " + again.said + "\n";
            // The loop ends only after the checks, so the first run without a fault is examined as
            // well.
            if (!run.faulted) break;
        }
    EXPECT_GT(said, 0);
    EXPECT_EQ(wrong, "");
}

// ---- base angle

TEST_F(DrawingSettings, BaseAngleJobAndItsAnswers) {
    sendNormalSettings();
    struct Case {
        const char* status;
        std::vector<std::string> params;
        const char* shown;
    };
    // Both answers carry the angle 45, but only the one with the status JOB may use it. After
    // CANCEL the field keeps 12.500 although a parameter was sent.
    for (const auto& c : {Case{"JOB", {"45"}, "45.000"}, Case{"CANCEL", {"45"}, "12.500"}}) {
        SCOPED_TRACE(c.status);
        OXISETTINGSDIALOG d(nullptr, true);
        d.page3d().PBBASEANGLE();
        EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"JOB", {"GETBASEANGLE", "0"}}));
        // The exchange file is used in both directions. The CAD side's answer replaces the job
        // that was just read, and the callback then finds it there.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(c.status, c.params));
        d.GETBASEANGLECALLBACK();
        EXPECT_EQ(field(d.page3d(), "SLEBASEANGLE"), c.shown);
        // Sending the job must not leave its status behind. If the user closes the dialog
        // afterwards, the CAD side has to receive a cancellation and not the job a second time.
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        // Cancel after the job: the database keeps the object stored at start.
        d.PBCANCEL();
        EXPECT_EQ(stored()->GETPROPVALUE(1039), "12.5");
        EXPECT_EQ(stored()->GETPROPVALUE(1003), "0.1");
    }
}

// ---- switches and the defaults buttons

TEST_F(DrawingSettings, SwitchesComeFromTheUserFileWithTheMainFileAsDefault) {
    app::OYINIFILE(mainIni()).SETSTRINGVALUE("MVLT settings", "OldInsertMode", "1");
    app::OYINIFILE(mainIni()).SETSTRINGVALUE("MVLT settings", "CyclicSymbolDialog", "1");
    // The main file says 1 for both switches and the user's file says 0 for one, so the page shows
    // one on and one off. The section is spelled here with a capital S and read below with a small
    // one, and the entry is still found.
    app::OYINIFILE(userIni()).SETSTRINGVALUE("MVLT Settings", "CyclicSymbolDialog", "0");
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    EXPECT_TRUE(d.pageSym().get<gui::Button>("CBOLDINSERTMODE").isChecked());
    EXPECT_FALSE(d.pageSym().get<gui::Button>("CBCYCLICSYMBOLDIALOG").isChecked());
    // OK writes both switches to the user's file, including the one that was only inherited. From
    // then on a change in the main file no longer reaches this user for either switch.
    d.PBOK();
    app::OYINIFILE user(userIni());
    EXPECT_EQ(user.GETSTRINGVALUE("MVLT settings", "OldInsertMode"), "1");
    EXPECT_EQ(user.GETSTRINGVALUE("MVLT settings", "CyclicSymbolDialog"), "0");
}

TEST_F(DrawingSettings, SavedDefaultsHoldTheLibraryButNoBuildingAndLoadingWithoutAFileSaysSo) {
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    EXPECT_FALSE(d.get<gui::Button>("PBSAVEDEFAULT").isVisible());
    EXPECT_FALSE(d.get<gui::Button>("PBLOADDEFAULT").isVisible());
    d.PBLOADDEFAULT();
    // Loading without a file only sets the message line; no box is opened.
    EXPECT_EQ(errorLine(d), "Keine Vorgaben definiert.");
    d.pageSym().get<gui::ListBox>("LBLIB").setCurrentItemNo(2);
    ASSERT_TRUE(d.PBSAVEDEFAULT());
    const std::string text = testsupport::readAll(links_.master + "/OXSETTINGS.CAD");
    EXPECT_NE(text.find("0098|003\r\n"), std::string::npos);
    // The building belongs to one drawing, so it is left out of defaults meant for others. The
    // library travels as 0098 in the file alone and must not stay in the settings object, as the
    // check below shows.
    EXPECT_EQ(text.find("1004|"), std::string::npos);
    EXPECT_NE(text.find("1000|50\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(d.settingsObject()->SEEKPROP("0098"), 0);
    d.PBOK();
    EXPECT_EQ(handedOver().at(0)->GETPROPVALUE(1004), "01");

    // Loading the defaults on request refills the fields and keeps the building.
    sendNormalSettings({{1001, "7"}});
    OXISETTINGSDIALOG again(nullptr, true);
    EXPECT_EQ(field(again.pageSym(), "SLESYMFACTOR"), "7.000");
    again.PBLOADDEFAULT();
    EXPECT_EQ(field(again.pageSym(), "SLESYMFACTOR"), "2.000");
    EXPECT_EQ(again.settingsObject()->GETPROPVALUE(1004), "01");
}

// Each write of the defaults fails in turn, as a disk that fills there and as
// one I/O error: the defaults before stay byte for byte, and the box names
// the file and why.
TEST_F(DrawingSettings, EveryWriteOfTheSavedDefaultsFailsInTurnAndTheOldFileStays) {
    // This old content differs from what the dialog would save, in the scale as well as in the
    // library, so a partly written or replaced file can be told from an untouched one.
    writeDefaults("1000|100\r\n0098|002\r\n");
    sendNormalSettings();
    // One dialog serves all the rounds. A failed save must therefore leave it able to save again.
    OXISETTINGSDIALOG d(nullptr, true);
    d.pageSym().get<gui::ListBox>("LBLIB").setCurrentItemNo(2);
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(links_.master, error, onwards, [&] {
            // The boxes pile up over the rounds, so the number shown so far is taken first and
            // only the newer ones count as the answer of this round.
            const std::size_t shown = gui::test::shownBoxes().size();
            testsupport::RunAnswer a;
            a.ok = d.PBSAVEDEFAULT();
            a.box = testsupport::boxesSince(shown);
            // A successful save must be silent and a failed one must say something. The two values
            // are equal in both good cases, so any difference is an error.
            if (a.ok != a.box.empty()) wrong += "the save answered " + std::to_string(a.ok) + " and said: " + a.box;
            const std::string saved = testsupport::readAll(links_.master + "/OXSETTINGS.CAD");
            if (a.ok && saved.find("0098|003\r\n") == std::string::npos) wrong += "saved " + saved;
            return a;
        });
        testsupport::printFaultLoop("drawing settings saved as default", error, counts);
        EXPECT_EQ(counts.problems, "");
        // At least three calls have to fail, or the loop has not covered the writing at all. The
        // sum after it demands that no round left a mixed or empty file, reported success despite
        // a fault or omitted the file's name.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        // A save broken off must not leave its temporary file in the shared folder.
        for (const auto& e : sfs::directory_iterator(links_.master))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    EXPECT_EQ(wrong, "");
}

// ---- drawing page and distance dialog

TEST_F(DrawingSettings, DrawingPageSetsTheScaleFactorAndTheDistanceDialogChecksItsRange) {
    sendNormalSettings();
    OXISETTINGSDIALOG d(nullptr, true);
    // This page is not one of the dialog's tabs here but is built on its own. It works on the
    // settings dialog it receives, so its results are read from d.
    OXISETTINGSTABDWGDIALOG page(d);
    setField(page, "SLESCALE", "");
    page.DISPLAYDATA();
    EXPECT_EQ(field(page, "MLESTATUS"), "Kein Maßstab eingestellt.");
    setField(page, "SLESCALE", "50");
    page.press("PBSETSCALEFACTOR");
    // The scale 50 gives 50 / 1000 = 0.05, the same rule that OK applies to the object. One metre
    // then corresponds to one drawing unit in the status text.
    EXPECT_DOUBLE_EQ(d.FSCALEFACTOR(), 0.05);
    EXPECT_NE(field(page, "MLESTATUS").find("1 m = 1.00000 ZE"), std::string::npos);
    EXPECT_NE(field(page, "MLESTATUS").find("(ZE = Zeichnungseinheit CAD)"), std::string::npos);

    OXISETTINGSGETDISTANCEDIALOG distance(nullptr, &d);
    // The order matters, because one dialog takes all three values: the two refused ones leave it
    // open and the valid one ends it. 0.0005 lies below the lower limit and 100000.5 above the
    // upper one.
    for (const auto& [text, ok] :
         std::vector<std::pair<std::string, bool>>{{"0.0005", false}, {"100000.5", false}, {"2.5", true}}) {
        SCOPED_TRACE(text);
        setField(distance, "SLEDISTANCE", text);
        distance.PBOK();
        EXPECT_EQ(distance.isEnded(), ok);
        if (!ok) {
            EXPECT_EQ(distance.get<gui::FixedText>("ERRMSG").caption(), "Ungüliger Abstand (0.001 - 100000.00).");
        }
    }
    EXPECT_DOUBLE_EQ(distance._XFDISTANCE, 2.5);
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"0.02"}));
    // The dialog has already ended, but the object still receives the CAD side's answer. The value
    // 0.02 replaces the factor 0.05 set on the drawing page.
    distance.GETDISTANCECALLBACK();
    EXPECT_DOUBLE_EQ(d.FSCALEFACTOR(), 0.02);
}

// ---- object-database settings

TEST_F(DrawingSettings, ObjectDatabaseSettingsShowTheKeysAndOkWritesAllFourToTheUserFile) {
    // Describes the keys in both files before the dialog opens, the buttons that must then be on,
    // and the keys expected in the user's file after OK. Only the keys named in the last list are
    // compared.
    struct Case {
        std::vector<std::pair<std::string, std::string>> main, user;
        std::vector<const char*> pressed;
        std::vector<std::pair<std::string, std::string>> written;  // after OK
    };
    // The first case has no keys and so shows the built-in values. The others show that a value
    // out of range, such as 3, turns into 0, that text which is no number counts as 0, and that
    // the main file supplies what the user's file lacks.
    const Case cases[] = {
        {{},
         {},
         {"RBONLINE", "RBOB3ONREQUEST", "CBONSAVE", "CBSTREAMMODE"},
         {{"NoDBNotify", "0"}, {"OB3OnSave", "2"}, {"DBReorgOnSave", "1"}, {"StreamMode", "1"}}},
        {{}, {{"OB3OnSave", "0"}}, {"RBOB3OFF"}, {{"OB3OnSave", "0"}}},
        {{}, {{"OB3OnSave", "3"}}, {"RBOB3OFF"}, {{"OB3OnSave", "0"}}},
        {{{"OB3OnSave", "1"}}, {}, {"RBOB3AUTO"}, {{"OB3OnSave", "1"}}},
        {{}, {{"NoDBNotify", "yes"}, {"StreamMode", "yes"}}, {"RBONLINE"}, {{"NoDBNotify", "0"}, {"StreamMode", "0"}}},
        {{{"NoDBNotify", "1"}, {"DBReorgOnSave", "0"}},
         {},
         {"RBOFFLINE"},
         {{"NoDBNotify", "1"}, {"DBReorgOnSave", "0"}}},
    };
    for (const auto& c : cases) {
        // Both files are removed so that no key of the case before takes part. Without this the
        // main file's values would hide the built-in ones.
        sfs::remove(userIni());
        sfs::remove(mainIni());
        for (const auto& [k, v] : c.main) app::OYINIFILE(mainIni()).SETSTRINGVALUE("MVLT Settings", k, v);
        for (const auto& [k, v] : c.user) app::OYINIFILE(userIni()).SETSTRINGVALUE("MVLT Settings", k, v);
        OXOTSETTINGSDIALOG d(nullptr, true);
        for (const char* b : c.pressed) EXPECT_TRUE(d.get<gui::Button>(b).isChecked()) << b;
        // The first case also covers cancelling, which must not even create the user's file. A
        // second dialog then presses OK, so the checks after the branch apply to both ways.
        if (c.main.empty() && c.user.empty()) {
            d.PBCANCEL();
            EXPECT_FALSE(sfs::exists(userIni()));
            EXPECT_EQ(answer().first, "CANCEL");
            OXOTSETTINGSDIALOG again(nullptr, true);
            again.PBOK();
        } else {
            d.PBOK();
        }
        EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"JOB", {}}));
        app::OYINIFILE user(userIni());
        for (const auto& [k, v] : c.written) EXPECT_EQ(user.GETSTRINGVALUE("MVLT Settings", k), v) << k;
    }
}

// ---- screenshots

TEST_F(DrawingSettings, Screenshots) {
    sendNormalSettings();
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    OXISETTINGSDIALOG d(nullptr, false);
    d.TRANSLATE();
    d.show();
    // Each page is opened through the helper, so the building page has its tree loaded before its
    // picture is taken.
    for (const char* page : {"SYM", "OB3", "DWG3D"}) {
        openPage(d, page);
        EXPECT_TRUE(d.savePng((dir / (std::string("OXISETTINGSWIN_") + page + ".png")).string()));
    }
    OXISETTINGSTABDWGDIALOG dwg(d);
    dwg.show();
    // Fills the status text first, so the picture shows the page with a result.
    dwg.PBSETSCALEFACTOR();
    EXPECT_TRUE(dwg.savePng((dir / "OXISETTINGSTABDWGWIN.png").string()));
    OXISETTINGSGETDISTANCEDIALOG distance(nullptr, &d);
    EXPECT_TRUE(distance.savePng((dir / "OXISETTINGSGETDISTANCEWIN.png").string()));
    OXOTSETTINGSDIALOG ot(nullptr, false);
    ot.TRANSLATE();
    EXPECT_TRUE(ot.savePng((dir / "OXOTSettingsWIN.png").string()));
}

}  // namespace

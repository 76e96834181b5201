// The cable manager window over a project with two cabling systems, a
// structure of one board and three lines and cables in two drawings.
#include "objects/tests/docman_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/mainwincmds.h"
#include "app/oysetup.h"
#include "app/oxlv.h"
#include "app/oytreeview.h"
#include "data/stationid.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxkabelstamm.h"
#include "cables/valinks.h"
#include "cadlink/exchangefile.h"
#include "classification/osystemdialog.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "raceways/installmethoddialogs.h"

using namespace docman_test;
using tamo::cables::OXCMDIALOG;

namespace {

// System 001: boards (class 20) and lines (class 22); system 002 boards
// that are lines themselves (class 25) with panel schedules and the power
// export, and no structure rows.
const std::string kCmSystems =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Starkstrom\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL1ClassID=20\r\nLEVEL2Descr=Stromkreis\r\nLEVEL2ClassID=22\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Daten\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL1ClassID=25\r\nLEVEL2Descr=Linie\r\nLEVEL2ClassID=22\r\n"
    "APPDATACOUNT=2\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\nAPPDATA2KEY=TAMOPOWEREXPORT\r\nAPPDATA2VAL=1\r\n";

// Keys of the defaults the window saves when it closes. anyStored() walks this list to prove that
// a refused window saved nothing, so a new key must be added here or that check passes it by.
const char* kCmTags[] = {"OXCM_SYSTEM", "OXCM_LINE", "OXCM_ZOOM", "OXCM_FILTER", "OXCM_STAR"};

// One row of CMDATA.DBF reduced to the columns DWG, SYSNR, LINENR and KNR. The tests fill it by
// position and all four members are strings, so a changed order would swap columns without a
// compile error.
struct CmRow {
    std::string dwg, sys, line, knr;
};

// SetUp() leaves a complete project with drawing EG01 open, but no window. A test first changes
// files or stored defaults, then calls open(), because the window reads them while it is
// constructed.
class CableManager : public DocManTest {
protected:
    // The order matters: the setup object comes first, then the tables, then the rows in them, and
    // the open document last. A failed ASSERT here ends SetUp() and skips the test body, while
    // TearDown() still runs.
    void SetUp() override {
        DocManTest::SetUp();
        // The program's master-data folder is the fixture's one.
        sfs::create_directories(dir_ / "data");
        // A link and not a copy, so that what a test later writes to or removes from master shows
        // at once under METADATA.
        sfs::create_directory_symlink(dir_ / "master", dir_ / "data" / "METADATA");
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        app::setAppObject(setup_.get());
        app::setIniDirectory(dir_.string());
        // The folder has to be in the file before SETUP() runs below; the section name comes from
        // the setup object, which is why that is created first.
        profile::writeString((dir_ / "MVLT_STARTUP.INI").string(), setup_->directorySection(), "DATA",
                             (dir_ / "data").string());
        setup_->SETUP();
        // The defaults object keeps to the setup object that owns it. stored(), store() and
        // anyStored() all go through it, so it must exist before any test calls them.
        setup_->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup_.get());
        profile::writeString(data::mainSettingsFile(), "Login", "StationID", "PC1");
        profile::clearCache();
        raceways::installInstallationMethods();
        // The factory captures the fixture and opens CABLE.DBF only when it is called. A test can
        // therefore still spoil the file after SetUp(), and TearDown() must take the factory away
        // before the fixture goes.
        objects::setCableDataFactory([this]() -> std::unique_ptr<objects::CableMasterData> {
            auto k = std::make_unique<cables::OXKABELSTAMM>(project() + "/CABLE.DBF");
            k->INIT();
            return k;
        });
        writeMasterIni("OXCM.INI", kCmSystems);
        makeBuildingTable();
        cableTable();
        structure({{"00101", "UV 1"}, {"0010101", "Licht"}, {"0010102", "Steckdosen"}, {"0010103", "Reserve"}});
        ASSERT_TRUE(data::CHECKKXOBS(project() + "/CMLINKS.DBF"));
        // The table must exist before cableRows(), which only opens it.
        ASSERT_TRUE(data::CHECKCMDATA(project() + "/CMDATA.DBF"));
        // Line 0101 has cables here, line 0102 only in the other drawing.
        cableRows({{"IN-0001", "001", "0101", "0001"},
                   {"IN-0001", "001", "0101", "0002"},
                   {"IN-0002", "001", "0102", "0001"}});
        // Kind IN and number 1 make EG01 the drawing that the cable rows call IN-0001; OG01 with
        // number 2 is IN-0002.
        drawingList({{"EG01", 1}, {"OG01", 2}});
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        // Must follow OPENDOC, since the record is saved into the open document.
        settingsRecord();
    }
    // Undoes the registrations that are global to the program. It runs after every test, also
    // those that registered nothing, so no test has to clean up for itself, not even after a
    // failed ASSERT.
    void TearDown() override {
        // The command registered in LaterCommandsRunWhatIsRegistered refers to local variables of
        // that test, so it must not survive into the next one.
        OXCMDIALOG::setCommand("PBCNEW", nullptr);
        app::unregisterLaterDialog("PANELMANDIALOG");
        cables::resetValinks();
        objects::setCableDataFactory(nullptr);
        // Detached before setup_ is destroyed, otherwise the global pointer would refer to a dead
        // object in between.
        app::setAppObject(nullptr);
        setup_.reset();
        DocManTest::TearDown();
    }

    void cableTable() {
        // Each entry is name, type, width and decimals. The decimal point counts in the width: MM
        // with 6 and 3 takes values up to 99.999.
        static const dbf::Structure s = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                         {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                         {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                         {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
        dbf::Table t;
        ASSERT_TRUE(t.create(project() + "/CABLE.DBF", s, dbf::Share::Exclusive));
        t.appendBlank();
        t.putNumber("KABEL_NR", 1);
        t.putString("KABEL_ART", "NYM-J");
        t.putString("KABEL_DIM", "3x1,5");
        t.commit();
        // The table was created for exclusive use and has to be closed before the window opens it.
        t.close();
    }
    // Appends and removes nothing itself, so a test that calls it again adds to the four items of
    // SetUp(). The numbers are given with the system number in front.
    void structure(const std::vector<std::pair<std::string, std::string>>& items) {
        const std::string file = project() + "/CMSTRUCT.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        for (const auto& [oz, descr] : items) {
            t.appendBlank();
            t.putString("OZ", oz);
            t.putString("DESCR", descr);
            t.commit();
        }
        t.close();
    }
    // Appends rows without going through the engine. No index is open meanwhile, so the index
    // files know nothing of the new rows.
    void cableRows(const std::vector<CmRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (const auto& r : rows) {
            t.appendBlank();
            t.putString("DWG", r.dwg);
            t.putString("SYSNR", r.sys);
            t.putString("LINENR", r.line);
            t.putString("KNR", r.knr);
            t.commit();
        }
        t.close();
        // With the index files gone, the next engine builds them again and finds the rows through
        // them; old ones would hide what was just appended.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    // Reads the rows in the order they lie in the table, with no index, so tests can compare the
    // result with a fixed list.
    std::vector<CmRow> cableRowsNow() {
        dbf::Table t;
        std::vector<CmRow> out;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip()) {
            // A deleted row keeps its place in a DBF file and is only marked, so it has to be
            // skipped here for a deletion to show.
            if (t.deleted()) continue;
            out.push_back({t.getString("DWG", true), t.getString("SYSNR", true), t.getString("LINENR", true),
                           t.getString("KNR", true)});
        }
        return out;
    }
    // Appends one row for each drawing. To get a shorter list, the table has to be removed first,
    // as cmSpoilListed() does.
    void drawingList(const std::vector<std::pair<std::string, int>>& drawings) {
        ASSERT_TRUE(data::CHECK_PLAN_LIS(project()));
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        for (const auto& [file, nr] : drawings) {
            t.appendBlank();
            t.putString("ART", "IN");
            t.putNumber("NR", nr);
            t.putString("FNAME", file);
            t.putNumber("IST", 1);
            t.putNumber("VON", 1);
            t.commit();
        }
        t.close();
        // Rows were added without the index, so it is dropped and cannot answer from the earlier
        // state.
        sfs::remove(sfs::path(project()) / "PLAN_LIS.NTX");
    }
    void settingsRecord() {
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        o.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(o));
    }
    // Truncates the file, so nothing of a real table header is left. The stream is a temporary and
    // is flushed and closed at the end of the statement, before anything opens the file.
    void garbage(const std::string& file) {
        std::ofstream(sfs::path(project()) / file, std::ios::binary | std::ios::trunc) << "not a table";
    }
    // Drops the cache after writing, otherwise a value read earlier could still be returned.
    void projectIni(const std::string& section, const std::string& key, const std::string& value) {
        profile::writeString(project() + "/MVLT.INI", section, key, value);
        profile::clearCache();
    }

    // Gives an empty Value for a key that was never stored; anyStored() is the check for whether a
    // key exists at all.
    Value stored(const char* tag) { return setup_->_XODEFAULTS->GETDEFAULT(tag, Value()); }
    bool anyStored() const {
        for (const char* tag : kCmTags)
            if (setup_->_XODEFAULTS->SEEKDEFAULT(tag) != 0) return true;
        return false;
    }
    // Has to be called before open() to have an effect on the window.
    void store(const char* tag, const Value& v) { setup_->_XODEFAULTS->SETDEFAULT(tag, v); }

    // A refusal is not an exception: the object exists either way, and _XSIRC tells the outcome,
    // -1 for refused and 2 for a window that was built.
    std::unique_ptr<OXCMDIALOG> open() {
        auto d = std::make_unique<OXCMDIALOG>(nullptr, false);
        return d;
    }
    static app::OYTREEVIEW& tree(OXCMDIALOG& d) { return d.get<app::OYTREEVIEW>("TVSYSTEM"); }
    // Controls are looked up in the dialog they belong to: the buttons of the window in the window
    // itself, those for cables and routes in page(). This holds for visible() too.
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static bool visible(gui::Dialog& d, const std::string& name) { return d.control(name)->isVisible(); }

    // Owned here, while the program only has a pointer to it through setAppObject().
    std::unique_ptr<app::OYSETUP> setup_;
};

// ---- refusals --------------------------------------------------------------------------------------

struct CmRefusal {
    // Becomes part of the test name, so it must be unique and made of letters and digits only.
    const char* what;
    // Takes the base class because the derived fixture is declared further down and itself needs
    // this struct; the functions cast back to it.
    void (*spoil)(CableManager& t);
    const char* box;   // first words of the messages shown, empty for none
    // How many times the box appears. Unused where box is empty, since then no message may appear.
    int boxes = 1;
};

// The functions that spoil a case are free functions and cannot reach protected members; the using
// declarations make the ones they need public.
class CableManagerRefusal : public CableManager, public ::testing::WithParamInterface<CmRefusal> {
public:
    using CableManager::dir_;
    using CableManager::dm_;
    using CableManager::drawing;
    using CableManager::drawingList;
    using CableManager::garbage;
    using CableManager::project;
    using CableManager::writeMasterIni;
};

TEST_P(CableManagerRefusal, RefusesWithoutWhatItNeeds) {
    const CmRefusal& c = GetParam();
    // Runs after SetUp(), so each case starts from a project that works and lacks exactly one
    // thing.
    c.spoil(*this);
    // Some cases change or delete INI files directly, which the cache would not notice.
    profile::clearCache();
    // The table layer asks whether to try an unreadable table again: no.
    if (*c.box)
        for (int i = 0; i < c.boxes; ++i)
            gui::test::queueAnswer(std::string(c.box).rfind("Kann Datenbank", 0) == 0 ? gui::IDNO : gui::IDOK);
    // The messages appear during construction, so their answers have to be queued by now.
    auto d = open();
    EXPECT_EQ(d->_XSIRC, -1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->engine());
    EXPECT_FALSE(anyStored());
    const auto& boxes = gui::test::shownBoxes();
    if (*c.box) {
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.boxes));
        for (const auto& b : boxes) EXPECT_EQ(b.text.rfind(c.box, 0), 0u) << b.text;
        if (std::string(c.box).rfind("Keine", 0) == 0) EXPECT_TRUE(boxes[0].caption.ends_with("Fehler"));
    } else {
        // A refusal may also be silent: an unlisted drawing and a missing cable table give only
        // the code -1.
        EXPECT_TRUE(boxes.empty());
    }
    // A refused window stores nothing when it goes.
    d.reset();
    EXPECT_FALSE(anyStored());
}

// Each case spoils one thing the window needs.
void cmSpoilSettings(CableManager& base) {
    // Valid because the only caller is the parameterised test, which passes its own
    // CableManagerRefusal.
    auto& t = static_cast<CableManagerRefusal&>(base);
    // Closes the document, deletes its files and opens it again. The new document is empty and so
    // lacks the settings record that SetUp() saved.
    t.dm_.CLOSEDOCS();
    for (const char* ext : {".TDB", ".DBT", ".EX1", ".EX2", ".EX3"}) sfs::remove(t.drawing("EG01") + ext);
    ASSERT_TRUE(t.dm_.OPENDOC(t.drawing("EG01")));
}
void cmSpoilCable(CableManager& t) { static_cast<CableManagerRefusal&>(t).garbage("CABLE.DBF"); }
void cmSpoilMethods(CableManager& t) { static_cast<CableManagerRefusal&>(t).garbage("ITYPES.DBF"); }
void cmSpoilList(CableManager& t) { static_cast<CableManagerRefusal&>(t).garbage("PLAN_LIS.DBF"); }
// The list itself is readable but names only OG01, so the open drawing EG01 is not found in it.
void cmSpoilListed(CableManager& base) {
    auto& t = static_cast<CableManagerRefusal&>(base);
    // Removed first because drawingList() appends and would otherwise keep EG01.
    sfs::remove(sfs::path(t.project()) / "PLAN_LIS.DBF");
    t.drawingList({{"OG01", 2}});
}
// The engine creates no cable table of its own, so without the file its construction fails and the
// window gives up with it.
void cmSpoilEngine(CableManager& base) {
    sfs::remove(sfs::path(static_cast<CableManagerRefusal&>(base).project()) / "CMDATA.DBF");
}
// The file is there but defines no system; cmSpoilNoFile() takes the file away. Both must end in
// the same message.
void cmSpoilNoSystem(CableManager& base) {
    static_cast<CableManagerRefusal&>(base).writeMasterIni("OXCM.INI", "[OSYSTEMDEF]\r\nHowMany=0\r\n");
}
void cmSpoilNoFile(CableManager& base) {
    // Compares only the beginning of the file name, so variants with something appended to
    // OXCM.INI go as well.
    auto& t = static_cast<CableManagerRefusal&>(base);
    for (const auto& e : sfs::directory_iterator(t.dir_ / "master"))
        if (e.path().filename().string().rfind("OXCM.INI", 0) == 0) sfs::remove(e.path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CableManagerRefusal,
    ::testing::Values(CmRefusal{"settings", cmSpoilSettings, "Kann CAD-Voreinstellungen nicht finden."},
                      CmRefusal{"cables", cmSpoilCable, "Kann Datenbank"},
                      CmRefusal{"methods", cmSpoilMethods, "Kann Datenbank", 2},
                      CmRefusal{"list", cmSpoilList, "Kann Datenbank"}, CmRefusal{"listed", cmSpoilListed, ""},
                      CmRefusal{"engine", cmSpoilEngine, ""},
                      CmRefusal{"nosystem", cmSpoilNoSystem, "Keine Verkabelungs-Systeme definiert"},
                      CmRefusal{"nofile", cmSpoilNoFile, "Keine Verkabelungs-Systeme definiert"}),
    [](const ::testing::TestParamInfo<CmRefusal>& i) { return std::string(i.param.what); });

// ---- construction and closing ----------------------------------------------------------------------

TEST_F(CableManager, StoredSystemOutsideTheComboSelectsTheFirst) {
    // The stored value is a position counted from 1. With two systems, 7 and 0 lie outside and "x"
    // is no number, so all three fall back to 1, while 2 is accepted as text and as a number.
    for (const auto& [value, want] : std::vector<std::pair<Value, int>>{
             {Value("7"), 1}, {Value("x"), 1}, {Value("0"), 1}, {Value("2"), 2}, {Value(2.0), 2}}) {
        SCOPED_TRACE(value.textOr("number"));
        store("OXCM_SYSTEM", value);
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        EXPECT_EQ(d->get<gui::ComboBox>("CBSYSTEM").currentItemNo(), want);
        // The combo counts from 1 and systems() from 0, so entry 2 is systems()[1].
        EXPECT_EQ(d->_XOOSYSTEM, d->systems()[static_cast<std::size_t>(want - 1)]);
        EXPECT_EQ(d->_XAOSYSTEMOZS, (std::vector<std::string>{"001", "002"}));
    }
}

TEST_F(CableManager, BuildingTreeFollowsTheProjectSwitch) {
    {
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        ASSERT_NE(d->engine()->_XOESOBS, nullptr);
        EXPECT_EQ(d->engine()->_XOESOBS->IHOWMANY(), 4);
    }
    // The first window is gone by now, so the switch is read by a newly built one. With "0" the
    // building tree is still an object, only without entries; code that uses it need not expect
    // null.
    projectIni("OXCM", "OB3DISPLAY", "0");
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    ASSERT_NE(d->engine()->_XOESOBS, nullptr);
    EXPECT_EQ(d->engine()->_XOESOBS->IHOWMANY(), 0);
}

TEST_F(CableManager, DistributionButtonOnlyWithTheBoardPlacement) {
    {
        auto d = open();
        EXPECT_FALSE(visible(d->page(), "PBDIST"));
    }
    // Written between two windows: the first shows the button hidden without this file, the second
    // shows it visible.
    writeMasterIni("TPI2.INI", "[Settings]\r\nActive=1\r\n");
    profile::clearCache();
    auto d = open();
    EXPECT_TRUE(visible(d->page(), "PBDIST"));
}

TEST_F(CableManager, OkAndEscapeStoreTheDefaultsAndTerminate) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        // Stored anew in each round, because the round before left "0103" behind.
        store("OXCM_LINE", Value("0102"));
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        // The reopened window selects the stored line.
        EXPECT_EQ(tree(*d).selectedItem(), "0102");
        EXPECT_TRUE(d->_XLLINE);
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        // Selecting in the tree is followed by a direct call of the handler, which takes the new
        // item over as the current one.
        tree(*d).selectItem("0103");
        d->TREEVIEWSELECTIONCHANGED();
        d->get<gui::Button>("CBZOOM").setChecked(false);
        d->get<gui::Button>("CBFILTER").setChecked(true);
        d->page().get<gui::Button>("CBSTAR").setChecked(true);
        if (escape)
            d->pressEscape();
        else
            d->PBCLOSE();
        EXPECT_TRUE(d->isEnded());
        // Only the end code tells Escape from OK; the status sent and the stored defaults must be
        // the same for both.
        EXPECT_EQ(d->endCode(), escape ? 2 : 0);
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
        // The system is stored by its position and the line by its name in the tree, without the
        // system number. System and zoom are stored as text, the two other switches as numbers.
        EXPECT_EQ(stored("OXCM_SYSTEM"), Value("1"));
        EXPECT_EQ(stored("OXCM_LINE"), Value("0103"));
        EXPECT_EQ(stored("OXCM_ZOOM"), Value("0"));
        EXPECT_EQ(stored("OXCM_FILTER"), Value(1.0));
        EXPECT_EQ(stored("OXCM_STAR"), Value(1.0));
        // The engine closed its tables: the table can be rewritten at once.
        EXPECT_FALSE(d->engine()->_XODB);
    }
}

// ---- tree ----------------------------------------------------------------------------------------

TEST_F(CableManager, LinesAreMarkedByWhereTheirCablesLie) {
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    // The state list holds no mark, "here" and "elsewhere": the engine's mark plus one.
    for (const auto& [name, mark] : std::vector<std::pair<std::string, int>>{
             {"01", 0}, {"0101", 1}, {"0102", 2}, {"0103", 0}}) {
        SCOPED_TRACE(name);
        // Image 0 is none set and image 1 the empty picture, so both count as mark 0; image 2
        // gives mark 1, image 3 mark 2. Board 01 stays at 0 although its lines have cables.
        const int image = tree(*d).item(name)->stateImage;
        EXPECT_EQ(image == 0 ? 0 : image - 1, mark);
    }
    // The board is no line, so the page is inert.
    EXPECT_EQ(tree(*d).selectedItem(), "01");
    EXPECT_FALSE(d->_XLLINE);
    EXPECT_EQ(d->control("FTELEMENT")->caption(), "Verteiler");
}

// A filter that is switched on but holds no items must not empty the tree: all four items, the
// board and its three lines, stay.
TEST_F(CableManager, FilterWithoutItemsShowsTheWholeTree) {
    auto d = open();
    d->get<gui::Button>("CBFILTER").setChecked(true);
    d->BUTTONCLICK("CBFILTER");
    EXPECT_EQ(d->_XOFILTER->IHOWMANY(), 0);
    EXPECT_EQ(tree(*d).count(), 4);
    EXPECT_EQ(d->structure()->IHOWMANY(), 4);
}

TEST_F(CableManager, EmptyStructureLeavesThePageDisabledButTheEditorOpens) {
    // System 002 has no structure rows after SetUp(), so the tree stays empty and there is no
    // current item.
    store("OXCM_SYSTEM", Value("2"));
    bool explorer = false;
    gui::test::onDialog("PANELMANDIALOG", [](gui::Dialog&) {});
    app::registerLaterDialog("PANELMANDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        explorer = true;
        auto a = args.at(0).objectAs<cables::CMPANELARGS>();
        EXPECT_FALSE(a->board);
        return app::DialogOutcome{};
    });
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(tree(*d).count(), 0);
    EXPECT_FALSE(d->_XOOB);
    EXPECT_FALSE(enabled(d->page(), "PBCNEW"));
    EXPECT_FALSE(enabled(*d, "PBCOPY"));
    // Stays enabled with an empty tree, since it is the way to create the first board.
    EXPECT_TRUE(enabled(*d, "PBSTRUCT"));
    EXPECT_TRUE(visible(*d, "PBPANEL"));
    d->PBSTRUCT();
    EXPECT_TRUE(explorer);
}

TEST_F(CableManager, ItemOfAnUnknownLevelWarnsOnce) {
    // After the system number these items have six digits, but the mask 1122 covers only four, so
    // they lie on a third level that system 001 does not define. Two such items must still give
    // one message.
    structure({{"001010101", "zu tief"}, {"001010102", "auch zu tief"}});
    gui::test::queueAnswer(gui::IDOK);
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Die Definition des aktuellen Verkabelungs-System (001) wurde geändert.\r\n"
              "Die Daten können nicht vollständig angezeigt werden.");
    EXPECT_TRUE(boxes[0].caption.ends_with("Info")) << boxes[0].caption;
}

TEST_F(CableManager, ExplorerCancelKeepsTheTreeAndRereadsTheStructure) {
    auto d = open();
    gui::test::onDialog("OSYSTEMDIALOG", [](gui::Dialog& dlg) {
        auto& ex = dynamic_cast<classification::OSYSTEMDIALOG&>(dlg);
        ex.OOBS().DELETEOB("0103");
        ex.PBCANCEL();
    });
    // Kept to show that the structure is a different object afterwards, even though the explorer
    // was cancelled.
    const auto before = d->structure();
    d->PBSTRUCT();
    EXPECT_NE(d->structure(), before);
    EXPECT_TRUE(d->structure()->SEEKOB("0103"));
    EXPECT_TRUE(tree(*d).hasItem("0103"));
    // The engine refers to the structure as well and must get the new one, or it would go on
    // working with the one edited in the cancelled explorer.
    EXPECT_EQ(d->engine()->_XOOBS(), d->structure());
    EXPECT_EQ(cableRowsNow().size(), 3u);
}

TEST_F(CableManager, ExplorerOkDeletesAndCarriesTheCablesOfChangedLines) {
    auto d = open();
    gui::test::onDialog("OSYSTEMDIALOG", [](gui::Dialog& dlg) {
        auto& ex = dynamic_cast<classification::OSYSTEMDIALOG&>(dlg);
        auto& obs = ex.OOBS();
        obs.DELETEOB("0102");
        auto old = obs.SEEKOB("0101");
        classification::OYOB renumbered(obs._XOOSYSTEM, "0010104", "Licht");
        EXPECT_TRUE(obs.CHANGEOB(*old, renumbered));
        ex.tv().selectItem("0104");
        ex.PBOK();
    });
    d->PBSTRUCT();
    EXPECT_FALSE(tree(*d).hasItem("0102"));
    EXPECT_TRUE(tree(*d).hasItem("0104"));
    std::vector<std::string> lines;
    for (const auto& r : cableRowsNow()) lines.push_back(r.dwg + "/" + r.line + "/" + r.knr);
    EXPECT_EQ(lines, (std::vector<std::string>{"IN-0001/0104/0001", "IN-0001/0104/0002"}));
}

TEST_F(CableManager, PanelManagerGetsTheBoardOfTheCurrentItem) {
    // Adds a board and a line to system 002, which SetUp() leaves empty.
    structure({{"00201", "UV D"}, {"0020101", "Daten 1"}});
    store("OXCM_SYSTEM", Value("2"));
    store("OXCM_LINE", Value("0101"));
    std::shared_ptr<classification::OYOB> board;
    bool engine = false;
    app::registerLaterDialog("PANELMANDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        auto a = args.at(0).objectAs<cables::CMPANELARGS>();
        board = a->board;
        engine = a->engine != nullptr && a->structure != nullptr;
        return app::DialogOutcome{};
    });
    auto d = open();
    ASSERT_EQ(tree(*d).selectedItem(), "0101");
    d->PBSTRUCT();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->_XCOZ, "01");
    EXPECT_TRUE(engine);
}

// ---- enabling ------------------------------------------------------------------------------------

TEST_F(CableManager, EnablingFollowsItemSelectionAndEdition) {
    // One state of the window and the buttons expected on and off in it. The lists name only the
    // buttons that matter for the case, not all of them.
    struct Case {
        const char* what;
        const char* item;   // "" for none
        int selected;       // cables selected
        bool us;
        std::vector<std::string> on, off;   // window: plain names; page: "p:" names
    };
    const std::vector<Case> cases = {
        {"no item", "", 0, false, {"PBSTRUCT", "p:PBGOTO"},
         {"PBCOPY", "PBSYSTEMSORT", "PBSYSTEMLOCK", "PBEXPORT", "PBADR", "p:PBCNEW", "p:PBCDEL"}},
        {"board", "01", 0, false, {"PBCOPY", "PBSYSTEMSORT", "PBSYSTEMLOCK", "PBSYSTEMUNLOCK", "PBEXPORT", "p:PBGOTO"},
         {"PBADR", "PBSYSTEMVIS", "PBLINEINFOREFRESH", "p:PBCNEW", "p:PBCEDIT", "p:PBCPASTE"}},
        {"empty line", "0103", 0, false, {"PBADR", "p:PBCNEW", "PBCOPY"},
         {"PBSYSTEMVIS", "PBLINEINFOREFRESH", "p:PBCDEL", "p:PBCPASTE", "p:PBCLFROM"}},
        {"one cable", "0101", 1, false,
         {"p:PBCDEL", "p:PBCEDIT", "p:PBCLFROM", "p:PBCLTO", "p:PBTRROUTING", "p:PBTRPICK", "p:PBCVIS"},
         {"p:PBCLDEL", "p:PBTRDEL", "p:PBTRPASTE"}},
        {"two cables", "0101", 2, false, {"p:PBCDEL", "p:PBCEDIT", "p:PBCCUT", "p:PBCLOCK", "p:PBCVIS"},
         {"p:PBCLFROM", "p:PBCLTO", "p:PBCLLINE", "p:PBCLINSERT", "p:PBTRROUTING", "p:PBTRPICK"}},
        {"US line", "0101", 0, true, {"p:PBCNEW"}, {"PBCSV"}},
        {"US board", "01", 0, true, {"PBCSV"}, {"p:PBCNEW"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The US edition sets both flags, as it does in EditionsChooseTheExchangeButtons.
        setup_->_XLUK = c.us;
        setup_->_XLUS = c.us;
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        if (*c.item)
            tree(*d).selectItem(c.item);
        else
            tree(*d).selectItem("");
        d->SETCURRENTOB();
        // Blank items are enough, since the enabling is checked only against how many cables are
        // selected.
        for (int i = 0; i < c.selected; ++i) d->_XASELC.push_back(gui::ListViewItem{});
        d->MODECONTROLS();
        for (const auto& n : c.on) {
            // The prefix picks the dialog: "p:PBCDEL" is looked up as PBCDEL in the page, "PBCOPY"
            // in the window. The cast gives both branches of the conditional the common type
            // gui::Dialog.
            const bool page = n.rfind("p:", 0) == 0;
            EXPECT_TRUE(enabled(page ? static_cast<gui::Dialog&>(d->page()) : *d, page ? n.substr(2) : n)) << n;
        }
        for (const auto& n : c.off) {
            const bool page = n.rfind("p:", 0) == 0;
            EXPECT_FALSE(enabled(page ? static_cast<gui::Dialog&>(d->page()) : *d, page ? n.substr(2) : n)) << n;
        }
        for (const char* n : {"PBCDUPLICATE", "PBCTRGEN", "PBCLINES"}) EXPECT_FALSE(visible(d->page(), n)) << n;
        for (const char* n : {"PBTRGEN", "PBUPDATECLINES"}) EXPECT_FALSE(visible(*d, n)) << n;
    }
}

// The power buttons need an edition that is neither UK nor translated, the CSV button needs UK.
// The caption is checked even where the button is hidden, and only US changes it.
TEST_F(CableManager, EditionsChooseTheExchangeButtons) {
    struct Case {
        const char* what;
        bool uk, us, translate;
        bool power, csv;
        const char* csvCaption;
    };
    for (const auto& c : {Case{"German", false, false, false, true, false, "AMTECH ProDesign ..."},
                          Case{"German, translated", false, false, true, false, false, "AMTECH ProDesign ..."},
                          Case{"UK", true, false, false, false, true, "AMTECH ProDesign ..."},
                          Case{"US", true, true, false, false, true, "EDSA ..."}}) {
        SCOPED_TRACE(c.what);
        setup_->_XLUK = c.uk;
        setup_->_XLUS = c.us;
        setup_->_XLTRANSLATE = c.translate;
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        EXPECT_EQ(visible(*d, "PBPOWERIN"), c.power);
        EXPECT_EQ(visible(*d, "PBPOWEROUT"), c.power);
        EXPECT_EQ(visible(*d, "PBCSV"), c.csv);
        EXPECT_EQ(d->control("PBCSV")->caption(), c.csvCaption);
    }
}

TEST_F(CableManager, DebugMessagesTimeTheConstructionPhases) {
    profile::writeString((dir_ / "MVLT.INI").string(), "DEBUG", "DebugMsg", "1");
    profile::clearCache();
    // Runs a second time because the first run, in SetUp(), found no DebugMsg entry.
    setup_->SETUP();
    ASSERT_TRUE(setup_->LDEBUGMSG());
    gui::test::queueAnswer(gui::IDOK);
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    // The names are searched together with the separator, so that "CMOBSDSP | " cannot pass for
    // the timer CMOBS.
    const std::string report = setup_->performanceReport();
    // The timers keep their names in capitals.
    for (const char* phase : {"WININIT", "OBS", "KABELDATEN", "VAS", "DOCS", "GETDWG", "CMOBJECT", "OSYSTEMS",
                              "DEFAULTS", "CMOBS", "CMOBSDSP", "DATADSP", "DEFLINE", "REST", "CMINIT"})
        EXPECT_NE(report.find(std::string(phase) + " | "), std::string::npos) << phase << "\n" << report;
    // The timers are shown once the view is built.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    // The report was taken after construction and still equals the text shown, so no timer may be
    // added once the box has appeared.
    EXPECT_EQ(gui::test::shownBoxes()[0].text, report);
}

TEST_F(CableManager, TooltipsKeepTheirLineBreaks) {
    auto d = open();
    EXPECT_EQ(d->control("PBSTRUCT")->tooltip(), "Verteiler und Stomkreise/Linien anlegen und editieren");
    EXPECT_EQ(d->page().control("PBGOTO")->tooltip(),
              "Symbol in CAD anklicken.\r\nDas erste mit diesem Symbol verbundene Kabel wird angezeigt.");
    EXPECT_EQ(d->page().control("PBTRPICK")->tooltip(),
              "Kabeltrassen durch manuelles Picken zuweisen, Reihenfolge\r\n<Symbol n, Symbol n-1, ...>");
}

TEST_F(CableManager, LaterCommandsRunWhatIsRegistered) {
    auto d = open();
    int runs = 0;
    // The registration belongs to the class and not to one window, so the command is told which
    // window it runs for.
    OXCMDIALOG::setCommand("PBCNEW", [&](OXCMDIALOG& w) {
        EXPECT_EQ(&w, d.get());
        ++runs;
    });
    // The window opens on the board, where PBCNEW is disabled, so a line has to be selected before
    // the button can be pressed.
    tree(*d).selectItem("0103");
    d->TREEVIEWSELECTIONCHANGED();
    d->page().press("PBCNEW");
    EXPECT_EQ(runs, 1);
    // Unregistered buttons do nothing.
    d->runCommand("PBCLFROM");
    d->runCommand("PBEXPORT");
    EXPECT_FALSE(d->isEnded());
}

TEST_F(CableManager, KeyReleaseInACableListRefreshesTheSelection) {
    auto d = open();
    tree(*d).selectItem("0101");
    d->TREEVIEWSELECTIONCHANGED();
    struct Case {
        const char* list;
        bool refreshed;
    };
    for (const auto& c : {Case{"LVC", true}, Case{"LVCL", true}, Case{"LVTR", true}, Case{"LVLINKS", false}}) {
        SCOPED_TRACE(c.list);
        // Filled again in each round, because the round before may have emptied one of the three
        // selections.
        d->_XASELC = {gui::ListViewItem{}};
        d->_XASELCL = {gui::ListViewItem{}};
        d->_XASELTR = {gui::ListViewItem{}};
        d->MODECONTROLS();
        ASSERT_TRUE(enabled(d->page(), "PBCDEL"));
        d->page().get<app::OXLV>(c.list).sendKey({gui::KeyEvent::KeyUp, 40});
        // Until the lists are filled, taking the selection empties it.
        const bool emptied = std::string(c.list) == "LVC" ? d->_XASELC.empty()
                             : std::string(c.list) == "LVCL" ? d->_XASELCL.empty()
                             : std::string(c.list) == "LVTR" ? d->_XASELTR.empty()
                                                             : d->_XASELC.empty();
        EXPECT_EQ(emptied, c.refreshed);
        // PBCDEL depends on the cable selection alone. Emptying _XASELCL or _XASELTR leaves it
        // enabled, and a key in LVLINKS refreshes nothing.
        EXPECT_EQ(enabled(d->page(), "PBCDEL"), !(c.refreshed && std::string(c.list) == "LVC"));
    }
}

// ---- KILL ----------------------------------------------------------------------------------------

TEST_F(CableManager, KillAtSetLineCloses) {
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    // The command goes the whole way: it is put into the exchange, read by GETPARAMETERS() and
    // acted on only in SETLINE(), which ends the window with the same code as OK.
    ASSERT_TRUE(cadlink::OXCDPUTPARAMETERS("KILL", {}));
    d->GETPARAMETERS();
    d->SETLINE();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 0);
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
}

TEST_F(CableManager, KillThroughTheTimerClosesOnceASecondLater) {
    auto d = open();
    ASSERT_TRUE(cadlink::OXCDPUTPARAMETERS("KILL", {}));
    d->GETPARAMETERS();
    d->REGISTERTIMER();
    // Registering the timer must not act on the command at once; it is carried out when the timer
    // fires.
    EXPECT_FALSE(d->isEnded());
    // A Qt timer fires only while events are processed, so the loop below does that itself. It
    // gives up after five seconds, so a window that never closes fails the test and does not hang
    // it.
    QElapsedTimer clock;
    clock.start();
    while (!d->isEnded() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(d->isEnded());
    // The clock starts a little after the timer, so it may show somewhat less than a full second;
    // 900 ms leaves room for that.
    EXPECT_GE(clock.elapsed(), 900);
    // Asked inside the view rebuild and again after it; one end.
    EXPECT_EQ(d->closeRequests(), 2);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1200);
    EXPECT_EQ(d->closeRequests(), 2);
}

}  // namespace

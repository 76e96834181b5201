// The group placement dialogs (services 710, 711, 771 and 810) driven as the
// CAD side drives them: the simulator writes the request and calls the
// service, the dialog answers in the exchange file.
#include <QDialog>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "symbols/docmanlibrary.h"
#include "symbols/groupdialogs.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using objects::OXI;
using List = std::vector<std::string>;

// The path is built from the source directory macro, so it doesn't depend on the working directory
// a test starts in. Callers copy from here into the installed master directory and leave the
// source tree as it is.
std::string groupFixture(const std::string& name) {
    return std::string(TAMO_SOURCE_DIR) + "/symbols/tests/fixtures/placement/" + name;
}

// open() registers its handler under this class name. 710 and 711 share one dialog class, which is
// also what another number would fall through to, so a new service with its own dialog needs its
// own case here.
const char* groupDialogClass(int service) {
    switch (service) {
    case 771: return "SYMGROUPRADIUSDIALOG";
    case 810: return "SYMGROUPGRIDDIALOG";
    default: return "OXAUFTEILDIALOG";
    }
}

// Installs a program directory, starts the simulated CAD side and runs the services against it.
// settings_ lives for the whole test, so inputs stored by one open() come back in the next; a test
// that wants first-opening behaviour has to clear settings_.defaults itself.
class GroupPlacement : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // install() comes first because the paths from master() and dir_ are used in the lines
        // below. The wrapper leaves SetUp when the nested call fails fatally, so the remaining
        // steps don't run on half an installation.
        ASSERT_NO_FATAL_FAILURE(install("symgroup", {"data/SYMLIBS"}));
        settings_.master = master();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        setSymbolSettings(&settings_);
        // copy_file without options fails when the target exists, so the installed data must not
        // already contain these three files.
        for (const char* f : {"OXHEIGHT.INI", "OXI.INI", "BM_UDA.INI"})
            stdfs::copy_file(groupFixture(f), master() + "/" + f);
        // OXI.INI is needed a second time under its release-specific name. The suffix is computed
        // from the current version string, so the fixture follows a version change without being
        // renamed.
        stdfs::copy_file(groupFixture("OXI.INI"),
                         master() + "/OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING()));
        ASSERT_NO_FATAL_FAILURE(startCad());
        cadlink::registerCadRoutines();
        installSymbolDialogs();
        installPlacementDialogs();
        // The fixture owns the document manager; installDocManager() is given only the raw
        // pointer. The object therefore has to outlive its registration, which TearDown takes care
        // of.
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
    }
    // The document manager is unregistered before docs_ is destroyed, and the settings pointer is
    // cleared while settings_ still exists. In another order the global registrations would point
    // at dead objects for a moment.
    void TearDown() override {
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        setSymbolDialogLinks(nullptr);
        setSymbolSettings(nullptr);
        uninstall();
    }

    // The placement library fixture: current library "002", with or without
    // the preview layer.
    void library(bool previewLayer = true) {
        // LibraryTest is itself a test fixture, so it needs a TestBody before an object of it can
        // be made. The using lines make its builder functions callable from this otherwise
        // unrelated class.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        // The standard library is built first with its own tables. Below, only OXSLGR is replaced,
        // by the fixture rows plus those of extra.tsv.
        builder.buildLibrary(master());
        auto rows = fixtureRows("oxslgr.tsv");
        std::ifstream extra(groupFixture("extra.tsv"));
        for (std::string line; std::getline(extra, line);) {
            // extra.tsv may hold blank lines and lines starting with '#'; neither becomes a row.
            if (line.empty() || line[0] == '#') continue;
            List f;
            std::stringstream ss(line);
            for (std::string part; std::getline(ss, part, '\t');) {
                // The file writes a line break inside a column as the two characters backslash and
                // n. Each becomes CR LF, so "[A]\n1" turns into two lines. The loop ends because
                // the replacement doesn't contain the searched pair.
                for (std::size_t at; (at = part.find("\\n")) != std::string::npos;) part.replace(at, 2, "\r\n");
                f.push_back(part);
            }
            // Splitting with getline yields no column after a trailing tab, so short rows are
            // padded with empty columns to 16, and longer ones would be cut.
            f.resize(16);
            // Leaving out row 006003 is one half of the variant without the preview layer. The
            // other half is the [LAYER] block that row 001002 gets only when previewLayer is set;
            // both must follow the same flag.
            if (previewLayer || f[0] != "006003") rows.push_back(f);
        }
        for (auto& r : rows)
            if (r[0] == "001002" && previewLayer) r[4] += "[LAYER]\r\n003\r\n001003\r\n[ENDLAYER]\r\n";
        // The extra rows were appended at the end. Sorting compares the rows column by column, so
        // they fall into code order and a parent such as "001" stands before its child "001002".
        std::sort(rows.begin(), rows.end());
        // buildLibrary() has already written this table and its index. Both go before the rebuild,
        // since an old index would describe the rows of the replaced table.
        stdfs::remove(master() + "/OXSLGR.DBF");
        stdfs::remove(classification::itemIndexFile(master() + "/OXSLGR.DBF"));
        builder.buildTrees(master() + "/OXSLGR.DBF", rows);
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
    }

    // The current drawing, with its settings record unless told otherwise,
    // and a building whose rooms are 2.5, 0 and "x" high.
    void drawing(bool withSettings = true) {
        ASSERT_TRUE(docs_->OPENDOC(project() + "/in-0001"));
        // Wraps a height in the attribute block of a room: entry 3001 carries the name Room_Height
        // and 3002 its value. The value stays text, which is how Raum C can have the height "x".
        auto data = [](const std::string& h) { return "[UDA]\r\n3001|Room_Height\r\n3002|" + h + "\r\n[END_UDA]\r\n"; };
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildTrees;
        };
        // The tests name a room without the leading "001": the request parameter "0101" leads to
        // row "0010101", Raum A, and so to the height 2.5.
        Builder::buildTrees(project() + "/OXOBS.DBF", {{"00101", "Haus", "", "", ""},
                                                       {"0010101", "Raum A", "", "", data("2.5")},
                                                       {"0010102", "Raum B", "", "", data("0")},
                                                       {"0010103", "Raum C", "", "", data("x")}});
        // The early return leaves an opened drawing with rooms but no settings record. Services
        // 710 and 711 refuse to open in that state, while 771 and 810 still do.
        if (!withSettings) return;
        objects::OXIOBJECT s;
        s.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        s.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, "01");
        s.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        s.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        s.SETPROPVALUE(OXI::KPROPSETTINGS3DLEVELHEIGHT, "3");
        // The record goes into the document opened at the top of this method, so OPENDOC has to
        // have succeeded before _XODOC is used here.
        ASSERT_TRUE(docs_->_XODOC->SAVEOBJECT(s));
    }

    // Opens the service with the request; the handler works the dialog.
    cadsim::Exchange open(int service, const List& params, const std::function<void(gui::Dialog&)>& work,
                          const std::string& status = "CALL_INITIAL") {
        // Reset for each call, so a later check of shown_ tells whether this one service call
        // opened its dialog, and how often.
        shown_ = 0;
        // The handler has to be registered before the service is called, because the service
        // brings up the dialog itself. work is captured by value, so the registered handler keeps
        // its own copy beyond this call.
        gt::onDialog(groupDialogClass(service), [&, work](gui::Dialog& d) {
            ++shown_;
            work(d);
        });
        // The service takes its input from the exchange file, so the request must be written
        // before the call. The answer is read only after the wait of up to ten seconds; a timeout
        // is recorded as a failure, but the answer is still read and returned.
        sim_->writeRequest(status, params);
        auto c = sim_->service(service);
        EXPECT_TRUE(c.wait(10000)) << "service " << service;
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }
    static std::string text(gui::Dialog& d, const std::string& name) { return d.control(name)->caption(); }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static bool isChecked(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
    static void set(gui::Dialog& d, const std::string& name, const std::string& value) {
        d.get<gui::Edit>(name).setText(value);
    }
    // A radio button of an exclusive group: the others go off.
    static void press(gui::Dialog& d, const std::string& radio) { d.get<gui::Button>(radio).setChecked(true); }
    // Pressing a check box toggles it, so it is pressed only when its state differs from the
    // wanted one. Going through press() also lets the dialog react, for example by enabling the
    // count field when "Max" goes off.
    static void check(gui::Dialog& d, const std::string& name, bool on) {
        if (isChecked(d, name) != on) d.press(name);
    }
    // The layer choice of a group with two layers answers with its first.
    void pickFirstLayer(bool confirm = true) {
        // Registers the answer in advance, because the layer dialog appears while the handler of
        // the group dialog is still running. Item numbers start at 1. With confirm false the
        // choice is cancelled although an item is selected.
        gt::onDialog("OXSLPICKLAYERDIALOG", [confirm](gui::Dialog& d) {
            d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
            d.press(confirm ? "PBOK" : "PBCANCEL");
        });
    }
    // Symbol files are looked for under library "002", the one library() makes current. Changing
    // the current library there means changing this path too.
    std::string cell(const std::string& name) const { return (dir_ / "data/SYMLIBS/002" / name).string(); }
    // The lamp's insertion, 3D and attribute data behind the dialog's values.
    List lamp(const std::string& layer, const std::string& colour) const {
        // These items follow the dialog's own values, and layer is the third of them. After the
        // seven values of service 710 it lands at index 7 + 2 = 9, after the eight of service 771
        // at index 10; the preview tests rely on these positions.
        return {cell("LAMP1"),
                "1",
                layer,
                colour,
                "1.5",
                "0.8",
                "00201010001",
                "0",
                "0",
                "",
                "TYP",
                "0007E-LICHT-TXT",
                "Deckenleuchten",
                "Deckenleuchte",
                "NONE;NONE;NONE",
                "2.40",
                "2",
                "3DSYMBOL",
                "NONE",
                "",
                "",
                "",
                "",
                "Electrical",
                "UDAs",
                "Lighting/Luminaire/@LUM_PRODUCT",
                "",
                "Lighting/Extra/@IES",
                "",
                "Lighting/Luminaire/@Circuit_ID",
                "",
                "/@LUM_PRODUCT",
                ""};
    }
    // head is taken by value, so the expected values in a case table stay unchanged.
    static List join(List head, const List& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }
    // Writes a picture of the dialog into the build tree. Only the writing is checked; the picture
    // isn't compared with another one.
    void savePng(gui::Dialog& d, const std::string& name) {
        const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
        stdfs::create_directories(png);
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (png / (name + ".png")).string()));
    }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    // The symbol code holds a pointer to this object between SetUp and TearDown. Tests write
    // defaults directly to prepare an opening and read them back to see what a dialog stored.
    FakeSettings settings_;
    int shown_ = 0;
};

// ---- all four services

TEST_F(GroupPlacement, FirstOpeningWithAStoredSymbolAndTheHandOver) {
    library();
    drawing();
    // on and off list controls expected to be enabled or disabled, fields their texts, and values
    // the dialog's own items ahead of the lamp data. In the radius row, an area of 10 by 4 with
    // radius 5.0 needs 10 / 10 = 1 column and 4 / 10, rounded up, 1 row.
    struct Case {
        int service;
        List params;
        const char* symbolKey;
        std::string caption;
        List on, off;
        std::vector<std::pair<std::string, std::string>> fields;
        List pressed;
        const char* button;
        std::string status;
        List values;
        const char* png;
    } cases[] = {
        {710,
         {},
         "OXAUFTEIL_SYM",
         "Symbole in Gruppen / Aufteilungsarten",
         {"SLEX", "SLEY", "RBX1", "RBY4", "SLEHEIGHT", "PBLEVEL", "PBHEIGHT", "SLEANZAHL", "PBOK", "PBPREVIEW"},
         {"PBHLINES"},
         {{"SLEX", "1"}, {"SLEY", "1"}, {"SLEANZAHL", "1"}, {"SLEHEIGHT", "0.0"}, {"SLEDESCR", "Deckenleuchte"}},
         {"RBX1", "RBY1", "RBANGLE0"},
         "PBOK",
         "TERMINATE",
         {"1", "1", "1", "1", "0", "1", "0.0"},
         "oxAufteilWIN"},
        {711,
         {},
         "OXAUFTEIL_SYM",
         "Symbole in Gruppen / Hilfslininen",
         {"SLEANZAHL", "RBANGLE90", "PBSYM", "PBOK", "PBPREVIEW"},
         {"SLEX", "SLEY", "FTX", "FTY", "RBGX", "RBX1", "RBX4", "RBGY", "RBY2", "PBHEIGHT", "SLEHEIGHT", "PBLEVEL"},
         {{"SLEX", "1"}, {"SLEHEIGHT", ""}},
         {"RBX1", "RBY1", "RBANGLE0"},
         "PBOK",
         "TERMINATE",
         {"1", "1", "1", "1", "0", "1", ""},
         "oxAufteilWIN_1"},
        {771,
         {"10", "4"},
         "SYMGROUP_RADIUS_SYM",
         "Symbole in Gruppen / Radius",
         {"SLERADIUS", "SLEHEIGHT", "PBCAD", "PBCADPREVIEW", "PBHEIGHT"},
         {},
         {{"SLERADIUS", "5.0"}, {"SLEHEIGHT", "0.0"}, {"SLEDESCR", "Deckenleuchte"}},
         {"RBANGLE0"},
         "PBCAD",
         "TERMINATE",
         {"1", "1", "1", "6", "6", "5.0", "0", "0.0"},
         "SymGroupRadiusWIN"},
        {810,
         {},
         "SYMGROUP_GRID_SYM",
         "Symbole in Gruppen / Raster",
         {"SLEFIRSTX", "PBPICKOFFSET", "PBCAD", "PBCADPREVIEW", "CBMAXX"},
         {"SLEXSYMS", "SLEYSYMS"},
         {{"SLEFIRSTX", "0.625"},
          {"SLEFIRSTY", "0.625"},
          {"SLEX", "1.25"},
          {"SLEY", "1.25"},
          {"SLEXSYMS", ""},
          {"SLEHEIGHT", "0.0"},
          {"SLEDESCR", "Deckenleuchte"}},
         {"RBR1", "RBP1", "CBMAXX", "CBMAXY", "RBANGLE0"},
         "PBCAD",
         "TERMINATE",
         {"1", "1", "0.625", "0.625", "1.25", "1.25", "-1", "-1", "0", "0.0", "0"},
         "SymGroupGridWin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        // Each service starts with nothing stored but the symbol, so the texts checked below are
        // the dialog's first-opening defaults and not inputs left by the service before.
        settings_.defaults.clear();
        settings_.defaults[c.symbolKey] = Value("00201010001");
        pickFirstLayer();
        const auto a = open(c.service, c.params, [&](gui::Dialog& d) {
            EXPECT_EQ(d.caption(), c.caption);
            for (const auto& name : c.on) EXPECT_TRUE(enabled(d, name)) << name;
            for (const auto& name : c.off) EXPECT_FALSE(enabled(d, name)) << name;
            for (const auto& [name, value] : c.fields) EXPECT_EQ(text(d, name), value) << name;
            for (const auto& name : c.pressed) EXPECT_TRUE(isChecked(d, name)) << name;
            // Selects 710 and 711, which share a form. The button for the auxiliary lines exists
            // there but stays hidden in both variants.
            if (c.service < 720) {
                EXPECT_FALSE(d.control("PBHLINES")->isVisible());
            }
            d.show();
            savePng(d, c.png);
            d.press(c.button);
        });
        EXPECT_EQ(shown_, 1);
        EXPECT_EQ(a.status, c.status);
        // Compares the whole answer, so a missing, extra or shifted item fails here as well as a
        // wrong value.
        EXPECT_EQ(a.parameters, join(c.values, lamp("E-LICHT-SYM", "2")));
    }

    // Cancel after changed inputs: "CANCEL", nothing stored.
    for (int service : {710, 711, 771, 810}) {
        SCOPED_TRACE(service);
        // The snapshot holds what the last service above stored. The same defaults then run
        // through four cancelled dialogs, and each must leave them as they were.
        const auto before = settings_.defaults;
        const auto a = open(service, {"10", "4"}, [](gui::Dialog& d) {
            set(d, "SLEHEIGHT", "1.5");
            press(d, "RBANGLE90");
            d.press("PBCANCEL");
        });
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
        // The sizes are compared before the values because operator[] in the next line would add a
        // missing key and so hide the difference.
        EXPECT_EQ(settings_.defaults.size(), before.size());
        for (const auto& [key, value] : before) EXPECT_EQ(settings_.defaults[key].textOr(), value.textOr()) << key;
    }
}

TEST_F(GroupPlacement, RefusedWithoutLibraryOrSettingsRecord) {
    struct Case {
        int service;
        bool withLibrary;  // then without the drawing's settings record
        bool refused;
    } cases[] = {
        {710, false, true}, {711, false, true}, {771, false, true}, {810, false, true},
        {710, true, true},  {711, true, true},  {771, true, false}, {810, true, false},
    };
    // The rows without a library come first in the table, and the library is built once, on
    // reaching the first row that needs it. A row without a library placed after that point would
    // no longer test its case.
    bool built = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.service << " " << c.withLibrary);
        if (c.withLibrary && !built) {
            library();
            docs_->RESETSL();
            drawing(false);
            built = true;
        }
        // Starts each row with an empty list of shown message boxes; the count of one below is
        // then the box of this service alone.
        gt::reset();
        gt::setActive(true);
        // The drawing database's own message, else the CAD link's.
        if (c.refused) gt::queueAnswer(gui::IDOK);
        const auto a = open(c.service, {"10", "4"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
        // On a refusal the handler must not run at all. Where the dialog opens, the "CANCEL"
        // checked next comes from the handler's own press of PBCANCEL.
        EXPECT_EQ(shown_, c.refused ? 0 : 1);
        // A refusal says why and answers the CAD side with a cancel.
        EXPECT_EQ(a.status, "CANCEL");
        if (!c.refused) continue;
        EXPECT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_TRUE(a.parameters.empty());
        // The dialogs are now constructed directly, with a fresh request because the service has
        // already answered the first. Only the row with a library queues an answer: there the
        // message comes up during construction, whereas without a library it was the CAD link that
        // showed it.
        sim_->writeRequest("CALL_INITIAL", {});
        if (c.withLibrary) gt::queueAnswer(gui::IDOK);
        std::unique_ptr<app::_OXBASEDIALOG> d;
        if (c.service == 771)
            d = std::make_unique<SYMGROUPRADIUSDIALOG>(nullptr, true);
        else if (c.service == 810)
            d = std::make_unique<SYMGROUPGRIDDIALOG>(nullptr, true);
        else
            d = std::make_unique<OXAUFTEILDIALOG>(nullptr, true, c.service == 711);
        // A refused constructor still yields an object; the refusal is visible only in this code,
        // which a caller has to test before running the dialog.
        EXPECT_EQ(d->_XSIRC, -1);
    }
}

// A symbol sized by the user whose size dialog is cancelled: no insertion
// data. The groups dialog stays open; the radius dialog ends with
// "TERMINATE", the grid with "CANCEL", both with nothing. All three have
// stored the inputs.
TEST_F(GroupPlacement, EmptyInsertionData) {
    library();
    drawing();
    // The size dialog appears nested inside the hand-over, after the layer choice or before it, so
    // both answers are registered before the service is opened.
    gt::onDialog("OXSLDIMDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    struct Case {
        int service;
        const char* symbolKey;
        const char* button;
        bool staysOpen;
        std::string status;
        const char* storedKey;
    } cases[] = {
        {710, "OXAUFTEIL_SYM", "PBOK", true, "CANCEL", "OXAUFTEIL_X"},
        {771, "SYMGROUP_RADIUS_SYM", "PBCAD", false, "TERMINATE", "SYMGROUP_RADIUS_RADIUS"},
        {810, "SYMGROUP_GRID_SYM", "PBCAD", false, "CANCEL", "SYMGROUP_GRID_X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        settings_.defaults.clear();
        settings_.defaults[c.symbolKey] = Value("00201010002");
        pickFirstLayer();
        const auto a = open(c.service, {"10", "4"}, [&](gui::Dialog& d) {
            d.press(c.button);
            EXPECT_EQ(!d.isEnded(), c.staysOpen);
            // The groups dialog is still open after its failed hand-over, so it needs this press
            // to end. Its "CANCEL" in the table comes from here, while that of the grid comes from
            // the hand-over itself.
            if (c.staysOpen) d.press("PBCANCEL");
        });
        EXPECT_EQ(a.status, c.status);
        EXPECT_TRUE(a.parameters.empty());
        // The defaults were cleared at the start of the round, so the key can only have been
        // written by this dialog, before the insertion data came back empty.
        EXPECT_EQ(settings_.defaults.count(c.storedKey), 1u);
    }
}

// ---- groups in columns and rows

TEST_F(GroupPlacement, GroupsInputChecks) {
    library();
    drawing();
    // This test registers no answer for the layer dialog; the symbol used here is handed over
    // without a layer choice.
    settings_.defaults["OXAUFTEIL_SYM"] = Value("00201020001");
    // The rows sit on the edges of the ranges: 20 passes and 21 doesn't, 100 passes and 101
    // doesn't, 99.999 passes and 100 doesn't. An empty count is an error, but an empty height is
    // allowed and handed over empty.
    struct Case {
        int service;
        const char* field;
        std::string value;
        std::string message;  // empty: handed over
    } cases[] = {
        {710, "SLEX", "0", "Ungültiger Wert für Anzahl (1-20)."},
        {710, "SLEX", "21", "Ungültiger Wert für Anzahl (1-20)."},
        {710, "SLEX", "20", ""},
        {710, "SLEY", "21", "Ungültiger Wert für Anzahl (1-20)."},
        {710, "SLEY", "", "Ungültiger Wert für Anzahl (1-20)."},
        {710, "SLEANZAHL", "0", "Ungültiger Wert für Anzahl (1-100)."},
        {710, "SLEANZAHL", "101", "Ungültiger Wert für Anzahl (1-100)."},
        {710, "SLEANZAHL", "100", ""},
        {710, "SLEHEIGHT", "100", "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
        {710, "SLEHEIGHT", "99.999", ""},
        {710, "SLEHEIGHT", "", ""},
        // The disabled fields of the auxiliary-lines form are still checked.
        {711, "SLEX", "21", "Ungültiger Wert für Anzahl (1-20)."},
        {711, "SLEANZAHL", "100", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.service << " " << c.field << " '" << c.value << "'");
        bool stayed = false;
        const auto a = open(c.service, {}, [&](gui::Dialog& d) {
            set(d, c.field, c.value);
            // A widget takes the focus only in a visible dialog, so the dialog is shown before the
            // button press that may move the focus to the faulty field.
            d.show();
            d.press("PBPREVIEW");
            if (c.message.empty()) return;
            stayed = !d.isEnded();
            EXPECT_EQ(text(d, "ERRMSG"), c.message);
            // A disabled field cannot take the focus.
            if (enabled(d, c.field)) {
                EXPECT_EQ(d.window()->focusWidget(), d.control(c.field)->widget());
            }
            d.press("PBCANCEL");
        });
        if (!c.message.empty()) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(a.status, "CANCEL");
            continue;
        }
        // PBPREVIEW answers with "JOB", where PBOK answers with "TERMINATE". This is an ASSERT
        // because the parameters are indexed right after it, and a cancelled dialog has none.
        ASSERT_EQ(a.status, "JOB");
        // Position of the changed field among the seven leading values: columns at 0, count at 5,
        // height at 6. Other fields fall through to 6, so an accepted SLEY row would need its own
        // position here.
        const std::size_t at = std::string(c.field) == "SLEX" ? 0 : std::string(c.field) == "SLEANZAHL" ? 5 : 6;
        EXPECT_EQ(a.parameters[at], c.value);
        EXPECT_EQ(a.parameters[9], "E-LICHT-2");  // the preview layer
    }
}

TEST_F(GroupPlacement, GroupsRestoreStoredCodesAndTheHeight) {
    library();
    drawing();
    // The first three rows give a room. Height 2.5 wins over the stored 1.1, height 0 falls back
    // to the stored 1.1, and "x" with nothing stored ends at "0.0".
    struct Case {
        std::string status;
        List params;
        std::map<std::string, std::string> stored;
        std::string height;
        List pressed;
    } cases[] = {
        {"CALL_INITIAL", {"INIT", "0101"}, {{"OXAUFTEIL_HEIGHT", "1.1"}}, "2.5", {"RBX1", "RBANGLE0"}},
        {"CALL_INITIAL", {"INIT", "0102"}, {{"OXAUFTEIL_HEIGHT", "1.1"}}, "1.1", {}},
        {"CALL_INITIAL", {"INIT", "0103"}, {}, "0.0", {}},
        {"CALL_INITIAL", {}, {{"OXAUFTEIL_MODEX", "7"}, {"OXAUFTEIL_ANGLE", "45"}}, "0.0", {"RBX4", "RBANGLE270"}},
        {"CALL_INITIAL",
         {},
         {{"OXAUFTEIL_MODEX", "3"}, {"OXAUFTEIL_MODEY", "2"}, {"OXAUFTEIL_ANGLE", "180"}},
         "0.0",
         {"RBX3", "RBY2", "RBANGLE180"}},
        // A recall without its height keeps the stored one.
        {"CALL_AGAIN", {}, {{"OXAUFTEIL_HEIGHT", "1.1"}}, "1.1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.params) + c.status);
        settings_.defaults.clear();
        for (const auto& [k, v] : c.stored) settings_.defaults[k] = Value(v);
        const auto a = open(
            710, c.params,
            [&](gui::Dialog& d) {
                EXPECT_EQ(text(d, "SLEHEIGHT"), c.height);
                // A stored code without a button of its own selects the last one: column mode 7
                // presses RBX4 and angle 45 presses RBANGLE270. Known codes press their own
                // button.
                for (const auto& name : c.pressed) EXPECT_TRUE(isChecked(d, name)) << name;
                d.press("PBCANCEL");
            },
            c.status);
        EXPECT_EQ(a.status, "CANCEL");
        // The dialog opened with defaults of its own, such as the height "0.0", yet cancelling
        // must not write them to the settings.
        EXPECT_EQ(settings_.defaults.size(), c.stored.size());
    }
}

TEST_F(GroupPlacement, GroupsPickHeightAndTheRecallStoresItAtOnce) {
    library();
    drawing();
    auto a = open(710, {}, [&](gui::Dialog& d) {
        set(d, "SLEX", "4");
        press(d, "RBY3");
        set(d, "SLEHEIGHT", "1.2");
        // Picking a height ends the dialog, since the CAD side has to do the picking. The inputs
        // are stored first, and the recall below rebuilds the form from them; the job itself
        // carries nothing but its name.
        d.press("PBHEIGHT");
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, List{"PICK_HEIGHT"});
    EXPECT_EQ(settings_.defaults["OXAUFTEIL_HEIGHT"].textOr(), "1.2");
    // The CAD side calls again with the picked height as the first parameter. It replaces the 1.2
    // typed before, while columns and row mode come back from the settings.
    a = open(
        710, {"2.75"},
        [&](gui::Dialog& d) {
            // Stored before any button.
            EXPECT_EQ(settings_.defaults["OXAUFTEIL_HEIGHT"].textOr(), "2.75");
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.75");
            EXPECT_EQ(text(d, "SLEX"), "4");
            EXPECT_TRUE(isChecked(d, "RBY3"));
            d.press("PBCANCEL");
        },
        "CALL_AGAIN");
    EXPECT_EQ(a.status, "CANCEL");
    // The picked height survives the cancel because it was stored during opening, not by a button.
    EXPECT_EQ(settings_.defaults["OXAUFTEIL_HEIGHT"].textOr(), "2.75");
}

TEST_F(GroupPlacement, GroupsAuxiliaryLinesJobAndMissingPreviewLayer) {
    library(false);
    drawing();
    settings_.defaults["OXAUFTEIL_SYM"] = Value("00201020001");
    // The hidden button's job ends the dialog without storing anything.
    auto a = open(711, {}, [](gui::Dialog& d) {
        set(d, "SLEANZAHL", "9");
        // The button is hidden, so its method is called directly on the dialog object. The cast to
        // a reference throws if the service brought up another dialog class.
        dynamic_cast<OXAUFTEILDIALOG&>(d).PBHLINES();
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, List{"HLINES"});
    EXPECT_EQ(settings_.defaults.count("OXAUFTEIL_ANZAHL"), 0u);
    // Without the preview layer the dialog stays open and stores nothing.
    gt::queueAnswer(gui::IDOK);
    a = open(710, {}, [](gui::Dialog& d) {
        d.press("PBPREVIEW");
        EXPECT_FALSE(d.isEnded());
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    // Here the failed preview stores nothing, unlike in the radius and grid dialogs, which store
    // their inputs before they find the layer missing.
    EXPECT_EQ(settings_.defaults.count("OXAUFTEIL_ANZAHL"), 0u);
}

// ---- radius

TEST_F(GroupPlacement, RadiusCountsColumnsAndRowsRoundedUp) {
    // One symbol covers twice the radius, and a started remainder counts as a full one: 10 / 5 =
    // 2, 10.1 / 5 = 2.02 gives 3, 16 / 5 = 3.2 gives 4. An exact multiple isn't raised, and an
    // extent of 0 needs no symbol.
    struct Case {
        double extent, radius;
        int count;
    } cases[] = {{10, 2.5, 2}, {4, 2.5, 1}, {10.1, 2.5, 3}, {0, 2.5, 0}, {15, 2.5, 3}, {16, 2.5, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(SYMGROUPRADIUSDIALOG::coverCount(c.extent, c.radius), c.count) << c.extent << " " << c.radius;
}

TEST_F(GroupPlacement, RadiusHandOverAndChecks) {
    library();
    drawing();
    settings_.defaults["SYMGROUP_RADIUS_SYM"] = Value("00201020001");
    // The first two parameters are the extents of the area; left out, they count as 0. Radius 0.05
    // gives 10 / 0.1 = 100 columns and 4 / 0.1 = 40 rows, and a radius far larger than the area
    // still gives one of each.
    struct Case {
        List params;
        std::string radius;
        std::string message;  // empty: handed over
        std::string columns, rows;
    } cases[] = {
        {{"10", "4"}, "2.5", "", "2", "1"},
        {{"10.1", "4"}, "2.5", "", "3", "1"},
        {{"0", "4"}, "2.5", "", "0", "1"},
        {{}, "2.5", "", "0", "0"},
        {{"10", "4"}, "0.05", "", "100", "40"},
        {{"10", "4"}, "999.999", "", "1", "1"},
        {{"10", "4"}, "0.04", "Ungültiger Wert für Radius (0.05 - 999.999).", "", ""},
        {{"10", "4"}, "1000", "Ungültiger Wert für Radius (0.05 - 999.999).", "", ""},
        {{"10", "4"}, "", "Ungültiger Wert für Radius (0.05 - 999.999).", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.params) + " r=" + c.radius);
        bool stayed = false;
        const auto a = open(771, c.params, [&](gui::Dialog& d) {
            set(d, "SLERADIUS", c.radius);
            d.show();
            d.press("PBCADPREVIEW");
            if (c.message.empty()) return;
            stayed = !d.isEnded();
            EXPECT_EQ(text(d, "ERRMSG"), c.message);
            EXPECT_EQ(d.window()->focusWidget(), d.control("SLERADIUS")->widget());
            d.press("PBCANCEL");
        });
        if (!c.message.empty()) {
            EXPECT_TRUE(stayed);
            continue;
        }
        ASSERT_EQ(a.status, "JOB");
        ASSERT_GT(a.parameters.size(), 9u);
        // Columns and rows are computed by the dialog and stand at positions 1 and 2; the radius
        // at position 5 goes out exactly as typed.
        EXPECT_EQ(List(a.parameters.begin(), a.parameters.begin() + 6),
                  (List{"1", c.columns, c.rows, "6", "6", c.radius}));
        EXPECT_EQ(a.parameters[10], "E-LICHT-2");
    }
}

TEST_F(GroupPlacement, RadiusHeightSources) {
    library();
    drawing();
    // On a first call the fourth parameter names the room, and a "1" as the fifth keeps the stored
    // height even though the room has one. On a recall the third parameter is the picked height;
    // without it the stored 1.1 stays.
    struct Case {
        std::string status;
        List params;
        std::string height;
    } cases[] = {
        {"CALL_INITIAL", {"10", "4", "", "0101"}, "2.5"},
        {"CALL_INITIAL", {"10", "4", "", "0101", "1"}, "1.1"},
        {"CALL_INITIAL", {"10", "4", "", "0102"}, "1.1"},
        // Three parameters: no room is looked up.
        {"CALL_INITIAL", {"10", "4", "0101"}, "1.1"},
        {"CALL_AGAIN", {"10", "4", "3.25"}, "3.25"},
        {"CALL_AGAIN", {"10", "4"}, "1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.params) + c.status);
        // Only the height 1.1 is stored in each round. A height picked in an earlier recall row
        // would otherwise become the fallback of the next one.
        settings_.defaults.clear();
        settings_.defaults["SYMGROUP_RADIUS_HEIGHT"] = Value("1.1");
        open(
            771, c.params,
            [&](gui::Dialog& d) {
                EXPECT_EQ(text(d, "SLEHEIGHT"), c.height);
                // A picked height is stored at once.
                EXPECT_EQ(settings_.defaults["SYMGROUP_RADIUS_HEIGHT"].textOr(),
                          c.status == "CALL_AGAIN" ? c.height : "1.1");
                d.press("PBCANCEL");
            },
            c.status);
    }
}

TEST_F(GroupPlacement, RadiusCancelledLayerChoiceTerminatesWithNothing) {
    library();
    drawing();
    settings_.defaults["SYMGROUP_RADIUS_SYM"] = Value("00201010001");
    // The layer dialog is answered with cancel, after the group dialog's own input checks have
    // passed.
    pickFirstLayer(false);
    const auto a = open(771, {"10", "4"}, [](gui::Dialog& d) {
        set(d, "SLERADIUS", "2.5");
        d.press("PBCAD");
    });
    // The radius dialog ends here with "TERMINATE" although the user cancelled the layer choice.
    // The CAD side can tell this from a real hand-over only by the empty parameters.
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_TRUE(a.parameters.empty());
    // The radius is stored before the layer is asked for, so cancelling the choice doesn't lose
    // it.
    EXPECT_EQ(settings_.defaults["SYMGROUP_RADIUS_RADIUS"].textOr(), "2.5");
}

TEST_F(GroupPlacement, RadiusPreviewWithoutPreviewLayerCancelsAndStores) {
    library(false);
    drawing();
    settings_.defaults["SYMGROUP_RADIUS_SYM"] = Value("00201020001");
    gt::queueAnswer(gui::IDOK);
    const auto a = open(771, {"10", "4"}, [](gui::Dialog& d) {
        set(d, "SLERADIUS", "3");
        d.press("PBCADPREVIEW");
    });
    // The dialog closes by itself; the handler presses no cancel button. Compare the groups
    // dialog, which stays open in the same situation.
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(settings_.defaults["SYMGROUP_RADIUS_RADIUS"].textOr(), "3");
}

TEST_F(GroupPlacement, RadiusInputsComeBackAtTheNextOpening) {
    library();
    drawing();
    settings_.defaults["SYMGROUP_RADIUS_SYM"] = Value("00201020001");
    // The stored type code is what puts "Ohne Tag | AB" into the description field. It has to
    // survive a hand-over unchanged for the next opening to show the same text.
    settings_.defaults["SYMGROUP_RADIUS_TYPEOZ"] = Value("001001");
    auto a = open(771, {"10", "4"}, [](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEDESCR"), "Ohne Tag | AB");
        set(d, "SLERADIUS", "1.75");
        press(d, "RBANGLE180");
        d.press("PBCADPREVIEW");
    });
    ASSERT_EQ(a.status, "JOB");
    EXPECT_EQ(settings_.defaults["SYMGROUP_RADIUS_TYPEOZ"].textOr(), "001001");
    EXPECT_EQ(settings_.defaults["SYMGROUP_RADIUS_RADIUS"].textOr(), "1.75");
    settings_.defaults["SYMGROUP_RADIUS_ANGLE"] = Value("180");
    open(771, {"10", "4"}, [](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLERADIUS"), "1.75");
        EXPECT_EQ(text(d, "SLEDESCR"), "Ohne Tag | AB");
        EXPECT_TRUE(isChecked(d, "RBANGLE180"));
        d.press("PBCANCEL");
    });
    // Two stored values are replaced before the last opening. The angle 45 has no button and
    // selects RBANGLE270; with this symbol code both CAD buttons are disabled, so only cancelling
    // is left.
    settings_.defaults["SYMGROUP_RADIUS_ANGLE"] = Value("45");
    settings_.defaults["SYMGROUP_RADIUS_SYM"] = Value("00209990001");
    open(771, {"10", "4"}, [](gui::Dialog& d) {
        EXPECT_TRUE(isChecked(d, "RBANGLE270"));
        EXPECT_FALSE(enabled(d, "PBCAD"));
        EXPECT_FALSE(enabled(d, "PBCADPREVIEW"));
        d.press("PBCANCEL");
    });
}

// ---- grid

TEST_F(GroupPlacement, GridDefaultsByEdition) {
    library();
    drawing();
    // uk and us are two independent switches, and both together have a set of defaults of their
    // own. With us the fields show feet and inches but decimals are sent: "1:3" is 1 + 3 / 12 =
    // 1.25 and "0:7 1/2" is 7.5 / 12 = 0.625, with six decimal places.
    struct Case {
        bool uk, us;
        List shown, sent;
    } cases[] = {
        {false, false, {"0.625", "0.625", "1.25", "1.25"}, {"0.625", "0.625", "1.25", "1.25"}},
        {true, false, {"0.6", "0.6", "1.2", "1.2"}, {"0.6", "0.6", "1.2", "1.2"}},
        {false, true, {"0:7 1/2", "0:7 1/2", "1:3", "1:3"}, {"0.625000", "0.625000", "1.250000", "1.250000"}},
        {true, true, {"2:0", "2:0", "4:0", "6:0"}, {"2.000000", "2.000000", "4.000000", "6.000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.uk << c.us);
        // The switches are set before the dialog opens, as its defaults depend on them.
        ole_->_XLUK = c.uk;
        ole_->_XLUS = c.us;
        // PBPICKOFFSET stores the inputs, so without clearing them the next edition would show the
        // values of the previous one instead of its own defaults.
        settings_.defaults.clear();
        const auto a = open(810, {}, [&](gui::Dialog& d) {
            EXPECT_EQ((List{text(d, "SLEFIRSTX"), text(d, "SLEFIRSTY"), text(d, "SLEX"), text(d, "SLEY")}), c.shown);
            // The height's label names the unit it is shown in.
            EXPECT_EQ(text(d, "PBHEIGHT"), c.us ? "Hoehe [ft:in]:" : "Hoehe [m]:");
            d.press("PBPICKOFFSET");
        });
        ASSERT_EQ(a.status, "JOB");
        ASSERT_EQ(a.parameters.size(), 11u);
        // Items 2 to 5 are the two first offsets and the two spacings, in the order in which the
        // fields were read above.
        EXPECT_EQ(List(a.parameters.begin() + 2, a.parameters.begin() + 6), c.sent);
        EXPECT_EQ(a.parameters[10], "1");
    }
    ole_->_XLUK = false;
    ole_->_XLUS = false;
}

TEST_F(GroupPlacement, GridModesAndCountsComeBack) {
    library();
    drawing();
    // Both "Max": -1 and -1, neither count checked or enabled.
    auto a = open(810, {}, [](gui::Dialog& d) {
        set(d, "SLEXSYMS", "abc");
        press(d, "RBINS");
        press(d, "RBR3");
        press(d, "RBANGLE90");
        d.press("PBPICKOFFSET");
    });
    ASSERT_EQ(a.status, "JOB");
    // The first item is the number of the pressed RBR button, the second that of the RBP button,
    // with RBINS sent as -1. The text "abc" doesn't stop the hand-over because the count is
    // replaced by -1.
    EXPECT_EQ(List(a.parameters.begin(), a.parameters.begin() + 2), (List{"3", "-1"}));
    EXPECT_EQ(List(a.parameters.begin() + 6, a.parameters.end()), (List{"-1", "-1", "90", "0.0", "1"}));
    a = open(810, {}, [](gui::Dialog& d) {
        EXPECT_TRUE(isChecked(d, "RBINS"));
        EXPECT_TRUE(isChecked(d, "RBR3"));
        EXPECT_TRUE(isChecked(d, "RBANGLE90"));
        // Turning one "Max" off frees only the count beside it; the other stays disabled.
        check(d, "CBMAXX", false);
        EXPECT_TRUE(enabled(d, "SLEXSYMS"));
        EXPECT_FALSE(enabled(d, "SLEYSYMS"));
        set(d, "SLEXSYMS", "12");
        press(d, "RBP6");
        d.press("PBHEIGHT");
    });
    ASSERT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters[1], "6");
    EXPECT_EQ(a.parameters[6], "12");
    // The last item tells the CAD side which pick is wanted: 1 for the offset, 2 for the height.
    // Both jobs otherwise carry the same list.
    EXPECT_EQ(a.parameters[10], "2");
    // The room mode is stored as a number here and the angle as text. Neither 7 nor 45 has a
    // button, so the last ones, RBR4 and RBANGLE270, are pressed.
    settings_.defaults["SYMGROUP_GRID_ROOM_MODE"] = Value(7.0);
    settings_.defaults["SYMGROUP_GRID_ANGLE"] = Value("45");
    open(810, {}, [](gui::Dialog& d) {
        EXPECT_TRUE(isChecked(d, "RBR4"));
        EXPECT_TRUE(isChecked(d, "RBP6"));
        EXPECT_TRUE(isChecked(d, "RBANGLE270"));
        EXPECT_EQ(text(d, "SLEXSYMS"), "12");
        EXPECT_FALSE(isChecked(d, "CBMAXX"));
        EXPECT_TRUE(isChecked(d, "CBMAXY"));
        d.press("PBCANCEL");
    });
}

TEST_F(GroupPlacement, GridInputChecks) {
    library();
    drawing();
    // uncheck names the "Max" box to turn off first, since a count is checked only while its box
    // is off. A first offset may be 0 but a spacing may not; its lowest value 0.01 is accepted.
    struct Case {
        const char* field;
        std::string value;
        std::string message;  // empty: handed over
        const char* uncheck = nullptr;
    } cases[] = {
        {"SLEFIRSTX", "0", ""},
        {"SLEFIRSTY", "1000.5", "Ungueltiger Wert (0 - 1000)."},
        {"SLEFIRSTX", "", "Ungueltiger Wert (0 - 1000)."},
        {"SLEX", "0", "Ungueltiger Wert (0.01 - 1000)."},
        {"SLEY", "0.01", ""},
        {"SLEXSYMS", "0", "Ungueltiger Wert (1 - 100).", "CBMAXX"},
        {"SLEYSYMS", "101", "Ungueltiger Wert (1 - 100).", "CBMAXY"},
        {"SLEYSYMS", "100", "", "CBMAXY"},
        {"SLEHEIGHT", "100", "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
        {"SLEHEIGHT", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " '" << c.value << "'");
        bool stayed = false;
        // The defaults aren't cleared between rows. An accepted row stores its value, which is
        // then in the form for the rows after it, so accepted values must not make later rows fail
        // on another field.
        const auto a = open(810, {}, [&](gui::Dialog& d) {
            if (c.uncheck) check(d, c.uncheck, false);
            set(d, c.field, c.value);
            d.show();
            d.press("PBPICKOFFSET");
            if (c.message.empty()) return;
            stayed = !d.isEnded();
            EXPECT_EQ(text(d, "ERRMSG"), c.message);
            EXPECT_EQ(d.window()->focusWidget(), d.control(c.field)->widget());
            d.press("PBCANCEL");
        });
        if (!c.message.empty()) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(a.status, "CANCEL");
            continue;
        }
        EXPECT_EQ(a.status, "JOB");
        EXPECT_EQ(a.parameters.size(), 11u);
    }
}

// Without a symbol both pick jobs hand over items 1 to 11; without the
// preview layer both end with "CANCEL". Both store the inputs.
class GridPickJobs : public GroupPlacement {
protected:
    // Runs both pick buttons on one library variant. The variant is a parameter because library()
    // builds the whole table; each of the two tests below gets its own installation.
    void run(bool previewLayer) {
        library(previewLayer);
        drawing();
        for (const char* button : {"PBPICKOFFSET", "PBHEIGHT"}) {
            SCOPED_TRACE(button);
            // Each button brings up its own message about the missing layer, so one answer is
            // queued per round.
            if (!previewLayer) gt::queueAnswer(gui::IDOK);
            settings_.defaults.clear();
            const auto a = open(810, {}, [&](gui::Dialog& d) {
                // Nothing is stored, so there is no symbol, and the two buttons that would insert
                // one are disabled. The pick buttons work regardless.
                EXPECT_FALSE(enabled(d, "PBCAD"));
                EXPECT_FALSE(enabled(d, "PBCADPREVIEW"));
                d.press(button);
            });
            // Checked for both variants: the inputs are stored even when the job then ends with
            // "CANCEL".
            EXPECT_EQ(settings_.defaults["SYMGROUP_GRID_X"].textOr(), "1.25");
            if (!previewLayer) {
                EXPECT_EQ(a.status, "CANCEL");
                EXPECT_TRUE(a.parameters.empty());
                continue;
            }
            EXPECT_EQ(a.status, "JOB");
            EXPECT_EQ(a.parameters, (List{"1", "1", "0.625", "0.625", "1.25", "1.25", "-1", "-1", "0", "0.0",
                                          std::string(button) == "PBHEIGHT" ? "2" : "1"}));
        }
    }
};

TEST_F(GridPickJobs, WithoutSymbol) { run(true); }
TEST_F(GridPickJobs, WithoutPreviewLayer) { run(false); }

TEST_F(GroupPlacement, GridRecallsTakeThePickedValues) {
    library();
    drawing();
    settings_.defaults["SYMGROUP_GRID_HEIGHT"] = Value("1.1");
    settings_.defaults["SYMGROUP_GRID_FIRSTX"] = Value("0.5");
    // After an offset pick the second and third parameters are the offsets, and the fourth is a
    // height that is taken only if the user agrees. "PICK_HEIGHT" in front marks a height pick,
    // whose value is taken without asking. What isn't given comes from the settings, or for first
    // Y from the default 0.625.
    struct Case {
        List params;
        int answer;  // to "Hoehe uebernehmen ?", 0: not asked
        List shown;  // first X, first Y, height
    } cases[] = {
        {{"", "3.5", "4.5", "2.25"}, gui::IDYES, {"3.5", "4.5", "2.25"}},
        {{"", "3.5", "4.5", "2.25"}, gui::IDNO, {"3.5", "4.5", "1.1"}},
        {{"PICK_HEIGHT", "2.8"}, 0, {"0.5", "0.625", "2.8"}},
        {{"PICK_HEIGHT"}, 0, {"0.5", "0.625", "1.1"}},
        {{}, 0, {"0.5", "0.625", "1.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.params) + std::to_string(c.answer));
        gt::reset();
        gt::setActive(true);
        if (c.answer) gt::queueAnswer(c.answer);
        open(
            810, c.params,
            [&](gui::Dialog& d) {
                // The rows share their settings, which shows that picked values aren't stored on
                // opening here: after 2.25 is accepted and the dialog cancelled, the next row
                // still falls back to 1.1. The groups and radius dialogs store a picked height at
                // once.
                EXPECT_EQ((List{text(d, "SLEFIRSTX"), text(d, "SLEFIRSTY"), text(d, "SLEHEIGHT")}), c.shown);
                d.press("PBCANCEL");
            },
            "CALL_AGAIN");
        // Must be an ASSERT, as the first box is read below. With no answer expected it also
        // proves that the user wasn't asked.
        ASSERT_EQ(gt::shownBoxes().size(), c.answer ? 1u : 0u);
        if (!c.answer) continue;
        EXPECT_EQ(gt::shownBoxes()[0].text, "Hoehe uebernehmen ?");
        EXPECT_EQ(gt::shownBoxes()[0].caption.find("Anfrage") != std::string::npos, true);
    }
}

}  // namespace
}  // namespace tamo::symbols::testing

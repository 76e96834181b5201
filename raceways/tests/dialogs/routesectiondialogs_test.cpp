// The edit route section dialog (service 513) with its part dialogs and the
// create route section dialog (service 514) headless: the CAD side played
// by writing the exchange files, a project with installation methods, the
// raceway types of a master-data folder and a drawing database recorder.
#include <cmath>
#include <map>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "common/tests/iconfixtures.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "raceways/dialogs/trcreate.h"
#include "raceways/dialogs/tredit.h"
#include "raceways/racewaydefaults.h"
#include "raceways/tests/rwfixture.h"

namespace tamo::raceways {
namespace {

namespace stdfs = std::filesystem;
using Texts = std::vector<std::string>;

// Keeps the dialogs' stored defaults in a map, so a test can preset an entry before a dialog opens
// and read afterwards exactly what the dialog stored.
class TrMemoryDefaults : public RacewayDefaults {
public:
    Value GETDEFAULT(const std::string& key, const Value& def) override {
        // A key that was never stored gives the caller's own default, which is how the first
        // opening gets its built-in values. A key stored with an empty text counts as present and
        // comes back empty.
        auto it = values.find(key);
        return it != values.end() ? it->second : def;
    }
    bool SETDEFAULT(const std::string& key, const Value& value) override {
        values[key] = value;
        return true;
    }
    std::map<std::string, Value> values;
};

// The drawing database as the route objects reach it.
class TrDrawingRecorder : public objects::IDocumentLink {
public:
    bool saveObject(objects::OXIOBJECT& o) override {
        // The object is turned into text at the moment of saving, handle first, then both method
        // properties, for example "A1:AP/AP". Later changes to the object therefore cannot alter
        // what the test compares.
        saved.push_back(o.GETPROPVALUE(objects::OXI::KPROPCADHANDLE) + ":" + o.GETPROPVALUE(101) + "/" +
                        o.GETPROPVALUE(107));
        return true;
    }
    Texts saved;
};

// Each test gets its own data folder, project and settings, but the code under test reaches them
// through process-wide pointers and directories. SetUp redirects those and TearDown has to put
// every one of them back.
class RouteSections : public raceway_test::RacewayEnv {
protected:
    void SetUp() override {
        // The base goes first because folder_ and temp_, used below, are not set up in this class.
        RacewayEnv::SetUp();
        const stdfs::path data = folder_->path() / "data";
        master_ = data / "METADATA";
        project_ = folder_->path() / "PROJECT";
        stdfs::create_directories(project_);
        // The IDs deliberately differ from the positions: Rohr is the third item but has ID 12. As
        // the type list starts with a row for no type, Rohr is row 4 there, and a mix-up of row
        // and ID shows in property 102.
        testsupport::writeAll(master_ / "OXVS.INI",
                              "[VSTYPES]\r\nHowMany=3\r\n"
                              "Item1=Kabelrinne\r\nItem1ID=1\r\nItem1UShape=1\r\n"
                              "Item2=Kanal\r\nItem2ID=2\r\nItem2UShape=3\r\n"
                              "Item3=Rohr\r\nItem3ID=12\r\nItem3UShape=2\r\n");
        // Sizes are given here in millimetres while the dialog works in metres, so T2Width=200
        // appears as 0.200. The position of a box counts too: the stored value 2 selects
        // Abzweigdose.
        testsupport::writeAll(master_ / "OXTRUNKING.INI",
                              "[TRUNKING]\r\nHowMany=2\r\n"
                              "T1Descr=Kanal 60 x 110\r\nT1Width=110\r\nT1Depth=60\r\n"
                              "T2Descr=Kanal 60 x 200\r\nT2Width=200\r\nT2Depth=60\r\n"
                              "[BOXES]\r\nHowMany=2\r\nB1Descr=Geraetedose\r\nB2Descr=Abzweigdose\r\n");
        const std::string suffix = app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
        // With an empty suffix, source and target would be the same path and copy_file would throw
        // because the target exists.
        if (!suffix.empty()) stdfs::copy_file(master_ / "OXVS.INI", master_ / ("OXVS.INI" + suffix));
        // DATA names the parent folder; the master files themselves lie in METADATA below it. The
        // file is in place before the setup object is made.
        testsupport::writeAll(temp_ / "MVLT_STARTUP.INI", "[US_DIRECTORY_LOCAL]\r\nDATA=" + data.string() + "\r\n");
        // The three directories are remembered before the setup object is created, because
        // creating it already changes the settings folder.
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        oldProject_ = app::currentProjectDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(folder_->path().string());
        // Proves that the INI path follows the redirected folder before SETUP runs. If it fails,
        // SetUp ends here and the test body is skipped, but TearDown still runs.
        ASSERT_EQ(setup_->CINIFILE(), (folder_->path() / "MVLT.INI").string());
        setup_->CLICENSE("US");
        setup_->SETUP();
        // Both English editions are switched off after SETUP, so the tests start from the same
        // edition whatever SETUP has set. The box test switches _XLUK on by itself.
        setup_->_XLUS = false;
        setup_->_XLUK = false;
        // Only a raw pointer is handed over; the fixture stays the owner and must withdraw it
        // before setup_ is destroyed.
        app::setAppObject(setup_.get());
        app::setCurrentProjectDirectory(project_.string());
        setRacewayDefaults(&defaults_);
        objects::setDocumentLink(&drawing_);
        writeMethods();
        dialog();
    }
    void TearDown() override {
        // Done after every test, although only one registers this dialog: its callback can refer
        // to local variables of that test and must not be reachable later.
        app::unregisterLaterDialog("OXHEIGHTDIALOG");
        objects::setDocumentLink(nullptr);
        setRacewayDefaults(nullptr);
        app::setCurrentProjectDirectory(oldProject_);
        // The global pointer is cleared before the object behind it goes, otherwise it would
        // dangle between the two lines.
        app::setAppObject(nullptr);
        setup_.reset();
        // The old folders are restored only after the setup object is gone, so nothing it does
        // while it lives can override them.
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        RacewayEnv::TearDown();
    }
    // Creates the project's table of installation methods with two entries. AP and UP are thus the
    // only codes the dialogs can show by name; a code such as XY is unknown to this project.
    void writeMethods() {
        dbf::Table t;
        ASSERT_TRUE(t.create(
            (project_ / "ITYPES.DBF").string(),
            {{"VACODE", 'C', 3, 0}, {"VADESCR", 'C', 35, 0}, {"USEHEIGHT", 'L', 1, 0}, {"HEIGHT", 'N', 6, 2}}));
        for (const auto& [code, descr] : {std::pair{"AP", "Aufputz"}, std::pair{"UP", "Unterputz"}}) {
            // Each record is appended blank, filled and committed before the next one. USEHEIGHT
            // and HEIGHT are left as the blank record has them.
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("VACODE", code));
            EXPECT_TRUE(t.putString("VADESCR", descr));
            ASSERT_TRUE(t.commit());
        }
    }

    // The CAD side's call: status, parameters and the route objects.
    static void request(const std::string& status, const Texts& params) {
        // A failed ASSERT leaves only this helper, not the calling test. The test then goes on
        // with whatever the exchange file held before, so the first reported failure is the one to
        // look at.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(status, params));
    }
    // Builds a route object as the CAD side would send it. Property 101 carries the method shown
    // in CBVA and property 107 the one in CBVA2; an empty code means no method. The properties are
    // set up before values are put into them.
    static objects::OXIOBJECTPTR route(const std::string& handle, const std::string& va, const std::string& va2) {
        auto o = std::make_shared<objects::OXIOBJECT>();
        o->SETUPOBJECT("oxITr").SETUPPROPS();
        o->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        o->SETPROPVALUE(101, va);
        o->SETPROPVALUE(107, va2);
        return o;
    }
    // Writes all routes as one file of joined blocks, in the code page in which handedBack() reads
    // the reply. FILE_DB is the direction towards the dialog, FILE_CAD the way back. It has to run
    // before the dialog is constructed.
    static void sendRoutes(const std::vector<objects::OXIOBJECTPTR>& routes) {
        std::string text;
        for (const auto& o : routes) text += o->IPCBLOCK();
        ASSERT_TRUE(fs::writeFileAtomic(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(text, cp::CodePage::CP1252)));
    }
    // Reads the objects the dialog left for the CAD side. A missing file gives an empty list, so
    // callers check the size first or use at(0), which throws instead of reading past the end.
    static std::vector<objects::OXIOBJECTPTR> handedBack() {
        std::vector<objects::OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
        if (bytes) objects::OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        return out;
    }
    // Tells a file that was never written from one without objects, which handedBack() cannot do.
    static bool handedBackExists() {
        return stdfs::exists(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
    }
    struct Answer {
        std::string status;
        Texts params;
    };
    static Answer answered() {
        Answer a;
        app::OXCDGETPARAMETERS(a.status, a.params);
        return a;
    }
    // Blanks around the caption are cut off. A test that cares about blanks, such as the offset "
    // 0.5 ", must read the edit field directly.
    static std::string text(gui::Dialog& d, const std::string& name) {
        return common::trimSpaces(d.control(name)->caption());
    }
    // A combo box entry chosen as the user does, by its text without blanks.
    static void choose(gui::Dialog& d, const std::string& name, const std::string& entry) {
        auto& box = d.get<gui::ComboBox>(name);
        // Rows count from 1 up to and including itemCount().
        for (int no = 1; no <= box.itemCount(); ++no)
            if (common::trimSpaces(box.itemText(no)) == entry) {
                box.setCurrentItemNo(no);
                // The event is sent by hand after the row is set, so the dialog's handler already
                // finds the new row when it runs.
                box.notify(gui::Event::SelectionChanged);
                return;
            }
        // Reached only when no row matched. The failure is not fatal: the test continues with the
        // old selection.
        ADD_FAILURE() << name << ": no " << entry;
    }
    // Chooses by row number, for entries whose position matters. Row 1 of CBTYPE is the entry for
    // no type, whereas the Kanal dimensions start with a real size in row 1.
    static void choose(gui::Dialog& d, const std::string& name, int row) {
        auto& box = d.get<gui::ComboBox>(name);
        box.setCurrentItemNo(row);
        box.notify(gui::Event::SelectionChanged);
    }
    // Coordinates as numbers: the rebuilt points are not always round.
    static std::vector<double> numbers(const Texts& texts) {
        std::vector<double> out;
        for (const auto& t : texts) out.push_back(tamo::num::leadingNumber(t));
        return out;
    }
    static void expectNear(const Texts& got, const std::vector<double>& want) {
        const auto n = numbers(got);
        // The sizes are compared with ASSERT because the loop indexes want by the length of n;
        // unequal lists would read past its end.
        ASSERT_EQ(n.size(), want.size());
        for (std::size_t i = 0; i < n.size(); ++i) EXPECT_NEAR(n[i], want[i], 1e-9) << i;
    }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static std::string png(gui::Dialog& d, const std::string& name) {
        std::string file = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(file).parent_path());
        EXPECT_TRUE(d.savePng(file));
        return file;
    }
    // The request must be written before the dialog is constructed, since the constructor already
    // builds the parts from it. Each element is one whole point, such as "3,4,2", whereas the
    // answer has one element per coordinate.
    std::unique_ptr<TREDITDIALOG> openEdit(const Texts& points) {
        request("CALL_INITIAL", points);
        return std::make_unique<TREDITDIALOG>(nullptr, true);
    }

    stdfs::path master_, project_;
    // Registered by address in SetUp, as is drawing_, so several dialogs opened in one test share
    // the same stored values.
    TrMemoryDefaults defaults_;
    TrDrawingRecorder drawing_;
    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_, oldProject_;
};

// ---- edit route section

TEST_F(RouteSections, EditOpensOnTheLastPartWithTheButtonsAndLengths) {
    sendRoutes({route("A1", "UP", "")});
    auto d = openEdit({"0,0,2", "3,4,2"});
    // 2 is the result as long as nothing was confirmed and it also remains after a cancel; OK
    // turns it into 0, and a dialog that could not open has -1.
    ASSERT_EQ(d->_XSIRC, 2);
    auto& lv = d->get<gui::ListView>("LVPARTS");
    EXPECT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_NE(d->currentPart(), nullptr);
    EXPECT_TRUE(enabled(*d, "PBNEW"));
    EXPECT_TRUE(enabled(*d, "PBEDIT"));
    EXPECT_FALSE(enabled(*d, "PBDEL"));  // the only part stays
    EXPECT_TRUE(enabled(*d, "PBCAD"));
    // D1 is the length in plan and D2 the length in space. From (0,0) to (3,4) it is the root of 9
    // + 16, which is 5, and with both ends at height 2 the two lengths agree.
    EXPECT_EQ(text(*d, "SLED1INITIAL"), "5.000");
    EXPECT_EQ(text(*d, "SLED1TOTAL"), "5.000");
    EXPECT_EQ(text(*d, "SLED2INITIAL"), "5.000");
    for (const char* diff : {"SLED1DIFF", "SLED2DIFF"}) EXPECT_EQ(text(*d, diff), "0.000") << diff;
    EXPECT_EQ(text(*d, "CBVA"), "Unterputz");
    EXPECT_EQ(text(*d, "CBVA2"), "<ohne Verlegungsart>");
    EXPECT_EQ(text(*d, "ERRMSG"), "");
    png(*d, "TREDITDIALOG");

    // Three points make two parts. The last one is selected, and deleting is allowed because one
    // part would remain.
    auto three = openEdit({"0,0,0", "4,0,0", "4,3,0"});
    EXPECT_EQ(three->get<gui::ListView>("LVPARTS").currentItemNo(), 2);
    EXPECT_TRUE(enabled(*three, "PBDEL"));
    // No row selected: nothing to insert after, edit or delete.
    three->get<gui::ListView>("LVPARTS").deselectAll();
    // The selection was cleared from code, so the handler is called directly to bring the buttons
    // in line with it.
    three->DISPATCHLVS("LVPARTS");
    EXPECT_EQ(three->currentPart(), nullptr);
    for (const char* b : {"PBNEW", "PBEDIT", "PBDEL"}) EXPECT_FALSE(enabled(*three, b)) << b;
    for (const char* b : {"PBCAD", "PBDETAILS", "PBINFO", "PBOK", "PBCANCEL"}) EXPECT_TRUE(enabled(*three, b)) << b;
}

// OK rebuilds the points before anything is stored: a section that cannot
// be rebuilt leaves the drawing and the CAD side's object file alone.
TEST_F(RouteSections, NewPartLeftEmptyRefusesOkWithoutStoringThenOkAnswersThePoints) {
    sendRoutes({route("A1", "UP", "AP")});
    auto d = openEdit({"0,0,2", "3,4,2"});
    // The handler must be in place before PBNEW, because that call opens the part dialog and
    // returns only when it is closed. The new part starts with no length and at the height where
    // the previous part ended.
    gui::test::onDialog("TRPARTPROPDIALOG", [](gui::Dialog& p) {
        EXPECT_EQ(p.get<gui::Edit>("SLED1").text(), "0.000");
        EXPECT_EQ(p.get<gui::Edit>("SLEH2").text(), "2.000");
        png(p, "TRPARTPROPDIALOG");
        p.press("PBCANCEL");
    });
    d->PBNEW();
    // Leaving the part dialog with Abbruch does not take the new part back; it stays in the list
    // with length 0.
    EXPECT_EQ(d->OTRPARTS().IHOWMANY(), 2);
    EXPECT_EQ(d->get<gui::ListView>("LVPARTS").currentItemNo(), 2);
    choose(*d, "CBVA", "Aufputz");
    d->PBOK();
    // Point 3 is the end of the second part. With length 0 it would fall on point 2, so the
    // rebuild stops there.
    EXPECT_EQ(text(*d, "ERRMSG"), "Fehler in Geometrie: Punkt 3");
    EXPECT_FALSE(d->isGone());
    EXPECT_TRUE(drawing_.saved.empty());
    EXPECT_FALSE(handedBackExists());

    gui::test::onDialog("TRPARTPROPDIALOG", [](gui::Dialog& p) {
        p.get<gui::Edit>("SLED1").setText("2");
        p.get<gui::Edit>("SLEH2").setText("3.5");
        p.press("PBOK");
    });
    d->PBEDIT();
    // In plan 5 + 2 = 7. The new part also climbs from 2 to 3.5, so in space it is the root of 4 +
    // 2.25, which is 2.5, and the D2 difference is 2.500 while D1 differs by 2.000.
    EXPECT_EQ(text(*d, "SLED1TOTAL"), "7.000");
    EXPECT_EQ(text(*d, "SLED1DIFF"), "2.000");
    EXPECT_EQ(text(*d, "SLED2DIFF"), "2.500");
    d->PBOK();
    EXPECT_EQ(text(*d, "ERRMSG"), "");
    EXPECT_EQ(d->_XSIRC, 0);
    const Answer a = answered();
    EXPECT_EQ(a.status, "TERMINATE");
    // Three points with three coordinates each, every coordinate as its own parameter.
    ASSERT_EQ(a.params.size(), 9u);
    // On along the first part's direction: (3,4) + 2 * (0.6, 0.8).
    expectNear(a.params, {0, 0, 2, 3, 4, 2, 4.2, 5.6, 3.5});
    // Coordinates that were not rebuilt go back in short form, "0" and not "0.000". Exact texts
    // are compared only where no computed fraction is involved.
    EXPECT_EQ(Texts(a.params.begin(), a.params.begin() + 3), (Texts{"0", "0", "2"}));
    EXPECT_EQ(a.params[8], "3.5");
    // One entry proves two things: the refused OK had stored nothing, and the method chosen before
    // that refusal was kept until the successful one.
    EXPECT_EQ(drawing_.saved, (Texts{"A1:AP/AP"}));
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GETPROPVALUE(101), "AP");
    EXPECT_EQ(back[0]->GETPROPVALUE(107), "AP");
}

TEST_F(RouteSections, PreviewWritesTheObjectsOnlyAndAbbruchAnswersTheReceivedPoints) {
    sendRoutes({route("A1", "UP", "")});
    auto d = openEdit({"0.5,0,2", "3,4,2"});
    // After each call-back the dialog waits for the user again.
    gui::test::onDialog("TREDITDIALOG", [](gui::Dialog& dlg) { dlg.leaveModal(); });
    gui::test::onDialog("TRPARTPROPDIALOG", [](gui::Dialog& p) {
        p.get<gui::Edit>("SLED1").setText("10");
        p.press("PBOK");
    });
    d->PBEDIT();
    choose(*d, "CBVA2", "Aufputz");
    // Two rounds with the same expected points show that a preview does not change the parts; a
    // preview that accumulated would give other coordinates the second time.
    for (int i = 0; i < 2; ++i) {
        d->PBCAD();
        EXPECT_TRUE(d->jobPending());
        const Answer job = answered();
        EXPECT_EQ(job.status, "JOB");
        // Two leading entries and then two points of three coordinates.
        ASSERT_EQ(job.params.size(), 8u);
        EXPECT_EQ(Texts(job.params.begin(), job.params.begin() + 5), (Texts{"PREVIEW", "0", "0.5", "0", "2"}));
        // The part made 10 long along its direction (2.5, 4).
        const double run = 10.0 / std::hypot(2.5, 4.0);
        expectNear(Texts(job.params.begin() + 2, job.params.end()), {0.5, 0, 2, 0.5 + 2.5 * run, 4 * run, 2});
        EXPECT_TRUE(handedBackExists());
        // The CAD side's reply has to be in the exchange before the call-back.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {}));
        d->CADCALLBACK();
        EXPECT_FALSE(d->isGone());
    }
    // A preview hands the objects to the CAD side only; the drawing database is written on OK.
    EXPECT_TRUE(drawing_.saved.empty());
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(107), "AP");
    EXPECT_EQ(d->methodCode(2), "AP");
    d->PBCANCEL();
    EXPECT_EQ(d->_XSIRC, 2);
    const Answer a = answered();
    EXPECT_EQ(a.status, "CANCEL");
    // Although the part was made 10 long, cancelling answers with the end point (3,4) that came
    // in, not with the rebuilt one.
    EXPECT_EQ(a.params, (Texts{"0.5", "0", "2", "3", "4", "2"}));
    EXPECT_TRUE(drawing_.saved.empty());
}

TEST_F(RouteSections, ACancelledPreviewEndsTheDialogWithTheReceivedPoints) {
    sendRoutes({route("A1", "", "")});
    auto d = openEdit({"0,0,0", "1,0,0"});
    d->PBCAD();
    // The argument alone signals the cancel; no reply is written first. In contrast to a normal
    // call-back the dialog closes instead of waiting again.
    d->CADCALLBACK(true);
    EXPECT_TRUE(d->isGone());
    const Answer a = answered();
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_EQ(a.params, (Texts{"0", "0", "0", "1", "0", "0"}));
}

TEST_F(RouteSections, MethodsOfTheRoutesAreShownAndWrittenOnAll) {
    // One set of routes with the two methods the dialog should show for it and the two codes that
    // every route should carry after OK.
    struct Case {
        std::vector<std::pair<std::string, std::string>> routes;
        const char* shown1;
        const char* shown2;
        const char* written1;
        const char* written2;
    };
    // In the first case the empty route is passed over: 101 runs "", AP, UP and gives AP, while
    // 107 runs "", UP, AP and gives UP. After OK all three routes carry AP and UP, including the
    // one that had none.
    const Case cases[] = {
        // The first method that is not empty.
        {{{"", ""}, {"AP", "UP"}, {"UP", "AP"}}, "Aufputz", "Unterputz", "AP", "UP"},
        {{{"", ""}}, "<ohne Verlegungsart>", "<ohne Verlegungsart>", "", ""},
        // A code the project does not hold stays and is written back.
        {{{"XY", ""}}, "", "<ohne Verlegungsart>", "XY", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown1);
        std::vector<objects::OXIOBJECTPTR> routes;
        // The size is taken before the route is added, so the handles run H0, H1, H2 and stay
        // distinct.
        for (const auto& [va, va2] : c.routes) routes.push_back(route("H" + std::to_string(routes.size()), va, va2));
        sendRoutes(routes);
        // The recorder belongs to the fixture and would otherwise still count the saves of the
        // previous case.
        drawing_.saved.clear();
        auto d = openEdit({"0,0,0", "1,0,0"});
        EXPECT_EQ(text(*d, "CBVA"), c.shown1);
        EXPECT_EQ(text(*d, "CBVA2"), c.shown2);
        d->PBOK();
        const auto back = handedBack();
        ASSERT_EQ(back.size(), c.routes.size());
        for (const auto& o : back) {
            EXPECT_EQ(o->GETPROPVALUE(101), c.written1);
            EXPECT_EQ(o->GETPROPVALUE(107), c.written2);
        }
        // One save per route, not one per dialog.
        EXPECT_EQ(drawing_.saved.size(), c.routes.size());
    }
}

TEST_F(RouteSections, DetailsOpenOnTheLastParameterWithTheCurrentValues) {
    sendRoutes({route("A1", "", "")});
    auto d = openEdit({"0,0,1.25", "4,0,1.25", "4,3,1.25"});
    // The dialog opens on the last part, so the first one has to be selected explicitly.
    d->get<gui::ListView>("LVPARTS").setCurrentItemNo(1);
    d->DISPATCHLVS("LVPARTS");
    // Filled inside the dialog handlers and checked after the dialog has closed; the second
    // handler overwrites them for its own checks.
    std::string seenPar, seenValue, seenSelected, seenRow;
    gui::test::onDialog("TRPARTEDITDIALOG", [&](gui::Dialog& p) {
        seenPar = p.get<gui::ComboBox>("CBPAR").currentValue();
        seenValue = p.get<gui::Edit>("SLEPAR").text();
        // The selection is read from the Qt widget itself. The whole value must be selected so
        // that typing replaces it.
        seenSelected = static_cast<QLineEdit*>(p.control("SLEPAR")->widget())->selectedText().toStdString();
        seenRow = p.get<gui::ListView>("LVPARTS").text(1, "TRG_W1") + "|" +
                  p.get<gui::ListView>("LVPARTS").text(1, "TRG_D1");
        EXPECT_EQ(p.get<gui::ListView>("LVPARTS").itemCount(), 1);
        EXPECT_EQ(text(p, "ERRMSG"), "");
        png(p, "TRPARTEDITDIALOG");
        // Changing the parameter reloads the field: from the height 1.250 to the angle W1, which
        // is 0.000 for a level part.
        choose(p, "CBPAR", "W1");
        EXPECT_EQ(p.get<gui::Edit>("SLEPAR").text(), "0.000");
        p.get<gui::Edit>("SLEPAR").setText("45");
        p.press("PBOK");
    });
    d->PBDETAILS();
    EXPECT_EQ(seenPar, "H1");
    EXPECT_EQ(seenValue, "1.250");
    EXPECT_EQ(seenSelected, "1.250");
    EXPECT_EQ(seenRow, "0.000|4.000");
    // The edit dialog remembers the parameter last used, and the next opening starts on it instead
    // of H1.
    EXPECT_EQ(d->lastParameter(), "W1");
    // This reference is read again after the second edit, which relies on the part being changed
    // in place and not exchanged for a new object.
    const TRGPART& first = *d->OTRPARTS()._XAPARTS[0];
    EXPECT_EQ(TRGPART::VALASSTRING(first._XFW1), "45.000");
    EXPECT_EQ(d->get<gui::ListView>("LVPARTS").currentItemNo(), 1);

    // Next time on W1, the row as it is now; letters as the value give 0.
    gui::test::onDialog("TRPARTEDITDIALOG", [&](gui::Dialog& p) {
        seenPar = p.get<gui::ComboBox>("CBPAR").currentValue();
        seenValue = p.get<gui::Edit>("SLEPAR").text();
        seenRow = p.get<gui::ListView>("LVPARTS").text(1, "TRG_W1") + "|" +
                  p.get<gui::ListView>("LVPARTS").text(1, "TRG_D1");
        // Coming back to the field selects its whole text again.
        auto* edit = static_cast<QLineEdit*>(p.control("SLEPAR")->widget());
        edit->deselect();
        p.control("SLEPAR")->notify(gui::Event::FocusIn);
        EXPECT_EQ(edit->selectedText().toStdString(), "45.000");
        p.get<gui::Edit>("SLEPAR").setText("abc");
        p.press("PBOK");
    });
    d->PBDETAILS();
    EXPECT_EQ(seenPar, "W1");
    EXPECT_EQ(seenValue, "45.000");
    // W1 keeps the 3D length: D1 = 4 * cos 45.
    EXPECT_EQ(seenRow, "45.000|2.828");
    // The typed "abc" is not refused; it is taken as the number 0 and replaces the 45 degrees.
    EXPECT_EQ(first._XFW1, 0.0);

    // Abbruch changes nothing.
    const auto before = TRGPART::BUILDLVITEM(d->OTRPARTS()._XAPARTS[0]).texts;
    gui::test::onDialog("TRPARTEDITDIALOG", [](gui::Dialog& p) {
        p.get<gui::Edit>("SLEPAR").setText("9");
        p.press("PBCANCEL");
    });
    d->PBDETAILS();
    EXPECT_EQ(TRGPART::BUILDLVITEM(d->OTRPARTS()._XAPARTS[0]).texts, before);
}

TEST_F(RouteSections, DoubleClickEditsTheClickedPart) {
    sendRoutes({route("A1", "", "")});
    auto d = openEdit({"0,0,0", "4,0,0", "4,3,0"});
    auto& lv = d->get<gui::ListView>("LVPARTS");
    lv.setCurrentItemNo(1);
    // The click on row 1 has to be processed before the double-click, because the part dialog
    // works on the current part.
    lv.notify(gui::Event::SelectionChanged);
    std::string seen;
    gui::test::onDialog("TRPARTPROPDIALOG", [&](gui::Dialog& p) {
        seen = p.get<gui::Edit>("SLED1").text();
        p.get<gui::Edit>("SLED1").setText("6");
        p.press("PBOK");
    });
    lv.notify(gui::Event::DoubleClicked);
    EXPECT_EQ(seen, "4.000");
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_EQ(lv.text(1, "TRG_D1"), "6.000");
    // P1 is the position along the section at which a part starts, so lengthening part 1 from 4 to
    // 6 moves the start of part 2 to 6.000.
    EXPECT_EQ(lv.text(2, "TRG_P1"), "6.000");
    EXPECT_EQ(text(*d, "SLED1DIFF"), "2.000");
}

TEST_F(RouteSections, DeleteAsksAndKeepsThePartOnNo) {
    sendRoutes({route("A1", "", "")});
    // The first part climbs from 1 to 2 over a length of 4 and the second is level at 2. This
    // shows which height the section starts at once the first part is gone.
    auto d = openEdit({"0,0,1", "4,0,2", "4,3,2"});
    d->get<gui::ListView>("LVPARTS").setCurrentItemNo(1);
    d->DISPATCHLVS("LVPARTS");
    // The answer is queued beforehand because the question box is modal and would otherwise get no
    // reply.
    gui::test::queueAnswer(gui::IDNO);
    d->PBDEL();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Wollen Sie diese Teilstrecke wirklich löschen ?");
    EXPECT_TRUE(gui::test::shownBoxes()[0].caption.ends_with("Anfrage")) << gui::test::shownBoxes()[0].caption;
    // Only the low byte is compared, which holds the buttons and the icon; flags in higher bits
    // are left open.
    EXPECT_EQ(gui::test::shownBoxes()[0].flags & 0xFF, gui::MB_YESNO | gui::MB_ICONQUESTION);
    EXPECT_EQ(d->OTRPARTS().IHOWMANY(), 2);
    gui::test::queueAnswer(gui::IDYES);
    d->PBDEL();
    EXPECT_EQ(d->OTRPARTS().IHOWMANY(), 1);
    EXPECT_FALSE(enabled(*d, "PBDEL"));
    // Only the second part with its length of 3 is left. Against the initial 4 + 3 = 7 that is a
    // difference of -4.
    EXPECT_EQ(text(*d, "SLED1TOTAL"), "3.000");
    EXPECT_EQ(text(*d, "SLED1DIFF"), "-4.000");
    d->PBOK();
    // The section keeps its start at (0,0), but the height comes from the remaining part. So the
    // start is (0,0,2) and not (0,0,1), and the part runs 3 along its old direction to (0,3,2).
    expectNear(answered().params, {0, 0, 2, 0, 3, 2});
}

TEST_F(RouteSections, FewerThanTwoPointsHaveNoPartAndOkStaysOpen) {
    sendRoutes({route("A1", "", "")});
    // A single point makes no part, and so there is nothing to rebuild: the error names point 1
    // and nothing is written. Abbruch still gives the point back.
    auto d = openEdit({"1,2,3"});
    EXPECT_EQ(d->get<gui::ListView>("LVPARTS").itemCount(), 0);
    EXPECT_FALSE(enabled(*d, "PBCAD"));
    d->PBOK();
    EXPECT_EQ(text(*d, "ERRMSG"), "Fehler in Geometrie: Punkt 1");
    EXPECT_FALSE(d->isGone());
    EXPECT_FALSE(handedBackExists());
    d->PBCANCEL();
    EXPECT_EQ(answered().params, (Texts{"1", "2", "3"}));
}

TEST_F(RouteSections, InfoShowsTheParameterSlide) {
    const std::string folder = setup_->CIN_SLD();
    // The slide folder comes from the setup object and is created here, with a small triangle as
    // the slide, so that the dialog finds a picture to show.
    stdfs::create_directories(folder);
    iconfix::writeSlide(folder + "/TRINFO.SLD", {{0, 0, 400, 0}, {400, 0, 400, 200}, {0, 0, 400, 200}});
    TREDITINFODIALOG info(nullptr);
    EXPECT_EQ(info.caption(), "Parameter-Info");
    EXPECT_EQ(stdfs::path(info.slide()), stdfs::path(folder) / "TRINFO.SLD");
    EXPECT_EQ(info.get<common::OXICON>("OXICON1")._XCSLDFILE, info.slide());
    info.show();
    png(info, "TREDITINFODIALOG");
}

// ---- create route section

TEST_F(RouteSections, CreateOpensOnTheStatusAndParameters) {
    // One call from the CAD side with the state expected on opening: whether the start height may
    // be changed, and which of the two jump buttons is checked.
    struct Case {
        const char* status;
        Texts params;
        bool startEditable;
        const char* jump;
    };
    // The start height can be edited only with CALL_INITIAL; in the other two cases it is fixed.
    // The third parameter picks the jump button, and RBEND is also taken when it is empty or left
    // out.
    const Case cases[] = {
        {"CALL_INITIAL", {"0"}, true, "RBEND"},
        {"CALL_INITIAL", {"2.5", "", "START"}, true, "RBSTART"},
        {"JOB", {"1", "", "END"}, false, "RBEND"},
        {"CANCEL", {"1", "", ""}, false, "RBEND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.params[0]);
        request(c.status, c.params);
        TRCREATEDIALOG d(nullptr, true);
        // The height arrives in short form and is shown with three decimals, "2.5" as 2.500, in
        // both height fields.
        const std::string h = c.params[0] == "0" ? "0.000" : c.params[0] == "1" ? "1.000" : "2.500";
        EXPECT_EQ(text(d, "SLEH1"), h);
        EXPECT_EQ(text(d, "SLEH2"), h);
        EXPECT_EQ(enabled(d, "SLEH1"), c.startEditable);
        EXPECT_EQ(enabled(d, "PBLEVEL1"), c.startEditable);
        EXPECT_TRUE(enabled(d, "SLEH2"));
        EXPECT_TRUE(d.get<gui::Button>(c.jump).isChecked());
        d.get<gui::Edit>("SLEH2").setText("7");
        // Copies H1 to H2, so the 7 typed before is replaced by the received height.
        d.PBH1H2();
        EXPECT_EQ(text(d, "SLEH2"), h);
    }
}

TEST_F(RouteSections, CreateAnswersTheFiveResultsAndOneRoute) {
    request("CALL_INITIAL", {"0"});
    TRCREATEDIALOG d(nullptr, true);
    // First opening: the built-in defaults.
    EXPECT_EQ(text(d, "CBTYPE"), "Kabelrinne");
    EXPECT_EQ(text(d, "CBDIM"), "<individuell>");
    EXPECT_EQ(text(d, "SLEWIDTH"), "0.4");
    EXPECT_TRUE(d.get<gui::Button>("RBM").isChecked());
    EXPECT_TRUE(d.get<gui::Button>("RBPLUS90").isChecked());
    // The box belongs to the English editions, and SetUp has switched both off.
    EXPECT_FALSE(d.control("CBBOX")->isVisible());
    EXPECT_FALSE(d.control("GBBOX")->isVisible());
    d.show();
    png(d, "TRCREATEDIALOG");
    choose(d, "CBVA", "Unterputz");
    // H2 is not checked as a number: "abc" passes OK and comes back unchanged in the answer and in
    // the stored defaults.
    d.get<gui::Edit>("SLEH2").setText("abc");
    d.get<gui::Edit>("SLEHLENGTH").setText("12");
    d.get<gui::Edit>("SLEOFFSET").setText(" 0.5 ");
    // The minus direction is not sent on its own; it becomes the sign of the offset. " 0.5 " is
    // answered as "-0.5", trimmed, while the stored default keeps the text with its blanks.
    d.get<gui::Button>("RBMINUS90").setChecked(true);
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    const Answer a = answered();
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_EQ(a.params, (Texts{"0.000", "abc", "12", "-0.5", "END"}));
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->_XCTYPE, "oxITr");
    Texts props;
    // The order is the two methods, the type ID, the two shares of the width, the edge height, the
    // row of the dimension and the box. Aligned to the middle, the width 0.4 is split into 0.20000
    // and 0.20000.
    for (int id : {101, 107, 102, 103, 104, 109, 338, 339}) props.push_back(back[0]->GETPROPVALUE(id));
    EXPECT_EQ(props, (Texts{"UP", "", "1", "0.20000", "0.20000", "0.000", "0", "0"}));
    // The thirteen inputs are kept for the next section.
    std::map<std::string, std::string> stored;
    // Numbers and texts are brought to one form for the comparison. The cast to int loses nothing,
    // as the numbers expected here are whole.
    for (const auto& [k, v] : defaults_.values) stored[k] = v.isNumber() ? std::to_string(int(v.number())) : v.textOr();
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"TR_VA", "UP"},
                                                          {"TR_VA2", ""},
                                                          {"TR_H1", "0.000"},
                                                          {"TR_H2", "abc"},
                                                          {"TR_HLENGTH", "12"},
                                                          {"TR_OFFSET", " 0.5 "},
                                                          {"TR_PLUS90", "0"},
                                                          {"TR_VS_TYPE", "1"},
                                                          {"TR_VS_SUBTYPE", "0"},
                                                          {"TR_VS_WIDTH", "0.4"},
                                                          {"TR_VS_VHEIGHT", "0.0"},
                                                          {"TR_VS_BOX", "0"},
                                                          {"TR_VS_ALIGN", "3"}}));

    // The next section opens on them.
    request("JOB", {"3"});
    TRCREATEDIALOG next(nullptr, true);
    EXPECT_EQ(text(next, "CBVA"), "Unterputz");
    EXPECT_TRUE(next.get<gui::Button>("RBMINUS90").isChecked());
    EXPECT_EQ(next.get<gui::Edit>("SLEOFFSET").text(), " 0.5 ");
    EXPECT_EQ(text(next, "SLEHLENGTH"), "12");
    // The same stored offset with the plus direction is answered without a sign.
    next.get<gui::Button>("RBPLUS90").setChecked(true);
    next.get<gui::Button>("RBL").setChecked(true);
    next.PBOK();
    EXPECT_EQ(answered().params[3], "0.5");
    // With RBL the width is no longer halved: one side gets 0 and the other the whole 0.4.
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(103), "0.00000");
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(104), "0.40000");
}

TEST_F(RouteSections, CreateChecksTheInputInOrder) {
    struct Case {
        int type;  // row of the type list: 1 <ohne>, 2 Kabelrinne, 3 Kanal, 4 Rohr
        const char *h1, *offset, *width, *height;
        const char* message;  // empty: passes
        const char* focus;
    };
    // The range depends on the type: from 0.010 with a type, from 0.000 without one, where an
    // empty width passes too. With H1 = 1000 and width 0 both are wrong and H1 is reported, so it
    // is checked first. The limits -999.99, 999.99 and 99.999 themselves are accepted.
    const Case cases[] = {
        {1, "0", "0", "", "", "", ""},
        {2, "0", "0", "0", "", "Ungültiger Wert für Breite (0.010 - 99.999).", "SLEWIDTH"},
        {1, "0", "0", "-1", "", "Ungültiger Wert für Breite (0.000 - 99.999).", "SLEWIDTH"},
        {2, "1000", "0", "0", "", "Ungültiger Wert für H1 (-999.99 - 999.99).", "SLEH1"},
        {2, "", "0", "0.4", "", "Ungültiger Wert für H1 (-999.99 - 999.99).", "SLEH1"},
        {2, "-999.99", "-1", "0.4", "", "Ungültiger Wert für Veratz (0 - 999.99).", "SLEOFFSET"},
        {2, "0", "", "0.4", "", "Ungültiger Wert für Veratz (0 - 999.99).", "SLEOFFSET"},
        {2, "0", "999.99", "0.4", "100", "Ungültiger Wert für Kantenhöhe (0.0 - 99.999).", "SLEHEIGHT"},
        {4, "0", "0", "0.4", "100", "", ""},  // a conduit has no edge height
        {2, "0", "0", "99.999", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.h1 + " " + c.width + " " + c.height);
        request("CALL_INITIAL", {"0"});
        TRCREATEDIALOG d(nullptr, true);
        // The type comes before the texts, because choosing one can fill width and height from the
        // table.
        choose(d, "CBTYPE", c.type);
        d.get<gui::Edit>("SLEH1").setText(c.h1);
        d.get<gui::Edit>("SLEOFFSET").setText(c.offset);
        d.get<gui::Edit>("SLEWIDTH").setText(c.width);
        d.get<gui::Edit>("SLEHEIGHT").setText(c.height);
        d.show();
        // Qt reports hasFocus() only for a widget in the active window, so the dialog must be
        // shown and activated before the check moves the focus.
        QApplication::setActiveWindow(d.window());
        const bool ok = d.CHECKINPUT();
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(text(d, "ERRMSG"), c.message);
        if (!ok) {
            EXPECT_TRUE(d.get<gui::Edit>(c.focus).hasFocus());
            // OK runs into the same wrong input and must leave the dialog open.
            d.PBOK();
            EXPECT_FALSE(d.isGone());
        }
    }
}

TEST_F(RouteSections, CreateShowsTheDimensionOfTheType) {
    request("CALL_INITIAL", {"0"});
    TRCREATEDIALOG d(nullptr, true);
    // Conduit: a diameter, no edge height.
    choose(d, "CBTYPE", "Rohr");
    EXPECT_EQ(text(d, "FTWIDTH"), "Durchmesser [m]:");
    EXPECT_FALSE(d.control("SLEHEIGHT")->isVisible());
    EXPECT_FALSE(d.control("FTHEIGHT")->isVisible());
    // The field is hidden for a conduit, so its unusable text neither blocks OK nor reaches the
    // object; property 109 gets 0.0.
    d.get<gui::Edit>("SLEHEIGHT").setText("abc");
    d.PBOK();
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(109), "0.0");
    // The ID from OXVS.INI is written, not row 4 of the list.
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(102), "12");

    request("CALL_INITIAL", {"0"});
    TRCREATEDIALOG t(nullptr, true);
    choose(t, "CBTYPE", "Kanal");
    // Trunking takes its sizes from OXTRUNKING.INI and starts on the first one. While such a size
    // is chosen, width and height show its values and are locked.
    EXPECT_EQ(text(t, "CBDIM"), "Kanal 60 x 110");
    choose(t, "CBDIM", "Kanal 60 x 200");
    EXPECT_EQ(text(t, "FTWIDTH"), "Breite [m]:");
    EXPECT_EQ(text(t, "SLEWIDTH"), "0.200");
    EXPECT_EQ(text(t, "SLEHEIGHT"), "0.060");
    EXPECT_FALSE(enabled(t, "SLEWIDTH"));
    EXPECT_FALSE(enabled(t, "SLEHEIGHT"));
    t.show();
    png(t, "TRCREATEDIALOG-TRUNKING");
    // Another type: enabled again, the texts kept.
    choose(t, "CBTYPE", "Kabelrinne");
    EXPECT_EQ(text(t, "CBDIM"), "<individuell>");
    EXPECT_TRUE(enabled(t, "SLEWIDTH"));
    EXPECT_TRUE(enabled(t, "SLEHEIGHT"));
    EXPECT_EQ(text(t, "SLEWIDTH"), "0.200");
    EXPECT_EQ(text(t, "SLEHEIGHT"), "0.060");
    choose(t, "CBTYPE", "Kanal");
    // The second dimension is stored by its row, 2, and its width 0.200 is again halved for the
    // middle alignment, which gives 0.10000.
    choose(t, "CBDIM", 2);
    t.PBOK();
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(338), "2");
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(109), "0.060");
    EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(103), "0.10000");
}

TEST_F(RouteSections, CreatePicksTheOffsetInCadAndHeightsFromTheList) {
    request("CALL_INITIAL", {"0"});
    TRCREATEDIALOG d(nullptr, true);
    gui::test::onDialog("TRCREATEDIALOG", [](gui::Dialog& dlg) { dlg.leaveModal(); });
    // Only the JOB reply delivers a length. The other two rounds send 9, and the offset must stay
    // at the 1.75 from the first round.
    for (const auto& [status, expected] :
         std::vector<std::pair<std::string, std::string>>{{"JOB", "1.75"}, {"CANCEL", "1.75"}, {"TERMINATE", "1.75"}}) {
        d.PBCAD();
        const Answer job = answered();
        EXPECT_EQ(job.status, "JOB");
        EXPECT_EQ(job.params, (Texts{"PICKLENGTH", "0"}));
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(status, {status == "JOB" ? "1.75" : "9"}));
        d.CADCALLBACK();
        EXPECT_EQ(text(d, "SLEOFFSET"), expected) << status;
        // After the call-back the status falls back from JOB to CANCEL, so closing the dialog now
        // is reported as a cancel and not as another job.
        EXPECT_EQ(d.statusToSend(), "CANCEL");
    }

    // The heights list takes the height to preselect as its only argument.
    std::vector<Value> seen;
    // Stands in for the heights list and notes its arguments. It captures the local variable seen
    // by reference; the second registration below takes its place before the test ends.
    app::registerLaterDialog("OXHEIGHTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        seen = args;
        app::DialogOutcome out;
        out.status = 0;
        out.results["_XCHEIGHT"] = Value("2.80");
        return out;
    });
    d.get<gui::Edit>("SLEH2").setText("4.5");
    d.PBLEVEL("SLEH2");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].textOr(), "4.5");
    EXPECT_EQ(text(d, "SLEH2"), "2.80");
    // Left without a choice: the field keeps its text.
    app::registerLaterDialog("OXHEIGHTDIALOG", [](app::WindowHandle, const std::vector<Value>&) {
        app::DialogOutcome out;
        // A result is supplied although the status is not 0, to show that the status alone decides
        // whether the height is taken over.
        out.status = 2;
        out.results["_XCHEIGHT"] = Value("9.99");
        return out;
    });
    d.PBLEVEL("SLEH2");
    EXPECT_EQ(text(d, "SLEH2"), "2.80");
    d.PBCANCEL();
    EXPECT_EQ(answered().status, "CANCEL");
}

TEST_F(RouteSections, CreateInTheEnglishEditionsOffersTheBoxElseKeepsTheStoredOne) {
    // The stored box 2 is selected in both rounds, but only the second one shows it. Without the
    // English edition the hidden choice is still written to property 339, so it does not get lost.
    for (bool uk : {false, true}) {
        SCOPED_TRACE(uk);
        setup_->_XLUK = uk;
        // Set anew in each round, because OK stores the inputs again.
        defaults_.values["TR_VS_BOX"] = Value(2.0);
        request("CALL_INITIAL", {"0"});
        TRCREATEDIALOG d(nullptr, true);
        d.show();
        EXPECT_EQ(d.control("CBBOX")->isVisible(), uk);
        EXPECT_EQ(d.control("GBBOX")->isVisible(), uk);
        EXPECT_EQ(text(d, "CBBOX"), "Abzweigdose");
        if (uk) png(d, "TRCREATEDIALOG-UK");
        d.PBOK();
        EXPECT_EQ(handedBack().at(0)->GETPROPVALUE(339), "2");
    }
    setup_->_XLUK = false;
}

// A project whose methods table cannot be read: neither dialog is shown.
TEST_F(RouteSections, WithoutTheMethodsTableNeitherDialogIsShown) {
    // Replaces the valid table made by SetUp, so opening it fails while the file itself exists.
    testsupport::writeAll(project_ / "ITYPES.DBF", "no table");
    // "Wiederholen ?" declined each time.
    for (int i = 0; i < 4; ++i) gui::test::queueAnswer(gui::IDNO);
    request("CALL_INITIAL", {"0,0,0", "1,0,0"});
    TREDITDIALOG edit(nullptr, true);
    // -1 sets an opening that failed apart from the 2 of a dialog that is open or was cancelled.
    EXPECT_EQ(edit._XSIRC, -1);
    request("CALL_INITIAL", {"0"});
    TRCREATEDIALOG create(nullptr, true);
    EXPECT_EQ(create._XSIRC, -1);
}

TEST_F(RouteSections, StartUpRegistersBothDialogs) {
    installRouteSectionDialogs();
    EXPECT_TRUE(cadlink::dialogClassRegistered("TREDITDIALOG"));
    EXPECT_TRUE(cadlink::dialogClassRegistered("TRCREATEDIALOG"));
    // The registration is global to the process and is taken back, so that other tests do not find
    // these classes registered.
    cadlink::unregisterDialogClass("TREDITDIALOG");
    cadlink::unregisterDialogClass("TRCREATEDIALOG");
}

}  // namespace
}  // namespace tamo::raceways

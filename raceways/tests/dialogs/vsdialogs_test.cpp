// The project defaults dialog and the installation-line dialog headless,
// over the fixture catalogue, types and boxes of an application object.
#include <cerrno>
#include <map>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/rwpromptlink.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "raceways/boxlinks.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/racewaydefaults.h"
#include "raceways/rwlinks.h"
#include "raceways/tests/rwfixture.h"
#include "raceways/tests/rwprogramfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;

// Gives each dialog test a private installation: a master-data folder filled from the fixtures, an
// empty project folder, an OYSETUP as application object and raceway defaults held in a member. A
// test writes its input files, builds the dialog, picks rows through choose() and calls the button
// handlers, then reads back the return code, the answer for the CAD side and the files written.
// The directories, the application object and the defaults are process-wide, so SetUp replaces
// them and TearDown restores or clears them.
class VsDialogs : public RacewayEnv {
protected:
    // The base class goes first because folder_, temp_ and dialog() are inherited and the paths
    // below are built from them.
    void SetUp() override {
        RacewayEnv::SetUp();
        const stdfs::path data = folder_->path() / "data";
        master_ = data / "METADATA";
        project_ = folder_->path() / "PROJECT";
        stdfs::create_directories(project_);
        // The fixture files are copied rather than used in place, so a test can delete or change
        // its own set without touching the next one's.
        testsupport::writeAll(master_ / "RACEWAY.INI",
                              testsupport::readAll(stdfs::path(raceway_test::fixtureFolder()) / "RACEWAY.INI"));
        for (const char* name : {"OXVS.INI", "OXTRUNKING.INI"})
            testsupport::writeAll(master_ / name,
                                  testsupport::readAll(stdfs::path(raceway_test::fixtureFolder()) / "vstypes" / name));
        // When the program version has a release suffix, the types also exist under the suffixed
        // name with the same content. A test that wants no types has to remove both files.
        const std::string suffix = app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
        if (!suffix.empty()) stdfs::copy_file(master_ / "OXVS.INI", master_ / ("OXVS.INI" + suffix));
        // The start-up file names the master-data folder and has to exist before SETUP() runs. Its
        // section starts with the same "US" that CLICENSE() gets below.
        testsupport::writeAll(temp_ / "MVLT_STARTUP.INI", "[US_DIRECTORY_LOCAL]\r\nDATA=" + data.string() + "\r\n");
        // The old directories are read before the setup object is constructed, because its
        // constructor already redirects the settings; read later, TearDown would restore the wrong
        // folder.
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        oldProject_ = app::currentProjectDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(folder_->path().string());
        // A fatal failure here skips the test body, so no dialog test runs against a settings file
        // outside its own folder.
        ASSERT_EQ(setup_->CINIFILE(), (folder_->path() / "MVLT.INI").string());
        setup_->CLICENSE("US");
        setup_->SETUP();
        // Both edition flags start off in spite of the "US" licence. Tests for the US or UK
        // edition switch their flag on before they build the dialog.
        setup_->_XLUS = false;
        setup_->_XLUK = false;
        app::setAppObject(setup_.get());
        app::setCurrentProjectDirectory(project_.string());
        // The global keeps the address of a member, so TearDown has to clear it before this
        // fixture is destroyed.
        setRacewayDefaults(&defaults_);
        dialog();  // the application object of the GUI
    }
    void TearDown() override {
        setRacewayDefaults(nullptr);
        app::setCurrentProjectDirectory(oldProject_);
        // The global pointer is cleared before setup_ is released; the other order would leave it
        // pointing at a destroyed object.
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        RacewayEnv::TearDown();
    }
    // Returns the whole file as text, including comments and line ends, so that a test can compare
    // it byte for byte.
    std::string cssgen() { return testsupport::readAll(project_ / "CSSGEN.INI"); }
    // Saves a picture of the dialog below the build folder for viewing. The check is that saving
    // works; the picture is not compared with a reference.
    static std::string png(gui::Dialog& d, const std::string& name) {
        std::string file = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(file).parent_path());
        EXPECT_TRUE(d.savePng(file));
        return file;
    }
    // Works for both control kinds: a combo box answers with its current text, anything else is
    // taken as a list box. Rows count from 1 and 0 means no selection, which gives an empty string
    // here.
    static std::string selected(gui::Dialog& d, const std::string& name) {
        auto* c = d.control(name);
        if (auto* combo = dynamic_cast<gui::ComboBox*>(c)) return combo->currentText();
        auto& list = d.get<gui::ListBox>(name);
        return list.currentItemNo() ? list.itemText(list.currentItemNo()) : std::string();
    }
    // Moves the selection to a row counted from 1, or to none with 0. Where the dialog has to
    // react to the change, the tests call LISTBOXSELECT themselves afterwards.
    static void choose(gui::Dialog& d, const std::string& name, int row) {
        if (auto* combo = dynamic_cast<gui::ComboBox*>(d.control(name)))
            combo->setCurrentItemNo(row);
        else
            d.get<gui::ListBox>(name).setCurrentItemNo(row);
    }

    stdfs::path master_, project_;
    raceway_test::RwMemoryDefaults defaults_{true};
    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_, oldProject_;
};

// ---- project defaults

TEST_F(VsDialogs, DefaultsDialogStoresTheSubTypeOfEachTypeWhenLeftAndOnOk) {
    // Both stored defaults are unusable: type 1 has no sub-type 9, and type 12 has no sub-types at
    // all. The checks after OK show how each is replaced.
    testsupport::writeAll(project_ / "CSSGEN.INI", "[DEFAULTS]\r\n001=009\r\n012=001\r\n");
    CSSDEFAULTDIALOG d(nullptr, false);
    auto& types = d.get<gui::ListBox>("LBTYPE");
    // Fatal, because the rows chosen further down rely on this list of five types.
    ASSERT_EQ(types.itemCount(), 5);
    EXPECT_EQ(types.currentItemNo(), 1);
    // Default 9 is no sub-type of type 1: the first one shows.
    EXPECT_EQ(selected(d, "LBSUBTYPE"), "Rinne A");
    EXPECT_EQ(d.get<gui::ListBox>("LBSUBTYPE").itemCount(), 3);
    png(d, "CSSDEFAULTDIALOG");

    choose(d, "LBSUBTYPE", 2);  // Rinne B
    choose(d, "LBTYPE", 2);     // Kanal: saves B for type 1
    d.LISTBOXSELECT();
    // Leaving a type stores its sub-type in the type object in memory. The file is written later,
    // by OK.
    EXPECT_EQ(d.types().GETTYPEBYID(1)->_XIDEFAULTPRODUCT, 2);
    EXPECT_EQ(selected(d, "LBSUBTYPE"), "Kanal C");  // no default for type 2: product 1 is none of its ids
    choose(d, "LBSUBTYPE", 2);                       // Kanal D, id 4
    choose(d, "LBTYPE", 3);                          // Rohr: no sub-types
    d.LISTBOXSELECT();
    EXPECT_EQ(d.get<gui::ListBox>("LBSUBTYPE").itemCount(), 0);
    d.PBOK();
    // The dialog writes its file itself and has nothing for the CAD side, so it reports "CANCEL"
    // even after a successful OK. The return code 0 is what marks success.
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    // The fallback "-" tells a missing key from a stored "000".
    const auto get = [this](const char* key) {
        return app::OYINIFILE((project_ / "CSSGEN.INI").string()).GETSTRINGVALUE("DEFAULTS", key, "-");
    };
    // Each default is written under two keys, with three and with four digits, and the value has
    // the width of its key: type 1 with sub-type 2 gives 001=002 and 0001=0002.
    EXPECT_EQ(get("001"), "002");
    EXPECT_EQ(get("0001"), "0002");
    EXPECT_EQ(get("002"), "004");
    EXPECT_EQ(get("0002"), "0004");
    EXPECT_EQ(get("012"), "000");  // left with OK while selected, without sub-types
    EXPECT_EQ(get("0012"), "0000");
    EXPECT_EQ(get("004"), "001");  // never selected: as read
    EXPECT_EQ(get("007"), "001");
}

TEST_F(VsDialogs, DefaultsDialogNeverSelectedTypeKeepsAnUnknownDefault) {
    // Type 2 gets a default that none of its sub-types has, like type 1 in the test before, but
    // here its row is never selected. The default is replaced when a type is shown and left, not
    // while the file is read.
    testsupport::writeAll(project_ / "CSSGEN.INI", "[DEFAULTS]\r\n002=009\r\n");
    CSSDEFAULTDIALOG d(nullptr, false);
    d.PBOK();
    EXPECT_EQ(app::OYINIFILE((project_ / "CSSGEN.INI").string()).GETSTRINGVALUE("DEFAULTS", "002"), "009");
    // Type 1 was shown: its first sub-type is stored.
    EXPECT_EQ(app::OYINIFILE((project_ / "CSSGEN.INI").string()).GETSTRINGVALUE("DEFAULTS", "001"), "001");
}

TEST_F(VsDialogs, DefaultsDialogCancelLeavesTheFileByteIdentical) {
    // The comment line and the CRLF ends are there so that rewriting the file, even with equal
    // values, would be likely to show in the comparison.
    const std::string before = "[DEFAULTS]\r\n001=001\r\n; note\r\n";
    testsupport::writeAll(project_ / "CSSGEN.INI", before);
    CSSDEFAULTDIALOG d(nullptr, false);
    // Choosing a sub-type and then moving to another type leaves a changed default in memory when
    // Escape is pressed, so the test covers discarding it.
    choose(d, "LBSUBTYPE", 3);
    choose(d, "LBTYPE", 2);
    d.LISTBOXSELECT();
    // The handler is registered before SHOW(), which runs the dialog and returns once the handler
    // has ended it.
    gui::test::onDialog("CSSDEFAULTDIALOG", [](gui::Dialog& dlg) { dlg.pressEscape(); });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(cssgen(), before);
}

// A full disk at OK: the box names the file and why, the dialog stays open
// with the choices made and the file is as it was; with room OK writes them.
TEST_F(VsDialogs, DefaultsDialogOnAFullDiskSaysWhyAndStaysOpen) {
    const std::string before = "[DEFAULTS]\r\n001=001\r\n; note\r\n";
    testsupport::writeAll(project_ / "CSSGEN.INI", before);
    CSSDEFAULTDIALOG d(nullptr, false);
    choose(d, "LBSUBTYPE", 2);
    // The answer is queued beforehand because the message box opens inside PBOK() and no user is
    // there to close it.
    gui::test::queueAnswer(gui::IDOK);
    fs::failCalls(ENOSPC, 1, -1);
    d.PBOK();
    // The fault covers just the PBOK() call. It ends before the checks, which read the file back,
    // and before the second OK, which has to succeed.
    fs::clearFault();
    EXPECT_FALSE(d.isEnded());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const std::string box = gui::test::shownBoxes()[0].text;
    EXPECT_NE(box.find((project_ / "CSSGEN.INI").string()), std::string::npos) << box;
    EXPECT_NE(box.find(app::writeFailureReason(ENOSPC)), std::string::npos) << box;
    EXPECT_EQ(cssgen(), before);

    // Nothing is chosen again before this second OK, so the stored 002 proves that the failed
    // attempt kept the selection.
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(app::OYINIFILE((project_ / "CSSGEN.INI").string()).GETSTRINGVALUE("DEFAULTS", "001"), "002");
}

TEST_F(VsDialogs, DefaultsDialogWithoutTypesOpensAndWritesNothing) {
    // The comparison at position 0 is a starts-with test. It removes OXVS.INI together with the
    // copy that carries the release suffix.
    for (const auto& e : stdfs::directory_iterator(master_))
        if (e.path().filename().string().rfind("OXVS.INI", 0) == 0) stdfs::remove(e.path());
    CSSDEFAULTDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::ListBox>("LBTYPE").itemCount(), 0);
    EXPECT_EQ(d.get<gui::ListBox>("LBSUBTYPE").itemCount(), 0);
    // Row 0 leaves no type selected, so OK has no current type whose sub-type it could save.
    choose(d, "LBTYPE", 0);
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_FALSE(stdfs::exists(project_ / "CSSGEN.INI"));
}

// ---- installation line

TEST_F(VsDialogs, InstallationLineFirstOpeningShowsTheFirstRows) {
    ILCREATEDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "0.00");
    EXPECT_EQ(selected(d, "CBBOX"), "<ohne>");
    EXPECT_EQ(selected(d, "CBSYSTEMS"), "<ohne>");
    EXPECT_EQ(selected(d, "CBPRODUCTS"), "<ohne>");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "<ohne>");
    EXPECT_EQ(selected(d, "CBFITTINGS"), "<ohne>");
    EXPECT_FALSE(d.get<gui::FixedText>("ERRMSG").isVisible());
    // The default button is what Return triggers; the Enter test further down relies on it.
    EXPECT_TRUE(d.get<gui::Button>("PBSTART").isDefault());
    png(d, "ILCREATEDIALOG");
}

TEST_F(VsDialogs, InstallationLineStopAnswersTheEightResultsAndStoresTheChoices) {
    struct Case {
        std::string height;
        std::string mode;
    };
    // Each round ends with another button and so another first result: Start 1, Continue 2, Stop
    // 3. The height is passed on exactly as typed, so "2,5" keeps its comma and "abc" is not
    // refused.
    for (const Case& c : {Case{"2,5", "3"}, Case{"abc", "1"}, Case{"3.20", "2"}}) {
        SCOPED_TRACE(c.height);
        ILCREATEDIALOG d(nullptr, false);
        choose(d, "CBSYSTEMS", 2);
        // Choosing the system refills the dependent lists, so this call has to come before a
        // variant or fitting is picked. Once a system is chosen the variants start with a real
        // size in row 1, which makes row 3 the RKS 300.
        d.LISTBOXSELECT("CBSYSTEMS");
        choose(d, "CBVARIANTS", 3);  // RKS 300, width 300 mm: 0.15 m to each side
        choose(d, "CBFITTINGS", 4);  // T-Stueck
        choose(d, "CBBOX", 3);       // box 2
        d.get<gui::Edit>("SLEHEIGHT").setText(c.height);
        if (c.mode == "1") d.PBSTART();
        if (c.mode == "2") d.PBCONTINUE();
        if (c.mode == "3") d.PBSTOP();
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d.statusToSend(), "JOB");
        // The order is button, system, product, box, half width to each side, height and fitting
        // tag. A width of 300 mm is 0.3 m, so each side gets 0.1500.
        EXPECT_EQ(d.resultsToSend(),
                  (std::vector<std::string>{c.mode, "8", "12", "2", "0.1500", "0.1500", c.height, "TEE_H"}));
        EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "");
        // The defaults keep the full width 300 where the results carry its half in metres, so the
        // two must not be mixed up when the next opening looks for the size.
        EXPECT_EQ(defaults_.values["ILCREATE_HEIGHT"], Value(c.height));
        EXPECT_EQ(defaults_.values["RWDEF_SYSTEM"], Value("8"));
        EXPECT_EQ(defaults_.values["RWDEF_PRODUCT"], Value("12"));
        EXPECT_EQ(defaults_.values["RWDEF_SIZE"], Value("300"));  // the catalogue's unit
        EXPECT_EQ(defaults_.values["RWDEF_FITTING"], Value("TEE_H"));
    }
    // The next opening shows the stored choices.
    ILCREATEDIALOG again(nullptr, false);
    EXPECT_EQ(selected(again, "CBSYSTEMS"), "Kabelrinnen");
    EXPECT_EQ(selected(again, "CBPRODUCTS"), "Rinne RKS");
    EXPECT_EQ(selected(again, "CBVARIANTS"), "RKS 300");
    // The loop chose "T-Stueck", but its tag TEE_H is what gets stored and a second fitting shares
    // that tag, so the same row does not come back.
    EXPECT_EQ(selected(again, "CBFITTINGS"), "T-Stueck zweites");  // the last fitting of that tag
    EXPECT_EQ(selected(again, "CBBOX"), "Abzweigdose");
    // The third round ran last, so its height is the one remembered.
    EXPECT_EQ(again.get<gui::Edit>("SLEHEIGHT").text(), "3.20");
}

TEST_F(VsDialogs, InstallationLineNewSystemResetsProductSizeAndFitting) {
    ILCREATEDIALOG d(nullptr, false);
    choose(d, "CBSYSTEMS", 2);
    d.LISTBOXSELECT("CBSYSTEMS");
    choose(d, "CBPRODUCTS", 1);
    d.LISTBOXSELECT("CBPRODUCTS");
    choose(d, "CBVARIANTS", 2);
    choose(d, "CBFITTINGS", 3);
    // Product, size and fitting picked for the old system mean nothing in the new one. The lists
    // have to be refilled and the fitting falls back to "<ohne>".
    choose(d, "CBSYSTEMS", 3);
    d.LISTBOXSELECT("CBSYSTEMS");
    EXPECT_EQ(selected(d, "CBPRODUCTS"), "Kanal BK");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "BK 60");
    EXPECT_EQ(selected(d, "CBFITTINGS"), "<ohne>");
    EXPECT_EQ(d.get<gui::ComboBox>("CBFITTINGS").itemCount(), 6);
}

TEST_F(VsDialogs, InstallationLineCancelAndEnter) {
    {
        ILCREATEDIALOG d(nullptr, false);
        // The copy is taken after construction, so the comparison covers what showing and
        // cancelling do to the defaults.
        const auto before = defaults_.values;
        gui::test::onDialog("ILCREATEDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
        d.SHOW();
        EXPECT_EQ(d._XSIRC, 2);
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        EXPECT_TRUE(d.resultsToSend().empty());
        EXPECT_EQ(defaults_.values, before);
    }
    // Drops the handler that presses PBCANCEL before another one is registered for the same dialog
    // name.
    gui::test::reset();
    ILCREATEDIALOG d(nullptr, false);
    // Return in the height field presses "Start".
    gui::test::onDialog("ILCREATEDIALOG", [](gui::Dialog& dlg) {
        // sendEvent() delivers the key at once and does not take ownership, so the event can live
        // on the stack.
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        dlg.window()->show();
        QApplication::sendEvent(dlg.control("SLEHEIGHT")->widget(), &ret);
    });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 0);
    ASSERT_FALSE(d.resultsToSend().empty());
    EXPECT_EQ(d.resultsToSend()[0], "1");
}

// The start-up wiring puts the real box list behind the quantity
// evaluation's door, read from the application's master-data folder, and
// registers the three dialogs for the CAD side.
TEST_F(VsDialogs, StartUpWiringInstallsTheBoxesAndTheDialogs) {
    // Without a maker the box list does not know box 1. This makes sure that finding it afterwards
    // is the work of installRacewayLinks().
    setBoxesMaker(nullptr);
    EXPECT_FALSE(makeBoxes()->GETBOXBYID(1).has_value());
    installRacewayLinks();
    const auto box = makeBoxes()->GETBOXBYID(1);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->descr, "Geraetedose");
    for (const char* cls : {"CSSDEFAULTDIALOG", "ILCREATEDIALOG", "VSTR2DEDITDIALOG"})
        EXPECT_TRUE(cadlink::dialogClassRegistered(cls)) << cls;
    // The makers are process-wide and would otherwise stay in place for the tests that follow.
    setBoxesMaker(nullptr);
    common::setRwPromptMaker(nullptr);
}

// The width is halved and written with exactly the given number of decimals, without exponent or
// digit grouping: 0.3 with 4 decimals gives 0.1500, and 123456789 with 5 gives 61728394.50000.
TEST(VsHalfWidth, WrittenWholeWithTheDecimals) {
    EXPECT_EQ(racewayHalfWidth(0.2, 5), "0.10000");
    EXPECT_EQ(racewayHalfWidth(0.1, 5), "0.05000");
    EXPECT_EQ(racewayHalfWidth(300, 5), "150.00000");
    EXPECT_EQ(racewayHalfWidth(0.3, 4), "0.1500");
    EXPECT_EQ(racewayHalfWidth(0.0, 4), "0.0000");
    EXPECT_EQ(racewayHalfWidth(123456789, 5), "61728394.50000");
}

// ---- 2D raceway properties
//
// The dialog works on the program's one catalogue, read on first use from
// the application's master-data folder: the fixture catalogue here.

class VsRouteProperties : public VsDialogs {
protected:
    void SetUp() override {
        VsDialogs::SetUp();
        // The drawing lies inside the project folder, which exists only after the base SetUp.
        // TearDown releases it first for the same reason.
        drawing_ = std::make_unique<raceway_test::RwDrawing>(project_ / "in-0001");
    }
    void TearDown() override {
        drawing_.reset();
        VsDialogs::TearDown();
    }
    std::unique_ptr<raceway_test::RwDrawing> drawing_;

    // Builds a route as the CAD side would send it. In these tests 102 and 432 lead to system and
    // product, 103 and 104 hold the half widths, 440 the fitting tag and 339 the box; a property
    // not given stays as SETUPPROPS left it.
    static objects::OXIOBJECTPTR route(const std::string& handle,
                                       std::initializer_list<std::pair<int, std::string>> props) {
        auto o = std::make_shared<objects::OXIOBJECT>();
        o->SETUPOBJECT("oxITr").SETUPPROPS();
        o->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        for (const auto& [id, value] : props) o->SETPROPVALUE(id, value);
        return o;
    }
    // Puts the routes into the exchange file that the dialog reads in its constructor, so it has
    // to be called before the dialog is built. The text is written in code page 1252.
    static void sendRoutes(const std::vector<objects::OXIOBJECTPTR>& routes) {
        std::string text;
        for (const auto& o : routes) text += o->IPCBLOCK();
        ASSERT_TRUE(fs::writeFileAtomic(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(text, cp::CodePage::CP1252)));
    }
    // Reads the file for the opposite direction, which OK writes. A missing file gives an empty
    // list, so the tests check the size before they index.
    static std::vector<objects::OXIOBJECTPTR> handedBack() {
        std::vector<objects::OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
        if (bytes) objects::OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        return out;
    }
    static std::vector<std::string> six(const objects::OXIOBJECT& o) {
        std::vector<std::string> out;
        // The expected lists in the tests follow this order: 102, 432, both half widths, fitting,
        // box.
        for (int id : {102, 432, 103, 104, 440, 339}) out.push_back(o.GETPROPVALUE(id));
        return out;
    }
};

TEST_F(VsRouteProperties, PreselectsFromTheFirstRouteAndOkWritesTheSameSixValuesOnEveryRoute) {
    // The second route differs from the first in its values, so equal results on both show that
    // nothing is kept from it. Half widths of 0.05 m add up to 0.1 m, which finds the RKS 100.
    sendRoutes({route("A1", {{102, "7"}, {432, "12"}, {103, "0.05"}, {104, "0.05"}, {440, "TEE_H"}}),
                route("A2", {{102, "30"}, {432, "20"}, {103, "0.03"}, {104, "0.03"}, {339, "1"}})});
    VSTR2DEDITDIALOG d(nullptr, false);
    // The code already stands for cancel while the dialog is open, so closing it without OK needs
    // no extra step.
    ASSERT_EQ(d._XSIRC, 2);
    EXPECT_EQ(selected(d, "CBSYSTEMS"), "Kabelrinnen");
    EXPECT_EQ(selected(d, "CBPRODUCTS"), "Rinne RKS");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 100");
    EXPECT_EQ(selected(d, "CBFITTINGS"), "T-Stueck zweites");
    EXPECT_EQ(selected(d, "CBBOX"), "<ohne>");
    // Outside the UK edition the box controls are hidden.
    EXPECT_FALSE(d.get<gui::ComboBox>("CBBOX").isVisible());
    EXPECT_FALSE(d.control("GROUPBOX")->isVisible());
    png(d, "VSTR2DEDITDIALOG");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d.statusToSend(), "JOB");
    // The values travel in the exchange file, so the list of direct results stays empty.
    EXPECT_TRUE(d.resultsToSend().empty());
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 2u);
    const std::vector<std::string> want = {"7", "12", "0.05000", "0.05000", "TEE_H", "0"};
    EXPECT_EQ(six(*back[0]), want);
    EXPECT_EQ(six(*back[1]), want);
}

TEST_F(VsRouteProperties, TheUkEditionShowsTheBoxAndWritesTheChosenOne) {
    setup_->_XLUK = true;
    sendRoutes({route("A1", {{102, "7"}, {432, "12"}, {103, "0.1"}, {104, "0.1"}, {339, "2"}})});
    VSTR2DEDITDIALOG d(nullptr, false);
    EXPECT_TRUE(d.get<gui::ComboBox>("CBBOX").isVisible());
    EXPECT_EQ(selected(d, "CBBOX"), "Abzweigdose");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 200");
    png(d, "VSTR2DEDITDIALOG-UK");
    // Row 1 is "<ohne>", so row 2 is box 1.
    choose(d, "CBBOX", 2);
    d.PBOK();
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    // The route came with 7 and found the 200 mm size through 0.1 + 0.1 m; what goes back for that
    // size is 007, not the route's own text.
    EXPECT_EQ(six(*back[0]), (std::vector<std::string>{"007", "12", "0.10000", "0.10000", "", "1"}));
    setup_->_XLUK = false;
}

TEST_F(VsRouteProperties, OutsideTheUkEditionThePreselectedBoxIsWritten) {
    // Box 2 is known and goes through unchanged. Box 5 is not, so the hidden control stands on
    // "<ohne>" and 0 is written. The second route's box 1 is overwritten in both rounds.
    for (const auto& [sent, written] : std::vector<std::pair<std::string, std::string>>{{"2", "2"}, {"5", "0"}}) {
        SCOPED_TRACE(sent);
        sendRoutes({route("A1", {{102, "7"}, {432, "12"}, {103, "0.05"}, {104, "0.05"}, {339, sent}}),
                    route("A2", {{339, "1"}})});
        VSTR2DEDITDIALOG d(nullptr, false);
        EXPECT_FALSE(d.get<gui::ComboBox>("CBBOX").isVisible());
        d.PBOK();
        const auto back = handedBack();
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0]->GETPROPVALUE(339), written);
        EXPECT_EQ(back[1]->GETPROPVALUE(339), written);
    }
}

// A route the catalogue does not know preselects "<ohne>"; OK without a
// size keeps every route as it is and says why; a chosen size goes through.
TEST_F(VsRouteProperties, OkWithoutASizeIsRefusedAndTheRoutesKeepTheirs) {
    sendRoutes({route("A1", {{102, "99"}, {432, "12"}, {103, "0.07"}, {104, "0.07"}, {440, "TEE_H"}})});
    VSTR2DEDITDIALOG d(nullptr, false);
    EXPECT_EQ(selected(d, "CBSYSTEMS"), "<ohne>");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "<ohne>");
    d.PBOK();
    // A refused OK leaves return code and status at cancel and the dialog open, and the exchange
    // file for the CAD side is not created.
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_FALSE(d.isGone());
    EXPECT_TRUE(d.get<gui::FixedText>("ERRMSG").isVisible());
    EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "Es wurde keine Größe gewählt.");
    png(d, "VSTR2DEDITDIALOG-NOSIZE");
    EXPECT_FALSE(stdfs::exists(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD)));
    choose(d, "CBSYSTEMS", 2);
    // Filling the lists for the system also selects a product and its first size, so the next OK
    // passes without a variant being picked.
    d.LISTBOXSELECT("CBSYSTEMS");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(six(*back[0]), (std::vector<std::string>{"7", "12", "0.05000", "0.05000", "", "0"}));
}

// The US edition's routes hold decimal feet, its catalogue inches (the
// fixture's sizes read as inches here): a route of 100 in preselects that
// size, OK writes half of it in feet.
TEST_F(VsRouteProperties, UsRoutesInFeetFindTheSizeInInches) {
    setup_->_XLUS = true;
    // Twice 4.16667 ft is 8.33334 ft or 100.00008 in, so the size has to be found despite the
    // rounding of the stored feet.
    sendRoutes({route("A1", {{102, "7"}, {432, "12"}, {103, "4.16667"}, {104, "4.16667"}, {440, "TEE_H"}})});
    VSTR2DEDITDIALOG d(nullptr, false);
    EXPECT_EQ(selected(d, "CBSYSTEMS"), "Kabelrinnen");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 100");
    choose(d, "CBVARIANTS", 2);  // 200 in
    d.PBOK();
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    // Half of 200 in is 100 in, and divided by 12 that is 8.33333 ft.
    EXPECT_EQ(six(*back[0]), (std::vector<std::string>{"007", "12", "8.33333", "8.33333", "TEE_H", "0"}));
    setup_->_XLUS = false;
}

TEST_F(VsRouteProperties, CancelWritesNothing) {
    sendRoutes({route("A1", {{102, "7"}})});
    VSTR2DEDITDIALOG d(nullptr, false);
    gui::test::onDialog("VSTR2DEDITDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_FALSE(stdfs::exists(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD)));
}

TEST_F(VsRouteProperties, TheDefaultsButtonOpensTheDefaultsDialogModally) {
    sendRoutes({route("A1", {})});
    VSTR2DEDITDIALOG d(nullptr, false);
    // This handler belongs to the inner dialog, which opens inside PBDEFAULTS(). The file checked
    // at the end shows that its OK really ran, while the outer dialog stays open and unanswered.
    gui::test::onDialog("CSSDEFAULTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBOK"); });
    d.PBDEFAULTS();
    EXPECT_EQ(gui::test::shownDialogs(), std::vector<std::string>{"CSSDEFAULTDIALOG"});
    EXPECT_FALSE(d.isGone());
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_TRUE(stdfs::exists(project_ / "CSSGEN.INI"));
}

// No route from the CAD side: not shown, nothing answered.
TEST_F(VsRouteProperties, WithoutRoutesIsNotShown) {
    sendRoutes({});
    VSTR2DEDITDIALOG d(nullptr, false);
    // -1 tells "nothing to edit" apart from 2, which a dialog cancelled by the user returns.
    EXPECT_EQ(d._XSIRC, -1);
}

}  // namespace
}  // namespace tamo::raceways

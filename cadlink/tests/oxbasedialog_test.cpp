// The base dialog on its own: files it reads and writes, translation, error line.
#include "app/ui/oxbasedialog.h"
#include "app/values/exchangefile.h"
#include "cadlink/tamocadcom.h"
#include "platform/gui/application.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace tamo;
using namespace tamo::cadlink;
using namespace tamo::app;
namespace stdfs = std::filesystem;

namespace {

// The smallest window that has each case the tests need: an error line, two buttons, a check box
// and an edit field. The tests look controls up by the names given here, and the kind of a control
// decides its translation category.
const char* kBaseDialog = R"(DIALOG BASETESTWIN 10 10 200 80 "Eingabe"
FONT "MS Sans Serif" 8
100 FIXEDTEXT FTERROR "" 4 60 150 10
101 DEFPUSHBUTTON PBOK "OK" 150 4 40 12
102 PUSHBUTTON PBCANCEL "Abbrechen" 150 20 40 12
103 CHECKBOX CBALL "Alle" 4 4 60 12
104 EDIT EDNAME "Name" 4 20 60 12
)";

class BASETESTDIALOG : public _OXBASEDIALOG {
public:
    BASETESTDIALOG(bool calledByCad) : _OXBASEDIALOG(nullptr, "BASETESTWIN", calledByCad) {
        // The class name is the key for much of what follows: the position entries
        // BASETESTDIALOG_X and _Y, the category of individually translated controls and the test
        // driver's hook.
        setClassName("BASETESTDIALOG");
        // Has to come before CLEARERRMSG, which does nothing without an error line; in the other
        // order the empty line would stay visible.
        setErrorLine(control("FTERROR"));
        CLEARERRMSG();
    }
};

class BaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        // SetUp runs for each test, but the resource needs registering only once in the process.
        static bool registered = false;
        if (!registered) gui::registerDialogResource(gui::parseDialogResource(kBaseDialog, "BASETESTWIN.dlg"));
        registered = true;
        gui::test::reset();
        ::setenv("TEMP", dir_.c_str(), 1);
        app_ = std::make_unique<TAMOCADCOM>("MVLT.INI", "LOCAL");
        app::setAppObject(app_.get());
    }
    void TearDown() override {
        // The translator is shared by all dialogs, and a test's lambda may refer to its local
        // variables, so it must not outlive the test.
        _OXBASEDIALOG::setTranslator(nullptr);
        // Cleared before the object is destroyed, so that the global pointer never points to a
        // dead one.
        app::setAppObject(nullptr);
        app_.reset();
        gui::test::reset();
    }
    std::unique_ptr<TAMOCADCOM> app_;
    tamo::testsupport::TempFolder folder_{"cadlink-bd"};
    const stdfs::path dir_ = folder_.path();
};

}  // namespace

TEST_F(BaseDialogTest, NotCalledByCadTouchesNoFile) {
    // Puts an exchange file in place, so there is a write time to compare and a status the dialog
    // could wrongly pick up.
    EXPECT_TRUE(OXCDPUTPARAMETERS("CALL_INITIAL", {"x"}));
    const auto before = stdfs::last_write_time(dir_ / "OXIPC.DAT");
    BASETESTDIALOG d(false);
    EXPECT_TRUE(d.receivedStatus().empty());
    // The hook must be set before SHOW, which returns only after the dialog has ended.
    gui::test::onDialog("BASETESTDIALOG", [](gui::Dialog& dlg) { dlg.pressEscape(); });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(d.cancelled());
    EXPECT_EQ(stdfs::last_write_time(dir_ / "OXIPC.DAT"), before);
    EXPECT_FALSE(stdfs::exists(dir_ / "MVLT.GUI"));
    EXPECT_FALSE(app_->_XLOLEINPROCESS);
}

TEST_F(BaseDialogTest, OwnStatusAndResultsWithEndCode) {
    EXPECT_TRUE(OXCDPUTPARAMETERS("CALL_INITIAL", {"in"}));
    BASETESTDIALOG d(true);
    EXPECT_EQ(d.receivedStatus(), "CALL_INITIAL");
    // The flag is up as soon as a dialog called by the CAD side is constructed, and falls again
    // when it ends.
    EXPECT_TRUE(app_->_XLOLEINPROCESS);
    gui::test::onDialog("BASETESTDIALOG", [](gui::Dialog& dlg) {
        auto& b = static_cast<_OXBASEDIALOG&>(dlg);
        // Status and results are set before ENDDIALOG, and they replace the request's
        // "CALL_INITIAL" and "in" in the exchange file.
        b.setStatusToSend("JOB");
        b.setResultsToSend({"r1", "r2"});
        b.ENDDIALOG(1);
    });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 1);
    std::string status;
    std::vector<std::string> params;
    ASSERT_TRUE(OXCDGETPARAMETERS(status, params));
    EXPECT_EQ(status, "JOB");
    EXPECT_EQ(params, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_FALSE(app_->_XLOLEINPROCESS);
}

TEST_F(BaseDialogTest, PositionMissingOrIncompleteLeavesDialogWhereItIs) {
    const std::string gui = (dir_ / "MVLT.GUI").string();
    BASETESTDIALOG d(false);
    const auto start = d.geometry();
    EXPECT_FALSE(d.RESTOREPOSITION());
    EXPECT_TRUE(profile::writeString(gui, "oxCD", "BASETESTDIALOG_X", "40"));
    // X alone is not enough: a position is taken only when both halves are there, so the dialog
    // does not move to x 40 with an old y.
    EXPECT_FALSE(d.RESTOREPOSITION());
    EXPECT_EQ(d.geometry().x, start.x);
    // The marker oxCD_NIL counts as no value, though the key exists.
    EXPECT_TRUE(profile::writeString(gui, "oxCD", "BASETESTDIALOG_Y", "oxCD_NIL"));
    EXPECT_FALSE(d.RESTOREPOSITION());
    // A negative coordinate is an ordinary position, not a sign of a missing one.
    EXPECT_TRUE(profile::writeString(gui, "oxCD", "BASETESTDIALOG_Y", "-7"));
    EXPECT_TRUE(d.RESTOREPOSITION());
    EXPECT_EQ(d.geometry().x, 40);
    EXPECT_EQ(d.geometry().y, -7);
}

// A position written on a failing disk: the file keeps the old pair or takes
// the new one whole, and nothing is left beside it.
TEST_F(BaseDialogTest, PositionOnAFailingDiskIsOldOrNewWhole) {
    const std::string gui = (dir_ / "MVLT.GUI").string();
    BASETESTDIALOG d(false);
    // Moves the dialog to 40, -7, so that saving must change the 10, 20 of the old file.
    ASSERT_TRUE(profile::writeString(gui, "oxCD", "BASETESTDIALOG_X", "40"));
    ASSERT_TRUE(profile::writeString(gui, "oxCD", "BASETESTDIALOG_Y", "-7"));
    ASSERT_TRUE(d.RESTOREPOSITION());
    // The entry of another dialog is there to show that a failed save does not lose foreign lines
    // either.
    const std::string old = "[oxCD]\r\nOTHERDIALOG_X=1\r\nBASETESTDIALOG_X=10\r\nBASETESTDIALOG_Y=20\r\n";
    const auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : stdfs::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    };
    testsupport::writeAll(gui, old);
    const auto before = names();
    d.SAVEPOSITION();
    // An undisturbed save gives the only other content accepted below.
    const std::string fresh = testsupport::readAll(gui);
    ASSERT_NE(fresh, old);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        long failed = 0;
        // Fails the first call, then the second and so on, until a run completes without meeting
        // the fault; by then each call of the save has failed once.
        for (long n = 1;; ++n) {
            // Each run starts from the old file, since the one before may have written the new
            // one.
            testsupport::writeAll(gui, old);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                arm();
                d.SAVEPOSITION();
                return true;
            });
            if (!run.faulted) break;
            ++failed;
            const std::string now = testsupport::readAll(gui);
            EXPECT_TRUE(now == old || now == fresh) << "call " << n << ": " << now;
            EXPECT_EQ(names(), before) << "call " << n;
        }
        // Without at least one fault met, the loop would have ended at once and proved nothing.
        EXPECT_GE(failed, 1) << error;
    }
}

TEST_F(BaseDialogTest, TranslationOnceByCategory) {
    app_->_XLTRANSLATE = true;
    int calls = 0;
    _OXBASEDIALOG::setTranslator([&](const std::string& t, const std::string& cat) {
        ++calls;
        // Puts the category in front of the text, so the captions show which category was asked
        // for, and a second pass would show as a doubled prefix.
        return cat + ":" + t;
    });
    BASETESTDIALOG d(false);
    d.control("CBALL")->setTooltip("Alle wählen");
    // Individual and untranslated at once: the individual translation wins.
    d.ADDINDIVIDUALCONTROL(*d.control("PBOK"));
    d.ADDNOTRANSLATECONTROL(*d.control("PBOK"));
    d.ADDNOTRANSLATECONTROL(*d.control("PBCANCEL"));
    gui::test::onDialog("BASETESTDIALOG", [](gui::Dialog& dlg) { dlg.pressEscape(); });
    d.SHOW();
    EXPECT_EQ(d.control("PBOK")->caption(), "BASETESTDIALOG_PBOK:OK");
    EXPECT_EQ(d.control("PBCANCEL")->caption(), "Abbrechen");
    EXPECT_EQ(d.control("CBALL")->caption(), "CHECKBOX:Alle");
    EXPECT_EQ(d.control("CBALL")->tooltip(), "TOOLTIP:Alle wählen");
    // The content of an edit field is left alone, although no exclusion was registered for it.
    EXPECT_EQ(d.control("EDNAME")->caption(), "Name");
    EXPECT_EQ(d.caption(), "DIALOG_CAPTION:Eingabe");
    const int after = calls;
    // SHOW has already translated the dialog, so this call reports false and does not ask the
    // translator again.
    EXPECT_FALSE(d.TRANSLATE());
    EXPECT_EQ(calls, after);
}

TEST_F(BaseDialogTest, TranslationOffWithoutFlag) {
    _OXBASEDIALOG::setTranslator([](const std::string& t, const std::string& cat) { return cat + ":" + t; });
    BASETESTDIALOG d(false);
    EXPECT_FALSE(d.TRANSLATE());
    EXPECT_EQ(d.caption(), "Eingabe");
}

TEST_F(BaseDialogTest, ErrorLine) {
    _OXBASEDIALOG::setTranslator([](const std::string& t, const std::string& cat) { return cat + ":" + t; });
    BASETESTDIALOG d(false);
    auto* line = d.control("FTERROR");
    EXPECT_FALSE(line->isVisible());
    d.ERRMSG("Wert fehlt");
    EXPECT_TRUE(line->isVisible());
    // The message is translated although the translation flag was not set here; only the second
    // argument of ERRMSG, used below, keeps a text raw.
    EXPECT_EQ(line->caption(), "DIALOG_ERROR_PROMPT:Wert fehlt");
    d.ERRMSG("roh", true);
    EXPECT_EQ(line->caption(), "roh");
    d.CLEARERRMSG();
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(line->caption(), "");
    // Without an error line the error operations do nothing.
    d.setErrorLine(nullptr);
    // Nothing to compare: the calls only have to return without touching a control.
    d.ERRMSG("x");
    d.CLEARERRMSG();
}

// The room import dialog of the CAD side on a small building: Browse by the
// child level, the import and its selection, the remembered folder, the
// explorer, OK writing the structure and Cancel leaving the table as it was.
#include "drawings/bmimportrevitdialog.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace tamo::drawings {
namespace {

namespace gt = tamo::gui::test;

// Two storeys and three rooms: room 12 has a triangle of three two-point edges, room 11 has 0
// outlines, and room 21 has a single edge. Room 11 is the one the question about missing geometry
// decides on, and it stands after room 12 so that the sorting can be seen.
const char* kRevitDialogBrx =
    "[LEVELS]\r\nOG1\r\nOG2\r\n[END]\r\n[ROOMS]\r\n"
    "12\r\nBuero 12\r\nOG1\r\n1\r\n3\r\n2\r\n0,0,0\r\n10,0,0\r\n2\r\n10,0,0\r\n10,10,0\r\n2\r\n10,10,0\r\n0,0,0\r\n"
    "11\r\nFlur\r\nOG1\r\n0\r\n"
    "21\r\nLager\r\nOG2\r\n1\r\n1\r\n2\r\n0,0,0\r\n1,0,0\r\n"
    "[END]\r\n";

// What the item explorer was opened with.
struct RevitExplorerCall {
    // Not owned, and only compared by address with the dialog's own tree.
    classification::OYOBS* tree = nullptr;
    std::string start;
};

// Gives each test its own settings, a building table, an open drawing and an export file. The
// directories and the application object are set for the whole process, so TearDown has to put
// them back.
class RevitImportDialogTest : public docman_test::DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // Both directories are read before anything changes them, as TearDown restores these
        // values.
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Stops before SETUP runs if the settings file is not the one in this run's folder. A
        // fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        makeBuildingTable();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        // The export lies outside the project folder, so that a remembered folder can be told from
        // the one offered at first.
        std::filesystem::create_directories(dir_ / "export");
        brx_ = (dir_ / "export" / "HAUS.BRX").string();
        // Binary mode keeps the line ends exactly as written in the text. The unnamed stream is
        // closed at the end of the statement, so the file is complete before a dialog reads it.
        std::ofstream(brx_, std::ios::binary) << kRevitDialogBrx;
    }
    void TearDown() override {
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        // The application object is a plain pointer to setup_, so it is cleared before setup_ is
        // destroyed.
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }
    // Stores the building link in the settings object of the open document. It has to run before
    // the dialog is constructed; without it the dialog ends with -1. A failed ASSERT in here
    // leaves only this helper, not the calling test.
    void storeLink(const std::string& link) {
        objects::OXIOBJECT settings;
        settings.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSOB3LINKOZ, link);
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }
    // The handler is called directly, so the Browse state does not depend on the tree control
    // raising its own event.
    static void select(BMIMPORTREVITDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.tv().selectItem(oz)) << oz;
        d.TREEVIEWSELECTIONCHANGED();
    }
    static bool browseEnabled(BMIMPORTREVITDIALOG& d) { return d.control("PBBROWSE")->isEnabled(); }
    // Chooses the file and answers the question about rooms without outline.
    void importInto(BMIMPORTREVITDIALOG& d, int ignoreAnswer = gui::IDYES) {
        // Both answers are queued before PBBROWSE because the file choice and the question come up
        // inside that call.
        gt::queueFileAnswer({brx_});
        gt::queueAnswer(ignoreAnswer);
        d.PBBROWSE();
    }
    // The raw bytes of the structure table, so that any write at all would show in a comparison.
    std::string tableBytes() const { return tamo::testsupport::readAll(project() + "/OXOBS.DBF"); }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_, brx_;
};

// Item numbers grow by two digits per level: 01 is the building, 0101 its existing storey, and the
// import adds OG1 as 0102 and OG2 as 0103. Room 010201 is thus the first room of OG1.
TEST_F(RevitImportDialogTest, BrowseOnlyBelowABuildingAndTheImportSelectsTheFirstStorey) {
    storeLink("0101");
    BMIMPORTREVITDIALOG d(nullptr, true);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.tv().selectedItem(), "0101");
    // The linked item 0101 is itself a storey, so Browse is off until the building above it is
    // selected.
    EXPECT_FALSE(browseEnabled(d));
    std::filesystem::create_directories(std::string(TAMO_BINARY_DIR) + "/screenshots/drawings");
    EXPECT_TRUE(d.savePng(std::string(TAMO_BINARY_DIR) + "/screenshots/drawings/BMIMPORTREVITWIN.png"));
    select(d, "01");
    EXPECT_TRUE(browseEnabled(d));

    importInto(d);
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    const auto& req = gt::fileRequests()[0];
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Export-Datei waehlen");
    // Nothing has been chosen yet, so the project folder is offered.
    EXPECT_EQ(req.initialDir, project());
    EXPECT_EQ(req.filters, (std::vector<std::pair<std::string, std::string>>{{"tamoCAD-Exportdatei", "*.BRX"}}));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Raumdefinitionen ohne Geometrie ignorieren ?");
    // The import moves the selection to the first new storey, which turns Browse off again.
    EXPECT_EQ(d.tv().selectedItem(), "0102");
    EXPECT_FALSE(browseEnabled(d));
    auto& tree = d.rooms().tree();
    ASSERT_TRUE(tree.SEEKOB("010201"));
    // The room number becomes the description, and "Buero 12" gives the shortcut "Buero".
    EXPECT_EQ(tree.SEEKOB("010201")->_XCDESCR, "12");
    EXPECT_EQ(tree.SEEKOB("010201")->_XCSHORTCUT, "Buero");
    // Yes dropped room 11 without outline.
    EXPECT_FALSE(tree.SEEKOB("010202"));
    EXPECT_TRUE(tree.SEEKOB("0103"));

    // The chosen folder is offered again.
    select(d, "01");
    // The first import is still in the tree, so the same file now goes in behind it and OG1
    // becomes 0104. Answering No keeps room 11, which sorts before room 12 and therefore takes
    // 010401.
    importInto(d, gui::IDNO);
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    EXPECT_EQ(gt::fileRequests()[1].initialDir, (dir_ / "export").string() + "/");
    EXPECT_EQ(d.tv().selectedItem(), "0104");
    EXPECT_EQ(d.rooms().tree().SEEKOB("010401")->_XCDESCR, "11");
}

TEST_F(RevitImportDialogTest, CancelLeavesTheTableAndTheCacheAsTheyWere) {
    storeLink("0101");
    // Read after the link is stored and before the dialog exists, so that only the dialog could
    // make a difference.
    const std::string before = tableBytes();
    {
        // The dialog lives in its own block, so the checks below also cover what its destruction
        // does.
        BMIMPORTREVITDIALOG d(nullptr, true);
        select(d, "01");
        importInto(d);
        // Proves that the import did change the tree in memory; otherwise an unchanged table would
        // say nothing about Cancel.
        EXPECT_TRUE(d.rooms().tree().SEEKOB("0102"));
        d.PBCANCEL();
        EXPECT_EQ(d._XSIRC, 2);
    }
    EXPECT_EQ(tableBytes(), before);
    // The document manager's tree comes from the table again.
    EXPECT_FALSE(dm_.GETESOBS(true)->SEEKOB("0102"));
}

TEST_F(RevitImportDialogTest, OkWritesStoreysRoomsAndOutlines) {
    storeLink("0101");
    BMIMPORTREVITDIALOG d(nullptr, true);
    select(d, "01");
    importInto(d);
    // Answers the reminder about the building assignment, which comes up inside PBOK as the second
    // box after the question of the import.
    gt::queueAnswer(gui::IDOK);
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text, "Bitte ueberpruefen Sie die Gebaeudezuorndung in den Voreinstellungen.");
    // A second tree read from the table file, so the checks see what was stored and not what the
    // dialog holds in memory.
    classification::OYOBS stored(project() + "/OXOBS.DBF", system(1));
    const std::vector<std::pair<std::string, std::string>> items = {
        {"0102", "OG1"}, {"010201", "12"}, {"0103", "OG2"}, {"010301", "21"}};
    for (const auto& [oz, descr] : items) {
        auto item = stored.SEEKOB(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCDESCR, descr);
    }
    auto room = stored.SEEKOB("010201");
    ASSERT_TRUE(room->_XUDATA.isText());
    // The file's coordinates are feet and the stored ones metres: 10 becomes 10 x 0.3048 = 3.048.
    // The three edges are joined into four points, the last repeating the first.
    EXPECT_EQ(objects::OXREGIONDATA(room->_XUDATA.text()).GETREGION(),
              "0\r\n0,0,0\r\n3.048,0,0\r\n3.048,3.048,0\r\n0,0,0\r\n");
}

TEST_F(RevitImportDialogTest, ExplorerCancelReloadsTheTreeAndOkSelectsItsChoice) {
    storeLink("0101");
    std::vector<RevitExplorerCall> calls;
    int status = 2;
    std::string chosen;
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        RevitExplorerCall call;
        // If the argument is not the expected request, tree stays null and the comparison with the
        // dialog's tree fails.
        if (!args.empty() && args[0].isObject())
            if (auto req = std::dynamic_pointer_cast<classification::OSYSTEMREQUEST>(args[0].object())) {
                call.tree = req->tree;
                call.start = req->start ? req->start->_XCOZ : std::string();
            }
        calls.push_back(call);
        app::DialogOutcome out;
        out.status = static_cast<std::int16_t>(status);
        if (!chosen.empty()) out.results["OZ"] = Value(chosen);
        return out;
    });
    BMIMPORTREVITDIALOG d(nullptr, true);
    select(d, "01");
    importInto(d);
    // Taken before the call, since a cancelled explorer makes the dialog reload its tree.
    classification::OYOBS* before = &d.rooms().tree();
    d.PBSTRUCT();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tree, before);
    EXPECT_EQ(calls[0].start, "0102");
    // Cancelled: the table's state, the view as it was.
    EXPECT_FALSE(d.rooms().tree().SEEKOB("0102"));
    // The view is deliberately checked apart from the tree: it still shows 0102 although the
    // reloaded tree no longer has it.
    EXPECT_TRUE(d.tv().hasItem("0102"));
    EXPECT_EQ(d.tv().selectedItem(), "0102");

    status = 0;
    chosen = "0101";
    d.PBSTRUCT();
    ASSERT_EQ(calls.size(), 2u);
    // OK takes over the item named in "OZ" and brings the view in line with the tree. The import
    // was already lost with the cancelled call, so 0102 is gone here too.
    EXPECT_EQ(d.tv().selectedItem(), "0101");
    EXPECT_FALSE(d.tv().hasItem("0102"));
    EXPECT_FALSE(browseEnabled(d));
}

// No link is stored in this test, and the queued OK answers the one message that the constructor
// shows.
TEST_F(RevitImportDialogTest, WithoutSettingsTheDialogIsNotShown) {
    gt::queueAnswer(gui::IDOK);
    BMIMPORTREVITDIALOG d(nullptr, true);
    EXPECT_EQ(d._XSIRC, -1);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

// Each write of OK fails in turn, as a disk that fills there and as one I/O
// error: the structure stays wholly as it was or wholly imported, the dialog
// stays open, and the box names the file and why.
TEST_F(RevitImportDialogTest, EveryWriteOfOkFailsInTurnAndTheStructureIsWhollyOldOrWhollyNew) {
    storeLink("0101");
    // The structure's index is built on the first opening, as in every project.
    { BMIMPORTREVITDIALOG opened(nullptr, true); }
    // The index must exist before the loop starts, or building it would be counted among the
    // writes of OK.
    ASSERT_TRUE(std::filesystem::exists(project() + "/OXOBSIX1.NTX"));
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project(), error, onwards, [&] {
            // Each run starts without the boxes and queued answers of the one before, so box
            // positions and answers fit this run alone.
            gt::reset();
            gt::setActive(true);
            // Boxes of later failed writes (the exchange file) are answered OK.
            gt::setFailureHandler([](const std::string&) {});
            // The tree comes from the table put back, not from the last run.
            dm_.RESETESOBS();
            BMIMPORTREVITDIALOG d(nullptr, true);
            // A dialog that cannot be opened or has no building is reported as a failed run with
            // its boxes, not as a failed check.
            if (d._XSIRC == -1 || !d.tv().selectItem("01"))
                return testsupport::RunAnswer{false, "the dialog did not open" + testsupport::boxesSince(0)};
            d.TREEVIEWSELECTIONCHANGED();
            importInto(d);
            // Taken after the import, so that only boxes shown by OK are examined for the file
            // name and the reason.
            const std::size_t shown = gt::shownBoxes().size();
            gt::queueAnswer(gui::IDOK);
            d.PBOK();
            testsupport::RunAnswer a;
            a.ok = d.isEnded() && d._XSIRC == 0;
            a.box = testsupport::boxesSince(shown);
            // A run counts as successful only if the closing reminder appeared as well.
            if (a.ok && a.box.find("Gebaeudezuorndung") == std::string::npos) a.ok = false;
            return a;
        });
        testsupport::printFaultLoop("room import", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that passes because hardly any write was made to fail.
        EXPECT_GT(counts.failedCalls, 3);
        // One sum covers four outcomes that must not occur, among them a run that reports success
        // although a write failed.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

}  // namespace
}  // namespace tamo::drawings

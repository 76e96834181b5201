// "> CAD" of the visualisation dialog against the CAD simulator: the request
// file on the symbol library's preview layer, the start of AutoCAD through
// its start script when no AutoCAD window is found, and the module load and
// open command through DDE when one is.
#include "editions/cadvis/rvvisdialog.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "classification/oyob.h"
#include "data/tablechecks.h"
#include "ox_c2.h"
#include "platform/automation/window.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "symbols/tests/placefixture.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::editions;

namespace {

std::string rvVisHandOverText(const std::string& dwg, const std::string& word, const std::string& handle) {
    return "[HANDLE]\r\n" + dwg + "\r\n" + word + "\r\n" + handle + "\r\n[ENDOBJECT]\r\n";
}

// A file that does not exist reads as an empty text, so the waiting loops may poll it before the
// CAD script has created it.
std::string rvVisHandOverRead(const std::filesystem::path& file) { return fs::readFile(file).value_or(""); }

// Pressing PBOK leaves traces in several places, and the tests check them together: the request
// file with layer and handles, the exchange data read through the simulator's readAnswer, and then
// either the start script with a line in started.txt or the DDE commands.
class RvVisHandOverTest : public symbols::testing::PlaceDialogFixture {
protected:
    void SetUp() override {
        if (const char* t = std::getenv("TEMP")) oldTemp_ = t;
        PlaceDialogFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the code below would run on a half-built project.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data::CHECK_PLAN_LIS(project()));
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        // Type IN with the numbers 1 and 2 makes the drawings IN-0001 and IN-0002 known to the
        // project, the same names that fill uses.
        for (int nr : {1, 2}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", "IN"));
            EXPECT_TRUE(t.putNumber("NR", nr));
            ASSERT_TRUE(t.commit());
        }
        t.close();
        // The records were appended with only the table open, so an index left from before would
        // not contain them.
        std::filesystem::remove(project() + "/PLAN_LIS.NTX");
        // The CAD program: a script recording its start.
        fakeCad_ = dir_ / "fakecad.sh";
        // The script appends one line with its arguments at each start, so the number of line ends
        // is the number of CAD starts.
        started_ = dir_ / "started.txt";
        // The record's path comes beside the script, never inside its text:
        // the folder's name may hold blanks and quotes.
        std::ofstream(fakeCad_) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(fakeCad_, std::filesystem::perms::owner_all);
        useCad("16", "0");
        // Leftovers are removed so that a file found later was written by the test itself.
        std::filesystem::remove(startScript());
        std::filesystem::remove(requestFile());
    }
    void TearDown() override {
        PlaceDialogFixture::TearDown();
        // The fixture's temporary folder is gone; later tests of this
        // program find the one they started with.
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    // The order matters: the values are written first, then the profile cache is dropped, and only
    // then does SETUP read the settings again. A test can thus change the CAD version halfway
    // through.
    void useCad(const std::string& version, const std::string& lt) {
        EXPECT_TRUE(profile::writeString(iniFile(), "CAD", "CADEXE", fakeCad_.string()));
        EXPECT_TRUE(profile::writeString(iniFile(), "CAD", "Version", version));
        EXPECT_TRUE(profile::writeString(iniFile(), "CAD", "LT", lt));
        profile::clearCache();
        ole_->SETUP();
    }
    void fill(RVVIS& vis) {
        vis.ADDVISDATA(rvVisHandOverText("IN-0001", "oxISym", "2F4") + rvVisHandOverText("IN-0001", "oxISym", "2F9") +
                       rvVisHandOverText("IN-0002", "oxISym", "300"));
        vis.SORT();
    }
    static std::filesystem::path startScript() { return fs::exchangeFolder() / "OXSTART.SCR"; }
    static std::filesystem::path requestFile() { return rvVisFile(); }
    std::string drawingFile() const { return project() + "/IN-0001.DWG"; }
    // The drawing is IN-0001 because it is the one selected when the dialog opens.
    std::vector<std::string> request() const { return {"_OXOPEN", drawingFile(), "oxrVVis"}; }

    std::filesystem::path fakeCad_, started_;
    std::optional<std::string> oldTemp_;
};

}  // namespace

TEST_F(RvVisHandOverTest, RequestFileOnThePreviewLayer) {
    library();
    RVVIS vis;
    fill(vis);
    // Points are put into one data set by hand, since the records of fill carry handles only. The
    // file's [POINTS] section comes from this.
    vis.SEEKDATASET("IN-0001", "oxISym", "-")->_XAPOINTS = {"1,2,0"};
    QWidget caller;
    ASSERT_TRUE(vis.WRITEIPCDATA("IN-0001", &caller, false));
    auto* lib = symbols::documentLibrary();
    ASSERT_TRUE(lib);
    // Handles and points are each preceded by their number: 2, then 2F4 and 2F9. Handle 300 is
    // absent because it belongs to IN-0002.
    EXPECT_EQ(rvVisHandOverRead(requestFile()),
              "[CLIENT]\r\n" + std::to_string(app::handleOf(&caller)) + "\r\n0\r\n[ENDOBJECT]\r\n[LAYER]\r\n" +
                  "E-LICHT-2\r\nabc\r\n[ENDOBJECT]\r\n[HANDLES]\r\n2\r\n2F4\r\n2F9\r\n[ENDOBJECT]\r\n"
                  "[POINTS]\r\n1\r\n1,2,0\r\n[ENDOBJECT]\r\n");
    EXPECT_TRUE(gui::test::shownBoxes().empty());

    // A folder standing where the file goes: no success, the user is told.
    std::filesystem::remove(requestFile());
    // A folder of the same name makes the writing fail whatever rights the test's user has, which
    // a write-protected file would not do for root.
    std::filesystem::create_directories(requestFile());
    // Answers are queued before the call, because the box comes up inside it.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(vis.WRITEIPCDATA("IN-0001", &caller, false));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(requestFile().string()), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    // "> CAD" then hands nothing over.
    std::filesystem::remove(startScript());
    RVVISDIALOG d(nullptr, false, vis);
    gui::test::queueAnswer(gui::IDOK);
    d.press("PBOK");
    EXPECT_FALSE(std::filesystem::exists(startScript()));
    // The exchange data must not hold the request either, so the failed request file stopped the
    // hand-over before that step.
    EXPECT_NE(sim_->readAnswer().parameters, request());
    // The dialog stays open, so the user can try again once the cause is gone.
    EXPECT_FALSE(d.isEnded());
}

TEST_F(RvVisHandOverTest, WithoutThePreviewLayerNothingIsWritten) {
    // The argument false sets up a library that lacks the preview layer.
    library(false);
    struct Case {
        const char* why;
        bool documentManager;
    } cases[] = {{"library without the preview layer", true}, {"no symbol library at all", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the boxes of the case before, so that the count of one below belongs to this case
        // alone.
        gui::test::reset();
        gui::test::setActive(true);
        // Without a document manager there is no symbol library to ask. The user gets the same
        // message as for a missing layer.
        if (!c.documentManager) objects::installDocManager(nullptr);
        RVVIS vis;
        fill(vis);
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_FALSE(vis.WRITEIPCDATA("IN-0001", nullptr, true));
        EXPECT_FALSE(std::filesystem::exists(requestFile()));
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "tamoCAD-Layer nicht konfiguriert: E__VORANSICHT");
        // Puts the fixture's manager back for whatever runs next.
        objects::installDocManager(docs_.get());
    }
}

TEST_F(RvVisHandOverTest, WithoutAnAutocadWindowTheStartScriptOpensTheDrawing) {
    library();
    // The version chooses the module to load: 16 gives ox4r2k4, 15 gives ox4r2k. With LT set to 1
    // the load line is left out even for version 16, and only the open command remains.
    struct Case {
        const char* version;
        const char* lt;
        const char* script;
    } cases[] = {
        {"16", "0", "(load \"ox4r2k4\")\r\noxMDIOpen\r\n"},
        {"15", "0", "(load \"ox4r2k\")\r\noxMDIOpen\r\n"},
        {"16", "1", "oxMDIOpen\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        useCad(c.version, c.lt);
        // Without this, the wait below would be satisfied at once by the line of the previous
        // case.
        std::filesystem::remove(started_);
        RVVIS vis;
        fill(vis);
        RVVISDIALOG d(nullptr, false, vis);
        d.press("PBOK");
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d.lastDrawing(), "IN-0001");
        EXPECT_EQ(rvVisHandOverRead(startScript()), c.script);
        const auto a = sim_->readAnswer();
        // The exchange data still holds the call as it was placed; the started script only records
        // its arguments and answers nothing.
        EXPECT_EQ(a.status, "CALL_INITIAL");
        EXPECT_EQ(a.parameters, request());
        // The client in the request file is the dialog's own window.
        EXPECT_NE(rvVisHandOverRead(requestFile()).find("[CLIENT]\r\n" + std::to_string(app::handleOf(d.window()))),
                  std::string::npos);
        // The CAD program runs as a process of its own, so its record appears some time after
        // PBOK. Waiting for the line end avoids comparing a half-written line.
        automation::processEventsUntil([&] { return rvVisHandOverRead(started_).ends_with("\n"); }, 3000);
        // The script is passed after /b without its .SCR extension.
        EXPECT_EQ(rvVisHandOverRead(started_), "/b " + (fs::exchangeFolder() / "OXSTART").string() + "\n");
    }
}

// Each call of the file layer fails in turn during "> CAD" without an AutoCAD
// window, as a full disk and as one I/O error: no CAD program starts without
// its start script, and the box names the file that failed and why.
TEST_F(RvVisHandOverTest, AFailedWriteStartsNoCadAndSaysWhy) {
    library();
    // Counts the finished lines in started.txt, which gives the starts so far across all rounds.
    const auto starts = [&] {
        const std::string text = rvVisHandOverRead(started_);
        return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    };
    // A first hand-over with room opens the library, so that the faults meet
    // the writes of the hand-over.
    {
        RVVIS vis;
        fill(vis);
        RVVISDIALOG d(nullptr, false, vis);
        d.press("PBOK");
        ASSERT_TRUE(gui::test::shownBoxes().empty());
    }
    automation::processEventsUntil([&] { return starts() >= 1; }, 3000);
    // Start count that should hold after each round. The first hand-over is already in it.
    long expected = starts(), failed = 0;
    std::string wrong;
    // For each fault mode, n names the call that fails. The loop normally ends at the first n
    // beyond the last call made, where no fault occurs; 100 is only an upper limit.
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            // A script left by an earlier round must not pass for one written in this round.
            std::filesystem::remove(startScript());
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                RVVIS vis;
                fill(vis);
                RVVISDIALOG d(nullptr, false, vis);
                // Armed after the dialog is built, so n counts the file calls made from pressing
                // PBOK onwards.
                arm();
                d.press("PBOK");
                return gui::test::shownBoxes().empty();
            });
            // A round can succeed in spite of its fault, and then a CAD start is due as well.
            if (run.ok) ++expected;
            // The first wait gives a due start time to arrive; the second watches 200 ms for one
            // too many. With 5 expected after a failure, the first returns at once, and a sixth
            // line during the second is reported.
            automation::processEventsUntil([&] { return starts() >= expected; }, 3000);
            automation::processEventsUntil([&] { return starts() > expected; }, 200);
            const std::string at = "at call " + std::to_string(n) + ": ";
            if (starts() != expected) wrong += at + "a CAD program started as the hand-over failed: " + run.said + "\n";
            // Takes over the real count, so one surplus start is reported once and not again in
            // every later round.
            expected = starts();
            // No fault was met, so n lies beyond the last call. This round must have succeeded,
            // and it ends the mode.
            if (!run.faulted) {
                if (!run.ok) wrong += "no hand-over without a fault: " + run.said + "\n";
                break;
            }
            if (run.ok) continue;
            ++failed;
            // The box must show both the folder of the file and the reason that belongs to the
            // injected error.
            if (run.said.find(fs::exchangeFolder().string()) == std::string::npos ||
                run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no file or reason: " + run.said + "\n";
        }
    // Failures are collected as text, so one run lists all the calls that went wrong instead of
    // stopping at the first.
    EXPECT_EQ(wrong, "");
    // Guards against a loop that passes because hardly any fault reached the hand-over.
    EXPECT_GT(failed, 2);
}

// Each call of the file layer fails in turn as "> CAD" opens the symbol
// library first, as a full disk and as one I/O error: the box names the file
// and why (never a layer not configured), and the next "> CAD" with room
// opens the library and hands over.
TEST_F(RvVisHandOverTest, ALibraryTheDiskDidNotLetOpenIsSaidAndOpenedNextTime) {
    library();
    const auto handOver = [&] {
        RVVIS vis;
        fill(vis);
        RVVISDIALOG d(nullptr, false, vis);
        d.press("PBOK");
        return gui::test::shownBoxes().empty();
    };
    long failed = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            // Drops the open library and removes an index file, so that each round has to open the
            // library and build that index anew under the fault.
            docs_->RESETSL();
            std::filesystem::remove(classification::itemIndexFile(master() + "/OXSLGR.DBF"));
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // Armed before the dialog is built, so that the opening of the library falls under
                // the counted calls wherever it happens.
                arm();
                return handOver();
            });
            const std::string at = "at call " + std::to_string(n) + ": ";
            if (run.said.find("nicht konfiguriert") != std::string::npos)
                wrong += at + "said not configured: " + run.said + "\n";
            if (!run.ok) {
                ++failed;
                if (run.said.find(app::writeFailureReason(error)) == std::string::npos)
                    wrong += at + "the box names no reason: " + run.said + "\n";
            }
            // Call 100000 is never reached, so this round runs without a fault but through the
            // same helper, which also gives the text of the boxes.
            const auto again = testsupport::runWithFailedCall(error, onwards, 100000,
                                                              [&](const auto&) { return handOver(); });
            if (!again.ok) wrong += at + "no hand-over with room again: " + again.said + "\n";
            // Leaves the loop only after the repeat has been checked for this round too.
            if (!run.faulted) break;
        }
    EXPECT_EQ(wrong, "");
    EXPECT_GT(failed, 0);
}

TEST_F(RvVisHandOverTest, WithAnAutocadWindowTheModuleLoadsAndTheOpenCommandGoesThroughDde) {
    library();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
    // Started after the bus address is set, so that the DDE side finds the test's bus and not that
    // of the desktop session.
    oxDDEStart();
    // The simulated AutoCAD gets a connection of its own and so appears as a separate program on
    // the bus.
    auto acadBus = automation::Bus::connect(bus_.address(), "rvvisacad");
    cadsim::CadSim acad(acadBus, 6002, "AutoCAD 2004 - [IN-0001.dwg]", "AfxFrame");
    ASSERT_TRUE(acad.start());
    // The service name carries r16, matching version 16 from SetUp.
    ASSERT_TRUE(acad.serveDde("AutoCAD.r16.DDE", "System"));
    RVVIS vis;
    fill(vis);
    RVVISDIALOG d(nullptr, false, vis);
    d.press("PBOK");
    EXPECT_FALSE(d.isEnded());
    // With a running AutoCAD no start script may be written.
    EXPECT_FALSE(std::filesystem::exists(startScript()));
    const auto commands = acad.ddeCommands();
    // One command loads the module and one opens the drawing, in this order. The count is fatal
    // because both are indexed below.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NE(commands[0].find("(load "), std::string::npos) << commands[0];
    EXPECT_EQ(commands[1], "AutoCAD.r16.DDE|System|[^3^3oxMDIOpen^13]");
    const auto a = acad.readAnswer();
    EXPECT_EQ(a.status, "CALL_INITIAL");
    EXPECT_EQ(a.parameters, request());
    // The dialog stays for the next drawing.
    auto& lv = d.get<app::OXLV>("LVDWGS");
    lv.DESELECTALL();
    lv.SELECTITEM(2);
    d.DISPATCHLVS("LVDWGS");
    d.press("PBOK");
    EXPECT_EQ(d.lastDrawing(), "IN-0002");
    // Two commands for each hand-over: the module is loaded again for the second drawing.
    EXPECT_EQ(acad.ddeCommands().size(), 4u);
    oxDDEStop();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(RvVisHandOverTest, AnExchangeFileThatCannotBeWrittenStartsNothing) {
    library();
    // The name must be free before a folder can take its place.
    std::filesystem::remove(app::exchangeFilePath());
    std::filesystem::create_directories(app::exchangeFilePath());
    RVVIS vis;
    fill(vis);
    RVVISDIALOG d(nullptr, false, vis);
    gui::test::queueAnswer(gui::IDOK);
    d.press("PBOK");
    // The exchange data comes before the start: when it cannot be written, not even the start
    // script appears.
    EXPECT_FALSE(std::filesystem::exists(startScript()));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(app::exchangeFilePath()), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    EXPECT_FALSE(d.isEnded());
    // Removes the folder again, so that the exchange file can be written afterwards.
    std::filesystem::remove(app::exchangeFilePath());
}

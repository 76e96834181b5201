// The automation server as the CAD side calls it over the bus: settings it
// assigns and the answers of its methods.
#include "cadlink/tamocadole.h"

#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "cadlink/tests/cadlink_testenv.h"
#include "platform/automation/mvltole.h"
#include "platform/gui/application.h"
#include "testsupport/testsupport.h"

#include <fstream>

namespace tamo::cadlink {
namespace {

namespace m = automation::mvltole;

// Runs the server and its caller on two connections of one private bus, program_ for the server
// and cad_ for the calls, so a request crosses the bus before a test reads the result directly
// from ole_. Each test starts with a newly registered server and an empty temporary ini folder.
class OleServer : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        ASSERT_TRUE(bus_.running()) << bus_.error();
        cadlink_test::connectPair(bus_, "ole", program_, cad_);
        // The ini directory belongs to the whole process, so the old value is kept here for
        // TearDown to put back; otherwise later tests would look in this test's temporary folder.
        oldIni_ = app::iniDirectory();
        app::setIniDirectory(tmp_.path().string());
        ole_ = std::make_unique<TAMOCADOLE>("MVLT.INI", "LOCAL");
        ASSERT_TRUE(ole_->registerServer(program_));
    }
    void TearDown() override {
        // ole_ can be null here: gtest runs TearDown even after a failed assertion in SetUp, and
        // one test destroys the server itself.
        if (ole_) ole_->unregisterServer();
        ole_.reset();
        app::setIniDirectory(oldIni_);
    }
    // The expectations are not fatal, so after a timeout or an error reply the results are still
    // returned and the test goes on; a caller that needs an answer has to check for it or use
    // at(0).
    automation::Values call(const std::string& method, const automation::Values& args) {
        auto c = automation::callMethod(cad_, m::kService, m::kPath, m::kInterface, method, args);
        EXPECT_TRUE(c.wait(10000)) << method;
        EXPECT_FALSE(c.isError()) << method << ": " << c.errorText();
        return c.results();
    }

    testsupport::TempFolder tmp_{"tamo-oleserver"};
    // Members are destroyed in reverse order, so the server goes before the connections it is
    // registered on, and those go before the bus.
    automation::PrivateBus bus_{false};
    automation::Bus program_, cad_;
    std::unique_ptr<TAMOCADOLE> ole_;
    std::string oldIni_;
};

TEST_F(OleServer, TheCadSystemAssignedIsTheOneKept) {
    // The 0 comes after a 2, so a server that took zero for "not set" and kept the old value would
    // fail.
    for (const std::int32_t system : {2, 0, 7}) {
        call("SetsiCADSystem", {system});
        EXPECT_EQ(ole_->SICADSYSTEM(), system);
    }
}

// A number rounded to the setup's two decimals; anything not wholly a number
// gets an empty answer.
TEST_F(OleServer, RoundAnswersOnlyForAWholeNumber) {
    // Trailing zeros are dropped, so -1.004 becomes -1 and not -1.00. The last three cases show
    // that a valid number at the start or end is not enough, and that a leading blank is not
    // trimmed.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"2.345", "2.35"}, {"-1.004", "-1"}, {"12", "12"}, {"", ""}, {"2.5x", ""}, {"x2", ""}, {" 3", ""}};
    for (const auto& c : cases) {
        const automation::Values out = call("Round", {std::string(c.in)});
        // A rejected text still gives one result, an empty text, not an empty result list; the
        // size is asserted before out[0] is read.
        ASSERT_EQ(out.size(), 1u) << c.in;
        EXPECT_EQ(automation::toText(out[0]), c.out) << "'" << c.in << "'";
    }
}

// The drawing methods hand the drawing the CAD side names to the drawing services.
TEST_F(OleServer, DrawingMethodsPassTheDrawingNamed) {
    // Logs the calls in one list, in order of arrival; the comma expression records the call and
    // then answers true.
    struct Recording : DrawingServices {
        bool OPENDWG(const std::string& d) override { return calls.push_back("open " + d), true; }
        bool CLOSEDWG(const std::string& d) override { return calls.push_back("close " + d), true; }
        void CLOSEDWGS(const std::string& d) override { calls.push_back("close all but " + d); }
        std::vector<std::string> calls;
    };
    auto rec = std::make_unique<Recording>();
    // The reference is taken before ownership moves to the server. The object stays at the same
    // address, so r can be read for as long as the server keeps it.
    Recording& r = *rec;
    ole_->setDrawingServices(std::move(rec));
    EXPECT_EQ(automation::toText(call("OpenDWG", {std::string("E01.dwg")}).at(0)), "true");
    EXPECT_EQ(automation::toText(call("CloseDWG", {std::string("E02.dwg")}).at(0)), "true");
    call("CloseDWGS", {std::string("E03.dwg")});
    // Comparing the whole list also checks the order, and that no call reached a second method,
    // such as CloseDWGS ending in CLOSEDWG.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"open E01.dwg", "close E02.dwg", "close all but E03.dwg"}));
}

// The package folders of the project, as the defaults object answers the CAD side.
TEST_F(OleServer, PackageFoldersOfTheProjectReachTheCadSide) {
    const auto project = tmp_.path() / "proj";
    std::filesystem::create_directories(project);
    std::ofstream(project / "TPX.INI") << "[TPX]\r\nILIB=PKG1\r\nVERT=BOARDS\r\nEIB=BUS\r\nCABLE=CAB\r\n";
    const auto defaults = [&](const std::string& method, const automation::Values& args) {
        auto c = automation::callMethod(cad_, m::kService, m::kDefaultsPath, m::kDefaultsInterface, method, args);
        EXPECT_TRUE(c.wait(10000)) << method;
        EXPECT_FALSE(c.isError()) << method << ": " << c.errorText();
        return c.results().empty() ? std::string("<none>") : automation::toText(c.results()[0]);
    };
    // Must come before the folder queries: they pass no arguments and so depend on the project set
    // here.
    EXPECT_EQ(defaults("TPXSet", {project.string()}), "true");
    // Each expected folder is this root, the name from TPX.INI and a fixed subfolder: VERT=BOARDS
    // gives BOARDS/DB for TPXGetV_DB.
    const std::string tpx = ole_->CDATA() + "/TPX/";
    const struct {
        const char* method;
        std::string folder;
    } cases[] = {
        {"TPXGetILIB_DB", tpx + "PKG1/DB"},
        {"TPXGetILIB_ILIB", tpx + "PKG1/CAD_ILIB"},
        {"TPXGetV_DB", tpx + "BOARDS/DB"},
        {"TPXGetV_1P", tpx + "BOARDS/AC_Schaltbilder_1P"},
        {"TPXGetV_3P", tpx + "BOARDS/AC_Schaltbilder_3P"},
        {"TPXGet_EIB", tpx + "BUS/DB"},
        {"TPXGet_CABLE", tpx + "CAB/DB"},
    };
    for (const auto& c : cases) EXPECT_EQ(defaults(c.method, {}), c.folder) << c.method;
}

TEST_F(OleServer, TheDatabasePathSwitchAssignedIsTheOneKept) {
    // Switching off and on again catches a setter that can only turn the value on.
    for (const bool on : {true, false, true}) {
        call("SetlDBPath", {on});
        EXPECT_EQ(ole_->LDBPATH(), on);
    }
}

// With the debug messages on, a timer the CAD side starts is one it can stop.
TEST_F(OleServer, APerformanceTimerStartedIsOneThatStops) {
    // The fixture's server is destroyed first, because its replacement registers on the same
    // connection.
    ole_.reset();
    std::ofstream(tmp_.path() / "MVLT.INI") << "[DEBUG]\r\nDebugMsg=1\r\n";
    ole_ = std::make_unique<TAMOCADOLE>("MVLT.INI", "LOCAL");
    ASSERT_TRUE(ole_->registerServer(program_));
    app::setIniDirectory(tmp_.path().string());
    ole_->SETUP();
    ASSERT_TRUE(ole_->LDEBUGMSG());
    // Stopping a timer that was never started answers false, which shows that the true after the
    // start is due to the start.
    EXPECT_EQ(automation::toText(call("PfTestStop", {std::string("Plot")}).at(0)), "false");
    EXPECT_EQ(automation::toText(call("PFTestStart", {std::string("Plot")}).at(0)), "true");
    EXPECT_EQ(automation::toText(call("PfTestStop", {std::string("Plot")}).at(0)), "true");
}

// A server given up keeps no claim to the name: the one that took it over
// stays reachable when the first is gone.
TEST_F(OleServer, AServerGivenUpLeavesTheNameToItsSuccessor) {
    ole_->unregisterServer();
    TAMOCADOLE next("MVLT.INI", "LOCAL");
    ASSERT_TRUE(next.registerServer(program_));
    // The old object is destroyed only after its successor has registered, so this fails if its
    // destructor gives up the name a second time.
    ole_.reset();
    ASSERT_TRUE(next.serving());
    call("SetsiCADSystem", {std::int32_t{3}});
    EXPECT_EQ(next.SICADSYSTEM(), 3);
    next.unregisterServer();
}

}  // namespace
}  // namespace tamo::cadlink

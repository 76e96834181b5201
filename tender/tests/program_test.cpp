// The built program, started on a private bus in a laid-out installation and
// driven by the CAD simulator: switching to a new empty project folder runs
// the project check, which creates the revision list and the settings table.
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/automation/bus.h"
#include "platform/automation/privatebus.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace tamo;
namespace stdfs = std::filesystem;

namespace {

// A std::string instead of the bare macro, so that kBuild + "/tamocad" concatenates.
const std::string kBuild = TAMO_BINARY_DIR;

class ProgramRun : public ::testing::TestWithParam<const char*> {};

// Starts tamocad of the given edition in `root` and switches it to `project`
// through the simulator; the program is ended again afterwards.
void runProgram(const stdfs::path& root, const std::string& edition, const stdfs::path& project) {
    // The folder tree has to stand before anything is put in it: the program and MVLT.INI go under
    // program, the tables under data/METADATA, and temp serves as TEMP for both processes.
    const stdfs::path program = root / "program", data = root / "data", temp = root / "temp";
    for (const auto& d : {program / "SERVERAPP" / "BIN", program / "SERVERAPP" / "RES", data / "METADATA",
                          root / "projects", root / "home", temp})
        stdfs::create_directories(d);
    // The child gets this folder as XDG_RUNTIME_DIR too, and that directory has to be accessible
    // to its owner alone; replace drops the group and other bits the umask left.
    stdfs::permissions(temp, stdfs::perms::owner_all, stdfs::perm_options::replace);
    stdfs::copy_file(kBuild + "/tamocad", program / "tamocad");
    // Edition DE gives DE_DIRECTORY_NET. The same name heads the INI section and goes to the
    // simulator as directorySection, so both are taken from this one string.
    const std::string section = edition + "_DIRECTORY_NET";
    testsupport::writeAll(program / "MVLT.INI", "[" + section + "]\r\nPROJECTS=" + (root / "projects").string() +
                                                    "\r\n[MVLT Settings]\r\nDBSep=0\r\n[Login]\r\nSTATIONID=TEST\r\n");
    // Master data as the installation has it.
    QProcess mk;
    mk.start(QString::fromStdString(kBuild + "/tools/mkmasterdata/mkmasterdata"),
             {QString::fromStdString(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata"),
              QString::fromStdString((data / "METADATA").string())});
    // ASSERT_ needs a function returning void and on failure leaves runProgram alone; the test
    // body then goes on to its own assertions.
    ASSERT_TRUE(mk.waitForFinished(60000));
    ASSERT_EQ(mk.exitCode(), 0) << mk.readAllStandardError().toStdString();
    {
        // The braces destroy the table object before the program is started on the same folder.
        dbf::Table cable;
        ASSERT_TRUE(cable.create((data / "METADATA" / "CABLE.DBF").string(), {{"NAME", 'C', 20, 0}}));
    }

    ::setenv("TEMP", temp.c_str(), 1);
    // One bus for both sides: the simulator connects to its address here, and the child is pointed
    // to it through DBUS_SESSION_BUS_ADDRESS.
    automation::PrivateBus bus(false);
    ASSERT_TRUE(bus.running()) << bus.error();
    cadsim::CadSim sim(automation::Bus::connect(bus.address(), "cadsim"));
    ASSERT_TRUE(sim.start());
    cadsim::Startup startup;
    startup.edition = edition;
    startup.directorySection = section;
    startup.directories = {{"BIN", program.string()}, {"DATA", data.string()}, {"HOMEPREFS", (root / "home").string()}};
    ASSERT_TRUE(sim.writeStartup(startup));

    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.address()));
    env.insert("TEMP", QString::fromStdString(temp.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAMO_GUI_LIVE", "1");
    p.setProcessEnvironment(env);
    // Merged so that readAll() in the failure message below also holds what the program wrote to
    // stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString((program / "tamocad").string()), {});
    ASSERT_TRUE(p.waitForStarted(10000));

    // Up once it answers a property call.
    bool up = false;
    // Asks up to 100 times and gives up early once the process has ended. Between two tries the
    // predicate that stays false lets events run for the whole span.
    for (int i = 0; i < 100 && !up && p.state() == QProcess::Running; ++i) {
        automation::Call c = sim.client().property("cApplicationName");
        up = c.wait(2000) && !c.isError();
        if (!up) automation::processEventsUntil([] { return false; }, 100);
    }
    ASSERT_TRUE(up) << "state " << p.state() << " exit " << p.exitCode() << ": " << p.readAll().toStdString();

    ASSERT_TRUE(sim.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{project.string(), "", ""}));
    sim.serviceAndWait(769, 20000);
    // The check has run once both project tables are there.
    automation::processEventsUntil(
        [&] { return stdfs::exists(project / "KXREVS.DBF") && stdfs::exists(project / "PLAN_LIS.DBF"); }, 20000);
    // The outcome is judged by the files, so the program is simply killed; the wait then collects
    // the process before p is destroyed. If the tables never came, nothing fails here: the
    // caller's checks report it.
    p.kill();
    p.waitForFinished(10000);
}

}  // namespace

TEST_P(ProgramRun, SwitchingToANewProjectCreatesTheRevisionListAndSettingsTable) {
    const std::string edition = GetParam();
    if (!stdfs::exists(kBuild + "/tamocad") || !stdfs::exists(kBuild + "/tools/mkmasterdata/mkmasterdata"))
        GTEST_SKIP() << "program not built";
    gui::ensureApplication();
    testsupport::TempFolder root("tamocad-run");
    const stdfs::path project = root.path() / "projects" / "Neu";
    stdfs::create_directories(project);
    // Reads TEMP when it is built, so it must stand before runProgram, which overwrites the
    // variable. The destructor also runs when an ASSERT_ returns early and, being declared after
    // root, before root's own.
    struct RestoreTemp {
        std::optional<std::string> old = tender_test::tempVariable();
        ~RestoreTemp() { tender_test::restoreTempVariable(old); }
    } restoreTemp;
    runProgram(root.path(), edition, project);

    const bool uk = edition == "UK";
    // KXREVS.DBF has to stay first: got[0] is checked for its own layout, while the loop from
    // index 1 expects the settings layout of the others.
    std::vector<std::string> tables = {(project / "KXREVS.DBF").string(), (project / "KXSET.DBF").string()};
    if (uk) tables.push_back((project / "PROJECT.DBF").string());
    const auto got = tender_test::readStructures(tables);
    ASSERT_EQ(got.size(), tables.size());
    // Fields are counted by the commas between them: 20 commas make 21 fields.
    EXPECT_EQ(std::count(got[0].begin(), got[0].end(), ',') + 1, 21) << got[0];
    EXPECT_NE(got[0].find("STDMT N4.2, MMT N6.2 | cp850"), std::string::npos) << got[0];
    for (std::size_t i = 1; i < got.size(); ++i) {
        EXPECT_EQ(std::count(got[i].begin(), got[i].end(), ',') + 1, 25) << got[i];
        EXPECT_TRUE(got[i].starts_with("PNR C30.0")) << got[i];
    }
    // Checked both ways: a DE run must leave no PROJECT.DBF behind.
    EXPECT_EQ(stdfs::exists(project / "PROJECT.DBF"), uk);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramRun, ::testing::Values("DE", "UK"));

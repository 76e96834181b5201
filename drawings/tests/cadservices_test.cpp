// The drawing list reached from the CAD side: the simulator selects a
// project and calls service 731 (rewrite PLAN_LIS.CAD) and 789 (reorganise),
// and closes a drawing through the automation method, whose workstation
// lock is then released under the drawing's logical name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/values/appvalues.h"
#include "shell/mainwincmds.h"
#include "shell/mainwindow.h"

#include "app/values/oysetup.h"
#include "cables/cableroutines.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "cadlink/tamocadole.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/dwgman.h"
#include "drawings/tests/dwg_fixture.h"
#include "ox_c2.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

using namespace tamo;
namespace sfs = std::filesystem;

namespace {

// Agrees to every synchronisation and notes the closed documents, so the CAD link can run without
// a real document manager.
class NoDocs : public cadlink::CadDocManager {
public:
    bool SYNC(const std::string&, const std::string&) override { return true; }
    void CLOSEDOC(const std::string& d) override { closed.push_back(d); }
    std::vector<std::string> closed;
};

// Joins folder, logical and physical name with "|", so one string comparison covers all three
// arguments of a release.
class RecordingLocks : public cadlink::CadLockManager {
public:
    void unlockDrawing(const std::string& folder, const std::string& logical, const std::string& physical) override {
        unlocked.push_back(folder + "|" + logical + "|" + physical);
    }
    std::vector<std::string> unlocked;
};

class CadServicesTest : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(install("dwgsvc", {"Demo"}));
        // Starting without a current project lets a test prove that the CAD call itself selected
        // it.
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        ASSERT_NO_FATAL_FAILURE(startCad({.dispatchTable = false}));
        cadlink::installCadLink(*ole_);
        // The program's drawing list behind the CAD link, as at start-up.
        shell::installCadShell();
        cables::installCableRoutines();
        // The CAD link is handed plain pointers to members of this fixture. TearDown clears them
        // before the members are destroyed.
        cadlink::setCadDocManager(&docs_);
        cadlink::setCadLockManager(&locks_);
        makeProject();
    }
    void TearDown() override {
        cadlink::setCadDocManager(nullptr);
        cadlink::setCadLockManager(nullptr);
        // Shell and project data were installed during set-up and are global too, so they are
        // withdrawn before the installation is removed.
        cadlink::setCadShell(nullptr);
        cadlink::setCadProjectData(nullptr);
        uninstall();
    }

    std::string project() const { return (dir_ / "Demo").string(); }

    // The sample project: drawing groups, three drawings, one CAD file.
    void makeProject() {
        // The demo installation's definition, under the name the settings
        // class reads for a release 4.3 project.
        sfs::copy_file(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata/DWGMAN.INI",
                       dir_ / "data/METADATA/DWGMAN.INI.R4.3");
        ASSERT_TRUE(data::CHECK_PLAN_LIS(project()));
        // Brings the new list to the wanted layout before rows are put in.
        data::CHECKDBFSTRUCTURE(project() + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        ASSERT_TRUE(data::CHECKKXOBS(project() + "/DWGMAN.DBF"));
        dbf::Table g;
        ASSERT_TRUE(g.open(project() + "/DWGMAN.DBF", dbf::Share::Exclusive));
        // Two drawing groups exist. The SO drawing below is filed under 77, which belongs to
        // neither, and so is the one with an unknown group.
        for (const char* oz : {"00101", "00103"}) {
            EXPECT_TRUE(g.appendBlank());
            EXPECT_TRUE(g.putString("OZ", oz));
            EXPECT_TRUE(g.commit());
        }
        g.close();
        dbf::Table t;
        // The table is opened for exclusive use and therefore closed again below, before the
        // program or left() opens it.
        ASSERT_TRUE(t.open(project() + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        struct R {
            const char* art;
            int nr;
            const char* oz;
            const char* fname;
        };
        // One row for each outcome of the reorganisation: IN-0001 has a known group and a CAD file
        // and stays, SO-0001 has an unknown group, IN-0002 has no CAD file.
        for (const R& r : {R{"IN", 1, "01", "Erdgeschoss"}, R{"SO", 1, "77", ""}, R{"IN", 2, "01", ""}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", r.art));
            EXPECT_TRUE(t.putNumber("NR", r.nr));
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("FNAME", r.fname));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The file name is in lower case while the row says "Erdgeschoss", so the drawing is kept
        // only if the names are compared without regard to case.
        std::ofstream(dir_ / "Demo/erdgeschoss.dwg") << "x";
    }

    // Gives the remaining rows as logical name and group, such as "IN-0001@01", in table order.
    std::vector<std::string> left() {
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/PLAN_LIS.DBF"));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back(drawings::GETLOGICALDWGNAME(t) + "@" + t.getString("OZ", true));
        return out;
    }

    // The request with project, drawing and type is written first, since the service takes its
    // project from there. A fatal check here leaves just this helper; the test itself goes on.
    void callFor(int service) {
        ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{project(), "Erdgeschoss.dwg", "IN"}));
        auto c = sim_->service(service);
        ASSERT_TRUE(c.wait(10000)) << "service " << service;
        ASSERT_FALSE(c.isError()) << c.errorText();
    }

    NoDocs docs_;
    RecordingLocks locks_;
};

TEST_F(CadServicesTest, DrawingNameFileOnRequestAndLockReleaseByLogicalName) {
    callFor(731);
    EXPECT_EQ(app::currentProjectDirectory(), project());
    // The rows were entered as IN 1, SO 1, IN 2 but the file lists them by type and number. A
    // drawing without a physical name stands under its logical name on both sides of the equals
    // sign.
    EXPECT_EQ(fs::readFile(project() + "/PLAN_LIS.CAD").value_or(""),
              "[ID]\r\nErdgeschoss=IN-0001\r\nIN-0002=IN-0002\r\nSO-0001=SO-0001\r\n");
    // No repair on this way: the drawing of the unknown group stays.
    EXPECT_TRUE(gui::test::shownBoxes().empty());

    // The path is in capitals, unlike row and file, and still leads to IN-0001. The release gets
    // the physical name as the CAD side spelled it, without the extension.
    auto close = sim_->client().CloseDWG(project() + "/ERDGESCHOSS.DWG");
    ASSERT_TRUE(close.wait(10000));
    ASSERT_FALSE(close.isError()) << close.errorText();
    EXPECT_EQ(locks_.unlocked, (std::vector<std::string>{project() + "|IN-0001|ERDGESCHOSS"}));
}

TEST_F(CadServicesTest, MainWindowReorganisation) {
    // No CAD request comes before this command, so the test selects the project itself.
    app::setCurrentProjectDirectory(project());
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_TRUE(shell::runMainWindowCommand("DWGMANREORGEVENT"));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Zeichnungs-Datenbank reorganisiert.");
    EXPECT_EQ(left(), (std::vector<std::string>{"IN-0001@01"}));

    // Without the definition of the drawing groups nothing is reorganised and nothing said.
    sfs::remove(dir_ / "data/METADATA/DWGMAN.INI.R4.3");
    // Forgets the box of the first run, so the check below speaks for the second run alone. The
    // command still answers true although it did nothing.
    gui::test::reset();
    EXPECT_TRUE(shell::runMainWindowCommand("DWGMANREORGEVENT"));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(CadServicesTest, ReorganisationRepairsTheListThenSaysSo) {
    gui::test::queueAnswer(gui::IDOK);
    callFor(789);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Zeichnungs-Datenbank reorganisiert.");
    // Only the drawing with its CAD file stays.
    EXPECT_EQ(left(), (std::vector<std::string>{"IN-0001@01"}));
}

}  // namespace

namespace {

// AutoCAD is played by a second simulator with its own bus connection, beside the CAD host of the
// fixture.
TEST_F(CadServicesTest, DrawingIsLoadedIntoAutoCad) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
    oxDDEStart();
    auto acadBus = automation::Bus::connect(bus_.address(), "dwgacad");
    cadsim::CadSim acad(acadBus, 6002, "AutoCAD 2004 - [E01.dwg]", "AfxFrame");
    ASSERT_TRUE(acad.start());
    ASSERT_TRUE(acad.serveDde("AutoCAD.r15.DDE", "System"));

    drawings::OXDWG d;
    // IN-0002 has a row in the list but no file on disk, and it is the file that decides.
    d._XCFULLNAMEWITHOUTEXTENSION = project() + "/IN-0002";
    EXPECT_FALSE(d.LOADINTOACAD());  // no ".DWG" file: nothing is sent
    EXPECT_TRUE(acad.ddeCommands().empty());

    d._XCFULLNAMEWITHOUTEXTENSION = project() + "/Erdgeschoss";
    // The path is given as "Erdgeschoss", but the job below carries "erdgeschoss.dwg", the name as
    // it stands on disk.
    EXPECT_TRUE(d.LOADINTOACAD(nullptr, "RO"));
    ASSERT_EQ(acad.ddeCommands().size(), 2u);
    // The DDE command merely starts oxOpen. What to open, and the "RO" passed in, travel
    // separately in the answer that is read next.
    EXPECT_EQ(acad.ddeCommands()[1], "AutoCAD.r15.DDE|System|[^3^3oxOpen^13]");
    const auto job = acad.readAnswer();
    EXPECT_EQ(job.parameters, (std::vector<std::string>{"_OXOPEN", project() + "/erdgeschoss.dwg", "RO"}));
    EXPECT_TRUE(acad.waitForWindowCall("Raise"));
    oxDDEStop();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace

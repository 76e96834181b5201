// Reaching out to the CAD hosts: the simulator publishes their windows and
// DDE services and records what arrives; a small script stands for the CAD
// program and records how it was started.
#include "cadlink/acadlink.h"

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/tests/cadlink_testenv.h"
#include "ox_c2.h"
#include "platform/automation/privatebus.h"
#include "platform/automation/window.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

#include <gtest/gtest.h>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace tamo;
using namespace tamo::cadlink;
namespace stdfs = std::filesystem;

namespace {

class Notice : public CadNotice {
public:
    void SHOW() override { ++shown; }
    void CAPTION(const std::string& t) override { caption = t; }
    int shown = 0;
    std::string caption;
};

class CadHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        ::setenv("TEMP", dir_.c_str(), 1);
        ASSERT_TRUE(bus_.running()) << bus_.error();
        cadlink_test::connectPair(bus_, "a", program_, cad_);
        oxDDEStart();
        // The CAD program: records its arguments.
        const auto script = dir_ / "fakecad.sh";
        // The record's path comes beside the script, never inside its text:
        // the folder's name may hold blanks and quotes.
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n";
        stdfs::permissions(script, stdfs::perms::owner_all);
        // A command line, as the setting holds it: a program path with blanks quoted.
        settings_.cadCommand = "\"" + script.string() + "\"";
        settings_.temp = dir_.string();
        settings_.arxName = "OX4R2K";
        settings_.acadVersion = 16;
    }
    void TearDown() override {
        oxDDEStop();
        windows_.clear();
    }
    automation::WindowPublisher& publish(std::uint32_t id, const std::string& title, const std::string& cls) {
        // One connection per window, as each program has its own.
        static int k = 0;
        auto bus = automation::Bus::connect(bus_.address(), "awin" + std::to_string(++k));
        windows_.push_back(std::make_unique<automation::WindowPublisher>(bus, id, title, cls));
        EXPECT_TRUE(windows_.back()->publish());
        return *windows_.back();
    }
    CadHostLink link() { return CadHostLink(program_, settings_); }
    std::string started() {
        const auto done = [&] {
            const auto t = fs::readFile(dir_ / "started.txt");
            return t && !t->empty() && t->back() == '\n';
        };
        automation::processEventsUntil(done, 3000);
        return fs::readFile(dir_ / "started.txt").value_or("");
    }

    automation::PrivateBus bus_{true};
    automation::Bus program_, cad_;
    std::vector<std::unique_ptr<automation::WindowPublisher>> windows_;
    CadHostSettings settings_;
    tamo::testsupport::TempFolder folder_{"acad"};
    const stdfs::path dir_ = folder_.path();
};

}  // namespace

TEST_F(CadHostTest, KeystrokesReachTheCommandWindowInOrder) {
    publish(5001, "FCAD", "FCADFRAME");
    auto& input = publish(5002, "", "FCADTEXT");
    auto l = link();
    EXPECT_EQ(l.GETFCADWINDOWHANDLE(), 5001u);
    EXPECT_EQ(l.GETFCADINPUTHANDLE(), 5002u);
    ASSERT_TRUE(l.TALKTOFCAD("LINE", true));
    automation::processEventsUntil([&] { return input.record().size() >= 6; }, 3000);
    std::vector<int> codes;
    for (const auto& r : input.record()) {
        ASSERT_EQ(r.rfind("Keys ", 0), 0u) << r;
        ASSERT_EQ(r.size(), 6u) << r;
        codes.push_back(static_cast<unsigned char>(r[5]));
    }
    EXPECT_EQ(codes, (std::vector<int>{27, 76, 73, 78, 69, 13}));
    EXPECT_TRUE(l.FOCUSFCAD());
}

TEST_F(CadHostTest, KeystrokeCadIsStartedWhenItHasNoCommandWindow) {
    Notice notice;
    EXPECT_FALSE(link().TALKTOFCAD("LINE", false));
    EXPECT_FALSE(link().FOCUSFCAD());
    EXPECT_FALSE(link().CALL_FCAD("LINE", &notice, true));
    EXPECT_EQ(notice.shown, 1);
    EXPECT_EQ(notice.caption, "Starte Zeichnungseditor ...");
    EXPECT_EQ(started(), "\n");
}

// The CAD program started for a command: its command window, open only once
// it is up, gets the command as typed, with no escape before it (the escape
// would cancel what the fresh program is starting with).
TEST_F(CadHostTest, ACadStartedForACommandGetsItWithoutEscape) {
    settings_.startupDelay = 1;
    automation::WindowPublisher* input = nullptr;
    QTimer::singleShot(200, [&] {
        publish(5001, "FCAD", "FCADFRAME");
        input = &publish(5002, "", "FCADTEXT");
    });
    Notice notice;
    EXPECT_TRUE(link().CALL_FCAD("LINE", &notice, true));
    EXPECT_EQ(notice.shown, 1);
    EXPECT_EQ(notice.caption, "Starte Zeichnungseditor ...");
    EXPECT_EQ(started(), "\n");
    ASSERT_NE(input, nullptr);
    automation::processEventsUntil([&] { return input->record().size() >= 5; }, 3000);
    std::vector<int> codes;
    for (const auto& r : input->record()) codes.push_back(r.size() == 6 ? static_cast<unsigned char>(r[5]) : -1);
    EXPECT_EQ(codes, (std::vector<int>{76, 73, 78, 69, 13}));
}

TEST_F(CadHostTest, AutoCadStartScriptIsWrittenAndTheStartRecorded) {
    Notice notice;
    auto l = link();
    EXPECT_EQ(l.GETACADWINDOWHANDLE(), 0u);
    ASSERT_TRUE(l.LAUNCHAUTOCAD(&notice, {"(load \"OX4R2K\")", "oxOpen"}, false));
    EXPECT_EQ(fs::readFile(dir_ / "OXSTART.SCR").value_or(""), "(load \"OX4R2K\")\r\noxOpen\r\n");
    EXPECT_EQ(notice.caption, "Starte AutoCAD ...");
    EXPECT_EQ(started(), "/b " + (dir_ / "OXSTART").string() + "\n");

    // With AutoCAD running, only a forced launch writes and starts again.
    publish(6001, "AutoCAD 2004 - [E01.dwg]", "AfxFrame");
    stdfs::remove(dir_ / "OXSTART.SCR");
    stdfs::remove(dir_ / "started.txt");
    EXPECT_FALSE(l.LAUNCHAUTOCAD(&notice, {"x"}, false));
    EXPECT_FALSE(stdfs::exists(dir_ / "OXSTART.SCR"));
    EXPECT_TRUE(l.LAUNCHAUTOCAD(&notice, {"x"}, true));
    EXPECT_EQ(fs::readFile(dir_ / "OXSTART.SCR").value_or(""), "x\r\n");
    EXPECT_FALSE(started().empty());
}

// A start script the disk does not take starts nothing: the launch fails,
// the user is not told AutoCAD is starting, no script is left.
TEST_F(CadHostTest, AStartScriptThatCannotBeWrittenStartsNothing) {
    Notice notice;
    auto l = link();
    for (const int error : {ENOSPC, EIO}) {
        fs::failCalls(error, 1, -1);
        const bool launched = l.LAUNCHAUTOCAD(&notice, {"oxOpen"}, true);
        fs::clearFault();
        EXPECT_FALSE(launched) << error;
    }
    EXPECT_EQ(notice.shown, 0);
    EXPECT_FALSE(stdfs::exists(dir_ / "OXSTART.SCR"));
    EXPECT_FALSE(stdfs::exists(dir_ / "started.txt"));
}

// Starting AutoCAD tells the user so while it comes up; a running one is
// neither started again nor announced.
TEST_F(CadHostTest, AutoCadStartedWithoutAScriptIsAnnounced) {
    Notice notice;
    auto l = link();
    bool started = false;
    ASSERT_TRUE(l.START_ACAD(&notice, started));
    EXPECT_TRUE(started);
    EXPECT_EQ(notice.shown, 1);
    EXPECT_EQ(notice.caption, "Starte AutoCAD ...");
    EXPECT_EQ(this->started(), "\n");

    publish(6001, "AutoCAD 2004 - [E01.dwg]", "AfxFrame");
    Notice again;
    ASSERT_TRUE(l.START_ACAD(&again, started));
    EXPECT_FALSE(started);
    EXPECT_EQ(again.shown, 0);
}

// The setting may hold the program's path with blanks quoted or not, with
// or without arguments of its own; each form starts the program.
TEST_F(CadHostTest, CadProgramPathWithBlanksIsStartedQuotedOrNot) {
    const auto folder = dir_ / "CAD Programme" / "Auto CAD";
    stdfs::create_directories(folder);
    const auto script = folder / "acad start.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../../started.txt\"\n";
    stdfs::permissions(script, stdfs::perms::owner_all);
    // A file named as the path's first words is no program and is passed over.
    std::ofstream(dir_ / "CAD Programme" / "Auto") << "a list, no program\n";
    const std::string start = "/b " + (dir_ / "OXSTART").string() + "\n";
    const struct {
        std::string command, started;
    } cases[] = {
        {script.string(), start},
        {script.string() + " /nologo", "/nologo " + start},
        {"\"" + script.string() + "\" /nologo", "/nologo " + start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        stdfs::remove(dir_ / "started.txt");
        settings_.cadCommand = c.command;
        EXPECT_TRUE(link().LAUNCHAUTOCAD(nullptr, {"oxOpen"}, false));
        EXPECT_EQ(started(), c.started);
    }
    // A quoted path is taken as it is: no word is joined to it.
    settings_.cadCommand = "\"" + (folder / "acad").string() + "\" start.sh";
    EXPECT_FALSE(link().LAUNCHAUTOCAD(nullptr, {"oxOpen"}, false));
}

TEST_F(CadHostTest, MissingCadProgramIsNotStarted) {
    settings_.cadCommand = (dir_ / "no-such-cad").string();
    EXPECT_FALSE(link().LAUNCHAUTOCAD(nullptr, {}, false));
    bool started = true;
    EXPECT_FALSE(link().START_ACAD(nullptr, started));
    EXPECT_FALSE(started);
}

// The link takes the CAD program, its version and module from the program's
// settings file: the module it loads is the one of that version.
TEST_F(CadHostTest, TheSettingsFileNamesTheModuleToLoad) {
    cadsim::CadSim sim(cad_, 6003, "Autodesk Architectural Desktop 2004", "AfxFrame");
    ASSERT_TRUE(sim.start());
    // A copy: the folder changes below and is put back from it.
    const std::string oldIni = app::iniDirectory();  // NOLINT(performance-unnecessary-copy-initialization)
    const struct {
        int version;
        const char* server;
        const char* module;
    } cases[] = {
        {16, "AutoCAD.r16.DDE", "OX4R2K4"}, {15, "AutoCAD.r15.DDE", "OX4R2K"}, {14, "AutoCAD.r14.DDE", "OX4R14"}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(sim.serveDde(c.server, "System"));
        std::ofstream(dir_ / "MVLT.INI") << "[CAD]\r\nVersion=" << c.version
                                         << "\r\n[MVLT Settings]\r\nStartUpDelay=3\r\n";
        app::OYSETUP setup("MVLT.INI", "LOCAL");
        app::setIniDirectory(dir_.string());
        setup.SETUP();
        app::setAppObject(&setup);
        const CadHostSettings s = CadHostSettings::fromApplication();
        CadHostLink l(program_, s);
        EXPECT_TRUE(l.LOAD_ADS_APP(nullptr));
        app::setAppObject(nullptr);
        app::setIniDirectory(oldIni);
        EXPECT_EQ(s.acadVersion, c.version);
        EXPECT_EQ(s.startupDelay, 3);
        EXPECT_EQ(s.arxName, c.module);
        expected.push_back(std::string(c.server) + "|System|[^3^3(load \"" + c.module + "\") ]");
    }
    EXPECT_EQ(sim.ddeCommands(), expected);
}

TEST_F(CadHostTest, CommandStringsGoThroughDde) {
    cadsim::CadSim sim(cad_, 6002, "Autodesk Architectural Desktop 2004", "AfxFrame");
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(sim.serveDde("AutoCAD.r16.DDE", "System"));
    auto l = link();
    EXPECT_EQ(l.GETACADWINDOWHANDLE(), 6002u);
    EXPECT_TRUE(l.LOAD_ADS_APP(nullptr));
    EXPECT_TRUE(l.ACDWGLOAD("/p/PROJ1/E01.DWG", nullptr, "X"));
    EXPECT_EQ(sim.ddeCommands(), (std::vector<std::string>{"AutoCAD.r16.DDE|System|[^3^3(load \"OX4R2K\") ]",
                                                           "AutoCAD.r16.DDE|System|[^3^3oxOpen^13]"}));
    const auto a = sim.readAnswer();
    EXPECT_EQ(a.status, "CALL_INITIAL");
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"_OXOPEN", "/p/PROJ1/E01.DWG", "X"}));

    // No server answering: still sent as far as the caller knows.
    settings_.acadVersion = 15;
    EXPECT_TRUE(link().CALL_ACAD("[^3^3oxMDIOpen^13]", nullptr));
    EXPECT_EQ(sim.ddeCommands().size(), 2u);

    // The light edition loads no module.
    settings_.lt = true;
    settings_.acadVersion = 16;
    EXPECT_TRUE(link().LOAD_ADS_APP(nullptr));
    EXPECT_EQ(sim.ddeCommands().size(), 2u);

    l.LTVBALWAYSONTOP(1, 6002);
    l.LTVBALWAYSONTOP(2, 6002);
    EXPECT_TRUE(sim.waitForWindowCall("Topmost 0"));
}

TEST(CadHostNames, DdeServiceName) {
    struct Case {
        int version;
        bool lt;
        const char* name;
    } cases[] = {{14, true, "AutoCAD.r14.DDE"},
                 {15, true, "AutoCAD LT.DDE"},
                 {16, false, "AutoCAD.r16.DDE"},
                 {15, false, "AutoCAD.r15.DDE"},
                 {17, false, "AutoCAD.r15.DDE"}};
    for (const auto& c : cases) {
        CadHostSettings s;
        s.acadVersion = c.version;
        s.lt = c.lt;
        EXPECT_EQ(CadHostLink(automation::Bus(), s).ACADDDENAME(), c.name);
    }
}

// The program at a display, as a user starts it: no answer script, its
// windows on an X server (Xvfb, started here), its main-window commands run
// from another shell with cadsim, their dialogs left open for the user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "tests/program/harness.h"
#include "testsupport/runprogram.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// An X server of its own on a display number it picks (-displayfd).
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::setpgid(0, 0);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // Empty when the server did not come up.
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The top-level windows of the display with their titles (xwininfo; in
// UTF-8, as a title naming a folder with umlauts needs).
std::string windowTree(const std::string& display, const std::string& cwd) {
    const auto r = testsupport::runProgram("/usr/bin/xwininfo", {"-root", "-tree"},
                                           {{"DISPLAY", display}, {"PATH", "/usr/bin:/bin"}, {"LC_ALL", "C.UTF-8"}},
                                           cwd, 20);
    return r.out;
}

TEST(ProgramAtDisplay, CommandFromCadsimOpensTheBillOfQuantitiesEditorForTheUser) {
    VirtualDisplay x;
    ASSERT_FALSE(x.name().empty()) << "no X server: Xvfb is missing (scripts/setup installs it) or did not start";
    Program p("display-boq");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setDisplay(x.name());
    ASSERT_TRUE(p.start(false)) << p.problem();
    const auto& l = p.layout();
    const std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"}, {"HOME", l.home()},    {"TEMP", l.temp()},
        {"LANG", "C.UTF-8"},       {"DISPLAY", x.name()}, {"DBUS_SESSION_BUS_ADDRESS", p.busAddress()},
    };
    const std::string cadsim = std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim";
    // The CAD side opens the demo project (no dialog); then the user runs the
    // (each cadsim a window of its own beside the harness's CAD window)
    // editor's command from a shell as the how-to says.
    const std::string demo = l.projects() + "/Demo";
    auto r = testsupport::runProgram(cadsim, {"service", "769", "--window", "4712", "--project", demo}, env, l.home(),
                                     60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = testsupport::runProgram(cadsim, {"command", "OXLVEVENT", "--window", "4713"}, env, l.home(), 60);
    EXPECT_FALSE(r.timedOut) << "cadsim waits for the dialog to close: " << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "command OXLVEVENT: started; its dialogs are open in the program for you to answer\n") << r.err;

    // The editor opens on the display and stays open: its picture, taken as
    // it opens, and its window among the display's.
    const std::string picture = p.pictureDir() + "/LVDIALOG.png";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stdfs::exists(picture) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(stdfs::exists(picture)) << windowTree(x.name(), l.home()) << p.errorOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string tree = windowTree(x.name(), l.home());
    EXPECT_NE(tree.find("<Angebot>\": (\"tamocad\" \"tamocad\")"), std::string::npos) << tree;
    EXPECT_NE(tree.find("MVLT Database Server - DE   [" + demo + "]"), std::string::npos) << tree;
    EXPECT_TRUE(p.running());
    // Offscreen the program says it waits for a dialog; at a display it need not.
    EXPECT_EQ(p.errorOutput().find("waiting for dialog"), std::string::npos) << p.errorOutput();
    p.keepPictures();
    // Service 790 ends the program with the editor still open.
    EXPECT_TRUE(p.end()) << p.problem();
}

}  // namespace
}  // namespace tamo::harness

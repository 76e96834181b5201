#include "platform/process/process.h"

#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using tamo::process::Process;
using tamo::process::splitCommandLine;
using tamo::testsupport::readAll;

namespace {

class ProcessTest : public ::testing::Test {
protected:
    tamo::testsupport::TempFolder tmp_{"tamo-process"};

    const fs::path dir_ = tmp_.path();
};

// Whether the pid still names a process (a zombie counts).
bool pidExists(pid_t pid)
{
    return fs::exists("/proc/" + std::to_string(pid));
}

}  // namespace

TEST_F(ProcessTest, RunsWithArgumentListAndWaits)
{
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "exit 3"}), 0);  // found in PATH
    EXPECT_TRUE(p.started());
    EXPECT_GT(p.pid(), 0);
    EXPECT_TRUE(p.wait());
    EXPECT_TRUE(WIFEXITED(p.status()));
    EXPECT_EQ(WEXITSTATUS(p.status()), 3);
    EXPECT_FALSE(p.running());
    EXPECT_FALSE(p.wait());
}

TEST_F(ProcessTest, ArgumentsReachTheProgramVerbatim)
{
    fs::path out = dir_ / "args.txt";
    Process p;
    // No shell between us and the program: $HOME, ; and quotes stay as they are.
    ASSERT_EQ(p.start("/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out.string(), "a b", "$HOME", "x;rm -rf /", ""}),
              0);
    p.wait();
    EXPECT_EQ(readAll(out), "a b\n$HOME\nx;rm -rf /\n\n");
}

TEST_F(ProcessTest, StartsInTheGivenFolder)
{
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "pwd > here.txt"}, dir_.string()), 0);
    p.wait();
    EXPECT_EQ(readAll(dir_ / "here.txt"), fs::canonical(dir_).string() + "\n");
}

TEST_F(ProcessTest, FailedStartsReportTheError)
{
    Process p;
    EXPECT_EQ(p.start("tamo-no-such-program-xyz", {}), ENOENT);
    EXPECT_FALSE(p.started());
    EXPECT_EQ(p.start((dir_ / "missing").string(), {}), ENOENT);
    EXPECT_NE(p.start("sh", {"-c", "true"}, (dir_ / "no-folder").string()), 0);
    EXPECT_FALSE(p.started());
    EXPECT_EQ(p.start("", {}), ENOENT);
    EXPECT_FALSE(p.running());
    EXPECT_FALSE(p.wait());
    EXPECT_FALSE(p.terminate());
    EXPECT_FALSE(p.kill());
}

TEST_F(ProcessTest, OwnDescriptorsAreNotInherited)
{
    int fd = ::open((dir_ / "open.txt").c_str(), O_CREAT | O_WRONLY, 0600);  // no O_CLOEXEC
    ASSERT_GE(fd, 3);
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "test -e /proc/self/fd/" + std::to_string(fd)}), 0);
    p.wait();
    ::close(fd);
    EXPECT_EQ(WEXITSTATUS(p.status()), 1);
}

TEST_F(ProcessTest, TerminateSendsSigterm)
{
    Process p;
    ASSERT_EQ(p.start("sleep", {"30"}), 0);
    EXPECT_TRUE(p.running());
    EXPECT_TRUE(p.terminate());
    p.wait();
    EXPECT_TRUE(WIFSIGNALED(p.status()));
    EXPECT_EQ(WTERMSIG(p.status()), SIGTERM);
    EXPECT_FALSE(p.terminate());

    Process q;
    ASSERT_EQ(q.start("sh", {"-c", "trap '' TERM; exec sleep 30"}), 0);
    EXPECT_TRUE(q.kill());
    q.wait();
    EXPECT_EQ(WTERMSIG(q.status()), SIGKILL);
}

TEST_F(ProcessTest, DestroyingLeavesTheChildRunningAndReapsItLater)
{
    fs::path flag = dir_ / "flag";
    pid_t pid = 0;
    {
        Process p;
        ASSERT_EQ(p.start("sh", {"-c", "while [ ! -e \"$0\" ]; do sleep 0.02; done", flag.string()}), 0);
        pid = p.pid();
    }
    EXPECT_TRUE(pidExists(pid));
    std::ofstream(flag).put('x');
    // Reaped in the background: no zombie stays behind.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pidExists(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(pidExists(pid));
}

TEST(SplitCommandLine, Cases)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog  -a   b ", {"prog", "-a", "b"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog \"\"", {"prog", ""}},
        {"prog x\"y z\"w", {"prog", "xy zw"}},
        {"prog\t-a", {"prog", "-a"}},
        {"prog 'a b'", {"prog", "'a", "b'"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.words) << c.line;
}

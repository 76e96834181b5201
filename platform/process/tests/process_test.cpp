#include "platform/process/process.h"

#include <gtest/gtest.h>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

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
bool pidExists(pid_t pid) { return fs::exists("/proc/" + std::to_string(pid)); }

}  // namespace

TEST_F(ProcessTest, RunsWithArgumentListAndWaits) {
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "exit 3"}), 0);  // found in PATH
    EXPECT_TRUE(p.started());
    EXPECT_GT(p.pid(), 0);
    EXPECT_TRUE(p.wait());
    EXPECT_TRUE(WIFEXITED(p.status()));
    EXPECT_EQ(WEXITSTATUS(p.status()), 3);
    EXPECT_FALSE(p.running());
    EXPECT_FALSE(p.wait());
    EXPECT_EQ(WEXITSTATUS(p.status()), 3) << "looking again lost the exit status";
}

// The process moved to another handle is that handle's alone: the one it
// left can neither stop it nor take its end.
// A program started again and again, as a long session does, keeps
// nothing of the earlier starts in memory.
TEST_F(ProcessTest, StartingProgramsAgainAndAgainKeepsNoMemory) {
    const auto startOnce = [&] {
        Process p;
        ASSERT_EQ(p.start("sh", {"-c", "exit 0"}, dir_.string()), 0);
        ASSERT_TRUE(p.wait());
    };
    startOnce();
    const std::size_t before = ::mallinfo2().uordblks;
    for (int i = 0; i < 100; ++i) startOnce();
    const std::size_t after = ::mallinfo2().uordblks;
    EXPECT_LT(after > before ? after - before : 0, 2048u);
}

TEST_F(ProcessTest, AMoveAssignedProcessBelongsToItsNewHandle) {
    Process a, b;
    ASSERT_EQ(a.start("sleep", {"30"}), 0);
    const pid_t pid = a.pid();
    b = std::move(a);
    EXPECT_EQ(b.pid(), pid);
    EXPECT_FALSE(a.started());  // NOLINT(bugprone-use-after-move): a moved-from handle holds nothing
    EXPECT_FALSE(a.running());
    EXPECT_FALSE(a.terminate());
    EXPECT_FALSE(a.kill());
    EXPECT_FALSE(a.wait());
    EXPECT_TRUE(b.running());
    EXPECT_TRUE(b.terminate());
    EXPECT_TRUE(b.wait());
    EXPECT_TRUE(WIFSIGNALED(b.status()));
    EXPECT_EQ(WTERMSIG(b.status()), SIGTERM);
}

// An ended process moved onto another handle takes its status along: the
// handle it left has no end to tell of.
TEST_F(ProcessTest, AMoveAssignedEndedProcessLeavesNoStatusBehind) {
    Process ended, taker;
    ASSERT_EQ(ended.start("sh", {"-c", "exit 5"}), 0);
    ASSERT_TRUE(ended.wait());
    taker = std::move(ended);
    EXPECT_EQ(ended.status(), -1);  // NOLINT(bugprone-use-after-move): a moved-from handle holds nothing
    EXPECT_FALSE(ended.wait());
    EXPECT_EQ(WEXITSTATUS(taker.status()), 5);
}

// A handle started again after a wait tells of the new process only.
TEST_F(ProcessTest, AHandleStartedAgainTellsOfTheNewProcess) {
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "exit 3"}), 0);
    ASSERT_TRUE(p.wait());
    ASSERT_EQ(p.start("sleep", {"30"}), 0);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.status(), -1) << "the status of the process before";
    EXPECT_TRUE(p.terminate());
    EXPECT_TRUE(p.wait());
    EXPECT_TRUE(WIFSIGNALED(p.status()));
}

// A process moved into a new handle, running or ended: the old handle is
// left with nothing, not even the end's status.
TEST_F(ProcessTest, AMoveConstructedProcessLeavesNothingBehind) {
    Process ended;
    ASSERT_EQ(ended.start("sh", {"-c", "exit 4"}), 0);
    ASSERT_TRUE(ended.wait());
    Process taken(std::move(ended));
    EXPECT_EQ(ended.status(), -1);  // NOLINT(bugprone-use-after-move): a moved-from handle holds nothing
    EXPECT_EQ(WEXITSTATUS(taken.status()), 4);

    Process running;
    ASSERT_EQ(running.start("sleep", {"30"}), 0);
    Process moved(std::move(running));
    EXPECT_FALSE(running.started());  // NOLINT(bugprone-use-after-move): a moved-from handle holds nothing
    EXPECT_FALSE(running.terminate());
    EXPECT_TRUE(moved.running());
    EXPECT_TRUE(moved.kill());
    EXPECT_TRUE(moved.wait());
    EXPECT_EQ(WTERMSIG(moved.status()), SIGKILL);
}

// The caller's blocked signals are not the child's: it can be stopped.
TEST_F(ProcessTest, TheChildStartsWithNoSignalBlocked) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &block, &old), 0);
    Process p;
    const int rc = p.start("sleep", {"30"});
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_EQ(rc, 0);
    std::ifstream status("/proc/" + std::to_string(p.pid()) + "/status");
    std::string line, blocked;
    while (std::getline(status, line))
        if (line.rfind("SigBlk:", 0) == 0) blocked = line.substr(line.find_first_not_of(" \t", 7));
    EXPECT_EQ(blocked, "0000000000000000");
    EXPECT_TRUE(p.kill());
    p.wait();
}

// Nor are the signals the caller ignores: a child started while the GUI
// ignores SIGPIPE and SIGTERM dies of a broken pipe and can be stopped.
TEST_F(ProcessTest, TheChildStartsWithNoSignalIgnored) {
    struct sigaction ignore = {}, oldPipe = {}, oldTerm = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &oldPipe), 0);
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &oldTerm), 0);
    Process p;
    const int rc = p.start("sleep", {"30"});
    sigaction(SIGPIPE, &oldPipe, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    ASSERT_EQ(rc, 0);
    std::ifstream status("/proc/" + std::to_string(p.pid()) + "/status");
    std::string line, ignored;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0) ignored = line.substr(line.find_first_not_of(" \t", 7));
    const unsigned long long mask = std::stoull(ignored, nullptr, 16);
    EXPECT_EQ(mask & (1ULL << (SIGPIPE - 1)), 0u) << ignored;
    EXPECT_EQ(mask & (1ULL << (SIGTERM - 1)), 0u) << ignored;
    EXPECT_TRUE(p.terminate());
    EXPECT_TRUE(p.wait());
    EXPECT_TRUE(WIFSIGNALED(p.status()) && WTERMSIG(p.status()) == SIGTERM);
}

// Stack bytes left all ones where the next call's locals will lie: a signal
// set the start did not empty would hold every signal.
[[gnu::noinline]] void dirtyTheStack() {
    volatile unsigned char bytes[16384];
    for (auto& b : bytes) b = 0xFF;
}

// Only the signals the child is known to need are set back to their default;
// another the caller ignores stays ignored in the child, as it was given.
TEST_F(ProcessTest, OnlyTheListedSignalsGetTheirDefaultBack) {
    struct sigaction ignore = {}, oldAlarm = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGALRM, &ignore, &oldAlarm), 0);
    Process p;
    const std::string program = "sleep";
    const std::vector<std::string> args = {"30"};
    // Started once before, so that the second start is no first call the
    // dynamic linker resolves on the dirtied stack.
    ASSERT_EQ(p.start("true", {}), 0);
    ASSERT_TRUE(p.wait());
    dirtyTheStack();
    const int rc = p.start(program, args);
    sigaction(SIGALRM, &oldAlarm, nullptr);
    ASSERT_EQ(rc, 0);
    std::ifstream status("/proc/" + std::to_string(p.pid()) + "/status");
    std::string line, ignored;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0) ignored = line.substr(line.find_first_not_of(" \t", 7));
    // Of the standard signals; the C library's own (32 and up) are its business.
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & 0x7FFFFFFFULL, 1ULL << (SIGALRM - 1)) << ignored;
    EXPECT_TRUE(p.kill());
    p.wait();
}

// Looking whether a child runs right after some call of the caller's was
// interrupted (errno left at EINTR) answers at once.
TEST_F(ProcessTest, RunningAnswersAtOnceWhateverErrnoHeld) {
    Process p;
    ASSERT_EQ(p.start("sleep", {"3"}), 0);
    errno = EINTR;
    EXPECT_TRUE(p.running());
    EXPECT_TRUE(p.kill());
    p.wait();
}

TEST_F(ProcessTest, ArgumentsReachTheProgramVerbatim) {
    fs::path out = dir_ / "args.txt";
    Process p;
    // No shell between us and the program: $HOME, ; and quotes stay as they are.
    ASSERT_EQ(
        p.start("/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out.string(), "a b", "$HOME", "x;rm -rf /", ""}),
        0);
    p.wait();
    EXPECT_EQ(readAll(out), "a b\n$HOME\nx;rm -rf /\n\n");
}

TEST_F(ProcessTest, StartsInTheGivenFolder) {
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "pwd > here.txt"}, dir_.string()), 0);
    p.wait();
    EXPECT_EQ(readAll(dir_ / "here.txt"), fs::canonical(dir_).string() + "\n");
}

TEST_F(ProcessTest, FailedStartsReportTheError) {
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

TEST_F(ProcessTest, OwnDescriptorsAreNotInherited) {
    int fd = ::open((dir_ / "open.txt").c_str(), O_CREAT | O_WRONLY, 0600);  // no O_CLOEXEC
    ASSERT_GE(fd, 3);
    Process p;
    ASSERT_EQ(p.start("sh", {"-c", "test -e /proc/self/fd/" + std::to_string(fd)}), 0);
    p.wait();
    ::close(fd);
    EXPECT_EQ(WEXITSTATUS(p.status()), 1);
}

TEST_F(ProcessTest, TerminateSendsSigterm) {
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

TEST_F(ProcessTest, DestroyingLeavesTheChildRunningAndReapsItLater) {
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

// A child whose end another waiter took: its status is unknown, never an
// exit with 0, whether it is waited for or asked whether it runs.
TEST_F(ProcessTest, AChildReapedElsewhereHasNoStatus) {
    for (const bool byWait : {true, false}) {
        SCOPED_TRACE(byWait ? "wait" : "running");
        Process p;
        ASSERT_EQ(p.start("sh", {"-c", "exit 0"}), 0);
        int st = 0;
        ASSERT_EQ(::waitpid(p.pid(), &st, 0), p.pid());
        if (byWait)
            EXPECT_TRUE(p.wait());
        else
            EXPECT_FALSE(p.running());
        EXPECT_EQ(p.status(), -1);
    }
}

// The reaper a handle leaves behind ends when the child is gone already.
TEST_F(ProcessTest, TheReaperOfAChildReapedElsewhereEnds) {
    const auto threads = [] {
        return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    };
    const auto before = threads();
    {
        Process p;
        ASSERT_EQ(p.start("sh", {"-c", "exit 0"}), 0);
        int st = 0;
        ASSERT_EQ(::waitpid(p.pid(), &st, 0), p.pid());
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (threads() > before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(threads(), before);
}

TEST(SplitCommandLine, Cases) {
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
    for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.words) << c.line;
}

// A file-size limit (prlimit --fsize, ulimit -f) makes a write past it fail
// as a write: the replaced file and the table keep their old bytes, the
// caller gets false, and the process goes on. Without the setting the same
// writes end the process with SIGXFSZ.
TEST(FileSizeLimit, AWritePastTheLimitFailsAsAWrite) {
    tamo::testsupport::TempFolder dir("fsizelimit");
    const std::string file = (dir.path() / "REPORT.TXT").string();
    const std::string table = (dir.path() / "ROWS.DBF").string();
    const std::string old = "the old contents\n";
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "SIGXFSZ ignored" : "default action");
        ASSERT_TRUE(tamo::fs::writeFileAtomic(file, old));
        {
            tamo::dbf::Table t;
            ASSERT_TRUE(t.create(table, {{"KEY", 'C', 40, 0}})) << t.lastError();
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "OLD") && t.commit());
        }
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (ignore) tamo::process::ignoreFileSizeSignal();
            const rlimit limit{16384, 16384};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
            // A document written whole, beyond the limit.
            if (tamo::fs::writeFileAtomic(file, std::string(65536, 'x'))) _exit(11);
            // A table saved record by record until it reaches the limit.
            tamo::dbf::Table t;
            if (!t.open(table, tamo::dbf::Share::Exclusive)) _exit(12);
            bool good = true;
            for (int i = 0; i < 1000 && good; ++i) good = t.appendBlank() && t.putString(1, "NEW") && t.commit();
            if (good) _exit(13);
            if (t.lastError().empty()) _exit(14);
            _exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (ignore) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : std::to_string(WEXITSTATUS(status)));
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        }
        EXPECT_EQ(readAll(file), old);
        // Records appended before the limit are in (each append is its own
        // save), none past it, and the table opens with its old record.
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(table, tamo::dbf::Share::Exclusive)) << t.lastError();
        EXPECT_TRUE(t.goTo(1) && t.getString(1, true) == "OLD");
        EXPECT_GE(std::filesystem::file_size(table),
                  static_cast<std::uintmax_t>(t.headerLength() + t.lastRec() * t.recordLength()));
        EXPECT_LE(std::filesystem::file_size(table), 16384u);
    }
}

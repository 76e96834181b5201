#pragma once
// Two-workstation kill tests of a unit over shared tables. Per round, in a
// fresh copy of the project: workstation B (a process of its own) opens the
// tables and keeps them open; workstation A (another process) runs the unit
// and is killed with SIGKILL at a random moment of it; B then writes; a
// third process opens the tables (which runs the recovery); the test checks
// the tables as a fresh handle reads them, and B checks its handles, which
// stayed open across the recovery.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/storage/tableset.h"
#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "testsupport/forklimit.h"
#include "testsupport/killtest.h"

namespace tamo::testsupport {

// Workstation B's side, made in B's process.
class SharedWorkstation {
public:
    virtual ~SharedWorkstation() = default;
    // B's writes after A was killed (round given); empty or what failed.
    virtual std::string write(int round) = 0;
    // B's check of its open handles after the recovery; empty or what is wrong.
    virtual std::string verify(int round) = 0;
};

// Workstation B on one table of a single record (project settings): its
// write puts "B <round>" into `field` under the record's lock; its check is
// that its open handle reads every record as a fresh one does.
class OneRecordWorkstation : public SharedWorkstation {
public:
    OneRecordWorkstation(const std::string& file, const std::string& field) : file_(file), field_(field) {
        ok_ = table_.open(file_, dbf::Share::Shared);
    }
    bool ok() const { return ok_; }
    std::string write(int round) override {
        const bool done = table_.goTo(1) && table_.rlock() && table_.putString(field_, text(round)) && table_.commit();
        table_.unlock();
        return done ? std::string() : table_.lastError();
    }
    std::string verify(int) override {
        dbf::Table fresh;
        if (!fresh.open(file_, dbf::Share::Shared) || fresh.lastRec() != table_.lastRec()) return "cannot read";
        for (std::uint32_t r = 1; r <= fresh.lastRec(); ++r)
            if (!fresh.goTo(r) || !table_.goTo(r) || fresh.rawRecord() != table_.rawRecord())
                return "the open handle reads another record " + std::to_string(r);
        return {};
    }
    static std::string text(int round) { return "B " + std::to_string(round); }

private:
    std::string file_, field_;
    dbf::Table table_;
    bool ok_ = false;
};

struct SharedKillTest {
    // Fills an empty folder with the project before the unit.
    std::function<void(const std::filesystem::path&)> prepare;
    // A's unit, in A's process: `ready` is called right before the unit
    // starts (after opening what it needs); true when the unit succeeded.
    std::function<bool(const std::filesystem::path&, const std::function<void()>& ready)> change;
    // Opens workstation B on the folder (in B's process).
    std::function<std::unique_ptr<SharedWorkstation>(const std::filesystem::path&)> workstation;
    // What the third process does to open the tables; true when it could.
    std::function<bool(const std::filesystem::path&)> open;
    // The check after all that; `cut` tells that A left its unit's marker
    // (its change must be wholly gone). Empty or what is wrong.
    std::function<std::string(const std::filesystem::path&, int round, bool cut)> check;
};

struct SharedKillCounts {
    int cut = 0, rounds = 0;
};

namespace sharedkill_detail {

inline bool sendAll(int fd, const std::string& s) {
    const std::uint32_t n = static_cast<std::uint32_t>(s.size());
    return ::write(fd, &n, sizeof n) == sizeof n && (n == 0 || ::write(fd, s.data(), n) == static_cast<ssize_t>(n));
}

inline bool receive(int fd, std::string& s) {
    std::uint32_t n = 0;
    if (::read(fd, &n, sizeof n) != sizeof n) return false;
    s.assign(n, '\0');
    for (std::size_t done = 0; done < n;) {
        const ssize_t r = ::read(fd, s.data() + done, n - done);
        if (r <= 0) return false;
        done += static_cast<std::size_t>(r);
    }
    return true;
}

inline int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A whole file's text, empty where it cannot be read.
inline std::string slurp(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Where a process that does not answer waits: its system call (number and
// arguments; 72 is fcntl on x86-64, whose lock waits show in /proc/locks)
// and the file locks of the machine, for the failing check's message.
inline std::string whereItWaits(pid_t pid) {
    return "waits in: " + slurp("/proc/" + std::to_string(pid) + "/syscall") +
           "kernel: " + slurp("/proc/" + std::to_string(pid) + "/wchan") + "\nlocks:\n" + slurp("/proc/locks");
}

// True when the process waits on a lock of its own memory while it has a
// single thread: a lock another thread of the test process held when it
// forked (an allocator's, under a sanitizer), which nothing can release. It
// is the hazard of forking a process with threads, not the unit's: the round
// is done again. A wait on a file lock is the unit's and fails the test.
inline bool stuckOnInheritedLock(pid_t pid) {
#if defined(__x86_64__)
    const char* futex = "202 ";
#elif defined(__aarch64__)
    const char* futex = "98 ";
#else
    const char* futex = nullptr;
#endif
    if (!futex) return false;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code ec;
    const auto threads = std::distance(std::filesystem::directory_iterator(proc + "/task", ec),
                                       std::filesystem::directory_iterator());
    return !ec && threads == 1 && slurp(proc + "/syscall").rfind(futex, 0) == 0;
}

// A write to a pipe whose reader is gone fails with EPIPE instead of ending
// the test process: a workstation that died is named by the check that
// asked it, not by a signal with no message.
class NoPipeSignal {
public:
    NoPipeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &old_);
    }
    ~NoPipeSignal() { ::sigaction(SIGPIPE, &old_, nullptr); }
    NoPipeSignal(const NoPipeSignal&) = delete;
    NoPipeSignal& operator=(const NoPipeSignal&) = delete;

private:
    struct sigaction old_ {};
};

// Waits for a byte on `fd` up to `seconds`; false when none came.
inline bool readable(int fd, int seconds) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, seconds * 1000);
        if (n >= 0 || errno != EINTR) return n > 0;
    }
}

// Wakes the parent when A's unit makes or removes the marker, or when A
// writes to its pipe, without spinning: a core kept busy by the parent is
// one the unit does not get on a small machine. Without inotify it polls as
// fast as it can and looks for the marker itself.
class MarkerWatch {
public:
    explicit MarkerWatch(const std::string& marker)
        : marker_(marker), name_(std::filesystem::path(marker).filename().string()) {
        fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        const std::string folder = std::filesystem::path(marker).parent_path().string();
        if (fd_ >= 0 &&
            ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~MarkerWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    MarkerWatch(const MarkerWatch&) = delete;
    MarkerWatch& operator=(const MarkerWatch&) = delete;
    bool there() const { return ::access(marker_.c_str(), F_OK) == 0; }

    struct Seen {
        bool done = false;      // a byte waits on the pipe
        bool appeared = false;  // the marker was made since the last call
        bool went = false;      // it was removed since the last call
        bool quiet = false;     // nothing happened within the time asked for
    };
    // Waits for the pipe or the marker; `timeoutMs` -1 for as long as it takes.
    Seen wait(int readyFd, int timeoutMs = -1) {
        Seen seen;
        pollfd p[2] = {{readyFd, POLLIN, 0}, {fd_, POLLIN, 0}};
        const int n = ::poll(p, fd_ >= 0 ? 2 : 1, fd_ >= 0 ? timeoutMs : 0);
        if (n < 0 && errno != EINTR) {
            seen.done = true;
            return seen;
        }
        seen.quiet = n == 0 && fd_ >= 0;
        seen.done = p[0].revents != 0;
        if (fd_ < 0) {
            const bool now = there();
            seen.appeared = now && !was_;
            seen.went = was_ && !now;
            was_ = now;
            return seen;
        }
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && name_ == e->name) {
                    if ((e->mask & (IN_CREATE | IN_MOVED_TO)) != 0) seen.appeared = true;
                    if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) seen.went = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return seen;
    }

private:
    std::string marker_, name_;
    int fd_ = -1;
    bool was_ = false;
};

}  // namespace sharedkill_detail

// Goes on until `cuts` kills fell inside the unit (it left its marker), at
// most 20 times as many rounds; every round is checked.
inline SharedKillCounts sharedKillLoop(const std::filesystem::path& work, const SharedKillTest& t, int cuts = 30,
                                       unsigned seed = 233) {
    namespace stdfs = std::filesystem;
    using namespace sharedkill_detail;
    SharedKillCounts counts;
    const NoPipeSignal noPipeSignal;
    const auto fresh = [&](const std::string& name) {
        stdfs::path dir = work / name;
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        t.prepare(dir);
        return dir;
    };
    // A, telling the parent through `ready` when its unit starts.
    const auto spawnA = [&](const stdfs::path& dir, int& readyFd) {
        int p[2];
        if (::pipe(p) != 0) return pid_t(-1);
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            ::close(p[0]);
            tamo::app::setCurrentProjectDirectory(dir.string());
            bool ok = false;
            std::string why;
            try {
                ok = t.change(dir, [&] {
                    const char c = 'r';
                    (void)!::write(p[1], &c, 1);
                });
            } catch (const std::exception& e) {
                why = std::string("exception: ") + e.what() + "\n";
            } catch (...) {
                why = "an exception\n";
            }
            // Said by the child itself: the parent sees only its exit.
            if (!ok) std::fprintf(stderr, "A's unit failed: %s%s", why.c_str(), childFailure().c_str());
            const char done = 'd';
            (void)!::write(p[1], &done, 1);
            ::_exit(ok ? 0 : 1);
        }
        ::close(p[1]);
        readyFd = p[0];
        return pid;
    };
    const auto awaitByte = [](int fd, char wanted) {
        char c = 0;
        return ::read(fd, &c, 1) == 1 && c == wanted;
    };

    // How long the unit holds its marker, measured in runs left alone (the
    // median of five; the whole unit where no marker was seen): each kill
    // falls at a random moment of that span from the marker's appearance.
    long span = 1;
    {
        std::vector<long> firsts, lasts, wholes;
        for (int run = 0; run < 5; ++run) {
            const stdfs::path dir = fresh("whole");
            const std::string marker = tamo::app::tableSetMarker(dir.string());
            MarkerWatch watch(marker);
            int readyFd = -1;
            const pid_t pid = spawnA(dir, readyFd);
            EXPECT_TRUE(awaitByte(readyFd, 'r'));
            const auto start = std::chrono::steady_clock::now();
            const auto since = [&] {
                return static_cast<long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                        .count());
            };
            long first = -1, last = -1;
            // From the marker's first appearance to its last removal.
            if (watch.there()) first = last = since();
            for (;;) {
                const auto seen = watch.wait(readyFd);
                if (seen.appeared && first < 0) first = since();
                if (seen.appeared || seen.went) last = since();
                if (seen.done) break;
            }
            wholes.push_back(std::max<long>(1, since()));
            if (first >= 0) {
                firsts.push_back(first);
                lasts.push_back(last);
            }
            EXPECT_TRUE(awaitByte(readyFd, 'd'));
            ::close(readyFd);
            const int status = waitFor(pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the unit did not succeed when left alone: " << childEnd(status);
        }
        const auto median = [](std::vector<long> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        if (!firsts.empty()) {
            std::vector<long> held;
            for (std::size_t i = 0; i < firsts.size(); ++i) held.push_back(lasts[i] - firsts[i]);
            span = std::max<long>(1, median(held) * 6 / 5);
        } else {
            span = median(wholes);
        }
    }
    std::printf("kills within %ld us of the marker's appearance\n", span);
    std::mt19937 random(seed);
    // A machine busier than while the span was measured runs the unit at
    // another pace: a kill that came after the unit had ended narrows the
    // span, one inside it widens it again up to what was measured.
    const long measured = span;
    for (int round = 0; counts.cut < cuts && round < 20 * cuts; ++round) {
        const stdfs::path dir = fresh("round");
        // B opens first and keeps its handles.
        int toB[2], fromB[2];
        if (::pipe(toB) != 0 || ::pipe(fromB) != 0) {
            ADD_FAILURE() << "pipe";
            return counts;
        }
        const pid_t b = tamo::testsupport::forkWithTimeLimit();
        if (b == 0) {
            ::close(toB[1]);
            ::close(fromB[0]);
            tamo::app::setCurrentProjectDirectory(dir.string());
            std::unique_ptr<SharedWorkstation> w;
            try {
                w = t.workstation(dir);
            } catch (...) {
            }
            (void)sendAll(fromB[1], w ? "" : "B could not open");
            std::string command;
            while (w && receive(toB[0], command) && command != "quit") {
                std::string answer;
                try {
                    answer = command == "write" ? w->write(round) : w->verify(round);
                } catch (...) {
                    answer = "B threw";
                }
                if (!sendAll(fromB[1], answer)) break;
            }
            w.reset();
            ::_exit(0);
        }
        ::close(toB[0]);
        ::close(fromB[1]);
        // B answers each command within a minute (its writes take
        // milliseconds); one that does not is named with where it waits.
        bool bGone = false, bStuck = false;
        const auto ask = [&](const std::string& command) {
            std::string answer;
            if (bGone) return std::string("B gone before: not asked");
            if (command.empty() || sendAll(toB[1], command)) {
                if (!readable(fromB[0], 60)) {
                    bStuck = stuckOnInheritedLock(b);
                    answer = bStuck ? std::string() : "B does not answer; " + whereItWaits(b);
                    ::kill(b, SIGKILL);
                    (void)waitFor(b);
                    bGone = true;
                    return answer;
                }
                if (receive(fromB[0], answer)) return answer;
            }
            bGone = true;
            ::kill(b, SIGKILL);
            return "B gone: " + childEnd(waitFor(b));
        };
        const auto endB = [&] {
            if (!bGone) (void)sendAll(toB[1], "quit");
            ::close(toB[1]);
            ::close(fromB[0]);
            if (!bGone) (void)waitFor(b);
        };
        const auto redo = [&] {
            std::printf("round %d again: workstation B hung on a lock inherited at its fork\n", round);
            endB();
        };
        EXPECT_EQ(ask(""), "") << "round " << round << " (B opens)";
        if (bStuck) {
            redo();
            continue;
        }

        int readyFd = -1;
        const long delay = std::uniform_int_distribution<long>(0, span)(random);
        MarkerWatch watch(tamo::app::tableSetMarker(dir.string()));
        const pid_t a = spawnA(dir, readyFd);
        EXPECT_TRUE(awaitByte(readyFd, 'r')) << "round " << round;
        // A's unit takes milliseconds; a workstation A that has not made the
        // marker within a minute hangs, on a lock inherited at its fork (the
        // round is done again, as for B) or somewhere it is named.
        bool aStuck = false;
        if (!watch.there())
            for (;;) {
                const auto seen = watch.wait(readyFd, 60000);
                if (seen.appeared || seen.done) break;
                if (seen.quiet) {
                    aStuck = stuckOnInheritedLock(a);
                    EXPECT_TRUE(aStuck) << "round " << round << ": A does not go on; " << whereItWaits(a);
                    break;
                }
            }
        if (aStuck) {
            ::kill(a, SIGKILL);
            (void)waitFor(a);
            ::close(readyFd);
            std::printf("round %d again: workstation A hung on a lock inherited at its fork\n", round);
            endB();
            continue;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(a, SIGKILL);
        (void)waitFor(a);
        ::close(readyFd);
        const bool cut = std::filesystem::exists(tamo::app::tableSetMarker(dir.string()));
        counts.cut += cut ? 1 : 0;
        ++counts.rounds;
        span = cut ? std::min(measured, span + std::max<long>(1, span / 20)) : std::max<long>(1, span * 3 / 4);

        EXPECT_EQ(ask("write"), "") << "round " << round << " (B's writes)";
        if (bStuck) {
            counts.cut -= cut ? 1 : 0;
            --counts.rounds;
            redo();
            continue;
        }
        const pid_t c = tamo::testsupport::forkWithTimeLimit();
        if (c == 0) {
            tamo::app::setCurrentProjectDirectory(dir.string());
            bool ok = false;
            try {
                ok = t.open(dir);
            } catch (...) {
            }
            ::_exit(ok ? 0 : 1);
        }
        const int cStatus = waitFor(c);
        EXPECT_TRUE(WIFEXITED(cStatus) && WEXITSTATUS(cStatus) == 0)
            << "round " << round << ": the opener failed: " << childEnd(cStatus);
        EXPECT_FALSE(std::filesystem::exists(tamo::app::tableSetMarker(dir.string()))) << "round " << round;
        EXPECT_EQ(t.check(dir, round, cut), "")
            << "round " << round << (cut ? " (cut)" : "") << ", " << delay << " us of " << span;
        EXPECT_EQ(ask("verify"), "") << "round " << round << (cut ? " (cut)" : "") << " (B's open handles)";
        if (bStuck) {
            counts.cut -= cut ? 1 : 0;
            --counts.rounds;
            redo();
            continue;
        }
        endB();
    }
    std::printf("killed %d times, %d inside the unit (marker left)\n", counts.rounds, counts.cut);
    return counts;
}

}  // namespace tamo::testsupport

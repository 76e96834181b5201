#pragma once
// Kill tests of changes that must happen as one unit: the change runs in a
// child process on a copy of a small project and is killed with SIGKILL at a
// random moment within its measured duration; after the start-up recovery
// the project's tables must equal either the state before or the state after
// a change that ran to its end, and no temporary file may be left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/storage/tableset.h"
#include "app/values/appvalues.h"
#include "platform/fs/fault.h"
#include "platform/gui/testdriver.h"
#include "testsupport/forklimit.h"

namespace tamo::testsupport {

// The data files of a folder (index files are left out: they are rebuilt
// when they do not fit their table) by name, upper-cased, with their bytes.
inline std::map<std::string, std::string> tableSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string ext = e.path().extension().string();
        std::string upperExt = ext;
        for (char& c : upperExt) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upperExt != ".DBF" && upperExt != ".DBT" && upperExt != ".FPT") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        out[name] = bytes.str();
    }
    return out;
}

// Names of files a change or a recovery should not have left behind;
// `kept` names (upper case) files the change keeps on purpose.
inline std::string leftoverFiles(const std::filesystem::path& folder, const std::vector<std::string>& kept = {}) {
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        std::string up = n;
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::find(kept.begin(), kept.end(), up) != kept.end()) continue;
        if (up.find("~NEW.") != std::string::npos || up.find("~OLD.") != std::string::npos ||
            up.find("~TABLESET") != std::string::npos || up.find(".~SET") != std::string::npos ||
            up.find(".TMP") != std::string::npos)
            found += n + " ";
    }
    return found;
}

// The names whose contents differ between two snapshots.
inline std::string snapshotDiff(const std::map<std::string, std::string>& a,
                                const std::map<std::string, std::string>& b) {
    std::string d;
    for (const auto& [n, bytes] : a) {
        const auto it = b.find(n);
        if (it == b.end())
            d += "-" + n + " ";
        else if (it->second != bytes) {
            // Where they part and their sizes tell a header from a record.
            std::size_t at = 0;
            while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
            d += "~" + n + "@" + std::to_string(at) + "(" + std::to_string(bytes.size()) + "/" +
                 std::to_string(it->second.size()) + ") ";
        }
    }
    for (const auto& [n, bytes] : b)
        if (!a.count(n)) d += "+" + n + " ";
    return d;
}

// Blanks one field in every record of a table's bytes (a time of day the
// change writes, which differs from run to run).
inline void blankDbfField(std::string& bytes, const std::string& field) {
    if (bytes.size() < 32) return;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const std::size_t header = u16(8), length = u16(10);
    std::size_t offset = 1;
    for (std::size_t at = 32; at + 32 <= header && bytes[at] != '\r'; at += 32) {
        const std::string name(bytes.c_str() + at);
        const std::size_t width = static_cast<unsigned char>(bytes[at + 16]);
        if (name == field)
            for (std::size_t rec = header; length > 0 && rec + length <= bytes.size(); rec += length)
                std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(rec + offset), width, ' ');
        offset += width;
    }
}

// What a child whose change failed can tell of it: the last write that
// failed (file and the system's reason) and the boxes it showed.
inline std::string childFailure() {
    std::string why;
    if (const auto failure = tamo::fs::lastWriteFailure())
        why += "write failed: " + failure->file + ": " + std::strerror(failure->error) + "\n";
    for (const auto& box : tamo::gui::test::shownBoxes()) why += "box: " + box.text + "\n";
    return why.empty() ? "(no failed write, no box)\n" : why;
}

struct KillCounts {
    int whollyOld = 0, whollyNew = 0;
};

// `importFiles` names files the change makes for itself, which neither a
// finished nor a killed change may leave. `alsoFiles` names files besides the
// tables (the project's settings file) that belong to the unit: they must be
// old or new with the tables.
// `prepare` fills an empty folder with the project as it is before the
// change; `change` runs the change on the folder given (in the child; true
// when it succeeded). Runs the change once to its end for the state after,
// then `rounds` times killed. Each outcome is checked with gtest.
inline KillCounts killLoop(const std::filesystem::path& work,
                           const std::function<void(const std::filesystem::path&)>& prepare,
                           const std::function<bool(const std::filesystem::path&)>& change, int rounds = 30,
                           unsigned seed = 223, const std::vector<std::string>& kept = {},
                           const std::function<void(std::map<std::string, std::string>&)>& normalize = {},
                           const std::vector<std::string>& importFiles = {},
                           const std::vector<std::string>& alsoFiles = {}) {
    namespace stdfs = std::filesystem;
    KillCounts counts;
    const auto fresh = [&](const std::string& name) {
        stdfs::path dir = work / name;
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        prepare(dir);
        return dir;
    };
    // `reason`: a pipe's write end, where the child says why the change failed.
    const auto spawn = [&](const stdfs::path& dir, int reason = -1) {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            tamo::app::setCurrentProjectDirectory(dir.string());
            bool ok = false;
            std::string why;
            try {
                ok = change(dir);
            } catch (const std::exception& e) {
                why = std::string("exception: ") + e.what() + "\n";
            } catch (...) {
                why = "an exception\n";
            }
            if (!ok && reason >= 0) {
                why += childFailure();
                for (std::size_t done = 0; done < why.size();) {
                    const ssize_t w = ::write(reason, why.data() + done, why.size() - done);
                    if (w <= 0) break;
                    done += static_cast<std::size_t>(w);
                }
            }
            ::_exit(ok ? 0 : 1);
        }
        return pid;
    };

    const stdfs::path before = fresh("before");
    const auto snapshot = [&](const stdfs::path& dir) {
        auto state = tableSnapshot(dir);
        for (const std::string& name : alsoFiles) {
            std::ifstream in(dir / name, std::ios::binary);
            std::ostringstream bytes;
            if (in) bytes << in.rdbuf();
            state[name] = in ? bytes.str() : std::string("(none)");
        }
        if (normalize) normalize(state);
        return state;
    };
    const auto oldState = snapshot(before);
    const stdfs::path after = fresh("after");
    int reason[2] = {-1, -1};
    if (::pipe(reason) != 0) reason[0] = reason[1] = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = spawn(after, reason[1]);
    if (reason[1] >= 0) ::close(reason[1]);
    int status = 0;
    ::waitpid(whole, &status, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    std::string said;
    if (reason[0] >= 0) {
        char buf[4096];
        for (ssize_t n; (n = ::read(reason[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
        ::close(reason[0]);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the change did not succeed when left alone: " << childEnd(status) << (said.empty() ? "" : "\n") << said;
    const auto newState = snapshot(after);
    EXPECT_NE(snapshotDiff(oldState, newState), "") << "the change changed nothing";
    EXPECT_EQ(leftoverFiles(after, kept), "");

    std::mt19937 random(seed);
    const long span = std::max<long>(1, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    for (int round = 0; round < rounds; ++round) {
        const stdfs::path dir = fresh("round");
        const long delay = std::uniform_int_distribution<long>(0, span)(random);
        const pid_t pid = spawn(dir);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        tamo::app::recoverTableSets(dir.string());
        const auto state = snapshot(dir);
        if (state == oldState)
            ++counts.whollyOld;
        else if (state == newState)
            ++counts.whollyNew;
        else
            ADD_FAILURE() << "round " << round << " (" << delay << " us of " << span
                          << "): neither old nor new; against old " << snapshotDiff(oldState, state) << "; against new "
                          << snapshotDiff(newState, state);
        EXPECT_EQ(leftoverFiles(dir, kept), "") << "round " << round;
        // Files of the change's own (a temporary index) are gone with it.
        for (const std::string& name : importFiles)
            EXPECT_FALSE(stdfs::exists(dir / name)) << "round " << round << ": " << name << " left";
    }
    std::printf("killed %d times: %d wholly old, %d wholly new\n", rounds, counts.whollyOld, counts.whollyNew);
    return counts;
}

// A change whose files lie outside the folder it must leave alone: `change`
// runs in a child process once to its end, then `rounds` times killed with
// SIGKILL at a random moment within the measured duration; `check` runs in
// this process after each (its round, -1 for the run to its end).
inline void killAtRandomMoments(const std::function<void()>& change, const std::function<void(int)>& check,
                                int rounds = 30, unsigned seed = 223) {
    const auto spawn = [&] {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            try {
                change();
            } catch (...) {
            }
            ::_exit(0);
        }
        return pid;
    };
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    ::waitpid(spawn(), &status, 0);
    const long span = std::max<long>(
        1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    check(-1);
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        const long delay = std::uniform_int_distribution<long>(0, span)(random);
        const pid_t pid = spawn();
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        check(round);
    }
}

}  // namespace tamo::testsupport

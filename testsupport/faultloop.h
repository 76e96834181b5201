#pragma once
// An evaluation run with the Nth call of the file layer failing (a full disk
// from there on, or one I/O error), for N = 1, 2, ... until it runs with no
// fault left. Before each run the project folder is put back as it was;
// after each failed run (and the recovery the next opening does) every file
// must be as before or as a run with room leaves it, all of them the one or
// the other, none of 0 bytes that was not, and the run must have failed
// with a box that names the file and the reason.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/storage/tableset.h"
#include "app/ui/mbox.h"
#include "common/error.h"
#include "platform/fs/fault.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace tamo::testsupport {

namespace faultloop_detail {

using Files = std::map<std::string, std::string>;

inline bool bookkeeping(const std::string& name) {
    return name.rfind("~TABLESET", 0) == 0 || name.find(".~set") != std::string::npos || name.rfind('.', 0) == 0;
}

inline Files snapshot(const std::string& folder) {
    Files out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && !bookkeeping(e.path().filename().string()))
            out[e.path().filename().string()] = tamo::testsupport::readAll(e.path());
    return out;
}

inline void restore(const std::string& folder, const Files& files) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && !files.count(e.path().filename().string())) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : files) {
        const auto path = std::filesystem::path(folder) / name;
        if (!std::filesystem::exists(path) || tamo::testsupport::readAll(path) != bytes)
            tamo::testsupport::writeAll(path, bytes);
    }
}

// The same file; a memo's next free block may run ahead (blocks a closing
// handle could not give back stay unused, as after a kill).
inline bool same(const std::string& name, const std::string& a, const std::string& b) {
    const bool memo = name.size() > 4 && (name.compare(name.size() - 4, 4, ".DBT") == 0);
    if (!memo || a.size() != b.size() || a.size() < 4) return a == b;
    return a.compare(4, std::string::npos, b, 4, std::string::npos) == 0;
}

inline bool sameFiles(const Files& a, const Files& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [name, bytes] : a) {
        const auto it = b.find(name);
        if (it == b.end() || !same(name, bytes, it->second)) return false;
    }
    return true;
}

}  // namespace faultloop_detail

// What the evaluation answered and the text of the box it showed (or that
// its caller shows for the file it named), empty when none.
struct RunAnswer {
    bool ok = false;
    std::string box;
};

struct FaultLoopCounts {
    long failedCalls = 0;  // runs that failed at an injected call
    long absorbed = 0;     // runs whose failed call the evaluation did without
    long mixed = 0;        // runs that left files neither wholly old nor wholly new
    long empty = 0;        // runs that left a file of 0 bytes
    long successes = 0;    // failed runs answered as success
    long unnamed = 0;      // failed runs whose box named no file or no reason
    std::string problems;  // the first few, to be shown
};

// A disk that fills at the Nth call (every later call fails too), and a
// single I/O error at the Nth call.
inline const std::pair<int, bool> kFaultModes[] = {{ENOSPC, true}, {EIO, false}};

// The texts of the boxes shown since `from` of the test driver's record.
inline std::string boxesSince(std::size_t from) {
    std::string out;
    const auto& boxes = tamo::gui::test::shownBoxes();
    for (std::size_t i = from; i < boxes.size(); ++i) out += "\n" + boxes[i].text;
    return out;
}

// One run of a step with call `n` of the file layer failing (from there on,
// or that call only). The test driver starts afresh; the step sets up what
// it needs, calls `arm` and then does what is under test, so that only that
// part meets the fault. A table's raised error counts as said.
struct FailedCallRun {
    bool ok = false;       // the step's answer
    bool faulted = false;  // false: the run met no fault, the loop is done
    std::string said;      // the raised error's text and every box shown
};
template <class Step>
FailedCallRun runWithFailedCall(int error, bool onwards, long n, Step&& step) {
    tamo::gui::test::reset();
    tamo::gui::test::setActive(true);
    tamo::gui::test::setFailureHandler([](const std::string&) {});
    tamo::fs::clearWriteFailure();
    FailedCallRun run;
    const auto arm = [&] { tamo::fs::failCalls(error, n, onwards ? -1 : 1); };
    try {
        run.ok = step(arm);
    } catch (const tamo::Error& e) {
        run.said = e.description();
    }
    run.faulted = tamo::fs::faultsInjected() > 0;
    tamo::fs::clearFault();
    run.said += boxesSince(0);
    return run;
}

// The box's text for a file the evaluation named, as the manager shows it.
inline std::string notSavedBox(const std::string& file) {
    return file.empty() ? std::string() : tamo::app::notSavedDetail(file);
}

// `normalize` blanks what differs between runs by design (times of day).
inline FaultLoopCounts faultLoop(const std::string& folder, int error, bool onwards,
                                 const std::function<RunAnswer()>& run,
                                 const std::function<void(std::map<std::string, std::string>&)>& normalize = {}) {
    namespace d = faultloop_detail;
    const auto state = [&] {
        d::Files f = d::snapshot(folder);
        if (normalize) normalize(f);
        return f;
    };
    FaultLoopCounts c;
    const auto note = [&](long n, const std::string& what) {
        if (c.problems.size() < 4000) c.problems += "at call " + std::to_string(n) + ": " + what + "\n";
    };
    const d::Files old = d::snapshot(folder);
    d::Files oldState = old;
    if (normalize) normalize(oldState);
    tamo::fs::clearFault();
    tamo::fs::clearWriteFailure();
    const RunAnswer room = run();
    tamo::app::recoverTableSets(folder);
    const d::Files fresh = state();
    if (!room.ok) {
        c.problems = "the run with room failed: " + room.box + "\n";
        return c;
    }
    const std::string reason = tamo::app::writeFailureReason(error).empty() ? std::string("?")
                                                                            : tamo::app::writeFailureReason(error);
    for (long n = 1; n < 5000; ++n) {
        d::restore(folder, old);
        tamo::fs::clearWriteFailure();
        tamo::fs::failCalls(error, n, onwards ? -1 : 1);
        RunAnswer a;
        try {
            a = run();
        } catch (const tamo::Error& e) {
            // The error handler's dialog shows it.
            a = {false, e.description()};
        }
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        tamo::app::recoverTableSets(folder);
        const d::Files now = state();
        if (injected == 0) {
            if (!a.ok) note(n, "no fault left and the run failed: " + a.box);
            if (!d::sameFiles(now, fresh))
                note(n, "no fault left and the files are not as a run with room leaves them");
            d::restore(folder, old);
            return c;
        }
        const bool isOld = d::sameFiles(now, oldState), isNew = d::sameFiles(now, fresh);
        const auto differing = [&](const d::Files& from) {
            std::string which;
            for (const auto& [name, bytes] : now)
                if (!from.count(name) || !d::same(name, from.at(name), bytes)) which += " " + name;
            for (const auto& [name, bytes] : from)
                if (!now.count(name)) which += " -" + name;
            return which;
        };
        if (a.ok) {
            if (isNew) {
                ++c.absorbed;
                continue;
            }
            ++c.successes;
            note(n, "answered as success and the files are not as a run with room leaves them:" + differing(fresh));
            continue;
        }
        ++c.failedCalls;
        if (!isOld && !isNew) {
            ++c.mixed;
            std::string which;
            for (const auto& [name, bytes] : now) {
                const bool o = oldState.count(name) && d::same(name, oldState.at(name), bytes);
                const bool f = fresh.count(name) && d::same(name, fresh.at(name), bytes);
                if (!o) which += " " + name + (f ? "(new)" : "(other)");
            }
            for (const auto& [name, bytes] : oldState)
                if (!now.count(name)) which += " -" + name;
            note(n, "files neither wholly old nor wholly new:" + which);
        }
        for (const auto& [name, bytes] : now)
            if (bytes.empty() && !(old.count(name) && old.at(name).empty()) &&
                !(fresh.count(name) && fresh.at(name).empty())) {
                ++c.empty;
                note(n, name + " left empty");
                break;
            }
        // The file may lie outside the project (a settings file of the installation).
        if (a.box.find('/') == std::string::npos || a.box.find(reason) == std::string::npos) {
            ++c.unnamed;
            note(n, "the box names no file or not \"" + reason + "\": " + a.box);
        }
    }
    d::restore(folder, old);
    c.problems += "the run never ran through\n";
    return c;
}

inline void printFaultLoop(const std::string& service, int error, const FaultLoopCounts& c) {
    std::printf(
        "%s (%s): %ld calls failed in turn (%ld more failed and done without), %ld tables mixed, %ld left "
        "empty, %ld successes reported, %ld boxes without file or reason\n",
        service.c_str(), error == EIO ? "EIO" : "ENOSPC", c.failedCalls, c.absorbed, c.mixed, c.empty, c.successes,
        c.unnamed);
}

}  // namespace tamo::testsupport

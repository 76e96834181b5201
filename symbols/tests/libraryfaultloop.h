#pragma once
// A step of the symbol manager run on a failing disk, over the folders it
// writes (the library's tables and its files).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/storage/tableset.h"
#include "app/ui/mbox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"

namespace tamo::symbols::testing {

// A step of the symbol manager run with the Nth call of the file layer
// failing (a full disk from there on, or one I/O error), for N = 1, 2, ...
// until a run meets no fault, each run on the folders as they were. After
// each failed run (and the recovery the next opening does) the folders are
// all as before or all as a run with room leaves them, no temporary is left,
// the step did not pass as done and its box named the file and the reason.
// Counts the failed runs, and those that left everything as before.
using ArmedStep = std::function<bool(const std::function<void()>& arm)>;
inline std::pair<long, long> libraryFaultLoop(const std::vector<std::string>& folders, const ArmedStep& step,
                                              const std::function<void()>& close) {
    namespace d = testsupport::faultloop_detail;
    const auto state = [&] {
        std::vector<d::Files> out;
        for (const auto& f : folders) {
            out.push_back(d::snapshot(f));
            // Undoing in place moves an index's update counter on, never back.
            for (auto& [name, bytes] : out.back())
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".IX1") == 0 && bytes.size() > 4)
                    bytes[2] = bytes[3] = 0;
        }
        return out;
    };
    const auto same = [&](const std::vector<d::Files>& a, const std::vector<d::Files>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!d::sameFiles(a[i], b[i])) return false;
        return true;
    };
    const auto restore = [&](const std::vector<d::Files>& files) {
        for (std::size_t i = 0; i < folders.size(); ++i) d::restore(folders[i], files[i]);
    };
    const auto settle = [&] {
        close();
        for (const auto& f : folders) app::recoverTableSets(f);
    };
    const auto leftOver = [&] {
        std::string found;
        for (const auto& f : folders)
            for (const auto& e : std::filesystem::directory_iterator(f)) {
                const std::string name = e.path().filename().string();
                if (name.rfind('.', 0) == 0 || name.find("~TABLESET") != std::string::npos ||
                    name.find(".~set") != std::string::npos)
                    found += " " + name;
            }
        return found;
    };
    // The files that differ from `from`, for the message.
    const auto differing = [&](const std::vector<d::Files>& now, const std::vector<d::Files>& from) {
        std::string which;
        for (std::size_t i = 0; i < now.size(); ++i) {
            for (const auto& [name, bytes] : now[i])
                if (!from[i].count(name) || !d::same(name, from[i].at(name), bytes)) {
                    which += " " + name;
                    if (from[i].count(name)) {
                        const auto& o = from[i].at(name);
                        which += "(" + std::to_string(o.size()) + "->" + std::to_string(bytes.size());
                        for (std::size_t k = 0; k < std::min(o.size(), bytes.size()); ++k)
                            if (o[k] != bytes[k]) {
                                which += " at " + std::to_string(k);
                                break;
                            }
                        which += ")";
                    }
                }
            for (const auto& [name, bytes] : from[i])
                if (!now[i].count(name)) which += " -" + name;
        }
        return which;
    };
    std::vector<d::Files> old;
    old.reserve(folders.size());
    for (const auto& f : folders) old.push_back(d::snapshot(f));
    const auto oldState = state();
    gui::test::reset();
    gui::test::setActive(true);
    EXPECT_TRUE(step([] {})) << testsupport::boxesSince(0);
    settle();
    const auto fresh = state();
    EXPECT_FALSE(same(fresh, oldState)) << "the step with room changed nothing";
    std::pair<long, long> tally{0, 0};
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long n = 1;
        for (; n < 2000; ++n) {
            restore(old);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, step);
            settle();
            const auto now = state();
            if (!run.faulted) {
                EXPECT_TRUE(run.ok) << run.said;
                EXPECT_TRUE(same(now, fresh)) << "no fault left and not as a run with room";
                break;
            }
            if (run.ok) {
                // A failed call the step did without: then everything is in.
                EXPECT_TRUE(same(now, fresh))
                    << "call " << n << " failed and the step passed as done:" << differing(now, fresh);
                continue;
            }
            ++tally.first;
            EXPECT_NE(run.said.find('/'), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_NE(run.said.find(reason), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_EQ(leftOver(), "") << "call " << n << ": " << run.said;
            const bool isOld = same(now, oldState);
            EXPECT_TRUE(isOld || same(now, fresh))
                << "call " << n << ": neither wholly old nor wholly new:" << differing(now, oldState);
            if (isOld) ++tally.second;
        }
        EXPECT_LT(n, 2000) << "the step never ran through";
    }
    restore(old);
    return tally;
}

}  // namespace tamo::symbols::testing

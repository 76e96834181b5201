// tour_memory <folder> <lights> [DE|US|UK]: the demo tour on the demo with so
// many more lights in drawing IN-0001 (unconnected, spread over the entrance
// hall), without the documents' read-back. While the tour runs, the program's
// resident memory is read every few milliseconds; printed are the peak seen
// in each step, the step that set the program's overall peak, and the peak
// itself (the kernel's high-water mark), so that two runs with different
// numbers of lights give the memory a light costs and where it is taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include "common/geometry.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/gui/testdriver.h"
#include "tests/program/demotour.h"

using namespace tamo;

namespace {

// A field of /proc/<pid>/<file> in kB (0 when gone).
long procKb(pid_t pid, const char* file, const char* field) {
    const std::string path = "/proc/" + std::to_string(pid) + "/" + file;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    long kb = 0;
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::strtol(line + n, nullptr, 10);
    std::fclose(f);
    return kb;
}

long statusKb(pid_t pid, const char* field) { return procKb(pid, "status", field); }

// Passes the tour's text on and keeps the title of the step running now
// (a line "<n>. <title>").
class StepTap : public std::streambuf {
public:
    explicit StepTap(std::ostream& to) : to_(to) {}
    std::string step() {
        std::lock_guard lock(mutex_);
        return step_;
    }

protected:
    int overflow(int c) override {
        if (c == EOF) return 0;
        to_.put(static_cast<char>(c));
        if (c != '\n') {
            line_ += static_cast<char>(c);
            return c;
        }
        std::size_t digits = 0;
        while (digits < line_.size() && line_[digits] >= '0' && line_[digits] <= '9') ++digits;
        if (digits > 0 && line_.compare(digits, 2, ". ") == 0) {
            std::lock_guard lock(mutex_);
            step_ = line_;
        }
        line_.clear();
        return c;
    }
    int sync() override {
        to_.flush();
        return 0;
    }

private:
    std::ostream& to_;
    std::string line_;
    std::mutex mutex_;
    std::string step_ = "(start)";
};

bool addLights(const std::string& drawing, int count) {
    objects::OXIDOC doc(drawing);
    using objects::OXI;
    objects::OXIOBJECT o;
    for (int i = 0; i < count; ++i) {
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        char handle[16];
        std::snprintf(handle, sizeof handle, "F%05X", i);
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(OXI::KPROPSYMOZ, "00201010001");
        o.SETPROPVALUE(OXI::KPROPOB3OZ, "010201");
        o.SETPROPVALUE(OXI::KPROPCADCOORD1,
                       common::OXGPOINT3D(100.0 + 50.0 * (i % 150), 100.0 + 50.0 * (i / 150 % 110), 0).ASSTRING());
        if (!doc.SAVEOBJECT(o)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: tour_memory <folder> <lights> [DE|US|UK]\n");
        return 2;
    }
    const std::string edition = argc == 4 ? argv[3] : "DE";
    const int lights = std::atoi(argv[2]);
    gui::test::setActive(true);
    harness::Program p("tourmemory", edition, argv[1]);
    if (!p.laidOut()) {
        std::fprintf(stderr, "tour_memory: the demo is not laid out: %s\n", p.problem().c_str());
        return 1;
    }
    if (lights > 0 && !addLights(p.layout().projects() + "/Demo/in-0001", lights)) {
        std::fprintf(stderr, "tour_memory: the lights are not stored\n");
        return 1;
    }
    // TOUR_MEMORY_WRAP names a command the program runs under (a heap
    // profiler, say): the program file becomes a script that starts it so.
    if (const char* wrap = std::getenv("TOUR_MEMORY_WRAP"); wrap && *wrap) {
        const std::string program = p.layout().programFile(), real = program + ".real";
        std::ofstream script;
        if (std::rename(program.c_str(), real.c_str()) == 0) script.open(program);
        script << "#!/bin/sh\nexec " << wrap << " \"" << real << "\" \"$@\"\n";
        script.close();
        if (!script || ::chmod(program.c_str(), 0755) != 0) {
            std::fprintf(stderr, "tour_memory: the program cannot be wrapped\n");
            return 1;
        }
    }
    if (!p.start()) {
        std::fprintf(stderr, "tour_memory: the program does not come up: %s\n", p.problem().c_str());
        return 1;
    }
    const pid_t pid = p.pid();
    std::ofstream log(p.layout().root + "/tour.txt");
    StepTap tap(log);
    std::ostream out(&tap);
    std::atomic<bool> done{false};
    std::vector<std::pair<std::string, long>> peaks;  // step, highest resident kB seen
    std::mutex peaksMutex;
    // TOUR_MEMORY_SAMPLES names a file that gets every sample: milliseconds
    // since the start, resident kB, of them anonymous and file-backed, the
    // anonymous kB in huge pages, and the step.
    std::FILE* samples = nullptr;
    if (const char* file = std::getenv("TOUR_MEMORY_SAMPLES"); file && *file) samples = std::fopen(file, "w");
    const auto started = std::chrono::steady_clock::now();
    std::thread sampler([&] {
        while (!done) {
            const long kb = statusKb(pid, "VmRSS:");
            const std::string step = tap.step();
            if (samples)
                std::fprintf(samples, "%lld %ld %ld %ld %ld %s\n",
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - started)
                                                        .count()),
                             kb, statusKb(pid, "RssAnon:"), statusKb(pid, "RssFile:"),
                             procKb(pid, "smaps_rollup", "AnonHugePages:"), step.c_str());
            {
                std::lock_guard lock(peaksMutex);
                if (peaks.empty() || peaks.back().first != step) peaks.emplace_back(step, 0);
                peaks.back().second = std::max(peaks.back().second, kb);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const tour::Result r = tour::run(p, out, tour::ReadBack::None);
    const long hwm = statusKb(pid, "VmHWM:");
    done = true;
    sampler.join();
    if (samples) std::fclose(samples);
    (void)p.end();
    std::size_t top = 0;
    for (std::size_t i = 0; i < peaks.size(); ++i)
        if (peaks[i].second > peaks[top].second) top = i;
    std::printf("lights added: %d, edition %s, tour %s\n", lights, edition.c_str(), r.ok() ? "ok" : "with problems");
    for (const auto& [step, kb] : peaks) fmt::print("{:8.1f} MB  {}\n", kb / 1024.0, step);
    if (!peaks.empty())
        fmt::print("peak resident {:.1f} MB (high-water mark), highest sample {:.1f} MB in: {}\n", hwm / 1024.0,
                   peaks[top].second / 1024.0, peaks[top].first);
    return r.ok() ? 0 : 1;
}

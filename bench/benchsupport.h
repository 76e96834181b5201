#pragma once
// What the growth benchmarks share: a scratch folder of the process that is
// removed when the program ends, and the per-element counter with the output
// digest as the run's label (two runs that differ in output differ in label).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include "common/numtext.h"

namespace tamo::bench {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem)
        : path_(std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()))) {}
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void resetPeakMemory();
inline double peakMemoryMb();

// The case's peak memory goes beside its time, unless it stated its own; the
// mark then starts anew for the next case (its set-up included).
inline void perElement(benchmark::State& state, std::uint64_t digest) {
    if (state.counters.find("peak_mb") == state.counters.end()) state.counters["peak_mb"] = peakMemoryMb();
    resetPeakMemory();
    state.counters["per_elem"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(digest));
    state.SetLabel(b);
}

// The digest of a service's output as it was before the service was made to
// grow linearly (service, elements, variant): a faster service must build the
// same output byte for byte.
struct Pin {
    const char* service;
    long n, variant;
    std::uint64_t digest;
};

// As above, and the run fails when a pinned output differs (a size without
// a pin is not checked).
inline void perElement(benchmark::State& state, std::uint64_t digest, std::span<const Pin> pins,
                       std::string_view service, long variant = 0) {
    for (const Pin& p : pins)
        if (p.service == service && p.n == state.range(0) && p.variant == variant && p.digest != digest)
            state.SkipWithError("output differs from the pinned digest");
    perElement(state, digest);
}

// The process's peak resident memory: cleared before a case (the kernel
// starts the mark anew from what is resident now) and read after it, so that
// each case states its own peak.
inline void resetPeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

inline double peakMemoryMb() {
    double kb = 0.0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = tamo::num::leadingNumber(line + 6);
        std::fclose(f);
    }
    return kb / 1024.0;
}

}  // namespace tamo::bench

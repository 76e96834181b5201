#pragma once
// What the growth benchmarks share: a scratch folder of the process that is
// removed when the program ends, and the per-element counter with the output
// digest as the run's label (two runs that differ in output differ in label).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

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

inline void perElement(benchmark::State& state, std::uint64_t digest) {
    state.counters["per_elem"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(digest));
    state.SetLabel(b);
}

}  // namespace tamo::bench

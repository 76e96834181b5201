// Settings reads of a small file and a large one: single reads (each looks
// at the file, the parsed file comes from the cache), reads of one held
// reading, and the first reading of a changed file (parsed and indexed
// anew). The reads walk the keys section by section, as an import does, or
// jump across the file. Arguments: sections (12 keys each), order (0 in
// file order, 1 scattered).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchsupport.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace {

using namespace tamo;

const bench::ScratchFolder kScratch("profile-bench");

const char* const kKeys[] = {"OZ",      "UPos", "KurzText1", "KurzText2", "LangText1", "Menge",
                             "Einheit", "EP1",  "EP2",       "Kosten",    "Stunden",   "MatCode"};

std::string settingsFile(int sections) {
    std::string out;
    for (int s = 0; s < sections; ++s) {
        out += "[Pos" + std::to_string(s + 1) + "]\r\n";
        for (const char* k : kKeys) out += std::string(k) + "=" + std::to_string(s) + " " + k + "\r\n";
    }
    return out;
}

// The file and the names asked of it: every key of every section, 12k at most.
struct Setup {
    std::string file;
    std::vector<std::pair<std::string, std::string>> names;
};

Setup setup(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    Setup s;
    s.file = (kScratch.path() / ("s" + std::to_string(sections) + ".ini")).string();
    std::filesystem::create_directories(kScratch.path());
    if (!fs::writeFileAtomic(s.file, settingsFile(sections), false)) state.SkipWithError("cannot write the file");
    const int asked = sections < 1000 ? sections : 1000;
    for (int i = 0; i < asked; ++i) {
        // Scattered: a stride that is prime to the count visits every section once.
        const int at = state.range(1) == 0 ? i : static_cast<int>((static_cast<long long>(i) * 7919) % sections);
        for (const char* k : kKeys) s.names.emplace_back("Pos" + std::to_string(at + 1), k);
    }
    profile::clearCache();
    return s;
}

void BM_SettingsRead(benchmark::State& state) {
    const Setup s = setup(state);
    // Parsed before the timing: these reads find the file unchanged.
    std::uint64_t sum = profile::getString(s.file, "Pos1", "OZ", "").size();
    for (auto _ : state)
        for (const auto& [section, key] : s.names) sum += profile::getString(s.file, section, key, "").size();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.names.size()));
}
BENCHMARK(BM_SettingsRead)->ArgsProduct({{3, 16000}, {0, 1}});

void BM_SettingsHeldRead(benchmark::State& state) {
    const Setup s = setup(state);
    const profile::Snapshot held(s.file);
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (const auto& [section, key] : s.names) sum += held.getString(section, key, "").size();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.names.size()));
}
BENCHMARK(BM_SettingsHeldRead)->ArgsProduct({{3, 16000}, {0, 1}});

// The first read after a change: the whole file parsed and indexed.
void BM_SettingsFirstRead(benchmark::State& state) {
    bench::resetPeakMemory();
    const Setup s = setup(state);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        profile::clearCache();
        sum += profile::Snapshot(s.file).getString("Pos1", "OZ", "").size();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_SettingsFirstRead)->ArgsProduct({{3, 16000}, {0}})->Unit(benchmark::kMicrosecond);

}  // namespace

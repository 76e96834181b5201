// Memo writes of a refresh: every record of a table with three memo fields
// (the texts of a cable's row: a short one, one of a block and one of three
// blocks) locked, its texts written again and committed, as a writer
// completing every row does. Once with the texts each record already holds,
// once with texts of the same lengths changed at every run (by a handle
// that wrote the texts before, and by one opened anew); exclusive and
// shared. Each case states the memo file's growth per record and run.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/benchsupport.h"
#include "platform/dbf/dbf.h"

namespace {

using namespace tamo::dbf;

const tamo::bench::ScratchFolder& scratch() {
    static const tamo::bench::ScratchFolder folder("memobench");
    return folder;
}

// The three texts of record `r` in run `round`: the round changes one
// character of each, the lengths stay.
std::string memoText(long r, long round, int field) {
    static const std::size_t lengths[] = {40, 300, 1400};
    std::string s = "Trasse " + std::to_string(r) + " Runde " + std::to_string(round % 10) + "\r\n";
    const std::size_t want = lengths[field];
    while (s.size() < want) s += "5F;60;61;62;1,5;\r\n";
    s.resize(want);
    return s;
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// fresh: the table opened anew before each run (untimed), so that the
// handle knows none of the texts the records hold.
void rewriteMemos(benchmark::State& state, Share share, bool changed, const char* name, bool fresh = false) {
    const long records = state.range(0);
    const std::string b = (scratch().path() / (std::string(name) + std::to_string(records))).string();
    std::filesystem::create_directories(scratch().path());
    Table t;
    if (!t.create(b + ".DBF", {{"ID", 'N', 8, 0}, {"TR", 'M', 10, 0}, {"TR_NAME", 'M', 10, 0}, {"ZUSKAB", 'M', 10, 0}},
                  share))
        return state.SkipWithError(t.lastError().c_str());
    bool written = true;
    for (long r = 1; r <= records && written; ++r)
        written = t.appendBlank() && t.putNumber(1, static_cast<double>(r)) && t.putMemo(2, memoText(r, 0, 0)) &&
                  t.putMemo(3, memoText(r, 0, 1)) && t.putMemo(4, memoText(r, 0, 2)) && t.commit();
    if (!written || !t.flush()) return state.SkipWithError(t.lastError().c_str());
    const long long before = fileSize(b + ".DBT");
    long round = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            t.close();
            if (!t.open(b + ".DBF", share)) state.SkipWithError(t.lastError().c_str());
            state.ResumeTiming();
        }
        if (changed) ++round;
        for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(records) && written; ++r) {
            const long n = static_cast<long>(r);
            written = t.goTo(r) && t.rlock() && t.putMemo(2, memoText(n, round, 0)) &&
                      t.putMemo(3, memoText(n, round, 1)) && t.putMemo(4, memoText(n, round, 2)) && t.commit();
            t.unlock();
        }
        if (!written) {
            state.SkipWithError(t.lastError().c_str());
            break;
        }
    }
    if (!t.flush()) state.SkipWithError(t.lastError().c_str());
    const long long after = fileSize(b + ".DBT");
    t.close();
    state.counters["us_per_record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["dbt_bytes_per_record_run"] = static_cast<double>(after - before) /
                                                 static_cast<double>(records * static_cast<long>(state.iterations()));
}

void BM_MemoSameExclusive(benchmark::State& state) { rewriteMemos(state, Share::Exclusive, false, "SX"); }
void BM_MemoChangedExclusive(benchmark::State& state) { rewriteMemos(state, Share::Exclusive, true, "CX"); }
void BM_MemoChangedExclusiveFresh(benchmark::State& state) { rewriteMemos(state, Share::Exclusive, true, "FX", true); }
void BM_MemoSameShared(benchmark::State& state) { rewriteMemos(state, Share::Shared, false, "SS"); }
void BM_MemoChangedShared(benchmark::State& state) { rewriteMemos(state, Share::Shared, true, "CS"); }
void BM_MemoChangedSharedFresh(benchmark::State& state) { rewriteMemos(state, Share::Shared, true, "FS", true); }
BENCHMARK(BM_MemoSameExclusive)->Arg(20000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoChangedExclusive)->Arg(20000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoChangedExclusiveFresh)->Arg(20000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoSameShared)->Arg(20000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoChangedShared)->Arg(20000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_MemoChangedSharedFresh)->Arg(20000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

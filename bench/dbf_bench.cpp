// Table engine hot paths: appends with three indexes, with a memo and
// without, exclusive and shared, header mapped and not (each printing the
// system calls it makes per record), random seeks, walks in index order, key rewrites on a shared
// table, PACK, REINDEX; at 100,000
// and at 1,000,000 records, so
// the cost per record can be compared between the two sizes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "bench/syscount.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/io.h"

namespace {

using namespace tamo::dbf;

std::string dir() {
    static std::string d = [] {
        std::string t = (std::filesystem::temp_directory_path() / "dbfbench-XXXXXX").string();
        return std::string(::mkdtemp(t.data()));
    }();
    return d;
}

// The folder is made before the cleanup is complete, so that it is still
// there (named) when the cleanup runs at the end.
struct Cleanup {
    Cleanup() { (void)dir(); }
    ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(dir(), ec);
    }
} cleanup;

std::string idOf(long i) {
    // Spread the keys so inserts land all over the trees.
    char b[16];
    std::snprintf(b, sizeof b, "K%08u",
                  static_cast<unsigned>((static_cast<unsigned long long>(i) * 2654435761u) % 100000000u));
    return b;
}

std::string base(const char* name, long records) { return dir() + "/" + name + std::to_string(records / 1000); }

void perRecord(benchmark::State& state, long records) {
    state.counters["us_per_record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The table of the appends: a memo and three indexes, `records` rows. Empty
// when every row was written, else what went wrong.
std::string buildTable(const std::string& b, Share share, long records, bool withMemo = true) {
    Table t;
    Structure s = {{"ID", 'C', 10, 0}, {"NAME", 'C', 30, 0}, {"NUM", 'N', 10, 2}, {"DDATE", 'D', 8, 0}};
    if (withMemo) s.push_back({"NOTES", 'M', 10, 0});
    if (!t.create(b + ".DBF", s, share)) return t.lastError();
    t.createIndex(b + "ID.NTX", "ID");
    t.createIndex(b + "NAM.NTX", "UPPER(NAME)");
    t.createIndex(b + "NUM.NTX", "STR(NUM,10,2)+ID");
    std::string text, memo;
    bool written = true;
    for (long i = 0; i < records && written; ++i) {
        text = "Name " + std::to_string(i % 977) + " Teil";
        memo = "Bemerkung zu Datensatz " + std::to_string(i) + "\r\nZweite Zeile\r\n";
        written = t.appendBlank() && t.putString(1, idOf(i)) && t.putString(2, text) &&
                  t.putNumber(3, static_cast<double>(i % 20000) / 7.0 - 1000) && t.putDate(4, "20240115") &&
                  (!withMemo || t.putMemo(5, memo));
    }
    // A record not written would measure a table that is not the one described.
    if (!written || !t.flush()) return t.lastError().empty() ? std::string("a record was not written") : t.lastError();
    t.close();
    return {};
}

constexpr const char* kTableFiles[] = {".DBF", ".DBT", "ID.NTX", "NAM.NTX", "NUM.NTX"};

void appendRecords(benchmark::State& state, Share share, const char* name, bool withMemo = true) {
    const long records = state.range(0);
    const std::string b = base(name, records);
    long calls = 0;
    for (auto _ : state) {
        const long before = benchcalls::count();
        const std::string error = buildTable(b, share, records, withMemo);
        calls += benchcalls::count() - before;
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    for (const char* ext : kTableFiles) std::filesystem::remove(b + ext);
    perRecord(state, records);
    state.counters["calls_per_record"] = static_cast<double>(calls) /
                                         static_cast<double>(records * std::max<long>(1, state.iterations()));
}

// An append run with the headers mapped or not (network shares).
void appendWithMapping(benchmark::State& state, Share share, const char* name, bool withMemo, bool maps) {
    detail::setHeaderMapping(maps);
    appendRecords(state, share, name, withMemo);
    detail::setHeaderMapping(true);
}

// The table as the exclusive append builds it, made once for each size
// whatever case asks first and never changed: the cases below read it or
// work on a copy of their own, so that none depends on another having run.
const std::string& builtTable(long records, std::string& error) {
    static std::map<long, std::pair<std::string, std::string>> made;  // base, what failed
    auto at = made.find(records);
    if (at == made.end()) {
        const std::string b = base("ORIG", records);
        at = made.emplace(records, std::make_pair(b, buildTable(b, Share::Exclusive, records))).first;
    }
    error = at->second.second;
    return at->second.first;
}

// A fresh copy of the built table under `name`; empty when it cannot be made.
std::string copyOfTable(long records, const char* name, std::string& error) {
    const std::string& from = builtTable(records, error);
    if (!error.empty()) return {};
    std::string to = base(name, records);
    std::error_code ec;
    for (const char* ext : kTableFiles)
        if (!std::filesystem::copy_file(from + ext, to + ext, std::filesystem::copy_options::overwrite_existing, ec)) {
            error = "cannot copy the table: " + ec.message();
            return {};
        }
    return to;
}

void BM_Append(benchmark::State& state) { appendRecords(state, Share::Exclusive, "EXCL"); }
BENCHMARK(BM_Append)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Without the memo; and both where the headers are not mapped.
void BM_AppendNoMemo(benchmark::State& state) { appendRecords(state, Share::Exclusive, "EXNM", false); }
BENCHMARK(BM_AppendNoMemo)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_AppendUnmapped(benchmark::State& state) { appendWithMapping(state, Share::Exclusive, "EXUM", true, false); }
BENCHMARK(BM_AppendUnmapped)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_AppendNoMemoUnmapped(benchmark::State& state) {
    appendWithMapping(state, Share::Exclusive, "EXNU", false, false);
}
BENCHMARK(BM_AppendNoMemoUnmapped)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same on a shared table: locks, and every change written through.
void BM_AppendShared(benchmark::State& state) { appendRecords(state, Share::Shared, "SHRD"); }
BENCHMARK(BM_AppendShared)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same where the file system does not let every process share mapped
// headers (network shares): the record count and index headers read and
// written with a system call each.
void BM_AppendSharedUnmapped(benchmark::State& state) { appendWithMapping(state, Share::Shared, "SHUM", true, false); }
BENCHMARK(BM_AppendSharedUnmapped)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Random seeks on the table the exclusive append built, once per record.
void seekRecords(benchmark::State& state, Share share) {
    const long records = state.range(0);
    std::string error;
    const std::string& b = builtTable(records, error);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    Table t;
    if (!t.open(b + ".DBF", share) || !t.openIndex(b + "ID.NTX")) return state.SkipWithError(t.lastError().c_str());
    std::mt19937 rng(7);
    long found = 0;
    for (auto _ : state) {
        for (long i = 0; i < records; ++i) found += t.seek(idOf(static_cast<long>(rng() % records)));
    }
    if (found != records) state.SkipWithError("seek missed keys");
    perRecord(state, records);
}
void BM_Seek(benchmark::State& state) { seekRecords(state, Share::Exclusive); }
BENCHMARK(BM_Seek)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_SeekShared(benchmark::State& state) { seekRecords(state, Share::Shared); }
BENCHMARK(BM_SeekShared)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A pass over the table the exclusive append built in the order of its ID
// index; once on a fresh handle, once more on a handle that made the pass
// already (what the index page cache keeps of a pass).
void walkRecords(benchmark::State& state, Share share, bool again) {
    const long records = state.range(0);
    std::string error;
    const std::string& b = builtTable(records, error);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    Table t;
    if (!t.open(b + ".DBF", share) || !t.openIndex(b + "ID.NTX")) return state.SkipWithError(t.lastError().c_str());
    auto pass = [&] {
        long seen = 0;
        for (t.goTop(); !t.eof(); t.skip()) ++seen;
        return seen;
    };
    if (again && pass() != records) state.SkipWithError("the walk missed records");
    for (auto _ : state) {
        if (pass() != records) {
            state.SkipWithError("the walk missed records");
            break;
        }
    }
    perRecord(state, records);
}
void BM_Walk(benchmark::State& state) { walkRecords(state, Share::Exclusive, false); }
BENCHMARK(BM_Walk)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_WalkAgain(benchmark::State& state) { walkRecords(state, Share::Exclusive, true); }
BENCHMARK(BM_WalkAgain)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_WalkShared(benchmark::State& state) { walkRecords(state, Share::Shared, false); }
BENCHMARK(BM_WalkShared)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_WalkSharedAgain(benchmark::State& state) { walkRecords(state, Share::Shared, true); }
BENCHMARK(BM_WalkSharedAgain)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Key rewrites on a shared table, as a writer completing every row does:
// each record of the exclusive append's table, in record order, locked, its
// ID changed (two of the three keys move, to places spread over the trees)
// and written. Each run writes other IDs than the one before.
void BM_RewriteKeysShared(benchmark::State& state) {
    const long records = state.range(0);
    std::string error;
    const std::string b = copyOfTable(records, "KEYS", error);
    if (b.empty()) return state.SkipWithError(error.c_str());
    Table t;
    if (!t.open(b + ".DBF", Share::Shared) || !t.openIndex(b + "ID.NTX") || !t.openIndex(b + "NAM.NTX") ||
        !t.openIndex(b + "NUM.NTX") || !t.setOrder(0)) {
        state.SkipWithError(t.lastError().c_str());
        return;
    }
    long round = 0;
    for (auto _ : state) {
        ++round;
        bool written = true;
        for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(records) && written; ++r) {
            written = t.goTo(r) && t.rlock() && t.putString(1, idOf(static_cast<long>(r) + round * records)) &&
                      t.commit();
            t.unlock();
        }
        if (!written) {
            state.SkipWithError(t.lastError().c_str());
            break;
        }
    }
    if (!t.verifyIndex(1) || !t.verifyIndex(3)) state.SkipWithError(t.lastError().c_str());
    perRecord(state, records);
}
BENCHMARK(BM_RewriteKeysShared)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A copy of the built table opened with its indexes, every tenth record
// marked deleted; false, with what failed, unless every mark was stored (a
// mark not stored would measure another table).
bool markedCopy(Table& t, long records, const char* name, std::string& error) {
    const std::string b = copyOfTable(records, name, error);
    if (b.empty()) return false;
    if (!t.open(b + ".DBF", Share::Exclusive) || !t.openIndex(b + "ID.NTX") || !t.openIndex(b + "NAM.NTX") ||
        !t.openIndex(b + "NUM.NTX") || !t.setOrder(0)) {
        error = t.lastError();
        return false;
    }
    bool marked = true;
    for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(records) && marked; r += 10)
        marked = t.goTo(r) && t.deleteRecord();
    if (!(marked && t.commit())) {
        error = t.lastError();
        return false;
    }
    return true;
}

void BM_Pack(benchmark::State& state) {
    const long records = state.range(0);
    Table t;
    std::string error;
    if (!markedCopy(t, records, "PACK", error)) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        if (!t.pack()) {
            state.SkipWithError(t.lastError().c_str());
            break;
        }
    }
    if (t.lastRec() != static_cast<std::uint32_t>(records - records / 10))
        state.SkipWithError("wrong count after PACK");
    perRecord(state, records);
}
BENCHMARK(BM_Pack)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The three indexes of the packed table rebuilt from its records.
void BM_Reindex(benchmark::State& state) {
    const long records = state.range(0);
    Table t;
    std::string error;
    if (!markedCopy(t, records, "REIX", error)) return state.SkipWithError(error.c_str());
    if (!t.pack()) return state.SkipWithError(t.lastError().c_str());
    for (auto _ : state) {
        if (!t.reindex()) {
            state.SkipWithError(t.lastError().c_str());
            break;
        }
    }
    if (!t.verifyIndex(1) || !t.verifyIndex(3)) state.SkipWithError(t.lastError().c_str());
    perRecord(state, records);
}
BENCHMARK(BM_Reindex)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

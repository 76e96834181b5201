// Table engine hot paths: appends with a memo and three indexes, random
// seeks, PACK.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/dbf/dbf.h"

namespace {

using namespace tamo::dbf;

constexpr int kRecords = 100000;

std::string dir() {
    static std::string d = [] {
        std::string t = (std::filesystem::temp_directory_path() / "dbfbench-XXXXXX").string();
        return std::string(::mkdtemp(t.data()));
    }();
    return d;
}

std::string idOf(int i) {
    // Spread the keys so inserts land all over the trees.
    char b[16];
    std::snprintf(b, sizeof b, "K%08u", static_cast<unsigned>((static_cast<unsigned long long>(i) * 2654435761u) % 100000000u));
    return b;
}

void appendRecords(benchmark::State& state, Share share, const std::string& name) {
    for (auto _ : state) {
        Table t;
        Structure s = {{"ID", 'C', 10, 0}, {"NAME", 'C', 30, 0}, {"NUM", 'N', 10, 2}, {"DDATE", 'D', 8, 0},
                       {"NOTES", 'M', 10, 0}};
        if (!t.create(dir() + "/" + name + ".DBF", s, share)) state.SkipWithError(t.lastError().c_str());
        t.createIndex(dir() + "/" + name + "ID.NTX", "ID");
        t.createIndex(dir() + "/" + name + "NAM.NTX", "UPPER(NAME)");
        t.createIndex(dir() + "/" + name + "NUM.NTX", "STR(NUM,10,2)+ID");
        std::string name, memo;
        for (int i = 0; i < kRecords; ++i) {
            t.appendBlank();
            t.putString(1, idOf(i));
            name = "Name " + std::to_string(i % 977) + " Teil";
            t.putString(2, name);
            t.putNumber(3, (i % 20000) / 7.0 - 1000);
            t.putDate(4, "20240115");
            memo = "Bemerkung zu Datensatz " + std::to_string(i) + "\r\nZweite Zeile\r\n";
            t.putMemo(5, memo);
        }
        if (!t.flush()) state.SkipWithError(t.lastError().c_str());
        t.close();
    }
}

void BM_Append(benchmark::State& state) { appendRecords(state, Share::Exclusive, "BENCH"); }
BENCHMARK(BM_Append)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same on a shared table: locks, and every change written through.
void BM_AppendShared(benchmark::State& state) { appendRecords(state, Share::Shared, "SHARED"); }
BENCHMARK(BM_AppendShared)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Seek(benchmark::State& state) {
    Table t;
    t.open(dir() + "/BENCH.DBF", Share::Exclusive);
    t.openIndex(dir() + "/BENCHID.NTX");
    std::mt19937 rng(7);
    long found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i) found += t.seek(idOf(static_cast<int>(rng() % kRecords)));
    }
    if (found != kRecords) state.SkipWithError("seek missed keys");
}
BENCHMARK(BM_Seek)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Pack(benchmark::State& state) {
    Table t;
    t.open(dir() + "/BENCH.DBF", Share::Exclusive);
    t.openIndex(dir() + "/BENCHID.NTX");
    t.openIndex(dir() + "/BENCHNAM.NTX");
    t.openIndex(dir() + "/BENCHNUM.NTX");
    t.setOrder(0);
    for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(kRecords); r += 10) {
        t.goTo(r);
        t.deleteRecord();
    }
    t.commit();
    for (auto _ : state) {
        if (!t.pack()) state.SkipWithError(t.lastError().c_str());
    }
    if (t.lastRec() != static_cast<std::uint32_t>(kRecords - kRecords / 10)) state.SkipWithError("wrong count after PACK");
    t.close();
    std::filesystem::remove_all(dir());
}
BENCHMARK(BM_Pack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

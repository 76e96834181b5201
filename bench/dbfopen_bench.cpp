// Opening a table with its index through the program's open (OOPEN_DBF) in a
// project folder of 10 and of 10,000 other files: the cost of an open should
// not depend on the size of the folder. The table is asked for once by its
// name as stored and once in another letter case (the program names tables
// in capitals; a folder copied from elsewhere may hold them in small letters).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tables/oopendbf.h"
#include "platform/dbf/dbf.h"

namespace {

namespace stdfs = std::filesystem;

// A folder with `others` small files beside a table "kabel.dbf" with a memo
// and the index "kabel.ntx"; made once per size.
std::string folder(long others) {
    const stdfs::path dir = stdfs::temp_directory_path() /
                            ("dbfopen-bench-" + std::to_string(::getpid()) + "-" + std::to_string(others));
    if (stdfs::exists(dir / "kabel.ntx")) return dir.string();
    stdfs::create_directories(dir);
    for (long i = 0; i < others; ++i) std::ofstream(dir / ("datei" + std::to_string(i) + ".txt")) << i;
    tamo::dbf::Table t;
    const tamo::dbf::Structure s = {{"ID", 'C', 10, 0}, {"NOTES", 'M', 10, 0}};
    bool ok = t.create((dir / "kabel.dbf").string(), s, tamo::dbf::Share::Exclusive) &&
              t.createIndex((dir / "kabel.ntx").string(), "ID");
    for (int i = 0; i < 100 && ok; ++i) ok = t.appendBlank() && t.putString(1, "K" + std::to_string(i));
    if (!ok || !t.flush()) return {};
    return dir.string();
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        for (long n : {10L, 10000L})
            stdfs::remove_all(stdfs::temp_directory_path() /
                                  ("dbfopen-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n)),
                              ec);
    }
} cleanup;

void openTable(benchmark::State& state, const char* table, const char* index) {
    const std::string dir = folder(state.range(0));
    if (dir.empty()) {
        state.SkipWithError("test table not written");
        return;
    }
    const std::string t = dir + "/" + table, x = dir + "/" + index;
    for (auto _ : state) {
        tamo::app::OXDBSERVERPTR db;
        if (!tamo::app::OOPEN_DBF(t, x, true, db, true)) {
            state.SkipWithError(tamo::app::lastOpenFailure().detail.c_str());
            break;
        }
        benchmark::DoNotOptimize(db->lastRec());
    }
}

void BM_OpenStoredCase(benchmark::State& state) { openTable(state, "kabel.dbf", "kabel.ntx"); }
BENCHMARK(BM_OpenStoredCase)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OpenOtherCase(benchmark::State& state) { openTable(state, "KABEL.DBF", "KABEL.NTX"); }
BENCHMARK(BM_OpenOtherCase)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

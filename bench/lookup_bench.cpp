// Growth of the look-ups that used to search from the front: reading a
// worksheet cell by cell as the Excel import does, and adding the titles of
// another revision into a title list. Each runs at 1k, 4k and 16k elements
// and reports the time per element ("per_elem"); the label carries a digest
// of the output, the same before and after a change of the look-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "classification/ozmaske.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvtitel.h"
#include "testsupport/growthinputs.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;

namespace {

const bench::ScratchFolder kScratch("lookup-bench");
const std::filesystem::path& kFolder = kScratch.path();

// The outputs as they were before the look-ups were indexed.
const bench::Pin kPins[] = {
    {"WorkbookRead", 1024, 0, 0xce88d7f3f5f89571},  {"WorkbookRead", 4096, 0, 0xa3fc23bc50f016d9},
    {"WorkbookRead", 16384, 0, 0x81b306b379fc5f1b}, {"TitlesAdded", 1024, 0, 0x1dbf34a72b929fd9},
    {"TitlesAdded", 4096, 0, 0xe369acdb0ac6415d},   {"TitlesAdded", 16384, 0, 0xfaa9130f51d398dd},
};

void perElement(benchmark::State& state, std::uint64_t digest, const char* service) {
    bench::perElement(state, digest, kPins, service);
}

// A workbook of n rows of six columns, every seventh row left out.
std::string workbookOf(int n) {
    std::filesystem::create_directories(kFolder);
    const std::string path = (kFolder / ("rows" + std::to_string(n) + ".xlsx")).string();
    office::Workbook wb;
    if (!wb.open(office::emptyWorkbook("Daten")) || !wb.selectSheet(1)) return {};
    for (long row = 1; row <= n; ++row) {
        if (row % 7 == 3) continue;
        for (const char* col : {"A", "B", "C", "D", "E"})
            if (!wb.setCell(col, row, std::string(col) + std::to_string(row))) return {};
        if (!wb.setCell("F", row, std::to_string(row * 3) + ".5")) return {};
    }
    return wb.save(path) ? path : std::string();
}

// The import's reading: every field of every row, and a done mark written
// into each row read, as the import marks the rows it lists.
void BM_WorkbookRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = workbookOf(n);
    if (path.empty()) return state.SkipWithError("workbook not written");
    growth::Digest d;
    for (auto _ : state) {
        office::Workbook wb;
        if (!wb.load(path) || !wb.selectSheet(1)) return state.SkipWithError("workbook not read");
        growth::Digest run;
        for (long row = 1; row <= n + 1; ++row) {
            for (const char* col : {"A", "B", "C", "D", "E", "F", "G"}) {
                const office::CellValue v = wb.cellValue(col + std::to_string(row));
                run.add(v.text).add(std::to_string(v.number));
            }
            if (row % 2 == 0 && !wb.setCell("G", row, "done")) return state.SkipWithError("mark not written");
        }
        d = run;
    }
    perElement(state, d.value(), "WorkbookRead");
}

// n titles over two levels in a shuffled order, half of them already in the
// list: the other half is added, one at a time, and then all at once.
void BM_TitlesAdded(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::filesystem::create_directories(kFolder);
    gui::test::setActive(true);
    const std::string table = (kFolder / ("titles" + std::to_string(n) + ".DBF")).string();
    if (!tender::CHECKKXLVTITEL(table)) return state.SkipWithError("table not created");
    classification::OZMASKE mask{std::string_view("11222PPPI")};
    std::vector<tender::TITEL> all;
    for (int i = 0; i < n; ++i) {
        char oz[16];
        std::snprintf(oz, sizeof oz, "%02d%03d", 1 + i / 1000 % 99, i % 1000);
        all.push_back({oz, "Titel " + std::to_string(i), ""});
    }
    growth::shuffle(all, 17u);
    growth::Digest d;
    for (auto _ : state) {
        tender::LVTITEL titles(table, mask);
        if (titles._XSIRC != 0) return state.SkipWithError("table not read");
        titles.ADDTITELS({all.begin(), all.begin() + n / 2});
        titles.ADDTITELS({all.begin() + n / 2, all.end()});
        growth::Digest run;
        for (const auto& t : titles.ATITEL()) run.add(t.OZ).add(t.Z1);
        d = run;
    }
    perElement(state, d.value(), "TitlesAdded");
}

}  // namespace

BENCHMARK(BM_WorkbookRead)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitlesAdded)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);

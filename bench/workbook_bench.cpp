// Writing a workbook of 1k to 64k rows as the large lists do (the room book,
// the device lists): ten cells a row, texts, numbers with a number format,
// a bold total, a filled cell, then (second argument 1) the columns and rows
// fitted, and the file written. Stated beside the time: the case's peak
// resident memory (peak_mb) and, as the label, the digest of the written
// sheet part, so that two builds that differ in output differ in label.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "bench/benchsupport.h"
#include "platform/office/xlsx.h"

using namespace tamo;

namespace {

std::uint64_t fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool writeRows(office::Workbook& wb, long rows) {
    office::CellFormat text;
    text.numberFormat = "@";
    office::CellFormat qty;
    qty.numberFormat = "#,##0.000";
    qty.right = true;
    for (long r = 1; r <= rows; ++r) {
        const long row = r + 1;
        const std::string n = std::to_string(r);
        bool ok = wb.setCell("A", row, "1." + std::to_string(r % 40) + "." + std::to_string(r % 7), text) &&
                  wb.setCell("B", row, "Room " + std::to_string(r / 12), text) &&
                  wb.setCell("C", row, "Office floor " + std::to_string(r % 5), text) &&
                  wb.setCell("D", row, "Ceiling luminaire LED 2x28 W recessed, white", text) &&
                  wb.setCell("E", row, "L" + n, text) && wb.setCell("F", row, "1", qty) &&
                  wb.setCell("G", row, std::to_string(r % 90) + ".25", qty) && wb.setCell("H", row, "56", qty) &&
                  wb.setCell("I", row, "Circuit -F" + std::to_string(r % 30), text);
        if (!ok) return false;
        if (r % 50 == 0 && !wb.setFill("J" + std::to_string(row), "FF00FF00")) return false;
    }
    office::CellFormat bold = qty;
    bold.bold = true;
    return wb.setCell("A", rows + 3, "TOTAL", text) && wb.setCell("F", rows + 3, std::to_string(rows), bold);
}

}  // namespace

static void BM_WorkbookWrite(benchmark::State& state) {
    const long rows = state.range(0);
    const bool fit = state.range(1) != 0;
    bench::ScratchFolder dir("workbook-bench");
    std::filesystem::create_directories(dir.path());
    const std::string target = (dir.path() / "list.xlsx").string();
    office::Package tpl = office::emptyWorkbook("List");
    // What earlier cases left to the allocator goes back first, so that the
    // mark starts from this case's own memory.
    ::malloc_trim(0);
    bench::resetPeakMemory();
    for (auto _ : state) {
        office::Workbook wb;
        if (!wb.open(tpl) || !wb.setCell("A", 1, "Room book") || !writeRows(wb, rows)) {
            state.SkipWithError("cells not written");
            return;
        }
        if (fit) wb.autoFit();
        if (!wb.save(target)) {
            state.SkipWithError("workbook not written");
            return;
        }
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    office::Package written;
    const std::string* sheet = written.load(target) ? written.part("xl/worksheets/sheet1.xml") : nullptr;
    bench::perElement(state, sheet ? fnv(*sheet) : 0);
}
BENCHMARK(BM_WorkbookWrite)
    ->ArgsProduct({{1000, 4000, 16000, 64000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

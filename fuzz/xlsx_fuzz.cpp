// A workbook from outside (.xlsx): opened, every sheet selected and its
// used cells read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "platform/office/xlsx.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    const std::string file = fuzz::put("IN.XLSX", data, size);
    office::Workbook book;
    if (!book.load(file)) return 0;
    fuzz::accepted();
    (void)book.activeSheet();
    for (int s = 1; s <= book.sheetCount(); ++s) {
        (void)book.sheetName(s);
        if (!book.selectSheet(s)) continue;
        // The import reads the rows up to the last one; a few hundred show
        // the cell readers.
        const long last = std::min(book.lastRow(), 300L);
        for (long row = 1; row <= last; ++row) {
            for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H", "Z", "AA"}) {
                const std::string ref = column + std::to_string(row);
                (void)book.cellText(ref);
                (void)book.cellValue(ref);
                (void)book.cellNumberFormat(ref);
                (void)book.cellFormula(ref);
            }
        }
        (void)book.header();
    }
    return 0;
}

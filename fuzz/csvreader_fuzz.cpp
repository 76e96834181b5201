// A separated text file from outside: the reader with each separator and
// character set its callers use; every row it gives keeps its cell marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/csvreader.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytes(data, size);
    for (const char sep : {',', ';'})
        for (const auto set :
             {common::CsvCharset::Utf8, common::CsvCharset::Cp1252, common::CsvCharset::Utf8ElseCp1252}) {
            const common::CsvFile f = common::readCsv(bytes, common::CsvOptions{sep, set});
            for (const auto& row : f.rows)
                if (row.cells.size() != row.quoted.size() || row.cells.empty()) std::abort();
            if (f.fault && !f.rows.empty()) std::abort();
            if (!f.fault && !f.rows.empty()) fuzz::accepted();
        }
    return 0;
}

// A MORVEN exchange file: the whole-file check of the import, every line
// parsed as a record of its type, and the numbers of a record read at the
// columns the import reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "tender/filters/morven.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::bytes(data, size);
    if (!tender::filters::MORVENCHECKFILE(rest)) fuzz::accepted();
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const tender::filters::MORVENIMPORT record(line);
        for (const std::size_t column : {4, 40, 100, 140, 200}) (void)record.GETFLOAT(column, 12, 3);
    }
    return 0;
}

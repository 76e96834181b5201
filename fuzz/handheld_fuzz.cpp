// A handheld quantity file (comma-separated groups): the whole-file check of
// the import, and the field cleaning of the export on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "tender/filters/pdapalm.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytes(data, size);
    const bool whole = !tender::filters::PDACHECKFILE(bytes);
    if (!tender::filters::CSVFORMATSTR(bytes).empty() && whole) fuzz::accepted();
    return 0;
}

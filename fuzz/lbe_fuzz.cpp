// An ÖNORM B 2063 (LB-E) file: the whole-file check of the import with and
// without main groups, and every line split into its fields as both readers
// take it (DOS characters, 105 columns).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "platform/codepage/codepage.h"
#include "tender/filters/kxlbe.h"
#include "tender/formats/lberec.h"
#include "tender/import/importcheck.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytes(data, size);
    bool whole = false;
    for (const bool mainGroups : {false, true}) whole = !tender::filters::LBECHECKFILE(bytes, mainGroups) || whole;
    if (whole) fuzz::accepted();
    tender::legacy::LBEREC record;
    for (const std::string_view raw : tender::importLines(bytes)) {
        const std::string line = cp::utf8Left(cp::toUtf8(raw, cp::CodePage::CP850), 105);
        for (const bool mainGroups : {false, true}) (void)record.READFROMSTRING(line, mainGroups);
    }
    return 0;
}

// The cable standards file ("OXSTDMAN.INI"): every entry read and the
// longest line asked for a few sizes and loads.
#include <cstddef>
#include <cstdint>

#include "cables/oxcmstdman.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    const std::string file = fuzz::put("OXSTDMAN.INI", data, size);
    cables::OXCMSTDMAN standards(file);
    if (!standards._XASTDS.empty()) fuzz::accepted();
    for (const auto& entry : standards._XASTDS) {
        standards._XFCONDUCTORSIZE = entry._XFCONDUCTORSIZE;
        standards._XL3P = entry._XL3P;
        if (!standards.SEEKSTD()) continue;
        (void)standards.GETMAXLOAD();
        for (const double load : {-1.0, 0.0, 100.0, 1e9}) (void)standards.GETMAXLENGTH(load);
    }
    return 0;
}

// The block swap rules of a project ("DEFAULT.OXBLOCKSWAP"): every rule read
// and its factor and angle derived.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "platform/profile/profile.h"
#include "symbols/oxblockswap.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    profile::clearCache();
    const std::string file = fuzz::put(symbols::kBlockSwapFile, data, size);
    symbols::OXBLOCKSWAPS rules;
    rules.READFROMFILE(file);
    profile::clearCache();
    if (!rules._XASWAPS.empty()) fuzz::accepted();
    return 0;
}

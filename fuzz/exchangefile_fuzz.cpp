// The exchange file with the CAD side ("OXIPC.DAT"): status and numbered
// parameters read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/values/exchangefile.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

// Runs once before the first input. TEMP is overwritten even when already set, so it names the
// folder that put() writes the exchange file to.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TEMP", fuzz::scratch().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::put(app::kExchangeFile, data, size);
    std::string status;
    std::vector<std::string> parameters;
    const bool read = app::OXCDGETPARAMETERS(status, parameters);
    // The conversion runs on whatever parameters were filled in, even when the read answered
    // false.
    for (const auto& p : parameters) (void)app::OXCDSTR2LOGIC(p);
    // A successful read with an empty status stays unmarked.
    if (read && !status.empty()) fuzz::accepted();
    return 0;
}

// The settings file of a symbol-library update set ("*.UPD"): read and
// checked as the import does before it copies anything.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "symbols/oxslupdate.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    const std::string file = fuzz::put("SET.UPD", data, size);
    symbols::OXSLUPDATE update(nullptr);
    update.SETFILE(file);
    if (update.IHOWMANY() > 0) fuzz::accepted();
    for (const auto& set : update._XASETS) (void)symbols::OXSLUPDATE::checkSet(*set, fuzz::scratch().string());
    return 0;
}

// A KDX bill-of-quantities file: the settings, the project and the titles
// and positions it counts, as the import reads them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "tender/filters/kdx.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    const std::string file = fuzz::put("IMPORT.KDX", data, size);
    tender::filters::KDXIMPORT kdx(file);
    if (!kdx.CHECK() && kdx._XIPOS > 0) fuzz::accepted();
    (void)kdx.GETSETTINGS();
    (void)kdx.GETPROJECT();
    // The counts are the file's claim; a few sections show the readers, the
    // import bounds what it takes.
    for (int n = 1; n <= std::min(kdx._XITITEL, 64); ++n) (void)kdx.GETTITEL(n);
    for (int n = 1; n <= std::min(kdx._XIPOS, 64); ++n) (void)kdx.GETPOS(n);
    if (kdx._XIPOS <= 4096) (void)kdx.GETOZARRAY();
    return 0;
}

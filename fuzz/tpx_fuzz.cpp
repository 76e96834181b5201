// A project exchange package from outside: opened (its information and
// comment files read), checked, and its project files staged and installed
// into a scratch project folder, as the package import does above the zip
// container. The master-data subsystems stay off: they need master data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/tpx.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    ::setenv("TEMP", fuzz::folder("exchange").c_str(), 1);
    const std::string package = fuzz::put("IN.TPX", data, size);
    exchange::TPX tpx(fuzz::folder("project").string());
    if (!tpx.OPEN(package)) return 0;
    (void)tpx.CINFO();
    tpx._XLV = tpx._XLEIB = tpx._XLCABLE = tpx._XLILIB = false;
    const bool checked = tpx.CHECKDATA();
    if (tpx.STAGEPROJECT() && tpx.INSTALLPROJECT() && checked && tpx._XIERRORS == 0) fuzz::accepted();
    return 0;
}

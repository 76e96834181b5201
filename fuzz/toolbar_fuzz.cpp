// The toolboxes of a symbol library ("TB.INI"): the count of toolboxes and
// each one's name, flags and symbol count, as the toolbox dialog reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "fuzz/fuzzsupport.h"
#include "platform/profile/profile.h"
#include "symbols/oxtoolbar.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    profile::clearCache();
    const std::string file = fuzz::put("TB.INI", data, size);
    app::OYINIFILE ini(file);
    const int n = app::LINEBOUNDCOUNT(file, ini.GETINTVALUE("ToolBars", "HowMany", 0));
    for (int i = 1; i <= n; ++i) {
        symbols::OXTOOLBAR toolbar(i, "");
        if (toolbar.READFROMINIFILE(ini, "STATION1", nullptr)) fuzz::accepted();
    }
    profile::clearCache();
    return 0;
}

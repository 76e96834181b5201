// A sectioned CSV file of the UK cable exchange: read into its records with
// the cable manager's two sections, and every value fetched by its tag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cables/exchange/oycsv.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    // The line-end copy goes to the exchange folder.
    ::setenv("TEMP", fuzz::folder("exchange").c_str(), 1);
    const std::string file = fuzz::put("IN.CSV", data, size);
    cables::OYCSV reader;
    if (reader.READFILE(file, {{" DB NO,DIST BOARD", "BOARD"}, {" CABLE,CABLE REF", "CIRCUIT"}}) &&
        !reader._XARECS.empty())
        fuzz::accepted();
    for (const auto& rec : reader._XARECS) {
        for (const std::string& tag : rec->_XATAGS) (void)rec->GETVALUE(tag);
        (void)rec->GETVALUE("CABLE REF");
    }
    return 0;
}

// A RELUX text file (".ASC") coming back from the calculation program: read,
// its placements turned into luminaires and their definitions learned into
// the luminaire table of a master-data folder of the scratch folder.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "lighting/relux.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    const std::string master = fuzz::folder("master").string();
    lighting::RELUX relux;
    relux.INIT(fuzz::put("ROOM.ASC", data, size), master);
    if (relux._XSIRC == 0 && !relux.GETDATA("Geo;").empty()) fuzz::accepted();
    (void)relux.GETLUM(1, 2);
    relux._XLEXTERNAL = true;
    (void)relux.GETLUM(0, 0);
    return 0;
}

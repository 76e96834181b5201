// A photometric (IES) file named by a luminaire type of a lighting answer:
// kept in the IES folder and read for its texts and the luminous opening.
#include <cstddef>
#include <cstdint>

#include "fuzz/lightingsetup.h"
#include "lighting/lxilumtype.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::useScratchIesFolder();
    lighting::LXILUMTYPE type;
    type._XCIESFILE = fuzz::put("photo/P600.ies", data, size);
    type._XAPOLY = {{"0,0,0.05", "0.6,0,0.12"}};
    if (type.GETLUXOMADETAILS()) fuzz::accepted();
    return 0;
}

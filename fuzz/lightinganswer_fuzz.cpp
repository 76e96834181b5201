// The lighting interchange answer of a calculation program or the converter,
// read by the program's own readers: the one-room answer (plain and from the
// converter) and the several-room answer whose luminaire types bring their
// photometric files (which may follow in the input after "--IES--").
#include <cstddef>
#include <cstdint>

#include "fuzz/lightingsetup.h"
#include "lighting/lxi.h"
#include "lighting/lxi2.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::useScratchIesFolder();
    const auto [answer, ies] = fuzz::split(fuzz::bytes(data, size), "\n--IES--\n");
    if (!ies.empty()) fuzz::put("PHOTO.IES", ies);
    const std::string file = fuzz::put("ANSWER.LXI", answer);
    {
        lighting::LXI lxi;
        if (lxi.READFILE(file, 1.5, -2, false)) fuzz::accepted();
        (void)lxi.READFILE(file, 0, 0, true);
    }
    lighting::LXI2 lxi2;
    lxi2._XFOFFSETX = 10;
    (void)lxi2.READFILE(file);
    return 0;
}

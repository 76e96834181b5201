// A slide file (symbol preview) from outside: its vectors read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/image/slide.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    const std::string file = fuzz::put("T.SLD", data, size);
    std::vector<image::SlideVector> vectors;
    if (image::readSlide(file, 5000, vectors) > 0) fuzz::accepted();
    (void)image::readSlide(file, 3, vectors);
    return 0;
}

// A drawing file's stored preview as the drawing manager and the board
// manager show it: the image the file keeps, read out as a picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawings/dwgxman.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::needGuiApplication();
    fuzz::Run run;
    const std::string file = fuzz::put("IN.DWG", data, size);
    std::vector<unsigned char> png;
    const drawings::PreviewState state = drawings::readDrawingPreview(file, &png);
    if (state == drawings::PreviewState::Image && !png.empty()) fuzz::accepted();
    return 0;
}

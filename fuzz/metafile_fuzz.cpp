// Metafiles from outside (enhanced, old-style and placeable): read into a
// picture the way the support library's metafile reader does, then drawn.
#include <cstddef>
#include <cstdint>

#include <QImage>
#include <QRectF>

#include "fuzz/fuzzsupport.h"
#include "platform/image/metafile.h"

using namespace tamo;

// libFuzzer calls this once before the first input, so the GUI application exists when pictures
// are rendered; each input then tries the enhanced, plain and placeable readers in that order.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::needGuiApplication();
    return 0;
}

namespace {

std::unique_ptr<image::Metafile> read(std::string_view bytes) {
    if (auto mf = image::readEnhanced(bytes)) return mf;
    if (image::looksLikeWindowsMetafile(bytes)) {
        if (image::windowsMetafileSize(bytes) == 0) return nullptr;
        return image::readWindows(bytes, QSize(1000, 1000));
    }
    const auto header = image::readPlaceableHeader(bytes);
    if (!header || header->unitsPerInch == 0) return nullptr;
    // Converts to hundredths of a millimetre, 2540 to the inch: 720 units at 1440 per inch give
    // 1270. Multiplying first keeps the fraction, and the zero check above prevents dividing by
    // zero.
    const int extentX = (header->right - header->left) * 2540 / header->unitsPerInch;
    const int extentY = (header->bottom - header->top) * 2540 / header->unitsPerInch;
    const QRectF box(header->left, header->top, header->right - header->left, header->bottom - header->top);
    // The metafile proper starts after the 22-byte placeable header.
    return image::readWindows(bytes.substr(22), QSize(extentX, extentY), &box);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto picture = read(fuzz::bytes(data, size))) {
        (void)picture->render(QSize(64, 48));
        fuzz::accepted();
    }
    return 0;
}

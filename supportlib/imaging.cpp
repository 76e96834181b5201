// Window capture and image conversion.
#include "ox_c2.h"

#include "guard.h"
#include "platform/image/imageops.h"

#include <QImage>
#include <QWidget>

#include <atomic>

using tamo::oxc2::guarded;

namespace {
// Registration is kept for the calling order; the image functions need no
// application handle of their own.
std::atomic<bool> g_registered{false};
}  // namespace

extern "C" int16_t LLRegisterApp(void) {
    g_registered = true;
    return 1;
}

extern "C" int16_t LLUnRegisterApp(void) {
    g_registered = false;
    return 1;
}

extern "C" int16_t LLSaveScreenImage(OXHWND window, const char* fileName, int16_t width, int16_t height) {
    return guarded<int16_t>(1, [&]() -> int16_t {
        namespace img = tamo::image;
        if (!fileName) return 1;
        const QImage shot = img::monochrome(
            img::resized(img::captureWindow(static_cast<QWidget*>(window)), width, height));
        img::saveBitmap(shot, fileName);
        return 1;
    });
}

extern "C" int16_t LLImage2BMPMono(const char* sourceFile, const char* targetFile) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        namespace img = tamo::image;
        if (!sourceFile) return 0;
        const QImage source = img::loadImage(sourceFile);
        if (source.isNull()) return 0;
        // A copy that could not be written is no copy.
        if (targetFile && !img::saveBitmap(img::monochrome(source), targetFile)) return 0;
        return 1;
    });
}

extern "C" int16_t LLImage2ClipBoard(OXHWND window, const char* imageFile) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        namespace img = tamo::image;
        if (!imageFile) return 0;
        const QImage image = img::loadImage(imageFile);
        if (image.isNull()) return 0;
        img::copyToClipboard(image);
        return 1;
    });
}

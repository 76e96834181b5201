// Slide and metafile reading for the image control.
#include "ox_c2.h"

#include "guard.h"
#include "platform/gui/messagebox.h"
#include "platform/image/metafile.h"
#include "platform/image/slide.h"

#include <QWidget>

#include <limits>
#include <string>
#include <vector>

using tamo::oxc2::guarded;

extern "C" int32_t ReadSLD(int32_t* fromX, int32_t* fromY, int32_t* toX, int32_t* toY, int32_t limit,
                           const char* fileName) {
    // An exception inside the body ends in the same result as a null name or a file that cannot be
    // opened.
    return guarded<int32_t>(tamo::image::kSlideCannotOpen, [&]() -> int32_t {
        if (!fileName) return tamo::image::kSlideCannotOpen;
        std::vector<tamo::image::SlideVector> vectors;
        const int result = tamo::image::readSlide(fileName, limit, vectors);
        // Whatever the result, the vectors that readSlide left are copied out. The loop has no
        // bound of its own, so each array needs room for vectors.size() entries; a null array is
        // skipped.
        for (std::size_t k = 0; k < vectors.size(); ++k) {
            if (fromX) fromX[k] = vectors[k].fromX;
            if (fromY) fromY[k] = vectors[k].fromY;
            if (toX) toX[k] = vectors[k].toX;
            if (toY) toY[k] = vectors[k].toY;
        }
        return result;
    });
}

namespace {

constexpr const char* kReadError = "Error Reading MetaFile";
// An old-style picture without a size of its own is this big (0.01 mm).
constexpr int kDefaultExtent = 1000;

OXHENHMETAFILE fail(OXHWND owner, const std::string& text, const std::string& caption) {
    tamo::gui::messageBox(static_cast<QWidget*>(owner), text, caption, tamo::gui::MB_OK);
    return nullptr;
}

// Ownership passes to the caller here: after release() nothing in the library frees the picture
// until oxDeleteEnhMetaFile casts the handle back.
OXHENHMETAFILE handOver(std::unique_ptr<tamo::image::Metafile> mf) {
    return reinterpret_cast<OXHENHMETAFILE>(mf.release());
}

// Tries the enhanced form, then the old-style one, and the placeable one last. Failures to open or
// recognise the file show its name as caption; failures to convert it show kReadError.
OXHENHMETAFILE readMetafile(const std::string& name, OXHWND owner) {
    namespace img = tamo::image;
    const std::optional<std::string> bytes = img::readFileBytes(name);
    if (bytes) {
        if (auto mf = img::readEnhanced(*bytes)) return handOver(std::move(mf));
        if (img::looksLikeWindowsMetafile(*bytes)) {
            if (img::windowsMetafileSize(*bytes) == 0)
                return fail(owner, "Failed to Get MetaFile Bits Size", kReadError);
            auto mf = img::readWindows(*bytes, QSize(kDefaultExtent, kDefaultExtent));
            if (!mf) return fail(owner, "Failed to Create MetaFile from Bits", kReadError);
            return handOver(std::move(mf));
        }
    }
    if (!bytes) return fail(owner, "Error Opening File", name);
    const auto header = img::readPlaceableHeader(*bytes);
    if (!header) return fail(owner, "Not a Valid Metafile", name);
    // without units per inch the picture has no size
    if (header->unitsPerInch == 0) return fail(owner, "Failed to Create MetaFile from Bits", kReadError);
    // Units become 0.01 mm at 2540 to the inch. Multiplying first keeps the precision: 7 units at
    // 96 per inch give 17780 / 96 = 185, while 7 / 96 would already be 0.
    const int extentX = (header->right - header->left) * 2540 / header->unitsPerInch;
    const int extentY = (header->bottom - header->top) * 2540 / header->unitsPerInch;
    const QRectF box(header->left, header->top, header->right - header->left, header->bottom - header->top);
    // The metafile proper starts after the 22 header bytes. The view copies nothing, so bytes must
    // outlive this call.
    auto mf = img::readWindows(std::string_view(*bytes).substr(22), QSize(extentX, extentY), &box);
    if (!mf) return fail(owner, "Failed to Create MetaFile from Bits", kReadError);
    return handOver(std::move(mf));
}

}  // namespace

extern "C" OXHENHMETAFILE ReadEnhMetaFile(const char* fileName, OXHWND owner) {
    return guarded<OXHENHMETAFILE>(nullptr, [&] { return readMetafile(fileName ? fileName : "", owner); });
}

extern "C" void oxDeleteEnhMetaFile(OXHENHMETAFILE metafile) {
    // A null handle is allowed, as delete ignores it.
    delete reinterpret_cast<tamo::image::Metafile*>(metafile);
}

#pragma once
// CAD slide files (.SLD): the vectors of a symbol preview, in slide dots.
#include <cstdint>
#include <string>
#include <vector>

namespace tamo::image {

struct SlideVector {
    std::int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool operator==(const SlideVector&) const = default;
};

// Slide reading results besides a count of vectors.
enum SlideError : int {
    kSlideCannotOpen = -1,
    kSlideNotASlide = -2,
    kSlideWrongLevel = -3,
    kSlideBadRecord = -4,
};

// Reads at most `limit` vectors into `out` (cleared first) and answers their
// number; limit + 1 when the file holds more; or a SlideError. A file that
// ends without its end record, or in the middle of a record, answers the
// vectors read up to there.
int readSlide(const std::string& path, int limit, std::vector<SlideVector>& out);

}  // namespace tamo::image

#include "raceways/boxlinks.h"

namespace tamo::raceways {

namespace {

// Before the raceway catalogue is installed no box is available.
class NoBoxes : public OXBOXESLINK {
public:
    std::optional<BoxEntry> GETBOXBYID(int) const override { return std::nullopt; }
};

BoxesMaker& boxesMakerSlot() {
    static BoxesMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<OXBOXESLINK> makeBoxes() {
    if (const auto& maker = boxesMakerSlot()) {
        if (auto boxes = maker()) return boxes;
    }
    return std::make_unique<NoBoxes>();
}

void setBoxesMaker(BoxesMaker maker) { boxesMakerSlot() = std::move(maker); }

}  // namespace tamo::raceways

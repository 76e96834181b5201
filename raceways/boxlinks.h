#pragma once
// The device boxes the quantity evaluation looks up by the box id a route
// carries. The raceway catalogue installs the real list at start-up; until
// then no box is known.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tamo::raceways {

struct BoxEntry {
    int id = 0;
    std::string descr;
};

class OXBOXESLINK {
public:
    virtual ~OXBOXESLINK() = default;
    // The box with that id; nothing when there is none.
    virtual std::optional<BoxEntry> GETBOXBYID(int id) const = 0;
};

using BoxesMaker = std::function<std::unique_ptr<OXBOXESLINK>()>;

// Reads the boxes through the installed maker (never null).
std::unique_ptr<OXBOXESLINK> makeBoxes();
// nullptr restores the built-in one.
void setBoxesMaker(BoxesMaker maker);

}  // namespace tamo::raceways

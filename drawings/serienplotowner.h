#pragma once
// What the batch plot, which comes later, asks of the window that opens it.
#include <vector>

#include "drawings/oxdwg.h"

namespace tamo::drawings {

// A window that opens the batch plot: the drawings in plotting order.
class SerienPlotOwner {
public:
    virtual ~SerienPlotOwner() = default;
    virtual const std::vector<OXDWGPTR>& ADWGS() const = 0;
};

}  // namespace tamo::drawings

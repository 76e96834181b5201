#pragma once
// A lock on a whole shared table for one short step that must not overlap
// with the same step on another workstation (taking a number and writing
// its row). Another workstation holds it only for such a step, so it is
// waited for quietly for a moment before the user is asked to retry.
#include "app/tables/oopendbf.h"

namespace tamo::drawings {

// False when the user declines to retry.
[[nodiscard]] bool lockTableWaiting(app::OXDBSERVER& db);

}  // namespace tamo::drawings

#pragma once
// The summary of a selection per symbol and type lives in the exchange list
// (OXIDATAIPC::GETSYMS and friends); this header names what goes with it.
#include "objects/docmanlinks.h"
#include "objects/oxidataipc.h"

namespace tamo::objects {

// The entry number an object of the list carries after GETSYMS (-1: none).
int summaryEntryOf(const OXIOBJECT& object);

}  // namespace tamo::objects

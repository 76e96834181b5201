#pragma once
// The region data of building-structure items lives with the building code.
#include "building/oxregiondata.h"

namespace tamo::objects {
using building::OXREGIONDATA;
}

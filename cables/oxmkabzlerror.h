#pragma once
// The error sink of the cable engine's chain ordering: anything that keeps a
// list of the cable run list's incompleteness records.
#include <vector>

#include "results/oxmkabzlerror.h"

namespace tamo::cables {

using results::OXMKABZLERROR;

struct OXMKABZLERRORSINK {
    std::vector<OXMKABZLERROR> _XAKABZLERRORS;
};

}  // namespace tamo::cables

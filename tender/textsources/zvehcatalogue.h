#pragma once
// The ZVEH catalogue reader lives in tender/zvehcatalogue.h, below the
// editor; this path stays while the legacy readers still include it.
#include "tender/zvehcatalogue.h"

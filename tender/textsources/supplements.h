#pragma once
// Text supplements live in tender/supplements.h, below the editor; this path
// stays while the legacy readers still include it.
#include "tender/supplements.h"

// Precompiled for test binaries without Qt.
#pragma once
#include "std.h"
#include <gtest/gtest.h>
#include "../testpaths.h"

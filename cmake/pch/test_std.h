// Precompiled for test binaries without Qt.
#pragma once
#include <gtest/gtest.h>
#include "../testpaths.h"
#include "std.h"

// Precompiled for test binaries that use Qt.
#pragma once
#include "qt.h"
#include <gtest/gtest.h>
#include "../testpaths.h"

// Precompiled for test binaries that use Qt.
#pragma once
#include <gtest/gtest.h>
#include "../testpaths.h"
#include "qt.h"

// Folders the tests find their files in. The values live in one generated
// file (testpaths.cpp in the build folder), so no other test object carries
// an absolute path and the compiler cache serves another clone as well.
#pragma once

namespace tamo::testpaths {
extern const char* const sourceDir;
extern const char* const fixturesDir;
extern const char* const binaryDir;
}  // namespace tamo::testpaths

#define TAMO_SOURCE_DIR (::tamo::testpaths::sourceDir)
#define TAMO_FIXTURES_DIR (::tamo::testpaths::fixturesDir)
#define TAMO_BINARY_DIR (::tamo::testpaths::binaryDir)

// The converter's run when memory runs out while it sets up: the box names
// the step that failed and the run ends with 1, nothing answered. Also the
// binary's allocation hook (failalloc.h).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "converter/core/mcommon.h"
#include "converter/tests/failalloc.h"
#include "lxiapi/lxiapi.h"
#include "testsupport/testsupport.h"

namespace {
// The size of the one allocation to fail next; 0: none.
std::atomic<std::size_t> gFailSize{0};
}  // namespace

void vlt_test::failNextAllocationOf(std::size_t bytes) { gFailSize = bytes; }

void* operator new(std::size_t n) {
    std::size_t armed = n;
    if (n != 0 && gFailSize.compare_exchange_strong(armed, 0)) throw std::bad_alloc();
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;  // NOLINT(cppcoreguidelines-no-malloc)
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }               // NOLINT(cppcoreguidelines-no-malloc)
void operator delete(void* p, std::size_t) noexcept { std::free(p); }  // NOLINT(cppcoreguidelines-no-malloc)

TEST(ConverterMemory, TheInterchangeObjectNotMadeNamesItsStep) {
    tamo::testsupport::TempFolder tmp("vltmemory");
    const std::filesystem::path request = tmp.path() / "CAD-EXPORT.LXI";
    std::ofstream(request, std::ios::binary) << "[General]\nVersion=3.2\nIssuedBy=0\nRooms=0\n";
    std::string box;
    int boxes = 0;
    vlt_test::failNextAllocationOf(sizeof(LXI));
    const int rc = vlt::Main("\"" + request.string() + "\"", [&](const std::string&, const std::string& text) {
        ++boxes;
        box = text;
    });
    vlt_test::failNextAllocationOf(0);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(box.find("mCommon.Main() Line 60"), std::string::npos) << box;
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "CAD-IMPORT.LXI"));
}

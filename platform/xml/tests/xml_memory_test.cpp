// Out of memory halfway through a selection: the caller gets the whole list
// or none, never the first part of it.
#include "platform/xml/xml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gFailSize{0};
}  // namespace

void* operator new(std::size_t n) {
    std::size_t armed = n;
    if (n != 0 && gFailSize.compare_exchange_strong(armed, 0)) throw std::bad_alloc();
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;  // NOLINT(cppcoreguidelines-no-malloc)
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }               // NOLINT(cppcoreguidelines-no-malloc)
void operator delete(void* p, std::size_t) noexcept { std::free(p); }  // NOLINT(cppcoreguidelines-no-malloc)

TEST(XmlMemory, ASelectionCutShortByMemoryGivesNone) {
    tamo::xml::Document doc;
    ASSERT_TRUE(doc.loadText("<a><R/><R/><R/><R/><R/></a>"));
    ASSERT_EQ(doc.root().select("./R").size(), 5u);
    // The list's third element needs room for four.
    gFailSize = 4 * sizeof(tamo::xml::Element);
    const std::vector<tamo::xml::Element> got = doc.root().select("./R");
    const bool fired = gFailSize == 0;
    gFailSize = 0;
    ASSERT_TRUE(fired) << "no allocation of that size was made";
    EXPECT_TRUE(got.empty()) << got.size() << " of 5";
}

// The running text characters of the legacy bill's ordinal numbers, which
// the readers of its GAEB 90 imports count the texts of a position with.
#include "tender/gaeb90/gaeb90bill.h"

#include <gtest/gtest.h>

#include <string>

using namespace tamo::tender;

namespace {

TEST(LegacyLvRunningCharacters, IntToCharacterAndBack) {
    struct Case {
        int n;
        const char* c;
    } cases[] = {{0, " "}, {1, "0"}, {10, "9"}, {11, "A"}, {36, "Z"}, {37, "-"}, {-1, "-"}, {1000, "-"}};
    for (const Case& c : cases) EXPECT_EQ(INT2OZ4(c.n), c.c) << c.n;
    struct Back {
        const char* c;
        int n;
    } back[] = {{"0", 1}, {"9", 10}, {"A", 11}, {"Z", 36}, {" ", 0}, {"a", 0}, {"z", 0}, {"-", 0}, {"", 0}};
    for (const Back& b : back) EXPECT_EQ(OZ42INT(b.c), b.n) << b.c;
    for (char x : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        EXPECT_EQ(INT2OZ4(OZ42INT(std::string(1, x))), std::string(1, x));
}

TEST(LegacyLvRunningCharacters, TextsAfterAPositionCountOnFromItsIndex) {
    const auto texts = [](const char* index, int count) {
        std::string out;
        for (int n = firstTextCounter(index), i = 0; i < count; ++i, ++n) out += INT2OZ4(n);
        return out;
    };
    EXPECT_EQ(texts(" ", 3), "123");
    EXPECT_EQ(texts("B", 1), "C");
    EXPECT_EQ(texts("9", 2), "AB");
}

}  // namespace

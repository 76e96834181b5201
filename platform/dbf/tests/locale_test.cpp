// Numbers in tables read the same under any machine locale: a German locale
// takes "," as its decimal point, the tables always write ".".
#include <clocale>

#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf::testing {
namespace {

struct GermanNumericLocale {
    GermanNumericLocale() { active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
    ~GermanNumericLocale() { std::setlocale(LC_ALL, "C"); }
    bool active = false;
};

TEST(NumbersUnderALocale, ReadWithThePointWhateverTheLocale) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "NUMS.DBF", {{"NUM", 'N', 10, 2}, {"QTY", 'N', 12, 3}}, Share::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.putNumber("NUM", 12.5));
    ASSERT_TRUE(t.putNumber("QTY", -3.125));
    GermanNumericLocale german;
    if (!german.active) GTEST_SKIP() << "no German locale installed";
    EXPECT_DOUBLE_EQ(t.getNumber("NUM"), 12.5);
    EXPECT_DOUBLE_EQ(t.getNumber("QTY"), -3.125);
}

}  // namespace
}  // namespace tamo::dbf::testing

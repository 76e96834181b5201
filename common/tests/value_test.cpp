/*
 * Checks Value, which holds one of several types: its type letters, its typed accessors, and how
 * copies and comparisons behave. Plain accessors throw an Error on the wrong type, while the "Or"
 * variants return the fallback passed in. Arrays are copied by value, but objects are shared and
 * compared by identity.
 */
#include "common/value.h"

#include <gtest/gtest.h>

#include "common/error.h"

using tamo::Value;

namespace {
// A minimal object class whose field n lets a test see that the cast back reaches the real object.
struct Probe : tamo::Object {
    std::string className() const override { return "PROBE"; }
    int n = 7;
};
}  // namespace

TEST(Value, HoldsEachTypeWithItsLetter) {
    const auto probe = std::make_shared<Probe>();
    struct Case {
        Value v;
        Value::Type type;
        char letter;
    };
    const Case cases[] = {
        {Value(), Value::Type::Nil, 'U'},
        {Value("Text"), Value::Type::Text, 'C'},
        {Value(std::string("x")), Value::Type::Text, 'C'},
        {Value(3), Value::Type::Number, 'N'},
        {Value(std::size_t(3)), Value::Type::Number, 'N'},
        {Value(2.5), Value::Type::Number, 'N'},
        {Value(true), Value::Type::Logical, 'L'},
        {Value(tamo::Date::fromYmd(2003, 7, 4)), Value::Type::Date, 'D'},
        {Value(Value::Array{1, "a"}), Value::Type::Array, 'A'},
        {Value(probe), Value::Type::Object, 'O'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << c.letter;
        EXPECT_EQ(c.v.typeLetter(), c.letter);
    }
}

TEST(Value, AccessorsCheckTheType) {
    Value v("abc");
    EXPECT_EQ(v.text(), "abc");
    EXPECT_THROW(v.number(), tamo::Error);
    EXPECT_EQ(v.numberOr(-1), -1);
    EXPECT_EQ(Value(4).number(), 4);
    EXPECT_TRUE(Value(true).logical());
    EXPECT_FALSE(Value().logicalOr(false));
    // A number is not turned into text: the fallback comes back instead of "2".
    EXPECT_EQ(Value(2).textOr("none"), "none");
    try {
        Value().date();
        // Reached only if date() did not throw.
        FAIL();
    } catch (const tamo::Error& e) {
        EXPECT_NE(std::string(e.what()).find("date"), std::string::npos);
    }
}

TEST(Value, ArraysNestAndCompare) {
    Value a(Value::Array{1, "x", Value::Array{true}});
    a.array().push_back(Value());
    EXPECT_EQ(a.array().size(), 4u);
    EXPECT_TRUE(a.array()[2].array()[0].logical());
    Value copy = a;
    EXPECT_EQ(copy, a);
    // Changing the copy leaves the first array alone, so the two differ afterwards.
    copy.array()[0] = 2;
    EXPECT_NE(copy, a);  // values are copies
    // Equality includes the type, so a number never matches its own text here.
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(), Value(nullptr));
}

TEST(Value, ObjectsKeepTheirClass) {
    const auto probe = std::make_shared<Probe>();
    Value v(probe);
    EXPECT_EQ(v.object()->className(), "PROBE");
    ASSERT_TRUE(v.objectAs<Probe>());
    EXPECT_EQ(v.objectAs<Probe>()->n, 7);
    EXPECT_EQ(v, Value(probe));
    // The second Probe has the same content, n = 7, yet counts as different.
    EXPECT_NE(v, Value(std::make_shared<Probe>()));
    // Asking a non-object for a class gives a null pointer and does not throw.
    EXPECT_EQ(Value(1).objectAs<Probe>(), nullptr);
}

/*
 * Pins down the cursor rules of a 1-based array that carries a position and two end flags. The
 * central test runs a table of operations on a single array and compares the answer, the position,
 * the size, both flags and the current element after each step. The remaining tests start from
 * arrays of their own and cover replaced contents, calls without a position and the size limit.
 */
#include "common/zebarray.h"

#include <functional>

#include <gtest/gtest.h>

#include "common/error.h"

using tamo::Value;
using tamo::common::ZEBARRAY;

namespace {
struct Cursor {
    int pos, size;
    bool eof, bof;
};
// The step name is added to each message, since a failure inside this helper would otherwise not
// tell which table row caused it.
void expectCursor(const ZEBARRAY& a, Cursor c, const char* step) {
    EXPECT_EQ(a.POS(), c.pos) << step;
    EXPECT_EQ(a.SIZE(), c.size) << step;
    EXPECT_EQ(a.EOF_(), c.eof) << step;
    EXPECT_EQ(a.BOF(), c.bof) << step;
}
// The first ADD moves the position from 0 to 1 and later ones leave it there, so callers start on
// "a".
ZEBARRAY abc() {
    ZEBARRAY a;
    a.ADD("a").ADD("b").ADD("c");
    return a;
}
}  // namespace

TEST(ZebArray, FreshArrayIsEmptyWithBothFlags) {
    ZEBARRAY a;
    expectCursor(a, {0, 0, true, true}, "init");
    EXPECT_TRUE(a.CURRENT().isNil());
    EXPECT_TRUE(a.EMPTY());
    EXPECT_TRUE(a.GET(1).isNil());
    EXPECT_TRUE(a.DELETECURRENT().isNil());
}

TEST(ZebArray, CursorTable) {
    // Each step runs on the array left by the previous one.
    struct Step {
        const char* name;
        std::function<Value(ZEBARRAY&)> op;
        Value answer;
        Cursor after;
        const char* current;
    };
    // The flags are sticky. SKIP(1) at position 3 answers false and sets EOF, and the SKIP(-1)
    // that follows moves to 2 with EOF still set; GOTOP clears it. BOF, set by skipping back from
    // position 1, outlasts even GOBOTTOM and stays until CLEAR. A row inserted, removed or moved
    // changes the starting state of the rows after it.
    const Step steps[] = {
        {"ADD a",
         [](ZEBARRAY& a) {
             a.ADD("a");
             return Value();
         },
         Value(),
         {1, 1, false, false},
         "a"},
        {"ADD b c",
         [](ZEBARRAY& a) {
             a.ADD("b").ADD("c");
             return Value();
         },
         Value(),
         {1, 3, false, false},
         "a"},
        {"GOBOTTOM", [](ZEBARRAY& a) { return Value(a.GOBOTTOM()); }, Value(true), {3, 3, false, false}, "c"},
        {"SKIP 1 at end", [](ZEBARRAY& a) { return Value(a.SKIP(1)); }, Value(false), {3, 3, true, false}, "c"},
        {"SKIP -1", [](ZEBARRAY& a) { return Value(a.SKIP(-1)); }, Value(true), {2, 3, true, false}, "b"},
        {"GOTOP", [](ZEBARRAY& a) { return Value(a.GOTOP()); }, Value(true), {1, 3, false, false}, "a"},
        {"SKIP -1 at top", [](ZEBARRAY& a) { return Value(a.SKIPPREVIOUS()); }, Value(false), {1, 3, false, true}, "a"},
        {"SKIP text", [](ZEBARRAY& a) { return Value(a.SKIP(Value("x"))); }, Value(true), {2, 3, false, true}, "b"},
        {"GOTO 0", [](ZEBARRAY& a) { return Value(a.GOTO(0)); }, Value(true), {2, 3, false, true}, "b"},
        {"GOTO 4", [](ZEBARRAY& a) { return Value(a.GOTO(4)); }, Value(false), {2, 3, false, true}, "b"},
        {"GET 3", [](ZEBARRAY& a) { return a.GET(3); }, Value("c"), {3, 3, false, true}, "c"},
        {"GET 9", [](ZEBARRAY& a) { return a.GET(9); }, Value(), {3, 3, false, true}, "c"},
        {"DEL 1", [](ZEBARRAY& a) { return a.DEL(1); }, Value("a"), {2, 2, false, true}, "c"},
        {"INS x 0",
         [](ZEBARRAY& a) {
             // Position 0 inserts at the front: b, c becomes x, b, c. The position number stays 2,
             // so the current element changes from "c" to "b".
             a.INS("x", 0);
             return Value();
         },
         Value(),
         {2, 3, false, true},
         "b"},
        {"INS y 99",
         [](ZEBARRAY& a) {
             // A position past the end appends, giving x, b, c, y. In the rows below, REPLACE with
             // 5 is then out of range and changes nothing, while PUT with 5 writes to the current
             // position 2 and turns "b" into "p".
             a.INS("y", 99);
             return Value();
         },
         Value(),
         {2, 4, false, true},
         "b"},
        {"REPLACE 5", [](ZEBARRAY& a) { return a.REPLACE("z", 5); }, Value(), {2, 4, false, true}, "b"},
        {"PUT 5", [](ZEBARRAY& a) { return a.PUT(5, "p"); }, Value("p"), {2, 4, false, true}, "p"},
        {"REPLACE 1", [](ZEBARRAY& a) { return a.REPLACE("X", 1); }, Value("x"), {1, 4, false, true}, "X"},
        {"GOBOTTOM again", [](ZEBARRAY& a) { return Value(a.GOBOTTOM()); }, Value(true), {4, 4, false, true}, "y"},
        {"DELETECURRENT last", [](ZEBARRAY& a) { return a.DELETECURRENT(); }, Value("y"), {3, 3, false, true}, "c"},
        {"SEEK prefix", [](ZEBARRAY& a) { return Value(a.SEEK("p")); }, Value(2), {3, 3, false, true}, "c"},
        {"SCAN none", [](ZEBARRAY& a) { return Value(a.SCAN("q")); }, Value(0), {3, 3, false, true}, "c"},
        {"CLEAR", [](ZEBARRAY& a) { return Value(a.CLEAR()); }, Value(true), {0, 0, true, true}, nullptr},
    };
    ZEBARRAY a;
    for (const auto& s : steps) {
        // The operation must run before the cursor check, which looks at the state it leaves
        // behind.
        EXPECT_EQ(s.op(a), s.answer) << s.name;
        expectCursor(a, s.after, s.name);
        // A null text in the table stands for a nil current element, as after CLEAR.
        if (s.current)
            EXPECT_EQ(a.CURRENT(), Value(s.current)) << s.name;
        else
            EXPECT_TRUE(a.CURRENT().isNil()) << s.name;
    }
}

TEST(ZebArray, DeletingTheOnlyElementLeavesTheEmptyEnd) {
    ZEBARRAY a;
    a.ADD(1);
    EXPECT_EQ(a.DELETECURRENT(), Value(1));
    // BOF stays false here, so an array emptied by deletion differs from a fresh one, which has
    // both flags set.
    expectCursor(a, {0, 0, true, false}, "after");
    EXPECT_TRUE(a.DEL(1).isNil());
}

TEST(ZebArray, ContentsWriteAndFillUsing) {
    ZEBARRAY a = abc();
    a.GOBOTTOM();
    // A value that is no array is not taken over: the answer is a text and the three elements
    // remain.
    EXPECT_TRUE(a.CONTENTS(Value("no array")).isText());
    EXPECT_EQ(a.SIZE(), 3);
    a.SKIP(1);  // EOF set
    // Taking over an array puts the position at 1 and clears EOF, even if the new array has no
    // elements. Position 1 with size 0 is therefore a valid state.
    a.CONTENTS(Value(Value::Array{}));
    expectCursor(a, {1, 0, false, false}, "empty contents");
    // FILLUSING hands back the former contents, empty here, and installs the new ones. The
    // position is still 1, so 7 is current at once.
    const Value::Array old = a.FILLUSING(Value(Value::Array{Value(7), Value(8)}));
    EXPECT_TRUE(old.empty());
    EXPECT_EQ(a.SIZE(), 2);
    EXPECT_EQ(a.CURRENT(), Value(7));
    a.CONTENTS().push_back(Value(9));  // the contents themselves, not a copy
    EXPECT_EQ(a.LEN(), 3);
}

TEST(ZebArray, DelWithoutPositionRemovesCurrentAndInsertKeepsPosition) {
    ZEBARRAY a = abc();
    a.GOTO(2);
    // Removing "b" at position 2 keeps the number 2, which now means "c". The insert below then
    // puts "n" in front of "c".
    EXPECT_EQ(a.DEL(), Value("b"));
    EXPECT_EQ(a.POS(), 2);
    a.INS("n");  // at the current position
    EXPECT_EQ(a.texts(), (std::vector<std::string>{"a", "n", "c"}));
    EXPECT_EQ(a.POS(), 2);
    ZEBARRAY e;
    // Position 3 does not exist in an empty array; the element becomes the first one and the
    // position moves from 0 to 1.
    e.INS("first", 3);
    EXPECT_EQ(e.POS(), 1);
    EXPECT_EQ(e.SIZE(), 1);
}

TEST(ZebArray, MoreThan65535ElementsIsARangeError) {
    ZEBARRAY a;
    // Filling up to 65534 in one go leaves room for one more ADD. That one reaches 65535 and must
    // pass, and the next must throw.
    a.CONTENTS(Value(Value::Array(65534)));
    a.ADD(1);
    EXPECT_THROW(a.ADD(2), tamo::Error);
}

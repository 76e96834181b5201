/*
 * Checks that trace scopes form a stack for each thread, with the innermost routine first, and
 * that an Error records this stack when it is made. The outer test opens a scope and calls a
 * helper that opens a second one and throws; the handler then reads the recorded texts after the
 * scopes are gone.
 */
#include "common/trace.h"

#include <thread>

#include <gtest/gtest.h>

#include "common/error.h"

namespace {

int innerLine = 0;

void inner() {
    TAMO_TRACE("OXIOBJECT:INIT");
    // The trace line is found by counting back one, so this has to stay directly below TAMO_TRACE.
    innerLine = __LINE__ - 1;
    EXPECT_EQ(tamo::trace::currentRoutine(), "OXIOBJECT:INIT");
    EXPECT_EQ(tamo::trace::currentLine(), innerLine);
    const auto frames = tamo::trace::stack();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_STREQ(frames[1].routine, "OUTER");
    throw tamo::Error("boom", "BASE", "INIT", 42, "arg");
}

}  // namespace

TEST(Trace, StackFollowsScopesAndErrorsCaptureIt) {
    EXPECT_EQ(tamo::trace::currentRoutine(), "");
    EXPECT_EQ(tamo::trace::currentLine(), 0);
    try {
        TAMO_TRACE("OUTER");
        TAMO_TRACE_LINE();
        const int line = __LINE__ - 1;
        EXPECT_EQ(tamo::trace::currentLine(), line);
        inner();
    } catch (const tamo::Error& e) {
        EXPECT_EQ(e.subsystem(), "BASE");
        EXPECT_EQ(e.operation(), "INIT");
        EXPECT_EQ(e.code(), 42);
        EXPECT_EQ(e.argument(), "arg");
        ASSERT_EQ(e.callStack().size(), 2u);
        EXPECT_EQ(e.callStack()[0], "OXIOBJECT:INIT(" + std::to_string(innerLine) + ")");
        // A result of 0 from rfind with position 0 means that the text starts with "OUTER("; its
        // line number is left open.
        EXPECT_EQ(e.callStack()[1].rfind("OUTER(", 0), 0u);
    }
    // Unwinding popped both routines.
    EXPECT_TRUE(tamo::trace::stack().empty());
}

TEST(Trace, EachThreadHasItsOwnStack) {
    TAMO_TRACE("MAIN");
    // Starting at 99 shows that the thread really stored its 0.
    std::size_t other = 99;
    std::thread t([&] { other = tamo::trace::stack().size(); });
    t.join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(tamo::trace::stackTexts().size(), 1u);
}

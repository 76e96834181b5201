/*
 * Pins down FMS, which works out an arithmetic formula as a double, and CHECKMACRO, which tells
 * whether a text holds only permitted characters. FMS answers through its return value and two
 * output arguments: success sets the value and leaves the error text alone, failure sets the value
 * to 0 and the error to one of three messages. The table covers ordinary formulas, and the later
 * tests cover overflow, repeated calls, very deep nesting and random text.
 */
#include "app/values/fms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace tamo::app;

namespace {

constexpr const char* OK = "";
constexpr const char* SYNTAX = "Syntaxfehler.";
constexpr const char* CHARS = "Unerlaubte(s) Zeichen.";
constexpr const char* EVAL = "Evaluierungsfehler.";

// The formula is a std::string because two rows are joined from 400 zeros. The value of an error
// row is not read; the loop expects 0 there.
struct FmsCase {
    std::string formula;
    const char* error;  // OK for success
    double value;
};

}  // namespace

// Syntax is judged before names: "a*" is a syntax error, while the well-formed "a*2" gets the
// character message. Removing "=" joins its neighbours, so "3=4" is 34, but a blank does not join
// and "2 3" fails.
TEST(Fms, CaseTable) {
    const FmsCase cases[] = {
        // Values
        {"=2*(3+4)", OK, 14},
        {"(2.5+0.5)*4", OK, 12},
        {"10/4", OK, 2.5},
        {"7/2", OK, 3.5},
        {"-3*-2", OK, 6},
        {"2+3*4", OK, 14},  // * before +
        {"2*3+4", OK, 10},
        {"(2+3)*4", OK, 20},
        {"10-4-3", OK, 3},  // left to right
        {"48/4/2", OK, 6},
        {"8-2*3+1", OK, 3},
        {"((1+2)*(3+4))/7", OK, 3},
        {" 1.5 * 2 ", OK, 3},
        {"=1,5*2", SYNTAX, 0},  // decimal comma is not a number
        {".5*4", OK, 2},
        {"5.*2", OK, 10},
        {"+4", OK, 4},
        {"--3", OK, 3},  // unary signs nest
        {"2*-(1+1)", OK, -4},
        {"3=4", OK, 34},  // every "=" is removed
        {"=", OK, 0},
        {"==", OK, 0},
        {"", OK, 0},
        {"    ", OK, 0},
        {"0.1+0.2", OK, 0.1 + 0.2},
        // Syntax errors
        {"2*", SYNTAX, 0},
        {"*2", SYNTAX, 0},
        {"(2+3", SYNTAX, 0},
        {"2+3)", SYNTAX, 0},
        {"()", SYNTAX, 0},
        {"2 3", SYNTAX, 0},
        {"1.2.3", SYNTAX, 0},
        {".", SYNTAX, 0},
        {"2**3", SYNTAX, 0},  // no power operator
        {"2^3", SYNTAX, 0},
        {"5%2", SYNTAX, 0},
        {"a*", SYNTAX, 0},
        {"'x'", SYNTAX, 0},
        {"2;3", SYNTAX, 0},
        // Well-formed, but names and calls are not arithmetic
        {"a*2", CHARS, 0},
        {"Laenge * 2", CHARS, 0},
        {"sqrt(4)", CHARS, 0},
        {"max(1, 2)", CHARS, 0},
        {"x1", CHARS, 0},
        {"2\t*3", CHARS, 0},  // a tab separates tokens but is not allowed
        // Evaluation errors
        {"5/0", EVAL, 0},
        {"0/0", EVAL, 0},
        {"1/(2-2)", EVAL, 0},
        {"5/0.0", EVAL, 0},
        {"1" + std::string(400, '0'), EVAL, 0},       // too large for a double
        {"0." + std::string(400, '0') + "1", OK, 0},  // too small reads as 0
    };
    for (const auto& c : cases) {
        // Start values that no row expects, so a pass shows that FMS wrote the value, and wrote
        // the error only on failure.
        double value = -99;
        std::string error = "unchanged";
        bool ok = FMS(c.formula, value, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << c.formula << " -> " << error;
            // Compared exactly, which is why the table holds 0.1 + 0.2 and not 0.3: the two differ
            // as doubles.
            EXPECT_EQ(value, c.value) << c.formula;
            EXPECT_EQ(error, "unchanged") << c.formula;
        } else {
            EXPECT_FALSE(ok) << c.formula;
            EXPECT_EQ(error, c.error) << c.formula;
            EXPECT_EQ(value, 0.0) << c.formula;
        }
    }
}

TEST(Fms, OverflowingResultIsAnEvaluationError) {
    // 1e300 * 1e300 is infinite, not a quantity.
    std::string big = "1" + std::string(300, '0');
    double value = 1;
    std::string error;
    EXPECT_FALSE(FMS(big + "*" + big, value, error));
    EXPECT_EQ(error, EVAL);
    EXPECT_EQ(value, 0.0);
}

TEST(Fms, ErrorOfOneFormulaDoesNotLeakIntoTheNext) {
    double value = 0;
    std::string error;
    EXPECT_FALSE(FMS("1/0", value, error));
    // Needed because a successful call does not clear an old message.
    error.clear();
    EXPECT_TRUE(FMS("1/4", value, error));
    EXPECT_EQ(value, 0.25);
    EXPECT_TRUE(error.empty());
}

TEST(Fms, DeepNestingIsRefusedNotACrash) {
    double value = 1;
    std::string error;
    // A recursive parser could run out of stack here. The depth limit must lie between the 50
    // levels accepted below and these 100000.
    std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_FALSE(FMS(deep, value, error));
    EXPECT_EQ(error, SYNTAX);
    std::string signs = std::string(100000, '-') + "1";
    EXPECT_FALSE(FMS(signs, value, error));
    EXPECT_EQ(value, 0.0);
    // Reasonable nesting still works.
    std::string ok = std::string(50, '(') + "2" + std::string(50, ')') + "*3";
    EXPECT_TRUE(FMS(ok, value, error));
    EXPECT_EQ(value, 6.0);
}

TEST(Fms, JunkInputNeverCrashes) {
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 rng(4711);
    const std::string alphabet = "0123456789.+-*/=() ,aZ_\t\n\x01\xff%^'\"";
    for (int i = 0; i < 20000; ++i) {
        std::string text(rng() % 40, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        double value = 0;
        std::string error;
        bool ok = FMS(text, value, error);
        if (ok)
            EXPECT_TRUE(std::isfinite(value)) << text;
        else
            EXPECT_TRUE(error == SYNTAX || error == CHARS || error == EVAL) << text;
    }
    double value = 1;
    std::string error;
    // The length 4 is passed because a plain literal would end at the zero byte and leave the
    // valid formula "2".
    EXPECT_FALSE(FMS(std::string("2\0*3", 4), value, error));
    EXPECT_EQ(error, SYNTAX);
}

TEST(Fms, CheckMacro) {
    EXPECT_TRUE(CHECKMACRO(""));
    EXPECT_TRUE(CHECKMACRO(" 0123456789.+-*/=()"));
    EXPECT_FALSE(CHECKMACRO("1,5"));
    EXPECT_FALSE(CHECKMACRO("a"));
    EXPECT_FALSE(CHECKMACRO("\t"));
    // One UTF-8 letter of two bytes, both above 127.
    EXPECT_FALSE(CHECKMACRO("\xc3\xa4"));
}

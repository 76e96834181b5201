// The extension records 70-72: their columns, the counter they share with
// the standard records, and every value read back as it was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tender/gaeb90/gaeb90records.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// Columns count from 1 and both ends are included, so 75 to 80 becomes substr(74, 6). A line
// shorter than the range gives a shorter result, and substr throws once the start lies past the
// end of the line.
std::string kxxCols(const std::string& line, int from, int to) {
    return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string kxxBlanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

TEST(KxxGaebRecords, MarkerAndSubPositionColumns) {
    long counter = 7;
    const std::string marker = KXKXXGAEBSA70(counter);
    // 13 characters of text, 61 blanks and 6 counter digits make up the 80 columns.
    EXPECT_EQ(marker, "700001KXXGAEB" + kxxBlanks(61) + "000007");
    const std::string sub = KXKXXGAEBSA71(counter, 7);
    EXPECT_EQ(sub, "710001007" + kxxBlanks(65) + "000008");
    std::string number;
    // The reader returns the number as text with its leading zeros, so 7 comes back as "007".
    EXPECT_TRUE(GETKXKXXGAEBSA71(sub, number));
    EXPECT_EQ(number, "007");
    // The standard records go on with the same counter.
    const std::string value = KXKXXGAEBSA72(counter, 1, {}, 0);
    EXPECT_EQ(kxxCols(value, 75, 80), "000009");
    EXPECT_EQ(kxxCols(KXGAEBSA02(counter, "x"), 75, 80), "000010");
    // Each of the four builders writes the current counter and then raises it: 7, 8, 9 and 10 are
    // used, leaving 11 for the next record.
    EXPECT_EQ(counter, 11);
}

TEST(KxxGaebRecords, AmountsWrittenAndReadBack) {
    struct Case {
        int kind;
        // Amounts are stored as hundredths in ten digits without a decimal point: 1234.5 becomes
        // 123450. The largest case, 99999999.99, fills the field completely.
        double amount;
        const char* digits;
        double read;
    };
    const std::vector<Case> cases = {{1, 0, "0000000000", 0},
                                     {2, 1234.5, "0000123450", 1234.50},
                                     {3, 0.01, "0000000001", 0.01},
                                     {4, 99999999.99, "9999999999", 99999999.99}};
    for (const Case& c : cases) {
        long counter = 1;
        // Kinds 1 to 4 take the amount and drop the text argument; the blank check on columns 17
        // to 74 would catch it leaking in.
        const std::string line = KXKXXGAEBSA72(counter, c.kind, "ignored", c.amount);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.size(), 80u);
        // Prefixing five characters works only because the kinds here have a single digit.
        EXPECT_EQ(kxxCols(line, 1, 6), "72000" + std::to_string(c.kind));
        EXPECT_EQ(kxxCols(line, 7, 16), c.digits);
        EXPECT_EQ(kxxCols(line, 17, 74), kxxBlanks(58));
        EXPECT_EQ(GETKXKXXGAEBSA72KIND(line), c.kind);
        // Starting at -1 shows that the reader really stores a value, even when the amount is 0.
        double read = -1;
        EXPECT_TRUE(GETKXKXXGAEBSA72KOSTEN(line, read));
        EXPECT_NEAR(read, c.read, 1e-9);
    }
}

TEST(KxxGaebRecords, MaterialCodeCutOrPaddedToThirty) {
    struct Case {
        std::string code, written;
    };
    const std::vector<Case> cases = {{"", kxxBlanks(30)},
                                     {"A123456789", "A123456789" + kxxBlanks(20)},
                                     {std::string(30, 'M'), std::string(30, 'M')},
                                     {std::string(30, 'M') + "X", std::string(30, 'M')}};
    for (const Case& c : cases) {
        long counter = 1;
        // Kind 5 uses the text and drops the amount, so the 12 must leave no trace after column
        // 36.
        const std::string line = KXKXXGAEBSA72(counter, 5, c.code, 12);
        EXPECT_EQ(kxxCols(line, 3, 6), "0005");
        EXPECT_EQ(kxxCols(line, 7, 36), c.written);
        EXPECT_EQ(kxxCols(line, 37, 74), kxxBlanks(38));
        std::string code, sap;
        EXPECT_TRUE(GETKXKXXGAEBSA72MATCODE(line, code));
        // Padding is not trimmed on reading: an empty code still succeeds and returns thirty
        // blanks.
        EXPECT_EQ(code, c.written);
        EXPECT_TRUE(GETKXKXXGAEBSA72SAPCODE(line, sap));
        EXPECT_EQ(sap, c.written);
    }
}

TEST(KxxGaebRecords, AssemblyTimeWrittenAndReadBack) {
    struct Case {
        long hours, minutes;
        // The last four digits are ten-thousandths of an hour, the digits before them whole hours.
        // 75 minutes are 1.25 hours, written as 12500 and read as 1:15, so surplus minutes carry
        // over into hours.
        const char* written;
        long readHours, readMinutes;
    };
    const std::vector<Case> cases = {
        {0, 0, "0000000000", 0, 0},   {1, 30, "0000015000", 1, 30}, {0, 21, "0000003500", 0, 21},
        {0, 42, "0000007000", 0, 42}, {0, 51, "0000008500", 0, 51}, {0, 57, "0000009500", 0, 57},
        {2, 59, "0000029833", 2, 59}, {0, 75, "0000012500", 1, 15}, {3, 120, "0000050000", 5, 0}};
    for (const Case& c : cases) {
        long counter = 1;
        const std::string text = kxxGaebTimeText(c.hours, c.minutes);
        EXPECT_EQ(text, c.written);
        const std::string line = KXKXXGAEBSA72(counter, 6, text, 0);
        EXPECT_EQ(kxxCols(line, 3, 16), std::string("0006") + c.written);
        EXPECT_EQ(kxxCols(line, 17, 74), kxxBlanks(58));
        long hours = -1, minutes = -1;
        EXPECT_TRUE(GETKXKXXGAEBSA72STUNDEN(line, hours, minutes));
        EXPECT_EQ(hours, c.readHours) << c.written;
        EXPECT_EQ(minutes, c.readMinutes) << c.written;
    }
    // Every whole minute reads back unchanged.
    for (long m = 0; m < 60; ++m) {
        long counter = 1, hours = -1, minutes = -1;
        // Only multiples of three minutes fit four decimals exactly; the others rely on rounding
        // up when read. For 2:59 the fraction 9833.33 is stored as 9833, which is 58.998 minutes
        // and reads as 59.
        EXPECT_TRUE(GETKXKXXGAEBSA72STUNDEN(KXKXXGAEBSA72(counter, 6, kxxGaebTimeText(4, m), 0), hours, minutes));
        EXPECT_EQ(hours, 4);
        EXPECT_EQ(minutes, m);
    }
}

TEST(KxxGaebRecords, FractionsOfMinutesRoundUpWithoutRaisingHours) {
    struct Case {
        std::string field;
        long hours, minutes;
    };
    // 30.5 minutes are written as 5083; 9999 rounds to 60 minutes, the hours stay.
    const std::vector<Case> cases = {{"0000005083", 0, 31}, {"0000029999", 2, 60}, {"0000000001", 0, 1}};
    for (const Case& c : cases) {
        // Built by hand because kxxGaebTimeText takes whole minutes and could not produce these
        // fractions. Callers must expect 60 as a minute value: 0.9999 hours are 59.994 minutes.
        const std::string line = "720006" + c.field + kxxBlanks(58) + "000001";
        long hours = -1, minutes = -1;
        EXPECT_TRUE(GETKXKXXGAEBSA72STUNDEN(line, hours, minutes));
        EXPECT_EQ(hours, c.hours) << c.field;
        EXPECT_EQ(minutes, c.minutes) << c.field;
    }
}

TEST(KxxGaebRecords, KindsAboveSixAreRecognised) {
    // "0123" proves that all four kind digits are read, not just the last one. std::stoi works in
    // base 10, so the leading zero does not make it octal.
    for (const char* kind : {"0007", "0008", "0123"}) {
        const std::string line = std::string("72") + kind + "SAP-4711" + kxxBlanks(60) + "000003";
        EXPECT_EQ(GETKXGAEBSA(line), "72");
        EXPECT_EQ(GETKXKXXGAEBSA72KIND(line), std::stoi(kind));
    }
}

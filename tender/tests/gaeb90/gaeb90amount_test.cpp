// GAEB 90 amounts: the one amount reader and every record reader of both
// import paths (the legacy imports and the modern record readers) read the
// same table of amounts the same way, signed whole parts included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tender/gaeb90/gaeb90in.h"
#include "tender/gaeb90/gaeb90records.h"

using namespace tamo::tender;

namespace {

struct AmountCase {
    const char* whole;  // the eight whole-digit columns of an amount 10
    const char* decimals;
    double amount;
};

const AmountCase kAmountCases[] = {
    {"-0000005", "25", -5.25}, {"-0000000", "50", -0.5},  {"-0000000", "25", -0.25},   {"00000005", "25", 5.25},
    {"00000012", "05", 12.05}, {"      12", "05", 12.05}, {"   -1234", "50", -1234.5}, {"       -", "50", -0.5},
    {"00000007", "  ", 7},     {"        ", "  ", 0},     {"00000000", "00", 0},       {"99999999", "99", 99999999.99},
};

// A record line of `kind` with `text` from 1-based column `column`; blanks
// up to there.
std::string amountLine(const std::string& kind, std::size_t column, const std::string& text) {
    std::string line = kind;
    line.resize(column - 1, ' ');
    return line + text;
}

// The case's digits for a field of `wholeDigits` whole digits: wider fields
// get leading blanks, which the reader skips.
std::string amountField(const AmountCase& c, std::size_t wholeDigits) {
    return std::string(wholeDigits - 8, ' ') + c.whole + c.decimals;
}

// One amount field of one record as one reader entry point reads it.
struct AmountReader {
    const char* name;
    const char* kind;
    std::size_t from;
    std::size_t wholeDigits;
    std::function<double(const std::string&)> read;
};

std::vector<AmountReader> amountReaders() {
    return {
        {"gaebAmount", "22", 13, 8, [](const std::string& l) { return gaebAmount(l, 13, 8); }},
        {"legacy 22 unit price", "22", 13, 8,
         [](const std::string& l) {
             std::string oz;
             double ep = 1, total = 1;
             (void)GETGAEBSA22(l, oz, ep, total);
             return ep;
         }},
        {"legacy 22 total", "22", 25, 10,
         [](const std::string& l) {
             std::string oz;
             double ep = 1, total = 1;
             (void)GETGAEBSA22(l, oz, ep, total);
             return total;
         }},
        {"legacy 23 unit price", "23", 13, 8,
         [](const std::string& l) {
             std::string oz;
             double ep = 1, total = 1;
             (void)GETGAEBSA23(l, oz, ep, total);
             return ep;
         }},
        {"legacy 30 second share", "30", 23, 8,
         [](const std::string& l) {
             double first = 1, second = 1;
             (void)GETGAEBSA30(l, first, second);
             return second;
         }},
        {"legacy 32 total", "32", 13, 10,
         [](const std::string& l) {
             std::string oz;
             double total = 1;
             (void)GETGAEBSA32(l, oz, total);
             return total;
         }},
        {"legacy 99 total", "99", 3, 10,
         [](const std::string& l) {
             double total = 1;
             (void)GETGAEBSA99(l, total);
             return total;
         }},
        {"GETKXGAEBSA22 unit price", "22", 13, 8,
         [](const std::string& l) {
             std::string oz;
             double ep = 1, total = 1;
             (void)GETKXGAEBSA22(l, oz, ep, total);
             return ep;
         }},
        {"GETKXGAEBSA22 total", "22", 25, 10,
         [](const std::string& l) {
             std::string oz;
             double ep = 1, total = 1;
             (void)GETKXGAEBSA22(l, oz, ep, total);
             return total;
         }},
        {"GETKXGAEBSA23 unit price", "23", 13, 8,
         [](const std::string& l) {
             std::string oz;
             double ep = 1, total = 1, factor = 0;
             (void)GETKXGAEBSA23(l, oz, ep, total, factor);
             return ep;
         }},
        {"GETKXGAEBSA30 fourth share", "30", 43, 8,
         [](const std::string& l) {
             long hours = 0, minutes = 0;
             double ep1 = 1, ep2 = 1, ep3 = 1, ep4 = 1;
             (void)GETKXGAEBSA30(l, hours, minutes, ep1, ep2, ep3, ep4);
             return ep4;
         }},
        {"GETKXGAEBSA32 total", "32", 13, 10,
         [](const std::string& l) {
             std::string oz;
             double total = 1, factor = 0, amount = 1;
             (void)GETKXGAEBSA32(l, oz, total, factor, amount);
             return total;
         }},
        {"GETKXGAEBSA32 amount", "32", 33, 10,
         [](const std::string& l) {
             std::string oz;
             double total = 1, factor = 0, amount = 1;
             (void)GETKXGAEBSA32(l, oz, total, factor, amount);
             return amount;
         }},
        {"GETKXGAEBSA99 net total", "99", 3, 10,
         [](const std::string& l) {
             double net = 1, factor = 0, amount = 1;
             (void)GETKXGAEBSA99(l, net, factor, amount);
             return net;
         }},
        {"GETKXGAEBSA99 amount", "99", 39, 10,
         [](const std::string& l) {
             double net = 1, factor = 0, amount = 1;
             (void)GETKXGAEBSA99(l, net, factor, amount);
             return amount;
         }},
        {"GETKXKXXGAEBSA72KOSTEN", "72", 7, 8,
         [](const std::string& l) {
             double amount = 1;
             (void)GETKXKXXGAEBSA72KOSTEN(l, amount);
             return amount;
         }},
    };
}

}  // namespace

TEST(Gaeb90Amounts, EveryReaderOfBothPathsReadsTheCaseTable) {
    for (const AmountReader& r : amountReaders()) {
        for (const AmountCase& c : kAmountCases) {
            const std::string line = amountLine(r.kind, r.from, amountField(c, r.wholeDigits));
            EXPECT_DOUBLE_EQ(r.read(line), c.amount) << r.name << " [" << c.whole << c.decimals << "]";
        }
        // A line that ends before the field reads 0.
        EXPECT_EQ(r.read(r.kind), 0) << r.name;
    }
}

TEST(Gaeb90Amounts, SignColumnMakesTheWholeAmountNegative) {
    struct Case {
        const char* sign;
        const char* field;  // ten whole digits and two decimals
        double amount;
    } cases[] = {
        {" ", "000000001050", 10.5},
        {"-", "000000001050", -10.5},
        {" ", "-00000001050", -10.5},
        // A minus in both places is still one minus, not a plus.
        {"-", "-00000001050", -10.5},
        {"-", "            ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.sign + c.field + "]");
        std::string oz;
        double total = 0, factor = 0, amount = 0, net = 0;
        EXPECT_DOUBLE_EQ(gaebAmount(amountLine("32", 32, std::string(c.sign) + c.field), 33, 10, 32), c.amount);
        ASSERT_TRUE(GETKXGAEBSA32(amountLine("32", 32, std::string(c.sign) + c.field), oz, total, factor, amount));
        EXPECT_DOUBLE_EQ(amount, c.amount);
        ASSERT_TRUE(GETKXGAEBSA99(amountLine("99", 38, std::string(c.sign) + c.field), net, factor, amount));
        EXPECT_DOUBLE_EQ(amount, c.amount);
    }
    // Without a sign column the same "-" is no part of the amount.
    EXPECT_DOUBLE_EQ(gaebAmount(amountLine("32", 32, "-000000001050"), 33, 10), 10.5);
}

TEST(Gaeb90Amounts, ColumnsCountCharactersAndStopAtTheLineEnd) {
    EXPECT_EQ(gaebColumns("22Ä0102", 3, 4), "Ä0");
    EXPECT_EQ(gaebColumns("22", 3, 11), "");
    EXPECT_EQ(gaebColumns("220102", 5, 11), "02");
    EXPECT_EQ(gaebColumns("220102", 5, 4), "");
    // An umlaut before an amount does not shift its columns.
    EXPECT_DOUBLE_EQ(gaebAmount("22Ä" + std::string(9, ' ') + "0000001250", 13, 8), 12.5);
}

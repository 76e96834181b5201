// GAEB 90 record layer: line layout and counter, the number formats both
// ways, the records with neutral values, the line reader and code pages.
#include "tender/formats/gaeb90records.h"

#include <gtest/gtest.h>

#include <clocale>

#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "tender/model/kxprojektangaben.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// Columns from-to (1-based) of an ASCII record.
std::string gaebCols(const std::string& line, int from, int to) {
    return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

std::string gaebBlanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Restores the program's separators and the C locale after a test.
struct GaebSeparatorGuard {
    // The destructor also runs when an ASSERT leaves the test early. Separators and locale belong
    // to the whole process, so without it the tests that follow would run with the German
    // settings.
    ~GaebSeparatorGuard() {
        num::setSeparators('.', 0);
        std::setlocale(LC_ALL, "C");
    }
};

}  // namespace

TEST(Gaeb90Records, LineLayoutCounterAndTextFields) {
    long counter = 1;
    // The writer puts the counter into columns 75 to 80 and then raises it, so the caller passes
    // the same variable from line to line.
    const std::string first = KXGAEBSA12(counter, "Rohbau");
    EXPECT_EQ(first.size(), 80u);
    EXPECT_EQ(gaebCols(first, 1, 2), "12");
    EXPECT_EQ(gaebCols(first, 3, 42), "Rohbau" + gaebBlanks(34));
    EXPECT_EQ(gaebCols(first, 43, 74), gaebBlanks(32));
    EXPECT_EQ(gaebCols(first, 75, 80), "000001");
    EXPECT_EQ(counter, 2);
    // These eight lines use up the numbers 2 to 9; the next line is the tenth and shows that the
    // counter is filled with zeros to six digits.
    for (int i = 0; i < 8; ++i) (void)KXGAEBSAT0(counter);
    const std::string tenth = KXGAEBSAT1(counter, std::string(100, 'x'));
    EXPECT_EQ(gaebCols(tenth, 75, 80), "000010");
    EXPECT_EQ(gaebCols(tenth, 3, 74), std::string(72, 'x'));  // cut to the field
    const std::string empty = KXGAEBSAT1(counter, "");
    EXPECT_EQ(gaebCols(empty, 3, 74), gaebBlanks(72));
    std::string back;
    ASSERT_TRUE(GETKXGAEBSAT1(tenth, back));
    EXPECT_EQ(back, std::string(72, 'x'));
    // The record kind is simply the first two columns, digits or not.
    EXPECT_EQ(GETKXGAEBSA(tenth), "T1");
}

TEST(Gaeb90Records, NumberFormats) {
    struct Case {
        std::string text, expected;
    };
    // Numbers are written without a point and filled with zeros: a quantity has 11 digits, three
    // of them decimals, so 12.05 becomes 12050. A price is in hundredths at the given width. The
    // minus of -12.05 is dropped, since the sign has a column of its own. Half a cent rounds up to
    // 1.
    const Case cases[] = {
        {KXGAEBFORMATMENGE(12.05), "00000012050"},  {KXGAEBFORMATMENGE(0.5), "00000000500"},
        {KXGAEBFORMATMENGE(-12.05), "00000012050"}, {KXGAEBFORMATPREIS(123.45, 10), "0000012345"},
        {KXGAEBFORMATPREIS(19, 4), "1900"},         {KXGAEBFORMATFLOAT(0.95, 7, 6), "0950000"},
        {KXGAEBFORMATPREIS(0, 12), "000000000000"}, {KXGAEBFORMATPREIS(0.005, 10), "0000000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);

    EXPECT_DOUBLE_EQ(BUILDKXGAEBMENGE(" ", "00000012050"), 12.05);
    // Reading puts the sign back: the caller has to hand over the sign column together with the
    // digits.
    EXPECT_DOUBLE_EQ(BUILDKXGAEBMENGE("-", "00000012050"), -12.05);

    long long whole = 0, decimals = 0;
    ASSERT_TRUE(SPLITFLOAT(12.5, 12, 3, whole, decimals));
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(decimals, 500);
    // The decimals come back as a number, so 12.05 with three decimals gives 50, not 050. Whoever
    // writes them must fill in the leading zero, or 12.05 would turn into 12.5.
    ASSERT_TRUE(SPLITFLOAT(12.05, 12, 3, whole, decimals));
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(decimals, 50);
    // With no decimals the whole part is rounded: 12.6 gives 13.
    ASSERT_TRUE(SPLITFLOAT(12.6, 10, 0, whole, decimals));
    EXPECT_EQ(whole, 13);
    ASSERT_TRUE(SPLITFLOAT(-0.5, 10, 3, whole, decimals));
    EXPECT_EQ(whole, 0);

    // What fits its field.
    EXPECT_TRUE(gaebValueFits(99999999.999, 8, 3, true));
    // Eight digits before the point end at 99999999.999; 100000000 needs a ninth. The last
    // argument tells whether the field has room for a sign.
    EXPECT_FALSE(gaebValueFits(100000000, 8, 3, true));
    EXPECT_FALSE(gaebValueFits(-1, 8, 2, false));
    EXPECT_TRUE(gaebValueFits(-1, 8, 2, true));
}

TEST(Gaeb90Records, SameBytesUnderAnySeparatorAndLocale) {
    GaebSeparatorGuard guard;
    auto sample = [] {
        // The counter starts at 1 in each call, so both samples carry the same line numbers and
        // can be compared byte for byte. The amounts have thousands and decimals, where a
        // separator or locale would show.
        long counter = 1;
        std::string out = KXGAEBSA22(counter, "010100010", 1234.5, 1234567.89);
        out += KXGAEBSA23(counter, "010100010", 12.05, 30, 0.95);
        out += KXGAEBSA99(counter, 19, 1000, 950, 3, 0.9, -100);
        out += KXGAEBFORMATMENGE(12345.678);
        long long w = 0, d = 0;
        (void)SPLITFLOAT(12.05, 12, 3, w, d);
        return out + std::to_string(w) + "/" + std::to_string(d);
    };
    const std::string plain = sample();
    num::setSeparators(',', '.');
    // Where de_DE.UTF-8 is not installed, setlocale changes nothing and the comparison covers the
    // separators only.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(sample(), plain);
}

TEST(Gaeb90Records, PricesAndFactorsOfRecords23And32) {
    long counter = 1;
    const std::string plain = KXGAEBSA23(counter, "010100010", 10, 30, 1);
    // A factor of 1 means no discount and is written as blanks; the reader turns the blanks back
    // into 1. A factor of 0.95 is written with six decimals as 0950000.
    EXPECT_EQ(gaebCols(plain, 49, 55), gaebBlanks(7));
    const std::string discounted = KXGAEBSA23(counter, "010100010", 10, 30, 0.95);
    EXPECT_EQ(gaebCols(discounted, 49, 55), "0950000");
    EXPECT_EQ(gaebCols(discounted, 13, 22), "0000001000");
    EXPECT_EQ(gaebCols(discounted, 25, 36), "000000003000");
    std::string oz;
    double ep = 0, total = 0, factor = 0;
    ASSERT_TRUE(GETKXGAEBSA23(plain, oz, ep, total, factor));
    EXPECT_EQ(oz, "010100010");
    EXPECT_DOUBLE_EQ(ep, 10);
    EXPECT_DOUBLE_EQ(total, 30);
    EXPECT_DOUBLE_EQ(factor, 1);
    ASSERT_TRUE(GETKXGAEBSA23(discounted, oz, ep, total, factor));
    EXPECT_NEAR(factor, 0.95, 1e-9);

    const std::string withAmount = KXGAEBSA32(counter, "01", 1000, 0.9, -10.5);
    // The amount of record 32 has its sign in column 32 and hundredths in columns 33 to 44: -10.5
    // is "-" and 1050.
    EXPECT_EQ(gaebCols(withAmount, 32, 32), "-");
    EXPECT_EQ(gaebCols(withAmount, 33, 44), "000000001050");
    const std::string without = KXGAEBSA32(counter, "01", 1000, 1, 0);
    EXPECT_EQ(gaebCols(without, 25, 44), gaebBlanks(20));
    double amount = 1;
    ASSERT_TRUE(GETKXGAEBSA32(withAmount, oz, total, factor, amount));
    EXPECT_DOUBLE_EQ(amount, -10.5);
    EXPECT_DOUBLE_EQ(total, 1000);
    EXPECT_NEAR(factor, 0.9, 1e-9);
    // The variables still hold 0.9 and -10.5 from the line before, so the reader has to set the
    // neutral values 1 and 0 itself and not just skip blank fields.
    ASSERT_TRUE(GETKXGAEBSA32(without, oz, total, factor, amount));
    EXPECT_DOUBLE_EQ(amount, 0);
    EXPECT_DOUBLE_EQ(factor, 1);

    // A blank 12-column amount reads 0, a short line as well.
    ASSERT_TRUE(GETKXGAEBSA22("22010100010 " + gaebBlanks(10) + "  " + gaebBlanks(12), oz, ep, total));
    EXPECT_DOUBLE_EQ(total, 0);
    ASSERT_TRUE(GETKXGAEBSA23("23", oz, ep, total, factor));
    EXPECT_DOUBLE_EQ(ep, 0);
    // Missing columns are treated like blank ones: the factor falls back to 1, because 0 would
    // wipe out the price it is applied to.
    EXPECT_DOUBLE_EQ(factor, 1);
}

TEST(Gaeb90Records, ComponentLabelsKeepTheirColumns) {
    KXPROJEKTANGABEN pa;
    // Components 1 and 3 are switched on, 2 is not. Its label "Stoffe" is set all the same and
    // must not be written: columns 32 to 45 stay blank and component 3 keeps its place behind
    // them.
    pa._XLEPAN1 = pa._XLEPAN3 = true;
    pa._XCBEZEPAN1 = "Lohn";
    pa._XCBEZEPAN2 = "Stoffe";
    pa._XCBEZEPAN3 = "Geräte";
    long counter = 1;
    const std::string line = KXGAEBSA06(counter, pa, "Montagezeit");
    EXPECT_EQ(gaebCols(line, 3, 3), "2");
    EXPECT_EQ(gaebCols(line, 4, 17), "Montagezeit   ");
    EXPECT_EQ(gaebCols(line, 18, 31), "Lohn" + gaebBlanks(10));
    EXPECT_EQ(gaebCols(line, 32, 45), gaebBlanks(14));
    std::string l1, l2, l3, l4;
    ASSERT_TRUE(GETKXGAEBSA06(line, l1, l2, l3, l4));
    EXPECT_EQ(l3, "Geräte        ");  // characters, not bytes
    EXPECT_EQ(l4, gaebBlanks(14));
}

TEST(Gaeb90Records, AssemblyTimeAndComponents) {
    KXPROJEKTANGABEN pa;
    long counter = 1;
    // The components 10 and 5 fall 0.01 short of the unit price 15.01. The first one takes the
    // difference and is written as 1001, the second stays 500. The time of 2 h 20 min is 2.3333
    // hours, written with four decimals.
    const std::string corrected = KXGAEBSA30(counter, 2, 20, 10, 5, 0, 0, pa, 15.01);
    EXPECT_EQ(gaebCols(corrected, 3, 12), "0000023333");
    EXPECT_EQ(gaebCols(corrected, 13, 22), "0000001001");
    EXPECT_EQ(gaebCols(corrected, 23, 32), "0000000500");
    // Without any component there is nothing to correct: the four fields stay zero although a unit
    // price is given.
    const std::string zero = KXGAEBSA30(counter, 0, 0, 0, 0, 0, 0, pa, 15.01);
    EXPECT_EQ(gaebCols(zero, 13, 52), std::string(40, '0'));

    struct TimeCase {
        long minutes;
        const char* written;
    };
    // Minutes are stored as four decimals of an hour, 20 / 60 as 3333. Reading gives 0.3333 x 60 =
    // 19.998, which must be rounded; cutting it off would lose a minute on each pass.
    for (const TimeCase& c : {TimeCase{20, "3333"}, TimeCase{59, "9833"}, TimeCase{30, "5000"}}) {
        const std::string line = KXGAEBSA30(counter, 1, c.minutes, 0, 0, 0, 0, pa, 0);
        EXPECT_EQ(gaebCols(line, 9, 12), c.written) << c.minutes;
        long h = 0, m = 0;
        double a = 0, b = 0, d = 0, e = 0;
        ASSERT_TRUE(GETKXGAEBSA30(line, h, m, a, b, d, e));
        EXPECT_EQ(h, 1);
        EXPECT_EQ(m, c.minutes);
    }
    long h = 0, m = 0;
    double a = 0, b = 0, d = 0, e = 0;
    // The line ends with column 12, so the components are missing and the time is still read: 0.35
    // hours are 21 minutes.
    ASSERT_TRUE(GETKXGAEBSA30("30000000" + std::string("3500"), h, m, a, b, d, e));
    EXPECT_EQ(m, 21);
    // 75 minutes are carried into the hours.
    const std::string carried = KXGAEBSA30(counter, 1, 75, 0, 0, 0, 0, pa, 0);
    EXPECT_EQ(gaebCols(carried, 3, 12), "0000022500");
}

TEST(Gaeb90Records, TitleEndAndExchangeEnd) {
    long counter = 1;
    struct Case {
        const char* oz;
        std::string written;
    };
    // Only a closing group of zeros is dropped: 0100 is written as 01, while 0001 keeps its
    // leading zeros because the group behind them is used.
    for (const Case& c : {Case{"0100", "01" + gaebBlanks(7)}, Case{"0101", "0101" + gaebBlanks(5)},
                          Case{"0001", "0001" + gaebBlanks(5)}})
        EXPECT_EQ(gaebCols(KXGAEBSA31(counter, c.oz), 3, 11), c.written) << c.oz;

    const std::string end = KXGAEBSA99(counter, 19, 1000, 950, 7, 1, 0);
    EXPECT_EQ(gaebCols(end, 3, 14), "000000100000");
    EXPECT_EQ(gaebCols(end, 15, 21), gaebBlanks(7));
    EXPECT_EQ(gaebCols(end, 22, 25), "1900");
    // The gross amount is worked out from 950, not from the 1000 in columns 3 to 14: 950 x 1.19 =
    // 1130.50.
    EXPECT_EQ(gaebCols(end, 26, 37), "000000113050");
    EXPECT_EQ(gaebCols(end, 70, 74), "00007");
    const std::string noVat = KXGAEBSA99(counter, 0, 1000, 950, 7, 0.9, -20);
    // Without VAT both the rate and the gross amount stay blank, 4 + 12 columns.
    EXPECT_EQ(gaebCols(noVat, 22, 37), gaebBlanks(16));
    EXPECT_EQ(gaebCols(noVat, 38, 50), "-000000002000");
    double net = 0, factor = 0, amount = 0;
    ASSERT_TRUE(GETKXGAEBSA99(noVat, net, factor, amount));
    EXPECT_DOUBLE_EQ(net, 1000);
    EXPECT_NEAR(factor, 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(amount, -20);
}

TEST(Gaeb90Records, PositionRecordsAndReaders) {
    long counter = 1;
    // KXGAEBFORMATMENGE(-3) yields digits without a sign; the closing true puts the minus into
    // column 23. The point of "001.2" is dropped to fit four columns.
    const std::string pos = KXGAEBSA21(counter, "010100010", "N", "N", "L", "001.2", KXGAEBFORMATMENGE(-3), "m", "X",
                                       " ", "1", "", "Nac", true);
    EXPECT_EQ(gaebCols(pos, 15, 18), "0012");
    EXPECT_EQ(gaebCols(pos, 23, 34), "-00000003000");
    EXPECT_EQ(gaebCols(pos, 39, 44), "NacX  ");  // no reference: no catalogue flag
    std::string oz, p1, p2, typ, zz, sign, qty, unit, flag, ref, status;
    ASSERT_TRUE(GETKXGAEBSA21(pos, oz, p1, p2, typ, zz, sign, qty, unit, flag, ref, status));
    EXPECT_DOUBLE_EQ(BUILDKXGAEBMENGE(sign, qty), -3);
    EXPECT_EQ(status, "Nac");
    // The reader hands out the unit at its full width of four, blanks included; a caller that
    // compares units has to trim it.
    EXPECT_EQ(unit, "m   ");

    const std::string withRef = KXGAEBSA21(counter, "010100010", "N", "N", " ", "", KXGAEBFORMATMENGE(1), "St", " ",
                                           " ", "1", "12ABC", "");
    ASSERT_TRUE(GETKXGAEBSA21(withRef, oz, p1, p2, typ, zz, sign, qty, unit, flag, ref, status));
    EXPECT_EQ(flag, "1");
    EXPECT_EQ(ref, "12ABC" + gaebBlanks(12));

    const std::string sub = KXGAEBSA24(counter, "01", KXGAEBFORMATMENGE(2.5), "m", " ", " ", " ", "", true);
    std::string number;
    ASSERT_TRUE(GETKXGAEBSA24(sub, number, sign, qty, unit, flag, ref));
    EXPECT_EQ(number, "01");
    EXPECT_DOUBLE_EQ(BUILDKXGAEBMENGE(sign, qty), -2.5);

    const std::string text = KXGAEBSA26(counter, "AB", "C", std::string(80, 'y'));
    std::string key;
    ASSERT_TRUE(GETKXGAEBSA26(text, key, ref));
    // The two key parts are written side by side and read back as one.
    EXPECT_EQ(key, "ABC");
    EXPECT_EQ(ref, std::string(55, 'y'));

    // Record 02: the reader takes 58 of the 60 columns.
    const std::string project = KXGAEBSA02(counter, std::string(60, 'p'));
    std::string description;
    ASSERT_TRUE(GETKXGAEBSA02(project, description));
    EXPECT_EQ(description, std::string(58, 'p'));

    const std::string head = KXGAEBSA00(counter, "84", "L", "1122PPPPI", "90");
    std::string phase, kind, mask, version;
    ASSERT_TRUE(GETKXGAEBSA00(head, phase, kind, mask, version));
    EXPECT_EQ(phase + kind + mask + version, "84L1122PPPPI90");

    std::string code;
    ASSERT_TRUE(GETKXGAEBSA08(KXGAEBSA08(counter, "EUR", "EUR"), code));
    EXPECT_EQ(code, "EUR");
}

TEST(Gaeb90Records, OzFromTheExchange) {
    const classification::OZMASKE mask(std::string_view("1122PPPPI"));
    // The mask splits the number into groups of 2, 2, 4 and 1: " 1", " 1", "  10" and "A". Blanks
    // within a group become zeros, giving 01, 01, 0010 and A.
    EXPECT_EQ(KXGAEBFORMATOZ(" 1 1  10A", mask), "01010010A");
    EXPECT_EQ(KXGAEBINFORMATOZ(" 1"), " 1");
}

TEST(Gaeb90Records, CodePagesAndLineReader) {
    long counter = 1;
    const std::string line = KXGAEBSA12(counter, "Türen €") + "\r\n";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(KXGAEBOUT(true, f, line));
    ASSERT_TRUE(KXGAEBOUT(false, f, line));
    // Going back to the start is also what the C library requires between writing to a stream and
    // reading from it.
    std::rewind(f);
    char buf[200] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    // Two lines of 80 columns and CR LF are 2 x 82 bytes. The UTF-8 text is longer, so this also
    // proves one byte per character in both code pages.
    ASSERT_EQ(n, 164u);
    const std::string bytes(buf, n);
    EXPECT_EQ(bytes.substr(3, 1), "\x81");   // ü in cp850
    EXPECT_EQ(bytes.substr(8, 1), "?");      // no euro sign in cp850
    EXPECT_EQ(bytes.substr(85, 1), "\xFC");  // ü in cp1252
    EXPECT_EQ(bytes.substr(90, 1), "\x80");  // euro sign in cp1252

    // The first 82 bytes are the cp850 line, matching the reader's flag true. The euro sign was
    // lost when that line was written and comes back as a question mark.
    GaebLineReader oem(bytes.substr(0, 82) + std::string(200, 'z') + "\r\n", true);
    auto first = oem.next();
    ASSERT_TRUE(first);
    std::string text;
    ASSERT_TRUE(GETKXGAEBSA12(*first, text));
    EXPECT_EQ(text.substr(0, 8), "Türen ?");  // 8 bytes: ü takes two
    auto longLine = oem.next();
    ASSERT_TRUE(longLine);
    EXPECT_EQ(longLine->size(), GaebLineReader::kMaxLine);
    // What exceeds kMaxLine is dropped up to the line end and does not turn up as a further line.
    EXPECT_FALSE(oem.next());
}

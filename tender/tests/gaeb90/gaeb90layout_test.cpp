// Every field of every record type the readers take, read from its own
// columns: each line carries its neighbours' columns filled too and numbers
// begin with a digit other than 0, so a field read one column early or late,
// untrimmed, or from another record's place shows in the result.
#include "tender/gaeb90/gaeb90layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tender/gaeb90/gaeb90records.h"
#include "tender/tests/columnline_testutil.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

using RecordLine = tender_test::ColumnLine;

std::string number(double value) {
    std::ostringstream out;
    out.precision(12);
    out << value;
    return out.str();
}

using Fields = std::vector<std::string>;

// record starts with the two-character kind and may go on with a word that tells cases of one kind
// apart, as in "72 cost". read brings readers with different parameter lists to one form: a list
// of strings in the order the reader gives them.
struct Case {
    const char* record;
    std::string line;
    std::function<Fields(const std::string&)> read;
    Fields expected;
};

}  // namespace

TEST(Gaeb90Layout, EveryFieldOfEveryRecordFromItsColumns) {
    // The sample texts have exactly the width of their field, and their last letter differs from
    // the filling. A field cut one column short loses that letter, and one read too far picks up
    // the Z placed behind it.
    const std::string text40 = " Elektro" + std::string(31, 'x') + "y";
    const std::string text58 = std::string(57, 'p') + "q";
    const std::string text55 = " Lang" + std::string(49, 'l') + "m";
    const std::string text70 = "Kabel " + std::string(63, 'k') + "e";
    const std::string text72 = "Vertrag " + std::string(63, 't') + "u";
    // 4 + 25 + 1 = 30 characters. Behind the four digits "0005" from column 3 on, the code fills
    // columns 7 to 36.
    const std::string code30 = "MAT-" + std::string(25, 'c') + "d";
    const Case cases[] = {
        {"00",
         RecordLine("00").at(3, "99999999").at(11, "81L").at(14, "8").at(63, "11PPPPI0090").at(74, "X"),
         [](const std::string& l) {
             // The phase stands in 11 and 12, the letter in 13, the mask in 63 to 71 and the
             // version in 72 and 73. The digits before and behind the phase and the X in 74 are
             // neighbours. The mask keeps its trailing zeros here.
             std::string a, b, c, d;
             (void)GETKXGAEBSA00(l, a, b, c, d);
             return Fields{a, b, c, d};
         },
         {"81", "L", "11PPPPI00", "90"}},
        {"01",
         RecordLine("01").at(3, text40 + "ZZ"),
         [](const std::string& l) {
             std::string a;
             (void)GETKXGAEBSA01(l, a);
             return Fields{a};
         },
         {text40}},
        {"02",
         RecordLine("02").at(3, text58 + "ZZ"),
         [](const std::string& l) {
             std::string a;
             (void)GETKXGAEBSA02(l, a);
             return Fields{a};
         },
         {text58}},
        {"06",
         RecordLine("06")
             .at(3, "4Zusatz       9")
             .at(18, "Lohnanteil   1Stoffanteil  2Geraeteanteil3Sonstiges    4")
             .at(74, "Z"),
         [](const std::string& l) {
             // Four names of 14 characters each fill columns 18 to 73. The digit at the end of
             // each is its last column, so a shift by one would move a digit into the wrong name.
             std::string a, b, c, d;
             (void)GETKXGAEBSA06(l, a, b, c, d);
             return Fields{a, b, c, d};
         },
         {"Lohnanteil   1", "Stoffanteil  2", "Geraeteanteil3", "Sonstiges    4"}},
        {"08",
         RecordLine("08").at(3, " EUR  ").at(9, "Euro"),
         [](const std::string& l) {
             // The code is trimmed: " EUR  " in columns 3 to 8 gives "EUR". The name from column 9
             // on is not part of it.
             std::string a;
             (void)GETKXGAEBSA08(l, a);
             return Fields{a};
         },
         {"EUR"}},
        {"11",
         RecordLine("11").at(3, "0102    9").at(12, "X"),
         [](const std::string& l) {
             std::string a;
             (void)GETKXGAEBSA11(l, a);
             return Fields{a};
         },
         {"0102    9"}},
        {"12",
         RecordLine("12").at(3, text40 + "ZZ"),
         [](const std::string& l) {
             std::string a;
             (void)GETKXGAEBSA12(l, a);
             return Fields{a};
         },
         {text40}},
        {"20",
         RecordLine("20").at(3, "YY1").at(6, "STLB-BAU 123.45.6").at(23, "X"),
         [](const std::string& l) {
             // The field is column 5 alone; the YY in columns 3 and 4 must not show.
             std::string a, b;
             (void)GETKXGAEBSA20(l, a, b);
             return Fields{a, b};
         },
         {"1", "STLB-BAU 123.45.6"}},
        {"21",
         RecordLine("21")
             .at(3, "010200101")
             .at(12, "NEL")
             .at(15, "0010")
             .at(19, "WWWW")
             .at(23, "-00000012500Stckabc")
             .at(42, "YZ1")
             .at(45, "0312345678901234X")
             .at(62, "Q"),
         [](const std::string& l) {
             // Sign and quantity digits come back as texts, without conversion. The status "abc"
             // stands in columns 39 to 41, before the flag in 44, yet the reader gives it last. W,
             // YZ and Q fill places that no result may show.
             std::string oz, art1, art2, typ, zz, sign, qty, unit, flag, ref, status;
             (void)GETKXGAEBSA21(l, oz, art1, art2, typ, zz, sign, qty, unit, flag, ref, status);
             return Fields{oz, art1, art2, typ, zz, sign, qty, unit, flag, ref, status};
         },
         {"010200101", "N", "E", "L", "0010", "-", "00000012500", "Stck", "1", "0312345678901234X", "abc"}},
        {"22",
         RecordLine("22").at(3, "01020010 9").at(13, "100000125088").at(25, "1000000123457"),
         [](const std::string& l) {
             std::string oz;
             // The price is the ten digits "1000001250" from column 13, with two decimals
             // 10000012.50, and the 88 behind it is not read. The total is twelve digits from
             // column 25, and the 7 in column 37 is not read.
             double price = 0, total = 0;
             (void)GETKXGAEBSA22(l, oz, price, total);
             return Fields{oz, number(price), number(total)};
         },
         {"01020010 ", "10000012.5", "1000000123.45"}},
        {"23",
         RecordLine("23").at(3, "01020010 9").at(13, "100000125088").at(25, "1000000123457").at(48, "915000003"),
         [](const std::string& l) {
             std::string oz;
             // The factor has seven digits in columns 49 to 55, six of them decimals: "1500000" is
             // 1.5. The 9 in front and the 3 behind are neighbours.
             double price = 0, total = 0, factor = 0;
             (void)GETKXGAEBSA23(l, oz, price, total, factor);
             return Fields{oz, number(price), number(total), number(factor)};
         },
         {"01020010 ", "10000012.5", "1000000123.45", "1.5"}},
        {"24",
         RecordLine("24").at(3, "07-00000003000St  YZ1ZVEH 0101001    YQ"),
         [](const std::string& l) {
             std::string a, b, c, d, e, f;
             (void)GETKXGAEBSA24(l, a, b, c, d, e, f);
             return Fields{a, b, c, d, e, f};
         },
         {"07", "-", "00000003000", "St  ", "1", "ZVEH 0101001    Y"}},
        {"25",
         RecordLine("25").at(3, text70).at(73, "12").at(75, "000009"),
         [](const std::string& l) {
             // The key is given first although it stands behind the text, in columns 73 and 74.
             std::string key, text;
             (void)GETKXGAEBSA25(l, key, text);
             return Fields{key, text};
         },
         {"12", text70}},
        {"26",
         RecordLine("26").at(3, "041").at(6, text55 + "ZZ"),
         [](const std::string& l) {
             // The key has three characters here, columns 3 to 5, so "041" comes back whole.
             std::string key, text;
             (void)GETKXGAEBSA26(l, key, text);
             return Fields{key, text};
         },
         {"041", text55}},
        {"30",
         RecordLine("30").at(3, "1000122500").at(13, "1000010050200002007530000300014000040099").at(53, "9"),
         [](const std::string& l) {
             // The time is six digits of hours and four decimals of an hour: "1000122500" is
             // 100012.25 hours, given as 100012 hours and 15 minutes. Four amounts of ten digits
             // follow from column 13 to 52.
             long hours = 0, minutes = 0;
             double a = 0, b = 0, c = 0, d = 0;
             (void)GETKXGAEBSA30(l, hours, minutes, a, b, c, d);
             return Fields{std::to_string(hours), std::to_string(minutes), number(a), number(b), number(c), number(d)};
         },
         {"100012", "15", "10000100.5", "20000200.75", "30000300.01", "40000400.99"}},
        {"32",
         RecordLine("32").at(3, "0102     9").at(13, "100000100001").at(25, "2000000").at(32, "-1000000005509"),
         [](const std::string& l) {
             std::string oz;
             // The factor "2000000" in columns 25 to 31 is 2. The signed amount starts with its
             // sign in column 32, and the twelve digits "100000000550" behind it give
             // -1000000005.50.
             double total = 0, factor = 0, amount = 0;
             (void)GETKXGAEBSA32(l, oz, total, factor, amount);
             return Fields{oz, number(total), number(factor), number(amount)};
         },
         {"0102     ", "1000001000.01", "2", "-1000000005.5"}},
        {"99",
         RecordLine("99")
             .at(3, "101234567899")
             .at(15, "0500000")
             .at(22, "0019")
             .at(26, "777777777777")
             .at(38, "-1000000010009"),
         [](const std::string& l) {
             // Columns 22 to 37 lie between the factor and the signed amount and are in none of
             // the results. Their 0019 and the row of sevens would show if the amount were read
             // from too far left.
             double net = 0, factor = 0, amount = 0;
             (void)GETKXGAEBSA99(l, net, factor, amount);
             return Fields{number(net), number(factor), number(amount)};
         },
         {"1012345678.99", "0.5", "-1000000010"}},
        {"T1",
         RecordLine("T1").at(3, text72).at(75, "000001"),
         [](const std::string& l) {
             std::string a;
             (void)GETKXGAEBSAT1(l, a);
             return Fields{a};
         },
         {text72}},
        {"71",
         RecordLine("71").at(3, "00011239"),
         [](const std::string& l) {
             // The number is columns 7 to 9. Both the 1 before and the 9 behind it are digits too,
             // so a shift by one would give another valid-looking number.
             std::string a;
             (void)GETKXKXXGAEBSA71(l, a);
             return Fields{a};
         },
         {"123"}},
        {"72 cost",
         RecordLine("72").at(3, "000110000123459"),
         [](const std::string& l) {
             // The kind of value comes from the digits "0001" in front, the amount from the ten
             // digits behind them: "1000012345" is 10000123.45.
             double amount = 0;
             (void)GETKXKXXGAEBSA72KOSTEN(l, amount);
             return Fields{std::to_string(GETKXKXXGAEBSA72KIND(l)), number(amount)};
         },
         {"1", "10000123.45"}},
        {"72 code",
         RecordLine("72").at(3, "0005" + code30 + "Z"),
         [](const std::string& l) {
             // Both code readers take the same 30 columns, so the same line answers both. Which
             // value is meant follows from the kind, which the caller has to ask for separately.
             std::string material, sap;
             (void)GETKXKXXGAEBSA72MATCODE(l, material);
             (void)GETKXKXXGAEBSA72SAPCODE(l, sap);
             return Fields{std::to_string(GETKXKXXGAEBSA72KIND(l)), material, sap};
         },
         {"5", code30, code30}},
        {"72 time",
         RecordLine("72").at(3, "00061000035000").at(17, "9"),
         [](const std::string& l) {
             // The time has the same form as in record 30: "1000035000" is 100003.5 hours, that is
             // 100003 hours and 30 minutes.
             long hours = 0, minutes = 0;
             (void)GETKXKXXGAEBSA72STUNDEN(l, hours, minutes);
             return Fields{std::to_string(GETKXKXXGAEBSA72KIND(l)), std::to_string(hours), std::to_string(minutes)};
         },
         {"6", "100003", "30"}},
    };
    // The checks are EXPECTs, so a record that fails does not keep the ones after it from being
    // tested. The kind is compared with the first two characters of the case name, "72" for "72
    // time".
    for (const Case& c : cases) {
        EXPECT_EQ(GETKXGAEBSA(c.line), std::string(c.record).substr(0, 2)) << c.record;
        EXPECT_EQ(c.read(c.line), c.expected) << c.record;
    }
}

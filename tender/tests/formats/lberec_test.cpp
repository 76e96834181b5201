// Splitting LB-E lines into their fields.
#include "tender/formats/lberec.h"
#include "tender/tests/columnline_testutil.h"

#include <gtest/gtest.h>

#include <string>

using tamo::tender::legacy::LBEREC;

namespace {

using LbeRecLine = tender_test::ColumnLine;

}  // namespace

TEST(LbeRecord, KeywordRecordFields) {
    LBEREC rec;
    // Each at() places its text at a column counted from 1, so the calls mirror the record layout
    // and the gaps stay blank.
    const std::string line = LbeRecLine()
                                 .at(3, "AB0101001")
                                 .at(13, "N")
                                 .at(20, "  Kabel NYM")
                                 .at(63, "   -12345")
                                 .at(72, "67")
                                 .at(74, "m ")
                                 .str();
    EXPECT_TRUE(rec.READFROMSTRING(line));
    EXPECT_EQ(rec._XCSATZART, "N");
    // By default the code starts in column 5; with true it starts in column 3 and includes "AB".
    EXPECT_EQ(rec._XCCODE, "0101001");
    EXPECT_EQ(rec._XCTEXT, "  Kabel NYM");
    // The whole part stands in columns 63 to 71, the hundredths in 72 and 73. The minus holds for
    // both: -12345 and 67 give -12345.67, not -12344.33.
    EXPECT_DOUBLE_EQ(rec._XFMENGE, -12345.67);
    EXPECT_EQ(rec._XCEINHEIT, "m");
    EXPECT_TRUE(rec.READFROMSTRING(line, true));
    EXPECT_EQ(rec._XCCODE, "AB0101001");
}

TEST(LbeRecord, PriceRecordKeepsTheQuantity) {
    LBEREC rec;
    ASSERT_TRUE(rec.READFROMSTRING(
        LbeRecLine().at(5, "0101001").at(13, "N").at(20, "Text").at(63, "000001234").at(72, "50").str()));
    EXPECT_DOUBLE_EQ(rec._XFMENGE, 1234.5);
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine()
                                       .at(5, "0101001")
                                       .at(13, "S")
                                       .at(20, "000000001000")
                                       .at(32, "000000002000")
                                       .at(44, "000000003000")
                                       .at(56, "000000100000")
                                       .str()));
    // Text and unit are emptied, since a price record uses the text columns for its amounts. The
    // quantity survives, so it can be combined with the prices that follow it.
    EXPECT_EQ(rec._XCTEXT, "");
    EXPECT_EQ(rec._XCEINHEIT, "");
    EXPECT_DOUBLE_EQ(rec._XFMENGE, 1234.5);
    // Each price takes twelve columns and is in hundredths: 000000001000 is 10. The unit price in
    // column 56 is read on its own and need not be the sum of the three parts.
    EXPECT_DOUBLE_EQ(rec._XFEP1, 10);
    EXPECT_DOUBLE_EQ(rec._XFEP2, 20);
    EXPECT_DOUBLE_EQ(rec._XFEP3, 30);
    EXPECT_DOUBLE_EQ(rec._XFEP, 1000);
}

TEST(LbeRecord, TendererRecordOnlySetsKindAndScheme) {
    LBEREC rec;
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(5, "0101001").at(13, "N").at(63, "000000005").str()));
    // Kind 0 fills in nothing but the kind and column 79. The XXXX in the code columns is not
    // taken and the old code is cleared, while the quantity 5 stays.
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(5, "XXXX").at(13, "0").at(20, "Ausschreiber").at(79, "3").str()));
    EXPECT_EQ(rec._XCSATZART, "0");
    EXPECT_EQ(rec._XCEPS, "3");
    EXPECT_EQ(rec._XCCODE, "");
    EXPECT_EQ(rec._XCTEXT, "");
    EXPECT_DOUBLE_EQ(rec._XFMENGE, 5);
}

TEST(LbeRecord, TendererRecordKeepsPricesTextAndUnitOfTheRecordsBefore) {
    LBEREC rec;
    ASSERT_TRUE(rec.READFROMSTRING(
        LbeRecLine().at(5, "0101001").at(13, "S").at(20, "000000001000").at(56, "000000002000").str()));
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(13, "0").at(79, "2").str()));
    // The prices of the S record are still there, so the fields may stem from different records;
    // look at _XCSATZART before using them.
    EXPECT_DOUBLE_EQ(rec._XFEP1, 10);
    EXPECT_DOUBLE_EQ(rec._XFEP, 20);
    EXPECT_EQ(rec._XCEPS, "2");
    // A later record of another kind leaves the price-split key alone.
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(5, "0101002").at(13, "N").at(79, "9").str()));
    EXPECT_EQ(rec._XCEPS, "2");
}

struct LbeRecCodeCase {
    const char* columns3to11;
    bool withMainGroups;
    const char* code;
};

class LbeRecordCode : public ::testing::TestWithParam<LbeRecCodeCase> {};

TEST_P(LbeRecordCode, FromItsColumnsTrimmed) {
    LBEREC rec;
    // XX in columns 1 and 2 and Y in column 12 frame the code: a range one column too wide would
    // pull one of them in. The N lands in column 13.
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(1, "XX").at(3, GetParam().columns3to11).at(12, "YN").str(),
                                   GetParam().withMainGroups));
    EXPECT_EQ(rec._XCCODE, GetParam().code);
    EXPECT_EQ(rec._XCSATZART, "N");
}

// Trimming comes after the columns are chosen: " 0101  " from column 5 on gives 0101. Blanks
// inside a code stay, as in "01 2", and blank columns give an empty code.
INSTANTIATE_TEST_SUITE_P(LbeRecordCodes, LbeRecordCode,
                         ::testing::Values(LbeRecCodeCase{"AB0101001", true, "AB0101001"},
                                           LbeRecCodeCase{"AB0101001", false, "0101001"},
                                           LbeRecCodeCase{"  01 2   ", true, "01 2"},
                                           LbeRecCodeCase{"AB 0101  ", false, "0101"},
                                           LbeRecCodeCase{"         ", true, ""}));

TEST(LbeRecord, LeadingBlanksOfTheTextColumnsStayAndColumn63StartsTheQuantity) {
    LBEREC rec;
    // 3 + 39 + 1 characters fill columns 20 to 62 exactly; the z would be missing if the text
    // ended one column early.
    const std::string text = "   " + std::string(39, 'y') + "z";  // 43 characters, the last in column 62
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(5, "1").at(13, "O").at(20, text).at(63, "000000007").str()));
    EXPECT_EQ(rec._XCTEXT, text);
    EXPECT_DOUBLE_EQ(rec._XFMENGE, 7);
}

TEST(LbeRecord, ShortLineIsAnEmptyTextRecord) {
    LBEREC rec;
    // The line stops within the code columns. What is there is used, the fields behind it become
    // empty or 0, and the call still returns true, even for an empty line.
    ASSERT_TRUE(rec.READFROMSTRING("    01010"));
    EXPECT_EQ(rec._XCSATZART, "");
    EXPECT_EQ(rec._XCCODE, "01010");
    EXPECT_EQ(rec._XCTEXT, "");
    EXPECT_DOUBLE_EQ(rec._XFMENGE, 0);
    ASSERT_TRUE(rec.READFROMSTRING("  AB0101", true));
    EXPECT_EQ(rec._XCCODE, "AB0101");
    EXPECT_EQ(rec._XCEINHEIT, "");
    ASSERT_TRUE(rec.READFROMSTRING(""));
    EXPECT_EQ(rec._XCCODE, "");
}

TEST(LbeRecord, TextOf43CharactersAndUmlautsCountAsOneColumn) {
    LBEREC rec;
    // The ä makes this 44 bytes for 43 columns; counting bytes would cut off the last x.
    const std::string text = "Gerätekabel" + std::string(32, 'x');  // 43 characters
    ASSERT_TRUE(rec.READFROMSTRING(LbeRecLine().at(5, "0101001").at(13, "O").at(20, text).str() + "m2"));
    EXPECT_EQ(rec._XCTEXT, text);
    // The m2 put behind the text lies outside the unit's columns, which start at 74.
    EXPECT_EQ(rec._XCEINHEIT, "");
}

struct LbeRecPlaceholderCase {
    const char* text;
    const char* expected;
};

class LbeRecordPlaceholder : public ::testing::TestWithParam<LbeRecPlaceholderCase> {};

TEST_P(LbeRecordPlaceholder, Replaced) {
    LBEREC rec;
    // TRANSFORMTEXT works on the field in place, so no record has to be read first.
    rec._XCTEXT = GetParam().text;
    rec.TRANSFORMTEXT();
    EXPECT_EQ(rec._XCTEXT, GetParam().expected);
}

// A placeholder is the & with up to three characters behind it. If the third is a 2 it becomes six
// dots, otherwise six underscores, also when the text ends early as in "&x" or "&". Characters are
// counted, not bytes: in "&ää2" the 2 is the third. Text around it stays, so "a&xyz" keeps its a.
INSTANTIATE_TEST_SUITE_P(
    LbeRecordPlaceholders, LbeRecordPlaceholder,
    ::testing::Values(LbeRecPlaceholderCase{"Länge &..2 m", "Länge ...... m"},
                      LbeRecPlaceholderCase{"Typ &..1", "Typ ______"}, LbeRecPlaceholderCase{"Ende &x", "Ende ______"},
                      LbeRecPlaceholderCase{"&..2 und &..3", "...... und ______"},
                      LbeRecPlaceholderCase{"&ää2", "......"}, LbeRecPlaceholderCase{"a&xyz", "a______"},
                      LbeRecPlaceholderCase{"&xy2", "......"}, LbeRecPlaceholderCase{"&", "______"},
                      LbeRecPlaceholderCase{"ohne", "ohne"}));

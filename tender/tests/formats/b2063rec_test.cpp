// The fixed-width ÖNORM B 2063 records, checked column by column.
#include "tender/formats/b2063rec.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/date.h"

using tamo::tender::filters::B2063REC;

namespace {

// Columns from..to (counted from 1) of a record.
std::string b2063Cols(const B2063REC& rec, std::size_t from, std::size_t to) {
    // Columns 5 to 12 become substr(4, 8). Counting bytes is enough here because the record holds
    // one byte per character.
    return rec.record().substr(from - 1, to - from + 1);
}

}  // namespace

TEST(B2063Record, InitCutsALongCodeAndKeepsTheKind) {
    // The blanks around both arguments go first, then the code is cut to eight characters:
    // 123456789 leaves 12345678 in columns 5 to 12. Cutting before trimming would keep only seven
    // digits.
    B2063REC rec(" 123456789 ", " N ");
    EXPECT_EQ(rec.record().size(), 90u);
    EXPECT_EQ(b2063Cols(rec, 1, 4), "    ");
    EXPECT_EQ(b2063Cols(rec, 5, 12), "12345678");
    EXPECT_EQ(b2063Cols(rec, 13, 13), "N");
    EXPECT_EQ(b2063Cols(rec, 14, 88), std::string(75, ' '));
    EXPECT_EQ(b2063Cols(rec, 89, 90), "\r\n");

    B2063REC shortCode("0101", "E");
    // A code under eight characters is left-aligned and filled with blanks, so the kind stays in
    // column 13.
    EXPECT_EQ(b2063Cols(shortCode, 5, 13), "0101    E");
}

struct B2063QuantityCase {
    double quantity;
    // Eleven characters, right-aligned: 12.5 gives 1250 behind seven blanks. Zero still shows
    // three digits, 000, and a minus stands directly before the first digit.
    const char* columns63to73;
};

class B2063RecordQuantity : public ::testing::TestWithParam<B2063QuantityCase> {};

TEST_P(B2063RecordQuantity, SanWritesHundredthsWithoutPoint) {
    B2063REC rec("0101001", "N");
    rec.SAN("Kabel", "", "m", GetParam().quantity);
    EXPECT_EQ(b2063Cols(rec, 63, 73), GetParam().columns63to73);
    EXPECT_EQ(rec.record().size(), 90u);
}

INSTANTIATE_TEST_SUITE_P(B2063Quantities, B2063RecordQuantity,
                         ::testing::Values(B2063QuantityCase{12.5, "       1250"}, B2063QuantityCase{-3, "       -300"},
                                           B2063QuantityCase{0, "        000"}, B2063QuantityCase{5, "        500"}));

TEST(B2063Record, SanOpenStatusPutsOffenIntoTheShortText) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += static_cast<char>('A' + i % 26);
    B2063REC rec("0101001", "N");
    // The text field is columns 20 to 62, 43 characters. With status "O" the word OFFEN replaces
    // the characters at offsets 37 to 41, and the one at offset 42 still shows in column 62.
    rec.SAN(text, "O", "Stk", 1);
    EXPECT_EQ(b2063Cols(rec, 14, 17), "    ");
    EXPECT_EQ(b2063Cols(rec, 20, 56), text.substr(0, 37));
    EXPECT_EQ(b2063Cols(rec, 57, 61), "OFFEN");
    EXPECT_EQ(b2063Cols(rec, 62, 62), text.substr(42, 1));
    // The unit has two columns, so "Stk" loses its last letter.
    EXPECT_EQ(b2063Cols(rec, 74, 75), "St");
    EXPECT_EQ(b2063Cols(rec, 76, 90), std::string(13, ' ') + "\r\n");
}

TEST(B2063Record, SanDropsLineBreaksWithinTheFirst43Characters) {
    B2063REC rec("0101001", "N");
    rec.SAN("Erste Zeile\r\nZweite Zeile ist lang genug um abzuschneiden", "", "m", 1);
    // The cut to 43 characters comes before the line breaks are dropped: 11 + 2 + 30 characters
    // shrink to 41, and two blanks fill the field. Dropping them first would let two more letters
    // in.
    const std::string expected = std::string("Erste ZeileZweite Zeile ist lang genug um").substr(0, 41);
    EXPECT_EQ(b2063Cols(rec, 20, 62), expected + "  ");
}

TEST(B2063Record, SanWritesUmlautsAsOneWindowsByte) {
    B2063REC rec("0101001", "N");
    rec.SAN("Gerät", "", "m²", 1);
    // The UTF-8 ä takes two bytes in the argument but one in the record; otherwise the columns
    // behind it would shift and the record would outgrow 90 bytes.
    EXPECT_EQ(b2063Cols(rec, 20, 25), "Ger\xE4t ");
    EXPECT_EQ(b2063Cols(rec, 74, 75), "m\xB2");
    EXPECT_EQ(rec.record().size(), 90u);
}

TEST(B2063Record, SaoNumberWithLeadingZeros) {
    B2063REC rec("0101001", "O");
    rec.SAO(7, "Text");
    EXPECT_EQ(b2063Cols(rec, 16, 18), "007");
    EXPECT_EQ(b2063Cols(rec, 20, 24), "Text ");
}

TEST(B2063Record, SazCountAndAmount) {
    B2063REC rec("", "Z");
    rec.SAZ(41.6, 1234.5);
    // The count is rounded to a whole number, 41.6 to 42, while the amount is written in
    // hundredths: 1234.5 becomes 123450.
    EXPECT_EQ(b2063Cols(rec, 20, 31), "          42");
    EXPECT_EQ(b2063Cols(rec, 56, 67), "      123450");
    EXPECT_EQ(rec.record().size(), 90u);
}

TEST(B2063Record, Sa0DateAsYmdAndInvalidDateBlank) {
    // SA0 and DATEEXTERN2INTERN read dates in this format, which is set outside the record and so
    // has to be in place before either is called.
    tamo::setDateFormat("DD.MM.YY");
    B2063REC rec("", "0");
    rec.SA0("Ausschreiber", "24.12.26", "STEMPEL1");
    EXPECT_EQ(b2063Cols(rec, 16, 18), "001");
    EXPECT_EQ(b2063Cols(rec, 20, 31), "Ausschreiber");
    EXPECT_EQ(b2063Cols(rec, 63, 70), "20261224");
    EXPECT_EQ(b2063Cols(rec, 80, 88), "SSTEMPEL1");
    // 31 February does not exist. The same record is filled again, so the blanks must also
    // overwrite the date of the first call.
    rec.SA0("Ausschreiber", "31.02.26", "X");
    EXPECT_EQ(b2063Cols(rec, 63, 70), "        ");
    // Two-digit years turn over between 49 and 50: 49 is read as 2049, 50 as 1950.
    EXPECT_EQ(B2063REC::DATEEXTERN2INTERN("01.01.49"), "20490101");
    EXPECT_EQ(B2063REC::DATEEXTERN2INTERN("01.01.50"), "19500101");
}

TEST(B2063Record, VariantDigitsAndSax) {
    B2063REC rec("01", "T");
    // The expected digits run 2, 1, 2, so a call that left column 14 as it was would be noticed.
    EXPECT_EQ(b2063Cols(rec.SAT2(), 14, 14), "2");
    EXPECT_EQ(b2063Cols(rec.SAU1(), 14, 14), "1");
    EXPECT_EQ(b2063Cols(rec.SAW2(), 14, 14), "2");
    EXPECT_EQ(b2063Cols(rec.SAX("K"), 15, 15), "K");
    EXPECT_EQ(rec.record().size(), 90u);
}

TEST(B2063Record, TagLine) {
    const std::string tag = B2063REC::CLBETAG();
    // The tag line is 88 columns and a tab. With the line end SAB's record has 91 bytes, one more
    // than the other kinds. Offsets count from 0 here: tag[12] is column 13, the kind.
    ASSERT_EQ(tag.size(), 89u);
    EXPECT_EQ(tag.substr(0, 12), std::string(12, ' '));
    EXPECT_EQ(tag[12], 'B');
    EXPECT_EQ(tag.substr(19, 41), "LB-Haustechnik BMwA Elektrotechnik Ver.04");
    EXPECT_EQ(tag.substr(62, 15), "ET041996102021T");
    EXPECT_EQ(tag.substr(77, 11), std::string(11, ' '));
    EXPECT_EQ(tag[88], '\t');
    B2063REC rec("01", "B");
    EXPECT_EQ(rec.SAB().record(), tag + "\r\n");
}

TEST(B2063Record, Save2FileWritesAllAndReportsAFailedStream) {
    B2063REC rec("0101001", "N");
    rec.SAN("Kabel", "", "m", 12.5);
    std::ostringstream out;
    ASSERT_TRUE(rec.SAVE2FILE(out));
    EXPECT_EQ(out.str(), rec.record());
    EXPECT_EQ(out.str().size(), 90u);

    std::ostringstream broken;
    // Setting badbit beforehand makes the stream refuse the write, which has to come back as
    // false.
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(rec.SAVE2FILE(broken));
}

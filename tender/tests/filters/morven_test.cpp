/*
 * Writes fixed-width MORVEN records with MORVENEXPORTREC, compares them with lines put together
 * here column by column, and parses the same text back with MORVENIMPORT. The hand-placed columns
 * matter, because a writer and a reader that shared a wrong column would still agree with each
 * other. Parsed records then go through MORVENLOGFILE in file order, and the .ERR file is read
 * once DESTROY has finished it. The last tests derive a system file's mask from its records and
 * use it to split the OZ field into position number and UPOS.
 */
#include "tender/filters/morven.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "classification/ozmaske.h"
#include "common/date.h"
#include "platform/codepage/codepage.h"
#include "testsupport/testsupport.h"

namespace tamo::tender::filters {
namespace {

// A record text with fields put at 1-based columns.
std::string morvenLine(std::string_view type, const std::vector<std::pair<std::size_t, std::string>>& fields) {
    // One "$", two characters of type, 141 blanks and a closing "$" make 145 characters, so the
    // closing "$" stands in column 145. A type of another length would shift that.
    std::string line = "$" + std::string(type) + std::string(141, ' ') + "$";
    // The text replaces as many characters as it has itself, so the line keeps its length. Columns
    // count from 1; a 0 would wrap around and make replace throw.
    for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
    return line;
}

// The numbers all differ, so a value written to the wrong field shows up in the comparison. The OZ
// ends in a blank and the short text has two lines with umlauts in UTF-8, which exercises
// trimming, splitting and code page conversion.
MORVENPOSITION morvenPosition() {
    MORVENPOSITION p;
    p.OZ = "0101001 ";
    p.UPOS = "002";
    p.MATCODE = "123456X_ABC";
    p.KURZTEXT =
        "Kabel NYM\r\nGr\xC3\xB6\xC3\x9F"
        "e 3x1,5";
    p.EINHEIT = "m";
    p.KG = "KG1";
    p.KOSTEN = 10;
    p.MONTAGEM = 12.5;
    p.MONTAGEH = 3;
    p.EP1 = 4.2;
    p.EP2 = 7.8;
    return p;
}

TEST(MorvenNumbers, FieldsFormatAndReadBack) {
    struct Case {
        double value;
        int width, decimals;
        std::optional<std::string> text;
    };
    // The value is scaled by its decimals and filled with zeros: 1.5 with 2 decimals becomes 150,
    // then "00000150". Whatever rounds to zero is written as blanks. A minus takes one of the
    // places, so -100000 needs nine characters and is refused. The size counts after rounding:
    // 99999.995 becomes 10000000, one digit too many for 7.
    const Case cases[] = {{1.5, 8, 2, "00000150"},        {3, 5, 0, "00003"},
                          {0, 8, 2, "        "},          {-1.5, 8, 2, "-0000150"},
                          {0.004, 8, 2, "        "},      {999999.99, 8, 2, "99999999"},
                          {1000000, 8, 2, std::nullopt},  {-100000, 8, 2, std::nullopt},
                          {99999.995, 7, 2, std::nullopt}};
    for (const Case& c : cases) {
        const auto text = MORVENEXPORTREC::FORMATFLOAT(c.value, c.width, c.decimals);
        EXPECT_EQ(text, c.text) << c.value;
        if (!text) continue;
        // The text goes to column 20, the quantity field, which is read as 8 characters with 2
        // decimals. Texts of another shape are therefore not compared after reading.
        const MORVENIMPORT rec(morvenLine("21", {{20, *text}}));
        if (c.width == 8 && c.decimals == 2) {
            // 0.004 went out as blanks, so it comes back as 0 and not as itself.
            EXPECT_DOUBLE_EQ(rec._XFMENGE, c.value == 0.004 ? 0 : c.value) << c.value;
        }
    }
    // The hours field at column 90 has no decimals: "00003" is 3 hours, not 0.03. Left blank, it
    // reads as 0.
    EXPECT_DOUBLE_EQ(MORVENIMPORT(morvenLine("21", {{90, "00003"}}))._XFMONTSTD, 3);
    EXPECT_DOUBLE_EQ(MORVENIMPORT(morvenLine("21", {}))._XFMONTSTD, 0);
}

TEST(MorvenRecords, HeaderAndMaskAndProjectRecords) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so these values mean December 2026, written as
    // "20261218".
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 18;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    // A negative tm_isdst lets mktime work out summer time itself, so the local clock time stays
    // 14:05:09 on any machine.
    t.tm_isdst = -1;
    MORVENEXPORTREC r01;
    r01.INIT("01");
    r01.SA01(std::mktime(&t));
    // The "K" in column 36, the last of "0000K", is what marks an own export when the record is
    // read. A blank there makes _XLKXEXPORT false.
    EXPECT_EQ(r01.text(), morvenLine("01", {{4, "MORVEN2"}, {14, "20261218"}, {22, "140509"}, {32, "0000K"}}));
    const MORVENIMPORT head(r01.text());
    EXPECT_TRUE(head._XLKXEXPORT);
    EXPECT_EQ(head._XCINDEXUSED, "K");
    EXPECT_FALSE(MORVENIMPORT(morvenLine("01", {{32, "0001 "}}))._XLKXEXPORT);
    EXPECT_EQ(MORVENIMPORT(morvenLine("01", {{32, "0001 "}}))._XCINDEXUSED, " ");

    MORVENEXPORTREC r02;
    r02.INIT("02");
    r02.SA02("1122PPPPUUU");
    EXPECT_EQ(r02.text(), morvenLine("02", {{4, "1122PPPPUUU"}}));
    const MORVENIMPORT mask(r02.text());
    // The trailing U places are cut off the mask and counted: "1122PPPPUUU" gives "1122PPPP" and a
    // length of 3.
    EXPECT_EQ(mask._XCOZMASKE, "1122PPPP");
    EXPECT_EQ(mask._XSIUPOSLENGTH, 3);

    MORVENEXPORTREC r10;
    r10.INIT("10");
    r10.SA10("P-2026-0815", "M\xC3\xBCller", "Schule");
    // The number field holds 8 characters, so "P-2026-0815" is cut to "P-2026-0", and reading
    // drops the first two of these. This record carries its umlauts in Windows-1252 (0xFC), unlike
    // records 20 and 30, which use the DOS bytes such as 0x94 and 0x84.
    EXPECT_EQ(r10.text(), morvenLine("10", {{4, "P-2026-0"}, {14, "M\xFCller"}, {29, "Schule"}, {79, "00001"}}));
    const MORVENIMPORT project(r10.text());
    EXPECT_EQ(project._XCANGEBOTSNR, "2026-0");
    EXPECT_EQ(project._XCPROJEKTBEZ, "Schule");
    MORVENEXPORTREC shortNumber;
    shortNumber.INIT("10");
    shortNumber.SA10("4711", "", "");
    // A number shorter than the field is set to the right, with blanks before it.
    EXPECT_EQ(shortNumber.text().substr(3, 8), "    4711");
}

TEST(MorvenRecords, PositionRecordsWriteAndParse) {
    const MORVENPOSITION p = morvenPosition();
    MORVENEXPORTREC r20;
    r20.INIT("20");
    r20.SA20(p);
    // The blank at the end of the OZ is dropped before the UPOS is appended, giving "0101001002".
    // The two lines of the short text go to columns 53 and 83, and of the MATCODE the part after
    // the underscore is written. The "U" in column 143 stands for a UPOS other than "000".
    EXPECT_EQ(r20.text(), morvenLine("20", {{4, "0101001002"},
                                            {33, "ABC"},
                                            {53, "Kabel NYM"},
                                            {83,
                                             "Gr\x94\xE1"
                                             "e 3x1,5"},
                                            {143, "U"}}));
    const MORVENIMPORT in20(r20.text());
    EXPECT_EQ(in20._XCOZ, "0101001002");
    // The two text fields are joined again with CR LF and turned back into UTF-8.
    EXPECT_EQ(in20._XCKURZTEXT,
              "Kabel NYM\r\nGr\xC3\xB6\xC3\x9F"
              "e 3x1,5");
    EXPECT_EQ(in20._XCCODENR, "ABC");

    MORVENPOSITION plain = p;
    plain.UPOS = "000";
    plain.MATCODE = "KABEL-NYM";
    MORVENEXPORTREC whole;
    whole.INIT("20");
    whole.SA20(plain);
    // A UPOS of "000" is not written, so the rest of the 14 columns stays blank and column 143 has
    // no "U". A MATCODE without an underscore goes out whole.
    EXPECT_EQ(whole.text().substr(3, 14), "0101001       ");
    EXPECT_EQ(whole.text()[142], ' ');
    EXPECT_EQ(whole.text().substr(32, 9), "KABEL-NYM");

    MORVENEXPORTREC r21;
    r21.INIT("21");
    ASSERT_TRUE(r21.SA21(p, 1.5));
    // From column 83 the fields follow without a gap: minutes in 7 places (12.50), hours in 5 (3),
    // then both price parts in 8 each (4.20 and 7.80). The unit takes two columns, and "KG1" is
    // cut to "KG".
    EXPECT_EQ(r21.text(), morvenLine("21", {{4, "0101001002"},
                                            {18, "0X00000150"},
                                            {33, "m KG"},
                                            {43, "00001000"},
                                            {83, std::string("0001250") + "00003" + "00000420" + "00000780"}}));
    const MORVENIMPORT in21(r21.text());
    EXPECT_EQ(in21._XCPOSART, "0");
    EXPECT_EQ(in21._XCVERARBART, "X");
    EXPECT_DOUBLE_EQ(in21._XFMENGE, 1.5);
    EXPECT_EQ(in21._XCEINHEIT, "m");
    EXPECT_EQ(in21._XCAGS, "KG");
    EXPECT_DOUBLE_EQ(in21._XFLPMAT, 10);
    EXPECT_DOUBLE_EQ(in21._XFMONTMIN, 12.5);
    EXPECT_DOUBLE_EQ(in21._XFMONTSTD, 3);
    EXPECT_DOUBLE_EQ(in21._XFMATERIAL, 4.2);
    EXPECT_DOUBLE_EQ(in21._XFLOHN, 7.8);

    MORVENPOSITION wide = p;
    // 1e7 with two decimals needs ten digits and the field has eight, so SA21 refuses the record
    // and names the field in its last argument.
    wide.EP2 = 1e7;
    MORVENEXPORTREC refused;
    refused.INIT("21");
    std::string bad;
    EXPECT_FALSE(refused.SA21(wide, 1, &bad));
    EXPECT_EQ(bad, "EP2");

    MORVENEXPORTREC r25;
    r25.INIT("25");
    r25.SA25(p, "");
    // An empty text still gives a record with the OZ, which lets an empty line inside a long text
    // survive the exchange.
    EXPECT_EQ(r25.text(), morvenLine("25", {{4, "0101001002"}}));
    r25.INIT("25");
    r25.SA25(p, "Verlegt in Rohr");
    EXPECT_EQ(MORVENIMPORT(r25.text())._XCLANGTEXT, "Verlegt in Rohr");

    MORVENEXPORTREC r30;
    r30.INIT("30");
    r30.SA30("0101", "Geb\xC3\xA4ude");
    EXPECT_EQ(r30.text(), morvenLine("30", {{4, "0101"}, {18, "Geb\x84ude"}}));
    // Blanks inside a title number read as zeros, so " 1 1" becomes "0101".
    const MORVENIMPORT in30(morvenLine("30", {{4, " 1 1"}, {18, "Geb\x84ude"}}));
    EXPECT_EQ(in30._XCTITELOZ, "0101");
    EXPECT_EQ(in30._XCTITELZ1, "Geb\xC3\xA4ude");
}

TEST(MorvenRecords, SystemFileFieldsKindFourAndUnknownTypes) {
    // The levels stand in pairs of columns from 4 on: "03", "04" and an empty third one. The
    // position "0151" is also offered split into "015" and index "1", because whether the last
    // digit is an index depends on the head record.
    const MORVENIMPORT r20(morvenLine("20", {{4, "0304  0151 001"}, {53, "Text"}}));
    EXPECT_EQ(r20._XCS2, "03");
    EXPECT_EQ(r20._XCS3, "04");
    EXPECT_EQ(r20._XCS4, "");
    EXPECT_EQ(r20._XCPOS, "0151");
    EXPECT_EQ(r20._XCSPLITPOS, "015");
    EXPECT_EQ(r20._XCSPLITINDEX, "1");
    EXPECT_EQ(r20._XCUNTERPOS, "001");

    // Kind "4" in column 18 turns the sign of the prices while reading: "00001000" is 10.00 and
    // becomes -10.
    const MORVENIMPORT kind4(morvenLine("21", {{18, "4"}, {43, "00000500"}, {95, "00001000"}, {103, "00000200"}}));
    EXPECT_DOUBLE_EQ(kind4._XFMATERIAL, -10);
    EXPECT_DOUBLE_EQ(kind4._XFLOHN, -2);
    EXPECT_DOUBLE_EQ(kind4._XFLPMAT, -5);

    // A type the reader does not take apart gives return code -1. The type itself is kept, but the
    // text in column 4 is not taken as an OZ.
    const MORVENIMPORT end(morvenLine("99", {{4, "0101"}}));
    EXPECT_EQ(end._XSIRC, -1);
    EXPECT_EQ(end._XCSATZART, "99");
    EXPECT_TRUE(end._XCTITELOZ.empty());
    EXPECT_TRUE(end._XCOZ.empty());

    const MORVENIMPORT metals(morvenLine("50", {{4, "012345"}, {32, "40"}, {39, "B"}}));
    EXPECT_DOUBLE_EQ(metals._XFNECU, 123.45);
    EXPECT_DOUBLE_EQ(metals._XFWOCHENSTD, 40);
    EXPECT_EQ(metals._XCAUSLZONE, "B");
}

TEST(MorvenRecords, UnitCodesMapInOrder) {
    // Codes are compared as a whole, so "13" is not taken for "1". A code without an entry comes
    // back unchanged, as "0" does, and the log check relies on that to report a missing unit.
    const std::pair<const char*, const char*> cases[] = {{"QM", "m"}, {"ST", "St"}, {"kg", "kg"}, {"01", "St"},
                                                         {"1", "St"}, {"2", "kg"},  {"13", "m"},  {"ms", "m"},
                                                         {"0", "0"},  {"", ""}};
    for (const auto& [code, unit] : cases) EXPECT_EQ(MORVENIMPORT::mapUnit(code), unit) << code;
}

TEST(MorvenRecords, MasksMapOntoTheStandardMasks) {
    // Short levels are widened to a standard mask, which may also add an index place ("12PPP"
    // becomes "1122PPPPI") or drop one ("12233PPPPI"). A mask without title levels comes back as
    // it was.
    const std::pair<const char*, const char*> cases[] = {
        {"11PPPP", "11PPPPI"},       {"1PPPI", "11PPPPI"},       {"111PPPP", "111PPPP"},
        {"1122PPPPI", "1122PPPPI"},  {"12PPP", "1122PPPPI"},     {"1122PPPPPI", "1122PPPPPI"},
        {"12233PPPPI", "12233PPPP"}, {"11223PPPP", "11223PPPP"}, {"PPPP", "PPPP"}};
    for (const auto& [mask, standard] : cases) {
        const classification::OZMASKE m(mask);
        EXPECT_EQ(GETORXGTEOZMASKEDEFINED(m), standard) << mask;
    }
}

std::string morvenReadAll(const std::string& file) { return tamo::testsupport::readAll(file); }

std::string morvenWithoutClock(std::string text) {
    // The label with its blanks is 9 characters and the time after it 8, so just the clock is
    // replaced and the rest of the log can be compared exactly. A text without the label is
    // returned unchanged.
    const auto at = text.find("Zeit:    ");
    if (at != std::string::npos) text.replace(at + 9, 8, "<clock>");
    return text;
}

TEST(MorvenLog, SystemFileWithPositionZeroStops) {
    testsupport::TempFolder dir("morvenlog");
    const std::string file = dir.file("CALC.TXT");
    const classification::OZMASKE mask("1122PPPP");
    {
        MORVENLOGFILE log(file, false, mask);
        EXPECT_EQ(log.fileName(), dir.file("CALC.ERR"));
        EXPECT_TRUE(log.CHECKLINE(MORVENIMPORT(morvenLine("01", {}))));
        EXPECT_TRUE(log.CHECKLINE(MORVENIMPORT(morvenLine("30", {{4, "01"}}))));
        EXPECT_FALSE(log.CHECKLINE(MORVENIMPORT(morvenLine("20", {{4, "0101  00000"}, {53, "Text"}}))));
        EXPECT_TRUE(log.DESTROY());
    }
    const std::string expected = "Kalkumax\r\nMORVEN-Import\r\nFile:    " + cp::fromUtf8(file, cp::CodePage::CP1252) +
                                 "\r\nDatum:   " + dtoc(Date::today()) +
                                 "\r\nZeit:    <clock>\r\n\r\n\r\n"
                                 "Zeile:       3 Fehler   : Position = 0\r\n\r\n\r\nWarnungen: 0\r\nFehler: 1\r\n";
    EXPECT_EQ(morvenWithoutClock(morvenReadAll(dir.file("CALC.ERR"))), expected);
}

TEST(MorvenLog, OwnFileNamesThePositionAndOnlyWarns) {
    testsupport::TempFolder dir("morvenlog");
    const classification::OZMASKE mask("1122PPPP");
    {
        MORVENLOGFILE log(dir.file("LV1.DAT"), true, mask);
        // The same zero position passes in an own file. Only the missing short text is noted, as a
        // warning, and the result stays true.
        EXPECT_TRUE(log.CHECKLINE(MORVENIMPORT(morvenLine("20", {{4, "01010000"}}))));
        EXPECT_TRUE(log.CHECKLINE(MORVENIMPORT(morvenLine("21", {{4, "01010000"}, {33, "0"}}))));
        EXPECT_TRUE(log.CHECKLINE(MORVENIMPORT(morvenLine("21", {{4, "01010001"}, {33, "ST"}}))));
        EXPECT_EQ(log.warningCount(), 2);
        EXPECT_EQ(log.errorCount(), 0);
        EXPECT_TRUE(log.DESTROY());
    }
    const std::string text = morvenReadAll(dir.file("LV1.ERR"));
    const std::string ext = classification::OZMASKE("1122PPPP").OZINTERN2EXTERN("01010000");
    // Own files have a known mask, so the log can add the position in its external form, which the
    // system file's log line lacks.
    EXPECT_NE(text.find("Zeile:       1 Pos: " + ext + " Warnung  : Kurztext fehlt\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Zeile:       2 Pos: " + ext + " Warnung  : Einheit fehlt\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Warnungen: 2\r\nFehler: 0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tamo::tender::filters

namespace tamo::tender::filters {
namespace {

TEST(MorvenImportPositions, SystemFileMaskAndPositionNumbers) {
    const std::vector<MORVENIMPORT> indexed{MORVENIMPORT(morvenLine("01", {{32, "0001X"}})),
                                            MORVENIMPORT(morvenLine("20", {{4, "12 5  1503 001"}})),
                                            MORVENIMPORT(morvenLine("20", {{4, "03 4  0151 001"}}))};
    const std::string derived = morvenSystemMask(indexed, true);
    // The "X" in the head record makes the last digit an index: "1503" is position 150 with index
    // 3. The widest numbers then decide: two digits for the first level, one for the second, three
    // for the position, hence "112PPPI".
    EXPECT_EQ(derived, "112PPPI");
    const classification::OZMASKE mask(GETORXGTEOZMASKEDEFINED(classification::OZMASKE(derived)));
    EXPECT_EQ(mask.COZMASKE(), "1122PPPPI");
    std::string upos;
    // Under the standard mask each part is filled up with zeros: 03, 04, 0015 and index 1 give
    // "030400151".
    EXPECT_EQ(morvenPositionOz(indexed[2], mask, false, true, upos), "030400151");
    EXPECT_EQ(upos, "001");

    const std::vector<MORVENIMPORT> plain{MORVENIMPORT(morvenLine("01", {{32, "0001 "}})),
                                          MORVENIMPORT(morvenLine("20", {{4, "03 4  120"}}))};
    EXPECT_EQ(morvenSystemMask(plain, true), "12PPP");
    // Without an index, "120" is the whole position and becomes "0120". An empty UPOS field gives
    // "000".
    EXPECT_EQ(morvenPositionOz(plain[1], mask, false, false, upos), "03040120");
    EXPECT_EQ(upos, "000");
}

TEST(MorvenImportPositions, OwnExportSplitsAtTheMaskLength) {
    const classification::OZMASKE mask("1122PPPP");
    std::string upos;
    // An own export has no gaps between the parts, so the mask length of 8 decides where the OZ
    // ends: "01010010" and then "002".
    EXPECT_EQ(morvenPositionOz(MORVENIMPORT(morvenLine("20", {{4, "01010010002"}})), mask, true, true, upos),
              "01010010");
    EXPECT_EQ(upos, "002");
    EXPECT_EQ(morvenPositionOz(MORVENIMPORT(morvenLine("20", {{4, "01010010"}})), mask, true, true, upos), "01010010");
    EXPECT_EQ(upos, "000");
}

}  // namespace
}  // namespace tamo::tender::filters

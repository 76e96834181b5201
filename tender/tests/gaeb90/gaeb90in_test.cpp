// A GAEB 90 exchange file as the legacy imports read it: loading into the
// work table, the record readers' columns, amounts and quantities, the
// ordinal-number masks and splits, the short-text rewrap and the format check.
#include "tender/gaeb90/gaeb90in.h"
#include "tender/legacy/gaeb90check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/columnline_testutil.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

using GaebInLine = tender_test::ColumnLine;

// Columns count from 1 and the kind fills columns 1 and 2, so at(11, "81L") puts the phase in 11
// and 12 and the letter in 13. Fillers such as X or ZZ stand right behind a field and must not
// turn up in its value. The strings are reused from call to call, so a value left over from an
// earlier reader would show.
TEST(LegacyGaebReaders, ColumnsOfEveryRecord) {
    std::string a, b, c, d, e, f, g, h, i;
    double x = 0, y = 0;
    ASSERT_TRUE(GETGAEBSA00(GaebInLine("00").at(11, "81L").at(63, "11PPPPI0090").at(74, "X").str(), a, b, c, d));
    EXPECT_EQ(std::vector<std::string>({a, b, c, d}), (std::vector<std::string>{"81", "L", "11PPPPI00", "90"}));

    // 8 + 31 + 1 = 40 characters, which fill columns 3 to 42. The leading blank shows that the
    // text is not trimmed, the closing y that its last column is read.
    const std::string text40 = " Elektro" + std::string(31, 'x') + "y";
    ASSERT_TRUE(GETGAEBSA01(GaebInLine("01").at(3, text40 + "ZZ").str(), a));
    EXPECT_EQ(a, text40);
    ASSERT_TRUE(GETGAEBSA12(GaebInLine("12").at(3, text40 + "ZZ").str(), a));
    EXPECT_EQ(a, text40);
    const std::string text58 = std::string(57, 'p') + "q";
    ASSERT_TRUE(GETGAEBSA02(GaebInLine("02").at(3, text58 + "ZZ").str(), a));
    EXPECT_EQ(a, text58);
    const std::string text72 = "Vertrag " + std::string(63, 't') + "u";
    ASSERT_TRUE(GETGAEBSAT1(GaebInLine("T1").at(3, text72).at(75, "000001").str(), a));
    EXPECT_EQ(a, text72);
    ASSERT_TRUE(GETGAEBSA11(GaebInLine("11").at(3, "0102     ").at(12, "X").str(), a));
    EXPECT_EQ(a, "0102     ");
    ASSERT_TRUE(GETGAEBSA20(GaebInLine("20").at(3, "  1").at(6, "STLB-BAU 123.45.6").at(23, "X").str(), a, b));
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "STLB-BAU 123.45.6");

    // The quantity is split over two fields: the sign in column 23 and eleven digits in 24 to 34
    // whose last three are decimals. "-" with "00000012500" therefore gives -12.500. The unit in
    // 35 to 38 keeps its trailing blanks.
    ASSERT_TRUE(GETGAEBSA21(GaebInLine("21")
                                .at(3, "010200101")
                                .at(12, "NEL")
                                .at(15, "0010")
                                .at(23, "-00000012500m2  ")
                                .at(44, "1")
                                .at(45, "0312345678901234X")
                                .at(62, "Z")
                                .str(),
                            a, b, c, d, e, x, f, g, h));
    EXPECT_EQ(std::vector<std::string>({a, b, c, d, e, f, g, h}),
              (std::vector<std::string>{"010200101", "N", "E", "L", "0010", "m2  ", "1", "0312345678901234X"}));
    EXPECT_DOUBLE_EQ(x, -12.5);

    // Kinds 22 and 23 hold these three fields in the same columns. Both amounts have two implied
    // decimals: the ten digits "0000001250" from column 13 are 12.50, the twelve digits
    // "000000012345" from column 25 are 123.45.
    for (const char* kind : {"22", "23"}) {
        const std::string line = GaebInLine(kind).at(3, "01020010 ").at(13, "0000001250").at(25, "000000012345").str();
        ASSERT_TRUE(std::string(kind) == "22" ? GETGAEBSA22(line, a, x, y) : GETGAEBSA23(line, a, x, y));
        EXPECT_EQ(a, "01020010 ") << kind;
        EXPECT_DOUBLE_EQ(x, 12.5) << kind;
        EXPECT_DOUBLE_EQ(y, 123.45) << kind;
    }

    // Column 5 is the sign, here blank for plus, so the eleven quantity digits start in column 6:
    // "00000003000" is 3.000.
    ASSERT_TRUE(GETGAEBSA24(GaebInLine("24").at(3, "07 00000003000St  ").at(23, "1").at(24, "ZVEH 0101001    Y").str(),
                            a, x, b, c, d));
    EXPECT_EQ(std::vector<std::string>({a, b, c, d}),
              (std::vector<std::string>{"07", "St  ", "1", "ZVEH 0101001    Y"}));
    EXPECT_DOUBLE_EQ(x, 3);

    const std::string text70 = "Kabel " + std::string(63, 'k') + "e";
    ASSERT_TRUE(GETGAEBSA25(GaebInLine("25").at(3, text70).at(73, "12").at(75, "000009").str(), a, b));
    EXPECT_EQ(a, text70);
    EXPECT_EQ(b, "12");
    // The X in column 5 belongs to neither result: this reader takes two characters as the key and
    // starts the text at column 6.
    const std::string text55 = " Lang" + std::string(49, 'l') + "m";
    ASSERT_TRUE(GETGAEBSA26(GaebInLine("26").at(3, "04X").at(6, text55 + "ZZ").str(), a, b));
    EXPECT_EQ(a, "04");
    EXPECT_EQ(b, text55);

    // Two amounts of ten digits stand side by side without a separator: "0000010050" is 100.50 and
    // "0000020075" is 200.75. A wrong width for the first would spoil both.
    ASSERT_TRUE(GETGAEBSA30(GaebInLine("30").at(13, "00000100500000020075").str(), x, y));
    EXPECT_DOUBLE_EQ(x, 100.5);
    EXPECT_DOUBLE_EQ(y, 200.75);
    ASSERT_TRUE(GETGAEBSA32(GaebInLine("32").at(3, "0102     ").at(13, "000000100001").str(), a, x));
    EXPECT_EQ(a, "0102     ");
    EXPECT_DOUBLE_EQ(x, 1000.01);
    ASSERT_TRUE(GETGAEBSA99(GaebInLine("99").at(3, "001234567899").str(), x));
    EXPECT_DOUBLE_EQ(x, 12345678.99);

    // A line shorter than its fields reads empty texts and zero amounts.
    ASSERT_TRUE(GETGAEBSA22("22", a, x, y));
    EXPECT_EQ(a, "");
    // Before this call x still held 12345678.99 from record 99, so the zero shows that a missing
    // field is written as 0 and not skipped.
    EXPECT_EQ(x, 0);
    // A line of one character gives that one character as its kind. It is neither padded to two
    // nor refused.
    EXPECT_EQ(GETGAEBSA("2"), "2");
    EXPECT_EQ(GETARRAYSA(GAEB84SAARRAY()[8]), "06");
}

// Signed amounts: the case table of tender/tests/gaeb90amount_test.cpp runs
// through these readers and the modern ones alike.
TEST(LegacyGaebReaders, QuantitiesAndOrdinalNumbers) {
    // The sign comes as a separate argument and the digits carry three implied decimals, so
    // "00000012500" is 12.5. A field of blanks counts as 0.
    EXPECT_DOUBLE_EQ(BUILDGAEBMENGE(" ", "00000012500"), 12.5);
    EXPECT_DOUBLE_EQ(BUILDGAEBMENGE("-", "00000012500"), -12.5);
    EXPECT_DOUBLE_EQ(BUILDGAEBMENGE(" ", "           "), 0);
    EXPECT_EQ(GAEBINFORMATOZ(" 1 2 0010"), " 1 2 0010");
}

// The GAEB lists name the kinds known in a phase, the DAVUVEZ lists those the import takes.
// GETARRAYSA cuts the two-character kind out of an entry such as "Zeilenart 22 ...", so the
// wording in front of the kind is part of the contract.
TEST(LegacyGaebReaders, PhaseListsAndTheKindsTheyAccept) {
    const auto kinds = [](const std::vector<std::string>& list) {
        std::string out;
        for (const auto& e : list) out += GETARRAYSA(e) + " ";
        return out;
    };
    EXPECT_EQ(kinds(DAVUVEZ81SAARRAY()), "00 01 02 03 08 T0 T1 T9 11 12 20 21 24 25 26 31 99 ");
    EXPECT_EQ(kinds(DAVUVEZ82SAARRAY()), "00 01 02 03 08 T0 T1 T9 11 12 20 21 24 25 26 31 99 22 ");
    EXPECT_EQ(kinds(DAVUVEZ84SAARRAY()), "00 01 02 03 04 06 08 23 24 30 32 99 ");
    EXPECT_EQ(kinds(DAVUVEZ86SAARRAY()), "00 01 02 03 T0 T1 T9 08 11 12 20 21 23 24 25 26 31 32 99 ");
    EXPECT_EQ(GAEB81SAARRAY().size(), 26u);
    EXPECT_EQ(GAEB84SAARRAY().size(), 25u);
    EXPECT_EQ(GAEB86SAARRAY().size(), 32u);
    // The size is asserted first because the next lines index into the list. Kind 22 stands right
    // behind 21 here, while the list of accepted kinds for the same phase has it at the very end.
    ASSERT_EQ(GAEB82SAARRAY().size(), 27u);
    EXPECT_EQ(GAEB82SAARRAY()[14], "Zeilenart 22 Veranschlagter Einheitspreis");
    EXPECT_EQ(GETARRAYSA(GAEB82SAARRAY()[13]), "21");
    EXPECT_EQ(DAVUVEZ82SAARRAY().back(), "Zeilenart 22 Veranschlagte Daten zur Teilleistung");
    EXPECT_EQ(DAVUVEZ81SAARRAY()[0], "Zeilenart 00 Eröffnungssatz Leistungsverzeichnis");
}

// The file gives a mask as nine characters. Zeros at either end mark unused places and are
// dropped, so "0000PPPPI" becomes "PPPPI", and a blank mask becomes the empty string.
TEST(LegacyGaebMasks, NormalisedMasks) {
    struct Case {
        const char* mask;
        const char* normalised;
    } cases[] = {{"11PPPPI00", "11PPPPI"}, {"1122PPPPI", "1122PPPPI"}, {"1122PPPP0", "1122PPPP"},
                 {"0000PPPPI", "PPPPI"},   {"12PP00000", "12PP"},      {"         ", ""}};
    for (const Case& c : cases) EXPECT_EQ(normalisedGaebMask(c.mask), c.normalised) << c.mask;
}

// The letters of the mask give the widths of the parts. "1122PPPPI" cuts "010200105" into 01, 02,
// 0010 and 5, and leading zeros then turn into blanks. With one group level ("11...") the group
// goes into oz2 and oz1 holds " 0" or blanks, depending on the mask. A number cut short of its
// trailing blanks splits the same way.
TEST(LegacyGaebMasks, PositionNumbersSplitByEveryMask) {
    struct Case {
        const char* mask;
        const char* oz;
        const char* parts;  // oz1|oz2|oz3|oz4
    } cases[] = {
        {"1122PPPPI", "010200105", " 1| 2|  10|5"}, {"1122PPPPI", "0102 010B", " 1| 2|  10|B"},
        {"11PPPPI", "0210     ", " 0| 2|  10| "},   {"11PPPPI", "0210", " 0| 2|  10| "},
        {"PPPPI", "0020A    ", "  |  |  20|A"},     {"12PP", "1205     ", "1|2|   5| "},
        {"12PPP", "12050    ", "1|2|  50| "},       {"1122PPP00", "010200500", " 1| 2|  5|  "},
        {"1122PPPP0", "010200500", " 1| 2|  50| "}, {"11PPP0000", "02050    ", "  | 2|  50| "},
        {"11PPPP0", "020050   ", "  | 2|  50| "},
    };
    for (const Case& c : cases) {
        std::string oz1, oz2, oz3, oz4;
        ASSERT_TRUE(SPLITPOSOZ(c.mask, c.oz, oz1, oz2, oz3, oz4)) << c.mask;
        EXPECT_EQ(oz1 + "|" + oz2 + "|" + oz3 + "|" + oz4, c.parts) << c.mask << " " << c.oz;
    }
    // An unknown mask is answered with false and leaves the four results as they were, which the
    // letters a to d make visible.
    std::string oz1 = "a", oz2 = "b", oz3 = "c", oz4 = "d";
    EXPECT_FALSE(SPLITPOSOZ("111PPPPI", "010200105", oz1, oz2, oz3, oz4));
    EXPECT_EQ(oz1 + oz2 + oz3 + oz4, "abcd");
}

// A missing second level reads as " 0", and with a single-level mask the group number goes into
// level2. "11PPP0000" is the exception that keeps the leading zero: "02" stays "02", where
// "11PPPPI" gives " 2".
TEST(LegacyGaebMasks, GroupNumbersSplitByEveryMask) {
    struct Case {
        const char* mask;
        const char* groz;
        const char* levels;  // level1|level2
    } cases[] = {
        {"1122PPP00", "0102     ", " 1| 2"}, {"1122PPPPI", "1203     ", "12| 3"}, {"1122PPPP0", "01       ", " 1| 0"},
        {"11PPPPI", "02       ", " 0| 2"},   {"11PPPP0", "10       ", " 0|10"},   {"11PPP0000", "02       ", " 0|02"},
        {"12PP", "12       ", "1|2"},        {"12PPP", "34       ", "3|4"},       {"PPPPI", "01       ", " 0| 0"},
        {"XYZ", "0102     ", "old1|old2"},
    };
    for (const Case& c : cases) {
        std::string level1 = "old1", level2 = "old2";
        // The answer is true even for "XYZ", where both levels keep their old values. So the
        // result does not tell a caller whether the mask was known, unlike that of SPLITPOSOZ.
        EXPECT_TRUE(SPLITGROZ(c.mask, c.groz, level1, level2));
        EXPECT_EQ(level1 + "|" + level2, c.levels) << c.mask;
    }
}

TEST(LegacyGaebShortText, RewrappedIntoLinesOf35WithTheirKeys) {
    const std::string first = "Kabel NYM-J 3x1,5 mm2 in Rohr verlegt inklusive Befestigungsmaterial 1";
    const std::string second = "Zweite Zeile mit einem sehr langen Wort Donaudampfschifffahrtsgesell x";
    ASSERT_EQ(first.size(), 70u);
    ASSERT_EQ(second.size(), 70u);
    // Each source text is wrapped by itself at word boundaries, and its key is repeated for each
    // line it yields. "Kabel NYM-J 3x1,5 mm2 in Rohr" has 29 characters and " verlegt" would make
    // 37, so the line breaks there. The first text yields three lines and thus 01 three times,
    // which keeps texts and keys in step line by line.
    const GaebShortText got = KTGAEB2STRING({first, second}, {"01", "02"});
    EXPECT_EQ(got.text,
              "Kabel NYM-J 3x1,5 mm2 in Rohr\r\nverlegt inklusive\r\nBefestigungsmaterial 1\r\n"
              "Zweite Zeile mit einem sehr langen\r\nWort Donaudampfschifffahrtsgesell x\r\n");
    EXPECT_EQ(got.keys, "01\r\n01\r\n01\r\n02\r\n02\r\n");
    for (const auto& line : common::MEMO2ARRAYCRLF(got.text)) EXPECT_LE(line.size(), 35u) << line;

    // Text and keys belong together: if either list is empty, both results are empty, even when
    // the other list has an entry.
    const GaebShortText none = KTGAEB2STRING({}, {"01"});
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.keys, "");
    const GaebShortText noKeys = KTGAEB2STRING({"Text"}, {});
    EXPECT_EQ(noKeys.text, "");
    EXPECT_EQ(noKeys.keys, "");
}

// A project folder with an exchange file loaded into its work table.
class LegacyGaebFile : public tender_test::TenderEnv {
protected:
    // The handlers set by the tests capture local variables by reference. They have to go before
    // another test can open the dialog, or they would write into variables that no longer exist.
    void TearDown() override {
        gt::removeDialogHandler("GAEBSANOTSUPPORTEDDIALOG");
        tender_test::TenderEnv::TearDown();
    }
    // The lines joined by CR LF in the code page, written as a file.
    std::string file(const std::vector<std::string>& lines, cp::CodePage page = cp::CodePage::CP1252,
                     const std::string& tail = "\r\n") {
        std::string bytes;
        // CR LF stands between the lines and tail follows the last one, so a test can choose how
        // the file ends. The texts are UTF-8 in the source and become bytes of the code page here.
        for (std::size_t i = 0; i < lines.size(); ++i)
            bytes += cp::fromUtf8(lines[i], page) + (i + 1 < lines.size() ? "\r\n" : tail);
        std::string path = (project / "IN.D81").string();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when its path is returned. Binary mode keeps CR LF from being changed.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The old work table is let go before the next file is loaded into the same project folder. An
    // ASSERT in a helper leaves just the helper, not the calling test.
    void load(const std::string& path, bool oem = false) {
        table.reset();
        ASSERT_TRUE(LOADGAEBFILE(path, oem, project.string(), table));
        ASSERT_TRUE(table);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) out.push_back(table->getString("SATZ", true));
        return out;
    }
    static std::string opening(const std::string& phase, const std::string& mask = "11PPPPI00",
                               const std::string& version = "90") {
        return GaebInLine("00").at(11, phase).at(63, mask).at(72, version).str();
    }
    // The lists are those of phase 81 whatever phase is passed. Another phase thus tests the
    // comparison with the opening record and not the lists of that phase. The call fills mask and
    // rules1990 for the test to look at.
    bool check(const std::string& phase = "81") {
        return CHECKGAEBFORMAT(0, *table, phase, GAEB81SAARRAY(), DAVUVEZ81SAARRAY(), mask, rules1990);
    }
    app::OXDBSERVERPTR table;
    std::string mask;
    bool rules1990 = false;
};

TEST_F(LegacyGaebFile, LoadedLinesConvertedFromOemAndCutAt80) {
    // 2 + 77 + 2 = 81 characters: the Y lands in column 80 and is kept, the Z is cut off.
    const std::string longLine = "25" + std::string(77, 'x') + "YZ";  // 81 characters
    load(file({"00 Gerät", longLine}, cp::CodePage::CP850), true);
    EXPECT_EQ(lines(), (std::vector<std::string>{"00 Gerät", longLine.substr(0, 80)}));
    EXPECT_TRUE(stdfs::exists(in(kGaebInCopy)));
    EXPECT_EQ(table->field(1).name, "SATZ");
    EXPECT_EQ(table->field(1).length, 80);
    // An ANSI file is taken as it is.
    load(file({"01 Größe €"}, cp::CodePage::CP1252), false);
    EXPECT_EQ(lines(), (std::vector<std::string>{"01 Größe €"}));
}

TEST_F(LegacyGaebFile, MissingFileLoadsNothing) {
    EXPECT_FALSE(LOADGAEBFILE(in("NONE.D81"), false, project.string(), table));
    EXPECT_FALSE(table);
}

TEST_F(LegacyGaebFile, AcceptedFileWithTheMaskNormalised) {
    // The clause record T0 may stand before the opening record 00. The four kinds here are all in
    // the accepted list, so neither a box nor the dialog may appear.
    load(file({GaebInLine("T0").str(), opening("81"), GaebInLine("01").str(), GaebInLine("99").str()}));
    EXPECT_TRUE(check());
    EXPECT_EQ(mask, "11PPPPI");
    EXPECT_TRUE(rules1990);
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_TRUE(gt::shownDialogs().empty());
}

TEST_F(LegacyGaebFile, RefusedWithTheirMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string phase;
        std::string text;
        std::string caption;
    } cases[] = {
        {"no opening record",
         {GaebInLine("01").str(), GaebInLine("99").str()},
         "81",
         "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.",
         "Fehler"},
        {"phase 81 read as 84",
         {opening("81"), GaebInLine("99").str()},
         "84",
         "Fehler: Erwartete Dateikennung für Austauschphase: 84\r\nTatsächliche Kennung: 81",
         "davuVEZ Fehler"},
        {"mask with an unused place",
         {opening("81", "1122PPPP0"), GaebInLine("99").str()},
         "81",
         "Fehler: Nicht unterstützte OZ-Maske 1122PPPP",
         "Fehler"},
        {"unknown mask",
         {opening("81", "111PPPP00"), GaebInLine("99").str()},
         "81",
         "Fehler: Nicht unterstützte OZ-Maske 111PPPP",
         "Fehler"},
    };
    for (const Case& c : cases) {
        // The boxes shown are collected across calls, so without the reset the count of one below
        // would fail from the second case on.
        gt::reset();
        load(file(c.lines));
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(check(c.phase)) << c.name;
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << c.name;
        EXPECT_EQ(gt::shownBoxes()[0].text, c.text) << c.name;
        EXPECT_NE(gt::shownBoxes()[0].caption.find(c.caption), std::string::npos) << c.name;
        // 0xF0 picks the icon bits out of the message box flags. Further down 0xF picks the button
        // set and 0xF00 the default button.
        EXPECT_EQ(gt::shownBoxes()[0].flags & 0xF0, gui::MB_ICONERROR) << c.name;
        EXPECT_TRUE(gt::shownDialogs().empty()) << c.name;
    }
}

// READGAEBOPENING gives its finding as a value and shows no box. Phase and mask are filled as far
// as they could be read: a wrong phase still reports both, a missing opening record leaves both
// empty.
TEST_F(LegacyGaebFile, OpeningReadWithoutAsking) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
        GaebOpening verdict;
        std::string phase, mask;
    } cases[] = {
        {{GaebInLine("01").str()}, "81", GaebOpening::Missing, "", ""},
        {{opening("81")}, "84", GaebOpening::OtherPhase, "81", "11PPPPI"},
        {{opening("81", "111PPPP00")}, "81", GaebOpening::UnknownMask, "81", "111PPPP"},
        {{GaebInLine("T0").str(), opening("81")}, "81", GaebOpening::Rules1990, "81", "11PPPPI"},
        {{opening("81", "11PPPPI00", "85")}, "81", GaebOpening::Rules1985, "81", "11PPPPI"},
    };
    for (const Case& c : cases) {
        gt::reset();
        load(file(c.lines));
        std::string phase, found;
        EXPECT_EQ(READGAEBOPENING(*table, c.expected, phase, found), c.verdict) << c.lines.back();
        EXPECT_EQ(phase, c.phase) << c.lines.back();
        EXPECT_EQ(found, c.mask) << c.lines.back();
        EXPECT_TRUE(gt::shownBoxes().empty()) << c.lines.back();
    }
    // The passed-over kinds follow from the opening record on.
    load(file({GaebInLine("5X").str(), opening("81"), GaebInLine("27").str()}));
    std::string phase, found;
    // The order of the two calls matters: this one leaves the table at the opening record, and
    // GAEBPASSEDOVERKINDS reads on from there to the end. The 5X line before the opening record is
    // therefore not reported.
    ASSERT_EQ(READGAEBOPENING(*table, "81", phase, found), GaebOpening::Rules1990);
    EXPECT_EQ(GAEBPASSEDOVERKINDS(*table, GAEB81SAARRAY(), DAVUVEZ81SAARRAY()),
              (std::vector<std::string>{"Zeilenart 27 Zuordnung Mengen/Teilmengen"}));
    EXPECT_TRUE(table->eof());
}

TEST_F(LegacyGaebFile, OtherRulesVersionAsksOnce) {
    const std::string question =
        "Datensatz entspricht nicht den Regelungen 1990.\r\nSoll nach den Regelungen 85 fortgefahren werden ?";
    load(file({opening("81", "11PPPPI00", "85"), GaebInLine("99").str()}));
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(check());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, question);
    EXPECT_EQ(gt::shownBoxes()[0].flags & 0xF, gui::MB_YESNO);
    EXPECT_EQ(gt::shownBoxes()[0].flags & 0xF00, gui::MB_DEFBUTTON1);

    gt::reset();
    gt::queueAnswer(gui::IDYES);
    EXPECT_TRUE(check());
    EXPECT_FALSE(rules1990);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

TEST_F(LegacyGaebFile, PassedOverKindsListedOnceAndTheUserDecides) {
    // 5X is in no list and is reported as invalid. 27 is known in phase 81 but not taken by the
    // import, so it appears with its own description. The second 5X adds no entry, and the empty
    // last line is not reported.
    load(file({opening("81"), GaebInLine("5X").str(), GaebInLine("27").str(), GaebInLine("5X").str(),
               GaebInLine("21").str(), GaebInLine("99").str(), ""}));
    ASSERT_EQ(table->lastRec(), 7u);  // the empty last line is a record too
    std::vector<std::string> listed;
    // The handler plays the user and has to be set before check() opens the dialog. It notes the
    // entries, counted from 1, and then presses the button that goes on with the import.
    gt::onDialog("GAEBSANOTSUPPORTEDDIALOG", [&](gui::Dialog& d) {
        const auto& list = d.get<gui::ListBox>("LBSATZARTEN");
        for (int i = 1; i <= list.itemCount(); ++i) listed.push_back(list.itemText(i));
        d.press("PUSHBUTTON1");
    });
    EXPECT_TRUE(check());
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Ungültige Zeilenart: 5X", "Zeilenart 27 Zuordnung Mengen/Teilmengen"}));
    EXPECT_TRUE(table->eof());

    gt::onDialog("GAEBSANOTSUPPORTEDDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON2"); });
    EXPECT_FALSE(check());
    gt::onDialog("GAEBSANOTSUPPORTEDDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
    EXPECT_FALSE(check());
}

TEST_F(LegacyGaebFile, BlankKindBeforeTheLastLineIsListed) {
    // Here the empty line has another line behind it and is reported. Its kind reads as two
    // blanks, which follow the blank after the colon in the expected text.
    load(file({opening("81"), "", GaebInLine("99").str()}));
    std::vector<std::string> listed;
    gt::onDialog("GAEBSANOTSUPPORTEDDIALOG", [&](gui::Dialog& d) {
        const auto& list = d.get<gui::ListBox>("LBSATZARTEN");
        for (int i = 1; i <= list.itemCount(); ++i) listed.push_back(list.itemText(i));
        d.press("PUSHBUTTON1");
    });
    EXPECT_TRUE(check());
    EXPECT_EQ(listed, (std::vector<std::string>{"Ungültige Zeilenart:   "}));
}

}  // namespace

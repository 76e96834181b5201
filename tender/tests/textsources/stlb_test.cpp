// The standard text books: scanning, creating and opening books, row
// pointers, the T1 list and the contents, the T levels, the assembly of a
// position's texts and unit from a fixture book, and text supplements.
#include "tender/textsources/stlb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "data/dbstruct.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/stlbcontents_fixture.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// One row of a book as plain text. The helpers below fill it by position, so the order of the
// members matters: ae stands before text and kt comes last. A row does not carry VOR, RUECK or
// LFDNR, and writeBook leaves those three fields alone.
struct StlbRow {
    std::string t1, t2, t3, t4, t5, ae, text, knr, kt;
};

// T1 only / T2.. only / a continuation line.
StlbRow stlbT1(const std::string& t1, const std::string& text, const std::string& kt, const std::string& ae = "") {
    // The unit is the last parameter because most rows have none, but it goes into the sixth
    // member, ahead of the text.
    return {t1, "", "", "", "", ae, text, "", kt};
}
// Parts 2, 3 and 4 choose their own field and any other number falls through to T5. The T1 field
// stays empty, so the row belongs to the T1 above it.
StlbRow stlbPart(int part, const std::string& piece, const std::string& text, const std::string& kt,
                 const std::string& ae = "") {
    StlbRow r{"", "", "", "", "", ae, text, "", kt};
    (part == 2 ? r.t2 : part == 3 ? r.t3 : part == 4 ? r.t4 : r.t5) = piece;
    return r;
}
// With all five T fields empty, the row carries on the text of the row above. knr is the key of a
// text supplement, such as "011" on the "Fabrikat" line.
StlbRow stlbMore(const std::string& text, const std::string& kt, const std::string& knr = "") {
    return {"", "", "", "", "", "", text, knr, kt};
}

// The fixture book 053: a T1 of one row (300) with two T2 and two T3, a T1
// made of left, middle and right pieces (1, 2, 3), one of left-two and right
// (78, 9) with T2 left and right and a T3, one whose first row has a unit
// (400) followed by a group row (500), a left piece at the end of the book.
std::vector<StlbRow> stlbFixtureRows() {
    // The number behind each row is its record number, and tests compare against it: T1 "1" is
    // found at record 11, and T1 "400" is read from record 20. A row put in or taken out higher up
    // shifts these numbers and the tests that use them. Keep new rows at the end, and then check
    // the tests that count on where the book ends.
    return {
        stlbT1("", "Elektroarbeiten", "", "  96"),              // 1
        stlbT1("300", "Kabel verlegen", "Kabel"),               // 2
        stlbMore("in Rohren", "verlegt"),                       // 3
        stlbPart(2, "45", "Typ NYM", "NYM"),                    // 4
        stlbPart(2, "46", "Typ NYY", "NYY"),                    // 5
        stlbPart(3, "01", "Querschnitt 1,5", "1,5 mm2", "m"),   // 6
        stlbMore("Fabrikat: &$&", "", "011"),                   // 7
        stlbPart(3, "02", "Querschnitt 2,5", "2,5 mm2", "St"),  // 8
        stlbMore("Ende", ""),                                   // 9
        stlbMore("", ""),                                       // 10
        stlbT1("1", "Leuchte", "Leuchte"),                      // 11
        stlbT1(" 2", "Decke", "Decke"),                         // 12
        stlbT1("  3", "LED", "LED"),                            // 13
        stlbPart(2, "11", "Aufbau", "Aufbau", "St"),            // 14
        stlbT1("78", "Schalter", "Schalter"),                   // 15
        stlbT1("  9", "Serie", "Serie"),                        // 16
        stlbPart(2, "5", "weiss", "weiss"),                     // 17
        stlbPart(2, " 6", "matt", "matt"),                      // 18
        stlbPart(3, "22", "UP", "UP", "Stck"),                  // 19
        stlbT1("400", "Dose", "Dose", "St"),                    // 20
        stlbMore("unter Putz", ""),                             // 21
        stlbMore("zweifach", ""),                               // 22
        stlbMore("grau", ""),                                   // 23
        stlbPart(2, "01", "Aufputz", "Aufputz"),                // 24
        stlbT1("500", "Abzweig", "Abzweig"),                    // 25
        stlbPart(2, "02", "Klemmen", "Klemmen"),                // 26
        stlbT1("8", "Rest", "Rest"),                            // 27
        stlbT1("9", "Schluss", "Schluss"),                      // 28
        stlbT1("12", "Zwoelf", "Zwoelf"),                       // 29
    };
}

// Gives every test a directory for book files and the means to write and open books in it. Tests
// choose their own book numbers, and the file names LBnnn.DBF and T1nnn.NTX follow from them.
class StlbBooks : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        // The base class is set up first, because the directory is then asked of the application
        // object.
        TenderEnv::SetUp();
        dir = app::appObject()->CSOFT2();
        stdfs::create_directories(dir);
    }
    std::string file(const std::string& name) const { return (stdfs::path(dir) / name).string(); }
    // Writes a book (and its T1 index unless told not to) and closes it.
    void writeBook(const std::string& number, const std::vector<StlbRow>& rows, bool withIndex = true) {
        const std::string path = file("LB" + number + ".DBF");
        // CHECK_LB leaves an existing file as it is, so without this removal a second book under
        // the same number would get its rows appended to those of the first. The year test writes
        // book 053 three times in a row.
        stdfs::remove(path);
        stdfs::remove(file("T1" + number + ".NTX"));
        // An ASSERT that fails in a helper leaves only the helper. The test goes on with a partly
        // written book, so look at the first failure reported.
        ASSERT_TRUE(CHECK_LB(path));
        app::OXDBSERVER t;
        ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
        for (const StlbRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("T1", r.t1) && t.putString("T2", r.t2) && t.putString("T3", r.t3) &&
                        t.putString("T4", r.t4) && t.putString("T5", r.t5) && t.putString("AE", r.ae) &&
                        t.putString("TEXT", r.text) && t.putString("KNR", r.knr) && t.putString("KURZTEXT", r.kt));
            ASSERT_TRUE(t.commit());
        }
        // A book without its T1 index is a case of its own: the table is there, but OPENLBS leaves
        // the book out.
        if (withIndex) {
            // The index is built once the rows are in the table, with the T1 field as its key.
            ASSERT_TRUE(t.createIndex(file("T1" + number + ".NTX"), "T1"));
        }
        // The table is open exclusively here, so it has to be closed before a test can open the
        // book itself.
        t.close();
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A failed open
    // therefore comes back to the caller, which has to test the pointer before using it and close
    // the book with CLOSEDB when done.
    app::OXDBSERVERPTR openBook(const std::string& number) {
        app::OXDBSERVERPTR db;
        EXPECT_TRUE(app::OOPEN_DBF(file("LB" + number + ".DBF"), file("T1" + number + ".NTX"), true, db, true));
        return db;
    }
    std::string dir;
};

}  // namespace

// ---- book files

TEST_F(StlbBooks, ScanSkipsNumbersOfValueZeroAndKeepsOwnBooksApart) {
    // The files hold nothing but an "x", so the scan goes by the names alone. "000" and "0AB" drop
    // out for having no number value, and XB054 for not beginning with LB.
    for (const char* n : {"LB053.DBF", "LB000.DBF", "LB0AB.DBF", "LB901.DBF", "XB054.DBF"})
        testsupport::writeAll(stdfs::path(dir) / n, "x");
    EXPECT_EQ(SCANLBS(), (common::StringArray{"053", "901"}));
    // Book 901 is in both lists: the scan for own books picks from the same files and does not
    // take them away from the general scan.
    EXPECT_EQ(SCANEIGENELBS(), (common::StringArray{"901"}));
}

TEST_F(StlbBooks, ScanOfAnEmptyDirectoryIsEmpty) {
    EXPECT_TRUE(SCANLBS().empty());
    // No answer is queued for a prompt here, as there is no book that could fail to open.
    EXPECT_TRUE(OPENLBS().empty());
}

TEST_F(StlbBooks, CheckLbCreatesTheTwelveFieldsInDosCodePageAndLeavesAFileAlone) {
    const std::string path = file("LB910.DBF");
    ASSERT_TRUE(CHECK_LB(path));
    // The table is created in code page 850, yet the ANSI setting has to be on when CHECK_LB
    // returns.
    EXPECT_TRUE(dbf::ansi());
    const auto s = tender_test::readStructures({path});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0],
              "T1 C3.0, T2 C2.0, T3 C2.0, T4 C2.0, T5 C2.0, AE C4.0, TEXT C55.0, KNR C3.0, KURZTEXT C19.0, "
              "VOR N5.0, RUECK N5.0, LFDNR N7.0 | cp850");
    const std::string other = file("LB911.DBF");
    testsupport::writeAll(other, "not a table\r\n");
    // CHECK_LB answers true for a file that is no table at all. It tells that a file is there, not
    // that it can be read as a book, and the content has to stay the same byte for byte.
    ASSERT_TRUE(CHECK_LB(other));
    EXPECT_EQ(testsupport::readAll(other), "not a table\r\n");
}

TEST_F(StlbBooks, OpenLbsLeavesOutABookWithoutIndexAfterTheRetryPromptsNo) {
    writeBook("053", stlbFixtureRows());
    writeBook("054", stlbFixtureRows(), false);
    // One No is queued for the retry prompt that book 054 brings up. The count of pending answers
    // at the end shows that the prompt did come and used it up.
    gt::queueAnswer(gui::IDNO);
    auto books = OPENLBS();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].first, "053");
    EXPECT_EQ(gt::pendingAnswers(), 0);
    // OPENLBS hands the books over open, so the caller closes them.
    for (auto& b : books) app::CLOSEDB(b.second.get());
}

TEST_F(StlbBooks, RowPointersChainTheT1PiecesForwardAndBackward) {
    // Records 1 to 4 are the pieces "1", " 2", " 3" and "2". The first three make up one T1, and
    // the last begins the next one.
    writeBook("053", {stlbT1("1", "a", ""), stlbT1(" 2", "b", ""), stlbT1(" 3", "c", ""), stlbT1("2", "d", "")}, false);
    app::OXDBSERVER t;
    ASSERT_TRUE(t.open(file("LB053.DBF"), dbf::Share::Exclusive));
    // Writes the pointers into the rows. Left pieces are chained to left pieces, so record 1
    // points forward to 4 and 4 back to 1. The inner pieces 2 and 3 point to each other, and 0
    // means that there is no neighbour. LFDNR is the record number times 100, so record 4 gets
    // 400.
    ASSERT_TRUE(LBDOSPOINTERS(t));
    // Moves the table to the record before reading, so the checks can go through the records in
    // any order.
    auto at = [&t](std::uint32_t rec, const char* f) {
        t.goTo(rec);
        return t.getNumber(f);
    };
    EXPECT_EQ(at(2, "RUECK"), 0);
    EXPECT_EQ(at(3, "RUECK"), 2);
    EXPECT_EQ(at(4, "RUECK"), 1);
    EXPECT_EQ(at(1, "VOR"), 4);
    EXPECT_EQ(at(2, "VOR"), 3);
    EXPECT_EQ(at(4, "LFDNR"), 400);
    EXPECT_EQ(at(1, "LFDNR"), 100);
}

TEST_F(StlbBooks, YearOfIssueComesFromTheTopRow) {
    const struct {
        const char* ae;
        const char* year;
    } cases[] = {{"  96", "96"}, {"", "  "}, {"  xy", "  "}};
    // The top row has an empty T1 and carries the year in the last two places of AE: "  96" gives
    // "96". An empty field and one without digits both give two blanks, so the result is two
    // characters long in all three cases.
    for (const auto& c : cases) {
        writeBook("053", {stlbT1("", "Kopf", "", c.ae), stlbT1("100", "a", "")});
        auto db = openBook("053");
        ASSERT_TRUE(db);
        EXPECT_EQ(GETLBAUSGABEJAHR(*db), c.year) << c.ae;
        app::CLOSEDB(db.get());
    }
}

TEST_F(StlbBooks, SeekT1TriesOneThenTwoCharactersAndTheListTriesThreeTwoOne) {
    writeBook("053", stlbFixtureRows());
    auto db = openBook("053");
    ASSERT_TRUE(db);
    // The code is tried from its short end. "1" is in the book at record 11, so the seek stops
    // there and does not get to "12" at record 29.
    ASSERT_TRUE(SEEKT1(*db, "123"));
    EXPECT_EQ(db->recNo(), 11u);
    // After the seek the table has to move in record order. In index order the row after "1  "
    // would be "12 " at record 29, and the pieces that belong to the T1 found would be missed.
    db->skip(1);
    EXPECT_EQ(db->recNo(), 12u) << "record order after the seek";
    EXPECT_FALSE(SEEKT1(*db, "666"));
    EXPECT_FALSE(SEEKT1(*db, ""));
    POSDATA none;
    // "053" is the book number with nothing behind it, so there is no T1 to look for.
    EXPECT_FALSE(GETSTLBPOSDATA(db.get(), "053", none)) << "a code without T1";
    common::StringArray codes, texts;
    RecNos recnos;
    ASSERT_TRUE(GETLBT1(*db, codes, recnos, texts));
    // The list follows the index and holds the rows whose T1 begins at the left. Pieces such as "
    // 2" and "  9" and rows with an empty T1 are not in it. The codes keep their full width of
    // three, and the record numbers and texts run parallel to them.
    EXPECT_EQ(codes, (common::StringArray{"1  ", "12 ", "300", "400", "500", "78 ", "8  ", "9  "}));
    EXPECT_EQ(recnos.front(), 11u);
    EXPECT_EQ(common::rtrimSpaces(texts[2]), "Kabel verlegen");
    // The list is searched from the long end, the other way round from SEEKT1: "123" is not there,
    // but "12 " is, in second place. Places count from 1, so 0 is free to mean not found.
    EXPECT_EQ(SEEKT1ARRAY(codes, "123"), 2u);
    EXPECT_EQ(SEEKT1ARRAY(codes, "789"), 6u);
    EXPECT_EQ(SEEKT1ARRAY(codes, "666"), 0u);
    app::CLOSEDB(db.get());
}

TEST_F(StlbBooks, T1ListLeavesOut000ExceptInBook099AndStopsAt999) {
    std::vector<StlbRow> rows;
    // Fills the book with all thousand codes from 000 to 999, so that both ends of the list can be
    // seen.
    for (int i = 0; i <= 999; ++i) {
        char code[4];
        std::snprintf(code, sizeof code, "%03d", i);
        rows.push_back(stlbT1(code, "t", ""));
    }
    for (const char* book : {"053", "099"}) {
        writeBook(book, rows);
        auto db = openBook(book);
        ASSERT_TRUE(db);
        common::StringArray codes, texts;
        RecNos recnos;
        ASSERT_TRUE(GETLBT1(*db, codes, recnos, texts));
        const bool with000 = std::string(book) == "099";
        // Book 053 gives 001 to 998, which is 998 entries, and book 099 gives 000 to 998, which is
        // 999. The code 999 ends the list and is not taken into it.
        ASSERT_EQ(codes.size(), with000 ? 999u : 998u) << book;
        EXPECT_EQ(codes.front(), with000 ? "000" : "001");
        EXPECT_EQ(codes.back(), "998");
        app::CLOSEDB(db.get());
    }
}

TEST_F(StlbBooks, T1TextGathersTheContinuationRows) {
    writeBook("053", stlbFixtureRows());
    auto db = openBook("053");
    ASSERT_TRUE(db);
    common::StringArray lines;
    // T1 400 is at record 20 and its three continuation rows follow at 21 to 23, which makes four
    // lines. The T2 row at 24 ends the text.
    ASSERT_TRUE(GETT1LANGTEXT(*db, "400", 0, lines));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(common::rtrimSpaces(lines[3]), "grau");
    // Emptied so that the next count comes from the second call alone.
    lines.clear();
    // With an empty code the record number says where to start, and record 20 has to give the same
    // four lines as the code 400.
    ASSERT_TRUE(GETT1LANGTEXT(*db, "", 20, lines));
    EXPECT_EQ(lines.size(), 4u);
    std::string line;
    ASSERT_TRUE(GETT1LANGTEXT1LINE(*db, "300", 0, line));
    EXPECT_EQ(common::rtrimSpaces(line), "Kabel verlegen");
    line.clear();
    // A code that is not in the book answers false and leaves the line empty.
    EXPECT_FALSE(GETT1LANGTEXT1LINE(*db, "666", 0, line));
    EXPECT_TRUE(line.empty());
    app::CLOSEDB(db.get());
}

// ---- contents

using stlb_test::stlbContents;

TEST_F(StlbBooks, ContentsWithoutRowsGiveTheWholeListAsOneGroup) {
    const common::StringArray codes{"100", "200"};
    const RecNos recnos{1, 2};
    const common::StringArray texts{"a", "b"};
    LBINHALTGROUPS groups;
    common::StringArray lines;
    // Answers false but still fills both results, so a caller can show the plain T1 list under a
    // general heading when there is no table of contents.
    EXPECT_FALSE(READLBINHALT(nullptr, "053", codes, recnos, texts, groups, lines));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].codes, codes);
    EXPECT_EQ(lines, (common::StringArray{"Leistungsbereich 053"}));
    // A contents row holds the book, five level numbers, the description and the first and last
    // T1. Rows of another book alone count as no contents at all.
    auto inh = stlbContents(dir, {{"054", 1, 0, 0, 0, 0, "Fremd", "100", "200"}});
    EXPECT_FALSE(READLBINHALT(inh.get(), "053", codes, recnos, texts, groups, lines));
    // The groups still hold one entry from the call before, so a count of 1 shows that the result
    // is replaced and not added to.
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(StlbBooks, ContentsGroupTheT1RangesOfTheirRows) {
    // The rows are out of order on purpose, as the lines have to come out sorted by their level
    // numbers. The range 777 to 800 holds none of the codes below, so its row gets no line and no
    // group.
    auto inh = stlbContents(dir, {
                                     {"053", 3, 0, 0, 0, 0, "Sonstiges", "300", "300"},
                                     {"053", 0, 0, 0, 0, 0, "Elektro", "", ""},
                                     {"053", 1, 2, 0, 0, 0, "Leitungen", "150", "210"},
                                     {"053", 1, 0, 0, 0, 0, "Kabel", "100", "199"},
                                     {"053", 2, 0, 0, 0, 0, "Ohne", "777", "800"},
                                     {"054", 1, 0, 0, 0, 0, "Fremd", "100", "300"},
                                 });
    const common::StringArray codes{"100", "150", "199", "2  ", "210", "300"};
    const RecNos recnos{1, 2, 3, 4, 5, 6};
    const common::StringArray texts{"a", "b", "c", "d", "e", "f"};
    LBINHALTGROUPS groups;
    common::StringArray lines;
    ASSERT_TRUE(READLBINHALT(inh.get(), "053", codes, recnos, texts, groups, lines));
    EXPECT_EQ(lines, (common::StringArray{"\tElektro", "1\tKabel", "1.2\tLeitungen", "3\tSonstiges"}));
    ASSERT_EQ(groups.size(), 4u);
    // The row with all levels 0 has no range and stands for the whole book. It gets all codes but
    // no texts, and its line begins with the tab because it has no outline number.
    EXPECT_EQ(groups[0].codes, codes);
    EXPECT_TRUE(groups[0].texts.empty());
    EXPECT_EQ(groups[1].codes, (common::StringArray{"100", "150", "199", "2  "})) << "2 counts as 2 <= 199";
    EXPECT_EQ(groups[1].texts, (common::StringArray{"a", "b", "c", "d"}));
    // Ranges may overlap: 150, 199 and "2  " are already in the group before and appear here
    // again. The record numbers are cut to the same places as the codes.
    EXPECT_EQ(groups[2].codes, (common::StringArray{"150", "199", "2  ", "210"}));
    EXPECT_EQ(groups[2].recnos, (RecNos{2, 3, 4, 5}));
    EXPECT_EQ(groups[3].codes, (common::StringArray{"300"}));
}

TEST_F(StlbBooks, HeaderRowOfABookIsAddedOnce) {
    auto inh = stlbContents(dir, {{"053", 0, 0, 0, 0, 0, "Elektro", "", ""}});
    ASSERT_TRUE(CHECKLBININHALT(*inh, "055"));
    // The second call for 055 has to find the row the first one added, and 053 has its header row
    // already. Three calls therefore add one row, and the table ends at record 2.
    ASSERT_TRUE(CHECKLBININHALT(*inh, "055"));
    ASSERT_TRUE(CHECKLBININHALT(*inh, "053"));
    EXPECT_EQ(inh->lastRec(), 2u);
    inh->goTo(2);
    EXPECT_EQ(inh->getString("LB", true), "055");
    EXPECT_EQ(inh->getString("DESCR", true), "Leistungsbereich 055");
    EXPECT_EQ(inh->getNumber("LEVEL1"), 0);
}

TEST(StlbOutline, NumbersRunDownToTheDeepestLevelInUse) {
    const struct {
        common::StringArray levels;
        const char* text;
    } cases[] = {
        {{"1", "2", "3", "4", "5"}, "1.2.3.4.5"}, {{"2", "3", "0", "0", "0"}, "2.3"},
        {{"1", "0", "4", "0", "0"}, "1.0.4"},     {{"4", "0", "0", "0", "0"}, "4"},
        {{"0", "0", "0", "0", "0"}, ""},
    };
    // Zeros behind the last level in use are dropped, while a zero between two used levels stays,
    // as in "1.0.4". With no level in use the text is empty.
    for (const auto& c : cases) EXPECT_EQ(BUILDLBINHALTNRARRAY(c.levels), c.text);
}

// ---- T levels

TEST(StlbLevels, LevelOfTheFilledCharacters) {
    // A code is eleven characters: three for T1, then two each for T2 to T5. T1 has the levels 1
    // to 6 and each later T has three: left, right and both. "     01    " fills both places of T3
    // and gives 12.
    const struct {
        const char* code;
        int level;
    } cases[] = {
        {"123        ", 6}, {"1          ", 1}, {"12         ", 2},  {" 2         ", 3},  {"  3        ", 4},
        {" 23        ", 5}, {"1 3        ", 0}, {"   45      ", 9},  {"   4       ", 7},  {"    5      ", 8},
        {"12345678901", 6}, {"           ", 0}, {"     01    ", 12}, {"         0 ", 16}, {"          1", 17},
    };
    // The first T with something in it decides, so a code filled to the end gives 6. "1 3" has a
    // gap in the middle, which no level describes, and gives 0.
    for (const auto& c : cases) EXPECT_EQ(GETTLEVEL(c.code), c.level) << "'" << c.code << "'";
    // Level 5 stands for the middle and right characters of T1, so "123" gives "23". Level 0
    // covers no characters and gives an empty text.
    EXPECT_EQ(GETTCODE(5, "123        "), "23");
    EXPECT_EQ(GETTCODE(0, "123        "), "");
    EXPECT_EQ(GETTCODE(12, "   4501    "), "01");
    EXPECT_EQ(GETTKLARTEXT(4), "T1 Rechts(1)");
    EXPECT_EQ(GETTKLARTEXT(19), "");
}

TEST(StlbLevels, NextPreviousAndSiblingLevels) {
    using V = std::vector<int>;
    // The order inside the lists counts, as the vectors are compared element by element: before
    // level 7 comes 6 first, then 4 and 5. A left piece leads to the rest of its own T, and a
    // finished T leads to the left or whole piece of the next one.
    const struct {
        int level;
        V next, prev, same;
    } cases[] = {
        {1, {3, 5}, {}, {1, 2, 3, 4, 5, 6}},
        {2, {4}, {}, {1, 2, 3, 4, 5, 6}},
        {4, {7, 9}, {2, 3}, {1, 2, 3, 4, 5, 6}},
        {7, {8}, {6, 4, 5}, {7, 8, 9}},
        {8, {10, 12}, {7}, {7, 8, 9}},
        {12, {13, 15}, {9, 8}, {10, 11, 12}},
        {17, {}, {16}, {16, 17, 18}},
        {18, {}, {15, 14}, {16, 17, 18}},
        {0, {}, {}, {}},
        {19, {}, {}, {}},
    };
    for (const auto& c : cases) {
        V next, prev, same;
        // The calls answer true for the levels 0 and 19 as well, which lie outside the range.
        // There the empty lists are the sign that nothing fits.
        ASSERT_TRUE(NEXTTLEVELS(c.level, next) && PREVLEVELS(c.level, prev) && SAMETLEVELS(c.level, same));
        EXPECT_EQ(next, c.next) << c.level;
        EXPECT_EQ(prev, c.prev) << c.level;
        EXPECT_EQ(same, c.same) << c.level;
    }
}

// ---- position data from the fixture book

TEST_F(StlbBooks, BlockOfAOneRowT1LinksBothT2ToBothT3) {
    writeBook("053", stlbFixtureRows());
    auto db = openBook("053");
    ASSERT_TRUE(db);
    TBLOCK block;
    TUNITS units;
    // Records 2 to 10 become five parts: the T1, the T2 45 and 46, and the T3 01 and 02.
    // Continuation rows go into the part above them.
    ASSERT_TRUE(GETSTLBPOS(*db, "300", block, units));
    ASSERT_EQ(block.size(), 5u);
    EXPECT_EQ(block[0].lt, (common::StringArray{"Kabel verlegen", "in Rohren"}));
    // Jumps name parts by their place counted from 1, while the vector counts from 0. Jump 2 is
    // therefore block[1], the T2 "45".
    EXPECT_EQ(block[0].jumps, (std::vector<int>{2, 3}));
    EXPECT_EQ(block[1].piece, "45");
    EXPECT_EQ(block[1].jumps, (std::vector<int>{4, 5}));
    EXPECT_EQ(block[2].jumps, (std::vector<int>{4, 5}));
    EXPECT_EQ(block[3].level, 12);
    EXPECT_EQ(block[4].keys.size(), block[4].kt.size());
    // The two blank rows at the end of T3 02 are still in the block. They are dropped later, when
    // a position is put together from the parts.
    EXPECT_EQ(block[4].lt.size(), 3u);
    ASSERT_EQ(units.size(), 3u) << "the unit of the row that ended the first phase stands twice";
    // The value of a unit is the piece it belongs to, read as a number: 1 for the T3 "01".
    EXPECT_EQ(units[0].value, 1);
    EXPECT_EQ(units[2].unit, "St  ");
    // Reading stops on the first row of the next T1, and the table is left standing there.
    EXPECT_EQ(db->recNo(), 11u);
    EXPECT_FALSE(GETSTLBPOS(*db, "666", block, units));
    // A failed call empties the block, so parts of the position read before cannot be taken for
    // the new one.
    EXPECT_TRUE(block.empty());
    app::CLOSEDB(db.get());
}

TEST_F(StlbBooks, BlockEndsAtTheEndOfTheBookAndAfterAGroupRowOfAT1WithUnit) {
    writeBook("053", stlbFixtureRows());
    auto db = openBook("053");
    ASSERT_TRUE(db);
    TBLOCK block;
    TUNITS units;
    // A left piece with no middle piece before the end of the book.
    ASSERT_TRUE(GETSTLBPOS(*db, "8", block, units));
    // "8  " is only a left piece. The search for the rest of it runs past records 28 and 29 to the
    // end of the table, and the T1 alone is the block.
    ASSERT_EQ(block.size(), 1u);
    EXPECT_TRUE(db->eof());
    // The first row has a unit: the group row 500 ends the first phase and
    // the rows after it join the block.
    ASSERT_TRUE(GETSTLBPOS(*db, "400", block, units));
    // The three parts are the T1 with its rows 20 to 23, the T2 "01" at record 24 and the T2 "02"
    // at record 26, which stands below the group row 500.
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0].lt.size(), 4u);
    EXPECT_EQ(block[2].piece, "02");
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].value, 400);
    app::CLOSEDB(db.get());
}

TEST_F(StlbBooks, PositionDataFollowsTheCodeThroughTheBlock) {
    writeBook("053", stlbFixtureRows());
    auto db = openBook("053");
    ASSERT_TRUE(db);
    // A code is the book in three characters, the T1 in three, then two for each further T.
    // "0533004502" reads as book 053, T1 300, T2 45 and T3 02.
    const struct {
        const char* code;
        common::StringArray lt, kt;
        const char* unit;
    } cases[] = {
        // Three T1 pieces: left, middle, right.
        {"053123", {"Leuchte", "Decke", "LED"}, {"Leuchte", "Decke", "LED"}, "St  "},
        // The short text of 02 ends in two blank lines; they go with their keys.
        {"0533004502",
         {"Kabel verlegen", "in Rohren", "Typ NYM", "Querschnitt 2,5", "Ende"},
         {"Kabel", "verlegt", "NYM", "2,5 mm2"},
         "St  "},
        {"0533004601",
         {"Kabel verlegen", "in Rohren", "Typ NYY", "Querschnitt 1,5", "Fabrikat: &$&"},
         {"Kabel", "verlegt", "NYY", "1,5 mm2"},
         "m   "},
        // Longer than what matches: the chain stops at 02 and takes its unit.
        {"0533004502XY",
         {"Kabel verlegen", "in Rohren", "Typ NYM", "Querschnitt 2,5", "Ende"},
         {"Kabel", "verlegt", "NYM", "2,5 mm2"},
         "St  "},
        // Left-two and right, T2 left and right, T3.
        {"0537895622",
         {"Schalter", "Serie", "weiss", "matt", "UP"},
         {"Schalter", "Serie", "weiss", "matt", "UP"},
         "Stck"},
    };
    for (const auto& c : cases) {
        POSDATA out;
        ASSERT_TRUE(GETSTLBPOSDATA(db.get(), c.code, out)) << c.code;
        // The code is kept as it was given, even where "XY" at its end matches nothing.
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.lt, c.lt) << c.code;
        // The short text can be shorter than the long text. In 0533004601 the "Fabrikat" row has
        // no short text, and as it comes last it is dropped, which leaves four lines against five.
        EXPECT_EQ(out.kt, c.kt) << c.code;
        EXPECT_EQ(out.ktKeys.size(), out.kt.size()) << c.code;
        EXPECT_EQ(out.ltKeys.size(), out.lt.size()) << c.code;
        EXPECT_EQ(out.unit, c.unit) << c.code;
    }
    POSDATA cable;
    ASSERT_TRUE(GETSTLBPOSDATA(db.get(), "0533004601", cable));
    // The key has to stay on the same line as the gap "&$&", since a supplement is later put in by
    // way of this key.
    EXPECT_EQ(cable.ltKeys.back(), "011");
    app::CLOSEDB(db.get());
}

TEST_F(StlbBooks, GivenRecordsGiveTheTextsTheCodeTheUnit) {
    writeBook("053", stlbFixtureRows());
    auto db = openBook("053");
    ASSERT_TRUE(db);
    TBLOCK block;
    TUNITS units;
    ASSERT_TRUE(GETSTLBPOS(*db, "300", block, units));
    // Picks T2 46 and T3 01, although the code passed below names 45 and 02, so the result shows
    // which source was used.
    const TBLOCK given{block[0], block[2], block[3]};
    POSDATA out;
    ASSERT_TRUE(GETSTLBPOSDATA(db.get(), "0533004502", out, true, given));
    // The texts come from the given parts, "NYY" and "1,5 mm2". The unit comes from the code,
    // whose T3 02 has "St", while the given T3 01 has "m".
    EXPECT_EQ(out.kt, (common::StringArray{"Kabel", "verlegt", "NYY", "1,5 mm2"}));
    EXPECT_EQ(out.unit, "St  ");
    app::CLOSEDB(db.get());
}

TEST_F(StlbBooks, MissingT1BookOrIndexAnswerFalseWithoutPrompt) {
    writeBook("053", stlbFixtureRows());
    writeBook("054", stlbFixtureRows(), false);
    POSDATA out;
    // Without an open book the function opens the one named by the first three characters of the
    // code. The three calls stand for a missing T1, a missing table and a missing index.
    EXPECT_FALSE(GETSTLBPOSDATA(nullptr, "053666", out));
    EXPECT_FALSE(GETSTLBPOSDATA(nullptr, "056300", out));
    EXPECT_FALSE(GETSTLBPOSDATA(nullptr, "054300", out));
    // These failures have to stay silent, unlike OPENLBS, which brings up a prompt for the same
    // book without index.
    EXPECT_TRUE(gt::shownBoxes().empty());
    ASSERT_TRUE(GETSTLBPOSDATA(nullptr, "0533004502", out)) << "the book opened and closed here";
    EXPECT_EQ(out.unit, "St  ");
}

TEST_F(StlbBooks, ABookThatDoesNotOpenAnswersFalseAfterTheRetryPromptsNo) {
    // Both files exist, so the check for missing files does not apply, but neither can be opened.
    // That is the case in which the retry prompt appears.
    testsupport::writeAll(stdfs::path(dir) / "LB057.DBF", "no table");
    testsupport::writeAll(stdfs::path(dir) / "T1057.NTX", "no index");
    gt::queueAnswer(gui::IDNO);
    POSDATA out;
    EXPECT_FALSE(GETSTLBPOSDATA(nullptr, "057300", out));
    EXPECT_EQ(gt::pendingAnswers(), 0);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

TEST(StlbPositionData, ARecordWithoutPieceAndTextAddsNothing) {
    POSDATA data;
    TPART empty;
    empty.keys = {"   "};
    empty.lt = {""};
    empty.kt = {""};
    // The answer tells whether the part added anything. This one has no piece, and its only line
    // is blank in both texts.
    EXPECT_FALSE(GETSTLBPOSDATAADD(data, empty));
    TPART inner;
    inner.piece = "01";
    inner.keys = {"   ", "   ", "   "};
    // Blank lines are cut from the end of each text separately. The long text keeps its blank line
    // because "b" follows, while the short text shrinks to "x" and its keys shrink with it.
    inner.lt = {"a", "", "b"};
    inner.kt = {"x", "", ""};
    ASSERT_TRUE(GETSTLBPOSDATAADD(data, inner));
    EXPECT_EQ(data.lt, (common::StringArray{"a", "", "b"})) << "blank lines inside stay";
    EXPECT_EQ(data.kt, (common::StringArray{"x"}));
    EXPECT_EQ(data.ktKeys.size(), 1u);
}

// ---- text supplements

namespace {

// A position with one gap in its long text. The key 011 marks the line, "&$&" marks the place in
// it, and three blanks are the key of a line without supplement.
POSDATA stlbCablePos() {
    POSDATA p;
    p.lt = {"Kabel", "Fabrikat: &$&", "Ende"};
    p.ltKeys = {"   ", "011", "   "};
    return p;
}

}  // namespace

TEST(StlbSupplements, FilledSupplementIsReadBackWithItsDisplayLine) {
    const POSDATA q = TE2POSDATA(stlbCablePos(), "LT", "011", "Fabrikat:", {"Muster", "Typ A"});
    // The first line goes in where the gap was and the others follow as lines of their own. One
    // pair of quotes spans them all, and the added line gets the key 011 too, which is how reading
    // back finds all of the supplement.
    EXPECT_EQ(q.lt, (common::StringArray{"Kabel", "Fabrikat: 'Muster", "Typ A'", "Ende"}));
    EXPECT_EQ(q.ltKeys, (common::StringArray{"   ", "011", "011", "   "}));
    TEXTSUPPLEMENTS list;
    ASSERT_TRUE(POSDATA2TE(q, 6, "LT", list, 5));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].lines, (common::StringArray{"Muster", "Typ A"}));
    EXPECT_EQ(list[0].prefix, "Fabrikat:");
    // The display line shows the first line only, with a closing quote of its own.
    EXPECT_EQ(list[0].display, "011\tLT\tFabrikat: 'Muster'");
}

TEST(StlbSupplements, SupplementWithoutLinesIsReadBackWithOneEmptyLine) {
    const POSDATA q = TE2POSDATA(stlbCablePos(), "LT", "011", "Fabrikat:", {});
    // An empty supplement is written as two quotes directly behind the prefix. Reading that gives
    // one empty line, so a list without lines does not come back the same.
    EXPECT_EQ(q.lt[1], "Fabrikat:''");
    TEXTSUPPLEMENTS list;
    ASSERT_TRUE(POSDATA2TE(q, 6, "LT", list, 5));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].prefix, "Fabrikat:");
    EXPECT_EQ(list[0].lines, (common::StringArray{""}));
}

TEST(StlbSupplements, CheckFlagWritesAnEmptySupplementOnlyOnABlankLine) {
    POSDATA p;
    p.kt = {"Farbe", ""};
    p.ktKeys = {"021", "031"};
    // With the flag set a line that has text is kept, even if its key fits. Without this, "Farbe"
    // would turn into "Farbe''".
    EXPECT_EQ(TE2POSDATA(p, "KT", "021", "Farbe", {}, true).kt[0], "Farbe") << "not blank: left alone";
    EXPECT_EQ(TE2POSDATA(p, "KT", "031", "Farbe", {}, true).kt[1], "Farbe''");
    // "rot" is not in the text yet, and with the flag set it is not put in either.
    EXPECT_EQ(TE2POSDATA(p, "KT", "021", "Farbe", {"rot"}, true).kt[0], "Farbe") << "first line not there";
}

TEST(StlbSupplements, OpenSupplementInTheShortTextUnlessTheKeyEndsIn2) {
    // "&..." marks an open gap in the short text. Of the three keys only 021 gives a supplement:
    // 022 ends in 2, and the blank key marks no supplement at all.
    const struct {
        const char* key;
        std::size_t count;
    } cases[] = {{"021", 1}, {"022", 0}, {"   ", 0}};
    for (const auto& c : cases) {
        POSDATA p;
        p.kt = {"Farbe &..."};
        p.ktKeys = {c.key};
        TEXTSUPPLEMENTS list;
        ASSERT_TRUE(POSDATA2TE(p, 4, "KT", list, 3));
        ASSERT_EQ(list.size(), c.count) << c.key;
        if (c.count) {
            EXPECT_EQ(list[0].prefix, "Farbe");
            // An open gap reads back as one empty line, like an empty supplement, but its display
            // line ends with the prefix and has no quotes.
            EXPECT_EQ(list[0].lines, (common::StringArray{""}));
            EXPECT_EQ(list[0].display, "021\tKT\tFarbe");
        }
    }
}

TEST_F(StlbBooks, SupplementMemoKeepsKeysKindsPrefixesAndLinesCutAt60) {
    const std::string path = file("POS.DBF");
    ASSERT_TRUE(data::CREATEDBF(path, {{"TE", 'M', 10, 0}}));
    app::OXDBSERVER t;
    ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    const std::string longLine(70, 'x');
    // The first member is the display line, left empty as it is not needed for storing. The key
    // "11" is one character short and comes back filled up to "11 ".
    const TEXTSUPPLEMENTS list{{"", "11", "LT", "Fabrikat:", {"Muster", longLine}}, {"", "021", "KT", "", {}}};
    ASSERT_TRUE(TE2DBF(t, list, "TE"));
    ASSERT_TRUE(t.commit());
    const TEXTSUPPLEMENTS back = DBF2TE(t.getMemo("TE"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].key, "11 ");
    EXPECT_EQ(back[0].kind, "LT");
    EXPECT_EQ(back[0].prefix, "Fabrikat:");
    // Lines are cut at 60 characters, so ten of the seventy are lost in the memo.
    EXPECT_EQ(back[0].lines, (common::StringArray{"Muster", std::string(60, 'x')}));
    EXPECT_EQ(back[1].key, "021");
    EXPECT_EQ(back[1].kind, "KT");
    // The memo keeps a supplement without lines as it is. The way through the position text gives
    // one empty line instead.
    EXPECT_TRUE(back[1].lines.empty());
    EXPECT_TRUE(DBF2TE("").empty());
}

TEST(StlbSupplements, MemoCutInsideABlockKeepsTheBlockSoFar) {
    const std::string memo = TE2MEMO({{"", "011", "LT", "Fabrikat:", {"Muster", "Typ A"}}});
    // Without the end line and the last supplement line.
    const TEXTSUPPLEMENTS back = DBF2TE(memo.substr(0, memo.size() - 2 * 62));
    // The cut takes off two memo lines of 62 characters each. A block without its end line still
    // counts, with the lines read so far.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].lines, (common::StringArray{"Muster"}));
    // The source had no display line, so this one was built while reading.
    EXPECT_EQ(back[0].display, "011\tLT\tFabrikat: 'Muster'");
}

TEST_F(StlbBooks, PositionDataOfARecordFillsMissingKeys) {
    const std::string path = file("KXLVPOS.DBF");
    ASSERT_TRUE(data::CREATEDBF(path, {{"MATCODE", 'C', 20, 0},
                                       {"EINHEIT", 'C', 4, 0},
                                       {"KURZTEXT", 'M', 10, 0},
                                       {"LANGTEXT", 'M', 10, 0},
                                       {"KNRKT", 'M', 10, 0},
                                       {"KNRLT", 'M', 10, 0}}));
    app::OXDBSERVER t;
    ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    // KNRKT is not written, so the three lines of short text have no keys at all. LANGTEXT has two
    // lines against three keys in KNRLT, which is the opposite case.
    ASSERT_TRUE(t.putString("MATCODE", "0533004502") && t.putString("EINHEIT", "St") &&
                t.putMemo("KURZTEXT", "eins\r\nzwei\r\ndrei") && t.putMemo("LANGTEXT", "lang\r\nzwei") &&
                t.putMemo("KNRLT", "011\r\n011\r\n022"));
    ASSERT_TRUE(t.commit());
    const POSDATA p = DBF2POSDATA(t);
    EXPECT_EQ(p.code, "0533004502");
    // The unit comes back without trailing blanks, whereas a unit taken from a book keeps its
    // width of four, as in "St  ".
    EXPECT_EQ(p.unit, "St");
    EXPECT_EQ(p.kt, (common::StringArray{"eins", "zwei", "drei"}));
    // Missing keys are filled up with three blanks, one for each line of text, so that text and
    // keys can be read side by side.
    EXPECT_EQ(p.ktKeys, (common::StringArray{"   ", "   ", "   "}));
    EXPECT_EQ(p.ltKeys, (common::StringArray{"011", "011", "022"})) << "a longer key list stays";
    // Adds the filler until the count is reached: one line and a count of 3 give two fillers.
    EXPECT_EQ(ADJUSTARRAYLINECOUNT({"a"}, 3, "-"), (common::StringArray{"a", "-", "-"}));
}

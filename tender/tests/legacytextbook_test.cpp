// Own text books: the book line, rewriting a book from lines (records,
// chains, index, backup, a book held elsewhere), reading it as editor text,
// the exchange file and its read-back, and the publisher file conversion.
#include "app/tests/workbook_readback.h"
#include "tender/legacy/textbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/tests/tender_testenv.h"
#include "tender/textsources/stlb.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Writes text books from editor lines, exchange files and publisher files and checks the stored
// records, the index and the files left behind. Books lie in the CSOFT2 folder, reached through
// mfile, while input and work files are reached through in. Tests that save lines first call
// CHECK_LB, which makes the empty book; a conversion makes its book itself. Expected lines come
// from legacyLine and expected records from legacyRow, and dbfRows reads the table with a separate
// Python reader, so a mistake shared by the program's own reading and writing would still show.
class LegacyTextBookEnv : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gt::reset();
        dir = app::appObject()->CSOFT2();
        stdfs::create_directories(dir);
    }
    std::string mfile(const std::string& name) const { return (stdfs::path(dir) / name).string(); }
    // Rows of the table as dbfread (cp850) reads them: the fields joined by "|".
    std::vector<std::string> dbfRows(const std::string& table) const {
        // A field without a value is printed as 0, so an unset number and a stored zero look alike
        // in the rows.
        return readback::pythonLines(
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1], encoding='cp850'):\n"
            "  print('|'.join('0' if v is None else str(v) for v in r.values()))",
            {table}, false);
    }
    std::string dir;
};

// A book line of the given pieces (code 11, unit 4, short text 19, KN 3, text).
std::string legacyLine(const std::string& code, const std::string& ae, const std::string& kt, const std::string& knr,
                       const std::string& text) {
    // Counts characters and not bytes, so "Öl", three bytes long, gets 17 blanks to fill 19
    // columns. A piece must not be longer than its width: the difference is unsigned and would
    // wrap round.
    auto pad = [](std::string s, std::size_t w) { return s.append(w - cp::utf8Length(s), ' '); };
    // The pieces before the text take 11 + 4 + 19 + 3 = 37 columns, and the text begins in column
    // 38.
    return pad(code, 11) + pad(ae, 4) + pad(kt, 19) + pad(knr, 3) + text;
}

// A record as dbfRows prints it: T1..T5, AE, TEXT, KNR, KURZTEXT, VOR, RUECK, LFDNR.
std::string legacyRow(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
    return out;
}

}  // namespace

TEST_F(LegacyTextBookEnv, BookLinesBothWays) {
    ASSERT_TRUE(CHECK_LB(mfile("LB905.DBF")));
    // 55 is the full width of the text: 37 + 55 gives the 92 columns of a book line.
    const std::string longText(55, 'x');
    struct Case {
        const char* what;
        std::string line;    // editor line
        std::string stored;  // the line as it loads back
        std::string text;    // TEXT stored
    };
    // The cases cover both ends of the line. "123" alone is filled up with blanks to 37 columns,
    // and of the text beyond column 92 the word DROPPED is lost while the 55 characters before it
    // stay. An empty line still makes a record of its own.
    const std::vector<Case> cases = {
        {"blank text", legacyLine("1", "St", "Kabel", "001", ""), legacyLine("1", "St", "Kabel", "001", ""), ""},
        {"long text", legacyLine("1  01", "m", "Rohr", "", "Rohr verlegen   "),
         legacyLine("1  01", "m", "Rohr", "", "Rohr verlegen"), "Rohr verlegen"},
        {"shorter than 38", std::string("123"), legacyLine("123", "", "", "", ""), ""},
        {"beyond 92", legacyLine("", "", "", "", longText + "DROPPED"), legacyLine("", "", "", "", longText), longText},
        {"empty", std::string(), legacyLine("", "", "", "", ""), ""},
    };
    common::StringArray lines;
    for (const Case& c : cases) lines.push_back(c.line);
    // The lines are saved in the order of the cases, so the loop below can step through book and
    // cases together.
    ASSERT_TRUE(WRITELBLINES("905", lines, true));
    app::OXDBSERVER book;
    ASSERT_TRUE(book.open(mfile("LB905.DBF"), dbf::Share::Shared));
    book.goTop();
    for (const Case& c : cases) {
        ASSERT_FALSE(book.eof()) << c.what;
        EXPECT_EQ(LBRECORD2LINE(book), c.stored) << c.what;
        EXPECT_EQ(book.getString("TEXT", true), c.text) << c.what;
        book.skip(1);
    }
    EXPECT_TRUE(book.eof());
    // A blank text gives exactly the 37 columns before it.
    EXPECT_EQ(cases[0].stored.size(), 37u);
    EXPECT_EQ(std::string(kLbRuler).size(), 92u);
    EXPECT_EQ(std::string(kLbHeader).size(), 92u);
}

TEST_F(LegacyTextBookEnv, SaveNumbersChainsAndIndexesInEditorOrder) {
    ASSERT_TRUE(CHECK_LB(mfile("LB907.DBF")));
    // 1: T1 "1  ", 2: T1 " 2 ", 3: T2, 4: continuation, 5: T3, 6: T4, 7: T5,
    // 8: T2, 9: T1 "3  ", 10: empty.
    const common::StringArray lines = {
        legacyLine("1", "", "", "", "eins"),         legacyLine(" 2", "", "", "", "zwei"),
        legacyLine("   01", "", "", "", "t2"),       legacyLine("", "", "", "", "weiter"),
        legacyLine("     02", "", "", "", "t3"),     legacyLine("       03", "", "", "", "t4"),
        legacyLine("         04", "", "", "", "t5"), legacyLine("   05", "", "", "", "t2b"),
        legacyLine("3", "", "", "", "drei"),         "",
    };
    // The column of a code decides its level: T1 takes columns 1 to 3, then T2 to T5 two columns
    // each. Three blanks before "01" therefore put it into T2, and nine blanks before "04" put it
    // into T5.
    ASSERT_TRUE(WRITELBLINES("907", lines, true));
    EXPECT_TRUE(stdfs::exists(mfile("T1907.NTX")));
    const std::vector<std::string> rows = dbfRows(mfile("LB907.DBF"));
    // Stops the test here if records are missing, since the loop below indexes rows by the
    // expected ones.
    ASSERT_EQ(rows.size(), 10u);
    // T1|T2|T3|T4|T5|AE|TEXT|KNR|KURZTEXT|VOR|RUECK|LFDNR, by hand.
    const std::vector<std::string> expected = {
        legacyRow({"1", "", "", "", "", "", "eins", "", "", "9", "0", "100"}),
        legacyRow({" 2", "", "", "", "", "", "zwei", "", "", "0", "0", "200"}),
        legacyRow({"", "01", "", "", "", "", "t2", "", "", "8", "0", "300"}),
        legacyRow({"", "", "", "", "", "", "weiter", "", "", "0", "0", "400"}),
        legacyRow({"", "", "02", "", "", "", "t3", "", "", "0", "0", "500"}),
        legacyRow({"", "", "", "03", "", "", "t4", "", "", "0", "0", "600"}),
        legacyRow({"", "", "", "", "04", "", "t5", "", "", "0", "0", "700"}),
        legacyRow({"", "05", "", "", "", "", "t2b", "", "", "0", "3", "800"}),
        legacyRow({"3", "", "", "", "", "", "drei", "", "", "0", "1", "900"}),
        legacyRow({"", "", "", "", "", "", "", "", "", "0", "0", "1000"}),
    };
    // VOR holds the record number of the next entry in a chain and RUECK that of the one before,
    // with 0 for none. Record 1 points on to 9 and 9 back to 1; records 3 and 8 are linked the
    // same way in T2. Record 2, whose T1 begins with a blank, stays out of the chain. LFDNR is the
    // record number times 100.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "record " << i + 1;

    // A second save: the backup holds the first.
    ASSERT_TRUE(WRITELBLINES("907", {legacyLine("4", "", "", "", "vier")}, true));
    // The backup is a complete table with the ten old records. The new book starts afresh: one
    // record, no links and LFDNR 100 again.
    EXPECT_EQ(dbfRows(mfile("LB907.BAK")).size(), 10u);
    EXPECT_EQ(dbfRows(mfile("LB907.DBF")),
              std::vector<std::string>{legacyRow({"4", "", "", "", "", "", "vier", "", "", "0", "0", "100"})});
}

TEST_F(LegacyTextBookEnv, SaveLeavesABookHeldElsewhereUnchanged) {
    ASSERT_TRUE(CHECK_LB(mfile("LB908.DBF")));
    ASSERT_TRUE(WRITELBLINES("908", {legacyLine("1", "", "", "", "alt")}, true));
    const std::string before = testsupport::readAll(mfile("LB908.DBF"));
    // Static, so that the table stays open after the function that opens it has returned.
    static app::OXDBSERVER held;
    const std::string path = mfile("LB908.DBF");
    testsupport::HoldingChild child([&] { return held.open(path, dbf::Share::Exclusive) ? 'y' : 'n'; });
    // Without a confirmed exclusive hold the refusal below would prove nothing.
    ASSERT_EQ(child.answer(), 'y');
    EXPECT_FALSE(WRITELBLINES("908", {legacyLine("2", "", "", "", "neu")}, true));
    // The hold is given up before the file is read again, so that it cannot stand in the way of
    // the comparison.
    child.release();
    EXPECT_EQ(testsupport::readAll(mfile("LB908.DBF")), before);
}

TEST_F(LegacyTextBookEnv, ReadingStopsPastTheLimit) {
    ASSERT_TRUE(CHECK_LB(mfile("LB909.DBF")));
    std::string text;
    // A book that exists but has no records is read successfully and gives an empty text.
    EXPECT_EQ(READLBTEXT("909", 635000, text, true), LbRead::Ok);
    EXPECT_EQ(text, "");
    ASSERT_TRUE(WRITELBLINES("909", {legacyLine("1", "", "", "", "a"), legacyLine("2", "", "", "", "b")}, true));
    EXPECT_EQ(READLBTEXT("909", 635000, text, true), LbRead::Ok);
    // Each record ends with CR LF, so these two take 38 + 2 = 40 characters each.
    EXPECT_EQ(text, legacyLine("1", "", "", "", "a") + "\r\n" + legacyLine("2", "", "", "", "b") + "\r\n");
    // 40 characters read before the second record: past a limit of 39.
    EXPECT_EQ(READLBTEXT("909", 39, text, true), LbRead::TooLarge);
    // The whole text has 80 characters, yet a limit of 40 is enough: the 40 read before the second
    // record are not more than the limit, and what that record adds is not held against it.
    EXPECT_EQ(READLBTEXT("909", 40, text, true), LbRead::Ok);
    // No book 999 was ever made, which is told apart from an empty one.
    EXPECT_EQ(READLBTEXT("999", 40, text, true), LbRead::NotOpened);
}

TEST_F(LegacyTextBookEnv, ExchangeFileOutAndBack) {
    ASSERT_TRUE(CHECK_LB(mfile("LB910.DBF")));
    const std::string txt = mfile("LB910.TXT");
    ASSERT_EQ(WRITELBEXCHANGE("910", txt, true), LbExport::Ok);
    // An empty book still gives a file with the ruler line.
    EXPECT_EQ(testsupport::readAll(txt), std::string(kLbRuler) + "\r\n");

    ASSERT_TRUE(WRITELBLINES("910", {legacyLine("1", "St", "Öl", "", "Größe")}, true));
    ASSERT_EQ(WRITELBEXCHANGE("910", txt, true), LbExport::Ok);
    // The file is in CP1252, while the lines here are UTF-8; the ruler needs no conversion.
    EXPECT_EQ(testsupport::readAll(txt),
              std::string(kLbRuler) + "\r\n" +
                  cp::fromUtf8(legacyLine("1", "St", "Öl", "", "Größe"), cp::CodePage::CP1252) + "\r\n");

    // Edited in the text system: a copied ruler, a ruler with text after it,
    // a blank line, a line of 140 characters.
    const std::string longLine = legacyLine("2", "", "", "", std::string(55, 'y')) + std::string(48, 'z');
    const std::string edited = std::string(kLbRuler) + "\r\n" +
                               cp::fromUtf8(legacyLine("1", "St", "Öl", "", "Größe"), cp::CodePage::CP1252) + "\r\n" +
                               kLbRuler + "\r\n" + kLbRuler + " Text\r\n\r\n" + longLine + "\r\n";
    testsupport::writeAll(txt, edited);
    ASSERT_EQ(READLBEXCHANGE("910", txt, true), LbImport::Ok);
    const std::vector<std::string> rows = dbfRows(mfile("LB910.DBF"));
    // Six lines come back as three records: the ruler on top, its copy and the ruler with text
    // after it are all passed over, but the blank line is kept as an empty record.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], legacyRow({"1", "", "", "", "", "St", "Größe", "", "Öl", "3", "0", "100"}));
    EXPECT_EQ(rows[1], legacyRow({"", "", "", "", "", "", "", "", "", "0", "0", "200"}));
    // The 140 characters are cut at column 92, so the 48 "z" are gone. RUECK 1 links this entry to
    // record 1 across the empty record between them.
    EXPECT_EQ(rows[2], legacyRow({"2", "", "", "", "", "", std::string(55, 'y'), "", "", "0", "1", "300"}));
    EXPECT_TRUE(stdfs::exists(mfile("LB910.BAK")));
    EXPECT_TRUE(stdfs::exists(txt));
    // The read-back leaves its work file in place.
    EXPECT_TRUE(stdfs::exists(in("LBIMP.TMP")));

    // A missing file has an answer of its own, apart from other failures.
    EXPECT_EQ(READLBEXCHANGE("910", mfile("LB911.TXT"), true), LbImport::NoFile);
}

TEST_F(LegacyTextBookEnv, BookNumbersAndLayoutSwitch) {
    for (const char* good : {"061", "901"}) EXPECT_TRUE(CHECKLBNR(good)) << good;
    // A number needs exactly three digits, and the first one counts too: 161 is refused although
    // 061 is accepted.
    for (const char* bad : {"61", "0612", "161", "A61", "-61", "0.1", ""}) EXPECT_FALSE(CHECKLBNR(bad)) << bad;

    const std::string ini = mfile("DAVUVEZ.INI");
    // With nothing stored yet the answer is the new layout, and the call itself writes the "1"
    // that the next line finds.
    EXPECT_TRUE(GETBEUTHFORMAT());
    EXPECT_EQ(profile::getString(ini, "FORMATE", "BEUTH105NewVersion", ""), "1");
    // Of the stored values tried here just "1" stands for the new layout; another number or a word
    // means the old one.
    for (const char* value : {"0", "2", "neu"}) {
        ASSERT_TRUE(profile::writeString(ini, "FORMATE", "BEUTH105NewVersion", value));
        EXPECT_FALSE(GETBEUTHFORMAT()) << value;
    }
    ASSERT_TRUE(SETBEUTHFORMAT(true));
    EXPECT_TRUE(GETBEUTHFORMAT());
}

TEST_F(LegacyTextBookEnv, PublisherLinesInBothLayouts) {
    // Old layout: code 1-11, unit 12-15, text 16-70, KN 71-73, short text 74-92.
    const std::string text(55, 't');
    // The fields add up to 11 + 4 + 55 + 3 + 19 = 92 columns, as in a book line, but here the
    // short text comes last and not before the KN.
    const std::string old =
        "12345678901"
        "ABCD" +
        text +
        "KNR"
        "Kurztext Kurztext12";
    LBLINEFIELDS f = beuthLineFields(old, false);
    // Joining the five code parts checks that the split neither loses nor repeats a character,
    // without fixing where each part ends.
    EXPECT_EQ(f.t1 + f.t2 + f.t3 + f.t4 + f.t5, "12345678901");
    EXPECT_EQ(f.ae, "ABCD");
    EXPECT_EQ(f.text, text);
    EXPECT_EQ(f.knr, "KNR");
    EXPECT_EQ(f.kurztext, "Kurztext Kurztext12");
    // New layout: three leading columns and two between text and KN.
    f = beuthLineFields("xxx" + old.substr(0, 70) + "yy" + old.substr(70), true);
    // The inserted columns move the code to 4-14, the unit to 15-18, the text to 19-73, the KN to
    // 76-78 and the short text to 79-97. The fields must come out as in the old layout, without
    // "xxx" or "yy".
    EXPECT_EQ(f.t1 + f.t2 + f.t3 + f.t4 + f.t5, "12345678901");
    EXPECT_EQ(f.text, text);
    EXPECT_EQ(f.knr, "KNR");
    EXPECT_EQ(f.kurztext, "Kurztext Kurztext12");
    // A short line gives blanks.
    f = beuthLineFields("xxx123", true);
    // After the three leading columns just "123" is left, which fits T1; fields that begin past
    // the end of the line come out empty.
    EXPECT_EQ(f.t1, "123");
    EXPECT_EQ(f.t2 + f.ae + f.text + f.knr + f.kurztext, "");
}

TEST_F(LegacyTextBookEnv, ConversionIntoTheOemBook) {
    const std::string src = in("stlb.txt");
    // An ANSI file in the new layout: umlauts and a euro sign in the text.
    const std::string line = "   001        St  Größe 5 € ";
    testsupport::writeAll(src, cp::fromUtf8(line, cp::CodePage::CP1252) + "\r\n   002\r\n");
    // The third argument says whether the bytes are OEM: false here for CP1252, true for the cp850
    // file below. The fourth chooses the new layout.
    ASSERT_EQ(CONVERTSTLBFILE(src, "061", false, true, true), LbConvert::Ok);
    EXPECT_TRUE(stdfs::exists(mfile("T1061.NTX")));
    // A finished conversion removes both work files, whereas the preview leaves them.
    EXPECT_FALSE(stdfs::exists(in("LBIMP.ASC")));
    EXPECT_FALSE(stdfs::exists(in("LBPRV.TMP")));
    const std::vector<std::string> rows = dbfRows(mfile("LB061.DBF"));
    ASSERT_EQ(rows.size(), 2u);
    // The book is stored in cp850, which has the umlauts but no euro sign, so "€" becomes "?". The
    // trailing blank is dropped, and the two T1 entries are linked by VOR 2 and RUECK 1.
    EXPECT_EQ(rows[0], legacyRow({"001", "", "", "", "", "St", "Größe 5 ?", "", "", "2", "0", "100"}));
    EXPECT_EQ(rows[1], legacyRow({"002", "", "", "", "", "", "", "", "", "0", "1", "200"}));

    // The same file read as OEM: its bytes are cp850.
    testsupport::writeAll(src, cp::fromUtf8("   003        m   Öl", cp::CodePage::CP850) + "\r\n");
    ASSERT_EQ(CONVERTSTLBFILE(src, "061", true, true, true), LbConvert::Ok);
    // The one record left shows that a conversion replaces the whole book and does not add to it.
    EXPECT_EQ(dbfRows(mfile("LB061.DBF")),
              std::vector<std::string>{legacyRow({"003", "", "", "", "", "m", "Öl", "", "", "0", "0", "100"})});

    // A missing file leaves the book.
    const std::string before = testsupport::readAll(mfile("LB061.DBF"));
    EXPECT_EQ(CONVERTSTLBFILE(in("none.txt"), "061", true, true, true), LbConvert::NoFile);
    EXPECT_EQ(testsupport::readAll(mfile("LB061.DBF")), before);
}

TEST_F(LegacyTextBookEnv, ConversionWithoutAWorkTableLeavesTheBook) {
    const std::string src = in("stlb.txt");
    testsupport::writeAll(src, "   001        St  Text\r\n");
    // The first conversion has to succeed, so that there is a book the failing one could damage.
    ASSERT_EQ(CONVERTSTLBFILE(src, "062", true, true, true), LbConvert::Ok);
    const std::string before = testsupport::readAll(mfile("LB062.DBF"));
    // A folder where the work table goes: it cannot be created.
    stdfs::create_directories(in("LBPRV.TMP"));
    // The entry inside keeps the folder from being empty, so removing it as one would remove a
    // single file or an empty folder fails too.
    stdfs::create_directories(in("LBPRV.TMP/x"));
    testsupport::writeAll(src, "   009        St  Neu\r\n");
    EXPECT_EQ(CONVERTSTLBFILE(src, "062", true, true, true), LbConvert::WorkTableFailed);
    EXPECT_EQ(testsupport::readAll(mfile("LB062.DBF")), before);
}

TEST_F(LegacyTextBookEnv, PreviewKeepsTheWorkFiles) {
    const std::string src = in("stlb.txt");
    std::string bytes;
    // Two lines more than the limit of 100, each with trailing blanks.
    for (int i = 1; i <= 102; ++i) bytes += "Zeile " + std::to_string(i) + "   \r\n";
    testsupport::writeAll(src, bytes);
    std::string text;
    ASSERT_TRUE(PREVIEWSTLBFILE(src, false, 100, text, true));
    // "Zeile 1" with its CR LF has 9 characters, so 18 cover two lines and show that the blanks
    // were removed.
    EXPECT_EQ(text.substr(0, 18), "Zeile 1\r\nZeile 2\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);
    EXPECT_TRUE(stdfs::exists(in("LBIMP.ASC")));
    EXPECT_TRUE(stdfs::exists(in("LBPRV.TMP")));
    // A missing source gives false, not an empty preview.
    EXPECT_FALSE(PREVIEWSTLBFILE(in("none.txt"), false, 100, text, true));
}

// Every write of each step that writes a book or its exchange file fails in
// turn, as a disk that fills there and as one I/O error: the book, its index,
// its backup and the exchange file stay as they were, no temporary is left,
// the step answers a failure and the box its dialog shows names the file and
// why.
TEST_F(LegacyTextBookEnv, EveryWriteFailsInTurnAndTheBookBeforeStays) {
    ASSERT_TRUE(CHECK_LB(mfile("LB912.DBF")));
    ASSERT_TRUE(
        WRITELBLINES("912", {legacyLine("1", "St", "Kabel", "", "alt"), legacyLine("2", "", "", "", "zwei")}, true));
    const std::string txt = mfile("LB912.TXT");
    // The exchange file differs from the book, so a read-back that went through in part would be
    // visible in the records.
    testsupport::writeAll(txt, std::string(kLbRuler) + "\r\n" + legacyLine("3", "m", "Rohr", "", "neu") + "\r\n");
    const std::string src = in("stlb.txt");
    testsupport::writeAll(src, "   001        St  Text\r\n   002\r\n");
    const std::string book = lbTableOf("912");
    // The box of each dialog: the book not saved, the exchange file not made.
    const auto notSaved = [&](bool ok) {
        // An answer is the success flag and, on failure, the text of the box, built here while the
        // reason for the failure is still at hand.
        return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(book)};
    };
    struct Service {
        const char* name;
        std::function<testsupport::RunAnswer()> run;
    };
    const Service services[] = {
        {"text book save",
         [&] { return notSaved(WRITELBLINES("912", {legacyLine("4", "", "Dose", "", "neu")}, true)); }},
        {"text book read-back", [&] { return notSaved(READLBEXCHANGE("912", txt, true) == LbImport::Ok); }},
        {"publisher conversion",
         [&] { return notSaved(CONVERTSTLBFILE(src, "912", false, true, true) == LbConvert::Ok); }},
        {"publisher conversion into a new book",
         [&] {
             // Book 913 does not exist beforehand, so a failure here tests that nothing half made
             // is left in place of a book.
             const bool ok = CONVERTSTLBFILE(src, "913", false, true, true) == LbConvert::Ok;
             return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(lbTableOf("913"))};
         }},
        {"text book exchange file",
         [&] {
             const bool ok = WRITELBEXCHANGE("912", txt, true) == LbExport::Ok;
             return testsupport::RunAnswer{ok, ok ? std::string()
                                                  : app::withFailureReason("Kann Datei " + txt + " nicht erzeugen.")};
         }},
    };
    for (const Service& s : services)
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            SCOPED_TRACE(s.name);
            // Runs the step again and again with the fault moved on, and watches the book folder
            // for changes. Error and onwards come from the fault mode: the fault hits one write or
            // also those after it.
            const auto counts = testsupport::faultLoop(dir, error, onwards, s.run);
            testsupport::printFaultLoop(s.name, error, counts);
            EXPECT_EQ(counts.problems, "");
            // A step in which hardly any call failed would pass without having tested anything, so
            // at least two are required.
            EXPECT_GE(counts.failedCalls, 2);
            // The four counts are summed because a single one above zero is enough to fail.
            EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
            // The search is case-sensitive and looks for ".tmp" anywhere in the name, so a
            // temporary with something after the ending is found as well.
            for (const auto& e : stdfs::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
}

// Supplier article masters read into the import database: one table of
// source files per format, the rows read back with dbfread; the refusals of
// the frame and the Wendrik path checks.
#include "tender/legacy/articlein.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// A Quenta-Software field: length (header included), tag, second number, data.
std::string quentaField(const std::string& tag, const std::string& data) {
    // The length counts its own two characters, the two of the tag, two spaces and the data, so
    // data is never cut when the tag is left out of the count. "4711" gives 4 + 6 = 10.
    const std::size_t length = data.size() + 6;
    // The low digit to base 224 comes first and both digits are shifted up by 32, which keeps them
    // clear of control characters such as CR and LF. Length 10 becomes codes 42 and 32, length 6
    // becomes 38 and 32. The cast is needed because codes above 127 occur.
    return std::string{static_cast<char>(32 + length % 224), static_cast<char>(32 + length / 224)} + tag + "  " + data;
}

// Each line is ended, the last one too; an empty element gives a blank line, which some cases use
// on purpose.
std::string crlfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Base of the import tests: a fresh import database in `master`, source files under `root`/in, and
// readers that look at the result from outside the program.
class ArticleImportEnv : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        // The base class runs first because `master` is used right after it. A fatal failure here
        // keeps the test body from running.
        TenderEnv::SetUp();
        ASSERT_TRUE(createImportDatabase(master.string()));
    }
    // Returns the path as the import routines take it. The bytes are written as they stand, so a
    // test controls line ends and code page itself.
    std::string source(const std::string& name, const std::string& bytes) {
        const stdfs::path p = root / "in" / name;
        testsupport::writeAll(p, bytes);
        return p.string();
    }
    // Reads the table with Python's dbfread, so a mistake shared by the program's own writer and
    // reader can't hide. Strings come out through repr, in quotes and with a line break shown as
    // \r\n, so a record with a multi-line memo stays on one output line. Numbers get two decimals,
    // and a field without a value is "-", as distinct from '' for an empty string.
    std::vector<std::string> rows(const std::string& table, const std::string& fields) {
        const auto r = readback::python(
            "import sys, dbfread\n"
            "for rec in dbfread.DBF(sys.argv[1], char_decode_errors='replace'):\n"
            "  print('|'.join(repr(rec[f]) if isinstance(rec[f], str) else ('%.2f' % rec[f] if rec[f] is not None "
            "else '-') for f in sys.argv[2].split(',')))\n",
            {table, fields});
        // A failed script shows its output as the message. The check isn't fatal, as ASSERT can't
        // be used in a function that returns a value.
        EXPECT_EQ(r.status, 0) << r.out;
        return readback::lines(r.out, "");
    }
    std::vector<std::string> groups() { return rows((master / "DIGR.DBF").string(), "GROZ,TITELZ1"); }
    // The default field list matches the rows written out in ArticleCase; tests that look at one
    // property pass a shorter list.
    std::vector<std::string> items(const std::string& fields = "GROZ,MATCODE,KURZTEXT,LANGTEXT,EINHEIT") {
        return rows((master / "DI.DBF").string(), fields);
    }
    // Fills the database with one group and one item of an earlier import.
    void earlierImport() {
        // Leaves the row '01'|'alt' in DIGR. The refusal tests look for exactly this row
        // afterwards: an import that had emptied or refilled the table would have lost it.
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(app::OOPEN_DBF((master / "DIGR.DBF").string(), "", false, t));
        ASSERT_TRUE(t->appendBlank());
        ASSERT_TRUE(t->putString("GROZ", "01"));
        ASSERT_TRUE(t->putString("TITELZ1", "alt"));
        // Record committed, file flushed and table closed, in this order, before the import opens
        // the same file or dbfread reads it from another process.
        ASSERT_TRUE(t->commit());
        ASSERT_TRUE(t->flush());
        app::CLOSEDB(t.get());
    }
    // Texts in the order the boxes were shown. Comparing the whole list also proves that no
    // further box, such as the question, came up.
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }
};

using ImportRoutine = std::function<bool(app::WindowHandle, const std::string&, bool)>;

// One import run and its expected result. `groups` is the complete DIGR table, whereas `items`
// holds just the leading rows of DI, with `itemCount` giving the full number.
struct ArticleCase {
    const char* name;
    ImportRoutine routine;
    std::string file;
    std::string bytes;
    std::vector<std::string> groups;
    std::vector<std::string> items;  // first rows, GROZ|MATCODE|KURZTEXT|LANGTEXT|EINHEIT
    std::size_t itemCount;
};

// Numbers start at 1, so line i is article i in the expected ranges.
std::string many(const std::function<std::string(int)>& line, int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += line(i) + "\r\n";
    return out;
}

// The value is (first - 32) + (second - 32) * 224. Codes 42 and 34 give 10 + 2 * 224 = 458.
TEST(LegacyArticleIn, TwoCharacterNumbers) {
    EXPECT_EQ(IMPORTINCONVERTBINARY(std::string{32, 33}), 224);
    EXPECT_EQ(IMPORTINCONVERTBINARY(std::string{38, 32}), 6);
    EXPECT_EQ(IMPORTINCONVERTBINARY(std::string{static_cast<char>(32 + 10), static_cast<char>(32 + 2)}), 458);
}

TEST(LegacyArticleIn, QuentaFields) {
    std::string number, shortText, longText, unit;
    // Two "AT" fields are two lines of the long text, to be joined with CRLF. The unit comes last
    // here, which shows that fields are found by tag as the record is walked.
    const std::string full = quentaField("K0", "4711") + quentaField("A1", "Kabel") + quentaField("AT", "Zeile 1") +
                             quentaField("AT", "Zeile 2") + quentaField("A0", "m");
    ASSERT_TRUE(PROCESSINREC(full, number, shortText, longText, unit));
    EXPECT_EQ(std::vector<std::string>({number, shortText, longText, unit}),
              (std::vector<std::string>{"4711", "Kabel", "Zeile 1\r\nZeile 2", "m"}));
    // The second short-text line; the first of repeated tags counts.
    ASSERT_TRUE(PROCESSINREC(quentaField("K0", "1") + quentaField("A1", "a") + quentaField("A2", "b") +
                                 quentaField("K0", "2") + quentaField("A0", "St") + quentaField("A0", "m"),
                             number, shortText, longText, unit));
    // The long text is empty although the variable still held "Zeile 1" and "Zeile 2" from the
    // call before: values of an earlier record must not leak into the next article.
    EXPECT_EQ(std::vector<std::string>({number, shortText, longText, unit}),
              (std::vector<std::string>{"1", "a\r\nb", "", "St"}));
    // Without "A0" the line is not an article.
    EXPECT_FALSE(
        PROCESSINREC(quentaField("K0", "4711") + quentaField("A1", "Kabel"), number, shortText, longText, unit));
    // Length 6 carries no data.
    ASSERT_TRUE(PROCESSINREC(quentaField("K0", "9") + quentaField("A1", "") + quentaField("A0", "m"), number, shortText,
                             longText, unit));
    EXPECT_EQ(shortText, "");
    // A length below 6, or length characters below code 32, end the fields:
    // what was read counts, the rest is not read.
    for (const std::string& stop : {std::string("% A0  m"), std::string("\x1f A0  m"),
                                    std::string(" \x1f"
                                                "A0  m")}) {
        SCOPED_TRACE(stop);
        // "A0" stands behind the stop, so it isn't seen and the record fails for want of a unit.
        // '%' is code 37 and means length 5, one less than the header needs.
        EXPECT_FALSE(PROCESSINREC(quentaField("K0", "9") + stop, number, shortText, longText, unit));
        ASSERT_TRUE(
            PROCESSINREC(quentaField("K0", "8") + quentaField("A0", "Stk") + stop, number, shortText, longText, unit));
        // With "A0" in front of the stop the record is complete, and the damaged rest doesn't turn
        // it down.
        EXPECT_EQ(number + unit, "8Stk");
    }
}

TEST_F(ArticleImportEnv, EveryFormatFillsTheDatabase) {
    const auto quenta = [](int i) {
        return quentaField("K0", "Q" + std::to_string(i)) + quentaField("A1", "Kurz") + quentaField("A0", "St");
    };
    // Titles name the full range even when the last group is part filled: 250 articles end in "201
    // - 300". VELSK groups by thousands of the last four digits, so 1234.5999 and 1234.6000 are
    // parted. ORX numbers its groups by sorted class, while the items keep the file's order: O1 of
    // class B comes first but sits in 0102. KELVOR joins b1 and b2 with CRLF, leaves the break out
    // when b2 is empty, but keeps it when only b1 is missing.
    const std::vector<ArticleCase> cases = {
        {"quenta texts",
         IMPORTIN,
         "a.txt",
         crlfLines({"Kopf",
                    quentaField("K0", "100") + quentaField("A1", "Erste") + quentaField("AT", "L1") +
                        quentaField("AT", "L2") + quentaField("A0", "m"),
                    quentaField("K0", "101") + quentaField("A1", "ohne Einheit")}),
         {"'01'|'Artikelstamm Quenta-Software'", "'0101'|'Datensätze 1 - 100'"},
         {"'0101'|'100'|'Erste'|'L1\\r\\nL2'|'m'"},
         1},
        {"quenta 250",
         IMPORTIN,
         "b.txt",
         "Kopf\r\n" + many(quenta, 250),
         {"'01'|'Artikelstamm Quenta-Software'", "'0101'|'Datensätze 1 - 100'", "'0102'|'Datensätze 101 - 200'",
          "'0103'|'Datensätze 201 - 300'"},
         {"'0101'|'Q1'|'Kurz'|-|'St'"},
         250},
        {"kelvor 250",
         IMPORTKELVOR,
         "k.csv",
         "mn,me,b1,b2\r\n" + many([](int i) { return "\"K" + std::to_string(i) + "\",St,Eins,"; }, 250),
         {"'01'|'Artikelstamm KELVOR GmbH'", "'0101'|'Datensätze 1 - 100'", "'0102'|'Datensätze 101 - 200'",
          "'0103'|'Datensätze 201 - 300'"},
         {"'0101'|'K1'|'Eins'|'Eins'|'St'"},
         250},
        {"kelvor columns in other order, short line",
         IMPORTKELVOR,
         "k2.csv",
         "b2,\"mn\",b1,me\r\nZwei,K1,Eins,m\r\n\r\nZwei,K2\r\n",
         {"'01'|'Artikelstamm KELVOR GmbH'", "'0101'|'Datensätze 1 - 100'"},
         {"'0101'|'K1'|'Eins\\r\\nZwei'|'Eins\\r\\nZwei'|'m'", "'0101'|'K2'|'\\r\\nZwei'|'\\r\\nZwei'|''"},
         2},
        {"velsk",
         IMPORTVT,
         "v.txt",
         "Kopf\r\n" +
             crlfLines({"1234.5001\tx\t\"Kurz\"\tzwei\tx\tx\tx\tx\tx\t12.50\tx\tx\tx\tx\tx\tx\tx\tx\tL1\\f\tL2", "",
                        "1234.5999\tx\tK2", "1234.6000\tx\tK3"}),
         {"'01'|'Stammdaten VELSK-Telecom'", "'0101'|'EPOS-Nr. 1234.5000 - 1234.5999'",
          "'0102'|'EPOS-Nr. 1234.6000 - 1234.6999'"},
         {"'0101'|'1234.5001'|'Kurz\\r\\nzwei'|'L1\\r\\nL2'|'Stk'", "'0101'|'1234.5999'|'K2'|-|'Stk'",
          "'0102'|'1234.6000'|'K3'|-|'Stk'"},
         3},
        {"orx",
         IMPORTORX,
         "o.csv",
         crlfLines(
             {"Nr;Text;Klasse;ME", " O1 ;Eins; B ;St", "O2;Zwei;A;m", "", "zu;kurz;A", "O3;Drei;B;St", "O4;Vier;C;kg"}),
         {"'01'|'Artikelstamm ORX'", "'0101'|'Klass.: A'", "'0102'|'Klass.: B'", "'0103'|'Klass.: C'"},
         {"'0102'|'O1'|'Eins'|'Eins'|'St'", "'0101'|'O2'|'Zwei'|'Zwei'|'m'", "'0102'|'O3'|'Drei'|'Drei'|'St'",
          "'0103'|'O4'|'Vier'|'Vier'|'kg'"},
         4},
    };
    // The database isn't created anew between cases. Each import meets the rows of the one before,
    // so the full comparison of the groups also proves that the old content was removed.
    for (const ArticleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver is reset before the answer is queued, so that the boxes counted below belong
        // to this case alone.
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDYES);
        ASSERT_TRUE(c.routine(0, source(c.file, c.bytes), false));
        EXPECT_EQ(groups(), c.groups);
        const auto got = items();
        // Fatal on purpose: the iterator range and the fixed indexes below need that many rows.
        ASSERT_EQ(got.size(), c.itemCount);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.items.size()), c.items);
        ASSERT_FALSE(gt::shownBoxes().empty());
        EXPECT_EQ(gt::shownBoxes()[0].text, "Der Inhalt der Importdatenbank wird gelöscht.\r\nFortfahren ?");
        // A successful import shows the question and nothing else.
        EXPECT_EQ(gt::shownBoxes().size(), 1u);
        if (c.itemCount == 250) {
            // Items 1-100, 101-200 and 201-250 in the three subgroups.
            EXPECT_EQ(got[99].substr(0, 6) + got[100].substr(0, 6) + got[199].substr(0, 6) + got[200].substr(0, 6),
                      "'0101''0102''0102''0103'");
        }
    }
}

TEST_F(ArticleImportEnv, OemFileConvertedBeforeCutting) {
    gt::queueAnswer(gui::IDYES);
    // In CP850 the umlaut is one byte, whereas the UTF-8 literal has two. The last argument of the
    // import tells it that the file is in the OEM code page.
    const std::string oemText = cp::fromUtf8("Kühler", cp::CodePage::CP850);
    ASSERT_TRUE(IMPORTORX(0, source("o.csv", "Kopf\r\nX1;" + oemText + ";A;St\r\n"), true));
    EXPECT_EQ(items("KURZTEXT"), (std::vector<std::string>{"'Kühler'"}));
    gt::queueAnswer(gui::IDYES);
    // The field length counts the OEM bytes: six for the word, plus 6, makes 12. The text must
    // come out whole, with the unit field behind it still found.
    const std::string quentaOem = quentaField("K0", "7") + quentaField("A1", oemText) + quentaField("A0", "m");
    ASSERT_TRUE(IMPORTIN(0, source("q.txt", "Kopf\r\n" + quentaOem + "\r\n"), true));
    EXPECT_EQ(items("KURZTEXT"), (std::vector<std::string>{"'Kühler'"}));
}

TEST_F(ArticleImportEnv, KelvorWithoutAColumnChangesNothing) {
    earlierImport();
    gt::queueAnswer(gui::IDOK);
    // The header lacks b2. The refusal comes before the question, hence one OK box and no Yes
    // answer in the queue.
    EXPECT_FALSE(IMPORTKELVOR(0, source("k.csv", "mn,me,b1\r\nK1,St,Eins\r\n"), false));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Unvollständiger Datensatz.\r\nEs müssen die Felder 'mn', 'me', 'b1' und 'b2' enthalten "
                              "sein."}));
    EXPECT_EQ(groups(), (std::vector<std::string>{"'01'|'alt'"}));
}

// A file that yields no article is told before the question and leaves the
// earlier import in place, in every format.
TEST_F(ArticleImportEnv, FileWithoutArticleIsToldAndChangesNothing) {
    // Has a text and a unit but no number, the counterpart of the line without "A0" above.
    const std::string noK0 = quentaField("A1", "Text") + quentaField("A0", "m");
    struct NoArticle {
        const char* name;
        ImportRoutine routine;
        std::string file, bytes;
    };
    const std::vector<NoArticle> cases = {
        {"Quenta, no line with K0", IMPORTIN, "q.txt", "Kopf\r\n" + noK0 + "\r\n"},
        {"Quenta, empty file", IMPORTIN, "e.txt", ""},
        {"Kelvor, header only", IMPORTKELVOR, "k.csv", "mn,me,b1,b2\r\n\r\n"},
        {"VELSK, header only", IMPORTVT, "v.txt", "Kopf\r\n"},
        {"ORX, lines of three fields", IMPORTORX, "o.csv", "Kopf\r\nX1;Eins;A\r\n"},
        {"ORX, only an article number too long", IMPORTORX, "l.csv", "Kopf\r\n1234567890123456;Lang;A;St\r\n"},
    };
    // Once is enough for all cases, because each of them must leave this row untouched for the
    // next.
    earlierImport();
    for (const NoArticle& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(c.routine(0, source(c.file, c.bytes), false));
        const auto texts = boxTexts();
        // One box means that the user wasn't asked to delete anything for a file that has nothing
        // to give.
        ASSERT_EQ(texts.size(), 1u);
        // Only the beginning is compared, which lets a case add details after the sentence.
        EXPECT_TRUE(texts[0].starts_with("Die Datei enthält keinen Artikel.")) << texts[0];
        EXPECT_EQ(groups(), (std::vector<std::string>{"'01'|'alt'"}));
    }
    // Wendrik: a catalogue of its three heading lines only.
    gt::reset();
    gt::setActive(true);
    gt::queueAnswer(gui::IDOK);
    // The text file has to exist, or the import would stop at the missing *.KTX and never get as
    // far as counting articles.
    testsupport::writeAll(root / "in" / "leer.KTX", "t1\r\nt2\r\nt3\r\nt4\r\n");
    EXPECT_FALSE(IMPORTWENDRIK(0, source("leer.KAT", "k1\r\nk2\r\nk3\r\n\r\n"), false));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Die Datei enthält keinen Artikel."}));
    EXPECT_EQ(groups(), (std::vector<std::string>{"'01'|'alt'"}));
}

TEST_F(ArticleImportEnv, NoToTheQuestionChangesNothing) {
    earlierImport();
    gt::queueAnswer(gui::IDNO);
    // The file itself is good and would yield one article, so the answer No is the sole reason for
    // the result false.
    EXPECT_FALSE(IMPORTORX(0, source("o.csv", "Kopf\r\nX1;Eins;A;St\r\n"), false));
    EXPECT_EQ(groups(), (std::vector<std::string>{"'01'|'alt'"}));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Anfage"));
}

// The database's indexes built on a disk that fills up, and with one I/O
// error, from each call on: where one cannot be built, a box names it and
// the reason (the import would end without a word).
TEST_F(ArticleImportEnv, AnIndexThatCannotBeBuiltIsSaid) {
    earlierImport();
    const std::string file = source("o.csv", "Kopf\r\nX1;Eins;A;St\r\n");
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        // Taken from the program's own function, so the test follows its wording for this error.
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        // The fault moves one file call further with each run. The loop ends at the first run that
        // finished before call n, where nothing was injected; 2000 is a limit against running on
        // without end.
        for (long n = 1; n < 2000; ++n) {
            // Each run on a whole database: a write that fails may cut it.
            for (const char* f : {"DI.DBF", "DI.DBT", "DI.NTX", "DIGR.DBF", "DIGR.NTX"}) stdfs::remove(master / f);
            // Built before the fault is armed, so its own file calls neither fail nor count
            // towards n.
            ASSERT_TRUE(createImportDatabase(master.string()));
            earlierImport();
            gt::reset();
            gt::setActive(true);
            gt::setFailureHandler([](const std::string&) {});
            gt::queueAnswer(gui::IDYES);
            // Forgets the failure of the run before, so that a reason named in a box can't stem
            // from it.
            fs::clearWriteFailure();
            // -1 makes all calls from n on fail, like a full disk; 1 fails that call alone, and
            // the ones after it work again.
            fs::failCalls(error, n, onwards ? -1 : 1);
            try {
                (void)IMPORTORX(0, file, false);
            } catch (const tamo::Error&) {
            }
            // Read before the fault is cleared, while the count still belongs to this run.
            // Recovery comes after clearing, since it needs working file calls itself.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            app::recoverTableSets(master.string());
            if (injected == 0) break;
            ++failed;
            const std::string boxes = testsupport::boxesSince(0);
            // Many calls fail at other files, and those runs are merely counted. The reason is
            // demanded only where a box names one of the two indexes.
            if (boxes.find("DI.NTX") != std::string::npos || boxes.find("DIGR.NTX") != std::string::npos) {
                ++indexBoxes;
                EXPECT_NE(boxes.find(reason), std::string::npos) << "call " << n << ": " << boxes;
            }
        }
        // Both lower limits keep the test from passing emptily, for instance if no fault reached
        // the import or no box ever named an index.
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

// The database emptied and filled on a disk that fills up, and with one I/O
// error, from each call on: after every failed run both tables with memo
// and indexes are byte for byte as before, and the box names the file and
// the reason.
TEST_F(ArticleImportEnv, AFailedWriteLeavesTheDatabaseAsItWas) {
    earlierImport();
    // Thirty articles, 100001 to 1000030, give the import enough writes to fail at. The price is
    // the tenth field, here with a decimal comma.
    const std::string file = source("v.txt", "Kopf\r\n" + many(
                                                              [](int i) {
                                                                  return "10000" + std::to_string(i) + "\t\tText " +
                                                                         std::to_string(i) + "\tZwei\t\t\t\t\t\t12,50";
                                                              },
                                                              30));
    // One complete import for the fault loop, which calls it again and again. It therefore resets
    // the driver and queues its own Yes each time, and hands back the result with the box texts.
    const auto run = [&] {
        gt::reset();
        gt::setActive(true);
        gt::setFailureHandler([](const std::string&) {});
        gt::queueAnswer(gui::IDYES);
        testsupport::RunAnswer a;
        a.ok = IMPORTVT(0, file, false);
        a.box = testsupport::boxesSince(0);
        return a;
    };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto c = testsupport::faultLoop(master.string(), error, onwards, run);
        testsupport::printFaultLoop("article import", error, c);
        // Makes sure that the loop really hit the import often; the zero counts below would mean
        // nothing without failed calls.
        EXPECT_GT(c.failedCalls, 20) << c.problems;
        EXPECT_EQ(c.mixed, 0) << c.problems;
        EXPECT_EQ(c.empty, 0) << c.problems;
        EXPECT_EQ(c.successes, 0) << c.problems;
        EXPECT_EQ(c.unnamed, 0) << c.problems;
    }
    EXPECT_EQ(groups(), (std::vector<std::string>{"'01'|'alt'"}));
}

TEST_F(ArticleImportEnv, MissingFileIsToldAndNothingChanges) {
    earlierImport();
    const std::string missing = (root / "in" / "fehlt.txt").string();
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(IMPORTIN(0, missing, false));
    // The box gives the full path, and it is the only one: the file is opened before the question
    // is asked.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Kann Austauschdatei " + missing + " nicht öffnen."}));
    EXPECT_EQ(groups(), (std::vector<std::string>{"'01'|'alt'"}));
}

TEST_F(ArticleImportEnv, OverlongArticleNumberIsLeftOutAndNamed) {
    // The answers are used in order: Yes for the question, OK for the notice about the number left
    // out.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    // One unusable article doesn't stop the import. It still returns true and takes over X2,
    // unlike the file above whose only article had such a number.
    ASSERT_TRUE(IMPORTORX(0, source("o.csv", "Kopf\r\n1234567890123456;Lang;A;St\r\nX2;Kurz;A;St\r\n"), false));
    EXPECT_EQ(items("MATCODE"), (std::vector<std::string>{"'X2'"}));
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_NE(gt::shownBoxes()[1].text.find("1234567890123456"), std::string::npos);
}

class WendrikImportEnv : public ArticleImportEnv {
protected:
    // The catalogue with `services` entries (a blank line after the first)
    // and the text file with one block of two lines per service.
    std::string catalogue(const stdfs::path& folder, const std::string& name, int services) {
        // The headings differ in length, three lines in the catalogue and four in the text file.
        // Skipping the wrong number in either would shift every text against its article.
        std::string kat = "k1\r\nk2\r\nk3\r\n", ktx = "t1\r\nt2\r\nt3\r\nt4\r\n";
        for (int i = 1; i <= services; ++i) {
            kat += "L" + std::to_string(i) + "   Leistung " + std::to_string(i) + "  \r\n";
            // The blank line must not count as a service. If it did, L2 would no longer get text
            // block 2.
            if (i == 1) kat += "   \r\n";
            // A block is an indented line and an empty one, closed by "*". With the title put in
            // front, the long text of service 1 becomes "Leistung 1\r\nText 1\r\n", the indent
            // gone and the empty line kept as the last break.
            ktx += "  Text " + std::to_string(i) + "\r\n\r\n*\r\n";
        }
        stdfs::path kat_path = folder / name;
        testsupport::writeAll(kat_path, kat);
        testsupport::writeAll(stdfs::path(kat_path).replace_extension(".KTX"), ktx);
        return kat_path.string();
    }
};

TEST_F(WendrikImportEnv, GroupsOfTwoHundredAndTextBlocks) {
    gt::queueAnswer(gui::IDYES);
    // 401 is one more than two full groups of 200, so the last service opens a third. The
    // lower-case ".kat" is accepted too.
    ASSERT_TRUE(IMPORTWENDRIK(0, catalogue(root / "in", "lt.kat", 401), false));
    EXPECT_EQ(groups(),
              (std::vector<std::string>{"'01'|'Leistungstexte Wendrik'", "'0101'|'Leistungstexte 1 - 200'",
                                        "'0102'|'Leistungstexte 201 - 400'", "'0103'|'Leistungstexte 401 - 600'"}));
    const auto got = items("GROZ,MATCODE,KURZTEXT,LANGTEXT");
    ASSERT_EQ(got.size(), 401u);
    EXPECT_EQ(got[0], "'0101'|'L1'|'Leistung 1'|'Leistung 1\\r\\nText 1\\r\\n'");
    EXPECT_EQ(got[1], "'0101'|'L2'|'Leistung 2'|'Leistung 2\\r\\nText 2\\r\\n'");
    EXPECT_EQ(got[199], "'0101'|'L200'|'Leistung 200'|'Leistung 200\\r\\nText 200\\r\\n'");
    // The first 13 characters are the group, the bar and the number: '0102'|'L201'.
    EXPECT_EQ(got[200].substr(0, 13), "'0102'|'L201'");
    EXPECT_EQ(got[400], "'0103'|'L401'|'Leistung 401'|'Leistung 401\\r\\nText 401\\r\\n'");
}

TEST_F(WendrikImportEnv, PathChecks) {
    // The text file is found by the last extension only: a folder named
    // "x.kat" neither makes a catalogue nor misleads the text file's name.
    const stdfs::path odd = root / "in" / "x.kat";
    const std::string kat = catalogue(odd, "lt.kat", 1);
    gt::queueAnswer(gui::IDYES);
    ASSERT_TRUE(IMPORTWENDRIK(0, kat, false));
    EXPECT_EQ(items("MATCODE,LANGTEXT"), (std::vector<std::string>{"'L1'|'Leistung 1\\r\\nText 1\\r\\n'"}));

    gt::reset();
    gt::setActive(true);
    // One OK for each of the three refusals below.
    for (int i = 0; i < 3; ++i) gt::queueAnswer(gui::IDOK);
    // This file exists and lies in a folder called "x.kat", but its own extension is KTX, so it is
    // refused as not being a catalogue.
    const std::string notKat = (odd / "lt.KTX").string();
    EXPECT_FALSE(IMPORTWENDRIK(0, notKat, false));
    const std::string noText = catalogue(root / "in", "ohne.KAT", 1);
    // With the text file gone, the catalogue alone passes the extension check and fails at the
    // next one.
    stdfs::remove(stdfs::path(noText).replace_extension(".KTX"));
    EXPECT_FALSE(IMPORTWENDRIK(0, noText, false));
    const std::string unreadable = (root / "in" / "dir.KAT").string();
    // A folder with the name of a catalogue, and a matching text file beside it, passes both name
    // checks and fails only when it is opened for reading.
    stdfs::create_directories(unreadable);
    testsupport::writeAll(root / "in" / "dir.KTX", "x\r\n");
    EXPECT_FALSE(IMPORTWENDRIK(0, unreadable, false));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Keine *.KAT-Datei gewählt.", "Zugehörige *.KTX-Datei nicht gefunden.",
                                        "Kann Austauschdatei " + unreadable + " nicht öffnen."}));
    // The article of the successful import at the start is still there, so none of the refusals
    // emptied the database.
    EXPECT_EQ(items("MATCODE").size(), 1u);
}

}  // namespace

namespace {

TEST_F(ArticleImportEnv, VelskPriceAndUnit) {
    gt::queueAnswer(gui::IDYES);
    // The price is the tenth tab-separated field and stands in quotes, which have to go before it
    // is turned into a number. The file has no unit field filled, yet the item gets 'Stk'.
    ASSERT_TRUE(IMPORTVT(0, source("v.txt", "Kopf\r\n1111.2222\tx\tK\tx\tx\tx\tx\tx\tx\t\"1234.56\"\r\n"), false));
    EXPECT_EQ(items("EP,EINHEIT"), (std::vector<std::string>{"1234.56|'Stk'"}));
}

}  // namespace

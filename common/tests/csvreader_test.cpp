// The separated-text reader: quoting as spreadsheets and scripts write it,
// line ends and marks, the character set the caller takes, and the files it
// refuses.
#include "common/csvreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tamo::common::CsvCharset;
using tamo::common::CsvFile;
using tamo::common::CsvOptions;
using tamo::common::readCsv;

namespace {

// "line:cell|cell" per row, a quoted cell in [ ], an empty row as "line:-".
std::vector<std::string> shown(const CsvFile& f) {
    // One string per row lets a single comparison check line numbers, cells, quoting and row
    // count, and prints both sides when it fails.
    std::vector<std::string> out;
    for (const auto& r : f.rows) {
        std::string s = std::to_string(r.line) + ":";
        // Also true for a row whose cells are all blank, as the expected "3:-" for " ; " shows, so
        // this form does not tell how many cells there were.
        if (r.empty()) {
            out.push_back(s + "-");
            continue;
        }
        for (std::size_t i = 0; i < r.cells.size(); ++i)
            s += (i ? "|" : "") + (r.quoted[i] ? "[" + r.cells[i] + "]" : r.cells[i]);
        out.push_back(s);
    }
    return out;
}

using Rows = std::vector<std::string>;

TEST(CsvReader, ReadsRowsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* name;
        std::string bytes;
        char separator;
        Rows rows;
    };
    // A CR LF inside quotes is expected as a plain LF in the cell. Text behind a closing quote
    // joins the same cell, which still counts as quoted.
    const std::vector<Case> cases = {
        {"plain", "a;b;c\r\n", ';', {"1:a|b|c"}},
        {"empty cells kept", "a;;c;\n", ';', {"1:a||c|"}},
        {"separator in quotes", "I;;\"Dose; Unterputz\";x\r\n", ';', {"1:I||[Dose; Unterputz]|x"}},
        {"doubled quotes", "\"5\"\" Rohr\",\"\"\"Nord\"\"\"\n", ',', {"1:[5\" Rohr]|[\"Nord\"]"}},
        {"quote inside an unquoted cell", "5\" Rohr,x\n", ',', {"1:5\" Rohr|x"}},
        {"line break in quotes", "\"Zeile 1\r\nZeile 2\",b\r\nc,d\r\n", ',', {"1:[Zeile 1\nZeile 2]|b", "3:c|d"}},
        {"empty quoted cell", "\"\",a\n", ',', {"1:[]|a"}},
        {"rows of empty cells", ";;;;\r\n\r\n ; \r\nx\r\n", ';', {"1:-", "2:-", "3:-", "4:x"}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\r\n",
         ',',
         {"1:a|b"}},
        {"last line unended", "a\nb", ',', {"1:a", "2:b"}},
        {"other separator is text", "a;b,c\n", ',', {"1:a;b|c"}},
        {"text after a closing quote", "\"ab\"cd,e\n", ',', {"1:[abcd]|e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvFile f = readCsv(c.bytes, CsvOptions{c.separator, CsvCharset::Utf8ElseCp1252});
        // The reason is read only when the check fails, that is when there is a fault to read it
        // from.
        ASSERT_FALSE(f.fault) << f.fault->reason;
        EXPECT_EQ(shown(f), c.rows);
    }
}

TEST(CsvReader, KeepsTheRowsTextAndWhereItStands) {
    const CsvFile f = readCsv("h\r\n\"a,\r\nb\",c\r\nd", CsvOptions{',', CsvCharset::Utf8});
    ASSERT_EQ(f.rows.size(), 3u);
    // The row's text keeps its quotes and the original CR LF, but not the break that ends the row.
    EXPECT_EQ(f.rows[1].text, "\"a,\r\nb\",c");
    EXPECT_EQ(f.rows[1].line, 2);
    EXPECT_EQ(f.rows[1].lines, 2);
    EXPECT_EQ(f.rows[2].line, 4);
    EXPECT_FALSE(f.lastLineEnded);
    EXPECT_FALSE(f.byteOrderMark);
    EXPECT_TRUE(readCsv("\xEF\xBB\xBFx\n", {}).byteOrderMark);
}

TEST(CsvReader, TakesTheCharacterSetTheCallerSays) {
    struct Case {
        const char* name;
        std::string bytes;
        CsvCharset charset;
        std::string cell;  // the first cell; empty when refused
    };
    // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
    // one.
    const std::string windows =
        "Gr\xF6\xDF"
        "e";  // "Größe" in the Windows set
    // A byte-order mark overrules the set the caller names; without one, Cp1252 is applied even to
    // bytes that are valid UTF-8, so one "ä" becomes two characters.
    const std::vector<Case> cases = {
        {"UTF-8 taken as UTF-8", "Größe\n", CsvCharset::Utf8, "Größe"},
        {"Windows set taken as such", windows + "\n", CsvCharset::Cp1252, "Größe"},
        {"UTF-8 read as the Windows set when so asked", "\xC3\xA4\n", CsvCharset::Cp1252, "Ã¤"},
        {"either: UTF-8", "Größe\n", CsvCharset::Utf8ElseCp1252, "Größe"},
        {"either: Windows set", windows + "\n", CsvCharset::Utf8ElseCp1252, "Größe"},
        {"mark wins over the Windows set",
         "\xEF\xBB\xBF"
         "Größe\n",
         CsvCharset::Cp1252, "Größe"},
        {"Windows set refused where UTF-8 is asked", "ok\n" + windows + "\n", CsvCharset::Utf8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvFile f = readCsv(c.bytes, CsvOptions{';', c.charset});
        if (c.cell.empty()) {
            ASSERT_TRUE(f.fault);
            EXPECT_EQ(f.fault->line, 2);
            EXPECT_EQ(f.fault->reason, "Die Datei ist nicht in UTF-8 gespeichert.");
            continue;
        }
        ASSERT_FALSE(f.fault) << f.fault->reason;
        ASSERT_FALSE(f.rows.empty());
        // at() throws on a row without cells, which fails the test instead of reading past the
        // end.
        EXPECT_EQ(f.rows[0].cells.at(0), c.cell);
    }
}

TEST(CsvReader, RefusesWhatIsNoTextWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        long line;
        std::string reason;
    };
    // The length is given because the text holds NULs, at which a plain literal would end: two
    // bytes of mark and five characters of two bytes make 12.
    const std::string utf16 = std::string(
        "\xFF\xFE"
        "a\0;\0b\0\r\0\n\0",
        12);
    // Seven characters of two bytes. Every second byte is NUL, and the case expects that to be
    // enough without a mark.
    const std::string utf16NoMark = std::string("a\0;\0b\0;\0c\0\r\0\n\0", 14);
    // In the binary case control characters stand before the first NUL, yet the NUL is the
    // expected reason. An unclosed quote is reported at the line where it opens, here 2, not where
    // the text ends.
    const std::vector<Case> cases = {
        {"nothing", "", 0, "Die Datei ist leer."},
        {"blank lines", " \r\n\r\n", 0, "Die Datei ist leer."},
        {"only a mark", "\xEF\xBB\xBF", 0, "Die Datei ist leer."},
        {"UTF-16 with mark", utf16, 0, "UTF-16"},
        {"UTF-16 without mark", utf16NoMark, 0, "UTF-16"},
        {"binary", "a;b\r\n" + std::string("PK\x03\x04\0\0\x14\0", 8) + std::string(40, 'x'), 2, "NUL-Zeichen"},
        // NULs on both sides of the pairs: binary, not UTF-16
        {"NULs on both sides", std::string("a\0\0\0", 4), 1, "NUL-Zeichen"},
        {"control character", "a\r\nb\x1B[0m\r\n", 2, "Steuerzeichen"},
        {"bare CR", "a\rb\n", 1, "Steuerzeichen"},
        {"quote never closed", "a\n\"b;c\nd\n", 2, "Ein Anführungszeichen wird nicht geschlossen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvFile f = readCsv(c.bytes, CsvOptions{';', CsvCharset::Utf8ElseCp1252});
        ASSERT_TRUE(f.fault);
        EXPECT_EQ(f.fault->line, c.line);
        // Several cases give only a telling part of the message, so it is searched for and not
        // compared whole.
        EXPECT_NE(f.fault->reason.find(c.reason), std::string::npos) << f.fault->reason;
        // A refused file hands out no rows, not even the good ones before the fault.
        EXPECT_TRUE(f.rows.empty());
    }
}

}  // namespace

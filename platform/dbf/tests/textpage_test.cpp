// The code page of a table without a mark, told by its umlaut bytes: the
// Windows set only where it is plain, the OEM set otherwise.
#include "platform/dbf/textpage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/dbf/tests/test_util.h"

using namespace tamo;
using namespace tamo::dbf;
using tamo::dbf::testing::TempDir;

namespace {

// Clears the language byte, as a writer without code-page marks leaves it.
void unmark(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(29);
    f.put('\0');
}

// Texts as the bytes stored on disk.
struct Row {
    std::string text, memo;
    bool deleted = false;
};

// A table of a text, a memo and a number field holding the rows' bytes as
// they are, its mark cleared.
std::string unmarkedTable(const TempDir& dir, const std::vector<Row>& rows) {
    std::string path = dir / "IN.DBF";
    {
        // Every byte has its own character in cp1252: the bytes go to disk unchanged.
        const auto bytes = [](const std::string& raw) { return cp::toUtf8(raw, CodePage::CP1252); };
        Table t;
        EXPECT_TRUE(t.create(path, {{"NAME", 'C', 20, 0}, {"NOTE", 'M', 10, 0}, {"N", 'N', 5, 0}}, Share::Exclusive,
                             CodePage::CP1252));
        for (const Row& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("NAME", bytes(r.text)));
            if (!r.memo.empty()) {
                EXPECT_TRUE(t.putMemo("NOTE", bytes(r.memo)));
            }
            EXPECT_TRUE(t.putNumber("N", 228));  // 0xE4 as a number is no text
            if (r.deleted) {
                EXPECT_TRUE(t.deleteRecord());
            }
        }
    }
    unmark(path);
    return path;
}

TEST(UnmarkedTablePage, TheUmlautBytesDecide) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        CodePage page;
        PageEvidence evidence;
    };
    const std::vector<Case> cases{
        {"Windows umlauts in a text", {{"Sch\xFCtz", ""}, {"Kabel", ""}}, CodePage::CP1252, PageEvidence::Ansi},
        {"Windows umlauts only in a memo",
         {{"Kabel",
           "Gr\xF6\xDF"
           "e \xC4\xD6\xDC \xE4"}},
         CodePage::CP1252,
         PageEvidence::Ansi},
        {"OEM umlauts",
         {{"Sch\x81tz",
           "Ma\xE1"
           "e \x84\x94\x8E\x99\x9A"}},
         CodePage::CP850,
         PageEvidence::Oem},
        {"both sets", {{"Sch\xFCtz", ""}, {"T\x81r", ""}}, CodePage::CP850, PageEvidence::Mixed},
        {"no umlaut, only squares and micro signs",
         {{"m\xB2 Kabel",
           "10 \xB5"
           "F"}},
         CodePage::CP850,
         PageEvidence::NoUmlauts},
        {"an umlaut only in a deleted record",
         {{"Kabel", ""}, {"T\xFCr", "", true}},
         CodePage::CP850,
         PageEvidence::NoUmlauts},
        {"empty table", {}, CodePage::CP850, PageEvidence::NoUmlauts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const PageChoice choice = chooseTextPage(unmarkedTable(dir, c.rows));
        EXPECT_EQ(choice.page, c.page);
        EXPECT_EQ(choice.evidence, c.evidence);
    }
}

TEST(UnmarkedTablePage, AMarkedTableKeepsItsMarkWhateverItsBytes) {
    TempDir dir;
    const std::string path = dir / "IN.DBF";
    {
        Table t;
        ASSERT_TRUE(t.create(path, {{"NAME", 'C', 20, 0}}, Share::Exclusive, CodePage::CP850));
        ASSERT_TRUE(t.appendBlank());
        // Windows bytes in an OEM-marked table: the mark still wins.
        ASSERT_TRUE(t.putString("NAME", "Tür"));
    }
    {
        Table t;
        ASSERT_TRUE(t.open(path, Share::Exclusive, CodePage::CP1252));
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.putString("NAME", "Tür"));
        ASSERT_TRUE(t.commit());
    }
    const PageChoice choice = chooseTextPage(path);
    EXPECT_EQ(choice.evidence, PageEvidence::Marked);
    EXPECT_EQ(choice.page, CodePage::CP850);
    Table t;
    ASSERT_TRUE(t.open(path));
    EXPECT_FALSE(t.takeUnmarkedAs(CodePage::CP1252));
    EXPECT_EQ(t.codePage(), CodePage::CP850);
}

TEST(UnmarkedTablePage, TheChosenPageReadsTheTextsRight) {
    TempDir dir;
    const std::string path = unmarkedTable(dir, {{"Sch\xFCtz m\xB2",
                                                  "Gr\xF6\xDF"
                                                  "e \xC4\xD6\xDC \xDF"}});
    Table t;
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.codePage(), CodePage::CP850);  // as every unmarked table opens
    ASSERT_TRUE(t.takeUnmarkedAs(chooseTextPage(path).page));
    ASSERT_TRUE(t.goTop());
    EXPECT_EQ(t.getString("NAME", true), "Schütz m²");
    EXPECT_EQ(t.getMemo("NOTE"), "Größe ÄÖÜ ß");
    EXPECT_EQ(t.rawMemo("NOTE"),
              "Gr\xF6\xDF"
              "e \xC4\xD6\xDC \xDF");
}

TEST(UnmarkedTablePage, ATableThatCannotBeReadIsUnclear) {
    TempDir dir;
    EXPECT_EQ(chooseTextPage(dir / "MISSING.DBF").evidence, PageEvidence::Unreadable);
    const std::string path = unmarkedTable(dir, {{"T\xFCr",
                                                  "Gr\xF6\xDF"
                                                  "e"}});
    std::filesystem::resize_file(dir / "IN.DBT", 0);  // the memo's text is gone
    const PageChoice choice = chooseTextPage(path);
    EXPECT_EQ(choice.evidence, PageEvidence::Unreadable);
    EXPECT_EQ(choice.page, kUnmarkedCodePage);
}

}  // namespace

// Texts that must read back exactly as written (paths): the exact put refuses
// what the table's code page or the field's width cannot hold, and leaves the
// record as it was.
#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf::testing {
namespace {

// Each case gets a row that already holds a committed value, tries one text on it, then closes and
// reopens the table, so the last check reads what reached the file and not what the handle still
// had in memory.
TEST(PutStringExact, StoresWhatThePageHoldsAndRefusesTheRest) {
    struct Case {
        CodePage page;
        const char* text;
        bool stored;
        // None exactly where stored is true; exactRefusal is checked against it in both outcomes,
        // the handle's own cause only after a refusal.
        Cause cause;
    };
    // PPATH is 12 wide below, so these two sit on either side of the limit: 12 characters fill the
    // field, 13 are one too many.
    const std::string longest(12, 'x');
    const std::string tooLong(13, 'x');
    const Case cases[] = {
        {CodePage::CP1252, "/home/Köln", true, Cause::None},
        {CodePage::CP850, "/home/Köln", true, Cause::None},
        {CodePage::CP437, "/home/Köln", true, Cause::None},
        {CodePage::CP1252, "C:\\€", true, Cause::None},
        {CodePage::CP850, "C:\\€", false, Cause::NotInCodePage},
        {CodePage::CP437, "C:\\€", false, Cause::NotInCodePage},
        {CodePage::CP1252, "/Łódź", false, Cause::NotInCodePage},
        {CodePage::CP850, "/Łódź", false, Cause::NotInCodePage},
        {CodePage::CP437, "/Łódź", false, Cause::NotInCodePage},
        {CodePage::CP1252, "/a/\xF0\x9F\x93\x81", false, Cause::NotInCodePage},
        {CodePage::CP1252, "/a/\xFF", false, Cause::NotInCodePage},  // no UTF-8
        {CodePage::CP1252, longest.c_str(), true, Cause::None},
        {CodePage::CP1252, tooLong.c_str(), false, Cause::TooLong},
        // One byte each in the page: twelve characters fit however long in UTF-8.
        {CodePage::CP850, "ÄÖÜäöüßÄÖÜäö", true, Cause::None},
        {CodePage::CP850, "ÄÖÜäöüßÄÖÜäöü", false, Cause::TooLong},
        {CodePage::CP1252, "", true, Cause::None},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + cp::pageNumber(c.page));
        // Declared inside the loop: the handle is gone before the next case creates the same P.DBF
        // again, and no status or cause carries over.
        Table t;
        ASSERT_TRUE(t.create(dir / "P.DBF", {{"PPATH", 'C', 12, 0}, {"N", 'N', 3, 0}}, Share::Exclusive, c.page));
        ASSERT_TRUE(t.appendBlank());
        // Committed first, so a refused text has an earlier value to leave standing.
        ASSERT_TRUE(t.putString("PPATH", "/old"));
        ASSERT_TRUE(t.commit());
        EXPECT_EQ(t.exactRefusal("PPATH", c.text), c.cause);
        EXPECT_EQ(t.putStringExact("PPATH", c.text), c.stored);
        if (!c.stored) {
            EXPECT_EQ(t.status(), Status::BadValue);
            EXPECT_EQ(t.cause(), c.cause);
            EXPECT_NE(t.lastError().find("PPATH"), std::string::npos) << t.lastError();
        }
        // Runs after a refusal too: had the refused put left anything in the record, this would
        // write it and the check for "/old" would fail.
        ASSERT_TRUE(t.commit());
        t.close();
        ASSERT_TRUE(t.open(dir / "P.DBF"));
        ASSERT_TRUE(t.goTop());
        // The empty text counts as stored, so it must read back as "" and not as "/old".
        EXPECT_EQ(t.getString("PPATH", true), c.stored ? std::string(c.text) : std::string("/old"));
    }
}

TEST(PutStringExact, NamesTheCharacterAndTheWidth) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "P.DBF", {{"PPATH", 'C', 8, 0}}, Share::Exclusive, CodePage::CP1252));
    ASSERT_TRUE(t.appendBlank());
    // Five characters fit the width of 8, so only the page can refuse; Ł (U+0141) is the first one
    // that 1252 lacks.
    EXPECT_FALSE(t.putStringExact(1, "/Łódź"));
    EXPECT_NE(t.lastError().find("U+0141"), std::string::npos) << t.lastError();
    EXPECT_NE(t.lastError().find("1252"), std::string::npos) << t.lastError();
    EXPECT_FALSE(t.putStringExact(1, "/home/abc"));
    EXPECT_NE(t.lastError().find("9 characters, field width 8"), std::string::npos) << t.lastError();
}

TEST(PutStringExact, MemoTakesAnyLengthButNotAMissingCharacter) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "M.DBF", {{"ID", 'N', 3, 0}, {"FILES", 'M', 10, 0}}, Share::Exclusive, CodePage::CP850));
    ASSERT_TRUE(t.appendBlank());
    const std::string many(600, 'p');
    // 606 characters against a declared width of 10: the width does not limit a memo.
    ASSERT_TRUE(t.putStringExact("FILES", "/Köln/" + many));
    // Refused between the good put and the commit, which must still write the first text.
    EXPECT_FALSE(t.putStringExact("FILES", "/Łódź"));
    EXPECT_EQ(t.cause(), Cause::NotInCodePage);
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(t.getMemo("FILES"), "/Köln/" + many);
}

TEST(PutStringExact, RefusesOtherFieldsAndAReadOnlyHandle) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "P.DBF", {{"PPATH", 'C', 8, 0}, {"N", 'N', 3, 0}}));
    ASSERT_TRUE(t.appendBlank());
    EXPECT_FALSE(t.putStringExact("N", "1"));
    EXPECT_EQ(t.status(), Status::BadField);
    EXPECT_FALSE(t.putStringExact("NOSUCH", "x"));
    ASSERT_TRUE(t.commit());
    t.close();
    ASSERT_TRUE(t.open(dir / "P.DBF", Share::Shared, std::nullopt, true));
    ASSERT_TRUE(t.goTop());
    // Short plain ASCII on an existing record, so only the read-only open is left as a reason to
    // refuse.
    EXPECT_FALSE(t.putStringExact("PPATH", "/a"));
}

}  // namespace
}  // namespace tamo::dbf::testing

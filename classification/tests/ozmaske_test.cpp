/*
 * Checks how OZMASKE splits a mask text into title levels, position places and index places, and
 * how it then converts, builds and counts OZs. Most tests use 1122PPPPI: two levels of two digits,
 * four position places and one index place. The internal form has fixed widths and blanks for what
 * is absent, while the external form has dots between its parts. Failures come back as values: a
 * return code on the mask, an empty string or 0 from the conversions and counting. The project
 * folder and the lead zero switch belong to the whole process, so the fixture sets them before
 * each test and sets them back after it.
 */
#include "classification/ozmaske.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "testsupport/testsupport.h"

namespace tamo::classification {
namespace {

namespace sfs = std::filesystem;

// Every test runs in its own project folder (no KX.INI unless written) with lead zeros off.
class OzMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("ozmask");
        dir_ = folder_->path();
        // The old folder must be read before it is replaced, or TearDown could not bring it back.
        oldProject_ = app::currentProjectDirectory();
        app::setCurrentProjectDirectory(dir_.string());
        setOzLead0(false);
    }
    void TearDown() override {
        // The project folder is switched back before the temporary one is removed, so that it does
        // not point to a deleted folder.
        app::setCurrentProjectDirectory(oldProject_);
        resetOzLead0();
        folder_.reset();
    }
    // Call this before building the mask, whose constructor already applies the length limit. The
    // stream is a temporary and closes at the end of the statement, so the text is on disk by
    // then.
    void writeKxIni(const std::string& text) { std::ofstream(dir_ / "KX.INI") << text; }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::string oldProject_;
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Internal OZs are filled with blanks to 20 characters. The text must not be longer than that,
// since the subtraction is unsigned and would wrap round.
std::string pad20(const std::string& s) { return s + blanks(20 - s.size()); }

TEST_F(OzMaskTest, MaskValidityAndNormalForm) {
    struct Case {
        const char* mask;
        int rc;
        const char* normal;
        std::vector<int> levels;
        int pos, index;
    };
    // The normal form trims blanks, uses capitals and numbers the levels from 1 in order, so
    // 1133PP becomes 1122PP. A digit behind the position places is dropped, as in 1P1. A valid
    // mask needs at least one level and one position place. The mask of 14 characters is too long,
    // yet its parts are still counted.
    const std::vector<Case> cases = {
        {"1122PPPPI", 0, "1122PPPPI", {2, 2}, 4, 1},
        {" 2211ppi ", 0, "1122PPI", {2, 2}, 2, 1},
        {"1P1", 0, "1P", {1}, 1, 0},
        {"11pppp", 0, "11PPPP", {2}, 4, 0},
        {"1133PP", 0, "1122PP", {2, 2}, 2, 0},
        {"1122", -1, "1122", {}, 0, 0},  // fails before the levels are counted
        {"PPPP", -1, "PPPP", {}, 4, 0},
        {"11223344PPPPII", -1, "11223344PPPPII", {2, 2, 2, 2}, 4, 2},
        {"112233PPP", 0, "112233PPP", {2, 2, 2}, 3, 0},  // exactly the maximum length
    };
    for (const auto& c : cases) {
        OZMASKE m(c.mask);
        EXPECT_EQ(m._XSIRC, c.rc) << c.mask;
        EXPECT_EQ(m.COZMASKE(), c.normal) << c.mask;
        EXPECT_EQ(m.AOZMASKE().levels, c.levels) << c.mask;
        EXPECT_EQ(m.AOZMASKE().position, c.pos) << c.mask;
        EXPECT_EQ(m.AOZMASKE().index, c.index) << c.mask;
    }
    OZMASKE m("1122PPPPI");
    EXPECT_EQ(m.STUFIG(), 2);
    EXPECT_EQ(m.SITITELSIZE(), 4);
    // Title and position together: 4 + 4 = 8.
    EXPECT_EQ(m.SIZEWITHOUTINDEX(), 8);
    EXPECT_TRUE(m.HASINDEX());
}

TEST_F(OzMaskTest, MaximumLengthFromProjectKxIni) {
    writeKxIni("[DATABASE]\r\nOZLENGTH=14\r\n");
    // The same mask fails in the table above. Its 8 + 4 + 2 = 14 places now just reach the limit
    // from KX.INI.
    OZMASKE m("11223344PPPPII");
    EXPECT_EQ(m._XSIRC, 0);
    EXPECT_EQ(m.maximumLength(), 14);
}

// A part of more than 18 digits does not fit the whole numbers the OZ is
// counted in: the mask is refused with its message and keeps no parts.
TEST_F(OzMaskTest, APartBeyondEighteenDigitsIsRefused) {
    // The limit of 60 is well above the longest mask below, so only the width of a single part can
    // cause a refusal.
    writeKxIni("[DATABASE]\r\nOZLENGTH=60\r\n");
    struct Case {
        std::string mask;
        bool refused;
    };
    // The limit holds for levels, position and index alike: 18 places pass, 19 do not. Eighteen
    // nines fit a signed 64-bit integer, nineteen do not.
    const std::vector<Case> cases = {
        {std::string(18, '1') + "PPPP", false},  {std::string(19, '1') + "PPPP", true},
        {"11" + std::string(20, 'P'), true},     {"11" + std::string(18, 'P') + "I", false},
        {"11PPPP" + std::string(19, 'I'), true}, {"1122" + std::string(25, '3') + "PP", true},
    };
    for (const Case& c : cases) {
        OZMASKE m(c.mask);
        EXPECT_EQ(m._XSIRC, c.refused ? -1 : 0) << c.mask;
        EXPECT_EQ(m._XCERRMSG, c.refused ? OZMASKE::kPartTooLong : "") << c.mask;
        if (!c.refused) continue;
        EXPECT_EQ(m.STUFIG(), 0) << c.mask;
        EXPECT_TRUE(m.AOZMASKE().levels.empty()) << c.mask;
        EXPECT_EQ(m.AOZMASKE().position, 0) << c.mask;
        // Conversions with the refused mask stay within range.
        EXPECT_EQ(m.OZINTERN2EXTERN(std::string(30, '9')), "0") << c.mask;
    }
    // A typed part longer than any field is refused, not cut.
    OZMASKE m("1122PPPPI");
    EXPECT_TRUE(m.OZEXTERN2INTERN("1.2." + std::string(25, '9')).empty());
}

// Each part of a dotted OZ must fit its place in the mask: a digit too many
// would otherwise become another position (3.1.12345 as 3.1.1234 index 5).
TEST_F(OzMaskTest, APartWiderThanItsPlaceIsRefused) {
    OZMASKE m("1122PPPPI");
    // Shorter parts are filled with zeros on the left, so 3.1.1234 starts with 0301. Zeros that
    // are typed count towards the width: 0012 just fits four places, 100 does not fit two. The
    // index is held to its single place in the same way.
    const struct {
        std::string dotted, internal;  // empty: refused
    } cases[] = {
        {"3.1.1234", pad20("03011234")},
        {"3.1.1234.5", pad20("030112345")},
        {"03.01.0012", pad20("03010012")},
        {"3.1.12345", ""},
        {"3.1.12345.6", ""},
        {"3.1." + std::string(5000, '1'), ""},
        {"123.1.12", ""},
        {"3.100.12", ""},
        {"3.1.12.AB", ""},
    };
    // The message is cut to 20 characters because one case has a part of 5000 digits.
    for (const auto& c : cases) EXPECT_EQ(m.OZEXTERN2INTERN(c.dotted), c.internal) << c.dotted.substr(0, 20);
}

// Without an index place a dotted OZ has exactly one part a level and the
// position: one more or one less is refused.
TEST_F(OzMaskTest, AMaskWithoutIndexTakesExactlyItsParts) {
    OZMASKE m("112233PPP");
    ASSERT_FALSE(m.HASINDEX());
    const struct {
        std::string dotted, internal;  // empty: refused
    } cases[] = {
        {"1.2.3.45", pad20("010203045")},
        {"1.2.3.45.6", ""},
        {"1.2.3", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(m.OZEXTERN2INTERN(c.dotted), c.internal) << c.dotted;
}

TEST_F(OzMaskTest, DottedAndInternalForms) {
    OZMASKE m("1122PPPPI");
    EXPECT_EQ(m.OZINTERN2EXTERN("01020012A"), " 1. 2.  12.A");
    // A blank level prints as 0 at the width of its part. An empty OZ, on the next line, prints
    // the position alone, without any levels.
    EXPECT_EQ(m.OZINTERN2EXTERN(pad20("01  0012")), " 1. 0.  12");
    EXPECT_EQ(m.OZINTERN2EXTERN(""), "   0");
    EXPECT_EQ(m.OZEXTERN2INTERN("1.2.12.A"), pad20("01020012A"));
    EXPECT_EQ(m.OZEXTERN2INTERN(" 1. 2.  12"), pad20("01020012"));
    EXPECT_EQ(m.OZEXTERN2INTERN("1.2"), "");
    EXPECT_EQ(m.OZEXTERN2INTERN("1.2.12.A.B"), "");
    EXPECT_EQ(m.OZEXTERN2INTERN(""), "");
    // Levels typed as 0 become blanks, meaning no title at that level. The second argument keeps
    // them as zeros instead.
    EXPECT_EQ(m.OZEXTERN2INTERN("0.0.12"), pad20("    0012"));
    EXPECT_EQ(m.OZEXTERN2INTERN("0.0.12", true), pad20("00000012"));
    EXPECT_EQ(m.TITELOZINTERN2EXTERN("0102"), " 1. 2");
    EXPECT_EQ(m.TITELOZINTERN2EXTERN("01"), " 1");
    EXPECT_EQ(m.TITELOZINTERN2EXTERN(""), "");
    // Refused are a first level of 0, a part wider than its level, a letter, and more parts than
    // the mask has levels.
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{{"1.2", "0102"},
                                                                                  {"01.02", "0102"},
                                                                                  {"0.1", ""},
                                                                                  {"1.123", ""},
                                                                                  {"1.a", ""},
                                                                                  {"1.2.3", ""},
                                                                                  {"", ""},
                                                                                  {"0", ""}})
        EXPECT_EQ(m.TITELOZEXTERN2INTERN(in), out) << in;
    // A 0 at the end means that the deeper level is absent, so the title stops at level 2.
    EXPECT_EQ(OZMASKE("112233PPP").TITELOZEXTERN2INTERN("1.2.0"), "0102");
    EXPECT_EQ(m.EXTRACTTITELFROMOZ(pad20("01  0012")), "01");
    EXPECT_EQ(m.EXTRACTOZ1FROMOZ("01020012A"), "01");
    EXPECT_EQ(m.EXTRACTPOSFROMOZ("01020012A"), "0012");
    EXPECT_EQ(m.EXTRACTINDEXFROMOZ("01020012A"), "A");
    // An OZ starting with V has a title of two characters whatever the mask says, so its position
    // starts at the third character and not the fifth.
    EXPECT_EQ(m.EXTRACTPOSFROMOZ("V10003"), "0003");
    EXPECT_EQ(OZMASKE::POSOZINTERN2EXTERN("0012"), "12");
    EXPECT_EQ(OZMASKE::POSOZINTERN2EXTERN("    "), "0");
    EXPECT_TRUE(OZMASKE::ISVROZ("V1"));
    EXPECT_FALSE(OZMASKE::ISVROZ("01"));
}

TEST_F(OzMaskTest, LeadZeroSwitch) {
    setOzLead0(true);
    OZMASKE m("1122PPPPI");
    EXPECT_EQ(m.OZINTERN2EXTERN("01020012A"), "01.02.0012.A");
    // The switch also fills the bare position of an empty OZ with zeros, where blanks stand
    // without it.
    EXPECT_EQ(m.OZINTERN2EXTERN(""), "0000");
    EXPECT_EQ(m.TITELOZINTERN2EXTERN("0102"), "01.02");
}

TEST_F(OzMaskTest, DisplayPrintAndKeyboardForms) {
    OZMASKE m("1122PPPPI");
    EXPECT_EQ(m.OZINTERN2DSP("01020012A", "UB 01", "003"), " 1. 2.  12.A, UB 01, 003");
    // Five blanks and 000 mean that nothing is given, so no commas are added.
    EXPECT_EQ(m.OZINTERN2DSP("01020012A", "     ", "000"), " 1. 2.  12.A");
    EXPECT_EQ(OZMASKE::BUILDPOSART("A", "E"), "[AE]");
    // N marks an absent kind and is left out; with two of them even the brackets go.
    EXPECT_EQ(OZMASKE::BUILDPOSART("N", "E"), "[E]");
    EXPECT_EQ(OZMASKE::BUILDPOSART("N", "N"), "");
    EXPECT_EQ(m.OZINTERN2PRINT({"01020012A", "     ", "000", "A", "E"}), " 1. 2.  12.A [AE]");

    // Dashes separate the OZ from up to two numbers. A 0 in the first gives LB 00, another number
    // such as 3 gives UB 03. Without a dash the field is five blanks, and a missing last number
    // becomes 000.
    EXPECT_TRUE(m.ANALYZEKEYBOARDINPUT("1.2.12-0-5"));
    EXPECT_EQ(m._XCKI_LBUB, "LB 00");
    EXPECT_EQ(m._XCKI_UPOS, "005");
    EXPECT_TRUE(m.ANALYZEKEYBOARDINPUT("1.2.12-3"));
    EXPECT_EQ(m._XCKI_LBUB, "UB 03");
    EXPECT_EQ(m._XCKI_UPOS, "000");
    EXPECT_TRUE(m.ANALYZEKEYBOARDINPUT("1.2.12"));
    EXPECT_EQ(m._XCKI_LBUB, "     ");
    EXPECT_EQ(m._XCKI_OZ, pad20("01020012"));
    EXPECT_FALSE(m.ANALYZEKEYBOARDINPUT(""));
    EXPECT_FALSE(m.ANALYZEKEYBOARDINPUT("1-2-3-4-5"));

    // What BUILDKEYBOARDSTRING writes must be read back unchanged by ANALYZEKEYBOARDINPUT, with
    // blanks as well as with zeros in front.
    for (bool lead : {false, true}) {
        setOzLead0(lead);
        const std::string oz = pad20("01020012A");
        ASSERT_TRUE(m.ANALYZEKEYBOARDINPUT(m.BUILDKEYBOARDSTRING(oz, "UB 01", "003")));
        EXPECT_EQ(m._XCKI_OZ, oz);
        EXPECT_EQ(m._XCKI_LBUB, "UB 01");
        EXPECT_EQ(m._XCKI_UPOS, "003");
    }
}

TEST_F(OzMaskTest, MaskFromSampleOzs) {
    OZMASKE m("1122PPPPI");
    // Short numbers in a sample do not narrow the mask: 1.2.12 gives the same widths as
    // 99.99.9999.A, and an index place even without an index.
    for (const auto& sample : {"99.99.9999.A", "9.99.999", "1.2.12"})
        EXPECT_EQ(OZMASKE(std::vector<std::string>{sample}).COZMASKE(), "1122PPPPI") << sample;
    EXPECT_EQ(m.GETOZMASKEFROMOZS({"1.2.A.3"}), "");
    EXPECT_EQ(m.GETOZMASKEFROMOZS({"1.A.2", "1.2.B"}), "");
    EXPECT_EQ(m.GETOZMASKEFROMOZS({"1.2.3.4.5.6.7"}), "");
    // With false the widths are those of the sample: one digit for each level, two position places
    // and no index place.
    EXPECT_EQ(m.GETOZMASKEFROMOZS({"1.2.12"}, false), "34PP");
}

TEST_F(OzMaskTest, TitleCounting) {
    OZMASKE m("1122PPPPI");
    EXPECT_EQ(m.THISTITELSTUFIG("01"), 1);
    EXPECT_EQ(m.THISTITELSTUFIG("0102"), 2);
    // Only a length that ends exactly on a level counts. Three characters end inside level 2, and
    // a title filled up with blanks does not count either, so pass it without padding.
    EXPECT_EQ(m.THISTITELSTUFIG("010"), 0);
    EXPECT_EQ(m.THISTITELSTUFIG(""), 0);
    EXPECT_EQ(m.THISTITELSTUFIG(pad20("0102")), 0);
    EXPECT_EQ(m.DECREASETITELLEVEL("0102"), "01");
    EXPECT_EQ(m.DECREASETITELLEVEL("01"), "");
    EXPECT_EQ(m.GETTITELOZPARTS("01020012A", 2, 10), "02");
    // A start of 3 lies behind both levels and gives position and index together, while the call
    // above, starting at 2, stops at the last level.
    EXPECT_EQ(m.GETTITELOZPARTS("01020012A", 3, 3), "0012A");
    EXPECT_EQ(m.GETTITELOZPARTS("01020012A", 1, 2), "0102");
    EXPECT_EQ(m.GETTITELOZPARTS("01", 2, 2), "");
    EXPECT_EQ(m.INCREASETITEL("0102", 1), "0103");
    EXPECT_EQ(m.INCREASETITEL("0102", -1), "0101");
    // There is no carry into the level above: going past 99 or below 1 gives an empty string,
    // which callers must check.
    EXPECT_EQ(m.INCREASETITEL("0199", 1), "");
    EXPECT_EQ(m.INCREASETITEL("0101", -1), "");
    // Level 1 is raised by 2 and the level below it stays as it is.
    EXPECT_EQ(m.INCREASETITELLEVEL("0102", 1, 2), "0302");
    EXPECT_EQ(m.SETTITELLEVELVAL("0102", 2, 7), "0107");
    EXPECT_EQ(m.GETMAXTITELLEVELVAL(1), 99);
    EXPECT_EQ(m.GETMINTITELLEVEL(1), "01");
    EXPECT_EQ(m.FORMATOZPART(5, 2), "05");
    EXPECT_EQ(OZMASKE("1222333PPPP").GETMINTITELLEVEL(2), "001");
    // The largest value follows from the width: three digits give 999.
    EXPECT_EQ(OZMASKE("1222333PPPP").GETMAXTITELLEVELVAL(3), 999);
}

TEST_F(OzMaskTest, PositionNumbering) {
    OZMASKE m("1122PPPPI");
    EXPECT_EQ(m.BUILDOZ("0102", 12, "A"), pad20("01020012A"));
    // The missing second level is filled with blanks so that the position keeps its place.
    EXPECT_EQ(m.BUILDOZ("01", 12, " "), pad20("01  0012"));
    EXPECT_EQ(m.BUILDOZ("V1", 3, " "), pad20("V10003"));
    // What the mask has no room for is cut: the third level 03 and the second index letter.
    EXPECT_EQ(m.BUILDOZ("010203", 1, "AB"), pad20("01020001A"));
    EXPECT_EQ(m.INCREASEPOS(9998, 1), 9999);
    // Past the last position the answer is 0, so a caller must not take it as a number to use.
    EXPECT_EQ(m.INCREASEPOS(9999, 1), 0);
    EXPECT_EQ(m.IMAXPOS(), 9999);
    EXPECT_EQ(m.TITELOZOLD2NEW(1, 2), "0102");
    // A mask with one level keeps only the second number.
    EXPECT_EQ(OZMASKE("11PPPPI").TITELOZOLD2NEW(1, 2), "02");
    // Unlike BUILDOZ, this does not fill the result up to 20 characters.
    EXPECT_EQ(m.OZOLD2NEW(1, 2, 12, "A"), "01020012A");
}

}  // namespace
}  // namespace tamo::classification

/*
 * Checks the reading of numbered INI entries whose number is stated separately and may be wrong.
 * The stated number is an upper limit, and the usable count ends before the first entry that is
 * missing. CHECKCOUNT finds that count and names the gap silently, COUNTEDENTRIES also reports it
 * in an error box, and LINEBOUNDCOUNT limits a number by the lines of the file alone. A small
 * function turns each index, starting at 1, into the section or key to look for.
 */
#include "app/values/countedread.h"

#include "app/tests/settings_testenv.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

using namespace tamo::app;
using namespace settings_test;
namespace drv = tamo::gui::test;

namespace {

class CountedRead : public SettingsEnv {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        drv::reset();
        drv::setActive(true);
    }
    // Each call rewrites the same LIST.INI, so the profile cache has to be cleared or a reader
    // could still get the entries of the case before.
    std::string file(const std::string& text) {
        const std::string path = (ini / "LIST.INI").string();
        writeAll(ini / "LIST.INI", text);
        tamo::profile::clearCache();
        return path;
    }
};

// An empty key makes the section itself the entry, so a section without any keys counts too.
COUNTEDENTRY edgeSection(int i) { return {"EDGE_" + std::to_string(i), {}}; }
COUNTEDENTRY itemKey(int i) { return {"LIST", "Item" + std::to_string(i)}; }

}  // namespace

TEST_F(CountedRead, TheCountEndsBeforeTheFirstMissingEntry) {
    struct Case {
        const char* name;
        std::string text;
        long long stated;
        bool sections;  // entries are sections EDGE_i, else keys Item<i> of [LIST]
        int count;
        std::string missing;
    };
    // Small traps are built in: one header in lower case and without keys, and an Item3 that has
    // no equals sign. All of them count as present.
    const std::string threeEdges = "[EDGE_1]\r\nA=1\r\n[edge_2]\r\n[EDGE_3]\r\nA=3\r\n";
    const std::string threeItems = "[LIST]\r\nItem1=a\r\nITEM2=b\r\nItem3\r\n";
    // With EDGE_1 and EDGE_3 held and 3 stated, the search stops at EDGE_2: the count is 1 and
    // EDGE_3 is not reached. 1LL << 40 has 32 zero bits at its low end, so cutting it to an int
    // would give 0 where 3 is expected.
    const std::vector<Case> cases = {
        {"sections as stated", threeEdges, 3, true, 3, ""},
        {"fewer stated than held", threeEdges, 2, true, 2, ""},
        {"sections short", threeEdges, 5, true, 3, "[EDGE_4]"},
        {"a gap ends the list", "[EDGE_1]\r\n[EDGE_3]\r\n", 3, true, 1, "[EDGE_2]"},
        {"none stated", threeEdges, 0, true, 0, ""},
        {"negative", threeEdges, -7, true, 0, ""},
        {"keys as stated, any letter case, empty value", threeItems, 3, false, 3, ""},
        {"keys short", threeItems, 4, false, 3, "[LIST] Item4"},
        {"a key of another section does not count", "[OTHER]\r\nItem1=a\r\n[LIST]\r\nItem2=b\r\n", 2, false, 0,
         "[LIST] Item1"},
        {"only the first section of a name counts", "[LIST]\r\nItem1=a\r\n[LIST]\r\nItem2=b\r\n", 2, false, 1,
         "[LIST] Item2"},
        {"far beyond what the file can hold", threeEdges, 2000000000LL, true, 3, "[EDGE_4]"},
        {"beyond a whole number", threeItems, 1LL << 40, false, 3, "[LIST] Item4"},
        {"empty file", "", 2000000000LL, true, 0, "[EDGE_1]"},
    };
    for (const Case& c : cases) {
        const COUNTCHECK check = CHECKCOUNT(file(c.text), c.stated, c.sections ? edgeSection : itemKey);
        EXPECT_EQ(check.count, c.count) << c.name;
        EXPECT_EQ(check.missing, c.missing) << c.name;
    }
    // A file that does not exist behaves like an empty one.
    const COUNTCHECK none = CHECKCOUNT((root / "NONE.INI").string(), 3, edgeSection);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.missing, "[EDGE_1]");
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(CountedRead, AShortListIsReportedWithFileAndEntry) {
    const std::string path = file("[LIST]\r\nHowMany=2000000000\r\nItem1=a\r\nItem2=b\r\n");
    OYINIFILE list("LIST.INI");
    drv::queueAnswer(tamo::gui::IDOK);
    // This form takes the stated number from HowMany in [LIST]. Two items are held, so Item3 is
    // the first one missing and the box names it.
    EXPECT_EQ(COUNTEDENTRIES(list, "LIST", "HowMany", itemKey), 2);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, std::string(kListIncomplete) + "\r\n" + path + ": [LIST] Item3");
    EXPECT_EQ(drv::shownBoxes()[0].flags & 0xF0, tamo::gui::MB_ICONERROR);

    // A reader's own first line.
    drv::queueAnswer(tamo::gui::IDOK);
    // Here the number is passed directly. The file still holds [LIST] only, so the very first edge
    // section is missing and the count is 0.
    EXPECT_EQ(COUNTEDENTRIES(path, 4, edgeSection, "Eigene Zeile."), 0);
    ASSERT_EQ(drv::shownBoxes().size(), 2u);
    EXPECT_EQ(drv::shownBoxes()[1].text, "Eigene Zeile.\r\n" + path + ": [EDGE_1]");

    // A count the file keeps shows nothing.
    file("[LIST]\r\nHowMany=2\r\nItem1=a\r\nItem2=b\r\n");
    // No answer is queued this time, and the number of boxes must stay at 2.
    EXPECT_EQ(COUNTEDENTRIES(list, "LIST", "HowMany", itemKey), 2);
    EXPECT_EQ(drv::shownBoxes().size(), 2u);
}

TEST_F(CountedRead, LineBoundCountNeverExceedsTheFileLines) {
    const std::string three = file("[LIST]\r\nHowMany=5\r\nItem1=a\r\n");
    // The file has three lines, and entries are not looked at: 2 stays 2 although there is one
    // item, and 5 becomes 3. A missing file has no lines and gives 0.
    const struct {
        std::string path;
        long long stated;
        int count;
    } cases[] = {{three, 2, 2},
                 {three, 3, 3},
                 {three, 5, 3},
                 {three, 2000000000000LL, 3},
                 {three, 0, 0},
                 {three, -7, 0},
                 {(ini / "NONE.INI").string(), 4, 0}};
    for (const auto& c : cases) EXPECT_EQ(LINEBOUNDCOUNT(c.path, c.stated), c.count) << c.path << " " << c.stated;
    EXPECT_TRUE(drv::shownBoxes().empty());
}

// The position lists of the bill-of-quantities browser on a small "LV.DBF":
// one list per title, the central remarks marked as a note, the seek key of
// a position and the texts of the kind and execution codes.
#include "tender/legacy/lvbrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;

namespace {

// Values carry the leading blanks of the stored fields, because the index joins the fields by
// position: " 1" and "  20" are right-aligned numbers, and "1" would sort and seek differently.
struct LvBrowserRow {
    std::string oz1, oz2, oz3, oz4, lbub, posart1, dsp;
};

class LvBrowserListsEnv : public tender_test::TenderEnv {
protected:
    // The positions in the given record order, opened on "LV.NTX".
    app::OXDBSERVERPTR positions(const std::vector<LvBrowserRow>& rows) {
        EXPECT_TRUE(createLegacyTable(project.string(), lvTable()));
        auto t = std::make_unique<app::OXDBSERVER>();
        EXPECT_TRUE(t->open(in("LV.DBF"), dbf::Share::Exclusive));
        for (const LvBrowserRow& r : rows) {
            EXPECT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putString("OZ1", r.oz1) && t->putString("OZ2", r.oz2) && t->putString("OZ3", r.oz3) &&
                        t->putString("OZ4", r.oz4) && t->putString("LB_UB", r.lbub) &&
                        t->putString("POSART1", r.posart1) && t->putString("DSPSTRING", r.dsp));
            EXPECT_TRUE(t->commit());
        }
        // The index is built only after the rows are in, so record order and key order differ.
        // Title 1/1 is appended as 20 before 10 and must still be listed as 10, 20.
        EXPECT_TRUE(t->createIndex(in("LV.NTX"), "OZ1 + OZ2 + OZ3 + OZ4 + LB_UB"));
        return t;
    }
};

}  // namespace

TEST_F(LvBrowserListsEnv, OneListPerTitleWithTheCentralRemarksMarkedAsNote) {
    auto t = positions({{" 1", " 1", "  20", "A", "  ...", "N", "Dose"},
                        {" 0", " 0", "   1", " ", "", "N", "Vorbemerkung"},
                        {" 0", " 0", "   2", " ", "", "N", "Zweite"},
                        {" 1", " 1", "  10", " ", "", "N", "Kabel"},
                        {" 2", " 0", "  30", " ", "", "G", "Schalter"}});
    std::vector<LvPosList> lists;
    // The result counts the titles asked for, not the filled lists. 1/0 and 3/0 have no positions
    // and still get an empty list, so a list's index stays equal to its title's index.
    EXPECT_EQ(GETLVPOS({{0, 0}, {1, 0}, {1, 1}, {2, 0}, {3, 0}}, t.get(), lists), 5u);
    ASSERT_EQ(lists.size(), 5u);
    ASSERT_EQ(lists[0].size(), 2u);
    // DSPSTRING comes as stored, with its field width.
    EXPECT_EQ(common::rtrimSpaces(lists[0][0].first), "1\t \t     \tVorbemerkung");
    EXPECT_TRUE(lists[1].empty());
    ASSERT_EQ(lists[2].size(), 2u);
    EXPECT_EQ(common::rtrimSpaces(lists[2][0].first), "10\t \t     \tKabel");
    EXPECT_EQ(common::rtrimSpaces(lists[2][1].first), "20\tA\t  ...\tDose");
    // The marker "  ..." stored in LB_UB comes back as the sixth part of the key, while the fifth
    // holds five blanks.
    EXPECT_EQ(lists[2][1].second, (LvPosKey{" 1", " 1", "  20", "A", "     ", "  ..."}));
    EXPECT_EQ(lists[3].size(), 1u);
    EXPECT_TRUE(lists[4].empty());
    // Only the first record of the central remarks became a note.
    ASSERT_TRUE(t->seek(BUILDPOSSEEKSTRING(lists[0][0].second)));
    EXPECT_EQ(t->getString("POSART1"), "H");
    ASSERT_TRUE(t->seek(BUILDPOSSEEKSTRING(lists[0][1].second)));
    EXPECT_EQ(t->getString("POSART1"), "N");
}

TEST_F(LvBrowserListsEnv, WithoutTableNoLists) {
    // The vector starts with three lists to show that old content is dropped even when there is no
    // table to read.
    std::vector<LvPosList> lists(3);
    EXPECT_EQ(GETLVPOS({{0, 0}}, nullptr, lists), 0u);
    EXPECT_TRUE(lists.empty());
}

TEST_F(LvBrowserListsEnv, MarkerOfThreeDotsIsSoughtAsFiveBlanks) {
    auto t = positions({{" 1", " 1", "  10", " ", "", "N", "Kabel"}});
    const LvPosKey dots = {" 1", " 1", "  10", " ", "     ", "..."};
    EXPECT_EQ(BUILDPOSSEEKSTRING(dots), " 1 1  10      ");
    EXPECT_TRUE(t->seek(BUILDPOSSEEKSTRING(dots)));
    // Only the bare "..." is replaced by blanks. The right-aligned "  ..." goes into the seek
    // string unchanged, as the last five of its 14 characters.
    EXPECT_EQ(BUILDPOSSEEKSTRING({" 1", " 1", "  10", "A", "", "  ..."}), " 1 1  10A  ...");
}

TEST(LvBrowserTexts, KindAndExecutionCodes) {
    const struct {
        const char* kind;
        const char* exec;
        const char* kindText;
        const char* execText;
    } cases[] = {
        {"N", "N", "Normalposition", "Normalposition"},
        {"G", "M", "Grundposition", "Bedarfsposition mit GB"},
        {"A", "E", "Wahlposition", "Bedarfsposition ohne GB"},
        {"H", "N", "Hinweistext", ""},
        {"X", "Q", "", ""},
        {" ", " ", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lvPosKindText(c.kind), c.kindText) << c.kind;
        // The execution text depends on the kind as well: "N" gives "Normalposition" under kind
        // "N" but nothing under "H". Unknown or blank codes give empty texts.
        EXPECT_EQ(lvPosExecutionText(c.kind, c.exec), c.execText) << c.kind << c.exec;
    }
}

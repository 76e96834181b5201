// Merging the tables of revisions: the source lists and signs, the sheet
// lists, positions added by their key, quantity records added, subtracted,
// joined and filtered, and the sheet table rebuilt; sources in a second
// project, one of them held by another process.
#include "tender/revisions/kxmerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/oyob.h"
#include "classification/oyobsdb.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::revisions::kMergeAllQuantities;
using tamo::tender::revisions::kMergeMarkedOnly;
using tamo::tender::revisions::kMergeNoQuantities;
using tamo::tender::revisions::MERGEAUFM;
using tamo::tender::revisions::MERGEFILENAME;
using tamo::tender::revisions::MERGELVPOS;
using tamo::tender::revisions::MERGELVTITEL;
using tamo::tender::revisions::MERGEMASSEN;
using tamo::tender::revisions::MERGEOBS;
using tamo::tender::revisions::MERGEOS;
using tamo::tender::revisions::MergeSource;
using tamo::tender::revisions::mergeSources;
using tamo::tender::revisions::SignedMergeSource;
using tamo::tender::revisions::signedMergeSources;
namespace gt = tamo::gui::test;

namespace {

// One quantity record of a fixture.
struct MergeMaRow {
    // Together with LB_UB and UPOS this names the position; the joining merge matches all three,
    // not OZ alone.
    std::string oz;
    double menge;
    // Ordering term, also part of what a join compares: a record with "0" and one with "" do not
    // meet.
    std::string oboz1 = "1";
    // Second quantity. With kMergeMarkedOnly it takes the place of menge, and a record with 0 here
    // is dropped.
    double menge2 = 0;
    // 9 marks a record that survives the merge although its quantity is 0; other records that join
    // to nothing are removed.
    int inputMode = 0;
    std::string lbub = "";
    std::string upos = "000";
    // Goes to AUFM_BLATT, from which MERGEOBS tells whether a sheet is in use.
    int sheet = 0;
    std::string einheit = "";
};

// The fields read back from a merged record. aufmNr is an output only: no fixture row sets it, the
// merge fills it from the source's takeOff.
struct MergeMaResult {
    std::string oz;
    double menge;
    std::string oboz1;
    std::string einheit;
    int aufmNr;
};

// Fixture with two project directories. The helpers write tables of a given directory and
// revision, while the stored... readers look only in the first project, where the target revision
// lies. Revision 5 is the target throughout; revision 4, where used, has no table, which works
// because the first upper source is not read.
class MergeTables : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        // Must come first, since the base class sets up the projects path that the second
        // directory is built on.
        TenderEnv::SetUp();
        other = projects / "P2";
        std::filesystem::create_directories(other);
    }
    std::string dir() const { return project.string(); }
    std::string file(const std::filesystem::path& d, int rev, const std::string& name) const {
        return (d / KXDBNAME(rev, name)).string();
    }
    // takeOff is the number that ends up in AUFM_NR of the merged quantity records; most tests
    // leave it at 0.
    MergeSource source(int rev, const std::filesystem::path& d, int takeOff = 0) const {
        return {rev, d.string(), takeOff, "Stand " + std::to_string(rev)};
    }

    // Each row needs all four strings, as they are taken by index. A failed ASSERT leaves only
    // this helper, so the test itself would run on with a partly filled table.
    void positions(const std::filesystem::path& d, int rev, const std::vector<std::vector<std::string>>& rows) {
        const std::string t = file(d, rev, "KXLVPOS.DBF");
        ASSERT_TRUE(CHECKKXLVPOS(t));
        dbf::Table tab;
        ASSERT_TRUE(tab.open(t, dbf::Share::Exclusive));
        for (const auto& r : rows) {  // OZ, LB_UB, UPOS, MENGE
            ASSERT_TRUE(tab.appendBlank());
            EXPECT_TRUE(tab.putString("OZ", r[0]));
            EXPECT_TRUE(tab.putString("LB_UB", r[1]));
            EXPECT_TRUE(tab.putString("UPOS", r[2]));
            EXPECT_TRUE(tab.putNumber("MENGE", tamo::num::leadingNumber(r[3])));
        }
    }
    // Reads in physical order and without a filter for deleted records, so the expected lists also
    // prove where new positions are appended. MENGE is cut to an int, so fixtures here use whole
    // numbers.
    std::vector<std::string> storedPositions(int rev) {
        dbf::Table tab;
        std::vector<std::string> out;
        EXPECT_TRUE(tab.open(file(project, rev, "KXLVPOS.DBF"), dbf::Share::Shared));
        for (std::uint32_t r = 1; r <= tab.lastRec(); ++r) {
            EXPECT_TRUE(tab.goTo(r));
            out.push_back(tab.getString("OZ", true) + "|" + tab.getString("LB_UB", true) + "|" +
                          tab.getString("UPOS", true) + "|" + std::to_string(static_cast<int>(tab.getNumber("MENGE"))));
        }
        return out;
    }

    void quantities(const std::filesystem::path& d, int rev, const std::vector<MergeMaRow>& rows) {
        const std::string t = file(d, rev, "KXMA.DBF");
        ASSERT_TRUE(CHECKKXMA(t));
        {
            // Lives in its own block so that the table is closed again before the exclusive open
            // below, which would otherwise clash with it.
            MASSEN upgrade(t, d.string(), rev);
            ASSERT_EQ(upgrade._XSIRC, 0);
        }
        // The rows below are appended with no index open, so an index file left from the step
        // above would not know them. Removing the files forces whoever needs an index to build it
        // from the full table.
        for (const char* n : {"KXMABL", "KXMAPBL", "KXMAOZ", "KXMAPOZ", "KXMAOB", "KXMAOB1"})
            std::filesystem::remove(file(d, rev, std::string(n) + ".NTX"));
        dbf::Table tab;
        ASSERT_TRUE(tab.open(t, dbf::Share::Exclusive));
        for (const MergeMaRow& r : rows) {
            ASSERT_TRUE(tab.appendBlank());
            EXPECT_TRUE(tab.putString("OZ", r.oz));
            EXPECT_TRUE(tab.putString("OBOZ1", r.oboz1));
            EXPECT_TRUE(tab.putString("LB_UB", r.lbub));
            EXPECT_TRUE(tab.putString("UPOS", r.upos));
            EXPECT_TRUE(tab.putString("EINHEIT", r.einheit));
            EXPECT_TRUE(tab.putNumber("MENGE", r.menge));
            EXPECT_TRUE(tab.putNumber("MENGE2", r.menge2));
            EXPECT_TRUE(tab.putNumber("INPUTMODE", r.inputMode));
            EXPECT_TRUE(tab.putNumber("AUFM_BLATT", r.sheet));
        }
    }
    // The target's records in physical order.
    std::vector<MergeMaResult> storedQuantities(int rev) {
        dbf::Table tab;
        std::vector<MergeMaResult> out;
        EXPECT_TRUE(tab.open(file(project, rev, "KXMA.DBF"), dbf::Share::Shared));
        // Deleted records are not skipped. A test that expects a record to be gone therefore
        // demands that it is physically removed, not just marked.
        for (std::uint32_t r = 1; r <= tab.lastRec(); ++r) {
            EXPECT_TRUE(tab.goTo(r));
            out.push_back({tab.getString("OZ", true), tab.getNumber("MENGE"), tab.getString("OBOZ1", true),
                           tab.getString("EINHEIT", true), static_cast<int>(tab.getNumber("AUFM_NR"))});
        }
        return out;
    }
    // Copies revision `from` of P1 as the new revision `to`, as the run does first.
    void copyQuantities(int from, int to) {
        // copy_file without options throws when the target exists, so revision `to` must be new.
        // Index files are not copied.
        std::filesystem::copy_file(file(project, from, "KXMA.DBF"), file(project, to, "KXMA.DBF"));
        // The memo file exists only for some tables, and copying a missing file would throw.
        if (std::filesystem::exists(file(project, from, "KXMA.DBT")))
            std::filesystem::copy_file(file(project, from, "KXMA.DBT"), file(project, to, "KXMA.DBT"));
    }

    // Writes sheet records only: AUFM is true and NROB3 holds the sheet number. Headings and
    // entries of the older tables need the other columns and are written by the last test's own
    // helper.
    void sheets(const std::filesystem::path& d, int rev, const std::vector<int>& numbers) {
        const std::string t = file(d, rev, "KXOB1OB3.DBF");
        ASSERT_TRUE(CHECKKXOB1OB3(t));
        dbf::Table tab;
        ASSERT_TRUE(tab.open(t, dbf::Share::Exclusive));
        for (int n : numbers) {
            ASSERT_TRUE(tab.appendBlank());
            EXPECT_TRUE(tab.putLogical("AUFM", true));
            EXPECT_TRUE(tab.putNumber("NROB3", n));
        }
    }
    // The sheet numbers of the records not marked deleted.
    std::vector<int> storedSheets(int rev) {
        dbf::Table tab;
        std::vector<int> out;
        EXPECT_TRUE(tab.open(file(project, rev, "KXOB1OB3.DBF"), dbf::Share::Shared));
        for (std::uint32_t r = 1; r <= tab.lastRec(); ++r) {
            EXPECT_TRUE(tab.goTo(r));
            // MERGEOBS marks unused sheets as deleted and leaves them in the table, so they have
            // to be skipped here.
            if (!tab.deleted()) out.push_back(static_cast<int>(tab.getNumber("NROB3")));
        }
        return out;
    }

    std::filesystem::path other;
};

}  // namespace

TEST(MergeSourceLists, UpperFromTheSecondThenLowerWithTheirSigns) {
    // Revision 1 stands first and must not appear in the result: the target already starts as its
    // copy, and merging it again would count it twice.
    const std::vector<MergeSource> upper{{1, "/a", 0, ""}, {2, "/a", 0, ""}, {3, "/b", 0, ""}};
    const std::vector<MergeSource> lower{{4, "/b", 0, ""}};
    std::vector<int> revs;
    for (const MergeSource& s : mergeSources(upper, lower)) revs.push_back(s.revision);
    EXPECT_EQ(revs, (std::vector<int>{2, 3, 4}));
    // The flag turns all signs at once. With true the list is 2:+1, 3:+1, 4:-1; with false it is
    // 2:-1, 3:-1, 4:+1.
    for (bool plus : {true, false}) {
        std::vector<std::pair<int, int>> signedRevs;
        for (const SignedMergeSource& s : signedMergeSources(upper, lower, plus))
            signedRevs.emplace_back(s.source.revision, s.sign);
        const int p = plus ? 1 : -1;
        EXPECT_EQ(signedRevs, (std::vector<std::pair<int, int>>{{2, p}, {3, p}, {4, -p}})) << plus;
    }
    // A single upper revision with nothing below leaves no source to merge.
    EXPECT_TRUE(mergeSources({upper[0]}, {}).empty());
    // The path comes from the source's own directory and revision; the sign plays no part in it.
    EXPECT_EQ(MERGEFILENAME(SignedMergeSource{upper[2], -1}, "KXMA.DBF"), "/b/3__KXMA.DBF");
}

TEST(MergeSheetLists, UnitedAndSorted) {
    // Covers a number in both lists (3), a number twice in one list (5), one list empty and both
    // empty.
    const struct {
        std::vector<int> a, b, want;
    } cases[] = {{{3, 1}, {2, 3}, {1, 2, 3}}, {{}, {5, 5}, {5}}, {{4}, {}, {4}}, {{}, {}, {}}};
    for (const auto& c : cases) {
        // The 99 must vanish: the output is replaced, not extended, even when both inputs are
        // empty.
        std::vector<int> out{99};
        EXPECT_TRUE(MERGEAUFM(c.a, c.b, out));
        EXPECT_EQ(out, c.want);
    }
}

TEST_F(MergeTables, PositionsAreAddedOnlyWhenTheirKeyIsMissing) {
    positions(project, 5, {{"01.001", "", "000", "7"}, {"01.002", "", "000", "1"}});
    // The first row has a key the target holds, so its 9 must not replace the 7. The second
    // differs only in UPOS and counts as a new position.
    positions(other, 2, {{"01.001", "", "000", "9"}, {"01.001", "", "001", "2"}, {"01.003", "A", "000", "3"}});
    // 01.003 with A arrives here a second time. Revision 2 is merged earlier and has already added
    // it with 3, so this 4 is ignored: earlier sources win over later ones.
    positions(project, 1, {{"01.003", "A", "000", "4"}, {"01.004", "", "000", "5"}});
    const std::vector<MergeSource> upper{source(4, project), source(2, other)};
    ASSERT_TRUE(MERGELVPOS(dir(), 5, upper, {source(1, project)}));
    EXPECT_EQ(storedPositions(5), (std::vector<std::string>{"01.001||000|7", "01.002||000|1", "01.001||001|2",
                                                            "01.003|A|000|3", "01.004||000|5"}));
    // No sources: nothing opened, nothing changed.
    ASSERT_TRUE(MERGELVPOS(dir(), 5, {upper[0]}, {}));
    // The first upper source alone means an empty source list, so the call succeeds although
    // revision 4 has no table.
    EXPECT_EQ(storedPositions(5).size(), 5u);
}

TEST_F(MergeTables, PositionsOfAMissingSourceGiveFalseAndKeepWhatCameBefore) {
    positions(project, 5, {{"01.001", "", "000", "7"}});
    positions(other, 2, {{"01.002", "", "000", "1"}});
    // Has to be queued before the merge, which asks the question while it runs.
    gt::queueAnswer(gui::IDNO);  // the opener's retry question for the missing table
    // Revision 4 is passed over, revision 2 is merged, and then revision 8 fails. There is no
    // rollback, so 01.002 stays in the target.
    EXPECT_FALSE(MERGELVPOS(dir(), 5, {source(4, project), source(2, other), source(8, other)}, {}));
    EXPECT_EQ(storedPositions(5), (std::vector<std::string>{"01.001||000|7", "01.002||000|1"}));
}

TEST_F(MergeTables, TheSameRevisionAboveAndBelowJoinedCancelsItsRecords) {
    // One record for each path: 01.001 cancels to 2 - 2 = 0 and is removed, 01.002 is at 0 but
    // kept by its input mode, and 01.003 has no ordering term.
    quantities(project, 1, {{"01.001", 2, "1"}, {"01.002", 0, "1", 0, 9}, {"01.003", 4, ""}});
    copyQuantities(1, 5);
    const std::vector<MergeSource> upper{source(1, project, 7)};
    ASSERT_TRUE(MERGEMASSEN(dir(), 5, upper, {source(1, project, 7)}, true, kMergeAllQuantities, true));
    const auto got = storedQuantities(5);
    // Input mode 9 stays at 0; the record without ordering term got "0" and is
    // not met by its copy, which is appended negated.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].oz, "01.002");
    EXPECT_EQ(got[0].menge, 0);
    EXPECT_EQ(got[1].oz, "01.003");
    EXPECT_EQ(got[1].menge, 4);
    EXPECT_EQ(got[1].oboz1, "0");
    // The takeOff of the first upper source reaches the records that came with the copy, although
    // that source is not merged as a table.
    EXPECT_EQ(got[1].aufmNr, 7);
    EXPECT_EQ(got[2].oz, "01.003");
    EXPECT_EQ(got[2].menge, -4);
    EXPECT_EQ(got[2].oboz1, "");
    // Neither index may remain beside the target once the merge is done.
    for (const char* n : {"KXMAOB1", "KXMAOZ"})
        EXPECT_FALSE(std::filesystem::exists(file(project, 5, std::string(n) + ".NTX")));
}

TEST_F(MergeTables, KeptRecordsCarryBothSigns) {
    quantities(project, 1, {{"01.001", 2}});
    copyQuantities(1, 5);
    // Same input idea as the test before, but with the last argument false: 2 and -2 stay as two
    // records instead of cancelling.
    ASSERT_TRUE(MERGEMASSEN(dir(), 5, {source(1, project)}, {source(1, project)}, true, kMergeAllQuantities, false));
    const auto got = storedQuantities(5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].menge, 2);
    EXPECT_EQ(got[1].menge, -2);
}

TEST_F(MergeTables, JoinCancelsWithinAHundredthOrAddsIntoTheFirstRecord) {
    const struct {
        double subtracted;
        // 10.000 - 10.005 = -0.005 lies within a hundredth, so both records go. 10.000 - 10.020 =
        // -0.020 does not, so one record with the difference is left.
        std::vector<double> want;
    } cases[] = {{10.005, {}}, {10.020, {-0.020}}};
    for (const auto& c : cases) {
        // Both cases use the same revisions. Without empty directories the copy to revision 5
        // would throw and the source rows would pile up.
        std::filesystem::remove_all(project);
        std::filesystem::remove_all(other);
        std::filesystem::create_directories(project);
        std::filesystem::create_directories(other);
        quantities(project, 1, {{"01.001", 10.000, "1", 0, 0, "", "000", 0, "m"}});
        copyQuantities(1, 5);
        // The unit differs on purpose. It shows that EINHEIT does not hinder the match, and which
        // record's fields survive.
        quantities(other, 2, {{"01.001", c.subtracted, "1", 0, 0, "", "000", 0, "St"}});
        ASSERT_TRUE(MERGEMASSEN(dir(), 5, {source(1, project)}, {source(2, other)}, true, kMergeAllQuantities, true));
        const auto got = storedQuantities(5);
        ASSERT_EQ(got.size(), c.want.size()) << c.subtracted;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The difference of two decimal fractions is not exact in binary, hence a tolerance
            // far below the hundredth under test.
            EXPECT_NEAR(got[i].menge, c.want[i], 1e-9);
            EXPECT_EQ(got[i].einheit, "St");  // the subtracted record's fields
        }
    }
}

// A subtracted main-line record must not cancel or absorb the record of a
// sub-position or another sub-description of the same OZ.
TEST_F(MergeTables, JoinKeepsToTheSamePositionKey) {
    // The sub-position's 3 equals the quantity subtracted below. A match by OZ alone could cancel
    // it and leave the main line at 5; the right result is 5 - 3 = 2 beside an untouched 3.
    quantities(project, 1, {{"01.001", 5, "1"}, {"01.001", 3, "1", 0, 0, "", "001"}});
    copyQuantities(1, 5);
    quantities(other, 2, {{"01.001", 3, "1"}});
    ASSERT_TRUE(MERGEMASSEN(dir(), 5, {source(1, project)}, {source(2, other)}, true, kMergeAllQuantities, true));
    const auto got = storedQuantities(5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].menge, 2);  // added into the main-line record
    EXPECT_EQ(got[1].menge, 3);  // the sub-position is not cancelled
}

TEST_F(MergeTables, MarkedQuantitiesKeepTheirRevisionsSign) {
    // The first record goes from 1 to its second quantity 2.5; the second has 0 there and is
    // dropped despite its 4.
    quantities(project, 1, {{"01.001", 1, "1", 2.5}, {"01.002", 4, "1", 0}});
    copyQuantities(1, 5);
    // Stands below, so in plus mode its 1.5 is stored as -1.5; the 6 is not used.
    quantities(other, 2, {{"01.003", 6, "1", 1.5}});
    ASSERT_TRUE(MERGEMASSEN(dir(), 5, {source(1, project)}, {source(2, other)}, true, kMergeMarkedOnly, false));
    const auto got = storedQuantities(5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].oz, "01.001");
    EXPECT_EQ(got[0].menge, 2.5);
    EXPECT_EQ(got[1].oz, "01.003");
    EXPECT_EQ(got[1].menge, -1.5);
}

TEST_F(MergeTables, MinusModeWithOneRevisionNegatesAll) {
    quantities(project, 1, {{"01.001", 2}, {"01.002", -3}});
    copyQuantities(1, 5);
    // There is no source to merge here, yet the call must still rewrite the copied records: 2
    // becomes -2 and -3 becomes 3. An early return on an empty source list would lose the sign.
    ASSERT_TRUE(MERGEMASSEN(dir(), 5, {source(1, project)}, {}, false, kMergeAllQuantities, true));
    const auto got = storedQuantities(5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].menge, -2);
    EXPECT_EQ(got[1].menge, 3);
}

TEST_F(MergeTables, NoQuantitiesWithUsedSheetsOnlyLeavesNeitherRecordsNorSheets) {
    // The record uses sheet 3, and revision 5 inherits it through the copy. Sheet 3 may therefore
    // go only because the quantities themselves are dropped.
    quantities(project, 1, {{"01.001", 2, "1", 0, 0, "", "000", 3}});
    copyQuantities(1, 5);
    sheets(project, 5, {3, 1});
    sheets(other, 2, {2});
    const std::vector<MergeSource> upper{source(1, project), source(2, other)};
    ASSERT_TRUE(MERGEMASSEN(dir(), 5, upper, {}, true, kMergeNoQuantities, false));
    // Runs after the quantities are merged, on the target's already emptied KXMA table. With the
    // fifth argument true, only used sheets are kept, and none is used.
    ASSERT_TRUE(MERGEOBS(dir(), 5, upper, {}, true, kMergeNoQuantities));
    EXPECT_TRUE(storedQuantities(5).empty());
    EXPECT_TRUE(storedSheets(5).empty());
}

TEST_F(MergeTables, SheetsAreUnitedAndUnusedOnesMarkedDeleted) {
    // Written straight to the target: the one record on sheet 3 makes that the only sheet in use.
    quantities(project, 5, {{"01.001", 2, "1", 0, 0, "", "000", 3}});
    sheets(project, 5, {3, 1});
    sheets(other, 2, {2, 3});
    const std::vector<MergeSource> upper{source(1, project), source(2, other)};
    ASSERT_TRUE(MERGEOBS(dir(), 5, upper, {}, false, kMergeAllQuantities));
    // The target held 3, 1 and the source 2, 3. The result is in ascending physical order with 3
    // once, so the table is rebuilt rather than appended to.
    EXPECT_EQ(storedSheets(5), (std::vector<int>{1, 2, 3}));
    // Works on the result of the first call; merging the same source again adds no duplicates, and
    // now 1 and 2 are marked deleted.
    ASSERT_TRUE(MERGEOBS(dir(), 5, upper, {}, true, kMergeAllQuantities));
    EXPECT_EQ(storedSheets(5), (std::vector<int>{3}));
}

TEST_F(MergeTables, AHeldSourceGivesFalseAndKeepsTheRecordsSoFar) {
    quantities(project, 1, {{"01.001", 2}});
    copyQuantities(1, 5);
    quantities(other, 2, {{"01.002", 1}});
    quantities(other, 3, {{"01.003", 1}});
    // Static so that the table stays open after the lambda returns; a local one would close and
    // release the file.
    static dbf::Table held;
    const std::string heldFile = file(other, 3, "KXMA.DBF");
    testsupport::HoldingChild holder([&] { return held.open(heldFile, dbf::Share::Exclusive) ? 'H' : 'x'; });
    // Waiting for the answer makes sure the file is really held before the merge starts; 'x' would
    // mean the open failed and the test proves nothing.
    ASSERT_EQ(holder.answer(), 'H');
    gt::queueAnswer(gui::IDNO);
    // The held table is last in the list, so revision 2 is already merged when the call gives up.
    // Its record stays beside the one from the copy.
    EXPECT_FALSE(MERGEMASSEN(dir(), 5, {source(1, project), source(2, other), source(3, other)}, {}, true,
                             kMergeAllQuantities, false));
    const auto got = storedQuantities(5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].oz, "01.002");
}

TEST_F(MergeTables, TitlesAreUnitedKeepingTheTargetsAndThenTheFirstSourcesLines) {
    auto titles = [&](const std::filesystem::path& d, int rev,
                      const std::vector<std::pair<std::string, std::string>>& rows) {
        const std::string t = file(d, rev, "KXLVTITEL.DBF");
        ASSERT_TRUE(CHECKKXLVTITEL(t));
        dbf::Table tab;
        ASSERT_TRUE(tab.open(t, dbf::Share::Exclusive));
        for (const auto& [oz, line] : rows) {
            ASSERT_TRUE(tab.appendBlank());
            EXPECT_TRUE(tab.putString("OZ", oz));
            EXPECT_TRUE(tab.putString("TITELZ1", line));
        }
    };
    // The target's line for 01 must win over "Quelle" from revision 2.
    titles(project, 5, {{"01", "Ziel"}});
    titles(other, 2, {{"01", "Quelle"}, {"02", "Zwei erste"}});
    // 02 is already taken from revision 2 by the time this lower source is read, so only 0201 is
    // new.
    titles(project, 1, {{"02", "Zwei zweite"}, {"0201", "Unter"}});
    classification::OZMASKE mask{std::string_view("1122PPPPI")};
    gt::queueAnswer(gui::IDNO);  // revision 9 has no title table: it adds nothing
    // Unlike MERGELVPOS, a source without a table does not make this call fail, and the sources
    // after it are still merged.
    ASSERT_TRUE(
        MERGELVTITEL(dir(), 5, {source(4, project), source(2, other), source(9, other)}, {source(1, project)}, mask));
    // Read back through LVTITEL with the same mask, so the merged table is also shown to load as a
    // title list.
    const LVTITEL merged(file(project, 5, "KXLVTITEL.DBF"), mask);
    std::vector<std::string> got;
    for (const TITEL& t : merged.ATITEL()) got.push_back(t.OZ + " " + t.Z1);
    EXPECT_EQ(got, (std::vector<std::string>{"01 Ziel", "02 Zwei erste", "0201 Unter"}));
}

TEST_F(MergeTables, MergeDefaultsAreStoredAndReadBack) {
    // Both variables start at the opposite of, or apart from, the expected defaults, so the checks
    // fail if the getter leaves either one untouched.
    std::int16_t what = 0;
    bool join = true;
    tamo::tender::revisions::GETKXMERGEDEFAULTS(what, join);
    EXPECT_EQ(what, 1);  // nothing stored yet
    EXPECT_FALSE(join);
    ASSERT_TRUE(tamo::tender::revisions::SETKXMERGEDEFAULTS(kMergeMarkedOnly, true));
    // Looks into the file itself; a read back through the getter alone would not show under which
    // keys and in what form the values are kept.
    EXPECT_EQ(tamo::profile::getString(ini / "KX.INI", "KXMERGE", "WHAT", "<none>"), "2");
    EXPECT_EQ(tamo::profile::getString(ini / "KX.INI", "KXMERGE", "MERGE", "<none>"), "1");
    tamo::tender::revisions::GETKXMERGEDEFAULTS(what, join);
    EXPECT_EQ(what, 2);
    EXPECT_TRUE(join);
    // The flag is true for the stored "1", but other text such as this is read as false and is no
    // error.
    ASSERT_TRUE(tamo::profile::writeString(ini / "KX.INI", "KXMERGE", "MERGE", "ja"));
    tamo::tender::revisions::GETKXMERGEDEFAULTS(what, join);
    EXPECT_FALSE(join);
}

TEST_F(MergeTables, OrderingTermItemsTheTargetLacksComeFromTheSources) {
    const std::string profDir = setup->CPROF();
    std::filesystem::create_directories(profDir);
    // Must be written before OYOSYSTEMS is built below, as the system asked for by index 1 comes
    // from this file.
    testsupport::writeAll(std::filesystem::path(profDir) / "OYOS.INI",
                          "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\n"
                          "Descr=Ordnungsbegriffe\r\nDBField=OBOZ1\r\n");
    const classification::OYOSYSTEMS systems;
    const classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYINDEX(1);
    using ItemRows = std::vector<std::pair<std::string, std::string>>;
    auto items = [&](const std::filesystem::path& d, int rev, const ItemRows& rows) {
        const std::string t = file(d, rev, "KXOBS.DBF");
        ASSERT_TRUE(CHECKKXOBS(t));
        classification::OYOBSDB db(t, system);
        ASSERT_EQ(db._XSIRC, 0);
        // Item keys carry the system's own key in front: "001" and "0101" are stored as "0010101".
        // The rows in this test give only the second part.
        for (const auto& [oz, descr] : rows) ASSERT_TRUE(db.INSERTOBS(classification::OYOB(system, "001" + oz, descr)));
    };
    auto stored = [&](int rev) {
        dbf::Table tab;
        std::vector<std::string> out;
        EXPECT_TRUE(tab.open(file(project, rev, "KXOBS.DBF"), dbf::Share::Shared));
        for (std::uint32_t r = 1; r <= tab.lastRec(); ++r) {
            EXPECT_TRUE(tab.goTo(r));
            if (!tab.deleted()) out.push_back(tab.getString("OZ", true) + " " + tab.getString("DESCR", true));
        }
        // Sorted because the order of the records in the table is not what this test checks.
        std::sort(out.begin(), out.end());
        return out;
    };
    items(project, 5, {{"01", "Ziel"}});
    items(other, 2, {{"01", "Quelle"}, {"0101", "Raum"}});
    items(project, 1, {{"02", "Zweiter"}});
    // No sources: nothing to do.
    EXPECT_TRUE(MERGEOS(dir(), 5, {source(4, project)}, {}));
    EXPECT_EQ(stored(5), (std::vector<std::string>{"00101 Ziel"}));
    gt::queueAnswer(gui::IDNO);  // revision 9 has no item table: it adds nothing
    ASSERT_TRUE(MERGEOS(dir(), 5, {source(4, project), source(2, other), source(9, other)}, {source(1, project)}));
    // 01 keeps the target's text, 0101 comes from the upper source, and 02 from the lower one,
    // which is still reached after the missing revision 9.
    EXPECT_EQ(stored(5), (std::vector<std::string>{"00101 Ziel", "0010101 Raum", "00102 Zweiter"}));
}

namespace {
// One row of three kinds: aufm true is a sheet numbered by nrob3; otherwise nrob3 = 0 is a heading
// numbered by nrob1, and a higher nrob3 is an entry below that heading.
struct MergeObOldRow {
    bool aufm;
    int nrob1, nrob3;
    std::string ob1, ob3;
};
}  // namespace

TEST_F(MergeTables, OlderSheetTablesUniteHeadingsEntriesAndSheets) {
    auto table = [&](const std::filesystem::path& d, int rev, const std::vector<MergeObOldRow>& rows) {
        const std::string t = file(d, rev, "KXOB1OB3.DBF");
        ASSERT_TRUE(CHECKKXOB1OB3(t));
        dbf::Table tab;
        ASSERT_TRUE(tab.open(t, dbf::Share::Exclusive));
        for (const MergeObOldRow& r : rows) {
            ASSERT_TRUE(tab.appendBlank());
            EXPECT_TRUE(tab.putLogical("AUFM", r.aufm));
            EXPECT_TRUE(tab.putNumber("NROB1", r.nrob1));
            EXPECT_TRUE(tab.putNumber("NROB3", r.nrob3));
            EXPECT_TRUE(tab.putString("OB1", r.ob1));
            EXPECT_TRUE(tab.putString("OB3", r.ob3));
        }
    };
    // "Raum" is heading 1 here and 2 in the source, so headings have to be united by text and not
    // by number. "Leer" has no entries, and its number 3 leaves a gap that the merge closes.
    table(project, 5,
          {{false, 1, 0, "Raum", ""},
           {false, 1, 1, "Raum", "Flur"},
           {false, 3, 0, "Leer", ""},
           {true, 0, 3, "", ""},
           {true, 0, 1, "", ""}});
    // The entry "Decke" has no heading text of its own; the merged record gets "Bauteil" from
    // heading 1.
    table(other, 2,
          {{false, 1, 0, "Bauteil", ""},
           {false, 1, 1, "", "Decke"},
           {false, 2, 0, "Raum", ""},
           {false, 2, 1, "Raum", "Bad"},
           {false, 2, 2, "Raum", "Flur"},
           {true, 0, 2, "", ""},
           {true, 0, 3, "", ""}});
    tamo::tender::revisions::MergeObRenumbering renumbering;
    // A marker pair. The call without sources must leave it alone, while the real merge must
    // replace the old content, as {7, 7} is missing from the final list.
    renumbering.headings.push_back({7, 7});
    // No sources: nothing changes.
    ASSERT_TRUE(tamo::tender::revisions::MERGEOBSOLD(dir(), 5, {source(4, project)}, {}, renumbering));
    EXPECT_EQ(renumbering.headings.size(), 1u);
    ASSERT_TRUE(tamo::tender::revisions::MERGEOBSOLD(dir(), 5, {source(4, project)}, {source(2, other)}, renumbering));
    dbf::Table tab;
    ASSERT_TRUE(tab.open(file(project, 5, "KXOB1OB3.DBF"), dbf::Share::Shared));
    std::vector<std::string> got;
    // Deleted records are not skipped, so the twelve input rows must end as exactly nine: "Raum",
    // "Flur" and sheet 3 occur in both tables and are stored once.
    for (std::uint32_t r = 1; r <= tab.lastRec(); ++r) {
        ASSERT_TRUE(tab.goTo(r));
        got.push_back(std::string(tab.getLogical("AUFM") ? "S " : "") +
                      std::to_string(static_cast<int>(tab.getNumber("NROB1"))) + "." +
                      std::to_string(static_cast<int>(tab.getNumber("NROB3"))) + " " + tab.getString("OB1", true) +
                      "/" + tab.getString("OB3", true));
    }
    // Headings and their entries are numbered anew in alphabetical order: "Bad" comes before
    // "Flur" under "Raum", and the sheets follow at the end.
    EXPECT_EQ(got, (std::vector<std::string>{"1.0 Bauteil/", "1.1 Bauteil/Decke", "2.0 Leer/", "3.0 Raum/",
                                             "3.1 Raum/Bad", "3.2 Raum/Flur", "S 0.1 /", "S 0.2 /", "S 0.3 /"}));
    using Pair = std::array<int, 2>;
    using Quad = std::array<int, 4>;
    // "Leer" has no entries and moved from 3 to 2; "Decke" kept its numbers.
    EXPECT_EQ(renumbering.headings, (std::vector<Pair>{{3, 2}}));
    // Each entry reads old heading, old entry, new heading, new entry: "Bad" went from 2.1 to 3.1
    // and "Flur" from 1.1 to 3.2. "Flur" is listed with the target's old numbers, not with the
    // source's 2.2.
    EXPECT_EQ(renumbering.entries, (std::vector<Quad>{{2, 1, 3, 1}, {1, 1, 3, 2}}));
}

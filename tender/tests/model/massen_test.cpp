// The quantity-record table: its item-OZ fields, the six orders (also by
// name), missing index files, and a table held elsewhere.
#include "tender/model/massen.h"

#include "app/tables/oopendbf.h"
#include "common/numtext.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// Three records whose OZ, AUFM_BLATT and OB1 values sort differently, so the OZ of the first
// record tells which order is active: "01" by OZ, "02" by AUFM_BLATT, "03" by OB1. Without an
// order the table also begins at "02", the record written first.
class QuantityRecords : public tender_test::TenderEnv {
protected:
    std::string table() const { return in("3__KXMA.DBF"); }
    void write() {
        ASSERT_TRUE(CHECKKXMA(table()));
        // The exclusive hold ends with this local, before a test opens its MASSEN on the same
        // file. A failed ASSERT in here leaves write() alone; the calling test runs on.
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        const struct {
            const char* oz;
            int blatt;
            const char* ob1;
        } rows[] = {{"02", 1, "B"}, {"01", 2, "C"}, {"03", 3, "A"}};
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putNumber("AUFM_BLATT", r.blatt));
            EXPECT_TRUE(t.putString("OB1", r.ob1));
        }
    }
    // goTop follows the active order, so the result changes with the order selected before the
    // call. The record position is moved as a side effect.
    std::string firstOz(app::OXDBSERVER& db) {
        db.goTop();
        return db.getString("OZ", true);
    }
};

}  // namespace

TEST_F(QuantityRecords, OpeningAddsFieldsAndBuildsTheSixOrders) {
    write();
    MASSEN m(table(), project.string(), 3);
    ASSERT_EQ(m._XSIRC, 0);
    app::OXDBSERVER& db = *m.ODB();
    // write() fills none of these fields. A position above 0 means the field is present once the
    // table has been opened.
    for (const char* f : {"OBOZ1", "OBOZ5", "VISDATA"}) EXPECT_GT(db.fieldPos(f), 0) << f;
    EXPECT_EQ(db.indexCount(), 6);
    for (const char* f : {"KXMAOZ", "KXMAPOZ", "KXMAOB", "KXMABL", "KXMAPBL", "KXMAOB1"})
        EXPECT_TRUE(std::filesystem::exists(in("3__" + std::string(f) + ".NTX"))) << f;
    // Orders count from 1 in the sequence of the names above: KXMAOB is 3 and KXMABL is 4. The
    // first one is active after an opening.
    EXPECT_EQ(db.order(), 1);
    EXPECT_EQ(firstOz(db), "01");
    ASSERT_TRUE(m.setOrderByName("3__KXMAOB"));
    EXPECT_EQ(db.order(), 3);
    EXPECT_EQ(firstOz(db), "03");
    // Names match without regard to case. Order 4 is now active, which the refused name below has
    // to leave in place.
    ASSERT_TRUE(m.setOrderByName("3__kxmabl"));
    EXPECT_EQ(firstOz(db), "02");
    // The leading number is part of the name: this table was opened as 3, so a name beginning with
    // 2 finds no order.
    EXPECT_FALSE(m.setOrderByName("2__KXMAOZ"));
    EXPECT_EQ(db.order(), 4);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(QuantityRecords, AMissingIndexIsCreatedOnTheNextOpening) {
    write();
    { MASSEN m(table(), project.string(), 3); }
    // The MASSEN of the block above is destroyed by now, so all six files were built and let go
    // before one is taken away.
    std::filesystem::remove(in("3__KXMAPBL.NTX"));
    MASSEN m(table(), project.string(), 3);
    ASSERT_EQ(m._XSIRC, 0);
    EXPECT_TRUE(std::filesystem::exists(in("3__KXMAPBL.NTX")));
    // Reading through the new order shows more than the file's existence does: "02" is the record
    // with AUFM_BLATT 1.
    ASSERT_TRUE(m.setOrderByName("3__KXMAPBL"));
    EXPECT_EQ(firstOz(*m.ODB()), "02");
}

// The orders built on a disk that fills up, and with one I/O error, from
// each call on: the records open with all six, or a box names the index it
// could not build and the reason.
TEST_F(QuantityRecords, AnOrderThatCannotBeBuiltIsSaid) {
    write();
    { MASSEN m(table(), project.string(), 3); }
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        // n is the call at which the fault begins. If an opening made 40 calls, runs 1 to 40 would
        // meet the fault and run 41 would not; that run must succeed and ends the loop.
        for (long n = 1; n < 2000; ++n) {
            // Without its index files each opening has to build all six orders again, so the fault
            // can strike during any of them. This runs before the fault is armed and does not use
            // up calls.
            MASSEN::REMOVEINDEXES(project.string(), 3);
            gt::reset();
            gt::setActive(true);
            // Installed again after gt::reset(), so the run does not depend on what the reset
            // keeps.
            gt::setFailureHandler([](const std::string&) {});
            fs::clearWriteFailure();
            // The last argument is how many calls fail: -1 for every call from n on, as on a full
            // disk, 1 for a single error after which the calls work again.
            fs::failCalls(error, n, onwards ? -1 : 1);
            // Declared inside the loop, so the table is closed at the end of each pass, before the
            // next one removes the index files. It stays null when the constructor throws.
            std::unique_ptr<MASSEN> m;
            try {
                m = std::make_unique<MASSEN>(table(), project.string(), 3);
            } catch (const tamo::Error&) {
            }
            // The count is read before the fault is cleared, and the fault is cleared before the
            // checks, which must not run into it themselves.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            if (injected == 0) {
                ASSERT_TRUE(m);
                EXPECT_EQ(m->_XSIRC, 0);
                break;
            }
            ++failed;
            // The opening got over the fault. It may then not have dropped an order quietly, so
            // all six are required.
            if (m && m->_XSIRC == 0) {
                EXPECT_EQ(m->ODB()->indexCount(), 6) << "call " << n;
                continue;
            }
            const std::string boxes = testsupport::boxesSince(0);
            // The fault can also hit calls that have nothing to do with an index. Such a run is
            // left out here; only boxes that mention an index file must give the folder and the
            // reason.
            if (boxes.find(".NTX") == std::string::npos) continue;
            ++indexBoxes;
            EXPECT_NE(boxes.find(project.string()), std::string::npos) << boxes;
            EXPECT_NE(boxes.find(reason), std::string::npos) << boxes;
        }
        // Keeps the loop from passing on nothing: the fault must have struck in at least six runs,
        // whether or not the opening survived, and at least one of them must have led to a box
        // about an index.
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0) << "no run said the order it could not build";
    }
}

// Orders found stale on opening (a record they miss) are built anew; on a
// disk that fills up, and with one I/O error, at each call in turn: the
// records open with all six, or the opening fails with a box that names
// the index and the reason.
TEST_F(QuantityRecords, AStaleOrderThatCannotBeRebuiltIsSaid) {
    write();
    { MASSEN m(table(), project.string(), 3); }
    {
        // The record is added through the bare table, with no index open, so the six index files
        // do not know it. "00" sorts before "01", so it comes first only in an order that was
        // really rebuilt.
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank() && t.putString("OZ", "00") && t.commit());
    }
    namespace fl = testsupport::faultloop_detail;
    // Taken while the orders are stale. A run that succeeds rebuilds them, so every run starts by
    // putting these files back; otherwise later runs would find nothing to rebuild.
    const fl::Files kept = fl::snapshot(project.string());
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0;
        for (long n = 1; n < 2000; ++n) {
            fl::restore(project.string(), kept);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // Armed as the first step of the body, so the calls are counted from the start of
                // the opening and not from the preparation.
                arm();
                MASSEN m(table(), project.string(), 3);
                // An opening that reports success but still reads the old order would yield "01"
                // here and count as failed, and would then have to show a box.
                return m._XSIRC == 0 && m.ODB()->indexCount() == 6 && firstOz(*m.ODB()) == "00";
            });
            if (!run.faulted) {
                EXPECT_TRUE(run.ok) << run.said;
                break;
            }
            if (run.ok) continue;
            // Unlike the test above, this counts only runs whose opening failed; those that got
            // over the fault have left the loop body already.
            ++failed;
            EXPECT_NE(run.said.find(in("3__KXMA")), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_NE(run.said.find(".NTX"), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_NE(run.said.find(reason), std::string::npos) << "call " << n << ": " << run.said;
        }
        EXPECT_GT(failed, 5);
    }
}

TEST_F(QuantityRecords, ATableHeldElsewhereGivesTheRetryPromptAndMinusOne) {
    write();
    { MASSEN m(table(), project.string(), 3); }
    dbf::Table held;
    // The child opens the table, not this process. Waiting for its 'o' makes sure that the hold is
    // in place before the MASSEN below tries to open.
    testsupport::HoldingChild holder([&] { return held.open(table(), dbf::Share::Exclusive) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    // Queued before the opening, because the retry question is asked inside the constructor. No
    // ends the retrying, hence exactly one box.
    gt::queueAnswer(gui::IDNO);
    MASSEN m(table(), project.string(), 3);
    EXPECT_EQ(m._XSIRC, -1);
    EXPECT_EQ(m.ODB(), nullptr);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Wiederholen ?"), std::string::npos);
}

// A notice for "0101" reaches that item and those below it, whose OZ begins with it: "0101" and
// "010103", but not "0102". A change to "0201" turns "010103" into "020103". Duplicating appends
// copies of both as records 4 and 5, while duplicating the data copies the exact item alone. Type
// 9 changes nothing.
TEST_F(QuantityRecords, ItemTreeNoticesKeepTheItemOzsInStep) {
    using N = classification::OYOBNOTIFICATION;
    const struct {
        std::int16_t type;
        const char* newOz;
        std::vector<std::string> after;  // OBOZ1 per record, "-" deleted
    } cases[] = {
        {N::KOZCHANGED, "0201", {"020103", "0102", "0201"}},
        {N::KDELETED, "", {"-", "0102", "-"}},
        {N::KDUPLICATED, "0301", {"010103", "0102", "0101", "030103", "0301"}},
        {N::KDATADUPLICATED, "0401", {"010103", "0102", "0101", "0401"}},
        {9, "0901", {"010103", "0102", "0101"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case needs exactly three records and fresh orders. Left in place, the table would
        // keep the records and deletion marks of the case before.
        std::filesystem::remove(table());
        std::filesystem::remove(in(KXDBNAME(3, "KXMA.DBT")));
        for (const char* f : {"KXMAOZ", "KXMAPOZ", "KXMAOB", "KXMABL", "KXMAPBL", "KXMAOB1"})
            std::filesystem::remove(in("3__" + std::string(f) + ".NTX"));
        write();
        MASSEN m(table(), project.string(), 3);
        ASSERT_EQ(m._XSIRC, 0);
        app::OXDBSERVER& db = *m.ODB();
        const char* items[] = {"010103", "0102", "0101"};
        for (std::uint32_t r = 1; r <= 3; ++r) {
            db.goTo(r);
            db.FIELDPUT("OBOZ1", Value(std::string(items[r - 1])));
        }
        // An order and a record other than the ones an opening gives, so the checks after the
        // notice show that both are put back.
        m.setOrderByName("3__KXMAOB");
        db.goTo(2);
        m.PROCESSOBNOTIFICATIONS({std::make_shared<N>(c.type, "0101", c.newOz, "OBOZ1")}, Value());
        EXPECT_EQ(db.order(), 3);
        EXPECT_EQ(db.recNo(), 2u);
        std::vector<std::string> after;
        // Goes by record number, not along the order, so that deleted records and the appended
        // copies are met at their fixed places.
        for (std::uint32_t r = 1; r <= db.lastRec(); ++r) {
            db.goTo(r);
            after.push_back(db.deleted() ? "-" : db.getString("OBOZ1", true));
        }
        EXPECT_EQ(after, c.after);
        if (c.type == N::KDUPLICATED) {  // a copy carries the whole record
            // Record 4 is the copy of record 1, which write() gave OZ "02" and AUFM_BLATT 1.
            db.goTo(4);
            EXPECT_EQ(db.getString("OZ", true), "02");
            EXPECT_EQ(db.getNumber("AUFM_BLATT"), 1);
        }
    }
}

// ---- accumulation

namespace {

// One input record for the accumulation. The pointers are read during fill(), so the strings
// behind them must live until it returns.
struct KumRow {
    const char* oboz1;
    const char* oz;
    double menge;
    // Empty for a record entered by hand, which fill() stores with INPUTMODE 0; with a handle the
    // record counts as a CAD record and gets INPUTMODE 8.
    const char* cadHandle;
    const char* visdata;
    int blatt;
};

// fill() writes through one MASSEN and run() accumulates through a second one, so the data passes
// between them by way of the files.
class Accumulation : public QuantityRecords {
protected:
    // Opening a MASSEN first supplies OBOZ1 and VISDATA, which the loop then fills. A second call
    // appends to what the table already holds.
    void fill(const std::vector<KumRow>& rows) {
        ASSERT_TRUE(CHECKKXMA(table()));
        MASSEN m(table(), project.string(), 3);
        ASSERT_EQ(m._XSIRC, 0);
        auto& db = *m.ODB();
        for (const auto& r : rows) {
            ASSERT_TRUE(db.appendBlank());
            EXPECT_TRUE(db.putString("OBOZ1", r.oboz1));
            EXPECT_TRUE(db.putString("OZ", r.oz));
            EXPECT_TRUE(db.putNumber("MENGE", r.menge));
            EXPECT_TRUE(db.putString("CADHANDLE", r.cadHandle));
            // Hand records get the same drawing and handle as CAD records, so a test can tell
            // whether the accumulation cleared them.
            EXPECT_TRUE(db.putString("CADDWG", "IN001"));
            EXPECT_TRUE(db.putString("OXRLHANDLE", "00010000000000000001"));
            EXPECT_TRUE(db.putMemo("VISDATA", r.visdata));
            EXPECT_TRUE(db.putNumber("AUFM_BLATT", r.blatt));
            EXPECT_TRUE(db.putNumber("INPUTMODE", *r.cadHandle ? 8 : 0));
        }
        EXPECT_TRUE(db.commit());
    }
    struct Left {
        std::string oboz1, oz, fms, visdata, cadHandle, oxrl;
        double menge;
        int mode;
    };
    // Returns what is left after the accumulation. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    std::vector<Left> run() {
        MASSEN m(table(), project.string(), 3);
        EXPECT_TRUE(m.KUM());
        auto& db = *m.ODB();
        EXPECT_TRUE(db.eof());
        // Merged records are only marked as deleted; packing removes them, so the result holds the
        // survivors alone. Order 0 then reads them in their physical sequence.
        EXPECT_TRUE(db.pack());
        std::vector<Left> out;
        db.setOrder(0);
        for (db.goTop(); !db.eof(); db.skip())
            out.push_back({db.getString("OBOZ1", true), db.getString("OZ", true), db.getMemo("FMS"),
                           db.getMemo("VISDATA"), db.getString("CADHANDLE", true), db.getString("OXRLHANDLE", true),
                           db.getNumber("MENGE"), static_cast<int>(db.getNumber("INPUTMODE"))});
        return out;
    }
};

}  // namespace

// The two OZs differ, so nothing is summed. The hand record still gets its quantity as a formula
// and mode 3; the CAD record keeps its mode, its handle and an empty formula.
TEST_F(Accumulation, EveryKeyOnceSetsTheFormulaOfHandRecordsOnly) {
    fill({{"1", "01", 2.5, "", "", 1}, {"1", "02", 3, "AB", "h2", 2}});
    const auto left = run();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].fms, "2.50");
    EXPECT_EQ(left[0].mode, 3);
    EXPECT_EQ(left[1].fms, "");
    EXPECT_EQ(left[1].mode, 8);
    EXPECT_EQ(left[1].cadHandle, "AB");
}

TEST_F(Accumulation, HandRecordsSumIntoAFormulaAndLoseTheirHandles) {
    // The record with AUFM_BLATT 2 is written first, yet the results begin with that of 1:
    // "2.50+1.50" and "ab". The merging follows AUFM_BLATT, not the sequence of entry.
    fill({{"1", "01", 1.5, "", "b", 2}, {"1", "01", 2.5, "", "a", 1}});
    // The formula keeps its points under the decimal comma.
    num::setSeparators(',', '.');
    const auto left = run();
    // Set back before the first ASSERT, which would otherwise leave the test with the comma still
    // in force for the tests that follow.
    num::setSeparators('.', 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_DOUBLE_EQ(left[0].menge, 4);
    EXPECT_EQ(left[0].fms, "2.50+1.50");
    EXPECT_EQ(left[0].mode, 3);
    EXPECT_EQ(left[0].visdata, "ab");
    EXPECT_EQ(left[0].oxrl, "");
}

TEST_F(Accumulation, CadRecordsSummingToOneKeepTheHeadsHandles) {
    // The sum is 0.5 + 0.5 = 1, and at exactly 1 the head keeps its own handles. The last test
    // with a split group shows a sum of 7, where the handle goes.
    fill({{"1", "01", 0.5, "H1", "x", 1}, {"1", "01", 0.5, "H2", "y", 2}});
    const auto left = run();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_DOUBLE_EQ(left[0].menge, 1);
    EXPECT_EQ(left[0].cadHandle, "H1");
    EXPECT_EQ(left[0].oxrl, "00010000000000000001");
    EXPECT_EQ(left[0].fms, "");
    EXPECT_EQ(left[0].mode, 8);
    EXPECT_EQ(left[0].visdata, "xy");
}

TEST_F(Accumulation, ALongGroupStopsAfterSixFormulaLines) {
    std::vector<KumRow> rows;
    // Four terms of "12345.50" fill a formula line, and six lines are the limit: 6 * 4 = 24
    // records go into the first head. The other 6 form a second record with one full line and one
    // of two terms.
    for (int i = 1; i <= 30; ++i) rows.push_back({"1", "01", 12345.5, "", "", i});
    fill(rows);
    const auto left = run();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_DOUBLE_EQ(left[0].menge, 24 * 12345.5);
    const std::string first = "12345.50+12345.50+12345.50+12345.50";
    const std::string next = "+12345.50+12345.50+12345.50+12345.50";
    std::string fms = first;
    for (int i = 0; i < 5; ++i) fms += "\r\n" + next;
    EXPECT_EQ(left[0].fms, fms);
    EXPECT_DOUBLE_EQ(left[1].menge, 6 * 12345.5);
    EXPECT_EQ(left[1].fms, first + "\r\n+12345.50+12345.50");
}

TEST_F(Accumulation, OtherOrderingTermsStayApartAndAnEmptyTableIsFine) {
    fill({});
    EXPECT_TRUE(run().empty());
    // Appended to the table that the first run left empty. The OZ is the same in both, so OBOZ1
    // alone keeps them apart.
    fill({{"1", "01", 1, "", "", 1}, {"2", "01", 1, "", "", 2}});
    EXPECT_EQ(run().size(), 2u);
}

TEST_F(Accumulation, ASplitGroupsHeadsTakeTheHandlesOfTheWholeRestOfTheKey) {
    // 24 hand records fill the first head's six formula lines; the 25th is a
    // CAD record and heads the rest, which it merges without a formula.
    std::vector<std::string> blocks;
    // Filled completely before any c_str() is taken: a push_back that reallocates the vector would
    // leave the pointers in the rows dangling.
    for (int i = 1; i <= 30; ++i) blocks.push_back(std::to_string(i) + ";");
    std::vector<KumRow> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({"1", "01",
                        i < 25    ? 12345.5
                        : i == 25 ? 2
                                  : 1,
                        i == 25 ? "C25" : "", blocks[static_cast<std::size_t>(i - 1)].c_str(), i});
    fill(rows);
    const auto left = run();
    ASSERT_EQ(left.size(), 2u);
    std::string all, rest;
    // Blocks 1 to 24 go to "all" and 25 to 30 to "rest", the same split as the two heads.
    for (int i = 1; i <= 30; ++i) (i >= 25 ? rest : all) += std::to_string(i) + ";";
    EXPECT_DOUBLE_EQ(left[0].menge, 24 * 12345.5);
    // The first head's quantity covers 24 records, but its VISDATA holds the blocks of all 30. The
    // second head has those of 25 to 30, with the quantity 2 + 5 * 1 = 7.
    EXPECT_EQ(left[0].visdata, all + rest);
    EXPECT_EQ(left[0].mode, 3);
    EXPECT_DOUBLE_EQ(left[1].menge, 7);
    EXPECT_EQ(left[1].visdata, rest);
    EXPECT_EQ(left[1].fms, "");
    EXPECT_EQ(left[1].mode, 8);
    EXPECT_EQ(left[1].cadHandle, "");  // 7 is not 1
}

TEST_F(Accumulation, TheGrowthInputsGiveTheRecordsTheyGaveBefore) {
    // Digests of every record (deletion marks included) after the
    // accumulation of the benchmark inputs.
    const std::pair<int, std::uint64_t> cases[] = {{1024, 0xec0885b763d24ecfull}, {4096, 0x7e5e391d4510ee15ull}};
    for (const auto& [n, digest] : cases) {
        // Both sizes use the same file names, so the table, its memo file and the indexes go
        // first; the digest would otherwise include the records of the smaller input.
        std::filesystem::remove(table());
        std::filesystem::remove(in(KXDBNAME(3, "KXMA.DBT")));
        for (const char* index : {"KXMAOZ", "KXMAPOZ", "KXMAOB", "KXMABL", "KXMAPBL", "KXMAOB1"})
            std::filesystem::remove(in(KXDBNAME(3, std::string(index) + ".NTX")));
        ASSERT_TRUE(CHECKKXMA(table()));
        {
            MASSEN m(table(), project.string(), 3);
            ASSERT_EQ(m._XSIRC, 0);
            ASSERT_TRUE(testsupport::growth::fillQuantityRecords(*m.ODB(), n));
        }
        MASSEN m(table(), project.string(), 3);
        ASSERT_TRUE(m.KUM());
        // Taken without packing, because the deletion marks are part of what is compared.
        EXPECT_EQ(testsupport::growth::quantityRecordsDigest(*m.ODB()), digest) << n;
    }
}

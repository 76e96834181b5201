// Replacing a table's whole content with rows from memory.
#include <fstream>
#include <iterator>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "data/tests/tabletest.h"
#include "platform/fs/fault.h"
#include "testsupport/testsupport.h"

namespace {

using namespace tamo;

// Each test works on NAMES.DBF with the rows "alt1" and "alt2". Replaced tables are compared by
// their names, kept ones byte by byte, so that even a changed header would show.
class RowsRebuild : public tabletest::TempDirTest {
protected:
    // Can be called again on the same folder: the table is then created anew, which gives each
    // round of the failing writes the same start.
    std::string makeTable() {
        std::string t = path("NAMES.DBF");
        dbf::Table table;
        EXPECT_TRUE(table.create(t, {{"NAME", 'C', 10, 0}, {"NR", 'N', 3, 0}}, dbf::Share::Exclusive));
        for (const char* n : {"alt1", "alt2"}) {
            EXPECT_TRUE(table.appendBlank());
            EXPECT_TRUE(table.putString("NAME", n));
            EXPECT_TRUE(table.commit());
        }
        return t;
    }
    static std::string bytes(const std::string& p) { return tamo::testsupport::readAll(p); }
    // Opens the file by itself, so it reads what is on disk and not the state of the server used
    // for the rebuild.
    static std::vector<std::string> names(const std::string& p) {
        dbf::Table t;
        EXPECT_TRUE(t.open(p));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("NAME", true));
        return out;
    }
};

TEST_F(RowsRebuild, EveryRowWrittenReplacesTheTable) {
    const std::string t = makeTable();
    app::OXDBSERVER held;
    // The rebuild is handed a table that is already open for exclusive use, and it closes it:
    // after success the server is no longer open.
    ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
    const std::vector<std::string> rows = {"neu1", "neu2", "neu3"};
    EXPECT_TRUE(app::rebuildTableFromRows(held, held.structure(), rows.size(), [&](std::size_t i, app::OXDBSERVER& to) {
        return to.putString("NAME", rows[i]) && to.putNumber("NR", static_cast<double>(i));
    }));
    EXPECT_FALSE(held.isOpen());
    EXPECT_EQ(names(t), rows);
    // The names used while the table is exchanged must be gone once it is done.
    EXPECT_FALSE(has("NAMES~new.DBF"));
    EXPECT_FALSE(has("NAMES~old.DBF"));
}

TEST_F(RowsRebuild, FailingRowLeavesTheTableAsItWas) {
    const std::string t = makeTable();
    const std::string before = bytes(t);
    app::OXDBSERVER held;
    ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
    // Row 0 is written and row 1 answers false, so the rebuild stops with one row already in the
    // new table. That one must be dropped and the old file stay the same to the byte.
    EXPECT_FALSE(app::rebuildTableFromRows(held, held.structure(), 3, [](std::size_t i, app::OXDBSERVER& to) {
        return i < 1 && to.putString("NAME", "x");
    }));
    EXPECT_EQ(bytes(t), before);
    EXPECT_FALSE(has("NAMES~new.DBF"));
    // No rows at all: an empty table.
    ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
    // With a count of 0 there is no row to fail, so this is a success that empties the table, not
    // a refusal.
    EXPECT_TRUE(
        app::rebuildTableFromRows(held, held.structure(), 0, [](std::size_t, app::OXDBSERVER&) { return true; }));
    EXPECT_TRUE(names(t).empty());
}

// Every write of the rebuild failing in turn, as on a disk that fills up or
// one that reports an error: no exception, the table wholly old or wholly new,
// and nothing left beside it.
TEST_F(RowsRebuild, AWriteThatFailsLeavesTheTableWhollyOldOrWhollyNew) {
    const std::vector<std::string> rows = {"neu1", "neu2", "neu3"};
    for (const int error : {ENOSPC, EIO}) {
        long failed = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE((error == ENOSPC ? "ENOSPC at call " : "EIO at call ") + std::to_string(n));
            const std::string t = makeTable();
            const std::string before = bytes(t);
            app::OXDBSERVER held;
            ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
            // The two errors differ in how long they last: EIO is asked for once, ENOSPC with -1
            // instead of a count.
            tamo::fs::failCalls(error, n, error == ENOSPC ? -1 : 1);
            bool ok = false;
            EXPECT_NO_THROW(ok = app::rebuildTableFromRows(
                                held, held.structure(), rows.size(),
                                [&](std::size_t i, app::OXDBSERVER& to) { return to.putString("NAME", rows[i]); }));
            const bool injected = tamo::fs::faultsInjected() > 0;
            tamo::fs::clearFault();
            (void)tamo::fs::takeWriteFailure();
            // A fault that was injected need not make the rebuild fail, so the answer decides what
            // is expected: true goes with all the new rows, false with the old bytes.
            if (ok) {
                EXPECT_EQ(names(t), rows);
            } else {
                // A refusal without an injected fault would be a failure of the rebuild's own.
                EXPECT_TRUE(injected);
                EXPECT_EQ(bytes(t), before);
                ++failed;
            }
            EXPECT_FALSE(has("NAMES~new.DBF"));
            if (!injected) break;
        }
        // At least one round per error must have failed, or the faults never reached the rebuild.
        EXPECT_GT(failed, 0);
    }
}

TEST_F(RowsRebuild, CopyByNameKeepsTheTableWhenAValueDoesNotFit) {
    const std::string t = makeTable();
    {
        app::OXDBSERVER w;
        ASSERT_TRUE(w.open(t, dbf::Share::Exclusive));
        w.goTo(2);
        // 123 needs three digits: it does not fit the first new width of 2, but does fit 4.
        ASSERT_TRUE(w.putNumber("NR", 123));
        ASSERT_TRUE(w.commit());
    }
    const std::string before = bytes(t);
    const struct {
        int width;
        bool replaced;
    } cases[] = {{2, false}, {4, true}};
    for (const auto& c : cases) {
        app::OXDBSERVER held;
        ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
        EXPECT_EQ(app::rebuildTable(held, {{"NAME", 'C', 10, 0}, {"NR", 'N', c.width, 0}}, app::copyRowByName),
                  c.replaced)
            << c.width;
        EXPECT_FALSE(has("NAMES~new.DBF"));
        if (!c.replaced) {
            EXPECT_EQ(bytes(t), before);
        }
    }
    dbf::Table after;
    ASSERT_TRUE(after.open(t));
    after.goTo(2);
    // Read from a fresh opening: the value came through the copy, and the field has its new width
    // of 4.
    EXPECT_EQ(after.getNumber("NR"), 123);
    EXPECT_EQ(after.field(2).length, 4);
}

}  // namespace

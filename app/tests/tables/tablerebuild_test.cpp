// A table rebuilt with a new structure, its rows copied over by field name.
#include "app/tables/tablerebuild.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/tables/oopendbf.h"
#include "platform/fs/fault.h"
#include "testsupport/testsupport.h"

using namespace tamo;

namespace {

// NAME is the same as in makeTable and NR is new, so a rebuilt table has two fields where the old
// one had one, and NR finds no source field to copy from.
const dbf::Structure kWider = {{"NAME", 'C', 10, 0}, {"NR", 'N', 3, 0}};

// Three rows, the second marked deleted.
std::string makeTable(const std::filesystem::path& dir) {
    std::string t = (dir / "NAMES.DBF").string();
    dbf::Table table;
    EXPECT_TRUE(table.create(t, {{"NAME", 'C', 10, 0}}, dbf::Share::Exclusive));
    for (const char* n : {"alt1", "weg", "alt3"}) {
        EXPECT_TRUE(table.appendBlank());
        EXPECT_TRUE(table.putString("NAME", n));
        EXPECT_TRUE(table.commit());
    }
    // Record numbers start at 1, so this marks "weg", the row between the two that must survive a
    // rebuild.
    EXPECT_TRUE(table.goTo(2));
    EXPECT_TRUE(table.deleteRecord());
    return t;
}

struct Read {
    std::vector<std::string> names;
    std::size_t fields = 0;
};

// Opens the file afresh by its path, so the checks see what is on disk and not the state of the
// handle that was rebuilt.
Read readBack(const std::string& p) {
    dbf::Table t;
    EXPECT_TRUE(t.open(p));
    Read r;
    r.fields = t.structure().size();
    for (t.goTop(); !t.eof(); t.skip()) r.names.push_back(t.getString("NAME", true));
    return r;
}

}  // namespace

TEST(TableRebuild, TheLiveRowsGoIntoTheNewStructure) {
    testsupport::TempFolder tmp("rebuild");
    const std::string t = makeTable(tmp.path());
    app::OXDBSERVER held;
    ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
    EXPECT_TRUE(app::rebuildTable(held, kWider, app::copyRowByName));
    // The rebuild takes an open exclusive handle and leaves it closed, so the table can then be
    // opened again by its path.
    EXPECT_FALSE(held.isOpen());
    const Read r = readBack(t);
    EXPECT_EQ(r.fields, 2u);
    EXPECT_EQ(r.names, (std::vector<std::string>{"alt1", "alt3"}));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "NAMES~new.DBF"));
}

// Rows from memory replace the table's, deleted rows and all; a row that
// cannot be written keeps the old table.
TEST(TableRebuild, RowsFromMemoryReplaceTheTable) {
    const std::vector<std::string> rows = {"neu1", "neu2", "neu3"};
    struct Case {
        const char* what;
        std::size_t failAt;  // rows.size() = none fails
    } cases[] = {{"all written", rows.size()}, {"the last refused", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder tmp("rebuild");
        const std::string t = makeTable(tmp.path());
        const std::string before = testsupport::readAll(t);
        app::OXDBSERVER held;
        ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
        // With failAt 2 the rows 0 and 1 are already accepted when row 2 is refused, so a
        // half-filled new table has to be dropped. With failAt 3 no index from 0 to 2 matches and
        // no row is refused.
        const bool ok = app::rebuildTableFromRows(held, kWider, rows.size(), [&](std::size_t i, app::OXDBSERVER& to) {
            return i != c.failAt && to.putString("NAME", rows[i]);
        });
        EXPECT_FALSE(held.isOpen());
        if (c.failAt == rows.size()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(readBack(t).names, rows);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(testsupport::readAll(t), before);
        }
        EXPECT_FALSE(std::filesystem::exists(tmp.path() / "NAMES~new.DBF"));
    }
}

TEST(TableRebuild, ARowThatCannotBeCopiedKeepsTheOldTable) {
    testsupport::TempFolder tmp("rebuild");
    const std::string t = makeTable(tmp.path());
    const std::string before = testsupport::readAll(t);
    app::OXDBSERVER held;
    ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
    // The callback accepts a row without writing a field and refuses only "alt3", the last record,
    // so the rebuild fails after it has begun.
    EXPECT_FALSE(app::rebuildTable(
        held, kWider, [](app::OXDBSERVER& from, app::OXDBSERVER&) { return from.getString("NAME", true) != "alt3"; }));
    EXPECT_EQ(testsupport::readAll(t), before);
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "NAMES~new.DBF"));
}

// Every write failing in turn: false and the old table, or the new one whole.
TEST(TableRebuild, AFailedWriteKeepsTheOldTable) {
    long failed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("ENOSPC at call " + std::to_string(n));
        testsupport::TempFolder tmp("rebuild");
        const std::string t = makeTable(tmp.path());
        const std::string before = testsupport::readAll(t);
        app::OXDBSERVER held;
        ASSERT_TRUE(held.open(t, dbf::Share::Exclusive));
        // Set only after the table is made and opened, so n counts the rebuild's own calls.
        fs::failCalls(ENOSPC, n, -1);
        const bool ok = app::rebuildTable(held, kWider, app::copyRowByName);
        const bool injected = fs::faultsInjected() > 0;
        // Cleared before the checks, so that reading back and the next round's setup meet no
        // fault.
        fs::clearFault();
        (void)fs::takeWriteFailure();
        if (ok) {
            EXPECT_EQ(readBack(t).names, (std::vector<std::string>{"alt1", "alt3"}));
        } else {
            EXPECT_TRUE(injected);
            EXPECT_EQ(testsupport::readAll(t), before);
            ++failed;
        }
        // A round without an injected fault means n has passed the last call: if a rebuild made 12
        // calls, round 13 would end the loop.
        if (!injected) break;
    }
    // If faults never took hold, the loop would end in its first round with nothing tested; this
    // catches that.
    EXPECT_GT(failed, 0);
}

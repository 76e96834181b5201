/*
 * Tests the structure upgrade of DBF tables and the helpers around it: creating tables, record
 * arrays and text import. The upgrade tests build a small table in a temporary folder, run
 * CHECKDBFSTRUCTURE and read the file back; 1 stands for a rewrite, 0 for nothing to do and -1 for
 * an upgrade that could not be made. The failure tests expect the old rows to survive a blocked
 * rebuild, a full disk, a damaged memo or a swap that was cut short. Disk faults and the ANSI mode
 * apply to the whole process, so a test that changes them sets them back.
 */
#include "data/dbstruct.h"

#include <fstream>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "common/error.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "tabletest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
using namespace tamo::app;
using tabletest::fieldNames;
using tabletest::structureOf;
namespace drv = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// The table is closed when makeOld returns, so a test can open it in any mode or let another
// process hold it.
class Upgrade : public tabletest::TempDirTest {
protected:
    // NR N 3, INHALT C 24, NOTE C 20, KEEP C 10 with three rows; the second is deleted.
    std::string makeOld() {
        std::string t = path("OLD.DBF");
        dbf::Table tb;
        EXPECT_TRUE(
            tb.create(t, {{"NR", 'N', 3, 0}, {"INHALT", 'C', 24, 0}, {"NOTE", 'C', 20, 0}, {"KEEP", 'C', 10, 0}}));
        const char* rows[][3] = {{"Grundriss EG", "erste Notiz", "abcdefghij"},
                                 {"geloescht", "weg", "x"},
                                 {"Schnitt A-A Übersicht", "", "kurz"}};
        // NR runs 100, 101, 102, so a number read back tells which row it came from.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(tb.appendBlank());
            EXPECT_TRUE(tb.putNumber("NR", 100 + i));
            EXPECT_TRUE(tb.putString("INHALT", rows[i][0]));
            EXPECT_TRUE(tb.putString("NOTE", rows[i][1]));
            EXPECT_TRUE(tb.putString("KEEP", rows[i][2]));
            EXPECT_TRUE(tb.commit());
        }
        // Records count from 1, so this is the row with NR 101. It is only marked as deleted:
        // lastRec still gives 3 until a rebuild drops it.
        tb.goTo(2);
        EXPECT_TRUE(tb.deleteRecord());
        tb.close();
        return t;
    }
    // Covers the four names a rebuild works with: the new table, the backup, and the memo file of
    // each.
    void expectNoWorkFiles(const std::string& t) {
        EXPECT_FALSE(stdfs::exists(rebuildNewName(t)));
        EXPECT_FALSE(stdfs::exists(memoNameFor(rebuildNewName(t))));
        EXPECT_FALSE(stdfs::exists(rebuildBackupName(t)));
        EXPECT_FALSE(stdfs::exists(memoNameFor(rebuildBackupName(t))));
    }
};

// Against makeOld each field asks for one kind of change: INHALT goes from 24 to 50 and NR from 3
// to 4, NOTE turns from text into a memo, KEEP asks for less than its 10, and NEWF and FLAG are
// new. The order differs from that of the table, which keeps its own.
const dbf::Structure kWanted = {{"INHALT", 'C', 50, 0}, {"NR", 'N', 4, 0},    {"NOTE", 'M', 10, 0},
                                {"KEEP", 'C', 5, 0},    {"NEWF", 'C', 10, 0}, {"FLAG", 'L', 1, 0}};

}  // namespace

TEST_F(Upgrade, WidensConvertsAppendsAndDropsDeletedRows) {
    const std::string t = makeOld();
    EXPECT_EQ(CHECKDBFSTRUCTURE(t, kWanted), 1);
    const dbf::Structure s = structureOf(t);
    ASSERT_EQ(s.size(), 6u);
    // The table's own fields come first in their old order, and the new ones follow in the order
    // in which they were asked for.
    const struct {
        const char* name;
        char type;
        int length;
    } expected[] = {{"NR", 'N', 4},    {"INHALT", 'C', 50}, {"NOTE", 'M', 10}, {"KEEP", 'C', 10},  // never narrowed
                    {"NEWF", 'C', 10}, {"FLAG", 'L', 1}};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(s[i].name, expected[i].name);
        EXPECT_EQ(s[i].type, expected[i].type);
        EXPECT_EQ(s[i].length, expected[i].length);
    }
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(t, "", true, db));
    // The deleted row is not copied, so two of three are left and the second one is NR 102.
    EXPECT_EQ(db->lastRec(), 2u);
    db->goTop();
    EXPECT_EQ(db->getNumber("NR"), 100);
    EXPECT_EQ(db->getString("INHALT", true), "Grundriss EG");
    EXPECT_EQ(db->getMemo("NOTE"), "erste Notiz");
    EXPECT_EQ(db->getString("KEEP", true), "abcdefghij");
    db->skip(1);
    EXPECT_EQ(db->getNumber("NR"), 102);
    EXPECT_EQ(db->getString("INHALT", true), "Schnitt A-A Übersicht");
    EXPECT_EQ(db->getMemo("NOTE"), "");
    // Closed first, since a table still open here could keep the second CHECKDBFSTRUCTURE from
    // getting hold of it.
    db.reset();
    expectNoWorkFiles(t);
    // Up to date now: nothing to do.
    EXPECT_EQ(CHECKDBFSTRUCTURE(t, kWanted), 0);
    EXPECT_TRUE(drv::shownBoxes().empty());
}

// A rebuilt table keeps its own code page: the euro sign of an ANSI table
// stays, and an OEM table stays OEM.
TEST_F(Upgrade, RebuildKeepsTheTablesCodePage) {
    // CP850 has no euro sign but does have Ü, so the euro is compared only in the CP1252 round,
    // while Übersicht must be found in both.
    for (const cp::CodePage page : {cp::CodePage::CP1252, cp::CodePage::CP850}) {
        SCOPED_TRACE(static_cast<int>(page));
        const std::string t = path("PRICES.DBF");
        {
            dbf::Table tb;
            ASSERT_TRUE(tb.create(t, {{"TEXT", 'C', 20, 0}}, dbf::Share::Exclusive, page));
            ASSERT_TRUE(tb.appendBlank());
            ASSERT_TRUE(tb.putString("TEXT", "5 € Übersicht"));
            ASSERT_TRUE(tb.commit());
        }
        // The wider TEXT and the new MORE force a real rebuild; without one the code page would
        // stay the same anyway.
        EXPECT_EQ(CHECKDBFSTRUCTURE(t, {{"TEXT", 'C', 30, 0}, {"MORE", 'C', 5, 0}}), 1);
        dbf::Table tb;
        ASSERT_TRUE(tb.open(t));
        EXPECT_EQ(tb.codePage(), page);
        EXPECT_EQ(tb.field(1).length, 30);
        ASSERT_TRUE(tb.goTop());
        if (page == cp::CodePage::CP1252) {
            EXPECT_EQ(tb.getString("TEXT", true), "5 € Übersicht");
        }
        EXPECT_NE(tb.getString("TEXT", true).find("Übersicht"), std::string::npos);
    }
}

// NR asks for a text and NOTE for a number here, yet neither is converted, unlike the change of
// NOTE to a memo that kWanted asks for.
TEST_F(Upgrade, UpToDateTableIsNotRewritten) {
    const std::string t = makeOld();
    // The unchanged write time proves that the file was left alone, which the result 0 by itself
    // would not.
    const auto before = stdfs::last_write_time(t);
    // Other types and decimals with the same lengths, and a narrower KEEP, change nothing.
    EXPECT_EQ(
        CHECKDBFSTRUCTURE(t, {{"NR", 'C', 3, 0}, {"INHALT", 'D', 24, 0}, {"KEEP", 'C', 4, 0}, {"NOTE", 'N', 20, 2}}),
        0);
    EXPECT_EQ(stdfs::last_write_time(t), before);
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"NR", "INHALT", "NOTE", "KEEP"}));
}

TEST_F(Upgrade, MatlinkGoesToPositionTwentyFive) {
    const std::string t = path("WIDE.DBF");
    dbf::Structure st;
    // to_string(101).substr(1) gives 01, so the names run from F01 to F27.
    for (int i = 1; i <= 27; ++i) st.push_back({"F" + std::to_string(100 + i).substr(1), 'C', 4, 0});
    {
        dbf::Table tb;
        ASSERT_TRUE(tb.create(t, st));
        EXPECT_TRUE(tb.appendBlank());
        for (int i = 1; i <= 27; ++i) EXPECT_TRUE(tb.putString(i, "v" + std::to_string(i)));
        EXPECT_TRUE(tb.commit());
    }
    // MATLINK is inserted as field 25 while EXTRA goes to the end, giving 27 + 2 = 29 fields. The
    // list of names counts from 0, so field 25 is names[24].
    EXPECT_EQ(CHECKDBFSTRUCTURE(t, {{"MATLINK", 'C', 10, 0}, {"EXTRA", 'C', 5, 0}}), 1);
    const auto names = fieldNames(t);
    ASSERT_EQ(names.size(), 29u);
    EXPECT_EQ(names[23], "F24");
    EXPECT_EQ(names[24], "MATLINK");
    EXPECT_EQ(names[25], "F25");
    EXPECT_EQ(names[27], "F27");
    EXPECT_EQ(names[28], "EXTRA");
    dbf::Table tb;
    ASSERT_TRUE(tb.open(t));
    tb.goTop();
    EXPECT_EQ(tb.getString(24, true), "v24");
    EXPECT_EQ(tb.getString(25, true), "");
    // Values must follow their fields, not their positions: F25 has moved to field 26 and still
    // holds v25. A copy by field number would have put v25 into MATLINK.
    EXPECT_EQ(tb.getString(26, true), "v25");
    EXPECT_EQ(tb.getString(28, true), "v27");
}

TEST_F(Upgrade, FailedRebuildKeepsTheOriginalRows) {
    const std::string t = makeOld();
    // The new table cannot be created beside the old one.
    stdfs::create_directory(rebuildNewName(t));
    // A directory occupies the name the new table would get, so the rebuild fails before the old
    // table is moved aside.
    EXPECT_EQ(CHECKDBFSTRUCTURE(t, kWanted), -1);
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"NR", "INHALT", "NOTE", "KEEP"}));
    dbf::Table tb;
    ASSERT_TRUE(tb.open(t));
    // The three rows include the deleted one, so the file was not compacted either.
    EXPECT_EQ(tb.lastRec(), 3u);
    tb.goTop();
    EXPECT_EQ(tb.getString("INHALT", true), "Grundriss EG");
    EXPECT_FALSE(stdfs::exists(rebuildBackupName(t)));
}

TEST_F(Upgrade, TableOpenInAnotherProcessIsNotUpgraded) {
    const std::string t = makeOld();
    // The static object keeps the table open in the child process after the lambda has returned,
    // until release is called. The answer L reports that the child really holds it; without that
    // check the test could pass for the wrong reason.
    testsupport::HoldingChild other([&] {
        static dbf::Table held;
        return held.open(t, dbf::Share::Shared) ? 'L' : 'x';
    });
    ASSERT_EQ(other.answer(), 'L');
    // Queued beforehand because the box appears inside CHECKDBFSTRUCTURE; the answer No ends the
    // retries.
    drv::queueAnswer(gui::IDNO);
    EXPECT_EQ(CHECKDBFSTRUCTURE(t, kWanted), -1);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Kann Datenbank " + t +
                  "\r\nnicht öffnen, Wiederholen ?\r\nDie Tabelle ist an einem anderen Arbeitsplatz geöffnet.");
    other.release();
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"NR", "INHALT", "NOTE", "KEEP"}));
    dbf::Table tb;
    ASSERT_TRUE(tb.open(t));
    EXPECT_EQ(tb.lastRec(), 3u);
    tb.goTo(3);
    EXPECT_EQ(tb.getString("INHALT", true), "Schnitt A-A Übersicht");
}

namespace {

// The state an interrupted swap can leave, and what the next open must find.
struct Interruption {
    // The flags tell how far a swap got: which old files already bear backup names, whether the
    // new memo stands under the real name, and whether the new table is still under its work name.
    const char* what;
    bool oldHasMemo;
    bool backupTable, backupMemo, newMemoInPlace, newTableLeft;
};

}  // namespace

TEST_F(Upgrade, InterruptedSwapIsUndoneAtTheNextOpen) {
    // The rows follow the steps of a swap: old table aside, old memo aside, new memo in, new table
    // in. Where a backup exists the old state must return, even in the fifth row, where the new
    // table is already in place. The last row has no backup, so only the started copy has to be
    // cleared away.
    const Interruption cases[] = {
        {"after the table moved aside", true, true, false, false, true},
        {"after both old files moved aside", true, true, true, false, true},
        {"after the new memo came in", true, true, true, true, true},
        {"old without memo, new memo in", false, true, false, true, true},
        {"after the new table came in", true, true, true, true, false},
        {"only the copy was started", true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so no file of the case before can pass for a
        // result.
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        const std::string t = path("PLAN.DBF");
        const std::string memo = path("PLAN.DBT");
        {
            dbf::Table tb;
            dbf::Structure st = {{"NAME", 'C', 10, 0}};
            if (c.oldHasMemo) st.push_back({"TXT", 'M', 10, 0});
            ASSERT_TRUE(tb.create(t, st));
            EXPECT_TRUE(tb.appendBlank());
            EXPECT_TRUE(tb.putString("NAME", "alt"));
            if (c.oldHasMemo) {
                EXPECT_TRUE(tb.putMemo("TXT", "alter Text"));
            }
            EXPECT_TRUE(tb.commit());
        }
        {
            dbf::Table nt;
            // With three fields the new table cannot be mistaken for the old one, which has one or
            // two.
            ASSERT_TRUE(nt.create(rebuildNewName(t), {{"NAME", 'C', 10, 0}, {"TXT", 'M', 10, 0}, {"MORE", 'C', 5, 0}}));
        }
        const std::string newMemo = memoNameFor(rebuildNewName(t));
        // The renames keep the order of the swap: the old memo has to leave its name before the
        // new one takes it, or it would be overwritten.
        if (c.backupTable) stdfs::rename(t, rebuildBackupName(t));
        if (c.backupMemo) stdfs::rename(memo, memoNameFor(rebuildBackupName(t)));
        if (c.newMemoInPlace) stdfs::rename(newMemo, memo);
        if (!c.newTableLeft) stdfs::rename(rebuildNewName(t), t);

        // Opening the table must be enough to bring the old state back; no recovery function is
        // called here.
        OXDBSERVERPTR db;
        // Named in another case than on disk, as names from outside may be.
        ASSERT_TRUE(OOPEN_DBF(path("plan.dbf"), "", true, db, true));
        EXPECT_EQ(db->fieldCount(), c.oldHasMemo ? 2 : 1);
        db->goTop();
        EXPECT_EQ(db->getString("NAME", true), "alt");
        if (c.oldHasMemo) {
            EXPECT_EQ(db->getMemo("TXT"), "alter Text");
        }
        db.reset();
        // In the case without an old memo, this shows that the new memo is removed from the real
        // name and not left beside the restored table.
        EXPECT_EQ(stdfs::exists(memo), c.oldHasMemo);
        EXPECT_FALSE(stdfs::exists(rebuildBackupName(t)));
        EXPECT_FALSE(stdfs::exists(rebuildNewName(t)));
        EXPECT_FALSE(stdfs::exists(newMemo));
    }
}

TEST_F(Upgrade, RunningRebuildElsewhereIsNotUndone) {
    const std::string t = path("BUSY.DBF");
    {
        dbf::Table tb;
        ASSERT_TRUE(tb.create(t, {{"NAME", 'C', 10, 0}}));
    }
    // From here on the files look like those of a swap cut short after the new table came in; what
    // differs is the lock taken on the backup below.
    stdfs::rename(t, rebuildBackupName(t));
    {
        dbf::Table nt;
        ASSERT_TRUE(nt.create(t, {{"NAME", 'C', 10, 0}, {"MORE", 'C', 5, 0}}));
    }
    // Another process still holds the table it is rebuilding (now under the backup name).
    testsupport::HoldingChild other([&] {
        static dbf::Table held;
        return held.open(rebuildBackupName(t), dbf::Share::Exclusive) ? 'L' : 'x';
    });
    ASSERT_EQ(other.answer(), 'L');
    recoverInterruptedRebuild(t);
    // While the backup is locked the rebuild counts as running, and undoing it would pull the
    // table away from the process at work. Two fields below show that the new table stayed in
    // place.
    EXPECT_TRUE(stdfs::exists(rebuildBackupName(t)));
    EXPECT_EQ(fieldNames(t).size(), 2u);
}

TEST_F(Upgrade, RecordArrays) {
    const std::string t = makeOld();
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(t, "", true, db));
    db->goTo(3);
    // Start 1 and end 0 take in all four fields, and the __RECNO entry closes the array, which
    // makes five entries.
    RecordArray rec = DBF2ARRAY(*db, 1, 0);
    ASSERT_EQ(rec.size(), 5u);
    EXPECT_EQ(rec.back().second, "__RECNO");
    EXPECT_EQ(rec.back().first.number(), 3);
    EXPECT_EQ(GETARRAYFIELDVAL(rec, "NR").number(), 102);
    // Names are matched with their case, and an unknown one gives nil, not an error.
    EXPECT_TRUE(GETARRAYFIELDVAL(rec, "nr").isNil());
    EXPECT_TRUE(SETARRAYFIELDVAL(rec, "KEEP", Value("neu")));
    EXPECT_FALSE(SETARRAYFIELDVAL(rec, "MISSING", Value("x")));
    // Fields 2 and 3 plus __RECNO make three entries.
    EXPECT_EQ(DBF2ARRAY(*db, 2, 3).size(), 3u);

    // Into a table that lacks some of the fields: the others are written.
    const std::string other = path("OTHER.DBF");
    CREATEDBF(other, {{"KEEP", 'C', 10, 0}, {"INHALT", 'C', 5, 0}});
    OXDBSERVERPTR o;
    ASSERT_TRUE(OOPEN_DBF(other, "", false, o));
    EXPECT_TRUE(o->appendBlank());
    // Entries 1 to 4 leave __RECNO out. OTHER.DBF has neither NR nor NOTE, and the call still
    // succeeds.
    EXPECT_TRUE(ARRAY2DBF(*o, rec, 1, 4));
    EXPECT_TRUE(o->commit());
    EXPECT_EQ(o->getString("KEEP", true), "neu");
    EXPECT_EQ(o->getString("INHALT", true), "Schni");  // cut to the field
}

TEST_F(Upgrade, CreatedbfReplacesAnExistingTable) {
    const std::string t = makeOld();
    CREATEDBF(t, {{"A", 'C', 3, 0}, {"B", 'M', 10, 0}});
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"A", "B"}));
    // B is a memo field, so the new table brings a DBT file that the old one did not have.
    EXPECT_TRUE(stdfs::exists(path("OLD.DBT")));
    EXPECT_EQ(EMPTYDB(t), 0);
}

// A table that cannot be replaced, on a disk that fills up from any call
// on or held open by another workstation, stays as it was: the old one is
// not removed before the new one is in place.
TEST_F(Upgrade, ATableThatCannotBeReplacedStaysAsItWas) {
    const std::string t = makeOld();
    const std::string before = testsupport::readAll(t);
    const dbf::Structure fresh = {{"A", 'C', 3, 0}, {"B", 'M', 10, 0}};
    long failed = 0;
    // Each round lets the disk fail from the n-th call on, so the failure moves through CREATEDBF
    // one call at a time. A round without a fault means that n lies beyond the last call, and the
    // loop ends; 100 is just an upper bound.
    for (long n = 1; n < 100; ++n) {
        fs::failCalls(ENOSPC, n, -1);
        const bool made = CREATEDBF(t, fresh);
        // Read before the fault is cleared; it tells a round that was hit from one that ran
        // through.
        const bool faulted = fs::faultsInjected() > 0;
        fs::clearFault();
        if (!faulted) break;
        ++failed;
        EXPECT_FALSE(made) << n;
        EXPECT_EQ(testsupport::readAll(t), before) << n;
    }
    // Guards against a loop that ends in its first round, which would leave the checks inside it
    // unused.
    EXPECT_GT(failed, 0);
    ASSERT_TRUE(CREATEDBF(t, fresh));
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"A", "B"}));

    const std::string held = path("HELD.DBF");
    ASSERT_TRUE(CREATEDBF(held, {{"NR", 'N', 3, 0}}));
    const std::string heldBytes = testsupport::readAll(held);
    static dbf::Table other;
    // The child opens the table only in shared mode, and that is already enough to keep it from
    // being replaced.
    testsupport::HoldingChild child([&] { return other.open(held, dbf::Share::Shared) ? 'L' : 'x'; });
    ASSERT_EQ(child.answer(), 'L');
    EXPECT_FALSE(CREATEDBF(held, fresh));
    EXPECT_EQ(testsupport::readAll(held), heldBytes);
}

// A missing file fails, while an empty one succeeds without adding rows. The literal with Größe is
// split before its e because a hex escape takes in all hex digits that follow, so \xe1e would be
// read as a single escape.
TEST_F(Upgrade, AppendSimpleSdf) {
    const std::string t = path("SDF.DBF");
    CREATEDBF(t, {{"LINE", 'C', 80, 0}});
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(t, "", false, db));
    EXPECT_FALSE(APPENDSIMPLESDF(*db, path("missing.txt")));
    std::ofstream(path("empty.txt"), std::ios::binary).flush();
    EXPECT_TRUE(APPENDSIMPLESDF(*db, path("empty.txt")));
    EXPECT_EQ(db->lastRec(), 0u);
    // OEM text read while the engine works in OEM: "Größe" in cp850.
    std::ofstream(path("gaeb.x83"), std::ios::binary) << "00 first\r\nGr\x94\xe1"
                                                         "e\r\n\r\nlast";
    // No code page is passed to this call, so the engine's mode decides how the bytes are read; in
    // ANSI mode Größe would come out wrong.
    dbf::setAnsi(false);
    EXPECT_TRUE(APPENDSIMPLESDF(*db, path("gaeb.x83")));
    EXPECT_FALSE(dbf::ansi());  // restored
    dbf::setAnsi(true);
    // The blank line counts as a record, and so does the last line although no line break ends it.
    ASSERT_EQ(db->lastRec(), 4u);
    db->goTo(1);
    EXPECT_EQ(db->getString("LINE", true), "00 first");
    db->goTo(2);
    EXPECT_EQ(db->getString("LINE", true), "Größe");
    db->goTo(3);
    EXPECT_EQ(db->getString("LINE", true), "");
    db->goTo(4);
    EXPECT_EQ(db->getString("LINE", true), "last");
}

TEST_F(Upgrade, AppendSimpleSdfCutsLinesIntoFieldsInTheGivenCodePage) {
    const std::string t = path("FIXED.DBF");
    // The widths 3 + 4 + 2 take nine columns of a line: ABä, WXYZ and 12. The word overflow lies
    // beyond them and is dropped.
    CREATEDBF(t, {{"A", 'C', 3, 0}, {"B", 'C', 4, 0}, {"C", 'C', 2, 0}});
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(t, "", false, db));
    // cp1252 "ä" is one column even while the engine works in OEM; a short
    // line leaves the later fields blank, a long one loses what is beyond them.
    std::ofstream(path("cad.txt"), std::ios::binary) << "AB\xe4WXYZ12overflow\r\nXY\r\n";
    dbf::setAnsi(false);
    // The code page passed here goes before the engine's OEM mode, under which the byte E4 would
    // be another letter.
    EXPECT_TRUE(APPENDSIMPLESDF(*db, path("cad.txt"), cp::CodePage::CP1252, SdfLayout::FixedWidth));
    dbf::setAnsi(true);
    ASSERT_EQ(db->lastRec(), 2u);
    db->goTo(1);
    EXPECT_EQ(db->getString("A"), "ABä");
    EXPECT_EQ(db->getString("B"), "WXYZ");
    EXPECT_EQ(db->getString("C"), "12");
    db->goTo(2);
    // Read without trimming, so the blank that fills the three-character field shows.
    EXPECT_EQ(db->getString("A"), "XY ");
    EXPECT_EQ(db->getString("B", true), "");
    EXPECT_FALSE(APPENDSIMPLESDF(*db, path("missing.txt"), cp::CodePage::CP1252, SdfLayout::FixedWidth));
}

TEST_F(Upgrade, DamageFoundWhileCopyingReachesTheErrorHandlerAndKeepsTheTable) {
    const std::string t = path("MEMO.DBF");
    {
        dbf::Table tb;
        ASSERT_TRUE(tb.create(t, {{"NAME", 'C', 5, 0}, {"TXT", 'M', 10, 0}}));
        EXPECT_TRUE(tb.appendBlank());
        EXPECT_TRUE(tb.putString("NAME", "a"));
        EXPECT_TRUE(tb.putMemo("TXT", std::string(2000, 't')));
        EXPECT_TRUE(tb.commit());
    }
    // 512 bytes leave just the header block of the memo file, so the reference in the row points
    // past its end.
    stdfs::resize_file(path("MEMO.DBT"), 512);  // the memo's blocks are gone
    const auto size = stdfs::file_size(t);
    // Damage comes out as an exception and not as -1, which keeps it apart from a table that is
    // merely in use.
    EXPECT_THROW(CHECKDBFSTRUCTURE(t, {{"NAME", 'C', 20, 0}}), tamo::Error);
    EXPECT_EQ(fieldNames(t), (std::vector<std::string>{"NAME", "TXT"}));
    EXPECT_EQ(stdfs::file_size(t), size);
    EXPECT_EQ(stdfs::file_size(path("MEMO.DBT")), 512u);
    // The half-made new table must be gone even though the copy was left through an exception.
    expectNoWorkFiles(t);
}

// The reference tables and indexes (written by an independent Clipper-style
// engine) read, walk, seek and rebuild as their expected files say.
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <map>
#include <regex>

#include <cstdio>

#include "platform/dbf/dump.h"
#include "platform/dbf/tests/test_util.h"
#include "testsupport/runtool.h"

namespace tamo::dbf::testing {
namespace {

// What one [index ...] section of an expected file says. order holds record numbers in key order.
// bulk decides how strictly that order is compared after a rebuild: exactly when set, otherwise
// with equal keys rearranged by record number.
struct ExpectedIndex {
    std::string file, expr;
    bool unique = false, bulk = false;
    std::vector<std::uint32_t> order;
    std::vector<DumpSeek> seeks;
};

// lines keeps the whole file as read, for comparison with a dump. The other members are picked out
// of the same text to drive the engine. A memo of "-" means the table has no memo file.
struct Expected {
    std::string table, memo;
    CodePage page = CodePage::CP850;
    std::vector<std::string> lines;
    std::vector<ExpectedIndex> indexes;
};

// Drops the first and last character and each escaping backslash, so "a\"b" with its quotes
// becomes a"b. A backslash directly before the closing quote has nothing to escape and is kept.
std::string unquote(const std::string& q) {
    std::string s;
    for (std::size_t i = 1; i + 1 < q.size(); ++i) {
        if (q[i] == '\\' && i + 2 < q.size()) ++i;
        s += q[i];
    }
    return s;
}

// Reads the file in one pass, choosing by how each line starts. Lines of an index section go to
// the index added last, so a section's header has to come before its contents. Inside an order
// block, lines that are not empty, comments or recognised keywords must be numbers, as std::stoul
// throws on other text.
Expected load(const std::string& name) {
    Expected e;
    std::istringstream in(readFile(kRef + "/" + name + ".expected.txt"));
    std::string l;
    bool inOrder = false;
    // Group 1 is the key, either quoted with backslash escapes or a bare word; group 2 is the soft
    // flag. The quoted form is tried first because a bare word ends at the first blank.
    static const std::regex seekRe(R"re(^seek ("(?:[^"\\]|\\.)*"|\S+) soft=(yes|no) =>)re");
    while (std::getline(in, l)) {
        e.lines.push_back(l);
        std::smatch m;
        // Only the first "file " line names the table; the empty check keeps a later one from
        // replacing it.
        if (l.rfind("file ", 0) == 0 && e.table.empty())
            e.table = l.substr(5);
        else if (l.rfind("memo_file ", 0) == 0)
            e.memo = l.substr(10);
        else if (l.rfind("code_page cp1252", 0) == 0)
            e.page = CodePage::CP1252;
        else if (l.rfind("[index ", 0) == 0)
            e.indexes.push_back({l.substr(7, l.size() - 8), "", false, false, {}, {}});
        else if (e.indexes.empty())
            continue;
        else if (l.rfind("key_expression ", 0) == 0)
            e.indexes.back().expr = l.substr(15);
        else if (l == "unique yes")
            e.indexes.back().unique = true;
        else if (l.rfind("built bulk", 0) == 0)
            e.indexes.back().bulk = true;
        else if (l == "order")
            inOrder = true;
        else if (l == "end order")
            inOrder = false;
        else if (inOrder && !l.empty() && l[0] != '#')
            e.indexes.back().order.push_back(static_cast<std::uint32_t>(std::stoul(l)));
        else if (std::regex_search(l, m, seekRe)) {
            // Both forms of the key match at least one character, so k[0] exists.
            std::string k = m[1].str();
            e.indexes.back().seeks.push_back({k[0] == '"' ? unquote(k) : k, m[2].str() == "yes"});
        }
    }
    return e;
}

// What the dump can state: comments, history and notes dropped.
std::vector<std::string> normalise(const std::vector<std::string>& lines) {
    std::vector<std::string> r;
    bool skip = false;
    for (std::string l : lines) {
        if (l.empty() || l[0] == '#') continue;
        // A section header switches skipping on or off, so the history ends at the next line that
        // starts with a bracket. The test comes before the skip below so that the [history] header
        // goes too.
        if (l[0] == '[') skip = l == "[history]";
        if (skip) continue;
        std::string first = l.substr(0, l.find(' '));
        if (first == "built" || first == "set_deleted" || first == "note") continue;
        // "code_page " is ten characters long, so the search starts at the value and cuts what
        // follows it: "code_page cp850 extra" becomes "code_page cp850". With no second blank the
        // line stays whole.
        if (first == "code_page") l = l.substr(0, l.find(' ', 10));
        r.push_back(l);
    }
    return r;
}

// Splits as load() does, with no empty last entry for a closing newline, so both sides of the
// comparison are cut alike.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) v.push_back(l);
    return v;
}

// The parameter is the base name of an expected file; the table, memo and index names come from
// inside that file.
class Reference : public ::testing::TestWithParam<const char*> {};

TEST_P(Reference, ReadsWalksAndSeeksAsExpected) {
    SwitchGuard guard;
    Expected e = load(GetParam());
    std::vector<DumpIndex> idx;
    for (const auto& i : e.indexes) idx.push_back({kRef + "/" + i.file, i.seeks});
    std::string out, err;
    ASSERT_TRUE(dumpTable(kRef + "/" + e.table, e.page, idx, out, &err)) << err;
    auto want = normalise(e.lines), got = normalise(splitLines(out));
    // Comparing the common part first makes a failure show the first differing line. The size
    // check after it catches lines missing or added at the end.
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) ASSERT_EQ(want[i], got[i]) << "line " << i;
    EXPECT_EQ(want.size(), got.size());
}

TEST_P(Reference, RebuiltIndexesGiveTheExpectedOrder) {
    SwitchGuard guard;
    setDeletedHidden(false);
    Expected e = load(GetParam());
    TempDir dir;
    // Only the table and its memo are copied, so the indexes below are built from the records and
    // not taken from the reference files.
    dir.copyRef({e.table.c_str()});
    if (e.memo != "-") dir.copyRef({e.memo.c_str()});
    Table t;
    ASSERT_TRUE(t.open(dir / e.table, Share::Exclusive, e.page)) << t.lastError();
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> built;
    for (const auto& ix : e.indexes) {
        SCOPED_TRACE(ix.file);
        ASSERT_TRUE(t.createIndex(dir / ix.file, ix.expr, ix.unique)) << t.lastError();
        // The walk follows the index just created and yields pairs of key and record number.
        auto got = walk(t);
        std::vector<std::uint32_t> order;
        std::map<std::uint32_t, std::string> keyOf;
        for (auto& [k, r] : got) {
            order.push_back(r);
            keyOf[r] = k;
        }
        std::vector<std::uint32_t> want = ix.order;
        if (!ix.bulk) {
            // Ours keep equal keys in record order; the same keys otherwise.
            ASSERT_EQ(want.size(), order.size());
            // If the file lists records 5 and 2 under one key, they become 2, 5. Keys come from
            // our own walk, so the comparison below then checks that the same records are present
            // and that ours run by key, then by record number. A record our walk lacks gets an
            // empty key here and fails that comparison.
            std::stable_sort(want.begin(), want.end(), [&](std::uint32_t a, std::uint32_t b) {
                return keyOf[a] != keyOf[b] ? keyOf[a] < keyOf[b] : a < b;
            });
        }
        EXPECT_EQ(want, order);
        EXPECT_TRUE(t.verifyIndex(t.order())) << t.lastError();
        built.emplace_back(ix.file, order);
    }
    // The table is held exclusively up to here and must be released before the shared opens below.
    t.close();
    // The files we wrote read back the same after reopening.
    for (const auto& [file, order] : built) {
        Table again;
        ASSERT_TRUE(again.open(dir / e.table, Share::Shared, e.page, true)) << again.lastError();
        ASSERT_TRUE(again.openIndex(dir / file)) << again.lastError();
        std::vector<std::uint32_t> reread;
        for (auto& p : walk(again)) reread.push_back(p.second);
        EXPECT_EQ(order, reread) << file;
    }
}

// A new reference table needs its .expected.txt file and its name in this list; both tests above
// then run on it.
INSTANTIATE_TEST_SUITE_P(Tables, Reference,
                         ::testing::Values("EMPTY", "PARTS", "CUSTWIN", "LEDGER", "DEVICES", "MEMOS", "BIGDUP",
                                           "PLANT_EG"));

// Records whose keys the other engine re-inserted at the end of their run of
// equal keys (not in record order): changing or deleting them must find the
// old key anyway.
TEST(ReferenceChanges, UpdatesOnIncrementalIndexesLeaveNoStaleKey) {
    SwitchGuard guard;
    setDeletedHidden(false);
    TempDir dir;
    dir.copyRef({"BIGDUP.DBF", "BIGGRP.NTX", "PARTS.DBF", "PARTS.DBT", "PARTNAME.NTX", "PARTNNUM.IX2", "PLANT_EG.TDB",
                 "PLANT_EG.DBT", "PLANT_EG.EX1"});
    // The order of recs matters: the first record is also deleted later, and the second is the one
    // looked up by its new key, so at least two are needed.
    struct Case {
        const char* table;
        const char* index;
        const char* field;
        std::vector<std::uint32_t> recs;
    };
    const Case cases[] = {
        {"BIGDUP.DBF", "BIGGRP.NTX", "GRP", {2583, 1588, 2621, 1141, 2402, 1478, 2714, 1405, 1, 10000, 5000}},
        {"PARTS.DBF", "PARTNAME.NTX", "NAME", {2, 33, 18, 1, 50}},
        {"PLANT_EG.TDB", "PLANT_EG.EX1", "SEEK2", {20, 56, 2995, 1, 3000, 1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Table t;
        ASSERT_TRUE(t.open(dir / c.table, Share::Exclusive)) << t.lastError();
        ASSERT_TRUE(t.openIndex(dir / c.index)) << t.lastError();
        // With a second index open, the edits have to leave both intact; the verify loop below
        // covers each open index.
        if (std::string(c.table) == "PARTS.DBF") {
            ASSERT_TRUE(t.openIndex(dir / "PARTNNUM.IX2")) << t.lastError();
        }
        const std::uint32_t n = t.lastRec();
        int i = 0;
        for (std::uint32_t r : c.recs) {
            ASSERT_TRUE(t.goTo(r));
            ASSERT_TRUE(t.putString(c.field, "ZZ-NEW-" + std::to_string(i++))) << t.lastError();
            ASSERT_TRUE(t.commit()) << t.lastError();
        }
        // Deleting records does not touch keys; their keys stay.
        ASSERT_TRUE(t.goTo(c.recs[0]));
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.flush());
        for (int o = 1; o <= t.indexCount(); ++o) EXPECT_TRUE(t.verifyIndex(o)) << t.lastError();
        t.setOrder(1);
        // A stale key left behind would make the walk too long, a lost one too short. The deleted
        // record still counts because hiding is switched off.
        EXPECT_EQ(walk(t).size(), std::string(c.table) == "BIGDUP.DBF" ? 10000u : n);
        t.close();
        // Reopened, the file still holds every record once.
        ASSERT_TRUE(t.open(dir / c.table, Share::Exclusive)) << t.lastError();
        ASSERT_TRUE(t.openIndex(dir / c.index)) << t.lastError();
        EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
        // The changed records are found under their new keys only.
        if (std::string(c.field) != "SEEK2") {
            // The counter starts at 0, so recs[1] holds this key: record 1588 in BIGDUP. Record
            // 5000 there holds ZZ-NEW-10, which sorts after it and is not what the seek should
            // land on.
            EXPECT_TRUE(t.seek("ZZ-NEW-1"));
            EXPECT_EQ(t.recNo(), c.recs[1]);
        }
    }
}

// The other engine puts a changed key at the end of its run of equal keys.
// The same edits, made by us on an index built before them, give its order.
TEST(ReferenceChanges, ChangedKeysGoToTheEndOfTheirRun) {
    SwitchGuard guard;
    setDeletedHidden(false);
    TempDir dir;
    dir.copyRef({"BIGDUP.DBF", "BIGGRP.NTX"});
    std::vector<std::uint32_t> reference;
    {
        // The reference files are opened in place, read-only, and closed again with this block.
        Table ref;
        ASSERT_TRUE(ref.open(kRef + "/BIGDUP.DBF", Share::Shared, std::nullopt, true)) << ref.lastError();
        ASSERT_TRUE(ref.openIndex(kRef + "/BIGGRP.NTX")) << ref.lastError();
        for (auto& e : walk(ref)) reference.push_back(e.second);
    }
    // to is the value the reference table already holds, from the one it had before. The sequence
    // matters where edits share a target: 2583 and then 2402 move to AB, so the run ends 2583,
    // 2402, and swapping them would swap that end.
    const struct {
        std::uint32_t rec;
        const char* from;
        const char* to;
    } edits[] = {{2583, "DELTA", "AB"}, {1588, "ECHO", "ABC"}, {2621, "ALPHA", "BRAVO"}, {1141, "GOLF", "ALPHA"},
                 {2402, "BRAVO", "AB"}, {1478, "GOLF", "ABC"}, {2714, "AB", "BRAVO"},    {1405, "NOVEMBER", "ALPHA"}};
    Table t;
    ASSERT_TRUE(t.open(dir / "BIGDUP.DBF", Share::Exclusive)) << t.lastError();
    // Puts the old values back while no index is open. The check on to makes sure the table really
    // is in its edited state first.
    for (const auto& e : edits) {
        ASSERT_TRUE(t.goTo(e.rec));
        ASSERT_EQ(t.getString("GRP", true), e.to);
        ASSERT_TRUE(t.putString("GRP", e.from));
    }
    // Must come after the old values are restored and before the edits are replayed: the build
    // places equal keys in record order, and only the later changes move records to the end of a
    // run.
    ASSERT_TRUE(t.createIndex(dir / "NEW.NTX", "GRP")) << t.lastError();
    for (const auto& e : edits) {
        ASSERT_TRUE(t.goTo(e.rec));
        ASSERT_TRUE(t.putString("GRP", e.to));
        ASSERT_TRUE(t.commit()) << t.lastError();
    }
    std::vector<std::uint32_t> ours;
    for (auto& e : walk(t)) ours.push_back(e.second);
    EXPECT_EQ(ours, reference);
}

}  // namespace
}  // namespace tamo::dbf::testing

namespace tamo::dbf::testing {
namespace {

// The command-line tool prints the same dump.
TEST(DbfDump, PrintsTableIndexAndSeeks) {
    const std::string tool = std::string(TAMO_BINARY_DIR) + "/tools/dbfdump/dbfdump";
    if (::access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "dbfdump not built";
    // Takes args by value because the tool's path is put in front of them.
    auto run = [&](std::vector<std::string> args, int& rc) {
        args.insert(args.begin(), tool);
        const auto r = testsupport::runTool(args, true);
        rc = r.exitCode();
        return r.output;
    };
    int rc = 0;
    // -s asks for an exact seek and -S for a soft one, as the soft=no and soft=yes lines expected
    // below show.
    std::string out = run({"-c", "cp850", kRef + "/LEDGER.DBF", kRef + "/LEDGNUM.NTX", "-s", "-12.5", "-S", "1.5"}, rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("record_count 40\n"), std::string::npos) << out;
    EXPECT_NE(out.find("key_expression NUM\n"), std::string::npos);
    EXPECT_NE(
        out.find(
            "seek -12.5 soft=no => off: found=yes recno=19 eof=no key=-12.50 | on: found=yes recno=19 eof=no key=-12.50\n"),
        std::string::npos)
        << out;
    // No key equals 1.5, so the soft seek reports found=no but stops on the next higher key, 9.99
    // at record 7, instead of at the end of the file.
    EXPECT_NE(out.find("seek 1.5 soft=yes => off: found=no recno=7 eof=no key=9.99"), std::string::npos) << out;
    out = run({kRef + "/NOPE.DBF"}, rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("NOPE.DBF"), std::string::npos);
    run({}, rc);
    // A call without arguments exits with 2, apart from the 1 given for a file that cannot be
    // dumped.
    EXPECT_EQ(rc, 2);
    // A damaged index page ends the walk with an error instead of spinning.
    const std::string walk = kFaults + "/dbf-index-endless-walk";
    out = run({walk + "/PARTS.DBF", walk + "/PARTNAME.NTX"}, rc);
    EXPECT_EQ(rc, 1);
}

}  // namespace
}  // namespace tamo::dbf::testing

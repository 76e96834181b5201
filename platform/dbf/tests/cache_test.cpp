// The engine's caches under budgets far smaller than the files: the index
// page cache and the block cache of exclusively opened tables.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dbf/blockcache.h"
#include "platform/dbf/ntx.h"
#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf::testing {
namespace {

using detail::BlockCache;
using detail::Ntx;

constexpr int kKeyLen = 40;  // 19 keys a page: a few thousand keys fill hundreds of pages

std::string keyOf(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "K%07d", i);
    std::string k = b;
    k.resize(kKeyLen, ' ');
    return k;
}

class SmallPageCache : public ::testing::Test {
protected:
    static constexpr std::size_t kBudget = 16;
    void SetUp() override { old_ = Ntx::setCacheLimit(kBudget); }
    void TearDown() override { Ntx::setCacheLimit(old_); }
    std::size_t old_ = 0;
};

// Every second key of 0..2*n, built in bulk.
void buildEven(Ntx& n, const std::string& path, int count, bool shared) {
    std::string keys;
    std::vector<std::uint32_t> recnos;
    for (int i = 0; i < count; ++i) {
        keys += keyOf(2 * i);
        recnos.push_back(static_cast<std::uint32_t>(i + 1));
    }
    ASSERT_TRUE(n.build(path, "K", kKeyLen, 0, false, shared, keys.data(), recnos.data(), recnos.size())) << n.error();
}

TEST_F(SmallPageCache, StaysWithinItsBudgetWhileSeeksAndWalksFindEveryKey) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        TempDir dir;
        const int count = 4000;
        Ntx n;
        buildEven(n, dir / "E.NTX", count, shared);
        std::mt19937 rng(5);
        for (int i = 0; i < 2000; ++i) {
            const int k = static_cast<int>(rng() % count);
            ASSERT_TRUE(n.beginRead()) << n.error();
            EXPECT_LE(n.cachedPages(), kBudget);
            ASSERT_TRUE(n.seek(keyOf(2 * k).data(), kKeyLen));
            EXPECT_EQ(std::string(n.key(), kKeyLen), keyOf(2 * k));
            EXPECT_EQ(n.recno(), static_cast<std::uint32_t>(k + 1));
            n.endRead();
        }
        // A walk that keeps its cursor across brackets, each bracket trimming
        // the cache: the pages under the cursor stay, the keys come in order.
        int seen = 0;
        ASSERT_TRUE(n.beginRead());
        bool on = n.first();
        n.endRead();
        while (on) {
            EXPECT_EQ(n.recno(), static_cast<std::uint32_t>(seen + 1));
            ++seen;
            ASSERT_TRUE(n.beginRead());
            EXPECT_LE(n.cachedPages(), kBudget);
            on = n.next();
            n.endRead();
        }
        EXPECT_FALSE(n.damaged()) << n.error();
        EXPECT_EQ(seen, count);
    }
}

TEST_F(SmallPageCache, ChangedPagesReachTheFileBeforeTheyLeave) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        TempDir dir;
        const int count = 1500;
        {
            Ntx n;
            buildEven(n, dir / "E.NTX", count, shared);
            // Odd keys between the even ones split pages all over the tree; a
            // run of removals empties some of them again.
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(n.beginWrite()) << n.error();
                EXPECT_LE(n.cachedPages(), kBudget);
                ASSERT_TRUE(n.insert(keyOf(2 * i + 1).data(), static_cast<std::uint32_t>(count + i + 1)));
                ASSERT_TRUE(n.endWrite()) << n.error();
            }
            for (int i = 0; i < count / 2; ++i) {
                ASSERT_TRUE(n.beginWrite());
                ASSERT_TRUE(n.remove(keyOf(i).data(), i % 2 == 0 ? static_cast<std::uint32_t>(i / 2 + 1)
                                                                 : static_cast<std::uint32_t>(count + i / 2 + 1)));
                ASSERT_TRUE(n.endWrite());
            }
            ASSERT_TRUE(n.flush());
        }
        // Read back with a budget that holds the whole file.
        Ntx::setCacheLimit(32768);
        Ntx n;
        ASSERT_TRUE(n.open(dir / "E.NTX", true, false)) << n.error();
        ASSERT_TRUE(n.beginRead());
        int expect = count / 2;
        for (bool on = n.first(); on; on = n.next()) EXPECT_EQ(std::string(n.key(), kKeyLen), keyOf(expect++));
        n.endRead();
        EXPECT_FALSE(n.damaged()) << n.error();
        EXPECT_EQ(expect, 2 * count);
        Ntx::setCacheLimit(kBudget);
    }
}

// ------------------------------------------------------------ walks

// Pages of an index of `count` keys the walk holds at most: the leaves it
// keeps, the branch pages (a bulk build fills a leaf with 18 keys and hangs
// 19 leaves on a branch: one page in about 9 is a branch) and the pages under
// the cursor.
std::size_t walkBound(int count) { return Ntx::kWalkedKept + static_cast<std::size_t>(count) / 18 / 8 + 8; }

// A pass over a shared index of many more leaves than a walk keeps, under
// the default budget that would hold the whole file: every key comes in
// order with its record, both ways, the cache stays small, and the leaves
// seeks brought in before stay cached. An exclusive handle keeps every leaf
// for its next pass.
TEST(WalkedPages, AWalkOverALargeIndexHoldsFewLeavesAndKeepsThoseSeeksUse) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        TempDir dir;
        const int count = 40000;  // over 2,000 leaves
        Ntx n;
        buildEven(n, dir / "E.NTX", count, shared);
        n.close();
        ASSERT_TRUE(n.open(dir / "E.NTX", false, shared)) << n.error();
        // Seeks spread over the whole index: each brings in its own leaf.
        const int seeks = 600;
        ASSERT_TRUE(n.beginRead());
        for (int i = 0; i < seeks; ++i) {
            const int k = i * (count / seeks);
            ASSERT_TRUE(n.seek(keyOf(2 * k).data(), kKeyLen));
            ASSERT_EQ(n.recno(), static_cast<std::uint32_t>(k + 1));
        }
        n.endRead();
        const std::size_t bySeeks = n.cachedPages();
        ASSERT_GT(bySeeks, static_cast<std::size_t>(seeks));
        int seen = 0;
        ASSERT_TRUE(n.beginRead());
        for (bool on = n.first(); on; on = n.next(), ++seen) {
            ASSERT_EQ(std::string(n.key(), kKeyLen), keyOf(2 * seen));
            ASSERT_EQ(n.recno(), static_cast<std::uint32_t>(seen + 1));
        }
        n.endRead();
        EXPECT_FALSE(n.damaged()) << n.error();
        EXPECT_EQ(seen, count);
        EXPECT_GE(n.cachedPages(), bySeeks) << "a walk drops only the leaves it read itself";
        if (!shared) {
            EXPECT_GT(n.cachedPages(), static_cast<std::size_t>(count / 18)) << "every leaf stays";
            continue;
        }
        EXPECT_LE(n.cachedPages(), bySeeks + walkBound(count));
        // Backwards, on a cache the walk starts empty.
        n.close();
        ASSERT_TRUE(n.open(dir / "E.NTX", false, shared)) << n.error();
        ASSERT_TRUE(n.beginRead());
        for (bool on = n.last(); on; on = n.prev()) {
            --seen;
            ASSERT_EQ(std::string(n.key(), kKeyLen), keyOf(2 * seen));
            ASSERT_EQ(n.recno(), static_cast<std::uint32_t>(seen + 1));
            ASSERT_LE(n.cachedPages(), walkBound(count));
        }
        n.endRead();
        EXPECT_FALSE(n.damaged()) << n.error();
        EXPECT_EQ(seen, 0);
        // Steps forth and back across leaf ends read the leaves again where
        // they were let go.
        ASSERT_TRUE(n.beginRead());
        bool on = n.first();
        for (int i = 0; on && i < count - 1; ++i) {
            ASSERT_TRUE(n.next());
            ASSERT_TRUE(n.prev());
            ASSERT_EQ(n.recno(), static_cast<std::uint32_t>(i + 1));
            on = n.next();
        }
        n.endRead();
        EXPECT_EQ(n.recno(), static_cast<std::uint32_t>(count));
        EXPECT_LE(n.cachedPages(), walkBound(count));
    }
}

// A walk that adds keys as it goes: the leaves changed stay cached (they
// were used by more than the walk), the others go, and the file holds every
// change.
TEST(WalkedPages, ChangesDuringAWalkReachTheFile) {
    TempDir dir;
    const int count = 20000;
    {
        Ntx n;
        buildEven(n, dir / "E.NTX", count, true);
        // Odd keys go in beside the ones walked past.
        ASSERT_TRUE(n.beginRead());
        bool on = n.first();
        n.endRead();
        for (int i = 0; on; ++i) {
            ASSERT_EQ(std::string(n.key(), kKeyLen), keyOf(2 * i));
            if (i % 50 == 0) {
                ASSERT_TRUE(n.beginWrite()) << n.error();
                ASSERT_TRUE(n.insert(keyOf(2 * i + 1).data(), static_cast<std::uint32_t>(count + i + 1)));
                ASSERT_TRUE(n.endWrite()) << n.error();
                ASSERT_TRUE(n.beginRead());
                ASSERT_TRUE(n.seek(keyOf(2 * i + 1).data(), kKeyLen));
            } else {
                ASSERT_TRUE(n.beginRead());
            }
            on = n.next();
            n.endRead();
        }
        EXPECT_FALSE(n.damaged()) << n.error();
        EXPECT_LE(n.cachedPages(), walkBound(count) + 2 * (count / 50)) << "each insert keeps a leaf or two";
    }
    Ntx n;
    ASSERT_TRUE(n.open(dir / "E.NTX", true, false)) << n.error();
    std::vector<std::string> want;
    for (int i = 0; i < count; ++i) {
        want.push_back(keyOf(2 * i));
        if (i % 50 == 0) want.push_back(keyOf(2 * i + 1));
    }
    std::size_t at = 0;
    for (bool on = n.first(); on; on = n.next(), ++at) {
        ASSERT_LT(at, want.size());
        ASSERT_EQ(std::string(n.key(), kKeyLen), want[at]);
    }
    EXPECT_EQ(at, want.size());
    EXPECT_FALSE(n.damaged()) << n.error();
}

// ------------------------------------------------------------ written leaves

// Every key of a shared index moved once to a new place, one record after
// the other (a writer completing rows, the front of each key filled in):
// each leaf is written in a short run of changes and never again, so the
// cache holds the leaves on trial and the branch pages, not the file.
// Changes that then come back to the leaves keep them: a leaf read again
// after it left stays. The file holds every key in order with its record;
// an exclusive handle keeps every leaf it wrote.
TEST(WrittenPages, APassMovingEveryKeyOnceHoldsFewLeavesAndLeavesWrittenAgainStay) {
    auto moved = [](int i, int round) {
        std::string k = keyOf(i);
        k[0] = static_cast<char>('L' + round);
        return k;
    };
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        TempDir dir;
        const int count = 20000;  // about 1,100 leaves built, as many after the moves
        Ntx n;
        buildEven(n, dir / "E.NTX", count, shared);
        n.close();
        ASSERT_TRUE(n.open(dir / "E.NTX", false, shared)) << n.error();
        std::size_t most = 0;
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(n.beginWrite()) << n.error();
            ASSERT_TRUE(n.remove(keyOf(2 * i).data(), static_cast<std::uint32_t>(i + 1))) << n.error();
            ASSERT_TRUE(n.insert(moved(i, 0).data(), static_cast<std::uint32_t>(i + 1))) << n.error();
            ASSERT_TRUE(n.endWrite()) << n.error();
            most = std::max(most, n.cachedPages());
        }
        if (shared) {
            EXPECT_LE(most, Ntx::kWrittenOnTrial + static_cast<std::size_t>(count) / 9 / 8 + 8);
        } else {
            // Every page of the file was read or written.
            ASSERT_TRUE(n.flush()) << n.error();
            const std::size_t pages = std::filesystem::file_size(dir / "E.NTX") / Ntx::kPage - 1;
            EXPECT_GE(most, pages - pages / 10) << "every leaf written stays";
        }
        // Changes spread over the moved keys, twice over: the leaves come back.
        std::mt19937 rng(3);
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
        for (int round = 1; round <= 2; ++round) {
            std::shuffle(order.begin(), order.end(), rng);
            for (int i : order) {
                ASSERT_TRUE(n.beginWrite()) << n.error();
                ASSERT_TRUE(n.remove(moved(i, round - 1).data(), static_cast<std::uint32_t>(i + 1))) << n.error();
                ASSERT_TRUE(n.insert(moved(i, round).data(), static_cast<std::uint32_t>(i + 1))) << n.error();
                ASSERT_TRUE(n.endWrite()) << n.error();
            }
        }
        EXPECT_GT(n.cachedPages(), 4 * Ntx::kWrittenOnTrial) << "leaves written again stay";
        n.close();
        ASSERT_TRUE(n.open(dir / "E.NTX", true, false)) << n.error();
        int seen = 0;
        for (bool on = n.first(); on; on = n.next(), ++seen) {
            ASSERT_LT(seen, count);
            ASSERT_EQ(std::string(n.key(), kKeyLen), moved(seen, 2));
            ASSERT_EQ(n.recno(), static_cast<std::uint32_t>(seen + 1));
        }
        EXPECT_FALSE(n.damaged()) << n.error();
        EXPECT_EQ(seen, count);
    }
}

// ------------------------------------------------------------ bulk build

// A bulk build from keys in record order with their key order beside them
// writes the same file as one from keys sorted beforehand: the leaves, each
// level above them and the header's root, also where the file is written in
// many runs of pages. A walk finds every key in order with its record.
TEST(BulkBuild, KeysInRecordOrderWithTheirOrderGiveTheSortedFile) {
    // 18 keys a page: 1 page, 2 leaves and a root, three levels of over a thousand leaves.
    for (const int count : {0, 1, 18, 19, 400, 20000}) {
        SCOPED_TRACE(count);
        TempDir dir;
        std::vector<int> ids(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) ids[static_cast<std::size_t>(i)] = i / 3;  // runs of equal keys
        std::shuffle(ids.begin(), ids.end(), std::mt19937(11));
        std::string keys, sorted;
        std::vector<std::uint32_t> recnos, order(static_cast<std::size_t>(count)), sortedRecnos;
        for (int i = 0; i < count; ++i) {
            keys += keyOf(ids[static_cast<std::size_t>(i)]);
            recnos.push_back(static_cast<std::uint32_t>(i + 1));
            order[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        }
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return ids[a] < ids[b]; });
        for (const std::uint32_t i : order) {
            sorted += keyOf(ids[i]);
            sortedRecnos.push_back(i + 1);
        }
        Ntx byOrder, presorted;
        ASSERT_TRUE(byOrder.build(dir / "A.NTX", "K", kKeyLen, 0, false, false, keys.data(), recnos.data(),
                                  recnos.size(), order.data()))
            << byOrder.error();
        ASSERT_TRUE(presorted.build(dir / "B.NTX", "K", kKeyLen, 0, false, false, sorted.data(), sortedRecnos.data(),
                                    sortedRecnos.size()))
            << presorted.error();
        const std::string a = readFile(dir / "A.NTX");
        EXPECT_EQ(a, readFile(dir / "B.NTX"));
        // The header names the last page as the root.
        ASSERT_GE(a.size(), 2u * Ntx::kPage);
        std::uint32_t root = 0;
        for (int b = 3; b >= 0; --b) root = root << 8 | static_cast<unsigned char>(a[4 + static_cast<std::size_t>(b)]);
        EXPECT_EQ(root + Ntx::kPage, a.size());
        std::size_t at = 0;
        for (bool on = byOrder.first(); on; on = byOrder.next(), ++at) {
            ASSERT_LT(at, order.size());
            EXPECT_EQ(std::string(byOrder.key(), kKeyLen), keyOf(ids[order[at]]));
            EXPECT_EQ(byOrder.recno(), order[at] + 1);
        }
        EXPECT_FALSE(byOrder.damaged()) << byOrder.error();
        EXPECT_EQ(at, order.size());
    }
}

// ------------------------------------------------------------ table blocks

class SmallBlockCache : public ::testing::Test {
protected:
    void SetUp() override { old_ = BlockCache::setLimit(0); }  // the least: four blocks
    void TearDown() override { BlockCache::setLimit(old_); }
    std::size_t old_ = 0;
};

// Records of 1,001 bytes: many of them straddle two blocks.
const Structure kWide = {{"ID", 'C', 10, 0}, {"PAD", 'C', 990, 0}};

std::string padOf(int i, int round) { return "r" + std::to_string(round) + "-" + std::to_string(i); }

TEST_F(SmallBlockCache, ReadsFollowOurWritesAppendsPackAndZap) {
    TempDir dir;
    SwitchGuard g;
    setDeletedHidden(false);
    const std::string file = dir / "W.DBF";
    const int count = 200;  // 200 kB: fifty times the cache
    Table t;
    ASSERT_TRUE(t.create(file, kWide, Share::Exclusive));
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putString(1, "ID" + std::to_string(i)));
        ASSERT_TRUE(t.putString(2, padOf(i, 0)));
    }
    ASSERT_TRUE(t.commit());
    std::vector<int> round(count, 0);
    std::mt19937 rng(3);
    // Random reads and rewrites: each read sees the last write of its record.
    for (int step = 0; step < 3000; ++step) {
        const int i = static_cast<int>(rng() % count);
        ASSERT_TRUE(t.goTo(static_cast<std::uint32_t>(i + 1)));
        ASSERT_EQ(t.getString(2, true), padOf(i, round[i])) << "record " << i + 1;
        if (step % 3 == 0) {
            ++round[i];
            ASSERT_TRUE(t.putString(2, padOf(i, round[i])));
            ASSERT_TRUE(t.commit());
        }
    }
    // Appends after the cached end of the file.
    for (int i = count; i < count + 20; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putString(2, padOf(i, 0)));
        round.push_back(0);
    }
    ASSERT_TRUE(t.goTo(count + 10));
    EXPECT_EQ(t.getString(2, true), padOf(count + 9, 0));
    ASSERT_TRUE(t.goTo(count + 20));
    EXPECT_EQ(t.getString(2, true), padOf(count + 19, 0));
    // PACK moves records: nothing cached from before may show.
    for (int i = 0; i < count + 20; i += 2) {
        ASSERT_TRUE(t.goTo(static_cast<std::uint32_t>(i + 1)));
        ASSERT_TRUE(t.deleteRecord());
    }
    ASSERT_TRUE(t.pack()) << t.lastError();
    ASSERT_EQ(t.lastRec(), static_cast<std::uint32_t>((count + 20) / 2));
    for (int i = 1; i < count + 20; i += 2) {
        ASSERT_TRUE(t.goTo(static_cast<std::uint32_t>(i / 2 + 1)));
        EXPECT_EQ(t.getString(2, true), padOf(i, round[i]));
    }
    ASSERT_TRUE(t.zap());
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.putString(2, "after zap"));
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.goTo(1));
    EXPECT_EQ(t.getString(2, true), "after zap");
    EXPECT_FALSE(t.goTo(2) && !t.eof());
    t.close();
    // And the file holds the same.
    Table back;
    ASSERT_TRUE(back.open(file, Share::Shared));
    EXPECT_EQ(back.lastRec(), 1u);
    EXPECT_EQ(back.getString(2, true), "after zap");
}

}  // namespace
}  // namespace tamo::dbf::testing

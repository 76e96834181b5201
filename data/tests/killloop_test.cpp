// A writer killed at random points of appends, key updates, REINDEX and PACK
// leaves a table that opens through the table layer with every committed
// record, and indexes that agree with a fresh rebuild. Fixed seed; a longer
// run with TAMO_KILL_ROUNDS=<n>.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/tables/oopendbf.h"
#include "data/tests/tabletest.h"
#include "platform/gui/messagebox.h"
#include "testsupport/forklimit.h"

using namespace tamo;
using namespace tamo::app;
namespace stdfs = std::filesystem;

namespace {

// The values expected for one record; its ID is the key of the map that holds it.
struct Row {
    std::string key;
    long num = 0;
};

// Gives eight characters, the full width of the ID field: 7 becomes "I0000007".
std::string idText(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "I%07d", n);
    return b;
}

class KillLoop : public tabletest::TempDirTest {
protected:
    std::string table() const { return path("KILL.DBF"); }
    // The writer's seeks by ID rely on ID being the first order. The third expression adds the ID
    // to the number, so records with equal numbers still get different keys.
    std::vector<IndexSpec> specs() const {
        return {{path("KILLID.NTX"), "ID"}, {path("KILLKEY.NTX"), "KEY"}, {path("KILLNUM.NTX"), "STR(NUM,8)+ID"}};
    }

    // The writer: operations without end, each announced (lower case) before
    // and confirmed (upper case) after, one line each on the pipe.
    [[noreturn]] void writer(bool exclusive, unsigned seed, int out, int firstId) {
        // Each failing step leaves with its own exit code, which the parent prints. _exit skips
        // the exit handlers and buffers inherited from the test process.
        OXDBSERVERPTR db;
        if (!OPENDBSHARED(table(), specs(), false, db, exclusive)) _exit(3);
        std::mt19937 rng(seed);
        std::vector<std::string> ids;
        dbf::setDeletedHidden(true);
        // Order 0 walks the records as they lie in the file; order 1 is then set for the seeks by
        // ID.
        db->setOrder(0);
        for (db->goTop(); !db->eof(); db->skip()) ids.push_back(db->getString("ID", true));
        db->setOrder(1);
        // Each line goes out in one unbuffered write, so whatever was said is already in the pipe
        // when the kill comes.
        auto say = [&](const std::string& line) {
            const std::string l = line + "\n";
            if (::write(out, l.data(), l.size()) != static_cast<ssize_t>(l.size())) _exit(4);
        };
        // Only 180 different keys, "A0" to "F29", so duplicates in the KEY index are frequent.
        auto randomKey = [&] {
            return std::string(1, static_cast<char>('A' + rng() % 6)) + std::to_string(rng() % 30);
        };
        say("s");
        for (int next = firstId;;) {
            // Of 100 draws about 40 append, 45 update, 7 delete, 4 reindex and 4 pack. An empty
            // list forces an append, as the other branches need an existing id.
            const unsigned op = rng() % 100;
            if (op < 40 || ids.empty()) {
                const std::string id = idText(next++), key = randomKey();
                const long num = static_cast<long>(rng() % 100000);
                say("a " + id + " " + key + " " + std::to_string(num));
                // The chain stops at the first failure and commits last, so "A" is said only for a
                // record that was committed.
                if (!db->appendBlank() || !db->putString("ID", id) || !db->putString("KEY", key) ||
                    !db->putNumber("NUM", static_cast<double>(num)) || !db->commit())
                    _exit(5);
                db->unlock();
                ids.push_back(id);
                say("A");
            } else if (op < 85) {
                const std::string id = ids[rng() % ids.size()], key = randomKey();
                const long num = static_cast<long>(rng() % 100000);
                say("u " + id + " " + key + " " + std::to_string(num));
                if (!db->seek(id) || !db->rlock() || !db->putString("KEY", key) ||
                    !db->putNumber("NUM", static_cast<double>(num)) || !db->commit())
                    _exit(6);
                db->unlock();
                say("U");
            } else if (!exclusive) {
                // Deleting, reindexing and packing are left to the exclusive rounds; a shared
                // writer just draws again.
                continue;
            } else if (op < 92) {
                const std::size_t at = rng() % ids.size();
                say("d " + ids[at]);
                if (!db->seek(ids[at]) || !db->deleteRecord() || !db->commit()) _exit(7);
                // A deleted id must leave the list, or a later update would seek a hidden record
                // and end the writer.
                ids.erase(ids.begin() + static_cast<long>(at));
                say("D");
            } else if (op < 96) {
                say("r");
                if (!db->reindex()) _exit(8);
                say("R");
            } else {
                say("p");
                if (!db->pack()) _exit(9);
                say("P");
            }
        }
    }
};

TEST_F(KillLoop, EveryCommittedRecordSurvivesAndIndexesAgreeWithARebuild) {
    const char* env = std::getenv("TAMO_KILL_ROUNDS");
    // Text that is no number counts as 0 and is raised to one round.
    const int rounds = env ? std::max(1, std::atoi(env)) : 16;
    // The draws repeat from run to run, but where the kill lands still depends on timing.
    std::mt19937 rng(20261217);
    for (int round = 0; round < rounds; ++round) {
        const bool exclusive = round % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round) + (exclusive ? " exclusive" : " shared"));
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        std::map<std::string, Row> live;
        {
            dbf::Table t;
            ASSERT_TRUE(t.create(table(), {{"ID", 'C', 8, 0}, {"KEY", 'C', 6, 0}, {"NUM", 'N', 8, 0}}));
            // Ids run from 0 to 39 and the writer starts at 1000, so the two never collide. Record
            // 8, for example, gets K1 and 104.
            for (int i = 0; i < 40; ++i) {
                Row row{"K" + std::to_string(i % 7), i * 13L};
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("ID", idText(i)));
                EXPECT_TRUE(t.putString("KEY", row.key));
                EXPECT_TRUE(t.putNumber("NUM", static_cast<double>(row.num)));
                live[idText(i)] = row;
            }
        }
        for (const auto& [file, expr] : specs()) stdfs::remove(file);  // built by the layer

        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        const unsigned seed = static_cast<unsigned>(rng());
        // Between 5 and 84 milliseconds.
        const int delayMs = 5 + static_cast<int>(rng() % 80);
        pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipefd[0]);
            // This never returns, otherwise the child would go on with the parent's part of the
            // test.
            writer(exclusive, seed, pipefd[1], 1000);
        }
        ::close(pipefd[1]);
        // Read while the writer works, so it never waits on a full pipe; kill
        // it after the delay counted from its start.
        std::string log;
        // False means a timeout, an error or the end of the pipe. The end can show only because
        // the parent has closed its own writing side.
        auto readSome = [&](int timeoutMs) {
            pollfd p{pipefd[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char buf[4096];
            const ssize_t n = ::read(pipefd[0], buf, sizeof buf);
            if (n <= 0) return false;
            log.append(buf, static_cast<std::size_t>(n));
            return true;
        };
        // Opening also builds three indexes, so the start has a generous limit of its own and the
        // kill delay counts from the "s" line.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (log.find("s\n") == std::string::npos && std::chrono::steady_clock::now() < limit) readSome(100);
        ASSERT_NE(log.find("s\n"), std::string::npos) << "writer did not start";
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        while (std::chrono::steady_clock::now() < until) readSome(1);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The writer is gone and nothing more can arrive, so a zero timeout is enough to fetch the
        // rest.
        while (readSome(0)) {
        }
        ::close(pipefd[0]);
        // An ordinary exit means that one of the writer's steps failed before the kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << WEXITSTATUS(status);

        // What the log says was committed; the one operation in flight may
        // have happened or not.
        std::set<std::string> deleted;
        std::string pendOp, pendId;
        Row pendRow;
        std::istringstream in(log);
        std::string line;
        int ops = 0;
        while (std::getline(in, line)) {
            std::istringstream l(line);
            std::string op;
            l >> op;
            if (op == "a" || op == "u" || op == "d") {
                pendOp = op;
                l >> pendId >> pendRow.key >> pendRow.num;
            } else if (op == "r" || op == "p") {
                pendOp = op;
            } else if (op == "A" || op == "U") {
                // The announced values become the expected ones only on confirmation. After "u
                // I0000003 B7 512" alone the old row stays in force; a following "U" replaces it.
                live[pendId] = pendRow;
                pendOp.clear();
                ++ops;
            } else if (op == "D") {
                live.erase(pendId);
                // Kept because the record may still be there, marked as deleted, until a pack
                // removes it.
                deleted.insert(pendId);
                pendOp.clear();
                ++ops;
            } else if (op == "R" || op == "P") {
                pendOp.clear();
                ++ops;
            }
        }

        OXDBSERVERPTR db;
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);  // for the note below, should it come
        ASSERT_TRUE(OPENDBSHARED(table(), specs(), false, db)) << lastOpenFailure().detail;
        // No question; at most the note that a record written before its count was taken in.
        for (const auto& box : tamo::gui::test::shownBoxes())
            EXPECT_NE(box.text.find("hinter der Satzzahl"), std::string::npos) << box.text;
        // Clears the boxes so that the next round judges only its own.
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        // Deleted records must be visible here, since their marks are checked too.
        dbf::setDeletedHidden(false);
        std::map<std::string, int> seen;
        // Going by record number keeps this check independent of the indexes.
        for (std::uint32_t r = 1; r <= db->lastRec(); ++r) {
            ASSERT_TRUE(db->goTo(r));
            const std::string id = db->getString("ID", true);
            const Row got{db->getString("KEY", true), static_cast<long>(db->getNumber("NUM"))};
            SCOPED_TRACE("record " + std::to_string(r) + " id '" + id + "'");
            // An append first adds an empty record and fills it afterwards, so a kill in between
            // can leave it blank.
            if (id.empty()) {
                EXPECT_EQ(pendOp, "a") << "a blank record only from an append in flight";
                continue;
            }
            EXPECT_EQ(++seen[id], 1) << "record twice";
            auto it = live.find(id);
            const bool inFlight = id == pendId && !pendOp.empty();
            // The values of an unconfirmed append are not compared, as it may have been cut off
            // between two fields.
            if (it == live.end()) {
                EXPECT_TRUE(deleted.count(id) || (inFlight && pendOp == "a")) << "a record nobody committed";
                if (deleted.count(id)) {
                    EXPECT_TRUE(db->deleted());
                }
                continue;
            }
            // Key and number must come from the same state. If A5/10 was being changed to C2/99,
            // both pairs pass, but C2/10 does not.
            const bool asCommitted = got.key == it->second.key && got.num == it->second.num;
            const bool asPending = inFlight && got.key == pendRow.key && got.num == pendRow.num;
            EXPECT_TRUE(asCommitted || asPending) << got.key << " " << got.num;
            // A delete in flight may or may not have set the mark, so either is accepted.
            if (!(inFlight && pendOp == "d")) {
                EXPECT_FALSE(db->deleted());
            }
        }
        for (const auto& [id, row] : live) EXPECT_EQ(seen.count(id), 1u) << "committed record " << id << " lost";
        for (int o = 1; o <= 3; ++o) EXPECT_TRUE(db->verifyIndex(o)) << db->lastError();
        dbf::setDeletedHidden(true);
        // Stops at the first bad round, before the next one wipes the folder.
        if (HasFailure()) {
            ADD_FAILURE() << "after " << ops << " operations, in flight: '" << pendOp << "'";
            return;
        }
    }
}

}  // namespace

// The table engine's workloads as whole runs from the command line, so that
// one process of ours can be timed against another engine's driver that
// takes the same arguments:
//   dbf_driver append N DIR [shared|nomemo]   DIR/BENCH.DBF (SHARED.DBF when shared) + 3 NTX, N appends
//   dbf_driver seek N DIR KEYFILE             N seeks on DIR/BENCHID.NTX, keys from KEYFILE, one a line
//   dbf_driver pack N DIR                     every 10th record deleted (1, 11, 21 ...), PACK with the 3 NTX open
//   dbf_driver join N DIR                     N appends to the SHARED.DBF another driver is filling (IDs "J...")
//   dbf_driver verify N DIR                   SHARED.DBF exclusive: N records, 3 indexes whole, memos of their own record
// Prints "<mode> <n> <milliseconds of the workload body> <check>"; the check
// of an append or a join ends with the system calls the engine made per
// record ("calls=12.0", from the first append to the last flush).
// DBF_DRIVER_MAPPING=off in the environment keeps every table header with
// pread/pwrite, as on a network share, where the engine maps none.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/syscount.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/io.h"

namespace {

using namespace tamo::dbf;
using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point t0) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

int failed(const Table& t, const char* what) {
    std::fprintf(stderr, "error: %s: %s\n", what, t.lastError().c_str());
    return 1;
}

// " calls=<system calls since `from`, per record>".
std::string callsPer(long from, long n) {
    char b[32];
    const double per = n > 0 ? static_cast<double>(benchcalls::count() - from) / static_cast<double>(n) : 0.0;
    const auto end = std::to_chars(b, b + sizeof b, per, std::chars_format::fixed, 2).ptr;
    return " calls=" + std::string(b, end);
}

std::string idOf(long i) {
    char b[16];
    std::snprintf(b, sizeof b, "K%08u",
                  static_cast<unsigned>((static_cast<unsigned long long>(i) * 2654435761u) % 100000000u));
    return b;
}

int append(long n, const std::string& dir, bool shared, bool noMemo, std::string& check) {
    const std::string b = dir + (shared ? "/SHARED" : "/BENCH");
    Structure s = {{"ID", 'C', 10, 0}, {"NAME", 'C', 30, 0}, {"NUM", 'N', 10, 2}, {"DDATE", 'D', 8, 0}};
    if (!noMemo) s.push_back({"NOTES", 'M', 10, 0});
    Table t;
    if (!t.create(b + ".DBF", s, shared ? Share::Shared : Share::Exclusive)) return failed(t, "create");
    if (!t.createIndex(b + "ID.NTX", "ID") || !t.createIndex(b + "NAM.NTX", "UPPER(NAME)") ||
        !t.createIndex(b + "NUM.NTX", "STR(NUM,10,2)+ID"))
        return failed(t, "index");
    std::string text, memo;
    const long calls = benchcalls::count();
    for (long i = 0; i < n; ++i) {
        text = "Name " + std::to_string(i % 977) + " Teil";
        bool good = t.appendBlank() && t.putString(1, idOf(i)) && t.putString(2, text) &&
                    t.putNumber(3, static_cast<double>(i % 20000) / 7.0 - 1000) && t.putDate(4, "20240115");
        if (good && !noMemo) {
            memo = "Bemerkung zu Datensatz " + std::to_string(i) + "\r\nZweite Zeile\r\n";
            good = t.putMemo(5, memo);
        }
        if (!good) return failed(t, "append");
    }
    if (!t.flush()) return failed(t, "flush");
    check = "records=" + std::to_string(t.lastRec()) + callsPer(calls, n);
    t.close();
    return 0;
}

// Appends with a record lock each to the shared table (and its three
// indexes) that another process made and is appending to at the same time.
int join(long n, const std::string& dir, std::string& check) {
    const std::string b = dir + "/SHARED";
    Table t;
    if (!t.open(b + ".DBF", Share::Shared) || !t.openIndex(b + "ID.NTX") || !t.openIndex(b + "NAM.NTX") ||
        !t.openIndex(b + "NUM.NTX"))
        return failed(t, "open");
    std::string text, memo;
    const long calls = benchcalls::count();
    for (long i = 0; i < n; ++i) {
        text = "Name " + std::to_string(i % 977) + " Teil";
        memo = "Bemerkung zu Datensatz " + std::to_string(i) + "\r\nZweite Zeile\r\n";
        if (!t.appendBlank() || !t.putString(1, "J" + idOf(i).substr(1)) || !t.putString(2, text) ||
            !t.putNumber(3, static_cast<double>(i % 20000) / 7.0 - 1000) || !t.putDate(4, "20240115") ||
            !t.putMemo(5, memo))
            return failed(t, "append");
    }
    if (!t.commit() || !t.flush()) return failed(t, "flush");
    check = "records=" + std::to_string(t.lastRec()) + callsPer(calls, n);
    return 0;
}

// The table two drivers filled at once: every record there, each index
// whole, and each record's memo the text written with its name.
int verify(long n, const std::string& dir, std::string& check) {
    const std::string b = dir + "/SHARED";
    Table t;
    if (!t.open(b + ".DBF", Share::Exclusive) || !t.openIndex(b + "ID.NTX") || !t.openIndex(b + "NAM.NTX") ||
        !t.openIndex(b + "NUM.NTX"))
        return failed(t, "open");
    long bad = 0;
    for (int ix = 1; ix <= 3; ++ix)
        if (!t.verifyIndex(ix)) {
            std::fprintf(stderr, "index %d: %s\n", ix, t.lastError().c_str());
            ++bad;
        }
    t.setOrder(0);
    long records = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        ++records;
        const std::string name = t.getString(2, true), memo = t.getMemo(5);
        // "Name <i % 977> Teil" and "Bemerkung zu Datensatz <i>\r\n...": the numbers must agree.
        const long nameNo = std::atol(name.c_str() + 5);
        const long memoNo = std::atol(memo.c_str() + 23);
        if (memo.rfind("Bemerkung zu Datensatz ", 0) != 0 || memoNo % 977 != nameNo) ++bad;
    }
    t.setOrder(1);
    for (long i = 0; i < n / 2; ++i) {
        bad += !t.seek(idOf(i));
        bad += !t.seek("J" + idOf(i).substr(1));
    }
    if (records != n) ++bad;
    check = "records=" + std::to_string(records) + " mismatches=" + std::to_string(bad);
    if (bad != 0) std::fprintf(stderr, "verify %ld: %s\n", n, check.c_str());
    return bad == 0 ? 0 : 1;
}

int seek(long n, const std::string& dir, const std::string& keyFile, Clock::time_point& t0, std::string& check) {
    std::vector<std::string> keys;
    std::ifstream in(keyFile);
    for (std::string line; std::getline(in, line);) keys.push_back(line);
    if (static_cast<long>(keys.size()) < n) {
        std::fprintf(stderr, "error: %s holds %zu keys, %ld asked\n", keyFile.c_str(), keys.size(), n);
        return 1;
    }
    Table t;
    if (!t.open(dir + "/BENCH.DBF", Share::Exclusive) || !t.openIndex(dir + "/BENCHID.NTX")) return failed(t, "open");
    t0 = Clock::now();  // the seeks alone
    long found = 0;
    for (long i = 0; i < n; ++i) found += t.seek(keys[static_cast<std::size_t>(i)]);
    check = "found=" + std::to_string(found);
    return 0;
}

int pack(long n, const std::string& dir, Clock::time_point& t0, std::string& check) {
    Table t;
    if (!t.open(dir + "/BENCH.DBF", Share::Exclusive) || !t.openIndex(dir + "/BENCHID.NTX") ||
        !t.openIndex(dir + "/BENCHNAM.NTX") || !t.openIndex(dir + "/BENCHNUM.NTX"))
        return failed(t, "open");
    t.setOrder(0);
    for (long r = 1; r <= n; r += 10)
        if (!t.goTo(static_cast<std::uint32_t>(r)) || !t.deleteRecord()) return failed(t, "delete");
    if (!t.commit() || !t.flush()) return failed(t, "commit");
    t0 = Clock::now();  // PACK alone
    if (!t.pack()) return failed(t, "pack");
    check = "records=" + std::to_string(t.lastRec());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const long n = argc > 2 ? std::atol(argv[2]) : 100000;
    const std::string dir = argc > 3 ? argv[3] : ".";
    const std::string arg = argc > 4 ? argv[4] : "";
    if (const char* m = std::getenv("DBF_DRIVER_MAPPING"); m && std::string(m) == "off")
        detail::setHeaderMapping(false);
    std::string check;
    Clock::time_point t0 = Clock::now();
    int rc;
    if (mode == "append")
        rc = append(n, dir, arg == "shared", arg == "nomemo", check);
    else if (mode == "seek")
        rc = seek(n, dir, arg, t0, check);
    else if (mode == "pack")
        rc = pack(n, dir, t0, check);
    else if (mode == "join")
        rc = join(n, dir, check);
    else if (mode == "verify")
        rc = verify(n, dir, check);
    else {
        std::fprintf(stderr, "usage: dbf_driver append|seek|pack|join|verify N DIR [shared|nomemo|KEYFILE]\n");
        return 2;
    }
    if (rc != 0) return rc;
    std::printf("%s %ld %ld %s\n", mode.c_str(), n, msSince(t0), check.c_str());
    return 0;
}

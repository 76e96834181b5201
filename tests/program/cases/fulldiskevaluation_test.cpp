// The result manager's riser routes on a disk that fills up under the
// project: the evaluation stores the cables' connections in the cable table
// and builds the riser route list, then the list's workbook is written. The
// disk fills at the Nth write into the project folder, for every N until the
// step runs through: each time a box names the file that failed and says the
// disk is full, no document is reported as written, the cable table is as
// before and no table or index is left empty. With room again the same step
// writes everything. The full disk is the program's own failure seam
// (TAMO_FAULT): the writes into the project folder fail while a trigger file
// lies there, the exchange folder keeps room.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct RiserRun {
    std::string edition;
    std::string locale;  // empty: the caller's
    std::string entry;   // of the output dialog
    std::string book;    // the workbook written into the project
};

std::map<std::string, std::string> folderBytes(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : stdfs::directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().filename().string()] = readBytes(e.path().string());
    return out;
}

// What one run with the disk filling at `fillAt` left; fillAt 0: room.
struct Outcome {
    bool written = false;                       // the document box came
    bool failedBox = false;                     // a box named a file of the project and the full disk
    std::string box;                            // that box's text
    std::string problems;                       // what the run left that it must not
    std::map<std::string, std::string> tables;  // the step's tables afterwards
    bool errorDialog = false;                   // the error handler's dialog came instead of a box
};

// The tables the step changes, as a run with room leaves them.
const std::vector<std::string> kStepTables = {"CMDATA.DBF", "CMDATA.DBT", "OXL.DBF"};

// The same table; a memo file's next free block may run ahead of the other's:
// blocks a closing handle could not give back stay unused, as after a kill.
bool sameTable(const std::string& name, const std::string& a, const std::string& b) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".DBT") != 0 || a.size() < 4 || b.size() < 4 ||
        a.size() != b.size())
        return a == b;
    const auto next = [](const std::string& m) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(m[static_cast<std::size_t>(i)]);
        return v;
    };
    return a.compare(4, std::string::npos, b, 4, std::string::npos) == 0 && next(b) >= next(a);
}

// The disk fills at write `fillAt` (`onwards`: and every later write fails),
// with `error` (ENOSPC, EIO).
Outcome runAt(const RiserRun& r, long fillAt, bool roomAfterwards,
              const std::map<std::string, std::string>* fresh = nullptr, const std::string& error = "ENOSPC",
              bool onwards = true, const std::string& trace = "") {
    Outcome o;
    Program p("fulldiskeval-" + r.edition + (r.locale.empty() ? "" : "-de") + "-" + std::to_string(fillAt), r.edition);
    if (!p.laidOut()) {
        o.problems = p.problem();
        return o;
    }
    if (!r.locale.empty()) p.setLocale(r.locale);
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string full = demo + "/.disk-full";
    if (fillAt > 0) p.setFault(error + ":" + std::to_string(fillAt) + (onwards ? "+" : "") + "@" + full);
    if (!trace.empty()) p.setFaultTrace(trace);
    p.setScript(std::string(kChooseDemo) + "dialog OYLANGDIALOG\n  set LBLANG English\n  press PBOK\n");
    if (!p.start() || !p.chooseProject()) {
        o.problems = p.problem() + dump(p);
        return o;
    }
    if (r.edition != "DE" && !p.cad().command("OYLANGEVENT")) o.problems += "no data language\n";
    // The drawing list, with room.
    p.setScript("file " + demo + "/IN-0001.TDB\ndialog OXMDIALOG\n  press PBADD\n  escape\n");
    if (!p.service(785, 60000)) o.problems += "785 to add the drawing\n";
    const auto before = folderBytes(demo);
    const std::string riser = "box 1 " + p.uiText("Fehler") +
                              "\n"
                              "dialog OSYSTEMPICKSYSTEMDIALOG\n  press PBOK\n"
                              "dialog OXREPORTSDIALOG\n  set LBREPS \"" +
                              r.entry + "\"\n  press PBOK\n" + "box 1 " + p.uiText("Das Dokument wurde geschrieben:") +
                              "\n"
                              "dialog OXMDIALOG\n  press PBLINKS\n  press PBCLOSE\n"
                              // Answered should it come, and counted as a fault.
                              "dialog OYERRORDIALOG\n  press PBCONTINUE\n";
    if (fillAt > 0) testsupport::writeAll(full, "");
    p.setScript(riser);
    p.shownFromHere();
    if (!p.service(785, 60000)) o.problems += "785 on the full disk\n";
    const std::string full1 = p.uiText(error == "EIO" ? "Ein-/Ausgabefehler." : "Der Datenträger ist voll.");
    for (const auto& b : p.shown("box")) {
        if (b.size() < 3) continue;
        const std::string text = unescape(b[2]);
        if (text.find(p.uiText("Das Dokument wurde geschrieben:")) != std::string::npos) o.written = true;
        // The drawing list kept as the manager closes is a write of its own.
        if (text.find(demo + "/") != std::string::npos && text.find(full1) != std::string::npos &&
            text.find("DEFAULT.OXM") == std::string::npos && o.box.empty()) {
            o.failedBox = true;
            o.box = text;
        }
    }
    for (const auto& d : p.shown("dialog"))
        if (d.size() > 1 && d[1] == "OYERRORDIALOG") o.errorDialog = true;
    // The manager closes itself once the list went out; the script's close finds it gone.
    for (const auto& f : p.shown("fail"))
        if (f.size() < 2 || f[1].find("PBCLOSE in dialog OXMDIALOG: the dialog is closed") == std::string::npos)
            o.problems += "script: " + dump(p);
    stdfs::remove(full);
    const auto after = folderBytes(demo);
    const bool bookThere = after.count(r.book) > 0;
    if (o.written != bookThere) o.problems += "the document box and the file disagree\n";
    // The unit's own journal may wait for the next opening to undo it.
    for (const auto& [name, bytes] : after)
        if (bytes.empty() && name != ".disk-full" && name.rfind("~TABLESET", 0) != 0)
            o.problems += name + " left empty\n";
    for (const std::string& t : kStepTables) o.tables[t] = after.count(t) ? after.at(t) : std::string("(none)");
    if (o.written && fresh)
        for (const std::string& t : kStepTables)
            if (!sameTable(t, fresh->at(t), o.tables[t]))
                o.problems += "a document written over " + t + " not as new\n";
    if (!o.written) {
        if (o.errorDialog) o.problems += "the error handler's dialog instead of a box naming the file\n";
        if (!o.failedBox) {
            o.problems += "no box names the file and the full disk\n";
            for (const auto& b : p.shown("box"))
                if (b.size() > 2) o.problems += "  box: " + unescape(b[2]) + "\n";
            o.problems += dump(p);
        }
        // Wholly old, or wholly new where the list was made and its document failed.
        bool old = true, fresh1 = fresh != nullptr;
        for (const std::string& t : kStepTables) {
            const std::string was = before.count(t) ? before.at(t) : std::string("(none)");
            if (!sameTable(t, was, o.tables[t])) old = false;
            if (fresh && !sameTable(t, fresh->at(t), o.tables[t])) fresh1 = false;
        }
        if (!old && !fresh1) {
            o.problems += "the tables are neither as before nor as a run with room leaves them:";
            for (const std::string& t : kStepTables)
                o.problems += " " + t +
                              (o.tables[t] == (before.count(t) ? before.at(t) : "(none)") ? " old"
                               : fresh && sameTable(t, fresh->at(t), o.tables[t])         ? " new"
                                                                                          : " other");
            for (const auto& [name, bytes] : after)
                if (!before.count(name)) o.problems += " +" + name;
            o.problems += "\n";
        }
    }
    if (roomAfterwards) {
        // Room again: the same step writes the list and its workbook.
        stdfs::remove(demo + "/" + r.book);
        p.setScript(riser);
        p.shownFromHere();
        if (!p.service(785, 60000)) o.problems += "785 with room\n";
        bool written = false;
        for (const auto& b : p.shown("box"))
            if (b.size() > 2 && unescape(b[2]).find(p.uiText("Das Dokument wurde geschrieben:")) != std::string::npos)
                written = true;
        const auto again = folderBytes(demo);
        if (!written || !again.count(r.book)) o.problems += "with room the workbook was not written\n";
        if (!again.count("OXL.DBF") || again.at("CMDATA.DBT") == before.at("CMDATA.DBT"))
            o.problems += "with room the tables were not written\n";
        for (const auto& [name, bytes] : again)
            if (name.find(".~set") != std::string::npos || name.rfind("~TABLESET", 0) == 0)
                o.problems += name + " left after the step with room\n";
    }
    if (!p.end()) o.problems += "end: " + p.problem();
    return o;
}

const RiserRun kGerman{"DE", "", "Steigetrassen", "Steigetrassen.xlsx"};

// Armed on the project folder and counting, but past every call the step makes.
constexpr long kNever = 1000000;

// One call of the failure seam during the step: where it was asked and the
// file it changes (below the project folder).
struct SeamCall {
    std::string site, file;
    bool operator==(const SeamCall&) const = default;
};

// The calls the step made, from the trace of a run that counted them and
// failed none: those of the one request the trigger file armed.
std::vector<SeamCall> stepCalls(const std::string& trace, std::string& problems) {
    const std::string demo = "/projects/Demo/";
    std::vector<SeamCall> calls;
    int armed = 0;
    std::istringstream in(readBytes(trace));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        if (f.size() == 2 && f[0] == "request") {
            if (f[1] == "armed") ++armed;
            continue;
        }
        if (f.size() != 3 || armed != 1) continue;
        if (std::to_string(calls.size() + 1) != f[0]) problems += "the trace counts out of turn: " + line + "\n";
        const auto at = f[2].find(demo);
        std::string file = at == std::string::npos ? f[2] : f[2].substr(at + demo.size());
        // A writer's temporary file is numbered per process and write.
        if (const auto tmp = file.rfind(".tmp");
            tmp != std::string::npos && file.find_first_not_of("0123456789-", tmp + 4) == std::string::npos)
            file.resize(tmp + 4);
        calls.push_back({f[1], file});
    }
    if (armed != 1) problems += "the step was " + std::to_string(armed) + " armed requests, not one\n";
    return calls;
}

// The calls to fail: of each writer (its call site: creating, writing,
// syncing, renaming) on each file the first and the last call, so that each
// meets its failure with the least and with the most of the step done
// before it. A call left out lies between two of the same writer on the same
// file and fails there as they do.
std::vector<long> callsToFail(const std::vector<SeamCall>& calls) {
    std::map<std::pair<std::string, std::string>, std::pair<long, long>> span;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const long n = static_cast<long>(i) + 1;
        const auto [it, added] = span.try_emplace({calls[i].site, calls[i].file}, n, n);
        if (!added) it->second.second = n;
    }
    std::set<long> kept;
    for (const auto& [writer, ends] : span) kept.insert({ends.first, ends.second});
    return {kept.begin(), kept.end()};
}

// Each write in turn fails: as a disk that fills there (every later write
// fails too) and as a single failed write (an I/O error, the writes after it
// done); past the last the step runs through.
TEST(ProgramFullDiskEvaluation, EveryWriteFailsInTurnAndTheRiserRoutesAreWhollyOldOrWhollyNew) {
    testsupport::TempFolder folder("fulldiskeval");
    const std::string trace = folder.file("seam.trace");
    const Outcome room = runAt(kGerman, kNever, false, nullptr, "ENOSPC", true, trace);
    ASSERT_TRUE(room.written) << room.problems;
    ASSERT_EQ(room.problems, "");
    std::string problems;
    const auto calls = stepCalls(trace, problems);
    ASSERT_EQ(problems, "");
    const std::vector<long> kept = callsToFail(calls);
    std::set<std::pair<std::string, std::string>> writers;
    for (const SeamCall& c : calls) writers.insert({c.site, c.file});
    std::printf("riser routes: the step makes %zu calls of %zu writer and file pairs; %zu of them fail in turn\n",
                calls.size(), writers.size(), kept.size());
    ASSERT_GT(writers.size(), 10U) << "the step wrote less than it should";
    std::vector<long> runs = kept;
    runs.push_back(static_cast<long>(calls.size()) + 1);
    // The first call whose failure on a full disk the step runs through: the
    // writes after the document that it may do without.
    long end = 0;
    for (const auto& [error, onwards] : {std::pair<std::string, bool>{"ENOSPC", true}, {"EIO", false}}) {
        SCOPED_TRACE(error);
        long failed = 0, mixed = 0, successes = 0, boxesWithoutReason = 0, errorDialogs = 0, absorbed = 0;
        std::string sample;
        bool through = false;
        for (const long n : runs) {
            SCOPED_TRACE(n);
            const Outcome o = runAt(kGerman, n, false, &room.tables, error, onwards);
            const std::string call = n <= static_cast<long>(calls.size()) ? calls[n - 1].file : "past the last";
            // A single failed write may be one the step can do without (blocks of
            // the memo file given back on close): then everything is new.
            if (o.written && o.problems.empty()) {
                if (onwards || n > end) {
                    if (onwards) end = n;
                    through = true;
                    break;
                }
                ++absorbed;
                continue;
            }
            ++failed;
            if (o.written) ++successes;
            if (!o.failedBox) ++boxesWithoutReason;
            if (o.errorDialog) ++errorDialogs;
            if (o.problems.find("neither as before") != std::string::npos) ++mixed;
            EXPECT_EQ(o.problems, "") << error << " at write " << n << " (" << call << ")";
            if (sample.empty()) sample = o.box;
        }
        EXPECT_TRUE(through) << "the step never ran through";
        std::printf(
            "riser routes (%s, %s): %ld writes failed in turn (%ld more failed and done without), %ld tables "
            "mixed, %ld documents reported, %ld boxes without file or reason (%ld of them the error handler's "
            "dialog of a table rebuilt aside); first box: %s\n",
            kGerman.edition.c_str(), error.c_str(), failed, absorbed, mixed, successes, boxesWithoutReason,
            errorDialogs, sample.c_str());
        EXPECT_GT(failed, 10) << "the step wrote less than it should";
    }
}

class ProgramFullDiskRiser : public ::testing::TestWithParam<RiserRun> {};

TEST_P(ProgramFullDiskRiser, WithRoomAgainTheSameStepWritesEverything) {
    // The disk full from the start, then at a write inside the cable table's change.
    for (const long at : {1L, 80L}) {
        SCOPED_TRACE(at);
        const Outcome o = runAt(GetParam(), at, true);
        EXPECT_FALSE(o.written);
        EXPECT_TRUE(o.failedBox) << o.box;
        EXPECT_EQ(o.problems, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramFullDiskRiser,
                         ::testing::Values(kGerman,
                                           RiserRun{"DE", "de_DE.UTF-8", "Steigetrassen", "Steigetrassen.xlsx"},
                                           RiserRun{"UK", "", "Riser routes", "Riser routes.xlsx"},
                                           RiserRun{"US", "", "Riser routes", "Riser routes.xlsx"}),
                         [](const auto& info) {
                             return info.param.edition + (info.param.locale.empty() ? "" : "_de");
                         });

}  // namespace
}  // namespace tamo::harness

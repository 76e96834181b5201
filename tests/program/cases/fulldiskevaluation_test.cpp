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
              bool onwards = true) {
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

// Each write in turn fails: as a disk that fills there (every later write
// fails too) and as a single failed write (an I/O error, the writes after it
// done), until the step runs through.
TEST(ProgramFullDiskEvaluation, EveryWriteFailsInTurnAndTheRiserRoutesAreWhollyOldOrWhollyNew) {
    const Outcome room = runAt(kGerman, 0, false);
    ASSERT_TRUE(room.written) << room.problems;
    ASSERT_EQ(room.problems, "");
    long end = 0;
    for (const auto& [error, onwards] : {std::pair<std::string, bool>{"ENOSPC", true}, {"EIO", false}}) {
        SCOPED_TRACE(error);
        long failed = 0, mixed = 0, successes = 0, boxesWithoutReason = 0, errorDialogs = 0, absorbed = 0;
        std::string sample;
        long n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            const Outcome o = runAt(kGerman, n, false, &room.tables, error, onwards);
            // A single failed write may be one the step can do without (blocks of
            // the memo file given back on close): then everything is new.
            if (o.written && o.problems.empty()) {
                if (onwards || n > end) break;
                ++absorbed;
                continue;
            }
            ++failed;
            if (o.written) ++successes;
            if (!o.failedBox) ++boxesWithoutReason;
            if (o.errorDialog) ++errorDialogs;
            if (o.problems.find("neither as before") != std::string::npos) ++mixed;
            EXPECT_EQ(o.problems, "") << error << " at write " << n;
            if (sample.empty()) sample = o.box;
            ASSERT_LT(n, 600) << "the step never ran through";
        }
        if (onwards) end = n;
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

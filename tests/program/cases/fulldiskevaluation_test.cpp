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

#include <cstdio>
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
    bool written = false;      // the document box came
    bool failedBox = false;    // a box named a file of the project and the full disk
    std::string box;           // that box's text
    std::string problems;      // what the run left that it must not
    std::map<std::string, std::string> tables;  // the step's tables afterwards
};

// The tables the step changes, as a run with room leaves them.
const std::vector<std::string> kStepTables = {"CMDATA.DBF", "CMDATA.DBT", "OXL.DBF"};

Outcome runAt(const RiserRun& r, long fillAt, bool roomAfterwards,
              const std::map<std::string, std::string>* fresh = nullptr) {
        Outcome o;
        Program p("fulldiskeval-" + r.edition + (r.locale.empty() ? "" : "-de") + "-" + std::to_string(fillAt),
                  r.edition);
        if (!p.laidOut()) {
            o.problems = p.problem();
            return o;
        }
        if (!r.locale.empty()) p.setLocale(r.locale);
        const std::string demo = p.layout().projects() + "/Demo";
        const std::string full = demo + "/.disk-full";
        if (fillAt > 0) p.setFault("ENOSPC:" + std::to_string(fillAt) + "+@" + full);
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
                                  "dialog OXMDIALOG\n  press PBLINKS\n  press PBCLOSE\n";
        if (fillAt > 0) testsupport::writeAll(full, "");
        p.setScript(riser);
        p.shownFromHere();
        if (!p.service(785, 60000)) o.problems += "785 on the full disk\n";
        const std::string full1 = p.uiText("Der Datenträger ist voll.");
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
        if (!o.written) {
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
                if (o.tables[t] != was) old = false;
                if (fresh && fresh->at(t) != o.tables[t]) fresh1 = false;
            }
            if (!old && !fresh1) {
                o.problems += "the tables are neither as before nor as a run with room leaves them:";
                for (const std::string& t : kStepTables)
                    o.problems += " " + t + (o.tables[t] == (before.count(t) ? before.at(t) : "(none)") ? " old"
                                             : fresh && fresh->at(t) == o.tables[t]                  ? " new"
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

TEST(ProgramFullDiskEvaluation, TheDiskFillsAtEveryWriteInTurnAndTheRiserRoutesChangeNothing) {
    const Outcome room = runAt(kGerman, 0, false);
    ASSERT_TRUE(room.written) << room.problems;
    ASSERT_EQ(room.problems, "");
    long failed = 0, mixed = 0, successes = 0, boxesWithoutReason = 0;
    std::string sample;
    long n = std::getenv("FULLDISK_FROM") ? std::atol(std::getenv("FULLDISK_FROM")) : 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        const Outcome o = runAt(kGerman, n, false, &room.tables);
        if (o.written && o.problems.empty()) break;
        ++failed;
        if (o.written) ++successes;
        if (!o.failedBox) ++boxesWithoutReason;
        if (o.problems.find("neither as before") != std::string::npos) ++mixed;
        EXPECT_EQ(o.problems, "") << "disk full at write " << n;
        if (sample.empty()) sample = o.box;
        ASSERT_LT(n, 600) << "the step never ran through";
    }
    std::printf("riser routes (%s): the disk filled at each of %ld writes in turn; %ld tables changed, %ld "
                "documents reported, %ld boxes without file or reason; first box: %s\n",
                kGerman.edition.c_str(), failed, mixed, successes, boxesWithoutReason, sample.c_str());
    EXPECT_GT(failed, 10) << "the step wrote less than it should";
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
                         [](const auto& info) { return info.param.edition + (info.param.locale.empty() ? "" : "_de"); });

}  // namespace
}  // namespace tamo::harness

// The GAEB export on a disk that fills up under the project: the result
// manager's take-off opens the export dialog (phase 83, a name in the
// project folder), once with room, then again with the disk filling from the
// first write after the take-off on, which is the writer's GAEB 90 file. The
// box names GAEBOUT.DAT and says the disk is full, nothing is converted, the
// GAEB 90 file and the exchange file of the run before stay byte for byte
// with nothing left beside them. With room again the same step writes both.
// The full disk is the program's own failure seam (TAMO_FAULT): the writes
// into the project folder fail, from the Nth of the request on, while a
// trigger file lies there; the first N after the take-off is searched for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct GaebFullDiskOutcome {
    bool dialogShown = false;  // the take-off went through to the export dialog
    std::string box;           // the box that names GAEBOUT.DAT
    std::string problems;      // what the run left that it must not
};

// The take-off and the export with room, then with the disk full from the
// Nth write of the request on; `roomAgain`: then once more with room.
GaebFullDiskOutcome gaebFullDiskAt(const std::string& locale, long fillAt, bool roomAgain = false) {
    GaebFullDiskOutcome o;
    Program p("gaebfulldisk" + std::string(locale.empty() ? "" : "-de") + "-" + std::to_string(fillAt), "DE");
    if (!p.laidOut()) {
        o.problems = p.problem();
        return o;
    }
    if (!locale.empty()) p.setLocale(locale);
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string full = demo + "/.disk-full";
    const std::string target = demo + "/angebot.D83";
    p.setFault("ENOSPC:" + std::to_string(fillAt) + "+@" + full);
    p.setScript(std::string(kChooseDemo));
    if (!p.start() || !p.chooseProject()) {
        o.problems = p.problem() + dump(p);
        return o;
    }
    p.setScript("file " + demo + "/IN-0001.TDB\ndialog OXMDIALOG\n  press PBADD\n  escape\n");
    if (!p.service(785, 60000)) o.problems += "785 to add the drawing\n";
    // A failed OK keeps the export dialog open: the user closes it then.
    const auto stepScript = [&](bool failing) {
        return "box 6 Bestehende Massen\nbox 6 existiert bereits\nbox 1 Fehler\n"
               "dialog OXMDIALOG\n  press PBQS\n  press PBCLOSE\n"
               "dialog KXGAEBOUTDIALOG\n  check RBDA83 1\n  check RBPOSALL 1\n  set SLEFILE " +
               scriptWord(target) + "\n  press PBOK\n" + (failing ? "  escape\n" : "") +
               // Answered should it come, and counted as a fault.
               "dialog OYERRORDIALOG\n  press PBCONTINUE\n";
    };
    const std::string step = stepScript(false);
    p.setScript(step);
    if (!p.service(785, 60000)) o.problems += "785 with room\n";
    const std::string gaebBefore = readBytes(demo + "/GAEBOUT.DAT");
    const std::string targetBefore = readBytes(target);
    if (gaebBefore.empty() || targetBefore.empty()) {
        o.problems += "with room the export was not written\n" + dump(p);
        (void)p.end();
        return o;
    }

    testsupport::writeAll(full, "");
    p.setScript(stepScript(true));
    p.shownFromHere();
    if (!p.service(785, 60000)) o.problems += "785 on the full disk\n";
    stdfs::remove(full);
    for (const auto& d : p.shown("dialog")) {
        if (d.size() > 1 && d[1] == "KXGAEBOUTDIALOG") o.dialogShown = true;
        if (d.size() > 1 && d[1] == "OYERRORDIALOG") o.problems += "the error handler's dialog\n";
    }
    const std::string diskFull = p.uiText("Der Datenträger ist voll.");
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && unescape(b[2]).find(demo + "/GAEBOUT.DAT") != std::string::npos &&
            unescape(b[2]).find(diskFull) != std::string::npos)
            o.box = unescape(b[2]);
    // Past the export's writes its OK goes through and the dialog is closed
    // before the escape: only the run at the first write of the export counts.
    if (roomAgain)
        for (const auto& f : p.shown("fail")) o.problems += "fail: " + (f.size() > 1 ? f[1] : std::string()) + "\n";
    if (o.dialogShown) {
        if (readBytes(demo + "/GAEBOUT.DAT") != gaebBefore) o.problems += "GAEBOUT.DAT changed\n";
        if (readBytes(target) != targetBefore) o.problems += "the exchange file changed\n";
        for (const auto& e : stdfs::directory_iterator(demo))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                o.problems += e.path().filename().string() + " left behind\n";
    }

    if (roomAgain) {
        testsupport::writeAll(target, "the export before\r\n");
        p.setScript(step);
        p.shownFromHere();
        if (!p.service(785, 60000)) o.problems += "785 with room again\n";
        for (const auto& f : p.shown("fail")) o.problems += "fail: " + (f.size() > 1 ? f[1] : std::string()) + "\n";
        if (readBytes(target) != readBytes(demo + "/GAEBOUT.DAT") || readBytes(target).size() < 80)
            o.problems += "with room again the export was not written\n" + dump(p);
    }
    if (!p.end()) o.problems += "end: " + p.problem();
    return o;
}

class ProgramGaebExportFullDisk : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramGaebExportFullDisk, TheFilesOfTheRunBeforeStayAndWithRoomTheStepWritesThem) {
    const std::string& locale = GetParam();
    // The writes of the request come in the order of the step: the take-off's
    // tables, then the export. The first N at which the dialog opens.
    long low = 1, high = 64;
    for (;;) {
        const GaebFullDiskOutcome o = gaebFullDiskAt(locale, high);
        ASSERT_EQ(o.problems, "") << "at write " << high;
        if (o.dialogShown) break;
        low = high + 1;
        high *= 2;
        ASSERT_LT(high, 100000) << "the step never reached the export";
    }
    while (low < high) {
        const long mid = low + (high - low) / 2;
        const GaebFullDiskOutcome o = gaebFullDiskAt(locale, mid);
        ASSERT_EQ(o.problems, "") << "at write " << mid;
        if (o.dialogShown)
            high = mid;
        else
            low = mid + 1;
    }
    const GaebFullDiskOutcome o = gaebFullDiskAt(locale, low, true);
    std::string box = o.box;
    for (std::size_t at = box.find("\r\n"); at != std::string::npos; at = box.find("\r\n")) box.replace(at, 2, " / ");
    std::printf("GAEB export on a full disk (DE%s): the disk fills at write %ld of the request; box: %s\n",
                locale.empty() ? "" : ", de_DE", low, box.c_str());
    EXPECT_TRUE(o.dialogShown);
    EXPECT_NE(o.box, "") << "at write " << low;
    EXPECT_EQ(o.problems, "") << "at write " << low;
}

INSTANTIATE_TEST_SUITE_P(Locales, ProgramGaebExportFullDisk, ::testing::Values(std::string(), "de_DE.UTF-8"),
                         [](const auto& info) { return info.param.empty() ? std::string("DE") : "DE_de"; });

}  // namespace
}  // namespace tamo::harness

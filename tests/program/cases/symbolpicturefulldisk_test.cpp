// A symbol's picture taken from the CAD side on a disk that fills up under
// the user library: the symbol manager (service 701) asks the CAD side to
// pick a symbol, the CAD side leaves its capture in the exchange folder and
// answers the job, and the picture cannot be kept. The box names the picture
// and says the disk is full, the picture before stays byte for byte with
// nothing left beside it; with room again the same pick keeps the capture.
// The full disk is the program's own failure seam (TAMO_FAULT), armed while a
// trigger file lies in the library's folder.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/cases/symbollibrarycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;
using namespace symbollibrarycase;

int pictureLeftBeside(const std::string& folder) {
    int n = 0;
    for (const auto& e : stdfs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".PL1.BMP", 0) == 0) ++n;
    return n;
}

class ProgramSymbolPictureFullDisk : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramSymbolPictureFullDisk, ThePictureBeforeStaysAndWithRoomThePickKeepsIt) {
    const bool german = GetParam() == "DE";
    Program p(editionRun("symbolpicturefulldisk", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string library = p.layout().data() + "/SYMLIBS/003";
    const std::string picture = library + "/PL1.BMP";
    const std::string full = library + "/.disk-full";
    const std::string capture = p.layout().temp() + "/VLTCAPTURE.BMP";
    p.allowFile("VLTCAPTURE.BMP");
    p.setFault("ENOSPC:1+@" + full);
    const std::string pick = "dialog SYMMANDIALOG\n  set TVOBS 0030101\n  set LVSYMS " +
                             scriptWord(german ? "Wandleuchte" : p.dataText("Wandleuchte")) +
                             "\n  set TABPROP SYMAN_SYM\n  press PBPICKSYM\n";
    p.setScript(std::string(kChooseDemo) + chooseLibraryScript(german ? kUserLibrary : kUserLibraryEnglish) + pick);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));

    // The CAD side's answer to the pick: the cell, its sizes and its layer.
    const std::vector<std::string> picked = {"PL1", "1", "2", "3", "4", "5", "6", "E-LICHT", "2"};
    const auto pickOnce = [&] {
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
        ASSERT_TRUE(p.service(701)) << dump(p);
        const auto job = p.cad().readAnswer();
        ASSERT_EQ(job.status, "JOB") << dump(p);
        ASSERT_FALSE(job.parameters.empty());
        EXPECT_EQ(job.parameters[0], "PICKSYM") << dump(p);
        p.setScript("box 1 " + scriptWord(p.uiText("Fehler")) + "\ndialog SYMMANDIALOG\n  press PBCLOSE\n");
        p.shownFromHere();
        auto back = p.cad().answerJob(picked);
        ASSERT_TRUE(back.wait(20000)) << dump(p);
        EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
        p.setScript(pick);
    };
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(capture), "BMP"));
    const std::string before = stdfs::exists(picture) ? testsupport::readAll(picture) : std::string("<none>");

    testsupport::writeAll(full, "");
    ASSERT_NO_FATAL_FAILURE(pickOnce());
    stdfs::remove(full);
    const auto boxes = p.shown("box");
    ASSERT_GE(boxes.size(), 1u) << dump(p);
    ASSERT_GE(boxes[0].size(), 3u);
    EXPECT_EQ(unescape(boxes[0][2]), p.uiText("Die Daten konnten nicht gespeichert werden:") + "\r\n" + picture + ": " +
                                         p.uiText("Der Datenträger ist voll."))
        << dump(p);
    EXPECT_EQ(stdfs::exists(picture) ? testsupport::readAll(picture) : std::string("<none>"), before);
    EXPECT_EQ(pictureLeftBeside(library), 0);

    // With room again the capture becomes the symbol's picture.
    ASSERT_NO_FATAL_FAILURE(pickOnce());
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_EQ(testsupport::readAll(picture), testsupport::readAll(capture));
    EXPECT_EQ(pictureLeftBeside(library), 0);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramSymbolPictureFullDisk, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tamo::harness

// A title-block configuration saved on a disk that fills up under the project:
// the CAD side's title-block service (745) saves the block's file with room,
// then, with the block set inactive, the same file on the full disk. The box
// names the file and says the disk is full, the file before stays byte for
// byte with nothing left beside it, and the dialog stays open; with room
// again the same step writes it. The full disk is the program's own failure
// seam (TAMO_FAULT), armed while a trigger file lies in the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Files beside the block's file that a save left behind.
int leftBeside(const std::string& demo) {
    int n = 0;
    for (const auto& e : stdfs::directory_iterator(demo)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("TB.CLD", 0) == 0 && name != "TB.CLD") ++n;
        if (name.rfind(".TB.CLD", 0) == 0) ++n;
    }
    return n;
}

class ProgramTitleBlockFullDisk : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramTitleBlockFullDisk, TheFileBeforeStaysAndWithRoomTheSaveWritesIt) {
    Program p(std::string("titleblockfulldisk-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string file = demo + "/TB.CLD";
    const std::string full = demo + "/.disk-full";
    p.setFault("ENOSPC:1+@" + full);
    p.setScript(std::string(kChooseDemo));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // On the full disk the dialog stays open after OK and is closed.
    const auto save = [&](bool inactive, bool fails) {
        p.setScript(std::string(kChooseDemo) + "box 1 " + scriptWord(p.uiText("Fehler")) +
                    "\ndialog DWGXMANCADCONFDIALOG\n  check CBINACTIVE " + (inactive ? "1" : "0") + "\n  press PBOK\n" +
                    (fails ? "  escape\n" : ""));
        p.shownFromHere();
        EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"TB"}));
        return p.service(745);
    };
    ASSERT_TRUE(save(false, false)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    ASSERT_TRUE(stdfs::exists(file)) << dump(p);
    const std::string before = testsupport::readAll(file);

    testsupport::writeAll(full, "");
    ASSERT_TRUE(save(true, true)) << dump(p);
    stdfs::remove(full);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    ASSERT_GE(boxes[0].size(), 3u);
    EXPECT_EQ(unescape(boxes[0][2]), p.uiText("Die Daten konnten nicht gespeichert werden:") + "\r\n" + file + ": " +
                                         p.uiText("Der Datenträger ist voll."))
        << dump(p);
    EXPECT_EQ(testsupport::readAll(file), before);
    EXPECT_EQ(leftBeside(demo), 0);

    // With room again the block is saved inactive.
    ASSERT_TRUE(save(true, false)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_NE(testsupport::readAll(file).find("Active=0"), std::string::npos) << dump(p);
    EXPECT_EQ(leftBeside(demo), 0);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramTitleBlockFullDisk, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness

// "> CAD" of the CAD side's drawing manager (service 787) on a disk that fills
// up under the project: the drawing names the CAD side opens the drawing by
// (PLAN_LIS.CAD) cannot be written, so a box names the file and says the disk
// is full, the file before stays byte for byte and no drawing is handed over;
// with room again the same step hands the drawing to the CAD side. The full
// disk is the program's own failure seam (TAMO_FAULT), armed while a trigger
// file lies in the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fs/fs.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

class ProgramDrawingLaunchFullDisk : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramDrawingLaunchFullDisk, NothingIsHandedOverAndWithRoomTheDrawingIs) {
    Program p(std::string("drawinglaunchfulldisk-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string names = demo + "/PLAN_LIS.CAD";
    const std::string full = demo + "/.disk-full";
    p.allowFile("ZV.CAD");
    p.setFault("ENOSPC:1+@" + full);
    p.setScript(std::string(kChooseDemo));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // On the full disk the manager stays open after "> CAD" and is closed.
    const auto launch = [&](bool fails) {
        p.setScript(std::string(kChooseDemo) + "box 1 " + scriptWord(p.uiText("Fehler")) +
                    "\ndialog DWGXMANDIALOG\n  set LVDWGS IN-0002\n  press PBLAUNCH\n" + (fails ? "  escape\n" : ""));
        p.shownFromHere();
        EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        return p.service(787);
    };
    // The manager's first opening of the demo writes in the project: made with room.
    ASSERT_TRUE(launch(false)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "JOB") << dump(p);
    testsupport::writeAll(names, "[ID]\r\nin-0001=IN-0001\r\n");
    const std::string before = testsupport::readAll(names);
    testsupport::writeAll(full, "");
    ASSERT_TRUE(launch(true)) << dump(p);
    stdfs::remove(full);
    EXPECT_NE(p.cad().readAnswer().status, "JOB") << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    ASSERT_GE(boxes[0].size(), 3u);
    EXPECT_NE(unescape(boxes[0][2]).find(names), std::string::npos) << dump(p);
    EXPECT_NE(unescape(boxes[0][2]).find(p.uiText("Der Datenträger ist voll.")), std::string::npos) << dump(p);
    EXPECT_EQ(testsupport::readAll(names), before);

    // With room again the drawing goes to the CAD side with its names written.
    ASSERT_TRUE(launch(false)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    const auto answer = p.cad().readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    ASSERT_EQ(answer.parameters.size(), 1u) << dump(p);
    EXPECT_EQ(fs::foldCase(stdfs::path(answer.parameters[0]).filename().string()), "in-0002") << dump(p);
    EXPECT_NE(fs::foldCase(testsupport::readAll(names)).find("in-0002"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramDrawingLaunchFullDisk, ::testing::Values("DE", "US"));

}  // namespace
}  // namespace tamo::harness

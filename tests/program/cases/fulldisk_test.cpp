// A disk that fills up under the project while the program serves: the
// symbol text of service 708 (a long text, kept in the drawing's memo file)
// cannot be saved; the failed-save box names the file that failed and says
// the disk is full, the CAD side gets CANCEL and the drawing's files stay as
// they were. With room again the same step saves the text. The full disk is
// the program's own failure seam (TAMO_FAULT): every write into the project
// folder fails while a trigger file lies there, the exchange folder keeps room.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

const std::vector<cadsim::ObjectProperties> kFullDiskLights = {
    {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001"}},
};

class ProgramFullDisk : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramFullDisk, ALongTextSavedOnAFullDiskNamesTheFileAndChangesNothing) {
    Program p(std::string("fulldisk-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string full = demo + "/.disk-full";
    p.setFault("ENOSPC:1+@" + full);
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const std::string longText(400, 'L');
    p.setScript(std::string(kChooseDemo) + "box 1 " + p.uiText("Fehler") +
                "\n"
                "dialog OXPROPDIALOG\n"
                "  set SLETEXT Flur\n"
                "  press PBOK\n"
                // Refused: the dialog stays open for the user to close.
                "next\n"
                "  set SLETEXT " +
                longText +
                "\n"
                "  press PBOK\n"
                "  escape\n"
                "next\n"
                "  set SLETEXT " +
                longText +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const auto text708 = [&] {
        return cad.writeRequest("CALL_INITIAL", {"027"}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
               cadsim::CadSim::writeObjects("OXIDB.IPC", kFullDiskLights) && p.service(708);
    };
    ASSERT_TRUE(text708()) << dump(p);
    ASSERT_EQ(cad.readAnswer().status, "JOB") << dump(p);

    std::vector<std::string> files, before;
    for (const char* ext : {".TDB", ".DBT", ".EX1"}) {
        files.push_back(demo + "/in-0001" + ext);
        before.push_back(readBytes(files.back()));
    }
    testsupport::writeAll(full, "");
    const std::size_t boxesBefore = p.shown("box").size();
    ASSERT_TRUE(text708()) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    std::string box;
    const auto boxes = p.shown("box");
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i)
        if (boxes[i].size() > 2 &&
            unescape(boxes[i][2]).find(p.uiText("Die Daten konnten nicht gespeichert werden:")) != std::string::npos)
            box = unescape(boxes[i][2]);
    EXPECT_NE(box.find(demo + "/in-0001"), std::string::npos) << "no box names the drawing's file" << dump(p);
    EXPECT_NE(box.find(demo + "/in-0001.DBT: " + p.uiText("Der Datenträger ist voll.")), std::string::npos)
        << "the memo file and the reason" << box << dump(p);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(readBytes(files[i]), before[i]) << files[i] << " changed by the failed save";

    // Room again: the same step saves the long text.
    stdfs::remove(full);
    ASSERT_TRUE(text708()) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    EXPECT_NE(readBytes(files[1]), before[1]) << "the text was not saved";
    EXPECT_NE(readBytes(files[1]).find(longText), std::string::npos) << "the memo file lacks the text";
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    std::printf("full-disk box (%s): %s\n", GetParam(), box.c_str());
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramFullDisk, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness

// A legend configuration saved on a disk that fills up under the project: the
// legend generator (505) saves one with room, then, with a row moved, the same
// file on the full disk. The box names the configuration and says the disk is
// full, the configuration before stays byte for byte with nothing left beside
// it; with room again the same step writes the new order. The full disk is
// the program's own failure seam (TAMO_FAULT), armed while a trigger file
// lies in the project. A key too long for the configuration is refused in a
// box of the edition's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// What lies in the project beside the configuration: a temporary file left
// by a save is one of these.
int legendLeftBeside(const std::string& demo) {
    int n = 0;
    for (const auto& e : stdfs::directory_iterator(demo))
        if (e.path().filename().string().rfind(".Legende.LE4", 0) == 0) ++n;
    return n;
}

class ProgramLegendFullDisk : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramLegendFullDisk, TheConfigurationBeforeStaysAndWithRoomTheSaveWritesIt) {
    Program p(std::string("legendfulldisk-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string config = demo + "/Legende.LE4";
    const std::string full = demo + "/.disk-full";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setFault("ENOSPC:1+@" + full);
    p.setScript(std::string(kChooseDemo));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001"}},
                                                   {{1, "oxISym"}, {2, "1A2"}, {3, "00201010002"}, {4, "001002"}}}));
    const auto save = [&](bool moved) {
        p.setScript("file " + config + "\nbox 1 " + scriptWord(p.uiText("Fehler")) + "\ndialog OXLEGDIALOG\n" +
                    (moved ? "  press PBDOWN\n" : "") + "  press PBSAVECONFIG\n  escape\n");
        p.shownFromHere();
        EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        return p.service(505);
    };
    ASSERT_TRUE(save(false)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    ASSERT_TRUE(stdfs::exists(config)) << dump(p);
    const std::string before = testsupport::readAll(config);

    testsupport::writeAll(full, "");
    ASSERT_TRUE(save(true)) << dump(p);
    stdfs::remove(full);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    ASSERT_GE(boxes[0].size(), 3u);
    EXPECT_EQ(unescape(boxes[0][2]), p.uiText("Die Daten konnten nicht gespeichert werden:") + "\r\n" + config + ": " +
                                         p.uiText("Der Datenträger ist voll."))
        << dump(p);
    EXPECT_EQ(testsupport::readAll(config), before);
    EXPECT_EQ(legendLeftBeside(demo), 0);

    // With room again the moved row is saved.
    ASSERT_TRUE(save(true)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_NE(testsupport::readAll(config), before);
    EXPECT_EQ(legendLeftBeside(demo), 0);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A key too long for the configuration's field is refused before anything is
// written, in a box of the edition's language.
TEST_P(ProgramLegendFullDisk, AKeyTooLongForTheConfigurationIsRefusedInTheEditionsLanguage) {
    Program p(std::string("legendlongkey-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string config = demo + "/Lang.LE4";
    p.allowFile("OXIDB.IPC");
    p.setScript(std::string(kChooseDemo));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001001001001001001"}}}));
    p.setScript("file " + config + "\nbox 1 " + scriptWord(p.uiText("Fehler")) +
                "\ndialog OXLEGDIALOG\n  press PBSAVECONFIG\n  escape\n");
    p.shownFromHere();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(505)) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    ASSERT_GE(boxes[0].size(), 3u);
    EXPECT_EQ(boxes[0][1], "MVLT Database Server " + p.uiText("Fehler")) << dump(p);
    EXPECT_EQ(unescape(boxes[0][2]), p.uiText("Schlüssel zu lang für die Legenden-Konfiguration (max. 20 Zeichen):") +
                                         "\n001001001001001001001")
        << dump(p);
    EXPECT_FALSE(stdfs::exists(config));
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramLegendFullDisk, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness

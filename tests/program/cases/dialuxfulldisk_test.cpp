// A DIALux file taken in on a disk that fills up under the project: the
// lighting exchange (service 19) exports the room, DIALux (played by the
// case) places its luminaires, and the import on the full disk cannot write
// the luminaires' rotations back. The box names the file and says the disk is
// full, the file stays byte for byte with nothing left beside it and the
// matching does not open; with room again the same import goes through the
// matching and rewrites the rotations. The full disk is the program's own
// failure seam (TAMO_FAULT), armed while a trigger file lies in the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// What lies in the project beside the file: a temporary file left by a write
// is one of these.
int dialuxLeftBeside(const std::string& demo) {
    int n = 0;
    for (const auto& e : stdfs::directory_iterator(demo))
        if (e.path().filename().string().rfind(".Buero.STF", 0) == 0) ++n;
    return n;
}

class ProgramDialuxFullDisk : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramDialuxFullDisk, TheFileBeforeStaysAndWithRoomTheImportRewritesIt) {
    Program p(editionRun("dialuxfulldisk", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string file = demo + "/Buero.STF";
    const std::string full = demo + "/.disk-full";
    // A stand-in for DIALux, named in the user settings file, that does nothing.
    const std::string stub = p.layout().root + "/dialux.sh";
    testsupport::writeAll(stub, "#!/bin/sh\nexit 0\n");
    stdfs::permissions(stub, stdfs::perms::owner_all);
    ASSERT_TRUE(profile::writeString(p.layout().home() + "/MVLT.INI", "MVLT path", "DIALUX", stub));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setFault("ENOSPC:1+@" + full);
    p.setScript(std::string(kChooseDemo) + "dialog DIALUXDIALOG\n  set SLEFILE " + scriptWord(file) +
                "\n  press PBEXPORT\n  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    const std::vector<std::string> room = {
        p.dataText("Büro 1"), "3", "1.01", "", "0,0,0", "4,0,0", "4,3,0", "0,3,0", "0,0,0"};
    const std::vector<cadsim::ObjectProperties> objects = {
        {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {9, "1,1,2.5"}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", room));
    ASSERT_TRUE(p.service(19)) << dump(p);
    ASSERT_TRUE(stdfs::exists(file)) << dump(p);

    // DIALux places a luminaire turned about two axes.
    const std::vector<std::pair<std::string, std::string>> placed = {
        {"Lum1", "L1"}, {"Lum1.Pos", "1.5 1 2.75"}, {"Lum1.Rot", "180.0 0.0 135.0"}};
    for (const auto& [key, value] : placed) ASSERT_TRUE(profile::writeString(file, "Room1", key, value));
    const std::vector<std::pair<std::string, std::string>> type = {
        {"Manufacturer", "Demo-Licht"},
        {"OrderNr", "DL-258"},
        {"Name", GetParam() == "DE" ? "Anbauleuchte" : "Surface luminaire"},
        {"Load", "116"},
        {"Box", "0.2 1.5 0.1"},
        {"Shape", "0"}};
    for (const auto& [key, value] : type) ASSERT_TRUE(profile::writeString(file, "L1", key, value));
    const std::string before = testsupport::readAll(file);

    const std::string error = scriptWord(p.uiText("Fehler"));
    const auto import = [&] {
        p.setScript(std::string(kChooseDemo) + "box 1 " + error + "\nbox 1 " + error +
                    "\ndialog DIALUXDIALOG\n  set SLEFILE " + scriptWord(file) +
                    "\n  press PBIMPORT\n  press PBCANCEL\ndialog DIALUXMATCHSYMDIALOG\n  show LVDLX\n  escape\n");
        p.shownFromHere();
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", room));
        ASSERT_TRUE(p.service(19)) << dump(p);
    };
    const auto matched = [&] {
        for (const auto& d : p.shown("dialog"))
            if (d.size() > 1 && d[1] == "DIALUXMATCHSYMDIALOG") return true;
        return false;
    };

    testsupport::writeAll(full, "");
    import();
    stdfs::remove(full);
    const auto boxes = p.shown("box");
    // The file, then the cancel note the closing cannot write either.
    ASSERT_GE(boxes.size(), 1u) << dump(p);
    ASSERT_GE(boxes[0].size(), 3u);
    EXPECT_EQ(unescape(boxes[0][2]), p.uiText("Die Daten konnten nicht gespeichert werden:") + "\r\n" + file + ": " +
                                         p.uiText("Der Datenträger ist voll."))
        << dump(p);
    EXPECT_FALSE(matched()) << dump(p);
    EXPECT_EQ(testsupport::readAll(file), before);
    EXPECT_EQ(dialuxLeftBeside(demo), 0);

    // With room again the import reaches the matching and turns the rotation back.
    import();
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(matched()) << dump(p);
    EXPECT_EQ(profile::getString(file, "Room1", "Lum1.Rot", ""), "0.0 0.0 135");
    EXPECT_EQ(dialuxLeftBeside(demo), 0);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramDialuxFullDisk, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tamo::harness

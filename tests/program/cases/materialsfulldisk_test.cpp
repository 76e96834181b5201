// The materials tab of the object property dialog (service 708 with "003")
// on a disk that fills up under the project: the base bill of quantities
// cannot be opened there (the tab stays blank) and OK cannot store the
// symbol's materials; the box names the drawing's file, the
// dialog stays open for the user to close, the CAD side gets CANCEL and the
// drawing's files stay as they were. With room again an entry is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramMaterialsTab, AnEntryStoredOnAFullDiskIsRefusedAndStoredWithRoomAgain) {
    Program p("mspecfulldisk");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string full = demo + "/.disk-full";
    p.setFault("ENOSPC:1+@" + full);
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) + "box 1 " + p.uiText("Fehler") +
                "\n"
                "dialog OXPROPDIALOG\n"
                "  press PBOK\n"
                // Refused: the dialog stays open for the user to close.
                "  show PBOK\n"
                "  escape\n"
                "next\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog KXLVPICKDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const auto materials708 = [&] {
        return cad.writeRequest("CALL_INITIAL", {"003"}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
               cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}}}) &&
               p.service(708);
    };
    std::vector<std::string> files, before;
    for (const char* ext : {".TDB", ".DBT"}) {
        files.push_back(demo + "/in-0001" + ext);
        before.push_back(readBytes(files.back()));
    }
    testsupport::writeAll(full, "");
    ASSERT_TRUE(materials708()) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    std::string box;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 &&
            unescape(b[2]).find(p.uiText("Die Daten konnten nicht gespeichert werden:")) != std::string::npos)
            box = unescape(b[2]);
    EXPECT_NE(box.find(demo + "/in-0001"), std::string::npos) << "no box names the drawing's file" << dump(p);
    bool stillOpen = false;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c[1] == "OXPROPDIALOG" && c[2] == "PBOK") stillOpen = true;
    EXPECT_TRUE(stillOpen) << "the dialog closed on the refused save" << dump(p);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(readBytes(files[i]), before[i]) << files[i] << " changed by the failed save";

    // Room again: the same step stores the entry.
    stdfs::remove(full);
    ASSERT_TRUE(materials708()) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/in-0001.TDB", dbf::Share::Shared));
    std::string stored;
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.getString("RECID", true) == "M") stored = t.getMemo("DATA");
    EXPECT_NE(stored.find("1001|Einbauleuchte LED 1x20W"), std::string::npos) << stored;
}

}  // namespace
}  // namespace tamo::harness

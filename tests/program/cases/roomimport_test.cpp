// Levels and rooms from a room exchange file into the demo building through
// service 818, as the CAD side opens the import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/oxregiondata.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

const char* kRoomImportBrx =
    "[LEVELS]\r\nDachgeschoss\r\n[END]\r\n[ROOMS]\r\n"
    "D2\r\nArchiv D2\r\nDachgeschoss\r\n1\r\n4\r\n"
    "2\r\n0,0,0\r\n10,0,0\r\n2\r\n10,0,0\r\n10,10,0\r\n2\r\n10,10,0\r\n0,10,0\r\n2\r\n0,10,0\r\n0,0,0\r\n"
    "D1\r\nTechnik\r\nDachgeschoss\r\n0\r\n"
    "[END]\r\n";

// The description of an item of the building table; "?" when it is missing.
std::string roomImportDescr(const std::string& table, const std::string& oz) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared, std::nullopt, true)) return "?";
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        if (t.getString("OZ", true) == oz) return t.getString("DESCR", true);
    }
    return "?";
}

TEST(ProgramRoomImport, ExchangeFileIntoTheDemoBuilding) {
    Program p("roomimport");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string table = demo + "/OXOBS.DBF";
    const std::string brx = p.layout().temp() + "/DACH.BRX";
    std::ofstream(brx, std::ios::binary) << kRoomImportBrx;
    p.setScript(std::string(kChooseDemo) +
                "dialog BMIMPORTREVITDIALOG\n"
                "  show PBBROWSE\n"
                "  set TVOBS Bürohaus\n"
                "  press PBBROWSE\n"
                "  show PBBROWSE\n"
                "  press PBOK\n"
                "file " +
                brx +
                "\n"
                "box 6 Raumdefinitionen\n"
                "box 1 Gebaeudezuorndung\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    EXPECT_TRUE(p.service(818)) << dump(p);
    (void)p.cad().readAnswer();

    EXPECT_EQ(classes(p), (std::vector<std::string>{"BMIMPORTREVITDIALOG"})) << dump(p);
    std::vector<std::string> browse;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c[2] == "PBBROWSE") browse.push_back(c.size() > 4 ? c[4] : "enabled");
    // The drawing's building: Browse enabled; after the import the new storey is selected.
    EXPECT_EQ(browse, (std::vector<std::string>{"enabled", "disabled"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    EXPECT_EQ(roomImportDescr(table, "0010104"), "Dachgeschoss");
    // Yes dropped the room without outline.
    EXPECT_EQ(roomImportDescr(table, "001010401"), "D2");
    EXPECT_EQ(roomImportDescr(table, "001010402"), "?");
    EXPECT_EQ(objects::OXREGIONDATA(itemDataOf(table, "001010401")).GETREGION(),
              "0\r\n0,0,0\r\n3.048,0,0\r\n3.048,3.048,0\r\n0,3.048,0\r\n0,0,0\r\n");
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramRoomImport, DrawingWithoutSettingsOpensNothing) {
    Program p("roomimportnosettings");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The demo's schematic SO-0001 has no database yet: the CAD side never
    // set it up.
    ASSERT_FALSE(std::filesystem::exists(demo + "/so-0001.TDB"));
    p.setScript(std::string(kChooseDemo) + "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "so-0001", "SO"};
    EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    // The CAD side hears back although no dialog opened.
    EXPECT_TRUE(p.service(818)) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{})) << dump(p);
    // The settings lookup says why.
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    EXPECT_NE(unescape(boxes[0].at(2)).find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The administration tools of the filter dialog in the running program: the
// room import of the tools command stores rooms with their outlines in the
// demo building.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Gives two items of the demo building the shortcuts the room file names:
// the ground floor "EG" and its entrance hall "H1".
bool adminRoomShortcuts(const std::string& table) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Exclusive)) return false;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r)) return false;
        const std::string oz = t.getString("OZ", true);
        const char* shortcut = oz == "0010102" ? "EG" : oz == "001010201" ? "H1" : nullptr;
        if (shortcut && !(t.putString("SHORTCUT", shortcut) && t.commit())) return false;
    }
    return true;
}

// Tools, "Raumpolygone einlesen" with a file of two rooms, Yes to the
// question: both rooms stand in the building table with their region blocks.
TEST(ProgramAdminFilters, RoomImportStoresTwoRoomsOfTheDemoBuilding) {
    Program p("adminfilters-rooms");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(adminRoomShortcuts(demo + "/OXOBS.DBF"));
    const std::string file = p.layout().projects() + "/RAEUME.TXT";
    ASSERT_TRUE(fs::writeFileAtomic(file,
                                    "Raum 12\r\nEG.H1.012\r\n0,0,0\r\n4000,0,0\r\n4000,3000,0\r\n[END]\r\n"
                                    "Raum 13\r\nEG.H1.013\r\n0,3000,0\r\n4000,3000,0\r\n4000,6000,0\r\n[END]\r\n",
                                    false));
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Raumpolygone einlesen\"\n"
                "  set SLEFILE \"" + file + "\"\n"
                "  press PBOK\n"
                "box 6 Raumdaten\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    std::map<std::string, std::string> rooms;
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXOBS.DBF"));
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted() && t.getString("OZ", true).rfind("001301", 0) == 0)
            rooms[t.getString("OZ", true)] = t.getMemo("DATA");
    // Under the demo's three levels the storey has no level-4 part.
    EXPECT_EQ(rooms, (std::map<std::string, std::string>{
                         {"00130101012", "[REGION]\r\n180.0\r\n0,0,0\r\n4000,0,0\r\n4000,3000,0\r\n[ENDREGION]\r\n"},
                         {"00130101013",
                          "[REGION]\r\n180.0\r\n0,3000,0\r\n4000,3000,0\r\n4000,6000,0\r\n[ENDREGION]\r\n"}}))
        << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The J8 lists in the running program: the result manager's "Raumbuch ..."
// on the German demo builds the room book, its dialog is confirmed and the
// output dialog of the room book group writes the unit table "LBROWSE.DBF"
// (id 32), then, in a second run, the AFC workbook (id 37). The room book's
// table and memo are the ones the staging saved before it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace j8stdfs = std::filesystem;

std::string j8Bytes(const std::string& file) { return tamo::testsupport::readAll(file); }

std::string j8RoomBookScript(const std::string& demo, const std::string& report) {
    return std::string(kChooseDemo) + "file " + demo +
           "/IN-0001.TDB\n"
           "dialog OXMRBDIALOG\n"
           "  press PBOBMARKALL\n"
           "  press PBOK\n"
           "dialog OXREPORTSDIALOG\n"
           "  show LBREPS\n"
           "  set LBREPS \"" +
           report +
           "\"\n"
           "  press PBOK\n"
           "dialog OXMDIALOG\n"
           "  press PBADD\n"
           "  press PBRB\n";
}

TEST(ProgramJ8Outputs, RoomBookGroupWritesUnitTableAndAfcList) {
    Program p("j8outputs", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(j8RoomBookScript(demo, "J8 Unit Browser"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    j8stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785, 60000)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    // The group offers both J8 lists.
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBREPS" && c.at(3).find("J8 Unit Browser") != std::string::npos &&
            c.at(3).find("J8 AFC") != std::string::npos)
            listed = true;
    EXPECT_TRUE(listed) << dump(p);

    // One record per demo device, in the rooms of the ground floor.
    dbf::Table units;
    ASSERT_TRUE(units.open(demo + "/LBROWSE.DBF", dbf::Share::Shared)) << dump(p);
    std::vector<std::string> rooms;
    for (units.goTop(); !units.eof(); units.skip())
        rooms.push_back(units.getString("UNITCODE", true) + "|" + units.getString("CADDWG", true));
    units.close();
    EXPECT_FALSE(rooms.empty()) << dump(p);
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), "Eingangshalle|IN-0001"), rooms.end()) << dump(p);
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), "Büro 1|IN-0001"), rooms.end()) << dump(p);
    // Table and memo are the ones saved before the staging; its indexes are gone.
    EXPECT_EQ(j8Bytes(demo + "/OXRZ.DBF"), j8Bytes(demo + "/OXRZ.DBF.SAV"));
    EXPECT_EQ(j8Bytes(demo + "/OXRZ.DBT"), j8Bytes(demo + "/OXRZ.DBT.SAV"));
    EXPECT_FALSE(j8stdfs::exists(demo + "/OXRZ.IX1"));

    // The AFC list from the room book as the second run builds it.
    j8stdfs::remove(demo + "/J8AFC.xlsx");
    p.setScript(j8RoomBookScript(demo, "J8 AFC"));
    ASSERT_TRUE(p.service(785, 60000)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::string book = demo + "/J8AFC.xlsx";
    ASSERT_TRUE(j8stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    // The German edition's headings are German.
    EXPECT_NE(out.out.find("cell A3|s|Gewerk|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell F3|s|AFC1 Bibl.|"), std::string::npos) << out.out;
    // The demo's lights and boards carry their service and AFC codes beside
    // their library symbol's; the shaft's transition has none: one
    // combination each, in the table in the order the room book meets them.
    dbf::Table afc;
    ASSERT_TRUE(afc.open(demo + "/OXAFC.DBF", dbf::Share::Shared)) << dump(p);
    std::vector<std::string> combinations;
    for (afc.goTop(); !afc.eof(); afc.skip())
        combinations.push_back(afc.getString("SERVICE", true) + "|" + afc.getString("ITEM", true) + "|" +
                               afc.getString("AFC1", true) + "|" + afc.getString("AFC1LIB", true) + "|" +
                               afc.getString("CADHANDLE", true));
    afc.close();
    EXPECT_EQ(combinations,
              (std::vector<std::string>{"Elektro||061|061|1C0", "Beleuchtung||063|063|1A0", "Beleuchtung||063|063|1A2",
                                        "Beleuchtung||063|063|1A3", "||||1T0"}));
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

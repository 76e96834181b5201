// The cable links in the running program: the result manager's "Kabel ..."
// builds the cable export of the demo cables and opens the link dialog on
// the base revision; its own "Kabel ..." reaches the position picker's entry
// and OK writes the widened link table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Two cables of line 0101 of the demo's cabling system in IN-0001.
void writeLinkCables(const std::string& project) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project + "/CMDATA.DBF", dbf::Share::Exclusive));
        const std::vector<std::pair<std::string, std::string>> cables{{"NYM-J", "3x1,5"},
                                                                      {"NHXH-J FE180/E30", "5x2,5"}};
        int nr = 0;
        for (const auto& [art, dim] : cables) {
            ASSERT_TRUE(t.appendBlank());
            t.putString("DWG", "IN-0001");
            t.putString("SYSNR", "010");
            t.putString("LINENR", "0101");
            t.putString("KNR", "00" + std::to_string(++nr));
            t.putString("KABEL_ART", art);
            t.putString("KABEL_DIM", dim);
            t.putNumber("ANZAHL", 1);
            t.putNumber("MENGE", 4.5 * nr);
            ASSERT_TRUE(t.commit());
        }
    }
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        stdfs::remove(project + "/" + ix);
}

std::vector<std::string> exportTypes(const std::string& project) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(project + "/CMEXPORT.DBF", dbf::Share::Shared)) return out;
    for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("KABEL_ART", true));
    return out;
}

TEST(ProgramCableLinks, ResultManagerButtonOpensTheLinkDialog) {
    Program p("cablelinks", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXMDIALOG\n"
                "  press PBLINKKABEL\n"
                "  press PBCLOSE\n"
                "dialog OXMKABLINKDIALOG\n"
                "  show LVLINKS\n"
                "  set LVLINKS NYM-J\n"
                "  press PBKABEL\n"
                "  press PBOK\n"
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    // The project check has made the cable table.
    writeLinkCables(demo);
    ASSERT_TRUE(p.service(785)) << dump(p);
    const auto shown = classes(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OXMKABLINKDIALOG"), shown.end()) << dump(p);
    // The export holds the demo cables, one connection row each.
    EXPECT_EQ(exportTypes(demo), (std::vector<std::string>{"NYM-J", "NHXH-J FE180/E30"})) << dump(p);
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVLINKS" && c.at(3).find("NHXH-J FE180/E30") != std::string::npos) listed = true;
    EXPECT_TRUE(listed) << dump(p);
    // The picker's entry was reached (its notice while it is not in the program).
    bool notice = false;
    for (const auto& b : p.shown("box"))
        for (const auto& f : b)
            if (f.find("noch nicht freigeschaltet") != std::string::npos) notice = true;
    EXPECT_TRUE(notice) << dump(p);
    // OK wrote the link table, as wide as the export's fields.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/KABLINK.DBF", dbf::Share::Shared));
    EXPECT_EQ(t.field(1).length, 50);
    EXPECT_EQ(t.field(2).length, 25);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

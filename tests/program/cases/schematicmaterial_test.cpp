// The material of board schematics in the running program: the result
// manager's "Stückliste ..." reads the mass file of an all-pole schematic
// drawing block by block with the attribute definitions and terminal rules
// of the master data, and adds their rows under sort number "0004".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Two blocks as the CAD side writes them beside the schematic drawing: a
// circuit with its cable, terminals, breaker and fuses, and a feed with a
// heavy cable and a control cable.
constexpr const char* kSchematicMassFile =
    "BLOCK 1\r\n\\Abgang\\LS3\r\n1250.5,300\r\n|L1L2L3|7|SS1|\r\n"
    "#1000\r\n7\r\n#1016\r\nNYM-J 5x2,5\r\n#1030\r\nX1\r\n#1040\r\nB16\r\n#1041\r\nNH00 63A\r\n**END\r\n"
    "BLOCK 2\r\n\\Einspeisung\\E1\r\n1400,300\r\n|L1L2L3|8|SS1|\r\n"
    "#1000\r\n8\r\n#1016\r\nNYY-J 5x25\r\n#1030\r\nX2\r\n#1040\r\nB16\r\n#1017\r\nJY-ST 2x2x0,8\r\n#1014\r\nX3\r\n"
    "**END\r\n";

// The schematic drawing in the project's drawing list, and its mass file.
void schematicDrawing(const std::string& project) {
    dbf::Table t;
    ASSERT_TRUE(t.open(project + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    t.putString("ART", "3P");
    t.putNumber("NR", 1);
    t.putString("OZ", "02");
    t.putString("ZVDESCR", "UV-EG allpolig");
    t.putNumber("IST", 1);
    t.putNumber("VON", 1);
    ASSERT_TRUE(t.commit());
    t.close();
    std::ofstream(project + "/3P-0001.MAS", std::ios::binary) << kSchematicMassFile;
}

TEST(ProgramSchematicMaterial, BillOfMaterialsReadsTheSchematicMassFile) {
    Program p("schematicmaterial", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    schematicDrawing(demo);
    p.setScript(std::string("box 7 Kabelmassen\nbox 1 freigeschaltet\n") + kChooseDemo + "file " + demo +
                "/3P-0001.MAS\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBSTKL\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    std::filesystem::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    std::map<std::string, double> got;
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXSTKL.DBF", dbf::Share::Shared)) << dump(p);
    for (t.goTop(); !t.eof(); t.skip())
        got[t.getString("SORTNR", true) + " " + t.getString("MATERIAL", true) + " / " + t.getString("AUSF", true) +
            (t.getString("PCODE", true).empty() ? "" : " (product code)")] += t.getNumber("MENGE");
    // Method 1 counts each piece, method 3 three; terminals by the cable's
    // cross-section (2.5 the standard row 4, 25 the special row), the control
    // terminal by the control cable.
    const std::map<std::string, double> want = {
        {"0004 Leitungsschutzschalter / B16", 2},
        {"0004 Sicherungseinsatz / NH00 63A", 3},
        {"0004 Reihenklemme / 4", 1},
        {"0004 Hauptleitungsklemme 35 / ", 1},
        {"0004 Steuerklemme / 4", 1},
    };
    EXPECT_EQ(got, want) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The material of board schematics in the running program: the result
// manager's "Stückliste ..." reads the mass file of the demo project's
// all-pole schematic drawing block by block with the attribute definitions
// and terminal rules of the master data, and adds their rows under sort
// number "0004".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramSchematicMaterial, BillOfMaterialsReadsTheSchematicMassFile) {
    Program p("schematicmaterial", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("box 7 Kabelmassen\ndialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " +
                demo +
                "/3P-0001.MAS\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBSTKL\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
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

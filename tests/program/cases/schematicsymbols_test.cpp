// The schematic symbols in the running program: "Schaltbild einfügen" for
// the CAD side on the demo all-pole symbol folder, and "Stammdaten
// Schaltbilder " storing what the CAD side reports for a demo symbol.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Services of the CAD side, which every edition serves.
class ProgramSchematicSymbolsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramSchematicSymbolsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramSchematicSymbolsIn, InsertAndMasterDataForTheCadSide) {
    Program p(editionRun("schematicsymbols", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string lib3 = p.layout().data() + "/AC_Schaltbilder_3P";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXVINSDIALOG\n"
                "  set TVDIR ABGANG\n"
                "  set LBSYM LS3\n"
                "  show LBSYM\n"
                "  press PBOK\n"
                "dialog OXVDEFDIALOG\n"
                "  show LBSYM\n"
                "  show SLESIZE\n"
                "  show SLEDISTL1\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    // 521: the symbol, its master data and the key of the all-pole symbol.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"3P"}));
    ASSERT_TRUE(p.service(521)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters,
              (std::vector<std::string>{lib3 + "/ABGANG/LS3", "1", "3", "L1L2L3", "10", "1", "|L1L2L3|-1||"}))
        << dump(p);

    // 522: width, distance and codes stored before the dialog opens on the symbol.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"3P", lib3 + "/ABGANG/LS3N", "40", "10", "1000", "1070"}));
    ASSERT_TRUE(p.service(522)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    std::string list, size, dist;
    for (const auto& c : p.shown("control")) {
        if (c.size() < 4) continue;
        if (c.at(1) == "OXVDEFDIALOG" && c.at(2) == "LBSYM") list = unescape(c.at(3));
        if (c.at(2) == "SLESIZE") size = unescape(c.at(3));
        if (c.at(2) == "SLEDISTL1") dist = unescape(c.at(3));
    }
    EXPECT_EQ(list, "LS3|LS3N") << dump(p);
    EXPECT_EQ(size, "40") << dump(p);
    EXPECT_EQ(dist, "10") << dump(p);

    dbf::Table t;
    ASSERT_TRUE(t.open(p.layout().data() + "/METADATA/OXVDATA.DBF", dbf::Share::Shared));
    std::string record;
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("LIB", true) == "3P" && t.getString("FNAME", true) == "\\ABGANG\\LS3N")
            record = std::to_string(static_cast<int>(t.getNumber("GEOMSIZE"))) + " " +
                     std::to_string(static_cast<int>(t.getNumber("GEOMDISTL1"))) + " " +
                     std::to_string(static_cast<int>(t.getNumber("TEXT1"))) + " " +
                     std::to_string(static_cast<int>(t.getNumber("TEXT2"))) + " " +
                     std::to_string(static_cast<int>(t.getNumber("TEXT3")));
    EXPECT_EQ(record, "40 10 1000 1070 0");
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The cable master data of the demo installation: "CABLE.DBF" in the
// master-data folder, written by the master-data tool with its types and
// dimensions, and still whole after the program's start-up and project checks.
#include <gtest/gtest.h>

#include "cables/oxkabelstamm.h"
#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness {
namespace {

const char* kCatalogueDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Query\n"
    "box 6 Einrichten\n"
    "box 1\n";

TEST(ProgramCableCatalogue, DemoCatalogueSurvivesTheTableChecks) {
    Program p("cablecatalogue");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string table = p.layout().data() + "/METADATA/CABLE.DBF";
    p.setScript(kCatalogueDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    dbf::Table t;
    ASSERT_TRUE(t.open(table, dbf::Share::Shared));
    for (const char* field : {"KABEL_NR", "KABEL_ART", "KABEL_DIM", "KG", "KWHJEM", "DRUM_MAX", "SIZECOND"})
        EXPECT_GT(t.fieldPos(field), 0) << field;
    t.close();

    cables::OXKABELSTAMM catalogue(table);
    catalogue.INIT();
    ASSERT_EQ(catalogue._XSIRC, 0);
    ASSERT_EQ(catalogue._XAKABELARTEN.size(), 3u);
    auto dim = catalogue.SEEKKABEL("NYY-J", "4x95");
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->_XFMAXDRUMSIZE, 500);
    EXPECT_EQ(catalogue.GETNEXTKABELNR(), 4);
}

}  // namespace
}  // namespace tamo::harness

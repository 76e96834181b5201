// Drawing services of the real program as the CAD side calls them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramDrawings, RegisterServiceSetsUpTheFolderAndRefusesUncheckedCalls) {
    Program p("dgnreg");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript("dialog DGNREGDIALOG\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    const std::string folder = p.layout().projects() + "/NEU";

    // A file name with a folder part: refused before any dialog.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"../PLAN.DGN", folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_TRUE(classes(p).empty()) << dump(p);
    EXPECT_FALSE(std::filesystem::exists(folder));

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"PLAN.DGN", folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_EQ(classes(p), (std::vector<std::string>{"DGNREGDIALOG"})) << dump(p);
    dbf::Table t;
    ASSERT_TRUE(t.open(folder + "/PLAN_LIS.DBF", dbf::Share::Shared)) << dump(p);
    t.goTop();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.getString("ART", true), "IN");
    EXPECT_EQ(t.getString("FNAME", true), "PLAN.DGN");
    t.close();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

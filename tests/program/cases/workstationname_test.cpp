// The workstation-name dialog as the CAD side opens it in the real program.
#include <gtest/gtest.h>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Service 788 opens the dialog, not the unknown-service box; Escape answers "CANCEL".
TEST(ProgramWorkstationName, ServiceOpensTheDialog) {
    Program p("stationid");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript("dialog STATIONIDEDITDIALOG\n  show SLESTATIONID\n  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(788)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"STATIONIDEDITDIALOG"})) << dump(p);
    for (const auto& b : p.shown("box"))
        EXPECT_EQ(b.at(2).find("Unbekannter IPC-Service"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

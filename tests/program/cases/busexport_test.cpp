// The building-bus export in the running program: the database-server
// build hides "-> ETS2 ..." and its counter (with the generation, EPLAN and
// batch plot buttons) in the result manager, even with only installation
// drawings listed; the overview schematic stays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramBusExport, TheDatabaseServerBuildHidesTheExport) {
    Program p("busexport", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::vector<std::string> buttons = {"PBETS2",   "PBERREIB", "PBEPLAN", "PBVERT1P",
                                              "PBVERT3P", "PBPLOT",   "PBDIAG"};
    std::string script = std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" +
                         "dialog OXMDIALOG\n"
                         "  press PBADD\n";
    for (const auto& b : buttons) script += "  show " + b + "\n";
    script += "  press PBCLOSE\n";
    p.setScript(script);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_EQ(classes(p).back(), "OXMDIALOG") << dump(p);

    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b);
        ASSERT_TRUE(shown.count(b)) << dump(p);
        EXPECT_EQ(shown[b].back() == "hidden", b != "PBDIAG") << dump(p);
    }
    EXPECT_EQ(shown["PBETS2"].at(3), "-> ETS2 ...") << dump(p);
    // Only installation drawings listed: the export would be enabled.
    EXPECT_EQ(shown["PBETS2"].size(), 5u) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

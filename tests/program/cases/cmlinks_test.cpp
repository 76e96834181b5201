// The riser matrix of the running program: the cable manager's riser button
// builds the riser structure from the ordering system of the master data and
// hands it to the explorer.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

size_t notAvailable(const Program& p) {
    size_t n = 0;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("noch nicht freigeschaltet") != std::string::npos) ++n;
    return n;
}

TEST(ProgramRisers, SteigetrassenBuildsTheRiserStructureForTheExplorer) {
    Program p("risers", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string("dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n") +
                "box 6 Query\nbox 6 Einrichten\nbox 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n" +
                cablecase::ccManagerScript(p, cablecase::CcExplorer::Risers) + "dialog OSYSTEMDIALOG\n  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    // The button opens the explorer on the riser structure.
    const auto before = notAvailable(p);
    ASSERT_TRUE(cablecase::ccOpenCableManager(p)) << dump(p);
    EXPECT_EQ(notAvailable(p), before) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OSYSTEMDIALOG"), 1) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The cable manager window of the RUDURAZ edition: its structure button
// opens the explorer with the edition's observer, whose item dialogs name
// central units and groups and refuse an item without a description.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// "Neu ..." on the cabling system makes a central unit, on a central unit a
// group: the item dialog names the level, and OK with a blank description
// is refused with the level's message.
TEST(ProgramRudurazStructure, NewItemsNameTheirLevelAndNeedADescription) {
    Program p("ruduraz-structure", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBSTRUCT\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  set TVOSYSTEM Installationsbus\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM \"[ 1]  UV 1\"\n"
                "  press PBNEW\n"
                "  escape\n"
                "dialog OBNEWDIALOG\n"
                "  show CBTEXT\n"
                "  show CBSHORTCUT\n"
                "  show SLEHOWMANY\n"
                "  set SLEDESCR \"  \"\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems()), "") << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OSYSTEMDIALOG"), 1) << dump(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OBNEWDIALOG"), 2) << dump(p);
    // What the two item dialogs showed, in order.
    std::vector<std::string> seen;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == "OBNEWDIALOG") {
            std::string line = c.at(2) + "=" + (c.size() > 3 ? unescape(c.at(3)) : "");
            if (c.size() > 4 && c.at(4) == "disabled") line += " (disabled)";
            seen.push_back(line);
        }
    EXPECT_EQ(seen, (std::vector<std::string>{"CBTEXT=Zentrale:", "CBSHORTCUT= (disabled)", "SLEHOWMANY=1 (disabled)",
                                              "ERRMSG=Keine Zentrale angegeben.",
                                              "CBTEXT=Gruppe:", "CBSHORTCUT=KKS-Basiswert:", "SLEHOWMANY=1",
                                              "ERRMSG=Keine Gruppe angegeben."}))
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_FALSE(p.keepPictures().empty());
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Nothing was saved: the structure keeps its three items and the demo's
    // power system its panel with its circuit.
    EXPECT_EQ(cablecase::ccRawRows(demo + "/CMSTRUCT.DBF").size(), 5u);
}

}  // namespace
}  // namespace tamo::harness

// The bill-of-quantities browser of the running program (service 802) on the
// demo project's base revision: it opens the real settings, title and
// position tables and reaches the position picker; afterwards the revision's
// tables are free again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

size_t boxesWith(const Program& p, const std::string& text) {
    size_t n = 0;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find(text) != std::string::npos) ++n;
    return n;
}

TEST(ProgramBoqBrowser, OpensTheBaseRevisionAndReachesThePicker) {
    Program p("lvbrowser");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The demo project's base revision with its titles and positions.
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/1__KXLVTITEL.DBF", dbf::Share::Shared));
        EXPECT_EQ(t.lastRec(), 2u);
        ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Shared));
        EXPECT_EQ(t.lastRec(), 5u);
    }
    EXPECT_FALSE(std::filesystem::exists(demo + "/1__KXLVPOS.NTX"));

    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const size_t notices = boxesWith(p, "noch nicht freigeschaltet");

    ASSERT_TRUE(p.service(802)) << dump(p);
    // The picker itself was reached, no notice in its place, and no prompt
    // of a table that could not be found or opened on the way.
    const auto shownClasses = classes(p);
    EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), "KXLVPICKDIALOG"), shownClasses.end()) << dump(p);
    EXPECT_EQ(boxesWith(p, "noch nicht freigeschaltet"), notices) << dump(p);
    EXPECT_EQ(boxesWith(p, "Wiederholen"), 0u) << dump(p);
    EXPECT_EQ(boxesWith(p, "Basis-LV"), 0u) << dump(p);
    EXPECT_EQ(boxesWith(p, "OZ-Maske"), 0u) << dump(p);
    // The real position table was opened exclusively: it built its index.
    EXPECT_TRUE(std::filesystem::exists(demo + "/1__KXLVPOS.NTX"));
    // No table of the revision stays open in the program.
    for (const char* name : {"1__KXLVPOS.DBF", "1__KXLVTITEL.DBF", "KXSET.DBF"}) {
        dbf::Table t;
        EXPECT_TRUE(t.open(demo + "/" + name, dbf::Share::Exclusive)) << name;
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

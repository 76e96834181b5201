// Symbols in a row (service 722) in the running program of the US edition:
// the heights button opens the project's standard installation heights,
// the chosen height comes back in feet and inches, and the hand-over sends
// lengths and heights as decimal feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "classification/oyob.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The heights list's definition and a few heights of the demo project
// (decimal feet), named in English as the US user names them.
bool placementHeights(const demo::Layout& l) {
    std::ofstream(l.data() + "/METADATA/OXHEIGHT.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=111\r\n"
           "Descr=Standard installation heights\r\n";
    const std::string table = l.projects() + "/Demo/OXHEIGHT.DBF";
    dbf::Table t;
    if (!t.create(table, data::layouts::itemTable())) return false;
    const std::vector<std::pair<std::string, std::string>> rows{
        {"001001", "1.25"}, {"001002", "4.5"}, {"001003", "8.0"}};
    for (const auto& [oz, height] : rows) {
        if (!t.appendBlank()) return false;
        EXPECT_TRUE(t.putString("OZ", oz));
        EXPECT_TRUE(t.putString("DESCR", "Height " + height));
        EXPECT_TRUE(t.putString("SHORTCUT", height));
        if (!t.commit()) return false;
    }
    return t.createIndex(classification::itemIndexFile(table), "OZ");
}

TEST(PlacementRows, HeightFromTheStandardListAndTheHandOverInDecimalFeet) {
    Program p("placementrows", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("data/METADATA/OXHEIGHT.INI", "not yet through the program: a setting in OXHEIGHT.INI");
    p.allowWrittenBeforeStart("projects/Demo/OXHEIGHT.DBF", "not yet through the program: records of OXHEIGHT.DBF");
    p.allowWrittenBeforeStart("projects/Demo/OXHEIGHT.DBT", "not yet through the program: records of OXHEIGHT.DBT");
    p.allowWrittenBeforeStart("projects/Demo/OXHEIGHTIX1.NTX",
                              "not yet through the program: records of OXHEIGHTIX1.NTX");
    ASSERT_TRUE(placementHeights(p.layout()));
    p.setScript(std::string(kChooseDemo) +
                "dialog OXREIHEDIALOG\n"
                "  show SLEHEIGHT\n"
                "  press PBLEVEL\n"
                "  show SLEHEIGHT\n"
                "  press PBOK\n"
                "dialog OXHEIGHTDIALOG\n"
                "  show LVHEIGHT\n"
                "  set LVHEIGHT 4:6\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"00201010001"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(722)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(classes(p), (std::vector<std::string>{"CADPNDIALOG", "OXREIHEDIALOG", "OXHEIGHTDIALOG"})) << dump(p);
    const auto dialogs = p.shown("dialog");
    ASSERT_GT(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[1].at(2), "Symbols in a row / centred") << dump(p);
    std::vector<std::string> heights;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "SLEHEIGHT") heights.push_back(c[3]);
    EXPECT_EQ(heights, (std::vector<std::string>{"0:0", "4:6"})) << dump(p);
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    ASSERT_GT(a.parameters.size(), 12u) << dump(p);
    EXPECT_EQ(std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 6),
              (std::vector<std::string>{"0", "1", "0", "1", "0.000000", "4.500000"}))
        << dump(p);
    EXPECT_EQ(a.parameters[12], "00201010001") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The legend generator in the running program: service 505 over objects of
// the demo drawing, one row moved down, OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Three drawing objects go in through OXIDB.IPC, and the scripted dialog swaps the two legend rows
// they make. The new order is then checked on both ways back to the CAD side: in the parameters of
// the answer and in the objects of OXICAD.IPC.
TEST(Legend, Service505HandsTheRowsOverInTheOrderTheUserGaveThem) {
    Program p("legend");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    // No row is selected before PBDOWN; the checks below expect the first row to have moved.
    // Showing the list before and after the press records both orders.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXLEGDIALOG\n"
                "  show LVLEG\n"
                "  press PBDOWN\n"
                "  show LVLEG\n"
                "  show PBDOWN\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // 1A0 and 1A1 agree in values 3 and 4 and share one legend row; 1A2 differs and makes the
    // second.
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001"}},
                                                   {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {4, "001001"}},
                                                   {{1, "oxISym"}, {2, "1A2"}, {3, "00201010002"}, {4, "001002"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(505)) << dump(p);

    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    // Three leading values, then five per row: the first row fills indexes 3 to 7, the second 8 to
    // 12. The size must hold before they are read.
    ASSERT_EQ(a.parameters.size(), 3u + 5u * 2u) << dump(p);
    EXPECT_EQ(a.parameters[0], "1");
    EXPECT_EQ(a.parameters[1], "2");
    EXPECT_EQ(a.parameters[2], "1");
    // The second entry moved up: its type comes first.
    EXPECT_EQ(a.parameters[3], "EB") << dump(p);
    EXPECT_EQ(a.parameters[8], "AB") << dump(p);
    EXPECT_TRUE(a.parameters[4].ends_with(",Einbauleuchte")) << a.parameters[4];
    EXPECT_TRUE(a.parameters[9].ends_with(",Aufbauleuchte")) << a.parameters[9];
    EXPECT_TRUE(a.parameters[5].ends_with(".DWG")) << a.parameters[5];
    EXPECT_EQ(a.parameters[7], "-1");
    EXPECT_EQ(a.parameters[12], "-1");

    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    std::vector<std::string> handles;
    // Tag 2 carries the handle, as in the objects written above, and the order in the file is
    // kept.
    for (const auto& o : *handed)
        for (const auto& [tag, value] : o)
            if (tag == 2) handles.push_back(value);
    // One object stands for each row, so 1A1 is not handed over, and 1A2 comes first like its row
    // in the answer.
    EXPECT_EQ(handles, (std::vector<std::string>{"1A2", "1A0"})) << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

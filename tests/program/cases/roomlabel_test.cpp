// The room manager's label buttons through the CAD side: "> Bezeichnung" on
// a room hands the CAD side "GETLABEL"; a picked text of more than one line
// opens the multi-line text dialog, whose marked lines become the room's
// description once the user lets it overwrite the one the room had.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

class ProgramRoomLabel : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRoomLabel, ::testing::Values("DE", "US", "UK"));

TEST_P(ProgramRoomLabel, TwoLinesPickedInTheDrawingOneOfThemTaken) {
    Program p(std::string("roomlabel-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const bool de = p.edition() == "DE";
    const std::string store = de ? "Lager" : "Store room";
    const std::string pickStore = "  set TVOBS \"" + store + (de ? " | Lagerraum" : " | Store") + "\"\n";
    const std::string first = de ? "Lager Nord" : "North store", second = "0.14";
    p.setScript(std::string(kChooseDemo) + "dialog BMDIALOG\n" + pickStore + "  press PBLABEL1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(4)) << dump(p);
    auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    ASSERT_FALSE(answer.parameters.empty()) << dump(p);
    EXPECT_EQ(answer.parameters[0], "GETLABEL") << dump(p);

    // The CAD side hands back the two lines of the text picked; the second is
    // unmarked, the room's description overwritten, and the manager closed.
    p.setScript(
        "dialog OB3MANMTEXTDIALOG\n"
        "  show LVLINES\n"
        "  set LVLINES " +
        scriptWord(second) +
        "\n"
        "  press PBUNMARK\n"
        "  show SLEPREVIEW\n"
        "  press PBOK\n"
        "box 6\n"
        "dialog BMDIALOG\n"
        "  press PBCLOSE\n");
    auto back = cad.answerJob({first, second});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    std::vector<std::string> preview, lines;
    for (const auto& c : p.shown("control")) {
        if (c.size() > 3 && c[2] == "SLEPREVIEW") preview.push_back(c[3]);
        if (c.size() > 3 && c[2] == "LVLINES") lines.push_back(c[3]);
    }
    ASSERT_EQ(lines.size(), 1u) << dump(p);
    EXPECT_NE(lines[0].find(first), std::string::npos) << dump(p);
    EXPECT_NE(lines[0].find(second), std::string::npos) << dump(p);
    EXPECT_EQ(preview, std::vector<std::string>{first}) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto rooms = tableRecords(demo + "/OXOBS.DBF", {"OZ", "DESCR"}, true);
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), "001010102|" + first), rooms.end()) << dump(p);
}

}  // namespace
}  // namespace tamo::harness

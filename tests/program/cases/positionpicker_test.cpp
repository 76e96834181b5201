// The position picker in the running program: service 802 opens it as the
// browser of the demo project's base revision with its titles and
// positions; OK and "Abbruch" each leave the CAD side with "CANCEL". Service
// 708 with "003" shows the materials tab, whose "Neu ..."
// picks a position of the base revision; OK stores it for the symbol.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The text logged for a control by the script's "show".
std::string pickerShows(const Program& p, const std::string& control) {
    std::string text;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == control) {
            text.clear();
            for (std::size_t i = 3; i < c.size(); ++i) text += unescape(c.at(i)) + " ";
        }
    return text;
}

TEST(ProgramPositionPicker, ServiceBrowsesTheBaseRevisionAndAnswersCancel) {
    Program p("positionpicker");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string choose =
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "box 1\n";
    p.setScript(choose +
                "dialog KXLVPICKDIALOG\n"
                "  show TVTITEL\n"
                "  show LVPOS\n"
                "  show PBOK\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    // The request's own status: an answer has to replace it.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(802)) << dump(p);
    const auto shownClasses = classes(p);
    ASSERT_FALSE(shownClasses.empty());
    EXPECT_EQ(shownClasses.back(), "KXLVPICKDIALOG") << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    // Its titles in the tree, the first title's positions in the list.
    EXPECT_NE(pickerShows(p, "TVTITEL").find("Beleuchtung"), std::string::npos) << dump(p);
    EXPECT_NE(pickerShows(p, "TVTITEL").find("Steckdosen und Schalter"), std::string::npos) << dump(p);
    EXPECT_NE(pickerShows(p, "LVPOS").find("Einbauleuchte LED 1x20W"), std::string::npos) << dump(p);
    EXPECT_NE(pickerShows(p, "LVPOS").find("Notleuchte mit Piktogramm"), std::string::npos) << dump(p);
    // The first position is selected, so OK is on.
    EXPECT_EQ(pickerShows(p, "PBOK").find("disabled"), std::string::npos) << dump(p);

    p.setScript(choose +
                "dialog KXLVPICKDIALOG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(802)) << dump(p);
    EXPECT_EQ(classes(p).size(), shownClasses.size() + 1) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramPositionPicker, MaterialsTabPicksABasePosition) {
    Program p("mspectab");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "box 1\n"
        "dialog OXPROPDIALOG\n"
        "  press PBNEW\n"
        "  show LVSPECS\n"
        "  press PBOK\n"
        "dialog KXLVPICKDIALOG\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"003"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}}}));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    ASSERT_TRUE(p.service(708)) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXPROPDIALOG", "KXLVPICKDIALOG"})) << dump(p);
    // The first position of the first title, with the quantity of a new entry.
    EXPECT_NE(pickerShows(p, "LVSPECS").find("Einbauleuchte LED 1x20W;1.0"), std::string::npos) << dump(p);
    const auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_TRUE(answer.parameters.empty());
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing's object database holds the symbol's material entry.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/in-0001.TDB", dbf::Share::Shared));
    std::string stored;
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.getString("RECID", true) == "M") stored = t.getMemo("DATA");
    EXPECT_NE(stored.find("1001|Einbauleuchte LED 1x20W"), std::string::npos) << stored;
    EXPECT_NE(stored.find("1002|1.0"), std::string::npos) << stored;
}

}  // namespace
}  // namespace tamo::harness

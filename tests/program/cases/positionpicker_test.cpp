// The position picker in the running program: service 802 opens it as the
// browser of the demo project's base revision with its titles and
// positions; OK and "Abbruch" each leave the CAD side with "CANCEL".
#include <gtest/gtest.h>

#include <string>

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
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);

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

}  // namespace
}  // namespace tamo::harness

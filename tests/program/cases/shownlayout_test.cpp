// What the dialogs show once the program filled them, as a user reads them:
// the demo tour in each edition leaves no text, column value or edit value
// cut (the run logs every such finding as "layout"), and the US edition
// labels its feet-and-inch values as such. Findings the dialog resources
// themselves cause are those the layout check of every resource lists with
// their reason (dialoglayout_known.tsv).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/program/demotour.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

class ProgramShownLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramShownLayout, DemoTourShowsNothingCut) {
    const std::string edition = GetParam();
    Program p("shownlayout-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(p.start()) << p.problem();
    std::ostringstream printed;
    const tour::Result r = tour::run(p, printed, tour::ReadBack::None);
    // Every step reached its dialogs as scripted; what the documents hold
    // is the demo tour case's (it reads them back).
    for (const auto& s : r.steps)
        for (const auto& problem : s.problems)
            EXPECT_EQ(problem.find("answer script"), std::string::npos) << s.title << ": " << problem;
    // The check sees the dialogs it is there for.
    EXPECT_GE(p.shown("dialog").size(), 10u) << dump(p);
    const auto layout = p.layoutFindings();
    EXPECT_TRUE(layout.empty()) << edition << " edition, shown cut or misplaced:\n" << listed(layout);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The symbol chooser's height label names the unit its value is shown in.
TEST(ProgramShownLayout, SymbolChooserHeightLabelNamesTheEditionsUnit) {
    struct Case {
        const char* edition;
        const char* label;
    };
    for (const Case& c : {Case{"DE", "Hoehe [m]:"}, Case{"UK", "Height [m]:"}, Case{"US", "Height [ft:in]:"}}) {
        Program p(std::string("shownlayout-height-") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.setScript(std::string(kChooseDemo) +
                    "dialog OXSLPICKDIALOG\n"
                    "  show PBHEIGHT\n"
                    "  show SLEHEIGHT\n"
                    "  escape\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
        ASSERT_TRUE(p.service(702)) << dump(p);
        (void)p.cad().readAnswer();
        std::string label;
        for (const auto& l : p.shown("control"))
            if (l.size() > 3 && l[2] == "PBHEIGHT") label = unescape(l[3]);
        EXPECT_EQ(label, c.label) << c.edition << dump(p);
        const auto layout = p.layoutFindings();
        EXPECT_TRUE(layout.empty()) << c.edition << " edition, shown cut or misplaced:\n" << listed(layout);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramShownLayout, ::testing::Values("DE", "US", "UK"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace tamo::harness

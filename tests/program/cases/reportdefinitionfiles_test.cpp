// Output-list definition files in the running program: the result manager's
// "Stückliste ..." on the German demo opens the output dialog, whose list
// holds the shipped ".REP" definition after the report table's group-6
// reports; the dialog is cancelled and the result manager closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramReportDefinitionFiles, OutputDialogListsTheDefinitionFile) {
    Program p("reportdefinitionfiles", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("box 6 Kabelmassen\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXREPORTSDIALOG\n"
                "  show LBREPS\n"
                "  press PBCANCEL\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBSTKL\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    std::vector<std::string> lists;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBREPS") lists.push_back(c.at(3));
    ASSERT_EQ(lists.size(), 1u) << dump(p);
    EXPECT_EQ(lists[0], "Stückliste|Stückliste mit Symbolen|Stückliste mit Produkt") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 1) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The bill of materials as a workbook in the running program: the result
// manager's "Stückliste ..." on the demo project builds OXSTKL.DBF, the
// output dialog lists the group's definitions and ">> Excel" writes
// "Stueckliste.xlsx" into the project from the shipped template; the result
// manager then closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramBomOutput, ExcelButtonWritesTheBillOfMaterials) {
    Program p("bomoutput", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    stdfs::remove(demo + "/Stueckliste.xlsx");
    p.setScript(std::string("box 6 Kabelmassen\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXREPORTSDIALOG\n"
                "  show LBREPS\n"
                "  set LBREPS Stückliste\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBSTKL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The group's definitions as the shipped report table has them.
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBREPS" && c.at(3).find("Stückliste mit Symbolen") != std::string::npos) listed = true;
    EXPECT_TRUE(listed) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    // The dialog ended with its output: the result manager closed after it.
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 1) << dump(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXMDIALOG"), 1) << dump(p);

    const std::string book = demo + "/Stueckliste.xlsx";
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    const auto headers = readback::lines(out.out, "header ");
    ASSERT_FALSE(headers.empty()) << out.out;
    EXPECT_EQ(headers[0].find("$PB$"), std::string::npos) << headers[0];
    EXPECT_EQ(headers[0].find("$D$"), std::string::npos) << headers[0];
    // The demo's materials from the first data row on, below the template's headings.
    EXPECT_NE(out.out.find("cell A3|s|Bezeichnung"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("NYM-J 3x1,5"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell A5|s|"), std::string::npos) << out.out;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

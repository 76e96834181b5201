// The ZUV quantity take-off in the running program: the main window's
// command on the demo project, its list of marked drawings and "-> Excel"
// with the output dialog of the take-off group, whose shipped take-off
// workbook lists the drawing and the materials on their sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramZuvTakeoff, CommandListsTheMarkedDrawingAndExcelRunsTheTakeoff) {
    Program p("zuvtakeoff", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog ZUVMASSENDIALOG\n"
                "  show LVDWGS\n"
                "  press PBEXCEL\n"
                "  press PBCLOSE\n"
                "dialog OXREPORTSDIALOG\n"
                "  show LBREPS\n"
                "  set LBREPS Massenermittlung\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVMASSENEVENT")) << dump(p);

    const auto shown = classes(p);
    ASSERT_NE(std::find(shown.begin(), shown.end(), "ZUVMASSENDIALOG"), shown.end()) << dump(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OXREPORTSDIALOG"), shown.end()) << dump(p);
    // Only the drawing marked for quantity output is listed.
    bool listed = false, other = false;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) != "LVDWGS") continue;
        if (c.at(3).find("IN-0001") != std::string::npos) listed = true;
        if (c.at(3).find("IN-0002") != std::string::npos) other = true;
    }
    EXPECT_TRUE(listed) << dump(p);
    EXPECT_FALSE(other) << dump(p);

    // The material list holds the demo's groups, looked up in its IGL table.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXZUVMK.DBF", dbf::Share::Shared)) << dump(p);
    std::set<std::string> groups;
    for (t.goTop(); !t.eof(); t.skip(1))
        groups.insert(t.getString("BLOCK", true) + "|" + t.getString("MENGE", true) + "|" +
                      t.getString("EINHEIT", true) + "|" + t.getString("FABRIKAT", true));
    EXPECT_EQ(groups, (std::set<std::string>{"SAL12+3|2.00|St|Spelsberg", "SAV60|5.50|m|Niedax"}));
    t.close();

    std::string offered;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBREPS") offered = c.at(3);
    EXPECT_EQ(offered, "Massenermittlung") << dump(p);
    const std::string book = demo + "/Massenermittlung.xlsx";
    ASSERT_TRUE(std::filesystem::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    for (const char* text : {"IN-0001", "SAL12+3", "Spelsberg", "SAV60", "Niedax"})
        EXPECT_NE(out.out.find(text), std::string::npos) << text << "\n" << out.out;
    EXPECT_EQ(out.out.find("$PB$"), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The result manager's "Liste laden ..." in the running program: a drawing
// list file that states no count is read for as many drawings as the list
// held before, and the list kept on closing is the one loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

TEST(ProgramResultManager, AListWithoutACountLoadsAsManyDrawingsAsTheListHeld) {
    Program p("resultmanagerlist");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string mine = demo + "/Auswahl.OXM";
    p.setScript(std::string(kChooseDemo) + "file " + scriptWord(demo + "/in-0001.TDB") + "\nfile " + scriptWord(mine) +
                "\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  show LVDWGS\n"
                "  press PBLOAD\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // A list of the user's, written by another tool without a count.
    ASSERT_TRUE(fs::writeFileAtomic(
        mine,
        cp::fromUtf8("[Drawings]\r\nFile1=" + demo + "/in-0002.TDB\r\nFile2=" + demo + "/in-0001.TDB\r\n",
                     cp::CodePage::CP1252),
        false));
    ASSERT_TRUE(p.service(785)) << dump(p);
    std::vector<std::string> lists;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "LVDWGS") lists.push_back(unescape(c[3]));
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    EXPECT_NE(lists[0].find("IN-0001"), std::string::npos) << lists[0];
    EXPECT_NE(lists[1].find("IN-0002"), std::string::npos) << lists[1];
    EXPECT_EQ(lists[1].find("IN-0001"), std::string::npos) << "read beyond the list's length: " << lists[1];
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string kept = testsupport::readAll(demo + "/DEFAULT.OXM");
    EXPECT_NE(kept.find("HowMany=1\r\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("in-0002.TDB"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("in-0001.TDB"), std::string::npos) << kept;
}

}  // namespace
}  // namespace tamo::harness

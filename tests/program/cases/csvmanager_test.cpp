// The CSV manager in the running program: the cable manager of the UK
// edition (service 506) opens it with its button; the CSV file of the
// calculation program is loaded and its boards listed beside those of the
// cable manager. No other edition offers the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

constexpr const char* kCsvBoards =
    " DB NO,DIST BOARD\r\n"
    "1,UV 1\r\n"
    " CABLE,CABLE REF,WAY NO,PHASE,CABLE TYPE,CORES X SIZE,LENGTH TO FIRST FITTING,LENGTH,LOAD\r\n"
    "C1,W1,05,R,NYM-J,3x2.5,4,9,17.39\r\n"
    " DB NO,DIST BOARD\r\n"
    "2,UV 2\r\n";

// Runs the cable manager by service 506 with `answers` for its window and
// `more` for what it opens; what its controls showed, by name ("(hidden)"
// after the text of a hidden one).
std::map<std::string, std::string> csvCableManager(Program& p, const std::string& answers, const std::string& more) {
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + "dialog OXCMDIALOG\n  set TVSYSTEM 0101\n" + answers + "  press PBCLOSE\n" +
                more);
    EXPECT_TRUE(p.start()) << p.problem();
    EXPECT_TRUE(p.chooseProject()) << dump(p);
    EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    EXPECT_TRUE(p.service(506)) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3)
            shown[c.at(1) + "." + c.at(2)] =
                unescape(c.at(3)) + (std::find(c.begin() + 4, c.end(), "hidden") != c.end() ? " (hidden)" : "");
    return shown;
}

TEST(ProgramCsvManager, UkCableManagerButtonOpensItOnTheLoadedFile) {
    Program p("csvmanager", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/CALC.CSV", "an exchange file the user received");
    const std::string csv = p.layout().projects() + "/Demo/CALC.CSV";
    std::ofstream(csv, std::ios::binary) << kCsvBoards;
    // The reader's line-end copy stays in the temporary folder.
    p.allowFile("CSVIN.DAT");
    auto shown = csvCableManager(p, "  show PBCSVMAN\n  press PBCSVMAN\n",
                                 "dialog CMCSVDIALOG\n  press PBLOADCSV\n  show LBCSV\n  show LBCAD\n  press PBEND\n"
                                 "file " +
                                     csv + "\n");
    EXPECT_EQ(shown["OXCMDIALOG.PBCSVMAN"], "CSV Manager ...") << dump(p);
    const auto dialogs = classes(p);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "CMCSVDIALOG"), 1) << dump(p);
    // The file's two boards, and the demo's board of the cable manager.
    EXPECT_NE(shown["CMCSVDIALOG.LBCSV"].find("UV 1"), std::string::npos) << dump(p);
    EXPECT_NE(shown["CMCSVDIALOG.LBCSV"].find("UV 2"), std::string::npos) << dump(p);
    EXPECT_FALSE(shown["CMCSVDIALOG.LBCAD"].empty()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramCsvManager, NoOtherEditionOffersTheButton) {
    for (const char* edition : {"DE", "US"}) {
        SCOPED_TRACE(edition);
        Program p(std::string("csvmanager-") + edition, edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        auto shown = csvCableManager(p, "  show PBCSVMAN\n", "");
        EXPECT_TRUE(shown["OXCMDIALOG.PBCSVMAN"].ends_with("(hidden)")) << dump(p);
        const auto dialogs = classes(p);
        EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "CMCSVDIALOG"), 0) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness

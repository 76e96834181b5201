// "AMTECH ProDesign ..." of the cable manager in the running program of the
// UK edition: service 506 opens the window on the demo, the button opens the
// circuit chooser first. Cancelled there, nothing follows and no file is
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

bool amtechAnyExportFile(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : stdfs::recursive_directory_iterator(folder, ec))
        if (e.path().filename() == "EXPORT.TQX") return true;
    return false;
}

TEST(ProgramAmtechExport, ButtonOpensTheCircuitChooserFirst) {
    Program p("amtechexport", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    cablecase::ccWithoutDemoCables(demo);
    ASSERT_TRUE(cablecase::ccItemRows(demo + "/CMSTRUCT.DBF",
                                      {{"01001", "DB 1"}, {"0100101", "Lights 1RYB"}, {"0100102", "Sockets 2R"}},
                                      true));
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  show PBCSV\n"
                "  press PBCSV\n"
                "  press PBCLOSE\n"
                "dialog SELECTCIRCUITSDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown[c.at(2)] = unescape(c.at(3));
    EXPECT_EQ(shown["PBCSV"], "AMTECH ProDesign ...") << dump(p);
    // The chooser is the step before the export: cancelled, nothing goes out.
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "SELECTCIRCUITSDIALOG"), dialogs.end()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.shown("file").empty()) << dump(p);
    EXPECT_FALSE(amtechAnyExportFile(p.layout().projects())) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

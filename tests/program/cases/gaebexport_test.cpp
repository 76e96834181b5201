// The GAEB export in the running program: the result manager's take-off
// (service 785, a drawing added, "Massenermittlung") opens the export dialog
// on the base revision of the demo project; phase 83 and a name in the
// project folder, all positions, OK: the writer's GAEB 90 file goes through
// our own GAEB component into the exchange file, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The records of a GAEB 90 file: lines of 80 characters ended by CR LF.
std::vector<std::string> gaebExportRecords(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

TEST(ProgramGaebExport, TakeOffExportWritesPhase83ThroughTheComponent) {
    Program p("gaebexport", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string target = demo + "/angebot.D83";
    p.setScript(std::string("box 6 Bestehende Massen\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBQS\n"
                "  press PBCLOSE\n"
                "dialog KXGAEBOUTDIALOG\n"
                "  check RBDA83 1\n"
                "  check RBPOSALL 1\n"
                "  set SLEFILE " +
                scriptWord(target) +
                "\n"
                "  show CBSA30\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);

    bool shown = false;
    for (const auto& d : p.shown("dialog"))
        if (d.at(1) == "KXGAEBOUTDIALOG") shown = true;
    ASSERT_TRUE(shown) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    const auto written = fs::readFile(demo + "/GAEBOUT.DAT");
    ASSERT_TRUE(written) << dump(p);
    const std::vector<std::string> records = gaebExportRecords(*written);
    ASSERT_GE(records.size(), 3u);
    // Record 00 of phase 83, the base revision's positions, the end record.
    EXPECT_EQ(records.front().substr(0, 2), "00");
    EXPECT_EQ(records.front().substr(10, 2), "83");
    bool position = false;
    for (const std::string& r : records) {
        EXPECT_EQ(r.size(), 80u) << r;
        if (r.substr(0, 2) == "21") position = true;
    }
    EXPECT_TRUE(position) << *written;
    EXPECT_EQ(records.back().substr(0, 2), "99");

    EXPECT_EQ(fs::readFile(target), written);
    EXPECT_NE(fs::readFile(demo + "/GAEBOUT.LOG").value_or("").find("Export Phase II abgeschlossen."),
              std::string::npos);

    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

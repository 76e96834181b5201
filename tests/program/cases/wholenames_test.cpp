// Board and line names in the structure's whole width, given through the
// cable manager's structure explorer on the demo as shipped: every line
// reaches the run list, the device list, the phase loading and the panel
// equipment, with the cable lengths of the bill of materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramWholeNames, LongLineAndBoardNamesReachEveryDocument) {
    Program p("wholenames", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // Each name takes the structure's whole width; a lighting line's name
    // still ends in its phase.
    const std::string board1 = "Unterverteilung Erdgeschoss Nord 1a", board2 = "Unterverteilung Obergeschoss Süd 2b";
    const std::string line1 = "Beleuchtung Erdgeschoss Flur 1.2 L1", line2 = "Beleuchtung Obergeschoss Halle 2 L1";
    for (const auto& n : {board1, board2, line1, line2}) ASSERT_EQ(n.size() - (n == board2 ? 1 : 0), 35u) << n;
    // One name per visit of the cable manager's structure explorer.
    auto renamed = [&](const std::string& item, const std::string& name) {
        p.setScript(std::string(kChooseDemo) +
                    "dialog OXCMDIALOG\n  press PBSTRUCT\n  show TVSYSTEM\n  press PBCLOSE\n" +
                    "dialog OSYSTEMDIALOG\n  set TVOSYSTEM \"" + item + "\"\n  press PBEDIT\n  press PBOK\n" +
                    "box 6 Anfrage\ndialog OBEDITDIALOG\n  set SLEDESCR \"" + name + "\"\n  press PBOK\n");
        auto& cad = p.cad();
        if (!cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}) || !p.service(506))
            return false;
        return cad.readAnswer().status == "TERMINATE" && p.shown("fail").empty();
    };
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(renamed("[ 1]  UV-EG", board1)) << dump(p);
    ASSERT_TRUE(renamed("[ 2]  UV-OG", board2)) << dump(p);
    ASSERT_TRUE(renamed("[ 1. 1]  Beleuchtung EG L1 | W1", line1)) << dump(p);
    ASSERT_TRUE(renamed("[ 2. 1]  Beleuchtung OG L1 | W1", line2)) << dump(p);
    // The device list from the result manager: it builds the run list first.
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  set LBREPS \"Geräteliste\"\n  press PBOK\n") + kChooseDemo +
                "file " + demo + "/IN-0001.TDB\nfile " + demo +
                "/IN-0002.TDB\n"
                "dialog OXMKABZLDIALOG\n  press PBOK\n"
                "dialog OXMDIALOG\n  press PBADD\n  press PBADD\n  show LVDWGS\n  press PBGL\n");
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    for (const auto& b : p.shown("box")) EXPECT_EQ(b.at(2).find("unvollständig"), std::string::npos) << dump(p);

    // Every line of the demo in the run list under its whole name, with its board's.
    auto column = [&](const std::string& table, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(demo + "/" + table, dbf::Share::Shared)) << table;
        for (t.goTop(); !t.eof(); t.skip()) {
            std::string row;
            for (const auto& f : fields) row += (row.empty() ? "" : "|") + t.getString(f, true);
            if (std::find(out.begin(), out.end(), row) == out.end()) out.push_back(row);
        }
        return out;
    };
    const std::vector<std::string> lines = {board1 + "|" + line1, board1 + "|Zuleitung UV-EG.1",
                                            board1 + "|Zuleitung UV-OG", board2 + "|" + line2};
    EXPECT_EQ(column("OXKL.DBF", {"DIST", "LINENR"}), lines);
    // The device list: every line with devices, and the panel equipment by board.
    const auto devices = column("GL.DBF", {"DIST", "LINENR"});
    for (const auto& l : {board1 + "|" + line1, board2 + "|" + line2})
        EXPECT_NE(std::find(devices.begin(), devices.end(), l), devices.end()) << l;
    const auto sums = column("GLS.DBF", {"DIST", "LINENR"});
    EXPECT_EQ(sums, devices);
    const auto boards = column("OXSTKLUV.DBF", {"UV"});
    for (const auto& b : {board1, board2}) EXPECT_NE(std::find(boards.begin(), boards.end(), b), boards.end()) << b;
    const std::string list = demo + "/Geraeteliste.xlsx";
    ASSERT_TRUE(stdfs::exists(list)) << dump(p);
    auto out = readback::openpyxl(list);
    ASSERT_EQ(out.status, 0) << out.out;
    for (const auto& n : {board1, line1, board2, line2}) EXPECT_NE(out.out.find("|" + n + "|"), std::string::npos) << n;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The drawing-transition tab (service 708 with the application "023") opens
// on the demo as shipped, its library holding the application.
TEST(ProgramWholeNames, DrawingTransitionTabOpensOnTheShippedDemo) {
    Program p("cablelinktab", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + "dialog OXPROPDIALOG\n  show TVLINKS\n  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"023"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}}}));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    ASSERT_TRUE(p.service(708)) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXPROPDIALOG"})) << dump(p);
    bool captioned = false;
    for (const auto& d : p.shown("dialog"))
        if (d.at(1) == "OXPROPDIALOG" && d.at(2).find("<Zeichnungsübergang>") != std::string::npos) captioned = true;
    EXPECT_TRUE(captioned) << dump(p);
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "TVLINKS" && !c.at(3).empty()) listed = true;
    EXPECT_TRUE(listed) << dump(p);
    cad.readAnswer();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

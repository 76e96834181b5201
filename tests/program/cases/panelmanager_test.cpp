// The panel manager and the assign-panel dialog in the running program of
// the US edition: service 506 on the demo's power system opens the panel
// manager through "OB1/OB3", a new panel 2 "P2" reaches the structure table;
// service 708 on the demo's board symbol connects the symbol to it through
// "Verbinden ..." of the board-designation tab, and the symbol's panel
// property holds the panel's full OZ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

// "OZ|DESCR" of every row, as a reader that is not ours sees the table.
std::vector<std::string> panelManagerRows(const std::string& file) {
    return readback::pythonLines(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1], ignore_missing_memofile=True):\n"
        "  print((r['OZ'] or '').strip() + '|' + (r['DESCR'] or '').strip())\n",
        {file});
}

// The value of one property in the answer file and in the drawing's object database, for one handle.
std::string panelManagerWritten(const std::string& handle, int tag) {
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    if (!written) return "<no file>";
    for (const auto& o : *written) {
        std::string h, value = "<none>";
        for (const auto& [t, v] : o) {
            if (t == 2) h = v;
            if (t == tag) value = v;
        }
        if (h == handle) return value;
    }
    return "<no object>";
}

std::string panelManagerStored(const std::string& tdb, const std::string& handle, int tag) {
    dbf::Table t;
    if (!t.open(tdb, dbf::Share::Shared)) return "<no table>";
    char key[8];
    std::snprintf(key, sizeof key, "%04d|", tag);
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "S" || t.getString("SEEK1", true) != handle) continue;
        const std::string props = t.getMemo("DATA");
        const auto at = props.find(key);
        return at == std::string::npos ? "<none>" : props.substr(at + 5, props.find('\r', at) - at - 5);
    }
    return "<no object>";
}

TEST(ProgramPanelManager, NewPanelFromTheCableManagerIsConnectedToTheBoardSymbol) {
    Program p("panelmanager", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set CBSYSTEM Power\n"
                "  set TVSYSTEM 01\n"
                "  press PBSTRUCT\n"
                "  press PBCLOSE\n"
                "dialog PANELMANDIALOG\n"
                "  show LVPANELS\n"
                "  press PBNEW\n"
                "  show LVPANELS\n"
                "  press PBOK\n"
                "dialog PANELPROPDIALOG\n"
                "  set SLEOZ 2\n"
                "  set SLEDESCR P2\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    const auto rows = panelManagerRows(demo + "/CMSTRUCT.DBF");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "02002|P2"), rows.end()) << dump(p);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "02001|LP-1"), rows.end()) << dump(p);

    // Service 708 on the board symbol UV-EG: its board-designation tab connects it to P2.
    p.setScript(
        "dialog OXPROPDIALOG\n"
        "  show PBLINK\n"
        "  press PBLINK\n"
        "  press PBOK\n"
        "dialog PANELLINKDIALOG\n"
        "  set CBSYSTEM Power\n"
        "  show LVPANELS\n"
        "  set LVPANELS P2\n"
        "  press PBOK\n");
    const std::vector<cadsim::ObjectProperties> board = {
        {{1, "oxISym"}, {2, "1C0"}, {3, "00204010001"}, {4, "001001"}}};
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"021"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", board));
    ASSERT_TRUE(p.service(708)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    EXPECT_EQ(panelManagerWritten("1C0", 499), "02002") << dump(p);
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "PANELLINKDIALOG"), dialogs.end()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Read with the program ended, which holds the drawing's table while it runs.
    EXPECT_EQ(panelManagerStored(demo + "/in-0001.TDB", "1C0", 499), "02002");
}

// The panel window of the US edition, opened as a user opens it: the cable
// manager's "Panel Schedule ..." on the demo's board. Its slot lists and its
// sum list carry English captions, none of them the translator's mark.
TEST(ProgramPanelManager, PanelWindowShowsItsCaptionsInEnglish) {
    Program p("panelwindow", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set CBSYSTEM Power\n"
                "  set TVSYSTEM 01\n"
                "  show PBPANEL\n"
                "  press PBPANEL\n"
                "  press PBCLOSE\n"
                "dialog USPANELDIALOG\n"
                "  headers LVCIRC1\n"
                "  headers LVCIRC2\n"
                "  headers LVSUM\n"
                "  show LVSUM\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    (void)cad.readAnswer();
    const auto dialogs = classes(p);
    ASSERT_NE(std::find(dialogs.begin(), dialogs.end(), "USPANELDIALOG"), dialogs.end()) << dump(p);
    std::map<std::string, std::string> headers;
    for (const auto& h : p.shown("headers"))
        if (h.size() > 3 && h[1] == "USPANELDIALOG") headers[h[2]] = unescape(h[3]);
    const std::string slots = ";Slot;Brkr;A;B;C;Circuit Name;Load";
    EXPECT_EQ(headers["LVCIRC1"], slots) << dump(p);
    EXPECT_EQ(headers["LVCIRC2"], slots) << dump(p);
    const std::string sums = headers["LVSUM"];
    EXPECT_EQ(sums.rfind("Phase;", 0), 0u) << sums;
    EXPECT_NE(sums.find(";Other;Additional;;Total;Demand"), std::string::npos) << sums;
    for (const auto& [list, captions] : headers)
        EXPECT_EQ(captions.find("<<untranslated>>"), std::string::npos) << list << ": " << captions;
    // Nothing else in the window lacks its term either.
    for (const auto& l : p.shown("layout"))
        EXPECT_FALSE(l.size() > 4 && l[4] == "untranslated") << (l.size() > 5 ? unescape(l[5]) : "");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

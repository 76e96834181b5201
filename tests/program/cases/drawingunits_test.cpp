// The drawing settings' OK (service 703) on the demo's first drawing keeps
// its lengths: the demo's drawings are in the unit the dialog gives them
// (metres, in the US edition feet), so the cable manager's line information
// and the cable run list read the same before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/numtext.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demolayout.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The cable manager at the demo's lighting line of the ground floor: its
// line information and its cables.
std::string unitsLineShown(Program& p, const cadsim::ProjectSync& drawing) {
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  press PBLINEINFOREFRESH\n"
                "  show LVSYSTEMPROPS\n"
                "  show LVC\n"
                "  press PBCLOSE\n");
    const std::size_t from = p.shown("control").size();
    EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    EXPECT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    std::string shown;
    const auto controls = p.shown("control");
    for (std::size_t i = from; i < controls.size(); ++i)
        if (controls[i].size() > 3) shown += controls[i].at(2) + "=" + unescape(controls[i].at(3)) + "\n";
    return shown;
}

// The cable run list of the result manager over the first drawing: each row's
// line, cable number and length.
std::vector<std::string> unitsRunList(Program& p, const std::string& demo, const cadsim::ProjectSync& drawing,
                                      bool addDrawing) {
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo +
                (addDrawing ? "file " + demo + "/IN-0001.TDB\n" : std::string()) +
                "box 6 \"Bestehende Massen\"\n"
                "box 6 \"Existing quantities\"\n"
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n" +
                (addDrawing ? "  press PBADD\n" : "") +
                "  press PBKABZL\n"
                "  press PBCLOSE\n");
    EXPECT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    EXPECT_TRUE(p.service(785, 60000)) << dump(p);
    (void)p.cad().readAnswer();
    std::vector<std::string> rows;
    dbf::Table t;
    EXPECT_TRUE(t.open(demo + "/OXKL.DBF", dbf::Share::Shared)) << dump(p);
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back(t.getString("LINENR", true) + "|" + t.getString("KNR", true) + "|" +
                       t.getString("LAENGE", true));
    return rows;
}

class ProgramDrawingUnits : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramDrawingUnits, SettingsOkKeepsTheDemoDrawingsLengths) {
    const std::string edition = GetParam();
    Program p("drawingunits" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    // Every request names the drawing, as the CAD side's requests do.
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};

    const std::string lineBefore = unitsLineShown(p, drawing);
    const std::vector<std::string> runBefore = unitsRunList(p, demo, drawing, true);
    ASSERT_FALSE(runBefore.empty()) << dump(p);
    // The line's cables run some tens of metres (or feet): a drawing unit
    // read a thousand times too long would show in the figures.
    for (const std::string& row : runBefore) {
        const double length = num::val(row.substr(row.rfind('|') + 1));
        EXPECT_GT(length, 0.0) << row;
        EXPECT_LT(length, 100.0) << row;
    }

    // 703: the drawing's settings object as the CAD side hands it over; OK.
    cadsim::ObjectProperties settings = {{1, "oxISettings"}};
    for (const auto& property : demo::drawingSettings(edition)) settings.push_back(property);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {settings}));
    p.setScript(
        "dialog OXISETTINGSDIALOG\n"
        "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(703)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);

    EXPECT_EQ(unitsLineShown(p, drawing), lineBefore) << dump(p);
    EXPECT_EQ(unitsRunList(p, demo, drawing, false), runBefore) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramDrawingUnits, ::testing::Values("DE", "US"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace tamo::harness

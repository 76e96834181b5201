// The symbol manager's group page in the running program: the CAD side
// opens the window with service 701 on the demo's user library, a group's
// applications are chosen anew with "Wählen ...", the library page shows
// the system layers, "Update ..." answers, "Ende" answers
// "TERMINATE" and the group's memo in the library tree table lists them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/symbollibrarycases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace symbollibrarycase;

using List = std::vector<std::string>;

std::string groupMemo(const std::string& table, const std::string& oz) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return "<no table>";
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("OZ", true) == oz) return t.getMemo("DATA");
    return "<no record>";
}

// The symbol manager is a service of the CAD side, which every edition serves.
class SymbolGroupPageIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, SymbolGroupPageIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(SymbolGroupPageIn, ApplicationsChosenOnTheGroupPageReachTheTable) {
    Program p(editionRun("symbolgrouppage", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string table = p.layout().data() + "/METADATA/OXSLGR.DBF";
    const std::string lighting = p.dataText("Beleuchtung"), detectors = p.dataText("Brandmelder");
    const std::string noUpdate = p.uiText("z.Z. sind keine Update-Daten verfügbar");
    p.setScript(std::string(kChooseDemo) +
                chooseLibraryScript(GetParam() == "DE" ? kUserLibrary : kUserLibraryEnglish) +
                "dialog SYMMANDIALOG\n"
                "  set TVOBS 0030101\n"
                "  set TABPROP SYMAN_GROUP\n"
                "  show LBAPP\n"
                "  press PBADDAPP\n"
                "  show LBAPP\n"
                "  show LVLAYER\n"
                "  press PBUPDATE\n"
                "  press PBCLOSE\n"
                "box 1 " +
                scriptWord(noUpdate) +
                "\n"
                "dialog OSYSTEMPICKMULTIPLEDIALOG\n"
                "  set TVOSYSTEM " +
                scriptWord(detectors) +
                "\n"
                "  press PBMARK\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    List apps;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "LBAPP") apps.push_back(c[3]);
    EXPECT_EQ(apps, (List{lighting, lighting + "|" + detectors})) << dump(p);
    // The library page shows the demo library's system layers; "Update ..."
    // finds no update table in the demo's master data.
    std::string systemLayers;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "LVLAYER") systemLayers = c[3];
    EXPECT_NE(systemLayers.find("E_LICHT"), std::string::npos) << systemLayers << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    EXPECT_NE(boxes[0][2].find(noUpdate), std::string::npos) << dump(p);
    EXPECT_EQ(classes(p), (List{"OXISETTINGSDIALOG", "SYMMANDIALOG", "OSYSTEMPICKMULTIPLEDIALOG"})) << dump(p);
    // The group keeps its layer, type and tag; its applications gained the fire detectors.
    EXPECT_EQ(groupMemo(table, "0010030101"), "002001001\r\n003001001\r\n004010\r\n004020\r\n005001\r\n") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The filter dialog from its two window buttons in the running program, in
// every edition: "Filter definieren ..." of the cable manager window
// (service 506) and "&Filter  ..." of the address manager (service 507) each
// open it on their current system; the marked term lands in the project's
// defaults store under that system.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace cablecase;

// The project's stored defaults by tag.
std::map<std::string, std::string> fbDefaults(const std::string& demo) {
    std::map<std::string, std::string> out;
    const std::string file = demo + "/OXDEFAULTS.INI";
    const int n = profile::getInt(file, "General", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        out[profile::getString(file, "Defaults", "DEFKEY" + k, "")] = profile::getString(file, "Defaults", "DEFVAL" + k,
                                                                                         "");
    }
    return out;
}

// Count and first OZ of the stored filter of the system (description and OZ
// as the store keeps its tags: in capitals).
std::pair<std::string, std::string> fbStoredFilter(const std::map<std::string, std::string>& stored,
                                                   const std::string& system) {
    std::string howMany, first;
    for (const auto& [key, value] : stored) {
        if (key.rfind("OBFILTER_", 0) != 0 || key.find("_" + system + "_") == std::string::npos) continue;
        if (key.size() > 8 && key.substr(key.size() - 8) == "_HOWMANY") howMany = value;
        if (key.size() > 2 && key.substr(key.size() - 2) == "_1") first = value;
    }
    return {howMany, first};
}

class ProgramFilterButtons : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramFilterButtons, BothWindowsOpenTheFilterDialogOnTheirSystem) {
    const std::string edition = GetParam();
    Program p("filterbuttons-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    // The demo's area and the case's board in the edition's words.
    const std::string area = edition == "DE" ? "Bereich EG" : "Area GF";
    const std::string board = edition == "DE" ? "UV 1" : "DB 1";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show PBFILTER\n"
                "  press PBFILTER\n"
                "  press PBCLOSE\n"
                "dialog CMFILTERDIALOG\n"
                "  show LBOBS\n"
                "  set LBOBS \" 1\t" +
                board +
                "\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems(edition)), "") << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog OXADRRAMDIALOG\n"
                "  show PBFILTER\n"
                "  press PBFILTER\n"
                "  press PBCLOSE\n"
                "dialog CMFILTERDIALOG\n"
                "  show LBOBS\n"
                "  set LBOBS \" 1\t" +
                area +
                "\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "A1"}, {3, "S1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"OXADR"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(507)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);

    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "CMFILTERDIALOG"), 2) << dump(p);
    std::vector<std::string> buttons, lists;
    for (const auto& c : p.shown("control")) {
        if (c.size() > 3 && c.at(2) == "PBFILTER") buttons.push_back(unescape(c.at(3)));
        if (c.size() > 3 && c.at(2) == "LBOBS") lists.push_back(unescape(c.at(3)));
    }
    // The English editions show the window's button translated.
    const std::string windowButton = edition == "DE" ? "Filter definieren ..." : "Define filter ...";
    EXPECT_EQ(buttons, (std::vector<std::string>{windowButton, "&Filter  ..."})) << dump(p);
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    EXPECT_NE(lists[0].find(board), std::string::npos) << dump(p);
    EXPECT_NE(lists[1].find(area), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto stored = fbDefaults(demo);
    // Stored under the system's name as the edition shows it.
    EXPECT_EQ(fbStoredFilter(stored, edition == "DE" ? "INSTALLATIONSBUS_010" : "INSTALLATION BUS_010"),
              (std::pair<std::string, std::string>{"1", "01"}));
    EXPECT_EQ(fbStoredFilter(stored, edition == "DE" ? "ADRESSEN_020" : "ADDRESSES_020"),
              (std::pair<std::string, std::string>{"1", "01"}));
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramFilterButtons, ::testing::Values("DE", "UK", "US"));

}  // namespace
}  // namespace tamo::harness

// The main menu of each edition in the running program: the edition key of
// the start-up file chooses it; after a project switch without a project
// only the project navigator and the exit are usable; keys, toolbar buttons
// and menu items run their commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/bus.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The navigator closed without a project, then the demo chosen.
constexpr const char* kEmCancelNavigator = "dialog CADPNDIALOG\n  escape\n";

std::vector<int> emUsableIds(Program& p) {
    std::vector<int> out;
    for (const auto& it : p.cad().menu())
        if (it.enabled) out.push_back(it.id);
    return out;
}

std::map<int, bool> emUsable(Program& p) {
    std::map<int, bool> out;
    for (const auto& it : p.cad().menu()) out[it.id] = it.enabled;
    return out;
}

int emCount(const Program& p, const std::string& cls) {
    const auto c = classes(p);
    return static_cast<int>(std::count(c.begin(), c.end(), cls));
}

TEST(ProgramEditionMenus, ZuvMenuKeysAndToolbar) {
    Program p("editionmenu-zuv", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("program/SERVERAPP/BIN/OXP4.CHM", "the help file the installer ships");
    std::ofstream(p.layout().program() + "/SERVERAPP/BIN/OXP4.CHM", std::ios::binary) << "help";
    p.setScript(kEmCancelNavigator);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    const auto items = cad.menu();
    ASSERT_EQ(items.size(), 13u) << dump(p);
    EXPECT_EQ(items.front().id, 1224);
    EXPECT_EQ(items.back().text, "&Über tamoCAD ...");
    // The toolbar: navigator, batch plots, help, exit with the edition's tooltip.
    const auto bar = cad.toolbar();
    std::vector<int> ids;
    ids.reserve(bar.size());
    for (const auto& b : bar) ids.push_back(b.id);
    EXPECT_EQ(ids, (std::vector<int>{1225, 0, 1235, 1239, 0, 1231})) << dump(p);
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(bar.back().tooltip, "tamoCAD ZUV verlassen");

    // No project after the navigator: only the navigator and the exit.
    ASSERT_TRUE(cad.choose(1225)) << dump(p);
    EXPECT_EQ(emCount(p, "CADPNDIALOG"), 1) << dump(p);
    EXPECT_EQ(emUsableIds(p), (std::vector<int>{1225, 1231})) << dump(p);
    EXPECT_TRUE(cad.toolbar().back().enabled);
    EXPECT_FALSE(cad.toolbar()[3].enabled);
    // F1 stands for the help item, which is not usable now.
    EXPECT_TRUE(cad.key("F1"));
    // This menu has no Ctrl+P.
    EXPECT_FALSE(cad.key("Ctrl+P"));

    // With the demo project every item is usable and F1 opens the help file.
    p.setScript(kChooseDemo);
    ASSERT_TRUE(cad.choose(1225)) << dump(p);
    EXPECT_EQ(emCount(p, "CADPNDIALOG"), 2) << dump(p);
    EXPECT_EQ(emUsableIds(p).size(), 13u) << dump(p);
    EXPECT_TRUE(cad.key("F1"));
    EXPECT_TRUE(automation::processEventsUntil([&] { return p.opened().find("OXP4.CHM") != std::string::npos; }, 5000))
        << p.opened();
    // Once: the key pressed while help was not usable opened nothing.
    const std::string opened = p.opened();
    EXPECT_EQ(opened.find("OXP4.CHM"), opened.rfind("OXP4.CHM")) << opened;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramEditionMenus, VelskNavigatorKeyAndResourceOverview) {
    Program p("editionmenu-velsk", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kEmCancelNavigator);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    // Ctrl+P opens the project navigator.
    ASSERT_TRUE(cad.key("Ctrl+P")) << dump(p);
    EXPECT_EQ(emCount(p, "CADPNDIALOG"), 1) << dump(p);
    EXPECT_EQ(emUsableIds(p), (std::vector<int>{32001, 565})) << dump(p);
    const auto bar = cad.toolbar();
    ASSERT_EQ(bar.size(), 7u) << dump(p);
    EXPECT_EQ(bar.back().id, 565);
    EXPECT_EQ(bar.back().tooltip, "tamoCAD verlassen");

    p.setScript(std::string(kChooseDemo) + "box 1 RL/TC\n");
    ASSERT_TRUE(cad.key("Ctrl+P")) << dump(p);
    EXPECT_EQ(emCount(p, "CADPNDIALOG"), 2) << dump(p);
    // Resource locking is off: the overview stays usable and says so.
    EXPECT_TRUE(emUsable(p)[595]) << dump(p);
    ASSERT_TRUE(cad.choose(595)) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_FALSE(boxes.empty()) << dump(p);
    EXPECT_EQ(boxes.back().at(2), "RL/TC-Subsystem ist nicht aktiv.") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramEditionMenus, RudurazGreysTheResourceOverview) {
    Program p("editionmenu-ruduraz", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kEmCancelNavigator);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.choose(32001)) << dump(p);
    EXPECT_EQ(emUsableIds(p), (std::vector<int>{32001, 16598})) << dump(p);
    p.setScript(kChooseDemo);
    ASSERT_TRUE(cad.choose(32001)) << dump(p);
    auto usable = emUsable(p);
    EXPECT_EQ(usable.size(), 41u) << dump(p);
    EXPECT_FALSE(usable[16586]) << dump(p);
    EXPECT_TRUE(usable[16584]) << dump(p);
    EXPECT_TRUE(usable[16635]) << dump(p);
    // A greyed item does nothing when chosen.
    ASSERT_TRUE(cad.choose(16586));
    EXPECT_TRUE(p.shown("box").empty() || p.shown("box").back().at(2).find("RL/TC") == std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Any key but the three customer keys, letter case included, gives the
// database-server menu: in a German edition only its about item, disabled
// until a project is current.
TEST(ProgramEditionMenus, OtherKeysGiveTheDatabaseServerMenu) {
    for (const std::string key : {"zuv", "XY"}) {
        SCOPED_TRACE(key);
        Program p("editionmenu-" + key, key);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.setScript(kEmCancelNavigator);
        ASSERT_TRUE(p.start()) << p.problem();
        auto& cad = p.cad();
        const auto items = cad.menu();
        ASSERT_EQ(items.size(), 2u) << dump(p);
        EXPECT_EQ(items[0].id, 15182);
        EXPECT_EQ(items[1].id, 15183);
        EXPECT_EQ(items[1].text, "&About MVLT Database Server ...");
        EXPECT_TRUE(cad.toolbar().empty());
        EXPECT_FALSE(cad.key("F1"));
        // No user of these keys has the navigator; cancelled, it leaves the
        // window as a switch to no project does.
        ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
        EXPECT_TRUE(emUsableIds(p).empty()) << dump(p);
        // The CAD side's project makes them usable.
        p.setScript(std::string(kChooseDemo) + "dialog OYABOUTDIALOG\n  press PUSHBUTTON1\n");
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        EXPECT_EQ(emUsableIds(p), (std::vector<int>{15182, 15183})) << dump(p);
        ASSERT_TRUE(cad.choose(15183)) << dump(p);
        EXPECT_EQ(emCount(p, "OYABOUTDIALOG"), 1) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

// The GUI translator's commands sit only in the English menus: a German
// program does not run them even with the translator switched on; an English
// one does, and closing them leaves the program in the language it had.
TEST(ProgramEditionMenus, TranslatorCommandsPerEdition) {
    const struct {
        const char* edition;
        bool offered;
    } cases[] = {{"DE", false}, {"UK", true}, {"US", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        Program p(std::string("editionmenu-translator-") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.allowWrittenBeforeStart(
            "data/METADATA/OXLANG.INI",
            "no dialog writes [GENERAL] GUI-TRANSLATOR of OXLANG.INI: the administrator switches the "
            "translator on in the file, which the configuration manager does not list");
        EXPECT_TRUE(profile::writeString(p.layout().data() + "/METADATA/OXLANG.INI", "GENERAL", "GUI-TRANSLATOR", "1"));
        p.setScript(std::string(kChooseDemo) +
                    "dialog OYTRANSTABLEDIALOG\n  escape\n"
                    "dialog OYTRANSMANUALDIALOG\n  escape\n"
                    "dialog STATIONIDEDITDIALOG\n  escape\n");
        ASSERT_TRUE(p.start()) << p.problem();
        auto& cad = p.cad();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        // A dialog of the CAD side before the translator and after it.
        ASSERT_TRUE(p.service(788)) << dump(p);
        for (const char* op : {"TRANSLATIONEVENT", "MANTRANSEVENT"}) {
            const auto r = cad.runCommand(op);
            EXPECT_EQ(r.outcome,
                      c.offered ? cadsim::CadSim::CommandOutcome::Done : cadsim::CadSim::CommandOutcome::Unknown)
                << op << " " << r.detail << dump(p);
        }
        ASSERT_TRUE(p.service(788)) << dump(p);
        std::vector<std::string> stationNames, translators;
        for (const auto& d : p.shown("dialog")) {
            if (d.at(1) == "STATIONIDEDITDIALOG") stationNames.push_back(d.at(2));
            if (d.at(1).rfind("OYTRANS", 0) == 0) translators.push_back(d.at(1));
        }
        EXPECT_EQ(translators.size(), c.offered ? 2u : 0u) << dump(p);
        ASSERT_EQ(stationNames.size(), 2u) << dump(p);
        // The dialog after the translator reads as it did before.
        EXPECT_EQ(stationNames[1], stationNames[0]) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness

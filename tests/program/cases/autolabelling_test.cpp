// Automatic labelling in the running program on the demo as shipped: the run
// dialog (742) labels the demo's lights through the rebuilt cable run list and
// hands them to the CAD side; the settings dialog (747) takes a new rule from
// its editor into the rules file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/bus.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string autolabelRead(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The labels stored with the drawing's objects.
std::string autolabelStored(const std::string& drawing) {
    dbf::Table t;
    std::string all;
    if (!t.open(drawing, dbf::Share::Shared)) return "<not opened>";
    for (t.goTop(); !t.eof(); t.skip()) all += t.getMemo("DATA") + "\n";
    return all;
}

TEST(ProgramAutoLabelling, RunDialogLabelsTheDemoLights) {
    Program p("autolabelling");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog AUTOADRDIALOG\n"
                "  show CBOSYSTEM\n"
                "  show LBOSYSTEM\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(742)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    bool systemShown = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "CBOSYSTEM" && c.at(3).find("Installationsbus") != std::string::npos) systemShown = true;
    EXPECT_TRUE(systemShown) << dump(p);
    EXPECT_TRUE(stdfs::exists(demo + "/OXKL.DBF"));
    const std::string cadFile = autolabelRead(p.layout().temp() + "/OXICAD.IPC");
    EXPECT_NE(cadFile.find("0073|L-001"), std::string::npos) << cadFile << dump(p);
    EXPECT_NE(cadFile.find("0073|L-002"), std::string::npos) << cadFile;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string stored = autolabelStored(demo + "/IN-0001.TDB");
    EXPECT_NE(stored.find("L-001"), std::string::npos) << stored;
    EXPECT_NE(stored.find("L-002"), std::string::npos) << stored;
}

// The labelling settings are a service of the CAD side, which every edition serves.
class ProgramAutoLabellingIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramAutoLabellingIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramAutoLabellingIn, SettingsDialogWritesANewRule) {
    Program p(editionRun("autolabelsettings", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The rule's description as the user types it.
    const std::string detectors = GetParam() == "DE" ? "Melder" : "Detectors";
    p.setScript(std::string(kChooseDemo) +
                "dialog AUTOADRSETTINGSDIALOG\n"
                "  show LBRULE\n"
                "  press PBNEWRULE\n"
                "  press PBOK\n"
                "dialog AUTOADREDITRULEDIALOG\n"
                "  set EDESCRIPTION " +
                scriptWord(detectors) +
                "\n"
                "  set EMACRO M-($N2)\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(747)) << dump(p);
    EXPECT_EQ(classes(p).back(), "AUTOADREDITRULEDIALOG") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string rules = p.layout().data() + "/METADATA/AUTOADR.INI";
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "Rules", ""), "2") << autolabelRead(rules);
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE2_Descr", ""), detectors) << autolabelRead(rules);
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE2_Macro", ""), "M-($N2)");
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE1_Descr", ""), p.dataText("Leuchten"));
}

// The other kind of label: the rules of "AUTOAOK.INI" into property 82,
// whatever the system names as its address property.
TEST(ProgramAutoLabelling, PlantAndLocationLabelsGoIntoProperty82) {
    Program p("autolabelaok");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXICAD.IPC");
    // The rule for the lights, made in the settings of the plant and location
    // labels (service 750): description, method, macro and the demo's ceiling light.
    p.setScript(std::string(kChooseDemo) +
                "dialog AUTOADRSETTINGSDIALOG\n"
                "  press PBNEWRULE\n"
                "  press PBADD\n"
                "  press PBOK\n"
                "dialog AUTOADREDITRULEDIALOG\n"
                "  set EDESCRIPTION Leuchten\n"
                "  set CBMETHOD \"Eindeutig im System\"\n"
                "  set EMACRO \"=E1+($N2)\"\n"
                "  press PBOK\n"
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS Deckenleuchte\n"
                "  press PBOK\n"
                "dialog AUTOADRDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(750)) << dump(p);
    const std::string rules = p.layout().data() + "/METADATA/AUTOAOK.INI";
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE1_Sym1", ""), "00201010001") << autolabelRead(rules);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(751)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    const std::string cadFile = autolabelRead(p.layout().temp() + "/OXICAD.IPC");
    EXPECT_NE(cadFile.find("0082|=E1+01"), std::string::npos) << cadFile << dump(p);
    EXPECT_EQ(cadFile.find("0073|"), std::string::npos) << cadFile;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A system without a label property: the configuration error, the dialog
// stays open, and Cancel answers CANCEL.
TEST(ProgramAutoLabelling, SystemWithoutLabelPropertyShowsTheConfigurationError) {
    Program p("autolabelnoprop", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog CONFIGMANDIALOG\n  set LVINIFILES Kabel-Manager\n  press PBEDIT\n  press PBCANCEL\n"
                "dialog AUTOADRDIALOG\n  press PBOK\n  press PBCANCEL\n"
                "box 1 Konfigurationsfehler\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The configuration manager (the RUDURAZ edition's menu) hands the cabling settings to the desktop's
    // text editor, in which the user cuts the system's properties to four.
    ASSERT_TRUE(menuCommand(p, "CFGMANEVENT")) << dump(p);
    ASSERT_TRUE(automation::processEventsUntil([&] { return !p.opened().empty(); }, 5000)) << dump(p);
    std::string edited = p.opened();
    while (!edited.empty() && (edited.back() == '\n' || edited.back() == '\r')) edited.pop_back();
    EXPECT_NE(edited.find("OXCM.INI"), std::string::npos) << edited;
    ASSERT_TRUE(profile::writeStrings(edited, {{"OSYSTEM1", "APPDATACOUNT", "4"}})) << edited;
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(742)) << dump(p);
    bool shown = false;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && b[2] == "Konfigurationsfehler beim Übertragen der Adressen.") shown = true;
    EXPECT_TRUE(shown) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The batch run of service 774 over the drawing's own objects with the
// rules of cabling system 16; with the result table blocked it leaves CANCEL.
TEST(ProgramAutoLabelling, BatchRunLabelsTheDrawingOrLeavesCancel) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "result table blocked" : "labelled");
        Program p(blocked ? "autolabelbatchblocked" : "autolabelbatch");
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.allowWrittenBeforeStart(
            "data/METADATA/AUTOADR.INI",
            "the batch run labels with cabling system 16's rules ([OSYSTEM16] of AUTOADR.INI); the labelling "
            "settings write a system's rules only once OXCM.INI defines it, and the demo's defines two");
        const std::string demo = p.layout().projects() + "/Demo";
        std::ofstream(p.layout().data() + "/METADATA/AUTOADR.INI", std::ios::app | std::ios::binary)
            << "[OSYSTEM16]\r\nRules=1\r\nRULE1_Descr=Leuchten\r\nRULE1_Method=1\r\n"
               "RULE1_Macro=B-($N3)\r\nRULE1_Syms=1\r\nRULE1_Sym1=00201010001\r\n";
        // A folder standing where the result table goes.
        if (blocked) stdfs::create_directories(demo + "/OXLABEL.DBF");
        p.allowFile("OXICAD.IPC");
        p.setScript(std::string(kChooseDemo) + "box 7\n");
        ASSERT_TRUE(p.start()) << p.problem();
        auto& cad = p.cad();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(774)) << dump(p);
        EXPECT_EQ(cad.readAnswer().status, blocked ? "CANCEL" : "TERMINATE") << dump(p);
        const std::string cadFile = autolabelRead(p.layout().temp() + "/OXICAD.IPC");
        if (blocked) {
            EXPECT_EQ(cadFile.find("0073|"), std::string::npos) << cadFile;
        } else {
            EXPECT_NE(cadFile.find("0073|B-001"), std::string::npos) << cadFile << dump(p);
        }
        EXPECT_TRUE(cad.window().enabled()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness

// Automatic labelling in the running program on the demo as shipped: the run
// dialog (742) labels the demo's lights through the rebuilt cable run list and
// hands them to the CAD side; the settings dialog (747) takes a new rule from
// its editor into the rules file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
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
    ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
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

TEST(ProgramAutoLabelling, SettingsDialogWritesANewRule) {
    Program p("autolabelsettings");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog AUTOADRSETTINGSDIALOG\n"
                "  show LBRULE\n"
                "  press PBNEWRULE\n"
                "  press PBOK\n"
                "dialog AUTOADREDITRULEDIALOG\n"
                "  set EDESCRIPTION Melder\n"
                "  set EMACRO M-($N2)\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(747)) << dump(p);
    EXPECT_EQ(classes(p).back(), "AUTOADREDITRULEDIALOG") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string rules = p.layout().data() + "/METADATA/AUTOADR.INI";
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "Rules", ""), "2") << autolabelRead(rules);
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE2_Descr", ""), "Melder") << autolabelRead(rules);
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE2_Macro", ""), "M-($N2)");
    EXPECT_EQ(profile::getString(rules, "OSYSTEM1", "RULE1_Descr", ""), "Leuchten");
}

}  // namespace
}  // namespace tamo::harness

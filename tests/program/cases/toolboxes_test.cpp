// The user toolboxes of the demo library in the running program: service
// 23 opens the toolbox dialog, a new toolbox gets a symbol from the
// chooser, and OK writes the library's "TB.INI".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The toolboxes are a service of the CAD side, which every edition serves.
class UserToolboxesIn : public ::testing::TestWithParam<std::string> {};
// The generator makes the edition the suffix of the test name, so a failure shows which of the
// three runs it came from.
INSTANTIATE_TEST_SUITE_P(Editions, UserToolboxesIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(UserToolboxesIn, Service23CreatesAToolboxWithADemoSymbol) {
    Program p(editionRun("toolboxes", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string lib = p.layout().data() + "/SYMLIBS/002";
    // With the picture removed first, the existence check at the end can only pass if the run
    // wrote it anew. An absent file is no error here, as remove then just returns false.
    std::filesystem::remove(lib + "/DL1_35.BMP");  // rendered from the slide on saving
    // The blocks are grouped by dialog, not by time: TBEDITDIALOG and OXSLPICKDIALOG come up while
    // TBDIALOG is still working through its own steps, before its final PBOK.
    p.setScript(std::string(kChooseDemo) +
                "dialog TBDIALOG\n"
                "  press PBNEW\n"
                "  check LVTB 1\n"
                "  press PBICONADD\n"
                "  show LVTB\n"
                "  show SLE1\n"
                "  press PBOK\n"
                "dialog TBEDITDIALOG\n"
                "  set SLEDESCR Steckdosen\n"
                "  press PBOK\n"
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS " +
                scriptWord(p.dataText("Deckenleuchte")) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(23)) << dump(p);
    const auto a = p.cad().readAnswer();
    // The answer carries no parameters even on "JOB"; what the dialog did is read from the
    // library's files instead.
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);

    const std::string tb = lib + "/TB.INI";
    // The same lookup gave the script its symbol name, so choice and expectation agree in each
    // edition.
    const std::string light = p.dataText("Deckenleuchte");
    // The values hang together: the symbol number 00201010001 starts with the tree entry 0020101
    // picked in TVOBS, and "002\DL1_35.BMP" is relative to the folder above the library, with a
    // backslash.
    const struct {
        const char *section, *key;
        std::string value;
    } cases[] = {{"ToolBars", "HowMany", "1"},
                 {"Toolbar_1", "ID", "00200001"},
                 {"Toolbar_1", "Descr", "Steckdosen"},
                 {"Toolbar_1", "DEMO_Visible", "1"},
                 {"Toolbar_1", "Deleted", "0"},
                 {"Toolbar_1", "Syms", "1"},
                 {"Toolbar_1", "Sym_1_OZ", "00201010001"},
                 {"Toolbar_1", "Sym_1_DESCR", light},
                 {"Toolbar_1", "Sym_1_BMP", "002\\DL1_35.BMP"}};
    for (const auto& c : cases)
        EXPECT_EQ(profile::getString(tb, c.section, c.key, "<none>"), c.value) << c.key << dump(p);
    EXPECT_TRUE(std::filesystem::exists(lib + "/DL1_35.BMP"));
    // This picture was not removed beforehand, so the check proves only that it is there after the
    // run.
    EXPECT_TRUE(std::filesystem::exists(lib + "/DL1_40.BMP"));
    EXPECT_EQ(classes(p), (std::vector<std::string>{"TBDIALOG", "TBEDITDIALOG", "OXSLPICKDIALOG"})) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The INI editor and the macro assistant in the running program: the
// configuration manager's "Edit" opens the editor on the demo's address
// settings, whose metadata file ships with the master data; OK keeps a
// changed value, Cancel restores the file from the manager's backup. The
// building explorer's new-item dialog inserts a numbering expression through
// the assistant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The logged "show" texts of one control, in order.
std::vector<std::string> iniEditorShown(const Program& p, const std::string& control) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == control) out.push_back(unescape(c.at(3)));
    return out;
}

// The manager's backups of a file: <file>.sa1, .sa2 ...
int iniEditorBackups(const std::string& file) {
    int n = 0;
    while (std::filesystem::exists(file + ".sa" + std::to_string(n + 1))) ++n;
    return n;
}

TEST(ProgramIniEditor, EditKeepsAValueOnOkAndCancelRestoresTheFile) {
    Program p("inieditor", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string file = p.layout().data() + "/METADATA/OXADR.INI";
    ASSERT_TRUE(std::filesystem::exists(file + ".MTD"));
    ASSERT_EQ(profile::getString(file, "OSYSTEM1", "Descr", ""), "Adressen");
    p.setScript(std::string(kChooseDemo) +
                "dialog CONFIGMANDIALOG\n"
                "  set LVINIFILES Adress-Manager\n"
                "  press PBEDIT\n"
                "  press PBEDIT\n"
                "  press PBCANCEL\n"
                "dialog INIEDITORDIALOG\n"
                "  show TREEVIEW1\n"
                "  set TREEVIEW1 Bezeichnung\n"
                "  show SLEKEYVALUE\n"
                "  set SLEKEYVALUE \"Adressen Nord\"\n"
                "  press PBOK\n"
                "  next\n"
                "  set TREEVIEW1 Bezeichnung\n"
                "  show SLEKEYVALUE\n"
                "  set SLEKEYVALUE Verworfen\n"
                "  press PBSAVE\n"
                "  show TREEVIEW1\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    p.shownFromHere();
    ASSERT_TRUE(menuCommand(p, "CFGMANEVENT")) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"CONFIGMANDIALOG", "INIEDITORDIALOG", "INIEDITORDIALOG"}))
        << dump(p);
    const auto values = iniEditorShown(p, "SLEKEYVALUE");
    ASSERT_EQ(values.size(), 2u) << dump(p);
    EXPECT_EQ(values[0], "Adressen");
    EXPECT_EQ(values[1], "Adressen Nord");
    const auto trees = iniEditorShown(p, "TREEVIEW1");
    ASSERT_EQ(trees.size(), 2u) << dump(p);
    EXPECT_NE(trees[0].find("Adresssysteme"), std::string::npos) << trees[0];
    // The saved name renamed the item before Cancel undid it.
    EXPECT_NE(trees[1].find("Verworfen"), std::string::npos) << trees[1];
    // OK kept the first change; Cancel put the file back as it was before.
    EXPECT_EQ(profile::getString(file, "OSYSTEM1", "Descr", ""), "Adressen Nord");
    EXPECT_EQ(profile::getString(file, "OSYSTEM1", "APPDATA1KEY", ""), "ADR_PROP");
    EXPECT_EQ(iniEditorBackups(file), 2);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The building structure's explorer, from the room manager the CAD side opens.
class ProgramMacroAssistantIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramMacroAssistantIn, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramMacroAssistantIn, TheNewItemDialogInsertsTheBuiltExpression) {
    Program p(editionRun("macroassistant", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "box 6 " +
        scriptWord(p.uiText("Anfrage")) + "\nbox 1\ndialog DWGXMANDIALOG\n  escape\n" +
        buildingcase::bmExplorerScript("dialog OSYSTEMDIALOG\n"
                                       "  press PBNEW\n"
                                       "  press PBOK\n"
                                       "dialog OBNEWDIALOG\n"
                                       "  show SLEMACRO\n"
                                       "  press PBINSERTMACRO\n"
                                       "  show SLEMACRO\n"
                                       "  escape\n"
                                       "dialog OYMACRODIALOG\n"
                                       "  show LVMACRO\n"
                                       "  set LVMACRO ($Nn)\n"
                                       "  show FTPAR1\n"
                                       "  set SLEPAR1 2\n"
                                       "  press PBOK\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p)) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), "OYMACRODIALOG"), shownClasses.end()) << dump(p);
    const auto macros = iniEditorShown(p, "SLEMACRO");
    ASSERT_EQ(macros.size(), 2u) << dump(p);
    EXPECT_EQ(macros[1], macros[0] + "($N2)") << dump(p);
    const auto lists = iniEditorShown(p, "LVMACRO");
    ASSERT_EQ(lists.size(), 1u) << dump(p);
    EXPECT_EQ(lists[0].rfind("($-n);", 0), 0u) << lists[0];
    EXPECT_NE(lists[0].find("|($Sn);"), std::string::npos) << lists[0];
    // The UK edition's circuits are named by their phases R, Y, B.
    EXPECT_EQ(lists[0].find("|($U0);") != std::string::npos, GetParam() == "UK") << lists[0];
    EXPECT_EQ(iniEditorShown(p, "FTPAR1"), (std::vector<std::string>{p.uiText("Führende Nullen") + ":"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// A project of the user's own in every edition: made through the project
// navigator, it gets what the installation makes usable at once (drawing
// groups, the installation's symbol library, the edition's data language and
// supply) and a first box on what it leaves to the user; a drawing the CAD
// side registers is listed in the drawing manager, the drawing settings and
// the symbol chooser work with the installation's library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

struct EditionCase {
    const char* edition;
    const char* group;      // the drawing group's name in the edition's data language
    const char* voltage3P;  // the project's three-phase supply ("" : the defaults' own)
    const char* library;    // the installation's first symbol library, by its name
    const char* light;      // a symbol of it
    const char* notice;     // a word of the new project's first box
};

class ProgramNewProject : public ::testing::TestWithParam<EditionCase> {};

// A value of the project's defaults store (its tags in any case), "" when it
// has none.
std::string projectDefault(const std::string& folder, const std::string& tag) {
    const std::string file = folder + "/OXDEFAULTS.INI";
    for (int j = 1, n = profile::getInt(file, "General", "HowMany", 0); j <= n; ++j)
        if (common::upperAscii(profile::getString(file, "Defaults", "DEFKEY" + std::to_string(j), "")) ==
            common::upperAscii(tag))
            return profile::getString(file, "Defaults", "DEFVAL" + std::to_string(j), "");
    return {};
}

TEST_P(ProgramNewProject, MadeThroughTheNavigatorItWorksFromTheFirstDay) {
    const EditionCase c = GetParam();
    Program p(std::string("newproject-") + c.edition, c.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const NewProject project = newProject(p, "Werkhalle");
    p.setScript(project.script +
                "dialog DGNREGDIALOG\n"
                "  press PBOK\n"
                "dialog DWGXMANDIALOG\n"
                "  show TVSTRUCT\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n"
                "dialog OXISETTINGSDIALOG\n"
                "  show LBLIB\n"
                "  press PBCANCEL\n"
                "dialog OXSLPICKDIALOG\n"
                "  show TVOBS\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS \"" +
                std::string(c.light) +
                "\"\n"
                "  press PBOK\n");
    for (const char* f : {"OXIDB.IPC", "OXICAD.IPC"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(project.make(p)) << dump(p);

    // The set-up: the drawing groups the drawing manager's settings name, in
    // the project's data language; the edition's supply.
    const auto groups = tableRecords(project.folder + "/DWGMAN.DBF", {"OZ", "DESCR"}, true);
    ASSERT_FALSE(groups.empty()) << dump(p);
    EXPECT_EQ(groups.front(), std::string("00101|") + c.group) << dump(p);
    EXPECT_EQ(projectDefault(project.folder, "3PVoltage"), c.voltage3P)
        << fs::readFile(project.folder + "/OXDEFAULTS.INI").value_or("(none)");

    // The CAD side saves its drawing in the project and registers it (786).
    std::ofstream(project.folder + "/EG.dwg", std::ios::binary) << "AC1032";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"EG", project.folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    const auto drawings = tableRecords(project.folder + "/PLAN_LIS.DBF", {"OZ", "ART", "NR"}, true);
    ASSERT_EQ(drawings.size(), 1u) << dump(p);
    EXPECT_EQ(drawings[0], "01|IN|1") << dump(p);

    // The drawing manager (787) lists it in its group.
    const cadsim::ProjectSync sync{project.folder, "EG", "IN"};
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(787)) << dump(p);
    std::string listed, tree;
    for (const auto& s : p.shown("control")) {
        if (s.size() > 3 && s[1] == "DWGXMANDIALOG" && s[2] == "LVDWGS") listed = s[3];
        if (s.size() > 3 && s[1] == "DWGXMANDIALOG" && s[2] == "TVSTRUCT") tree = s[3];
    }
    EXPECT_NE(listed.find("IN-0001"), std::string::npos) << listed << dump(p);
    EXPECT_NE(tree.find(c.group), std::string::npos) << tree << dump(p);

    // The CAD side opens the drawing and asks for its settings (703) with
    // the drawing's settings object: they find the library the project works
    // with, no box that the project's library is missing.
    auto open = p.cad().client().OpenDWG(project.folder + "/EG.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(open.result() == automation::Value(true)) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(703)) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3) shown[s[1] + "." + s[2]] = unescape(s[3]);
    EXPECT_NE(shown["OXISETTINGSDIALOG.LBLIB"].find(c.library), std::string::npos) << dump(p);

    // The symbol chooser (702) opens on the installation's first library,
    // which the project then names, and hands the CAD side the light picked.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(702)) << dump(p);
    for (const auto& s : p.shown("control"))
        if (s.size() > 3) shown[s[1] + "." + s[2]] = unescape(s[3]);
    EXPECT_NE(shown["OXSLPICKDIALOG.TVOBS"].find(c.library), std::string::npos) << dump(p);
    const auto inserted = p.cad().readAnswer();
    EXPECT_EQ(inserted.status, "TERMINATE") << dump(p);
    EXPECT_GE(inserted.parameters.size(), 7u) << dump(p);
    EXPECT_EQ(profile::getString(project.folder + "/MVLT.INI", "SymLib", "Current", ""), "002");

    // No box said that a library is missing; the first box said what the
    // project leaves to the user, once.
    int notices = 0;
    for (const auto& b : p.shown("box")) {
        const std::string text = b.size() > 2 ? unescape(b[2]) : "";
        EXPECT_EQ(text.find("(001)"), std::string::npos) << text;
        if (text.find(c.notice) != std::string::npos) ++notices;
    }
    EXPECT_EQ(notices, 1) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramNewProject,
                         ::testing::Values(EditionCase{"DE", "Installationspläne", "", "Elektro", "Deckenleuchte",
                                                       "Verlegearten"},
                                           EditionCase{"US", "Installation drawings", "208", "Electrical",
                                                       "Ceiling light", "installation methods"},
                                           EditionCase{"UK", "Installation drawings", "", "Electrical", "Ceiling light",
                                                       "installation methods"}),
                         [](const ::testing::TestParamInfo<EditionCase>& i) { return std::string(i.param.edition); });

}  // namespace
}  // namespace tamo::harness

// The project settings dialog in the running program: the CAD side's
// service 791 (project page only, status back through the exchange file)
// and the full form (both pages) a new project's first import opens when it
// asks for the OZ mask; the OZ mask closed while a revision holds positions.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbf/dbf.h"
#include "tender/model/kxtables.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The demo project's settings and revision list; with `positions`, a
// revision 1 whose position table holds one position.
bool tenderTables(const std::string& demo, bool positions) {
    dbf::Table t;
    if (!stdfs::exists(demo + "/KXSET.DBF")) {
        if (!t.create(demo + "/KXSET.DBF", tender::layouts::kxsetCreated())) return false;
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZMASKE", "1122PPPPI"));
        EXPECT_TRUE(t.putString("PBEZ", "Demo"));
        EXPECT_TRUE(t.commit());
        t.close();
    }
    // The demo installation may ship a base revision with positions already.
    const bool hasRevisions = stdfs::exists(demo + "/KXREVS.DBF") && t.open(demo + "/KXREVS.DBF") && t.lastRec() > 0;
    t.close();
    if (positions && hasRevisions) return true;
    if (!t.create(demo + "/KXREVS.DBF", tender::layouts::kxrevsCreated())) return false;
    t.close();
    if (!positions) return true;
    if (!t.open(demo + "/KXREVS.DBF", dbf::Share::Exclusive)) return false;
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putNumber("REVID", 1));
    EXPECT_TRUE(t.putString("DESCR", "Basis-LV"));
    EXPECT_TRUE(t.commit());
    t.close();
    if (!t.create(demo + "/" + tender::KXDBNAME(1, "KXLVTITEL.DBF"), tender::layouts::kxlvtitel())) return false;
    t.close();
    if (!t.create(demo + "/" + tender::KXDBNAME(1, "KXLVPOS.DBF"), tender::layouts::kxlvpos())) return false;
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putString("OZ", "0101  0010          "));
    EXPECT_TRUE(t.putString("UPOS", "000"));
    EXPECT_TRUE(t.commit());
    t.close();
    return true;
}

std::string storedField(const std::string& table, const char* field) {
    dbf::Table t;
    if (!t.open(table) || !t.goTop() || t.eof()) return "<none>";
    return t.getString(field, true);
}

// The logged "show" lines of one control: its text and, when so, "disabled".
std::vector<std::vector<std::string>> controlLines(const Program& p, const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c.at(2) == name) out.push_back(c);
    return out;
}
bool disabled(const std::vector<std::string>& line) { return line.size() > 4 && line.at(4) == "disabled"; }

// The full form as a new project's user meets it: the revision manager
// (803) makes the first revision, still empty, the base; the GAEB import
// (801) then asks for the undefined OZ mask, and Yes opens the project data
// with their LV page (`form`: its lines of the script, last in the script).
// The import's own dialog is closed after.
std::string fullFormScript(const Program& p, const std::string& form) {
    return "dialog KXMANDIALOG\n"
           "  press PBNEW\n"
           "  press PBOK\n"
           "dialog KXMANPROPDIALOG\n"
           "  set SLEDESCR Basis\n"
           "  press PBOK\n"
           "box 6 " +
           scriptWord(p.uiText("OZ-Maske undefinert. Projektangaben vornehmen ?")) +
           "\n"
           "dialog KXGAEBINDIALOG\n"
           "  escape\n"
           "dialog KXSETDIALOG\n" +
           form;
}
bool openFullForm(Program& p) {
    if (!p.service(803)) return false;
    p.shownFromHere();
    return p.service(801);
}

TEST(ProgramProjectSettings, CadServiceOpensTheProjectPageAndWritesTheSettings) {
    Program p("projectsettings-cad");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // A project of the user's own, made through the navigator: no revision
    // holds positions yet, so its OZ mask is open.
    const NewProject made = newProject(p, "Neubau");
    const std::string project = made.folder;
    // First the full form: the user gives the project its OZ mask, which the
    // CAD side's project page then leaves as it is.
    p.setScript(made.script +
                fullFormScript(p,
                               "  set TABPA LV\n"
                               "  set SLEOZMASKE 1122PPPPI\n"
                               "  press PBOK\n"
                               "  next\n") +
                "  show TABPA\n"
                "  set SLEPROJEKTBEZ \"Halle 7, Umbau\"\n"
                "  set SLENL Ulm\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(made.make(p)) << dump(p);
    ASSERT_TRUE(openFullForm(p)) << dump(p);
    ASSERT_EQ(storedField(project + "/KXSET.DBF", "OZMASKE"), "1122PPPPI") << dump(p);
    p.shownFromHere();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(791)) << dump(p);
    EXPECT_EQ(classes(p).back(), "KXSETDIALOG") << dump(p);
    const auto tabs = controlLines(p, "TABPA");
    ASSERT_EQ(tabs.size(), 1u) << dump(p);
    EXPECT_EQ(tabs[0].at(3), "PROJEKT") << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_EQ(storedField(project + "/KXSET.DBF", "PBEZ"), "Halle 7, Umbau");
    EXPECT_EQ(storedField(project + "/KXSET.DBF", "NL"), "Ulm");
    EXPECT_EQ(storedField(project + "/KXSET.DBF", "OZMASKE"), "1122PPPPI");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Both pages over a revision with positions: no user path of this edition
// opens the LV page once the mask is set, so the case takes the command.
TEST(ProgramProjectSettings, MainWindowCommandOpensBothPagesWithTheMaskClosedOverPositions) {
    Program p("projectsettings-main");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(tenderTables(demo, true));
    p.setScript(std::string(kChooseDemo) +
                "dialog KXSETDIALOG\n"
                "  show TABPA\n"
                "  show SLEOZMASKE\n"
                "  show PBOZMASKE\n"
                "  show PBOZMASKEHELP\n"
                "  show SLELVSTEPSIZE\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("PROJEKTANGABENEVENT")) << dump(p);
    EXPECT_EQ(classes(p).back(), "KXSETDIALOG") << dump(p);
    ASSERT_EQ(controlLines(p, "TABPA").size(), 1u) << dump(p);
    EXPECT_EQ(controlLines(p, "TABPA")[0].at(3), "PROJEKT|LV") << dump(p);
    for (const char* name : {"SLEOZMASKE", "PBOZMASKE", "PBOZMASKEHELP"}) {
        const auto lines = controlLines(p, name);
        ASSERT_EQ(lines.size(), 1u) << name << dump(p);
        EXPECT_TRUE(disabled(lines[0])) << name << dump(p);
    }
    EXPECT_EQ(controlLines(p, "SLEOZMASKE")[0].at(3), "1122PPPPI") << dump(p);
    ASSERT_EQ(controlLines(p, "SLELVSTEPSIZE").size(), 1u);
    EXPECT_FALSE(disabled(controlLines(p, "SLELVSTEPSIZE")[0])) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The stored masks of the demo installation's profile folder, described in
// the edition's language: a click on one takes it into the page, and OK
// stores it.
class ProgramProjectSettingsMasks : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramProjectSettingsMasks, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramProjectSettingsMasks, StoredMaskChosenFromTheDemoInstallation) {
    Program p(editionRun("projectsettings-masks", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // A project of the user's own, made through the navigator: no revision
    // holds positions yet, so its OZ mask is open.
    const NewProject made = newProject(p, "Neubau");
    const std::string project = made.folder;
    p.setScript(made.script +
                fullFormScript(p,
                               "  set TABPA LV\n"
                               "  press PBOZMASKE\n"
                               "  show SLEOZMASKE\n"
                               "  press PBOK\n") +
                "dialog GETOZMASKEDIALOG\n"
                "  show LBOZMASKEN\n"
                "  set LBOZMASKEN " +
                scriptWord(p.dataText("3 Titelebenen, Position 3")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(made.make(p)) << dump(p);
    ASSERT_TRUE(openFullForm(p)) << dump(p);
    const auto list = controlLines(p, "LBOZMASKEN");
    ASSERT_EQ(list.size(), 1u) << dump(p);
    EXPECT_NE(list[0].at(3).find(p.dataText("REB: 2 Titelebenen, Position 4, Index")), std::string::npos) << dump(p);
    EXPECT_EQ(controlLines(p, "SLEOZMASKE").at(0).at(3), "112233PPP") << dump(p);
    // The English editions keep the project data in their own table.
    const std::string settings = project + (p.edition() == "DE" ? "/KXSET.DBF" : "/PROJECT.DBF");
    EXPECT_EQ(storedField(settings, "OZMASKE"), "112233PPP") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

// The result manager's overview schematic in the running program (German
// edition): the cable run list of the demo's board UV-EG, which feeds the
// ground floor's lights and its sub-board, is analysed and the diagram output
// dialog's notice follows; in a copy whose sub-board feeds back into UV-EG the
// analysis refuses the structure and the error log's dialog lists why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/values/oyinifile.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The run list for UV-EG alone, then the schematic.
std::string schematicScript(const Program& p, const std::string& demo, const std::string& after) {
    return std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" +
           "dialog OXMKABZLDIALOG\n"
           "  set LBDIST " +
           p.dataText("UV-EG") +
           "\n"
           "  press PBOK\n"
           "dialog OXMDIALOG\n"
           "  press PBADD\n"
           "  press PBDIAG\n"
           "  show ERRMSG\n"
           "  press PBCLOSE\n" +
           after;
}

int notices(const Program& p) {
    int n = 0;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find(p.uiText("Dieser Arbeitsschritt ist noch nicht freigeschaltet.")) != std::string::npos) ++n;
    return n;
}

TEST(ProgramSchematicGenerator, TheDemoIsAnalysedAndTheOutputDialogFollows) {
    Program p("schematicgenerator");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(schematicScript(p, demo,
                                "dialog OXDIAGOUTDIALOG\n"
                                "  show LBUV\n"
                                "  press PBCANCEL\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The run list holds the lights' line, the sub-board's feed and the
    // feeder of UV-OG (its ground-floor part, the riser, its upper-floor part).
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/OXKL.DBF", dbf::Share::Shared)) << dump(p);
        std::vector<std::string> lines;
        for (t.goTop(); !t.eof(); t.skip())
            if (t.getLogical("KUM")) lines.push_back(t.getString("LINENR", true));
        EXPECT_EQ(lines, (std::vector<std::string>{"Beleuchtung EG L1", "Beleuchtung EG L1", "Beleuchtung EG L1",
                                                   "Beleuchtung EG L1", "Zuleitung UV-EG.1", "Zuleitung UV-OG",
                                                   "Zuleitung UV-OG", "Zuleitung UV-OG"}))
            << dump(p);
    }
    // The analysis succeeded: no log dialog, the output dialog with the
    // ground floor's board as schematic root.
    EXPECT_EQ(notices(p), 0) << dump(p);
    bool output = false;
    for (const auto& d : p.shown("dialog")) {
        EXPECT_NE(d.at(1), "OXDIAGLOGDIALOG") << dump(p);
        if (d.at(1) == "OXDIAGOUTDIALOG") output = true;
    }
    EXPECT_TRUE(output) << dump(p);
    std::string roots;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBUV") roots = c.at(3);
    EXPECT_NE(roots.find("<Root>"), std::string::npos) << dump(p);
    const std::string log = demo + "/oxDiag_DEMO.Log";
    ASSERT_TRUE(stdfs::exists(log)) << dump(p);
    app::OYINIFILE ini(log);
    EXPECT_FALSE(ini.GETSTRINGVALUE("General", "Date").empty());
    EXPECT_FALSE(ini.GETSTRINGVALUE("General", "Time").empty());
    EXPECT_EQ(ini.GETINTVALUE("Errors", "HowMany", 0), 0);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The result manager is reached through the CAD side's service 785 in every
// edition.
class ProgramSchematicGeneratorIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramSchematicGeneratorIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramSchematicGeneratorIn, ASubBoardFeedingBackShowsTheLog) {
    Program p(editionRun("schematicfeedback", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(schematicScript(p, demo,
                                "dialog OXDIAGLOGDIALOG\n"
                                "  show LVERRORS\n"
                                "  show PBGOTO\n"
                                "  press PBCLOSE\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The copy: a fourth line of UV-EG, which starts at the sub-board and
    // ends at UV-EG; its cable connected in the cable manager by picking both.
    ASSERT_EQ(cablecase::ccEnterCabling(p, {{"0104", GetParam() == "DE" ? "Rückspeisung" : "Back feed"}}, true), "")
        << dump(p);
    {
        const std::string script = p.script();
        p.setScript(
            "dialog OXCMDIALOG\n  set TVSYSTEM 0104\n  press PBCNEW\n  press PBCLLINE\n"
            "dialog OXCMCABLEPROPSDIALOG\n  set LBCABLE NYY-J\n  set LBDIM 5x10\n  press PBOK\n");
        auto& cad = p.cad();
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(506)) << dump(p);
        const auto pick = cad.readAnswer();
        ASSERT_EQ(pick.status, "JOB") << dump(p);
        EXPECT_EQ(pick.parameters, (std::vector<std::string>{"PICK", "0", ""})) << dump(p);
        p.setScript("dialog OXCMDIALOG\n  press PBCLOSE\n");
        auto back = cad.answerJob({"1C2", "1C0"});
        ASSERT_TRUE(back.wait(10000)) << dump(p);
        EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
        std::vector<std::string> stored;
        for (const auto& r : cablecase::ccRawRows(demo + "/CMDATA.DBF"))
            if (r.at("LINENR") == "0104")
                stored.push_back(r.at("DWG") + "/" + r.at("HFROM") + "-" + r.at("HTO") + "/" + r.at("KABEL_ART") + "/" +
                                 r.at("KABEL_DIM"));
        ASSERT_EQ(stored, (std::vector<std::string>{"IN-0001/1C2-1C0/NYY-J/5x10"})) << dump(p);
        p.setScript(script);
        p.shownFromHere();
    }
    ASSERT_TRUE(p.service(785)) << dump(p);

    EXPECT_EQ(notices(p), 0) << dump(p);
    std::string listed, goTo;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "LVERRORS") listed = unescape(c.at(3));
        if (c.at(2) == "PBGOTO") goTo = c.size() > 4 ? c.at(4) : "";
    }
    EXPECT_NE(listed.find("0001;" + p.uiText("Nicht unterstützte Anlagenstruktur (kein Strahlennetz).") + ";" +
                          p.uiText("nein")),
              std::string::npos)
        << dump(p);
    EXPECT_EQ(goTo, "disabled") << dump(p);
    app::OYINIFILE ini(demo + "/oxDiag_DEMO.Log");
    EXPECT_EQ(ini.GETINTVALUE("Errors", "HowMany", 0), 1);
    EXPECT_EQ(ini.GETSTRINGVALUE("Errors", "Error_1_Object_1_DWG") + "/" +
                  ini.GETSTRINGVALUE("Errors", "Error_1_Object_1_HANDLE"),
              "IN-0001/1C0");
    bool picture = false;
    for (const auto& png : p.keepPictures())
        if (png.find("OXDIAGLOGDIALOG") != std::string::npos || png.find("oxDiagLogWIN") != std::string::npos)
            picture = true;
    EXPECT_TRUE(picture) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The line order of the board, then "> CAD" in the output dialog: the command file, the page in the drawing
// list, the key-ins on the CAD host's "Dwrk"/"Keyin" channel, and the result
// manager closes.
TEST_P(ProgramSchematicGeneratorIn, ToCadWritesTheCommandFileRegistersThePageAndCallsTheCadHost) {
    Program p(editionRun("schematicgenerate", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("data/SEED/VGEN_A3.DWG", "the seed folder as the office keeps it");
    const std::string demo = p.layout().projects() + "/Demo";
    // The prototype drawing of the master data's [PROTO_DIAG] entry.
    const std::string proto = p.layout().data() + "/SEED/VGEN_A3.DWG";
    if (!stdfs::exists(proto)) {
        stdfs::create_directories(stdfs::path(proto).parent_path());
        std::ofstream(proto) << "prototype";
    }
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" +
                "dialog OXMKABZLDIALOG\n"
                "  set LBDIST " +
                p.dataText("UV-EG") +
                "\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBDIAG\n"
                "dialog OXDIAGOUTDIALOG\n"
                "  show LBUV\n"
                "  show CBPROTO\n"
                "  press PBSORT\n"
                "  press PBCAD\n"
                "dialog OXDIAGSORTDIALOG\n"
                "  show LBUVS\n"
                "  show LVSORT\n"
                "  press PBOK\n");
    p.allowFile("OXDIAG.CAD");
    p.allowFile("ZV.CAD");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.serveDde("Dwrk", "Keyin")) << dump(p);
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The result manager closed by itself after the hand-over: a dialog still
    // open after its answers would be a "fail".
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p),
              (std::vector<std::string>{"OXMDIALOG", "OXMKABZLDIALOG", "OXDIAGOUTDIALOG", "OXDIAGSORTDIALOG"}))
        << dump(p);
    // The line order the sort dialog confirmed lies in the project.
    std::string sorted;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVSORT") sorted = unescape(c.at(3));
    EXPECT_NE(sorted.find(p.dataText("Beleuchtung EG L1")), std::string::npos) << dump(p);
    EXPECT_TRUE(stdfs::exists(demo + "/OXDIAGSORT.INI")) << dump(p);
    // The command file: blocks, each closed by [ENDOBJECT], of the known kinds.
    const auto file = fs::readFile(cadsim::CadSim::exchangeFolder() + "/OXDIAG.CAD");
    ASSERT_TRUE(file) << dump(p);
    std::vector<std::string> kinds;
    {
        std::istringstream in(*file);
        std::string line, open;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "[ENDOBJECT]") {
                EXPECT_FALSE(open.empty()) << *file;
                open.clear();
            } else if (open.empty()) {
                ASSERT_TRUE(line.size() > 2 && line.front() == '[' && line.back() == ']') << line << "\n" << *file;
                open = line;
                kinds.push_back(line);
            }
        }
        EXPECT_TRUE(open.empty()) << *file;
    }
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "[PSPACE]");
    for (const auto& k : kinds)
        EXPECT_TRUE(k == "[PSPACE]" || k == "[PAGE]" || k == "[LAYER]" || k == "[LINE]" || k == "[TEXT]" ||
                    k == "[RTEXT]" || k == "[INSERT]" || k == "[FITINSERT]")
            << k;
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "[PAGE]"), kinds.end()) << *file;
    // The page is in the drawing list.
    std::string sheet;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/PLAN_LIS.DBF", dbf::Share::Shared)) << dump(p);
        for (t.goTop(); !t.eof(); t.skip()) {
            const std::string name = t.getString("FNAME", true);
            if (name.rfind("Diag_", 0) == 0) sheet = name;
        }
    }
    EXPECT_EQ(sheet.rfind("Diag_", 0), 0u) << dump(p);
    EXPECT_EQ(sheet.size() > 5 ? sheet.substr(sheet.size() - 5) : sheet, "_0001") << sheet;
    // The CAD host was asked to open the prototype copy and to run the schematic command.
    const auto dde = p.cad().ddeCommands();
    EXPECT_EQ(dde, (std::vector<std::string>{"Dwrk|Keyin|NewFile \"" + demo + "/VGEN.DWG\"", "Dwrk|Keyin|vltDiag"}))
        << dump(p);
    EXPECT_TRUE(stdfs::exists(demo + "/VGEN.DWG")) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

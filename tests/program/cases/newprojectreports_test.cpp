// A project of the user's own, made through the navigator in every edition,
// as a user gets it before anything else is entered: its settings table holds
// the edition's currency and the bill-of-quantities editor labels its prices
// so; with a drawing registered, a building with two rooms and two lights
// placed in them, the device list's ACCES interface and the room book's J8
// extract and asset request are chosen in their output dialogs, written and
// read back with the project's own rooms and lights.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/tests/workbook_readback.h"
#include "common/strings.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// One edition's inputs and expected texts. The same strings are typed into the dialogs and later
// looked for in the tables and workbooks, so changing one here changes both sides together. The
// cases at the end fill the struct by position and nearly all fields are plain strings, so a field
// inserted in the middle shifts the rest without a compile error.
struct ReportsCase {
    const char* edition;
    // Expected in both CURBASE and CURCUR of the settings table, and in square brackets in the
    // editor's text, as in [EUR].
    const char* currency;
    const char* settings;  // the project's settings table
    // Typed into LVSYMS to pick the symbol and expected back in D5 and D6 of the qnrw workbook, so
    // it must be the name the library shows.
    const char* light;     // a symbol of the installation's library
    const char* building;
    const char* storey;
    // By position: the first name goes to room 1.01, the second to room 1.02, and the J8 extract
    // must show them in C5 and C6 in that order.
    const char* rooms[2];
    const char* board;  // the cabling system's board and its line
    const char* line;
    // These three also serve as keys for the texts read back and for the expected cells, so they
    // must differ within an edition; two equal ones would mix two reports' workbooks in one entry.
    const char* qnrw;  // the output dialogs' entries
    const char* j8Extract;
    const char* j8Request;
};

class ProgramNewProjectReports : public ::testing::TestWithParam<ReportsCase> {};

// Taken before and after a report, so that the difference is what the report wrote. The extension
// is compared in upper case, so .xlsx and .XLSX both count. Subfolders are not searched, and a
// workbook overwritten under its old name does not show up as new. A folder that doesn't exist
// makes the iterator throw.
std::set<std::string> reportBooksIn(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : stdfs::directory_iterator(folder))
        if (e.is_regular_file() && common::upperAscii(e.path().extension().string()) == ".XLSX")
            out.insert(e.path().string());
    return out;
}

// One long run in a single program, where each stage feeds the next: project, drawing, symbol,
// rooms, lights, cables, drawing list, reports. Steps that later ones build on use ASSERT and end
// the test at once; checks of results mostly use EXPECT, so that one run shows as many differences
// as possible.
TEST_P(ProgramNewProjectReports, ItsCurrencyAndItsOwnDevicesInTheDeviceAndRoomBookReports) {
    const ReportsCase c = GetParam();
    Program p(std::string("newprojectreports-") + c.edition, c.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const NewProject project = newProject(p, "Lagerhalle");
    // Set before the program starts, since making the project already needs its answers. Every
    // later script begins with project.script again and adds the dialogs of its own stage.
    p.setScript(project.script +
                "dialog DGNREGDIALOG\n"
                "  press PBOK\n"
                "dialog OXISETTINGSDIALOG\n"
                "  press PBOK\n"
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS " +
                scriptWord(c.light) +
                "\n"
                "  press PBOK\n"
                // The first revision made the base; the editor asks for the
                // project's OZ mask first.
                "dialog KXMANDIALOG\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog KXMANPROPDIALOG\n"
                "  set SLEDESCR " +
                std::string(std::string(c.edition) == "DE" ? "Basis" : "Base") +
                "\n"
                "  press PBOK\n"
                "box 6 " +
                scriptWord(p.uiText("OZ-Maske undefinert. Projektangaben vornehmen ?")) +
                "\n"
                "dialog KXSETDIALOG\n"
                "  set TABPA LV\n"
                "  set SLEOZMASKE 1122PPPPI\n"
                "  press PBOK\n"
                "dialog LVDIALOG\n"
                "  press PBEND\n");
    // OXIDB.IPC is also written by the test itself further down, to hand over the drawing's
    // objects.
    for (const char* f : {"OXIDB.IPC", "OXICAD.IPC"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(project.make(p)) << dump(p);

    // The currency is the edition's, stored, and the editor's price column says so.
    EXPECT_EQ(tableRecords(project.folder + "/" + c.settings, {"CURBASE", "CURCUR"}, true),
              std::vector<std::string>{std::string(c.currency) + "|" + c.currency})
        << dump(p);
    ASSERT_TRUE(p.service(803)) << dump(p);
    ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
    // The dialog's content as text, there only once the editor has been opened by the command
    // above.
    const std::string editor = testsupport::readAll(p.pictureDir() + "/LVDIALOG.txt");
    EXPECT_NE(editor.find(std::string("[") + c.currency + "]"), std::string::npos) << editor << dump(p);
    // The edition's own label is skipped, the other two must be absent: for GBP that means neither
    // [EUR] nor [USD] anywhere in the editor.
    for (const char* other : {"[EUR]", "[GBP]", "[USD]"})
        if (std::string(other) != std::string("[") + c.currency + "]")
            EXPECT_EQ(editor.find(other), std::string::npos) << other << "\n" << editor;

    // The first drawing registered, its settings, a light picked.
    std::ofstream(project.folder + "/EG.dwg", std::ios::binary) << "AC1032";
    // The drawing's file must be on disk by now; the temporary stream above has closed it at the
    // end of its statement. AC1032 is the version mark a DWG file begins with, and here it is the
    // whole content. This request names drawing and folder itself, the later ones pass them in
    // sync.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"EG", project.folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    // Shared by all the requests that follow, so that they speak of the same project and drawing.
    const cadsim::ProjectSync sync{project.folder, "EG", "IN"};
    auto open = p.cad().client().OpenDWG(project.folder + "/EG.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    // The drawing's objects are written before the service that reads them is called: here just
    // one settings object, later the two lights.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(703)) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(702)) << dump(p);
    // Kept now, because later calls of readAnswer fetch the answers to later requests. Parameter 6
    // is needed for the placed lights, hence at least seven.
    const auto inserted = p.cad().readAnswer();
    ASSERT_GE(inserted.parameters.size(), 7u) << dump(p);

    // A building, a storey and two rooms through the room manager's explorer.
    const std::string storey = std::string("\"[ 1. 1]  ") + c.storey + "\"";
    // Four presses of PBNEW make four nodes: the building with nothing selected, the storey under
    // the building, then a room twice with the storey selected anew. The answers must follow the
    // same order: OBNEWDIALOG takes building and storey, OXBMNEWUDADIALOG the two rooms, with
    // "next" parting one showing of a dialog from the following one.
    p.setScript(project.script + buildingcase::bmExplorerScript("") +
                "dialog OSYSTEMDIALOG\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                scriptWord(std::string("[ 1]  ") + c.building) +
                "\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                storey +
                "\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                storey +
                "\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR " +
                scriptWord(c.building) +
                "\n"
                "  press PBOK\n"
                "  next\n"
                "  set SLEDESCR " +
                scriptWord(c.storey) +
                "\n"
                "  set SLESHORTCUT 1\n"
                "  press PBOK\n"
                "dialog OXBMNEWUDADIALOG\n"
                "  set SLEDESCR 1.01\n"
                "  set SLESHORTCUT " +
                scriptWord(c.rooms[0]) +
                "\n"
                "  press PBOK\n"
                "  next\n"
                "  set SLEDESCR 1.02\n"
                "  set SLESHORTCUT " +
                scriptWord(c.rooms[1]) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p, sync)) << dump(p);

    // Two lights, one in each room, handed over by the CAD side (995).
    const bool us = std::string(c.edition) == "US";
    // Positions are given in metres and turned into feet for the US edition: at(2, 2) gives
    // 2.000000,2.000000,0 elsewhere and 6.561680,6.561680,0 there.
    const auto at = [us](double x, double y) {
        const double k = us ? 1 / 0.3048 : 1.0;
        return fmt::format("{:.6f},{:.6f},0", x * k, y * k);
    };
    // The handles 5A0 and 5A1 come back when the cable job is answered, so both places must agree.
    // Field 3 ties each light to the symbol picked before, and field 8 differs between them as
    // their rooms do. The point stands in both field 5 and field 9.
    const std::vector<cadsim::ObjectProperties> placed = {
        {{1, "oxISym"}, {2, "5A0"}, {3, inserted.parameters[6]}, {5, at(2, 2)}, {8, "010101"}, {9, at(2, 2)}},
        {{1, "oxISym"}, {2, "5A1"}, {3, inserted.parameters[6]}, {5, at(6, 6)}, {8, "010102"}, {9, at(6, 6)}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", placed));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(995)) << dump(p);

    // The cable manager (506): a board and its line through "OB1/OB3", the
    // line's cables to the lights picked in the drawing.
    p.setScript(project.script +
                "dialog OXCMDIALOG\n"
                "  press PBSTRUCT\n"
                "  set TVSYSTEM 0101\n"
                "  press PBCNEW\n"
                "  press PBCLLINE\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM " +
                scriptWord(std::string("[ 1]  ") + c.board) +
                "\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR " +
                scriptWord(c.board) +
                "\n"
                "  press PBOK\n"
                "  next\n"
                "  set SLEDESCR " +
                scriptWord(c.line) +
                "\n"
                "  press PBOK\n"
                "dialog OXCMCABLEPROPSDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(506)) << dump(p);
    // The service has not finished here: it stops with a job for the CAD side and waits for the
    // picked objects. Without an open job the answer below would have nothing to reply to.
    ASSERT_EQ(p.cad().readAnswer().status, "JOB") << dump(p);
    // Replaced before the job is answered, because OXCMDIALOG is then only to be closed; the
    // former script would start on the board and its line again.
    p.setScript(project.script + "dialog OXCMDIALOG\n  press PBCLOSE\n");
    // The handles of the two placed lights, as if picked in the drawing.
    auto back = p.cad().answerJob({"5A0", "5A1"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);

    // The result manager: the drawing into its list, then each report
    // chosen in its output dialog.
    p.setScript(project.script + "file " + scriptWord(project.folder + "/EG.TDB") +
                "\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    // This first run only puts the drawing into the list. The three report runs below open the
    // same manager and rely on the entry being there.
    ASSERT_TRUE(p.service(785)) << dump(p);
    // One way through the result manager: the button pressed in OXMDIALOG, the script for the
    // dialogs between, and the entry picked in the output dialog.
    struct Output {
        const char* button;
        std::string dialogs;
        const char* report;
    };
    // Both J8 reports go through the same button and the same dialog, where everything is marked;
    // only the entry chosen afterwards tells them apart.
    const Output outputs[] = {
        {"PBGL", "dialog OXMKABZLDIALOG\n  press PBOK\n", c.qnrw},
        {"PBRB", "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\n", c.j8Extract},
        {"PBRB", "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\n", c.j8Request},
    };
    std::map<std::string, std::string> read;  // by report: what openpyxl read of its workbook
    for (const Output& o : outputs) {
        // Taken anew for each report, so that the workbooks of the reports before it are not
        // counted as its own.
        const auto before = reportBooksIn(project.folder);
        p.setScript(project.script + o.dialogs +
                    "box 6\n"
                    "box 1 .xlsx\n"
                    "dialog OXREPORTSDIALOG\n"
                    "  show LBREPS\n"
                    "  set LBREPS " +
                    scriptWord(o.report) +
                    "\n"
                    "  press PBOK\n"
                    "dialog OXMDIALOG\n"
                    "  press " +
                    o.button + "\n");
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
        ASSERT_TRUE(p.service(785, 60000)) << o.report << dump(p);
        // Not fatal, so the remaining reports are still tried after one has shown a failure.
        EXPECT_TRUE(p.shown("fail").empty()) << o.report << dump(p);
        for (const auto& w : reportBooksIn(project.folder))
            if (!before.count(w)) {
                const auto out = readback::openpyxl(w);
                EXPECT_EQ(out.status, 0) << w << "\n" << out.out;
                // Appended, so a report that writes several workbooks has them all searched. The
                // path goes in front of the cells, which means the searches below see it too.
                read[o.report] += w + "\n" + out.out;
            }
        // The lookup creates an empty entry when nothing was written, so the loop below still
        // visits that report and names each cell it lacks.
        EXPECT_FALSE(read[o.report].empty()) << o.report << " wrote no workbook" << dump(p);
    }
    // A row per light with its symbol and its room; per room of the lights
    // its drawing, number and name; per light the asset request's fixed
    // texts and its drawing's file.
    const std::string light = std::string("|s|") + c.light + "|";
    // Each entry is cell, type and value, closed by a bar: for DE the first light reads
    // D5|s|Deckenleuchte|. The closing bar makes the value match as a whole, so C5|s|1| is not
    // satisfied by 10. Rows 5 and 6 hold the two lights.
    const std::map<std::string, std::vector<std::string>> rows = {
        {c.qnrw,
         {"A5|s|01|", "C5|s|1|", "D5" + light, "G5|s|1.01|", "A6|s|02|", "C6|s|2|", "D6" + light, "G6|s|1.02|"}},
        {c.j8Extract,
         {"A5|s|IN-0001|", "B5|s|1.01|", std::string("C5|s|") + c.rooms[0] + "|", "A6|s|IN-0001|", "B6|s|1.02|",
          std::string("C6|s|") + c.rooms[1] + "|"}},
        {c.j8Request, {"E5|s|EG|", "G5|s|Phase 1|", "J5|s|Terminal|", "E6|s|EG|", "J6|s|Terminal|"}},
    };
    // The keys of read come from the outputs above. A report added there needs its entry in rows
    // as well, or at() throws.
    for (const auto& [report, text] : read) {
        for (const auto& cell : rows.at(report))
            EXPECT_NE(text.find("cell " + cell), std::string::npos) << report << ": " << cell << "\n" << text;
        // Two lights fill rows 5 and 6, so anything in A7 would be a third. The bar keeps A70 and
        // the like from matching.
        EXPECT_EQ(text.find("cell A7|"), std::string::npos) << report << ": one row per light\n" << text;
        // Skipped for DE, whose texts are German anyway; elsewhere the list of German words found
        // must be empty.
        if (std::string(c.edition) != "DE") EXPECT_EQ(germanWordsIn(text), std::vector<std::string>{}) << text;
        // Both languages' names are looked for in every edition. The names in the cases must
        // therefore not contain any of these: UV-Halle passes, UV-EG would fail.
        for (const char* demo : {"UV-EG", "DB-GF", "Eingangshalle", "Entrance hall", "Beleuchtung EG", "Lighting GF"})
            EXPECT_EQ(text.find(demo), std::string::npos) << demo << "\n" << text;
    }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// UK and US differ only in edition and currency. The DE room Prüffeld also takes an umlaut from
// the dialog through to the workbook, where it must arrive unchanged. The edition becomes the end
// of the test's name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Editions, ProgramNewProjectReports,
                         ::testing::Values(ReportsCase{"DE",
                                                       "EUR",
                                                       "KXSET.DBF",
                                                       "Deckenleuchte",
                                                       "Nordhalle",
                                                       "Hallenebene",
                                                       {"Montage", "Prüffeld"},
                                                       "UV-Halle",
                                                       "Licht Halle",
                                                       "ACCES-Schnittstelle NRW",
                                                       "J8 Extract",
                                                       "J8 Asset Request"},
                                           ReportsCase{"UK",
                                                       "GBP",
                                                       "PROJECT.DBF",
                                                       "Ceiling light",
                                                       "North hall",
                                                       "Hall level",
                                                       {"Assembly", "Test bay"},
                                                       "DB-Hall",
                                                       "Hall lighting",
                                                       "ACCES interface NRW",
                                                       "J8 Extract",
                                                       "J8 Asset Request"},
                                           ReportsCase{"US",
                                                       "USD",
                                                       "PROJECT.DBF",
                                                       "Ceiling light",
                                                       "North hall",
                                                       "Hall level",
                                                       {"Assembly", "Test bay"},
                                                       "DB-Hall",
                                                       "Hall lighting",
                                                       "ACCES interface NRW",
                                                       "J8 Extract",
                                                       "J8 Asset Request"}),
                         [](const auto& info) { return std::string(info.param.edition); });

}  // namespace
}  // namespace tamo::harness

// A newcomer's project over storeys, made from nothing through the program as
// README's "A project of your own" says: two drawings registered, a building of
// two storeys, a riser structure through three, a main board downstairs and a
// sub-board on the top storey fed over the riser, lights, sockets and a
// detector on both storeys, the cables of both boards. Then every document is
// read back: the feeder carries what its board's circuits carry, each device
// is counted once, the riser routes list each section passed, and every
// length of a cable is the run list's; the project copied to another folder
// gives the same documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/office/xlsx.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/cases/workbookcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The user's words for the project's own items, per edition.
struct RiserCase {
    const char* edition;
    const char* mainBoard;
    const char* subBoard;
    const char* lightsDown;
    const char* socketsDown;
    const char* feeder;
    const char* lightsUp;
    const char* socketsUp;
    const char* storeys[3];
    const char* shaft;
    const char* raceway;
    double storeyHeight;  // as the user enters it, in the edition's unit
    const char* locale;   // the desktop's
};

class ProgramNewcomerRiser : public ::testing::TestWithParam<RiserCase> {};

std::string riserSheetText(const SheetRows& rows) {
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += std::to_string(r + 1) + ":";
        for (const auto& [c, t] : rows[r]) out += " " + c + "=" + t;
        out += "\n";
    }
    return out;
}

// One 506 session in a drawing: `actions` answer the cable manager up to the
// pick it starts; the CAD side answers the pick with `picked`, and `after`
// answers the manager once the pick is back (closing it).
std::string riserCabling(Program& p, const std::string& base, const cadsim::ProjectSync& at, const std::string& actions,
                         const std::vector<std::string>& picked, const std::string& after) {
    p.setScript(base + "dialog OXCMDIALOG\n" + actions);
    if (!(p.cad().writeRequest("CALL_INITIAL", {}, at) && p.service(506))) return "506 gave no answer";
    if (picked.empty()) return "";
    const auto job = p.cad().readAnswer();
    if (job.status != "JOB") return "506 answered " + job.status + " and no pick";
    p.setScript(base + "dialog OXCMDIALOG\n" + after);
    auto back = p.cad().answerJob(picked);
    if (!back.wait(10000)) return "the pick did not come back";
    return "";
}

// The column whose heading (in the rows above `below`) begins with a word.
std::string riserColumn(const SheetRows& rows, const std::vector<std::string>& words, std::size_t below = 5) {
    for (std::size_t r = 0; r < rows.size() && r + 1 < below; ++r)
        for (const auto& [col, text] : rows[r])
            for (const auto& w : words)
                if (text.rfind(w, 0) == 0) return col;
    return {};
}

// A cell's number, 0 when the row has none there.
double riserNumber(const std::map<std::string, std::string>& row, const std::string& col) {
    const auto it = row.find(col);
    return it == row.end() ? 0.0 : num::leadingNumber(it->second);
}

// The sum of a column over the data rows (from row 5).
double riserSum(const SheetRows& rows, const std::string& col) {
    double sum = 0;
    for (std::size_t r = 4; r < rows.size(); ++r) sum += riserNumber(rows[r], col);
    return sum;
}

// Lengths as the lists print them, to the centimetre (or the hundredth of a foot).
double riserRound(double v) { return std::round(v * 100) / 100; }

// Every document of the project read back, as a user reads them.
void riserCheck(const RiserCase& c, const std::map<std::string, std::string>& written, const std::string& folder,
                const std::string& where) {
    SCOPED_TRACE(where);
    for (const char* d : {"runlist", "drums", "risers", "devices", "bill", "roombook", "energy"})
        ASSERT_TRUE(written.count(d)) << d << " was not written: " << ::testing::PrintToString(written);
    const bool english = std::string(c.edition) != "DE";

    // The run list: every cable once, the feeder in its three parts, the
    // riser's part as high as the storeys it passes; no end left open.
    const SheetRows run = sheetRows(written.at("runlist"));
    const std::string runText = riserSheetText(run);
    const std::string length = riserColumn(run, {"Länge", "Length"});
    ASSERT_FALSE(length.empty()) << runText;
    const double total = riserRound(riserSum(run, length));
    EXPECT_GT(total, 0) << runText;
    int riserParts = 0;
    for (const auto& row : run)
        if (row.count("E") && row.at("E") == c.storeys[0] && row.count("H") && row.at("H") == c.storeys[2]) {
            ++riserParts;
            EXPECT_DOUBLE_EQ(riserNumber(row, length), 2 * c.storeyHeight) << runText;
        }
    EXPECT_EQ(riserParts, 1) << runText;
    EXPECT_EQ(runText.find(english ? "Not connected." : "Nicht verbunden."), std::string::npos) << runText;
    const SheetRows types = sheetRows(written.at("runlist"), 2);
    EXPECT_DOUBLE_EQ(riserRound(riserSum(types, riserColumn(types, {"Länge", "Length"}))), total)
        << riserSheetText(types);

    // The drum list, the bill of materials and the device list's lines: the
    // same length of the one cable type.
    const SheetRows drums = sheetRows(written.at("drums"));
    EXPECT_DOUBLE_EQ(riserRound(riserSum(drums, "D")), total) << riserSheetText(drums);
    const SheetRows bill = sheetRows(written.at("bill"));
    double billed = 0;
    for (const auto& row : bill)
        if (row.count("A") && row.at("A").rfind("NYM-J", 0) == 0)
            billed += riserNumber(row, riserColumn(bill, {"Menge", "Quantity"}));
    EXPECT_DOUBLE_EQ(riserRound(billed), total) << riserSheetText(bill);
    const SheetRows circuits = sheetRows(written.at("devices"), 2);
    const std::string lineLength = riserColumn(circuits, {"Länge", "Length"});
    ASSERT_FALSE(lineLength.empty()) << riserSheetText(circuits);
    EXPECT_DOUBLE_EQ(riserRound(riserSum(circuits, lineLength)), total) << riserSheetText(circuits);

    // The device list: the feeder carries what the sub-board's circuits
    // carry; each board's total counts each device once.
    const SheetRows devices = sheetRows(written.at("devices"));
    const std::string devicesText = riserSheetText(devices);
    const std::string load = riserColumn(devices, {"Anschlusswert", "Load"});
    double feeder = -1, subBoard = 0;
    bool under = false;
    int rows = 0;
    for (std::size_t r = 4; r < devices.size(); ++r) {
        const auto& row = devices[r];
        if (row.count("A")) under = row.at("A") == c.subBoard;
        if (!row.count(load)) continue;
        ++rows;
        if (row.count("B") && row.at("B") == c.feeder) feeder = riserNumber(row, load);
        if (under) subBoard += riserNumber(row, load);
    }
    EXPECT_EQ(rows, 6) << devicesText;
    EXPECT_DOUBLE_EQ(subBoard, 258) << devicesText;
    EXPECT_DOUBLE_EQ(feeder, subBoard) << devicesText;
    std::vector<double> boardTotals;
    const std::string circuitLoad = riserColumn(circuits, {"Anschlusswert", "Load"});
    for (const auto& row : circuits)
        if (row.count("B") && row.at("B") == (english ? "Total" : "Gesamt"))
            boardTotals.push_back(riserNumber(row, circuitLoad));
    EXPECT_EQ(boardTotals, (std::vector<double>{574, 258})) << riserSheetText(circuits);

    // The riser routes: a row for each section the feeder passes.
    const SheetRows risers = sheetRows(written.at("risers"));
    std::vector<std::string> sections;
    for (std::size_t r = 4; r < risers.size(); ++r)
        if (risers[r].count("A")) sections.push_back(risers[r].at("A") + " > " + risers[r].at("D"));
    EXPECT_EQ(sections, (std::vector<std::string>{std::string(c.storeys[0]) + " > " + c.storeys[1],
                                                  std::string(c.storeys[1]) + " > " + c.storeys[2]}))
        << riserSheetText(risers);
    // Their figures (count, squared diameters, weight, fire load) at the
    // decimals the list shows, in the edition's units too: no tail of a
    // conversion; each total the sum of its rows.
    std::vector<double> weights;
    for (std::size_t r = 4; r < risers.size(); ++r)
        for (const char* col : {"G", "H", "I", "J"}) {
            const auto cell = risers[r].find(col);
            if (cell == risers[r].end()) continue;
            const auto point = cell->second.find('.');
            EXPECT_TRUE(point == std::string::npos || cell->second.size() - point - 1 <= 3)
                << col << r + 1 << " " << cell->second << "\n"
                << riserSheetText(risers);
            if (std::string(col) == "I") weights.push_back(riserNumber(risers[r], col));
        }
    ASSERT_EQ(weights.size(), 4u) << riserSheetText(risers);
    EXPECT_GT(weights[0], 0) << riserSheetText(risers);
    EXPECT_DOUBLE_EQ(weights[1], weights[0]) << riserSheetText(risers);
    // Their sections as long as the run list's part in the riser.
    double risen = 0;
    for (const auto& r : tableRecords(folder + "/OXL.DBF", {"LAENGE"}, true)) risen += num::leadingNumber(r);
    EXPECT_DOUBLE_EQ(riserRound(risen), 2 * c.storeyHeight);

    // The room book: each of the eleven symbols once; the energy analysis:
    // each device once, no board.
    const SheetRows book = sheetRows(written.at("roombook"));
    std::map<std::string, int> booked;
    for (std::size_t r = 4; r < book.size(); ++r)
        if (book[r].count("C")) ++booked[book[r].at("C")];
    const auto term = [english](const char* german, const char* inEnglish) { return english ? inEnglish : german; };
    EXPECT_EQ(booked, (std::map<std::string, int>{{term("Deckenleuchte", "Ceiling light"), 3},
                                                  {term("Steckdose", "Socket outlet"), 2},
                                                  {term("Rauchmelder", "Smoke detector"), 2},
                                                  {term("Unterverteiler", "Sub-distribution board"), 2},
                                                  {term("Wanddurchbruch", "Wall opening"), 2}}))
        << riserSheetText(book);
    // The boards' loads under the heading that says so: what their circuits
    // carry, the main board's with the sub-board's on its feeder.
    const std::string bookLoad = riserColumn(book,
                                             {"Anschlusswert (Verteiler: Stromkreise)", "Load (board: its circuits)"});
    ASSERT_FALSE(bookLoad.empty()) << riserSheetText(book);
    std::map<std::string, double> boardLoads;  // by room
    for (std::size_t r = 4; r < book.size(); ++r)
        if (book[r].count("C") && book[r].at("C") == term("Unterverteiler", "Sub-distribution board"))
            boardLoads[book[r].count("A") ? book[r].at("A") : ""] = riserNumber(book[r], bookLoad);
    EXPECT_EQ(boardLoads, (std::map<std::string, double>{{"1.01", 574}, {"2.01", 258}})) << riserSheetText(book);
    const SheetRows energy = sheetRows(written.at("energy"));
    const std::string energyTotal = riserColumn(energy, {"Gesamtlast", "Total load"});
    double analysed = -1;
    for (const auto& row : energy)
        if (row.count("A") && row.at("A") == "TOTAL") analysed = riserNumber(row, energyTotal);
    EXPECT_DOUBLE_EQ(analysed, 574) << riserSheetText(energy);
}

TEST_P(ProgramNewcomerRiser, FeederOverTheRiserAndEveryDocumentAgrees) {
    const RiserCase c = GetParam();
    // Installed in a folder whose name holds an umlaut and a blank.
    Program p(editionRun("newcomer riser Ölmühle", c.edition), c.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    if (*c.locale) p.setLocale(c.locale);
    const NewProject project = newProject(p, "Meier Office");
    const std::string base = project.script +
                             "dialog DGNREGDIALOG\n  press PBOK\ndialog OXISETTINGSDIALOG\n  press PBOK\n";
    p.setScript(base);
    for (const char* f : {"OXIDB.IPC", "OXICAD.IPC"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);

    // The two drawings registered and set up, as README says.
    const cadsim::ProjectSync down{project.folder, "EG", "IN"}, up{project.folder, "OG2", "IN"};
    for (const auto* at : {&down, &up}) {
        std::ofstream(project.folder + "/" + at->file + ".dwg", std::ios::binary) << "AC1032";
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {at->file, project.folder}));
        ASSERT_TRUE(p.service(786)) << dump(p);
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, *at));
        ASSERT_TRUE(p.service(703)) << dump(p);
    }
    ASSERT_EQ(tableRecords(project.folder + "/PLAN_LIS.DBF", {"ART", "NR", "FNAME"}, true),
              (std::vector<std::string>{"IN|1|EG", "IN|2|OG2"}))
        << dump(p);

    // The building: two storeys, two rooms downstairs and one upstairs.
    p.setScript(base + buildingcase::bmExplorerScript("") +
                "dialog OSYSTEMDIALOG\n  press PBNEW\n  set TVOSYSTEM \"[ 1]  B1\"\n  press PBNEW\n"
                "  set TVOSYSTEM \"[ 1. 1]  S1\"\n  press PBNEW\n  set TVOSYSTEM \"[ 1. 1]  S1\"\n  press PBNEW\n"
                "  set TVOSYSTEM \"[ 1]  B1\"\n  press PBNEW\n  set TVOSYSTEM \"[ 1. 2]  S2\"\n  press PBNEW\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n  set SLEDESCR B1\n  press PBOK\n  next\n  set SLEDESCR S1\n"
                "  set SLESHORTCUT 3\n  press PBOK\n  next\n  set SLEDESCR S2\n  set SLESHORTCUT 3\n  press PBOK\n"
                "dialog OXBMNEWUDADIALOG\n  set SLEDESCR 1.01\n  set SLESHORTCUT R1\n  press PBOK\n  next\n"
                "  set SLEDESCR 1.02\n  set SLESHORTCUT R2\n  press PBOK\n  next\n"
                "  set SLEDESCR 2.01\n  set SLESHORTCUT R3\n  press PBOK\n");
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p, down)) << dump(p);
    const auto rooms = tableRecords(project.folder + "/OXOBS.DBF", {"OZ"}, true);
    ASSERT_EQ(rooms.size(), 6u) << ::testing::PrintToString(rooms) << dump(p);

    // The riser structure: one shaft through three storeys, a raceway on each.
    std::vector<cablecase::CcItem> risers;
    for (int s = 0; s < 3; ++s) {
        const std::string storey = "0" + std::to_string(s + 1);
        risers.push_back({storey, c.storeys[s], fmt::format("{:g}", c.storeyHeight)});
        risers.push_back({storey + "01", c.shaft});
        // Each storey's raceway by a name of its own, as the user picks it from the list.
        risers.push_back({storey + "0101", c.raceway + std::string(" ") + std::to_string(s + 1)});
    }
    ASSERT_EQ(riserCabling(p, base + cablecase::ccExplorerScript(risers, true), down,
                           "  press PBLINKDEF\n  press PBCLOSE\n", {}, ""),
              "")
        << dump(p);
    EXPECT_EQ(tableRecords(project.folder + "/CMLINKS.DBF", {"OZ"}, true).size(), 9u) << dump(p);

    // The cabling: the main board with its lights, sockets and the feeder,
    // the sub-board with its lights and sockets.
    const std::vector<cablecase::CcItem> cabling = {
        {"01", c.mainBoard}, {"0101", c.lightsDown}, {"0102", c.socketsDown}, {"0103", c.feeder},
        {"02", c.subBoard},  {"0201", c.lightsUp},   {"0202", c.socketsUp}};
    ASSERT_EQ(riserCabling(p, base + cablecase::ccExplorerScript(cabling, true), down,
                           "  press PBSTRUCT\n  press PBCLOSE\n", {}, ""),
              "")
        << dump(p);
    EXPECT_EQ(tableRecords(project.folder + "/CMSTRUCT.DBF", {"OZ"}, true).size(), 7u) << dump(p);

    // The devices as the CAD side places them; then, through their
    // properties (708), each board its designation in the cabling and each
    // transition of the shaft its raceway, which the CAD side stores (995).
    const bool us = std::string(c.edition) == "US";
    const auto at = [us](double x, double y) {
        const double k = us ? 1 / 0.3048 : 1.0;
        return fmt::format("{:.6f},{:.6f},0", x * k, y * k);
    };
    struct Device {
        const char* handle;
        const char* symbol;
        double x, y;
        const char* room;
        const char* code = "";  // the property page: 021 a board's designation, 023 a transition's raceway
        const char* item = "";
    };
    const std::vector<Device> downstairs = {{"5C0", "00204010001", 1, 5, "010101", "021", "01001"},
                                            {"5T0", "00203010001", 1, 1, "010101", "023", "010101"},
                                            {"5A0", "00201010001", 3, 3, "010101"},
                                            {"5A1", "00201010001", 6, 3, "010101"},
                                            {"5S0", "00202010001", 9, 1, "010102"},
                                            {"5D0", "00205010001", 9, 4, "010102"}};
    const std::vector<Device> upstairs = {{"6C0", "00204010001", 1, 5, "010201", "021", "01002"},
                                          {"6T0", "00203010001", 1, 1, "010201", "023", "030101"},
                                          {"6A0", "00201010001", 4, 3, "010201"},
                                          {"6S0", "00202010001", 7, 1, "010201"},
                                          {"6D0", "00205010001", 7, 4, "010201"}};
    for (const auto& [drawing, devices] : {std::pair{&down, &downstairs}, std::pair{&up, &upstairs}}) {
        std::vector<cadsim::ObjectProperties> placed;
        for (const Device& d : *devices)
            placed.push_back(
                {{1, "oxISym"}, {2, d.handle}, {3, d.symbol}, {5, at(d.x, d.y)}, {8, d.room}, {9, at(d.x, d.y)}});
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", placed));
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, *drawing));
        ASSERT_TRUE(p.service(995)) << dump(p);
        for (std::size_t k = 0; k < devices->size(); ++k) {
            const Device& d = (*devices)[k];
            if (!*d.code) continue;
            const std::string page = std::string(d.code) == "021" ? "  set SLEUVBEZ " + std::string(d.item) + "\n"
                                                                  : "  set TVLINKS " + std::string(d.item) + "\n";
            p.setScript(base + "dialog OXPROPDIALOG\n" + page + "  press PBOK\n");
            ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {placed[k]}));
            ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {d.code}, *drawing));
            ASSERT_TRUE(p.service(708)) << dump(p);
            ASSERT_EQ(p.cad().readAnswer().status, "JOB") << d.handle << dump(p);
            // The CAD side takes what the program wrote into its object and stores it.
            const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
            ASSERT_TRUE(written && written->size() == 1) << d.handle << dump(p);
            for (const auto& property : written->front()) {
                auto& o = placed[k];
                const auto same = std::find_if(o.begin(), o.end(),
                                               [&](const auto& t) { return t.first == property.first; });
                if (same == o.end())
                    o.push_back(property);
                else
                    same->second = property.second;
            }
            ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {placed[k]}));
            ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, *drawing));
            ASSERT_TRUE(p.service(995)) << dump(p);
        }
    }

    // Downstairs: the lights, the sockets and the feeder to the shaft, which
    // goes on at the top storey's raceway.
    const std::string newCable = "  press PBCNEW\n  press PBCLLINE\n";
    const std::string props = "dialog OXCMCABLEPROPSDIALOG\n  press PBOK\n";
    for (const auto& [line, picked] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"0101", {"5C0", "5A0", "5A1"}}, {"0102", {"5C0", "5S0"}}, {"0201", {"6C0", "6A0"}}}) {
        const auto* drawing = line == "0201" ? &up : &down;
        ASSERT_EQ(riserCabling(p, base + props, *drawing, "  set TVSYSTEM " + line + "\n" + newCable, picked,
                               "  press PBCLOSE\n"),
                  "")
            << line << dump(p);
    }
    ASSERT_EQ(riserCabling(p,
                           base + props + "dialog OXCMLINKDIALOG\n  set LBLEVELS " + scriptWord(c.storeys[2]) +
                               "\n  press PBOK\n",
                           down, "  set TVSYSTEM 0103\n" + newCable, {"5C0", "5T0"},
                           "  set LVCL " + scriptWord(p.uiText("NACH")) + "\n  press PBLINKCONNECT\n  press PBCLOSE\n"),
              "")
        << dump(p);
    // Upstairs the feeder goes on from the shaft to the sub-board: the
    // continuation has no length until its far end is connected, then its own.
    p.shownFromHere();
    ASSERT_EQ(riserCabling(p, base + props, up, "  set TVSYSTEM 0103\n  press PBLINKAUTO\n  show LVC\n  press PBCLTO\n",
                           {"6C0"}, "  show LVC\n  show LVCL\n  press PBCLOSE\n"),
              "")
        << dump(p);
    std::vector<std::string> continuation;
    for (const auto& s : p.shown("control"))
        if (s.size() > 3 && s[1] == "OXCMDIALOG") continuation.push_back(unescape(s[3]));
    ASSERT_EQ(continuation.size(), 3u) << dump(p);
    const std::string cable = std::string(c.feeder) + "-001;NYM-J;3x1,5;" + p.uiText("ohne Verlegungsart") + ";";
    EXPECT_EQ(continuation[0], cable + (us ? "0:0" : "0.00") + ";") << dump(p);
    EXPECT_NE(continuation[1], continuation[0]) << dump(p);
    EXPECT_EQ(continuation[2], ";" + p.dataText("Wanddurchbruch") + ";2.01;;" + p.uiText("VON") + "|;" +
                                   p.dataText("Unterverteiler") + ";2.01;;" + p.uiText("NACH"))
        << dump(p);
    ASSERT_EQ(
        riserCabling(p, base + props, up, "  set TVSYSTEM 0202\n" + newCable, {"6C0", "6S0"}, "  press PBCLOSE\n"), "")
        << dump(p);

    // The documents, each as its output dialog writes it.
    const auto documents = [&](const std::string& folder, const cadsim::ProjectSync& at) {
        std::map<std::string, std::string> written;  // by document: the workbook
        p.setScript(base + "file " + scriptWord(folder + "/EG.TDB") + "\nfile " + scriptWord(folder + "/OG2.TDB") +
                    "\ndialog OXMDIALOG\n  press PBADD\n  press PBADD\n  press PBCLOSE\n");
        if (!(p.cad().writeRequest("CALL_INITIAL", {}, at) && p.service(785))) return written;
        const std::string roomBook = "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\n";
        const std::string runList = "dialog OXMKABZLDIALOG\n  press PBOK\n";
        const bool english = std::string(c.edition) != "DE";
        const struct {
            const char* document;
            const char* button;
            std::string dialogs;
            const char* report;  // the output dialog's entry
        } outputs[] = {{"runlist", "PBKABZL", runList, english ? "Cable run list" : "Kabelzugliste"},
                       {"drums", "PBKABZL", runList, english ? "Cable drum list" : "Kabeltrommelliste"},
                       {"risers", "PBLINKS", "dialog OSYSTEMPICKSYSTEMDIALOG\n  press PBOK\n", ""},
                       {"devices", "PBGL", runList, english ? "Device list" : "Geräteliste"},
                       {"bill", "PBSTKL", "", english ? "Bill of materials" : "Stückliste"},
                       {"roombook", "PBRB", roomBook, ""},
                       {"energy", "PBEA", roomBook + "dialog OXEAPRINTDIALOG\n  press PBOK\n", ""}};
        for (const auto& o : outputs) {
            const auto before = workbooksBelow(folder);
            const std::string pick = *o.report ? "  set LBREPS " + scriptWord(o.report) + "\n" : std::string();
            p.setScript(base + o.dialogs + "box 6\nbox 1 .xlsx\ndialog OXREPORTSDIALOG\n" + pick +
                        "  press PBOK\ndialog OXMDIALOG\n  press " + o.button + "\n" +
                        (std::string(o.button) == "PBEA" ? "  press PBCLOSE\n" : ""));
            if (!(p.cad().writeRequest("CALL_INITIAL", {}, at) && p.service(785, 60000))) continue;
            for (const auto& w : workbooksBelow(folder))
                if (!before.count(w)) written[o.document] = w;
        }
        return written;
    };
    const auto written = documents(project.folder, down);
    ASSERT_NO_FATAL_FAILURE(riserCheck(c, written, project.folder, "in the project"));
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    // The English editions' panel schedule of the user's own boards: the
    // sub-board's sheet lists its two lines, their loads adding up to what its
    // feeder carries (258 W; the UK schedule in kW).
    if (std::string(c.edition) != "DE") {
        const bool us = std::string(c.edition) == "US";
        const std::string book = project.folder + "/Panel_Schedule.xlsx";
        std::filesystem::remove(book);
        p.setScript(base +
                    "dialog OXMDIALOG\n  press PBGL_BSF\n  press PBCLOSE\n"
                    "dialog PANELSELECTDIALOG\n  set CBSYSTEM \"Installation bus\"\n  show LVPANELS\n  set LVPANELS " +
                    scriptWord(c.subBoard) +
                    "\n  press PBOK\n"
                    "dialog PANELPRINTOPTIONSDIALOG\n  press PBOK\nbox 1 .xlsx\nfile " +
                    scriptWord(p.layout().data() + "/METADATA/US42.PSF") + "\n");
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, down));
        ASSERT_TRUE(p.service(785, 60000)) << dump(p);
        std::string boards;
        for (const auto& s : p.shown("control"))
            if (s.size() > 3 && s[1] == "PANELSELECTDIALOG" && s[2] == "LVPANELS") boards = unescape(s[3]);
        EXPECT_NE(boards.find(c.mainBoard), std::string::npos) << boards;
        EXPECT_NE(boards.find(c.subBoard), std::string::npos) << boards;
        ASSERT_TRUE(std::filesystem::exists(book)) << dump(p);
        office::Workbook schedule;
        ASSERT_TRUE(schedule.load(book));
        std::string sheetName = c.subBoard;
        std::replace(sheetName.begin(), sheetName.end(), '-', '_');
        int sheet = 0;
        std::string sheets;
        for (int i = 1; i <= schedule.sheetCount(); ++i) {
            sheets += " [" + schedule.sheetName(i) + "]";
            if (schedule.sheetName(i) == sheetName) sheet = i;
        }
        ASSERT_NE(sheet, 0) << book << sheets << "\n" << boards;
        const SheetRows rows = sheetRows(book, sheet);
        // The load columns of both halves, by their heading.
        std::set<std::string> loadColumns;
        for (const auto& row : rows)
            for (const auto& [col, text] : row)
                if (text.rfind("Load", 0) == 0) loadColumns.insert(col);
        ASSERT_FALSE(loadColumns.empty()) << riserSheetText(rows);
        double load = 0;
        int lines = 0;
        for (const auto& row : rows) {
            bool ours = false;
            for (const auto& [col, text] : row)
                if (text == c.lightsUp || text == c.socketsUp) ours = true, ++lines;
            if (ours)
                for (const auto& col : loadColumns) load += riserNumber(row, col);
        }
        EXPECT_EQ(lines, 2) << riserSheetText(rows);
        EXPECT_NEAR(load, us ? 258.0 : 0.258, us ? 0.01 : 0.011) << riserSheetText(rows);
        EXPECT_EQ(germanWordsIn(riserSheetText(rows)), std::vector<std::string>{}) << riserSheetText(rows);
    }

    // The project copied to another folder and opened there: its lists and
    // documents as they were.
    // Its folder named in the user's language, with an umlaut all the same.
    const std::string copy = p.layout().home() +
                             (std::string(c.edition) == "DE" ? "/Kopie Müller Büro" : "/Copy Müller Office");
    std::filesystem::copy(project.folder, copy, std::filesystem::copy_options::recursive);
    for (const auto& w : workbooksBelow(copy)) std::filesystem::remove(w);
    p.shownFromHere();
    const auto again = documents(copy, cadsim::ProjectSync{copy, "EG", "IN"});
    ASSERT_NO_FATAL_FAILURE(riserCheck(c, again, copy, "in its copy"));
    for (const auto& [document, book] : written) {
        ASSERT_TRUE(again.count(document)) << document;
        EXPECT_EQ(std::filesystem::path(again.at(document)).filename(), std::filesystem::path(book).filename());
        for (int sheet : {1, 2})
            EXPECT_EQ(riserSheetText(sheetRows(again.at(document), sheet)), riserSheetText(sheetRows(book, sheet)))
                << document << " sheet " << sheet;
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramNewcomerRiser,
                         ::testing::Values(RiserCase{"DE",
                                                     "UV-1",
                                                     "UV-2",
                                                     "Licht EG",
                                                     "Steckdosen EG",
                                                     "Zuleitung UV-2",
                                                     "Licht OG",
                                                     "Steckdosen OG",
                                                     {"Erdgeschoss", "1. Obergeschoss", "2. Obergeschoss"},
                                                     "Schacht 1",
                                                     "Steigetrasse",
                                                     3,
                                                     "de_DE.UTF-8"},
                                           RiserCase{"UK",
                                                     "DB-1",
                                                     "DB-2",
                                                     "Lights GF",
                                                     "Sockets GF",
                                                     "Feeder DB-2",
                                                     "Lights UF",
                                                     "Sockets UF",
                                                     {"Ground floor", "First floor", "Second floor"},
                                                     "Shaft 1",
                                                     "Riser tray",
                                                     3,
                                                     ""},
                                           RiserCase{"US",
                                                     "LP-1",
                                                     "LP-2",
                                                     "Lights L1",
                                                     "Receptacles L1",
                                                     "Feeder LP-2",
                                                     "Lights L3",
                                                     "Receptacles L3",
                                                     {"Level 1", "Level 2", "Level 3"},
                                                     "Shaft 1",
                                                     "Riser tray",
                                                     10,
                                                     "de_DE.UTF-8"}),
                         [](const ::testing::TestParamInfo<RiserCase>& i) { return std::string(i.param.edition); });

}  // namespace
}  // namespace tamo::harness

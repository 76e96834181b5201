// The demo tour's read-back across documents (tests/program/checkacross.py)
// on small workbooks: each check fails on the fault a user would meet.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/office/xlsx.h"
#include "tests/program/demotour.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

// Returns the exit code with the output, because findings() has to tell a script that failed from
// one that ran and reported nothing. The interpreter is named by its absolute path, so PATH plays
// no part in which one runs.
std::pair<int, std::string> runPython(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/python3"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ToolRun run = runTool(argv);
    return {run.exitCode(), run.output};
}

using Cells = std::vector<std::pair<std::string, std::string>>;  // "A5": text or number

// Writes the cells to whichever sheet is selected in the workbook and stops at the first cell that
// fails. Cells written before the failure stay, so a caller has to give up the whole workbook on
// false.
bool sheet(office::Workbook& wb, const Cells& cells) {
    office::CellFormat number;
    // Shared by all numeric cells; text cells are set without a format.
    number.numberFormat = "0.00";
    for (const auto& [at, v] : cells) {
        // The column is one letter and everything after it is the row: "M5" gives "M" and 5. An
        // address such as "AA5" would make std::stol throw on "A5", so the data has to stay within
        // columns A to Z.
        const std::string col(1, at[0]);
        const long row = std::stol(at.substr(1));
        // Digits and dots alone make a number: "58" and "18.55" are numbers, while "NYM-J 3x1,5"
        // and "UV-EG" are text. An empty value is text too, which lets a case blank a cell with
        // "". A negative figure would also be written as text.
        const bool isNumber = !v.empty() && v.find_first_not_of("0123456789.") == std::string::npos;
        if (!(isNumber ? wb.setCell(col, row, v, number) : wb.setCell(col, row, v))) return false;
    }
    return true;
}

// Builds a workbook of one sheet, or of two when name2 is given; with an empty name2 the cells in
// second are ignored. False from any step means the file can't be used.
bool book(const std::string& path, const Cells& first, const Cells& second = {}, const std::string& name2 = "") {
    office::Workbook wb;
    if (!wb.open(office::emptyWorkbook("Sheet1")) || !sheet(wb, first)) return false;
    if (!name2.empty()) {
        // The second sheet is made by copying the first, then selected, since sheet() takes no
        // sheet argument and would otherwise write over the first one again.
        if (wb.copySheet(1, name2) <= 0 || !wb.selectSheet(2)) return false;
        // The copy still holds the first sheet's cells. Without clearing them, the run list's M5
        // to M7, for example, would remain on the "Cable types" sheet, which fills columns A and B
        // alone.
        wb.clearRange(1, "Z", 40);
        if (!sheet(wb, second)) return false;
    }
    return wb.save(path);
}

// The demo's figures as a good set of documents shows them.
const Cells kRunList = {
    {"A3", "Board"},       {"B3", "Line"},           {"C3", "Cable no."},          {"D3", "Cable"},
    {"M3", "Length"},      {"A5", "UV-EG"},          {"B5", "Lighting GF"},        {"C5", "Lighting GF-001"},
    {"D5", "NYM-J 3x1,5"}, {"M5", "18.55"},          {"C6", "Lighting GF-002"},    {"D6", "NYM-J 3x1,5"},
    {"M6", "33.73"},       {"B7", "Feeder DB-GF.1"}, {"C7", "Feeder DB-GF.1-001"}, {"D7", "NYM-J 5x2,5"},
    {"M7", "12.00"}};
// B5 is the sum of the two NYM-J 3x1,5 cables in kRunList: 18.55 + 33.73 = 52.28. Change one of
// these figures and the others must follow, here and in kBom, kCircuits and kScreen.
const Cells kCableTypes = {{"A3", "Cable"}, {"B3", "Length"}, {"A5", "NYM-J 3x1,5"}, {"B5", "52.28"}};
// E5 counts the two ceiling lights of kDevices, and E7 repeats the cable total of 52.28.
const Cells kBom = {{"A3", "Description"}, {"E3", "Quantity"},    {"A5", "Ceiling light"},
                    {"E5", "2"},           {"A7", "NYM-J 3x1,5"}, {"E7", "52.28"}};
// A feeder of a sub-board stands on its own line in the device list, with
// the sub-board's load; the room book lists the sub-board on that feeder.
const Cells kDevices = {
    {"A3", "Board"},     {"B3", "Line"},          {"F3", "Location"}, {"G3", "Symbol"},         {"H3", "Load"},
    {"A5", "UV-EG"},     {"B5", "Lighting GF"},   {"F5", "Office 1"}, {"G5", "Ceiling light"},  {"H5", "58"},
    {"F6", "Office 2"},  {"G6", "Ceiling light"}, {"H6", "58"},       {"B8", "Feeder DB-GF.1"}, {"F8", "Office 1"},
    {"G8", "Sub-board"}, {"H8", "2000"}};
// E5 is the load of both lights, 58 + 58 = 116; H6 is the line's whole cable length and J6 the
// length of its first cable. Loads stand twice, in E5 and E6 and again in E8 and E9, so a case
// that changes a feeder's load sets both cells.
const Cells kCircuits = {{"A3", "Board"},         {"B3", "Line"},
                         {"C3", "Symbol"},        {"D3", "Quantity"},
                         {"E3", "Load"},          {"H3", "Length"},
                         {"I3", "Cable"},         {"J3", "Cable length"},
                         {"A5", "UV-EG"},         {"B5", "Lighting GF"},
                         {"C5", "Ceiling light"}, {"D5", "2"},
                         {"E5", "116"},           {"E6", "116"},
                         {"H6", "52.28"},         {"I6", "NYM-J 3x1,5"},
                         {"J6", "18.55"},         {"B8", "Feeder DB-GF.1"},
                         {"C8", "Sub-board"},     {"D8", "1"},
                         {"E8", "2000"},          {"E9", "2000"}};
// Rows 5 and 6 are the lights of kDevices with the same room, line and load. The sub-board in row
// 7 has its feeder as line and no load cell.
const Cells kRooms = {
    {"A3", "Room"},     {"B3", "Room name"}, {"C3", "Device"},        {"D3", "Line"},          {"F3", "Load"},
    {"A5", "Office 1"}, {"B5", "Office"},    {"C5", "Ceiling light"}, {"D5", "Lighting GF"},   {"F5", "58"},
    {"A6", "Office 2"}, {"B6", "Office"},    {"C6", "Ceiling light"}, {"D6", "Lighting GF"},   {"F6", "58"},
    {"A7", "Office 1"}, {"B7", "Office"},    {"C7", "Sub-board"},     {"D7", "Feeder DB-GF.1"}};
// The energy analysis of those rooms: each device once, the sub-board none.
const Cells kEnergy = {{"A4", "Room"},     {"B4", "Short name"}, {"G4", "Total load, no boards [W]"},
                       {"A5", "Office 1"}, {"G5", "58"},         {"A6", "Office 2"},
                       {"G6", "58"},       {"A8", "TOTAL"},      {"G8", "116"}};
// The building table beside the documents: the two offices with their short name.
bool building(const std::string& path) {
    dbf::Table t;
    // Field entries give name, type, width and decimals.
    if (!t.create(path, {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 35, 0}, {"SHORTCUT", 'C', 35, 0}}, dbf::Share::Exclusive))
        return false;
    // DESCR has to equal the room in column A of kRooms, and SHORTCUT the room name in column B,
    // for the good set to agree. The record is appended before its fields are put and committed
    // before the next one; the && chain stops at the first step that fails.
    for (const auto& [oz, descr] : {std::pair{"001010202", "Office 1"}, std::pair{"001010203", "Office 2"}})
        if (!(t.appendBlank() && t.putString("OZ", oz) && t.putString("DESCR", descr) &&
              t.putString("SHORTCUT", "Office") && t.commit()))
            return false;
    return true;
}
// The single-pole board table beside the documents: a board whose circuit 3
// couples its busbar, the busbar, and the sub-board its circuit 2 feeds.
struct BoardCircuit {
    // The board's key padded with blanks to seven characters, then the circuit number in four
    // digits: "00101  0001" is circuit 1 of board "00101". The padding is part of the value.
    std::string oz;
    int number;
    // Phases are run together here, "L1L2L3", where the board screen separates them with commas,
    // "L1,L2,L3". The findings quote both sides in the run-together form.
    std::string phase;
    double kw;
    // Key of the busbar this circuit couples, in the unpadded form, "00101"; empty for a circuit
    // that couples none.
    std::string busbar;
};
// The cases reach into this list by position: [2] is the coupling and [5] is circuit 2 of board
// "003", so new circuits belong at the end. The figures hang together: the coupling's 0.5 kW is
// the busbar's one circuit, and circuit 2's 2.0 kW is the 1.2 + 0.8 of board "003".
const std::vector<BoardCircuit> kBoardCircuits = {
    {"001    0001", 1, "L1", 1.5, ""},          {"001    0002", 2, "L1L2L3", 2.0, ""},
    {"001    0003", 3, "L1L2L3", 0.5, "00101"}, {"00101  0001", 1, "L3", 0.5, ""},
    {"003    0001", 1, "L2", 1.2, ""},          {"003    0002", 2, "L3", 0.8, ""}};
// Writes two tables under fixed names into dir: the boards with their descriptions, and the
// circuits passed in. The boards are the same in every case; a case varies the circuits.
bool boardTable(const std::string& dir, const std::vector<BoardCircuit>& circuits) {
    dbf::Table s;
    if (!s.create(dir + "/UVSTRUCT1P.DBF", {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 35, 0}}, dbf::Share::Exclusive))
        return false;
    // The keys here carry "001" in front of the board key used in the circuits: "001003" is the
    // board whose circuits start with "003". The descriptions must match the names in
    // kBoardScreen, where the busbar's name is followed by " | SS1".
    for (const auto& [oz, descr] : {std::pair{"001001", "DB-GF Ground floor"}, std::pair{"00100101", "SS 1 General"},
                                    std::pair{"001003", "DB-GF.1 Entrance hall"}})
        if (!(s.appendBlank() && s.putString("OZ", oz) && s.putString("DESCR", descr) && s.commit())) return false;
    dbf::Table t;
    if (!t.create(dir + "/UVDATA1P.DBF",
                  {{"OBOZ1", 'C', 20, 0},
                   {"OBOZ3", 'C', 20, 0},
                   {"STRKRNR", 'N', 4, 0},
                   {"PHASE", 'C', 10, 0},
                   {"KW", 'N', 7, 2},
                   {"GLF", 'N', 4, 2}},
                  dbf::Share::Exclusive))
        return false;
    // One record for each circuit, in list order. GLF is 1 throughout, and no case varies it.
    for (const BoardCircuit& c : circuits)
        if (!(t.appendBlank() && t.putString("OBOZ1", c.oz) && t.putString("OBOZ3", c.busbar) &&
              t.putNumber("STRKRNR", c.number) && t.putString("PHASE", c.phase) && t.putNumber("KW", c.kw) &&
              t.putNumber("GLF", 1) && t.commit()))
            return false;
    return true;
}
// What the board manager showed of each board: its circuits, the sum of the last.
const std::string kBoardScreen =
    "board\tDB-GF Ground floor\ncircuits\t;1;L1;LS1;1.50|;2;L1,L2,L3;LS1;2.00|;3;L1,L2,L3;K1;0.50\nsum\t0.50\n"
    "board\tSS 1 General | SS1\ncircuits\t;1;L3;LS1;0.50\nsum\t0.50\n"
    "board\tDB-GF.1 Entrance hall\ncircuits\t;1;L2;LS1;1.20|;2;L3;LS1;0.80\nsum\t0.80\n";

// Tabs part the kind of a line from its content, "|" parts rows and ";" parts fields. The figures
// repeat the workbooks: 2 lights, 52.28 of cable, 58 + 58 = 116.00 load. Cases edit this text by
// replacing the first match of a figure, so a new line that holds the same figure earlier would
// shift the fault elsewhere.
const std::string kScreen =
    "line\tLighting GF\ninfo\t;Consumers:;2;|;Length [m]:;52.28;|;Load :;116.00;\n"
    "cables\tLighting GF-001;NYM-J;3x1,5;Surface;18.55;X|Lighting GF-002;NYM-J;3x1,5;Surface;33.73;X\n";

// Works on a copy, so the good set stays intact and calls can be nested to change several cells.
// It changes cells that are already listed; an address not in the list is ignored silently, and a
// case relying on it would carry no fault. New cells have to be appended instead.
Cells with(Cells cells, const std::string& at, const std::string& value) {
    for (auto& c : cells)
        if (c.first == at) c.second = value;
    return cells;
}

// A default-constructed set is the good one. Each case changes a copy, so what is reported comes
// from that case's change.
struct Documents {
    Cells runList = kRunList, cableTypes = kCableTypes, bom = kBom, devices = kDevices, circuits = kCircuits,
          rooms = kRooms, energy = kEnergy;
    std::string screen = kScreen, boardScreen = kBoardScreen;
    std::vector<BoardCircuit> boardCircuits = kBoardCircuits;
};

// The checks across documents alone, as the read-back calls them, printing
// their findings as the read-back does: the whole read-back (also its print
// of every workbook through LibreOffice) runs once, in the first case.
const char* const kAcrossDriver = R"PY(import os, sys
import checkacross
documents = [tuple(line.rstrip('\n').split('\t', 1)) for line in open(sys.argv[2], encoding='utf-8') if line.strip()]
def problem(path, text):
    print('problem\t%s\t%s' % (os.path.basename(path), text.replace('\n', ' ').replace('\t', ' ')))
checkacross.check(documents, sys.argv[1], problem)
)PY";

// AcrossOnly runs the small driver above, Whole the complete read-back script; findings() filters
// the output of both in the same way.
enum class ReadBack { AcrossOnly, Whole };

// The read-back's findings on these documents.
std::string findings(const Documents& d, ReadBack run = ReadBack::AcrossOnly) {
    testsupport::TempFolder dir("acrosscheck");
    // A failure to write returns text rather than "", so the good set can't pass by mistake and a
    // fault case shows the reason in its message.
    if (!book(dir.file("Run.xlsx"), d.runList, d.cableTypes, "Cable types") || !book(dir.file("Bom.xlsx"), d.bom) ||
        !book(dir.file("Devices.xlsx"), d.devices, d.circuits, "Circuits") || !book(dir.file("Rooms.xlsx"), d.rooms) ||
        !book(dir.file("Energy.xlsx"), d.energy) || !building(dir.file("OXOBS.DBF")) ||
        !boardTable(dir.path().string(), d.boardCircuits))
        return "cannot write the workbooks";
    testsupport::writeAll(dir.file("screen.txt"), d.screen);
    testsupport::writeAll(dir.file("boards.txt"), d.boardScreen);
    testsupport::writeAll(dir.file("check.py"), tour::kCheckDocumentsScript);
    // The driver and the module go into the same folder because Python looks for imports in the
    // folder of the script it runs; "import checkacross" depends on the file name given here.
    testsupport::writeAll(dir.file("checkacross.py"), tour::kCheckAcrossScript);
    testsupport::writeAll(dir.file("across.py"), kAcrossDriver);
    // One document to a line: its kind, a tab, its path. The driver splits at the first tab. The
    // building and board tables are not listed, so they have to lie in the same folder as the
    // documents.
    testsupport::writeAll(dir.file("manifest.txt"),
                          "Cable run list\t" + dir.file("Run.xlsx") + "\nBill of materials\t" + dir.file("Bom.xlsx") +
                              "\nDevice list\t" + dir.file("Devices.xlsx") + "\nRoom book\t" + dir.file("Rooms.xlsx") +
                              "\nEnergy Analysis\t" + dir.file("Energy.xlsx") + "\nCable manager\t" +
                              dir.file("screen.txt") + "\nBoard manager\t" + dir.file("boards.txt") + "\n");
    // The two scripts take different arguments: the complete one also gets an output path between
    // the language and the manifest. The driver reads the language as argv[1] and the manifest as
    // argv[2].
    const auto [status, out] = run == ReadBack::Whole
                                   ? runPython({dir.file("check.py"), "UK", dir.file("out"), dir.file("manifest.txt")})
                                   : runPython({dir.file("across.py"), "UK", dir.file("manifest.txt")});
    // Checked before filtering: a script that broke off prints no "problem" line, and the filter
    // would turn that into "", the result of a good set. It also means that both scripts must exit
    // with 0 when they have findings.
    if (status != 0) return "the read-back did not run: " + out;
    // Only what the checks across documents find.
    std::string across;
    for (std::size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        // A last line without a newline is still read; at then becomes out.size() + 1 and the loop
        // ends.
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        // The complete read-back can report other problems too, so a line is kept if it starts
        // with "problem" and a tab and contains one of these phrases. A check across documents
        // whose wording has none of them would be dropped here, so a new wording needs its phrase
        // added.
        for (const char* mark :
             {"the cable run list", "the device list", "the cable manager", "the building table", "the board table",
              "the board manager", "its sub-board", "the busbar", "its board's lines"})
            if (line.rfind("problem\t", 0) == 0 && line.find(mark) != std::string::npos) {
                across += line + "\n";
                // A finding often names two documents, such as the cable manager and the cable run
                // list; without the break it would be added once for each phrase.
                break;
            }
    }
    return across;
}

// First shows that the good set gives no finding, then that each single fault gives the expected
// one. The expected text is matched as a part of the output, so a fault may cause further findings
// without failing its case.
TEST(ProgramDemoTourReadBack, ReadBackCatchesWhatAUserWouldMeetAcrossDocuments) {
    EXPECT_EQ(findings(Documents{}), "");
    const struct Case {
        const char* fault;
        Documents documents;
        const char* finding;
    } cases[] = {
        {"a cable type's total differs between the bill of materials and the cable run list",
         [] {
             Documents d;
             // The cell holds 52.3, which the finding prints with two decimals as 52.30, against
             // 18.55 + 33.73 = 52.28 in the run list.
             d.bom = with(kBom, "E7", "52.3");
             return d;
         }(),
         "problem\tBom.xlsx\tholds 52.30 m of NYM-J 3x1,5, the cable run list Run.xlsx 52.28"},
        {"a cable's length differs between the cable manager and the cable run list",
         [] {
             Documents d;
             d.screen.replace(d.screen.find("18.55"), 5, "18.54");
             return d;
         }(),
         "the cable manager shows the cable 'Lighting GF-001' 18.54 long, the cable run list 18.55"},
        {"a line's first cable differs between the device list and the cable run list",
         [] {
             Documents d;
             // J6 is the first cable's length; the line's total in H6 stays at 52.28, so the two
             // checks on this row are tested apart.
             d.circuits = with(kCircuits, "J6", "18.54");
             return d;
         }(),
         "gives the first cable of the line 'Lighting GF' 18.54, the cable run list Run.xlsx 18.55"},
        {"a line's length differs between the device list and the cable run list",
         [] {
             Documents d;
             d.circuits = with(kCircuits, "H6", "52.27");
             return d;
         }(),
         "gives the line 'Lighting GF' 52.27 of cable, the cable run list Run.xlsx 52.28"},
        {"a light's line differs between the room book and the device list",
         [] {
             Documents d;
             d.rooms = with(kRooms, "D6", "");
             return d;
         }(),
         "problem\tRooms.xlsx\tshows 1 'Ceiling light' in 'Office 2' on the line(s) '', the device list"},
        {"the room book gives a sub-board no line where the device list puts it on its feeder",
         [] {
             Documents d;
             d.rooms = with(kRooms, "D7", "");
             return d;
         }(),
         "problem\tRooms.xlsx\tshows 1 'Sub-board' in 'Office 1' on the line(s) '', the device list Devices.xlsx on "
         "'Feeder DB-GF.1'"},
        {"the device list has no circuit row of a feeder the cable run list lays",
         [] {
             Documents d;
             // Blanks the line, symbol and both load cells of the feeder's row. The run list still
             // has the feeder's cable of 12.00, which is what makes the absence a finding.
             d.circuits = with(with(with(with(kCircuits, "B8", ""), "C8", ""), "E8", ""), "E9", "");
             return d;
         }(),
         "problem\tDevices.xlsx\thas no circuit row of the feeder 'Feeder DB-GF.1', which the cable run list Run.xlsx "
         "lays"},
        {"a light's room differs between the room book and the device list",
         [] {
             Documents d;
             // Both lights now stand in Office 1, which leaves 0 in Office 2 where the device list
             // has 1.
             d.rooms = with(kRooms, "A6", "Office 1");
             return d;
         }(),
         "problem\tRooms.xlsx\tshows 0 'Ceiling light' in 'Office 2'"},
        {"the room book leaves a room's name empty where the building names it",
         [] {
             Documents d;
             d.rooms = with(kRooms, "B6", "");
             return d;
         }(),
         "problem\tRooms.xlsx\tshows the room 'Office 2' with the room name '', the building table 'Office'"},
        {"the cable manager counts other consumers than the device list lists",
         [] {
             Documents d;
             d.screen.replace(d.screen.find(";2;"), 3, ";0;");
             return d;
         }(),
         "the cable manager shows the line 'Lighting GF' with consumers 0 (Consumers:), the device list 2"},
        {"the cable manager's line load differs from the device list's",
         [] {
             Documents d;
             // 174.00 is three lights of 58, where the device list has two.
             d.screen.replace(d.screen.find("116.00"), 6, "174.00");
             return d;
         }(),
         "with load 174.00 (Load :), the device list 116"},
        {"a feeder row does not carry its sub-board's load",
         [] {
             Documents d;
             d.circuits = with(with(kCircuits, "E8", "0"), "E9", "0");
             return d;
         }(),
         "problem\tDevices.xlsx\tthe feeder 'Feeder DB-GF.1' carries 0.00 W, its sub-board 'DB-GF.1 Entrance hall' "
         "2000.00 W"},
        {"a feeder carries other than the lines of the board it feeds",
         [] {
             Documents d;
             d.circuits = kCircuits;
             // Rows 11 and 12 add a line on the sub-board itself, in column A as "DB-GF.1", with
             // 58 W. The feeder in row 8 still carries 2000 W, so the two no longer agree. The
             // cells are appended because with() can't add any.
             for (const auto& c : Cells{{"A11", "DB-GF.1"},
                                        {"B11", "Lighting hall"},
                                        {"C11", "Ceiling light"},
                                        {"D11", "1"},
                                        {"E11", "58"},
                                        {"E12", "58"}})
                 d.circuits.push_back(c);
             return d;
         }(),
         "problem\tDevices.xlsx\tthe feeder 'Feeder DB-GF.1' carries 2000.00 W, its board's lines 'DB-GF.1' 58.00 W"},
        {"the energy analysis adds a sub-board to its room beside the devices it feeds",
         [] {
             Documents d;
             // The sub-board's 2000 W is added to Office 1, 58 + 2000 = 2058, and to the total,
             // 2058 + 58 = 2116, so the workbook agrees with itself and differs from the device
             // list alone.
             d.energy = with(with(kEnergy, "G5", "2058"), "G8", "2116");
             return d;
         }(),
         "problem\tEnergy.xlsx\ttotals a load of 2116 W, the devices of the device list Devices.xlsx 116 W"},
        {"a feeder feeds a sub-board the board table lacks",
         [] {
             Documents d;
             d.circuits = with(kCircuits, "B8", "Feeder DB-GF.2");
             return d;
         }(),
         "the feeder 'Feeder DB-GF.2' carries 2000.00 W, the board table has no sub-board 'DB-GF.2'"},
        {"the board manager shows a circuit's power other than the board table holds",
         [] {
             Documents d;
             // The first "2.00" in the text is circuit 2 of the ground floor board.
             d.boardScreen.replace(d.boardScreen.find("2.00"), 4, "1.90");
             return d;
         }(),
         "the board manager lists the circuits [(1, 'L1', 1.5), (2, 'L1L2L3', 1.9), (3, 'L1L2L3', 0.5)] of 'DB-GF "
         "Ground floor', the board table [(1, 'L1', 1.5), (2, 'L1L2L3', 2.0), (3, 'L1L2L3', 0.5)]"},
        {"looking at a board changes the phase of the circuit it selects",
         [] {
             Documents d;
             // Changes the table and leaves the screen at L3, the reverse of the case before.
             d.boardCircuits[5].phase = "L1L2L3";
             return d;
         }(),
         "the board manager lists the circuits [(1, 'L2', 1.2), (2, 'L3', 0.8)] of 'DB-GF.1 Entrance hall', the "
         "board table [(1, 'L2', 1.2), (2, 'L1L2L3', 0.8)]"},
        {"a coupling carries nothing of the busbar it feeds",
         [] {
             Documents d;
             // The coupling is set to 0 in the table and on the screen, together with the sum of
             // its board, so those agree with each other. What remains is the difference to the
             // busbar, whose circuit still holds 0.5 kW. The replaced "sum" is the first of two
             // lines reading 0.50, the ground floor board's.
             d.boardCircuits[2].kw = 0;
             d.boardScreen.replace(d.boardScreen.find(";K1;0.50"), 8, ";K1;0.00");
             d.boardScreen.replace(d.boardScreen.find("sum\t0.50"), 8, "sum\t0.00");
             return d;
         }(),
         "the coupling 3 of 'DB-GF Ground floor' carries 0.00 kW, the busbar it feeds 0.50 kW"},
        {"the board manager's sum is not the selected circuit's",
         [] {
             Documents d;
             // The sum belongs to the selected circuit, here the last one listed with 0.80, and
             // not to the board's 1.2 + 0.8.
             d.boardScreen.replace(d.boardScreen.find("sum\t0.80"), 8, "sum\t0.00");
             return d;
         }(),
         "the board manager shows the sum '0.00' on 'DB-GF.1 Entrance hall', the circuit it selects 0.80 kW"},
        {"the board manager shows a board the board table lacks",
         [] {
             Documents d;
             d.boardScreen += "board\tDB-XX\ncircuits\t\nsum\t0.00\n";
             return d;
         }(),
         "the board manager shows 'DB-XX', which the board table lacks"},
    };
    for (const auto& c : cases) {
        const std::string got = findings(c.documents);
        // EXPECT rather than ASSERT, so one missed fault doesn't hide the rest; the message gives
        // the fault and all that was found.
        EXPECT_NE(got.find(c.finding), std::string::npos) << c.fault << "\n" << got;
    }
    // The whole read-back reports what its checks across documents find.
    const std::string whole = findings(cases[0].documents, ReadBack::Whole);
    // One fault is enough here: it shows that the complete script calls the checks across
    // documents and prints their findings in the form the filter reads.
    EXPECT_NE(whole.find(cases[0].finding), std::string::npos) << whole;
}

}  // namespace
}  // namespace tamo::harness

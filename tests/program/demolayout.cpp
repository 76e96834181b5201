#include "tests/program/demolayout.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <fmt/format.h>
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/geometry.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "testsupport/drawingfile.h"
#include "tools/mkmasterdata/builder.h"

namespace tamo::demo {

namespace stdfs = std::filesystem;

namespace {

// The preview picture of a demo drawing: a floor outline, the walls of the
// drawing's kind in its own colour (lines only: the layout runs without fonts).
std::string drawPreviewPng(const std::string& kind) {
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(10, 10, 140, 80);
        p.drawLine(80, 10, 80, 60);
        p.drawLine(10, 60, 60, 60);
        p.setPen(QPen(kind == "IN" ? Qt::blue : kind == "3P" ? Qt::red : Qt::darkGreen, 2));
        p.drawLine(20, 100, 140, 100);
    }
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

// The same picture, encoded once per kind: a process that lays out many
// installations (the program cases) would otherwise spend more on encoding
// the same few pictures than on writing the tables.
const std::string& demoPreviewPng(const std::string& kind) {
    static std::mutex lock;
    static std::map<std::string, std::string> made;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = made.find(kind);
    if (it == made.end()) it = made.emplace(kind, drawPreviewPng(kind)).first;
    return it->second;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The demo's own texts in the project's data language: an English demo holds
// the English of each German text of the tables below, as the data
// language's term table (ENGLISH/oylang.tsv of the master data's source)
// gives it; the German demo holds the texts themselves.
class DataLanguage {
public:
    bool load(const std::string& masterDataSource, const std::string& edition, std::string& error) {
        terms_.reset();
        if (edition != "US" && edition != "UK") return true;
        terms_ = masterdata::englishDataTerms(masterDataSource);
        if (!terms_) error = "cannot read the English data terms of " + masterDataSource;
        return terms_.has_value();
    }
    bool has(const std::string& german) const { return !terms_ || terms_->count(german); }
    std::string operator()(const std::string& german) const {
        if (!terms_) return german;
        const auto it = terms_->find(german);
        return it == terms_->end() ? german : it->second;
    }

private:
    std::optional<std::map<std::string, std::string>> terms_;  // none: the German demo
};
// Loaded by each layout before it writes the project.
DataLanguage demoText;

// The sample project's data, as a user finds it: the drawing groups and the
// drawing list with a CAD file beside every drawing (so a reorganisation
// keeps them), and the building tree: a building, its storeys and rooms. The tables
// get the structure the program's own checks give them.
struct Item {
    const char* oz;  // without the ordering system's number
    const char* descr;
    const char* shortcut = "";  // a room's short name, as the room book lists it
};
constexpr const char* kGroupSystem = "001";  // drawing groups, DWGMAN.INI
constexpr Item kDrawingGroups[] = {
    {"01", "Installationspläne"}, {"02", "Übersichtspläne"}, {"03", "Sonstige Pläne"}, {"04", "Fremdpläne"}};
constexpr const char* kBuildingSystem = "001";  // building tree, OXI.INI
constexpr Item kBuilding[] = {{"01", "Bürohaus"},
                              {"0101", "Untergeschoss"},
                              {"010101", "Technikraum", "Technik"},
                              {"010102", "Lager", "Lagerraum"},
                              {"0102", "Erdgeschoss"},
                              {"010201", "Eingangshalle", "Halle"},
                              {"010202", "Büro 1", "Büro"},
                              {"010203", "Büro 2", "Büro"},
                              {"0103", "Obergeschoss"},
                              {"010301", "Besprechung", "Bespr."},
                              {"010302", "Büro 3", "Büro"}};
struct Drawing {
    const char* kind;
    int number;
    const char* group;
    const char* title;
    const char* cadFile;
};
constexpr Drawing kDrawings[] = {{"IN", 1, "01", "Erdgeschoss Installation", "in-0001.dwg"},
                                 {"IN", 2, "01", "Obergeschoss Installation", "in-0002.dwg"},
                                 {"SO", 1, "03", "Lageplan", "so-0001.dwg"},
                                 {"3P", 1, "02", "UV-EG allpolig", "3p-0001.dwg"}};

// The quantity take-off of the first installation drawing (marked for
// quantity output): the CAD transfer file in its fixed columns (block 14,
// kind 8, coding 11, length 10, width 10), and the customer's IGL file named
// by "OXZUV.INI" with its converted table beside it.
constexpr const char* kTakeoffTransferFile = "IN-0001.TXT";
constexpr const char* kTakeoffTransferText =
    "SAL12_3       DOSE    C1                           \r\n"
    "SAL12_3       DOSE    C1                           \r\n"
    "TR_1          PRITSCHEK1         2.5       60      \r\n"
    "TR_2          PRITSCHEK1         3         60      \r\n";
// Record kind (columns 16-17) and text (from column 31; an entry's head
// holds the block in 31-40 and the coding from 41).
constexpr std::pair<const char*, const char*> kTakeoffIglLines[] = {
    {"00", "SAL12+3   C1"}, {"01", "Abzweigdose"},      {"02", ""}, {"03", ""}, {"81", "Spelsberg"}, {"82", "Abox 040"},
    {"00", "SAV60     K1"}, {"01", "Kabelpritsche 60"}, {"02", ""}, {"03", ""}, {"81", "Niedax"},    {"82", "RKSU 60"},
};

std::string takeoffIglLine(const std::pair<const char*, const char*>& line) {
    return std::string(15, ' ') + line.first + std::string(13, ' ') + line.second;
}

// The settings file that names the IGL file by its full path.
bool writeTakeoffSettings(const std::string& dir) {
    return writeText(dir + "/OXZUV.INI", profile::textToDisk("[IGL]\r\nPath=" + dir + "/ZUV.IGL\r\n"));
}

bool writeTakeoffFiles(const std::string& dir, std::string& error) {
    std::string igl;
    for (const auto& line : kTakeoffIglLines) igl += takeoffIglLine(line) + "\r\n";
    if (!writeText(dir + "/" + kTakeoffTransferFile, kTakeoffTransferText) || !writeText(dir + "/ZUV.IGL", igl) ||
        !writeTakeoffSettings(dir)) {
        error = "cannot write the take-off files";
        return false;
    }
    dbf::Table t;
    if (!t.create(dir + "/ZUVCAD.TMP", {{"SATZ", 'C', 100, 0}}, dbf::Share::Exclusive)) {
        error = "cannot create ZUVCAD.TMP";
        return false;
    }
    for (const auto& line : kTakeoffIglLines) {
        if (!(t.appendBlank() && t.putString(1, takeoffIglLine(line)) && t.commit())) {
            error = "cannot write ZUVCAD.TMP: " + t.lastError();
            return false;
        }
    }
    return true;
}

// The mass file the CAD side writes beside the all-pole schematic: a circuit
// with its cable, terminals, breaker and fuses, and a feed with a heavy cable
// and a control cable (attribute codes of the master data's OXATTS.DBF).
constexpr const char* kSchematicMassFile = "3P-0001.MAS";
constexpr const char* kSchematicMassText =
    "BLOCK 1\r\n\\Abgang\\LS3\r\n1250.5,300\r\n|L1L2L3|7|SS1|\r\n"
    "#1000\r\n7\r\n#1016\r\nNYM-J 5x2,5\r\n#1030\r\nX1\r\n#1040\r\nB16\r\n#1041\r\nNH00 63A\r\n**END\r\n"
    "BLOCK 2\r\n\\Einspeisung\\E1\r\n1400,300\r\n|L1L2L3|8|SS1|\r\n"
    "#1000\r\n8\r\n#1016\r\nNYY-J 5x25\r\n#1030\r\nX2\r\n#1040\r\nB16\r\n#1017\r\nJY-ST 2x2x0,8\r\n#1014\r\nX3\r\n"
    "**END\r\n";

// A small single-line board structure with its circuits: the ground floor's
// board with a busbar fed by a coupling, the upper floor's board, and the
// sub-board beside the ground floor's board. The lighting circuits and the
// sub-board's feeder feed the lines of the cabling system below. A coupling
// and a feeder carry what they feed: the busbar's circuits, the sub-board's.
constexpr const char* kBoardSystem = "001";  // board structure, OXV.INI
constexpr Item kBoards[] = {{"001", "UV-EG Erdgeschoss"},
                            {"00101", "SS 1 Allgemein", "SS1"},
                            {"002", "UV-OG Obergeschoss"},
                            {"003", "UV-EG.1 Eingangshalle"}};
struct BoardCircuit {
    const char* oz;  // circuit OZ: structure OZ padded to 7, position
    int number;
    const char* symbol;
    const char* phase;
    double kw, glf;
    const char* link;
    const char* line;  // the cable-manager line fed by the circuit (board and line)
};
constexpr BoardCircuit kCircuits[] = {{"001    0001", 1, "\\Einspeisung\\E1", "L1L2L3", 20, 0.8, "", ""},
                                      {"001    0002", 2, "\\Abgang\\LS1", "L1", 1.5, 1, "", "0101"},
                                      {"001    0003", 3, "\\Abgang\\LS3", "L1L2L3", 2, 1, "", "0102"},
                                      {"001    0004", 4, "\\Kopplung\\K1", "L1L2L3", 0.5, 1, "00101", ""},
                                      {"00101  0001", 1, "\\Abgang\\LS1", "L3", 0.5, 1, "", ""},
                                      {"002    0001", 1, "\\Abgang\\LS1", "L1", 0.08, 1, "", "0201"},
                                      {"003    0001", 1, "\\Abgang\\LS1", "L2", 1.2, 1, "", ""},
                                      {"003    0002", 2, "\\Abgang\\LS1", "L3", 0.8, 1, "", ""}};
// The connected load [W] of a board fed by a feeder line, on its symbol,
// which its feeder's row of the device list carries: what its circuits
// carry. UV-OG's circuit feeds its two lights (20 W and 58 W); UV-EG.1 has
// no devices placed, so its circuits' installed power stands for them.
constexpr const char* kSubBoardLoad = "2000";
constexpr const char* kUpperBoardLoad = "78";

constexpr const char* kObjectDrawings[] = {"in-0001", "in-0002"};

// The demo's drawing unit, as the drawing settings dialog sets it (scale 50,
// factor 0.05: one drawing unit is one length unit): metres, or in the US
// edition feet. The tables below give places in millimetres and lengths in
// metres; these turn them into the edition's units.
struct Units {
    bool feet = false;
    double at(double mm) const { return feet ? mm / 304.8 : mm / 1000.0; }
    double length(double m) const { return feet ? m / 0.3048 : m; }
};

Units unitsOf(const std::string& edition) { return Units{edition == "US"}; }

// The installation drawings' contents, places in millimetres. The ground floor: the
// entrance hall with the board UV-EG and two ceiling lights, office 1 and
// office 2 with a light each, two raceway routes along the back wall. The
// upper floor: the board UV-OG, a light in the meeting room and one in
// office 3 on one route. The feeder of UV-OG rises through the shaft beside
// both boards: a drawing transition on each floor.
struct Room {
    const char* oz;  // building item without the ordering system's number
    double x, y, w, h;
    double height;  // room height [m]
};
constexpr Room kRooms[] = {{"010201", 0, 0, 8000, 6000, 3.0},
                           {"010202", 8000, 0, 6000, 6000, 3.0},
                           {"010203", 14000, 0, 6000, 6000, 3.0},
                           {"010301", 0, 0, 10000, 6000, 2.75},
                           {"010302", 10000, 0, 10000, 6000, 2.75}};

// A placed symbol of the demo library: its room and place, for a board its
// item of the cabling system, for a consumer the cable-manager line of its
// cables, for a drawing transition the riser's raceway it stands for.
struct Placed {
    const char* drawing;
    const char* handle;
    const char* symbolOz;
    const char* board;  // item of the cabling system, with the system's number
    const char* room;
    double x, y;
    const char* line;        // cable-manager line (board and line) of its cables
    int uvType = 0;          // distribution type of a board: 1 main board, 2 sub-board
    const char* riser = "";  // item of the riser structure, without the system's number
    const char* load = "";   // a fed board's connected load [W]
};
constexpr const char* kCablingSystem = "010";  // OXCM.INI
// The recessed light and the position of the demo's bill of quantities
// (resources/masterdata/demo/lv.tsv, mask 1122PPPPI) its materials name.
constexpr const char* kRecessedLight = "00201010002";
constexpr const char* kBoqMask = "1122PPPPI";
constexpr const char* kRecessedLightPosition = "01  0010 ";
constexpr const char* kTransitionSymbol = "00203010001";
constexpr Placed kPlaced[] = {
    {"in-0001", "1C0", "00204010001", "01001", "010201", 500, 5500, "", 1},
    {"in-0001", "1A0", "00201010001", "", "010201", 2500, 3000, "0101"},
    {"in-0001", "1A1", "00201010001", "", "010201", 5500, 3000, "0101"},
    {"in-0001", "1A2", "00201010002", "", "010202", 11000, 3000, "0101"},
    {"in-0001", "1A3", "00201010003", "", "010203", 17000, 3000, "0101"},
    {"in-0002", "3C0", "00204010001", "01002", "010301", 500, 5500, "", 0, "", kUpperBoardLoad},
    {"in-0002", "3A0", "00201010002", "", "010301", 5000, 3000, "0201"},
    {"in-0002", "3A1", "00201010001", "", "010302", 15000, 3000, "0201"},
    // The ground floor's sub-board beside UV-EG, fed from UV-EG by its feeder line.
    {"in-0001", "1C2", "00204010001", "", "010201", 2000, 5500, "", 2, "", kSubBoardLoad},
    // The shaft's drawing transitions (the library's wall and ceiling opening):
    // the riser's raceway on the ground floor and on the upper floor.
    {"in-0001", "1T0", kTransitionSymbol, "", "010201", 1000, 5500, "", 0, "010101"},
    {"in-0002", "3T0", kTransitionSymbol, "", "010301", 1000, 5500, "", 0, "020101"}};

// The service and the AFC codes (property 407) of a placed symbol, as the
// J8 AFC list reads them: by its library symbol. The transitions have none.
struct Afc {
    const char* symbolOz;
    const char* service;
    const char* codes;
};
constexpr Afc kAfc[] = {{"00201010001", "Beleuchtung", "63;10;1"},
                        {"00201010002", "Beleuchtung", "63;10;2"},
                        {"00201010003", "Beleuchtung", "63;10;3"},
                        {"00204010001", "Elektro", "61;1;1"}};
const Afc* afcOf(const char* symbolOz) {
    for (const Afc& a : kAfc)
        if (std::string(a.symbolOz) == symbolOz) return &a;
    return nullptr;
}

// Raceway routes: a cable tray 300 mm wide (the route records hold the half
// widths to either side in metres), from one point to another.
struct Route {
    const char* drawing;
    const char* handle;
    const char* name;
    double x1, y1, x2, y2;
};
constexpr double kRouteHalfWidth = 0.15;
// The installation methods of the project's ITYPES.DBF (resources/masterdata/
// demo/itypes.tsv): cables on the trays lie surface-mounted, the lighting
// cables off the trays flush-mounted in the ceilings and walls, the heavy
// cables surface-mounted.
constexpr const char* kTrayMethod = "AP";
const char* methodOf(const char* cableType) { return std::string(cableType) == "NYM-J" ? "UP" : "AP"; }
// The catalogue product (RACEWAY.INI): cable tray RKS 60.
constexpr const char* kRouteProduct = "0001";
constexpr Route kRoutes[] = {{"in-0001", "2B0", "Trasse Flur", 500, 5500, 8000, 5500},
                             {"in-0001", "2B1", "Trasse Halle", 8000, 5500, 19000, 5500},
                             {"in-0002", "4B0", "Trasse OG", 500, 5500, 19000, 5500}};

// The cabling system: the boards with their lines (board and line number;
// the table holds them behind the system's number) and the cables of each
// line, from one placed symbol to the next, over routes or straight. A
// lighting line's name ends in the phase its circuit is on, which the phase
// loading reads from it.
constexpr Item kCabling[] = {{"01", "UV-EG"},
                             {"0101", "Beleuchtung EG L1", "W1"},
                             {"0102", "Zuleitung UV-EG.1", "W2"},
                             {"0103", "Zuleitung UV-OG", "W3"},
                             {"02", "UV-OG"},
                             {"0201", "Beleuchtung OG L1", "W1"}};
struct Cable {
    const char* drawing;  // as the cable table names it
    const char* line;
    const char* number;
    const char* type;
    const char* dimension;
    const char* from;
    const char* to;
    std::vector<const char*> routes;
    double straight;  // length [m] off the routes: from the symbols down to the routes and between them
    // Drawing transitions (items of the riser structure): where the cable
    // comes from on the other floor, its from end, its to end, and where it
    // goes on on the other floor.
    const char* linkFF = "";
    const char* linkFT = "";
    const char* linkTF = "";
    const char* linkTT = "";
};
const Cable kCables[] = {
    {"IN-0001", "0101", "0001", "NYM-J", "3x1,5", "1C0", "1A0", {"2B0"}, 3.0},
    {"IN-0001", "0101", "0002", "NYM-J", "3x1,5", "1A0", "1A1", {}, 3.0},
    {"IN-0001", "0101", "0003", "NYM-J", "3x1,5", "1A1", "1A2", {"2B0", "2B1"}, 5.0},
    {"IN-0001", "0101", "0004", "NYM-J", "3x1,5", "1A2", "1A3", {"2B1"}, 5.0},
    {"IN-0002", "0201", "0001", "NYM-J", "3x1,5", "3C0", "3A0", {"4B0"}, 5.0},
    {"IN-0002", "0201", "0002", "NYM-J", "3x1,5", "3A0", "3A1", {"4B0"}, 5.0},
    {"IN-0001", "0102", "0001", "NYY-J", "5x10", "1C0", "1C2", {"2B0"}, 4.0},
    // The feeder of UV-OG: to the shaft, up the riser, on upstairs to UV-OG.
    {"IN-0001", "0103", "0001", "NYY-J", "5x10", "1C0", "1T0", {}, 0.5, "", "", "010101", "020101"},
    {"IN-0002", "0103", "0001", "NYY-J", "5x10", "3T0", "3C0", {}, 0.5, "010101", "020101"}};

// The power system's circuit "Office lights" of the panel LP-1 (below): the
// supply of the two office lights, which the bus line above switches, in
// the wire its 20 A breaker asks for. Its loads are the lights' own; the
// panel is UV-EG's symbol.
const Cable kPowerCables[] = {{"IN-0001", "01001", "0001", "NYM-J", "3x2,5", "1C0", "1A2", {"2B0", "2B1"}, 5.0},
                              {"IN-0001", "01001", "0002", "NYM-J", "3x2,5", "1A2", "1A3", {"2B1"}, 5.0}};

// The riser structure (OXI.INI's fourth system: storey, shaft, raceway): one
// shaft through both floors. A storey's shortcut is its height [m], which the
// riser adds to a cable that leaves the storey upwards.
struct RiserItem {
    const char* oz;
    const char* descr;
    double height;            // storeys only
    const char* method = "";  // a riser raceway's installation method, in its macro
};
constexpr const char* kRiserSystem = "004";
// The riser's cables lie on its tray like those on the floors' trays.
constexpr RiserItem kRisers[] = {
    {"01", "Erdgeschoss", 3.0},   {"0101", "Schacht 1", 0}, {"010101", "Steigetrasse", 0, kTrayMethod},
    {"02", "Obergeschoss", 2.75}, {"0201", "Schacht 1", 0}, {"020101", "Steigetrasse", 0, kTrayMethod}};

// The power system of the US panel schedules (OXCM.INI) with one panel: 42
// slots on three phases, a 20 A single-pole breaker with its circuit on slot 1.
// Its three-phase voltage is the edition's supply (US 208 V, else 400 V).
constexpr const char* kPowerSystem = "020";
constexpr const char* kPanelOz = "01";
constexpr const char* kPanelDescr = "LP-1";
const std::vector<std::pair<std::string, std::string>> kPanelAttributes = {{"Circuits", "42"},
                                                                           {"Phases", "3"},
                                                                           {"Demand Factor", "0.8"},
                                                                           {"Demand Factor 2", ""},
                                                                           {"Demand Factor 2 Threshold", ""},
                                                                           {"Additonal Load", "0"},
                                                                           {"VoltageCalc", ""},
                                                                           {"INT_PNLSLOT_1BKR_POLES", "1"},
                                                                           {"INT_PNLSLOT_1BKR", "20A"},
                                                                           {"INT_PNLSLOT_1BKR_TYPE", "1"},
                                                                           {"INT_PNLSLOT_1CIRCUIT", "1"},
                                                                           {"INT_PNLSLOT_1CIRCUIT_TYPE", "Lighting"},
                                                                           {"INT_PNLSLOT_1COMMENT", ""},
                                                                           {"INT_LOAD_A", "0.000"},
                                                                           {"INT_LOAD_B", "0.000"},
                                                                           {"INT_LOAD_C", "0.000"},
                                                                           {"INT_UDASET", "Panel"}};
constexpr Item kPanelCircuit = {"01001", "Office lights"};
// The panel's symbol on the ground floor: UV-EG's, which the panel
// property names as the panel LP-1 too.
constexpr const char* kPanelSymbol = "1C0";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

double routeLength(const Route& r) { return std::hypot(r.x2 - r.x1, r.y2 - r.y1); }

const Route* routeOf(const char* drawing, const char* handle) {
    for (const Route& r : kRoutes)
        if (std::string(r.handle) == handle && upper(r.drawing) == upper(drawing)) return &r;
    return nullptr;
}

std::string point(double x, double y) { return common::OXGPOINT3D(x, y, 0).ASSTRING(); }
// A place given in millimetres, in the edition's drawing unit.
std::string point(const Units& u, double x, double y) { return point(u.at(x), u.at(y)); }

// A length in metres as the cable table's memo lines hold it.
std::string metres(double v) {
    std::string t = fmt::format("{:f}", v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// A room's or storey's height as its data hold it: metres with two
// decimals, or decimal feet.
std::string heightText(const Units& u, double m) {
    if (u.feet) return metres(u.length(m));
    return fmt::format("{:.2f}", m);
}

// The document manager's view of the installation while the layout writes.
class LayoutLinks : public objects::DocManLinks {
public:
    LayoutLinks(std::string master, std::string program) : master_(std::move(master)), program_(std::move(program)) {}
    std::string masterDataDirectory() override { return master_; }
    std::string mainSettingsFile() override { return program_ + "/MVLT.INI"; }
    std::string projectSettingsFile() override { return app::currentProjectDirectory() + "/MVLT.INI"; }
    bool localSettingsFolderActive() override { return false; }
    void trace(const std::string&) override {}

private:
    std::string master_, program_;
};

// Opens a table of the demo for writing; made: whether its check could make it.
bool openDemoTable(dbf::Table& t, const std::string& file, bool made, std::string& error) {
    if (!made) {
        error = "cannot create " + file;
        return false;
    }
    if (!t.open(file, dbf::Share::Exclusive)) {
        error = "cannot open " + file;
        return false;
    }
    return true;
}

bool writeItems(const std::string& file, const char* system, const Item* begin, const Item* end, std::string& error) {
    dbf::Table t;
    if (!openDemoTable(t, file, data::CHECKKXOBS(file), error)) return false;
    for (const Item* i = begin; i != end; ++i) {
        if (!(t.appendBlank() && t.putString("OZ", std::string(system) + i->oz) &&
              t.putString("DESCR", demoText(i->descr)) &&
              (!*i->shortcut || t.putString("SHORTCUT", demoText(i->shortcut))) && t.commit())) {
            error = "cannot write " + file + ": " + t.lastError();
            return false;
        }
    }
    t.close();
    return true;
}

// A line's name in the demo's data language.
std::string lineName(const char* line) {
    for (const Item& i : kCabling)
        if (std::string(i.oz) == line) return demoText(i.descr);
    return line;
}

// The object databases of the installation drawings, written by the document
// manager: each drawing's settings record, its symbols and its routes.
bool writeObjects(const Layout& l, const std::string& dir, const std::string& edition, std::string& error) {
    const Units u = unitsOf(edition);
    LayoutLinks links(l.data() + "/METADATA", l.program());
    objects::OXIDOCMANAGER manager;
    // A copy, to go back to.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string before = app::currentProjectDirectory();
    app::setCurrentProjectDirectory(dir);
    objects::setDocManLinks(&links);
    objects::installDocManager(&manager);
    using objects::OXI;
    bool ok = true;
    std::string failed;
    for (const char* drawing : kObjectDrawings) {
        failed = drawing;
        ok = manager.OPENDOC(dir + "/" + drawing) && manager._XODOC;
        if (!ok) break;
        objects::OXIDOC& doc = *manager._XODOC;
        objects::OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        for (const auto& [id, value] : drawingSettings(edition)) settings.SETPROPVALUE(id, value);
        ok = doc.SAVEOBJECT(settings);
        for (const Placed& p : kPlaced) {
            if (!ok) break;
            if (std::string(p.drawing) != drawing) continue;
            objects::OXIOBJECT o;
            o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
            o.SETPROPVALUE(OXI::KPROPCADHANDLE, p.handle);
            o.SETPROPVALUE(OXI::KPROPSYMOZ, p.symbolOz);
            if (*p.board) o.SETPROPVALUE(OXI::KPROPCMUV, p.board);
            if (std::string(p.handle) == kPanelSymbol)
                o.SETPROPVALUE(OXI::KPROPPANELOZ, std::string(kPowerSystem) + kPanelOz);
            if (p.uvType) o.SETPROPVALUE(OXI::KPROPUVTYPE, std::to_string(p.uvType));
            if (*p.load) o.SETPROPVALUE(OXI::KPROPCONVAL, p.load);
            if (const Afc* a = afcOf(p.symbolOz)) {
                o.SETPROPVALUE(OXI::KPROPGROUP, demoText(a->service));
                o.SETPROPVALUE(OXI::KPROPEXTCODE, a->codes);
            }
            o.SETPROPVALUE(OXI::KPROPOB3OZ, p.room);
            // The insertion point, and as the CAD side hands it over the same
            // point in 3D, from which the cable manager measures its cables.
            o.SETPROPVALUE(OXI::KPROPCADCOORD1, point(u, p.x, p.y));
            o.SETPROPVALUE(OXI::KPROPCADCOORD3D, point(u, p.x, p.y));
            if (*p.riser) o.SETPROPVALUE(OXI::KPROPCMLINK, p.riser);
            if (*p.line) {
                // The line as the cable manager's address update writes it
                // (OXCM.INI names property 21 for it): its name.
                o.SETPROPVALUE(OXI::KPROPCMOSYSTEM1, kCablingSystem);
                o.SETPROPVALUE(OXI::KPROPCMLINE1, lineName(p.line));
            }
            ok = doc.SAVEOBJECT(o);
        }
        // The materials the project assigns to its recessed light: the bill of
        // quantities' first position, one piece a light (as the user types the OZ).
        if (ok) {
            objects::OXIOBJECT materials;
            materials.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
            materials.SETPROPVALUE(OXI::KPROPSYMOZ, kRecessedLight);
            materials.SETPROPVALUE(OXI::KPROPMSPECS,
                                   classification::OZMASKE(kBoqMask).OZINTERN2EXTERN(kRecessedLightPosition));
            materials.SETPROPVALUE(OXI::KPROPMSPECS + 1, "Einbauleuchte LED 1x20W");
            materials.SETPROPVALUE(OXI::KPROPMSPECS + 2, "1");
            ok = doc.SAVEOBJECT(materials);
        }
        for (const Route& r : kRoutes) {
            if (!ok) break;
            if (std::string(r.drawing) != drawing) continue;
            objects::OXIOBJECT o;
            o.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
            o.SETPROPVALUE(OXI::KPROPCADHANDLE, r.handle);
            o.SETPROPVALUE(OXI::KPROPTRNAME, demoText(r.name));
            o.SETPROPVALUE(OXI::KPROPVA, kTrayMethod);
            o.SETPROPVALUE(OXI::KPROPTRVSTYPE, "1");
            o.SETPROPVALUE(OXI::KPROPTRVSPRODUCT, kRouteProduct);
            o.SETPROPVALUE(OXI::KPROPTRVSOFFSET1, metres(u.length(kRouteHalfWidth)));
            o.SETPROPVALUE(OXI::KPROPTRVSOFFSET2, metres(u.length(kRouteHalfWidth)));
            o.SETPROPVALUE(OXI::KPROPCADCOORD1, point(u, r.x1, r.y1));
            o.SETPROPVALUE(OXI::KPROPCADCOORD2, point(u, r.x2, r.y2));
            o.SETPROPVALUE(OXI::KPROPCADLENGTH, metres(u.at(routeLength(r))));
            ok = doc.SAVEOBJECT(o);
        }
        if (!ok) break;
    }
    manager.CLOSEDOCS();
    objects::installDocManager(nullptr);
    objects::setDocManLinks(nullptr);
    app::setCurrentProjectDirectory(before);
    if (!ok) error = "cannot write the object database of " + failed;
    return ok;
}

// The rooms' outlines and heights in the building table's data texts.
bool writeRoomOutlines(const std::string& file, const Units& u, std::string& error) {
    dbf::Table t;
    if (!openDemoTable(t, file, true, error)) return false;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        const std::string oz = t.getString("OZ", true);
        for (const Room& room : kRooms) {
            if (oz != std::string(kBuildingSystem) + room.oz) continue;
            objects::OXREGIONDATA region;
            const double x2 = room.x + room.w, y2 = room.y + room.h;
            if (!region.SETREGION(std::vector<std::string>{"0.00", point(u, room.x, room.y), point(u, x2, room.y),
                                                           point(u, x2, y2), point(u, room.x, y2),
                                                           point(u, room.x, room.y)})) {
                error = "cannot describe the outline of room " + oz;
                return false;
            }
            const std::string data = region._XCDATA + "[UDA]\r\n3001|Room_Height\r\n3002|" +
                                     heightText(u, room.height) + "\r\n[END_UDA]\r\n";
            if (!(t.putMemo("DATA", data) && t.commit())) {
                error = "cannot write " + file + ": " + t.lastError();
                return false;
            }
        }
    }
    t.close();
    return true;
}

// An object's data text holding these attribute pairs.
std::string attributeText(const std::vector<std::pair<std::string, std::string>>& pairs) {
    objects::OXIOBJECT o;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        o.SETPROPVALUE(static_cast<int>(3001 + 2 * i), pairs[i].first);
        o.SETPROPVALUE(static_cast<int>(3002 + 2 * i), pairs[i].second);
    }
    return o.CPROPS();
}

// The panel of the power system and its one circuit, behind the cabling
// system's items.
bool writePanel(const std::string& file, const Units& u, std::string& error) {
    auto attributes = kPanelAttributes;
    for (auto& [name, value] : attributes)
        if (name == "VoltageCalc") value = u.feet ? "208" : "400";
    dbf::Table t;
    if (!openDemoTable(t, file, true, error)) return false;
    const std::string system = kPowerSystem;
    if (!(t.appendBlank() && t.putString("OZ", system + kPanelOz) && t.putString("DESCR", kPanelDescr) &&
          t.putMemo("DATA", attributeText(attributes)) && t.commit() && t.appendBlank() &&
          t.putString("OZ", system + kPanelCircuit.oz) && t.putString("DESCR", kPanelCircuit.descr) &&
          t.putString("SHORTCUT", kPanelCircuit.descr) && t.putMemo("DATA", attributeText({{"INT_PHASE", "1"}})) &&
          t.commit())) {
        error = "cannot write " + file + ": " + t.lastError();
        return false;
    }
    t.close();
    return true;
}

// The cabling system's structure and its cables, in the tables the project
// check makes.
bool writeCabling(const std::string& dir, const Units& u, std::string& error) {
    if (!writeItems(dir + "/CMSTRUCT.DBF", kCablingSystem, std::begin(kCabling), std::end(kCabling), error) ||
        !writePanel(dir + "/CMSTRUCT.DBF", u, error))
        return false;
    const std::string file = dir + "/CMDATA.DBF";
    dbf::Table t;
    const bool made = data::CHECKCMDATA(file) && data::CHECKDBFSTRUCTURE(file, data::layouts::cmdataWanted()) >= 0;
    if (!openDemoTable(t, file, made, error)) return false;
    auto write = [&](const Cable& c, const char* system) {
        // The row's own length is the part off the routes; each route's part
        // stands in the route lists beside the route's handle.
        std::string tr, names, lengths, methods;
        for (const char* handle : c.routes) {
            const Route* r = routeOf(c.drawing, handle);
            if (!r) {
                error = std::string("cable ") + c.number + " runs over the unknown route " + handle;
                return false;
            }
            tr += std::string(handle) + "\r\n";
            names += demoText(r->name) + "\r\n";
            lengths += metres(u.length(routeLength(*r) / 1000.0)) + "\r\n";
            methods += std::string(kTrayMethod) + "\r\n";
        }
        if (!(t.appendBlank() && t.putString("DWG", c.drawing) && t.putString("SYSNR", system) &&
              t.putString("LINENR", c.line) && t.putString("KNR", c.number) && t.putString("SORTNR", c.number) &&
              t.putString("KABEL_ART", c.type) && t.putString("KABEL_DIM", c.dimension) &&
              t.putString("VA", methodOf(c.type)) && t.putString("HFROM", c.from) && t.putString("HTO", c.to) &&
              t.putMemo("TR", tr) && t.putMemo("TR_NAME", names) && t.putMemo("TR_MENGE", lengths) &&
              t.putMemo("TR_VA", methods) && t.putString("LINKFF", c.linkFF) && t.putString("LINKFT", c.linkFT) &&
              t.putString("LINKTF", c.linkTF) && t.putString("LINKTT", c.linkTT) &&
              t.putNumber("MENGE", u.length(c.straight)) && t.putNumber("ANZAHL", 1) && t.commit())) {
            error = "cannot write " + file + ": " + t.lastError();
            return false;
        }
        return true;
    };
    for (const Cable& c : kCables)
        if (!write(c, kCablingSystem)) return false;
    for (const Cable& c : kPowerCables)
        if (!write(c, kPowerSystem)) return false;
    t.close();
    return true;
}

// The riser structure in the project's CMLINKS.DBF, its names in the
// edition's language, the storey heights in its length unit.
bool writeRisers(const std::string& file, const Units& u, std::string& error) {
    dbf::Table t;
    if (!openDemoTable(t, file, data::CHECKKXOBS(file), error)) return false;
    for (const RiserItem& r : kRisers) {
        if (!(t.appendBlank() && t.putString("OZ", std::string(kRiserSystem) + r.oz) &&
              t.putString("DESCR", demoText(r.descr)) &&
              t.putString("SHORTCUT", r.height > 0 ? heightText(u, r.height) : "") &&
              (!*r.method || t.putString("MACRO", r.method)) && t.commit())) {
            error = "cannot write " + file + ": " + t.lastError();
            return false;
        }
    }
    t.close();
    return true;
}

bool writeProjectData(const std::string& dir, const std::string& edition, std::string& error) {
    const Units u = unitsOf(edition);
    if (!writeItems(dir + "/DWGMAN.DBF", kGroupSystem, std::begin(kDrawingGroups), std::end(kDrawingGroups), error) ||
        !writeItems(dir + "/OXOBS.DBF", kBuildingSystem, std::begin(kBuilding), std::end(kBuilding), error) ||
        !writeItems(dir + "/UVSTRUCT1P.DBF", kBoardSystem, std::begin(kBoards), std::end(kBoards), error) ||
        !writeRoomOutlines(dir + "/OXOBS.DBF", u, error) || !writeCabling(dir, u, error) ||
        !writeRisers(dir + "/CMLINKS.DBF", u, error))
        return false;
    {
        const std::string circuits = dir + "/UVDATA1P.DBF";
        data::CREATEDBF(circuits, data::layouts::circuitTable());
        dbf::Table c;
        if (!c.open(circuits, dbf::Share::Exclusive)) {
            error = "cannot open " + circuits;
            return false;
        }
        for (const BoardCircuit& b : kCircuits) {
            if (!(c.appendBlank() && c.putString("OBOZ1", b.oz) && c.putNumber("STRKRNR", b.number) &&
                  c.putString("FNAME", b.symbol) && c.putString("PHASE", b.phase) && c.putNumber("KW", b.kw) &&
                  c.putNumber("GLF", b.glf) && c.putString("OBOZ3", b.link) &&
                  (!*b.line || (c.putString("OZI", b.line) && c.putNumber("STRKRNRI", b.number))) && c.commit())) {
                error = "cannot write " + circuits + ": " + c.lastError();
                return false;
            }
        }
        c.close();
    }
    const std::string list = dir + "/PLAN_LIS.DBF";
    dbf::Table t;
    const bool made = data::CHECK_PLAN_LIS(dir) && data::CHECKDBFSTRUCTURE(list, data::layouts::planLisWanted()) >= 0;
    if (!openDemoTable(t, list, made, error)) return false;
    for (const Drawing& d : kDrawings) {
        if (!(t.appendBlank() && t.putString("ART", d.kind) && t.putNumber("NR", d.number) &&
              t.putString("OZ", d.group) && t.putString("ZVDESCR", demoText(d.title)) && t.putNumber("IST", 1) &&
              t.putNumber("VON", 1) && (std::string(d.kind) != "IN" || d.number != 1 || t.putString("MAS_AUS", "X")) &&
              // The customer edition's ground-floor drawing has its entry in
              // the customer register, with an index history.
              (edition != "ZUV" || std::string(d.kind) != "IN" || d.number != 1 || t.putString("DWGNR", "A20001")) &&
              t.commit())) {
            error = "cannot write " + list + ": " + t.lastError();
            return false;
        }
        // Small drawing files: their preview shows the plan's outline, the
        // upper storey's drawing has none.
        const bool preview = std::string(d.kind) != "IN" || d.number != 2;
        if (!writeText(dir + "/" + d.cadFile, testsupport::drawingFile(preview ? demoPreviewPng(d.kind) : ""))) {
            error = std::string("cannot write ") + d.cadFile;
            return false;
        }
    }
    t.close();
    if (!writeText(dir + "/" + kSchematicMassFile, kSchematicMassText)) {
        error = std::string("cannot write ") + kSchematicMassFile;
        return false;
    }
    return writeTakeoffFiles(dir, error);
}

// The project's installation methods in the data language: an English
// demo's lists name them in English.
bool translateInstallationMethods(const std::string& file, std::string& error) {
    dbf::Table t;
    if (!t.open(file, dbf::Share::Exclusive)) {
        error = "cannot open " + file;
        return false;
    }
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        const std::string german = t.getString("VADESCR", true);
        if (!demoText.has(german)) {
            error = "the installation method \"" + german + "\" has no English term in ENGLISH/oylang.tsv";
            return false;
        }
        if (!(t.putString("VADESCR", demoText(german)) && t.commit())) {
            error = "cannot write " + file + ": " + t.lastError();
            return false;
        }
    }
    t.close();
    return true;
}

// Every text of the demo's tables has its term in an English demo, so none
// stays German there.
bool demoTextsComplete(std::string& error) {
    std::vector<std::string> texts;
    for (const Item& i : kDrawingGroups) texts.emplace_back(i.descr);
    for (const Item& i : kBuilding) {
        texts.emplace_back(i.descr);
        if (*i.shortcut) texts.emplace_back(i.shortcut);
    }
    for (const Item& i : kBoards) texts.emplace_back(i.descr);
    for (const Item& i : kCabling) texts.emplace_back(i.descr);
    for (const Drawing& d : kDrawings) texts.emplace_back(d.title);
    for (const Route& r : kRoutes) texts.emplace_back(r.name);
    for (const RiserItem& r : kRisers) texts.emplace_back(r.descr);
    for (const Afc& a : kAfc) texts.emplace_back(a.service);
    for (const std::string& t : texts)
        if (!demoText.has(t)) {
            error = "the demo's text \"" + t + "\" has no English term in ENGLISH/oylang.tsv";
            return false;
        }
    return true;
}

// Automatic labelling in the demo's cabling system (the first of OXCM.INI):
// the master data's rule over the demo's lights writes address text 3, the
// property the cabling system names for it. Added only where the master data
// do not have it.
bool addLabelling(const std::string& metadata, std::string& error) {
    for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) {
        const std::string file = metadata + "/" + name;
        if (!stdfs::exists(file)) continue;
        const int count = static_cast<int>(profile::getInt(file, "OSYSTEM1", "APPDATACOUNT", 0));
        bool present = false;
        for (int i = 1; i <= count; ++i)
            if (profile::getString(file, "OSYSTEM1", "APPDATA" + std::to_string(i) + "KEY", "") == "OXCM_SWADRPROP")
                present = true;
        if (present) continue;
        const std::string n = std::to_string(count + 1);
        if (!profile::writeStrings(file, {{"OSYSTEM1", "APPDATA" + n + "KEY", "OXCM_SWADRPROP"},
                                          {"OSYSTEM1", "APPDATA" + n + "VAL", "0073"},
                                          {"OSYSTEM1", "APPDATACOUNT", n}})) {
            error = std::string("cannot add the label property to ") + name;
            return false;
        }
    }
    return true;
}

// Master data from its readable text into <data>/METADATA (the symbol
// libraries and schematic folders beside it), and the master tables start-up
// checks (it adds the fields they lack).
bool buildMasterData(const std::string& source, const std::string& data, const std::string& edition,
                     std::string& error) {
    if (!masterdata::build(source, data + "/METADATA", {}, edition)) {
        error = "cannot build the master data from " + source;
        return false;
    }
    if (!addLabelling(data + "/METADATA", error)) return false;
    for (const char* name : {"CABLE"}) {
        if (stdfs::exists(data + "/METADATA/" + name + ".DBF")) continue;  // shipped with the master data
        dbf::Table t;
        if (!t.create(data + "/METADATA/" + name + ".DBF", {{"NAME", 'C', 20, 0}})) {
            error = std::string("cannot create ") + name + ".DBF";
            return false;
        }
        t.close();
    }
    return true;
}

// Copies the tree `from` into `to` (folders merged), each file with its
// modification time, so that the copies stand in the order they were written.
bool copyTree(const stdfs::path& from, const stdfs::path& to, std::string& error) {
    std::error_code ec;
    for (auto it = stdfs::recursive_directory_iterator(from, ec); !ec && it != stdfs::recursive_directory_iterator();
         it.increment(ec)) {
        const stdfs::path target = to / stdfs::relative(it->path(), from, ec);
        if (ec) break;
        if (it->is_directory(ec)) {
            stdfs::create_directories(target, ec);
            continue;
        }
        stdfs::copy_file(it->path(), target, stdfs::copy_options::overwrite_existing, ec);
        if (ec) break;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) {
            ec = std::error_code(errno, std::generic_category());
            break;
        }
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0) {
            ec = std::error_code(errno, std::generic_category());
            break;
        }
    }
    if (ec) error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
}

std::mutex g_cacheLock;
std::string g_cacheFolder;
std::map<std::string, std::string> g_cached;  // source and edition: the folder holding its master data

// The master data, built once per source and edition when a cache folder is
// set, copied from there for every further layout.
bool writeMasterData(const std::string& source, const std::string& data, const std::string& edition,
                     std::string& error) {
    const std::lock_guard<std::mutex> hold(g_cacheLock);
    if (g_cacheFolder.empty()) return buildMasterData(source, data, edition, error);
    const std::string key = edition + "\t" + source;
    auto it = g_cached.find(key);
    if (it == g_cached.end()) {
        const std::string built = g_cacheFolder + "/" + std::to_string(g_cached.size()) + "-" + edition;
        std::error_code ec;
        stdfs::remove_all(built, ec);
        stdfs::create_directories(built + "/METADATA", ec);
        if (ec) {
            error = "cannot create " + built + ": " + ec.message();
            return false;
        }
        if (!buildMasterData(source, built, edition, error)) return false;
        it = g_cached.emplace(key, built).first;
    }
    return copyTree(it->second, data, error);
}

}  // namespace

void cacheMasterData(const std::string& folder) {
    const std::lock_guard<std::mutex> hold(g_cacheLock);
    g_cacheFolder = folder;
    g_cached.clear();
}

const std::vector<std::pair<int, std::string>>& drawingSettings(const std::string& edition) {
    // One drawing unit is one length unit (a metre, in the US edition a
    // foot), as the settings dialog's OK sets it.
    (void)edition;
    static const std::vector<std::pair<int, std::string>> settings = {{objects::OXI::KPROPSETTINGSOB3LINKOZ, "01"},
                                                                      {objects::OXI::KPROPSETTINGSSCALE, "50"},
                                                                      {objects::OXI::KPROPSETTINGSSCALEFACTOR, "0.05"}};
    return settings;
}

bool addProject(const Layout& layout, const std::string& name) {
    std::error_code ec;
    const std::string dir = layout.projects() + "/" + name;
    stdfs::create_directories(dir, ec);
    return !ec && writeText(dir + "/MVLT.INI", "[Version]\r\nVersion=4.3\r\n");
}

Sources sources(const std::string& builtProgram, const std::string& builtMasterData) {
    std::error_code ec;
    const stdfs::path self = stdfs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.parent_path().filename() == "tamocad" && self.parent_path().parent_path().filename() == "libexec") {
        const stdfs::path prefix = self.parent_path().parent_path().parent_path();
        const stdfs::path program = prefix / "bin" / "tamocad";
        const stdfs::path data = prefix / "share" / "tamocad" / "masterdata";
        if (stdfs::is_regular_file(program, ec) && stdfs::is_directory(data, ec))
            return {program.string(), data.string()};
    }
    return {builtProgram, builtMasterData};
}

namespace {

std::string directorySection(const std::string& edition) { return "[" + edition + "_DIRECTORY_NET]\r\n"; }

// The main settings file beside the program: the project root, the station.
bool writeMainSettings(const Layout& l, const std::string& edition, std::string& error) {
    if (!writeText(l.program() + "/MVLT.INI",
                   profile::textToDisk(directorySection(edition) + "PROJECTS=" + l.projects() +
                                       "\r\n[MVLT Settings]\r\nDBSep=0\r\n[Login]\r\nSTATIONID=DEMO\r\n"))) {
        error = "cannot write the main settings file";
        return false;
    }
    // Text prints go to the desktop's opener, started with the print as its argument.
    if (!profile::writeString(l.program() + "/MVLT.INI", "Textsystem", "EXEC", "xdg-open") ||
        !profile::writeString(l.program() + "/MVLT.INI", "WORD", "VERSION", "0")) {
        error = "cannot write the text system settings";
        return false;
    }
    return true;
}

// The start-up file the CAD side writes into the exchange folder.
bool writeStartupFile(const Layout& l, const std::string& edition, std::string& error) {
    // Each line in cp1252 where cp1252 holds it, else in UTF-8, as the CAD side writes it.
    if (!writeText(l.temp() + "/MVLT_STARTUP.INI",
                   profile::textToDisk("[LOCALIZATION]\r\nMVLTVER=" + edition +
                                       "\r\nREGION=\r\n[CAD]\r\nQT=1\r\nR5n=0\r\n" + directorySection(edition) +
                                       "BIN=" + l.program() + "\r\nDATA=" + l.data() + "\r\nHOMEPREFS=" + l.home() +
                                       "\r\n"))) {
        error = "cannot write the start-up file";
        return false;
    }
    return true;
}

// The drawing register names each drawing's file below the project root
// ("<root>/Demo|IN-0001"): the entries of a copied layout named for its own.
bool moveRegisterFiles(const std::string& table, const std::string& fromRoot, const std::string& toRoot,
                       std::string& error) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Exclusive)) {
        error = "cannot open " + table + ": " + t.lastError();
        return false;
    }
    const std::string prefix = fromRoot + "/";
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip()) {
        const std::string file = t.getString("FNAME", true);
        if (file.compare(0, prefix.size(), prefix) != 0) continue;
        if (!(t.putStringExact("FNAME", toRoot + "/" + file.substr(prefix.size())) && t.commit())) {
            error = "cannot write " + table + ": " + t.lastError();
            return false;
        }
    }
    t.close();
    return true;
}

}  // namespace

bool layOut(const std::string& root, const std::string& programFile, const std::string& masterDataSource,
            std::string& error, const std::string& edition) {
    Layout l{root};
    std::error_code ec;
    stdfs::remove_all(root, ec);
    for (const std::string& d : {l.program() + "/SERVERAPP/BIN", l.program() + "/SERVERAPP/RES", l.data() + "/METADATA",
                                 l.data() + "/SEED", l.projects(), l.temp(), l.home(), l.runtime()}) {
        stdfs::create_directories(d, ec);
        if (ec) {
            error = "cannot create " + d + ": " + ec.message();
            return false;
        }
    }
    ::chmod(l.temp().c_str(), 0700);
    ::chmod(l.runtime().c_str(), 0700);

    // Program folder: the program file and, beside it, the main settings file.
    // The program holds the whole core, so it is linked where it can be rather
    // than copied for every run; it is never written to.
    stdfs::create_hard_link(programFile, l.programFile(), ec);
    if (ec) {
        ec.clear();
        stdfs::copy_file(programFile, l.programFile(), stdfs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        error = "cannot copy " + programFile + ": " + ec.message();
        return false;
    }
    if (!writeMainSettings(l, edition, error)) return false;

    // The translation library lies beside the program, which loads it from
    // there by its soname.
    const stdfs::path built = stdfs::path(programFile).parent_path();
    const stdfs::path installedLibs = built.parent_path() / TAMO_INSTALL_LIBDIR;
    for (const stdfs::path& library :
         {built / "langdlg" / "liboxuc.so", built / "liboxuc.so", installedLibs / "liboxuc.so"}) {
        if (!stdfs::is_regular_file(library, ec)) continue;
        stdfs::copy_file(library, l.program() + "/liboxuc.so." TAMO_SOVERSION, stdfs::copy_options::overwrite_existing,
                         ec);
        if (ec) {
            error = "cannot copy " + library.string() + ": " + ec.message();
            return false;
        }
        break;
    }

    // An installed program finds its libraries in its library folder beside
    // its own (../lib/<multiarch>, its own in tamocad/ below): the copy in the
    // demo finds the installed ones at the same place.
    if (stdfs::is_regular_file(installedLibs / "tamocad" / "libtamocore.so", ec)) {
        const stdfs::path link = stdfs::path(l.root) / TAMO_INSTALL_LIBDIR;
        stdfs::create_directories(link.parent_path(), ec);
        if (!ec) stdfs::create_directory_symlink(stdfs::absolute(installedLibs, ec), link, ec);
        if (ec) {
            error = "cannot link " + link.string() + " to " + installedLibs.string() + ": " + ec.message();
            return false;
        }
    }

    // The lighting converter, built beside the program, goes into the server
    // binaries folder where the lighting exchange starts it.
    for (const stdfs::path& converter : {built / "converter" / "LuxomaVLT", built / "LuxomaVLT"}) {
        if (!stdfs::is_regular_file(converter, ec)) continue;
        stdfs::copy_file(converter, l.program() + "/SERVERAPP/BIN/LuxomaVLT", stdfs::copy_options::overwrite_existing,
                         ec);
        if (ec) {
            error = "cannot copy " + converter.string() + ": " + ec.message();
            return false;
        }
        break;
    }

    if (!writeMasterData(masterDataSource, l.data(), edition, error)) return false;

    if (!demoText.load(masterDataSource, edition, error) || !demoTextsComplete(error)) return false;
    if (!addProject(l, "Demo")) {
        error = "cannot create the sample project";
        return false;
    }
    if (!writeProjectData(l.projects() + "/Demo", edition, error) ||
        !writeObjects(l, l.projects() + "/Demo", edition, error))
        return false;
    if (!masterdata::buildDemoProject(masterDataSource, l.projects() + "/Demo", edition)) {
        error = "cannot write the demo project's bill of quantities";
        return false;
    }
    if (!translateInstallationMethods(l.projects() + "/Demo/ITYPES.DBF", error)) return false;
    // A ZVEH catalogue text file for the catalogue import, in the DOS
    // character set such files come in.
    if (const auto zveh = fs::readFile(stdfs::path(masterDataSource) / "zveh" / "zvehkat.txt")) {
        if (!writeText(l.projects() + "/Demo/ZVEHKAT.TXT", cp::fromUtf8(*zveh, cp::CodePage::CP850))) {
            error = "cannot write the demo's ZVEH catalogue file";
            return false;
        }
    }
    if (!masterdata::buildDemoRegisters(masterDataSource, l.data() + "/METADATA", l.projects() + "/Demo", edition)) {
        error = "cannot write the demo drawing-number registers";
        return false;
    }
    // Prototypes of new installation drawings: the storeys offered by the
    // customer drawing manager, small drawings of ours in the seed folder.
    if (!writeText(l.data() + "/METADATA/OXDWGMAN.INI", "[PROTO_IN]\r\nHowMany=2\r\nItem1=EG\r\nItem2=OG\r\n")) {
        error = "cannot write the prototype list";
        return false;
    }
    for (const char* storey : {"EG", "OG"})
        if (!writeText(l.data() + "/SEED/" + storey + ".DWG", testsupport::drawingFile(demoPreviewPng("IN")))) {
            error = std::string("cannot write the prototype ") + storey;
            return false;
        }

    // The empty cell library a panel package starts from; the CAD side fills it.
    if (!writeText(l.data() + "/SEED/mvltCellsSeed.cel", "")) {
        error = "cannot write the seed cell library";
        return false;
    }

    // The server resources: the slides that sit beside the master data's source.
    const stdfs::path slides = stdfs::path(masterDataSource).parent_path() / "slides";
    if (stdfs::is_directory(slides, ec))
        for (const auto& f : stdfs::directory_iterator(slides, ec)) {
            stdfs::copy_file(f.path(), l.program() + "/SERVERAPP/RES/" + f.path().filename().string(),
                             stdfs::copy_options::overwrite_existing, ec);
            if (ec) {
                error = "cannot copy " + f.path().string() + ": " + ec.message();
                return false;
            }
        }

    return writeStartupFile(l, edition, error);
}

bool layoutCopies(const std::string& edition) { return edition != "ZUV"; }

namespace {

CopyStamp stampOf(const struct stat& st) {
    CopyStamp s;
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.mode = static_cast<unsigned>(st.st_mode);
    // A folder's times change with every file put into it or taken out.
    if (S_ISDIR(st.st_mode)) return s;
    s.size = static_cast<long long>(st.st_size);
    s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

// Takes out of an earlier copy whatever differs from its stamps or has none:
// what a run wrote, added, replaced, or changed the permissions of. False
// where it cannot look at or remove all of it.
bool dropChanged(const std::string& root, const CopyStamps& stamps) {
    std::vector<stdfs::path> drop;
    std::error_code ec;
    // The root itself: a run that changed its permissions gets a new one.
    struct stat top {};
    const auto was = stamps.find(".");
    if (::lstat(root.c_str(), &top) != 0 || was == stamps.end() || !(was->second == stampOf(top))) return false;
    for (auto it = stdfs::recursive_directory_iterator(root, ec); !ec && it != stdfs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st {};
        const auto s = stamps.find(it->path().lexically_relative(root).string());
        if (::lstat(it->path().c_str(), &st) != 0) return false;
        if (s != stamps.end() && s->second == stampOf(st)) continue;
        drop.push_back(it->path());
        if (S_ISDIR(st.st_mode)) it.disable_recursion_pending();
    }
    if (ec) return false;
    for (const auto& path : drop) {
        stdfs::remove_all(path, ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace

bool copyLayout(const std::string& from, const std::string& root, const std::string& masterDataSource,
                std::string& error, const std::string& edition, CopyStamps* stamps) {
    if (!layoutCopies(edition)) {
        error = "the " + edition + " edition's layout is not copied";
        return false;
    }
    const Layout source{from}, l{root};
    std::error_code ec;
    const bool refresh = stamps && !stamps->empty() && dropChanged(root, *stamps);
    if (!refresh) stdfs::remove_all(root, ec);
    CopyStamps copied;
    stdfs::create_directories(root, ec);
    if (ec) {
        error = "cannot create " + root + ": " + ec.message();
        return false;
    }
    for (auto it = stdfs::recursive_directory_iterator(from, ec); !ec && it != stdfs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(from).string();
        const stdfs::path to = stdfs::path(root) / rel;
        const auto status = it->symlink_status(ec);
        if (ec) break;
        struct stat kept {};
        if (refresh && ::lstat(to.c_str(), &kept) == 0) {
            // As the earlier copy left it: nothing wrote there since.
            copied[rel] = stampOf(kept);
            continue;
        }
        if (stdfs::is_symlink(status)) {
            stdfs::copy_symlink(it->path(), to, ec);
        } else if (stdfs::is_directory(status)) {
            stdfs::create_directory(to, ec);
            if (!ec) stdfs::permissions(to, status.permissions(), ec);
        } else if (it->path() == source.programFile()) {
            // Linked as the layout links it: the program never writes its own file.
            stdfs::create_hard_link(it->path(), to, ec);
            if (ec) {
                ec.clear();
                stdfs::copy_file(it->path(), to, ec);
            }
        } else {
            // With its time: the order in which a layout wrote its files (a table
            // before its index) stays.
            stdfs::copy_file(it->path(), to, ec);
            const auto written = ec ? stdfs::file_time_type() : stdfs::last_write_time(it->path(), ec);
            if (!ec) stdfs::last_write_time(to, written, ec);
        }
        if (ec) {
            error = "cannot copy " + it->path().string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
        struct stat made {};
        if (stamps && ::lstat(to.c_str(), &made) == 0) copied[rel] = stampOf(made);
    }
    if (ec) {
        error = "cannot read the layout " + from + ": " + ec.message();
        return false;
    }
    // Taken before the files below are written for this root, so that the
    // next copy writes them afresh.
    if (stamps) {
        struct stat top {};
        if (::lstat(root.c_str(), &top) == 0) copied["."] = stampOf(top);
        *stamps = std::move(copied);
    }
    // What names the installation's folders, written for this root.
    if (!writeMainSettings(l, edition, error)) return false;
    if (!writeTakeoffSettings(l.projects() + "/Demo")) {
        error = "cannot write the take-off files";
        return false;
    }
    if (!moveRegisterFiles(l.data() + "/METADATA/OXZL.DBF", source.projects(), l.projects(), error)) return false;
    // Loaded as a fresh layout loads it, for what a case adds to the layout.
    if (!demoText.load(masterDataSource, edition, error)) return false;
    return writeStartupFile(l, edition, error);
}

}  // namespace tamo::demo

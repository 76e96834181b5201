#include "tests/program/demolayout.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/appvalues.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "tools/mkmasterdata/builder.h"

namespace tamo::demo {

namespace stdfs = std::filesystem;

namespace {

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The sample project's data, as a user finds it: the drawing groups and the
// drawing list with a CAD file beside every drawing (so a reorganisation
// keeps them), and the building tree: a building, its storeys and rooms. The tables
// get the structure the program's own checks give them.
struct Item {
    const char* oz;  // without the ordering system's number
    const char* descr;
};
constexpr const char* kGroupSystem = "001";  // drawing groups, DWGMAN.INI
constexpr Item kDrawingGroups[] = {
    {"01", "Installationspläne"}, {"02", "Übersichtspläne"}, {"03", "Sonstige Pläne"}, {"04", "Fremdpläne"}};
constexpr const char* kBuildingSystem = "001";  // building tree, OXI.INI
constexpr Item kBuilding[] = {
    {"01", "Bürohaus"},
    {"0101", "Untergeschoss"}, {"010101", "Technikraum"},  {"010102", "Lager"},
    {"0102", "Erdgeschoss"},   {"010201", "Eingangshalle"}, {"010202", "Büro 1"}, {"010203", "Büro 2"},
    {"0103", "Obergeschoss"},  {"010301", "Besprechung"},  {"010302", "Büro 3"}};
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

// A small single-line board structure with its circuits: a board with a
// busbar, fed by a coupling, and a second board without circuits.
constexpr const char* kBoardSystem = "001";  // board structure, OXV.INI
constexpr Item kBoards[] = {{"001", "UV-EG Erdgeschoss"}, {"00101", "SS 1 Allgemein"}, {"002", "UV-OG Obergeschoss"}};
struct BoardCircuit {
    const char* oz;  // circuit OZ: structure OZ padded to 7, position
    int number;
    const char* symbol;
    const char* phase;
    double kw, glf;
    const char* link;
};
constexpr BoardCircuit kCircuits[] = {{"001    0001", 1, "\\Einspeisung\\E1", "L1L2L3", 20, 0.8, ""},
                                      {"001    0002", 2, "\\Abgang\\LS1", "L1", 1.5, 1, ""},
                                      {"001    0003", 3, "\\Abgang\\LS1", "L2", 2, 1, ""},
                                      {"001    0004", 4, "\\Kopplung\\K1", "L1L2L3", 0, 1, "00101"},
                                      {"00101  0001", 1, "\\Abgang\\LS1", "L3", 0.5, 1, ""}};

// Symbols of the demo library placed in the first installation drawing:
// CAD handle and symbol OZ.
constexpr const char* kPlacedSymbols[][2] = {
    {"1A0", "00201010001"}, {"1A1", "00201010001"}, {"1A2", "00201010002"}, {"1A3", "00201010003"}};
constexpr const char* kObjectDrawing = "in-0001";
// Two cable routes of the same drawing: CAD handle and route name.
constexpr const char* kPlacedRoutes[][2] = {{"2B0", "Trasse Flur"}, {"2B1", "Trasse Halle"}};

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

// The object database of the first drawing, written by the document manager.
bool writeObjects(const Layout& l, const std::string& dir, std::string& error) {
    LayoutLinks links(l.data() + "/METADATA", l.program());
    objects::OXIDOCMANAGER manager;
    const std::string before = app::currentProjectDirectory();
    app::setCurrentProjectDirectory(dir);
    objects::setDocManLinks(&links);
    objects::installDocManager(&manager);
    bool ok = manager.OPENDOC(dir + "/" + kObjectDrawing) && manager._XODOC;
    for (const auto& placed : kPlacedSymbols) {
        if (!ok) break;
        objects::OXIOBJECT o;
        o.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, placed[0]);
        o.SETPROPVALUE(objects::OXI::KPROPSYMOZ, placed[1]);
        ok = manager._XODOC->SAVEOBJECT(o);
    }
    for (const auto& route : kPlacedRoutes) {
        if (!ok) break;
        objects::OXIOBJECT o;
        o.SETUPOBJECT(objects::OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, route[0]);
        o.SETPROPVALUE(objects::OXI::KPROPTRNAME, route[1]);
        o.SETPROPVALUE(objects::OXI::KPROPTRVSTYPE, "1");
        ok = manager._XODOC->SAVEOBJECT(o);
    }
    manager.CLOSEDOCS();
    objects::installDocManager(nullptr);
    objects::setDocManLinks(nullptr);
    app::setCurrentProjectDirectory(before);
    if (!ok) error = std::string("cannot write the object database of ") + kObjectDrawing;
    return ok;
}

bool writeItems(const std::string& file, const char* system, const Item* begin, const Item* end, std::string& error) {
    if (!data::CHECKKXOBS(file)) {
        error = "cannot create " + file;
        return false;
    }
    dbf::Table t;
    if (!t.open(file, dbf::Share::Exclusive)) {
        error = "cannot open " + file;
        return false;
    }
    for (const Item* i = begin; i != end; ++i) {
        if (!(t.appendBlank() && t.putString("OZ", std::string(system) + i->oz) && t.putString("DESCR", i->descr) &&
              t.commit())) {
            error = "cannot write " + file + ": " + t.lastError();
            return false;
        }
    }
    t.close();
    return true;
}

bool writeProjectData(const std::string& dir, std::string& error) {
    if (!writeItems(dir + "/DWGMAN.DBF", kGroupSystem, std::begin(kDrawingGroups), std::end(kDrawingGroups), error) ||
        !writeItems(dir + "/OXOBS.DBF", kBuildingSystem, std::begin(kBuilding), std::end(kBuilding), error) ||
        !writeItems(dir + "/UVSTRUCT1P.DBF", kBoardSystem, std::begin(kBoards), std::end(kBoards), error))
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
                  c.putNumber("GLF", b.glf) && c.putString("OBOZ3", b.link) && c.commit())) {
                error = "cannot write " + circuits + ": " + c.lastError();
                return false;
            }
        }
        c.close();
    }
    const std::string list = dir + "/PLAN_LIS.DBF";
    if (!data::CHECK_PLAN_LIS(dir) || data::CHECKDBFSTRUCTURE(list, data::layouts::planLisWanted()) < 0) {
        error = "cannot create " + list;
        return false;
    }
    dbf::Table t;
    if (!t.open(list, dbf::Share::Exclusive)) {
        error = "cannot open " + list;
        return false;
    }
    for (const Drawing& d : kDrawings) {
        if (!(t.appendBlank() && t.putString("ART", d.kind) && t.putNumber("NR", d.number) &&
              t.putString("OZ", d.group) && t.putString("ZVDESCR", d.title) && t.putNumber("IST", 1) &&
              t.putNumber("VON", 1) && t.commit())) {
            error = "cannot write " + list + ": " + t.lastError();
            return false;
        }
        if (!writeText(dir + "/" + d.cadFile, "placeholder for the CAD side\n")) {
            error = std::string("cannot write ") + d.cadFile;
            return false;
        }
    }
    t.close();
    if (!writeText(dir + "/" + kSchematicMassFile, kSchematicMassText)) {
        error = std::string("cannot write ") + kSchematicMassFile;
        return false;
    }
    return true;
}

}  // namespace

bool addProject(const Layout& layout, const std::string& name) {
    std::error_code ec;
    const std::string dir = layout.projects() + "/" + name;
    stdfs::create_directories(dir, ec);
    return !ec && writeText(dir + "/MVLT.INI", "[Version]\r\nVersion=4.3\r\n");
}

bool layOut(const std::string& root, const std::string& programFile, const std::string& masterDataSource,
            std::string& error, const std::string& edition) {
    const std::string section = "[" + edition + "_DIRECTORY_NET]\r\n";
    Layout l{root};
    std::error_code ec;
    stdfs::remove_all(root, ec);
    for (const std::string& d : {l.program() + "/SERVERAPP/BIN", l.program() + "/SERVERAPP/RES",
                                 l.data() + "/METADATA", l.data() + "/SEED", l.projects(), l.temp(), l.home(),
                                 l.runtime()}) {
        stdfs::create_directories(d, ec);
        if (ec) {
            error = "cannot create " + d + ": " + ec.message();
            return false;
        }
    }
    ::chmod(l.temp().c_str(), 0700);
    ::chmod(l.runtime().c_str(), 0700);

    // Program folder: the program file and, beside it, the main settings file.
    stdfs::copy_file(programFile, l.programFile(), stdfs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + programFile + ": " + ec.message();
        return false;
    }
    if (!writeText(l.program() + "/MVLT.INI", section + "PROJECTS=" + l.projects() +
                                                  "\r\n[MVLT Settings]\r\nDBSep=0\r\n[Login]\r\nSTATIONID=DEMO\r\n")) {
        error = "cannot write the main settings file";
        return false;
    }

    // The lighting converter, built beside the program, goes into the server
    // binaries folder where the lighting exchange starts it.
    const stdfs::path built = stdfs::path(programFile).parent_path();
    for (const stdfs::path& converter : {built / "converter" / "LuxomaVLT", built / "LuxomaVLT"}) {
        if (!stdfs::is_regular_file(converter, ec)) continue;
        stdfs::copy_file(converter, l.program() + "/SERVERAPP/BIN/LuxomaVLT", stdfs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + converter.string() + ": " + ec.message();
            return false;
        }
        break;
    }

    // Master data from its readable text, and the master tables start-up checks
    // (it adds the fields they lack).
    if (!masterdata::build(masterDataSource, l.data() + "/METADATA")) {
        error = "cannot build the master data from " + masterDataSource;
        return false;
    }
    for (const char* name : {"CABLE"}) {
        if (stdfs::exists(l.data() + "/METADATA/" + name + ".DBF")) continue;  // shipped with the master data
        dbf::Table t;
        if (!t.create(l.data() + "/METADATA/" + name + ".DBF", {{"NAME", 'C', 20, 0}})) {
            error = std::string("cannot create ") + name + ".DBF";
            return false;
        }
        t.close();
    }

    if (!addProject(l, "Demo")) {
        error = "cannot create the sample project";
        return false;
    }
    if (!writeProjectData(l.projects() + "/Demo", error) || !writeObjects(l, l.projects() + "/Demo", error))
        return false;
    if (!masterdata::buildDemoProject(masterDataSource, l.projects() + "/Demo")) {
        error = "cannot write the demo project's bill of quantities";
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

    // The start-up file the CAD side writes into the exchange folder.
    if (!writeText(l.temp() + "/MVLT_STARTUP.INI",
                   "[LOCALIZATION]\r\nMVLTVER=" + edition + "\r\nREGION=\r\n[CAD]\r\nQT=1\r\nR5n=0\r\n" + section + "BIN=" +
                       l.program() + "\r\nDATA=" + l.data() + "\r\nHOMEPREFS=" + l.home() + "\r\n")) {
        error = "cannot write the start-up file";
        return false;
    }
    return true;
}

}  // namespace tamo::demo

// The schematic generator's set-up and its analysis of the cable run list:
// layout settings with write-back, the data step over "OXKL.DBF" (model dump
// against a golden file) and the analysis' edge cases.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/values/oysetup.h"
#include "boards/tests/schematic_fixture.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;
namespace gt = tamo::gui::test;

// Symbols of the run lists below.
constexpr const char* kBoardSym = "00204010001";
constexpr const char* kLightSym = "00201010001";
// The last eight digits, "01010005", are what the model test enters under DETAIL_TARGETS;
// `kForcedSym` is entered under FORCE_SUBDIAG as "09010001" in the same way.
constexpr const char* kDetailSym = "00201010005";
constexpr const char* kForcedSym = "00209010001";

// The type is stored as a property in text form: 1 for a main board, 2 for a sub-board.
std::string board(const std::string& handle, int type, const std::string& name) {
    return objectMemo(handle, kBoardSym, {{OXI::KPROPCMUV, name}, {OXI::KPROPUVTYPE, std::to_string(type)}});
}
std::string device(const std::string& handle, const std::string& sym = kLightSym,
                   const std::vector<std::pair<int, std::string>>& props = {}) {
    return objectMemo(handle, sym, props);
}
// Every transition made here carries the same link value, "T", which is what lets 1T0 and 2T0 in
// the golden rows belong together.
std::string transition(const std::string& handle) {
    return objectMemo(handle, "00299010001", {{OXI::KPROPCMLINK, "T"}});
}

std::string h(const sch::OXDIAGOBJECT& o) { return o.GETPROPVALUE(OXI::KPROPCADHANDLE); }

// Declared ahead because lines and objects nest: `dumpObject` prints the lines stacked below an
// object, and `dumpLine` prints the objects of a line.
void dumpLine(std::ostream& out, const sch::OXDIAGLINE& line, const std::string& indent);

// Writes one object and then, two blanks deeper, its stacked lines. Position, level and size are
// included, so a change of layout shows up in the golden file as well as a change of structure.
void dumpObject(std::ostream& out, const sch::OXDIAGOBJECT& o, const std::string& indent) {
    out << indent << "OBJ " << h(o) << (o._XLFIRSTINLINE ? " first" : "") << (o._XLLASTINLINE ? " last" : "")
        << " level=" << o._XSILEVEL << " x=" << o._XSIX << " sub=" << o._XSIMAXY << "x" << o._XSIMAXX
        << " howmany=" << o._XIHOWMANY << " cargo=";
    // The cargo fields count from 1. All eight are printed, also empty ones, so a value that moves
    // to another field changes the dump.
    for (int i = 1; i <= 8; ++i) out << (i > 1 ? "|" : "") << o.cargo(i);
    out << "\n";
    for (const auto& sub : o._XASTACKEDLINES) dumpLine(out, *sub, indent + "  ");
}

// Cables come before objects, both in stored order, so a reordering counts as a difference. The
// parts "on=" and "key=" appear just for a line that hangs on an object; lines directly under a
// board have none.
void dumpLine(std::ostream& out, const sch::OXDIAGLINE& line, const std::string& indent) {
    out << indent << "LINE " << line._XILINE << " " << line._XCDESCR << " '" << line._XCTEXT << "' oz=" << line._XCOZ
        << " level2=" << line._XCLEVEL2 << " groups=" << line._XCGROUPS << " loop=" << line._XLLOOP
        << " uvconn=" << line._XLUVCONNECTION << " haslink=" << line._XLHASLINK << " links=";
    for (int l : line._XALINKS) out << l << ",";
    out << " sub=" << line._XSIMAXY << "x" << line._XSIMAXX << "/" << line._XSICOLS
        << (line._XOROOTOBJECT ? " on=" + h(*line._XOROOTOBJECT) + " key='" + line._XCSORTKEY + "'" : std::string())
        << "\n";
    for (const auto& c : line._XACABLES)
        out << indent << "  CABLE " << c->_XCKNR << " '" << c->_XCCABLETYPE << "' art='" << c->_XCKABELART << "' dim='"
            << c->_XCKABELDIM << "' add=" << c->_XAADDCABLES.size() << " kid=" << c->_XCKID << "\n";
    for (const auto& o : line._XAOBJECTS) dumpObject(out, *o, indent + "  ");
}

// Turns the whole analysis result into text: boards with their lines, the link table, the check
// list and the objects noted before detail. It prints handles and values but no addresses, which
// is what allows the dumps of two runs to be compared.
std::string dumpModel(const sch::OXDIAG& g) {
    std::ostringstream out;
    for (const auto& uv : g.uvs->_XAUVS) {
        out << "UV " << uv->_XCHANDLE << " name=" << uv->_XCUVNAME << " level=" << uv->_XILEVEL
            << " parent=" << uv->_XCPARENT << " in=" << uv->_XIIN << " out=" << uv->_XIOUT << " ozs=";
        for (const auto& oz : uv->_XALINEOZS) out << oz << ",";
        out << " lines=" << uv->_XIMINLINE << "-" << uv->_XIMAXLINE << "\n";
        for (const auto& line : uv->_XALINES) dumpLine(out, *line, "  ");
    }
    for (const auto& e : g._XOLINKTABLE->entries) {
        out << "LINK " << e->CUNIQUEHANDLE() << " <-";
        // Clients and their cables share one index that starts at 1, so each client is printed
        // with the cable that leads to it.
        for (int i = 1; i <= e->IHOWMANYCLIENTS(); ++i)
            out << " " << e->GETCLIENTBYINDEX(i)->GETUNIQUEHANDLE() << "/" << e->GETCABLEBYINDEX(i)->_XCKNR;
        out << "\n";
    }
    out << "CHECK";
    for (const auto& [handle, count] : g.symbolCheckList) out << " " << handle << "=" << count;
    out << "\nBEFORE DETAIL";
    for (const auto& o : g._XATBOBJECTS) out << " " << o->GETUNIQUEHANDLE();
    out << "\n";
    return out.str();
}

// The run list of the golden model: a main board feeding a line with a
// branch and a detail target, a sub-board and a line ending on a symbol that
// is always a sub-line; the sub-board's line goes through a transition pair;
// a part-length row and a "ZK" line.
std::vector<KlRow> goldenRows() {
    const std::string main = board("1C0", 1, "UV-EG"), sub = board("1C1", 2, "UV-SUB");
    const std::string d1 = device("1A0"), d2 = device("1A1", kDetailSym), d3 = device("1A2"),
                      d4 = device("1A3", kForcedSym), d5 = device("1A4"), d6 = device("1A5");
    std::vector<KlRow> rows;
    // This row alone fills the descriptive fields. Some texts have blanks at both ends and one has
    // an umlaut, so the golden file also records how these are treated.
    KlRow r{"UV-EG", "0101", "010101", main, d1, "0001", cableText("NYM-J", "3x1,5"), "JY 2x2\r\nJY 4x2", "K1"};
    r.linedescr = "Beleuchtung";
    r.level2 = " Gruppe A ";
    r.groups = "G1";
    r.vonadr = "A-EG";
    r.vonswadr = "SW-EG";
    r.vonort = "Flur";
    r.vonsym = " Verteiler ";
    r.nachadr = "A-1";
    r.nachswadr = "SW-1";
    r.nachort = "Büro 1";
    r.nachsym = "Leuchte";
    rows.push_back(r);
    // Starts at d1, as the row to d3 does below. These two rows from the same device make the
    // branch.
    KlRow r2{"UV-EG", "0101", "010101", d1, d2, "0002", cableText("NYM-J", "3x1,5")};
    r2.nachsym = "Detail";
    rows.push_back(r2);
    rows.push_back({"UV-EG", "0101", "010101", d1, d3, "0003", cableText("NYM-J", "3x2,5")});
    KlRow part{"UV-EG", "0101", "010101", d1, d3, "0003", cableText("NYM-J", "3x2,5")};
    // Same ends and same cable number 0003 as the row before, but with `kum` off. Such a row
    // doesn't count as a cable of its own; the edge case "no cable rows" consists of nothing else.
    part.kum = false;
    rows.push_back(part);
    rows.push_back({"UV-EG", "0102", "010102", main, sub, "0004", cableText("NYY-J", "5x10")});
    rows.push_back({"UV-SUB", "0201", "020101", sub, transition("1T0"), "0005", cableText("NYM-J", "5x1,5")});
    // The step between the two transition symbols has neither cable number nor cable text. The
    // real cables are 0005 before the pair and 0006 after it.
    rows.push_back({"UV-SUB", "0201", "020101", transition("1T0"), transition("2T0"), "", ""});
    rows.push_back({"UV-SUB", "0201", "020101", transition("2T0"), d5, "0006", cableText("NYM-J", "5x2,5")});
    rows.push_back({"UV-SUB", "ZK1", "020199", sub, d6, "0007", cableText("J-Y(St)Y", "2x2x0,8")});
    rows.push_back({"UV-EG", "0103", "010103", main, d4, "0008", cableText("NYM-J", "3x1,5")});
    return rows;
}

class SchematicAnalysis : public SchematicEnv {
protected:
    std::string golden() const { return std::string(TAMO_FIXTURES_DIR) + "/schematic_model.txt"; }
    std::string schemIni() const { return (md / "OXSCHEM.INI").string(); }
    // Returns whole "key=value" lines in file order, not bare keys, so a test can check values and
    // their order in one comparison. Lines without "=" are skipped.
    std::vector<std::string> keysOf(const std::string& section) {
        std::vector<std::string> keys;
        std::string current;
        std::istringstream in(lang_test::readAll(schemIni()));
        for (std::string line; std::getline(in, line);) {
            // The file is written with CRLF and getline removes just the line feed. With the
            // carriage return left on, neither the section header nor the expected values would
            // match.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[')
                current = line;
            else if (current == "[" + section + "]" && line.find('=') != std::string::npos)
                keys.push_back(line);
        }
        return keys;
    }
};

TEST_F(SchematicAnalysis, SettingsOfAnOverviewAreWrittenBackWithTheirDefaults) {
    // Starts from a file that has neither Format nor Layer, so each line found in them afterwards
    // was written by GETSETTINGS.
    lang_test::writeAll(schemIni(), "[Other]\r\nKey=1\r\n");
    auto g = generator();
    g->GETSETTINGS();
    EXPECT_EQ(keysOf("Format"), (std::vector<std::string>{
                                    "SizeText=1.8", "SizeCol=55", "SizeRow=40", "SymTextOffsetX=0", "SymTextOffsetY=0",
                                    "SizeHeaderText=3.5", "SymSym=8", "DistCableTextX=15", "DistCableTextY=0.9",
                                    "SublineOffsetX=1", "SublineOffsetY=1", "SublineOffsetText=0.5"}));
    EXPECT_EQ(keysOf("Layer"),
              (std::vector<std::string>{"Symbol=GER", "Symbol_Label=GER_TEXT", "Cable=KABEL", "Cable_Label=KABEL_TEXT",
                                        "Dist=VERT", "Dist_Label=VERT_TEXT"}));
    EXPECT_DOUBLE_EQ(g->FSIZECOL(), 55);
    EXPECT_EQ(g->_XCLAYERVERTTEXT, "VERT_TEXT");
    // A value in the file wins and stays.
    lang_test::writeAll(schemIni(), "[Format]\r\nSizeCol=60\r\n[Layer]\r\nCable=MYCABLE\r\n");
    // The same generator reads a second time, which shows that 55 from the first read gives way to
    // the 60 in the file.
    g->GETSETTINGS();
    EXPECT_DOUBLE_EQ(g->FSIZECOL(), 60);
    EXPECT_EQ(g->_XCLAYERKABEL, "MYCABLE");
    // SizeCol now stands first because it was already in the file; the defaults that were missing
    // are added behind it.
    EXPECT_EQ(keysOf("Format").front(), "SizeCol=60");
}

TEST_F(SchematicAnalysis, AWiringSchematicTakesFixedSizesAndTheEnglishEditionEnglishLayers) {
    setup->_XLUK = true;
    writeDiagIni({{"DETAIL_TARGETS", {"ABC12"}}, {"DIRECT_LINK_TARGETS", {"X1", "X2"}}});
    auto g = generator();
    // Has to be set before GETSETTINGS, which decides by it which sizes are read from the file and
    // which are fixed.
    g->_XLWIRING = true;
    g->GETSETTINGS();
    const auto format = keysOf("Format");
    for (const char* fixed : {"SizeText=", "SizeCol=", "SizeRow=", "SymTextOffsetX=", "SymTextOffsetY="})
        for (const auto& k : format) EXPECT_NE(k.rfind(fixed, 0), 0u) << k;
    // Twelve keys of an overview less the five fixed ones. The fixed sizes still have values in
    // the generator, as the next checks show, but they are not offered in the file for editing.
    EXPECT_EQ(format.size(), 7u);
    EXPECT_DOUBLE_EQ(g->FSIZETEXT(), 1.8);
    EXPECT_DOUBLE_EQ(g->FSIZEROW(), 40);
    EXPECT_DOUBLE_EQ(g->symTextOffsetX, -11.28);
    EXPECT_EQ(g->_XCLAYERKABEL, "WIRING");
    EXPECT_EQ(g->_XCLAYERGER, "SYMBOL");
    EXPECT_EQ(g->_XCLAYERVERT, "DISTR");
    EXPECT_EQ(g->_XADETAILTARGETS, std::vector<std::string>{"ABC12"});
    EXPECT_EQ(g->_XADIRECTLINKTARGETS, (std::vector<std::string>{"X1", "X2"}));
    // The English overview schematic draws its cables on the same layer.
    auto overview = generator();
    // The file is emptied first. Otherwise the layer could come from what the wiring generator
    // wrote there, and the check would say nothing about the overview's own default.
    lang_test::writeAll(schemIni(), "");
    overview->GETSETTINGS();
    EXPECT_EQ(overview->_XCLAYERKABEL, "WIRING");
}

TEST_F(SchematicAnalysis, AMissingRunListAnsweredNoFailsWithoutALogEntry) {
    // No run list is written in this test, so INITDATA has to ask. The answer must be waiting
    // before the call.
    gt::queueAnswer(tamo::gui::IDNO);
    auto g = generator();
    EXPECT_FALSE(g->INITDATA());
    EXPECT_EQ(g->_XSIRC, -1);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    tamo::app::OYINIFILE log(logFile());
    EXPECT_EQ(log.GETINTVALUE("Errors", "HowMany", 0), 0);
    // The log was begun, as its date shows, but the refusal isn't counted as an error in it.
    EXPECT_FALSE(log.GETSTRINGVALUE("General", "Date").empty());
}

TEST_F(SchematicAnalysis, TheModelOfTheRunList) {
    writeDiagIni({{"FORCE_SUBDIAG", {"09010001"}}, {"DETAIL_TARGETS", {"01010005"}}});
    writeRunList(goldenRows());
    auto g = generator();
    ASSERT_TRUE(g->INITDATA()) << g->_XCERRMSG;
    const std::string dump = dumpModel(*g);
    // With the variable set, the new dump replaces the golden file and the comparison below then
    // passes by itself, so the changed file has to be read through by hand. The stream is a
    // temporary and is closed at the end of the statement, before the file is read again.
    if (std::getenv("TAMO_UPDATE_GOLDEN")) std::ofstream(golden(), std::ios::binary) << dump;
    EXPECT_EQ(dump, lang_test::readAll(golden()));
    // Run again: a new log and a new list.
    (void)g->log->WRITELOG("left over");
    // Kept to compare with the second run: a different pointer with an equal dump means the boards
    // were built anew and not added to or reused.
    const auto firstPoint = g->uvs->_XAUVS.front();
    ASSERT_TRUE(g->INITDATA());
    EXPECT_EQ(tamo::app::OYINIFILE(logFile()).GETINTVALUE("Errors", "HowMany", 0), 0);
    EXPECT_NE(g->uvs->_XAUVS.front(), firstPoint);
    EXPECT_EQ(dumpModel(*g), dump);
}

TEST_F(SchematicAnalysis, EdgeCasesOfTheAnalysis) {
    // Each case writes its own run list and packs everything it checks into one string, so a case
    // can mix return value, log text and model. All share one fixture, and a case must not count
    // on what an earlier one left.
    struct Case {
        const char* name;
        std::function<std::string(SchematicAnalysis&)> run;
        std::string expected;
    };
    const std::string main = board("1C0", 1, "UV1");
    // Number of objects per line, across all boards: "2," is one line with two objects, "1,1," two
    // lines with one each.
    const auto lineSizes = [](const sch::OXDIAG& g) {
        std::string out;
        for (const auto& uv : g.uvs->_XAUVS)
            for (const auto& l : uv->_XALINES) out += std::to_string(l->_XAOBJECTS.size()) + ",";
        return out;
    };
    const std::vector<Case> cases = {
        {"no cable rows",
         [&](SchematicAnalysis& t) {
             KlRow r{"UV1", "01", "01", main, device("1A0")};
             // With `kum` off in both rows no cable is left to start from. The analysis fails with
             // no board found, and the log entry names 0 objects.
             r.kum = false;
             t.writeRunList({r, r});
             auto g = t.generator();
             const bool ok = g->INITDATA();
             tamo::app::OYINIFILE log(t.logFile());
             return std::to_string(ok) + " " + std::to_string(g->uvs->IHOWMANY()) + " " + g->_XCERRMSG + " " +
                    log.GETSTRINGVALUE("Errors", "Error_1_Msg") + " " + log.GETSTRINGVALUE("Errors", "Error_1_Objects");
         },
         "0 0 Linien-Analyse: Kein Root-Objekt gefunden. Linien-Analyse: Kein Root-Objekt gefunden. 0"},
        {"merged by the line OZ prefix",
         [&](SchematicAnalysis& t) {
             t.writeRunList(
                 {{"UV1", "01", "0101", main, device("1A0")}, {"UV1", "02", "0102", device("1A0"), device("1A1")}});
             std::string out;
             // With 2, the OZs "0101" and "0102" are compared by their first two characters, "01",
             // and fall into one line of two objects. With 0 they stay apart as two lines of one
             // object.
             for (int oneLine : {2, 0}) {
                 auto g = t.generator(oneLine);
                 const bool ok = g->INITDATA();
                 out += std::to_string(ok) + ":" + lineSizes(*g) + " ";
             }
             return out;
         },
         "1:2, 1:1, "},
        {"a loop below a chain object",
         [&](SchematicAnalysis& t) {
             // The device `a` goes on to both `bb` and `c`, and `c` leads back to `a`. The error
             // must name 1A0, the object reached twice, together with its drawing.
             const std::string a = device("1A0"), bb = device("1A1"), c = device("1A2");
             t.writeRunList({{"UV1", "01", "01", main, a},
                             {"UV1", "01", "01", a, bb},
                             {"UV1", "01", "01", a, c},
                             {"UV1", "01", "01", c, a}});
             auto g = t.generator();
             const bool ok = g->INITDATA();
             tamo::app::OYINIFILE log(t.logFile());
             return std::to_string(ok) + " " + log.GETSTRINGVALUE("Errors", "Error_1_Msg") + " " +
                    log.GETSTRINGVALUE("Errors", "Error_1_Object_1_DWG") + "/" +
                    log.GETSTRINGVALUE("Errors", "Error_1_Object_1_HANDLE");
         },
         "0 Loop in Unterdiagramm. IN-0001/1A0"},
        {"a feed back into the main board",
         [&](SchematicAnalysis& t) {
             // Main board 1C0 feeds 1C1, which feeds 1C0 again. The analysis accepts just a tree
             // of boards, so it fails and logs the handle of the board that was reached again.
             const std::string sub = board("1C1", 2, "UV2");
             t.writeRunList({{"UV1", "01", "01", main, sub}, {"UV2", "01", "02", sub, main}});
             auto g = t.generator();
             const bool ok = g->INITDATA();
             tamo::app::OYINIFILE log(t.logFile());
             return std::to_string(ok) + " " + log.GETSTRINGVALUE("Errors", "Error_1_Msg") + " " +
                    log.GETSTRINGVALUE("Errors", "Error_1_Object_1_HANDLE");
         },
         "0 Nicht unterstützte Anlagenstruktur (kein Strahlennetz). 1C0"},
        {"boards without lines",
         [&](SchematicAnalysis& t) {
             // Neither fed board has a line of its own. The one of type 2, 1C2, is dropped from
             // the list, while 1C3 of type 1 stays.
             t.writeRunList({{"UV1", "01", "01", main, board("1C2", 2, "UV2")},
                             {"UV1", "01", "01", main, board("1C3", 1, "UV3")}});
             auto g = t.generator();
             const bool ok = g->INITDATA();
             std::string out = std::to_string(ok);
             for (const auto& uv : g->uvs->_XAUVS) out += " " + h(*uv->_XOOBJECT);
             return out;
         },
         "1 1C0 1C3"},
        {"first and last in line",
         [&](SchematicAnalysis& t) {
             t.writeRunList({{"UV1", "01", "01", main, device("1A0")},
                             {"UV1", "02", "02", main, device("1A1")},
                             {"UV1", "02", "02", device("1A1"), device("1A2")}});
             auto g = t.generator();
             g->INITDATA();
             std::string out;
             for (const auto& l : g->uvs->_XAUVS.front()->_XALINES)
                 for (const auto& o : l->_XAOBJECTS)
                     out += h(*o) + (o->_XLFIRSTINLINE ? "F" : "") + (o->_XLLASTINLINE ? "L" : "") + " ";
             return out;
         },
         "1A0F 1A1F 1A2L "},
        {"a ZK cable does not make a point",
         [&](SchematicAnalysis& t) {
             // Two lines with different OZs leave the hub, yet the count stays at 1, the main
             // board: being the start of ZK cables doesn't turn a device into a point of its own.
             const std::string hub = device("1A0");
             t.writeRunList({{"UV1", "01", "01", main, hub},
                             {"UV1", "ZK1", "07", hub, device("1A1")},
                             {"UV1", "ZK2", "08", hub, device("1A2")}});
             auto g = t.generator();
             const bool ok = g->INITDATA();
             return std::to_string(ok) + " " + std::to_string(g->uvs->IHOWMANY());
         },
         "1 1"},
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one it was.
    for (const Case& c : cases) EXPECT_EQ(c.run(*this), c.expected) << c.name;
}

// The check list counts each handle it holds, also when it was set anew
// between two runs of the same generator (DQ in the place of DX).
TEST_F(SchematicAnalysis, CumulationByZonePutsMainBoardsLast) {
    auto g = generator();
    using CheckList = std::vector<std::pair<std::string, int>>;
    for (const auto& [set, counted] :
         {std::pair<CheckList, CheckList>{{{"DX", 0}, {"DZ", 0}, {"DU", 0}}, {{"DX", 1}, {"DZ", 1}, {"DU", 1}}},
          {{{"DQ", 0}, {"DZ", 0}, {"DU", 0}}, {{"DQ", 0}, {"DZ", 1}, {"DU", 1}}}}) {
        // Rebuilt for each round, because CUMLINES merges objects in the line and a second call
        // would start from the merged state.
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        auto make = [](const std::string& handle, const std::string& sym, const std::string& zone, int type) {
            auto o = std::make_shared<sch::OXDIAGOBJECT>();
            std::vector<std::pair<int, std::string>> props = {{OXI::KPROPREGIONOZ, zone}};
            // Type 0 leaves the property out altogether, which is how a plain device differs from
            // a board here.
            if (type) props.emplace_back(OXI::KPROPUVTYPE, std::to_string(type));
            o->READFROMOBJECTDATA(objectMemo(handle, sym, props), "D");
            return o;
        };
        auto root = make("R", kBoardSym, "", 1);
        g->uvs->ADDUV("DR", root);
        auto line = std::make_shared<sch::OXDIAGLINE>(1, "01", "", "DR");
        // Each object is connected to the one before it and the first to the root "DR", which
        // gives the chain X, U, Y, Z. The zones are 02, 01, 01 and 02, deliberately out of order.
        for (const auto& o : {make("X", kLightSym, "02", 0), make("U", kBoardSym, "01", 1),
                              make("Y", kLightSym, "01", 0), make("Z", kLightSym, "02", 0)})
            line->ADDCONNECTION(std::make_shared<sch::OXDIAGCABLE>("1", "NYM"), o,
                                line->_XAOBJECTS.empty() ? "DR" : line->_XAOBJECTS.back()->GETUNIQUEHANDLE(), root);
        g->uvs->GETUV("DR")->ADDLINE(line);
        // The handles are the drawing "D" followed by the object's handle, so "DX" is X. "DQ" fits
        // no object and keeps its 0.
        g->symbolCheckList = set;
        g->_XLCUMZONE = true;
        ASSERT_TRUE(g->CUMLINES());
        std::string out;
        for (const auto& o : line->_XAOBJECTS) out += h(*o) + std::to_string(o->_XIHOWMANY) + " ";
        // Y in zone 01 comes first. X and Z share symbol and zone 02 and become one object with
        // the count 2. The board U goes last although its zone is 01.
        EXPECT_EQ(out, "Y1 X2 U1 ");
        // Z has been merged into X but is still counted under its own handle, "DZ".
        EXPECT_EQ(g->symbolCheckList, counted);
        // Merging reduces the objects from four to three but keeps all four cables.
        EXPECT_EQ(line->_XACABLES.size(), 4u);
    }
}

TEST_F(SchematicAnalysis, TheZoneLookupFetchesTheBuildingTreeOnce) {
    for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
        lang_test::writeAll(md / name,
                            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\n"
                            "OZMask=1122\r\nDescr=Gebaeude\r\n");
    tamo::classification::OYOSYSTEMS systems((md / "OXI.INI").string());
    auto system = systems.GETOSYSTEMBYINDEX(1);
    ASSERT_TRUE(system);
    tamo::classification::OYOBS tree("", system);
    // The entry's number is the system's OZ "001" followed by "01", so an object whose zone
    // property holds "01" finds it.
    tree.INSERTOB(std::make_shared<tamo::classification::OYOB>(system, "00101", "Zone Nord", "ZN"));
    auto g = generator();
    int asked = 0;
    // Stands in for the real source and counts its calls. It hands out the address of the local
    // tree, which therefore has to live as long as the generator uses it.
    g->buildingTreeSource = [&]() -> const tamo::classification::OYOBS* {
        ++asked;
        return &tree;
    };
    sch::OXDIAGOBJECT a, bb, none;
    a.READFROMOBJECTDATA(objectMemo("1", kLightSym, {{344, "01"}}), "D");
    bb.READFROMOBJECTDATA(objectMemo("2", kLightSym, {{344, "99"}}), "D");
    none.READFROMOBJECTDATA(objectMemo("3", kLightSym), "D");
    EXPECT_FALSE(g->SETZONE(a));  // no zone property chosen
    // The property number is given as text with a leading zero and still selects property 344 of
    // the objects above.
    g->_XCZONEPROP = "0344";
    EXPECT_FALSE(g->SETZONE(none));
    // Neither a missing setting nor an object without the property may cause the tree to be
    // fetched.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(g->SETZONE(a));
    // Zone 99 isn't in the tree, so this lookup has to search it, and does so in the tree already
    // fetched for the call before.
    EXPECT_FALSE(g->SETZONE(bb));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(a.cargo(7) + "|" + a.cargo(8), "Zone Nord|ZN");
    // The zone goes into the region properties as well as into the cargo fields. The OZ is stored
    // as the object gave it, "01", without the system's "001".
    EXPECT_EQ(a.GETPROPVALUE(OXI::KPROPREGION) + "|" + a.GETPROPVALUE(OXI::KPROPREGION2) + "|" +
                  a.GETPROPVALUE(OXI::KPROPREGIONOZ),
              "Zone Nord|ZN|01");
    EXPECT_EQ(bb.cargo(7), "");
}

TEST_F(SchematicAnalysis, DetailTargets) {
    auto g = generator();
    g->_XADETAILTARGETS = {"ABC12"};
    struct Case {
        const char* symbol;
        bool target;
    };
    // The first three characters are dropped, the rest is trimmed, and it must be the beginning of
    // an entry: "ABC" begins "ABC12", but "ABC123" is longer than it. An empty rest, as from "002"
    // or "0", begins any entry and so is a target.
    for (const Case& c : {Case{"002ABC", true}, Case{"002ABC12", true}, Case{"002ABC123", false}, Case{"002", true},
                          Case{"0", true}, Case{"002XYZ", false}, Case{"002 ABC ", true}})
        EXPECT_EQ(g->ISDETAILTARGET(c.symbol), c.target) << c.symbol;
    g->_XADETAILTARGETS.clear();
    // Without entries there is nothing to begin, so even the empty rest is no target.
    EXPECT_FALSE(g->ISDETAILTARGET("002"));
}

}  // namespace
}  // namespace schematic_test

// A board's circuits for the panel calculation: loads without the panel
// symbols, the sub-panel a circuit feeds, the class by priority, the factors
// switched on, and the failures of open ends. Driven over prepared cables
// and end objects (no CAD files).
#include "cables/tests/enginefixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/oxvgtypes.h"
#include "boards/panels/panellinks.h"
#include "boards/panels/pxicircuitsfill.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"

using namespace cables_test;
using tamo::objects::OXI;

namespace {

// One system "005" with three levels. OZMask=112233 gives each level two digits, so "010101" reads
// as 01, 01, 01. The line ends are CRLF inside the string itself and have to reach the disk
// unchanged.
constexpr const char* kPxiCircuitsSystems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=112233\r\nDescr=Strom\r\n"
    "LEVEL1ClassID=20\r\nLEVEL2ClassID=25\r\nLEVEL3ClassID=22\r\n";

// Replaces the cable lookup with a map filled by the test. The key is the line without its system
// prefix: "010101", not "005010101". The other two arguments are ignored, so a wrong value in them
// would not show in these tests.
class PxiCircuitsEngine : public OXCM {
public:
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string&, const std::string& line, bool) override {
        // Uses find instead of operator[], so asking for a line without cables returns an empty
        // vector and leaves no empty entry in the map.
        auto it = lines.find(line);
        return it == lines.end() ? std::vector<OXCMCABLEPTR>() : it->second;
    }
    std::map<std::string, std::vector<OXCMCABLEPTR>> lines;
};

// Tracks the open drawing as a plain string. Since enter overwrites it, a test that finds its
// starting value again knows that any drawing entered in between was left and the old one
// restored.
class PxiCircuitsDrawings : public tamo::cables::CMEXCHANGEDRAWINGS {
public:
    std::string openDrawing() override { return open; }
    // Gives the engine the drawing and fresh settings on each call and cannot fail, so a false
    // result of fill does not come from here.
    bool enter(OXCM& engine, const std::shared_ptr<tamo::drawings::OXDWG>& dwg) override {
        open = dwg->_XCLOGICALNAME;
        engine._XODWG = dwg;
        engine._XOSETTINGS = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
        return true;
    }
    // Empty because cable() has already set both ends. An end passed as nullptr therefore stays
    // open, which the open end test depends on.
    void connect(OXCMCABLE&) override {}
    void closeDocs() override { open.clear(); }
    void reopen(OXCM&, const std::string& drawing) override {
        reopened.push_back(drawing);
        open = drawing;
    }
    // No library is needed: end() hangs a symbol record of its own on each end object.
    tamo::objects::SymbolLibrary* library() override { return nullptr; }
    std::string open;
    std::vector<std::string> reopened;
};

}  // namespace

// Tests first add cables with cable(), then run fill() and check the list. Cables, consumer
// classes and the open drawing live in the members, so a second fill() within one test sees what
// the first one left behind.
class PxiCircuitsFillTest : public EngineTest {
protected:
    using boards_type = tamo::boards::OXVGTYPEPTR;
    void SetUp() override {
        EngineTest::SetUp();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // OYOSYSTEMS reads it. Binary mode keeps the CRLF pairs from being translated on Windows.
        std::ofstream(dir_ / "PXISYS.INI", std::ios::binary) << kPxiCircuitsSystems;
        systems = std::make_unique<classification::OYOSYSTEMS>(path("PXISYS.INI"));
        auto system = systems->GETOSYSTEMBYINDEX(1);
        obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        for (const auto& i : std::vector<Item>{{"01", "UV 1", "UV1"},
                                              {"0101", "Schiene", "SS"},
                                              {"010101", "Licht"},
                                              {"010102", "Dosen"},
                                              {"010103", "Leer"},
                                              {"02", "UV 2", "UV2"},
                                              {"0201", "Schiene", "SS"},
                                              {"020101", "Keller"}}) {
            // The items carry no system prefix; it is put in front here, so "010101" is stored as
            // "005010101".
            auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + i.oz, i.descr, i.shortcut);
            EXPECT_TRUE(obs->INSERTOB(ob, true, false)) << i.oz;
        }
        engine->_XOOBS(obs);
        engine->_XODWGS = std::make_shared<tamo::drawings::OXDWGS>();
        engine->_XODWGS->ADDDWG(drawing("EG 01"));
        // A value that differs from the prepared drawing, so the tests can tell whether the
        // drawing open before the run is open again afterwards.
        docs.open = "/proj/before";
        // Class 1 has priority 3, classes 2 and 3 share priority 1. That provides both a clear
        // winner and a tie.
        types.ADDTYPE(type(1, 3, 0.5));
        types.ADDTYPE(type(2, 1, 0.8));
        types.ADDTYPE(type(3, 1, 0.9));
        // With the factors off, a circuit's load is the plain sum of its consumers. Tests that
        // need factor 1 switch it on themselves.
        types._XLFACTOR1 = types._XLFACTOR2 = types._XLFACTOR3 = false;
    }
    static boards_type type(int id, int prio, double f1) {
        auto t = std::make_shared<tamo::boards::OXVGTYPE>();
        t->_XSIID = static_cast<std::int16_t>(id);
        t->_XSIPRIO = static_cast<std::int16_t>(prio);
        t->_XFFACTOR1 = f1;
        return t;
    }
    // An end object with these properties and a library symbol of that
    // connected value and class.
    tamo::cables::OXCMSYMBOLPTR end(const std::map<int, std::string>& props, double libraryLoad = 0.0, int cls = 0) {
        // The object and its symbol record are separate sources of load and class: props fill the
        // first, libraryLoad and cls the second. Class 0 stands for no class.
        auto s = std::make_shared<tamo::cables::OXCMSYMBOL>();
        s->_XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
        s->_XOOBJECT->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : props) s->_XOOBJECT->SETPROPVALUE(id, v);
        s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
        s->_XOSYM->_XFCONVAL = libraryLoad;
        s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(cls);
        return s;
    }
    // Number of parallel cables (2) and cable type are fixed; tests vary line, ends, length and
    // dimension. Needs obs, so it can be called only after SetUp.
    OXCMCABLEPTR cable(const std::string& line, const std::string& knr, const std::string& hfrom,
                       const std::string& hto, tamo::cables::OXCMSYMBOLPTR from, tamo::cables::OXCMSYMBOLPTR to,
                       double length, const std::string& dim = "12-3C") {
        auto c = std::make_shared<OXCMCABLE>(engine, obs);
        c->_XCDWG = "EG 01";
        c->_XCSYSNR = "005";
        c->_XCLINENR = line;
        c->_XCKNR = knr;
        c->_XCSORTNR = knr;
        c->_XCHFROM = hfrom;
        c->_XCHTO = hto;
        c->_XCKABELART = "THHN";
        c->_XCKABELDIM = dim;
        c->_XSIANZAHL = 2;
        c->_XFLENGTH = length;
        c->_XOSYMBOLFROM = std::move(from);
        c->_XOSYMBOLTO = std::move(to);
        // Cables of a line stay in the order of the calls. The tests depend on it wherever the
        // first cable, panel or class decides.
        engine->lines[line].push_back(c);
        return c;
    }
    // Takes the board without the system prefix, while the panel property of an end object holds
    // it with the prefix: "01" here, "00501" there.
    bool fill(tamo::boards::PXICIRCUITS& list, const std::string& board = "01") {
        return tamo::boards::FILLPXICIRCUITS(*engine, board, list, types, &docs);
    }
    // Held by its derived type so that tests can reach lines; fill() passes it on as a plain OXCM.
    std::shared_ptr<PxiCircuitsEngine> engine = std::make_shared<PxiCircuitsEngine>();
    std::unique_ptr<classification::OYOSYSTEMS> systems;
    std::shared_ptr<classification::OYOBS> obs;
    tamo::boards::OXVGTYPES types;
    PxiCircuitsDrawings docs;
};

// Having nothing to list is no failure. Board 01 has three lines but no cables, and such lines get
// no circuit, not even an empty one.
TEST_F(PxiCircuitsFillTest, BoardWithoutLinesOrCablesGivesEmptyListAndTrue) {
    tamo::boards::PXICIRCUITS list;
    EXPECT_TRUE(fill(list));       // lines without cables
    EXPECT_TRUE(fill(list, "03"));  // no such board
    EXPECT_TRUE(list._XACIRCUITS.empty());
    EXPECT_EQ(list._XOOBJECT, nullptr);
    EXPECT_EQ(docs.open, "/proj/before");
}

// The load is 500 from the object's property plus 1500 from a library symbol, 2000 in all; the
// panel's 9999 and its class 1 are left out. The lengths add up to 10.5 + 20 = 30.5. Type and
// dimension come from the first cable, "12" being the part of "12-3C" before the dash; the "8" of
// the second has no effect. The board id stays empty because "00501" is the board being filled.
TEST_F(PxiCircuitsFillTest, PanelSymbolDoesNotCountAndBecomesTheListObject) {
    const auto panel = end({{OXI::KPROPPANELOZ, "00501"}}, 9999.0, 1);
    cable("010101", "0001", "P1", "A1", panel, end({{OXI::KPROPCONVAL, "500"}}), 10.5);
    cable("010101", "0002", "A1", "A2", end({}), end({}, 1500.0), 20, "8");
    cable("020101", "0001", "Q1", "Q2", end({}), end({}, 100.0), 1);  // other board
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    const auto& c = *list._XACIRCUITS[0];
    EXPECT_EQ(c._XCID, "010101");
    EXPECT_DOUBLE_EQ(c._XFLOAD, 2000.0);
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 30.5);
    EXPECT_EQ(c._XCBOARDID, "");
    EXPECT_EQ(c._XCCABLENAME, "THHN");
    EXPECT_EQ(c._XCCABLETYPE, "12-3C");
    EXPECT_EQ(c._XCCABLEDIM, "12");
    EXPECT_EQ(c._XICABLEPARALLEL, 2);
    EXPECT_EQ(c._XOTYPE, nullptr);
    EXPECT_EQ(list._XOOBJECT, panel->_XOOBJECT);
    EXPECT_EQ(docs.open, "/proj/before");
}

// "00501" is the board itself and is passed over, "00502" is the first foreign panel and wins over
// "00503".
TEST_F(PxiCircuitsFillTest, CircuitFeedingAnotherPanelTakesTheFirstPanelOz) {
    cable("010101", "0001", "P1", "S1", end({{OXI::KPROPPANELOZ, "00501"}}), end({{OXI::KPROPPANELOZ, "00502"}}), 5,
          "4");
    cable("010101", "0002", "S1", "S2", end({}), end({{OXI::KPROPPANELOZ, "00503"}}), 5);
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    EXPECT_EQ(list._XACIRCUITS[0]->_XCBOARDID, "00502");
    EXPECT_EQ(list._XACIRCUITS[0]->_XCCABLEDIM, "");  // a dimension without "-"
    EXPECT_DOUBLE_EQ(list._XACIRCUITS[0]->_XFLOAD, 0.0);
}

// The lower priority number wins: class 2 (1) beats class 1 (3) in either order. On a tie the
// first consumer's class stays, so 2/3 gives 2 and 3/2 gives 3. The winner's factor applies to the
// whole load: (400 + 600) * 0.8 = 800. Class 9 is not in types and is skipped; if no known class
// remains, the load keeps its full 1000.
TEST_F(PxiCircuitsFillTest, ClassByPriorityAndFactorsSwitchedOn) {
    struct Case {
        int first, second;  // classes of the two consumers
        bool f1;            // factor 1 switched on ("F1Enable" alone)
        int wantClass;
        double wantLoad;
    };
    for (const Case& k : std::vector<Case>{{1, 2, false, 2, 1000.0},
                                           {2, 1, false, 2, 1000.0},
                                           {2, 3, false, 2, 1000.0},
                                           {3, 2, false, 3, 1000.0},
                                           {1, 2, true, 2, 800.0},
                                           {9, 1, true, 1, 500.0},
                                           {9, 9, true, 0, 1000.0}}) {
        SCOPED_TRACE(std::to_string(k.first) + "/" + std::to_string(k.second) + (k.f1 ? " F1" : ""));
        // Without this the cables of the earlier cases would stay on line "010101" and add to the
        // load.
        engine->lines.clear();
        types._XLFACTOR1 = k.f1;
        cable("010101", "0001", "P1", "A1", end({{OXI::KPROPPANELOZ, "00501"}}), end({}, 400.0, k.first), 1);
        cable("010101", "0002", "A1", "A2", end({}), end({}, 600.0, k.second), 1);
        tamo::boards::PXICIRCUITS list;
        ASSERT_TRUE(fill(list));
        ASSERT_EQ(list._XACIRCUITS.size(), 1u);
        const auto& c = *list._XACIRCUITS[0];
        EXPECT_EQ(c._XOTYPE ? c._XOTYPE->_XSIID : 0, k.wantClass);
        EXPECT_DOUBLE_EQ(c._XFLOAD, k.wantLoad);
    }
}

// The device type property "3" on the object decides, although the symbol record says class 1.
TEST_F(PxiCircuitsFillTest, ObjectOwnClassComesBeforeTheSymbolClass) {
    cable("010101", "0001", "P1", "A1", end({}), end({{OXI::KPROPINDDEVICETYPE, "3"}}, 100.0, 1), 1);
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    ASSERT_NE(list._XACIRCUITS[0]->_XOTYPE, nullptr);
    EXPECT_EQ(list._XACIRCUITS[0]->_XOTYPE->_XSIID, 3);
}

// Only the symbol record is missing here; the end object itself exists. That is not an open end,
// so fill still returns true and lists the circuit.
TEST_F(PxiCircuitsFillTest, EndWithoutLibrarySymbolCountsNoLibraryLoadOrClass) {
    auto bare = end({});
    bare->_XOSYM.reset();
    cable("010101", "0001", "P1", "A1", end({}), bare, 1);
    tamo::boards::PXICIRCUITS list;
    ASSERT_TRUE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    EXPECT_DOUBLE_EQ(list._XACIRCUITS[0]->_XFLOAD, 0.0);
    EXPECT_EQ(list._XACIRCUITS[0]->_XOTYPE, nullptr);
}

// The circuit with the open end is not added, and its line is left in _XCSEEKLINE so that a caller
// can point to it. The previous drawing is reopened on this failure path too.
TEST_F(PxiCircuitsFillTest, OpenEndStopsAndKeepsTheCircuitsBefore) {
    cable("010101", "0001", "P1", "A1", end({}), end({}, 100.0), 1);
    cable("010102", "0001", "P1", "B1", end({}), nullptr, 1);
    tamo::boards::PXICIRCUITS list;
    EXPECT_FALSE(fill(list));
    ASSERT_EQ(list._XACIRCUITS.size(), 1u);
    EXPECT_EQ(list._XACIRCUITS[0]->_XCID, "010101");
    EXPECT_EQ(engine->_XCSEEKLINE, "010102");
    EXPECT_EQ(docs.open, "/proj/before");
}

// ADDCIRCUIT accepts a repeated id, so the list can hold duplicates and the lookup returns the
// earliest.
TEST(PxiCircuitListTest, GetCircuitMatchesTheWholeIdExactly) {
    tamo::boards::PXICIRCUITS list;
    for (const char* id : {"010101", "010102", "010101"}) {
        auto c = std::make_shared<tamo::boards::PXICIRCUIT>();
        c->_XCID = id;
        EXPECT_TRUE(list.ADDCIRCUIT(c));
    }
    EXPECT_EQ(list.GETCIRCUIT("010101"), list._XACIRCUITS[0]);  // the first of two
    EXPECT_EQ(list.GETCIRCUIT("010102"), list._XACIRCUITS[1]);
    // No prefix, padding or partial match counts: an id with the system number in front, a
    // parent's number, a blank on either side and an empty id all find nothing.
    for (const char* miss : {"005010101", "0101", " 010101", "010101 ", ""})
        EXPECT_EQ(list.GETCIRCUIT(miss), nullptr) << miss;
}

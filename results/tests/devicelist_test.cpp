// The device list: the devices at the cable ends of "OXKL.DBF" once per
// line in "GL.DBF", summed per symbol text and product code in "GLS.DBF",
// and the product code as the lists print it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "editions/ruduraz/rudurazrules.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/resultlinks.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using objects::OXI;
namespace gldrv = tamo::gui::test;

namespace {

dbf::Table g_glHeldRunList;

class GlLibrary : public objects::SymbolLibrary {
public:
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        auto it = symbols.find(std::string(oz));
        return it == symbols.end() ? nullptr : std::make_shared<objects::SymbolRecord>(it->second);
    }
    classification::OYOBS* types() override { return typeTree.get(); }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    std::map<std::string, objects::SymbolRecord> symbols;
    std::shared_ptr<classification::OYOBS> typeTree;
};

class GlDocLinks : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        auto lib = std::make_unique<GlLibrary>();
        lib->symbols = symbols;
        lib->typeTree = typeTree;
        return lib;
    }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
    std::map<std::string, objects::SymbolRecord> symbols;
    std::shared_ptr<classification::OYOBS> typeTree;
};

// One end of a cable: CAD handle, symbol OZ, symbol text, software address
// and further properties of the device.
struct GlEnd {
    std::string handle, symOz, sym, swadr = "1.1.1";
    std::map<int, std::string> props{};
    int type = 3;  // consumer class
};
struct GlCable {
    std::string dist, line;
    GlEnd from, to;
    double length = 0;
    std::string cable = "NYM 3x1,5";
    bool kum = true;
    std::string knr{};  // the cable's name, shared by its parts
    std::string lineOz{};
};

struct GlRow {
    std::string dist{}, line{}, sym{}, pcode{};
    double length = 0, length1 = 0;
    std::string cable{};
    double menge = 0, conval = 0;
    bool operator==(const GlRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const GlRow& r) {
    return os << "{" << r.dist << "|" << r.line << "|" << r.sym << "|" << r.pcode << "|" << r.length << "|" << r.length1
              << "|" << r.cable << "|" << r.menge << "|" << r.conval << "}";
}

class DeviceList : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        gldrv::reset();
        gldrv::setActive(true);
        writeMaster("OXI.INI", "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=003\r\nLevels=1\r\nOZMask=11\r\n");
        classification::OYOSYSTEMS systems((master / "OXI.INI").string());
        auto typeSystem = systems.GETOSYSTEMBYINDEX(1);
        links.typeTree = std::make_shared<classification::OYOBS>(std::string(), typeSystem, false, true);
        ASSERT_TRUE(links.typeTree->INSERTOB(
            std::make_shared<classification::OYOB>(typeSystem, "00301", "Typ 40 W", "", "40"), true, false));
        ASSERT_TRUE(links.typeTree->INSERTOB(
            std::make_shared<classification::OYOB>(typeSystem, "00302", "Typ ohne Last", "", ""), true, false));
        objects::SymbolRecord lamp;
        lamp._XCOZ = "00101";
        lamp._XFCONVAL = 60;
        lamp._XIPHASE = 2;
        links.symbols["00101"] = lamp;
        links.master = master.string();
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
        // The product codes as the program's wiring gives them.
        setProductCodeReader(editions::QYGETPCODEFROMOBJECT);
    }
    void TearDown() override {
        setProductCodeReader(nullptr);
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDocManLinks(nullptr);
        gldrv::reset();
        OxmEnv::TearDown();
    }
    // Settings files are read from the release's copy when there is one.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
    }
    static std::string objectText(const GlEnd& e) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, e.handle);
        o.SETPROPVALUE(OXI::KPROPSYMOZ, e.symOz);
        for (const auto& [id, v] : e.props) o.SETPROPVALUE(id, v);
        return o.CPROPS();
    }
    void writeRunList(const std::vector<GlCable>& cables) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(CREATEOXKL(t, proj.string()));
        for (const auto& c : cables) {
            EXPECT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putLogical("KUM", c.kum));
            EXPECT_TRUE(t->putString("DIST", c.dist));
            EXPECT_TRUE(t->putString("LINENR", c.line));
            EXPECT_TRUE(t->putString("DWG", "IN-0001"));
            EXPECT_TRUE(t->putNumber("LAENGE", c.length));
            EXPECT_TRUE(t->putString("KABEL", c.cable));
            EXPECT_TRUE(t->putString("KNR", c.knr));
            EXPECT_TRUE(t->putString("LINEOZ", c.lineOz));
            for (const auto& [prefix, end] : {std::pair<std::string, const GlEnd*>{"VON", &c.from}, {"NACH", &c.to}}) {
                EXPECT_TRUE(t->putMemo(prefix + "OBJ", objectText(*end)));
                EXPECT_TRUE(t->putString(prefix + "SYM", end->sym));
                EXPECT_TRUE(t->putString(prefix + "SWADR", end->swadr));
                EXPECT_TRUE(t->putString(prefix + "ADR", "A-" + end->handle));
                EXPECT_TRUE(t->putString(prefix + "ORT", "Raum " + end->handle));
                EXPECT_TRUE(t->putNumber(prefix + "TYPE", end->type));
            }
            EXPECT_TRUE(t->commit());
        }
        app::CLOSEDB(t.get());
    }
    std::vector<GlRow> rows(const char* name) {
        std::vector<GlRow> out;
        dbf::Table t;
        if (!t.open(file(name), dbf::Share::Shared)) return {{"<not readable>"}};
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back({t.getString("DIST", true), t.getString("LINENR", true), t.getString("SYM", true),
                           t.getString("PCODE", true), t.getNumber("CLENGTH"), t.getNumber("CLENGTH1"),
                           t.getString("KABEL", true), t.getNumber("MENGE"), t.getNumber("CONVAL")});
        return out;
    }

    GlDocLinks links;
    objects::OXIDOCMANAGER dm;
};

GlEnd glDevice(const std::string& handle, const std::string& sym = "Leuchte", const std::string& pspec = "00000L-1_W") {
    return {handle, "00101", sym, "1.1." + handle, {{OXI::KPROPPSPEC, pspec}}};
}

}  // namespace

// Without the customer rules the device list knows no product code; an
// installed reader is asked with the object and the print flag.
TEST(ProductCode, TheInstalledReaderAnswers) {
    objects::OXIOBJECT o;
    o.SETPROPVALUE(OXI::KPROPPSPEC, "12345ABC-1_W");
    EXPECT_EQ(QYGETPCODEFROMOBJECT(o, true), "");
    std::vector<std::string> asked;
    setProductCodeReader([&](const objects::OXIOBJECT& obj, bool print) {
        asked.push_back(obj.GETPROPVALUE(OXI::KPROPPSPEC) + (print ? " print" : ""));
        return std::string("code");
    });
    EXPECT_EQ(QYGETPCODEFROMOBJECT(o, true), "code");
    EXPECT_EQ(QYGETPCODEFROMOBJECT(o, false), "code");
    setProductCodeReader(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"12345ABC-1_W print", "12345ABC-1_W"}));
}

// A feeder over a riser: its cable stands in three counted parts (to the
// transition, the riser, on to the board) and a whole row not counted. The
// board it feeds, at the far end, has no software address as every board
// and transition of the cabling system; it is the feeder's device all the
// same, with the whole cable's length. The feeding board and the
// transitions are none.
TEST_F(DeviceList, TheBoardAFeederFeedsOverARiser) {
    const GlEnd main{"D", "00101", "Verteiler", "-----", {{OXI::KPROPCMUV, "01001"}}};
    const GlEnd upper{"U", "00101", "Verteiler", "-----", {{OXI::KPROPCMUV, "01002"}, {OXI::KPROPCONVAL, "500"}}};
    const GlEnd up{"T1", "00109", "Durchbruch", "-----", {{OXI::KPROPCMLINK, "010101"}}};
    const GlEnd down{"T2", "00109", "Durchbruch", "-----", {{OXI::KPROPCMLINK, "020101"}}};
    const GlEnd storey{"", "", "Steigetrasse", "-----"};
    writeRunList({
        {"UV1", "Zuleitung UV2", main, up, 0.5, "NYY 5x10", true, "Z-001"},
        {"UV1", "Zuleitung UV2", storey, storey, 3, "NYY 5x10", true, "Z-001"},
        {"UV1", "Zuleitung UV2", down, upper, 0.5, "NYY 5x10", true, "Z-001"},
        {"UV1", "Zuleitung UV2", main, upper, 4, "NYY 5x10", false, "Z-001"},
        // The next cable of another line: its own length.
        {"UV1", "Licht", main, glDevice("A"), 2, "NYM 3x1,5", true, "L-001"},
        // Two cables without a name are two cables.
        {"UV1", "Licht", glDevice("A"), glDevice("B"), 1.5, "NYM 3x1,5", true, ""},
        {"UV1", "Licht", glDevice("B"), glDevice("C"), 2.5, "NYM 3x1,5", true, ""},
    });
    OXM m;
    ASSERT_TRUE(m.GL());
    EXPECT_EQ(rows("GL.DBF"), (std::vector<GlRow>{{"UV1", "Zuleitung UV2", "Verteiler", "", 4, 0, "NYY 5x10", 1, 500},
                                                  {"UV1", "Licht", "Leuchte", "L-1", 2, 0, "NYM 3x1,5", 1, 60},
                                                  {"UV1", "Licht", "Leuchte", "L-1", 1.5, 0, "NYM 3x1,5", 1, 60},
                                                  {"UV1", "Licht", "Leuchte", "L-1", 2.5, 0, "NYM 3x1,5", 1, 60}}));
    EXPECT_EQ(rows("GLS.DBF").front(), (GlRow{"UV1", "Zuleitung UV2", "Verteiler", "", 4, 4, "NYY 5x10", 1, 500}));
}

// A board whose load was never entered: its feeder carries what the
// board's lines carry, each device once, and what the boards it feeds carry
// in turn; another board's lines count not. The boards' items hold the
// cabling system's number (010), the run list's lines not.
TEST_F(DeviceList, AFeederCarriesWhatItsBoardsCircuitsCarry) {
    const GlEnd main{"U1", "00109", "Verteiler", "-----", {{OXI::KPROPCMUV, "01001"}}};
    const GlEnd sub{"U2", "00109", "Verteiler", "-----", {{OXI::KPROPCMUV, "01002"}}};
    const GlEnd last{"U3", "00109", "Verteiler", "-----", {{OXI::KPROPCMUV, "01003"}}};
    GlEnd own = glDevice("D");
    own.props[OXI::KPROPCONVAL] = "40";
    writeRunList({
        {"UV1", "Licht", main, glDevice("A"), 2, "NYM 3x1,5", true, "", "0101"},
        {"UV1", "Licht", glDevice("A"), glDevice("B"), 2, "NYM 3x1,5", true, "", "0101"},
        {"UV1", "Zuleitung UV2", main, sub, 9, "NYY 5x10", true, "", "0102"},
        {"UV2", "Licht OG", sub, glDevice("C"), 3, "NYM 3x1,5", true, "", "0201"},
        {"UV2", "Licht OG", glDevice("C"), own, 3, "NYM 3x1,5", true, "", "0201"},
        // Not counted: no load.
        {"UV2", "Licht OG", own, glDevice("X"), 3, "NYM 3x1,5", false, "", "0201"},
        {"UV2", "Zuleitung UV3", sub, last, 5, "NYY 5x10", true, "", "0202"},
        {"UV3", "Licht DG", last, glDevice("E"), 1, "NYM 3x1,5", true, "", "0301"},
    });
    OXM m;
    ASSERT_TRUE(m.GL());
    const auto gl = rows("GL.DBF");
    ASSERT_EQ(gl.size(), 7u) << ::testing::PrintToString(gl);
    EXPECT_EQ(gl[2], (GlRow{"UV1", "Zuleitung UV2", "Verteiler", "", 9, 0, "NYY 5x10", 1, 160}));
    EXPECT_EQ(gl[5], (GlRow{"UV2", "Zuleitung UV3", "Verteiler", "", 5, 0, "NYY 5x10", 1, 60}));
    EXPECT_EQ(gl[4].conval, 40);
}

// Two boards feeding each other, neither with its load entered: each
// feeder carries the devices of both once, and the list is made.
TEST_F(DeviceList, BoardsFeedingEachOtherCountEachDeviceOnce) {
    const GlEnd one{"U1", "00109", "Verteiler", "-----", {{OXI::KPROPCMUV, "01001"}}};
    const GlEnd two{"U2", "00109", "Verteiler", "-----", {{OXI::KPROPCMUV, "01002"}}};
    writeRunList({
        {"UV1", "Licht", one, glDevice("A"), 2, "NYM 3x1,5", true, "", "0101"},
        {"UV1", "Zuleitung UV2", one, two, 9, "NYY 5x10", true, "", "0102"},
        {"UV2", "Licht", two, glDevice("B"), 2, "NYM 3x1,5", true, "", "0201"},
        {"UV2", "Zuleitung UV1", two, one, 9, "NYY 5x10", true, "", "0202"},
    });
    OXM m;
    ASSERT_TRUE(m.GL());
    const auto gl = rows("GL.DBF");
    ASSERT_EQ(gl.size(), 4u) << ::testing::PrintToString(gl);
    EXPECT_EQ(gl[1].conval, 120);
    EXPECT_EQ(gl[3].conval, 120);
}

TEST_F(DeviceList, DevicesOncePerLineAndTheirSums) {
    writeMaster("OXDIAG.INI", "[SPARE]\r\nHowMany=1\r\nItem1=01RES\r\n");
    const GlEnd board{"D", "00101", "Verteiler", "-----"};
    const GlEnd spare{"S", "00X01RES", "Reserve"};
    writeRunList({
        // Line 1: D to A, A to B, B to C.
        {"UV1", "1", board, glDevice("A"), 1.5},
        {"UV1", "1", glDevice("A"), glDevice("B"), 2.5},
        {"UV1", "1", glDevice("B"), glDevice("C", "Leuchte", "00000L-2_W"), 3.5},
        // Not summed, and a spare.
        {"UV1", "1", glDevice("C"), glDevice("X"), 9, "NYM", false},
        {"UV1", "1", glDevice("C"), spare, 4},
        // Line 2 reaches B again, then a device of another symbol.
        {"UV1", "2", board, glDevice("B"), 5, "NYM 5x1,5"},
        {"UV1", "2", glDevice("B"), glDevice("E", "Taster", "00000T-1"), 6},
        // Line 1 again after the interruption: A is listed anew.
        {"UV1", "1", glDevice("A"), glDevice("F"), 7, "NYM 3x2,5"},
    });
    OXM m;
    ASSERT_TRUE(m.GL());
    const std::vector<GlRow> devices = {
        {"UV1", "1", "Leuchte", "L-1", 1.5, 0, "NYM 3x1,5", 1, 60},
        {"UV1", "1", "Leuchte", "L-1", 2.5, 0, "NYM 3x1,5", 1, 60},
        {"UV1", "1", "Leuchte", "L-2", 3.5, 0, "NYM 3x1,5", 1, 60},
        {"UV1", "2", "Leuchte", "L-1", 5, 0, "NYM 5x1,5", 1, 60},
        {"UV1", "2", "Taster", "T", 6, 0, "NYM 3x1,5", 1, 60},
        {"UV1", "1", "Leuchte", "L-1", 7, 0, "NYM 3x2,5", 1, 60},
        {"UV1", "1", "Leuchte", "L-1", 7, 0, "NYM 3x2,5", 1, 60},
    };
    EXPECT_EQ(rows("GL.DBF"), devices);
    const std::vector<GlRow> sums = {
        // Two of one code, one of another code of the same symbol text.
        {"UV1", "1", "Leuchte", "L-1", 4, 1.5, "NYM 3x1,5", 2, 120}, {"UV1", "1", "Leuchte", "L-2", 3.5, 0, "", 1, 60},
        {"UV1", "2", "Leuchte", "L-1", 5, 5, "NYM 5x1,5", 1, 60},    {"UV1", "2", "Taster", "T", 6, 0, "", 1, 60},
        {"UV1", "1", "Leuchte", "L-1", 14, 7, "NYM 3x2,5", 2, 120},
    };
    EXPECT_EQ(rows("GLS.DBF"), sums);

    // In the US-metric configuration the run list holds converted lengths
    // already: the sums stay the sums of the device rows.
    app::appObject()->_XLUS = true;
    app::setUsMetricSwitch(true);
    const bool again = m.GL();
    app::setUsMetricSwitch(false);
    app::appObject()->_XLUS = false;
    ASSERT_TRUE(again);
    EXPECT_EQ(rows("GLS.DBF"), sums);

    // What a device row takes from its end of the cable.
    dbf::Table t;
    ASSERT_TRUE(t.open(file("GL.DBF"), dbf::Share::Shared));
    t.goTop();
    EXPECT_EQ(t.getString("HWADR", true), "A-A");
    EXPECT_EQ(t.getString("SWADR", true), "1.1.A");
    EXPECT_EQ(t.getString("ORT", true), "Raum A");
    EXPECT_EQ(t.getString("SYMOZ", true), "00101");
    EXPECT_EQ(t.getNumber("VGTYPE"), 3);
    EXPECT_EQ(t.getNumber("PHASE"), 2);
    EXPECT_NE(t.getMemo("OBJ").find("00101"), std::string::npos);
}

// A summed group takes consumer class and phase from its last device, not
// from the one that opened it.
TEST_F(DeviceList, SummedGroupTakesClassAndPhaseOfItsLastDevice) {
    objects::SymbolRecord threePhase;
    threePhase._XCOZ = "00102";
    threePhase._XFCONVAL = 60;
    threePhase._XIPHASE = 3;
    links.symbols["00102"] = threePhase;
    const GlEnd board{"D", "00101", "Verteiler", "-----"};
    GlEnd first = glDevice("A"), middle = glDevice("B"), last = glDevice("C");
    first.type = 4;
    middle.type = 5;
    last.type = 7;
    last.symOz = "00102";
    writeRunList({{"UV1", "1", board, first, 1}, {"UV1", "1", first, middle, 2}, {"UV1", "1", middle, last, 3}});
    OXM m;
    ASSERT_TRUE(m.GL());
    dbf::Table t;
    ASSERT_TRUE(t.open(file("GLS.DBF"), dbf::Share::Shared));
    t.goTop();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.getNumber("MENGE"), 3);
    EXPECT_EQ(t.getNumber("VGTYPE"), 7);
    EXPECT_EQ(t.getNumber("PHASE"), 3);
    t.skip();
    EXPECT_TRUE(t.eof());
}

TEST_F(DeviceList, ConnectedLoadFallsBackToTypeThenSymbol) {
    struct Case {
        const char* what;
        std::map<int, std::string> props;
        std::string symOz;
        double conval, conval2, phase;
    };
    const Case cases[] = {
        {"own load", {{200, "75"}, {4, "01"}, {91, "12.5"}}, "00101", 75, 12.5, 2},
        {"type macro", {{200, "0"}, {4, "01"}}, "00101", 40, 0, 2},
        {"type without macro", {{4, "02"}}, "00101", 60, 0, 2},
        {"library symbol", {}, "00101", 60, 0, 2},
        {"unknown symbol", {{4, "99"}}, "00199", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRunList({{"UV1", "1", {"D", "00101", "Verteiler", "-----"}, {"A", c.symOz, "Leuchte", "1", c.props}, 1}});
        OXM m;
        ASSERT_TRUE(m.GL());
        dbf::Table t;
        ASSERT_TRUE(t.open(file("GL.DBF"), dbf::Share::Shared));
        ASSERT_EQ(t.lastRec(), 1u);
        t.goTop();
        EXPECT_DOUBLE_EQ(t.getNumber("CONVAL"), c.conval);
        EXPECT_DOUBLE_EQ(t.getNumber("CONVAL2"), c.conval2);
        EXPECT_EQ(t.getNumber("PHASE"), c.phase);
    }
}

TEST_F(DeviceList, EmptyOrHeldRunList) {
    writeRunList({});
    OXM m;
    EXPECT_TRUE(m.GL());
    EXPECT_TRUE(rows("GL.DBF").empty());
    EXPECT_TRUE(rows("GLS.DBF").empty());

    // Old lists exist; the run list is held exclusively by another workstation.
    writeRunList({{"UV1", "1", {"D", "00101", "Verteiler", "-----"}, glDevice("A"), 1}});
    ASSERT_TRUE(m.GL());
    ASSERT_EQ(rows("GL.DBF").size(), 1u);
    testsupport::HoldingChild holder(
        [&] { return g_glHeldRunList.open(file("OXKL.DBF"), dbf::Share::Exclusive) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    for (int i = 0; i < 4; ++i) gldrv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(m.GL());
    // The lists of the run before stay.
    EXPECT_EQ(rows("GL.DBF").size(), 1u);
    EXPECT_EQ(rows("GLS.DBF").size(), 1u);
    holder.release();

    // Only read at another workstation: the lists are made, without a question.
    writeRunList({{"UV1", "1", {"D", "00101", "Verteiler", "-----"}, glDevice("A"), 1},
                  {"UV1", "2", {"D", "00102", "Verteiler", "-----"}, glDevice("B"), 1}});
    testsupport::HoldingChild reader(
        [&] { return g_glHeldRunList.open(file("OXKL.DBF"), dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(reader.answer(), 'o');
    const std::size_t shown = gldrv::shownBoxes().size();
    EXPECT_TRUE(m.GL());
    EXPECT_EQ(rows("GL.DBF").size(), 2u);
    EXPECT_EQ(gldrv::shownBoxes().size(), shown);
    reader.release();
}

// Each write of the three lists fails in turn: the lists of the run before
// stay whole, or the new ones are.
TEST_F(DeviceList, EveryWriteFailsInTurnAndTheListsAreWhollyOldOrWhollyNew) {
    const GlEnd board{"D", "00101", "Verteiler", "-----"};
    writeRunList({{"UV1", "1", board, glDevice("A"), 1}});
    OXM m;
    ASSERT_TRUE(m.GL());
    writeRunList({{"UV1", "1", board, glDevice("A"), 1.5},
                  {"UV1", "1", glDevice("A"), glDevice("B"), 2.5},
                  {"UV1", "2", board, glDevice("E", "Taster", "00000T-1"), 6}});
    gldrv::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(proj.string(), error, onwards, [&] {
            const std::size_t shown = gldrv::shownBoxes().size();
            tamo::testsupport::RunAnswer a;
            a.ok = m.GL();
            a.box = tamo::testsupport::notSavedBox(m._XCNOTSAVED) + tamo::testsupport::boxesSince(shown);
            return a;
        });
        tamo::testsupport::printFaultLoop("device list", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 5);
    }
}

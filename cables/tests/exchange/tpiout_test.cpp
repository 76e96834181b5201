// The power-calculation request: sections, keys and loads of a cabling
// system's lines, the failures of open ends and missing chains, and the
// drawing state put back afterwards. Driven over prepared cables and end
// objects (no CAD files).
#include "cables/tests/enginefixture.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/exchange/tpiout.h"
#include "cables/oxcmcable.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "testsupport/testsupport.h"

using namespace cables_test;
using tamo::objects::OXI;

namespace {

// System 005 with boards, two board-line levels (busbars or lines) and lines.
constexpr const char* kTpiOutSystems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=4\r\nOZMask=11223344\r\nDescr=Strom\r\n"
    "LEVEL1ClassID=20\r\nLEVEL2ClassID=25\r\nLEVEL3ClassID=25\r\nLEVEL4ClassID=22\r\n";

class TpiOutEngine : public OXCM {
public:
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string& system, const std::string& line, bool all) override {
        asked.push_back(system + "/" + line + (all ? "/all" : ""));
        auto it = lines.find(line);
        return it == lines.end() ? std::vector<OXCMCABLEPTR>() : it->second;
    }
    std::map<std::string, std::vector<OXCMCABLEPTR>> lines;
    std::vector<std::string> asked;
};

class TpiOutLibrary : public tamo::objects::SymbolLibrary {
public:
    tamo::objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolRecordPtr GETSYM(std::string_view) override { return nullptr; }
    tamo::classification::OYOBS* types() override { return typesTree.get(); }
    std::string GETLAYER(const tamo::classification::OYOB&,
                         const std::vector<tamo::classification::OYOBPTR>&) override {
        return {};
    }
    std::shared_ptr<tamo::classification::OYOBS> typesTree;
};

// The drawings as a run without CAD sees them: records what is opened,
// connected, closed and reopened.
class TpiOutDrawings : public tamo::cables::CMEXCHANGEDRAWINGS {
public:
    std::string openDrawing() override { return open; }
    bool enter(OXCM& engine, const std::shared_ptr<tamo::drawings::OXDWG>& dwg) override {
        entered.push_back(dwg->_XCLOGICALNAME);
        open = dwg->_XCLOGICALNAME;
        engine._XODWG = dwg;
        engine._XOSETTINGS = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
        return true;
    }
    void connect(OXCMCABLE& cable) override { connected.push_back(cable._XCLINENR + "/" + cable._XCKNR); }
    void closeDocs() override {
        ++closed;
        open.clear();
    }
    void reopen(OXCM&, const std::string& drawing) override {
        reopened.push_back(drawing);
        open = drawing;
    }
    tamo::objects::SymbolLibrary* library() override { return &lib; }
    std::string open;
    std::vector<std::string> entered, connected, reopened;
    int closed = 0;
    TpiOutLibrary lib;
};

}  // namespace

class TpiOutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::ofstream(dir_ / "TPIOUT.INI", std::ios::binary) << kTpiOutSystems;
        systems = std::make_unique<classification::OYOSYSTEMS>(path("TPIOUT.INI"));
        auto system = systems->GETOSYSTEMBYINDEX(1);
        obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        for (const auto& i : std::vector<Item>{{"01", "UV 1", "UV1"},
                                               {"0101", "Licht"},
                                               {"0102", "Schiene A", "SSA"},
                                               {"010201", "Steckdosen", "STD"},
                                               {"01020101", "Herd"},
                                               {"0103", "Aussen"},
                                               {"0104", "Garage"},
                                               {"02", "UV 2", "UV2"},
                                               {"0201", "Keller"}}) {
            auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + i.oz, i.descr, i.shortcut);
            EXPECT_TRUE(obs->INSERTOB(ob, true, false)) << i.oz;
        }
        engine->_XOOBS(obs);
        rooms = tree(2, {{"01", "Flur"}});
        engine->_XOESOBS = rooms.get();
        engine->_XODWGS = std::make_shared<tamo::drawings::OXDWGS>();
        engine->_XODWGS->ADDDWG(drawing("EG 01")).ADDDWG(drawing("OG 01"));
        before = drawing("XX 99");
        engine->_XODWG = before;
        beforeSettings = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
        engine->_XOSETTINGS = beforeSettings;
        docs.open = "/proj/XX99";
        docs.lib.typesTree = tree(2, {{"07", "Dose", "", "200"}});
    }

    // An end object with these properties; without a library symbol when
    // libraryLoad is negative.
    tamo::cables::OXCMSYMBOLPTR end(const std::map<int, std::string>& props, double libraryLoad = 0.0,
                                    int consumerClass = 0) {
        auto s = std::make_shared<tamo::cables::OXCMSYMBOL>();
        s->_XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
        s->_XOOBJECT->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : props) s->_XOOBJECT->SETPROPVALUE(id, v);
        if (libraryLoad >= 0) {
            s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
            s->_XOSYM->_XFCONVAL = libraryLoad;
            s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(consumerClass);
        }
        return s;
    }
    OXCMCABLEPTR cable(const std::string& dwg, const std::string& line, const std::string& knr,
                       const std::string& sortnr, const std::string& hfrom, const std::string& hto,
                       tamo::cables::OXCMSYMBOLPTR from, tamo::cables::OXCMSYMBOLPTR to, double length) {
        auto c = std::make_shared<OXCMCABLE>(engine, obs);
        c->_XCDWG = dwg;
        c->_XCSYSNR = "005";
        c->_XCLINENR = line;
        c->_XCKNR = knr;
        c->_XCSORTNR = sortnr;
        c->_XCHFROM = hfrom;
        c->_XCHTO = hto;
        c->_XCKABELART = "NYM-J";
        c->_XCKABELDIM = "3x1.5";
        c->_XSIANZAHL = 1;
        c->_XFLENGTH = length;
        c->_XOSYMBOLFROM = std::move(from);
        c->_XOSYMBOLTO = std::move(to);
        engine->lines[line].push_back(c);
        return c;
    }
    // Board (with designation) -> B1 (own load 1500, room 01) -> B2 (type
    // load 200, transition) on line 010201 in EG 01; the cooker line under
    // it and the outside line in OG 01; a left-out line and one of the
    // other board.
    void standardCables() {
        const auto board = end({{OXI::KPROPCMUV, "UV 1"}}, 0.0, 9);
        const auto b1 = end({{OXI::KPROPCONVAL, "1500"}, {OXI::KPROPOB3OZ, "01"}, {OXI::KPROPTYPE, "07"}}, 60.0, 2);
        const auto b2 = end({{OXI::KPROPTYPE, "07"}, {OXI::KPROPCMLINK, "L1"}}, 60.0, 2);
        // Stored out of chain order: the chain puts the board's cable first.
        cable("EG 01", "010201", "0002", "0002", "B1", "B2", b1, b2, 4.25);
        cable("EG 01", "010201", "0001", "0001", "1A2F", "B1", board, b1, 10);
        cable("OG 01", "01020101", "0001", "0001", "7 7 ", "C1", end({{OXI::KPROPCMUV, "UV 1"}}), end({}, 60.0, 3),
              2.5);
        cable("OG 01", "0103", "0001", "0001", "D0", "D1", end({}), end({}, -1), 8);
        cable("OG 01", "0104", "0001", "0001", "E0", "E1", end({}), end({}), 1);
        cable("OG 01", "0201", "0001", "0001", "F0", "F1", end({}), end({}), 1);
    }
    std::string requestText() const {
        std::string text = tamo::testsupport::readAll(dir_ / "TAMOCAD.TPI");
        std::string out;
        for (char ch : text)
            if (ch != '\r') out += ch;
        return out;
    }
    // Sections as python's configparser reads the request (strict: a key
    // written twice fails), or the error it gives.
    std::string configparserSections() const {
        std::string out = readback::python(
                              "import configparser,sys\n"
                              "c=configparser.ConfigParser(strict=True,interpolation=None)\n"
                              "c.optionxform=str\n"
                              "c.read(sys.argv[1],encoding='cp1252')\nprint(','.join(c.sections()))",
                              {path("TAMOCAD.TPI")})
                              .out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    std::shared_ptr<TpiOutEngine> engine = std::make_shared<TpiOutEngine>();
    std::unique_ptr<classification::OYOSYSTEMS> systems;
    std::shared_ptr<classification::OYOBS> obs, rooms;
    std::shared_ptr<tamo::drawings::OXDWG> before;
    std::shared_ptr<tamo::objects::OXIOBJECTSETTINGS> beforeSettings;
    TpiOutDrawings docs;
};

constexpr const char* kTpiOutGolden = R"([General]
Version=2.0
[Circuits]
HowMany=3
[Circuit_1]
OZ=005010201
Descr=Steckdosen
No=1
Distribution_OZ=00501
Distribution_Descr=UV 1
SS_LEVEL=1
SS1_OZ=0050102
SS1_Descr=SSA
Cables=2
Length=14.25
Load=1.70
Cable_1_No=0001
Cable_1_Descr=@D1
Cable_1_Type=NYM-J
Cable_1_Dimension=3x1.5
Cable_1_Parallel=1
Cable_1_Length=10
Cable_1_From=EG_011A2F
Cable_1_To=EG_01B1
Cable_2_No=0002
Cable_2_Descr=@D2
Cable_2_Type=NYM-J
Cable_2_Dimension=3x1.5
Cable_2_Parallel=1
Cable_2_Length=4.25
Cable_2_From=EG_01B1
Cable_2_To=EG_01B2
Object_EG_011A2F_Location=
Object_EG_011A2F_Load=0.00
Object_EG_011A2F_Type=9
Object_EG_011A2F_Distribution=1
Object_EG_011A2F_UVName=UV 1
Object_EG_011A2F_RoutingObject=0
Object_EG_011A2F_VGType=9
Object_EG_01B1_Location=Flur
Object_EG_01B1_Load=1.50
Object_EG_01B1_Type=2
Object_EG_01B1_Distribution=0
Object_EG_01B1_RoutingObject=0
Object_EG_01B1_VGType=2
Object_EG_01B2_Location=
Object_EG_01B2_Load=0.20
Object_EG_01B2_Type=2
Object_EG_01B2_Distribution=0
Object_EG_01B2_RoutingObject=1
Object_EG_01B2_VGType=2
[Circuit_2]
OZ=00501020101
Descr=Herd
No=1
Distribution_OZ=00501
Distribution_Descr=UV 1
SS_LEVEL=2
SS1_OZ=0050102
SS1_Descr=SSA
SS2_OZ=005010201
SS2_Descr=STD
Cables=1
Length=2.5
Load=0.06
Cable_1_No=0001
Cable_1_Descr=@D3
Cable_1_Type=NYM-J
Cable_1_Dimension=3x1.5
Cable_1_Parallel=1
Cable_1_Length=2.5
Cable_1_From=OG_017_7
Cable_1_To=OG_01C1
Object_OG_017_7_Location=
Object_OG_017_7_Load=0.00
Object_OG_017_7_Type=0
Object_OG_017_7_Distribution=1
Object_OG_017_7_UVName=UV 1
Object_OG_017_7_RoutingObject=0
Object_OG_017_7_VGType=0
Object_OG_01C1_Location=
Object_OG_01C1_Load=0.06
Object_OG_01C1_Type=3
Object_OG_01C1_Distribution=0
Object_OG_01C1_RoutingObject=0
Object_OG_01C1_VGType=3
[Circuit_3]
OZ=0050103
Descr=Aussen
No=3
Distribution_OZ=00501
Distribution_Descr=UV 1
SS_LEVEL=0
Cables=1
Length=8
Load=0.00
Cable_1_No=0001
Cable_1_Descr=@D4
Cable_1_Type=NYM-J
Cable_1_Dimension=3x1.5
Cable_1_Parallel=1
Cable_1_Length=8
Cable_1_From=OG_01D0
Cable_1_To=OG_01D1
Object_OG_01D0_Location=
Object_OG_01D0_Load=0.00
Object_OG_01D0_Type=0
Object_OG_01D0_Distribution=0
Object_OG_01D0_RoutingObject=0
Object_OG_01D0_VGType=0
Object_OG_01D1_Location=
Object_OG_01D1_Load=0.00
Object_OG_01D1_Type=0
Object_OG_01D1_Distribution=0
Object_OG_01D1_RoutingObject=0
Object_OG_01D1_VGType=0
)";

TEST_F(TpiOutTest, RequestOfTheChosenLinesEqualsTheGoldenFile) {
    standardCables();
    const auto written = tamo::cables::TPILINEOUT(*engine, "01", {"0104", "0102"}, &docs);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written);
    std::string golden = kTpiOutGolden;
    // The cable names as the cables build them.
    int k = 0;
    for (const char* line : {"010201", "010201", "01020101", "0103"}) {
        const auto& list = engine->lines[line];
        const auto& c = std::string(line) == "010201" ? list[k == 0 ? 1 : 0] : list[0];
        const std::string mark = "@D" + std::to_string(++k);
        golden.replace(golden.find(mark), mark.size(), c->BUILDNAME());
    }
    EXPECT_EQ(requestText(), golden);
    EXPECT_EQ(configparserSections(), "General,Circuits,Circuit_1,Circuit_2,Circuit_3");
    // Each line's cables come from all drawings; the board line 0102 is asked
    // for none as it is left out, the other board's line never.
    EXPECT_EQ(engine->asked,
              (std::vector<std::string>{"005/0101/all", "005/010201/all", "005/01020101/all", "005/0103/all"}));
    EXPECT_EQ(docs.connected, (std::vector<std::string>{"010201/0002", "010201/0001", "01020101/0001", "0103/0001"}));
    EXPECT_EQ(docs.entered, (std::vector<std::string>{"EG 01", "EG 01", "OG 01", "OG 01"}));
    // The drawing open before is open again, the engine's state restored.
    EXPECT_EQ(docs.reopened, std::vector<std::string>{"/proj/XX99"});
    EXPECT_EQ(docs.open, "/proj/XX99");
    EXPECT_EQ(engine->_XODWG, before);
}

TEST_F(TpiOutTest, EmptySystemGivesOnlyVersionAndCount) {
    const auto written = tamo::cables::TPILINEOUT(*engine, "01", {}, &docs);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written);
    EXPECT_EQ(requestText(), "[General]\nVersion=2.0\n[Circuits]\nHowMany=0\n");
    EXPECT_EQ(docs.open, "/proj/XX99");
}

TEST_F(TpiOutTest, OpenEndStopsTheRequestInTheSecondCircuit) {
    standardCables();
    engine->lines["01020101"][0]->_XOSYMBOLTO = nullptr;
    engine->_XCSEEKLINE = "old";
    const auto written = tamo::cables::TPILINEOUT(*engine, "01", {}, &docs);
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(*written);
    EXPECT_EQ(engine->_XCSEEKLINE, "01020101");
    const std::string text = requestText();
    EXPECT_NE(text.find("HowMany=0\n"), std::string::npos);
    EXPECT_NE(text.find("Object_EG_01B2_VGType=2\n"), std::string::npos);  // circuit 1 complete
    const auto second = text.find("[Circuit_2]");
    ASSERT_NE(second, std::string::npos);
    EXPECT_TRUE(text.size() >= 22 && text.substr(text.size() - 22) == "Cable_1_From=OG_017_7\n") << text;
    EXPECT_EQ(text.find("Load=0.06"), std::string::npos);
    EXPECT_EQ(docs.open, "/proj/XX99");
    EXPECT_EQ(engine->_XODWG, before);
    EXPECT_EQ(engine->_XOSETTINGS, docs.open.empty() ? beforeSettings : engine->_XOSETTINGS);
}

TEST_F(TpiOutTest, NoChainFailsWithoutTouchingTheSeekLine) {
    standardCables();
    for (auto& c : engine->lines["010201"]) c->_XCSORTNR = "0005";  // no start cable
    engine->_XCSEEKLINE = "old";
    const auto written = tamo::cables::TPILINEOUT(*engine, "01", {}, &docs);
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(*written);
    EXPECT_EQ(engine->_XCSEEKLINE, "old");
    EXPECT_EQ(requestText(), "[General]\nVersion=2.0\n[Circuits]\nHowMany=0\n");
    EXPECT_EQ(docs.open, "/proj/XX99");
    EXPECT_EQ(engine->_XODWG, before);
}

TEST_F(TpiOutTest, NoDrawingOpenBeforeLeavesNoneOpen) {
    standardCables();
    docs.open.clear();
    const auto written = tamo::cables::TPILINEOUT(*engine, "0103", {}, &docs);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written);
    EXPECT_EQ(docs.open, "");
    EXPECT_EQ(engine->_XOSETTINGS, beforeSettings);
    EXPECT_NE(requestText().find("HowMany=1\n"), std::string::npos);
}

TEST_F(TpiOutTest, BlockedRequestFileIsReportedAndNothingClaimed) {
    standardCables();
    sfs::create_directories(dir_ / "TAMOCAD.TPI" / "x");
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    const auto written = tamo::cables::TPILINEOUT(*engine, "01", {}, &docs);
    EXPECT_FALSE(written.has_value());
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("TAMOCAD.TPI"), std::string::npos);
    EXPECT_TRUE(docs.entered.empty());
}

TEST_F(TpiOutTest, ObjectNamesCutTrailingBlanksAndReplaceTheOthers) {
    struct Case {
        const char *dwg, *handle, *want;
    };
    for (const auto& c : {Case{"EG 01", "1A2F", "EG_011A2F"}, Case{"EG 01", "1A2F  ", "EG_011A2F"},
                          Case{"A B", " 7", "A_B_7"}, Case{"X", "", "X"}}) {
        OXCMCABLE cable;
        cable._XCDWG = c.dwg;
        cable._XCHFROM = c.handle;
        cable._XCHTO = std::string(c.handle) + "9";
        EXPECT_EQ(tamo::cables::CMEXCHANGEWALK::objectName(cable, true), c.want) << c.handle;
        EXPECT_EQ(tamo::cables::CMEXCHANGEWALK::objectName(cable, false).back(), '9');
    }
}

TEST_F(TpiOutTest, InstalledExchangeWritesTheRequestForTheWindow) {
    tamo::cables::installTpiExchange();
    auto empty = std::make_shared<TpiOutEngine>();
    const auto written = tamo::cables::cmDialogLinks().TPILINEOUT(nullptr, *empty, "01", {});
    tamo::cables::resetCmDialogLinks();
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written);
    EXPECT_EQ(requestText(), "[General]\nVersion=2.0\n[Circuits]\nHowMany=0\n");
}

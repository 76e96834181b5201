// The parts of the schematic data the boards build on: phases, settings,
// the circuit text form of attributes, symbol names and the cross-reference
// method.
#include "boards/tests/board_fixture.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

TEST(Phases, PromptsAndSwitching) {
    EXPECT_EQ(OXVPHASEN::GETPHASENPROMPT("L2"), "L2");
    EXPECT_EQ(OXVPHASEN::GETPHASENPROMPT("L1L2L3"), "L1,L2,L3");
    EXPECT_EQ(OXVPHASEN::GETPHASENPROMPT("N"), "");
    EXPECT_EQ(OXVPHASEN::SWITCHPHASE("L1", 1), "L2");
    EXPECT_EQ(OXVPHASEN::SWITCHPHASE("L3", 1), "L1");
    EXPECT_EQ(OXVPHASEN::SWITCHPHASE("", 1), "L1");
    EXPECT_EQ(OXVPHASEN::SWITCHPHASE("L1", 3), "L1L2L3");
}

TEST(Attributes, CircuitTextForm) {
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{{1000, "Stromkreis", false, true}});
    OXATTRIBS list(defs);
    list.READFROMUVDB({1070, 1000, 1075}, "1000\r\n3\r\n1070\r\n3F1\r\n9999\r\nx\r\n");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.ATTS2UVDBSTRING(), "1070\r\n3F1\r\n1000\r\n3\r\n1075\r\n\r\n");
    EXPECT_EQ(list.GETATTRIB(1000)->_XOATTDEF->descr, "Stromkreis");
    EXPECT_TRUE(list.GETATTRIB(1070)->_XOATTDEF->placeholder);
    // A repeated code takes the next value of its tag.
    list.READFROMUVDB({1001, 1001}, "1001\r\nA\r\n1001\r\nB\r\n");
    EXPECT_EQ(list.SEEKATTRIBS(1001).size(), 2u);
    EXPECT_EQ(list.GETATTRIBBYINDEX(2)->_XCVALUE, "B");
    list.READFROMUVDB({1001, 1002}, "", true, true);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.SEEKATTRIB(1002), 3);
}

TEST(Attributes, TheCrossReferenceMethod) {
    auto defs = std::make_shared<OXATTDEFS>(
        std::vector<OXATTDEF>{{1079, "", true}, {1082, "", true}, {1083, "", true}, {1132, "", true}});
    OXATTRIBS list(defs);
    list.READFROMUVDB({1000, 1079, 1080, 1082, 1083, 1132, 1133}, "1000\r\n5\r\n");
    OXAUTOATTSERVER::Values v;
    v.busbar = "SS 1";
    v.targetBusbar = "SS 2";
    v.pageTo = "4";
    v.page = "2";
    v.lastPage = "6";
    OXAUTOATTSERVER context(v, &list, nullptr, nullptr);
    OXAUTOATTMETHODLINKS method(context);
    EXPECT_TRUE(method._XLINVOKE);
    EXPECT_TRUE(method.INVOKE());
    EXPECT_EQ(list.ATTS2UVDBSTRING(),
              "1000\r\n5\r\n1079\r\nSS 2\r\n1080\r\nSS 1\r\n1082\r\n\r\n1083\r\n 4\r\n1132\r\n2\r\n1133\r\n6\r\n");
    OXATTRIBS none(defs);
    none.READFROMUVDB({1000}, "");
    OXAUTOATTSERVER idle(v, &none, nullptr, nullptr);
    EXPECT_FALSE(OXAUTOATTMETHODLINKS(idle)._XLINVOKE);
}

TEST(Symbols, NameRelativeToTheModeFolder) {
    EXPECT_EQ(OXVSYMBOLNAME("1P", "/data/1P/Abgang/LS1.DWG", "/data/1P")._XCSYMBOLNAME, "\\Abgang\\LS1");
    EXPECT_EQ(OXVSYMBOLNAME("1P", "/data/1p\\Abgang\\LS1.dwg", "/data/1P/")._XCSYMBOLNAME, "\\Abgang\\LS1");
    EXPECT_EQ(OXVSYMBOLNAME("1P", "LS1.DWG", "/data/1P")._XCSYMBOLNAME, "\\LS1");
    OXVEED key;
    EXPECT_EQ(key.CTAG(), "");
    key._XCPHASE = "L1";
    key._XISTRKRNR = 3;
    key._XCSS = "SS1";
    EXPECT_EQ(key.CTAG(), "|L1|3|SS1|");
}

class Settings : public board_test::BoardEnv {};

TEST_F(Settings, ReadFromTheMasterData) {
    writeOxvIni("[Symbols]\r\nSymL2=\\Phasen\\L2\r\n[Links]\r\nPagePrefix=Blatt\r\n"
                "[Attribs]\r\nAdjustPhase=0\r\n[UVMan]\r\nSLIDEOFFSET=5\r\n");
    OXVSETTINGS s;
    EXPECT_EQ(s._XCPAGEPREFIX, "Blatt");
    EXPECT_FALSE(s._XLDYNAMICLINKS);
    EXPECT_FALSE(s._XLADJUSTPHASE);
    EXPECT_TRUE(s._XLADJUSTBMKZ);
    EXPECT_DOUBLE_EQ(s._XFSLIDEFACTOR, 1.0);
    EXPECT_EQ(s._XISLIDEOFFSET, 5);
    EXPECT_EQ(s.GETPHASENSYM("L2"), "\\Phasen\\L2");
    EXPECT_EQ(s.GETPHASENSYM("L1L2L3"), "");
    s._XLADJUSTBMKZ = false;
    EXPECT_TRUE(s.MAKEPERSISTENT());
    EXPECT_FALSE(OXVSETTINGS()._XLADJUSTBMKZ);
}

TEST_F(Settings, TheBuiltInKeepsNoHistoryAndKnowsNoSymbol) {
    setSchematicData(nullptr);
    auto data = schematicData().makeSymbolData("1P");
    EXPECT_EQ(data->_XSIRC, 0);
    EXPECT_EQ(data->GETSYMBOLDATA("\\Abgang\\LS1"), nullptr);
    EXPECT_FALSE(schematicData().makeAttVals()->STOREATTRIB(OXATTRIB("1000", "3")));
    OXAUTOATTSERVER context({}, nullptr, nullptr, nullptr);
    EXPECT_EQ(schematicData().makeAutoAttMethod("OXAUTOATTMETHODKLEMMEN", context), nullptr);
    EXPECT_NE(schematicData().makeAutoAttMethod("OXAUTOATTMETHODLINKS", context), nullptr);
}

}  // namespace

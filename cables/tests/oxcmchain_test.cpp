// Ordering a line's cables into its chain, with the errors of the run list,
// and storing the chain order.
#include "cables/tests/enginefixture.h"

#include "app/text/translator.h"
#include "testsupport/growthinputs.h"

using namespace cables_test;

namespace {

struct CableDef {
    const char* name;  // cable number, used as its name
    const char* dwg;
    const char* sortnr;
    const char* hfrom;
    const char* hto;
    const char* linkff = "";
    const char* linkft = "";
    const char* linktf = "";
    const char* linktt = "";
};

class Chains : public EngineTest {
protected:
    std::vector<OXCMCABLEPTR> cables(const std::vector<CableDef>& defs) {
        std::vector<OXCMCABLEPTR> out;
        for (const auto& s : defs) {
            auto c = std::make_shared<OXCMCABLE>(bare, line);
            c->_XCDWG = s.dwg;
            c->_XCSYSNR = "005";
            c->_XCLINENR = "0101";
            c->_XCKNR = s.name;
            c->_XCSORTNR = s.sortnr;
            c->_XCHFROM = s.hfrom;
            c->_XCHTO = s.hto;
            c->_XCLINKFF = s.linkff;
            c->_XCLINKFT = s.linkft;
            c->_XCLINKTF = s.linktf;
            c->_XCLINKTT = s.linktt;
            out.push_back(c);
        }
        return out;
    }
    static std::vector<std::string> names(const std::vector<OXCMCABLEPTR>& list) {
        std::vector<std::string> out;
        for (const auto& c : list) out.push_back(c->_XCKNR);
        return out;
    }
    void SetUp() override {
        EngineTest::SetUp();
        line = structure({{"01", "UV1"}, {"0101", "HV1"}});
        bare->_XCDWG = "IN-0001";
    }
    std::shared_ptr<classification::OYOBS> line;
    std::shared_ptr<OXCM> bare = std::make_shared<OXCM>();
};

}  // namespace

TEST_F(Chains, OrderOfTheLine) {
    // a1 -> a2 (transition T1 to B) ; b1 begins at T1 ; b2 follows b1 ; a3 follows in drawing A.
    const CableDef a1{"a1", "A", "0001", "", "h1"}, a2{"a2", "A", "0002", "h1", "t1", "", "", "T1", "T9"},
        a3{"a3", "A", "0003", "x7", "x8"}, b1{"b1", "B", "0001", "t9", "h5", "T1", "T9"},
        b2{"b2", "B", "0002", "h5", "h6"}, b1Lost{"b1", "B", "0001", "t9", "h5", "", "T9"};
    struct Case {
        const char* what;
        std::vector<CableDef> in;
        std::vector<std::string> out;
        std::vector<std::string> errors;  // "name|message"
    };
    const std::string none = "Kein Startkabel gefunden.", lost = "Keine Verbindung für Zeichnungsübergang gefunden.",
                      loop = "Kabel in Endlos-Schleife.";
    const Case cases[] = {
        {"in order, the second not connected",
         {{"1", "A", "0001", "", "p"}, {"2", "A", "0002", "q", "r"}, {"3", "A", "0003", "r", "s"}},
         {"1", "2", "3"},
         {}},
        {"start found later",
         {{"2", "A", "0002", "p", "q"}, {"3", "A", "0003", "q", "r"}, {"1", "A", "0001", "", "p"}},
         {"1", "2", "3"},
         {}},
        {"no start", {{"2", "A", "0002", "p", "q"}, {"3", "A", "0003", "q", "r"}}, {}, {"HV1|" + none}},
        {"across a transition", {a1, a2, a3, b1, b2}, {"a1", "a2", "b1", "b2", "a3"}, {}},
        {"missing continuation", {a1, a2, a3, b1Lost, b2}, {"a1", "a2", "a3", "b1", "b2"}, {"HV1-000|" + lost}},
        // The start cable's transition leads back to itself.
        {"loop",
         {{"1", "A", "0001", "", "p", "T1", "", "T1", "X"}, {"2", "A", "0002", "p", "q"}},
         {"1", "2"},
         {"HV1-001|" + loop}},
        // A transition without item continues at the first cable without one at its start: here the start cable.
        {"transition without item",
         {{"2", "A", "0002", "q", "r", "T1"},
          {"1", "A", "0001", "", "p", "", "", "", "X"},
          {"3", "A", "0003", "p", "s"}},
         {"1", "3", "2"},
         {"HV1-001|" + loop}},
    };
    for (const auto& k : cases) {
        tamo::cables::OXMKABZLERRORSINK sink;
        const auto in = cables(k.in);
        const auto out = bare->SORTCABLE(in, "HV1", &sink);
        EXPECT_EQ(names(out), k.out) << k.what;
        std::vector<std::string> errors;
        for (const auto& e : sink._XAKABZLERRORS) {
            errors.push_back(e._XCKNR + "|" + e._XCERR);
            EXPECT_EQ(e._XCDWG, "IN-0001") << k.what;
        }
        EXPECT_EQ(errors, k.errors) << k.what;
        EXPECT_EQ(bare->SORTCABLE(in, "HV1").size(), k.out.size()) << k.what;  // without a sink
    }
}

// After a transition the chain goes on with the next cable only when its
// start is the end before it: handles compare whole, long ones included, and
// a handle never meets a longer one it begins.
TEST_F(Chains, HandlesOfEveryLengthCompareWhole) {
    const std::string p15 = "0123456789ABCDE", p17 = "0123456789ABCDEFG";
    struct Case {
        std::string end, start;
        bool joined;
    } cases[] = {
        {"h", "h", true},
        {p15, p15, true},
        {p17, p17, true},
        {p17, "0123456789ABCDEFH", false},
        {p15, p15 + "F", false},
        {p15.substr(0, 14), p15, false},
        {p15, p15.substr(0, 14), false},
        {"", "x", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.end + " / " + k.start);
        const auto in = cables({{"1", "A", "0001", "", "h", "", "", "T1", "X"},
                                {"2", "A", "0002", "q", "r"},
                                {"3", "B", "0001", "t", k.end.c_str(), "T1"},
                                {"4", "B", "0002", k.start.c_str(), "z"}});
        EXPECT_EQ(names(bare->SORTCABLE(in, "HV1")), k.joined ? (std::vector<std::string>{"1", "3", "4", "2"})
                                                              : (std::vector<std::string>{"1", "3", "2", "4"}));
    }
}

TEST_F(Chains, TwoCablesAtOneTransitionArePairedInOrder) {
    const auto in = cables({{"1", "A", "0001", "", "p"},
                            {"2", "A", "0002", "p", "t", "", "", "T1", "X"},
                            {"3", "A", "0003", "t", "u", "", "", "T1", "X"},
                            {"4", "B", "0001", "x", "y", "T1", "X"},
                            {"5", "B", "0002", "x", "z", "T1", "X"}});
    EXPECT_EQ(names(bare->SORTCABLE(in, "HV1")), (std::vector<std::string>{"1", "2", "4", "3", "5"}));
}

TEST_F(Chains, TheGrowthInputsKeepTheirOrder) {
    // Digests of the cable numbers in the order given for the benchmark inputs.
    const std::pair<int, std::uint64_t> cases[] = {{1024, 0xf7cf8d8919156dbcull}, {4096, 0x1df216a3cf15fe36ull}};
    for (const auto& [n, digest] : cases) {
        const auto in = tamo::testsupport::growth::cableChainOutOfOrder(n, bare);
        tamo::testsupport::growth::Digest d;
        for (const auto& c : bare->SORTCABLE(in, "HV1")) d.add(c->_XCKNR);
        EXPECT_EQ(d.value(), digest) << n;
    }
}

TEST_F(Chains, LoadingALineAndStoringItsOrder) {
    rows({{"IN-0001", "005", "0101", "0003", "0002", "p", "q"},
          {"IN-0001", "005", "0101", "0001", "0001", "", "p"},
          {"IN-0002", "005", "0101", "0002", "0001", "q", "r"},
          {"IN-0001", "005", "01010", "0009", "0001", "", "z"},
          {"IN-0003", "005", "0101", "0004", "0001", "", ""}});
    auto e = engine();
    e->_XOOBS(line);
    EXPECT_EQ(names(e->CABLE2ARRAY("005", "0101")), (std::vector<std::string>{"0001", "0003"}));
    // Over all drawings of the list (IN-0003 is none of them), by drawing and sort number.
    const auto all = e->CABLE2ARRAY("005", "0101", true);
    EXPECT_EQ(names(all), (std::vector<std::string>{"0001", "0003", "0002"}));
    EXPECT_EQ(e->_XAC.size(), 3u);

    // The list order becomes the sort numbers of the current drawing's rows.
    auto mine = e->CABLE2ARRAY("005", "0101");
    std::reverse(mine.begin(), mine.end());
    EXPECT_TRUE(e->STORESORTNR(mine));
    EXPECT_EQ(mine[0]->_XCSORTNR, "0001");
    const auto t = table();
    EXPECT_EQ(t[0].sortnr, "0001");  // 0003
    EXPECT_EQ(t[1].sortnr, "0002");  // 0001
}

TEST_F(Chains, LineStateAndEndHandleCache) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"},
          {"IN-0001", "005", "0101", "0002", "0002", "S2", "S3"},
          {"IN-0002", "005", "0102", "0001", "0001", "S7", "S8"}});
    auto e = engine();
    auto s = structure({{"01", "UV1"}, {"0101", "HV1"}, {"0102", "HV2"}, {"0103", "HV3"}});
    e->_XOOBS(s);
    EXPECT_EQ(e->GETOBDATASTATUS(*s->SEEKOB("0101")), 1);
    EXPECT_EQ(e->GETOBDATASTATUS(*s->SEEKOB("0102")), 2);
    EXPECT_EQ(e->GETOBDATASTATUS(*s->SEEKOB("0103")), 0);
    EXPECT_EQ(e->GETOBSTATEIMAGE(*s->SEEKOB("01")), 0);
    EXPECT_EQ(e->_XODB->order(), 1);
    EXPECT_TRUE(e->OBHASCABLE(*s->SEEKOB("0101")));

    EXPECT_TRUE(e->INITNTFYCACHE());
    std::vector<std::string> handles;
    for (const auto& n : e->_XANTFYCACHE) handles.push_back(n._XCHANDLE);
    EXPECT_EQ(handles, (std::vector<std::string>{"S1", "S2", "S3"}));  // S2 ends one and begins the next: once
    EXPECT_EQ(e->SEEKNTFY("S3"), 3);
    EXPECT_EQ(e->SEEKNTFY("S7"), 0);
    EXPECT_TRUE(e->_XLASBUILDADR);
}

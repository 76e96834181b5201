// Connecting a cable: end-symbol status texts, raceway handles, transition
// check and pairing, route points and lengths.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "cablefixture.h"
#include "cables/oxcmcable.h"

using namespace cables_test;
using tamo::cables::OXCM;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMCABLEPTR;
using tamo::cables::OXCMSEEK;
using tamo::cables::OXCMSYMBOL;
using tamo::cables::OXCMSYMBOLPTR;
using tamo::cables::OXCMTR;
using tamo::cables::OXCMTRPTR;
using tamo::common::OXGPOINT3D;

namespace {

// The current drawing: symbols and raceways by handle (units are mm).
class Drawing : public OXCM {
public:
    // Gives the three answers a connecting cable must tell apart. NOLIBRARY hands over an empty
    // symbol object, not null, so a caller has to go by the answer and not by the pointer. A found
    // symbol is a copy, so what the cable does to it leaves the drawing unchanged.
    OXCMSEEK SEEKENDSYMBOL(const std::string& handle, OXCMSYMBOLPTR& s) override {
        s = nullptr;
        if (noLibrary.count(handle)) {
            s = std::make_shared<OXCMSYMBOL>();
            return OXCMSEEK::NOLIBRARY;
        }
        auto it = symbols.find(handle);
        if (it == symbols.end()) return OXCMSEEK::NOTFOUND;
        s = std::make_shared<OXCMSYMBOL>(it->second);
        return OXCMSEEK::FOUND;
    }
    // Hands out a new copy per call. The project-unit length a cable writes into its segment
    // therefore stays with that cable and does not reach the next one.
    OXCMTRPTR SEEKTR(const std::string& handle) override {
        auto it = raceways.find(handle);
        return it == raceways.end() ? nullptr : std::make_shared<OXCMTR>(it->second);
    }
    // Returns the prepared cables whatever system and line are asked for, so a test decides alone
    // which partners a transition can find.
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string&, const std::string&, bool) override { return line; }
    // The comma counts the attempt before it answers, so stored goes up also when the store fails.
    // Tests can thus tell a failed store from one that was not tried.
    bool STORECABLE(OXCMCABLE&) override { return ++stored, storable; }

    // The coordinates are text in millimetres, "x,y,z". The link is the OZ of the symbol's
    // transition point and may stay empty.
    void symbol(const std::string& h, const std::string& coord, const std::string& link = {}) {
        symbols[h] = OXCMSYMBOL{h, coord, link, nullptr};
    }
    std::map<std::string, OXCMSYMBOL> symbols;
    std::set<std::string> noLibrary;
    std::map<std::string, OXCMTR> raceways;
    std::vector<OXCMCABLEPTR> line;
    int stored = 0;
    bool storable = true;  // FALSE: every store fails (a full disk)
};

// Knows the single method D with a fixed height of 2.5 m. Any other code, the empty one included,
// gives null, and the cable then runs without a fixed height.
class ConnectMethods : public tamo::cables::InstallMethodList {
public:
    tamo::cables::VAPTR GETVA(std::string_view code) const override {
        if (code != "D") return nullptr;
        auto va = std::make_shared<tamo::cables::InstallMethod>();
        va->_XLHEIGHT = true;
        va->_XFHEIGHT = 2.5;
        return va;
    }
};

}  // namespace

class Connect : public CableTest {
protected:
    void SetUp() override {
        CableTest::SetUp();
        dwg = std::make_shared<Drawing>();
        dwg->_XOVAS = std::make_shared<ConnectMethods>();
        // Three storeys with one transition point each. The third value is the storey height in
        // metres: from 010101 up to 030101 a cable passes 3.0 and 3.2, which makes the 6.2 the
        // transition test expects. The 4.0 of the top storey does not enter into it.
        dwg->_XOLINKS = std::make_shared<tamo::cables::OXCMLINKS>(tree(4, {{"01", "EG", "3.0"},
                                                                           {"0101", "S"},
                                                                           {"010101", "T"},
                                                                           {"02", "OG1", "3.2"},
                                                                           {"0201", "S"},
                                                                           {"020101", "T"},
                                                                           {"03", "OG2", "4.0"},
                                                                           {"0301", "S"},
                                                                           {"030101", "T"}}),
                                                                  dwg->_XOVAS);
    }
    // Sets nothing but the two end handles. Raceways, transitions and the installation method are
    // added by the test before CONNECT(), which is what looks the handles up.
    OXCMCABLE cable(const std::string& from, const std::string& to) {
        OXCMCABLE c(dwg);
        c._XCHFROM = from;
        c._XCHTO = to;
        return c;
    }
    std::shared_ptr<Drawing> dwg;
};

TEST_F(Connect, StatusTextsOfTheEnds) {
    dwg->symbol("A", "0,0,0", "010101");
    dwg->noLibrary.insert("L");
    struct Case {
        const char* handle;
        const char* status;
        bool connected;
    };
    for (auto k : {Case{"", "Nicht verbunden.", false}, Case{"9F", "Symbol nicht gefunden !", false},
                   Case{"L", "Symbol nicht in Bibliothek !", false}, Case{"A", "", true}}) {
        // Both ends get the same handle, so one run shows where the from-end and the to-end
        // differ. The link fields are filled with X, Y and Z first, so that clearing and keeping
        // can be told apart.
        auto c = cable(k.handle, k.handle);
        c._XCLINKFF = "X";
        c._XCLINKFT = "Y";
        c._XCLINKTT = "Z";
        EXPECT_EQ(c.CONNECTFROM(), k.connected) << k.handle;
        EXPECT_EQ(c.CONNECTTO(), k.connected);
        EXPECT_EQ(c._XCHFROMSTATUS, k.status);
        EXPECT_EQ(c._XCHTOSTATUS, k.status);
        // In the case without a library the lookup did hand over an object, and the cable must
        // still hold none.
        EXPECT_EQ(bool(c._XOSYMBOLFROM), k.connected);
        if (std::string(k.handle) == "L") {
            EXPECT_EQ(c._XCLINKFT, "Y") << "no library: transitions stay";
        } else if (!k.connected) {
            EXPECT_EQ(c._XCLINKFT + c._XCLINKFF, "");
        } else {
            // On success the symbol's own transition replaces the Y that was set before.
            EXPECT_EQ(c._XCLINKFT, "010101");
        }
        if (!k.connected) {
            EXPECT_EQ(c._XCLINKTT, "Z") << "the to-end keeps its fields";
        }
    }
}

TEST_F(Connect, DeletedRacewayHandleIsDropped) {
    dwg->symbol("A", "0,0,0");
    dwg->symbol("B", "10000,0,0");
    dwg->raceways["R1"] = OXCMTR{"R1", "", "", 4000, {1000, 5000, 0}, {5000, 5000, 0}};
    dwg->raceways["R3"] = OXCMTR{"R3", "", "", 3000, {5000, 5000, 0}, {8000, 5000, 0}};
    auto c = cable("A", "B");
    // R2 is not in the drawing, so its lookup gives null. The handle must go from the list and the
    // two that remain must keep their order, as the handles and the objects describe the same
    // route.
    c._XATRHANDLES = {"R1", "R2", "R3"};
    c.CONNECT();
    EXPECT_EQ(c._XATRHANDLES, (std::vector<std::string>{"R1", "R3"}));
    ASSERT_EQ(c._XATROBJECTS.size(), 2u);
    EXPECT_EQ(dwg->stored, 1) << "the changed length is stored";
}

// A segment's drawing length enters the project's unit once, when the cable
// connects; the value read from the drawing stays as it was.
TEST_F(Connect, RacewayLengthEntersTheProjectUnitOnce) {
    dwg->symbol("A", "0,0,0");
    dwg->symbol("B", "10000,0,0");
    dwg->raceways["R1"] = OXCMTR{"R1", "", "", 4000, {1000, 5000, 0}, {5000, 5000, 0}};
    dwg->raceways["R2"] = OXCMTR{"R2", "", "", 2500, {5000, 5000, 0}, {5000, 7500, 0}};
    dwg->raceways["R3"] = OXCMTR{"R3", "", "", 3000, {5000, 7500, 0}, {8000, 7500, 0}};
    auto c = cable("A", "B");
    c._XATRHANDLES = {"R1", "R2", "R3"};
    c.CONNECT();
    ASSERT_EQ(c._XATROBJECTS.size(), 3u);
    // The middle segment is the one to look at, since the first and the last are counted from the
    // feet of the end runs. 2500 mm become 2.5 m once; converted again they would be 0.0025.
    EXPECT_DOUBLE_EQ(c._XATROBJECTS[1]->drawingLength, 2500.0);
    EXPECT_DOUBLE_EQ(c._XATROBJECTS[1]->lengthProjectUnit, 2.5) << "millimetre drawing units, no settings";
}

// The answer says whether the changed cable went into its table: a store
// that fails is reported, not passed over; nothing to store is no failure.
TEST_F(Connect, AnswersWhetherTheChangedCableWasStored) {
    // The ends lie 10000 mm apart, so a fresh cable changes from no length to 10 m, which gives
    // CONNECT() something to store.
    dwg->symbol("A", "0,0,0");
    dwg->symbol("B", "10000,0,0");
    struct Case {
        const char* name;
        bool storable, quick;
        int stored;
        bool answer;
    };
    const Case cases[] = {
        {"stored", true, false, 1, true},
        {"the store fails", false, false, 1, false},
        {"quick: nothing stored", false, true, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        dwg->stored = 0;
        dwg->storable = k.storable;
        // A new cable per case, because one that was already measured would have no change left to
        // store.
        auto c = cable("A", "B");
        EXPECT_EQ(c.CONNECT(k.quick), k.answer);
        EXPECT_EQ(dwg->stored, k.stored);
    }
    // Unchanged on the second run: nothing to store, so no failure either.
    dwg->storable = true;
    auto c = cable("A", "B");
    ASSERT_TRUE(c.CONNECT());
    // The store is set to fail before the second run, so an attempt that should not happen would
    // show both in the answer and in the counter.
    dwg->storable = false;
    dwg->stored = 0;
    EXPECT_TRUE(c.CONNECT());
    EXPECT_EQ(dwg->stored, 0);
}

TEST_F(Connect, LengthsOrthoOffAndOn) {
    dwg->symbol("A", "0,0,0");
    // A triangle of 3, 4 and 5 m: the straight line measures 5.0, the way along the axes 3.0 + 4.0
    // = 7.0.
    dwg->symbol("B", "3000,4000,0");
    auto c = cable("A", "B");
    c.CONNECT();
    EXPECT_DOUBLE_EQ(c._XFLENGTHP, 5.0);
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 5.0);
    EXPECT_TRUE(c._XLLENGTHP);

    dwg->_XLORTHO = true;
    auto points = c.GETPOINTS();
    // Points come in pairs, one pair for each straight run. The way along y and then along x is
    // two runs, so four points, with the corner in it twice.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(points[1].POINTEQUAL(OXGPOINT3D(0, 4000, 0))) << "along y first";
    // Measures again with the symbols found by the earlier CONNECT(), so a changed setting takes
    // effect without a new lookup. The factor then applies to the automatic length: 7.0 * 1.1 =
    // 7.7.
    c.GETLENGTH();
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 7.0);

    dwg->_XFFACTORAUTO = 1.1;
    c.GETLENGTH();
    EXPECT_NEAR(c._XFLENGTH, 7.7, 1e-9);

    // A missing end keeps the measured point-to-point part.
    dwg->symbols.erase("B");
    // With B gone there is no route to draw, so GETPOINTS() is empty, but the length measured
    // before is kept and not set to zero.
    c.CONNECT();
    EXPECT_EQ(c._XCHTOSTATUS, "Symbol nicht gefunden !");
    EXPECT_NEAR(c._XFLENGTH, 7.7, 1e-9);
    EXPECT_TRUE(c.GETPOINTS().empty());
}

TEST_F(Connect, FixedHeightLift) {
    dwg->symbol("A", "0,0,1000");
    dwg->symbol("B", "4000,0,500");
    auto c = cable("A", "B");
    c._XCVA = "D";  // fixed at 2.5 m
    c.CONNECT();
    const auto p = c.GETPOINTS();
    // Rise at A to 2500, run at 2500, drop at B.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_TRUE(p[1].POINTEQUAL(OXGPOINT3D(0, 0, 2500)));
    EXPECT_TRUE(p[3].POINTEQUAL(OXGPOINT3D(4000, 0, 2500)));
    // From 1000 up to 2500 is 1.5 m, the run is 4.0 m, and from 2500 down to 500 is 2.0 m,
    // together 7.5.
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 1.5 + 4.0 + 2.0);
}

TEST_F(Connect, TransitionAddsTheVerticalPart) {
    dwg->symbol("A", "0,0,0");
    dwg->symbol("B", "3000,4000,0", "010101");
    // The first case ends three storeys up in the tree from B's own transition 010101, the second
    // names that same point and so adds no height.
    for (auto [to, rise] : {std::pair{"030101", 6200.0}, std::pair{"010101", 0.0}}) {
        auto c = cable("A", "B");
        c._XCLINKTT = to;
        c.CONNECT();
        const auto p = c.GETPOINTS();
        if (rise == 0.0) {
            // Same transition point: a vertical pair of no length.
            EXPECT_NEAR(c._XFLENGTH, 5.0, 1e-9);
            continue;
        }
        ASSERT_EQ(p.size(), 4u);
        // The last pair of points is the vertical one. It starts at B's height 0 and ends at 6200
        // mm, the sum of the two storeys passed.
        EXPECT_NEAR(p[3]._XFZ, rise, 1e-9);
        EXPECT_NEAR(c._XFLENGTHV, 6.2, 1e-9);
        EXPECT_NEAR(c._XFLENGTH, 5.0 + 6.2, 1e-9);
    }
    // From storey 3 down to storey 1: the pair drops, the part is still 6.2.
    dwg->symbol("B", "3000,4000,0", "030101");
    auto down = cable("A", "B");
    down._XCLINKTT = "010101";
    down.CONNECT();
    const auto p = down.GETPOINTS();
    // The coordinate carries the direction, the length does not: -6200 mm still count as 6.2 m,
    // and 5.0 + 6.2 make 11.2.
    EXPECT_NEAR(p.back()._XFZ, -6200, 1e-9);
    EXPECT_NEAR(down._XFLENGTHV, 6.2, 1e-9);
    EXPECT_NEAR(down._XFLENGTH, 11.2, 1e-9);
}

TEST_F(Connect, RacewayFeetShortenTheEndSegments) {
    dwg->symbol("A", "2000,-1000,0");
    dwg->symbol("B", "9000,1000,0");
    dwg->raceways["R"] = OXCMTR{"R", "", "", 10000, {0, 0, 0}, {10000, 0, 0}};
    auto c = cable("A", "B");
    c._XATRHANDLES = {"R"};
    c.CONNECT();
    // From-end run 1 m to the foot (2000,0); to-end run 1 m from (9000,0).
    EXPECT_DOUBLE_EQ(c._XFLENGTHP, 2.0);
    EXPECT_DOUBLE_EQ(c._XFLENGTHP1, 1.0);
    EXPECT_DOUBLE_EQ(c._XFLENGTHP2, 1.0);
    // One segment: the exit step's value, exit foot to the end nearer the from-end.
    EXPECT_DOUBLE_EQ(c._XATROBJECTS[0]->lengthProjectUnit, 9.0);
    // The two end runs and the segment: 1.0 + 1.0 + 9.0.
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 11.0);
}

// The first segment is counted from the foot to the end where the next one
// joins, also when that end lies farther from the to-end than the other.
TEST_F(Connect, TheFirstSegmentRunsToTheEndTheNextJoins) {
    dwg->symbol("A", "4000,0,0");
    dwg->symbol("B", "6000,9000,0");
    // Drawn backwards: R1's end (1000,5000) is where R2 starts.
    dwg->raceways["R1"] = OXCMTR{"R1", "", "", 4000, {5000, 5000, 0}, {1000, 5000, 0}};
    dwg->raceways["R2"] = OXCMTR{"R2", "", "", 4000, {1000, 5000, 0}, {1000, 9000, 0}};
    auto c = cable("A", "B");
    // A's foot on R1 is (4000,5000). To the joint at x = 1000 this is 3.0 m, to the other end at x
    // = 5000 it would be 1.0 m. That other end lies nearer to B, so a choice by distance to B
    // would give the wrong value here.
    c._XATRHANDLES = {"R1", "R2"};
    c.CONNECT();
    ASSERT_EQ(c._XATROBJECTS.size(), 2u);
    EXPECT_DOUBLE_EQ(c._XATROBJECTS[0]->lengthProjectUnit, 3.0);
}

TEST_F(Connect, TransitionPairsFirstWithFirst) {
    dwg->symbol("A", "0,0,0", "020101");
    // Builds a stored cable of the line. Cables with a to-transition also get the from-side
    // counterpart 010101, which is what their partner is expected to take over.
    auto mk = [&](const char* knr, const char* ft, const char* tt, const char* dim) {
        auto c = std::make_shared<OXCMCABLE>(dwg);
        c->_XCKNR = knr;
        c->_XCLINKFT = ft;
        c->_XCLINKTT = tt;
        c->_XCLINKTF = tt[0] ? "010101" : "";
        c->_XCKABELDIM = dim;
        c->_XIRECNO = std::atoi(knr);
        return c;
    };
    // Cables 1 and 2 run into the transition 020101, cables 3 to 5 leave from it. In line order 3
    // belongs to 1 and 4 to 2, and 5 finds no partner left.
    dwg->line = {mk("1", "", "020101", "3x1,5"), mk("2", "", "020101", "5x2,5"), mk("3", "020101", "", ""),
                 mk("4", "020101", "", ""), mk("5", "020101", "", "")};
    for (auto [pos, dim, ok] : {std::tuple{3, "3x1,5", true}, std::tuple{4, "5x2,5", true}, std::tuple{5, "", false}}) {
        OXCMCABLE c(dwg);
        c._XCKNR = std::to_string(pos);
        // The cable checked is a separate object and not the one in the line, so it has to be
        // recognised by its numbers, not by its address.
        c._XIRECNO = pos;
        c._XCLINKFT = "020101";
        EXPECT_EQ(c.CHECKLINKS(), ok) << pos;
        EXPECT_EQ(c._XCKABELDIM, dim);
        if (ok) {
            // Along with the dimension, the partner's _XCLINKTF arrives as this cable's _XCLINKFF.
            EXPECT_EQ(c._XCLINKFF, "010101");
        }
    }
    // Transition OZs the riser tree does not know are cleared.
    OXCMCABLE gone(dwg);
    // Neither OZ is in the tree made by SetUp. Clearing them leaves no transition to pair, so the
    // answer is true, and _XCLINKFF is not touched.
    gone._XCLINKFT = "090101";
    gone._XCLINKFF = "X";
    gone._XCLINKTT = "090909";
    EXPECT_TRUE(gone.CHECKLINKS());
    EXPECT_EQ(gone._XCLINKFT + gone._XCLINKTT, "");
    EXPECT_EQ(gone._XCLINKFF, "X");
}

TEST_F(Connect, QuickConnectNeverStoresNorMeasures) {
    dwg->symbol("A", "0,0,0");
    dwg->symbol("B", "3000,4000,0");
    auto c = cable("A", "B");
    // A length that does not fit the ends: a measurement would turn it into 5.0, so 1.0 afterwards
    // shows that none took place.
    c._XFLENGTH = 1.0;
    c.CONNECT(true);
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 1.0);
    EXPECT_EQ(dwg->stored, 0);
    // The ends are looked up in a quick run too, and so the cable counts as connected.
    EXPECT_TRUE(c.CHECKCONNECT(true));
}

#include "building/rplines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

namespace tamo::building {
namespace {

class BoundaryLines : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TEMP", tmp_.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TEMP"); }

    // Reads RPDATA.CAD as given, chains and writes; answers OXGM.RP.
    std::string run(const std::string& input) {
        testsupport::writeAll(tmp_.path() / "RPDATA.CAD", input);
        return runOnFile();
    }
    std::string runOnFile() {
        RPLINES lines;
        EXPECT_TRUE(lines.READFROMFILE());
        EXPECT_TRUE(lines.BUILDPOLYS(false));
        EXPECT_TRUE(lines.SAVEPOLYS());
        return testsupport::readAll(tmp_.path() / "OXGM.RP");
    }
    static std::string seg(const std::string& a, const std::string& b) { return a + "\r\n" + b + "\r\n"; }
    static std::string record(const std::string& orientation, const std::vector<std::string>& points) {
        std::string r = "[OBJECT]\r\n\r\n\r\n[REGION]\r\n" + orientation + "\r\n";
        for (const auto& p : points) r += p + "\r\n";
        return r + "[ENDREGION]\r\n[ENDOBJECT]\r\n";
    }

    testsupport::TempFolder tmp_{"rplines"};
};

TEST_F(BoundaryLines, ChainsIntoOutlines) {
    const std::string a = seg("0,0,0", "10,0,0"), b = seg("10,0,0", "10,10,0"), c = seg("10,10,0", "0,10,0"),
                      d = seg("0,10,0", "0,0,0");
    struct Case {
        std::string input;
        std::string output;
    } cases[] = {
        // A shuffled square: one record, started by the first segment of the file.
        {c + a + d + b, record("3.1416", {"10,10,0", "0,10,0", "0,0,0", "10,0,0", "10,10,0"})},
        {a + b + c + d, record("0.0000", {"0,0,0", "10,0,0", "10,10,0", "0,10,0", "0,0,0"})},
        // One edge reversed: open chains only; those under three segments are not written.
        {a + b + seg("0,10,0", "10,10,0") + d, ""},
        {d + a + b + seg("0,10,0", "10,10,0"), record("4.7124", {"0,10,0", "0,0,0", "10,0,0", "10,10,0"})},
        // Two rooms, in the file order of their first segments.
        {seg("20,0,0", "30,0,0") + a + seg("30,0,0", "20,10,0") + b + c + seg("20,10,0", "20,0,0") + d,
         record("0.0000", {"20,0,0", "30,0,0", "20,10,0", "20,0,0"}) +
             record("0.0000", {"0,0,0", "10,0,0", "10,10,0", "0,10,0", "0,0,0"})},
        // A z difference does not connect.
        {a + seg("10,0,1", "10,10,0") + c + d, record("1.5708", {"10,0,1", "10,10,0", "0,10,0", "0,0,0"})},
        // A trailing start line without its end line is dropped, not ended at the origin.
        {a + b + c + "0,10,0\r\n", record("0.0000", {"0,0,0", "10,0,0", "10,10,0", "0,10,0"})},
        {"", ""},
        // A line over 120 characters drops its segment, and its rest is no line of its own.
        {a + seg("10,0,0", "10," + std::string(116, '0') + ",0") + b + c + d,
         record("0.0000", {"0,0,0", "10,0,0", "10,10,0", "0,10,0", "0,0,0"})},
        // Exactly 120 characters are fine.
        {seg("20." + std::string(113, '0') + ",0,0", "30,0,0") + seg("30,0,0", "30,10,0") + seg("30,10,0", "20,0,0"),
         record("0.0000", {"20,0,0", "30,0,0", "30,10,0", "20,0,0"})},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.input), c.output) << c.input;
}

TEST_F(BoundaryLines, MissingInputGivesAnEmptyRegionFile) {
    testsupport::writeAll(tmp_.path() / "OXGM.RP", "old");
    EXPECT_EQ(runOnFile(), "");
}

TEST_F(BoundaryLines, StartFilterAndConnections) {
    RPLINES lines;
    lines.ADDLINE(std::make_shared<RPLINE>("0,10", "0,0")).ADDLINE(std::make_shared<RPLINE>("0,0", "10,0"));
    lines.ADDLINE(std::make_shared<RPLINE>("10,0", "0,10"));
    EXPECT_EQ(lines.SEEKCONNECTION(*lines._XALINES[0]), lines._XALINES[1]);
    EXPECT_EQ(lines.SEEKCONNECTION(RPLINE("5,5", "7,7")), nullptr);
    // Only a segment of angle 0 starts a chain.
    lines.BUILDPOLYS(true);
    ASSERT_EQ(lines._XAPOLYS.size(), 1u);
    EXPECT_EQ(lines._XAPOLYS[0]._XALINES.size(), 3u);
    EXPECT_EQ(lines._XAPOLYS[0]._XALINES[0], lines._XALINES[1]);
    // Used segments connect no more.
    EXPECT_EQ(lines.SEEKCONNECTION(*lines._XALINES[0]), nullptr);
    // Missing coordinates are 0.
    const RPLINE r("5", "");
    EXPECT_EQ(r._XOSTART.ASSTRING(), "5,0,0");
    EXPECT_EQ(r._XOEND.ASSTRING(), "0,0,0");
    EXPECT_FALSE(r._XLUSED);
}

TEST_F(BoundaryLines, OfSeveralFreeSegmentsAtAPointTheFirstInTheListIsTaken) {
    // b and c both start where a ends; c is used before the chains are built;
    // 0 and -0 are the same coordinate.
    RPLINES lines;
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"0,0,0", "10,0,0"}, {"10,0,0", "10,10,0"}, {"10,0,0", "20,0,0"}, {"10,10,0", "-0,0,0"}})
        lines.ADDLINE(std::make_shared<RPLINE>(from, to));
    lines._XALINES[1]->_XLUSED = true;
    lines.BUILDPOLYS(false);
    ASSERT_EQ(lines._XAPOLYS.size(), 2u);
    EXPECT_EQ(lines._XAPOLYS[0]._XALINES, (std::vector<RPLINEPTR>{lines._XALINES[0], lines._XALINES[2]}));
    EXPECT_EQ(lines._XAPOLYS[1]._XALINES, (std::vector<RPLINEPTR>{lines._XALINES[3]}));
    // Without the used one: the first free segment at 10,0,0 is b, and -0 meets 0.
    for (auto& l : lines._XALINES) l->_XLUSED = false;
    lines.BUILDPOLYS(false);
    ASSERT_EQ(lines._XAPOLYS.size(), 2u);
    EXPECT_EQ(lines._XAPOLYS[0]._XALINES,
              (std::vector<RPLINEPTR>{lines._XALINES[0], lines._XALINES[1], lines._XALINES[3]}));
    EXPECT_EQ(lines._XAPOLYS[1]._XALINES, (std::vector<RPLINEPTR>{lines._XALINES[2]}));
}

TEST_F(BoundaryLines, APointWithoutANumberMeetsNoOtherAndASegmentListedTwiceChainsOnce) {
    // b ends and c starts at a point with a NaN coordinate: they do not meet.
    // d is listed twice; its chain with e comes back to d and stops there.
    RPLINES lines;
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"0,0,0", "10,0,0"},
                                                                                   {"10,0,0", "20,0,0"},
                                                                                   {"20,0,0", "30,0,0"},
                                                                                   {"50,0,0", "60,0,0"},
                                                                                   {"60,0,0", "50,0,0"}})
        lines.ADDLINE(std::make_shared<RPLINE>(from, to));
    lines._XALINES[1]->_XOEND._XFY = std::nan("");
    lines._XALINES[2]->_XOSTART._XFY = std::nan("");
    lines.ADDLINE(lines._XALINES[3]);
    ASSERT_TRUE(lines.BUILDPOLYS(false));
    const auto& l = lines._XALINES;
    ASSERT_EQ(lines._XAPOLYS.size(), 3u);
    EXPECT_EQ(lines._XAPOLYS[0]._XALINES, (std::vector<RPLINEPTR>{l[0], l[1]}));
    EXPECT_EQ(lines._XAPOLYS[1]._XALINES, (std::vector<RPLINEPTR>{l[2]}));
    EXPECT_EQ(lines._XAPOLYS[2]._XALINES, (std::vector<RPLINEPTR>{l[3], l[4]}));
}

TEST_F(BoundaryLines, SegmentsHeldOutsideTheListChainAsTheOthers) {
    // The chains and flags of a run, by places in the list.
    using Chains = std::vector<std::vector<std::size_t>>;
    auto places = [](const RPLINES& lines) {
        Chains out;
        for (const auto& chain : lines._XAPOLYS) {
            out.emplace_back();
            for (const auto& seg : chain._XALINES)
                out.back().push_back(static_cast<std::size_t>(
                    std::find(lines._XALINES.begin(), lines._XALINES.end(), seg) - lines._XALINES.begin()));
        }
        return out;
    };
    auto flags = [](const RPLINES& lines) {
        std::vector<bool> out;
        for (const auto& seg : lines._XALINES) out.push_back(seg->_XLUSED);
        return out;
    };
    // A square with an open run; the last segment is not of angle 0.
    const std::vector<std::pair<const char*, const char*>> segs{
        {"0,0,0", "10,0,0"}, {"10,0,0", "10,10,0"}, {"10,10,0", "0,10,0"}, {"0,10,0", "0,0,0"}, {"20,0,0", "20,5,0"}};
    for (const bool filter : {false, true}) {
        RPLINES plain, held;
        for (const auto& [from, to] : segs) {
            plain.ADDLINE(std::make_shared<RPLINE>(from, to));
            held.ADDLINE(std::make_shared<RPLINE>(from, to));
        }
        // The caller keeps its own shares of two segments; a second run
        // (flags cleared) lets the chains of the first go.
        const std::vector<RPLINEPTR> kept{held._XALINES[1], held._XALINES[4]};
        for (int run = 0; run < 2; ++run) {
            for (RPLINES* lines : {&plain, &held}) {
                for (auto& seg : lines->_XALINES) seg->_XLUSED = false;
                ASSERT_TRUE(lines->BUILDPOLYS(filter));
            }
            EXPECT_EQ(places(held), places(plain)) << filter << run;
            EXPECT_EQ(flags(held), flags(plain)) << filter << run;
            EXPECT_EQ(kept[0].use_count(), 3) << filter << run;  // the caller, the list, a chain
        }
        const Chains want = filter ? Chains{{0, 1, 2, 3}} : Chains{{0, 1, 2, 3}, {4}};
        EXPECT_EQ(places(plain), want) << filter;
        EXPECT_EQ(flags(plain), (std::vector<bool>{true, true, true, true, !filter})) << filter;
    }
}

TEST_F(BoundaryLines, TheIndexCountsEachStartPointOnceAndChangesNothing) {
    // 0 and -0 are one point, a z difference makes another, a NaN coordinate
    // none; a segment listed twice and a null entry add no point.
    RPLINES lines;
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"0,0,0", "10,0,0"}, {"-0,0,0", "0,10,0"}, {"0,0,1", "10,0,0"}, {"10,0,0", "0,0,0"}, {"5,5,0", "6,6,0"}})
        lines.ADDLINE(std::make_shared<RPLINE>(from, to));
    lines._XALINES[4]->_XOSTART._XFX = std::nan("");
    lines.ADDLINE(lines._XALINES[3]);
    lines._XALINES.push_back(nullptr);
    lines._XALINES[1]->_XLUSED = true;
    EXPECT_EQ(lines.startPoints(), 3u);
    EXPECT_EQ(RPLINES().startPoints(), 0u);
    // Flags and shares as they were; the chains afterwards as without the count.
    EXPECT_TRUE(lines._XALINES[1]->_XLUSED);
    EXPECT_FALSE(lines._XALINES[0]->_XLUSED);
    EXPECT_EQ(lines._XALINES[0].use_count(), 1);
    EXPECT_TRUE(lines._XAPOLYS.empty());
}

TEST_F(BoundaryLines, PointsWhoseCoordinatesHashAlikeStayApart) {
    // b starts at a point that differs from a's end in x and y by bits that
    // the point's hash folds onto each other: the bits of y = 1 turned
    // apart land on bits 9 to 18 of x. c is the segment that starts where
    // a ends; taking b first would chain a with the wrong one. Loose
    // segments between b and c put b's point into the index well before c
    // asks for it.
    const auto bitsOf = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const double nearTen = std::bit_cast<double>(bitsOf(10.0) ^ std::rotl(bitsOf(1.0), 21));
    ASSERT_NE(nearTen, 10.0);
    for (const int loose : {0, 40}) {
        RPLINES lines;
        for (int k = 0; k < 2; ++k) lines.ADDLINE(std::make_shared<RPLINE>("0,0,0", "0,0,0"));
        for (int k = 0; k < loose; ++k)
            lines.ADDLINE(std::make_shared<RPLINE>(std::to_string(100 + k) + ",3,0", std::to_string(100 + k) + ",4,0"));
        lines.ADDLINE(std::make_shared<RPLINE>("0,0,0", "0,0,0"));
        const auto& l = lines._XALINES;
        const RPLINEPTR a = l[0], b = l[1], c = l.back();
        a->_XOEND = common::OXGPOINT3D(10.0, 0.0, 0.0);
        b->_XOSTART = common::OXGPOINT3D(nearTen, 1.0, 0.0);
        b->_XOEND = common::OXGPOINT3D(5.0, 5.0, 0.0);
        c->_XOSTART = common::OXGPOINT3D(10.0, 0.0, 0.0);
        c->_XOEND = common::OXGPOINT3D(7.0, 7.0, 0.0);
        EXPECT_EQ(lines.startPoints(), static_cast<std::size_t>(3 + loose)) << loose;
        ASSERT_TRUE(lines.BUILDPOLYS(false));
        ASSERT_EQ(lines._XAPOLYS.size(), static_cast<std::size_t>(2 + loose)) << loose;
        EXPECT_EQ(lines._XAPOLYS[0]._XALINES, (std::vector<RPLINEPTR>{a, c})) << loose;
        EXPECT_EQ(lines._XAPOLYS[1]._XALINES, (std::vector<RPLINEPTR>{b})) << loose;
    }
}

TEST_F(BoundaryLines, ARunAmongManyLoosePointsChainsWhole) {
    // Loose segments of points all apart come before a run, so that most
    // points of the index are met once: the run chains whole, the loose
    // segments one a chain. With every second segment of the run listed
    // after the loose ones, the run's points are met before the loose ones
    // (300 of them, nearly all points of the drawing) and found after them.
    for (const int loose : {40, 300})
        for (const bool split : {false, true}) {
            RPLINES lines;
            const auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y) + ",0"; };
            const int run = loose * 3 / 5;
            std::vector<RPLINEPTR> chain;
            chain.reserve(static_cast<std::size_t>(run));
            for (int k = 0; k < run; ++k) chain.push_back(std::make_shared<RPLINE>(at(k, 0), at(k + 1, 0)));
            if (split)
                for (int k = 0; k < run; k += 2) lines.ADDLINE(chain[static_cast<std::size_t>(k)]);
            for (int k = 0; k < loose; ++k) lines.ADDLINE(std::make_shared<RPLINE>(at(k, 1), at(k, 2)));
            for (int k = split ? 1 : 0; k < run; k += split ? 2 : 1) lines.ADDLINE(chain[static_cast<std::size_t>(k)]);
            ASSERT_TRUE(lines.BUILDPOLYS(false));
            ASSERT_EQ(lines._XAPOLYS.size(), static_cast<std::size_t>(loose + 1)) << loose << split;
            EXPECT_EQ(lines._XAPOLYS[split ? 0 : static_cast<std::size_t>(loose)]._XALINES, chain) << loose << split;
            EXPECT_EQ(lines.startPoints(), static_cast<std::size_t>(loose + run)) << loose << split;
        }
}

// The kinds of generated drawings the chains are checked on.
enum class Plan {
    FewPoints,    // many segments start at one point: the first, second and a later free one taken
    ApartPoints,  // points nearly all apart, more than the index was made for
    OneUlp,       // points and their neighbours one unit in the last place apart, which meet no other
    HashAlike,    // pairs of points whose hashes agree in every bit: told apart by their coordinates
    Rooms,        // rooms in rows sharing their corners, open runs between them, shuffled
};

TEST_F(BoundaryLines, ChainsAreThoseOfTheSearchForTheFirstFreeConnection) {
    // The chains and flags of BUILDPOLYS against chaining by SEEKCONNECTION
    // alone, on thousands of generated drawings of each plan, with some
    // segments used before, some listed twice, some drawn twice (a second
    // segment of the same points), some held by the caller and a NaN
    // coordinate here and there.
    struct Drawing {
        Plan plan;
        std::uint32_t seed;
        int segments, points;
    };
    std::vector<Drawing> drawings{
        {Plan::FewPoints, 1, 12, 3}, {Plan::FewPoints, 2, 30, 4},         {Plan::FewPoints, 3, 40, 6},
        {Plan::FewPoints, 4, 25, 2}, {Plan::FewPoints, 5, 60, 8},         {Plan::FewPoints, 6, 80, 400},
        {Plan::FewPoints, 7, 9, 1},  {Plan::ApartPoints, 8, 64, 1 << 20}, {Plan::ApartPoints, 9, 1000, 1 << 20}};
    for (std::uint32_t seed = 10; seed < 3010; ++seed) {
        const Plan plan = static_cast<Plan>(seed % 5);
        const int segments = 4 + static_cast<int>(seed * 7 % 61);
        const int points = plan == Plan::ApartPoints ? 4 * segments : 1 + static_cast<int>(seed % 9);
        drawings.push_back({plan, seed, segments, points});
    }
    const auto bitsOf = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Drawing& drawing : drawings)
        for (const bool filter : {false, true}) {
            const auto [plan, seed, segments, points] = drawing;
            const Plan kind = plan;
            std::uint32_t r = seed;
            const auto below = [&r](int k) {
                r = r * 1664525u + 1013904223u;
                return static_cast<int>((r >> 8) % static_cast<std::uint32_t>(k));
            };
            const auto point = [&](int p) -> common::OXGPOINT3D {
                // 0 and -0 alike; a NaN point meets none.
                if (p == 0 && below(9) == 0) return {std::nan(""), 0.0, 0.0};
                const int pair = p / 2;  // a point and its neighbour
                const double y = pair;
                switch (kind) {
                case Plan::OneUlp: return {p % 2 ? std::nextafter(1e3, 2e3) : 1e3, y, 0.0};
                case Plan::HashAlike:
                    return p % 2 ? common::OXGPOINT3D(
                                       std::bit_cast<double>(bitsOf(10.0 + y) ^ std::rotl(bitsOf(1.0), 21)), 1.0, 0.0)
                                 : common::OXGPOINT3D(10.0 + y, 0.0, 0.0);
                default: return {p % 2 ? -0.0 : 0.0, static_cast<double>(p), p % 3 == 2 ? 1.0 : 0.0};
                }
            };
            std::vector<std::pair<common::OXGPOINT3D, common::OXGPOINT3D>> segs;
            if (plan == Plan::Rooms) {
                const auto corner = [](int x, int y) { return common::OXGPOINT3D(x * 5.0, y * 4.0, 0.0); };
                for (int k = 0; static_cast<int>(segs.size()) < segments; ++k) {
                    const int x = k % 3, y = k / 3;
                    const common::OXGPOINT3D c[] = {corner(x, y), corner(x + 1, y), corner(x + 1, y + 1),
                                                    corner(x, y + 1)};
                    const int sides = below(4) == 0 ? 2 : 4;  // an open run now and then
                    for (int s = 0; s < sides; ++s) segs.emplace_back(c[s], c[(s + 1) % 4]);
                }
                segs.resize(static_cast<std::size_t>(segments));
                for (std::size_t i = segs.size(); i > 1; --i)
                    std::swap(segs[i - 1], segs[static_cast<std::size_t>(below(static_cast<int>(i)))]);
            } else {
                for (int k = 0; k < segments; ++k) segs.emplace_back(point(below(points)), point(below(points)));
            }
            // The same drawing twice: one for the index, one for the search.
            RPLINES built, searched;
            std::vector<RPLINEPTR> held;
            for (std::size_t k = 0; k < segs.size(); ++k) {
                if (k > 2 && below(7) == 0) {
                    const auto again = static_cast<std::size_t>(below(static_cast<int>(built._XALINES.size())));
                    built.ADDLINE(built._XALINES[again]);
                    searched.ADDLINE(searched._XALINES[again]);
                    continue;
                }
                // Now and then the points of an earlier segment again.
                const auto& [from, to] = k > 2 && below(9) == 0
                                             ? segs[static_cast<std::size_t>(below(static_cast<int>(k)))]
                                             : segs[k];
                const bool used = below(6) == 0;
                const double angle = below(2) ? 0.0 : 1.0;
                for (RPLINES* lines : {&built, &searched}) {
                    auto line = std::make_shared<RPLINE>("0,0,0", "1,0,0");
                    line->_XOSTART = from;
                    line->_XOEND = to;
                    line->_XFANGLE = angle;
                    line->_XLUSED = used;
                    lines->ADDLINE(line);
                }
                if (below(5) == 0) held.push_back(built._XALINES.back());
            }
            ASSERT_TRUE(built.BUILDPOLYS(filter));
            std::vector<std::vector<RPLINEPTR>> want;
            for (const auto& line : searched._XALINES) {
                if (line->_XLUSED || (filter && line->_XFANGLE != 0.0)) continue;
                line->_XLUSED = true;
                want.push_back({line});
                for (RPLINEPTR next = searched.SEEKCONNECTION(*line); next; next = searched.SEEKCONNECTION(*next)) {
                    next->_XLUSED = true;
                    want.back().push_back(next);
                }
            }
            // Compared by the places of the segments in the lists.
            const auto placeIn = [](const RPLINES& lines, const RPLINEPTR& line) {
                return std::find(lines._XALINES.begin(), lines._XALINES.end(), line) - lines._XALINES.begin();
            };
            std::vector<std::vector<long>> got, expected;
            for (const auto& chain : built._XAPOLYS) {
                got.emplace_back();
                for (const auto& line : chain._XALINES) got.back().push_back(placeIn(built, line));
            }
            for (const auto& chain : want) {
                expected.emplace_back();
                for (const auto& line : chain) expected.back().push_back(placeIn(searched, line));
            }
            ASSERT_EQ(got, expected) << seed << filter;
            for (std::size_t k = 0; k < built._XALINES.size(); ++k)
                ASSERT_EQ(built._XALINES[k]->_XLUSED, searched._XALINES[k]->_XLUSED) << seed << filter << k;
        }
}

TEST_F(BoundaryLines, OutlinesOfTheGrowthInputsStayAsTheyWere) {
    // Digests of the region text written for the benchmark inputs.
    const std::pair<int, std::uint64_t> cases[] = {
        {1024, 0x239f1ce4c8781871ull}, {4096, 0x294fdda45714ee3full}, {16384, 0xfadf027433916affull}};
    for (const auto& [n, digest] : cases) {
        auto lines = testsupport::growth::roomOutlineLines(n);
        EXPECT_TRUE(lines.BUILDPOLYS(false));
        testsupport::growth::Digest d;
        d.add(lines.polysText());
        EXPECT_EQ(d.value(), digest) << n;
    }
}

}  // namespace
}  // namespace tamo::building

// The route section geometry: parts built from the CAD side's points, the
// edits of one part with the neighbours following, inserting and deleting,
// and the points rebuilt from the parts.
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "raceways/tests/rwfixture.h"
#include "raceways/trgparts.h"

namespace tamo::raceways {
namespace {

using Texts = std::vector<std::string>;

// A part as "P1 P2 D1 H1 H2 W1 D2" in the list's number form.
std::string row(const TRGPART& p) {
    std::string out;
    // The separator depends on what is already in the text: the first value is added bare and the
    // other six get a leading blank, so a row never starts or ends with one.
    for (double v : {p._XFP1, p._XFP2, p._XFD1, p._XFH1, p._XFH2, p._XFW1, p._XFD2})
        out += (out.empty() ? "" : " ") + TRGPART::VALASSTRING(v);
    return out;
}
Texts rows(const TRGPARTS& s) {
    Texts out;
    for (const auto& p : s._XAPARTS) out.push_back(row(*p));
    return out;
}
// The rebuilt points as "x,y,z" with three decimals.
Texts points(const TRGPARTS& s) {
    Texts out;
    for (const auto& p : s._XAPOINTS)
        out.push_back(TRGPART::VALASSTRING(p._XFX) + "," + TRGPART::VALASSTRING(p._XFY) + "," +
                      TRGPART::VALASSTRING(p._XFZ));
    return out;
}
TRGPARTS section(const Texts& pts) {
    TRGPARTS s;
    s.READFROMPARAMETERS(pts);
    return s;
}

// The text is rounded, not cut: 12345.6789 becomes "12345.679". A value that rounds to zero loses
// its sign, so -0.0001 gives "0.000", not "-0.000".
TEST(RouteSectionGeometry, NumbersHaveThreeDecimalsTrimmed) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.000"}, {5.0, "5.000"}, {-2.25, "-2.250"}, {12345.6789, "12345.679"}, {-0.0001, "0.000"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(TRGPART::VALASSTRING(v), text) << v;
}

// Each case: the CAD side's points, edits (name, part, value; "D1" is
// followed by the stations), then the parts and the rebuilt points.
TEST(RouteSectionGeometry, GoldenSections) {
    // The part number counts from 1, like the positions INSERTPART returns.
    struct Edit {
        const char* name;
        int part;
        double value;
    };
    struct Case {
        const char* what;
        Texts points;
        std::vector<Edit> edits;
        Texts parts;
        Texts rebuilt;
    };
    // Worked case "H2 of the middle part": raising the end to 4 over a plan length of 4 gives 45
    // degrees and a length of 4 * sqrt(2) = 5.657. The next part now starts at 4 but keeps its end
    // height 0, so over 3 in plan it falls at -53.130 degrees with length 5. Setting W1 to 0
    // instead keeps the sloped length: 3 in plan and 4 in height become 5 in plan and no rise.
    // Setting D2 keeps the angle, so 10 along the slope gives 6 and 8.
    const Case cases[] = {
        {"one flat part",
         {"0,0,2", "3,4,2"},
         {},
         {"0.000 5.000 5.000 2.000 2.000 0.000 5.000"},
         {"0.000,0.000,2.000", "3.000,4.000,2.000"}},
        {"riser in the middle",
         {"0,0,1", "4,0,1", "4,0,3", "4,3,3"},
         {},
         {"0.000 4.000 4.000 1.000 1.000 0.000 4.000", "4.000 4.000 0.000 1.000 3.000 90.000 2.000",
          "4.000 7.000 3.000 3.000 3.000 0.000 3.000"},
         {"0.000,0.000,1.000", "4.000,0.000,1.000", "4.000,0.000,3.000", "4.000,3.000,3.000"}},
        {"riser going down",
         {"0,0,3", "0,2,3", "0,2,1"},
         {},
         {"0.000 2.000 2.000 3.000 3.000 0.000 2.000", "2.000 2.000 0.000 3.000 1.000 -90.000 2.000"},
         {"0.000,0.000,3.000", "0.000,2.000,3.000", "0.000,2.000,1.000"}},
        {"vertical first part",
         {"1,1,0", "1,1,2", "1,4,2"},
         {},
         {"0.000 0.000 0.000 0.000 2.000 90.000 2.000", "0.000 3.000 3.000 2.000 2.000 0.000 3.000"},
         {"1.000,1.000,0.000", "1.000,1.000,2.000", "1.000,4.000,2.000"}},
        {"H2 of the middle part",
         {"0,0,0", "4,0,0", "8,0,0", "8,3,0"},
         {{"H2", 2, 4.0}},
         {"0.000 4.000 4.000 0.000 0.000 0.000 4.000", "4.000 8.000 4.000 0.000 4.000 45.000 5.657",
          "8.000 11.000 3.000 4.000 0.000 -53.130 5.000"},
         {"0.000,0.000,0.000", "4.000,0.000,0.000", "8.000,0.000,4.000", "8.000,3.000,0.000"}},
        {"W1 = 0 on a sloped part",
         {"0,0,0", "3,0,4", "3,2,4"},
         {{"W1", 1, 0.0}},
         {"0.000 5.000 5.000 0.000 0.000 0.000 5.000", "5.000 7.000 2.000 0.000 4.000 63.435 4.472"},
         {"0.000,0.000,0.000", "5.000,0.000,0.000", "5.000,2.000,4.000"}},
        {"D2 on a sloped part",
         {"0,0,0", "3,0,4"},
         {{"D2", 1, 10.0}},
         {"0.000 6.000 6.000 0.000 8.000 53.130 10.000"},
         {"0.000,0.000,0.000", "6.000,0.000,8.000"}},
        {"D1 moves the later stations",
         {"0,0,0", "2,0,0", "2,5,0"},
         {{"D1", 1, 7.0}},
         {"0.000 7.000 7.000 0.000 0.000 0.000 2.000", "7.000 12.000 5.000 0.000 0.000 0.000 5.000"},
         {"0.000,0.000,0.000", "7.000,0.000,0.000", "7.000,5.000,0.000"}},
        {"H1 of the first part",
         {"0,0,1", "3,0,1", "3,0,5"},
         {{"H1", 1, 5.0}},
         {"0.000 3.000 3.000 5.000 1.000 -53.130 5.000", "3.000 3.000 0.000 1.000 5.000 90.000 4.000"},
         {"0.000,0.000,5.000", "3.000,0.000,1.000", "3.000,0.000,5.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRGPARTS s = section(c.points);
        for (const Edit& e : c.edits) {
            // at() makes a wrong part number in the table throw instead of reading past the list.
            // RECALCD1 follows each edit, so the parts are compared only once the stations agree
            // with the new lengths.
            s.CHANGEPARTPAR(s._XAPARTS.at(static_cast<std::size_t>(e.part - 1)), e.name, e.value);
            s.RECALCD1();
        }
        // The parts are compared before PARTS2POINTS runs, so a wrong edit shows up here and a
        // wrong rebuild in the comparison of the points.
        EXPECT_EQ(rows(s), c.parts);
        EXPECT_TRUE(s.PARTS2POINTS()) << s._XCERRMSG;
        EXPECT_EQ(points(s), c.rebuilt);
    }
}

// A riser has no direction of its own: it takes the one of the part before,
// a first riser 0. It shows once the riser is tilted.
TEST(RouteSectionGeometry, ARiserTiltsInTheDirectionItWasGiven) {
    struct Case {
        const char* what;
        Texts points;
        int riser;
        Texts rebuilt;
    };
    // Both risers are 2 long, so at 45 degrees they cover 2 * cos(45) = 1.414 in plan and in
    // height. The one after the northward part moves from y = 4 to 5.414, the first part from x =
    // 1 to 2.414. The part that follows starts at the tilted end but keeps its own end height, 3
    // and 2 here.
    const Case cases[] = {
        {"after a part going north",
         {"0,0,1", "0,4,1", "0,4,3", "3,4,3"},
         2,
         {"0.000,0.000,1.000", "0.000,4.000,1.000", "0.000,5.414,2.414", "3.000,5.414,3.000"}},
        {"first part", {"1,1,0", "1,1,2", "1,4,2"}, 1, {"1.000,1.000,0.000", "2.414,1.000,1.414", "2.414,4.000,2.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRGPARTS s = section(c.points);
        const TRGPARTPTR riser = s._XAPARTS.at(static_cast<std::size_t>(c.riser - 1));
        // The stored angle is checked while the riser is still vertical, because its points do not
        // depend on the angle until it is tilted.
        EXPECT_DOUBLE_EQ(riser->_XFANGLE, c.riser == 1 ? 0.0 : s._XAPARTS[0]->_XFANGLE);
        s.CHANGEPARTPAR(riser, "W1", 45.0);
        s.RECALCD1();
        ASSERT_TRUE(s.PARTS2POINTS()) << s._XCERRMSG;
        EXPECT_EQ(points(s), c.rebuilt);
    }
}

// Coordinates go out as a flat list, three texts for each point. When points are read, an empty
// field between commas is passed over and does not count as 0: "2,,3" gives 2, 3, 0, the 3 landing
// in y and only the absent last value becoming 0.
TEST(RouteSectionGeometry, PointsGoBackInTheirTextFormAndReadBackTheSame) {
    TRGPARTS s = section({"0.1,0.2,2.5", "3.3,-4,2.5"});
    ASSERT_TRUE(s.PARTS2POINTS());
    const Texts out = TRGPARTS::POINTS2PARAMETERS(s._XAPOINTS);
    ASSERT_EQ(out.size(), 6u);
    // These texts are not the three-decimal form of VALASSTRING: 0.1 stays "0.1", since rounding
    // here would lose precision on the way back.
    EXPECT_EQ(Texts(out.begin(), out.begin() + 3), (Texts{"0.1", "0.2", "2.5"}));
    // The rebuilt second point is no round number; its texts still read back exactly.
    for (std::size_t i = 0; i < 2; ++i) {
        common::OXGPOINT3D back;
        back.FROMSTRING(out[3 * i] + "," + out[3 * i + 1] + "," + out[3 * i + 2]);
        EXPECT_TRUE(back.POINTEQUAL(s._XAPOINTS[i])) << i;
    }
    // Missing coordinates are 0.
    EXPECT_EQ(TRGPARTS::POINTS2PARAMETERS(section({"1", "2,,3"})._XAINITIALPOINTS),
              (Texts{"1", "0", "0", "2", "3", "0"}));
}

TEST(RouteSectionGeometry, DegeneratePointsNameTheFirstRepeatedPoint) {
    TRGPARTS two = section({"0,0,0", "4,0,0", "4,3,0"});
    // The new part has no length, so the rebuilt points are (0,0), (4,0), (4,0), (4,3) in plan.
    // The third repeats the second, hence point 3 in the message.
    EXPECT_EQ(two.INSERTPART(two._XAPARTS[0]), 2);
    EXPECT_EQ(two.IHOWMANY(), 3);
    EXPECT_EQ(row(*two._XAPARTS[1]), "4.000 4.000 0.000 0.000 0.000 0.000 0.000");
    EXPECT_FALSE(two.PARTS2POINTS());
    EXPECT_EQ(two._XCERRMSG, "Fehler in Geometrie: Punkt 3");
    // A length mends it.
    two._XAPARTS[1]->CHANGEPAR("D1", 1.0);
    two.RECALCD1();
    EXPECT_TRUE(two.PARTS2POINTS());
    // A successful rebuild clears the message left by the failed one, so the text can be tested
    // without a stale error.
    EXPECT_EQ(two._XCERRMSG, "");

    TRGPARTS same = section({"1,1,1", "1,1,1", "1,1,1"});
    // Points 2 and 3 both repeat their predecessor; the rebuild reports the first of them.
    EXPECT_FALSE(same.PARTS2POINTS());
    EXPECT_EQ(same._XCERRMSG, "Fehler in Geometrie: Punkt 2");

    // Fewer than two points: no part, nothing to rebuild.
    for (const Texts& pts : {Texts{}, Texts{"1,2,3"}}) {
        TRGPARTS none = section(pts);
        EXPECT_EQ(none.IHOWMANY(), 0);
        EXPECT_FALSE(none.PARTS2POINTS());
        EXPECT_EQ(none._XCERRMSG, "Fehler in Geometrie: Punkt 1");
    }
}

TEST(RouteSectionGeometry, InsertingTakesTheReferencesEndAndTheFirstSlope) {
    // The first part rises 4 over 3 (53.130 degrees) and ends at station 3; the second is level
    // and ends at station 3 + 5 = 8, height 4.
    TRGPARTS s = section({"0,0,0", "3,0,4", "3,5,4"});
    const int at = s.INSERTPART(s._XAPARTS[1]);
    EXPECT_EQ(at, 3);
    const TRGPART& added = *s._XAPARTS[2];
    // Station and height come from the end of the reference part, but W1 is the 53.130 of the
    // first part although the reference is level. With no length the slope has no effect on the
    // heights yet, so both are 4.
    EXPECT_EQ(row(added), "8.000 8.000 0.000 4.000 4.000 53.130 0.000");
    EXPECT_DOUBLE_EQ(added._XFANGLE, s._XAPARTS[1]->_XFANGLE);
    // Without a reference: appended, all zeros.
    EXPECT_EQ(s.INSERTPART(), 4);
    EXPECT_EQ(row(*s._XAPARTS[3]), "0.000 0.000 0.000 0.000 0.000 0.000 0.000");
}

TEST(RouteSectionGeometry, DeletingKeepsTheHeightsContinuous) {
    TRGPARTS s = section({"0,0,1", "4,0,2", "4,3,2"});
    // The 1 returned is not the number of parts left: further down the same value comes back when
    // two parts remain.
    EXPECT_EQ(s.DELETEPART(s._XAPARTS[0]), 1);
    s.RECALCD1();
    ASSERT_EQ(s.IHOWMANY(), 1);
    EXPECT_EQ(rows(s), (Texts{"0.000 3.000 3.000 2.000 2.000 0.000 3.000"}));
    ASSERT_TRUE(s.PARTS2POINTS());
    // From the first CAD point, at the old second part's start height.
    EXPECT_EQ(points(s), (Texts{"0.000,0.000,2.000", "0.000,3.000,2.000"}));

    // A middle part: the next one starts at the end of the one before.
    TRGPARTS three = section({"0,0,0", "2,0,1", "4,0,3", "6,0,3"});
    EXPECT_EQ(three.DELETEPART(three._XAPARTS[1]), 1);
    // Checked without a RECALCD1 in between, so DELETEPART itself must carry the height over. The
    // follower ran level from 3 to 3; it now starts at 1, where the first part ends, and still
    // ends at 3.
    EXPECT_EQ(three._XAPARTS[1]->_XFH1, 1.0);
    EXPECT_EQ(three._XAPARTS[1]->_XFH2, 3.0);
    EXPECT_EQ(three.DELETEPART(three._XAPARTS[1]), 1);
    EXPECT_EQ(three.IHOWMANY(), 1);
}

class RouteSectionList : public raceway_test::RacewayEnv {};

TEST_F(RouteSectionList, FillsTheColumnsTotalsAndSelection) {
    auto& lv = dialog().get<gui::ListView>("LVPREFS");
    // Two level parts of length 5 with a riser of 2 between them: the riser adds nothing in plan
    // but counts in the 3D length, so the totals are 10 and 12.
    TRGPARTS s = section({"0,0,0", "3,4,0", "3,4,2", "6,8,2"});
    s.SETUPLV(lv);
    ASSERT_EQ(lv.columnCount(), 8);
    EXPECT_EQ(lv.column(1).name, "TRG_SYM");
    EXPECT_EQ(lv.column(1).alignment, 0);
    EXPECT_EQ(lv.column(7).caption, "W1 [°]");
    EXPECT_EQ(lv.column(8).alignment, 1);
    // An empty image list that only sets the row height.
    const auto& images = gui::keptImageLists(lv).images;
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->width(), 1);
    EXPECT_EQ(images->height(), 16);
    EXPECT_EQ(images->count(), 0);
    s.PARTS2LV(lv);
    EXPECT_EQ(lv.itemCount(), 3);
    // Without a position the last part is selected; the later call with 1 selects the first.
    EXPECT_EQ(lv.currentItemNo(), 3);
    EXPECT_EQ(lv.text(2, "TRG_W1"), "90.000");
    EXPECT_EQ(lv.text(3, "TRG_P1"), "5.000");
    const auto item = lv.item(2);
    ASSERT_TRUE(item.has_value());
    const auto* value = item->columnValue("TRG_P1");
    ASSERT_NE(value, nullptr);
    // The cell holds the part pointer itself, which leads from a list row back to its part. The
    // any_cast must name exactly TRGPARTPTR, otherwise it throws.
    EXPECT_EQ(std::any_cast<TRGPARTPTR>(*value), s._XAPARTS[1]);
    EXPECT_EQ(TRGPART::VALASSTRING(s._XFTOTALLENGTH), "10.000");
    EXPECT_EQ(TRGPART::VALASSTRING(s._XFTOTALLENGTH3D), "12.000");
    // No part has been edited, so the initial and the current length are still equal.
    EXPECT_EQ(s._XFINITIALLENGTH, s._XFTOTALLENGTH);
    s.PARTS2LV(lv, 1);
    EXPECT_EQ(lv.currentItemNo(), 1);

    auto& cb = dialog().get<gui::ComboBox>("CBSYSTEM");
    s.SETUPPARLB(cb);
    EXPECT_EQ(cb.itemCount(), 4);
    // H1 is the choice when no parameter name is passed; a name as second argument selects that
    // entry instead.
    EXPECT_EQ(cb.currentValue(), "H1");
    s.SETUPPARLB(cb, "W1");
    EXPECT_EQ(cb.currentValue(), "W1");
    EXPECT_EQ(cb.itemText(4), "D2");
}

}  // namespace
}  // namespace tamo::raceways

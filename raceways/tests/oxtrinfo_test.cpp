// The cables of a route section: which rows count, the records of extra
// cables, cable numbers, the summary groups and sums, and the failures that
// leave the engine without data.
#include "raceways/tests/routeinfofixture.h"

namespace routeinfo_test {
namespace {

using Strings = std::vector<std::string>;

// INIT has to succeed before GETDATA can find rows, so the tables of a test must be written before
// this is called. The status check does not abort: after a failed INIT the gathering still runs
// and the test goes on with whatever it gives.
std::unique_ptr<rw::OXTRINFO> gathered(const OXIOBJECT& r) {
    auto info = std::make_unique<rw::OXTRINFO>();
    info->INIT();
    EXPECT_EQ(info->_XSIRC, 0);
    info->GETDATA(r);
    return info;
}

TEST_F(RouteInfo, OnlyRowsOfTheCurrentDrawingNamingTheRouteCount) {
    // The tr field lists route handles separated by line breaks, and a handle must match a whole
    // entry: 2B0 is found in "2B1\r\n2B0" but not in "12B0". Two rows remain, and their sort keys
    // 0001 and 0003 put cable 0002 ahead of cable 0001.
    routeCables({{.knr = "0001", .tr = "2B0\r\n", .sort = "0003"},
                 {.knr = "0002", .tr = "2B1\r\n2B0", .sort = "0001"},
                 {.knr = "0003", .tr = "2B1", .sort = "0002"},                    // another route
                 {.knr = "0004", .tr = "", .sort = "0004"},                       // no route at all
                 {.knr = "0005", .tr = "2B0", .sort = "0005", .dwg = "IN-0002"},  // another drawing
                 {.sys = "009", .knr = "0006", .tr = "2B0", .sort = "0006"},      // no such cabling system
                 {.knr = "0007", .tr = "12B0", .sort = "0007"}});                 // the handle only inside another
    auto info = gathered(route("2B0"));
    ASSERT_EQ(info->IHOWMANY(), 2);
    EXPECT_EQ(column(info->DETAILITEMS(), "KABEL_KNR"), (Strings{"Licht-002", "Licht-001"}));
    // gathered again for the next route: its rows alone
    info->GETDATA(route("2B1"));
    EXPECT_EQ(info->IHOWMANY(), 2);
    EXPECT_EQ(column(info->DETAILITEMS(), "KABEL_KNR"), (Strings{"Licht-002", "Licht-003"}));
}

TEST_F(RouteInfo, AHandleListedTwiceGivesTwoRecords) {
    // Entries are not merged: 2B0 stands twice in the list and gives two records, while 2B5 and
    // the closing line break add none.
    routeCables({{.tr = "2B0\r\n2B5\r\n2B0\r\n"}});
    EXPECT_EQ(gathered(route("2B0"))->IHOWMANY(), 2);
}

TEST_F(RouteInfo, ExtraCablesFollowTheirCableWithItsSortKey) {
    // One table row becomes three records, the cable itself and one for each extra. The extras
    // carry counts of their own, 1 and 3, independent of the cable's 2.
    routeCables({{.knr = "0007",
                  .tr = "2B0",
                  .count = 2,
                  .sort = "0009",
                  .extras = extra("NYM-J", "3x10", 1) + extra("NYY-J", "5x16", 3)}});
    auto info = gathered(route("2B0"));
    ASSERT_EQ(info->IHOWMANY(), 3);
    // Record indexes start at 1; 0 and anything past the count give a null pointer, as checked at
    // the end.
    const auto cable = info->GETRECBYINDEX(1), first = info->GETRECBYINDEX(2), second = info->GETRECBYINDEX(3);
    EXPECT_EQ(cable->_XCDIST, "UV 1");
    EXPECT_EQ(cable->_XCLINE, "Licht");
    EXPECT_EQ(cable->_XCKNR, "Licht-007");
    EXPECT_EQ(cable->_XIANZAHL, 2);
    // As stored: the line OZ padded to its field.
    EXPECT_EQ(cable->_XCSORT, "001" + std::string("0101").append(16, ' ') + "0009");
    // The diameter of a single cable, not multiplied by the count of 2.
    EXPECT_DOUBLE_EQ(cable->_XFMM, 10.0);
    for (const auto& x : {first, second}) {
        // Sharing the parent's key keeps the extras next to it when the records are sorted. Their
        // distribution, line and number stay empty.
        EXPECT_EQ(x->_XCSORT, cable->_XCSORT);
        EXPECT_EQ(x->_XCDIST, "");
        EXPECT_EQ(x->_XCLINE, "");
        EXPECT_EQ(x->_XCKNR, "");
    }
    EXPECT_EQ(first->_XCKABEL_DIM, "3x10");
    EXPECT_DOUBLE_EQ(first->_XFMM, 20.0);
    EXPECT_EQ(second->_XIANZAHL, 3);
    // Again the value for one cable, although the record stands for three.
    EXPECT_DOUBLE_EQ(second->_XFFILLFACT, 30.0);
    EXPECT_EQ(info->GETRECBYINDEX(4), nullptr);
    EXPECT_EQ(info->GETRECBYINDEX(0), nullptr);
}

TEST_F(RouteInfo, CableNumbers) {
    struct Case {
        std::string line, knr, kname, shown;
    };
    // The number is shown with at least three digits: 7 becomes 007 and 1234 stays as it is. A
    // cable name, once trimmed, replaces the whole text including the line prefix. Without a line
    // item the line's OZ serves as the prefix.
    for (const Case& c : std::vector<Case>{{"0101", "7", "", "Licht-007"},
                                           {"0101", "0012", "  W 12 ", "W 12"},
                                           {"0199", "1234", "", "0199-1234"}}) {  // no line item: its OZ
        routeCables({{.line = c.line, .knr = c.knr, .kname = c.kname, .tr = "2B0"}});
        auto info = gathered(route("2B0"));
        ASSERT_EQ(info->IHOWMANY(), 1) << c.shown;
        EXPECT_EQ(info->GETRECBYINDEX(1)->_XCKNR, c.shown);
    }
}

TEST_F(RouteInfo, ALineItemNamedUv1NumbersItsCables) {
    // The key is 001 followed by the line OZ 0104, which the cable row below refers to.
    structure({{"0010104", "UV1"}});
    routeCables({{.line = "0104", .knr = "7", .tr = "2B0"}});
    auto info = gathered(route("2B0"));
    ASSERT_EQ(info->IHOWMANY(), 1);
    EXPECT_EQ(info->GETRECBYINDEX(1)->_XCKNR, "UV1-007");
}

TEST_F(RouteInfo, PaddedTableTextsAndTrimmedExtraTextsAreTwoGroups) {
    // The cable and its extra are the same product, but the first text comes from the padded table
    // field and the second is trimmed, so they compare as different.
    routeCables({{.tr = "2B0", .count = 1, .extras = extra("NYM-J", "3x1,5", 2)}});
    const auto items = gathered(route("2B0"))->KUMITEMS();
    EXPECT_EQ(column(items, "KABEL_ART"), (Strings{"NYM-J", "NYM-J", "Gesamt:"}));
    EXPECT_EQ(column(items, "KABEL_DIM"), (Strings{"3x1,5", "3x1,5", ""}));
    // Two rows with 1 and 2 cables, rather than one row with 3; the total is 3 either way.
    EXPECT_EQ(column(items, "KABEL_ANZAHL"), (Strings{"1", "2", "3"}));
}

TEST_F(RouteInfo, SummarySumsAndTotal) {
    // Rows 1 and 4 share type and dimension and merge into one group of 3 + 1 = 4 cables, although
    // other rows stand between them.
    routeCables({{.knr = "0001", .tr = "2B0", .count = 3},
                 {.knr = "0002", .tr = "2B0", .type = "NYM-J", .dim = "3x10", .count = 1},
                 {.knr = "0003", .tr = "2B0", .type = "XYZ", .dim = "1x1", .count = 4},
                 {.knr = "0004", .tr = "2B0", .type = "NYM-J", .dim = "3x1,5", .count = 1}});
    const auto items = gathered(route("2B0"))->KUMITEMS();
    // 3x1,5 before 3x10 by the dimension's sort key; the unknown type shows its count only.
    EXPECT_EQ(column(items, "KABEL_DIM"), (Strings{"3x1,5", "3x10", "1x1", ""}));
    // The total is 4 + 1 = 5: the four cables of the unknown type are shown in their own row but
    // not added.
    EXPECT_EQ(column(items, "KABEL_ANZAHL"), (Strings{"4", "1", "4", "5"}));
    // Count times diameter squared: 4 * 10 * 10 = 400 for 3x1,5 and 1 * 20 * 20 = 400 for 3x10.
    EXPECT_EQ(column(items, "KABEL_MM"), (Strings{"400.0", "400.0", "", "800.0"}));
    // Weight and energy scale with the count too: 4 * 0.150 = 0.600 and 4 * 0.50 = 2.00.
    EXPECT_EQ(column(items, "KABEL_KG"), (Strings{"0.600", "0.300", "", "0.900"}));
    EXPECT_EQ(column(items, "KABEL_KWHJEM"), (Strings{"2.00", "1.00", "", "3.00"}));
}

TEST_F(RouteInfo, ThreeCablesOfTenMillimetres) {
    routeCables({{.tr = "2B0", .count = 3}});
    const auto items = gathered(route("2B0"))->KUMITEMS();
    // One group and the total row.
    ASSERT_EQ(items.size(), 2u);
    // 3 * 10 * 10 = 300, the square of each diameter and not the square of their sum.
    EXPECT_EQ(items[0].text("KABEL_MM"), "300.0");
    EXPECT_EQ(items[0].text("KABEL_KG"), "0.450");
    EXPECT_EQ(items[0].text("KABEL_KWHJEM"), "1.50");
}

TEST_F(RouteInfo, NoCablesOnlyTheTotalRow) {
    routeCables({{.tr = "2B1"}});
    auto info = gathered(route("2B0"));
    EXPECT_EQ(info->IHOWMANY(), 0);
    // The detail list may be empty, but the summary still ends with its total row, whose zeros
    // keep the decimals of their columns.
    EXPECT_TRUE(info->DETAILITEMS(true).empty());
    const auto items = info->KUMITEMS();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text("KABEL_ART"), "Gesamt:");
    EXPECT_EQ(items[0].text("KABEL_ANZAHL"), "0");
    EXPECT_EQ(items[0].text("KABEL_MM"), "0.0");
    EXPECT_EQ(items[0].text("KABEL_KG"), "0.000");
    EXPECT_EQ(items[0].text("KABEL_KWHJEM"), "0.00");
}

TEST_F(RouteInfo, FullDetailRowsAreNumberedInSortOrder) {
    routeCables({{.knr = "0001", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .sort = "0002"},
                 {.knr = "0002", .tr = "2B0", .sort = "0001"}});
    auto info = gathered(route("2B0"));
    const auto items = info->DETAILITEMS(true);
    // Numbers are given after sorting: the row with sort key 0001 becomes 1 although its cable
    // number is 0002.
    EXPECT_EQ(column(items, "KABEL_NR"), (Strings{"1", "2"}));
    EXPECT_EQ(column(items, "KABEL_KNR"), (Strings{"Licht-002", "Licht-001"}));
    EXPECT_EQ(column(items, "KABEL_DIAMETER"), (Strings{"10.0", "25.4"}));
    EXPECT_EQ(column(items, "KABEL_FILLFACT"), (Strings{"10.00", "30.00"}));
    EXPECT_EQ(column(items, "KABEL_DIST"), (Strings{"UV 1", "UV 1"}));
    // The detail list's sort is the order the records are read in afterwards.
    EXPECT_EQ(info->GETRECBYINDEX(1)->_XCKNR, "Licht-002");
}

TEST_F(RouteInfo, FailuresLeaveTheEngineWithoutData) {
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // Each entry takes away one thing INIT depends on: a project table, the open drawing or the
    // master data.
    const std::vector<Case> cases = {
        {"no cable table", [&] { sfs::remove(sfs::path(project()) / "CMDATA.DBF"); }},
        {"no drawing list", [&] { sfs::remove(sfs::path(project()) / "PLAN_LIS.DBF"); }},
        {"current drawing not listed", [&] { dm_.CLOSEDOCS(); }},
        {"no master data", [&] { sfs::remove(cables::OXKABELSTAMM::defaultTablePath()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run inside one test body, so the fixture is torn down and built again by hand;
        // otherwise the damage of one case would carry over into the next. The calls stay paired
        // with the framework's own SetUp and TearDown.
        TearDown();
        SetUp();
        routeCables({{.tr = "2B0"}});
        // Has to follow routeCables and precede INIT, so that the engine meets the damage on
        // opening its data.
        c.damage();
        rw::OXTRINFO info;
        info.INIT();
        EXPECT_EQ(info._XSIRC, -1);
        // Called in spite of the failed INIT: it must leave the engine with no records.
        info.GETDATA(route("2B0"));
        EXPECT_EQ(info.IHOWMANY(), 0);
    }
}

// ---- the calculations -------------------------------------------------------------------------------

TEST_F(RouteInfo, LinearWidthSpacedAndUnspaced) {
    struct Case {
        std::vector<RouteCable> rows;
        double unspaced, spaced, largest;
    };
    masterCables({{"A", "10", 10, 0, 0, 0}, {"A", "20", 20, 0, 0, 0}});
    // Unspaced, the width is the sum of the diameters. Spaced, every cable but the last is
    // followed by a gap of its own diameter: 10, 10, 20 gives 40 + 10 + 10 = 60. The order
    // therefore counts: 20 then 10 gives 30 + 20 = 50, while 10 then 20 gives 30 + 10 = 40.
    const std::vector<Case> cases = {
        {{{.knr = "1", .tr = "2B0", .type = "A", .dim = "10", .count = 2, .sort = "1"},
          {.knr = "2", .tr = "2B0", .type = "A", .dim = "20", .sort = "2"}},
         40,
         60,
         20},
        {{{.knr = "1", .tr = "2B0", .type = "A", .dim = "20", .sort = "1"},
          {.knr = "2", .tr = "2B0", .type = "A", .dim = "10", .sort = "2"}},
         30,
         50,
         20},
        {{{.knr = "1", .tr = "2B0", .type = "A", .dim = "10", .sort = "1"},
          {.knr = "2", .tr = "2B0", .type = "A", .dim = "20", .sort = "2"}},
         30,
         40,
         20},
        {{}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        routeCables(c.rows);
        auto info = gathered(route("2B0"));
        // Called for its sorting, with the list itself dropped: CALC(true) depends on the order of
        // the records.
        info->DETAILITEMS();
        // A named variable because INIT takes its address.
        const OXIOBJECT r = route("2B0");
        rw::TRTRAY tray;
        tray.INIT(info.get(), &r, nullptr);
        ASSERT_EQ(tray._XSIRC, 0) << tray._XCERRMSG;
        EXPECT_DOUBLE_EQ(tray.CALC(false), c.unspaced);
        EXPECT_DOUBLE_EQ(tray.CALC(true), c.spaced);
        EXPECT_DOUBLE_EQ(tray._XFMAXCABLEWIDTH, c.largest);
    }
}

TEST_F(RouteInfo, TrayDataCheck) {
    struct Case {
        std::string left, right;
        bool ok;
        double width;
        int systemWidth;
        std::string message;
    };
    // The cables are the same for all cases, so one gathering serves them all; route, variant and
    // tray are made anew.
    routeCables({{.tr = "2B0"}});
    auto info = gathered(route("2B0"));
    // The width is the sum of the left and right parts in metres, and the system width is the same
    // in whole millimetres: 0.5005 + 0.5005 = 1.001 gives 1001, with no snapping to a round size.
    // An empty, zero or negative sum is refused.
    for (const Case& c :
         std::vector<Case>{{"0.15", "0.15", true, 0.3, 300, ""},
                           {"0.2", "0.2", true, 0.4, 400, ""},
                           {"0.20000", "0.20000", true, 0.4, 400, ""},  // as the route section dialog writes 0.4
                           {"0.5005", "0.5005", true, 1.001, 1001, ""},
                           {"", "", false, 0, 0, "Ungültige Trassenbreite."},
                           {"0", "0", false, 0, 0, "Ungültige Trassenbreite."},
                           {"-0.1", "0.05", false, 0, 0, "Ungültige Trassenbreite."}}) {
        SCOPED_TRACE(c.left + "/" + c.right);
        const OXIOBJECT r = route("2B0", "7", c.left, c.right);
        auto variant = std::make_shared<rw::RWPRODUCTVARIANT>();
        variant->_XFHEIGHT = 60;  // the catalogue's millimetres
        rw::TRTRAY tray;
        tray.INIT(info.get(), &r, variant);
        EXPECT_EQ(tray._XSIRC, c.ok ? 0 : -1);
        EXPECT_EQ(tray._XCERRMSG, c.message);
        // A refused tray has no widths to compare.
        if (!c.ok) continue;
        EXPECT_NEAR(tray.FWIDTH(), c.width, 1e-12);
        EXPECT_EQ(tray.SYSTEMWIDTH(), c.systemWidth);
        EXPECT_DOUBLE_EQ(tray.FHEIGHT(), 0.06);  // metres, as the widths
    }
}

TEST_F(RouteInfo, ACableWithoutDiameterStopsTheTrayCheck) {
    // The first cable is complete; the second has a type without master data and so no diameter.
    // One such record is enough to refuse the whole tray.
    routeCables({{.knr = "1", .tr = "2B0"}, {.knr = "2", .tr = "2B0", .type = "XYZ", .dim = "1x1"}});
    auto info = gathered(route("2B0"));
    const OXIOBJECT r = route("2B0");
    rw::TRTRAY tray;
    // The null variant is not what fails here: LinearWidthSpacedAndUnspaced passes one as well and
    // gets status 0.
    tray.INIT(info.get(), &r, nullptr);
    EXPECT_EQ(tray._XSIRC, -1);
    EXPECT_EQ(tray._XCERRMSG, "Unvollständige Kabeldaten.");
}

TEST(RouteInfoEvaluation, Tray) {
    // One cable of 25.4 mm in a 300 mm tray, one layer, 25 %.
    const rw::TRAYRESULT r = rw::EVALTRAY(25.4, 25.4, 300, 1, 25.0, false);
    // The width is rounded before the reserve is added: 25.4 becomes 25, and 25 * 1.25 = 31.25
    // gives 31. Rounding at the end alone would turn 31.75 into 32.
    EXPECT_DOUBLE_EQ(r.required, 31);
    EXPECT_DOUBLE_EQ(r.requiredReserve, 269);
    // The free part of the tray width: 269 / 300.
    EXPECT_EQ(tamo::num::toText(r.requiredPercent, 2), "89.67");
    EXPECT_DOUBLE_EQ(r.actual, 25);
    EXPECT_DOUBLE_EQ(r.actualReserve, 275);
    EXPECT_EQ(tamo::num::toText(r.actualPercent, 2), "91.67");
    // Layers divide; the widest cable stays the lower bound; a half rounds up.
    const rw::TRAYRESULT two = rw::EVALTRAY(100, 40.5, 60, 2, 0.0, false);
    // 100 over two layers is 50, above the widest cable of 40.5, so the bound does not act.
    EXPECT_DOUBLE_EQ(two.actual, 50);
    EXPECT_DOUBLE_EQ(two.actualReserve, 10);
    const rw::TRAYRESULT wide = rw::EVALTRAY(10, 40.5, 60, 4, 0.0, false);
    // 10 over four layers would be 2.5, so the widest cable decides, and 40.5 rounds to 41.
    EXPECT_DOUBLE_EQ(wide.actual, 41);
    EXPECT_DOUBLE_EQ(wide.required, 41);
    // Too narrow: negative reserves.
    const rw::TRAYRESULT narrow = rw::EVALTRAY(120, 20, 100, 1, 25.0, false);
    // 120 * 1.25 = 150 in a tray of 100; without the reserve it is 120, hence -20 below.
    EXPECT_DOUBLE_EQ(narrow.requiredReserve, -50);
    EXPECT_DOUBLE_EQ(narrow.actualReserve, -20);
    // No cables.
    const rw::TRAYRESULT none = rw::EVALTRAY(0, 0, 300, 1, 25.0, false);
    EXPECT_DOUBLE_EQ(none.required, 0);
    EXPECT_DOUBLE_EQ(none.requiredReserve, 300);
    // The US edition keeps the fractions.
    const rw::TRAYRESULT us = rw::EVALTRAY(2.5, 1.0, 12, 2, 10.0, true);
    // 2.5 over two layers is 1.25, and 10 % on top gives 1.375, neither of them rounded.
    EXPECT_DOUBLE_EQ(us.required, 1.375);
    EXPECT_DOUBLE_EQ(us.actual, 1.25);
    EXPECT_DOUBLE_EQ(us.actualReserve, 10.75);
}

TEST(RouteInfoEvaluation, Trunk) {
    // A fill of 30 in a trunk of 40 with 25 % reserve: 30 * 1.25 = 37.5 leaves 2.5, which is 6.25
    // % of 40. Fractions are kept, unlike in the metric tray.
    const rw::TRUNKRESULT r = rw::EVALTRUNK(30, 40, 25);
    EXPECT_EQ(tamo::num::toText(r.required, 2), "37.50");
    EXPECT_EQ(tamo::num::toText(r.requiredReserve, 2), "2.50");
    EXPECT_EQ(tamo::num::toText(r.requiredPercent, 2), "6.25");
    EXPECT_EQ(tamo::num::toText(r.actual, 2), "30.00");
    EXPECT_EQ(tamo::num::toText(r.actualReserve, 2), "10.00");
    EXPECT_EQ(tamo::num::toText(r.actualPercent, 2), "25.00");
    // Exactly full: the actual reserve is 0, while 40 * 1.25 = 50 overshoots the size by 10.
    const rw::TRUNKRESULT over = rw::EVALTRUNK(40, 40, 25);
    EXPECT_LT(over.requiredReserve, 0);
    EXPECT_DOUBLE_EQ(over.actualReserve, 0);
}

TEST_F(RouteInfo, TrunkFillAndVariantCheck) {
    routeCables(
        {{.knr = "1", .tr = "2B0", .count = 2}, {.knr = "2", .tr = "2B0", .extras = extra("NYM-J", "3x10", 1)}});
    auto info = gathered(route("2B0"));
    const OXIOBJECT r = route("2B0", "21", "0.03", "0.03");
    auto variant = std::make_shared<rw::RWPRODUCTVARIANT>();
    // The index selects the trunk size together with the route's width and comes back as _XIID. A
    // default variant leaves it at 0, which matches no size.
    variant->_XIINDEX = 2;
    rw::TRTRUNK trunk;
    trunk.INIT(info.get(), &r, variant);
    EXPECT_EQ(trunk._XSIRC, 0);
    EXPECT_EQ(trunk._XIID, 2);
    // Fill factors times counts: two cables at 10, one at 10 and the extra 3x10 at 20, 50 in all.
    // As a plain sum it needs no sorting first.
    EXPECT_DOUBLE_EQ(trunk.CALC(), 2 * 10.0 + 10.0 + 20.0);
    // No size of that width and id: index 0.
    rw::TRTRUNK none;
    none.INIT(info.get(), &r, std::make_shared<rw::RWPRODUCTVARIANT>());
    EXPECT_EQ(none._XSIRC, -1);
    EXPECT_EQ(none._XCERRMSG, "Ungültige Dimension.");
    // No cables.
    rw::OXTRINFO empty;
    rw::TRTRUNK zero;
    zero.INIT(&empty, &r, variant);
    EXPECT_DOUBLE_EQ(zero.CALC(), 0.0);
}

}  // namespace
}  // namespace routeinfo_test

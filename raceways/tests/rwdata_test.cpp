/*
 * Tests the raceway catalogue: reading it from RACEWAY.INI, finding systems, products, sizes,
 * fittings and groups in it, and converting widths between a route and the catalogue. The lookup
 * tests load the fixture folder's file, while those for missing files, cached copies, US sizes and
 * wrong counts write small files of their own. Positions count from 1, and where a placeholder
 * "<ohne>" stands first the real entries move up by one. The unit comes from the global
 * application object, so the two tests that swap it must put the old one back. The last test also
 * needs the message box driver and an emptied profile cache for each file it writes.
 */
#include "raceways/rwdata.h"

#include <functional>

#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/rwprompt.h"

#include <fmt/format.h>
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "raceways/tests/rwfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::fixtureFolder;
using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;

// Adds nothing to its base and just gives the tests their own name; folder_, temp_, masterWith and
// combo are inherited.
class Catalogue : public RacewayEnv {};

TEST_F(Catalogue, ReadsTheTreeInFileOrder) {
    RWDATA data(fixtureFolder());
    // The size checks ahead of an index are ASSERTs, as a failed EXPECT would go on and read past
    // the end of the vector.
    ASSERT_EQ(data._XASYSTEMS.size(), 2u);
    const auto& s1 = *data._XASYSTEMS[0];
    EXPECT_EQ(s1._XCDESCR, "Kabelrinnen");
    // _XIINDEX is the entry's number in the file, counted from 1, so it is one more than the place
    // in the vector: _XAVARIANTS[1] has index 2.
    EXPECT_EQ(s1._XIINDEX, 1);
    ASSERT_EQ(s1.IHOWMANYPRODUCTS(), 2);
    const auto& p = *s1._XAPRODUCTS[0];
    EXPECT_EQ(p._XCID, "12");
    EXPECT_EQ(p._XIINDEX, 1);
    EXPECT_TRUE(p._XLVARIABLESTRAIGHT);
    EXPECT_TRUE(p._XLSLOPESTRAIGHT);
    EXPECT_EQ(p._XIINFOLINESHAPEFLAG, 1);
    EXPECT_TRUE(p._XLVERTBEND0);
    EXPECT_FALSE(p._XLVERTBEND180);
    EXPECT_TRUE(p._XLVERTTEE);
    EXPECT_EQ(p._XICLASSID, RWDATA::KTYPETRAY);
    ASSERT_EQ(p.IHOWMANYVARIANTS(), 3);
    // Ids stay text with their leading zeros; whether "007" equals "7" is decided by each lookup.
    EXPECT_EQ(p._XAVARIANTS[1]->_XCID, "007");
    // A size carries its product's id as well, so it can be traced back without the tree.
    EXPECT_EQ(p._XAVARIANTS[1]->_XCPRODUCTID, "12");
    EXPECT_EQ(p._XAVARIANTS[1]->_XIINDEX, 2);
    EXPECT_DOUBLE_EQ(p._XAVARIANTS[1]->_XFWIDTH, 200);
    EXPECT_DOUBLE_EQ(p._XAVARIANTS[1]->_XFHEIGHT, 60);
    ASSERT_EQ(p.IHOWMANYFITTINGS(), 6);
    EXPECT_EQ(p._XAFITTINGS[2]->_XIINDEX, 3);
    // TEE_H is the third fitting here and the fifth too, which DefaultPositions below relies on.
    EXPECT_EQ(p._XAFITTINGS[2]->_XCTAG, "TEE_H");
    EXPECT_EQ(s1._XAPRODUCTS[1]->_XIINFOLINESHAPEFLAG, 0);
    EXPECT_EQ(s1._XAPRODUCTS[1]->_XICLASSID, RWDATA::KTYPETRUNK);

    ASSERT_EQ(data._XAFITTINGDEFS.size(), 11u);
    const auto& v = *data._XAFITTINGDEFS[4];
    EXPECT_EQ(v._XCTAG, "VBEND_UP");
    EXPECT_TRUE(v._XLVERTICAL);
    EXPECT_TRUE(v._XLSLOPE);
    EXPECT_DOUBLE_EQ(v._XFVANGLE, 45);
    EXPECT_TRUE(data._XAFITTINGDEFS[0]->_XLCROSSINGPOINT);
    EXPECT_TRUE(data._XAFITTINGDEFS[1]->_XLREDUCER);
    EXPECT_TRUE(data._XAFITTINGDEFS[2]->_XLLEFTRIGHT);
    EXPECT_TRUE(data._XAFITTINGDEFS[3]->_XLVARIABLE);
    EXPECT_TRUE(data._XAFITTINGDEFS[5]->_XLINSERTABLE);
    EXPECT_EQ(data._XARWGROUPS.size(), 4u);
    // 1 is the first list position, the same value GETDEFAULTS leaves behind when it finds
    // nothing.
    EXPECT_EQ(data._XIDEFSYSTEM, 1);
    EXPECT_EQ(data._XIDEFFITTING, 1);
}

TEST_F(Catalogue, LookupsByIdAndWidth) {
    RWDATA data(fixtureFolder());
    const auto& rks = *data._XASYSTEMS[0]->_XAPRODUCTS[0];
    // Ids are compared by their number and the first match wins: "07" fits both "7" (size 1) and
    // "007" (size 2) and gives size 1.
    ASSERT_TRUE(rks.GETVARIANTBYID("07"));
    EXPECT_EQ(rks.GETVARIANTBYID("07")->_XIINDEX, 1);
    EXPECT_EQ(rks.GETVARIANTBYID("8")->_XIINDEX, 3);
    EXPECT_FALSE(rks.GETVARIANTBYID("9"));

    // The result is a position from 1, or 0 for none, and both id and width must fit. With numeric
    // set the ids compare as numbers, so 200 and "7" find the size "007"; without it they compare
    // as text and find nothing. 300 with "7" fails because that width belongs to id 8.
    struct Case {
        double width;
        const char* id;
        bool numeric;
        int expected;
    } cases[] = {
        {200, "7", true, 2},   {200, "007", false, 2}, {200, "7", false, 0}, {150, "7", true, 0},
        {100, "07", false, 0}, {100, "07", true, 1},   {100, "7", false, 1}, {300, "7", true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rks.GETVARIANTINDEXBYWIDTH(c.width, c.id, c.numeric), c.expected)
            << c.width << " " << c.id << " " << c.numeric;

    // The id asked for is that of a size, not the product's own: "7" gives product 12, which holds
    // the sizes 7, 007 and 8. Here too "0030" counts as 30.
    ASSERT_TRUE(data.GETPRODUCTBYID("0030"));
    EXPECT_EQ(data.GETPRODUCTBYID("0030")->_XCDESCR, "Kanal BK");
    EXPECT_EQ(data.GETPRODUCTBYID("7")->_XCID, "12");
    EXPECT_FALSE(data.GETPRODUCTBYID("99"));
    EXPECT_EQ(data._XASYSTEMS[1]->GETPRODUCTBYID("30")->_XCID, "20");
    // Asked of one system, the lookup stays within it: id 7 exists, but in the first system.
    EXPECT_FALSE(data._XASYSTEMS[1]->GETPRODUCTBYID("7"));
}

TEST_F(Catalogue, DefaultPositions) {
    RWDATA data(fixtureFolder());
    // The system and fitting positions count "<ohne>" as 1, so system 2 is the first one of the
    // file. Product and size positions have no such offset, as these lists are not empty. The
    // second TEE_H, fitting 5, is therefore at 6, and at 7 once the variable straight takes a
    // place before it. An unknown tag leaves the fitting at 1 and the route still counts as found;
    // a wrong width or product fails as a whole and sets all four to 1.
    struct Case {
        const char* variant;
        const char* product;
        double width;
        const char* tag;
        bool variable;
        bool found;
        int system, productPos, size, fitting;
    } cases[] = {
        // The tag stands at fittings 3 and 5: the last one counts, after "<ohne>".
        {"7", "12", 100, "TEE_H", false, true, 2, 1, 1, 6},
        {"7", "12", 100, "TEE_H", true, true, 2, 1, 1, 7},
        {"007", "012", 200, "BEND_90", false, true, 2, 1, 2, 2},
        {"7", "12", 100, "VAR_STRAIGHT", false, true, 2, 1, 1, 2},
        {"8", "12", 300, "NONE_SUCH", false, true, 2, 1, 3, 1},
        {"30", "20", 60, "INSERT_T", true, true, 3, 1, 1, 4},
        {"30", "20", 60, "VAR_STRAIGHT", false, true, 3, 1, 1, 1},  // product without variable straights
        {"7", "12", 150, "TEE_H", false, false, 1, 1, 1, 1},        // width mismatch
        {"7", "13", 100, "TEE_H", false, false, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // 9 is none of the expected values, so a position that GETDEFAULTS left untouched shows
        // up, also when the lookup fails.
        data._XIDEFSYSTEM = data._XIDEFPRODUCT = data._XIDEFVARIANT = data._XIDEFFITTING = 9;
        EXPECT_EQ(data.GETDEFAULTS(c.variant, c.product, c.width, c.tag, c.variable), c.found) << c.tag;
        EXPECT_EQ(data._XIDEFSYSTEM, c.system) << c.variant << " " << c.tag;
        EXPECT_EQ(data._XIDEFPRODUCT, c.productPos) << c.variant << " " << c.tag;
        EXPECT_EQ(data._XIDEFVARIANT, c.size) << c.variant << " " << c.tag;
        EXPECT_EQ(data._XIDEFFITTING, c.fitting) << c.variant << " " << c.tag;
    }
    // The second variant of the same id and width 200: position 2.
    ASSERT_TRUE(data.GETDEFAULTS("7", "12", 200, "", false));
    EXPECT_EQ(data._XIDEFVARIANT, 2);
}

TEST_F(Catalogue, SizeTextReadsBackToTheSameWidth) {
    // Values such as 0.1, 2.675 and a third have no exact binary form, so a text with too few
    // digits would read back as a neighbouring number.
    for (double w : {0.1, 0.2, 0.3, 100.0, 0.025, 1.0 / 3.0, 2.675, 0.0}) {
        const std::string text = racewaySizeText(w);
        // Compared exactly and not within a tolerance, because sizes are matched by equal widths.
        EXPECT_EQ(num::val(text), w) << text;
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
    // The shortest text that reads back is wanted, not all the binary digits of 0.1.
    EXPECT_EQ(racewaySizeText(0.1), "0.1");
    EXPECT_EQ(racewaySizeText(200), "200");
}

TEST_F(Catalogue, PlaceholdersAreFreshOnEveryCall) {
    RWDATA data(fixtureFolder());
    const auto a = data.GETSYSTEMBYINDEX(1);
    const auto b = data.GETSYSTEMBYINDEX(1);
    ASSERT_TRUE(a && b);
    // Each call makes a new placeholder, so a change to one cannot show up in another or in the
    // catalogue.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->_XCDESCR, "<ohne>");
    EXPECT_EQ(a->_XIINDEX, 0);
    EXPECT_TRUE(a->_XAPRODUCTS.empty());
    for (const auto& s : data._XASYSTEMS) EXPECT_NE(a, s);
    // With the placeholder at 1, position n is the entry n - 2 of the vector; with false as second
    // argument it is n - 1. Two systems thus give positions 1 to 3, or 1 to 2.
    EXPECT_EQ(data.GETSYSTEMBYINDEX(2), data._XASYSTEMS[0]);
    EXPECT_EQ(data.GETSYSTEMBYINDEX(3), data._XASYSTEMS[1]);
    EXPECT_EQ(data.GETSYSTEMBYINDEX(1, false), data._XASYSTEMS[0]);
    // Outside the list: no object.
    EXPECT_FALSE(data.GETSYSTEMBYINDEX(4));
    EXPECT_FALSE(data.GETSYSTEMBYINDEX(0));
    EXPECT_FALSE(data.GETSYSTEMBYINDEX(3, false));

    const auto& sys1 = *data._XASYSTEMS[0];
    // Products differ from systems: the placeholder appears just when the list is empty. Here
    // position 2 is the second product, and 3 is outside.
    EXPECT_EQ(sys1.GETPRODUCTBYINDEX(2), sys1._XAPRODUCTS[1]);
    EXPECT_FALSE(sys1.GETPRODUCTBYINDEX(3));
    // A system without products gives "<ohne>" at position 1, unless the second argument forbids
    // it.
    RWSYSTEM empty;
    const auto none = empty.GETPRODUCTBYINDEX(1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->_XCDESCR, "<ohne>");
    EXPECT_NE(none, empty.GETPRODUCTBYINDEX(1));
    EXPECT_FALSE(empty.GETPRODUCTBYINDEX(1, false));

    // Sizes follow the same rule as products, and the placeholder size has index 0 and no width or
    // height.
    const auto& bare = *sys1._XAPRODUCTS[1];  // no variants
    const auto v = bare.GETVARIANTBYINDEX(1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->_XIINDEX, 0);
    EXPECT_EQ(v->_XCDESCR, "<ohne>");
    EXPECT_EQ(v->_XFWIDTH, 0);
    EXPECT_EQ(v->_XFHEIGHT, 0);
    EXPECT_NE(v, bare.GETVARIANTBYINDEX(1));
    EXPECT_FALSE(bare.GETVARIANTBYINDEX(1, false));
    // The list of names uses the same placeholder as GETVARIANTBYINDEX, so a row of the list and a
    // position mean the same size.
    EXPECT_EQ(bare.GETVARIANTS(), std::vector<std::string>{"<ohne>"});
    EXPECT_EQ(sys1._XAPRODUCTS[0]->GETVARIANTS(), (std::vector<std::string>{"RKS 100", "RKS 200", "RKS 300"}));
    EXPECT_EQ(sys1._XAPRODUCTS[0]->GETVARIANTBYINDEX(3), sys1._XAPRODUCTS[0]->_XAVARIANTS[2]);
}

TEST_F(Catalogue, AnglesAndConstants) {
    // NORMANGLE folds into 0 up to but not including 360. NORMVERTICALANGLE takes one full turn
    // off angles above 180 and leaves the others: 270 gives -90, 180 stays, 720 gives 360 and -270
    // stays -270. GETANGLEUPWARD goes by the folded angle, so -270 points upward just like 90,
    // although its vertical angle is negative.
    struct Case {
        double in, norm, vertical;
        bool upward;
    } cases[] = {
        {-30, 330, -30, false},      {720, 0, 360, false},   {181, 181, -179, false},
        {270, 270, -90, false},      {180, 180, 180, false}, {0, 0, 0, false},
        {90, 90, 90, true},          {-270, 90, -270, true}, {-90, 270, -90, false},
        {359.5, 359.5, -0.5, false}, {-360, 0, -360, false},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RWDATA::NORMANGLE(c.in), c.norm) << c.in;
        EXPECT_DOUBLE_EQ(RWDATA::NORMVERTICALANGLE(c.in), c.vertical) << c.in;
        EXPECT_EQ(RWDATA::GETANGLEUPWARD(c.in), c.upward) << c.in;
    }
    // Any size of angle folds (no endless loop).
    const double big = RWDATA::NORMANGLE(1e300);
    // At 1e300 taking away 360 does not change a double at all, so folding cannot work by repeated
    // subtraction.
    EXPECT_GE(big, 0);
    EXPECT_LT(big, 360);

    // Written as plain numbers on purpose of the check: renumbering a constant fails here even
    // where the names still fit together.
    EXPECT_EQ(RWDATA::KVERTAPPENDNONE, 0);
    EXPECT_EQ(RWDATA::KVERTAPPEND0, 1);
    EXPECT_EQ(RWDATA::KVERTAPPEND180, 2);
    EXPECT_EQ(RWDATA::KVERTAPPENDTEE, 3);
    EXPECT_DOUBLE_EQ(RWDATA::KVERTAPPENDLENGTH(), 0.025);  // no US edition here
    EXPECT_EQ(RWFITTING::KLEFT, 1);
    EXPECT_EQ(RWFITTING::KUPDOWN, 6);
}

// Route records hold metres, the catalogue millimetres; in the US edition
// decimal feet and inches. A route's two halves come back from their texts
// and still meet the catalogue's width exactly.
TEST_F(Catalogue, RouteWidthsMeetTheCataloguesUnit) {
    // The conversions read the US switch from the global application object. This one lives on the
    // stack, so the old pointer has to be back before the test ends.
    app::OYSETUP setup("MVLT.INI");
    app::OYSETUP* const before = app::appObject();
    app::setAppObject(&setup);
    struct Case {
        bool us;
        double catalogue, route;
    };
    for (const Case& c :
         {Case{false, 300, 0.3}, Case{false, 0, 0}, Case{true, 12, 1}, Case{true, 6, 0.5}, Case{true, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.us) + " " + fmt::format("{:f}", c.catalogue));
        setup._XLUS = c.us;
        // The way to the route may differ in the last binary digits, but the way back must give
        // the catalogue's number exactly, because sizes are looked up by equal width. 300 mm is
        // 0.3 m, and 12 in is 1 ft.
        EXPECT_DOUBLE_EQ(racewayRouteWidth(c.catalogue), c.route);
        EXPECT_EQ(racewayCatalogueWidth(c.route), c.catalogue);
    }
    setup._XLUS = false;
    EXPECT_EQ(racewaySizeText(racewayRouteWidth(12.5)), "0.0125");  // no tail of binary digits
    // The way back rounds: 0.0299999 + 0.03 m is 59.9999 mm and becomes 60, while the small size
    // of 1 mm still comes out as 1.
    EXPECT_EQ(racewayCatalogueWidth(num::val("0.055") + num::val("0.055")), 110);
    EXPECT_EQ(racewayCatalogueWidth(num::val("0.0299999") + num::val("0.03")), 60);
    EXPECT_EQ(racewayCatalogueWidth(num::val("0.0005") + num::val("0.0005")), 1);
    setup._XLUS = true;
    // The US catalogue's sizes are the metric ones in inches to two decimals
    // (100 mm = 3.94 in); a route stores half of one in five decimal feet.
    for (double inches : {3.94, 5.91, 7.87, 11.81, 23.62, 1.57, 0.01, 39.37}) {
        SCOPED_TRACE(inches);
        // Five decimals put each half off by at most 0.000005 ft. Doubled and turned into inches
        // that is 0.00012 in, far below the 0.005 in at which a size of two decimals would change.
        const std::string half = racewayHalfWidth(racewayRouteWidth(inches), 5);
        EXPECT_EQ(racewayCatalogueWidth(num::val(half) + num::val(half)), inches) << half;
    }
    // 11.81 in is 0.984167 ft, half of it 0.492083, cut to five decimals. Back again, 0.98416 ft
    // is 11.80992 in, which rounds to 11.81.
    EXPECT_EQ(racewayHalfWidth(racewayRouteWidth(11.81), 5), "0.49208");
    // A 6 in route is no 150 mm (5.91 in) size.
    EXPECT_EQ(racewayCatalogueWidth(num::val("0.25") + num::val("0.25")), 6);
    // The checks above are EXPECTs, so this line is reached after a failed one too; an ASSERT
    // would leave the global pointer on a dead object.
    app::setAppObject(before);
}

// The US edition looks a route in feet up among sizes in inches.
TEST_F(Catalogue, DefaultPositionsOfAUsRoute) {
    const stdfs::path folder = temp_ / "us";
    stdfs::create_directories(folder);
    // Both sizes have the id 1, so the width alone decides between them. LocalCache=0 makes the
    // catalogue read this file itself.
    testsupport::writeAll(folder / "RACEWAY.INI",
                          "[Settings]\r\nLocalCache=0\r\n[SYSTEMS]\r\nHowMany=1\r\n[SYSTEM1]\r\nDescr=Trays\r\n"
                          "Products=1\r\n[SYSTEM1_1]\r\nDESCR=Tray\r\nID=0001\r\nVariants=2\r\n"
                          "V1_DESCR=Tray 4\r\nV1_ID=1\r\nV1_W=3.94\r\nV1_H=2.36\r\n"
                          "V2_DESCR=Tray 12\r\nV2_ID=1\r\nV2_W=11.81\r\nV2_H=2.36\r\nFittings=0\r\n");
    app::OYSETUP setup("MVLT.INI");
    app::OYSETUP* const before = app::appObject();
    app::setAppObject(&setup);
    setup._XLUS = true;
    RWDATA data(folder.string());
    struct Case {
        const char *left, *right;
        bool found;
        int size;
    } cases[] = {
        {"0.49208", "0.49208", true, 2},  // 11.81 in, as the dialog writes it
        {"0.16417", "0.16417", true, 1},  // 3.94 in
        {"0.5", "0.5", false, 1},         // 12 in: no such size
        {"0.49208", "", false, 1},        // half of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + "+" + c.right);
        // The missing half counts as 0: 0.49208 ft alone is about 5.9 in, which neither size has.
        const double width = racewayCatalogueWidth(num::val(c.left) + num::val(c.right));
        EXPECT_EQ(data.GETDEFAULTS("1", "0001", width, ""), c.found);
        // Size 1 means two things here: the match for 3.94 in, and the value left after a failed
        // lookup. The returned flag tells them apart.
        EXPECT_EQ(data._XIDEFVARIANT, c.size);
    }
    // Needed before setup goes out of scope; keep the checks above as EXPECTs so that it is
    // reached.
    app::setAppObject(before);
}

TEST_F(Catalogue, CompatibilityGroups) {
    RWDATA data(fixtureFolder());
    const auto g7 = data.GETGROUPBYID(7);
    ASSERT_TRUE(g7);
    // A group fits just the ids in its list, its own included: 7 lists itself, while 30 below does
    // not and so does not fit itself.
    EXPECT_TRUE(g7->ISCOMPATIBLE(7));  // lists itself
    EXPECT_TRUE(g7->ISCOMPATIBLE(8));
    EXPECT_FALSE(g7->ISCOMPATIBLE(0));

    const auto g30 = data.GETGROUPBYID(30);  // G2_G2=0
    ASSERT_TRUE(g30);
    // A 0 in the list is kept in its place as an ordinary entry and does not end the list, which
    // is why ISCOMPATIBLE(0) holds for this group and not for group 7.
    EXPECT_EQ(g30->_XACOMPATIBLE, (std::vector<int>{31, 0, 32}));
    EXPECT_TRUE(g30->ISCOMPATIBLE(0));
    EXPECT_FALSE(g30->ISCOMPATIBLE(30));  // does not list itself

    const auto g40 = data.GETGROUPBYID(40);  // two groups of one id: the first
    ASSERT_TRUE(g40);
    EXPECT_EQ(g40, data._XARWGROUPS[2]);
    EXPECT_TRUE(g40->ISCOMPATIBLE(41));
    EXPECT_FALSE(g40->ISCOMPATIBLE(42));
    // 41 stands in the list of group 40 but is no group of its own.
    EXPECT_FALSE(data.GETGROUPBYID(41));

    // The reader of the hanger catalogue's groups is the same.
    app::OYINIFILE ini(fixtureFolder() + "/RACEWAY.INI");
    OXHANGERGROUP g;
    // A leftover entry shows that reading replaces the list instead of adding to it.
    g._XACOMPATIBLE = {99};
    EXPECT_TRUE(g.READFROMINIFILE(ini, 2));
    EXPECT_EQ(g._XIID, 30);
    EXPECT_EQ(g._XACOMPATIBLE, (std::vector<int>{31, 0, 32}));
    // The result is true for a missing group as well, so a caller has to look at the id to tell.
    EXPECT_TRUE(g.READFROMINIFILE(ini, 9));  // missing group: id 0, nothing compatible
    EXPECT_EQ(g._XIID, 0);
    EXPECT_TRUE(g._XACOMPATIBLE.empty());
}

TEST_F(Catalogue, MissingFileAndLocalCacheWithoutFolderGiveAnEmptyCatalogue) {
    // The three ways to an empty catalogue must look the same to a caller: lookups give no object,
    // the default positions are 1, and the lists still offer "<ohne>".
    const auto check = [&](RWDATA& data, const std::string& what) {
        EXPECT_TRUE(data._XASYSTEMS.empty()) << what;
        EXPECT_TRUE(data._XAFITTINGDEFS.empty()) << what;
        EXPECT_TRUE(data._XARWGROUPS.empty()) << what;
        EXPECT_EQ(data._XSIRC, 0) << what;
        EXPECT_FALSE(data.GETPRODUCTBYID("7")) << what;
        EXPECT_FALSE(data.GETFITTINGDEFBYTAG("BEND_90")) << what;
        EXPECT_FALSE(data.GETGROUPBYID(7)) << what;
        EXPECT_FALSE(data.GETDEFAULTS("7", "12", 100, "TEE_H")) << what;
        EXPECT_EQ(data._XIDEFSYSTEM, 1) << what;
        RacewayList list(combo("CBSYSTEM"));
        data.SYSTEMS2LB(list, 2);
        // An ASSERT in a lambda ends just that call, so the other sources are still checked after
        // a failure.
        ASSERT_EQ(list.itemCount(), 1) << what;
        EXPECT_EQ(list.itemText(1), "<ohne>") << what;
        RacewayList products(combo("CBPRODUCT"));
        // Two placeholders in a row: position 1 is the system "<ohne>", and as it has no products
        // its list shows "<ohne>" too.
        data.GETSYSTEMBYINDEX(1)->PRODUCTS2LB(products);
        EXPECT_EQ(products.itemCount(), 1);
        EXPECT_EQ(products.itemText(1), "<ohne>");
    };
    RWDATA missing((folder_->path() / "nothing").string());
    check(missing, "missing");
    // Braces are needed, since with round brackets this would declare a function and not an
    // object.
    RWDATA noFolder{std::string()};
    check(noFolder, "no folder");

    // "LocalCache" without "LocalCacheFolder": the per-user exchange folder,
    // which holds no copy yet; the master's own systems are not read, and
    // nothing is written back to the master file.
    const std::string master = masterWith("master", "LocalCache=1\r\n");
    // Taken before the catalogue is opened, so the comparison below covers the whole content of
    // the master file.
    const std::string before = testsupport::readAll(master + "/RACEWAY.INI");
    RWDATA cached(master);
    check(cached, "cache");
    // The path names the exchange folder's copy although no such file exists there yet.
    EXPECT_EQ(cached.catalogueFile(), (temp_ / "RACEWAY.INI").string());
    EXPECT_EQ(testsupport::readAll(master + "/RACEWAY.INI"), before);

    // A drive path of another installation counts as no folder.
    const std::string drive = masterWith("drive", "LocalCache=1\r\nLocalCacheFolder=C:\\\r\n");
    EXPECT_EQ(RWDATA(drive).catalogueFile(), (temp_ / "RACEWAY.INI").string());
}

TEST_F(Catalogue, LocalCacheFolderCopyIsRead) {
    const stdfs::path cache = folder_->path() / "cache";
    // The three sources differ in their number of systems: one in this cache folder, three in the
    // exchange folder, two in the master. The count thus tells which file was read.
    testsupport::writeAll(cache / "RACEWAY.INI", "[SYSTEMS]\r\nHowMany=1\r\n[SYSTEM1]\r\nDescr=Aus dem Cache\r\n");
    const std::string master = masterWith("master", "LocalCache=1\r\nLocalCacheFolder=" + cache.string() + "\r\n");
    RWDATA data(master);
    ASSERT_EQ(data._XASYSTEMS.size(), 1u);
    EXPECT_EQ(data._XASYSTEMS[0]->_XCDESCR, "Aus dem Cache");

    // The exchange folder's copy when the folder names nothing.
    testsupport::writeAll(temp_ / "RACEWAY.INI", "[SYSTEMS]\r\nHowMany=3\r\n[SYSTEM1]\r\n[SYSTEM2]\r\n[SYSTEM3]\r\n");
    const std::string other = masterWith("other", "LocalCache=1\r\nLocalCacheFolder=/no/such/folder\r\n");
    EXPECT_EQ(RWDATA(other)._XASYSTEMS.size(), 3u);

    // "LocalCache" off reads the master itself.
    EXPECT_EQ(
        RWDATA(masterWith("plain", "LocalCache=0\r\nLocalCacheFolder=" + cache.string() + "\r\n"))._XASYSTEMS.size(),
        2u);
}

// Every count of the raceway settings files is a claim of the file: a list
// ends before its first missing entry with a message naming file and entry,
// and two thousand million entries in a few bytes end at once.
TEST_F(Catalogue, CountsBeyondTheEntriesEndTheListWithAMessage) {
    // Each row writes one settings file, reads it with its own function and expects both a number
    // of entries and the name of the first missing one.
    struct Case {
        const char* name;
        const char* file;  // in the folder "big"
        std::string text;
        std::function<std::size_t(const std::string&)> read;  // the entries read
        std::size_t expected;
        const char* missing;
    };
    const auto systems = [](const std::string& dir) { return RWDATA(dir)._XASYSTEMS.size(); };
    // 99 stands for a tree that broke off before the list under test. No row expects it, so such a
    // failure cannot pass as an empty list.
    const auto firstProduct = [](const std::string& dir) {
        const RWDATA d(dir);
        return d._XASYSTEMS.empty() ? 99 : d._XASYSTEMS[0]->_XAPRODUCTS.size();
    };
    // Two counts in one number: sizes in the tens, fittings in the ones. 10 is one size without
    // fittings, 1 is one fitting without sizes.
    const auto variants = [](const std::string& dir) {
        const RWDATA d(dir);
        return d._XASYSTEMS.empty() || d._XASYSTEMS[0]->_XAPRODUCTS.empty()
                   ? 99
                   : d._XASYSTEMS[0]->_XAPRODUCTS[0]->_XAVARIANTS.size() * 10 +
                         d._XASYSTEMS[0]->_XAPRODUCTS[0]->_XAFITTINGS.size();
    };
    // Groups in the tens, the first group's compatible ids in the ones: 11 is one group with one
    // id.
    const auto groups = [](const std::string& dir) {
        const RWDATA d(dir);
        return d._XARWGROUPS.size() * 10 + (d._XARWGROUPS.empty() ? 0 : d._XARWGROUPS[0]->_XACOMPATIBLE.size());
    };
    const auto defs = [](const std::string& dir) { return RWDATA(dir)._XAFITTINGDEFS.size(); };
    // Prompt systems in the tens, parts in the ones. The parts come from the [FITTINGS] section,
    // so 11 shows that the broken systems list did not stop them.
    const auto prompts = [](const std::string& dir) {
        const RWPROMPT p(dir);
        return p._XAPROMPTSYSTEMS.size() * 10 + p._XAPROMPTPARTS.size();
    };
    const auto prefs = [](const std::string& dir) { return RWPREFS(dir)._XAPREFDESCRS.size(); };
    // An entry exists by its section or by one deciding key. An empty [SYSTEM2] counts as a
    // system, whereas F2_DESCR without F2_TAG is no fitting definition. The message names the
    // section alone in the first case and section and key in the second.
    const std::vector<Case> cases = {
        {"systems, huge", "RACEWAY.INI", "[SYSTEMS]\r\nHowMany=2000000000\r\n", systems, 0, "[SYSTEM1]"},
        {"systems, short", "RACEWAY.INI", "[SYSTEMS]\r\nHowMany=3\r\n[SYSTEM1]\r\n[SYSTEM2]\r\n", systems, 2,
         "[SYSTEM3]"},
        {"products", "RACEWAY.INI", "[SYSTEMS]\r\nHowMany=1\r\n[SYSTEM1]\r\nProducts=2000000000\r\n[SYSTEM1_1]\r\n",
         firstProduct, 1, "[SYSTEM1_2]"},
        {"variants", "RACEWAY.INI",
         "[SYSTEMS]\r\nHowMany=1\r\n[SYSTEM1]\r\nProducts=1\r\n[SYSTEM1_1]\r\nVariants=2000000000\r\nV1_ID=1\r\n",
         variants, 10, "[SYSTEM1_1] V2_ID"},
        {"fittings of a product", "RACEWAY.INI",
         "[SYSTEMS]\r\nHowMany=1\r\n[SYSTEM1]\r\nProducts=1\r\n[SYSTEM1_1]\r\nFittings=3\r\nF1_TAG=A\r\n", variants, 1,
         "[SYSTEM1_1] F2_TAG"},
        {"fitting definitions", "RACEWAY.INI", "[FITTINGS]\r\nHowMany=2000000000\r\nF1_TAG=A\r\nF2_DESCR=B\r\n", defs,
         1, "[FITTINGS] F2_TAG"},
        {"groups", "RACEWAY.INI", "[GROUPS]\r\nHowMany=5\r\nG1_ID=1\r\nG1_HowMany=2000000000\r\nG1_G1=4\r\n", groups,
         11, "[GROUPS] G1_G2"},
        {"prompt systems and parts", "RACEWAY.INI",
         "[PROMPT_SYSTEMS]\r\nHowMany=2000000000\r\nS1_DESCR=A\r\n[FITTINGS]\r\nHowMany=1\r\nF1_TAG=A\r\n", prompts, 11,
         "[PROMPT_SYSTEMS] S2_DESCR"},
        {"preferences", "RACEWAY.INI", "[PREFERENCES]\r\nHOWMANY=2000000000\r\n[PREFERENCE_1]\r\nDESCR=A\r\n", prefs, 1,
         "[PREFERENCE_2]"},
    };
    const stdfs::path dir = folder_->path() / "big";
    for (const Case& c : cases) {
        testsupport::writeAll(dir / c.file, c.text);
        // The rows write to the same path one after another, so without this the profile reader
        // could answer from the row before.
        profile::clearCache();
        // Drops the boxes of the row before, so the last box checked below belongs to this row. It
        // comes before setActive and the answers, which a later reset could undo.
        gui::test::reset();
        gui::test::setActive(true);
        // Answers are queued ahead so that a message box does not wait for a user; four leave room
        // for a row that shows more than one.
        for (int i = 0; i < 4; ++i) gui::test::queueAnswer(gui::IDOK);
        EXPECT_EQ(c.read(dir.string()), c.expected) << c.name;
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(gui::test::shownBoxes().empty()) << c.name;
        EXPECT_NE(gui::test::shownBoxes().back().text.find((dir / c.file).string() + ": " + c.missing),
                  std::string::npos)
            << c.name << ": " << gui::test::shownBoxes().back().text;
    }
    // A negative count is none, without a message.
    testsupport::writeAll(dir / "RACEWAY.INI", "[GROUPS]\r\nHowMany=-4\r\n");
    profile::clearCache();
    gui::test::reset();
    gui::test::setActive(true);
    // No answer is queued this time, as a negative count must not open a box.
    EXPECT_TRUE(RWDATA(dir.string())._XARWGROUPS.empty());
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

}  // namespace
}  // namespace tamo::raceways

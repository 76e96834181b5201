// The list fillers on headless combo and list boxes, the fitting lookups
// and the fitting record's derived values.
#include "raceways/rwdata.h"
#include "raceways/tests/rwfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::fixtureFolder;
using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;

// Each test gets its own catalogue, read straight from the fixture folder, so a test may write
// into catalogue objects without touching the next one. The tests fill a list from the catalogue,
// read it back by row number and map the chosen row to a catalogue object again.
class Lists : public RacewayEnv {
protected:
    void SetUp() override {
        // The base set-up redirects TEMP and clears the profile cache, so it has to run before the
        // catalogue is constructed.
        RacewayEnv::SetUp();
        data = std::make_unique<RWDATA>(fixtureFolder());
    }
    // Rows count from 1, so the loop includes itemCount(); an empty list gives an empty vector.
    std::vector<std::string> texts(const RacewayList& list) {
        std::vector<std::string> out;
        for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.itemText(i));
        return out;
    }
    // These helpers return references into the catalogue itself, so a write through them changes
    // what later calls in the same test see.
    RWPRODUCT& rks() { return *data->_XASYSTEMS[0]->_XAPRODUCTS[0]; }    // three sizes, six fittings
    RWPRODUCT& bare() { return *data->_XASYSTEMS[0]->_XAPRODUCTS[1]; }   // no sizes
    RWPRODUCT& kanal() { return *data->_XASYSTEMS[1]->_XAPRODUCTS[0]; }  // presets and insertables
    std::unique_ptr<RWDATA> data;
};

using Texts = std::vector<std::string>;

TEST_F(Lists, SystemsProductsAndSizes) {
    RacewayList systems(combo("CBSYSTEM"));
    // The selection is a row number that counts "<ohne>" as row 1: 3 selects the second system,
    // "Kanaele".
    data->SYSTEMS2LB(systems, 3);
    EXPECT_EQ(texts(systems), (Texts{"<ohne>", "Kabelrinnen", "Kanaele"}));
    EXPECT_EQ(systems.currentItemNo(), 3);
    data->SYSTEMS2LB(systems, 0, false);  // refilled, not appended
    EXPECT_EQ(texts(systems), (Texts{"Kabelrinnen", "Kanaele"}));
    EXPECT_EQ(systems.currentItemNo(), 1);
    // The flag must match the one the list was filled with: without "<ohne>" row 1 is the first
    // system.
    EXPECT_EQ(data->GETSYSTEMBYINDEX(systems.currentItemNo(), false)->_XCDESCR, "Kabelrinnen");

    RacewayList products(combo("CBPRODUCT"));
    data->_XASYSTEMS[0]->PRODUCTS2LB(products, 2);
    EXPECT_EQ(texts(products), (Texts{"Rinne RKS", "Rinne ohne Groessen"}));
    EXPECT_EQ(products.currentItemNo(), 2);

    RacewayList sizes(combo("CBSIZE"));
    rks().VARIANTS2LB(sizes, 2);
    EXPECT_EQ(texts(sizes), (Texts{"RKS 100", "RKS 200", "RKS 300"}));
    EXPECT_EQ(sizes.currentItemNo(), 2);
    // Size lists have no "<ohne>" row when sizes exist, so row 2 is element 1 of the variants.
    EXPECT_EQ(rks().GETVARIANTBYINDEX(sizes.currentItemNo()), rks()._XAVARIANTS[1]);

    // A product without sizes shows "<ohne>" everywhere, with a placeholder size.
    bare().VARIANTS2LB(sizes, 3);
    // The requested row 3 does not exist here, and the selection ends on row 1.
    EXPECT_EQ(texts(sizes), Texts{"<ohne>"});
    EXPECT_EQ(sizes.currentItemNo(), 1);
    // The placeholder is a real object, recognised by index 0, so it can be passed on as a size,
    // as the reducer call below does.
    const auto placeholder = sizes.variant(1);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->_XIINDEX, 0);
    EXPECT_EQ(placeholder->_XFWIDTH, 0);
    RacewayList fittings(combo("CBFITTING"));
    bare().FITTINGS2LB(fittings, 3);
    EXPECT_EQ(texts(fittings), Texts{"<ohne>"});
    EXPECT_EQ(fittings.currentItemNo(), 1);
    bare().INSERTABLEFITTINGS2LB(fittings, *data);
    EXPECT_EQ(texts(fittings), Texts{"<ohne>"});
    bare().PRESETFITTINGS2LB(fittings, *data);
    EXPECT_EQ(texts(fittings), Texts{"<ohne>"});
    bare().REDUCERS2LB(fittings, *placeholder);
    EXPECT_EQ(texts(fittings), Texts{"<ohne>"});
    ASSERT_TRUE(fittings.variant(1));
    EXPECT_EQ(fittings.variant(1)->_XIINDEX, 0);
}

TEST_F(Lists, FittingListMapsBackByPosition) {
    RacewayList fittings(combo("CBFITTING"));
    rks().FITTINGS2LB(fittings, 3);
    EXPECT_EQ(texts(fittings), (Texts{"<ohne>", "Bogen 90", "Reduzierung", "T-Stueck", "Gerade variabel",
                                      "T-Stueck zweites", "Steigbogen"}));
    EXPECT_EQ(fittings.currentItemNo(), 3);
    EXPECT_EQ(fittings.itemText(3), "Reduzierung");  // the second fitting
    // By default the row number includes "<ohne>", so row 3 is element 1; with false the same
    // fitting is number 2.
    const auto chosen = rks().GETFITTINGBYINDEX(3);
    EXPECT_EQ(chosen, rks()._XAFITTINGS[1]);  // the catalogue's own object
    EXPECT_EQ(rks().GETFITTINGBYINDEX(2, false), rks()._XAFITTINGS[1]);
    const auto none = rks().GETFITTINGBYINDEX(1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->_XIINDEX, 0);
    EXPECT_EQ(none->_XCDESCR, "<ohne>");
    // Each call builds a new "<ohne>" record, so test for index 0 and do not compare pointers.
    EXPECT_NE(none, rks().GETFITTINGBYINDEX(1));
    // Six fittings plus "<ohne>" make seven rows; numbers outside 1 to 7 give null.
    EXPECT_FALSE(rks().GETFITTINGBYINDEX(8));
    EXPECT_FALSE(rks().GETFITTINGBYINDEX(0));

    // The third argument adds "<variabel>" as row 2, which moves the catalogue fittings one row
    // further down than in the list above.
    rks().FITTINGS2LB(fittings, 0, true);
    EXPECT_EQ(fittings.itemCount(), 8);
    EXPECT_EQ(fittings.itemText(2), "<variabel>");
    EXPECT_EQ(fittings.currentItemNo(), 1);
    const auto variable = fittings.fitting(2);
    ASSERT_TRUE(variable);
    EXPECT_EQ(variable->_XCTAG, "VAR_STRAIGHT");
    EXPECT_TRUE(variable->_XLVARIABLESTRAIGHT);
    EXPECT_EQ(variable->_XIINDEX, 0);
    EXPECT_FALSE(fittings.fitting(3));  // the catalogue fittings carry texts only

    // No "<variabel>" for a product without variable straights.
    kanal().FITTINGS2LB(fittings, 1, true);
    EXPECT_EQ(fittings.itemText(2), "Stossstelle");

    // A list box takes the same fillers.
    RacewayList box(dialog().get<gui::ListBox>("LBFITTING"));
    rks().FITTINGS2LB(box, 4);
    EXPECT_EQ(box.itemCount(), 7);
    EXPECT_EQ(box.currentItemNo(), 4);
}

TEST_F(Lists, InsertablePresetAndReducerLists) {
    RacewayList list(combo("CBFITTING"));
    kanal().INSERTABLEFITTINGS2LB(list, *data);
    EXPECT_EQ(texts(list), (Texts{"<ohne>", "Stossstelle", "Anschluss"}));
    EXPECT_EQ(list.currentItemNo(), 2);
    // The "<ohne>" row carries a fitting too; what marks it is the missing definition.
    ASSERT_TRUE(list.fitting(1));
    EXPECT_FALSE(list.fitting(1)->_XOFITTINGDEF);
    // Row 3 would be element 1 if every fitting were listed; it is element 2 because a fitting
    // that cannot be inserted is left out.
    EXPECT_EQ(list.fitting(3), kanal()._XAFITTINGS[2]);  // the catalogue's own fitting
    EXPECT_EQ(kanal()._XAFITTINGS[2]->_XOFITTINGDEF, data->_XAFITTINGDEFS[7]);

    // Writing into the entry changes the catalogue.
    list.fitting(3)->_XFNEWZ = 2.5;
    EXPECT_EQ(kanal()._XAFITTINGS[2]->_XFNEWZ, 2.5);

    // Presets: the definition's tag begins "JOIN_PSP_" in capitals.
    kanal().PRESETFITTINGS2LB(list, *data);
    EXPECT_EQ(texts(list), (Texts{"<ohne>", "Stossstelle"}));
    EXPECT_EQ(list.currentItemNo(), 2);
    EXPECT_EQ(list.fitting(2)->_XOFITTINGDEF->_XCTAG, "JOIN_PSP_A");

    // Sizes but no insertable fitting: "<ohne>" alone, selected.
    rks().INSERTABLEFITTINGS2LB(list, *data);
    EXPECT_EQ(texts(list), Texts{"<ohne>"});
    EXPECT_EQ(list.currentItemNo(), 1);

    // Reducers: the other widths of the same id (exact text), the width as value.
    RacewayList reducers(combo("CBSIZE"));
    // This is a copy, so changing its id leaves the catalogue's size alone.
    RWPRODUCTVARIANT from = *rks()._XAVARIANTS[1];  // id "007", 200
    from._XCID = "7";
    rks().REDUCERS2LB(reducers, from);
    EXPECT_EQ(texts(reducers), Texts{"RKS 100"});
    EXPECT_EQ(reducers.width(1), 100);
    EXPECT_EQ(combo("CBSIZE").itemValue(1), "100");
    EXPECT_EQ(reducers.currentItemNo(), 1);
    rks().REDUCERS2LB(reducers, *rks()._XAVARIANTS[0]);  // "7": "007" is another text
    // A product that has sizes but no matching one gets an empty list, not the "<ohne>" row that a
    // product without sizes shows.
    EXPECT_EQ(reducers.itemCount(), 0);
    RWPRODUCTVARIANT eight;
    eight._XCID = "8";
    eight._XFWIDTH = 100;
    rks().REDUCERS2LB(reducers, eight);
    // Wider sizes count as well: from 100 the list offers 300.
    EXPECT_EQ(texts(reducers), Texts{"RKS 300"});
    EXPECT_EQ(reducers.width(1), 300);

    // The result is a number counted from 1, here element 3, "Gerade variabel"; 0 means there is
    // none.
    EXPECT_EQ(rks().GETFIRSTVARIABLE(*data), 4);
    EXPECT_EQ(kanal().GETFIRSTVARIABLE(*data), 0);  // an undefined tag is skipped
}

// A full match is tried with the case as written, and a reducer tag may also match without its two
// widths: "RED_x_200_100" finds "RED_x". The shortened tag must itself be defined, so
// "RED_y_200_100" finds nothing although "RED" exists.
TEST_F(Lists, DefinitionLookupByTag) {
    struct Case {
        const char* tag;
        const char* found;  // nullptr: none
    } cases[] = {
        {"RED_x_200_100", "RED_x"}, {"RED_x", "RED_x"},         {"RED_y_200_100", nullptr},
        {"red_xyz_1", "red_xyz_1"}, {"red_x_200_100", nullptr}, {"RED", "RED"},
        {"BEND_90", "BEND_90"},     {"bend_90", nullptr},       {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto def = data->GETFITTINGDEFBYTAG(c.tag);
        if (!c.found) {
            EXPECT_FALSE(def) << c.tag;
        } else {
            ASSERT_TRUE(def) << c.tag;
            EXPECT_EQ(def->_XCTAG, c.found);
        }
    }
}

TEST_F(Lists, CrossingPointAndIfcType) {
    using common::OXGPOINT3D;
    RWFITTING f;
    f._XCSTARTPOINT = "1,2,3";
    // Without info lines the point comes from the start point text.
    EXPECT_EQ(f.GETCROSSINGPOINT().ASSTRING(), OXGPOINT3D(1, 2, 3).ASSTRING());  // no info lines

    const OXGPOINT3D a(5, 5, 1), b(7, 5, 1);
    // The point that occurs most often among the line ends wins: a occurs twice, each other point
    // once.
    f._XAINFOLINES = {OXTRINFOLINE(a, OXGPOINT3D(6, 5, 1)), OXTRINFOLINE(b, OXGPOINT3D(9, 5, 1)),
                      OXTRINFOLINE(a, OXGPOINT3D(5, 9, 1))};
    EXPECT_EQ(f.GETCROSSINGPOINT().ASSTRING(), a.ASSTRING());
    // Both points occur four times, twice as a start and twice as an end; b wins because the first
    // line starts with it.
    f._XAINFOLINES = {OXTRINFOLINE(b, a), OXTRINFOLINE(a, b), OXTRINFOLINE(a, b), OXTRINFOLINE(b, a)};
    EXPECT_EQ(f.GETCROSSINGPOINT().ASSTRING(), b.ASSTRING());  // a tie: the first in line order

    // Case does not matter here, unlike in the definition lookup. A bare "CROSS" is not enough for
    // CROSS, and the "RED_" tags that the lookup shortens do not count as REDUCER.
    struct Case {
        const char* tag;
        const char* type;
    } cases[] = {
        {"bend_90", "BEND"},      {"CrossOver_1", "CROSS"},    {"TEE_V", "TEE"},    {"RED_x_20_10", "USERDEFINED"},
        {"REDUCER_1", "REDUCER"}, {"STRAIGHT", "USERDEFINED"}, {"", "USERDEFINED"}, {"CROSS", "USERDEFINED"},
    };
    for (const auto& c : cases) {
        f._XCTAG = c.tag;
        EXPECT_EQ(f.IFCFITTINGTYPE(), c.type) << c.tag;
    }
}

}  // namespace
}  // namespace tamo::raceways

#include "building/bs5839calc.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

namespace tamo::building {
namespace {

struct BsCase {
    const char* name;
    short env;
    bool smoke, singapore;
    double height, beam;
    double x, y;
    double dist;
    bool detectorDistance;
    long nx, ny;
};

TEST(Bs5839, RuleTableAndCounts) {
    using B = BS5839;
    const BsCase cases[] = {
        {"flat smoke 20 x 10", B::KENV_FLAT, true, false, 3, 0, 20, 10, 7.5, false, 2, 1},
        {"corridor heat 25 x 1.8", B::KENV_CORRIDOR, false, false, 3, 0, 25, 1.8, 10.6, true, 3, 1},
        {"exact multiple", B::KENV_FLAT, true, false, 3, 0, 30, 15, 7.5, false, 2, 1},
        {"extent 0", B::KENV_FLAT, true, false, 3, 0, 0, 10, 7.5, false, 0, 1},
        {"honeycomb r = 0.1 smoke", B::KENV_HONEYCOMB, true, false, 2.5, 0.25, 9, 9, 4.5, false, 1, 1},
        {"honeycomb r = 0.1 heat", B::KENV_HONEYCOMB, false, false, 2.5, 0.25, 6, 6, 3.0, false, 1, 1},
        {"honeycomb r below 0.1 smoke", B::KENV_HONEYCOMB, true, false, 3.0, 0.3, 15, 15, 7.5, false, 1, 1},
        {"honeycomb r below 0.1 heat", B::KENV_HONEYCOMB, false, false, 3.0, 0.3, 15, 15, 5.3, false, 2, 2},
        {"honeycomb 4.0 smoke", B::KENV_HONEYCOMB, true, false, 4.0, 1, 11, 11, 5.5, false, 1, 1},
        {"honeycomb 6.0 heat", B::KENV_HONEYCOMB, false, false, 6.0, 1, 10, 10, 5.0, false, 1, 1},
        {"beams 6.0 smoke", B::KENV_CLOSE_BEAMS, true, false, 6.0, 1, 6.6, 3.3, 3.3, true, 2, 1},
        {"beams 6.0 heat", B::KENV_CLOSE_BEAMS, false, false, 6.0, 1, 5, 2.5, 2.5, true, 2, 1},
        {"beams 3.0 smoke", B::KENV_CLOSE_BEAMS, true, false, 3.0, 0.3001, 4.6, 1, 2.3, true, 2, 1},
        {"beams r below 0.1 smoke", B::KENV_CLOSE_BEAMS, true, false, 3.0, 0.1, 10, 10, 5.0, false, 1, 1},
        {"Singapore heat flat 3.5", B::KENV_SINGFLAT, false, true, 3.5, 0, 14, 14, 7.0, false, 1, 1},
        {"Singapore heat flat 3.51", B::KENV_SINGFLAT, false, true, 3.51, 0, 14, 12, 6.0, false, 2, 1},
        {"Singapore smoke flat", B::KENV_SINGFLAT, true, true, 3.0, 0, 20, 20, 10.0, false, 1, 1},
        {"Singapore reduced smoke", B::KENV_SINGSMOKEREDUCED, true, true, 3.0, 0, 14, 28, 7.0, false, 1, 2},
        {"Singapore corridor 3.6", B::KENV_SINGCORRIDOR, false, true, 3.6, 0, 16, 1, 8.0, true, 2, 1},
        {"Singapore beams", B::KENV_SINGBEAMS, false, true, 3, 0, 10, 10, 5, false, 1, 1},
        {"Singapore beams corridor", B::KENV_SINGBEAMSCORRIDOR, false, true, 3, 0, 14, 1, 7.0, true, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BS5839 b;
        b._XSIENV = c.env;
        b._XLSMOKE = c.smoke;
        b._XLSINGAPORE = c.singapore;
        b._XFHEIGHT = c.height;
        b._XFBEAM = c.beam;
        b._XFROOMX = c.x;
        b._XFROOMY = c.y;
        ASSERT_TRUE(b.CALCDISTANCE());
        EXPECT_DOUBLE_EQ(b._XFDIST, c.dist);
        EXPECT_EQ(b._XLDIST_D_D, c.detectorDistance);
        EXPECT_DOUBLE_EQ(b.FDIST(), c.detectorDistance ? c.dist : 2 * c.dist);
        ASSERT_TRUE(b.CALCSPACING());
        EXPECT_EQ(b._XIITEMSX, c.nx);
        EXPECT_EQ(b._XIITEMSY, c.ny);
    }
}

TEST(Bs5839, ShallowBeamsGiveThePointDistanceWhateverCameBefore) {
    BS5839 b;
    b._XLSMOKE = true;
    b._XSIENV = BS5839::KENV_CORRIDOR;
    b.CALCDISTANCE();
    ASSERT_TRUE(b._XLDIST_D_D);
    b._XSIENV = BS5839::KENV_CLOSE_BEAMS;
    b._XFHEIGHT = 3;
    b._XFBEAM = 0.1;
    b.CALCDISTANCE();
    EXPECT_FALSE(b._XLDIST_D_D);
    // No rule: D and its kind stay.
    b._XSIENV = BS5839::KENV_SINGFLATCORRIDOR;
    b.CALCDISTANCE();
    EXPECT_EQ(b._XFDIST, 5.0);
    b._XSIENV = 77;
    b.CALCDISTANCE();
    EXPECT_EQ(b._XFDIST, 5.0);
}

TEST(Bs5839, DistanceText) {
    const struct {
        short env;
        bool smoke;
        const char* text;
    } cases[] = {{BS5839::KENV_FLAT, true, "7.5"},
                 {BS5839::KENV_CORRIDOR, true, "15.0"},
                 {BS5839::KENV_CORRIDOR, false, "10.6"},
                 {BS5839::KENV_SINGBEAMS, true, "5"}};
    for (const auto& c : cases) {
        BS5839 b;
        b._XSIENV = c.env;
        b._XLSMOKE = c.smoke;
        b._XFHEIGHT = 3;
        b.CALCDISTANCE();
        EXPECT_EQ(b.distanceText(), c.text) << c.env;
    }
}

TEST(Bs5839, EnvironmentListAndResultList) {
    gui::Dialog d(nullptr, "BS5839Win");
    auto& list = d.get<gui::ComboBox>("CBENV");
    const struct {
        bool singapore, smoke;
        short env;
        int items;
        int selected;
        const char* value;
    } cases[] = {
        {false, true, BS5839::KENV_HONEYCOMB, 4, 3, "3"},     {false, false, BS5839::KENV_SINGFLAT, 4, 1, "1"},
        {true, false, BS5839::KENV_SINGBEAMS, 4, 3, "103"},   {true, true, BS5839::KENV_SINGSMOKEREDUCED, 3, 2, "105"},
        {true, true, BS5839::KENV_SINGCORRIDOR, 3, 1, "100"}, {true, false, BS5839::KENV_FLAT, 4, 1, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        BS5839 b;
        b._XLSINGAPORE = c.singapore;
        b._XLSMOKE = c.smoke;
        ASSERT_TRUE(b.FILLENVLISTBOX(list, c.env));
        EXPECT_EQ(list.itemCount(), c.items);
        EXPECT_EQ(list.currentItemNo(), c.selected);
        EXPECT_EQ(list.currentValue(), c.value);
    }

    auto& lv = d.get<gui::ListView>("LVRESULT");
    BS5839 b;
    b.SETUPRESULTLV(lv);
    EXPECT_EQ(lv.columnCount(), 2);
    EXPECT_EQ(lv.column(2).alignment, 1);
    b._XSIENV = BS5839::KENV_FLAT;
    b._XLSMOKE = true;
    b._XFROOMX = 20;
    b._XFROOMY = 10;
    b.CALCDISTANCE();
    b.CALCSPACING();
    b.DISPLAYRESULT(lv);
    ASSERT_EQ(lv.itemCount(), 4);
    EXPECT_EQ(lv.text(1, "BS5839_DESCR"), "max. distance between any point and nearest detector");
    EXPECT_EQ(lv.text(1, "BS5839_VALUE"), "7.50 m");
    EXPECT_EQ(lv.text(2, "BS5839_VALUE"), "2");
    EXPECT_EQ(lv.text(3, "BS5839_VALUE"), "1");
    EXPECT_EQ(lv.text(4, "BS5839_DESCR"), "Overall number of detectors");
    EXPECT_EQ(lv.text(4, "BS5839_VALUE"), "2");
    b.DISPLAYRESULT(lv, true);
    EXPECT_EQ(lv.itemCount(), 1);
}

}  // namespace
}  // namespace tamo::building

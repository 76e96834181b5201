// Title sums: from the position table (own and bidder view) and the
// collection that print and reports build the higher subtotals from.
#include "tender/model/titelsumme.h"

#include "tender/model/kxbieterfields.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;

namespace {
class TitleSums : public tender_test::RevisionEnv {};
}  // namespace

TEST_F(TitleSums, SumsFromThePositionTable) {
    positions({
        {"01  0010", "000", "N", "", 0.5, 0.29},    // 0.14499999... rounds to 0.15
        {"01010010", "000", "N", "", 1.45, 0.1},    // 0.14500000...2: 0.15
        {"01010020", "000", "N", "", 2, 10},        // 20
        {"01010020", "001", "N", "", 1, 7},         // sub-position with total: 7
        {"01010020", "000", "N", "UB 01", 3, 100},  // sub-description: no total
        {"01020010", "000", "A", "", 1, 1000},      // alternative: no total
        {"01020020", "000", "N", "", 1, 3},         // 3
        {"02  0010", "000", "N", "", 4, 2.5},       // 10
    });
    auto lv = openLv();
    ASSERT_EQ(lv->_XSIRC, 0);
    struct Case {
        const char* key;
        double sum;
    } cases[] = {{"01", 30.3}, {"0101", 27.15}, {"0102", 3}, {"02", 10}, {"0", 40.3}, {"NONE", 40.3}, {"03", 0}};
    ASSERT_TRUE(lv->SEEKPOS("01020020", "", "000"));
    const std::uint32_t rec = lv->ODB()->recNo();
    for (const Case& c : cases) {
        EXPECT_NEAR(lv->GETTITELSUMME(c.key), c.sum, 1e-9) << c.key;
        EXPECT_EQ(lv->ODB()->recNo(), rec) << c.key;
    }
    // The bidder view skips sub-lines (the editor forces it) and takes his prices.
    lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(1L);
    lv->LFORCESKIPUBUPOS = true;
    EXPECT_NEAR(lv->GETTITELSUMME("0101"), 0, 1e-9);  // no bidder columns: prices 0
    lv.reset();
    ASSERT_TRUE(KXBIETERFIELDS(1L).CHECKLVSTRUCTURE(posTable()));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            EXPECT_TRUE(t.putNumber("EP_1", t.getNumber("EP") * 2));
        }
    }
    lv = openLv();
    lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(1L);
    EXPECT_NEAR(lv->GETTITELSUMME("0101"), 54.29, 1e-9);  // 0.29 + 40 + 14
    lv->LFORCESKIPUBUPOS = true;
    EXPECT_NEAR(lv->GETTITELSUMME("0101"), 40.29, 1e-9);  // without the sub-position
}

TEST_F(TitleSums, CollectionAddsSeeksAndBuildsHigherSums) {
    TITELSUMMEN sums;
    auto make = [](const char* oz, double gp) {
        auto s = std::make_shared<TITELSUMME>(oz, "");
        s->_XFGP = gp;
        s->_XFEP2 = gp / 10;
        return s;
    };
    EXPECT_TRUE(sums.ADDSUMME(make("0101", 100)));
    EXPECT_TRUE(sums.ADDSUMME(make("0102", 50)));
    EXPECT_TRUE(sums.ADDSUMME(make("02", 70)));
    EXPECT_FALSE(sums.ADDSUMME(make("0102", 5)));
    EXPECT_EQ(sums.IHOWMANY(), 3);
    EXPECT_EQ(sums.SEEKSUMME("02"), 3);
    EXPECT_EQ(sums.SEEKSUMME("01"), 0);
    EXPECT_DOUBLE_EQ(sums.GETSUMMEBYINDEX(2)->_XFGP, 50);

    // BUILDSUMME needs only the title table's seek text: an empty list will do.
    titles({});
    LVTITEL list(titleTable(), mask);
    auto t01 = sums.BUILDSUMME("01", "Titel 1", list);
    EXPECT_DOUBLE_EQ(t01->_XFGP, 150);
    EXPECT_DOUBLE_EQ(t01->_XFEP2, 15);
    EXPECT_EQ(t01->_XCDESCR, "Titel 1");
    EXPECT_EQ(sums.IHOWMANY(), 3);
    EXPECT_DOUBLE_EQ(sums.FGP(), 220);
    EXPECT_EQ(sums.BUILDSUMME("02", "", list), sums.GETSUMMEBYINDEX(3));
    EXPECT_DOUBLE_EQ(sums.BUILDSUMME("", "Gesamtsumme", list)->_XFGP, 220);
}

// Symbol swap rules: keys, replacement in place, lookup by exact key and the
// "some rule has a replacement" question.
#include <gtest/gtest.h>

#include "objects/oxiobject.h"
#include "symbols/oxsymswap.h"

namespace tamo::symbols {
namespace {

// Carries a lookup key in the two properties that GETSYMBOLSWAP matches against a rule's
// _XCSYMFROM and _XCSUBTYPEFROM.
objects::OXIOBJECT swapObject(const std::string& sym, const std::string& type) {
    objects::OXIOBJECT o;
    o.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    o.SETPROPVALUE(objects::OXI::KPROPSYMOZ, sym);
    o.SETPROPVALUE(objects::OXI::KPROPTYPE, type);
    return o;
}

// The rule starts from CLEAR, so it has unit scale and no replacement. Lists built from it
// therefore answer false to HASSYMBOLSWAP until a test sets _XOSYMTO.
OXSYMSWAPPTR swapRule(const std::string& sym, const std::string& type) {
    auto r = std::make_shared<OXSYMSWAP>();
    r->CLEAR();
    r->_XCSYMFROM = sym;
    r->_XCSUBTYPEFROM = type;
    return r;
}

TEST(SymbolSwap, ClearedRuleHasNoReplacementAndUnitScale) {
    OXSYMSWAP r;
    // These fields first get values other than the cleared ones, so the checks after CLEAR cannot
    // pass on leftovers of construction.
    r._XFSCALE = 3;
    r._XFROTATION = 45;
    r._XCLAYER = "L";
    r._XOSYMTO = std::make_shared<OXSLSYM>("00201010001", nullptr);
    EXPECT_EQ(r.GETSYMTOOZ(), "00201010001");
    r.CLEAR();
    EXPECT_EQ(r.GETSYMTOOZ(), "");
    EXPECT_EQ(r._XFSCALE, 1.0);
    EXPECT_EQ(r._XFROTATION, 0.0);
    EXPECT_EQ(r._XCLAYER, "");
    EXPECT_EQ(r._XCLAYERCOLOR, "");
}

TEST(SymbolSwap, InitGivesARuleWithoutValuesAndEmptyLists) {
    OXSYMSWAP r;
    r.CLEAR();
    r._XCSYMFROM = "A";
    r._XCLAYERCOLOR = "3";
    r._XOSYMTO = std::make_shared<OXSLSYM>("00201010001", nullptr);
    r.INIT();
    // INIT leaves the scale at 0 where CLEAR sets 1, so a rule that is to keep the symbol's size
    // needs CLEAR and not just INIT.
    EXPECT_EQ(r._XFSCALE, 0.0);
    EXPECT_EQ(r._XFROTATION, 0.0);
    EXPECT_EQ(r._XCSYMFROM, "");
    EXPECT_EQ(r._XCLAYERCOLOR, "");
    EXPECT_EQ(r.GETSYMTOOZ(), "");

    OXSYMSWAPMAN man;
    man.SAVESYBOLSWAP(swapRule("A", "T1"));
    man.APARAMETERS.push_back("SymSwap");
    man.INIT();
    EXPECT_TRUE(man.ASYMSWAPS().empty());
    EXPECT_TRUE(man.APARAMETERS.empty());
    EXPECT_FALSE(man.HASSYMBOLSWAP());
}

TEST(SymbolSwap, OneRulePerKeyInFirstOrderAndExactLookup) {
    OXSYMSWAPMAN man;
    man.SETUPLIST();
    EXPECT_FALSE(man.HASSYMBOLSWAP());
    // Four saves with two distinct keys leave two rules, ordered by the first time each key was
    // saved.
    for (const auto& [s, t] :
         std::vector<std::pair<std::string, std::string>>{{"A", "T1"}, {"A", "T1"}, {"A", "T1"}, {"A", "T2"}})
        man.SAVESYBOLSWAP(swapRule(s, t));
    ASSERT_EQ(man.ASYMSWAPS().size(), 2u);
    EXPECT_EQ(man.ASYMSWAPS()[0]->_XCSUBTYPEFROM, "T1");
    EXPECT_EQ(man.ASYMSWAPS()[1]->_XCSUBTYPEFROM, "T2");

    // Neither blanks nor letter case are evened out: "T1 " and "t1" both miss the stored "T1". An
    // empty type is no wildcard either.
    struct Case {
        const char *sym, *type;
        bool found;
    } cases[] = {{"A", "T1", true},  {"A", "T2", true},  {"A", "T1 ", false},
                 {"A", "t1", false}, {"B", "T1", false}, {"A", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(man.GETSYMBOLSWAP(swapObject(c.sym, c.type)) != nullptr, c.found) << c.sym << "/" << c.type;

    // A stored key keeps its place; the new rule object takes it.
    auto again = swapRule("A", "T1");
    man.SAVESYBOLSWAP(again);
    ASSERT_EQ(man.ASYMSWAPS().size(), 2u);
    // Comparing shared pointers checks identity: the list holds the caller's own object, not a
    // copy, which the changes through again below depend on.
    EXPECT_EQ(man.ASYMSWAPS()[0], again);
    man.SAVESYBOLSWAP(swapRule("C", "T1"));
    EXPECT_EQ(man.ASYMSWAPS().size(), 3u);
    EXPECT_EQ(man.ASYMSWAPS()[2]->_XCSYMFROM, "C");

    // A change through a kept reference is the list's change.
    EXPECT_FALSE(man.HASSYMBOLSWAP());
    again->_XOSYMTO = std::make_shared<OXSLSYM>("00202010001", nullptr);
    // The answer follows the rules' present state, with no further save needed after the change.
    EXPECT_TRUE(man.HASSYMBOLSWAP());
    again->_XOSYMTO = nullptr;
    EXPECT_FALSE(man.HASSYMBOLSWAP());
    man.SETUPLIST();
    EXPECT_TRUE(man.ASYMSWAPS().empty());
}

}  // namespace
}  // namespace tamo::symbols

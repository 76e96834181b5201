// The shipped hanger catalogue and the demo project's standard heights, read
// where and as the hanger dialogs read them.
#include "tools/mkmasterdata/builder.h"

#include "app/tests/lang_testenv.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "raceways/oxhangers.h"

using namespace lang_test;
using namespace tamo::raceways;

namespace {

// Builds the shipped master data into md before each test, so the tests read tables the builder
// wrote. The assertion in SetUp ends the set-up on a failed build, and the test body then does not
// run. With no symbol folder given, the symbols go to the builder's default.
class ShippedHangers : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string()));
    }
};

TEST_F(ShippedHangers, CatalogueWithGroupsThatFitAndStyles) {
    auto hangers = std::make_shared<OXHANGERS>();
    ASSERT_EQ(hangers->_XAHANGERLIST.size(), 9u);
    EXPECT_EQ(hangers->GETHANGERBYID(2)->_XCDESCR, "Seilabhängung");
    int cssHangers = 0, symbolHangers = 0;
    for (const auto& h : hangers->_XAHANGERLIST) {
        if (h->_XSITYPE == OXHANGERS::KHANGERTYPESYM) ++symbolHangers;
        if (h->_XSITYPE != OXHANGERS::KHANGERTYPECSSHANGER) continue;
        ++cssHangers;
        // Every raceway hanger can carry a bracket.
        bool fits = false;
        // Compatibility is asked of the bracket's group, with the hanger's group as argument. A
        // bracket whose group id finds no group counts as not fitting, and one match is enough.
        for (const auto& b : hangers->_XAHANGERLIST) {
            const auto g = hangers->GETGROUPBYID(b->_XIGROUP);
            fits = fits || (b->_XSITYPE == OXHANGERS::KHANGERTYPECSSBRACKET && g && g->ISCOMPATIBLE(h->_XIGROUP));
        }
        EXPECT_TRUE(fits) << h->_XCDESCR;
    }
    // Keeps the check above from passing on an empty catalogue. Of the 9 entries, 2 and 4 leave 3
    // of other types, among them the bracket the loop needs.
    EXPECT_EQ(cssHangers, 2);
    EXPECT_EQ(symbolHangers, 4);
    const OXHANGERSTYLES styles(hangers);
    ASSERT_EQ(styles._XASTYLES.size(), 3u);
    for (const auto& s : styles._XASTYLES)
        for (const auto& r : s._XAHANGERS) EXPECT_TRUE(r._XOHANGER) << s._XCDESCR;
}

// The heights in metres, in the US edition's project in decimal feet.
TEST_F(ShippedHangers, DemoProjectHasItsStandardHeights) {
    // The US heights are round figures, not exact conversions: 1.4 m is about 4.59 ft, yet 4.5 is
    // expected.
    struct Case {
        const char* edition;
        const char* parapet;
        const char* raceway;
        const char* switches;
    } cases[] = {{"DE", "Brüstung", "2.6", "1.4"}, {"UK", "Parapet", "2.6", "1.4"}, {"US", "Parapet", "8.5", "4.5"}};
    tamo::classification::OYOSYSTEMS systems((md / "OXHEIGHT.INI").string());
    ASSERT_EQ(systems.IHOWMANY(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        // A folder for each edition keeps one edition's OXHEIGHT.DBF out of the next one's check.
        // The system definition comes from md and serves all three.
        const stdfs::path project = md.parent_path() / (std::string("Demo") + c.edition);
        stdfs::create_directories(project);
        ASSERT_TRUE(tamo::masterdata::buildDemoProject(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata",
                                                       project.string(), c.edition));
        tamo::classification::OYOBS tree((project / "OXHEIGHT.DBF").string(), systems.GETOSYSTEMBYINDEX(1), false,
                                         true);
        ASSERT_EQ(tree.IHOWMANY(), 4);
        EXPECT_EQ(tree.SEEKOB("001")->_XCDESCR, c.parapet);
        EXPECT_EQ(tree.SEEKOB("004")->_XCSHORTCUT, c.raceway);
        EXPECT_EQ(tree.SEEKOB("002")->_XCSHORTCUT, c.switches);
    }
}

}  // namespace

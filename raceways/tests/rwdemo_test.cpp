// The demo installation's raceway catalogue, as the master-data tool writes
// it (cp1252, CR LF).
#include "platform/codepage/codepage.h"
#include "raceways/rwdata.h"
#include "raceways/rwprompt.h"
#include "raceways/tests/rwfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;

class DemoCatalogue : public RacewayEnv {
protected:
    std::string master() {
        const stdfs::path dir = folder_->path() / "METADATA";
        std::string text = testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) / "resources/masterdata/RACEWAY.INI");
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        testsupport::writeAll(dir / "RACEWAY.INI", cp::fromUtf8(crlf, cp::CodePage::CP1252));
        return dir.string();
    }
};

TEST_F(DemoCatalogue, OffersWhatTheRouterAndTheInsertionDialogsNeed) {
    const std::string dir = master();
    RWDATA data(dir);
    ASSERT_EQ(data._XASYSTEMS.size(), 2u);
    const auto& system = *data._XASYSTEMS[0];
    ASSERT_EQ(system.IHOWMANYPRODUCTS(), 2);
    const auto& rks = *system._XAPRODUCTS[0];
    EXPECT_EQ(rks._XICLASSID, RWDATA::KTYPETRAY);
    EXPECT_TRUE(rks._XLVARIABLESTRAIGHT);
    ASSERT_GE(rks.IHOWMANYVARIANTS(), 2);
    EXPECT_EQ(rks._XAVARIANTS[0]->_XFWIDTH, 100);  // millimetres
    EXPECT_EQ(rks.GETVARIANTINDEXBYWIDTH(200, "1", true), 2);

    // A bend, a reducer, a variable straight, an insertable fitting, a preset.
    const auto bend = data.GETFITTINGDEFBYTAG(rks._XAFITTINGS[0]->_XCTAG);
    ASSERT_TRUE(bend);
    EXPECT_EQ(rks._XAFITTINGS[0]->IFCFITTINGTYPE(), "BEND");
    const auto reducer = data.GETFITTINGDEFBYTAG(rks._XAFITTINGS[1]->_XCTAG + "_200_100");
    ASSERT_TRUE(reducer);
    EXPECT_TRUE(reducer->_XLREDUCER);
    EXPECT_EQ(reducer->_XCDESCR, "Reduzierstück");
    EXPECT_GT(rks.GETFIRSTVARIABLE(data), 0);
    RacewayList list(combo("CBFITTING"));
    // The device installation unit and the joint, which also builds.
    rks.INSERTABLEFITTINGS2LB(list, data);
    EXPECT_EQ(list.itemCount(), 3);
    rks.PRESETFITTINGS2LB(list, data);
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.fitting(2)->_XOFITTINGDEF->_XCTAG.rfind("JOIN_PSP_", 0), 0u);
    RacewayList reducers(combo("CBSIZE"));
    rks.REDUCERS2LB(reducers, *rks._XAVARIANTS[1]);
    EXPECT_EQ(reducers.itemCount(), rks.IHOWMANYVARIANTS() - 1);

    // A group whose type lists itself and a second type.
    const auto group = data.GETGROUPBYID(1);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->ISCOMPATIBLE(1));
    EXPECT_TRUE(group->ISCOMPATIBLE(2));
    // The trunking, sized as the trunking sizes name it, changes only its size.
    const auto& trunking = *data._XASYSTEMS[1];
    ASSERT_EQ(trunking.IHOWMANYPRODUCTS(), 1);
    const auto& brk = *trunking._XAPRODUCTS[0];
    EXPECT_EQ(brk._XICLASSID, RWDATA::KTYPETRUNK);
    ASSERT_EQ(brk.IHOWMANYVARIANTS(), 2);
    EXPECT_EQ(brk._XAVARIANTS[1]->_XFWIDTH, 110);
    const auto own = data.GETGROUPBYID(3);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->ISCOMPATIBLE(3));
    EXPECT_FALSE(own->ISCOMPATIBLE(1));
    EXPECT_FALSE(data.GETGROUPBYID(2));

    EXPECT_EQ(RWPREFS(dir)._XAPREFDESCRS.size(), 2u);
    RWPROMPT prompt(dir);
    EXPECT_EQ(prompt.GETSYSTEMDESCRBYID(1), "Kabelrinne RKS 60");
    EXPECT_EQ(prompt.GETPARTDESCRBYTAG("RED_1_200_100"), "Reduzierstück");
}

}  // namespace
}  // namespace tamo::raceways

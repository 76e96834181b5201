// The document manager's router and cable catalogue through the program's own links.
#include <gtest/gtest.h>

#include "cables/cablecataloguelinks.h"
#include "cables/oxcabledrums.h"
#include "cables/oxcmrouting.h"
#include "cables/oxkabelstamm.h"
#include "cables/tests/enginefixture.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"

namespace cables_test {
namespace {

using tamo::objects::OXI;

// Makes its own document manager the program's current one and installs the real links on it, so
// that the router and the catalogue come from the same factories the program uses.
class CatalogueLinks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Earlier links are dropped first, so that the tests see what installCableCatalogueLinks
        // sets up and not a remainder from elsewhere.
        tamo::objects::setDocManLinks(nullptr);
        tamo::objects::installDocManager(&manager_);
        tamo::cables::installCableCatalogueLinks();
    }
    void TearDown() override {
        // The documents are closed while the manager is still installed. The factories and the
        // drum data are set through free functions and would outlive this fixture, so they are put
        // back as well.
        manager_.CLOSEDOCS();
        tamo::objects::installDocManager(nullptr);
        tamo::objects::setRoutingModelFactory(nullptr);
        tamo::objects::setCableDataFactory(nullptr);
        tamo::cables::resetCableDrumData();
        EngineTest::TearDown();
    }
    // Stores one raceway with its two end points as "x,y,z" texts. It writes to the current
    // document, so OPENDOC must have succeeded before.
    void raceway(const std::string& handle, const std::string& from, const std::string& to, const std::string& length) {
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(OXI::KPROPCADCOORD1, from);
        o.SETPROPVALUE(OXI::KPROPCADCOORD2, to);
        o.SETPROPVALUE(OXI::KPROPCADLENGTH, length);
        ASSERT_TRUE(manager_._XODOC->SAVEOBJECT(o)) << handle;
    }
    tamo::objects::OXIDOCMANAGER manager_;
};

TEST_F(CatalogueLinks, RouterOfTheCurrentDrawing) {
    ASSERT_TRUE(manager_.OPENDOC(path("EG01")));
    raceway("R1", "0,0,0", "1000,0,0", "1000");
    raceway("R2", "1000,0,0", "2000,0,0", "1000");
    raceway("R3", "2000,0,0", "3000,0,0", "1000");
    raceway("R4", "1000,0,0", "1000,5000,0", "5000");
    auto* router = dynamic_cast<tamo::cables::OXCMROUTING*>(manager_.GETROUTINGOBJECT());
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->edges().size(), 4u);
    // Four raceways have eight ends, but R1, R2 and R4 meet at 1000,0,0 and R2 and R3 at 2000,0,0,
    // which leaves five points.
    EXPECT_EQ(router->nodeCount(), 5u);
    ASSERT_TRUE(router->FINDWAY("R1", "R3", {}));
    // R4 branches off on the way and does not belong to the result; both end raceways do.
    EXPECT_EQ(router->ARESULT(), (std::vector<std::string>{"R1", "R2", "R3"}));
    // Another drawing: a router of its own, empty.
    ASSERT_TRUE(manager_.OPENDOC(path("OG01")));
    auto* other = dynamic_cast<tamo::cables::OXCMROUTING*>(manager_.GETROUTINGOBJECT());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->edges().empty());
    // The handles are known to the first drawing's router, not to this one.
    EXPECT_FALSE(other->FINDWAY("R1", "R3", {}));
}

TEST_F(CatalogueLinks, CatalogueLoadedFromTheCableDirectory) {
    const std::string file = tamo::cables::OXKABELSTAMM::defaultTablePath();
    // The table's directory need not exist yet in the test's surroundings, and the file is created
    // inside it.
    sfs::create_directories(sfs::path(file).parent_path());
    {
        // The table is created for exclusive use, so the block ends its life before the catalogue
        // opens the file.
        dbf::Table t;
        ASSERT_TRUE(t.create(file,
                             {{"KABEL_NR", 'N', 5, 0},
                              {"KABEL_ART", 'C', 50, 0},
                              {"KABEL_DIM", 'C', 25, 0},
                              {"KG", 'N', 8, 1},
                              {"KWHJEM", 'N', 8, 3},
                              {"DRUM_MAX", 'N', 4, 0}},
                             dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("KABEL_NR", 4));
        EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
        EXPECT_TRUE(t.putNumber("DRUM_MAX", 500));
        EXPECT_TRUE(t.commit());
    }
    auto* catalogue = dynamic_cast<tamo::cables::OXKABELSTAMM*>(manager_.OCABLEMETADATA());
    ASSERT_NE(catalogue, nullptr);
    // One record makes one cable type with one dimension; its DRUM_MAX of 500 comes back below as
    // the largest drum size.
    ASSERT_EQ(catalogue->_XAKABELARTEN.size(), 1u);
    auto dim = catalogue->SEEKKABEL("NYM-J", "3x1,5");
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->_XFMAXDRUMSIZE, 500);
    EXPECT_EQ(manager_.OCABLEMETADATA(), catalogue);  // kept until reset
    // The drums read their maximum length from the same catalogue.
    const auto& drums = tamo::cables::cableDrumData();
    ASSERT_TRUE(drums.drumSize);
    EXPECT_EQ(drums.drumSize("NYM-J", "3x1,5"), std::optional<double>(500));
    // A dimension missing from the table gives no value instead of 0, which the drums treat
    // differently.
    EXPECT_EQ(drums.drumSize("NYM-J", "5x2,5"), std::nullopt);
    manager_.RESETCABLEDATA();
    // Checks just that a catalogue is there again. Comparing addresses would prove nothing, since
    // a new object may take the place of the old one.
    EXPECT_NE(manager_.OCABLEMETADATA(), nullptr);
}

}  // namespace
}  // namespace cables_test

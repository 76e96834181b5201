// Service 704 end to end: the simulated CAD side calls the automation server,
// the service table runs the document manager's room search, and the CAD side
// reads the answer from the exchange file.
#include "building/buildingstructure.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "objects/tests/docman_fixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

// The project synchronisation before each service is not under test here.
class QuietServices : public cadlink::DrawingServices {
public:
    bool SYNCPROJECT() override { return true; }
};

class Service704 : public testsupport::ProgramCadTest<DocManTest> {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        makeBuildingTable();
        ASSERT_NO_FATAL_FAILURE(startProgram("s704"));
        ole_->setDrawingServices(std::make_unique<QuietServices>());
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        cadlink::registerCadRoutines();
        // The building structure puts its outline search behind the document manager.
        building::installBuildingStructure();
    }
    void TearDown() override {
        building::uninstallBuildingStructure();
        stopProgram();
        DocManTest::TearDown();
    }
};

TEST_F(Service704, RoomUnderThePointThroughTheServiceTable) {
    ASSERT_TRUE(sim_->writeRequest("", {"5,5", "1"}));
    ASSERT_TRUE(sim_->serviceAndWait(704, 10000));
    auto answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"VISREGION", "", "010101", "Raum 1", "0.00", "0,0", "10,0",
                                                           "10,10", "0,10", "0,0"}));

    ASSERT_TRUE(sim_->writeRequest("", {"50,50", "1"}));
    ASSERT_TRUE(sim_->serviceAndWait(704, 10000));
    answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
}

}  // namespace

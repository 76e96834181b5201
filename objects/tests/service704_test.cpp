// Service 704 end to end: the simulated CAD side calls the automation server,
// the service table runs the document manager's room search, and the CAD side
// reads the answer from the exchange file.
#include "building/buildingstructure.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "objects/tests/docman_fixture.h"
#include "platform/automation/privatebus.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

// The project synchronisation before each service is not under test here.
class QuietServices : public cadlink::DrawingServices {
public:
    bool SYNCPROJECT() override { return true; }
};

class Service704 : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        makeBuildingTable();
        ASSERT_TRUE(bus_.running()) << bus_.error();
        static int n = 0;
        ++n;
        program_ = automation::Bus::connect(bus_.address(), "s704program" + std::to_string(n));
        cad_ = automation::Bus::connect(bus_.address(), "s704cad" + std::to_string(n));
        ole_ = std::make_unique<cadlink::TAMOCADOLE>("MVLT.INI", "LOCAL");
        app::setAppObject(ole_.get());
        ASSERT_TRUE(ole_->registerServer(program_));
        ole_->setDrawingServices(std::make_unique<QuietServices>());
        sim_ = std::make_unique<cadsim::CadSim>(cad_);
        ASSERT_TRUE(sim_->start());
        ole_->_XPTRCADWINDOW = sim_->windowId();
        cadlink::installDispatchTable(*ole_);
        cadlink::registerCadRoutines();
        // The building structure puts its outline search behind the document manager.
        building::installBuildingStructure();
    }
    void TearDown() override {
        building::uninstallBuildingStructure();
        sim_.reset();
        app::setAppObject(nullptr);
        ole_.reset();
        DocManTest::TearDown();
    }

    automation::PrivateBus bus_{false};
    automation::Bus program_, cad_;
    std::unique_ptr<cadlink::TAMOCADOLE> ole_;
    std::unique_ptr<cadsim::CadSim> sim_;
};

TEST_F(Service704, RoomUnderThePointThroughTheServiceTable) {
    ASSERT_TRUE(sim_->writeRequest("", {"5,5", "1"}));
    ASSERT_TRUE(sim_->serviceAndWait(704, 10000));
    auto answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_EQ(answer.parameters,
              (std::vector<std::string>{"VISREGION", "", "010101", "Raum 1", "0.00", "0,0", "10,0", "10,10", "0,10", "0,0"}));

    ASSERT_TRUE(sim_->writeRequest("", {"50,50", "1"}));
    ASSERT_TRUE(sim_->serviceAndWait(704, 10000));
    answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
}

}  // namespace

// The automation server as the CAD side calls it over the bus: settings it
// assigns and the answers of its methods.
#include "cadlink/tamocadole.h"

#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "cadlink/tests/cadlink_testenv.h"
#include "platform/automation/mvltole.h"
#include "platform/gui/application.h"
#include "testsupport/testsupport.h"

namespace tamo::cadlink {
namespace {

namespace m = automation::mvltole;

class OleServer : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        ASSERT_TRUE(bus_.running()) << bus_.error();
        cadlink_test::connectPair(bus_, "ole", program_, cad_);
        oldIni_ = app::iniDirectory();
        app::setIniDirectory(tmp_.path().string());
        ole_ = std::make_unique<TAMOCADOLE>("MVLT.INI", "LOCAL");
        ASSERT_TRUE(ole_->registerServer(program_));
    }
    void TearDown() override {
        ole_->unregisterServer();
        ole_.reset();
        app::setIniDirectory(oldIni_);
    }
    automation::Values call(const std::string& method, const automation::Values& args) {
        auto c = automation::callMethod(cad_, m::kService, m::kPath, m::kInterface, method, args);
        EXPECT_TRUE(c.wait(10000)) << method;
        EXPECT_FALSE(c.isError()) << method << ": " << c.errorText();
        return c.results();
    }

    testsupport::TempFolder tmp_{"tamo-oleserver"};
    automation::PrivateBus bus_{false};
    automation::Bus program_, cad_;
    std::unique_ptr<TAMOCADOLE> ole_;
    std::string oldIni_;
};

TEST_F(OleServer, TheCadSystemAssignedIsTheOneKept) {
    for (const std::int32_t system : {2, 0, 7}) {
        call("SetsiCADSystem", {system});
        EXPECT_EQ(ole_->SICADSYSTEM(), system);
    }
}

// A number rounded to the setup's two decimals; anything not wholly a number
// gets an empty answer.
TEST_F(OleServer, RoundAnswersOnlyForAWholeNumber) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"2.345", "2.35"}, {"-1.004", "-1"}, {"12", "12"}, {"", ""}, {"2.5x", ""}, {"x2", ""}, {" 3", ""}};
    for (const auto& c : cases) {
        const automation::Values out = call("Round", {std::string(c.in)});
        ASSERT_EQ(out.size(), 1u) << c.in;
        EXPECT_EQ(automation::toText(out[0]), c.out) << "'" << c.in << "'";
    }
}

}  // namespace
}  // namespace tamo::cadlink

// A new project gets the version and every subsystem's set-up step; one step
// that fails fails the set-up, and the others still run.
#include "data/newproject.h"

#include <string>
#include <vector>

#include "app/values/oyinifile.h"
#include "data/tests/projects_testenv.h"

using namespace tamo;
using namespace projects_test;

namespace {
class NewProject : public ProjectsEnv {
protected:
    void TearDown() override {
        // The steps are registered outside the fixture and hold references to the test's local
        // variables, so they must not outlive it.
        for (const char* name : {"first", "second"}) data::removeNewProjectStep(name);
        ProjectsEnv::TearDown();
    }
};
}  // namespace

TEST_F(NewProject, EveryStepRunsAndOneFailingFailsTheSetUp) {
    // The second pass registers the same names again without removing them. The list of exactly
    // two entries therefore also shows that a new step replaces the old one of that name.
    for (const bool secondSucceeds : {true, false}) {
        SCOPED_TRACE(secondSucceeds);
        const std::string dir = (projects / (secondSucceeds ? "P1" : "P2")).string();
        stdfs::create_directories(dir);
        std::vector<std::string> ran;
        data::addNewProjectStep("first", [&](const std::string& d) {
            ran.push_back("first " + d);
            return true;
        });
        data::addNewProjectStep("second", [&, secondSucceeds](const std::string& d) {
            ran.push_back("second " + d);
            return secondSucceeds;
        });
        EXPECT_EQ(data::SETUPNEWPROJECT(dir), secondSucceeds);
        EXPECT_EQ(ran, (std::vector<std::string>{"first " + dir, "second " + dir}));
        // Checked in both passes: the version is written even when a step fails.
        EXPECT_EQ(app::OYINIFILE((stdfs::path(dir) / "MVLT.INI").string()).GETSTRINGVALUE("Version", "Version"), "4.3");
    }
}

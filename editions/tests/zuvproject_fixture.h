#pragma once
// The temporary installation of the project tests for the ZUV project
// dialogs; it points TEMP into its folder, which goes with it: the tests
// after these get their own TEMP back.
#include <cstdlib>
#include <string>

#include "data/tests/projects_testenv.h"

namespace zuvproject_test {

class ZuvProjectsEnv : public projects_test::ProjectsEnv {
protected:
    void SetUp() override {
        const char* t = std::getenv("TEMP");
        hadTemp_ = t != nullptr;
        if (t) oldTemp_ = t;
        ProjectsEnv::SetUp();
    }
    void TearDown() override {
        ProjectsEnv::TearDown();
        if (hadTemp_)
            ::setenv("TEMP", oldTemp_.c_str(), 1);
        else
            ::unsetenv("TEMP");
    }

private:
    bool hadTemp_ = false;
    std::string oldTemp_;
};

}  // namespace zuvproject_test

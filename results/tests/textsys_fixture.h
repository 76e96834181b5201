#pragma once
// The installation of the project tests with a project "Demo", and a stub
// program that records the arguments it was started with.
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/tests/projects_testenv.h"
#include "platform/codepage/codepage.h"
#include "testsupport/testsupport.h"

namespace textsys_test {

namespace stdfs = std::filesystem;
using Lines = std::vector<std::string>;

class TextSysEnv : public projects_test::ProjectsEnv {
protected:
    void SetUp() override {
        ProjectsEnv::SetUp();
        proj = projects / "Demo";
        stdfs::create_directories(proj);
        tamo::app::setCurrentProjectDirectory(proj.string());
        // The program setting holds at most 79 characters: stubs get a short path.
        std::string pattern = "/tmp/tsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        bin = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        stdfs::remove_all(bin, ec);
        ProjectsEnv::TearDown();
    }

    // A program that writes its arguments, one a line, into `record`.
    std::string recordingProgram(const std::string& name, const std::string& record) {
        std::string stub = (bin / name).string();
        projects_test::writeAll(stub, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                                          tamo::testsupport::shellWord(record + ".tmp") + "\nmv " +
                                          tamo::testsupport::shellWord(record + ".tmp") + " " +
                                          tamo::testsupport::shellWord(record) + "\n");
        stdfs::permissions(stub, stdfs::perms::owner_all);
        return stub;
    }
    // The arguments the stub recorded, once it has run (the start does not wait for it).
    static Lines recorded(const std::string& record) {
        for (int i = 0; i < 500 && !stdfs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return tamo::cp::splitLines(projects_test::readAll(record));
    }

    stdfs::path proj, bin;
};

}  // namespace textsys_test

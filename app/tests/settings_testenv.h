/*
 * Builds the fixture's folders, points TEMP at one of them and sets the process-wide values to a
 * known state; teardown resets those values again and then restores TEMP. Since all of this is
 * shared by the whole process, tests using the fixture must not run on parallel threads.
 */
#pragma once
// A temporary installation for the settings tests: INI directory, exchange
// folder and project folders under one temporary folder, and every
// program-wide value reset before and after each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/settingslinks.h"
#include "common/numtext.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace settings_test {

namespace stdfs = std::filesystem;

using tamo::testsupport::readAll;
using tamo::testsupport::writeAll;

class SettingsEnv : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("tamo-settings");
        root = folder_->path();
        ini = root / "ini";
        temp = root / "temp";
        stdfs::create_directories(ini);
        stdfs::create_directories(temp);
        // Copied into a string because the pointer from getenv may no longer be valid after the
        // setenv below.
        oldTemp_ = std::getenv("TEMP") ? std::getenv("TEMP") : "";
        hadTemp_ = std::getenv("TEMP") != nullptr;
        setenv("TEMP", temp.c_str(), 1);
        // Comes after ini is assigned, since resetValues passes that path on.
        resetValues();
    }
    void TearDown() override {
        resetValues();
        // An unset TEMP is told apart from an empty one, so it is removed again rather than left
        // as "".
        if (hadTemp_)
            setenv("TEMP", oldTemp_.c_str(), 1);
        else
            unsetenv("TEMP");
        folder_.reset();
    }
    void resetValues() {
        using namespace tamo::app;
        setIniDirectory(ini.string());
        setUserPrefDirectory("");
        setCurrentProjectDirectory(kUndefinedProject);
        setAppObject(nullptr);
        setWorkspaceSetup(nullptr);
        setUsMetricSwitch(false);
        setDmsDatabaseDirectory("");
        setRememberedDisplayPath("");
        setCommandLine("tamocad");
        setSettingsLinks(nullptr);
        tamo::num::setSeparators('.', 0);
        tamo::profile::clearCache();
    }
    // A project folder, made the current project.
    stdfs::path openProject(const std::string& name) {
        // The name must be relative: joining an absolute path would discard root. Calling again
        // with the same name reuses the folder.
        stdfs::path p = root / name;
        stdfs::create_directories(p);
        tamo::app::setCurrentProjectDirectory(p.string());
        return p;
    }

    stdfs::path root, ini, temp;

private:
    std::optional<tamo::testsupport::TempFolder> folder_;
    std::string oldTemp_;
    bool hadTemp_ = false;
};

}  // namespace settings_test

/*
 * Gives gtest cases a fresh folder tree and a known application state. SetUp creates the folders
 * and the startup INI, clears the process-wide values, and then creates, runs and registers the
 * settings object. TearDown goes the other way: it unregisters the object, destroys it, returns to
 * the saved working directory and gives up the temporary folder last. A fixture that overrides
 * SetUp must call this one first, because the path members and setup are empty until it has run.
 */
#pragma once
// A temporary installation for the workstation, lock and project tests: INI
// directory with "MVLT.INI", master-data directory, exchange folder and a
// project root, with the settings object set up over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "data/oyrltc.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace projects_test {

namespace stdfs = std::filesystem;

using tamo::testsupport::readAll;
using tamo::testsupport::writeAll;

class ProjectsEnv : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::dbf::setDeletedHidden(true);
        tamo::dbf::setAnsi(true);
        folder_.emplace("tamo-projects");
        root = folder_->path();
        ini = root / "ini";
        temp = root / "temp";
        master = root / "data" / "METADATA";
        projects = root / "PROJEKTE";
        for (const auto& d : {ini, temp, master, projects}) stdfs::create_directories(d);
        oldCwd_ = stdfs::current_path();
        ::setenv("TEMP", temp.c_str(), 1);
        // DATA names the parent of METADATA, so it matches the folder held in master. The file has
        // to exist before SETUP() runs below.
        writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nBIN=" + (root / "bin").string() +
                                                "\r\nDATA=" + (root / "data").string() + "\r\n");
        resetValues();
        setup = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "NET");
        tamo::app::setIniDirectory(ini.string());
        setup->SETUP();
        tamo::app::setAppObject(setup.get());
    }
    void TearDown() override {
        tamo::data::setProgramRltc(nullptr);
        // The application holds the raw pointer from setup.get(), so it is withdrawn before the
        // object is destroyed.
        tamo::app::setAppObject(nullptr);
        setup.reset();
        resetValues();
        tamo::gui::test::reset();
        std::error_code ec;
        stdfs::current_path(oldCwd_, ec);
        folder_.reset();
    }
    void resetValues() {
        using namespace tamo::app;
        setIniDirectory(ini.string());
        setUserPrefDirectory("");
        setCurrentProjectDirectory(kUndefinedProject);
        // A derived fixture may have registered a mapping it owns. Clearing the pointer here,
        // during TearDown, comes before that fixture's members are destroyed.
        setPathMapping(nullptr);
        setZuvEditionSwitch(false);
        setSettingsLinks(nullptr);
        tamo::profile::clearCache();
    }
    stdfs::path mainIni() const { return ini / "MVLT.INI"; }
    void setIni(const std::string& section, const std::string& key, const std::string& value) {
        EXPECT_TRUE(tamo::profile::writeString(mainIni(), section, key, value));
    }
    std::string getIni(const std::string& section, const std::string& key) {
        return tamo::profile::getString(mainIni(), section, key, "<none>");
    }

    stdfs::path root, ini, temp, master, projects;
    std::unique_ptr<tamo::app::OYSETUP> setup;

private:
    std::optional<tamo::testsupport::TempFolder> folder_;
    stdfs::path oldCwd_;
};

}  // namespace projects_test

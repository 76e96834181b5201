#pragma once
// The program and the CAD side of a test on a D-Bus of its own: the
// application object serving the automation calls and the CAD simulator
// making them. A fixture derives from ProgramCadTest<its base>, calls the
// steps it needs from SetUp (each in ASSERT_NO_FATAL_FAILURE, since a step
// that fails ends only itself) and stopProgram() from TearDown.
// InstalledProgramCadTest adds an installation in a fresh folder.
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "platform/automation/bus.h"
#include "platform/automation/privatebus.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tamo::testsupport {

// Connection names must be unique in the process, across all fixtures.
inline int nextConnectionNumber() {
    static int n = 0;
    return ++n;
}

// How the CAD side starts.
struct CadStart {
    // The program knows the CAD window before the CAD side first calls it.
    bool windowKnown = false;
    // The services of the program's dispatch table.
    bool dispatchTable = true;
};

template <class Base = ::testing::Test>
class ProgramCadTest : public Base {
protected:
    // Connects the program's and the CAD side's end to the test's bus as
    // "<name>program<n>" and "<name>cad<n>".
    void connect(const std::string& name) {
        ASSERT_TRUE(bus_.running()) << bus_.error();
        const std::string n = std::to_string(nextConnectionNumber());
        program_ = automation::Bus::connect(bus_.address(), name + "program" + n);
        cad_ = automation::Bus::connect(bus_.address(), name + "cad" + n);
    }

    // The application object (settings file MVLT.INI, directories of
    // `mode`: "LOCAL" or "NET") becomes the program's. Making it points the
    // INI directory at the program folder; stopProgram() puts back both.
    void makeProgram(const std::string& mode = "LOCAL") {
        if (!ole_) {
            oldAppObject_ = app::appObject();
            oldIniDir_ = app::iniDirectory();
        }
        ole_ = std::make_unique<cadlink::TAMOCADOLE>("MVLT.INI", mode);
        app::setAppObject(ole_.get());
    }

    // connect() and makeProgram().
    void startProgram(const std::string& name, const std::string& mode = "LOCAL") {
        ASSERT_NO_FATAL_FAILURE(connect(name));
        makeProgram(mode);
    }

    // Reads the settings: those of the program from `iniDir`, the data
    // directory from the start-up file in the exchange folder, which names
    // `dataDir` and the further directories given.
    void readSettings(const std::filesystem::path& iniDir, const std::filesystem::path& dataDir,
                      const std::vector<std::pair<std::string, std::filesystem::path>>& more = {}) {
        app::setIniDirectory(iniDir.string());
        const std::string startup = app::OYSETUP::startupFile();
        EXPECT_TRUE(profile::writeString(startup, ole_->directorySection(), "DATA", dataDir.string()));
        for (const auto& [key, dir] : more)
            EXPECT_TRUE(profile::writeString(startup, ole_->directorySection(), key, dir.string()));
        ole_->SETUP();
    }

    // Serves the application object on the bus and starts the CAD side.
    void startCad(CadStart how = {}) {
        ASSERT_TRUE(ole_->registerServer(program_));
        sim_ = std::make_unique<cadsim::CadSim>(cad_);
        ASSERT_TRUE(sim_->start());
        if (how.windowKnown) ole_->_XPTRCADWINDOW = sim_->windowId();
        if (how.dispatchTable) cadlink::installDispatchTable(*ole_);
    }

    // Ends the CAD side and the application object; the application object
    // and the INI directory from before come back. Safe after a set-up that
    // stopped half-way.
    void stopProgram() {
        sim_.reset();
        if (!ole_) return;
        app::setAppObject(oldAppObject_);
        ole_.reset();
        app::setIniDirectory(oldIniDir_);
    }

    automation::PrivateBus bus_{false};
    automation::Bus program_, cad_;
    std::unique_ptr<cadlink::TAMOCADOLE> ole_;
    std::unique_ptr<cadsim::CadSim> sim_;

private:
    app::OYSETUP* oldAppObject_ = nullptr;
    std::string oldIniDir_;
};

// A program installed in a fresh folder `dir_` named after the test: its
// settings in the folder, the exchange folder temp (TEMP points at it), the
// data below data (master data in data/METADATA) and the project proj.
class InstalledProgramCadTest : public ProgramCadTest<> {
protected:
    // The installation with the further folders given, the interface in
    // test mode, deleted records hidden and the program started on the
    // installation's settings; `startup` names further directories of the
    // start-up file, as folders of the installation.
    void install(const std::string& name, std::initializer_list<const char*> folders = {},
                 std::initializer_list<std::pair<const char*, const char*>> startup = {}) {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        dbf::setDeletedHidden(true);
        folder_.emplace(name);
        dir_ = folder_->path();
        for (const char* d : {"temp", "data/METADATA", "proj"}) std::filesystem::create_directories(dir_ / d);
        for (const char* d : folders) std::filesystem::create_directories(dir_ / d);
        if (const char* t = std::getenv("TEMP")) oldTemp_ = t;
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(startProgram(name));
        app::setCurrentProjectDirectory(project());
        std::vector<std::pair<std::string, std::filesystem::path>> more;
        for (const auto& [key, folder] : startup) more.emplace_back(key, dir_ / folder);
        readSettings(dir_, dir_ / "data", more);
    }

    // Undoes install(): the program stopped, no project open, the interface
    // reset, TEMP back and the folder removed.
    void uninstall() {
        stopProgram();
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        gui::test::reset();
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
        folder_.reset();
    }

    std::string master() const { return (dir_ / "data/METADATA").string(); }
    std::string project() const { return (dir_ / "proj").string(); }

    std::filesystem::path dir_;

private:
    std::optional<TempFolder> folder_;
    std::optional<std::string> oldTemp_;
};

}  // namespace tamo::testsupport

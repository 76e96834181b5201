#pragma once
// The circuit-line and clash-envelope dialog tests: a settings object over a
// private master-data folder, the defaults store in memory (recording what
// was written), and a dialog opened as the CAD side opens it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "raceways/racewaydefaults.h"
#include "raceways/tests/rwfixture.h"

namespace raceway_test {

class CircuitMemoryDefaults : public tamo::raceways::RacewayDefaults {
public:
    tamo::Value GETDEFAULT(const std::string& key, const tamo::Value& def) override {
        auto it = values.find(key);
        return it != values.end() ? it->second : def;
    }
    bool SETDEFAULT(const std::string& key, const tamo::Value& value) override {
        values[key] = value;
        written.push_back(key);
        return true;
    }
    std::map<std::string, tamo::Value> values;
    std::vector<std::string> written;
};

class CadFormTest : public RacewayEnv {
protected:
    void SetUp() override {
        RacewayEnv::SetUp();
        const stdfs::path data = folder_->path() / "data";
        master_ = data / "METADATA";
        stdfs::create_directories(master_);
        tamo::testsupport::writeAll(temp_ / "MVLT_STARTUP.INI",
                                    "[US_DIRECTORY_LOCAL]\r\nDATA=" + data.string() + "\r\n");
        oldIni_ = tamo::app::iniDirectory();
        setup_ = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        tamo::app::setIniDirectory(folder_->path().string());
        ASSERT_EQ(setup_->CINIFILE(), (folder_->path() / "MVLT.INI").string());
        setup_->CLICENSE("US");
        setup_->SETUP();
        setup_->_XLUS = false;
        tamo::app::setAppObject(setup_.get());
        tamo::raceways::setRacewayDefaults(&defaults_);
        dialog();  // the application object of the GUI
    }
    void TearDown() override {
        tamo::raceways::setRacewayDefaults(nullptr);
        tamo::app::setAppObject(nullptr);
        setup_.reset();
        tamo::app::setIniDirectory(oldIni_);
        RacewayEnv::TearDown();
    }

    // The dialog as service 806 or 811 creates it: called by CAD, no parameters.
    template <class D>
    std::unique_ptr<D> open() {
        EXPECT_TRUE(tamo::app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
        return std::make_unique<D>(nullptr, true);
    }
    std::string stored(const std::string& key) const {
        auto it = defaults_.values.find(key);
        if (it == defaults_.values.end()) return "-";
        // Numbers show with a "#".
        return it->second.isNumber() ? "#" + std::to_string(static_cast<int>(it->second.number()))
                                     : it->second.textOr();
    }
    static void set(tamo::gui::Dialog& d, const std::string& name, const std::string& text) {
        d.get<tamo::gui::Edit>(name).setText(text);
    }
    static std::string text(tamo::gui::Dialog& d, const std::string& name) { return d.control(name)->caption(); }
    static std::string error(tamo::gui::Dialog& d) { return d.control("ERRMSG")->caption(); }
    static void png(tamo::gui::Dialog& d, const std::string& name) {
        const std::string file = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(file).parent_path());
        EXPECT_TRUE(d.savePng(file));
    }

    CircuitMemoryDefaults defaults_;
    stdfs::path master_;
    std::unique_ptr<tamo::app::OYSETUP> setup_;
    std::string oldIni_;
};

}  // namespace raceway_test

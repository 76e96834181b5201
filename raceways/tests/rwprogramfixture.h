#pragma once
// What the raceway dialog tests share: a defaults store in memory, the
// probes of a headless dialog's controls, and the program set up around a
// master-data folder (setup object, project folder, engine, catalogue).
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "raceways/oxtrdbdatagen.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/racewaydefaults.h"
#include "raceways/rwdata.h"
#include "raceways/tests/rwfixture.h"

namespace raceway_test {

// The user's defaults in memory. With keepRead a default read for the first
// time is stored as well, as the project's store does.
class RwMemoryDefaults : public tamo::raceways::RacewayDefaults {
public:
    explicit RwMemoryDefaults(bool keepRead = false) : keepRead_(keepRead) {}
    tamo::Value GETDEFAULT(const std::string& key, const tamo::Value& def) override {
        auto it = values.find(key);
        if (it != values.end()) return it->second;
        if (keepRead_) values[key] = def;
        return def;
    }
    bool SETDEFAULT(const std::string& key, const tamo::Value& value) override {
        values[key] = value;
        return true;
    }
    std::map<std::string, tamo::Value> values;

private:
    bool keepRead_;
};

// The CAD side's object file with one picked raceway part (half widths);
// with a fitting type where one is given.
inline void writePickedRaceway(const std::string& type, const std::string& product, const std::string& half,
                               const std::string& fitting = {}) {
    namespace objects = tamo::objects;
    namespace cp = tamo::cp;
    auto o = std::make_shared<objects::OXIOBJECT>();
    o->SETUPOBJECT("oxITr").SETUPPROPS();
    o->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, "1A");
    o->SETPROPVALUE(102, type);
    o->SETPROPVALUE(432, product);
    o->SETPROPVALUE(103, half);
    o->SETPROPVALUE(104, half);
    if (!fitting.empty()) o->SETPROPVALUE(440, fitting);
    ASSERT_TRUE(tamo::fs::writeFileAtomic(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB),
                                          cp::fromUtf8(o->IPCBLOCK(), cp::CodePage::CP1252)));
}

// Probes of a headless dialog's controls.
class RwDialogEnv : public RacewayEnv {
protected:
    static std::string text(tamo::gui::Dialog& d, const std::string& name) { return d.control(name)->caption(); }
    static bool enabled(tamo::gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static bool visible(tamo::gui::Dialog& d, const std::string& name) { return d.control(name)->isVisible(); }
    // The entries of a combo box, joined by "|".
    static std::string items(tamo::gui::Dialog& d, const std::string& name) {
        auto& c = d.get<tamo::gui::ComboBox>(name);
        std::string out;
        for (int n = 1; n <= c.itemCount(); ++n) out += (n > 1 ? "|" : "") + c.itemText(n);
        return out;
    }
    static std::string selected(tamo::gui::Dialog& d, const std::string& name) {
        return d.get<tamo::gui::ComboBox>(name).currentText();
    }
    // The fitting side buttons left, right, both: pressed ("x") or not ("-"),
    // enabled ("e") or not ("d").
    static std::string orientation(tamo::gui::Dialog& d) {
        std::string out;
        for (const char* rb : {"RBFITTINGLEFT", "RBFITTINGRIGHT", "RBFITTINGLEFTRIGHT"})
            out += std::string(d.get<tamo::gui::Button>(rb).isChecked() ? "x" : "-") + (enabled(d, rb) ? "e" : "d");
        return out;
    }
    // The dialog's picture for a look at it.
    static void png(tamo::gui::Dialog& d, const std::string& name) {
        const std::string file = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(file).parent_path());
        EXPECT_TRUE(d.savePng(file));
    }
};

// The program around a master-data folder "data/METADATA" holding the
// catalogue text and the generator settings: a project folder, the setup
// object (German edition), the user's defaults and a fresh engine.
class RwProgramEnv : public RwDialogEnv {
protected:
    void setUpProgram(const std::string& catalogue, const std::string& generatorSettings,
                      tamo::raceways::RacewayDefaults* defaults) {
        const stdfs::path data = folder_->path() / "data";
        master_ = data / "METADATA";
        project_ = folder_->path() / "PROJECT";
        stdfs::create_directories(project_);
        tamo::testsupport::writeAll(master_ / "RACEWAY.INI", catalogue);
        tamo::testsupport::writeAll(master_ / "CSSGEN.INI", generatorSettings);
        tamo::testsupport::writeAll(temp_ / "MVLT_STARTUP.INI",
                                    "[US_DIRECTORY_LOCAL]\r\nDATA=" + data.string() + "\r\n");
        oldIni_ = tamo::app::iniDirectory();
        oldProject_ = tamo::app::currentProjectDirectory();
        setup_ = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        tamo::app::setIniDirectory(folder_->path().string());
        ASSERT_EQ(setup_->CINIFILE(), (folder_->path() / "MVLT.INI").string());
        setup_->CLICENSE("US");
        setup_->SETUP();
        setup_->_XLUS = false;
        tamo::app::setAppObject(setup_.get());
        tamo::app::setCurrentProjectDirectory(project_.string());
        if (defaults) tamo::raceways::setRacewayDefaults(defaults);
        dialog();  // the application object of the GUI
        tamo::raceways::DESTROYRWENGINEOBJECT();
    }
    // The device table the device database generator writes from a parts
    // list, and the catalogue over it.
    void loadCatalogue(const stdfs::path& parts) {
        {
            tamo::raceways::OXTRDBDATAGEN gen(tamo::raceways::RwEngineFolders{master_.string(), {}, {}, {}, false});
            ASSERT_TRUE(gen.IMPORTFROMCSV(parts.string()));
            ASSERT_TRUE(gen._XASKIPPEDLINES.empty());
        }
        catalogue_ = std::make_unique<tamo::raceways::RWDATA>(master_.string());
    }
    void tearDownProgram() {
        tamo::raceways::DESTROYRWENGINEOBJECT();
        tamo::raceways::setRacewayDefaults(nullptr);
        tamo::app::setCurrentProjectDirectory(oldProject_);
        tamo::app::setAppObject(nullptr);
        setup_.reset();
        tamo::app::setIniDirectory(oldIni_);
    }

    stdfs::path master_, project_;
    std::unique_ptr<tamo::app::OYSETUP> setup_;
    std::unique_ptr<tamo::raceways::RWDATA> catalogue_;
    std::string oldIni_, oldProject_;
};

}  // namespace raceway_test

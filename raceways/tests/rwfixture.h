#pragma once
// The raceway tests: the fixture catalogue, a private exchange folder and a
// headless dialog with the list controls the fillers write into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace raceway_test {

namespace stdfs = std::filesystem;

inline std::string fixtureFolder() { return TAMO_FIXTURES_DIR; }

class RacewayEnv : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<tamo::testsupport::TempFolder>("raceways");
        temp_ = folder_->path() / "temp";
        stdfs::create_directories(temp_);
        hadTemp_ = std::getenv("TEMP") != nullptr;
        if (hadTemp_) oldTemp_ = std::getenv("TEMP");
        setenv("TEMP", temp_.c_str(), 1);
        tamo::profile::clearCache();
    }
    void TearDown() override {
        dlg_.reset();
        tamo::gui::test::reset();
        if (hadTemp_)
            setenv("TEMP", oldTemp_.c_str(), 1);
        else
            unsetenv("TEMP");
        tamo::profile::clearCache();
        folder_.reset();
    }

    // A master-data folder holding the fixture catalogue whose [Settings]
    // line "LocalCache=0" is replaced by `settings`.
    std::string masterWith(const std::string& name, const std::string& settings = "LocalCache=0\n") {
        const stdfs::path dir = folder_->path() / name;
        std::string text = tamo::testsupport::readAll(stdfs::path(fixtureFolder()) / "RACEWAY.INI");
        const auto at = text.find("LocalCache=0\n");
        if (at != std::string::npos) text.replace(at, 13, settings);
        tamo::testsupport::writeAll(dir / "RACEWAY.INI", text);
        return dir.string();
    }

    tamo::gui::Dialog& dialog() {
        if (!dlg_) {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            tamo::gui::ensureApplication();
            tamo::gui::test::reset();
            static bool registered = false;
            if (!registered) {
                registered = true;
                tamo::gui::registerDialogResource(
                    tamo::gui::parseDialogResource("DIALOG RWTESTWIN 0 0 220 160 \"Trassen\"\n"
                                                   "FONT \"MS Sans Serif\" 8\n"
                                                   "100 COMBOLIST CBSYSTEM \"\" 2 2 100 60\n"
                                                   "101 COMBOLIST CBPRODUCT \"\" 2 16 100 60\n"
                                                   "102 COMBOLIST CBSIZE \"\" 2 30 100 60\n"
                                                   "103 COMBOLIST CBFITTING \"\" 2 44 100 60\n"
                                                   "104 LISTBOX LBFITTING \"\" 110 2 100 60\n"
                                                   "105 LISTVIEW LVPREFS \"\" 2 70 216 80\n",
                                                   "RWTESTWIN.dlg"));
            }
            dlg_ = std::make_unique<tamo::gui::Dialog>(nullptr, "RWTESTWIN");
        }
        return *dlg_;
    }
    tamo::gui::ComboBox& combo(const std::string& name) { return dialog().get<tamo::gui::ComboBox>(name); }

    std::unique_ptr<tamo::testsupport::TempFolder> folder_;
    stdfs::path temp_;

private:
    std::unique_ptr<tamo::gui::Dialog> dlg_;
    std::string oldTemp_;
    bool hadTemp_ = false;
};

// The current drawing as the program has it: a document manager holding the
// drawing's object database (path without extension), installed while it
// lives. The refresh before objects go back to the CAD side is left out:
// it needs the building structure, which these tests do not set up.
class RwDrawing : public tamo::objects::OXIDOCMANAGER {
public:
    explicit RwDrawing(const stdfs::path& drawing) : drawing_(drawing.string()) {
        EXPECT_TRUE(OPENDOC(drawing_));
        tamo::objects::installDocManager(this);
    }
    void beginRefresh() override {}
    void refreshForCad(tamo::objects::OXIOBJECT&, const std::vector<std::string>&) override {}
    const std::string& drawing() const { return drawing_; }

private:
    std::string drawing_;
};

}  // namespace raceway_test

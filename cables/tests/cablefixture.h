/*
 * Gives a test a temporary project folder with a file of four ordering systems and builds item
 * trees from them in memory. The project directory, number separators and leading-zero setting
 * hold for the whole process, so the set-up replaces or notes them and the tear-down puts them
 * back. Derived fixtures call this set-up before their own and this tear-down after it.
 */
#pragma once
// Temporary project folder, an ordering-system file and in-memory item trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace cables_test {

namespace sfs = std::filesystem;
using namespace tamo;

// The code is given without the system's own, which tree puts in front.
struct Item {
    std::string oz, descr, shortcut{}, macro{};
};

class CableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a platform already chosen in the environment. It has to be set
        // before the application is created, which is when Qt reads it.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        gui::ensureApplication();
        gui::test::reset();
        folder_.emplace("cables");
        dir_ = folder_->path();
        // Noted before the next line replaces it, for TearDown.
        oldProject_ = app::currentProjectDirectory();
        app::setCurrentProjectDirectory(dir_.string());
        classification::setOzLead0(false);
        oldDec_ = num::decimalSeparator();
        oldThou_ = num::thousandsSeparator();
        std::ofstream(dir_ / "RISERS.INI", std::ios::binary)
            << "[OSYSTEMDEF]\r\nHowMany=4\r\n"
               "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Kabel\r\n"
               "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\nDescr=Leer\r\n"
               "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=11\r\nDescr=Leer\r\n"
               "[OSYSTEM4]\r\nOZ=004\r\nLevels=3\r\nOZMask=112233\r\nDescr=Steigetrassen\r\n"
               "LEVEL1Descr=Geschoss\r\nLEVEL2Descr=Schacht\r\nLEVEL3Descr=Trasse\r\n";
        systems_ = std::make_unique<classification::OYOSYSTEMS>((dir_ / "RISERS.INI").string());
    }
    void TearDown() override {
        num::setSeparators(oldDec_, oldThou_);
        app::setCurrentProjectDirectory(oldProject_);
        classification::resetOzLead0();
        gui::test::reset();
        // The folder goes last, once the project directory no longer points into it.
        folder_.reset();
    }

    // A tree of system n without a table, holding the items.
    std::shared_ptr<classification::OYOBS> tree(int n, const std::vector<Item>& items) const {
        // The items share this system object with the tree, and its code is the prefix of each
        // item code.
        auto system = systems_->GETOSYSTEMBYINDEX(n);
        auto obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        for (const auto& i : items) {
            auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + i.oz, i.descr, i.shortcut,
                                                             i.macro);
            // A refused item is reported with its code and the rest are still inserted.
            EXPECT_TRUE(obs->INSERTOB(ob, true, false)) << i.oz;
        }
        return obs;
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::optional<testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::string oldProject_;
    char oldDec_ = '.', oldThou_ = 0;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
};

}  // namespace cables_test

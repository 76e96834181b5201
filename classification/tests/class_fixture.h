/*
 * Gives the tests a temporary project folder, a GUI without a screen and helpers that write item
 * tables and definition files into that folder. SetUp points the program-wide project directory at
 * it, and TearDown puts the old directory back before the folder goes. BuildingTreeTest extends
 * SetUp in a fixed order: the base part must come first, since writing OYOS.INI needs dir_, and
 * the system pointer is then fetched from the loaded systems. The tree helpers build their items
 * on that pointer.
 */
#pragma once
// Temporary folders, definition files and item tables built by the tests.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/ozmaske.h"
#include "data/tablechecks.h"
#include "objects/dialogs/classobjectlinks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace classif_test {

namespace sfs = std::filesystem;

struct Rec {
    std::string oz, descr, shortcut, macro, data;
};

class ClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a platform already set in the environment, so a run on a real
        // screen stays possible. Qt reads the variable when the application is created, so it is
        // set first.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        folder_.emplace("classif");
        dir_ = folder_->path();
        oldProject_ = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(dir_.string());
        // Setting the switch here keeps the tests from reading KX.INI. TearDown forgets it again.
        tamo::classification::setOzLead0(false);
        tamo::dbf::setDeletedHidden(true);
        // The trees' data object and attribute set and the explorer's item editors, as at start-up.
        tamo::objects::installClassificationObjectLinks();
    }
    void TearDown() override {
        tamo::app::setCurrentProjectDirectory(oldProject_);
        tamo::classification::resetOzLead0();
        tamo::gui::test::reset();
        folder_.reset();
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return path(name);
    }

    // An item table holding the records in this physical order.
    std::string makeTable(const std::string& name, const std::vector<Rec>& recs) const {
        std::string file = path(name);
        // CHECKKXOBS must come before the open, which expects the table to be there. EXPECT is
        // used because ASSERT does not compile in a function that returns a value, so a failed
        // step does not end the loop.
        EXPECT_TRUE(tamo::data::CHECKKXOBS(file));
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(file, tamo::dbf::Share::Exclusive));
        for (const auto& r : recs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putString("SHORTCUT", r.shortcut));
            EXPECT_TRUE(t.putString("MACRO", r.macro));
            EXPECT_TRUE(t.putMemo("DATA", r.data));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        return file;
    }

    // The live records of a table in physical order: full OZ and description.
    static std::vector<std::pair<std::string, std::string>> records(const std::string& file) {
        std::vector<std::pair<std::string, std::string>> out;
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(file, tamo::dbf::Share::Shared));
        // Record numbers start at 1, and deleted records are passed over by hand.
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            if (t.deleted()) continue;
            out.emplace_back(t.getString("OZ", true), t.getString("DESCR", true));
        }
        return out;
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::string oldProject_;
};

// A building system of three levels (mask 112233, OZ 001) and item lists
// built of it: OZ below the system, description and shortcut.
class BuildingTreeTest : public ClassTest {
protected:
    using OYOBS = tamo::classification::OYOBS;
    using OYOB = tamo::classification::OYOB;
    using OYOSYSTEMS = tamo::classification::OYOSYSTEMS;
    using OYOSYSTEMPTR = tamo::classification::OYOSYSTEMPTR;

    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile(
            "OYOS.INI",
            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"));
        // The index counts from 1 and here means the section [OSYSTEM1].
        system_ = systems_->GETOSYSTEMBYINDEX(1);
    }
    std::unique_ptr<OYOBS> tree(const std::vector<std::array<const char*, 3>>& items) const {
        auto t = std::make_unique<OYOBS>("", system_);
        // Items are given without the system number: "0102" is stored as "0010102", which is level
        // 2 of the mask 112233.
        for (const auto& [oz, descr, shortcut] : items)
            t->_XAOBLIST.push_back(std::make_shared<OYOB>(system_, std::string("001") + oz, descr, shortcut));
        return t;
    }
    std::unique_ptr<OYOBS> treeWithoutShortcuts(const std::vector<std::array<const char*, 2>>& items) const {
        std::vector<std::array<const char*, 3>> withShortcuts;
        withShortcuts.reserve(items.size());
        for (const auto& [oz, descr] : items) withShortcuts.push_back({oz, descr, ""});
        return tree(withShortcuts);
    }
    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
};

}  // namespace classif_test

#pragma once
// Temporary folders, definition files and item tables built by the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/appvalues.h"
#include "classification/oyob.h"
#include "classification/ozmaske.h"
#include "data/tablechecks.h"
#include "objects/classobjectlinks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

namespace classif_test {

namespace sfs = std::filesystem;

struct Rec {
    std::string oz, descr, shortcut, macro, data;
};

class ClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        dir_ = sfs::temp_directory_path() /
               ("classif-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sfs::remove_all(dir_);
        sfs::create_directories(dir_);
        oldProject_ = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(dir_.string());
        tamo::tender::setOzLead0(false);
        tamo::dbf::setDeletedHidden(true);
        // The trees' data object and attribute set and the explorer's item editors, as at start-up.
        tamo::objects::installClassificationObjectLinks();
    }
    void TearDown() override {
        tamo::app::setCurrentProjectDirectory(oldProject_);
        tamo::tender::resetOzLead0();
        tamo::gui::test::reset();
        sfs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return path(name);
    }

    // An item table holding the records in this physical order.
    std::string makeTable(const std::string& name, const std::vector<Rec>& recs) const {
        const std::string file = path(name);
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
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            if (t.deleted()) continue;
            out.emplace_back(t.getString("OZ", true), t.getString("DESCR", true));
        }
        return out;
    }

    sfs::path dir_;
    std::string oldProject_;
};

}  // namespace classif_test

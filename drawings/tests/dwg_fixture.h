/*
 * Gives the drawing-manager tests a temporary project of their own and the helpers to fill it.
 * DwgTest makes that project the current one, writes the group definition and creates the drawing
 * list and the group table. A test then seeds records through addRows(), calls man(), which builds
 * the manager over tree() on first use, and compares the table through rows(). Seeding comes
 * before man(), because writeRows() opens the list exclusively.
 */
#pragma once
// A project folder per test with its drawing list and drawing-group tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "classification/oyobs.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/dwgman.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace dwg_test {

namespace sfs = std::filesystem;

// Groups: 01 (IN default), 0102, 02, 03 (SO default), 05.
inline const char* kDwgmanIni =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Zeichnungsgruppen\r\n"
    "APPDATACOUNT=5\r\n"
    "APPDATA1KEY=IN_GROUP\r\nAPPDATA1VAL=01\r\n"
    "APPDATA2KEY=SO_GROUP\r\nAPPDATA2VAL=03\r\n"
    "APPDATA3KEY=1P_GROUP\r\nAPPDATA3VAL=02\r\n"
    "APPDATA4KEY=3P_GROUP\r\nAPPDATA4VAL=02\r\n"
    "APPDATA5KEY=ENABLECHECKINCHECKOUT\r\nAPPDATA5VAL=0\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\nDescr=Partner\r\n";

// One drawing-list record for writeRows(). The fields from fname on may be left out and are then
// stored empty; IST and VON are not offered and are stored as 1.
struct Row {
    std::string art;
    int nr = 0;
    std::string oz;
    std::string fname{};
    std::string title{};
    std::string nri{}, nre{};
};

// Rows written straight into a project's drawing list (no engine open); the
// index is dropped so the next open builds it anew.
inline void writeRows(const std::string& projDir, const std::vector<Row>& rows) {
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open(projDir + "/PLAN_LIS.DBF", tamo::dbf::Share::Exclusive));
    for (const auto& r : rows) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ART", r.art));
        EXPECT_TRUE(t.putNumber("NR", r.nr));
        EXPECT_TRUE(t.putString("OZ", r.oz));
        EXPECT_TRUE(t.putString("FNAME", r.fname));
        EXPECT_TRUE(t.putString("ZVDESCR", r.title));
        EXPECT_TRUE(t.putString("ZVNRI", r.nri));
        EXPECT_TRUE(t.putString("ZVNRE", r.nre));
        EXPECT_TRUE(t.putNumber("IST", 1));
        EXPECT_TRUE(t.putNumber("VON", 1));
        EXPECT_TRUE(t.commit());
    }
    // Closed before the index is removed, so that this table no longer has a hand on the files.
    t.close();
    sfs::remove(projDir + "/PLAN_LIS.NTX");
}

class DwgTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        folder_.emplace("dwg");
        dir_ = folder_->path();
        sfs::create_directories(dir_ / "proj");
        sfs::create_directories(dir_ / "temp");
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        // The project folder is a program-wide setting; the former value is kept here and put back
        // by TearDown.
        oldProject_ = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(proj());
        tamo::dbf::setDeletedHidden(true);
        // The settings class reads the release's copy of the definition.
        std::ofstream(dir_ / "DWGMAN.INI.R4.3", std::ios::binary) << kDwgmanIni;
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(proj()));
        // Brings the fresh list to the wanted layout, so that writeRows() finds the columns it
        // fills.
        tamo::data::CHECKDBFSTRUCTURE(proj() + "/PLAN_LIS.DBF", tamo::data::layouts::planLisWanted());
        makeGroups({"01", "0102", "02", "03", "05"});
    }
    void TearDown() override {
        // The manager holds a pointer to the tree, so it has to go first; both go before folder_
        // deletes the tables they work on.
        man_.reset();
        tree_.reset();
        tamo::app::setCurrentProjectDirectory(oldProject_);
        tamo::gui::test::reset();
        folder_.reset();
    }

    std::string proj() const { return (dir_ / "proj").string(); }

    // Replaces the whole group table. SetUp has already called it once, so a test that wants other
    // groups calls it again before tree() is first used.
    void makeGroups(const std::vector<std::string>& ozs) {
        const std::string file = proj() + "/DWGMAN.DBF";
        sfs::remove(file);
        ASSERT_TRUE(tamo::data::CHECKKXOBS(file));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(file, tamo::dbf::Share::Exclusive));
        for (const auto& oz : ozs) {
            EXPECT_TRUE(t.appendBlank());
            // The system's OZ goes in front: "0102" is stored as "0010102", that is system 001,
            // group 01, subgroup 02 by the mask 1122.
            EXPECT_TRUE(t.putString("OZ", "001" + oz));
            EXPECT_TRUE(t.putString("DESCR", "Gruppe " + oz));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }

    tamo::classification::OYOBS& tree() {
        // Built on first use, so a test can still change the group table up to then.
        if (!tree_) {
            tamo::classification::OYOSYSTEMS systems((dir_ / "DWGMAN.INI").string());
            tree_ = std::make_unique<tamo::classification::OYOBS>(proj() + "/DWGMAN.DBF", systems.GETOSYSTEMBYINDEX(1));
        }
        return *tree_;
    }
    // The flag counts on the first call alone; later calls return the manager already built,
    // whatever they pass.
    tamo::drawings::DWGMAN& man(bool noRepair = true) {
        if (!man_) man_ = std::make_unique<tamo::drawings::DWGMAN>(&tree(), noRepair);
        return *man_;
    }

    void addRows(const std::vector<Row>& rows) { writeRows(proj(), rows); }

    // Logical name and OZ of every visible row, in record order.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(proj() + "/PLAN_LIS.DBF", tamo::dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back(tamo::drawings::GETLOGICALDWGNAME(t) + "@" + t.getString("OZ", true));
        return out;
    }

    void touch(const std::string& name) { std::ofstream(dir_ / "proj" / name) << "x"; }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::string oldProject_;
    std::unique_ptr<tamo::classification::OYOBS> tree_;
    std::unique_ptr<tamo::drawings::DWGMAN> man_;
};

}  // namespace dwg_test

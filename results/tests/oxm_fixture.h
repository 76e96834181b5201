/*
 * Gives derived tests a project "Demo" with a filled drawing list and a report table of one row.
 * The steps of SetUp depend on each other: the base provides the folders, the project folder is
 * created and made current, and CHECK_PLAN_LIS has to succeed before writePlanRows can open the
 * list. Tests reach the project through proj and file(), and call twoWorkstations themselves when
 * they need drawing locks.
 */
#pragma once
// A project with a drawing list and the report table in the master data,
// over the temporary installation of the project tests.
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "data/oxreports.h"
#include "data/oyrltc.h"
#include "data/tablechecks.h"
#include "data/tests/projects_testenv.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace oxm_test {

using projects_test::ProjectsEnv;
using projects_test::stdfs::path;
namespace stdfs = projects_test::stdfs;

// With an empty fname the drawing goes by kind and number, as in IN-0001; the row IN 3 with KELLER
// is found through KELLER.TDB.
struct PlanRow {
    std::string art;
    int nr = 0;
    std::string fname{};
};

class OxmEnv : public ProjectsEnv {
protected:
    void SetUp() override {
        ProjectsEnv::SetUp();
        proj = projects / "Demo";
        stdfs::create_directories(proj);
        tamo::app::setCurrentProjectDirectory(proj.string());
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(proj.string()));
        writePlanRows(proj, {{"IN", 1}, {"IN", 2}, {"1P", 1}, {"3P", 7}, {"IN", 3, "KELLER"}});
        writeReports(master / "OXREPS.DBF");
    }

    // Drawing locks between this workstation "A" and a second one "B", whose
    // ini folder is answered; a held lock is waited for 200 ms.
    path twoWorkstations() {
        setIni("RLTC", "IsActive", "1");
        setIni("Login", "StationID", "A");
        path iniB = root / "iniB";
        tamo::testsupport::writeAll(iniB / "MVLT.INI", "[Login]\r\nStationID=B\r\n[RLTC]\r\nIsActive=1\r\n");
        // Values already read from the ini files are dropped, so the next reads see the ones just
        // written.
        tamo::profile::clearCache();
        tamo::data::OYRLTC::setLockPatience(200);
        { tamo::data::OYRLTC first(master.string()); }
        return iniB;
    }

    static void writePlanRows(const path& dir, const std::vector<PlanRow>& rows) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((dir / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Exclusive));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", r.art));
            EXPECT_TRUE(t.putNumber("NR", r.nr));
            EXPECT_TRUE(t.putString("FNAME", r.fname));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The index was made before these rows were added and would not contain them. The table is
        // closed first, and removing an absent file does no harm.
        stdfs::remove(dir / "PLAN_LIS.NTX");
    }

    static void writeReports(const path& file) {
        tamo::dbf::Structure s;
        // Taken from the program's own layout, so the test table follows it when fields change.
        for (const auto& f : tamo::data::reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(file.string(), s));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("RID", 601));
        EXPECT_TRUE(t.putNumber("RGROUP", 6));
        EXPECT_TRUE(t.putString("RDESCR", "Stückliste"));
        EXPECT_TRUE(t.putString("GTYPES", "1"));
        EXPECT_TRUE(t.commit());
        t.close();
    }

    std::string file(const std::string& name) const { return (proj / name).string(); }

    path proj;
};

}  // namespace oxm_test

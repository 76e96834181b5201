/*
 * Builds a fresh project folder and its master data for each test, on top of the language test
 * environment, which supplies the setup object and the base folders. Most files are no real tables
 * or drawings but a short text with their own name, enough to check that a file was carried over
 * unchanged. Tables whose records matter are real ones: the revision list and the two symbol
 * tables, written by ozTable() and read back by ozsOf(). SetUp() opens the project before filling
 * it, then installs the document manager, and TearDown() withdraws that manager before the base
 * environment goes.
 */
#pragma once
// A small project with its master data as the package export packs it: the
// project files of every group, two tender revisions, settings files with
// release suffixes, the symbol folders and one symbol library ("002").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/lang_testenv.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

namespace tpx_test {

namespace xfs = std::filesystem;
using namespace tamo;
using testsupport::readAll;
using testsupport::writeAll;

// Each name stands for one file per revision. With the revisions 1 and 2, makeProject() turns
// these 12 names into 24 files, named by KXDBNAME().
inline const char* const kTpxRevisionTables[] = {"KXLVTITEL.DBF", "KXLVPOS.DBF", "KXLVPOS.DBT",  "KXNACHL.DBF",
                                                 "KXMA.DBF",      "KXMA.DBT",    "KXOB1OB3.DBF", "KXOBS.DBF",
                                                 "KXOBS.DBT",     "OXRLDWG.DBF", "OXRLDATA.DBF", "OXRLDATA.DBT"};

class TpxProjectEnv : public lang_test::LangEnv {
protected:
    void SetUp() override {
        // Comes first, since everything below uses the setup object and folders that the base
        // prepares.
        LangEnv::SetUp();
        setup->CBUILDINFO("4.3 Build 17");
        // Appends to the existing text, so the settings written by the base environment stay in
        // force.
        writeAll(ini / "MVLT.INI", readAll(ini / "MVLT.INI") + "[Login]\r\nStationID=WS-TPX\r\n");
        dbf::setDeletedHidden(true);
        project = openProject("PROJ");
        ASSERT_TRUE(setup->_XODEFAULTS->TPXSET(project.string()));
        makeProject();
        makeMasterData();
        objects::installDocManager(&docs_);
        // Makes 002 the project's current symbol library, the one that makeMasterData() fills with
        // files of several kinds.
        writeAll(project / "MVLT.INI", "[SymLib]\r\nCurrent=002\r\n");
    }
    void TearDown() override {
        // The manager is a member of this fixture, so the global pointer has to be cleared before
        // the fixture is destroyed.
        objects::installDocManager(nullptr);
        LangEnv::TearDown();
    }

    // The text holds the bare file name without its folder, so files of the same name in two
    // folders have equal bytes. Where a test must tell them apart, one needs a text of its own.
    static void put(const xfs::path& file) { writeAll(file, "bytes of " + file.filename().string()); }

    // A table with an OZ and a memo field, holding these OZs.
    static void ozTable(const xfs::path& file, const std::vector<std::string>& ozs) {
        dbf::Table t;
        // A failed ASSERT leaves only this helper: the failure is recorded, but the caller carries
        // on.
        ASSERT_TRUE(t.create(file.string(), {{"OZ", 'C', 20, 0}, {"NOTE", 'M', 10, 0}}));
        for (const std::string& oz : ozs) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ", oz));
            ASSERT_TRUE(t.putMemo("NOTE", "note " + oz));
            ASSERT_TRUE(t.commit());
        }
    }
    static std::vector<std::string> ozsOf(const xfs::path& file) {
        std::vector<std::string> out;
        dbf::Table t;
        // A table that cannot be opened gives one entry with the reason, so a comparison fails
        // with a readable text and is not mistaken for an empty table.
        if (!t.open(file.string(), dbf::Share::Shared)) return {"cannot open " + file.string()};
        // Goes by record number, starting at 1, and leaves out deleted records itself, whatever
        // the setting for hiding them.
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted()) out.push_back(t.getString("OZ", true));
        return out;
    }

    void revisions(const std::vector<int>& ids) {
        const std::string table = (project / "KXREVS.DBF").string();
        // The old table goes first, so that afterwards it holds exactly the given ids, in the
        // given order.
        xfs::remove(table);
        ASSERT_TRUE(tender::CHECK_KXREVS(table));
        dbf::Table t;
        ASSERT_TRUE(t.open(table, dbf::Share::Exclusive));
        for (int id : ids) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putNumber("REVID", id));
            ASSERT_TRUE(t.commit());
        }
    }

    void makeProject() {
        for (const char* f :
             {"A.DWG",          "A.TDB",          "A.DBT",          "A.MAS",        "B.DWG",        "PLAN_LIS.DBF",
              "PLAN_LIS.DBT",   "DWGMAN.DBF",     "DWGMAN.DBT",     "KXSET.DBF",    "KXSET.DBT",    "CMDATA.DBF",
              "CMDATA.DBT",     "CMSTRUCT.DBF",   "CMSTRUCT.DBT",   "CMLINKS.DBF",  "CMLINKS.DBT",  "OXOBS.DBF",
              "OXOBS.DBT",      "ADR.DBF",        "ADR.DBT",        "AOK.DBF",      "AOK.DBT",      "UVDATA1P.DBF",
              "UVDATA1P.DBT",   "UVSTRUCT1P.DBF", "UVSTRUCT1P.DBT", "UVDATA3P.DBF", "UVDATA3P.DBT", "UVSTRUCT3P.DBF",
              "UVSTRUCT3P.DBT", "KABLINK.DBF",    "X.TQF",          "KXTDATA.DBF",  "KXTDATA.DBT",  "KXTSTRUCT.DBF",
              "KXTSTRUCT.DBT",  "KX.INI",         "A.DGN",          "NOTES.TXT",    ".hidden",      "SUB/INNER.TXT"})
            put(project / f);
        revisions({1, 2});
        // Filled in only if creating the table left no memo file, because a real one must not be
        // overwritten with plain text.
        if (!xfs::exists(project / "KXREVS.DBT")) put(project / "KXREVS.DBT");
        for (int rev : {1, 2})
            for (const char* t : kTpxRevisionTables) put(project / tender::KXDBNAME(rev, t));
        // The building settings have a project copy; the others come from the master data.
        writeAll(project / "OXI.INI.R4.3", "[Project]\r\nCopy=1\r\n");
    }

    void makeMasterData() {
        // Settings files with a release suffix have it in the master data too.
        for (const char* f : {"DWGMAN.INI.R4.3", "OXCM.INI.R4.3", "OXVS.INI.R4.3", "OXI.INI.R4.3", "OYOS.INI",
                              "OXADR.INI", "OXAOK.INI", "AUTOADR.INI", "AUTOAOK.INI", "OXV.INI.R4.3", "OXDIAG.INI",
                              "OXATTS.DBF", "OXVDATA.DBF", "OXETS2.DBF", "OXETS2.DBT", "CABLE.DBF", "OXSL.INI"})
            put(md / f);
        put(xfs::path(setup->C1P()) / "S1.DWG");
        put(xfs::path(setup->C1P()) / "SUB" / "S2.DWG");
        put(xfs::path(setup->C3P()) / "T1.DWG");
        // The entries spread over several leading groups: 002 here, and 002001 and 002002 in the
        // next table, belong to the current library's number, while the others start with 001 or
        // 003.
        ozTable(md / "OXSLGR.DBF", {"001001", "001002", "001002001", "001003", "002", "003001"});
        ozTable(md / "OXSL.DBF", {"001001", "002001", "003001", "002002"});
        const xfs::path lib = xfs::path(setup->CILIB()) / "002";
        for (const char* f : {"Z.DBT", "Y.DBF", "S.BMP", "S.SLD", "S.DWG", "README.TXT"}) put(lib / f);
        // A second library with a single file, which shows whether only the current one was taken.
        put(xfs::path(setup->CILIB()) / "001" / "OTHER.DWG");
    }

    xfs::path project;
    objects::OXIDOCMANAGER docs_;
};

}  // namespace tpx_test

/*
 * Gives each test a library made from scratch, so that tests can change tables and files freely.
 * SetUp lets the base prepare the folders and then fills the master folder: the settings files are
 * copied, and the tables are written record by record from tab-separated text and indexed by OZ. A
 * test then calls load() to open the result, which therefore has to come after SetUp.
 */
#pragma once
// A whole symbol library in the test's folder, built from the readable
// fixture in tests/fixtures/library: OXSL.INI, UDA.INI, OXSLGR.DBF with its
// index and OXSL.DBF with its index.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/tables/oopendbf.h"
#include "classification/oyob.h"
#include "common/numtext.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "symbols/oxsl.h"
#include "symbols/tests/symfixture.h"

namespace tamo::symbols::testing {

// Skips empty lines and those starting with #. Short rows are filled up to 16 fields, so callers
// can read f[14] even where the line ends earlier.
inline std::vector<std::vector<std::string>> fixtureRows(const std::string& name) {
    std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/symbols/tests/fixtures/library/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '\t')) {
            // A backslash and n written in the text become a real CR LF, which lets a memo of
            // several lines sit in one row. The replacement holds no backslash, so the search
            // comes to an end.
            for (std::size_t at; (at = f.find("\\n")) != std::string::npos;) f.replace(at, 2, "\r\n");
            fields.push_back(f);
        }
        while (fields.size() < 16) fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

class LibraryTest : public SymbolTest {
protected:
    void SetUp() override {
        SymbolTest::SetUp();
        buildLibrary(settings_.master);
    }

    static void copyFixture(const std::string& name, const std::string& to) {
        // Overwriting lets buildLibrary run again on a folder that is already filled.
        std::filesystem::copy_file(std::string(TAMO_SOURCE_DIR) + "/symbols/tests/fixtures/library/" + name, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The trees, the symbol table and the settings files into a folder.
    void buildLibrary(const std::string& dir) {
        copyFixture("OXSL.INI", dir + "/OXSL.INI");
        copyFixture("UDA.INI", dir + "/UDA.INI");
        buildTrees(dir + "/OXSLGR.DBF", fixtureRows("oxslgr.tsv"));
        app::OXDBSERVER t;
        ASSERT_TRUE(t.create(dir + "/OXSL.DBF", OXSLSYMS::newTableStructure()));
        for (const auto& f : fixtureRows("oxsl.tsv")) {
            OXSLSYM s(f[0], mask_);
            s._XCDESCR = f[1];
            s._XCDWG = f[2];
            s._XSIINSMODE = static_cast<std::int16_t>(std::atoi(f[3].c_str()));
            double* sizes[] = {&s._XFSX, &s._XFSY, &s._XFLX, &s._XFLY, &s._XFVX, &s._XFVY};
            // Fields 4 to 9 go in the order of the array, so f[4] is _XFSX and f[9] is _XFVY.
            for (int i = 0; i < 6; ++i) *sizes[i] = tamo::num::leadingNumber(f[4 + i]);
            s._XCBKFAMILY = f[10];
            s._XCBKPART = f[11];
            s._XC2DELEVATION = f[12];
            s._XITAGSTYLE = std::atoi(f[13].c_str());
            s._XIIFCCLASS = std::atoi(f[14].c_str());
            // The blank record comes first, as SAVE2DB writes into the table's current record.
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(s.SAVE2DB(t));
            ASSERT_TRUE(t.commit());
        }
        ASSERT_TRUE(t.createIndex(dir + "/OXSL.IX1", "OZ"));
        t.close();
    }

    // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
    static void buildTrees(const std::string& file, const std::vector<std::vector<std::string>>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create(file, data::layouts::itemTable()));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r[0]));
            EXPECT_TRUE(t.putString("DESCR", r[1]));
            EXPECT_TRUE(t.putString("SHORTCUT", r[2]));
            EXPECT_TRUE(t.putString("MACRO", r[3]));
            EXPECT_TRUE(t.putMemo("DATA", r[4]));
            ASSERT_TRUE(t.commit());
        }
        ASSERT_TRUE(t.createIndex(classification::itemIndexFile(file), "OZ"));
        t.close();
    }

    std::unique_ptr<OXSL> load() {
        auto lib = std::make_unique<OXSL>();
        EXPECT_EQ(lib->_XSIRC, 0);
        return lib;
    }

    std::string startupFile() const { return folder_.file("MVLT_STARTUP.INI"); }
};

}  // namespace tamo::symbols::testing

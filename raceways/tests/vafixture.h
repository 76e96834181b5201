/*
 * Gives each test its own ITYPES.DBF path and swaps process-wide settings for objects the fixture
 * owns. SetUp registers the application object and the in-memory defaults globally, and TearDown
 * withdraws both before they are destroyed. Tests fill the table with writeTable, let the code
 * under test change it, and compare the text lines from records. SetUp creates only the folder, so
 * a test can also start without a table.
 */
#pragma once
// Installation-method tests: a project folder, an application object (the
// edition flags) and the raceway defaults in memory.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "raceways/racewaydefaults.h"
#include "raceways/tests/rwfixture.h"

namespace va_test {

namespace stdfs = std::filesystem;

class VaMemoryDefaults : public tamo::raceways::RacewayDefaults {
public:
    tamo::Value GETDEFAULT(const std::string& key, const tamo::Value& def) override {
        // A lookup with find leaves the map unchanged, so reading a missing key does not create
        // it. A stored value wins over the caller's default even when it is empty.
        auto it = values.find(key);
        return it != values.end() ? it->second : def;
    }
    bool SETDEFAULT(const std::string& key, const tamo::Value& value) override {
        values[key] = value;
        return true;
    }
    // Public, so that a test can preset defaults or inspect what was stored.
    std::map<std::string, tamo::Value> values;
};

class VaEnv : public raceway_test::RacewayEnv {
protected:
    void SetUp() override {
        RacewayEnv::SetUp();
        project_ = folder_->path() / "PROJECT";
        stdfs::create_directories(project_);
        // Must be read before the OYSETUP constructor runs, because that changes the directory;
        // TearDown puts this value back.
        oldIni_ = tamo::app::iniDirectory();
        setup_ = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        tamo::app::setIniDirectory(folder_->path().string());
        ASSERT_EQ(setup_->CINIFILE(), (folder_->path() / "MVLT.INI").string());
        // Both edition flags start off; a test that needs one sets it on setup_.
        setup_->_XLUS = false;
        setup_->_XLUK = false;
        tamo::app::setAppObject(setup_.get());
        tamo::raceways::setRacewayDefaults(&defaults_);
        dialog();
    }
    void TearDown() override {
        // The global pointers are cleared first: resetting setup_ earlier would leave the
        // application pointing at a destroyed object.
        tamo::raceways::setRacewayDefaults(nullptr);
        tamo::app::setAppObject(nullptr);
        setup_.reset();
        tamo::app::setIniDirectory(oldIni_);
        RacewayEnv::TearDown();
    }
    std::string table() const { return (project_ / "ITYPES.DBF").string(); }
    // A table of these rows {code, description, uses height, height}.
    struct Row {
        std::string code, descr;
        bool use = false;
        double height = 0;
    };
    // A failed ASSERT leaves only this helper, not the calling test. HEIGHT is six characters wide
    // with two decimals, so 999.99 is the largest height that fits.
    void writeTable(const std::vector<Row>& rows) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(
            table(),
            {{"VACODE", 'C', 3, 0}, {"VADESCR", 'C', 35, 0}, {"USEHEIGHT", 'L', 1, 0}, {"HEIGHT", 'N', 6, 2}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("VACODE", r.code));
            EXPECT_TRUE(t.putString("VADESCR", r.descr));
            EXPECT_TRUE(t.putLogical("USEHEIGHT", r.use));
            EXPECT_TRUE(t.putNumber("HEIGHT", r.height));
            ASSERT_TRUE(t.commit());
        }
    }
    // The table's records in record order, "code|descr|T/F|height", deleted ones left out.
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        tamo::dbf::Table t;
        // A table that cannot be opened gives one marker line, which keeps it apart from an empty
        // table with no lines.
        if (!t.open(table(), tamo::dbf::Share::Shared)) return {"(cannot open)"};
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            out.push_back(t.getString("VACODE", true) + "|" + t.getString("VADESCR", true) + "|" +
                          (t.getLogical("USEHEIGHT") ? "T" : "F") + "|" + heightText(t.getNumber("HEIGHT")));
        }
        return out;
    }
    // Two decimals as in the HEIGHT field: 2.5 reads "2.50".
    static std::string heightText(double h) { return fmt::format("{:.2f}", h); }
    static std::string png(tamo::gui::Dialog& d, const std::string& name) {
        std::string file = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(file).parent_path());
        // A failed save marks the test as failed, but the path is still returned.
        EXPECT_TRUE(d.savePng(file));
        return file;
    }

    stdfs::path project_;
    VaMemoryDefaults defaults_;
    std::unique_ptr<tamo::app::OYSETUP> setup_;
    std::string oldIni_;
};

}  // namespace va_test

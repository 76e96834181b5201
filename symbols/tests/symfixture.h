/*
 * Gives each symbol test a temporary folder with a data and a symbol directory and points the
 * symbol settings at it. SetUp prepares the simulated GUI, creates both directories and registers
 * settings_; TearDown withdraws the registration while the fixture's members still exist. A test
 * usually calls makeTable, which writes records to OXSL.DBF, and then open, which builds an
 * OXSLSYMS under those settings; touch and exists place and look for files below SYMLIBS.
 * FakeSettings keeps the defaults in a plain map, so a test can preset and read them directly.
 */
#pragma once
// A symbol library folder of our own per test: settings that point into it,
// a defaults store in memory, and helpers to build "OXSL.DBF".
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classification/oyosystem.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"
#include "testsupport/testsupport.h"

namespace tamo::symbols::testing {

class FakeSettings : public SymbolSettings {
public:
    std::string master, symbols;
    std::optional<std::string> managed;
    std::map<std::string, Value> defaults;
    std::string masterDataDirectory() override { return master; }
    std::string libraryDataDirectory() override { return master; }
    std::string symbolFileDirectory() override { return symbols; }
    std::optional<std::string> managedSymbolFolder() override { return managed; }
    std::optional<std::string> managedLibraryNumber() override { return managedLibrary; }
    std::string seedDirectory() override { return seed; }
    std::optional<std::string> managedLibrary;
    std::string seed;
    Value GETDEFAULT(const std::string& key, const Value& def) override {
        // A key that was not stored yields the caller's default. It is looked up with find, so
        // reading does not enter the key into the map.
        auto it = defaults.find(key);
        return it == defaults.end() ? def : it->second;
    }
    bool SETDEFAULT(const std::string& key, const Value& value) override {
        defaults[key] = value;
        return true;
    }
};

// One record: OZ, DESCR, DWG and the size text SX.
struct Rec {
    std::string oz, descr, dwg, sx;
};

class SymbolTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        dbf::setDeletedHidden(true);
        ::setenv("TEMP", folder_.path().c_str(), 1);
        settings_.master = folder_.file("METADATA");
        settings_.symbols = folder_.file("SYMLIBS");
        std::filesystem::create_directories(settings_.master);
        std::filesystem::create_directories(settings_.symbols);
        // Only the address is handed over, so settings_ has to outlive the registration.
        setSymbolSettings(&settings_);
    }
    void TearDown() override {
        setSymbolSettings(nullptr);
        setSymbolDialogLinks(nullptr);
        gui::test::reset();
    }

    std::string table() const { return settings_.master + "/OXSL.DBF"; }

    // A table of the program's own layout, or `structure` when given.
    void makeTable(const std::vector<Rec>& recs, dbf::Structure structure = {}) {
        // An empty structure counts as "not given", so a table without fields cannot be requested
        // here.
        if (structure.empty()) structure = OXSLSYMS::newTableStructure();
        dbf::Table t;
        // ASSERT leaves this helper at the first failure, while EXPECT goes on to the next field;
        // each record is committed before the next one is appended.
        ASSERT_TRUE(t.create(table(), structure));
        for (const auto& r : recs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("SX", r.sx));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }

    std::unique_ptr<OXSLSYMS> open() {
        auto syms = std::make_unique<OXSLSYMS>(mask_, true);
        // EXPECT and not ASSERT, because ASSERT macros need a function that returns void.
        EXPECT_EQ(syms->_XSIRC, 0);
        return syms;
    }

    // Symbol numbers of a group in list (record) order.
    static std::vector<int> numbers(OXSLSYMS& syms, const std::string& group) {
        std::vector<int> out;
        // Nothing is sorted here, so a test can check the positions SYMS2ARRAY delivers.
        for (const auto& s : syms.SYMS2ARRAY(group)) out.push_back(s->_XSINR);
        return out;
    }

    void touch(const std::string& lib, const std::string& name) {
        testsupport::writeAll(std::filesystem::path(settings_.symbols) / lib / name, "x");
    }
    bool exists(const std::string& lib, const std::string& name) const {
        return std::filesystem::exists(std::filesystem::path(settings_.symbols) / lib / name);
    }

    testsupport::TempFolder folder_{"sym"};
    FakeSettings settings_;
    // Library (3), group (2), sub-group (2): group numbers of 7 characters.
    std::shared_ptr<classification::OYOSYSTEMOZMASK> mask_ = std::make_shared<classification::OYOSYSTEMOZMASK>(
        "1112233");
};

}  // namespace tamo::symbols::testing

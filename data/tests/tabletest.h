/*
 * Puts the table layer and the GUI test driver into a known state before a test, and reads a
 * table's layout back through a handle of its own. The helpers open the table shared and release
 * it on return.
 */
#pragma once
// A temporary folder per test and small table helpers.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbf.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace tabletest {

namespace stdfs = std::filesystem;

class TempDirTest : public ::testing::Test {
protected:
    // These settings live outside the fixture, so they are set again for each test; an override
    // must call this one.
    void SetUp() override {
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::dbf::setDeletedHidden(true);
        tamo::dbf::setAnsi(true);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    bool has(const std::string& name) const { return stdfs::exists(dir / name); }

    // Must stay declared before dir, which is initialised from it.
    tamo::testsupport::TempFolder folder_{"tamodata"};
    const stdfs::path dir = folder_.path();
};

// Field names of a table, in order; empty when it does not open.
inline std::vector<std::string> fieldNames(const std::string& table) {
    tamo::dbf::Table t;
    std::vector<std::string> out;
    if (!t.open(table, tamo::dbf::Share::Shared)) return out;
    // Field numbers start at 1.
    for (int i = 1; i <= t.fieldCount(); ++i) out.push_back(t.field(i).name);
    return out;
}

inline tamo::dbf::Structure structureOf(const std::string& table) {
    tamo::dbf::Table t;
    if (!t.open(table, tamo::dbf::Share::Shared)) return {};
    return t.structure();
}

}  // namespace tabletest

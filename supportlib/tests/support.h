#pragma once
// Shared helpers of the support library tests.
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace oxtest {

// A fresh folder per test, the GUI application and a clean test driver.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    tamo::testsupport::TempFolder folder_{"tamo-oxc2"};
    const std::filesystem::path dir_ = folder_.path();
};

}  // namespace oxtest

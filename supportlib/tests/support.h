#pragma once
// Shared helpers of the support library tests.
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace oxtest {

// A fresh folder per test, the GUI application and a clean test driver.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        dir_ = std::filesystem::temp_directory_path() /
               ("tamo-oxc2-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

}  // namespace oxtest

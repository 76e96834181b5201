/*
 * Runs GUI tests on a Qt application that needs no display, with the test driver reset before and
 * after each test.
 */
#pragma once
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace guitest {

// Folder the rendered dialogs go to, for reviewers.
inline std::string pngDir() {
    std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt picks its platform when the application is created, so this comes first; the 0 keeps
        // a value already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
    }
    void TearDown() override { tamo::gui::test::reset(); }
};

}  // namespace guitest

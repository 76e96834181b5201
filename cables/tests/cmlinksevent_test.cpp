// The main window's riser command hands a riser structure and its three
// call-backs to the explorer.
#include <gtest/gtest.h>

#include "shell/mainwincmds.h"

#include "cablefixture.h"
#include "cables/oxcmlinks.h"

using namespace cables_test;

TEST_F(CableTest, RiserCommandHandsTheStructureToTheExplorer) {
    std::vector<tamo::Value> got;
    // Stands in for the explorer and keeps the arguments it was called with. It writes to a local
    // variable, so it must not stay registered beyond this test.
    tamo::app::registerLaterDialog("OSYSTEMDIALOG", [&](tamo::app::WindowHandle, const std::vector<tamo::Value>& a) {
        got = a;
        return tamo::app::DialogOutcome{2, {}};
    });
    EXPECT_TRUE(tamo::shell::runMainWindowCommand("CMLINKSEVENT"));
    // Comes before the first ASSERT, which could leave the test early and with the handler still
    // registered.
    tamo::app::unregisterLaterDialog("OSYSTEMDIALOG");
    ASSERT_EQ(got.size(), 5u);
    auto links = std::dynamic_pointer_cast<tamo::cables::OXCMLINKS>(got[0].object());
    ASSERT_TRUE(links);
    EXPECT_EQ(got[2].text(), "MODECMLINKDIALOG");
    EXPECT_EQ(got[3].text(), "CHECKCMLINKDIALOG");
    EXPECT_EQ(got[4].text(), "EXTRACMLINKDIALOG");
}

/*
 * Registers the dialog resource VIEWSTESTWIN once per process and provides a fixture that starts
 * the GUI application and resets the test driver before and after each test.
 */
#pragma once
// A dialog with one list view, tree view, list box and multi-line edit for the
// tests of the list-view, tree-view and control helpers.
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace views_test {

inline void registerViewsDialog() {
    // SetUp runs for every test, so this flag keeps the resource from being registered again.
    static bool done = false;
    if (done) return;
    done = true;
    tamo::gui::registerDialogResource(
        tamo::gui::parseDialogResource("DIALOG VIEWSTESTWIN 0 0 300 200 \"Views\"\n"
                                       "FONT \"MS Sans Serif\" 8\n"
                                       "100 LISTVIEW LVITEMS \"\" 2 2 150 40\n"
                                       "101 TREEVIEW TVITEMS \"\" 156 2 140 80\n"
                                       "102 LISTBOX LBMULTI \"\" 2 100 90 40 MULTISEL\n"
                                       "103 MLEDIT MLETEXT \"\" 100 100 80 60\n"
                                       "104 PUSHBUTTON PBGO \"Los\" 244 186 52 12\n",
                                       "VIEWSTESTWIN.dlg"));
}

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a platform the caller has already chosen. The variable must be set
        // before the application is created, because Qt picks its platform plugin then.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        registerViewsDialog();
    }
    void TearDown() override { tamo::gui::test::reset(); }
};

}  // namespace views_test

/*
 * Checks the window helpers on dialogs that are built from small text templates. The fixture
 * brings up the GUI application, resets the test driver and registers the templates, in that
 * order, so a test body can open a dialog by its name alone. The driver is reset again after each
 * test, while the templates stay registered for the whole process.
 */
#include "common/winhelpers.h"

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tamo;
using namespace tamo::common;

namespace {

// SetUp runs once per test in the same process, so the static flag lets the templates through on
// the first call and turns the later calls into no-ops.
void registerDialogs() {
    static bool done = false;
    if (done) return;
    done = true;
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG WINHELPERTESTWIN 0 0 200 100 \"Fenster\"\n"
                                 "FONT \"MS Sans Serif\" 8\n"
                                 "100 FIXEDTEXT FTA \"A\" 2 2 40 10\n"
                                 "101 EDIT SLEB \"\" 2 14 40 12\n"
                                 "102 PUSHBUTTON PBC \"C\" 2 30 40 12\n",
                                 "WINHELPERTESTWIN.dlg"));
    // The CHILD style and the offset 50, 2 make this template a page to be placed inside another
    // dialog.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG WINHELPERPAGE 50 2 100 60 \"\" CHILD\n"
                                 "FONT \"MS Sans Serif\" 8\n"
                                 "200 EDIT SLEPAGE \"\" 2 2 40 12\n",
                                 "WINHELPERPAGE.dlg"));
}

class WinHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a platform already set in the environment. The variable has to
        // be set before ensureApplication, because Qt picks its platform plugin when the
        // application object is created.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        gui::ensureApplication();
        gui::test::reset();
        registerDialogs();
    }
    void TearDown() override { gui::test::reset(); }
};

std::vector<std::string> names(const std::vector<gui::Control*>& cs) {
    std::vector<std::string> out;
    out.reserve(cs.size());
    for (auto* c : cs) out.push_back(c->name());
    return out;
}

}  // namespace

TEST_F(WinHelpersTest, AllControlsLeaveOutEmbeddedSubDialog) {
    gui::Dialog dlg(nullptr, "WINHELPERTESTWIN");
    // Passing the first dialog's window as parent embeds the page, so its edit field lies below
    // the same window. The outer list must still end at PBC.
    gui::Dialog page(dlg.window(), "WINHELPERPAGE");
    EXPECT_EQ(names(GETALLCONTROLS(dlg)), (std::vector<std::string>{"FTA", "SLEB", "PBC"}));
    EXPECT_EQ(names(GETALLCONTROLS(page)), std::vector<std::string>{"SLEPAGE"});
}

TEST_F(WinHelpersTest, HideControlGroup) {
    gui::Dialog dlg(nullptr, "WINHELPERTESTWIN");
    // An empty group counts as success.
    EXPECT_TRUE(HIDECONTROLGROUP({}, true));
    std::vector<gui::Control*> group{dlg.control("SLEB"), dlg.control("PBC")};
    EXPECT_TRUE(HIDECONTROLGROUP(group, true));
    EXPECT_FALSE(dlg.control("SLEB")->isVisible());
    EXPECT_FALSE(dlg.control("PBC")->isVisible());
    EXPECT_TRUE(dlg.control("FTA")->isVisible());
    EXPECT_TRUE(HIDECONTROLGROUP(group, false));
    EXPECT_TRUE(dlg.control("SLEB")->isVisible());
    EXPECT_TRUE(dlg.control("PBC")->isVisible());
}

TEST_F(WinHelpersTest, AlwaysOnTopKeepsPlaceAndVisibility) {
    gui::Dialog dlg(nullptr, "WINHELPERTESTWIN");
    dlg.show();
    dlg.moveWindow(40, 30);
    const gui::Rect before = dlg.geometry();
    QWidget* w = dlg.window();
    struct Case {
        int mode;
        bool topmost;
    } cases[] = {{1, true}, {0, false}, {1, true}, {2, false}, {1, true}, {-1, false}};
    // Mode 1 comes before 0, 2 and -1 in turn, so these three are each tried on a window that is
    // topmost at that moment. Changing window flags in Qt hides a widget and can move it, hence
    // the checks of visibility and geometry after each switch.
    for (auto& c : cases) {
        EXPECT_TRUE(LTVBALWAYSONTOP(c.mode, w));
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.topmost) << c.mode;
        EXPECT_TRUE(dlg.isVisible()) << c.mode;
        EXPECT_EQ(dlg.geometry(), before) << c.mode;
    }
    EXPECT_TRUE(LTVBALWAYSONTOP(1, nullptr));
}

TEST_F(WinHelpersTest, Tooltip) {
    gui::Dialog dlg(nullptr, "WINHELPERTESTWIN");
    EXPECT_TRUE(SETTOOLTIP(*dlg.control("PBC"), "Berechnen"));
    EXPECT_EQ(dlg.control("PBC")->tooltip(), "Berechnen");
}

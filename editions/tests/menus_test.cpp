// The main menus: every menu resource loads with its toolbar and
// accelerators; disabling and enabling all items; deleting items.
#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QPixmap>

#include "app/ui/menus.h"
#include "editions/menus.h"
#include "platform/gui/application.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"

using namespace tamo;

namespace {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
    }
    gui::ShellWindow win{"Test"};
};

TEST_F(MenusTest, EveryMainMenuLoadsWithItsToolbarAndAccelerators) {
    struct Case {
        std::function<std::unique_ptr<app::MENU>(gui::ShellWindow*)> make;
        const char* name;
        std::size_t items;  // items and popups, as the menu tables list them
        bool toolbar;
        int aboutItem;
    } cases[] = {
        {[](gui::ShellWindow* w) { return std::make_unique<editions::MVLTMENU_US>(w); }, "MVLTMENU_US", 4, false,
         15183},
        {[](gui::ShellWindow* w) { return std::make_unique<app::TAMOCADMENU>(w); }, "TAMOCADMENU", 56, true, 22850},
        {[](gui::ShellWindow* w) { return std::make_unique<app::TAMOCADCMENU>(w); }, "TAMOCADCMENU", 16, true, 23794},
        {[](gui::ShellWindow* w) { return std::make_unique<editions::TAMOCADMENU_ZUV>(w); }, "TAMOCADMENU_ZUV", 13,
         true, 1240},
        {[](gui::ShellWindow* w) { return std::make_unique<editions::TAMOCADMENU_VELSK_ST>(w); },
         "TAMOCADMENU_VELSK_ST", 30, true, 598},
        {[](gui::ShellWindow* w) { return std::make_unique<editions::TAMOCADMENU_RUDURAZ>(w); }, "TAMOCADMENU_RUDURAZ",
         41, true, 16635},
        {[](gui::ShellWindow* w) { return std::make_unique<editions::TAMOCADMENU_UK>(w); }, "TAMOCADMENU_UK", 45, true,
         12896},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make(&win);
        m->show();
        EXPECT_EQ(m->name(), c.name);
        EXPECT_EQ(m->_XAITEMS().size(), c.items);
        EXPECT_EQ(bool(m->toolbar()), c.toolbar);
        EXPECT_EQ(bool(m->accelerator()), c.toolbar);
        ASSERT_NE(m->item(c.aboutItem), nullptr);
        EXPECT_EQ(m->item(c.aboutItem)->operation, "ABOUTEVENT");
        EXPECT_TRUE(win.isItemEnabled(c.aboutItem));
        // Every toolbar button and accelerator stands for an item of the menu.
        if (m->toolbar()) {
            for (const auto& b : m->toolbar()->buttons) {
                if (b.image) {
                    EXPECT_NE(m->item(b.id), nullptr) << b.id;
                }
            }
        }
        if (m->accelerator()) {
            for (const auto& [key, id] : m->accelerator()->keys) {
                EXPECT_NE(m->item(id), nullptr) << key;
            }
        }
    }
}

TEST_F(MenusTest, StandardMenuHasTheNamedToolbarAndKeys) {
    app::TAMOCADMENU m(&win);
    ASSERT_TRUE(m.toolbar());
    std::vector<std::pair<int, int>> buttons;
    for (const auto& b : m.toolbar()->buttons) buttons.emplace_back(b.image, b.id);
    EXPECT_EQ(buttons, (std::vector<std::pair<int, int>>{{2, 32001},
                                                         {100, 22794},
                                                         {27, 22830},
                                                         {103, 22837},
                                                         {1, 22841},
                                                         {120, 22843},
                                                         {6, 22850},
                                                         {123, 22848},
                                                         {3, 22792}}));
    EXPECT_EQ(app::TAMOCADMENU_ACCELERATOR().resource().keys.size(), 10u);
    EXPECT_EQ(m.item(22792)->helpContext, "Ende");
    EXPECT_EQ(m.item(22813)->statusText, "Stammdaten einpolige Schaltbilder ");
}

TEST_F(MenusTest, DisableAllReachesTwoLevelsOfMenuObjects) {
    app::RLTCMENU top(&win);
    top.show();
    // Menu objects held by the menu, and one held by that one in turn.
    gui::ShellWindow other{"Other"};
    editions::MVLTMENU_US sub(&other);
    sub.show();
    gui::ShellWindow third{"Third"};
    app::TAMOCADCMENU subsub(&third);
    subsub.show();
    top.addSubMenu(&sub);
    sub.addSubMenu(&subsub);

    top.DISABLEALLITEMS();
    EXPECT_FALSE(win.isItemEnabled(19128));
    EXPECT_FALSE(win.isItemEnabled(19129));
    EXPECT_FALSE(other.isItemEnabled(15183));
    EXPECT_TRUE(third.isItemEnabled(32001));  // not visited
    top.ENABLEALLITEMS();
    EXPECT_TRUE(win.isItemEnabled(19128));
    EXPECT_TRUE(other.isItemEnabled(15183));
}

TEST_F(MenusTest, DisabledItemsIgnoreTheirKeysAndButtons) {
    app::TAMOCADMENU m(&win);
    m.show();
    int navigator = 0;
    win.on("PROJEKTWAHLEVENT", [&] { ++navigator; });
    win.trigger(32001);
    EXPECT_EQ(navigator, 1);
    m.DISABLEALLITEMS();
    win.trigger(32001);
    EXPECT_EQ(navigator, 1);
    m.ENABLEALLITEMS();
    // Items without an operation of the window do nothing and ask nothing.
    win.trigger(22839);
    win.trigger(22835);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(MenusTest, DeleteItemRemovesItFromMenuAndWindow) {
    editions::MVLTMENU_US m(&win);
    m.show();
    EXPECT_TRUE(m.DELETEITEM(15184));
    EXPECT_TRUE(m.DELETEITEM(15185));
    EXPECT_FALSE(m.DELETEITEM(12897));  // not in this menu: no effect
    EXPECT_EQ(win.itemIds(), (std::vector<int>{15182, 15183}));
    EXPECT_EQ(m._XAITEMS().size(), 2u);
}

}  // namespace

namespace {

// The standard menu with its toolbar, saved for a reviewer.
TEST(MenuScreenshot, StandardMenuWithToolbar) {
    gui::ensureApplication();
    gui::ShellWindow w("tamoCAD");
    app::TAMOCADMENU m(&w);
    m.show();
    w.window()->resize(640, 120);
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(w.window()->grab().toImage(), dir + "/TAMOCADMENU.png"));
}

}  // namespace

/*
 * Checks the web address table and the opening of its entries against real INI files in the test
 * folders. The fixture swaps the program start for a recorder, so no browser runs and a test can
 * compare program and arguments in one flat list. Message boxes go through the GUI test driver,
 * where the answer has to be queued before the call that shows the box.
 */
#include "data/weblinks.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

#include "data/tests/projects_testenv.h"
#include "platform/gui/messagebox.h"

using namespace tamo;
using namespace tamo::data;
using namespace projects_test;
namespace drv = tamo::gui::test;

namespace {
class WebLinks : public ProjectsEnv {
protected:
    void SetUp() override {
        ProjectsEnv::SetUp();
        // The recorder appends the program first and then its arguments, and answers 0 as a
        // successful start does.
        setWebOpener([this](const std::string& program, const std::vector<std::string>& args) {
            started.push_back(program);
            for (const auto& a : args) started.push_back(a);
            return 0;
        });
    }
    void TearDown() override {
        // The recorder holds this fixture's address, so it has to be taken out before the fixture
        // goes.
        setWebOpener({});
        ProjectsEnv::TearDown();
    }
    std::vector<std::string> started;
};
}  // namespace

// Two entries carry SUPPORT; index 2 shows that the earlier one is taken. The lower-case tag finds
// nothing because tags are compared by case.
TEST_F(WebLinks, TagsAreFoundExactlyAndTheFirstWins) {
    writeAll(master / "oyWeb.INI",
             "[URL]\r\nHowMany=3\r\nURL1Tag=HOMEPAGE\r\nURL1=https://www.example.org/\r\n"
             "URL2Tag=SUPPORT\r\nURL2=https://support.example.org/\r\nURL3Tag=SUPPORT\r\nURL3=https://zweite/\r\n");
    OYWEB web;
    ASSERT_EQ(web._XAURLS.size(), 3u);
    OYWEBURL* support = web.GETURLBYTAG("SUPPORT");
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->_XIINDEX, 2);
    EXPECT_EQ(support->_XCURL, "https://support.example.org/");
    EXPECT_EQ(web.GETURLBYTAG("support"), nullptr);
    EXPECT_EQ(web.GETURLBYTAG("CA"), nullptr);
}

// HowMany claims two billion entries but URL2 has a tag and no address. The list must end after
// entry 1, with one box naming the first missing key, instead of running to the count.
TEST_F(WebLinks, ACountBeyondTheAddressesEndsTheListWithAMessage) {
    writeAll(master / "oyWeb.INI",
             "[URL]\r\nHowMany=2000000000\r\nURL1Tag=HOMEPAGE\r\nURL1=https://www.example.org/\r\n"
             "URL2Tag=SUPPORT\r\n");
    tamo::gui::test::reset();
    tamo::gui::test::setActive(true);
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    OYWEB web;
    EXPECT_EQ(web._XAURLS.size(), 1u);
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("oyWeb.INI: [URL] URL2"), std::string::npos)
        << tamo::gui::test::shownBoxes()[0].text;
}

// No INI file is written here: the table is then empty, and a lookup answers null.
TEST_F(WebLinks, MissingFileGivesNoEntries) {
    OYWEB web;
    EXPECT_TRUE(web._XAURLS.empty());
    EXPECT_EQ(web.GETURLBYTAG("HOMEPAGE"), nullptr);
}

// Each address is fired on its own. The shortcut file must hold the address in either case, while
// the opener runs for http, https and mailto alone; the others give one box with the scheme found,
// or "(ohne)" when the text before the colon is no scheme.
TEST_F(WebLinks, FireWritesTheShortcutAndOpensOnlyWebAndMailAddresses) {
    struct Case {
        std::string url;
        bool opened;
        std::string named;  // scheme the message names
    };
    const Case cases[] = {
        {"https://www.example.org/a b", true, ""},
        {"HTTP://www.example.org/", true, ""},
        {"mailto:support@example.org", true, ""},
        {"file:///etc/passwd", false, "\"file\""},
        {"javascript:alert(1)", false, "\"javascript\""},
        {"/usr/bin/xterm", false, "\"(ohne)\""},
        {"svn+ssh://host/repo", false, "\"svn+ssh\""},  // a scheme's "+", "-" and "." are named with it
        {"x-my.app:open", false, "\"x-my.app\""},
        {"C:\\Programme\\x.exe", false, "\"c\""},
        {"a b:c", false, "\"(ohne)\""},    // a blank is no scheme's
        {"1http:x", false, "\"(ohne)\""},  // nor a digit first
        {"", false, "\"(ohne)\""},
    };
    // Recorder and driver are emptied per case, so the box count and the started list belong to
    // this address alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        started.clear();
        drv::reset();
        drv::setActive(true);
        drv::queueAnswer(gui::IDOK);
        OYWEBURL link("X", c.url, 1);
        // FIRE answers true for a refused address too, so the outcome has to be read from the
        // recorder and the boxes.
        EXPECT_TRUE(link.FIRE());
        EXPECT_EQ(profile::getString(temp / "oxWeb.URL", "InternetShortCut", "URL", "<none>"), c.url);
        if (c.opened) {
            // The address with a blank arrives as one argument, not split in two.
            EXPECT_EQ(started, (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_TRUE(drv::shownBoxes().empty());
        } else {
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(drv::shownBoxes().size(), 1u);
            EXPECT_NE(drv::shownBoxes()[0].text.find(c.named), std::string::npos) << drv::shownBoxes()[0].text;
        }
    }
}

// Writing the address must change its own key and leave foreign sections of an existing shortcut
// file standing.
TEST_F(WebLinks, FireKeepsOtherContentsOfTheShortcut) {
    writeAll(temp / "oxWeb.URL", "[Other]\r\nKey=1\r\n");
    OYWEBURL("HOMEPAGE", "https://www.example.org/", 1).FIRE();
    EXPECT_EQ(profile::getString(temp / "oxWeb.URL", "Other", "Key", ""), "1");
}

TEST_F(WebLinks, CommandTellsWhenTheTagIsNotConfigured) {
    writeAll(master / "oyWeb.INI", "[URL]\r\nHowMany=1\r\nURL1Tag=HOMEPAGE\r\nURL1=https://www.example.org/\r\n");
    drv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(OPENWEBLINK("SUPPORT"));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "URL nicht konfiguriert.");
    // A change of the table counts at the next command.
    writeAll(master / "oyWeb.INI", "[URL]\r\nHowMany=1\r\nURL1Tag=SUPPORT\r\nURL1=https://support.example.org/\r\n");
    EXPECT_TRUE(OPENWEBLINK("SUPPORT"));
    // The list is not cleared between the two commands, so this also proves that the first one
    // started nothing.
    EXPECT_EQ(started, (std::vector<std::string>{"xdg-open", "https://support.example.org/"}));
}

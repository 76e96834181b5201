// Key-ins to the CAD host over "Dwrk"/"Keyin", played against the CAD
// simulator: the drawing to open first, then the key-ins, nothing without
// a CAD window or a path, and the hint when the channel is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cadlink/tamocadole.h"
#include "drawings/cadkeyin.h"
#include "ox_c2.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

using namespace tamo;

namespace {

// Each test runs against its own installation and message bus, with a simulator in place of the
// CAD host. A test starts that host itself, because window title and channel are what the cases
// vary.
class CadKeyinTest : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // A fatal check inside install() leaves only install(), so the macro is needed to end the
        // set-up as well.
        ASSERT_NO_FATAL_FAILURE(install("cadkeyin"));
        ole_->setBus(program_);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
        // The DDE layer is started after the bus address is in the environment, and TearDown stops
        // it before that address is removed.
        oxDDEStart();
    }
    void TearDown() override {
        oxDDEStop();
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        uninstall();
    }
    // The CAD host with this window title, serving the key-in channel or not.
    void startCadHost(const std::string& title, bool serve = true) {
        // A second call within a test replaces the earlier simulator, so the command list starts
        // empty again.
        sim_ = std::make_unique<cadsim::CadSim>(cad_, 6002, title, "AfxFrame");
        ASSERT_TRUE(sim_->start());
        if (serve) {
            ASSERT_TRUE(sim_->serveDde("Dwrk", "Keyin"));
        }
    }
};

TEST_F(CadKeyinTest, OpensTheDrawingThenSendsTheKeyins) {
    startCadHost("Norvane MVLT 2004 - VGEN.dwg");
    // The path comes without extension and is sent with ".DWG" in quotes. Each key-in follows as a
    // command of its own, in the order given.
    EXPECT_TRUE(drawings::V8DDE("/p/Demo/VGEN", true, {"vltDiag", "zoom"}));
    EXPECT_EQ(sim_->ddeCommands(), (std::vector<std::string>{"Dwrk|Keyin|NewFile \"/p/Demo/VGEN.DWG\"",
                                                             "Dwrk|Keyin|vltDiag", "Dwrk|Keyin|zoom"}));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(CadKeyinTest, NothingIsSentWithoutWindowPathOrChannelFlag) {
    struct Case {
        const char* title;
        const char* path;
        bool dde;
    };
    // Each case breaks one condition and keeps the other two: the window title, the path, the
    // flag. The channel is served in all three, so an empty command list cannot come from a
    // missing server.
    for (const Case& c : {Case{"Texteditor", "/p/VGEN", true}, Case{"Norvane MVLT 2004", "", true},
                          Case{"Norvane MVLT 2004", "/p/VGEN", false}}) {
        startCadHost(c.title);
        EXPECT_FALSE(drawings::V8DDE(c.path, c.dde, {"vltDiag"})) << c.title << "|" << c.path;
        EXPECT_TRUE(sim_->ddeCommands().empty()) << c.title << "|" << c.path;
    }
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(CadKeyinTest, AMissingChannelAsksForTheKeyinByHand) {
    startCadHost("Norvane MVLT 2004", false);
    // The answer is queued before the call because the box appears while V8DDE is still running.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(drawings::V8DDE("/p/VGEN", true, {"vltDiag"}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    // The hint shows the key-in in lower case although it was passed as "vltDiag".
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Can not access DW DDE Server, please start manually key-in 'vltdiag'");
    EXPECT_TRUE(sim_->ddeCommands().empty());
}

}  // namespace

// The question for an OZ mask of the ORX imports.
#include "tender/filters/ozmaskedlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using tamo::tender::filters::OZMASKEDIALOG;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

class OrxOzMaskQuestion : public tender_test::TenderEnv {
protected:
    void storedMasks(const std::vector<std::pair<std::string, std::string>>& rows) {
        const std::string dir = app::appObject()->CPROF();
        stdfs::create_directories(dir);
        dbf::Table t;
        ASSERT_TRUE(
            t.create((stdfs::path(dir) / "KXOZM.DBF").string(), {{"DESCR", 'C', 40, 0}, {"OZMASKE", 'C', 20, 0}}));
        for (const auto& [d, m] : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DESCR", d));
            EXPECT_TRUE(t.putString("OZMASKE", m));
        }
        EXPECT_TRUE(t.commit());
    }
    static std::string errorLine(OZMASKEDIALOG& d) { return d.get<gui::Control>("ERRMSG").caption(); }
};

TEST_F(OrxOzMaskQuestion, AnInvalidProposalSaysSoAtOnceAndOkWaitsForAValidMask) {
    OZMASKEDIALOG d(nullptr, "XYZ");
    EXPECT_EQ(d.caption(), "OZ-Maske eingeben");
    EXPECT_EQ(errorLine(d), "Ungültige OZ-Maske.");
    d.PBOK();
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(d._XCOZMASKE, "");
    const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(png);
    EXPECT_TRUE(d.savePng((png / "OZMASKEDIALOG.png").string()));
    d.get<gui::Edit>("SLEOZMASKE").setText(" 11.22.PPPP ");
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCOZMASKE, "11.22.PPPP");
}

TEST_F(OrxOzMaskQuestion, AValidProposalOpensWithoutMessage) {
    OZMASKEDIALOG d(nullptr, "1122PPPPI");
    EXPECT_EQ(errorLine(d), "");
    EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKE").text(), "1122PPPPI");
}

TEST_F(OrxOzMaskQuestion, ChooseTakesAStoredMaskAndCancelOfTheChoiceKeepsTheText) {
    storedMasks({{"REB", "1122PPPPI"}, {"Kurz", "11PPPI"}});
    OZMASKEDIALOG d(nullptr, "XYZ");
    std::string offered;
    gt::onDialog("GETOZMASKEDIALOG", [&](gui::Dialog& c) {
        auto& lb = c.get<gui::ListBox>("LBOZMASKEN");
        offered = lb.itemText(1);
        lb.setCurrentItemNo(2);
        c.press("PBOK");
    });
    d.get<gui::Button>("PBOZMASKE").press();
    EXPECT_EQ(offered, "REB");
    EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKE").text(), "11PPPI");
    gt::onDialog("GETOZMASKEDIALOG", [](gui::Dialog& c) { c.press("PBCANCEL"); });
    d.get<gui::Button>("PBOZMASKE").press();
    EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKE").text(), "11PPPI");
    d.PBOK();
    EXPECT_EQ(d._XCOZMASKE, "11PPPI");
}

TEST_F(OrxOzMaskQuestion, CancelEndsWithTwo) {
    gt::onDialog("OZMASKEDIALOG", [](gui::Dialog& c) { c.press("PBCANCEL"); });
    OZMASKEDIALOG d(nullptr, "1122PPPPI");
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d._XCOZMASKE, "");
}

}  // namespace

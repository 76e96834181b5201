// The panel schedules' print options: the revision kept per project, the
// date starting today, and what the registry entry answers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>

#include "app/ui/laterdialog.h"
#include "app/values/oydefaults.h"
#include "boards/panels/panelprintoptions.h"
#include "boards/tests/uspanel_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace uspanel_test;
using tamo::boards::PANELPRINTOPTIONSDIALOG;
namespace ppogui = tamo::gui;

// Prepares a project setup with a defaults store, because the dialog keeps its revision there, and
// removes the registry entry and the driver's handlers again after each test.
class PanelPrintOptionsTest : public PanelEnv {
protected:
    void SetUp() override {
        PanelEnv::SetUp();
        // Created just when the base fixture has not set one up; an existing store is kept.
        if (!setup->_XODEFAULTS) setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
    }
    void TearDown() override {
        // The registration is process-wide and would otherwise still answer for this name in later
        // tests.
        tamo::app::unregisterLaterDialog("PANELPRINTOPTIONSDIALOG");
        ppogui::test::reset();
        PanelEnv::TearDown();
    }
};

TEST_F(PanelPrintOptionsTest, RevisionIsTrimmedStoredAndOfferedAgain) {
    {
        // The inner block destroys this dialog before the second one opens, so the revision
        // offered there can come from the stored default alone.
        PANELPRINTOPTIONSDIALOG d(nullptr, false);
        EXPECT_EQ(d.get<ppogui::Edit>("SLEREVISION").text(), "");
        const tamo::Date today = tamo::Date::today();
        EXPECT_EQ(d.get<ppogui::DatePicker>("DATESTART").date().value_or(ppogui::DateValue{}),
                  (ppogui::DateValue{today.year(), today.month(), today.day()}));
        EXPECT_EQ(d.get<ppogui::Control>("ERRMSG").caption(), "");
        const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
        QDir().mkpath(dir);
        d.get<ppogui::Edit>("SLEREVISION").setText("  B  ");
        d.window()->grab().save(dir + "/PanelPrintOptionsWIN.png");
        d.get<ppogui::DatePicker>("DATESTART").setDate(ppogui::DateValue{2026, 2, 28});
        // OK trims the input, so "  B  " becomes "B" in the member and in the store, and it takes
        // over the picked date.
        d.PBOK();
        EXPECT_EQ(d.endCode(), 0);
        EXPECT_EQ(d._XCREVISION, "B");
        EXPECT_EQ(d._XDDATE, tamo::Date::fromYmd(2026, 2, 28));
    }
    // The fallback "?" would show up here if nothing had been stored, which keeps an absent value
    // apart from an empty one.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("PanelPrintRevision", tamo::Value("?")).textOr(), "B");
    PANELPRINTOPTIONSDIALOG again(nullptr, false);
    EXPECT_EQ(again.get<ppogui::Edit>("SLEREVISION").text(), "B");
}

TEST_F(PanelPrintOptionsTest, RegistryAnswersTheInputsAfterOkAndNothingAfterCancel) {
    tamo::boards::installPanelPrintOptions();
    namespace drv = ppogui::test;
    drv::reset();
    drv::setActive(true);
    // Registered before showLaterDialog, because that call returns only after the dialog has been
    // closed. The handler leaves the date alone, so today's date must be in the results.
    drv::onDialog("PANELPRINTOPTIONSDIALOG", [](ppogui::Dialog& d) {
        auto& dlg = static_cast<PANELPRINTOPTIONSDIALOG&>(d);
        dlg.get<ppogui::Edit>("SLEREVISION").setText("C2 ");
        dlg.PBOK();
    });
    const auto ok = tamo::app::showLaterDialog("PANELPRINTOPTIONSDIALOG", {});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 0);
    EXPECT_EQ(ok->results.at("_XCREVISION").textOr(), "C2");
    EXPECT_EQ(ok->results.at("_XDDATE").date(), tamo::Date::today());
    // Takes the place of the first handler for the same dialog name, so the second call is
    // cancelled.
    drv::onDialog("PANELPRINTOPTIONSDIALOG",
                  [](ppogui::Dialog& d) { static_cast<PANELPRINTOPTIONSDIALOG&>(d).PBCANCEL(); });
    const auto cancelled = tamo::app::showLaterDialog("PANELPRINTOPTIONSDIALOG", {});
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->status, 2);
    // Cancel still gives an answer, with status 2, but without any values; a caller has to look at
    // the status before reading results.
    EXPECT_TRUE(cancelled->results.empty());
}

}  // namespace

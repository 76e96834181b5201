// The currency of incoming data: preselection from the incoming text, the
// error line for a missing currency, and what OK and Cancel store in the
// project's settings table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "tender/curindlg.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// Drives CURINDIALOG against a settings table in a temporary folder. Tests that call SHOW first
// register a script with onDialog, which works the controls while SHOW runs; the others only
// construct the dialog and inspect or render it. Results show up in three places: the dialog's
// _XSIRC and _XCCUR, the caller's pa, and the table on disk.
class CurrencyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
        tmp = std::make_unique<testsupport::TempFolder>("curin");
        app::setCurrentProjectDirectory(tmp->path().string());
        table = tmp->file("KXSET.DBF");
        tender::CHECK_KXSET(table);
        pa = tender::KXPROJEKTANGABEN(table);
        // Set in memory only, so CURBASE in the table stays empty until the dialog saves. That
        // lets a test tell "saved unchanged" (DEM) from "not saved" (empty).
        pa._XCCURBASE = "DEM";
        pa._XCCURCUR = "EUR";
    }
    void TearDown() override {
        // The project directory is global state, so it must not keep pointing at the folder that
        // goes away with tmp.
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        gt::reset();
    }
    // The stored currency, or "?" when the table cannot be read.
    std::string stored(const char* field) const {
        dbf::Table t;
        if (!t.open(table) || !t.goTop()) return "?";
        return t.getString(field, true);
    }
    std::unique_ptr<testsupport::TempFolder> tmp;
    std::string table;
    tender::KXPROJEKTANGABEN pa;
};

}  // namespace

TEST_F(CurrencyDialog, IncomingTextPreselects) {
    struct Case {
        const char* incoming;
        const char* expected;  // "" = nothing selected
    } cases[] = {
        {"Euro", "EUR"},   {"eur", "EUR"}, {"dm", "DEM"}, {" DEM ", "DEM"}, {"Dem", "DEM"},
        {"DM/EUR", "EUR"}, {"", ""},       {"USD", ""},   {"  ", ""},
    };
    for (const auto& c : cases) {
        CURINDIALOG dlg(nullptr, false, &pa, c.incoming);
        const auto& cb = dlg.get<gui::ComboBox>("CBCURIN");
        // Items count from 1 and 0 means no selection, so "USD" yields 0 and compares as an empty
        // string.
        EXPECT_EQ(cb.currentItemNo() > 0 ? cb.currentValue() : std::string(), c.expected) << c.incoming;
        EXPECT_EQ(cb.itemCount(), 2);
        EXPECT_EQ(cb.itemText(1), "DEM");
        EXPECT_EQ(cb.itemText(2), "EUR");
        EXPECT_EQ(dlg.get<gui::ComboBox>("CBCURBASE").currentValue(), "DEM");
        EXPECT_EQ(dlg.get<gui::ComboBox>("CBCURCUR").currentValue(), "EUR");
    }
}

TEST_F(CurrencyDialog, OkWithoutCurrencyShowsTheErrorAndStaysOpen) {
    std::string errorAfterFirstOk;
    // Starts as true so that the check after SHOW fails if the script never ran.
    bool endedAfterFirstOk = true;
    gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
        d.press("PBOK");
        // Captured here because the second OK ends the dialog before SHOW returns.
        errorAfterFirstOk = d.control("ERRMSG")->caption();
        endedAfterFirstOk = d.isEnded();
        d.get<gui::ComboBox>("CBCURIN").selectValue("DEM");
        d.press("PBOK");
    });
    CURINDIALOG dlg(nullptr, false, &pa, "");
    dlg.SHOW();
    EXPECT_EQ(errorAfterFirstOk, "Ungültige Währung (DEM/EUR).");
    EXPECT_FALSE(endedAfterFirstOk);
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCCUR, "DEM");
    // Both project currencies are saved into the settings table, also when unchanged.
    EXPECT_EQ(stored("CURBASE"), "DEM");
    EXPECT_EQ(stored("CURCUR"), "EUR");
    EXPECT_EQ(pa._XCCURBASE, "DEM");
    EXPECT_EQ(pa._XCCURCUR, "EUR");
}

TEST_F(CurrencyDialog, OkStoresTheChosenProjectCurrencies) {
    gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
        d.get<gui::ComboBox>("CBCURBASE").selectValue("EUR");
        d.get<gui::ComboBox>("CBCURCUR").selectValue("DEM");
        d.press("PBOK");
    });
    // "Euro" preselects EUR and the script leaves CBCURIN alone, so _XCCUR stays EUR while the two
    // project currencies swap.
    CURINDIALOG dlg(nullptr, false, &pa, "Euro");
    dlg.SHOW();
    EXPECT_EQ(dlg._XCCUR, "EUR");
    EXPECT_EQ(pa._XCCURBASE, "EUR");
    EXPECT_EQ(pa._XCCURCUR, "DEM");
    EXPECT_EQ(tender::KXPROJEKTANGABEN(table)._XCCURCUR, "DEM");
}

TEST_F(CurrencyDialog, AnUnknownStoredCurrencyIsKept) {
    pa._XCCURBASE = "CHF";
    gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
        // CHF is not in the list, so nothing is selected. Unlike a missing incoming currency, this
        // does not block OK, and pa keeps CHF.
        EXPECT_EQ(d.get<gui::ComboBox>("CBCURBASE").currentItemNo(), 0);
        d.press("PBOK");
    });
    CURINDIALOG dlg(nullptr, false, &pa, "EUR");
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(pa._XCCURBASE, "CHF");
    EXPECT_EQ(pa._XCCURCUR, "EUR");
}

TEST_F(CurrencyDialog, CancelAndEscapeChangeNothing) {
    // SetUp runs once for both passes, so the Escape pass also relies on Cancel having left pa and
    // the table untouched.
    for (bool escape : {false, true}) {
        gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
            // Without a changed selection, a dialog that saved on Cancel would still leave DEM in
            // pa and go unnoticed there.
            d.get<gui::ComboBox>("CBCURBASE").selectValue("EUR");
            if (escape)
                d.pressEscape();
            else
                d.press("PBCANCEL");
        });
        CURINDIALOG dlg(nullptr, false, &pa, "DEM");
        dlg.SHOW();
        EXPECT_EQ(dlg._XSIRC, 2);
        // Empty even though the incoming DEM was preselected: only OK hands over a currency.
        EXPECT_TRUE(dlg._XCCUR.empty());
        EXPECT_EQ(stored("CURBASE"), "");
        EXPECT_EQ(pa._XCCURBASE, "DEM");
    }
}

TEST_F(CurrencyDialog, RendersForReview) {
    CURINDIALOG dlg(nullptr, false, &pa, "Euro");
    dlg.ERRMSG("Ungültige Währung (DEM/EUR).");
    const char* dir = std::getenv("TAMO_REVIEW_PNG_DIR");
    // The fallback covers an unset variable, since building a string from a null pointer is
    // undefined. The temporary from TempDir lives until the whole expression is done, so its c_str
    // is still valid when copied.
    const std::string out = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/CURINDIALOG.png";
    EXPECT_TRUE(dlg.savePng(out));
}

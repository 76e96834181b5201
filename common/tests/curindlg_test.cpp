// The currency of incoming data: preselection from the incoming text, the
// error line for a missing currency, and what OK and Cancel store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/appvalues.h"
#include "common/curindlg.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::common;
namespace gt = tamo::gui::test;

namespace {

// Notes the table name of each save instead of writing, and reports success so that the dialog can
// go on to close.
struct FakeProjectData : KXPROJEKTANGABEN {
    bool SAVE2DB(const std::string& table) override {
        saves.push_back(table);
        return true;
    }
    std::vector<std::string> saves;
};

// Only GETKXSET returns something of use: the file name that ends the expected save path. The
// other calls yield null.
struct FakeEngine : TenderEngine {
    std::string GETKXSET() override { return "KXSET.DBF"; }
    std::shared_ptr<KXPROJEKTANGABEN> KXGETPA(QWidget*, const std::string&, bool, bool) override { return nullptr; }
    std::shared_ptr<KXTABLEOBJECT> LVTITEL(const std::string&, tender::OZMASKE&) override { return nullptr; }
    std::shared_ptr<KXTABLEOBJECT> LV(const std::string&, const std::string&, tender::OZMASKE&, KXPROJEKTANGABEN&,
                                      bool) override {
        return nullptr;
    }
};

class CurrencyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
        // The engine and the project directory are program-wide, and the path of the saved table
        // is made up from both, so they are set before any dialog is built.
        setTenderEngine(&engine);
        app::setCurrentProjectDirectory("/projects/P1");
        pa._XCCURBASE = "DEM";
        pa._XCCURCUR = "EUR";
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        setTenderEngine(nullptr);
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        gt::reset();
    }
    FakeEngine engine;
    FakeProjectData pa;
};

}  // namespace

// Case and surrounding blanks do not matter, "dm" and "Euro" work as other names, and "DM/EUR"
// selects EUR. Unknown or blank text selects nothing, while the two project currencies are
// preselected in every case.
TEST_F(CurrencyDialog, IncomingTextPreselects) {
    struct Case {
        const char* incoming;
        const char* expected;  // "" = nothing selected
    } cases[] = {
        {"Euro", "EUR"}, {"eur", "EUR"}, {"dm", "DEM"},   {" DEM ", "DEM"}, {"Dem", "DEM"},
        {"DM/EUR", "EUR"}, {"", ""},     {"USD", ""},     {"  ", ""},
    };
    for (const auto& c : cases) {
        CURINDIALOG dlg(nullptr, false, &pa, c.incoming);
        const auto& cb = dlg.get<gui::ComboBox>("CBCURIN");
        // Items count from 1 and 0 means no selection; the value is asked for only when there is
        // one.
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
    // Starts as true so that the test fails if the handler below never runs.
    bool endedAfterFirstOk = true;
    // The handler drives the dialog while SHOW is running. It stores what it sees after the first
    // OK in locals, which are checked once SHOW has returned.
    gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
        d.press("PBOK");
        errorAfterFirstOk = d.control("ERRMSG")->caption();
        endedAfterFirstOk = d.isEnded();
        d.get<gui::ComboBox>("CBCURIN").selectValue("DEM");
        d.press("PBOK");
    });
    CURINDIALOG dlg(nullptr, false, &pa, "");
    dlg.SHOW();
    EXPECT_EQ(errorAfterFirstOk, "Ungültige Währung (DEM/EUR).");
    EXPECT_FALSE(endedAfterFirstOk);
    // 0 is the result after OK; leaving by Cancel or Escape gives 2.
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCCUR, "DEM");
    // Both project currencies are saved, also when unchanged.
    ASSERT_EQ(pa.saves.size(), 1u);
    // The project directory from SetUp, a slash and the name from GETKXSET.
    EXPECT_EQ(pa.saves[0], "/projects/P1/KXSET.DBF");
    EXPECT_EQ(pa._XCCURBASE, "DEM");
    EXPECT_EQ(pa._XCCURCUR, "EUR");
}

// Both choices differ from the fixture's values (DEM and EUR are swapped), so a field that was not
// stored, or stored in the other's place, shows up.
TEST_F(CurrencyDialog, OkStoresTheChosenProjectCurrencies) {
    gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
        d.get<gui::ComboBox>("CBCURBASE").selectValue("EUR");
        d.get<gui::ComboBox>("CBCURCUR").selectValue("DEM");
        d.press("PBOK");
    });
    CURINDIALOG dlg(nullptr, false, &pa, "Euro");
    dlg.SHOW();
    EXPECT_EQ(dlg._XCCUR, "EUR");
    EXPECT_EQ(pa._XCCURBASE, "EUR");
    EXPECT_EQ(pa._XCCURCUR, "DEM");
}

TEST_F(CurrencyDialog, AnUnknownStoredCurrencyIsKept) {
    pa._XCCURBASE = "CHF";
    gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
        // CHF is not in the list, so the box has no selection; OK must then leave the stored value
        // alone instead of replacing it with an empty one.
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
    for (bool escape : {false, true}) {
        // The project data live through both passes, so the saves are cleared before each.
        pa.saves.clear();
        gt::onDialog("CURINDIALOG", [&](gui::Dialog& d) {
            // Changes a currency before leaving; otherwise a dialog that stored on Cancel would go
            // unnoticed.
            d.get<gui::ComboBox>("CBCURBASE").selectValue("EUR");
            if (escape)
                d.pressEscape();
            else
                d.press("PBCANCEL");
        });
        CURINDIALOG dlg(nullptr, false, &pa, "DEM");
        dlg.SHOW();
        EXPECT_EQ(dlg._XSIRC, 2);
        // Stays empty although the incoming "DEM" was preselected: only OK hands over the choice.
        EXPECT_TRUE(dlg._XCCUR.empty());
        EXPECT_TRUE(pa.saves.empty());
        EXPECT_EQ(pa._XCCURBASE, "DEM");
    }
}

TEST_F(CurrencyDialog, RendersForReview) {
    CURINDIALOG dlg(nullptr, false, &pa, "Euro");
    // Set by hand so that the error line appears in the picture; the dialog is rendered without
    // SHOW.
    dlg.ERRMSG("Ungültige Währung (DEM/EUR).");
    const char* dir = std::getenv("TAMO_REVIEW_PNG_DIR");
    // The temporary folder's name lives until the end of this statement, long enough to be copied
    // into the string.
    const std::string out = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/CURINDIALOG.png";
    EXPECT_TRUE(dlg.savePng(out));
}

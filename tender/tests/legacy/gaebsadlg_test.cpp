// The list dialogs of the exchange-file imports: the record kinds passed
// over (sorted, go on or cancel) and the ordinal numbers the target bill
// lacks (in the caller's order).
#include "tender/legacy/gaebsadlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// The folder is made on demand, and one that already exists is no error, so the tests can run in
// any order.
std::string legacyDialogPng(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    return (dir / name).string();
}

// Copies the entries out in display order so that a test can compare them in one go. Item numbers
// run from 1 up to and including itemCount; an empty list gives an empty vector.
std::vector<std::string> legacyListItems(const gui::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.itemText(i));
    return out;
}

class LegacyImportDialogs : public tender_test::TenderEnv {};

// The kinds are handed over as 27, "Ungültige", 04 and must appear as "Ungültige", 04, 27: 'U'
// sorts before 'Z', and the two "Zeilenart" entries are then ordered by their digits.
TEST_F(LegacyImportDialogs, RecordKindsShownSortedWhateverTheOrderGiven) {
    const std::vector<std::string> kinds = {"Zeilenart 27 Zuordnung Mengen/Teilmengen", "Ungültige Zeilenart: 5X",
                                            "Zeilenart 04 Information Bieter/Auftragnehmer"};
    GAEBSANOTSUPPORTEDDIALOG dlg(nullptr, kinds);
    EXPECT_EQ(legacyListItems(dlg.get<gui::ListBox>("LBSATZARTEN")),
              (std::vector<std::string>{"Ungültige Zeilenart: 5X", "Zeilenart 04 Information Bieter/Auftragnehmer",
                                        "Zeilenart 27 Zuordnung Mengen/Teilmengen"}));
    // The code before the dialog has run is the same as the one for cancelling.
    EXPECT_EQ(dlg.IRC, 2);
    dlg.show();
    EXPECT_TRUE(dlg.savePng(legacyDialogPng("GAEBSANOTSUPPORTEDDIALOG.png")));
    // No kinds at all is valid input and gives an empty list.
    GAEBSANOTSUPPORTEDDIALOG none(nullptr, {});
    EXPECT_EQ(none.get<gui::ListBox>("LBSATZARTEN").itemCount(), 0);
}

// Only going on with PUSHBUTTON1 gives 0. The cancel button, Escape and the close box all give 2,
// while ending without a code gives 3, so a caller can tell that apart from a cancel.
TEST_F(LegacyImportDialogs, RecordKindsEndCodes) {
    struct Case {
        const char* name;
        std::function<void(gui::Dialog&)> act;
        int irc;
    } cases[] = {
        {"Weiter", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); }, 0},
        {"Abbrechen", [](gui::Dialog& d) { d.press("PUSHBUTTON2"); }, 2},
        {"Escape", [](gui::Dialog& d) { d.pressEscape(); }, 2},
        {"close box", [](gui::Dialog& d) { d.cancelRequested(); }, 2},
        {"end without code", [](gui::Dialog& d) { static_cast<GAEBSANOTSUPPORTEDDIALOG&>(d).ENDDIALOG(); }, 3},
    };
    for (const Case& c : cases) {
        GAEBSANOTSUPPORTEDDIALOG dlg(nullptr, {"Zeilenart 27 Zuordnung Mengen/Teilmengen"});
        // The handler acts while execModal runs, so it must be registered first. The cast in the
        // last case relies on it being registered under that dialog's own class name.
        gt::onDialog("GAEBSANOTSUPPORTEDDIALOG", c.act);
        (void)dlg.execModal();
        EXPECT_EQ(dlg.IRC, c.irc) << c.name;
        // Handlers are kept by class name outside the dialog, so each round takes its own away
        // again.
        gt::removeDialogHandler("GAEBSANOTSUPPORTEDDIALOG");
    }
}

// "1.2.30" is given before "1.1.10" on purpose: sorting would swap them, so the comparison shows
// that the caller's order is kept.
TEST_F(LegacyImportDialogs, OrdinalNumbersInTheCallersOrderWithTheFirstSelected) {
    GAEB84INNOGOODDIALOG dlg(nullptr, {"1.2.30", "1.1.10", "2.5.A"});
    const auto& list = dlg.get<gui::ListBox>("LBNOGOOD");
    EXPECT_EQ(legacyListItems(list), (std::vector<std::string>{"1.2.30", "1.1.10", "2.5.A"}));
    // Item numbers start at 1, so this is the first entry, selected without any action by the
    // user.
    EXPECT_EQ(list.currentItemNo(), 1);
    dlg.show();
    EXPECT_TRUE(dlg.savePng(legacyDialogPng("GAEB84INNOGOODDIALOG.png")));
    gt::onDialog("GAEB84INNOGOODDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); });
    EXPECT_EQ(dlg.execModal(), 0);
    gt::removeDialogHandler("GAEB84INNOGOODDIALOG");
    GAEB84INNOGOODDIALOG none(nullptr, {});
    EXPECT_EQ(none.get<gui::ListBox>("LBNOGOOD").itemCount(), 0);
}

// Opens the list through the register of dialogs by name instead of constructing it. The values
// passed must arrive as list entries in the given order, again with the first one selected.
TEST_F(LegacyImportDialogs, OrdinalNumberListOpensByItsClassName) {
    // Must come before showLaterDialog, which finds the dialog by the name registered here.
    installLegacyImportDialogs();
    std::vector<std::string> shown;
    int selected = 0;
    // The dialog is created and run inside showLaterDialog, so its contents are copied out here,
    // while it is open, and checked after the call.
    gt::onDialog("GAEB84INNOGOODDIALOG", [&](gui::Dialog& d) {
        shown = legacyListItems(d.get<gui::ListBox>("LBNOGOOD"));
        selected = d.get<gui::ListBox>("LBNOGOOD").currentItemNo();
        d.press("PUSHBUTTON1");
    });
    const auto outcome = app::showLaterDialog("GAEB84INNOGOODDIALOG", 0, {Value("01.02.0030"), Value("01.01.0010")});
    // Asserted before use: without a value, reading the status on the next line would be
    // undefined.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->status, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"01.02.0030", "01.01.0010"}));
    EXPECT_EQ(selected, 1);
    gt::removeDialogHandler("GAEB84INNOGOODDIALOG");
    // The registration would otherwise outlast this test and be seen by later ones in the same
    // process.
    app::unregisterLaterDialog("GAEB84INNOGOODDIALOG");
}

}  // namespace

// The Excel print options: the printer chosen through the printer setup
// step (a fake that records what it was preset with), the connecting word
// following the language, and what OK, "Löschen" and the cancels store.
#include "app/dialogs/xlsprintoptions.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/tests/lang_testenv.h"
#include "app/values/oyinifile.h"
#include "platform/gui/controls.h"

using namespace tamo;
using namespace tamo::app;
namespace sfs = std::filesystem;

namespace {

// Replaces the interactive printer setup with a fake. It records in presets what the dialog passes
// in and returns answer, so a test sees both directions of the call.
class PrintOptions : public lang_test::LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        // The file the dialog reads and writes. It comes from the application object, so the base
        // SetUp has to run first.
        iniPath = setup->CINIFILE();
        // The fake captures this, so TearDown must remove it before the fixture goes away.
        setPrinterSetupStep([this](QWidget*, const PrinterChoice& preset) -> std::optional<PrinterChoice> {
            presets.push_back(preset);
            return answer;
        });
    }
    void TearDown() override {
        setPrinterSetupStep(nullptr);
        LangEnv::TearDown();
    }
    void store(const std::string& section) { lang_test::writeAll(iniPath, section); }
    std::string stored() { return lang_test::readAll(iniPath); }

    std::string iniPath;
    std::vector<PrinterChoice> presets;
    // What the fake setup returns. An empty optional stands for a setup the user cancelled.
    std::optional<PrinterChoice> answer = PrinterChoice{"HP LaserJet 4", "P", "LPT1:"};
};

TEST_F(PrintOptions, ChosenPrinterFollowsTheLanguage) {
    // The section has no English key, and the dialog then starts in German.
    store("[XLSPRINT]\r\nDriver=alt\r\nDevice=Q\r\nPort=LPT2:\r\nName=Q auf LPT2:\r\n");
    XLSPRINTOPTIONSDIALOG dlg(nullptr);
    auto& name = dlg.get<gui::Edit>("SLEPRINTER");
    EXPECT_EQ(name.text(), "Q auf LPT2:");
    EXPECT_TRUE(dlg.get<gui::Button>("RBGERMAN").isChecked());
    dlg.press("PBPICKCALC");
    // The setup was preset with the stored printer.
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].driver, "alt");
    EXPECT_EQ(presets[0].device, "Q");
    EXPECT_EQ(presets[0].port, "LPT2:");
    // The shown name is put together from the device, the connecting word and the port: "P", "auf"
    // and "LPT1:". The driver isn't part of it.
    EXPECT_EQ(name.text(), "P auf LPT1:");
    dlg.get<gui::Button>("RBENGLISH").press();
    EXPECT_EQ(name.text(), "P on LPT1:");
    // Switching back and forth exchanges only the connecting word, and the chosen device and port
    // stay.
    dlg.get<gui::Button>("RBGERMAN").press();
    EXPECT_EQ(name.text(), "P auf LPT1:");
    dlg.get<gui::Button>("RBENGLISH").press();
    const sfs::path shots = sfs::path(TAMO_BINARY_DIR) / "screenshots" / "app";
    sfs::create_directories(shots);
    EXPECT_TRUE(dlg.savePng((shots / "XLSPRINTOPTIONSDIALOG.png").string()));
    dlg.press("PBOK");
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 0);
    // Opened after OK, so it reads what the dialog wrote. The name is stored as last shown, with
    // "on", next to the separate language flag.
    OYINIFILE ini(iniPath);
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Driver"), "HP LaserJet 4");
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Device"), "P");
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Port"), "LPT1:");
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Name"), "P on LPT1:");
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "English"), "1");

    // Opened again: English pressed, the name as stored.
    XLSPRINTOPTIONSDIALOG again(nullptr);
    EXPECT_TRUE(again.get<gui::Button>("RBENGLISH").isChecked());
    EXPECT_EQ(again.get<gui::Edit>("SLEPRINTER").text(), "P on LPT1:");
}

TEST_F(PrintOptions, NameStoredTrimmedAndCleared) {
    struct Case {
        const char* what;
        std::string typed;  // "" keeps what the dialog shows
        bool clear;
        std::string storedName;
    } cases[] = {
        {"blanks around", "   P auf LPT1:  ", false, "P auf LPT1:"},
        {"cleared", "", true, ""},
    };
    for (const auto& c : cases) {
        // Written anew for each case with a name that no case expects, so a save that did nothing
        // would be noticed.
        store("[XLSPRINT]\r\nName=X auf LPT3:\r\n");
        XLSPRINTOPTIONSDIALOG dlg(nullptr);
        if (!c.typed.empty()) dlg.get<gui::Edit>("SLEPRINTER").setText(c.typed);
        if (c.clear) dlg.press("PBDELCALC");
        dlg.press("PBOK");
        EXPECT_EQ(OYINIFILE(iniPath).GETSTRINGVALUE("XLSPRINT", "Name"), c.storedName) << c.what;
        // Checks the raw file as well: after clearing, the line "Name=" must still be there with
        // nothing behind it. Reading the value alone may not tell an empty entry from a missing
        // one.
        EXPECT_NE(stored().find("Name=" + c.storedName + "\r\n"), std::string::npos) << c.what << stored();
    }
}

TEST_F(PrintOptions, CancelsWriteNothing) {
    // Contains all five keys the dialog stores, so the comparison of the whole text at the end
    // would show a change to any of them.
    const std::string before = "[XLSPRINT]\r\nDriver=d\r\nDevice=Q\r\nPort=LPT2:\r\nName=Q auf LPT2:\r\nEnglish=0\r\n";
    store(before);
    // A cancelled printer setup changes nothing, not even in the dialog.
    answer.reset();
    XLSPRINTOPTIONSDIALOG dlg(nullptr);
    dlg.press("PBPICKCALC");
    // The setup was really called once, so the unchanged name below is due to its empty answer and
    // not to a button that did nothing.
    EXPECT_EQ(presets.size(), 1u);
    EXPECT_EQ(dlg.get<gui::Edit>("SLEPRINTER").text(), "Q auf LPT2:");
    // Cancel after changes: the file stays as it was.
    dlg.get<gui::Button>("RBENGLISH").press();
    // Now both the language and the name differ from the file, so there is something Cancel has to
    // discard.
    dlg.press("PBDELCALC");
    dlg.press("PBCANCEL");
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(stored(), before);
}

}  // namespace

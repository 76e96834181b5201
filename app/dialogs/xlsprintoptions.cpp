/*
 * Edits the printer and office language kept in the settings file. The constructor loads them into
 * printer_ and the controls, and PBOK writes them back; without a settings file the dialog still
 * works but stores nothing. Printer selection goes through one replaceable step shared by the
 * whole program, so the dialog itself does not depend on a particular desktop setup.
 */
#include "app/dialogs/xlsprintoptions.h"

#include <QDialog>

#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/printersetup.h"

namespace tamo::app {

namespace {

constexpr const char* kSection = "XLSPRINT";

// Returns a reference so that setPrinterSetupStep can replace the step in place. The static is
// created on first use, so it is ready whenever it is called.
PrinterSetupStep& printerSetup() {
    // No printer setup of the desktop is wired in yet: like a cancelled one.
    static PrinterSetupStep step = [](QWidget*, const PrinterChoice&) { return std::optional<PrinterChoice>(); };
    return step;
}

// The search resumes behind the inserted word, so a replacement is never examined again and the
// loop ends. The spaces in the search text protect names that merely contain the letters: "Salon
// on LPT1" becomes "Salon auf LPT1".
void swapConnectingWord(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void setPrinterSetupStep(PrinterSetupStep step) {
    // An empty step is replaced by one that acts like a cancel, so PBPICKCALC can call it without
    // a check.
    printerSetup() = step ? std::move(step)
                          : [](QWidget*, const PrinterChoice&) { return std::optional<PrinterChoice>(); };
}

void installDesktopPrinterSetup() {
    setPrinterSetupStep([](QWidget* owner, const PrinterChoice& preset) -> std::optional<PrinterChoice> {
        const auto chosen = gui::printerSetupDialog(owner, preset.device);
        if (!chosen) return std::nullopt;
        return PrinterChoice{chosen->makeAndModel, chosen->queue, chosen->deviceAddress};
    });
}

XLSPRINTOPTIONSWIN::XLSPRINTOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "XLSPrintOptionsWIN") {}

XLSPRINTOPTIONSDIALOG::XLSPRINTOPTIONSDIALOG(QWidget* owner) : XLSPRINTOPTIONSWIN(owner) {
    setClassName("XLSPRINTOPTIONSDIALOG");
    const app::OYSETUP* s = app::appObject();
    iniFile_ = s ? s->CINIFILE() : std::string();
    std::string name;
    bool english = false;
    if (!iniFile_.empty()) {
        app::OYINIFILE ini(iniFile_);
        // Driver, device and port are kept apart from the displayed name, which the user may edit
        // freely.
        printer_.driver = ini.GETSTRINGVALUE(kSection, "Driver");
        printer_.device = ini.GETSTRINGVALUE(kSection, "Device");
        printer_.port = ini.GETSTRINGVALUE(kSection, "Port");
        name = ini.GETSTRINGVALUE(kSection, "Name");
        english = ini.GETINTVALUE(kSection, "ENGLISH", 0) == 1;
    }
    get<gui::Edit>("SLEPRINTER").setText(name);
    get<gui::Button>(english ? "RBENGLISH" : "RBGERMAN").setChecked(true);
    on("PBPICKCALC", gui::Event::Clicked, [this] { PBPICKCALC(); });
    on("PBDELCALC", gui::Event::Clicked, [this] { PBDELCALC(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("RBGERMAN", gui::Event::Clicked, [this] { BUTTONCLICK("RBGERMAN"); });
    on("RBENGLISH", gui::Event::Clicked, [this] { BUTTONCLICK("RBENGLISH"); });
}

void XLSPRINTOPTIONSDIALOG::PBPICKCALC() {
    const auto chosen = printerSetup()(window(), printer_);
    // A cancelled setup leaves both printer_ and the shown name as they were.
    if (!chosen) return;
    printer_ = *chosen;
    const bool english = get<gui::Button>("RBENGLISH").isChecked();
    get<gui::Edit>("SLEPRINTER").setText(printer_.device + (english ? " on " : " auf ") + printer_.port);
}

// Clears the shown name only; printer_ keeps its three parts, and PBOK writes them as before.
void XLSPRINTOPTIONSDIALOG::PBDELCALC() { get<gui::Edit>("SLEPRINTER").setText(""); }

void XLSPRINTOPTIONSDIALOG::BUTTONCLICK(const std::string& control) {
    auto& edit = get<gui::Edit>("SLEPRINTER");
    std::string name = edit.text();
    if (control == "RBENGLISH") swapConnectingWord(name, " auf ", " on ");
    if (control == "RBGERMAN") swapConnectingWord(name, " on ", " auf ");
    edit.setText(name);
}

void XLSPRINTOPTIONSDIALOG::PBOK() {
    if (!iniFile_.empty()) {
        app::OYINIFILE ini(iniFile_);
        ini.SETSTRINGVALUE(kSection, "Driver", printer_.driver);
        ini.SETSTRINGVALUE(kSection, "Device", printer_.device);
        ini.SETSTRINGVALUE(kSection, "Port", printer_.port);
        ini.SETSTRINGVALUE(kSection, "Name", common::trimSpaces(get<gui::Edit>("SLEPRINTER").text()));
        ini.SETSTRINGVALUE(kSection, "English", get<gui::Button>("RBENGLISH").isChecked() ? "1" : "0");
    }
    ENDDIALOG(0);
}

}  // namespace tamo::app

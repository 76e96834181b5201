#pragma once
// The Excel print options: the printer for table output and the language of
// the office installation, kept in the main settings file [XLSPRINT].
#include <functional>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::app {

// A printing device as the settings file keeps it.
struct PrinterChoice {
    std::string driver, device, port;
};

// The platform's printer setup: shown with the stored printer as preset;
// nullopt when the user cancels or the desktop offers none.
using PrinterSetupStep = std::function<std::optional<PrinterChoice>(QWidget* owner, const PrinterChoice& preset)>;
void setPrinterSetupStep(PrinterSetupStep step);
// Puts the desktop's printer setup in the step's place: the queue name is
// the device, the printer's make and model the driver, the queue's device
// address the port; the setup is preset with the stored device.
void installDesktopPrinterSetup();

class XLSPRINTOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit XLSPRINTOPTIONSWIN(QWidget* owner);
};

class XLSPRINTOPTIONSDIALOG : public XLSPRINTOPTIONSWIN {
public:
    // Reads the stored printer and language; the opener shows it modally.
    explicit XLSPRINTOPTIONSDIALOG(QWidget* owner);

    void PBPICKCALC();
    void PBDELCALC();
    void BUTTONCLICK(const std::string& control);
    void PBOK();

    const PrinterChoice& printer() const { return printer_; }

private:
    std::string iniFile_;
    PrinterChoice printer_;
};

}  // namespace tamo::app

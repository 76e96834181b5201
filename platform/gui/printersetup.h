#pragma once
// The desktop's printer setup: the printer chooser of Qt's print support,
// preset with a print queue.
#include <optional>
#include <string>

class QWidget;

namespace tamo::gui {

struct ChosenPrinter {
    std::string queue;          // the print queue's name
    std::string makeAndModel;   // what the queue says its printer is
    std::string deviceAddress;  // where the queue sends its jobs ("usb://...", "ipp://..."); may be empty
};

// Shows the printer setup modally; nullopt when the user cancels, when the
// desktop has no printer, or while the test driver runs the dialogs (it
// cannot answer this one).
std::optional<ChosenPrinter> printerSetupDialog(QWidget* owner, const std::string& presetQueue);

// The device address of a print queue as the print system reports it
// ("device for <queue>: <address>"); empty when it does not.
std::string queueDeviceAddress(const std::string& queue);
// That line of the print system's report, taken apart.
std::string deviceAddressFromReport(const std::string& report, const std::string& queue);

}  // namespace tamo::gui

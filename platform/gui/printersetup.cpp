/*
 * Lets the user pick a printer in Qt's print dialog and reports its queue, model and device
 * address. printerSetupDialog() gets the address from queueDeviceAddress(), which runs lpstat and
 * hands its output to deviceAddressFromReport() for parsing. An address that cannot be found comes
 * back empty and does not undo the choice.
 */
#include "platform/gui/printersetup.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStringList>

#include <sstream>

#include "platform/gui/testdriver.h"

namespace tamo::gui {

std::string deviceAddressFromReport(const std::string& report, const std::string& queue) {
    // The colon belongs to the match: queue "lp" must not accept the line "device for lp2: ...".
    const std::string lead = "device for " + queue + ": ";
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(lead, 0) == 0) return line.substr(lead.size());
    }
    return {};
}

std::string queueDeviceAddress(const std::string& queue) {
    if (queue.empty()) return {};
    // The queue name goes as one argument; nothing is interpreted.
    QProcess lpstat;
    lpstat.start("lpstat", QStringList{"-v", QString::fromStdString(queue)});
    // Blocks the caller for at most about eight seconds: two to start, five to finish, one after
    // the kill.
    if (!lpstat.waitForStarted(2000) || !lpstat.waitForFinished(5000)) {
        lpstat.kill();
        lpstat.waitForFinished(1000);
        return {};
    }
    return deviceAddressFromReport(lpstat.readAllStandardOutput().toStdString(), queue);
}

std::optional<ChosenPrinter> printerSetupDialog(QWidget* owner, const std::string& presetQueue) {
    if (test::active()) return std::nullopt;
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return std::nullopt;
    QPrinter printer;
    if (!presetQueue.empty()) {
        const QPrinterInfo preset = QPrinterInfo::printerInfo(QString::fromStdString(presetQueue));
        // An unknown preset is ignored, and the dialog opens with the printer QPrinter chose
        // itself.
        if (!preset.isNull()) printer.setPrinterName(preset.printerName());
    }
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    ChosenPrinter chosen;
    chosen.queue = printer.printerName().toStdString();
    chosen.makeAndModel = QPrinterInfo::printerInfo(printer.printerName()).makeAndModel().toStdString();
    chosen.deviceAddress = queueDeviceAddress(chosen.queue);
    return chosen;
}

}  // namespace tamo::gui

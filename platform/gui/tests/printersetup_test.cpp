// The printer setup's reading of the print system's report on a queue.
#include "platform/gui/printersetup.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterSetup, DeviceAddressOfTheQueue) {
    // The second line ends in \r\n, yet the address expected for it stops at serial=1, without the
    // \r.
    const std::string report =
        "device for Buero: ipp://drucker.local/ipp/print\n"
        "device for Buero-2: usb://HP/LaserJet%204?serial=1\r\n"
        "device for Keller: lpd://10.0.0.9/queue\n";
    // A queue's name has to match whole: "Buer" begins two of the reported names and still gives
    // an empty address, as an empty name does.
    struct {
        const char *queue, *address;
    } cases[] = {{"Buero", "ipp://drucker.local/ipp/print"},
                 {"Buero-2", "usb://HP/LaserJet%204?serial=1"},
                 {"Keller", "lpd://10.0.0.9/queue"},
                 {"Buer", ""},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(tamo::gui::deviceAddressFromReport(report, c.queue), c.address) << c.queue;
    EXPECT_EQ(tamo::gui::deviceAddressFromReport("", "Buero"), "");
}

}  // namespace

#include "cables/exchange/edsaclient.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tamo::cables {

namespace {

// A connection of its own for each client, to the session bus the
// environment names (so that a bus started later is the one used).
automation::Bus edsaBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return automation::Bus::session();
    static std::atomic<int> counter{0};
    return automation::Bus::connect(address, "tamo-edsa-client-" + std::to_string(++counter));
}

}  // namespace

EDSAPXIDATA::EDSAPXIDATA(int waitMs) : bus_(edsaBus()), waitMs_(waitMs) {}

EDSAPXIDATA::~EDSAPXIDATA() { RELEASE(); }

bool EDSAPXIDATA::FINIT() const {
    if (!bus_.connected()) return false;
    // The file names go to no program of another user.
    const auto uid = bus_.ownerUid(kEdsaService);
    return uid && *uid == static_cast<std::uint32_t>(::getuid());
}

void EDSAPXIDATA::PXIWIRESIZE(const std::string& input, const std::string& answer, const std::string& itemFile) {
    returned_ = false;
    if (!bus_.connected()) return;
    // An answer of an earlier run must not be reviewed as this one's when
    // the program writes none.
    std::error_code gone;
    std::filesystem::remove(answer, gone);
    automation::Call call = automation::callMethod(bus_, kEdsaService, kEdsaPath, kEdsaInterface, kEdsaWireSize,
                                                   {input, answer, itemFile});
    // The window waits as for a modal step: it keeps drawing, takes no
    // input. A program that does not answer in time leaves its answer file
    // as it is; the read-back reports what it finds.
    returned_ = call.wait(waitMs_, false);
}

void EDSAPXIDATA::RELEASE() { bus_.disconnect(); }

void installEdsaClient() {
    CMDIALOGLINKS links = cmDialogLinks();
    links.makeEdsaClient = [] { return std::make_unique<EDSAPXIDATA>(); };
    setCmDialogLinks(std::move(links));
}

}  // namespace tamo::cables

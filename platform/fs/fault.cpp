#include "platform/fs/fault.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tamo::fs {

namespace detail {
std::atomic<bool> gFaultArmed{false};
}  // namespace detail

namespace {

std::atomic<long> gCalls{0};
std::atomic<long> gFirst{0};
std::atomic<long> gLast{0};  // the last call to fail; < 0: no end
std::atomic<long> gInjected{0};
std::atomic<int> gError{0};

std::mutex gNoteMutex;
std::optional<WriteFailure> gNote;

// The program under test arms its failure from the environment, once, as it loads.
[[maybe_unused]] const bool gFromEnvironment = [] {
    const char* spec = std::getenv("TAMO_FAULT");
    return spec && *spec && armFault(spec);
}();

}  // namespace

bool detail::faultDue() {
    const long n = gCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    const long last = gLast.load(std::memory_order_relaxed);
    if (n < gFirst.load(std::memory_order_relaxed) || (last >= 0 && n > last)) return false;
    gInjected.fetch_add(1, std::memory_order_relaxed);
    errno = gError.load(std::memory_order_relaxed);
    return true;
}

void failCalls(int error, long first, long count) {
    detail::gFaultArmed.store(false);
    gCalls = 0;
    gInjected = 0;
    gError = error;
    gFirst = first;
    gLast = count < 0 ? -1 : first + count - 1;
    detail::gFaultArmed.store(error != 0 && count != 0);
}

void clearFault() { detail::gFaultArmed.store(false); }

long faultCalls() { return gCalls.load(); }
long faultsInjected() { return gInjected.load(); }

bool armFault(const std::string& spec) {
    const auto colon = spec.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = spec.substr(0, colon);
    int error = 0;
    if (name == "ENOSPC")
        error = ENOSPC;
    else if (name == "EIO")
        error = EIO;
    else if (name == "EDQUOT")
        error = EDQUOT;
    else
        return false;
    std::string number = spec.substr(colon + 1);
    const bool onwards = !number.empty() && number.back() == '+';
    if (onwards) number.pop_back();
    char* end = nullptr;
    const long first = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || first < 1) return false;
    failCalls(error, first, onwards ? -1 : 1);
    return true;
}

void noteWriteFailure(const std::string& file, int error) {
    const std::lock_guard lock(gNoteMutex);
    gNote = WriteFailure{file, error};
}

std::optional<WriteFailure> takeWriteFailure() {
    const std::lock_guard lock(gNoteMutex);
    auto note = std::move(gNote);
    gNote.reset();
    return note;
}

std::optional<WriteFailure> lastWriteFailure() {
    const std::lock_guard lock(gNoteMutex);
    return gNote;
}

void clearWriteFailure() {
    const std::lock_guard lock(gNoteMutex);
    gNote.reset();
}

}  // namespace tamo::fs

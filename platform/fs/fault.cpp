#include "platform/fs/fault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// A failure tied to a trigger file: its text and the folder it keeps to.
std::mutex gTriggerMutex;
std::string gTrigger, gScope;
int gTriggerError = 0;
long gTriggerFirst = 0, gTriggerCount = 0;
std::atomic<bool> gScoped{false};

bool underScope(int fd, const char* path) {
    std::string file;
    if (path) {
        file = path;
    } else if (fd >= 0) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096];
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n <= 0) return false;
        file.assign(target, static_cast<std::size_t>(n));
    }
    const std::lock_guard lock(gTriggerMutex);
    return file.size() > gScope.size() && file.compare(0, gScope.size(), gScope) == 0 && file[gScope.size()] == '/';
}

}  // namespace

bool detail::faultDue(int fd, const char* path) {
    const int saved = errno;
    if (gScoped.load(std::memory_order_relaxed) && !underScope(fd, path)) {
        errno = saved;
        return false;
    }
    const long n = gCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    const long last = gLast.load(std::memory_order_relaxed);
    if (n < gFirst.load(std::memory_order_relaxed) || (last >= 0 && n > last)) return false;
    gInjected.fetch_add(1, std::memory_order_relaxed);
    errno = gError.load(std::memory_order_relaxed);
    return true;
}

void failCalls(int error, long first, long count) {
    gScoped = false;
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

bool armFault(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = text.substr(0, colon);
    int error = 0;
    if (name == "ENOSPC")
        error = ENOSPC;
    else if (name == "EIO")
        error = EIO;
    else if (name == "EDQUOT")
        error = EDQUOT;
    else
        return false;
    std::string number = text.substr(colon + 1);
    std::string trigger;
    if (const auto at = number.find('@'); at != std::string::npos) {
        trigger = number.substr(at + 1);
        number.resize(at);
        if (trigger.empty() || trigger.front() != '/' || trigger.back() == '/') return false;
    }
    const bool onwards = !number.empty() && number.back() == '+';
    if (onwards) number.pop_back();
    char* end = nullptr;
    const long first = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || first < 1) return false;
    clearFault();
    {
        const std::lock_guard lock(gTriggerMutex);
        gTrigger = trigger;
        gScope = trigger.empty() ? std::string() : trigger.substr(0, trigger.rfind('/'));
        gTriggerError = error;
        gTriggerFirst = first;
        gTriggerCount = onwards ? -1 : 1;
    }
    if (trigger.empty()) failCalls(error, first, onwards ? -1 : 1);
    gScoped = !trigger.empty();
    return true;
}

void faultRequestBoundary() {
    if (!gScoped.load(std::memory_order_relaxed)) return;
    std::string trigger;
    int error = 0;
    long first = 0, count = 0;
    {
        const std::lock_guard lock(gTriggerMutex);
        trigger = gTrigger;
        error = gTriggerError;
        first = gTriggerFirst;
        count = gTriggerCount;
    }
    struct stat st {};
    if (::stat(trigger.c_str(), &st) == 0)
        failCalls(error, first, count);
    else
        clearFault();
    gScoped = true;
}

void noteWriteFailure(const std::string& file, int error) {
    const std::lock_guard lock(gNoteMutex);
    // A failure that follows from one noted with its reason (a write refused
    // because its journal entry could not be kept) keeps that note.
    if (error == 0 && gNote && gNote->error != 0) return;
    // A file found changed after a write of this process failed (in it or
    // in the table it belongs to): the failed write changed it, and its
    // reason is the one to tell.
    if (error == ESTALE && gNote && (diskFullError(gNote->error) || gNote->error == EIO)) return;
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

namespace {
// The program under test arms its failure from the environment, once, as it
// loads (after every value above is made).
[[maybe_unused]] const bool gFromEnvironment = [] {
    const char* text = std::getenv("TAMO_FAULT");
    return text && *text && armFault(text);
}();
}  // namespace

}  // namespace tamo::fs

#include "platform/fs/fault.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

std::string fileOf(int fd, const char* path) {
    if (path) return path;
    if (fd < 0) return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool underScope(const std::string& file) {
    const std::lock_guard lock(gTriggerMutex);
    return file.size() > gScope.size() && file.compare(0, gScope.size(), gScope) == 0 && file[gScope.size()] == '/';
}

// TAMO_FAULT_TRACE names a file that gets a line per counted call: its
// number, the file it changes and the call site (library and offset), so
// that a test can tell which writer the Nth call is without failing it.
std::mutex gTraceMutex;
std::FILE* gTrace = nullptr;

void traceCall(long n, const std::string& file, const void* site) {
    Dl_info info{};
    const char* module = "?";
    std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(site);
    if (::dladdr(site, &info) != 0 && info.dli_fbase && info.dli_fname) {
        const char* slash = std::strrchr(info.dli_fname, '/');
        module = slash ? slash + 1 : info.dli_fname;
        offset -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    const std::lock_guard lock(gTraceMutex);
    std::fprintf(gTrace, "%ld\t%s+%#zx\t%s\n", n, module, static_cast<std::size_t>(offset), file.c_str());
    std::fflush(gTrace);
}

}  // namespace

__attribute__((noinline)) bool detail::faultDue(int fd, const char* path) {
    const int saved = errno;
    const bool scoped = gScoped.load(std::memory_order_relaxed);
    std::string file;
    if (scoped || gTrace) file = fileOf(fd, path);
    if (scoped && !underScope(file)) {
        errno = saved;
        return false;
    }
    const long n = gCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    if (gTrace) traceCall(n, file, __builtin_return_address(0));
    errno = saved;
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
    const bool armed = ::stat(trigger.c_str(), &st) == 0;
    if (armed)
        failCalls(error, first, count);
    else
        clearFault();
    if (gTrace) {
        // The count starts again here.
        const std::lock_guard lock(gTraceMutex);
        std::fprintf(gTrace, "request\t%s\n", armed ? "armed" : "off");
        std::fflush(gTrace);
    }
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
    if (const char* trace = std::getenv("TAMO_FAULT_TRACE"); trace && *trace) gTrace = std::fopen(trace, "we");
    const char* text = std::getenv("TAMO_FAULT");
    return text && *text && armFault(text);
}();
}  // namespace

}  // namespace tamo::fs

#pragma once
// Failed writes: the failure a write met, kept so that the box that reports
// it can name the file and the reason, and an injected failure of the Nth
// call of the file layer (writes, syncs, renames, creations, truncations),
// so that tests can make every write fail in turn as a full disk or a bad
// sector would. Off unless a test arms it (failCalls) or the program was
// started with TAMO_FAULT set ("ENOSPC:17": the 17th call fails,
// "EIO:3+": the 3rd and every later one; "ENOSPC:1+@/p/Demo/.full": while
// the file named after "@" exists at the start of a request of the CAD side
// the calls on files of its folder fail, counted from that request, as on a
// disk that fills up under the project while the exchange folder has
// room); off, a check costs one load and a branch that is never taken.
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>

namespace tamo::fs {

namespace detail {
extern std::atomic<bool> gFaultArmed;
bool faultDue(int fd, const char* path);
}  // namespace detail

// True, with errno set to the injected error, when this call is to fail.
// Every write, sync, rename, create and truncate of the file layer and the
// table engine asks first, naming the file it changes by its descriptor or
// its path (for a failure limited to one folder).
inline bool injectedFault(int fd) {
    if (__builtin_expect(detail::gFaultArmed.load(std::memory_order_relaxed), 0)) return detail::faultDue(fd, nullptr);
    return false;
}
inline bool injectedFault(const char* path) {
    if (__builtin_expect(detail::gFaultArmed.load(std::memory_order_relaxed), 0)) return detail::faultDue(-1, path);
    return false;
}
inline bool injectedFault(const std::string& path) { return injectedFault(path.c_str()); }

// Counts calls from now on: call number `first` (1-based) fails with
// `error`, and so do the `count - 1` after it (count < 0: every later one).
void failCalls(int error, long first, long count = 1);
// No more injected failures.
void clearFault();
// Calls counted since failCalls, and how many of them were failed.
long faultCalls();
long faultsInjected();
// Arms the failure a TAMO_FAULT text names ("ENOSPC:17", "EIO:3+",
// "ENOSPC:1+@/folder/trigger"); false, with nothing armed, for a text it
// does not understand.
bool armFault(const std::string& text);
// A request of the CAD side begins: a failure tied to a trigger file is armed
// anew, counting from here, while the file exists, and off while it does not.
void faultRequestBoundary();

// The last write of this process that failed: the file and errno. Writers
// note it where they know the file; the box that reports the failure takes
// it (and so clears it).
struct WriteFailure {
    std::string file;
    int error = 0;
};
void noteWriteFailure(const std::string& file, int error);
std::optional<WriteFailure> takeWriteFailure();
std::optional<WriteFailure> lastWriteFailure();
void clearWriteFailure();
// True for errno values of a full disk or an exhausted quota.
inline bool diskFullError(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace tamo::fs

#pragma once
// Starting outside programs: posix_spawn with an argument list (never a
// shell), waits and signals.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::process {

// A started child process. The object owns the child until it has been
// waited for; destroying it leaves the child running and has it reaped in the
// background when it ends, so no zombie stays behind.
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    // Starts `program` with `args` as argv[1..]. A program without "/" is
    // searched in PATH. `workdir` empty keeps the caller's folder. Only the
    // standard descriptors are passed on. Returns 0, or the errno of the failed
    // start (the object then stays unstarted).
    int start(const std::string& program, const std::vector<std::string>& args, const std::string& workdir = {});

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // False once the process has ended (also when it was never started).
    bool running();
    // Blocks until the process has ended; false when there is nothing to wait for.
    bool wait();
    // The wait status (as waitpid reports it) once ended, else -1.
    int status() const { return status_; }

    // SIGTERM / SIGKILL while the process has not been waited for.
    bool terminate();
    bool kill();

private:
    void release();

    pid_t pid_ = 0;
    bool reaped_ = false;
    int status_ = -1;
};

// Words of a command line: blanks separate, double quotes group (and are
// dropped), nothing else is interpreted.
std::vector<std::string> splitCommandLine(std::string_view line);

// A write beyond the process's file-size limit (RLIMIT_FSIZE) then fails
// with EFBIG, as a failed write that the caller reports, instead of ending
// the program with SIGXFSZ. Every program of ours that writes files calls it
// first; children started through Process get the default action back.
void ignoreFileSizeSignal();

// Gives the free pages at the top and inside the heap back to the system. The
// allocator keeps what a large service freed for later; called once such a
// service has ended, so that the memory it used no longer stays with the
// program while the user works on in smaller steps.
void returnFreeMemory();

}  // namespace tamo::process

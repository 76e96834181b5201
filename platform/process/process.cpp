/*
 * Starts children with posix_spawnp and follows them with waitpid. A positive pid_ with reaped_
 * false means the child is still this object's to wait for and signal; once it is reaped, the
 * system may reuse the pid, so signals are refused. running and wait record the end in status_,
 * while release passes a child not yet reaped to a background thread.
 */
#include "platform/process/process.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <thread>

extern char** environ;

namespace tamo::process {

Process::~Process() { release(); }

Process::Process(Process&& other) noexcept : pid_(other.pid_), reaped_(other.reaped_), status_(other.status_) {
    other.pid_ = 0;
    other.reaped_ = false;
    other.status_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        reaped_ = other.reaped_;
        status_ = other.status_;
        other.pid_ = 0;
        other.reaped_ = false;
        other.status_ = -1;
    }
    return *this;
}

void Process::release() {
    if (pid_ > 0 && !reaped_) {
        // Copied for the thread, which is detached and may outlive this object.
        pid_t pid = pid_;
        try {
            std::thread([pid] {
                int st = 0;
                // Only an interrupted wait is repeated; any other error, such as ECHILD for a
                // child already reaped, ends the thread.
                while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (...) {
            // No thread to spare: the child stays a zombie until we exit.
        }
    }
    pid_ = 0;
    reaped_ = false;
    status_ = -1;
}

int Process::start(const std::string& program, const std::vector<std::string>& args, const std::string& workdir) {
    if (program.empty()) return ENOENT;

    std::vector<std::string> argvStore;
    argvStore.reserve(args.size() + 1);
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    // These pointers lead into argvStore, which must be complete by now: growing it later could
    // move the strings. The closing null is required by exec.
    std::vector<char*> argv;
    argv.reserve(argvStore.size() + 1);
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    int rc = posix_spawn_file_actions_init(&actions);
    if (rc != 0) return rc;
    rc = posix_spawnattr_init(&attr);
    if (rc != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return rc;
    }
    // From here the first failure sits in rc and skips the remaining steps, yet both spawn objects
    // are still destroyed below.
    if (!workdir.empty()) rc = posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The child starts with a clean signal state, whatever the GUI set up.
    sigset_t mask;
    sigemptyset(&mask);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so those listed are reset explicitly; others keep
    // what the caller set.
    for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2, SIGXFSZ})
        sigaddset(&defaults, sig);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&attr, &mask);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, &defaults);
    if (rc == 0) rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    if (rc == 0) rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return rc;

    // Comes after the successful spawn, so a failed start leaves an earlier child and its status
    // in place.
    release();
    pid_ = pid;
    return 0;
}

bool Process::running() {
    if (pid_ <= 0 || reaped_) return false;
    int st = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &st, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    // Ended, or reaped by someone else (ECHILD): either way it is gone.
    reaped_ = true;
    // On an error st holds no status, so -1 marks the outcome as unknown instead of passing for
    // exit code 0.
    status_ = r == pid_ ? st : -1;
    return false;
}

// True also when someone else reaped the child; status() is then -1.
bool Process::wait() {
    if (pid_ <= 0 || reaped_) return false;
    int st = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &st, 0);
    } while (r < 0 && errno == EINTR);
    reaped_ = true;
    status_ = r == pid_ ? st : -1;
    return true;
}

bool Process::terminate() {
    // Until it is waited for, the pid cannot have been reused.
    if (pid_ <= 0 || reaped_) return false;
    return ::kill(pid_, SIGTERM) == 0;
}

bool Process::kill() {
    if (pid_ <= 0 || reaped_) return false;
    return ::kill(pid_, SIGKILL) == 0;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // inWord is kept apart from the text so that "" yields an empty word. Quotes may open
    // mid-word: x"y z"w becomes xy zw. An unclosed quote runs to the end of the line.
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is cleared before reuse.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void returnFreeMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

}  // namespace tamo::process

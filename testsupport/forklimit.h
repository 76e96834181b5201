#pragma once
// A test's child process with a time limit. A child forked from a process
// with threads may hang on a lock another thread held at the fork (a picture
// being drawn, an allocator); the parent would wait for it without end. The
// child ends by SIGALRM after the limit instead, which its parent's wait
// sees as a signal and the check that follows reports.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace tamo::testsupport {

// Far above what any child of the suite takes, even under a sanitizer.
inline constexpr unsigned kChildSeconds = 300;

inline pid_t forkWithTimeLimit(unsigned seconds = kChildSeconds) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
    }
    return pid;
}

// How a child ended, for a failing check's message.
inline std::string childEnd(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "ended by its time limit: it hung";
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace tamo::testsupport

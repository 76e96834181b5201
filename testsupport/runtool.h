#pragma once
// Runs an outside tool (a reader checking our files, python3, perl, nm) with
// its arguments and no shell: the test folders' paths may hold blanks,
// quotes and umlauts, which a command line for a shell would have to quote.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tamo::testsupport {

struct ToolResult {
    int status = -1;     // the wait status; -1 when the tool could not be started
    std::string output;  // what it printed on stdout (and stderr, when merged)
    // Its exit code; -1 unless it exited.
    int exitCode() const { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    bool ok() const { return exitCode() == 0; }
};

// Runs argv[0] (searched in PATH when it holds no "/") with the rest as its
// arguments; `mergeStderr` puts what it prints on stderr into the output as
// well, else stderr stays the test's. `env` ("NAME=value") is added to the
// test's environment, in place of a variable of that name it has.
inline ToolResult runTool(const std::vector<std::string>& argv, bool mergeStderr = false,
                          const std::vector<std::string>& env = {}) {
    ToolResult r;
    if (argv.empty()) return r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return r;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A name given anew replaces the test's own: the first of two would win.
    const auto given = [&](const char* entry) {
        for (const std::string& e : env) {
            const std::size_t eq = e.find('=');
            if (eq != std::string::npos &&
                std::string_view(entry).substr(0, eq + 1) == std::string_view(e).substr(0, eq + 1))
                return true;
        }
        return false;
    };
    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e)
        if (!given(*e)) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return r;
    }
    int rc = ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (rc == 0 && mergeStderr) rc = ::posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    if (rc == 0) rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return r;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        r.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0) {
        if (errno != EINTR) return r;
    }
    r.status = st;
    return r;
}

}  // namespace tamo::testsupport

#pragma once
// Runs a built program of this tree with an environment of its own and
// collects its exit status, stdout and stderr (tests of command-line use).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tamo::testsupport {

struct ProgramResult {
    int status = -1;  // exit status; -1 when killed or timed out
    bool timedOut = false;
    std::string out, err;
};

// A program started in the background; wait() collects what it did.
class RunningProgram {
public:
    // `env` is the whole environment of the child; `cwd` its working folder.
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const std::filesystem::path& cwd)
        : outFile_(cwd / ".run.out"), errFile_(cwd / ".run.err") {
        std::vector<std::string> argStore{program};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(argStore.size() + 1);
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore;
        envStore.reserve(env.size());
        for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
        std::vector<char*> envp;
        envp.reserve(envStore.size() + 1);
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Started by posix_spawn (a vfork and exec) rather than a fork, which
        // would copy the page tables of the test process for each start.
        posix_spawn_file_actions_t actions;
        if (::posix_spawn_file_actions_init(&actions) != 0) return;
        int rc = ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        if (rc == 0)
            rc = ::posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (rc == 0)
            rc = ::posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        if (rc == 0) rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        ::posix_spawn_file_actions_destroy(&actions);
        if (rc == 0) pid_ = pid;
    }
    ~RunningProgram() {
        if (pid_ > 0) wait(0);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Waits up to the time given, then kills the program (timedOut).
    ProgramResult wait(int timeoutSeconds) {
        ProgramResult r;
        if (pid_ <= 0) return r;  // it could not be started
        int ws = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (::waitpid(pid_, &ws, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &ws, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        if (!r.timedOut && WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
        auto slurp = [](const std::filesystem::path& p) {
            std::ifstream in(p);
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        };
        r.out = slurp(outFile_);
        r.err = slurp(errFile_);
        return r;
    }

private:
    std::filesystem::path outFile_, errFile_;
    pid_t pid_ = -1;
};

// Runs the program to its end (killed after the time given).
inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env, const std::filesystem::path& cwd,
                                int timeoutSeconds = 60) {
    RunningProgram p(program, args, env, cwd);
    return p.wait(timeoutSeconds);
}

}  // namespace tamo::testsupport

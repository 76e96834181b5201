// Program start after showing the command line.
#include "ox_c2.h"

#include "guard.h"
#include "platform/gui/messagebox.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawnp so that the program inherits this process's environment.
extern char** environ;

namespace {

// Windows start results below 32
constexpr int32_t kFileNotFound = 2;
constexpr int32_t kPathNotFound = 3;
constexpr int32_t kAccessDenied = 5;
constexpr int32_t kBadFormat = 11;
// Callers take a result above 31 as started.
constexpr int32_t kStarted = 33;

// Splits a command line into arguments the way Windows programs read theirs:
// blanks separate, double quotes group, backslashes escape only quotes.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(cur);
            cur.clear();
            inArg = false;
            ++i;
            continue;
        }
        // Set by a quote as well, so that "" yields an empty argument instead of vanishing.
        inArg = true;
        if (c == '\\') {
            std::size_t n = 0;
            while (i < line.size() && line[i] == '\\') ++n, ++i;
            if (i < line.size() && line[i] == '"') {
                // Backslashes before a quote count in pairs: three and a quote give one backslash
                // and a literal quote. After an even number the quote stays unread, and the next
                // round treats it as a grouping quote.
                cur.append(n / 2, '\\');
                if (n % 2) {
                    cur += '"';
                    ++i;
                }
            } else {
                cur.append(n, '\\');
            }
        } else if (c == '"') {
            // A doubled quote adds one quote character and leaves the group open.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            cur += c;
            ++i;
        }
    }
    if (inArg) args.push_back(cur);
    return args;
}

int32_t start(const std::string& commandLine) {
    std::vector<std::string> args = splitCommandLine(commandLine);
    // An empty line or an empty program name ends here, before any process is tried.
    if (args.empty() || args[0].empty()) return kFileNotFound;
    // Only the program path gets forward slashes; the arguments keep their backslashes.
    std::replace(args[0].begin(), args[0].end(), '\\', '/');
    std::vector<char*> argv;
    // The pointers refer into args, which must not change or go away before the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for a name without a slash and returns the error number itself, so errno is
    // not consulted.
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    switch (rc) {
    case 0: break;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOEXEC: return kBadFormat;
    default: return 0;
    }
    // nobody waits for the program; reap it so it leaves no zombie
    std::thread([pid] {
        // The thread outlives this function, hence pid is captured by value.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return kStarted;
}

}  // namespace

extern "C" int32_t oxWinExec(const char* commandLine, uint32_t showMode) {
    return tamo::oxc2::guarded<int32_t>(0, [&]() -> int32_t {
        // Null is treated as an empty line: the box still appears and the start answers
        // kFileNotFound.
        const std::string line = commandLine ? commandLine : "";
        try {
            tamo::gui::messageBox(nullptr, line, "Info", tamo::gui::MB_OK | tamo::gui::MB_ICONINFORMATION);
        } catch (...) {
            // the notice is only a notice: the start goes ahead
        }
        return start(line);
    });
}

#pragma once
// Helpers shared by the test programs: a private folder per test and a child
// process that holds something (a lock, an open table) until told to let go.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "testsupport/forklimit.h"

namespace tamo::testsupport {

// The bytes of a file; empty when it cannot be read (what was read before a
// failing read otherwise). Read in large blocks straight into the string: the
// tests are built unoptimised, where a stream iterator costs a few calls per
// byte and a folder snapshot of a project took a tenth of a test's time.
inline std::string readAll(const std::filesystem::path& p) {
    std::string out;
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    struct stat st {};
    // One byte more than the size, so the end shows without growing; a file
    // without a size (/proc) or one that grows meanwhile doubles the room.
    std::size_t room = 65536;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) room = std::size_t(st.st_size) + 1;
    out.resize(room);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n > 0) {
            have += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(fd);
    out.resize(have);
    return out;
}

// The lines a shell command prints (an outside reader checking our files),
// without their line ends; empty when the command cannot start.
inline std::vector<std::string> outputLines(const std::string& command) {
    std::vector<std::string> out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::string line;
    while (std::fgets(buf, sizeof buf, p)) {
        line += buf;
        if (line.back() != '\n') continue;  // a line longer than the buffer
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        out.push_back(line);
        line.clear();
    }
    if (!line.empty()) out.push_back(line);
    ::pclose(p);
    return out;
}

// The text as one word of a shell script: in single quotes, a quote in it
// (a folder such as "Jürgen's") closed, escaped and reopened.
inline std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Writes the bytes to a file, creating its folder first.
inline void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder named after the running test, removed again at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tamo") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? info->name() : "run";
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id alone is not unique: inside a PID namespace every run
        // is process 1, and runs of one suite side by side would share the folder.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) /
                               (prefix + "-" + std::to_string(::getpid()) + "-" + name + "-XXXXXX"))
                                  .string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        } else {
            path_ = pattern.substr(0, pattern.size() - 7);
            std::filesystem::remove_all(path_);
            std::filesystem::create_directories(path_);
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Runs `hold` in a forked child, which reports its answer and then waits
// until release() (or destruction) lets it end. What the child must keep
// open lives outside the function (e.g. a variable of the test that only the
// child's copy of memory uses), since the function's locals end with it.
class HoldingChild {
public:
    // `hold` answers a character the parent reads back from started().
    explicit HoldingChild(const std::function<char()>& hold) {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
        pid_ = tamo::testsupport::forkWithTimeLimit();
        if (pid_ == 0) {
            char c = hold();
            (void)!::write(toParent_[1], &c, 1);
            (void)!::read(toChild_[0], &c, 1);
            ::_exit(0);
        }
        if (::read(toParent_[0], &answer_, 1) != 1) answer_ = 0;
    }
    ~HoldingChild() { release(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    char answer() const { return answer_; }
    void release() {
        if (pid_ <= 0) return;
        char c = 'q';
        (void)!::write(toChild_[1], &c, 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
    char answer_ = 0;
};

}  // namespace tamo::testsupport

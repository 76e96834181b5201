/*
 * Starts a dbus-daemon as a child process, reads the address it prints through a pipe, and stops
 * it again in the destructor. A failure leaves the address empty and a text in error_.
 */
#include "platform/automation/privatebus.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tamo::automation {

PrivateBus::PrivateBus(bool setEnvironment) {
    int fds[2];
    // Close-on-exec keeps the pipe's ends out of the child, except for the copy made below as its
    // standard output.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    // Its start-up notices (fd limits and the like) are of no interest here.
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"dbus-daemon",       "--session", "--nofork", "--nopidfile", "--address=unix:tmpdir=/tmp",
                          "--print-address=1", nullptr};
    const int rc = posix_spawnp(&pid_, "dbus-daemon", &fa, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        error_ = std::string("cannot start dbus-daemon: ") + std::strerror(rc);
        pid_ = -1;
        ::close(fds[0]);
        return;
    }
    std::string line;
    char buf[256];
    // The address may arrive in pieces, so reading goes on until a newline; each wait lasts at
    // most five seconds.
    while (line.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    const auto nl = line.find('\n');
    if (nl == std::string::npos) {
        error_ = "dbus-daemon gave no address";
        return;
    }
    address_ = line.substr(0, nl);
    if (setEnvironment) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateBus::~PrivateBus() {
    // waitpid collects the ended child, which would otherwise remain as a zombie.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

}  // namespace tamo::automation

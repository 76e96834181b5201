#pragma once
// A bus daemon of its own, for tests and the demo: started on construction,
// stopped on destruction, so that runs in parallel never meet.
#include <sys/types.h>
#include <string>

namespace tamo::automation {

class PrivateBus {
public:
    // Starts `dbus-daemon --session`; `setEnvironment` also points
    // DBUS_SESSION_BUS_ADDRESS at it.
    explicit PrivateBus(bool setEnvironment = true);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return !address_.empty(); }
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string address_;
    std::string error_;
};

}  // namespace tamo::automation

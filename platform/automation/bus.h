#pragma once
// Connections to the session bus and calls over it, without Qt types in the
// interface: values are plain C++ and every wait runs the event loop, so a
// program that serves the bus keeps serving while it waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tamo::automation {

// One D-Bus value: b, i, u or s. monostate stands for "no value".
using Value = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::string>;
using Values = std::vector<Value>;

// D-Bus type code of a value ("b", "i", "u", "s"; "" for none).
std::string signatureOf(const Value& v);
std::string signatureOf(const Values& v);
// Text form for records and messages: true/false, digits, the text itself.
std::string toText(const Value& v);
// Numeric reading of a value: bools 0/1, numbers as they are, text by its digits.
std::int64_t toInt(const Value& v);

class Bus {
public:
    Bus();
    ~Bus();
    Bus(const Bus&);
    Bus& operator=(const Bus&);

    // The user's session bus (DBUS_SESSION_BUS_ADDRESS).
    static Bus session();
    // A connection of its own to the bus at `address`; `name` must be unique in
    // the process. Used by the CAD side and by tests.
    static Bus connect(const std::string& address, const std::string& name);

    bool connected() const;
    std::string uniqueName() const;
    std::string lastError() const;
    // Asks for a well-known name; false when another connection holds it.
    bool requestName(const std::string& name);
    void releaseName(const std::string& name);
    // Names currently on the bus (asks the bus daemon).
    std::vector<std::string> names();
    // The user id of the connection that holds the name; none when nobody
    // holds it or the bus cannot tell.
    std::optional<std::uint32_t> ownerUid(const std::string& name) const;
    void disconnect();

    struct Impl;
    std::shared_ptr<Impl> impl() const { return d_; }

private:
    std::shared_ptr<Impl> d_;
};

// A call in flight. The caller never gives up waiting on its own unless it
// asks for a limit: the answer comes when the server hands control back.
class Call {
public:
    Call();
    ~Call();
    bool valid() const;
    bool finished() const;
    // Runs the event loop until the answer is there; false on time-out.
    // timeoutMs < 0 waits without limit. Without `userInput` the windows
    // keep drawing but take no input meanwhile (a call the user waits for).
    bool wait(int timeoutMs = -1, bool userInput = true);
    bool isError() const;
    std::string errorName() const;
    std::string errorText() const;
    Values results() const;
    Value result() const;  // first result, or monostate

    struct Impl;
    explicit Call(std::shared_ptr<Impl> d);

private:
    std::shared_ptr<Impl> d_;
};

// Starts a method call without a time-out.
Call callMethod(const Bus& bus, const std::string& service, const std::string& path, const std::string& interface,
                const std::string& method, const Values& args);
// Sends a call that expects no answer (nothing ever waits on it).
bool sendNoReply(const Bus& bus, const std::string& service, const std::string& path, const std::string& interface,
                 const std::string& method, const Values& args);
// Reads a property through org.freedesktop.DBus.Properties.
Call getProperty(const Bus& bus, const std::string& service, const std::string& path, const std::string& interface,
                 const std::string& property);

// Runs the event loop once (pending bus messages and timers included).
void processEvents();
// Runs the event loop until `done` answers true or timeoutMs passes.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace tamo::automation

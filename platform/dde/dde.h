#pragma once
// DDE conversations carried over the D-Bus session bus.
//
// A server names itself by a service and a topic, as a DDE server does; the
// client reaches it by the same two names (compared without regard to case)
// and sends execute commands. A command travels as its cp1252 bytes with the
// terminating zero, which is what the CAD side expects to receive.
//
// Both sides connect to the bus named by DBUS_SESSION_BUS_ADDRESS when they
// are created, each on a connection of its own. Both need a QCoreApplication;
// the server answers from the event loop of the thread that created it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::dde {

// The bus name under which the server for service/topic is reached.
// Empty when the names cannot form one (empty or far too long).
std::string busNameFor(std::string_view service, std::string_view topic);

// One execute transaction as the server received it.
struct Execute {
    std::string service;  // as the server registered it
    std::string topic;
    std::string data;  // the bytes as sent, terminating zero included

    // The command as UTF-8: the bytes up to the first zero, read as cp1252.
    std::string text() const;
};

// The server side of a conversation: owns the name for service/topic on the
// session bus, records every execute that arrives and hands it to a handler.
class Endpoint {
public:
    // Return false to refuse a command; the client then sees a failure.
    using Handler = std::function<bool(const Execute&)>;

    Endpoint(std::string service, std::string topic);
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // False when the bus could not be reached or the name is taken.
    bool isRegistered() const;
    const std::string& error() const;

    const std::string& service() const;
    const std::string& topic() const;

    void setHandler(Handler handler);
    const std::vector<Execute>& received() const;
    void clearReceived();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The client side: one connection to the session bus, over which
// conversations are opened to servers by name.
class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // False when the session bus could not be reached.
    bool isConnected() const;

    // True when a server for service/topic is there to talk to.
    bool serverAvailable(std::string_view service, std::string_view topic) const;

    // One synchronous execute. `command` is UTF-8; it is sent as cp1252 with
    // its terminating zero. Blocks (serving the event loop) until the server
    // answers. True when the server accepted it.
    bool execute(std::string_view service, std::string_view topic, std::string_view command) const;

    // The same with the bytes given as they are to be sent (no zero added).
    bool executeBytes(std::string_view service, std::string_view topic, std::string_view bytes) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tamo::dde

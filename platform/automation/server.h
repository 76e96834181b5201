#pragma once
// An object served on the bus from a table of methods and read-only
// properties. A handler answers at once or keeps its reply and answers later
// (a delayed reply), so the event loop never waits for the answer.
#include "platform/automation/bus.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tamo::automation {

class PendingReply {
public:
    struct Impl;
    explicit PendingReply(std::unique_ptr<Impl> d);
    // A reply dropped without an answer still answers, with an error, so
    // that no caller waits for ever.
    ~PendingReply();
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    bool sent() const;
    void send(const Values& results);
    void sendError(const std::string& text);
    const std::string& method() const;

private:
    std::unique_ptr<Impl> d_;
};
using ReplyHandle = std::shared_ptr<PendingReply>;

using MethodHandler = std::function<void(const Values& args, const ReplyHandle& reply)>;
using PropertyGetter = std::function<Value()>;

class Server {
public:
    // `introspection` is the <interface> element as the interface file holds it.
    Server(Bus bus, std::string path, std::string interface, std::string introspection);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // `signatures` lists the accepted argument signatures ("ii", "" ...).
    void addMethod(const std::string& name, std::vector<std::string> signatures, MethodHandler handler);
    void addProperty(const std::string& name, const std::string& signature, PropertyGetter getter);

    // Decides whether a caller, by its user id, may call. Default: only the
    // user this process runs as.
    void setCallerCheck(std::function<bool(std::uint32_t uid)> check);

    bool publish();
    void unpublish();
    bool published() const;

    const Bus& bus() const;
    const std::string& path() const;
    const std::string& interfaceName() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

// Error name of a call refused because the caller runs as another user.
inline constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
inline constexpr const char* kNoAnswer = "org.tamocad.Error.NoAnswer";

}  // namespace tamo::automation

#pragma once
// Windows of other programs (the CAD host's main window) as objects on the
// bus. The program that owns a window publishes it under a name derived from
// its id; the program that works for it enables, disables, raises, pins and
// sends keystrokes to it by that id. Calls to a window never wait for an
// answer, so a busy window owner cannot stall the caller.
#include "platform/automation/bus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tamo::automation {

inline constexpr const char* kWindowInterface = "org.tamocad.Window";
inline constexpr const char* kWindowPath = "/Window";
inline constexpr const char* kWindowNamePrefix = "org.tamocad.Window.W";

// Bus name of the window with this id.
std::string windowServiceName(std::uint32_t id);

// The owner's side: publishes one window and records what is asked of it.
class WindowPublisher {
public:
    WindowPublisher(Bus bus, std::uint32_t id, std::string title, std::string className);
    ~WindowPublisher();
    WindowPublisher(const WindowPublisher&) = delete;
    WindowPublisher& operator=(const WindowPublisher&) = delete;

    bool publish();
    void unpublish();

    std::uint32_t id() const;
    const std::string& title() const;
    bool enabled() const;
    bool topmost() const;
    // Every call received, in order: "Enable", "Disable", "Raise",
    // "Topmost 1", "Keys <text>", "Update", "PlaceBehind <id>".
    const std::vector<std::string>& record() const;
    void clearRecord();
    // Called after each recorded call.
    void onCall(std::function<void(const std::string&)> f);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

// The caller's side. All of these send without waiting; false when the
// message could not be sent (no connection, id 0).
namespace window {
bool enable(const Bus& bus, std::uint32_t id, bool on);
bool raise(const Bus& bus, std::uint32_t id);
bool setTopmost(const Bus& bus, std::uint32_t id, bool on);
bool sendKeys(const Bus& bus, std::uint32_t id, const std::string& keys);
bool update(const Bus& bus, std::uint32_t id);
bool placeBehind(const Bus& bus, std::uint32_t id, std::uint32_t dialogId);

struct Info {
    std::uint32_t id = 0;
    std::string title;
    std::string className;
};
// Published windows with their titles; owners that do not answer within
// timeoutMs are left out.
std::vector<Info> list(Bus& bus, int timeoutMs = 1000);
// First window whose title contains `part` (case-sensitive), or 0.
std::uint32_t findByTitlePart(Bus& bus, const std::string& part, int timeoutMs = 1000);
}  // namespace window

}  // namespace tamo::automation

// The one DDE client conversation of the process.
#include "ox_c2.h"

#include "guard.h"
#include "platform/dde/dde.h"

#include <memory>
#include <string>

namespace {

constexpr int32_t kDdeSysError = 0x400F;  // the instance could not be set up

struct Conversation {
    OXHCONV handle = 0;
    std::string service, topic;
    bool connected = false;
};

std::unique_ptr<tamo::dde::Client> g_client;
Conversation g_current;
OXHCONV g_lastHandle = 0;

}  // namespace

using tamo::oxc2::guarded;

extern "C" int32_t oxDDEStart(void) {
    return guarded<int32_t>(kDdeSysError, [] {
        g_current = {};
        auto client = std::make_unique<tamo::dde::Client>();
        if (!client->isConnected()) {
            g_client.reset();
            return kDdeSysError;
        }
        g_client = std::move(client);
        return 0;
    });
}

extern "C" OXHCONV oxDDENew(const char* service, const char* topic) {
    return guarded<OXHCONV>(0, [&]() -> OXHCONV {
        // a new conversation replaces the current one in any case
        g_current = {};
        if (!g_client || !service || !topic) return 0;
        if (!g_client->serverAvailable(service, topic)) return 0;
        if (++g_lastHandle == 0) ++g_lastHandle;
        g_current = {g_lastHandle, service, topic, true};
        return g_current.handle;
    });
}

extern "C" int32_t oxDDE(const char* command) {
    return guarded<int32_t>(-1, [&] {
        if (!g_client || !g_current.connected) return -1;
        return g_client->execute(g_current.service, g_current.topic, command ? command : "") ? 0 : -1;
    });
}

extern "C" int32_t oxDDEDelete(void) {
    return guarded<int32_t>(0, [] {
        if (!g_current.connected) return 0;
        g_current.connected = false;
        return 1;
    });
}

extern "C" int32_t oxDDEStop(void) {
    return guarded<int32_t>(0, [] {
        g_current = {};
        if (!g_client) return 0;
        g_client.reset();
        return 1;
    });
}

#include "app/values/settingslinks.h"

#include <cstdio>

#include "common/debuglinks.h"

namespace tamo::app {

LangManagerLink::~LangManagerLink() = default;
DocManagerLink::~DocManagerLink() = default;
SettingsLinks::~SettingsLinks() = default;

// translate, translateIn, messageBox, showMessage and createLangManager: app/builtinlinks.cpp.

bool debugOutputWanted() { return common::debugOutputWanted(); }

void SettingsLinks::debugOutput(const std::string& line) {
    // The routine trace is for whoever debugs the program, not for a user's
    // terminal: it shows only when TAMO_TRACE asks for it.
    if (debugOutputWanted()) std::fprintf(stderr, "%s\n", line.c_str());
}

namespace {
SettingsLinks* g_links = nullptr;
}

SettingsLinks& settingsLinks() {
    static SettingsLinks builtIn;
    return g_links ? *g_links : builtIn;
}

void setSettingsLinks(SettingsLinks* links) { g_links = links; }

void installDebugOutput() {
    common::setDebugOutput([](const std::string& line) { settingsLinks().debugOutput(line); });
}

}  // namespace tamo::app

#include "app/values/settingslinks.h"

#include <cstdio>

#include "app/text/datalang.h"
#include "app/ui/mbox.h"
#include "app/text/translator.h"
#include "common/debuglinks.h"

namespace tamo::app {

LangManagerLink::~LangManagerLink() = default;
DocManagerLink::~DocManagerLink() = default;
SettingsLinks::~SettingsLinks() = default;

std::string SettingsLinks::translate(const std::string& text) { return _T(text); }

int SettingsLinks::messageBox(const std::string& text, const std::string& caption, unsigned style) {
    return MBOX(OYPARENTWINDOW(), text, caption, style);
}

std::unique_ptr<LangManagerLink> SettingsLinks::createLangManager() { return std::make_unique<OYLANGMANAGER>(); }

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

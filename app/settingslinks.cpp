/*
 * Gives callers one settings links object, an installed one or else built-in defaults that return
 * text untranslated, answer 0 to message boxes and create no language manager.
 */
#include "app/settingslinks.h"

#include <cstdio>

namespace tamo::app {

LangManagerLink::~LangManagerLink() = default;
DocManagerLink::~DocManagerLink() = default;
SettingsLinks::~SettingsLinks() = default;

std::string SettingsLinks::translate(const std::string& text) { return text; }

int SettingsLinks::messageBox(const std::string&, const std::string&, unsigned) { return 0; }

std::unique_ptr<LangManagerLink> SettingsLinks::createLangManager() { return nullptr; }

void SettingsLinks::debugOutput(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

namespace {
SettingsLinks* g_links = nullptr;
}

SettingsLinks& settingsLinks() {
    static SettingsLinks builtIn;
    return g_links ? *g_links : builtIn;
}

// Only the pointer is stored, so the object must outlive its use; null restores the defaults.
void setSettingsLinks(SettingsLinks* links) { g_links = links; }

}  // namespace tamo::app

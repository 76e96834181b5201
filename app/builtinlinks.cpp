// The built-in settings links (app/values/settingslinks.h): the program's
// translator, message box and data-language manager, which stand above the
// settings, the settings files and the tables that use them.
#include "app/text/datalang.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/settingslinks.h"

namespace tamo::app {

std::string SettingsLinks::translate(const std::string& text) { return _T(text); }

std::string SettingsLinks::translateIn(const std::string& text, const std::string& category) {
    return _T(text, category);
}

int SettingsLinks::messageBox(const std::string& text, const std::string& caption, unsigned style) {
    return MBOX(OYPARENTWINDOW(), text, caption, style);
}

std::int16_t SettingsLinks::showMessage(const std::string& text, const std::string& caption, std::uint32_t style,
                                        bool untranslated) {
    return MBOX(OYPARENTWINDOW(), text, caption, style, untranslated);
}

std::unique_ptr<LangManagerLink> SettingsLinks::createLangManager() { return std::make_unique<OYLANGMANAGER>(); }

}  // namespace tamo::app

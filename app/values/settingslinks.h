#pragma once
// What the settings, settings-file and defaults classes, the counted reads
// and the table opener need of the translator, the message box, the
// data-language manager and the document manager, which all stand above
// them. The built-in links are the program's own: they are defined at the
// top of app/ (app/builtinlinks.cpp), where the translator, the message box
// and the data-language manager are in reach. Tests plug in fakes.
#include <cstdint>
#include <memory>
#include <string>

namespace tamo::app {

// The data-language manager held by the defaults store.
class LangManagerLink {
public:
    virtual ~LangManagerLink();
    // Loads the data language of the current project.
    virtual bool LOADFROMCP() = 0;
    // Loads the data languages at start-up.
    virtual bool LOADLANG() = 0;
};

// The document manager, as far as the package directories concern it.
class DocManagerLink {
public:
    virtual ~DocManagerLink();
    // Drops the cached symbol library so it is loaded from its new place.
    virtual void RESETSL() = 0;
};

// Message box styles (the Windows values).
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbTaskModal = 0x2000;

class SettingsLinks {
public:
    virtual ~SettingsLinks();
    // _T: the interface text translated.
    virtual std::string translate(const std::string& text);
    // _T in the given category.
    virtual std::string translateIn(const std::string& text, const std::string& category = "APP_PROMPT");
    // MBOX over the program's parent window; the pressed button.
    virtual int messageBox(const std::string& text, const std::string& caption, unsigned style);
    // MBOX over the program's parent window with its untranslated switch
    // (texts the caller translated already); the pressed button.
    virtual std::int16_t showMessage(const std::string& text, const std::string& caption, std::uint32_t style,
                                     bool untranslated = false);
    // The data-language manager for a new defaults store (app/text/datalang.h).
    virtual std::unique_ptr<LangManagerLink> createLangManager();
    // One line of the debug output (stderr, when TAMO_TRACE is set and not 0).
    virtual void debugOutput(const std::string& line);
};

// TAMO_TRACE asks for the routine trace and debug lines on stderr.
bool debugOutputWanted();

// The links in use; setSettingsLinks(nullptr) goes back to the built-in ones.
SettingsLinks& settingsLinks();
void setSettingsLinks(SettingsLinks* links);

// Sends the debug lines of common/ (common::debugOutput) through the links in use.
void installDebugOutput();

}  // namespace tamo::app

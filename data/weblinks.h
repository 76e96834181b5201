#pragma once
// Web addresses of the program (home page, support, ...), kept under tags in
// "oyWeb.INI" of the master-data directory, and opened in the user's browser.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tamo::data {

class OYWEBURL {
public:
    OYWEBURL(std::string tag, std::string url, int index)
        : _XCTAG(std::move(tag)), _XCURL(std::move(url)), _XIINDEX(index) {}
    // Writes the shortcut "oxWeb.URL" into the exchange folder and opens the
    // address; TRUE.
    bool FIRE(QWidget* owner = nullptr);

    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCURL;
    int _XIINDEX = 0;
};

class OYWEB {
public:
    // The table of the master-data directory (of the settings object unless given).
    explicit OYWEB(std::string masterDir = {});
    void GETURLS();
    // The first entry with exactly this tag; null when none.
    OYWEBURL* GETURLBYTAG(const std::string& tag);

    std::int16_t _XSIRC = 0;
    std::vector<std::unique_ptr<OYWEBURL>> _XAURLS;

private:
    std::string file_;
};

// The main window's web commands: opens the entry of the tag from a fresh
// table, or tells "URL nicht konfiguriert."; TRUE when an entry was found.
bool OPENWEBLINK(const std::string& tag, QWidget* owner = nullptr);

// The address schemes handed to the desktop's opener.
bool isOpenableWebAddress(const std::string& url, std::string* scheme = nullptr);

// Starts a program with an argument list; answers 0 or the errno of a failed
// start. Replaceable (tests record the calls).
using WebOpener = std::function<int(const std::string& program, const std::vector<std::string>& args)>;
void setWebOpener(WebOpener opener);  // empty: the desktop's opener

}  // namespace tamo::data

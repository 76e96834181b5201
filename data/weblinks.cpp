/*
 * Reads the tagged web addresses from "oyWeb.INI" and opens one of them on request. A command
 * builds a fresh OYWEB, looks the tag up and fires the entry found, which writes the shortcut file
 * and then checks the scheme before it starts the desktop's opener. The start goes through one
 * replaceable function shared by the whole program.
 */
#include "data/weblinks.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "data/stationid.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"

namespace tamo::data {

namespace {

// A function-local static is made on first use, so setWebOpener may be called at any time during
// start-up.
WebOpener& opener() {
    static WebOpener o;
    return o;
}

int startOpener(const std::string& program, const std::vector<std::string>& args) {
    if (opener()) return opener()(program, args);
    process::Process p;
    return p.start(program, args);  // the child is reaped in the background
}

// Changes A to Z alone and does not depend on the locale.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

void setWebOpener(WebOpener o) { opener() = std::move(o); }

bool isOpenableWebAddress(const std::string& url, std::string* scheme) {
    const auto colon = url.find(':');
    std::string s = colon == std::string::npos ? std::string() : lowerAscii(url.substr(0, colon));
    // A scheme is letters, digits, "+", "-", "." after a letter.
    bool valid = !s.empty() && s[0] >= 'a' && s[0] <= 'z';
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) valid = false;
    if (!valid) s.clear();
    if (scheme) *scheme = s;
    return s == "http" || s == "https" || s == "mailto";
}

OYWEB::OYWEB(std::string masterDir) {
    if (masterDir.empty())
        if (const app::OYSETUP* setup = app::appObject()) masterDir = setup->CSOFT2();
    file_ = (fs::Path(masterDir) / "oyWeb.INI").string();
    GETURLS();
}

void OYWEB::GETURLS() {
    // Reading again frees the old entries, so pointers from GETURLBYTAG end here.
    _XAURLS.clear();
    app::OYINIFILE ini(file_);
    // The callback names the key that entry i must have; the answer bounds the loop below, so a
    // HowMany larger than the file's entries does not lengthen the list.
    const int n = app::COUNTEDENTRIES(ini, "URL", "HowMany", [](int i) {
        return app::COUNTEDENTRY{"URL", "URL" + std::to_string(i)};
    });
    for (int i = 1; i <= n; ++i) {
        const std::string k = "URL" + std::to_string(i);
        _XAURLS.push_back(
            std::make_unique<OYWEBURL>(ini.GETSTRINGVALUE("URL", k + "Tag"), ini.GETSTRINGVALUE("URL", k), i));
    }
}

// The entry stays owned by the table and must not be used after it.
OYWEBURL* OYWEB::GETURLBYTAG(const std::string& tag) {
    for (const auto& u : _XAURLS)
        if (u->_XCTAG == tag) return u.get();
    return nullptr;
}

bool OYWEBURL::FIRE(QWidget* owner) {
    app::OYINIFILE shortcut((fs::Path(OXGETTEMP()) / "oxWeb.URL").string());
    // Written before the scheme is looked at, so the file holds a refused address as well.
    shortcut.SETSTRINGVALUE("InternetShortCut", "URL", _XCURL);
    // Only web and mail addresses go to the desktop's opener, as one
    // argument: an address from the settings file must not start programs
    // or open local files.
    std::string scheme;
    if (isOpenableWebAddress(_XCURL, &scheme)) {
        startOpener("xdg-open", {_XCURL});
    } else {
        const std::string shown = scheme.empty() ? std::string("(ohne)") : scheme;
        app::MBOX(owner ? app::handleOf(owner) : app::OYPARENTWINDOW(),
                  "Die Adresse \"" + _XCURL + "\" wird nicht geöffnet: das Schema \"" + shown +
                      "\" wird nicht unterstützt.",
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
    }
    return true;
}

bool OPENWEBLINK(const std::string& tag, QWidget* owner) {
    OYWEB web;
    // The entry lives in the local table, so it is fired before the function returns.
    if (OYWEBURL* url = web.GETURLBYTAG(tag)) return url->FIRE(owner);
    app::MBOX(owner ? app::handleOf(owner) : app::OYPARENTWINDOW(), "URL nicht konfiguriert.", "Fehler",
              gui::MB_OK | gui::MB_ICONSTOP);
    return false;
}

}  // namespace tamo::data

#pragma once
// The interface translator: every text the user interface shows passes
// through _T. With translation on, texts are looked up in the term table
// OXLANG.DBF of the master-data directory; translated terms are served from
// a cache loaded once, everything else costs an open/seek/close of the table.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/tables/oopendbf.h"

namespace tamo::app {

// Translates an interface text (unchanged while translation is off).
std::string _T(const std::string& text, const std::string& category = "APP_PROMPT");
// Translates a data text into the current project's data language (see
// app/text/datalang.h; unchanged while the native language is current).
std::string _L(const std::string& text);

class T {
public:
    static constexpr std::int16_t KNONHITS = 1;
    static constexpr std::int16_t KHITS = 2;
    static constexpr std::int16_t KALL = 3;
    static constexpr std::int16_t KNOTTRANSLATED = 4;

    struct Hit {
        std::uint32_t recNo = 0;
        bool hit = false;
    };
    struct CacheEntry {
        std::string key;
        std::string foreign;
        std::uint32_t recNo = 0;
    };

    // INIT. Master-data directory empty: that of the application object.
    explicit T(std::string masterDataDir = {});
    ~T();
    T(const T&) = delete;
    T& operator=(const T&) = delete;

    std::string TRANSLATE(const std::string& category, const std::string& text);
    bool OPENDB();
    void CLOSEDB();
    bool INITDATA();
    void RESETCACHE(bool all = false);
    bool SEEKTERM(const std::string& category, const std::string& native);
    bool SAVETERM(std::uint32_t recNo, const std::string& foreign);
    static std::string FIXASIAEAST(std::string_view text);
    static std::string BUILDCALLSTACKSTRING();
    bool GETLOGFILEDATA();
    bool WRITECADFILE();
    bool DESTROY();

    app::OXDBSERVER* ODB() const { return odb_.get(); }
    bool _XLONLINE() const { return online_; }
    std::int16_t _XSIRC() const { return sirc_; }

    const std::vector<Hit>& hitStatistics() const { return hits_; }
    const std::vector<CacheEntry>& termCache() const { return cache_; }
    const std::string& masterDataDir() const { return dir_; }
    std::string tablePath() const;
    std::string indexPath() const;
    std::string logPath() const;
    std::string cadFilePath() const;

private:
    void noteHit(std::uint32_t recNo, bool hit);

    std::string dir_;
    app::OXDBSERVERPTR odb_;
    bool online_ = false;
    bool loaded_ = false;
    std::int16_t sirc_ = 0;
    int depth_ = 0;
    std::vector<Hit> hits_;
    std::vector<CacheEntry> cache_;
    // The foreign texts handed out: one that comes back (a dialog's text
    // translated by the dialog and then by its base) is shown as it is,
    // unless it is a term of the category itself.
    std::unordered_set<std::string> given_;
};

// The one translator (null until the start routine creates it / after the
// exit routine). The object stays owned by the caller.
T* translator();
void setTranslator(T* t);

// The class name of the dialog shown most recently; the base dialog records
// it, the translator puts it in front of the call chain of new terms.
void setLastShownDialogClass(std::string className);
const std::string& lastShownDialogClass();

}  // namespace tamo::app

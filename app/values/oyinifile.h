#pragma once
// The settings-file class: every settings file of the program is read and
// written through it. Nothing is cached; each call goes to the file (a step
// that reads many keys at once may read them from one look, see OneLook).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/value.h"
#include "platform/profile/profile.h"

namespace tamo::app {

// Full path of a settings file in the INI directory / user-preference directory.
std::string _INIFILE(std::string_view name);
std::string _USERINIFILE(std::string_view name);

class OYINIFILE {
public:
    // A bare name (neither "/" nor "\") lies in the INI directory; the
    // subsystem settings files resolve to their project copies and release files.
    explicit OYINIFILE(std::string_view fileOrPath);

    Value GETDATA(std::string_view section, std::string_view key, const Value& def = Value(""));
    [[nodiscard]] bool PUTDATA(std::string_view section, std::string_view key, std::string_view value);

    std::string GETSTRINGVALUE(std::string_view section, std::string_view key, std::string_view def = {},
                               bool writeBack = false);
    std::string GETSTRINGVALUE(std::string_view section, long long key, std::string_view def = {},
                               bool writeBack = false);
    int GETINTVALUE(std::string_view section, std::string_view key, int def = 0, bool writeBack = false);
    double GETFLOATVALUE(std::string_view section, std::string_view key, double def = 0, bool writeBack = false);
    double GETFLOATVALUE(std::string_view section, long long key, double def = 0, bool writeBack = false);
    bool GETBOOLVALUE(std::string_view section, std::string_view key, bool def = false);

    OYINIFILE& SETSTRINGVALUE(std::string_view section, std::string_view key, std::string_view text);
    OYINIFILE& SETNUMVALUE(std::string_view section, std::string_view key, double number);
    [[nodiscard]] bool SETBOOLVALUE(std::string_view section, std::string_view key, bool value);

    // Texts of "Item1".."Item<HowMany>"; with pairs each entry is {text, i};
    // with none a translated "<ohne>" ({"<ohne>", 0}) comes first.
    Value::Array GETCOLLECTION(std::string_view section, bool pairs = false, bool none = false);

    [[nodiscard]] bool DELETEKEY(std::string_view section, std::string_view key);
    [[nodiscard]] bool DELETESECTION(std::string_view section);

    static std::string CHECKPROJECTINIFILE(const std::string& path, std::string_view subsystemName,
                                           bool releaseDependent = false);
    // The release suffix of a project database version (".R4.3" ...; "" for
    // others). The subsystems know no 4.5 release files; the configuration
    // manager addresses them with withR45.
    static std::string releaseSuffix(std::string_view version, bool withR45 = false);

    const std::string& CFILE() const { return file_; }
    static const char* NIL_TOKEN() { return "oyNIL_TOKEN"; }

    // A number as written to settings files: decimal text, no blanks, no exponent.
    static std::string numberText(double number);

    std::int16_t _XSIRC = 0;
    bool _XLNOSUCHENTRY = false;

    // For as long as it lives, the reads through this object answer from the
    // file as one look found it when it began: a step that reads a dozen keys
    // of a file that is missing looks it up once, not a dozen times. A write
    // or delete through the object ends the look (the next read goes to the
    // file again); the next step looks afresh, so a file that appears or
    // changes between steps is seen.
    class OneLook {
    public:
        explicit OneLook(OYINIFILE& file) : file_(file) { file_.look_.held.emplace(file_.file_); }
        ~OneLook() { file_.look_.held.reset(); }
        OneLook(const OneLook&) = delete;
        OneLook& operator=(const OneLook&) = delete;

    private:
        OYINIFILE& file_;
    };

protected:
    // Exactly this file: no INI directory, no project copy, no release file.
    struct ExactFile {};
    OYINIFILE(ExactFile, std::string path) : file_(std::move(path)) {}
    void setFile(std::string path) {
        file_ = std::move(path);
        look_.held.reset();
    }

private:
    std::string file_;
    // A copy of the object starts without the look (it ends with its OneLook).
    struct Look {
        std::optional<profile::Snapshot> held;
        Look() = default;
        Look(const Look&) {}
        Look& operator=(const Look&) {
            held.reset();
            return *this;
        }
    };
    Look look_;
};

// The database version of a project ("4.3" when its MVLT.INI has none,
// which is then written there). Empty: the current project directory.
std::string projectDatabaseVersion(const std::string& projectDir = {});

}  // namespace tamo::app

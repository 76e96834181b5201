#pragma once
// INI files through the profile functions: texts, integers, typed values,
// whole sections, the lists of sections and entries, deletion. Every call
// goes to the file at once, so several objects for one file see each
// other's writes. Reads come back cut to a 2048-byte buffer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/zebconfigfile.h"

namespace tamo::common {

class ZEBINIFILE : public ZEBCONFIGFILE {
public:
    // A name without a folder lies in the Windows directory (zebWindowsDirectory).
    explicit ZEBINIFILE(const std::string& path = {});

    // The value without trailing blanks; the default (trailing blanks
    // removed) when missing, so the default default gives an empty text.
    std::string GETSTRING(const std::string& section, const std::string& entry, const std::string& def = " ") override;
    virtual uint32_t GETINT(const std::string& section, const std::string& entry, uint32_t def = 0);
    ZEBINIFILE& WRITESTRING(const std::string& section, const std::string& entry, const std::string& value) override;
    virtual ZEBINIFILE& WRITEINT(const std::string& section, const std::string& entry, long number);
    ZEBINIFILE& DELETEENTRY(const std::string& section, const std::string& entry);
    ZEBINIFILE& DELETESECTION(const std::string& section);
    virtual std::vector<std::string> GETENTRIES(const std::string& section);
    virtual std::vector<std::string> GETSECTIONS();
    // (entry, value) for each name of GETENTRIES, in that order.
    std::vector<std::pair<std::string, std::string>> GETSECTION(const std::string& section);

    std::string FULLPATH() const { return path_; }
    std::string FILENAME() const;  // name and extension

protected:
    std::string path_;
};

// The main INI file, WIN.INI in the Windows directory.
class ZEBWININIFILE : public ZEBINIFILE {
public:
    ZEBWININIFILE();
};

// The Windows directory: the per-user folder ($XDG_CONFIG_HOME, else
// ~/.config)/tamocad/windows.
std::string zebWindowsDirectory();

// The zero-terminated texts of a block up to the first empty one.
std::vector<std::string> ZEBGETSTRINGARRAYINPSZ(const char* block);
std::string ZEBGETSTRINGINPSZ(const char* text);

}  // namespace tamo::common

#pragma once
// One key path below one of the four registry roots as a configuration
// store: sections are subkeys of the path, entries named values. Every call
// opens what it needs and closes it again; LASTERROR keeps the Windows code
// of the last registry call (0, 2 missing, 5 refused).
#include <cstdint>
#include <string>
#include <vector>

#include "common/zebconfigfile.h"
#include "platform/registry/registry.h"

namespace tamo::common {

struct ZEBREGVALUE {
    std::string name;
    Value value;    // text, or number for the DWORD types
    uint32_t type;  // REG_* number
};

class ZEBREGISTRY : public ZEBCONFIGFILE {
public:
    explicit ZEBREGISTRY(const std::string& baseKeyPath);

    tamo::registry::Root USEKEY() const { return root_; }
    // Only the four roots are taken; anything else keeps the root as it was.
    tamo::registry::Root USEKEY(tamo::registry::Root root);
    int32_t LASTERROR() const { return lastError_; }
    int32_t LASTERROR(int32_t code) { return lastError_ = code; }
    std::string SUBKEY() const { return base_; }
    std::string FILENAME() const { return base_; }
    std::string BUILDSUBKEY(const std::string& section = {}) const;

    // A missing key stores the default there (creating the path) and reads it.
    std::string GETSTRING(const std::string& section, const std::string& entry, const std::string& def = " ") override;
    int32_t GETINT(const std::string& section, const std::string& entry, int32_t def = 0);
    ZEBREGISTRY& WRITESTRING(const std::string& section, const std::string& entry, const std::string& text) override;
    ZEBREGISTRY& WRITEINT(const std::string& section, const std::string& entry, int32_t number);
    std::vector<std::string> GETENTRIES(const std::string& section);
    std::vector<std::string> GETSECTIONS();
    std::vector<ZEBREGVALUE> GETSECTION(const std::string& section);
    ZEBREGISTRY& DELETEENTRY(const std::string& section, const std::string& entry);
    ZEBREGISTRY& DELETEONESECTION(const std::string& section);
    // The section's key with every key below it.
    [[nodiscard]] bool DELETESECTION(const std::string& section);

    static constexpr const char* kKeyClass = "tamoCAD";

private:
    std::vector<std::string> enumKeys(const std::string& path);

    std::string base_;
    int32_t lastError_ = 0;
    tamo::registry::Root root_ = tamo::registry::HKEY_LOCAL_MACHINE;
};

}  // namespace tamo::common

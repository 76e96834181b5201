// A settings (INI) file from outside: every section and key read, then a key
// written and deleted and a section removed, as the program does with the
// settings files it keeps.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "platform/profile/profile.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    profile::clearCache();
    const std::string file = fuzz::put("T.INI", data, size);
    const auto sections = profile::sections(file);
    if (!sections.empty()) fuzz::accepted();
    for (const auto& s : sections) {
        for (const auto& k : profile::keys(file, s)) {
            (void)profile::getString(file, s, k, "def", 16);
            (void)profile::getInt(file, s, k, -1);
        }
        (void)profile::section(file, s);
    }
    (void)profile::getString(file, "General", "Version", "");
    if (!sections.empty()) {
        (void)profile::writeString(file, sections.front(), "FuzzKey", "value ; with \"quotes\"");
        (void)profile::deleteKey(file, sections.front(), "FuzzKey");
        (void)profile::deleteSection(file, sections.back());
    }
    (void)profile::writeString(file, "New Section", "Key", "1");
    (void)profile::sections(file);
    profile::clearCache();
    return 0;
}

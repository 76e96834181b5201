#pragma once
// Every file of a folder with its bytes, to show that a refused operation
// left the folder byte for byte as it was (a failing comparison names the
// file that changed, appeared or went).
#include <filesystem>
#include <map>
#include <string>

#include "testsupport/testsupport.h"

namespace tamo::testsupport {

inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        files[std::filesystem::relative(it->path(), folder).generic_string()] = readAll(it->path());
    }
    return files;
}

// The names of the files that differ between two snapshots ("+name" new,
// "-name" gone, "name" changed), for a readable failure.
inline std::string folderChanges(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [name, bytes] : after) {
        const auto old = before.find(name);
        if (old == before.end())
            out += " +" + name;
        else if (old->second != bytes)
            out += " " + name;
    }
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) out += " -" + name;
    return out;
}

}  // namespace tamo::testsupport

// Local date and time of a file's last change.
#include "ox_c2.h"

#include "guard.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The first file matching the name: the exact name, else a match without
// regard to case, where * and ? in the last part are wildcards.
bool findFirst(std::string name, struct stat& st) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) return false;
    if (name.find_first_of("*?") == std::string::npos && ::stat(name.c_str(), &st) == 0) return true;

    const auto slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty()) return false;
    if (base == "*.*") base = "*";  // matches names without a dot too
    std::string pattern;
    for (char c : base) {
        if (c == '[' || c == ']') pattern += '\\';
        pattern += c;
    }

    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    std::vector<std::string> matches;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (::fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) matches.push_back(entry);
    }
    ::closedir(d);
    std::sort(matches.begin(), matches.end());
    for (const auto& m : matches) {
        const std::string path = (dir == "/" ? std::string() : dir) + "/" + m;
        if (::stat(path.c_str(), &st) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int16_t CGetFileDateTime(const char* fileName, int16_t* hour, int16_t* minute, int16_t* second, int16_t* day,
                                    int16_t* month, int16_t* year) {
    return tamo::oxc2::guarded<int16_t>(0, [&]() -> int16_t {
        struct stat st {};
        if (!fileName || !findFirst(fileName, st)) return 0;
        std::tm local{};
        const std::time_t t = st.st_mtime;
        if (!::localtime_r(&t, &local)) return 0;
        const int y = local.tm_year >= 100 ? local.tm_year - 100 : local.tm_year;
        if (hour) *hour = static_cast<int16_t>(local.tm_hour);
        if (minute) *minute = static_cast<int16_t>(local.tm_min);
        if (second) *second = static_cast<int16_t>(local.tm_sec);
        if (day) *day = static_cast<int16_t>(local.tm_mday);
        if (month) *month = static_cast<int16_t>(local.tm_mon);
        if (year) *year = static_cast<int16_t>(y);
        return 1;
    });
}

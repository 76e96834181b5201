/*
 * File and path helpers that accept both slash and backslash. Functions that touch the disk turn
 * the given path into a native one first, while the splitting functions work on the text alone and
 * need no existing file. OXSPLITPATH is the base for FILENAMEONLY, GETREALFILENAMEOLD and OXFILE,
 * and OXDIRMAKE walks the levels that GETPATHPARTS lists.
 */
#include "common/fileutil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/strings.h"
#include "ox_c2.h"
#include "platform/fs/fs.h"

namespace tamo::common {

namespace {

namespace stdfs = std::filesystem;

bool isSep(char c) { return c == '/' || c == '\\'; }

std::string native(const std::string& path) { return fs::resolvePath(fs::normalizeSeparators(path)).string(); }

std::string two(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

bool DELETE_IF_EXIST(const std::string& file) {
    if (!FINDFILE(file)) return false;
    // False therefore means either that nothing was found or that the removal failed.
    return ::unlink(native(file).c_str()) == 0;
}

bool COPYFILE32(const std::string& source, const std::string& target, bool failIfExists) {
    if (!FINDFILE(source)) return false;
    std::error_code ec;
    const auto to = fs::resolvePath(fs::normalizeSeparators(target));
    if (failIfExists) {
        if (stdfs::exists(to, ec)) return false;
        // With the option none, copy_file itself refuses an existing target, so a file that
        // appears after the check above is not overwritten.
        return stdfs::copy_file(native(source), to, stdfs::copy_options::none, ec) && !ec;
    }
    // Over an existing file the copy goes to a temporary name and replaces
    // the old file only once it is complete: a copy that fails leaves the
    // target as it was.
    const auto bytes = fs::readFile(native(source));
    // The whole source is held in memory here, and a failed read leaves the target untouched.
    return bytes && fs::writeFileAtomic(to, *bytes);
}

bool VALID_FILENAME(const std::string& name) {
    if (FINDFILE(name)) return true;
    const std::string path = native(name);
    // The name is tried out by creating the file. O_EXCL makes the call fail if the file exists,
    // so the unlink below removes a file created here and not somebody else's.
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

bool ISDIR(const std::string& path) {
    // Whether one could change into it, without changing the process's folder.
    const std::string p = native(path);
    std::error_code ec;
    return !p.empty() && stdfs::is_directory(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

bool OXSPLITPATH(const std::string& path, std::string& drive, std::string& dir, std::string& name, std::string& ext) {
    drive.clear();
    dir.clear();
    name.clear();
    ext.clear();
    // Positions counted from 1, 0 = none, as the rules are written.
    std::size_t f = 0, l = 0, d = 0;
    // Leaves the first separator in f, the last in l and the last dot in d. For "C:\data\a.b.txt"
    // these are 3, 8 and 12, which gives the folder "\data\", the name "a.b" and the extension
    // ".txt".
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSep(path[i])) {
            if (f == 0) f = i + 1;
            l = i + 1;
        } else if (path[i] == '.') {
            d = i + 1;
        }
    }
    // A drive only where a path really begins with a letter and a colon.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        drive = path.substr(0, 2);
    if (f > 0 && f != l)
        dir = path.substr(f - 1, l - f + 1);
    else if (f > 0 && f == l)
        dir = std::string(1, path[f - 1]);
    // A dot before the last separator belongs to a folder: "/a.b/c" has the name "c" and no
    // extension. ".profile" has an empty name and is all extension.
    if (d > l && d > 0) {
        name = path.substr(l, d - l - 1);
        ext = common::rtrimSpaces(path.substr(d - 1));
    } else {
        name = common::rtrimSpaces(path.substr(l));
    }
    return true;
}

std::string FILENAMEONLY(const std::string& path) {
    std::string drive, dir, name, ext;
    OXSPLITPATH(path, drive, dir, name, ext);
    return name;
}

std::string FILENAMEWITHOUTEXTENSION(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GETREALFILENAMEOLD(const std::string& fileOrPattern) {
    // When nothing matches, the answer is the last part of the given path, which may still be a
    // pattern.
    std::string hit = firstFileMatch(fileOrPattern);
    if (!hit.empty()) return hit;
    std::string drive, dir, name, ext;
    OXSPLITPATH(fileOrPattern, drive, dir, name, ext);
    return name + ext;
}

std::vector<std::string> GETPATHPARTS(const std::string& pathIn) {
    const std::string path = fs::normalizeSeparators(pathIn);
    std::vector<std::string> parts;
    // Starting at 1 keeps a leading separator from being a level of its own. "/a/b" gives "/a/"
    // and "/a/b/".
    std::size_t from = 1;
    while (from < path.size()) {
        const auto p = path.find('/', from);
        if (p == std::string::npos) break;
        parts.push_back(path.substr(0, p + 1));
        from = p + 2;
    }
    parts.push_back(path + "/");
    return parts;
}

bool OXDIRMAKE(const std::string& path) {
    // Parents come first because create_directory makes one level at a time.
    for (const std::string& level : GETPATHPARTS(path)) {
        std::error_code ec;
        const auto target = fs::resolvePath(level);
        if (!stdfs::exists(target, ec)) stdfs::create_directory(target, ec);
    }
    return true;
}

std::string GETUNCPATH(const std::string& path) { return fs::toUncPath(path); }

bool GETFILEDATETIME(const std::string& file, std::string& date, std::string& time) {
    std::int16_t hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    if (!CGetFileDateTime(native(file).c_str(), &hour, &minute, &second, &day, &month, &year)) return false;
    time = two(hour) + ":" + two(minute) + ":" + two(second);
    // The month is raised by one, so 0 is written as "01". The text is fixed as DD.MM.YY and does
    // not follow the program's date format.
    date = two(day) + "." + two(month + 1) + "." + two(year % 100);
    return true;
}

OXFILE::OXFILE(const std::string& pathIn) {
    std::string path = pathIn;
    // A name of nothing but blanks becomes empty, as erase then takes the whole text.
    path.erase(0, path.find_first_not_of(' '));
    path = common::rtrimSpaces(path);
    OXSPLITPATH(path, _XCDRIVE, _XCDIR, _XCFILE, _XCEXT);
    // The extension is put in capitals, so it can be compared without regard to case; the file
    // name keeps its spelling.
    _XCEXT = common::upperAscii(_XCEXT);
}

std::string OXFILE::CPATH() const {
    // Without drive and folder the Windows original answered the root of C:;
    // here that is the program's own per-user folder.
    if (_XCDRIVE.empty() && _XCDIR.empty()) return fs::exchangeFolder().string();
    // "C:\data\a.txt" gives "C:\data", and "C:\a.txt" gives "C:".
    std::string p = _XCDRIVE + _XCDIR;
    if (p.size() > 1 && isSep(p.back())) p.pop_back();
    // The root keeps its separator (unless a drive letter stands before it).
    if (p.size() == 1 && isSep(p[0])) return p;
    if (!_XCDRIVE.empty() && _XCDIR.size() == 1) return _XCDRIVE;
    return p;
}

}  // namespace tamo::common

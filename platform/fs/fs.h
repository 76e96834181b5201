#pragma once
// File and path rules: paths from outside may use backslashes and any letter
// case, so existing files and folders are found without regard to case.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::fs {

using Path = std::filesystem::path;

// Case folding for names (ASCII and Latin-1 letters; UTF-8 in and out).
std::string foldCase(std::string_view utf8);
// True when two names are equal without regard to case.
bool equalNoCase(std::string_view a, std::string_view b);

// An outside path with every backslash turned into a separator; nothing else changes.
std::string normalizeSeparators(std::string_view incoming);

// The path as it exists on disk: each existing component is found without
// regard to case; a tail that does not exist is kept as given.
// (Takes texts too: std::string, const char* and string_view convert to Path.)
Path resolvePath(const Path& incoming);

// True when the file (found without regard to case) exists.
bool fileExists(const Path& incoming);

// Compares two paths without regard to case; a trailing separator is ignored.
bool equalPaths(const Path& a, const Path& b);

// True when `path` lies below `folder` once both are resolved as the file
// system sees them: letter case, "." and "..", and symbolic links of the
// parts that exist. A path leading out of the folder (also through a link),
// the folder itself and a folder that does not exist answer false.
bool insideFolder(const Path& path, const Path& folder);

// Splitting on "/" and "\": folder (without trailing separator, "" when
// none), file name, extension (with its dot, "" when none) and the name
// without extension.
std::string folderOf(std::string_view path);
std::string fileNameOf(std::string_view path);
std::string extensionOf(std::string_view path);
std::string baseNameOf(std::string_view path);
// The path with its extension replaced (ext with or without its dot; "" removes it).
std::string withExtension(std::string_view path, std::string_view ext);
// Folder joined with a (relative) name that may use backslashes.
Path join(const Path& folder, std::string_view name);

// The exchange folder ("TEMP"): $TEMP, else $TMP, else a private per-user
// folder (the desktop's $XDG_RUNTIME_DIR/tamocad, else /tmp/tamocad-<uid>) created with
// mode 0700. Never empty.
Path exchangeFolder();

// $XDG_RUNTIME_DIR as the desktop set it: empty when unset or when it is
// the folder provideRuntimeFolder() gave the toolkit.
std::string desktopRuntimeFolder();
// Without $XDG_RUNTIME_DIR: a private folder (0700) set there for the
// toolkit, which warns otherwise; what the exchange folder and the instance
// lock use does not change. The folder, or empty when nothing was set.
std::string provideRuntimeFolder();
// The folders this process created for the two above, oldest first.
std::vector<std::string> madeFolders();
// Takes them back where they are empty again (a failed start).
void removeMadeFolders();

// Whole file contents; nullopt when it cannot be read.
std::optional<std::string> readFile(const Path& file);

// Where a writer may write `file`. Writers never write through a symbolic
// link into a file elsewhere: for a link that this user made and that leads
// to a file in the link's own folder (or below it) the answer is that file;
// for any other link (leading out of its folder, or another user's, as one
// planted in a shared exchange folder) nullopt, with `why` naming the link
// and where it leads, and the writer refuses. Anything else: the path as
// given (it may not exist yet). A writer opens the answer with O_NOFOLLOW,
// so that a link put in its place meanwhile is refused too.
std::optional<Path> writeTarget(const Path& file, std::string* why = nullptr);

// Writes through a temporary name in the same folder, syncs it to disk
// (unless `sync` is false) and renames it into place. Keeps the mode of a
// file being replaced; a link that writeTarget lets through stays a link
// (its file is replaced), any other link is refused (false, errno ELOOP).
// On failure answers false and leaves neither a partial file nor the temporary.
bool writeFileAtomic(const Path& file, std::string_view bytes, bool sync = true);

// Creates `file` when it is missing (an existing one is left as it is) and
// closes it at once, through the failure seam unless `seen` is false: 0, or
// the errno of the failure (a full disk, a folder that takes no files).
int createFileOnly(const Path& file, bool seen = true);

// Gives a file a new name that does not exist yet: false, with both files
// as they were, when the target exists (a plain rename would replace it
// silently) or the file cannot be moved. The paths are taken as given.
bool renameNoReplace(const Path& from, const Path& to);

// File date and time of last modification, in local time.
struct FileTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};
std::optional<FileTime> fileTime(const Path& file);
bool setFileTime(const Path& file, const FileTime& local);
std::optional<std::time_t> fileModified(const Path& file);
bool setFileModified(const Path& file, std::time_t when);

// True when some open handle (in any process, this one included) holds the
// file in use, i.e. holds a lock on it. False for a file that does not exist.
bool isFileInUse(const Path& file);

// Holds a file in use for its lifetime (an open-file-description lock, so
// other processes and other handles see it).
class FileInUse {
public:
    FileInUse() = default;
    explicit FileInUse(const Path& file, bool exclusive = false);
    ~FileInUse();
    FileInUse(FileInUse&& other) noexcept;
    FileInUse& operator=(FileInUse&& other) noexcept;
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// Mapped network drives do not exist here: a path maps to itself.
std::string toUncPath(std::string_view path);

}  // namespace tamo::fs

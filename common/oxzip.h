#pragma once
// The program's zip helpers: pack files into an archive and read them back.
// Entry names are handed out with "\" as folder separator, in archive order.
#include <string>
#include <vector>

#include "common/zebzipfile.h"

namespace tamo::common {

// Adds the files to the archive, creating it when missing. TRUE only when the
// archive was written and took the files.
bool OXZIP(ZEBZIPOWNER* owner, const std::string& archive, const std::vector<std::string>& files, bool storeFolders,
           bool recurse);

// Extracts every entry, without its folder path, into the target folder (an
// existing folder; nothing is extracted elsewhere). Returns the names of all
// entries; empty when the archive is missing, empty, or its directory cannot
// be read to its end (cut, damaged, zip64 sizes missing). An
// archive that unpacks beyond the size limits stops the extraction and sets
// `tooLarge`.
std::vector<std::string> OXUNZIP(ZEBZIPOWNER* owner, const std::string& archive, const std::string& target,
                                 bool* tooLarge = nullptr);

// As OXUNZIP, but extracts only the named entry (none when it is empty).
std::vector<std::string> OXUNZIPFILE(ZEBZIPOWNER* owner, const std::string& archive, const std::string& target,
                                     const std::string& entry, bool* tooLarge = nullptr);

// The entry at which reading the archive's directory stopped (sizes it
// cannot take, a cut header or data): empty when it reads whole, is missing,
// or stopped between entries.
std::string OXZIPREFUSEDENTRY(const std::string& archive);

// The name an archive packed with folder names stores a folder under: the
// drive ("C:\") or root "/" left out, "\" as separator.
std::string OXZIPSTOREDFOLDER(const std::string& folder);

// Reader of one archive.
class OYZIP {
public:
    OYZIP(ZEBZIPOWNER* owner, const std::string& archive);

    ZEBZIPOWNER* _XOZIPOWNER;
    std::string _XCZIPFILE;
    ZEBZIPFILE _XOZIPFILE;

    std::vector<std::string> UNZIP(const std::string& target);
    // TRUE when the entry was extracted into the target folder.
    bool UNZIPFILE(const std::string& entry, const std::string& target);
    // Extracts every entry into a folder below the target that mirrors the
    // entry's folder below `source`, the folder whose tree was packed with
    // folder names ("C:\P\DATA" stored as "P/DATA/...", "/P/DATA" likewise).
    // With `skipRoot`, entries without a folder are left out. Entries with
    // "..", absolute or drive names are refused. TRUE when every entry taken
    // was extracted.
    bool UNZIPDIR(const std::string& source, const std::string& target, bool skipRoot = false);
    // TRUE when the last extraction stopped at the size limits.
    bool TOOLARGE() const { return _XOZIPFILE.TOOLARGE(); }
};

}  // namespace tamo::common

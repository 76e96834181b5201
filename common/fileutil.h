#pragma once
// File and path helpers used all over the program: existence, copy and
// delete, splitting a path into its parts, building a folder path level by
// level, file date and time as texts. Paths are native paths; a backslash
// from outside counts as a separator and names are found without regard to
// case. None of them raises an error.
#include <string>
#include <vector>

#include "common/findfile.h"

namespace tamo::common {

// Deletes the file when FINDFILE finds it; the result of the deletion, FALSE when missing.
bool DELETE_IF_EXIST(const std::string& file);
// FALSE when the source is missing; otherwise replaces the target unless
// failIfExists (then an existing target is left and FALSE returned).
bool COPYFILE32(const std::string& source, const std::string& target, bool failIfExists);
// TRUE when the name exists or an empty file of that name can be created (and is removed again).
bool VALID_FILENAME(const std::string& name);
// TRUE when the path is a folder one can change into.
bool ISDIR(const std::string& path);

// Splits into drive ("X:" when the path starts with a drive letter), folder
// (first to last separator, both kept), name and extension (with its dot).
bool OXSPLITPATH(const std::string& path, std::string& drive, std::string& dir, std::string& name, std::string& ext);
std::string FILENAMEONLY(const std::string& path);
// Everything before the last "." of the whole path; the path when it has none.
std::string FILENAMEWITHOUTEXTENSION(const std::string& path);
// Name and extension of the first match, spelled as stored; else the split's name and extension.
std::string GETREALFILENAMEOLD(const std::string& fileOrPattern);
// Every folder level of the path, each with a trailing separator, from the root down.
std::vector<std::string> GETPATHPARTS(const std::string& path);
// Creates every missing level of the path; always TRUE.
bool OXDIRMAKE(const std::string& path);
// The network form of a path; there are no mapped drives here, so the path itself.
std::string GETUNCPATH(const std::string& path);
// Last-write date "dd.mm.yy" and time "hh:mm:ss"; FALSE (both unchanged) when the file is missing.
bool GETFILEDATETIME(const std::string& file, std::string& date, std::string& time);

// A path split into its parts.
class OXFILE {
public:
    explicit OXFILE(const std::string& path);

    std::string CPATH() const;
    std::string CFILENAMEWITHEXTENSION() const { return _XCFILE + _XCEXT; }
    std::string CFULLNAME() const { return _XCDRIVE + _XCDIR + _XCFILE + _XCEXT; }
    std::string CFULLNAMEWITHOUTEXTENSION() const { return _XCDRIVE + _XCDIR + _XCFILE; }
    bool EXISTS() const { return FINDFILE(CFULLNAME()); }

    std::string _XCDRIVE;
    std::string _XCDIR;
    std::string _XCFILE;
    std::string _XCEXT;  // upper case
};

}  // namespace tamo::common

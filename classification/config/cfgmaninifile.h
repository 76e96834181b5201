#pragma once
// One settings file managed by the configuration manager: the settings-file
// class with the manager's own rule for the project copy and the release
// file, and what the manager's list shows of it.
#include <string>
#include <string_view>

#include "app/values/oyinifile.h"

namespace tamo::classification {

class OXCFGMANINIFILE : public app::OYINIFILE {
public:
    // A bare name lies in the INI directory. With lookInProject a copy in the
    // current project takes the place of the file; with useRelease the
    // release file of the project's version does. (file, false, false) opens
    // exactly the file given.
    explicit OXCFGMANINIFILE(std::string_view file, bool lookInProject = true, bool useRelease = true);

    // The path for one of the managed names: unchanged when the name does not
    // occur in it (without regard to case), else the project copy when there
    // is one, else the path with the release suffix.
    static std::string CHECKPROJECTINIFILE(const std::string& path, std::string_view name, bool hasReleaseFiles = false,
                                           bool lookInProject = true, bool useRelease = true);

    // The release suffix of the current project's version (".R4.2", ".R4.21",
    // ".R4.3", ".R4.5"; empty for any other version).
    static std::string releaseSuffix();

    // The metadata file that describes this file for the INI editor: the
    // listed file name without trailing blanks + ".MTD", in the master-data directory.
    std::string metadataFile() const;

    std::string _XCFILENAMEKEY;
    std::string _XCFILENAME;
    std::string _XCCOMMENT;
    std::string _XCSUBSYS;
    int _XILOCATION = -1;
};

}  // namespace tamo::classification

#pragma once
// The customer edition's per-project settings: "OXZUV.INI" of the project
// folder names the IGL file linked to the project ([IGL] "Path"); the tables
// made from it lie beside it under the IGL base path (the file's folder and
// name followed by "CAD").
#include <string>

#include "editions/takeoff/takeofflinks.h"

namespace tamo::editions::zuv {

class ZUVSETTINGS : public editions::TakeOffSettings {
public:
    // Reads the settings of the folder (INIT).
    explicit ZUVSETTINGS(const std::string& folder);

    // [IGL] "Path" of "OXZUV.INI" in the folder; the IGL file is taken only
    // when it exists. Then the base path.
    void INIT(const std::string& folder);
    // Stores the file as the folder's link (without asking whether it
    // exists) and takes it as the IGL file. FALSE when "OXZUV.INI" could not
    // be written; the IGL file is then left as it was.
    [[nodiscard]] bool SETIGLFILE(const std::string& folder, const std::string& file);
    // Folder and name of the IGL file + "CAD"; empty without an IGL file.
    void SETIGLCADFILE();
    // The raw record table: the IGL file without its extension + "CAD.TMP"
    // ("CAD.TMP" without an IGL file).
    std::string CIGLFILEDBF() const override;

    static std::string iniFile(const std::string& folder);

    std::string _XCIGLCADFILE;
};

}  // namespace tamo::editions::zuv

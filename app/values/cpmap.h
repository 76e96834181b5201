#pragma once
// Mapping between the display path of a project or drawing (what the CAD
// side and the user see) and the database path under which the program's
// tables lie when the databases are kept apart from the drawings.
#include <cstdint>
#include <string>

namespace tamo::app {

class CP {
public:
    // Reads the separation switch from the main settings file.
    CP();

    std::string DSP2DB(const std::string& path) const;
    std::string DB2DSP(const std::string& path) const;
    std::string DSP2DBFILE(const std::string& path) const;
    std::string DB2DSPFILE(const std::string& path) const;

    std::int16_t _XSIRC = 0;
    bool _XLACTIVE = false;
};

// The display path remembered by the last DSP2DB in document-management mode.
const std::string& rememberedDisplayPath();
void setRememberedDisplayPath(std::string path);

// The program-wide mapping; nullptr until the start routine creates it.
CP* pathMapping();
void setPathMapping(CP* mapping);

}  // namespace tamo::app

#pragma once
// What the schematic symbol dialogs take from the customer drawing manager:
// the name of a file as it is spelled on disk. The built-in gives the name as
// the folder listing found it, which is already its spelling on disk.
#include <string>

namespace tamo::boards {

class SCHEMATICLINKS {
public:
    virtual ~SCHEMATICLINKS() = default;
    // The file's name and extension as stored.
    virtual std::string GETDISKFILENAME(const std::string& path);
};

SCHEMATICLINKS& schematicLinks();
// Not owned; null puts the built-in back.
void setSchematicLinks(SCHEMATICLINKS* links);

}  // namespace tamo::boards

// The stored line order of a schematic: "OXDIAGSORT.INI" in the project
// folder, one section per schematic root, the lines of each point by OZ.
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "boards/schematic/oxdiag.h"
#include "platform/fs/fs.h"

namespace tamo::boards::schematic {

namespace {

std::string lineOrderFile() { return fs::join(app::currentProjectDirectory(), "OXDIAGSORT.INI").string(); }

}  // namespace

// Without a schematic root (an empty root list) nothing is read.
bool OXDIAG::LOADLINEORDER(const std::string& keyPrefix, const OXDIAGOBJECTPTR& root) {
    if (!root || !uvs) return true;
    app::OYINIFILE ini(lineOrderFile());
    const std::string section = keyPrefix + root->GETUNIQUEHANDLE();
    for (const OXDIAGUVPTR& uv : uvs->_XAUVS) {
        const std::string& h = uv->_XCHANDLE;
        const int n = ini.GETINTVALUE(section, h + "_Lines", 0);
        std::vector<std::string> order;
        for (int i = 1; i <= n; ++i) order.push_back(ini.GETSTRINGVALUE(section, h + "_Line_" + std::to_string(i)));
        (void)uv->REORDERLINES(order);
    }
    return true;
}

// Without a schematic root nothing is written. A failed write ends with FALSE.
bool OXDIAG::SAVELINEORDER(const std::string& keyPrefix, const OXDIAGOBJECTPTR& root) {
    if (!root || !uvs) return true;
    app::OYINIFILE ini(lineOrderFile());
    const std::string section = keyPrefix + root->GETUNIQUEHANDLE();
    for (const OXDIAGUVPTR& uv : uvs->_XAUVS) {
        const std::string& h = uv->_XCHANDLE;
        if (!ini.PUTDATA(section, h + "_Lines", std::to_string(uv->_XALINES.size()))) return false;
        for (std::size_t j = 0; j < uv->_XALINES.size(); ++j)
            if (!ini.PUTDATA(section, h + "_Line_" + std::to_string(j + 1), uv->_XALINES[j]->_XCOZ)) return false;
    }
    return true;
}

}  // namespace tamo::boards::schematic

/*
 * Takes the library folder of the defaults, else the master data folder, and adds a slash only
 * where the folder lacks one; with both empty, the bare file name is answered.
 */
#include "objects/symlibsettings.h"

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"

namespace tamo::objects {

std::string symbolLibrarySettingsFile() {
    const app::OYSETUP* setup = app::appObject();
    std::string libDir = setup && setup->_XODEFAULTS ? setup->_XODEFAULTS->TPXGETILIB_DB() : std::string();
    if (libDir.empty() && setup) libDir = setup->CSOFT2();
    return libDir.empty() || libDir.back() == '/' ? libDir + "OXSL.INI" : libDir + "/OXSL.INI";
}

}  // namespace tamo::objects

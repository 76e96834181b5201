/*
 * Reads the IFC classes configured in the master data and answers class names and catalogue types
 * by their position, counted from 1. The constructor does all the reading and leaves at least one
 * class in the list, so CLASSES2LB has a row to offer.
 */
#include "symbols/oxifcclasses.h"

#include <filesystem>

#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

OXIFCCLASSES::OXIFCCLASSES() {
    const std::string dir = symbolSettings().masterDataDirectory();
    if (!dir.empty()) {
        app::OYINIFILE ini((std::filesystem::path(dir) / "OXIFC.INI").string());
        // Missing keys read as empty classes; the count is the file's claim,
        // so never more classes than the file has lines.
        const int n = app::LINEBOUNDCOUNT(ini.CFILE(), ini.GETINTVALUE("CLASSES", "HowMany", 0));
        for (int i = 1; i <= n; ++i) {
            // Class 2 is read from the keys "CLASS2" and "CLASS2_DGCatalogType".
            const std::string key = "CLASS" + std::to_string(i);
            _XACLASSES.push_back(
                {ini.GETSTRINGVALUE("CLASSES", key), {}, i, ini.GETSTRINGVALUE("CLASSES", key + "_DGCatalogType")});
        }
    }
    if (_XACLASSES.empty()) _XACLASSES.push_back({KTAGDEFAULT, {}, 1, KDGCATALOGTYPEDEFAULT});
}

std::string OXIFCCLASSES::GETTAGBYINDEX(int position) const {
    if (position < 1 || position > static_cast<int>(_XACLASSES.size())) return KTAGDEFAULT;
    return _XACLASSES[static_cast<std::size_t>(position - 1)]._XCTAG;
}

std::string OXIFCCLASSES::GETDGCATALOGTYPEBYINDEX(int position) const {
    // An entry inside the list is returned as read, so an empty catalogue type stays empty; the
    // default covers only positions outside the list.
    if (position < 1 || position > static_cast<int>(_XACLASSES.size())) return KDGCATALOGTYPEDEFAULT;
    return _XACLASSES[static_cast<std::size_t>(position - 1)]._XCDGCATALOGTYPE;
}

void OXIFCCLASSES::CLASSES2LB(gui::ComboBox& list) const {
    list.clear();
    for (const auto& c : _XACLASSES) list.addItem(c._XCTAG, std::to_string(c._XIID));
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

}  // namespace tamo::symbols

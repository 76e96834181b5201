#include "symbols/oxifcclasses.h"

#include <filesystem>

#include "app/countedread.h"
#include "app/oyinifile.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

OXIFCCLASSES::OXIFCCLASSES() {
    const std::string dir = symbolSettings().masterDataDirectory();
    if (!dir.empty()) {
        app::OYINIFILE ini((std::filesystem::path(dir) / "OXIFC.INI").string());
        const int n = app::COUNTEDENTRIES(ini, "CLASSES", "HowMany", [](int i) {
            return app::COUNTEDENTRY{"CLASSES", "CLASS" + std::to_string(i)};
        });
        for (int i = 1; i <= n; ++i) {
            const std::string key = "CLASS" + std::to_string(i);
            _XACLASSES.push_back({ini.GETSTRINGVALUE("CLASSES", key), ini.GETSTRINGVALUE("CLASSES", key + "_DGCatalogType"), i});
        }
    }
    if (_XACLASSES.empty()) _XACLASSES.push_back({"IfcDistributionElement", "Electrical", 1});
}

std::string OXIFCCLASSES::GETDGCATALOGTYPEBYINDEX(int position) const {
    if (position < 1 || position > static_cast<int>(_XACLASSES.size())) return defaultCatalogType;
    return _XACLASSES[static_cast<std::size_t>(position - 1)].catalogType;
}

}  // namespace tamo::symbols

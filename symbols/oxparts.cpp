#include "symbols/oxparts.h"

#include <filesystem>
#include <unordered_map>

#include "app/text/translator.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

OXPARTS::OXPARTS() {
    _XAFAMILIES.push_back({app::_T("<ohne>"), {app::_T("<ohne>")}});
    const std::string dir = symbolSettings().masterDataDirectory();
    if (dir.empty()) return;
    app::OYINIFILE ini((std::filesystem::path(dir) / "OXPARTS.INI").string());
    const int stated = ini.GETINTVALUE("Parts", "HowMany");
    (void)ini.PUTDATA("Parts", "HowMany", std::to_string(stated));  // only writes back the count just read
    // Missing keys read as empty entries; the count is the file's claim,
    // so never more entries than the file has lines.
    const int n = app::LINEBOUNDCOUNT(ini.CFILE(), stated);
    // Families by exact name (case counts), the leading "<ohne>" included.
    std::unordered_map<std::string, std::size_t> position{{_XAFAMILIES.front().first, 0}};
    for (int i = 1; i <= n; ++i) {
        const std::string family = ini.GETSTRINGVALUE("Parts", "Family_" + std::to_string(i));
        auto [it, added] = position.try_emplace(family, _XAFAMILIES.size());
        if (added) _XAFAMILIES.push_back({family, {}});
        _XAFAMILIES[it->second].second.push_back(ini.GETSTRINGVALUE("Parts", "Part_" + std::to_string(i)));
    }
}

void OXPARTS::FAMILIES2LB(gui::ComboBox& list) const {
    for (std::size_t i = 0; i < _XAFAMILIES.size(); ++i) list.addItem(_XAFAMILIES[i].first, std::to_string(i + 1));
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

const std::vector<std::string>& OXPARTS::partsOf(int position) const {
    static const std::vector<std::string> none;
    if (position < 1 || position > static_cast<int>(_XAFAMILIES.size())) return none;
    return _XAFAMILIES[static_cast<std::size_t>(position - 1)].second;
}

}  // namespace tamo::symbols

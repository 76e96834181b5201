/*
 * Reads named attribute sets from the UDA_SET section and offers them for selection. Each set
 * resolves its comma-separated numbers against an attribute list read beforehand, and stores the
 * same definition objects in a list of its own. The sets can then be found by name or position, or
 * shown in a list box whose entry values lead back to the set.
 */
#include "objects/udaset.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

UDASET::UDASET() : _XOUDAS(std::make_shared<UDAS>()) {}

bool UDASET::READFROMFILE(app::OYINIFILE& file, int k, const UDAS& list) {
    const std::string set = "Set" + std::to_string(k);
    _XCNAME = file.GETSTRINGVALUE("UDA_SET", set + "Name");
    const auto numbers = common::GETSTRWORDSDELIMITER(file.GETSTRINGVALUE("UDA_SET", set + "UDAs"), ',');
    _XAUDASSUPPLEMENTAL = common::GETSTRWORDSDELIMITER(
        file.GETSTRINGVALUE("UDA_SET", set + "DGInstanceDataSupplementalUDAs"), ',');
    _XCDGPATH = file.GETSTRINGVALUE("UDA_SET", set + "DGInstanceDataDefinition");
    _XCDGPATHSUPPLEMENTAL = file.GETSTRINGVALUE("UDA_SET", set + "DGInstanceDataSupplemental");
    for (const auto& item : numbers) {
        // Leading blanks are skipped; an item that is no number names nothing.
        const double n = num::val(item);
        // Tested as a double, so a huge number is rejected before the cast to int. With 10
        // definitions, "3,12" adds the third and skips 12.
        if (n < 1 || n > list.IHOWMANY()) continue;
        if (auto d = list.GETATTRIBBYINDEX(static_cast<int>(n))) _XOUDAS->ADDATTRIB(d);
    }
    return true;
}

UDASETS::UDASETS(const UDAS& list, const std::string& iniFile) {
    app::OYINIFILE file(iniFile.empty() ? docManLinks().masterDataDirectory() + "/UDA.INI" : iniFile);
    const int m = app::COUNTEDENTRIES(file, "UDA_SET", "HowMany", [](int k) {
        return app::COUNTEDENTRY{"UDA_SET", "Set" + std::to_string(k) + "Name"};
    });
    for (int k = 1; k <= m; ++k) {
        auto set = std::make_shared<UDASET>();
        set->READFROMFILE(file, k, list);
        _XASETS.push_back(std::move(set));
    }
}

UDASETPTR UDASETS::GETSETBYNAME(const std::string& name) const {
    for (const auto& s : _XASETS)
        if (sameAttributeName(s->_XCNAME, name)) return s;
    return nullptr;
}

UDASETPTR UDASETS::GETSETBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return _XASETS[static_cast<std::size_t>(n - 1)];
}

// Preselects by exact name, while GETSETBYNAME ignores case. Without a match entry 1 stays
// selected.
bool UDASETS::SETS2LB(gui::ListBox& listBox, const std::string& name) const {
    listBox.clear();
    listBox.addItem(app::_T("<ohne>"), "");
    int select = 1;
    for (int k = 1; k <= IHOWMANY(); ++k) {
        const auto& s = _XASETS[static_cast<std::size_t>(k - 1)];
        listBox.addItem(s->_XCNAME, std::to_string(k));
        // "<ohne>" occupies entry 1, so set k sits at entry k + 1.
        if (s->_XCNAME == name) select = 1 + k;
    }
    listBox.setCurrentItemNo(select);
    return true;
}

// Goes by the entry's stored value, not its place in the box: entry 3 holds "2" and yields the
// second set.
UDASETPTR UDASETS::setOfListBoxEntry(const gui::ListBox& listBox, int no) const {
    if (no < 1 || no > listBox.itemCount()) return nullptr;
    const std::string value = listBox.itemValue(no);
    return value.empty() ? nullptr : GETSETBYINDEX(static_cast<int>(num::val(value)));
}

}  // namespace tamo::objects

// Finding items of a tree by description and shortcut, and the
// find-or-create of a child by description.
#include <algorithm>

#include "classification/oyobs.h"
#include "classification/textutil.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"

namespace tamo::classification {

// Returns the first item in list order whose trimmed description equals the trimmed text, case
// included, or nullptr. A non-empty topLevelPart limits the search to items under that top-level
// value; without a mask it is compared with the whole number.
OYOBPTR OYOBS::SEEKLITERAL(std::string_view descr, std::string_view topLevelPart) const {
    const std::string wanted = common::trimSpaces(descr);
    for (const auto& item : _XAOBLIST) {
        if (!topLevelPart.empty()) {
            const std::string top = mask() ? mask()->GETTITELOZPARTS(common::trimSpaces(item->_XCOZ), 1, 1)
                                           : item->_XCOZ;
            if (top != topLevelPart) continue;
        }
        if (common::trimSpaces(item->_XCDESCR) == wanted) return item;
    }
    return nullptr;
}

// Matches by beginning: "Kab" finds "Kabel". Only the search text is trimmed, so leading blanks in
// a description prevent a match, and an empty text finds the first item.
OYOBPTR OYOBS::SEEKLITERALSOFT(std::string_view text) const {
    const std::string wanted = common::trimSpaces(text);
    for (const auto& item : _XAOBLIST)
        if (item->_XCDESCR.compare(0, wanted.size(), wanted) == 0) return item;
    return nullptr;
}

// An empty shortcut finds the first item that has none.
OYOBPTR OYOBS::SEEKSHORTCUT(std::string_view shortcut) const {
    const std::string wanted = common::trimSpaces(shortcut);
    for (const auto& item : _XAOBLIST)
        if (common::trimSpaces(item->_XCSHORTCUT) == wanted) return item;
    return nullptr;
}

// Answers the number of the matching or newly created child, empty on failure. Descriptions are
// compared in upper case.
std::string OYOBS::INSERTLITERAL(std::string_view parentOz, std::string_view descr, int level,
                                 std::string_view shortcut, bool alwaysNew) {
    if (!mask() || level < 1 || level > mask()->STUFIG()) return {};
    const std::string parent = common::trimSpaces(parentOz);
    const std::string wanted = common::zebUpper(common::trimSpaces(descr));

    const OYOB* lastSibling = nullptr;
    for (const auto& item : _XAOBLIST) {
        std::string oz = common::trimSpaces(item->_XCOZ);
        if (levelOf(oz) != level) continue;
        if (!parent.empty() && mask()->GETTITELOZPARTS(oz, 1, level - 1) != parent) continue;
        // Remembers the last sibling in list order; the new number continues from it. With
        // two-digit levels, 0102 leads to 0103; without siblings the parent is followed by the
        // level's lowest value.
        lastSibling = item.get();
        if (!alwaysNew && common::zebUpper(common::trimSpaces(item->_XCDESCR)) == wanted) return oz;
    }

    // On a full level there is no next number: nothing is created.
    std::string newOz = lastSibling ? mask()->INCREASETITEL(common::trimSpaces(lastSibling->_XCOZ), 1)
                                    : parent + mask()->GETMINTITELLEVEL(level);
    if (newOz.empty() || levelOf(newOz) != level) return {};
    if (!THISOBEXISTS(newOz)) {
        auto item = std::make_shared<OYOB>(_XOOSYSTEM, systemOz() + newOz, descr, shortcut);
        // Outside the loaded scope the insert is refused: answer as for a full level.
        if (!INSERTOB(item, true)) return {};
    }
    return newOz;
}

// Reorders the list itself. Items with equal descriptions keep their order; a repeated call
// returns false and does nothing.
bool OYOBS::SORTLITERAL() {
    if (_XLLITSORTED) return false;
    auto& items = _XAOBLIST.edit();
    std::stable_sort(items.begin(), items.end(),
                     [](const OYOBPTR& a, const OYOBPTR& b) { return a->_XCDESCR < b->_XCDESCR; });
    _XLLITSORTED = true;
    return true;
}

}  // namespace tamo::classification

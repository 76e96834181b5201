/*
 * Translates between an item's internal OZ, a string of parts with fixed widths per level, and the
 * single number an editor shows for the item's own level. The mask widths give the level and the
 * largest number, and from these the two default functions prefill the editors. The two check
 * functions go the other way with the typed text: they test range, conversion, place, duplicates
 * and parent, and stop at the first failure with its message. The tree is only read, so a passed
 * check reserves no number.
 */
#include "classification/itemozcheck.h"

#include "app/values/inputcheck.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"

namespace tamo::classification {
namespace {

// With level widths 2, 2 and 3, the parent of a level 3 number is its first four characters. Index
// 0 means the tree has no such parent, which counts as "no line". The mask is used without a test
// because callers pass a level from ITEMOZLEVEL, which is 0 without a mask.
bool parentIsLine(const OYOBS& tree, const OYOSYSTEM& system, std::string_view oz, int level) {
    if (level <= 1) return false;
    std::size_t parentLength = 0;
    for (int k = 1; k < level; ++k) parentLength += static_cast<std::size_t>(system._XOOZMASK->levelWidth(k));
    int index = tree.GETOBINDEX(oz.substr(0, parentLength));
    if (index == 0) return false;
    auto parent = tree.GETOBBYINDEX(index);
    return OBISLINE(parent.get());
}

std::string rangeMessage(int max) { return "Ungültiger Wert (1-" + std::to_string(max) + ")."; }

// The checks both editors make on a number's place: not write-protected and
// inside the active filter. Empty when both pass.
std::string placeMessage(const OYOBS& tree, const std::string& oz) {
    if (tree.CHECKPROTECTED(oz)) return "Diese Ordnungszahl ist schreibgeschützt.";
    if (!tree.CHECKACTIVE(oz)) return "Diese Ordnungszahl ist nicht im aktiven Filter.";
    return {};
}

}  // namespace

// Only the length counts, not the characters. With widths 2, 2 and 3 a length of 4 gives level 2,
// while a length of 5 gives 0 because the sum jumps from 4 to 7.
int ITEMOZLEVEL(const OYOSYSTEM& system, std::string_view itemOz) {
    if (!system._XOOZMASK || itemOz.empty()) return 0;
    std::size_t length = 0;
    for (int k = 1; k <= system._XOOZMASK->STUFIG(); ++k) {
        length += static_cast<std::size_t>(system._XOOZMASK->levelWidth(k));
        if (length == itemOz.size()) return k;
        if (length > itemOz.size()) break;
    }
    return 0;
}

int ITEMOZLEVELMAX(const OYOSYSTEM& system, int level) {
    int width = system._XOOZMASK ? system._XOOZMASK->levelWidth(level) : 0;
    int max = 0;
    // Nine nines still fit a 32-bit int, ten would overflow it, so wider levels share the limit
    // 999999999. Without a mask the result is 0.
    for (int i = 0; i < width && i < 9; ++i) max = max * 10 + 9;
    return max;
}

ITEMOZDEFAULT ITEMOZEDITDEFAULT(const OYOSYSTEM& system, std::string_view itemOz) {
    ITEMOZDEFAULT d;
    d.level = ITEMOZLEVEL(system, itemOz);
    // This return also covers a missing mask, which the lines below dereference.
    if (d.level == 0) return d;
    std::size_t parentLength = 0;
    for (int k = 1; k < d.level; ++k) parentLength += static_cast<std::size_t>(system._XOOZMASK->levelWidth(k));
    if (d.level > 1) d.baseExtern = system._XOOZMASK->TITELOZINTERN2EXTERN(itemOz.substr(0, parentLength));
    std::string own = common::trimSpaces(itemOz.substr(parentLength));
    // "007" becomes "7". A part of zeros or blanks only has no such character and is shown as "0".
    std::size_t nonZero = own.find_first_not_of('0');
    d.number = nonZero == std::string::npos ? std::string("0") : own.substr(nonZero);
    return d;
}

// The reference supplies the number to count on from and the macro, the parent supplies level and
// base. Beside an item, the reference is that item's own entry in the tree and the parent is found
// by cutting the last level off its OZ. In all other cases, including sameLevel without a chosen
// item, the chosen item is the parent and GETHIGHESTOB yields the reference.
ITEMOZNEWDEFAULT ITEMOZNEWSTART(const OYOBS& tree, const OYOSYSTEM& system, const std::shared_ptr<OYOB>& chosen,
                                bool sameLevel) {
    ITEMOZNEWDEFAULT d;
    std::shared_ptr<OYOB> reference;
    if (sameLevel && chosen) {
        const std::string oz = common::trimSpaces(chosen->_XCOZ);
        int index = tree.GETOBINDEX(oz);
        if (index != 0) reference = tree.GETOBBYINDEX(index);
        int level = ITEMOZLEVEL(system, oz);
        if (level > 1) {
            std::size_t parentLength = oz.size() - static_cast<std::size_t>(system._XOOZMASK->levelWidth(level));
            int parentIndex = tree.GETOBINDEX(oz.substr(0, parentLength));
            if (parentIndex != 0) d.parent = tree.GETOBBYINDEX(parentIndex);
        }
    } else {
        d.parent = chosen;
        reference = tree.GETHIGHESTOB(chosen.get());
    }
    if (reference) {
        const std::string refOz = common::trimSpaces(reference->_XCOZ);
        int level = ITEMOZLEVEL(system, refOz);
        std::string proposal = system._XOOZMASK->INCREASETITELLEVEL(refOz, level, 1);
        // An increase that fails or ends on another level falls back to the reference's own
        // number.
        if (proposal.empty() || ITEMOZLEVEL(system, proposal) != level) proposal = refOz;
        d.number = ITEMOZEDITDEFAULT(system, proposal).number;
        if (!tree._XLNOMACROS) d.macro = reference->_XCMACRO;
    }
    if (d.parent) {
        const std::string parentOz = common::trimSpaces(d.parent->_XCOZ);
        d.level = ITEMOZLEVEL(system, parentOz) + 1;
        d.baseExtern = system._XOOZMASK->TITELOZINTERN2EXTERN(parentOz);
    }
    return d;
}

ITEMOZRESULT CHECKITEMOZEDIT(const OYOBS& tree, const OYOSYSTEM& system, int level, std::string_view baseExtern,
                             std::string_view text, std::string_view origOz) {
    ITEMOZRESULT r;
    int max = ITEMOZLEVELMAX(system, level);
    if (!app::CHECK_INTEGER_INPUT(text, 1, max, false)) {
        r.message = rangeMessage(max);
        return r;
    }
    std::string oz = system._XOOZMASK->TITELOZEXTERN2INTERN(std::string(baseExtern) + common::trimSpaces(text));
    if (oz.empty()) {
        r.message = "Ungültige Ordnungszahl für OZ-Maske " + system._XOOZMASK->COZMASKE() + ".";
        return r;
    }
    if (r.message = placeMessage(tree, oz); !r.message.empty()) return r;
    // The item's own number is no duplicate, so confirming it unchanged passes here.
    if (tree.THISOBEXISTS(oz) && oz != origOz) {
        r.message = "Dieser Ordnungsbegriff existiert bereits.";
        return r;
    }
    int ozLevel = ITEMOZLEVEL(system, oz);
    // The number may change, but the item must stay on its level.
    if (ozLevel != ITEMOZLEVEL(system, origOz)) {
        r.message = "Diese OZ-Änderung ist nicht möglich.";
        return r;
    }
    if (parentIsLine(tree, system, oz, ozLevel)) {
        r.message = "Übergeordneter Ordnungsbegriff ist ein Kabel.";
        return r;
    }
    r.ok = true;
    r.oz = oz;
    return r;
}

ITEMOZRESULT CHECKITEMOZNEW(const OYOBS& tree, const OYOSYSTEM& system, int level, std::string_view baseExtern,
                            std::string_view text) {
    ITEMOZRESULT r;
    int max = ITEMOZLEVELMAX(system, level);
    if (!app::CHECK_INTEGER_INPUT(text, 1, max, false)) {
        r.message = rangeMessage(max);
        return r;
    }
    std::string oz = system._XOOZMASK->TITELOZEXTERN2INTERN(
        common::trimSpaces(std::string(baseExtern) + std::string(text)));
    // An empty result of the conversion needs no test of its own here: its level is 0 and differs
    // from any real level.
    int ozLevel = ITEMOZLEVEL(system, oz);
    if (ozLevel != level) {
        r.message = "Ungültige Ordnungszahl für diese Hierachie-Stufe.";
        return r;
    }
    if (r.message = placeMessage(tree, oz); !r.message.empty()) return r;
    if (tree.THISOBEXISTS(oz)) {
        r.message = "Diese Ordnungszahl existiert bereits.";
        return r;
    }
    if (parentIsLine(tree, system, oz, ozLevel)) {
        r.message = "Übergeordneter Ordnungsbegriff ist ein Kabel.";
        return r;
    }
    r.ok = true;
    r.oz = oz;
    return r;
}

}  // namespace tamo::classification

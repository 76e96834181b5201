// Evaluation of designation macros on the items of an item tree.
#include <cctype>

#include "classification/oyobs.h"
#include "common/strings.h"

namespace tamo::classification {

// Writes the expanded macro into the item's description; an item without a macro keeps its text.
// force overrides only the tree's switch against macros. The sub-codes are fetched first because a
// P expression reads them.
bool OYOBS::EVALUATEMACRO(OYOB& item, int subCodeIndex, bool force) {
    if (_XLNOMACROS && !force) return true;
    if (item._XCMACRO.empty()) return true;
    item.GETSUBCODES();
    OYOBMACROEXPRESSIONS expressions(item._XCMACRO);
    EXPANDMACROEXPRESSIONS(expressions, item, subCodeIndex);
    item.CDESCR(expressions.EXPANDMACRO(item._XCMACRO));
    return true;
}

// Gives each expression its text by kind and parameter. A kind not handled here, or one whose
// level or ancestor is not found, expands to empty text.
bool OYOBS::EXPANDMACROEXPRESSIONS(OYOBMACROEXPRESSIONS& expressions, OYOB& item, int subCodeIndex) {
    const auto* m = mask();
    const std::string oz = common::trimSpaces(item._XCOZ);
    const int levels = m ? m->STUFIG() : 0;
    const int ownLevel = levelOf(oz);

    // Parts of levels the mask does not define give no number at all.
    auto numberAt = [&](int level, std::string& out) {
        // On false the output stays untouched, so callers can ignore the result and x remains
        // empty.
        if (!m || level < 1 || level > levels) return false;
        out = std::to_string(macro::readNumber(m->GETTITELOZPARTS(oz, level, level)));
        return true;
    };
    auto paddedAt = [&](int level, int width, std::string& out) {
        if (!m || level < 1 || level > levels) return false;
        out = macro::padNumber(macro::readNumber(m->GETTITELOZPARTS(oz, level, level)), width);
        return true;
    };
    // The item itself when the ancestor's OZ is its own, so that an item not
    // (yet) in the list still finds itself.
    auto ancestor = [&](int level) -> OYOB* {
        // Without a mask the item counts as its own ancestor at every level. With one, the result
        // can be null, which each use below checks.
        const std::string up = m ? m->GETTITELOZPARTS(oz, 1, level) : oz;
        if (up == oz) return &item;
        return SEEKOB(up).get();
    };
    const long long own = (m && ownLevel > 0) ? macro::readNumber(m->GETTITELOZPARTS(oz, ownLevel, ownLevel)) : 0;
    const bool hasOwn = ownLevel > 0;

    for (auto& e : expressions._XAMACROEXPRESSIONS) {
        const std::string& kind = e._XCTYPE;
        const int n = e._XSIPAR1;
        std::string x;
        if (kind == "U") {
            // Counts in groups of three: number 3 gives q 1 and r 0, so 1B or 1L3; number 4 gives
            // q 1 and r 1, so 2R or 2L1. The remainder 0 closes a group, which is why only the
            // other two add 1.
            if (hasOwn && (n == 0 || n == 1)) {
                const long long q = own / 3;
                const long long r = own % 3;
                static const char* const kPhase[2][3] = {{"B", "R", "Y"}, {"L3", "L1", "L2"}};
                x = std::to_string(r == 0 ? q : q + 1) + kPhase[n][r];
            }
        } else if (kind == "P") {
            OYOB* source = n == 0 ? &item : ancestor(n);
            if (source) x = source->GETSUBCODE(subCodeIndex);
        } else if (kind == "-") {
            if (hasOwn) x = macro::writeNumber(own - n);
        } else if (kind == "+") {
            if (hasOwn) x = macro::writeNumber(own + n);
        } else if (kind == "N") {
            // The parameter is the width to pad to, and 0 leaves the number unpadded.
            if (hasOwn) x = n == 0 ? macro::writeNumber(own) : macro::padNumber(own, n);
        } else if (kind == "S") {
            OYOB* source = n == 0 ? &item : ancestor(n);
            if (source) x = source->shortcutProper();
        } else if (kind == "D") {
            OYOB* source = n == 0 ? &item : ancestor(n);
            if (source) x = source->_XCDESCR;
        } else if (kind == "L") {
            if (OYOB* parent = ancestor(ownLevel - 1)) x = parent->_XCDESCR;
        } else if (kind == "H") {
            if (n == 0) {
                if (hasOwn) x = macro::writeNumber(own);
            } else {
                numberAt(n, x);
            }
        } else if (kind.size() == 1 && std::isdigit(static_cast<unsigned char>(kind[0]))) {
            // The digit names the level and the parameter the width. One digit reaches level 9 at
            // most; level 10 needs the H form, whose parameter is the level.
            const int level = kind[0] - '0';
            if (n == 0)
                numberAt(level, x);
            else
                paddedAt(level, n, x);
        }
        e._XCEXPANSION = std::move(x);
    }
    return true;
}

}  // namespace tamo::classification

/*
 * Finds the "($" expressions in a macro text and replaces them by their expansions. The order is
 * fixed: scan the text into OYOBMACROEXPRESSIONS, let an evaluator set each _XCEXPANSION, then
 * call EXPANDMACRO, as EVALUATEMACRO does. The default macros are a separate part: they are read
 * from numbered INI keys and offered in a list box, whose entry values lead back to the macro.
 */
#include "classification/macros.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "app/values/oyinifile.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace macro {

// Reading stops at the first character that is no digit, so "12)" gives 12.
long long readNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // Keeps value * 10 + 9 inside the type. Once the value reaches the limit, further digits are
    // dropped, so an overlong number comes out too small but never wraps.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 10;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value < kLimit) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

std::string writeNumber(long long n) { return std::to_string(n); }

std::string padNumber(long long n, int width) { return common::LEAD0(n, width); }

}  // namespace macro

OYOBMACROEXPRESSION::OYOBMACROEXPRESSION(std::string_view text) {
    // Ends at the first ")", or after five characters when there is none.
    const auto close = text.find(')');
    const std::size_t length = close == std::string_view::npos ? 5 : close + 1;
    _XCMACRO = std::string(text.substr(0, std::min(length, text.size())));
    _XCTYPE = _XCMACRO.size() > 2 ? _XCMACRO.substr(2, 1) : std::string();
    // Parameter: characters 4 .. length-1 (1-based).
    std::string_view param;
    // The last character is left out as the ")": "($N12)" has length 6 and gives "12". An unclosed
    // "($N12345" is cut to length 5 and gives "1". The test for more than 4 keeps the unsigned
    // length - 4 from wrapping on "($)".
    if (length > 4 && text.size() > 3) param = text.substr(3, std::min(length - 4, text.size() - 3));
    const long long n = macro::readNumber(param);
    // A parameter of 40000 becomes 32767 instead of turning negative in the cast.
    _XSIPAR1 = static_cast<std::int16_t>(
        std::clamp<long long>(n, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

OYOBMACROEXPRESSIONS::OYOBMACROEXPRESSIONS(std::string_view macroText) {
    std::size_t from = 0;
    while (from < macroText.size()) {
        const auto at = macroText.find("($", from);
        if (at == std::string_view::npos) break;
        OYOBMACROEXPRESSION expression(macroText.substr(at));
        // The expression holds at least the "($", so the scan moves on each time and the loop
        // ends.
        from = at + expression._XCMACRO.size();
        // One entry per spelling is enough because EXPANDMACRO replaces every occurrence. "($N3)"
        // and "($N03)" count as two.
        const bool known = std::any_of(_XAMACROEXPRESSIONS.begin(), _XAMACROEXPRESSIONS.end(),
                                       [&](const auto& e) { return e._XCMACRO == expression._XCMACRO; });
        if (!known) _XAMACROEXPRESSIONS.push_back(std::move(expression));
    }
}

std::string OYOBMACROEXPRESSIONS::EXPANDMACRO(std::string_view text) const {
    std::string result(text);
    // Each pass works on the result of the one before, so an expansion that contains the text of a
    // later expression is expanded as well. Within a pass, inserted text is not searched again.
    for (const auto& expression : _XAMACROEXPRESSIONS) {
        const std::string& what = expression._XCMACRO;
        if (what.empty()) continue;
        std::string out;
        std::size_t from = 0;
        for (auto at = result.find(what); at != std::string::npos; at = result.find(what, from)) {
            out.append(result, from, at - from);
            out += expression._XCEXPANSION;
            from = at + what.size();
        }
        out.append(result, from, std::string::npos);
        result = std::move(out);
    }
    return result;
}

std::string OYLOCALMACRO::EVALUATEMACRO(std::string_view macroText, long long number) {
    OYOBMACROEXPRESSIONS expressions(macroText);
    EXPANDMACROEXPRESSIONS(expressions, number);
    return expressions.EXPANDMACRO(macroText);
}

bool OYLOCALMACRO::EXPANDMACROEXPRESSIONS(OYOBMACROEXPRESSIONS& expressions, long long number) {
    for (auto& expression : expressions._XAMACROEXPRESSIONS) {
        // Other kinds keep an empty expansion and so disappear from the text. For number 7, "($N)"
        // gives "7" and "($N3)" gives "007".
        if (expression._XCTYPE != "N") continue;
        expression._XCEXPANSION = expression._XSIPAR1 == 0 ? macro::writeNumber(number)
                                                           : macro::padNumber(number, expression._XSIPAR1);
    }
    return true;
}

OYOBDEFMACRO::OYOBDEFMACRO(std::string macro, std::string descr, std::string oz)
    : _XCMACRO(std::move(macro)), _XCDESCR(std::move(descr)), _XCOZ(std::move(oz)) {
    // The member is tested, since the parameter has already been moved from.
    if (_XCMACRO.empty()) _XSIRC = -1;
}

OYOBDEFMACROS::OYOBDEFMACROS(app::OYINIFILE& ini, const std::string& section, int level) {
    const std::string base = "LEVEL" + std::to_string(level) + "DefMacro";
    for (int i = 1;; ++i) {
        const std::string key = base + std::to_string(i);
        std::string text = ini.GETSTRINGVALUE(section, key);
        // The first gap ends the list: with keys 1, 2 and 4, only the first two macros are read.
        if (text.empty()) break;
        _XADEFMACROS.push_back(std::make_shared<OYOBDEFMACRO>(
            std::move(text), ini.GETSTRINGVALUE(section, key + "Descr"), ini.GETSTRINGVALUE(section, key + "OZ")));
    }
}

bool OYOBDEFMACROS::MACROS2LB(gui::ListBox& listBox, std::string_view itemOz) const {
    listBox.clear();
    for (std::size_t i = 0; i < _XADEFMACROS.size(); ++i) {
        const auto& def = _XADEFMACROS[i];
        // The macro's OZ is a prefix: "01" offers it for "0103" but not for "0203", and an empty
        // one offers it everywhere.
        if (!def->_XCOZ.empty() && itemOz.compare(0, def->_XCOZ.size(), def->_XCOZ) != 0) continue;
        // The value is the position in the full list, not the row, because skipped macros make the
        // two differ.
        listBox.addItem(def->_XCDESCR, std::to_string(i + 1));
    }
    if (listBox.itemCount() > 0) listBox.setCurrentItemNo(1);
    return true;
}

OYOBDEFMACROPTR OYOBDEFMACROS::defMacroOfEntryValue(std::string_view value) const {
    // A value that is no number reads as 0 and yields null.
    const long long n = macro::readNumber(value);
    if (n < 1 || n > static_cast<long long>(_XADEFMACROS.size())) return nullptr;
    return _XADEFMACROS[static_cast<std::size_t>(n - 1)];
}

}  // namespace tamo::classification

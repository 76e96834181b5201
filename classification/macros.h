#pragma once
// Designation macros: the "($" kind parameter ")" scanner and replacement,
// the local number-only evaluator, and the default macros of a level.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ListBox;
}

namespace tamo::classification {

// One expression as it stands in the macro text, from "($" through its ")".
class OYOBMACROEXPRESSION {
public:
    // The text begins with "($" and runs to the end of the macro text.
    explicit OYOBMACROEXPRESSION(std::string_view text);

    std::string _XCMACRO;
    std::string _XCTYPE;
    std::int16_t _XSIPAR1 = 0;
    std::string _XCEXPANSION;
    std::int16_t _XSIRC = 0;
};

// The distinct expressions of one macro text, in order of first occurrence.
class OYOBMACROEXPRESSIONS {
public:
    explicit OYOBMACROEXPRESSIONS(std::string_view macroText);

    // Every occurrence of each expression replaced by its expansion (unset: removed).
    std::string EXPANDMACRO(std::string_view text) const;

    std::vector<OYOBMACROEXPRESSION> _XAMACROEXPRESSIONS;
};

// Expands only "N" expressions, with a number handed in by the caller.
class OYLOCALMACRO {
public:
    std::string EVALUATEMACRO(std::string_view macroText, long long number);
    bool EXPANDMACROEXPRESSIONS(OYOBMACROEXPRESSIONS& expressions, long long number);

    std::int16_t _XSIRC = 0;
};

class OYOBDEFMACRO {
public:
    OYOBDEFMACRO(std::string macro, std::string descr, std::string oz);

    std::string _XCMACRO;
    std::string _XCDESCR;
    std::string _XCOZ;
    std::int16_t _XSIRC = 0;
};
using OYOBDEFMACROPTR = std::shared_ptr<OYOBDEFMACRO>;

// The default macros of one level, read from the system's definition section.
class OYOBDEFMACROS {
public:
    OYOBDEFMACROS() = default;
    // Keys "LEVEL<level>DefMacro<i>", "...Descr", "...OZ" of the section, i = 1.. until empty.
    OYOBDEFMACROS(app::OYINIFILE& ini, const std::string& section, int level);

    int IHOWMANY() const { return static_cast<int>(_XADEFMACROS.size()); }
    // Fills the list box with the macros offered for the item of the full OZ
    // itemOz; the value of an entry is the macro's 1-based number in the list
    // (see defMacroOfEntryValue).
    bool MACROS2LB(gui::ListBox& listBox, std::string_view itemOz) const;
    OYOBDEFMACROPTR defMacroOfEntryValue(std::string_view value) const;

    std::vector<OYOBDEFMACROPTR> _XADEFMACROS;
};
using OYOBDEFMACROSPTR = std::shared_ptr<OYOBDEFMACROS>;

namespace macro {
// The leading decimal number of a text (blanks skipped, sign allowed), 0 when none.
long long readNumber(std::string_view text);
// Decimal, no leading zeros, "-" before a negative value.
std::string writeNumber(long long n);
// Padded with "0" on the left to the width, never cut.
std::string padNumber(long long n, int width);
}  // namespace macro

}  // namespace tamo::classification

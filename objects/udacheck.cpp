// Input checks of attribute values and the filter test.
#include <charconv>
#include <cmath>
#include <limits>

#include "app/text/translator.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/inputcheck.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "objects/uda.h"
#include "platform/codepage/codepage.h"

namespace tamo::objects {

namespace {

// A limit as the messages show it: shortest decimal text, no blanks.
std::string limitText(double v) {
    // Fixed notation keeps exponents out of the message. A number too long for the buffer, such as
    // 1e100, makes to_chars report an error and shows as "0".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
    if (s == "-0") s = "0";
    const char sep = num::decimalSeparator();
    if (sep != '.')
        for (char& c : s)
            if (c == '.') c = sep;
    return s;
}

std::int32_t towardsZero(double v) {
    // Converting NaN or an out-of-range double to an integer is undefined, so both are dealt with
    // before the cast: NaN and infinity give 0, 3e9 gives 2147483647, and -12.9 becomes -12.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

}  // namespace

bool CHECK_INTEGER_INPUTPM(const std::string& value, std::int32_t lower, std::int32_t upper, bool emptyAllowed) {
    const std::string text = common::trimSpaces(value);
    if (text.empty() && !emptyAllowed) return false;
    if (!app::IS_THIS_STRING_AN_INTEGER(text)) return false;
    const double n = app::OXVAL(text);
    // A number beyond 32 bits is out of every range, never wrapped into it.
    if (!std::isfinite(n) || n < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        n > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return false;
    const auto i = static_cast<std::int32_t>(n);
    return lower <= i && i <= upper;
}

bool UDAS::CHECKVALIDNODENAME(const std::string& text) { return text.find('.') == std::string::npos; }

// Runs from the general checks to those of the type and stops at the first failure, which puts its
// message in the dialog. A type other than "C" or "N" gets only the empty and ID checks.
bool UDAS::CHECKINPUT(const std::string& value, const UDA& d, app::_OXBASEDIALOG& dialog) const {
    dialog.CLEARERRMSG();
    // A read-only attribute passes with whatever value it has, even an empty one; an earlier
    // message is already cleared by then.
    if (d._XLREADONLY) return true;
    auto fail = [&](const std::string& message) {
        dialog.ERRMSG(message, true);
        return false;
    };
    if (common::isEmptyText(value) && !d._XLALLOWEMPTY) return fail(app::_T("Leereingabe nicht erlaubt."));
    // The name is compared upper-cased, so "Id" counts too. A value with a dot, such as "A.1", is
    // refused.
    if (common::zebUpper(d._XCNAME) == "ID" && !CHECKVALIDNODENAME(value)) return fail("Invalid ID.");
    if (d._XCTYPE == "C") {
        if (static_cast<long long>(cp::utf8Length(value)) > d._XSILEN)
            return fail(app::_T("Zeichenkette zu lang, maximal") + " " + std::to_string(d._XSILEN) + " " +
                        app::_T("Zeichen."));
        return true;
    }
    if (d._XCTYPE == "N" && d._XSIDEC == 0) {
        // Limits are cut before use, so 0.5 ... 9.9 is both checked and reported as 0 ... 9.
        const std::int32_t lower = towardsZero(d._XFMIN);
        const std::int32_t upper = towardsZero(d._XFMAX);
        if (!CHECK_INTEGER_INPUTPM(value, lower, upper, d._XLALLOWEMPTY))
            return fail(app::_T("Ungültiger ganzzahliger Wert (") + std::to_string(lower) + " ... " +
                        std::to_string(upper) + ").");
        return true;
    }
    if (d._XCTYPE == "N" && d._XSIDEC > 0) {
        if (!app::CHECK_REAL_INPUT(value, d._XFMIN, d._XFMAX, d._XLALLOWEMPTY, false))
            return fail(app::_T("Ungültiger numerischer Wert (") + limitText(d._XFMIN) + " ... " + limitText(d._XFMAX) +
                        ").");
        return true;
    }
    return true;
}

// Filter entries are joined by "and". An entry whose attribute this list lacks is skipped, so an
// empty filter accepts every list.
bool UDAS::INFILTER(const UDAS& filter, bool exact) const {
    for (const auto& f : filter._XAATTRIBS) {
        if (f->_XCVALUE == "*") continue;
        const auto d = SEEKATT(f->_XCNAME);
        if (!d) continue;
        if (exact) {
            // Here case and blanks count: "ab " against "AB" fails, while the other branch accepts
            // it.
            if (d->_XCVALUE != f->_XCVALUE) return false;
        } else {
            // Trimmed and without regard to case; an empty filter value needs an empty value.
            if (common::zebUpper(common::trimSpaces(d->_XCVALUE)) != common::zebUpper(common::trimSpaces(f->_XCVALUE)))
                return false;
        }
    }
    return true;
}

}  // namespace tamo::objects

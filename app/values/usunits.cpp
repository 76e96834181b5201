/*
 * Converts lengths between decimal feet and the text shown or typed, following the mode that
 * mode() reports afresh on each call. For output, STR and STR2IMP pass imperial values to
 * CVDEC2IMP, which rounds to 1/64 inch through GETFRACTION. For input, VAL and STR2DEC rely on
 * CVIMP2DEC to read feet-inch text. That parser reports failure only through _XSIRC, which the
 * shared usUnits() object keeps until the next parse, so read it straight after the call.
 */
#include "app/values/usunits.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include "app/values/appvalues.h"
#include "app/values/numbercheck.h"
#include "common/numtext.h"
#include "common/strings.h"

namespace tamo::app {

namespace {

bool unitsIsNumberText(std::string_view t) {
    return app::IS_THIS_STRING_AN_INTEGER(t) || app::IS_THIS_STRING_A_REAL(t);
}

// Decimal text with "." right-aligned in width; wider when the number needs it.
std::string unitsFixed(double value, int width, int decimals) {
    if (!std::isfinite(value)) value = 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    std::string s = fmt::format("{:{}.{}f}", value, width < 0 ? 0 : width, decimals);
    // A tiny negative value rounds to zeros but keeps its minus. Dropping the sign shortens the
    // text, so a space goes back in to hold the column width.
    if (s.find_first_not_of(" -0.") == std::string::npos && s.find('-') != std::string::npos) {
        // no "-0.000000"
        s.erase(s.find('-'), 1);
        if (width > 0 && static_cast<int>(s.size()) < width) s.insert(0, " ");
    }
    return s;
}

// A whole number as integer text, within the range of long long.
std::string unitsIntText(double v) {
    if (!std::isfinite(v)) return "0";
    // Casting a double beyond the range of long long is undefined, so larger values are printed as
    // floating point without decimals.
    if (std::fabs(v) >= 9.0e18) return unitsFixed(v, 0, 0);
    return std::to_string(static_cast<long long>(v));
}

}  // namespace

// Divides both numbers by each common factor in turn: 48/64 goes through 24/32, 12/16 and 6/8 to
// 3/4. The 1e7 limit bounds the loop, and larger numerators are left unreduced.
void REDUCEFRACTION(double& numerator, double& denominator) {
    if (!std::isfinite(numerator) || !std::isfinite(denominator) || numerator > 1e7) return;
    for (double i = 2; i <= numerator; ++i) {
        while (std::fmod(numerator / i, 1.0) == 0 && std::fmod(denominator / i, 1.0) == 0 && numerator >= i) {
            numerator /= i;
            denominator /= i;
        }
    }
}

USUNITS::Mode USUNITS::mode() {
    if (!app::isUsEdition()) return Mode::Plain;
    return app::usMetricSwitch() ? Mode::UsMetric : Mode::Imperial;
}

// Rounds to the nearest 1/64: 0.75 becomes 48/64, thus "3/4". Too small a fraction gives an empty
// text, and 0.995 rounds up to 64/64, thus "1", which the caller must carry into the whole inches.
std::string USUNITS::GETFRACTION(double fraction) const {
    double n = common::OYROUND(fraction * 64.0, 0);
    double d = 64;
    REDUCEFRACTION(n, d);
    if (n == 0) return {};
    if (n / d == 1) return "1";
    return unitsIntText(n) + "/" + unitsIntText(d);
}

std::string USUNITS::CVDEC2IMP(double decimalFeet) const {
    double v = std::isfinite(decimalFeet) ? decimalFeet : 0;
    std::string sign;
    if (v < 0) {
        v = -v;
        sign = "-";
    }
    double feet = std::trunc(v);
    const double inches = (v - feet) * 12;
    double whole = std::trunc(inches);
    const double frac = inches - whole;
    std::string f = GETFRACTION(frac);
    // The carry runs from fraction to inches to feet. 5.9999 feet is 11.9988 inches; the fraction
    // rounds to "1", the inches reach 12, and the result is "6:0" instead of "5:12".
    if (f == "1") {
        whole += 1;
        f.clear();
    }
    if (whole == 12) {
        feet += 1;
        whole = 0;
    }
    return common::trimSpaces(sign + unitsIntText(feet) + ":" + unitsIntText(whole) + " " + f);
}

int USUNITS::GETDEC(std::string_view text) const {
    const std::string t = common::rtrimSpaces(text);
    const auto dot = t.rfind('.');
    if (dot == std::string::npos) return 0;
    return static_cast<int>(t.size() - dot - 1);
}

// Reads "10:6 1/2" as 10 + 6.5/12 = 10.541667 feet; text without a separator counts as decimal
// feet. Inches are not limited to 11, so "1:18" gives 2.5.
double USUNITS::CVIMP2DEC(std::string_view text) {
    _XSIRC = 0;
    if (mode() != Mode::Imperial) return num::val(text);
    auto fail = [this]() {
        _XSIRC = -1;
        return 0.0;
    };
    std::string t = common::trimSpaces(text);
    // The sign is taken off first and applied to the total, so "-1:6" is -1.5 and "-0:6" keeps its
    // minus.
    double sign = 1;
    if (!t.empty() && t[0] == '-') {
        sign = -1;
        t.erase(0, 1);
    }
    auto p = t.find(':');
    if (p == std::string::npos) p = t.find(';');
    if (p == std::string::npos) {
        if (!unitsIsNumberText(t)) return fail();
        return num::val(t) * sign;
    }
    double feet = 0;
    if (p > 0) {
        const std::string ft = t.substr(0, p);
        if (!unitsIsNumberText(ft)) return fail();
        feet = num::val(ft);
    }
    const std::string r = t.substr(p + 1);
    double inches = 0;
    if (r.find('/') == std::string::npos) {
        if (!unitsIsNumberText(r)) return fail();
        inches = num::val(r);
    } else {
        const auto b = r.find(' ');
        // A fraction needs whole inches and a space before it: "10:0 1/2" is read, "10:1/2" fails.
        if (b == std::string::npos) return fail();
        const std::string wholeText = r.substr(0, b);
        if (!app::IS_THIS_STRING_AN_INTEGER(wholeText)) return fail();
        const std::string rest = common::trimSpaces(r.substr(b + 1));
        const auto slash = rest.find('/');
        const std::string numText = rest.substr(0, slash);
        const std::string denText = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        if (!app::IS_THIS_STRING_AN_INTEGER(numText) || !app::IS_THIS_STRING_AN_INTEGER(denText)) return fail();
        const double den = num::val(denText);
        if (den == 0) return fail();
        inches = num::val(wholeText) + num::val(numText) / den;
    }
    return (feet + inches / 12) * sign;
}

double USUNITS::VAL(std::string_view text) {
    double v = CVIMP2DEC(text);
    if (mode() == Mode::UsMetric) v = v / 0.3048;
    return _XSIRC != 0 ? 0 : v;
}

// The default decimals depend on the length: 2 without one, 0 with one, so STR(3.7, 8) shows a
// right-aligned "4". Imperial mode ignores both arguments.
std::string USUNITS::STR(double value, std::optional<int> length, std::optional<int> decimals) const {
    if (mode() == Mode::Imperial) return CVDEC2IMP(value);
    if (!length) return unitsFixed(value, 0, decimals.value_or(2));
    return unitsFixed(value, *length, decimals.value_or(0));
}

// The convert switch matters only in US-metric mode, where a stored "10" becomes "3.048". With no
// length and no conversion, the stored text is returned untouched.
std::string USUNITS::STR2IMP(std::string_view stored, std::optional<int> length, std::optional<int> decimals,
                             bool convert) const {
    const Mode m = mode();
    double v = num::val(stored);
    if (m == Mode::Imperial) return CVDEC2IMP(v);
    if (convert && m == Mode::UsMetric) v = v * 0.3048;
    if (length) return common::trimSpaces(unitsFixed(v, *length, decimals.value_or(0)));
    // Metres are shown to the millimetre.
    if (convert && m == Mode::UsMetric) return common::trimSpaces(unitsFixed(v, 12, 3));
    return std::string(stored);
}

// Unreadable imperial input yields "0.000000", with _XSIRC at -1 as the only sign of it. The other
// modes leave _XSIRC as it was.
std::string USUNITS::STR2DEC(std::string_view input) {
    const Mode m = mode();
    if (m == Mode::Imperial) return common::trimSpaces(unitsFixed(CVIMP2DEC(input), 12, 6));
    if (m == Mode::UsMetric) return common::trimSpaces(unitsFixed(num::val(input) / 0.3048, 12, 6));
    return std::string(input);
}

std::string USUNITS::UNITCAPTION(std::string caption) const {
    if (mode() != Mode::Imperial) return caption;
    static const std::string metres = "[m]", feetInches = "[ft:in]";
    // The search resumes behind the inserted text, so each "[m]" in the caption is replaced once.
    for (auto at = caption.find(metres); at != std::string::npos; at = caption.find(metres, at + feetInches.size()))
        caption.replace(at, metres.size(), feetInches);
    return caption;
}

USUNITS& usUnits() {
    static USUNITS units;
    return units;
}

}  // namespace tamo::app

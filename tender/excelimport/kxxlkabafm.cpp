/*
 * Formats a quantity as fixed-width text and reuses that text, blanks removed and comma turned to
 * point, as a formula summand. Summands therefore keep only the decimals the text shows.
 */
#include "tender/excelimport/kxxlkabafm.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/strings.h"

namespace tamo::tender {

namespace {

constexpr std::size_t kKabAfmLineWidth = 38;
constexpr std::size_t kKabAfmMaxLines = 6;

}  // namespace

std::string OXKXFORMATMENGE(double quantity) {
    // With a point whatever the desktop's locale, rounded as printf rounds.
    const std::string s = fmt::format("{:10.3f}", quantity);
    if (s.size() > 10) {
        // Too wide for the grouped form: two decimals, every digit kept.
        return fmt::format("{:.2f}", quantity);
    }
    // Ten characters wide, the text has its point at index 6: 1234.5 gives "  1234.500", cut into
    // "  1", "234" and "50".
    std::string t;
    if (s.substr(0, 3).find_first_not_of(' ') != std::string::npos) t = s.substr(0, 3) + " ";
    t += s.substr(3, 3);
    // Tests the unrounded quantity, so 11.9999 ends as "12,00", not as "12" and three blanks.
    if (quantity != std::trunc(quantity))
        t += "," + s.substr(7, 2);
    else
        t += "   ";
    if (t.size() < 10) t.insert(0, 10 - t.size(), ' ');
    return t;
}

bool FMSAPPENDMENGE(double quantity, std::string& formula) {
    std::string summand;
    for (const char c : common::trimSpaces(OXKXFORMATMENGE(quantity))) {
        if (c == ' ') continue;
        summand += c == ',' ? '.' : c;
    }
    if (formula.empty()) {
        formula = summand;
        return true;
    }
    common::StringArray lines = common::MEMO2ARRAY(formula, static_cast<int>(kKabAfmLineWidth));
    for (std::string& line : lines) {
        const std::string extended = common::trimSpaces(line) + "+" + summand;
        // The joining "+" counts: a line of 32 characters still takes "+12.50", one of 33 does
        // not.
        if (extended.size() <= kKabAfmLineWidth) {
            line = extended;
            formula = common::ARRAY2MEMO(lines);
            return true;
        }
    }
    if (lines.size() >= kKabAfmMaxLines) return false;
    // The leading "+" keeps the sum joined across the line break.
    lines.push_back("+" + summand);
    formula = common::ARRAY2MEMO(lines);
    return true;
}

}  // namespace tamo::tender

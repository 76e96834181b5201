#pragma once
// Comparing the generator's result files with golden files: line by line,
// the numbers of a value (points are numbers joined by ",") within 1e-6, so
// that the last digits of a computed coordinate do not matter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/strings.h"

namespace result_compare {

namespace common = tamo::common;

// The lines of a CR LF text; a last line without its CR LF is marked.
inline std::vector<std::string> resultLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            out.push_back(text.substr(from) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return out;
}

inline bool resultIsNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    std::size_t used = 0;
    v = tamo::num::leadingNumber(s, &used);
    return used == s.size();
}

// Equal line by line; values made of numbers may differ in their last digits.
inline void expectSameResult(const std::string& actual, const std::string& expected, const std::string& what) {
    const auto a = resultLines(actual);
    const auto e = resultLines(expected);
    ASSERT_EQ(a.size(), e.size()) << what << "\n" << actual;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fa = common::GETSTRWORDSDELIMITERALLOWEMPTY(a[i], ',');
        const auto fe = common::GETSTRWORDSDELIMITERALLOWEMPTY(e[i], ',');
        bool same = fa.size() == fe.size();
        for (std::size_t k = 0; same && k < fa.size(); ++k) {
            std::string x = fa[k], y = fe[k];
            // Only the value after the key may be a number.
            if (k == 0) {
                const auto ka = x.find('='), ke = y.find('=');
                if (ka != std::string::npos || ke != std::string::npos) {
                    if (ka == std::string::npos || ke == std::string::npos || x.substr(0, ka) != y.substr(0, ke))
                        same = false;
                    else
                        x = x.substr(ka + 1), y = y.substr(ke + 1);
                }
            }
            double u, v;
            if (resultIsNumber(x, u) && resultIsNumber(y, v))
                same = same && std::abs(u - v) < 1e-6;
            else
                same = same && x == y;
        }
        EXPECT_TRUE(same) << what << " line " << i + 1 << ": " << a[i] << " expected " << e[i];
    }
}

}  // namespace result_compare

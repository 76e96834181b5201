// Cable strings: the type in characters 1 to 50, the dimension from 51 on,
// taken apart and shown as "type dimension".
#include <gtest/gtest.h>

#include "cables/oxcabledrums.h"
#include "results/resultlinks.h"

namespace {

// Fills up with blanks so that text appended next starts at character 51. The comparison keeps the
// unsigned subtraction from wrapping; a type of full width or more comes back unchanged.
std::string padded(const std::string& type, std::size_t width = 50) {
    return type + std::string(width > type.size() ? width - type.size() : 0, ' ');
}

TEST(CableString, TakenApartAndShown) {
    const std::string type55 = std::string(50, 'T') + "X3x15";
    // The blank before the dimension falls on character 51 and is trimmed. The separator is shown
    // even without a dimension, hence "NYM-J " and, for empty text, a single blank. A 55-character
    // text is cut by position alone: 50 characters of type, then "X3x15".
    struct Case {
        const char* what;
        std::string text, name, dim, shown;
    } cases[] = {
        {"type and dimension", padded("NYM-J 3x1,5 ") + " 3x1,5", "NYM-J 3x1,5", "3x1,5", "NYM-J 3x1,5 3x1,5"},
        {"12-character type", padded("NYY-J Kabel1") + " 5x2,5", "NYY-J Kabel1", "5x2,5", "NYY-J Kabel1 5x2,5"},
        {"type only", "NYM-J", "NYM-J", "", "NYM-J "},
        {"empty", "", "", "", " "},
        {"type over 50", type55, std::string(50, 'T'), "X3x15", std::string(50, 'T') + " X3x15"},
        {"inner blanks kept", padded("H07RN-F") + "  3 x 1,5 mm²  ", "H07RN-F", "3 x 1,5 mm²", "H07RN-F 3 x 1,5 mm²"},
    };
    // A null formatter selects the built-in format, whatever an earlier test installed.
    tamo::results::setCableStringFormatter(nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(tamo::cables::GETKABELSTRINGNAME(c.text), c.name) << c.what;
        EXPECT_EQ(tamo::cables::GETKABELSTRINGDIM(c.text), c.dim) << c.what;
        EXPECT_EQ(tamo::results::FORMATKABELSTRING(c.text), c.shown) << c.what;
    }
    // The 12-character type: 12 + blank + 5 = 18 characters shown.
    EXPECT_EQ(tamo::results::FORMATKABELSTRING(cases[1].text).size(), 18u);
}

TEST(CableString, FormatterReplaceable) {
    std::vector<std::string> asked;
    tamo::results::setCableStringFormatter([&](const std::string& text) {
        asked.push_back(text);
        return std::string("anders");
    });
    EXPECT_EQ(tamo::results::FORMATKABELSTRING("NYM-J"), "anders");
    EXPECT_EQ(asked, std::vector<std::string>{"NYM-J"});
    // The formatter refers to the local vector, so it has to be removed before the test returns.
    tamo::results::setCableStringFormatter(nullptr);
    EXPECT_EQ(tamo::results::FORMATKABELSTRING("NYM-J"), "NYM-J ");
}

}  // namespace

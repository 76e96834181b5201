/*
 * Converts a sub-type's 3D body between its semicolon text and SUBTYPEBODY, decides which editor
 * fields a body type opens, and builds the numbered data text. BODYTEXT writes eight fields for a
 * sized body and READBODYTEXT accepts exactly eight, so the two must change together.
 */
#include "objects/subtypebody.h"

#include <charconv>
#include <vector>

namespace tamo::objects {
namespace {

// Empty fields are kept and at least one field is returned: "SY;" gives "SY" and "". That is why
// f[0] can be read without a test.
std::vector<std::string> splitFields(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(';', start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// A missing or unreadable field gives 0. Reading stops at the first character that does not fit:
// "1.5m" gives 1.5, "1,5" gives 1.
double bodyNumber(const std::vector<std::string>& f, std::size_t i) {
    double v = 0;
    if (i < f.size()) std::from_chars(f[i].data(), f[i].data() + f[i].size(), v);
    return v;
}

std::string threeDecimals(double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    // A number too long for the buffer is written as "0.000".
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.000");
}

}  // namespace

SUBTYPEBODY READBODYTEXT(std::string_view value, bool present) {
    SUBTYPEBODY body;
    if (!present) return body;
    if (value.empty()) {
        body.type = "NO";
        return body;
    }
    auto f = splitFields(value);
    body.type = f[0];
    if (body.type != "CU" && body.type != "SY" && body.type != "CY" && body.type != "TU" && body.type != "LI")
        body.type = "NO";
    // A text with another number of fields than its type has keeps the
    // values a new body starts with.
    if (body.type == "SY") {
        if (f.size() == 2) body.symbolOz = f[1];
    } else if ((body.type == "CU" || body.type == "CY" || body.type == "TU") && f.size() == 8) {
        body.x = bodyNumber(f, 1);
        body.y = bodyNumber(f, 2);
        body.z = bodyNumber(f, 3);
        // The cast cuts off decimals: "2.9" becomes 2.
        body.area = static_cast<int>(bodyNumber(f, 4));
        body.insX = bodyNumber(f, 5);
        body.insY = bodyNumber(f, 6);
        body.fromSymbol = f.size() > 7 && f[7] == "1";
    }
    return body;
}

// A "CU" of 1 by 0.5 by 2 with all else 0 becomes "CU;1.000;0.500;2.000;0;0.000;0.000;0". Types
// without sizes are written as the bare type.
std::string BODYTEXT(const SUBTYPEBODY& b) {
    if (b.type == "SY") return "SY;" + b.symbolOz;
    if (b.type == "CU" || b.type == "CY" || b.type == "TU") {
        // A cylinder or tube has no second size: its place holds a plain 0.
        const std::string y = b.type == "CU" ? threeDecimals(b.y) : std::string("0");
        return b.type + ";" + threeDecimals(b.x) + ";" + y + ";" + threeDecimals(b.z) + ";" + std::to_string(b.area) +
               ";" + threeDecimals(b.insX) + ";" + threeDecimals(b.insY) + ";" + (b.fromSymbol ? "1" : "0");
    }
    return b.type;
}

BODYENABLING BODYENABLINGFOR(std::string_view type, bool fromSymbol) {
    BODYENABLING e;
    e.caption[0] = "X [m]:";
    e.caption[1] = "Y [m]:";
    e.caption[2] = "Z [m]:";
    e.symbolButton = type == "SY";
    if (type == "CU") {
        // With fromSymbol the first two sizes are closed to the user, while the third stays open.
        e.size[0] = e.size[1] = !fromSymbol;
        e.size[2] = e.insMode = e.boundingBox = true;
    } else if (type == "CY" || type == "TU") {
        e.caption[0] = "2r [m]:";
        e.caption[1] = "";
        e.caption[2] = "h [m]:";
        e.size[0] = !fromSymbol;
        e.size[2] = e.insMode = e.boundingBox = true;
    }
    return e;
}

std::string SUBTYPEDATATEXT(const std::vector<std::pair<std::string, std::string>>& attributes,
                            std::string_view setName, const SUBTYPEBODY& body) {
    std::string text;
    // A name and its value take one number each, so the count moves on by two per pair. Two
    // attributes fill 3001 to 3004, the set name then takes 3005 and 3006, the body 3007 and 3008.
    int number = 3001;
    auto pair = [&](std::string_view name, std::string_view value) {
        text += std::to_string(number++) + "|" + std::string(name) + "\r\n";
        text += std::to_string(number++) + "|" + std::string(value) + "\r\n";
    };
    for (const auto& [name, value] : attributes) pair(name, value);
    pair("INT_UDASET", setName);
    pair("INT_VIS", BODYTEXT(body));
    return text;
}

}  // namespace tamo::objects

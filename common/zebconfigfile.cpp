/*
 * Converts values to and from the text of configuration entries and builds typed access on top of
 * GETSTRING and WRITESTRING. In this class those two answer empty text and write nothing. GETVALUE
 * passes its default down as text and parses whatever text comes back, so zebValueText and
 * zebTextAsValue must stay each other's counterpart.
 */
#include "common/zebconfigfile.h"

#include <cstdio>

#include <fmt/format.h>
#include "common/numtext.h"
#include "platform/codepage/codepage.h"

namespace tamo::common {

std::string zebUpper(const std::string& text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = tamo::cp::utf8Next(text, pos);
        // Covers a to z and the Latin-1 small letters, whose capitals lie 0x20 lower: U+00E4
        // becomes U+00C4. 0xF7 is the division sign, and U+00FF stays as it is because its capital
        // lies outside Latin-1.
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
        tamo::cp::appendUtf8(out, c);
    }
    return out;
}

std::string zebValueText(const Value& value) {
    switch (value.type()) {
    case Value::Type::Text: return value.text();
    case Value::Type::Date: return value.date().dtos();
    case Value::Type::Logical: return value.logical() ? ".T." : ".F.";
    case Value::Type::Number: {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
        return fmt::format("{:.15g}", value.number());
    }
    // NIL, arrays and objects have no text form and come out empty.
    default: return {};
    }
}

Value zebTextAsValue(const std::string& text, Value::Type type) {
    switch (type) {
    case Value::Type::Text: return Value(text);
    case Value::Type::Date: return Value(tamo::Date::stod(text.substr(0, 8)));
    // Accepts .T. in either case; other texts, such as "1" or "true", read as false.
    case Value::Type::Logical: return Value(zebUpper(text) == ".T.");
    case Value::Type::Number: return Value(tamo::num::val(text));
    default: return Value();
    }
}

std::string ZEBCONFIGFILE::GETSTRING(const std::string&, const std::string&, const std::string&) { return {}; }

ZEBCONFIGFILE& ZEBCONFIGFILE::WRITESTRING(const std::string&, const std::string&, const std::string&) { return *this; }

std::string ZEBCONFIGFILE::GETSTRINGUPPER(const std::string& section, const std::string& entry,
                                          const std::string& def) {
    return zebUpper(GETSTRING(section, entry, def));
}

Value ZEBCONFIGFILE::GETVALUE(const std::string& section, const std::string& entry, const Value& def,
                              std::optional<Value::Type> type) {
    // A NIL default turns into a blank text, so without an explicit type the answer is text.
    const Value d = def.isNil() ? Value(" ") : def;
    const Value::Type wanted = type ? *type : d.type();
    return zebTextAsValue(GETSTRING(section, entry, zebValueText(d)), wanted);
}

ZEBCONFIGFILE& ZEBCONFIGFILE::WRITEVALUE(const std::string& section, const std::string& entry, const Value& value) {
    return WRITESTRING(section, entry, zebValueText(value));
}

}  // namespace tamo::common

#pragma once
// Base of the stores that keep named values in sections (INI files, the
// registry). Subclasses supply the two text primitives; typed values are
// written and read the same way in every store: dates as YYYYMMDD, logicals
// as ".T." / ".F.", numbers as their decimal text.
#include <optional>
#include <string>

#include "common/value.h"

namespace tamo::common {

class ZEBCONFIGFILE {
public:
    virtual ~ZEBCONFIGFILE() = default;

    // Primitives: the base reads an empty text and writes nothing.
    virtual std::string GETSTRING(const std::string& section, const std::string& entry, const std::string& def = " ");
    virtual ZEBCONFIGFILE& WRITESTRING(const std::string& section, const std::string& entry, const std::string& text);

    std::string GETSTRINGUPPER(const std::string& section, const std::string& entry, const std::string& def = " ");
    // A NIL default becomes one blank; without a type the default's own type
    // is wanted. Numbers: the number the text begins with (0 when none).
    virtual Value GETVALUE(const std::string& section, const std::string& entry, const Value& def = Value(),
                           std::optional<Value::Type> type = std::nullopt);
    virtual ZEBCONFIGFILE& WRITEVALUE(const std::string& section, const std::string& entry, const Value& value);
};

// The stored text form of a value (date YYYYMMDD, logical ".T."/".F.").
std::string zebValueText(const Value& value);
// A stored text read as the wanted type; NIL for a type that is not read.
Value zebTextAsValue(const std::string& text, Value::Type type);
// Upper case of a UTF-8 text (ASCII and Latin-1 letters).
std::string zebUpper(const std::string& text);

}  // namespace tamo::common

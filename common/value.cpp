/*
 * Implements the checked and the lenient access to a value held in a variant. The variant's index
 * is the type tag, so a check and the get after it cannot disagree. The strict getters throw
 * tamo::Error on a mismatch, while the ones ending in Or answer the fallback.
 */
#include "common/value.h"

#include "common/error.h"

namespace tamo {

Object::~Object() = default;
std::string Object::className() const { return "OBJECT"; }

namespace {
[[noreturn]] void valueTypeError(const char* wanted, char actual) {
    throw Error(std::string("Argument error: ") + wanted + " expected, got type " + actual, "BASE", "VALUE", 1066);
}
}  // namespace

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

char Value::typeLetter() const {
    // Indexed by the variant's alternative, so the order must match both v_ and the Type enum: a
    // double is alternative 2 and gives 'N'.
    static const char kLetters[] = {'U', 'C', 'N', 'L', 'D', 'A', 'O'};
    return kLetters[v_.index()];
}

const std::string& Value::text() const {
    if (!isText()) valueTypeError("text", typeLetter());
    return std::get<std::string>(v_);
}

double Value::number() const {
    if (!isNumber()) valueTypeError("number", typeLetter());
    return std::get<double>(v_);
}

bool Value::logical() const {
    if (!isLogical()) valueTypeError("logical", typeLetter());
    return std::get<bool>(v_);
}

const tamo::Date& Value::date() const {
    if (!isDate()) valueTypeError("date", typeLetter());
    return std::get<tamo::Date>(v_);
}

const Value::Array& Value::array() const {
    if (!isArray()) valueTypeError("array", typeLetter());
    return std::get<Array>(v_);
}

// Hands out the stored array itself, so changes land in this value; the reference dies when the
// value is assigned another type.
Value::Array& Value::array() {
    if (!isArray()) valueTypeError("array", typeLetter());
    return std::get<Array>(v_);
}

const Value::ObjectPtr& Value::object() const {
    if (!isObject()) valueTypeError("object", typeLetter());
    return std::get<ObjectPtr>(v_);
}

std::string Value::textOr(std::string_view fallback) const {
    return isText() ? std::get<std::string>(v_) : std::string(fallback);
}

double Value::numberOr(double fallback) const { return isNumber() ? std::get<double>(v_) : fallback; }

bool Value::logicalOr(bool fallback) const { return isLogical() ? std::get<bool>(v_) : fallback; }

// The variant compares the alternative first, so Value(1) and Value(true) differ. Arrays compare
// element by element through this same operator.
bool Value::operator==(const Value& other) const { return v_ == other.v_; }

}  // namespace tamo

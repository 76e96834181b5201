#pragma once
// The xBase "any value": NIL, text (UTF-8), number, logical, date, array or
// object. Used only where values of several types really travel together.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/date.h"

namespace tamo {

// Base of objects that travel in values.
class Object {
public:
    virtual ~Object();
    virtual std::string className() const;
};

class Value {
public:
    enum class Type { Nil, Text, Number, Logical, Date, Array, Object };
    using Array = std::vector<Value>;
    using ObjectPtr = std::shared_ptr<tamo::Object>;

    Value() = default;
    // Out of line: keeps g++ 12's false "maybe uninitialized" on variant moves out of callers.
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();
    Value(std::nullptr_t) {}
    Value(const char* text) : v_(std::string(text ? text : "")) {}
    // Taken by value and moved into the variant (the checker misreads the move).
    Value(std::string text) : v_(std::move(text)) {}  // NOLINT(performance-unnecessary-value-param)
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(bool logical) : v_(logical) {}
    Value(double number) : v_(number) {}
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, double> &&
             !std::is_same_v<T, char>) Value(T number)
        : v_(static_cast<double>(number)) {}
    Value(const tamo::Date& date) : v_(date) {}
    Value(Array array) : v_(std::move(array)) {}
    template <class T>
    requires std::is_base_of_v<tamo::Object, T> Value(std::shared_ptr<T> object) : v_(ObjectPtr(std::move(object))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    // The xBase type letter: U C N L D A O.
    char typeLetter() const;

    bool isNil() const { return type() == Type::Nil; }
    bool isText() const { return type() == Type::Text; }
    bool isNumber() const { return type() == Type::Number; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Typed access; a value of another type throws tamo::Error.
    const std::string& text() const;
    double number() const;
    bool logical() const;
    const tamo::Date& date() const;
    const Array& array() const;
    Array& array();
    const ObjectPtr& object() const;
    // The object as a class of ours, nullptr when it is something else.
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return isObject() ? std::dynamic_pointer_cast<T>(std::get<ObjectPtr>(v_)) : nullptr;
    }

    // Lenient access: the value when it has that type, else the fallback.
    std::string textOr(std::string_view fallback = {}) const;
    double numberOr(double fallback = 0) const;
    bool logicalOr(bool fallback = false) const;

    // Same type and equal contents (objects: the same object).
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, std::string, double, bool, tamo::Date, Array, ObjectPtr> v_;
};

}  // namespace tamo

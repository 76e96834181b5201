#pragma once
// Elements and attributes of the XML file with numbers in one fixed text
// form, whatever the locale.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xml/xml.h"

namespace vlt {

// At most 7 (single) or 15 (double) significant digits, "E" exponent for
// very large and very small magnitudes, "0." and "-0." before a point.
std::string ValueToXmlText(float value);
std::string ValueToXmlText(double value);
std::string ValueToXmlText(std::int64_t value);
std::string ValueToXmlText(std::string_view value);
inline std::string ValueToXmlText(int value) { return ValueToXmlText(static_cast<std::int64_t>(value)); }
inline std::string ValueToXmlText(std::int16_t value) { return ValueToXmlText(static_cast<std::int64_t>(value)); }
inline std::string ValueToXmlText(const char* value) { return ValueToXmlText(std::string_view(value)); }
inline std::string ValueToXmlText(const std::string& value) { return ValueToXmlText(std::string_view(value)); }

// Appends an element with the value as its text; nothing when the element is none.
template <class T>
void AddXmlElement(const tamo::xml::Element& element, std::string_view name, const T& value) {
    if (!element.valid()) return;
    element.append(name).setText(ValueToXmlText(value));
}

// Sets or replaces the attribute; nothing when the element is none.
template <class T>
void SetXmlAttribute(const tamo::xml::Element& element, std::string_view name, const T& value) {
    element.setAttribute(name, ValueToXmlText(value));
}

}  // namespace vlt

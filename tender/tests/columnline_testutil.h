#pragma once
// A line of a fixed-column exchange file built in a test: texts placed at
// 1-based columns, the gaps blank.
#include <cstddef>
#include <string>

namespace tender_test {

class ColumnLine {
public:
    ColumnLine() = default;
    // A record line whose kind stands in its first columns.
    explicit ColumnLine(const std::string& kind) { at(1, kind); }
    ColumnLine& at(std::size_t column, const std::string& text) {
        if (line_.size() < column - 1 + text.size()) line_.resize(column - 1 + text.size(), ' ');
        line_.replace(column - 1, text.size(), text);
        return *this;
    }
    std::string str() const { return line_; }
    operator std::string() const { return line_; }  // NOLINT(google-explicit-constructor): reads as a line

private:
    std::string line_;
};

}  // namespace tender_test

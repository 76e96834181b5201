#pragma once
// Internal: xBase key expressions, compiled once against a table's fields and
// evaluated on raw record bytes (the table's code page).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::dbf::detail {

struct FieldInfo {
    std::string name;
    char type = 'C';
    int offset = 0;  // in the record, 0 = deleted flag
    int length = 0;
    int decimals = 0;
};

struct Value {
    char type = 'C';  // C N D L
    std::string s;    // C text, D "YYYYMMDD"
    double n = 0;
    bool l = false;
};

class Node;

class Expr {
public:
    ~Expr();
    // Compiles; on failure returns null and sets *error.
    static std::unique_ptr<Expr> compile(std::string_view text, const std::vector<FieldInfo>& fields,
                                         std::string* error);
    char type() const;
    int length() const;    // width of the value (key length)
    int decimals() const;  // numeric values
    const Value& eval(const char* record) const;
    // The index key of a record: blank-padded / cut to keyLength; numeric
    // values as Clipper stores numeric keys.
    void key(const char* record, int keyLength, int keyDecimals, std::string& out) const;

private:
    Expr() = default;
    std::unique_ptr<Node> root_;
    friend class Parser;
};

// Numeric index key for a value (width, decimals of the key).
void numericKey(double value, int width, int decimals, std::string& out);
// Clipper STR() into out.
void formatNumber(double value, int width, int decimals, std::string& out);
// Numeric field text to a number; invalid text gives 0.
double parseNumber(const char* p, int len);
// Digits with an optional sign and a "." as decimal point to a number,
// whatever the machine's locale; `end` (when given) gets the characters read.
double parseDecimal(std::string_view text, std::size_t* end = nullptr);

}  // namespace tamo::dbf::detail

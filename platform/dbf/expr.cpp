/*
 * Compiles xBase expressions into a tree of typed nodes and evaluates that tree against the raw
 * bytes of a record, giving a value or a fixed-width index key. The parser settles types, widths
 * and decimals once, so a key's length is known before a record is read; evaluation then runs from
 * the root down through the operands. A node keeps its latest result in itself and hands out a
 * reference, so a result holds until that node is evaluated again, and one tree must not be
 * evaluated by two threads at a time. Field nodes point into the field list given at compile time,
 * which must outlive the expression. The number and date routines at the top serve both the tree
 * and other callers.
 */
#include "platform/dbf/expr.h"
#include <charconv>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/dbf/dbf.h"

namespace tamo::dbf {

namespace {
// Shared by the whole process. A compiled DTOC() keeps the width the format had at compile time,
// so a later hook of another width has its text cut or padded to the old one.
DateTextHook dateTextHook = nullptr;
}  // namespace

void setDateTextHook(DateTextHook hook) { dateTextHook = hook; }

std::string dateText(std::string_view ymd) {
    if (dateTextHook) return dateTextHook(ymd);
    // A date not of 8 characters gives blanks as wide as MM/DD/YY, which lets the parser measure
    // the format with an empty date. "20240315" gives "03/15/24".
    if (ymd.size() != 8) return std::string(8, ' ');
    return std::string(ymd.substr(4, 2)) + "/" + std::string(ymd.substr(6, 2)) + "/" + std::string(ymd.substr(2, 2));
}

}  // namespace tamo::dbf

namespace tamo::dbf::detail {

// ---------------------------------------------------------------- numbers

static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Writes the number right-aligned in exactly `width` characters, or fills them with '*' when it
// does not fit. 3.14159 with width 8 and 2 decimals is scaled to 314.159, rounded to 314 and
// written as "    3.14". A width of 0 or less gives an empty text.
void formatNumber(double value, int width, int decimals, std::string& out) {
    out.clear();
    if (width <= 0) return;
    if (decimals < 0) decimals = 0;
    // Keeps the index inside kPow10 and the digits inside the buffers.
    if (decimals > 15) decimals = 15;
    char buf[64];
    int n = 0;
    double scaled = value * kPow10[decimals];
    // Below this bound a double holds whole numbers exactly, so the digits can be taken from an
    // integer. Larger finite values go through to_chars.
    if (std::isfinite(scaled) && std::fabs(scaled) < 9e15) {
        // Round half away from zero; the small nudge absorbs binary noise
        // such as 1.005 * 100 = 100.49999..., a few units of the last place,
        // never so much that a whole number or a fraction under one half
        // moves up (a nudge growing with the number did from 5e13 on).
        double a = std::fabs(scaled);
        a += std::min(a * 4 * std::numeric_limits<double>::epsilon(), 1.0 / 16);
        unsigned long long iv = static_cast<unsigned long long>(std::floor(a + 0.5));
        // A value that rounds to zero loses its sign: -0.001 with 2 decimals gives "0.00".
        bool neg = value < 0 && iv != 0;
        char digits[32];
        int nd = 0;
        // Digits come out last first. Zeros are then added until one stands before the point: 5
        // with 2 decimals becomes 5, 0, 0 and reads "0.05" when written backwards.
        do {
            digits[nd++] = static_cast<char>('0' + iv % 10);
            iv /= 10;
        } while (iv != 0);
        while (nd <= decimals) digits[nd++] = '0';
        if (neg) buf[n++] = '-';
        for (int i = nd - 1; i >= 0; --i) {
            buf[n++] = digits[i];
            if (i == decimals && decimals > 0) buf[n++] = '.';
        }
    } else if (std::isfinite(value)) {
        // A point whatever the locale; a text longer than the buffer does not fit.
        const auto made = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        // A length of width + 1 marks a text that does not fit; buf is then not read.
        n = made.ec == std::errc() ? static_cast<int>(made.ptr - buf) : width + 1;
    } else {
        // NaN and the infinities end as asterisks too.
        n = width + 1;
    }
    if (n > width) {
        out.assign(static_cast<std::size_t>(width), '*');
        return;
    }
    out.assign(static_cast<std::size_t>(width - n), ' ');
    out.append(buf, static_cast<std::size_t>(n));
}

// Makes a text whose byte order is the order of the numbers. Positive numbers get zeros for the
// leading blanks: 12 in width 5 is "00012". A number that overflowed stays a row of '*'.
void numericKey(double value, int width, int decimals, std::string& out) {
    formatNumber(value, width, decimals, out);
    bool neg = out.find('-') != std::string::npos;
    for (char& c : out) {
        if (neg) {
            // In a negative number '0' to '9' map downwards from ',' to '#', all below the
            // character '0', so it sorts before the positive ones and the larger amount comes
            // first. In width 5, -12 becomes ",,,+*" and -5 becomes ",,,,'"; '+' is less than ',',
            // so -12 comes first.
            if (c == ' ' || c == '-')
                c = ',';
            else if (c >= '0' && c <= '9')
                c = static_cast<char>(0x2C - (c - '0'));
        } else if (c == ' ') {
            c = '0';
        }
    }
}

// Reads a number field: leading blanks are skipped and a blank or NUL after the digits ends it, so
// "12.5  " gives 12.5. Any other foreign character makes the whole field 0, as does an empty one.
double parseNumber(const char* p, int len) {
    char buf[64];
    int n = 0;
    for (int i = 0; i < len && n < 63; ++i) {
        char c = p[i];
        if (c == ' ' && n == 0) continue;
        if (c == ' ' || c == '\0') break;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return 0;
        buf[n++] = c;
    }
    buf[n] = 0;
    if (n == 0) return 0;
    std::size_t end = 0;
    double v = parseDecimal(std::string_view(buf, static_cast<std::size_t>(n)), &end);
    // Signs and points pass the character test anywhere; a text such as "1-2", of which
    // parseDecimal reads only the "1", is refused here.
    if (end != static_cast<std::size_t>(n)) return 0;
    return v;
}

// Reads the leading number in plain notation and sets *end to the characters used. An exponent is
// not taken: "1e5" gives 1 with *end at 1. Without a number, or with one out of range, both are 0.
double parseDecimal(std::string_view text, std::size_t* end) {
    // from_chars ignores the locale (strtod would read "," as the point under
    // a German machine locale) but takes no "+".
    std::size_t skip = !text.empty() && text[0] == '+' ? 1 : 0;
    double v = 0;
    const auto r = std::from_chars(text.data() + skip, text.data() + text.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc()) {
        if (end) *end = 0;
        return 0;
    }
    // Measured from the start of the text, so a skipped "+" counts as used.
    if (end) *end = static_cast<std::size_t>(r.ptr - text.data());
    return v;
}

// ---------------------------------------------------------------- dates

static long daysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Subtracting 399 first makes the division round down for
    // negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Moves day 0 to 1970-01-01. That date gives year 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 is 719468, so the result is 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years and eras; the two must be changed
// together.
static void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365, so the last day of a leap
    // year does not spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February get back the year that counting from March took from them.
    y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

// Turns "YYYYMMDD" into a day number. False, with `days` untouched, for a blank date, any
// non-digit and a month or day out of range. The day is checked against 31 alone, so 20230231
// counts as 3 March 2023.
static bool dateToDays(const std::string& s, long& days) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    int y = std::atoi(s.substr(0, 4).c_str()), m = std::atoi(s.substr(4, 2).c_str()),
        d = std::atoi(s.substr(6, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    days = daysFromCivil(y, m, d);
    return true;
}

// The zero padding keeps eight characters for years up to 9999, the form dateToDays reads and in
// which text order is date order.
static std::string daysToDate(long days) {
    int y, m, d;
    civilFromDays(days, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

// ---------------------------------------------------------------- nodes

enum class Op {
    Field,
    // Str, Num and Log are constants: the parser stores their value in the node and eval returns
    // it without looking at the record.
    Str,
    Num,
    Log,
    Add,
    Sub,
    Mul,
    Div,
    Eq,
    ExactEq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    // The "$" operator: the left text is looked for inside the right one.
    Contains,
    And,
    Or,
    Not,
    Neg,
    FStr,
    FUpper,
    FLower,
    FDtos,
    FDtoc,
    FSubstr,
    FLeft,
    FRight,
    FTrim,
    FLtrim,
    FAlltrim,
    FVal,
    FIif,
    FDeleted,
    FRecno
};

bool exactSwitch();  // in table.cpp

// One operation or operand of the tree. Operands are nodes of their own with their own result, so
// a step can hold references to two operand values at the same time while it fills its own v.
class Node {
public:
    Op op;
    // One of C, N, L and D. Parser::make copies it into v.type, which the comparisons read.
    char type = 'C';
    // The width settled by the parser. A text result may be shorter, as after TRIM(); Expr::key
    // pads it.
    int len = 0;
    int dec = 0;
    // Set for Op::Field alone; it points into the caller's field list and is not owned.
    const FieldInfo* field = nullptr;
    std::vector<std::unique_ptr<Node>> args;
    // Mutable because eval is const yet stores its result here. Reusing the string from record to
    // record also spares allocations while an index is built.
    mutable Value v;

    explicit Node(Op o) : op(o) {}
    const Value& eval(const char* rec) const;

private:
    // The steps of eval, one per kind of node; each sets and returns v.
    const Value& readField(const char* rec) const;
    const Value& addOrSubtract(const char* rec) const;
    const Value& compare(const char* rec) const;
    const Value& numberText(const char* rec) const;
    const Value& caseChanged(const char* rec) const;
    const Value& dateText(const char* rec) const;
    const Value& substring(const char* rec) const;
    const Value& leftOrRight(const char* rec) const;
    const Value& trimmed(const char* rec) const;
    const Value& leadingNumber(const char* rec) const;
    const Value& chosen(const char* rec) const;
};

// Returns less than, equal to or greater than 0 by byte values, so texts sort in the order of the
// table's code page.
static int compareText(const std::string& a, const std::string& b, bool exact) {
    if (!exact) {
        // Clipper "=" with EXACT off: the right side's length decides.
        std::size_t n = std::min(a.size(), b.size());
        int c = std::memcmp(a.data(), b.data(), n);
        if (c != 0) return c;
        // With EXACT off, "SMITH" = "SM" holds because the right side is used up, while "SM" =
        // "SMITH" does not. An empty right side equals any text.
        if (b.size() <= a.size()) return 0;
        return -1;
    }
    // The exact comparison ignores trailing blanks on both sides, so a padded field "AB  " equals
    // "AB".
    std::size_t la = a.size(), lb = b.size();
    while (la > 0 && a[la - 1] == ' ') --la;
    while (lb > 0 && b[lb - 1] == ' ') --lb;
    int c = std::memcmp(a.data(), b.data(), std::min(la, lb));
    if (c != 0) return c;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// Looks at the type of `a` alone, since the parser refuses comparisons of different types. Dates
// are compared whole whatever EXACT says, and .F. sorts before .T.
static int compareValues(const Value& a, const Value& b, bool exact) {
    if (a.type == 'C' || a.type == 'D') return compareText(a.s, b.s, exact || a.type == 'D');
    if (a.type == 'N') return a.n < b.n ? -1 : (a.n > b.n ? 1 : 0);
    return static_cast<int>(a.l) - static_cast<int>(b.l);
}

// STR(field, width, decimals) of a numeric field that holds its number as
// STR() writes it (right-aligned, no leading zeros, a "-" only before a
// number other than 0, exactly `decimals` places) is the field's text,
// aligned to the width: nothing to read and format again. At most 13
// digits, so that formatNumber's rounding cannot move one (it gives the
// same text for them). False where the number must be read and formatted.
static bool strOfField(const char* p, int len, int width, int decimals, std::string& out) {
    if (width <= 0 || decimals < 0 || decimals > 13) return false;
    int i = 0;
    while (i < len && p[i] == ' ') ++i;
    const int from = i;
    const bool neg = i < len && p[i] == '-';
    if (neg) ++i;
    const int intFrom = i;
    bool nonZero = false;
    while (i < len && p[i] >= '0' && p[i] <= '9') nonZero |= p[i++] != '0';
    const int intDigits = i - intFrom;
    // Forms such as ".50" or "007" are sent to formatNumber, which writes "0.50" and "7".
    if (intDigits == 0 || (intDigits > 1 && p[intFrom] == '0')) return false;
    if (decimals > 0) {
        if (i >= len || p[i] != '.') return false;
        ++i;
        for (int k = 0; k < decimals; ++k, ++i) {
            if (i >= len || p[i] < '0' || p[i] > '9') return false;
            nonZero |= p[i] != '0';
        }
    }
    const int n = len - from;
    // The last decimal must also end the field. A negative zero goes to formatNumber, which drops
    // its sign, and a text wider than the result goes there to become asterisks. "   12.50" for
    // width 10 has from = 3 and n = 5: five blanks, then "12.50".
    if (i != len || intDigits + decimals > 13 || (neg && !nonZero) || n > width) return false;
    out.assign(static_cast<std::size_t>(width - n), ' ');
    out.append(p + from, static_cast<std::size_t>(n));
    return true;
}

// Dispatches on the kind of node; operands are evaluated by the steps that need them, so an
// operand not needed is skipped.
const Value& Node::eval(const char* rec) const {
    switch (op) {
    case Op::Field: return readField(rec);
    case Op::Str:
    case Op::Num:
    case Op::Log: return v;
    case Op::Add:
    case Op::Sub: return addOrSubtract(rec);
    case Op::Mul: v.n = args[0]->eval(rec).n * args[1]->eval(rec).n; return v;
    case Op::Div: {
        double b = args[1]->eval(rec).n;
        // Division by zero yields 0 instead of infinity, so a key or condition still gets a usable
        // number. The dividend is then not evaluated.
        v.n = b == 0 ? 0 : args[0]->eval(rec).n / b;
        return v;
    }
    case Op::Eq:
    case Op::ExactEq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: return compare(rec);
    case Op::Contains: {
        const Value& a = args[0]->eval(rec);
        // The search counts blanks as characters, so a padded field on the left must occur with
        // its padding. An empty left text is contained in any text.
        v.l = args[1]->eval(rec).s.find(a.s) != std::string::npos;
        return v;
    }
    case Op::And: v.l = args[0]->eval(rec).l && args[1]->eval(rec).l; return v;
    case Op::Or: v.l = args[0]->eval(rec).l || args[1]->eval(rec).l; return v;
    case Op::Not: v.l = !args[0]->eval(rec).l; return v;
    case Op::Neg: v.n = -args[0]->eval(rec).n; return v;
    case Op::FStr: return numberText(rec);
    case Op::FUpper:
    case Op::FLower: return caseChanged(rec);
    case Op::FDtos:
    case Op::FDtoc: return dateText(rec);
    case Op::FSubstr: return substring(rec);
    case Op::FLeft:
    case Op::FRight: return leftOrRight(rec);
    case Op::FTrim:
    case Op::FLtrim:
    case Op::FAlltrim: return trimmed(rec);
    case Op::FVal: return leadingNumber(rec);
    case Op::FIif: return chosen(rec);
    // The first byte of a record is its deleted flag, '*' when it is deleted.
    case Op::FDeleted: v.l = rec[0] == '*'; return v;
    case Op::FRecno: return v;
    }
    return v;
}

// A field's value read from the record: a number, a logical or the text.
inline const Value& Node::readField(const char* rec) const {
    // Offsets count from the start of the record, where byte 0 is the deleted flag.
    const char* p = rec + field->offset;
    switch (field->type) {
    case 'N': v.n = parseNumber(p, field->length); break;
    case 'L': v.l = *p == 'T' || *p == 't' || *p == 'Y' || *p == 'y'; break;
    // Texts and dates keep their full stored width, trailing blanks included, so joined key parts
    // stay aligned.
    default: v.s.assign(p, static_cast<std::size_t>(field->length)); break;
    }
    return v;
}

// "+" and "-" on texts, dates and numbers; a date less a date is their days apart.
inline const Value& Node::addOrSubtract(const char* rec) const {
    const Value& a = args[0]->eval(rec);
    const Value& b = args[1]->eval(rec);
    if (type == 'C') {
        if (op == Op::Add) {
            v.s.assign(a.s);
            v.s.append(b.s);
        } else {
            std::size_t la = a.s.size();
            while (la > 0 && a.s[la - 1] == ' ') --la;
            // "-" on texts moves the trailing blanks of the left side to the end: "AB  " - "CD"
            // gives "ABCD  ", as long as "+" would make it.
            v.s.assign(a.s.data(), la);
            v.s.append(b.s);
            v.s.append(a.s.size() - la, ' ');
        }
    } else if (type == 'D') {
        long days;
        // A blank or invalid date stays blank, whatever number is added. A fraction of a day is
        // dropped by the cast.
        if (!dateToDays(a.s, days))
            v.s.assign(8, ' ');
        else
            v.s = daysToDate(days + static_cast<long>(op == Op::Add ? b.n : -b.n));
    } else if (a.type == 'D') {
        long da, db;
        // The difference is 0 when either side is not a valid date.
        v.n = dateToDays(a.s, da) && dateToDays(b.s, db) ? static_cast<double>(da - db) : 0;
    } else {
        v.n = op == Op::Add ? a.n + b.n : a.n - b.n;
    }
    return v;
}

// The comparisons; "=" follows the EXACT switch, "==" always compares exactly.
inline const Value& Node::compare(const char* rec) const {
    // EXACT is read at each evaluation and not at compile time, and it affects the ordering
    // operators too: with EXACT off "SMITH" > "SM" is false, because the two compare as equal.
    int c = compareValues(args[0]->eval(rec), args[1]->eval(rec), op == Op::ExactEq || exactSwitch());
    switch (op) {
    case Op::Eq:
    case Op::ExactEq: v.l = c == 0; break;
    case Op::Ne: v.l = c != 0; break;
    case Op::Lt: v.l = c < 0; break;
    case Op::Le: v.l = c <= 0; break;
    case Op::Gt: v.l = c > 0; break;
    default: v.l = c >= 0; break;
    }
    return v;
}

// STR(): a numeric field of fixed width is copied as it stands, any other
// number is formatted.
inline const Value& Node::numberText(const char* rec) const {
    // True when width and decimals are constants or left out; len and dec from the parser are then
    // final and the field's bytes can be copied.
    const bool fixedForm = (args.size() < 2 || args[1]->op == Op::Num) && (args.size() < 3 || args[2]->op == Op::Num);
    if (fixedForm && args[0]->op == Op::Field && args[0]->field->type == 'N' &&
        strOfField(rec + args[0]->field->offset, args[0]->field->length, len, dec, v.s))
        return v;
    double x = args[0]->eval(rec).n;
    int w = len, d = dec;
    // A width or decimals given as an expression is worked out for each record and replaces the
    // parser's assumption.
    if (args.size() > 1 && args[1]->op != Op::Num) w = static_cast<int>(args[1]->eval(rec).n);
    if (args.size() > 2 && args[2]->op != Op::Num) d = static_cast<int>(args[2]->eval(rec).n);
    formatNumber(x, w, d, v.s);
    return v;
}

// UPPER() and LOWER().
inline const Value& Node::caseChanged(const char* rec) const {
    // Works on a copy, so the operand's own result stays as it was.
    v.s = args[0]->eval(rec).s;
    // Only a-z: bytes above 127 stay as they are.
    for (char& c : v.s) {
        if (op == Op::FUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (op == Op::FLower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return v;
}

// DTOS() and DTOC(): a date as its key text or as it is shown.
inline const Value& Node::dateText(const char* rec) const {
    if (op == Op::FDtos) {
        const Value& a = args[0]->eval(rec);
        // Anything but eight characters becomes eight blanks, which keeps the key's width.
        v.s = a.s.size() == 8 ? a.s : std::string(8, ' ');
        return v;
    }
    v.s = dbf::dateText(args[0]->eval(rec).s);
    // Holds the text to the width measured at compile time, whatever the hook returns for this
    // date.
    v.s.resize(static_cast<std::size_t>(len), ' ');
    return v;
}

// SUBSTR(): a negative start counts from the end.
inline const Value& Node::substring(const char* rec) const {
    const std::string& s = args[0]->eval(rec).s;
    long start = static_cast<long>(args[1]->eval(rec).n);
    long size = static_cast<long>(s.size());
    // For "ABCDEFGH" a start of -3 becomes 8 - 3 + 1 = 6 and gives "FGH".
    if (start < 0) start = size + start + 1;
    // A start of 0, or one before the text, means the first character.
    if (start < 1) start = 1;
    long count = args.size() > 2 ? static_cast<long>(args[2]->eval(rec).n) : size - start + 1;
    // A start past the end or a count of 0 or less gives an empty text; otherwise the count is cut
    // to what is left.
    if (start > size || count <= 0)
        v.s.clear();
    else
        v.s.assign(s, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(count, size - start + 1)));
    return v;
}

// LEFT() and RIGHT().
inline const Value& Node::leftOrRight(const char* rec) const {
    const std::string& s = args[0]->eval(rec).s;
    long count = static_cast<long>(args[1]->eval(rec).n);
    // Negative counts become 0 before the cast, which would turn them into huge sizes.
    std::size_t n = count <= 0 ? 0 : std::min(s.size(), static_cast<std::size_t>(count));
    if (op == Op::FLeft)
        v.s.assign(s, 0, n);
    else
        v.s.assign(s, s.size() - n, n);
    return v;
}

// TRIM(), LTRIM() and ALLTRIM().
inline const Value& Node::trimmed(const char* rec) const {
    const std::string& s = args[0]->eval(rec).s;
    std::size_t b = 0, e = s.size();
    // Leading blanks go for LTRIM() and ALLTRIM(), trailing ones below for TRIM() and ALLTRIM(). A
    // text of blanks alone ends up empty.
    if (op != Op::FTrim)
        while (b < e && s[b] == ' ') ++b;
    if (op != Op::FLtrim)
        while (e > b && s[e - 1] == ' ') --e;
    v.s.assign(s, b, e - b);
    return v;
}

// VAL(): reads the leading number and ignores the rest.
inline const Value& Node::leadingNumber(const char* rec) const {
    const std::string& s = args[0]->eval(rec).s;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // Marks off a sign, digits and points: in "  -12.5kg" i is 2 and j is 7, so parseNumber sees
    // "-12.5". The unit must be left out, since parseNumber answers 0 for a text with letters.
    std::size_t j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
    v.n = parseNumber(s.data() + i, static_cast<int>(j - i));
    return v;
}

// IIF(): the value of the branch the condition picks.
inline const Value& Node::chosen(const char* rec) const {
    // Only the branch picked is evaluated. Its value is copied so that this node returns its own
    // v, whose type the parser set.
    const Value& r = args[0]->eval(rec).l ? args[1]->eval(rec) : args[2]->eval(rec);
    v.s = r.s;
    v.n = r.n;
    v.l = r.l;
    return v;
}

// ---------------------------------------------------------------- parser

class Parser {
public:
    // Recursive descent with one method per level of binding, from .OR. (loosest) through .AND.,
    // .NOT., comparison, sum and product to the sign and the single operand. Each level asks the
    // next tighter one for its operands. The text must stay alive while parsing.
    Parser(std::string_view text, const std::vector<FieldInfo>& fields) : t_(text), fields_(fields) {}

    std::unique_ptr<Node> parse(std::string* error) {
        auto n = parseOr();
        skipBlanks();
        // An expression must use up the whole text; "NAME NAME2" stops after the first field and
        // is refused here.
        if (n && pos_ < t_.size()) fail("unexpected '" + std::string(t_.substr(pos_, 10)) + "'");
        // The recorded error decides, not the returned node.
        if (!err_.empty()) {
            if (error) *error = err_;
            return nullptr;
        }
        return n;
    }

private:
    std::string_view t_;
    const std::vector<FieldInfo>& fields_;
    // The next unread character. accept() moves past a token only when all of it matches, so
    // alternatives can be tried one after another.
    std::size_t pos_ = 0;
    std::string err_;

    std::unique_ptr<Node> fail(const std::string& msg) {
        // Keeps the first message, the one nearest the cause. In "(X" with an unknown X the outer
        // level would also report a missing parenthesis.
        if (err_.empty()) err_ = msg;
        return nullptr;
    }
    void skipBlanks() {
        while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_]))) ++pos_;
    }
    // The token must be given in upper case, since only the expression's characters are raised.
    // Blanks before it are skipped even when it does not match.
    bool accept(std::string_view s) {
        skipBlanks();
        if (t_.size() - pos_ < s.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(t_[pos_ + i])) != s[i]) return false;
        pos_ += s.size();
        return true;
    }
    static std::unique_ptr<Node> make(Op op, char type, int len = 0, int dec = 0) {
        auto n = std::make_unique<Node>(op);
        n->type = type;
        n->len = len;
        n->dec = dec;
        n->v.type = type;
        return n;
    }
    std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        // A missing operand has already recorded its error, so callers can pass on results
        // unchecked.
        if (!a || !b) return nullptr;
        // Comparisons and logical operators keep this default: a logical of width 1.
        char type = 'L';
        int len = 1, dec = 0;
        switch (op) {
        case Op::Add:
        case Op::Sub:
            if (a->type == 'C' && b->type == 'C') {
                type = 'C';
                // Joined texts need room for both sides at full width, for "-" as well, since it
                // keeps the blanks.
                len = a->len + b->len;
            } else if (a->type == 'N' && b->type == 'N') {
                type = 'N';
                // The wider operand and the larger number of decimals count: N 5,2 plus N 8,0
                // gives width 8 with 2 decimals.
                len = std::max(a->len, b->len);
                dec = std::max(a->dec, b->dec);
            } else if (a->type == 'D' && b->type == 'N') {
                type = 'D';
                len = 8;
            } else if (op == Op::Sub && a->type == 'D' && b->type == 'D') {
                type = 'N';
                len = 10;
            } else
                return fail("type mismatch in + or -");
            break;
        case Op::Mul:
        case Op::Div:
            if (a->type != 'N' || b->type != 'N') return fail("type mismatch in * or /");
            type = 'N';
            len = std::max(a->len, b->len);
            dec = std::max(a->dec, b->dec);
            break;
        case Op::And:
        case Op::Or:
            if (a->type != 'L' || b->type != 'L') return fail("type mismatch in .AND./.OR.");
            break;
        case Op::Contains:
            if (a->type != 'C' || b->type != 'C') return fail("type mismatch in $");
            break;
        default:
            if (a->type != b->type) return fail("type mismatch in comparison");
            break;
        }
        auto n = make(op, type, len, dec);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    std::unique_ptr<Node> parseOr() {
        auto a = parseAnd();
        while (a && accept(".OR.")) a = binary(Op::Or, std::move(a), parseAnd());
        return a;
    }
    std::unique_ptr<Node> parseAnd() {
        auto a = parseNot();
        while (a && accept(".AND.")) a = binary(Op::And, std::move(a), parseNot());
        return a;
    }
    std::unique_ptr<Node> parseNot() {
        // "!" means .NOT. unless "=" follows, which makes it the "!=" operator. The increment at
        // the end of the condition consumes the "!".
        if (accept(".NOT.") || (skipBlanks(), pos_ < t_.size() && t_[pos_] == '!' &&
                                                  (pos_ + 1 >= t_.size() || t_[pos_ + 1] != '=') && ++pos_)) {
            // Calls itself, so negations can be stacked, and reaches down to the comparison: .NOT.
            // A = B negates the whole comparison.
            auto a = parseNot();
            if (!a) return nullptr;
            if (a->type != 'L') return fail("type mismatch in .NOT.");
            auto n = make(Op::Not, 'L', 1);
            n->args.push_back(std::move(a));
            return n;
        }
        return parseCompare();
    }
    std::unique_ptr<Node> parseCompare() {
        auto a = parseSum();
        if (!a) return nullptr;
        // Longer operators stand before those they begin with; with "<" first, "<=" would be cut
        // after its first character.
        static const struct {
            const char* s;
            Op op;
        } ops[] = {{"==", Op::ExactEq}, {"<>", Op::Ne}, {"!=", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                   {"=", Op::Eq},       {"#", Op::Ne},  {"<", Op::Lt},  {">", Op::Gt},  {"$", Op::Contains}};
        // Takes one comparison at most. In A = B = C the second "=" is left over and parse()
        // reports it.
        for (const auto& o : ops)
            if (accept(o.s)) return binary(o.op, std::move(a), parseSum());
        return a;
    }
    std::unique_ptr<Node> parseSum() {
        auto a = parseProduct();
        // Looping here groups from the left: 10 - 3 - 2 is (10 - 3) - 2 = 5.
        while (a) {
            if (accept("+"))
                a = binary(Op::Add, std::move(a), parseProduct());
            else if (accept("-"))
                a = binary(Op::Sub, std::move(a), parseProduct());
            else
                break;
        }
        return a;
    }
    std::unique_ptr<Node> parseProduct() {
        auto a = parseUnary();
        while (a) {
            if (accept("*"))
                a = binary(Op::Mul, std::move(a), parseUnary());
            else if (accept("/"))
                a = binary(Op::Div, std::move(a), parseUnary());
            else
                break;
        }
        return a;
    }
    std::unique_ptr<Node> parseUnary() {
        if (accept("-")) {
            auto a = parseUnary();
            if (!a) return nullptr;
            if (a->type != 'N') return fail("type mismatch in unary -");
            // A negated constant stays a constant, which function() needs to work out the width of
            // SUBSTR(X, -3) at compile time.
            if (a->op == Op::Num) {
                a->v.n = -a->v.n;
                return a;
            }
            auto n = make(Op::Neg, 'N', a->len, a->dec);
            n->args.push_back(std::move(a));
            return n;
        }
        if (accept("+")) return parseUnary();
        return parsePrimary();
    }
    std::unique_ptr<Node> parsePrimary() {
        skipBlanks();
        if (pos_ >= t_.size()) return fail("unexpected end of expression");
        char c = t_[pos_];
        if (c == '(') {
            ++pos_;
            auto n = parseOr();
            if (!accept(")")) return fail("missing )");
            return n;
        }
        if (c == '"' || c == '\'' || c == '[') {
            // The text runs to the next closing mark with no escapes, so a text holding one kind
            // of quote must be enclosed in another, as in [it's].
            char close = c == '[' ? ']' : c;
            std::size_t e = t_.find(close, pos_ + 1);
            if (e == std::string_view::npos) return fail("unterminated string");
            auto n = make(Op::Str, 'C', static_cast<int>(e - pos_ - 1));
            n->v.s.assign(t_.substr(pos_ + 1, e - pos_ - 1));
            pos_ = e + 1;
            return n;
        }
        // Tested before numbers, because a number may also begin with a point.
        if (accept(".T.") || accept(".Y.")) {
            auto n = make(Op::Log, 'L', 1);
            n->v.l = true;
            return n;
        }
        if (accept(".F.") || accept(".N.")) return make(Op::Log, 'L', 1);
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t s = pos_;
            while (pos_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '.')) ++pos_;
            std::string num(t_.substr(s, pos_ - s));
            auto dot = num.find('.');
            // "12.50" has 5 characters with the point at 2, so 2 decimals.
            int dec = dot == std::string::npos ? 0 : static_cast<int>(num.size() - dot - 1);
            auto n = make(Op::Num, 'N', 10, dec);
            n->v.n = parseDecimal(num);
            return n;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string name = ident();
            // The alias is read and dropped, whatever it is; the name after the arrow is looked up
            // in this table.
            if (accept("->")) {  // alias->field: the alias is this table
                name = ident();
                if (name.empty()) return fail("field name expected after ->");
            } else if (accept("(")) {
                return function(name);
            }
            for (const auto& f : fields_) {
                if (f.name == name) {
                    if (f.type == 'M') return fail("memo field " + name + " in an expression");
                    // Field types other than C, N, L and D are read as plain text of the field's
                    // length.
                    char type = f.type == 'C' || f.type == 'N' || f.type == 'L' || f.type == 'D' ? f.type : 'C';
                    auto n = make(Op::Field, type, f.length, f.decimals);
                    n->field = &f;
                    return n;
                }
            }
            return fail("unknown field " + name);
        }
        return fail(std::string("unexpected '") + c + "'");
    }
    // Returns the name in upper case, the form field names are kept in, so case does not matter.
    // Empty when no name stands here.
    std::string ident() {
        skipBlanks();
        std::string s;
        while (pos_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '_'))
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(t_[pos_++])));
        return s;
    }
    static bool named(const std::string& name, const char* full) {
        // xBase accepts function names cut to four letters.
        std::size_t n = std::strlen(full);
        if (name.size() > n) return false;
        // "SUBS" stands for SUBSTR but "SUB" does not; a name under four letters must be the full
        // one, such as STR or VAL.
        if (name.size() < 4 && name.size() != n) return false;
        return std::strncmp(name.c_str(), full, name.size()) == 0;
    }
    std::unique_ptr<Node> function(const std::string& name) {
        std::vector<std::unique_ptr<Node>> args;
        if (!accept(")")) {
            do {
                auto a = parseOr();
                if (!a) return nullptr;
                args.push_back(std::move(a));
            } while (accept(","));
            if (!accept(")")) return fail("missing ) after arguments of " + name);
        }
        // Checks the number of arguments and their types, one letter per argument; '?' takes any
        // type.
        auto need = [&](std::size_t lo, std::size_t hi, const char* types) -> bool {
            if (args.size() < lo || args.size() > hi) {
                fail("wrong number of arguments for " + name);
                return false;
            }
            for (std::size_t i = 0; i < args.size() && types[i]; ++i)
                if (types[i] != '?' && args[i]->type != types[i]) {
                    fail("argument type mismatch in " + name);
                    return false;
                }
            return true;
        };
        // The value of a constant argument, or the default when it is left out or computed per
        // record. Result widths must be settled here, before there is a record to compute from.
        auto constInt = [&](std::size_t i, int dflt) {
            return i < args.size() && args[i]->op == Op::Num ? static_cast<int>(args[i]->v.n) : dflt;
        };
        std::unique_ptr<Node> n;
        if (named(name, "STR")) {
            if (!need(1, 3, "NNN")) return nullptr;
            int w = 10, d = 0;
            // STR() of a plain field takes the field's width and decimals, so N 8,2 gives 8 and 2.
            // Any other number gets 10 and 0, and once a width is given the decimals default to 0.
            if (args[0]->op == Op::Field) {
                w = args[0]->len;
                d = args[0]->dec;
            }
            if (args.size() > 1) {
                w = constInt(1, 10);
                d = 0;
            }
            if (args.size() > 2) d = constInt(2, 0);
            n = make(Op::FStr, 'C', w, d);
        } else if (named(name, "UPPER") || named(name, "LOWER")) {
            if (!need(1, 1, "C")) return nullptr;
            n = make(name[0] == 'U' ? Op::FUpper : Op::FLower, 'C', args[0]->len);
        } else if (named(name, "DTOS")) {
            if (!need(1, 1, "D")) return nullptr;
            n = make(Op::FDtos, 'C', 8);
        } else if (named(name, "DTOC")) {
            if (!need(1, 1, "D")) return nullptr;
            // An empty date is enough to measure the width, so an installed hook must return its
            // full width for it too.
            n = make(Op::FDtoc, 'C', static_cast<int>(dbf::dateText("").size()));
        } else if (named(name, "SUBSTR")) {
            if (!need(2, 3, "CNN")) return nullptr;
            int start = constInt(1, 1);
            int l0 = args[0]->len;
            // Mirrors the start rule of Node::substring. In a text of width 10 a start of -3
            // becomes 8 and leaves 3 characters; a start of 4 with a count of 20 is cut to 7.
            int from = start < 0 ? l0 + start + 1 : std::max(start, 1);
            int len = args.size() > 2 ? constInt(2, l0) : l0 - from + 1;
            n = make(Op::FSubstr, 'C', std::max(0, std::min(len, l0 - from + 1)));
        } else if (named(name, "LEFT") || named(name, "RIGHT")) {
            if (!need(2, 2, "CN")) return nullptr;
            n = make(name[0] == 'L' ? Op::FLeft : Op::FRight, 'C',
                     std::max(0, std::min(constInt(1, args[0]->len), args[0]->len)));
        } else if (named(name, "TRIM") || named(name, "RTRIM")) {
            if (!need(1, 1, "C")) return nullptr;
            n = make(Op::FTrim, 'C', args[0]->len);
        } else if (named(name, "LTRIM")) {
            if (!need(1, 1, "C")) return nullptr;
            n = make(Op::FLtrim, 'C', args[0]->len);
        } else if (named(name, "ALLTRIM")) {
            if (!need(1, 1, "C")) return nullptr;
            // The trimming functions keep the argument's full width, since how much is cut differs
            // from record to record.
            n = make(Op::FAlltrim, 'C', args[0]->len);
        } else if (named(name, "VAL")) {
            if (!need(1, 1, "C")) return nullptr;
            n = make(Op::FVal, 'N', std::max(args[0]->len, 1), 0);
        } else if (named(name, "IIF") || name == "IF") {
            if (!need(3, 3, "L??")) return nullptr;
            // A node has one type, so both branches must share it; the wider one sets the width so
            // that either fits a key.
            if (args[1]->type != args[2]->type) return fail("IIF branches differ in type");
            n = make(Op::FIif, args[1]->type, std::max(args[1]->len, args[2]->len),
                     std::max(args[1]->dec, args[2]->dec));
        } else if (named(name, "DELETED")) {
            if (!need(0, 0, "")) return nullptr;
            n = make(Op::FDeleted, 'L', 1);
        } else {
            return fail("unknown function " + name + "()");
        }
        // Moved last, because the cases above still read the arguments.
        n->args = std::move(args);
        return n;
    }
};

// Defined here because Node is a complete type only in this file, and the root cannot be deleted
// without that.
Expr::~Expr() = default;

// Null with the reason in *error when the text does not compile. The text is not needed
// afterwards, but the nodes keep pointers into `fields`, which must neither move nor go away while
// the expression lives.
std::unique_ptr<Expr> Expr::compile(std::string_view text, const std::vector<FieldInfo>& fields, std::string* error) {
    Parser p(text, fields);
    auto root = p.parse(error);
    if (!root) return nullptr;
    std::unique_ptr<Expr> e(new Expr());
    e->root_ = std::move(root);
    return e;
}

char Expr::type() const { return root_->type; }
int Expr::length() const {
    switch (root_->type) {
    case 'D': return 8;
    case 'L': return 1;
    default: return root_->len;
    }
}
int Expr::decimals() const { return root_->type == 'N' ? root_->dec : 0; }
const Value& Expr::eval(const char* record) const { return root_->eval(record); }

void Expr::key(const char* record, int keyLength, int keyDecimals, std::string& out) const {
    const Value& v = root_->eval(record);
    switch (root_->type) {
    // formatNumber has already filled the exact width, so numbers skip the padding below.
    case 'N': numericKey(v.n, keyLength, keyDecimals, out); return;
    case 'L': out.assign(1, v.l ? 'T' : 'F'); break;
    default: out.assign(v.s); break;
    }
    // Keys in an index all have one length: a trimmed "AB" becomes "AB   " in a key of 5, and a
    // longer text is cut.
    out.resize(static_cast<std::size_t>(keyLength), ' ');
}

}  // namespace tamo::dbf::detail

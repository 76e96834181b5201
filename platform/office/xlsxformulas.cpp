// Formulas without a stored value: the few an import needs, computed over
// the cells of the formula's own sheet.
#include "platform/office/xlsxparts.h"

#include <functional>

namespace tamo::office {

// ---- formulas without a stored value --------------------------------------------------------------

namespace {

// The formulas an import needs, over cells of the formula's own sheet:
// numbers, cell references, + - * / with parentheses and unary signs, SUM
// over ranges, cells and expressions. Anything else (other functions, other
// sheets, texts, comparisons) is unknown, never a guess.
class FormulaCalc {
public:
    // The value of a referenced cell, and the sum of a range (column and
    // row bounds inclusive), both as the caller reads its cells.
    using CellAt = std::function<Calc(int column, long row)>;
    using SumOf = std::function<Calc(int column1, long row1, int column2, long row2)>;

    FormulaCalc(std::string_view text, CellAt cell, SumOf sum, int& depth)
        : s_(text), cell_(std::move(cell)), sum_(std::move(sum)), depth_(depth) {}

    Calc run() {
        Calc v = expr();
        skipBlanks();
        return i_ == s_.size() ? v : Calc::unknown();
    }

private:
    // Nesting beyond this (parentheses and referenced formulas together) is
    // refused rather than followed down the stack.
    static constexpr int kMaxDepth = 1000;

    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    };

    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool take(char c) {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    static Calc apply(char op, const Calc& a, const Calc& b) {
        if (a.state != Calc::State::Number) return a;
        if (b.state != Calc::State::Number) return b;
        switch (op) {
        case '+': return Calc::of(a.number + b.number);
        case '-': return Calc::of(a.number - b.number);
        case '*': return Calc::of(a.number * b.number);
        default: return b.number == 0 ? Calc::failed("#DIV/0!") : Calc::of(a.number / b.number);
        }
    }

    Calc expr() {
        Deeper deeper(depth_);
        if (depth_ > kMaxDepth) return Calc::unknown();
        Calc v = term();
        for (;;) {
            if (v.state == Calc::State::Unknown) return v;
            skipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '+' && s_[i_] != '-')) return v;
            const char op = s_[i_++];
            Calc rhs = term();
            if (rhs.state == Calc::State::Unknown) return rhs;
            v = apply(op, v, rhs);
        }
    }
    Calc term() {
        Calc v = unary();
        for (;;) {
            if (v.state == Calc::State::Unknown) return v;
            skipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '*' && s_[i_] != '/')) return v;
            const char op = s_[i_++];
            Calc rhs = unary();
            if (rhs.state == Calc::State::Unknown) return rhs;
            v = apply(op, v, rhs);
        }
    }
    Calc unary() {
        Deeper deeper(depth_);
        if (depth_ > kMaxDepth) return Calc::unknown();
        if (take('+')) return unary();
        if (take('-')) {
            Calc v = unary();
            if (v.state == Calc::State::Number) v.number = -v.number;
            return v;
        }
        return primary();
    }

    // A cell reference at the current place ("B7", "$B$7"), read when one is there.
    bool reference(int& column, long& row) {
        skipBlanks();
        std::size_t k = i_;
        if (k < s_.size() && s_[k] == '$') ++k;
        const std::size_t letters = k;
        while (k < s_.size() && std::isalpha(static_cast<unsigned char>(s_[k]))) ++k;
        const std::string col(s_.substr(letters, k - letters));
        if (k < s_.size() && s_[k] == '$') ++k;
        const std::size_t digits = k;
        while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) ++k;
        if (col.empty() || k == digits || k - digits > 7) return false;
        // A name that goes on ("A1B", "LOG10(") is no reference.
        if (k < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[k])) || s_[k] == '_' || s_[k] == '(' ||
                              s_[k] == '!' || s_[k] == '.'))
            return false;
        if (!splitCellRef(col + std::string(s_.substr(digits, k - digits)), column, row)) return false;
        i_ = k;
        return true;
    }

    // "B2:C9" or "B2" where a range may stand; false (nothing read) for anything else.
    bool range(int& c1, long& r1, int& c2, long& r2) {
        const std::size_t start = i_;
        if (!reference(c1, r1)) return false;
        c2 = c1;
        r2 = r1;
        if (take(':') && !reference(c2, r2)) {
            i_ = start;
            return false;
        }
        // Only a whole argument counts as a range: "B2+1" is an expression.
        skipBlanks();
        if (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ')') {
            i_ = start;
            return false;
        }
        if (c1 > c2) std::swap(c1, c2);
        if (r1 > r2) std::swap(r1, r2);
        return true;
    }

    Calc sum() {
        Calc total = Calc::of(0);
        if (take(')')) return total;
        do {
            int c1 = 0, c2 = 0;
            long r1 = 0, r2 = 0;
            Calc part = range(c1, r1, c2, r2) ? sum_(c1, r1, c2, r2) : expr();
            if (part.state == Calc::State::Unknown) return part;
            total = apply('+', total, part);
        } while (take(','));
        return take(')') ? total : Calc::unknown();
    }

    Calc primary() {
        skipBlanks();
        if (i_ >= s_.size()) return Calc::unknown();
        if (take('(')) {
            const Calc v = expr();
            return take(')') ? v : Calc::unknown();
        }
        const char c = s_[i_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t k = i_;
            while (k < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[k])) || s_[k] == '.')) ++k;
            if (k < s_.size() && (s_[k] == 'E' || s_[k] == 'e')) {
                std::size_t e = k + 1;
                if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
                if (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) {
                    k = e;
                    while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) ++k;
                }
            }
            const std::string number(s_.substr(i_, k - i_));
            double v = 0;
            if (neutralNumber(number, v) != number.size()) return Calc::unknown();
            i_ = k;
            return Calc::of(v);
        }
        int column = 0;
        long row = 0;
        if (reference(column, row)) return cell_(column, row);
        std::size_t k = i_;
        while (k < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[k])) || s_[k] == '.' || s_[k] == '_')) ++k;
        std::string name(s_.substr(i_, k - i_));
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name != "SUM") return Calc::unknown();
        i_ = k;
        if (!take('(')) return Calc::unknown();
        return sum();
    }

    std::string_view s_;
    std::size_t i_ = 0;
    CellAt cell_;
    SumOf sum_;
    int& depth_;
};

}  // namespace

CellValue Workbook::Impl::valueOf(pugi::xml_node c, Evaluation& ev) {
    CellValue out;
    if (!c) return out;
    const std::string t = c.attribute("t").value();
    const pugi::xml_node v = c.child("v");
    const pugi::xml_node f = c.child("f");
    // No value, or an empty one where only a number could stand (as
    // openpyxl writes formulas): the formula is all there is.
    if (f && (!v || (*v.text().get() == '\0' && (t.empty() || t == "n")))) return computed(c, f, ev);
    if (t == "inlineStr" || t == "s" || t == "str") {
        if (t == "str" && !v) return out;
        out.kind = CellValue::Kind::Text;
        out.text = textOf(c);
        return out;
    }
    if (!v) return out;
    const std::string raw = v.text().get();
    if (t == "b") {
        out.kind = CellValue::Kind::Boolean;
        out.number = raw == "1" || raw == "true" ? 1 : 0;
    } else if (t == "e") {
        out.kind = CellValue::Kind::Error;
        out.text = raw;
    } else if (t == "d") {
        // An ISO date text: kept as the text, the reader decides.
        out.kind = CellValue::Kind::Text;
        out.text = raw;
    } else {
        if (neutralNumber(raw, out.number) == 0) return out;
        out.kind = dateStyled(c) ? CellValue::Kind::Date : CellValue::Kind::Number;
    }
    return out;
}

Calc Workbook::Impl::operand(int column, long row, Evaluation& ev, bool inRange) {
    const CellValue v = valueAt(column, row, ev);
    switch (v.kind) {
    case CellValue::Kind::Empty: return Calc::of(0);
    case CellValue::Kind::Number:
    case CellValue::Kind::Date: return Calc::of(v.number);
    // A sum over cells passes over texts and truth values, as spreadsheets do.
    case CellValue::Kind::Boolean: return inRange ? Calc::of(0) : Calc::of(v.number);
    case CellValue::Kind::Text: return inRange ? Calc::of(0) : Calc::unknown();
    case CellValue::Kind::Error: return Calc::failed(v.text);
    case CellValue::Kind::Uncomputed: return Calc::unknown();
    }
    return Calc::unknown();
}

CellValue Workbook::Impl::valueAt(int column, long row, Evaluation& ev) {
    const std::pair<long, int> key{row, column};
    if (const auto it = ev.done.find(key); it != ev.done.end()) return it->second;
    if (ev.open.count(key)) return {CellValue::Kind::Uncomputed, {}, 0};
    ev.open.insert(key);
    CellValue v = valueOf(findCell(ev.sheet, columnLetters(column) + std::to_string(row)), ev);
    ev.open.erase(key);
    ev.done.emplace(key, v);
    return v;
}

Calc Workbook::Impl::rangeSum(int c1, long r1, int c2, long r2, Evaluation& ev) {
    Calc total = Calc::of(0);
    const pugi::xml_node sd = sheetData(sheetRoot(ev.sheet), false);
    if (!sd) return total;
    const auto addRow = [&](pugi::xml_node r, long row) {
        for (auto c : r.children("c")) {
            int col = 0;
            long at = 0;
            if (!splitCellRef(c.attribute("r").value(), col, at) || col < c1 || col > c2) continue;
            Calc part = operand(col, row, ev, true);
            if (part.state == Calc::State::Unknown) return part;
            if (total.state == Calc::State::Number)
                total = part.state == Calc::State::Number ? Calc::of(total.number + part.number) : part;
        }
        return Calc::of(0);
    };
    if (SheetInfo::RowIndex* index = rowIndexOf(sd)) {
        for (auto it = index->rows.lower_bound(r1); it != index->rows.end() && it->first <= r2; ++it)
            if (addRow(intoTree(*index, it), it->first).state == Calc::State::Unknown) return Calc::unknown();
    } else {
        for (auto r : sd.children("row")) {
            const long n = r.attribute("r").as_llong();
            if (n >= r1 && n <= r2 && addRow(r, n).state == Calc::State::Unknown) return Calc::unknown();
        }
    }
    return total;
}

CellValue Workbook::Impl::computed(pugi::xml_node c, pugi::xml_node f, Evaluation& ev) {
    const std::string text = f.text().get();
    CellValue out{CellValue::Kind::Uncomputed, "=" + text, 0};
    // Shared and array formulas are written once for many cells.
    if (text.empty() || f.attribute("t")) return out;
    FormulaCalc calc(
        text, [&](int column, long row) { return operand(column, row, ev, false); },
        [&](int c1, long r1, int c2, long r2) { return rangeSum(c1, r1, c2, r2, ev); }, ev.depth);
    const Calc v = calc.run();
    if (v.state == Calc::State::Unknown) return out;
    if (v.state == Calc::State::Error) return {CellValue::Kind::Error, v.error, 0};
    return {dateStyled(c) ? CellValue::Kind::Date : CellValue::Kind::Number, {}, v.number};
}

pugi::xml_node Workbook::Impl::formulaCell(int sheet, long row, int column) {
    settle(sheet, row);
    pugi::xml_node c = cellNode(rowNode(sheetData(sheetRoot(sheet), true), row, true), column, row, false);
    return c && c.child("f") ? c : pugi::xml_node();
}

void Workbook::Impl::dropFormulaResults() {
    for (const auto& [sheet, row, column] : formulas) {
        pugi::xml_node c = formulaCell(sheet, row, column);
        if (!c || !c.child("v")) continue;
        c.remove_child("v");
        c.remove_attribute("t");
        touch(sheet);
    }
}

void Workbook::Impl::storeFormulaResults() {
    // The values of an earlier save are gone: the cells they were computed
    // from may have changed since, and a formula over another one is
    // computed from that one's new value, not its old.
    dropFormulaResults();
    std::map<int, Evaluation> evaluations;
    for (const auto& [sheet, row, column] : formulas) {
        Evaluation& ev = evaluations[sheet];
        ev.sheet = sheet;
        const CellValue v = valueAt(column, row, ev);
        if (v.kind != CellValue::Kind::Number && v.kind != CellValue::Kind::Date) continue;
        pugi::xml_node c = formulaCell(sheet, row, column);
        char text[32];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, v.number);
        if (!c || ec != std::errc()) continue;
        c.append_child("v").text().set(std::string(text, end).c_str());
        touch(sheet);
    }
}

}  // namespace tamo::office

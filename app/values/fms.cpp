#include "app/values/fms.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tamo::app {

namespace fms_detail {

// Set by the error routine; cleared before each evaluation.
thread_local bool evaluationFailed = false;

struct EvaluationAbort {};

// Error routine of an evaluation: marks it failed and leaves it at once.
[[noreturn]] void FN91ERRORHANDLER() {
    evaluationFailed = true;
    throw EvaluationAbort{};
}

// Deeper nesting than any take-off formula needs; keeps junk from
// exhausting the stack.
constexpr int kMaxDepth = 200;

enum class Tok { Number, Name, Plus, Minus, Star, Slash, LParen, RParen, Comma, End, Bad };

// One parser serves two passes: the syntax pass accepts names and calls as
// well-formed operands (so that such a formula is answered with the
// forbidden-characters message, as the user expects), the evaluation pass
// computes plain arithmetic only.
class FormulaParser {
public:
    FormulaParser(std::string_view text, bool evaluate) : text_(text), evaluate_(evaluate) { next(); }

    // False when the text is not a well-formed expression.
    bool parse(double& result) {
        if (!expression(result, 0)) return false;
        return tok_ == Tok::End;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

    void next() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) {
            tok_ = Tok::End;
            return;
        }
        char c = text_[pos_];
        if (isDigit(c) || c == '.') {
            std::size_t start = pos_;
            bool digits = false;
            while (pos_ < text_.size() && isDigit(text_[pos_])) {
                ++pos_;
                digits = true;
            }
            if (pos_ < text_.size() && text_[pos_] == '.') {
                ++pos_;
                while (pos_ < text_.size() && isDigit(text_[pos_])) {
                    ++pos_;
                    digits = true;
                }
            }
            tok_ = digits ? Tok::Number : Tok::Bad;
            lexeme_ = text_.substr(start, pos_ - start);
            return;
        }
        if (isNameStart(c)) {
            std::size_t start = pos_;
            while (pos_ < text_.size() && (isNameStart(text_[pos_]) || isDigit(text_[pos_]))) ++pos_;
            tok_ = Tok::Name;
            lexeme_ = text_.substr(start, pos_ - start);
            return;
        }
        ++pos_;
        switch (c) {
        case '+': tok_ = Tok::Plus; break;
        case '-': tok_ = Tok::Minus; break;
        case '*': tok_ = Tok::Star; break;
        case '/': tok_ = Tok::Slash; break;
        case '(': tok_ = Tok::LParen; break;
        case ')': tok_ = Tok::RParen; break;
        case ',': tok_ = Tok::Comma; break;
        default: tok_ = Tok::Bad; break;
        }
    }

    double checked(double v) {
        if (evaluate_ && !std::isfinite(v)) FN91ERRORHANDLER();
        return v;
    }

    bool expression(double& out, int depth) {
        if (!term(out, depth)) return false;
        while (tok_ == Tok::Plus || tok_ == Tok::Minus) {
            bool plus = tok_ == Tok::Plus;
            next();
            double rhs = 0.0;
            if (!term(rhs, depth)) return false;
            if (evaluate_) out = checked(plus ? out + rhs : out - rhs);
        }
        return true;
    }

    bool term(double& out, int depth) {
        if (!factor(out, depth)) return false;
        while (tok_ == Tok::Star || tok_ == Tok::Slash) {
            bool times = tok_ == Tok::Star;
            next();
            double rhs = 0.0;
            if (!factor(rhs, depth)) return false;
            if (evaluate_) {
                if (!times && rhs == 0.0) FN91ERRORHANDLER();
                out = checked(times ? out * rhs : out / rhs);
            }
        }
        return true;
    }

    bool factor(double& out, int depth) {
        if (depth > kMaxDepth) return false;
        switch (tok_) {
        case Tok::Plus:
        case Tok::Minus: {
            bool minus = tok_ == Tok::Minus;
            next();
            if (!factor(out, depth + 1)) return false;
            if (minus) out = -out;
            return true;
        }
        case Tok::Number: {
            std::string digits(lexeme_);
            next();
            if (evaluate_) {
                double v = 0.0;
                auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
                if (res.ec == std::errc::result_out_of_range) {
                    // Too small reads as 0; too large cannot be a quantity.
                    std::string intPart = digits.substr(0, digits.find('.'));
                    if (intPart.find_first_not_of('0') != std::string::npos) FN91ERRORHANDLER();
                    v = 0.0;
                } else if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
                    FN91ERRORHANDLER();
                }
                out = checked(v);
            }
            return true;
        }
        case Tok::LParen: {
            next();
            if (!expression(out, depth + 1) || tok_ != Tok::RParen) return false;
            next();
            return true;
        }
        case Tok::Name: {
            next();
            if (tok_ == Tok::LParen) {
                next();
                if (tok_ != Tok::RParen) {
                    double arg = 0.0;
                    if (!expression(arg, depth + 1)) return false;
                    while (tok_ == Tok::Comma) {
                        next();
                        if (!expression(arg, depth + 1)) return false;
                    }
                    if (tok_ != Tok::RParen) return false;
                }
                next();
            }
            // Names are never given a value.
            if (evaluate_) FN91ERRORHANDLER();
            out = 0.0;
            return true;
        }
        default: return false;
        }
    }

    std::string_view text_;
    bool evaluate_;
    std::size_t pos_ = 0;
    Tok tok_ = Tok::End;
    std::string_view lexeme_;
};

}  // namespace fms_detail

bool CHECKMACRO(std::string_view text) {
    for (char c : text) {
        bool allowed = c == ' ' || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == '*' || c == '/' ||
                       c == '=' || c == '(' || c == ')';
        if (!allowed) return false;
    }
    return true;
}

bool FMS(std::string_view formula, double& value, std::string& error) {
    value = 0.0;
    std::string rest;
    rest.reserve(formula.size());
    for (char c : formula)
        if (c != '=') rest += c;
    if (rest.find_first_not_of(' ') == std::string::npos) return true;

    double ignored = 0.0;
    if (!fms_detail::FormulaParser(rest, false).parse(ignored)) {
        error = kFmsSyntaxError;
        return false;
    }
    if (!CHECKMACRO(rest)) {
        error = kFmsForbiddenChars;
        return false;
    }
    fms_detail::evaluationFailed = false;
    double result = 0.0;
    try {
        fms_detail::FormulaParser(rest, true).parse(result);
    } catch (const fms_detail::EvaluationAbort&) {
    }
    if (fms_detail::evaluationFailed || !std::isfinite(result)) {
        error = kFmsEvalError;
        return false;
    }
    value = result;
    return true;
}

}  // namespace tamo::app

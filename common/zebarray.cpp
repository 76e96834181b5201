/*
 * Implements a list of values with a 1-based cursor that moves like a table's record pointer. Most
 * methods work on the element at pos_: the positional ones first move there through GOTO and then
 * reuse CURRENT or DELETECURRENT. Position 0 means that no element is current. Reads outside the
 * list answer NIL instead of throwing, while growing past the size limit through ADD or INS
 * throws.
 */
#include "common/zebarray.h"

#include <algorithm>

#include "common/error.h"

namespace tamo::common {

namespace {
// The largest count a uint16_t holds; beyond it SIZE() and pos_ would wrap.
constexpr std::size_t kZebArrayMax = 65535;

void zebArrayCheckRoom(std::size_t size) {
    // Checked before one element is added: 65534 elements still pass and become 65535, which is
    // then full.
    if (size >= kZebArrayMax) throw tamo::Error("Array size exceeds 65535 elements", "ZEBARRAY", "ADD", 0);
}
}  // namespace

ZEBARRAY::ZEBARRAY() = default;

Value ZEBARRAY::CONTENTS(const Value& array) {
    if (array.isArray()) {
        if (array.array().size() > kZebArrayMax)
            throw tamo::Error("Array size exceeds 65535 elements", "ZEBARRAY", "CONTENTS", 0);
        items_ = array.array();
        // An empty array also gets position 1; the upper bound check in CURRENT turns that into
        // NIL.
        pos_ = 1;
        eof_ = false;
    }
    return array;
}

Value ZEBARRAY::CURRENT() const {
    if (pos_ == 0 || pos_ > items_.size()) return Value();
    return items_[pos_ - 1];
}

Value ZEBARRAY::CURRENT(const Value& value) {
    if (pos_ == 0 || pos_ > items_.size()) return Value();
    Value old = items_[pos_ - 1];
    items_[pos_ - 1] = value;
    return old;
}

ZEBARRAY& ZEBARRAY::ADD(const Value& value) {
    zebArrayCheckRoom(items_.size());
    items_.push_back(value);
    // The first element added becomes current; later additions leave the cursor where it is.
    if (pos_ == 0) pos_ = 1;
    eof_ = bof_ = false;
    return *this;
}

ZEBARRAY& ZEBARRAY::APPEND() { return ADD(Value()); }

ZEBARRAY& ZEBARRAY::INS(const Value& value, const Value& position) {
    zebArrayCheckRoom(items_.size());
    const uint16_t p0 = pos_;
    long p = position.isNumber() ? static_cast<long>(position.number()) : pos_;
    if (p < 1) p = 1;
    const long newLen = static_cast<long>(items_.size()) + 1;
    // With 3 elements, position 9 is cut to 4, which appends.
    if (p > newLen) p = newLen;
    items_.insert(items_.begin() + (p - 1), value);
    // The cursor keeps its number, not its element: at 2 in A, B, C, inserting X at 1 makes A
    // current.
    pos_ = p0 == 0 ? 1 : p0;
    return *this;
}

Value ZEBARRAY::DELETECURRENT() {
    if (items_.empty()) return Value();
    Value result = CURRENT();
    if (pos_ >= 1 && pos_ <= items_.size()) items_.erase(items_.begin() + (pos_ - 1));
    if (items_.empty()) PASTBOTTOM();
    // The following element moves up into the gap. After deleting the last of 3 the cursor falls
    // back to 2, and after deleting the sole element to 0.
    pos_ = std::min<uint16_t>(pos_, SIZE());
    eof_ = items_.empty();
    return result;
}

Value ZEBARRAY::DEL(const Value& position) {
    const uint16_t old = pos_;
    if (!position.isNil() && !GOTO(position)) return Value();
    Value result = DELETECURRENT();
    // Restores the position number from before GOTO, cut to the new size: at 2 in A, B, C,
    // deleting 1 leaves 2, which is now C.
    pos_ = std::min<uint16_t>(old, SIZE());
    return result;
}

Value ZEBARRAY::GET(const Value& position) {
    if (position.isNil()) return CURRENT();
    if (!GOTO(position)) return Value();
    return CURRENT();
}

Value ZEBARRAY::REPLACE(const Value& value, const Value& position) {
    if (!position.isNil() && !GOTO(position)) return Value();
    return CURRENT(value);
}

Value ZEBARRAY::PUT(const Value& position, const Value& value) {
    GOTO(position);
    CURRENT(value);
    return value;
}

bool ZEBARRAY::GOTO(const Value& position) {
    if (!position.isNumber()) return false;
    const double n = position.number();
    // 0 succeeds without moving, which is how DEL, GET and REPLACE take it as the current element.
    if (n == 0) {
        eof_ = false;
        return true;
    }
    // The range is tested before the cast, and the cast back refuses fractions such as 2.5. A
    // refused position leaves the cursor and flags untouched.
    if (n >= 1 && n <= items_.size() && n == static_cast<double>(static_cast<long>(n))) {
        pos_ = static_cast<uint16_t>(n);
        eof_ = false;
        return true;
    }
    return false;
}

bool ZEBARRAY::GOTOP() {
    if (!items_.empty()) {
        pos_ = 1;
        eof_ = false;
    }
    return pos_ == 1;
}

bool ZEBARRAY::GOBOTTOM() {
    pos_ = SIZE();
    eof_ = false;
    return pos_ != 0;
}

bool ZEBARRAY::SKIP(const Value& count) {
    const long n = count.isNumber() ? static_cast<long>(count.number()) : 1;
    const uint16_t t = static_cast<uint16_t>(static_cast<long>(pos_) + n);
    if (t == 0) {
        PASTTOP();
    } else if (t > items_.size()) {
        PASTBOTTOM();
    } else {
        pos_ = t;
    }
    // Judged by the target, not by pos_, which may have been pulled back: skipping 1 from 5 of 5
    // stays at 5 but answers false.
    return t >= 1 && t <= items_.size();
}

void ZEBARRAY::PASTTOP() {
    bof_ = true;
    pos_ = 1;
}

void ZEBARRAY::PASTBOTTOM() {
    eof_ = true;
    pos_ = SIZE();
}

uint16_t ZEBARRAY::SEEK(const Value& value) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Value& e = items_[i];
        if (e.isText() && value.isText()) {
            // Matches beginnings in one direction: searching "AB" finds "ABC", but searching "ABC"
            // does not find "AB".
            if (e.text().compare(0, value.text().size(), value.text()) == 0) return static_cast<uint16_t>(i + 1);
        } else if (e == value) {
            return static_cast<uint16_t>(i + 1);
        }
    }
    return 0;
}

bool ZEBARRAY::ZAP() {
    items_ = Value::Array();
    pos_ = 0;
    eof_ = bof_ = true;
    return true;
}

Value::Array ZEBARRAY::FILLUSING(const Value& array) {
    // Copied first, because CONTENTS overwrites items_.
    Value::Array old = items_;
    CONTENTS(array);
    return old;
}

ZEBARRAY ZEBARRAY::fromTexts(const std::vector<std::string>& texts) {
    ZEBARRAY a;
    for (const auto& t : texts) a.ADD(Value(t));
    return a;
}

std::vector<std::string> ZEBARRAY::texts() const {
    std::vector<std::string> r;
    // Skipped elements leave no gap, so indexes in the result can differ from positions in the
    // list.
    for (const auto& e : items_)
        if (e.isText()) r.push_back(e.text());
    return r;
}

}  // namespace tamo::common

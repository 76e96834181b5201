#pragma once
// A growable 1-based list of values with a current position and begin and
// end flags, walked like a table (go top, go bottom, skip, go to).
#include <cstdint>

#include "common/value.h"

namespace tamo::common {

class ZEBARRAY : public tamo::Object {
public:
    ZEBARRAY();  // the empty state
    std::string className() const override { return "ZEBARRAY"; }

    // The contents themselves, not a copy.
    Value::Array& CONTENTS() { return items_; }
    const Value::Array& CONTENTS() const { return items_; }
    // Replaces the contents (position 1, end flag cleared); a value that is
    // not an array changes nothing. Answers the value given.
    Value CONTENTS(const Value& array);

    // The element at the current position; NIL when empty.
    Value CURRENT() const;
    // Replaces the current element; answers the element replaced (NIL when empty).
    Value CURRENT(const Value& value);

    uint16_t POS() const { return pos_; }
    uint16_t SIZE() const { return static_cast<uint16_t>(items_.size()); }
    uint16_t LEN() const { return SIZE(); }
    // EOF is a macro of the C library, hence the underscore.
    bool EOF_() const { return eof_; }
    bool BOF() const { return bof_; }
    bool EMPTY() const { return items_.empty(); }

    ZEBARRAY& ADD(const Value& value);
    ZEBARRAY& APPEND();
    // Position NIL: the current one; below 1: 1; beyond the end: appends.
    ZEBARRAY& INS(const Value& value, const Value& position = Value());
    ZEBARRAY& INSERT(const Value& value, const Value& position = Value()) { return INS(value, position); }

    Value DELETECURRENT();
    // Position NIL or 0: the current element. An invalid position removes nothing.
    Value DEL(const Value& position = Value());
    Value DELETE(const Value& position = Value()) { return DEL(position); }
    Value GET(const Value& position = Value());
    Value REPLACE(const Value& value, const Value& position = Value());
    // Note the argument order, the reverse of REPLACE.
    Value PUT(const Value& position, const Value& value);

    bool GOTO(const Value& position);
    bool GOTOP();
    bool GOBOTTOM();
    // A count that is not a number moves by 1.
    bool SKIP(const Value& count = Value(1));
    bool SKIPNEXT() { return SKIP(1); }
    bool SKIPPREVIOUS() { return SKIP(-1); }
    void PASTTOP();
    void PASTBOTTOM();

    // Position of the first equal element, 0 when none. A text element whose
    // beginning equals the searched text counts as equal.
    uint16_t SEEK(const Value& value) const;
    uint16_t SCAN(const Value& value) const { return SEEK(value); }

    bool ZAP();
    bool CLEAR() { return ZAP(); }
    // As writing CONTENTS; answers the contents replaced.
    Value::Array FILLUSING(const Value& array);

    // Plain C++ helpers for callers that hold texts.
    static ZEBARRAY fromTexts(const std::vector<std::string>& texts);
    std::vector<std::string> texts() const;  // the text elements, others skipped

private:
    Value::Array items_;
    uint16_t pos_ = 0;
    bool eof_ = true;
    bool bof_ = true;
};

}  // namespace tamo::common

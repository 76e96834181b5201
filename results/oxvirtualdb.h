#pragma once
// A table in memory that stands in for a bill-of-materials table while the
// take-off runs the readers: first record, skip, end test, seek by key,
// append, field read and write by name. No file, no index, no deleting, no
// locking.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boards/oxattribs.h"
#include "common/value.h"

namespace tamo::results {

class OXVIRTUALDBFIELD {
public:
    std::string _XCFIELDNAME;
    Value _XUVALUE;
};

class OXVIRTUALDBREC {
public:
    std::vector<OXVIRTUALDBFIELD> _XAFIELDS;

    // 1-based, 0 when none; the name is compared as given.
    int GETFIELDINDEX(const std::string& name) const;
    Value FIELDGET(const std::string& name) const;
    bool FIELDPUT(const std::string& name, const Value& value);
    Value NOIVARGET(const std::string& name) const { return FIELDGET(name); }
    bool NOIVARPUT(const std::string& name, const Value& value) { return FIELDPUT(name, value); }
};

class OXVIRTUALDB : public boards::STKLTABLE {
public:
    using KeyExpression = std::function<std::string(const OXVIRTUALDBREC&)>;
    using FieldList = std::vector<std::pair<std::string, Value>>;

    OXVIRTUALDB(std::vector<KeyExpression> keys, FieldList fields);

    int RECCOUNT() const { return static_cast<int>(records_.size()); }
    long RECNO() const { return recNo_; }
    bool GOTOP();
    // No bound check: the record number may leave the table either way.
    bool SKIP(long count = 1);
    // EOF is taken by the C library.
    bool EOF_() const { return recNo_ > RECCOUNT(); }
    bool SEEK(const std::string& key) override;
    bool FOUND() const override { return found_; }
    bool APPEND() override;
    Value FIELDGET(const std::string& name) const;
    bool FIELDPUT(const std::string& name, const Value& value);
    // Property access: nothing is read or written without a valid record.
    Value NOIVARGET(const std::string& name) const;
    bool NOIVARPUT(const std::string& name, const Value& value);
    bool BADRECNO() const { return recNo_ <= 0 || recNo_ > RECCOUNT(); }

    // As the bill-of-materials readers see it.
    std::string KEY(const std::string& sortNr, const std::string& material, const std::string& pcode,
                    const std::string& design) const override;
    std::string GETTEXT(const std::string& field) override { return NOIVARGET(field).textOr(); }
    bool PUTTEXT(const std::string& field, const std::string& value) override { return NOIVARPUT(field, Value(value)); }
    double GETNUM(const std::string& field) override { return NOIVARGET(field).numberOr(); }
    bool PUTNUM(const std::string& field, double value) override { return NOIVARPUT(field, Value(value)); }

private:
    std::vector<std::unique_ptr<OXVIRTUALDBREC>> records_;
    long recNo_ = -1;
    bool found_ = false;
    FieldList fields_;
    std::vector<KeyExpression> keys_;
    int activeKey_ = 1;
};

// The take-off's tables: board and quantity-file material keyed like the
// bill of materials on disk; laying-system material with the building item
// after it, as the object database reader seeks.
std::unique_ptr<OXVIRTUALDB> makeBoardTable();
std::unique_ptr<OXVIRTUALDB> makeQuantityFileTable();
std::unique_ptr<OXVIRTUALDB> makeLayingSystemTable();

}  // namespace tamo::results

/*
 * Keeps records in memory behind a 1-based current record number that the field reads and writes
 * follow. A record is a growing list of named values, so a column exists in it once something has
 * been written under that name. Seeking runs a key function over the records in the order they
 * were appended. The factories at the end pair such a key function with the fields a new record
 * starts with. An appended record becomes the current one, and its key fields have to be written
 * before a seek can find it by them.
 */
#include "results/oxvirtualdb.h"

#include "common/strings.h"
#include "results/oxstkl.h"

namespace tamo::results {

int OXVIRTUALDBREC::GETFIELDINDEX(const std::string& name) const {
    for (std::size_t i = 0; i < _XAFIELDS.size(); ++i)
        if (_XAFIELDS[i]._XCFIELDNAME == name) return static_cast<int>(i) + 1;
    return 0;
}

Value OXVIRTUALDBREC::FIELDGET(const std::string& name) const {
    // FIELDPUT stores names in upper case, so "menge" and "MENGE" reach the same field.
    const int n = GETFIELDINDEX(common::upperAscii(name));
    return n ? _XAFIELDS[static_cast<std::size_t>(n - 1)]._XUVALUE : Value();
}

bool OXVIRTUALDBREC::FIELDPUT(const std::string& name, const Value& value) {
    const std::string upper = common::upperAscii(name);
    int n = GETFIELDINDEX(upper);
    if (!n) {
        // Writing an unknown name adds the field. In a record with two fields n becomes 3 and the
        // value goes to position 2.
        _XAFIELDS.push_back({upper, {}});
        n = static_cast<int>(_XAFIELDS.size());
    }
    _XAFIELDS[static_cast<std::size_t>(n - 1)]._XUVALUE = value;
    return true;
}

OXVIRTUALDB::OXVIRTUALDB(std::vector<KeyExpression> keys, FieldList fields)
    : fields_(std::move(fields)), keys_(std::move(keys)) {}

bool OXVIRTUALDB::GOTOP() {
    // Set even when the table is empty; EOF_ then holds because 1 > 0, so a loop must test the end
    // and not this result.
    recNo_ = 1;
    return true;
}

bool OXVIRTUALDB::SKIP(long count) {
    recNo_ += count;
    return true;
}

bool OXVIRTUALDB::SEEK(const std::string& key) {
    // Cleared first, so that FOUND cannot report an earlier hit after a failed seek.
    found_ = false;
    if (activeKey_ < 1 || activeKey_ > static_cast<int>(keys_.size())) return false;
    const KeyExpression& expr = keys_[static_cast<std::size_t>(activeKey_ - 1)];
    // The key is taken from the fields as they are now, so a record whose key
    // fields changed is found under its new key.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (expr(*records_[i]) == key) {
            recNo_ = static_cast<long>(i) + 1;
            found_ = true;
            return true;
        }
    // A miss leaves the record number alone, and field access still reaches the record that was
    // current before.
    return false;
}

bool OXVIRTUALDB::APPEND() {
    auto rec = std::make_unique<OXVIRTUALDBREC>();
    for (const auto& [name, value] : fields_) rec->FIELDPUT(name, value);
    records_.push_back(std::move(rec));
    recNo_ = RECCOUNT();
    return true;
}

Value OXVIRTUALDB::FIELDGET(const std::string& name) const {
    // The record number starts at -1, so reads give an empty value until a record is appended or
    // moved to.
    if (BADRECNO()) return {};
    return records_[static_cast<std::size_t>(recNo_ - 1)]->FIELDGET(name);
}

bool OXVIRTUALDB::FIELDPUT(const std::string& name, const Value& value) {
    if (BADRECNO()) return false;
    return records_[static_cast<std::size_t>(recNo_ - 1)]->FIELDPUT(name, value);
}

Value OXVIRTUALDB::NOIVARGET(const std::string& name) const {
    if (BADRECNO()) return {};
    return FIELDGET(name);
}

bool OXVIRTUALDB::NOIVARPUT(const std::string& name, const Value& value) {
    if (BADRECNO()) return false;
    return FIELDPUT(name, value);
}

std::string OXVIRTUALDB::KEY(const std::string& sortNr, const std::string& material, const std::string& pcode,
                             const std::string& design) const {
    // The same function builds the records' keys in vdbStklKey; both must put the key together
    // alike or SEEK finds nothing.
    return stklKey(sortNr, material, pcode, design);
}

// The readers seek with the one bill-of-materials key (and the building item
// after it for laying systems), so equal material of a drawing or a board
// group is summed in one record and the quotient rule sees the sum.
namespace {

std::string vdbStklKey(const OXVIRTUALDBREC& r) {
    return stklKey(r.FIELDGET("SORTNR").textOr(), r.FIELDGET("MATERIAL").textOr(), r.FIELDGET("PCODE").textOr(),
                   r.FIELDGET("AUSF").textOr());
}

}  // namespace

std::unique_ptr<OXVIRTUALDB> makeBoardTable() {
    return std::make_unique<OXVIRTUALDB>(std::vector<OXVIRTUALDB::KeyExpression>{vdbStklKey},
                                         OXVIRTUALDB::FieldList{{"MENGE", Value(0.0)}, {"PCODE", Value("")}});
}

std::unique_ptr<OXVIRTUALDB> makeQuantityFileTable() {
    return std::make_unique<OXVIRTUALDB>(
        std::vector<OXVIRTUALDB::KeyExpression>{vdbStklKey},
        OXVIRTUALDB::FieldList{{"MENGE", Value(0.0)}, {"PCODE", Value("")}, {"OBOZ1", Value("")}});
}

std::unique_ptr<OXVIRTUALDB> makeLayingSystemTable() {
    return std::make_unique<OXVIRTUALDB>(
        std::vector<OXVIRTUALDB::KeyExpression>{
            [](const OXVIRTUALDBREC& r) { return vdbStklKey(r) + r.FIELDGET("OBOZ1").textOr(); }},
        OXVIRTUALDB::FieldList{{"MENGE", Value(0.0)}, {"PCODE", Value("")}, {"OBOZ1", Value("")}});
}

}  // namespace tamo::results

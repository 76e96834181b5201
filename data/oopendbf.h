#pragma once
// The thin layer through which the program opens, locks, writes and closes
// its tables: retry prompts for missing or locked tables and records.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/value.h"
#include "platform/dbf/dbf.h"

namespace tamo::data {

// A field named or given by its 1-based position.
using FieldRef = std::variant<std::string, int>;

class OXDBSERVER : public dbf::Table {
public:
    OXDBSERVER() = default;

    // Appends a record when asked, locks the current record once (no prompt)
    // and writes the pairs in order; false and nothing written when the lock fails.
    bool PUTDATA(const std::vector<std::pair<FieldRef, Value>>& pairs, bool append);
    // Locks the current record, asking to retry while another workstation holds it.
    bool LOCKREC(const std::string& recordText = {}, bool silent = false);
    // Locks (with the prompt) and deletes the current record.
    bool DELETEWITHLOCK();
    // Writes a value into a field, converted to the field's type.
    bool FIELDPUT(const FieldRef& field, const Value& value);
    // The value of a field in its own type (C/M text, N number, L logical, D date).
    Value FIELDGET(const FieldRef& field);

    int fieldPosOf(const FieldRef& field) const;
};

using OXDBSERVERPTR = std::unique_ptr<OXDBSERVER>;

// A pair {index file, key expression} of OPENDBSHARED.
using IndexSpec = std::pair<std::string, std::string>;

// Opens a table (with one index file unless `index` is blank). Keeps asking
// to retry while the table is missing, cannot be opened or its index is
// missing; silent gives up at once. On false `out` is left as it was.
bool OOPEN_DBF(const std::string& table, const std::string& index, bool shared, OXDBSERVERPTR& out,
               bool silent = false);

// Opens a table with its indexes, rebuilding every index (after a pack when
// asked) in an exclusive open when any one of them is missing.
bool OPENDBSHARED(const std::string& table, const std::vector<IndexSpec>& indexes, bool pack,
                  OXDBSERVERPTR& out, bool exclusive = false);

bool CLOSEDB(OXDBSERVER* table);
// Record count of a table (deleted records included), -1 when it cannot be opened.
int EMPTYDB(const std::string& table);
// True when the folder does not accept a test file.
bool CHECK_DIR_READONLY(const std::string& dir, bool quiet);

}  // namespace tamo::data

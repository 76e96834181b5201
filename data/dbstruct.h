#pragma once
// Table structure upgrades and whole-record helpers: owners state the fields
// they need and CHECKDBFSTRUCTURE brings an older table up to them; records
// move between tables as arrays of {value, field name} pairs.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::data {

// {value, field name} per field, then {record number, "__RECNO"}.
using RecordArray = std::vector<std::pair<Value, std::string>>;

// Replaces the table (when it exists) by a new empty one of this structure;
// false when the new table could not be created.
bool CREATEDBF(const std::string& table, const dbf::Structure& structure);

// Brings the table up to the wanted fields: missing ones are appended (MATLINK
// goes to position 25), shorter ones widened, a text field wanted as memo
// becomes a memo. A field is never narrowed. 1 rebuilt, 0 nothing to do, -1
// the table could not be opened or held exclusively (it is then unchanged).
// A rebuilt table keeps its code page.
int CHECKDBFSTRUCTURE(const std::string& table, const dbf::Structure& wanted);

// The structure CHECKDBFSTRUCTURE would build from `current`; `changed` tells
// whether a rebuild is due.
dbf::Structure upgradedStructure(const dbf::Structure& current, const dbf::Structure& wanted, bool& changed);

// The current record's fields first..last (0 = the last field), then the record number.
RecordArray DBF2ARRAY(app::OXDBSERVER& table, int first = 1, int last = 0);
// Writes the pairs into the current record by field name (the caller locks it);
// names the table lacks are skipped. False when a value could not be written.
bool ARRAY2DBF(app::OXDBSERVER& table, const RecordArray& record, int first = 1, int last = 0);
// The value under exactly this field name; no value at all when there is none.
Value GETARRAYFIELDVAL(const RecordArray& record, const std::string& field);
bool SETARRAYFIELDVAL(RecordArray& record, const std::string& field, const Value& value);

// How a line of a text file fills a record.
enum class SdfLayout {
    FirstField,  // the whole line into the first field
    FixedWidth,  // the line cut into the fields by their widths, in field order
};

// Appends one record per line of the text file. The lines are read in the
// given code page; without one, as cp1252 or, while the engine works in OEM,
// cp850. False (nothing appended) when the file cannot be read; false too
// when a line could not be written (the lines before it stay).
bool APPENDSIMPLESDF(app::OXDBSERVER& table, const std::string& textFile,
                     std::optional<cp::CodePage> page = std::nullopt, SdfLayout layout = SdfLayout::FirstField);

}  // namespace tamo::data

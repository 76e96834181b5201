#pragma once
// Rebuilding a table with a new structure without ever leaving it half
// written: the new table is built under a temporary name beside the old one
// while the old one stays held exclusively, then the names are swapped. The
// old pair is kept under a backup name until both new files are in place, so
// an interrupted swap is found and undone the next time the table is opened
// (app/storage/rebuildrecovery.h).
#include <functional>
#include <string>

#include "app/storage/rebuildrecovery.h"
#include "platform/dbf/dbf.h"

namespace tamo::app {

class OXDBSERVER;

// Writes the fields of the current record of `from` into the freshly
// appended record of `to`; false from it keeps the old table as it was.
using RowCopy = std::function<bool(OXDBSERVER& from, OXDBSERVER& to)>;

// Rebuilds `held` (open exclusively, no index attached) with `structure`:
// every record not marked deleted is passed to `copy` in physical order. On
// success the new table replaces the old one; on failure the old one stays as
// it was. `held` is closed in both cases. An engine error while copying is
// raised after the temporary files are gone; a write that fails (a full disk,
// an I/O error) answers false. The new table keeps the held
// table's code page, so that texts another page lacks (the euro sign in the
// OEM page) stay as they were.
[[nodiscard]] bool rebuildTable(OXDBSERVER& held, const dbf::Structure& structure, const RowCopy& copy);

// The same with the rows taken from memory: `write` fills row `index` of the
// new table (freshly appended); false from it keeps the old table as it was.
using RowWriter = std::function<bool(std::size_t index, OXDBSERVER& to)>;
[[nodiscard]] bool rebuildTableFromRows(OXDBSERVER& held, const dbf::Structure& structure, std::size_t rows,
                                        const RowWriter& write);

// Copies by field name; blank fields stay blank, a text going into a memo
// loses its trailing blanks. False when a value did not fit its new field.
bool copyRowByName(OXDBSERVER& from, OXDBSERVER& to);

}  // namespace tamo::app

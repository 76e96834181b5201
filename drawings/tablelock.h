#pragma once
// A lock on a whole shared table for one short step that must not overlap
// with the same step on another workstation (taking a number and writing
// its row). Another workstation holds it only for such a step, so it is
// waited for quietly for a moment before the user is asked to retry.
#include <string>

#include "app/tables/oopendbf.h"

namespace tamo::drawings {

// False when the user declines to retry.
[[nodiscard]] bool lockTableWaiting(app::OXDBSERVER& db);
// The current record (`recordText` names it in the prompt), then the whole
// table, as one save that changes that record needs them. While another
// workstation holds the record the user is asked at once, as LOCKREC does;
// while the table cannot be had the record is let go before the next try, so
// that two workstations changing two records never each keep a record the
// other's table lock waits for. False when the user declines to retry.
[[nodiscard]] bool lockRecordAndTableWaiting(app::OXDBSERVER& db, const std::string& recordText);

}  // namespace tamo::drawings

#pragma once
// Applying the global marking to the quantity records: every record whose
// first ordering term and whose position are both chosen is marked,
// unmarked or deleted.
#include <array>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::editions {

// A position key: OZ, LB_UB, UPOS.
using RVNAVPOSKEY = std::array<std::string, 3>;
// Runs on the table's current record; FALSE when its write failed.
using RVNAVMARKFUNC = std::function<bool(app::OXDBSERVER&)>;

// Walks the table from its first record in its current order under a
// progress window with the caption, running the visitor on each record, and
// goes back to the record it stood on. FALSE when a visit failed or the
// writes could not be committed; the walk still runs to the end.
bool ENUMRVNAVRECORDS(app::OXDBSERVER& table, const std::string& caption, QWidget* progressOwner,
                      const std::function<bool(app::OXDBSERVER&)>& visit);

// The callback runs on each record whose trimmed OBOZ1 is one of the
// ordering-term OZs and whose OZ, LB_UB and UPOS are one of the position keys.
bool ENUMRVNAVMARK(app::OXDBSERVER& table, const std::string& caption, const std::vector<std::string>& termOzs,
                   const std::vector<RVNAVPOSKEY>& positions, const RVNAVMARKFUNC& callback,
                   QWidget* progressOwner = nullptr);

// MENGE2 := MENGE.
bool ENUMRVNAVMARKFUNCMARK(app::OXDBSERVER& table);
// MENGE2 := 0.
bool ENUMRVNAVMARKFUNCUNMARK(app::OXDBSERVER& table);
// Deletes the current record.
bool ENUMRVNAVMARKFUNCDELETE(app::OXDBSERVER& table);

}  // namespace tamo::editions

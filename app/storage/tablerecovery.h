#pragma once
// The one entry to the recoveries of cut-off changes, for whoever opens a
// table or a folder of tables: a change of several tables of a folder
// (app/storage/tableset.h) is undone as a whole first, then an interrupted
// rebuild of the table itself (app/storage/rebuildrecovery.h).
#include <string>

namespace tamo::app {

// Before a table is opened: finishes a change of several tables that was cut
// off in its folder, then an interrupted rebuild of the table.
void recoverTable(const std::string& table);

// When a folder of tables comes into use (a project opened): finishes a
// cut-off change of several of its tables and sweeps what cut-off changes
// and rebuilds left in it.
void recoverFolder(const std::string& folder);

}  // namespace tamo::app

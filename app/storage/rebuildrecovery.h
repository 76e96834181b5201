#pragma once
// What a rebuild of a table (app/tables/tablerebuild.h) leaves beside the
// table while it runs, and the undoing of a rebuild that was cut off: the new
// table is built under a temporary name, the old one is kept under a backup
// name until the new pair is in place. Plain files only, below every opener
// of tables, so that the recovery can run before any table is opened.
#include <string>

namespace tamo::app {

// Undoes an interrupted rebuild of the table (restores the backup pair) and
// removes left-over temporary files. Does nothing while a rebuild of the
// table is running in any process. Openers call it through recoverTable
// (app/storage/tablerecovery.h), which first finishes a change of several
// tables of the folder.
void recoverInterruptedRebuild(const std::string& table);

// The temporary and backup names beside a table (for tests).
std::string rebuildNewName(const std::string& table);
std::string rebuildBackupName(const std::string& table);
// The memo file name that belongs to a table file name.
std::string memoNameFor(const std::string& table);

// The file steps the rebuild and its undoing share.
namespace rebuildfiles {
bool exists(const std::string& path);
void removeRegularFile(const std::string& path);
// Removes a left-over file unless some process still has it open.
void removeStale(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);
}  // namespace rebuildfiles

}  // namespace tamo::app

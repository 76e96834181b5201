#pragma once
// A change of several tables of one folder that must happen as one unit (a
// revision replaced by an import, the OZ mask rewritten in every revision,
// a register row with its history row). Before the first write, every file
// the change may touch is copied beside it and a marker listing them is put
// in the folder; the change then writes as it always did. Taking the marker
// away is the moment the change counts as done. Whoever finds a marker that
// no running change holds (the next start, the next opening of a table of
// the folder) undoes the change, so a change cut off at any moment leaves
// the tables wholly old or wholly new.
// A revision's tables are held exclusively while they change, so no other
// handle reads them and renaming a copy back is enough. A table every
// workstation keeps open (a register, the revision list) is written by
// other workstations too, also after the change was cut off and before
// anyone undoes it. Such a change names the handles it writes through:
// every record they write is first kept in a journal beside the tables
// (its number, the bytes before and the bytes written, on disk before the
// record goes out). Undoing takes the whole table lock and then
//  - puts the kept bytes of table, memo and indexes back into the same
//    files when the table holds exactly what the change left in it (nobody
//    else wrote since); the index update counter moves on, never back, so
//    every handle open elsewhere reads the index anew;
//  - otherwise undoes record by record through the table's indexes: a
//    record goes back to its old bytes only where it still holds what the
//    change wrote, and a record the change added is blanked and marked
//    deleted only where it is still the change's. Whatever another
//    workstation wrote stays and wins.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"

namespace tamo::app {

struct TableSetJournal;

class TableSetChange {
public:
    TableSetChange() = default;
    // A change neither committed nor rolled back is rolled back.
    ~TableSetChange();
    TableSetChange(const TableSetChange&) = delete;
    TableSetChange& operator=(const TableSetChange&) = delete;

    // Keeps the present state of `files` (names in `folder`, missing ones
    // noted as missing) and of every file whose name starts with one of
    // `prefixes` (case ignored), then arms the marker. False when a copy
    // cannot be made or another change of the folder is running; nothing
    // has changed then.
    // `shared` are the handles, open shared, through which the change
    // writes tables other workstations keep open (their memo and index
    // files go with them): each record they write is journaled first, and
    // the tables are undone in place as described above. The handles must
    // stay open until the change ends.
    // `sharedFiles` are such tables (names in `folder`; their memo files go
    // with them) that the change writes through handles the program's table
    // opener gives out while it runs: each of those is journaled the same way.
    [[nodiscard]] bool begin(const std::string& folder, const std::vector<std::string>& files,
                             const std::vector<std::string>& prefixes = {}, const std::vector<dbf::Table*>& shared = {},
                             const std::vector<std::string>& sharedFiles = {});
    // Keeps the present state of more files (a change that learns late
    // which files it writes, such as the number of a revision it adds).
    [[nodiscard]] bool extend(const std::vector<std::string>& files, const std::vector<std::string>& prefixes = {});
    // The change is done: the marker goes, then the copies. False when the
    // marker cannot be taken away (the change is rolled back then).
    [[nodiscard]] bool commit();
    // Puts every kept file back and removes what the change added; the
    // shared handles' locks end. A shared table whose lock cannot be had
    // leaves the marker for the next recovery, which finishes the undoing.
    void rollback();
    bool active() const { return active_; }

    struct SharedTable {
        std::string table, memo;  // names in the folder; memo empty without one
        std::vector<std::string> indexes;
    };

private:
    void detach();

    std::string folder_;
    std::vector<std::string> kept_, missing_, prefixes_, inPlace_;
    std::vector<SharedTable> shared_;
    std::vector<dbf::Table*> handles_;
    std::shared_ptr<TableSetJournal> journal_;
    fs::FileInUse hold_;
    bool active_ = false;
};

// The change this process runs in `folder`, null when none: a write that
// would be a unit of its own joins it (extend) instead, since the folder's
// marker refuses a second one while it runs.
TableSetChange* runningTableSetChange(const std::string& folder);

// Journals a handle the program's table opener just opened, when it is on a
// table a running change of this process named in `sharedFiles`.
void attachTableSetJournal(dbf::Table& table);

// Finishes what a cut-off change left in the folder: a marker no change
// holds is rolled back; left-over copies, temporary tables of a rebuild and
// temporary files of a process that is gone are removed. Cheap when the
// folder has no marker and `sweep` is false.
void recoverTableSets(const std::string& folder, bool sweep = true);

// After a recovery: whether a change cut off in `folder` is still not undone
// and names `file` (its name in the folder), so that the file holds the dead
// change's bytes. Why it could not be undone: a shared table of it is locked
// on another workstation longer than the recovery waits, or the folder takes
// no writes (a read-only mount).
enum class TableSetLeft { None, LockedElsewhere, FolderReadOnly };
TableSetLeft tableSetLeftUndone(const std::string& folder, const std::string& file);

// The marker's, the journal's and a kept copy's names (for tests).
std::string tableSetMarker(const std::string& folder);
std::string tableSetJournal(const std::string& folder);
std::string tableSetCopyName(const std::string& file);

}  // namespace tamo::app

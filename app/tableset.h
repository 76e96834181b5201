#pragma once
// A change of several tables of one folder that must happen as one unit (a
// revision replaced by an import, the OZ mask rewritten in every revision,
// a register row with its history row). Before the first write, every file
// the change may touch is copied beside it and a marker listing them is put
// in the folder; the change then writes as it always did. Taking the marker
// away is the moment the change counts as done. Whoever finds a marker that
// no running change holds (the next start, the next opening of a table of
// the folder) puts the copies back, so a change cut off at any moment leaves
// the tables wholly old or wholly new.
// A revision's tables are held exclusively while they change, so no other
// handle reads them and renaming a copy back is enough. A table every
// workstation keeps open (a register, the revision list) must get its old
// bytes written back into the same file instead: a handle on a file renamed
// away would go on reading and writing a file no longer in the folder.
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace tamo::app {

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
    // Files in `inPlace` are tables other handles keep open while the
    // change runs (shared tables of several workstations): they are put
    // back by writing the kept bytes into them, not by renaming the copy
    // over them, which would leave those handles on the replaced file. The
    // change must hold them locked against other writers until it ends.
    [[nodiscard]] bool begin(const std::string& folder, const std::vector<std::string>& files,
                             const std::vector<std::string>& prefixes = {},
                             const std::vector<std::string>& inPlace = {});
    // Keeps the present state of more files (a change that learns late
    // which files it writes, such as the number of a revision it adds).
    [[nodiscard]] bool extend(const std::vector<std::string>& files, const std::vector<std::string>& prefixes = {});
    // The change is done: the marker goes, then the copies. False when the
    // marker cannot be taken away (the change is rolled back then).
    [[nodiscard]] bool commit();
    // Puts every kept file back and removes what the change added.
    void rollback();
    bool active() const { return active_; }

private:
    std::string folder_;
    std::vector<std::string> kept_, missing_, prefixes_, inPlace_;
    fs::FileInUse hold_;
    bool active_ = false;
};

// Finishes what a cut-off change left in the folder: a marker no change
// holds is rolled back; left-over copies, temporary tables of a rebuild and
// temporary files of a process that is gone are removed. Cheap when the
// folder has no marker and `sweep` is false.
void recoverTableSets(const std::string& folder, bool sweep = true);

// The marker's and a kept copy's names (for tests).
std::string tableSetMarker(const std::string& folder);
std::string tableSetCopyName(const std::string& file);

}  // namespace tamo::app

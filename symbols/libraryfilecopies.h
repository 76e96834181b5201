#pragma once
// Files written into a library folder as one with the tables that name them:
// each copy is written aside and renamed over its target, and what it
// replaces is kept under a second name (a hard link, which needs no room)
// until the step that writes them ends: `keep` once its tables are
// committed, `undo` (or the end of the object) when the step fails, which
// puts the old files back and takes the new ones away.
#include <string>
#include <vector>

namespace tamo::symbols {

class LibraryFileCopies {
public:
    LibraryFileCopies() = default;
    LibraryFileCopies(const LibraryFileCopies&) = delete;
    LibraryFileCopies& operator=(const LibraryFileCopies&) = delete;
    ~LibraryFileCopies() { undo(); }

    // Copies `source` over `target`. False when the copy fails (a full
    // disk), the target as it was and the failure noted.
    [[nodiscard]] bool copy(const std::string& source, const std::string& target);
    // Keeps what `target` holds now, for a writer of its own to replace it;
    // false (the failure noted) when it cannot be kept.
    [[nodiscard]] bool replacing(const std::string& target);
    void keep();
    void undo();

private:
    struct Kept {
        std::string target, kept;  // kept: the old file's second name, empty when there was none
    };
    std::vector<Kept> done_;
};

}  // namespace tamo::symbols

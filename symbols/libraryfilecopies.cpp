/*
 * Replaces files so that a failed step can be taken back. Both copying and announcing a
 * replacement first record the target in one list, and that list is what keeping or undoing works
 * through and then empties.
 */
#include "symbols/libraryfilecopies.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/fileutil.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::symbols {

namespace stdfs = std::filesystem;

bool LibraryFileCopies::replacing(const std::string& target) {
    // A target already recorded must not be linked again: its second name has to stay the file
    // from before the step, not the first copy.
    if (std::any_of(done_.begin(), done_.end(), [&](const Kept& k) { return fs::equalPaths(k.target, target); }))
        return true;
    std::error_code ec;
    const stdfs::path to(target);
    std::string kept;
    if (stdfs::exists(to, ec)) {
        // "lib/a.sld" is kept as "lib/.a.sld.kept": the same folder, since a hard link cannot
        // cross file systems.
        kept = (to.parent_path() / ("." + to.filename().string() + ".kept")).string();
        // A leftover of that name would make the link fail.
        stdfs::remove(kept, ec);
        if (::link(target.c_str(), kept.c_str()) != 0) {
            fs::noteWriteFailure(target, errno);
            return false;
        }
    }
    done_.push_back({target, kept});
    return true;
}

bool LibraryFileCopies::copy(const std::string& source, const std::string& target) {
    std::error_code ec;
    stdfs::create_directories(stdfs::path(target).parent_path(), ec);
    if (!replacing(target)) return false;
    fs::clearWriteFailure();
    return common::COPYFILE32(source, target, false);
}

void LibraryFileCopies::keep() {
    std::error_code ec;
    for (const auto& k : done_)
        if (!k.kept.empty()) stdfs::remove(k.kept, ec);
    done_.clear();
}

void LibraryFileCopies::undo() {
    std::error_code ec;
    for (auto k = done_.rbegin(); k != done_.rend(); ++k) {
        if (k->kept.empty()) {
            stdfs::remove(k->target, ec);
            continue;
        }
        // Where the target is still the old file, the rename does nothing
        // (both names lead to one file): the second name goes then.
        stdfs::rename(k->kept, k->target, ec);
        stdfs::remove(k->kept, ec);
    }
    done_.clear();
}

}  // namespace tamo::symbols

#include "app/storage/rebuildrecovery.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/fs/fs.h"

namespace tamo::app {

namespace rebuildfiles {

namespace stdfs = std::filesystem;

bool exists(const std::string& p) {
    std::error_code ec;
    return stdfs::is_regular_file(p, ec);
}

void removeRegularFile(const std::string& p) {
    std::error_code ec;
    if (stdfs::is_regular_file(stdfs::symlink_status(p, ec))) stdfs::remove(p, ec);
}

// Removes a left-over file unless some process still has it open.
void removeStale(const std::string& p) {
    if (exists(p) && !fs::isFileInUse(p)) removeRegularFile(p);
}

bool renameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace rebuildfiles

namespace {

namespace stdfs = std::filesystem;

std::string sibling(const std::string& table, const char* tag) {
    const std::string ext = fs::extensionOf(table);
    return table.substr(0, table.size() - ext.size()) + tag + ext;
}

// True when the table file's header declares a memo field.
bool headerHasMemo(const std::string& table) {
    std::ifstream in(table, std::ios::binary);
    unsigned char head[32];
    if (!in.read(reinterpret_cast<char*>(head), 32)) return false;
    for (;;) {
        unsigned char desc[32];
        if (!in.read(reinterpret_cast<char*>(desc), 1) || desc[0] == 0x0D) return false;
        if (!in.read(reinterpret_cast<char*>(desc) + 1, 31)) return false;
        if (desc[11] == 'M') return true;
    }
}

}  // namespace

std::string rebuildNewName(const std::string& table) { return sibling(table, "~new"); }
std::string rebuildBackupName(const std::string& table) { return sibling(table, "~old"); }

std::string memoNameFor(const std::string& table) {
    const std::string ext = fs::extensionOf(table);
    const bool lower = ext.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos &&
                       ext.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    return table.substr(0, table.size() - ext.size()) + (lower ? ".dbt" : ".DBT");
}

void recoverInterruptedRebuild(const std::string& tableIn) {
    // Run before every open (app/storage/tablerecovery.h): plain checks of the
    // exact names (they are made from the table's own spelling) unless the
    // table itself is missing.
    std::string table = fs::resolvePath(fs::normalizeSeparators(tableIn)).string();
    std::string backup = rebuildBackupName(table);
    if (!rebuildfiles::exists(table) && !rebuildfiles::exists(backup)) {
        const std::string found = fs::resolvePath(backup).string();
        if (rebuildfiles::exists(found)) {
            backup = found;
            const std::string ext = fs::extensionOf(found);
            table = found.substr(0, found.size() - ext.size() - 4) + ext;
        }
    }
    const std::string backupMemo = memoNameFor(backup);
    const std::string newTable = rebuildNewName(table);
    const std::string newMemo = memoNameFor(newTable);
    if (!rebuildfiles::exists(backup)) {
        if (rebuildfiles::exists(backupMemo) || rebuildfiles::exists(newTable) || rebuildfiles::exists(newMemo)) {
            rebuildfiles::removeStale(backupMemo);
            rebuildfiles::removeStale(newTable);
            rebuildfiles::removeStale(newMemo);
        }
        return;
    }
    // Held by a rebuild that is still running (here or elsewhere): leave it be.
    fs::FileInUse guard(backup, true);
    if (!guard.held()) return;
    const std::string memo = fs::resolvePath(memoNameFor(table)).string();
    if (rebuildfiles::exists(backupMemo)) {
        if (!rebuildfiles::renameFile(backupMemo, memo)) return;
    } else if (!headerHasMemo(backup)) {
        // The old table had no memo file: one in place came with the new table.
        rebuildfiles::removeRegularFile(memo);
    }
    // Otherwise the old memo file never left its place.
    if (!rebuildfiles::renameFile(backup, table)) return;
    guard.release();
    rebuildfiles::removeStale(newTable);
    rebuildfiles::removeStale(newMemo);
}

}  // namespace tamo::app

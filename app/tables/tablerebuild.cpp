#include "app/tables/tablerebuild.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "common/error.h"
#include "platform/fs/fs.h"

namespace tamo::app {

namespace {

namespace stdfs = std::filesystem;

void syncPath(const std::string& p, bool directory) {
    const int fd = ::open(p.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool brokenStatus(const OXDBSERVER& t) {
    return t.status() == dbf::Status::Damaged || t.status() == dbf::Status::IoError;
}

}  // namespace

bool copyRowByName(OXDBSERVER& from, OXDBSERVER& to) {
    bool ok = true;
    for (int pos = 1; pos <= to.fieldCount(); ++pos) {
        const dbf::FieldDef& def = to.field(pos);
        const int src = from.fieldPos(def.name);
        if (src == 0) continue;
        const std::string raw = from.rawField(src);
        if (raw.find_first_not_of(' ') == std::string::npos) continue;
        Value v = from.FIELDGET(src);
        if (def.type == 'M' && from.field(src).type != 'M' && v.isText()) {
            std::string s = v.text();
            s.erase(s.find_last_not_of(' ') + 1);
            v = Value(s);
        }
        ok = to.FIELDPUT(pos, v) && ok;
    }
    return ok;
}

namespace {

// Builds the new table beside the held one, in the held one's code page,
// with `fill` (which counts the rows it committed) and swaps it in.
bool rebuildTableWithFill(OXDBSERVER& held, const dbf::Structure& structure,
                          const std::function<bool(OXDBSERVER& fresh, std::uint32_t& committed)>& fill) {
    const std::string table = held.path();
    const std::string oldMemo = held.memoPath();
    const std::string newTable = rebuildNewName(table);
    const std::string newMemo = memoNameFor(newTable);
    const std::string backup = rebuildBackupName(table);
    const std::string backupMemo = memoNameFor(backup);
    const std::string targetMemo = oldMemo.empty() ? memoNameFor(table) : oldMemo;

    rebuildfiles::removeStale(newTable);
    rebuildfiles::removeStale(newMemo);

    OXDBSERVER fresh;
    const bool created = fresh.create(newTable, structure, dbf::Share::Exclusive, held.codePage());
    auto discard = [&] {
        fresh.close();
        rebuildfiles::removeRegularFile(newTable);
        rebuildfiles::removeRegularFile(newMemo);
    };
    if (!created) {
        discard();
        held.close();
        return false;
    }

    std::uint32_t copied = 0;
    bool good = true;
    try {
        good = fill(fresh, copied);
        if (brokenStatus(held)) throw Error(held.lastError(), "data", "rebuild", 0, table);
        // A write into the new table that failed (a full disk, an I/O error)
        // is a rebuild that did not happen: the caller says so and the held
        // table stays. A new table found damaged is a fault of the program.
        if (fresh.status() == dbf::Status::IoError)
            good = false;
        else if (brokenStatus(fresh))
            throw Error(fresh.lastError(), "data", "rebuild", 0, newTable);
        good = good && fresh.flush() && fresh.lastRec() == copied;
    } catch (...) {
        discard();
        held.close();
        throw;
    }
    if (!good) {
        discard();
        held.close();
        return false;
    }
    const bool freshMemo = !fresh.memoPath().empty();
    syncPath(newTable, false);
    if (freshMemo) syncPath(newMemo, false);

    // Swap the names while both tables are still held. The backup table file
    // is the mark of an unfinished swap: it goes first and leaves last.
    rebuildfiles::removeStale(backup);
    rebuildfiles::removeStale(backupMemo);
    bool swapped = rebuildfiles::renameFile(table, backup);
    bool memoMoved = false, newMemoIn = false;
    if (swapped && !oldMemo.empty() && rebuildfiles::exists(oldMemo))
        swapped = memoMoved = rebuildfiles::renameFile(oldMemo, backupMemo);
    if (swapped && freshMemo) swapped = newMemoIn = rebuildfiles::renameFile(newMemo, targetMemo);
    if (swapped) swapped = rebuildfiles::renameFile(newTable, table);
    if (!swapped) {
        // Put the old pair back where it was.
        if (newMemoIn) rebuildfiles::renameFile(targetMemo, newMemo);
        if (memoMoved) rebuildfiles::renameFile(backupMemo, oldMemo);
        if (rebuildfiles::exists(backup)) rebuildfiles::renameFile(backup, table);
        discard();
        held.close();
        return false;
    }
    syncPath(fs::folderOf(table).empty() ? std::string(".") : fs::folderOf(table), true);
    rebuildfiles::removeRegularFile(backup);
    rebuildfiles::removeRegularFile(backupMemo);
    fresh.close();
    held.close();
    return true;
}

}  // namespace

bool rebuildTable(OXDBSERVER& held, const dbf::Structure& structure, const RowCopy& copy) {
    return rebuildTableWithFill(held, structure, [&](OXDBSERVER& fresh, std::uint32_t& copied) {
        held.setOrder(0);
        held.goTop();
        while (!held.eof()) {
            if (!held.deleted()) {
                if (!fresh.appendBlank() || !copy(held, fresh) || !fresh.commit()) return false;
                ++copied;
            }
            if (!held.skip(1)) break;
        }
        return true;
    });
}

bool rebuildTableFromRows(OXDBSERVER& held, const dbf::Structure& structure, std::size_t rows, const RowWriter& write) {
    return rebuildTableWithFill(held, structure, [&](OXDBSERVER& fresh, std::uint32_t& written) {
        for (std::size_t i = 0; i < rows; ++i) {
            if (!fresh.appendBlank() || !write(i, fresh) || !fresh.commit()) return false;
            ++written;
        }
        return true;
    });
}

}  // namespace tamo::app

#include "app/storage/tablerecovery.h"

#include "app/storage/rebuildrecovery.h"
#include "app/storage/tableset.h"
#include "platform/fs/fs.h"

namespace tamo::app {

void recoverTable(const std::string& tableIn) {
    const std::string table = fs::resolvePath(fs::normalizeSeparators(tableIn)).string();
    // A change of several tables that was cut off is undone as a whole first.
    recoverTableSets(fs::folderOf(table).empty() ? std::string(".") : fs::folderOf(table), false);
    recoverInterruptedRebuild(table);
}

void recoverFolder(const std::string& folder) { recoverTableSets(folder); }

}  // namespace tamo::app

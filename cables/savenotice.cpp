/*
 * Looks both names up afresh on each call, testing the manager and then its current document
 * before the database name is read.
 */
#include "cables/savenotice.h"

#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"

namespace tamo::cables {

std::string drawingDatabaseName() {
    const objects::OXIDOCMANAGER* manager = objects::docManager();
    return manager && manager->_XODOC ? manager->_XODOC->_XCDBNAME : std::string();
}

std::string cadObjectFileName() {
    return objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD).string();
}

}  // namespace tamo::cables
